#pragma once
// Watchers of the user's input and of the windows' life. Event sources (the controller for keys,
// the windows for the mouse and their own moves, sizes, opening and closing, the desktop for the
// wheel and for the application's activation) ask the process-wide handler first and skip their
// own handling when it reports the event consumed.

#include "base/Types.h"

namespace Quillmark {

class UKeyCode;
class UWindow;

class IEventHandler
{
public:
	virtual ~IEventHandler() = default;

	// The methods with a bool answer true when the event was consumed.
	virtual bool onMouseDown(UWindow* window, uint16 buttons) = 0;
	virtual bool onMouseUp(UWindow* window, uint16 buttons) = 0;
	// The window ignores the answer.
	virtual bool onMouseMoved(UWindow* window) = 0;
	virtual void onMouseExit(UWindow* window) = 0;
	// Position and deltas truncated to integers.
	virtual bool onMouseWheel(UWindow* window, int32 x, int32 y, int32 deltaX, int32 deltaY) = 0;
	virtual bool onKeyDown(const UKeyCode& key) = 0;
	virtual bool onKeyUp(const UKeyCode& key) = 0;
	virtual void onWindowMoved(UWindow* window) = 0;
	virtual void onWindowSized(UWindow* window) = 0;
	// isOpen: true when the window is shown, false when it is closed.
	virtual void onWindowOpen(UWindow* window, bool isOpen) = 0;
	virtual void onApplicationActivate(bool active) = 0;
};

// The registry's handler while any handler is registered, else null. GUI thread only; sources
// test it before every call.
extern IEventHandler* gEventHandler;

} // namespace Quillmark
