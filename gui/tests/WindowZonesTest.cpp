// Window zones: contents that a creator builds into the named areas of a window's containers,
// opened and closed by name and by command, scanned into containers and zones, stored,
// restored and fitted into the window and the desktop.
#include "WindowTestSupport.h"

#include "archive/FAttributes.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UContainer.h"
#include "gui/undo/GAction.h"
#include "gui/view/UUIGateway.h"
#include "gui/window/UPopupWindow.h"
#include "gui/zones/UViewCreator.h"
#include "gui/zones/WindowAccessor.h"
#include "gui/zones/WindowZonesHandler.h"
#include "gui/zones/WindowZonesSerializer.h"
#include "ui/context/Composer.h"
#include "ui/context/Context.h"
#include "ui/layout/Flow.h"

#include <functional>

namespace Quillmark::WindowTesting {
namespace {

using namespace WindowZones;

// Builds plain views named after their content, each preferring 100 by 50 and resizable from
// 20 to 300 across; logs what the handler tells it.
class TestCreator : public UViewCreator
{
public:
	// The request is logged before the refusal check, so the log shows it even when no view comes
	// of it.
	UView* createView(const char8* rodaridId) override
	{
		log.push_back(std::string("create ") + rodaridId);
		if(refuse)
			return nullptr;
		auto* view = new UView(Rect(0, 0, 100, 50), nullptr);
		view->setUIViewName(rodaridId);
		// The triple is size, minimum and maximum. Equal minimum and maximum heights of 50 leave
		// only the width resizable, which is why most tests here change and compare widths.
		view->setLayoutSpec({{100, 50}, {20, 50}, {300, 50}});
		return view;
	}
	void onViewInserted(const char8* id, UView*) override { log.push_back(std::string("inserted ") + id); }
	void onViewWillBeRemoved(const char8* id) override { log.push_back(std::string("removing ") + id); }
	void onViewRemoved(const char8* id) override
	{
		log.push_back(std::string("removed ") + id);
		if(onRemoved)
			onRemoved();
	}
	void onViewRestored(const char8* id, UView*) override { log.push_back(std::string("restored ") + id); }

	std::vector<std::string> log;
	bool refuse = false;
	// Runs inside the handler's own call, after the log entry, so a test can change the
	// registration while a removal is still under way.
	std::function<void()> onRemoved;
};

// A window whose minimum size can grow without resizing it, as a content's does.
class ZoneTestWindow : public CountedWindow
{
public:
	using CountedWindow::CountedWindow;
	using UWindow::initMinimumSize;
};

// The shared setting is a 400 by 300 window with two stacked containers: box-a above holds
// list-area and side-area, box-b below holds pane-area. Everything goes through the one Handler
// instance, which outlives the single test and is therefore reset on both sides of it.
class WindowZonesTest : public WindowCoreTest
{
protected:
	// The reset comes before anything is registered, so links and categories of an earlier test
	// cannot reach this one. The window's name must equal the one `describe` registers, because
	// that name ties the window to its description.
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UUIGateway::install(application->registry());
		handler = Handler::instance();
		handler->reset();
		zoneWindow = owned(new ZoneTestWindow(Rect(200, 150, 600, 450), UWindow::kStyleSizable));
		zoneWindow->setUIViewName("zone-window");
		boxA = addBox("box-a", Rect(0, 0, 400, 150), {"list-area", "side-area"});
		boxB = addBox("box-b", Rect(0, 150, 400, 300), {"pane-area"});
		ASSERT_TRUE(zoneWindow->open());
		describe();
	}
	// The handler lets go first, while the window still exists. The window must be closed and its
	// last reference dropped before the base TearDown, which expects the count of living windows
	// to be zero.
	void TearDown() override
	{
		handler->reset();
		zoneWindow->closeAndRelease();
		zoneWindow.reset();
		WindowCoreTest::TearDown();
	}
	// Returns a plain pointer without a reference: it is good only as long as the box stays in the
	// window. The area names given here are the ones that `describe` links contents to.
	UContainer* addBox(const char8* name, const Rect& frame, std::vector<const char8*> areas)
	{
		auto* box = new UContainer(frame, nullptr);
		box->setUIViewName(name);
		zoneWindow->addView(box);
		// The local reference takes over the new layout and the view core gets a share of its own,
		// so the layout survives the end of this function.
		auto flow = Core::RefPtr<UI::Layout::Flow>::adopt(new UI::Layout::Flow);
		flow->innerResize = true;
		for(const char8* area : areas)
			flow->addMapping(UI::Layout::MappingRef::adopt(new UI::Layout::MappingBase(UI::Layout::Mapping::kPlain, area)));
		UI::ViewContext::setLayout(*box->getCore(), UI::LayoutRef::share(flow.get()));
		return box;
	}
	// Two contents are linked to areas and can be called by name: "Pane" and "List" name contents.
	// "Side" names an area that has no content linked to it, which is the special case one test is
	// about. "zones-stored" is the name under which the state is kept as a default set.
	void describe()
	{
		IWidgetProps* props = UViewCreator::registerWindow("zone-window", "zones-stored");
		props->link("list", "list-area").link("pane", "pane-area").mapNameToRodarid("Pane", "pane").mapNameToRodarid("List", "list")
		    .mapNameToArea("Side", "side-area");
		creator.attach(zoneWindow);
	}
	// Gives an empty reference when the state, the container or the zone is missing, so a failed
	// lookup alone does not tell which. It uses `find` and not the index operator, because
	// indexing would insert the entry being asked about.
	Entity::ZoneRef zoneOf(const char8* container, const char8* zone)
	{
		Entity::WidgetStatusRef state = handler->findState(zoneWindow);
		if(!state)
			return {};
		auto box = state->containers.find(container);
		if(box == state->containers.end())
			return {};
		auto found = box->second->zones.find(zone);
		return found == box->second->zones.end() ? Entity::ZoneRef() : found->second;
	}
	// Looks at direct children only and compares by view name, which the creator sets to the
	// content's id. The result is null when the content is closed or sits in another container.
	UView* contentIn(UView* box, const char8* id)
	{
		for(int32 i = 0; i < box->getChildCount(); i++)
			if(std::string(box->getChild(i)->getUIViewName()) == id)
				return box->getChild(i);
		return nullptr;
	}

	Handler* handler = nullptr;
	IPtr<ZoneTestWindow> zoneWindow;
	UContainer* boxA = nullptr;
	UContainer* boxB = nullptr;
	TestCreator creator;
};

// Links run in both directions and have to stay one to one. Before the call list belongs to
// list-area and pane to pane-area; linking list to pane-area must leave that single pair, with
// both old partners gone from the two maps.
TEST_F(WindowZonesTest, LinksAndNameMapsReplaceEachOther)
{
	Entity::WidgetStatusRef state = handler->findState(zoneWindow);
	ASSERT_TRUE(state);
	state->link("list", "pane-area");
	EXPECT_EQ(state->rodaridToArea.count("pane"), 0u) << "the area's former content lost its link";
	EXPECT_EQ(state->areaToRodarid.count("list-area"), 0u) << "the content's former area lost its reverse";
	EXPECT_EQ(state->areaToRodarid["pane-area"], "list");
	// A name stands either for an area or for a content, so entering it in one map has to take it
	// out of the other, in both directions.
	state->mapNameToArea("Pane", "pane-area");
	EXPECT_EQ(state->nameToRodarid.count("Pane"), 0u);
	state->mapNameToRodarid("Pane", "pane");
	EXPECT_EQ(state->nameToArea.count("Pane"), 0u);
	EXPECT_EQ(handler->getStorageName(zoneWindow), "zones-stored");
}

TEST_F(WindowZonesTest, ToggleOpensAndClosesAndTheZoneKeepsItsSize)
{
	// With true as the last argument the call only asks whether the name is known: it answers true
	// and leaves the content closed. With false it really toggles.
	EXPECT_TRUE(handler->toggleRodaridIfKnown("Pane", zoneWindow, true));
	EXPECT_FALSE(handler->isRodaridShown("Pane", zoneWindow));
	EXPECT_TRUE(handler->toggleRodaridIfKnown("Pane", zoneWindow, false));
	UView* pane = contentIn(boxB, "pane");
	ASSERT_NE(pane, nullptr);
	EXPECT_TRUE(handler->isRodaridShown("Pane", zoneWindow));
	Entity::ZoneRef zone = zoneOf("box-b", "pane");
	ASSERT_TRUE(zone);
	EXPECT_TRUE(zone->exists);
	// The zone starts with the width the creator asked for, 100, as nothing was recorded for it
	// before.
	EXPECT_DOUBLE_EQ(zone->defaultWidth, 100);

	// The user widens it; the next scan records the size.
	pane->setLayoutSpec({{180, 50}, {20, 50}, {300, 50}});
	// The new width reaches the zone only through a scan; changing the view's layout alone does
	// not tell the handler.
	handler->rescan(zoneWindow);
	EXPECT_TRUE(handler->toggleRodaridIfKnown("Pane", zoneWindow, false));
	EXPECT_EQ(contentIn(boxB, "pane"), nullptr);
	// Looked up again after closing. The zone outlives its content: it is marked as not existing
	// but keeps the width of 180 for the next opening.
	ASSERT_TRUE(zone = zoneOf("box-b", "pane"));
	EXPECT_FALSE(zone->exists);
	EXPECT_DOUBLE_EQ(zone->defaultWidth, 180);
	EXPECT_EQ(creator.log, (std::vector<std::string>{"create pane", "inserted pane", "removing pane", "removed pane"}));

	// Opened again it takes its last size.
	handler->toggleRodaridIfKnown("Pane", zoneWindow, false);
	ASSERT_NE(pane = contentIn(boxB, "pane"), nullptr);
	// The creator built a fresh view that prefers 100, so the 180 can only come from the zone. It
	// is applied because it lies between the limits 20 and 300.
	EXPECT_DOUBLE_EQ(pane->getLayoutSpec().size.width, 180);
	EXPECT_FALSE(handler->toggleRodaridIfKnown("Unknown", zoneWindow, false));
}

// "Side" leads to side-area, and as nothing is linked there the area's own name is handed to the
// creator as the content id. Hiding by the same name has to resolve the same way to find the view
// again.
TEST_F(WindowZonesTest, ANameOfAnUnlinkedAreaNamesTheAreaAsContent)
{
	handler->showRodarid("Side", zoneWindow);
	EXPECT_NE(contentIn(boxA, "side-area"), nullptr);
	EXPECT_EQ(creator.log.front(), "create side-area");
	// Unlinked contents get no zone.
	EXPECT_FALSE(zoneOf("box-a", "side-area"));
	handler->hideRodarid("Side", zoneWindow);
	EXPECT_EQ(contentIn(boxA, "side-area"), nullptr);
}

// The zone belongs to the container where the content is found at scan time, not to the one its
// link names. As list was the only content in box-a, the scan also drops the entry of that
// container.
TEST_F(WindowZonesTest, ARescanFollowsAContentIntoAnotherContainer)
{
	handler->showRodarid("List", zoneWindow);
	ASSERT_TRUE(zoneOf("box-a", "list"));
	UView* list = contentIn(boxA, "list");
	ASSERT_NE(list, nullptr);
	// The user drags it below: into box-b.
	// The container's reference passes from one to the other.
	boxA->removeView(list);
	boxB->addView(list);
	handler->rescan(zoneWindow);
	EXPECT_TRUE(zoneOf("box-b", "list"));
	Entity::WidgetStatusRef state = handler->findState(zoneWindow);
	EXPECT_EQ(state->containers.count("box-a"), 0u) << "an empty container goes";
}

TEST_F(WindowZonesTest, StoredStateRestoresIntoTheContainersThereAreNow)
{
	handler->showRodarid("Pane", zoneWindow);
	contentIn(boxB, "pane")->setLayoutSpec({{150, 50}, {20, 50}, {300, 50}});
	handler->rescan(zoneWindow);
	IPtr<FAttributes> stored = owned(new FAttributes);
	// Saved while the pane is open and 150 wide, so both facts have to come back from the tree
	// later.
	handler->saveState(zoneWindow, *stored);
	// The pane was stored in a container that the window no longer has.
	FAttributes* container = stored->nextFromSubList("Containers");
	ASSERT_NE(container, nullptr);
	container->setString8("Container-identifier", "old-box");
	// The list call hands out a reference that the test must give back.
	container->release();
	// Reading the first container moved the list's cursor; without rewinding, the next reader
	// would start behind it and miss the only container.
	stored->rewindAllLists();
	handler->hideRodarid("Pane", zoneWindow);
	// Emptied after the hiding, so that the comparison below sees only what the restoring did.
	creator.log.clear();

	// No container is called old-box now, so the pane goes to the container that holds its linked
	// area, box-b. The width of 150 is still applied, and no zone is left under the old name.
	EXPECT_TRUE(handler->restoreState(zoneWindow, *stored));
	UView* pane = contentIn(boxB, "pane");
	ASSERT_NE(pane, nullptr);
	EXPECT_DOUBLE_EQ(pane->getLayoutSpec().size.width, 150);
	EXPECT_TRUE(zoneOf("box-b", "pane"));
	EXPECT_FALSE(zoneOf("old-box", "pane"));
	// The content was closed, so it is built and inserted anew, without a "restored" entry.
	EXPECT_EQ(creator.log, (std::vector<std::string>{"create pane", "inserted pane"}));

	// Stored closed: an open content is taken out; a stored unknown content is dropped.
	IPtr<FAttributes> closed = owned(new FAttributes);
	closed->setInt64("Version", 1);
	auto* box = new FAttributes;
	box->setString8("Container-identifier", "box-b");
	auto* zone = new FAttributes;
	zone->setString8("Zone-identifier", "pane");
	// Zero stands for closed: the open pane is removed from box-b, while its zone stays in the
	// state so that it can be opened again.
	zone->setInt64("ExistanceState", 0);
	box->addToSubList("Zones", zone);
	auto* stray = new FAttributes;
	stray->setString8("Zone-identifier", "stranger");
	box->addToSubList("Zones", stray);
	closed->addToSubList("Containers", box);
	EXPECT_TRUE(handler->restoreState(zoneWindow, *closed));
	EXPECT_EQ(contentIn(boxB, "pane"), nullptr);
	EXPECT_TRUE(zoneOf("box-b", "pane"));
	EXPECT_FALSE(zoneOf("box-b", "stranger"));

	// A tree without a version is refused. The refusal also empties the containers known so far,
	// so a caller cannot count on the earlier state after a false result.
	IPtr<FAttributes> unusable = owned(new FAttributes);
	EXPECT_FALSE(handler->restoreState(zoneWindow, *unusable));
	EXPECT_TRUE(handler->findState(zoneWindow)->containers.empty());
}

// A stored size is taken per dimension: only where the content may be resized and the size
// lies within its limits, so a size outside them leaves that dimension alone.
TEST_F(WindowZonesTest, StoredSizesApplyPerDimensionWithinTheLimits)
{
	handler->showRodarid("Pane", zoneWindow);
	UView* pane = contentIn(boxB, "pane");
	ASSERT_NE(pane, nullptr);
	const UI::SizeLimits resizable{{100, 50}, {20, 30}, {300, 90}};
	// The same minimum and maximum height makes that dimension not resizable, so a stored height
	// of 80 is ignored and 50 remains, while the width of 150 is taken.
	const UI::SizeLimits fixedHeight{{100, 50}, {20, 50}, {300, 50}};
	const struct
	{
		UI::SizeLimits spec;
		double width, height;
		// The expected size. In the second case 400 exceeds the maximum of 300, so the width stays
		// 100 and the height of 80 is still taken. In the third, 10 is below the minimum of 30, so
		// only the height stays at 50. The fourth, 300 by 30, lies exactly on both limits and is
		// accepted.
		double takenWidth, takenHeight;
	} cases[] = {
	    {resizable, 150, 80, 150, 80}, {resizable, 400, 80, 100, 80}, {resizable, 150, 10, 150, 50},
	    {resizable, 300, 30, 300, 30}, {fixedHeight, 150, 80, 150, 50},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
		// Puts the size back to 100 by 50 for each case; otherwise a dimension left alone would
		// show the value of the case before.
		pane->setLayoutSpec(c.spec);
		IPtr<FAttributes> stored = owned(new FAttributes);
		stored->setInt64("Version", 1);
		auto* box = new FAttributes;
		box->setString8("Container-identifier", "box-b");
		auto* zone = new FAttributes;
		zone->setString8("Zone-identifier", "pane");
		zone->setInt64("ExistanceState", 1);
		zone->setFloat("DefWidth", c.width);
		zone->setFloat("DefHeight", c.height);
		box->addToSubList("Zones", zone);
		stored->addToSubList("Containers", box);
		EXPECT_TRUE(handler->restoreState(zoneWindow, *stored));
		// Content that is already open is resized in place: it must be the very same view, not a
		// new one.
		ASSERT_EQ(contentIn(boxB, "pane"), pane);
		EXPECT_DOUBLE_EQ(pane->getLayoutSpec().size.width, c.takenWidth);
		EXPECT_DOUBLE_EQ(pane->getLayoutSpec().size.height, c.takenHeight);
	}
}

TEST_F(WindowZonesTest, FittingANorthWestContentKeepsTheBottomRightCorner)
{
	handler->showRodarid("Pane", zoneWindow);
	UView* pane = contentIn(boxB, "pane");
	ASSERT_NE(pane, nullptr);
	pane->getUIView()->layoutInfo.mapping->anchor = UI::kAnchorNorthWest;
	Rect bounds = desktop->getBounds();
	// Positions are relative to the desktop's corner, so the cases hold whatever its origin is. In
	// the first, 300 - 100 gives 200 and 200 - 50 gives 150. In the second, 20 - 100 and 10 - 50
	// would both be negative, so the window stops at the corner.
	struct Case
	{
		Point position;
		Point minimum;
		Point expected;
	};
	const Case cases[] = {
	    // Grows 100 across and 50 down: the top-left corner moves by that.
	    {Point(bounds.left + 300, bounds.top + 200), Point(500, 350), Point(bounds.left + 200, bounds.top + 150)},
	    // Not beyond the desktop's top-left corner.
	    {Point(bounds.left + 20, bounds.top + 10), Point(500, 350), Point(bounds.left, bounds.top)},
	};
	int32 fitted = 0;
	for(const Case& c : cases)
	{
		// The minimum of the case before, 500 by 350, has to go first, or it could keep the window
		// from returning to 400 by 300.
		zoneWindow->initMinimumSize(Point(0, 0));
		zoneWindow->setSize(Point(400, 300));
		zoneWindow->setPosition(c.position);
		// The frame can be larger than the content, so the test compares how much it grows and not
		// an absolute size.
		Point frameBefore = zoneWindow->getFrameSize();
		ASSERT_EQ(zoneWindow->getSize(), Point(400, 300));
		ASSERT_EQ(zoneWindow->getPosition(), c.position);
		// This raises the minimum but leaves the window at 400 by 300, which is the mismatch that
		// `fitWindow` then settles.
		zoneWindow->initMinimumSize(c.minimum);
		Point grow(c.minimum.x - 400, c.minimum.y - 300);
		fitted++;
		EXPECT_TRUE(handler->fitWindow(pane));
		EXPECT_EQ(zoneWindow->getPosition(), c.expected);
		EXPECT_EQ(zoneWindow->getFrameSize(), Point(frameBefore.x + grow.x, frameBefore.y + grow.y));
	}
	EXPECT_EQ(fitted, 2);
	// The window now has its minimum size, so a further call changes nothing and says so with
	// false.
	EXPECT_FALSE(handler->fitWindow(pane)) << "nothing to change";
}

TEST_F(WindowZonesTest, CommandsToggleKnownNamesOfTheActiveWindow)
{
	// The handler's answers differ: -1 for a command message that carries no action, 0 for a
	// message that is none of its business.
	IPtr<FMessage> bare = owned(new FMessage("Interpret"));
	EXPECT_EQ(handler->notify(bare), -1);
	IPtr<FMessage> other = owned(new FMessage("Timer"));
	EXPECT_EQ(handler->notify(other), 0);

	// The commands sent below name no window; they apply to the active one, so this has to come
	// first.
	zoneWindow->activate();
	auto command = [&](const char* message, const char8* category, const char8* name) {
		IPtr<FMessage> sent = owned(new FMessage(message));
		auto* action = new GAction(category, name);
		sent->setObject(GAction::kActionAttribute, action, 1);
		return handler->notify(sent);
	};
	EXPECT_EQ(command("Interpret", "View", "Pane"), 0) << "a category never added";
	handler->addCommandCategory("View");
	// The asking form answers 1 without acting, which the empty box-b on the next line shows.
	EXPECT_EQ(command("CanInterpret", "View", "Pane"), 1);
	EXPECT_EQ(contentIn(boxB, "pane"), nullptr);
	EXPECT_EQ(command("Interpret", "View", "Pane"), 1);
	EXPECT_NE(contentIn(boxB, "pane"), nullptr);
	// A known category is not enough: the name must be known to the window as well.
	EXPECT_EQ(command("Interpret", "View", "Nothing"), 0);
	handler->removeCommandCategory("View");
	EXPECT_EQ(command("Interpret", "View", "Pane"), 0);
}

// Unregistering takes the window's state away while `hideRodarid` is still working on it. The
// handler has to finish without relying on that state, with the view gone from the box.
TEST_F(WindowZonesTest, ACreatorMayUnregisterItsWindowWhileItIsTold)
{
	handler->showRodarid("Pane", zoneWindow);
	creator.onRemoved = [&]() { UViewCreator::unregisterWindow("zone-window"); };
	handler->hideRodarid("Pane", zoneWindow);
	EXPECT_FALSE(handler->findState(zoneWindow));
	EXPECT_EQ(contentIn(boxB, "pane"), nullptr);
}

TEST_F(WindowZonesTest, AGoneCreatorIsForgotten)
{
	{
		// Takes the place of the fixture's creator and dies at the end of the block, so the
		// handler must not keep a pointer to it. The window's description stays, only its creator
		// becomes null, and showing a content then builds nothing.
		TestCreator shortLived;
		shortLived.attach(zoneWindow);
	}
	EXPECT_EQ(handler->findState(zoneWindow)->creator, nullptr);
	handler->showRodarid("Pane", zoneWindow);
	EXPECT_EQ(contentIn(boxB, "pane"), nullptr);
}

// Covers what the tree looks like and how incomplete trees are read: an empty status writes its
// version and identifier but no container list at all.
TEST_F(WindowZonesTest, TheSerializerWritesAndReadsTheZoneTree)
{
	Serializer serializer;
	Entity::WidgetStatus empty("w");
	IPtr<FAttributes> tree = owned(new FAttributes);
	EXPECT_TRUE(serializer.write(empty, *tree));
	EXPECT_EQ(tree->getInt64Value("Version"), 1);
	EXPECT_STREQ(tree->getString8("Window-identifier"), "w");
	EXPECT_FALSE(tree->contains("Containers"));
	// A status without an identifier takes the one in the tree; further below, a status that
	// already has one keeps it although the tree says "other".
	Entity::WidgetStatus back;
	EXPECT_TRUE(serializer.read(back, *tree));
	EXPECT_EQ(back.identifier, "w");
	EXPECT_TRUE(back.containers.empty());

	struct Case
	{
		std::function<void(FAttributes&)> fill;
		bool exists;
		double width;
	};
	// An absent width reads as 42, an absent existence state as true. A stored state of 2 counts
	// as closed, a stored width of 0 is a real value and does not fall back to 42, and a width
	// stored as the integer 7 reads as 7.0.
	const Case cases[] = {
	    {[](FAttributes& zone) { zone.setInt64("ExistanceState", 1); }, true, 42.0},
	    {[](FAttributes& zone) { zone.setInt64("ExistanceState", 2); }, false, 42.0},
	    {[](FAttributes&) {}, true, 42.0},
	    {[](FAttributes& zone) { zone.setFloat("DefWidth", 0.0); }, true, 0.0},
	    {[](FAttributes& zone) { zone.setInt64("DefWidth", 7); }, true, 7.0},
	};
	for(const Case& c : cases)
	{
		IPtr<FAttributes> stored = owned(new FAttributes);
		stored->setInt64("Version", 1);
		stored->setString8("Window-identifier", "other");
		auto* box = new FAttributes;
		box->setString8("Container-identifier", "box");
		// Later duplicates win.
		for(int32 i = 0; i < 2; i++)
		{
			// Both entries carry the same identifier and only the second is filled, so the values
			// checked below show which one was kept.
			auto* zone = new FAttributes;
			zone->setString8("Zone-identifier", "z");
			if(i == 1)
				c.fill(*zone);
			box->addToSubList("Zones", zone);
		}
		stored->addToSubList("Containers", box);
		Entity::WidgetStatus state("kept");
		ASSERT_TRUE(serializer.read(state, *stored));
		EXPECT_EQ(state.identifier, "kept");
		Entity::ZoneRef zone = state.containers["box"]->zones["z"];
		EXPECT_EQ(zone->exists, c.exists);
		EXPECT_DOUBLE_EQ(zone->defaultWidth, c.width);
		// No case stores a height, so the fallback applies whatever happens to the width.
		EXPECT_DOUBLE_EQ(zone->defaultHeight, 42.0);
	}
	// Writing twice appends twice.
	Entity::WidgetStatus one("w");
	// `write` adds to the lists of the tree it is given and does not clear them, so a caller who
	// wants one clean copy needs a fresh tree.
	one.containers["box"] = Entity::ContainerRef::adopt(new Entity::Container("box"));
	IPtr<FAttributes> twice = owned(new FAttributes);
	serializer.write(one, *twice);
	serializer.write(one, *twice);
	EXPECT_EQ(twice->countListItems("Containers"), 2);

	// Versions below 1 are refused before anything is copied, so the identifier in the tree must
	// not show up in the status.
	for(int64 version : {int64(0), int64(-3)})
	{
		IPtr<FAttributes> refused = owned(new FAttributes);
		refused->setInt64("Version", version);
		refused->setString8("Window-identifier", "x");
		Entity::WidgetStatus untouched;
		EXPECT_FALSE(serializer.read(untouched, *refused));
		EXPECT_TRUE(untouched.identifier.empty());
	}
}

TEST_F(WindowZonesTest, RestoringFallsBackOnTheNamedSetThenOnReopening)
{
	// A usable tree restores from itself.
	IPtr<FAttributes> usable = owned(new FAttributes);
	// A version alone makes the tree usable. It names no containers, so nothing is opened.
	usable->setInt64("Version", 1);
	UViewCreator::restoreState(zoneWindow, *usable);
	EXPECT_EQ(contentIn(boxB, "pane"), nullptr);

	// The named default set of the storage name comes next.
	handler->showRodarid("Pane", zoneWindow);
	// The named set is stored while the pane is open, so hiding it afterwards does not change what
	// was stored. The call also detaches the creator, which has to be attached again before a
	// restore can build views.
	UViewCreator::storeAndDetach(zoneWindow);
	handler->hideRodarid("Pane", zoneWindow);
	creator.attach(zoneWindow);
	// Has no version and is therefore unusable, which sends the restoring on to the named set,
	// where the pane is open.
	IPtr<FAttributes> empty = owned(new FAttributes);
	UViewCreator::restoreState(zoneWindow, *empty);
	EXPECT_NE(contentIn(boxB, "pane"), nullptr);
	EXPECT_FALSE(handler->isSuspended());

	// Without any stored state the linked contents whose area asks for it open again.
	handler->hideRodarid("Pane", zoneWindow);
	IPtr<FAttributes> unusable = owned(new FAttributes);
	// Replaces the named set by an unusable one, so the second source fails too and only reopening
	// remains.
	UWindow::setNamedDefaultAttributes("zones-stored", unusable);
	UI::Area area = UI::getComposer()->findArea(*zoneWindow->getUIView(), "list-area");
	ASSERT_NE(area.mapping, nullptr);
	// Only list-area is marked, so list comes back and pane, though linked as well, stays closed.
	area.mapping->reopen = true;
	UViewCreator::restoreState(zoneWindow, *empty);
	EXPECT_NE(contentIn(boxA, "list"), nullptr);
	EXPECT_EQ(contentIn(boxB, "pane"), nullptr);
}

TEST_F(WindowZonesTest, ThePopupOfADialogStandsForTheDialog)
{
	WindowAccessor accessor;
	// The controller that dialog and popup content have in common is the link by which the
	// accessor gets from the popup to the dialog.
	IPtr<RecordingController> shared = owned(new RecordingController);
	zoneWindow->setController(shared);
	zoneWindow->activate();
	EXPECT_EQ(accessor.getActiveWindow(), zoneWindow.get());

	IPtr<UPopupWindow> popup = owned(new UPopupWindow(Rect(200, 200, 300, 250), 0, u"popup"));
	auto* content = new UBaseView(Rect(0, 0, 100, 50), 0, u"content");
	popup->addView(content);
	ASSERT_TRUE(popup->open());
	popup->setCanBecomeKey(true);
	desktop->setActiveWindow(popup);
	ASSERT_EQ(desktop->getActiveWindow(), popup.get());
	// The popup itself is never the answer here: without a controller on its content there is no
	// way to a dialog, so the result is null.
	EXPECT_EQ(accessor.getActiveWindow(), nullptr) << "a popup whose content has no controller";
	content->setController(shared);
	EXPECT_EQ(accessor.getActiveWindow(), zoneWindow.get());
	popup->closeAndRelease();
	// Both are detached before `shared` leaves the scope, so that neither refers to it when the
	// fixture closes the window.
	content->setController(nullptr);
	zoneWindow->setController(nullptr);
}

} // namespace
} // namespace Quillmark::WindowTesting
