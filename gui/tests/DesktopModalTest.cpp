/*
 * Checks how the desktop keeps its stack of modal windows and the count beside it, and what it
 * tells the modal-mode listeners. Windows get on the stack through runModal, setModal or a direct
 * updateModalMode; a native panel is counted too, though it passes no window. A running loop holds
 * runModal until it ends, so whatever must happen meanwhile is posted as a job first. The
 * tear-down expects an empty stack, so each test has to take off what it put on.
 */
#include "gui/tests/WindowTestSupport.h"

#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UPopupWindow.h"
#include "ui/context/Focusable.h"

namespace Quillmark::WindowTesting {
namespace {

// Logs the two notifications in order. It is a plain member of the fixture, so the reference calls
// count nothing and release() never deletes it.
class RecordingModalMode : public IModalModeNotification
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	void modalModeEntered() override { log.push_back("entered"); }
	void modalModeLeft() override { log.push_back("left"); }
	std::vector<std::string> log;
};

class ModalFocusable : public UI::FocusableAdapter
{
public:
	ModalFocusable() { focusEnabled = true; }
};

class DesktopModalTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		desktop->addModalModeListener(&modes);
	}
	void TearDown() override
	{
		// The desktop has to forget the recorder before the fixture goes. The two checks then
		// catch a test that passes but leaves something modal behind.
		desktop->removeModalModeListener(&modes);
		EXPECT_EQ(desktop->getModalCount(), 0);
		EXPECT_TRUE(desktop->getModalStack().empty());
		WindowCoreTest::TearDown();
	}
	// What a native panel (an alert) reports to the platform's modal-mode listeners.
	void nativePanel(bool begins) { controller->modalStateChanged(nullptr, begins); }

	RecordingModalMode modes;
};

TEST_F(DesktopModalTest, NestedModalLoopsEnterAndLeaveModalModeOnce)
{
	IPtr<CountedWindow> outer = makeWindow();
	IPtr<CountedWindow> inner = makeWindow();
	std::vector<UWindow*> innerStack;
	// The jobs nest like the loops: the first runs in the outer loop, posts the second and starts
	// the inner loop, which runs it. Closing inner brings runModal back into the first job, and
	// endModal then ends the outer loop.
	controller->postJob([&] {
		controller->postJob([&] {
			innerStack = desktop->getModalStack();
			inner->closeAndRelease();
		});
		EXPECT_EQ(desktop->runModal(inner), ResultOk);
		// This loop ends without a close.
		desktop->endModal(outer, 0);
	});
	EXPECT_EQ(desktop->runModal(outer), ResultOk);

	// The outermost window stands first. Two windows were on the stack, yet the log holds one
	// pair: listeners hear only the step from none to one and the step back to none.
	EXPECT_EQ(innerStack, (std::vector<UWindow*>{outer.get(), inner.get()}));
	EXPECT_EQ(modes.log, (std::vector<std::string>{"entered", "left"}));
	EXPECT_EQ(outer->getRefCount(), 2) << "the test's and the open window's own: the loop's was given back";
	outer->closeAndRelease();
}

TEST_F(DesktopModalTest, AModalLoopThatCannotRunAnswers4AndLeavesTheCountBalanced)
{
	IPtr<CountedWindow> closed = makeWindow();
	closed->open();
	closed->closeAndRelease();
	EXPECT_EQ(desktop->runModal(closed), ResultInternalError) << "no platform window";
	EXPECT_EQ(desktop->getModalCount(), 0);

	IPtr<CountedWindow> fresh = makeWindow();
	UController& application = UController::instance();
	application.setIdleSuspended(true);
	EXPECT_EQ(desktop->runModal(fresh), ResultInternalError);
	application.setIdleSuspended(false);
	EXPECT_FALSE(desktop->containsWindow(fresh)) << "not opened while idle is suspended";
	EXPECT_EQ(desktop->runModal(nullptr), ResultInvalidArgument);
	EXPECT_EQ(desktop->setModal(nullptr, true), ResultInvalidArgument);

	// Drops whatever the refused calls recorded, so that the empty log speaks for setModal alone.
	modes.log.clear();
	EXPECT_EQ(desktop->setModal(fresh, false), ResultOk);
	EXPECT_EQ(desktop->getModalCount(), 0) << "a window that never was modal";
	EXPECT_TRUE(modes.log.empty());
}

TEST_F(DesktopModalTest, AWindowLeavesTheModalStackWhenItGoes)
{
	// A modal state on the platform, closed while it lasts.
	IPtr<CountedWindow> modal = makeWindow();
	EXPECT_EQ(desktop->setModal(modal, true), ResultOk);
	EXPECT_EQ(desktop->getModalStack(), std::vector<UWindow*>{modal.get()});
	modal->closeAndRelease();
	EXPECT_TRUE(desktop->getModalStack().empty());
	EXPECT_EQ(desktop->getModalCount(), 0);

	// Windows on the stack without a platform period: removed from the list, or destroyed.
	IPtr<CountedWindow> listed = makeWindow();
	listed->open();
	desktop->updateModalMode(true, listed);
	listed->closeAndRelease();
	EXPECT_EQ(desktop->getModalCount(), 0);
	// Never opened, so the release() below gives up its only reference. The stack holds none of
	// its own, and the destruction itself has to take the window off.
	auto* unlisted = new CountedWindow;
	desktop->updateModalMode(true, unlisted);
	desktop->updateModalMode(true, unlisted);
	EXPECT_EQ(desktop->getModalCount(), 1) << "a window stands once on the stack";
	unlisted->release();
	EXPECT_TRUE(desktop->getModalStack().empty());
	EXPECT_EQ(desktop->getModalCount(), 0);
	// One pair for each of the three windows, the count going 0, 1, 0 each time; the repeated call
	// for unlisted added nothing.
	EXPECT_EQ(modes.log, (std::vector<std::string>{"entered", "left", "entered", "left", "entered", "left"}));
}

TEST_F(DesktopModalTest, ANativePanelSuspendsThePopupBelowAndGivesTheFocusBackToTheDialog)
{
	ModalFocusable focusable;
	IPtr<UPopupWindow> popup = owned(new UPopupWindow(Rect(10, 10, 110, 110), 0, u"popup"));
	popup->setPopupFlag(UPopupWindow::kCloseOnDeactivate, true);
	desktop->updateModalMode(true, popup);

	// An end without its begin changes nothing.
	nativePanel(false);
	EXPECT_EQ(desktop->getModalCount(), 1);
	EXPECT_TRUE(popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));

	// The panel takes the count from 1 to 2, and the popup's flag stays off until the matching
	// end.
	nativePanel(true);
	EXPECT_FALSE(popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate)) << "suspended while the panel runs";
	EXPECT_EQ(desktop->getModalCount(), 2);
	nativePanel(false);
	EXPECT_TRUE(popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	EXPECT_EQ(desktop->getModalCount(), 1);
	desktop->updateModalMode(false, popup);

	// An alert over a running dialog: when it ends the dialog takes the focus back.
	IPtr<CountedWindow> dialog = makeWindow();
	auto* field = add(dialog, Rect(0, 0, 40, 20), "field");
	field->focusable = &focusable;
	dialog->setFocusView(field);
	auto* elsewhere = add(window, Rect(0, 0, 40, 20), "elsewhere");
	elsewhere->focusable = &focusable;
	UView* focusAfterAlert = nullptr;
	// Runs inside the dialog's loop. The focus is first moved out of the dialog, so finding it on
	// field afterwards shows that the alert's end brought it back. It is read before the dialog
	// closes.
	controller->postJob([&] {
		desktop->setDesktopFocusView(elsewhere);
		nativePanel(true);
		nativePanel(false);
		focusAfterAlert = desktop->getDesktopFocusView();
		dialog->closeAndRelease();
	});
	EXPECT_EQ(desktop->runModal(dialog), ResultOk);
	EXPECT_EQ(focusAfterAlert, field);
	desktop->releaseFocus();
}

TEST_F(DesktopModalTest, ADialogOverAPopupSuspendsItsAutoCloseForTheLoop)
{
	IPtr<UPopupWindow> popup = owned(new UPopupWindow(Rect(10, 10, 110, 110), 0, u"popup"));
	popup->setPopupFlag(UPopupWindow::kCloseOnDeactivate, true);
	desktop->updateModalMode(true, popup);
	IPtr<CountedWindow> dialog = makeWindow();
	// Starts as true, so a job that never ran would fail the check.
	bool flagDuringLoop = true;
	controller->postJob([&] {
		flagDuringLoop = popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate);
		dialog->closeAndRelease();
	});
	EXPECT_EQ(desktop->runModal(dialog), ResultOk);
	EXPECT_FALSE(flagDuringLoop);
	EXPECT_TRUE(popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
	desktop->updateModalMode(false, popup);
}

} // namespace
} // namespace Quillmark::WindowTesting
