#pragma once
// The window context and the window events that a window sends through it.

#include "ui/context/IWindowContext.h"

#include "core/ListenerList.h"

namespace Quillmark::UI {

namespace WindowContext {

class Impl : public Core::ReferenceImpl<ViewCategoryAdapter<IWindowContext>, int>
{
public:
	// The view context is the one of the window's root view, which owns this context.
	explicit Impl(IViewContext* viewContext) : viewContext(viewContext) {}
	Impl(const Impl&) = delete;
	Impl& operator=(const Impl&) = delete;
	~Impl() override;

	int32 notifyWindowListeners(const EventCall<IWindowListener>& call) override;
	int32 notifyWindowListenersNested(const EventCall<IWindowListener>& call) override;
	int32 notifyRenderListeners(const EventCall<IWindowRenderListener>& call) override;
	bool hasRenderListeners() override { return renderListeners != nullptr; }
	bool addRenderListener(IWindowRenderListener* listener) override;
	bool removeRenderListener(IWindowRenderListener* listener) override;
	bool hasWindowListeners() override { return windowListeners != nullptr; }
	bool addWindowListener(IWindowListener* listener) override;
	bool removeWindowListener(IWindowListener* listener) override;
	uint8 getWindowState() override { return windowState; }
	bool setWindowState(uint8 state) override;
	double getBackingScale() override { return backingScale; }
	bool setBackingScale(double scale) override;
	double getSecondScale() override { return secondScale; }
	bool setSecondScale(double value) override;

	IViewContext* getViewContext() const { return viewContext; }

private:
	IViewContext* viewContext; // not owned
	uint8 windowState = kNormal;
	double backingScale = 1.0;
	double secondScale = 0.0;
	Model::ListenerList<IWindowListener*>* windowListeners = nullptr;
	Model::ListenerList<IWindowRenderListener*>* renderListeners = nullptr;
};

// The creation of the "UI::WindowContextParam" factory: a new context added as a category to
// the view context that the argument points to.
void* create(void* argument);
void releaseCreated(void* context);

// Listener shortcuts of a view: through the window context of the view's existing context;
// false without one.
bool addWindowListener(View& view, IWindowListener* listener);
bool removeWindowListener(View& view, IWindowListener* listener);
bool addRenderListener(View& view, IWindowRenderListener* listener);
bool removeRenderListener(View& view, IWindowRenderListener* listener);

} // namespace WindowContext

// The window context of the window whose root view core this is, made (with the view's
// context) when missing; null when there is no root context.
IWindowContext* getWindowContext(View& root);

// The events a window sends, each through the window context of its root view's existing
// view context; without one nothing is sent and the result is 0 (a close is allowed).
namespace WindowEvents {

struct Record
{
	IWindowContext* context = nullptr;
	WindowEvent event;
};

// The event's state byte for a window state: 1 and 2 stay, anything else is 0.
uint8 stateCode(uint8 windowState);
// Context, view id, time and window; both states "not given".
Record make(View& root, UWindow* window);

int32 opened(View& root, UWindow* window, bool wasOpenBefore);
int32 closed(View& root, UWindow* window);
int32 destroyed(View& root, UWindow* window);
int32 becameKey(View& root, UWindow* window);
int32 resignedKey(View& root, UWindow* window);
int32 becameMain(View& root, UWindow* window);
int32 resignedMain(View& root, UWindow* window);
int32 focusControllerChanging(View& root, UWindow* window);
int32 focusControllerChanged(View& root, UWindow* window);
// The window sets its new state first and passes the state before the change.
int32 minimizedChanged(View& root, UWindow* window, uint8 stateBefore);
int32 maximizedChanged(View& root, UWindow* window, uint8 stateBefore);
int32 sizingBegan(View& root, UWindow* window);
int32 sizingEnded(View& root, UWindow* window);
int32 frameChanging(View& root, UWindow* window, bool userSizing);
int32 frameChanged(View& root, UWindow* window, bool userSizing);
int32 renderScaleChanged(View& root, double oldScale, double newScale);
// Asks the window listeners in order; the first that answers false keeps the window open.
bool canClose(View& root, UWindow* window);

} // namespace WindowEvents

} // namespace Quillmark::UI
