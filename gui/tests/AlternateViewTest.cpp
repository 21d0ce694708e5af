// Alternate and exchangeable views: the child the value selects over a range 1..3, the
// disabled value hiding the view, the wheel left alone, the focus moved into the new content,
// exchanges by a tag list, equal selections made again, and a template that holds its own
// exchangeable view refused at the nesting limit.

#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/skin/UTagList.h"
#include "gui/values/StringListValue.h"
#include "gui/views/UAlternateView.h"
#include "gui/views/UCheckBoxBase.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

namespace Quillmark::HeadlessTesting {

class AlternateViewTest : public HeadlessTest
{
};

TEST_F(AlternateViewTest, TheValueSelectsOneChild)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(1, 3));
	auto* view = new UAlternateView(Rect(0, 0, 100, 100), value, 0);
	window->addView(view);
	ViewTesting::PaintView* children[3];
	for(int32 i = 0; i < 3; i++)
		children[i] = add(view, Rect(0, 0, 50, 50), "child");
	view->finishCreation();
	for(int32 selected : {1, 3, 2})
	{
		value->setValue(selected);
		Testing::deliverDeferred();
		for(int32 i = 0; i < 3; i++)
			EXPECT_EQ(children[i]->isVisible(), i == selected - 1) << selected << " " << i;
		EXPECT_EQ(view->getSelectedChild(), children[selected - 1]);
	}
	// The wheel never edits the value through the view.
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", 1.0);
	EXPECT_EQ(view->notify(wheel), 0);
	EXPECT_EQ(value->getValue(), 2);
	// A disabled value hides the view itself, unless it stays active.
	value->setEnabled(false);
	Testing::deliverDeferred();
	EXPECT_FALSE(view->isVisible());
	auto* steady = new UAlternateView(Rect(0, 0, 10, 10), value, UAlternateView::kAlwaysActive | UAlternateView::kLimitLast);
	window->addView(steady);
	add(steady, Rect(0, 0, 5, 5), "a");
	ViewTesting::PaintView* last = add(steady, Rect(0, 0, 5, 5), "b");
	value->setEnabled(true);
	value->setValue(3);
	Testing::deliverDeferred();
	EXPECT_TRUE(steady->isVisible());
	// Out of range with "limitLast": the last child.
	EXPECT_TRUE(last->isVisible());
}

// Switching away from the child that holds the focus moves it into the new content.
TEST_F(AlternateViewTest, TheFocusMovesIntoTheNewContent)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	auto* view = new UAlternateView(Rect(0, 0, 100, 100), value, 0);
	window->addView(view);
	UView* pages[2];
	UCustomCheckBox* boxes[2];
	for(int32 i = 0; i < 2; i++)
	{
		pages[i] = new UView(Rect(0, 0, 100, 100), nullptr);
		boxes[i] = new UCustomCheckBox(Rect(10, 10, 60, 30), nullptr, u"box");
		pages[i]->addView(boxes[i]);
		view->addView(pages[i]);
	}
	view->finishCreation();
	desktop->setActiveWindow(window);
	boxes[0]->takeFocus();
	ASSERT_EQ(desktop->getDesktopFocusView(), boxes[0]);
	value->setValue(1);
	Testing::deliverDeferred();
	EXPECT_FALSE(pages[0]->isVisible());
	EXPECT_EQ(desktop->getDesktopFocusView(), boxes[1]);
}

class ExchangeableViewTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		ASSERT_TRUE(wizard.parseDescription(
		    "<skin><templates>"
		    "<template name='one' size='0,0,40,30'><view size='0,0,40,30'/></template>"
		    "<template name='two' size='0,0,60,20'><view size='0,0,60,20'/></template>"
		    "<template name='self' size='0,0,50,50'><exchangeable name='inner' size='0,0,50,50'>"
		    "<item name='self' title='Self'/></exchangeable></template>"
		    "</templates></skin>"));
		controller = owned(new ViewCreationTesting::RecordingController);
		tags = owned(new UTagList);
		tags->getItems().add({"one", u"One", ""});
		tags->getItems().add({"two", u"Two", ""});
	}
	void TearDown() override
	{
		tags.reset();
		controller.reset();
		HeadlessTest::TearDown();
	}

	UIWizard wizard;
	IPtr<ViewCreationTesting::RecordingController> controller;
	IPtr<UTagList> tags;
};

// The value's strings become the entries' titles; each selection makes its template anew,
// also the same one twice; -1 without a default leaves the view empty.
TEST_F(ExchangeableViewTest, TheSelectionMakesItsTemplate)
{
	IPtr<Binding::StringListValue> value = owned(new Binding::StringListValue);
	auto* view = new UExchangeableView(tags, Rect(0, 0, 100, 80), value, 0, controller, &wizard);
	EXPECT_EQ(value->getCount(), 2);
	window->addView(view);
	ASSERT_EQ(view->getChildCount(), 1);
	EXPECT_EQ(view->getChild(0)->getFrameRect(), Rect(0, 0, 100, 80));
	UView* first = view->getChild(0);
	IPtr<UView> keep(first);
	view->exchange();
	ASSERT_EQ(view->getChildCount(), 1);
	EXPECT_NE(view->getChild(0), first);
	EXPECT_EQ(first->getParent(), nullptr);
	value->setValue(1);
	Testing::deliverDeferred();
	EXPECT_EQ(view->getTemplateName(), "two");
	ASSERT_EQ(view->getChildCount(), 1);
	// -1 selects no entry; without a default template the view is empty.
	IPtr<Binding::IntValue> none = owned(new Binding::IntValue(-1, 1));
	none->setValue(-1);
	auto* empty = new UExchangeableView(tags, Rect(0, 0, 100, 80), none, 0, controller, &wizard);
	window->addView(empty);
	EXPECT_EQ(empty->getChildCount(), 0);
	EXPECT_EQ(view->clone(), nullptr);
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	EXPECT_EQ(view->notify(wheel), 0);

	// "resizeToChild" keeps the made view's own size and fits the view to it.
	auto* fitted = new UExchangeableView(tags, Rect(0, 0, 100, 80), nullptr, UExchangeableView::kResizeToChild, controller, &wizard);
	window->addView(fitted);
	EXPECT_EQ(fitted->getWidth(), 40);
	EXPECT_EQ(fitted->getHeight(), 30);
}

// A template that holds an exchangeable view showing the same template again is refused at
// the nesting limit instead of building for ever.
TEST_F(ExchangeableViewTest, ASelfNestingTemplateIsRefused)
{
	IPtr<UTagList> selfTags = owned(new UTagList);
	selfTags->getItems().add({"self", u"Self", ""});
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 0));
	wizard.clearCreationLog();
	auto* view = new UExchangeableView(selfTags, Rect(0, 0, 50, 50), value, 0, controller, &wizard);
	window->addView(view);
	EXPECT_EQ(UIWizard::ContentBuildScope::getDepth(), 0);
	bool refused = false;
	for(const std::string& line : wizard.getCreationLog())
		refused = refused || line.find("refused") != std::string::npos;
	EXPECT_TRUE(refused);
	int32 depth = 0;
	for(UView* at = view; at && at->getChildCount() > 0; at = at->getChild(0))
		depth++;
	EXPECT_LE(depth, 2 * UIWizard::kMaxTemplateNesting + 2);
}

} // namespace Quillmark::HeadlessTesting
