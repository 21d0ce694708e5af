// Radio groups over button stand-ins: registration, the choice in both directions, ranges,
// enabled state, wheel messages and copies.

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/controls/RadioGroup.h"
#include "gui/controls/URadioGroupContainer.h"
#include "gui/tests/ValueTestSupport.h"
#include "gui/tests/ViewTestSupport.h"
#include "ui/context/View.h"
#include "ui/layout/Flow.h"

namespace Quillmark::ViewTesting {

namespace RadioGroupTestDetail {

// A radio button: an input control over an on/off value.
class ButtonStandIn : public UControl
{
public:
	// The initial state is written into the value after the base has taken it, so building a
	// second button over a shared value overwrites that value's state for both.
	ButtonStandIn(int32 on, Binding::Value* value) : UControl(Rect(0, 0, 20, 20), u"button", value, 0)
	{
		getValue()->setValue(on);
	}
	ButtonStandIn(const ButtonStandIn& other) = default;
	CmObject* clone() const override { return new ButtonStandIn(*this); }

	// A button over an on/off value of its own (one reference for the caller).
	static ButtonStandIn* make(int32 on = 0)
	{
		// The local pointer gives up its reference on return, so from then on the value lives by
		// the button's hold on it.
		IPtr<Binding::Value> value = owned(new Binding::Value);
		return new ButtonStandIn(on, value);
	}
};

// Shows a value, takes no input.
class DisplayStandIn : public UControl
{
public:
	DisplayStandIn() : UControl(Rect(0, 0, 20, 20), u"display", nullptr, 0) {}
	bool isPluggable() const override { return false; }
};

class RadioGroupTest : public ViewTest
{
protected:
	// The group starts without buttons. Tests choose the value's range and any listener
	// beforehand, because both affect what registration does.
	IPtr<RadioGroup> makeGroup(Binding::IntValue* value)
	{
		return owned(new RadioGroup(Rect(0, 0, 100, 60), u"group", value, 0));
	}
	// Adds buttons in their initial states; the group keeps them as children.
	static std::vector<ButtonStandIn*> addButtons(RadioGroup& group, std::initializer_list<int32> states)
	{
		std::vector<ButtonStandIn*> buttons;
		for(int32 on : states)
			buttons.push_back(ButtonStandIn::make(on));
		// Made and set up before they join, as the skin builder does.
		Testing::deliverDeferred();
		// The returned pointers hold no reference, so they may be used only while the group still
		// has its children, that is, before removeAllViews.
		for(ButtonStandIn* button : buttons)
			group.addView(button); // the group takes the only reference
		return buttons;
	}
	// Reads the states in the order the buttons were added, which is also the index order the
	// group's value counts in.
	static std::vector<int32> states(const std::vector<ButtonStandIn*>& buttons)
	{
		std::vector<int32> result;
		for(ButtonStandIn* button : buttons)
			result.push_back(button->getValue()->getValue());
		return result;
	}
};

TEST_F(RadioGroupTest, RegistrationTakesTheChoiceFromTheButtonsOrGivesItToThem)
{
	struct Case
	{
		const char* what;
		bool listener;
		int32 groupValue;
		std::initializer_list<int32> buttons;
		int32 expectedValue;
		int32 expectedMax;
		std::vector<int32> expectedButtons;
	};
	// With no button on, value 0 turns on the first. With {1, 0, 1} the value ends at 2, yet
	// button 0 stays on, since registering does not switch the others off. A value with a listener
	// overrules the buttons instead: 2 turns {1, 1, 0} into {0, 0, 1}, and 7, which matches no
	// button, turns them all off.
	const Case cases[] = {
	    {"second on", false, 0, {0, 1, 0}, 1, 2, {0, 1, 0}},
	    {"the last one on decides", false, 0, {1, 0, 1}, 2, 2, {1, 0, 1}},
	    {"none on: the group value 0 chooses the first", false, 0, {0, 0, 0}, 0, 2, {1, 0, 0}},
	    {"bound group decides", true, 2, {1, 1, 0}, 2, 9, {0, 0, 1}},
	    {"bound group outside the members", true, 7, {1, 0, 0}, 7, 9, {0, 0, 0}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// A maximum of 0 lets the unbound cases show the range growing to 2 for three buttons. The
		// bound cases need 9, so that 7 is within range.
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, c.listener ? 9 : 0));
		IPtr<Testing::RecordingListener> listener = owned(new Testing::RecordingListener);
		// The listener must be in place before the buttons join, because its presence decides
		// which side gives the choice.
		if(c.listener)
			value->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener.get())), 0, false);
		value->setValue(c.groupValue);
		IPtr<RadioGroup> group = makeGroup(value);
		std::vector<ButtonStandIn*> buttons = addButtons(*group, c.buttons);
		Testing::deliverDeferred();
		EXPECT_EQ(value->getValue(), c.expectedValue);
		EXPECT_EQ(value->getMax(), c.expectedMax);
		EXPECT_EQ(states(buttons), c.expectedButtons);
		// For a bound value, taking in buttons and correcting their states must not count as an
		// edit.
		EXPECT_EQ(listener->commits, 0);
		group->removeAllViews();
	}
}

TEST_F(RadioGroupTest, TheChoiceMovesBetweenButtonsAndGroupAsOneCommittedEdit)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 0));
	IPtr<RadioGroup> group = makeGroup(value);
	std::vector<ButtonStandIn*> buttons = addButtons(*group, {1, 0, 0});
	Testing::deliverDeferred();
	// Attached only after the buttons have registered, so the value was still unbound when it took
	// its choice from them, and the commits counted below come from the steps alone.
	IPtr<Testing::RecordingListener> listener = owned(new Testing::RecordingListener);
	value->setListener(static_cast<IDependent*>(static_cast<FObject*>(listener.get())), 0, false);

	struct Step
	{
		const char* what;
		int32 button; // -1: the group's value is set instead
		int32 to;
		int32 expectedValue;
		std::vector<int32> expectedButtons;
		int32 commits;
	};
	// The steps build on each other and commits is a running total. Only a button being turned on
	// commits: turning button 2 off leaves the value at 2 with no button on, and setting the
	// group's value adds no commit. A value of 5 leaves button 1 on, unlike at registration, where
	// a bound value outside the members clears them all.
	const Step steps[] = {
	    {"button 2 on", 2, 1, 2, {0, 0, 1}, 1},
	    {"button 2 off again", 2, 0, 2, {0, 0, 0}, 1},
	    {"group to 0", -1, 0, 0, {1, 0, 0}, 1},
	    {"group to 1", -1, 1, 1, {0, 1, 0}, 1},
	    {"group beyond the members", -1, 5, 5, {0, 1, 0}, 1},
	    {"button 0 on", 0, 1, 0, {1, 0, 0}, 2},
	};
	// Three buttons brought the maximum to 2 only, and one of the steps sets 5.
	value->setMax(9);
	for(const Step& step : steps)
	{
		SCOPED_TRACE(step.what);
		if(step.button >= 0)
		{
			// The member is changed through a full begin, perform and end, as an input control
			// would do it; the group has to turn that into a single commit on its own value.
			Binding::Value* member = buttons[size_t(step.button)]->getValue();
			member->beginEdit();
			member->performEdit(step.to);
			member->endEdit(true);
		}
		else
			value->setValue(step.to);
		// Group and buttons follow each other through deferred changes, so neither side can be
		// checked before this delivery.
		Testing::deliverDeferred();
		EXPECT_EQ(value->getValue(), step.expectedValue);
		EXPECT_EQ(states(buttons), step.expectedButtons);
		EXPECT_EQ(listener->commits, step.commits);
	}
	group->removeAllViews();
}

TEST_F(RadioGroupTest, MembersAreInputControlsRegisteredOnce)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 0));
	IPtr<RadioGroup> group = makeGroup(value);
	IPtr<ButtonStandIn> button = owned(ButtonStandIn::make());
	group->addMember(button);
	group->addMember(button);
	// A second control over the same value is the same member.
	IPtr<ButtonStandIn> twin = owned(new ButtonStandIn(0, button->getValue()));
	// Membership goes by the value, not by the control, so this adds nothing to the count.
	group->addMember(twin);
	IPtr<DisplayStandIn> display = owned(new DisplayStandIn);
	group->addMember(display);
	IPtr<UView> plain = owned(new UView(Rect(0, 0, 5, 5), u"plain"));
	group->addMember(plain);
	group->addMember(nullptr);
	EXPECT_EQ(group->getMemberCount(), 1);
	// One member has only index 0, so the maximum stays at member count minus one, 0.
	EXPECT_EQ(value->getMax(), 0);
}

TEST_F(RadioGroupTest, RangeOnAttachWaitsForTheAttachAndNeverGrowsEarlier)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 6));
	IPtr<RadioGroup> group = makeGroup(value);
	// Has to be set before the buttons join, as registration would otherwise be free to change the
	// range.
	group->setRangeOnAttach(1);
	std::vector<ButtonStandIn*> buttons = addButtons(*group, {0, 0, 0, 0});
	EXPECT_EQ(value->getMax(), 6);
	window->addView(group);
	// Attaching fits the range to the four members, 4 - 1 = 3, and here that lowers it from 6.
	EXPECT_EQ(value->getMax(), 3);
	window->removeView(group);

	// Growing registration never lowers a wider range.
	IPtr<Binding::IntValue> wide = owned(new Binding::IntValue(0, 6));
	// Without range on attach, two buttons need a maximum of 1 only, and the existing 6 is kept.
	IPtr<RadioGroup> growing = makeGroup(wide);
	addButtons(*growing, {0, 0});
	EXPECT_EQ(wide->getMax(), 6);
	group->removeAllViews();
	growing->removeAllViews();
}

TEST_F(RadioGroupTest, DisabledGroupValuesDisableTheMembers)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 0));
	IPtr<RadioGroup> group = makeGroup(value);
	std::vector<ButtonStandIn*> buttons = addButtons(*group, {0, 0});
	value->setEnabled(false);
	Testing::deliverDeferred();
	for(ButtonStandIn* button : buttons)
		EXPECT_FALSE(button->getValue()->isEnabled());
	// A member added while disabled starts disabled; a disabled member is not turned on.
	std::vector<ButtonStandIn*> late = addButtons(*group, {0});
	EXPECT_FALSE(late[0]->getValue()->isEnabled());
	// The group's value can still be set in code while disabled, but the choice is not passed on
	// to button 1.
	value->setValue(1);
	Testing::deliverDeferred();
	EXPECT_EQ(buttons[1]->getValue()->getValue(), 0);
	value->setEnabled(true);
	Testing::deliverDeferred();
	for(ButtonStandIn* button : buttons)
		EXPECT_TRUE(button->getValue()->isEnabled());
	group->removeAllViews();
}

TEST_F(RadioGroupTest, AWheelOverTheGroupIsNotHandled)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 0));
	IPtr<RadioGroup> group = makeGroup(value);
	addButtons(*group, {1, 0, 0});
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Delta", 1.0);
	// A result of 0 leaves the message to others, and the choice has to stay where it was.
	EXPECT_EQ(group->notify(wheel), 0);
	Testing::deliverDeferred();
	EXPECT_EQ(value->getValue(), 0);
	group->removeAllViews();
}

TEST_F(RadioGroupTest, ACopyDrivesOnlyItsOwnButtons)
{
	// With range on attach set and the group never attached, registration does not widen the
	// range, so each value here is made with the maximum its buttons need: 2 for three, 1 for two.
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 2));
	IPtr<RadioGroup> group = makeGroup(value);
	group->setRangeOnAttach(1);
	std::vector<ButtonStandIn*> buttons = addButtons(*group, {0, 1, 0});
	Testing::deliverDeferred();

	IPtr<Binding::IntValue> copyValue = owned(new Binding::IntValue(0, 1));
	IPtr<RadioGroup> copy = owned(static_cast<RadioGroup*>(group->clone()));
	EXPECT_EQ(copy->getMemberCount(), 0);
	EXPECT_EQ(copy->getRangeOnAttach(), 1);
	// The copy gets a value of its own before its buttons join; they would otherwise register
	// against whatever value it came with.
	copy->setValue(copyValue);
	std::vector<ButtonStandIn*> copyButtons = addButtons(*copy, {1, 0});
	Testing::deliverDeferred();
	EXPECT_EQ(copy->getMemberCount(), 2);

	// Moves the copy from its first button to its second. The original must keep {0, 1, 0} and its
	// value 1.
	copyValue->setValue(1);
	Testing::deliverDeferred();
	EXPECT_EQ(states(copyButtons), (std::vector<int32>{0, 1}));
	EXPECT_EQ(states(buttons), (std::vector<int32>{0, 1, 0}));
	EXPECT_EQ(value->getValue(), 1);

	// The original's end leaves the copy's members working.
	group->removeAllViews();
	group.reset();
	// An edit in the other direction, made after the original is gone: button 0 goes on, the
	// copy's value drops from 1 to 0 and button 1 goes off.
	Binding::Value* first = copyButtons[0]->getValue();
	first->beginEdit();
	first->performEdit(1);
	first->endEdit(true);
	Testing::deliverDeferred();
	EXPECT_EQ(copyValue->getValue(), 0);
	EXPECT_EQ(states(copyButtons), (std::vector<int32>{1, 0}));
	copy->removeAllViews();
}

TEST_F(RadioGroupTest, AContainerGroupLeavesItsButtonsToAPlainFlow)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 0));
	IPtr<URadioGroupContainer> group = owned(new URadioGroupContainer(u"choice", value));
	EXPECT_TRUE(group->getFrameRect().isEmpty());
	EXPECT_TRUE(group->isTypeOf("RadioGroup", true));
	// The cast gives null for any other kind of layout, so the assertion must come before the
	// flow's fields are read.
	auto* flow = dynamic_cast<UI::Layout::Flow*>(group->getCore()->layout);
	ASSERT_NE(flow, nullptr) << "the layout manager's flow kind";
	EXPECT_EQ(flow->dir, Geometry::kHorizontal);
	EXPECT_EQ(flow->gap, 0);
	EXPECT_EQ(group->getRangeOnAttach(), 1) << "a given value follows the choices";
	// Without a value there is no range to follow, so the setting stays 0.
	EXPECT_EQ(owned(new URadioGroupContainer(nullptr, nullptr))->getRangeOnAttach(), 0);

	std::vector<ButtonStandIn*> buttons = addButtons(*group, {0, 0, 0});
	// What the layout engine reads of each button, as the builders give it.
	for(ButtonStandIn* button : buttons)
		button->setLayoutSpecToCurrentSize();
	window->addView(group.get());
	// Paired with the release at the end of the test, which leaves the smart pointer's own
	// reference untouched in between.
	group->addRef();
	// The container was made with an empty frame and gets its size from its buttons here, which is
	// why their layout specs had to be set first.
	group->sizeToFit(0, 0);
	Testing::deliverDeferred();
	EXPECT_EQ(value->getMax(), 2);
	std::vector<Rect> frames;
	for(ButtonStandIn* button : buttons)
		frames.push_back(button->getFrameRect());
	// Three buttons 20 wide with a gap of 0 start at 0, 20 and 40.
	EXPECT_EQ(frames, (std::vector<Rect>{Rect(0, 0, 20, 20), Rect(20, 0, 40, 20), Rect(40, 0, 60, 20)}));

	// A plain set without an edit around it is enough to move the group's choice to index 2.
	buttons[2]->getValue()->setValue(1);
	Testing::deliverDeferred();
	EXPECT_EQ(value->getValue(), 2);
	EXPECT_EQ(states(buttons), (std::vector<int32>{0, 0, 1}));

	// A copy is a group of its own, laid out by the same kind of flow.
	IPtr<URadioGroupContainer> copy = owned(static_cast<URadioGroupContainer*>(group->clone()));
	// Members do not come along with a copy; it counts only buttons added to it afterwards.
	EXPECT_EQ(copy->getMemberCount(), 0);
	EXPECT_NE(dynamic_cast<UI::Layout::Flow*>(copy->getCore()->layout), nullptr);
	window->removeView(group.get());
	group->release();
}

} // namespace RadioGroupTestDetail

} // namespace Quillmark::ViewTesting
