/*
 * Owns the game objects and drives them frame by frame: hooks, component callbacks, timers and
 * tasks run in a fixed order, and destroyed objects are freed at the end. Destroying only marks an
 * object; its memory stays until FlushDestroyed, so the raw pointers in the pass lists, the tag
 * index and the tasks hold until then. FlushDestroyed finds an object by its slot_ and leaves that
 * slot empty, and StepClosingSlots later closes such holes a piece per frame. An object's slot_
 * must therefore equal its index in objects_ whenever slots move.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <atomic>

namespace vox {

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

// Only distinct numbers matter, not ordering against other memory, so a relaxed increment is
// enough even if scenes on several threads ask for new service types.
size_t Scene::NextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// New objects go at the end even when earlier slots are empty, which keeps the list in creation
// order. The reference returned is to the object itself, so it survives a later move of its slot.
GameObject& Scene::CreateObject(Name name, size_t componentRoom) {
  std::unique_ptr<GameObject> made = GameObject::Make(*this, std::move(name), componentRoom);
  made->slot_ = static_cast<uint32_t>(objects_.size());
  std::unique_ptr<GameObject>& slot = objects_.emplace_back();
  slot = std::move(made);
  return *slot;
}

void Scene::MarkDestroyed(GameObject& object) {
  // An object may enter destroyedThisFrame_ only once: a second entry would move its slot out
  // twice and put a null pointer in the list that FlushDestroyed walks.
  if (object.destroyed_) return;
  // Deactivate first so OnDisable runs while the object is still whole.
  object.destroyed_ = true;
  destroyedThisFrame_.push_back(&object);
  // Most objects (voxels) are on no pass list and own no task: their end of frame then skips both.
  for (const Component* component : object.Components()) {
    if (component->frameCallbacks_ != 0) destroyedListed_ = true;
    if (component->ownsTask_) destroyedTaskOwner_ = true;
  }
  object.RefreshActivation();
  for (GameObject* child : object.Children()) MarkDestroyed(*child);
}

void Scene::Destroy(GameObject& object) {
  MarkDestroyed(object);
  pendingDestroy_ = true;
}

std::vector<GameObject*> Scene::Objects() const {
  std::vector<GameObject*> live;
  for (const auto& object : objects_) {
    if (Live(object)) live.push_back(object.get());
  }
  return live;
}

GameObject* Scene::Find(std::string_view name) const {
  for (const auto& object : objects_) {
    if (Live(object) && object->name == name) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*>* Scene::TagIndexOf(const Tag& tag) {
  for (TaggedObjects& entry : tagIndex_) {
    if (entry.tag == tag) return &entry.objects;
  }
  return nullptr;
}

// The first lookup collects the objects in creation order; OnTagChanged appends later ones. The
// reference holds only until another new tag is indexed, because that may reallocate tagIndex_.
std::vector<GameObject*>& Scene::IndexedTag(const Tag& tag) {
  if (std::vector<GameObject*>* objects = TagIndexOf(tag)) return *objects;
  TaggedObjects& entry = tagIndex_.emplace_back(TaggedObjects{tag, {}});
  for (const auto& object : objects_) {
    if (Live(object) && object->GetTag() == tag) entry.objects.push_back(object.get());
  }
  return entry.objects;
}

// Expects the object to carry its new tag already, since GetTag() picks the list it joins. A tag
// nobody looked up has no list to update; IndexedTag will find the object when it builds one.
void Scene::OnTagChanged(GameObject& object, const Tag& old) {
  if (std::vector<GameObject*>* objects = TagIndexOf(old)) std::erase(*objects, &object);
  if (std::vector<GameObject*>* objects = TagIndexOf(object.GetTag())) objects->push_back(&object);
}

GameObject* Scene::FindWithTag(std::string_view tag) {
  for (GameObject* object : IndexedTag(Tag(tag))) {
    if (!object->IsDestroyed()) return object;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  for (GameObject* object : IndexedTag(Tag(tag))) {
    if (!object->IsDestroyed()) found.push_back(object);
  }
  return found;
}

void Scene::StartTask(Component& owner, std::unique_ptr<SteppedTask> task) {
  owner.ownsTask_ = true;
  // MarkDestroyed has already looked at this owner's components, so the flag has to be raised here
  // or FlushDestroyed would skip the task and leave it with a freed owner.
  if (owner.Object().IsDestroyed()) destroyedTaskOwner_ = true;  // goes with it at the end of the frame
  tasks_.push_back(Task{&owner, std::move(task)});
}

int Scene::AddHook(FramePhase phase, Hook hook) {
  hooks_.push_back(HookEntry{nextHook_, phase, std::move(hook)});
  return nextHook_++;
}

void Scene::RemoveHook(int handle) {
  for (auto& entry : hooks_) {
    // Emptied, not erased: RunHooks may be in the middle of its index loop, and erasing would
    // shift the entries behind this one. RunHooks drops the empty entries after its loop.
    if (entry.handle == handle) entry.hook = nullptr;
  }
}

void Scene::RunHooks(FramePhase phase) {
  // The size is read anew each turn, so a hook added for this phase by a running hook still runs
  // in the same pass.
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase == phase && hooks_[i].hook) {
      Hook hook = hooks_[i].hook;  // a hook may add or remove hooks
      hook();
    }
  }
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const HookEntry& e) { return !e.hook; }),
               hooks_.end());
}

void Scene::Enlist(Component& component) {
  const uint8_t callbacks = component.frameCallbacks_;
  if (callbacks & kFrameStart) pendingStarts_.push_back(&component);
  if (callbacks & kFrameUpdate) updates_.push_back(&component);
  if (callbacks & kFrameLateUpdate) lateUpdates_.push_back(&component);
  if (callbacks & kFrameFixedUpdate) fixedUpdates_.push_back(&component);
}

namespace {

// Asked right before each callback, so an object destroyed or disabled by an earlier component in
// a pass is skipped for the rest of it.
bool Runs(const Component& component) {
  const GameObject& object = component.Object();
  return component.Enabled() && !object.IsDestroyed() && object.ActiveInHierarchy();
}

}  // namespace

template <class Fn>
void Scene::RunPass(const std::vector<Component*>& listed, Fn&& fn) {
  // Index loop over the count at the start: a callback may add components (appended) but never
  // takes any off (that waits for UnlistDestroyed at the end of the frame).
  const size_t count = listed.size();
  for (size_t i = 0; i < count; ++i) {
    Component& component = *listed[i];
    if (Runs(component)) fn(component);
  }
}

void Scene::RunPendingStarts() {
  RunPass(pendingStarts_, [](Component& component) {
    if (component.started_) return;
    component.started_ = true;
    component.Start();
  });
  // A component that could not run yet, or that was added by a Start above, has not started and
  // stays listed for a later frame.
  std::erase_if(pendingStarts_, [](const Component* component) { return component->started_; });
}

void Scene::UnlistDestroyed() {
  const auto dead = [](const Component* component) { return component->Object().IsDestroyed(); };
  for (auto* listed : {&pendingStarts_, &updates_, &lateUpdates_, &fixedUpdates_}) std::erase_if(*listed, dead);
}

void Scene::RunFrame(double realSeconds) {
  clock.Advance(realSeconds);
  timers.SetNow(clock.time);

  RunHooks(FramePhase::Receive);
  RunPendingStarts();
  RunPass(updates_, [](Component& component) { component.Update(); });
  RunPass(lateUpdates_, [](Component& component) { component.LateUpdate(); });
  clock.inFixedStep = true;
  while (clock.TakeFixedStep()) {
    RunPass(fixedUpdates_, [](Component& component) { component.FixedUpdate(); });
  }
  clock.inFixedStep = false;
  timers.RunDue(clock.time);

  // Unlike RunPass, this reads the size each turn: a task started by another task's Step gets its
  // own first Step in the same frame.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    Task& task = tasks_[i];
    if (task.task == nullptr || task.owner->Object().IsDestroyed()) {
      task.task.reset();
      continue;
    }
    // Step may start a task and reallocate tasks_, which would leave the reference dangling, so
    // the entry is indexed again.
    if (task.task->Step()) tasks_[i].task.reset();
  }
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return t.task == nullptr; }),
               tasks_.end());

  RunHooks(FramePhase::Send);
  RunHooks(FramePhase::Render);
  FlushDestroyed();
  StepClosingSlots();
}

void Scene::Quit() {
  if (quitRequested_) return;
  quitRequested_ = true;
  // Objects() returns a copy, so callbacks may create or destroy objects without disturbing the
  // walk; objects they create are not told.
  for (GameObject* object : Objects()) {
    for (Component* component : object->Components()) component->OnApplicationQuit();
  }
}

void Scene::FlushDestroyed() {
  if (!pendingDestroy_) return;
  pendingDestroy_ = false;
  // OnDestroy may destroy more objects: loop until nothing is pending.
  // In creation order, as they sat in the list.
  std::sort(destroyedThisFrame_.begin(), destroyedThisFrame_.end(),
            [](const GameObject* a, const GameObject* b) { return a->slot_ < b->slot_; });
  std::vector<std::unique_ptr<GameObject>> dead;
  dead.reserve(destroyedThisFrame_.size());
  // Moving the pointers out empties the slots but keeps the objects alive in `dead` for the
  // callbacks and clean-up below.
  for (GameObject* object : destroyedThisFrame_) dead.push_back(std::move(objects_[object->slot_]));
  destroyedThisFrame_.clear();
  freedSlots_ += dead.size();
  for (auto& object : dead) {
    GameObject* parent = object->Parent();
    if (parent != nullptr && !parent->IsDestroyed()) std::erase(parent->TreeLink().children, object.get());
    // A child attached after its parent was destroyed is still live: it becomes a root instead
    // of keeping a pointer to the freed parent, active again if it is itself.
    for (size_t i = 0; i < object->Children().size(); ++i) {
      GameObject* child = object->Children()[i];
      if (child->IsDestroyed()) continue;
      child->TreeLink().parent = nullptr;
      child->RefreshActivation();
    }
    for (Component* component : object->Components()) {
      timers.CancelAll(*component);
      component->OnDestroy();
    }
  }
  // This also unlists components of objects that an OnDestroy above has just destroyed, so
  // clearing the flag before their own flush loses nothing.
  if (destroyedListed_) {
    destroyedListed_ = false;
    UnlistDestroyed();
  }
  // A separate loop after all the OnDestroy calls, since one of them may still change a dead
  // object's tag; the object leaves the list of the tag it ended with.
  for (auto& object : dead) {
    if (std::vector<GameObject*>* tagged = TagIndexOf(object->GetTag())) std::erase(*tagged, object.get());
  }
  if (destroyedTaskOwner_) {
    destroyedTaskOwner_ = false;
    for (auto& task : tasks_) {
      if (task.owner != nullptr && task.owner->Object().IsDestroyed()) task.task.reset();
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return t.task == nullptr; }),
                 tasks_.end());
  }
  // Frees the memory last: the unlisting and the task check above still read each component's
  // object.
  dead.clear();
  if (pendingDestroy_) FlushDestroyed();
}

void Scene::StepClosingSlots() {
  if (!closing_) {
    // Both limits must be met: with 100 slots a round waits for 64 empty ones, with 1,000 slots
    // for 250.
    if (freedSlots_ < 64 || freedSlots_ * 4 < objects_.size()) return;
    closing_ = true;
    closeRead_ = closeWrite_ = 0;
  }
  // Objects made during the round join the end and are moved when the round reaches them; holes
  // left behind the write point wait for the next round.
  const size_t end = std::min(objects_.size(), closeRead_ + kSlotsClosedPerFrame);
  // With 20,000 slots a round takes three frames, stopping at 8,192, 16,384 and 20,000.
  for (; closeRead_ < end; ++closeRead_) {
    std::unique_ptr<GameObject>& from = objects_[closeRead_];
    if (from == nullptr) continue;
    if (closeRead_ != closeWrite_) {
      from->slot_ = static_cast<uint32_t>(closeWrite_);
      objects_[closeWrite_] = std::move(from);
    }
    ++closeWrite_;
  }
  if (closeRead_ < objects_.size()) return;
  // Only the tail is given back. If 70 of 100 slots were empty and 2 more emptied behind the write
  // point during the round, the count goes from 72 to 2.
  freedSlots_ -= objects_.size() - closeWrite_;
  while (objects_.size() > closeWrite_) objects_.pop_back();
  closing_ = false;
}

void Scene::CloseAllFreedSlots() {
  size_t kept = 0;
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i] == nullptr) continue;
    if (i != kept) {
      objects_[i]->slot_ = static_cast<uint32_t>(kept);
      objects_[kept] = std::move(objects_[i]);
    }
    ++kept;
  }
  while (objects_.size() > kept) objects_.pop_back();
  freedSlots_ = 0;
  // Abandons a round in progress; the next one resets its read and write points itself.
  closing_ = false;
}

void Scene::Clear() {
  // Index loop: an OnDisable may create objects while this runs.
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i] != nullptr) MarkDestroyed(*objects_[i]);
  }
  // MarkDestroyed does not set this, and FlushDestroyed returns at once without it.
  pendingDestroy_ = true;
  FlushDestroyed();
  CloseAllFreedSlots();
  hooks_.clear();
}

}  // namespace vox
