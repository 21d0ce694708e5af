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
	// The character a virtual key gives without modifiers on the current keyboard layout.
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

} // namespace Quillmark::UI::Platform
