/*
 * Joins the platform's interfaces to one Controller owned by HeadlessFactory. Event calls, modal
 * changes and window notices pass through HeadlessEventHandler to that controller, and
 * HeadlessWindowFactory hands it to the windows it makes, so input, records and windows meet in
 * the same state. Both helpers are members of the factory and hold plain references to its
 * controller, so they must not be used after the factory is destroyed.
 */
#pragma once
// The headless platform's factory and its event handler and window factory. Services that
// the headless platform does not offer answer as the null platform does.

#include "platform/headless/Controller.h"
#include "platform/headless/HeadlessServices.h"
#include "ui/platform/IControlFactory.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/PlatformServices.h"

namespace Quillmark::UI::Platform::Headless {

// Holds no state but the controller reference; nearly all calls are forwarded, and wakeUp and
// isMainThread go to the main run loop. A new interface among the bases also needs its branch in
// queryInterface, or callers cannot reach it.
class HeadlessEventHandler : public IEventHandler,
                             public IModalStateHandler,
                             public IWindowEventNotices,
                             public IWindowMenuBars,
                             public ICaptureKeyboardEvents
{
public:
	explicit HeadlessEventHandler(Controller& controller) : controller(controller) {}

	tresult queryInterface(const FUID& iid, void** object) override;
	// A constant count means that release never deletes: the object is a member of the factory and
	// ends with it. Unbalanced addRef and release calls therefore have no effect on its life.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// Nothing to set up or tear down here, as the controller is built with the factory and lives
	// until its end.
	bool initialize() override { return true; }
	bool terminate() override { return true; }
	void run() override { controller.run(); }
	void quit() override { controller.quit(); }
	// The same step as processNextEvent, with the answer dropped, so a tracking loop cannot tell
	// from this call whether an event was handled.
	void runTrackingStep() override { controller.processNextEvent(); }
	bool processNextEvent() override { return controller.processNextEvent(); }
	bool hasPendingEvent() override { return controller.getPendingEventCount() != 0; }
	bool waitForKeyUp(uint32 keyCode) override { return controller.waitForKeyUp(keyCode); }
	int32 trackClickOrDrag() override { return controller.trackClickOrDrag(); }
	uint32 getDoubleClickTime() override { return controller.getOptions().doubleClickTime; }
	char16 translateVirtualKey(uint32 virtualKey) override { return Controller::translateVirtualKey(virtualKey); }
	bool getMousePosition(Geometry::Point& position) override;
	void setMousePosition(Geometry::Point position) override { controller.setMousePosition(position); }
	uint32 getMouseButtons() override { return controller.getMouseButtons(); }
	uint32 getModifiers() override { return controller.getModifiers(); }
	bool checkUserCancel() override { return controller.checkUserCancel(); }
	bool hasEventLoop() override { return true; }
	void wakeUp() override;
	void setFastTimerMode(bool on) override { controller.setFastTimerMode(on); }
	bool isMainThread() override;
	void addModalModeListener(IModalModeListener* listener) override { controller.addModalModeListener(listener); }
	void removeModalModeListener(IModalModeListener* listener) override
	{
		controller.removeModalModeListener(listener);
	}
	void setCursor(IMouseCursor* cursor) override { controller.setCursor(cursor); }
	void showCursor(bool show) override { controller.showCursor(show); }
	tresult handleApplicationRequest() override { return ResultNotImplemented; }

	// The answer is ResultOk whatever the controller does with the change, so callers learn
	// nothing from it.
	tresult modalStateChanged(IWindow* window, bool entering) override
	{
		controller.modalStateChanged(window, entering);
		return ResultOk;
	}

	// ---- IWindowEventNotices: recorded by the controller ----
	void windowCreated(FUnknown* window) override { controller.recordWindowNotice("created", window); }
	void windowGone(FUnknown* window) override { controller.recordWindowNotice("gone", window); }
	void windowMoved(FUnknown* window) override { controller.recordWindowNotice("moved", window); }
	void windowSized(FUnknown* window) override { controller.recordWindowNotice("sized", window); }
	// The position is left out of the record, which gets the notice's name and the window.
	void mouseOverWindow(FUnknown* window, const Geometry::Point&) override
	{
		controller.recordWindowNotice("over", window);
	}
	void mouseLeftWindow(FUnknown* window) override { controller.recordWindowNotice("left", window); }
	// The click is recorded before the answer is given, so it shows up in the notices even when
	// the controller does not take clicks and the window goes on to handle it. The position and
	// the last argument are ignored.
	bool takeMouseClick(FUnknown* window, const Geometry::Point&, uint32) override
	{
		controller.recordWindowNotice("click", window);
		return controller.takesWindowClicks();
	}

	bool hasWindowMenuBars() override { return controller.hasWindowMenuBars(); }

	// The handler is passed on unchecked, null included, and the answer is ResultOk in either
	// case.
	tresult captureKeyboardEvents(IKeyboardCaptureHandler* handler) override
	{
		controller.setKeyboardCapture(handler);
		return ResultOk;
	}

private:
	Controller& controller;
};

// Passes its controller to each window it creates. The windows are allocated with new and returned
// to the caller, so unlike the factory's services they are not members that end with it.
class HeadlessWindowFactory : public IWindowFactory
{
public:
	explicit HeadlessWindowFactory(Controller& controller) : controller(controller) {}

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// Kind 6 has no window of its own.
	IWindow* createWindow(const WindowDescription& description) override;
	// Null unless the parent is a headless window.
	IWindow* createOverlay(const OverlayDescription& description) override;

private:
	Controller& controller;
};

// Non-destroyable (counts answer 1000); ended by its destroy function.
class HeadlessFactory : public IFactory
{
public:
	explicit HeadlessFactory(const Options& options);
	virtual ~HeadlessFactory();

	// Takes the place of a final release, which has no effect on this class. The caller must be
	// done with the services, the event handler and the window factory by then, as they are part
	// of the object.
	static void destroy(IFactory* factory);

	Controller& getController() { return controller; }
	HeadlessServices& getServices() { return services; }

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	FUnknown* getExtensions() override { return nullptr; }
	Graphics::IFactory* getGraphicsFactory() override;
	IWindowFactory* getWindowFactory() override { return &windowFactory; }
	IControlFactory* getControlFactory() override;
	IMenuFactory* getMenuFactory() override;
	IMouseCursorFactory* getMouseCursorFactory() override;
	// Points to a member and adds no reference, like the window factory and the service getters.
	IEventHandler* getEventHandler() override { return &eventHandler; }
	IMonitorInfo* getMonitorInfo() override;
	IClipboard* getClipboard() override;
	IIconFactory* getIconFactory() override;
	IPrinter* getPrinter() override;
	IColorSelector* getColorSelector() override;
	IScheme* getScheme() override;
	void* getPlatformService(const FUID& iid) override;
	IPlugViewWrapperView* createPlugViewWrapper(const PlugViewHostDescription& description) override;
	// No scope objects exist on this platform, so the answer is null for any argument.
	FUnknown* createScope(uint8) override { return nullptr; }
	tresult runPathBrowser(const PathBrowserConfiguration* configuration, PathBrowserResult* result) override;
	Graphics::IFactory* createGraphicsFactory(const char8* backEndName) override;

private:
	// Must stay the first member. Members are built in the order declared, and the three below
	// take a reference to the controller in their constructors; they are also destroyed before it,
	// so it is still there while they end.
	Controller controller;
	HeadlessServices services{controller};
	HeadlessEventHandler eventHandler;
	HeadlessWindowFactory windowFactory;
};

} // namespace Quillmark::UI::Platform::Headless
