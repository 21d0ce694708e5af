/*
 * Checks a zone view from its creation out of a skin node to its drawing in a window, its resizing
 * and its copying. The creator tests need no window: they build nodes in memory, let the
 * controller resolve names and inspect the view that comes back. The pixel tests open a window,
 * add a zone and compare single pixels with colours computed from the application palette.
 * Expected coordinates follow from the zone's position at (10, 10) and its border widths.
 */
#include "ZoneViewTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/zones/MaskPlaneView.h"
#include "gui/zones/PlainZoneView.h"
#include "gui/zones/ZoneViewScrollbarDefaultStrategy.h"
#include "gui/zones/ZoneViewScrollerOverlayStrategy.h"
#include "ui/context/ViewContext.h"

#include <memory>

namespace Quillmark::ZoneTesting {
namespace {

using AppUI::Colors::getAppColor;
using ZoneViews::PlainZoneView;

// A "plainzoneview" node with a rectangle, a name and the given properties.
std::unique_ptr<FUniversalNode> zoneNode(const Rect& rect, std::initializer_list<std::pair<const char*, const char*>> properties)
{
	// Only the rectangle and the name are attributes of the node; the properties become child
	// nodes, which is where the creator has to find them.
	auto node = std::make_unique<FUniversalNode>();
	XmlAttributeList list;
	XmlAttributeList::setRect(list, "rect", rect);
	XmlAttributeList::setValue(list, "name", "zone");
	node->readAttributes(list);
	for(const auto& [name, text] : properties)
	{
		auto* property = new FPropertyNode;
		property->setName(name);
		property->setData(text);
		node->addChild(property);
	}
	return node;
}

// Takes over the reference the creator returns. A refusal comes back as null and stays null
// through the cast, so tests can compare the result directly.
IPtr<PlainZoneView> create(FTagNode* node, IController* controller)
{
	return owned(static_cast<PlainZoneView*>(PlainZoneView::create(AppUI::CreatorParams(node, controller))));
}

class PlainZoneViewTest : public ZoneWindowTest
{
protected:
	IPtr<FocusTargetController> controller = owned(new FocusTargetController);
};

TEST_F(PlainZoneViewTest, TheCreatorReadsTheZonesPropertiesAndRefusesWhatIsNoZoneNode)
{
	auto target = makeTarget();
	// Targets and values must be registered before create runs, since the zone looks them up while
	// it is being built.
	controller->targets["editor"] = target;
	IPtr<Binding::IntValue> position = owned(new Binding::IntValue(0, 100));
	controller->setObject(static_cast<CmObject*>(position.get()), "position", false);

	auto plain = zoneNode(Rect(10, 20, 210, 170), {{"borders", "all"}, {"style", "initial-focus"}});
	IPtr<PlainZoneView> zone = create(plain.get(), controller.get());
	ASSERT_NE(zone, nullptr);
	EXPECT_EQ(zone->getFrameRect(), Rect(10, 20, 210, 170));
	EXPECT_EQ(zone->getStyleFlags(), ZoneViews::kBordersAll | ZoneViews::kInitialFocus);
	auto* strategy = dynamic_cast<ZoneViews::ZoneViewScrollbarDefaultStrategy*>(zone->getScrollerStrategy());
	ASSERT_NE(strategy, nullptr) << "no \"scrollers\": the default strategy";
	EXPECT_EQ(strategy->getFlags(), 0);
	EXPECT_EQ(zone->getFocusTarget(), nullptr);
	EXPECT_TRUE(zone->getFocusID().empty());

	// One name the controller knows and one it does not: the unknown scroll value stays null
	// without making the creation fail.
	auto named = zoneNode(Rect(0, 0, 100, 100),
	                      {{"focus-id", "editor"}, {"scrollers", "bottom-edge"}, {"hscroll", "position"}, {"vscroll", "unknown"}});
	zone = create(named.get(), controller.get());
	ASSERT_NE(zone, nullptr);
	EXPECT_EQ(zone->getFocusID(), "editor");
	EXPECT_EQ(zone->getFocusIDText(), "editor");
	EXPECT_EQ(zone->getFocusTarget(), target.get());
	strategy = dynamic_cast<ZoneViews::ZoneViewScrollbarDefaultStrategy*>(zone->getScrollerStrategy());
	ASSERT_NE(strategy, nullptr);
	EXPECT_EQ(strategy->getHScrollValue(), position.get());
	EXPECT_EQ(strategy->getVScrollValue(), nullptr);

	auto overlay = zoneNode(Rect(0, 0, 100, 100), {{"scrollers", "overlay right-edge"}, {"focus-id", "nobody"}});
	zone = create(overlay.get(), controller.get());
	ASSERT_NE(zone, nullptr);
	EXPECT_NE(dynamic_cast<ZoneViews::ZoneViewScrollerOverlayStrategy*>(zone->getScrollerStrategy()), nullptr);
	// 0x20 is the right edge, as the strip test further down shows, which leaves 0x01 for the
	// overlay.
	EXPECT_EQ(zone->getScrollerStrategy()->getFlags(), 0x21);
	EXPECT_EQ(zone->getFocusTarget(), nullptr) << "an id the controller does not know";

	// Each call breaks one condition: the node's class, the controller, the node itself, the
	// attributes. The second reuses a node that worked above, so only the missing controller can
	// cause the refusal.
	FViewNode otherKind;
	FUniversalNode bare;
	EXPECT_EQ(create(&otherKind, controller.get()), nullptr);
	EXPECT_EQ(create(plain.get(), nullptr), nullptr);
	EXPECT_EQ(create(nullptr, controller.get()), nullptr);
	EXPECT_EQ(create(&bare, controller.get()), nullptr) << "no attributes";
	EXPECT_TRUE(PlainZoneView::registerViewClass());
}

class PlainZonePixelsTest : public PlainZoneViewTest
{
protected:
	// At (10, 10), 200 x 150 with all borders: the outline runs along (15, 15)-(205, 155).
	PlainZoneView* openZone()
	{
		UWindow* window = openWindow();
		auto* zone = new PlainZoneView(Rect(10, 10, 210, 160), u"plain", ZoneViews::kBordersAll);
		// The window takes over the reference from new; the returned pointer is for looking only.
		window->addView(zone);
		return zone;
	}
	// The 1-wide outline lies on the pixel edge: half of it covers the fill inside.
	static bool outlined(uint32 pixel, uint32 color)
	{
		const uint32 fill = getAppColor(ZoneViews::kZoneFillColorId);
		uint32 half = 0xFF000000;
		for(int32 shift : {0, 8, 16})
			half |= ((((fill >> shift) & 0xFF) + ((color >> shift) & 0xFF) + 1) / 2) << shift;
		return colorDistance(pixel, half) < 16;
	}
};

TEST_F(PlainZonePixelsTest, TheOutlineShowsTheActiveColourAndTheClientAreaIsFilled)
{
	PlainZoneView* zone = openZone();
	ASSERT_NE(platform, nullptr);
	const uint32 active = getAppColor(ZoneViews::kFrameActiveColorId);
	const uint32 inactive = getAppColor(ZoneViews::kFrameInactiveColorId);
	const uint32 fill = getAppColor(ZoneViews::kZoneFillColorId);
	// If the palette had the two colours nearly alike, the outline checks could not tell one state
	// from the other.
	ASSERT_GT(colorDistance(active, inactive), 16);

	EXPECT_LT(colorDistance(pixel(110, 80), fill), 4) << "client area";
	EXPECT_LT(colorDistance(pixel(110, 18), fill), 4) << "inside the outline";
	EXPECT_TRUE(outlined(pixel(110, 15), inactive));
	EXPECT_EQ(zone->getShapeDrawers().size(), 1u);

	ZoneViews::ZoneViewFocusActivation::activate(zoneWindow.get(), zone);
	EXPECT_TRUE(outlined(pixel(110, 15), active));
	savePicture(platform, "plain-zone-active.png");

	// The state changes without a repaint; an update inside the client area only fills.
	UI::ViewContext::setViewFlag(*zone->getCore(), UView::kFocusPath, false);
	zone->invalidRect(Rect(20, 20, 60, 60));
	EXPECT_TRUE(outlined(pixel(110, 15), active)) << "the frame is left as it was";
	EXPECT_LT(colorDistance(pixel(60, 60), fill), 4);
	zone->invalidFrame();
	EXPECT_TRUE(outlined(pixel(110, 15), inactive));
}

TEST_F(PlainZonePixelsTest, ResizingRebuildsTheOutlineAndReattachingKeepsOneDrawer)
{
	PlainZoneView* zone = openZone();
	ASSERT_NE(platform, nullptr);
	const uint32 inactive = getAppColor(ZoneViews::kFrameInactiveColorId);
	const uint32 fill = getAppColor(ZoneViews::kZoneFillColorId);
	// The lower line lies on the edge at 155, so its inner half falls on row 154; the upper line
	// at 15 falls on row 15. Growing by 30 moves the lower one to 184.
	EXPECT_TRUE(outlined(pixel(110, 154), inactive));
	zone->setRect(Rect(10, 10, 210, 190), true);
	EXPECT_TRUE(outlined(pixel(110, 184), inactive)) << "the outline follows the new size";
	EXPECT_LT(colorDistance(pixel(110, 154), fill), 4);

	// An extra reference, so the zone stays alive between removal and adding.
	IPtr<UView> keep(zone);
	// Two rounds: a drawer left behind on removal would pile up and make the count exceed one.
	zoneWindow->removeView(zone);
	zoneWindow->addView(zone);
	zoneWindow->removeView(zone);
	zoneWindow->addView(zone);
	ASSERT_EQ(zone->getShapeDrawers().size(), 1u);
	EXPECT_EQ(zone->getShapeDrawers().front()->getZone(), zone);
}

TEST_F(PlainZonePixelsTest, EdgeScrollerStripsLieAlongTheInnerRectangleInWindowCoordinates)
{
	PlainZoneView* zone = openZone();
	// Inner (4, 4, 196, 146) and client (13, 13, 187, 137) in the frame at (10, 10).
	EXPECT_EQ(zone->getEdgeScrollerRect(0x20), Rect(196, 28, 206, 142));
	EXPECT_EQ(zone->getEdgeScrollerRect(0x28), Rect(196, 28, 206, 142)) << "the right edge wins";
	EXPECT_EQ(zone->getEdgeScrollerRect(0x8), Rect(28, 146, 192, 156));
	// Without an edge flag the result is an empty rectangle at the zone's origin.
	EXPECT_EQ(zone->getEdgeScrollerRect(0), Rect(10, 10, 10, 10));
}

TEST_F(PlainZonePixelsTest, ACopyOutlivesItsOriginalWithDrawersStrategyAndNoMasksOfItsOwn)
{
	UWindow* window = openWindow();
	auto target = makeTarget();
	auto* original = new PlainZoneView(Rect(0, 0, 150, 120), u"plain", ZoneViews::kBordersAll);
	original->setFocusID("source");
	original->setFocusTarget(target.get());
	// The temporary drops its reference at the end of the statement, so the zone has to hold one
	// of its own.
	original->setScrollerStrategy(Core::ReferencePtr<ZoneViews::IZoneViewScrollerStrategy>::adopt(
	                                  new ZoneViews::ZoneViewScrollbarDefaultStrategy(ZoneViews::kScrollerBottomEdge))
	                                  .get());
	window->addView(original);
	auto* box = new UView(Rect(0, 0, 60, 60), nullptr);
	// The mask sits one level deeper, yet the zone must list it; the copy must not inherit that
	// list.
	original->addView(box);
	auto* mask = new ZoneViews::MaskPlaneView(Rect(0, 0, 20, 20));
	box->addView(mask);
	auto* hilited = new FramedView(Rect(30, 30, 50, 50));
	original->addView(hilited);
	hilited->setMouseHilite(true);
	ASSERT_EQ(original->getMasks().size(), 1u);

	IPtr<PlainZoneView> copy = owned(static_cast<PlainZoneView*>(original->clone()));
	// The original goes before the checks, so whatever the copy still shared with it would show.
	// removeView hands the reference back, hence the release.
	window->removeView(original);
	original->release();

	EXPECT_EQ(copy->getFocusID(), "source");
	EXPECT_EQ(copy->getFocusTarget(), target.get());
	EXPECT_EQ(copy->getInnerRect(), Rect(4, 4, 146, 116));
	EXPECT_TRUE(copy->getMasks().empty());
	EXPECT_TRUE(copy->getHiliteSubViews().empty());
	// Drawers come with attachment to a window, which the copy does not have yet.
	EXPECT_TRUE(copy->getShapeDrawers().empty());
	auto* strategy = dynamic_cast<ZoneViews::ZoneViewScrollbarDefaultStrategy*>(copy->getScrollerStrategy());
	ASSERT_NE(strategy, nullptr);
	EXPECT_EQ(strategy->getFlags(), ZoneViews::kScrollerBottomEdge);
	ASSERT_NE(strategy->getClipper(), nullptr) << "a clipper of the copy's own";
	EXPECT_EQ(strategy->getClipper()->getParent(), copy.get());

	window->addView(copy.get());
	// Gives the window a reference of its own beside the one in copy; the release at the end
	// balances it.
	copy->addRef();
	ASSERT_EQ(copy->getShapeDrawers().size(), 1u);
	EXPECT_EQ(copy->getShapeDrawers().front()->getZone(), copy.get());
	pixel(50, 50);
	window->removeView(copy.get());
	copy->release();
}

} // namespace
} // namespace Quillmark::ZoneTesting
