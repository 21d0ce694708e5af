// The entries of the GTK platform module: the program loads the module beside it only when a
// display is there and it has something to show (a hidden run's first alert), so that a run
// without one never loads GTK and the libraries it brings. The
// module holds the GTK platform; the rest of the framework is the program's own (the program
// exports to the module the names it uses).
#include "platform/gtk3/Gtk3Alert.h"
#include "platform/gtk3/Gtk3Application.h"
#include "platform/gtk3/Gtk3Display.h"
#include "platform/gtk3/Gtk3Factory.h"

#include <gtk/gtk.h>

// Starts GTK on the display; when it started, names the program's application class and
// registers the platform. False when GTK could not start (nothing was registered).
extern "C" __attribute__((visibility("default"))) bool
shelfwrightStartGtkPlatform(const Quillmark::UI::Platform::Gtk3::Gtk3Application::PrincipalFactory* principal)
{
	using namespace Quillmark::UI::Platform::Gtk3;
	if(!startGtk())
		return false;
	Gtk3Application::setPrincipalFactory(principal ? *principal : Gtk3Application::PrincipalFactory());
	registerPlatform();
	return true;
}

namespace {

// Hears the alert's answer.
struct AlertAnswer : Quillmark::UI::Platform::Alert::ICallback
{
	Quillmark::tresult queryInterface(const Quillmark::FUID& iid, void** object) override
	{
		if(!object)
			return Quillmark::ResultInvalidArgument;
		if(iid == Quillmark::UI::Platform::Alert::ICallback::iid || iid == Quillmark::FUnknown::iid)
		{
			*object = static_cast<Quillmark::UI::Platform::Alert::ICallback*>(this);
			return Quillmark::ResultOk;
		}
		*object = nullptr;
		return Quillmark::ResultNoInterface;
	}
	// Lives on the stack of the one alert.
	Quillmark::uint32 addRef() override { return 1000; }
	Quillmark::uint32 release() override { return 1000; }
	void onResult(Quillmark::int32 pressed, bool checked) override
	{
		heard = true;
		button = pressed;
		suppressed = checked;
	}
	bool heard = false;
	Quillmark::int32 button = 0;
	bool suppressed = false;
};

// Closes the running alert once the run is to stop, as its window's close would.
gboolean closeOnStop(gpointer stopped)
{
	auto* check = reinterpret_cast<bool (*)()>(stopped);
	if(GtkWidget* dialog = Quillmark::UI::Platform::Gtk3::Gtk3Alert::getRunningDialog(); dialog && check && check())
		gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
	return G_SOURCE_CONTINUE;
}

} // namespace

// Shows one alert on the display for a run on another platform (a hidden run, which shows
// nothing else), as the GTK platform shows it. GTK starts for the first one, without setting the
// process's locale: the run's other threads read it meanwhile. An accessory view belongs to the
// other platform and is left out. The alert closes (answer 0) once `stopped` says the run is to
// stop. False when GTK could not start (nothing was shown).
extern "C" __attribute__((visibility("default"))) bool
shelfwrightShowGtkAlert(const Quillmark::UI::Platform::Alert::AlertDescription* description, Quillmark::int32* button,
                        bool* suppressed, bool (*stopped)())
{
	using namespace Quillmark::UI::Platform;
	static const bool started = [] {
		gtk_disable_setlocale();
		return Gtk3::startGtk();
	}();
	if(!started || !description)
		return false;
	AlertAnswer answer;
	Alert::AlertDescription shown = *description;
	shown.accessoryView = nullptr;
	shown.callback = &answer;
	static Gtk3::Gtk3Alert alert(nullptr);
	const guint watch = stopped ? g_timeout_add(100, closeOnStop, reinterpret_cast<gpointer>(stopped)) : 0;
	const bool ran = alert.run(shown) == Quillmark::ResultOk;
	if(watch)
		g_source_remove(watch);
	if(!ran || !answer.heard)
		return false;
	if(button)
		*button = answer.button;
	if(suppressed)
		*suppressed = answer.suppressed;
	return true;
}
