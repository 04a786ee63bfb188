// The models a Player wears and holds: the model of every equipment slot's item at the locations
// of that slot's type, and the selected toolbar item at the "Hand" locations, refreshed every frame
// on clients. A location shows the item's modelTemplate, placed by the template's own LocalPose.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"
#include "game/entities/EquipmentLocation.h"
#include "game/entities/Player.h"

namespace vox {

namespace {

// Every active location in the tree below (and on) `object`.
void CollectLocations(const GameObject& object, const std::string& category, std::vector<GameObject*>& found) {
  if (!object.ActiveInHierarchy()) return;
  for (EquipmentLocation* location : object.GetComponents<EquipmentLocation>()) {
    if (location->Enabled() && location->acceptedCategory == category) {
      found.push_back(&location->Object());
      break;
    }
  }
  for (GameObject* child : object.Children()) CollectLocations(*child, category, found);
}

}  // namespace

void Player::RefreshLocations(const std::string& category, const Item& item) {
  std::vector<GameObject*> locations;
  CollectLocations(Object(), category, locations);
  for (GameObject* location : locations) RefreshLocation(*location, item);
}

void Player::RefreshLocation(GameObject& location, const Item& item) {
  Scene& scene = GetScene();
  // The model shown is the first child still alive: one destroyed earlier this frame waits for
  // the frame's end and no longer counts.
  for (GameObject* child : location.Children()) {
    if (child->IsDestroyed()) continue;
    scene.Destroy(*child);
    break;
  }
  if (!item.valid || scene.templates == nullptr || !TemplateExists(item)) return;
  const std::string& modelName = TemplateOf(item).modelTemplate;
  if (modelName.empty()) return;
  const TemplateRegistry::Entry* entry = scene.templates->Find(modelName);
  if (entry == nullptr) return;
  if (GameObject* model = scene.templates->Instantiate(scene, entry->assetId)) model->SetParent(&location);
}

void Player::OnEquipmentChanged(ListOp, uint32_t index) {
  if (index >= equipment().size() || index >= equipmentTypes.size()) return;
  RefreshLocations(equipmentTypes[index], equipment()[index]);
}

void Player::RefreshAllEquipment() {
  const size_t slots = std::min(equipment().size(), equipmentTypes.size());
  for (size_t i = 0; i < slots; ++i) RefreshLocations(equipmentTypes[i], equipment()[i]);
}

void Player::LateUpdate() {
  if (!IsClient()) return;
  const int32_t index = ToolbarToInventory(toolbarSelection());
  if (index < 0 || index >= static_cast<int32_t>(inventory().size())) return;
  RefreshLocations("Hand", inventory()[index]);
}

}  // namespace vox
