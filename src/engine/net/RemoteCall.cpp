/*
 * Builds the per-class method tables, checks their ids against one registry shared by the whole
 * process, and resolves an id through a table and then its bases.
 */
#include "engine/net/RemoteCall.h"

#include <cstdlib>
#include <map>
#include <string>

#include <spdlog/spdlog.h>

namespace vox {

namespace {
std::map<uint32_t, std::string>& AllIds() {
  // Created on first use, so a table constructed during static initialisation finds it ready.
  static std::map<uint32_t, std::string> ids;
  return ids;
}
}  // namespace

RemoteMethodTable::RemoteMethodTable(std::initializer_list<RemoteMethod> methods, const RemoteMethodTable* base)
    : methods_(methods), base_(base) {
  for (const RemoteMethod& method : methods_) {
    auto [it, inserted] = AllIds().emplace(method.id, method.name);
    // Registering the same name again under its id is accepted.
    if (!inserted && it->second != method.name) {
      spdlog::critical("remote method id collision: {} and {}", method.name, it->second);
      std::abort();
    }
  }
}

const RemoteMethod* RemoteMethodTable::Find(uint32_t id) const {
  for (const RemoteMethod& method : methods_) {
    if (method.id == id) return &method;
  }
  return base_ != nullptr ? base_->Find(id) : nullptr;
}

}  // namespace vox
