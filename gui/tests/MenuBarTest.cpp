#include "MenuTestSupport.h"

#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/window/UWindow.h"
#include "platform/headless/HeadlessWindow.h"

namespace Quillmark::MenuTesting {
namespace {

// A view that takes the Edit commands it is told to.
class EditField : public UView
{
public:
	EditField() : UView(Rect(0, 0, 10, 10), nullptr) {}
	int32 notify(FMessage* message) override
	{
		if(message->nameEquals("MenuSelect"))
			tags.push_back(message->getInt("Tag"));
		return answer;
	}
	std::vector<int64> tags;
	int32 answer = 1;
};

class MenuBarTest : public MenuTest
{
protected:
	void TearDown() override
	{
		if(window)
			window->closeAndRelease();
		window.reset();
		MenuTest::TearDown();
	}

	// A bar with "File" (Open, tag 1) and "Edit" (Copy, tag 12) after the application menu.
	IPtr<UMenuBar> makeBar()
	{
		IPtr<UMenuBar> bar = owned(new UMenuBar);
		auto* file = new UMenu(u"File");
		file->setName("File");
		file->addCommandItem(u"Open", 1, target);
		auto* recent = new UMenu(u"Recent");
		recent->setName("Recent");
		recent->addCommandItem(u"a.txt", 2, target);
		file->addItem(recent);
		bar->addMenu(file);
		auto* edit = new UMenu(u"Edit");
		edit->setName("Edit");
		edit->addCommandItem(u"Copy", 12, target);
		bar->addMenu(edit);
		return bar;
	}

	IPtr<RecordingTarget> target = owned(new RecordingTarget);
	IPtr<UWindow> window;
};

TEST_F(MenuBarTest, MenusGoAfterTheApplicationMenuAndAreFoundByNameAndPath)
{
	IPtr<UMenuBar> bar = makeBar();
	ASSERT_EQ(bar->countMenus(), 3);
	EXPECT_EQ(bar->getMenuAt(0), bar->getApplicationMenu());
	EXPECT_EQ(bar->getApplicationMenu()->getName().compare(ConstString("AppMenu")), 0);

	auto* help = new UMenu(u"Help");
	help->setName("Help");
	EXPECT_TRUE(bar->insertMenu(help, bar->getApplicationMenu()));
	EXPECT_EQ(bar->getMenuAt(3), help);
	EXPECT_EQ(bar->findMenu("help"), help);

	UMenu* recent = bar->findMenu("File")->findItemByName("Recent")->getSubMenu();
	for(const char* path : {"File/Recent", "File//Recent/", " file / recent "})
		EXPECT_EQ(bar->findMenuByPath(path), static_cast<IMenu*>(recent)) << path;
	EXPECT_EQ(bar->findMenuByPath("File/Open"), nullptr);
	EXPECT_EQ(bar->findMenuByPath("//"), nullptr);

	// Removing the application menu leaves no borrowed pointer to it.
	IPtr<UMenu> appMenu = owned(new UMenu(u"App"));
	appMenu->addRef();
	bar->setAppMenu(appMenu);
	EXPECT_TRUE(appMenu->hasFlag(UMenuItem::kManualEnable));
	bar->removeMenu(appMenu);
	bar->removeMenu(bar->getApplicationMenu());
	EXPECT_EQ(bar->getAppMenu(), nullptr);
	EXPECT_EQ(bar->getApplicationMenu(), nullptr);
}

TEST_F(MenuBarTest, ActivationMirrorsTheMenusAndHandsTheNativeBarToTheWindow)
{
	UApplication application("Shelfwright");
	IPtr<UMenuBar> bar = makeBar();
	window = owned(new UWindow(Rect(40, 30, 140, 110), 0, u"bar"));
	window->open();
	UI::Platform::Headless::HeadlessWindow* platform = platformOf(*window);
	ASSERT_NE(platform, nullptr);

	EXPECT_FALSE(bar->selectItem(0, 100));
	EXPECT_TRUE(bar->activate(window));
	EXPECT_TRUE(bar->isActive());
	HeadlessMenu* native = factory().getMenuBar();
	ASSERT_NE(native, nullptr);
	EXPECT_EQ(platform->getMenuBar(), static_cast<UI::Platform::IMenu*>(native));
	EXPECT_EQ(platform->getMenuBarFlags(), 0u);
	EXPECT_EQ(native->getApplicationName(), u"Shelfwright");
	// A window that shows a menu of its own says so with the bar.
	window->setWindowFlag(UWindow::kHasWindowMenu, true);
	EXPECT_TRUE(bar->activate(window));
	EXPECT_EQ(platform->getMenuBarFlags(), uint32(UWindow::kHasWindowMenu));
	EXPECT_EQ(factory().getMenuBar(), native);
	EXPECT_EQ(titlesOf(*native), (std::vector<std::u16string>{u"", u"File", u"Edit"}));

	// A choice in a native menu reaches the item's target.
	UMenu* file = bar->findMenu("File");
	const HeadlessMenu::Item* fileEntry = native->findItem(file->getId());
	ASSERT_NE(fileEntry, nullptr);
	ASSERT_NE(fileEntry->submenu, nullptr);
	UMenuItem* open = file->findItemByTag(1);
	EXPECT_TRUE(fileEntry->submenu->choose(open->getId()));
	ASSERT_EQ(target->count("MenuSelect"), 1);
	EXPECT_EQ(target->calls.back().tag, 1);

	// A title change goes to the native bar at once.
	file->setTitle(u"Files");
	EXPECT_EQ(native->findItem(file->getId())->title, u"Files");

	bar->deactivate();
	EXPECT_FALSE(bar->isActive());
	EXPECT_EQ(bar->getPlatformMenuBar(), nullptr);
	EXPECT_FALSE(file->hasFlag(UMenuItem::kRealized));
	EXPECT_FALSE(file->isRealized());
}

TEST_F(MenuBarTest, KeyChangesReachCommandItemsOfTheMainAndEveryWindowsMenuBar)
{
	UApplication application("Shelfwright");
	GCommandManager& commands = GCommandManager::instance();
	IPtr<UMenuBar> mainBar = makeBar();
	UMenu* recent = mainBar->findMenu("File")->findItemByName("Recent")->getSubMenu();
	UCommandMenuItem* inMain = recent->addCommand("MenuBarTest", "Reveal", u"Reveal");
	ASSERT_NE(inMain, nullptr);
	UController::instance().setMenuBar(mainBar);
	IPtr<UMenuBar> windowBar = makeBar();
	UCommandMenuItem* inWindow = windowBar->findMenu("Edit")->addCommand("MenuBarTest", "Reveal", u"Reveal");
	ASSERT_NE(inWindow, nullptr);
	window = owned(new UWindow(Rect(40, 30, 140, 110), 0, u"bar"));
	window->setMenuBar(windowBar);
	window->open();

	GCommand* command = commands.findCommand("MenuBarTest", "Reveal");
	ASSERT_NE(command, nullptr);
	commands.setMenuKey(command, UKeyCode(u'r', 0, UKeyCode::kCommand));
	for(UCommandMenuItem* item : {inMain, inWindow})
	{
		UKeyCode shown;
		ASSERT_TRUE(item->getKey(shown));
		EXPECT_EQ(shown.character, u'R');
	}
	UController::instance().setMenuBar(nullptr);
}

TEST_F(MenuBarTest, ASuppressedBarMakesNoNativeBarButIsActive)
{
	IPtr<UMenuBar> bar = makeBar();
	window = owned(new UWindow(Rect(40, 30, 140, 110), 0, u"bar"));
	window->open();
	bar->setSuppressed(true);
	EXPECT_TRUE(bar->activate(window));
	EXPECT_TRUE(bar->isActive());
	EXPECT_EQ(bar->getPlatformMenuBar(), nullptr);
	EXPECT_EQ(platformOf(*window)->getMenuBar(), nullptr);
	// Keys still find their items.
	bar->findMenu("Edit")->getItem(0)->setKey(UKeyCode(u'C', 0, UKeyCode::kCommand));
	EXPECT_TRUE(bar->handleKey(UKeyCode(u'c', 0, UKeyCode::kCommand)));
	EXPECT_EQ(target->count("MenuSelect"), 1);
	EXPECT_FALSE(bar->handleKey(UKeyCode(u'x', 0, UKeyCode::kCommand)));
}

TEST_F(MenuBarTest, EditTagsReachTheEditFieldFirst)
{
	IPtr<UMenuBar> bar = makeBar();
	bar->activate(nullptr);
	IPtr<EditField> field = owned(new EditField);
	UDesktop::getInstance()->setEditControl(field);
	UMenuItem* copy = bar->findMenu("Edit")->getItem(0);

	EXPECT_TRUE(bar->selectItem(0, copy->getId()));
	EXPECT_EQ(field->tags, std::vector<int64>{12});
	EXPECT_EQ(target->count("MenuSelect"), 0);

	field->answer = 0;
	EXPECT_TRUE(bar->selectItem(0, copy->getId()));
	EXPECT_EQ(target->count("MenuSelect"), 1);
	UDesktop::getInstance()->setEditControl(nullptr);

	// Not an Edit tag: straight to the item.
	EXPECT_TRUE(bar->selectItem(0, bar->findMenu("File")->getItem(0)->getId()));
	EXPECT_EQ(target->count("MenuSelect"), 2);
	EXPECT_FALSE(bar->selectItem(0, 99999));
}

TEST_F(MenuBarTest, DisabledMenusRefuseTheEnableRefreshUntilEnabledAgain)
{
	IPtr<UMenuBar> bar = makeBar();
	bar->setMenusDisabled(true);
	bar->forEachMenu([](UMenu* menu) { EXPECT_FALSE(menu->canSelect()); });
	bar->setMenusDisabled(false);
	EXPECT_TRUE(bar->findMenu("File")->canSelect());
}

TEST_F(MenuBarTest, APluginMenuAddedAndRemovedLeavesNoClone)
{
	UApplication application("Shelfwright");
	IPtr<UMenuBar> bar = makeBar();
	IPtr<UMenu> plugin = owned(new UMenu(u"Plug"));
	plugin->addCommandItem(u"Run", 5, target);

	EXPECT_EQ(bar->addPluginMenu(plugin), ResultOk);
	ASSERT_EQ(bar->countMenus(), 4);
	UMenu* shown = bar->getMenuAt(3);
	EXPECT_TRUE(shown->isClone());
	EXPECT_EQ(bar->getMenu(3), static_cast<IMenu*>(plugin.get()));
	EXPECT_EQ(application.getExtraMenus().size(), 1u);

	EXPECT_EQ(bar->removePluginMenu(plugin), ResultOk);
	EXPECT_EQ(bar->countMenus(), 3);
	EXPECT_TRUE(application.getExtraMenus().empty());

	EXPECT_EQ(bar->addPluginMenu(nullptr), ResultFalse);
	IPtr<RecordingTarget> foreign = owned(new RecordingTarget);
	EXPECT_EQ(bar->removePluginMenu(nullptr), ResultFalse);
}

TEST_F(MenuBarTest, ATargetThatDestroysTheBarWhileChoosingIsSafe)
{
	UMenuBar* bar = makeBar().detach();
	bar->activate(nullptr);
	HeadlessMenu* native = factory().getMenuBar();
	UMenu* file = bar->findMenu("File");
	IPtr<HeadlessMenu> fileNative = static_cast<HeadlessMenu*>(native->findItem(file->getId())->submenu.get());
	target->onSelect = [&bar](FMessage*) {
		bar->deactivate();
		bar->release();
		bar = nullptr;
	};
	EXPECT_TRUE(fileNative->choose(file->findItemByTag(1)->getId()));
	EXPECT_EQ(bar, nullptr);
}

} // namespace
} // namespace Quillmark::MenuTesting
