// An object's name is eight bytes: a short text in itself, else a shared, counted text. What must
// hold: a copy shares the text and outlives the original, a rename gives only that name new text, the last holder frees
// the text (the sanitizer tree checks each block is freed once and never read after), and a name
// reads like text for comparison, views and formatting.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Name.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateRegistry.h"

namespace vox {
namespace {

TEST(Name, CopiesShareTheTextAndOutliveTheOriginal) {
  Name copy;
  {
    Name original(std::string("Chunk[10, -5]"));
    copy = original;
    EXPECT_TRUE(copy.SharesTextWith(original));
  }
  EXPECT_EQ(copy, "Chunk[10, -5]");
  Name moved(std::move(copy));
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from name is empty
  EXPECT_EQ(moved.view(), "Chunk[10, -5]");
  const Name& alias = moved;
  moved = alias;  // keeps its text
  EXPECT_EQ(moved, "Chunk[10, -5]");
  moved = Name(moved);  // from a copy of itself: the text survives the swap of holders
  EXPECT_EQ(moved, "Chunk[10, -5]");
}

TEST(Name, ReadsLikeText) {
  const Name empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty, "");
  const Name name("Player One");
  EXPECT_EQ(name, "Player One");
  EXPECT_EQ("Player One", name);
  EXPECT_NE(name, "Player");
  EXPECT_EQ(name, Name("Player One"));  // equal text, own copies
  EXPECT_EQ(name, std::string("Player One"));
  EXPECT_EQ(name.size(), 10u);
  EXPECT_EQ(fmt::format("'{}' '{:>12}'", name, empty), "'Player One' '            '");
  std::ostringstream out;
  out << name;
  EXPECT_EQ(out.str(), "Player One");
  // Either side of the longest text kept in the name itself, and text with a NUL inside.
  for (const std::string& text : std::vector<std::string>{"1234567", "12345678", "", "a", std::string("a\0b", 3)}) {
    SCOPED_TRACE(text);
    Name kept(text);
    Name copy = kept;
    kept = "other text, long enough to be shared";
    EXPECT_EQ(copy.view(), text);
    EXPECT_EQ(copy.size(), text.size());
    EXPECT_EQ(copy.empty(), text.empty());
  }
}

TEST(Name, ObjectsShareTheirTemplatesNameUntilRenamed) {
  TemplateRegistry registry;
  const uint32_t id = registry.Register("VoxelStone", [](GameObject&, const nlohmann::json&) {});
  Scene scene;
  GameObject& first = *registry.Instantiate(scene, id);
  GameObject& second = *registry.Instantiate(scene, id);
  const TemplateRegistry::Entry& entry = *registry.FindById(id);
  EXPECT_TRUE(first.name.SharesTextWith(entry.name));
  EXPECT_TRUE(second.name.SharesTextWith(entry.name));

  second.name = "Renamed";
  EXPECT_EQ(second.name, "Renamed");
  EXPECT_EQ(first.name, "VoxelStone");
  EXPECT_EQ(entry.name, "VoxelStone");
  EXPECT_EQ(scene.Find("Renamed"), &second);
  EXPECT_EQ(scene.Find("VoxelStone"), &first);
  // An object may outlive its template's registry: its name holds the text.
  Scene later;
  GameObject* survivor = nullptr;
  {
    TemplateRegistry shortLived;
    const uint32_t crate = shortLived.Register("Crate", [](GameObject&, const nlohmann::json&) {});
    survivor = shortLived.Instantiate(later, crate);
  }
  EXPECT_EQ(survivor->name, "Crate");
}

}  // namespace
}  // namespace vox
