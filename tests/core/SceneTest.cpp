#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"

namespace vox {
namespace {

// Records every lifecycle call and handler call into a shared log.
class Recorder : public Component {
 public:
  explicit Recorder(std::vector<std::string>& log, std::string label = "r") : log_(log), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Tick() { Note("Tick"); }
  void Ping(const HandlerArgs& args) { Note("Ping " + std::get<std::string>(args.at(0))); }
  bool CallHandler(std::string_view name, const HandlerArgs& args) override {
    static const HandlerTable<Recorder> kHandlers{{"Tick", &Recorder::Tick}, {"Ping", &Recorder::Ping}};
    return kHandlers.Call(*this, name, args);
  }

 private:
  void Note(const std::string& what) { log_.push_back(label_ + ":" + what); }
  std::vector<std::string>& log_;
  std::string label_;
};

TEST(Scene, LifecycleFollowsTheFrameOrder) {
  std::vector<std::string> log;  // outlives the scene: components log on destruction
  Scene scene;
  scene.clock.fixedDeltaTime = 0.02;
  GameObject& object = scene.CreateObject("thing");
  object.AddComponent<Recorder>(log);
  EXPECT_EQ(log, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));

  log.clear();
  scene.RunFrame(0.045);  // two whole fixed steps, 0.005 carried over
  EXPECT_EQ(log, (std::vector<std::string>{"r:Start", "r:Update", "r:LateUpdate", "r:FixedUpdate", "r:FixedUpdate"}));

  log.clear();
  scene.RunFrame(0.015);  // 0.005 + 0.015 = one more step
  EXPECT_EQ(log, (std::vector<std::string>{"r:Update", "r:LateUpdate", "r:FixedUpdate"}));

  log.clear();
  object.SetActive(false);
  scene.RunFrame(0.02);
  object.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable", "r:OnEnable"}));

  log.clear();
  scene.Destroy(object);
  EXPECT_EQ(scene.Find("thing"), nullptr);  // gone from lookups at once
  EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable"}));
  scene.RunFrame(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"r:OnDisable", "r:OnDestroy"}));
}

// A class's frame callbacks are read from its type: its own declarations, an ancestor's, and a
// private one all count; a class that declares none is never walked.
class Quiet : public Component {};
class UpdatesPrivately : public Component {
 public:
  explicit UpdatesPrivately(std::vector<std::string>& log) : log_(log) {}

 private:
  void Update() override { log_.push_back("private:Update"); }
  std::vector<std::string>& log_;
};
class InheritsItsCallbacks : public Recorder {
  using Recorder::Recorder;
};
static_assert(kFrameCallbacksOf<Quiet> == 0);
static_assert(kFrameCallbacksOf<UpdatesPrivately> == kFrameUpdate);
static_assert(kFrameCallbacksOf<InheritsItsCallbacks> ==
              (kFrameStart | kFrameUpdate | kFrameLateUpdate | kFrameFixedUpdate));

TEST(Scene, EachPassWalksTheComponentsWithItsCallbackInTheOrderTheyWereAdded) {
  std::vector<std::string> log;
  Scene scene;
  GameObject& first = scene.CreateObject("first");
  first.AddComponent<Quiet>();
  first.AddComponent<UpdatesPrivately>(log);
  GameObject& second = scene.CreateObject("second");
  second.AddComponent<InheritsItsCallbacks>(log, "b");
  GameObject& doomed = scene.CreateObject("doomed");
  doomed.AddComponent<Recorder>(log, "d");
  first.AddComponent<Recorder>(log, "a");  // added last: walked last
  log.clear();
  scene.RunFrame(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"b:Start", "d:Start", "a:Start", "private:Update", "b:Update", "d:Update",
                                           "a:Update", "b:LateUpdate", "d:LateUpdate", "a:LateUpdate"}));

  // A destroyed object's components leave every pass (the sanitizer tree sees a dangling one); a
  // disabled component stays listed and comes back when enabled.
  scene.Destroy(doomed);
  first.GetComponent<UpdatesPrivately>()->SetEnabled(false);
  scene.RunFrame(0.0);
  log.clear();
  scene.RunFrame(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"b:Update", "a:Update", "b:LateUpdate", "a:LateUpdate"}));
  first.GetComponent<UpdatesPrivately>()->SetEnabled(true);
  log.clear();
  scene.RunFrame(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"private:Update", "b:Update", "a:Update", "b:LateUpdate", "a:LateUpdate"}));
}

TEST(Scene, InactiveParentDeactivatesChildren) {
  std::vector<std::string> log;
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  GameObject& child = scene.CreateObject("child");
  child.SetParent(&parent);
  child.AddComponent<Recorder>(log, "child");
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  scene.RunFrame(0.01);
  EXPECT_EQ(log, (std::vector<std::string>{"child:Awake", "child:OnEnable", "child:OnDisable"}));
  log.clear();
  scene.Destroy(parent);  // takes the child with it
  scene.RunFrame(0.01);
  EXPECT_EQ(log, (std::vector<std::string>{"child:OnDestroy"}));
  EXPECT_TRUE(scene.Objects().empty());
}

// The old parent lets go of a moved child, and a parent lets go of a child destroyed alone: a
// list that kept either would reach a freed object later.
TEST(Scene, ChildrenFollowTheirCurrentParentOnly) {
  Scene scene;
  GameObject& first = scene.CreateObject("first");
  GameObject& second = scene.CreateObject("second");
  GameObject& child = scene.CreateObject("child");
  child.SetParent(&first);
  child.SetParent(&second);
  first.SetActive(false);
  EXPECT_TRUE(child.ActiveInHierarchy());
  second.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  scene.Destroy(child);
  scene.RunFrame(0.0);
  second.SetActive(true);
  scene.Destroy(second);
  scene.RunFrame(0.0);
  EXPECT_EQ(scene.Objects(), (std::vector<GameObject*>{&first}));
}

// A child attached to a parent already destroyed in this frame is not destroyed with it: it
// stays, as a root, and never reaches the freed parent.
TEST(Scene, AChildOfAParentDestroyedThisFrameBecomesARoot) {
  std::vector<std::string> log;
  Scene scene;
  GameObject& parent = scene.CreateObject("parent");
  GameObject& child = scene.CreateObject("child");
  child.AddComponent<Recorder>(log, "child");
  parent.SetActive(false);
  scene.Destroy(parent);
  child.SetParent(&parent);
  log.clear();
  scene.RunFrame(0.0);
  EXPECT_EQ(scene.Objects(), (std::vector<GameObject*>{&child}));
  EXPECT_EQ(child.Parent(), nullptr);
  EXPECT_TRUE(child.ActiveInHierarchy());
  EXPECT_EQ(log, (std::vector<std::string>{"child:OnEnable"}));
  log.clear();
  scene.RunFrame(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"child:Start", "child:Update", "child:LateUpdate"}));
}

TEST(Scene, TimersByHandlerName) {
  std::vector<std::string> log;
  Scene scene;
  GameObject& object = scene.CreateObject("timed");
  auto& recorder = object.AddComponent<Recorder>(log);
  log.clear();
  recorder.InvokeRepeating("Tick", 1.0, 0.5);
  auto ticks = [&] { return std::count(log.begin(), log.end(), "r:Tick"); };
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1 + 0.5); ++i) scene.RunFrame(0.1);
  };
  run(0.9);
  EXPECT_EQ(ticks(), 0);
  run(0.2);  // t = 1.1
  EXPECT_EQ(ticks(), 1);
  run(0.5);  // t = 1.6
  EXPECT_EQ(ticks(), 2);
  EXPECT_TRUE(recorder.IsInvoking("Tick"));
  recorder.CancelInvoke("Tick");
  EXPECT_FALSE(recorder.IsInvoking("Tick"));
  run(2.0);
  EXPECT_EQ(ticks(), 2);

  recorder.Invoke("Tick", 0.25);  // one shot
  run(1.0);
  EXPECT_EQ(ticks(), 3);

  recorder.Invoke("Tick", 0.25);  // a destroyed owner's timer never fires
  scene.Destroy(object);
  run(1.0);
  EXPECT_EQ(ticks(), 3);
}

TEST(Scene, TimersOfOneOwnerStopOneByOne) {
  // Each timer that fires for good or is cancelled leaves the owner's others running, and another
  // owner's; an owner whose timers all ended can start new ones.
  std::vector<std::string> log;
  Scene scene;
  auto& recorder = scene.CreateObject("timed").AddComponent<Recorder>(log);
  auto& other = scene.CreateObject("other").AddComponent<Recorder>(log, "o");
  recorder.Invoke("Tick", 0.25);
  recorder.Invoke("Tick", 5.0);
  other.Invoke("Tick", 0.25);
  other.CancelInvoke("Tick");
  EXPECT_FALSE(other.IsInvoking("Tick"));
  EXPECT_TRUE(recorder.IsInvoking("Tick"));
  for (int i = 0; i < 6; ++i) scene.RunFrame(0.1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r:Tick"), 1);
  EXPECT_TRUE(recorder.IsInvoking("Tick"));  // the one at 5 s
  recorder.CancelInvoke("Tick");
  EXPECT_FALSE(recorder.IsInvoking("Tick"));
  recorder.Invoke("Tick", 0.1);
  EXPECT_TRUE(recorder.IsInvoking("Tick"));
  scene.RunFrame(0.2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r:Tick"), 2);
  EXPECT_FALSE(recorder.IsInvoking("Tick"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "o:Tick"), 0);
}

TEST(Scene, TimeScaleZeroPausesTimers) {
  std::vector<std::string> log;
  Scene scene;
  auto& recorder = scene.CreateObject("t").AddComponent<Recorder>(log);
  recorder.Invoke("Tick", 0.1);
  scene.clock.timeScale = 0.0;
  for (int i = 0; i < 10; ++i) scene.RunFrame(0.1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r:Tick"), 0);
  scene.clock.timeScale = 1.0;
  scene.RunFrame(0.1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "r:Tick"), 1);
}

TEST(Scene, SteppedTaskResumesEachFrameAndStopsWithItsOwner) {
  std::vector<std::string> log;
  Scene scene;
  GameObject& object = scene.CreateObject("worker");
  auto& owner = object.AddComponent<Recorder>(log);
  int done = 0;
  scene.StartTask(owner, std::make_unique<LambdaTask>([&] { return ++done == 3; }));
  int forever = 0;
  scene.StartTask(owner, std::make_unique<LambdaTask>([&] { ++forever; return false; }));
  for (int i = 0; i < 5; ++i) scene.RunFrame(0.01);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(forever, 5);
  EXPECT_EQ(scene.TaskCount(), 1u);
  scene.Destroy(object);
  scene.RunFrame(0.01);
  EXPECT_EQ(scene.TaskCount(), 0u);
}

TEST(Scene, FindByTagNameAndKindAndDispatchByName) {
  std::vector<std::string> log;
  Scene scene;
  GameObject& a = scene.CreateObject("a");
  a.SetTag(Tag("Player"));
  a.AddComponent<Recorder>(log, "a1");
  a.AddComponent<Recorder>(log, "a2");
  GameObject& b = scene.CreateObject("b");
  b.SetTag(Tag("Player"));
  EXPECT_EQ(scene.Find("b"), &b);
  EXPECT_EQ(scene.FindWithTag("Player"), &a);
  EXPECT_EQ(scene.FindAllWithTag("Player").size(), 2u);
  EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 2u);
  log.clear();
  EXPECT_TRUE(a.SendMessage("Ping", {std::string("hi")}));
  EXPECT_FALSE(a.SendMessage("Nothing"));
  EXPECT_EQ(log, (std::vector<std::string>{"a1:Ping hi", "a2:Ping hi"}));
}

TEST(Scene, ALookedUpTagFollowsTagChangesAndDestruction) {
  Scene scene;
  GameObject& a = scene.CreateObject("a");
  a.SetTag(Tag("Player"));
  GameObject& b = scene.CreateObject("b");
  EXPECT_EQ(scene.FindAllWithTag("Player"), (std::vector<GameObject*>{&a}));  // the first lookup indexes
  b.SetTag(Tag("Player"));
  GameObject& c = scene.CreateObject("c");
  c.SetTag(Tag("Player"));
  EXPECT_EQ(scene.FindAllWithTag("Player"), (std::vector<GameObject*>{&a, &b, &c}));
  a.SetTag(Tag("Ghost"));
  scene.Destroy(b);
  EXPECT_EQ(scene.FindAllWithTag("Player"), (std::vector<GameObject*>{&c})) << "destroyed: gone at once";
  EXPECT_EQ(scene.FindWithTag("Ghost"), &a);
  scene.RunFrame(0.0);  // b's memory goes: the index must not keep it
  GameObject& d = scene.CreateObject("d");
  d.SetTag(Tag("Player"));
  EXPECT_EQ(scene.FindAllWithTag("Player"), (std::vector<GameObject*>{&c, &d}));
}

// Destroyed objects leave holes that are closed once they are many; either way the live objects
// keep their creation order in every lookup.
TEST(Scene, DestroyedObjectsLeaveTheOthersInCreationOrder) {
  Scene scene;
  std::vector<GameObject*> made;
  for (int i = 0; i < 300; ++i) made.push_back(&scene.CreateObject(Name(std::to_string(i))));
  const auto names = [&] {
    std::vector<std::string> out;
    for (GameObject* object : scene.Objects()) out.push_back(object->name.str());
    return out;
  };
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    if (i % 2 == 0) {
      scene.Destroy(*made[i]);  // many at once: the holes are closed
    } else if (i % 7 != 0) {
      expected.push_back(std::to_string(i));
    }
  }
  scene.RunFrame(0.0);
  for (int i = 7; i < 300; i += 14) scene.Destroy(*made[i]);  // a few: holes stay
  scene.RunFrame(0.0);
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(scene.Find("1"), made[1]);
  EXPECT_EQ(scene.Find("7"), nullptr);
  scene.CreateObject("late");
  expected.push_back("late");
  EXPECT_EQ(names(), expected);
  for (int i = 1; i < 300; i += 2) {
    if (i % 7 != 0) scene.Destroy(*made[i]);
  }
  scene.RunFrame(0.0);
  EXPECT_EQ(names(), std::vector<std::string>{"late"});
}

// A round that closes the holes moves a bounded number of slots a frame. Objects destroyed and
// made while it runs, behind its write point, between it and the read point, and ahead, keep the
// others in creation order every frame, and the round ends with the list closed up.
TEST(Scene, HolesAreClosedOverFramesKeepingTheOrder) {
  Scene scene;
  constexpr int kCount = 30000;
  std::vector<GameObject*> made;
  std::vector<int> expected;
  for (int i = 0; i < kCount; ++i) made.push_back(&scene.CreateObject(Name(std::to_string(i))));
  for (int i = 0; i < kCount; ++i) {
    if (i % 3 == 0) {
      scene.Destroy(*made[i]);
    } else {
      expected.push_back(i);
    }
  }
  const auto check = [&](const char* when) {
    std::vector<GameObject*> live = scene.Objects();
    ASSERT_EQ(live.size(), expected.size()) << when;
    for (size_t k = 0; k < live.size(); ++k) ASSERT_EQ(live[k], made[static_cast<size_t>(expected[k])]) << when << " at " << k;
    for (int index : std::vector<int>{1, 14002, 29999, static_cast<int>(made.size()) - 1}) {
      if (std::find(expected.begin(), expected.end(), index) != expected.end()) {
        EXPECT_EQ(scene.Find(made[static_cast<size_t>(index)]->name.str()), made[static_cast<size_t>(index)]) << when;
      }
    }
  };
  scene.RunFrame(0.0);  // the round starts
  EXPECT_EQ(scene.SlotCount(), static_cast<size_t>(kCount)) << "one frame does not walk every object";
  check("after the first step");
  // Destroyed now: one already moved, one not yet reached, the last one; then one made.
  for (int index : {2, 20000, 29999}) {
    scene.Destroy(*made[static_cast<size_t>(index)]);
    std::erase(expected, index);
  }
  made.push_back(&scene.CreateObject("late"));
  expected.push_back(static_cast<int>(made.size()) - 1);
  for (int frame = 0; frame < 10; ++frame) {
    scene.RunFrame(0.0);
    check("during the round");
  }
  EXPECT_LT(scene.SlotCount(), expected.size() + 8) << "closed up, but for the holes made behind the round";
  // Destroyed objects' slots are reused without reaching a freed object (they were moved).
  for (size_t k = 0; k < expected.size(); k += 2) scene.Destroy(*made[static_cast<size_t>(expected[k])]);
  std::vector<int> left;
  for (size_t k = 1; k < expected.size(); k += 2) left.push_back(expected[k]);
  expected = left;
  for (int frame = 0; frame < 5; ++frame) scene.RunFrame(0.0);
  check("after a second round");
  EXPECT_EQ(scene.SlotCount(), expected.size());
}

TEST(TemplateRegistry, StableIdsAuthoredValuesAndCollisions) {
  TemplateRegistry registry;
  registry.LoadAuthored(nlohmann::json::parse(R"({"Crate": {"tag": "Box", "layer": 3, "weight": 7}})"));
  int weight = 0;
  uint32_t id = registry.Register("Crate", [&](GameObject&, const nlohmann::json& authored) { weight = authored.at("weight"); });
  EXPECT_EQ(id, 0xa3cd56e0u);  // FNV-1a of "Crate": the same in every build
  EXPECT_THROW(registry.Register("Crate", nullptr), TemplateError);

  Scene scene;
  GameObject* crate = registry.Instantiate(scene, id, glm::vec3(1, 2, 3));
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name, "Crate");
  EXPECT_EQ(crate->GetTag(), "Box");
  EXPECT_EQ(crate->layer, 3);
  EXPECT_EQ(crate->assetId, id);
  EXPECT_EQ(crate->transform.position, glm::vec3(1, 2, 3));
  EXPECT_EQ(weight, 7);
  EXPECT_EQ(registry.Instantiate(scene, 12345), nullptr);

  // Values set again after registration reach the next objects.
  registry.LoadAuthored(nlohmann::json::parse(R"({"Crate": {"tag": "Chest", "weight": 9}})"));
  GameObject* chest = registry.Instantiate(scene, id);
  EXPECT_EQ(chest->GetTag(), "Chest");
  EXPECT_EQ(chest->layer, 0);
  EXPECT_EQ(weight, 9);
}

TEST(TemplateRegistry, AuthoredTagAndLayerOfTheWrongTypeAreRefusedAndChangeNothing) {
  TemplateRegistry registry;
  registry.LoadAuthored(nlohmann::json::parse(R"({"Crate": {"tag": "Box", "layer": 3}})"));
  const uint32_t id = registry.Register("Crate", [](GameObject&, const nlohmann::json&) {});
  for (const char* text : {R"({"Crate": {"tag": 5}})", R"({"Crate": {"layer": "top"}})", R"({"Crate": {"layer": 1.5}})",
                           R"({"Barrel": {"tag": "Keg"}, "Crate": {"tag": null}})", R"({"Crate": []})"}) {
    EXPECT_THROW(registry.LoadAuthored(nlohmann::json::parse(text)), TemplateError) << text;
  }
  Scene scene;
  GameObject* crate = registry.Instantiate(scene, id);
  EXPECT_EQ(crate->GetTag(), "Box");
  EXPECT_EQ(crate->layer, 3);
  // The entry refused with the others was not kept for a later registration either.
  registry.Register("Barrel", [](GameObject&, const nlohmann::json&) {});
  EXPECT_EQ(registry.Find("Barrel")->tag, "");
}

TEST(Tag, EqualTextIsEqualWhereverItCameFrom) {
  const std::string built = std::string("Pla") + "yer";
  Tag fromLiteral("Player");
  Tag fromString(built);
  Tag assigned;
  EXPECT_TRUE(assigned.empty());
  EXPECT_EQ(assigned, Tag(""));
  assigned = built;
  EXPECT_EQ(fromLiteral, fromString);
  EXPECT_EQ(assigned, fromLiteral);
  EXPECT_EQ(assigned, "Player");
  EXPECT_FALSE(assigned == Tag("Players"));
  EXPECT_FALSE(assigned == "player");
  const std::string& text = assigned;
  EXPECT_EQ(text, "Player");
}

}  // namespace
}  // namespace vox
