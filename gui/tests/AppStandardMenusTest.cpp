// The application's standard File and Edit menus, the menu bars composed from them and from the
// extra menus (rebuilt where windows show bars of their own), the About and Quit commands, and
// the controller's drag-delay preference.

#include "base/FMessage.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/tests/DocumentAppTestSupport.h"
#include "gui/tests/PreferenceTestSupport.h"
#include "gui/tests/WindowTestSupport.h"

#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace AppStandardMenusTesting {

// Records the calls that notify and the menu code make through these virtual methods, so a test
// can read afterwards what arrived. None of the overrides goes on to the base version, so About
// opens no box here.
class MenuRecordingApplication : public UApplication
{
public:
	void showAbout(bool atStartup) override { abouts.push_back(atStartup); }
	// Refuses after counting. The Quit command is still answered with 1 by notify, so that answer
	// means the command was taken, not that the program may end.
	bool canQuit(bool force) override
	{
		++quitAsked;
		return false;
	}
	// Keeps the bare address of a menu that is going away. Compare the entries with other
	// addresses, but never dereference them.
	void menuDestroyed(UMenu* menu) override { destroyed.push_back(menu); }
	std::vector<bool> abouts;
	int32 quitAsked = 0;
	std::vector<UMenu*> destroyed;
};

// Works on a copy because toMultiByte converts the string in place and the argument is const. A
// null text8() becomes an empty std::string, which can't be built from a null pointer.
std::string text8(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

// Builds by hand what a menu item sends: the name tells the phase, "MenuCanSelect" or
// "MenuSelect", and Tag tells the item. The reference from new passes to the returned pointer.
IPtr<FMessage> menuMessage(const char8* name, int64 tag)
{
	IPtr<FMessage> message = owned(new FMessage(name));
	message->setInt("Tag", tag);
	return message;
}

// Fetches and tests the menu in the loop's condition, so the first null from getMenuAt ends the
// walk and no count is needed.
std::vector<std::string> menuTitles(UMenuBar& bar)
{
	std::vector<std::string> titles;
	for(int32 i = 0; UMenu* menu = bar.getMenuAt(i); ++i)
		titles.push_back(text8(menu->getTitle()));
	return titles;
}

} // namespace AppStandardMenusTesting

using namespace AppStandardMenusTesting;

// Puts an installed controller around each test. It comes up after the base fixture and is shut
// down before it, so the two nest.
class AppStandardMenusTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UController::instance().install();
	}
	void TearDown() override
	{
		// One test switches bars per window on. Resetting the switch here also covers an ASSERT
		// that leaves that test early.
		controller->setWindowMenuBars(false);
		UController::instance().shutDown();
		WindowCoreTest::TearDown();
	}
};

TEST_F(AppStandardMenusTest, TheFileAndEditMenusCarryTheirTagsNamesKeysAndFlags)
{
	MenuRecordingApplication application;
	application.createStandardMenus();
	UMenu* file = application.getFileMenu();
	UMenu* edit = application.getEditMenu();
	// An ASSERT, since both pointers are dereferenced from the next line on.
	ASSERT_TRUE(file && edit);
	EXPECT_EQ(text8(file->getTitle()), "File");
	EXPECT_EQ(text8(edit->getTitle()), "Edit");
	EXPECT_TRUE(edit->hasFlag(UMenuItem::kAlwaysEnabled));
	EXPECT_FALSE(file->hasFlag(UMenuItem::kAlwaysEnabled));

	// One row for each tag from 1 to 16. An empty UKeyCode stands for an item without a shortcut;
	// Delete has a key with neither a character nor a modifier.
	const struct
	{
		int32 tag;
		const char* title;
		const char* name;
		UKeyCode key;
	} rows[] = {
	    {1, "New", "kNewMenuItem", UKeyCode(u'N', 0, UKeyCode::kCommand)},
	    {2, "Open...", "kOpenMenuItem", UKeyCode(u'O', 0, UKeyCode::kCommand)},
	    {3, "Close", "kCloseMenuItem", UKeyCode(u'W', 0, UKeyCode::kCommand)},
	    {4, "Save", "kSaveMenuItem", UKeyCode(u'S', 0, UKeyCode::kCommand)},
	    {5, "Save As...", "kSaveAsMenuItem", UKeyCode()},
	    {6, "Save New Version", "kSaveNewVersionMenuItem", UKeyCode()},
	    {7, "Revert", "kRevertMenuItem", UKeyCode()},
	    {8, "Quit", "quit item", UKeyCode(u'Q', 0, UKeyCode::kCommand)},
	    {9, "Undo", "kUndoMenuItem", UKeyCode(u'Z', 0, UKeyCode::kCommand)},
	    {10, "Redo", "kRedoMenuItem", UKeyCode(u'Y', 0, UKeyCode::kCommand)},
	    {11, "Cut", "kCutMenuItem", UKeyCode(u'X', 0, UKeyCode::kCommand)},
	    {12, "Copy", "kCopyMenuItem", UKeyCode(u'C', 0, UKeyCode::kCommand)},
	    {13, "Paste", "kPasteMenuItem", UKeyCode(u'V', 0, UKeyCode::kCommand)},
	    {14, "Delete", "kDeleteMenuItem", UKeyCode(0, 22, 0)},
	    {15, "Select All", "kSelectAllMenuItem", UKeyCode(u'A', 0, UKeyCode::kCommand)},
	    {16, "Select None", "kSelectNoneMenuItem", UKeyCode()},
	};
	for(const auto& row : rows)
	{
		SCOPED_TRACE(row.tag);
		UMenuItem* item = application.getStandardMenuItem(row.tag);
		ASSERT_NE(item, nullptr);
		// Tags 1 to 8 belong to File and 9 to 16 to Edit, so Quit (8) is the last of File and Undo
		// (9) the first of Edit.
		EXPECT_EQ(item->getParentMenu(), row.tag <= 8 ? file : edit);
		EXPECT_EQ(text8(item->getTitle()), row.title);
		EXPECT_EQ(text8(item->getName()), row.name);
		EXPECT_EQ(item->getTarget(), &application);
		UKeyCode key;
		// getKey returns whether the item has a key. For "Save As..." the row's key is empty, so
		// false is expected and the raw codes are not compared.
		EXPECT_EQ(item->getKey(key), !row.key.isEmpty());
		if(!row.key.isEmpty())
			EXPECT_EQ(key.getRaw(), row.key.getRaw());
		// Undo and Redo start disabled and carry kManualEnable; the other fourteen start enabled
		// without that flag.
		const bool undoRow = row.tag == 9 || row.tag == 10;
		EXPECT_EQ(item->hasFlag(UMenuItem::kManualEnable), undoRow);
		EXPECT_EQ(item->isEnabled(), !undoRow);
	}
	// Separators after Close and Revert, after Redo and Delete.
	EXPECT_EQ(file->countItems(), 10);
	// Eight commands and two separators make ten entries, as in the File menu.
	EXPECT_EQ(edit->countItems(), 10);
	for(int32 index : {3, 8})
		EXPECT_TRUE(file->getItem(index)->isSeparator()) << index;
	// Undo and Redo take 0 and 1, the separator 2, Cut to Delete 3 to 6, the second separator 7
	// and the two Select items 8 and 9.
	for(int32 index : {2, 7})
		EXPECT_TRUE(edit->getItem(index)->isSeparator()) << index;

	for(int32 tag : {0, 18, -1})
		EXPECT_EQ(application.getStandardMenuItem(tag), nullptr) << tag;
	// 17 lives in the root menu of the controller's bar.
	EXPECT_EQ(application.getStandardMenuItem(17), nullptr);
	IPtr<UMenuBar> bar = owned(application.createMenuBar());
	// The lookup of 17 goes through the bar the controller holds: null before setMenuBar, this
	// very item after it.
	UCommandMenuItem* about = bar->getApplicationMenu()->addCommandItem(u"About", 17, &application);
	UController::instance().setMenuBar(bar);
	EXPECT_EQ(application.getStandardMenuItem(17), about);
	// The About item targets the local application, so the controller must not keep this bar
	// beyond the test.
	UController::instance().setMenuBar(nullptr);
}

TEST_F(AppStandardMenusTest, MenuBarsHoldClonesOfTheStandardAndTheExtraMenus)
{
	MenuRecordingApplication application;
	IPtr<UMenu> tools = owned(new UMenu(u"Tools"));
	application.addMenu(tools);
	// Before the standard menus exist, only the extra ones.
	IPtr<UMenuBar> early = owned(application.createMenuBar());
	// The leading empty title is that of the application menu, which takes index 0 in the bars
	// compared here.
	EXPECT_EQ(menuTitles(*early), (std::vector<std::string>{"", "Tools"}));

	application.createStandardMenus();
	IPtr<UMenuBar> bar = owned(application.createMenuBar());
	EXPECT_EQ(menuTitles(*bar), (std::vector<std::string>{"", "File", "Edit", "Tools"}));
	EXPECT_TRUE(bar->getMenuAt(1)->isClone());
	// The bar shows a clone, and getMaster leads back to the application's own menu. A test that
	// looks for the original in a bar has to compare masters.
	EXPECT_EQ(bar->getMenuAt(1)->getMaster(), application.getFileMenu());
	// The application menu, File and Edit take 0 to 2, which leaves 3 for the first extra menu.
	EXPECT_EQ(bar->getMenuAt(3)->getMaster(), tools.get());

	// Removing a menu never added changes nothing; the extra menus are not held, and one that
	// goes leaves the list.
	IPtr<UMenu> other = owned(new UMenu(u"Other"));
	application.removeMenu(other);
	EXPECT_EQ(application.getExtraMenus().size(), 1u);
	// Both bars go first because they contain clones of tools. Resetting tools below then destroys
	// it, which the following expectations rely on.
	early = nullptr;
	bar = nullptr;
	UMenu* gone = tools.get();
	tools = nullptr;
	// The list empties although menuDestroyed is overridden without a call to the base version, so
	// the removal does not depend on that method.
	EXPECT_TRUE(application.getExtraMenus().empty());
	EXPECT_NE(std::find(application.destroyed.begin(), application.destroyed.end(), gone), application.destroyed.end());
	IPtr<UMenuBar> after = owned(application.createMenuBar());
	EXPECT_EQ(menuTitles(*after), (std::vector<std::string>{"", "File", "Edit"}));
}

TEST_F(AppStandardMenusTest, AddingAndRemovingRebuildsTheBarsOnlyWhereWindowsHaveTheirOwn)
{
	MenuRecordingApplication application;
	application.createStandardMenus();
	UController& control = UController::instance();
	// Holding this pointer through the test keeps the address in use, so a rebuilt bar can't land
	// on it and pass for the old one.
	IPtr<UMenuBar> first = owned(application.createMenuBar());
	control.setMenuBar(first);
	IPtr<CountedWindow> document = makeWindow();
	document->open();

	// One application menu bar: nothing is rebuilt, and windows get none.
	IPtr<UMenu> tools = owned(new UMenu(u"Tools"));
	application.addMenu(tools);
	EXPECT_EQ(control.getMenuBar(), first.get());
	application.installMenuBar(document);
	EXPECT_EQ(document->getMenuBar(), nullptr);

	controller->setWindowMenuBars(true);
	// The same call that left the window without a bar above now gives it one, because the switch
	// is on.
	application.installMenuBar(document);
	ASSERT_NE(document->getMenuBar(), nullptr);
	EXPECT_EQ(menuTitles(*document->getMenuBar()), (std::vector<std::string>{"", "File", "Edit", "Tools"}));

	IPtr<UMenu> help = owned(new UMenu(u"Help"));
	application.addMenu(help);
	// A new address shows that the controller's bar was replaced, not extended. The window's bar
	// follows without another installMenuBar.
	ASSERT_NE(control.getMenuBar(), first.get());
	EXPECT_EQ(menuTitles(*control.getMenuBar()), (std::vector<std::string>{"", "File", "Edit", "Tools", "Help"}));
	EXPECT_EQ(menuTitles(*document->getMenuBar()), (std::vector<std::string>{"", "File", "Edit", "Tools", "Help"}));

	// A plug-in's menu put into a bar reports itself once; the rebuild it starts does not
	// report its own insertions again.
	IPtr<UMenu> plugin = owned(new UMenu(u"Plug"));
	// Takes a reference of its own: addPluginMenu starts a rebuild that replaces the controller's
	// bar, and this one must live until the call returns.
	IPtr<UMenuBar> current(control.getMenuBar());
	EXPECT_EQ(current->addPluginMenu(static_cast<IMenu*>(plugin.get())), ResultOk);
	EXPECT_EQ(std::count(application.getExtraMenus().begin(), application.getExtraMenus().end(), plugin.get()), 1);
	EXPECT_EQ(menuTitles(*control.getMenuBar()).back(), "Plug");

	application.removeMenu(tools);
	// The extra menus keep the order in which they were added, so Help and Plug move up when Tools
	// goes.
	EXPECT_EQ(menuTitles(*document->getMenuBar()), (std::vector<std::string>{"", "File", "Edit", "Help", "Plug"}));
	// Both bars were built from menus of the local application, so they are taken off before it
	// ends.
	control.setMenuBar(nullptr);
	document->setMenuBar(nullptr);
	document->closeAndRelease();
}

TEST_F(AppStandardMenusTest, AboutAndQuitAreAnsweredOtherTagsAreNot)
{
	MenuRecordingApplication application;
	for(int64 tag : {17, 8})
	{
		EXPECT_EQ(application.notify(menuMessage("MenuCanSelect", tag)), 1) << tag;
		EXPECT_EQ(application.notify(menuMessage("MenuSelect", tag)), 1) << tag;
	}
	// Two About messages leave one entry: MenuCanSelect merely asks, while MenuSelect calls
	// showAbout, with false because this is not start-up. Quit is counted once for the same
	// reason.
	EXPECT_EQ(application.abouts, (std::vector<bool>{false}));
	EXPECT_EQ(application.quitAsked, 1);
	// Undo and New are standard tags, yet notify leaves them unanswered; 0 is no item's tag at
	// all.
	for(int64 tag : {9, 1, 0})
	{
		EXPECT_EQ(application.notify(menuMessage("MenuCanSelect", tag)), 0) << tag;
		EXPECT_EQ(application.notify(menuMessage("MenuSelect", tag)), 0) << tag;
	}
	IPtr<FMessage> other = owned(new FMessage("Other"));
	EXPECT_EQ(application.notify(other), 0);
	EXPECT_EQ(application.abouts.size(), 1u);
}

TEST_F(AppStandardMenusTest, TheDragDelayFollowsItsPreference)
{
	UController& control = UController::instance();
	// The controller's value before a preference exists; the same 200 is what the registered
	// preference holds below.
	EXPECT_EQ(control.getDragDelay(), 200);
	control.registerDragDelayPreference(); // no manager: nothing
	auto* manager = new Preferences::Manager;
	Preferences::setManager(manager);
	control.registerDragDelayPreference();
	const Preferences::Path& path = UController::dragDelayPath();
	EXPECT_EQ(*path.getLevel(Preferences::Path::kCategory), u"Accessibility");
	EXPECT_EQ(*path.getLevel(Preferences::Path::kPage), u"Mouse & Zoom");
	EXPECT_EQ(*path.getLevel(Preferences::Path::kSection), u"Mouse Behavior");
	EXPECT_EQ(path.getName(), u"Drag Delay");
	std::optional<Preferences::Value> value = manager->getValue(path);
	ASSERT_TRUE(value && value->is<int32>());
	EXPECT_EQ(*value->getIf<int32>(), 200);
	std::optional<std::pair<Preferences::Value, Preferences::Value>> range = manager->getRange(path);
	ASSERT_TRUE(range);
	EXPECT_EQ(*range->first.getIf<int32>(), 0);
	EXPECT_EQ(*range->second.getIf<int32>(), 500);

	// Setting the value through the manager is enough for the controller to take it over. 350 lies
	// within the range of 0 to 500.
	EXPECT_TRUE(manager->setValue(path, Preferences::Value(int32(350))));
	EXPECT_EQ(control.getDragDelay(), 350);
	// Another name or another kind of value leaves it.
	control.preferenceValueChanged(u"Drag Delays", Preferences::Value(int32(10)));
	control.preferenceValueChanged(u"Drag Delay", Preferences::Value(true));
	EXPECT_EQ(control.getDragDelay(), 350);
	manager->release();
	Preferences::setManager(nullptr);
	// The controller instance is shared by the tests, and this one starts by expecting 200, so the
	// delay is put back.
	control.setDragDelay(200);
}

} // namespace Quillmark::WindowTesting
