#pragma once
// The desktop's appearance as the scheme of the GUI sees it: one fixed light appearance with a
// colour for every scheme index and for the platform colour names the flat drawing asks for,
// and the scroll-bar width and tab height (the table is in docs/HOST.md).

#include "base/Types.h"

namespace Quillmark::Host {

// 1: light.
int32 appearance();
// The packed 0xAARRGGBB colour of a scheme colour index (0 to 39); false outside.
bool appearanceColor(int32 index, uint32& argb);
// The colour of a platform colour name ("controlColor", "separatorColor", ...); false for a
// name the table lacks.
bool appearanceNamedColor(const char8* name, uint32& argb);
// 0: scroll-bar width, 1: tab height; false for other metrics.
bool appearanceMetric(int32 metric, double& value);

} // namespace Quillmark::Host
