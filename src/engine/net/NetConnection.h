#pragma once
// One connection between a server and a client, as either side sees it.
//
// Messages are framed (MessageFrame.h) and batched per channel; Flush(), once per frame, queues the
// batches (SendQueue: packets of one datagram, in send order) and hands the transport at most the
// connection's send budget of them, so that a burst (a first view of the world) spreads over the
// next frames instead of filling one. Disconnect() is graceful: everything queued goes out first,
// and the peer hears of it.
// The text form ToString() names the connection in log lines: "connection 3 (127.0.0.1:54012)".
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/LogLimiter.h"
#include "engine/net/MessageFrame.h"
#include "engine/net/NetStream.h"
#include "engine/net/ReceiveBacklog.h"
#include "engine/net/SendQueue.h"
#include "engine/net/SpawnContext.h"

namespace vox {

enum Channel : uint8_t { kChannelReliable = 0, kChannelUnreliable = 1, kChannelCount = 2 };

// Why a connection was closed, carried by the transport's disconnect to the peer.
enum class DisconnectReason : uint32_t {
  Normal = 0,
  ServerFull = 1,  // the server had no room for another connection
  Abusive = 2,     // the peer sent more than the server would take
  NoLogin = 3,     // the peer did not log in in time
};

class NetConnection {
 public:
  NetConnection(int connectionId, std::string address);
  virtual ~NetConnection() = default;
  NetConnection(const NetConnection&) = delete;
  NetConnection& operator=(const NetConnection&) = delete;

  int ConnectionId() const { return connectionId_; }
  // When this side made the connection object (the server: when the peer connected).
  std::chrono::steady_clock::time_point OpenedAt() const { return openedAt_; }
  const std::string& Address() const { return address_; }
  std::string ToString() const;

  // Set by the server when the client says it is ready for spawned objects.
  bool isReady = false;
  // Set by the game when it accepts the connection's login. Messages registered for
  // authenticated connections only are refused before it (MessageHandlers).
  bool isAuthenticated = false;
  // Log lines this connection's messages cause go through here, so that a peer sending a flood
  // of bad messages writes a few lines and a summary (subject: ToString()). The server writes the
  // summary when the connection goes.
  LogLimiter& Log() { return log_; }
  // Server: what the connection may still have dispatched in this frame, and the frames received
  // beyond it, for the next frames.
  ReceiveBudget budget;
  ReceiveBacklog backlog;
  // Replication's spawn deltas on this connection (the server's writes, the client's reads). It
  // lives with the connection, so a new connection always starts both ends from zero.
  SpawnContext spawnContext;
  // Server: the net ids of the objects shown to this connection, so that a lost connection leaves
  // the observer sets that hold it without a walk of every spawned object. A hide does not search
  // the list: it holds the objects still observed (`observing` of them) and some stale ids, and
  // is trimmed when the stale ones outnumber the rest (ObserverTracker).
  std::vector<uint32_t> shownNetIds;
  size_t observing = 0;
  // Server: the net ids of the objects spawned with this connection as their owner.
  std::vector<uint32_t> ownedNetIds;

  // Frames a message and queues it on a channel. False, with an error line and nothing queued,
  // when the message cannot be written (a string of 32768 bytes or more) or the connection is
  // closed.
  template <class Message>
  bool Send(const Message& message, uint8_t channel = kChannelReliable) {
    NetWriter payload;
    message.Serialize(payload);
    return SendPayload(Message::MsgId, payload, channel);
  }
  bool SendPayload(int16_t type, const NetWriter& payload, uint8_t channel);

  // Queues the frames batched so far and hands the transport the oldest queued packets, up to the
  // send budget (at least one packet) of the pacing.
  void Flush() { Flush(true); }
  // Hands the transport everything queued, whatever the budget.
  void FlushAll() { Flush(false); }
  // How the queued packets are released per Flush (SendQueue.h); the default hands all at once.
  void SetSendPacing(const SendPacing& pacing) { queue_.SetPacing(pacing); }
  // Bytes queued behind the budget, for the next flushes.
  size_t PendingSendBytes() const { return queue_.PendingBytes(); }

  // Starts a graceful close; no more frames are sent or dispatched afterwards. The frames queued
  // before it still go out first, and the peer learns the reason.
  void Disconnect(DisconnectReason reason = DisconnectReason::Normal);
  bool IsOpen() const { return open_; }

  // Bytes handed to the transport, for measurements.
  uint64_t BytesSent() const { return bytesSent_; }

 protected:
  virtual void Transmit(uint8_t channel, std::span<const uint8_t> packet) = 0;
  virtual void Close(DisconnectReason reason) = 0;
  void MarkClosed() { open_ = false; }

 private:
  void Flush(bool paced);

  int connectionId_;
  std::string address_;
  std::chrono::steady_clock::time_point openedAt_ = std::chrono::steady_clock::now();
  LogLimiter log_;
  bool open_ = true;
  NetWriter batches_[kChannelCount];
  SendQueue queue_;
  uint64_t bytesSent_ = 0;
};

}  // namespace vox
