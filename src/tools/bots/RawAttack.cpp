#include "RawAttack.h"

#include <cmath>

#include "AttackFrames.h"
#include "game/session/SessionMessages.h"

namespace vox {

RawAttack::RawAttack(AttackContext& context, std::string kind, bool login)
    : context_(context), kind_(std::move(kind)), login_(login) {}

RawAttack::~RawAttack() = default;

void RawAttack::Begin(double now) {
  if (phase_ != Phase::Idle) Stop(now);
  connection_ = std::make_unique<RawConnection>(context_.host, context_.port, context_.connectTimeoutMs);
  phase_ = Phase::Connecting;
  began_ = now;
  bytes_ = 0;
  lastUnacknowledgedAt_ = now;
  baseline_.clear();
}

bool RawAttack::Update(double now) {
  if (phase_ == Phase::Idle) return true;
  RawConnection& connection = *connection_;
  connection.Service();
  if (!connection.AllAcknowledged()) lastUnacknowledgedAt_ = now;
  switch (connection.GetState()) {
    case RawConnection::State::Failed:
      Finish(now, "connect_failed", {{"reason", connection.Error()}});
      return true;
    case RawConnection::State::Closed:
      context_.Event("dropped", {{"connection", kind_}});
      Finish(now, "dropped");
      return true;
    default: break;
  }
  if (phase_ == Phase::Connecting && connection.GetState() == RawConnection::State::Open) {
    if (login_) {
      LoginMsg login;
      login.id = context_.nextName();
      Send(FrameOf(login));
      phase_ = Phase::LoggingIn;
    } else {
      StartAttack(now);
    }
  }
  if (phase_ == Phase::LoggingIn) {
    if (connection.Received(ErrorMsg::MsgId) > 0) {
      Finish(now, "login_refused");
      return true;
    }
    if (connection.Received(LoginOkMsg::MsgId) > 0) {
      baseline_ = connection.ReceivedByType();
      StartAttack(now);
    }
  }
  if (phase_ == Phase::Attacking && Done(now)) {
    Finish(now, "done");
    return true;
  }
  if (now - began_ >= kRoundLimit) {
    Finish(now, "timeout");
    return true;
  }
  return false;
}

void RawAttack::StartAttack(double now) {
  phase_ = Phase::Attacking;
  Open(now);
  // What was sent now counts as not yet acknowledged, whatever ENet has done with it so far.
  lastUnacknowledgedAt_ = now;
}

void RawAttack::Stop(double now) {
  if (phase_ != Phase::Idle) Finish(now, "stopped");
}

void RawAttack::Finish(double now, const std::string& result, nlohmann::ordered_json extra) {
  nlohmann::ordered_json fields{{"kind", kind_},
                                {"login", login_},
                                {"bytes", bytes_},
                                {"ms", std::round((now - began_) * 1000.0)},
                                {"result", result}};
  for (const auto& [key, value] : extra.items()) fields[key] = value;
  if (phase_ == Phase::Attacking) {
    const nlohmann::ordered_json own = Fields();
    for (const auto& [key, value] : own.items()) fields[key] = value;
  }
  context_.Event("attack", fields);
  finishedBytesSent_ += connection_->BytesSent();
  connection_.reset();
  phase_ = Phase::Idle;
}

uint64_t RawAttack::BytesSent() const {
  return finishedBytesSent_ + (connection_ != nullptr ? connection_->BytesSent() : 0);
}

bool RawAttack::Send(const std::vector<uint8_t>& packet) {
  if (connection_ == nullptr || !connection_->Send(packet)) return false;
  bytes_ += packet.size();
  return true;
}

bool RawAttack::Acknowledged(double now, double seconds) const {
  return connection_ != nullptr && connection_->AllAcknowledged() && now - lastUnacknowledgedAt_ >= seconds;
}

int RawAttack::Answers(int16_t type) const {
  if (connection_ == nullptr) return 0;
  auto before = baseline_.find(type);
  return connection_->Received(type) - (before == baseline_.end() ? 0 : before->second);
}

}  // namespace vox
