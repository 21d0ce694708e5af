/*
 * Drags the gaps between a container's children through a window's mouse events and checks the
 * frames, cursor, listener notices and dirty rectangles that result. The fixture builds a
 * container of two children with a resizable flow layout, turns their frames into a window point
 * in the gap, and sends presses, moves and releases there. A true result means that the window's
 * resize handler took the event, false that it was left to the views. The parent holds the
 * containers, so a test that removes one must also release it. Registry, handle rectangles, stored
 * sizes, listener list and reference count are tested by direct calls.
 */
#include "gui/tests/ViewTestSupport.h"

#include "archive/FAttributes.h"
#include "base/CmRect.h"

#include "graphics/UCursor.h"
#include "gui/controls/UContainer.h"
#include "gui/view/InnerResizeHandler.h"
#include "ui/layout/Flow.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

// Moves and releases use the default button too, while hovering as well as while dragging, so the
// handler has to know from its own state whether a drag is on.
UI::MouseEvent mouseAt(double x, double y, uint8 kind = UI::MouseEvent::kLeftButton)
{
	UI::MouseEvent event;
	event.position = {x, y};
	event.kind = kind;
	return event;
}

// Records notices in two parallel lists: the window at an index belongs to the event at the same
// index.
class ResizeLog : public UI::IUserResizingControlListener
{
public:
	void userResizeStarted(UWindow* window, int64 time) override { heard("started", window, time); }
	void userResizeEnded(UWindow* window, int64 time) override { heard("ended", window, time); }

	std::vector<std::string> events;
	std::vector<UWindow*> windows;
	std::function<void()> onHeard;

private:
	void heard(const char* what, UWindow* window, int64 time)
	{
		events.push_back(what);
		windows.push_back(window);
		EXPECT_GT(time, 0);
		// The hook runs after the recording, so a listener that removes itself still has its
		// notice on record. Calling an empty std::function would throw, hence the test.
		if(onHeard)
			onHeard();
	}
};

class InnerResizeTest : public ViewTest
{
protected:
	// A container of two children a gap apart, laid out along the direction; each may shrink
	// to 20 along it, the first grow to `firstMaximum`, the second to 150.
	UContainer* split(UView* parent, const Rect& frame, Geometry::Orientation direction, double firstMaximum = 150)
	{
		auto* container = new UContainer(frame, nullptr);
		// The parent takes over the new container, and the pointer returned to the test is a
		// borrowed one.
		parent->addView(container);
		int32 axis = direction == Geometry::kVertical ? 1 : 0;
		for(int i = 0; i < 2; i++)
		{
			PaintView* child = add(container, Rect(0, 0, 10, 10), i == 0 ? "first" : "second");
			UI::SizeLimits limits;
			// The two lengths and the gap fill the container exactly: a width of 200 gives 200 / 2
			// - 4 / 2 = 98 each, and 98 + 4 + 98 is 200. Many expected numbers below start from
			// this 98.
			double length = (axis == 0 ? frame.getWidth() : frame.getHeight()) / 2.0 - kGap / 2;
			(axis == 0 ? limits.size.width : limits.size.height) = length;
			(axis == 0 ? limits.minSize.width : limits.minSize.height) = 20;
			(axis == 0 ? limits.maxSize.width : limits.maxSize.height) = i == 0 ? firstMaximum : 150;
			child->setLayoutSpec(limits);
		}
		auto flow = Core::RefPtr<UI::Layout::Flow>::adopt(new UI::Layout::Flow);
		flow->dir = direction;
		flow->gap = kGap;
		flow->innerResize = true;
		// The layout must be in place before the container is laid out, since until then the
		// children have their provisional 10 × 10 frames.
		UI::ViewContext::setLayout(*container->getCore(), UI::LayoutRef::share(flow.get()));
		container->layoutNow();
		return container;
	}

	// The middle of the gap of a side-by-side (or stacked) pair, in window coordinates.
	static Geometry::Point gapMiddle(UContainer* container)
	{
		const Rect& first = container->getChild(0)->getFrameRect();
		const Rect& second = container->getChild(1)->getFrameRect();
		Geometry::Point point;
		// Stacked children begin at the same left edge, so the second starts right of the first
		// just in a side-by-side pair. Frames (0, 0, 98, 50) and (102, 0, 200, 50) give the point
		// (100, 25).
		if(second.left >= first.right)
			point = {(first.right + second.left) / 2.0, first.top + first.getHeight() / 2.0};
		else
			point = {first.left + first.getWidth() / 2.0, (first.bottom + second.top) / 2.0};
		// Child frames are relative to their container while mouse events use window coordinates:
		// in a container at (10, 20), the point (100, 25) becomes (110, 45).
		container->localToWindow(point);
		return point;
	}

	static std::vector<Rect> childFrames(UView* container)
	{
		// The frames are copied, so they can be compared after a drag has changed the children.
		return {container->getChild(0)->getFrameRect(), container->getChild(1)->getFrameRect()};
	}

	bool down(Geometry::Point at, uint8 kind = UI::MouseEvent::kLeftButton)
	{
		UI::MouseEvent event = mouseAt(at.x, at.y, kind);
		return window->dispatchMouseDown(event);
	}
	bool move(Geometry::Point at)
	{
		UI::MouseEvent event = mouseAt(at.x, at.y);
		return window->dispatchMouseMoved(event);
	}
	bool up(Geometry::Point at)
	{
		UI::MouseEvent event = mouseAt(at.x, at.y);
		return window->dispatchMouseUp(event);
	}
	InnerResizeHandler* handler() { return static_cast<InnerResizeHandler*>(window->getInnerResizeHandler()); }

	static constexpr double kGap = 4;
};

TEST_F(InnerResizeTest, TheRegistryListsTheLiveWindowsContainersInTreeOrder)
{
	UContainer* outer = split(window, Rect(0, 0, 200, 100), Geometry::kVertical);
	// This one sits inside the outer container's first child, so the registry has to look through
	// plain views to find it.
	UContainer* inner = split(outer->getChild(0), Rect(0, 0, 200, 40), Geometry::kHorizontal);
	UContainer* later = split(window, Rect(0, 100, 200, 200), Geometry::kHorizontal);
	std::vector<UContainer*> containers;
	UContainerRegistry::getContainersOfWindow(window, containers);
	EXPECT_EQ(containers, (std::vector<UContainer*>{outer, inner, later}));

	later->getParent()->removeView(later);
	// Removing hands back the parent's reference, and this release destroys the container, after
	// which the registry no longer lists it.
	later->release();
	// The vector still holds three entries here; the call replaces them instead of appending.
	UContainerRegistry::getContainersOfWindow(window, containers);
	EXPECT_EQ(containers, (std::vector<UContainer*>{outer, inner}));

	// A window without a platform peer has none to offer.
	IPtr<UWindow> plain = owned(new UWindow(Rect(0, 0, 100, 100), 0, u"plain"));
	plain->open();
	split(plain, Rect(0, 0, 100, 100), Geometry::kHorizontal);
	UContainerRegistry::getContainersOfWindow(plain, containers);
	EXPECT_TRUE(containers.empty());
	plain->closeAndRelease();
}

TEST_F(InnerResizeTest, ResizeHandlesCoverTheDraggableGaps)
{
	UContainer* row = split(window, Rect(0, 0, 200, 50), Geometry::kHorizontal);
	UContainer* column = split(window, Rect(0, 60, 200, 200), Geometry::kVertical);
	UContainer* rigid = split(window, Rect(0, 0, 200, 50), Geometry::kHorizontal);
	// The cast holds because split() installed a Flow. With resizing switched off, the same gap
	// yields no handle.
	static_cast<UI::Layout::Flow*>(rigid->getCore()->layout)->innerResize = false;
	struct Case
	{
		const char* what;
		UContainer* container;
		// With -1 the handle is as thick as the gap. A thickness of 2 is centred in the gap from
		// 98 to 102, giving 99 to 101.
		int32 thickness;
		// Rectangles are in the container's own coordinates. The column is 140 high and starts at
		// 60 in the window, yet its gap is expected at 140 / 2 - 2 = 68 to 72, not at 128.
		std::vector<Rect> rects;
		// A gap between side-by-side children reports 1, one between stacked children 0.
		std::vector<uint8> orientations;
	};
	const Case cases[] = {
	    {"row, as thick as the gap", row, -1, {Rect(98, 0, 102, 50)}, {1}},
	    {"row, thinner", row, 2, {Rect(99, 0, 101, 50)}, {1}},
	    {"column", column, -1, {Rect(0, 68, 200, 72)}, {0}},
	    {"no user resizing", rigid, -1, {}, {}},
	};
	for(const Case& c : cases)
	{
		std::vector<UContainer::ResizeHandle> handles;
		// The result tells whether a handle was found, so it must agree with the expected list
		// being empty or not.
		EXPECT_EQ(UContainer::collectResizeHandles(c.container, handles, c.thickness), !c.rects.empty()) << c.what;
		std::vector<Rect> rects;
		std::vector<uint8> orientations;
		for(const UContainer::ResizeHandle& handle : handles)
		{
			rects.push_back(handle.rect);
			orientations.push_back(handle.orientation);
		}
		EXPECT_EQ(rects, c.rects) << c.what;
		EXPECT_EQ(orientations, c.orientations) << c.what;
	}
}

// A named container whose layout keeps sizes stores its children's frames under its name in
// "LayoutPersistence" and gives them back as layout sizes; without a name nothing is stored,
// frames no child could have are refused, and reading stops at the first child without one.
TEST_F(InnerResizeTest, ChildSizesRoundTripThroughLayoutPersistence)
{
	UContainer* container = split(window, Rect(0, 0, 200, 100), Geometry::kHorizontal);
	auto* flow = static_cast<UI::Layout::LayoutBase*>(container->getUIView()->layout);
	IPtr<FAttributes> unnamed = owned(new FAttributes);
	container->writeAttributes(*unnamed);
	EXPECT_EQ(unnamed->getAttributes(UContainer::kPersistenceKey), nullptr);
	container->setUIViewName("split");
	flow->persistent = true;
	IPtr<FAttributes> stored = owned(new FAttributes);
	ASSERT_TRUE(container->writeAttributes(*stored));
	FAttributes* list = stored->getAttributes(UContainer::kPersistenceKey);
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->countListItems("split"), 2);

	// Another frame for the first child, a refused one for the second.
	IPtr<FAttributes> changed = owned(new FAttributes);
	changed->setObject(UContainer::kPersistenceKey, new FAttributes, 1);
	FAttributes* entries = changed->getAttributes(UContainer::kPersistenceKey);
	entries->addToObjectList("split", new CmRect(Rect(0, 0, 60, 100)), true);
	// The right edge lies left of the left edge, a width of -40, which no child can have.
	entries->addToObjectList("split", new CmRect(Rect(0, 0, -40, 100)), true);
	const double secondBefore = container->getChild(1)->getLayoutSpec().size.width;
	ASSERT_TRUE(container->readAttributes(*changed));
	EXPECT_DOUBLE_EQ(container->getChild(0)->getLayoutSpec().size.width, 60);
	// The refused frame leaves the second child's size as it was, although the read as a whole
	// succeeds.
	EXPECT_DOUBLE_EQ(container->getChild(1)->getLayoutSpec().size.width, secondBefore);

	// The stored frames put the first sizes back.
	ASSERT_TRUE(container->readAttributes(*stored));
	// The frames were stored before the change, when the first child was 98 wide.
	EXPECT_NE(container->getChild(0)->getLayoutSpec().size.width, 60);
	// A container cannot be cloned, and callers get null.
	EXPECT_EQ(container->clone(), nullptr);
}

TEST_F(InnerResizeTest, ADragThroughTheWindowsMouseEventsMovesTheGap)
{
	UContainer* row = split(window, Rect(10, 20, 210, 70), Geometry::kHorizontal);
	ResizeLog log;
	ASSERT_TRUE(row->addListener(&log));
	std::vector<Rect> before = childFrames(row);
	ASSERT_EQ(before[0].getWidth(), 98);
	Geometry::Point grab = gapMiddle(row);
	// The grab point is (111, 45) in the window, still inside the gap from 108 to 112.
	grab.x += 1; // off the middle: the gap keeps that distance from the mouse

	// Hovering over the gap is already taken by the handler, which sets the cursor in the
	// container's name.
	EXPECT_TRUE(move(grab));
	EXPECT_EQ(desktop->getCursor(), UCursor::getNamedCursor("split-horizontal"));
	EXPECT_EQ(desktop->getCursorView(), row);
	// The event is built here rather than by down() because its consumed flag is checked
	// afterwards.
	UI::MouseEvent press = mouseAt(grab.x, grab.y);
	EXPECT_TRUE(window->dispatchMouseDown(press));
	EXPECT_TRUE(press.consumed);
	EXPECT_EQ(log.events, std::vector<std::string>{"started"});

	// Earlier repaints are dropped so that the rectangles found below come from the drag.
	window->clearDirtyRects();
	// The 7 points downwards must have no effect, as a side-by-side gap moves sideways alone.
	EXPECT_TRUE(move({grab.x + 30, grab.y + 7}));
	std::vector<Rect> after = childFrames(row);
	EXPECT_EQ(after[0], Rect(before[0].left, before[0].top, before[0].right + 30, before[0].bottom));
	// The gap keeps its width: the first child ends at 128 instead of 98 and the second starts at
	// 132 instead of 102, its right edge staying put.
	EXPECT_EQ(after[1], Rect(before[1].left + 30, before[1].top, before[1].right, before[1].bottom));
	// The gap's new place is repainted (window coordinates).
	Geometry::Point moved = gapMiddle(row);
	bool repainted = false;
	for(uint32 i = 0; i < window->getDirtyRects().count(); i++)
	{
		const Geometry::Rect& rect = window->getDirtyRects().at(i);
		repainted |= rect.left() <= moved.x && moved.x <= rect.right() && rect.top() <= moved.y && moved.y <= rect.bottom();
	}
	EXPECT_TRUE(repainted);

	EXPECT_TRUE(move({grab.x - 10, grab.y}));
	// Ten left of where the press was made: 98 - 10 = 88, with nothing left over from the 30 of
	// the move before.
	EXPECT_EQ(row->getChild(0)->getFrameRect().getWidth(), 88);
	EXPECT_TRUE(up({grab.x - 10, grab.y}));
	EXPECT_EQ(log.events, (std::vector<std::string>{"started", "ended"}));
	EXPECT_EQ(log.windows, (std::vector<UWindow*>{window, window}));

	// Done: moves reach the window again, and the children are where the drag left them.
	EXPECT_FALSE(handler()->isDragging());
	EXPECT_FALSE(move({grab.x + 50, grab.y}));
	EXPECT_EQ(row->getChild(0)->getFrameRect().getWidth(), 88);
	// The log is a local of the test while the container lives on in the window, so it has to be
	// taken off the list first.
	row->removeListener(&log);
}

TEST_F(InnerResizeTest, PressesThatStartNoDrag)
{
	UContainer* row = split(window, Rect(0, 0, 200, 50), Geometry::kHorizontal);
	PaintView* under = static_cast<PaintView*>(row->getChild(0));
	Geometry::Point gap = gapMiddle(row);
	ResizeLog log;
	row->addListener(&log);

	EXPECT_FALSE(down(gap, UI::MouseEvent::kRightButton)) << "right button";
	EXPECT_FALSE(handler()->isDragging());
	// The right press may have reached the child, so its log is emptied before the next one is
	// checked.
	under->log.clear();
	EXPECT_FALSE(down({20, 20})) << "away from the gap: the child has it";
	EXPECT_EQ(under->log, std::vector<std::string>{"down 20,20"});
	EXPECT_FALSE(up(gap)) << "a release without a drag";

	EXPECT_TRUE(down(gap));
	// The second press is not taken, but it does not end the drag either: the release after it is
	// still taken, and the listener hears one start and one end.
	EXPECT_FALSE(down(gap)) << "a second press while dragging";
	EXPECT_TRUE(up(gap));
	EXPECT_EQ(log.events, (std::vector<std::string>{"started", "ended"}));
	row->removeListener(&log);
}

TEST_F(InnerResizeTest, TheSplitCursorShowsOverAGapAndGoesOnlyWhileItIsTheContainers)
{
	UContainer* row = split(window, Rect(0, 0, 200, 50), Geometry::kHorizontal);
	UContainer* column = split(window, Rect(0, 60, 200, 200), Geometry::kVertical);
	UCursor* horizontal = UCursor::getNamedCursor("split-horizontal");
	UCursor* vertical = UCursor::getNamedCursor("split-vertical");
	ASSERT_TRUE(horizontal && vertical);

	EXPECT_TRUE(move(gapMiddle(column)));
	EXPECT_EQ(desktop->getCursor(), vertical);
	// The pointer goes from one gap straight to the other, so both cursor and owner must change
	// without a move outside any gap.
	EXPECT_TRUE(move(gapMiddle(row)));
	EXPECT_EQ(desktop->getCursor(), horizontal);
	EXPECT_EQ(desktop->getCursorView(), row);

	// Leaving the gaps removes the cursor because the hovered container is still its owner.
	EXPECT_FALSE(move({20, 20}));
	EXPECT_EQ(desktop->getCursor(), nullptr);
	EXPECT_EQ(desktop->getCursorView(), nullptr);
	EXPECT_EQ(handler()->getHoverView(), nullptr);

	// Another view takes the cursor meanwhile: leaving the gap leaves it alone.
	EXPECT_TRUE(move(gapMiddle(row)));
	UView* other = row->getChild(1);
	UCursor* hand = UCursor::getNamedCursor("pointhand");
	// The desktop's cursor now belongs to the child, so the handler may no longer clear it.
	desktop->setViewCursor(hand, other);
	EXPECT_FALSE(move({20, 20}));
	EXPECT_EQ(desktop->getCursor(), hand);
	EXPECT_EQ(desktop->getCursorView(), other);
	EXPECT_EQ(handler()->getHoverView(), row) << "still known";
}

TEST_F(InnerResizeTest, ANestedContainersGapWinsOverItsOuterContainers)
{
	// Height 104 gives two children of 104 / 2 - 2 = 50, just the height of the inner row that is
	// put in place of the first.
	UContainer* outer = split(window, Rect(0, 0, 200, 104), Geometry::kVertical);
	UContainer* inner = new UContainer(Rect(0, 0, 200, 50), nullptr);
	// The inner row replaces the outer column's first child and takes its place.
	UView* top = outer->getChild(0);
	// The limits are copied before the child is released, as the replacement needs them to get the
	// same 50 points.
	UI::SizeLimits spec = top->getLayoutSpec();
	outer->removeView(top);
	top->release();
	outer->insertView(0, inner);
	inner->setLayoutSpec(spec);
	outer->layoutNow();
	for(int i = 0; i < 2; i++)
		add(inner, Rect(0, 0, 10, 10))->setLayoutSpec({{98, 10}, {20, 0}, {150, UI::kNoMaximum}});
	auto flow = Core::RefPtr<UI::Layout::Flow>::adopt(new UI::Layout::Flow);
	// No direction is set here: the layout's default already places the children side by side.
	flow->gap = kGap;
	flow->innerResize = true;
	UI::ViewContext::setLayout(*inner->getCore(), UI::LayoutRef::share(flow.get()));
	inner->layoutNow();
	ASSERT_EQ(inner->getFrameRect(), Rect(0, 0, 200, 50));

	// On the inner row's bottom edge both gaps lie under the point.
	Geometry::Point point = gapMiddle(inner);
	// The point is (100, 50). The inner gap covers x from 98 to 102 down to y = 50, and the outer
	// gap covers y from 50 to 54, so both contain it.
	point.y = inner->getFrameRect().bottom;
	InnerResizeHandler::DragRecord record = handler()->findSplitter(point.x, point.y);
	ASSERT_TRUE(record.found);
	EXPECT_EQ(record.container, inner);
	EXPECT_EQ(record.orientation, InnerResizeHandler::DragRecord::kHorizontal);
	EXPECT_EQ(record.firstItem, inner->getChild(0)->getUIView());
	EXPECT_TRUE(move(point));
	EXPECT_EQ(desktop->getCursor(), UCursor::getNamedCursor("split-horizontal"));

	// Beside the inner gap only the outer one is there.
	record = handler()->findSplitter(20, point.y);
	ASSERT_TRUE(record.found);
	EXPECT_EQ(record.container, outer);
	EXPECT_EQ(record.orientation, InnerResizeHandler::DragRecord::kVertical);
}

TEST_F(InnerResizeTest, ADragTheLayoutRefusesChangesAndRepaintsNothing)
{
	// The first child is at its largest already: the gap can only go left.
	UContainer* row = split(window, Rect(0, 0, 200, 50), Geometry::kHorizontal, 98);
	std::vector<Rect> before = childFrames(row);
	Geometry::Point gap = gapMiddle(row);
	ASSERT_TRUE(down(gap));
	// Cleared after the press, so that whatever the press itself repaints or logs is not counted
	// against the refused move.
	window->clearDirtyRects();
	for(PaintView* child : {static_cast<PaintView*>(row->getChild(0)), static_cast<PaintView*>(row->getChild(1))})
		child->log.clear();

	EXPECT_TRUE(move({gap.x + 20, gap.y})) << "taken, though nothing moves";
	EXPECT_EQ(childFrames(row), before);
	EXPECT_EQ(window->getDirtyRects().count(), 0u);
	EXPECT_TRUE(static_cast<PaintView*>(row->getChild(0))->log.empty());

	// The refused move did not end the drag. To the left there is room: 98 - 20 = 78, above the
	// minimum of 20, while the second child grows to 118 of its 150.
	EXPECT_TRUE(move({gap.x - 20, gap.y}));
	EXPECT_EQ(row->getChild(0)->getFrameRect().getWidth(), 78);
	EXPECT_TRUE(up(gap));
}

TEST_F(InnerResizeTest, AContainerThatDiesMidDragEndsTheDrag)
{
	UContainer* row = split(window, Rect(0, 0, 200, 50), Geometry::kHorizontal);
	UContainer* survivor = split(window, Rect(0, 60, 200, 110), Geometry::kHorizontal);
	ResizeLog log;
	row->addListener(&log);
	Geometry::Point gap = gapMiddle(row);
	ASSERT_TRUE(down(gap));
	window->removeView(row);
	// The container is destroyed here while the handler is still dragging its gap, so the events
	// that follow must not reach into it.
	row->release();

	EXPECT_FALSE(move({gap.x + 10, gap.y})) << "the drag is over";
	EXPECT_FALSE(handler()->isDragging());
	EXPECT_FALSE(up(gap));
	// No end is reported, because the container that would tell its listeners is gone. For the
	// same reason the log needs no removal.
	EXPECT_EQ(log.events, std::vector<std::string>{"started"});

	// The same with the release as the first event after the container went.
	ASSERT_TRUE(down(gapMiddle(survivor)));
	window->removeView(survivor);
	survivor->release();
	EXPECT_FALSE(up(gap));
	EXPECT_FALSE(handler()->isDragging());

	// The next gap drags as before.
	UContainer* next = split(window, Rect(0, 0, 200, 50), Geometry::kHorizontal);
	Geometry::Point nextGap = gapMiddle(next);
	ASSERT_TRUE(down(nextGap));
	EXPECT_TRUE(move({nextGap.x + 10, nextGap.y}));
	// The broken-off drags leave nothing behind: the new gap starts from 98 and moves by the full
	// 10.
	EXPECT_EQ(next->getChild(0)->getFrameRect().getWidth(), 108);
	EXPECT_TRUE(up(nextGap));
}

TEST_F(InnerResizeTest, AHoveredContainerThatDiesIsForgotten)
{
	UContainer* hovered = split(window, Rect(0, 0, 200, 50), Geometry::kHorizontal);
	UContainer* dragged = split(window, Rect(0, 60, 200, 110), Geometry::kHorizontal);
	ASSERT_TRUE(move(gapMiddle(hovered)));
	ASSERT_EQ(desktop->getCursorView(), hovered);
	// A press on the other gap without a move over it first: the hover view stays the first.
	Geometry::Point gap = gapMiddle(dragged);
	// The press finds its gap by itself, without a hover before it, so the handler now drags one
	// container while remembering another as hovered.
	ASSERT_TRUE(down(gap));
	window->removeView(hovered);
	hovered->release();
	// The hovered view is forgotten as soon as it dies, before another mouse event comes in.
	EXPECT_EQ(handler()->getHoverView(), nullptr);

	// The drag goes on without handing the dead view to the desktop.
	EXPECT_TRUE(move({gap.x + 10, gap.y}));
	EXPECT_EQ(dragged->getChild(0)->getFrameRect().getWidth(), 108);
	EXPECT_EQ(desktop->getCursorView(), nullptr);
	EXPECT_TRUE(up({gap.x + 10, gap.y}));

	// Leaving the gaps takes down the split cursor that nobody owns any more.
	EXPECT_FALSE(move({20, 150}));
	EXPECT_EQ(desktop->getCursor(), nullptr);
}

TEST_F(InnerResizeTest, AListenerMayRemoveItselfWhileItIsTold)
{
	UContainer* row = split(window, Rect(0, 0, 200, 50), Geometry::kHorizontal);
	ResizeLog leaving, staying;
	// The list is changed from inside its own notice, and the listener after this one must still
	// be told.
	leaving.onHeard = [&] { row->removeListener(&leaving); };
	row->addListener(&leaving);
	EXPECT_FALSE(row->addListener(&leaving)) << "once only";
	row->addListener(&staying);
	row->notifyUserResizeStarted(window, 1);
	// Taken off so that it can be added again with a hook that removes it during the next notice.
	row->removeListener(&staying);
	// The last one goes during its own notice: the list lives until the notice ends.
	staying.onHeard = [&] { row->removeListener(&staying); };
	row->addListener(&staying);
	row->notifyUserResizeEnded(window, 2);
	// Nobody is left to hear this one, which is why neither log shows a third event.
	row->notifyUserResizeStarted(window, 3);
	EXPECT_EQ(leaving.events, std::vector<std::string>{"started"});
	EXPECT_EQ(staying.events, (std::vector<std::string>{"started", "ended"}));
	EXPECT_FALSE(row->hasUserResizingListeners());
}

TEST(InnerResizeHandler, CountsItsReferencesPlainly)
{
	InnerResizeHandler* handler = InnerResizeHandler::create(nullptr);
	// A new handler starts with one reference, owned by the caller of create().
	EXPECT_EQ(handler->retain(), 2);
	EXPECT_EQ(handler->release(), 1);
	EXPECT_FALSE(handler->isDragging());
	EXPECT_FALSE(handler->findSplitter(0, 0).found) << "no root view, no containers";
	// The last release returns 0 and ends the handler's life, so the calls on it have to come
	// before.
	EXPECT_EQ(handler->release(), 0);
}

} // namespace
