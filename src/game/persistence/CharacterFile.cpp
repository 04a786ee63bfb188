// The character file, written and read. Bytes of a file as Write gives them ("\n" ends every line
// but the last; the file ends right after "</character>"; <BOM> is EF BB BF; NS stands for
// xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema"):
//
//   <BOM><?xml version="1.0" encoding="utf-8"?>
//   <character>
//     <position>
//       <Vector3 NS>
//         <x>12.5</x>                  floats: FormatFloat (XmlText.h)
//         <y>41</y>
//         <z>-3.25</z>
//       </Vector3>
//     </position>
//     <health>7</health>               integers: decimal, '-' when negative
//     <toolbarSelection>2</toolbarSelection>
//     <inventory>
//       <ArrayOfItem NS>               one Item per slot, in slot order
//         <Item>
//           <name>Stone</name>         left out when the name is empty; text escaped
//           <valid>true</valid>        "true" / "false"
//           <amount>5</amount>
//         </Item>
//         <Item>
//           <valid>false</valid>
//           <amount>0</amount>
//         </Item>
//       </ArrayOfItem>
//     </inventory>
//     <equipment>
//       <ArrayOfItem NS />             a list with no slots: the empty element, " />"
//     </equipment>
//     <craftingItems>
//       ...same form as inventory...
//     </craftingItems>
//   </character>
//
// Two spaces indent each level. xsi comes before xsd; readers ignore both declarations.
//
// Index:
//   [SECTION] Write
//   [SECTION] Read: document checks, then the six children in order
#include "game/persistence/CharacterFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "game/persistence/XmlText.h"

namespace vox::CharacterFile {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
constexpr std::string_view kNamespaces =
    R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema")";

// The six children of <character>, in file order. Used for messages only: their names in a file
// are not compared.
constexpr std::array<std::string_view, 6> kRoles = {"position",  "health",    "toolbarSelection",
                                                    "inventory", "equipment", "craftingItems"};

// [SECTION] Write

void AppendValue(std::string& out, std::string_view indent, std::string_view name, std::string_view text) {
  out.append(indent).append("<").append(name).append(">");
  out.append(text).append("</").append(name).append(">\n");
}

void AppendList(std::string& out, std::string_view wrapper, const std::vector<Item>& items) {
  out.append("  <").append(wrapper).append(">\n");
  if (items.empty()) {
    out.append("    <ArrayOfItem").append(kNamespaces).append(" />\n");
  } else {
    out.append("    <ArrayOfItem").append(kNamespaces).append(">\n");
    for (size_t slot = 0; slot < items.size(); ++slot) {
      const Item& item = items[slot];
      out.append("      <Item>\n");
      if (!item.name.empty()) {
        out.append("        <name>");
        if (!AppendEscapedText(out, item.name)) {
          throw CharacterFileError("cannot write the item name " + QuoteForMessage(item.name) + " of " +
                                   std::string(wrapper) + " slot " + std::to_string(slot) +
                                   ": it is not UTF-8 or holds a character XML 1.0 cannot carry");
        }
        out.append("</name>\n");
      }
      AppendValue(out, "        ", "valid", FormatBool(item.valid));
      AppendValue(out, "        ", "amount", FormatInt32(item.amount));
      out.append("      </Item>\n");
    }
    out.append("    </ArrayOfItem>\n");
  }
  out.append("  </").append(wrapper).append(">\n");
}

// [SECTION] Read: document checks, then the six children in order

// "<name>" for messages; a long name is cut.
std::string Tag(pugi::xml_node node) {
  const std::string_view name = node.name();
  return "<" + std::string(name.substr(0, 40)) + (name.size() > 40 ? "...>" : ">");
}

class Reader {
 public:
  explicit Reader(std::string_view document) : document_(document) {}

  CharacterRecord Read() {
    if (const auto fault = FindXmlTextFault(document_)) Fail(static_cast<ptrdiff_t>(fault->offset), fault->reason);

    constexpr unsigned kFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype |
                                pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(document_.data(), document_.size(), kFlags, pugi::encoding_utf8);
    if (!parsed) Fail(parsed.offset, std::string("not well-formed XML: ") + parsed.description());

    const pugi::xml_node root = DocumentElement(document);
    if (std::string_view(root.name()) != "character") {
      Fail(root, "the document element is " + Tag(root) + ", not <character>");
    }
    const std::vector<pugi::xml_node> children = Elements(root);
    if (children.size() != kRoles.size()) {
      Fail(root, "<character> has " + std::to_string(children.size()) +
                     " child elements; a character file has exactly six (position, health, "
                     "toolbarSelection, inventory, equipment, craftingItems)");
    }

    CharacterRecord record;
    record.position = ReadVector3(Wrapped(children[0], 0, "Vector3"));
    record.health = ReadInt32(children[1], kRoles[1]);
    record.toolbarSelection = ReadInt32(children[2], kRoles[2]);
    record.inventory = ReadItems(Wrapped(children[3], 3, "ArrayOfItem"));
    record.equipment = ReadItems(Wrapped(children[4], 4, "ArrayOfItem"));
    record.craftingItems = ReadItems(Wrapped(children[5], 5, "ArrayOfItem"));
    return record;
  }

 private:
  [[noreturn]] void Fail(ptrdiff_t offset, const std::string& what) const {
    std::string where;
    if (offset >= 0) {
      const auto end = document_.begin() + std::min(static_cast<size_t>(offset), document_.size());
      where = "line " + std::to_string(std::count(document_.begin(), end, '\n') + 1) + ": ";
    }
    throw CharacterFileError(where + what);
  }
  [[noreturn]] void Fail(pugi::xml_node at, const std::string& what) const { Fail(at.offset_debug(), what); }

  // The one element at the top, after checking what else stands there.
  pugi::xml_node DocumentElement(const pugi::xml_document& document) const {
    pugi::xml_node root;
    for (const pugi::xml_node node : document.children()) {
      switch (node.type()) {
        case pugi::node_element:
          if (root) Fail(node, "a second document element " + Tag(node) + " follows " + Tag(root));
          root = node;
          break;
        case pugi::node_declaration: CheckDeclaration(node); break;
        case pugi::node_doctype: Fail(node, "a character file has no document type declaration"); break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
          if (!IsBlank(node.value())) Fail(node, "text stands outside the document element");
          break;
        default: break;
      }
    }
    if (!root) Fail(-1, "no document element: the file is empty or holds no XML element");
    return root;
  }

  void CheckDeclaration(pugi::xml_node declaration) const {
    // The parser takes "<?xml ...?>" anywhere at the top; XML allows it only as the first bytes.
    if (declaration.offset_debug() != 2) Fail(declaration, "the XML declaration does not stand at the start");
    const std::string_view version = declaration.attribute("version").value();
    if (version != "1.0") Fail(declaration, "the XML declaration names version " + QuoteForMessage(version) + ", not 1.0");
    if (const pugi::xml_attribute encoding = declaration.attribute("encoding")) {
      std::string name = encoding.value();
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      if (name != "utf-8") Fail(declaration, "the file declares the encoding " + QuoteForMessage(encoding.value()) + "; character files are UTF-8");
    }
  }

  static bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
  }

  static std::vector<pugi::xml_node> Elements(pugi::xml_node parent) {
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node child : parent.children()) {
      if (child.type() == pugi::node_element) elements.push_back(child);
    }
    return elements;
  }

  // The value a wrapper holds: exactly one element, named valueName.
  pugi::xml_node Wrapped(pugi::xml_node wrapper, size_t role, std::string_view valueName) const {
    const std::vector<pugi::xml_node> inside = Elements(wrapper);
    const auto what = [&] { return Tag(wrapper) + " (" + std::string(kRoles[role]) + ")"; };
    if (inside.size() != 1) {
      Fail(wrapper, what() + " holds " + std::to_string(inside.size()) + " elements; it must hold one <" +
                        std::string(valueName) + ">");
    }
    if (std::string_view(inside[0].name()) != valueName) {
      Fail(inside[0], what() + " holds " + Tag(inside[0]) + "; it must hold <" + std::string(valueName) + ">");
    }
    return inside[0];
  }

  // "<hp> (health)" for a child of <character> under another name, else "<health>".
  static std::string Describe(pugi::xml_node element, std::string_view role) {
    std::string text = Tag(element);
    if (!role.empty() && role != element.name()) text += " (" + std::string(role) + ")";
    return text;
  }

  // All text of a value element (CDATA sections and text split by comments joined), unchanged.
  // `role` is what the element stands for, for messages (empty: its own name).
  std::string Text(pugi::xml_node element, std::string_view role = {}) const {
    const pugi::xml_node first = element.first_child();
    if (first && !first.next_sibling() && first.type() == pugi::node_pcdata) return first.value();
    std::string text;
    for (const pugi::xml_node child : element.children()) {
      if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
        text += child.value();
      } else if (child.type() == pugi::node_element) {
        Fail(child, Describe(element, role) + " holds the element " + Tag(child) + " where a value belongs");
      }
    }
    return text;
  }

  int32_t ReadInt32(pugi::xml_node element, std::string_view role = {}) const {
    const std::string text = Text(element, role);
    const auto value = ParseInt32(text);
    if (!value) {
      Fail(element, Describe(element, role) + " holds " + QuoteForMessage(text) +
                        ", which is not a 32-bit integer (or out of its range)");
    }
    return *value;
  }

  float ReadFloat(pugi::xml_node element) const {
    const std::string text = Text(element);
    const auto value = ParseFloat(text);
    if (!value) {
      Fail(element, Tag(element) + " holds " + QuoteForMessage(text) +
                        ", which is not a single-precision float (or out of its range)");
    }
    return *value;
  }

  bool ReadBool(pugi::xml_node element) const {
    const std::string text = Text(element);
    const auto value = ParseBool(text);
    if (!value) Fail(element, Tag(element) + " holds " + QuoteForMessage(text) + ", which is not true or false");
    return *value;
  }

  glm::vec3 ReadVector3(pugi::xml_node vector) const {
    glm::vec3 value(0.0f);
    if (const pugi::xml_node x = vector.child("x")) value.x = ReadFloat(x);
    if (const pugi::xml_node y = vector.child("y")) value.y = ReadFloat(y);
    if (const pugi::xml_node z = vector.child("z")) value.z = ReadFloat(z);
    return value;
  }

  std::vector<Item> ReadItems(pugi::xml_node array) const {
    std::vector<Item> items;
    for (const pugi::xml_node entry : array.children("Item")) {
      Item item;
      if (const pugi::xml_node name = entry.child("name")) item.name = Text(name);
      if (const pugi::xml_node valid = entry.child("valid")) item.valid = ReadBool(valid);
      if (const pugi::xml_node amount = entry.child("amount")) item.amount = ReadInt32(amount);
      items.push_back(std::move(item));
    }
    return items;
  }

  std::string_view document_;
};

}  // namespace

std::string Write(const CharacterRecord& record) {
  std::string out;
  out.reserve(640 + 96 * (record.inventory.size() + record.equipment.size() + record.craftingItems.size()));
  out.append(kByteOrderMark).append(kDeclaration).append("\n");
  out.append("<character>\n");
  out.append("  <position>\n");
  out.append("    <Vector3").append(kNamespaces).append(">\n");
  AppendValue(out, "      ", "x", FormatFloat(record.position.x));
  AppendValue(out, "      ", "y", FormatFloat(record.position.y));
  AppendValue(out, "      ", "z", FormatFloat(record.position.z));
  out.append("    </Vector3>\n");
  out.append("  </position>\n");
  AppendValue(out, "  ", "health", FormatInt32(record.health));
  AppendValue(out, "  ", "toolbarSelection", FormatInt32(record.toolbarSelection));
  AppendList(out, "inventory", record.inventory);
  AppendList(out, "equipment", record.equipment);
  AppendList(out, "craftingItems", record.craftingItems);
  out.append("</character>");
  return out;
}

CharacterRecord Read(std::string_view bytes) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  return Reader(bytes).Read();
}

}  // namespace vox::CharacterFile
