#pragma once
// Whether this process could show a window at all, judged from its environment alone (no
// graphics library is touched here): on a desktop, a display server must be named.
namespace vox {

bool HasDisplayEnvironment();

}  // namespace vox
