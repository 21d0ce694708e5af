#pragma once
// Every time constant of the newer controls' interaction (auto-repeat, press and hold, toast
// fading) follows the platform's double-click interval, read at each call so that a change of
// the user's setting applies at the next use. Milliseconds.

#include "base/Types.h"

namespace Quillmark::AppUI::Controls::Behaviors {

int32 doubleClickTime();
// The double-click interval × 1.5, within 50..2000.
int32 repeatDelay();
// A third of the interval, within 10..1000.
int32 repeatInterval();
// Ten intervals, within 200..1000.
int32 holdDelay();
int32 twoThirdsDoubleClickTime();
int32 halfDoubleClickTime();
constexpr int32 toastShowTime() { return 5000; }
// How long a flashed product state stays forced.
constexpr int32 flashDuration() { return 100; }

// The same from a given interval: the platform's setting is outside data, so every product is
// computed in 64 bits and saturates.
namespace Timing {
int32 repeatDelay(int64 doubleClick);
int32 repeatInterval(int64 doubleClick);
int32 holdDelay(int64 doubleClick);
int32 twoThirds(int64 doubleClick);
int32 half(int64 doubleClick);
} // namespace Timing

} // namespace Quillmark::AppUI::Controls::Behaviors
