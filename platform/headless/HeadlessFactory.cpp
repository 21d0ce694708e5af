/*
 * Answers requests for windows, services and events from objects held inside one HeadlessFactory.
 * Its constructor passes the alert hooks in the options to the dialogs, and most getters then
 * return pointers to members, while the null platform stands in for the printer, the color
 * selector and absent graphics. Window requests end in a HeadlessWindow bound to the shared
 * controller. The members are not counted, so pointers to them stay valid until destroy deletes
 * the factory.
 */
#include "platform/headless/HeadlessFactory.h"

#include "platform/host/RunLoop.h"
#include "ui/platform/MacFactory.h"
#include "ui/platform/NoFactory.h"

namespace Quillmark::UI::Platform::Headless {

// ---- event handler ----

tresult HeadlessEventHandler::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	// The casts matter because the result travels as a void pointer: each interface is a separate
	// base with its own address, and the caller reads the pointer as the interface it asked for.
	// FUnknown is answered through IEventHandler, so it gives the same address each time. No
	// reference is added, as the count is constant.
	if(iid == IEventHandler::iid || iid == FUnknown::iid)
		*object = static_cast<IEventHandler*>(this);
	else if(iid == IModalStateHandler::iid)
		*object = static_cast<IModalStateHandler*>(this);
	else if(iid == IWindowEventNotices::iid)
		*object = static_cast<IWindowEventNotices*>(this);
	else if(iid == IWindowMenuBars::iid)
		*object = static_cast<IWindowMenuBars*>(this);
	else if(iid == ICaptureKeyboardEvents::iid)
		*object = static_cast<ICaptureKeyboardEvents*>(this);
	else
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	return ResultOk;
}

bool HeadlessEventHandler::getMousePosition(Geometry::Point& position)
{
	position = controller.getMousePosition();
	return true;
}

void HeadlessEventHandler::wakeUp()
{
	// Goes to the process's main run loop and not to the controller; isMainThread asks the same
	// loop.
	Host::RunLoop::main().wake();
}

bool HeadlessEventHandler::isMainThread()
{
	return Host::RunLoop::main().isLoopThread();
}

// ---- window factory ----

tresult HeadlessWindowFactory::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IWindowFactory::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IWindowFactory*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

IWindow* HeadlessWindowFactory::createWindow(const WindowDescription& description)
{
	if(description.kind == kWindowKindDesktop)
		return nullptr;
	// An overlay window owned by a window is a layer of that window, placed in screen
	// coordinates like any window.
	if(description.kind == kWindowKindOverlay && description.owner)
		if(HeadlessWindow* owner = controller.findWindow(description.owner); owner && !owner->isDestroyed())
		{
			// The origin is copied because convertFromScreen changes it in place and the
			// description is const. The layer's rectangle joins the converted frame origin with
			// the client size, not the frame's size. An owner that is not found or is already
			// destroyed skips this branch, and the overlay becomes a window of its own.
			Geometry::Point origin = description.frame.origin;
			owner->convertFromScreen(origin);
			OverlayDescription layer;
			layer.peer = description.peer;
			layer.rect = {origin, description.client.size};
			layer.parent = static_cast<IWindow*>(owner);
			layer.style = description.style;
			return new HeadlessWindow(controller, layer, owner, true);
		}
	return new HeadlessWindow(controller, description);
}

IWindow* HeadlessWindowFactory::createOverlay(const OverlayDescription& description)
{
	if(!description.parent)
		return nullptr;
	// Asking for the HeadlessWindow id serves as a type check: a parent of another class does not
	// answer it, so the downcast below holds. That cast passes through IWindow because the void
	// pointer carries the address of that base.
	void* parent = nullptr;
	if(description.parent->queryInterface(HeadlessWindow::iid, &parent) != ResultOk || !parent)
		return nullptr;
	// The answer is the headless window's IWindow face.
	IPtr<HeadlessWindow> parentWindow = owned(static_cast<HeadlessWindow*>(static_cast<IWindow*>(parent)));
	return new HeadlessWindow(controller, description, parentWindow);
}

// ---- factory ----

HeadlessFactory::HeadlessFactory(const Options& options)
: controller(options), eventHandler(controller), windowFactory(controller)
{
	if(options.onUnansweredAlert)
		services.dialogs.setUnansweredAlertHandler(options.onUnansweredAlert);
	if(options.showAlert)
		services.dialogs.setAlertShower(options.showAlert);
}

HeadlessFactory::~HeadlessFactory() = default;

void HeadlessFactory::destroy(IFactory* factory)
{
	// The cast is unchecked, so the argument has to be a HeadlessFactory; null does nothing.
	delete static_cast<HeadlessFactory*>(factory);
}

tresult HeadlessFactory::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IFactory::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IFactory*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

Graphics::IFactory* HeadlessFactory::getGraphicsFactory()
{
	Graphics::IFactory* graphics = controller.getGraphics();
	return graphics ? graphics : NoFactory::instance().getGraphicsFactory();
}

IControlFactory* HeadlessFactory::getControlFactory()
{
	return &services.controls;
}

IMenuFactory* HeadlessFactory::getMenuFactory()
{
	return &services.menus;
}

IMouseCursorFactory* HeadlessFactory::getMouseCursorFactory()
{
	return &services.cursors;
}

IMonitorInfo* HeadlessFactory::getMonitorInfo()
{
	return &services.monitors;
}

IClipboard* HeadlessFactory::getClipboard()
{
	return &services.clipboard;
}

IIconFactory* HeadlessFactory::getIconFactory()
{
	return &services.icons;
}

IPrinter* HeadlessFactory::getPrinter()
{
	return NoFactory::instance().getPrinter();
}

IColorSelector* HeadlessFactory::getColorSelector()
{
	return NoFactory::instance().getColorSelector();
}

IScheme* HeadlessFactory::getScheme()
{
	return &services.scheme;
}

void* HeadlessFactory::getPlatformService(const FUID& iid)
{
	// The cast to IDialog comes before the conversion to void because the caller casts back to
	// exactly that type. With nativeAlerts off the dialog is withheld and the caller gets null, as
	// for any other id.
	if(iid == Alert::IDialog::iid && controller.getOptions().nativeAlerts)
		return static_cast<Alert::IDialog*>(&services.dialogs);
	return nullptr;
}

IPlugViewWrapperView* HeadlessFactory::createPlugViewWrapper(const PlugViewHostDescription& description)
{
	return HeadlessPlugViewWrapper::create(description);
}

tresult HeadlessFactory::runPathBrowser(const PathBrowserConfiguration* configuration, PathBrowserResult* result)
{
	// Does not depend on nativeAlerts, which governs the alert service alone.
	return services.dialogs.runPathBrowser(configuration, result);
}

Graphics::IFactory* HeadlessFactory::createGraphicsFactory(const char8* backEndName)
{
	// Hands out the same object as getGraphicsFactory, but with a reference the caller must
	// release, and with null instead of the null platform's factory when there are no graphics. A
	// null name counts as "default"; any other name gives null.
	Graphics::IFactory* graphics = controller.getGraphics();
	if(!graphics || (backEndName && std::string_view(backEndName) != "default"))
		return nullptr;
	graphics->addRef();
	return graphics;
}

} // namespace Quillmark::UI::Platform::Headless
