// The tab zone's controller: the selected leaf and its marks, selecting and stepping, the
// selector value, what makes it rebuild and what does not, a rebuild asked for while one runs,
// deferred rebuilds that outlive the controller, and copies of the controller and the zone.

#include "TabZoneTestSupport.h"

#include "gui/customsettings/ViewIdPath.h"
#include "gui/zones/ProviderRegistry.h"
#include "gui/zones/TabRequestor.h"

namespace Quillmark::ZoneTesting {
namespace {

using CustomSettings::ItemPtr;

// selectItem only queues the rebuild and drain runs it, while showTab takes effect without a
// drain. In the model, b with its sub-tabs lies between a and c.
TEST_F(TabZoneTest, TheFirstVisibleTabIsSelectedAndSelectingTheLeafAgainChangesNothing)
{
	makeZone(makeTabModel());
	ASSERT_NE(tabs(), nullptr);
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fa");
	EXPECT_TRUE(item("fa")->isSelected());
	EXPECT_EQ(tabs()->countTabControllers(), 2) << "one row for the root and one for b";
	EXPECT_EQ(tabs()->getSelectedPath().back(), "fa");

	// Equal ids mean the same content view. Comparing pointers could miss a rebuild, since a new
	// view may get the old address.
	uint64 content = contentId();
	tabs()->selectItem(item("fa"));
	drain();
	EXPECT_EQ(contentId(), content) << "no rebuild for the selected leaf";
	EXPECT_FALSE(tabs()->needsSelection(item("fa")));
	EXPECT_TRUE(tabs()->needsSelection(item("fb1")));
	EXPECT_FALSE(item("fb1")->isSelected()) << "asking marks nothing";

	tabs()->selectItem(item("fb2"));
	EXPECT_EQ(contentId(), content) << "deferred";
	drain();
	EXPECT_NE(contentId(), content);
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fb2");
	// fb is the parent of the selected fb2, so it already lies on the selected path.
	EXPECT_FALSE(tabs()->needsSelection(item("fb"))) << "named in the selected path";
	EXPECT_TRUE(tabs()->isSiblingOfSelection("fb1"));
	EXPECT_FALSE(tabs()->isSiblingOfSelection("fa"));

	// Stepping never wraps.
	ZoneViews::showTab(zone.get(), "fc");
	EXPECT_EQ(tabs()->getNext(), nullptr);
	EXPECT_FALSE(tabs()->selectNext());
	EXPECT_EQ(tabs()->getPrevious(), item("fb")) << "the command is skipped";
	ZoneViews::showTab(zone.get(), "fa");
	EXPECT_FALSE(tabs()->selectPrevious());
}

TEST_F(TabZoneTest, AModelWithoutTabsHasNoLeafAndRowsOnlyForControls)
{
	IPtr<Binding::StringListValue> selector = owned(new Binding::StringListValue);
	// No tab of the model has this name, so the last check shows that a zone without a leaf leaves
	// its selector's value alone.
	selector->addString(u"kept");
	owner->values["page"] = IPtr<Binding::Value>(selector.get());
	makeZone(makeModel({tabItem("cmd", "fcmd", CustomSettings::kItemControl | CustomSettings::kItemFireCommand)}), "top",
	         {{"selector", "page"}});
	ASSERT_NE(tabs(), nullptr);
	EXPECT_EQ(tabs()->getSelector(), selector.get());
	EXPECT_EQ(tabs()->getSelectedItem(), nullptr);
	EXPECT_EQ(rowText(0), "fcmd");
	ASSERT_NE(tabs()->getContentView(), nullptr);
	EXPECT_EQ(tabs()->getContentView()->getChildCount(), 0);
	String text;
	selector->toString(text);
	EXPECT_STREQ(text.text8(), "kept");
}

TEST_F(TabZoneTest, TheSelectorFollowsTheSelectionAndChoosesTheFirstTab)
{
	IPtr<Binding::StringListValue> selector = owned(new Binding::StringListValue);
	for(const char16* text : {u"fa", u"fb1", u"fc"})
		selector->addString(text);
	// Set before the zone is made, so the zone opens on fc instead of fa. Afterwards the value
	// follows the other way: showTab writes fb1 into it.
	selector->fromString(u"fc");
	owner->values["page"] = IPtr<Binding::Value>(selector.get());
	makeZone(makeTabModel(), "top", {{"selector", "page"}});
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fc");
	ZoneViews::showTab(zone.get(), "fb1");
	String text;
	selector->toString(text);
	EXPECT_STREQ(text.text8(), "fb1");

	// A name that is no string list clears the selector.
	owner->values["plain"] = owned(new Binding::Value);
	takeOut(zone.get());
	makeZone(makeTabModel(), "top", {{"selector", "plain"}});
	EXPECT_EQ(tabs()->getSelector(), nullptr);
}

TEST_F(TabZoneTest, AHiddenTabWithATemplateIsShownWhenSelected)
{
	auto model = makeTabModel();
	makeZone(model);
	CustomSettings::Item* c = item("fc");
	c->setHidden(true);
	// Takes effect within the call, with no drain, and has to clear the hidden flag set just
	// before.
	tabs()->selectItemNow(c);
	EXPECT_FALSE(c->isHidden());
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fc");
}

// A notice's path is held against the model's focus path, project:lowerzone. One shared leading
// part is enough: mixer/lowerzone differs at the first part and is ignored, while
// project/rightzone shares project and rebuilds. Ids are read right after each call, so the
// rebuild has to happen within it.
TEST_F(TabZoneTest, RegistryNoticesAndItemChangesRebuildOnlyWhenTheyConcernTheZone)
{
	auto model = makeTabModel();
	model->setFocusPath("project:lowerzone");
	makeZone(model);
	ZoneComponents::ProviderRegistry* registry = ZoneComponents::ProviderRegistry::instance(true);
	uint64 content = contentId();
	registry->notifyInvalidated({"mixer", "lowerzone"});
	EXPECT_EQ(contentId(), content) << "no leading part in common";
	registry->notifyAdded({"project", "lowerzone", "x"});
	registry->notifyChanged({"project", "lowerzone", "x"});
	EXPECT_EQ(contentId(), content) << "additions reach the zone through its model";
	registry->notifyInvalidated({"project", "rightzone"});
	EXPECT_NE(contentId(), content);

	content = contentId();
	ItemPtr provided = tabItem("x", "px", CustomSettings::kItemTemplate | CustomSettings::kItemProvided);
	model->notifyItemAdded(provided.get());
	EXPECT_EQ(contentId(), content) << "a component's own item";
	ItemPtr plain = tabItem("x", "pp");
	model->notifyItemAdded(plain.get());
	EXPECT_NE(contentId(), content);

	// A widget notice of another context leaves the rows, and so does one of this zone's
	// context for a path that the rows' identifiers do not share.
	UView* row = tabs()->getTabController(0)->getRowView();
	// Fetches the row anew on each call, so a row replaced by a rebuild shows up as a different
	// id.
	auto rowId = [&] { return tabs()->getTabController(0)->getRowView()->getUIView()->id; };
	const uint64 firstRow = rowId();
	IPtr<ZoneComponents::IZoneComponentContext> own = tabs()->getZoneContext();
	ASSERT_TRUE(own);
	tabs()->widgetChanged({"project", "lowerzone"}, nullptr);
	EXPECT_EQ(rowId(), firstRow);
	std::vector<std::string> rowPath;
	CustomSettings::collectViewIDPath(row, rowPath);
	// The row's own view path plus one part, sent with the zone's own context: neither a foreign
	// context nor a foreign path explains why the row stays.
	rowPath.push_back("x");
	tabs()->widgetChanged(rowPath, own.get());
	EXPECT_EQ(rowId(), firstRow) << "rows without identifiers share no part with the path";
}

// With scroll bars the zone's strategy keeps its children in a clipper: rebuilds still replace
// the content and the rows there instead of piling them up.
TEST_F(TabZoneTest, RebuildsReplaceWhatAScrollerStrategyHolds)
{
	makeZone(makeTabModel(), "top", {{"scrollers", "right-edge"}});
	ASSERT_NE(tabs(), nullptr);
	ZoneViews::showTab(zone.get(), "fb1");
	ZoneViews::showTab(zone.get(), "fc");
	// Content has been built for fa, fb1 and fc by now, so a count above one would mean leftovers.
	EXPECT_EQ(zone->findViewsOfClass("RodaridContainerView", true).size(), 1u);
	EXPECT_EQ(zone->findViewsOfClass("TabContainerView", true).size(), 1u) << "c has no sub-tabs";
	// Tests for a descendant, not a child, because the clipper stands between the zone and its
	// content.
	EXPECT_TRUE(UView::isDescendant(tabs()->getContentView(), zone.get()));
}

// Makes the item view "nested" and asks its zone to rebuild while it is being made.
class RebuildingOwner : public ZoneOwner
{
public:
	// rebuildZone is called here from inside a build: if it ran at once, it would come back to
	// this method without end. Counting first makes every build that creates the view visible.
	UView* createView(FViewNode* node, UIDescription*) override
	{
		if(std::string(node->getName()) != "nested")
			return nullptr;
		made++;
		if(zone)
			zone->rebuildZone();
		return new UView(Rect(0, 0, 40, 20), nullptr);
	}
	// Not owned. It is null during the first build in makeZone, so that build asks for nothing,
	// and the test clears it again at its end.
	ZoneViews::TabZoneController* zone = nullptr;
	int32 made = 0;
};

// The direct call makes nested once (made is 1) and the request from createView waits; the
// follow-up build makes it again (made is 2). That second build asks too, and its request must not
// start a third, or the rebuilds would never end.
TEST_F(TabZoneTest, ARebuildAskedForWhileOneRunsRunsOnceAfterIt)
{
	IPtr<RebuildingOwner> rebuilding = owned(new RebuildingOwner);
	owner = IPtr<CustomSettings::Testing::Owner>(rebuilding.get());
	auto model = makeModel({tabItem("nested", "fn"), tabItem("a", "fa")});
	makeZone(model);
	ASSERT_NE(tabs(), nullptr);
	rebuilding->zone = tabs();
	rebuilding->made = 0;
	ASSERT_NE(window->getWindow(), nullptr);
	// Kept to check that the rebuild and its follow-up leave the window collecting updates, or
	// not, just as before.
	const bool collecting = window->isCollectingUpdates();
	tabs()->rebuildZone();
	EXPECT_EQ(rebuilding->made, 2) << "the request made while placing, once";
	EXPECT_FALSE(tabs()->isRebuilding());
	EXPECT_EQ(window->isCollectingUpdates(), collecting);
	ASSERT_NE(tabs()->getContentView(), nullptr);
	EXPECT_EQ(tabs()->getContentView()->getChildCount(), 1);
	EXPECT_EQ(tabs()->getContentView()->getParent(), zone.get());
	rebuilding->zone = nullptr;
}

TEST_F(TabZoneTest, ADeferredRebuildAfterTheControllerDiedDoesNothing)
{
	makeZone(makeTabModel());
	tabs()->selectItem(item("fc"));
	tabs()->deferRebuildZone();
	// Both rebuilds are still queued when the zone leaves the window and the test drops its
	// reference. Draining any earlier would run them while the controller is alive and test
	// nothing.
	takeOut(zone.get());
	zone = nullptr;
	drain();
	SUCCEED() << "the sanitizer watches the queued rebuilds";
}

TEST_F(TabZoneTest, CopiesOfTheControllerAndTheZoneGoBeforeTheirOriginals)
{
	makeZone(makeTabModel());
	{
		// The copy shares anchor and model but has no zone view, content or rows, so its
		// rebuildZone must leave the original's content alone. The braces end its life first; the
		// checks after them show that the original still selects and keeps its row.
		IPtr<ZoneViews::TabZoneController> copy = owned(static_cast<ZoneViews::TabZoneController*>(tabs()->clone()));
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(copy->getZoneView(), nullptr);
		EXPECT_EQ(copy->getContentView(), nullptr);
		EXPECT_EQ(copy->countTabControllers(), 0);
		EXPECT_EQ(copy->getAnchor(), tabs()->getAnchor());
		EXPECT_EQ(copy->getModelImpl(), tabs()->getModelImpl());
		// A registry listener of its own: notices reach it and nothing of the original's zone.
		uint64 content = contentId();
		ZoneComponents::ProviderRegistry::instance(true)->notifyInvalidated({"project", "lowerzone"});
		copy->rebuildZone();
		EXPECT_EQ(contentId(), content);
	}
	{
		IPtr<CmObject> copied = owned(zone->clone());
		auto* copy = castTo<ZoneViews::TabZoneView>(copied.get());
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(copy->getTabController(), nullptr);
		EXPECT_TRUE(copy->getFocusID().empty());
		// With no controller behind it, the copied zone has to let this call pass and refuse the
		// resize below.
		copy->selectNextItem();
		EXPECT_FALSE(copy->setChildViewRect(copy, Rect(0, 0, 10, 10), false));
	}
	ZoneViews::showTab(zone.get(), "fc");
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fc");
	EXPECT_EQ(tabs()->getTabController(0)->getRowView()->getParent(), zone.get());
}

TEST_F(TabZoneTest, TheSetupMenuMayOpenOnlyOverTheFirstRow)
{
	makeZone(makeTabModel());
	// fb1 lies one level down, so showing it brings up the second row that is probed below.
	ZoneViews::showTab(zone.get(), "fb1");
	// Gives the centre of a view in screen coordinates. canOpenSetupDialog takes no point, so the
	// mouse position set from this result decides its answer.
	auto screenPointOf = [&](UView* row) {
		Point point(row->getWidth() / 2, row->getHeight() / 2);
		row->localToScreen(point);
		return Geometry::Point{double(point.x), double(point.y)};
	};
	controller->setMousePosition(screenPointOf(tabs()->getTabController(0)->getRowView()));
	EXPECT_TRUE(tabs()->canOpenSetupDialog());
	controller->setMousePosition(screenPointOf(tabs()->getTabController(1)->getRowView()));
	EXPECT_FALSE(tabs()->canOpenSetupDialog());
	controller->setMousePosition(screenPointOf(tabs()->getContentView()));
	EXPECT_FALSE(tabs()->canOpenSetupDialog());
}

} // namespace
} // namespace Quillmark::ZoneTesting
