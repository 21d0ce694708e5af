#pragma once
// The view context and the view's event entries: the toolkit sends every view event through
// these functions, whose listeners see it before the view's own handlers do.

#include "core/ArrayList.h"
#include "core/ListenerList.h"
#include "ui/context/IViewContext.h"
#include "ui/context/View.h"

namespace Quillmark::UI {

namespace ViewContext {

class Impl : public Core::ReferenceImpl<IViewContext, int>
{
public:
	Impl() = default;
	Impl(const Impl&) = delete;
	Impl& operator=(const Impl&) = delete;
	// Releases every category; a listener list that is dispatching is handed to its pass.
	~Impl() override;

	IViewCategory* queryCategory(Core::StringView name) override;
	void attached(View* root, View* view) override;
	void detached(View* root, View* view) override;

	View* getAttachedView() override { return attachedView; }
	void setDragObserver(IDragObserver* observer) override { dragObserver = observer; }
	IDragObserver* getDragObserver() override { return dragObserver; }
	bool addKeyListener(IKeyListener* listener) override;
	bool removeKeyListener(IKeyListener* listener) override;
	bool addMouseListener(IMouseListener* listener) override;
	bool removeMouseListener(IMouseListener* listener) override;
	bool addMouseMotionListener(IMouseMotionListener* listener) override;
	bool removeMouseMotionListener(IMouseMotionListener* listener) override;
	bool addViewListener(IViewListener* listener) override;
	bool removeViewListener(IViewListener* listener) override;
	bool addVisibleViewSizeListener(IVisibleViewSizeListener* listener) override;
	bool removeVisibleViewSizeListener(IVisibleViewSizeListener* listener) override;
	bool hasVisibleViewSizeListeners() override;
	void addCategory(IViewCategory* category) override;
	bool removeCategory(IViewCategory* category) override;

	int32 callDragObserver(const EventCall<IDragObserver>& call) override;
	int32 notifyKeyListeners(const EventCall<IKeyListener>& call) override;
	int32 notifyMouseListeners(const EventCall<IMouseListener>& call) override;
	int32 notifyMouseMotionListeners(const EventCall<IMouseMotionListener>& call) override;
	int32 notifyViewListeners(const EventCall<IViewListener>& call) override;
	int32 notifyVisibleViewSizeListeners(const EventCall<IVisibleViewSizeListener>& call) override;

private:
	View* attachedView = nullptr;
	IDragObserver* dragObserver = nullptr;
	Model::ListenerList<IMouseListener*>* mouseListeners = nullptr;
	Model::ListenerList<IMouseMotionListener*>* mouseMotionListeners = nullptr;
	Model::ListenerList<IKeyListener*>* keyListeners = nullptr;
	Model::ListenerList<IViewListener*>* viewListeners = nullptr;
	Model::ListenerList<IVisibleViewSizeListener*>* visibleViewSizeListeners = nullptr;
	Structures::ArrayList<IViewCategory*> categories;
};

// The creation of the "UI::ViewContextParam" factory: a new context, stored into the core that
// the argument (a TypedHandle of "UI::View") names.
void* create(void* argument);
// The releaser of created contexts.
void releaseCreated(void* context);

// Listener and category shortcuts. The adds make the context when it is missing (and answer
// false when there is no root context to make it); the others do nothing without one.
bool addKeyListener(View& view, IKeyListener* listener);
bool removeKeyListener(View& view, IKeyListener* listener);
bool addMouseListener(View& view, IMouseListener* listener);
bool removeMouseListener(View& view, IMouseListener* listener);
bool addMouseMotionListener(View& view, IMouseMotionListener* listener);
bool removeMouseMotionListener(View& view, IMouseMotionListener* listener);
bool addViewListener(View& view, IViewListener* listener);
bool removeViewListener(View& view, IViewListener* listener);
bool addVisibleViewSizeListener(View& view, IVisibleViewSizeListener* listener);
bool removeVisibleViewSizeListener(View& view, IVisibleViewSizeListener* listener);
bool hasVisibleViewSizeListeners(const View& view);
// Takes the caller's reference (released when no context can be made).
bool addCategory(View& view, IViewCategory* category);
bool removeCategory(View& view, IViewCategory* category);
IViewCategory* queryCategory(const View& view, Core::StringView name);
void setDragObserver(View& view, IDragObserver* observer);

// Event entries. Listeners may add and remove listeners, children and even the view itself
// while they are called: nothing of the view is touched after its listeners ran.

// Sends a view event (opened, closed, focus, shown, hidden, sized, moved, attached,
// removing, removed, destroyed) to every view listener.
int32 notifyViewListeners(View& view, void (IViewListener::*operation)(const ViewEvent&));
int32 notifyVisibleViewSizeChanged(View& view);
// Mouse listeners up to the first that consumes the event; true when the view's own handling
// is to be skipped. Mouse-entered is marked delivered while it has listeners.
bool dispatchMouse(View& view, MouseEvent& event, void (IMouseListener::*operation)(MouseEvent&));
// Moved, or dragged with a button down; marked delivered while it has listeners.
bool dispatchMouseMotion(View& view, MouseEvent& event);
// Key listeners up to the first that consumes the key; true when one did.
bool dispatchKey(View& view, int32 kind, uint8 callerByte, uint32 keyCode);

enum DragEventKind : int32
{
	kDragEnter,
	kDragLeave,
	kDragMove,
	kCanAcceptDrop
};

// The observer's answer; without context or observer false, except for a move (true).
bool dispatchDrag(View& view, DragEventKind kind, IDragInfo* data);
// The observer's drop byte; 0 without context or observer.
uint8 dispatchDrop(View& view, IDragInfo* data);

} // namespace ViewContext

// The view's context, made through the root context's "UI::ViewContextParam" factory when it
// has none; null when there is no root context.
IViewContext* getViewContext(View& view);

// Tells whether a pointer has moved far enough from where a press started to begin a drag.
struct DragThreshold
{
	enum State : uint8
	{
		kIdle = 0,
		kTracking = 1,
		kExceeded = 2
	};

	explicit DragThreshold(int32 threshold) : threshold(threshold) {}

	// The first point is the start; later points exceed the threshold when they are that far
	// away in x or y, and from then on every point does.
	bool exceeded(Geometry::IntPoint point);

	int32 threshold;
	Geometry::IntPoint start;
	uint8 state = kIdle;
};

} // namespace Quillmark::UI
