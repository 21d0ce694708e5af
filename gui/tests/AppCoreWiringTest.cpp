// Where the application core meets the rest: the event-handler registry ahead of the keyboard
// hooks, the wheel routing and the activation, the application told of its activation, the
// wait status on the desktop's wait cursor, the desktop's interfaces for modules, files dropped
// on the desktop and the custom scale for windows that join it.

#include "base/ClassFactory.h"
#include "base/IValue.h"
#include "base/ToUtf8String.h"
#include "core/ComponentContext.h"
#include "core/WaitStatus.h"
#include "gui/app/IDesktop.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/app/IModalLoopHandler.h"
#include "gui/app/IModalModeNotification.h"
#include "gui/app/IModalModeNotificationRegistry.h"
#include "gui/app/IMouseCursorProvider.h"
#include "gui/app/IPlatform.h"
#include "gui/app/UAppServices.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/window/UPopupWindow.h"
#include "platform/headless/HeadlessClipboard.h"
#include "platform/headless/HeadlessSystemServices.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/context/UIEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Quillmark {

namespace AppCoreWiringTesting {

using Log = std::vector<std::string>;

// Writes each wheel, key and activation call into a log it shares with the hook and the
// application, so one comparison shows the order across all of them. The log is held by reference
// and must outlive the handler. Mouse buttons and moves always answer false; only the wheel and
// the keys follow consume.
struct WiringHandler : IEventHandler
{
	WiringHandler(Log& log, bool consume) : log(log), consume(consume) {}
	bool onMouseDown(UWindow*, uint16) override { return false; }
	bool onMouseUp(UWindow*, uint16) override { return false; }
	bool onMouseMoved(UWindow*) override { return false; }
	void onMouseExit(UWindow*) override {}
	bool onMouseWheel(UWindow* window, int32 x, int32 y, int32, int32 deltaY) override
	{
		// Only the presence of a window is written, not which one, so the expected text stays the
		// same on each run. The horizontal delta is left out.
		log.push_back("handler wheel " + std::string(window ? "window " : "null ") + std::to_string(x) + "," +
		              std::to_string(y) + " " + std::to_string(deltaY));
		return consume;
	}
	bool onKeyDown(const UKeyCode&) override
	{
		log.push_back("handler down");
		// Runs after the log entry and before consume is read, so the callback may change the
		// registry or the answer, but it must not destroy this handler.
		if(during)
			during();
		return consume;
	}
	bool onKeyUp(const UKeyCode&) override
	{
		log.push_back("handler up");
		return consume;
	}
	void onWindowMoved(UWindow*) override {}
	void onWindowSized(UWindow*) override {}
	void onWindowOpen(UWindow*, bool) override {}
	void onApplicationActivate(bool active) override { log.push_back(std::string("handler ") + (active ? "active" : "inactive")); }

	Log& log;
	bool consume;
	std::function<void()> during;
};

// Logs into the same list as the handler but never takes a key, so a missing "hook" entry means
// that the handler stopped the key earlier. The constant reference counts let it live on the
// stack: no release can delete it.
struct WiringHook : IKeyboardHook
{
	explicit WiringHook(Log& log) : log(log) {}
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	bool onKeyDown(const UKeyCode&) override
	{
		log.push_back("hook down");
		return false;
	}
	bool onKeyUp(const UKeyCode&) override
	{
		log.push_back("hook up");
		return false;
	}
	Log& log;
};

// Counts the wheel events that reach a view and marks them consumed. The dispatch can therefore
// answer true even when the registered handler lets the event pass.
class WiringWheelView : public ViewTesting::PaintView
{
public:
	using PaintView::PaintView;
	void onMouseWheel(UI::MouseEvent& event) override
	{
		++wheels;
		event.consumed = 1;
	}
	int32 wheels = 0;
};

// Opens the files whose names end in ".kpx", and logs what it is asked.
class WiringApplication : public UApplication
{
public:
	// The log is taken by reference, so a test declares it before the application.
	explicit WiringApplication(Log& log) : UApplication("Wiring"), log(log) {}
	bool activate(bool active) override
	{
		log.push_back(std::string("application ") + (active ? "active" : "inactive"));
		return true;
	}
	bool canOpenFile(const String& path) override
	{
		log.push_back("can open " + toUtf8String(path));
		return toUtf8String(path).ends_with(".kpx");
	}
	bool openFile(const String& path, CmObject*) override
	{
		log.push_back("open " + toUtf8String(path));
		return toUtf8String(path).ends_with(".kpx");
	}
	Log& log;
};

// A drag carrying the data source.
class WiringDrag : public UI::IDragInfo
{
public:
	// Keeps a plain pointer and takes no reference; the test's own IPtr has to hold the data
	// source for as long as the drag is used.
	explicit WiringDrag(IDataSource* data) : data(data) {}
	void getDragInfo(UI::DragDetails& details) override { details.data = data; }
	IDataSource* data;
};

// Counts entries and exits separately, so an exit without an entry, or a doubled call, shows in
// the numbers. It is not reference counted, so a test removes it from the registry before it goes
// out of scope.
struct WiringModalNotification : IModalModeNotification
{
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	void modalModeEntered() override { ++entered; }
	void modalModeLeft() override { ++left; }
	int32 entered = 0;
	int32 left = 0;
};

class AppCoreWiringTest : public HeadlessTesting::HeadlessTest
{
protected:
	// The controller is one instance shared by the whole process, and tests here switch its active
	// and idle state. Restoring both in the teardown also covers a test that a failed ASSERT left
	// early, before its own reset lines.
	void TearDown() override
	{
		UController::instance().setActive(true);
		UController::instance().setIdleSuspended(false);
		HeadlessTest::TearDown();
	}
	// The name of the cursor the platform shows; "" for none.
	std::string shown() const
	{
		// The cast is unchecked: it holds because these tests run on the headless platform, whose
		// cursors are of this type. With no cursor set the pointer is null and the name is empty.
		auto* cursor = static_cast<UI::Platform::Headless::HeadlessCursor*>(controller->getCursor());
		return cursor ? cursor->getName() : std::string();
	}
};

} // namespace AppCoreWiringTesting

using namespace AppCoreWiringTesting;

// Sends the same key three ways: taken by the handler, passed on by it, and passed on while the
// handler removes itself. The shared log shows each time whether the hook was still asked.
TEST_F(AppCoreWiringTest, RegisteredHandlersSeeKeysBeforeTheHooksAndMayTakeThem)
{
	UController& keys = UController::instance();
	Log log;
	WiringHook hook(log);
	keys.addKeyboardHook(&hook);
	WiringHandler handler(log, true);
	UEventHandler::registerHandler(&handler);
	const UKeyCode key('k', 0, 0);

	EXPECT_TRUE(keys.keyDown(key));
	// The key is recorded as held before or regardless of the handler's answer, so a later release
	// can still be matched to it.
	EXPECT_EQ(keys.getRecordedKey(), key) << "held although the handler took it";
	EXPECT_TRUE(keys.keyUp(key));
	// No hook entry for either direction: a handler that answers true ends the dispatch of both
	// the press and the release.
	EXPECT_EQ(log, (Log{"handler down", "handler up"}));

	log.clear();
	handler.consume = false;
	keys.keyDown(key);
	keys.keyUp(key);
	EXPECT_EQ(log, (Log{"handler down", "hook down", "handler up", "hook up"}));

	// The last handler leaves during the dispatch: the registry goes after the pass, the key
	// goes on to the hooks.
	log.clear();
	// consume is still false here, so the handler removes itself and also lets the key pass. The
	// callback is called from inside the registry's loop over its handlers, so the registry has to
	// survive until that loop is done.
	handler.during = [&handler] { UEventHandler::unregisterHandler(&handler); };
	EXPECT_FALSE(keys.keyDown(key));
	// The registry was created for its handlers and is gone with the last one; code that reads
	// gEventHandler has to expect null.
	EXPECT_EQ(gEventHandler, nullptr);
	EXPECT_EQ(log, (Log{"handler down", "hook down"}));
	// Ends the press so that the shared controller does not carry a held key into the next test.
	// The hook lives on the stack and is removed for the same reason: the controller outlives it.
	keys.keyUp(key);
	keys.removeKeyboardHook(&hook);
}

TEST_F(AppCoreWiringTest, RegisteredHandlersSeeTheWheelFirstAndHearTheActivation)
{
	Log log;
	auto* view = new WiringWheelView(Rect(0, 0, 40, 40), "wheel");
	window->addView(view);
	WiringHandler handler(log, true);
	UEventHandler::registerHandler(&handler);
	UI::MouseEvent event;
	// The handler takes whole numbers, and the fractions are cut toward zero: 10.75 becomes 10,
	// 20.5 becomes 20 and -3.9 becomes -3. Rounding down would give -4, which the log comparison
	// below would catch.
	event.position = {10.75, 20.5};
	event.deltaY = -3.9;

	// Answers true because the handler took the event, and the view's count stays at 0.
	EXPECT_TRUE(desktop->dispatchMouseWheel(window, event));
	EXPECT_EQ(view->wheels, 0);
	handler.consume = false;
	// True again, but for another reason: the handler passes the event on and the view consumes
	// it. The two identical log lines show that the handler was asked first both times.
	EXPECT_TRUE(desktop->dispatchMouseWheel(window, event));
	EXPECT_EQ(view->wheels, 1);
	EXPECT_EQ(log, (Log{"handler wheel window 10,20 -3", "handler wheel window 10,20 -3"}));

	// The application hears of its activation before the desktop passes it to the handlers.
	log.clear();
	{
		// The inner scope ends the application while the handler is still registered; the log and
		// the handler outlive it.
		WiringApplication app(log);
		UController& controller = UController::instance();
		controller.applicationActivated(false);
		controller.applicationActivated(true);
		EXPECT_EQ(log, (Log{"application inactive", "handler inactive", "application active", "handler active"}));
	}
	UEventHandler::unregisterHandler(&handler);
}

// Presses a key, replaces the desktop while the key is down, and then deactivates. Were the key
// still recorded, its release would be sent at the deactivation and "handler up" would stand in
// the log.
TEST_F(AppCoreWiringTest, AKeyHeldWhenTheDesktopWentIsNotReleasedAtTheNextDeactivation)
{
	Log log;
	WiringHandler handler(log, true);
	UEventHandler::registerHandler(&handler);
	UController& controller = UController::instance();
	controller.keyDown(UKeyCode('k', 0, 0));
	// The window goes before the desktop it belongs to. Only when the desktop itself is gone is
	// the recorded key checked.
	window->close();
	window.reset();
	desktop.reset();
	EXPECT_TRUE(controller.getRecordedKey().isEmpty());
	// Refills the fixture's own members, so the rest of the test and the teardown find a desktop
	// and a window. The handler is not registered again, yet the new desktop still reaches it.
	desktop = owned(new UDesktop);
	window = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"test"));
	{
		WiringApplication app(log);
		controller.applicationActivated(false);
		controller.applicationActivated(true);
	}
	EXPECT_EQ(log, (Log{"handler down", "application inactive", "handler inactive", "application active", "handler active"}));
	UEventHandler::unregisterHandler(&handler);
}

// Registers the wait status twice: once with another one already in the registry, which must stay,
// and once with the place empty, which puts in the one that drives the desktop's cursor.
TEST_F(AppCoreWiringTest, TheWaitStatusDrivesTheDesktopsWaitCursor)
{
	Core::IComponentRegistry& registry = application->registry();
	Model::NoWaitStatus preRegistered;
	// The record only borrows the object, which lives on this stack; the removal below has to come
	// before the test ends.
	registry.set(Core::makeBorrowedRecord<Model::IWaitStatus>(&preRegistered));
	UAppServices::registerWaitStatus(registry);
	EXPECT_EQ(Model::getWaitStatus(), &preRegistered) << "one registered before is kept";
	// Without this removal the next registration would again keep the earlier status, and the
	// cursor checks would run against one that is not tied to the desktop.
	registry.remove(Model::IWaitStatus::interfaceName);

	UAppServices::registerWaitStatus(registry);
	Model::IWaitStatus* status = Model::getWaitStatus();
	ASSERT_NE(status, nullptr);
	EXPECT_FALSE(status->isWaiting());
	status->setWaiting(true);
	EXPECT_TRUE(status->isWaiting());
	EXPECT_TRUE(desktop->isWaitCursorShown());
	EXPECT_EQ(shown(), "wait");
	EXPECT_TRUE(UController::instance().isWaitCursorShown());
	// Clears the cursor directly at the window's controller while the status still waits. The
	// waiting state does not change, so refresh has to set the cursor again by itself.
	controller->setCursor(nullptr);
	status->refresh();
	EXPECT_EQ(shown(), "wait") << "the wait cursor shows again";
	status->setWaiting(false);
	EXPECT_FALSE(status->isWaiting());
	EXPECT_EQ(shown(), "arrow");
	registry.remove(Model::IWaitStatus::interfaceName);
}

TEST_F(AppCoreWiringTest, ModulesReachTheDesktopThroughItsInterfaces)
{
	const FUID versions[] = {IDesktop::iid, IDesktop2::iid, IDesktop3::iid, IDesktop4::iid};
	IDesktop4* desktop4 = nullptr;
	for(const FUID& iid : versions)
	{
		void* part = nullptr;
		ASSERT_EQ(desktop->queryInterface(iid, &part), ResultOk);
		// The cast from void* is only valid because each version answers with the same part. The
		// first pass fixes the pointer, and the comparison below checks the later ones against it.
		if(!desktop4)
			desktop4 = static_cast<IDesktop4*>(part);
		EXPECT_EQ(part, static_cast<void*>(desktop4)) << "one part answers every version";
		// Gives back the reference that each query took. desktop4 is used further down without one
		// of its own, so it depends on the desktop staying alive.
		static_cast<IDesktop4*>(part)->release();
	}
	void* none = nullptr;
	EXPECT_EQ(desktop->queryInterface(IValue::iid, &none), ResultNoInterface);
	EXPECT_EQ(none, nullptr);

	// Windows go in and out as the window objects themselves.
	IPtr<UWindow> listed = owned(new UWindow(Rect(0, 0, 30, 30), 0, u"listed"));
	listed->open();
	// Identity is compared through asUnknown, since a window's other interface pointers may have
	// different addresses.
	EXPECT_EQ(desktop4->getFirstDocumentWindow(), listed->asUnknown());
	EXPECT_EQ(desktop4->getFirstPanel(), nullptr);
	EXPECT_EQ(desktop4->setActiveWindow(listed->asUnknown()), ResultOk);
	EXPECT_EQ(desktop4->getActiveWindow(), listed->asUnknown());
	// A valid object that is no window: it tests the type check, where a null pointer would only
	// test the null check.
	IPtr<FObject> notAWindow = owned(new FObject);
	EXPECT_EQ(desktop4->setMainWindow(notAWindow), ResultInvalidArgument);
	EXPECT_EQ(desktop4->setMainWindow(listed->asUnknown()), ResultOk);
	EXPECT_EQ(desktop4->getMainWindow(), listed->asUnknown());
	// Null is accepted and clears the active window, but the answer is ResultFalse, not ResultOk.
	// A caller that tests only for ResultOk would take this for a failure.
	EXPECT_EQ(desktop4->setActiveWindow(nullptr), ResultFalse);
	EXPECT_EQ(desktop4->getActiveWindow(), nullptr);
	controller->setMousePosition({30, 40});
	desktop->clearMouseWindow();
	int32 x = 0;
	int32 y = 0;
	EXPECT_EQ(desktop4->getMousePosition(&x, &y), ResultOk);
	EXPECT_EQ(x, 30);
	EXPECT_EQ(y, 40);

	// The modal loops: 2 for what is no window (of the kind), 4 when refused, 0 done.
	IModalLoopHandler* loops = nullptr;
	ASSERT_EQ(desktop->queryInterface(IModalLoopHandler::iid, reinterpret_cast<void**>(&loops)), ResultOk);
	IModalModeNotificationRegistry* modes = nullptr;
	ASSERT_EQ(desktop->queryInterface(IModalModeNotificationRegistry::iid, reinterpret_cast<void**>(&modes)), ResultOk);
	WiringModalNotification notification;
	// Added before the refused calls, so the counts of 1 further down also prove that no refused
	// call told the listener anything.
	EXPECT_EQ(modes->addModalModeListener(&notification), ResultOk);
	EXPECT_EQ(loops->runModal(nullptr), ResultInvalidArgument);
	EXPECT_EQ(loops->runModal(notAWindow), ResultInvalidArgument);
	EXPECT_EQ(loops->setModal(notAWindow, true), ResultInvalidArgument);
	EXPECT_EQ(loops->runPopup(window->asUnknown()), ResultInvalidArgument) << "not a popup window";
	// With idle suspended a modal loop is refused even for a proper window. The flag is set back
	// at once, because the calls below need the normal state.
	UController::instance().setIdleSuspended(true);
	EXPECT_EQ(loops->runModal(window->asUnknown()), ResultInternalError);
	UController::instance().setIdleSuspended(false);
	IPtr<UPopupWindow> popup = owned(new UPopupWindow(Rect(0, 0, 20, 20), 0, u"popup"));
	// A real popup window is used, so the refusal comes from the inactive controller and not from
	// the kind check tested above.
	UController::instance().setActive(false);
	EXPECT_EQ(loops->runPopup(popup->asUnknown()), ResultInternalError);
	UController::instance().setActive(true);
	// The refused loops left nothing behind; the count goes from 0 to 1 and back to 0 only through
	// the setModal pair.
	EXPECT_EQ(desktop->getModalCount(), 0);
	EXPECT_EQ(loops->setModal(window->asUnknown(), true), ResultOk);
	EXPECT_EQ(desktop->getModalCount(), 1);
	EXPECT_EQ(loops->setModal(window->asUnknown(), false), ResultOk);
	EXPECT_EQ(desktop->getModalCount(), 0);
	EXPECT_EQ(notification.entered, 1);
	EXPECT_EQ(notification.left, 1);
	// The listener is a local object, so it leaves the registry before the interface is released
	// and the test ends.
	EXPECT_EQ(modes->removeModalModeListener(&notification), ResultOk);
	modes->release();
	loops->release();

	// The cursor services.
	IMouseCursorProvider* cursors = nullptr;
	ASSERT_EQ(desktop->queryInterface(IMouseCursorProvider::iid, reinterpret_cast<void**>(&cursors)), ResultOk);
	cursors->showWaitCursor(true, nullptr);
	EXPECT_TRUE(cursors->isWaitCursorShown());
	EXPECT_EQ(shown(), "wait");
	cursors->showWaitCursor(false, nullptr);
	EXPECT_FALSE(desktop->isWaitCursorShown());
	// Nothing was pushed: showing and hiding the wait cursor leaves no entry on the cursor stack
	// to pop.
	EXPECT_FALSE(cursors->popCursor());
	cursors->release();
	listed->closeAndRelease();
}

TEST_F(AppCoreWiringTest, FilesDroppedOnTheDesktopGoToTheApplication)
{
	Log log;
	WiringApplication app(log);
	// The order of the files matters: the first is refused, the second accepted, and the third
	// shows whether the search goes on after a match.
	IPtr<UI::Platform::Headless::SimpleDataSource> files = owned(new UI::Platform::Headless::SimpleDataSource);
	files->addFile(u"/tmp/notes.txt");
	files->addFile(u"/tmp/bank.kpx");
	files->addFile(u"/tmp/other.kpx");
	WiringDrag drag(files);
	IPtr<UI::Platform::Headless::SimpleDataSource> text = owned(new UI::Platform::Headless::SimpleDataSource);
	text->setString(u"just text");
	WiringDrag textDrag(text);

	EXPECT_TRUE(desktop->onDragEnter(&textDrag)) << "every drag is welcome";
	// Entering accepts any drag; the move is where the content decides. Text has no files to ask
	// about, so it is refused and adds nothing to the log.
	EXPECT_FALSE(desktop->onDragMove(&textDrag));
	EXPECT_TRUE(desktop->onDragMove(&drag));
	EXPECT_EQ(log, (Log{"can open /tmp/notes.txt", "can open /tmp/bank.kpx"})) << "accepted at the first it can open";
	log.clear();
	// A drop does not stop at the first match and does not ask canOpenFile again: all three paths
	// go to openFile, and the result counts the two that it accepted.
	EXPECT_EQ(desktop->onDrop(&drag), 2);
	EXPECT_EQ(log, (Log{"open /tmp/notes.txt", "open /tmp/bank.kpx", "open /tmp/other.kpx"}));
	EXPECT_EQ(desktop->onDrop(&textDrag), 0);
	EXPECT_TRUE(desktop->onDragLeave(&drag));
}

// Follows one factor through three windows: one open before it is applied, one opened while the
// handler is active, and one opened after the handler has left.
TEST_F(AppCoreWiringTest, WindowsThatJoinTheDesktopTakeTheCustomScale)
{
	IPtr<UWindow> listed = owned(new UWindow(Rect(0, 0, 30, 30), 0, u"listed"));
	listed->open();
	// The handler starts at the custom-scale setting's factor; a factor applied later holds.
	UAppServices::initScaleHandler();
	EXPECT_TRUE(UAppServices::isScaleHandlerActive());
	// Reaches the window that is already open; the next window gets the same 2.0 by opening, with
	// no further call.
	UAppServices::applyScaleFactor(2.0);
	EXPECT_EQ(listed->getRenderScaleFactor(), 2.0);
	IPtr<UWindow> joining = owned(new UWindow(Rect(0, 0, 30, 30), 0, u"joining"));
	joining->open();
	EXPECT_EQ(joining->getRenderScaleFactor(), 2.0);
	// A factor that is no size is not applied: the windows keep theirs.
	for(double odd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0, -2.0})
	{
		// NaN needs its own check: each ordered comparison with it is false, so a test such as
		// factor <= 0 lets it through. Infinity passes that test as well.
		UAppServices::applyScaleFactor(odd);
		EXPECT_EQ(listed->getRenderScaleFactor(), 2.0) << odd;
		EXPECT_EQ(joining->getRenderScaleFactor(), 2.0) << odd;
	}
	UAppServices::exitScaleHandler();
	IPtr<UWindow> later = owned(new UWindow(Rect(0, 0, 30, 30), 0, u"later"));
	later->open();
	// With the handler gone, opening a window no longer brings the custom factor, although 2.0 was
	// the last one applied.
	EXPECT_EQ(later->getRenderScaleFactor(), 1.0);
	// Applying a factor works without the handler and brings the earlier window to 1.0.
	UAppServices::applyScaleFactor(1.0);
	EXPECT_EQ(listed->getRenderScaleFactor(), 1.0);
	listed->closeAndRelease();
	joining->closeAndRelease();
	later->closeAndRelease();
}

TEST_F(AppCoreWiringTest, TheControllerAnswersItsPlatformInterfacesAlsoWhenCreatedById)
{
	UController& controller = UController::instance();
	FUnknown* made = ClassFactory::instance()->createByCID(IPlatform::iid);
	ASSERT_NE(made, nullptr);
	// The object was asked for under the first version's id but is used as the second. That holds
	// only because one part serves both, which the comparison below checks.
	auto* platform = static_cast<IPlatform2*>(made);
	void* asked = nullptr;
	ASSERT_EQ(controller.queryInterface(IPlatform2::iid, &asked), ResultOk);
	EXPECT_EQ(asked, static_cast<void*>(platform)) << "one part answers both versions";
	// Both calls answer 1, so the part is not counted and belongs to the controller; the pointers
	// obtained here need no release.
	EXPECT_EQ(platform->addRef(), 1u);
	EXPECT_EQ(platform->release(), 1u);

	// Wait cursor and modal state reach the desktop.
	platform->setWaitCursor(true);
	EXPECT_TRUE(desktop->isWaitCursorShown());
	EXPECT_TRUE(platform->isWaitCursorShown());
	platform->setWaitCursor(false);
	EXPECT_EQ(shown(), "arrow");
	IModalModeNotificationRegistry* modes = nullptr;
	ASSERT_EQ(controller.queryInterface(IModalModeNotificationRegistry::iid, reinterpret_cast<void**>(&modes)), ResultOk);
	WiringModalNotification notification;
	modes->addModalModeListener(&notification);
	EXPECT_FALSE(platform->isModal());
	// Switches the mode directly on the desktop, with no window and no loop, to show that the
	// platform reads its modal state from there.
	desktop->updateModalMode(true, nullptr);
	EXPECT_TRUE(platform->isModal());
	desktop->updateModalMode(false, nullptr);
	EXPECT_EQ(notification.entered, 1);
	EXPECT_EQ(notification.left, 1);
	modes->removeModalModeListener(&notification);

	// A custom progress dialog must be a window; the application's own opens once.
	IPtr<FObject> notAWindow = owned(new FObject);
	EXPECT_EQ(platform->openCustomProgressDialog(notAWindow), ResultInvalidArgument);
	EXPECT_EQ(platform->openProgressDialog(u"busy"), ResultOk);
	// A second dialog is refused while the first is open, and in the same way a second close finds
	// nothing to close.
	EXPECT_EQ(platform->openProgressDialog(u"again"), ResultInternalError);
	EXPECT_EQ(platform->closeProgressDialog(), ResultOk);
	EXPECT_EQ(platform->closeProgressDialog(), ResultInternalError);

	IMouseButtonsProvider* buttons = nullptr;
	ASSERT_EQ(controller.queryInterface(IMouseButtonsProvider::iid, reinterpret_cast<void**>(&buttons)), ResultOk);
	// As with the wheel, the position is cut toward zero: 12.7 gives 12 and -3.2 gives -3, where
	// rounding down would give -4.
	controller.setMouseDown({12.7, -3.2}, 1);
	int32 x = 0;
	int32 y = 0;
	buttons->getMouseDownPosition(x, y);
	EXPECT_EQ(x, 12);
	EXPECT_EQ(y, -3);
	EXPECT_EQ(buttons->getMouseDownButtons(), 1u);
	// Ends the press on the shared controller, so the next test does not start with a button down.
	controller.setMouseUp(0);
}

} // namespace Quillmark
