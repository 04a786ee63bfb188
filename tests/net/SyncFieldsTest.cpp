// Field tables: an entry's place gives its bit, a derived table's bits follow its base's, and the
// names behind a mask come out base first (the message log prints them).
#include <gtest/gtest.h>

#include <string>

#include "engine/net/SyncFields.h"

namespace vox {
namespace {

// The defaults are deliberately not zero, so a field that an update leaves alone can be told from
// one overwritten with an empty value: hp stays 3.
struct BaseState {
  int32_t hp = 3;
  bool flag = false;
  std::string label = "x";
};
using BaseFields = SyncFields<BaseState, Field<&BaseState::hp, PackedIntCodec>, Field<&BaseState::flag, BoolCodec>,
                              Field<&BaseState::label, StringCodec>>;

struct DerivedState {
  float speed = 1.0f;
  int32_t level = 2;
};
using DerivedFields = SyncFieldsAfter<BaseFields, DerivedState, Field<&DerivedState::speed, FloatCodec>,
                                      Field<&DerivedState::level, PackedIntCodec>>;

// An entry at place n gets bit 1 << n: hp is first and gets 1, label is third and gets 4. The
// derived table goes on at place 3, so speed is 8 and level 16.
static_assert(BaseFields::Bit<&BaseState::hp> == 1 && BaseFields::Bit<&BaseState::label> == 4);
static_assert(DerivedFields::Bit<&DerivedState::speed> == 8 && DerivedFields::Bit<&DerivedState::level> == 16);
static_assert(DerivedFields::Bit<&BaseState::flag> == 2, "a derived table names its base's bits too");
// A table's mask covers its own entries only: 1 + 2 + 4 for the base, 8 + 16 for the derived one.
static_assert(BaseFields::kMask == 7 && DerivedFields::kMask == 24);

TEST(SyncFieldsTest, NamesTheFieldsOfAMaskBaseFirst) {
  EXPECT_EQ(DerivedFields::Names(0), "");
  EXPECT_EQ(DerivedFields::Names(1 | 16), "hp, level");
  EXPECT_EQ(DerivedFields::Names(31), "hp, flag, label, speed, level");
  EXPECT_EQ(BaseFields::Names(8), "") << "a base table knows nothing of the bits after it";
}

TEST(SyncFieldsTest, AChangeUpdateCarriesOnlyTheFieldsOfItsBits) {
  BaseState base{7, true, "abc"};
  DerivedState derived{2.5f, 9};
  NetWriter writer;
  // One bit from each table, 4 | 16 = 20. Both writers get this same combined mask and each picks
  // out the fields it owns.
  uint32_t mask = BaseFields::Bit<&BaseState::label> | DerivedFields::Bit<&DerivedState::level>;
  EXPECT_TRUE(BaseFields::WriteChanges(writer, base, mask));
  EXPECT_TRUE(DerivedFields::WriteChanges(writer, derived, mask));

  BaseState baseCopy;
  DerivedState derivedCopy;
  NetReader reader(writer.Bytes());
  // Each read returns the full 20 although its table owns just one of the bits, so both parts of
  // the stream carry the whole mask. The reads must follow the order of the writes.
  EXPECT_EQ(BaseFields::ReadChanges(reader, baseCopy), mask);
  EXPECT_EQ(DerivedFields::ReadChanges(reader, derivedCopy), mask);
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(baseCopy.label, "abc");
  EXPECT_EQ(baseCopy.hp, 3) << "a field whose bit is clear keeps its value";
  EXPECT_EQ(derivedCopy.level, 9);
  EXPECT_EQ(derivedCopy.speed, 1.0f);
}

}  // namespace
}  // namespace vox
