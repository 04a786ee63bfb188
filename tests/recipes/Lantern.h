#pragma once
// A scratch networked component made by following the recipes of docs/architecture.md: one tuning value read at
// Awake, one replicated field in its sync struct and field table, and one command whose body runs
// on the server and changes that field.
#include <cstdint>

#include "engine/core/Scene.h"
#include "engine/core/Tuning.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncFields.h"

namespace vox::test {

struct LanternSync {
  int32_t brightness = 1;
  bool lit = false;
};

using LanternFields = SyncFields<LanternSync,                                 //
                                 Field<&LanternSync::brightness, PackedIntCodec>,  //
                                 Field<&LanternSync::lit, BoolCodec>>;

class Lantern : public NetworkBehaviour {
 public:
  LanternSync sync;
  float glowRadius = 0.0f;  // tuning value "Lantern.glowRadius"

  // Server: stores the value and marks its bit, so the next send carries it.
  void SetBrightness(int32_t value) {
    if (value == sync.brightness) return;
    sync.brightness = value;
    SetDirtyBit(LanternFields::Bit<&LanternSync::brightness>);
  }

  void CmdLight(int32_t brightness) { Remote::Send<&Lantern::DoLight>(*this, brightness); }
  // The command body, as the server runs it: a value from a client is checked before use.
  void DoLight(int32_t brightness) {
    if (brightness < 0 || brightness > 10) return;
    SetBrightness(brightness);
    if (!sync.lit) {
      sync.lit = true;
      SetDirtyBit(LanternFields::Bit<&LanternSync::lit>);
    }
  }

  using Remote = RemoteMethodList<Lantern, NoRemoteMethods,
                                  Command<"Lantern.CmdLight", &Lantern::DoLight, kChannelUnreliable, PackedIntCodec>>;
  const RemoteMethodTable* RemoteMethods() const override { return Remote::Table(); }

  bool OnSerialize(NetWriter& writer, bool initialState) override {
    return LanternFields::Serialize(writer, sync, DirtyBits(), initialState);
  }
  void OnDeserialize(NetReader& reader, bool initialState) override {
    LanternFields::Deserialize(reader, sync, initialState);
  }
  std::string DirtyFieldNames(uint32_t mask) const override { return LanternFields::Names(mask); }

 protected:
  void Awake() override {
    if (const Tuning* tuning = GetScene().tuning) glowRadius = tuning->GetFloat("Lantern.glowRadius");
  }
};

}  // namespace vox::test
