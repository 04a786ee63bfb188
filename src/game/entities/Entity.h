#pragma once
// The base of every living thing: replicated health and state, healing over time, the per-frame
// hand-off to the concrete kind's server and client steps, and area damage with a floating
// damage number. All changes are made on the server; clients receive the replicated fields.
//
// State on the wire (this part comes first; the concrete kind's part follows with its own mask):
//   initial   _state (string), invincible (bool), healthRecovery (bool),
//             healthRecoveryRate (packed), _health (packed)
//   update    the component's whole dirty mask (packed), then the fields whose bits are set
//             (EntityFields: the entries' places give bits 1..16)
#include <cstdint>
#include <set>
#include <string>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncFields.h"

#include <glm/vec3.hpp>

namespace vox {

class NetworkRangeInterest;

struct EntitySync {
  std::string _state = "IDLE";
  bool invincible = false;
  bool healthRecovery = true;
  int32_t healthRecoveryRate = 1;
  int32_t _health = 1;
};

using EntityFields = SyncFields<EntitySync,                                  //
                                Field<&EntitySync::_state, StringCodec>,      //
                                Field<&EntitySync::invincible, BoolCodec>,    //
                                Field<&EntitySync::healthRecovery, BoolCodec>,  //
                                Field<&EntitySync::healthRecoveryRate, PackedIntCodec>,
                                Field<&EntitySync::_health, PackedIntCodec>>;

class Entity : public NetworkBehaviour {
 public:
  EntitySync sync;
  // The floating damage number's template; empty = none shown.
  std::string damagePopupTemplate;

  virtual int32_t healthMax() const = 0;
  virtual int32_t damage() const = 0;
  virtual int32_t defense() const = 0;

  // min(stored health, healthMax).
  int32_t health() const;
  // Server: stores the value clamped to [0, healthMax]; marks it changed when it changes. A
  // spawned entity whose health falls to 0 here dies (OnDeath).
  void SetHealth(int32_t value);
  const std::string& state() const { return sync._state; }
  // Server: marks it changed when it changes.
  void SetState(const std::string& value);
  void SetInvincible(bool value);

  float HealthPercent() const;
  bool IsHidden() const;
  void Hide();
  void Show();
  float VisRange() const;
  // Server: health = round(healthMax * healthPercentage), halves to even, clamped.
  void Revive(float healthPercentage);
  // Server: one recovery tick.
  void Recover();
  // Server: damages the target and every other living entity strictly closer than aoeRadius to
  // it (never this one, unless it is the target); each loses max(amount - its defense, 1), or 0
  // when invincible, and every observer sees the number. Returns the entities damaged.
  std::set<Entity*> DealDamageAt(Entity& target, int32_t amount, float aoeRadius);
  // Observer call: shows a floating damage number at a position.
  void ShowDamagePopup(int32_t amount, glm::vec3 position);

  using Remote = RemoteMethodList<Entity, NoRemoteMethods,
                                  ClientRpc<"Entity.RpcShowDamagePopup", &Entity::ShowDamagePopup, kChannelUnreliable,
                                            PackedIntCodec, Vec3Codec>>;
  const RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }

  bool OnSerialize(NetWriter& writer, bool initialState) override;
  std::string DirtyFieldNames(uint32_t mask) const override { return EntityFields::Names(mask); }
  void OnDeserialize(NetReader& reader, bool initialState) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnStartServer() override;
  bool CallHandler(std::string_view name, const HandlerArgs& args) override;

  // health + delta through the health write; a sum beyond the 32-bit range saturates instead of
  // wrapping (a huge heal fills up, it never kills).
  void AddHealth(int32_t delta);

  // Server: called once each time a spawned entity's health reaches 0.
  virtual void OnDeath() {}

  // The concrete kind's step of one frame: the server's returns the new state name.
  virtual std::string UpdateServer() = 0;
  virtual void UpdateClient() = 0;

  NetworkRangeInterest* proxchecker = nullptr;
};

}  // namespace vox
