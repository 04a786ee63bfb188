#pragma once
// Call by handler name: a per-class table from a name to a member function. Timers, dispatch to all
// components of an object and the drag-and-drop handlers go through it, so a handler is named once
// where the class lists it.
//
//   bool CallHandler(std::string_view name, const HandlerArgs& args) override {
//     static const HandlerTable<MyComponent> kHandlers{{"SaveAll", &MyComponent::SaveAll}};
//     return kHandlers.Call(*this, name, args) || Base::CallHandler(name, args);
//   }
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vox {

using HandlerArg = std::variant<int, float, std::string>;
using HandlerArgs = std::vector<HandlerArg>;

template <class T>
class HandlerTable {
 public:
  using Plain = void (T::*)();
  using WithArgs = void (T::*)(const HandlerArgs&);
  using Method = std::variant<Plain, WithArgs>;

  HandlerTable(std::initializer_list<std::pair<std::string, Method>> entries) : entries_(entries) {}

  bool Has(std::string_view name) const {
    for (const auto& entry : entries_) {
      if (entry.first == name) return true;
    }
    return false;
  }

  bool Call(T& self, std::string_view name, const HandlerArgs& args) const {
    for (const auto& [entryName, method] : entries_) {
      if (entryName != name) continue;
      if (auto* plain = std::get_if<Plain>(&method)) {
        (self.**plain)();
      } else {
        (self.*std::get<WithArgs>(method))(args);
      }
      return true;
    }
    return false;
  }

 private:
  std::vector<std::pair<std::string, Method>> entries_;
};

}  // namespace vox
