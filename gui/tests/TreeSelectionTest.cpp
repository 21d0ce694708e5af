// The tree selection: entries in the order added, duplicates with and without notification,
// the answers for entries and their data objects, the two iterators, clones, and an entry that
// leaves its tree while it is selected.

#include "base/CmString.h"
#include "base/UpdateHandler.h"
#include "gui/tests/TreeTestSupport.h"
#include "gui/trees/GTreeCommand.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GViewer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Quillmark {
namespace {

using namespace TreeTesting;

class CountingViewer : public GViewer
{
public:
	CountingViewer() : GViewer(Rect(0, 0, 10, 10)) {}
	// The comparison adds 1 for kChanged and 0 for any other message, so changes counts only the
	// notices the tests ask about.
	void update(CmObject*, int32 message) override { changes += message == kChanged; }
	int32 changes = 0;
};

// Selection notices arrive as deferred updates. Without this call a test would read the viewer's
// counter before they were delivered.
void drain()
{
	UpdateHandler::instance(true)->triggerDeferredUpdates(nullptr);
}

// The names of what an iterator yields: entries by name, data objects as "data:<name>".
std::string yielded(CmIterator* given)
{
	// The helper owns the iterator it is given and deletes it on return, so callers pass a new one
	// each time. A null iterator yields an empty string.
	std::unique_ptr<CmIterator> iterator(given);
	std::string names;
	while(iterator && !iterator->done())
	{
		CmObject* object = iterator->next();
		std::string name;
		if(auto* entry = castTo<GTreeEntry>(object))
			name = narrow(entry->getOwnName().text16());
		else if(auto* named = dynamic_cast<NamedObject*>(object))
			name = "data:" + narrow(named->name.c_str());
		// An object that is neither an entry nor a NamedObject adds an empty name, which after the
		// first item shows as a stray space and fails the comparison.
		names += (names.empty() ? "" : " ") + name;
	}
	return names;
}

class TreeSelectionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		tree = owned(new GTree(u"root", nullptr, 0));
		a = addPath(*tree, u"a");
		// Only b carries a data object. That gives the iterators both cases: an entry that stands
		// for its data and one that stands for itself.
		b = tree->addEntry(tree->getRoot(), u"b", data, -1);
	}

	IPtr<NamedObject> data = owned(new NamedObject(u"bee"));
	IPtr<GTree> tree;
	GTreeEntry* a = nullptr;
	GTreeEntry* b = nullptr;
};

TEST_F(TreeSelectionTest, DuplicatesAnswersAndNotices)
{
	auto viewer = owned(new CountingViewer);
	auto selection = owned(new GTreeSelection(viewer));
	EXPECT_TRUE(selection->isA("GTreeSelection"));
	EXPECT_TRUE(selection->isTypeOf("GSelection"));
	EXPECT_EQ(selection->getSelectionMode(), 1u);
	EXPECT_EQ(selection->getViewer(), viewer.get());

	selection->removeAll();
	drain();
	EXPECT_EQ(viewer->changes, 0) << "emptying an empty selection announces nothing";

	EXPECT_FALSE(selection->add(nullptr));
	EXPECT_TRUE(selection->add(a));
	EXPECT_FALSE(selection->add(a)) << "once while notifying";
	EXPECT_EQ(selection->count(), 1);
	drain();
	EXPECT_EQ(viewer->changes, 1);

	// With notices off, add skips its search for duplicates, so the second a is accepted and the
	// links become a, a, b. A caller filling the selection this way has to keep it unique itself.
	selection->setNotifyChanges(false);
	EXPECT_TRUE(selection->add(a));
	EXPECT_TRUE(selection->add(b));
	EXPECT_EQ(selection->count(), 3) << "unchecked while not notifying";
	selection->setNotifyChanges(true);
	drain();
	EXPECT_EQ(viewer->changes, 2) << "one notice for the bulk change";
	EXPECT_EQ(yielded(selection->newEntryIterator()), "a a b");
	// With a linked twice, one remove takes away one link only; the entry stays selected through
	// the other.
	EXPECT_TRUE(selection->remove(a));
	EXPECT_EQ(yielded(selection->newEntryIterator()), "a b") << "the first link goes";

	// Entries answer for themselves and for their data objects.
	EXPECT_TRUE(selection->containsObject(b));
	EXPECT_TRUE(selection->containsObject(data));
	EXPECT_TRUE(selection->contains(data));
	EXPECT_FALSE(selection->containsObject(nullptr));
	// The stranger bears the same name as the data object but is another instance, so a match by
	// value would show up here.
	auto stranger = owned(new NamedObject(u"bee"));
	EXPECT_FALSE(selection->containsObject(stranger)) << "by address, not by equality";
}

TEST_F(TreeSelectionTest, TheIteratorsYieldDataObjectsOrEntriesAndClonesStandApart)
{
	GTreeSelection selection;
	// b goes in before a, the reverse of their order in the tree, so the results show that the
	// selection keeps its own order.
	selection.add(b);
	selection.add(a);
	EXPECT_EQ(yielded(selection.newIterator()), "data:bee a");
	EXPECT_EQ(yielded(selection.newEntryIterator()), "b a");
	std::unique_ptr<CmIterator> backwards(selection.newIterator());
	// last() stands on the final item, a. previous() hands that item out and then steps back,
	// which leaves current() on b's data object.
	backwards->last();
	EXPECT_EQ(backwards->previous(), static_cast<CmObject*>(a));
	EXPECT_EQ(backwards->current(), static_cast<CmObject*>(data.get()));

	// The clone has links of its own: taking b out of the copy leaves the original with both
	// entries.
	IPtr<GTreeSelection> copy = owned(castTo<GTreeSelection>(selection.clone()));
	EXPECT_EQ(yielded(copy->newEntryIterator()), "b a");
	copy->remove(b);
	EXPECT_EQ(yielded(copy->newEntryIterator()), "a");
	EXPECT_EQ(yielded(selection.newEntryIterator()), "b a");
	EXPECT_EQ(copy->count(), 1);
	EXPECT_EQ(selection.count(), 2);
}

TEST_F(TreeSelectionTest, AnEntryThatLeavesItsTreeStaysReadableWhileSelected)
{
	GTreeSelection selection;
	auto insert = owned(new GTreeInsertCommand(tree, a, nullptr, u"new", false));
	ASSERT_TRUE(insert->doAction());
	GTreeEntry* inserted = insert->getInserted();
	ASSERT_TRUE(inserted);
	selection.add(inserted);
	selection.add(b);
	// Undone, then dropped with its history: the command lets the entry go.
	ASSERT_TRUE(insert->undoAction());
	// The test calls undoAction directly, so it sets the state itself, and does so before the
	// command is dropped.
	insert->setState(IActionTarget::kUndone);
	insert.reset();
	// The removal of b does not wait for the viewer either.
	tree->removeEntry(b);
	EXPECT_EQ(yielded(selection.newEntryIterator()), "new b");
	EXPECT_EQ(yielded(selection.newIterator()), "new data:bee");
	EXPECT_TRUE(selection.containsObject(data));
	EXPECT_EQ(inserted->getRefCount(), 1) << "only the selection holds it now";
	// This gives up the last reference to the inserted entry, so the raw pointer must not be used
	// afterwards.
	selection.removeAll();
}

} // namespace
} // namespace Quillmark
