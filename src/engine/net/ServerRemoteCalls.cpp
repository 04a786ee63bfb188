/*
 * Carries remote calls between the server's objects and their clients. Outgoing calls are encoded
 * as net id, method id and arguments for remote connections, while the host's own client skips
 * that message and has the method invoked directly. Incoming commands pass from OnCommand, which
 * resolves the object and the method, to RunCommand, which checks ownership, decodes and runs.
 * Outcomes reach the server's callback through Report.
 */
#include "engine/net/ServerRemoteCalls.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/ReplicationMessages.h"

namespace vox {

namespace {
// A call to clients on the wire: the object's net id, the method id, then the arguments.
template <class Call>
NetWriter OutgoingCallPayload(const NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments) {
  // Observer and target calls share this layout, so the message type is the only difference
  // between them.
  Call call;
  call.netId = identity.netId;
  call.key = method.id;
  call.payload = arguments.Bytes();
  NetWriter payload;
  call.Serialize(payload);
  return payload;
}
}  // namespace

ServerRemoteCalls::ServerRemoteCalls(NetworkServer& server, const SpawnedObjects& spawned, const LocalClientLink& local)
    : server_(server), spawned_(spawned), local_(local) {
  // The handler captures this object, so it must outlive any dispatch by the server.
  server.handlers.Register(
      CommandMsg::MsgId, [this](NetConnection& connection, NetReader& reader) { OnCommand(connection, reader); },
      Admission::Authenticated);
}

void ServerRemoteCalls::SendRpc(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments) {
  const NetWriter payload = OutgoingCallPayload<RpcMsg>(identity, method, arguments);
  // Walks a copy, because a method run locally below may change the observers while the loop is
  // still going.
  const std::vector<NetConnection*> observers = identity.observers.Snapshot();
  for (NetConnection* observer : observers) {
    if (local_.IsLocal(observer)) {
      RunLocally(identity, method, arguments);
    } else {
      observer->SendPayload(RpcMsg::MsgId, payload, method.channel);
    }
  }
}

void ServerRemoteCalls::SendTargetRpc(NetworkIdentity& identity, NetConnection& target, const RemoteMethod& method,
                                      const NetWriter& arguments) {
  // Checked before encoding, so a local call builds no message.
  if (local_.IsLocal(&target)) {
    RunLocally(identity, method, arguments);
    return;
  }
  const NetWriter payload = OutgoingCallPayload<TargetRpcMsg>(identity, method, arguments);
  target.SendPayload(TargetRpcMsg::MsgId, payload, method.channel);
}

void ServerRemoteCalls::OnCommand(NetConnection& connection, NetReader& reader) {
  CommandMsg call;
  call.Deserialize(reader);
  NetworkIdentity* identity = spawned_.Find(call.netId);
  // No method has been resolved yet, so the outcome is reported under a fixed name instead of the
  // id the client sent.
  if (identity == nullptr) {
    connection.Log().Warn("command {:#x} from {} for unknown object {}; dropped", call.key, connection.ToString(),
                          call.netId);
    Report("unknown", false);
    return;
  }
  const RemoteMethod* method = nullptr;
  // The kind check matters: the id of an observer or target call is a valid table entry too, but a
  // client may not run it as a command.
  if (identity->FindMethod(call.key, &method) != nullptr && method->kind == RemoteKind::Command) {
    NetReader arguments(call.payload);
    RunCommand(connection, *identity, *method, arguments);
    return;
  }
  connection.Log().Warn("command {:#x} from {}: no such command on {}; dropped", call.key, connection.ToString(),
                        identity->Object().name);
  Report("unknown", false);
}

void ServerRemoteCalls::RunCommand(NetConnection& sender, NetworkIdentity& identity, const RemoteMethod& method,
                                   NetReader& arguments) {
  // Ownership is settled before any argument is decoded.
  if (identity.connectionToClient != &sender) {
    sender.Log().Warn("command {} from {} for {}, which it does not own; dropped", method.name, sender.ToString(),
                      identity.Object().name);
    Report(method.name, false);
    return;
  }
  // Looked up here because callers pass only the object and the method, while invoke needs the
  // component that the method belongs to.
  const RemoteMethod* found = nullptr;
  NetworkBehaviour* behaviour = identity.FindMethod(method.id, &found);
  if (behaviour == nullptr) {
    Report(method.name, false);
    return;
  }
  try {
    // Invoke decodes every argument before it calls the method, so a read error during decoding
    // leaves the component untouched.
    method.invoke(*behaviour, arguments);
  } catch (const NetReadError& error) {
    // A malformed call is refused and the connection stays: one bad command is no reason to
    // drop a player.
    sender.Log().Warn("command {} from {} refused: {}", method.name, sender.ToString(), error.what());
    Report(method.name, false);
    return;
  }
  Report(method.name, true);
}

void ServerRemoteCalls::Report(const char* command, bool accepted) const {
  if (server_.onCommandOutcome) server_.onCommandOutcome(command, accepted);
}

void ServerRemoteCalls::RunLocally(NetworkIdentity& identity, const RemoteMethod& method, const NetWriter& arguments) {
  if (local_.client == nullptr) return;
  const RemoteMethod* found = nullptr;
  NetworkBehaviour* behaviour = identity.FindMethod(method.id, &found);
  if (behaviour == nullptr) return;
  // Each local run gets a fresh reader over the encoded arguments, so it decodes from the first
  // byte through the same codecs as a remote peer.
  NetReader reader(arguments.Bytes());
  method.invoke(*behaviour, reader);
}

}  // namespace vox
