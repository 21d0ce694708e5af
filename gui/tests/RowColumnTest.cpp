/*
 * Checks the containers that place their children themselves: rows and columns, a rack of
 * expandable sections, and a word wrap container. The tests add children or change a frame, then
 * read the resulting rectangles straight back. RackViewTest builds on the row fixture and fills a
 * rack with three sections, whose title and content come from templates parsed in its SetUp, so
 * that parsing must come before the sections are made. Animation is off while it runs, so a
 * section's state can be read right after a call.
 */
#include "gui/tests/ViewTestSupport.h"

#include "archive/FAttributes.h"
#include "base/BitSet.h"
#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URackView.h"
#include "gui/view/UWordWrapContainer.h"
#include "gui/views/UExpandView.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

class RowColumnTest : public ViewTest
{
protected:
	// Gives the view back in its own type, so a test can create, insert and keep it in one
	// expression.
	template <class T>
	T* addTo(UView* parent, T* view)
	{
		parent->addView(static_cast<UView*>(view));
		return view;
	}
};

TEST_F(RowColumnTest, ChildrenAreLaidOutAsTheyCome)
{
	auto* row = addTo(window.get(), new URowColumn(Rect(0, 0, 10, 10), UViewLayouter::kHorizontal));
	row->setMarginsAndSpacing(5, 5, 2, 2);
	for(int32 width : {10, 20, 30})
		row->addView(new PaintView(Rect(0, 0, width, 8), "cell"));
	// The left edge is the margin, and each next cell starts 2 after the last: 5 + 10 + 2 = 17,
	// then 17 + 20 + 2 = 39. With the right margin the row becomes 69 + 5 = 74 wide and 5 + 8 + 5
	// = 18 high, whatever its first size was.
	EXPECT_EQ(row->getChild(0)->getFrameRect(), Rect(5, 5, 15, 13));
	EXPECT_EQ(row->getChild(1)->getFrameRect(), Rect(17, 5, 37, 13));
	EXPECT_EQ(row->getChild(2)->getFrameRect(), Rect(39, 5, 69, 13));
	// The row fits itself to the content and keeps that as its layout size.
	EXPECT_EQ(row->getFrameRect(), Rect(0, 0, 74, 18));
	EXPECT_EQ(row->getLayoutSpec().size.width, 74);

	// It takes 5 to 9, so the old first cell moves to 9 + 2 = 11.
	auto* first = new PaintView(Rect(0, 0, 4, 8), "first");
	EXPECT_TRUE(row->addViewBefore(first, row->getChild(0)));
	EXPECT_EQ(row->getChild(0), first);
	EXPECT_EQ(row->getChild(1)->getFrameRect().left, 11);
}

TEST_F(RowColumnTest, ResizingLaysOutAgainUnlessAutosizingIsOff)
{
	auto* row = addTo(window.get(), new URowColumn(Rect(0, 0, 100, 20), UViewLayouter::kHorizontal | UViewLayouter::kEqualSizeAttached));
	row->addView(new PaintView(Rect(0, 0, 5, 5), "a"));
	row->addView(new PaintView(Rect(0, 0, 5, 5), "b"));
	// Both children get half the row and its full height, whatever their own size.
	EXPECT_EQ(row->getChild(1)->getFrameRect(), Rect(50, 0, 100, 20));
	row->setRect(Rect(0, 0, 200, 20), true);
	EXPECT_EQ(row->getChild(1)->getFrameRect(), Rect(100, 0, 200, 20));
	// From here on the row keeps its children where they are: the second one stays at 100 to 200
	// although the row is only 100 wide again.
	row->setNoAutosize(true, false);
	row->setRect(Rect(0, 0, 100, 20), true);
	EXPECT_EQ(row->getChild(1)->getFrameRect(), Rect(100, 0, 200, 20));
}

TEST_F(RowColumnTest, FitInParentAttachedChildrenWithoutAutosizeKeepTheirRect)
{
	auto* row = addTo(window.get(), new URowColumn(Rect(0, 0, 100, 20), UViewLayouter::kHorizontal | UViewLayouter::kFitInParentAttached));
	auto* child = new PaintView(Rect(0, 0, 30, 20), "child");
	row->addView(child);
	// Switched off on the child and not on the row: the row then takes the requested rectangle
	// unchanged.
	child->setNoAutosize(true, false);
	row->setChildViewRect(child, Rect(5, 0, 25, 10), true);
	EXPECT_EQ(child->getFrameRect(), Rect(5, 0, 25, 10));
	child->setNoAutosize(false, false);
	row->setChildViewRect(child, Rect(5, 0, 25, 10), true);
	// Now the row decides the place: of the request only the width, 25 - 5 = 20, is left, while
	// the child starts at 0 and fills the height of 20.
	EXPECT_EQ(child->getFrameRect(), Rect(0, 0, 20, 20));
}

TEST_F(RowColumnTest, ACopyStartsEmptyAndDetachedWithTheLayouterSettings)
{
	auto* row = addTo(window.get(), new URowColumn(Rect(0, 0, 10, 10), UViewLayouter::kHorizontal));
	// The second and fourth numbers are the vertical margin and spacing read back below; four
	// different numbers would reveal a mix-up.
	row->setMarginsAndSpacing(3, 4, 5, 6);
	row->addView(new PaintView(Rect(0, 0, 5, 5), "a"));
	IPtr<CmObject> copy = owned(row->clone());
	auto* rowCopy = static_cast<URowColumn*>(copy.get());
	EXPECT_EQ(rowCopy->getChildCount(), 0);
	EXPECT_EQ(rowCopy->getParent(), nullptr);
	EXPECT_EQ(rowCopy->marginV, 4);
	EXPECT_EQ(rowCopy->spacingV, 6);
	EXPECT_TRUE(rowCopy->isHorizontal());
}

// Sections with a title and a content from the skin, expanding without animation.
class RackViewTest : public RowColumnTest
{
protected:
	void SetUp() override
	{
		RowColumnTest::SetUp();
		ASSERT_TRUE(wizard.parseDescription("<skin><templates>"
		                                    "<template name='rack-title' size='0,0,100,20'><view size='0,0,100,20'/></template>"
		                                    "<template name='rack-body' size='0,0,100,30'><view size='0,0,100,30'/></template>"
		                                    "</templates></skin>"));
		// Returns the earlier setting, which TearDown puts back because the controller is shared.
		animations = UController::instance().setAnimationAllowed(false);
		controller = owned(new FController);
		rack = addTo(window.get(), new URackView(Rect(0, 0, 100, 100), 0, nullptr));
		for(const char16* name : {u"a", u"b", u"c"})
			sections.push_back(addTo(rack, new UExpandView(Rect(0, 0, 100, 20), UExpandView::kVertical, name, "rack-title",
			                                               "rack-body", controller.get(), nullptr, "")));
	}
	void TearDown() override
	{
		UController::instance().setAnimationAllowed(animations);
		RowColumnTest::TearDown();
	}
	// In the order of creation, a, b, c, whatever the rack's own list says.
	std::vector<bool> states() const
	{
		std::vector<bool> result;
		for(UExpandView* section : sections)
			result.push_back(section->isExpanded());
		return result;
	}

	UIWizard wizard;
	// Declared after the wizard it points to, so it is also destroyed before it.
	UIWizard::AlternateWizard current{&wizard};
	IPtr<FController> controller;
	// The initial value matters: if the parsing in SetUp fails, TearDown still runs and hands this
	// to the controller.
	bool animations = true;
	URackView* rack = nullptr;
	std::vector<UExpandView*> sections;
};

TEST_F(RackViewTest, NextAndPreviousWrapAround)
{
	EXPECT_TRUE(rack->hasFlag(UView::kPersistentState));
	EXPECT_TRUE(rack->isAllCollapsed());
	// With nothing expanded, next means the first section.
	rack->expandNext();
	EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
	rack->setExpandedExclusive(sections[2], true);
	// From the last section, next wraps to the first; previous then wraps back to the last.
	rack->expandNext();
	EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
	rack->expandPrevious();
	EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
	EXPECT_EQ(rack->getExpandedIndex(), 2);
	EXPECT_EQ(rack->getExpandedView(), sections[2]);
	// The last argument asks for no exclusiveness, so c stays open beside b. An unknown name is
	// answered with false.
	EXPECT_TRUE(rack->setExpandedByName(String(u"b"), true, false));
	EXPECT_EQ(states(), (std::vector<bool>{false, true, true}));
	EXPECT_FALSE(rack->setExpandedByName(String(u"x"), true, true));
	BitSet bits(3);
	bits.set(0);
	// The bits describe the whole rack: b and c have none set and are closed.
	rack->setExpandedFromBits(bits);
	EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
}

TEST_F(RackViewTest, StatesGoIntoAndComeBackFromTheAttributes)
{
	rack->expandFirstOnly();
	IPtr<FAttributes> stored = owned(new FAttributes);
	EXPECT_TRUE(rack->storeState(stored));
	// Each section is stored as a number under its own name.
	EXPECT_EQ(stored->getInt64Value("a"), 1);
	EXPECT_EQ(stored->getInt64Value("b"), 0);
	IPtr<FAttributes> given = owned(new FAttributes);
	// Any entry like this 2 counts as expanded, not just 1. The sections without an entry, a among
	// them, are closed.
	given->setInt64("b", 2);
	EXPECT_TRUE(rack->restoreState(given));
	EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
	EXPECT_FALSE(rack->restoreState(nullptr));
}

TEST_F(RackViewTest, TheSectionListFollowsTheChildren)
{
	rack->addView(static_cast<UView*>(sections[0]));
	EXPECT_EQ(rack->getExpandViews().size(), 3u) << "added twice, listed once";
	rack->removeView(sections[1]);
	// Removing hands the section back to the caller, who has to release it.
	sections[1]->release();
	EXPECT_EQ(rack->getExpandViews(), (std::vector<UExpandView*>{sections[0], sections[2]}));
	IPtr<CmObject> copy = owned(rack->clone());
	EXPECT_TRUE(static_cast<URackView*>(copy.get())->getExpandViews().empty());
	EXPECT_EQ(rack->notify(owned(new FMessage("UExpandViewAware"))), 1);

	// A rack without sections has no expanded index and counts as collapsed.
	IPtr<URackView> empty = owned(new URackView);
	EXPECT_EQ(empty->getExpandedIndex(), -1);
	EXPECT_TRUE(empty->isAllCollapsed());
}

TEST_F(RowColumnTest, AWordWrapContainerIsAsWideAsItsParentAndAsTallAsItsContent)
{
	UView* parent = add(window, Rect(0, 0, 300, 150));
	auto* container = new UWordWrapContainer(Rect(0, 0, 50, 50), nullptr);
	// The insets come on top of the parent's width: 300 + 2 + 2 = 304 for the frame, which leaves
	// 300 inside.
	container->setInsets(2, 2, 2, 2);
	add(container, Rect(0, 0, 10, 40));
	add(container, Rect(0, 50, 10, 75));
	PaintView* closed = add(container, Rect(0, 0, 10, 200));
	// A closed child doesn't count towards the height. Without this the result would be 200 and
	// not 75, the lowest edge of the open ones.
	closed->close();
	parent->addView(static_cast<UView*>(container));
	EXPECT_EQ(container->getFrameRect().getWidth(), 304);
	EXPECT_EQ(container->getWidth(), 300);
	EXPECT_TRUE(container->finishCreation());
	EXPECT_EQ(container->getHeight(), 75);
	EXPECT_EQ(container->getAttachFlags(), uint32(UView::kAttachLeft | UView::kAttachTop | UView::kAttachRight));
	// This container can't be copied; a caller of clone has to expect null.
	EXPECT_EQ(container->clone(), nullptr);

	parent->close();
	// While the parent is closed, a size change is not handled.
	EXPECT_FALSE(container->onSized(container->getClientRect()));
	parent->open();

	auto* empty = new UWordWrapContainer(Rect(0, 0, 50, 50), nullptr);
	parent->addView(static_cast<UView*>(empty));
	empty->fitHeightToChildren();
	// With no children to measure, the height stays as it was.
	EXPECT_EQ(empty->getHeight(), 50);
}

} // namespace
