/*
 * Keeps the group's integer value and the on/off values of its members in step, in both
 * directions. Values report changes through update, which sends a member's change to memberChanged
 * and the group's own to groupValueChanged. Each of these may edit the other side and so cause a
 * further update; the tests on the current values stop the exchange once both sides agree.
 */
#include "gui/controls/RadioGroup.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace RadioGroupDetail {

CmObject* asDependent(RadioGroup* group)
{
	// Registering and unregistering both go through this cast, so that the values see the same
	// pointer each time.
	return static_cast<CmObject*>(static_cast<UView*>(group));
}

// Sets a value as one committed edit, the way a user's click would.
void editTo(Binding::Value* value, int32 to)
{
	value->beginEdit();
	value->performEdit(to);
	value->endEdit(true);
}

} // namespace RadioGroupDetail

RadioGroup::RadioGroup(const Rect& rect, const char16* title, Binding::IntValue* value, uint32 style)
: UControl(rect, title, value, int32(style))
{
	// Starts from the value's real state, so groupValueChanged passes on only later changes.
	groupEnabled = getValue()->isEnabled();
}

RadioGroup::RadioGroup(const RadioGroup& other)
: UControl(other), rangeOnAttach(other.rangeOnAttach), groupEnabled(other.groupEnabled)
{
}

RadioGroup::~RadioGroup()
{
	// The values are reference counted and may outlive the group, so they must not keep it as a
	// dependent.
	for(IPtr<Binding::Value>& member : members)
		member->removeDependent(RadioGroupDetail::asDependent(this));
	members.clear();
}

Binding::Value* RadioGroup::getMember(int32 index) const
{
	return index >= 0 && index < getMemberCount() ? members[size_t(index)].get() : nullptr;
}

void RadioGroup::addMember(UView* view)
{
	UControl* control = castTo<UControl>(view);
	if(!control || !control->isPluggable())
		return;
	Binding::Value* member = control->getValue();
	for(const IPtr<Binding::Value>& existing : members)
		if(existing.get() == member)
			return;
	member->addDependent(RadioGroupDetail::asDependent(this));
	members.emplace_back(member);
	const int32 last = getMemberCount() - 1;

	Binding::Value* group = getValue();
	// The maximum only grows here: a third member raises 1 to 2 but leaves 5 alone. It comes
	// before the index is set below, so that the index is in range.
	if(rangeOnAttach == 0 && group->getMax() < last)
		group->setMax(last);
	if(group->getListener())
	{
		// A bound group's value decides; the member follows it without telling anyone.
		const bool silent = (member->getFlags() & Binding::Value::kSilent) != 0;
		member->setNotify(false);
		member->setValue(group->getValue() == last ? member->getMax() : member->getMin());
		member->setNotify(!silent);
	}
	else if(member->getValue() != member->getMin())
		group->setValue(last);
	if(!group->isEnabled())
		member->setEnabled(false);
}

bool RadioGroup::addView(UView* child)
{
	addMember(child);
	return UControl::addView(child);
}

bool RadioGroup::attached(UView* parent)
{
	// Counts the members added so far; three give a maximum of 2.
	if(rangeOnAttach == 1)
		getValue()->setMax(getMemberCount() - 1);
	return UControl::attached(parent);
}

int32 RadioGroup::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel"))
		return 0;
	return UControl::notify(message);
}

void RadioGroup::update(CmObject* changed, int32 message)
{
	if(!changed)
		return;
	if(changed == static_cast<CmObject*>(getValue()))
	{
		if(message == 1)
			groupValueChanged();
		return;
	}
	for(int32 i = 0; i < getMemberCount(); i++)
		if(changed == static_cast<CmObject*>(members[size_t(i)].get()))
		{
			memberChanged(i);
			return;
		}
	UControl::update(changed, message);
}

void RadioGroup::memberChanged(int32 index)
{
	IPtr<Binding::Value> sender(members[size_t(index)]);
	// A member going off chooses nothing. This also ends the updates caused by switching the
	// others off below.
	if(sender->getValue() == sender->getMin())
		return;
	IPtr<RadioGroup> keep(this);
	Binding::Value* group = getValue();
	// A copy of the list: an edit's listener may add members meanwhile.
	std::vector<IPtr<Binding::Value>> current = members;
	for(size_t i = 0; i < current.size(); i++)
	{
		if(int32(i) == index)
		{
			if(group->getValue() != index)
				RadioGroupDetail::editTo(group, index);
		}
		else
			current[i]->setValue(current[i]->getMin());
	}
}

void RadioGroup::groupValueChanged()
{
	Binding::Value* group = getValue();
	const int32 chosen = group->getValue();
	// An index without a member leaves the members and the display as they are.
	if(chosen < 0 || chosen >= getMemberCount())
		return;
	IPtr<RadioGroup> keep(this);
	std::vector<IPtr<Binding::Value>> current = members;
	Binding::Value* member = current[size_t(chosen)].get();
	// When the change began with a click, the member is already at its maximum and no second edit
	// is made.
	if(member->getValue() != member->getMax() && member->isEnabled())
	{
		RadioGroupDetail::editTo(member, member->getMax());
		for(size_t i = 0; i < current.size(); i++)
			if(int32(i) != chosen)
				current[i]->setValue(current[i]->getMin());
	}
	const bool enabled = group->isEnabled();
	updateFromValue();
	invalidRect(getClientBounds());
	// Members are touched only when the group's state flips, so one disabled on its own stays so
	// through ordinary changes.
	if(enabled != groupEnabled)
	{
		groupEnabled = enabled;
		for(IPtr<Binding::Value>& each : current)
			each->setEnabled(enabled);
	}
}

} // namespace Quillmark
