#pragma once
// A window of the headless platform: frame, z-order, visibility, key and main state, modal
// and size state, opacity, and a back buffer (client size times the backing scale) into which
// the pending areas are drawn through the peer's onDraw. Overlays are windows over a parent
// window; they are composited over it by z order and opacity when the parent is captured.

#include "platform/headless/INativeStandIn.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/IMenu.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/ScrollGeometry.h"

#include <string>
#include <utility>
#include <vector>

namespace Quillmark::UI::Platform::Headless {

class Controller;

class HeadlessWindow
: public CountedPlatformObject<IWindow, IWindowScaling, IWindowPixelScrollRect, IOverlay, IWindowOpacityAnimationSupport,
                               IWindowPlacement, IWindowMenuBar, IWindowRecordDrawCommands, IWindowFrameConstraint,
                               IWindowCustomScaling, IWindowFullScreen>
{
public:
	// Answered by headless windows only, so that an object handed in as a parent or handle is
	// recognised without being trusted.
	SW_INTERFACE_IID(0x5E1A0B77, 0x3C6D4F28, 0x9A41E0B2, 0x7D83C615)

	HeadlessWindow(Controller& controller, const WindowDescription& description);
	// A layer over the parent; `framedOnScreen` takes later frames in screen coordinates (an
	// overlay window), else in the parent's.
	HeadlessWindow(Controller& controller, const OverlayDescription& description, HeadlessWindow* parent,
	               bool framedOnScreen = false);

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return CountedPlatformObject::addRef(); }
	uint32 release() override { return CountedPlatformObject::release(); }

	// ---- IWindow ----
	void destroy() override;
	void show(bool show, uint32 flags) override;
	void setTitle(const char16* text, uint32 length) override;
	void setFrame(double x, double y, double width, double height) override;
	void updateNow() override { flush(); }
	void center() override;
	void bringToFront() override;
	void reservedA() override {}
	void invalidateRect(const Geometry::Rect& rect) override;
	void setWindowState(int32 state) override;
	void* getNativeHandle() override { return destroyed ? nullptr : static_cast<void*>(this); }
	void convertToScreen(Geometry::Point& point) override;
	void convertFromScreen(Geometry::Point& point) override;
	void setStyleFlags(uint32 mask, bool on) override;
	void setBackgroundColor(uint32 argb) override { background = argb; }
	void setOpacity(double value) override;
	void scrollRect(const Geometry::Rect& rect, double dx, double dy) override { invalidateRect(rect); }
	void getRodaridRect(int32, Geometry::Rect&) override {}
	void runModal(int32 mode) override;
	int32 getModalState() override;
	void setCanBecomeMain(bool flag) override { canBecomeMain = flag; }
	void setCanBecomeKey(bool flag) override { canBecomeKey = flag; }
	void makeMainWindow() override;
	void makeKeyWindow() override;
	void setDeferFrameUpdates(bool flag) override;
	int32 reservedC() override { return 0; }
	FUnknown* captureImage(double& scale, const Geometry::Rect* rect) override;
	tresult embedPlugView(IPlugView* view, const Geometry::Rect& rect) override;
	// The scripted pointer drives the drag (Controller::beginDrag); the image is not drawn.
	// ResultFalse while another drag runs or without a callback.
	tresult startDrag(IDataSource* data, FUnknown* callback, FUnknown* image) override;
	// -1 (the key is not taken) unless a test sets an answer.
	int32 getKeyState() override { return keyState; }
	void setKeyState(int32 state) { keyState = state; }

	// ---- IWindowScaling ----
	int32 isScalable() override { return 1; }
	Geometry::Rect convertRectToBacking(const Geometry::Rect& rect) override;
	Geometry::Rect convertRectFromBacking(const Geometry::Rect& rect) override;
	Geometry::Point convertPointToBacking(const Geometry::Point& point) override;
	Geometry::Point convertPointFromBacking(const Geometry::Point& point) override;
	double getBackingScaleFactor() override { return backingScale; }
	void reserved1() override {}
	void reserved2() override {}

	// ---- IWindowPixelScrollRect: moves the back buffer's pixels ----
	tresult scrollPixelRect(Geometry::Rect& scrolled, const Geometry::Rect& rect, double dx, double dy) override;

	// ---- IOverlay, IWindowOpacityAnimationSupport ----
	tresult setZPosition(int32 z) override;
	// Recorded: the platform itself shows every opacity at once.
	tresult setOpacityAnimationDuration(float seconds) override;
	// The duration set last, and the one that was in force at the last opacity change.
	float getOpacityAnimationDuration() const { return opacityAnimationDuration; }
	float getLastOpacityChangeDuration() const { return lastOpacityChangeDuration; }

	// ---- IWindowPlacement: the frame the window had when it was last maximized, or the one set ----
	bool getNormalFrame(double& x, double& y, double& width, double& height) override;
	void setNormalFrame(double x, double y, double width, double height) override;

	// ---- IWindowMenuBar: there is no global menu bar, so the window shows the bar it was handed ----
	tresult setMenuBar(IMenu* menuBar, uint32 flags) override;
	void setMenuHidden(bool hidden) override { menuHidden = hidden; }
	bool isMenuShown() override { return !menuHidden; }
	void setMenuBarLines(int32 lines) override { menuBarLines = lines; }
	int32 getMenuBarLines() override { return menuBarLines; }
	// The native menu bar shown (held), null when none.
	IMenu* getMenuBar() const { return menuBar; }
	uint32 getMenuBarFlags() const { return menuBarFlags; }

	// ---- IWindowCustomScaling: kept for the tests ----
	void setCustomScalingFunction(ICustomScalingFunction* function) override { customScaling = function; }
	ICustomScalingFunction* getCustomScalingFunction() const { return customScaling; }
	// How many style changes the toolkit passed on after creation.
	int32 getStyleChangeCount() const { return styleChanges; }

	// ---- IWindowFullScreen: recorded and declined, as a platform without it would ----
	bool requestFullScreen(int32 monitor) override
	{
		fullScreenRequests.push_back(monitor);
		return false;
	}
	// The monitor of every request, in order.
	const std::vector<int32>& getFullScreenRequests() const { return fullScreenRequests; }

	// ---- IWindowRecordDrawCommands, IWindowFrameConstraint: recorded for the tests ----
	tresult recordDrawCommands(FUnknown* recorder, int32 mode) override;
	void setFrameConstraint(int32 flag, int32 value) override;
	int32 getDrawRecordingMode() const { return drawRecordingMode; }
	FUnknown* getDrawRecorder() const { return drawRecorder; }
	// Flag and value of each frame constraint, in order.
	const std::vector<std::pair<int32, int32>>& getFrameConstraints() const { return frameConstraints; }

	// ---- for the platform and the tests ----
	// Draws the pending areas through the peer (and the stand-ins over them).
	void flush();
	bool hasPendingDraw() const { return dirty.count() != 0; }
	const DirtyRects& getPendingRects() const { return dirty; }
	// A new bitmap of the window with its overlays composited, or null.
	IPtr<Graphics::IPlatformBitmap> capture();
	// The composited pixel at a client point (points), 0xAARRGGBB premultiplied; 0 outside.
	uint32 pixelAt(double x, double y);
	Graphics::IPlatformBitmap* getBackBuffer() const { return backBuffer; }

	IWindowPeer* getPeer() const { return peer; }
	bool isDestroyed() const { return destroyed; }
	uint8 getKind() const { return kind; }
	int32 getStyle() const { return style; }
	const std::u16string& getTitle() const { return title; }
	// Screen coordinates; the client area fills the frame (no decorations).
	const Geometry::Rect& getFrame() const { return frame; }
	Geometry::Size getClientSize() const { return frame.size; }
	bool isVisible() const { return visible; }
	bool isKey() const { return key; }
	bool isMain() const { return main; }
	int32 getWindowState() const { return windowState; }
	double getOpacity() const { return opacity; }
	uint32 getBackgroundColor() const { return background; }
	int32 getZPosition() const { return zPosition; }
	// How many frames the toolkit asked for (setFrame calls, deferred ones included).
	int32 getFrameRequestCount() const { return frameRequests; }
	HeadlessWindow* getParentWindow() const { return parentWindow; }
	bool canBeKey() const;
	bool containsScreenPoint(const Geometry::Point& point) const;

	// Native-control stand-ins (not owned; they remove themselves before they go).
	void addStandIn(INativeStandIn* standIn);
	void removeStandIn(INativeStandIn* standIn);
	const std::vector<INativeStandIn*>& getStandIns() const { return standIns; }
	// The stand-in that holds the mouse while a button is down, or null.
	INativeStandIn* getTrackingStandIn() const { return trackingStandIn; }
	void setTrackingStandIn(INativeStandIn* standIn) { trackingStandIn = standIn; }

	// Key and main state as the controller sets them; the peer hears of activation changes.
	void setKeyState(bool on);
	void setMainState(bool on) { main = on; }
	// The overlay leaves the parent's list.
	void forgetOverlay(HeadlessWindow* overlay);

protected:
	void beforeDestruction() override;

private:
	// Keeps the corner on a monitor's work area (not for overlays) and tells the peer.
	void applyFrame(bool keepOnScreen, double x, double y, double width, double height);
	void ensureBackBuffer();
	// The areas cleared and filled with the platform background.
	void erase(Graphics::IDrawDevice& device, const DirtyRectList& areas) const;
	void compositeOverlays(Graphics::IPlatformBitmap* target);

	Controller& controller;
	IWindowPeer* peer = nullptr; // one reference
	uint8 kind = 0;
	int32 style = 0;
	std::u16string title;
	Geometry::Rect frame;
	bool visible = false;
	bool key = false;
	bool main = false;
	bool canBecomeKey = true;
	bool canBecomeMain = true;
	bool destroyed = false;
	int32 modalState = 2;
	int32 windowState = 0;
	double opacity = 1.0;
	float opacityAnimationDuration = 0.0f;
	float lastOpacityChangeDuration = 0.0f;
	Geometry::Rect normalFrame;
	bool normalFrameValid = false;
	bool menuHidden = false;
	int32 menuBarLines = 0;
	uint32 background = 0xFFFFFFFF;
	double backingScale = 1.0;
	bool framesDeferred = false;
	Geometry::Rect deferredFrame{{0, 0}, {-1, -1}};
	int32 zPosition = 0;
	int32 frameRequests = 0;
	HeadlessWindow* parentWindow = nullptr; // overlays: held by a reference
	bool framedOnScreen = false;
	std::vector<HeadlessWindow*> overlays; // not held
	Graphics::IPlatformBitmap* backBuffer = nullptr; // one reference
	DirtyRects dirty;
	std::vector<INativeStandIn*> standIns;
	INativeStandIn* trackingStandIn = nullptr;
	IPtr<IMenu> menuBar;
	uint32 menuBarFlags = 0;
	int32 drawRecordingMode = 0;
	IPtr<FUnknown> drawRecorder;
	std::vector<std::pair<int32, int32>> frameConstraints;
	std::vector<int32> fullScreenRequests;
	IPtr<ICustomScalingFunction> customScaling;
	int32 styleChanges = 0;
	int32 keyState = -1;
};

} // namespace Quillmark::UI::Platform::Headless
