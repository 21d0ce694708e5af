#pragma once
// Shows a plug view (a plug-in's view, or a native control) inside one of our windows: the
// wrapper owns a container, an event box with a window of its own (so that it clips what the
// plug view puts in it), placed in the window's plug layer at the view rectangle times the
// render scale; the plug view attaches to it as an "NSView" parent. The container's size
// changes only through the wrapper: what its children ask for does not grow it. A press inside
// tells the hosting view (which takes the focus), except in an inactive window with Control
// held. Calls into the plug view that throw are caught: the message goes to the hosting view's
// exception report and the call answers 1. The container is a host for child windows.

#include "ui/platform/IPlugViewWrapperView.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/PlugViewPlacement.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkGesture GtkGesture;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3Window;

class Gtk3PlugViewWrapper : public CountedPlatformObject<IPlugViewWrapperView, IPlugFrame>
{
public:
	// Null unless the description's window is one of our top-level windows.
	static IPlugViewWrapperView* create(const PlugViewHostDescription& description);

	tresult queryInterface(const FUID& iid, void** object) override;

	// ---- IPlugFrame: the plug view asks for a new size ----
	tresult requestViewResize(IPlugView*, PlugViewRect* proposed) override { return resizeView(proposed); }

	// ---- IPlugViewWrapperView ----
	tresult resizeView(PlugViewRect* rect) override;
	void* getNativeView() override { return container; }
	// The plug rectangle and the frame, both in toolkit units.
	void setFrame(const Geometry::Rect& rect, const Geometry::Rect& visible) override;
	const char8* getPlatformType() override { return kPlatformTypeNSView; }
	tresult attach(double contentScale) override;
	tresult detach() override;
	void setFocus(bool focus) override;
	void onWheel(float distance) override;
	tresult onKeyDown(char16 character, int16 virtualKey, int16 modifiers) override;
	tresult onKeyUp(char16 character, int16 virtualKey, int16 modifiers) override;
	tresult constrainSize(Geometry::Rect& rect) override;
	Geometry::Size convertSize(double width, double height) override;
	void onBackingScaleChanged(double) override {}
	void onRenderScaleChanged(double scale) override;

	// ---- for the platform and its tests ----
	double getScale() const { return scale; }
	GtkWidget* getContainer() const { return container; }
	// The container's frame in the window's plug layer (pixels of the layer, points).
	const Geometry::Rect& getContainerFrame() const { return containerFrame; }
	bool isAttached() const { return attached; }
	// Whether a press tells the hosting view: always in the active window, in an inactive one
	// only without Control.
	static bool pressTellsHost(bool windowActive, bool controlHeld);

protected:
	~Gtk3PlugViewWrapper() override;

private:
	Gtk3PlugViewWrapper(const PlugViewHostDescription& description, GtkWidget* layer);
	tresult applyViewRect(const Geometry::Rect& plugRect, const Geometry::Rect& frame);
	void placeContainer(const Geometry::Rect& frame);
	void pressed();
	template <class Call>
	tresult guarded(Call call);

	friend struct Gtk3PlugViewWrapperSignals;

	IFramePlugView* host; // outlives the wrapper
	IPtr<IPlugView> plugView;
	GtkWidget* layer = nullptr; // the window's plug layer (the container is its child)
	GtkWidget* container = nullptr; // one reference
	GtkGesture* pressWatch = nullptr;
	Geometry::Rect containerFrame;
	PlugViewPlacement placement;
	bool resizing = false;
	bool attached = false;
	double scale = 1.0;
};

} // namespace Quillmark::UI::Platform::Gtk3
