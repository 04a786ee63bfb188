#include "RandomFrameAttack.h"

#include "AttackFrames.h"

namespace vox {

RandomFrameAttack::RandomFrameAttack(AttackContext& context, bool login) : RawAttack(context, "random_frames", login) {}

void RandomFrameAttack::Open(double) {
  std::uniform_int_distribution<size_t> size(1, kMaxPacketBytes);
  for (int packet = 0; packet < kPackets; ++packet) Send(RandomFrames(context_.random, size(context_.random)));
}

bool RandomFrameAttack::Done(double now) { return Acknowledged(now, kSettleSeconds); }

nlohmann::ordered_json RandomFrameAttack::Fields() const { return {{"packets", kPackets}}; }

}  // namespace vox
