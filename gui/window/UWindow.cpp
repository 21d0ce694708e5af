#include "gui/window/UWindow.h"

#include "gui/window/WindowDrawVisualizer.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/app/IDragSession.h"
#include "gui/view/InnerResizeHandler.h"
#include "gui/view/UViewCore.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "gui/window/IWindow.h"
#include "gui/window/ParallelQueue.h"
#include "ui/context/IParallelJobQueue.h"
#include "ui/context/IWindowContext.h"
#include "ui/context/ViewListeners.h"
#include "ui/context/WindowContext.h"
#include "ui/platform/DirtyRectList.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/MacFactory.h"
#include "gui/window/WindowPeer.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "gui/app/IEventHandler.h"
#include "gui/app/UBaseView.h"
#include "gui/undo/ActionContext.h"
#include "gui/undo/IActionProcessorProvider.h"
#include "base/values/StringValue.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/app/UController.h"
#include "gui/views/UOverlayView.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UMenuBar.h"
#include "graphics/gtk/PhysicalDevice.h"
#include "platform/flatcanvas/IDrawDevice.h"

#include <cmath>

#include <algorithm>

namespace Quillmark {

SW_DEFINE_CLASS(UWindow, UView)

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


UScheme* UWindow::getScheme() const
{
	return scheme ? scheme.get() : UView::getScheme();
}

void UWindow::setScheme(UScheme* value)
{
	scheme = value;
}

void UWindow::setVisible(bool visible)
{
	IPtr<UWindow> keep(this);
	UView::setVisible(visible);
	if(UI::Platform::IWindow* window = getPlatformWindow())
		window->show(visible, UI::Platform::IWindow::kDoNotActivate);
}

UWindow* UWindow::getWindow() const
{
	if(getWindowType() == kChildWindow)
		if(UView* parentView = getParent())
			return parentView->getWindow();
	return const_cast<UWindow*>(this);
}

UScheme* UWindow::getLocalScheme() const
{
	if(!schemeName.empty())
		return USchemeClass::findRegisteredScheme(schemeName.c_str());
	UBaseView* base = getContentBaseView();
	return base ? base->getLocalScheme() : nullptr;
}

void UWindow::drawBackground(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	port.setBrush(background);
	port.fillRect(updateRect);
}

void UWindow::rememberView(UView* view)
{
	if(view && !remembersView(view))
		registeredViews.push_back(view);
}

void UWindow::forgetView(UView* view)
{
	registeredViews.erase(std::remove(registeredViews.begin(), registeredViews.end(), view), registeredViews.end());
	if(input.focusView.address() == view)
		input.focusView = nullptr;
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


void UWindow::showDrawVisualizer(bool on)
{
	if(!on)
		drawVisualizer = nullptr;
	else if(!drawVisualizer)
		drawVisualizer = WindowDrawVisualizer::create(this);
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


void UWindow::setBackingScale(double scale)
{
	// A platform that reports no usable scale leaves the last good one.
	if(!std::isfinite(scale) || scale <= 0)
		return;
	if(UI::View* view = getUIView())
		if(UI::IWindowContext* context = UI::getWindowContext(*view))
			context->setBackingScale(scale);
}

void UWindow::preRender(UI::ViewDrawData& data)
{
	UI::View* view = getUIView();
	UI::IWindowContext* context = view ? UI::getWindowContext(*view) : nullptr;
	if(!context || !context->hasRenderListeners())
		return;
	IPtr<UWindow> keep(this);
	ParallelQueue queue;
	UI::PreRenderEvent event{&data, &queue, asUnknown()};
	auto call = [&event](UI::IWindowRenderListener* listener) {
		listener->windowPreRender(event);
		return true;
	};
	context->notifyRenderListeners(UI::EventCall<UI::IWindowRenderListener>(call));
	// The pass draws only once every prepared job has run.
	if(queue.getCount() != 0)
		queue.finish();
}


// ==== life cycle, style, controllers, owned windows, state and messages ====

namespace WindowCoreDetail {

IPtr<IActionProcessorProvider> actionProviderOf(IController* controller)
{
	void* face = nullptr;
	if(controller && controller->queryInterface(IActionProcessorProvider::iid, &face) == ResultOk && face)
		return owned(static_cast<IActionProcessorProvider*>(face));
	return {};
}

bool& childrenFollowMinimize()
{
	static bool on = false;
	return on;
}

UI::View* rootOf(const UWindow* window)
{
	return window->getUIView();
}

} // namespace WindowCoreDetail

UWindow::UWindow()
{
	markAsWindow();
	// A window opens only through its own open.
	setFlag(kOpen, false);
	windowFlags = kCanBecomeKey | kCanBecomeMain;
}

UWindow::UWindow(const Rect& rect, uint32 style, const char16* title)
: UView(rect, nullptr), title(title ? title : u""), style(style)
{
	markAsWindow();
	setFlag(kOpen, false);
	windowFlags = kCanBecomeKey | kCanBecomeMain;
	// A window that draws its own frame has none of the platform's decorations.
	if(style & kStyleCustomLook)
	{
		setStyle(kStyleFrame, false);
		setStyle(kStyleTitle, false);
		setStyle(kStyleMenu | kStyleTitle, false);
		setStyle(kStyleCloseButton | kStyleTitle, false);
	}
}

UWindow::~UWindow()
{
	// Nothing here may take a reference on the window: it is going already.
	forgetExclusiveRedraw();
	if(IPtr<WindowDrawVisualizer> visualizer = std::move(drawVisualizer))
		visualizer->forgetWindow();
	if(UMenuBar* bar = menuBar)
	{
		menuBar = nullptr;
		detachMenuBar(bar);
		bar->release();
	}
	// The platform window goes first: its peer must not reach a window that is half gone.
	destroyPlatformWindow();
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
	{
		if(desktop->containsWindow(this))
			desktop->windowRemoved(this);
		desktop->forgetWindow(this);
	}
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(asUnknown());
	for(IPtr<UWindow>& child : childWindows)
		if(child->ownerWindow == this)
			child->ownerWindow = nullptr;
	childWindows.clear();
	controller = nullptr;
	focusController = nullptr;
	closeObserver = nullptr;
	// Whoever still keeps this window hears of it now, not through a dangling pointer later.
	notifyClosed();
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::destroyed(*root, this);
	// The children go first, while the window can still be told that they leave.
	removeAllViews();
}

void UWindow::notifyClosed()
{
	// Each one leaves the list before it is called: a notification may add or remove others.
	while(!closeNotifications.empty())
	{
		ICloseWindowNotification* notification = closeNotifications.front();
		closeNotifications.erase(closeNotifications.begin());
		notification->windowClosed(getWindowFace());
	}
}

void UWindow::dropSelfReference()
{
	if(!selfReferenced)
		return;
	selfReferenced = false;
	release();
}

// ---- style ----

void UWindow::setStyle(uint32 mask, bool on)
{
	uint32 fixed = mask & kFixedStyleMask;
	if(getPlatformWindow() && fixed != 0 && fixed != kStyleMaximize && fixed != kStyleNoAutoHide)
		return;
	if(on ? (style & mask) != 0 : (style & mask) == 0)
		return;
	style = on ? style | mask : style & ~mask;
	if(UI::Platform::IWindow* window = getPlatformWindow(); window && fixed != 0)
		window->setStyleFlags(mask, on);
}

void UWindow::setInitialStyle(uint32 newStyle)
{
	if(!getPlatformWindow())
		style = newStyle;
}

void UWindow::setCanBecomeKey(bool on)
{
	setWindowFlag(kCanBecomeKey, on);
	if(UI::Platform::IWindow* window = getPlatformWindow())
		window->setCanBecomeKey(on);
}

void UWindow::setCanBecomeMain(bool on)
{
	setWindowFlag(kCanBecomeMain, on);
	if(UI::Platform::IWindow* window = getPlatformWindow())
		window->setCanBecomeMain(on);
}

void UWindow::setTitle(const char16* text)
{
	title = text ? text : u"";
	if(UI::Platform::IWindow* window = getPlatformWindow())
	{
		const char16* units = title.text16();
		uint32 length = 0;
		while(units && units[length])
			length++;
		window->setTitle(units, length);
	}
	IPtr<FMessage> message = owned(newWindowMessage("MsgWindowTitle"));
	sendToController(message);
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this && desktop->containsWindow(this))
		desktop->windowTitleChanged(this);
}

void UWindow::setOpacity(float value)
{
	opacity = value;
	if(UI::Platform::IWindow* window = getPlatformWindow())
		window->setOpacity(value);
}

// ---- controllers ----

void UWindow::setController(IController* newController)
{
	if(newController == controller.get())
		return;
	// A window never holds a reference to itself through its controller.
	if(newController && dynamic_cast<UWindow*>(newController) == this)
		newController = nullptr;
	controller = newController;
}

IController* UWindow::getController() const
{
	return controller.get();
}

void UWindow::setFocusController(IController* newController)
{
	if(newController && newController == controller.get())
		newController = nullptr;
	if(newController == focusController.get())
		return;
	IPtr<UWindow> keep(this);
	UI::View* root = WindowCoreDetail::rootOf(this);
	if(root)
		UI::WindowEvents::focusControllerChanging(*root, this);
	IPtr<IController> next(newController);
	// The old one leaves the field before it is told: it may set the focus controller itself
	// while it hears "ResetControllerFocus", and must then be neither told nor released twice.
	// Whatever such a nested call stored is reset the same way before the new one is stored.
	for(int32 round = 0; focusController && round < 16; round++)
	{
		IPtr<IController> old = std::move(focusController);
		IPtr<FMessage> reset = owned(new FMessage("ResetControllerFocus"));
		old->notify(reset);
	}
	focusController = next;
	IController* told = next ? next.get() : controller.get();
	if(told)
	{
		IPtr<IController> hold(told);
		IPtr<FMessage> set = owned(new FMessage("SetControllerFocus"));
		hold->notify(set);
	}
	if(root)
		UI::WindowEvents::focusControllerChanged(*root, this);
}

// ---- messages ----

FMessage* UWindow::newWindowMessage(const char8* name) const
{
	auto* message = new FMessage(name);
	message->setObject("Window", const_cast<UWindow*>(this), 2);
	return message;
}

int32 UWindow::sendToController(FMessage* message) const
{
	IPtr<IController> hold(controller.get());
	return hold ? hold->notify(message) : 0;
}

UBaseView* UWindow::getContentBaseView() const
{
	if(getChildCount() != 1)
		return nullptr;
	return objectCast<UBaseView>(static_cast<CmObject*>(getChild(0)));
}

int32 UWindow::notify(FMessage* message)
{
	if(!message)
		return 0;
	IPtr<UWindow> keep(this);
	if(message->nameEquals("MenuSelect"))
		return selectFromMenu(message);
	if(message->nameEquals("Activate"))
	{
		activate();
		return 1;
	}
	if(message->nameEquals("closeWindow"))
	{
		requestClose();
		return 1;
	}
	if(message->nameEquals("redrawWindow"))
	{
		updateWindow();
		return 1;
	}
	if(focusController)
	{
		IPtr<IController> hold(focusController);
		if(int32 answer = hold->notify(message))
			return answer;
	}
	if(message->nameEquals("Interpret"))
	{
		int32 answer = 0;
		if(interpretFocusCommand(message, answer))
			return answer;
	}
	if(controller)
		return sendToController(message);
	UBaseView* base = getContentBaseView();
	if(message->nameEquals("ContextMenu") || !base)
		return UView::notify(message);
	IPtr<UBaseView> hold(base);
	return hold->notify(message);
}

void UWindow::closeDeferred(UWindow* target)
{
	UWindow* receiver = target ? target : this;
	if(FMessenger* messenger = FMessenger::instance())
		messenger->postMessage(receiver->asUnknown(), new FMessage("closeWindow"), true, 0);
}

bool UWindowActionProcessorFilter::matches(CmObject* object)
{
	UWindow* window = castTo<UWindow>(object);
	return window && processor && window->getActionProcessor() == processor;
}

UndoRedo::IUndoManager* UWindow::getActionProcessor() const
{
	IPtr<IActionProcessorProvider> provider = WindowCoreDetail::actionProviderOf(controller.get());
	return provider ? provider->getActionProcessor() : nullptr;
}

void UWindow::onActivate(bool on)
{
	IPtr<UWindow> keep(this);
	active = on;
	if(controller)
	{
		// The active window's controller decides where key commands are looked up.
		if(IPtr<IActionProcessorProvider> provider = WindowCoreDetail::actionProviderOf(controller.get()))
			ActionContext::setCurrent(on ? provider->getActionContextName() : nullptr);
		IPtr<FMessage> message = owned(newWindowMessage("MsgWindowOnActivate"));
		message->setInt("State", on ? 1 : 0);
		sendToController(message);
	}
	UView::onActivate(on);
}

void UWindow::beginSizing()
{
	setWindowFlag(kSizingFlag, true);
	IPtr<FMessage> message = owned(new FMessage("MsgWindowSizeStart"));
	sendToController(message);
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::sizingBegan(*root, this);
}

void UWindow::endSizing()
{
	setWindowFlag(kSizingFlag, false);
	IPtr<FMessage> message = owned(new FMessage("MsgWindowSizeEnd"));
	sendToController(message);
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::sizingEnded(*root, this);
}

// ---- realisation and opening ----

bool UWindow::createPlatformWindow(UWindow* owner)
{
	runConfigurationHooks(this);
	fitIntoWorkArea();
	Point origin = getPosition();
	if(keepOnScreen(origin))
		setFrameOrigin(origin);
	UWindow* ownerToUse = owner ? owner : ownerWindow;
	IPtr<UI::Platform::IWindow> window = owned(
	    UI::Platform::createWindow(this, nullptr, ownerToUse ? ownerToUse->getNativeWindow() : nullptr, 1));
	setPlatformWindow(window);
	UI::Platform::IWindow* made = getPlatformWindow();
	if(!made)
		return false;
	applyFixedScalingToPlatformWindow();
	made->setCanBecomeMain(hasWindowFlag(kCanBecomeMain));
	made->setCanBecomeKey(hasWindowFlag(kCanBecomeKey));
	const char16* units = title.text16();
	uint32 length = 0;
	while(units && units[length])
		length++;
	made->setTitle(units, length);
	made->setBackgroundColor(getBackgroundColor().toARGB());
	made->setOpacity(opacity);
	attachMenuBar();
	return true;
}

bool UWindow::open()
{
	IPtr<UWindow> keep(this);
	// A window that was closed for good stays closed.
	if(hasWindowFlag(kClosing))
		return false;
	if(!getPlatformWindow())
	{
		createPlatformWindow();
		if(!getPlatformWindow())
			return false;
	}
	// An open window holds itself until it is closed for good; taken once.
	if(!selfReferenced)
	{
		selfReferenced = true;
		addRef();
	}
	bool wasRegistered = hasWindowFlag(kRegistered);
	bool wasOpening = hasWindowFlag(kOpening);
	const bool wasShown = isOpen();
	setWindowFlag(kOpening, true);
	if(!wasRegistered)
	{
		if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
			desktop->windowAdded(this);
		setWindowFlag(kRegistered, true);
		// A window that opens while the draw visualiser is on shows its redraws from the start.
		if(WindowDrawVisualizer::isEnabled())
			showDrawVisualizer(true);
	}
	if(getWindowType() == kChildWindow)
	{
		UView::open();
		if(UI::Platform::IWindow* window = getPlatformWindow())
			window->show(true, 0);
	}
	else
	{
		if(!wasRegistered)
			if(IPtr<UI::Platform::IWindowEventNotices> notices = getWindowEventNotices())
				notices->windowCreated(getWindowFace());
	}
	if(getWindowType() != kChildWindow && !isOpen() && !hasWindowFlag(kClosing))
	{
		UController::instance().windowWillOpen(this);
		OpenRecord record;
		if(wasRegistered)
			UView::open();
		else
		{
			readDefaults(record);
			prepareOpen(record);
		}
		// A controller may have closed the window meanwhile.
		if(getPlatformWindow() && !hasWindowFlag(kClosing))
			showPlatformWindow(record);
	}
	setWindowFlag(kOpening, wasOpening);
	if(hasWindowFlag(kClosing))
		return false;
	invalidRect(getClientBounds());
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::opened(*root, this, wasRegistered);
	if(!wasShown && isOpen() && gEventHandler)
		gEventHandler->onWindowOpen(this, true);
	return true;
}

void UWindow::prepareOpen(OpenRecord& record)
{
	UView::open();
	const auto* centerMark = find("centerOnCreate");
	if(record.centerOnCreate || (centerMark && const_cast<FStringIDAttribute*>(centerMark)->getInt() == 1))
		center();
	else if(record.hasLocation)
		setPosition(record.location);
	if(!controller)
		return;
	Rect frame = getFrameRect();
	double sentX = frame.left;
	double sentY = frame.top;
	IPtr<FMessage> message = owned(newWindowMessage("Before Open"));
	message->setFloat("PosX", sentX);
	message->setFloat("PosY", sentY);
	if(sendToController(message) != 0)
		return;
	double x = sentX;
	double y = sentY;
	message->getFloat("PosX", x);
	message->getFloat("PosY", y);
	if(std::fabs(x - sentX) > 2.220446049250313e-16 || std::fabs(y - sentY) > 2.220446049250313e-16)
		setPosition({UI::Platform::saturateToInt32(x), UI::Platform::saturateToInt32(y)});
}

bool UWindow::shouldActivateOnShow()
{
	UDesktop* desktop = UDesktop::getInstance();
	const auto* noActivateAttribute = find("noActivateOnShow");
	return !((noActivateAttribute && const_cast<FStringIDAttribute*>(noActivateAttribute)->getInt() == 1) ||
	         (getWindowType() == kDocumentWindow && desktop && desktop->isInModalLoop()));
}

void UWindow::showPlatformWindow(const OpenRecord& record)
{
	UI::Platform::IWindow* window = getPlatformWindow();
	if(!window)
		return;
	const bool noActivate = !shouldActivateOnShow();
	window = getPlatformWindow();
	if(!window)
		return;
	uint32 mode = noActivate ? UI::Platform::IWindow::kDoNotActivate : 0;
	if(record.maximized)
		mode |= UI::Platform::IWindow::kZoom;
	window->show(true, mode);
	if(record.maximized && !isMaximized() && getPlatformWindow())
	{
		getPlatformWindow()->setWindowState(2);
		applyWindowState(2);
	}
	if(getWindowType() == kDocumentWindow && !noActivate)
		activate();
	attachMenuBar();
}

bool UWindow::close()
{
	UI::Platform::IWindow* window = getPlatformWindow();
	if(!window)
		return false;
	IPtr<UWindow> keep(this);
	IPtr<UI::Platform::IWindow> platform(window);
	// A hidden window takes no invalidations: it is the exclusive redraw window no more.
	forgetExclusiveRedraw();
	if(isOpen())
	{
		setWindowFlag(kDrawn, false);
		platform->show(false, 0);
		setFlag(kOpen, false);
		notifyViewListeners(&UI::IViewListener::viewClosed);
		if(gEventHandler)
			gEventHandler->onWindowOpen(this, false);
	}
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::closed(*root, this);
	return true;
}

// ---- closing for good ----

bool UWindow::requestClose()
{
	IPtr<UWindow> keep(this);
	if(UI::View* root = WindowCoreDetail::rootOf(this); root && !UI::WindowEvents::canClose(*root, this))
		return false;
	if(!canClose())
		return false;
	if(controller)
	{
		IPtr<FMessage> message = owned(newWindowMessage("MsgCloseRequest"));
		if(sendToController(message) == -1)
			return false;
	}
	while(!childWindows.empty())
	{
		IPtr<UWindow> child = childWindows.front();
		if(child->hasWindowFlag(kClosing))
		{
			removeChildWindow(child);
			continue;
		}
		if(!child->requestClose())
			return false;
		if(!childWindows.empty() && childWindows.front() == child)
			return false;
	}
	// A template's root view closes its window as it sees fit (the main window quits). Outside
	// a modal loop, which only the window's own closing ends, the focus ring's overlay beside
	// the root view is the window's own, not content.
	UBaseView* base = getContentBaseView();
	UI::Platform::IWindow* platform = getPlatformWindow();
	if(!base && getChildCount() == 2 && focusFrame.overlay && platform && platform->getModalState() == 2)
		for(int32 index = 0; index < 2; index++)
			if(UView* child = getChild(index); child != focusFrame.overlay)
				base = objectCast<UBaseView>(static_cast<CmObject*>(child));
	if(base)
	{
		IPtr<UBaseView> hold(base);
		hold->closeWindow();
		return true;
	}
	if(hasWindowFlag(kOpening))
		return true;
	doClose();
	if(IPtr<UView> observer = closeObserver)
		observer->close();
	dropSelfReference();
	return true;
}

void UWindow::closeAndRelease()
{
	IPtr<UWindow> keep(this);
	if(hasWindowFlag(kOpening))
		return;
	if(!hasWindowFlag(kClosing))
	{
		doClose();
		if(IPtr<UView> observer = closeObserver)
			observer->close();
	}
	dropSelfReference();
}

void UWindow::closeWindow()
{
	IPtr<UWindow> keep(this);
	if(hasWindowFlag(kClosing))
		dropSelfReference();
	else
		requestClose();
}

void UWindow::doClose()
{
	if(hasWindowFlag(kOpening) || hasWindowFlag(kClosing))
		return;
	IPtr<UWindow> keep(this);
	setWindowFlag(kClosing, true);
	// A modal loop of the window ends with it.
	if(UI::Platform::IWindow* platform = getPlatformWindow(); platform && platform->getModalState() != 2)
	{
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->endModal(this, 0);
		else
			platform->runModal(2);
	}
	// A drag over the window ends its visit here: the platform sends no leave for a window
	// that goes, and the visit holds the drag's pack.
	if(IDragSession* session = IDragSession::get())
		session->dragExited(this, input.lastMousePosition.x, input.lastMousePosition.y);
	// The window listeners hear of the hiding first.
	if(isOpen())
		close();
	notifyClosed();
	if(hasWindowFlag(kRegistered))
		beforeClose();
	else if(controller)
	{
		IPtr<FMessage> canceled = owned(new FMessage("Window Canceled"));
		sendToController(canceled);
	}
	if(UWindow* owner = ownerWindow)
	{
		IPtr<UWindow> holdOwner(owner);
		owner->removeChildWindow(this);
	}
	std::vector<IPtr<UWindow>> children = childWindows;
	for(IPtr<UWindow>& child : children)
		if(!child->hasWindowFlag(kOpening) && !child->hasWindowFlag(kClosing))
			child->closeAndRelease();
	setCollectUpdates(true);
	forgetExclusiveRedraw();
	if(isAttached())
		removed(nullptr);
	setFlag(kOpen, false);
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(asUnknown());
	forgetExclusiveRedraw();
	destroyPlatformWindow();
	dirtyRects.removeAll();
	setCollectUpdates(false);
}

void UWindow::beforeClose()
{
	IPtr<FMessage> message = owned(newWindowMessage("Before Close"));
	if(sendToController(message) == 0)
		if(UBaseView* base = getContentBaseView())
		{
			IPtr<UBaseView> hold(base);
			hold->notify(message);
		}
	writeDefaults();
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
		desktop->windowRemoved(this);
	if(IPtr<UI::Platform::IWindowEventNotices> notices = getWindowEventNotices())
		notices->windowGone(getWindowFace());
}

bool UWindow::canCloseAll()
{
	// Walked with a stack: owned windows form no cycle, but the walk does not rely on it.
	std::vector<IPtr<UWindow>> stack{IPtr<UWindow>(this)};
	std::vector<UWindow*> seen;
	while(!stack.empty())
	{
		IPtr<UWindow> window = std::move(stack.back());
		stack.pop_back();
		if(std::find(seen.begin(), seen.end(), window.get()) != seen.end())
			continue;
		seen.push_back(window.get());
		if(!window->canClose())
			return false;
		for(const IPtr<UWindow>& child : window->childWindows)
			stack.push_back(child);
	}
	return true;
}

void UWindow::closeChildWindows()
{
	IPtr<UWindow> keep(this);
	std::vector<IPtr<UWindow>> children = childWindows;
	for(IPtr<UWindow>& child : children)
		child->closeAndRelease();
}

// ---- owned windows ----

bool UWindow::isOwnedBy(const UWindow* candidate) const
{
	if(!candidate)
		return false;
	// Bounded: the chain holds no cycle, but a guard costs nothing.
	int32 steps = 0;
	for(const UWindow* owner = ownerWindow; owner && steps < 100000; owner = owner->ownerWindow, steps++)
		if(owner == candidate)
			return true;
	return false;
}

void UWindow::addChildWindow(UWindow* child)
{
	// A window that owns this one (or is this one) would close a cycle: closing, minimizing
	// and scaling would then run around it without end.
	if(!child || child == this || isOwnedBy(child))
		return;
	for(const IPtr<UWindow>& held : childWindows)
		if(held == child)
			return;
	IPtr<UWindow> keep(child);
	if(UWindow* previous = child->ownerWindow)
		previous->removeChildWindow(child);
	childWindows.push_back(keep);
	child->ownerWindow = this;
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->childWindowAdded(this, child);
}

void UWindow::removeChildWindow(UWindow* child)
{
	auto it = std::find(childWindows.begin(), childWindows.end(), child);
	if(it == childWindows.end())
		return;
	IPtr<UWindow> held = std::move(*it);
	childWindows.erase(it);
	if(held->ownerWindow == this)
		held->ownerWindow = nullptr;
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->childWindowRemoved(this, held);
}

void UWindow::setOwner(UWindow* owner)
{
	if(owner)
		owner->addChildWindow(this);
}

void UWindow::attachToDesktop()
{
	UDesktop* desktop = UDesktop::getInstance();
	if(desktop && desktop != this && !ownerWindow)
		desktop->addChildWindow(this);
}

// ---- display state ----

bool UWindow::getChildrenFollowMinimize()
{
	return WindowCoreDetail::childrenFollowMinimize();
}

void UWindow::setChildrenFollowMinimize(bool on)
{
	WindowCoreDetail::childrenFollowMinimize() = on;
}

int32 UWindow::getDisplayState() const
{
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		if(UI::IWindowContext* context = UI::getWindowContext(*root))
			return context->getWindowState();
	return windowState;
}

void UWindow::setWindowState(int32 code)
{
	if(code < 0 || code > 2 || getDisplayState() == code)
		return;
	IPtr<UWindow> keep(this);
	if(UI::Platform::IWindow* window = getPlatformWindow())
	{
		IPtr<UI::Platform::IWindow> platform(window);
		platform->setWindowState(code);
	}
	applyWindowState(code);
}

void UWindow::maximize(bool on)
{
	if(isMaximized() != on)
		setWindowState(on ? 2 : 0);
}

void UWindow::minimize(bool on)
{
	if(isMinimized() != on)
		setWindowState(on ? 1 : 0);
}

void UWindow::onWindowStateChanged(uint8 state)
{
	if(state <= 2)
		applyWindowState(state);
}

void UWindow::applyWindowState(int32 code)
{
	int32 current = getDisplayState();
	if(current == code)
		return;
	IPtr<UWindow> keep(this);
	if(code == 2)
	{
		if(current == 1)
			minimizedChanged(false);
		maximizedChanged(true);
	}
	else if(code == 1)
	{
		wasMaximized = current == 2;
		if(current == 2)
			maximizedChanged(false);
		minimizedChanged(true);
	}
	else if(current == 2)
		maximizedChanged(false);
	else if(current == 1)
		minimizedChanged(false);
}

void UWindow::minimizedChanged(bool minimized)
{
	IPtr<UWindow> keep(this);
	uint8 before = static_cast<uint8>(getDisplayState());
	windowState = minimized ? 1 : 0;
	UI::View* root = WindowCoreDetail::rootOf(this);
	if(UI::IWindowContext* context = root ? UI::getWindowContext(*root) : nullptr)
		context->setWindowState(static_cast<uint8>(windowState));
	if(minimized)
		if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
			desktop->moveToBack(this);
	if(isOpen())
	{
		bool follow = getChildrenFollowMinimize();
		std::vector<IPtr<UWindow>> children = childWindows;
		for(IPtr<UWindow>& child : children)
		{
			if(minimized)
			{
				if(follow && !child->isMinimized())
					child->minimize(true);
			}
			else if(child->isMinimized() && (follow || !child->hasStyle(kStyleMinimize)))
				child->minimize(false);
		}
	}
	IPtr<FMessage> message = owned(newWindowMessage("MsgWindowMinimized"));
	message->setInt("state", minimized ? 1 : 0);
	sendToController(message);
	if(root)
		UI::WindowEvents::minimizedChanged(*root, this, before);
}

void UWindow::maximizedChanged(bool maximized)
{
	IPtr<UWindow> keep(this);
	uint8 before = static_cast<uint8>(getDisplayState());
	windowState = maximized ? 2 : 0;
	UI::View* root = WindowCoreDetail::rootOf(this);
	if(UI::IWindowContext* context = root ? UI::getWindowContext(*root) : nullptr)
		context->setWindowState(static_cast<uint8>(windowState));
	IPtr<FMessage> message = owned(newWindowMessage("MsgWindowMaximized"));
	message->setInt("state", maximized ? 1 : 0);
	sendToController(message);
	if(root)
		UI::WindowEvents::maximizedChanged(*root, this, before);
}

// ---- activation ----

void UWindow::activate()
{
	IPtr<UWindow> keep(this);
	if(UI::Platform::IWindow* window = getPlatformWindow())
	{
		IPtr<UI::Platform::IWindow> platform(window);
		platform->bringToFront();
	}
	if(!hasStyle(kStyleNoActivate | 0x100))
		if(UDesktop* desktop = UDesktop::getInstance(); desktop && desktop != this)
			desktop->chaseFocus(this);
}

bool UWindow::isFrontmostOfType() const
{
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->isFirstWindowOfType(this);
}

void UWindow::windowActivated()
{
	IPtr<UWindow> keep(this);
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::becameKey(*root, this);
	onActivate(true);
}

void UWindow::windowDeactivated()
{
	IPtr<UWindow> keep(this);
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::resignedKey(*root, this);
	onActivate(false);
}

void UWindow::becameMainWindow()
{
	IPtr<UWindow> keep(this);
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::becameMain(*root, this);
	std::vector<IPtr<UWindow>> children = childWindows;
	for(IPtr<UWindow>& child : children)
		if(child->hasStyle(kStyleFollowsOwnerMain))
			child->open();
	IPtr<FMessage> message = owned(newWindowMessage("MsgWindowMainWindowChange"));
	message->setInt("State", 1);
	sendToController(message);
}

void UWindow::resignedMainWindow()
{
	IPtr<UWindow> keep(this);
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::resignedMain(*root, this);
	std::vector<IPtr<UWindow>> children = childWindows;
	for(IPtr<UWindow>& child : children)
		if(child->hasStyle(kStyleFollowsOwnerMain))
			child->close();
	IPtr<FMessage> message = owned(newWindowMessage("MsgWindowMainWindowChange"));
	message->setInt("State", 0);
	sendToController(message);
}

// ---- listeners and scales ----

bool UWindow::addWindowListener(UI::IWindowListener* listener)
{
	UI::View* root = WindowCoreDetail::rootOf(this);
	UI::IWindowContext* context = root ? UI::getWindowContext(*root) : nullptr;
	if(!listener || !context || !context->addWindowListener(listener))
		return false;
	double backing = context->getBackingScale();
	if(std::fabs(backing - 1.0) > 2.220446049250313e-16)
		listener->backingScaleChanged(UI::ScaleEvent{0, 1.0, backing});
	if(std::fabs(renderScale - 1.0) > 2.220446049250313e-16)
		listener->renderScaleChanged(UI::ScaleEvent{0, 1.0, renderScale});
	return true;
}

bool UWindow::removeWindowListener(UI::IWindowListener* listener)
{
	UI::View* root = WindowCoreDetail::rootOf(this);
	return root && UI::WindowContext::removeWindowListener(*root, listener);
}

void UWindow::tellRenderScalable(double factor)
{
	UI::Platform::IWindow* window = getPlatformWindow();
	void* scaling = nullptr;
	if(window && window->queryInterface(UI::Platform::IRenderScalableWindow::iid, &scaling) == ResultOk && scaling)
	{
		static_cast<UI::Platform::IRenderScalableWindow*>(scaling)->setRenderScaleFactor(factor);
		static_cast<UI::Platform::IRenderScalableWindow*>(scaling)->release();
	}
}

void UWindow::setRenderScaleFactor(double factor)
{
	// Not a number would pass every comparison below and end up in the platform window.
	if(!std::isfinite(factor) || factor <= 0 || std::fabs(factor - renderScale) <= 2.220446049250313e-16)
		return;
	IPtr<UWindow> keep(this);
	bool collecting = isCollectingUpdates();
	setCollectUpdates(true);
	double old = renderScale;
	renderScale = factor;
	tellRenderScalable(factor);
	std::vector<IPtr<UWindow>> children = childWindows;
	for(IPtr<UWindow>& child : children)
		child->setRenderScaleFactor(factor);
	if(UI::View* root = WindowCoreDetail::rootOf(this))
		UI::WindowEvents::renderScaleChanged(*root, old, factor);
	setCollectUpdates(collecting);
}


// ---- platform faces ----

bool UWindow::isModeless() const
{
	UI::Platform::IWindow* window = getPlatformWindow();
	return window && window->getModalState() == 0;
}

bool UWindow::isModal() const
{
	UI::Platform::IWindow* window = getPlatformWindow();
	return window && window->getModalState() == 1;
}

void UWindow::setDocumentModified(bool modified)
{
	UI::Platform::IWindow* window = getPlatformWindow();
	void* face = nullptr;
	if(window && window->queryInterface(UI::Platform::IWindowAddOns::iid, &face) == ResultOk && face)
	{
		static_cast<UI::Platform::IWindowAddOns*>(face)->setDocumentEdited(modified);
		static_cast<UI::Platform::IWindowAddOns*>(face)->release();
	}
}

void UWindow::setRepresentedFile(const char16* path)
{
	UI::Platform::IWindow* window = getPlatformWindow();
	void* face = nullptr;
	if(window && window->queryInterface(UI::Platform::IWindowAddOns::iid, &face) == ResultOk && face)
	{
		static_cast<UI::Platform::IWindowAddOns*>(face)->setRepresentedFile(path ? path : u"");
		static_cast<UI::Platform::IWindowAddOns*>(face)->release();
	}
}

IPtr<Binding::Value> UWindow::getWindowProperty(const char8* name) const
{
	if(!name)
		return {};
	std::string key(name);
	if(key == "windowType")
	{
		static const char16* const kTypeTexts[] = {u"document", u"floating", u"modal", u"popup", u"full",
		                                           nullptr,     u"overlay",  u"child"};
		int32 type = getWindowType();
		if(type < 0 || type > 7 || !kTypeTexts[type])
			return {};
		return owned(static_cast<Binding::Value*>(new Binding::StringValue(kTypeTexts[type])));
	}
	if(key == "templateName")
	{
		// The kind's settings name when one was given, else the content's template.
		const std::string* name = &attrState.typeName;
		if(name->empty())
		{
			UBaseView* base = getContentBaseView();
			if(!base || base->getTemplateName().empty())
				return {};
			name = &base->getTemplateName();
		}
		String text;
		text.assign(name->c_str());
		return owned(static_cast<Binding::Value*>(new Binding::StringValue(text.text16())));
	}
	IController* own = getController();
	return IPtr<Binding::Value>(own ? own->getValue(name) : nullptr);
}

UWindow::NoActivateOnShowScope::NoActivateOnShowScope(UWindow* window) : window(window)
{
	if(window)
		window->setInt("noActivateOnShow", 1);
}

UWindow::NoActivateOnShowScope::~NoActivateOnShowScope()
{
	if(window)
		window->setInt("noActivateOnShow", 0);
}
} // namespace Quillmark
