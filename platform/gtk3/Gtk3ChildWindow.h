#pragma once
// The window peer of a toolkit child window (kind 8): instead of a window of its own, its view
// widget sits inside a host the toolkit names as parent: one of our top-level windows (its
// view goes into the window's plug layer) or a container we handed out (a plug-view container,
// an alert's accessory box, a file chooser's extra widget), which registers itself as a host.
// A handle that is neither is refused: it is only compared, never trusted. The frame is a frame
// in the host's coordinates; because the host's window may move or resize at any time, its
// configure events report the child's frame to the peer again. When the view moves into
// another window the watch moves along; when the host goes first, the view is taken out of it
// and the peer stays without a window until it is destroyed.

#include "platform/gtk3/Gtk3BaseWindow.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventConfigure GdkEventConfigure;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3ChildWindow : public Gtk3BaseWindow
{
public:
	// Null when the parent handle is not a host.
	static Gtk3ChildWindow* create(const WindowDescription& description);

	// Containers that child windows may go into (weakly kept: a destroyed container is gone).
	static void registerHostContainer(GtkWidget* container);
	static void unregisterHostContainer(GtkWidget* container);
	static bool isHostContainer(GtkWidget* container);

	// ---- IWindow ----
	void destroy() override;
	void show(bool visible, uint32 flags) override;
	void setFrame(double x, double y, double width, double height) override;
	void updateNow() override;
	void* getNativeHandle() override;
	void convertToScreen(Geometry::Point& point) override;
	void convertFromScreen(Geometry::Point& point) override;
	double getBackingScaleFactor() override;
	// ---- IGtk3BaseWindow: the top-level the view is in now (null outside any) ----
	GtkWindow* getNativeWindow() override { return hostWindow; }

	// ---- for the platform and its tests ----
	GtkWidget* getHost() const { return host; }
	bool isWatchingWindow() const { return configureHandler != 0; }
	const Geometry::Rect& getFrame() const { return frame; }
	// The view widget changed its top-level (or left every one).
	void onViewMovedToWindow();

protected:
	~Gtk3ChildWindow() override;

private:
	Gtk3ChildWindow(const WindowDescription& description, GtkWidget* host);
	void reportFrame();
	void watch(GtkWindow* topLevel);
	void unwatch();
	void hostGone();
	void place();

	friend struct Gtk3ChildWindowSignals;

	GtkWidget* host = nullptr; // not held; watched for its destruction
	GtkWindow* hostWindow = nullptr; // the top-level the view is in, not held
	unsigned long configureHandler = 0;
	unsigned long hostDestroyHandler = 0;
	Geometry::Rect frame;
};

} // namespace Quillmark::UI::Platform::Gtk3
