// A member paired with a codec of another type.
#include "engine/net/SyncFields.h"

struct State {
  float speed = 0.0f;
};
#ifdef REFUSE
using Fields = vox::SyncFields<State, vox::Field<&State::speed, vox::PackedIntCodec>>;
#else
using Fields = vox::SyncFields<State, vox::Field<&State::speed, vox::FloatCodec>>;
#endif
static_assert(Fields::kMask == 1);
