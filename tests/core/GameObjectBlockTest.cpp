// Objects made from a template share one heap block with their components. What must hold: the
// components sit in the block once the template knows their size, a component that does not fit
// goes to the heap, and destroying the object destroys each component exactly once, in the order
// they were added (the sanitizer tree checks that each block is freed the right way).
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"

namespace vox {
namespace {

// A component of `Bytes` payload that logs its destruction.
template <size_t Bytes>
class Payload : public Component {
 public:
  Payload(std::vector<std::string>& log, std::string label) : log_(log), label_(std::move(label)) { bytes_.fill(0x5a); }
  ~Payload() override {
    for (uint8_t byte : bytes_) EXPECT_EQ(byte, 0x5a) << label_ << " was overwritten";
    log_.push_back(label_);
  }

 private:
  std::vector<std::string>& log_;
  std::string label_;
  std::array<uint8_t, Bytes> bytes_{};
};

// A component aligned more strictly than the room: always on the heap, and aligned there.
class alignas(64) Aligned : public Component {
 public:
  explicit Aligned(std::vector<std::string>& log) : log_(log) {}
  ~Aligned() override { log_.push_back("aligned"); }

 private:
  std::vector<std::string>& log_;
};

// A component whose Component part is not at its start (another base comes first).
struct Tagged {
  virtual ~Tagged() = default;
  uint64_t mark = 0x1234;
};
class SecondBase : public Tagged, public Component {
 public:
  explicit SecondBase(std::vector<std::string>& log) : log_(log) {}
  ~SecondBase() override { log_.push_back("second base"); }

 private:
  std::vector<std::string>& log_;
};

// A component whose constructor fails: AddComponent passes the failure on and frees the block.
class Refused : public Component {
 public:
  Refused() { throw std::runtime_error("refused"); }
};

// Whether the component lies wholly in the object's block: the object, then its room.
bool InBlock(const GameObject& object, const Component& component, size_t componentSize, size_t room) {
  const auto begin = reinterpret_cast<uintptr_t>(&object);
  const size_t roomOffset = sizeof(GameObject);
  const auto at = reinterpret_cast<uintptr_t>(&component);
  return at >= begin + roomOffset && at + componentSize <= begin + roomOffset + room;
}

TEST(GameObjectBlock, TemplateComponentsShareTheObjectsBlockAndLaterOnesGoToTheHeap) {
  std::vector<std::string> log;
  TemplateRegistry registry;
  const uint32_t id = registry.Register("Crate", [&log](GameObject& object, const nlohmann::json&) {
    object.AddComponent<Payload<40>>(log, "a");
    object.AddComponent<Payload<8>>(log, "b");
  });
  Scene scene;
  GameObject& first = *registry.Instantiate(scene, id);
  const size_t room = first.ComponentBytes();
  EXPECT_GE(room, sizeof(Payload<40>) + sizeof(Payload<8>));

  GameObject& second = *registry.Instantiate(scene, id);
  ASSERT_EQ(second.Components().size(), 2u);
  EXPECT_TRUE(InBlock(second, *second.Components()[0], sizeof(Payload<40>), room));
  EXPECT_TRUE(InBlock(second, *second.Components()[1], sizeof(Payload<8>), room));
  // Past the room: on the heap, and past four components the list itself leaves the object.
  auto& big = second.AddComponent<Payload<512>>(log, "c");
  second.AddComponent<Payload<8>>(log, "d");
  second.AddComponent<Payload<8>>(log, "e");
  EXPECT_FALSE(InBlock(second, big, sizeof(big), room));
  ASSERT_EQ(second.Components().size(), 5u);
  EXPECT_EQ(second.GetComponent<Payload<512>>(), &big);
  auto& aligned = second.AddComponent<Aligned>(log);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(&aligned) % alignof(Aligned), 0u);

  scene.Destroy(second);
  scene.RunFrame(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e", "aligned"}));
  log.clear();
  scene.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

// The list keeps in-room components as offsets in the object, a lone component elsewhere as its
// pointer, and moves to a heap array of pointers for a ninth one, or once one lives on the heap
// next to others; components in the room after that must still be found where they are and
// destroyed in place, in order.
TEST(GameObjectBlock, TheComponentListKeepsOrderAndPlacesWhenItMovesToTheHeap) {
  struct Case {
    const char* what;
    bool byHand;                // an object without room: every component on the heap
    std::vector<bool> aligned;  // per component: an over-aligned one (heap) or a small one (room)
  };
  const Case cases[] = {
      {"nine in the room", false, std::vector<bool>(9, false)},
      {"room, heap, room", false, {false, true, false, false}},
      {"by hand, one", true, {false}},
      {"by hand, three", true, {false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    std::vector<Component*> added;
    auto build = [&](GameObject& object) {
      added.clear();
      for (size_t i = 0; i < c.aligned.size(); ++i) {
        if (c.aligned[i]) {
          added.push_back(&object.AddComponent<Aligned>(log));
        } else {
          added.push_back(&object.AddComponent<Payload<8>>(log, std::to_string(i)));
        }
      }
    };
    TemplateRegistry registry;
    const uint32_t id = registry.Register("Many", [&](GameObject& object, const nlohmann::json&) { build(object); });
    Scene scene;
    GameObject* object = nullptr;
    if (c.byHand) {
      object = &scene.CreateObject("Hand");
      build(*object);
    } else {
      registry.Instantiate(scene, id);
      object = registry.Instantiate(scene, id);
    }
    const size_t room = c.byHand ? 0 : object->ComponentBytes();
    ASSERT_EQ(object->Components().size(), added.size());
    std::vector<std::string> expected;
    size_t index = 0;
    for (Component* component : object->Components()) {
      EXPECT_EQ(component, added[index]) << index;
      EXPECT_EQ(InBlock(*object, *component, sizeof(Payload<8>), room), !c.byHand && !c.aligned[index]) << index;
      expected.push_back(c.aligned[index] ? "aligned" : std::to_string(index));
      ++index;
    }
    EXPECT_EQ(object->GetComponent<Aligned>() != nullptr, std::count(c.aligned.begin(), c.aligned.end(), true) > 0);
    log.clear();
    scene.Destroy(*object);
    scene.RunFrame(0.0);
    EXPECT_EQ(log, expected);
  }
}

TEST(GameObjectBlock, ABuilderThatAddsMoreThanLastTimeStillGetsEveryComponent) {
  std::vector<std::string> log;
  int built = 0;
  TemplateRegistry registry;
  const uint32_t id = registry.Register("Grows", [&](GameObject& object, const nlohmann::json&) {
    ++built;
    for (int i = 0; i < built; ++i) object.AddComponent<Payload<24>>(log, std::to_string(built) + "." + std::to_string(i));
  });
  Scene scene;
  registry.Instantiate(scene, id);
  GameObject& second = *registry.Instantiate(scene, id);  // room for one, builds two
  EXPECT_TRUE(InBlock(second, *second.Components()[0], sizeof(Payload<24>), sizeof(Payload<24>)));
  EXPECT_FALSE(InBlock(second, *second.Components()[1], sizeof(Payload<24>), sizeof(Payload<24>)));
  GameObject& third = *registry.Instantiate(scene, id);  // room for two now
  EXPECT_EQ(third.Components().size(), 3u);
  EXPECT_TRUE(InBlock(third, *third.Components()[1], sizeof(Payload<24>), 2 * sizeof(Payload<24>)));
  scene.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"1.0", "2.0", "2.1", "3.0", "3.1", "3.2"}));
}

// Every component finds its object, wherever it lives: in the room, on the heap, aligned more
// strictly than the room, or with another base before its Component part; and each block goes
// back the way it came (the sanitizer tree checks the frees and leaks).
TEST(GameObjectBlock, EveryComponentFindsItsObjectInTheRoomAndOnTheHeap) {
  std::vector<std::string> log;
  TemplateRegistry registry;
  const uint32_t id = registry.Register("Mixed", [&log](GameObject& object, const nlohmann::json&) {
    object.AddComponent<Payload<16>>(log, "payload");
    object.AddComponent<SecondBase>(log);
  });
  Scene scene;
  for (int build = 0; build < 2; ++build) {  // the first on the heap, the second in its block
    GameObject& object = *registry.Instantiate(scene, id);
    object.AddComponent<Aligned>(log);
    EXPECT_THROW(object.AddComponent<Refused>(), std::runtime_error);
    ASSERT_EQ(object.Components().size(), 3u);
    for (Component* component : object.Components()) EXPECT_EQ(&component->Object(), &object);
    EXPECT_EQ(object.GetComponent<SecondBase>()->mark, 0x1234u);
  }
  GameObject& byHand = scene.CreateObject("Hand");
  EXPECT_EQ(&byHand.AddComponent<SecondBase>(log).Object(), &byHand);
  scene.Clear();
  EXPECT_EQ(log, (std::vector<std::string>{"payload", "second base", "aligned", "payload", "second base", "aligned", "second base"}));
}

}  // namespace
}  // namespace vox
