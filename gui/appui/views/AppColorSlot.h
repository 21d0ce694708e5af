#pragma once
// The application scene's colour of an id as a slot that follows the scene: one slot per id,
// made on first use and kept until the program ends, shared by every view that paints with it.

#include "gui/appui/colors/AppColor.h"

namespace Quillmark::AppUI {

const Colors::AppColor& appColorSlot(uint16 colorId);

} // namespace Quillmark::AppUI
