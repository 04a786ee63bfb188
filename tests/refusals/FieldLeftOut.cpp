// A struct member that its table leaves out.
#include "engine/net/SyncFields.h"

struct State {
  int32_t hp = 0;
#ifdef REFUSE
  bool stunned = false;
#endif
};
using Fields = vox::SyncFields<State, vox::Field<&State::hp, vox::PackedIntCodec>>;
static_assert(Fields::kMask == 1);
