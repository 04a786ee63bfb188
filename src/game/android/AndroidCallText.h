#pragma once
// The one text argument of a call from the Android side (IncomingCalls.h), or nullptr when the
// call carries something else.
#include <string>
#include <variant>

#include "engine/core/HandlerTable.h"

namespace vox {

inline const std::string* AndroidCallText(const HandlerArgs& args) {
  return args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
}

}  // namespace vox
