/*
 * Checks the zone base class through a bare TestZone: the rectangles and flags it gets from style
 * keywords, what its searches return, how sub-view hilites are listed and painted, and how focus
 * and wheel messages are handled. The window tests open a window first and add zones to it
 * afterwards, so attaching happens in a live window. Colours are read back through pixel(), which
 * flushes the controller before it samples. The geometry and wheel tests use zones that are in no
 * window. A test holds a reference of its own where a view must outlive its parent.
 */
#include "ZoneViewTestSupport.h"

#include "base/FMessage.h"
#include "gui/app/UDesktop.h"
#include "gui/view/UScrollView.h"

namespace Quillmark::ZoneTesting {
namespace {

using ZoneViews::ZoneViewBase;

// Records what the zone hands it; answers the wheel as told.
class RecordingStrategy : public Core::ReferenceImpl<ZoneViews::IZoneViewScrollerStrategy>
{
public:
	void attach(ZoneViewBase* zone) override { attachedTo = zone; }
	void detach(ZoneViewBase*) override { attachedTo = nullptr; }
	void bindScrollView(UView*) override {}
	bool addChild(ZoneViewBase*, UView*) override { return false; }
	bool removeChild(UView*) override { return false; }
	void zoneAttached() override {}
	void zoneRemoved() override {}
	void zoneSized() override {}
	void setHScrollValue(Binding::Value*) override {}
	void setVScrollValue(Binding::Value*) override {}
	void setHScrollBar(UControl*) override {}
	void setVScrollBar(UControl*) override {}
	int32 handleWheel(FMessage* message) override
	{
		wheels++;
		return wheelAnswer;
	}
	int32 getFlags() const override { return 0; }
	// The clone starts blank: no zone, no count and an answer of 0, whatever this one has
	// recorded.
	IZoneViewScrollerStrategy* cloneStrategy() const override { return new RecordingStrategy; }

	// Not a reference. detach clears it whichever zone it is given, so a zone still set here means
	// no detach has come since the last attach.
	ZoneViewBase* attachedTo = nullptr;
	int32 wheels = 0;
	int32 wheelAnswer = 0;
};

TEST(ZoneViewBaseGeometryTest, BordersStyleAndInsetKeywordsGiveTheInnerAndClientRectangles)
{
	struct Case
	{
		const char* borders;
		const char* inset;
		Rect inner;
		Rect client;
	};
	// In a frame of 200 by 100 each border takes 4 from its side and the normal inset 9 more:
	// "left top" gives a client left of 4 + 9 = 13 and a right of 200 - 9 = 191. "reduced" lowers
	// the inset to 6, so with all borders the right is 196 - 6 = 190. The last row holds only
	// unknown words, which must act like no keyword at all.
	const Case cases[] = {
	    {"left top", "", {4, 4, 200, 100}, {13, 13, 191, 91}},
	    {"all", "", {4, 4, 196, 96}, {13, 13, 187, 87}},
	    {"right|bottom", "", {0, 0, 196, 96}, {9, 9, 187, 87}},
	    {"", "", {0, 0, 200, 100}, {9, 9, 191, 91}},
	    {"all", "reduced", {4, 4, 196, 96}, {10, 10, 190, 90}},
	    {"all", "no-horizontal-inset", {4, 4, 196, 96}, {6, 13, 194, 87}},
	    // "reduced" first, then the horizontal inset 2: insets 2 and 6.
	    {"all", "no-horizontal-inset reduced", {4, 4, 196, 96}, {6, 10, 194, 90}},
	    {"lefty sideways", "smaller", {0, 0, 200, 100}, {9, 9, 191, 91}},
	};
	for(const Case& c : cases)
	{
		int32 style = ZoneViewBase::parseBorderFlags(c.borders) | ZoneViewBase::parseInsetFlags(c.inset);
		// The frame's offset of (10, 20) must not show up in the results: both rectangles are
		// measured from the zone's own corner.
		IPtr<TestZone> zone = owned(new TestZone(Rect(10, 20, 210, 120), style));
		EXPECT_EQ(zone->getInnerRect(), c.inner) << c.borders << " / " << c.inset;
		EXPECT_EQ(zone->getClientRect(), c.client) << c.borders << " / " << c.inset;
	}
	EXPECT_EQ(ZoneViewBase::parseStyleFlags("wants-no-focus initial-focus"), 0x50);
	EXPECT_EQ(ZoneViewBase::parseStyleFlags("shows-no-focus|no-default-focus"), 0xa0);
	EXPECT_EQ(ZoneViewBase::parseScrollerFlags("overlay resize-content one-direction"), 0x1c01);
	EXPECT_EQ(ZoneViewBase::parseScrollerFlags("bottom-edge-auto right-edge"), 0xa0);
	EXPECT_EQ(ZoneViewBase::parseBorderFlags(nullptr), 0);
}

class ZoneViewBaseTest : public ZoneWindowTest
{
};

TEST_F(ZoneViewBaseTest, AZoneTakesFocusAndHilitesUnlessItWantsNoFocus)
{
	UWindow* window = openWindow();
	auto* zone = addZone(window, new TestZone(Rect(0, 0, 100, 100), 0));
	auto* quiet = addZone(window, new TestZone(Rect(100, 0, 200, 100), ZoneViews::kWantsNoFocus));
	EXPECT_TRUE(zone->isZoneMember());
	EXPECT_TRUE(zone->isFocusEnabled());
	EXPECT_EQ(zone->getFocusable(), static_cast<UI::IFocusable*>(zone));
	EXPECT_FALSE(quiet->isZoneMember());
	EXPECT_FALSE(quiet->isFocusEnabled());
	EXPECT_TRUE(zone->getBounds().isEmpty()) << "a zone offers no bounds of its own";

	auto* inQuiet = new FramedView(Rect(10, 10, 50, 50));
	quiet->addView(inQuiet);
	// An ordinary zone would list this sub-view; one that wants no focus neither lists it nor
	// creates the list attribute.
	inQuiet->setMouseHilite(true);
	quiet->onMouseDown(Point(1, 1));
	EXPECT_EQ(quiet->getCurrentHiliteKind(), 0);
	EXPECT_TRUE(quiet->getHiliteSubViews().empty());
	EXPECT_FALSE(quiet->find(ZoneViewBase::kHiliteListName));

	// Its hook does nothing: no activation, no frame repaint.
	quiet->setFocusPath(true);
	EXPECT_EQ(ZoneViews::ZoneViewFocusActivation::getHandler().getActiveZone(window), nullptr);
	EXPECT_EQ(quiet->frameRepaints, 0);
	quiet->setFocusPath(false);
	// The same press that left the quiet zone at kind 0 gives an ordinary zone kind 1.
	zone->onMouseDown(Point(1, 1));
	EXPECT_EQ(zone->getCurrentHiliteKind(), 1);
}

TEST_F(ZoneViewBaseTest, TheHiliteListFollowsTheSubViewsStatesAndRemovals)
{
	UWindow* window = openWindow();
	auto* zone = addZone(window, new TestZone(Rect(0, 0, 200, 150), ZoneViews::kBordersAll));
	auto* a = new FramedView(Rect(0, 0, 40, 40));
	auto* b = new FramedView(Rect(50, 0, 90, 40));
	zone->addView(a);
	zone->addView(b);

	a->setMouseHilite(true);
	EXPECT_EQ(zone->getCurrentHiliteKind(), 1);
	a->setKeyboardHilite(true);
	// The select hilite takes the current kind to 5, and a remains a single entry although it has
	// two hilites by now.
	b->setSelectHilite(true);
	EXPECT_EQ(zone->getCurrentHiliteKind(), 5);
	EXPECT_EQ(zone->getHiliteSubViews(), (std::vector<UView*>{a, b}));
	a->setMouseHilite(false);
	EXPECT_EQ(zone->getHiliteSubViews().size(), 2u) << "the keyboard hilite keeps it listed";
	a->setKeyboardHilite(false);
	EXPECT_EQ(zone->getHiliteSubViews(), (std::vector<UView*>{b}));
	EXPECT_TRUE(zone->find(ZoneViewBase::kHiliteListName));

	// A listed view that leaves the zone leaves the list; the last one takes the attribute.
	IPtr<UView> keep(b);
	zone->removeView(b);
	// removeView leaves the tree's reference with the caller, who gives it up here. keep still
	// holds b, so the checks below see the effect of the removal and not of b being destroyed.
	b->release();
	EXPECT_TRUE(zone->getHiliteSubViews().empty());
	EXPECT_FALSE(zone->find(ZoneViewBase::kHiliteListName));
}

TEST_F(ZoneViewBaseTest, AZoneDestroyedWithListedSubViewsNoLongerListensToThem)
{
	UWindow* window = openWindow();
	auto* zone = addZone(window, new TestZone(Rect(0, 0, 200, 150), 0));
	// This pointer's own reference is separate from the one handed over by addView, so the view is
	// still alive after the zone is gone.
	IPtr<UView> survivor(new FramedView(Rect(0, 0, 40, 40)));
	zone->addView(survivor.get());
	survivor->setMouseHilite(true);
	ASSERT_EQ(zone->getHiliteSubViews().size(), 1u);
	// The view is still hilited and listed at this point, so the zone's destruction has to end the
	// listening by itself.
	window->removeView(zone);
	zone->release();
	// The sub-view outlives the zone; its notices must reach no freed listener.
	survivor->setMouseHilite(false);
	survivor->open();
	survivor->close();
	survivor.reset();
}

TEST_F(ZoneViewBaseTest, HiliteFramesShowTheKindAndDropFillsWinOverFrames)
{
	UWindow* window = openWindow();
	ASSERT_NE(platform, nullptr);
	auto* zone = addZone(window, new TestZone(Rect(10, 10, 210, 160), ZoneViews::kBordersAll));
	// Client origin (23, 23) in the window: the view lies at (43, 43)-(103, 83), its hilite
	// outline (4 inside) from (47, 47) to (99, 79).
	auto* view = new FramedView(Rect(20, 20, 80, 60));
	zone->addView(view);
	const uint32 background = pixel(73, 62);
	const uint32 red = GTK::Color(GTK::kRedColor).toARGB();
	const uint32 darkRed = GTK::Color(GTK::kDarkRedColor).toARGB();
	// Mixes each channel on its own and rounds: 200 below and 0 above at 0.4 give 200 - 80 + 0.5,
	// cut to 120. Alpha is set to opaque.
	auto blend = [](uint32 under, uint32 over, double amount) {
		uint32 out = 0xFF000000;
		for(int32 shift : {0, 8, 16})
		{
			double a = (under >> shift) & 0xFF;
			double b = (over >> shift) & 0xFF;
			out |= uint32(a + (b - a) * amount + 0.5) << shift;
		}
		return out;
	};

	view->setKeyboardHilite(true);
	ASSERT_EQ(zone->getCurrentHiliteKind(), 2);
	EXPECT_LT(colorDistance(pixel(73, 46), red), 24) << "2 wide while current";
	EXPECT_LT(colorDistance(pixel(73, 47), red), 24);
	// Row 44 is inside the view, which starts at 43, but above the outline, so the frame must
	// leave it alone.
	EXPECT_LT(colorDistance(pixel(73, 44), background), 8);

	// The view keeps its keyboard hilite, kind 2, while the zone's current kind becomes 1, so its
	// frame is drawn as not current.
	zone->setCurrentHiliteKind(1);
	view->invalid();
	EXPECT_LT(colorDistance(pixel(73, 46), blend(background, darkRed, 0.5)), 32) << "1 wide in the other colour";
	EXPECT_GT(colorDistance(pixel(73, 46), darkRed), 32);

	// The keyboard hilite stays set, so the frame is absent below because the fill replaces it.
	view->setDropTarget(true);
	const uint32 green = GTK::Color(GTK::kGreenColor).toARGB();
	EXPECT_LT(colorDistance(pixel(73, 62), blend(background, green, 0.4)), 24) << "the drop fill at 40 %";
	EXPECT_LT(colorDistance(pixel(73, 44), background), 8);
	EXPECT_GT(colorDistance(pixel(73, 46), darkRed), 64) << "no frame under the fill";

	view->setDropTarget(false);
	view->setDropCandidate(true);
	const uint32 darkGreen = GTK::Color(GTK::kDarkGreenColor).toARGB();
	EXPECT_LT(colorDistance(pixel(73, 62), blend(background, darkGreen, 0.4)), 24) << "the seeker fill";
	savePicture(platform, "zone-hilite-seeker.png");

	view->setDropCandidate(false);
	view->setKeyboardHilite(false);
	EXPECT_LT(colorDistance(pixel(73, 46), background), 8);
}

TEST_F(ZoneViewBaseTest, SearchesFindZonesByFocusAndIdAndScrollViewsOutsidePrivateOnes)
{
	UWindow* window = openWindow();
	auto* outer = addZone(window, new TestZone(Rect(0, 0, 150, 150), ZoneViews::kNoDefaultFocus, "outer"));
	auto* inner = addZone(outer, new TestZone(Rect(0, 0, 50, 50), 0, "inner"));
	auto* last = addZone(window, new TestZone(Rect(150, 0, 300, 150), 0, "last"));
	// outer comes first but is itself passed over; its child is still searched, and inner is found
	// before last.
	EXPECT_EQ(ZoneViewBase::findDefaultFocusZone(window), inner) << "inside a no-default-focus zone";
	EXPECT_EQ(ZoneViewBase::findZoneByFocusID(window, "last"), last);
	EXPECT_EQ(ZoneViewBase::findZoneByFocusID(window, "outer"), outer);
	EXPECT_EQ(ZoneViewBase::findZoneByFocusID(window, ""), nullptr);
	EXPECT_EQ(ZoneViewBase::findZoneByFocusID(nullptr, "last"), nullptr);
	EXPECT_EQ(ZoneViewBase::findZoneByFocusID(window, "Last"), nullptr);

	auto* privateScroll = new UScrollView(Rect(0, 0, 100, 100), new UView(Rect(0, 0, 300, 300), nullptr), 0, 0);
	last->addView(privateScroll);
	auto* nested = new UScrollView(Rect(0, 0, 50, 50), new UView(Rect(0, 0, 200, 200), nullptr), 0, 0);
	privateScroll->getClientView()->addView(nested);
	EXPECT_EQ(ZoneViewBase::findScrollView(last), privateScroll);
	privateScroll->setInt("private-scrollers", 1);
	EXPECT_EQ(ZoneViewBase::findScrollView(last), nested) << "skipped, its children searched";
	nested->setFlag(UView::kHidden, true);
	EXPECT_EQ(ZoneViewBase::findScrollView(last), nullptr);
	// The start view is taken even though it is hidden; as a descendant the same view was skipped
	// just above.
	EXPECT_EQ(ZoneViewBase::findScrollView(nested), nested) << "a start that is one";
	EXPECT_EQ(ZoneViewBase::findScrollView(nullptr), nullptr);
}

TEST_F(ZoneViewBaseTest, InitialFocusTakesTheFocusOnAttach)
{
	UWindow* window = openWindow();
	auto* zone = addZone(window, new TestZone(Rect(0, 0, 100, 100), ZoneViews::kInitialFocus));
	// Adding the zone to the open window is enough; the test makes no focus call of its own.
	EXPECT_EQ(UDesktop::getInstance()->getDesktopFocusView(), zone);
	EXPECT_TRUE(zone->isFocusPath());
	EXPECT_TRUE(ZoneViews::ZoneViewFocusActivation::isActive(window, zone)) << "the focus path made it active";
}

TEST_F(ZoneViewBaseTest, WheelMessagesAreOfferedToTheStrategyFirst)
{
	IPtr<TestZone> zone = owned(new TestZone(Rect(0, 0, 100, 100), 0));
	// adopt takes over the creation reference, so the test owns the strategy and can read its
	// fields after the zone has dropped it.
	auto strategy = Core::ReferencePtr<RecordingStrategy>::adopt(new RecordingStrategy);
	zone->setScrollerStrategy(strategy.get());
	EXPECT_EQ(strategy->attachedTo, zone.get());
	FMessage wheel("Wheel");
	FMessage other("Other");
	EXPECT_EQ(zone->notify(&wheel), 0);
	strategy->wheelAnswer = 1;
	EXPECT_EQ(zone->notify(&wheel), 1);
	EXPECT_EQ(zone->notify(&other), 0);
	// Three messages went in, but only the two wheels reached the strategy.
	EXPECT_EQ(strategy->wheels, 2);

	// Replacing detaches the old one; null only lets it go.
	auto second = Core::ReferencePtr<RecordingStrategy>::adopt(new RecordingStrategy);
	zone->setScrollerStrategy(second.get());
	EXPECT_EQ(strategy->attachedTo, nullptr);
	EXPECT_EQ(second->attachedTo, zone.get());
	zone->setScrollerStrategy(nullptr);
	EXPECT_EQ(zone->getScrollerStrategy(), nullptr);
	EXPECT_EQ(second->attachedTo, zone.get());
}

} // namespace
} // namespace Quillmark::ZoneTesting
