#pragma once
// The platform seam: every service the toolkit needs from the operating system is reached
// through the factory that UI::Platform::getFactory answers at the moment of use. Services are
// borrowed (valid as long as the factory); objects that creators answer carry one reference
// for the caller.

#include "base/FUnknown.h"

namespace Quillmark::Graphics {
class IFactory;
}

namespace Quillmark::UI::Platform {

class IClipboard;
class IColorSelector;
class IControlFactory;
class IEventHandler;
class IIconFactory;
class IMenuFactory;
class IMonitorInfo;
class IMouseCursorFactory;
class IPlugViewWrapperView;
class IPrinter;
class IScheme;
class IWindowFactory;
struct PathBrowserConfiguration;
struct PathBrowserResult;
struct PlugViewHostDescription;

class IFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7ABABD6B, 0x99574D12, 0xBE3753B7, 0xA6110F71)

	// Through which optional platform interfaces are queried; may be null.
	virtual FUnknown* getExtensions() = 0;
	virtual Graphics::IFactory* getGraphicsFactory() = 0;
	virtual IWindowFactory* getWindowFactory() = 0;
	virtual IControlFactory* getControlFactory() = 0;
	virtual IMenuFactory* getMenuFactory() = 0;
	virtual IMouseCursorFactory* getMouseCursorFactory() = 0;
	virtual IEventHandler* getEventHandler() = 0;
	virtual IMonitorInfo* getMonitorInfo() = 0;
	virtual IClipboard* getClipboard() = 0;
	virtual IIconFactory* getIconFactory() = 0;
	virtual IPrinter* getPrinter() = 0;
	virtual IColorSelector* getColorSelector() = 0;
	virtual IScheme* getScheme() = 0;
	// A borrowed platform object that implements the interface, or null.
	virtual void* getPlatformService(const FUID& iid) = 0;
	// A new wrapper that embeds a plug view's native view in a window, or null.
	virtual IPlugViewWrapperView* createPlugViewWrapper(const PlugViewHostDescription& description) = 0;
	// A new object or null.
	virtual FUnknown* createScope(uint8 flag) = 0;
	// Runs a file or folder dialog (IPathBrowser.h): the configuration's callback hears the
	// live selection and the end, the result receives the chosen paths; 0 when it ran.
	virtual tresult runPathBrowser(const PathBrowserConfiguration* configuration, PathBrowserResult* result) = 0;
	// A new graphics back end of that name ("default" for null), or null.
	virtual Graphics::IFactory* createGraphicsFactory(const char8* backEndName) = 0;

protected:
	~IFactory() = default;
};

// The installed platform's factory, else the built-in null platform's; never null. Not
// cached: a platform installed or removed later is seen by the next call. Any thread.
IFactory* getFactory();
// The chosen factory's event handler and control factory.
IEventHandler* getEventHandler();
// Tells the chosen factory's event handler that a modal phase without window begins or ends;
// nothing when the handler counts no modal phases.
void announceModalPhase(bool entering);
IControlFactory* getControlFactory();

} // namespace Quillmark::UI::Platform
