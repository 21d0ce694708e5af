#pragma once
// The headless platform's wrapper that embeds a plug view in a window: it owns a container (the
// native view the plug view attaches to), keeps the container's frame in step with the
// toolkit's layout, scales by the render scale, passes focus, wheel and key calls on, and
// relays the plug view's resize requests to the toolkit's hosting view.

#include "ui/platform/IPlugViewWrapperView.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/PlugViewPlacement.h"

namespace Quillmark::UI::Platform::Headless {

class HeadlessWindow;

// The native view that a wrapper hands out. Platform code that is given a parent pointer asks
// `find` first: only containers that live are ever used.
class StandInContainer
{
public:
	explicit StandInContainer(HeadlessWindow* window);
	~StandInContainer();
	StandInContainer(const StandInContainer&) = delete;
	StandInContainer& operator=(const StandInContainer&) = delete;

	// The container behind a native parent pointer, or null for a pointer this platform did not
	// hand out (it is never dereferenced then).
	static StandInContainer* find(const void* nativeView);

	// Null once the window went.
	HeadlessWindow* getWindow() const { return window; }
	void forgetWindow() { window = nullptr; }
	// In the window's client coordinates (points).
	const Geometry::Rect& getFrame() const { return frame; }
	void setFrame(const Geometry::Rect& rect) { frame = rect; }

private:
	HeadlessWindow* window;
	Geometry::Rect frame;
};

class HeadlessPlugViewWrapper : public CountedPlatformObject<IPlugViewWrapperView, IPlugFrame>
{
public:
	// Null unless the description's platform window is a headless window.
	static IPlugViewWrapperView* create(const PlugViewHostDescription& description);

	tresult queryInterface(const FUID& iid, void** object) override;

	// IPlugFrame: the plug view asks for a new size.
	tresult requestViewResize(IPlugView* view, PlugViewRect* proposed) override { return resizeView(proposed); }

	tresult resizeView(PlugViewRect* rect) override;
	void* getNativeView() override { return &container; }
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
	void onBackingScaleChanged(double scale) override {}
	void onRenderScaleChanged(double scale) override;

	double getScale() const { return scale; }
	const StandInContainer& getContainer() const { return container; }

private:
	HeadlessPlugViewWrapper(const PlugViewHostDescription& description, HeadlessWindow* window);
	~HeadlessPlugViewWrapper() override;

	IFramePlugView* host; // outlives the wrapper
	IPtr<IPlugView> plugView;
	StandInContainer container;
	bool resizing = false;
	bool attached = false;
	double scale = 1.0;
	PlugViewPlacement placement;

	tresult applyViewRect(const Geometry::Rect& plugRect, const Geometry::Rect& frame);
};

} // namespace Quillmark::UI::Platform::Headless
