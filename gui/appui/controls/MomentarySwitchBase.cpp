/*
 * Switches a value on at the press and off at the release. The neutral state's mouseDown opens
 * TouchedState, whose opening and closing set and clear product state 32 and call the press and
 * release handlers. Those leave the edit to the control as an after-press or after-release action.
 */
#include "gui/appui/controls/MomentarySwitchBase.h"

#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Controls::Behaviors {

void MomentarySwitchBase::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	changeTo<TouchedState>(behavior, event);
}

void MomentarySwitchBase::TouchedState::stateOpened(Behavior& behavior, Event& event)
{
	setProductState(behavior, 32, true);
	behavior.handleMousePress(event);
}

void MomentarySwitchBase::TouchedState::stateClosed(Behavior& behavior, Event& event)
{
	setProductState(behavior, 32, false);
	behavior.handleMouseRelease(event);
}

void MomentarySwitchBase::TouchedState::mouseDragged(Behavior& behavior, Event& event)
{
	// Dragging changes only product state 32, which goes off outside rectangle 2 and on again
	// inside it; the value is not touched.
	setProductState(behavior, 32, behavior.hitRect(2, event));
}

void MomentarySwitchBase::TouchedState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void MomentarySwitchBase::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void MomentarySwitchBase::resetState()
{
	changeToSynthetic<NeutralState>(*this);
}

void OnOffSwitchMomentary::handleMousePress(UI::MouseEvent& event)
{
	event.consumed = 1;
	// Without a value the press is still consumed, but no action is set.
	if(IProduct* product = getConnect(); product && product->getValue())
		setAfterPressAction(switchValueOn);
}

void OnOffSwitchMomentary::handleMouseRelease(UI::MouseEvent& event)
{
	event.consumed = 1;
	if(IProduct* product = getConnect(); product && product->getValue())
		setAfterReleaseAction(switchValueOff);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
