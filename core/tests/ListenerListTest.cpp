/*
 * Exercises a listener list whose callbacks change the list while it is being walked. Probes
 * append their letter to a shared log and then run an action, so the log shows the call order
 * while the action adds, removes or starts a nested pass. A removal inside a pass only marks the
 * entry; the entry and its removal hook wait for the outermost pass to end. The counting list
 * records the hooks, and a second kind of listener with a reference count shows that the list
 * returns what it takes.
 */
#include "core/ListenerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Quillmark;
using namespace Quillmark::Model;

namespace {

struct IProbe
{
	virtual void notify() = 0;
	virtual ~IProbe() = default;
};

// Runs an action of the test when notified and records its name.
struct Probe : IProbe
{
	Probe(std::string* log, char name) : log(log), name(name) {}
	void notify() override
	{
		*log += name;
		// The name is logged before the action runs, so the letter of an outer call comes before
		// those of a pass started inside it.
		if(action)
			action();
	}
	std::string* log;
	char name;
	std::function<void()> action;
};

using ProbeList = ListenerList<IProbe*>;

int32 notifyAll(ProbeList& list)
{
	// The callback returns nothing and so cannot stop the pass; one that returns a bool can.
	return list.forEach([](IProbe* probe) { probe->notify(); });
}

// Counts hook calls of a plain list.
struct CountingList : ListenerListImpl<IProbe*>
{
	int added = 0, removed = 0;
	void onListenerAdded(void*) override { added++; }
	void onListenerRemoved(void*) override { removed++; }
};

TEST(ListenerListTest, EmptyListCompletesWithoutAPass)
{
	ProbeList list;
	// A pass over zero entries counts as completed, not as refused or stopped.
	EXPECT_EQ(notifyAll(list), ListenerListBase::kCompleted);
	EXPECT_FALSE(list.isIterating());
	EXPECT_TRUE(list.isEmpty());
}

TEST(ListenerListTest, DuplicatesAreRefusedWithoutHook)
{
	std::string log;
	Probe a(&log, 'a');
	CountingList list;
	EXPECT_TRUE(list.addListener(&a));
	// The second add leaves the one entry alone, so a single removal is enough and a second
	// removal finds nothing.
	EXPECT_FALSE(list.addListener(&a));
	EXPECT_EQ(list.added, 1);
	EXPECT_TRUE(list.removeListener(&a));
	EXPECT_FALSE(list.removeListener(&a));
	EXPECT_EQ(list.removed, 1);
	EXPECT_EQ(list.findListener(&a), list.end());
}

TEST(ListenerListTest, SelfRemovalDuringAPassIsSweptAfterIt)
{
	std::string log;
	Probe a(&log, 'a'), b(&log, 'b');
	CountingList list;
	list.addListener(&a);
	list.addListener(&b);
	// Both flags start with the opposite of the expected value, so the checks fail if the action
	// does not run.
	bool emptyInside = true, containsInside = true;
	a.action = [&] {
		list.removeListener(&a);
		// The marked entry still sits in the list at this point, but lookups already treat it as
		// gone.
		containsInside = list.contains(&a);
		emptyInside = list.isEmpty();
	};
	list.forEach([](IProbe* p) { p->notify(); });
	EXPECT_EQ(log, "ab");
	EXPECT_FALSE(containsInside);
	EXPECT_FALSE(emptyInside); // b is still live
	EXPECT_EQ(list.removed, 1);
	EXPECT_EQ(list.entryCount(), 1u);
	// Only b is left, so the second pass turns ab into abb.
	list.forEach([](IProbe* p) { p->notify(); });
	EXPECT_EQ(log, "abb");
}

TEST(ListenerListTest, OnlyListenerRemovingItselfMakesTheListEmptyDuringThePass)
{
	std::string log;
	Probe a(&log, 'a');
	ProbeList list;
	list.addListener(&a);
	bool emptyInside = false;
	a.action = [&] {
		list.removeListener(&a);
		// The list judges by live entries, so it reports empty although its marked entry has not
		// been swept yet.
		emptyInside = list.isEmpty();
	};
	notifyAll(list);
	EXPECT_TRUE(emptyInside);
	EXPECT_TRUE(list.isEmpty());
}

TEST(ListenerListTest, ListenersAddedDuringAPassWaitForTheNext)
{
	std::string log;
	Probe a(&log, 'a'), b(&log, 'b');
	ProbeList list;
	list.addListener(&a);
	// The new entry lies beyond the range this pass walks, so b is first called in the second
	// pass, which adds ab to the earlier a.
	a.action = [&] { list.addListener(&b); };
	notifyAll(list);
	EXPECT_EQ(log, "a");
	a.action = nullptr;
	notifyAll(list);
	EXPECT_EQ(log, "aab");
}

TEST(ListenerListTest, RemovedAndAddedAgainInOnePassEndsWithOneLiveEntryAtTheEnd)
{
	std::string log;
	Probe a(&log, 'a'), b(&log, 'b');
	CountingList list;
	list.addListener(&a);
	list.addListener(&b);
	a.action = [&] {
		list.removeListener(&a);
		// The marked entry is not revived. The add makes a new one behind b, so the list holds a
		// (marked), b, a; the running pass does not reach the last one, and the sweep leaves b, a.
		list.addListener(&a);
	};
	list.forEach([](IProbe* p) { p->notify(); });
	EXPECT_EQ(log, "ab");
	EXPECT_EQ(list.removed, 1);
	// Two adds before the pass and one inside it.
	EXPECT_EQ(list.added, 3);
	ASSERT_EQ(list.entryCount(), 2u);
	// The entry stores the interface pointer as void*, so the expected address goes through the
	// same base class before it loses its type.
	EXPECT_EQ(list.begin()[1].listener, static_cast<void*>(static_cast<IProbe*>(&a)));
}

TEST(ListenerListTest, NestedPassesFollowTheNestingPolicy)
{
	std::string log;
	Probe a(&log, 'a'), b(&log, 'b'), c(&log, 'c');
	CountingList list;
	list.addListener(&a);
	list.addListener(&b);
	list.addListener(&c);
	int32 nested = 0;
	bool blocked = false;
	// Lets the action act once per pass under test, so that a nested pass reaching the same probe
	// does not start yet another one.
	bool once = true;
	a.action = [&] {
		if(!once)
			return;
		once = false;
		blocked = list.isBlocked();
		nested = list.forEach([](IProbe* p) { p->notify(); });
	};
	list.forEach([](IProbe* p) { p->notify(); });
	// The default policy refuses the inner pass without calling a listener, and the outer pass
	// goes on through b and c.
	EXPECT_EQ(nested, ListenerListBase::kRefused);
	EXPECT_TRUE(blocked);
	EXPECT_EQ(log, "abc");

	log.clear();
	// Policy 1 lets a pass start inside a running one.
	list.setNestingPolicy(1);
	once = true;
	a.action = nullptr;
	b.action = [&] {
		if(!once)
			return;
		once = false;
		nested = list.forEach([&](IProbe* p) {
			// c is marked before it is notified, so it still logs this once: a, b from the outer
			// pass, then a, b, c from the nested one.
			if(p == &c)
				list.removeListener(&c);
			p->notify();
		});
		// removed inside the nested pass: still waiting for the outer pass to end
		EXPECT_EQ(list.removed, 0);
	};
	list.forEach([](IProbe* p) { p->notify(); });
	EXPECT_EQ(nested, ListenerListBase::kCompleted);
	EXPECT_EQ(log, "ababc"); // the outer pass skips c, removed in the nested one
	EXPECT_EQ(list.removed, 1);
}

TEST(ListenerListTest, StoppingCallbackEndsThePassAndStillSweeps)
{
	std::string log;
	Probe a(&log, 'a'), b(&log, 'b'), c(&log, 'c');
	CountingList list;
	list.addListener(&a);
	list.addListener(&b);
	list.addListener(&c);
	a.action = [&] { list.removeListener(&a); };
	int32 result = list.forEach([](IProbe* p) {
		p->notify();
		// False ends the pass at b, so c is not called. The entry of a, marked earlier in the
		// pass, is still swept, which leaves b and c.
		return static_cast<Probe*>(p)->name != 'b';
	});
	EXPECT_EQ(result, ListenerListBase::kStopped);
	EXPECT_EQ(log, "ab");
	EXPECT_EQ(list.removed, 1);
	EXPECT_EQ(list.entryCount(), 2u);
}

TEST(ListenerListTest, RemoveAllDuringAPassStopsFurtherCalls)
{
	std::string log;
	Probe a(&log, 'a'), b(&log, 'b');
	CountingList list;
	list.addListener(&a);
	list.addListener(&b);
	// b is marked before its turn comes, so the pass skips it, yet its removal hook is counted
	// like that of a.
	a.action = [&] { list.removeAll(); };
	list.forEach([](IProbe* p) { p->notify(); });
	EXPECT_EQ(log, "a");
	EXPECT_EQ(list.removed, 2);
	EXPECT_EQ(list.entryCount(), 0u);
}

TEST(ListenerListTest, OwnerGivingTheListUpDuringAPassLetsThePassDeleteIt)
{
	std::string log;
	Probe a(&log, 'a'), b(&log, 'b');
	auto* list = new ProbeList;
	list->addListener(&a);
	list->addListener(&b);
	a.action = [&] {
		list->removeListener(&a);
		list->removeListener(&b);
		// The flag is set only while a pass runs, because it is the end of that pass that deletes
		// the list. Nothing may touch the list after forEach returns.
		if(list->isEmpty() && list->isIterating())
			list->deleteWhenIdle = 1; // the owner forgets the list
	};
	ProbeList* running = list;
	EXPECT_EQ(running->forEach([](IProbe* p) { p->notify(); }), ListenerListBase::kCompleted);
	EXPECT_EQ(log, "a"); // and no leak: the sanitizers check the deletion
}

TEST(ListenerListTest, CopiesKeepEntriesButNotThePass)
{
	std::string log;
	Probe a(&log, 'a');
	ProbeList list(1);
	list.addListener(&a);
	ProbeList copy(list);
	EXPECT_EQ(copy.nestingPolicy(), 1);
	EXPECT_TRUE(copy.contains(&a));
	ProbeList moved(std::move(list));
	// Moving takes the entries along, so the source is left empty.
	EXPECT_TRUE(list.isEmpty());
	EXPECT_TRUE(moved.contains(&a));
}

// Reference-holding lists ---------------------------------------------------------------

struct CountedListener : FUnknown
{
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return ++refs; }
	// Reaching zero deletes nothing, because the listeners live on the stack of the test.
	uint32 release() override { return --refs; }
	// Starts with the reference of the test itself, so a final count of 1 means the list has
	// returned all it took.
	int refs = 1;
};

using CountedList = ListenerList<IPtr<CountedListener>>;

TEST(ListenerListTest, ReferenceHoldingListBalancesEveryAddition)
{
	CountedListener a, b, c, d;
	{
		CountedList list;
		for(CountedListener* l : {&a, &b, &c, &d})
			list.addListener(l);
		// A refused add must not keep a reference: a stays at 2, one for the test and one for its
		// entry.
		EXPECT_FALSE(list.addListener(&a));
		EXPECT_EQ(a.refs, 2);
		list.removeListener(&a); // idle removal
		EXPECT_EQ(a.refs, 1);
		list.forEach([&](CountedListener* l) {
			if(l == &b)
				list.removeListener(&b); // swept after the pass
			if(l == &c)
			{
				list.removeListener(&c);
				// For the rest of this pass c has 3 references: the test's, the marked entry's and
				// the new entry's. The sweep returns one of them.
				list.addListener(&c); // marked entry plus a new live one
			}
		});
		EXPECT_EQ(b.refs, 1);
		EXPECT_EQ(c.refs, 2);
		// The list now runs d, c, since c was added again at the end. The callback removes d and
		// stops at once, so the entry of c is still live when the list goes out of scope and its
		// destructor has to return that reference.
		list.forEach([&](CountedListener* l) {
			if(l == &d)
				list.removeListener(&d); // marked when the list dies
			return false;
		});
	}
	for(CountedListener* l : {&a, &b, &c, &d})
		EXPECT_EQ(l->refs, 1);
}

} // namespace
