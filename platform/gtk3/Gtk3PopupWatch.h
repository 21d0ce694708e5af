#pragma once
// What closes a popup window when the user turns to something else: the in-window menu bar
// activates, the application becomes inactive, a popup that has the keyboard loses it, or a
// popup that never has it sees a press in another of our windows. A press inside the popup
// never closes it. The handlers are connected once, when the popup is first shown (later
// showings keep them), and all go when it closes, so one press closes it once.

#include "base/Types.h"

typedef struct _GtkWindow GtkWindow;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3Window;

class Gtk3PopupWatch
{
public:
	explicit Gtk3PopupWatch(Gtk3Window& popup);
	~Gtk3PopupWatch();
	Gtk3PopupWatch(const Gtk3PopupWatch&) = delete;
	Gtk3PopupWatch& operator=(const Gtk3PopupWatch&) = delete;

	// The popup is shown: watching begins (once).
	void setUp();
	// The popup closes: every handler goes.
	void close();
	bool isWatching() const { return watching; }
	int32 getSetUpCount() const { return setUps; }
	Gtk3Window& getPopup() const { return popup; }
	bool hasKeyboard() const { return keyboard; }

	// ---- the process-wide occasions ----
	static void menuBarActivated();
	static void applicationDeactivated();
	// A mouse press reached one of our top-level windows (our GDK event handler tells).
	static void pressIn(GtkWindow* window);
	static int32 getWatchCount();

	void closePopup();

private:
	friend struct Gtk3PopupWatchSignals;

	Gtk3Window& popup;
	bool watching = false;
	bool keyboard = false;
	unsigned long focusHandler = 0;
	unsigned long grabHandler = 0;
	unsigned long mapHandler = 0;
	int32 setUps = 0;
};

} // namespace Quillmark::UI::Platform::Gtk3
