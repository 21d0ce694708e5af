#pragma once
// The platform's event loop and input state: the application's loop, mouse tracking steps,
// waiting for events, the mouse and the keyboard, the cursor and modal mode listeners.

#include "base/FUnknown.h"
#include "core/Geometry.h"

namespace Quillmark::UI::Platform {

class IMouseCursor;
class IWindow;

// Told when the platform enters or leaves a modal phase.
class IModalModeListener : public FUnknown
{
public:
	// The window entering or leaving its modal phase, or null for one without a window.
	virtual void modalModeChanged(IWindow* window, bool entering) = 0;

protected:
	~IModalModeListener() = default;
};

// Counts the modal phases of the platform and tells the modal-mode listeners.
class IModalStateHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6A0D3C7E, 0x2B9F4E51, 0x8C1A7D24, 0xE5B3F690)

	virtual tresult modalStateChanged(IWindow* window, bool entering) = 0;

protected:
	~IModalStateHandler() = default;
};

class IEventHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x975DA691, 0x80AD2F45, 0xABE866CA, 0x3119A832)

	// Prepares the application's event loop; true when ready.
	virtual bool initialize() = 0;
	virtual bool terminate() = 0;
	// Runs the application's event loop until `quit`.
	virtual void run() = 0;
	virtual void quit() = 0;
	// One step of a mouse-tracking loop: idle work, a window update and at most one pending
	// mouse event.
	virtual void runTrackingStep() = 0;
	// Waits a short while for one event (modal windows first) and dispatches it.
	virtual bool processNextEvent() = 0;
	// Waits at most a millisecond for an event without taking it.
	virtual bool hasPendingEvent() = 0;
	// True when that key is released, false as soon as another key's event arrives.
	virtual bool waitForKeyUp(uint32 keyCode) = 0;
	// After a press: tells release, drag and second click apart.
	virtual int32 trackClickOrDrag() = 0;
	// Milliseconds.
	virtual uint32 getDoubleClickTime() = 0;
	// The character the current keyboard layout gives without modifiers on the key at the place
	// that the code names (ui/platform/KeyPlace.h); 0 for a code that names no such key.
	virtual char16 translateVirtualKey(uint32 virtualKey) = 0;
	// In screen coordinates; true when known.
	virtual bool getMousePosition(Geometry::Point& position) = 0;
	virtual void setMousePosition(Geometry::Point position) = 0;
	virtual uint32 getMouseButtons() = 0;
	virtual uint32 getModifiers() = 0;
	// True when the user pressed the cancel key combination.
	virtual bool checkUserCancel() = 0;
	virtual bool hasEventLoop() = 0;
	// Posts an empty event so that a waiting loop returns.
	virtual void wakeUp() = 0;
	virtual void setFastTimerMode(bool on) = 0;
	virtual bool isMainThread() = 0;
	virtual void addModalModeListener(IModalModeListener* listener) = 0;
	virtual void removeModalModeListener(IModalModeListener* listener) = 0;
	// The handler keeps the cursor; null is allowed.
	virtual void setCursor(IMouseCursor* cursor) = 0;
	virtual void showCursor(bool show) = 0;
	// 0 when the platform dealt with the application's request; 3 leaves it to the application.
	virtual tresult handleApplicationRequest() = 0;

protected:
	~IEventHandler() = default;
};

// More companions of the event handler; the platform's event handler object answers them
// through queryInterface.

// Answered where the platform shows a menu bar in each window rather than one for the whole
// application.
class IWindowMenuBars : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8E3B5C14, 0x7A2F4D90, 0xB61C0E37, 0x25D9A4F8)

	virtual bool hasWindowMenuBars() = 0;

protected:
	~IWindowMenuBars() = default;
};

// The key record that the platform hands to window peers (IWindowPeer.h).
struct KeyEventRecord;

class IApplicationPresentation : public FUnknown
{
public:
	SW_INTERFACE_IID(0xF0F71348, 0xA7F1445D, 0xA58ECB37, 0xC41B4520)

	virtual uint64 getPresentationOptions() = 0;
	virtual void setPresentationOptions(uint64 options) = 0;

protected:
	~IApplicationPresentation() = default;
};

// The picture the program's windows show as their icon (title bars, window lists), for those
// that have none of their own.
class IApplicationIcon : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6B1F2E94, 0x3C7D4A08, 0x9E51B7C2, 0xD40A6F13)

	// An image file (PNG); 1 when the platform cannot read it, 2 without a path.
	virtual tresult setApplicationIcon(const char8* path) = 0;

protected:
	~IApplicationIcon() = default;
};

// While on, the cursor stays put and the mouse's raw movement accumulates.
class IDeltaMouseTracing : public FUnknown
{
public:
	SW_INTERFACE_IID(0x21C3031B, 0xAF2644B6, 0xBE1B11EB, 0x79398ACD)

	// 1 when the state is set already; switching on resets the delta.
	virtual tresult setDeltaMouseTracing(bool on) = 0;
	// Hands out and clears the accumulated delta; 1 while tracing is off.
	virtual tresult getMouseDelta(double& x, double& y) = 0;

protected:
	~IDeltaMouseTracing() = default;
};

class IKeyboardCaptureHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x523D8920, 0x28034DAF, 0xB4410D5C, 0x4FDF8316)

	// Setting handled keeps the key from everybody else.
	virtual void onCapturedKey(const KeyEventRecord& key, bool& handled) = 0;

protected:
	~IKeyboardCaptureHandler() = default;
};

class ICaptureKeyboardEvents : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6F492F95, 0xBF7E46BE, 0x9EFD70E9, 0x21D8B124)

	// Every key down and up goes to the handler first until a call with null; answers 0.
	virtual tresult captureKeyboardEvents(IKeyboardCaptureHandler* handler) = 0;

protected:
	~ICaptureKeyboardEvents() = default;
};

// What the event handler hears of the toolkit's windows. An event handler that wants to know
// answers this face; `window` is the toolkit window's own face, valid for the call.
class IWindowEventNotices : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3B7E52D1, 0xC6094A8E, 0x91F4D3A7, 0x58E2B06C)

	// The window was opened for the first time; it is gone when it is closed for good.
	virtual void windowCreated(FUnknown* window) = 0;
	virtual void windowGone(FUnknown* window) = 0;
	virtual void windowMoved(FUnknown* window) = 0;
	virtual void windowSized(FUnknown* window) = 0;
	// The mouse (window coordinates) is over the window, or has left it.
	virtual void mouseOverWindow(FUnknown* window, const Geometry::Point& where) = 0;
	virtual void mouseLeftWindow(FUnknown* window) = 0;
	// A press in the window (window coordinates); true when the handler takes it, and then
	// nobody else sees it.
	virtual bool takeMouseClick(FUnknown* window, const Geometry::Point& where, uint32 buttons) = 0;

protected:
	~IWindowEventNotices() = default;
};

class IWaitWindowClosedHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4CD17C64, 0xA1A54FE6, 0x9EA87059, 0xF7253C16)

	// Dispatches events until the window is no longer visible; 2 for a window the platform
	// does not know, 0 otherwise.
	virtual tresult waitWindowClosed(IWindow* window) = 0;

protected:
	~IWaitWindowClosedHandler() = default;
};

} // namespace Quillmark::UI::Platform
