// Size handles by scripted drags on the headless platform: the cursor of each edge, window
// drags within the size limits, maximized windows, Esc, view mode, and a window that closes in
// the middle of a drag.

#include "WindowTestSupport.h"

#include "gui/window/USizeHandle.h"

namespace Quillmark::WindowTesting {

namespace SizeHandleTesting {

using Kind = UI::Platform::MouseEventRecord;

} // namespace SizeHandleTesting

class SizeHandleTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		sized = makeWindow(Rect(100, 100, 300, 250));
		sized->setSizeConstraints(Rect(120, 80, 0, 0));
	}
	void TearDown() override
	{
		controller->setUserCancel(false);
		if(sized)
			sized->closeAndRelease();
		sized.reset();
		WindowCoreTest::TearDown();
	}

	USizeHandle* addHandle(UView* parent, const Rect& rect, int32 dx, int32 dy, int32 mode)
	{
		auto* handle = new USizeHandle(rect, dx, dy, mode);
		parent->addView(handle);
		return handle;
	}
	// A press at the window point, moves by the offsets, then the release where the last move
	// ended, all processed as the platform would.
	void drag(UWindow& window, Point at, const std::vector<Point>& moves, bool release = true)
	{
		HeadlessTesting::HeadlessWindow* platform = platformOf(window);
		controller->postMouse(platform, SizeHandleTesting::Kind::kDown, at.x, at.y, 1);
		Point to = at;
		for(const Point& move : moves)
		{
			to = {at.x + move.x, at.y + move.y};
			controller->postMouse(platform, SizeHandleTesting::Kind::kMove, to.x, to.y, 1);
		}
		if(release)
			controller->postMouse(platform, SizeHandleTesting::Kind::kUp, to.x, to.y, 1);
		controller->processAll();
	}

	IPtr<CountedWindow> sized;
};

TEST(SizeHandleCursorTest, EachEdgeHasItsCursor)
{
	struct Case
	{
		int32 dx, dy;
		const char* name;
	};
	const Case cases[] = {{1, 1, "size-nw-se"},      {-1, -1, "size-nw-se"},   {-1, 1, "size-sw-ne"},
	                      {1, -1, "size-sw-ne"},     {0, 1, "size-vertical"},  {0, -1, "size-vertical"},
	                      {1, 0, "size-horizontal"}, {-1, 0, "size-horizontal"}};
	for(const Case& c : cases)
		EXPECT_STREQ(USizeHandle::cursorNameFor(c.dx, c.dy), c.name) << c.dx << "," << c.dy;
	EXPECT_EQ(USizeHandle::cursorNameFor(0, 0), nullptr);
}

TEST_F(SizeHandleTest, DraggingTheCornerResizesTheWindowAndEscRestoresIt)
{
	sized->open();
	USizeHandle* corner = addHandle(sized, Rect(190, 140, 200, 150), 1, 1, USizeHandle::kWindowMode);
	corner->setAttachFlags(UView::kAttachRight | UView::kAttachBottom);
	RecordingController messages;
	sized->setController(&messages);
	EXPECT_EQ(corner->updateCursor(), 1);

	drag(*sized, {195, 145}, {{10, 5}, {30, 20}});
	EXPECT_EQ(sized->getFrameRect(), Rect(100, 100, 330, 270));
	EXPECT_EQ(platformOf(*sized)->getFrame().size.width, 230.0);
	EXPECT_EQ(messages.count("MsgWindowSizeStart"), 1);
	EXPECT_EQ(messages.count("MsgWindowSizeEnd"), 1);

	// Esc in the middle of the next drag puts the frame back where that drag began.
	controller->postMouse(platformOf(*sized), SizeHandleTesting::Kind::kDown, 225, 165, 1);
	controller->postMouse(platformOf(*sized), SizeHandleTesting::Kind::kMove, 265, 205, 1);
	controller->postJob([this] { controller->setUserCancel(true); });
	controller->processAll();
	EXPECT_EQ(messages.count("MsgWindowSizeStart"), 2);
	EXPECT_EQ(sized->getFrameRect(), Rect(100, 100, 330, 270));
	EXPECT_EQ(platformOf(*sized)->getFrame().size.width, 230.0);
	sized->setController(nullptr);
}

TEST_F(SizeHandleTest, TheLeftEdgeStopsAtTheMinimumWidthAndKeepsTheRightEdge)
{
	sized->open();
	addHandle(sized, Rect(0, 50, 5, 100), -1, 0, USizeHandle::kWindowMode);
	drag(*sized, {2, 70}, {{-20, 0}, {150, 3}});
	Rect frame = sized->getFrameRect();
	EXPECT_EQ(frame.right, 300) << "the right edge stays";
	EXPECT_EQ(frame.getWidth(), 120) << "the width stops at the minimum";
	EXPECT_EQ(frame.top, 100);
	EXPECT_EQ(frame.bottom, 250) << "no vertical edge is dragged";
}

TEST_F(SizeHandleTest, AMaximizedWindowIgnoresTheHandle)
{
	sized->setStyle(UWindow::kStyleMaximize, true);
	sized->open();
	USizeHandle* corner = addHandle(sized, Rect(190, 140, 200, 150), 1, 1, USizeHandle::kWindowMode);
	sized->maximize(true);
	ASSERT_TRUE(sized->isMaximized());
	Rect before = sized->getFrameRect();
	EXPECT_EQ(corner->updateCursor(), 0);
	EXPECT_FALSE(corner->onMouseDown({5, 5}));
	EXPECT_EQ(sized->getFrameRect(), before);

	USizeHandle* none = addHandle(sized, Rect(0, 0, 5, 5), 0, 0, USizeHandle::kViewMode);
	EXPECT_EQ(none->updateCursor(), 0);
}

TEST_F(SizeHandleTest, ViewModeAttachedLeftAndRightChangesOnlyTheWidth)
{
	sized->open();
	UView* panel = add(sized, Rect(10, 10, 110, 90), "panel");
	panel->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
	addHandle(panel, Rect(90, 70, 100, 80), 1, 1, USizeHandle::kViewMode);
	drag(*sized, {105, 85}, {{20, 30}});
	EXPECT_EQ(panel->getFrameRect(), Rect(10, 10, 130, 90));
	auto copy = owned(static_cast<USizeHandle*>(panel->getChild(0)->clone()));
	EXPECT_EQ(copy->getMode(), USizeHandle::kViewMode);
	EXPECT_EQ(copy->getDX(), 1);
	EXPECT_EQ(copy->getDY(), 1);
	EXPECT_STREQ(copy->isA(), "USizeHandle");
}

// A job closes the window while the button is still down and no release ever comes: the loop
// ends with the window, and nothing it held is used afterwards.
TEST_F(SizeHandleTest, AWindowClosedInTheMiddleOfADragEndsTheLoop)
{
	sized->open();
	addHandle(sized, Rect(190, 140, 200, 150), 1, 1, USizeHandle::kWindowMode);
	HeadlessTesting::HeadlessWindow* platform = platformOf(*sized);
	controller->postMouse(platform, SizeHandleTesting::Kind::kDown, 195, 145, 1);
	controller->postMouse(platform, SizeHandleTesting::Kind::kMove, 200, 150, 1);
	controller->postJob([this] {
		IPtr<CountedWindow> window = std::move(sized);
		window->closeAndRelease();
	});
	controller->processAll();
	EXPECT_EQ(CountedWindow::alive(), 0);
	controller->setMouseButtons(0);
}

} // namespace Quillmark::WindowTesting
