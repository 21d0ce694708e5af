#pragma once
// A window: a view whose children are the window's content. This is the window without a
// platform window: invalidations collect in its dirty-rectangle list, the screen position is
// its frame origin, and a drawing pass renders a list of rectangles into a device that the
// caller hands in (an offscreen here).

#include "graphics/gtk/Brush.h"
#include "gui/view/IInnerResizeHandler.h"
#include "gui/view/UScheme.h"
#include "gui/view/UView.h"
#include "gui/window/ICloseWindowNotification.h"
#include "ui/platform/DirtyRectList.h"
#include "ui/platform/IWindow.h"

#include <functional>
#include <vector>

namespace Quillmark {

namespace GTK {
class IPhysicalDevice;
class PhysicalDevice;
}
namespace UI {
class IWindowRenderListener;
} // namespace UI
namespace Graphics {
class IDrawDevice;
class IDirtyRectList;
class IGraphicsPath;
} // namespace Graphics
class IDataSource;
class UOverlayView;

class UWindow : public UView
{
public:
	SW_OBJECT_CLASS(UWindow, UView)
	SW_CLASS_RECORD

	// The kinds of window, as getWindowType answers them.
	enum WindowType : int32
	{
		kDocumentWindow = 0,
		kPanelWindow = 1,
		kModalWindow = 2,
		kPopupWindow = 3,
		kFullScreenWindow = 4,
		kDesktopWindow = 5,
		kOverlayWindow = 6,
		kChildWindow = 7
	};

	UWindow();
	UWindow(const Rect& rect, uint32 style, const char16* title);
	~UWindow() override;

	// ---- view operations ----
	// In the window's local coordinates.
	bool invalidRect(const Rect& rect) override;
	bool invalidRect(const Geometry::Rect& rect) override;
	// A window attaches itself when opened and answers for its own open state.
	bool open() override;
	bool close() override;
	bool isOpen() const override { return hasFlag(kOpen); }
	bool isVisible() const override { return !hasFlag(kHidden); }
	bool getMouseLocation(Point& where) const override;
	uint32 getMouseButtons() const override { return mouseButtons; }
	void drawBackground(const Rect& updateRect) override;
	UWindow* getWindow() const override { return const_cast<UWindow*>(this); }
	// The window's own scheme when it has one.
	UScheme* getScheme() const override;
	// True while a platform window with a native window exists.
	bool isWindowLive() const override;
	// The native window behind this one, null without one.
	virtual void* getNativeWindow() const;
	// The platform window (borrowed), null before realisation.
	UI::Platform::IWindow* getPlatformWindow() const { return platformSlot.window.get(); }

	// ---- window operations ----
	// A plain window counts as a document window; special windows answer their own kind.
	virtual int32 getWindowType() const { return kDocumentWindow; }
	const String& getTitle() const { return title; }
	uint32 getStyle() const { return style; }
	// A view left the window tree: the window forgets it (or the view holding it) as focus view.
	void releaseMouseCapture(UView* view);
	// The view that moved holds the window's focus view.
	virtual void onViewMoved(UView* focus) {}
	UView* getFocusView() const { return focusView; }
	void setFocusView(UView* view)
	{
		focusView = view;
		showFocusFrame(view);
	}

	// Holds a reference; null returns to the inherited scheme.
	void setScheme(UScheme* value);
	void setBackgroundBrush(const GTK::Brush& brush) { background = brush; }
	const GTK::Brush& getBackgroundBrush() const { return background; }

	// The views registered with the window (view flag kRegisteredWithWindow).
	void rememberView(UView* view);
	void forgetView(UView* view);
	bool remembersView(const UView* view) const;

	double getRenderScaleFactor() const { return renderScale; }
	// Scales that are not finite or not above 0 are refused; the platform window follows.
	void setRenderScaleFactor(double factor);
	// The backing scale of the window's context times the render scale.
	double getPixelScaleFactor() const;

	// Told once when the window closes or, still registered, is destroyed.
	void addCloseNotification(ICloseWindowNotification* notification);
	void removeCloseNotification(ICloseWindowNotification* notification);
	// Render listeners of the window's context, which hear the pre-render step of every pass.
	static bool addPreRenderListener(UWindow* window, UI::IWindowRenderListener* listener);
	static bool removePreRenderListener(UWindow* window, UI::IWindowRenderListener* listener);

	// The mouse as the window last heard of it: position in window coordinates, buttons.
	void setLastMouse(const Point& position, uint32 buttons);
	// The handler of drags between the children of resizable containers, made on first use
	// for the window's view tree; it sees the window's mouse downs, ups and moves first.
	IInnerResizeHandler* getInnerResizeHandler();

	// ---- geometry, screens and drawing ----
	// The frame origin is the window's screen position; the client size is its content size.
	// An explicit position cancels centring on open; the point is kept on a monitor.
	void setPosition(const Point& where);
	Point getPosition() const;
	// The client size, clamped to the size constraints.
	void setSize(const Point& size);
	Point getSize() const { return getClientSize(); }
	// Moves the view frame only, never the platform window.
	void setFrameOrigin(const Point& where);
	// Minimum width, minimum height, maximum width, maximum height (left, top, right, bottom);
	// only values above 0 are taken, then the size is clamped.
	void setSizeConstraints(const Rect& limits);
	Rect getSizeConstraints() const;
	void applySizeConstraints();
	// Clamps a frame so that its client part obeys the constraints; true when it was unchanged.
	bool constrainSize(Rect& frame) const;
	// The platform centres a realised window; otherwise the first open centres it.
	void center();
	void sizeToFit(int32 extraWidth, int32 extraHeight) override;
	int32 checkSizeRequest(Geometry::Rect& rect, bool invalidate) override;

	// False keeps the window wherever it is put.
	virtual bool shouldKeepOnScreen() const { return true; }
	// Moves a frame origin so that enough of the window stays on a monitor; true when it
	// changed the point.
	bool keepOnScreen(Point& where) const;
	// True when the window is on that monitor afterwards.
	bool moveToMonitor(int32 index);
	// The monitor under the centre of the window, -1 when none.
	int32 getMonitorIndex() const;

	// While set, position and size changes stay in the view and reach the platform window as
	// one frame when collecting ends.
	void setCollectUpdates(bool on);
	bool isCollectingUpdates() const { return geometry.collectUpdates; }
	class CollectUpdatesGuard
	{
	public:
		explicit CollectUpdatesGuard(UWindow& window) : window(window), before(window.isCollectingUpdates())
		{
			window.setCollectUpdates(true);
		}
		~CollectUpdatesGuard() { window.setCollectUpdates(before); }
		CollectUpdatesGuard(const CollectUpdatesGuard&) = delete;
		CollectUpdatesGuard& operator=(const CollectUpdatesGuard&) = delete;

	private:
		UWindow& window;
		bool before;
	};

	// The platform window moved or resized. Origins are screen positions, sizes the window's
	// own units (the platform window's wrapper applies the render scale).
	void frameChanged(const Rect& frame, const Rect& client);

	// Window and screen coordinates: through the platform window when there is one.
	void convertToScreen(Point& point) const;
	void convertFromScreen(Point& point) const;
	void convertToScreen(Geometry::Point& point) const;
	void convertFromScreen(Geometry::Point& point) const;
	void convertRectToScreen(Rect& rect) const;
	void convertRectFromScreen(Rect& rect) const;
	// A rectangle of a view in window coordinates, scaled by the render scale when asked.
	Geometry::Rect viewRectToWindow(const UView* view, const Geometry::Rect& rect, bool scaled) const;

	// A rectangle in window coordinates for the platform window; dropped while drawing or
	// opening, without a platform window, outside the exclusive redraw window, when empty or
	// not finite.
	virtual void invalidateWindowRect(const Geometry::Rect& rect);
	// Unless updates are collected, the platform window redraws now.
	virtual void updateWindow();
	// While set, only that window and overlay windows take invalidations. Not held: a window
	// that closes or goes clears it.
	static void setExclusiveRedrawWindow(UWindow* window);
	static UWindow* getExclusiveRedrawWindow();

	// The platform's draw entry: every dirty rectangle (client coordinates) is drawn into the
	// device; the drawn list, when given, receives them. True when the pass ran.
	bool drawWindow(Graphics::IDrawDevice* device, const Graphics::IDirtyRectList& dirty,
	                Graphics::IDirtyRectList* drawn);
	// The same pass into a device of the toolkit, with the window's own list of rectangles.
	void drawWindow(GTK::PhysicalDevice& device, const DirtyRectList& rects);
	// Hooks around each drawing pass.
	virtual void willDraw(const std::vector<Geometry::Rect>& rects) {}
	virtual void didDraw() {}
	// A remembered view that covers the area draws instead of the tree.
	int32 draw(const Rect& updateRect) override;
	bool hasBeenDrawn() const { return geometry.drawn; }
	// Set for the duration of open; invalidations are ignored meanwhile.
	bool isOpening() const { return geometry.opening; }
	// The window is dragged by a mouse-down on its content; it is not kept on screen then.
	bool isMovingByMouse() const { return geometry.movingByMouse; }
	bool isDrawingNow() const { return geometry.drawingNow; }
	// The bounding rectangle of the last pass's dirty region.
	const Geometry::Rect& getLastDirtyBounds() const { return geometry.dirtyBounds; }

	// ---- focus frame ----
	// In "focusnavigation" windows a ring is drawn around the focus view, on an overlay that
	// follows the view; null (or a window without the style) draws none.
	void showFocusFrame(UView* view);
	UOverlayView* getFocusFrameOverlay() const;
	// Draws the ring in place of the window's own (device, path, overlay origin and size,
	// margins, ring margins); empty by default.
	using FocusRingProcedure =
	    std::function<void(Graphics::IDrawDevice& device, Graphics::IGraphicsPath* path, const Geometry::Point& origin,
	                       const Geometry::Size& size, const Geometry::Point& margin, const Geometry::Point& ringMargin)>;
	static void setFocusRingProcedure(FocusRingProcedure procedure);

	// Windows that are never realised (render windows, unrealised overlays) keep their
	// invalidations in this list instead.
	const DirtyRectList& getDirtyRects() const { return dirtyRects; }
	void clearDirtyRects() { dirtyRects.removeAll(); }

	// ---- platform window ----
	// The toolkit's mouse kinds, as the platform's window peer hands them in.
	enum MouseKind : int32
	{
		kMouseMove = 0,
		kMouseLeave = 1,
		kMouseDown = 2,
		kMouseUp = 3
	};

	// Realises the window through the platform seam (the owner's native window, open flag 1);
	// true when a platform window is set.
	bool createPlatformWindow(UWindow* owner = nullptr);
	// Takes a reference, passes the render scale on; the previous one is destroyed.
	void setPlatformWindow(UI::Platform::IWindow* window);
	// Tears the platform window down and drops it.
	void destroyPlatformWindow();
	// 1 when the stored per-type settings are applied already.
	bool hasAppliedDefaults() const { return appliedDefaults; }
	void setAppliedDefaults(bool on) { appliedDefaults = on; }
	void setBackingScale(double scale);

	// 0 normal, 1 minimised, 2 maximised: "MsgWindowMinimized", "MsgWindowMaximized".
	void onWindowStateChanged(uint8 state);
	int32 getWindowState() const { return windowState; }
	void beginSizing() { sizing = true; }
	void endSizing() { sizing = false; }
	bool isSizing() const { return sizing; }
	void onActivate(bool active) override;
	bool isActive() const { return active; }
	// Without a redraw.
	void setHiddenFlag(bool hidden) { setFlag(kHidden, hidden); }
	// True when the window agrees to close (then it closes).
	virtual bool requestClose();
	// True when the event was handled; the point is in window coordinates.
	bool dispatchMouse(int32 kind, const Geometry::Point& where, uint32 buttons, int32 modifiers, uint32 flags,
	                   uint64 time);
	// The drag kinds 1 enter, 2 move, 3 drop, 0 leave; answers a result code (3 refused).
	virtual int32 dispatchDragEvent(int32 kind, IDataSource* data, int32 value, void* extra,
	                                const Geometry::Point& where);

protected:
	// Set by windows that are never realised, which keep their own dirty list.
	void keepDirtyList(bool on) { geometry.keepsDirtyList = on; }
	// Replaces the minimum size without resizing (windows that render at any size).
	void initMinimumSize(const Point& size) { geometry.minimumSize = size; }

private:
	// Geometry and drawing state.
	struct GeometryState
	{
		Point minimumSize{80, 20};
		Point maximumSize{2147483647, 2147483647};
		bool collectUpdates = false;
		bool collectStored = false;
		Point collectPosition;
		Point collectClientSize;
		bool drawn = false;
		bool drawingNow = false;
		bool keepsDirtyList = false;
		bool opening = false;
		bool movingByMouse = false;
		Geometry::Rect dirtyBounds;
	};
	GeometryState geometry;
	// The focus frame: its overlay and the listener that follows the focus view. A copy of the
	// window has none of its own.
	class FocusViewListener;
	struct FocusFrameSlot
	{
		FocusFrameSlot() = default;
		FocusFrameSlot(const FocusFrameSlot&) {}
		FocusFrameSlot& operator=(const FocusFrameSlot&) { return *this; }
		~FocusFrameSlot();
		FocusViewListener* listener = nullptr;
		UOverlayView* overlay = nullptr; // one reference
	};
	FocusFrameSlot focusFrame;
	void drawFocusFrame(const UI::ViewDrawData& data);
	void notifyFrameRequest();
	// The exclusive redraw window is held raw: a window that closes or goes clears it.
	void forgetExclusiveRedraw();

	// A copy of the window makes its own handler.
	struct InnerResizeSlot
	{
		InnerResizeSlot() = default;
		InnerResizeSlot(const InnerResizeSlot&) {}
		InnerResizeSlot& operator=(const InnerResizeSlot&) { return *this; }
		Core::ReferencePtr<IInnerResizeHandler> handler;
	};

	void notifyClosed();
	void preRender(UI::ViewDrawData& data);

	String title;
	uint32 style = 0;
	UView* focusView = nullptr;
	IPtr<UScheme> scheme;
	std::vector<UView*> registeredViews;
	DirtyRectList dirtyRects;
	Point lastMousePosition;
	bool lastMousePositionValid = false;
	uint32 mouseButtons = 0;
	GTK::Brush background;
	double renderScale = 1.0;
	std::vector<ICloseWindowNotification*> closeNotifications;
	InnerResizeSlot innerResize;
	// A copy of the window has no platform window of its own.
	struct PlatformSlot
	{
		PlatformSlot() = default;
		PlatformSlot(const PlatformSlot&) {}
		PlatformSlot& operator=(const PlatformSlot&) { return *this; }
		IPtr<UI::Platform::IWindow> window;
	};
	PlatformSlot platformSlot;
	int32 windowState = 0;
	bool appliedDefaults = false;
	bool sizing = false;
	bool active = false;
};

} // namespace Quillmark
