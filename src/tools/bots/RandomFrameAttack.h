#pragma once
// Random framed messages ("random_frames"), before or after a login: kPackets packets of random
// size (up to kMaxPacketBytes), each of well-framed frames with random type ids and payloads
// (RandomFrames). Done kSettleSeconds after everything was acknowledged (what the server answers
// is not counted: a random player request may get a player, whose updates never stop). Its line
// adds `packets`.
#include "RawAttack.h"

namespace vox {

class RandomFrameAttack : public RawAttack {
 public:
  static constexpr double kSettleSeconds = 0.5;
  static constexpr int kPackets = 16;
  static constexpr size_t kMaxPacketBytes = 64 * 1024;

  RandomFrameAttack(AttackContext& context, bool login);

 protected:
  void Open(double now) override;
  bool Done(double now) override;
  nlohmann::ordered_json Fields() const override;
};

}  // namespace vox
