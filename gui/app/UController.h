#pragma once
// The application's controller, as far as views need it so far: the input state (mouse
// buttons and modifier keys) it last read from the platform's event handling, the "Idle"
// messages it sends its listeners, the idle turn, the busy flag and the application object that
// hears what nobody else answered. Host views hand the input state to their clients with every
// mouse call.

#include "base/Point.h"
#include "base/Timer.h"
#include "base/Types.h"
#include "core/Geometry.h"

#include <functional>
#include <vector>

namespace Quillmark {

class CmObject;
class UKeyCode;
class UWindow;

class UController : public ITimerCallback
{
public:
	// The process's controller.
	static UController& instance();

	uint32 getInputState() const { return inputState; }
	// Called where platform events are read.
	void setInputState(uint32 state) { inputState = state; }

	// Listeners (not counted) get "Idle" through their notify. A main-loop timer of 10 ms sends
	// it while there are listeners.
	void addListener(CmObject* listener);
	void removeListener(CmObject* listener);
	bool hasListener(const CmObject* listener) const;
	// One idle turn: "Idle" to every listener; one removed during the turn is not called.
	void sendIdle();

	// One idle turn: the desktop's idle views, "Idle" to every listener, the deferred
	// notifications, due posted messages and jobs. A throttled turn does nothing while the next
	// turn (10 ms after the last) is 6 ms or more away. A turn asked for during a turn only runs
	// the update pass. False only while idle is suspended.
	bool doIdle(bool throttled);
	// True while the desktop and the listeners are told of an idle turn.
	bool isInIdle() const { return inIdle; }
	// Both answer the previous value.
	bool setIdleSuspended(bool state);
	bool setBusyFlag(bool state);
	bool isBusy() const { return busy; }

	// The platform's pressed mouse buttons (1 left, 2 middle, 4 right), 0 when none is down.
	uint32 getMouseButtons() const;
	// Whether a request may be carried out at once rather than posted. True until a platform
	// installs its own answer (null returns to true).
	bool canExecuteNow() const { return executeNowQuery ? executeNowQuery() : true; }
	void setExecuteNowQuery(bool (*query)()) { executeNowQuery = query; }

	// The application object, told of commands that no window or handler answered. Not held:
	// the application sets it and clears it (null) before it goes.
	CmObject* getApplication() const { return application; }
	void setApplication(CmObject* object) { application = object; }

	// Told before a window's first open applies its stored defaults; the application installs
	// the hook (empty: nobody listens).
	void windowWillOpen(UWindow* window)
	{
		if(windowOpenHook)
			windowOpenHook(window);
	}
	void setWindowWillOpenHook(std::function<void(UWindow*)> hook) { windowOpenHook = std::move(hook); }

	// Whether views may animate.
	bool allowsAnimation() const { return true; }

	void onTimer(Timer* timer) override { sendIdle(); }

	// ---- keys, modifiers, quitting (the platform's window peers and context call these) ----
	// The key goes to the desktop's focus view (else the active window's), then up its
	// parents; true when one took it.
	bool dispatchKeyDown(const UKeyCode& key);
	bool dispatchKeyUp(const UKeyCode& key);
	uint32 getModifiers() const { return inputState & 0xF; }
	void setModifiers(uint32 modifiers) { inputState = (inputState & ~0xFu) | (modifiers & 0xF); }
	// True when quitting: the main loop of the platform is asked to end.
	bool quit(int32 flag = 0);
	bool isQuitting() const { return quitting; }
	void setControllerFlag(uint8 flag) { controllerFlag = flag; }
	uint8 getControllerFlag() const { return controllerFlag; }

	// ---- modal loops ----
	// Whether the application is the active one; popups run only then.
	bool isActive() const { return applicationActive; }
	void setActive(bool state) { applicationActive = state; }
	// Runs the platform window's modal loop for the window until the window ends it or goes;
	// false without a platform window.
	bool runModal(UWindow* window);

	// ---- the mouse as windows report it ----
	// A window's press: the position (screen coordinates) and buttons; the click count becomes
	// unknown and no drag has started.
	void setMouseDown(const Geometry::Point& position, uint32 buttons);
	uint32 getMouseDownButtons() const { return mouseDownButtons; }
	// A window's release: the buttons still held; with none a drag is over.
	void setMouseUp(uint32 buttons)
	{
		mouseDownButtons = buttons & 0xFFFF;
		if(mouseDownButtons == 0)
			dragStarted = false;
	}
	// Each coordinate truncated.
	Point getMouseDownPosition() const;
	// A drag runs from its start until the buttons are released (the next press starts over).
	bool isDragStarted() const { return dragStarted; }
	void setDragStarted(bool state) { dragStarted = state; }
	// Set while a window hands a press to its views.
	bool isMouseDownActive() const { return mouseDownActive; }
	bool setMouseDownActive(bool state)
	{
		bool previous = mouseDownActive;
		mouseDownActive = state;
		return previous;
	}
	// The mouse in screen coordinates as the platform knows it; false when unknown.
	bool getMousePosition(Geometry::Point& position) const;

	// ---- one event step ----
	// A pending platform event is handled (true unless quitting); without one the due posted
	// messages and the deferred updates are delivered (true).
	bool processEventOrMessages();

private:
	UController() = default;

	bool applicationActive = true;

	Geometry::Point mouseDownPosition;
	uint32 mouseDownButtons = 0;
	bool dragStarted = false;
	bool mouseDownActive = false;

	uint32 inputState = 0;
	uint32 nextIdleTime = 0;
	bool inIdle = false;
	bool idleSuspended = false;
	bool busy = false;
	bool (*executeNowQuery)() = nullptr;
	CmObject* application = nullptr;
	std::vector<CmObject*> listeners;
	Timer* idleTimer = nullptr;
	bool quitting = false;
	uint8 controllerFlag = 0;
	std::function<void(UWindow*)> windowOpenHook;
};

} // namespace Quillmark
