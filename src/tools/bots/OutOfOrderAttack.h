#pragma once
// Every message a client may send, out of its order and in its bad forms ("out_of_order"), before
// or after a login, in one packet:
//   commands      to net ids 1 to kNetIds, one of each command's id, before the connection has a
//                 player (and, without a login, before it has a name)
//   replies       the messages only the server sends (spawn, destroy, state, list change, calls,
//                 popup, login answer), empty and with a byte of payload
//   logins        an empty name, one of 32767 bytes, invalid UTF-8, a name with a byte after it,
//                 then a valid one, and the same again (a second login)
//   players       ready twice; player requests with the slot ids -1 and 32767, then commands
//                 again (to the player the connection may now have), then a player request
//                 without its slot id (a read error: the server closes the connection)
// Done kSettleSeconds after everything was acknowledged, or "dropped" at that last frame. Its line adds `frames` and the answers:
// `logins_ok` and `popups`.
#include "RawAttack.h"

namespace vox {

class OutOfOrderAttack : public RawAttack {
 public:
  static constexpr double kSettleSeconds = 1.0;
  static constexpr uint32_t kNetIds = 64;

  OutOfOrderAttack(AttackContext& context, bool login);

 protected:
  void Open(double now) override;
  bool Done(double now) override;
  nlohmann::ordered_json Fields() const override;

 private:
  size_t frames_ = 0;
};

}  // namespace vox
