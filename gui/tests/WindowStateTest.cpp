// Display states of windows and their owned windows, and the render scale they share.
#include "WindowTestSupport.h"

#include <cmath>
#include <limits>

namespace Quillmark::WindowTesting {
namespace {

TEST_F(WindowCoreTest, MinimizingAnOwnerMovesItsChildrenOnlyAsTheSwitchSays)
{
	IPtr<CountedWindow> owner = makeWindow();
	IPtr<CountedWindow> plain = makeWindow();
	IPtr<CountedWindow> minimizable = makeWindow(Rect(0, 0, 100, 100), UWindow::kStyleMinimize);
	owner->addChildWindow(plain);
	owner->addChildWindow(minimizable);
	IPtr<RecordingController> recorder = owned(new RecordingController);
	owner->setController(recorder);
	RecordingWindowListener listener;
	owner->addWindowListener(&listener);
	for(UWindow* window : {owner.get(), plain.get(), minimizable.get()})
		window->open();

	// Switch off: the children stay as they are.
	ASSERT_FALSE(UWindow::getChildrenFollowMinimize());
	owner->minimize(true);
	EXPECT_TRUE(owner->isMinimized());
	EXPECT_EQ(platformOf(*owner)->getWindowState(), 1);
	EXPECT_FALSE(plain->isMinimized());
	EXPECT_FALSE(minimizable->isMinimized());
	EXPECT_EQ(recorder->count("MsgWindowMinimized"), 1);
	EXPECT_EQ(listener.log, (std::vector<std::string>{"opened", "minimized"}));
	// A minimized window goes to the back of the desktop's list.
	EXPECT_EQ(desktop->getWindowOrder().back(), owner.get());

	// Restoring brings back minimized children without a minimize control of their own.
	plain->minimize(true);
	minimizable->minimize(true);
	owner->minimize(false);
	EXPECT_FALSE(owner->isMinimized());
	EXPECT_FALSE(plain->isMinimized());
	EXPECT_TRUE(minimizable->isMinimized());

	// Switch on: all follow both ways.
	UWindow::setChildrenFollowMinimize(true);
	owner->minimize(true);
	EXPECT_TRUE(plain->isMinimized());
	owner->minimize(false);
	EXPECT_FALSE(plain->isMinimized());
	EXPECT_FALSE(minimizable->isMinimized());
	UWindow::setChildrenFollowMinimize(false);

	// Maximizing a minimized window restores it first; the flag is "state" in lower case.
	recorder->log.clear();
	std::vector<int64> states;
	recorder->onMessage = [&states](FMessage* message) { states.push_back(message->getInt("state")); };
	owner->minimize(true);
	owner->maximize(true);
	EXPECT_TRUE(owner->isMaximized());
	EXPECT_EQ(platformOf(*owner)->getWindowState(), 2);
	EXPECT_EQ(recorder->log,
	          (std::vector<std::string>{"MsgWindowMinimized", "MsgWindowMinimized", "MsgWindowMaximized"}));
	EXPECT_EQ(states, (std::vector<int64>{1, 0, 1}));
	// Asking for the state it has changes nothing.
	owner->maximize(true);
	EXPECT_EQ(recorder->log.size(), 3u);
	owner->setWindowState(7);
	EXPECT_TRUE(owner->isMaximized());
	owner->removeWindowListener(&listener);
	owner->closeAndRelease();
}

TEST_F(WindowCoreTest, RenderScalesThatAreNotFiniteAndPositiveAreIgnored)
{
	IPtr<CountedWindow> owner = makeWindow();
	IPtr<CountedWindow> child = makeWindow();
	owner->addChildWindow(child);
	owner->open();
	RecordingWindowListener listener;
	owner->addWindowListener(&listener);
	for(double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
	                  0.0, -2.0, 1.0 + 1e-17})
		owner->setRenderScaleFactor(bad);
	EXPECT_EQ(owner->getRenderScaleFactor(), 1.0);
	EXPECT_TRUE(listener.log.empty());
	// The platform's backing scale is held to the same rule.
	for(double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 0.0, -2.0})
		owner->setBackingScale(bad);
	EXPECT_EQ(owner->getPixelScaleFactor(), 1.0);

	owner->setRenderScaleFactor(2.0);
	EXPECT_EQ(owner->getRenderScaleFactor(), 2.0);
	EXPECT_EQ(child->getRenderScaleFactor(), 2.0);
	owner->setBackingScale(1.5);
	EXPECT_EQ(owner->getPixelScaleFactor(), 3.0);
	EXPECT_EQ(listener.log, (std::vector<std::string>{"render 1.000000>2.000000"}));
	// The platform window hears it through its render-scalable face.
	void* scaling = nullptr;
	ASSERT_EQ(owner->getPlatformWindow()->queryInterface(UI::Platform::IRenderScalableWindow::iid, &scaling),
	          ResultOk);
	EXPECT_EQ(static_cast<UI::Platform::IRenderScalableWindow*>(scaling)->getRenderScaleFactor(), 2.0);
	static_cast<UI::Platform::IRenderScalableWindow*>(scaling)->release();

	// A listener added later hears the scale at once.
	RecordingWindowListener late;
	owner->addWindowListener(&late);
	EXPECT_EQ(late.log, (std::vector<std::string>{"render 1.000000>2.000000"}));
	owner->removeWindowListener(&late);
	owner->removeWindowListener(&listener);
	owner->closeAndRelease();
}

} // namespace
} // namespace Quillmark::WindowTesting
