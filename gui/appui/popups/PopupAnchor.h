#pragma once
// Where a control's popups hang from: its gadget, else its value text, else the whole control,
// in screen coordinates.

#include "base/Rect.h"

namespace Quillmark::AppUI {

class IConnect;

namespace Popups {

Rect getPopupAnchor(IConnect& connect);

} // namespace Popups
} // namespace Quillmark::AppUI
