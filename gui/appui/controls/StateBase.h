#pragma once
// One state of a behaviour's state machine: the behaviour hands every mouse, hold and focus
// event to its current state, and every handler is told which behaviour calls it. A state does
// nothing unless it says otherwise; the shared error state stands in while a behaviour has none.

#include "base/Types.h"
#include "core/IReference.h"
#include "core/Structures.h"

#include <atomic>

namespace Quillmark {

class UView;

namespace Graphics {
class IGraphicsPathSink;
}

namespace UI {
struct MouseEvent;
}

namespace AppUI::Controls::Behaviors {

class BehaviorCommon;

class StateBase : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	using Behavior = BehaviorCommon;
	using Event = UI::MouseEvent;

	// The transition's four calls: closed and left on the old state, entered and opened on the
	// new one.
	virtual void stateOpened(Behavior&, Event&) {}
	virtual void stateClosed(Behavior&, Event&) {}
	virtual void stateEntered(Behavior&, Event&) {}
	virtual void stateLeft(Behavior&, Event&) {}
	virtual void mouseEntered(Behavior&, Event&) {}
	virtual void mouseMoved(Behavior&, Event&) {}
	virtual void mouseExited(Behavior&, Event&) {}
	virtual void hoverPartChanged(Behavior&, Event&) {}
	virtual void mouseClicked(Behavior&, Event&) {}
	virtual void mouseDown(Behavior&, Event&) {}
	virtual void mouseUp(Behavior&, Event&) {}
	virtual void mouseDragged(Behavior&, Event&) {}
	virtual void mouseWheel(Behavior&, Event&) {}
	virtual void mouseHeld(Behavior&) {}
	virtual Structures::UInt32List getFocusActions() { return {}; }
	// 3: not handled.
	virtual int32 performFocusAction(Behavior&, int32 action, int32 flags) { return 3; }
	// 3: the control draws its default frame.
	virtual int32 drawFocus(Behavior&, Graphics::IGraphicsPathSink*) { return 3; }
	virtual void focusGained(Behavior&, int32 reason) {}
	virtual void focusLost(Behavior&, int32 reason) {}
	virtual UView* getFocusTarget() { return nullptr; }

	// Forces the product state bits on or off through the behaviour.
	static void setProductState(Behavior& behavior, uint32 bits, bool on);
};

// What a behaviour without a state dispatches to: one for the process, never destroyed.
class ErrorState : public StateBase
{
public:
	static ErrorState& instance();
};

} // namespace AppUI::Controls::Behaviors
} // namespace Quillmark
