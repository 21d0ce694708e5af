#pragma once
// The signal handlers of a top-level window peer's GtkWindow: window-manager moves and resizes
// become frame reports (with the size state), the window state (minimised, maximised, full
// screen, withdrawn), close requests (which the toolkit may refuse), activation and scale
// changes reach the peer. GDK has no live-resize event: sizing begins with the first size
// change of a burst that the toolkit did not ask for and ends 200 ms after the last one.

#include "platform/host/RunLoop.h"

#include <vector>

typedef struct _GtkWindow GtkWindow;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3Window;

class Gtk3WindowDelegate
{
public:
	static constexpr int32 kSizingEndMilliseconds = 200;

	Gtk3WindowDelegate(Gtk3Window& window, GtkWindow* native);
	~Gtk3WindowDelegate();
	Gtk3WindowDelegate(const Gtk3WindowDelegate&) = delete;
	Gtk3WindowDelegate& operator=(const Gtk3WindowDelegate&) = delete;

	// The toolkit asked for this size: the configure that brings it is no user sizing.
	void expectSize(int32 width, int32 height);
	bool isSizing() const { return sizing; }
	// The window went: the handlers are gone and nothing reaches the peer any more.
	void disconnect();

	// The signal steps (also called by the tests).
	void configured(int32 width, int32 height);
	void stateChanged(uint32 changed, uint32 state);
	// True when the window stays (the toolkit refused, or closed it itself).
	bool closeRequested();
	void activeChanged(bool active);
	void scaleChanged();
	void obscured(bool fully);

private:
	void endSizing();

	Gtk3Window& window;
	GtkWindow* native;
	bool connected = true;
	bool sizing = false;
	int32 lastWidth = -1;
	int32 lastHeight = -1;
	std::vector<std::pair<int32, int32>> expectedSizes;
	Host::RunLoop::Id sizingTimer = 0;
};

} // namespace Quillmark::UI::Platform::Gtk3
