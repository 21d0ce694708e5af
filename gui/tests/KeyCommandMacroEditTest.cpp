// Macro editing in the Key Commands dialog: unique names for new and duplicated macros,
// renaming with its keys, the steps a macro may not take, moving and removing steps, deleting a
// macro other macros use, key edits of macros, and a macro that closes the dialog it runs from.

#include "KeyCommandsDialogTestSupport.h"

#include "base/FMessage.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GUndoManager.h"

namespace Quillmark::WindowTesting {

using namespace KeyCommandsDialogTesting;

namespace KeyCommandMacroTesting {

// Every test starts with the dialog open and its macros shown. The controller pointer is a plain
// one, usable only as long as that dialog is open.
class MacroEditTest : public DialogFixture
{
protected:
	void SetUp() override
	{
		DialogFixture::SetUp();
		edit = open();
		// A fatal failure in SetUp keeps the test body from running, so the tests can use edit
		// without checking it.
		ASSERT_NE(edit, nullptr);
		edit->getValue("showMacros")->performEdit(1);
	}
	// Looks the macro up again on each call instead of keeping a pointer, so after a rename or a
	// deletion the old name gives null. Several tests check for exactly that.
	GMacroCommand* macro(const char8* name) { return castTo<GMacroCommand>(manager.findCommand("Macro", name)); }
	// Selects a macro row, or one of its steps.
	void selectMacro(const char8* name, int32 step = -1)
	{
		controller->flush();
		GMacroCommand* found = macro(name);
		ASSERT_NE(found, nullptr) << name;
		// Macros made here, outside the dialog, appear once the tree is built again.
		if(edit->getMacroTree()->findMacroRow(found) == TreeView::ColumnTreeContext::kNoRow)
			edit->rebuildMacroTree(false);
		Macros::GCommandMacroTreeContext* tree = edit->getMacroTree();
		// The row is asked for only now, because a rebuild just above may have added or shifted
		// rows.
		const uint32 row = tree->findMacroRow(found);
		ASSERT_NE(row, TreeView::ColumnTreeContext::kNoRow) << name;
		// The steps follow directly below their macro's row. The default of -1 gives the macro
		// itself, step 0 the row after it and step 2 the row plus three. The step is not checked
		// against the number of steps, so callers must pass an existing one.
		tree->setSelectedRow(row + uint32(step + 1), false);
	}
	std::vector<std::string> macroNames()
	{
		std::vector<std::string> names;
		if(GCommandCategory* category = manager.findCategory("Macro"))
			for(GCommand* command : category->getCommands())
				names.push_back(command->getName().text8());
		// Sorting makes the result independent of the order in which the category keeps its
		// commands. Without a "Macro" category the list is empty.
		std::sort(names.begin(), names.end());
		return names;
	}
	// Keeps the order of the steps, which the move tests compare. The macro must exist, as the
	// lookup is not checked here.
	std::vector<std::string> stepsOf(const char8* name)
	{
		std::vector<std::string> steps;
		for(GCommand* step : macro(name)->getSteps())
			steps.push_back(step->getName().text8());
		return steps;
	}
	// Triggers a button by setting its value to 1, the way the dialog itself would receive it.
	void press(const char8* name) { edit->getValue(name)->performEdit(1); }
	GCommandEditController* edit = nullptr;
};

} // namespace KeyCommandMacroTesting

using KeyCommandMacroTesting::MacroEditTest;

TEST_F(MacroEditTest, NewAndDuplicatedMacrosTakeTheNextFreeNumber)
{
	// The plain name counts as the first candidate, so the second macro already gets a number, 01,
	// and the third gets 02.
	for(int32 made = 0; made < 3; made++)
		press("newMacro");
	controller->flush();
	EXPECT_EQ(macroNames(), (std::vector<std::string>{"New Macro", "New Macro 01", "New Macro 02"}));

	// This name already ends in a number, so the copy counts on from it: "Take 08", not "Take 07
	// 01".
	manager.addMacro("Take 07", u"Take 07");
	macro("Take 07")->appendStep(manager.findCommand("File", "Open"));
	selectMacro("Take 07");
	press("duplicateMacro");
	controller->flush();
	ASSERT_NE(macro("Take 08"), nullptr);
	EXPECT_EQ(stepsOf("Take 08"), std::vector<std::string>{"Open"});
	// The new copy is opened and selected in the rebuilt tree.
	EXPECT_EQ(edit->getSelectedMacro(), macro("Take 08"));
}

TEST_F(MacroEditTest, TheNameSearchGivesUpAfterItsLimitOfCandidates)
{
	// "New Macro" and every further candidate the search may try, taken.
	manager.addMacro("New Macro", u"New Macro");
	GCommandCategory* macros = manager.findCategory("Macro");
	String candidate("New Macro");
	// Starting at 1 leaves room for the plain name, so together with it exactly kMaxNameCandidates
	// names are taken.
	for(int32 index = 1; index < GCommandEditController::kMaxNameCandidates; index++)
	{
		// The arguments have to produce the same names the dialog tries: two digits after a space,
		// starting at 1, so "New Macro 01" and then "New Macro 02". Other names would leave a
		// candidate free.
		candidate.incrementTrailingNumber(2, u' ', 1);
		macros->addCommand(new GMacroCommand(candidate.text8(), u""));
	}
	const size_t before = macros->getCommands().size();
	press("newMacro");
	EXPECT_EQ(macros->getCommands().size(), before) << "no macro is made";

	// The last candidate freed: the search ends on it.
	const std::string last = macros->getCommands().back()->getName().text8();
	// The name was copied into a string beforehand, so it does not depend on the command removed
	// here.
	manager.removeCommand("Macro", last.c_str());
	String name("New Macro");
	// The search writes the name it found into its argument, which the next line compares with the
	// freed one.
	EXPECT_TRUE(edit->makeUniqueMacroName(name));
	EXPECT_EQ(std::string(name.text8()), last);
}

TEST_F(MacroEditTest, RenamingKeepsTheKeysAndRefusesAnotherMacrosName)
{
	manager.addMacro("First", u"First");
	manager.addMacro("Second", u"Second");
	const UKeyCode key = CommandTesting::ctrl(u'1');
	manager.assignKey("Macro", "First", key);
	selectMacro("First");
	// The flag is set by hand so that the check below can tell that even a rename to the same name
	// clears it.
	macro("First")->setFlags(macro("First")->getFlags() | 2);
	// A macro's own name does not count as taken, so this succeeds without an alert.
	EXPECT_TRUE(edit->renameSelectedMacro(String("First")));
	EXPECT_EQ(keysOf("Macro", "First"), std::vector<UKeyCode>{key});
	EXPECT_EQ(macro("First")->getFlags() & 2, 0);
	EXPECT_TRUE(alerts.asked.empty());

	EXPECT_TRUE(edit->renameSelectedMacro(String("Renamed")));
	ASSERT_NE(macro("Renamed"), nullptr);
	EXPECT_EQ(text16(macro("Renamed")->getTitle()), u"Renamed");
	EXPECT_EQ(keysOf("Macro", "Renamed"), std::vector<UKeyCode>{key});
	// Keys are looked up by category and name, so the old name must have none left: the key has
	// moved and was not copied.
	EXPECT_TRUE(keysOf("Macro", "First").empty());

	selectMacro("Renamed");
	EXPECT_FALSE(edit->renameSelectedMacro(String("Second")));
	ASSERT_EQ(alerts.asked.size(), 1u);
	EXPECT_EQ(alerts.asked[0],
	          u"This name is already used by another macro. Macro names must be unique. Please type in a new name.");
	EXPECT_NE(macro("Renamed"), nullptr);
}

TEST_F(MacroEditTest, AMacroTakesNoUndoRedoNoItselfAndNoMacroThatContainsIt)
{
	manager.addCommand("Edit", "Redo", u"Redo");
	manager.addMacro("Inner", u"Inner");
	manager.addMacro("Outer", u"Outer");
	// With Inner already a step of Outer, adding Outer to Inner would close a circle. The last
	// case tries that.
	macro("Outer")->appendStep(macro("Inner"));
	struct Case
	{
		const char8* target;
		const char8* category;
		const char8* command;
		std::u16string alert;
	} cases[] = {
	    {"Inner", "Edit", "Undo", u"This command is not allowed to be used in a macro!"},
	    {"Inner", "Edit", "Redo", u"This command is not allowed to be used in a macro!"},
	    {"Inner", "Macro", "Inner", u""},
	    {"Inner", "Macro", "Outer", u"A macro cannot contain another macro including itself!"},
	};
	// Redo and both macros were added after the dialog opened, so the command tree is built again
	// before select looks for their rows.
	edit->rebuildCommandTree(false);
	for(const Case& test : cases)
	{
		// The alerts add up over the cases, so each case starts with an empty list.
		alerts.asked.clear();
		selectMacro(test.target);
		select(*edit, test.category, test.command);
		press("addToMacro");
		EXPECT_TRUE(macro(test.target)->isEmpty()) << test.command;
		// A case without alert text expects a silent refusal, as for Inner added to itself. The
		// macro stays empty either way.
		EXPECT_EQ(alerts.asked, test.alert.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{test.alert})
		    << test.command;
	}
}

TEST_F(MacroEditTest, StepsAreAddedAfterTheSelectedStepMovedWithinTheEndsAndRemoved)
{
	manager.addMacro("Steps", u"Steps");
	for(const char8* name : {"Open", "Close"})
	{
		// Selecting the macro's own row, not a step, makes the new step go to the end, so the two
		// passes give Open and then Close.
		selectMacro("Steps");
		select(*edit, "File", name);
		press("addToMacro");
	}
	EXPECT_EQ(stepsOf("Steps"), (std::vector<std::string>{"Open", "Close"}));
	// With step 0 selected the new step goes in right behind it, at index 1, and pushes Close to
	// index 2.
	selectMacro("Steps", 0);
	select(*edit, "Edit", "Copy");
	press("addToMacro");
	EXPECT_EQ(stepsOf("Steps"), (std::vector<std::string>{"Open", "Copy", "Close"}));

	selectMacro("Steps", 0);
	press("moveCommandUpInMacro");
	selectMacro("Steps", 2);
	press("moveCommandDownInMacro");
	EXPECT_EQ(stepsOf("Steps"), (std::vector<std::string>{"Open", "Copy", "Close"})) << "the ends stay";
	// Moving Open down from index 0 swaps it with Copy, so it ends at index 1.
	selectMacro("Steps", 0);
	press("moveCommandDownInMacro");
	EXPECT_EQ(stepsOf("Steps"), (std::vector<std::string>{"Copy", "Open", "Close"}));
	// The moved step stays selected.
	EXPECT_EQ(edit->getMacroTree()->getSelection().stepIndex, 1);
	// Acts on the selection the move left behind, index 1, so Open goes and Copy and Close remain.
	press("removeFromMacro");
	EXPECT_EQ(stepsOf("Steps"), (std::vector<std::string>{"Copy", "Close"}));
}

TEST_F(MacroEditTest, DeletingAMacroThatOthersUseAsksOnceNamingTheFirst)
{
	manager.addMacro("Used", u"Used");
	manager.addMacro("A User", u"A User");
	manager.addMacro("B User", u"B User");
	macro("A User")->appendStep(macro("Used"));
	macro("B User")->appendStep(macro("Used"));
	// Answer 2 declines and keeps the macro with its uses; answer 1, given further down, deletes
	// it.
	alerts.answers = {2};
	selectMacro("Used");
	press("deleteMacro");
	ASSERT_EQ(alerts.asked.size(), 1u);
	EXPECT_EQ(alerts.asked[0],
	          u"This macro is used in another macro ('A User'). Deleting it will remove it from that macro as well.");
	EXPECT_NE(macro("Used"), nullptr);
	EXPECT_EQ(stepsOf("A User"), std::vector<std::string>{"Used"});

	alerts.answers = {1};
	// Nothing is selected again: the declined attempt left "Used" selected.
	press("deleteMacro");
	controller->flush();
	// The count includes the first attempt, so this one asked once as well, although two macros
	// use it.
	EXPECT_EQ(alerts.asked.size(), 2u);
	EXPECT_EQ(macro("Used"), nullptr);
	EXPECT_TRUE(macro("A User")->isEmpty());
}

TEST_F(MacroEditTest, AMacroKeyEditReplacesItsKeyAndEscapeCancels)
{
	manager.addMacro("Keyed", u"Keyed");
	manager.assignKey("Macro", "Keyed", CommandTesting::ctrl(u'1'));
	controller->flush();
	// Even after a command key edit that added a key, a macro key edit replaces.
	edit->getCommandTree()->addingKey = true;
	selectMacro("Keyed");
	const uint32 row = edit->getMacroTree()->findMacroRow(macro("Keyed"));
	click(*edit->getMacroTree(), *edit, row, TreeView::Column::kTextColumn, 1);
	ASSERT_TRUE(editing(edit->getMacroView()));
	ASSERT_TRUE(typeKey(edit->getMacroView(), UKeyCode(0, UKeyCode::kEscape, 0)));
	EXPECT_FALSE(editing(edit->getMacroView()));
	EXPECT_EQ(keysOf("Macro", "Keyed"), std::vector<UKeyCode>{CommandTesting::ctrl(u'1')});

	// The same row number still holds, because the cancelled edit changed nothing in the tree.
	click(*edit->getMacroTree(), *edit, row, TreeView::Column::kTextColumn, 1);
	ASSERT_TRUE(typeKey(edit->getMacroView(), CommandTesting::ctrl(u'2')));
	EXPECT_EQ(keysOf("Macro", "Keyed"), std::vector<UKeyCode>{CommandTesting::ctrl(u'2')});
	// The row is looked up again after the edit. In its cell the first text is the macro's name
	// and the second, index 1, its key.
	const TreeView::ColumnCellData* cell = edit->getMacroTree()->getCell(edit->getMacroTree()->findMacroRow(macro("Keyed")));
	EXPECT_EQ(cell->texts[1].first, text16(CommandTesting::ctrl(u'2').makeDisplayString(true)));

	// The trash icon asks before it removes the macro's key.
	alerts.answers = {1};
	selectMacro("Keyed");
	click(*edit->getMacroTree(), *edit, edit->getMacroTree()->findMacroRow(macro("Keyed")), TreeView::Column::kIconColumn, 0);
	// One alert in total also shows that replacing the key before did not ask.
	EXPECT_EQ(alerts.asked.size(), 1u);
	EXPECT_TRUE(keysOf("Macro", "Keyed").empty());
}

TEST_F(MacroEditTest, AMacroThatClosesTheDialogRunsToItsEnd)
{
	// "Window/Close Dialog" closes the Key Commands window while the macro runs.
	class Closer : public CmObject
	{
	public:
		explicit Closer(UWindow* window) : window(window) {}
		// Returns 0 for any other command, which leaves it to other handlers. For its own command
		// it returns 1 for every message, but closes the window only on "Interpret".
		int32 notify(FMessage* message) override
		{
			auto* action = castTo<GAction>(message ? message->getObject("Action") : nullptr);
			if(!action || std::string(action->getName().text8()) != "Close Dialog")
				return 0;
			if(message->nameEquals("Interpret") && window)
			{
				UWindow* closing = window;
				// The pointer is cleared before the close is requested, so a further "Interpret"
				// message cannot ask for it twice.
				window = nullptr;
				closing->requestClose();
			}
			return 1;
		}
		UWindow* window;
	};
	// Macros run inside an undo manager's global macro.
	IPtr<GUndoManager> undo = owned(new GUndoManager);
	setDefaultUndoManager(undo);
	IPtr<Closer> closer = owned(new Closer(dialog));
	manager.addCommandHandler(closer);
	manager.addCommand("Window", "Close Dialog", u"Close Dialog");
	manager.addMacro("Closing", u"Closing");
	macro("Closing")->appendStep(manager.findCommand("Window", "Close Dialog"));
	// A step after the closing one is what makes this test: the macro has to go on when the dialog
	// whose button started it is already closing.
	macro("Closing")->appendStep(manager.findCommand("Edit", "Copy"));
	selectMacro("Closing");
	press("runMacro");
	controller->flush();
	// The window has closed itself, so the fixture must not keep its pointer. For the same reason
	// edit is not used any more from here on.
	dialog = nullptr;
	EXPECT_EQ(desktop->findWindowByControllerId("GCommandEditController"), nullptr);
	// Handler and undo manager belong to this test and go away when it returns, so both are
	// unregistered first.
	manager.removeCommandHandler(closer);
	setDefaultUndoManager(nullptr);
}

} // namespace Quillmark::WindowTesting
