#pragma once
// The colour picker of a colour control: opened at its gadget (inside the top-left corner for a
// selector, below it for an adjuster, else at its centre) with the model, the components and the
// template its type and attributes ask for; the picked colour is written to the control's colour
// value.

#include "base/Types.h"
#include "gui/appui/colors/ColorPickerPopup.h"

namespace Quillmark::AppUI {

class IConnect;

namespace Popups {

// The picker's parameters for the control: its colour value, or the bound value's integer as
// the start colour when it has none.
Colors::Pickers::Params makeColorPopupParams(IConnect& connect);

// What the picker answers.
int32 runColorPopup(IConnect& connect);

} // namespace Popups
} // namespace Quillmark::AppUI
