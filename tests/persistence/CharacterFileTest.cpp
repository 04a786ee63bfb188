/*
 * Pins down the XML text of a character record from both sides: the exact bytes
 * CharacterFile::Write produces, and what CharacterFile::Read accepts, fills with defaults or
 * refuses with a CharacterFileError. Most tests start from one document, kWorkedExample, and the
 * record it stands for, WorkedExample(), which have to be changed together. Edited() makes
 * variants of that document by literal text replacement, so the search strings further down depend
 * on its exact spacing and line breaks. Coordinates are compared by their bits where equality is
 * too weak, because -0 equals 0 and a NaN equals nothing. The tests share constants only and can
 * run in any order.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "support/FloatBits.h"

#include "game/persistence/CharacterFile.h"

namespace vox {
namespace {

// The worked example, written out by hand from the layout rules.
constexpr std::string_view kWorkedExample =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<character>\n"
    "  <position>\n"
    "    <Vector3 xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "      <x>12.5</x>\n"
    "      <y>41</y>\n"
    "      <z>-3.25</z>\n"
    "    </Vector3>\n"
    "  </position>\n"
    "  <health>7</health>\n"
    "  <toolbarSelection>2</toolbarSelection>\n"
    "  <inventory>\n"
    "    <ArrayOfItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "      <Item>\n"
    "        <name>Stone</name>\n"
    "        <valid>true</valid>\n"
    "        <amount>5</amount>\n"
    "      </Item>\n"
    "      <Item>\n"
    "        <valid>false</valid>\n"
    "        <amount>0</amount>\n"
    "      </Item>\n"
    "      <Item>\n"
    "        <name>Wood</name>\n"
    "        <valid>true</valid>\n"
    "        <amount>12</amount>\n"
    "      </Item>\n"
    "    </ArrayOfItem>\n"
    "  </inventory>\n"
    "  <equipment>\n"
    "    <ArrayOfItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "      <Item>\n"
    "        <valid>false</valid>\n"
    "        <amount>0</amount>\n"
    "      </Item>\n"
    "    </ArrayOfItem>\n"
    "  </equipment>\n"
    "  <craftingItems>\n"
    "    <ArrayOfItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "      <Item>\n"
    "        <valid>false</valid>\n"
    "        <amount>0</amount>\n"
    "      </Item>\n"
    "      <Item>\n"
    "        <valid>false</valid>\n"
    "        <amount>0</amount>\n"
    "      </Item>\n"
    "      <Item>\n"
    "        <valid>false</valid>\n"
    "        <amount>0</amount>\n"
    "      </Item>\n"
    "      <Item>\n"
    "        <valid>false</valid>\n"
    "        <amount>0</amount>\n"
    "      </Item>\n"
    "    </ArrayOfItem>\n"
    "  </craftingItems>\n"
    "</character>";

// Has to stay an exact copy of the equipment part of kWorkedExample, indentation included, because
// Edited() searches for it as one piece. Two tests swap the whole block for a shorter one.
constexpr std::string_view kEquipmentBlock =
    "  <equipment>\n"
    "    <ArrayOfItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    "      <Item>\n"
    "        <valid>false</valid>\n"
    "        <amount>0</amount>\n"
    "      </Item>\n"
    "    </ArrayOfItem>\n"
    "  </equipment>\n";

// The record that kWorkedExample stands for. Empty slots count: the unnamed middle inventory slot
// keeps Wood at index 2, equipment has one default slot, and craftingItems has four. A default
// slot is written with valid false, amount 0 and no name element.
CharacterRecord WorkedExample() {
  CharacterRecord record;
  record.position = {12.5f, 41.0f, -3.25f};
  record.health = 7;
  record.toolbarSelection = 2;
  record.inventory = {{"Stone", true, 5}, {"", false, 0}, {"Wood", true, 12}};
  record.equipment = {{}};
  record.craftingItems = {{}, {}, {}, {}};
  return record;
}

// The worked example with each `from` replaced by its `to` (the first occurrence; it must be there).
std::string Edited(std::initializer_list<std::pair<std::string_view, std::string_view>> edits) {
  // The edits run in order on one copy, so a later edit searches the text that the earlier ones
  // left behind.
  std::string text(kWorkedExample);
  for (const auto& [from, to] : edits) {
    const size_t at = text.find(from);
    // A search text that is not found is reported as a failure, but the function still has a
    // string to return; a fatal ASSERT cannot be used in a function that returns a value. The
    // check below skips the edit, since replace would throw on npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}
// Shorthand for a single edit, passed on as a list of one pair.
std::string Edited(std::string_view from, std::string_view to) { return Edited({{from, to}}); }

using test::SameBits;

// Compares the whole text, so the byte-order mark, the indentation and the absence of a line break
// after the last end tag are all part of the format. Reading is checked against the literal rather
// than against the writer's output, so a mistake made alike in both directions would still show.
TEST(CharacterFile, WorkedExampleIsWrittenByteForByteAndReadsBack) {
  EXPECT_EQ(CharacterFile::Write(WorkedExample()), kWorkedExample);
  EXPECT_EQ(CharacterFile::Read(kWorkedExample), WorkedExample());
}

// A list with no slots is written as a self-closing ArrayOfItem and has to read back with size
// zero, not with one default slot. The numbers cover the spellings of negative zero, a small
// exponent (1E-05) and the largest 32-bit integer.
TEST(CharacterFile, ListsWithoutSlotsAreEmptyElementsAndStayEmpty) {
  CharacterRecord record;
  record.position = {0.0f, -0.0f, 1e-05f};
  record.health = -1;
  record.toolbarSelection = 2147483647;
  const std::string_view expected =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<character>\n"
      "  <position>\n"
      "    <Vector3 xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
      "      <x>0</x>\n"
      "      <y>-0</y>\n"
      "      <z>1E-05</z>\n"
      "    </Vector3>\n"
      "  </position>\n"
      "  <health>-1</health>\n"
      "  <toolbarSelection>2147483647</toolbarSelection>\n"
      "  <inventory>\n"
      "    <ArrayOfItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" />\n"
      "  </inventory>\n"
      "  <equipment>\n"
      "    <ArrayOfItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" />\n"
      "  </equipment>\n"
      "  <craftingItems>\n"
      "    <ArrayOfItem xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" />\n"
      "  </craftingItems>\n"
      "</character>";
  EXPECT_EQ(CharacterFile::Write(record), expected);
  const CharacterRecord read = CharacterFile::Read(expected);
  EXPECT_EQ(read, record);
  // The record comparison above cannot see the sign of zero, as -0.0f == 0.0f, so the sign is
  // checked separately.
  EXPECT_TRUE(std::signbit(read.position.y));
}

// Writes and reads each value and compares the bits, which demands that the decimal text holds
// enough digits to name exactly one float.
TEST(CharacterFile, CoordinatesRoundTripBitForBit) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // The list takes in both ends of the normal and denormal ranges, both zeros and both infinities.
  // 16777217 is 2^24 + 1, which no float can hold, so the literal is already 16777216 when the
  // test begins.
  const float values[] = {0.1f,
                          1e-5f,
                          -0.0f,
                          0.0f,
                          3.4e38f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),         // smallest normal
                          std::numeric_limits<float>::denorm_min(),  // smallest denormal
                          -std::numeric_limits<float>::denorm_min(),
                          std::bit_cast<float>(0x007FFFFFu),  // largest denormal
                          1e-40f,
                          kInf,
                          -kInf,
                          16777217.0f,
                          123456.789f,
                          1e15f,
                          999999999999999.0f,
                          0.3f,
                          -2.5e-7f};
  for (const float value : values) {
    CharacterRecord record;
    // Each value is tried on three axes: as it is, negated, and divided by three, which mostly
    // gives a fraction with no short decimal form. A third of the smallest denormal rounds to
    // zero, and for its negative to -0.
    record.position = {value, -value, value / 3.0f};
    const CharacterRecord read = CharacterFile::Read(CharacterFile::Write(record));
    for (int axis = 0; axis < 3; ++axis) {
      // The message prints the raw bits as well, because two different floats can look the same in
      // the stream's default precision.
      EXPECT_TRUE(SameBits(read.position[axis], record.position[axis]))
          << value << " axis " << axis << ": " << std::bit_cast<uint32_t>(record.position[axis]) << " read as "
          << std::bit_cast<uint32_t>(read.position[axis]);
    }
  }
}

// The text form has one NaN: the usual quiet NaN comes back bit for bit, any other NaN (a sign or
// a payload) comes back as that one.
TEST(CharacterFile, NaNComesBackAsTheQuietNaN) {
  // The three inputs are the plain quiet NaN, the same with its sign bit set, and one with payload
  // 1 and the quiet bit clear. All must come back with the bits of the first; the comparison is by
  // bits because a NaN is unequal even to itself.
  const float quiet = std::numeric_limits<float>::quiet_NaN();
  CharacterRecord record;
  record.position = {quiet, -quiet, std::bit_cast<float>(0x7F800001u)};
  const CharacterRecord read = CharacterFile::Read(CharacterFile::Write(record));
  for (int axis = 0; axis < 3; ++axis) EXPECT_TRUE(SameBits(read.position[axis], quiet)) << axis;
}

// Checks both the escaped text and the name that comes back, so an escape that the reader undoes
// wrongly is caught as well as one that is missing.
TEST(CharacterFile, ItemNamesAreEscapedAndReadBackUnchanged) {
  struct Case {
    std::string name;
    std::string_view line;  // the name element as written
  };
  // Ampersands and angle brackets are escaped, quotes and tabs are not. A carriage return has to
  // go out as a character reference, because XML parsers turn a raw CR or CR LF into a plain line
  // feed. Names made only of spaces, or padded with them, keep every space. The last name already
  // looks like an entity: it is escaped once more, and reading must undo exactly one level.
  const Case cases[] = {
      {"Sword & Shield", "<name>Sword &amp; Shield</name>"},
      {"<b>Bold</b>", "<name>&lt;b&gt;Bold&lt;/b&gt;</name>"},
      {"a]]>b", "<name>a]]&gt;b</name>"},
      {"\"quoted\" 'and' tab\there", "<name>\"quoted\" 'and' tab\there</name>"},
      {"two\r\nlines\rold mac", "<name>two&#xD;\nlines&#xD;old mac</name>"},
      {"   ", "<name>   </name>"},
      {" padded ", "<name> padded </name>"},
      {"Stein \xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80", "<name>Stein \xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80</name>"},
      {"&amp;", "<name>&amp;amp;</name>"},
  };
  for (const Case& c : cases) {
    CharacterRecord record;
    record.inventory = {{c.name, true, 1}};
    const std::string bytes = CharacterFile::Write(record);
    // The eight spaces in front and the line feed behind tie the match to a complete name line at
    // the depth of an Item's children.
    EXPECT_NE(bytes.find(std::string("        ") + std::string(c.line) + "\n"), std::string::npos) << c.line;
    const CharacterRecord read = CharacterFile::Read(bytes);
    // Fatal, because the next line indexes slot 0.
    ASSERT_EQ(read.inventory.size(), 1u);
    EXPECT_EQ(read.inventory[0].name, c.name);
  }
}

// Writing has to fail here, since a file holding such a name could not be read back as XML.
TEST(CharacterFile, NamesThatXmlCannotCarryAreRefusedOnWrite) {
  // The first name needs an explicit length of 8, or the string would end at its NUL. Then come
  // control characters, bytes that never occur in UTF-8, a three-byte sequence missing its last
  // byte, an overlong slash and an encoded surrogate. The last one is well-formed UTF-8, but its
  // code point is one XML excludes.
  const std::string names[] = {
      std::string("nul\0byte", 8), "bell\x07", "esc\x1B", "\xFF\xFE", "cut \xE2\x82", "overlong \xC0\xAF",
      "surrogate \xED\xA0\x80", "\xEF\xBF\xBE",  // U+FFFE
  };
  for (const std::string& name : names) {
    CharacterRecord record;
    // The bad name sits in the second slot, so the error must give the list and a zero-based
    // index, slot 1. The slot is not valid, which shows that names are checked whatever that flag
    // says.
    record.craftingItems = {{}, {name, false, 0}};
    // Caught by hand rather than with EXPECT_THROW because the message is examined too. An
    // exception of another type leaves the loop and fails the test.
    try {
      CharacterFile::Write(record);
      ADD_FAILURE() << "wrote " << name;
    } catch (const CharacterFileError& error) {
      EXPECT_NE(std::string(error.what()).find("craftingItems slot 1"), std::string::npos) << error.what();
    }
  }
}

// Documents that are character files even though this writer would not write them so.
TEST(CharacterFile, ReadsEveryFormOfTheSameDocument) {
  // Every text below must read as exactly the same record as the worked example. The text is an
  // owned string because most of the cases are built from temporaries.
  struct Case {
    const char* label;
    std::string text;
  };
  // The example on a single line: the line feeds go, the indenting spaces stay.
  std::string oneLine;
  for (char c : kWorkedExample) {
    if (c != '\n') oneLine += c;
  }
  std::string crlf;
  for (char c : kWorkedExample) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::string noNamespaces(kWorkedExample);
  const std::string declarations =
      " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"";
  // Erases the declarations from the Vector3 and from all three lists. The search text begins with
  // a space, so what remains is a plain start tag such as <Vector3>. Each pass shortens the text,
  // so the loop ends.
  for (size_t at; (at = noNamespaces.find(declarations)) != std::string::npos;) noNamespaces.erase(at, declarations.size());

  // These fix what the reader leaves open. The children of the document element are known by their
  // place, so <hp> in second place is still the health. Inside Vector3 and Item, children are
  // found by name in any order, unknown ones are ignored, and the first of two counts: z stays
  // -3.25 although a 99 follows. An element that is not an Item takes no slot, while an empty Item
  // takes a default one. A boolean may be 1, and 1.25e1 is 12.5.
  const Case cases[] = {
      {"no byte-order mark", std::string(kWorkedExample.substr(3))},
      {"no declaration", Edited("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", "")},
      {"declaration in other words", Edited("<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>")},
      {"no white space at all", oneLine},
      {"CR LF line breaks", crlf},
      {"no namespace declarations", noNamespaces},
      {"wrappers under other names", Edited("<health>7</health>", "<hp>7</hp>")},
      {"comments and processing instructions", Edited("<health>7</health>", "<!-- hp --><health><?note x?>7<!-- a --></health>")},
      {"white space around numbers", Edited("<health>7</health>", "<health>\n\t 7 \r\n</health>")},
      {"a plus sign and leading zeros", Edited("<health>7</health>", "<health>+007</health>")},
      {"float in exponent form", Edited("<x>12.5</x>", "<x>1.25e1</x>")},
      {"Vector3 children in other order", Edited("<x>12.5</x>\n      <y>41</y>", "<y>41</y>\n      <x>12.5</x>")},
      {"unknown children skipped", Edited("<z>-3.25</z>", "<w>oops</w><z>-3.25</z><z>99</z>")},
      {"Item children in other order", Edited("<name>Stone</name>\n        <valid>true</valid>", "<valid>1</valid><name>Stone</name>")},
      {"name in a CDATA section", Edited("<name>Wood</name>", "<name>W<![CDATA[oo]]>d</name>")},
      {"name by character references", Edited("<name>Wood</name>", "<name>&#87;o&#x6F;d</name>")},
      {"an empty Item element", Edited(kEquipmentBlock, "<equipment><ArrayOfItem><Item/></ArrayOfItem></equipment>")},
      {"other elements among the Items", Edited("<Item>\n        <name>Wood</name>", "<Note>x</Note><Item>\n        <name>Wood</name>")},
  };
  for (const Case& c : cases) {
    // An error is caught for each case, so the failure names its label and the remaining cases
    // still run.
    try {
      EXPECT_EQ(CharacterFile::Read(c.text), WorkedExample()) << c.label;
    } catch (const CharacterFileError& error) {
      ADD_FAILURE() << c.label << ": " << error.what();
    }
  }
}

// Takes children out of a Vector3 and of two Items. A missing child is no error: the field keeps
// the value of a default record.
TEST(CharacterFile, MissingChildrenKeepTheirDefaults) {
  const std::string text = Edited(
      "<x>12.5</x>\n      <y>41</y>\n      <z>-3.25</z>", "<y>41</y>");
  // Built on the text that has already lost x and z, so one read covers both kinds of element. The
  // search strings have to match the example exactly, because replace throws std::out_of_range
  // when find returns npos.
  const std::string items = [&] {
    std::string t = text;
    const std::string stone = "<name>Stone</name>\n        <valid>true</valid>\n        <amount>5</amount>";
    t.replace(t.find(stone), stone.size(), "<valid>true</valid>");  // a valid slot with no name
    const std::string wood = "<name>Wood</name>\n        <valid>true</valid>\n        <amount>12</amount>";
    // Wood loses its valid element and gets an empty name element, which reads as an empty name
    // just like a missing one.
    t.replace(t.find(wood), wood.size(), "<amount>12</amount><name/>");
    return t;
  }();
  const CharacterRecord read = CharacterFile::Read(items);
  EXPECT_EQ(read.position, glm::vec3(0.0f, 41.0f, 0.0f));
  ASSERT_EQ(read.inventory.size(), 3u);
  // The first slot keeps only its valid flag and the third only its amount. An amount of 12
  // survives in a slot that is not valid, so the reader does not clear such slots.
  EXPECT_EQ(read.inventory[0], (Item{"", true, 0}));
  EXPECT_EQ(read.inventory[2], (Item{"", false, 12}));
}

// Each case breaks one rule and expects a part of the message, which shows that the text was
// refused for that reason and not for another one.
TEST(CharacterFile, RefusesWhatIsNotACharacterFile) {
  struct Case {
    const char* label;
    std::string text;
    std::string_view message;  // a part of the error message
  };
  const Case cases[] = {
      {"empty", "", "no document element"},
      {"only a byte-order mark", "\xEF\xBB\xBF", "no document element"},
      {"cut in the middle", std::string(kWorkedExample.substr(0, kWorkedExample.size() / 2)), "not well-formed"},
      {"cut before the last end tag", std::string(kWorkedExample.substr(0, kWorkedExample.size() - 1)), "not well-formed"},
      {"mismatched tags", Edited("</health>", "</hp>"), "line 10: not well-formed"},
      {"other document element", Edited({{"<character>", "<player>"}, {"</character>", "</player>"}}), "document element is <player>"},
      {"five children", Edited("<health>7</health>\n", ""), "has 5 child elements"},
      {"seven children", Edited("<health>7</health>\n", "<health>7</health>\n<mana>3</mana>\n"), "has 7 child elements"},
      {"wrong position value", Edited({{"<Vector3 ", "<Vec3 "}, {"</Vector3>", "</Vec3>"}}), "line 4: <position> (position) holds <Vec3>; it must hold <Vector3>"},
      {"wrong list value", Edited({{"<ArrayOfItem ", "<ArrayOfItems "}, {"</ArrayOfItem>", "</ArrayOfItems>"}}), "holds <ArrayOfItems>; it must hold <ArrayOfItem>"},
      {"empty wrapper", Edited(kEquipmentBlock, "<equipment>text only</equipment>"), "<equipment> (equipment) holds 0 elements"},
      {"two values in a wrapper", Edited("</Vector3>", "</Vector3><Vector3/>"), "holds 2 elements"},
      {"lists out of order", Edited("<health>7</health>", "<inventory><ArrayOfItem/></inventory>"), "<inventory> (health) holds the element <ArrayOfItem>"},
      {"health not a number", Edited("<health>7</health>", "<health>seven</health>"), "line 10: <health> holds \"seven\", which is not a 32-bit integer"},
      {"health too large", Edited("<health>7</health>", "<health>2147483648</health>"), "not a 32-bit integer"},
      {"health too small", Edited("<health>7</health>", "<health>-2147483649</health>"), "not a 32-bit integer"},
      {"health empty", Edited("<health>7</health>", "<health />"), "<health> holds \"\""},
      {"toolbar selection a float", Edited("<toolbarSelection>2</toolbarSelection>", "<toolbarSelection>2.0</toolbarSelection>"), "not a 32-bit integer"},
      {"amount in hex", Edited("<amount>12</amount>", "<amount>0xC</amount>"), "<amount> holds \"0xC\""},
      {"coordinate with a comma", Edited("<x>12.5</x>", "<x>12,5</x>"), "<x> holds \"12,5\", which is not a single-precision float"},
      {"coordinate in lower-case inf", Edited("<x>12.5</x>", "<x>inf</x>"), "not a single-precision float"},
      {"coordinate beyond the float range", Edited("<x>12.5</x>", "<x>1E+39</x>"), "not a single-precision float"},
      {"valid not a boolean", Edited("<valid>true</valid>", "<valid>yes</valid>"), "<valid> holds \"yes\", which is not true or false"},
      {"markup in a name", Edited("<name>Wood</name>", "<name>Wo<b/>od</name>"), "<name> holds the element <b>"},
      {"unknown entity", Edited("<name>Wood</name>", "<name>&wood;</name>"), "\"&wood;\" is not an entity or character reference"},
      {"bare ampersand", Edited("<name>Wood</name>", "<name>Wood & Co</name>"), "not an entity or character reference"},
      {"reference to NUL", Edited("<name>Wood</name>", "<name>Wo&#0;od</name>"), "names a character XML does not allow"},
      {"reference to a control character", Edited("<name>Wood</name>", "<name>&#x1B;</name>"), "names a character XML does not allow"},
      {"raw control character", Edited("<name>Wood</name>", "<name>Wo\x01od</name>"), "character U+0001 is not allowed"},
      {"raw NUL", Edited("<name>Wood</name>", std::string("<name>Wo\0od</name>", 18)), "character U+0000 is not allowed"},
      {"Latin-1 byte", Edited("<name>Wood</name>", "<name>W\xF6od</name>"), "byte 0xF6 is not valid UTF-8"},
      {"UTF-16", std::string("\xFF\xFE<\0c\0/\0>\0", 10), "not valid UTF-8"},
      {"other encoding declared", Edited("encoding=\"utf-8\"", "encoding=\"ISO-8859-1\""), "declares the encoding \"ISO-8859-1\""},
      {"other XML version", Edited("version=\"1.0\"", "version=\"1.1\""), "names version \"1.1\""},
      {"declaration not first", Edited("<?xml version", "\n<?xml version"), "declaration does not stand at the start"},
      {"document type declaration", Edited("<character>", "<!DOCTYPE character [<!ENTITY e \"x\">]><character>"), "no document type declaration"},
      {"second document element", std::string(kWorkedExample) + "<character/>", "a second document element"},
      {"text after the document element", std::string(kWorkedExample) + "\ntrailing", "text stands outside"},
  };
  for (const Case& c : cases) {
    try {
      CharacterFile::Read(c.text);
      // Reached only when Read returned normally. The failure is recorded without stopping, so one
      // run lists every text that was wrongly accepted.
      ADD_FAILURE() << c.label << ": read without an error";
    } catch (const CharacterFileError& error) {
      // Looks for a part of the message only, so the rest of the wording can change without
      // breaking the test.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.label << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace vox
