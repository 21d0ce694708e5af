/*
 * Moves through three states: a press opens SetMaxOnceState, its one-shot timer leads to
 * SetMaxRepeatState, and a release in either returns to NeutralState. Both held states call
 * setMaximum on opening, so changing state is itself a trigger. With a delay of 400 ms and an
 * interval of 50 ms, the edits come at 0, 400, 450 and 500 ms.
 */
#include "gui/appui/controls/RepeatSwitch.h"

#include "gui/appui/controls/InteractionTiming.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Controls::Behaviors {

namespace {

void setMaximum(StateBase::Behavior& behavior)
{
	// The value is held across performEdit, whose effects may drop it elsewhere.
	if(IProduct* product = behavior.getConnect())
		if(IPtr<Binding::Value> value{product->getValue()})
			value->performEdit(value->getMax());
}

} // namespace

void RepeatSwitch::NeutralState::stateOpened(Behavior& behavior, Event& event)
{
	// Also runs on a reset, so an interrupted hold does not leave the value at its maximum.
	if(IProduct* product = behavior.getConnect())
		if(IPtr<Binding::Value> value{product->getValue()})
			value->setValue(value->getMin());
	CaptureStateBase::stateOpened(behavior, event);
}

void RepeatSwitch::NeutralState::mouseDown(Behavior& behavior, Event& event)
{
	changeTo<SetMaxOnceState>(behavior, event);
}

void RepeatSwitch::SetMaxOnceState::stateOpened(Behavior& behavior, Event&)
{
	setMaximum(behavior);
	startTimer(behavior, uint32(repeatDelay()));
}

void RepeatSwitch::SetMaxOnceState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void RepeatSwitch::SetMaxOnceState::timerFired(Behavior& behavior, const TickArgument&)
{
	changeToSynthetic<SetMaxRepeatState>(behavior);
}

void RepeatSwitch::SetMaxRepeatState::stateOpened(Behavior& behavior, Event&)
{
	setMaximum(behavior);
	startTimer(behavior, uint32(repeatInterval()));
}

void RepeatSwitch::SetMaxRepeatState::mouseUp(Behavior& behavior, Event& event)
{
	changeTo<NeutralState>(behavior, event);
}

void RepeatSwitch::SetMaxRepeatState::timerFired(Behavior& behavior, const TickArgument&)
{
	setMaximum(behavior);
}

void RepeatSwitch::initState()
{
	setInitialState(Core::ReferencePtr<NeutralState>::adopt(new NeutralState));
}

void RepeatSwitch::resetState()
{
	changeToSynthetic<NeutralState>(*this);
}

} // namespace Quillmark::AppUI::Controls::Behaviors
