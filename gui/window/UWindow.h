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
#include "ui/platform/IMenu.h"
#include "ui/platform/IWindow.h"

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
} // namespace Graphics
class IDataSource;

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
	// Shows a platform popup menu over the window at the rectangle (window coordinates) and
	// answers the platform's result; 4 without a platform window.
	virtual tresult popupMenu(const IPtr<UI::Platform::IPopupMenu>& menu, Geometry::VRect<double> rect,
	                          const UI::Platform::DefaultMenuItem& defaultItem);
	uint32 getStyle() const { return style; }
	// The client size, clamped to the size limits.
	void setSize(const Point& size);
	Point getSize() const { return getClientSize(); }
	// Minimum width, minimum height, maximum width, maximum height (left, top, right, bottom);
	// only values above 0 are taken, then the size is clamped.
	void setSizeLimits(const Rect& limits);
	Rect getSizeLimits() const;

	// A view left the window tree: the window forgets it (or the view holding it) as focus view.
	void releaseMouseCapture(UView* view);
	// The view that moved holds the window's focus view.
	virtual void onViewMoved(UView* focus) {}
	UView* getFocusView() const { return focusView; }
	void setFocusView(UView* view) { focusView = view; }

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

	// Window and screen coordinates differ by the frame origin.
	void convertToScreen(Point& point) const;
	void convertFromScreen(Point& point) const;
	void convertToScreen(Geometry::Point& point) const;
	void convertFromScreen(Geometry::Point& point) const;

	// The mouse as the window last heard of it: position in window coordinates, buttons.
	void setLastMouse(const Point& position, uint32 buttons);
	// The handler of drags between the children of resizable containers, made on first use
	// for the window's view tree; it sees the window's mouse downs, ups and moves first.
	IInnerResizeHandler* getInnerResizeHandler();

	// A rectangle in window coordinates joins the dirty list; empty ones are dropped.
	void invalidateWindowRect(const Geometry::Rect& rect);
	const DirtyRectList& getDirtyRects() const { return dirtyRects; }
	void clearDirtyRects() { dirtyRects.removeAll(); }

	// A drawing pass into a device: the render listeners may prepare work first (the pass waits
	// for it), then each rectangle (window coordinates) is drawn in order.
	void drawRects(GTK::PhysicalDevice& device, const DirtyRectList& rects);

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

	// What the platform window reports, in the toolkit's logical coordinates.
	void updateFrameAndClient(const Rect& frame, const Rect& client);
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
	// Clamps a frame to the size limits (the client part); true when it was unchanged.
	bool constrainSize(Rect& frame) const;
	// True when the event was handled; the point is in window coordinates.
	bool dispatchMouse(int32 kind, const Geometry::Point& where, uint32 buttons, int32 modifiers, uint32 flags,
	                   uint64 time);
	// The drag kinds 1 enter, 2 move, 3 drop, 0 leave; answers a result code (3 refused).
	virtual int32 dispatchDragEvent(int32 kind, IDataSource* data, int32 value, void* extra,
	                                const Geometry::Point& where);
	// The platform's draw entry: every dirty rectangle (client coordinates) is drawn into the
	// device; the drawn list, when given, receives them. True when something was drawn.
	bool drawWindow(Graphics::IDrawDevice* device, const Graphics::IDirtyRectList& dirty,
	                Graphics::IDirtyRectList* drawn);

private:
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
	Point minimumSize;
	Point maximumSize{2147483647, 2147483647};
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
