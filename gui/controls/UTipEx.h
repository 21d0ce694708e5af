#pragma once
// How views come by their extended tips: the automatic tip-ex IDs made from a control's value
// and its controller (or from the view's command), the filters that find the view under the
// mouse with a tip, and the spy key that shows the tip-ex ID of the view under the mouse.

#include "base/Types.h"

#include <string>

namespace Quillmark {

class UView;

namespace UTipEx {

// The automatic mode, off at start.
void setAutoAssign(bool on);
bool isAutoAssign();
// True when the view has a tip-ex ID or, in the automatic mode, gets one now.
bool autoAssignID(UView* view);
// The view is never given an automatic ID.
void disableAutoAssign(UView* view);
// The skin name an automatic ID may fall back on; kept only in the automatic mode.
void setViewName(UView* view, const char8* name);

// The view has or gets a tip-ex ID.
bool hasTipEx(UView* view);
// That, or the view has a plain tool tip.
bool canToolTip(UView* view);

// Control+Alt+F1 shows the tip-ex ID of the view under the mouse; installed once.
void installSpy();
// The spy's key handling (true when the key was its own).
bool spyKeyDown(uint8 virtualKey, uint8 modifiers);

// The path with every byte outside the unreserved characters and "/" written as %XX.
std::string percentEncodedPath(const std::string& path);

} // namespace UTipEx

} // namespace Quillmark
