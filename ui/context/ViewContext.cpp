/*
 * Gives a view its context when one is first needed and carries events through it to listeners.
 * Adding a listener or a category or setting a drag observer goes through getViewContext, which
 * has the root context create an Impl; removals, queries and dispatches use just the context
 * already there. A dispatch fills in the event and wraps the listener call in a function whose
 * false answer stops the pass. Drag events go to a single observer instead, whose answer is
 * returned to the caller.
 */
#include "ui/context/ViewContext.h"

#include "ui/context/Context.h"
#include "ui/context/ContextListenerList.h"
#include "ui/layout/TypedHandle.h"

#include <cstdlib>
#include <cstring>

namespace Quillmark::UI {

namespace ViewContext {

Impl::~Impl()
{
	ContextListenerList::drop(mouseListeners);
	ContextListenerList::drop(mouseMotionListeners);
	ContextListenerList::drop(keyListeners);
	ContextListenerList::drop(viewListeners);
	ContextListenerList::drop(visibleViewSizeListeners);
	for(IViewCategory* category : categories)
		if(category)
			category->release();
}

IViewCategory* Impl::queryCategory(Core::StringView name)
{
	// Categories are asked in the order they were added, before the context's own name is
	// compared, so the first to answer wins.
	for(size_t i = 0; i < categories.count(); i++)
		if(IViewCategory* found = categories[i]->queryCategory(name))
			return found;
	if(name == Core::StringView(IViewContext::interfaceName))
		return this;
	return nullptr;
}

void Impl::attached(View* root, View* view)
{
	// Set before the categories are told and, in detached, cleared after them, so attachedView
	// names the view throughout both rounds.
	attachedView = view;
	for(size_t i = 0; i < categories.count(); i++)
		categories[i]->attached(root, view);
}

void Impl::detached(View* root, View* view)
{
	for(size_t i = 0; i < categories.count(); i++)
		categories[i]->detached(root, view);
	attachedView = nullptr;
}

bool Impl::addKeyListener(IKeyListener* listener)
{
	// A key listener that starts a second key dispatch is refused it.
	return ContextListenerList::add(keyListeners, listener, ContextListenerList::kNoNesting);
}

bool Impl::removeKeyListener(IKeyListener* listener)
{
	return ContextListenerList::remove(keyListeners, listener);
}

bool Impl::addMouseListener(IMouseListener* listener)
{
	return ContextListenerList::add(mouseListeners, listener, ContextListenerList::kNestingAllowed);
}

bool Impl::removeMouseListener(IMouseListener* listener)
{
	return ContextListenerList::remove(mouseListeners, listener);
}

bool Impl::addMouseMotionListener(IMouseMotionListener* listener)
{
	return ContextListenerList::add(mouseMotionListeners, listener, ContextListenerList::kNestingAllowed);
}

bool Impl::removeMouseMotionListener(IMouseMotionListener* listener)
{
	return ContextListenerList::remove(mouseMotionListeners, listener);
}

bool Impl::addViewListener(IViewListener* listener)
{
	return ContextListenerList::add(viewListeners, listener, ContextListenerList::kNestingAllowed);
}

bool Impl::removeViewListener(IViewListener* listener)
{
	return ContextListenerList::remove(viewListeners, listener);
}

bool Impl::addVisibleViewSizeListener(IVisibleViewSizeListener* listener)
{
	return ContextListenerList::add(visibleViewSizeListeners, listener, ContextListenerList::kNestingAllowed);
}

bool Impl::removeVisibleViewSizeListener(IVisibleViewSizeListener* listener)
{
	return ContextListenerList::remove(visibleViewSizeListeners, listener);
}

bool Impl::hasVisibleViewSizeListeners()
{
	return visibleViewSizeListeners && !visibleViewSizeListeners->isEmpty();
}

void Impl::addCategory(IViewCategory* category)
{
	// Keeps the caller's reference without adding one; removeCategory or the destructor releases
	// it.
	if(category)
		categories.add(category);
}

bool Impl::removeCategory(IViewCategory* category)
{
	if(!category || !categories.remove(category))
		return false;
	category->release();
	return true;
}

int32 Impl::callDragObserver(const EventCall<IDragObserver>& call)
{
	// No observer counts as completed, so a caller that needs an answer must set a default
	// beforehand, as dispatchDrag and dispatchDrop do.
	if(!dragObserver)
		return kNotifyCompleted;
	return call(dragObserver) ? kNotifyCompleted : kNotifyStopped;
}

int32 Impl::notifyKeyListeners(const EventCall<IKeyListener>& call)
{
	return ContextListenerList::notify(keyListeners, call);
}

int32 Impl::notifyMouseListeners(const EventCall<IMouseListener>& call)
{
	return ContextListenerList::notify(mouseListeners, call);
}

int32 Impl::notifyMouseMotionListeners(const EventCall<IMouseMotionListener>& call)
{
	return ContextListenerList::notify(mouseMotionListeners, call);
}

int32 Impl::notifyViewListeners(const EventCall<IViewListener>& call)
{
	return ContextListenerList::notify(viewListeners, call);
}

int32 Impl::notifyVisibleViewSizeListeners(const EventCall<IVisibleViewSizeListener>& call)
{
	return ContextListenerList::notify(visibleViewSizeListeners, call);
}

void* create(void* argument)
{
	auto* context = new Impl;
	if(auto* handle = static_cast<TypedHandle*>(argument))
		if(auto* view = static_cast<View*>(handle->as("UI::View")))
		{
			// The new object's first reference belongs to the caller of create, and this second
			// one is handed over to the view by setContext, which adds none itself.
			context->retain();
			setContext(*view, context);
		}
	// releaseCreated turns the void pointer back into an IViewContext, so it must be made from
	// exactly that type; an Impl pointer could hold a different address.
	return static_cast<IViewContext*>(context);
}

void releaseCreated(void* context)
{
	static_cast<IViewContext*>(context)->release();
}

bool addKeyListener(View& view, IKeyListener* listener)
{
	IViewContext* context = getViewContext(view);
	return context && context->addKeyListener(listener);
}

bool removeKeyListener(View& view, IKeyListener* listener)
{
	return view.context && view.context->removeKeyListener(listener);
}

bool addMouseListener(View& view, IMouseListener* listener)
{
	IViewContext* context = getViewContext(view);
	return context && context->addMouseListener(listener);
}

bool removeMouseListener(View& view, IMouseListener* listener)
{
	return view.context && view.context->removeMouseListener(listener);
}

bool addMouseMotionListener(View& view, IMouseMotionListener* listener)
{
	IViewContext* context = getViewContext(view);
	return context && context->addMouseMotionListener(listener);
}

bool removeMouseMotionListener(View& view, IMouseMotionListener* listener)
{
	return view.context && view.context->removeMouseMotionListener(listener);
}

bool addViewListener(View& view, IViewListener* listener)
{
	IViewContext* context = getViewContext(view);
	return context && context->addViewListener(listener);
}

bool removeViewListener(View& view, IViewListener* listener)
{
	return view.context && view.context->removeViewListener(listener);
}

bool addVisibleViewSizeListener(View& view, IVisibleViewSizeListener* listener)
{
	IViewContext* context = getViewContext(view);
	return context && context->addVisibleViewSizeListener(listener);
}

bool removeVisibleViewSizeListener(View& view, IVisibleViewSizeListener* listener)
{
	return view.context && view.context->removeVisibleViewSizeListener(listener);
}

bool hasVisibleViewSizeListeners(const View& view)
{
	return view.context && view.context->hasVisibleViewSizeListeners();
}

bool addCategory(View& view, IViewCategory* category)
{
	if(!category)
		return false;
	IViewContext* context = getViewContext(view);
	if(!context)
	{
		// The call takes over the reference even when it fails, so it must be released here.
		category->release();
		return false;
	}
	context->addCategory(category);
	return true;
}

bool removeCategory(View& view, IViewCategory* category)
{
	return view.context && view.context->removeCategory(category);
}

IViewCategory* queryCategory(const View& view, Core::StringView name)
{
	return view.context ? view.context->queryCategory(name) : nullptr;
}

void setDragObserver(View& view, IDragObserver* observer)
{
	// Clearing the observer needs no context, so a view without one is left without.
	IViewContext* context = observer ? getViewContext(view) : view.context;
	if(context)
		context->setDragObserver(observer);
}

int32 notifyViewListeners(View& view, void (IViewListener::*operation)(const ViewEvent&))
{
	if(!view.context)
		return kNotifyNoListeners;
	ViewEvent event{view.id, eventTime()};
	auto send = [&event, operation](IViewListener* listener) {
		(listener->*operation)(event);
		// View listeners cannot stop the pass.
		return true;
	};
	return view.context->notifyViewListeners(EventCall<IViewListener>(send));
}

int32 notifyVisibleViewSizeChanged(View& view)
{
	if(!view.context)
		return kNotifyNoListeners;
	ViewEvent event{view.id, eventTime()};
	auto send = [&event](IVisibleViewSizeListener* listener) {
		listener->visibleViewSizeChanged(event);
		return true;
	};
	return view.context->notifyVisibleViewSizeListeners(EventCall<IVisibleViewSizeListener>(send));
}

bool dispatchMouse(View& view, MouseEvent& event, void (IMouseListener::*operation)(MouseEvent&))
{
	// The same event can be dispatched to several views, so each dispatch names its own view, even
	// when nobody listens.
	event.viewId = view.id;
	if(!view.context)
		return event.consumed != 0;
	bool markDelivered = operation == &IMouseListener::mouseEntered;
	// Listeners are to find the mark already set, so it is written before the pass and taken back
	// below when there was no listener. Other operations leave the byte as it came.
	if(markDelivered)
		event.delivered = 1;
	auto send = [&event, operation](IMouseListener* listener) {
		(listener->*operation)(event);
		// A listener consumes the event through the shared reference, and the listeners after it
		// are skipped.
		return event.consumed == 0;
	};
	int32 result = view.context->notifyMouseListeners(EventCall<IMouseListener>(send));
	if(markDelivered && result == kNotifyNoListeners)
		event.delivered = 0;
	return event.consumed != 0;
}

bool dispatchMouseMotion(View& view, MouseEvent& event)
{
	event.viewId = view.id;
	if(!view.context)
		return event.consumed != 0;
	event.delivered = 1;
	// Read once, so a listener that changes buttonDown does not turn a drag into a move for the
	// ones after it.
	bool dragged = event.buttonDown != 0;
	auto send = [&event, dragged](IMouseMotionListener* listener) {
		if(dragged)
			listener->mouseDragged(event);
		else
			listener->mouseMoved(event);
		return event.consumed == 0;
	};
	if(view.context->notifyMouseMotionListeners(EventCall<IMouseMotionListener>(send)) == kNotifyNoListeners)
		event.delivered = 0;
	return event.consumed != 0;
}

bool dispatchKey(View& view, int32 kind, uint8 callerByte, uint32 keyCode)
{
	if(!view.context)
		return false;
	KeyEventContext key;
	key.context = view.context;
	key.event.viewId = view.id;
	key.event.time = eventTime();
	key.event.kind = kind;
	key.event.callerByte = callerByte;
	key.event.keyCode = keyCode;
	KeyEvent& event = key.event;
	auto send = [&event](IKeyListener* listener) {
		// Any kind other than kKeyUp is reported as a press.
		if(event.kind == KeyEvent::kKeyUp)
			listener->keyReleased(event);
		else
			listener->keyPressed(event);
		return event.consumed == 0;
	};
	if(key.context->notifyKeyListeners(EventCall<IKeyListener>(send)) == kNotifyNoListeners)
		return false;
	return event.consumed != 0;
}

namespace {

// Indexed by the event kind, so the order must match the values from kDragEnter to kCanAcceptDrop.
// A drop is not in it, as its answer is a byte and not a bool.
bool (IDragObserver::*const dragOperations[])(DragEvent&) = {
    &IDragObserver::dragEnter, &IDragObserver::dragLeave, &IDragObserver::dragMove, &IDragObserver::canAcceptDrop};

// The drag event of the view, or false when no observer can hear it.
bool makeDragEvent(View& view, IDragInfo* data, DragEvent& event)
{
	// Checked first, so the data object is not asked for details that nobody would read.
	if(!view.context || !view.context->getDragObserver())
		return false;
	event.context = view.context;
	event.viewId = view.id;
	event.time = eventTime();
	if(data)
		data->getDragInfo(event.details);
	return true;
}

} // namespace

bool dispatchDrag(View& view, DragEventKind kind, IDragInfo* data)
{
	DragEvent event;
	// The range is tested before the kind is used as an index. An event that cannot be sent
	// answers true for a move and false for the other kinds.
	if(kind < kDragEnter || kind > kCanAcceptDrop || !makeDragEvent(view, data, event))
		return kind == kDragMove;
	bool answer = false;
	auto operation = dragOperations[kind];
	auto send = [&event, &answer, operation](IDragObserver* observer) {
		// Kept in `answer`, because the result of callDragObserver is the same for a willing
		// observer and for none.
		answer = (observer->*operation)(event);
		return answer;
	};
	event.context->callDragObserver(EventCall<IDragObserver>(send));
	return answer;
}

uint8 dispatchDrop(View& view, IDragInfo* data)
{
	DragEvent event;
	if(!makeDragEvent(view, data, event))
		return IDragObserver::kDropRefused;
	uint8 answer = IDragObserver::kDropRefused;
	auto send = [&event, &answer](IDragObserver* observer) {
		answer = observer->drop(event);
		return answer != 0;
	};
	event.context->callDragObserver(EventCall<IDragObserver>(send));
	return answer;
}

} // namespace ViewContext

IViewContext* getViewContext(View& view)
{
	if(view.context)
		return view.context;
	IContext* root = getRootContext();
	if(!root)
		return nullptr;
	TypedHandle parameter{"UI::View", &view};
	// The context is put into the view through this handle. The returned object carries a
	// reference of its own, which the deleter drops, so the view's reference is the one that
	// remains.
	Core::ProviderRecord created = root->create(Core::ComponentRequest{"UI::ViewContextParam", &parameter});
	if(created.object)
		created.deleter(created.object);
	// Read from the view, not from the created object: it is still null when the creation failed.
	return view.context;
}

bool DragThreshold::exceeded(Geometry::IntPoint point)
{
	if(state == kExceeded)
		return true;
	if(state == kIdle)
	{
		// The first call only records where the pointer was.
		start = point;
		state = kTracking;
		return false;
	}
	// With a threshold of 4 and a start at (10, 10), (13, 13) stays below it, since each axis is
	// tested alone, while (14, 10) reaches it. The 64-bit difference keeps far apart coordinates
	// from overflowing.
	if(std::abs(static_cast<int64>(point.x) - start.x) >= threshold ||
	   std::abs(static_cast<int64>(point.y) - start.y) >= threshold)
	{
		// The state is kept, so moving back near the start still answers true.
		state = kExceeded;
		return true;
	}
	return false;
}

} // namespace Quillmark::UI
