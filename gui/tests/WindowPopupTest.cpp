#include "base/FMessenger.h"
#include "core/ComponentContext.h"
#include "core/ProcessClock.h"
#include "gui/app/UController.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/ULabel.h"
#include "gui/window/UPopupWindow.h"
#include "platform/headless/HeadlessMenus.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IMenu.h"

namespace Quillmark::HeadlessTesting {

namespace WindowPopupTesting {

struct PopupClock : Time::IProcessClock
{
	uint32 now = 10000;
	int64 nanoseconds() override { return int64(now) * 1000000; }
	int64 milliseconds() override { return now; }
	uint32 processMilliseconds() override { return now; }
};

} // namespace WindowPopupTesting

class WindowPopupTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
	}
	void TearDown() override
	{
		for(IPtr<UPopupWindow>& popup : popups)
			if(popup->isOpen())
				popup->closeAndRelease();
		popups.clear();
		settle();
		HeadlessTest::TearDown();
		Time::installDefaultProcessClock();
	}

	// An open popup at (200, 200), 100 × 50 on the screen, with the rule flags.
	UPopupWindow* openPopup(uint32 flags, uint32 style = 0)
	{
		IPtr<UPopupWindow> popup = owned(new UPopupWindow(Rect(200, 200, 300, 250), style, u"popup"));
		popup->setPopupFlag(flags, true);
		EXPECT_TRUE(popup->open());
		popups.push_back(popup);
		return popup;
	}

	// The scripted events, then the posted messages (deferred closes).
	void settle()
	{
		controller->processAll();
		if(FMessenger* messenger = FMessenger::instance())
			for(int round = 0; round < 3; round++)
				messenger->deliverMessages();
	}

	void idleAt(uint32 milliseconds)
	{
		clock.now = milliseconds;
		desktop->idle();
	}

	static bool isClosed(UPopupWindow& popup) { return popup.hasWindowFlag(UWindow::kClosing); }

	WindowPopupTesting::PopupClock clock;
	std::vector<IPtr<UPopupWindow>> popups;
};

// Which injected input closes a popup, for each rule.
TEST_F(WindowPopupTest, EachRuleClosesOnItsOwnInput)
{
	using Input = std::function<void(Controller&, HeadlessWindow&)>;
	const Input deactivate = [](Controller& events, HeadlessWindow& window) {
		events.postActivation(&window, true);
		events.postActivation(&window, false);
	};
	const Input clickInside = [](Controller& events, HeadlessWindow& window) {
		events.postClick(&window, 10, 10);
	};
	const Input clickOutside = [](Controller& events, HeadlessWindow& window) {
		events.postMouse(&window, UI::Platform::MouseEventRecord::kDown, 150, 10);
		events.postMouse(&window, UI::Platform::MouseEventRecord::kUp, 150, 10);
	};
	struct Case
	{
		const char* what;
		uint32 flags;
		Input input;
		bool closes;
	};
	const Case cases[] = {
	    {"deactivation closes", UPopupWindow::kCloseOnDeactivate, deactivate, true},
	    {"deactivation without the rule", 0, deactivate, false},
	    {"a click inside with close-on-click", UPopupWindow::kCloseOnClick, clickInside, true},
	    {"a click inside without rules", 0, clickInside, false},
	    {"a click outside deactivates", UPopupWindow::kCloseOnOutsideClick | UPopupWindow::kCloseOnDeactivate,
	     clickOutside, true},
	    {"a click outside without the deactivation rule", UPopupWindow::kCloseOnOutsideClick, clickOutside, false},
	    {"a click inside with close-on-outside-click", UPopupWindow::kCloseOnOutsideClick |
	                                                      UPopupWindow::kCloseOnDeactivate,
	     clickInside, false},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.what);
		UPopupWindow* popup = openPopup(test.flags);
		HeadlessWindow* platform = platformOf(*popup);
		ASSERT_NE(platform, nullptr);
		// Keys and activation reach a popup that may take them.
		popup->setCanBecomeKey(true);
		test.input(*controller, *platform);
		settle();
		EXPECT_EQ(isClosed(*popup), test.closes);
		if(test.closes)
			EXPECT_EQ(platformOf(*popup), nullptr);
	}

	// The release that reaches a mouse-up popup closes it (deferred).
	UPopupWindow* upPopup = openPopup(UPopupWindow::kCloseOnMouseUp);
	UI::MouseEvent up;
	up.position = {10, 10};
	upPopup->mouseUp(up);
	EXPECT_FALSE(isClosed(*upPopup));
	settle();
	EXPECT_TRUE(isClosed(*upPopup));
}

// The delay closes a popup on the idle pass at its end, also across the wrap of the process
// clock's 32 bits, and never before it.
TEST_F(WindowPopupTest, AnArmedDelayClosesOnTheIdlePassAtItsEnd)
{
	for(uint32 start : {10000u, 0xFFFFFF00u})
	{
		SCOPED_TRACE(start);
		clock.now = start;
		UPopupWindow* popup = openPopup(0);
		popup->setAutoCloseDelay(2000);
		EXPECT_TRUE(desktop->isIdleView(popup));
		idleAt(start + 1999);
		EXPECT_FALSE(isClosed(*popup));
		idleAt(start + 2000);
		EXPECT_TRUE(isClosed(*popup));
		// Taken off the idle list before it closed, so no later pass reaches it again.
		EXPECT_FALSE(desktop->isIdleView(popup));
	}

	UPopupWindow* disarmed = openPopup(0);
	disarmed->setAutoCloseDelay(100);
	disarmed->setAutoCloseDelay(0);
	EXPECT_FALSE(desktop->isIdleView(disarmed));
	idleAt(clock.now + 1000);
	EXPECT_FALSE(isClosed(*disarmed));

	UPopupWindow* restarted = openPopup(0);
	clock.now = 50000;
	restarted->setAutoCloseDelay(100);
	clock.now = 50090;
	restarted->restartAutoCloseTimer();
	idleAt(50150);
	EXPECT_FALSE(isClosed(*restarted));
	idleAt(50190);
	EXPECT_TRUE(isClosed(*restarted));
}

// A hover popup arms its close when the mouse leaves it, unless the mouse still lies over it.
TEST_F(WindowPopupTest, AHoverPopupClosesHalfASecondAfterTheMouseLeft)
{
	UPopupWindow* popup = openPopup(UPopupWindow::kCloseOnMouseLeave);
	EXPECT_TRUE(popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	HeadlessWindow* platform = platformOf(*popup);
	ASSERT_NE(platform, nullptr);

	// The platform reports the exit while the mouse still lies over the popup.
	controller->setMousePosition({250, 220});
	UI::MouseEvent exit;
	exit.position = {50, 20};
	popup->mouseExited(exit);
	EXPECT_FALSE(popup->hasPopupFlag(UPopupWindow::kAutoCloseArmed));

	controller->setMousePosition({50, 50});
	popup->mouseExited(exit);
	EXPECT_TRUE(popup->hasPopupFlag(UPopupWindow::kAutoCloseArmed));
	EXPECT_EQ(popup->getAutoCloseDelay(), UPopupWindow::kHoverCloseDelay);

	// Coming back disarms it.
	UI::MouseEvent enter;
	enter.position = {10, 10};
	popup->mouseEntered(enter);
	EXPECT_FALSE(popup->hasPopupFlag(UPopupWindow::kAutoCloseArmed));
	idleAt(clock.now + 1000);
	EXPECT_FALSE(isClosed(*popup));

	popup->mouseExited(exit);
	const uint32 left = clock.now;
	idleAt(left + 499);
	EXPECT_FALSE(isClosed(*popup));
	idleAt(left + 500);
	EXPECT_TRUE(isClosed(*popup));
}

// A child popup suspends the topmost popup's deactivation rule and hands activation back.
TEST_F(WindowPopupTest, AChildPopupHandsActivationBackToItsParent)
{
	UPopupWindow* parent = openPopup(UPopupWindow::kCloseOnDeactivate);
	parent->setCanBecomeKey(true);
	UPopupWindow* child = openPopup(UPopupWindow::kChildPopup | UPopupWindow::kCloseOnDeactivate);
	EXPECT_EQ(child->getParentPopup(), parent);
	EXPECT_TRUE(child->hasPopupFlag(UPopupWindow::kCloseOnOutsideClick));
	EXPECT_FALSE(parent->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));

	child->closeAndRelease();
	EXPECT_EQ(child->getParentPopup(), nullptr);
	EXPECT_TRUE(parent->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	EXPECT_EQ(controller->getKeyWindow(), platformOf(*parent));
	EXPECT_FALSE(isClosed(*parent));

	// Its next deactivation closes it again.
	controller->postActivation(platformOf(*parent), false);
	settle();
	EXPECT_TRUE(isClosed(*parent));
}

// A parent that closed while its child was open is not activated again.
TEST_F(WindowPopupTest, AClosedParentIsNotReactivated)
{
	UPopupWindow* parent = openPopup(UPopupWindow::kCloseOnDeactivate);
	parent->setCanBecomeKey(true);
	UPopupWindow* child = openPopup(UPopupWindow::kChildPopup);
	ASSERT_EQ(child->getParentPopup(), parent);
	parent->closeAndRelease();
	child->closeAndRelease();
	EXPECT_FALSE(parent->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	EXPECT_EQ(parent->getPlatformWindow(), nullptr);
}

// A copy has its own life: no timer and no parent of the original.
TEST_F(WindowPopupTest, ACopyStartsDisarmedAndWithoutParent)
{
	UPopupWindow* parent = openPopup(UPopupWindow::kCloseOnDeactivate);
	parent->setCanBecomeKey(true);
	UPopupWindow* child = openPopup(UPopupWindow::kChildPopup | UPopupWindow::kCloseOnClick);
	child->setAutoCloseDelay(300);
	IPtr<UPopupWindow> copy = owned(static_cast<UPopupWindow*>(child->clone()));
	EXPECT_EQ(copy->getParentPopup(), nullptr);
	EXPECT_FALSE(copy->hasPopupFlag(UPopupWindow::kAutoCloseArmed));
	EXPECT_TRUE(copy->hasPopupFlag(UPopupWindow::kCloseOnClick));
	EXPECT_FALSE(desktop->isIdleView(copy));
}

// A menu that cannot show gives the popup its deactivation rule back at once and keeps no
// listener; one that shows gives it back when it closes.
TEST_F(WindowPopupTest, APlatformMenuSuspendsTheDeactivationRuleWhileItIsOpen)
{
	auto* factory = static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	ASSERT_NE(factory, nullptr);
	IPtr<UI::Platform::IMenu> menu = owned(factory->createPopupMenu(nullptr));
	IPtr<UI::Platform::IPopupMenu> popupMenu;
	ASSERT_EQ(menu->queryInterface(UI::Platform::IPopupMenu::iid, reinterpret_cast<void**>(&popupMenu)), ResultOk);

	IPtr<UPopupWindow> unopened = owned(new UPopupWindow(Rect(0, 0, 10, 10), 0, nullptr));
	unopened->setPopupFlag(UPopupWindow::kCloseOnDeactivate, true);
	EXPECT_EQ(unopened->popupMenu(popupMenu, {{0, 0}, {10, 10}}, -1), ResultInternalError);
	EXPECT_TRUE(unopened->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	EXPECT_EQ(static_cast<UI::Platform::Headless::HeadlessMenu*>(menu.get())->getPopupListenerCount(), 0u);

	UPopupWindow* popup = openPopup(UPopupWindow::kCloseOnDeactivate);
	bool suspended = false;
	factory->answerPopup([&](UI::Platform::Headless::HeadlessMenu&) {
		suspended = !popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate);
	});
	popup->popupMenu(popupMenu, {{0, 0}, {10, 10}}, -1);
	EXPECT_TRUE(suspended);
	EXPECT_TRUE(popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
}

// One message popup at a time; a timed one takes no activation and closes on its own.
TEST_F(WindowPopupTest, MessagePopupsReplaceEachOtherAndCloseByTheirRules)
{
	IPtr<UPopupWindow> first(UPopupWindow::popupMessage(u"first", 0));
	ASSERT_TRUE(first);
	EXPECT_TRUE(first->hasPopupFlag(UPopupWindow::kCloseOnDeactivate | UPopupWindow::kCloseOnClick));
	EXPECT_FALSE(first->hasStyle(UWindow::kStyleNoActivate));
	EXPECT_FALSE(desktop->isIdleView(first));
	ASSERT_NE(platformOf(*first), nullptr);
	// Centred on the monitor under the mouse.
	const Rect frame = first->getFrameRect();
	const Rect area = desktop->getMainWorkArea();
	EXPECT_LE(std::abs((frame.left + frame.right) - (area.left + area.right)), 1);
	EXPECT_LE(std::abs((frame.top + frame.bottom) - (area.top + area.bottom)), 1);

	IPtr<UPopupWindow> second(UPopupWindow::popupMessage(u"second", 2000));
	ASSERT_TRUE(second);
	EXPECT_TRUE(isClosed(*first));
	EXPECT_TRUE(second->hasStyle(UWindow::kStyleNoActivate));
	EXPECT_TRUE(desktop->isIdleView(second));
	idleAt(clock.now + 1999);
	EXPECT_FALSE(isClosed(*second));
	idleAt(clock.now + 1);
	EXPECT_TRUE(isClosed(*second));

	// An untimed one closes on the first click.
	IPtr<UPopupWindow> third(UPopupWindow::popupMessage(u"third", 0));
	controller->postClick(platformOf(*third), 5, 5);
	settle();
	EXPECT_TRUE(isClosed(*third));
}

// The message colours replace the scheme's for the text and the background.
TEST_F(WindowPopupTest, MessageColoursReachTheLabelAndTheBackground)
{
	UPopupWindow::setMessageColors(GTK::Color(0xFF00FF00u), GTK::Color(0xFF0000FFu));
	IPtr<UPopupWindow> message(UPopupWindow::popupMessage(u"coloured", 0));
	ASSERT_TRUE(message);
	auto* label = static_cast<ULabel*>(message->getFirstChild());
	ASSERT_NE(label, nullptr);
	EXPECT_EQ(label->getFont().getColor(), GTK::Color(0xFF00FF00u));
	EXPECT_EQ(message->getBackgroundColor(), GTK::Color(0xFF0000FFu));
	message->closeAndRelease();
}

// A template popup opens right of the point, or ends at the point where the monitor has no
// room to its right.
TEST_F(WindowPopupTest, ATemplatePopupThatDoesNotFitOpensLeftOfThePoint)
{
	UIWizard* wizard = UIWizard::getInstance();
	ASSERT_TRUE(wizard->parseDescription("<skin><templates><template name='PopupTestTemplate' size='0,0,200,80'>"
	                                     "<view size='0,0,200,80'/></template></templates></skin>"));
	IPtr<FController> owner = owned(new FController);
	controller->setMousePosition({1800, 500});
	ASSERT_TRUE(UPopupWindow::runPopupTemplate("PopupTestTemplate", owner, Point(100, 300), 0, "tpl"));
	UPopupWindow* near = objectCast<UPopupWindow>(desktop->findWindowByType(UWindow::kPopupWindow)->asUnknown());
	ASSERT_NE(near, nullptr);
	EXPECT_EQ(near->getFrameRect().left, 100);

	ASSERT_TRUE(UPopupWindow::runPopupTemplate("PopupTestTemplate", owner, Point(1850, 300), 0, "tpl"));
	UPopupWindow* edge = objectCast<UPopupWindow>(desktop->findWindowByType(UWindow::kPopupWindow)->asUnknown());
	ASSERT_NE(edge, nullptr);
	ASSERT_NE(edge, near);
	EXPECT_EQ(edge->getFrameRect().right, 1850);
	EXPECT_EQ(edge->getFrameRect().getWidth(), 200);
	EXPECT_TRUE(edge->hasStyle(UWindow::kStyleCloseOnEnter | UWindow::kStyleCloseOnEscape));
	EXPECT_TRUE(edge->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	near->closeAndRelease();
	edge->closeAndRelease();

	EXPECT_FALSE(UPopupWindow::runPopupTemplate("PopupTestTemplate", nullptr, Point(0, 0), 0, nullptr));
	EXPECT_FALSE(UPopupWindow::runPopupTemplate(nullptr, owner, Point(0, 0), 0, nullptr));
	EXPECT_FALSE(UPopupWindow::runPopupTemplate("NoSuchPopupTemplate", owner, Point(0, 0), 0, nullptr));
}

// Run modally, a popup ends with the click outside it; an inactive application runs none.
TEST_F(WindowPopupTest, ARunPopupEndsWithAClickOutside)
{
	IPtr<UPopupWindow> popup = owned(new UPopupWindow(Rect(200, 200, 300, 250), 0, nullptr));
	controller->postJob([&] {
		EXPECT_EQ(desktop->getModalStack().size(), 1u);
		controller->postMouse(nullptr, UI::Platform::MouseEventRecord::kDown, 10, 10);
	});
	EXPECT_TRUE(popup->runPopup());
	EXPECT_TRUE(isClosed(*popup));
	EXPECT_TRUE(desktop->getModalStack().empty());
	EXPECT_EQ(desktop->getModalCount(), 0);

	UController::instance().setActive(false);
	IPtr<UPopupWindow> refused = owned(new UPopupWindow(Rect(200, 200, 300, 250), 0, nullptr));
	EXPECT_EQ(desktop->runPopup(refused), ResultInternalError);
	refused->runPopup();
	UController::instance().setActive(true);
	EXPECT_FALSE(refused->isOpen());
	EXPECT_EQ(desktop->runPopup(window), ResultInvalidArgument);
}

} // namespace Quillmark::HeadlessTesting
