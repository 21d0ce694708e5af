/*
 * Runs context menus on the headless platform, both waiting for an answer and with a callback.
 * Each test scripts the user through the factory's answerPopup before it opens the popup; without
 * a script the popup is dismissed. The result then shows in the returned flat index, the out
 * parameters, the recorded target calls and the menu's popup state. The fixture supplies the main
 * window that a popup without a window argument opens in.
 */
#include "MenuTestSupport.h"

#include "gui/app/UDesktop.h"
#include "gui/window/UWindow.h"
#include "platform/headless/Controller.h"

namespace Quillmark::MenuTesting {
namespace {

class MenuPopupTest : public MenuTest
{
protected:
	void SetUp() override
	{
		MenuTest::SetUp();
		window = owned(new UWindow(Rect(40, 30, 240, 230), 0, u"popup"));
		window->open();
		UDesktop::getInstance()->setMainWindow(window);
		menu = owned(new UMenu(u"Context"));
		menu->addCommandItem(u"A", 10, target);
		sub = new UMenu(u"Sub");
		sub->addCommandItem(u"X", 20, target);
		sub->addCommandItem(u"Y", 30, target);
		menu->addItem(sub);
	}
	void TearDown() override
	{
		// One test turns this on, so it is switched back before the window and menu go.
		factory().setPopupsStayOpen(false);
		UDesktop::getInstance()->setMainWindow(nullptr);
		if(window)
			window->closeAndRelease();
		window.reset();
		menu.reset();
		MenuTest::TearDown();
	}

	IPtr<RecordingTarget> target = owned(new RecordingTarget);
	IPtr<UWindow> window;
	IPtr<UMenu> menu;
	// Borrowed: the menu owns the submenu, so this pointer is good until menu is reset.
	UMenu* sub = nullptr;
};

TEST_F(MenuPopupTest, AChoiceInASubmenuGivesItsFlatIndexAndTag)
{
	const int32 yId = sub->getItem(1)->getId();
	const int32 subId = sub->getId();
	// The script runs while popup is still waiting. It goes through the submenu's native entry,
	// since Y is an entry of that submenu and not of the context menu.
	factory().answerPopup([=](HeadlessMenu& native) {
		const HeadlessMenu::Item* entry = native.findItem(subId);
		ASSERT_NE(entry, nullptr);
		ASSERT_NE(entry->submenu, nullptr);
		EXPECT_TRUE(entry->submenu->choose(yId));
	});
	int32 tag = 0;
	UMenuItem* chosen = nullptr;
	// The submenu takes no number of its own: A is 0, X is 1 and Y is 2.
	EXPECT_EQ(menu->popup(Point(100, 100), nullptr, -1, &tag, &chosen), 2);
	EXPECT_EQ(tag, 30);
	EXPECT_EQ(chosen, sub->getItem(1));
	EXPECT_EQ(target->count("MenuSelect"), 1);
	EXPECT_EQ(menu->getPopupState(), 3);
	EXPECT_FALSE(menu->isRealized());
	ASSERT_EQ(factory().getPopups().size(), 1u);
	// The point arrives in window coordinates.
	EXPECT_EQ(factory().getPopups()[0].x, 60);
	// The window's corner is at (40, 30), so the screen point (100, 100) becomes (60, 70).
	EXPECT_EQ(factory().getPopups()[0].y, 70);
}

TEST_F(MenuPopupTest, DismissingAnswersNothingAndLeavesTheOutsAlone)
{
	int32 tag = 1234;
	UMenuItem* chosen = nullptr;
	// Index 0 is the item to check and 10 the tag of the default item; both mean A here.
	EXPECT_EQ(menu->popup(Point(50, 50), nullptr, 0, &tag, &chosen, 10), -1);
	EXPECT_EQ(tag, 1234);
	EXPECT_EQ(chosen, nullptr);
	// The check index stays checked; the default item is where the popup opened.
	EXPECT_TRUE(menu->getItem(0)->isChecked());
	ASSERT_EQ(factory().getPopups().size(), 1u);
	// The native menu knows items by ID, so the default tag 10 has been turned into A's ID.
	EXPECT_EQ(factory().getPopups()[0].positionTag, menu->getItem(0)->getId());
	EXPECT_FALSE(menu->hasFlag(UMenuItem::kManualEnable));

	// Through the plug-in interface.
	int32 pluginTag = 5;
	EXPECT_EQ(static_cast<IMenu2*>(menu.get())->popup(10, 10, -1, &pluginTag, UMenu::kNoDefaultTag), ResultFalse);
	EXPECT_EQ(pluginTag, 5);
	factory().answerPopup(menu->getItem(0)->getId());
	EXPECT_EQ(static_cast<IMenu2*>(menu.get())->popup(10, 10, -1, &pluginTag, UMenu::kNoDefaultTag), ResultOk);
	// The script answered with A's ID, yet the plug-in receives A's tag.
	EXPECT_EQ(pluginTag, 10);
}

TEST_F(MenuPopupTest, AnEmptyMenuOrNoWindowMakesNoNativeMenu)
{
	IPtr<UMenu> empty = owned(new UMenu(u"Empty"));
	EXPECT_EQ(empty->popup(Point(0, 0)), -1);
	EXPECT_FALSE(empty->popupAsync(window, Rect(0, 0, 10, 10), -1, [] {}));
	UDesktop::getInstance()->setMainWindow(nullptr);
	EXPECT_EQ(menu->popup(Point(0, 0)), -1);
	EXPECT_TRUE(factory().getPopups().empty());
	// The state is still 0 because no popup was started.
	EXPECT_EQ(menu->getPopupState(), 0);
}

TEST_F(MenuPopupTest, TheAsynchronousCallbackRunsOnceAndTheChoiceReachesTheItem)
{
	int32 calls = 0;
	const int32 aId = menu->getItem(0)->getId();
	// Choosing already ends the popup, so the two closes after it must not run the callback again.
	factory().answerPopup([=](HeadlessMenu& native) {
		native.choose(aId);
		// A platform that reports the close twice.
		native.getListener()->menuDidClose(&native);
		native.getListener()->menuDidClose(&native);
	});
	EXPECT_TRUE(menu->popupAsync(window, Rect(0, 0, 40, 20), -1, [&calls] { ++calls; }));
	EXPECT_EQ(calls, 1);
	EXPECT_EQ(target->count("MenuSelect"), 1);
	// An asynchronous popup ends in state 0, whereas a choice in a waiting one leaves 3.
	EXPECT_EQ(menu->getPopupState(), 0);
	EXPECT_FALSE(menu->isRealized());
}

TEST_F(MenuPopupTest, AWindowClosedDuringASynchronousPopupEndsIt)
{
	factory().setPopupsStayOpen(true);
	// The close is posted as a job, so it arrives while the popup waits. As popups stay open here,
	// it is the closing window that ends the wait, with -1 and state 2.
	factory().answerPopup([this](HeadlessMenu&) { controller->postJob([this] { window->close(); }); });
	EXPECT_EQ(menu->popup(Point(100, 100)), -1);
	EXPECT_EQ(menu->getPopupState(), 2);
	EXPECT_FALSE(menu->hasFlag(UMenuItem::kManualEnable));
}

} // namespace
} // namespace Quillmark::MenuTesting
