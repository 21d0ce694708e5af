/*
 * Checks the list of mask rectangles that a zone keeps for the mask views inside it. A mask view
 * joins the zone when it is attached and leaves it when it is detached, when its container moves
 * to another zone, or when scrolling cuts off part of it. The tests build such trees, change them
 * and then ask the zone for its entries, their common bounds and the mask that covers a given
 * rectangle.
 */
#include "ZoneViewTestSupport.h"

#include "gui/view/UScrollView.h"
#include "gui/zones/MaskPlaneView.h"

namespace Quillmark::ZoneTesting {
namespace {

using ZoneViews::MaskPlaneView;

// Masks are compared by pointer, and a view can have several bases at different addresses. This
// fixed route through CmObject makes the same view give the same pointer each time.
FUnknown* unknownOf(UView* view)
{
	return static_cast<FUnknown*>(static_cast<CmObject*>(view));
}

class ZoneMaskPlaneTest : public ZoneWindowTest
{
protected:
	// A mask view in a container of the parent, attached.
	MaskPlaneView* addMask(UView* parent, const Rect& container, const Rect& mask)
	{
		auto* box = new UView(container, nullptr);
		parent->addView(box);
		auto* view = new MaskPlaneView(mask);
		// Set before the view is added, so it is in force from the first attachment and for every
		// later resize of an ancestor.
		view->setFlag(UView::kWantsAncestorSize, true);
		box->addView(view);
		return view;
	}
};

TEST_F(ZoneMaskPlaneTest, MasksUniteTheirBoundsAndOnlyAWholeCoverIsFound)
{
	UWindow* window = openWindow();
	// No borders: the client area starts 9 inside the zone.
	auto* zone = addZone(window, new TestZone(Rect(0, 0, 200, 150), 0));
	// The two masks cover 0 to 10 and 20 to 30 on both axes, which unites to 0 to 30 and leaves a
	// gap between them. A rectangle from 12 to 18 lies in that gap: inside the bounds, yet covered
	// by no mask.
	MaskPlaneView* a = addMask(zone, Rect(0, 0, 100, 100), Rect(0, 0, 10, 10));
	MaskPlaneView* b = addMask(zone, Rect(0, 0, 100, 100), Rect(20, 20, 30, 30));
	EXPECT_EQ(a->getJoinedPlane(), static_cast<IViewMaskPlane*>(zone));
	EXPECT_EQ(zone->getMaskBounds(), Rect(0, 0, 30, 30));
	EXPECT_EQ(zone->findMaskAt(Rect(22, 22, 28, 28)), unknownOf(b));
	EXPECT_EQ(zone->findMaskAt(Rect(2, 2, 8, 8)), unknownOf(a));
	EXPECT_EQ(zone->findMaskAt(Rect(5, 5, 15, 15)), nullptr) << "meets a mask but leaves it";
	EXPECT_EQ(zone->findMaskAt(Rect(12, 12, 18, 18)), nullptr) << "inside the bounds, in no mask";

	// Without a mask, updating adds nothing.
	auto* loose = new MaskPlaneView(Rect(50, 50, 60, 60));
	zone->addView(loose);
	EXPECT_FALSE(zone->hasMask(unknownOf(loose))) << "placed directly in the zone: the zone is not asked";
	zone->updateMask(unknownOf(loose));
	EXPECT_EQ(zone->getMasks().size(), 2u);

	// Each add is an entry of its own; removal takes the first.
	zone->addMask(unknownOf(a));
	EXPECT_EQ(zone->getMasks().size(), 3u);
	// Of the two entries for a one goes and one stays, so the mask is still known.
	zone->removeMask(unknownOf(a));
	EXPECT_TRUE(zone->hasMask(unknownOf(a)));
	a->getParent()->removeView(a);
	b->getParent()->removeView(b);
	a->release();
	b->release();
	EXPECT_TRUE(zone->getMasks().empty());
	// The empty bounds are turned inside out, so the first mask sets all four edges: the smaller
	// of 2147483647 and 0 is 0, the larger of -2147483647 and 10 is 10.
	EXPECT_EQ(zone->getMaskBounds(), Rect(2147483647, 2147483647, -2147483647, -2147483647));
	EXPECT_EQ(zone->findMaskAt(Rect(0, 0, 1, 1)), nullptr);
	EXPECT_EQ(MaskPlaneView::create(nullptr, nullptr), nullptr);
}

TEST_F(ZoneMaskPlaneTest, AMaskClippedByAScrolledAncestorGoesAndComesBackWithTheNextResize)
{
	UWindow* window = openWindow();
	auto* zone = addZone(window, new TestZone(Rect(0, 0, 250, 180), 0));
	auto* content = new UView(Rect(0, 0, 400, 400), nullptr);
	auto* scroll = new UScrollView(Rect(0, 0, 150, 120), content, 0, 0);
	zone->addView(scroll);
	auto* mask = new MaskPlaneView(Rect(10, 10, 40, 40));
	mask->setFlag(UView::kWantsAncestorSize, true);
	content->addView(mask);
	ASSERT_TRUE(zone->hasMask(unknownOf(mask)));

	// Scrolling by 25 moves the mask from 10..40 to -15..15, so its upper part is cut off. The
	// zone learns of it from the resize that follows, which is why the height changes from 120 to
	// 110 and later back.
	scroll->setVScrollPosition(25);
	scroll->setRect(Rect(0, 0, 150, 110), true);
	EXPECT_FALSE(zone->hasMask(unknownOf(mask))) << "partly scrolled out";
	EXPECT_EQ(zone->findMaskAt(Rect(12, 0, 14, 2)), nullptr);

	scroll->setVScrollPosition(0);
	scroll->setRect(Rect(0, 0, 150, 120), true);
	ASSERT_TRUE(zone->hasMask(unknownOf(mask)));
	// The position is read from the entry because the scroll view decides where its content
	// starts; the size of 30 x 30 is the mask's own.
	Rect rect = zone->getMasks().front().rect;
	EXPECT_EQ(rect.getWidth(), 30);
	EXPECT_EQ(rect.getHeight(), 30);
	EXPECT_EQ(zone->findMaskAt(Rect(rect.left + 1, rect.top + 1, rect.left + 5, rect.top + 5)), unknownOf(mask));
}

TEST_F(ZoneMaskPlaneTest, AMaskViewLeavesThePlaneItJoinedAfterTheTreeChanged)
{
	UWindow* window = openWindow();
	auto* first = addZone(window, new TestZone(Rect(0, 0, 100, 100), 0));
	auto* second = addZone(window, new TestZone(Rect(100, 0, 200, 100), 0));
	MaskPlaneView* mask = addMask(first, Rect(0, 0, 80, 80), Rect(5, 5, 25, 25));
	// Keeps the container alive while it belongs to neither zone.
	IPtr<UView> box(mask->getParent());
	ASSERT_TRUE(first->hasMask(unknownOf(mask)));

	first->removeView(box.get());
	EXPECT_FALSE(first->hasMask(unknownOf(mask)));
	// The reference given back by removeView() passes on to the second zone here, so there is no
	// release in between.
	second->addView(box.get());
	EXPECT_TRUE(second->hasMask(unknownOf(mask)));
	EXPECT_EQ(mask->getJoinedPlane(), static_cast<IViewMaskPlane*>(second));

	// The first zone goes; the second keeps answering, and the view leaves the second.
	window->removeView(first);
	first->release();
	// With the first zone freed, the mask view must no longer refer to it; its removal below has
	// to reach the second zone alone.
	EXPECT_EQ(second->findMaskAt(Rect(6, 6, 10, 10)), unknownOf(mask));
	box->removeView(mask);
	mask->release();
	EXPECT_TRUE(second->getMasks().empty());
}

} // namespace
} // namespace Quillmark::ZoneTesting
