/*
 * Reports the start screen to the phone's side and swaps background for button, skipping whichever
 * is null.
 */
#include "game/menus/Hide.h"

#include "engine/core/GameObject.h"
#include "game/android/SendMsgAndroidUtil.h"

namespace vox {

void Hide::Start() { SendMsgAndroidUtil::ClickSelectBtn("MianView"); }

void Hide::ShowButton() {
  SendMsgAndroidUtil::ClickSelectBtn("开始");
  if (button != nullptr) button->SetActive(true);
  if (bg != nullptr) bg->SetActive(false);
}

}  // namespace vox
