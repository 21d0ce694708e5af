/*
 * Turns a press into an immediate switch operation. The neutral state's mouseDown changes to
 * ActionState, whose opening calls handleMousePress and whose closing calls handleMouseRelease.
 * The mouse path leaves the operation with the control as an after-press action, while the focus
 * path runs it on the product at once.
 */
#include "gui/appui/controls/ImmediateSwitchBase.h"

#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Controls::Behaviors {

void ImmediateSwitchBase::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	changeTo<ActionState>(behavior, event);
}

Structures::UInt32List ImmediateSwitchBase::NeutralState::getFocusActions()
{
	return {3};
}

int32 ImmediateSwitchBase::NeutralState::performFocusAction(Behavior& behavior, int32 action, int32)
{
	if(action != 3)
		return 1;
	if(IPtr<IProduct> product = behavior.getConnect())
		if(ControlAction run = behavior.getSwitchAction())
			run(*product);
	return 0;
}

void ImmediateSwitchBase::ActionState::stateOpened(Behavior& behavior, Event& event)
{
	behavior.handleMousePress(event);
}

void ImmediateSwitchBase::ActionState::stateClosed(Behavior& behavior, Event& event)
{
	behavior.handleMouseRelease(event);
}

void ImmediateSwitchBase::ActionState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void ImmediateSwitchBase::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void ImmediateSwitchBase::resetState()
{
	changeToSynthetic<NeutralState>(*this);
}

void ImmediateSwitchBase::handleMousePress(UI::MouseEvent& event)
{
	event.consumed = 1;
	IProduct* product = getConnect();
	// The receiver is asked before the value is looked at, so it can take the press of a control
	// without a value; once it does, no action is set.
	if(!product || pressHandledByReceiver(*product, true) || !product->getValue())
		return;
	setAfterPressAction(getSwitchAction());
}

void PushSwitchImmediate::handleMouseRelease(UI::MouseEvent& event)
{
	event.consumed = 1;
	if(IProduct* product = getConnect(); product && product->getValue())
		setAfterReleaseAction(switchValueOff);
}

int32 PushSwitchImmediate::performFocusAction(int32 action, int32 flags)
{
	IPtr<IProduct> product = getConnect();
	// The reference taken above keeps the product alive through the on step for the off step
	// below. A refused action returns 1 and switches nothing off.
	const int32 result = ImmediateSwitchBase::performFocusAction(action, flags);
	if(result == 0 && product)
		switchValueOff(*product);
	return result;
}

} // namespace Quillmark::AppUI::Controls::Behaviors
