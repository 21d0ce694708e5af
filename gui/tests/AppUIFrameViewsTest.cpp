// The decorating frames drawn on a headless window: the presets' colours and the scenes the
// views inside them find, the content view that takes their children, the dialog body's
// content frame with its insets and active outline, and the fill decor with and without frame.

#include "ViewTestSupport.h"

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/views/FillDecor.h"
#include "gui/appui/views/FrameViews.h"
#include "gui/appui/views/RodaridFrame.h"

namespace Quillmark::AppUI {

namespace {

// Rendered pixels are compared with full alpha, so only the alpha byte is replaced: 0x00102030
// becomes 0xFF102030. Nothing is blended, so this does not predict a translucent colour over a
// background.
uint32 opaque(uint32 color)
{
	return color | 0xFF000000u;
}

} // namespace

// The tests compare two sources: the colours a frame reports against the algorithm found for the
// window, and the pixels of a fresh rendering against those reported colours.
class AppUIFrameViewsTest : public ViewTesting::ViewTest
{
protected:
	// Renders the whole window on each call, so a changed colour, rectangle or activation shows
	// without a paint cycle in between.
	uint32 pixelAt(int32 x, int32 y)
	{
		IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
		// Without a bitmap the result has alpha 0xDE, which no value from opaque() can equal, so
		// those comparisons fail instead of reading a null bitmap.
		return bitmap ? ViewTesting::pixelOf(*bitmap, x, y) : 0xDEADBEEFu;
	}
	uint32 windowColor(uint16 id) { return Colors::getViewAlgorithm(window.get())->getColor(id); }
};

TEST_F(AppUIFrameViewsTest, PresetsTakeTheirColoursFromTheSceneAroundThem)
{
	auto* group = new GroupFrame(Rect(10, 10, 210, 190), 0);
	window->addView(group);
	EXPECT_EQ(group->getStrokeColor(), windowColor(208));
	EXPECT_EQ(group->getFillColor(), windowColor(207));
	// Views inside the group are coloured under its fill, not under the window's scene colour.
	EXPECT_EQ(group->getSceneColor(), windowColor(207)) << "the fill tints the group's scene";
	auto* inGroup = add(group, Rect(0, 0, 20, 20));
	EXPECT_EQ(inGroup->getParent(), group->getFirstChild()) << "children go into the content view";
	EXPECT_EQ(Colors::getViewAlgorithm(inGroup), group->getAlgorithm());

	auto* sub = new SubGroupFrame(Rect(10, 30, 150, 150), 0);
	group->addView(sub);
	EXPECT_EQ(sub->getFillColor(), group->getAlgorithm()->getColor(209));
	auto* inSub = add(sub, Rect(0, 0, 20, 20));
	// The sub group does not act as a scene for its children: the search passes it and ends at the
	// outer group. The cast is needed because the result is a pointer to the group's Scene base.
	EXPECT_EQ(Colors::findSceneForView(inSub), static_cast<Colors::Scene*>(group)) << "one level up";
	EXPECT_EQ(Colors::getViewAlgorithm(inSub), group->getAlgorithm());

	auto* outline = new OutlineFrame(Rect(220, 10, 290, 90), 0);
	window->addView(outline);
	EXPECT_EQ(outline->getStrokeColor(), windowColor(211));
	// Fill 0 stands for no fill, so the scene colour of the window carries through the outline
	// frame unchanged.
	EXPECT_EQ(outline->getFillColor(), 0u);
	EXPECT_EQ(outline->getSceneColor(), Colors::getViewAlgorithm(window.get())->getSceneColor());

	// The casts give the braced list one element type; three different pointer types would not
	// deduce.
	for(FrameViewBase* frame : {static_cast<FrameViewBase*>(group), static_cast<FrameViewBase*>(sub),
	                            static_cast<FrameViewBase*>(outline)})
	{
		EXPECT_TRUE(frame->isTypeOf("FrameViewBase")) << frame->isA();
		EXPECT_EQ(frame->clone(), nullptr) << frame->isA();
	}
}

TEST_F(AppUIFrameViewsTest, TheOutlineStrokesOnlyAndAGroupWithoutFillToo)
{
	// Taken while the window is still empty, because this point later lies within the outline
	// frame's rectangle.
	const uint32 background = pixelAt(150, 100);
	auto* group = new GroupFrame(Rect(10, 10, 110, 110), 0);
	window->addView(group);
	auto* outline = new OutlineFrame(Rect(150, 10, 250, 110), 0);
	window->addView(outline);
	EXPECT_EQ(pixelAt(60, 60), opaque(group->getFillColor()));
	// The group starts at y 10, so y 11 is the second row of its stroke.
	EXPECT_EQ(pixelAt(60, 11), opaque(group->getStrokeColor())) << "the 2-pixel outline";
	EXPECT_EQ(pixelAt(200, 60), background) << "never filled";
	EXPECT_EQ(pixelAt(200, 10), opaque(outline->getStrokeColor()));

	// Clearing the fill uncovers the window's background but leaves the stroke as it was.
	group->setFillColor(0);
	EXPECT_EQ(pixelAt(60, 60), background);
	EXPECT_EQ(pixelAt(60, 11), opaque(group->getStrokeColor()));
}

TEST_F(AppUIFrameViewsTest, AFrameWhoseContentViewWentRefusesChildren)
{
	auto* group = new GroupFrame(Rect(0, 0, 100, 100), 0);
	window->addView(group);
	UView* content = group->getFirstChild();
	ASSERT_NE(content, nullptr);
	group->removeView(content);
	// Removal hands the view's reference to the caller, so it is adopted here.
	IPtr<UView> removed = owned(content);
	// The test holds its own reference to the child, since the frame is expected to refuse it.
	IPtr<UView> child = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	EXPECT_FALSE(group->addView(child.get()));
	EXPECT_EQ(group->getChildCount(), 0);
}

TEST_F(AppUIFrameViewsTest, TheContentFrameInsetsItsContentAndShowsActivation)
{
	struct Case
	{
		uint32 edges;
		Rect client;
	};
	// With all edges the bottom inset is 160 - 148 = 12; with edges 7 it is 160 - 152 = 8, and the
	// other three sides stay at 12.
	for(const Case& c : {Case{RodaridFrame::kAllEdges, Rect(12, 12, 188, 148)}, Case{7, Rect(12, 12, 188, 152)}})
	{
		auto* frame = new RodaridFrame(Rect(0, 0, 200, 160), c.edges);
		window->addView(frame);
		EXPECT_EQ(frame->getClientRect(), c.client) << c.edges;
		// The outline lies 7 outside the client rectangle: a client left of 12 puts it at 5, a
		// right of 188 at 195.
		EXPECT_EQ(frame->getOutlineRect(), Rect(c.client.left - 7, c.client.top - 7, c.client.right + 7, c.client.bottom + 7));
		double insets[4];
		frame->getInsets(insets);
		EXPECT_EQ(insets[3], 160 - c.client.bottom) << "recorded in the view core";
		// Each frame is taken out and released before the next one, so no two content frames share
		// the window.
		window->removeView(frame);
		frame->release();
	}

	auto* frame = new RodaridFrame(Rect(0, 0, 200, 160), RodaridFrame::kAllEdges);
	window->addView(frame);
	EXPECT_EQ(window->getBackgroundColor().toARGB(), Colors::getAppColor(3));
	// The point (2, 2) lies outside the outline, which starts at 5, and so shows the colour around
	// it; (100, 80) lies well inside.
	EXPECT_EQ(pixelAt(2, 2), opaque(Colors::getAppColor(3)));
	EXPECT_EQ(pixelAt(100, 80), opaque(Colors::getAppColor(11)));
	// Without an active window the outline must take its inactive colour; y 5 is its top row.
	desktop->setActiveWindow(nullptr);
	EXPECT_EQ(pixelAt(100, 5), opaque(Colors::getAppColor(13))) << "inactive outline";
	desktop->windowAdded(window);
	ASSERT_EQ(desktop->setActiveWindow(window), ResultOk);
	EXPECT_EQ(pixelAt(100, 5), opaque(Colors::getAppColor(15))) << "active outline";
	EXPECT_TRUE(frame->onMouseDown(Point(100, 80))) << "presses never fall through";

	// Smaller than its insets: no outline, but the background still covers it.
	frame->setRect(Rect(0, 0, 10, 10), false);
	// An outline inset by 5 on each side of a 10 by 10 frame has no area left.
	EXPECT_EQ(frame->getShape(), nullptr);
	EXPECT_EQ(pixelAt(5, 5), opaque(Colors::getAppColor(3)));

	// The size given is that of the content, and the frame grows around it: 100 + 12 + 12 = 124
	// and 50 + 12 + 12 = 74.
	frame->setClientSize(Rect(0, 0, 100, 50), false);
	EXPECT_EQ(frame->getClientRect().getWidth(), 100);
	EXPECT_EQ(frame->getFrameRect(), Rect(0, 0, 124, 74));
}

TEST_F(AppUIFrameViewsTest, TheFillDecorWithAndWithoutFrame)
{
	uint16 fill = 0, frameId = 0;
	ASSERT_TRUE(FillDecor::colorIdsForName("popupwindow", fill, frameId));
	EXPECT_EQ(fill, 11);
	EXPECT_EQ(frameId, 15);
	EXPECT_FALSE(FillDecor::colorIdsForName("dialog-legacy", fill, frameId));

	auto* plain = new FillDecor(Rect(0, 0, 40, 40), 142, 0);
	window->addView(plain);
	// Frame id 0 means no inset, so the content gets the whole rectangle.
	EXPECT_EQ(plain->getClientRect(), Rect(0, 0, 40, 40));
	EXPECT_EQ(pixelAt(0, 0), opaque(Colors::getAppColor(142)));

	auto* framed = new FillDecor(Rect(50, 0, 90, 40), 11, 15);
	window->addView(framed);
	// The client rectangle is in the view's own coordinates: 2 is taken off each side of 40.
	EXPECT_EQ(framed->getClientRect(), Rect(2, 2, 38, 38));
	const uint32 inner = opaque(Colors::getAppColor(11)), line = opaque(Colors::getAppColor(15));
	EXPECT_EQ(pixelAt(50, 0), 0xFF000000u) << "black under the inset fill";
	// The fill covers x 52 to 87 and the frame x 51 to 86. So 51 and 86 show the line, 87 is a
	// strip of fill the frame leaves free, and 88 is black again.
	EXPECT_EQ(pixelAt(51, 20), line) << "the frame lies one pixel up and left of the fill";
	EXPECT_EQ(pixelAt(86, 20), line);
	EXPECT_EQ(pixelAt(87, 20), inner);
	EXPECT_EQ(pixelAt(88, 20), 0xFF000000u);

	// A frame id whose colour packs to 0 draws unframed but keeps the inset.
	auto* unframed = new FillDecor(Rect(100, 0, 140, 40), 11, 240);
	window->addView(unframed);
	// The inset follows from the frame id alone, while the fill reaches the corner because no
	// frame is drawn.
	EXPECT_EQ(unframed->getClientRect(), Rect(2, 2, 38, 38));
	EXPECT_EQ(pixelAt(100, 0), inner);
}

} // namespace Quillmark::AppUI
