#pragma once
// The headless platform: windows with back buffers read at pixels, a scripted event queue with
// a settable clock, nested modal loops, and the platform services, all in process and without
// a display. Tests install it (or register it as the platform `startPlatform` builds) and
// drive it through its Controller.

#include "core/Geometry.h"
#include "platform/flatcanvas/IFactory.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Alert {
struct AlertDescription;
}

namespace Quillmark::UI::Platform::Headless {

class Controller;

// One monitor of the headless display: its frame and its work area in screen coordinates.
struct Monitor
{
	Geometry::Rect frame;
	Geometry::Rect workArea;
	double scale = 1.0;
};

struct Options
{
	// The graphics back end the windows draw with (a reference is held); null takes the
	// toolkit's installed one.
	Graphics::IFactory* graphics = nullptr;
	// The windows' backing scale (pixels per point).
	double backingScale = 1.0;
	// Empty: one monitor of 1920 x 1080.
	std::vector<Monitor> monitors;
	uint32 doubleClickTime = 400;
	// A modal loop or run that does not end in this time fails instead of hanging.
	std::chrono::milliseconds loopGuard{10000};
	// Told of such failures; empty: the text goes to the standard error stream and the
	// process aborts.
	std::function<void(const std::string& text)> onFailure;
	// Told the texts (UTF-8) of an alert that no script answers, before it answers its first
	// button; empty: they go to the standard error stream.
	std::function<void(const std::string& text)> onUnansweredAlert;
	// False: the platform offers no alert service of its own, as a platform without message
	// boxes does (the scripted path dialogs stay).
	bool nativeAlerts = true;
	// Shows an alert that no script answers somewhere a person sees it (a display the process
	// opens only for it): true with the button pressed (1 to 3, 0 for another end) and the
	// suppression box's state; false when it could not, and the alert goes unanswered as
	// without it.
	std::function<bool(const Alert::AlertDescription& description, int32& button, bool& suppressed)> showAlert;
};

// Publishes a new headless factory as the installed platform; false when a platform is
// installed already.
bool install(const Options& options = {});
// Destroys the installed platform when it is the headless one.
void uninstall();
// Registers the headless platform, with these options, as the one `startPlatform` builds.
void registerMaker(const Options& options = {});
// The installed headless platform's controller, or null.
Controller* getController();

} // namespace Quillmark::UI::Platform::Headless
