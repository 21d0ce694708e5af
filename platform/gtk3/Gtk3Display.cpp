/*
 * Starts GTK at most once, keeps the outcome and tells which back end GDK chose.
 */
#include "platform/gtk3/Gtk3Display.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <mutex>

namespace Quillmark::UI::Platform::Gtk3 {

bool startGtk()
{
	static std::once_flag started;
	static bool available = false;
	std::call_once(started, [] {
		// gtk_init_check reports a failure where gtk_init would end the program. A second thread
		// waits in call_once until the outcome is set.
		available = gtk_init_check(nullptr, nullptr);
		if(!available)
			std::fprintf(stderr, "Shelfwright: GTK could not open a display (DISPLAY=\"%s\", WAYLAND_DISPLAY=\"%s\")\n",
			             g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "", g_getenv("WAYLAND_DISPLAY") ? g_getenv("WAYLAND_DISPLAY") : "");
	});
	return available;
}

bool isX11()
{
	GdkDisplay* display = gdk_display_get_default();
	return display && GDK_IS_X11_DISPLAY(display);
}

} // namespace Quillmark::UI::Platform::Gtk3
