#pragma once
// What closes a popup window when the user turns to something else: the in-window menu bar
// activates, the application becomes inactive, a popup that has the keyboard loses it, or a
// popup that never has it sees a press in another of our windows. A press inside the popup
// never closes it. The handlers are connected once, when the popup is first shown (later
// showings keep them), and all go when it closes, so one press closes it once.
// A drag from a popup that has the keyboard ends with GTK letting go of every grab, the
// popup's keyboard too: the focus falls back to the window the window manager focused, and
// comes back once the popup grabs the keyboard again. Those focus changes are the drag's own,
// and are kept from GTK until the popup has the keyboard back.

#include "base/Types.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _GdkEventFocus GdkEventFocus;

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
	// A drag from the popup runs, or it ended and the popup has not got the keyboard back yet.
	bool isHeldByDrag() const { return dragging || regaining; }

	// ---- the process-wide occasions ----
	static void menuBarActivated();
	static void applicationDeactivated();
	// A mouse press reached one of our top-level windows (our GDK event handler tells).
	static void pressIn(GtkWindow* window);
	// A drag from the view starts or ends (our drag source tells).
	static void dragStarted(GtkWidget* view);
	static void dragEnded(GtkWidget* view);
	// True for a focus change that a popup's drag causes: our GDK event handler drops it.
	static bool holdsFocusChange(const GdkEventFocus& event);
	static int32 getWatchCount();

	void closePopup();

private:
	friend struct Gtk3PopupWatchSignals;

	void stopRegaining();

	Gtk3Window& popup;
	bool watching = false;
	bool keyboard = false;
	bool dragging = false;
	bool regaining = false;
	// Ends the regaining should the focus never come back.
	unsigned int regainTimer = 0;
	unsigned long focusHandler = 0;
	unsigned long grabHandler = 0;
	unsigned long mapHandler = 0;
	int32 setUps = 0;
};

} // namespace Quillmark::UI::Platform::Gtk3
