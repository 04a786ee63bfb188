#include "CommandAttackCalls.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include <glm/geometric.hpp>

#include "engine/core/Fnv1a.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/SyncFields.h"
#include "game/entities/Player.h"

namespace vox {

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kHuge = 3.0e38f;

enum class Shape { None, Pair, Slot, NetId, Place, Move, Text, Whisper };

struct Method {
  std::string_view name;
  Shape shape;
};

constexpr std::array<Method, 17> kMethods{{
    {"Player.CmdRespawn", Shape::None},
    {"Player.CmdSwapInventoryInventory", Shape::Pair},
    {"Player.CmdInventorySplit", Shape::Pair},
    {"Player.CmdInventoryMerge", Shape::Pair},
    {"Player.CmdUseInventoryItem", Shape::Slot},
    {"Player.CmdSwapInventoryEquip", Shape::Pair},
    {"Player.CmdToolbarSelect", Shape::Slot},
    {"Player.CmdHitVoxel", Shape::NetId},
    {"Player.CmdPlaceVoxel", Shape::Place},
    {"Player.CmdSwapInventoryCraftingItems", Shape::Pair},
    {"Player.CmdSwapCraftingItemsCraftingItems", Shape::Pair},
    {"Player.CmdCraftingItemsSplit", Shape::Pair},
    {"Player.CmdCraftingItemsMerge", Shape::Pair},
    {"Player.CmdCraft", Shape::Slot},
    {"Chat.CmdMsgLocal", Shape::Text},
    {"Chat.CmdMsgWhisper", Shape::Whisper},
    {"NetworkPosition.CmdMove", Shape::Move},
}};

constexpr std::array<std::array<int32_t, 2>, 10> kPairs{{{-1, 0},
                                                         {0, -1},
                                                         {kMin, kMax},
                                                         {kMax, kMin},
                                                         {3, 3},
                                                         {0, 0},
                                                         {30, 0},
                                                         {0, 30},
                                                         {29, 1000000},
                                                         {0, 1}}};
constexpr std::array<int32_t, 6> kSlots{-1, kMin, kMax, 30, 1000000, 0};

// Over the limit of 70 UTF-16 units: in plain bytes, in characters of two bytes, in characters
// beyond U+FFFF (two units each); then strings that are not UTF-8.
std::vector<std::string> Texts() {
  std::string emoji;
  for (int i = 0; i < 36; ++i) emoji += "\xf0\x9f\x98\x80";
  std::string accents;
  for (int i = 0; i < 71; ++i) accents += "\xc3\xa9";
  return {std::string(71, 'a'),
          std::string(32767, 'w'),
          accents,
          emoji,
          "\xff\xfe\xfd",
          "cut \xe2\x82",
          "overlong \xc0\xaf",
          "surrogate \xed\xa0\x80",
          std::string(70, '\x80'),
          "",
          std::string("nul\0byte", 8)};
}

template <class Codec, class Value>
void Put(NetWriter& writer, const Value& value) {
  Codec::Write(writer, value);
}

std::vector<std::vector<uint8_t>> ArgumentsOf(Shape shape, Player& player, const std::vector<NetworkIdentity*>& seen) {
  std::vector<std::vector<uint8_t>> all;
  auto add = [&](auto&& write) {
    NetWriter writer;
    write(writer);
    if (!writer.Failed()) all.push_back(writer.Bytes());
  };
  const glm::vec3 at = player.Object().transform.position;
  switch (shape) {
    case Shape::None: add([](NetWriter&) {}); break;
    case Shape::Pair:
      for (const auto& [from, to] : kPairs) add([&](NetWriter& w) { Put<PackedIntCodec>(w, from), Put<PackedIntCodec>(w, to); });
      break;
    case Shape::Slot:
      for (int32_t slot : kSlots) add([&](NetWriter& w) { Put<PackedIntCodec>(w, slot); });
      break;
    case Shape::NetId: {
      std::vector<uint32_t> ids{0u, std::numeric_limits<uint32_t>::max(), player.Identity()->netId};
      // The farthest object in sight: out of reach of a hit.
      NetworkIdentity* farthest = nullptr;
      for (NetworkIdentity* identity : seen) {
        if (farthest == nullptr || glm::distance(identity->Object().transform.position, at) >
                                       glm::distance(farthest->Object().transform.position, at)) {
          farthest = identity;
        }
      }
      if (farthest != nullptr) ids.push_back(farthest->netId);
      for (uint32_t id : ids) add([&](NetWriter& w) { Put<PackedUintCodec>(w, id); });
      break;
    }
    case Shape::Place: {
      const std::array<glm::vec3, 7> places{glm::vec3(kNaN, at.y, at.z), glm::vec3(at.x, kInf, at.z),
                                            glm::vec3(at.x, at.y, -kInf), glm::vec3(kHuge, kHuge, kHuge),
                                            at + glm::vec3(50.0f, 0.0f, 0.0f), at, at + glm::vec3(0.0f, -1.0f, 0.0f)};
      for (const glm::vec3& place : places) {
        for (int32_t slot : {0, -1, kMax, 30}) {
          add([&](NetWriter& w) { Put<Vec3Codec>(w, place), Put<PackedIntCodec>(w, slot); });
        }
      }
      break;
    }
    case Shape::Move: {
      const std::array<glm::vec3, 5> moves{glm::vec3(kNaN), glm::vec3(at.x, kInf, at.z), glm::vec3(-kInf, at.y, at.z),
                                           glm::vec3(kHuge, at.y, at.z), glm::vec3(at.x, -kHuge, at.z)};
      for (const glm::vec3& move : moves) add([&](NetWriter& w) { Put<Vec3Codec>(w, move); });
      break;
    }
    case Shape::Text:
      for (const std::string& text : Texts()) add([&](NetWriter& w) { Put<StringCodec>(w, text); });
      break;
    case Shape::Whisper: {
      const std::string self = player.Object().name.str();
      for (const std::string& to : {self, std::string(), std::string("nobody_here_at_all"), std::string("\xff\xfe")}) {
        add([&](NetWriter& w) { Put<StringCodec>(w, to), Put<StringCodec>(w, std::string("psst")); });
      }
      for (const std::string& text : Texts()) add([&](NetWriter& w) { Put<StringCodec>(w, self), Put<StringCodec>(w, text); });
      break;
    }
  }
  return all;
}

}  // namespace

const std::vector<std::string_view>& CommandNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const Method& method : kMethods) names.push_back(method.name);
    return names;
  }();
  return kNames;
}

std::vector<CommandCall> HostileCommandCalls(Player& player, const std::vector<NetworkIdentity*>& seen) {
  const uint32_t self = player.Identity()->netId;
  std::vector<CommandCall> calls;
  auto call = [&](uint32_t netId, std::string_view method, std::vector<uint8_t> arguments) {
    calls.push_back({netId, Fnv1a32(method), std::move(arguments), kChannelUnreliable});
  };
  for (const Method& method : kMethods) {
    const std::vector<std::vector<uint8_t>> forms = ArgumentsOf(method.shape, player, seen);
    call(self, method.name, {});
    std::vector<uint8_t> longer = forms.front();
    longer.push_back(0xff);
    call(self, method.name, longer);
    for (const auto& arguments : forms) call(self, method.name, arguments);
    // Other players' objects: each command once, in its last form (for slots, a pair in range).
    for (NetworkIdentity* identity : seen) {
      if (identity->netId != self && identity->Object().GetComponent<Player>() != nullptr) {
        call(identity->netId, method.name, forms.back());
      }
    }
  }
  call(self, "Player.CmdNoSuchCommand", {});
  NetWriter popup;
  Put<PackedIntCodec>(popup, 1000);
  Put<Vec3Codec>(popup, player.Object().transform.position);
  call(self, "Entity.RpcShowDamagePopup", popup.Bytes());
  return calls;
}

}  // namespace vox
