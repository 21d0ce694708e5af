// The Window menu on the headless platform: built only on request, with or without a command
// manager; window entries with their separator and indentation; the commands on the active
// window; and "Close All" over windows that refuse or close later.

#include "CommandTestSupport.h"
#include "WindowTestSupport.h"

#include "gui/app/UDesktop.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenu.h"
#include "gui/undo/GAction.h"
#include "gui/window/WindowsMenu.h"

namespace Quillmark::WindowTesting {

namespace WindowsMenuTesting {

// A window of any kind, never realised.
class KindWindow : public UWindow
{
public:
	explicit KindWindow(int32 kind) : UWindow(Rect(0, 0, 50, 50), 0, u"kind"), kind(kind) {}
	// The kind given at construction is what callers get back, so one class can play panels,
	// popups, overlays and child windows without opening any of them.
	int32 getWindowType() const override { return kind; }

private:
	int32 kind;
};

// Hands its close on to later, as a window whose content decides does: the close request
// itself answers that nothing closed yet.
class LaterClosingWindow : public CountedWindow
{
public:
	LaterClosingWindow() : CountedWindow(Rect(300, 100, 400, 200)) {}
	bool requestClose() override
	{
		// Counted before the close is put off, so a caller that asked twice would show up as 2.
		// The false below tells that caller the window is still open.
		requests++;
		closeDeferred();
		return false;
	}
	int32 requests = 0;
};

// The name chooses between asking (MenuCanSelect) and doing (MenuSelect), and the tag chooses the
// item. The tests read the outcome from what notifyWindowsMenu returns: 1, 0 or -1.
IPtr<FMessage> menuMessage(const char8* name, int32 tag)
{
	IPtr<FMessage> message = owned(new FMessage(name));
	message->setInt("Tag", tag);
	return message;
}

// Carries a command name in the menu's own category, in place of a tag. A test that wants another
// category has to build its message by hand.
IPtr<FMessage> actionMessage(const char8* name, const char8* command)
{
	IPtr<FMessage> message = owned(new FMessage(name));
	auto* action = new GAction(WindowsMenu::kCategory, command);
	message->setObject(GAction::kActionAttribute, action, 1);
	return message;
}

std::vector<std::string> titlesOf(const UMenu& menu)
{
	std::vector<std::string> titles;
	for(const IPtr<UMenuItem>& item : menu.getItems())
	{
		// toMultiByte converts in place, so the work is done on a local string and the item keeps
		// its title as it was.
		String title = item->getTitle();
		title.toMultiByte(kCP_UTF8);
		// A std::string must not be built from a null pointer, so a title without 8-bit text
		// counts as empty.
		titles.emplace_back(title.text8() ? title.text8() : "");
	}
	return titles;
}

} // namespace WindowsMenuTesting

// Each test begins and ends without a command manager; a test that wants one sets it before
// requesting the menu. Windows opened through openWindow are closed in TearDown, even when an
// assertion ends the test early.
class WindowsMenuTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		setCommandManager(nullptr);
	}
	void TearDown() override
	{
		setCommandManager(nullptr);
		// The windows are closed while the vector still holds them, then let go, and the base
		// fixture is torn down last.
		for(IPtr<CountedWindow>& window : windows)
			window->closeAndRelease();
		windows.clear();
		WindowCoreTest::TearDown();
	}
	// A new open document window, titled.
	CountedWindow* openWindow(const char16* title, UWindow* owner = nullptr, uint32 style = 0)
	{
		// Title and owner are set before open, so the tests can expect a titled, indented entry as
		// soon as this returns. The raw pointer handed back stays valid because the vector keeps a
		// reference.
		IPtr<CountedWindow> window = makeWindow(Rect(100, 100, 300, 250), style);
		window->setTitle(title);
		if(owner)
			window->setOwner(owner);
		window->open();
		windows.push_back(window);
		return window;
	}
	// Null until the menu has been requested once, so tests call requestMenu first.
	UMenu* master() { return desktop->getWindowsMenuOwner()->getMasterMenu(); }
	// Builds the menu (its clone for a menu bar is dropped at once).
	void requestMenu() { owned(desktop->getWindowsMenu(nullptr)); }

	std::vector<IPtr<CountedWindow>> windows;
	// As a member it is constructed before SetUp clears the command manager and destroyed after
	// TearDown has cleared it again, so it brackets both changes.
	CommandTesting::KeepInstalledCommandManager keepManager;
};

TEST_F(WindowsMenuTest, NothingIsBuiltUntilTheMenuIsRequested)
{
	using namespace WindowsMenuTesting;
	openWindow(u"First");
	ASSERT_NE(desktop->getWindowsMenuOwner(), nullptr);
	EXPECT_EQ(master(), nullptr);
	// With no menu built, the selection comes back as -1 and the open window survives it, as the
	// count of 1 below confirms.
	EXPECT_EQ(desktop->notifyWindowsMenu(menuMessage("MenuSelect", WindowsMenu::kCloseAllTag)), -1);
	EXPECT_EQ(CountedWindow::alive(), 1);
}

TEST_F(WindowsMenuTest, WithoutCommandManagerThePlainItemsTargetTheMenu)
{
	using namespace WindowsMenuTesting;
	requestMenu();
	UMenu* menu = master();
	ASSERT_NE(menu, nullptr);
	EXPECT_TRUE(menu->hasFlag(0x40));
	// The separator is an item like the others, with "~-~" as its title, so the fixed part counts
	// five items here.
	EXPECT_EQ(titlesOf(*menu), (std::vector<std::string>{"Close All", "Minimize All", "Restore All", "~-~", "Windows..."}));
	EXPECT_EQ(menu->findItemByTag(WindowsMenu::kCloseAllTag)->getTarget(), desktop->getWindowsMenuOwner());
	EXPECT_STREQ(menu->getName().text8(), "WindowsMenu");
	EXPECT_EQ(desktop->notifyWindowsMenu(menuMessage("MenuSelect", WindowsMenu::kWindowsDialogTag)), 1);
	EXPECT_EQ(desktop->notifyWindowsMenu(menuMessage("MenuCanSelect", WindowsMenu::kWindowsDialogTag)), 1);

	// Minimize All minimizes every listed window but panels; Restore All brings them back.
	CountedWindow* first = openWindow(u"First");
	CountedWindow* second = openWindow(u"Second");
	auto panel = owned(new KindWindow(UWindow::kPanelWindow));
	// This window is not opened, so it is entered in the list by hand and has to be taken out by
	// hand at the end of the test.
	desktop->getWindowsMenuOwner()->addWindow(panel);
	// Asking first must change nothing; the selection that follows does the minimizing.
	EXPECT_EQ(desktop->notifyWindowsMenu(menuMessage("MenuCanSelect", WindowsMenu::kMinimizeAllTag)), 1);
	EXPECT_EQ(desktop->notifyWindowsMenu(menuMessage("MenuSelect", WindowsMenu::kMinimizeAllTag)), 1);
	EXPECT_TRUE(first->isMinimized());
	EXPECT_TRUE(second->isMinimized());
	EXPECT_FALSE(panel->isMinimized());
	desktop->notifyWindowsMenu(menuMessage("MenuSelect", WindowsMenu::kRestoreAllTag));
	EXPECT_FALSE(first->isMinimized());
	EXPECT_FALSE(second->isMinimized());
	desktop->getWindowsMenuOwner()->removeWindow(panel);
}

TEST_F(WindowsMenuTest, EntriesComeWithTheirSeparatorAndIndentUnderTheirOwners)
{
	using namespace WindowsMenuTesting;
	requestMenu();
	// The number of standing items is the base for the positions below: the separator sits at
	// fixed, the first window at fixed + 1.
	const size_t fixed = titlesOf(*master()).size();
	CountedWindow* top = openWindow(u"Top");
	std::vector<std::string> titles = titlesOf(*master());
	ASSERT_EQ(titles.size(), fixed + 2);
	EXPECT_EQ(titles[fixed], "~-~") << "the first window brings its separator";
	EXPECT_EQ(titles[fixed + 1], "Top");

	CountedWindow* middle = openWindow(u"Middle", top);
	openWindow(u"Other");
	openWindow(u"Bottom", middle);
	titles = titlesOf(*master());
	// The + 1 skips the separator. Each level of ownership adds two spaces, and an owned window
	// goes below its owner: "Bottom" opened after "Other" but is listed under "Middle".
	EXPECT_EQ(std::vector<std::string>(titles.begin() + std::ptrdiff_t(fixed) + 1, titles.end()),
	          (std::vector<std::string>{"Top", "  Middle", "    Bottom", "Other"}));
	// Counting from the separator at fixed, "Top" is + 1, "Middle" + 2 and "Bottom" + 3.
	UMenuItem* entry = master()->getItem(int32(fixed) + 3);
	EXPECT_EQ(entry->getTag(), WindowsMenu::kWindowTag);
	EXPECT_TRUE(entry->hasFlag(0x40));
	// A new title keeps the indentation of the old one.
	middle->setTitle(u"Centre");
	EXPECT_EQ(titlesOf(*master())[fixed + 2], "  Centre");

	// Popups, overlays and child windows get no entry.
	for(int32 kind : {UWindow::kPopupWindow, UWindow::kOverlayWindow, UWindow::kChildWindow})
	{
		auto window = owned(new KindWindow(kind));
		// The expected size stays at fixed + 5, which is the separator and the four open windows.
		desktop->getWindowsMenuOwner()->addWindow(window);
		EXPECT_EQ(titlesOf(*master()).size(), fixed + 5) << kind;
	}

	// The active window's entry is checked.
	UWindow* active = desktop->getActiveWindow();
	ASSERT_NE(active, nullptr);
	// Window entries share one tag, so the target is what tells them apart.
	for(const IPtr<UMenuItem>& item : master()->getItems())
		if(item->getTag() == WindowsMenu::kWindowTag)
			EXPECT_EQ(item->isChecked(), item->getTarget() == active) << item->getTitle().text8();

	// The last window going takes the separator along.
	for(IPtr<CountedWindow>& window : windows)
		window->closeAndRelease();
	// Emptied here so that TearDown does not close the same windows again.
	windows.clear();
	EXPECT_EQ(titlesOf(*master()).size(), fixed);
}

TEST_F(WindowsMenuTest, CommandsWorkOnTheActiveWindowAndZoomNeedsTheMaximizeStyle)
{
	using namespace WindowsMenuTesting;
	// Set before the request, because the menu takes its form when it is built.
	setCommandManager(&GCommandManager::instance());
	requestMenu();
	UMenu* menu = master();
	EXPECT_FALSE(menu->hasFlag(0x40));
	EXPECT_STREQ(menu->findItemByTag(WindowsMenu::kMinimizeTag)->getName().text8(), "WindowsMinimizeMenuItem");
	EXPECT_STREQ(menu->findItemByTag(WindowsMenu::kMaximizeTag)->getName().text8(), "WindowsMaximizeMenuItem");
	EXPECT_STREQ(menu->findItemByTag(WindowsMenu::kRestoreAllTag)->getName().text8(), "WindowsRestoreAllMenuItem");
	EXPECT_NE(GCommandManager::instance().findCommand("Windows", "Restore All"), nullptr);

	// Without an active window only a selection answers.
	EXPECT_EQ(desktop->notifyWindowsMenu(actionMessage("Interpret", "Maximize")), 0);
	EXPECT_EQ(desktop->notifyWindowsMenu(menuMessage("MenuSelect", WindowsMenu::kMaximizeTag)), 1);

	CountedWindow* plain = openWindow(u"Plain");
	ASSERT_EQ(desktop->getActiveWindow(), plain);
	// This window was opened with style 0. A known command the window cannot carry out gives -1,
	// for asking and doing alike, whereas the menu's own question gives 0.
	EXPECT_EQ(desktop->notifyWindowsMenu(actionMessage("Interpret", "Maximize")), -1);
	EXPECT_EQ(desktop->notifyWindowsMenu(actionMessage("CanInterpret", "Maximize")), -1);
	EXPECT_EQ(desktop->notifyWindowsMenu(menuMessage("MenuCanSelect", WindowsMenu::kMaximizeTag)), 0);
	EXPECT_FALSE(plain->isMaximized());

	CountedWindow* zoomable = openWindow(u"Zoomable", nullptr, UWindow::kStyleMaximize | UWindow::kStyleMinimize);
	ASSERT_EQ(desktop->getActiveWindow(), zoomable);
	EXPECT_EQ(desktop->notifyWindowsMenu(actionMessage("CanInterpret", "Maximize")), 1);
	EXPECT_EQ(desktop->notifyWindowsMenu(actionMessage("Interpret", "Maximize")), 1);
	EXPECT_TRUE(zoomable->isMaximized());
	EXPECT_EQ(desktop->notifyWindowsMenu(actionMessage("Interpret", "Maximize")), 1);
	EXPECT_FALSE(zoomable->isMaximized()) << "zoom toggles";
	// The second zoom has put the window back to normal size, so the minimizing starts from there.
	EXPECT_EQ(desktop->notifyWindowsMenu(actionMessage("Interpret", "Minimize")), 1);
	EXPECT_TRUE(zoomable->isMinimized());

	// "Minimize" is a known name, but under "Edit" it is not this menu's command: the category
	// counts too. The answer is 0, as for an unknown name, and not the -1 of a command that does
	// not fit the window.
	IPtr<FMessage> foreign = owned(new FMessage("Interpret"));
	foreign->setObject(GAction::kActionAttribute, new GAction("Edit", "Minimize"), 1);
	EXPECT_EQ(desktop->notifyWindowsMenu(foreign), 0);
	EXPECT_EQ(desktop->notifyWindowsMenu(actionMessage("Interpret", "Unknown")), 0);
}

// "Close All" asks each listed window once: one refuses, one closes later, and the walk ends
// with both entries still in place.
TEST_F(WindowsMenuTest, CloseAllOverARefusingAndALaterClosingWindowEnds)
{
	using namespace WindowsMenuTesting;
	requestMenu();
	const size_t fixed = titlesOf(*master()).size();
	CountedWindow* refusing = openWindow(u"Refusing");
	RecordingController refuser;
	// An answer of -1 to the close request is how this controller refuses.
	refuser.answers["MsgCloseRequest"] = -1;
	refusing->setController(&refuser);
	auto later = owned(new LaterClosingWindow);
	later->setTitle(u"Later");
	later->open();
	// Made outside openWindow, so it is added here for TearDown to close.
	windows.emplace_back(later.get());
	CountedWindow* closing = openWindow(u"Closing");

	EXPECT_EQ(desktop->notifyWindowsMenu(menuMessage("MenuSelect", WindowsMenu::kCloseAllTag)), 1);
	// One request for each window that stays: a walk that went on until the list was empty would
	// not end here.
	EXPECT_EQ(later->requests, 1);
	EXPECT_EQ(refuser.count("MsgCloseRequest"), 1);
	EXPECT_FALSE(closing->isOpen());
	std::vector<std::string> titles = titlesOf(*master());
	// The deferred close has not run at this point, so "Later" is still listed.
	EXPECT_EQ(std::vector<std::string>(titles.begin() + std::ptrdiff_t(fixed) + 1, titles.end()),
	          (std::vector<std::string>{"Refusing", "Later"}));
	// The controller lives on this test's stack and is gone before TearDown closes the window, so
	// the window has to let go of it here.
	refusing->setController(nullptr);
}

} // namespace Quillmark::WindowTesting
