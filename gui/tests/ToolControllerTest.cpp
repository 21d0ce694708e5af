// The tool controller over a test editor with the tools A, X (left out of cycling and numbering),
// B and C: the tool commands, options by key, the per-tool values, the linked select tools and
// the stored tool state.

#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "gui/commands/GCommand.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolController.h"
#include "gui/edit/IToolProvider.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/undo/GAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillmark {
namespace {

// A tool whose class is its name, so that every test tool is of a class of its own.
class TestTool : public GTool
{
public:
	// Option keys are built from the tool name and the index, so A with three options has A-0, A-1
	// and A-2; the commands below use these keys. The member has to be written as this->name,
	// since the parameter of the same name is a plain pointer that cannot be joined with +.
	TestTool(const char* name, uint32 toolFlags, int32 optionCount) : GTool(nullptr), name(name)
	{
		flags = toolFlags;
		for(int32 i = 0; i < optionCount; ++i)
			addOption(u"option", i, "", nullptr, this->name + "-" + std::to_string(i));
	}
	const char8* isA() const override { return name.c_str(); }
	bool isA(const char8* other) const override { return other && name == other; }
	// Falls back to the base class after its own name, so the tool still counts as a GTool in type
	// checks.
	bool isTypeOf(const char8* other, bool askBaseClass = true) const override
	{
		return (other && name == other) || GTool::isTypeOf(other, askBaseClass);
	}
	const char16* getDefaultTitle() const override { return u"Test"; }
	const char8* getName() const override { return name.c_str(); }
	const char8* getIconName() const override { return ""; }

	std::string name;
};

// Stands in for the editor that owns the tools and remembers the current one. The current and
// refused pointers are borrowed from the tools list. With refused left null, each real tool is
// accepted.
class TestEditor : public IToolProvider
{
public:
	bool collectTools(CmContainer& list, bool includeHidden) override
	{
		for(const IPtr<GTool>& tool : tools)
			if(includeHidden || !(tool->getFlags() & GTool::kHidden))
				list.add(tool);
		return list.count() > 0;
	}
	void setTool(GTool* tool) override { current = tool; }
	GTool* getTool() override { return current; }
	bool acceptsTool(GTool* tool) override { return tool != refused; }

	std::vector<IPtr<GTool>> tools;
	GTool* current = nullptr;
	GTool* refused = nullptr;
};

class ToolControllerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The order fixes the indexes the tests use: A is 0, X is 1, B is 2 and C is 3.
		for(auto [name, toolFlags, options] : {std::tuple{"A", 0u, 3}, {"X", 0x100u, 0}, {"B", 0u, 1}, {"C", 0u, 2}})
			editor.tools.push_back(owned<GTool>(new TestTool(name, toolFlags, options)));
		makeController();
	}
	// Can be called again within a test to get a fresh controller over the same editor. The tools
	// and their current options belong to the editor and survive this; the selection goes back to
	// A.
	void makeController()
	{
		controller = owned(new GToolController(&editor));
		controller->resetTools();
		controller->refreshToolValues();
	}
	// The answer of the controller to a "Tool" command.
	int32 command(const char* name, bool checkOnly = false)
	{
		// The action's category is the literal Tool and its name is the command. The same action
		// serves to ask or to perform, depending only on the name of the message around it.
		auto action = owned(new GAction("Tool", name));
		auto message = owned(new FMessage(checkOnly ? "CanInterpret" : "Interpret"));
		message->setObject(GAction::kActionAttribute, action, 0);
		return controller->notify(message);
	}
	std::string selected() { return editor.current ? editor.current->getName() : "none"; }
	GTool* tool(int32 index) { return editor.tools[size_t(index)]; }
	Binding::Value* valueOf(const char* name)
	{
		// An unknown name gives null, which passes through the cast unchanged, so tests can
		// compare the result with nullptr.
		return static_cast<Binding::Value*>(CmObject::fromUnknown(controller->getObject(name)));
	}

	TestEditor editor;
	IPtr<GToolController> controller;
};

TEST_F(ToolControllerTest, ToolCommands)
{
	struct Case
	{
		int32 from;
		const char* command;
		const char* selected;
		int32 optionOfA; // A's option afterwards
	};
	// Next from 0 gives B because X is passed over, and Next from 3 wraps to A. Numbers count
	// without X, so Tool 2 is B, and numbers past the end, such as Tool 4 or Tool 10, give the
	// last tool, C. Naming the tool that is already selected steps its option instead: Tool 1 from
	// A moves A from option 0 to 1, while Tool 1 from B selects A and leaves its option at 0.
	const Case cases[] = {
	    {2, "Next Tool", "C", 0},     {3, "Next Tool", "A", 0},    {0, "Previous Tool", "C", 0},
	    {2, "Previous Tool", "A", 0}, {0, "Next Tool", "B", 0},    {1, "Next Tool", "B", 0},
	    {0, "Tool 2", "B", 0},        {3, "Tool 1", "A", 0},       {0, "Tool 4", "C", 0},
	    {0, "Tool 10", "C", 0},       {3, "B", "B", 0},            {0, "Tool 1", "A", 1},
	    {0, "A", "A", 1},             {2, "C-1", "C", 0},          {2, "A-2", "A", 2},
	    {2, "Tool 1", "A", 0},        {2, "B", "B", 0},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(std::string(test.command) + " from " + std::to_string(test.from));
		// Options stay with the tools from one case to the next, so A and C start each case at
		// option 0.
		tool(0)->setCurrentOption(0);
		tool(3)->setCurrentOption(0);
		controller->selectTool(test.from);
		EXPECT_EQ(command(test.command), 1);
		EXPECT_EQ(selected(), test.selected);
		EXPECT_EQ(tool(0)->getCurrentOptionIndex(), test.optionOfA);
	}
	// An option key selects tool and option.
	controller->selectTool(0);
	EXPECT_EQ(command("C-1"), 1);
	EXPECT_EQ(tool(3)->getCurrentOptionIndex(), 1);

	// Cycling wraps after the last option; a tool with one option stays, handled.
	controller->selectTool(0);
	// Option 2 is the last of A's three, so the repeated command has to go back to 0.
	tool(0)->setCurrentOption(2);
	command("Tool 1");
	EXPECT_EQ(tool(0)->getCurrentOptionIndex(), 0);
	controller->selectTool(2);
	EXPECT_EQ(command("Tool 2"), 1);
	EXPECT_EQ(tool(2)->getCurrentOptionIndex(), 0);

	// Asking changes nothing; what no tool knows is left to others.
	for(const char* name : {"Next Tool", "Previous Tool", "Tool 3", "C", "A-1"})
	{
		EXPECT_EQ(command(name, true), 1) << name;
		EXPECT_EQ(selected(), "B");
	}
	EXPECT_EQ(command("Nothing"), 0);
	EXPECT_EQ(command("Tool 11"), 0) << "only Tool 1 to Tool 10 are numbers";
	EXPECT_EQ(selected(), "B");

	auto message = owned(new FMessage(GToolController::kSelectTool));
	// This index counts the full list including X, so 3 is C.
	message->setInt("Index", 3);
	EXPECT_EQ(controller->notify(message), 1);
	EXPECT_EQ(selected(), "C");
}

TEST_F(ToolControllerTest, WithoutToolsOrCurrentToolNothingIsHandled)
{
	TestEditor empty;
	auto alone = owned(new GToolController(&empty));
	auto action = owned(new GAction("Tool", "Next Tool"));
	auto message = owned(new FMessage("Interpret"));
	message->setObject(GAction::kActionAttribute, action, 0);
	EXPECT_EQ(alone->notify(message), 0);
	EXPECT_EQ(alone->getSelectedTool(), nullptr);
	FAttributes attributes;
	EXPECT_FALSE(alone->storeToolState(attributes));

	// Clearing the editor's pointer is enough to make the command fail, so the controller takes
	// the current tool from the editor when the command arrives.
	editor.current = nullptr;
	EXPECT_EQ(command("Next Tool"), 0) << "no current tool";
}

TEST_F(ToolControllerTest, ToolValuesFollowTheSelectionAndSelect)
{
	Binding::Value* a = valueOf("A");
	Binding::Value* c = valueOf("C");
	ASSERT_TRUE(a && c);
	EXPECT_EQ(valueOf("A"), a) << "made once";
	EXPECT_EQ(valueOf("Unknown"), nullptr);
	controller->refreshToolValues();
	EXPECT_EQ(a->getValue(), 1);
	// Editing a tool's value to 1 selects that tool, and the values of the tools then follow
	// without a further refresh: A drops to 0 and C rises to 1.
	c->performEdit(1);
	EXPECT_EQ(selected(), "C");
	EXPECT_EQ(a->getValue(), 0);
	EXPECT_EQ(c->getValue(), 1);
	EXPECT_EQ(controller->getToolValue(), CmObject::fromUnknown(controller->getObject("tool")));
	EXPECT_EQ(controller->indexOfToolClass("B"), 2);
	// An unknown class gives 0, which is also the index of A, so the result alone does not tell a
	// missing class from the first tool.
	EXPECT_EQ(controller->indexOfToolClass("Nope"), 0);
	EXPECT_EQ(controller->findTool("C"), tool(3));
	EXPECT_EQ(controller->countTools(true), 4);
}

TEST_F(ToolControllerTest, LinkedSelectTools)
{
	struct Callback : GToolController::ILinkCallback
	{
		explicit Callback(std::vector<bool>& heard) : heard(heard) {}
		// Keeps each notice in order, so comparing the whole vector checks both how often and with
		// what state the callback ran.
		void linkChanged(GToolController*, bool active) override { heard.push_back(active); }
		std::vector<bool>& heard;
	};
	std::vector<bool> heard;
	std::string first = "A", second = "B";
	controller->setLinkedSelectTools(first.c_str(), second.c_str(), new Callback(heard));
	// Overwrites the strings after the call; a controller that had kept the pointers would not
	// return B below.
	first = "changed";
	second = "changed";
	EXPECT_EQ(std::string(controller->getLinkedToolName()), "B") << "the names are copied";
	Binding::Value* a = valueOf("A");
	Binding::Value* b = valueOf("B");

	controller->selectTool(3);
	controller->setLinkActive(true);
	EXPECT_EQ(selected(), "A") << "switching the link on selects the first linked tool";
	EXPECT_EQ(a->getValue(), 1);
	EXPECT_EQ(b->getValue(), 1) << "both linked tools show as on";
	EXPECT_EQ(heard, std::vector<bool>{true});

	// C is chosen first each time, so that ending on A must be the work of the linked tool.
	controller->selectTool(3);
	EXPECT_EQ(command("B"), 1);
	EXPECT_EQ(selected(), "A") << "the second linked tool selects the first";
	controller->selectTool(3);
	b->performEdit(1);
	EXPECT_EQ(selected(), "A");
	// From A the step passes over X as usual and also over B while the link is on, and lands on C.
	EXPECT_EQ(command("Next Tool"), 1);
	EXPECT_EQ(selected(), "C") << "the second linked tool is not cycled to";

	controller->setLinkActive(false);
	EXPECT_EQ(heard, (std::vector<bool>{true, false}));
	EXPECT_EQ(command("B"), 1);
	EXPECT_EQ(selected(), "B");
}

TEST_F(ToolControllerTest, StoredStateRoundTripAndBadIndexes)
{
	controller->setLinkedSelectTools("A", "B", nullptr);
	controller->selectTool(3);
	tool(3)->setCurrentOption(1);
	tool(0)->setCurrentOption(2);
	controller->setLinkActive(true);
	// Switching the link on has selected A, so C is chosen again to store a selection that differs
	// from the default.
	controller->selectTool(3);
	FAttributes stored;
	ASSERT_TRUE(controller->storeToolState(stored));

	// The new controller works on the same tools, so the options are set back to 0 here; otherwise
	// they would match without being restored.
	tool(3)->setCurrentOption(0);
	tool(0)->setCurrentOption(0);
	makeController();
	controller->setLinkedSelectTools("A", "B", nullptr);
	EXPECT_EQ(selected(), "A");
	ASSERT_TRUE(controller->restoreToolState(stored));
	EXPECT_EQ(selected(), "C");
	EXPECT_EQ(tool(3)->getCurrentOptionIndex(), 1);
	EXPECT_EQ(tool(0)->getCurrentOptionIndex(), 2);
	EXPECT_TRUE(controller->isLinkActive());
	FAttributes again;
	controller->storeToolState(again);
	for(const char* name : {"SelectedToolIndex", "ToolLinkActive", "A", "X", "B", "C"})
		EXPECT_EQ(again.getInt64Value(name), stored.getInt64Value(name)) << name;

	struct Case
	{
		int64 index;
		const char* selected;
	};
	tool(2)->setFlags(GTool::kRestoresFirst);
	editor.refused = tool(1);
	// Index 2 is B, which is flagged to restore the first tool; 1 is X, which the editor refuses;
	// 4 and -3 lie outside 0 to 3. All four end on A, and 3 is taken as it is.
	for(const Case& test : {Case{2, "A"}, Case{1, "A"}, Case{4, "A"}, Case{-3, "A"}, Case{3, "C"}})
	{
		controller->selectTool(3);
		FAttributes attributes;
		attributes.setInt64("SelectedToolIndex", test.index);
		// C has options 0 and 1 and A has 0 to 2, so 7 and -2 are both out of range and the
		// options restored earlier must stay.
		attributes.setInt64("C", 7);
		attributes.setInt64("A", -2);
		EXPECT_TRUE(controller->restoreToolState(attributes));
		EXPECT_EQ(selected(), test.selected) << test.index;
		EXPECT_EQ(tool(3)->getCurrentOptionIndex(), 1) << "an option out of range does nothing";
		EXPECT_EQ(tool(0)->getCurrentOptionIndex(), 2);
	}
	FAttributes none;
	EXPECT_FALSE(controller->restoreToolState(none));
}

TEST_F(ToolControllerTest, MenuItemsForTheVisibleToolsOfAChoice)
{
	tool(1)->setFlags(GTool::kHidden);
	auto menu = owned(new UMenu);
	controller->addToolMenuItems(menu);
	std::string names;
	// Collects category and name of each item that targets a command, in menu order, so one
	// comparison checks the tools, their order and that X is left out.
	for(const IPtr<UMenuItem>& item : menu->getItems())
		if(auto* command = castTo<GCommand>(item->getTarget()))
			names += std::string(command->getCategory().text8()) + "/" + command->getName().text8() + " ";
	EXPECT_EQ(names, "Tool/A Tool/B Tool/C ");

	TestEditor single;
	single.tools.push_back(editor.tools[0]);
	auto one = owned(new GToolController(&single));
	auto empty = owned(new UMenu);
	one->addToolMenuItems(empty);
	EXPECT_EQ(empty->countItems(), 0) << "one tool is no choice";
	// A null menu must be accepted; the step passes by returning.
	controller->addToolMenuItems(nullptr);

	EXPECT_FALSE(controller->getFlag("hasLinkedSelectTools"));
	controller->setLinkedSelectTools("A", "B", nullptr);
	EXPECT_TRUE(controller->getFlag("hasLinkedSelectTools"));
}

TEST_F(ToolControllerTest, AControllerDestroyedWithSelectToolQueuedIsNotReached)
{
	std::unique_ptr<FMessenger> own;
	// Uses a messenger that already exists and makes one only if there is none. The local pointer
	// then removes it at the end of the test.
	if(!FMessenger::instance())
		own = std::make_unique<FMessenger>();
	FMessenger* messenger = FMessenger::instance();
	auto* message = new FMessage(GToolController::kSelectTool);
	message->setInt("Index", 2);
	GToolController* doomed = controller.get();
	// The two messages are addressed through different base classes of one controller, and such
	// pointers can differ in address. Messages queued under either must go when the controller is
	// destroyed.
	messenger->postMessage(static_cast<IDependent*>(static_cast<FObject*>(doomed)), message, false, 0);
	auto* other = new FMessage(GToolController::kSelectTool);
	other->setInt("Index", 3);
	messenger->postMessage(static_cast<IToolAccess*>(doomed), other, false, 0);
	EXPECT_TRUE(messenger->hasMessages(static_cast<IToolAccess*>(doomed), GToolController::kSelectTool));
	controller.reset();
	EXPECT_FALSE(messenger->hasMessages(static_cast<IToolAccess*>(doomed), GToolController::kSelectTool));
	// A message that had survived would now select B or C, so A still being selected shows that
	// neither was delivered.
	messenger->deliverMessages();
	EXPECT_EQ(selected(), "A");
}

} // namespace
} // namespace Quillmark
