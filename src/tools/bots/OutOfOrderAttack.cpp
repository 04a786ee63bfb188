#include "OutOfOrderAttack.h"

#include <array>

#include "AttackFrames.h"
#include "CommandAttackCalls.h"
#include "engine/core/Fnv1a.h"
#include "engine/net/LayerMessages.h"
#include "engine/net/ReplicationMessages.h"
#include "game/session/SessionMessages.h"

namespace vox {

namespace {

// Arguments that fit most commands' first forms: two packed zeros and a zero vector's bytes.
const std::vector<uint8_t> kZeros(14, 0);

void AddCommands(std::vector<std::vector<uint8_t>>& frames) {
  for (uint32_t netId = 1; netId <= OutOfOrderAttack::kNetIds; ++netId) {
    CommandMsg call;
    call.netId = netId;
    const std::vector<std::string_view>& names = CommandNames();
    call.key = Fnv1a32(names[netId % names.size()]);
    call.payload = kZeros;
    frames.push_back(FrameOf(call));
  }
}

}  // namespace

OutOfOrderAttack::OutOfOrderAttack(AttackContext& context, bool login) : RawAttack(context, "out_of_order", login) {}

void OutOfOrderAttack::Open(double) {
  std::vector<std::vector<uint8_t>> frames;
  AddCommands(frames);
  const std::array<uint8_t, 1> one{0x01};
  const std::array<int16_t, 8> replies{kMsgSpawn, kMsgDestroy,   kMsgStateUpdate, kMsgListChange,
                                       kMsgRpc,   kMsgTargetRpc, ErrorMsg::MsgId, LoginOkMsg::MsgId};
  for (int16_t type : replies) {
    frames.push_back(FrameOf(type));
    frames.push_back(FrameOf(type, one));
  }
  const std::string fresh = context_.nextName();
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& name : {std::string(), std::string(32767, 'n'), std::string("\xff\xfe\xfd"), fresh}) {
      LoginMsg login;
      login.id = name;
      frames.push_back(FrameOf(login));
    }
    LoginMsg trailing;
    trailing.id = fresh;
    std::vector<uint8_t> frame = FrameOf(trailing);
    NetWriter payload;
    trailing.Serialize(payload);
    std::vector<uint8_t> longer = payload.Bytes();
    longer.push_back(0xff);
    frames.push_back(FrameOf(LoginMsg::MsgId, longer));
  }
  frames.push_back(FrameOf(ReadyMsg{}));
  frames.push_back(FrameOf(ReadyMsg{}));
  for (int16_t slot : {int16_t{-1}, int16_t{32767}}) {
    AddPlayerMsg add;
    add.playerControllerId = slot;
    frames.push_back(FrameOf(add));
  }
  AddCommands(frames);
  // A player request without its slot id is a read error, which closes the connection: last.
  frames.push_back(FrameOf(int16_t{kMsgAddPlayer}));
  frames_ = frames.size();
  Send(Joined(frames));
}

bool OutOfOrderAttack::Done(double now) { return Acknowledged(now, kSettleSeconds); }

nlohmann::ordered_json OutOfOrderAttack::Fields() const {
  return {{"frames", frames_}, {"logins_ok", Answers(LoginOkMsg::MsgId)}, {"popups", Answers(ErrorMsg::MsgId)}};
}

}  // namespace vox
