// Numbers of live instances: unique among the live ones, found back while alive, none once gone,
// reused after, and refused past the last number rather than shared.
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/InstanceNumber.h"

namespace vox {
namespace {

// The number is built from this, and Find hands that same pointer back, so the tests hold each
// Numbered through unique_ptr: its address stays put even when the vector of owners grows.
struct Numbered {
  InstanceNumber<Numbered> number{this};
};

TEST(InstanceNumber, LiveInstancesHaveDistinctNumbersThatFindThemAndAreReusedOnceGone) {
  auto first = std::make_unique<Numbered>();
  auto second = std::make_unique<Numbered>();
  const uint32_t firstNumber = first->number.value();
  EXPECT_NE(firstNumber, 0u);
  EXPECT_NE(firstNumber, second->number.value());
  EXPECT_EQ(InstanceNumber<Numbered>::Find(firstNumber), first.get());
  EXPECT_EQ(InstanceNumber<Numbered>::Find(second->number.value()), second.get());
  EXPECT_EQ(InstanceNumber<Numbered>::Find(0), nullptr);

  // Destroying the owner gives its number back, so the lookup yields null until third takes the
  // same number over.
  first.reset();
  EXPECT_EQ(InstanceNumber<Numbered>::Find(firstNumber), nullptr);
  auto third = std::make_unique<Numbered>();
  EXPECT_EQ(third->number.value(), firstNumber);
  EXPECT_EQ(InstanceNumber<Numbered>::Find(firstNumber), third.get());
}

TEST(InstanceNumber, MoreLiveInstancesThanNumbersAreRefused) {
  std::vector<std::unique_ptr<Numbered>> live;
  try {
    // The bound is inclusive, so the loop tries kMax + 1 objects. The last make_unique throws
    // before push_back runs, which leaves exactly kMax in the vector.
    for (uint32_t i = 0; i <= InstanceNumber<Numbered>::kMax; ++i) live.push_back(std::make_unique<Numbered>());
    FAIL() << "every number was handed out and one more was made";
  } catch (const std::length_error&) {
  }
  EXPECT_EQ(live.size(), InstanceNumber<Numbered>::kMax);
  for (const auto& instance : live) ASSERT_EQ(InstanceNumber<Numbered>::Find(instance->number.value()), instance.get());
  // Dropping one owner frees one number, enough for one more object.
  live.pop_back();
  EXPECT_NO_THROW(live.push_back(std::make_unique<Numbered>()));
}

}  // namespace
}  // namespace vox
