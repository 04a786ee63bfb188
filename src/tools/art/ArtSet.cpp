/*
 * Collects the pictures of the art set into one list: voxel faces, cracks, model materials and HUD
 * pictures, then the item icons. The faces are kept while the list is built, because an item that
 * places a block gets its icon cut from them. Icons are gathered by path first, so items may share
 * an image as long as they draw the same texels. A bad item throws, so the caller gets a complete
 * list or none.
 */
#include "ArtSet.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "BlockIcon.h"
#include "CrackPictures.h"
#include "HudPictures.h"
#include "ItemDrawings.h"
#include "ModelMaterials.h"
#include "VoxelFaces.h"

namespace vox {

namespace {

constexpr std::string_view kTexturesPrefix = "textures/";
constexpr std::string_view kPngSuffix = ".png";

// The image's path below the textures folder, or nullopt for one that leaves it, is absolute,
// has an empty or dot component, or is not a .png file.
std::optional<std::string> PathInTextures(const std::string& image) {
  if (!image.starts_with(kTexturesPrefix) || !image.ends_with(kPngSuffix)) return std::nullopt;
  const std::string inner = image.substr(kTexturesPrefix.size());
  // A backslash separates folders on Windows, so "..\x.png" would otherwise pass as one harmless
  // component.
  if (inner.find('\\') != std::string::npos) return std::nullopt;
  size_t start = 0;
  while (start <= inner.size()) {
    // The last component has no '/' after it, so npos is cut to the length and the next start ends
    // the loop. "items/stone.png" gives "items" and "stone.png"; "textures//a.png" leaves
    // "/a.png", whose first part is empty.
    const size_t end = std::min(inner.find('/', start), inner.size());
    const std::string_view part(inner.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    start = end + 1;
  }
  return inner;
}

std::string Stem(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Needs a path that PathInTextures accepted: a name shorter than the suffix would wrap the
  // unsigned subtraction. "items/stone.png" gives "stone".
  return name.substr(0, name.size() - kPngSuffix.size());
}

bool SameTexels(const Canvas& a, const Canvas& b) {
  for (int y = 0; y < kTexels; ++y) {
    for (int x = 0; x < kTexels; ++x) {
      if (!(a.At(x, y) == b.At(x, y))) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<ArtFile> BuildArtSet(const nlohmann::json& items) {
  std::vector<ArtFile> files;
  std::map<VoxelKind, VoxelFaces> faces;
  for (VoxelKind kind : kVoxelKinds) {
    const std::string_view tag = VoxelKindTag(kind);
    // The reference stays valid while later kinds are added, since std::map does not move its
    // elements.
    const VoxelFaces& drawn = faces[kind] = DrawVoxelFaces(kind);
    files.push_back({"voxels/" + TopPictureName(tag), drawn.top});
    if (drawn.side) files.push_back({"voxels/" + SidePictureName(tag), *drawn.side});
    if (drawn.bottom) files.push_back({"voxels/" + BottomPictureName(tag), *drawn.bottom});
  }
  const std::vector<Canvas> cracks = DrawCrackPictures();
  for (size_t i = 0; i < cracks.size(); ++i) files.push_back({"cracks/crack_" + std::to_string(i) + ".png", cracks[i]});
  for (MaterialPicture& material : DrawModelMaterials()) {
    files.push_back({"models/" + material.name + ".png", std::move(material.picture)});
  }
  for (HudPicture& hud : DrawHudPictures()) files.push_back({"ui/" + hud.name + ".png", std::move(hud.picture)});

  if (!items.is_object()) throw ArtSetError("the item file is not a JSON object of items");
  std::map<std::string, Canvas> icons;
  for (const auto& [name, item] : items.items()) {
    if (!item.is_object() || !item.contains("image")) continue;
    if (!item["image"].is_string()) throw ArtSetError("item \"" + name + "\": \"image\" is not a string");
    const std::string image = item["image"].get<std::string>();
    const std::optional<std::string> path = PathInTextures(image);
    if (!path) {
      throw ArtSetError("item \"" + name + "\": image \"" + image + "\" is not a .png file inside textures/");
    }
    std::optional<Canvas> icon;
    const auto spawn = item.find("spawnOnUse");
    if (spawn != item.end() && spawn->is_string()) {
      const std::optional<VoxelKind> kind = VoxelKindFromTag(spawn->get<std::string>());
      // An unknown tag or Air leaves the icon unset, so the item falls back to a drawing looked up
      // by its image's stem.
      if (kind && *kind != VoxelKind::Air) icon = DrawBlockIcon(faces.at(*kind));
    }
    if (!icon) icon = DrawItemIcon(Stem(*path));
    if (!icon) {
      throw ArtSetError("item \"" + name + "\": no picture for \"" + image +
                        "\" (not a block; add a drawing named \"" + Stem(*path) + "\" to ItemDrawings.cpp)");
    }
    // emplace keeps the first icon at a path; a later item there only has its own icon compared
    // with it and adds no second file.
    const auto [at, added] = icons.emplace(*path, *icon);
    if (!added && !SameTexels(at->second, *icon)) {
      throw ArtSetError("item \"" + name + "\": another item draws a different picture at \"" + image + "\"");
    }
  }
  // The map hands the icons out sorted by path, whatever order the items came in.
  for (auto& [path, icon] : icons) files.push_back({path, std::move(icon)});
  return files;
}

}  // namespace vox
