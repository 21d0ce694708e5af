/*
 * Keeps the state of one window (state byte, two scales, listener lists) as a category of its root
 * view's context, and turns window changes into events for the listeners. An event function looks
 * the window context up through the root view, fills a record on the stack and runs the listener
 * pass while that record lives. Only getWindowContext makes a missing context; the listener
 * shortcuts and event functions merely look for one. State events read the state stored in the
 * context, so setWindowState has to run before the event that reports the change.
 */
#include "ui/context/WindowContext.h"

#include "ui/context/Context.h"
#include "ui/context/ContextListenerList.h"
#include "ui/context/View.h"
#include "ui/context/ViewContext.h"

#include <cfloat>
#include <cmath>

namespace Quillmark::UI {

namespace WindowContext {

// The view context pointer is not released here: it was stored without a reference, since the view
// context holds this object and a reference back would keep both alive.
Impl::~Impl()
{
	ContextListenerList::drop(windowListeners);
	ContextListenerList::drop(renderListeners);
}

int32 Impl::notifyWindowListeners(const EventCall<IWindowListener>& call)
{
	return ContextListenerList::notify(windowListeners, call);
}

// Lifts the list's nesting policy for one pass, so that a listener may start another pass on the
// same list. An inner call finds the policy already lifted and puts that same value back, so the
// outer pass stays nestable and only the outermost call restores the original policy.
int32 Impl::notifyWindowListenersNested(const EventCall<IWindowListener>& call)
{
	// The local copy lets the code tell after the pass whether the member still points to the same
	// list.
	Model::ListenerList<IWindowListener*>* list = windowListeners;
	if(!list)
		return kNotifyNoListeners;
	uint8 policy = list->nestingPolicy();
	list->setNestingPolicy(ContextListenerList::kNestingAllowed);
	int32 result = ContextListenerList::notify(list, call);
	// The pass may have ended the context's hold on the list (and the list with it).
	if(windowListeners == list)
		list->setNestingPolicy(policy);
	return result;
}

int32 Impl::notifyRenderListeners(const EventCall<IWindowRenderListener>& call)
{
	return ContextListenerList::notify(renderListeners, call);
}

bool Impl::addRenderListener(IWindowRenderListener* listener)
{
	return ContextListenerList::add(renderListeners, listener, ContextListenerList::kNoNesting);
}

bool Impl::removeRenderListener(IWindowRenderListener* listener)
{
	return ContextListenerList::remove(renderListeners, listener);
}

// The list's normal policy refuses nesting; notifyWindowListenersNested lifts it just for its own
// pass.
bool Impl::addWindowListener(IWindowListener* listener)
{
	return ContextListenerList::add(windowListeners, listener, ContextListenerList::kNoNesting);
}

bool Impl::removeWindowListener(IWindowListener* listener)
{
	return ContextListenerList::remove(windowListeners, listener);
}

// Stores the state without telling any listener; sending the matching window event is left to the
// caller. False means the state was already set.
bool Impl::setWindowState(uint8 state)
{
	if(state == windowState)
		return false;
	windowState = state;
	return true;
}

bool Impl::setBackingScale(double scale)
{
	if(std::fabs(scale - backingScale) <= DBL_EPSILON)
		return false;
	// Built before the member is overwritten, because it takes the old scale from there: going
	// from 1.0 to 2.0 sends 1.0 as old and 2.0 as new.
	ScaleEvent event{eventTime(), backingScale, scale};
	// Stored before the pass, so a listener that reads the scale gets the new one, and one that
	// sets the same scale again returns early instead of recursing.
	backingScale = scale;
	// A listener may set the scale again from inside its call: that pass is served too.
	auto send = [&event](IWindowListener* listener) {
		listener->backingScaleChanged(event);
		return true;
	};
	notifyWindowListenersNested(EventCall<IWindowListener>(send));
	return true;
}

// Unlike the backing scale, a change here is only stored and reported by the result; no listener
// is called.
bool Impl::setSecondScale(double value)
{
	if(std::fabs(value - secondScale) <= DBL_EPSILON)
		return false;
	secondScale = value;
	return true;
}

void* create(void* argument)
{
	auto* viewContext = static_cast<IViewContext*>(argument);
	auto* context = new Impl(viewContext);
	if(viewContext)
	{
		// The view context gets this reference, while the creator's own goes with the returned
		// pointer until releaseCreated gives it up.
		context->retain();
		viewContext->addCategory(context);
	}
	// Cast to the interface before it becomes void*, because releaseCreated casts back to exactly
	// that type.
	return static_cast<IWindowContext*>(context);
}

void releaseCreated(void* context)
{
	static_cast<IWindowContext*>(context)->release();
}

namespace {

// Returns a borrowed pointer, null when the view has no window context. Adding a listener through
// the shortcuts below then returns false and registers nothing, so getWindowContext has to have
// run for the root view first.
IWindowContext* existingWindowContext(const View& view)
{
	return queryCategory<IWindowContext>(view.context);
}

} // namespace

bool addWindowListener(View& view, IWindowListener* listener)
{
	IWindowContext* context = existingWindowContext(view);
	return context && context->addWindowListener(listener);
}

bool removeWindowListener(View& view, IWindowListener* listener)
{
	IWindowContext* context = existingWindowContext(view);
	return context && context->removeWindowListener(listener);
}

bool addRenderListener(View& view, IWindowRenderListener* listener)
{
	IWindowContext* context = existingWindowContext(view);
	return context && context->addRenderListener(listener);
}

bool removeRenderListener(View& view, IWindowRenderListener* listener)
{
	IWindowContext* context = existingWindowContext(view);
	return context && context->removeRenderListener(listener);
}

} // namespace WindowContext

IWindowContext* getWindowContext(View& root)
{
	IViewContext* viewContext = getViewContext(root);
	if(!viewContext)
		return nullptr;
	if(auto* found = queryCategory<IWindowContext>(viewContext))
		return found;
	IContext* rootContext = getRootContext();
	if(!rootContext)
		return nullptr;
	Core::ProviderRecord created = rootContext->create(Core::ComponentRequest{"UI::WindowContextParam", viewContext});
	// Gives up the creator's reference at once; the object lives on through the one the view
	// context holds, and the query below fetches it from there.
	if(created.object)
		created.deleter(created.object);
	return queryCategory<IWindowContext>(viewContext);
}

namespace WindowEvents {

namespace {

// Asks for the window's current state in place of a fixed byte.
constexpr int32 kCurrentState = -1;

// The marker is -1 in an int32, so it cannot collide with a real state byte from 0 to 255.
uint8 resolveState(const Record& record, int32 state)
{
	if(state != kCurrentState)
		return static_cast<uint8>(state);
	return record.context ? stateCode(record.context->getWindowState()) : uint8(kWindowNormal);
}

int32 sendWindowEvent(View& root, UWindow* window, void (IWindowListener::*operation)(const WindowEvent&),
                      int32 before, int32 after)
{
	Record record = make(root, window);
	if(!record.context)
		return kNotifyNoListeners;
	// Both states are fixed before the pass, so every listener sees the same pair even if an
	// earlier one changes the window state.
	record.event.stateBefore = resolveState(record, before);
	record.event.stateAfter = resolveState(record, after);
	const WindowEvent& event = record.event;
	auto send = [&event, operation](IWindowListener* listener) {
		(listener->*operation)(event);
		// Always true, so no listener can end the pass for the ones after it; only canClose lets
		// an answer do that.
		return true;
	};
	return record.context->notifyWindowListeners(EventCall<IWindowListener>(send));
}

} // namespace

uint8 stateCode(uint8 windowState)
{
	if(windowState == IWindowContext::kMaximized)
		return kWindowMaximized;
	if(windowState == IWindowContext::kMinimized)
		return kWindowMinimized;
	return kWindowNormal;
}

Record make(View& root, UWindow* window)
{
	Record record;
	record.context = queryCategory<IWindowContext>(root.context);
	record.event.viewId = root.id;
	record.event.time = eventTime();
	record.event.window = window;
	return record;
}

// A first opening goes from "not opened" to the current state, a reopening from "closed" to the
// current state.
int32 opened(View& root, UWindow* window, bool wasOpenBefore)
{
	return sendWindowEvent(root, window, &IWindowListener::windowOpened, wasOpenBefore ? kWindowClosed : kWindowNotOpened,
	                       kCurrentState);
}

int32 closed(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::windowClosed, kCurrentState, kWindowClosed);
}

int32 destroyed(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::windowDestroyed, kCurrentState, kCurrentState);
}

int32 becameKey(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::windowBecomesKey, kCurrentState, kCurrentState);
}

int32 resignedKey(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::windowResignsKey, kCurrentState, kCurrentState);
}

int32 becameMain(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::windowBecomesMain, kCurrentState, kCurrentState);
}

int32 resignedMain(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::windowResignsMain, kCurrentState, kCurrentState);
}

int32 focusControllerChanging(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::focusControllerChanging, kCurrentState, kCurrentState);
}

int32 focusControllerChanged(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::focusControllerChanged, kCurrentState, kCurrentState);
}

// The old state must come from the caller, as the context already holds the new one: after
// setWindowState(kMinimized), passing kNormal sends normal as before and minimized as after.
int32 minimizedChanged(View& root, UWindow* window, uint8 stateBefore)
{
	return sendWindowEvent(root, window, &IWindowListener::windowMinimizedChanged, stateCode(stateBefore), kCurrentState);
}

int32 maximizedChanged(View& root, UWindow* window, uint8 stateBefore)
{
	return sendWindowEvent(root, window, &IWindowListener::windowMaximizedChanged, stateCode(stateBefore), kCurrentState);
}

int32 sizingBegan(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::windowSizingBegan, kCurrentState, kWindowLiveSizing);
}

int32 sizingEnded(View& root, UWindow* window)
{
	return sendWindowEvent(root, window, &IWindowListener::windowSizingEnded, kWindowLiveSizing, kCurrentState);
}

// During a user's resize the states chain up: sizingBegan goes from current to live sizing,
// frameChanging from live sizing to frame setting, frameChanged back to live sizing, and
// sizingEnded to current. Without a user's resize, the current state takes the place of live
// sizing.
int32 frameChanging(View& root, UWindow* window, bool userSizing)
{
	return sendWindowEvent(root, window, &IWindowListener::windowFrameChanging,
	                       userSizing ? kWindowLiveSizing : kCurrentState, kWindowFrameSetting);
}

int32 frameChanged(View& root, UWindow* window, bool userSizing)
{
	return sendWindowEvent(root, window, &IWindowListener::windowFrameChanged, kWindowFrameSetting,
	                       userSizing ? kWindowLiveSizing : kCurrentState);
}

// Neither compares nor stores the scales; both are passed on as given. The nested pass serves a
// listener that causes another scale change from inside its call.
int32 renderScaleChanged(View& root, double oldScale, double newScale)
{
	IWindowContext* context = queryCategory<IWindowContext>(root.context);
	if(!context)
		return kNotifyNoListeners;
	ScaleEvent event{eventTime(), oldScale, newScale};
	auto send = [&event](IWindowListener* listener) {
		listener->renderScaleChanged(event);
		return true;
	};
	return context->notifyWindowListenersNested(EventCall<IWindowListener>(send));
}

bool canClose(View& root, UWindow* window)
{
	Record record = make(root, window);
	if(!record.context)
		return true;
	record.event.stateBefore = resolveState(record, kCurrentState);
	record.event.stateAfter = kWindowCloseRequested;
	const WindowEvent& event = record.event;
	// Stays true when no listener is asked, so a window without listeners may close.
	bool answer = true;
	auto ask = [&event, &answer](IWindowListener* listener) {
		answer = listener->windowCanClose(event);
		// The answer also steers the pass: a false ends it, which keeps a later listener from
		// overwriting the refusal with true.
		return answer;
	};
	record.context->notifyWindowListeners(EventCall<IWindowListener>(ask));
	return answer;
}

} // namespace WindowEvents

} // namespace Quillmark::UI
