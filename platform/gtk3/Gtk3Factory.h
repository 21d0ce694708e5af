#pragma once
// The Linux platform's factory on GTK 3: one exists while the platform is started. It owns the
// event handler (with the application's life), the monitors, icons, cursors and the scheme,
// the windows, the native controls and the graphics back end.

#include "platform/gtk3/Gtk3Alert.h"
#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3Clipboard.h"
#include "platform/gtk3/Gtk3ColorSelector.h"
#include "platform/gtk3/Gtk3Printer.h"
#include "platform/gtk3/Gtk3Cursors.h"
#include "platform/gtk3/Gtk3DrawBackendMenu.h"
#include "platform/gtk3/Gtk3DrawOptions.h"
#include "platform/gtk3/Gtk3EventHandler.h"
#include "platform/gtk3/Gtk3IconFactory.h"
#include "platform/gtk3/Gtk3Menus.h"
#include "platform/gtk3/Gtk3MonitorInfo.h"
#include "platform/gtk3/Gtk3Scheme.h"
#include "ui/platform/IContext.h"
#include "ui/platform/IFactory.h"

#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

// How windows draw, as "--windowbackbuffer" chose: into a bitmap of their own, or directly
// into the window; the default leaves it to the windows.
enum class BackBufferChoice
{
	kDefault,
	kBitmap,
	kWindow
};

// Non-destroyable (counts answer 1000); ended by its destroy function.
class Gtk3Factory : public IFactory
{
public:
	Gtk3Factory(IContext* context, uint8 mode, uint8 flag);
	virtual ~Gtk3Factory();
	Gtk3Factory(const Gtk3Factory&) = delete;
	Gtk3Factory& operator=(const Gtk3Factory&) = delete;

	// The maker that MacFactory::install calls: starts GTK (once per process) and answers null,
	// the reason logged, without a display.
	static IFactory* make(IContext* context, uint8 mode, uint8 flag);
	static void destroy(IFactory* factory);
	// The factory alive now, or null.
	static Gtk3Factory* get();

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	FUnknown* getExtensions() override { return static_cast<IFactory*>(this); }
	Graphics::IFactory* getGraphicsFactory() override;
	IWindowFactory* getWindowFactory() override;
	IControlFactory* getControlFactory() override;
	IMenuFactory* getMenuFactory() override { return &menus; }
	IMouseCursorFactory* getMouseCursorFactory() override { return &cursors; }
	IEventHandler* getEventHandler() override { return &eventHandler; }
	IMonitorInfo* getMonitorInfo() override { return &monitors; }
	IClipboard* getClipboard() override { return &clipboard; }
	IIconFactory* getIconFactory() override { return &icons; }
	IPrinter* getPrinter() override { return &printer; }
	IColorSelector* getColorSelector() override { return &colors; }
	IScheme* getScheme() override { return &scheme; }
	void* getPlatformService(const FUID& iid) override;
	// Plug views go into our top-level windows only.
	IPlugViewWrapperView* createPlugViewWrapper(const PlugViewHostDescription& description) override;
	FUnknown* createScope(uint8) override { return nullptr; }
	tresult runPathBrowser(const PathBrowserConfiguration* configuration, PathBrowserResult* result) override;
	// Loads the graphics library beside the program (or where setGraphicsLibraryPath says).
	Graphics::IFactory* createGraphicsFactory(const char8* backEndName) override;

	Gtk3EventHandler& getGtk3EventHandler() { return eventHandler; }
	Gtk3Clipboard& getGtk3Clipboard() { return clipboard; }
	Gtk3ColorSelector& getGtk3ColorSelector() { return colors; }
	Gtk3Scheme& getGtk3Scheme() { return scheme; }
	Gtk3DrawBackendMenu& getDrawBackendMenu() { return drawBackendMenu; }
	Gtk3Alert& getAlert() { return alert; }
	IContext* getContext() const { return context; }
	uint8 getMode() const { return mode; }
	uint8 getFlag() const { return flag; }

	// "--windowbackbuffer" followed by "bitmap" or "window", compared exactly; later ones win,
	// a value missing or unknown changes nothing.
	static BackBufferChoice readBackBufferOption(ICommandLine* commandLine, BackBufferChoice current);
	static BackBufferChoice getBackBufferChoice();
	// Where createGraphicsFactory finds the graphics library; empty: beside the program.
	static void setGraphicsLibraryPath(const std::string& path);

private:
	IPtr<IContext> context;
	uint8 mode;
	uint8 flag;
	Gtk3EventHandler eventHandler;
	Gtk3MonitorInfo monitors;
	Gtk3IconFactory icons;
	Gtk3MouseCursorFactory cursors;
	Gtk3Scheme scheme;
	Gtk3WindowFactory windows;
	Gtk3Clipboard clipboard;
	Gtk3MenuFactory menus;
	Gtk3ColorSelector colors;
	Gtk3Printer printer;
	Gtk3Alert alert{&eventHandler};
	IPtr<Graphics::IFactory> graphics;
	IPtr<IControlFactory> controls;
	// Made with the factory: reads the stored draw options.
	Gtk3DrawBackendMenu drawBackendMenu;
	Gtk3GPUAccelerationOption gpuOption;
};

// Registers the GTK platform as the one startPlatform builds.
void registerPlatform();

} // namespace Quillmark::UI::Platform::Gtk3
