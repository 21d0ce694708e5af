#pragma once
// The desktop's appearance as the scheme of the GUI sees it: a light appearance (the default)
// or a dark one, switchable for tests, with a colour for every scheme index and for the
// platform colour names the flat drawing asks for, and the scroll-bar width and tab height
// (the light table is in docs/HOST.md).

#include "base/Types.h"

namespace Quillmark::Host {

// 1 light, 2 dark, 3 high-contrast dark, 4 high-contrast light.
int32 appearance();
// Switches the appearance (any thread); values outside 1 to 4 are refused (false).
bool setAppearance(int32 value);
// The packed 0xAARRGGBB colour of a scheme colour index (0 to 39); false outside.
bool appearanceColor(int32 index, uint32& argb);
// The colour of a platform colour name ("controlColor", "separatorColor", ...); false for a
// name the table lacks.
bool appearanceNamedColor(const char8* name, uint32& argb);
// 0: scroll-bar width, 1: tab height; false for other metrics.
bool appearanceMetric(int32 metric, double& value);

} // namespace Quillmark::Host
