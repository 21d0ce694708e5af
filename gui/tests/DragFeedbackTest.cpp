// The drag feedback of a viewer, driven through the drag tracking of a headless window: the
// landing rectangle and the label on the overlay, the rectangle held to its column, a feedback
// that leaves no trace when its viewer moves under it, and a viewer that outlives its place in
// the window because the feedback still holds it.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/app/UDragPack.h"
#include "gui/edit/GDragFeedback.h"
#include "gui/trees/GViewer.h"
#include "gui/trees/GViewerModel.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IDataSource.h"
#include "ui/platform/IWindowPeer.h"

#include <gtest/gtest.h>

namespace Quillmark {
namespace {

constexpr uint32 kBlue = 0xFF0000FFu;

// Objects at (40, 30, 80, 50) in its coordinates, grabbed on their top-left corner.
class DragViewer : public GViewer
{
public:
	explicit DragViewer(const Rect& frame) : GViewer(frame) {}

	bool getDraggedObjectsRect(UDragPack*, Rect& rect) override
	{
		rect = dragged;
		return true;
	}
	bool getDropDescription(const Point&, UDragPack*, String& text) override
	{
		if(label.empty())
			return false;
		text.assign(label.c_str());
		return true;
	}
	bool onDragEnter(UI::IDragInfo*) override
	{
		if(UDragPack* pack = UDragPack::getCurrentDragPack())
			pack->setFeedback(feedback = new GDragFeedback(this, pack));
		return true;
	}
	bool onDragMove(UI::IDragInfo*) override { return true; }

	Rect dragged{40, 30, 80, 50};
	std::string label;
	GDragFeedback* feedback = nullptr; // the pack's
};

class ViewerDragFeedbackTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"editor"));
		background = new ViewTesting::PaintView(Rect(0, 0, 300, 200), "background", kBlue);
		host->addView(background);
		viewer = new DragViewer(Rect(20, 20, 280, 180));
		background->addView(viewer);
		host->open();
		platform = platformOf(*host);
		controller->flush();
		UDragPack::installTracking(true);
	}
	void TearDown() override
	{
		pack.reset();
		UDragPack::installTracking(false);
		if(host && host->isWindowLive())
			host->closeAndRelease();
		host.reset();
		HeadlessTest::TearDown();
	}
	Point inWindow(const Point& local) const
	{
		Point point = local;
		viewer->localToWindow(point);
		return point;
	}
	// The mouse on the objects' corner, a drag started from the viewer and entering its window.
	void startDrag(int16 flags, const Point& grabbed = Point(40, 30))
	{
		const Point start = inWindow(grabbed);
		controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, start.x, start.y, 0, 0);
		controller->processAll();
		pack = owned(new UDragPack(static_cast<CmObject*>(nullptr), viewer, flags));
		IDataSource* data = pack->getData();
		if(data)
			data->addRef();
		UDragPack::dragEntered(data, host, start.x, start.y);
		moveTo(grabbed);
	}
	void moveTo(const Point& local)
	{
		const Point where = inWindow(local);
		UDragPack::dragOver(host, 0, false, where.x, where.y);
	}
	void endDrag()
	{
		UDragPack::dragExited(host, 0, 0);
		pack.reset();
	}
	// A window pixel at a point of the viewer.
	uint32 pixel(const Point& local)
	{
		const Point where = inWindow(local);
		return platform->pixelAt(where.x, where.y);
	}

	IPtr<UWindow> host;
	ViewTesting::PaintView* background = nullptr;
	DragViewer* viewer = nullptr;
	HeadlessTesting::HeadlessWindow* platform = nullptr;
	IPtr<UDragPack> pack;
};

TEST_F(ViewerDragFeedbackTest, TheLandingRectangleAndLabelShowOnTheOverlayAndGoWithTheDrag)
{
	viewer->label = "Here";
	startDrag(0);
	ASSERT_TRUE(viewer->feedback);
	EXPECT_EQ(viewer->feedback->getGrabOffset(), Point(0, 0));
	moveTo(Point(100, 90));
	EXPECT_EQ(viewer->feedback->getPosition(), Point(100, 90));
	Rect landing;
	viewer->feedback->getFeedbackRect(pack, landing, false);
	EXPECT_EQ(landing, Rect(100, 90, 140, 110));
	// Inside the rectangle the white fill lightens the blue; the outline is drawn on the edges.
	const uint32 inside = pixel(Point(120, 100));
	EXPECT_NE(inside, kBlue);
	EXPECT_GT((inside >> 16) & 0xFF, 0x20u) << std::hex << inside;
	EXPECT_EQ(pixel(Point(160, 100)), kBlue);
	// The label: 5 to the right of the mouse, its bottom 3 above it.
	Rect label;
	ASSERT_TRUE(viewer->feedback->getLabelRect(label));
	EXPECT_EQ(label.left, 105);
	EXPECT_EQ(label.bottom, 87);
	EXPECT_NE(pixel(Point(label.left + 2, label.bottom - 2)), kBlue);
	savePicture(platform, "drag-feedback.png");

	// The old place is restored when the drag moves on, and everything when it leaves.
	moveTo(Point(180, 40));
	EXPECT_EQ(pixel(Point(120, 100)), kBlue);
	EXPECT_NE(pixel(Point(200, 50)), kBlue);
	endDrag();
	EXPECT_EQ(pixel(Point(200, 50)), kBlue);
}

TEST_F(ViewerDragFeedbackTest, ObjectsAboveTheTopLandAtZeroAndAHeldColumnDoesNotMoveSideways)
{
	// Grabbed 10 inside the objects, with vertical offsets: the landing point keeps that distance
	// to the mouse on both axes.
	viewer->getModel()->setOptions(viewer->getModel()->getOptions() | GViewerModel::kVerticalDragOffsets);
	startDrag(0, Point(50, 40));
	EXPECT_EQ(viewer->feedback->getGrabOffset(), Point(10, 10));
	moveTo(Point(90, 5));
	EXPECT_EQ(viewer->feedback->getPosition(), Point(80, -5));
	// Above the viewer's top edge the rectangle of its own objects stays at 0.
	Rect landing;
	viewer->feedback->getFeedbackRect(pack, landing, false);
	EXPECT_EQ(landing, Rect(80, 0, 120, 20));
	endDrag();

	// Held to its column: the pack keeps the x of the drag's start.
	startDrag(UDragPack::kConstrainToVertical | UDragPack::kConstrainAlways, Point(50, 40));
	moveTo(Point(150, 60));
	EXPECT_EQ(viewer->feedback->getPosition(), Point(40, 50));
	endDrag();
}

TEST_F(ViewerDragFeedbackTest, AViewerThatMovesDuringTheDragLeavesNoTrace)
{
	startDrag(0);
	moveTo(Point(100, 90));
	const Point before = inWindow(Point(120, 100));
	ASSERT_NE(platform->pixelAt(before.x, before.y), kBlue);
	// The viewer scrolls by 30 under the mouse, then the mouse moves on.
	viewer->setRect(Rect(20, -10, 280, 150), true);
	moveTo(Point(100, 140));
	EXPECT_EQ(platform->pixelAt(before.x, before.y), kBlue);
	endDrag();
}

TEST_F(ViewerDragFeedbackTest, AViewerTakenOutOfItsWindowDuringTheDragStaysForItsFeedback)
{
	startDrag(0);
	moveTo(Point(100, 90));
	GDragFeedback* feedback = viewer->feedback;
	background->removeView(viewer);
	viewer->release();
	// The feedback still reaches its viewer, now out of any window, and draws nothing.
	Rect landing;
	EXPECT_TRUE(feedback->getFeedbackRect(pack, landing, true));
	// The window closing ends the drag's visit, and the feedback with it.
	host->closeAndRelease();
	host.reset();
	EXPECT_EQ(pack->getWindow(), nullptr);
	EXPECT_EQ(pack->getFeedback(), nullptr);
	pack.reset();
}

} // namespace
} // namespace Quillmark
