// Asking a table for the bit of a member it does not list (a derived part's member, here).
#include "engine/net/SyncFields.h"

struct Base {
  int32_t hp = 0;
};
struct Derived {
  int32_t level = 0;
};
using BaseFields = vox::SyncFields<Base, vox::Field<&Base::hp, vox::PackedIntCodec>>;
using DerivedFields = vox::SyncFieldsAfter<BaseFields, Derived, vox::Field<&Derived::level, vox::PackedIntCodec>>;
#ifdef REFUSE
static_assert(BaseFields::Bit<&Derived::level> == 2);
#else
static_assert(DerivedFields::Bit<&Derived::level> == 2);
#endif
