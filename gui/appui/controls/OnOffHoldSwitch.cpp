/*
 * Three state machines turn a press, a hold timer and a release into value steps. A press leaves
 * the neutral state for a waiting state, and the release leads back unless mouseHeld comes first
 * and opens the hold state. Click steps are scheduled as after-press or after-release actions, so
 * a pending release toggle can still be replaced by noAction. The held step of the two
 * three-valued switches instead runs directly from endHoldInside.
 */
#include "gui/appui/controls/OnOffHoldSwitch.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace {

// Ends the hold at once when the pointer is inside: back to neutral (which closes the press's
// gesture), then the held step. The hold state opens inside the transition that made it, so the
// inner transition leaves it and the outer one only marks the event.
template <class Neutral>
void endHoldInside(StateBase::Behavior& behavior, StateBase::Event& event)
{
	// Set before the hit test, so the event counts as handled also when the pointer is outside;
	// the behavior then stays in the hold state until mouseUp, with the value untouched.
	event.consumed = 1;
	if(!behavior.hitRect(2, behavior.getMousePosition()))
		return;
	// Held in a local across the transition, because toggleHeld needs the control after the hold
	// state has closed.
	IPtr<IProduct> product = behavior.getConnect();
	changeTo<Neutral>(behavior, event);
	if(product)
		toggleHeld(*product);
}

} // namespace

void toggleUnlessHeld(const IConnect& connect)
{
	IPtr<Binding::Value> value(valueOf(connect));
	if(!value)
		return;
	// Anything but 1 and 2 counts as off: 0 gives 1, 1 gives 0, and 2 is left alone without an
	// edit.
	const int32 current = value->getValue();
	if(current != 2)
		value->performEdit(current != 1 ? 1 : 0);
}

void toggleHeld(const IConnect& connect)
{
	// The on value isn't remembered: 1 goes to 2, and the next hold takes 2 to 0, not back to 1.
	if(IPtr<Binding::Value> value{valueOf(connect)})
		value->performEdit(value->getValue() == 2 ? 0 : 2);
}

// ---- OnOffHoldSwitch ----

void OnOffHoldSwitch::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	// With the Option key alone the hold state opens inside the mouse press, without the waiting
	// state that would schedule the toggle, so 0 goes straight to 2.
	if(isOptionKeyOnly())
		changeTo<TouchedHoldState>(behavior, event);
	else
		changeTo<TouchedAndWaitState>(behavior, event);
}

void OnOffHoldSwitch::TouchedAndWaitState::stateOpened(Behavior& behavior, Event& event)
{
	behavior.handleMousePress(event);
}

void OnOffHoldSwitch::TouchedAndWaitState::stateClosed(Behavior& behavior, Event& event)
{
	event.consumed = 1;
	// A pointer outside part 2 cancels the toggle that handleMousePress scheduled; inside, it
	// stays pending for the release. Dragging out and back in therefore still toggles.
	if(!behavior.hitRect(2, event))
		behavior.setAfterReleaseAction(noAction);
	setProductState(behavior, 32, false);
}

void OnOffHoldSwitch::TouchedAndWaitState::mouseDragged(Behavior& behavior, Event& event)
{
	setProductState(behavior, 32, behavior.hitRect(2, event));
}

void OnOffHoldSwitch::TouchedAndWaitState::mouseHeld(Behavior& behavior)
{
	changeToSynthetic<TouchedHoldState>(behavior);
}

void OnOffHoldSwitch::TouchedAndWaitState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void OnOffHoldSwitch::TouchedHoldState::stateOpened(Behavior& behavior, Event& event)
{
	endHoldInside<NeutralState>(behavior, event);
	// After a hold the toggle of the press never runs.
	behavior.setAfterReleaseAction(noAction);
}

void OnOffHoldSwitch::TouchedHoldState::stateClosed(Behavior& behavior, Event&)
{
	setProductState(behavior, 32, false);
}

void OnOffHoldSwitch::TouchedHoldState::mouseDragged(Behavior& behavior, Event& event)
{
	setProductState(behavior, 32, behavior.hitRect(2, event));
}

void OnOffHoldSwitch::TouchedHoldState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void OnOffHoldSwitch::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void OnOffHoldSwitch::resetState()
{
	changeToSynthetic<NeutralState>(*this);
}

void OnOffHoldSwitch::handleMousePress(UI::MouseEvent&)
{
	setAfterReleaseAction(toggleUnlessHeld);
}

// ---- OnOffImmediateHoldSwitch ----

void OnOffImmediateHoldSwitch::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	// The shortcut also skips the press toggle, which only the waiting state schedules: with
	// Option alone, 1 goes to 2 without passing through 0.
	if(isOptionKeyOnly())
		changeTo<TouchedHoldState>(behavior, event);
	else
		changeTo<TouchedAndWaitState>(behavior, event);
}

void OnOffImmediateHoldSwitch::TouchedAndWaitState::stateOpened(Behavior& behavior, Event&)
{
	// A hold starts from the value the press left: 0 becomes 1 at the press and 2 at the hold,
	// while 2 stays through the press and becomes 0 at the hold.
	behavior.setAfterPressAction(toggleUnlessHeld);
}

void OnOffImmediateHoldSwitch::TouchedAndWaitState::stateClosed(Behavior& behavior, Event& event)
{
	event.consumed = 1;
	if(!behavior.hitRect(2, event))
		behavior.setAfterReleaseAction(noAction);
	setProductState(behavior, 16, false);
}

void OnOffImmediateHoldSwitch::TouchedAndWaitState::mouseHeld(Behavior& behavior)
{
	changeToSynthetic<TouchedHoldState>(behavior);
}

void OnOffImmediateHoldSwitch::TouchedAndWaitState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void OnOffImmediateHoldSwitch::TouchedHoldState::stateOpened(Behavior& behavior, Event& event)
{
	endHoldInside<NeutralState>(behavior, event);
}

void OnOffImmediateHoldSwitch::TouchedHoldState::stateClosed(Behavior& behavior, Event&)
{
	setProductState(behavior, 32, false);
}

void OnOffImmediateHoldSwitch::TouchedHoldState::mouseDragged(Behavior& behavior, Event& event)
{
	setProductState(behavior, 16, behavior.hitRect(2, event));
}

void OnOffImmediateHoldSwitch::TouchedHoldState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void OnOffImmediateHoldSwitch::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void OnOffImmediateHoldSwitch::resetState()
{
	changeToSynthetic<NeutralState>(*this);
}

// ---- OnOffImmediateHoldLatchSwitch ----

void OnOffImmediateHoldLatchSwitch::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	changeTo<TouchedAndWaitState>(behavior, event);
}

void OnOffImmediateHoldLatchSwitch::TouchedAndWaitState::stateOpened(Behavior& behavior, Event& event)
{
	behavior.handleMousePress(event);
}

void OnOffImmediateHoldLatchSwitch::TouchedAndWaitState::mouseHeld(Behavior& behavior)
{
	changeToSynthetic<TouchedHoldState>(behavior);
}

void OnOffImmediateHoldLatchSwitch::TouchedAndWaitState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void OnOffImmediateHoldLatchSwitch::TouchedHoldState::stateClosed(Behavior& behavior, Event& event)
{
	// Tied to leaving the hold state rather than to mouseUp, so a hold ended by resetState
	// schedules the switch-off too.
	behavior.handleMouseRelease(event);
}

void OnOffImmediateHoldLatchSwitch::TouchedHoldState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void OnOffImmediateHoldLatchSwitch::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void OnOffImmediateHoldLatchSwitch::resetState()
{
	changeToSynthetic<NeutralState>(*this);
}

void OnOffImmediateHoldLatchSwitch::handleMousePress(UI::MouseEvent& event)
{
	event.consumed = 1;
	IProduct* product = getConnect();
	// The receiver is asked before the value is looked at, so a control without a value still
	// offers its press.
	if(!product || pressHandledByReceiver(*product, true) || !product->getValue())
		return;
	setAfterPressAction(toggleValue);
}

void OnOffImmediateHoldLatchSwitch::handleMouseRelease(UI::MouseEvent& event)
{
	event.consumed = 1;
	// There is no pointer test, so a release outside the control switches off as well. A value of
	// 1 that the press toggled to 0 simply ends at 0.
	if(IProduct* product = getConnect(); product && product->getValue())
		setAfterReleaseAction(switchValueOff);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
