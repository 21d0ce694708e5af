#pragma once
// The view inspector's stored settings, the group "UISpy" of the application's defaults pool.
// Stored values are outside data: a value out of its range reads as the default, so that no
// zoom of 0 divides and no duration keeps an outline up for ever.

#include "base/Point.h"
#include "base/Types.h"

namespace Quillmark {

class FDefaults;
class String;

class UISpySettings
{
public:
	static constexpr const char8* kGroupName = "UISpy";
	static constexpr const char8* kOverlayDuration = "OverlayDuration";
	static constexpr const char8* kMagnifierZoom = "MagnifierZoom";

	// Milliseconds.
	static constexpr double kDefaultOverlayDuration = 400;
	static constexpr double kMaxOverlayDuration = 600000;
	static constexpr int32 kDefaultMagnifierZoom = 4;
	static constexpr int32 kMinMagnifierZoom = 1;
	static constexpr int32 kMaxMagnifierZoom = 50;
	// The sizes a window may be given through "SetSize".
	static constexpr int32 kMinSetSize = 1;
	static constexpr int32 kMaxSetSize = 32767;

	// The group, made on demand.
	static FDefaults* getGroup();
	// Writes the defaults where the group lacks them (the start-up procedure "UISpy").
	static bool registerDefaults();

	// Not finite, absent or outside 0..600,000 reads as 400.
	static double getOverlayDuration();
	static void setOverlayDuration(double milliseconds);
	// Absent or outside 1..50 reads as 4.
	static int32 getMagnifierZoom();
	static void setMagnifierZoom(int32 zoom);

	// Reads two integers as the format "%d, %d" does (blanks before each number, the comma
	// right after the first), each within 1..32,767; false, leaving size alone, otherwise.
	static bool readSetSize(const String& text, Point& size);
};

} // namespace Quillmark
