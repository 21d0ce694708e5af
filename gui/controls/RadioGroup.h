#pragma once
// The control that makes a set of on/off controls one choice: its own integer value holds the
// index of the chosen member; members are the values of the input controls placed inside it,
// in the order they were registered.

#include "gui/controls/UControl.h"

#include <vector>

namespace Quillmark {

namespace Binding {
class IntValue;
}

class RadioGroup : public UControl
{
public:
	SW_OBJECT_CLASS(RadioGroup, UControl)

	// A null value gets the control's default value.
	RadioGroup(const Rect& rect, const char16* title, Binding::IntValue* value, uint32 style);
	// A copy starts without members: the original's members are the values of the original's
	// children, and sharing them would let the copy's buttons drive the original's choice.
	RadioGroup(const RadioGroup& other);
	~RadioGroup() override;

	CmObject* clone() const override { return new RadioGroup(*this); }

	using UControl::update;
	void update(CmObject* changed, int32 message) override;
	// A wheel over the group is not taken as a change of the choice.
	int32 notify(FMessage* message) override;
	// Registers the child as a member before it is added.
	bool addView(UView* child) override;
	bool attached(UView* parent) override;

	// Takes the view's value as the next member, when the view is a control that takes input
	// and its value is not a member yet.
	void addMember(UView* view);

	int32 getMemberCount() const { return int32(members.size()); }
	Binding::Value* getMember(int32 index) const;

	// 0: the maximum of the group's value grows with the members; 1: it becomes (member count
	// - 1) when the group is attached.
	void setRangeOnAttach(uint8 mode) { rangeOnAttach = mode; }
	uint8 getRangeOnAttach() const { return rangeOnAttach; }

private:
	void memberChanged(int32 index);
	void groupValueChanged();

	std::vector<IPtr<Binding::Value>> members;
	uint8 rangeOnAttach = 0;
	bool groupEnabled = true;
};

} // namespace Quillmark
