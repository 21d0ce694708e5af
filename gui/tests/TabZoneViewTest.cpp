// The tab zone view: what its skin creator refuses, the one outline of the body and the
// selected tab, the context menu on a tab handle and the edge strips of its scrollers.

#include "TabZoneTestSupport.h"

#include "ZoneViewTestSupport.h"
#include "gui/appui/builder/TabCreators.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/window/UPopupWindow.h"
#include "gui/zones/TabRequestor.h"
#include "gui/zones/ZoneViewBase.h"

namespace Quillmark::ZoneTesting {
namespace {

using AppUI::Colors::getAppColor;
using ZoneViews::TabZoneView;

class TabZoneViewTest : public TabZoneTest
{
protected:
	uint32 pixel(int32 x, int32 y)
	{
		controller->flush();
		HeadlessTesting::HeadlessWindow* platform = platformOf(*window);
		return platform ? platform->pixelAt(x, y) : 0;
	}
	static UI::MouseEvent rightClick(const Point& where)
	{
		UI::MouseEvent event;
		event.position = Geometry::Point{double(where.x), double(where.y)};
		event.buttons = UI::MouseEvent::kRightButton;
		return event;
	}
};

TEST_F(TabZoneViewTest, TheCreatorRefusesWhatCannotMakeAZone)
{
	auto model = makeTabModel();
	model->name = "Refusals";
	CustomSettings::ModelCache::instance().add(model.get());
	auto good = tabZoneNode(Rect(0, 0, 100, 80), {{"settings", "Refusals"}, {"anchor", "top"}, {"focus-id", "tabs"},
	                                             {"borders", "all"}, {"scrollers", "right-edge"}});
	auto unknown = tabZoneNode(Rect(0, 0, 100, 80), {{"settings", "Nobody"}});
	FViewNode otherKind;
	FUniversalNode bare;
	auto make = [&](FTagNode* node, IController* controller) {
		return owned(TabZoneView::create(AppUI::CreatorParams(node, controller)));
	};
	EXPECT_FALSE(make(&otherKind, owner.get()));
	EXPECT_FALSE(make(&bare, owner.get())) << "no attributes";
	EXPECT_FALSE(make(unknown.get(), owner.get())) << "no such model";
	EXPECT_FALSE(make(good.get(), nullptr)) << "no controller";
	EXPECT_FALSE(make(nullptr, owner.get()));
	IPtr<UView> made = make(good.get(), owner.get());
	auto* view = castTo<TabZoneView>(made.get());
	ASSERT_NE(view, nullptr);
	EXPECT_EQ(view->getStyleFlags(), ZoneViews::kBordersAll);
	EXPECT_EQ(view->getFocusIDText(), "tabs");
	ASSERT_NE(view->getScrollerStrategy(), nullptr);
	EXPECT_EQ(view->getScrollerStrategy()->getFlags(), 0x20);
	EXPECT_EQ(view->getClientRect(), view->getInnerRect()) << "no insets";
	EXPECT_TRUE(view->isTypeOf("ZoneViewBase", true));
	EXPECT_TRUE(TabZoneView::registerViewClass());
}

TEST_F(TabZoneViewTest, TheSelectedTopTabAndTheBodyFormOneOutline)
{
	ASSERT_GT(colorDistance(getAppColor(11), getAppColor(12)), 16) << "the test needs the two fills apart";
	makeZone(makeTabModel());
	ASSERT_NE(tabs(), nullptr);
	UView* first = tabs()->getTabController(0)->getSelectedHandle();
	ASSERT_NE(first, nullptr);
	const int32 w = first->getFrameRect().right;
	ASSERT_GT(w, 10);
	ASSERT_LT(w, 290);

	// The tab is flush with the zone's top and left: it moves down one and is narrowed at the
	// left to the shrunk body, which starts one below the tab's former bottom.
	ZoneViews::TabZoneViewTabsShapeDrawer drawer(zone.get());
	ZoneViews::TabZoneViewTabsShapeDrawer::Parts parts;
	ASSERT_TRUE(drawer.computeParts(parts));
	EXPECT_EQ(parts.body, Rect(1, 23, 299, 149));
	EXPECT_EQ(parts.upper, Rect(1, 1, w, 23));
	EXPECT_TRUE(parts.lower.isEmpty());

	// The zone lies at (10, 10) in the window: the selected tab is filled like the body, the
	// others show the base body's fill.
	window->invalid();
	EXPECT_LT(colorDistance(pixel(10 + w / 2, 10 + 12), getAppColor(11)), 16);
	EXPECT_LT(colorDistance(pixel(10 + 295, 10 + 12), getAppColor(12)), 16);
	EXPECT_LT(colorDistance(pixel(10 + 150, 10 + 100), getAppColor(11)), 16);
	savePicture(platformOf(*window), "tab-zone-outline.png");

	// A bottom anchor merges the selected tab of its first row along the bottom.
	takeOut(zone.get());
	makeZone(makeTabModel(), "bottom");
	ZoneViews::TabZoneViewTabsShapeDrawer bottom(zone.get());
	ASSERT_TRUE(bottom.computeParts(parts));
	const int32 lowerRight = tabs()->getTabController(0)->getSelectedHandle()->getFrameRect().right;
	EXPECT_EQ(parts.body, Rect(1, 1, 299, 129));
	EXPECT_EQ(parts.lower, Rect(1, 129, lowerRight, 149));
}

TEST_F(TabZoneViewTest, ARightClickOnATabHandleOffersTheControllersMenu)
{
	// The real handles of the control layer.
	AppUI::registerAppControl("zone-tab-handle", &AppUI::Controls::createZoneTabHandle,
	                          [] { return static_cast<FTagNode*>(new AppUI::AppControlNode); });
	makeZone(makeTabModel());
	ZoneViews::showTab(zone.get(), "fb1");
	UView* handle = tabs()->getTabController(0)->getSelectedHandle();
	ASSERT_NE(handle, nullptr);
	EXPECT_EQ(castTo<UControl>(handle)->getValue(), tabs()->getTabController(0)->getItemValue(item("fb")));

	auto clickAt = [&](UView* target) {
		Point local(target->getWidth() / 2, target->getHeight() / 2);
		Point screen = local;
		target->localToScreen(screen);
		controller->setMousePosition(Geometry::Point{double(screen.x), double(screen.y)});
		zone->screenToLocal(screen);
		owner->log.clear();
		UI::MouseEvent event = rightClick(screen);
		return zone->mouseDown(event);
	};
	auto heard = [&] { return std::count(owner->log.begin(), owner->log.end(), "ContextMenuCS") > 0; };
	EXPECT_EQ(clickAt(handle), 0);
	EXPECT_TRUE(heard()) << "the controller filled the menu";

	UView* lower = tabs()->getTabController(1)->getSelectedHandle();
	ASSERT_NE(lower, nullptr);
	EXPECT_EQ(clickAt(lower), 1) << "no setup menu over the second row";
	EXPECT_FALSE(heard());
	EXPECT_EQ(clickAt(tabs()->getContentView()), 1) << "no handle there";
	EXPECT_FALSE(heard());
}

// In a window other than a document window, a release over a control ends in the zone.
TEST_F(TabZoneViewTest, AReleaseOverAControlOfAPanelIsTakenByTheZone)
{
	makeZone(makeTabModel());
	UView* handle = tabs()->getTabController(0)->getSelectedHandle();
	ASSERT_NE(handle, nullptr);
	Point where(handle->getWidth() / 2, handle->getHeight() / 2);
	handle->localToWindow(where);
	zone->windowToLocal(where);
	UI::MouseEvent release = rightClick(where);
	release.buttons = UI::MouseEvent::kLeftButton;
	EXPECT_EQ(zone->mouseUp(release), 1) << "a document window: the default, which has no taker";

	IPtr<UPopupWindow> popup = owned(new UPopupWindow(Rect(0, 0, 400, 200), 0, u"popup"));
	takeOut(zone.get());
	popup->addView(IPtr<UView>(zone));
	popup->openPopup();
	release.consumed = 0;
	EXPECT_EQ(zone->mouseUp(release), 0);
	EXPECT_EQ(release.consumed, 1);
	takeOut(zone.get());
	popup->close();
}

// Counts the figures a focus outline is made of.
class FigureCounter : public Graphics::IGraphicsPathAccessor
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult beginFigure(Graphics::PointF, bool) override
	{
		figures++;
		return ResultOk;
	}
	tresult endFigure(bool) override { return ResultOk; }
	tresult addLine(Graphics::PointF) override { return ResultOk; }
	tresult addBezier(Graphics::PointF, Graphics::PointF, Graphics::PointF) override { return ResultOk; }
	tresult addQuadratic(Graphics::PointF, Graphics::PointF) override { return ResultOk; }
	tresult addRect(const Graphics::RectF&) override { return ResultOk; }
	tresult addPath(Graphics::IGraphicsPath*, bool) override { return ResultOk; }

	int32 figures = 0;
};

// The focus ring follows the drawers' outlines: the body and the merged tabs, one figure each.
TEST_F(TabZoneViewTest, TheFocusOutlineIsTheDrawersOutlines)
{
	makeZone(makeTabModel());
	FigureCounter counter;
	EXPECT_EQ(zone->getFocusOutline(counter), 0);
	EXPECT_EQ(counter.figures, 2);
	EXPECT_EQ(zone->getHandledNavigationCodes(), (std::set<int32>{7, 8}));
	EXPECT_EQ(zone->getFocusRingMode(), 1);
}

TEST_F(TabZoneViewTest, EdgeStripsLieAlongTheContent)
{
	makeZone(makeTabModel(), "sideways");
	Point origin(0, 0);
	zone->frameToWindow(origin);
	// Without content: a right strip of no height and a bottom strip of negative width.
	EXPECT_TRUE(zone->getEdgeScrollerRect(ZoneViews::kScrollerRightEdge).isEmpty());
	EXPECT_TRUE(zone->getEdgeScrollerRect(ZoneViews::kScrollerBottomEdge).isEmpty());
	EXPECT_EQ(zone->getEdgeScrollerRect(0), Rect());

	takeOut(zone.get());
	makeZone(makeTabModel());
	const Rect c = tabs()->getContentView()->getFrameRect();
	const Rect right = zone->getEdgeScrollerRect(ZoneViews::kScrollerRightEdge);
	EXPECT_EQ(right, Rect(origin.x + 300 - 10, origin.y + c.top + 5, origin.x + 300, origin.y + c.bottom + 5));
	const Rect bottom = zone->getEdgeScrollerRect(ZoneViews::kScrollerBottomEdge);
	EXPECT_EQ(bottom, Rect(origin.x + c.left + 5, origin.y + 150 - 10, origin.x + c.right - 5, origin.y + 150));
}

} // namespace
} // namespace Quillmark::ZoneTesting
