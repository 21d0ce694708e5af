// The tree viewer's "Edit" commands and the inline rename, on the flat test viewer in a headless
// window: the answers of both message kinds, what Delete leaves selected, the clipboard, and
// the rename's commit, cancel and the entry going away inside the informer's rename.

#include "gui/tests/TreeViewerBaseTestSupport.h"

#include "base/CmPoint.h"
#include "base/CmString.h"
#include "base/values/Value.h"
#include "gui/app/Clipboard.h"
#include "gui/app/IDataPackage.h"
#include "gui/app/UController.h"
#include "gui/controls/UTextEdit.h"
#include "gui/trees/GTree.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GUndoManager.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

using namespace TreeViewerTesting;

// Renames through the informer are recorded; one hook may change the tree inside the call.
class RenamingInformer : public LoggingInformer
{
public:
	using LoggingInformer::LoggingInformer;
	bool renameObject(GTreeEntry* entry, const char16* text) override
	{
		// The text is recorded before the hook runs, because the hook may remove the entry. The
		// entry is not touched after it.
		renames.push_back(narrow(text));
		if(duringRename)
			duringRename(entry);
		return acceptRename;
	}
	const char16* getName(CmObject* object) override { return object ? u"data" : nullptr; }
	bool acceptsObject(CmObject*, CmObject*, bool) override { return true; }
	bool canInsertObjects(CmLinkedList&, GTreeEntry*) override { return true; }
	bool activate(GTreeEntry* entry, const Rect& cell, int32 column, CmObject* viewer, int32 kind) override
	{
		// The line holds the cell's top left corner, the column and the kind, for example "c 6,38
		// column 0 kind 4".
		activations.push_back(narrow(entry->getOwnName().text16()) + " " + std::to_string(cell.left) + "," +
		                      std::to_string(cell.top) + " column " + std::to_string(column) + " kind " +
		                      std::to_string(kind));
		return true;
	}
	std::vector<std::string> renames;
	std::vector<std::string> activations;
	std::function<void(GTreeEntry*)> duringRename;
	bool acceptRename = true;
};

// Adds an undo manager and the renaming informer to the base fixture. Both must be in place before
// open(), since the viewer is given its informer when it is constructed.
class TreeViewerCommandsTest : public TreeViewerBaseTest
{
protected:
	void SetUp() override
	{
		TreeViewerBaseTest::SetUp();
		manager = owned(new GUndoManager);
		setDefaultUndoManager(manager);
		// Replaces the informer made by the base fixture, which no viewer uses yet.
		informer = owned(new RenamingInformer(tree));
	}
	void TearDown() override
	{
		// The base class closes the window as well, but here it has to be gone before the undo
		// history is cleared. The default manager is then unset before its last reference goes,
		// and the clipboard is emptied because it would carry an entry over into the next test.
		if(host && host->isWindowLive())
			host->closeAndRelease();
		host.reset();
		manager->clear();
		setDefaultUndoManager(nullptr);
		Clipboard::clear();
		TreeViewerBaseTest::TearDown();
	}
	// The cast holds because SetUp always stores a RenamingInformer in the inherited member.
	RenamingInformer& renaming() { return static_cast<RenamingInformer&>(*informer); }
	// "Interpret" (or "CanInterpret") of the command; the viewer's answer.
	static int32 ask(GTreeViewerBase* viewer, const char8* category, const char8* name, bool perform)
	{
		// The action travels as an attribute of the message, and notify() is called directly, so
		// the return value is the viewer's own answer.
		IPtr<GAction> action = owned(new GAction(category, name));
		IPtr<FMessage> message = owned(new FMessage(perform ? "Interpret" : "CanInterpret"));
		message->setObject(GAction::kActionAttribute, action, 2);
		return viewer->notify(message);
	}
	void addEntries(std::initializer_list<const char16*> names)
	{
		// Appended to the tree and to the list alike, so with an unsorted tree the index is also
		// the row: "e" is 4.
		for(const char16* name : names)
			entries.push_back(tree->addEntry(tree->getRoot(), name, nullptr, -1));
	}
	Binding::Value* editValue(GTreeViewerBase* viewer)
	{
		// Null when no edit is open or the editor is not a UControl.
		auto* control = castTo<UControl>(viewer->getEditControl());
		return control ? control->getValue() : nullptr;
	}
	// The editor ends its editing with the text (or cancelled) and the posted reset arrives.
	void endEdit(GTreeViewerBase* viewer, const char16* text)
	{
		Binding::Value* value = editValue(viewer);
		ASSERT_NE(value, nullptr);
		if(text)
		{
			// The text must be in the value and committed before the control announces the change.
			// For a cancelled edit, disabling the value takes the place of both steps.
			value->fromString(text);
			value->commit();
		}
		else
			value->setEnabled(false);
		viewer->getEditControl()->changed(FObject::kChanged);
		// The reset is a posted message, so the editor is expected to be gone only after this
		// delivery.
		FMessenger::instance()->deliverMessages();
	}
	std::string names()
	{
		std::string all;
		for(GTreeEntry* entry = tree->getRoot()->getFirstSubEntry(); entry; entry = entry->getNextSibling())
			all += (all.empty() ? "" : " ") + narrow(entry->getOwnName().text16());
		return all;
	}

	IPtr<GUndoManager> manager;
};

// Every row of the table is asked twice, first whether the command is possible and then to perform
// it, and the two answers may differ.
TEST_F(TreeViewerCommandsTest, TheEditCommandsAnswerByOptionsFlagsAndSelection)
{
	FlatViewer* viewer = open();
	struct Case
	{
		const char8* category;
		const char8* name;
		int32 options;
		int32 informerFlags;
		bool selectFirst;
		int32 canInterpret;
		int32 interpret;
	};
	// The same command appears with different flags to separate the causes: "Copy" gives -1
	// without informer flag 0x20, and with it 0 or 1 depending on the selection. "Select None" on
	// an empty selection cannot be interpreted, yet performing it answers 1. There is no row in
	// which "Delete" succeeds, as that would take entries away from the rows after it.
	const Case cases[] = {
	    {"Navigate", "Toggle Selection", 0, 0, true, 0, 0},
	    {"Navigate", "Toggle Selection", GTreeViewerBase::kMultiSelect, 0, true, 2, 2},
	    {"Edit", "Delete", 0, 0x8, true, -1, -1},
	    {"Edit", "Delete", 0, 0, false, 0, 0},
	    {"Edit", "Select All", 0, 0, true, 0, 0},
	    {"Edit", "Select All", GTreeViewerBase::kMultiSelect, 0, true, 1, 2},
	    {"Edit", "Invert Selection", GTreeViewerBase::kMultiSelect, 0, true, 1, 2},
	    {"Edit", "Select None", GTreeViewerBase::kKeepSelection, 0, true, 0, 0},
	    {"Edit", "Select None", 0, 0, false, 0, 1},
	    {"Edit", "Select None", 0, 0, true, 1, 1},
	    {"Edit", "Copy", 0, 0, true, -1, -1},
	    {"Edit", "Copy", 0, 0x20, false, 0, 0},
	    {"Edit", "Copy", 0, 0x20, true, 1, 1},
	    {"Edit", "Open", 0, 0x10, true, 0, 0},
	    {"Edit", "Open", 0, 0, false, 0, 0},
	    {"Edit", "Open", 0, 0, true, 1, 1},
	    {"Edit", "Rename", 0, 0x1, true, 0, 0},
	    {"Edit", "Rename", 0, 0, true, 1, 1},
	    {"Edit", "No Such Command", 0, 0, true, 0, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.name) + " options " + std::to_string(c.options) + " flags " +
		             std::to_string(c.informerFlags) + (c.selectFirst ? " selected" : " none"));
		// All rows share one viewer, so what the last one left behind is undone first: an editor
		// opened by "Rename", the options, the flags, the selection and the focus.
		viewer->setEditControl(nullptr);
		viewer->setOptions(c.options);
		informer->setFlags(c.informerFlags);
		viewer->getSelection()->removeAll();
		viewer->setFocusEntry(nullptr);
		if(c.selectFirst)
			viewer->selectRowIndex(0, true);
		const std::string before = viewer->selected();
		// The question has to come before the performing call, which may change the selection that
		// the answer depends on.
		EXPECT_EQ(ask(viewer, c.category, c.name, false), c.canInterpret);
		EXPECT_EQ(viewer->selected(), before) << "asking changes nothing";
		EXPECT_EQ(ask(viewer, c.category, c.name, true), c.interpret);
	}
}

TEST_F(TreeViewerCommandsTest, DeleteSelectsTheRowThatTakesTheFirstDeletedPlace)
{
	// Ten rows, "a" to "j", at index 0 to 9.
	addEntries({u"e", u"f", u"g", u"h", u"i", u"j"});
	FlatViewer* viewer = open();
	viewer->setOptions(GTreeViewerBase::kMultiSelect);
	GSelection* selection = viewer->getSelection();
	// "d", "e" and "f" go from rows 3 to 5. "g" moves up to row 3, the first place that became
	// free, and is selected.
	for(int32 index : {3, 4, 5})
		selection->add(entries[size_t(index)]);
	EXPECT_EQ(ask(viewer, "Edit", "Delete", true), 1);
	EXPECT_EQ(names(), "a b c g h i j");
	EXPECT_EQ(viewer->selected(), "g");

	selection->removeAll();
	// The list still has the original order, so 8 and 9 are "i" and "j", though they now stand in
	// rows 5 and 6. Nothing moves up into row 5, so the last remaining row, "h", is selected.
	selection->add(entries[8]);
	selection->add(entries[9]);
	EXPECT_EQ(ask(viewer, "Edit", "Delete", true), 1);
	EXPECT_EQ(names(), "a b c g h");
	EXPECT_EQ(viewer->selected(), "h");
	EXPECT_TRUE(manager->undo());
	// Five entries were left, and a single undo brings back both deleted ones. The three from the
	// first deletion stay away.
	EXPECT_EQ(tree->getRoot()->countSubEntries(false), 7) << "one undoable step for both";
}

TEST_F(TreeViewerCommandsTest, DeleteAcrossParentsOfWhichOneIsLoadedDeletesNothing)
{
	GTreeEntry* loadedChild = tree->addEntry(entries[0], u"x", nullptr, -1);
	GTreeEntry* other = tree->addEntry(entries[1], u"y", nullptr, -1);
	// The flag is set by hand on just one of the two parents, which makes the selection a mixed
	// one.
	entries[0]->setFlag(GTreeEntry::kLoaded, true);
	FlatViewer* viewer = open();
	viewer->getSelection()->add(loadedChild);
	viewer->getSelection()->add(other);
	// The answer is 1 although nothing is deleted: it says that the command was handled, not that
	// entries went away.
	EXPECT_EQ(ask(viewer, "Edit", "Delete", true), 1);
	EXPECT_EQ(loadedChild->getParent(), entries[0]);
	EXPECT_EQ(other->getParent(), entries[1]);
}

TEST_F(TreeViewerCommandsTest, CopyPutsEntriesWithoutDataOnTheClipboard)
{
	// Without this flag the viewer answers "Copy" with -1, as the table of commands above shows.
	informer->setFlags(0x20);
	FlatViewer* viewer = open();
	viewer->selectRowIndex(1, true);
	EXPECT_EQ(ask(viewer, "Edit", "Copy", true), 1);
	EXPECT_EQ(Clipboard::getObject(), entries[1]);
}

TEST_F(TreeViewerCommandsTest, PastingAnEntryOfTheSameTreeInsertsACopyAsOneUndoableStep)
{
	informer->setFlags(0x40);
	FlatViewer* viewer = open();
	viewer->selectRowIndex(0, true);
	// Put there directly and not by "Copy", so the flag for copying is not needed.
	Clipboard::putObject(entries[1]);
	EXPECT_EQ(ask(viewer, "Edit", "Paste", false), 1);
	EXPECT_EQ(ask(viewer, "Edit", "Paste", true), 1);
	// The paste goes below the selected entry "a", not beside it, so the row names stay the same.
	GTreeEntry* pasted = entries[0]->getFirstSubEntry();
	ASSERT_NE(pasted, nullptr);
	EXPECT_NE(pasted, entries[1]);
	EXPECT_EQ(narrow(pasted->getOwnName().text16()), "b");
	EXPECT_EQ(names(), "a b c d") << "the source stays where it was";
	EXPECT_TRUE(manager->undo());
	EXPECT_EQ(entries[0]->getFirstSubEntry(), nullptr);
}

// Two targets are compared: an ordinary entry, where the paste can be undone, and a loaded one,
// where it cannot.
TEST_F(TreeViewerCommandsTest, PasteTakesTheWholePackageLastFirstAndALoadedTargetTakesItDirectly)
{
	informer->setFlags(0x40);
	FlatViewer* viewer = open();
	viewer->selectRowIndex(0, true);
	IDataPackage* package = Clipboard::newDataPackage();
	package->addObject(entries[1]);
	package->addObject(entries[3]);
	Clipboard::putDataPackage(package);
	EXPECT_EQ(ask(viewer, "Edit", "Paste", true), 1);
	std::string pasted;
	for(GTreeEntry* entry = entries[0]->getFirstSubEntry(); entry; entry = entry->getNextSibling())
		pasted += narrow(entry->getOwnName().text16());
	// "b" was added to the package before "d", yet "d" comes first below the target.
	EXPECT_EQ(pasted, "db");
	EXPECT_TRUE(manager->undo()) << "one step";
	EXPECT_EQ(entries[0]->getFirstSubEntry(), nullptr);

	// A target whose sub-entries come from the informer takes the objects without an undo step.
	tree->setInformer(informer);
	IPtr<CmString> data = owned(new CmString("folder"));
	GTreeEntry* loaded = tree->addEntry(tree->getRoot(), nullptr, data, -1);
	// Marked as loaded by hand, so that the paste takes the direct way.
	loaded->setFlag(GTreeEntry::kLoaded, true);
	IPtr<CmString> text = owned(new CmString("pasted"));
	Clipboard::putObject(text);
	viewer->selectEntry(loaded, false, false, true);
	EXPECT_EQ(ask(viewer, "Edit", "Paste", true), 1);
	ASSERT_NE(loaded->getFirstSubEntry(), nullptr);
	// The new entry refers to the very object that was on the clipboard, not to a copy.
	EXPECT_EQ(loaded->getFirstSubEntry()->getData(), static_cast<CmObject*>(text.get()));
	// The first paste was already undone and was the only step, so a successful undo here could
	// only come from the second paste.
	EXPECT_FALSE(manager->undo()) << "no undo step";
	// TearDown releases the informer before the tree, so the tree's link to it is cut here.
	tree->setInformer(nullptr);
}

TEST_F(TreeViewerCommandsTest, OpenActivatesTheFocusEntryAsAnEdit)
{
	FlatViewer* viewer = open();
	viewer->selectRowIndex(2, true);
	EXPECT_EQ(ask(viewer, "Edit", "Open", true), 1);
	// Row 2 starts at 6 + 2 × 16 = 38, and 6 is the left margin.
	EXPECT_EQ(renaming().activations, std::vector<std::string>{"c 6,38 column 0 kind 4"});
	EXPECT_EQ(viewer->getEditEntry(), entries[2]);
}

TEST_F(TreeViewerCommandsTest, ARightClickMenuOverAnUnselectedEntrySelectsItFirst)
{
	FlatViewer* viewer = open();
	viewer->selectRowIndex(1, true);
	auto menuAt = [&](int32 row, uint32 button) {
		// The message carries only the position. The button comes from the controller's state, so
		// it must be set before the message is sent and cleared afterwards for the next call.
		UController::instance().setMouseDown(Geometry::Point{0, 0}, button);
		IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
		// Aims at the middle of the row: for row 3 that is 6 + 48 + 8 = 62.
		message->setObject("Where", new CmPoint(Point(20, 6 + 16 * row + 8)), 1);
		const int32 answer = viewer->notify(message);
		UController::instance().setMouseUp(0);
		return answer;
	};
	EXPECT_EQ(menuAt(3, 1), 0);
	EXPECT_EQ(viewer->selected(), "b") << "not the right button";
	EXPECT_EQ(menuAt(1, 4), 0);
	EXPECT_EQ(viewer->selected(), "b") << "already selected";
	// The answer stays 0 even when the selection changes.
	EXPECT_EQ(menuAt(3, 4), 0);
	EXPECT_EQ(viewer->selected(), "d");
}

TEST_F(TreeViewerCommandsTest, ARenameCommitsThroughTheTreeAndASortedTreeMovesTheEntry)
{
	// Sorting is switched on for the tree and for the root before the rename, so "a" has to move
	// behind "d" once it is called "zz".
	tree->setFlags(tree->getFlags() | GTree::kSortsEntries);
	tree->getRoot()->setFlag(GTreeEntry::kSorted, true);
	FlatViewer* viewer = open();
	viewer->selectRowIndex(0, true);
	ASSERT_EQ(ask(viewer, "Edit", "Rename", true), 1);
	auto* editor = castTo<UTextEdit>(viewer->getEditControl());
	ASSERT_TRUE(editor);
	EXPECT_EQ(editor->getAlignment(), UTextDisplay::kAlignLeft);
	EXPECT_EQ(viewer->getEditState(), GTreeViewerBase::kEditOpen);
	endEdit(viewer, u"zz");
	EXPECT_EQ(names(), "b c d zz");
	EXPECT_EQ(viewer->getEditControl(), nullptr);
	EXPECT_TRUE(renaming().renames.empty()) << "entries without data are renamed by the tree alone";

	// Cleared so that the loop at the end looks only at lines from the cancelled edit.
	informer->log.clear();
	ASSERT_TRUE(viewer->renameEntry(entries[1]));
	endEdit(viewer, nullptr);
	EXPECT_EQ(names(), "b c d zz") << "a cancelled edit leaves the name";
	EXPECT_EQ(viewer->getEditControl(), nullptr);
	for(const std::string& line : informer->log)
		EXPECT_NE(line.rfind("cell", 0), 0u) << "a cancelled edit stores no cell value";
}

TEST_F(TreeViewerCommandsTest, ASecondRenameCommitsTheFirst)
{
	FlatViewer* viewer = open();
	ASSERT_TRUE(viewer->renameEntry(entries[0]));
	Binding::Value* first = editValue(viewer);
	// The text is typed but not committed; opening the next editor has to do that.
	first->fromString(u"first");
	// The tag is saved now because the value behind the pointer may be gone once the second rename
	// has replaced the editor.
	const int32 firstTag = first->getTag();
	ASSERT_TRUE(viewer->renameEntry(entries[1]));
	EXPECT_EQ(names(), "first b c d");
	EXPECT_NE(editValue(viewer)->getTag(), firstTag);
	// The old editor's reset arrives late and is ignored.
	IPtr<FMessage> stale = owned(new FMessage("ResetEditControl"));
	stale->setInt("Tag", firstTag);
	// The message counts as handled, but its tag does not match the open editor, so that one
	// stays.
	EXPECT_EQ(viewer->notify(stale), 1);
	EXPECT_NE(viewer->getEditControl(), nullptr);
}

TEST_F(TreeViewerCommandsTest, RenameRefusalsAndTheInformerReloadingTheParent)
{
	auto data = owned(new CmObject);
	GTreeEntry* withData = tree->addEntry(tree->getRoot(), u"data", data, -1);
	FlatViewer* viewer = open();
	// An entry that is not movable is refused at once, and no editor opens.
	entries[2]->setFlag(GTreeEntry::kMovable, false);
	EXPECT_FALSE(viewer->renameEntry(entries[2]));

	// Here the refusal comes from the informer after the editing, so the editor opens normally and
	// only the new name is dropped.
	renaming().acceptRename = false;
	ASSERT_TRUE(viewer->renameEntry(withData));
	endEdit(viewer, u"refused");
	EXPECT_EQ(renaming().renames, std::vector<std::string>{"refused"});
	EXPECT_EQ(narrow(withData->getOwnName().text16()), "data");

	renaming().acceptRename = true;
	// This reference keeps the entry alive after the hook has taken it out of the tree; without
	// it, reading the name below could touch a deleted object.
	IPtr<GTreeEntry> watch(withData);
	// The entry disappears while the viewer is still inside the rename call, and the informer then
	// reports success. The viewer must not go on to store the name.
	renaming().duringRename = [this](GTreeEntry* entry) { tree->removeEntry(entry); };
	ASSERT_TRUE(viewer->renameEntry(withData));
	endEdit(viewer, u"gone");
	EXPECT_EQ(narrow(watch->getOwnName().text16()), "data") << "an entry out of the tree keeps its name";
	EXPECT_EQ(viewer->getEditControl(), nullptr);
}

TEST_F(TreeViewerCommandsTest, EditTagsRunFromMinus1000DownToMinus10000AndWrap)
{
	int32 tag = GTreeViewerBase::takeEditTag();
	// The counter is shared by all viewers, so its position depends on the tests that ran before.
	// One round has 9000 tags, from -1000 to -9999, so 20000 turns are more than enough and keep a
	// broken counter from looping forever.
	for(int32 turns = 0; tag != -9999 && turns < 20000; ++turns)
		tag = GTreeViewerBase::takeEditTag();
	ASSERT_EQ(tag, -9999);
	// Handing out -9999 leaves the counter at -10000, and the next call begins again at -1000
	// instead of returning that value.
	EXPECT_EQ(GTreeViewerBase::takeEditTag(), -1000) << "a counter at -10000 starts over";
	EXPECT_EQ(GTreeViewerBase::takeEditTag(), -1001);
}

} // namespace

} // namespace Quillmark
