#pragma once
// The scene: every object of a process (or of one bot), the frame order and the class-wide
// services objects use (timers, stepped tasks, frame clock, tuning values, templates).
//
// Order of one frame (RunFrame):
//   1. Receive   hooks: network messages in, commands run in arrival order
//   2. Update    pending Starts first, then Update of every active component
//                (each pass walks only the components whose class has that callback, in the
//                order they were added: see FrameCallbacks)
//   3. LateUpdate
//   4. FixedUpdate, once per whole fixed step accumulated
//   5. due timers
//   6. stepped tasks (one Step each)
//   7. Send      hooks: dirty state out, batched per connection and channel
//   8. Render    hooks
//   9. deferred destruction of the objects destroyed during the frame
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/PagedVector.h"
#include "engine/core/SteppedTask.h"
#include "engine/core/Timers.h"

namespace vox {

class Tuning;
class TemplateRegistry;

enum class FramePhase { Receive, Send, Render };

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  FrameClock clock;
  Timers timers;

  // Optional services; set by whoever builds the scene.
  const Tuning* tuning = nullptr;
  const TemplateRegistry* templates = nullptr;
  // A graphics device draws this scene (a window). Without one, nothing that only shows (models,
  // name tags) is built: a dedicated server or a process of bots never draws.
  bool graphicsDevice = false;

  // `componentRoom`: bytes kept after the object, in its block, for the components it will get
  // (GameObject); a template passes what its builder used last time.
  GameObject& CreateObject(Name name, size_t componentRoom = 0);
  // Marks the object and its children for destruction at the end of the frame.
  void Destroy(GameObject& object);

  // Live objects (not yet destroyed), in creation order.
  std::vector<GameObject*> Objects() const;
  // The object list's slots, live, destroyed this frame or empty (diagnostics).
  size_t SlotCount() const { return objects_.size(); }
  GameObject* Find(std::string_view name) const;
  // The first and all live objects of a tag, in the order they got it. The first lookup of a tag walks
  // every object once; from then on the scene keeps that tag's objects as tags change, so the
  // lookups that run every frame ("Player") read a short list.
  GameObject* FindWithTag(std::string_view tag);
  std::vector<GameObject*> FindAllWithTag(std::string_view tag);

  template <class T>
  T* FindObjectOfType() const {
    for (const auto& object : objects_) {
      if (!Live(object)) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (!Live(object)) continue;
      for (T* component : object->GetComponents<T>()) found.push_back(component);
    }
    return found;
  }

  // Runs a task until it reports done or its owner is destroyed.
  void StartTask(Component& owner, std::unique_ptr<SteppedTask> task);
  size_t TaskCount() const { return tasks_.size(); }

  // Hooks of the phases that belong to services (network, renderer). A hook stays until removed.
  using Hook = std::function<void()>;
  int AddHook(FramePhase phase, Hook hook);
  void RemoveHook(int handle);

  // Runs one frame that lasted `realSeconds` of real time.
  void RunFrame(double realSeconds);

  // Asks the main loop to end; OnApplicationQuit reaches every component once.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  // Asks the program to replace this scene by the one of `index` (0: the first screen): the main
  // loop ends after this frame and the program builds that scene anew. Not a quit: no
  // OnApplicationQuit; the objects go when the scene is cleared.
  void LoadScene(int index) { sceneToLoad_ = index; }
  std::optional<int> SceneToLoad() const { return sceneToLoad_; }

  // Destroys every object now (end of the process or of a test).
  void Clear();

  // A per-scene service of type T (a registry that the objects of one scene share), made on first
  // use and kept until the scene goes, after its objects: their OnDestroy may still use it.
  // Several scenes in one process (a bot process, a test with server and clients) each have their
  // own. Each service type has a fixed slot, so a lookup is an index, not a hash of the type:
  // tens of thousands of voxels ask for their scene's registry instead of keeping a pointer.
  template <class T>
  T& Service() {
    const size_t slot = ServiceSlot<T>();
    if (slot >= services_.size()) services_.resize(slot + 1);
    std::shared_ptr<void>& service = services_[slot];
    if (service == nullptr) service = std::make_shared<T>();
    return *static_cast<T*>(service.get());
  }

 private:
  struct Task {
    Component* owner;
    std::unique_ptr<SteppedTask> task;
  };
  struct HookEntry {
    int handle;
    FramePhase phase;
    Hook hook;
  };

  // Called by GameObject for each component it gets: lists it for the callbacks its class has.
  friend class GameObject;
  void Enlist(Component& component);
  // Called by GameObject::SetTag.
  void OnTagChanged(GameObject& object, const Tag& old);
  // Runs `fn` on each listed component that is enabled on a live, active object. Components
  // listed during the pass wait for the next one.
  template <class Fn>
  void RunPass(const std::vector<Component*>& listed, Fn&& fn);
  void RunPendingStarts();
  // Takes the components of destroyed objects off every list, before their memory goes.
  void UnlistDestroyed();
  // The objects of a looked-up tag, in the order they got it (live and destroyed ones until
  // the end of the frame); nullptr for a tag nobody looked up.
  std::vector<GameObject*>* TagIndexOf(const Tag& tag);
  std::vector<GameObject*>& IndexedTag(const Tag& tag);
  // The slot of a service type: the same in every scene, given out in first-use order.
  static size_t NextServiceSlot();
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }

  // A slot of objects_ holds a live object, one destroyed this frame, or nothing (freed).
  static bool Live(const std::unique_ptr<GameObject>& object) { return object != nullptr && !object->IsDestroyed(); }
  // Closes the freed slots once they are many, keeping the order: amortised over the objects
  // that left, so a frame that destroys a few objects does not walk all of them. A round moves a
  // bounded number of slots a frame (StepClosingSlots), so no frame walks every object: one pass
  // over a server's hundred thousand voxels took 2.5 ms. Clear closes them all at once.
  void StepClosingSlots();
  void CloseAllFreedSlots();
  static constexpr size_t kSlotsClosedPerFrame = 8192;

  void RunHooks(FramePhase phase);
  void FlushDestroyed();
  void MarkDestroyed(GameObject& object);

  // An object finds its scene by this number (GameObject::GetScene); ~Scene() frees the objects
  // before the number is given back.
  InstanceNumber<Scene> number_{this};
  // In creation order; an object knows its slot, so destroying it does not search. In pages of
  // 1,024 (8 KB): tens of thousands of voxel objects without a doubling vector's spare half.
  PagedVector<std::unique_ptr<GameObject>, 10> objects_;
  // The tree links of the objects that have had a parent or a child (GameObject::inTree_), until
  // they go. Nodes stay where they are, so a link found holds while others are made.
  std::unordered_map<const GameObject*, GameObject::TreeLinks> trees_;
  size_t freedSlots_ = 0;  // empty slots anywhere in objects_
  // A round of closing slots in progress: the slots before closeRead_ are done; those in
  // [closeWrite_, closeRead_) are empty, and the next live object moves to closeWrite_.
  bool closing_ = false;
  size_t closeRead_ = 0;
  size_t closeWrite_ = 0;
  bool destroyedListed_ = false;     // a destroyed object has components on a pass list
  bool destroyedTaskOwner_ = false;  // a destroyed object has a component that owns a task
  std::vector<GameObject*> destroyedThisFrame_;
  // The components of each frame pass, in the order they were added.
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> updates_;
  std::vector<Component*> lateUpdates_;
  std::vector<Component*> fixedUpdates_;
  struct TaggedObjects {
    Tag tag;
    std::vector<GameObject*> objects;
  };
  std::vector<TaggedObjects> tagIndex_;  // a few tags: a list, not a map
  std::vector<Task> tasks_;
  // ~Scene() runs Clear() first, so every object is gone while the services still exist.
  std::vector<std::shared_ptr<void>> services_;  // by ServiceSlot, nullptr until first use
  std::vector<HookEntry> hooks_;
  int nextHook_ = 1;
  bool pendingDestroy_ = false;
  bool quitRequested_ = false;
  std::optional<int> sceneToLoad_;
};

}  // namespace vox
