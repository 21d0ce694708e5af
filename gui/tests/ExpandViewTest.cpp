// Collapsible sections made from the skin: expanding and collapsing by value, click and group,
// with animations off and on the test clock; "start-expand", "always-open", "static-expand" and
// "overlap"; self-nesting content refused; the expansion box and the double-click handler.

#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "base/values/IntValue.h"
#include "gui/UAnimator.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URackView.h"
#include "gui/views/DoubleClickHandler.h"
#include "gui/views/UExpandView.h"
#include "gui/views/UExpansionBox.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/context/Focusable.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace ExpandTesting {

// Publishes the section's value and hears the "Reset State" notices.
class SectionController : public ViewCreationTesting::RecordingController
{
public:
	int32 notify(FMessage* message) override
	{
		if(message && message->getName())
			heard.push_back(message->getName());
		return 0;
	}
	std::vector<std::string> heard;
};

constexpr const char8* kSkin =
    "<skin><templates>"
    "<template name='title' size='0,0,200,20'><view size='0,0,200,20'/></template>"
    "<template name='body' size='0,0,200,80'><view size='0,0,200,80'/></template>"
    "<template name='nested' size='0,0,200,80'>"
    "<expandable size='0,0,200,20' base='title' expandtemplate='nested' style='vertical start-expand'/></template>"
    "<template name='section'><expandable name='open' size='0,0,200,20' base='title' expandtemplate='body' id='s1'"
    " style='vertical title-expand'/></template>"
    "</templates></skin>";

// Takes the keyboard focus.
class TakesFocus : public UI::FocusableAdapter
{
public:
	TakesFocus() { focusEnabled = true; }
};

} // namespace ExpandTesting

class ExpandViewTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		ASSERT_TRUE(wizard.parseDescription(ExpandTesting::kSkin));
		controller = owned(new ExpandTesting::SectionController);
		open = owned(new Binding::IntValue(0, 1));
		open->addRef();
		controller->values["open"] = open.get();
		animations = UController::instance().setAnimationAllowed(false);
		UAnimator::setClock([this] { return now; });
	}
	void TearDown() override
	{
		UAnimator::setClock(nullptr);
		UController::instance().setAnimationAllowed(animations);
		open.reset();
		controller.reset();
		HeadlessTest::TearDown();
	}
	// A vertical section in the window, made by hand.
	UExpandView* make(int32 style, UView* parent = nullptr, const char8* base = "title", const char8* body = "body")
	{
		auto* view = new UExpandView(Rect(0, 0, 200, 20), style | UExpandView::kVertical, u"section", base, body,
		                             controller.get(), open.get(), "id");
		(parent ? parent : window.get())->addView(view);
		return view;
	}
	void runAnimations(uint64 forMilliseconds)
	{
		for(uint64 end = now + forMilliseconds; now < end;)
		{
			now += UAnimator::kTickMilliseconds;
			UAnimator::instance()->tick();
		}
	}

	UIWizard wizard;
	UIWizard::AlternateWizard current{&wizard};
	IPtr<ExpandTesting::SectionController> controller;
	IPtr<Binding::IntValue> open;
	bool animations = true;
	uint64 now = 1000;
};

TEST_F(ExpandViewTest, TheValueExpandsAndCollapsesASectionMadeFromTheSkin)
{
	UView* made = wizard.createView("section", controller.get(), nullptr);
	ASSERT_NE(made, nullptr);
	window->addView(made);
	auto* section = castTo<UExpandView>(made);
	if(!section && made->getChildCount() == 1)
		section = castTo<UExpandView>(made->getChild(0));
	ASSERT_NE(section, nullptr);
	EXPECT_STREQ(section->getID(), "s1");
	EXPECT_EQ(section->getStyle(), UExpandView::kVertical | UExpandView::kTitleExpand);
	EXPECT_EQ(section->getCollapsedSize(), 20);
	ASSERT_NE(section->getBaseView(), nullptr);
	EXPECT_FALSE(section->isExpanded());

	// Without animations the content and the view take their final sizes in one step.
	open->setValue(1);
	Testing::deliverDeferred();
	ASSERT_TRUE(section->isExpanded());
	ASSERT_NE(section->getContent(), nullptr);
	EXPECT_EQ(section->getContent()->getFrameRect(), Rect(0, 20, 200, 100));
	EXPECT_EQ(section->getHeight(), 100);
	EXPECT_EQ(open->getValue(), 1);

	open->setValue(0);
	Testing::deliverDeferred();
	EXPECT_FALSE(section->isExpanded());
	EXPECT_EQ(section->getContent(), nullptr) << "the content goes with the collapse";
	EXPECT_EQ(section->getHeight(), 20);
	ASSERT_FALSE(controller->heard.empty());
	EXPECT_EQ(controller->heard.back(), "Reset State");

	// A press in the title toggles; one below it does not.
	EXPECT_TRUE(section->onMouseDown(Point(10, 5)));
	EXPECT_TRUE(section->isExpanded());
	EXPECT_EQ(open->getValue(), 1);
	EXPECT_FALSE(section->onMouseDown(Point(10, 50)));
	EXPECT_TRUE(section->isExpanded());
	EXPECT_TRUE(section->onMouseDown(Point(10, 5)));
	EXPECT_FALSE(section->isExpanded());
}

TEST_F(ExpandViewTest, AttachingFollowsStartExpandAlwaysOpenAndStaticContent)
{
	UExpandView* waiting = make(UExpandView::kStartExpand);
	EXPECT_FALSE(waiting->isExpanded()) << "the value is off";
	window->removeView(waiting);
	waiting->release();

	UExpandView* always = make(UExpandView::kAlwaysOpen);
	EXPECT_TRUE(always->isExpanded());
	EXPECT_FALSE(always->collapse(0));
	EXPECT_TRUE(always->isExpanded());
	window->removeView(always);
	always->release();

	// Static content is kept, out of the view, and comes back as it was; no reset is sent.
	open->setValue(0);
	UExpandView* kept = make(UExpandView::kStaticExpand);
	ASSERT_TRUE(kept->expand());
	IPtr<UView> content(kept->getContent());
	controller->heard.clear();
	ASSERT_TRUE(kept->collapse(0));
	EXPECT_EQ(kept->getContent(), content.get());
	EXPECT_FALSE(kept->isChild(content.get()));
	EXPECT_TRUE(kept->isParentOf(content.get())) << "a kept content still counts as inside";
	EXPECT_TRUE(controller->heard.empty());
	ASSERT_TRUE(kept->expand());
	EXPECT_EQ(kept->getContent(), content.get());
	EXPECT_TRUE(kept->isChild(content.get()));

	// Without a controller, or with a template the wizard lacks, nothing expands.
	auto* lacking = make(0, nullptr, "title", "missing");
	EXPECT_FALSE(lacking->expand());
	EXPECT_FALSE(lacking->isExpanded());
}

TEST_F(ExpandViewTest, AnimatedSectionsStepOnTheClockAndAGroupOpensOneAtATime)
{
	UController::instance().setAnimationAllowed(true);
	UExpandView* section = make(0);
	ASSERT_TRUE(section->expand());
	EXPECT_TRUE(section->isExpanded());
	EXPECT_GT(section->getAnimationDuration(), 0);
	EXPECT_EQ(section->getTargetSize(), 80) << "the content's extent";
	runAnimations(60);
	const int32 midway = section->getHeight();
	EXPECT_GT(midway, 20);
	EXPECT_LT(midway, 100);
	runAnimations(600);
	EXPECT_EQ(section->getHeight(), 100);
	EXPECT_EQ(section->getContent()->getHeight(), 80);

	// A collapse interrupted by an expand continues from the present extent.
	ASSERT_TRUE(section->collapse(0));
	EXPECT_TRUE(section->isCollapsing());
	runAnimations(60);
	const int32 between = section->getContent()->getHeight();
	EXPECT_LT(between, 80);
	ASSERT_TRUE(section->expand());
	EXPECT_FALSE(section->isCollapsing());
	EXPECT_EQ(section->getContent()->getHeight(), between);
	runAnimations(600);
	EXPECT_EQ(section->getHeight(), 100);
	window->removeView(section);
	section->release();

	// Three sections in a rack: opening the third closes the others with at least its duration.
	UController::instance().setAnimationAllowed(false);
	auto* rack = new URackView(Rect(0, 0, 200, 300), 0, nullptr);
	window->addView(rack);
	std::vector<IPtr<Binding::IntValue>> values;
	std::vector<UExpandView*> sections;
	for(int i = 0; i < 3; i++)
	{
		values.push_back(owned(new Binding::IntValue(0, 1)));
		auto* made = new UExpandView(Rect(0, 0, 200, 20), UExpandView::kVertical | UExpandView::kTitleExpand, u"s", "title",
		                             "body", controller.get(), values.back().get(), "");
		rack->addView(made);
		sections.push_back(made);
	}
	sections[0]->expand();
	sections[1]->expand();
	ASSERT_TRUE(sections[2]->toggleInGroup(UExpandView::kExpandAlone));
	EXPECT_FALSE(sections[0]->isExpanded());
	EXPECT_FALSE(sections[1]->isExpanded());
	EXPECT_TRUE(sections[2]->isExpanded());
	// Command toggles one section alone, even in its group.
	UController::instance().setModifiers(UKeyCode::kCommand);
	EXPECT_TRUE(sections[0]->onMouseDown(Point(5, 5)));
	UController::instance().setModifiers(0);
	EXPECT_TRUE(sections[0]->isExpanded());
	EXPECT_TRUE(sections[2]->isExpanded());
}

TEST_F(ExpandViewTest, OverlapSwapsTheTitleForTheContentAndSelfNestingIsRefused)
{
	UExpandView* section = make(UExpandView::kOverlap);
	ASSERT_NE(section->getBaseView(), nullptr);
	ASSERT_TRUE(section->expand());
	EXPECT_EQ(section->getBaseView(), nullptr) << "the content replaces the title";
	EXPECT_EQ(section->getContent()->getFrameRect().top, 0);
	ASSERT_TRUE(section->collapse(0));
	ASSERT_NE(section->getBaseView(), nullptr) << "rebuilt from its template";
	EXPECT_EQ(section->getHeight(), 20);

	// A template that holds the same section again stops at the nesting limit.
	open->setValue(1);
	UExpandView* nested = make(UExpandView::kStartExpand, nullptr, "title", "nested");
	EXPECT_TRUE(nested->isExpanded());
	EXPECT_FALSE(wizard.getCreationLog().empty());

	// A copy holds neither part of its original and outlives it.
	IPtr<CmObject> copy = owned(section->clone());
	window->removeView(section);
	section->release();
	auto* clone = static_cast<UExpandView*>(copy.get());
	EXPECT_EQ(clone->getBaseView(), nullptr);
	EXPECT_EQ(clone->getContent(), nullptr);
	EXPECT_EQ(clone->getBoundValue(), open.get());
}

TEST_F(ExpandViewTest, TheExpansionBoxAndTheDoubleClickHandlerFromTheSkin)
{
	ASSERT_TRUE(UExpandView::registerSkinCreators());
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='boxes' size='0,0,100,40'>"
	    "<control name='open' class='ExpansionBox' size='0,0,20,20' backCol='#FF0000'/>"
	    "<control name='open' class='ExpansionBox' size='20,0,20,20' boxStyle='plus transparent' backCol='#FF0000'/>"
	    "<control name='open' class='ExpansionBox' size='40,0,20,20' boxStyle='minus'/>"
	    "</template></templates></skin>"));
	UView* made = wizard.createView("boxes", controller.get(), nullptr);
	ASSERT_NE(made, nullptr);
	window->addView(made);
	std::vector<UExpansionBox*> boxes;
	for(int32 i = 0; i < made->getChildCount(); i++)
		if(auto* box = castTo<UExpansionBox>(made->getChild(i)))
			boxes.push_back(box);
	ASSERT_EQ(boxes.size(), 3u);
	struct Expected
	{
		int32 boxStyle;
		int32 switchType;
		uint32 back;
	};
	const Expected expected[] = {{UExpansionBox::kOpaque, USwitchBase::kOnOff, 0xFFFF0000u},
	                             {UExpansionBox::kTransparent | UExpansionBox::kAlwaysPlus, USwitchBase::kPush, 0xFFFFFFFFu},
	                             {UExpansionBox::kOpaque | UExpansionBox::kAlwaysMinus, USwitchBase::kPush, 0xFFFFFFFFu}};
	for(size_t i = 0; i < 3; i++)
	{
		EXPECT_EQ(boxes[i]->getBoxStyle(), expected[i].boxStyle) << i;
		EXPECT_EQ(boxes[i]->getStyle() & USwitchBase::kTypeMask, expected[i].switchType) << i;
		EXPECT_EQ(boxes[i]->getBackColor().toARGB(), expected[i].back) << i;
	}
	open->setValue(0);
	EXPECT_FALSE(boxes[0]->showsExpanded());
	EXPECT_FALSE(boxes[1]->showsExpanded());
	EXPECT_TRUE(boxes[2]->showsExpanded());
	open->setValue(1);
	EXPECT_TRUE(boxes[0]->showsExpanded());
	EXPECT_FALSE(boxes[1]->showsExpanded()) << "always a plus";

	// A plus has the vertical stroke through its centre, a minus not: the pixel above the
	// centre is the pen's on the plus and the back colour on the minus.
	GTK::Bitmap bitmap(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*window, bitmap);
	Point offset;
	boxes[1]->getWindowOffset(offset);
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, offset.x + 9, offset.y + 8), 0xFF000000u) << "plus";
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, offset.x + 9, offset.y + 9), 0xFF000000u) << "plus";
	boxes[2]->getWindowOffset(offset);
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, offset.x + 9, offset.y + 8), 0xFFFFFFFFu) << "minus";
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, offset.x + 9, offset.y + 9), 0xFF000000u) << "minus";
	boxes[0]->getWindowOffset(offset);
	EXPECT_EQ(ViewTesting::pixelOf(bitmap, offset.x + 7, offset.y + 7), 0xFFFF0000u) << "the back colour fills the box";

	// One press is never handled; the second of a double click reaches the children.
	IPtr<DoubleClickHandler> handler = owned(new DoubleClickHandler(Rect(0, 0, 50, 50), u"dbl", true));
	EXPECT_FALSE(handler->onMouseDown(Point(5, 5)));
	EXPECT_FALSE(handler->onMouseDown(Point(5, 5))) << "click-through reports the press as unhandled";
}

TEST_F(ExpandViewTest, TheFocusRestorerFollowsTheRecordedPathIntoRebuiltViews)
{
	ExpandTesting::TakesFocus focusable;
	// holder: a, b (b0, b1); each leaf takes focus.
	ViewTesting::PaintView* holder = add(window, Rect(0, 0, 200, 100), "holder");
	auto build = [&](const char* suffix) {
		holder->removeAllViews();
		std::vector<ViewTesting::PaintView*> leaves;
		leaves.push_back(add(holder, Rect(0, 0, 50, 50), (std::string("a") + suffix).c_str()));
		ViewTesting::PaintView* b = add(holder, Rect(50, 0, 200, 100), (std::string("b") + suffix).c_str());
		leaves.push_back(add(b, Rect(0, 0, 50, 50), (std::string("b0") + suffix).c_str()));
		leaves.push_back(add(b, Rect(50, 0, 100, 50), (std::string("b1") + suffix).c_str()));
		for(ViewTesting::PaintView* leaf : leaves)
			leaf->focusable = &focusable;
		return leaves;
	};
	auto focusName = [this] {
		auto* view = dynamic_cast<ViewTesting::PaintView*>(desktop->getDesktopFocusView());
		return view ? view->label : std::string("none");
	};
	desktop->setActiveWindow(window);

	// The path survives the views: the rebuilt tree gets the focus at the same place.
	std::vector<ViewTesting::PaintView*> leaves = build("");
	desktop->setDesktopFocusView(leaves[2]);
	{
		IPtr<UExpandView::FocusIndexPathRestorer> restorer = owned(new UExpandView::FocusIndexPathRestorer(holder));
		EXPECT_EQ(restorer->getPath(), (std::vector<int32>{1, 1}));
		build(" again");
		desktop->setDesktopFocusView(nullptr);
	}
	EXPECT_EQ(focusName(), "b1 again");

	// An index past the rebuilt children takes the first child; a leaf ends the walk early.
	desktop->setDesktopFocusView(holder->getChild(1)->getChild(1));
	{
		IPtr<UExpandView::FocusIndexPathRestorer> restorer = owned(new UExpandView::FocusIndexPathRestorer(holder));
		UView* gone = holder->getChild(1)->getChild(1);
		holder->getChild(1)->removeView(gone);
		gone->release();
		desktop->setDesktopFocusView(nullptr);
	}
	EXPECT_EQ(focusName(), "b0 again");
	desktop->setDesktopFocusView(holder->getChild(1)->getChild(0));
	{
		IPtr<UExpandView::FocusIndexPathRestorer> restorer = owned(new UExpandView::FocusIndexPathRestorer(holder));
		holder->removeAllViews();
		add(holder, Rect(0, 0, 50, 50), "only")->focusable = &focusable;
		desktop->setDesktopFocusView(nullptr);
	}
	EXPECT_EQ(focusName(), "only");

	// Focus outside the holder, or on the holder itself, records nothing and restores nothing.
	ViewTesting::PaintView* outside = add(window, Rect(210, 0, 250, 40), "outside");
	outside->focusable = &focusable;
	for(UView* focus : {static_cast<UView*>(outside), static_cast<UView*>(holder)})
	{
		desktop->setDesktopFocusView(focus);
		IPtr<UExpandView::FocusIndexPathRestorer> restorer = owned(new UExpandView::FocusIndexPathRestorer(holder));
		EXPECT_TRUE(restorer->getPath().empty());
		desktop->setDesktopFocusView(outside);
		restorer.reset();
		EXPECT_EQ(focusName(), "outside");
	}
	desktop->releaseFocus();
	desktop->setActiveWindow(nullptr);
}

} // namespace Quillmark::HeadlessTesting
