#pragma once
// Replicated fields, described once. A networked component keeps its replicated fields in a plain
// struct and describes them with SyncFields<Struct, Field<&Struct::member, Codec, bit>...>; the
// initial-state write, the change write and both reads are driven by that one description, and a
// member added to the struct but not to the description fails to compile (the counts must match).
//
// Wire form of one part (one class level of a component):
//   initial state   every field in declaration order
//   change update   the dirty mask (packed u32, the component's whole mask), then each field whose
//                   bit is set, in bit order; the mask is written even when no bit of this part is
//                   set
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/net/NetStream.h"

namespace vox {

// ---- codecs: how one value travels ----

struct PackedIntCodec {  // signed 32-bit as the packed u32 of its bit pattern
  using Value = int32_t;
  static void Write(NetWriter& w, int32_t v) { w.WritePackedI32(v); }
  static void Read(NetReader& r, int32_t& v) { v = r.ReadPackedI32(); }
};
struct FloatCodec {
  using Value = float;
  static void Write(NetWriter& w, float v) { w.WriteFloat(v); }
  static void Read(NetReader& r, float& v) { v = r.ReadFloat(); }
};
struct BoolCodec {
  using Value = bool;
  static void Write(NetWriter& w, bool v) { w.WriteBool(v); }
  static void Read(NetReader& r, bool& v) { v = r.ReadBool(); }
};
struct StringCodec {
  using Value = std::string;
  static void Write(NetWriter& w, const std::string& v) { w.WriteString(v); }
  static void Read(NetReader& r, std::string& v) { v = r.ReadString(); }
};
struct Vec3Codec {
  using Value = glm::vec3;
  static void Write(NetWriter& w, glm::vec3 v) { w.WriteVec3(v); }
  static void Read(NetReader& r, glm::vec3& v) { v = r.ReadVec3(); }
};
// For values that come from clients: a NaN or an infinity is a read error, refused before use.
struct FiniteFloatCodec {
  using Value = float;
  static void Write(NetWriter& w, float v) { w.WriteFloat(v); }
  static void Read(NetReader& r, float& v) {
    v = r.ReadFloat();
    if (!std::isfinite(v)) throw NetReadError("non-finite float");
  }
};
struct FiniteVec3Codec {
  using Value = glm::vec3;
  static void Write(NetWriter& w, glm::vec3 v) { w.WriteVec3(v); }
  static void Read(NetReader& r, glm::vec3& v) {
    v = r.ReadVec3();
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) throw NetReadError("non-finite vector");
  }
};

// ---- member counting for aggregates (the compile-time check) ----

namespace detail {
struct AnyMember {
  template <class T>
  constexpr operator T() const;  // never defined: only used in unevaluated context
};
// Declared first: the recursion below must see it when one more member no longer fits.
template <class T, class... Args>
constexpr size_t MemberCount(long) {
  return sizeof...(Args) - 1;
}
template <class T, class... Args>
constexpr auto MemberCount(int) -> decltype(T{std::declval<Args>()...}, size_t{}) {
  return MemberCount<T, Args..., AnyMember>(0);
}
}  // namespace detail

// Number of members of an aggregate struct.
template <class T>
constexpr size_t AggregateMemberCount() {
  return detail::MemberCount<T, detail::AnyMember>(0);
}

// ---- the description ----

template <auto Member, class Codec, uint32_t Bit>
struct Field {
  static constexpr uint32_t kBit = Bit;
  template <class S>
  static void Write(NetWriter& w, const S& s) { Codec::Write(w, s.*Member); }
  template <class S>
  static void Read(NetReader& r, S& s) { Codec::Read(r, s.*Member); }
};

namespace detail {
template <uint32_t... Bits>
constexpr bool StrictlyAscending() {
  uint32_t bits[] = {Bits..., 0};
  for (size_t i = 1; i < sizeof...(Bits); ++i) {
    if (bits[i] <= bits[i - 1]) return false;
  }
  return true;
}
}  // namespace detail

template <class S, class... Fields>
struct SyncFields {
  static_assert(AggregateMemberCount<S>() == sizeof...(Fields),
                "every member of a replicated struct needs an entry in its SyncFields description");
  // Declaration order is the wire order of both forms, so the bits must ascend with it.
  static_assert(detail::StrictlyAscending<Fields::kBit...>(), "dirty bits must ascend in declaration order");

  // All bits of this part.
  static constexpr uint32_t kMask = (Fields::kBit | ... | 0u);

  static void WriteInitial(NetWriter& w, const S& s) { (Fields::Write(w, s), ...); }
  static void ReadInitial(NetReader& r, S& s) { (Fields::Read(r, s), ...); }

  // Writes the mask, then the fields of this part whose bits are set. True when any was.
  static bool WriteChanges(NetWriter& w, const S& s, uint32_t mask) {
    w.WritePackedU32(mask);
    ((mask & Fields::kBit ? Fields::Write(w, s) : void()), ...);
    return (mask & kMask) != 0;
  }
  // Reads a mask and the fields it names; returns the mask.
  static uint32_t ReadChanges(NetReader& r, S& s) {
    uint32_t mask = r.ReadPackedU32();
    ((mask & Fields::kBit ? Fields::Read(r, s) : void()), ...);
    return mask;
  }
};

}  // namespace vox
