#pragma once
// The tests' handle on the headless platform: scripted input with a settable clock, the
// windows in their z-order, the modal phases, the cursor, the monitor table, and the event
// pumping the platform's event handler runs.

#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/platform/IDragSource.h"
#include "ui/platform/IEventHandler.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Headless {

class Controller
{
public:
	explicit Controller(const Options& options);
	~Controller();
	Controller(const Controller&) = delete;
	Controller& operator=(const Controller&) = delete;

	const Options& getOptions() const { return options; }
	Graphics::IFactory* getGraphics() const { return graphics; }

	// ---- clock (milliseconds; events are stamped with it) ----
	uint64 now() const { return clock; }
	void setTime(uint64 milliseconds) { clock = milliseconds; }
	void advanceTime(uint64 milliseconds) { clock += milliseconds; }

	// ---- windows ----
	// Visible and hidden, front first.
	std::vector<HeadlessWindow*> getWindows() const;
	// The window behind a native handle, or null for a handle this platform did not hand out.
	HeadlessWindow* findWindow(const void* nativeHandle) const;
	// The visible window at a screen point, frontmost first; overlays are skipped.
	HeadlessWindow* findWindowAt(const Geometry::Point& screenPoint) const;
	HeadlessWindow* getKeyWindow() const { return keyWindow; }
	HeadlessWindow* getMainWindow() const { return mainWindow; }
	// The frontmost visible popup window, or null.
	HeadlessWindow* getFrontPopup() const;
	// The innermost window in a modal phase, or null.
	HeadlessWindow* getModalWindow() const;
	HeadlessWindow* getTrackingWindow() const { return trackingWindow; }
	// Draws every window's pending areas.
	void flush();

	// ---- scripted input: queued, one taken by each processNextEvent ----
	// Window coordinates (points) of the given window, or screen coordinates without one.
	void postMouse(HeadlessWindow* window, int32 kind, double x, double y, uint16 buttons = 1, int16 modifiers = 0);
	// A press and a release at the point.
	void postClick(HeadlessWindow* window, double x, double y, int16 modifiers = 0);
	void postWheel(HeadlessWindow* window, double x, double y, double deltaX, double deltaY, int32 modifiers = 0);
	// To the key window (or the modal window). The key is the toolkit's packed key code.
	void postKey(int32 kind, uint32 key);
	// A press and a release.
	void postKeyStroke(uint32 key);
	// Every key event goes to the handler first, before the stand-ins and the window, until a
	// call with null; the controller holds it.
	void setKeyboardCapture(IKeyboardCaptureHandler* handler) { keyboardCapture = handler; }
	IKeyboardCaptureHandler* getKeyboardCapture() const { return keyboardCapture; }
	void postDrag(HeadlessWindow* window, int32 kind, double x, double y, IDataSource* data = nullptr);
	void postActivation(HeadlessWindow* window, bool active);
	// Runs on the main thread as one event step.
	void postJob(std::function<void()> job);
	size_t getPendingEventCount() const { return queue.size(); }
	// Takes events until the queue is empty (or the limit is reached); answers how many.
	size_t processAll(size_t limit = 10000);

	// ---- the platform drag a window started (HeadlessWindow::startDrag) ----
	// While it runs, the scripted pointer drives it: a move reaches the window under the pointer
	// as entered (and the one it left as left) and moved; a release drops there and ends the
	// drag with the drop's operation (nothing outside every window). When the script runs out,
	// the drag is released where the pointer is. False while another drag runs.
	bool beginDrag(HeadlessWindow& source, IDataSource* data, IStartDragCallback* callback);
	bool isDragging() const { return bool(drag.callback); }
	IDataSource* getDragData() const { return drag.data.get(); }
	// Ends the running drag with the platform's outcome (0 nothing, 1 moved, 2 copied, 3 the
	// data was dropped on the trash); the window under the pointer hears it leave.
	void endDrag(int32 outcome);
	// A scripted end, as when the user drops on the trash.
	void postDragEnd(int32 outcome);
	// A window that goes ends the drag it started (with nothing) and is no longer under it.
	void dragWindowGone(HeadlessWindow& window);

	// ---- the event loop (the event handler's operations) ----
	// One queued event, else one main-loop round waiting at most 1/60 s; then the windows
	// draw. True.
	bool processNextEvent();
	void run();
	void quit();
	bool isRunning() const { return runDepth > 0; }
	// Runs until the window's modal phase ends or it goes; fails after the guard time.
	void runModalLoop(HeadlessWindow& window);
	int32 getModalDepth() const { return modalDepth; }
	void modalStateChanged(IWindow* window, bool entering);
	void addModalModeListener(IModalModeListener* listener);
	void removeModalModeListener(IModalModeListener* listener);
	bool waitForKeyUp(uint32 key);
	// 1 when a second press follows within the double-click time, 0 when the mouse moved
	// away or nothing came.
	int32 trackClickOrDrag();
	// The character of a virtual key on the US layout, 0 for none.
	static char16 translateVirtualKey(uint32 placeCode);
	// Keys that count as one key: normalised and compared.
	static bool isSameKey(uint32 a, uint32 b);

	// ---- input state ----
	Geometry::Point getMousePosition() const { return mousePosition; }
	void setMousePosition(const Geometry::Point& point) { mousePosition = point; }
	uint32 getMouseButtons() const { return mouseButtons; }
	// Holds buttons down without an event, for code that only reads the state.
	void setMouseButtons(uint32 buttons) { mouseButtons = buttons; }
	uint32 getModifiers() const { return modifiers; }
	void setUserCancel(bool on) { userCancel = on; }
	bool checkUserCancel() const { return userCancel; }
	bool isFastTimerMode() const { return fastTimers; }
	void setFastTimerMode(bool on) { fastTimers = on; }

	// ---- cursor ----
	void setCursor(IMouseCursor* cursor);
	IMouseCursor* getCursor() const { return cursor; }
	void showCursor(bool show) { hideDepth += show ? -1 : 1; }
	// Hides minus shows so far.
	int32 getCursorHideDepth() const { return hideDepth; }

	// ---- monitors ----
	const std::vector<Monitor>& getMonitors() const { return monitors; }
	void setMonitors(const std::vector<Monitor>& table);
	// Answered as the monitor attribute "name"; monitors without one are nameless.
	void setMonitorNames(const std::vector<std::u16string>& names) { monitorNames = names; }
	const std::u16string* getMonitorName(size_t index) const
	{
		return index < monitorNames.size() && !monitorNames[index].empty() ? &monitorNames[index] : nullptr;
	}
	// The work area (or frame) of the monitor containing the point, else of the first one.
	Geometry::Rect getWorkAreaAt(const Geometry::Point& point, bool frameArea) const;
	// The backing scale of the windows made from now on (those made before keep theirs).
	void setBackingScale(double scale) { options.backingScale = scale > 0 ? scale : 1.0; }

	// ---- what the event handler heard of the toolkit's windows ----
	// "created", "gone", "moved", "sized", "over", "left" and "click", in order; the window is
	// the toolkit window's face as it was handed in (not held).
	struct WindowNotice
	{
		std::string what;
		FUnknown* window = nullptr;
	};
	void recordWindowNotice(const char* what, FUnknown* window) { windowNotices.push_back({what, window}); }
	const std::vector<WindowNotice>& getWindowNotices() const { return windowNotices; }
	void clearWindowNotices() { windowNotices.clear(); }
	// While set, the event handler takes every press it is offered.
	void setTakesWindowClicks(bool on) { takeClicks = on; }
	bool takesWindowClicks() const { return takeClicks; }
	// While set, the platform says that each window shows a menu bar of its own.
	void setWindowMenuBars(bool on) { windowMenuBars = on; }
	bool hasWindowMenuBars() const { return windowMenuBars; }

	// ---- failures ----
	void fail(const std::string& text);
	size_t getFailureCount() const { return failures; }

	// ---- for the windows ----
	void registerWindow(HeadlessWindow* window);
	void unregisterWindow(HeadlessWindow* window);
	void moveToFront(HeadlessWindow* window);
	// Makes the window key (and main when it may be); the previous key window resigns.
	void activate(HeadlessWindow* window);
	void resign(HeadlessWindow* window);

private:
	struct Event
	{
		enum Type
		{
			kMouse,
			kWheel,
			kKey,
			kDrag,
			kActivation,
			kJob
		};
		Type type = kJob;
		IPtr<HeadlessWindow> window; // null: screen coordinates (input) or the key window (keys)
		MouseEventRecord mouse;
		WheelEventRecord wheel;
		KeyEventRecord key;
		DragEventRecord drag;
		bool active = false;
		std::function<void()> job;
	};

	struct ActiveDrag
	{
		IPtr<IDataSource> data;
		IPtr<IStartDragCallback> callback;
		HeadlessWindow* source = nullptr; // not held
		IPtr<HeadlessWindow> over;
	};

	void dispatch(Event& event);
	// The pointer of a running drag at a screen point: moved, or (release) dropped.
	void dragPointer(const Geometry::Point& screen, bool release, int16 modifiers);
	int32 sendDrag(HeadlessWindow& window, int32 kind, const Geometry::Point& screen, int16 modifiers);
	void dispatchMouse(Event& event);
	void dispatchKey(Event& event);
	// Sends a mouse record in the window's coordinates; stand-ins are hit first.
	void sendMouse(HeadlessWindow& window, MouseEventRecord record);
	Geometry::Point toWindow(HeadlessWindow& window, const Geometry::Point& screen) const;
	bool guardExpired(std::chrono::steady_clock::time_point start, const char* what);

	Options options;
	Graphics::IFactory* graphics = nullptr; // one reference
	std::vector<Monitor> monitors;
	std::vector<std::u16string> monitorNames;
	uint64 clock = 0;
	std::deque<Event> queue;
	std::vector<HeadlessWindow*> windows; // front first; not held
	HeadlessWindow* keyWindow = nullptr;
	HeadlessWindow* mainWindow = nullptr;
	IPtr<IKeyboardCaptureHandler> keyboardCapture;
	HeadlessWindow* trackingWindow = nullptr;
	std::vector<HeadlessWindow*> modalWindows; // innermost last
	std::vector<IModalModeListener*> modalListeners;
	int32 modalDepth = 0;
	int32 runDepth = 0;
	bool quitRequested = false;
	Geometry::Point mousePosition;
	uint32 mouseButtons = 0;
	uint32 modifiers = 0;
	bool userCancel = false;
	bool fastTimers = false;
	IMouseCursor* cursor = nullptr; // one reference
	int32 hideDepth = 0;
	size_t failures = 0;
	std::vector<WindowNotice> windowNotices;
	bool takeClicks = false;
	bool windowMenuBars = false;
	ActiveDrag drag;
};

} // namespace Quillmark::UI::Platform::Headless
