/*
 * Rules that fold several values into one state for the proxy that calls them. update derives the
 * state from the values, setValue writes a request back to them, and a reset either goes to the
 * main value or posts a pulse to an aux value. registerAuxValueFactories has to run before
 * createAuxValueRule can find these rules by name.
 */
#include "gui/appui/values/AuxValueRules.h"

#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/appui/values/AuxValueProxy.h"

namespace Quillmark::AppUI::Values {

namespace {

bool isAtMax(Binding::Value& value)
{
	return value.getValue() == value.getMax();
}

void setToMin(Binding::Value& value)
{
	value.setValue(value.getMin());
}

void setToMax(Binding::Value& value)
{
	value.setValue(value.getMax());
}

// The aux value gets one edit to 1 and rests at 0, later and only while the rule lives. The job
// holds the value; the rule is only asked after.
void postPulse(const void* rule, IPtr<Binding::Value> target)
{
	auto alive = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(rule));
	Model::JobPtr job = Model::makeJob([alive = std::move(alive), target = std::move(target)] {
		// Asked when the job runs, not when it is posted, since the rule may be gone by then.
		if(!alive->isAlive())
			return;
		target->performEdit(1);
		target->setValue(0);
	});
	Model::getEventQueue()->post(job);
}

} // namespace

void ToggleLockRule::update(IAuxValueProxyAccessor& accessor)
{
	IPtr<Binding::Value> toggle = accessor.getMainValue();
	IPtr<Binding::Value> lock = accessor.getAuxValue(0);
	if(!toggle || !lock)
		return;
	// The lock outranks the toggle: with both at maximum the state is 2, with only the toggle
	// there it is 1.
	state = isAtMax(*lock) ? 2 : isAtMax(*toggle) ? 1 : 0;
}

void ToggleLockRule::setValue(IAuxValueProxyAccessor& accessor, int32 value, bool edit)
{
	IPtr<Binding::Value> toggle = accessor.getMainValue();
	IPtr<Binding::Value> lock = accessor.getAuxValue(0);
	if(!toggle || !lock)
		return;
	// Writes the pair that update reads back as the same number: 2 sets the lock to maximum and
	// the toggle to minimum. Other numbers leave both as they are.
	switch(value)
	{
	case 2:
		setToMax(*lock);
		setToMin(*toggle);
		break;
	case 1:
		setToMin(*lock);
		setToMax(*toggle);
		break;
	case 0:
		setToMin(*lock);
		setToMin(*toggle);
		break;
	default:
		break;
	}
	// Commits follow only after both values are set, so no commit goes out with the pair half
	// changed.
	if(edit)
	{
		lock->commit();
		toggle->commit();
	}
}

bool ToggleLockRule::resetToDefaultValue(IAuxValueProxyAccessor& accessor)
{
	IPtr<Binding::Value> toggle = accessor.getMainValue();
	return toggle && toggle->resetToDefaultValue();
}

void ActiveBypassResetValueRule::update(IAuxValueProxyAccessor& accessor)
{
	IPtr<Binding::Value> bypass = accessor.getMainValue();
	IPtr<Binding::Value> active = accessor.findAuxValue("active");
	if(!bypass || !active)
		return;
	// State 0 means not active, whatever the bypass says; an active one gives 1, or 2 when
	// bypassed.
	state = 0;
	if(isAtMax(*active))
		state = isAtMax(*bypass) ? 2 : 1;
}

// The requested number is ignored and the call flips the bypass: from state 1 it goes to maximum,
// which update reads as 2. In state 0 nothing happens.
void ActiveBypassResetValueRule::setValue(IAuxValueProxyAccessor& accessor, int32, bool edit)
{
	if(state == 0)
		return;
	IPtr<Binding::Value> bypass = accessor.getMainValue();
	if(!bypass)
		return;
	if(isAtMax(*bypass))
		setToMin(*bypass);
	else
		setToMax(*bypass);
	if(edit)
		bypass->commit();
}

bool ActiveBypassResetValueRule::resetToDefaultValue(IAuxValueProxyAccessor& accessor)
{
	IPtr<Binding::Value> active = accessor.findAuxValue("active");
	if(active && active->getValue() != 0)
		if(IPtr<Binding::Value> reset = accessor.findAuxValue("reset"))
			postPulse(address(), std::move(reset));
	// True even when no pulse was posted, so the caller cannot tell the two apart.
	return true;
}

bool ResetValueRule::resetToDefaultValue(IAuxValueProxyAccessor& accessor)
{
	if(IPtr<Binding::Value> target = accessor.getAuxValue(0))
		postPulse(address(), std::move(target));
	return true;
}

void registerAuxValueFactories()
{
	// adopt takes over the reference the new rule is born with, so each call yields a separate
	// rule with its own state.
	addAuxValueRuleFactory("toggle/lock", [] { return Core::ReferencePtr<IAuxValueRule>::adopt(new ToggleLockRule); });
	addAuxValueRuleFactory("active/bypass/reset",
	                       [] { return Core::ReferencePtr<IAuxValueRule>::adopt(new ActiveBypassResetValueRule); });
	addAuxValueRuleFactory("reset", [] { return Core::ReferencePtr<IAuxValueRule>::adopt(new ResetValueRule); });
}

} // namespace Quillmark::AppUI::Values
