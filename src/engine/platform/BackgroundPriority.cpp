#include "engine/platform/BackgroundPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace vox {

void LowerThisThreadToBackground() {
#if defined(__linux__)
  // On Linux a nice value belongs to a thread: this one alone is lowered. Nice 10 leaves it about
  // a tenth of a core that the main loop wants, so a busy server still gets its saves written.
  constexpr int kBackgroundNice = 10;
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
#endif
}

}  // namespace vox
