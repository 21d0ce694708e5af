// Substitutes and variant handles. A substitute builds the template or controller view its
// target names, anew at every change of its value, fixes its layout size to the child's, and
// answers a value set while it builds with exactly one more build; one made from a description
// keeps the temporary controller it was built with. A variant handle steps its value by clicks
// and by drags of 25 pixels a step, shows the overshoot beyond two steps outside the range, and
// ends its drag loop when it is taken out of its window or the application quits.

#include "AppUICreatorTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/core/ControlDesc.h"
#include "gui/appui/core/LocaleData.h"
#include "gui/appui/views/Substitutes.h"
#include "gui/appui/views/VariantHandle.h"
#include "gui/skin/FViewNode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

// Makes a view 30 high for nodes of the type "made"; may run a hook while it does.
class ViewMakingController : public TestController
{
public:
	UView* createView(FViewNode* node, UIDescription*) override
	{
		if(!node || std::strcmp(node->getData(), "made") != 0)
			return nullptr;
		made++;
		if(whileMaking)
			whileMaking();
		return new UView(Rect(0, 0, 50, 30), nullptr);
	}

	int32 made = 0;
	std::function<void()> whileMaking;
};

class SubstituteTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		registerTypes({{"substitute",
		                [](const CreatorParams& params) -> UControl* {
			                if(auto* node = dynamic_cast<FViewNode*>(params.getNode()))
				                calcViewRect(*node, params.getLocaleData());
			                return new Substitute(params);
		                }},
		               {"substitute-target", [](const CreatorParams&) -> UControl* { return nullptr; }}});
		ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='panel' size='0,0,40,20'>"
		                                    "<view size='0,0,40,20'/></template></templates></skin>"));
		maker->values["Choice"] = value;
	}

	Substitute* open(const std::string& body)
	{
		IPtr<UView> built = build(body, maker.get());
		auto* substitute = castTo<Substitute>(built.get());
		EXPECT_TRUE(substitute) << body;
		if(!substitute)
			return nullptr;
		substitute->addRef();
		return openInWindow(substitute, 200, 100);
	}
	static std::string spec(UView* view)
	{
		const UI::SizeLimits limits = view->getLayoutSpec();
		auto pair = [](const Geometry::Size& size) {
			return std::to_string(int32(size.width)) + "x" + std::to_string(int32(size.height));
		};
		return pair(limits.minSize) + " " + pair(limits.size) + " " + pair(limits.maxSize);
	}

	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 10));
	IPtr<ViewMakingController> maker = owned(new ViewMakingController);
};

TEST_F(SubstituteTest, BuildsTheNamedViewAnewAtEveryChange)
{
	const struct
	{
		const char* targets;
		int32 children;
		const char* spec;
	} cases[] = {
	    {"<substitute-target view='panel'/>", 1, "100x20 100x20 100x20"},
	    {"<substitute-target view='made'/>", 1, "100x30 100x30 100x30"},
	    {"<substitute-target view='nowhere'/>", 0, "100x0 100x0 100x0"},
	    {"", 0, "100x0 100x0 100x0"},
	};
	for(const auto& c : cases)
	{
		Substitute* substitute =
		    open(std::string("<locale unit-size='4,2'><substitute name='Choice'>") + c.targets + "</substitute></locale>");
		ASSERT_TRUE(substitute);
		EXPECT_EQ(substitute->getChildCount(), c.children) << c.targets;
		EXPECT_EQ(spec(substitute), c.spec) << c.targets;
		if(c.children)
		{
			IPtr<UView> first(substitute->getChild(0));
			value->setValue(value->getValue() + 1);
			Testing::deliverDeferred();
			ASSERT_EQ(substitute->getChildCount(), 1) << c.targets;
			EXPECT_NE(substitute->getChild(0), first.get()) << c.targets;
			EXPECT_EQ(first->getParent(), nullptr);
		}
		closeWindow();
	}
}

TEST_F(SubstituteTest, AValueSetWhileItBuildsIsAnsweredByOneMoreBuild)
{
	value->setImmediateUpdate(true);
	maker->whileMaking = [this] { value->setValue(value->getValue() + 1); };
	Substitute* substitute = open("<substitute name='Choice' rect='0,0,120,40'><substitute-target view='made'/></substitute>");
	ASSERT_TRUE(substitute);
	EXPECT_EQ(maker->made, 2);
	EXPECT_EQ(substitute->getChildCount(), 1);

	maker->made = 0;
	value->setValue(0);
	EXPECT_EQ(maker->made, 2);
	EXPECT_EQ(substitute->getChildCount(), 1);
}

TEST_F(SubstituteTest, OneMadeFromADescriptionKeepsItsController)
{
	ControlDesc desc("substitute");
	desc.controller = static_cast<IController*>(maker.get());
	desc.value = value;
	IPtr<UView> made = owned(createControlFromDesc(desc));
	auto* substitute = castTo<Substitute>(made.get());
	ASSERT_TRUE(substitute);
	// The temporary controller of the build outlives it and still reaches the description's.
	ASSERT_TRUE(substitute->getController());
	EXPECT_EQ(substitute->getController()->getValue("Choice"), value.get());
	substitute->rebuild();
	EXPECT_EQ(substitute->getChildCount(), 0);
}

class VariantHandleTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		UController::instance().setDragDelay(0);
	}

	VariantHandle* open(int32 minimum, int32 maximum, int32 start)
	{
		value = owned(new Binding::IntValue(minimum, maximum));
		value->setValue(start);
		handle = new VariantHandle(value);
		return openInWindow(handle, 40, 40);
	}
	// Presses the grip, moves by each step with the button held, records the state after each
	// move and releases.
	std::string drag(std::initializer_list<int32> steps)
	{
		std::string states;
		controller->advanceTime(2000);
		mouse(Record::kMove, 3, 10, 0);
		controller->postMouse(platform, Record::kDown, 3, 10, 1);
		for(int32 dx : steps)
		{
			controller->postMouse(platform, Record::kMove, 3 + dx, 10, 1);
			controller->postJob([this, &states] {
				states += std::to_string(value->getValue()) + ((handle->getState() & VariantHandle::kBeyondRange) ? "!" : "") + " ";
			});
		}
		controller->postMouse(platform, Record::kUp, 3, 10, 1);
		controller->processAll();
		return states;
	}

	IPtr<Binding::IntValue> value;
	VariantHandle* handle = nullptr;
};

TEST_F(VariantHandleTest, AClickStepsToTheNextValueAndWrapsToTheMinimum)
{
	open(0, 2, 0);
	EXPECT_EQ(handle->getFrameRect(), Rect(0, 0, 6, 25));
	std::string seen;
	for(int32 i = 0; i < 4; i++)
	{
		controller->advanceTime(2000);
		mouse(Record::kMove, 3, 10, 0);
		controller->postMouse(platform, Record::kDown, 3, 10, 1);
		mouse(Record::kUp, 3, 10, 1);
		seen += std::to_string(value->getValue());
	}
	EXPECT_EQ(seen, "1201");
	EXPECT_EQ(handle->getState() & (VariantHandle::kPressed | VariantHandle::kBeyondRange), 0);
}

TEST_F(VariantHandleTest, DragsStepPerTwentyFivePixelsAndShowTheOvershoot)
{
	const struct
	{
		int32 minimum, maximum, start;
		std::initializer_list<int32> steps;
		const char* states;
	} cases[] = {
	    {0, 5, 2, {24, 25, -24, -25}, "2 3 2 1 "},
	    // 4 steps right of 0 are beyond 1 + 2.
	    {0, 1, 0, {75, 100, 25}, "1 1! 1 "},
	    // Left from the minimum: beyond from 3 steps on.
	    {0, 5, 0, {-50, -75, -74}, "0 0! 0 "},
	    // A drag from the int32 maximum.
	    {0, std::numeric_limits<int32>::max(), std::numeric_limits<int32>::max(), {100, 25}, "2147483647! 2147483647 "},
	};
	for(const auto& c : cases)
	{
		open(c.minimum, c.maximum, c.start);
		EXPECT_EQ(drag(c.steps), c.states) << c.start;
		EXPECT_EQ(handle->getState() & (VariantHandle::kPressed | VariantHandle::kBeyondRange), 0);
		closeWindow();
	}
}

TEST_F(VariantHandleTest, TheGripIsGreenWhilePressedAndRedBeyondTheRange)
{
	open(0, 1, 0);
	EXPECT_EQ(handle->getGripColor(), Colors::getAppColor(19));
	uint32 whileDragging = 0, beyond = 0;
	controller->advanceTime(2000);
	mouse(Record::kMove, 3, 10, 0);
	controller->postMouse(platform, Record::kDown, 3, 10, 1);
	controller->postMouse(platform, Record::kMove, 8, 10, 1);
	controller->postJob([&] { whileDragging = handle->getGripColor(); });
	controller->postMouse(platform, Record::kMove, 203, 10, 1);
	controller->postJob([&] { beyond = handle->getGripColor(); });
	controller->postMouse(platform, Record::kUp, 3, 10, 1);
	controller->processAll();
	EXPECT_EQ(whileDragging, GTK::Color(GTK::kGreenColor).toARGB());
	EXPECT_EQ(beyond, GTK::Color(GTK::kRedColor).toARGB());
}

TEST_F(VariantHandleTest, TheDragEndsWhenTheHandleLeavesItsWindowOrTheApplicationQuits)
{
	const std::function<void()> endings[] = {
	    [this] {
		    if(controlWindow->removeView(handle))
			    handle->release();
	    },
	    [this] { closeWindow(); },
	    [] { UController::instance().forceQuit(); },
	};
	for(const auto& ending : endings)
	{
		open(0, 10, 5);
		controller->advanceTime(2000);
		mouse(Record::kMove, 3, 10, 0);
		controller->postMouse(platform, Record::kDown, 3, 10, 1);
		controller->postMouse(platform, Record::kMove, 28, 10, 1);
		controller->postJob(ending);
		controller->postMouse(platform, Record::kMove, 78, 10, 1);
		controller->postMouse(platform, Record::kUp, 78, 10, 1);
		controller->processAll();
		EXPECT_EQ(value->getValue(), 6) << "one step before the end";
		if(UController::instance().isQuitting())
		{
			UController::instance().shutDown();
			UController::instance().install();
		}
		closeWindow();
	}
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
