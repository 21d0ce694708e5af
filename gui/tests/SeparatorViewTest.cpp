// The separator view: the gap it makes between its neighbours, live and shadow drags within the
// minimum sizes, the double-click reset, the stored position (also from bad data), stacked
// separators moving as a block, neighbours that go before a drag, and the skin's "separated".

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/controls/USeparatorView.h"
#include "graphics/UCursor.h"
#include "gui/tests/ViewCreationSupport.h"
#include "gui/window/UWindow.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace SeparatorViewTesting {

// Counts the size changes it is told of.
class CountingView : public UView
{
public:
	explicit CountingView(const Rect& rect) : UView(rect, nullptr) {}
	bool onSized(const Rect& oldClient) override
	{
		sized++;
		return UView::onSized(oldClient);
	}
	int32 sized = 0;
};

// A parent that takes the reset over when asked to.
class ResetTaker : public UView
{
public:
	explicit ResetTaker(const Rect& rect) : UView(rect, nullptr) {}
	int32 notify(FMessage* message) override
	{
		if(message && message->nameEquals("Reset Position"))
		{
			resets++;
			return answer;
		}
		return UView::notify(message);
	}
	int32 resets = 0;
	int32 answer = 0;
};

class ResizeLog : public UI::IUserResizingControlListener
{
public:
	void userResizeStarted(UWindow*, int64) override { log.push_back("started"); }
	void userResizeEnded(UWindow*, int64) override { log.push_back("ended"); }
	std::vector<std::string> log;
};

} // namespace SeparatorViewTesting

using namespace SeparatorViewTesting;

class SeparatorViewTest : public HeadlessTest
{
protected:
	void TearDown() override
	{
		if(shown)
			shown->closeAndRelease();
		shown.reset();
		HeadlessTest::TearDown();
	}
	// A 300 × 200 window with a parent view filling it and two views side by side (or stacked)
	// touching at 100, and the separator between them.
	USeparatorView* arrange(int32 style, int32 thickness = 5, UView* parentView = nullptr)
	{
		shown = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"separated"));
		parent = parentView ? parentView : new UView(Rect(0, 0, 300, 200), nullptr);
		shown->addView(parent);
		const bool vertical = style & USeparatorView::kVertical;
		first = new CountingView(vertical ? Rect(0, 0, 300, 100) : Rect(0, 0, 100, 200));
		second = new CountingView(vertical ? Rect(0, 100, 300, 200) : Rect(100, 0, 300, 200));
		parent->addView(first);
		parent->addView(second);
		separator = new USeparatorView(first, second, style, nullptr, thickness);
		parent->addView(separator);
		shown->open();
		platform = platformOf(*shown);
		controller->flush();
		return separator;
	}
	void mouse(int32 kind, int32 x, int32 y, uint16 buttons)
	{
		controller->postMouse(platform, kind, x, y, buttons, 0);
	}
	// A press on the separator at along-axis offset 1, moves through the points, the release.
	void drag(const std::vector<int32>& path)
	{
		const bool vertical = separator->isVertical();
		const Rect frame = separator->getFrameRect();
		const int32 crossAt = 50;
		auto at = [&](int32 along) { return vertical ? Point(crossAt, along) : Point(along, crossAt); };
		const Point down = at((vertical ? frame.top : frame.left) + 1);
		mouse(UI::Platform::MouseEventRecord::kMove, down.x, down.y, 0);
		mouse(UI::Platform::MouseEventRecord::kDown, down.x, down.y, 1);
		for(int32 along : path)
		{
			const Point p = at(along + 1);
			mouse(UI::Platform::MouseEventRecord::kMove, p.x, p.y, 1);
		}
		const Point up = at((path.empty() ? (vertical ? frame.top : frame.left) : path.back()) + 1);
		mouse(UI::Platform::MouseEventRecord::kUp, up.x, up.y, 1);
		controller->processAll();
	}

	IPtr<UWindow> shown;
	HeadlessWindow* platform = nullptr;
	UView* parent = nullptr;
	CountingView* first = nullptr;
	CountingView* second = nullptr;
	USeparatorView* separator = nullptr;
};

TEST_F(SeparatorViewTest, TheGapIsTheSeparatorsOwn)
{
	struct Case
	{
		const char* name;
		int32 style;
		int32 firstEnd;
		int32 secondStart;
		Rect own;
	};
	const Case cases[] = {
	    {"split around the edge", 0, 98, 102, Rect(98, 0, 102, 200)},
	    {"keep-tl", USeparatorView::kKeepTopLeft, 100, 105, Rect(100, 0, 105, 200)},
	    {"keep-br", USeparatorView::kKeepBottomRight, 95, 100, Rect(95, 0, 100, 200)},
	    {"stacked", USeparatorView::kVertical, 98, 102, Rect(0, 98, 300, 102)},
	    {"beneath", USeparatorView::kBeneath, 100, 100, Rect(100, 0, 105, 200)},
	};
	for(const Case& c : cases)
	{
		arrange(c.style);
		const bool vertical = c.style & USeparatorView::kVertical;
		EXPECT_EQ(vertical ? first->getFrameRect().bottom : first->getFrameRect().right, c.firstEnd) << c.name;
		EXPECT_EQ(vertical ? second->getFrameRect().top : second->getFrameRect().left, c.secondStart) << c.name;
		EXPECT_EQ(separator->getFrameRect(), c.own) << c.name;
		shown->closeAndRelease();
		shown.reset();
	}
	EXPECT_EQ(USeparatorView::getThickness(0, 0), 5);
	EXPECT_EQ(USeparatorView::getThickness(9, USeparatorView::kInvisible), 3);
	EXPECT_EQ(USeparatorView::getThickness(9, USeparatorView::kInvisible | USeparatorView::kSimple), 4);
}

TEST_F(SeparatorViewTest, ASeparatorBeneathItsNeighboursYieldsToAControlUnderThePointer)
{
	// The separator lies over the second view's first 5 pixels; a control sits at its top.
	arrange(USeparatorView::kBeneath);
	auto* knob = new UControl(Rect(0, 0, 10, 50), u"knob", nullptr, 0);
	second->addView(knob);
	controller->flush();
	struct Case
	{
		const char* name;
		Point at;
		bool split;
	};
	const Case cases[] = {
	    {"over the control", Point(102, 20), false},
	    {"over the neighbour alone", Point(102, 150), true},
	    {"back over the control", Point(103, 40), false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		mouse(UI::Platform::MouseEventRecord::kMove, c.at.x, c.at.y, 0);
		controller->processAll();
		EXPECT_EQ(desktop->getCursorOwner() == separator, c.split);
		if(c.split)
			EXPECT_EQ(desktop->getCursor(), UCursor::getNamedCursor("split-horizontal"));
		UView* found = nullptr;
		Point where;
		EXPECT_EQ(desktop->findViewAtMouse(found, where, separator), !c.split);
		if(!c.split)
		{
			EXPECT_EQ(found, knob);
			EXPECT_EQ(where, Point(c.at.x - 100, c.at.y));
		}
	}
	// Nothing is found for the control itself, nor without a window that knows the mouse.
	UView* found = nullptr;
	Point where;
	EXPECT_FALSE(desktop->findViewAtMouse(found, where, knob));
	desktop->clearMouseWindow();
	EXPECT_FALSE(desktop->findViewAtMouse(found, where));
}

TEST_F(SeparatorViewTest, LiveAndShadowDragsStopAtTheMinimums)
{
	arrange(USeparatorView::kUpdate);
	ResizeLog resizes;
	separator->addListener(&resizes);
	drag({120, 140});
	EXPECT_EQ(first->getFrameRect().right, 140);
	EXPECT_EQ(second->getFrameRect().left, 144);
	EXPECT_EQ(separator->getPosition(), 140);
	EXPECT_EQ(resizes.log, (std::vector<std::string>{"started", "ended"}));
	// The second view ends at 300: the separator stops at 300 - 35 however far the pointer goes.
	drag({400});
	EXPECT_EQ(separator->getPosition(), 265);
	drag({-50});
	EXPECT_EQ(separator->getPosition(), 35) << "the first view's minimum";
	EXPECT_FALSE(separator->isDragging());
	separator->removeListener(&resizes);
	shown->closeAndRelease();
	shown.reset();

	// Behind a shadow the views change once, by the total; a drag back to the start changes
	// nothing.
	arrange(0);
	const int32 sizedBefore = first->sized;
	drag({130, 160, 150});
	EXPECT_EQ(first->getFrameRect().right, 150);
	EXPECT_EQ(first->sized - sizedBefore, 1);
	EXPECT_EQ(shown->getChildCount(), 1) << "the shadow is gone";
	const int32 sizedAfter = first->sized;
	drag({170, 150});
	EXPECT_EQ(first->sized, sizedAfter);
	EXPECT_EQ(separator->getPosition(), 150);
}

TEST_F(SeparatorViewTest, ADoubleClickResetsUnlessTheParentTakesIt)
{
	auto* taker = new ResetTaker(Rect(0, 0, 300, 200));
	arrange(USeparatorView::kUpdate | USeparatorView::kResetDoubleClick, 5, taker);
	EXPECT_EQ(separator->getSavedPosition(), 98);
	EXPECT_FALSE(separator->getTooltipText().isEmpty());
	drag({138});
	EXPECT_EQ(separator->getPosition(), 138);
	controller->advanceTime(2000);
	const Rect frame = separator->getFrameRect();
	controller->postClick(platform, frame.left + 1, 50, 0);
	controller->postClick(platform, frame.left + 1, 50, 0);
	controller->processAll();
	EXPECT_EQ(taker->resets, 1);
	EXPECT_EQ(separator->getPosition(), 98);
	EXPECT_EQ(first->getFrameRect().right, 98);

	drag({138});
	taker->answer = 1;
	controller->advanceTime(2000);
	controller->postClick(platform, 139, 50, 0);
	controller->postClick(platform, 139, 50, 0);
	controller->processAll();
	EXPECT_EQ(taker->resets, 2);
	EXPECT_EQ(separator->getPosition(), 138) << "the parent took the reset";
}

TEST_F(SeparatorViewTest, ThePositionRoundTripsAndBadValuesStayInBounds)
{
	arrange(USeparatorView::kUpdate);
	separator->moveBy(40, true);
	FAttributes stored;
	EXPECT_TRUE(separator->writeAttributes(stored));
	shown->closeAndRelease();
	shown.reset();

	arrange(USeparatorView::kUpdate);
	EXPECT_TRUE(separator->readAttributes(stored));
	EXPECT_EQ(separator->getPosition(), 138);
	EXPECT_EQ(first->getFrameRect().right, 138);
	EXPECT_EQ(second->getFrameRect().left, 142);

	struct Case
	{
		int64 position;
		int32 expected;
	};
	const Case cases[] = {{int64(1) << 40, 265}, {-(int64(1) << 40), 35}, {INT32_MAX, 265}, {200, 200}};
	for(const Case& c : cases)
	{
		FAttributes bad;
		bad.setInt64("Position", c.position);
		separator->readAttributes(bad);
		EXPECT_EQ(separator->getPosition(), c.expected) << c.position;
		EXPECT_GE(first->getWidth(), 0);
		EXPECT_GE(second->getWidth(), 0);
	}
	// Minimums that leave no room: nothing moves.
	separator->setMinTopLeft(200);
	separator->setMinBottomRight(200);
	FAttributes squeezed;
	squeezed.setInt64("Position", 60);
	separator->readAttributes(squeezed);
	EXPECT_EQ(separator->getPosition(), 200);
}

TEST_F(SeparatorViewTest, StackedMultipleSeparatorsMoveAsABlock)
{
	shown = owned(new UWindow(Rect(100, 100, 400, 500), 0, u"stack"));
	parent = new UView(Rect(0, 0, 300, 400), nullptr);
	shown->addView(parent);
	std::vector<UView*> views;
	for(int32 i = 0; i < 4; i++)
	{
		views.push_back(new UView(Rect(0, i * 100, 300, (i + 1) * 100), nullptr));
		parent->addView(views.back());
	}
	std::vector<USeparatorView*> separators;
	for(int32 i = 0; i < 3; i++)
	{
		separators.push_back(
		    new USeparatorView(views[size_t(i)], views[size_t(i) + 1], USeparatorView::kVertical | USeparatorView::kMultiple | USeparatorView::kUpdate, nullptr, 5));
		parent->addView(separators.back());
	}
	shown->open();
	platform = platformOf(*shown);
	controller->flush();
	std::vector<int32> heights;
	for(UView* view : views)
		heights.push_back(view->getHeight());

	separators[2]->moveBy(-10, true);
	EXPECT_EQ(separators[0]->getPosition(), 88);
	EXPECT_EQ(separators[1]->getPosition(), 188);
	EXPECT_EQ(separators[2]->getPosition(), 288);
	EXPECT_EQ(views[0]->getHeight(), heights[0] - 10);
	EXPECT_EQ(views[1]->getHeight(), heights[1]);
	EXPECT_EQ(views[2]->getHeight(), heights[2]);
	EXPECT_EQ(views[3]->getHeight(), heights[3] + 10);

	// Dragged up, the block stops once the topmost view is at its minimum.
	separator = separators[2];
	drag({0});
	EXPECT_EQ(views[0]->getHeight(), 35);
	EXPECT_EQ(views[1]->getHeight(), heights[1]);
}

TEST_F(SeparatorViewTest, ANeighbourThatGoesIsDroppedAndACopyStartsAlone)
{
	arrange(USeparatorView::kUpdate);
	IPtr<USeparatorView> copy = owned(static_cast<USeparatorView*>(separator->clone()));
	EXPECT_EQ(copy->getFirstView(0), nullptr);
	EXPECT_EQ(copy->getStyle(), separator->getStyle());
	EXPECT_EQ(copy->getThickness(), 5);

	EXPECT_EQ(separator->getSecondView(0), second);
	parent->removeView(second);
	second->release();
	second = nullptr;
	EXPECT_EQ(separator->getSecondView(0), nullptr);
	EXPECT_FALSE(separator->containsView(nullptr));
	// Nothing to limit the drag by: the press is taken and nothing moves.
	drag({150});
	EXPECT_EQ(separator->getPosition(), 98);
	separator->moveBy(10, true);
	EXPECT_EQ(first->getFrameRect().right, 108);
	EXPECT_TRUE(separator->removeView(first));
	EXPECT_EQ(separator->getFirstView(0), nullptr);
}

} // namespace Quillmark::HeadlessTesting

namespace Quillmark::ViewCreationTesting {

class SeparatedSkinTest : public WizardFixture
{
};

TEST_F(SeparatedSkinTest, EveryTwoChildrenGetASeparator)
{
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='t' size='0,0,300,100'>"
	    "<separated style='vertical simple update' min-topleft='20' min-bottomright='25'>"
	    "<view size='0,0,300,30'/><view size='0,30,300,60'/><view size='0,60,300,100'/>"
	    "</separated></template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 5);
	auto* upper = castTo<USeparatorView>(root->getChild(3));
	auto* lower = castTo<USeparatorView>(root->getChild(4));
	ASSERT_NE(upper, nullptr);
	ASSERT_NE(lower, nullptr);
	EXPECT_EQ(upper->getStyle(), USeparatorView::kVertical | USeparatorView::kSimple | USeparatorView::kInvisible | USeparatorView::kUpdate);
	EXPECT_EQ(upper->getThickness(), 4);
	EXPECT_EQ(upper->getMinTopLeft(), 20);
	EXPECT_EQ(upper->getMinBottomRight(), 25);
	EXPECT_EQ(upper->getFirstView(0), root->getChild(0));
	EXPECT_EQ(lower->getSecondView(0), root->getChild(2));
	EXPECT_EQ(upper->getFrameRect(), Rect(0, 28, 300, 32));
	root->release();
}

} // namespace Quillmark::ViewCreationTesting
