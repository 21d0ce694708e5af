/*
 * Runs a scripted desktop in one process: the post methods queue events, and processNextEvent
 * takes one from the front, routes it and then lets the windows draw. Mouse, wheel and key events
 * pick their target from the tracking window, the modal stack, the front popup and the key window,
 * so these pointers decide who hears what. The main loop and the modal loops both turn
 * processNextEvent, so a handler may start a nested loop that drains the same queue. A running
 * drag takes over the pointer until endDrag. The window lists hold plain pointers, so a window
 * must leave through unregisterWindow, and code that calls into a window keeps a reference for the
 * call.
 */
#include "platform/headless/Controller.h"

#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "platform/host/RunLoop.h"
#include "ui/platform/IDataSource.h"
#include "ui/platform/KeyCode.h"
#include "ui/platform/KeyPlace.h"
#include "ui/platform/PlatformServices.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

namespace Quillmark::UI::Platform::Headless {

namespace ControllerDetail {

// A bit in the buttons mask, so it is tested with & and may be combined with others.
constexpr int32 kLeftButton = 1;
// Compared with the sum of the horizontal and vertical distance: a move by (3, 1) gives 4 and
// still counts as a click, (3, 2) gives 5 and does not.
constexpr double kClickSlop = 4.0;

} // namespace ControllerDetail

Controller::Controller(const Options& options) : options(options)
{
	// The reference taken below is the one the destructor gives back, whether the factory came
	// from the options or is the shared default.
	graphics = options.graphics ? options.graphics : GTK::getHiDPIBitmapDrawing().get();
	if(graphics)
		graphics->addRef();
	setMonitors(options.monitors);
}

Controller::~Controller()
{
	// Windows still alive lose their platform: they are torn down now.
	for(HeadlessWindow* window : std::vector<HeadlessWindow*>(windows))
		window->destroy();
	// Queued events hold references to windows. Members are destroyed in reverse order of
	// declaration, so left to the queue's own destructor these would be dropped after the window
	// lists are gone.
	queue.clear();
	if(cursor)
		cursor->release();
	if(graphics)
		graphics->release();
}

// ---- windows ----

std::vector<HeadlessWindow*> Controller::getWindows() const
{
	return windows;
}

// A native handle is the address of the HeadlessWindow itself, so the search compares pointers
// without following them.
HeadlessWindow* Controller::findWindow(const void* nativeHandle) const
{
	// Only handles handed out are recognised; nothing else is looked at.
	auto found = std::find(windows.begin(), windows.end(), static_cast<const HeadlessWindow*>(nativeHandle));
	return found != windows.end() && nativeHandle ? *found : nullptr;
}

HeadlessWindow* Controller::findWindowAt(const Geometry::Point& screenPoint) const
{
	// The list runs front to back, so the first hit is the topmost window. Hidden windows,
	// overlays and windows in state 1 let the point through to what lies behind.
	for(HeadlessWindow* window : windows)
		if(window->isVisible() && window->getKind() != kWindowKindOverlay && window->getWindowState() != 1 &&
		   window->containsScreenPoint(screenPoint))
			return window;
	return nullptr;
}

HeadlessWindow* Controller::getFrontPopup() const
{
	for(HeadlessWindow* window : windows)
		if(window->isVisible() && window->getKind() == kWindowKindPopup)
			return window;
	return nullptr;
}

HeadlessWindow* Controller::getModalWindow() const
{
	// A destroyed window can still be on the stack until its loop unwinds. Skipping it makes the
	// next outer modal window current at once.
	for(auto it = modalWindows.rbegin(); it != modalWindows.rend(); ++it)
		if(!(*it)->isDestroyed())
			return *it;
	return nullptr;
}

void Controller::registerWindow(HeadlessWindow* window)
{
	// New windows start behind the others until they are shown.
	windows.push_back(window);
}

void Controller::unregisterWindow(HeadlessWindow* window)
{
	// Every plain pointer to the window is cleared here except those of a running drag, which
	// dragWindowGone looks after.
	windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
	modalWindows.erase(std::remove(modalWindows.begin(), modalWindows.end(), window), modalWindows.end());
	if(keyWindow == window)
		keyWindow = nullptr;
	if(mainWindow == window)
		mainWindow = nullptr;
	if(trackingWindow == window)
		trackingWindow = nullptr;
}

void Controller::moveToFront(HeadlessWindow* window)
{
	auto found = std::find(windows.begin(), windows.end(), window);
	// A window that is not registered is left alone rather than inserted.
	if(found == windows.end())
		return;
	windows.erase(found);
	windows.insert(windows.begin(), window);
}

void Controller::activate(HeadlessWindow* window)
{
	if(!window || window->isDestroyed())
		return;
	// The state changes below call into windows, which could drop the last outside reference to
	// this one.
	IPtr<HeadlessWindow> keep(window);
	if(keyWindow && keyWindow != window)
	{
		IPtr<HeadlessWindow> previous(keyWindow);
		// Cleared before the old window is told, so code that asks during its resignation finds no
		// key window. If the new window cannot be key, it stays that way.
		keyWindow = nullptr;
		previous->setKeyState(false);
	}
	moveToFront(window);
	if(window->canBeKey())
	{
		keyWindow = window;
		window->setKeyState(true);
	}
	// Other kinds, such as popups, may become key while the main window keeps its role.
	if(window->getKind() == kWindowKindDocument || window->getKind() == kWindowKindDialog)
	{
		if(mainWindow && mainWindow != window)
			mainWindow->setMainState(false);
		mainWindow = window;
		window->setMainState(true);
	}
}

void Controller::resign(HeadlessWindow* window)
{
	// No successor is chosen: after this the role stays empty until another window is activated.
	if(keyWindow == window)
	{
		keyWindow = nullptr;
		window->setKeyState(false);
	}
	if(mainWindow == window)
	{
		mainWindow = nullptr;
		window->setMainState(false);
	}
}

void Controller::flush()
{
	for(HeadlessWindow* window : std::vector<HeadlessWindow*>(windows))
	{
		IPtr<HeadlessWindow> keep(window);
		window->flush();
	}
}

// ---- scripted input ----

void Controller::postMouse(HeadlessWindow* window, int32 kind, double x, double y, uint16 buttons, int16 modifiers)
{
	Event event;
	event.type = Event::kMouse;
	event.window = window;
	event.mouse.kind = kind;
	event.mouse.x = x;
	event.mouse.y = y;
	event.mouse.buttons = buttons;
	event.mouse.modifiers = modifiers;
	// The time is that of posting, not of dispatch. Advancing the clock between two posts sets the
	// gap that trackClickOrDrag measures.
	event.mouse.time = clock;
	queue.push_back(std::move(event));
}

void Controller::postClick(HeadlessWindow* window, double x, double y, int16 modifiers)
{
	// Both halves carry the same time, and so do two clicks posted in a row unless the clock is
	// advanced between them.
	postMouse(window, MouseEventRecord::kDown, x, y, ControllerDetail::kLeftButton, modifiers);
	postMouse(window, MouseEventRecord::kUp, x, y, ControllerDetail::kLeftButton, modifiers);
}

void Controller::postWheel(HeadlessWindow* window, double x, double y, double deltaX, double deltaY, int32 modifiers)
{
	Event event;
	event.type = Event::kWheel;
	event.window = window;
	event.wheel.x = x;
	event.wheel.y = y;
	event.wheel.deltaX = deltaX;
	event.wheel.deltaY = deltaY;
	event.wheel.modifiers = modifiers;
	event.wheel.time = clock;
	queue.push_back(std::move(event));
}

void Controller::postKey(int32 kind, uint32 key)
{
	// No window is stored: dispatchKey picks the target when the event's turn comes, so an
	// activation queued before it counts.
	Event event;
	event.type = Event::kKey;
	event.key.kind = kind;
	event.key.key = key;
	event.key.time = clock;
	queue.push_back(std::move(event));
}

void Controller::postKeyStroke(uint32 key)
{
	postKey(KeyEventRecord::kDown, key);
	postKey(KeyEventRecord::kUp, key);
}

void Controller::postDrag(HeadlessWindow* window, int32 kind, double x, double y, IDataSource* data)
{
	Event event;
	event.type = Event::kDrag;
	event.window = window;
	event.drag.kind = kind;
	event.drag.x = x;
	event.drag.y = y;
	event.drag.data = data;
	queue.push_back(std::move(event));
}

void Controller::postActivation(HeadlessWindow* window, bool active)
{
	Event event;
	event.type = Event::kActivation;
	event.window = window;
	event.active = active;
	queue.push_back(std::move(event));
}

void Controller::postJob(std::function<void()> job)
{
	Event event;
	event.type = Event::kJob;
	event.job = std::move(job);
	queue.push_back(std::move(event));
	// The main loop may be asleep in processNextEvent; waking it lets the job run without waiting
	// out the round.
	Host::RunLoop::main().wake();
}

size_t Controller::processAll(size_t limit)
{
	size_t count = 0;
	// The limit ends a script whose handlers keep posting. Events drained by a nested loop count
	// as part of the one round that started it. A drag still running when the queue empties is not
	// released here, since that takes one more processNextEvent.
	while(!queue.empty() && count < limit)
	{
		processNextEvent();
		count++;
	}
	flush();
	return count;
}

// ---- the event loop ----

bool Controller::processNextEvent()
{
	// With no input left, nobody else would let go of the button, so the drag is dropped at the
	// last known position.
	if(queue.empty() && isDragging())
		dragPointer(mousePosition, true, int16(modifiers));
	else if(!queue.empty())
	{
		// The event leaves the queue before it is dispatched: its handler may run a nested loop,
		// which must start with the next event and not meet this one again.
		Event event = std::move(queue.front());
		queue.pop_front();
		dispatch(event);
	}
	else
	{
		// Nothing scripted: the round sleeps until a timer, a watch or a wake-up (a posted
		// message, a job) has work, instead of turning at once and taking a core from the
		// threads it waits for.
		Host::RunLoop::main().runOnce(std::chrono::milliseconds(16));
	}
	flush();
	return true;
}

bool Controller::guardExpired(std::chrono::steady_clock::time_point start, const char* what)
{
	// Measured in real time, not on the scripted clock, so a test that never advances its clock
	// still ends.
	if(std::chrono::steady_clock::now() - start < options.loopGuard)
		return false;
	// With an onFailure handler fail returns, and the true answer makes the caller leave its loop;
	// without one the process aborts here.
	fail(std::string(what) + " did not end within the guard time");
	return true;
}

void Controller::run()
{
	runDepth++;
	auto start = std::chrono::steady_clock::now();
	while(!quitRequested && !guardExpired(start, "The main loop"))
		processNextEvent();
	// The innermost run uses up the request, so one quit ends one level of nested runs.
	quitRequested = false;
	runDepth--;
}

void Controller::quit()
{
	// Outside a run the request is dropped; kept, it would end the next run before its first
	// event.
	if(runDepth > 0)
		quitRequested = true;
}

void Controller::runModalLoop(HeadlessWindow& window)
{
	IPtr<HeadlessWindow> keep(&window);
	// From here on getModalWindow answers this window, and the events taken below are routed to
	// it.
	modalWindows.push_back(&window);
	auto start = std::chrono::steady_clock::now();
	while(!window.isDestroyed() && window.getModalState() == 0)
	{
		if(guardExpired(start, "A modal loop"))
		{
			window.runModal(2);
			break;
		}
		processNextEvent();
	}
	// Searches from the back, so with the stack A, B, A the loop for A removes the last entry. A
	// reverse iterator's base lies one past its element, hence the std::next. The entry can be
	// gone already, through modalStateChanged or unregisterWindow.
	auto found = std::find(modalWindows.rbegin(), modalWindows.rend(), &window);
	if(found != modalWindows.rend())
		modalWindows.erase(std::next(found).base());
}

void Controller::modalStateChanged(IWindow* window, bool entering)
{
	// The depth follows every call, even for a window that is not one of ours; only the stack
	// below needs a registered one.
	modalDepth += entering ? 1 : -1;
	HeadlessWindow* headless = nullptr;
	for(HeadlessWindow* candidate : windows)
		if(static_cast<IWindow*>(candidate) == window)
			headless = candidate;
	if(headless)
	{
		// State 0 is what runModalLoop turns on, and that loop pushes and removes its own entry,
		// so a window in that state is left alone here.
		if(entering && headless->getModalState() == 1)
			modalWindows.push_back(headless);
		else if(!entering && headless->getModalState() != 0)
			modalWindows.erase(std::remove(modalWindows.begin(), modalWindows.end(), headless), modalWindows.end());
	}
	// A listener may add or remove listeners while it is called. The copy keeps the iteration
	// valid, and the lookup skips one removed in the meantime; one added now first hears the next
	// change.
	for(IModalModeListener* listener : std::vector<IModalModeListener*>(modalListeners))
		if(std::find(modalListeners.begin(), modalListeners.end(), listener) != modalListeners.end())
			listener->modalModeChanged(window, entering);
}

void Controller::addModalModeListener(IModalModeListener* listener)
{
	// A second registration is ignored, so one removal is always enough.
	if(listener && std::find(modalListeners.begin(), modalListeners.end(), listener) == modalListeners.end())
		modalListeners.push_back(listener);
}

void Controller::removeModalModeListener(IModalModeListener* listener)
{
	modalListeners.erase(std::remove(modalListeners.begin(), modalListeners.end(), listener), modalListeners.end());
}

bool Controller::waitForKeyUp(uint32 key)
{
	// Only key events are read, and they are consumed; a queue without one answers false, as
	// nothing else could ever release the key.
	for(auto it = queue.begin(); it != queue.end();)
	{
		if(it->type != Event::kKey)
		{
			++it;
			continue;
		}
		// Copied first, because the erase destroys the event. With "down K, mouse move, up K"
		// queued and K asked for, both key events go, the move stays and the answer is true; a
		// different key is consumed too and answers false.
		KeyEventRecord record = it->key;
		it = queue.erase(it);
		if(!isSameKey(record.key, key))
			return false;
		if(record.kind == KeyEventRecord::kUp)
			return true;
	}
	return false;
}

int32 Controller::trackClickOrDrag()
{
	// Nothing is waited for: only what is already queued is looked at. With the clock at 1000 and
	// a double-click time of 500, a press stamped 1500 still counts, while a mouse event stamped
	// 1501 ends the search and stays queued.
	uint64 deadline = clock + options.doubleClickTime;
	Geometry::Point start = mousePosition;
	Geometry::Point position = start;
	for(auto it = queue.begin(); it != queue.end();)
	{
		if(it->type != Event::kMouse)
		{
			++it;
			continue;
		}
		const MouseEventRecord record = it->mouse;
		if(record.time > deadline)
			return 0;
		if(record.kind == MouseEventRecord::kDown && (record.buttons & ControllerDetail::kLeftButton))
		{
			queue.erase(it);
			return 1;
		}
		// Moves are consumed even within the slop and do not update mousePosition. Releases fall
		// through to the end of the loop and stay queued for normal dispatch.
		if(record.kind == MouseEventRecord::kMove)
		{
			Geometry::Point screen{record.x, record.y};
			if(it->window)
				it->window->convertToScreen(screen);
			position = screen;
			it = queue.erase(it);
			if(std::abs(start.x - position.x) + std::abs(start.y - position.y) > ControllerDetail::kClickSlop)
				return 0;
			continue;
		}
		++it;
	}
	return 0;
}

char16 Controller::translateVirtualKey(uint32 placeCode)
{
	// The headless keyboard has the US layout.
	const UI::Platform::KeyPlace* place = UI::Platform::findKeyPlace(placeCode);
	return place ? place->usCharacter : 0;
}

bool Controller::isSameKey(uint32 a, uint32 b)
{
	return UI::Platform::isSameKey(a, b);
}

// ---- routing ----

Geometry::Point Controller::toWindow(HeadlessWindow& window, const Geometry::Point& screen) const
{
	Geometry::Point point = screen;
	window.convertFromScreen(point);
	return point;
}

void Controller::dispatch(Event& event)
{
	switch(event.type)
	{
	case Event::kMouse: dispatchMouse(event); break;
	case Event::kKey: dispatchKey(event); break;
	case Event::kWheel:
	{
		Geometry::Point screen{event.wheel.x, event.wheel.y};
		if(event.window)
			event.window->convertToScreen(screen);
		// A press in progress or a modal window takes the wheel, wherever it was aimed, except
		// when it was aimed at the front popup.
		HeadlessWindow* target = trackingWindow ? trackingWindow : getModalWindow();
		if(!target || (event.window && event.window.get() == getFrontPopup()))
			target = event.window ? event.window.get() : findWindowAt(screen);
		if(!target || !target->getPeer())
			break;
		IPtr<HeadlessWindow> keep(target);
		WheelEventRecord record = event.wheel;
		// The target may differ from the window the event was posted for, so the point goes
		// through screen coordinates into the target's own.
		Geometry::Point local = toWindow(*target, screen);
		record.x = local.x;
		record.y = local.y;
		IPtr<IWindowPeer>(target->getPeer())->onMouseWheel(record);
		break;
	}
	case Event::kDrag:
		if(event.window && event.window->getPeer())
		{
			int32 result = 0;
			IPtr<IWindowPeer>(event.window->getPeer())->onDragEvent(event.drag, result);
		}
		break;
	case Event::kActivation:
		if(event.window && !event.window->isDestroyed())
		{
			if(event.active)
				activate(event.window);
			else
				resign(event.window);
		}
		break;
	case Event::kJob:
		if(event.job)
			event.job();
		break;
	}
}

void Controller::sendMouse(HeadlessWindow& window, MouseEventRecord record)
{
	IPtr<HeadlessWindow> keep(&window);
	// Native-control stand-ins are hit before the views; the one that took a press keeps the
	// mouse until the release.
	INativeStandIn* standIn = window.getTrackingStandIn();
	if(!standIn && record.kind == MouseEventRecord::kDown)
		for(auto it = window.getStandIns().rbegin(); it != window.getStandIns().rend(); ++it)
		{
			Geometry::Rect frame = (*it)->getStandInFrame();
			if((*it)->isStandInVisible() && record.x >= frame.left() && record.x < frame.right() &&
			   record.y >= frame.top() && record.y < frame.bottom())
			{
				standIn = *it;
				break;
			}
		}
	if(standIn)
	{
		window.setTrackingStandIn(record.kind == MouseEventRecord::kUp ? nullptr : standIn);
		if(standIn->onStandInMouse(record))
			return;
	}
	if(IWindowPeer* peer = window.getPeer())
		IPtr<IWindowPeer>(peer)->onMouseEvent(record);
}

void Controller::dispatchMouse(Event& event)
{
	MouseEventRecord record = event.mouse;
	Geometry::Point screen{record.x, record.y};
	if(event.window)
		event.window->convertToScreen(screen);
	// The input state is updated before any routing, so handlers that ask for it see this event's
	// values.
	mousePosition = screen;
	// The step through uint16 prevents sign extension: -1 becomes 0xFFFF and not 0xFFFFFFFF.
	modifiers = uint32(uint16(record.modifiers));
	if(record.kind == MouseEventRecord::kDown)
		mouseButtons |= record.buttons;
	else if(record.kind == MouseEventRecord::kUp)
		mouseButtons &= ~uint32(record.buttons);
	// A running drag takes the pointer: the windows hear drag events instead.
	if(isDragging())
	{
		// Presses during a drag are swallowed; they change only the button state above.
		if(record.kind == MouseEventRecord::kMove || record.kind == MouseEventRecord::kUp)
			dragPointer(screen, record.kind == MouseEventRecord::kUp, record.modifiers);
		return;
	}

	HeadlessWindow* eventWindow = event.window ? event.window.get() : findWindowAt(screen);
	if(eventWindow && eventWindow->isDestroyed())
		eventWindow = nullptr;
	HeadlessWindow* modal = getModalWindow();
	HeadlessWindow* target = eventWindow;
	if(trackingWindow)
	{
		// Happens when a second button goes down over another window while the first is still
		// held.
		if(eventWindow && eventWindow != trackingWindow && record.kind == MouseEventRecord::kDown)
		{
			// The tracking window learns of the click outside first.
			IPtr<HeadlessWindow> tracking(trackingWindow);
			MouseEventRecord outside = record;
			Geometry::Point local = toWindow(*tracking, screen);
			outside.x = local.x;
			outside.y = local.y;
			sendMouse(*tracking, outside);
			target = modal ? modal : eventWindow;
		}
		else
			target = trackingWindow;
	}
	else if(modal)
	{
		// The modal window takes input aimed at any other window, except for the front popup, such
		// as a menu opened above it.
		HeadlessWindow* popup = getFrontPopup();
		target = popup && popup == eventWindow ? popup : modal;
	}
	if(!target)
		return;
	IPtr<HeadlessWindow> keep(target);
	if(record.kind == MouseEventRecord::kDown)
	{
		// Moves and the release now go to this window even when the pointer leaves it. While a
		// modal window is up, a press makes only that window key, so a popup above it does not
		// take the keyboard.
		trackingWindow = target;
		if(target != keyWindow && target->canBeKey() && (!modal || modal == target))
			activate(target);
	}
	Geometry::Point local = toWindow(*target, screen);
	record.x = local.x;
	record.y = local.y;
	sendMouse(*target, record);
	// Cleared after delivery, and only once every button is up: with buttons 1 and 2 held the mask
	// is 3, and releasing 1 leaves 2, so tracking goes on.
	if(record.kind == MouseEventRecord::kUp && mouseButtons == 0)
		trackingWindow = nullptr;
}

// ---- the platform drag ----

bool Controller::beginDrag(HeadlessWindow& source, IDataSource* data, IStartDragCallback* callback)
{
	// The callback is also what isDragging tests, so a drag without one could not be told from
	// none.
	if(isDragging() || !callback || source.isDestroyed())
		return false;
	drag.data = data;
	drag.callback = callback;
	drag.source = &source;
	// With no window under it yet, the first move sends an enter even to the source window.
	drag.over = nullptr;
	return true;
}

int32 Controller::sendDrag(HeadlessWindow& window, int32 kind, const Geometry::Point& screen, int16 dragModifiers)
{
	IPtr<HeadlessWindow> keep(&window);
	if(window.isDestroyed() || !window.getPeer())
		return 3;
	DragEventRecord record;
	record.kind = kind;
	record.data = drag.data.get();
	Geometry::Point local = toWindow(window, screen);
	record.x = local.x;
	record.y = local.y;
	record.value = dragModifiers;
	// Stands when the handler sets nothing; dragPointer turns it into outcome 0.
	int32 result = 3;
	IPtr<IWindowPeer>(window.getPeer())->onDragEvent(record, result);
	return result;
}

void Controller::dragPointer(const Geometry::Point& screen, bool release, int16 dragModifiers)
{
	HeadlessWindow* under = findWindowAt(screen);
	if(under != drag.over.get())
	{
		if(IPtr<HeadlessWindow> left = drag.over)
		{
			// Cleared before the leave is sent, so a handler that ends the drag from there does
			// not cause a second leave. Handlers can end the drag at each step, hence the repeated
			// isDragging checks.
			drag.over = nullptr;
			sendDrag(*left, 0, screen, dragModifiers);
		}
		if(!isDragging())
			return;
		// Moving from A to B sends A the leave (kind 0), then B an enter and a move; on a release
		// B gets an enter and a drop.
		drag.over = under;
		if(under)
			sendDrag(*under, DragEventRecord::kEnter, screen, dragModifiers);
	}
	if(!isDragging())
		return;
	if(IPtr<HeadlessWindow> over = drag.over)
	{
		const int32 operation = sendDrag(*over, release ? DragEventRecord::kDrop : DragEventRecord::kMove, screen,
		                                 dragModifiers);
		if(release)
		{
			// The drop ended the visit already; the window hears no leave.
			drag.over = nullptr;
			// Translates the window's operation to the callback's outcome: 1 and 2 stay, 4 becomes
			// 3, anything else is 0. If the drop handler has ended the drag itself, endDrag
			// returns at once.
			endDrag(operation == 1 ? 1 : operation == 2 ? 2 : operation == 4 ? 3 : 0);
		}
	}
	else if(release)
		endDrag(0);
}

void Controller::endDrag(int32 outcome)
{
	if(!isDragging())
		return;
	// The drag is taken out and reset before anyone is told, so isDragging is already false in the
	// callback and a new drag can begin there. The local copy keeps the callback alive for the
	// call.
	ActiveDrag ended = std::move(drag);
	drag = ActiveDrag();
	if(ended.over)
		sendDrag(*ended.over, 0, mousePosition, int16(modifiers));
	ended.callback->onDragEnded(outcome);
}

void Controller::postDragEnd(int32 outcome)
{
	// Takes its turn behind the events already queued; if the drag is over by then, endDrag does
	// nothing.
	postJob([this, outcome] { endDrag(outcome); });
}

void Controller::dragWindowGone(HeadlessWindow& window)
{
	// Done first, so that ending the drag below does not send a leave to the window that is going.
	if(drag.over.get() == &window)
		drag.over = nullptr;
	if(isDragging() && drag.source == &window)
		endDrag(0);
}

void Controller::dispatchKey(Event& event)
{
	// The top byte of the packed key holds the modifiers: 0x02000041 gives 0x02.
	modifiers = (event.key.key >> 24) & 0xFF;
	// The capture sees keys before any window, as the toolkit's own does.
	if(IPtr<IKeyboardCaptureHandler> capture = keyboardCapture)
	{
		bool handled = false;
		capture->onCapturedKey(event.key, handled);
		if(handled)
			return;
	}
	// The window that holds the mouse comes before the modal one, and the key window hears keys
	// only when neither exists.
	HeadlessWindow* target = trackingWindow ? trackingWindow : getModalWindow();
	if(!target)
		target = keyWindow;
	if(!target)
		return;
	IPtr<HeadlessWindow> keep(target);
	for(INativeStandIn* standIn : std::vector<INativeStandIn*>(target->getStandIns()))
		if(standIn->hasStandInFocus() && standIn->onStandInKey(event.key))
			return;
	if(IWindowPeer* peer = target->getPeer())
		IPtr<IWindowPeer>(peer)->onKeyEvent(event.key);
}

// ---- cursor ----

void Controller::setCursor(IMouseCursor* value)
{
	// Setting the same cursor again leaves its reference count alone; null drops the current one.
	if(value == cursor)
		return;
	if(value)
		value->addRef();
	if(cursor)
		cursor->release();
	cursor = value;
}

// ---- monitors ----

void Controller::setMonitors(const std::vector<Monitor>& table)
{
	monitors = table;
	// Keeps the table from ever being empty, which getWorkAreaAt relies on when it falls back to
	// the first monitor.
	if(monitors.empty())
		monitors.push_back({{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1080}}, options.backingScale});
}

Geometry::Rect Controller::getWorkAreaAt(const Geometry::Point& point, bool frameArea) const
{
	for(const Monitor& monitor : monitors)
	{
		const Geometry::Rect& frame = monitor.frame;
		// Right and bottom edges belong to the neighbour: with monitors at 0 to 1920 and 1920 to
		// 3840, x = 1920 is on the second.
		if(point.x >= frame.left() && point.x < frame.right() && point.y >= frame.top() && point.y < frame.bottom())
			return frameArea ? monitor.frame : monitor.workArea;
	}
	return frameArea ? monitors.front().frame : monitors.front().workArea;
}

// ---- failures ----

void Controller::fail(const std::string& text)
{
	// Counted before the handler runs, so the handler already sees this failure in
	// getFailureCount.
	failures++;
	if(options.onFailure)
	{
		options.onFailure(text);
		return;
	}
	std::fprintf(stderr, "headless platform: %s\n", text.c_str());
	std::abort();
}

} // namespace Quillmark::UI::Platform::Headless
