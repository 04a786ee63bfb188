/*
 * Turns the authored JSON into a StructureSet in two passes. The first reads every structure,
 * resolving legend characters to asset ids and flattening the layers into one array. The second
 * links each spawn entry to a structure by name, so it needs all structures in place. Bad input
 * throws, so a caller gets a complete set or none.
 */
#include "game/world/Structure.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"
#include "engine/core/TemplateRegistry.h"

namespace vox {

namespace {

Structure ReadStructure(const std::string& name, const nlohmann::json& authored, const TemplateRegistry& templates) {
  Structure structure;
  structure.name = name;
  structure.width = JsonNumber<int32_t>(authored.at("width"), "width");
  structure.height = JsonNumber<int32_t>(authored.at("height"), "height");
  structure.depth = JsonNumber<int32_t>(authored.at("depth"), "depth");
  // The cap keeps width * height * depth at 64 * 64 * 64 = 262144 or less, so neither the 32-bit
  // product nor CalcIndex can overflow.
  if (structure.width <= 0 || structure.height <= 0 || structure.depth <= 0 || structure.width > 64 ||
      structure.height > 64 || structure.depth > 64) {
    throw std::runtime_error("structure " + name + ": sizes must be 1 to 64");
  }
  // One slot per byte value, all zero at first: a character without a legend entry yields 0, an
  // empty slot.
  uint32_t legend[256] = {};
  for (const auto& [symbol, templateName] : authored.at("legend").items()) {
    const TemplateRegistry::Entry* entry = templates.Find(templateName.get<std::string>());
    // size() counts bytes, so a symbol outside ASCII, several bytes long in UTF-8, is refused.
    if (symbol.size() != 1 || entry == nullptr) {
      throw std::runtime_error("structure " + name + ": bad legend entry '" + symbol + "'");
    }
    legend[static_cast<unsigned char>(symbol[0])] = entry->assetId;
  }
  const auto& layers = authored.at("layers");
  if (layers.size() != static_cast<size_t>(structure.height)) {
    throw std::runtime_error("structure " + name + ": needs one layer per unit of height");
  }
  structure.voxels.assign(static_cast<size_t>(structure.width * structure.height * structure.depth), 0);
  for (int32_t y = 0; y < structure.height; ++y) {
    const auto& rows = layers.at(static_cast<size_t>(y));
    if (rows.size() != static_cast<size_t>(structure.depth)) {
      throw std::runtime_error("structure " + name + ": each layer needs one row per unit of depth");
    }
    for (int32_t z = 0; z < structure.depth; ++z) {
      const std::string row = rows.at(static_cast<size_t>(z)).get<std::string>();
      if (row.size() != static_cast<size_t>(structure.width)) {
        throw std::runtime_error("structure " + name + ": each row needs one character per unit of width");
      }
      for (int32_t x = 0; x < structure.width; ++x) {
        // In a 5 x 5 x 5 structure the character at x = 1, y = 2, z = 3 goes to slot 1 + 5 * (2 +
        // 3 * 5) = 86. The unsigned char cast keeps the legend index from going negative.
        structure.voxels[static_cast<size_t>(structure.CalcIndex(x, y, z))] =
            legend[static_cast<unsigned char>(row[static_cast<size_t>(x)])];
      }
    }
  }
  return structure;
}

}  // namespace

StructureSet LoadStructures(const nlohmann::json& document, const TemplateRegistry& templates) {
  StructureSet set;
  const auto& authored = document.at("structures");
  set.structures.reserve(authored.size());  // the entries below point into this vector
  for (const auto& [name, value] : authored.items()) set.structures.push_back(ReadStructure(name, value, templates));
  for (const auto& entry : document.at("spawn")) {
    const std::string name = entry.at("structure").get<std::string>();
    StructureSpawnInfo info;
    for (const Structure& structure : set.structures) {
      // The pointer stays valid when the set is moved, but a copied set would still point into the
      // original's vector.
      if (structure.name == name) info.structure = &structure;
    }
    if (info.structure == nullptr) throw std::runtime_error("structure spawn entry names unknown structure " + name);
    info.probability = JsonNumberOr(entry, "probability", info.probability);
    set.spawn.push_back(info);
  }
  return set;
}

}  // namespace vox
