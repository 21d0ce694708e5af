/*
 * Answers questions about colors and metrics from fixed tables, one set for the light and one for
 * the dark appearance. A single number for the whole process selects the set, and it is read anew
 * on each color lookup, so a change takes effect with the next call and nobody is notified here. A
 * lookup that fails returns false and leaves the caller's output as it was. The number is atomic,
 * but two lookups in a row can still fall on either side of a change.
 */
#include "platform/host/HostAppearance.h"

#include <atomic>
#include <cstring>

namespace Quillmark::Host {

namespace {

// In scheme index order: buttonface, buttonhilight, buttontop, buttonbottom, buttontop2,
// buttonbottom2, frame, frametop, framebottom, frame2, frametop2, framebottom2, datafieldback,
// datafieldfore, datafieldforeinactive, datafieldtop, datafieldbottom, windowback, dialogback,
// panelback, labelcolor, labelcolorinactive, workarea, multipane, focus, select, text,
// textselect, listback, listfore, listselect, listselecttext, tooltipback, tooltipfore,
// menuback, hyperlink, (unnamed), sortmarker, datafieldledback, progressbar.
constexpr uint32 kLightColors[40] = {
    0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFC8C8C8, 0xFFFFFFFF, 0xFFB4B4B4, 0xFFB4B4B4, 0xFFFFFFFF,
    0xFFC8C8C8, 0xFFB4B4B4, 0xFFFFFFFF, 0xFFC8C8C8, 0xFFFFFFFF, 0xFF1E1E1E, 0xFF8C8C8C, 0xFFC8C8C8,
    0xFFFFFFFF, 0xFFECECEC, 0xFFECECEC, 0xFFF5F5F5, 0xFF1E1E1E, 0xFF8C8C8C, 0xFFF5F5F5, 0xFFF5F5F5,
    0xFF3D84F7, 0xFF3D84F7, 0xFF1E1E1E, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF1E1E1E, 0xFFB3D7FF, 0xFF1E1E1E,
    0xFFFFFFE1, 0xFF1E1E1E, 0xFFF5F5F5, 0xFF0A60D8, 0xFF8C8C8C, 0xFF8C8C8C, 0xFF000000, 0xFF3D84F7,
};

struct NamedColor
{
	const char8* name;
	// Alpha is in the top byte: 0x1A000000 is black at 26 of 255, so callers have to blend it.
	uint32 argb;
};

constexpr NamedColor kLightNamedColors[] = {
    {"controlBackgroundColor", 0xFFFFFFFF}, {"separatorColor", 0x1A000000},
    {"windowBackgroundColor", 0xFFECECEC},  {"controlColor", 0xFFFFFFFF},
    {"controlAccentColor", 0xFF3D84F7},     {"controlHighlightColor", 0xFFD9D9D9},
    {"highlightColor", 0xFFFFFFFF},         {"controlShadowColor", 0xFF8C8C8C},
};

// The same indexes in the dark appearance.
constexpr uint32 kDarkColors[40] = {
    0xFF3C3C3C, 0xFF505050, 0xFF505050, 0xFF1E1E1E, 0xFF505050, 0xFF141414, 0xFF141414, 0xFF505050,
    0xFF1E1E1E, 0xFF141414, 0xFF505050, 0xFF1E1E1E, 0xFF1E1E1E, 0xFFE6E6E6, 0xFF8C8C8C, 0xFF1E1E1E,
    0xFF505050, 0xFF323232, 0xFF323232, 0xFF282828, 0xFFE6E6E6, 0xFF8C8C8C, 0xFF282828, 0xFF282828,
    0xFF3D84F7, 0xFF3D84F7, 0xFFE6E6E6, 0xFF000000, 0xFF1E1E1E, 0xFFE6E6E6, 0xFF3F638B, 0xFFFFFFFF,
    0xFF3C3C3C, 0xFFE6E6E6, 0xFF282828, 0xFF419CFF, 0xFF8C8C8C, 0xFF8C8C8C, 0xFF000000, 0xFF3D84F7,
};

// Holds the same names as the light table, or a lookup would start to fail after a switch. Both
// tables also need the same length, because appearanceNamedColor picks one of them in a single
// conditional expression.
constexpr NamedColor kDarkNamedColors[] = {
    {"controlBackgroundColor", 0xFF1E1E1E}, {"separatorColor", 0x19FFFFFF},
    {"windowBackgroundColor", 0xFF323232},  {"controlColor", 0x3FFFFFFF},
    {"controlAccentColor", 0xFF3D84F7},     {"controlHighlightColor", 0xFF505050},
    {"highlightColor", 0xFFB4B4B4},         {"controlShadowColor", 0xFF000000},
};

std::atomic<int32> currentAppearance{1};

bool isDark()
{
	// Read once, so that both comparisons see the same value. With two reads, a change from 3 to 2
	// in between would pass for light.
	const int32 value = currentAppearance.load();
	return value == 2 || value == 3;
}

} // namespace

int32 appearance()
{
	return currentAppearance.load();
}

bool setAppearance(int32 value)
{
	// Only 1 to 4 are accepted; with any other value the current appearance stays. Of these, 2 and
	// 3 use the dark tables, 1 and 4 the light ones.
	if(value < 1 || value > 4)
		return false;
	currentAppearance.store(value);
	return true;
}

bool appearanceColor(int32 index, uint32& argb)
{
	// Both tables have 40 entries, so 39 is the last valid index.
	if(index < 0 || index >= 40)
		return false;
	argb = isDark() ? kDarkColors[index] : kLightColors[index];
	return true;
}

bool appearanceNamedColor(const char8* name, uint32& argb)
{
	if(!name)
		return false;
	// The names are compared exactly, including case.
	for(const NamedColor& entry : isDark() ? kDarkNamedColors : kLightNamedColors)
		if(std::strcmp(entry.name, name) == 0)
		{
			argb = entry.argb;
			return true;
		}
	return false;
}

// Unlike the colors, the metrics do not depend on the appearance.
bool appearanceMetric(int32 metric, double& value)
{
	if(metric == 0)
		value = 15.0;
	else if(metric == 1)
		value = 22.0;
	else
		return false;
	return true;
}

} // namespace Quillmark::Host
