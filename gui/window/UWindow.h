#pragma once
// A window: a view whose children are the window's content. This is the window without a
// platform window: invalidations collect in its dirty-rectangle list, the screen position is
// its frame origin, and a drawing pass renders a list of rectangles into a device that the
// caller hands in (an offscreen here).

#include "base/CmContainer.h"
#include "graphics/gtk/Brush.h"
#include "gui/view/IInnerResizeHandler.h"
#include "gui/view/UScheme.h"
#include "gui/view/UView.h"
#include "gui/app/MouseClickCountTracker.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/ICloseWindowNotification.h"
#include "ui/platform/DirtyRectList.h"
#include "ui/platform/IMenu.h"
#include "ui/platform/IWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

namespace UI::Platform {
class IPopupMenu;
class IWindowEventNotices;
}

namespace GTK {
class IPhysicalDevice;
class PhysicalDevice;
namespace Renderer {
class IContext;
}
}
namespace UI {
class IWindowListener;
class IWindowRenderListener;
} // namespace UI
namespace Graphics {
class IDrawDevice;
class IDirtyRectList;
class IGraphicsPath;
} // namespace Graphics
class IDataSource;
// The window's face for outside code (gui/window/IWindow.h), not the platform window.
class IWindow;
class FAttributes;
class FDefaultPool;
class UKeyCode;
class IController;
class FMessage;
class UBaseView;
class UWindowResizeAnimation;
namespace Binding {
class Value;
}
class UOverlayView;
class WindowDrawVisualizer;
class UBitmap;
class UMenuBar;
namespace UndoRedo {
class IUndoManager;
}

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
	// A window is one object on the screen; copies would share its children and self-reference.
	UWindow(const UWindow&) = delete;
	UWindow& operator=(const UWindow&) = delete;
	~UWindow() override;

	// ---- interfaces ----
	// The window answers its IWindow face besides what every object answers.
	tresult queryInterface(const FUID& iid, void** obj) override;
	// That face (borrowed; it lives as long as the window).
	IWindow* getWindowFace() const;
	// The platform event handler's ear for window events; null when it does not listen.
	static IPtr<UI::Platform::IWindowEventNotices> getWindowEventNotices();
	// The symbol drawing of the newer control layer keeps per-window state in a service object
	// that the installed provider makes on the window's first request (one reference, owned by
	// the window until it goes). Without a provider there is none.
	using SymbolServiceProvider = FUnknown* (*)(UWindow& window);
	static void setSymbolServiceProvider(SymbolServiceProvider provider);
	FUnknown* getSymbolService();
	// The context that hands out this window's bitmap-mask renderers and tells the pixel size of
	// a mask; made on first use, null when the graphics library offers none.
	GTK::Renderer::IContext* getRendererContext();

	// A window inside another view's tree (a child window) lets the mouse entering it through
	// unhandled and takes its leaving.
	int32 mouseEntered(UI::MouseEvent&) override { return kNotHandled; }
	int32 mouseExited(UI::MouseEvent&) override { return kHandled; }

	// The controller hears "MsgWindowSized" and the platform event handler is told.
	bool onSized(const Rect& oldClient) override;
	// The platform event handler is told before the view handles the move.
	void onMoved() override;

	// ---- view operations ----
	// In the window's local coordinates.
	bool invalidRect(const Rect& rect) override;
	bool invalidRect(const Geometry::Rect& rect) override;
	// A window attaches itself when opened and answers for its own open state.
	bool open() override;
	bool close() override;
	bool isOpen() const override { return hasFlag(kOpen); }
	bool isVisible() const override { return !hasFlag(kHidden); }
	// The platform window shows or hides with the view (without taking the focus).
	void setVisible(bool visible) override;
	void drawBackground(const Rect& updateRect) override;
	// A child window inside a parent view belongs to the parent's window; others are their own.
	UWindow* getWindow() const override;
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

	// Holds a reference; null returns to the inherited scheme.
	void setScheme(UScheme* value);
	// The name of a registered scheme; empty takes the content's.
	void setSchemeName(const char8* name) { schemeName = name ? name : ""; }
	const std::string& getSchemeName() const { return schemeName; }
	// The registered scheme of that name, else the content's own; null when neither has one.
	UScheme* getLocalScheme() const override;
	void setBackgroundBrush(const GTK::Brush& brush) { background = brush; }
	const GTK::Brush& getBackgroundBrush() const { return background; }

	// The views registered with the window (view flag kRegisteredWithWindow).
	void rememberView(UView* view);
	void forgetView(UView* view);
	bool remembersView(const UView* view) const;
	bool hasRememberedViews() const { return !registeredViews.empty(); }

	// A scale the content keeps whatever the monitor's (0: none); not finite or below 0 is
	// refused. The platform window asks the window for it whenever it scales.
	void setFixedScaleFactor(double factor);
	double getFixedScaleFactor() const;
	// Hands a realised window's platform window the function that answers the fixed scale,
	// when there is one and the platform window can use it.
	void applyFixedScalingToPlatformWindow();

	double getRenderScaleFactor() const { return renderScale; }
	// Scales that are not finite or not above 0 are refused; the platform window follows.
	void setRenderScaleFactor(double factor);
	// Attaches (true) or removes the draw visualiser of the window, a diagnostic aid switched
	// for all windows at once (WindowDrawVisualizer.h): while the switch is off, and for a
	// visualiser's own overlay, none is attached.
	void showDrawVisualizer(bool on);
	bool isDrawVisualizerShown() const { return drawVisualizer.get() != nullptr; }
	WindowDrawVisualizer* getDrawVisualizer() const { return drawVisualizer.get(); }
	// The backing scale of the window's context times the render scale.
	double getPixelScaleFactor() const;

	// Told once when the window closes or, still registered, is destroyed.
	void addCloseNotification(ICloseWindowNotification* notification);
	void removeCloseNotification(ICloseWindowNotification* notification);
	// Render listeners of the window's context, which hear the pre-render step of every pass.
	static bool addPreRenderListener(UWindow* window, UI::IWindowRenderListener* listener);
	static bool removePreRenderListener(UWindow* window, UI::IWindowRenderListener* listener);

	// The handler of drags between the children of resizable containers, made on first use
	// for the window's view tree; it sees the window's mouse downs, ups and moves first.
	IInnerResizeHandler* getInnerResizeHandler();

	// ---- geometry, screens and drawing ----
	// The frame origin is the window's screen position; the client size is its content size.
	// An explicit position cancels centring on open; the point is kept on a monitor.
	virtual void setPosition(const Point& where);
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
	virtual bool moveToMonitor(int32 index);
	// The monitor under the centre of the window, -1 when none.
	int32 getMonitorIndex() const;
	// A document, panel or modal window larger than the work area of its monitor is fitted into
	// it before it shows, its frame's borders counted: a sizable one is made smaller (down to
	// its minimum size), what is still too large asks fitContentInto. True when it fits
	// afterwards.
	bool fitIntoWorkArea();

	// While set, position and size changes stay in the view and reach the platform window as
	// one frame when collecting ends.
	void setCollectUpdates(bool on);
	bool isCollectingUpdates() const { return hasWindowFlag(kCollectUpdates); }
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
	// Asked while the window is being shown: whether showing it takes the activation.
	virtual bool shouldActivateOnShow();
	// Hooks around each drawing pass.
	virtual void willDraw(const std::vector<Geometry::Rect>& rects) {}
	virtual void didDraw() {}
	// Hooks around rendering the window (or a view in it) into a bitmap.
	virtual void willRenderIntoBitmap() {}
	virtual void didRenderIntoBitmap() {}
	// A remembered view that covers the area draws instead of the tree.
	int32 draw(const Rect& updateRect) override;
	bool hasBeenDrawn() const { return hasWindowFlag(kDrawn); }
	// Set for the duration of open; invalidations are ignored meanwhile.
	bool isOpening() const { return hasWindowFlag(kOpening); }
	// The window is dragged by a mouse-down on its content; it is not kept on screen then.
	bool isMovingByMouse() const { return hasWindowFlag(kMovingByMouse); }
	bool isDrawingNow() const { return geometry.drawingNow; }
	// The bounding rectangle of the last pass's dirty region.
	const Geometry::Rect& getLastDirtyBounds() const { return geometry.dirtyBounds; }

	// ---- capture and platform drawing ----
	// The window's pixels (the whole window for an empty rectangle) at the backing scale times
	// the render scale; null without a platform window or when the platform cannot capture.
	IPtr<UBitmap> renderToBitmap(const Rect& rect);
	using UView::renderToBitmap;
	// Hands the mode to the platform window's draw-command recording; its answer, 3 when the
	// platform window cannot record (or there is none).
	tresult setDrawCommandRecording(int32 mode);
	// Passed on to the platform window's frame constraint when there is one.
	void setPlatformFrameConstraint(int32 flag, int32 value);

	// ---- focus frame ----
	// In "focusnavigation" windows a ring is drawn around the focus view, on an overlay that
	// follows the view; null (or a window without the style) draws none.
	void showFocusFrame(UView* view);
	UOverlayView* getFocusFrameOverlay() const;
	// The window's content: its children but the focus ring's overlay, which is the window's
	// own and lies among them once a ring was shown. The view at the index, null past the last.
	UView* getContentView(int32 index = 0) const;
	int32 getContentCount() const;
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
	bool hasAppliedDefaults() const { return hasWindowFlag(kDefaultsApplied); }
	void setAppliedDefaults(bool on) { setWindowFlag(kDefaultsApplied, on); }
	void setBackingScale(double scale);

	// 0 normal, 1 minimised, 2 maximised: "MsgWindowMinimized", "MsgWindowMaximized".
	void onWindowStateChanged(uint8 state);
	int32 getWindowState() const { return windowState; }
	// "MsgWindowSizeStart" and "MsgWindowSizeEnd" to the controller, the listeners told.
	void beginSizing();
	void endSizing();
	bool isSizing() const { return hasWindowFlag(kSizingFlag); }
	void onActivate(bool active) override;
	bool isActive() const { return active; }
	// Without a redraw.
	void setHiddenFlag(bool hidden) { setFlag(kHidden, hidden); }
	// True when the window agrees to close (then it closes).
	virtual bool requestClose();
	// True when Return with the focus on the view is the window's to answer (a dialog's default
	// button) rather than the view's to act on; the base leaves every key to its views.
	virtual bool takesReturnFrom(UView* focus) const { return false; }

protected:
	// The client size that the work area leaves, smaller than the window's in one side or both:
	// a window whose content can give up room (a dialog's content scrolls) fits itself into it
	// and answers true. The base answers false.
	virtual bool fitContentInto(const Point& room) { return false; }
	// Set by windows that are never realised, which keep their own dirty list.
	void keepDirtyList(bool on) { geometry.keepsDirtyList = on; }
	// Replaces the minimum size without resizing (windows that render at any size).
	void initMinimumSize(const Point& size) { geometry.minimumSize = size; }

public:
	// ==== life cycle, style, controllers, owned windows, state and messages ====
	// Run-time state bits of the window (getWindowFlags).
	enum WindowFlags : uint32
	{
		kDrawn = 0x1,
		kHasWindowMenu = 0x2,
		kMaximizePending = 0x4,
		kCollectUpdates = 0x10,
		kDefaultsApplied = 0x20,
		kOwnBackgroundColor = 0x40,
		kMovingByMouse = 0x80,
		kRegistered = 0x100,
		kOpening = 0x200,
		kClosing = 0x400,
		kSizingFlag = 0x800,
		kCanBecomeKey = 0x1000,
		kCanBecomeMain = 0x2000,
		kNoAttributes = 0x4000
	};
	// Style bits, as the skin's style words set them.
	enum StyleBits : uint32
	{
		kStyleSizable = 0x1,
		kStyleNoAutoHide = 0x2,
		kStyleMaximize = 0x4,
		kStyleMinimize = 0x8,
		kStyleCloseButton = 0x10,
		kStyleMenu = 0x20,
		kStyleTitle = 0x40,
		kStyleFrame = 0x80,
		kStyleNoErase = 0x200,
		kStyleFocusNavigation = 0x400,
		kStyleRememberSize = 0x1000,
		kStyleRememberPos = 0x2000,
		kStyleRememberViews = 0x4000,
		kStyleClientMovable = 0x8000,
		kStyleNoActivate = 0x10000,
		kStyleCloseOnEnter = 0x20000,
		kStyleCloseOnEscape = 0x40000,
		kStyleFollowsOwnerMain = 0x2000000,
		kStyleTransparent = 0x4000000,
		kStyleCustomLook = 0x8000000
	};
	// The style bits that a realised window cannot change any more.
	static constexpr uint32 kFixedStyleMask = 0xfdf90aff;

	uint32 getWindowFlags() const { return windowFlags; }
	bool hasWindowFlag(uint32 bits) const { return (windowFlags & bits) != 0; }
	void setWindowFlag(uint32 bits, bool on) { windowFlags = on ? windowFlags | bits : windowFlags & ~bits; }

	// Sets or clears the bits; see the rules of fixed bits once the window is realised.
	void setStyle(uint32 mask, bool on);
	// Replaces the whole word, only while no platform window exists.
	void setInitialStyle(uint32 newStyle);
	// True when any bit of the mask is set.
	bool hasStyle(uint32 mask) const { return (style & mask) != 0; }
	void setCanBecomeKey(bool on);
	void setCanBecomeMain(bool on);

	// The controller hears the window's messages; one that is this window is not kept.
	void setController(IController* newController);
	IController* getController() const override;
	// A controller that takes the window's messages first; the window's own one counts as none.
	void setFocusController(IController* newController);
	IController* getFocusController() const { return focusController; }

	void setTitle(const char16* text);
	void setOpacity(float value);
	float getOpacity() const { return opacity; }
	void setHelpIdentifier(const char8* text) { helpIdentifier = text ? text : ""; }
	const std::string& getHelpIdentifier() const { return helpIdentifier; }

	// The close request protocol: listeners, canClose, the controller ("MsgCloseRequest" -1
	// refuses) and the child windows may refuse; otherwise the window closes for good and gives
	// up the reference it holds on itself as an open window.
	virtual bool canClose() { return true; }
	// True when neither this window nor any child window (recursively) refuses to close.
	bool canCloseAll();
	// Ends the window: notifications, messages, children closed, platform window released.
	virtual void doClose();
	// Used by owners: ends the window without asking and gives up its self-reference.
	void closeAndRelease();
	// Releases a window that is closing already, else asks it to close.
	void closeWindow();
	// Posts "closeWindow" to the target (the window itself when null).
	void closeDeferred(UWindow* target = nullptr);
	// Closes and releases every child window.
	void closeChildWindows();
	// `open` when true, `close` (hide) when false.
	void show(bool on) { on ? (void)open() : (void)close(); }
	// An object that is closed (UView close) when the window closes through requestClose or
	// closeAndRelease.
	void setCloseObserver(UView* observer) { closeObserver = observer; }
	UView* getCloseObserver() const { return closeObserver; }

	// ---- owned windows ----
	// Refused: the window itself, one of its owners (a cycle) and a child already held.
	void addChildWindow(UWindow* child);
	void removeChildWindow(UWindow* child);
	UWindow* getOwnerWindow() const { return ownerWindow; }
	const std::vector<IPtr<UWindow>>& getChildWindows() const { return childWindows; }
	// The given window owns this one afterwards (when it is a window).
	void setOwner(UWindow* owner);
	void attachToDesktop();
	// True when `candidate` owns this window directly or through its owners.
	bool isOwnedBy(const UWindow* candidate) const;

	// ---- display state ----
	// 0 normal, 1 minimized, 2 maximized.
	void setWindowState(int32 code);
	void maximize(bool on);
	void minimize(bool on);
	bool isMaximized() const { return getDisplayState() == 2; }
	bool isMinimized() const { return getDisplayState() == 1; }
	int32 getDisplayState() const;
	bool allowsAnimation() const { return !isMaximized() && getWindowType() != kFullScreenWindow; }
	// The platform minimized or restored the window.
	virtual void minimizedChanged(bool minimized);
	virtual void maximizedChanged(bool maximized);
	// While set, minimizing an owner minimizes its children and restoring restores them all.
	static bool getChildrenFollowMinimize();
	static void setChildrenFollowMinimize(bool on);

	// ---- activation ----
	// Brings the window to the front; the focus follows unless it is a "noactivate" window.
	void activate();
	bool isFrontmostOfType() const;
	virtual void windowActivated();
	virtual void windowDeactivated();
	virtual void becameMainWindow();
	virtual void resignedMainWindow();

	// ---- listeners ----
	// A new listener hears the backing and render scales at once when they are not 1.
	bool addWindowListener(UI::IWindowListener* listener);
	bool removeWindowListener(UI::IWindowListener* listener);

	// ---- messages ----
	// The routing of the window's own messages (closeWindow, Activate, focus commands, ...).
	int32 notify(FMessage* message) override;
	// A new message with the window as its "Window" attribute (one reference for the caller).
	FMessage* newWindowMessage(const char8* name) const;
	// The message to the controller; 0 without one.
	int32 sendToController(FMessage* message) const;
	// The window's only content when that is a UBaseView, else null.
	UBaseView* getContentBaseView() const;
	// The action processor the controller names through its provider face; null without.
	UndoRedo::IUndoManager* getActionProcessor() const;
	// The FUnknown under which the window is known to notifications and the messenger.
	FUnknown* asUnknown() const
	{
		return static_cast<FUnknown*>(static_cast<IDependent*>(const_cast<UWindow*>(this)));
	}

	// ---- platform faces ----
	// Modal state 0 of the platform window: a blocking modal loop runs.
	bool isModeless() const;
	// Modal state 1: in a modal session.
	bool isModal() const;
	// Only told to the platform window's add-on face; nothing without one.
	void setDocumentModified(bool modified);
	// The native path of the shown file; null clears it.
	void setRepresentedFile(const char16* path);
	virtual int32 getFixedValue() const { return 20; }
	// "windowType": the type text ("document", "floating", "modal", "popup", "full", "overlay",
	// "child"; none for the desktop); "templateName": the content view's template; any other
	// name: the controller's value of that name. Null when there is none.
	IPtr<Binding::Value> getWindowProperty(const char8* name) const;

	// Opens a window without taking the focus from the current one while it lives.
	class NoActivateOnShowScope
	{
	public:
		explicit NoActivateOnShowScope(UWindow* window);
		~NoActivateOnShowScope();
		NoActivateOnShowScope(const NoActivateOnShowScope&) = delete;
		NoActivateOnShowScope& operator=(const NoActivateOnShowScope&) = delete;

	private:
		IPtr<UWindow> window;
	};

	// ---- open ----
	// What the first open takes from the stored defaults.
	struct OpenRecord
	{
		bool maximized = false;
		bool hasLocation = false;
		Point location;
		bool centerOnCreate = false;
		bool subviewsRestored = false;
	};

	// ---- resize animation ----
	// Moves the frame to the target over the duration; a running one stops where it stands.
	void animateResize(const Rect& target, int32 durationMilliseconds);
	void stopResizeAnimation(UWindowResizeAnimation* animation);
	UWindowResizeAnimation* getResizeAnimation() const { return resizeAnimation; }

	// ---- configuration hooks ----
	// Asked in registration order before a platform window is made; the first that answers
	// true ends the pass.
	class IConfigurationHook
	{
	public:
		virtual ~IConfigurationHook() = default;
		virtual bool configureWindow(UWindow* window) = 0;
		virtual bool configureBaseViewState(UBaseView* view, int32* state, int32* param1, int32* param2,
		                                    void** data)
		{
			return false;
		}
	};
	static void addConfigurationHook(IConfigurationHook* hook);
	static void removeConfigurationHook(IConfigurationHook* hook);
	static bool runConfigurationHooks(UWindow* window);
	static bool runBaseViewStateHooks(UBaseView* view, int32* state, int32* param1, int32* param2, void** data);

	// ==== menu bar, menu and focus commands (UWindowMenus.cpp) ====
	// Held; attached to the platform window while there is one, detached when replaced.
	void setMenuBar(UMenuBar* bar);
	UMenuBar* getMenuBar() const { return menuBar; }

	// ==== popups and colours ====
	// Shows the platform popup menu over the window at the rectangle (window coordinates): below
	// it, or with the item of the default tag (not -1) at its corner. The menu's answer; 4
	// without a platform window.
	virtual int32 popupMenu(UI::Platform::IPopupMenu* menu, const Geometry::Rect& rect, int32 defaultTag);
	// The window's own colour replaces the scheme's and reaches the platform window.
	void setBackgroundColor(const GTK::Color& color);
	bool hasOwnBackgroundColor() const { return hasWindowFlag(kOwnBackgroundColor); }
	// The own colour when set, else the scheme's window background.
	GTK::Color getBackgroundColor() const override;

protected:
	// Each close notification leaves the list, then hears of the close.
	void notifyClosed();

public:

	// ---- input, mouse capture and focus (UWindowInput.cpp) ----
	// The platform's mouse entry (kinds as MouseKind); the point is in window coordinates, a
	// modifiers value of -1 counts as 0, a time of 0 means now, a click count of 0 lets the
	// window count the clicks. True when handled.
	bool dispatchMouse(int32 kind, const Geometry::Point& where, uint32 buttons, int32 modifiers, uint32 clickCount,
	                   uint64 time);
	// The drag kinds 1 enter, 2 move, 3 drop, 0 leave; answers the drop operation for the
	// platform (3 refuses; 1, 2 and 4 are operations).
	virtual int32 dispatchDragEvent(int32 kind, IDataSource* data, int32 value, void* extra,
	                                const Geometry::Point& where);
	bool getMouseLocation(Point& where) const override;
	uint32 getMouseButtons() const override { return input.mouseButtons; }
	// The mouse as the window last heard of it: position in window coordinates, buttons.
	void setLastMouse(const Point& position, uint32 buttons);
	// The button of the click in progress, as the click tracker counts it.
	uint8 getTrackedMouseButton() const;
	// 2 after a double click, else the click tracker's count of the press in progress.
	int32 getClickCount()
	{
		UI::MouseClickCountTracker* tracker = getClickTracker();
		return tracker ? tracker->getClickState() : 0;
	}
	// The view that gets every mouse event of the window (held); the old one hears the mouse
	// leave.
	void setMouseCaptureView(UView* view);
	UView* getMouseCaptureView() const { return input.captureView; }
	// Also when a view leaves the window: it stops capturing and holding the focus.
	virtual void releaseMouseCapture(UView* view);
	// The window that receives this window's mouse events instead (not held); null replays the
	// last mouse position here. Refused when the window would redirect back to this one.
	bool setMouseRedirectWindow(UWindow* window);
	UWindow* getMouseRedirectWindow() const { return input.redirectWindow.get(); }
	// A view moved: a capture view hears the mouse again at its new place (later, once).
	virtual void onViewMoved(UView* view);
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	// The window's own focus view; a view may hand the focus to a delegate of its own.
	void setFocusView(UView* view);
	UView* getFocusView() const { return input.focusView.get(); }
	using UView::isFocusView;
	bool isFocusView(const UView* view) const { return view && view == getFocusView(); }
	// The centre of the focus view's top, 10 units down, in window coordinates.
	Point getFocusAnchor() const { return input.focusAnchor; }
	const std::string& getFocusViewClassName() const { return input.focusViewClassName; }
	// Moving the window with the mouse on its content.
	void beginClientMove(const Point& where);
	void endClientMove(const Point& where);
	void setInnerResizeDisabled(bool state) { input.innerResizeDisabled = state; }
	// The edge (left 1, top 2, right 4, bottom 8) of a frameless sizable window under the mouse.
	int32 getHoveredResizeEdge() const;
	// Resize handles of our own, for a sizable window that has no platform frame.
	bool hasFramelessResize() const { return input.frameless != nullptr; }

	// ---- attributes and per-type defaults (UWindowAttributes.cpp) ----
	bool storeAttributes(FAttributes& attributes);
	bool restoreAttributes(FAttributes& attributes);
	// Only a set written for the window's attrDefaultVersion.
	bool restoreAttributesIfCurrent(FAttributes& attributes);
	bool storePositionAndSize(FAttributes& attributes);
	bool restorePositionAndSize(FAttributes& attributes);
	bool writeAttributes(FAttributes& attributes) override { return storeAttributes(attributes); }
	bool readAttributes(FAttributes& attributes) override { return restoreAttributes(attributes); }
	// Reads the kind's defaults again (the content's template names the kind); true when the
	// sub-views were restored.
	bool reapplyDefaults();
	// The settings section of the window's kind (derived and kept on first use).
	const std::string& getWindowTypeName();
	void setWindowTypeName(const char8* name) { attrState.typeName = name ? name : ""; }
	void setAttrDefaultVersion(int32 version) { attrState.defaultVersion = version; }
	int32 getAttrDefaultVersion() const { return attrState.defaultVersion; }
	// The "Location" of the kind's defaults when the style has "rememberpos".
	bool getDefaultLocation(Point& location);
	// Named attribute sets for the window zones; a borrowed set or null.
	static FAttributes* getNamedDefaultAttributes(const char8* name);
	static void setNamedDefaultAttributes(const char8* name, FAttributes* attributes);
	// The settings pool the defaults live in: the process's, unless one is set (null returns
	// to it).
	static FDefaultPool* getDefaultPool();
	static void setDefaultPool(FDefaultPool* pool);
	// The normal frame of a maximized window, as restored.
	bool getPlacement(Rect& rect) const;
	int32 getMenubarLines() const { return attrState.menubarLines; }

private:
	// The input state; a copy of the window starts without any.
	struct FramelessResize;
	struct InputState
	{
		InputState();
		InputState(const InputState&) : InputState() {}
		InputState& operator=(const InputState&) { return *this; }
		~InputState();

		IPtr<UView> captureView;
		GuardedPtr<UWindow> redirectWindow;
		GuardedPtr<UView> focusView;
		std::string focusViewClassName;
		Point focusAnchor;
		Geometry::Point lastMousePosition;
		bool lastMousePositionValid = false;
		uint32 mouseButtons = 0;
		Core::ReferencePtr<UI::MouseClickCountTracker> clickTracker;
		std::unique_ptr<FramelessResize> frameless;
		bool captureMoveQueued = false;
		bool innerResizeDisabled = false;
		bool redirected = false;
	};
	struct AttributeState
	{
		std::string typeName;
		int32 defaultVersion = 0;
		Rect placement;
		bool placementValid = false;
		int32 menubarLines = 0;
	};

	bool handleMouseMove(UI::MouseEvent& event);
	bool handleMouseDown(UI::MouseEvent& event);
	bool handleMouseUp(UI::MouseEvent& event);
	bool handleMouseExit(UI::MouseEvent& event);
	bool handleRightMouseDown(UI::MouseEvent& event);
	bool handleMouseHover(UI::MouseEvent& event);
	void updateFramelessResize();
	void showEdgeCursor(int32 edge);
	bool handleCloseKey(const char8* name);
	UI::MouseClickCountTracker* getClickTracker();

	InputState input;
	AttributeState attrState;

public:

private:
	// Geometry and drawing state.
	struct GeometryState
	{
		Point minimumSize{80, 20};
		Point maximumSize{2147483647, 2147483647};
		bool collectStored = false;
		Point collectPosition;
		Point collectClientSize;
		bool drawingNow = false;
		bool keepsDirtyList = false;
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

	void preRender(UI::ViewDrawData& data);

	String title;
	uint32 style = 0;
	IPtr<UScheme> scheme;
	std::string schemeName;
	std::vector<UView*> registeredViews;
	DirtyRectList dirtyRects;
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
	// The IWindow face, made on first use; a copy of the window makes its own.
	class WindowFace;
	struct FaceSlot
	{
		FaceSlot() = default;
		FaceSlot(const FaceSlot&) {}
		FaceSlot& operator=(const FaceSlot&) { return *this; }
		~FaceSlot();
		mutable WindowFace* face = nullptr;
	};
	FaceSlot faceSlot;
	// Made on first request; a copy of the window makes its own.
	struct SymbolServiceSlot
	{
		SymbolServiceSlot() = default;
		SymbolServiceSlot(const SymbolServiceSlot&) {}
		SymbolServiceSlot& operator=(const SymbolServiceSlot&) { return *this; }
		IPtr<FUnknown> service;
	};
	SymbolServiceSlot symbolService;
	// Made on first request; a copy of the window makes its own.
	struct RendererContextSlot
	{
		RendererContextSlot() = default;
		RendererContextSlot(const RendererContextSlot&) {}
		RendererContextSlot& operator=(const RendererContextSlot&) { return *this; }
		~RendererContextSlot();
		GTK::Renderer::IContext* context = nullptr; // one reference
	};
	RendererContextSlot rendererContext;
	int32 windowState = 0;
	bool active = false;

	// ==== life cycle, style, controllers, owned windows ====
	// The stored defaults fill the open record on the first open and are written when the
	// window closes for good; the attribute layer fills these in.
	void readDefaults(OpenRecord& record);
	void writeDefaults();
	void prepareOpen(OpenRecord& record);
	void showPlatformWindow(const OpenRecord& record);
	void beforeClose();
	void applyWindowState(int32 code);
	void dropSelfReference();
	void tellRenderScalable(double factor);

	void attachMenuBar();
	void detachMenuBar(UMenuBar* bar);
	// "MenuSelect": 1 when the item shows this window, else -1.
	int32 selectFromMenu(FMessage* message);
	// "Interpret" of a "Focus" command; false for any other message.
	bool interpretFocusCommand(FMessage* message, int32& answer);

	UMenuBar* menuBar = nullptr; // one reference
	uint32 windowFlags = 0;
	IPtr<IController> controller;
	IPtr<IController> focusController;
	std::vector<IPtr<UWindow>> childWindows;
	UWindow* ownerWindow = nullptr;
	IPtr<UView> closeObserver;
	UWindowResizeAnimation* resizeAnimation = nullptr;
	std::string helpIdentifier;
	float opacity = 1.0f;
	// Taken at the first successful open and given up exactly once when the window ends.
	bool selfReferenced = false;
	IPtr<WindowDrawVisualizer> drawVisualizer;
	// The window asked its platform window for a redraw since its last drawing pass.
	bool invalidatedSincePass = false;
	bool wasMaximized = false;
};

// Matches the windows whose controller's action processor is the one given.
class UWindowActionProcessorFilter : public CmObjectFilter
{
public:
	explicit UWindowActionProcessorFilter(UndoRedo::IUndoManager* processor) : processor(processor) {}
	bool matches(CmObject* object) override;

private:
	UndoRedo::IUndoManager* processor;
};

// Runs the callback once when the window closes (after the current event, unless the
// application is quitting); an empty callback is not registered.
void addWindowCloseCallback(UWindow* window, std::function<void()>&& callback);
void addWindowCloseCallback(UWindow* window, const std::function<void()>& callback);

} // namespace Quillmark
