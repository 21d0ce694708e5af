#include "gui/window/UWindow.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/view/InnerResizeHandler.h"
#include "gui/view/UViewCore.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "ui/context/IParallelJobQueue.h"
#include "ui/context/IWindowContext.h"
#include "ui/context/ViewListeners.h"
#include "ui/context/WindowContext.h"
#include "ui/platform/DirtyRectList.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/MacFactory.h"
#include "ui/platform/WindowPeer.h"
#include "base/FMessage.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "graphics/gtk/PhysicalDevice.h"
#include "platform/host/flatcanvas/IDrawDevice.h"

#include <cmath>

#include <algorithm>

namespace Quillmark {

SW_DEFINE_CLASS(UWindow, UView)

UWindow::UWindow()
{
	markAsWindow();
}

UWindow::UWindow(const Rect& rect, uint32 style, const char16* title)
: UView(rect, nullptr), title(title ? title : u""), style(style)
{
	markAsWindow();
}

UWindow::~UWindow()
{
	forgetExclusiveRedraw();
	// The platform window goes first: its peer must not reach a window that is half gone.
	destroyPlatformWindow();
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
		desktop->forgetWindow(this);
	// Whoever still keeps this window hears of it now, not through a dangling pointer later.
	notifyClosed();
	// The children go first, while the window can still be told that they leave.
	removeAllViews();
}

void UWindow::notifyClosed()
{
	std::vector<ICloseWindowNotification*> told;
	told.swap(closeNotifications);
	for(ICloseWindowNotification* notification : told)
		notification->windowClosed(static_cast<FUnknown*>(static_cast<IDependent*>(this)));
}

void UWindow::addCloseNotification(ICloseWindowNotification* notification)
{
	if(notification && std::find(closeNotifications.begin(), closeNotifications.end(), notification) ==
	                       closeNotifications.end())
		closeNotifications.push_back(notification);
}

void UWindow::removeCloseNotification(ICloseWindowNotification* notification)
{
	closeNotifications.erase(std::remove(closeNotifications.begin(), closeNotifications.end(), notification),
	                         closeNotifications.end());
}

double UWindow::getPixelScaleFactor() const
{
	double backing = 1.0;
	if(UI::View* view = getUIView())
		if(UI::IWindowContext* context = UI::getWindowContext(*view))
			backing = context->getBackingScale();
	return backing * renderScale;
}

bool UWindow::addPreRenderListener(UWindow* window, UI::IWindowRenderListener* listener)
{
	UI::View* view = window ? window->getUIView() : nullptr;
	UI::IWindowContext* context = view ? UI::getWindowContext(*view) : nullptr;
	return context && context->addRenderListener(listener);
}

bool UWindow::removePreRenderListener(UWindow* window, UI::IWindowRenderListener* listener)
{
	UI::View* view = window ? window->getUIView() : nullptr;
	return view && UI::WindowContext::removeRenderListener(*view, listener);
}

bool UWindow::open()
{
	if(hasFlag(kOpen) && isAttached())
		return true;
	setFlag(kOpen, true);
	// A window opened while a platform is installed gets its platform window before its views
	// are attached: plug views embed themselves into it then.
	if(!getPlatformWindow() && UI::Platform::MacFactory::get())
		createPlatformWindow();
	if(!isAttached())
		attached(nullptr);
	if(UI::Platform::IWindow* window = getPlatformWindow())
		window->show(true, 0);
	invalidRect(getClientBounds());
	notifyViewListeners(&UI::IViewListener::viewOpened);
	return true;
}

bool UWindow::close()
{
	if(!hasFlag(kOpen))
		return true;
	if(isAttached())
		removed(nullptr);
	setFlag(kOpen, false);
	forgetExclusiveRedraw();
	destroyPlatformWindow();
	dirtyRects.removeAll();
	notifyViewListeners(&UI::IViewListener::viewClosed);
	notifyClosed();
	return true;
}

UScheme* UWindow::getScheme() const
{
	return scheme ? scheme.get() : UView::getScheme();
}

void UWindow::setScheme(UScheme* value)
{
	scheme = value;
}

bool UWindow::getMouseLocation(Point& where) const
{
	if(!lastMousePositionValid)
		return false;
	where = lastMousePosition;
	return true;
}

void UWindow::drawBackground(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	port.setBrush(background);
	port.fillRect(updateRect);
}

void UWindow::releaseMouseCapture(UView* view)
{
	if(focusView && (focusView == view || isDescendant(focusView, view)))
		focusView = nullptr;
}

void UWindow::rememberView(UView* view)
{
	if(view && !remembersView(view))
		registeredViews.push_back(view);
}

void UWindow::forgetView(UView* view)
{
	registeredViews.erase(std::remove(registeredViews.begin(), registeredViews.end(), view), registeredViews.end());
	if(focusView == view)
		focusView = nullptr;
}

bool UWindow::remembersView(const UView* view) const
{
	return std::find(registeredViews.begin(), registeredViews.end(), view) != registeredViews.end();
}

IInnerResizeHandler* UWindow::getInnerResizeHandler()
{
	if(!innerResize.handler)
		innerResize.handler = Core::ReferencePtr<IInnerResizeHandler>::adopt(InnerResizeHandler::create(this));
	return innerResize.handler;
}

void UWindow::setLastMouse(const Point& position, uint32 buttons)
{
	lastMousePosition = position;
	lastMousePositionValid = true;
	mouseButtons = buttons;
}

// ---- platform window ----

bool UWindow::isWindowLive() const
{
	UI::Platform::IWindow* window = getPlatformWindow();
	return window && window->getNativeHandle();
}

void* UWindow::getNativeWindow() const
{
	UI::Platform::IWindow* window = getPlatformWindow();
	return window ? window->getNativeHandle() : nullptr;
}

bool UWindow::createPlatformWindow(UWindow* owner)
{
	IPtr<UI::Platform::IWindow> window =
	    owned(UI::Platform::createWindow(this, nullptr, owner ? owner->getNativeWindow() : nullptr, 1));
	setPlatformWindow(window);
	return getPlatformWindow() != nullptr;
}

void UWindow::setPlatformWindow(UI::Platform::IWindow* window)
{
	if(window == getPlatformWindow())
		return;
	destroyPlatformWindow();
	platformSlot.window = window;
	if(!window)
		return;
	void* scaling = nullptr;
	if(window->queryInterface(UI::Platform::IRenderScalableWindow::iid, &scaling) == ResultOk && scaling)
	{
		static_cast<UI::Platform::IRenderScalableWindow*>(scaling)->setRenderScaleFactor(renderScale);
		static_cast<UI::Platform::IRenderScalableWindow*>(scaling)->release();
	}
}

void UWindow::destroyPlatformWindow()
{
	IPtr<UI::Platform::IWindow> window = std::move(platformSlot.window);
	if(window)
		window->destroy();
}

void UWindow::setRenderScaleFactor(double factor)
{
	if(!std::isfinite(factor) || factor <= 0)
		return;
	renderScale = factor;
	UI::Platform::IWindow* window = getPlatformWindow();
	void* scaling = nullptr;
	if(window && window->queryInterface(UI::Platform::IRenderScalableWindow::iid, &scaling) == ResultOk && scaling)
	{
		static_cast<UI::Platform::IRenderScalableWindow*>(scaling)->setRenderScaleFactor(factor);
		static_cast<UI::Platform::IRenderScalableWindow*>(scaling)->release();
	}
}

void UWindow::setBackingScale(double scale)
{
	if(UI::View* view = getUIView())
		if(UI::IWindowContext* context = UI::getWindowContext(*view))
			context->setBackingScale(scale);
}

void UWindow::onWindowStateChanged(uint8 state)
{
	windowState = state;
	const char8* name = state == 1 ? "MsgWindowMinimized" : state == 2 ? "MsgWindowMaximized" : nullptr;
	if(!name)
		return;
	IPtr<FMessage> message = owned(new FMessage(name));
	notify(message);
}

void UWindow::onActivate(bool on)
{
	active = on;
	UView::onActivate(on);
}

bool UWindow::requestClose()
{
	IPtr<UWindow> keep(this);
	return close();
}

bool UWindow::dispatchMouse(int32 kind, const Geometry::Point& where, uint32 buttons, int32 modifiers, uint32,
                            uint64 time)
{
	IPtr<UWindow> keep(this);
	UI::MouseEvent event;
	event.time = int64(time);
	event.position = where;
	event.buttons = static_cast<uint8>(buttons);
	event.modifiers = static_cast<uint8>(modifiers);
	event.kind = static_cast<uint8>(kind);
	event.buttonDown = buttons != 0 ? 1 : 0;
	setLastMouse({int32(std::trunc(where.x)), int32(std::trunc(where.y))}, kind == kMouseUp ? 0 : buttons);
	UController::instance().setInputState(static_cast<uint32>(modifiers) & 0xFF);
	switch(kind)
	{
	case kMouseDown: return dispatchMouseDown(event);
	case kMouseUp: return dispatchMouseUp(event);
	case kMouseLeave: return dispatchMouseExited(event);
	default: return dispatchMouseMoved(event);
	}
}

int32 UWindow::dispatchDragEvent(int32, IDataSource*, int32, void*, const Geometry::Point&)
{
	// The views take drags with the window core; until then every drag is refused.
	return ResultNotImplemented;
}

namespace WindowDetail {

// The pre-render queue of one pass. No dispatcher queue exists in this program, so every job
// runs at once on the drawing thread, and there is nothing to wait for afterwards.
class ParallelQueue : public UI::IParallelJobQueue
{
public:
	void addJob(std::function<void()>&& job) override
	{
		count++;
		job();
	}
	void addJob(const std::function<void()>& job) override { addJob(std::function<void()>(job)); }

	int32 count = 0;
};

} // namespace WindowDetail

void UWindow::preRender(UI::ViewDrawData& data)
{
	UI::View* view = getUIView();
	UI::IWindowContext* context = view ? UI::getWindowContext(*view) : nullptr;
	if(!context || !context->hasRenderListeners())
		return;
	WindowDetail::ParallelQueue queue;
	UI::PreRenderEvent event{&data, &queue, static_cast<FUnknown*>(static_cast<IDependent*>(this))};
	auto call = [&event](UI::IWindowRenderListener* listener) {
		listener->windowPreRender(event);
		return true;
	};
	context->notifyRenderListeners(UI::EventCall<UI::IWindowRenderListener>(call));
}

} // namespace Quillmark
