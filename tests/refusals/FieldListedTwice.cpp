// A table that lists one member twice in place of another (the count still matches).
#include "engine/net/SyncFields.h"

struct State {
  int32_t hp = 0;
  int32_t mana = 0;
};
#ifdef REFUSE
using Fields = vox::SyncFields<State, vox::Field<&State::hp, vox::PackedIntCodec>, vox::Field<&State::hp, vox::PackedIntCodec>>;
#else
using Fields = vox::SyncFields<State, vox::Field<&State::hp, vox::PackedIntCodec>, vox::Field<&State::mana, vox::PackedIntCodec>>;
#endif
static_assert(Fields::kMask == 3);
