#pragma once
// A replicated list of value records. The server owns it and is the only side that changes it;
// clients receive the whole list in the owner's initial state and later changes element by
// element as list-change messages (list id, operation, index, element).
//
//   whole list     u16 element count, then every element in list order
//   one change     operation (u8: 0 add, 1 set, 2 clear), index (packed u32), element (add, set)
//
// The element form is the ElementCodec's. Reading a whole list empties the receiving list first.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/net/NetStream.h"

namespace vox {

enum class ListOp : uint8_t { Add = 0, Set = 1, Clear = 2 };

class SyncListBase;

// Where a list's changes go once its owner is spawned on a server.
class SyncListSink {
 public:
  virtual ~SyncListSink() = default;
  virtual void OnListChanged(SyncListBase& list, ListOp op, uint32_t index) = 0;
};

class SyncListBase {
 public:
  virtual ~SyncListBase() = default;
  uint32_t ListId() const { return listId_; }
  // Connects the list to its owner's change sink under a stable id (FNV-1a of "Class.field").
  void Bind(uint32_t listId, SyncListSink* sink) {
    listId_ = listId;
    sink_ = sink;
  }
  void Unbind() { sink_ = nullptr; }
  // Where its changes go now (nullptr: nowhere).
  SyncListSink* Sink() const { return sink_; }

  virtual void WriteAll(NetWriter& writer) const = 0;
  virtual void ReadAll(NetReader& reader) = 0;
  // Writes the operation, index and element of one change.
  virtual void WriteChange(NetWriter& writer, ListOp op, uint32_t index) const = 0;
  // Applies a change read from the wire and calls the change handler.
  virtual void ReadChange(NetReader& reader) = 0;
  // Calls the change handler as if a change of this kind had arrived (the host's own client
  // shares the server's list and hears of changes this way).
  virtual void NotifyLocal(ListOp op, uint32_t index) = 0;

 protected:
  void Changed(ListOp op, uint32_t index) {
    if (sink_ != nullptr) sink_->OnListChanged(*this, op, index);
  }

 private:
  uint32_t listId_ = 0;
  SyncListSink* sink_ = nullptr;
};

template <class T, class ElementCodec>
class SyncList final : public SyncListBase {
 public:
  using ChangeListener = std::function<void(ListOp op, uint32_t index)>;
  // Adds a listener called on a client after a change has been applied, with its kind and index.
  void OnChange(ChangeListener listener) { listeners_.push_back(std::move(listener)); }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](size_t index) const { return items_[index]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T>& Items() const { return items_; }

  void Add(T item) {
    items_.push_back(std::move(item));
    Changed(ListOp::Add, static_cast<uint32_t>(items_.size() - 1));
  }
  void Set(size_t index, T item) {
    items_.at(index) = std::move(item);
    Changed(ListOp::Set, static_cast<uint32_t>(index));
  }
  void Clear() {
    items_.clear();
    Changed(ListOp::Clear, 0);
  }

  void WriteAll(NetWriter& writer) const override {
    writer.WriteU16(static_cast<uint16_t>(std::min<size_t>(items_.size(), std::numeric_limits<uint16_t>::max())));
    for (size_t i = 0; i < items_.size() && i < std::numeric_limits<uint16_t>::max(); ++i) {
      ElementCodec::Write(writer, items_[i]);
    }
  }
  void ReadAll(NetReader& reader) override {
    uint16_t count = reader.ReadU16();
    std::vector<T> read;
    read.reserve(std::min<size_t>(count, reader.Remaining()));
    for (uint16_t i = 0; i < count; ++i) {
      T item{};
      ElementCodec::Read(reader, item);
      read.push_back(std::move(item));
    }
    items_ = std::move(read);
  }
  void WriteChange(NetWriter& writer, ListOp op, uint32_t index) const override {
    writer.WriteU8(static_cast<uint8_t>(op));
    writer.WritePackedU32(index);
    if (op != ListOp::Clear) ElementCodec::Write(writer, items_.at(index));
  }
  void ReadChange(NetReader& reader) override {
    uint8_t opByte = reader.ReadU8();
    uint32_t index = reader.ReadPackedU32();
    T item{};
    switch (static_cast<ListOp>(opByte)) {
      case ListOp::Add:
        ElementCodec::Read(reader, item);
        items_.push_back(std::move(item));
        index = static_cast<uint32_t>(items_.size() - 1);
        break;
      case ListOp::Set:
        ElementCodec::Read(reader, item);
        if (index >= items_.size()) throw NetReadError("list change index " + std::to_string(index) + " past the list");
        items_[index] = std::move(item);
        break;
      case ListOp::Clear:
        items_.clear();
        break;
      default:
        throw NetReadError("bad list operation " + std::to_string(opByte));
    }
    Notify(static_cast<ListOp>(opByte), index);
  }
  void NotifyLocal(ListOp op, uint32_t index) override { Notify(op, index); }

 private:
  void Notify(ListOp op, uint32_t index) {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i](op, index);  // a listener may add one
  }
  std::vector<T> items_;
  std::vector<ChangeListener> listeners_;
};

// A whole SyncList as one field of a SyncFields description.
// Carries any replicated list (a field table checks the member with kCarries).
struct SyncListCodec {
  template <class T>
  static constexpr bool kCarries = std::is_base_of_v<SyncListBase, T>;
  static void Write(NetWriter& w, const SyncListBase& list) { list.WriteAll(w); }
  static void Read(NetReader& r, SyncListBase& list) { list.ReadAll(r); }
};

}  // namespace vox
