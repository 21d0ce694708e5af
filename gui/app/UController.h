#pragma once
// The application's controller, as far as views need it so far: the input state (mouse
// buttons and modifier keys) it last read from the platform's event handling, and the "Idle"
// messages it sends its listeners. Host views hand the input state to their clients with every
// mouse call.

#include "base/Timer.h"
#include "base/Types.h"

#include <vector>

namespace Quillmark {

class CmObject;
class UKeyCode;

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

private:
	UController() = default;

	uint32 inputState = 0;
	std::vector<CmObject*> listeners;
	Timer* idleTimer = nullptr;
	bool quitting = false;
	uint8 controllerFlag = 0;
};

} // namespace Quillmark
