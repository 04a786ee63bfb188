#pragma once
// A debugging aid: in every gui frame in which the primary mouse button went down it logs (info)
// whether the pointer is over an element of the gui, then the name of the element selected now
// (the gui window of the widget the press took), or an empty line when none is. Off unless asked
// for (it logs every click): CreateMenus adds it on request.
#include "engine/gui/GuiComponent.h"

namespace vox {

class Debuu : public GuiComponent {
 public:
  void OnGui() override;
};

}  // namespace vox
