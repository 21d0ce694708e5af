/*
 * Runs a press through two states and leaves the choice of operation to the concrete switch.
 * NeutralState answers a press by changing to TouchedState, which sets product state bit 32 when
 * it opens and clears it when it closes, passing the release on only if the pointer is still
 * inside. handleMouseRelease then stores the operation with setAfterReleaseAction, while
 * performFocusAction calls it directly. The getSwitchAction variants read the bound value when
 * asked, so they decide by its state at the release and not at the press.
 */
#include "gui/appui/controls/ReleaseSwitchBase.h"

#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/ControlMessages.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/popups/MenuPopups.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/commands/GCommand.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace {

// A null value matches no target, so false can also mean that there is nothing to compare.
bool hasValueAt(Binding::Value* value, int32 target)
{
	return value && value->getValue() == target;
}

} // namespace

void sendCustomAction(const IConnect& connect)
{
	// The control hands itself to its actions; the action may change it.
	sendControlCustomActionDEPRECATED(const_cast<IConnect&>(connect));
}

void ReleaseSwitchBase::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	changeTo<TouchedState>(behavior, event);
}

Structures::UInt32List ReleaseSwitchBase::NeutralState::getFocusActions()
{
	return {3};
}

int32 ReleaseSwitchBase::NeutralState::performFocusAction(Behavior& behavior, int32 action, int32)
{
	// 3 is the one action offered by getFocusActions; any other is answered with 1, whereas 3
	// gives 0 even if no control is connected.
	if(action != 3)
		return 1;
	IProduct* product = behavior.getConnect();
	if(!product)
		return 0;
	// The operation may lead to the control being let go, so a reference is held until it has
	// returned.
	IPtr<IProduct> held(product);
	ControlAction run = behavior.getSwitchAction();
	if(run)
		run(*product);
	return 0;
}

void ReleaseSwitchBase::TouchedState::stateOpened(Behavior& behavior, Event& event)
{
	setProductState(behavior, 32, true);
	behavior.handleMousePress(event);
}

void ReleaseSwitchBase::TouchedState::stateClosed(Behavior& behavior, Event& event)
{
	setProductState(behavior, 32, false);
	// A release outside the rectangle still clears the pressed look but never reaches
	// handleMouseRelease, which is how a user backs out of a press.
	if(behavior.hitRect(2, event))
		behavior.handleMouseRelease(event);
}

void ReleaseSwitchBase::TouchedState::mouseDragged(Behavior& behavior, Event& event)
{
	// Dragging out and back in switches the bit off and on again; the operation is not touched
	// until the release.
	setProductState(behavior, 32, behavior.hitRect(2, event));
}

void ReleaseSwitchBase::TouchedState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void ReleaseSwitchBase::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void ReleaseSwitchBase::resetState()
{
	changeToSynthetic<NeutralState>(*this);
}

void ReleaseSwitchBase::handleMouseRelease(UI::MouseEvent& event)
{
	event.consumed = 1;
	IProduct* product = getConnect();
	// The event counts as consumed even when this returns early. The receiver is asked before the
	// value is looked at, so it can take the release of a control that has no value.
	if(!product || pressHandledByReceiver(*product, true) || !product->getValue())
		return;
	setAfterReleaseAction(getSwitchAction());
}

ControlAction OnSwitch::getSwitchAction()
{
	Binding::Value* value = getConnect() ? getConnect()->getValue() : nullptr;
	// With a range of 0 to 1, a value of 1 gives noAction and a value of 0 gives switchValueOn.
	if(!value || hasValueAt(value, value->getMax()))
		return noAction;
	return switchValueOn;
}

ControlAction OffSwitch::getSwitchAction()
{
	Binding::Value* value = getConnect() ? getConnect()->getValue() : nullptr;
	if(!value || hasValueAt(value, value->getMin()))
		return noAction;
	return switchValueOff;
}

void PushSwitch::handleMouseRelease(UI::MouseEvent& event)
{
	event.consumed = 1;
	IProduct* product = getConnect();
	// No bound value is demanded here, since a named command can run without one.
	if(!product || pressHandledByReceiver(*product, true))
		return;
	if(getCommand().empty())
	{
		setAfterReleaseAction(pushValue);
		return;
	}
	// Looked up now: the command may be gone when the action runs, or be gone already.
	IPtr<GCommand> command(findCommandByName(getCommand()));
	// The captured pointer holds the command until the stored action is dropped; if the name found
	// nothing it is null and the release does nothing.
	setAfterReleaseAction([command](const IConnect&) {
		if(command)
			command->execute(0);
	});
}

ControlAction PushSwitchCustom::getSwitchAction()
{
	return sendCustomAction;
}

void PushSwitchCustom::handleMouseRelease(UI::MouseEvent& event)
{
	event.consumed = 1;
	// Neither the receiver nor the bound value is consulted, so nothing here can hold the action
	// back.
	setAfterReleaseAction(sendCustomAction);
}

ControlAction NotifySwitch::getSwitchAction()
{
	return sendCustomAction;
}

ControlAction IncrementSwitch::getSwitchAction()
{
	Binding::Value* value = getConnect() ? getConnect()->getValue() : nullptr;
	if(!value)
		return noAction;
	// With a range of 0 to 3, a value of 2 is incremented to 3, and a value of 3 takes
	// switchValueOff.
	return hasValueAt(value, value->getMax()) ? ControlAction(switchValueOff) : ControlAction(incrementValue);
}

ControlAction ZoneTabSwitch::getSwitchAction()
{
	Binding::Value* value = getConnect() ? getConnect()->getValue() : nullptr;
	if(!value)
		return noAction;
	if(!hasValueAt(value, value->getMax()))
		return switchValueOn;
	// At the maximum an aux-value proxy's option menu opens.
	if(Values::isAuxValueProxy(value))
		return [](const IConnect& connect) { Popups::runOptionMenuPopup(const_cast<IConnect&>(connect)); };
	// An ordinary value at its maximum stays there, so clicking the selected tab again does not
	// switch it off.
	return noAction;
}

} // namespace Quillmark::AppUI::Controls::Behaviors
