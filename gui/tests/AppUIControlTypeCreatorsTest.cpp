// The creators of the types that compose nothing of their own: the types that make no control,
// the deprecated types, the substitute and variant handle, and the radio groups with their
// arrangement, sizes from outside units and the first update through the model event queue.

#include "AppUICreatorTestSupport.h"
#include "OverlayTestSupport.h"

#include "base/values/IntValue.h"
#include "core/NoEventQueue.h"
#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/builder/ControlTypeCreators.h"
#include "gui/appui/builder/ValueTextComposition.h"
#include "gui/appui/views/Substitutes.h"
#include "gui/appui/views/VariantHandle.h"
#include "gui/controls/URadioGroup.h"
#include "gui/controls/URadioGroupContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Controls;

class ControlTypeCreatorsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		application->registry().set(Core::makeBorrowedRecord<Model::IEventQueue>(&queue));
		// A test that asked for the queue before the context existed left the default bound
		// without a listener for registrations.
		Core::getComponent<Model::IEventQueue, Model::NoEventQueue>(true);
		registerTypes({{"substitute-target", &createNoControl},
		               {"time-entry", &createNoControl},
		               {"time-display", &createNoControl},
		               {"transport-time-entry", &createNoControl},
		               {"status-line-time-display", &createNoControl},
		               {"warning-text-legacy", &createWarningText},
		               {"warning-text", &createWarningText},
		               {"substitute", &createSubstitute},
		               {"variant-handle", &createVariantHandle},
		               {"radio-group", &createRadioGroup},
		               {"radio-group-container", &createRadioGroupContainer},
		               {"radio-button", &createRadioButton},
		               {"radio-button-block", &createRadioButtonBlock},
		               {"strip-value-slider", &createStripValueSlider},
		               {"text-value", &createTextValue},
		               {"text-value-block", &createTextValueBlock},
		               {"text-value-bold", &createTextValueBold},
		               {"value-box", &createValueBox},
		               {"wheel-box", &createWheelBox}});
		choice->setValue(1);
		skinController->values["Choice"] = choice;
	}
	void TearDown() override
	{
		queue.jobs.clear();
		application->registry().remove(Model::IEventQueue::interfaceName);
		Core::getComponent<Model::IEventQueue, Model::NoEventQueue>(true);
		CreatorTest::TearDown();
	}

	// The node built with the locale's unit size replaced by the one given.
	IPtr<UView> buildWithUnit(const std::string& body, double unit)
	{
		FTagNode* node = parse(body);
		if(!node)
			return {};
		CreatorParams params(node, skinController.get());
		LocaleData locale = params.getLocaleData();
		locale.flags |= LocaleData::kUnitSize;
		locale.unitWidth = locale.unitHeight = unit;
		params.setLocaleData(locale);
		return owned(static_cast<UView*>(createRadioGroup(params)));
	}
	// A member button of the group, off.
	static Binding::Value* addMember(UView& group)
	{
		IPtr<Binding::Value> value = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
		auto* button = new UControl(Rect(0, 0, 20, 20), nullptr, value, 0);
		group.addView(button);
		return value.get();
	}

	Overlays::Testing::HeldEventQueue queue;
	IPtr<Binding::IntValue> choice = owned(new Binding::IntValue(0, 2));
};

TEST_F(ControlTypeCreatorsTest, NullTypesMakeNothingAndDeprecatedTypesShowTheirReport)
{
	for(const char* type : {"substitute-target", "time-entry", "time-display", "transport-time-entry",
	                        "status-line-time-display"})
		EXPECT_EQ(build("<" + std::string(type) + " name='Choice' title='T' size='0,0,50,20'/>"), nullptr) << type;
	for(const char* element : {"<warning-text/>", "<warning-text-legacy name='Choice' title='Old' symbol='x'/>"})
		EXPECT_EQ(describe(build(element).get()), "report: Deprecated Control!") << element;
}

TEST_F(ControlTypeCreatorsTest, ForwardingTypesBuildTheirCompositionWithTheirFlags)
{
	const struct
	{
		const char* element;
		Creator composition;
	} cases[] = {
	    {"<radio-button name='Choice' title='One' size='0,0,100,25'/>",
	     [](const CreatorParams& p) { return createRadioButtonControl(p, false); }},
	    {"<radio-button-block name='Choice' title='One' size='0,0,100,25'/>",
	     [](const CreatorParams& p) { return createRadioButtonControl(p, true); }},
	    {"<strip-value-slider name='Choice' title='Level' size='0,0,100,25'/>",
	     [](const CreatorParams& p) { return createStripValueSliderControl(p, false); }},
	    {"<text-value name='Choice' title='Level' size='0,0,100,25'/>",
	     [](const CreatorParams& p) { return createTextValueControl(p, false, false); }},
	    {"<text-value-block name='Choice' title='Level' size='0,0,100,25'/>",
	     [](const CreatorParams& p) { return createTextValueControl(p, true, false); }},
	    {"<text-value-bold name='Choice' title='Level' size='0,0,100,25'/>",
	     [](const CreatorParams& p) { return createTextValueControl(p, false, true); }},
	    {"<value-box name='Choice' title='Level' size='0,0,100,25'/>",
	     [](const CreatorParams& p) { return createValueBoxControl(p, false, true); }},
	    {"<wheel-box name='Choice' title='Level' size='0,0,100,25'/>",
	     [](const CreatorParams& p) { return createValueBoxControl(p, false, false); }},
	};
	std::set<std::string> built;
	for(const auto& c : cases)
	{
		const std::string made = dump(build(c.element).get());
		FTagNode* node = parse(c.element);
		ASSERT_TRUE(node);
		CreatorParams params(node, skinController.get());
		EXPECT_EQ(made, dump(owned(static_cast<UView*>(c.composition(params))).get())) << c.element;
		built.insert(made);
	}
	EXPECT_EQ(built.size(), std::size(cases)) << "each variant flag makes a difference";
}

TEST_F(ControlTypeCreatorsTest, RadioGroupsTakeTheirArrangementAndSpacingFromTheNodeAndTheUnit)
{
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const struct
	{
		const char* element;
		double unit;
		bool horizontal;
		int32 itemSize; // a row leaves the item size to its children
		int32 spacingH;
		int32 spacingV;
	} cases[] = {
	    {"<radio-group name='Choice'/>", 1.0, false, 25, 0, 5},
	    {"<radio-group name='Choice' direction='left to right, horizontal'/>", 1.0, true, -1, 5, 0},
	    {"<radio-group name='Choice' direction='Horizontal'/>", 1.0, false, 25, 0, 5},
	    {"<radio-group name='Choice' distribution='very compact'/>", 1.0, false, 25, 0, 0},
	    {"<radio-group name='Choice' direction='horizontal' distribution='compact'/>", 1.0, true, -1, 0, 0},
	    {"<radio-group name='Choice'/>", 1.5, false, 37, 0, 7},
	    {"<radio-group name='Choice' direction='horizontal'/>", 1.5, true, -1, 7, 0},
	    {"<radio-group name='Choice'/>", nan, false, 25, 0, 5},
	    {"<radio-group name='Choice'/>", std::numeric_limits<double>::infinity(), false, 25, 0, 5},
	    {"<radio-group name='Choice'/>", -2.0, false, 25, 0, 5},
	    {"<radio-group name='Choice'/>", 0.0, false, 25, 0, 5},
	    {"<radio-group name='Choice'/>", 1e9, false, 32767, 0, 32767},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> built = buildWithUnit(c.element, c.unit);
		auto* group = castTo<URadioGroup>(built.get());
		ASSERT_TRUE(group) << c.element;
		const std::string label = std::string(c.element) + " unit " + std::to_string(c.unit);
		EXPECT_EQ((uint32(group->getStyle()) & URadioGroup::kArrangeHorizontal) != 0, c.horizontal) << label;
		EXPECT_EQ(group->getLayouter().itemSize, c.itemSize) << label;
		EXPECT_EQ(group->getLayouter().marginH, 0) << label;
		EXPECT_EQ(group->getLayouter().marginV, 0) << label;
		EXPECT_EQ(group->getLayouter().spacingH, c.spacingH) << label;
		EXPECT_EQ(group->getLayouter().spacingV, c.spacingV) << label;
	}
	// Without a locale unit one unit counts.
	IPtr<UView> plain = build("<radio-group name='Choice' title='Modes' size='5,6,100,60'/>");
	auto* group = castTo<URadioGroup>(plain.get());
	ASSERT_TRUE(group);
	EXPECT_EQ(group->getLayouter().itemSize, 25);
	EXPECT_EQ(group->getFrameRect(), Rect(5, 6, 105, 66));
	EXPECT_EQ(std::string(group->getName().text8()), "Modes");
}

TEST_F(ControlTypeCreatorsTest, TheFirstUpdateShowsTheValueTheGroupHoldsWhenTheQueueRuns)
{
	for(const char* element : {"<radio-group name='Choice'/>", "<radio-group-container name='Choice' title='Modes'/>"})
	{
		IPtr<UView> group = build(element);
		ASSERT_TRUE(group) << element;
		ASSERT_EQ(queue.jobs.size(), 1u) << element;
		std::vector<Binding::Value*> members;
		for(int32 i = 0; i < 3; i++)
			members.push_back(addMember(*group));
		// Bound anew before the queue runs: the update reads the value the group holds then.
		IPtr<Binding::IntValue> replaced = owned(new Binding::IntValue(0, 2));
		replaced->setValue(2);
		castTo<UControl>(group.get())->setValue(replaced);
		EXPECT_EQ(members[2]->getValue(), 0) << element << ": nothing before the queue runs";
		queue.runAll();
		EXPECT_EQ(members[0]->getValue(), 0) << element;
		EXPECT_EQ(members[1]->getValue(), 0) << element;
		EXPECT_EQ(members[2]->getValue(), 1) << element;
	}
	// Without a value nothing is posted and the group keeps its own value's range.
	IPtr<UView> unbound = build("<radio-group name='Unknown'/>");
	ASSERT_TRUE(unbound);
	EXPECT_TRUE(queue.jobs.empty());
	EXPECT_EQ(uint32(castTo<URadioGroup>(unbound.get())->getStyle()) & URadioGroup::kRangeFromChoices, 0u);
	IPtr<UView> bound = build("<radio-group name='Choice'/>");
	EXPECT_NE(uint32(castTo<URadioGroup>(bound.get())->getStyle()) & URadioGroup::kRangeFromChoices, 0u);
}

TEST_F(ControlTypeCreatorsTest, AGroupDestroyedBeforeTheQueueRunsIsLeftAlone)
{
	for(const char* element : {"<radio-group name='Choice'/>", "<radio-group-container name='Choice'/>"})
	{
		IPtr<UView> group = build(element);
		ASSERT_EQ(queue.jobs.size(), 1u) << element;
		group.reset();
		queue.runAll();
		EXPECT_EQ(choice->getValue(), 1) << element;
	}
}

TEST_F(ControlTypeCreatorsTest, TheContainerSubstituteAndVariantHandleViews)
{
	// The container is laid out by the layout engine: it takes no rectangle from the node.
	IPtr<UView> container = build("<radio-group-container name='Choice' title='Modes' size='0,0,80,40'/>");
	ASSERT_TRUE(castTo<URadioGroupContainer>(container.get()));
	EXPECT_EQ(container->getFrameRect().getWidth(), 0);
	EXPECT_EQ(castTo<UControl>(container.get())->getValue(), choice.get());

	FTagNode* node = parse("<substitute name='Choice' unit-size='4,2'/>");
	ASSERT_TRUE(node);
	CreatorParams params(node, skinController.get());
	IPtr<UView> substitute = owned(static_cast<UView*>(createSubstitute(params)));
	ASSERT_TRUE(castTo<Substitute>(substitute.get()));
	EXPECT_EQ(params.getRect(), Rect(0, 0, 100, 50)) << "the rectangle is stored in the node";

	IPtr<UView> handle = build("<variant-handle name='Choice'/>");
	ASSERT_TRUE(castTo<VariantHandle>(handle.get()));
	EXPECT_EQ(castTo<UControl>(handle.get())->getValue(), choice.get());
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
