#include "gui/app/UApplication.h"

#include "base/FMessenger.h"
#include "base/NetworkMessengerHook.h"
#include "base/OneTimeProcedure.h"
#include "base/UpdateHandler.h"
#include "components/FComponentRegistry.h"
#include "components/FModule.h"
#include "core/AlertDialog.h"
#include "core/ApplicationIdentity.h"
#include "core/ComponentContext.h"
#include "core/ICommandLine.h"
#include "core/ProcessClock.h"
#include "core/StartupHooks.h"
#include "core/System.h"
#include "components/Translator.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/ResourceManager.h"
#include "graphics/UFont.h"
#include "files/fs/LegacyFilesystemHandler.h"
#include "gui/controls/UTranslatorPreference.h"
#include "gui/UpdateTimer.h"
#include "gui/app/DisplaySettings.h"
#include "gui/app/FGUIThread.h"
#include "gui/app/FSkinManager.h"
#include "gui/workspace/UWindowManager.h"
#include "gui/app/UAppServices.h"
#include "gui/app/UStepProgressFactory.h"
#include "gui/views/NoOverlayLine.h"
#include "gui/views/OverlayLine.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/app/ZRVUINotification.h"
#include "gui/appui/core/Startup.h"
#include "gui/commands/GCommandManager.h"
#include "gui/controls/UToolTipHandler.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenuCommandMenus.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/WindowsBrowserController.h"
#include "gui/view/ULayoutGateway.h"
#include "gui/view/UScheme.h"
#include "gui/view/UUIGateway.h"
#include "gui/views/UOverlayView.h"
#include "gui/window/UWindow.h"
#include "gui/window/WindowDrawVisualizer.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "ui/platform/MacFactory.h"
#include "gui/app/Context.h"
#include "ui/context/Context.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Quillmark {

namespace UApplicationDetail {

int32 gSplashMinimumTime = 0;
bool gTranslationEnabled = true;
std::atomic<int64> gLastTimeStamp{0};
constexpr int32 kSplashWaitStep = 20;

bool commandLineHas(const char8* argument)
{
	Model::ICommandLine* line = Model::getCommandLine();
	return line && line->find(argument) != line->end();
}

// Tells the splash what the component registry is doing while it registers and scans modules.
class StartupSplashScreenUpdater : public ComponentRegistry::IListener
{
public:
	explicit StartupSplashScreenUpdater(UApplication& application) : application(application) {}

	void onComponentAdded(FComponentDescription*) override {}
	void onComponentRemoved(FComponentDescription*) override {}
	void onModuleRestored(FModuleBase* module) override { show(module); }
	void onModuleScanning(FModuleBase* module) override { show(module); }
	void onComponentRegistered(FModuleBase*, FComponentDescription*) override {}
	bool acceptModule(FPath*) override { return true; }

private:
	void show(FModuleBase* module)
	{
		String name;
		if(module)
			module->getName(name);
		application.setSplashText(name);
	}

	UApplication& application;
};

// Adds the updater for the scope of `prerun`, so that every return removes it.
class SplashUpdaterScope
{
public:
	SplashUpdaterScope(UApplication& application, ComponentRegistry::IListener*& slot)
	: updater(application), slot(slot)
	{
		if(FComponentRegistry* registry = FComponentRegistry::instance())
			registry->addListener(&updater);
		slot = &updater;
	}
	~SplashUpdaterScope()
	{
		if(FComponentRegistry* registry = FComponentRegistry::instance())
			registry->removeListener(&updater);
		slot = nullptr;
	}
	SplashUpdaterScope(const SplashUpdaterScope&) = delete;
	SplashUpdaterScope& operator=(const SplashUpdaterScope&) = delete;

private:
	StartupSplashScreenUpdater updater;
	ComponentRegistry::IListener*& slot;
};

bool startCoreHooks()
{
	// Asked first: a program that starts the application keeps the newer control layer's
	// start-up unit, whose procedures register its types.
	AppUI::isAvailable();
	return UApplication::runCoreStartHooks();
}

void stopCoreHooks()
{
	UApplication::runCoreShutDownHooks();
}

OneTimeProcedure gCoreHooksStart(&startCoreHooks, "CoreHooks", 50);
OneTimeProcedure gCoreHooksStop(&stopCoreHooks, "CoreHooks", 50);

constexpr int32 kSkinLoadPollStep = 100;

} // namespace UApplicationDetail

UApplication::UApplication(const char8* name)
{
	if(name)
		applicationName.assign(name);
	UController::instance().setApplication(this);
	if(!getCommandMenus())
		setCommandMenus(&UMenuCommandMenus::instance());
	UAppServices::installProcessHooks();
}

UApplication::UApplication(const ApplicationDescription& description) : UApplication(description.name.c_str())
{
	kind = description.kind;
}

UApplication::~UApplication()
{
	// A background load holds this application: it ends before anything goes.
	finishSkinLoading();
	UAppServices::exitScaleHandler();
	// Ending the root context runs the terminator once: the services go, the controller ends.
	if(installedContext && installedContext == static_cast<void*>(Core::getAppContext()))
		Core::getAppContext()->terminate();
	installedContext = nullptr;
	setSplashWindow(nullptr);
	if(getCommandMenus() == &UMenuCommandMenus::instance())
		setCommandMenus(nullptr);
	if(UController::instance().getApplication() == this)
	{
		UController::instance().setApplication(nullptr);
		UAppServices::removeProcessHooks();
	}
}

UApplication* UApplication::getApplication()
{
	return castTo<UApplication>(UController::instance().getApplication());
}

void UApplication::installRootContext()
{
	Core::getAppContext();
}

void UApplication::setIdentity(const ApplicationDescription& description)
{
	const std::string name = description.name.empty() ? std::string("Application") : description.name;
	setApplicationIdentityOnce(name.c_str(), description.version.c_str(), description.build.c_str(), "Quillmark");
}

IPtr<UAppConfig> UAppConfig::getOrCreate(ApplicationDescription& description)
{
	if(!description.config)
		description.config = owned(new UAppConfig(&description));
	description.config->setDescription(&description);
	return description.config;
}

bool UApplication::initialize(ApplicationDescription& newDescription)
{
	if(!guiThread)
		guiThread = std::make_unique<FGUIThread>();
	description = &newDescription;
	UAppConfig::getOrCreate(newDescription);
	auto* context = dynamic_cast<Core::AppContext*>(Core::getAppContext());
	if(!context)
		return false;
	bool result = true;
	// The installer runs at most once per root context.
	if(!context->isInitialized())
	{
		installedContext = static_cast<void*>(static_cast<Core::IAppContext*>(context));
		context->context().setSetupFunction(
		    Core::Detail::makeUniqueFunction<bool(Core::IComponentRegistry&, Core::AppConfig&)>(
		        [this](Core::IComponentRegistry& registry, Core::AppConfig&) { return installServices(registry); }));
		context->context().setTeardownFunction(Core::Detail::makeUniqueFunction<bool(Core::IComponentRegistry&)>(
		    [this](Core::IComponentRegistry& registry) { return removeServices(registry); }));
		Core::AppConfig config;
		Core::INoEnvironment* environment = nullptr;
		result = context->initialize(config, environment);
	}
	applicationName = String(getApplicationIdentity().productName.c_str());
	return result;
}

bool UApplication::installServices(Core::IComponentRegistry& registry)
{
	ApplicationDescription& d = *description;
	Core::IComponentContext& context = *Core::getAppContext();

	const std::string name = d.name.empty() ? std::string("Application") : d.name;
	setIdentity(d);
	System::initAppFolders(d.folderName.empty() ? name.c_str() : d.folderName.c_str());
	FS::registerLegacySchemes();

	if(UApplicationDetail::commandLineHas("--system_time"))
		UI::ContextDetail::installOnce<Time::IProcessClock>(registry, [] { return new UProcessClock; });
	if(!UApplicationDetail::commandLineHas("--std_time"))
		Time::getProcessClock(true);
	else
		Time::useStdProcessClock();

	IPtr<UAppConfig> config = UAppConfig::getOrCreate(d);
	Model::FeatureRegistry::install(registry, std::move(config->features));
	UI::ContextDetail::installOnce<Resource::IManager>(registry, [] { return new ResourceManager; });
	Model::registerDefaultEventQueue(context, &UAppServices::queueWorker());

	// The platform's null context. A platform or graphics back end that someone else installed
	// (a host of the framework, a test) is left alone: ending the one started here clears the
	// process-wide graphics settings, which theirs relies on.
	if(!UI::Platform::MacFactory::get() && !GTK::getHiDPIBitmapDrawing() && !UI::Platform::isPlatformStarted())
	{
		const uint8 mode = d.kind >= 0 && d.kind < 4 ? uint8(d.kind + 1) : 0;
		UI::Platform::startPlatform(mode, uint8(d.nullContextFlag));
		startedPlatform = true;
	}

	ULayoutGateway::install();
	UUIGateway::install(registry);
	UI::Config uiConfig;
	UI::registerContext(registry, uiConfig);
	DisplaySettings::installOptions(d.highResolutionDefault);

	PathBrowser::registerDialog(context);
	UAppServices::registerAlertDialog(registry);
	UAppServices::registerWaitStatus(registry);
	// Workers on any thread report step progress into dialogs through it.
	UI::ContextDetail::installOnce<StepProgressDialog::IFactory>(registry, [] { return new UStepProgressFactory; });
	// Applications of kind 2 draw cursor lines into their views; the others use overlays.
	if(d.kind == 2)
		UI::ContextDetail::installOnce<ICursorLineFactory>(registry, [] { return new NoOverlayLineFactory; });
	else
		UI::ContextDetail::installOnce<ICursorLineFactory>(registry, [] { return new OverlayLineFactory; });
	ZRVUINotification::registerUINotification();

	UpdateHandler::instance(true);
	UController::instance().install();
	// The tool-tip handler hears the events from the start; its preference is its own.
	if(UToolTipHandler* tips = UToolTipHandler::instance(true))
		tips->attachToEvents();
	UToolTipHandler::registerPreference();
	d.startFailed = UController::instance().isQuitting();
	return true;
}

bool UApplication::removeServices(Core::IComponentRegistry& registry)
{
	// A running network messenger first: its threads may still post into what ends below.
	NetworkMessengerHook::stopRunning();
	OneTimeProcedure::runTerminators();
	if(UToolTipHandler* tips = UToolTipHandler::instance(false))
		tips->detachFromEvents();
	if(FComponentRegistry* components = FComponentRegistry::instance())
		components->terminate();
	// The process's messenger outlives the application (it is made before main); what the
	// application left queued for its own objects goes with it.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeAllMessages();
	// The window manager keeps windows and factories that the skin manager's skin built.
	UWindowManager::deleteInstance();
	FSkinManager::deleteInstance();
	UIWizard::deleteInstance();
	UController::instance().shutDown();
	OneTimeProcedure::clear();
	DisplaySettings::releaseOptions();
	UI::unregisterContext(registry);
	if(startedPlatform)
	{
		startedPlatform = false;
		UI::Platform::stopPlatform();
	}
	registry.clear();
	return true;
}

void UApplication::run()
{
	if(prerun())
		UController::instance().run(this);
}

bool UApplication::abortPrerun()
{
	closeSplash();
	OneTimeProcedure::clear();
	return false;
}

bool UApplication::prerun()
{
	using namespace UApplicationDetail;
	UController& controller = UController::instance();
	if(controller.isQuitting())
	{
		startAborted = true;
		return false;
	}
	SplashUpdaterScope splash(*this, splashUpdater);
	UFont::loadApplicationFonts();
	if(createScheme())
		resetSchemes();
	if(Translator* translator = Translator::createInstance())
		translator->loadLanguage(!gTranslationEnabled);
	UTranslatorPreference::init();
	const uint32 t0 = Time::getProcessClock()->processMilliseconds();
	preStart();
	if(startAborted)
		return false;
	showAbout(true);
	preInit();
	if(startAborted)
		return abortPrerun();
	if(!OneTimeProcedure::runAll(99))
	{
		abortPrerun();
		startAborted = true;
		return false;
	}
	createStandardMenus();
	if(UMenuBar* bar = createMenuBar())
	{
		controller.setMenuBar(bar);
		bar->release();
	}
	// Unsigned differences: the wait ends correctly across the clock's 32-bit wrap.
	while(splashWindow && controller.getMouseButtons() == 0 && controller.getModifiers() == 0 &&
	      Time::getProcessClock()->processMilliseconds() - t0 <= uint32(std::max(gSplashMinimumTime, 0)))
		controller.sleep(kSplashWaitStep);
	if(controller.isQuitting())
		return false;
	postInit();
	return true;
}

void UApplication::resetSchemes()
{
	UScheme* current = UScheme::getCurrent(nullptr);
	UScheme* fallback = UScheme::getDefault();
	for(UScheme* scheme : {current, fallback == current ? nullptr : fallback})
	{
		if(!scheme)
			continue;
		scheme->resetColors();
		scheme->resetFonts();
		scheme->resetMetrics();
	}
}

void UApplication::showAbout(bool atStartup)
{
	if(atStartup)
		return;
	String name(getApplicationIdentity().productName.c_str());
	Alert::showInformation(name.text16());
}

String UApplication::getVersion()
{
	return String(getApplicationIdentity().version.c_str());
}

String UApplication::getBuild()
{
	return String(getApplicationIdentity().shortVersion.c_str());
}

bool UApplication::preInit()
{
	return OneTimeProcedure::runAll(0);
}

void UApplication::postInit()
{
	OneTimeProcedure::runAll(100);
	if(kind != 2)
		UAppServices::initScaleHandler();
	// The working folder stays the one the program was started from: the bundle's folders are
	// found by their paths, and the file chooser and the relative paths a user types start
	// where the user is.
	if(getSkinLoadState() != -2)
	{
		while(getSkinLoadState() == 1)
			UController::instance().sleep(UApplicationDetail::kSkinLoadPollStep);
		finishSkinLoading();
		if(getSkinLoadState() == -1)
			UController::instance().quit(false);
	}
	closeSplash();
}

void UApplication::closeSplash()
{
	if(IPtr<UWindow> window = splashWindow)
	{
		setSplashWindow(nullptr);
		window->close();
	}
}

void UApplication::setSplashWindow(UWindow* window)
{
	if(window == splashWindow)
		return;
	if(window)
		window->addRef();
	UWindow* old = splashWindow;
	splashWindow = window;
	if(old)
		old->release();
}

bool UApplication::runCoreStartHooks()
{
	return Core::runStartupHooks();
}

void UApplication::runCoreShutDownHooks()
{
	Core::runShutdownHooks();
}

void UApplication::openWindowsDialog()
{
	openWindowsBrowser();
}

void UApplication::setDrawVisualizer(bool on)
{
	if(on == WindowDrawVisualizer::isEnabled())
		return;
	WindowDrawVisualizer::setEnabled(on);
	// Collected first: a window may come or go while another one changes.
	std::vector<IPtr<UWindow>> windows;
	if(UDesktop* desktop = UDesktop::getInstance())
		windows = desktop->collectWindowsIf([](UWindow*) { return true; });
	// The overlays over the windows are windows of their own, not listed with the desktop.
	for(IPtr<UOverlayView>& overlay : UOverlayView::getAttachedOverlays())
		if(std::find(windows.begin(), windows.end(), overlay.get()) == windows.end())
			windows.emplace_back(overlay.get());
	for(IPtr<UWindow>& window : windows)
		window->showDrawVisualizer(on);
}

bool UApplication::runKeyCommand(const UKeyCode& key)
{
	GCommandManager& commands = GCommandManager::instance();
	if(!commands.getKeyCommands().empty())
		return commands.handleKey(key);
	if(IPtr<UMenuBar> bar = UController::instance().getMenuBar())
		return bar->handleKey(key);
	return false;
}

bool UApplication::openFiles(const std::vector<String>& paths)
{
	bool any = false;
	for(const String& path : paths)
		any = openFile(path, nullptr) || any;
	return any;
}

void UApplication::setSplashMinimumTime(int32 milliseconds)
{
	UApplicationDetail::gSplashMinimumTime = milliseconds;
}

void UApplication::setTranslationEnabled(bool state)
{
	UApplicationDetail::gTranslationEnabled = state;
}

int64 UApplication::getUniqueTimeStamp()
{
	using namespace std::chrono;
	// 64-bit throughout: seconds times 1000 no longer fits 32 bits.
	const int64 seconds = duration_cast<std::chrono::seconds>(system_clock::now().time_since_epoch()).count();
	const int64 stamp = seconds * 1000 + int64(Time::getProcessClock()->processMilliseconds() % 1000);
	int64 last = UApplicationDetail::gLastTimeStamp.load();
	int64 next = 0;
	do
		next = std::max(stamp, last + 1);
	while(!UApplicationDetail::gLastTimeStamp.compare_exchange_weak(last, next));
	return next;
}

} // namespace Quillmark
