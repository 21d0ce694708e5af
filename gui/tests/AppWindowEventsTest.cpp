// What the windows tell the event-handler registry (presses, releases, moves and exits of the
// mouse, their own moves, sizes, showing and hiding), the controller's name and folder queries
// and its wait for events, the custom progress dialog's modal state on the platform, and the
// draw-visualiser switch over the desktop's windows and the overlays.

#include "base/ToUtf8String.h"
#include "core/ApplicationIdentity.h"
#include "core/System.h"
#include "files/FNPath.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/views/UOverlayView.h"
#include "gui/window/WindowDrawVisualizer.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark {

namespace AppWindowEventsTesting {

using Log = std::vector<std::string>;

// Logs every window event; takes presses and releases while `consume` is set.
struct WindowEventRecorder : IEventHandler
{
	// The log is held by reference and must outlive the recorder; the tests declare it first.
	explicit WindowEventRecorder(Log& log) : log(log) {}
	bool onMouseDown(UWindow* window, uint16 buttons) override
	{
		log.push_back(name(window) + " down " + std::to_string(buttons));
		// The answer decides whether the press goes on: true keeps it from the window's views,
		// false lets it through.
		return consume;
	}
	bool onMouseUp(UWindow* window, uint16 buttons) override
	{
		log.push_back(name(window) + " up " + std::to_string(buttons));
		return consume;
	}
	bool onMouseMoved(UWindow* window) override
	{
		log.push_back(name(window) + " moved");
		return true;
	}
	void onMouseExit(UWindow* window) override { log.push_back(name(window) + " exit"); }
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return false; }
	bool onKeyDown(const UKeyCode&) override { return false; }
	bool onKeyUp(const UKeyCode&) override
	{
		log.push_back("key up");
		return false;
	}
	void onWindowMoved(UWindow* window) override { log.push_back(name(window) + " window moved"); }
	void onWindowSized(UWindow* window) override { log.push_back(name(window) + " window sized"); }
	void onWindowOpen(UWindow* window, bool isOpen) override
	{
		log.push_back(name(window) + (isOpen ? " shown" : " hidden"));
	}
	void onApplicationActivate(bool) override {}

	// Windows are told apart by address, so a test has to set subject before it causes the events
	// it expects by name; until then its window would be logged as "other".
	std::string name(UWindow* window) const { return window == subject ? "subject" : "other"; }

	Log& log;
	UWindow* subject = nullptr;
	bool consume = false;
};

// Counts the presses that reach the window's views.
class PressCounter : public ViewTesting::PaintView
{
public:
	using PaintView::PaintView;
	int32 mouseDown(UI::MouseEvent& event) override
	{
		// Counted before the base class sees the event, so the number does not depend on what the
		// base answers.
		++presses;
		return PaintView::mouseDown(event);
	}
	int32 presses = 0;
};

using AppWindowEventsTest = HeadlessTesting::HeadlessTest;

} // namespace AppWindowEventsTesting

using namespace AppWindowEventsTesting;

TEST_F(AppWindowEventsTest, WindowsReportTheirMouseAndTheirOwnChangesToTheRegisteredHandlers)
{
	Log log;
	WindowEventRecorder recorder(log);
	// Registered before the window opens, or the first "shown" would be missed.
	UEventHandler::registerHandler(&recorder);
	IPtr<UWindow> subject = owned(new UWindow(Rect(100, 100, 300, 250), 0, u"events"));
	recorder.subject = subject;
	// The window is 300 - 100 = 200 wide and 250 - 100 = 150 high, so this view covers it whole
	// and a press at (10, 10) must land on it.
	auto* view = new PressCounter(Rect(0, 0, 200, 150), "press");
	subject->addView(view);

	subject->open();
	EXPECT_EQ(log, (Log{"subject shown"}));
	subject->open();
	EXPECT_EQ(log.size(), 1u) << "shown once";

	// A press the handler leaves alone reaches the views; one it takes goes no further.
	const struct
	{
		bool consume;
		// A running total over both rounds: the first press raises it to 1, the second is taken by
		// the handler and leaves it at 1.
		int32 presses;
	} cases[] = {{false, 1}, {true, 1}};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.consume);
		recorder.consume = entry.consume;
		log.clear();
		subject->dispatchMouse(UWindow::kMouseMove, {10, 10}, 0, 0, 0, 0);
		// The third argument is the button state that the handler is given: 1 while pressed, and 0
		// at the release below because no button is down any more, hence "down 1" and "up 0".
		subject->dispatchMouse(UWindow::kMouseDown, {10, 10}, 1, 0, 1, 0);
		subject->dispatchMouse(UWindow::kMouseUp, {10, 10}, 0, 0, 1, 0);
		EXPECT_EQ(log, (Log{"subject moved", "subject down 1", "subject up 0"}));
		EXPECT_EQ(view->presses, entry.presses);
	}
	recorder.consume = false;

	log.clear();
	subject->dispatchMouse(UWindow::kMouseLeave, {500, 500}, 0, 0, 0, 0);
	EXPECT_EQ(log, (Log{"subject exit"}));

	log.clear();
	subject->setPosition({150, 120});
	subject->setSize({320, 260});
	// The same size a second time is no change, so the log holds a single "window sized".
	subject->setSize({320, 260});
	EXPECT_EQ(log, (Log{"subject window moved", "subject window sized"}));

	log.clear();
	// close() just hides: the window can be opened again, which the next step needs.
	// closeAndRelease() on the reopened window must log one "hidden", not one for closing and
	// another for releasing.
	subject->close();
	EXPECT_EQ(log, (Log{"subject hidden"}));
	subject->open();
	log.clear();
	subject->closeAndRelease();
	EXPECT_EQ(log, (Log{"subject hidden"})) << "closing for good hides once";
	// The recorder lives on this stack frame, so it has to leave the registry before the test
	// returns. With no handler left the global pointer is null again.
	UEventHandler::unregisterHandler(&recorder);
	EXPECT_EQ(gEventHandler, nullptr);
}

// Leaving the application while a key and a button are down: the windows would never hear
// them come up, so the controller sends one release of each, once.
TEST_F(AppWindowEventsTest, DeactivationReleasesTheHeldKeyAndButtonOnce)
{
	Log log;
	WindowEventRecorder recorder(log);
	UEventHandler::registerHandler(&recorder);
	IPtr<UWindow> subject = owned(new UWindow(Rect(100, 100, 300, 250), 0, u"events"));
	recorder.subject = subject;
	subject->open();
	UController& app = UController::instance();
	CmObject application;
	// The controller is given the address of a local object; it is set back to null below, before
	// that object goes out of scope.
	app.setApplication(&application);
	app.keyDown(UKeyCode('q', 0, 0));
	// The release is sent to the window under the mouse, so both the mouse window and the
	// platform's button state are set by hand here.
	desktop->setMouseWindow(subject);
	controller->setMouseButtons(1);
	// Drops the "shown" that opening has logged.
	log.clear();

	app.applicationActivated(false);
	// The key comes up first, then the button; the 0 says that no button remains down.
	EXPECT_EQ(log, (Log{"key up", "subject up 0"}));
	log.clear();
	app.applicationActivated(false);
	EXPECT_TRUE(log.empty()) << "already inactive: nothing more";
	app.applicationActivated(true);
	EXPECT_TRUE(log.empty());

	// With no button down only the key comes up.
	app.keyDown(UKeyCode('q', 0, 0));
	// The first deactivation has already released the key, so it was pressed again above; with the
	// button state at 0 no "up" may follow.
	controller->setMouseButtons(0);
	log.clear();
	app.applicationActivated(false);
	EXPECT_EQ(log, (Log{"key up"}));

	// UController is one instance for the whole process, so it is left active and without an
	// application. The mouse window goes back to the desktop before the subject is closed.
	app.applicationActivated(true);
	app.setApplication(nullptr);
	desktop->setMouseWindow(desktop);
	UEventHandler::unregisterHandler(&recorder);
	subject->closeAndRelease();
}

TEST_F(AppWindowEventsTest, TheControllerAnswersNamesFoldersAndWaitsForEvents)
{
	const System::AppTexts& texts = System::getAppName();
	EXPECT_EQ(toUtf8String(UController::getApplicationName()), std::string(getApplicationIdentity().productName.c_str()));
	EXPECT_EQ(toUtf8String(UController::getCompanyName()), "Quillmark");
	EXPECT_EQ(toUtf8String(UController::getBundleName()), std::string(texts.bundleFileName.c_str()));
	const struct
	{
		// The getters hand over a reference with the pointer; the loop takes each one into an
		// IPtr, which releases it.
		FNPath* path;
		std::string expected;
	} folders[] = {
	    {UController::getApplicationPath(), texts.contentsFolder.c_str()},
	    {UController::getPreferencesPath(), texts.preferencesFolder.c_str()},
	    {UController::getApplicationSupportPath(), texts.applicationSupportFolder.c_str()},
	};
	for(const auto& entry : folders)
	{
		IPtr<FNPath> path = owned(entry.path);
		ASSERT_NE(path, nullptr);
		// The expected text goes through FNPath as a folder too, so both sides are compared in the
		// form that class writes.
		EXPECT_EQ(FNPath(entry.expected, FNPath::kFolder).getPosixText(), path->getPosixText());
	}
	IPtr<FNPath> temporary = owned(UController::getTempPath());
	ASSERT_NE(temporary, nullptr);
	// The temporary folder depends on the machine, so it is merely required to have a text.
	EXPECT_FALSE(temporary->getPosixText().empty());

	UController& app = UController::instance();
	EXPECT_FALSE(app.waitForEvent(0));
	EXPECT_FALSE(app.waitForEvent(3)) << "nothing comes: the wait ends";
	// A negative time must end like an empty wait and not block for good.
	EXPECT_FALSE(app.waitForEvent(-5));
	// An empty job is enough to count as an event. Waiting reports it without taking it, which is
	// why the second call with 0 still answers true; processAll() then removes it so that nothing
	// is left in the queue.
	controller->postJob([] {});
	EXPECT_TRUE(app.waitForEvent(1000)) << "the event is there: no wait";
	EXPECT_TRUE(app.waitForEvent(0));
	controller->processAll();
}

TEST_F(AppWindowEventsTest, ACustomProgressDialogIsModalOnThePlatformUntilItCloses)
{
	UController& app = UController::instance();
	// The refusal must leave the modal stack untouched: the size of 1 checked below counts the
	// real dialog alone.
	EXPECT_EQ(app.openCustomProgressDialog(desktop), ResultInvalidArgument) << "the desktop is no dialog";
	IPtr<UWindow> dialog = owned(new UWindow(Rect(50, 50, 200, 100), 0, u"progress"));
	ASSERT_EQ(app.openCustomProgressDialog(dialog), ResultOk);
	HeadlessTesting::HeadlessWindow* platform = platformOf(*dialog);
	ASSERT_NE(platform, nullptr);
	EXPECT_EQ(platform->getModalState(), 1);
	EXPECT_TRUE(app.isModal());
	// An assertion that ends the test, because the next line reads element 0.
	ASSERT_EQ(desktop->getModalStack().size(), 1u);
	EXPECT_EQ(desktop->getModalStack()[0], dialog.get());

	EXPECT_EQ(app.closeProgressDialog(), ResultOk);
	// The platform window is still there to be asked: closing the progress dialog hides it and
	// ends its modal state, here from 1 to 2, while the test keeps its own reference to the dialog
	// until closeAndRelease().
	EXPECT_EQ(platform->getModalState(), 2);
	EXPECT_EQ(desktop->getModalCount(), 0);
	EXPECT_TRUE(desktop->getModalStack().empty());
	EXPECT_FALSE(dialog->isOpen());
	dialog->closeAndRelease();
}

} // namespace Quillmark

namespace Quillmark {

TEST_F(AppWindowEventsTest, TheDrawVisualizerSwitchReachesEveryWindowOfTheDesktop)
{
	using namespace AppWindowEventsTesting;
	IPtr<UWindow> second = owned(new UWindow(Rect(10, 10, 100, 100), 0, u"second"));
	second->open();
	auto* overlay = new UOverlayView(Rect(10, 10, 60, 40));
	second->addView(overlay);
	// The list of attached overlays is static, so a size of 1 also shows that no earlier test left
	// one behind.
	ASSERT_EQ(UOverlayView::getAttachedOverlays().size(), 1u);
	// The switch is static too: the test requires it off at the start and leaves it off at the
	// end.
	ASSERT_FALSE(WindowDrawVisualizer::isEnabled());
	UApplication::setDrawVisualizer(true);
	EXPECT_TRUE(WindowDrawVisualizer::isEnabled());
	EXPECT_TRUE(second->isDrawVisualizerShown());
	EXPECT_TRUE(overlay->isDrawVisualizerShown());

	// Unchanged switch: the windows are left as they are.
	second->showDrawVisualizer(false);
	// The window was turned off by hand just before. If setting the same value again ran through
	// the windows, it would be shown once more; that it stays hidden proves that the call acts on
	// a change alone.
	UApplication::setDrawVisualizer(true);
	EXPECT_FALSE(second->isDrawVisualizerShown());

	// Shown again first, otherwise the check after switching off would hold whatever the switch
	// did.
	second->showDrawVisualizer(true);
	UApplication::setDrawVisualizer(false);
	EXPECT_FALSE(WindowDrawVisualizer::isEnabled());
	EXPECT_FALSE(second->isDrawVisualizerShown());
	EXPECT_FALSE(overlay->isDrawVisualizerShown());
	second->closeAndRelease();
}

} // namespace Quillmark
