/*
 * Tests the composer against a small view tree, with a gateway and a listener that write into one
 * journal. The composer changes the tree through the gateway and tells the listener about it, so
 * comparing the journal checks which steps ran and in which order. A mapping is either free, held
 * by a container's layout, or occupied, held by a child view; the tests follow it from one to the
 * other. SetUp() builds the tree directly through ViewContext, which leaves the journal empty for
 * the first comparison.
 */
#include "UiTestSupport.h"

#include "ui/context/Composer.h"
#include "ui/context/FrontendGateway.h"

#include <memory>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Test;

namespace {

// Shared by the gateway and the listener, so that the order between tree changes and notifications
// can be compared. It outlives a single test and is therefore cleared in SetUp().
std::vector<std::string> composerJournal;

std::string nameOf(const View& view)
{
	return view.name;
}

// The default gateway, with every call written down.
struct JournalGateway : FrontendGateway::Context
{
	// Only records the call: the views here are members or locals of the tests, so nothing may
	// delete them. addChild(), removeChild() and setShown() pass on to the default gateway
	// instead.
	bool destroyView(View& view) override
	{
		composerJournal.push_back("destroy " + nameOf(view));
		return true;
	}
	bool addChild(View& parent, View& child) override
	{
		composerJournal.push_back("add " + nameOf(child) + " to " + nameOf(parent));
		return FrontendGateway::Context::addChild(parent, child);
	}
	bool removeChild(View& parent, View& child) override
	{
		composerJournal.push_back("remove " + nameOf(child) + " from " + nameOf(parent));
		return FrontendGateway::Context::removeChild(parent, child);
	}
	void setShown(View& view, bool shown) override
	{
		composerJournal.push_back(std::string(shown ? "show " : "hide ") + nameOf(view));
		FrontendGateway::Context::setShown(view, shown);
	}
	bool layout(View& view) override
	{
		composerJournal.push_back("layout " + nameOf(view));
		return true;
	}
	bool invalidate(View& view, const Geometry::Rect&) override
	{
		composerJournal.push_back("invalidate " + nameOf(view));
		return true;
	}
};

struct JournalListener : IComposerListener
{
	void viewAdded(View& container, View& view) override
	{
		composerJournal.push_back("added " + nameOf(view) + " to " + nameOf(container));
		// Raises another event from inside the notification; its result is kept for the test to
		// compare.
		if(nest)
			nestedResult = composer->notifyCompositionChanged(nullptr);
	}
	void viewRemoving(View& parent, View& view) override
	{
		composerJournal.push_back("removing " + nameOf(view) + " from " + nameOf(parent));
	}
	void layoutChanged(View& target, ILayout* oldLayout, ILayout* newLayout) override
	{
		composerJournal.push_back("layout of " + nameOf(target));
		oldLayouts.push_back(oldLayout ? oldLayout->isInnerResize() : false); // the old one is alive
		newLayouts.push_back(newLayout);
	}
	void visibilityChanged(View& view) override { composerJournal.push_back("visibility " + nameOf(view)); }
	void compositionChanged(void*) override { composerJournal.push_back("composition"); }

	IComposer* composer = nullptr;
	bool nest = false;
	int32 nestedResult = -1;
	std::vector<bool> oldLayouts;
	std::vector<ILayout*> newLayouts;
};

Layout::MappingRef areaMapping(const char8* area)
{
	return Layout::MappingRef::adopt(new Layout::MappingBase(Layout::Mapping::kPlain, area));
}

struct NamedView : View
{
	explicit NamedView(const char8* text) { name = text; }
};

// root (layout: free "left", "right")
//   occupied ("top", mapped)
//   panel (layout: free "inner", "top")
//     item
class ComposerTest : public UiContextTest
{
protected:
	void SetUp() override
	{
		UiContextTest::SetUp();
		composerJournal.clear();
		// The record is borrowed because the gateway is a member of the fixture; TearDown() takes
		// it out of the registry before the fixture goes.
		application->registry().set(Core::makeBorrowedRecord<IFrontendGateway>(&gateway));
		composer = getComposer();
		listener.composer = composer;
		composer->addListener(&listener);

		rootLayout = installNewLayout(root);
		rootLayout->addMapping(areaMapping("left"));
		rootLayout->addMapping(areaMapping("right"));
		panelLayout = installNewLayout(panel);
		panelLayout->addMapping(areaMapping("inner"));
		panelLayout->addMapping(areaMapping("top"));
		ViewContext::addChild(root, occupied);
		// The name "top" is used twice, here as occupied and in the panel's layout as free, so the
		// lookups have to choose.
		ViewContext::setMapping(occupied, areaMapping("top"));
		ViewContext::addChild(root, panel);
		ViewContext::addChild(panel, item);
	}
	void TearDown() override
	{
		// The listener and the gateway leave before the base class tears down, since both are
		// members that the composer and the registry refer to.
		composer->removeListener(&listener);
		application->registry().remove(IFrontendGateway::interfaceName);
		UiContextTest::TearDown();
	}
	// A layout holds only its free mappings, so the count drops by one when a view takes an area.
	uint32 freeCount(StackLayout& layout) { return layout.getMappings().count; }

	JournalGateway gateway;
	JournalListener listener;
	IComposer* composer = nullptr;
	NamedView root{"root"}, occupied{"occupied"}, panel{"panel"}, item{"item"}, loose{"loose"};
	Core::RefPtr<StackLayout> rootLayout, panelLayout;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(ComposerTest, FindsFreeAreasBeforeOccupiedOnes)
{
	Area top = composer->findArea(root, "top");
	EXPECT_EQ(top.container, &panel);
	EXPECT_EQ(top.view, nullptr);
	// findArea() chose the free area although it lies deeper, in the panel; this search gives the
	// occupied one.
	Area occupiedTop = composer->findMappingArea(root, "top");
	EXPECT_EQ(occupiedTop.view, &occupied);
	EXPECT_EQ(occupiedTop.container, &root);
	EXPECT_EQ(composer->findView(root, "item"), &item);
	EXPECT_EQ(composer->findViewArea(root, "item").container, &panel);
	EXPECT_EQ(composer->findView(root, "ite"), nullptr);
	EXPECT_EQ(composer->findArea(root, "nowhere").mapping, nullptr);

	AreaList all = composer->collectAllAreas(root);
	// Five areas: left and right of the root, the occupied top, then inner and top of the panel.
	// The panel and the item have no mapping and add none.
	ASSERT_EQ(all.size(), 5u);
	EXPECT_EQ(all[0].mapping->area, "left");
	EXPECT_EQ(all[1].mapping->area, "right");
	EXPECT_EQ(all[2].view, &occupied);
	EXPECT_EQ(all[3].container, &panel);
	EXPECT_EQ(all[4].mapping->area, "top");
	EXPECT_EQ(composer->collectAreas(root, false).size(), 3u);
	// Without a layout only the children's occupied areas count.
	NamedView plain("plain"), mapped("mapped");
	ViewContext::addChild(plain, mapped);
	ViewContext::setMapping(mapped, areaMapping("m"));
	AreaList occupiedOnly = composer->collectAreas(plain, true);
	ASSERT_EQ(occupiedOnly.size(), 1u);
	EXPECT_EQ(occupiedOnly[0].view, &mapped);
}

TEST_F(ComposerTest, PlaceClearMoveAndShowTellListenersInOrder)
{
	ASSERT_TRUE(composer->placeView(root, "left", loose));
	EXPECT_EQ(loose.parent, &root);
	EXPECT_EQ(loose.layoutInfo.mapping->area, "left");
	EXPECT_EQ(freeCount(*rootLayout), 1u);
	EXPECT_EQ(composerJournal, (Strings{"add loose to root", "added loose to root"}));

	// Placing into an occupied area destroys its view and hands the mapping on.
	composerJournal.clear();
	ASSERT_TRUE(composer->placeView(root, "left", item));
	// The listener hears of a removal before the view leaves and of an addition after it has
	// arrived. The replaced view is destroyed before the new one leaves its old parent.
	EXPECT_EQ(composerJournal, (Strings{"removing loose from root", "remove loose from root", "destroy loose",
	                                    "removing item from panel", "remove item from panel", "add item to root",
	                                    "added item to root"}));
	EXPECT_EQ(item.layoutInfo.mapping->area, "left");
	EXPECT_EQ(loose.parent, nullptr);

	composerJournal.clear();
	// The item moves into the panel's free area and gives the left area back to the root's layout,
	// where it is found as free again.
	ASSERT_TRUE(composer->moveArea(root, "left", "inner"));
	EXPECT_EQ(item.parent, &panel);
	EXPECT_EQ(composer->findLayoutArea(root, "left").container, &root);

	composerJournal.clear();
	EXPECT_TRUE(composer->setAreaVisible(root, "inner", false));
	// The repeated call changes nothing, so it returns false and adds no journal entry.
	EXPECT_FALSE(composer->setAreaVisible(root, "inner", false));
	EXPECT_FALSE(composer->isAreaVisible(root, "inner"));
	EXPECT_EQ(composerJournal, (Strings{"hide item", "visibility item"}));

	composerJournal.clear();
	EXPECT_TRUE(composer->clearArea(root, "inner"));
	EXPECT_EQ(composerJournal, (Strings{"removing item from panel", "remove item from panel", "destroy item"}));
	EXPECT_EQ(composer->findLayoutArea(root, "inner").container, &panel);
	// The area is free again, and an area without a view can be neither cleared nor moved and does
	// not count as visible.
	EXPECT_FALSE(composer->clearArea(root, "inner"));
	EXPECT_FALSE(composer->moveArea(root, "inner", "left"));
	EXPECT_FALSE(composer->isAreaVisible(root, "inner"));
}

TEST_F(ComposerTest, LayoutsChangeOnlyWhenDifferent)
{
	EXPECT_FALSE(composer->setLayout(root, rootLayout.get()));
	EXPECT_TRUE(composerJournal.empty());
	auto replacement = Core::RefPtr<StackLayout>::adopt(new StackLayout);
	// Marks the old layout so that the listener can show it was still readable during the
	// notification.
	rootLayout->innerResize = true;
	StackLayout* old = rootLayout.get();
	rootLayout.reset(); // the core holds the only reference now
	EXPECT_TRUE(composer->setLayout(root, replacement.get()));
	EXPECT_EQ(root.layout, replacement.get());
	EXPECT_EQ(listener.oldLayouts, (std::vector<bool>{true}));
	EXPECT_NE(listener.newLayouts.front(), old);
	// By name: the layout of the named view's parent.
	EXPECT_TRUE(composer->setLayoutAt(root, nullptr, "item"));
	EXPECT_EQ(panel.layout, nullptr);
	EXPECT_FALSE(composer->setLayoutAt(root, nullptr, "missing"));
}

TEST_F(ComposerTest, MendedPlacementsLeaveTheTreeWhole)
{
	// Into the area it already fills (also a move onto itself): nothing happens.
	ASSERT_TRUE(composer->placeView(root, "right", loose));
	composerJournal.clear();
	EXPECT_TRUE(composer->placeView(root, "right", loose));
	EXPECT_TRUE(composer->moveArea(root, "right", "right"));
	EXPECT_TRUE(composerJournal.empty());
	EXPECT_EQ(loose.parent, &root);
	EXPECT_EQ(loose.layoutInfo.mapping->area, "right");

	// A container cannot go into an area inside itself.
	EXPECT_FALSE(composer->placeView(root, "inner", panel));
	EXPECT_FALSE(composer->placeView(root, "left", root));
	EXPECT_EQ(panel.parent, &root);
	EXPECT_EQ(root.parent, nullptr);
	// Nor into the place of a view that holds it: destroying the holder would take it along.
	NamedView holder("holder"), held("held");
	ViewContext::addChild(holder, held);
	ASSERT_TRUE(composer->placeView(root, "left", holder));
	EXPECT_FALSE(composer->placeView(root, "left", held));
	EXPECT_EQ(held.parent, &holder);
	EXPECT_EQ(holder.parent, &root);

	// An occupied area whose container has no layout is refused before anything moves.
	NamedView bare("bare"), tenant("tenant");
	ViewContext::addChild(bare, tenant);
	ViewContext::setMapping(tenant, areaMapping("bare-area"));
	composerJournal.clear();
	EXPECT_FALSE(composer->placeView(bare, "bare-area", loose));
	EXPECT_EQ(tenant.parent, &bare);
	EXPECT_EQ(loose.parent, &root);
	EXPECT_TRUE(composerJournal.empty());

	// A placed view without a mapping leaves no empty entry in its old parent's layout.
	NamedView unmapped("unmapped");
	ViewContext::addChild(panel, unmapped);
	ASSERT_TRUE(composer->placeView(root, "inner", unmapped));
	// The unmapped view took inner, so just top remains; putting a null mapping back would have
	// made the count 2.
	ILayout::MappingList left = panelLayout->getMappings();
	ASSERT_EQ(left.count, 1u);
	EXPECT_EQ(left.first[0]->area, "top");
	EXPECT_TRUE(composer->clearArea(root, "inner")); // the mapping goes back, the core stays ours
	EXPECT_EQ(panelLayout->getMappings().count, 2u);
}

TEST_F(ComposerTest, WithoutAreaFinderNothingIsFoundOrChanged)
{
	getRootContext()->registry().remove(IAreaFinder::interfaceName);
	EXPECT_EQ(composer->findView(root, "item"), nullptr);
	EXPECT_TRUE(composer->collectAllAreas(root).empty());
	EXPECT_FALSE(composer->placeView(root, "left", loose));
	EXPECT_FALSE(composer->setLayoutAt(root, nullptr, "item"));
	EXPECT_TRUE(composerJournal.empty());
	// The same composer finds the view again once the finder is installed, so it looks the finder
	// up on use instead of keeping it.
	AreaFinder::install(getRootContext()->registry());
	EXPECT_EQ(composer->findView(root, "item"), &item);
}

TEST_F(ComposerTest, EventsCausedDuringANotificationAreLost)
{
	listener.nest = true;
	ASSERT_TRUE(composer->placeView(root, "left", loose));
	// 2 is the answer to an event raised during another notification, which is dropped and leaves
	// no "composition" in the journal; outside a notification the same call returns 1.
	EXPECT_EQ(listener.nestedResult, 2);
	EXPECT_EQ(composerJournal, (Strings{"add loose to root", "added loose to root"}));
	composerJournal.clear();
	EXPECT_EQ(composer->notifyCompositionChanged(nullptr), 1);
	EXPECT_EQ(composerJournal, (Strings{"composition"}));
	// SetUp() has already added this listener, and a second registration is refused.
	EXPECT_FALSE(composer->addListener(&listener));
}

TEST_F(ComposerTest, DeepRelayoutVisitsEachContainerOnce)
{
	// Containers are laid out parent before child, and invalidation happens once, at the root,
	// after the last layout.
	FrontendGateway::relayout(root, true);
	// occupied and item have no layout, but are containers all the same.
	EXPECT_EQ(composerJournal, (Strings{"layout root", "layout occupied", "layout panel", "layout item", "invalidate root"}));
	composerJournal.clear();
	FrontendGateway::relayout(root, false);
	EXPECT_EQ(composerJournal, (Strings{"layout root", "invalidate root"}));
}

TEST_F(ComposerTest, DeepChainsAreSearchedWithoutRecursion)
{
	// Deep enough that a search with one stack frame per level would risk running out of stack.
	constexpr int kDepth = 100000;
	std::vector<std::unique_ptr<NamedView>> chain;
	chain.reserve(kDepth);
	for(int i = 0; i < kDepth; i++)
	{
		chain.push_back(std::make_unique<NamedView>(""));
		if(i > 0)
			ViewContext::addChild(*chain[i - 1], *chain.back());
	}
	chain.back()->name = "deepest";
	ViewContext::setMapping(*chain.back(), areaMapping("deep"));
	EXPECT_EQ(composer->findView(*chain.front(), "deepest"), chain.back().get());
	EXPECT_EQ(composer->collectAllAreas(*chain.front()).size(), 1u);
	// The container is the parent of the deepest view, at index 100000 - 2 = 99998.
	EXPECT_EQ(composer->findArea(*chain.front(), "deep").container, chain[kDepth - 2].get());
	// Taking views off the back destroys a child before its parent, an order the vector's own
	// destructor does not promise.
	while(!chain.empty())
		chain.pop_back();
}
