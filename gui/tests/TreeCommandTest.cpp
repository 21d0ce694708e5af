// The insert, remove and move commands through the undo manager: what undo and redo bring
// back and where, commands dropped from the history under loaded parents, the references that
// keep entries alive, and a history that outlives its tree and informer.

#include "TreeTestSupport.h"
#include "UndoTestSupport.h"

#include "ValueTestSupport.h"
#include "gui/trees/GTreeCommand.h"

namespace Quillmark {

using namespace TreeTesting;

namespace TreeCommandTesting {

// Each test gets its own manager installed as the default one and a tree without an informer whose
// change messages land in changes.
class TreeCommandFixture : public UndoTesting::UndoFixture
{
protected:
	void SetUp() override
	{
		UndoFixture::SetUp();
		manager = owned(new GUndoManager);
		setDefaultUndoManager(manager);
		tree = owned(new GTree(u"r", nullptr, 0));
		tree->addDependent(&changes);
	}
	void TearDown() override
	{
		// changes is attached by address, so it is detached before the fixture destroys it.
		// Clearing the history while the tree still exists releases the commands first, and the
		// default pointer is reset before manager drops its reference.
		tree->removeDependent(&changes);
		manager->clear();
		setDefaultUndoManager(nullptr);
		UndoFixture::TearDown();
	}
	// Performs the command through the default manager; the history keeps what it keeps.
	void run(GTreeCommand* command)
	{
		command->execute(nullptr, nullptr);
		// Gives up the caller's reference: after this the command may be gone unless the history
		// kept it, so callers must not touch it again.
		command->release();
	}
	int32 announced()
	{
		// Delivers the pending messages before counting and forgets them afterwards, so a call
		// reports the changes since the previous call.
		Testing::deliverDeferred();
		const int32 count = changes.count(FObject::kChanged);
		changes.messages.clear();
		return count;
	}

	IPtr<GUndoManager> manager;
	IPtr<GTree> tree;
	Testing::RecordingDependent changes;
};

} // namespace TreeCommandTesting

using namespace TreeCommandTesting;

TEST_F(TreeCommandFixture, InsertUndoAndRedoBringBackTheSameEntry)
{
	GTreeEntry* parent = addPath(*tree, u"p");
	run(new GTreeInsertCommand(tree, parent, nullptr, u"", false));
	GTreeEntry* made = parent->getFirstSubEntry();
	ASSERT_NE(made, nullptr);
	EXPECT_TRUE(made->getOwnName().isEmpty());
	EXPECT_EQ(made->getData(), nullptr);
	EXPECT_TRUE(parent->hasFlag(GTreeEntry::kExpanded));
	EXPECT_EQ(announced(), 1);
	const int32 id = made->getID();
	IPtr<GTreeEntry> watch(made);
	// Done, the entry is held by the list, the command and watch. Undo takes the list's reference
	// away but the command holds a second one instead, so the count stays equal; clear() then
	// drops both and leaves watch's, which is why made can still be read.
	const int32 held = made->getRefCount();
	EXPECT_TRUE(manager->undo());
	EXPECT_FALSE(parent->hasSubEntries());
	EXPECT_EQ(made->getRefCount(), held) << "the command keeps it alive while undone";
	EXPECT_EQ(announced(), 1);
	EXPECT_TRUE(manager->redo());
	EXPECT_EQ(parent->getFirstSubEntry(), made);
	EXPECT_EQ(made->getID(), id);
	EXPECT_EQ(announced(), 1);
	EXPECT_TRUE(manager->undo());
	const int32 undone = made->getRefCount();
	manager->clear();
	EXPECT_EQ(made->getRefCount(), undone - 2) << "the undone command gave both its references back";
}

TEST_F(TreeCommandFixture, AnEntryLinkedElsewhereIsInsertedAsACopy)
{
	GTreeEntry* source = addPath(*tree, u"a/x");
	GTreeEntry* target = addPath(*tree, u"b");
	source->addRef();
	run(new GTreeInsertCommand(tree, target, source, nullptr, false));
	// The source already has a parent, so it stays under a and a copy of the same name goes under
	// b; undo takes out just that copy.
	EXPECT_EQ(source->getParentEntry(), addPath(*tree, u"a"));
	ASSERT_TRUE(target->hasSubEntries());
	EXPECT_NE(target->getFirstSubEntry(), source);
	EXPECT_EQ(subNames(*tree, target), "x");
	EXPECT_TRUE(manager->undo());
	EXPECT_FALSE(target->hasSubEntries());
	EXPECT_EQ(subNames(*tree, addPath(*tree, u"a")), "x");
}

TEST_F(TreeCommandFixture, RemoveUndoReturnsToTheSortedPlaceOrTheEnd)
{
	GTreeEntry* parent = addPath(*tree, u"p");
	addPath(*tree, u"p/x");
	GTreeEntry* y = addPath(*tree, u"p/y");
	addPath(*tree, u"p/z");
	IPtr<GTreeEntry> watch(y);
	run(new GTreeRemoveCommand(tree, y, false));
	EXPECT_EQ(subNames(*tree, parent), "x z");
	EXPECT_EQ(announced(), 1);
	EXPECT_TRUE(manager->undo());
	EXPECT_EQ(subNames(*tree, parent), "x z y") << "at the end of an unsorted parent";
	EXPECT_TRUE(manager->redo());
	EXPECT_EQ(subNames(*tree, parent), "x z");
	// Sorting is switched on between redo and undo, and the same command now puts y between x and
	// z: the place is chosen from the parent's state at undo time, not remembered from the
	// removal.
	parent->setFlag(GTreeEntry::kSorted, true);
	EXPECT_TRUE(manager->undo());
	EXPECT_EQ(subNames(*tree, parent), "x y z") << "at the sorted place";
}

TEST_F(TreeCommandFixture, MoveUndoCollapsesAndClosesTheParentItEmptied)
{
	GTreeEntry* from = addPath(*tree, u"from");
	GTreeEntry* x = addPath(*tree, u"from/x");
	GTreeEntry* to = addPath(*tree, u"to");
	addPath(*tree, u"to/y");
	tree->setExpanded(from, true);
	tree->setOpened(from, true);
	run(new GTreeMoveCommand(tree, x, to, false));
	EXPECT_EQ(subNames(*tree, to), "y x");
	EXPECT_FALSE(from->hasFlag(GTreeEntry::kExpanded));
	EXPECT_FALSE(from->hasFlag(GTreeEntry::kOpened));
	EXPECT_TRUE(manager->undo());
	EXPECT_EQ(x->getParentEntry(), from);
	EXPECT_EQ(subNames(*tree, to), "y");
	EXPECT_TRUE(manager->redo());
	EXPECT_EQ(x->getParentEntry(), to);
	// A move the tree refuses still swaps: its undo moves the entry to where it already is.
	GTreeEntry* under = addPath(*tree, u"to/x/under");
	// under lies below x, so the move would put x into its own subtree. The test keeps the command
	// itself to read it after perform().
	IPtr<GTreeMoveCommand> refused = owned(new GTreeMoveCommand(tree, x, under, false));
	EXPECT_TRUE(refused->perform(IActionTarget::kDo));
	EXPECT_EQ(refused->getOtherParent(), to);
	EXPECT_EQ(x->getParentEntry(), to);
}

TEST_F(TreeCommandFixture, ChangesUnderALoadedParentLeaveTheHistory)
{
	IPtr<NamedObject> rootData = owned(new NamedObject(u"r", true));
	rootData->add(u"loaded");
	IPtr<GTree> loaded = owned(new GTree(nullptr, rootData, 0));
	IPtr<TestInformer> informer = owned(new TestInformer(loaded));
	loaded->loadSubEntries(loaded->getRoot());
	GTreeEntry* entry = loaded->getRoot()->getFirstSubEntry();
	ASSERT_NE(entry, nullptr);
	IPtr<GTreeEntry> watch(entry);
	// Counts the list's reference and watch's among others. If the history kept the command, its
	// reference would make up for the list's and the final count would not drop.
	const int32 before = entry->getRefCount();
	run(new GTreeRemoveCommand(loaded, entry, false));
	EXPECT_FALSE(loaded->getRoot()->hasSubEntries());
	EXPECT_EQ(manager->getUndoAction(), nullptr) << "dropped from the record";
	EXPECT_EQ(entry->getRefCount(), before - 1) << "the list's reference went, the command's with it";
}

// The tree and its informer go while the default history still holds their commands.
TEST_F(TreeCommandFixture, AHistoryOutlivesItsTreeAndInformer)
{
	{
		IPtr<GTree> shortLived = owned(new GTree(u"r", nullptr, 0));
		IPtr<TestInformer> informer = owned(new TestInformer(shortLived));
		GTreeEntry* a = addPath(*shortLived, u"a");
		GTreeEntry* b = addPath(*shortLived, u"b");
		GTreeEntry* x = addPath(*shortLived, u"a/x");
		run(new GTreeInsertCommand(shortLived, a, nullptr, u"new", false));
		run(new GTreeMoveCommand(shortLived, x, b, false));
		// By now x has moved below b, so this takes out both; the undos must bring b back before x
		// can return to a.
		run(new GTreeRemoveCommand(shortLived, b, false));
	}
	// Undo runs remove, move, insert and redo the reverse. The second round shows that a full redo
	// leaves the commands ready to be undone again.
	for(int32 round = 0; round < 2; round++)
	{
		EXPECT_TRUE(manager->undo());
		EXPECT_TRUE(manager->undo());
		EXPECT_TRUE(manager->undo());
		EXPECT_TRUE(manager->redo());
		EXPECT_TRUE(manager->redo());
		EXPECT_TRUE(manager->redo());
	}
	announced();
}

TEST_F(TreeCommandFixture, AcceptAsksAboutWhatTheCommandNames)
{
	struct Names : CmObjectFilter
	{
		bool matches(CmObject* object) override
		{
			auto* entry = dynamic_cast<GTreeEntry*>(object);
			// Objects that are not entries are recorded as "object", so the exact comparisons
			// below also show that the tree itself is not asked.
			seen.push_back(entry ? narrow(entry->getOwnName().text16()) : "object");
			return false;
		}
		std::vector<std::string> seen;
	};
	GTreeEntry* from = addPath(*tree, u"from");
	GTreeEntry* x = addPath(*tree, u"from/x");
	GTreeEntry* to = addPath(*tree, u"to");
	IPtr<GTreeMoveCommand> move = owned(new GTreeMoveCommand(tree, x, to, false));
	Names names;
	EXPECT_FALSE(move->accept(&names, 0, nullptr));
	// The moved entry is asked first, then its target; the old parent from is not asked.
	EXPECT_EQ(names.seen, (std::vector<std::string>{"x", "to"}));
	IPtr<GTreeInsertCommand> insert = owned(new GTreeInsertCommand(tree, from, nullptr, u"n", false));
	insert->perform(IActionTarget::kDo);
	names.seen.clear();
	EXPECT_FALSE(insert->accept(&names, 0, nullptr));
	EXPECT_EQ(names.seen, (std::vector<std::string>{"n", "from"}));
	IPtr<CmObject> copy = owned(insert->clone());
	EXPECT_NE(copy.get(), nullptr);
}

} // namespace Quillmark
