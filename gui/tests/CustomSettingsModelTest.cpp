// Custom-settings items and models: the tree operations, priorities, the stored item states and
// their damage, reset and the default test, the notification passes and lifetimes, the stored
// form through the preference manager, and the preset handler.

#include "ViewTestSupport.h"

#include "archive/FAttributes.h"
#include "components/FDefaultPool.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "gui/UpdateTimer.h"
#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/preferences/PreferenceManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace Quillmark::CustomSettings {
namespace {

// Builds small item trees, changes them directly, through a model or from stored attributes, and
// compares the child order, the item flags and the log of the listeners. makeItem gives loose
// items, while the fixture's makeModel gives a finished model whose state at finishSetup() is the
// default for later comparisons. Deferred notices wait in the job queue until drain() runs it, so
// tests drain and clear the log before the part they check. Listeners are plain local objects and
// leave the model's list before they are destroyed, unless the model goes first.
ItemPtr makeItem(const char* name, int32 type = kItemTemplate, int32 style = 0, const char* id = "")
{
	ItemDesc desc;
	desc.name = name;
	desc.type = type;
	desc.style = style;
	desc.id = id;
	return ItemImpl::make(desc);
}

// Gives the direct children in list order, so one comparison checks both membership and order.
std::string childNames(const Item& item)
{
	std::string names;
	for(const ItemPtr& child : item.getChildren())
		names += (names.empty() ? "" : ",") + child->getName();
	return names;
}

// Records what it hears, in one shared log, and may act during a pass.
class Listener : public IModelListener
{
public:
	// The log is held by reference, so entries of several listeners show their order among each
	// other; the vector has to outlive them.
	Listener(std::string label, int32 stage, std::vector<std::string>& log) : label(std::move(label)), stage(stage), log(log) {}
	void modelChanged(Model*) override
	{
		log.push_back(label + ":changed");
		// Runs after the entry is written, so whatever the callback triggers is logged behind it.
		if(onChanged)
			onChanged();
	}
	void itemAdded(Item* item) override { log.push_back(label + ":added " + item->getName()); }
	void itemRemoved(Item* item) override { log.push_back(label + ":removed " + item->getName()); }
	void modelViewOpened(Model*) override { log.push_back(label + ":opened"); }
	void modelViewClosed() override { log.push_back(label + ":closed"); }
	// Stage 0 hears a model notice before stage 1, whatever the order of registration.
	int32 getNotificationStage() override { return stage; }

	std::string label;
	int32 stage;
	std::vector<std::string>& log;
	std::function<void()> onChanged;
};

class CustomSettingsModelTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		// Read before the event queue is registered, because TearDown puts back the worker that
		// was there before the test.
		previousWorker = Threading::getJobQueue().getWorker();
		::Quillmark::Model::registerDefaultEventQueue(*application, ::Quillmark::Model::getNoQueueWorker());
	}
	// The order matters: waiting jobs run while the queue and the application still exist, then
	// the queue is unregistered, the old worker restored, and the base torn down last.
	void TearDown() override
	{
		drain();
		application->registry().remove(Core::StringView(::Quillmark::Model::IEventQueue::interfaceName));
		Threading::getJobQueue().setWorker(previousWorker);
		ViewTest::TearDown();
	}
	// A job may queue further jobs, so the queue is run until a pass processes none.
	static void drain()
	{
		while(Threading::getJobQueue().processAll() > 0)
		{
		}
	}
	// Root children a, b (with b1, b2 below), c; set up.
	ModelImplPtr makeModel(int32 bStyle = 0)
	{
		ModelImplPtr model = ModelImpl::make();
		model->name = "Toolbar";
		model->addItem(makeItem("a"));
		ItemPtr b = makeItem("b", kItemTemplate, bStyle);
		b->addChild(makeItem("b1"));
		b->addChild(makeItem("b2"));
		model->addItem(b);
		model->addItem(makeItem("c", kItemTemplate, kItemSizable));
		// The state at this call, b's style included, is what isDefault() and reset() go by later.
		model->finishSetup();
		return model;
	}

	::Quillmark::Model::IQueueWorker* previousWorker = nullptr;
	std::vector<std::string> log;
};

TEST_F(CustomSettingsModelTest, ItemsTakeTheirKindNameAndPlaceFromTheDescription)
{
	struct Case
	{
		const char* name;
		int32 type;
		const char* focusID;
		const char* expectedName;
		int32 expectedType;
		// Too few or too many kinds leave an item outside the tree: left-only has no kind bit,
		// both has two.
		bool placed;
	} cases[] = {
	    {"t", kItemTemplate, "", "t", kItemTemplate, true},
	    {"", 0, "focus", "focus", kItemTemplate, true},            // no type: a template; no name: the focus id
	    {"", kItemRoot, "focus", "Root", kItemRoot, false},        // a root replaces the root instead
	    {"left-only", kItemLeft, "", "left-only", kItemLeft, false}, // no kind bit: heard, not placed
	    {"both", kItemControl | kItemWidget, "", "both", kItemControl | kItemWidget, false},
	    {"w", kItemWidget, "", "w", kItemWidget, true},
	    {"d", kItemDivider, "", "d", kItemDivider, true},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.expectedName);
		ModelImplPtr model = ModelImpl::make();
		Listener listener("l", 0, log);
		model->addListener(&listener);
		ItemDesc desc;
		desc.name = c.name;
		desc.type = c.type;
		desc.focusID = c.focusID;
		ItemPtr item = ItemImpl::make(desc);
		EXPECT_EQ(item->getName(), c.expectedName);
		EXPECT_EQ(item->getTypeFlags(), c.expectedType);
		// The log belongs to the fixture and still holds what earlier cases wrote.
		log.clear();
		model->addItem(item);
		// The notice comes even when the item got no place in the tree.
		EXPECT_EQ(log, std::vector<std::string>{"l:added " + std::string(c.expectedName)});
		EXPECT_EQ(model->getRootItem()->isChild(item), c.placed);
		if(c.placed)
			EXPECT_EQ(item->getInsertIndex(), 0);
		// listener is destroyed before model at the end of the pass, so it has to leave the list
		// first.
		model->removeListener(&listener);
	}
}

TEST_F(CustomSettingsModelTest, TheChildOperationsKeepTheTreeFiniteAndTheParentLinksTrue)
{
	ItemPtr root = makeItem("Root", kItemRoot);
	ItemPtr a = makeItem("a");
	ItemPtr a1 = makeItem("a1");
	root->addChild(a);
	a->addChild(a1);
	EXPECT_EQ(a1->getRootItem(), root.get());
	// Levels count from the root's children: 0 for a, 1 for a1, and -1 for an item without a
	// parent.
	EXPECT_EQ(a->getLevel(), 0);
	EXPECT_EQ(a1->getLevel(), 1);
	EXPECT_EQ(makeItem("alone")->getLevel(), -1);

	// Below itself or below its own descendant: refused, nothing changes.
	EXPECT_FALSE(a1->addChild(a));
	// The refused calls would each close a loop: a below its own child, a below itself, root below
	// its grandchild. A walk down such a tree would never end.
	EXPECT_FALSE(a->insertChild(a, 0));
	EXPECT_FALSE(a1->insertChildBefore(root, nullptr));
	EXPECT_EQ(a->getParent(), root.get());
	EXPECT_EQ(a1->countChildren(), 0);

	// Index 0 puts an item first, an index beyond the end appends.
	ItemPtr first = makeItem("first");
	ItemPtr last = makeItem("last");
	// The list grows from "a" to "first,a" and "first,a,last"; before-a then goes in front of a.
	root->insertChild(first, 0);
	root->insertChild(last, 99);
	root->insertChildBefore(makeItem("before-a"), a);
	EXPECT_EQ(childNames(*root), "first,before-a,a,last");

	// Moves: the key among the items puts them at the end, as does an unknown key after.
	ItemNode moving;
	// a is both the key and one of the moved items. Taking the two out leaves "before-a,last", and
	// with no key left to go before, they are appended in the order given here.
	moving.items = {a, first};
	root->moveChildrenBefore(a, moving);
	EXPECT_EQ(childNames(*root), "before-a,last,a,first");
	// The key is the first argument, the moved item the second. The stranger is not in the list,
	// so last goes to the end.
	root->moveChildAfter(makeItem("stranger"), last);
	EXPECT_EQ(childNames(*root), "before-a,a,first,last");
	root->moveChildBefore(a, last);
	EXPECT_EQ(childNames(*root), "before-a,last,a,first");

	// A child held elsewhere outlives its parent and names no freed item (ASan).
	ItemPtr heldChild = a1;
	// The removal clears the parent link while heldChild keeps the item, which goes back below a
	// afterwards.
	a->removeChild(a1);
	EXPECT_EQ(heldChild->getParent(), nullptr);
	a->addChild(heldChild);
	ItemPtr orphan = makeItem("orphan");
	{
		// parent dies at the end of this block while orphan lives on. The link must be cleared by
		// then, or getParent() would return a freed address.
		ItemPtr parent = makeItem("parent");
		parent->addChild(orphan);
	}
	EXPECT_EQ(orphan->getParent(), nullptr);
	EXPECT_EQ(orphan->getRootItem(), nullptr);

	// The collecting operations hand out lists of their own.
	Filters::ItemAnyFilter any;
	ItemNodePtr all = root->collectDescendants(any);
	// The walk gives before-a, last, a, a1, first: five items, with a1 at index 3 directly after
	// its parent.
	EXPECT_EQ(all->items.size(), 5u);
	EXPECT_EQ(all->items[3]->getName(), "a1") << "pre-order";
}

TEST_F(CustomSettingsModelTest, PrioritiesPutAlignedControlsAtTheEndsAndNumberTheAutomaticOnes)
{
	ModelImplPtr model = ModelImpl::make();
	struct Case
	{
		const char* name;
		int32 type;
		int32 priority;
		// An aligned control gets 100000 for right or bottom and -100000 for left or top, in place
		// of the 0 it was given. The items with -1000000 are numbered 0, 10, 20 in the order of
		// adding, counting only each other, so auto2 gets 10 although it is the fifth item. The 5
		// of plain stays.
		int32 expected;
	} cases[] = {
	    {"plain", kItemTemplate, 5, 5},
	    {"auto1", kItemTemplate, -1000000, 0},
	    {"right", kItemControl | kItemRight, 0, 100000},
	    {"left", kItemControl | kItemLeft, 0, -100000},
	    {"auto2", kItemWidget, -1000000, 10},
	    {"both", kItemControl | kItemLeft | kItemBottom, 0, 100000}, // right or bottom wins
	    {"top", kItemControl | kItemTop, 0, -100000},
	    {"auto3", kItemDivider, -1000000, 20},
	    {"tie", kItemTemplate, 5, 5},
	};
	for(const Case& c : cases)
	{
		ItemPtr item = makeItem(c.name, c.type);
		item->setPriority(c.priority);
		model->addItem(item);
	}
	model->finishSetup();
	for(const Case& c : cases)
		EXPECT_EQ(model->findItem(Filters::ItemTargetIDFilter(c.name))->getPriority(), c.expected) << c.name;
	// In numbers: -100000 twice, 0, 5, 5, 10, 20, then 100000 twice. Items of equal priority must
	// keep their places, as plain does before tie.
	EXPECT_EQ(childNames(*model->getRootItem()), "left,top,auto1,plain,tie,auto2,auto3,right,both")
	    << "ascending, equal priorities in their list order";
}

TEST_F(CustomSettingsModelTest, TheStoredFormKeysSiblingsAndCountsOnlyNamedItems)
{
	// Writes what it is called with, so each Extra entry shows which item or model it was made
	// for.
	class Handler : public IPersistenceHandler
	{
	public:
		tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
		// The handler lives on the stack, so the counts are constants and release() deletes
		// nothing.
		uint32 addRef() override { return 1; }
		uint32 release() override { return 1; }
		void storeItemState(const std::string& itemID, FAttributes& attributes) override
		{
			attributes.setString8("ID", itemID.c_str());
		}
		void storeModelState(const std::string& modelName, FAttributes& attributes) override
		{
			attributes.setString8("Model", modelName.c_str());
		}
	} handler;

	ModelImplPtr model = ModelImpl::make();
	model->name = "Zone";
	model->persistenceHandler = &handler;
	// Siblings of one name are told apart by their ID: the keys become "twin|a", "twin|b" and,
	// without an ID, plain "twin".
	model->addItem(makeItem("twin", kItemTemplate, 0, "a"));
	model->addItem(makeItem("twin", kItemTemplate, kItemHidden, "b"));
	model->addItem(makeItem("twin", kItemTemplate, kItemSizable, ""));
	// There is no focus ID to stand in for the name, so the name stays empty and gives no key to
	// store the item under.
	ItemDesc unnamed;
	unnamed.name = "";
	model->addItem(ItemImpl::make(unnamed));
	ItemPtr group = makeItem("group");
	group->addChild(makeItem("inner", kItemTemplate, 0, "x"));
	model->addItem(group);
	// An empty ID fits several items, so the third twin is passed along as well. The 40 found
	// under "twin" below shows that it was the one hit.
	model->findItem(Filters::ItemIDFilter(""), model->getRootItem()->getChild(2))->setUserSize(40);
	model->finishSetup();

	IPtr<FAttributes> stored(new FAttributes, false);
	model->storeSettings(stored);
	EXPECT_EQ(stored->count(), 5) << "three twins, the group and the model's Extra; the unnamed item is left out";
	FAttributes* a = stored->getAttributes("twin|a");
	FAttributes* b = stored->getAttributes("twin|b");
	FAttributes* plain = stored->getAttributes("twin");
	// All three are dereferenced below, so a null one has to end the test here.
	ASSERT_TRUE(a && b && plain);
	EXPECT_EQ(a->getInt64Value("Order"), 0);
	// A visible item writes no "Hidden" and one without a user size no "UserSize"; on reading, an
	// absent "Hidden" means shown.
	EXPECT_FALSE(a->contains("Hidden"));
	EXPECT_FALSE(a->contains("UserSize"));
	EXPECT_STREQ(a->getAttributes("Extra")->getString8("ID"), "a");
	EXPECT_EQ(b->getInt64Value("Hidden"), 1);
	EXPECT_EQ(b->getInt64Value("Order"), 1);
	EXPECT_EQ(plain->getInt64Value("UserSize"), 40);
	EXPECT_EQ(plain->getInt64Value("Order"), 2);
	FAttributes* groupState = stored->getAttributes("group");
	ASSERT_NE(groupState, nullptr);
	// The group is the fifth child but the fourth named one, which gives 3 when counted from 0.
	EXPECT_EQ(groupState->getInt64Value("Order"), 3) << "the unnamed item is not counted";
	FAttributes* children = groupState->getAttributes("Children");
	ASSERT_NE(children, nullptr);
	EXPECT_STREQ(children->getAttributes("Extra")->getString8("Model"), "Zone") << "Extra at every level";
	EXPECT_STREQ(stored->getAttributes("Extra")->getString8("Model"), "Zone");

	// Read back into a fresh model of the same items, the top-level Extra is the model's.
	ModelImplPtr other = ModelImpl::make();
	// This model has only the twins a and b, so the stored "twin" and "group" match no item and
	// must do no harm.
	other->addItem(makeItem("twin", kItemTemplate, 0, "a"));
	other->addItem(makeItem("twin", kItemTemplate, 0, "b"));
	other->finishSetup();
	other->applySettings(stored);
	EXPECT_TRUE(other->getRootItem()->getChild(1)->isHidden());
	ASSERT_TRUE(other->extraData);
	EXPECT_STREQ(other->extraData->getString8("Model"), "Zone");
}

TEST_F(CustomSettingsModelTest, StoredOrdersReorderOnlyWhenWholeAndNeverMoveAFixedItem)
{
	// Stored orders of a, b, c (b fixed in the third case), then the expected child order.
	struct Case
	{
		const char* label;
		// Orders apply as a whole or not at all: {2, 1, INT_MAX} changes nothing, although the
		// first two values alone would be usable. Gaps are allowed, since only the sequence
		// counts: 4, 0, 2 sorts to b, c, a. The fixed b would go from place 1 to place 0, which
		// also cancels the whole reordering.
		int64 orders[3];
		int32 bStyle;
		const char* expected;
	} cases[] = {
	    {"equal", {0, 1, 2}, 0, "a,b,c"},
	    {"swapped", {1, 0, 2}, 0, "b,a,c"},
	    {"a fixed item would move", {1, 0, 2}, kItemFixed, "a,b,c"},
	    {"two claim one place", {0, 0, 1}, 0, "a,b,c"},
	    {"an order beyond the stored entries", {2, 1, INT_MAX}, 0, "a,b,c"},
	    {"a gap", {4, 0, 2}, 0, "b,c,a"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		ModelImplPtr model = makeModel(c.bStyle);
		IPtr<FAttributes> stored(new FAttributes, false);
		const char* names[] = {"a", "b", "c"};
		for(int i = 0; i < 3; i++)
		{
			IPtr<FAttributes> state(new FAttributes, false);
			state->setInt64("Order", c.orders[i]);
			// With kShared the list holds a reference of its own, so the entry survives when state
			// goes out of scope at the end of the pass.
			stored->setObject(names[i], state, FAttributes::kShared);
		}
		// Two more entries that match nothing make room for the gap case's order 4.
		stored->setObject("gone1", IPtr<FAttributes>(new FAttributes, false), FAttributes::kShared);
		stored->setObject("gone2", IPtr<FAttributes>(new FAttributes, false), FAttributes::kShared);
		model->applySettings(stored);
		EXPECT_EQ(childNames(*model->getRootItem()), c.expected);
	}
}

TEST_F(CustomSettingsModelTest, DamagedOrMissingStatesReadAsAbsent)
{
	ModelImplPtr model = makeModel();
	Item* a = model->findItem(Filters::ItemTargetIDFilter("a"));
	Item* c = model->findItem(Filters::ItemTargetIDFilter("c"));
	// Hidden beforehand, so that in the first pass only the absent "Hidden" entry can have shown
	// it again.
	a->setHidden(true);
	struct Case
	{
		// A size out of range reads as 0 and is not cut to a limit: -5 and 1000000000 both give 0,
		// while 32767 is still accepted.
		int64 userSize;
		int32 expected;
	} sizes[] = {{-5, 0}, {1000000000, 0}, {32767, 32767}, {120, 120}};
	// The rows run on one model in turn, so each state also has to replace the size that the row
	// before left.
	for(const Case& size : sizes)
	{
		IPtr<FAttributes> stored(new FAttributes, false);
		IPtr<FAttributes> aState(new FAttributes, false);
		aState->setInt64("Order", 0); // no "Hidden": shown
		stored->setObject("a", aState, FAttributes::kShared);
		IPtr<FAttributes> cState(new FAttributes, false);
		cState->setInt64("UserSize", size.userSize);
		cState->setInt64("Hidden", 7); // 1 or more hides
		stored->setObject("c", cState, FAttributes::kShared);
		model->applySettings(stored);
		EXPECT_FALSE(a->isHidden());
		EXPECT_TRUE(c->isHidden());
		EXPECT_EQ(c->getUserSize(), size.expected) << size.userSize;
		EXPECT_EQ(childNames(*model->getRootItem()), "a,b,c") << "a missing order leaves the order";
	}
}

TEST_F(CustomSettingsModelTest, TheDefaultTestSeesNamesOrderAndVisibilityButNotSizes)
{
	// Without finishSetup() there is no default tree to differ from, and reset() answers true, its
	// sign that nothing had to be done.
	ModelImplPtr never = ModelImpl::make();
	never->addItem(makeItem("x"));
	EXPECT_TRUE(never->isDefault()) << "never set up";
	EXPECT_TRUE(never->reset());

	// Hidden is b's default here, so showing it will be the change.
	ModelImplPtr model = makeModel(kItemHidden);
	Item* c = model->findItem(Filters::ItemTargetIDFilter("c"));
	c->setMaxSize(200);
	// The 300 is cut to the maximum of 200. The size now differs from the one at set-up, yet the
	// model still counts as default.
	model->setItemUserSize(c, 300);
	EXPECT_EQ(c->getUserSize(), 200) << "within the view's limits";
	EXPECT_TRUE(model->isDefault());
	EXPECT_TRUE(model->reset()) << "nothing to reset";

	Item* b1 = model->findItem(Filters::ItemTargetIDFilter("b1"));
	// b1 has changed, but nothing on show has, since its parent is hidden.
	b1->setHidden(true);
	EXPECT_TRUE(model->isDefault()) << "below a hidden item";
	// Two differences come to light at once: b is shown against its default, and b1 is no longer
	// shown below it.
	model->showAll();
	EXPECT_FALSE(model->findItem(Filters::ItemTargetIDFilter("b"))->isHidden());
	EXPECT_TRUE(b1->isHidden()) << "showAll touches only the root's children";
	EXPECT_FALSE(model->isDefault());
	std::vector<std::string> names;
	// Lists the root's children only: b2 is visible as well but does not appear.
	EXPECT_TRUE(model->getVisibleItemNames(names));
	EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));

	// Here false means that there was something to reset. The item is looked up by name again
	// afterwards, so the check holds even if the reset put new items in place.
	EXPECT_FALSE(model->reset());
	EXPECT_TRUE(model->isDefault());
	EXPECT_TRUE(model->findItem(Filters::ItemTargetIDFilter("b"))->isHidden()) << "the default tree back";
}

TEST_F(CustomSettingsModelTest, NoticesRunInTwoStagesLaterAndAtOnceInsideAPass)
{
	// A model without listeners has to accept a notice both at once and deferred.
	ModelImplPtr quiet = ModelImpl::make();
	quiet->modelHasChanged(false);
	quiet->modelViewOpened(true);
	drain();

	ModelImplPtr model = makeModel();
	// Registered before early but in stage 1, so the log shows that the stage decides and not the
	// registration.
	Listener late("late", 1, log);
	Listener early("early", 0, log);
	model->addListener(&late);
	EXPECT_FALSE(model->addListener(&late));
	model->addListener(&early);
	// Runs off whatever the set-up left in the queue, so that the log starts with the notices of
	// this test.
	drain();
	log.clear();

	model->modelHasChanged(true);
	EXPECT_TRUE(log.empty()) << "deferred";
	drain();
	EXPECT_EQ(log, (std::vector<std::string>{"early:changed", "late:changed"}));

	// A deferred notice asked for during a pass runs at once, inside it.
	log.clear();
	// Limits the nested notice to the first call.
	bool once = true;
	early.onChanged = [&] {
		if(std::exchange(once, false))
			model->modelViewOpened(true);
	};
	model->modelHasChanged(false);
	// The nested notice passes through both stages while the outer one stands between them, so
	// late hears "opened" before it hears "changed".
	EXPECT_EQ(log, (std::vector<std::string>{"early:changed", "early:opened", "late:opened", "late:changed"}));

	log.clear();
	early.onChanged = nullptr;
	model->modelViewClosed(false);
	// Item notices do not follow the stages: they reach the listeners in the order of
	// registration, late before early.
	model->removeItems(Filters::ItemTargetIDFilter("b2"));
	EXPECT_EQ(log, (std::vector<std::string>{"early:closed", "late:closed", "late:removed b2", "early:removed b2"}));
	EXPECT_EQ(childNames(*model->findItem(Filters::ItemTargetIDFilter("b"))), "b1");
	// Both listeners are destroyed before model, so they must leave its list first.
	model->removeListener(&late);
	model->removeListener(&early);
}

TEST_F(CustomSettingsModelTest, ListenersAndModelsMayGoWhileNoticesRun)
{
	ModelImplPtr model = makeModel();
	drain();
	Listener first("first", 0, log);
	Listener second("second", 0, log);
	Listener third("third", 1, log);
	model->addListener(&first);
	model->addListener(&second);
	model->addListener(&third);
	// The first removes itself and the second; the list's last listener then goes in stage 1.
	first.onChanged = [&] {
		// Changes the list during the pass that walks it. second, in the same stage, must not be
		// called any more, while third in the next stage still is.
		model->removeListener(&first);
		model->removeListener(&second);
	};
	// This empties the list, so the second notice below reaches nobody.
	third.onChanged = [&] { model->removeListener(&third); };
	model->modelHasChanged(false);
	EXPECT_EQ(log, (std::vector<std::string>{"first:changed", "third:changed"}));
	log.clear();
	model->modelHasChanged(false);
	EXPECT_TRUE(log.empty());

	// The model released while its deferred notice waits: the notice is dropped (ASan).
	Listener listener("gone", 0, log);
	model->addListener(&listener);
	model->modelHasChanged(true);
	// Removed and added again while the notice waits: listener is registered when the model goes,
	// so the empty log comes from the dropped notice and not from an empty list.
	model->removeListener(&listener);
	model->addListener(&listener);
	model = nullptr;
	drain();
	EXPECT_TRUE(log.empty());

	// A listener that releases the last reference to the model during the pass.
	ModelImplPtr held = makeModel();
	drain();
	Listener releaser("releaser", 0, log);
	Listener after("after", 1, log);
	held->addListener(&releaser);
	held->addListener(&after);
	// held becomes null in the middle of the call, so the call goes through a plain pointer. The
	// model has to stay alive until the pass ends, as the listener in stage 1 still hears the
	// notice; raw must not be used after that.
	ModelImpl* raw = held.get();
	releaser.onChanged = [&] { held = nullptr; };
	raw->modelHasChanged(false);
	EXPECT_EQ(log, (std::vector<std::string>{"releaser:changed", "after:changed"}));
}

TEST_F(CustomSettingsModelTest, LoadAndSaveGoThroughThePreferencesPoolAndTakeTheGlobalGroupOnce)
{
	ModelImplPtr model = makeModel();
	model->load(); // no manager: nothing
	model->save();

	// The test owns this reference and gives it up at the end, after setManager(nullptr) has taken
	// the manager out of use.
	auto* manager = new Preferences::Manager;
	Preferences::setManager(manager);
	FGlobalDefaultPool& global = FGlobalDefaultPool::instance();
	{
		// Puts a state with a hidden into the global pool under the model's name, for load() to
		// find. The block drops the test's own references to it.
		IPtr<FAttributes> legacy(new FAttributes, false);
		IPtr<FAttributes> state(new FAttributes, false);
		state->setInt64("Hidden", 1);
		state->setInt64("Order", 0);
		legacy->setObject("a", state, FAttributes::kShared);
		global.setObject("Toolbar", ModelImpl::kSetupEntry, legacy);
	}
	model->load();
	EXPECT_TRUE(model->findItem(Filters::ItemTargetIDFilter("a"))->isHidden()) << "taken from the global group";
	EXPECT_EQ(global.getObject("Toolbar", ModelImpl::kSetupEntry), nullptr) << "moved, not copied";

	// Made different from the global state, so that a visible a in the second model proves that
	// the saved state was read.
	model->findItem(Filters::ItemTargetIDFilter("a"))->setHidden(false);
	model->findItem(Filters::ItemTargetIDFilter("c"))->setUserSize(77);
	model->save();
	// The cast relies on the type name that is passed to getObject.
	auto* setup = static_cast<FAttributes*>(manager->getDefaultPool().getObject("Toolbar", ModelImpl::kSetupEntry, "FAttributes"));
	ASSERT_NE(setup, nullptr);
	EXPECT_EQ(setup->getAttributes("c")->getInt64Value("UserSize"), 77);

	ModelImplPtr again = makeModel();
	again->load();
	EXPECT_FALSE(again->findItem(Filters::ItemTargetIDFilter("a"))->isHidden());
	EXPECT_EQ(again->findItem(Filters::ItemTargetIDFilter("c"))->getUserSize(), 77);

	ModelImplPtr unnamed = makeModel();
	// Without a name there is no group to save under, so save() must leave the pool as it is.
	unnamed->name.clear();
	unnamed->save();
	EXPECT_EQ(manager->getDefaultPool().findDefaults(""), nullptr);

	// The global pool is a single instance, so the group is removed for the tests that follow.
	global.removeDefaults("Toolbar");
	Preferences::setManager(nullptr);
	manager->release();
}

TEST_F(CustomSettingsModelTest, APresetIsTheStoredStateAndOnlyAttributesApply)
{
	ModelImplPtr model = makeModel();
	drain();
	Listener listener("l", 0, log);
	model->addListener(&listener);
	IPresetStorage* storage = model->getPresetStorage();
	model->findItem(Filters::ItemTargetIDFilter("a"))->setHidden(true);
	// Takes the state with a hidden. The reset below shows a again, so that applying the preset
	// has something to change.
	IPtr<FObject> preset(storage->createPresetData(nullptr), false);
	ASSERT_TRUE(preset && preset->isTypeOf("FAttributes"));

	model->reset();
	// A deferred notice from the reset must be gone before the log is cleared, or it would be
	// counted with the preset's.
	drain();
	log.clear();
	EXPECT_FALSE(model->findItem(Filters::ItemTargetIDFilter("a"))->isHidden());
	EXPECT_TRUE(storage->applyPresetData(nullptr, preset));
	EXPECT_TRUE(model->findItem(Filters::ItemTargetIDFilter("a"))->isHidden());
	drain();
	// Applying the preset gives exactly one notice, and it is read only after the queue has run.
	EXPECT_EQ(log, std::vector<std::string>{"l:changed"});

	// An object of another class than FAttributes is refused, and so is null.
	IPtr<CmObject> other(new FDefaultPool, false);
	EXPECT_FALSE(storage->applyPresetData(nullptr, other));
	EXPECT_FALSE(storage->applyPresetData(nullptr, nullptr));
	EXPECT_EQ(model->getPresetHandler().getPresetListName(), "Toolbar");
	model->removeListener(&listener);
}

} // namespace
} // namespace Quillmark::CustomSettings
