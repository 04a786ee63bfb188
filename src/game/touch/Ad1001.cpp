/*
 * Pairs a report to the Android side with hiding or showing a panel; without a panel only the
 * report is sent.
 */
#include "game/touch/Ad1001.h"

#include "engine/core/GameObject.h"
#include "game/android/SendMsgAndroidUtil.h"

namespace vox {

void Ad1001::OpenBack() {
  SendMsgAndroidUtil::ClickSelectBtn("OpenBack");
  if (a != nullptr) a->SetActive(false);
}

void Ad1001::CloseBack() {
  if (a != nullptr) a->SetActive(true);
  SendMsgAndroidUtil::ClickSelectBtn("CloseBack");
}

}  // namespace vox
