#pragma once
// The character file: a CharacterRecord as an XML 1.0 document in UTF-8. Write gives the exact
// bytes (CharacterFile.cpp shows them); Read takes any well-formed document of the same shape, so
// a file edited by hand (other white space, no byte-order mark or declaration, other line breaks)
// still loads.
//
// Reading rules: the document element must be named "character" and hold exactly six child
// elements, taken by position whatever their names: position, health, toolbarSelection,
// inventory, equipment, craftingItems. Each of the four wrappers holds exactly one element, which
// must be named "Vector3" (position) or "ArrayOfItem" (lists). Inside Vector3 and Item, children
// are matched by name (the first of a name counts), others are skipped, and a missing one keeps its
// default (coordinate 0, name empty, valid false, amount 0); an ArrayOfItem's entries are its
// "Item" children. Attributes, namespace declarations included, are not interpreted. Value text may
// carry XML white space around it.
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/persistence/CharacterRecord.h"

namespace vox {

// A document that is not a character file. The message says what is wrong and, where it can, the
// line: "line 12: <health> holds "abc", which is not a 32-bit integer".
struct CharacterFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

namespace CharacterFile {

// The file bytes of a record. Throws CharacterFileError, and writes nothing anywhere, when an item
// name cannot be carried by XML 1.0 (not UTF-8, or a control character other than tab, LF and CR):
// such a name would not read back as itself.
std::string Write(const CharacterRecord& record);

// The record a document holds. Throws CharacterFileError for: bytes that are not a well-formed
// XML 1.0 document in UTF-8 (a document type declaration is refused too), a document element not
// named "character", other than six children under it, a wrapper that does not hold exactly one
// element of the right name, a value element that holds elements, and a value text that does not
// parse or is out of range (health, toolbarSelection and amount as 32-bit integers; coordinates as
// single-precision floats, "INF", "-INF" and "NaN" included; valid as a boolean).
CharacterRecord Read(std::string_view bytes);

}  // namespace CharacterFile

}  // namespace vox
