#pragma once
// The object's world position on the network.
//
// Server to observers: a repeating change test every tickRate seconds marks bit 1 when the position
// moved by 0.00001 or more since the last change found; the state (initial and update alike) is
// the position as a Vec3. Clients set it at once, without interpolation. The change test starts
// when the object is spawned on a server (at creation the object is not a server object yet).
//
// A player's position comes from its owner: the owner's client moves its own copy and, every
// tickRate seconds, sends it with CmdMove when it moved by 0.00001 or more since the last one sent
// (unreliable channel: a lost move is superseded by the next). The server accepts a move when the
// step is plausible (MoveAllowance) and the body does not end inside a solid voxel the server
// knows (SolidCells, with limits.solidTolerance for float error at faces); otherwise the
// transform keeps the server's position and the owner gets it back with TargetCorrect. Each
// refusal is one debug line. The owner ignores the server's position updates (they are its own
// moves coming back, older than where it is now) and takes only corrections and the initial
// state. Server code moves a player with Teleport, which also tells the owner and starts
// the allowance afresh; a transform changed directly is found at the owner's next move, which is
// then refused and corrected.
//
// On a host the host's own player is the shared server object: its moves are made on the
// server's transform in this process and trusted, so no command is sent for it.
#include <optional>

#include <glm/vec3.hpp>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncFields.h"
#include "game/session/MoveAllowance.h"
#include "game/world/Terrain.h"

namespace vox {

class NetworkPosition : public NetworkBehaviour {
 public:
  float tickRate = 0.1f;
  glm::vec3 last{0.0f};  // server: the position of the last change found
  MoveLimits limits;     // from the tuning values when the scene has them; in force from the spawn

  // Server: marks the position changed when it moved.
  void Tick();
  // Owner's client: sends the position when it moved since the last one sent.
  void SendMove();

  // Sender (owner's client) and server body of the move command.
  void CmdMove(glm::vec3 position) { Remote::Send<&NetworkPosition::DoMove>(*this, position); }
  void DoMove(glm::vec3 position);
  // Owner's client: the server's position for this player replaces its own.
  void ApplyCorrection(glm::vec3 position);

  // Server: puts the player at `position`, tells its owner and accepts the owner's moves from
  // there on. False (and nothing changed) for a non-finite position or on a client's copy.
  bool Teleport(glm::vec3 position);

  // Server: a solid cell that the body would stand in at `position` (SolidCells: the object's
  // first collider that is not a trigger, a capsule judged by its width and height less
  // `solidTolerance` on every side, any other kind by its upright centre line with its ends that
  // far in from its bottom and top); nullopt when there is none, or no such collider.
  std::optional<CellKey> SolidCellUnderBody(glm::vec3 position) const;

  // The state is the position alone, the same in the initial state and in an update.
  bool OnSerialize(NetWriter& writer, bool initialState) override;
  void OnDeserialize(NetReader& reader, bool initialState) override;
  std::string DirtyFieldNames(uint32_t) const override { return "position"; }

  // The correction is reliable: after a teleport the owner must hear of its new place, not only
  // after its next move.
  using Remote = RemoteMethodList<
      NetworkPosition, NoRemoteMethods,
      Command<"NetworkPosition.CmdMove", &NetworkPosition::DoMove, kChannelUnreliable, FiniteVec3Codec>,
      TargetRpc<"NetworkPosition.TargetCorrect", &NetworkPosition::ApplyCorrection, kChannelReliable, FiniteVec3Codec>>;
  const RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }

 protected:
  void Awake() override;
  void OnStartServer() override;
  void OnStartLocalPlayer() override;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override;

 private:
  void SendCorrection();

  MoveAllowance allowance_;
  glm::vec3 lastSent_{0.0f};  // owner's client: the position of the last move sent
  // Owner's client: how many more ticks the last move goes again while the player stands still.
  static constexpr int kRepeatsAfterStop = 2;
  int repeatsLeft_ = 0;
};

}  // namespace vox
