/*
 * Lets callers reach a service without first asking whether a platform runs. NoFactory holds one
 * object of each service and hands out its address, and NoService gives them all the same identity
 * and reference counting. Null therefore shows up one step later, when a service is asked to
 * create something, so callers test the created object and not the service. Queries with an out
 * parameter report failure by their result and leave that parameter as it was.
 */
#pragma once
// The built-in null platform: the factory that answers when no platform is installed, and its
// services. Every creator answers null, every query its neutral answer, every command does
// nothing and every result-code operation "not implemented". The objects have no state, are
// never destroyed and may be used from any thread.

#include "platform/flatcanvas/IFactory.h"
#include "ui/platform/IControlFactory.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindow.h"
#include "ui/platform/PlatformServices.h"

namespace Quillmark::UI::Platform {

// The face of a static object: counts answer 1000 and nothing is ever deleted; the object
// answers its own interface and FUnknown.
template <class I>
class NoService : public I
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		// Checked first because both outcomes below write through the pointer.
		if(!object)
			return ResultInvalidArgument;
		if(iid == I::iid || iid == FUnknown::iid)
		{
			*object = static_cast<I*>(this);
			// No reference is added, since the count is a constant and the caller's later release
			// changes nothing.
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}
	// The count never reaches 0, so unbalanced calls cannot end the object, and code that waits
	// for release to answer 0 would never see it.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
};

// Having this factory does not mean that drawing is possible: the bitmap service, filter factory
// and font collection are null as well as the created objects.
class NoGraphicsFactory : public NoService<Graphics::IFactory>
{
public:
	Graphics::IGraphicsPath* createPath() override { return nullptr; }
	Graphics::IDrawDevice* createDrawDevice(Graphics::IPlatformBitmap*) override { return nullptr; }
	Graphics::IHiDPIBitmapDrawing* getBitmapService() override { return nullptr; }
	Graphics::IFilterFactory* getFilterFactory() override { return nullptr; }
	Graphics::IFontCollection* getFontCollection() override { return nullptr; }
};

class NoWindowFactory : public NoService<IWindowFactory>
{
public:
	// The description is not read, so its peer gains no reference and receives no events from
	// here.
	IWindow* createWindow(const WindowDescription&) override { return nullptr; }
	IWindow* createOverlay(const OverlayDescription&) override { return nullptr; }
};

class NoMenuFactory : public NoService<IMenuFactory>
{
public:
	// The listener is neither kept nor called, for the menu bar and the popup menu alike.
	IMenu* createMenuBar(IMenuListener*) override { return nullptr; }
	IMenu* createPopupMenu(IMenuListener*) override { return nullptr; }
};

class NoControlFactory : public NoService<IControlFactory>
{
public:
	ITextButton* createTextButton() override { return nullptr; }
	ICheckBox* createCheckBox() override { return nullptr; }
	IRadioButton* createRadioButton() override { return nullptr; }
	IProgressBar* createProgressBar() override { return nullptr; }
	ITextEditField* createTextEditField(TextEditFieldStyle) override { return nullptr; }
	IScrollBar* createScrollBar(Orientation) override { return nullptr; }
	IListBox* createListBox() override { return nullptr; }
	ITextEditor* createTextEditor(int32) override { return nullptr; }
	tresult reserved() override { return ResultNotImplemented; }
};

// Runs no loop: the toolkit and the tests drive the main run loop themselves.
class NoEventHandler : public NoService<IEventHandler>
{
public:
	// Success lets start and stop sequences that check the result carry on, although there is
	// nothing to set up or take down.
	bool initialize() override { return true; }
	bool terminate() override { return true; }
	void run() override {}
	void quit() override {}
	void runTrackingStep() override {}
	// Agrees with hasPendingEvent, so a loop that runs while either one answers true ends at once.
	bool processNextEvent() override { return false; }
	bool hasPendingEvent() override { return false; }
	// Returns immediately instead of waiting, whatever the key.
	bool waitForKeyUp(uint32) override { return false; }
	int32 trackClickOrDrag() override { return 0; }
	// Not 0, so dividing by it stays defined.
	uint32 getDoubleClickTime() override { return 1; }
	// Keeps the low 16 bits and consults no keyboard layout: 0x10041 gives 0x0041, and 0 gives 0.
	char16 translateVirtualKey(uint32 virtualKey) override { return static_cast<char16>(virtualKey & 0xFFFF); }
	// The point is not written, so the caller must test the result before using it.
	bool getMousePosition(Geometry::Point&) override { return false; }
	void setMousePosition(Geometry::Point) override {}
	uint32 getMouseButtons() override { return 0; }
	uint32 getModifiers() override { return 0; }
	bool checkUserCancel() override { return false; }
	// Matches run, which returns at once.
	bool hasEventLoop() override { return false; }
	void wakeUp() override {}
	void setFastTimerMode(bool) override {}
	// Every thread gets true, so this answer cannot be used to tell threads apart while the null
	// platform is in place.
	bool isMainThread() override { return true; }
	// Nothing is stored, so no listener is ever notified and removing one has nothing to undo.
	void addModalModeListener(IModalModeListener*) override {}
	void removeModalModeListener(IModalModeListener*) override {}
	void setCursor(IMouseCursor*) override {}
	void showCursor(bool) override {}
	tresult handleApplicationRequest() override { return ResultNotImplemented; }
};

// One monitor, without rectangles.
class NoMonitorInfo : public NoService<IMonitorInfo>
{
public:
	// Fits the main index 0 below: a loop over the monitors runs once and the main index is within
	// range, though asking for that monitor's rectangle still fails.
	int32 getMonitorCount() override { return 1; }
	int32 getMainMonitorIndex() override { return 0; }
	bool getMonitorRect(int32, int32, Geometry::Rect&) override { return false; }
	// The index is ignored. A caller that derives a frame time gets 1 / 60, about 0.0167 seconds,
	// and never divides by zero.
	double getRefreshRate(int32) override { return 60.0; }
	tresult getMonitorAttributes(int32, IAttributeList*) override { return ResultNotImplemented; }
	bool getDesktopRect(Geometry::Rect&) override { return false; }
	bool getMainScreenAreas(Geometry::Rect&, Geometry::Rect&) override { return false; }
	uint32 getMonitorFlags() override { return 0; }
	int32 getColorDepth() override { return 32; }
	void update() override {}
	FUnknown* captureScreenRect(FUnknown*, const Geometry::Rect&) override { return nullptr; }
};

// Always empty.
class NoClipboard : public NoService<IClipboard>
{
public:
	void clear() override {}
	// The source is dropped without a reference being taken, so getData right after this call
	// still answers null.
	void setData(IDataSource*) override {}
	IDataSource* getData() override { return nullptr; }
};

class NoIconFactory : public NoService<IIconFactory>
{
public:
	FUnknown* createIcon(const char8*) override { return nullptr; }
	FUnknown* createFileIcon(const char8*) override { return nullptr; }
};

class NoPrinter : public NoService<IPrinter>
{
public:
	IPrintJob* createPrintJob(int32) override { return nullptr; }
	tresult getPageInfo(PageInfo&) override { return ResultNotImplemented; }
	tresult reserved3() override { return ResultNotImplemented; }
	tresult runPageSetup() override { return ResultNotImplemented; }
	tresult reserved5() override { return ResultNotImplemented; }
	tresult reserved6() override { return ResultNotImplemented; }
};

class NoColorSelector : public NoService<IColorSelector>
{
public:
	// The callback is not kept and will not be called, so the caller has to act on the result code
	// and not wait for a colour.
	tresult open(IColorSelectorCallback*, uint32) override { return ResultNotImplemented; }
	tresult close(IColorSelectorCallback*) override { return ResultNotImplemented; }
};

class NoMouseCursorFactory : public NoService<IMouseCursorFactory>
{
public:
	IMouseCursor* createCursor(const char8*) override { return nullptr; }
	IMouseCursorCreator* createCursorCreator(Geometry::IntSize, Geometry::IntPoint) override { return nullptr; }
};

// Each query fails without touching its out value, so the caller needs its own fallback for a
// colour, the appearance or a metric.
class NoScheme : public NoService<IScheme>
{
public:
	tresult setListener(ISchemeListener*) override { return ResultNotImplemented; }
	tresult getNamedColor(const char8*, uint32&) override { return ResultNotImplemented; }
	tresult getAppearance(int32&) override { return ResultNotImplemented; }
	tresult getSystemColor(int32, uint32&) override { return ResultNotImplemented; }
	tresult getMetric(int32, double&) override { return ResultNotImplemented; }
};

// The service getters return addresses of members, so those pointers stay valid as long as this
// object and are borrowed: callers need not release them.
class NoFactory : public NoService<IFactory>
{
public:
	// The one null platform, made on first use (thread-safe) and never destroyed.
	static NoFactory& instance();

	// Null, unlike the services below, so it has to be tested before use; getPlatformService
	// answers the same for every iid.
	FUnknown* getExtensions() override { return nullptr; }
	Graphics::IFactory* getGraphicsFactory() override { return &graphicsFactory; }
	IWindowFactory* getWindowFactory() override { return &windowFactory; }
	IControlFactory* getControlFactory() override { return &controlFactory; }
	IMenuFactory* getMenuFactory() override { return &menuFactory; }
	IMouseCursorFactory* getMouseCursorFactory() override { return &mouseCursorFactory; }
	IEventHandler* getEventHandler() override { return &eventHandler; }
	IMonitorInfo* getMonitorInfo() override { return &monitorInfo; }
	IClipboard* getClipboard() override { return &clipboard; }
	IIconFactory* getIconFactory() override { return &iconFactory; }
	IPrinter* getPrinter() override { return &printer; }
	IColorSelector* getColorSelector() override { return &colorSelector; }
	IScheme* getScheme() override { return &scheme; }
	void* getPlatformService(const FUID&) override { return nullptr; }
	IPlugViewWrapperView* createPlugViewWrapper(const PlugViewHostDescription&) override { return nullptr; }
	FUnknown* createScope(uint8) override { return nullptr; }
	// The result record is not filled in; only the result code tells the caller that no path was
	// chosen.
	tresult runPathBrowser(const PathBrowserConfiguration*, PathBrowserResult*) override
	{
		return ResultNotImplemented;
	}
	// Null for every name, whereas getGraphicsFactory answers an object whose own creators give
	// null.
	Graphics::IFactory* createGraphicsFactory(const char8*) override { return nullptr; }

private:
	// Held by value, so they are made together with the factory and the getters need neither a
	// null check nor a lock.
	NoGraphicsFactory graphicsFactory;
	NoWindowFactory windowFactory;
	NoMenuFactory menuFactory;
	NoControlFactory controlFactory;
	NoEventHandler eventHandler;
	NoMonitorInfo monitorInfo;
	NoClipboard clipboard;
	NoIconFactory iconFactory;
	NoPrinter printer;
	NoColorSelector colorSelector;
	NoMouseCursorFactory mouseCursorFactory;
	NoScheme scheme;
};

} // namespace Quillmark::UI::Platform
