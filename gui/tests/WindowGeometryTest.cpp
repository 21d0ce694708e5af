/*
 * Checks how a window's position and size are corrected, limited and exchanged with the headless
 * platform, on two simulated monitors. Some tests use an unopened GeometryWindow and read the
 * result from the window alone; others go through openAt and compare the window with its platform
 * counterpart. Frame requests are judged as differences, so the counter is read before the change
 * under test. Two rectangle forms meet here: Rect holds left, top, right and bottom, the
 * platform's Geometry::Rect holds origin and size.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/skin/UIWizard.h"
#include "gui/view/URowColumn.h"
#include "ui/platform/DirtyRectList.h"

#include <limits>

namespace Quillmark::HeadlessTesting {
namespace {

constexpr int32 kGeometryMax = std::numeric_limits<int32>::max();
constexpr int32 kGeometryMin = std::numeric_limits<int32>::min();

// A window of a chosen type that may refuse to be kept on screen.
class GeometryWindow : public UWindow
{
public:
	GeometryWindow(const Rect& frame, uint32 style, int32 type = kDocumentWindow, bool keep = true)
	: UWindow(frame, style, u"geometry"), type(type), keep(keep)
	{
	}
	int32 getWindowType() const override { return type; }
	bool shouldKeepOnScreen() const override { return keep; }

	int32 type;
	bool keep;
};

// Two monitors side by side: the first with a menu bar of 25 above its work area.
class WindowGeometryTest : public HeadlessTest
{
protected:
	UI::Platform::Headless::Options options() override
	{
		UI::Platform::Headless::Options result = testOptions();
		// Each entry is the display area followed by the work area, both as origin and size. The
		// first loses 25 at the top, and 25 + 1055 = 1080 keeps its bottom edge; the second ends
		// at x 1920 + 1280 = 3200 and has equal areas. The expected points below are computed from
		// these numbers.
		result.monitors = {{{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}},
		                   {{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1024}}}};
		return result;
	}
	void TearDown() override
	{
		for(IPtr<UWindow>& each : opened)
			each->closeAndRelease();
		opened.clear();
		HeadlessTest::TearDown();
	}

	// An open, realised window with a client area of the frame's size.
	UWindow* openAt(const Rect& frame, uint32 style = UI::Platform::kWindowSizable)
	{
		// The list keeps a reference, so the raw pointer returned stays valid until TearDown and
		// callers must not release it.
		IPtr<UWindow> made = owned(static_cast<UWindow*>(new GeometryWindow(frame, style)));
		made->open();
		opened.push_back(made);
		return made;
	}

	std::vector<IPtr<UWindow>> opened;
};

TEST_F(WindowGeometryTest, KeepOnScreenPlacesWindowsOnTheTwoMonitors)
{
	constexpr uint32 sizable = UI::Platform::kWindowSizable;
	struct Case
	{
		const char* what;
		uint32 style;
		int32 type;
		Point from;
		Point to;
	};
	// All windows here are 400 x 300. Off every monitor the second one's far corner is used: 3200
	// - 400 = 2800 and 1024 - 300 = 724. Hanging out below, a sizable window keeps 50 visible,
	// 1080 - 50 = 1030, while one with style 0 has to fit whole, 1080 - 300 = 780. At the right
	// edge 3200 - 50 = 3150. The straddling window has 20 units on the first monitor but 380 on
	// the second, so it stays.
	const Case cases[] = {
	    {"title 120 wide and body 300 high on the first monitor stay", sizable, 0, {1800, 500}, {1800, 500}},
	    {"straddling: the second monitor shows enough", sizable, 0, {1900, 100}, {1900, 100}},
	    {"the display origin under the menu bar moves to the work area", sizable, 0, {0, 0}, {0, 25}},
	    {"off every monitor: fully onto the one nearest its centre", sizable, 0, {5000, 3000}, {2800, 724}},
	    {"a sizable window may hang out below but for 50", sizable, 0, {100, 1060}, {100, 1030}},
	    {"a window without frame, title or sizing must fit", 0, 0, {100, 1060}, {100, 780}},
	    {"a title above the work area comes down", sizable, 0, {100, -100}, {100, 25}},
	    {"at the right edge 50 of the title stay", sizable, 0, {3170, 100}, {3150, 100}},
	    {"far beyond int32 on the right and bottom", sizable, 0, {kGeometryMax - 10, kGeometryMax - 10}, {2800, 724}},
	    {"far beyond int32 on the left and top", sizable, 0, {kGeometryMin, kGeometryMin}, {0, 25}},
	    {"full screen: onto the origin of the monitor holding it", 0, UWindow::kFullScreenWindow, {2000, 100}, {1920, 0}},
	    {"full screen at a monitor's origin stays", 0, UWindow::kFullScreenWindow, {1920, 0}, {1920, 0}},
	    {"full screen off every monitor: the nearest one's origin", 0, UWindow::kFullScreenWindow, {5000, 3000}, {1920, 0}},
	};
	for(const Case& each : cases)
	{
		SCOPED_TRACE(each.what);
		IPtr<UWindow> window = owned(static_cast<UWindow*>(new GeometryWindow(Rect(0, 0, 400, 300), each.style, each.type)));
		Point where = each.from;
		// The point is corrected in place, and the return value tells whether it changed.
		EXPECT_EQ(window->keepOnScreen(where), each.from != each.to);
		EXPECT_EQ(where, each.to);
	}

	IPtr<UWindow> free = owned(static_cast<UWindow*>(new GeometryWindow(Rect(0, 0, 400, 300), sizable, 0, false)));
	Point where{5000, 3000};
	EXPECT_FALSE(free->keepOnScreen(where)) << "a window that is not kept on screen";
	EXPECT_EQ(where, Point(5000, 3000));
}

TEST_F(WindowGeometryTest, MoveToMonitorShiftsByTheDisplayOrigins)
{
	UWindow* window = openAt(Rect(100, 100, 500, 400));
	ASSERT_NE(platformOf(*window), nullptr);
	EXPECT_EQ(window->getMonitorIndex(), 0);
	EXPECT_TRUE(window->moveToMonitor(1));
	// The offset inside the display is kept: 100 - 0 + 1920 = 2020. Display origins count, not
	// work areas, with which y would become 100 - 25 + 0 = 75.
	EXPECT_EQ(window->getPosition(), Point(2020, 100));
	EXPECT_EQ(platformOf(*window)->getFrame().origin, (Geometry::Point{2020, 100}));
	EXPECT_EQ(window->getMonitorIndex(), 1);
	int32 requests = platformOf(*window)->getFrameRequestCount();
	EXPECT_TRUE(window->moveToMonitor(1)) << "already there";
	EXPECT_EQ(platformOf(*window)->getFrameRequestCount(), requests);
	EXPECT_FALSE(window->moveToMonitor(2));
	EXPECT_FALSE(window->moveToMonitor(-1));

	// A window off every monitor cannot be moved by monitor origins.
	IPtr<UWindow> lost = owned(static_cast<UWindow*>(new GeometryWindow(Rect(5000, 5000, 5100, 5100), 0)));
	EXPECT_EQ(lost->getMonitorIndex(), -1);
	EXPECT_FALSE(lost->moveToMonitor(0));
}

TEST_F(WindowGeometryTest, CollectedUpdatesSendOneFramePerBurst)
{
	UWindow* window = openAt(Rect(100, 100, 500, 400));
	HeadlessWindow* platform = platformOf(*window);
	ASSERT_NE(platform, nullptr);
	int32 requests = platform->getFrameRequestCount();
	{
		// While the guard lives, the setters change only the window's own values, which the
		// getters report at once. Its end sends the final state, here three calls as one frame.
		UWindow::CollectUpdatesGuard guard(*window);
		window->setPosition({300, 200});
		window->setSize({500, 350});
		window->setPosition({320, 220});
		EXPECT_EQ(platform->getFrameRequestCount(), requests) << "nothing reaches the platform while collecting";
		EXPECT_EQ(window->getPosition(), Point(320, 220));
		EXPECT_EQ(window->getSize(), Point(500, 350));
	}
	EXPECT_FALSE(window->isCollectingUpdates());
	EXPECT_EQ(platform->getFrameRequestCount(), requests + 1);
	EXPECT_EQ(platform->getFrame(), (Geometry::Rect{{320, 220}, {500, 350}}));

	// A burst is judged by its result: the first pass sets the values already in force, the second
	// goes to (10, 500) and returns. The guard belongs to the loop body, so each pass is a burst
	// of its own.
	for(bool moveAndBack : {false, true})
	{
		SCOPED_TRACE(moveAndBack);
		UWindow::CollectUpdatesGuard guard(*window);
		window->setPosition({320, 220});
		window->setSize({500, 350});
		if(moveAndBack)
		{
			window->setPosition({10, 500});
			window->setPosition({320, 220});
		}
	}
	EXPECT_EQ(platform->getFrameRequestCount(), requests + 1) << "no change, no frame";

	// Nested guards end the burst only at the outer one.
	{
		UWindow::CollectUpdatesGuard outer(*window);
		{
			UWindow::CollectUpdatesGuard inner(*window);
			window->setPosition({400, 300});
		}
		EXPECT_EQ(platform->getFrameRequestCount(), requests + 1);
	}
	EXPECT_EQ(platform->getFrameRequestCount(), requests + 2);
	EXPECT_EQ(platform->getFrame().origin, (Geometry::Point{400, 300}));

	// Outside a burst every change is a frame; an unchanged size is none.
	window->setPosition({420, 300});
	window->setSize({500, 350});
	EXPECT_EQ(platform->getFrameRequestCount(), requests + 3);
}

TEST_F(WindowGeometryTest, SizeConstraintsClampTheClientSize)
{
	IPtr<UWindow> window = owned(static_cast<UWindow*>(new GeometryWindow(Rect(10, 10, 210, 110), 0)));
	// Constraints travel as a Rect whose fields mean minimum width, minimum height, maximum width
	// and maximum height, not edges.
	EXPECT_EQ(window->getSizeConstraints(), Rect(80, 20, kGeometryMax, kGeometryMax));
	window->setSize({10, 5});
	EXPECT_EQ(window->getSize(), Point(80, 20)) << "the default minimum";

	// The maximum height of 0 leaves the old one, the int32 maximum, in force. The window is 80 x
	// 20 by now and must grow at once.
	window->setSizeConstraints({100, 50, 300, 0});
	EXPECT_EQ(window->getSizeConstraints(), Rect(100, 50, 300, kGeometryMax));
	EXPECT_EQ(window->getSize(), Point(100, 50)) << "the current size follows the new minimum";
	window->setSizeConstraints({0, -1, 0, 0});
	EXPECT_EQ(window->getSizeConstraints(), Rect(100, 50, 300, kGeometryMax)) << "values of 0 or less keep the old";
	window->setSize({1000, 1000});
	EXPECT_EQ(window->getSize(), Point(300, 1000));
	EXPECT_EQ(window->getFrameRect(), Rect(10, 10, 310, 1010));

	// The platform's proposals are clamped the same way.
	Rect proposal(10, 10, 2000, 15);
	// False reports that the proposal had to be altered: 1990 x 5 becomes 300 x 50 at the same top
	// left. The next one, 190 x 190, lies within the limits and passes.
	EXPECT_FALSE(window->constrainSize(proposal));
	EXPECT_EQ(proposal, Rect(10, 10, 310, 60));
	proposal = Rect(10, 10, 200, 200);
	EXPECT_TRUE(window->constrainSize(proposal));
}

TEST_F(WindowGeometryTest, SizesNearTheInt32EdgeSaturate)
{
	IPtr<UWindow> window = owned(static_cast<UWindow*>(new GeometryWindow(Rect(kGeometryMax - 1000, 0, kGeometryMax - 900, 100), 0)));
	// Left plus the new width exceeds int32, so the right edge has to stop at the maximum and not
	// wrap to a value below left.
	window->setSize({kGeometryMax, 100});
	EXPECT_EQ(window->getFrameRect().right, kGeometryMax);
	EXPECT_GE(window->getFrameRect().right, window->getFrameRect().left);

	// The default minimum of 80 x 20 asks for edges beyond int32. They are pinned to the maximum,
	// and the proposal still counts as not acceptable.
	Rect proposal(kGeometryMax - 10, kGeometryMax - 10, kGeometryMax, kGeometryMax);
	EXPECT_FALSE(window->constrainSize(proposal));
	EXPECT_EQ(proposal.right, kGeometryMax);
	EXPECT_EQ(proposal.bottom, kGeometryMax);
}

TEST_F(WindowGeometryTest, ThePlatformFrameComesBackIntoTheWindow)
{
	UWindow* window = openAt(Rect(100, 100, 500, 400));
	HeadlessWindow* platform = platformOf(*window);
	ASSERT_NE(platform, nullptr);
	ViewTesting::PaintView* child = add(window, Rect(0, 0, 400, 300), "child");
	child->setAttachFlags(UView::kAttachMask);
	child->log.clear();
	// The arguments are x, y, width and height, so the window's edges become 200 + 600 = 800 and
	// 150 + 500 = 650. Only the platform is told; the window has to follow from its notice.
	platform->setFrame(200, 150, 600, 500);
	EXPECT_EQ(window->getFrameRect(), Rect(200, 150, 800, 650));
	EXPECT_EQ(window->getSize(), Point(600, 500));
	EXPECT_EQ(child->getFrameRect(), Rect(0, 0, 600, 500)) << "attached children follow the size";
}

TEST_F(WindowGeometryTest, SkinRowsAndColumnsKeepTheirSizeInAWindow)
{
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='t'>"
	                                    "<row width='300'><view size='0,0,50,10'/><view size='0,0,60,10'/></row>"
	                                    "<col height='100'><view size='0,0,10,10'/></col>"
	                                    "</template></templates></skin>"));
	IPtr<UView> content = owned(wizard.createView("t", nullptr, nullptr));
	ASSERT_TRUE(content);
	ASSERT_EQ(content->getChildCount(), 2);
	UView* row = content->getChild(0);
	UView* column = content->getChild(1);
	// Guards the unchecked cast further down, where relayout is called on its result.
	ASSERT_NE(castTo<URowColumn>(row), nullptr);
	EXPECT_EQ(row->getWidth(), 300);
	EXPECT_EQ(column->getHeight(), 100);

	UWindow* window = openAt(Rect(100, 100, 600, 400));
	window->addView(content);
	window->finishCreation();
	controller->flush();
	EXPECT_EQ(row->getWidth(), 300) << "attached, finished and shown";
	EXPECT_EQ(column->getHeight(), 100);

	// A later layout keeps the skin's size; content that needs more still gets it.
	castTo<URowColumn>(row)->relayout();
	EXPECT_EQ(row->getWidth(), 300);
	// The row already holds views 50 and 60 wide, so with this one its content needs at least 510,
	// more than the 300 from the skin.
	row->addView(new UView(Rect(0, 0, 400, 10), nullptr));
	EXPECT_GT(row->getWidth(), 400);
}

} // namespace
} // namespace Quillmark::HeadlessTesting
