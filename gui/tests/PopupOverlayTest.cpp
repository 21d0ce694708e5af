#include "base/CmRect.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/controls/UControl.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UPopupOverlayHandler.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

namespace Quillmark::HeadlessTesting {

namespace PopupOverlayTesting {

// A focusable control that counts its presses and the keys it hears.
class OverlayControl : public UControl
{
public:
	explicit OverlayControl(const Rect& rect) : UControl(rect, u"option", nullptr, 0) { setFocusEnabled(true); }
	bool onMouseDown(const Point&) override
	{
		presses++;
		return true;
	}
	bool onKeyDown(const UKeyCode&) override
	{
		keys++;
		return true;
	}
	int32 presses = 0;
	int32 keys = 0;
};

} // namespace PopupOverlayTesting

using namespace PopupOverlayTesting;

// A window at (100, 100), 400 × 300, with a gadget in its lower right quarter, and overlay views
// of 150 × 80 holding two focusable controls.
class PopupOverlayTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		host = owned(new UWindow(Rect(100, 100, 500, 400), 0, u"host"));
		gadget = new UView(Rect(300, 250, 340, 270), u"gadget");
		host->addView(gadget);
		host->open();
		controller->flush();
	}
	void TearDown() override
	{
		if(UPopupOverlayHandler* handler = UPopupOverlayHandler::instance())
			if(UPopupOverlayOptionPopup* popup = handler->getPopup())
				popup->closeAndRelease();
		settle();
		if(host && host->isWindowLive())
			host->closeAndRelease();
		host.reset();
		settle();
		HeadlessTest::TearDown();
	}
	// A new overlay view (one reference for the caller).
	IPtr<UBaseView> makeOverlayView(int32 maxHeight = 10000)
	{
		IPtr<UBaseView> view = owned(new UBaseView(Rect(0, 0, 150, 80)));
		first = new OverlayControl(Rect(10, 10, 60, 30));
		second = new OverlayControl(Rect(80, 10, 130, 30));
		view->addView(first);
		view->addView(second);
		view->setSizeLimits(-1, -1, 10000, maxHeight);
		return view;
	}
	UPopupOverlayOptionPopup* openOverlay(UView* from, UWindow* window, bool withMouse, int32 maxHeight = 10000)
	{
		if(withMouse)
			from->setInt(UPopupOverlayHandler::kMouseInitiated, 0);
		IPtr<UBaseView> view = makeOverlayView(maxHeight);
		UPopupOverlayHandler::instance()->prepareOverlay(from, window, view, UColor());
		settle();
		return UPopupOverlayHandler::instance()->getPopup();
	}
	void settle()
	{
		controller->processAll();
		if(FMessenger* messenger = FMessenger::instance())
			for(int round = 0; round < 3; round++)
				messenger->deliverMessages();
	}
	// The gadget's client area on the screen.
	Rect gadgetOnScreen(UView* view)
	{
		Point origin(0, 0);
		view->localToScreen(origin);
		return Rect(origin.x, origin.y, origin.x + view->getClientRect().getWidth(),
		            origin.y + view->getClientRect().getHeight());
	}

	IPtr<UWindow> host;
	UView* gadget = nullptr;
	OverlayControl* first = nullptr;
	OverlayControl* second = nullptr;
};

// Pressed with the mouse in the lower right quarter, the overlay ends at the gadget's right edge
// 6 above it; switched on by key, it is centred in the window.
TEST_F(PopupOverlayTest, APressedGadgetPlacesTheOverlayBesideItAndAKeyCentresIt)
{
	UPopupOverlayOptionPopup* popup = openOverlay(gadget, host, true);
	ASSERT_NE(popup, nullptr);
	const Rect g = gadgetOnScreen(gadget);
	EXPECT_EQ(popup->getFrameRect(), Rect(g.right - 150, g.top - 6 - 80, g.right, g.top - 6));
	EXPECT_TRUE(popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	EXPECT_TRUE(popup->isKeyboardHook());
	popup->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0));
	settle();
	EXPECT_EQ(UPopupOverlayHandler::instance()->getPopup(), nullptr);
	EXPECT_FALSE(gadget->find(UPopupOverlayHandler::kMouseInitiated));

	popup = openOverlay(gadget, host, false);
	ASSERT_NE(popup, nullptr);
	// The window's client is 400 × 300 at (100, 100).
	EXPECT_EQ(popup->getFrameRect(), Rect(225, 210, 375, 290));

	// In the upper left quarter the overlay starts at the gadget's left edge, 6 below it.
	auto* upper = new UView(Rect(20, 20, 60, 40), u"upper");
	host->addView(upper);
	popup->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
	settle();
	popup = openOverlay(upper, host, true);
	ASSERT_NE(popup, nullptr);
	const Rect u = gadgetOnScreen(upper);
	EXPECT_EQ(popup->getFrameRect(), Rect(u.left, u.bottom + 6, u.left + 150, u.bottom + 86));
}

// An overlay that would reach past a screen edge is moved back inside that monitor, 6 in.
TEST_F(PopupOverlayTest, TheOverlayIsKeptInsideItsMonitor)
{
	controller->setMonitors({{{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1040}}}});
	host->setSize(Point(100, 50));
	host->setPosition(Point(1850, 500));
	controller->flush();
	auto* corner = new UView(Rect(10, 10, 30, 30), u"corner");
	host->addView(corner);
	// Centred on the window the overlay would stick out to the right of the screen; the monitor
	// of its top-left corner takes it back.
	const Rect area = gadgetOnScreen(host);
	const int32 top = (area.top + area.bottom) / 2 - 40;
	ASSERT_GT((area.left + area.right) / 2 + 75, 1920 - 6);
	UPopupOverlayOptionPopup* popup = openOverlay(corner, host, false);
	ASSERT_NE(popup, nullptr);
	EXPECT_EQ(popup->getFrameRect(), Rect(1920 - 6 - 150, top, 1920 - 6, top + 80));
	popup->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
	settle();
}

// From a control inside another popup the overlay keeps that popup open while it is open and
// gives it its close on deactivation back afterwards.
TEST_F(PopupOverlayTest, AParentPopupStaysOpenWhileTheOverlayIsOpen)
{
	IPtr<UPopupWindow> parent = owned(new UPopupWindow(Rect(600, 200, 800, 300), 0, u"parent"));
	auto* inside = new UView(Rect(10, 10, 40, 30), u"inside");
	parent->addView(inside);
	parent->setCanBecomeKey(true);
	parent->openPopup();
	settle();
	ASSERT_TRUE(parent->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	UPopupOverlayOptionPopup* popup = openOverlay(inside, parent, true);
	ASSERT_NE(popup, nullptr);
	EXPECT_FALSE(parent->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	settle();
	EXPECT_FALSE(parent->hasWindowFlag(UWindow::kClosing));
	popup->onKeyDown(UKeyCode(0, UKeyCode::kEnter, 0));
	settle();
	EXPECT_TRUE(parent->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	EXPECT_FALSE(parent->hasWindowFlag(UWindow::kClosing));
	parent->closeAndRelease();
}

// While open the overlay takes every key of the application: Tab walks the focus, Space presses
// the focused control; once closed, keys reach the window's views again.
TEST_F(PopupOverlayTest, TheOverlayTakesEveryKeyUntilItCloses)
{
	auto* behind = new OverlayControl(Rect(10, 100, 60, 120));
	host->addView(behind);
	IPtr<UPopupOverlayOptionPopup> popup(openOverlay(gadget, host, false));
	ASSERT_NE(popup, nullptr);
	UController& application = UController::instance();
	UDesktop* desk = UDesktop::getInstance();
	// Space without a focused control only redraws.
	EXPECT_TRUE(application.keyDown(UKeyCode(u' ', UKeyCode::kSpace, 0)));
	EXPECT_EQ(first->presses + second->presses, 0);
	desk->setDesktopFocusView(first);
	EXPECT_TRUE(application.keyDown(UKeyCode(0, UKeyCode::kTab, 0)));
	EXPECT_EQ(desk->getDesktopFocusView(), second);
	EXPECT_TRUE(application.keyDown(UKeyCode(u' ', UKeyCode::kSpace, 0)));
	EXPECT_EQ(second->presses, 1);
	EXPECT_TRUE(application.keyDown(UKeyCode(0, UKeyCode::kTab, UKeyCode::kShift)));
	EXPECT_EQ(desk->getDesktopFocusView(), first);
	EXPECT_TRUE(application.keyDown(UKeyCode(u'a', 0, 0)));
	EXPECT_EQ(first->keys, 0);
	EXPECT_TRUE(application.keyDown(UKeyCode(0, UKeyCode::kReturn, 0)));
	settle();
	EXPECT_EQ(UPopupOverlayHandler::instance()->getPopup(), nullptr);
	EXPECT_FALSE(popup->isKeyboardHook());

	// The key goes to the window's focus view now.
	desk->setDesktopFocusView(behind);
	application.keyDown(UKeyCode(u'a', 0, 0));
	EXPECT_EQ(behind->keys, 1);
}

// A second gadget switched on while an overlay is open closes that one first; the first
// overlay's close leaves the second one alone.
TEST_F(PopupOverlayTest, ASecondGadgetClosesTheOpenOverlayFirst)
{
	auto* other = new UView(Rect(20, 20, 60, 40), u"other");
	host->addView(other);
	IPtr<UPopupOverlayOptionPopup> popup(openOverlay(gadget, host, true));
	ASSERT_NE(popup, nullptr);
	UPopupOverlayOptionPopup* next = openOverlay(other, host, true);
	ASSERT_NE(next, nullptr);
	EXPECT_NE(next, popup.get());
	EXPECT_TRUE(popup->hasWindowFlag(UWindow::kClosing));
	EXPECT_FALSE(popup->isKeyboardHook());
	UPopupOverlayHandler* handler = UPopupOverlayHandler::instance();
	EXPECT_EQ(handler->getGadget(), other);
	EXPECT_EQ(handler->getPopup(), next);
	EXPECT_FALSE(gadget->find(UPopupOverlayHandler::kMouseInitiated));
	EXPECT_TRUE(other->find(UPopupOverlayHandler::kMouseInitiated));
	popup.reset();
	next->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
	settle();
	EXPECT_EQ(handler->getPopup(), nullptr);
	EXPECT_EQ(handler->getGadget(), nullptr);

	// An "OpenOverlay" that arrives for an emptied handler does nothing.
	FMessenger::instance()->postMessage(handler, new FMessage("OpenOverlay"), false, 0);
	settle();
	EXPECT_EQ(handler->getPopup(), nullptr);
}

// A frame request while the popup does not autosize goes to the handler once, which cuts the
// height to the root view's maximum and applies it to the popup's frame.
TEST_F(PopupOverlayTest, AResizeRequestIsCutToTheMaximumHeightAndAppliedOnce)
{
	UPopupOverlayOptionPopup* popup = openOverlay(gadget, host, false, 120);
	ASSERT_NE(popup, nullptr);
	popup->setFlag(UView::kNoAutosize, true);
	Rect taller = popup->getFrameRect();
	taller.bottom += 200;
	popup->setRect(taller, true);
	EXPECT_EQ(popup->getFrameRect().getHeight(), 80);
	UPopupOverlayHandler* handler = UPopupOverlayHandler::instance();
	EXPECT_TRUE(FMessenger::instance()->hasMessages(handler, "ResizePopup"));
	settle();
	EXPECT_EQ(popup->getFrameRect().getHeight(), 120);
	EXPECT_FALSE(FMessenger::instance()->hasMessages(handler, "ResizePopup"));

	// A popup closed before the message arrives is not resized.
	popup->setRect(taller, true);
	popup->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
	settle();
	EXPECT_EQ(handler->getPopup(), nullptr);
}

} // namespace Quillmark::HeadlessTesting
