// The informer's handler: notices placed against the main window (centred, top and bottom
// bands) and moved onto the work area of the monitor under the pointer, the kinds' durations
// on the test clock, replacement, the once-per-run hash, the colours and the box's corners.

#include "ManualTimers.h"

#include "core/ComponentContext.h"
#include "gui/app/UController.h"
#include "gui/views/InformerHandler.h"
#include "gui/window/UPopupWindow.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ZoneViewTestSupport.h"

namespace Quillmark::HeadlessTesting {

class InformerHandlerTest : public HeadlessTest
{
protected:
	UI::Platform::Headless::Options options() override
	{
		UI::Platform::Headless::Options result = testOptions();
		result.monitors = {{{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}},
		                   {{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1024}}}};
		return result;
	}
	void SetUp() override
	{
		HeadlessTest::SetUp();
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&timers));
		handler = owned(new UI::Informer::Handler);
		previous = UI::Informer::setHandler(handler);
		// A document window at (100, 100), 300 × 200, is the main one.
		mainWindow = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"main"));
		mainWindow->open();
		desktop->setMainWindow(mainWindow);
		controller->setMousePosition({100, 100});
	}
	void TearDown() override
	{
		UI::Informer::setHandler(previous);
		handler.reset();
		if(mainWindow->isWindowLive())
			mainWindow->closeAndRelease();
		mainWindow.reset();
		HeadlessTest::TearDown();
		Time::installDefaultProcessClock();
	}

	Rect popupFrame() const { return handler->getPopup() ? handler->getPopup()->getFrameRect() : Rect(); }

	Testing::ManualTimers timers;
	IPtr<UI::Informer::Handler> handler;
	IPtr<UWindow> mainWindow;
	UI::Informer::IHandler* previous = nullptr;
};

TEST_F(InformerHandlerTest, TheHashOfAbcIs108)
{
	EXPECT_EQ(UI::Informer::InformerViewBase::hashText(String("abc")), 108u);
	EXPECT_EQ(UI::Informer::InformerViewBase::hashText(String()), 0u);
	EXPECT_EQ(UI::Informer::InformerViewBase::cornerRadius(40), 5);
	EXPECT_EQ(UI::Informer::InformerViewBase::cornerRadius(7), 0);
}

// Placement 0 centres the notice on the main window; a text stays 4000 ms, a wrapped text
// 6000 and a view 2000; a second notice replaces the first at once with its own full time.
TEST_F(InformerHandlerTest, DurationsAndReplacement)
{
	using UI::Informer::Message;
	ASSERT_EQ(desktop->getMainWindow(), mainWindow.get());
	UI::Informer::inform(Message(String("Saved")));
	ASSERT_NE(handler->getPopup(), nullptr);
	const Rect frame = popupFrame();
	// Centred on the window's client area at (100, 100), 300 × 200.
	EXPECT_LE(std::abs((frame.left + frame.right) / 2 - 250), 1);
	EXPECT_LE(std::abs((frame.top + frame.bottom) / 2 - 200), 1);
	savePicture(platformOf(*handler->getPopup()), "informer.png");
	timers.advance(3999);
	EXPECT_NE(handler->getPopup(), nullptr);
	timers.advance(1);
	EXPECT_EQ(handler->getPopup(), nullptr);
	EXPECT_FALSE(handler->hasTimer());

	UI::Informer::informMessage(Message(String("A longer text that wraps")).setWidth(200));
	UPopupWindow* first = handler->getPopup();
	ASSERT_NE(first, nullptr);
	const int32 fontSize = int32(UScheme::getDefault()->getFont(1).getSize());
	EXPECT_EQ(popupFrame().getWidth(), 200 + 2 * fontSize);
	timers.advance(3000);
	IPtr<UView> probe = owned(new UView(Rect(0, 0, 30, 20), nullptr));
	UI::Informer::informView(Message(probe.get()));
	EXPECT_NE(handler->getPopup(), first);
	ASSERT_NE(handler->getPopup(), nullptr);
	EXPECT_EQ(probe->getParent()->getParent(), handler->getPopup());
	timers.advance(1999);
	EXPECT_NE(handler->getPopup(), nullptr);
	timers.advance(1);
	EXPECT_EQ(handler->getPopup(), nullptr);
	// The view was taken out of the notice with it.
	UI::Informer::informView(Message(probe.get()).setDuration(50));
	EXPECT_EQ(probe->getParent()->getParent(), handler->getPopup());
	timers.advance(50);
	EXPECT_EQ(handler->getPopup(), nullptr);
}

// Bands span the window (the top band lies along the window's top); a notice near a screen
// edge keeps 8 pixels from the work area of the monitor under the pointer.
TEST_F(InformerHandlerTest, PlacementOnTwoMonitors)
{
	using UI::Informer::Message;
	UI::Informer::inform(Message(String("top")).setPlacement1());
	Rect frame = popupFrame();
	EXPECT_EQ(frame.left, 100);
	EXPECT_EQ(frame.right, 400);
	EXPECT_EQ(frame.top, 100);
	UI::Informer::inform(Message(String("bottom")).setPlacement2());
	frame = popupFrame();
	EXPECT_EQ(frame.left, 100);
	EXPECT_EQ(frame.right, 400);
	EXPECT_EQ(frame.bottom, 300);

	// With the pointer on the second monitor the notice moves into its work area, 8 pixels
	// in from the edge; on the first one it stays where it was placed.
	controller->setMousePosition({2500, 500});
	UI::Informer::inform(Message(String("edge")).setPlacement2());
	frame = popupFrame();
	EXPECT_EQ(frame.left, 1920 + 8);
	EXPECT_EQ(frame.getWidth(), 300);
	EXPECT_EQ(frame.bottom, 300);
	controller->setMousePosition({100, 100});
	UI::Informer::inform(Message(String("edge")).setPlacement2());
	EXPECT_EQ(popupFrame().left, 100);
}

// A band placed against the active zone spans the first active zone below the anchor, and the
// anchor while no zone is active.
TEST_F(InformerHandlerTest, TheActiveZoneBelowTheAnchorPlacesTheNotice)
{
	using UI::Informer::Message;
	auto* holder = new UView(Rect(10, 10, 290, 190), nullptr);
	mainWindow->addView(holder);
	auto* first = new ZoneTesting::TestZone(Rect(0, 0, 100, 100), 0);
	auto* second = new ZoneTesting::TestZone(Rect(120, 20, 270, 170), 0);
	holder->addView(first);
	holder->addView(second);
	UI::Informer::inform(Message(String("none")).setPlacement1().addOption1());
	EXPECT_EQ(popupFrame().left, 100);
	EXPECT_EQ(popupFrame().right, 400);
	second->setFocusPath(true);
	UI::Informer::inform(Message(String("zone")).setPlacement1().addOption1());
	// The zone's client area: 9 in from its frame on each side.
	EXPECT_EQ(popupFrame().left, 100 + 10 + 120 + 9);
	EXPECT_EQ(popupFrame().right, 100 + 10 + 270 - 9);
	if(mainWindow->removeView(holder))
		holder->release();
}

// With the once option a text shows once per run, and so does any text with its hash; the
// hash is kept even when the notice found nowhere to show.
TEST_F(InformerHandlerTest, OncePerRun)
{
	using UI::Informer::Message;
	UI::Informer::inform(Message(String("abc")).addOption4().setDuration(10));
	EXPECT_NE(handler->getPopup(), nullptr);
	timers.advance(10);
	UI::Informer::inform(Message(String("abc")).addOption4());
	EXPECT_EQ(handler->getPopup(), nullptr);
	// The same text without the option shows.
	UI::Informer::inform(Message(String("abc")).setDuration(10));
	EXPECT_NE(handler->getPopup(), nullptr);
	timers.advance(10);
	IPtr<UView> nowhere = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	UI::Informer::inform(Message(String("xyz")).addOption4().setAnchorView(nowhere.get()));
	EXPECT_EQ(handler->getPopup(), nullptr);
	EXPECT_EQ(handler->getSeenHashes().size(), 2u);
	UI::Informer::inform(Message(String("xyz")).addOption4());
	EXPECT_EQ(handler->getPopup(), nullptr);
}

// A bright background gets black text and a much darker frame; a dark one white text and a
// frame 20 points lighter. Closing the popup by other means ends the notice.
TEST_F(InformerHandlerTest, ColoursAndClosingByOtherMeans)
{
	using UI::Informer::InformerInformView;
	IPtr<InformerInformView> bright = owned(new InformerInformView(String("b"), 0xFFC0C0C0u));
	EXPECT_EQ(bright->getFont().getColor(), GTK::Color(GTK::kBlackColor));
	EXPECT_NEAR(bright->getFrame().getLightness(), GTK::Color(0xFFC0C0C0u).getLightness() / 8, 1);
	IPtr<InformerInformView> dark = owned(new InformerInformView(String("d"), 0xFF202040u));
	EXPECT_EQ(dark->getFont().getColor(), GTK::Color(GTK::kWhiteColor));
	EXPECT_NEAR(dark->getFrame().getLightness(), GTK::Color(0xFF202040u).getLightness() + 20, 1);

	UI::Informer::inform(UI::Informer::Message(String("closing")));
	UPopupWindow* popup = handler->getPopup();
	ASSERT_NE(popup, nullptr);
	popup->closeAndRelease();
	EXPECT_EQ(handler->getPopup(), nullptr);
	// The handler's reference goes at the next idle turn.
	UController::instance().doIdle(false);
	timers.advance(5000);
	EXPECT_EQ(handler->getPopup(), nullptr);
}

} // namespace Quillmark::HeadlessTesting
