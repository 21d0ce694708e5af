#pragma once
// The application's controller, as far as views need it so far: the input state (mouse
// buttons and modifier keys) it last read from the platform's event handling, the "Idle"
// messages it sends its listeners, the idle turn, the busy flag and the application object that
// hears what nobody else answered. Host views hand the input state to their clients with every
// mouse call.

#include "base/CmObject.h"
#include "base/FLock.h"
#include "base/Point.h"
#include "base/String.h"
#include "base/Timer.h"
#include "base/Types.h"
#include "core/Geometry.h"
#include "gui/menus/UKeyCode.h"
#include "gui/preferences/PreferencePath.h"
#include "gui/preferences/StandardController.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark {

class FMessage;
class FNPath;
class IKeyboardHook;
class IModalModeNotification;
class UApplication;
class UMenuBar;
class UWindow;

// An object that wants its call at every idle turn.
class IIdleHandler
{
public:
	virtual ~IIdleHandler() = default;
	virtual void onIdle() = 0;
};

// One per process and not reference counted: adding and releasing a reference answer 1.
class UController : public CmObject, public ITimerCallback, public Preferences::IPreferenceValueChangedListener
{
public:
	SW_OBJECT_CLASS(UController, CmObject)

	// The process's controller (made on first use, so that lower layers can use it alone).
	static UController& instance();

	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	CmObject* clone() const override { return nullptr; }
	// IPlatform and IPlatform2, IMouseButtonsProvider and IModalModeNotificationRegistry, each
	// a part of the controller; other ids as any object (UControllerInterfaces.cpp).
	tresult queryInterface(const FUID& iid, void** obj) override;
	// The desktop's modal count is above 0.
	bool isModal() const;
	// Forwarded to the desktop; 0.
	tresult addModalModeListener(IModalModeNotification* notification);
	tresult removeModalModeListener(IModalModeNotification* notification);

	// ---- the application's controller: life, quitting, main loop, idle, progress ----
	// The application's controller between `install` and `shutDown`, else null.
	static UController* getInstance();
	// Service installation: the controller becomes the application's, creates the desktop
	// and starts the platform's event handling; a start that fails leaves it quitting.
	void install();
	// Teardown: the shut-down procedures run, the platform is told to stop, the desktop goes,
	// deferred objects are released and the controller is the application's no more.
	void shutDown();
	bool isInstalled() const { return installed; }
	bool hasPlatformStartFailed() const { return platformStartFailed; }

	// Runs the platform's event loop until it quits, unless quitting already; deferred objects
	// are released when it returns. The menu bar is active meanwhile.
	void run(UApplication* application);
	// True when quitting (also when it was so already). Refused (false) by the application's
	// canQuit or by a window that does not close.
	bool quit(bool force = false);
	// Quits without asking anybody.
	void forceQuit();
	// "Quit" to the target, delivered later.
	void postQuit(CmObject* target);
	// "Notification" (alert with "Text"), "PopupMessage" ("Text", "Duration") and "Quit".
	int32 notify(FMessage* message) override;
	static void postNotification(CmObject* target, const String& text);
	static void postPopupMessage(CmObject* target, const String& text, int32 duration);

	// Event processing on the platform's event handler.
	bool processEvents();
	bool hasPendingEvents() const;
	// Pending events, then the due posted messages and deferred updates; nothing while event
	// processing is disabled.
	void processPendingEvents();
	// Pending events for at most 10 ms.
	void processEventsBriefly();
	void setEventProcessingDisabled(bool state) { eventProcessingDisabled = state; }
	// The progress idle callback: keeps the interface alive during long work on the main
	// thread. Does nothing within 50 ms of the last call; a full turn (events for at most
	// 10 ms) at most every 250 ms or while a mouse button is down.
	void yieldToEvents();
	// The platform's modifier state is read and its pending events processed. True.
	bool flushEvents();
	bool isInFlushEvents() const { return inFlushEvents; }
	// A new folder path (the caller's): 1 the bundle's contents folder, 2 the process-wide
	// folder (empty unless set), 3 the temporary folder, 4 the application's preferences
	// folder, 5 home, 6 music, 7 documents, 8 movies, 9 pictures; null for other kinds.
	FNPath* getFolder(int32 kind) const;
	static void setProcessFolder(const std::string& utf8);
	// The application's identity name and company.
	static String getApplicationName();
	static String getCompanyName();
	// The bundle's file name ("Shelfwright.app").
	static String getBundleName();
	// New folder paths (the caller's): the bundle's contents folder, the user's preferences
	// folder of the application, its application support folder (empty when it has none) and
	// the temporary folder.
	static FNPath* getApplicationPath();
	static FNPath* getPreferencesPath();
	static FNPath* getApplicationSupportPath();
	static FNPath* getTempPath();
	// Waits up to the time given for the platform's next event, without taking it; true when one
	// is pending. 0 or less only looks.
	bool waitForEvent(int32 milliseconds);
	// Negative: for ever.
	void sleep(int32 milliseconds);
	void sleepUntil(uint32 processMilliseconds);
	bool isMainThread() const;
	bool checkUserCancel() const;
	// The desktop's wait cursor and platform cursors; nothing (false) without a desktop.
	void setWaitCursor(bool on);
	bool isWaitCursorShown() const;
	void setCursor(int32 platformCursorId);

	// Idle handlers (not held): 0, or 2 when already listed / not listed.
	int32 addIdleHandler(IIdleHandler* handler);
	int32 removeIdleHandler(IIdleHandler* handler);
	// Released at the next idle turn or when the main loop ends; any thread.
	void deferRelease(FUnknown* object);
	int32 countDeferred() const;

	// One progress dialog for the process: 0, 2 (no usable window) or 4 (one is open / none
	// is open). The window is held until it is closed.
	int32 openCustomProgressDialog(UWindow* dialog);
	// The busy dialog: an animated bar under the text (or "Application Disabled"), with Abort.
	int32 openProgressDialog(const char16* text);
	int32 closeProgressDialog();
	UWindow* getProgressDialog() const { return progressDialog; }
	// Set when the user cancels the progress dialog.
	bool* getProgressCancelFlag() { return &progressCancel; }

	uint32 getInputState() const { return inputState; }
	// Called where platform events are read.
	void setInputState(uint32 state) { inputState = state; }

	// Listeners (not counted) get "Idle" through their notify. A main-loop timer of 10 ms sends
	// it while there are listeners.
	void addListener(CmObject* listener);
	void removeListener(CmObject* listener);
	bool hasListener(const CmObject* listener) const;
	// One idle turn: "Idle" to every listener; one removed during the turn is not called.
	void sendIdle();

	// One idle turn: the desktop's idle views, "Idle" to every listener, the deferred
	// notifications, due posted messages and jobs. A throttled turn does nothing while the next
	// turn (10 ms after the last) is 6 ms or more away. A turn asked for during a turn only runs
	// the update pass. False only while idle is suspended.
	bool doIdle(bool throttled);
	// Whether a turn would do anything: an idle view, listener, handler or the progress dialog
	// asks for every turn, or a release waits for one. Otherwise the platform's idle timer rests
	// until something happens.
	bool hasIdleWork() const;
	// True while the desktop and the listeners are told of an idle turn.
	bool isInIdle() const { return inIdle; }
	// Both answer the previous value.
	bool setIdleSuspended(bool state);
	bool isIdleSuspended() const { return idleSuspended; }
	bool setBusyFlag(bool state);
	bool isBusy() const { return busy; }

	// The platform's pressed mouse buttons (1 left, 2 middle, 4 right), 0 when none is down.
	uint32 getMouseButtons() const;
	// Whether a request may be carried out at once rather than posted. True until a platform
	// installs its own answer (null returns to true).
	bool canExecuteNow() const { return executeNowQuery ? executeNowQuery() : true; }
	void setExecuteNowQuery(bool (*query)()) { executeNowQuery = query; }

	// The application object, told of commands that no window or handler answered. Not held:
	// the application sets it and clears it (null) before it goes.
	CmObject* getApplication() const { return application; }
	void setApplication(CmObject* object) { application = object; }

	// The application's main menu bar (held), null when none.
	UMenuBar* getMenuBar() const { return menuBar; }
	void setMenuBar(UMenuBar* bar);

	// Told before a window's first open applies its stored defaults; the application installs
	// the hook (empty: nobody listens).
	void windowWillOpen(UWindow* window)
	{
		if(windowOpenHook)
			windowOpenHook(window);
	}
	void setWindowWillOpenHook(std::function<void(UWindow*)> hook) { windowOpenHook = std::move(hook); }

	// Whether views may animate: the application's animation switch, on at start. Answers
	// the switch's previous state.
	bool allowsAnimation() const { return animationAllowed; }
	bool setAnimationAllowed(bool on)
	{
		const bool previous = animationAllowed;
		animationAllowed = on;
		return previous;
	}

	void onTimer(Timer* timer) override { sendIdle(); }

	// ---- keys, modifiers, quitting (the platform's window peers and context call these) ----
	// The platform's key entry: the modifiers of the key are stored, then keyDown (keyUp).
	bool dispatchKeyDown(const UKeyCode& key);
	bool dispatchKeyUp(const UKeyCode& key);
	uint32 getModifiers() const { return inputState & 0xF; }
	void setModifiers(uint32 modifiers) { inputState = (inputState & ~0xFu) | (modifiers & 0xF); }
	bool isQuitting() const { return quitting; }
	// Set while a window's full redraw is measured.
	void setMeasuringRedraw(bool on) { measuringRedraw = on; }
	bool isMeasuringRedraw() const { return measuringRedraw; }
	void setControllerFlag(uint8 flag) { controllerFlag = flag; }
	uint8 getControllerFlag() const { return controllerFlag; }

	// The application's user-interface scale, by which sizes given in device units are divided;
	// 1 until the application sets it. Scales that are not finite or not above 0 are refused.
	double getUserInterfaceScale() const { return userInterfaceScale; }
	void setUserInterfaceScale(double scale)
	{
		if(scale > 0 && scale < 1e300)
			userInterfaceScale = scale;
	}

	// ---- modal loops ----
	// Whether the application is the active one; popups run only then.
	bool isActive() const { return applicationActive; }
	void setActive(bool state) { applicationActive = state; }
	// Runs the window modally: events are processed until the window ends its modal phase, the
	// window closes or goes, or the application quits. False without a platform window.
	bool runModal(UWindow* window);

	// ---- the mouse as windows report it ----
	// A window's press: the position (screen coordinates) and buttons; the click count becomes
	// unknown and no drag has started.
	void setMouseDown(const Geometry::Point& position, uint32 buttons);
	uint32 getMouseDownButtons() const { return mouseDownButtons; }
	// A window's release: the buttons still held; with none a drag is over.
	void setMouseUp(uint32 buttons)
	{
		mouseDownButtons = buttons & 0xFFFF;
		if(mouseDownButtons == 0)
			dragStarted = false;
	}
	// Each coordinate truncated.
	Point getMouseDownPosition() const;
	// A drag runs from its start until the buttons are released (the next press starts over).
	bool isDragStarted() const { return dragStarted; }
	void setDragStarted(bool state) { dragStarted = state; }
	// Set while a window hands a press to its views.
	bool isMouseDownActive() const { return mouseDownActive; }
	bool setMouseDownActive(bool state)
	{
		bool previous = mouseDownActive;
		mouseDownActive = state;
		return previous;
	}
	// The mouse in screen coordinates as the platform knows it; false when unknown.
	bool getMousePosition(Geometry::Point& position) const;

	// ---- one event step ----
	// A pending platform event is handled (true unless quitting); without one the due posted
	// messages and the deferred updates are delivered (true).
	bool processEventOrMessages();

	// ---- key dispatch, keyboard hooks, mouse state and activation (UControllerKeys.cpp) ----
	// Hooks are not held; the newest is asked first, one added twice is asked twice.
	void addKeyboardHook(IKeyboardHook* hook);
	// Removes the first entry of the hook.
	void removeKeyboardHook(IKeyboardHook* hook);
	// A key from the platform: the hooks, the views under the mouse (modifier keys alone), the
	// focus view, focus navigation, the active and the main window, then the key commands.
	// True when one consumed it. The key counts as held until its key up.
	bool keyDown(const UKeyCode& key);
	bool keyUp(const UKeyCode& key);
	// The key held down, empty when none.
	const UKeyCode& getRecordedKey() const { return recordedKey; }
	// The desktop that goes takes every window that would hear the held key's release: no key
	// counts as held afterwards, so a later deactivation releases nothing.
	void forgetHeldKey() { recordedKey = UKeyCode(); }
	// Asks the platform once per press.
	bool isDoubleClick();
	// Waits while the buttons of the press stay down: true once the pointer leaves 20 units
	// around the press, or 2 units once the drag delay has passed (at once without a delay).
	// Also ends when quitting.
	bool detectDrag();
	uint32 getDoubleClickTime() const;
	// Reads the modifier keys from the platform.
	void updateModifiers();
	void setModifierBit(uint32 mask, bool on);
	int32 getDragDelay() const { return dragDelay; }
	void setDragDelay(int32 milliseconds) { dragDelay = milliseconds; }
	// Files "Drag Delay" (0 to 500 ms, 200 by default, also kept as "GApplication" / "Drag
	// Delay") with the preferences manager, the controller listening; nothing without one.
	void registerDragDelayPreference();
	static const Preferences::Path& dragDelayPath();
	// A new integer for the drag delay's preference becomes the drag delay.
	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;
	// The application became active or inactive: going inactive, held keys and buttons are
	// released first. The application object and the desktop are told.
	void applicationActivated(bool active);

private:
	UController() = default;

	bool applicationActive = true;

	Geometry::Point mouseDownPosition;
	uint32 mouseDownButtons = 0;
	bool dragStarted = false;
	bool mouseDownActive = false;

	uint32 inputState = 0;
	uint32 nextIdleTime = 0;
	bool inIdle = false;
	bool idleSuspended = false;
	bool busy = false;
	bool (*executeNowQuery)() = nullptr;
	CmObject* application = nullptr;
	UMenuBar* menuBar = nullptr; // one reference
	std::vector<CmObject*> listeners;
	Timer* idleTimer = nullptr;
	bool quitting = false;
	uint8 controllerFlag = 0;
	double userInterfaceScale = 1.0;
	std::function<void(UWindow*)> windowOpenHook;

	// ---- the application's controller ----
	void releaseDeferred();
	bool installed = false;
	bool platformStartFailed = false;
	bool eventProcessingDisabled = false;
	bool inFlushEvents = false;
	uint32 lastYieldTime = 0;
	uint32 lastFullYieldTime = 0;
	Base::Thread::FLock listenersLock;
	Base::Thread::FLock deferredLock;
	std::vector<IIdleHandler*> idleHandlers;
	std::vector<FUnknown*> deferredReleases; // one reference each
	UWindow* progressDialog = nullptr;      // one reference
	bool progressCancel = false;
	bool measuringRedraw = false;
	bool animationAllowed = true;

	// Key dispatch and mouse state.
	std::vector<IKeyboardHook*> keyboardHooks; // newest first
	UKeyCode recordedKey;                       // empty when no key is held
	int16 mouseDownClickCount = -1;             // -1 unknown
	int32 dragDelay = 200;

	class PlatformInterfaces;
	PlatformInterfaces* platformInterfaces = nullptr; // made on the first query, kept for good
};

} // namespace Quillmark
