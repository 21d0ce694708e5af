#pragma once
// Binding a toolkit window to a platform window: the peer that forwards the platform window's
// events to the window, the desktop and the controller, and the wrapper through which the
// toolkit calls the platform window, scaling coordinates by the window's render scale.

#include "ui/platform/IWindow.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark {
class UWindow;
}

namespace Quillmark::UI::Platform {

// A new platform window for the toolkit window (one reference), or null. The answer is a
// wrapper even when the platform made no window; its calls then reach nothing.
IWindow* createWindow(UWindow* window, void* parent, void* owner, uint8 openFlag);
// A new overlay over the parent platform object, or null.
IWindow* createOverlay(UWindow* window, FUnknown* parent, const Geometry::Rect& rect);

// Writes each platform event the peers receive to the platform logger channel.
void setEventTracing(bool on);
bool isEventTracing();

// Scale factors that differ by at most the double epsilon count as equal.
bool isSameScale(double a, double b);
// Truncates towards zero, saturating at the int32 range; not a number gives 0.
int32 saturateToInt32(double value);

class WindowPeerImpl : public CountedPlatformObject<IWindowPeer>
{
public:
	explicit WindowPeerImpl(UWindow* window) : window(window) {}

	tresult queryInterface(const FUID& iid, void** object) override;

	tresult onDragEvent(const DragEventRecord& event, int32& result) override;
	tresult onFrameChanged(const Geometry::Rect& frame, const Geometry::Rect& client) override;
	tresult onBackingScaleChanged(double scale) override;
	tresult onWindowStateChanged(uint8 state, double value) override;
	tresult onSizingBegin() override;
	tresult onSizingEnd() override;
	tresult onActivate(bool active) override;
	tresult onShown(bool visible) override;
	tresult onCloseRequest() override;
	tresult onConstrainFrame(Geometry::Rect& rect) override;
	tresult onDraw(const DrawEventRecord& event) override;
	tresult onRenderInto(Graphics::IDrawDevice* device, const Geometry::Rect& rect) override;
	tresult onMouseEvent(const MouseEventRecord& event) override;
	tresult onMouseWheel(const WheelEventRecord& event) override;
	tresult onKeyEvent(const KeyEventRecord& event) override;
	tresult getSizeConstraints(Geometry::Size& minimum, Geometry::Size& maximum) override;
	tresult getFrameAndClientRect(Geometry::Rect& frame, Geometry::Rect& client) override;

	UWindow* getWindow() const { return window; }
	// The window is going: every later event answers 1 and reaches nothing.
	void unbind() { window = nullptr; }

private:
	double renderScale() const;

	UWindow* window;
};

// Forwards every call to the platform window it owns; other interfaces are asked of it.
class WindowDelegate : public CountedPlatformObject<IWindow>
{
public:
	explicit WindowDelegate(IWindow* wrapped);
	~WindowDelegate() override;

	tresult queryInterface(const FUID& iid, void** object) override;

	IWindow* getWrapped() const { return wrapped; }

	void destroy() override;
	void show(bool show, uint32 flags) override;
	void setTitle(const char16* text, uint32 length) override;
	void setFrame(double x, double y, double width, double height) override;
	void updateNow() override;
	void center() override;
	void bringToFront() override;
	void reservedA() override;
	void invalidateRect(const Geometry::Rect& rect) override;
	void setWindowState(int32 state) override;
	void* getNativeHandle() override;
	void convertToScreen(Geometry::Point& point) override;
	void convertFromScreen(Geometry::Point& point) override;
	void setStyleFlags(uint32 mask, bool on) override;
	void setBackgroundColor(uint32 argb) override;
	void setOpacity(double opacity) override;
	void scrollRect(const Geometry::Rect& rect, double dx, double dy) override;
	void getRodaridRect(int32 styleType, Geometry::Rect& rect) override;
	void runModal(int32 mode) override;
	int32 getModalState() override;
	void setCanBecomeMain(bool flag) override;
	void setCanBecomeKey(bool flag) override;
	void makeMainWindow() override;
	void makeKeyWindow() override;
	void setDeferFrameUpdates(bool flag) override;
	int32 reservedC() override;
	FUnknown* captureImage(double& scale, const Geometry::Rect* rect) override;
	tresult embedPlugView(IPlugView* view, const Geometry::Rect& rect) override;
	tresult startDrag(IDataSource* data, FUnknown* callback, FUnknown* image) override;
	int32 getKeyState() override;

protected:
	void beforeDestruction() override;

	IWindow* wrapped;
};

class RenderScalableWindow : public WindowDelegate, public IRenderScalableWindow, public IWindowPixelScrollRect
{
public:
	// Holds a reference on the peer until destroy: the platform may drop its own earlier.
	RenderScalableWindow(IWindow* wrapped, WindowPeerImpl* peer) : WindowDelegate(wrapped), peer(peer) {}

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return WindowDelegate::addRef(); }
	uint32 release() override { return WindowDelegate::release(); }

	void destroy() override;
	void setFrame(double x, double y, double width, double height) override;
	void invalidateRect(const Geometry::Rect& rect) override;
	void convertToScreen(Geometry::Point& point) override;
	void convertFromScreen(Geometry::Point& point) override;
	void scrollRect(const Geometry::Rect& rect, double dx, double dy) override;
	FUnknown* captureImage(double& scale, const Geometry::Rect* rect) override;
	tresult embedPlugView(IPlugView* view, const Geometry::Rect& rect) override;

	// Scales that are not finite or not above 0 are refused.
	void setRenderScaleFactor(double scale) override;
	double getRenderScaleFactor() override { return renderScale; }

	tresult scrollPixelRect(Geometry::Rect& scrolled, const Geometry::Rect& rect, double dx, double dy) override;

	IWindowPeer* getPeer() const { return peer.get(); }

protected:
	Geometry::Rect scaled(const Geometry::Rect& rect) const;
	void beforeDestruction() override;

	double renderScale = 1.0;
	IPtr<WindowPeerImpl> peer;
};

class RenderScalableOverlay : public RenderScalableWindow
{
public:
	using RenderScalableWindow::RenderScalableWindow;

	// All four values are scaled.
	void setFrame(double x, double y, double width, double height) override;
};

} // namespace Quillmark::UI::Platform
