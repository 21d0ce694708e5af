#pragma once
// The platform's event handler on GTK: the application's loop (the main run loop serving GLib),
// the idle ticks with their timer stack for loops started inside them, single event rounds for
// the framework's own modal and tracking loops, the modal phases, and the keyboard, mouse and
// cursor services (GDK events pass through our own GDK event handler, which consumes what the
// waits and the keyboard capture take).

#include "platform/gtk3/Gtk3Application.h"
#include "platform/gtk3/Gtk3MainLoop.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/PlatformServices.h"

#include <functional>
#include <memory>
#include <vector>

typedef union _GdkEvent GdkEvent;
typedef struct _GdkCursor GdkCursor;
typedef struct _GtkWindow GtkWindow;

namespace Quillmark::UI::Platform {
class IContext;
}

namespace Quillmark::UI::Platform::Gtk3 {

// What our cursors answer: the GDK cursor they wrap (borrowed).
class IGtk3Cursor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x9C4A2E71, 0x0B6D4C35, 0x8E17F2A9, 0x64D03B58)

	virtual GdkCursor* getGdkCursor() = 0;

protected:
	~IGtk3Cursor() = default;
};

class Gtk3Window;

class Gtk3EventHandler : public IEventHandler,
                         public IApplicationPresentation,
                         public IApplicationIcon,
                         public IDeltaMouseTracing,
                         public IWaitWindowClosedHandler,
                         public IModalStateHandler,
                         public ICaptureKeyboardEvents
{
public:
	// Mode 3 is hosted: no application object, GLib runs the host's loop.
	Gtk3EventHandler(uint8 mode, IContext* context);
	~Gtk3EventHandler();
	Gtk3EventHandler(const Gtk3EventHandler&) = delete;
	Gtk3EventHandler& operator=(const Gtk3EventHandler&) = delete;

	tresult queryInterface(const FUID& iid, void** object) override;
	// A member of the factory: never destroyed by counting.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	bool initialize() override;
	bool terminate() override;
	void run() override;
	void quit() override;
	void runTrackingStep() override;
	bool processNextEvent() override;
	bool hasPendingEvent() override;
	bool waitForKeyUp(uint32 keyCode) override;
	int32 trackClickOrDrag() override;
	uint32 getDoubleClickTime() override;
	char16 translateVirtualKey(uint32 placeCode) override;
	bool getMousePosition(Geometry::Point& position) override;
	void setMousePosition(Geometry::Point position) override;
	uint32 getMouseButtons() override;
	uint32 getModifiers() override;
	bool checkUserCancel() override;
	bool hasEventLoop() override { return true; }
	void wakeUp() override;
	void setFastTimerMode(bool on) override;
	bool isMainThread() override;
	void addModalModeListener(IModalModeListener* listener) override;
	void removeModalModeListener(IModalModeListener* listener) override;
	void setCursor(IMouseCursor* cursor) override;
	void showCursor(bool show) override;
	tresult handleApplicationRequest() override { return ResultOk; }

	uint64 getPresentationOptions() override { return presentationOptions; }
	void setPresentationOptions(uint64 options) override { presentationOptions = options; }
	// GTK's default icon: every window without an icon of its own, also those open already.
	tresult setApplicationIcon(const char8* path) override;
	tresult setDeltaMouseTracing(bool on) override;
	tresult getMouseDelta(double& x, double& y) override;
	tresult waitWindowClosed(IWindow* window) override;
	tresult modalStateChanged(IWindow* window, bool entering) override;
	tresult captureKeyboardEvents(IKeyboardCaptureHandler* handler) override;

	// ---- for the other parts of the platform ----
	uint8 getMode() const { return mode; }
	bool isHosted() const { return mode == 3; }
	IContext* getContext() const { return context; }
	// Null in the hosted mode.
	Gtk3Application* getApplication() const { return application.get(); }
	Gtk3MainLoop& getMainLoop() { return mainLoop; }
	bool isInModalMode() const { return modalDepth != 0; }
	int32 getModalDepth() const { return modalDepth; }
	bool isRunning() const { return running; }
	// Ends the application's loop (the application agreed to terminate).
	void endRun();
	// Applies the held cursor (or the blank one while hidden) to every top-level window again.
	void updateCursor();
	IMouseCursor* getCursor() const { return cursor; }
	// The idle timers on the stack (the application loop's first, 0 while it rests).
	size_t getIdleTimerCount() const { return idleTimers.size(); }
	uint32 getPreviousModifiers() const { return previousModifiers; }
	// Rounds of the loop until `done` answers true: the modal loops of windows. Idle ticks go
	// on (by a timer of the loop's own while the application's loop does not run).
	void runNestedLoop(const std::function<bool()>& done);
	// Full-screen windows; while one is on the primary monitor the presentation options hide
	// the dock and the menu bar (kept as values: there is no such thing to hide here).
	void registerFullScreenWindow(Gtk3Window* window);
	void unregisterFullScreenWindow(Gtk3Window* window);
	size_t getFullScreenWindowCount() const { return fullScreenWindows.size(); }
	static constexpr uint64 kAutoHideDock = 1;
	static constexpr uint64 kAutoHideMenuBar = 4;
	uint32 getCurrentModifiers() const { return currentModifiers; }

private:
	struct KeyWait;
	struct ClickWait;

	static void handleGdkEvent(GdkEvent* event, void* self);
	// True when the event was taken and goes no further.
	bool filterEvent(GdkEvent* event);
	// Input for another window than the one it came to: the one tracking a press, the modal
	// window, the frontmost popup. True when the event went there (and goes no further).
	bool routeInputEvent(GdkEvent* event);
	void onIdleTick();
	// Inside an idle tick a nested loop needs an idle timer of its own; pushed once per level.
	void pushNestedIdleTimer();
	void popNestedIdleTimers();
	void addIdleTimer();
	void removeLastIdleTimer();
	// Starts the run's idle tick while the context has idle work and stops it when none is left
	// (its slot, the first of the stack, then holds 0).
	void keepRunsIdleTick();
	void scheduleQuitRetry(bool nestedLoopEnded);
	void oneRound(std::chrono::milliseconds maxWait);
	void traceDelta();

	uint8 mode;
	IContext* context; // the factory's context, borrowed
	Gtk3MainLoop mainLoop;
	std::unique_ptr<Gtk3Application> application;
	bool running = false;
	bool runEnded = false;
	int32 idleDepth = 0;
	int32 dispatchDepth = 0;
	int32 modalDepth = 0;
	std::vector<Host::RunLoop::Id> idleTimers;
	Host::RunLoop::Id hostedIdleTimer = 0;
	bool fastTimers = false;
	Host::RunLoop::Id quitRetryTimer = 0;
	int64 lastQuitAttempt = 0;
	std::vector<IModalModeListener*> modalModeListeners; // not held
	uint64 presentationOptions = 0;
	uint64 savedPresentationOptions = ~uint64(0);
	std::vector<Gtk3Window*> fullScreenWindows; // not held: they unregister when they go
	uint32 previousModifiers = 0;
	uint32 currentModifiers = 0;
	IPtr<IMouseCursor> cursor;
	int32 hideDepth = 0;
	GdkCursor* blankCursor = nullptr;
	bool deltaTracing = false;
	double deltaX = 0;
	double deltaY = 0;
	double anchorX = 0;
	double anchorY = 0;
	Host::RunLoop::Id deltaTimer = 0;
	IPtr<IKeyboardCaptureHandler> keyboardCapture;
	KeyWait* keyWait = nullptr;
	ClickWait* clickWait = nullptr;
	bool swallowMultiPress = false;
	bool ownsGdkHandler = false;
};

} // namespace Quillmark::UI::Platform::Gtk3
