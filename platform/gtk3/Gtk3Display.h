#pragma once
// GTK starts once per process, on the display that GDK finds (X11, or Wayland where GDK runs
// on it).

namespace Quillmark::UI::Platform::Gtk3 {

// Starts GTK the first time; false (and the reason logged) when there is no display. Later
// calls answer what the first one found.
bool startGtk();
// True on GDK's X11 back end, where screen capture and pointer warps work.
bool isX11();

} // namespace Quillmark::UI::Platform::Gtk3
