// Hand scrolling on the headless platform: the press of the hand-scroll button drags the client
// until the scripted release, and the loop also ends when the application quits or the scroll
// view leaves its window; a press with Command held is an ordinary one.

#include "WindowTestSupport.h"

#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/view/UScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace HandScrollTesting {

// Notes the scroll view's messages to its window.
class HandScrollWindow : public UWindow
{
public:
	explicit HandScrollWindow(const Rect& rect) : UWindow(rect, 0, u"hand scroll") {}
	int32 notify(FMessage* message) override
	{
		if(message && (message->nameEquals("WillScroll") || message->nameEquals("ScrollDone")))
			messages.push_back(message->getName());
		return UWindow::notify(message);
	}
	std::vector<std::string> messages;
};

class HandScrollTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UController::instance().install();
		shown = owned(new HandScrollWindow(Rect(100, 100, 300, 300)));
		client = new UView(Rect(0, 0, 180, 1000), nullptr);
		scroll = new UScrollView(Rect(0, 0, 200, 200), client, UScrollView::kVScroll, 0);
		shown->addView(scroll);
		ASSERT_TRUE(shown->open());
		platform = platformOf(*shown);
	}
	void TearDown() override
	{
		shown->closeAndRelease();
		shown.reset();
		UController::instance().shutDown();
		WindowCoreTest::TearDown();
	}
	void press(uint16 buttons, int16 modifiers = 0)
	{
		controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 20, 120, 0, modifiers);
		controller->postMouse(platform, UI::Platform::MouseEventRecord::kDown, 20, 120, buttons, modifiers);
	}
	int32 position() const { return scroll->getVScrollValue() ? scroll->getVScrollValue()->getValue() : -1; }

	IPtr<HandScrollWindow> shown;
	UView* client = nullptr;
	UScrollView* scroll = nullptr;
	HeadlessTesting::HeadlessWindow* platform = nullptr;
};

} // namespace HandScrollTesting

using namespace HandScrollTesting;

TEST_F(HandScrollTest, TheDragEndsOnReleaseOnQuittingAndWhenTheViewLeavesItsWindow)
{
	enum Ending
	{
		kRelease,
		kQuit,
		kLeaveWindow
	};
	for(Ending ending : {kRelease, kQuit, kLeaveWindow})
	{
		SCOPED_TRACE(ending);
		scroll->setVScrollPosition(0);
		shown->messages.clear();
		press(UScrollView::kHandScrollButton);
		controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 20, 90, UScrollView::kHandScrollButton);
		UScrollView* view = scroll;
		IPtr<UView> kept(view);
		switch(ending)
		{
		case kRelease:
			controller->postMouse(platform, UI::Platform::MouseEventRecord::kUp, 20, 90, 0);
			break;
		case kQuit: controller->postJob([] { UController::instance().forceQuit(); }); break;
		case kLeaveWindow:
			controller->postJob([this, view] {
				if(shown->removeView(view))
					view->release();
			});
			break;
		}
		controller->processAll();
		EXPECT_EQ(shown->messages, (std::vector<std::string>{"WillScroll", "ScrollDone"}));
		EXPECT_EQ(position(), 30) << "dragged up by 30 before the end";
		if(ending == kQuit)
		{
			EXPECT_TRUE(UController::instance().isQuitting());
			UController::instance().shutDown();
			UController::instance().install();
		}
		if(ending == kLeaveWindow)
			shown->addView(kept);
		controller->setMouseButtons(0);
	}
}

TEST_F(HandScrollTest, PressesWithCommandHeldOrOfTheRightButtonAreOrdinaryOnes)
{
	// Command is a modifier key, not the hand-scroll button, and the right button opens context
	// menus: nothing waits for a release.
	for(auto [buttons, modifiers] : {std::pair<uint16, int16>{1, 4}, {4, 0}})
	{
		press(buttons, modifiers);
		controller->processAll();
		EXPECT_TRUE(shown->messages.empty()) << buttons;
		EXPECT_EQ(position(), 0) << buttons;
		controller->postMouse(platform, UI::Platform::MouseEventRecord::kUp, 20, 120, 0, modifiers);
		controller->processAll();
	}
}

} // namespace Quillmark::WindowTesting
