// Tab requests over the view tree: finding the zone that offers a focus id, showing and asking,
// the stored form of a shown tab, requests parked until a zone of their window is attached and
// dropped when the window closes, and the stepping of the active zone.

#include "TabZoneTestSupport.h"

#include "archive/FAttributes.h"
#include "gui/customsettings/ViewIdPath.h"
#include "gui/zones/TabRequestor.h"

namespace Quillmark::ZoneTesting {
namespace {

using ZoneViews::TabRequestor;

class TabRequestorTest : public TabZoneTest
{
protected:
	// A second window holding a zone over its own model, not attached until asked.
	IPtr<UWindow> openOtherWindow()
	{
		IPtr<UWindow> other = owned(new UWindow(Rect(500, 30, 900, 230), 0, u"other"));
		other->open();
		return other;
	}
	void TearDown() override
	{
		drain();
		TabZoneTest::TearDown();
	}
	TabRequestor& requestor = TabRequestor::instance();
};

TEST_F(TabRequestorTest, SearchesFindTheOfferingZoneAndAskWhatItShows)
{
	makeZone(makeTabModel());
	ASSERT_NE(tabs(), nullptr);
	UView* root = window.get();
	EXPECT_EQ(ZoneViews::findTabZone(root, "fb2"), zone.get());
	EXPECT_EQ(ZoneViews::findTabZone(root, "nothing"), nullptr);
	EXPECT_EQ(ZoneViews::findTabZone(nullptr, "fa"), nullptr);
	EXPECT_TRUE(ZoneViews::isTabShown(root, "fa")) << "the first tab is selected at first";
	EXPECT_FALSE(ZoneViews::isTabShown(root, "fc")) << "offered, but another shows";
	EXPECT_TRUE(ZoneViews::isTabBesideShown(root, "fc"));
	EXPECT_FALSE(ZoneViews::isTabBesideShown(root, "fb1")) << "one level down";
	EXPECT_FALSE(ZoneViews::isTabShownInActiveZone(root, "fa"));
	zone->setFocusPath(true);
	EXPECT_TRUE(ZoneViews::isTabShownInActiveZone(root, "fa"));
	EXPECT_EQ(ZoneViews::findActiveZone(root), zone.get());
	EXPECT_EQ(ZoneViews::findActiveZone(zone.get()), nullptr) << "below the root only";

	EXPECT_TRUE(ZoneViews::showTab(root, "fb2"));
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fb2") << "at once";
	EXPECT_FALSE(ZoneViews::showTab(root, "nothing"));
	ZoneViews::selectTab(root, "fc");
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fc") << "the marks move at once";
	ZoneViews::TabZoneList showing;
	ZoneViews::findTabZoneShowing(root, "fc", showing);
	ASSERT_EQ(showing.size(), 1u);
	EXPECT_EQ(ZoneViews::findEnclosingZone(tabs()->getContentView()), zone.get());
	EXPECT_EQ(ZoneViews::findEnclosingZone(zone.get()), nullptr);

	// Stepping the active zone.
	ZoneViews::selectPreviousInActiveZone(root);
	drain();
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fb2") << "the previous tab, with the sub-tab it had";
	ZoneViews::selectNextInActiveZone(root);
	drain();
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fc") << "past the last sub-tab: the next tab of the row above";
}

TEST_F(TabRequestorTest, AZoneOfferingTheIdIsNotSearchedInside)
{
	makeZone(makeTabModel());
	// A zone inside the content of the outer one, offering the same ids.
	IPtr<ZoneViews::TabZoneView> outer = zone;
	auto innerModel = makeTabModel();
	zone = nullptr;
	makeZone(innerModel);
	IPtr<ZoneViews::TabZoneView> inner = zone;
	takeOut(inner.get());
	outer->getTabController()->getContentView()->addView(IPtr<UView>(inner));
	zone = outer;
	ZoneViews::TabZoneList found;
	ZoneViews::findTabZones(window.get(), "fa", found);
	ASSERT_EQ(found.size(), 1u);
	EXPECT_EQ(found.front(), outer);
	takeOut(inner.get());
}

TEST_F(TabRequestorTest, StoredTabsShowOrParkTheLastPartOfTheirText)
{
	makeZone(makeTabModel());
	UView* root = window.get();
	IPtr<FAttributes> attributes = owned(new FAttributes);
	ZoneViews::restoreShownTab(root, *attributes, "tab");
	EXPECT_EQ(requestor.countRecords(), 0u) << "no text, nothing";
	attributes->setString8("tab", "");
	ZoneViews::restoreShownTab(root, *attributes, "tab");
	EXPECT_EQ(requestor.countRecords(), 0u);

	attributes->setString8("tab", "whatever:fc");
	ZoneViews::restoreShownTab(root, *attributes, "tab");
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fc");
	EXPECT_EQ(requestor.countRecords(), 0u);

	// Texts from files: any length, any number of parts; an id that names nothing parks one
	// request and changes nothing else.
	attributes->setString8("tab", (std::string(5000, ':') + "gone").c_str());
	ZoneViews::restoreShownTab(root, *attributes, "tab");
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fc");
	EXPECT_EQ(requestor.countRecords(), 1u);

	// The shown tab saved under the zone's view path.
	std::vector<std::string> path;
	CustomSettings::collectViewIDPath(zone.get(), path);
	std::string shown;
	EXPECT_EQ(ZoneViews::findTabZoneByPath(root, path), zone.get());
	EXPECT_TRUE(ZoneViews::getShownTab(root, path, shown));
	EXPECT_EQ(shown, "fc");
	ZoneViews::storeIdPath({"x", "y", "z"}, *attributes, "stored");
	EXPECT_STREQ(attributes->getString8("stored"), "x:y:z");
	window->close();
}

TEST_F(TabRequestorTest, AParkedRequestIsServedOnceByTheFirstZoneOfItsWindowAndGoesWithTheWindow)
{
	IPtr<UWindow> other = openOtherWindow();
	const size_t before = requestor.countRecords();
	requestor.request(other.get(), "fb2");
	EXPECT_EQ(requestor.countRecords(), before + 1) << "no zone yet";

	// A zone of another window offering the id is not served.
	makeZone(makeTabModel());
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fa");

	// The first zone attached in the window serves it; a second one does not see it.
	takeOut(zone.get());
	other->addView(IPtr<UView>(zone));
	drain();
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fb2");
	EXPECT_EQ(requestor.countRecords(), before);
	IPtr<ZoneViews::TabZoneView> first = zone;
	zone = nullptr;
	makeZone(makeTabModel());
	takeOut(zone.get());
	other->addView(IPtr<UView>(zone));
	drain();
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fa");
	takeOut(first.get());

	// A request for a view that is no window stays, and never reaches a zone.
	IPtr<UView> plain = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	requestor.request(plain.get(), "fc");
	EXPECT_EQ(requestor.countRecords(), before + 1);
	EXPECT_FALSE(requestor.hasRequestFor(zone.get()));

	// A request parked for a window leaves with it: no later window is served it.
	takeOut(zone.get());
	requestor.request(other.get(), "fc");
	requestor.request(other.get(), "fb1");
	EXPECT_EQ(requestor.countRecords(), before + 3);
	other->closeAndRelease();
	other.reset();
	EXPECT_EQ(requestor.countRecords(), before + 1);
	IPtr<UWindow> next = openOtherWindow();
	next->addView(IPtr<UView>(zone));
	drain();
	EXPECT_EQ(tabs()->getSelectedFocusId(), "fa");
	takeOut(zone.get());
	next->closeAndRelease();
}

TEST_F(TabRequestorTest, FocusIdsAreAvailableInTheCachedModelsBelowThePath)
{
	auto model = makeTabModel();
	model->setFocusPath("project:lowerzone:tabs");
	model->name = "Available";
	CustomSettings::ModelCache::instance().add(model.get());
	EXPECT_TRUE(ZoneViews::isFocusIdAvailable("project:lowerzone", "fb1"));
	EXPECT_FALSE(ZoneViews::isFocusIdAvailable("project:rightzone", "fb1"));
	EXPECT_FALSE(ZoneViews::isFocusIdAvailable("project:lowerzone", "none"));
	model->findItem(CustomSettings::Filters::ItemFocusIDFilter("fb1"))->setHidden(true);
	EXPECT_FALSE(ZoneViews::isFocusIdAvailable("project:lowerzone", "fb1")) << "hidden";
}

} // namespace
} // namespace Quillmark::ZoneTesting
