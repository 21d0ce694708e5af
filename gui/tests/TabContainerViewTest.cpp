/*
 * Builds rows from lists of widths and modes, attaches them to the headless window and compares
 * the frames they give out with exact rectangles. The frames are in place when makeRow returns,
 * but after a removal the test calls layout itself. The last test needs no window: it follows a
 * RodaridContainerView from frame to client area and back.
 */
#include "../../platform/headless/tests/HeadlessTestSupport.h"

#include "gui/window/UWindow.h"
#include "gui/zones/RodaridContainerView.h"
#include "gui/zones/TabContainerView.h"
#include "ui/context/View.h"

#include <gtest/gtest.h>

#include <vector>

namespace Quillmark::ZoneViews {
namespace {

using Mode = TabContainerView::Mode;

class TabContainerViewTest : public HeadlessTesting::HeadlessTest
{
protected:
	// A row of the width holding plain views of the widths, attached to the window.
	TabContainerView* makeRow(int32 width, const std::vector<std::pair<int32, Mode>>& items)
	{
		auto* row = new TabContainerView(Rect(0, 0, width, 22));
		for(const auto& [itemWidth, mode] : items)
			row->addItem(new UView(Rect(0, 0, itemWidth, 22), nullptr), mode);
		window->addView(row);
		return row;
	}
	std::vector<Rect> framesOf(const TabContainerView* row)
	{
		std::vector<Rect> frames;
		for(const auto& entry : row->getEntries())
			frames.push_back(entry.view->getFrameRect());
		return frames;
	}
};

TEST_F(TabContainerViewTest, SharingEntriesSplitTheFreeWidthUpToTheirWish)
{
	struct Case
	{
		int32 rowWidth;
		std::vector<std::pair<int32, Mode>> items;
		// Edges are left, top, right, bottom, so Rect(50, 0, 200, 22) is 150 wide.
		std::vector<Rect> frames;
	};
	// Free width is split in proportion to the wishes: 200 between 100 and 300 gives 50 and 150.
	// At 800 both wishes fit and the last 400 stay empty. With 34 fixed, 234 leaves the same 200.
	const Case cases[] = {
	    {200, {{100, Mode::kSharing}, {300, Mode::kSharing}}, {Rect(0, 0, 50, 22), Rect(50, 0, 200, 22)}},
	    {800, {{100, Mode::kSharing}, {300, Mode::kSharing}}, {Rect(0, 0, 100, 22), Rect(100, 0, 400, 22)}},
	    {234, {{34, Mode::kFixed}, {100, Mode::kSharing}, {300, Mode::kSharing}},
	     {Rect(0, 0, 34, 22), Rect(34, 0, 84, 22), Rect(84, 0, 234, 22)}},
	    // Fixed entries wider than the row leave the sharing ones nothing, never less.
	    {50, {{40, Mode::kFixed}, {100, Mode::kSharing}, {40, Mode::kFixed}},
	     {Rect(0, 0, 40, 22), Rect(40, 0, 40, 22), Rect(40, 0, 80, 22)}},
	};
	for(const Case& c : cases)
	{
		TabContainerView* row = makeRow(c.rowWidth, c.items);
		EXPECT_EQ(framesOf(row), c.frames) << c.rowWidth;
		for(const Rect& frame : framesOf(row))
			EXPECT_GE(frame.getWidth(), 0);
		window->removeView(row);
		row->release();
	}
}

TEST_F(TabContainerViewTest, ARemovedViewLosesItsEntryAndTheNextLayoutClosesTheGap)
{
	TabContainerView* row = makeRow(400, {{30, Mode::kFixed}, {40, Mode::kFixed}, {50, Mode::kFixed}});
	UView* middle = row->getEntries()[1].view;
	// Read while the view is still held, because the release below may end its life.
	const uint64 middleId = middle->getUIView()->id;
	EXPECT_EQ(row->findChild(middleId), middle);
	ASSERT_TRUE(row->removeView(middle));
	middle->release();
	ASSERT_EQ(row->getEntries().size(), 2u);
	EXPECT_EQ(row->findChild(middleId), nullptr);
	// The third view moves from 70 to 30 and keeps its width of 50, so it ends at 80.
	row->layout();
	EXPECT_EQ(framesOf(row), (std::vector<Rect>{Rect(0, 0, 30, 22), Rect(30, 0, 80, 22)}));
}

TEST_F(TabContainerViewTest, AWindowSizingContainerKeepsAMarginRightAndBelowItsClientArea)
{
	auto sizing = owned(new RodaridContainerView(Rect(0, 0, 310, 210), true));
	sizing->updateClientRect();
	EXPECT_EQ(sizing->getClientRect(), Rect(0, 0, 300, 200));
	// The way back: asking for a client area of 300 by 200 gives a frame 10 larger each way.
	sizing->setChildViewRect(sizing.get(), Rect(0, 0, 300, 200), false);
	EXPECT_EQ(sizing->getFrameRect(), Rect(0, 0, 310, 210));

	auto plain = owned(new RodaridContainerView(Rect(0, 0, 310, 210), false));
	plain->updateClientRect();
	EXPECT_EQ(plain->getClientRect(), Rect(0, 0, 310, 210));
}

} // namespace
} // namespace Quillmark::ZoneViews
