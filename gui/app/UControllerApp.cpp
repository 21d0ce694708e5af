// The application's controller: its life between service installation and teardown, quitting,
// notifications, the main loop and event processing, idle handlers, deferred releases and the
// progress dialog.

#include "gui/app/UController.h"
#include "gui/app/UDragPack.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/FThread.h"
#include "base/OneTimeProcedure.h"
#include "base/UpdateHandler.h"
#include "core/AlertDialog.h"
#include "core/ApplicationIdentity.h"
#include "core/ProcessClock.h"
#include "core/System.h"
#include "files/FNPath.h"
#include "gui/controls/UProgressDialog.h"
#include "files/fs/NativeUserFolders.h"
#include "gui/app/UApplication.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UMenuBar.h"
#include "gui/window/UPopupWindow.h"
#include "gui/window/UWindow.h"
#include "platform/host/RunLoop.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"

#include <algorithm>

namespace Quillmark {

namespace UControllerAppDetail {

// Set by install() and cleared by shutDown(), so getInstance() answers null outside that span. It
// does not own the controller.
UController* gInstalled = nullptr;
// The desktop the installed controller made (one reference), null when one existed already.
UDesktop* gOwnDesktop = nullptr;

// Stored by setProcessFolder() and read when getFolder() is asked for kind 2.
std::string gProcessFolder;

// Milliseconds. yieldToEvents() does nothing when called again within kYieldInterval, does a full
// round once more than kFullYieldInterval has passed, and kBriefProcessing bounds such a round.
constexpr uint32 kYieldInterval = 50;
constexpr uint32 kFullYieldInterval = 250;
constexpr uint32 kBriefProcessing = 10;

// Answers null both when there is no platform handler and when the handler has no loop of its own,
// so callers need a single test before they pump events.
UI::Platform::IEventHandler* eventLoop()
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	return handler && handler->hasEventLoop() ? handler : nullptr;
}

// A 32-bit count that wraps. Compare two readings only by their unsigned difference, never with <
// directly.
uint32 processNow()
{
	return Time::getProcessClock()->processMilliseconds();
}

// Messages go first, so that updates deferred by their receivers can still go out in the same
// call. instance(false) may answer null, hence the test.
void deliverPostedAndDeferred()
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->deliverMessages();
	if(UpdateHandler* updates = UpdateHandler::instance(false))
		updates->triggerDeferredUpdates();
}

// Null when "Text" does not yield a CmString. Callers must test for it before they show anything.
const char16* textOf(FMessage* message)
{
	auto* text = castTo<CmString>(message->getObject("Text"));
	return text ? text->text16() : nullptr;
}

} // namespace UControllerAppDetail

UController* UController::getInstance()
{
	return UControllerAppDetail::gInstalled;
}

void UController::install()
{
	using namespace UControllerAppDetail;
	// A second install() changes nothing, so a repeated call cannot make a second desktop or
	// initialize the platform handler again.
	if(installed)
		return;
	// Both are set before the desktop is made and the platform handler initialized, so code run by
	// those steps already finds the controller through getInstance().
	installed = true;
	gInstalled = this;
	quitting = false;
	platformStartFailed = false;
	// Only a desktop made here is remembered in gOwnDesktop. One that existed before is left alone
	// by shutDown().
	if(!UDesktop::getInstance())
		gOwnDesktop = new UDesktop;
	UDragPack::installTracking(true);
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	if(!handler || !handler->initialize())
	{
		// A failed platform start still leaves the controller installed, but quitting makes run()
		// return at once, and platformStartFailed keeps shutDown() from terminating a handler that
		// never started.
		quitting = true;
		platformStartFailed = true;
		OneTimeProcedure::clear();
	}
}

void UController::shutDown()
{
	using namespace UControllerAppDetail;
	if(!installed)
		return;
	// Runs while the controller, the desktop and the platform handler are still in place, so
	// terminators can use them.
	OneTimeProcedure::runTerminators();
	UDragPack::installTracking(false);
	if(!platformStartFailed)
		if(UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler())
			handler->terminate();
	if(UDesktop* desktop = gOwnDesktop)
	{
		// Cleared before the release, so a shutDown() reached from within it cannot give up the
		// same reference twice.
		gOwnDesktop = nullptr;
		desktop->release();
	}
	// The result is ignored: with no dialog open it is ResultInternalError, which is no failure
	// here.
	closeProgressDialog();
	setMenuBar(nullptr);
	// Comes after the terminators, the desktop and the menu bar, so that objects they deferred on
	// their way out are released too.
	releaseDeferred();
	{
		Base::Thread::FGuard guard(listenersLock);
		idleHandlers.clear();
	}
	// Stays true until the work is done. From here on install() can run again.
	installed = false;
	gInstalled = nullptr;
	// Back to the state of a new controller, for whatever uses the instance afterwards.
	quitting = false;
	platformStartFailed = false;
	eventProcessingDisabled = false;
	applicationActive = true;
	busy = false;
	idleSuspended = false;
}

void UController::run(UApplication* application)
{
	if(quitting)
		return;
	// The reference keeps the bar alive through activate(), even if that call leads to
	// forceQuit(), which drops the controller's own bar.
	IPtr<UMenuBar> bar(menuBar);
	if(bar)
		bar->activate(nullptr);
	// Asked again because activating the menu bar may have ended in a quit.
	if(!quitting)
	{
		// Blocks until the platform loop ends. Without a loop there is nothing to wait for and
		// run() goes straight on to its end.
		if(UI::Platform::IEventHandler* handler = UControllerAppDetail::eventLoop())
			handler->run();
		releaseDeferred();
	}
	// Reads the member anew instead of using the local bar: forceQuit() has already deactivated
	// the bar and set the member to null, so it is not deactivated twice.
	if(menuBar)
		menuBar->deactivate();
}

// Answers true once quitting is settled, and false when the application or a window refuses.
// Quitting an already quitting controller is a success without further work.
bool UController::quit(bool force)
{
	if(quitting)
		return true;
	// A refusal answers quitting rather than false, because canQuit() may itself have led to
	// forceQuit() in the meantime.
	if(UApplication* application = UApplication::getApplication())
		if(!application->canQuit(force))
			return quitting;
	// A quit asked for while the windows close for an earlier one does not close them again.
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && !desktop->isClosingAllWindows())
	{
		// Holds the desktop while its windows close, since their closing may run code that lets go
		// of it.
		IPtr<UDesktop> keep(desktop);
		if(!desktop->closeAllWindows())
			return false;
	}
	forceQuit();
	return true;
}

void UController::forceQuit()
{
	// Set before anything else, so that processEvents() and detectDrag() stop at their next test
	// and notify() ignores further "Quit" messages.
	quitting = true;
	if(UMenuBar* bar = menuBar)
	{
		bar->deactivate();
		setMenuBar(nullptr);
	}
	if(UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler())
		handler->quit();
}

void UController::setWaitCursor(bool on)
{
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->showWaitCursor(on);
}

bool UController::isWaitCursorShown() const
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->isWaitCursorShown();
}

void UController::setCursor(int32 platformCursorId)
{
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->setPlatformCursor(platformCursorId);
}

void UController::postQuit(CmObject* target)
{
	// The name has to match the one notify() compares with. Posting instead of calling quit() lets
	// the caller's own work finish first.
	if(FMessenger* messenger = FMessenger::instance(); messenger && target)
		messenger->postMessage(target, new FMessage("Quit"), false, 0);
}

// Returns 1 for a message that was handled and 0 for one that was not. A "Notification" without
// text counts as not handled, while "PopupMessage" and "Quit" answer 1 even if nothing was shown
// or the quit was refused.
int32 UController::notify(FMessage* message)
{
	using namespace UControllerAppDetail;
	if(!message)
		return 0;
	if(message->nameEquals("Notification"))
	{
		const char16* text = textOf(message);
		if(!text)
			return 0;
		Alert::showInformation(text);
		return 1;
	}
	if(message->nameEquals("PopupMessage"))
	{
		if(const char16* text = textOf(message))
			UPopupWindow::popupMessage(text, int32(message->getInt("Duration")));
		return 1;
	}
	if(message->nameEquals("Quit"))
	{
		if(!quitting)
			quit(false);
		return 1;
	}
	return 0;
}

void UController::postNotification(CmObject* target, const String& text)
{
	FMessenger* messenger = FMessenger::instance();
	if(!messenger || !target)
		return;
	auto* message = new FMessage("Notification");
	message->setObject("Text", new CmString(text.text16()), 1);
	messenger->postMessage(target, message, false, 0);
}

void UController::postPopupMessage(CmObject* target, const String& text, int32 duration)
{
	FMessenger* messenger = FMessenger::instance();
	if(!messenger || !target)
		return;
	auto* message = new FMessage("PopupMessage");
	message->setObject("Text", new CmString(text.text16()), 1);
	message->setInt("Duration", duration);
	messenger->postMessage(target, message, false, 0);
}

// Drains what is pending without waiting for more, and tests quitting between events so that a
// quit ends the walk. False tells the caller to stop its own work.
bool UController::processEvents()
{
	if(UI::Platform::IEventHandler* handler = UControllerAppDetail::eventLoop())
		while(handler->hasPendingEvent() && !quitting)
			handler->processNextEvent();
	return !quitting;
}

bool UController::hasPendingEvents() const
{
	UI::Platform::IEventHandler* handler = UControllerAppDetail::eventLoop();
	return handler && handler->hasPendingEvent();
}

void UController::processPendingEvents()
{
	if(eventProcessingDisabled)
		return;
	processEvents();
	UControllerAppDetail::deliverPostedAndDeferred();
}

void UController::processEventsBriefly()
{
	using namespace UControllerAppDetail;
	UI::Platform::IEventHandler* handler = eventLoop();
	if(!handler)
		return;
	// The limit is tested between events only, so a single slow event may overrun it.
	const int64 start = Time::getProcessClock()->milliseconds();
	// 64-bit differences: no wrap, whatever the clock's origin.
	while(handler->hasPendingEvent() && Time::getProcessClock()->milliseconds() - start < int64(kBriefProcessing))
		handler->processNextEvent();
}

// For long work on the main thread to call often: most of its cost is skipped by the interval
// test. Example: last yield at 0xFFFFFFF0, now 0x00000022, difference 0x32 = 50, so it goes on
// despite the wrap.
void UController::yieldToEvents()
{
	using namespace UControllerAppDetail;
	// Unsigned differences: correct across the 32-bit wrap of the process clock.
	if(processNow() - lastYieldTime < kYieldInterval)
		return;
	const bool mouseDown = getMouseButtons() != 0;
	// Saved and put back rather than set to false, so that a nested call does not end the outer
	// call's idle state.
	const bool wasInIdle = inIdle;
	inIdle = true;
	// A pressed mouse button asks for the full round every time, whatever the interval.
	if(processNow() - lastFullYieldTime > kFullYieldInterval || mouseDown)
	{
		processEventsBriefly();
		lastFullYieldTime = processNow();
	}
	else
	{
		if(UpdateHandler* updates = UpdateHandler::instance(false))
			updates->triggerDeferredUpdates();
		flushEvents();
	}
	inIdle = wasInIdle;
	// Taken at the end, so time spent on events does not count towards the next interval.
	lastYieldTime = processNow();
}

bool UController::flushEvents()
{
	// Restored afterwards for the same reason as inIdle: processing events can lead back here.
	const bool wasFlushing = inFlushEvents;
	inFlushEvents = true;
	if(UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler())
		setModifiers(handler->getModifiers());
	processEvents();
	inFlushEvents = wasFlushing;
	return true;
}

// Kinds 1 to 9 are fixed numbers that callers pass; another value gives null. The controller keeps
// no pointer to the path, so the caller has to release it.
FNPath* UController::getFolder(int32 kind) const
{
	using namespace SystemFolders;
	switch(kind)
	{
	case 1: return FNPath::createFolder(System::getAppName().contentsFolder.c_str());
	case 2: return FNPath::createFolder(UControllerAppDetail::gProcessFolder);
	case 3: return new FNPath(getTemporaryFolder());
	case 4: return FNPath::createFolder(System::getAppName().preferencesFolder.c_str());
	case 5: return new FNPath(getHomeFolder());
	case 6: return new FNPath(getUserMusicFolder());
	case 7: return new FNPath(getDocumentsFolder());
	case 8: return new FNPath(getMoviesFolder());
	case 9: return new FNPath(getPicturesFolder());
	default: return nullptr;
	}
}

void UController::setProcessFolder(const std::string& utf8)
{
	UControllerAppDetail::gProcessFolder = utf8;
}

String UController::getApplicationName()
{
	return String(getApplicationIdentity().productName.c_str());
}

String UController::getCompanyName()
{
	return String(getApplicationIdentity().companyName.c_str());
}

String UController::getBundleName()
{
	String name;
	name.fromUTF8(System::getAppName().bundleFileName.c_str());
	return name;
}

FNPath* UController::getApplicationPath()
{
	return FNPath::createFolder(System::getAppName().contentsFolder.c_str());
}

FNPath* UController::getPreferencesPath()
{
	return FNPath::createFolder(System::getAppName().preferencesFolder.c_str());
}

FNPath* UController::getApplicationSupportPath()
{
	return FNPath::createFolder(System::getAppName().applicationSupportFolder.c_str());
}

FNPath* UController::getTempPath()
{
	return new FNPath(SystemFolders::getTemporaryFolder());
}

bool UController::waitForEvent(int32 milliseconds)
{
	UI::Platform::IEventHandler* handler = UControllerAppDetail::eventLoop();
	if(!handler)
		return false;
	// Each look waits about a millisecond on a real platform; counting the looks as well as
	// the clock ends the wait also where the clock stands still (a test clock).
	const int64 start = Time::getProcessClock()->milliseconds();
	// With 5 milliseconds and a clock that stands still, this makes 6 looks and 5 sleeps. With 0
	// it looks once and returns without sleeping.
	for(int32 looks = 0;; looks++)
	{
		if(handler->hasPendingEvent())
			return true;
		if(looks >= milliseconds || Time::getProcessClock()->milliseconds() - start >= int64(milliseconds))
			return false;
		Base::Thread::FThread::sleep(1);
	}
}

void UController::sleep(int32 milliseconds)
{
	Base::Thread::FThread::sleep(milliseconds);
}

void UController::sleepUntil(uint32 processMilliseconds)
{
	// The signed reading of the unsigned difference survives the wrap: target 0x10 and now
	// 0xFFFFFFF0 give 32, while target 100 and now 150 give -50, which returns at once.
	const int32 remaining = int32(processMilliseconds - UControllerAppDetail::processNow());
	if(remaining > 0)
		sleep(remaining);
}

bool UController::isMainThread() const
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	return handler && handler->isMainThread();
}

bool UController::checkUserCancel() const
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	return handler && handler->checkUserCancel();
}

int32 UController::addIdleHandler(IIdleHandler* handler)
{
	Base::Thread::FGuard guard(listenersLock);
	// Null is refused because empty slots in the list are null, and a duplicate because a handler
	// is listed once.
	if(!handler || std::find(idleHandlers.begin(), idleHandlers.end(), handler) != idleHandlers.end())
		return ResultInvalidArgument;
	idleHandlers.push_back(handler);
	return ResultOk;
}

int32 UController::removeIdleHandler(IIdleHandler* handler)
{
	Base::Thread::FGuard guard(listenersLock);
	auto found = std::find(idleHandlers.begin(), idleHandlers.end(), handler);
	// The null test matters although the search ran: a cleared slot would match a null handler.
	if(!handler || found == idleHandlers.end())
		return ResultInvalidArgument;
	// Cleared rather than erased while a turn may walk the list.
	*found = nullptr;
	return ResultOk;
}

// Takes over one reference of the caller's, which releaseDeferred() gives up later. Callable from
// other threads.
void UController::deferRelease(FUnknown* object)
{
	if(!object)
		return;
	{
		Base::Thread::FGuard guard(deferredLock);
		deferredReleases.push_back(object);
	}
	// A release deferred from another thread wakes a resting loop, whose turn then takes it.
	Host::RunLoop::main().wake();
}

// Counts only what still waits: a batch that releaseDeferred() has taken out is no longer
// included.
int32 UController::countDeferred() const
{
	Base::Thread::FGuard guard(const_cast<Base::Thread::FLock&>(deferredLock));
	return int32(deferredReleases.size());
}

void UController::releaseDeferred()
{
	// The list is taken out under the lock and released outside it: a destructor may defer
	// another object (it goes into the next round) without deadlock or a list changing
	// under the walk.
	for(;;)
	{
		// If releasing A defers B, the first round holds A, the second B, and the third finds the
		// list empty and returns.
		std::vector<FUnknown*> batch;
		{
			Base::Thread::FGuard guard(deferredLock);
			if(deferredReleases.empty())
				return;
			batch.swap(deferredReleases);
		}
		for(FUnknown* object : batch)
			object->release();
	}
}

int32 UController::openCustomProgressDialog(UWindow* dialog)
{
	UDesktop* desktop = UDesktop::getInstance();
	// The desktop itself is no dialog.
	if(!dialog || dialog == desktop)
		return ResultInvalidArgument;
	// One progress dialog at a time, custom or built in.
	if(progressDialog)
		return ResultInternalError;
	// This reference is given back by closeProgressDialog().
	dialog->addRef();
	progressDialog = dialog;
	progressCancel = 0;
	dialog->open();
	// The dialog's non-blocking modal state: the platform window's modal session and the
	// desktop's modal count.
	if(desktop)
		desktop->setModal(dialog, true);
	return ResultOk;
}

int32 UController::openProgressDialog(const char16* text)
{
	if(progressDialog)
		return ResultInternalError;
	progressCancel = false;
	static const char16* const kDisabledText = u"Application Disabled";
	// The dialog is given the address of progressCancel, so closeProgressDialog() detaches the
	// flag before it closes the dialog.
	auto* dialog = new UProgressDialog(kDisabledText, &progressCancel, UProgressDialog::kAnimatedBar);
	dialog->setInfo(text && *text ? text : kDisabledText);
	progressDialog = dialog;
	dialog->open();
	return ResultOk;
}

int32 UController::closeProgressDialog()
{
	UWindow* dialog = progressDialog;
	if(!dialog)
		return ResultInternalError;
	// Forgotten before it closes, so that a nested call finds no dialog and does not close or
	// release it again.
	progressDialog = nullptr;
	progressCancel = false;
	if(auto* progress = castTo<UProgressDialog>(dialog))
	{
		// It leaves its own modal mode as it closes.
		progress->setAbortFlag(nullptr);
		progress->closeAndRelease();
		dialog->release();
		return ResultOk;
	}
	// Undoes the modal state set on opening, while the window is still open.
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->setModal(dialog, false);
	dialog->close();
	dialog->release();
	return ResultOk;
}

} // namespace Quillmark
