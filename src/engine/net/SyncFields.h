#pragma once
// Replicated fields, described once. A networked component keeps its replicated fields in a plain
// struct and describes them with a field table, one entry per member:
//
//   using EntityFields = SyncFields<EntitySync, Field<&EntitySync::_state, StringCodec>, ...>;
//   using PlayerFields = SyncFieldsAfter<EntityFields, PlayerSync, Field<&PlayerSync::baseDamage, ...>, ...>;
//
// An entry's place in its table is its dirty bit: a base table's entries take the lowest bits and
// a derived table's entries follow them, so no bit is written by hand and no two fields share
// one. Code names a bit through its member (`EntityFields::Bit<&EntitySync::_health>`). The
// build refuses a table that lists a member twice, leaves one out, lists a member of another
// struct, pairs a member with a codec of another type, or needs more than 32 bits.
//
// Wire form of one part (one class level of a component):
//   initial state   every field in table order
//   change update   the dirty mask (packed u32, the component's whole mask), then each field whose
//                   bit is set, in table order; the mask is written even when no bit of this part
//                   is set
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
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
struct PackedUintCodec {  // unsigned 32-bit, packed (net ids)
  using Value = uint32_t;
  static void Write(NetWriter& w, uint32_t v) { w.WritePackedU32(v); }
  static void Read(NetReader& r, uint32_t& v) { v = r.ReadPackedU32(); }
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

namespace detail {
template <class T>
struct MemberPointer;
template <class S, class V>
struct MemberPointer<V S::*> {
  using Struct = S;
  using Value = V;
};

// The member's name as the compiler spells the template argument ("&vox::EntitySync::_health"
// gives "_health"), so the table needs no second copy of it that could drift.
template <auto Member>
constexpr std::string_view MemberName() {
  std::string_view text = __PRETTY_FUNCTION__;
  size_t start = text.find("Member = ");
  if (start == std::string_view::npos) return "?";
  text.remove_prefix(start + 9);
  text = text.substr(0, text.find_first_of(";]"));
  size_t scope = text.rfind("::");
  return scope == std::string_view::npos ? text : text.substr(scope + 2);
}

// A codec names the one type it carries (Value), or answers for a type (kCarries).
template <class Codec, class V>
constexpr bool CodecCarries() {
  if constexpr (requires { typename Codec::Value; }) {
    return std::is_same_v<typename Codec::Value, V>;
  } else {
    return Codec::template kCarries<V>;
  }
}

template <auto Value>
struct MemberTag {};

// Compared as template arguments, not with ==, which GCC does not take as a constant expression
// for member pointers in every build mode (the sanitizers').
template <auto A, auto B>
constexpr bool SameMember() {
  return std::is_same_v<MemberTag<A>, MemberTag<B>>;
}
}  // namespace detail

template <auto Member, class Codec>
struct Field {
  using Struct = typename detail::MemberPointer<decltype(Member)>::Struct;
  using Value = typename detail::MemberPointer<decltype(Member)>::Value;
  static_assert(detail::CodecCarries<Codec, Value>(), "a field's codec must carry the member's type");
  static constexpr auto kMember = Member;
  static constexpr std::string_view kName = detail::MemberName<Member>();

  static void Write(NetWriter& w, const Struct& s) { Codec::Write(w, s.*Member); }
  static void Read(NetReader& r, Struct& s) { Codec::Read(r, s.*Member); }
};

// The place of a member that no table of the chain lists.
inline constexpr size_t kNotListed = ~size_t{0};

// The base of a table without a base: it takes no bits.
struct NoSyncFields {
  static constexpr size_t kCount = 0;
  static void AppendNames(uint32_t, std::string&) {}
  template <auto Member>
  static constexpr size_t IndexOf() {
    return kNotListed;
  }
};

template <class Base, class S, class... Fields>
struct SyncFieldsAfter {
  static_assert(AggregateMemberCount<S>() == sizeof...(Fields),
                "every member of a replicated struct needs exactly one entry in its field table");
  static_assert((std::is_same_v<typename Fields::Struct, S> && ...),
                "a field table lists the members of its own struct only");

  // This part's first bit, and the bits taken by it and every base part.
  static constexpr size_t kFirst = Base::kCount;
  static constexpr size_t kCount = kFirst + sizeof...(Fields);
  static_assert(kCount <= 32, "a component's field tables hold at most 32 fields in all");

  // The place of a member in this table or a base table; kNotListed when it is in neither.
  template <auto Member>
  static constexpr size_t IndexOf() {
    size_t index = kNotListed;
    size_t place = kFirst;
    ((detail::SameMember<Fields::kMember, Member>() ? (index = place++) : place++), ...);
    return index != kNotListed ? index : Base::template IndexOf<Member>();
  }

 private:
  template <auto Member>
  static constexpr size_t kTimesListed = (size_t{detail::SameMember<Fields::kMember, Member>()} + ... + 0);
  static_assert(((kTimesListed<Fields::kMember> == 1) && ...), "a member is listed twice in a field table");

  template <size_t... I>
  static constexpr uint32_t MaskOf(std::index_sequence<I...>) {
    return ((1u << (kFirst + I)) | ... | 0u);
  }

 public:
  // The dirty bit of a member of this table or of a base table.
  template <auto Member>
  static constexpr uint32_t Bit = [] {
    static_assert(IndexOf<Member>() != kNotListed, "the member has no entry in this field table");
    return 1u << IndexOf<Member>();
  }();

  // All bits of this part.
  static constexpr uint32_t kMask = MaskOf(std::index_sequence_for<Fields...>{});

  static void WriteInitial(NetWriter& w, const S& s) { (Fields::Write(w, s), ...); }
  static void ReadInitial(NetReader& r, S& s) { (Fields::Read(r, s), ...); }

  // Writes the mask, then the fields of this part whose bits are set. True when any was.
  static bool WriteChanges(NetWriter& w, const S& s, uint32_t mask) {
    w.WritePackedU32(mask);
    ForEachSet(mask, [&](auto field) { decltype(field)::Write(w, s); });
    return (mask & kMask) != 0;
  }
  // Reads a mask and the fields it names; returns the mask.
  static uint32_t ReadChanges(NetReader& r, S& s) {
    uint32_t mask = r.ReadPackedU32();
    ForEachSet(mask, [&](auto field) { decltype(field)::Read(r, s); });
    return mask;
  }

  // A component's whole state of this part: the initial state, or the changes of `mask`.
  static bool Serialize(NetWriter& w, const S& s, uint32_t mask, bool initialState) {
    if (!initialState) return WriteChanges(w, s, mask);
    WriteInitial(w, s);
    return true;
  }
  static void Deserialize(NetReader& r, S& s, bool initialState) {
    if (initialState) {
      ReadInitial(r, s);
    } else {
      ReadChanges(r, s);
    }
  }

  // The names of the fields whose bits are set, base fields first, comma separated (for logs).
  static void AppendNames(uint32_t mask, std::string& out) {
    Base::AppendNames(mask, out);
    ForEachSet(mask, [&](auto field) {
      if (!out.empty()) out += ", ";
      out += decltype(field)::kName;
    });
  }
  static std::string Names(uint32_t mask) {
    std::string out;
    AppendNames(mask, out);
    return out;
  }

 private:
  template <class Visit>
  static void ForEachSet(uint32_t mask, Visit&& visit) {
    ForEachSetAt(mask, visit, std::index_sequence_for<Fields...>{});
  }
  template <class Visit, size_t... I>
  static void ForEachSetAt(uint32_t mask, Visit& visit, std::index_sequence<I...>) {
    ((mask & (1u << (kFirst + I)) ? visit(Fields{}) : void()), ...);
  }
};

// A table of a component part without a base part.
template <class S, class... Fields>
using SyncFields = SyncFieldsAfter<NoSyncFields, S, Fields...>;

}  // namespace vox
