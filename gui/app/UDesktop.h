#pragma once
// The one root object of the GUI: a window that stands for the whole screen. It owns the
// keyboard focus (the focus view, chased into the active window), the views that want mouse
// information and the cursor's owner.

#include "graphics/UCursor.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"

#include <vector>

namespace Quillmark {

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
	// The focus goes to the window's own focus view.
	void chaseFocus(UWindow* window);
	// Makes the view its window's focus view and chases the focus into that window.
	void chaseFocusFromView(UView* view);
	void releaseFocus();

	// ---- text editing ----
	// The view whose text is being edited, or null. Setting it leaves the focus alone; the
	// listeners hear the old one end and the new one start.
	UView* getEditControl() const { return editControl; }
	void setEditControl(UView* view);
	// Ends the editing, of the given window's edit control only when a window is given: an
	// edit control that has the focus loses it, from the desktop and from its window.
	void endEditing(UWindow* window);

	UWindow* getActiveWindow() const { return activeWindow; }
	void setActiveWindow(UWindow* window) { activeWindow = window; }
	// The main window, set by the window layer. Not held: null once the window is gone.
	UWindow* getMainWindow() const;
	void setMainWindow(UWindow* window);

	// ---- window list (front first; the window order below) ----
	// A window joins the list at the front the first time it opens.
	void windowAdded(UWindow* window);
	// A window closed for good, destroyed or detached leaves the list; the active and main
	// roles pass to the frontmost window that may take them. Always true.
	bool windowRemoved(UWindow* window);
	bool containsWindow(const UWindow* window) const;
	int32 getWindowCount() const { return int32(windowOrder.size()); }
	// A minimized window goes to the back.
	void moveToBack(UWindow* window);

	// ---- window look-up (front to back, the first match) ----
	// The first desktop window of that kind (UWindow::getWindowType), or null.
	virtual UWindow* findWindowByType(int32 type) const;
	UWindow* getFirstDocumentWindow() const { return findWindowByType(kDocumentWindow); }
	// True when the frontmost window of the window's type is that window.
	bool isFirstWindowOfType(const UWindow* window) const;

	// ---- modal loops ----
	// A window that begins stands once on the modal stack; without a window the count alone
	// moves (platform modal periods). Ends of windows not on the stack are ignored.
	void updateModalMode(bool begin, UWindow* window);
	bool isInModalLoop() const { return modalCount > 0; }
	int32 getModalCount() const { return modalCount; }
	const std::vector<UWindow*>& getModalStack() const { return modalStack; }
	// The window that a modal loop keeps from the mouse (not held; cleared when it goes).
	UWindow* getModalBlockedWindow() const { return modalBlockedWindow; }
	void setModalBlockedWindow(UWindow* window) { modalBlockedWindow = window; }

	// ---- window order and activation (the platform's window peers call these) ----
	// Front first.
	const std::vector<UWindow*>& getWindowOrder() const { return windowOrder; }
	void moveWindowToFront(UWindow* window);
	// A window that goes away leaves the order and the activation record.
	void forgetWindow(UWindow* window);
	// Records the change and chases the focus into a window that became active.
	void activationChanged(UWindow* window, bool active);
	// The wheel goes to the deepest view under the position (window coordinates), then up its
	// parents until one takes it.
	bool dispatchWheel(UWindow* window, UI::MouseEvent& event, double scale);

	// ---- views that go away ----
	// Drops every reference to the view without notification.
	void forgetView(UView* view);

	// ---- mouse information and cursor ----
	void registerMouseInfo(UView* view, bool add);
	bool isMouseInfoView(const UView* view) const;
	// Shows the cursor on behalf of the view; null and null reset it. Making the cursor visible
	// is the platform's part; the desktop keeps which cursor shows and for whom.
	void setViewCursor(UCursor* cursor, UView* view);
	// The cursor shown for a view; null when none is.
	UCursor* getCursor() const { return cursor; }
	UView* getCursorView() const { return cursorView; }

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
	// group); true when the focus moved to another view.
	bool moveFocus(bool forward, bool grouped);

	// ---- idle calls ----
	void registerIdleView(UView* view, bool add);
	bool isIdleView(const UView* view) const;
	// The idle turn: onIdle of every registered view, each held by a reference during its call.
	// A view that leaves the list during the turn is not called any more.
	void idle();

	// ---- restoring and monitors ----
	// The restoring mark: set while a window layout is restored. Meanwhile maximizing is
	// deferred: a window that restores its maximized state stays normal with a pending mark,
	// and showing a window does not maximize it.
	void setRestoring(bool on) { restoring = on; }
	bool isRestoring() const { return restoring; }
	bool defersMaximizing() const { return restoring; }
	// The first monitor's work area; the desktop's frame when the platform cannot tell it.
	Rect getMainWorkArea() const;
	// Keeping its size, centres the rectangle on the whole display of the monitor under the
	// mouse (the first monitor when the mouse is on none); with fewer than two monitors, in the
	// main work area.
	void centerOnMouseMonitor(Rect& rect) const;
	// Keeping its size, moves the rectangle into the work area of the monitor under the mouse,
	// 8 units in from every edge; the left and top edges win when it does not fit.
	void placeOnMouseMonitor(Rect& rect) const;

private:
	bool restoring = false;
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
	GuardedPtr<UView> mouseView;
	CmObject* focusHandler = nullptr;
};

} // namespace Quillmark
