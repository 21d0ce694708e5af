// The program's platform application object: the help item follows the framework's help
// command, sheets on two windows end in any order, each modal phase is told to the platform,
// and an action nobody took reaches a target that takes it.
#include "app/ZNRDApplication.h"
#include "base/ToUtf8String.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

namespace Quillmark::WQD {

class PlatformApplicationTest : public HeadlessTesting::HeadlessTest
{
};

TEST_F(PlatformApplicationTest, TheHelpItemFollowsTheHelpCommand)
{
	GCommandManager& commands = GCommandManager::instance();
	// The command manager is one shared instance, so the test first makes sure that no help
	// command is registered.
	commands.removeCommand("File", "Help");
	IPtr<UMenu> help = owned(new UMenu(u"Help"));
	// An item already carrying the looked-up name shows whether setupHelp removes it or leaves it.
	auto* stale = new UCommandMenuItem(u"Help");
	stale->setName(ZNRDApplication::kShowHelpItemName);
	help->addItem(stale);

	ZNRDApplication application;
	// A failed registration returns before the menu is changed, so the item survives.
	EXPECT_FALSE(application.setupHelp(help, "/no/such/help/book")) << "a book that cannot be registered";
	EXPECT_NE(help->findItemByName(ZNRDApplication::kShowHelpItemName), nullptr) << "the menu stays as it was";

	// Success does not depend on a help command: the call returns true and takes the item out.
	EXPECT_TRUE(application.setupHelp(help));
	EXPECT_FALSE(application.hasHelpAction());
	EXPECT_EQ(help->findItemByName(ZNRDApplication::kShowHelpItemName), nullptr) << "no help command, no help item";

	// Commands are added with the manager unlocked; its former state is put back afterwards, since
	// the manager outlives this test.
	const bool locked = commands.isLocked();
	commands.setLocked(false);
	ASSERT_NE(commands.addCommand("File", "Help", static_cast<const char16*>(nullptr)), nullptr);
	commands.setLocked(locked);
	// A repeated call on the same menu follows the current commands, so the item removed above
	// comes back.
	EXPECT_TRUE(application.setupHelp(help));
	EXPECT_TRUE(application.hasHelpAction());
	EXPECT_NE(help->findItemByName(ZNRDApplication::kShowHelpItemName), nullptr);
	commands.removeCommand("File", "Help");
}

TEST_F(PlatformApplicationTest, TheLaunchWiresHelpIntoTheControllersHelpMenuAndKeepsItsTitle)
{
	GCommandManager& commands = GCommandManager::instance();
	const bool locked = commands.isLocked();
	commands.setLocked(false);
	ASSERT_NE(commands.addCommand("File", "Help", static_cast<const char16*>(nullptr)), nullptr);
	commands.setLocked(locked);
	IPtr<UMenuBar> bar = owned(new UMenuBar);
	// As the application makes its Help menu.
	auto* help = new UMenu(u"Help");
	help->setName("Help");
	ASSERT_TRUE(bar->addMenu(help));
	UMenuBar* previous = UController::instance().getMenuBar();
	// finishLaunching is given no menu and reaches this one through the controller, so the bar
	// must be set before the launch. The previous bar returns at the end because the controller is
	// shared.
	UController::instance().setMenuBar(bar);

	ZNRDApplication application;
	application.finishLaunching();
	EXPECT_TRUE(application.hasHelpAction());
	EXPECT_NE(help->findItemByName(ZNRDApplication::kShowHelpItemName), nullptr);
	EXPECT_EQ(toUtf8String(help->getTitle()), "Help") << "the first menu is no application menu here";

	UController::instance().setMenuBar(previous);
	commands.removeCommand("File", "Help");
}

TEST_F(PlatformApplicationTest, SheetsOnTwoWindowsEndInAnyOrderAndEachPhaseIsTold)
{
	// Depths are compared with this starting value, so the test does not rely on it being zero.
	const int32 depth = controller->getModalDepth();
	int first = 0, second = 0, session = 0;
	{
		ZNRDApplication application;
		application.beginSheet(&first);
		application.beginSheet(&second);
		EXPECT_EQ(controller->getModalDepth(), depth + 2);
		application.endSheet(&first);
		EXPECT_EQ(application.getModalSessions().count(), 1);
		// The first window has no sheet left, and the call must not end the second window's sheet
		// instead.
		application.endSheet(&first);
		EXPECT_EQ(application.getModalSessions().count(), 1) << "a sheet ends once";

		// The phase lasts exactly as long as the callable: inside it the count is two, the second
		// window's sheet and this run. The callable's result is passed through.
		EXPECT_EQ(application.runModalForWindow(&first, [&] {
			EXPECT_EQ(application.getModalSessions().count(), 2);
			return 7;
		}), 7);
		EXPECT_EQ(application.getModalSessions().count(), 1);

		// The session's identity comes from the callable's return value, and endModalSession later
		// finds the record by it, not by the window.
		const void* begun = application.beginModalSession(&first, [&] { return static_cast<const void*>(&session); });
		EXPECT_EQ(begun, &session);
		EXPECT_EQ(application.getModalSessions().count(), 2);
		application.endModalSession(&session);
		EXPECT_EQ(application.getModalSessions().count(), 1);
	}
	// The second window's sheet was never ended by a call; destroying the application ended it and
	// brought the depth back.
	EXPECT_EQ(controller->getModalDepth(), depth) << "the sheet left at the end ended then";
}

TEST_F(PlatformApplicationTest, QuitIsDisabledWhileAModalWindowIsUp)
{
	ZNRDApplication application;
	EXPECT_TRUE(application.validateMenuItem(ZNRDApplication::Action::kTerminate, true));
	EXPECT_TRUE(application.validateMenuItem(ZNRDApplication::Action::kOther, true));
	EXPECT_FALSE(application.validateMenuItem(ZNRDApplication::Action::kSaveDocument, true)) << "nobody saves";
	bool checked = false;
	IPtr<UWindow> dialog = owned(new UWindow(Rect(10, 10, 200, 100), UWindow::kModalWindow, u"dialog"));
	// The job has to be posted before runModal, which returns only once the modal state ends. The
	// job runs inside that loop, checks the item there and ends the loop itself; the flag proves
	// that it ran.
	controller->postJob([&] {
		EXPECT_FALSE(application.validateMenuItem(ZNRDApplication::Action::kTerminate, true));
		checked = true;
		desktop->endModal(dialog, 0);
	});
	desktop->runModal(dialog);
	EXPECT_TRUE(checked);
	EXPECT_TRUE(application.validateMenuItem(ZNRDApplication::Action::kTerminate, true));
}

TEST(PlatformApplication, AnActionNobodyTookReachesATargetThatTakesIt)
{
	// An action already handled needs no target, so an empty one is fine; unhandled with an empty
	// target gives false.
	EXPECT_TRUE(ZNRDApplication::sendAction(true, {}));
	EXPECT_FALSE(ZNRDApplication::sendAction(false, {}));
	int sent = 0;
	EXPECT_TRUE(ZNRDApplication::sendAction(false, [&] { return ++sent == 1; }));
	EXPECT_FALSE(ZNRDApplication::sendAction(false, [] { return false; }));
	// Calling the target here would raise the counter to two, so the one left from the earlier
	// call shows it was skipped.
	EXPECT_TRUE(ZNRDApplication::sendAction(true, [&] { return ++sent > 0; }));
	EXPECT_EQ(sent, 1) << "a handled action is not sent again";
}

} // namespace Quillmark::WQD
