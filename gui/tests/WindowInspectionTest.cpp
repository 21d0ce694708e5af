// The window inspection services as outside tools reach them, by class id through the class
// factory, on the headless platform.

#include "WindowTestSupport.h"

#include "base/ClassFactory.h"
#include "gui/app/IDesktop.h"
#include "gui/app/UController.h"
#include "gui/window/IWindow.h"
#include "gui/window/UWindowInspection.h"
#include "gui/window/WindowDrawVisualizer.h"

namespace Quillmark::WindowTesting {

namespace WindowInspectionTesting {

// The service made by the class factory under the class id, as the interface of that id.
template <class I>
IPtr<I> serviceOf(const FUID& classId)
{
	// createByCID hands over a reference, so owned takes it without adding one. The object is let
	// go at the end of the function, and by then the interface asked for below holds its own
	// reference.
	IPtr<FUnknown> made = owned(ClassFactory::instance()->createByCID(classId));
	void* face = nullptr;
	// A class id that makes nothing, an object that lacks the interface, and a null answer all end
	// in an empty pointer, which the tests catch with ASSERT_TRUE.
	if(!made || made->queryInterface(I::iid, &face) != ResultOk || !face)
		return {};
	return owned(static_cast<I*>(face));
}

} // namespace WindowInspectionTesting

class WindowInspectionTest : public WindowCoreTest
{
};

TEST_F(WindowInspectionTest, MeasuringARedrawAnswersATimeOnlyForARealisedWindow)
{
	using WindowInspectionTesting::serviceOf;
	IPtr<IWindowRedrawMeasure> measure = serviceOf<IWindowRedrawMeasure>(IWindowRedrawMeasure::iid);
	ASSERT_TRUE(measure);
	EXPECT_EQ(measure->measureRedraw(nullptr), -1);
	// Made but not opened, the window has no platform window, and the answer is the same -1 as for
	// null.
	IPtr<CountedWindow> unopened = makeWindow();
	EXPECT_EQ(measure->measureRedraw(unopened->getWindowFace()), -1);
	EXPECT_EQ(UWindow::getExclusiveRedrawWindow(), nullptr) << "nothing changed";

	IPtr<CountedWindow> shown = makeWindow();
	shown->open();
	platformOf(*shown)->capture();
	EXPECT_GT(measure->measureRedraw(shown->getWindowFace()), 0);
	EXPECT_EQ(UWindow::getExclusiveRedrawWindow(), nullptr);
	EXPECT_FALSE(UController::instance().isMeasuringRedraw());
	EXPECT_FALSE(platformOf(*shown)->hasPendingDraw()) << "the redraw ran in the measurement";

	// A window that closes for good in the measured event step is held to the end.
	IWindow* face = shown->getWindowFace();
	// The job takes the pointer out of shown and lets it end in the job, so afterwards the test
	// holds no reference to the window. It captures shown by reference and therefore has to run
	// before the test returns, which the measurement below sees to.
	controller->postJob([&shown] {
		IPtr<CountedWindow> going = std::move(shown);
		going->closeAndRelease();
	});
	// The time is not checked here, as the window goes away during the call. What counts is that
	// the exclusive window is cleared and that the closed window has ended afterwards.
	measure->measureRedraw(face);
	EXPECT_EQ(UWindow::getExclusiveRedrawWindow(), nullptr);
	EXPECT_EQ(CountedWindow::alive(), 1) << "only the unopened one is left";
}

TEST_F(WindowInspectionTest, RecordingPlatformAccessAndTheVisualizerSwitch)
{
	using WindowInspectionTesting::serviceOf;
	IPtr<IWindowDrawRecorder> recorder = serviceOf<IWindowDrawRecorder>(IWindowDrawRecorder::iid);
	IPtr<IWindowRedrawVisualizer> visualizer = serviceOf<IWindowRedrawVisualizer>(IWindowRedrawVisualizer::iid);
	IPtr<IPlatformWindowAccess> access = serviceOf<IPlatformWindowAccess>(IPlatformWindowAccess::iid);
	ASSERT_TRUE(recorder);
	ASSERT_TRUE(visualizer);
	ASSERT_TRUE(access);

	IPtr<CountedWindow> window = makeWindow();
	EXPECT_EQ(recorder->recordDrawCommands(nullptr, 1), ResultInvalidArgument);
	EXPECT_EQ(recorder->recordDrawCommands(window->getWindowFace(), 1), ResultNotImplemented);
	EXPECT_EQ(access->getPlatformWindow(nullptr), nullptr);
	EXPECT_EQ(access->getPlatformWindow(window->getWindowFace()), nullptr);
	window->open();
	// The drawing service offers no draw-command recorder.
	EXPECT_EQ(recorder->recordDrawCommands(window->getWindowFace(), 1), ResultNotImplemented);
	EXPECT_EQ(access->getPlatformWindow(window->getWindowFace()), window->getPlatformWindow());
	EXPECT_NE(window->getPlatformWindow(), nullptr);

	ASSERT_FALSE(WindowDrawVisualizer::isEnabled());
	visualizer->toggle();
	EXPECT_TRUE(WindowDrawVisualizer::isEnabled());
	// The switch is one for the program, but a window that is already open has to follow it at
	// once, in both directions.
	EXPECT_TRUE(window->isDrawVisualizerShown());
	visualizer->toggle();
	EXPECT_FALSE(WindowDrawVisualizer::isEnabled());
	EXPECT_FALSE(window->isDrawVisualizerShown());
	window->closeAndRelease();
}

TEST_F(WindowInspectionTest, TheDesktopIsAnsweredUnderItsFourClassIds)
{
	for(const FUID& id : kDesktopClassIds)
	{
		IPtr<FUnknown> made = owned(ClassFactory::instance()->createByCID(id));
		ASSERT_TRUE(made);
		void* face = nullptr;
		ASSERT_EQ(desktop->queryInterface(IDesktop4::iid, &face), ResultOk);
		IPtr<IDesktop4> expected = owned(static_cast<IDesktop4*>(face));
		// Both sides are compared as FUnknown addresses. An object with several interfaces has
		// several addresses, so comparing an IDesktop4 pointer with made directly could differ for
		// one and the same desktop.
		EXPECT_EQ(static_cast<void*>(made.get()), static_cast<void*>(static_cast<FUnknown*>(expected.get())));
	}
	// The entry for this id exists, as it is dereferenced here, but it carries no class name.
	EXPECT_EQ(ClassFactory::instance()->findByCID(IWindowRedrawMeasure::iid)->className, nullptr);
}

} // namespace Quillmark::WindowTesting
