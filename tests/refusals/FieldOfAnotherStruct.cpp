// A table entry that names a member of another struct.
#include "engine/net/SyncFields.h"

struct State {
  int32_t hp = 0;
};
struct Other {
  int32_t hp = 0;
};
#ifdef REFUSE
using Fields = vox::SyncFields<State, vox::Field<&Other::hp, vox::PackedIntCodec>>;
#else
using Fields = vox::SyncFields<State, vox::Field<&State::hp, vox::PackedIntCodec>>;
#endif
static_assert(Fields::kMask == 1);
