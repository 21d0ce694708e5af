#pragma once
// The one root object of the GUI: a window that stands for the whole screen. It owns the
// keyboard focus (the focus view, chased into the active window), the views that want mouse
// information and the cursor's owner.

#include "graphics/UCursor.h"
#include "gui/app/IDesktopWindowListener.h"
#include "gui/app/IModalModeNotification.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"

#include <functional>
#include <vector>

namespace Quillmark {

namespace UI::Platform {
class IEventHandler;
}
class CmContainer;
class CmObjectFilter;
class IController;
class IString;
class IValue;
class UKeyCode;
class UMenu;
class WindowsMenu;

class UDesktop : public UWindow
{
public:
	SW_OBJECT_CLASS(UDesktop, UWindow)
	SW_CLASS_RECORD

	// Publishes itself as the process's desktop; the destructor clears that.
	UDesktop();
	~UDesktop() override;

	// Null while there is none.
	static UDesktop* getInstance();

	// Not created by name.
	CmObject* clone() const override { return nullptr; }

	// ---- focus ----
	UView* getDesktopFocusView() const { return focusView; }
	// The focus view's window, null without a focus view.
	UWindow* getFocusWindow() const;
	// Moves the keyboard focus: the old view loses it, the new gains it, and the focus path
	// follows. Nested calls during a change and views without focusable are ignored.
	void setDesktopFocusView(UView* view);
	// The focus goes to the window's own focus view, else to the view at the window's
	// remembered focus position. Nothing while chasing is blocked or for "noactivate" windows.
	void chaseFocus(UWindow* window);
	// Makes the view its window's focus view and chases the focus into that window.
	void chaseFocusFromView(UView* view);
	// Clears the focus and forgets the return-focus view.
	void releaseFocus();
	// Focus set by keyboard navigation: the view is scrolled into sight and focused. False
	// only for null.
	bool navigateFocus(UView* view);
	// After a temporary editor: the focus goes back to the return-focus view (or the zone view
	// around the focus), else it is cleared.
	void focusZoneView();
	// The view that last lost the focus while the application was active.
	UView* getReturnFocusView() const { return returnFocusView.get(); }
	// While the focus changes: the view losing it and the view gaining it; null otherwise.
	UView* getPreviousFocusView() const { return previousFocusGuard.get(); }
	UView* getNextFocusView() const { return nextFocusGuard.get(); }
	// A key for the focus view's own navigation, then Tab navigation in "focusnavigation"
	// windows; true when used.
	bool handleFocusKey(const UKeyCode& key);
	// The application became active or inactive: going inactive ends the editing (or clears
	// the focus); the main window hears it. Always true.
	bool applicationActivated(bool active);

	// ---- text editing ----
	// The view whose text is being edited, or null. Setting it leaves the focus alone; the
	// listeners hear the old one end and the new one start.
	UView* getEditControl() const { return editControl; }
	void setEditControl(UView* view);
	// Ends the editing, of the given window's edit control only when a window is given: an
	// edit control that has the focus loses it, from the desktop and from its window.
	void endEditing(UWindow* window);

	// ---- window list, main and active window, look-ups and closing ----
	// Desktop window flags.
	enum DesktopFlags : uint32
	{
		// While set, no focus chasing and no automatic focus moves happen. It is the restoring
		// mark as well, so that windows restoring their attributes see a restore running.
		kFocusChaseBlocked = 0x20000,
		// Set while the desktop activates a window (the focus moves for activation).
		kActivating = 0x100000
	};
	bool isFocusChaseBlocked() const { return hasWindowFlag(kFocusChaseBlocked); }

	UWindow* getActiveWindow() const { return activeWindow; }
	// 0 done; 1 refused (null clears the role, or a window that may not become key); 2 for
	// what is not a listed window. The old window hears it lost the role, the new one that it
	// took it.
	int32 setActiveWindow(UWindow* window);
	// The main window (receives menu commands). Not held: null once the window is gone.
	UWindow* getMainWindow() const;
	// As setActiveWindow, for windows that may become main. The listeners hear of the change
	// before the window is checked, so also of changes that are then refused.
	int32 setMainWindow(UWindow* window);
	// The platform activated or deactivated a window: the focus follows, and a window that may
	// become key takes the active (and main) role or gives it up.
	void windowActivationChanged(UWindow* window, bool active);

	// A window joins the list at the front the first time it opens.
	void windowAdded(UWindow* window);
	// A window closed for good, destroyed or detached leaves the list; the active and main
	// roles pass to the frontmost window that may take them. Always true.
	bool windowRemoved(UWindow* window);
	bool containsWindow(const UWindow* window) const;
	int32 getWindowCount() const { return int32(windowOrder.size()); }
	// True when the listed window is (now) the front window; false for null or unlisted ones.
	bool moveToFront(UWindow* window);
	// A minimized window goes to the back.
	void moveToBack(UWindow* window);
	// Front first.
	const std::vector<UWindow*>& getWindowOrder() const { return windowOrder; }
	// A window that is destroyed leaves the list, the modal stack and its roles.
	void forgetWindow(UWindow* window);

	// Listeners (not held) hear of window changes in registration order; none is added while
	// the desktop closes all windows. One removed during a notification is not called any more.
	void addWindowListener(IDesktopWindowListener* listener);
	void removeWindowListener(IDesktopWindowListener* listener);
	// Windows report owned windows, title changes and focus changes through these.
	void childWindowAdded(UWindow* owner, UWindow* child);
	void childWindowRemoved(UWindow* owner, UWindow* child);
	void windowTitleChanged(UWindow* window);
	void focusViewChanged();

	// Hands the message to every listed window (those closed or removed by an earlier delivery
	// and those added meanwhile get nothing); 1.
	int32 notify(FMessage* message) override;

	// The Windows menu mirrors the window list once something asks for it: a new clone of it
	// (one reference for the caller). Messages handed to it answer -1 until it is built.
	UMenu* getWindowsMenu(UWindow* topWindow);
	WindowsMenu* getWindowsMenuOwner() const { return windowsMenu; }
	void updateWindowsMenuTitle(UView* window) {}
	int32 notifyWindowsMenu(FMessage* message);

	// Look-ups walk the list front to back; the first match, or null.
	UWindow* findWindow(CmObjectFilter& filter) const;
	UWindow* findWindowByController(IController* controller) const;
	UWindow* findWindowByControllerId(const char8* className) const;
	virtual UWindow* findWindowByType(int32 type) const;
	// The window's title, compared exactly.
	UWindow* findWindowByName(const String& name) const;
	UWindow* findWindowByDefaultIdAndModel(const char8* id, CmObject* model) const;
	UWindow* findWindowByClassAndModel(const char8* className, CmObject* model) const;
	UWindow* findWindowByClassAndModels(const char8* className, CmContainer* models) const;
	UWindow* getFirstDocumentWindow() const { return findWindowByType(kDocumentWindow); }
	UWindow* getFirstPanel() const { return findWindowByType(kPanelWindow); }
	// True when the frontmost window of the window's type is that window.
	bool isFirstWindowOfType(const UWindow* window) const;

	// Collections, front to back. The container variants answer whether anything was added.
	using WindowList = std::vector<IPtr<UWindow>>;
	bool collectWindows(CmObjectFilter& filter, CmContainer& target) const;
	WindowList collectWindowsIf(const std::function<bool(UWindow*)>& predicate) const;
	WindowList getWindows(CmObjectFilter& filter) const;
	bool collectWindowsByClass(const char8* className, CmContainer& target) const;
	WindowList getWindowsByClass(const char8* className) const;
	bool collectWindowsByControllerId(const char8* className, CmContainer& target) const;
	WindowList getWindowsByControllerId(const char8* className) const;
	// Nothing (empty) for a null model.
	bool collectWindowsByClassAndModel(const char8* className, CmObject* model, CmContainer& target) const;
	bool collectWindowsByClassAndModels(const char8* className, CmContainer* models, CmContainer& target) const;
	WindowList getWindowsByClassAndModel(const char8* className, CmObject* model) const;
	WindowList getWindowsByClassAndModels(const char8* className, CmContainer* models) const;

	// Close the frontmost window that matches until none is left, each window at most once per
	// call (one that stays listed after its close is passed over); true when any closed.
	bool closeWindowsIf(const std::function<bool(UWindow*)>& predicate);
	bool closeWindows(CmObjectFilter& filter);
	// The quit path: the desktop's own close request may refuse (false, nothing closed).
	// Otherwise every window closes once; one that stays listed, is closing already or is a
	// child window in a view is unlinked. The desktop stays closing afterwards.
	bool closeAllWindows();
	// From a close-all that went through until the desktop goes.
	bool isClosingAllWindows() const { return hasWindowFlag(kClosing); }
	// Closing the desktop only tells its close listeners.
	void doClose() override;

	// ---- modal loops and modal mode ----
	// A window that begins stands once on the modal stack; without a window the count alone
	// moves (platform modal periods). Ends of windows not on the stack are ignored. The
	// registered notifications hear the count go from 0 to 1 and back.
	void updateModalMode(bool begin, UWindow* window);
	bool isInModalLoop() const { return modalCount > 0; }
	int32 getModalCount() const { return modalCount; }
	const std::vector<UWindow*>& getModalStack() const { return modalStack; }
	// Not held; a notification may be added twice. Both answer 0.
	tresult addModalModeListener(IModalModeNotification* notification);
	tresult removeModalModeListener(IModalModeNotification* notification);
	// Runs the window's blocking modal loop: 0 done, 2 for what is no window, 4 while idle is
	// suspended or when the window has no platform window.
	int32 runModal(UWindow* window);
	// Enters (on) or leaves the window's non-blocking modal state: 0, or 2 for no window.
	int32 setModal(UWindow* window, bool on);
	// The window that a modal loop keeps from the mouse (not held; cleared when it goes).
	UWindow* getModalBlockedWindow() const { return modalBlockedWindow; }
	void setModalBlockedWindow(UWindow* window) { modalBlockedWindow = window; }

	// ---- wheel ----
	// The platform window peer's wheel events (position in window coordinates, already divided
	// by the render scale): dispatchMouseWheel.
	bool dispatchWheel(UWindow* window, UI::MouseEvent& event, double scale);

	// ---- views that go away ----
	// Drops every reference to the view without notification.
	void forgetView(UView* view);

	// ---- views resizing their windows ----
	// While suppressed, views that would grow or shrink their window to fit their content
	// leave the window as it is.
	void setWindowResizingSuppressed(bool on) { windowResizingSuppressed = on; }
	bool isWindowResizingSuppressed() const { return windowResizingSuppressed; }

	// ---- mouse information ----
	void registerMouseInfo(UView* view, bool add);
	bool isMouseInfoView(const UView* view) const;

	// ---- mouse window and hover state ----
	// The window that last received mouse events. Not held: null once the window is gone.
	UWindow* getMouseWindow() const { return mouseWindow.get(); }
	void setMouseWindow(UWindow* window);
	void clearMouseWindow() { setMouseWindow(nullptr); }
	// The view that last took a mouse move (the hovered view): it hears the mouse enter and
	// leave. Not held: null once the view is gone.
	UView* getMouseView() const { return mouseView.get(); }
	// The old view hears the mouse leave, the new one enter.
	void setMouseView(UView* view);
	void clearHoverState() { setMouseView(nullptr); }

	// ---- focus handler and keyboard navigation ----
	// The object that hears "FocusHit" and "FocusEscape" (not held; null for none).
	CmObject* getFocusHandler() const { return focusHandler; }
	void setFocusHandler(CmObject* handler) { focusHandler = handler; }
	// The named message to the focus handler; its answer, 0 without a handler.
	int32 notifyFocusHandler(const char8* name);
	// Sequential keyboard navigation from the focus view (grouped: within the focus view's
	// group); true when the focus moved to another view. Views with focus bits in the mask are
	// passed over.
	bool moveFocus(bool forward, bool grouped, uint32 excludeMask = 0);
	// The view that forward navigation reaches first below the root: the first enabled
	// focusable view in reading order (views with focus bits in the mask passed over); null
	// when there is none.
	static UView* firstFocusableIn(UView* root, uint32 excludeMask = 0);

	// ---- idle calls ----
	void registerIdleView(UView* view, bool add);
	bool isIdleView(const UView* view) const;
	bool hasIdleViews() const { return !idleViews.empty(); }
	// The idle turn: onIdle of every registered view, each held by a reference during its call.
	// A view that leaves the list during the turn is not called any more.
	void idle();

	// ---- popups ----
	// Runs the popup until it closes: 0 done, 2 for what is no popup window, 4 while the
	// application is inactive.
	int32 runPopup(UWindow* popup);
	// Ends the window's modal loop; the result is kept for whoever ran the loop.
	void endModal(UWindow* window, int32 result);
	int32 getModalResult() const { return modalResult; }
	// Suspends the deactivation rule of the popup on top of the modal stack (only of one that
	// also carries the required window flags) for the object's life.
	class PopupAutoCloseSuspension
	{
	public:
		explicit PopupAutoCloseSuspension(UDesktop& desktop, uint32 requiredFlags = 0);
		~PopupAutoCloseSuspension();
		PopupAutoCloseSuspension(const PopupAutoCloseSuspension&) = delete;
		PopupAutoCloseSuspension& operator=(const PopupAutoCloseSuspension&) = delete;
		UWindow* getPopup() const { return popup; }

	private:
		IPtr<UWindow> popup;
	};

	// ---- restoring and monitors ----
	// The restoring mark: set while a window layout is restored. Meanwhile maximizing is
	// deferred: a window that restores its maximized state stays normal with a pending mark,
	// and showing a window does not maximize it.
	void setRestoring(bool on) { setWindowFlag(kFocusChaseBlocked, on); }
	bool isRestoring() const { return hasWindowFlag(kFocusChaseBlocked); }
	bool defersMaximizing() const { return isRestoring(); }
	// The desktop's frame becomes the bounding rectangle of all monitors and its client
	// rectangle the same size at 0, 0; nothing changes when the platform cannot tell it.
	void updateBounds();
	// The desktop's rectangle (screen coordinates), refreshed first.
	Rect getBounds() const override;
	// The first monitor's work area; the desktop's frame when the platform cannot tell it.
	Rect getMainWorkArea() const;
	// Keeping its size, centres the rectangle on the whole display of the monitor under the
	// mouse (the first monitor when the mouse is on none); with fewer than two monitors, in the
	// main work area.
	void centerOnMouseMonitor(Rect& rect) const;
	// Keeping its size, moves the rectangle into the work area of the monitor under the mouse,
	// 8 units in from every edge; the left and top edges win when it does not fit.
	void placeOnMouseMonitor(Rect& rect) const;

	// ---- cursor and pointer services (UDesktopCursor.cpp) ----
	// The mouse in screen coordinates: the mouse window's own location when it can tell it,
	// else the platform's answer.
	bool getMousePosition(Point& position) const;
	// Moves the pointer (screen coordinates).
	void setMousePosition(const Point& position);
	// Hides the pointer, or shows it again; each hide wants its own show.
	void showMouseCursor(bool show);
	// The window itself, or for an overlay window the window of its parent view (repeated);
	// null when a parent is missing.
	static UWindow* findHostWindow(UWindow* window);
	// The cursor views asked for and its owner (cleared for a null cursor). Unless a wait
	// cursor shows, the new one is shown; null after a cursor shows the arrow. False only for
	// the all-ones pointer value.
	bool setViewCursor(UCursor* cursor, UView* owner);
	UCursor* getCursor() const { return cursor; }
	UView* getCursorOwner() const { return cursorView; }
	UView* getCursorView() const { return cursorView; }
	// Saves the current cursor and owner, then sets the new ones.
	bool pushCursor(UCursor* cursor, UView* owner);
	// Restores the saved cursor and owner; false with nothing saved.
	bool popCursor();
	bool isWaitCursorShown() const { return waitCursor != nullptr; }
	// On: the given cursor, else the named "wait", covers the current one; off: the current
	// one (else the arrow) shows again.
	void showWaitCursor(bool on, UCursor* cursor = nullptr);
	// Shows the platform's cursor of that number.
	void setPlatformCursor(int32 id);
	// Shows the wait cursor, else the current cursor, else the arrow.
	void applyCursor();
	// One scroll gesture stays with the view that took it: an event within 1000 ms and 5 units
	// of the last handled one goes straight to that view; otherwise the open views under the
	// position are asked, the innermost first. The position is in the view's coordinates.
	bool dispatchMouseWheel(UView* view, const UI::MouseEvent& event);
	// A wheel event of now at the point (the view's coordinates) through the view's window.
	bool dispatchMouseWheelAt(const Point& where, UView* view, double deltaX, double deltaY);
	UView* getWheelTarget() const { return wheelTarget; }
	// The view and every visible descendant containing the point (the root's coordinates),
	// a view before its children, each held; with openOnly closed views are passed over.
	static void collectViewsAt(UView* root, const Geometry::Point& point, bool openOnly,
	                           std::vector<IPtr<UView>>& views);
	// A new bitmap (scale 1) of that screen area, or null.
	UBitmap* takeSnapshot(const Rect& rect);

	// ---- the value under the mouse (UDesktopCursor.cpp) ----
	// Asks the open views of the mouse window under the mouse, the innermost first, for the
	// value they edit there; false without a mouse window that knows the mouse location or
	// when no view answers. With hitTest only views that take part in such look-ups answer.
	// The value is not referenced.
	bool findValueUnderMouse(Binding::Value*& value, String& name, bool hitTest);
	// A new guard (one reference for the caller) on the value under the mouse, else null.
	Binding::Value* getValueUnderMouse();
	// The control under the mouse that would take a press there: of the open views of the mouse
	// window under the mouse, the innermost first, the first control that is neither `asking`
	// nor one of its ancestors; `where` gets the mouse in its coordinates. False without a
	// mouse window that knows the mouse location, or when no control lies there. Not referenced.
	bool findViewAtMouse(UView*& view, Point& where, const UView* asking = nullptr);
	// 0 when something answered: *value receives a new guard (one reference for the caller)
	// on the found value, or null when the view named none, and name the value's name. A
	// *value that comes in as 1 asks every view, not only those taking part in look-ups.
	// 1 when nothing answered (*value untouched).
	int32 getValueUnderMouseWithName(Binding::Value** value, String* name);

	// ---- the desktop as modules see it (UDesktopInterfaces.cpp) ----
	// IDesktop to IDesktop4, IMouseCursorProvider, IModalModeNotificationRegistry and
	// IModalLoopHandler, each a part of the desktop; other ids as any window.
	tresult queryInterface(const FUID& iid, void** obj) override;

	// ---- file drops (UDesktopDrops.cpp) ----
	// Every drag is welcome; one is accepted while it carries a file the application can open.
	bool onDragEnter(UI::IDragInfo* data) override;
	bool onDragLeave(UI::IDragInfo* data) override;
	bool onDragMove(UI::IDragInfo* data) override;
	bool canAcceptDrop(UI::IDragInfo* data) override;
	// The application opens every carried file: 2 when it opened any, else 0.
	uint8 onDrop(UI::IDragInfo* data) override;

private:
	void showCursorOnPlatform(UCursor* shown);
	void forgetCursorOwner(UView* view);

	IPtr<UCursor> waitCursor;
	// Saved cursors and their owners, the newest last; made on the first push.
	struct SavedCursor
	{
		IPtr<UCursor> cursor;
		UView* owner = nullptr;
	};
	std::vector<SavedCursor> cursorStack;
	// Not held: every view that goes tells the desktop (forgetView), which drops it then; a
	// plain pointer keeps the wheel's fast path free of the weak-reference table.
	UView* wheelTarget = nullptr;
	uint32 lastWheelTime = 0;
	Geometry::Point lastWheelPosition;

private:
	// Drops every focus reference to a view that goes, without notification.
	void forgetFocusView(UView* view);
	// Asks the open views of the mouse window under the mouse, the innermost first, until one
	// answers true (given the view and the mouse in its coordinates); false without a mouse
	// window that knows the mouse location.
	bool askViewsUnderMouse(const std::function<bool(UView*, const Point&)>& ask);

	GuardedPtr<UView> returnFocusView;
	GuardedPtr<UView> previousFocusGuard;
	GuardedPtr<UView> nextFocusGuard;

	bool windowResizingSuppressed = false;
	int32 modalResult = 0;
	UView* focusView = nullptr;
	UWindow* activeWindow = nullptr;
	UWindow* mainWindow = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> mainWindowGuard;
	UView* cursorView = nullptr;
	UView* editControl = nullptr;
	IPtr<UCursor> cursor;
	std::vector<UView*> mouseInfoViews;
	std::vector<UView*> idleViews;
	std::vector<UWindow*> windowOrder;
	std::vector<UWindow*> modalStack;
	int32 modalCount = 0;
	UWindow* modalBlockedWindow = nullptr;
	bool changingFocus = false;
	GuardedPtr<UWindow> mouseWindow;
	// Window list and modal mode.
	class PlatformModalModeListener;
	void tellWindowListeners(const std::function<void(IDesktopWindowListener&)>& call);
	// Makes the window active (and main) on the desktop's own account, the focus following.
	void activateOnRemoval(UWindow* window);
	void installPlatformModalListener();
	void removePlatformModalListener();
	void storeMainWindow(UWindow* window);
	std::vector<IDesktopWindowListener*> windowListeners;
	WindowsMenu* windowsMenu = nullptr; // one reference
	std::vector<IModalModeNotification*> modalModeListeners;
	PlatformModalModeListener* platformModalListener = nullptr; // owned
	UI::Platform::IEventHandler* platformModalHandler = nullptr;
	GuardedPtr<UView> mouseView;
	CmObject* focusHandler = nullptr;
	class ModuleInterfaces;
	ModuleInterfaces* moduleInterfaces = nullptr; // owned, made on first query
	void destroyModuleInterfaces();
};

} // namespace Quillmark
