#pragma once
// What a hidden run hands the GTK module for one alert it shows on the display while the run
// itself stays on the headless platform: the alert, the run's own loop, which goes on while the
// alert waits (its timers, posted work and stop handling), and the alert's accessory view, which
// the headless platform draws and whose pixels and pointer input the module carries across.

#include "base/Types.h"

#include <functional>

namespace Quillmark::UI::Platform::Alert {
struct AlertDescription;
}

namespace Quillmark::WQD {

struct DisplayedAlert
{
	// Its accessory view is ignored: `accessory` stands for it.
	const UI::Platform::Alert::AlertDescription* description = nullptr;
	// Runs the run's loop round by round until `done` answers true.
	std::function<void(const std::function<bool()>& done)> runUntil;
	// True once the run is to stop: the alert then closes as its window's close would.
	std::function<bool()> stopped;

	struct Accessory
	{
		// Points; 0 when the alert has none.
		int32 width = 0;
		int32 height = 0;
		// Copies what the view shows now into premultiplied 32-bit pixels, blue in the lowest
		// byte, rows `stride` bytes apart; false when it has nothing to show.
		std::function<bool(uint8* pixels, int32 stride, int32 width, int32 height)> draw;
		// Pointer input at a point of the view (points): a press (1), release (2) or move (3)
		// with the buttons held (1 the left one), or a wheel turn.
		std::function<void(int32 kind, double x, double y, uint16 buttons)> mouse;
		std::function<void(double x, double y, double deltaX, double deltaY)> wheel;
	} accessory;
};

} // namespace Quillmark::WQD
