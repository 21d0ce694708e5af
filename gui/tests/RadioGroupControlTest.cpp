// Radio groups made of a string list's entries, and radio groups over their child buttons: the
// button cells, the value and the buttons in step both ways, and the wheel left to others.

#include "ValueTestSupport.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "gui/controls/URadioGroup.h"
#include "gui/view/UViewCore.h"
#include "gui/controls/URadioGroupControl.h"
#include "base/values/IntValue.h"
#include "gui/values/StringListValue.h"

#include <vector>

namespace Quillmark::HeadlessTesting {

namespace RadioGroupControlTesting {

IPtr<Binding::StringListValue> threeEntries()
{
	static const char16* const texts[] = {u"One", u"Two", u"Three", nullptr};
	return owned(new Binding::StringListValue(texts));
}

std::vector<Rect> buttonFrames(UView& group)
{
	std::vector<Rect> frames;
	for(int32 i = 0; i < group.getChildCount(); i++)
		frames.push_back(group.getChild(i)->getFrameRect());
	return frames;
}

Binding::Value* buttonValue(UView& group, int32 index)
{
	return castTo<UControl>(group.getChild(index))->getValue();
}

} // namespace RadioGroupControlTesting

using namespace RadioGroupControlTesting;
using RadioGroupControlTest = HeadlessTest;

TEST_F(RadioGroupControlTest, OneButtonPerEntryInEqualCells)
{
	IPtr<Binding::StringListValue> value = threeEntries();
	value->setValue(1);
	IPtr<URadioGroupControl> stacked = owned(new URadioGroupControl(Rect(0, 0, 100, 90), URadioGroupControl::kVertical, value, nullptr));
	EXPECT_EQ(buttonFrames(*stacked), (std::vector<Rect>{Rect(0, 0, 100, 30), Rect(0, 30, 100, 60), Rect(0, 60, 100, 90)}));
	EXPECT_EQ(value->getValue(), 1) << "the value keeps the index it had";
	IPtr<URadioGroupControl> side = owned(new URadioGroupControl(Rect(0, 0, 90, 20), URadioGroupControl::kHorizontal, value, nullptr));
	EXPECT_EQ(buttonFrames(*side), (std::vector<Rect>{Rect(0, 0, 30, 20), Rect(30, 0, 60, 20), Rect(60, 0, 90, 20)}));

	// No entries, or none at all, make no buttons; a step below one pixel counts as one.
	IPtr<Binding::StringListValue> empty = owned(new Binding::StringListValue);
	EXPECT_EQ(owned(new URadioGroupControl(Rect(0, 0, 100, 90), 0, empty, nullptr))->getChildCount(), 0);
	EXPECT_EQ(owned(new URadioGroupControl(Rect(0, 0, 100, 90), 0, nullptr, nullptr))->getChildCount(), 0);
	IPtr<URadioGroupControl> flat = owned(new URadioGroupControl(Rect(0, 0, 100, 0), 0, value, nullptr));
	EXPECT_EQ(flat->getChildCount(), 3);
	EXPECT_EQ(flat->getChild(2)->getFrameRect().top, 2);
}

TEST_F(RadioGroupControlTest, ButtonsAndTheValueFollowEachOther)
{
	IPtr<Binding::StringListValue> value = threeEntries();
	IPtr<URadioGroupControl> group = owned(new URadioGroupControl(Rect(0, 0, 100, 90), 0, value, nullptr));
	ASSERT_EQ(group->getChildCount(), 3);
	auto on = [&](int32 index) { return buttonValue(*group, index)->getValue() > buttonValue(*group, index)->getMin(); };
	buttonValue(*group, 0)->setValue(1);
	Testing::deliverDeferred();
	buttonValue(*group, 2)->setValue(1);
	Testing::deliverDeferred();
	EXPECT_EQ(value->getValue(), 2);
	EXPECT_FALSE(on(0));
	EXPECT_FALSE(on(1));
	EXPECT_TRUE(on(2));

	value->setValue(0);
	Testing::deliverDeferred();
	EXPECT_TRUE(on(0));
	EXPECT_FALSE(on(2));
}

TEST_F(RadioGroupControlTest, AGroupOfChildButtonsLeavesTheWheelAlongItsRow)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 2));
	IPtr<URadioGroup> group = owned(new URadioGroup(Rect(0, 0, 200, 30), nullptr, value, URadioGroup::kArrangeHorizontal, -1));
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setInt("Axis", 1);
	wheel->setFloat("Distance", 1.0);
	EXPECT_EQ(group->notify(wheel), 0);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_TRUE(group->isLayoutContainer());
	// Attached, a row of buttons becomes a grouped view for the layout engine.
	EXPECT_NE(group->getCore()->sizingDimensions, UI::kDimensionNone);
	window->addView(group.get());
	group->addRef();
	EXPECT_EQ(group->getCore()->sizingDimensions, UI::kDimensionNone);
	window->removeView(group.get());
	group->release();
	group->setSpacing(2, 3);
	EXPECT_EQ(group->getLayouter().marginH, 2);
	EXPECT_EQ(group->getLayouter().spacingV, 3);
}

TEST_F(RadioGroupControlTest, ButtonsOpenedAfterCreationTakeTheirPlacesWhenCreationIsFinished)
{
	// A row made with every button closed shrinks to nothing; opening some later and finishing
	// the creation again must lay them out side by side and grow the row to hold them.
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 2));
	IPtr<URadioGroup> group = owned(new URadioGroup(Rect(10, 5, 10, 5), nullptr, value, URadioGroup::kArrangeHorizontal, -1));
	const int32 widths[] = {40, 50, 60};
	for(int32 width : widths)
	{
		IPtr<UView> button = owned(new UView(Rect(0, 0, width, 20), nullptr));
		button->close();
		group->addView(button.get());
		button->addRef();
	}
	window->addView(group.get());
	group->addRef();
	group->getChild(0)->open();
	group->getChild(2)->open();
	group->finishCreation();
	EXPECT_EQ(group->getChild(0)->getFrameRect(), Rect(0, 0, 40, 20));
	EXPECT_EQ(group->getChild(2)->getFrameRect(), Rect(40, 0, 100, 20));
	EXPECT_EQ(group->getFrameRect(), Rect(10, 5, 110, 25));
	window->removeView(group.get());
	group->release();
}

} // namespace Quillmark::HeadlessTesting
