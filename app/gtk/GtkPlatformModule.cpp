// The entry of the GTK platform module: the program loads the module beside it only when a
// display is there, so that a run without one never loads GTK and the libraries it brings. The
// module holds the GTK platform; the rest of the framework is the program's own (the program
// exports to the module the names it uses).
#include "platform/gtk3/Gtk3Application.h"
#include "platform/gtk3/Gtk3Display.h"
#include "platform/gtk3/Gtk3Factory.h"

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
