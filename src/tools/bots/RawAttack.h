#pragma once
// One kind of attack over a raw connection of its own (RawConnection), run in rounds. A round
// connects, logs in first with a fresh valid name when `login` is set (waiting for LoginOkMsg),
// lets the attack send, waits until the attack says it is done and prints one "attack" line:
// `kind`, `login`, `bytes` (payload bytes handed to ENet), `ms` (since the round began),
// `result` and the attack's own fields. The result is "done"; "dropped" when the server closed
// the connection (a "dropped" line with `connection` = kind comes first); "connect_failed" (with
// `reason`); "login_refused" when the login got a popup; "timeout" after kRoundLimit seconds;
// "stopped" when the run ended first. The connection ends with the round.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AttackContext.h"
#include "RawConnection.h"

namespace vox {

class RawAttack {
 public:
  static constexpr double kRoundLimit = 15.0;

  RawAttack(AttackContext& context, std::string kind, bool login);
  virtual ~RawAttack();
  RawAttack(const RawAttack&) = delete;
  RawAttack& operator=(const RawAttack&) = delete;

  // Starts a round on a fresh connection (a round still running is stopped first).
  void Begin(double now);
  // One step of the running round; true once it has ended (its line printed) or when none runs.
  bool Update(double now);
  // Ends a running round at once, with the result "stopped".
  void Stop(double now);
  // ENet bytes sent by every round so far.
  uint64_t BytesSent() const;

 protected:
  // The connection is open (and logged in when asked): send the attack.
  virtual void Open(double now) = 0;
  // Asked each step after Open: true when the attack has done what it came for.
  virtual bool Done(double now) = 0;
  // The attack's own fields of its line.
  virtual nlohmann::ordered_json Fields() const { return nlohmann::ordered_json::object(); }

  // Sends one reliable packet, counted in `bytes`; false when it could not be queued.
  bool Send(const std::vector<uint8_t>& packet);
  // Everything sent has been acknowledged, for `seconds` seconds at least. The server's answers
  // may come later: ENet acknowledges a packet before the server has handled it.
  bool Acknowledged(double now, double seconds) const;
  // Frames of a type received since the attack's own part began (after the login).
  int Answers(int16_t type) const;

  AttackContext& context_;

 private:
  enum class Phase { Idle, Connecting, LoggingIn, Attacking };
  void StartAttack(double now);
  void Finish(double now, const std::string& result, nlohmann::ordered_json extra = nlohmann::ordered_json::object());

  std::string kind_;
  bool login_;
  Phase phase_ = Phase::Idle;
  std::unique_ptr<RawConnection> connection_;
  double began_ = 0.0;
  uint64_t bytes_ = 0;
  double lastUnacknowledgedAt_ = 0.0;  // the last step at which something sent was unacknowledged
  std::map<int16_t, int> baseline_;  // frames received before the attack's own part
  uint64_t finishedBytesSent_ = 0;
};

}  // namespace vox
