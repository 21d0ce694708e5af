// The window manager's workspaces: numbering, switching with the None workspace, removals,
// listeners, applied layouts, and the "Workspaces" menu and commands of an installed manager.
#include "WorkspaceTestSupport.h"

#include "base/FMessage.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/undo/GAction.h"
#include "gui/workspace/IWorkspaceChangedNotification.h"

namespace Quillmark::WindowTesting {
namespace {

// Counts the switches it hears; may remove itself while told.
class SwitchListener : public IWorkspaceChangedNotification
{
public:
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	// Constant counts: the listener lives on a test's stack, and a release must not delete it.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void onWorkspaceChanged() override
	{
		// Counted before the removal, so the switch during which the listener leaves is still
		// heard. The removal happens inside the manager's own round of calls, which has to cope
		// with a list that shrinks.
		heard++;
		if(removeSelf)
			UWindowManager::getInstance()->removeWorkspaceListener(this);
	}
	int32 heard = 0;
	bool removeSelf = false;
};

class WorkspaceManagerTest : public WorkspaceTest
{
protected:
	// The layout captures the windows at the time of the call; a test that fills the manager
	// before opening a window gets layouts without states.
	IPtr<UWindowLayout> named(const char16* name, bool project = false)
	{
		auto layout = owned(new UWindowLayout);
		layout->setName(String(name));
		layout->setBelongsToProject(project);
		layout->capture(nullptr);
		return layout;
	}
	// Globals G1..Gn locked as read from the file, projects None, P1..Pm.
	void fill(int32 globals, int32 projects)
	{
		for(int32 i = 0; i < globals; i++)
		{
			// The digit starts again after nine: fill(12, 0) gives G1 to G9, then G1, G2 and G3,
			// so names are unique up to nine globals. The project names below do not wrap and need
			// a count of nine or less.
			std::u16string name = u"G" + std::u16string(1, char16(u'1' + i % 9));
			IPtr<UWindowLayout> layout = named(name.c_str());
			layout->setLocked(true);
			manager->addGlobalWorkspace(layout);
		}
		// None takes project index 0 even when no projects are asked for, so P1 is project index
		// 1.
		UWindowManager::LayoutList list{named(u"None", true)};
		for(int32 j = 0; j < projects; j++)
		{
			std::u16string name = u"P" + std::u16string(1, char16(u'1' + j));
			list.push_back(named(name.c_str(), true));
		}
		manager->setProjectWorkspaces(&list);
	}
	// A null layout becomes the text "null", so a failed check prints a mismatch instead of
	// crashing.
	std::string nameOf(UWindowLayout* layout) { return layout ? layoutText(layout->getName()) : "null"; }
};

TEST_F(WorkspaceManagerTest, WorkspacesAreNumberedGlobalsFirst)
{
	EXPECT_EQ(manager->getActiveNumber(), UWindowManager::kNoActiveNumber);
	fill(3, 2);
	std::vector<int32> numbers;
	for(int32 i = 0; i < 3; i++)
		numbers.push_back(manager->getGlobalWorkspace(i)->getNumber());
	for(int32 j = 0; j < 3; j++)
		numbers.push_back(manager->getProjectWorkspace(j)->getNumber());
	// Globals count from 1, None has 0, and the other projects carry on after the globals: with
	// three globals P1 is 4 and P2 is 5.
	EXPECT_EQ(numbers, (std::vector<int32>{1, 2, 3, 0, 4, 5}));
	EXPECT_EQ(nameOf(manager->findWorkspaceByNumber(5)), "P2");
	EXPECT_EQ(nameOf(manager->findWorkspaceByNumber(2)), "G2");
	// None bears the number 0, but looking for 0 finds nothing; selectNoWorkspace is the way to
	// it.
	EXPECT_EQ(manager->findWorkspaceByNumber(0), nullptr);
	EXPECT_EQ(manager->findWorkspaceByNumber(6), nullptr);
	// Positions count from 0 through the globals and then the projects, so None comes after three
	// globals at 3, and number 2 is at 1.
	EXPECT_EQ(manager->numberToPosition(0), 3);
	EXPECT_EQ(manager->numberToPosition(2), 1);
	EXPECT_EQ(manager->getActiveNumber(), 0);
	EXPECT_EQ(layoutText(manager->getGlobalName(7)), "Not found");
	EXPECT_TRUE(manager->moveWorkspace(true, 0, 2));
	// Numbers follow the place and not the layout: G1 moved from index 0 to 2 now has number 3.
	EXPECT_EQ(nameOf(manager->getGlobalWorkspace(2)), "G1");
	EXPECT_EQ(manager->getGlobalWorkspace(2)->getNumber(), 3);
	EXPECT_FALSE(manager->moveWorkspace(false, 0, 1)) << "the None workspace stays first";
}

TEST_F(WorkspaceManagerTest, LeavingTheNoneWorkspaceStoresTheWindowsInIt)
{
	// Registered before the windows are captured, since a state is stored under the identifier of
	// the factory that knows the window.
	TestWindowFactory* factory = addFactory("doc");
	fill(1, 1);
	SwitchListener listener;
	manager->addWorkspaceListener(&listener);
	UWindowLayout* none = manager->getProjectWorkspace(0);
	EXPECT_TRUE(manager->activateWorkspace(none, false));
	EXPECT_EQ(listener.heard, 0) << "a first activation is no switch";
	// Activating the active, unlocked workspace again after a switch does nothing.
	EXPECT_FALSE(manager->activateWorkspace(none, true));

	IPtr<CountedWindow> window = factory->make();
	window->open();
	UWindowLayout* locked = manager->getProjectWorkspace(1);
	EXPECT_TRUE(manager->activateWorkspace(locked, true));
	EXPECT_EQ(listener.heard, 1);
	// Fetched again, because the switch has put another object at this index; the old pointer
	// serves for comparison alone.
	UWindowLayout* storedNone = manager->getProjectWorkspace(0);
	EXPECT_NE(storedNone, none) << "a captured copy took its place";
	ASSERT_EQ(storedNone->getStates().size(), 1u);
	EXPECT_EQ(storedNone->getStates()[0]->getFactoryId(), "doc");
	EXPECT_EQ(manager->getActiveWorkspace(), locked);
	EXPECT_FALSE(window->isOpen()) << "the locked workspace holds no window of that kind";

	// Leaving a locked workspace leaves it as it was; a listener may go while it is told.
	listener.removeSelf = true;
	// This switch raises the count to 2 and removes the listener, so the next activation leaves it
	// at 2. It also means the manager no longer points at the listener when the test's stack goes.
	EXPECT_TRUE(manager->selectNoWorkspace());
	EXPECT_EQ(manager->getProjectWorkspace(1), locked);
	EXPECT_TRUE(locked->getStates().empty());
	EXPECT_EQ(listener.heard, 2);
	EXPECT_TRUE(manager->activateWorkspace(locked, false));
	EXPECT_EQ(listener.heard, 2);
}

TEST_F(WorkspaceManagerTest, RemovingWorkspacesActivatesANeighbour)
{
	fill(2, 1);
	EXPECT_FALSE(manager->removeProjectWorkspace(0));
	// None was active, yet the global that moves into the freed index becomes the active one. Once
	// no global is left, the next removal falls back to None.
	EXPECT_TRUE(manager->removeGlobalWorkspace(0));
	EXPECT_EQ(nameOf(manager->getActiveWorkspace()), "G2");
	EXPECT_TRUE(manager->removeGlobalWorkspace(0));
	EXPECT_EQ(nameOf(manager->getActiveWorkspace()), "None");
	EXPECT_FALSE(manager->removeGlobalWorkspace(0));
	EXPECT_TRUE(manager->activateWorkspace(manager->getProjectWorkspace(1), false));
	// The active workspace itself is removed here, and None takes over. The same index is then
	// past the end and is refused.
	EXPECT_TRUE(manager->removeProjectWorkspace(1));
	EXPECT_EQ(nameOf(manager->getActiveWorkspace()), "None");
	EXPECT_FALSE(manager->removeProjectWorkspace(1));
}

TEST_F(WorkspaceManagerTest, ARemovedAppliedLayoutIsForgotten)
{
	addFactory("doc");
	fill(2, 0);
	manager->setContext(manager);
	// Layout indices count from 0, so 1 is G2.
	ASSERT_TRUE(manager->applyLayout(1));
	EXPECT_EQ(nameOf(manager->getAppliedLayout()), "G2");
	// The None workspace (unlocked, active) took a project copy of the layout under its name.
	EXPECT_EQ(nameOf(manager->getActiveWorkspace()), "None");
	// Being another object that belongs to the project, the copy can change without touching the
	// global layout.
	EXPECT_NE(manager->getActiveWorkspace(), manager->getGlobalWorkspace(1));
	EXPECT_TRUE(manager->getActiveWorkspace()->belongsToProject());
	// The applied layout must not outlive its removal as a pointer: it becomes null, and
	// recapture, with nothing to write to, answers false.
	EXPECT_TRUE(manager->removeGlobalWorkspace(1));
	EXPECT_EQ(manager->getAppliedLayout(), nullptr);
	EXPECT_FALSE(manager->recapture());
	EXPECT_FALSE(manager->applyLayout(5));
}

TEST_F(WorkspaceManagerTest, OnlyDocumentPanelAndFullScreenWindowsMarkTheWorkspace)
{
	addFactory("doc");
	fill(0, 0);
	IPtr<CountedWindow> document = owned(new CountedWindow);
	document->setWindowTypeName("doc");
	// The manager is told directly, so the window need not be opened. Its type name is the
	// factory's, which is what ties it to "doc".
	manager->windowOpened(document, true);
	EXPECT_TRUE(manager->hasSwitch(UWindowManager::kModified));
	// Cleared so that the second check speaks of the modal window alone.
	manager->setSwitch(UWindowManager::kModified, false);

	// Differs from the document window in its kind and in nothing else; with the same type name,
	// the kind must be what decides.
	class ModalKind : public CountedWindow
	{
	public:
		int32 getWindowType() const override { return kModalWindow; }
	};
	IPtr<ModalKind> modal = owned(new ModalKind);
	modal->setWindowTypeName("doc");
	manager->windowOpened(modal, true);
	EXPECT_FALSE(manager->hasSwitch(UWindowManager::kModified));
	manager->windowOpened(document, false);
}

TEST_F(WorkspaceManagerTest, TheDefaultProjectWorkspaceGivesAWindowsState)
{
	TestWindowFactory* factory = addFactory("doc");
	fill(0, 0);
	manager->setContext(manager);
	{
		// The left edge of 30 differs from the 100 that make uses by default, so the 30 read back
		// below can only come from the stored state and not from the window that asks.
		IPtr<CountedWindow> window = factory->make(Rect(30, 40, 230, 240));
		window->open();
		EXPECT_TRUE(manager->saveDefaultProjectWorkspace());
		// Closed after saving, so the state has to be found without the window it was taken from.
		closeAll();
	}
	IPtr<CountedWindow> asking = factory->make();
	IPtr<FAttributes> state = manager->getDefaultWindowState(asking);
	ASSERT_TRUE(state);
	FAttributes* position = state->getAttributes("Position");
	ASSERT_NE(position, nullptr);
	EXPECT_EQ(position->getInt64Value("H"), 30);
	// A window whose kind was not open when the workspace was saved gets no state.
	IPtr<CountedWindow> stranger = addFactory("other")->make();
	EXPECT_FALSE(manager->getDefaultWindowState(stranger));
	EXPECT_TRUE(manager->loadDefaultProjectWorkspace());
	EXPECT_EQ(nameOf(manager->getProjectWorkspace(0)), "None");
	EXPECT_EQ(manager->getProjectWorkspace(0)->getStates().size(), 1u);
}

TEST_F(WorkspaceManagerTest, AdoptingWithAGlobalWorkspaceActiveReplacesTheNoneWorkspace)
{
	fill(2, 1);
	manager->install();
	manager->activateWorkspace(manager->getGlobalWorkspace(1), false);
	IPtr<UWindowLayout> given = named(u"Given");
	EXPECT_TRUE(manager->adoptLayout(nullptr, nullptr, given, true));
	// The given layout is taken over as a copy under the name "None", and the active workspace
	// moves there from G2.
	EXPECT_EQ(nameOf(manager->getProjectWorkspace(0)), "None");
	EXPECT_NE(manager->getProjectWorkspace(0), given.get());
	EXPECT_EQ(manager->getActiveWorkspace(), manager->getProjectWorkspace(0));
	// The busy mark must be gone once the call returns.
	EXPECT_FALSE(manager->isBusy());
	// The manager is an object too, but not a layout, and is turned down.
	EXPECT_FALSE(manager->adoptLayout(nullptr, nullptr, manager, true)) << "only layouts are adopted";
}

// ---- menu and commands ----

int32 interpret(UWindowManager* manager, const char* message, const char8* category, const char8* name)
{
	IPtr<FMessage> sent = owned(new FMessage(message));
	// Without a category the message goes out with no action at all, which is a case of its own;
	// the name is then ignored.
	if(category)
		sent->setObject(GAction::kActionAttribute, new GAction(category, name), 1);
	return manager->notify(sent);
}

int32 select(UWindowManager* manager, int32 tag)
{
	IPtr<FMessage> sent = owned(new FMessage("MenuSelect"));
	sent->setInt("Tag", tag);
	return manager->notify(sent);
}

std::vector<std::pair<std::string, int32>> itemsOf(UMenu& menu)
{
	std::vector<std::pair<std::string, int32>> items;
	// Separators are reported as "-" whatever their title, paired with their tag like the other
	// items.
	for(const auto& item : menu.getItems())
		items.emplace_back(item->isSeparator() ? "-" : layoutText(item->getTitle()), item->getTag());
	return items;
}

TEST_F(WorkspaceManagerTest, TheUninstalledManagerAnswersNoCommand)
{
	fill(1, 0);
	EXPECT_EQ(interpret(manager, "Interpret", "Workspaces", "No Workspace"), -1);
	// The menu can be had without installing; it is the commands that are not answered.
	IPtr<UMenu> menu = manager->getWorkspacesMenu();
	ASSERT_TRUE(menu);
	EXPECT_EQ(layoutText(menu->getTitle()), "Workspaces");
}

TEST_F(WorkspaceManagerTest, TheMenuShowsNineWorkspacesAndMore)
{
	fill(12, 0);
	manager->install();
	manager->enableWorkspaces();
	IPtr<UMenu> menu = manager->getWorkspacesMenu();
	auto items = itemsOf(*manager->getOwnMenu());
	// Four commands, a separator, nine of the twelve workspaces and "More...": 15 items.
	ASSERT_EQ(items.size(), 4u + 1 + 9 + 1);
	EXPECT_EQ(items[0], (std::pair<std::string, int32>{"No Workspace", 1028}));
	EXPECT_EQ(items[1], (std::pair<std::string, int32>{"Update Workspace", 1027}));
	EXPECT_EQ(items[2], (std::pair<std::string, int32>{"Add Workspace", 4}));
	EXPECT_EQ(items[3], (std::pair<std::string, int32>{"Organize...", 1025}));
	EXPECT_EQ(items[4].first, "-");
	// A workspace's tag is 5 plus its position, so the first global has 5 and the ninth 13.
	for(int32 i = 0; i < 9; i++)
		EXPECT_EQ(items[size_t(5 + i)].second, 5 + i);
	// Shares its tag with "Organize...", so both lead to the same selection.
	EXPECT_EQ(items.back(), (std::pair<std::string, int32>{"More...", 1025}));
	EXPECT_FALSE(manager->getOwnMenu()->getItem(1)->isEnabled()) << "the None workspace is not locked";

	// A locked, modified global workspace shows its number with the mark.
	manager->activateWorkspace(manager->getGlobalWorkspace(1), false);
	manager->markModified();
	EXPECT_EQ(layoutText(manager->getOwnMenu()->getTitle()), "Workspaces (G2*)");
	EXPECT_TRUE(manager->getOwnMenu()->getItem(1)->isEnabled());
	// G2 is at position 1, hence tag 6.
	EXPECT_TRUE(manager->getOwnMenu()->findItemByTag(6)->isChecked());
}

TEST_F(WorkspaceManagerTest, AProjectItemFollowsTheGlobalPositions)
{
	fill(0, 1);
	manager->install();
	manager->enableWorkspaces();
	IPtr<UMenu> menu = manager->getWorkspacesMenu();
	auto items = itemsOf(*manager->getOwnMenu());
	ASSERT_EQ(items.size(), 6u);
	EXPECT_EQ(items[4].first, "-");
	// None is not listed but keeps its position: without globals it is at 0, so P1 at 1 gets tag 5
	// + 1 = 6.
	EXPECT_EQ(items[5], (std::pair<std::string, int32>{"P1", 6}));
	EXPECT_EQ(layoutText(manager->getOwnMenu()->getTitle()), "Workspaces");
}

TEST_F(WorkspaceManagerTest, CommandsAndSelectionsReachTheWorkspaces)
{
	fill(3, 1);
	manager->install();
	// Installed but not yet enabled: a workspace command gives 0, a menu selection -1.
	EXPECT_EQ(interpret(manager, "Interpret", "Workspaces", "Workspace 2"), 0) << "not enabled";
	EXPECT_EQ(select(manager, 4), -1);
	EXPECT_EQ(interpret(manager, "Interpret", "Window Layout", "Recapture"), -1);
	manager->enableWorkspaces();
	EXPECT_EQ(interpret(manager, "Interpret", nullptr, nullptr), -1);
	EXPECT_EQ(interpret(manager, "Timer", "Workspaces", "Workspace 2"), 0);
	EXPECT_EQ(interpret(manager, "Interpret", "Edit", "Copy"), 0);

	struct Case
	{
		const char8* name;
		const char* active;
	};
	// Each row starts from the workspace the row before left active, so a repeated name means
	// nothing changed. Two spaces before the number are accepted. Nine digits are read, so
	// 000000001 is G1, while ten are not, even when the value would be 1. Do not reorder the rows
	// without working out the names again.
	const Case cases[] = {{"Workspace 2", "G2"},           {"Workspace 4", "P1"},
	                      {"No Workspace", "None"},         {"Workspace  3", "G3"},
	                      {"Workspace 1234567890", "G3"},  {"Workspace 0000000001", "G3"},
	                      {"Workspace 000000001", "G1"},    {"Workspace", "G1"},
	                      {"Unheard of", "G1"}};
	for(const Case& c : cases)
	{
		// The answer is 1 for every row, including names that lead nowhere; the active workspace
		// is what shows the difference.
		EXPECT_EQ(interpret(manager, "Interpret", "Workspaces", c.name), 1) << c.name;
		EXPECT_EQ(nameOf(manager->getActiveWorkspace()), c.active) << c.name;
	}
	// Menu items by running position: tag 7 is the third global workspace, 9 the project one.
	EXPECT_EQ(select(manager, 7), 1);
	EXPECT_EQ(nameOf(manager->getActiveWorkspace()), "G3");
	EXPECT_EQ(select(manager, 9), 1);
	EXPECT_EQ(nameOf(manager->getActiveWorkspace()), "P1");
	EXPECT_EQ(select(manager, 1028), 1);
	EXPECT_EQ(nameOf(manager->getActiveWorkspace()), "P1");
	// Other tags apply a global layout.
	EXPECT_EQ(select(manager, 1002), 1);
	EXPECT_EQ(select(manager, 3), 1);
	EXPECT_EQ(nameOf(manager->getAppliedLayout()), "G1");
	// The number in the command counts from 1, so "Layout 2" is G2, the layout applyLayout knows
	// as 1.
	EXPECT_EQ(interpret(manager, "Interpret", "Window Layout", "Layout 2"), 1);
	EXPECT_EQ(nameOf(manager->getAppliedLayout()), "G2");
}

TEST_F(WorkspaceManagerTest, WorkspaceXAsksForTheNumber)
{
	fill(3, 1);
	manager->install();
	manager->enableWorkspaces();
	EXPECT_EQ(interpret(manager, "Interpret", "Workspaces", "Workspace X"), 1);
	// The command returns before the number is given; the pending events have to run before the
	// first key is posted.
	controller->processAll();
	// Each key is handled before the next is posted. A printable key has a character and virtual
	// key 0, Return the reverse.
	auto stroke = [&](char16 character, uint8 virtualKey) {
		controller->postKeyStroke(UKeyCode(character, virtualKey, 0).getRaw());
		controller->processAll();
	};
	// With three globals, number 4 is the first project after None.
	stroke(u'4', 0);
	stroke(0, UKeyCode::kReturn);
	EXPECT_EQ(nameOf(manager->getActiveWorkspace()), "P1");
	// A number that names no workspace changes nothing.
	EXPECT_EQ(interpret(manager, "Interpret", "Workspaces", "Workspace X"), 1);
	controller->processAll();
	// The highest number is 4 here, so 9 finds nothing and P1 stays active.
	stroke(u'9', 0);
	stroke(0, UKeyCode::kReturn);
	EXPECT_EQ(nameOf(manager->getActiveWorkspace()), "P1");
}

TEST_F(WorkspaceManagerTest, InstallRegistersTheWorkspaceCommands)
{
	// Installing is enough for the commands to be found; enabling is not needed.
	manager->install();
	GCommandManager& commands = GCommandManager::instance();
	for(const auto& entry : UWindowManager::getCommandTable())
		EXPECT_NE(commands.findCommand("Workspaces", entry.name), nullptr) << entry.name;
	// The size is fixed as well, so a command added to or dropped from the table has to be changed
	// here too.
	EXPECT_EQ(UWindowManager::getCommandTable().size(), 14u);
}

} // namespace
} // namespace Quillmark::WindowTesting
