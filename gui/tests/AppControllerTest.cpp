// The application's controller: quitting and its refusals, the notifications it answers,
// deferred releases, idle handlers, the progress dialog and the end conditions of its modal
// loop, on the headless platform.

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UProgressDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/tests/WindowTestSupport.h"

#include <functional>

namespace Quillmark::WindowTesting {

namespace AppControllerTesting {

// Answers quit() from a flag and counts the questions. No test hands it to the controller:
// constructing it is enough for it to be asked.
class ControllerQuitApplication : public UApplication
{
public:
	bool canQuit(bool force) override
	{
		++asked;
		return allow;
	}
	int32 asked = 0;
	bool allow = true;
};

// Runs a function when it goes.
class DeferredReleasable : public FObject
{
public:
	explicit DeferredReleasable(std::function<void()> onEnd) : onEnd(std::move(onEnd)) {}
	~DeferredReleasable() override
	{
		// Calling an empty std::function throws, and an exception leaving a destructor ends the
		// program.
		if(onEnd)
			onEnd();
	}
	std::function<void()> onEnd;
};

// The function in during lets a test change the list of handlers while the controller is going
// through it.
struct ControllerIdleHandlerProbe : IIdleHandler
{
	void onIdle() override
	{
		++calls;
		if(during)
			during();
	}
	int32 calls = 0;
	std::function<void()> during;
};

} // namespace AppControllerTesting

using namespace AppControllerTesting;

// The controller is one object for the whole program. Without shutDown() a test that quits would
// leave the next one with a controller that is already quitting. It is installed after the base
// fixture is set up and goes before that is torn down.
class AppControllerTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UController::instance().install();
	}
	void TearDown() override
	{
		UController::instance().shutDown();
		WindowCoreTest::TearDown();
	}
};

TEST_F(AppControllerTest, QuitAsksTheApplicationOnceAndTheQuitMessageIsAlwaysHandled)
{
	UController& controller = UController::instance();
	EXPECT_EQ(UController::getInstance(), &controller);
	ControllerQuitApplication application;

	application.allow = false;
	EXPECT_FALSE(controller.quit(false));
	EXPECT_FALSE(controller.isQuitting());
	IPtr<FMessage> quit = owned(new FMessage("Quit"));
	// The 1 says that the message was dealt with, not that the program quits: the application
	// refused this time too. It has now been asked twice, once directly and once through the
	// message.
	EXPECT_EQ(controller.notify(quit), 1);
	EXPECT_FALSE(controller.isQuitting());
	EXPECT_EQ(application.asked, 2);

	application.allow = true;
	EXPECT_TRUE(controller.quit(false));
	EXPECT_TRUE(controller.isQuitting());
	// Quitting already: nobody is asked again.
	EXPECT_TRUE(controller.quit(false));
	// The message is still answered with 1 while quitting, but the application is not asked, so
	// the count stays at 3.
	EXPECT_EQ(controller.notify(quit), 1);
	EXPECT_EQ(application.asked, 3);

	// Teardown makes the controller a fresh one again.
	controller.shutDown();
	// After shutDown() getInstance() gives null, while the reference from instance() can still be
	// used, as the next lines do.
	EXPECT_EQ(UController::getInstance(), nullptr);
	EXPECT_FALSE(controller.isQuitting());
	// Puts back the state SetUp() made, which TearDown() expects to shut down.
	controller.install();
}

TEST_F(AppControllerTest, QuitClosesEveryWindowUnlessTheDesktopRefusesItsClose)
{
	UController& controller = UController::instance();
	ControllerQuitApplication application;
	IPtr<CountedWindow> first = makeWindow();
	IPtr<CountedWindow> second = makeWindow();
	first->open();
	second->open();
	// Refuses every close request put to it with -1. It lives on the stack, so the desktop has to
	// let go of it before the test ends.
	RecordingController refusing;
	refusing.answers["MsgCloseRequest"] = -1;
	desktop->setController(&refusing);

	// The application agrees here, so the refusal comes from the desktop's controller alone. It
	// has to leave nothing half done: both windows stay, and the desktop is no longer in the state
	// of closing all of them.
	EXPECT_FALSE(controller.quit(false));
	EXPECT_FALSE(controller.isQuitting());
	EXPECT_EQ(desktop->getWindowCount(), 2) << "a refused close leaves every window open";
	EXPECT_FALSE(desktop->isClosingAllWindows());

	desktop->setController(nullptr);
	EXPECT_TRUE(controller.quit(false));
	EXPECT_TRUE(controller.isQuitting());
	EXPECT_EQ(desktop->getWindowCount(), 0);
	EXPECT_FALSE(first->isOpen());
	EXPECT_FALSE(second->isOpen());
	EXPECT_TRUE(controller.quit(false));
	// Asked by the refused quit and by the one that succeeded.
	EXPECT_EQ(application.asked, 2) << "the second quit asks nobody";
}

TEST_F(AppControllerTest, NotificationsAnswerHandledAsTheirKindSays)
{
	UController& controller = UController::instance();
	IPtr<FMessage> popupWithoutText = owned(new FMessage("PopupMessage"));
	IPtr<FMessage> notificationWithoutText = owned(new FMessage("Notification"));
	IPtr<FMessage> other = owned(new FMessage("Other"));
	// A popup message without text still counts as handled, while a notification without text does
	// not. Neither opens a window, as the window count at the end shows.
	EXPECT_EQ(controller.notify(popupWithoutText), 1);
	EXPECT_EQ(controller.notify(notificationWithoutText), 0);
	EXPECT_EQ(controller.notify(other), 0);
	EXPECT_EQ(controller.notify(nullptr), 0);
	EXPECT_EQ(desktop->getWindowCount(), 0);
}

TEST_F(AppControllerTest, DeferredObjectsGoAtIdleAlsoWhenTheirEndDefersAnother)
{
	UController& controller = UController::instance();
	int32 ended = 0;
	// The first one's destructor defers the second: released in the same turn, no deadlock.
	auto* second = new DeferredReleasable([&] { ++ended; });
	// Made after the second, because its function needs that pointer. The list of deferred objects
	// has to accept a new entry while it is being emptied.
	auto* first = new DeferredReleasable([&] {
		++ended;
		controller.deferRelease(second);
	});
	// The reference that came with new passes to the controller; the test releases neither object
	// itself.
	controller.deferRelease(first);
	EXPECT_EQ(controller.countDeferred(), 1);

	// Returns the former state, here false. While idle work is suspended doIdle() releases nothing
	// and returns false, and the object stays in the list.
	EXPECT_FALSE(controller.setIdleSuspended(true));
	EXPECT_FALSE(controller.doIdle(false));
	EXPECT_EQ(ended, 0);
	controller.setIdleSuspended(false);

	EXPECT_TRUE(controller.doIdle(false));
	// Both ended in one turn: the object added during the release did not have to wait for the
	// next doIdle().
	EXPECT_EQ(ended, 2);
	EXPECT_EQ(controller.countDeferred(), 0);
}

TEST_F(AppControllerTest, IdleHandlersAreListedOnceAndMayLeaveDuringTheTurn)
{
	UController& controller = UController::instance();
	ControllerIdleHandlerProbe first, second;
	EXPECT_EQ(controller.addIdleHandler(&first), ResultOk);
	// A handler already listed is refused, as is the removal of one that is not listed.
	EXPECT_EQ(controller.addIdleHandler(&first), ResultInvalidArgument);
	EXPECT_EQ(controller.addIdleHandler(&second), ResultOk);
	// The first handler runs before the second and takes it out. The second must not be called in
	// the same turn any more, since a handler that has left the list may no longer exist.
	first.during = [&] { controller.removeIdleHandler(&second); };
	controller.doIdle(false);
	EXPECT_EQ(first.calls, 1);
	EXPECT_EQ(second.calls, 0);
	EXPECT_EQ(controller.removeIdleHandler(&second), ResultInvalidArgument);
	// The handlers are locals, so the last one has to leave the list before the function returns.
	EXPECT_EQ(controller.removeIdleHandler(&first), ResultOk);
}

TEST_F(AppControllerTest, TheProgressDialogIsHeldUntilItCloses)
{
	UController& controller = UController::instance();
	// A missing window is an invalid argument; closing when no dialog is held is an internal
	// error.
	EXPECT_EQ(controller.openCustomProgressDialog(nullptr), ResultInvalidArgument);
	EXPECT_EQ(controller.closeProgressDialog(), ResultInternalError);

	UWindow* dialog = nullptr;
	{
		IPtr<CountedWindow> window = makeWindow();
		// A plain pointer, only to compare and look at the window later. The block ends the
		// caller's reference, so the window lives on only if the controller took its own.
		dialog = window;
		EXPECT_EQ(controller.openCustomProgressDialog(window), ResultOk);
		EXPECT_TRUE(window->isOpen());
	}
	// The caller's reference went: the controller's keeps the window.
	EXPECT_EQ(CountedWindow::alive(), 1);
	IPtr<CountedWindow> another = makeWindow();
	// One progress dialog at a time: the second is refused and the first stays in place.
	EXPECT_EQ(controller.openCustomProgressDialog(another), ResultInternalError);
	EXPECT_EQ(controller.getProgressDialog(), dialog);

	// The user cancels: the next idle turn closes it.
	IPtr<UWindow> keep(dialog);
	*controller.getProgressCancelFlag() = 1;
	// Setting the flag closes nothing by itself; doIdle() looks at it and closes the dialog.
	controller.doIdle(false);
	EXPECT_EQ(controller.getProgressDialog(), nullptr);
	EXPECT_FALSE(dialog->isOpen());
	EXPECT_EQ(controller.closeProgressDialog(), ResultInternalError);
	keep->closeAndRelease();
}

TEST_F(AppControllerTest, TheBusyDialogIsAnAnimatedProgressDialogThatEscapeCloses)
{
	UController& controller = UController::instance();
	// Modal windows are compared with this count, so the test does not depend on how many there
	// were before.
	const int32 before = desktop->getModalCount();
	// Without a text, both the title and the "info" value get the default wording.
	EXPECT_EQ(controller.openProgressDialog(nullptr), ResultOk);
	auto* dialog = castTo<UProgressDialog>(controller.getProgressDialog());
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(controller.openProgressDialog(u"second"), ResultInternalError) << "the first stays";
	EXPECT_EQ(controller.getProgressDialog(), dialog);
	EXPECT_EQ(toStdU16String(dialog->getTitle()), u"Application Disabled");
	String info;
	dialog->getProcessController()->getValue("info")->toString(info);
	EXPECT_EQ(toStdU16String(info), u"Application Disabled");
	EXPECT_EQ(dialog->getProgressStyle(), UProgressDialog::kAnimatedBar);
	EXPECT_TRUE(dialog->isOpen());
	EXPECT_GT(desktop->getModalCount(), before);
	EXPECT_NE(dialog->getAbortControl(), nullptr);

	// Escape sets the controller's flag; the next idle turn closes the dialog.
	IPtr<UProgressDialog> keep(dialog);
	dialog->onKeyDown(UKeyCode(0, 6, 0));
	EXPECT_TRUE(*controller.getProgressCancelFlag());
	controller.doIdle(false);
	EXPECT_EQ(controller.getProgressDialog(), nullptr);
	// Closing clears the flag. If it stayed set, the next dialog would be closed by its first idle
	// turn.
	EXPECT_FALSE(*controller.getProgressCancelFlag());
	EXPECT_FALSE(keep->isOpen());
	EXPECT_EQ(desktop->getModalCount(), before);

	// A text that is given appears in "info". This dialog is closed by a direct call instead of
	// the flag, and that too takes it off the modal windows.
	EXPECT_EQ(controller.openProgressDialog(u"Copying"), ResultOk);
	auto* next = castTo<UProgressDialog>(controller.getProgressDialog());
	ASSERT_NE(next, nullptr);
	next->getProcessController()->getValue("info")->toString(info);
	EXPECT_EQ(toStdU16String(info), u"Copying");
	EXPECT_EQ(controller.closeProgressDialog(), ResultOk);
	EXPECT_EQ(desktop->getModalCount(), before);
}

TEST_F(AppControllerTest, ARunModalLoopEndsByItsEndTheWindowClosingOrQuitting)
{
	UController& app = UController::instance();
	enum Ending
	{
		kEndModal,
		kClose,
		kCloseForGood,
		kQuit
	};
	// Quitting has to come last: the controller stays in that state, as the final check shows, and
	// a later loop could no longer show that its own ending worked.
	for(Ending ending : {kEndModal, kClose, kCloseForGood, kQuit})
	{
		IPtr<CountedWindow> window = makeWindow();
		ASSERT_TRUE(window->open());
		UWindow* target = window;
		// Posted before runModal(), which does not return until the loop ends; the loop itself
		// runs the job. The job holds a plain pointer, so it adds no reference to the window.
		controller->postJob([target, ending] {
			switch(ending)
			{
			case kEndModal: UDesktop::getInstance()->endModal(target, 1); break;
			case kClose: target->close(); break;
			case kCloseForGood: target->closeAndRelease(); break;
			case kQuit: UController::instance().forceQuit(); break;
			}
		});
		// The result is true for all four endings and does not tell them apart.
		EXPECT_TRUE(app.runModal(window)) << ending;
		EXPECT_EQ(controller->getModalDepth(), 0) << ending;
		// That ending has already closed and released the window, which must not happen twice.
		if(ending != kCloseForGood)
			window->closeAndRelease();
	}
	EXPECT_TRUE(app.isQuitting());
}

// A held button that neither moves far nor comes up would keep the drag detection waiting
// for ever: quitting ends the wait too.
TEST_F(AppControllerTest, DetectDragEndsWhenTheProgramQuitsWhileTheButtonIsHeld)
{
	UController& app = UController::instance();
	IPtr<CountedWindow> window = makeWindow();
	ASSERT_TRUE(window->open());
	HeadlessTesting::HeadlessWindow* platform = platformOf(*window);
	ASSERT_NE(platform, nullptr);
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kDown, 40, 40, 1);
	// The press has to be processed before the detection starts, so that the controller counts the
	// button as held.
	controller->processAll();
	ASSERT_EQ(app.getMouseButtons(), 1u);
	app.setMouseDown({140, 140}, 1);
	// One pixel from the press is too little to count as a drag, and no release is posted, so only
	// the job that quits can end the wait.
	controller->setMousePosition({141, 140});
	// Nothing runs the job here; detectDrag() has to process jobs while it waits.
	controller->postJob([] { UController::instance().forceQuit(); });
	EXPECT_FALSE(app.detectDrag());
	EXPECT_FALSE(app.isDragStarted());
	EXPECT_TRUE(app.isQuitting());
	// Lets the button up again on the platform and in the controller, so no later test starts with
	// it held.
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kUp, 40, 40, 1);
	controller->processAll();
	app.setMouseUp(0);
	window->closeAndRelease();
}

} // namespace Quillmark::WindowTesting
