#pragma once
// The GTK platform's message box: a GtkDialog of our own with the style's icon, the message in
// bold, the informative text, the buttons in the order given ("OK" when none), the suppression
// check button and a box into which the accessory plug view attaches. Transient for the active
// window and modal, it runs in our main loop until answered, inside the event handler's modal
// phase (timers and idle work go on). Escape answers the Esc button when the alert has it, else
// ends the alert with 0.

#include "ui/platform/IAlert.h"

#include <functional>

typedef struct _GtkWidget GtkWidget;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3EventHandler;

class Gtk3Alert : public Alert::IDialog
{
public:
	explicit Gtk3Alert(Gtk3EventHandler* eventHandler);

	tresult queryInterface(const FUID& iid, void** object) override;
	// A member of the factory: never destroyed by counting.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// 2 without callback (nothing is shown); else 0 once the callback heard the result.
	tresult run(const Alert::AlertDescription& description) override;

	// Where an alert without the platform's event handler (one shown for a run on another
	// platform) waits for its answer: that run's loop, which serves GLib's context in its
	// rounds. Empty: GLib's context alone.
	using NestedLoop = std::function<void(const std::function<bool()>& done)>;
	void setNestedLoop(NestedLoop loop) { nestedLoop = std::move(loop); }

	// ---- for the tests ----
	// The dialog while an alert runs, else null.
	static GtkWidget* getRunningDialog();
	// The icon name the style shows, and the window's title.
	static const char* iconNameOf(int32 style);
	static const char* titleOf(int32 style);

private:
	Gtk3EventHandler* eventHandler; // the factory's, borrowed
	NestedLoop nestedLoop;
};

} // namespace Quillmark::UI::Platform::Gtk3
