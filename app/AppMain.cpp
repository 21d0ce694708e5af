#include "app/AppMain.h"

#include "app/entry/ProgramEntry.h"
#include "app/RodaridManagerApp.h"
#include "app/StartupRequest.h"
#include "app/entry/StartupScan.h"
#include "app/gtk/DisplayedAlert.h"
#include "core/ICommandLine.h"
#include "gui/app/UController.h"
#include "app/ZNRDApplication.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "library/ApplicationLog.h"
#include "library/HelperConnection.h"
#include "library/PrivilegedHelper.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "platform/gtk3/Gtk3Application.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessWindow.h"
#include "ui/platform/IAlert.h"
#include "ui/platform/IPlugView.h"
#include "platform/host/HostDateFormat.h"
#include "platform/host/HostIcu.h"
#include "platform/host/HostLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#ifndef SHELFWRIGHT_VERSION
#define SHELFWRIGHT_VERSION "0.0.0"
#endif
#ifndef SHELFWRIGHT_BUILD
#define SHELFWRIGHT_BUILD "0"
#endif

namespace Quillmark::WQD {

namespace appmain_detail {

// A headless run waits for nobody: its loops may run as long as its moves take.
constexpr std::chrono::hours kHeadlessLoopGuard{24 * 365};
// How long the start-up waits for the first scan's walk to begin before it loads the drawing
// library all the same.
constexpr int32 kWaitForTheWalkMilliseconds = 20;
// How long a hidden run's first alert waits for the first scan to end before GTK loads.
constexpr int32 kWaitForTheScanBeforeAnAlertMilliseconds = 3000;

std::string besideTheProgram(const char* name)
{
	char path[4096];
	const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
	if(length <= 0)
		return name;
	std::string program(path, size_t(length));
	const size_t slash = program.rfind('/');
	return (slash == std::string::npos ? std::string(".") : program.substr(0, slash)) + "/" + name;
}

bool headlessRun = false;
// The command line asks for a hidden run that shows nothing but alerts.
bool hiddenOnADisplay = false;
// A hidden run on a display: headless, its alerts shown on the display.
bool alertsOnTheDisplay = false;

// The GTK platform lives in the module beside the program, loaded only once a display is there
// and something is to be shown on it; the module stays loaded for the process. The entry, or
// null (logged) when the module cannot be loaded or lacks it.
void* gtkModuleEntry(const char* name)
{
	const std::string path = besideTheProgram("libshelfwright-gtk3.so");
	// The module runs with everything the program holds: in secure mode only from where no user
	// but root can change it.
	if(!Host::mayLoadCodeFrom(path))
	{
		log("The GTK platform is not loaded: users other than root can change " + logText(path), 0);
		return nullptr;
	}
	void* module = Host::openLibrary(path.c_str());
	if(!module)
	{
		const char* error = ::dlerror();
		log("The GTK platform could not be loaded: " + logText(error ? error : path), 0);
		return nullptr;
	}
	void* entry = Host::findSymbol(module, name);
	if(!entry)
		log("The GTK platform module has no entry " + std::string(name) + ": " + logText(path), 0);
	return entry;
}

// False (logged) when GTK cannot be loaded or does not start on the display.
bool startGtkPlatform()
{
	using Start = bool (*)(const UI::Platform::Gtk3::Gtk3Application::PrincipalFactory*);
	auto start = reinterpret_cast<Start>(gtkModuleEntry("shelfwrightStartGtkPlatform"));
	if(!start)
		return false;
	// Our application class is the GTK platform's application object, made and held by it.
	static const UI::Platform::Gtk3::Gtk3Application::PrincipalFactory principal = [] {
		return std::unique_ptr<UI::Platform::Gtk3::IPrincipalApplication>(new WQD::ZNRDApplication);
	};
	return start(&principal);
}

// The accessory view of an alert shown on the display, attached to a window of the run's own
// platform, which draws it; its pixels and the pointer input go across to the alert.
class AccessoryOnTheRunsPlatform
{
public:
	AccessoryOnTheRunsPlatform(IPlugView* view, UI::Platform::Headless::Controller* controller)
	: view(view), controller(controller)
	{
		PlugViewRect size;
		if(!view || !controller || view->querySize(&size) != ResultOk || size.getWidth() <= 0 || size.getHeight() <= 0)
			return;
		const std::vector<UI::Platform::Headless::HeadlessWindow*> before = controller->getWindows();
		// The view's window needs a parent of the platform's kind only to be placed; it is shown
		// nowhere but in the alert.
		static int parent = 0;
		if(view->attachToParent(&parent, kPlatformTypeNSView) != ResultOk)
			return;
		attached = true;
		// The view's own window; those over it (a scroll bar's overlay) are composited into it.
		for(UI::Platform::Headless::HeadlessWindow* candidate : controller->getWindows())
			if(std::find(before.begin(), before.end(), candidate) == before.end() && !candidate->getParentWindow())
				window = candidate;
		if(window)
		{
			width = size.getWidth();
			height = size.getHeight();
		}
	}
	~AccessoryOnTheRunsPlatform()
	{
		if(attached)
			view->detachFromParent();
	}
	AccessoryOnTheRunsPlatform(const AccessoryOnTheRunsPlatform&) = delete;
	AccessoryOnTheRunsPlatform& operator=(const AccessoryOnTheRunsPlatform&) = delete;

	void describe(DisplayedAlert::Accessory& accessory)
	{
		if(!window)
			return;
		accessory.width = width;
		accessory.height = height;
		accessory.draw = [this](uint8* pixels, int32 stride, int32 shownWidth, int32 shownHeight) {
			return draw(pixels, stride, shownWidth, shownHeight);
		};
		accessory.mouse = [this](int32 kind, double x, double y, uint16 buttons) {
			if(!window->isDestroyed())
				controller->postMouse(window.get(), kind, x, y, buttons);
		};
		accessory.wheel = [this](double x, double y, double deltaX, double deltaY) {
			if(!window->isDestroyed())
				controller->postWheel(window.get(), x, y, deltaX, deltaY);
		};
		accessory.resize = [this](int32 newWidth, int32 newHeight) { return resize(newWidth, newHeight); };
	}

private:
	// The view takes the size, and its window with it.
	bool resize(int32 newWidth, int32 newHeight)
	{
		PlugViewRect size{0, 0, newWidth, newHeight};
		if(window->isDestroyed() || view->applySize(&size) != ResultOk)
			return false;
		width = newWidth;
		height = newHeight;
		controller->flush();
		return true;
	}

	bool draw(uint8* pixels, int32 stride, int32 shownWidth, int32 shownHeight)
	{
		if(window->isDestroyed())
			return false;
		IPtr<Graphics::IPlatformBitmap> image = window->capture();
		if(!image)
			return false;
		double pixelWidth = 0, pixelHeight = 0;
		image->getPixelSize(pixelWidth, pixelHeight);
		IPtr<Graphics::IPixelAccess> access = owned(image->lock(1));
		if(!access)
			return false;
		const int32 columns = std::min(shownWidth, int32(pixelWidth)), rows = std::min(shownHeight, int32(pixelHeight));
		for(int32 row = 0; row < shownHeight; row++)
		{
			uint8* target = pixels + size_t(row) * size_t(stride);
			const uint8* source = row < rows ? access->getRow(row) : nullptr;
			const size_t copied = source && columns > 0 ? size_t(columns) * 4 : 0;
			if(copied)
				std::memcpy(target, source, copied);
			std::memset(target + copied, 0, size_t(shownWidth) * 4 - copied);
		}
		return true;
	}

	IPlugView* view;
	UI::Platform::Headless::Controller* controller;
	bool attached = false;
	IPtr<UI::Platform::Headless::HeadlessWindow> window;
	int32 width = 0;
	int32 height = 0;
};

// The entry of the GTK module for a hidden run's alerts, loaded for the first of them. Its
// initialisers register the module's classes with the program's framework, which the first
// scan's threads read: the first load waits for that scan's end, a few seconds at most (an
// alert may come while the model's lock is held, which the scan needs to end).
void* alertModuleEntry(const char* name)
{
	static const bool loading = [] {
		if(RodaridManagerApp* application = RodaridManagerApp::getInstance())
			if(WQDStateScanner* scanner = application->getScanner())
				for(int waited = 0; scanner->isRunning() && waited < kWaitForTheScanBeforeAnAlertMilliseconds; waited += 10)
					std::this_thread::sleep_for(std::chrono::milliseconds(10));
		log("Platform: the GTK module is loaded for an alert", 0);
		return true;
	}();
	(void)loading;
	return gtkModuleEntry(name);
}

// An alert of a hidden run, on the display. While it waits for its answer, the run's loop goes
// on as under any alert: timers, posted work and the stop handling. False when it could not be
// shown.
bool showAlertOnTheDisplay(const UI::Platform::Alert::AlertDescription& description, int32& button, bool& suppressed)
{
	using Show = bool (*)(const DisplayedAlert*, int32*, bool*);
	static const Show show = reinterpret_cast<Show>(alertModuleEntry("shelfwrightShowGtkAlert"));
	if(!show)
		return false;
	UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController();
	DisplayedAlert displayed;
	displayed.description = &description;
	if(controller)
		displayed.runUntil = [controller](const std::function<bool()>& done) {
			while(!done())
				controller->processNextEvent();
		};
	// A stop signal closes the alert: the run ends as it would without one.
	displayed.stopped = [] { return stopSignal() != 0; };
	AccessoryOnTheRunsPlatform accessory(description.accessoryView, controller);
	accessory.describe(displayed.accessory);
	return show(&displayed, &button, &suppressed);
}

// The headless platform's drawing library, loaded when something first draws, measures or
// decodes: a run that shows nothing (one that only writes its lists) never maps it and the
// eighteen libraries it brings. The fonts the start-up registers wait for the library too. A
// static object of the process, as the loaded library is.
class DrawingOnFirstUse : public Graphics::IFactory, public Graphics::IFontCollection
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == Graphics::IFactory::iid || iid == FUnknown::iid)
		{
			*object = static_cast<Graphics::IFactory*>(this);
			return ResultOk;
		}
		if(iid == Graphics::IFontCollection::iid)
		{
			*object = static_cast<Graphics::IFontCollection*>(this);
			return ResultOk;
		}
		if(Graphics::IFactory* loaded = factory())
			return loaded->queryInterface(iid, object);
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	Graphics::IGraphicsPath* createPath() override
	{
		Graphics::IFactory* loaded = factory();
		return loaded ? loaded->createPath() : nullptr;
	}
	Graphics::IDrawDevice* createDrawDevice(Graphics::IPlatformBitmap* bitmap) override
	{
		Graphics::IFactory* loaded = factory();
		return loaded ? loaded->createDrawDevice(bitmap) : nullptr;
	}
	Graphics::IHiDPIBitmapDrawing* getBitmapService() override
	{
		Graphics::IFactory* loaded = factory();
		return loaded ? loaded->getBitmapService() : nullptr;
	}
	Graphics::IFilterFactory* getFilterFactory() override
	{
		Graphics::IFactory* loaded = factory();
		return loaded ? loaded->getFilterFactory() : nullptr;
	}
	Graphics::IFontCollection* getFontCollection() override { return this; }

	int32 countFonts() override
	{
		Graphics::IFontCollection* fonts = loadedFonts();
		return fonts ? fonts->countFonts() : 0;
	}
	Graphics::IFontDescription* getFontDescription(int32 index) override
	{
		Graphics::IFontCollection* fonts = loadedFonts();
		return fonts ? fonts->getFontDescription(index) : nullptr;
	}
	Graphics::IFontFamily* getFamily(const char16* name) override
	{
		Graphics::IFontCollection* fonts = loadedFonts();
		return fonts ? fonts->getFamily(name) : nullptr;
	}
	// Kept until the library loads, then registered in their order; one the library refuses
	// then is logged.
	tresult registerFontFile(const char8* path) override { return registerFonts(path, false); }
	tresult registerFontFolder(const char8* path) override { return registerFonts(path, true); }

	// Loads the library now, on the calling thread: whoever asks meanwhile waits for this load.
	void load() { factory(); }

private:
	struct Registration
	{
		std::string path;
		bool folder;
	};

	tresult registerFonts(const char8* path, bool folder)
	{
		if(!path)
			return ResultInvalidArgument;
		{
			std::lock_guard<std::mutex> guard(fontsLock);
			if(!fontsLoaded)
			{
				pending.push_back({path, folder});
				return ResultOk;
			}
		}
		Graphics::IFontCollection* fonts = loadedFonts();
		if(!fonts)
			return ResultFalse;
		return folder ? fonts->registerFontFolder(path) : fonts->registerFontFile(path);
	}

	// The library's font service once the fonts registered before it loaded are in.
	Graphics::IFontCollection* loadedFonts()
	{
		Graphics::IFactory* loaded = factory();
		Graphics::IFontCollection* fonts = loaded ? loaded->getFontCollection() : nullptr;
		std::lock_guard<std::mutex> guard(fontsLock);
		if(!fontsLoaded)
		{
			fontsLoaded = true;
			for(const Registration& registration : pending)
				if(!fonts || (registration.folder ? fonts->registerFontFolder(registration.path.c_str())
				                                  : fonts->registerFontFile(registration.path.c_str())) != ResultOk)
					log("Headless platform: the fonts of " + logText(registration.path) + " could not be registered", 0);
			pending.clear();
		}
		return fonts;
	}

	// Null (logged once) when the library cannot be loaded: the run goes on without drawing.
	Graphics::IFactory* factory()
	{
		std::call_once(loading, [this] {
			loaded = Graphics::loadFlatCanvas(besideTheProgram("libflatcanvas.so.2").c_str());
			if(!loaded)
				log("Headless platform: the drawing library could not be loaded", 0);
		});
		return loaded.get();
	}

	std::once_flag loading;
	IPtr<Graphics::IFactory> loaded;
	std::mutex fontsLock;
	// Under the lock.
	bool fontsLoaded = false;
	std::vector<Registration> pending;
};

DrawingOnFirstUse& headlessGraphics()
{
	static DrawingOnFirstUse graphics;
	return graphics;
}

// A run that builds its main window on the headless platform (a hidden one) measures the skin's
// pictures with the drawing library as the window is made and converts its texts and its dates
// with ICU: milliseconds of loading that are made beside the start-up's last steps, and that the
// window then waits for only where they are not done yet. The drawing library keeps to itself,
// and ICU's tables are made once whichever thread asks first.
void prepareWindowLibraries()
{
	headlessGraphics().load();
	Host::Icu::common();
	std::u16string date;
	Host::formatLocalDateTime({2000, 1, 1}, Host::kStyleShort, Host::kStyleNone, date);
}

} // namespace appmain_detail

bool showsAlertsOnTheDisplay()
{
	return appmain_detail::alertsOnTheDisplay;
}

void takeTheDisplaysScreens()
{
	using namespace appmain_detail;
	if(!alertsOnTheDisplay)
		return;
	using Read = bool (*)(DisplayScreens*);
	static const Read read = reinterpret_cast<Read>(alertModuleEntry("shelfwrightReadDisplayScreens"));
	UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController();
	DisplayScreens screens;
	if(!read || !controller || !read(&screens))
		return;
	std::vector<UI::Platform::Headless::Monitor> table;
	double scale = screens.monitors.empty() ? 1.0 : double(screens.monitors.front().scale);
	for(const DisplayScreens::Monitor& monitor : screens.monitors)
	{
		table.push_back({{{double(monitor.x), double(monitor.y)}, {double(monitor.width), double(monitor.height)}},
		                 {{double(monitor.workX), double(monitor.workY)}, {double(monitor.workWidth), double(monitor.workHeight)}},
		                 double(monitor.scale)});
		if(screens.pointerKnown && screens.pointerX >= monitor.x && screens.pointerX < monitor.x + monitor.width &&
		   screens.pointerY >= monitor.y && screens.pointerY < monitor.y + monitor.height)
			scale = double(monitor.scale);
	}
	controller->setMonitors(table);
	if(screens.pointerKnown)
		controller->setMousePosition({double(screens.pointerX), double(screens.pointerY)});
	// The accessory views drawn for the display's alerts, made from now on, draw at its scale.
	controller->setBackingScale(scale);
}

const char* choosePlatform()
{
	using namespace appmain_detail;
	const bool wantsHeadless = headlessIsForced();
	if(!wantsHeadless && displayIsSet() && !hiddenOnADisplay && startGtkPlatform())
	{
		headlessRun = false;
		log("Platform: GTK", 0);
		return "gtk";
	}
	UI::Platform::Headless::Options options;
	options.graphics = &headlessGraphics();
	options.loopGuard = kHeadlessLoopGuard;
	options.onFailure = [](const std::string& text) { log("Headless platform: " + text, 0); };
	// Nobody can answer: the alert is logged and said on standard error, and its first button
	// is the answer.
	options.onUnansweredAlert = [](const std::string& text) {
		log("Alert: " + text, 0);
		std::fprintf(stderr, "Shelfwright: %s\n", text.c_str());
	};
	alertsOnTheDisplay = !wantsHeadless && displayIsSet() && hiddenOnADisplay;
	if(alertsOnTheDisplay)
		options.showAlert = showAlertOnTheDisplay;
	UI::Platform::Headless::registerMaker(options);
	headlessRun = true;
	log(headlessPlatformLine(wantsHeadless, alertsOnTheDisplay), 0);
	return "headless";
}

int AppMain()
{
	TraceScope trace("AppMain");
	// The log's first time stamp loads the locale's date and time data, a millisecond of the
	// start: it is made beside the steps before the first entry, which waits for it.
	std::thread stamp(prepareLogTimeStamp);
	struct Joined
	{
		std::thread& thread;
		~Joined() { thread.join(); }
	} stampJoined{stamp};
	std::thread windowLibraries;
	struct JoinedIfStarted
	{
		std::thread& thread;
		~JoinedIfStarted()
		{
			if(thread.joinable())
				thread.join();
		}
	} windowLibrariesJoined{windowLibraries};
	Model::ICommandLine* commandLine = Model::getCommandLine();
	// A stop ends the installer the run waits for (pkexec asking for a password) with the run.
	catchStopSignals();
	if(commandLine && asksToInstallHelper(*commandLine))
	{
		const int status = runInstallHelperOption(stdout);
		if(const int signal = stopSignal())
			reportRunFailure("Stopped by signal " + std::to_string(signal) + " before the helper was installed.");
		return status;
	}

	if(!waitForOtherRuns())
		return 1;
	ApplicationDescription description;
	description.kind = 0;
	description.name = "Shelfwright";
	description.version = SHELFWRIGHT_VERSION;
	description.build = SHELFWRIGHT_BUILD;
	description.flags = 256;
	// The scan begins once this run holds the lock, and its log entries wait behind the run's
	// opening lines. The GTK module's start runs its initialisers against the program's own
	// framework, and GTK sets the process's locale, which the scan's word searches read: the
	// scan begins after it. The headless platform's drawing library keeps to itself and loads
	// while the scan runs.
	holdOtherThreadsLogEntries();
	// A hidden run that can show nothing but alerts loads the window platform only for its
	// first alert, if one comes: scripts and installers started from a desktop session do not
	// wait for GTK and its libraries.
	appmain_detail::hiddenOnADisplay = asksForAHiddenRunWithAlertsOnly();
	const bool triesGtk =
	    !headlessIsForced() && displayIsSet() && !appmain_detail::hiddenOnADisplay;
	if(triesGtk)
		choosePlatform();
	// The scan finds the vendor's folders by the identity's company.
	UApplication::setIdentity(description);
	StartupScan scan = StartupScan::begin();
	if(!triesGtk)
	{
		// The scan makes its walk's threads first: made while the drawing library loads, each
		// would wait for the whole load, and the walk run without them. A slow first listing
		// holds the start-up up no longer than this.
		if(scan.scanner)
			scan.scanner->waitUntilWalking(appmain_detail::kWaitForTheWalkMilliseconds);
		choosePlatform();
	}
	{
		IPtr<RodaridManagerApp> application = owned(new RodaridManagerApp(description, std::move(scan)));
		application->initialize(description);
		releaseHeldLogEntries();
		if(appmain_detail::headlessRun && application->buildsMainWindow())
			windowLibraries = std::thread(appmain_detail::prepareWindowLibraries);
		// A command line the run cannot act on was refused as it was read: the run does
		// nothing, so it loads no skin and builds no window for it.
		if(!application->getStartupRequest().refused && application->prerun())
		{
			// The headless platform has no launch of its own to report: the startup actions
			// are the first thing its loop does.
			if(appmain_detail::headlessRun && !application->endsByItself())
			{
				const char* waiting = "headless without -hide or -autoclose: nobody can close this run; it ends on "
				                      "SIGTERM, SIGINT or SIGHUP.";
				log(std::string("Platform: ") + waiting, 0);
				std::fprintf(stderr, "Shelfwright: %s\n", waiting);
			}
			if(appmain_detail::headlessRun)
				if(UI::Platform::Headless::Controller* controller = UI::Platform::Headless::getController())
				{
					RodaridManagerApp* app = application.get();
					controller->postJob([app] { app->performStartupActions(); });
				}
			// The GTK platform ends its loop by releasing the application, as the owner of one
			// reference: it gets one of its own, so that the object lives until it is released
			// here, after the loop. A loop that ended another way leaves that reference to us.
			const bool platformReleases = !appmain_detail::headlessRun;
			if(platformReleases)
				application->addRef();
			const int32 held = application->getRefCount();
			UController::instance().run(application.get());
			if(platformReleases && application->getRefCount() == held)
				application->release();
		}
		// The model is the run's last use of its memory: the process's end frees it at once, where
		// taking its libraries and containers apart one by one would hold up whoever waits for the
		// run (about half a millisecond for each thousand containers). The application, its window
		// and its list let go of it first; it is kept reachable until then, never destroyed.
		[[maybe_unused]] static WQDState* keptUntilExit = nullptr;
		keptUntilExit = application->takeModel().release();
	}
	// A stop that came while no library list watched for it fails the run all the same.
	failOnUnreportedStop();
	// A run that never spoke to the helper has nothing of it to end. One that did asks it to
	// quit, and the helper ends only once no other caller is served.
	if(HelperConnection::anyCallReached())
	{
		if(mayStopHelper())
			stopHelper();
		else
			log("The helper is left running: another run may use it.", 0);
	}
	return loggedExitStatus();
}

} // namespace Quillmark::WQD
