#include "app/RodaridManagerApp.h"
#include "app/DisabledView.h"

#include "app/AppMain.h"
#include "app/AppSwitches.h"
#include "app/AppTexts.h"
#include "app/ProductInfoListController.h"
#include "app/entry/ProgramEntry.h"
#include "app/ReportAlert.h"
#include "app/RodaridManagerViewController.h"
#include "app/RodaridManagerWindowView.h"
#include "components/FGlobalDefaultPool.h"
#include "components/TranslatedString.h"
#include "core/AlertDialog.h"
#include "core/ApplicationIdentity.h"
#include "core/System.h"
#include "files/FCompressionStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "gui/app/FSkinManager.h"
#include "gui/app/ULinkCollection.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "ui/platform/IEventHandler.h"
#include "ui/platform/IFactory.h"
#include "library/ApplicationLog.h"
#include "library/FilePrimitives.h"
#include "library/ReportAlertHandler.h"
#include "library/WQDStateScanner.h"
#include "platform/headless/Headless.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark::WQD {

namespace rodaridmanagerapp_detail {

// Close, Key Commands and Quit; Command-W and Command-Q.
constexpr uint8 kCommandModifier = 4;
const CommandRecord kKeyCommands[] = {
    {"File", "Close", 'W', 0, kCommandModifier, nullptr, nullptr, nullptr},
    {"File", "Key Commands", 0, 0, 0, nullptr, nullptr, nullptr},
    {"File", "Quit", 'Q', 0, kCommandModifier, nullptr, nullptr, nullptr},
};

const TranslatedString& helpText()
{
	static const TranslatedString text(u"Help", "RodaridManagerApp");
	return text;
}

const TranslatedString& loadSkinText()
{
	static const TranslatedString text(u"Load Skin", "RodaridManagerApp");
	return text;
}

const Preferences::Path& dontAskForQuitPath()
{
	static const TranslatedString general(u"General", "RodaridManagerApp");
	static const TranslatedString dontAsk(u"Don't Ask when Quit", "RodaridManagerApp");
	static const Preferences::Path path = Preferences::Path(general).setName(dontAsk);
	return path;
}

// Filed once a manager exists; its value lives in the settings "Application" / "DontAskForQuit".
void fileDontAskForQuit()
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager || manager->findPreference(dontAskForQuitPath()))
		return;
	Preferences::Definition definition{Preferences::Value(false)};
	definition.defaultsGroup = "Application";
	definition.defaultsKey = "DontAskForQuit";
	manager->addPreference(definition, dontAskForQuitPath());
}

RodaridManagerApp* gInstance = nullptr;

// Why no skin loaded, as the user can mend it: the first of the bundle's skin folder, the
// program's skin in it and its skin file that is missing or cannot be read.
std::string skinFailureReason()
{
	IPtr<FNPath> contents = owned(UController::getApplicationPath());
	const std::string folder = contents ? contents->getPosixText() : std::string();
	if(folder.empty())
		return "the program's bundle was not found";
	const std::string skins = folder + "/Skins", skin = skins + "/Shelfwright", file = skin + "/skin.xml";
	for(const std::string& path : {skins, skin, file})
	{
		struct stat info;
		if(::stat(path.c_str(), &info) != 0)
			return "'" + path + (errno == ENOENT || errno == ENOTDIR ? "' is missing" : "' cannot be read");
		const bool isFolder = S_ISDIR(info.st_mode);
		if(isFolder != (path != file) || ::access(path.c_str(), isFolder ? R_OK | X_OK : R_OK) != 0)
			return "'" + path + "' cannot be read";
	}
	// A file the skin includes (its dialogs) that could not be opened is the one to name; the
	// wizard names it inside the skin's folder.
	String error(UIWizard::getInstance()->getErrorText());
	error.toMultiByte(kCP_UTF8);
	const std::string opened = error.text8() ? error.text8() : "";
	const std::string prefix = "Skin file could not be opened: ";
	if(opened.compare(0, prefix.size(), prefix) == 0 && opened.size() > prefix.size())
	{
		const std::string inside = opened.substr(prefix.size());
		const std::string included = skin + (inside.front() == '/' ? "" : "/") + inside;
		struct stat info;
		const bool missing = ::stat(included.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
		return "'" + included + (missing ? "' is missing" : "' cannot be read");
	}
	return "'" + file + "' holds no skin that loads";
}

// The files that the loaded skin's resources name (its pictures) and that are not there, each
// once; empty for a packed skin, which keeps its files inside.
std::vector<std::string> missingSkinFiles()
{
	std::vector<std::string> missing;
	UIDescription* description = UIWizard::getInstance()->peekDescription();
	FSkinManager* skins = FSkinManager::getInstance();
	FSkinPack* pack = skins ? skins->getCurrentSkin() : nullptr;
	FNPath* skinPath = pack ? pack->getPath() : nullptr;
	FTagNode* resources = description ? description->getSection(kSkinResources, false) : nullptr;
	if(!resources || !skinPath)
		return missing;
	std::string folder = skinPath->getPosixText();
	const size_t slash = folder.rfind('/');
	if(folder.size() <= 4 || folder.compare(folder.size() - 4, 4, ".xml") != 0 || slash == std::string::npos)
		return missing;
	folder.erase(slash);
	std::vector<const FTagNode*> pending{resources};
	while(!pending.empty())
	{
		const FTagNode* node = pending.back();
		pending.pop_back();
		// In the order of the skin's files: the first one missing is named.
		const std::vector<FTagNode*>& children = node->getChildren();
		for(auto child = children.rbegin(); child != children.rend(); ++child)
			pending.push_back(*child);
		const char8* file = node->findAttribute("file");
		if(!file || !*file)
			continue;
		const std::string path = file[0] == '/' ? std::string(file) : folder + "/" + file;
		struct stat info;
		if(::stat(path.c_str(), &info) != 0 && std::find(missing.begin(), missing.end(), path) == missing.end())
			missing.push_back(path);
	}
	return missing;
}

// A run without its skin can show nothing: it says why on standard error and, where a display
// is open (also for a hidden run's alerts), in an alert, and fails.
void reportSkinFailure(const std::string& reason)
{
	const std::string text = "The skin could not be loaded: " + reason + ".";
	getRunFailures().skinNotLoaded = true;
	reportRunFailure(text);
	if(!UI::Platform::Headless::getController() || showsAlertsOnTheDisplay())
		Alert::showError(shownText(text).text16());
}

} // namespace rodaridmanagerapp_detail

using namespace rodaridmanagerapp_detail;

RodaridManagerApp::RodaridManagerApp(const ApplicationDescription& description, StartupScan started)
: GApplication(description), modelHolder(started.model ? std::move(started.model) : std::make_unique<WQDState>()),
  scanner(std::move(started.scanner)), model(*modelHolder)
{
	gInstance = this;
	// Every text shows its built-in default: no translation is loaded.
	UApplication::setTranslationEnabled(false);
	// An archive compressed in a way this program cannot read is closed without an alert.
	FCompressionStream::setCompressionAlerts(false);
	// The skin's "disabledview" elements: without their creator the views inside them would
	// stand in their parents' corners, shown whatever their parameter says.
	DisabledView::registerCreator();
}

RodaridManagerApp::~RodaridManagerApp()
{
	if(listsWaitForMoves)
	{
		listsWaitForMoves = false;
		writeLists();
	}
	if(mainWindow)
		mainWindow->setController(nullptr);
	mainWindow.reset();
	// The list's rows refer to the model and the scanner: the controller goes first.
	mainController.reset();
	WQD::ProductInfoListController::hooks() = {};
	scanner.reset();
	request.runSettings.reset();
	FGlobalDefaultPool::instance().save(true);
	if(deferredInstall)
		deferredInstall->stop();
	deferredInstall.reset();
	log("--- closed ----", 0);
	schemeScope.reset();
	if(gInstance == this)
		gInstance = nullptr;
}

RodaridManagerApp* RodaridManagerApp::getInstance()
{
	return gInstance;
}

void RodaridManagerApp::setDontAskForQuit(bool state)
{
	fileDontAskForQuit();
	Preferences::setValue(dontAskForQuitPath(), Preferences::Value(state));
}

bool RodaridManagerApp::getDontAskForQuit()
{
	Preferences::IManager* manager = Preferences::getManager();
	std::optional<Preferences::Value> value = manager ? manager->getValue(dontAskForQuitPath()) : std::nullopt;
	return value && value->getBool();
}

bool RodaridManagerApp::initialize(ApplicationDescription& description)
{
	TraceScope trace("RodaridManagerApp::initialize");
	stepReached("RodaridManagerApp::initialize");
	const bool initialized = GApplication::initialize(description);
	if(!initialized || description.startFailed)
	{
		log("\nError init appilcation", 0);
		// Quitting asks nothing: there is nothing the user could keep.
		Preferences::Manager::install();
		setDontAskForQuit(true);
		UController::instance().quit(false);
		return initialized;
	}
	const ApplicationIdentity& identity = getApplicationIdentity();
	log(runOpeningLine(identity.productName.c_str(), identity.version.c_str(), description.build), 0);
	readCommandLine(request);
	return true;
}

bool RodaridManagerApp::preInit()
{
	TraceScope trace("RodaridManagerApp::preInit");
	stepReached("RodaridManagerApp::preInit");
	Preferences::Manager::install();
	StartupScan::prepare();
	// A hidden run that shows its report on the display sizes it against the display's screens.
	WQD::setReportAlertHandler([](Alert::Configuration& configuration, const std::vector<WQD::ReportSection>& sections) {
		WQD::takeTheDisplaysScreens();
		return WQD::showReportAlert(configuration, sections);
	});

	// The scan runs on its own thread while the rest of start-up goes on; one begun before the
	// application object goes on as it is.
	if(!scanner)
	{
		scanner = std::make_unique<WQDStateScanner>(&model);
		scanner->start();
	}
	stepReached("scan started");

	GCommandManager& commands = GCommandManager::instance();
	commands.registerCommands(kKeyCommands, int32(std::size(kKeyCommands)));
	commands.setLocked(true);

	const bool result = GApplication::preInit();
	fileDontAskForQuit();
	FGlobalDefaultPool::instance().load();

	if(IPtr<FNPath> contents = owned(UController::getApplicationPath()))
	{
		FNPath urls(*contents);
		urls.descend(u"help", FPath::kFolder);
		urls.descend(u"urls.xml", FPath::kFile);
		if(FNFileSystem* files = FNFileSystem::instance())
			if(FStream* stream = files->openFile(&urls, FFileSystem::kModeRead, nullptr))
			{
				links = std::make_unique<ULinkCollection>();
				links->load(stream);
				files->closeFile(stream);
			}
	}

	if(!FSkinManager::getInstance())
		FSkinManager::setInstance(new FSkinManager);
	// A hidden run's window shows nothing: the skin's pictures are decoded as they are asked for.
	UApplication::setSkinPicturesPreloaded(!getAppSwitches().hideWindow);
	initSkin();
	if(UController::instance().isQuitting())
		log(" DBG : gController->isDone ()!!!", 0);
	return result;
}

bool RodaridManagerApp::initSkin()
{
	TraceScope trace("RodaridManagerApp::initSkin");
	stepReached("RodaridManagerApp::initSkin");
	FSkinManager* skins = FSkinManager::getInstance();
	if(!skins)
		return false;
	createScheme();
	setSplashText(String(loadSkinText().text()));
	// The bundle's file name less its extension is a condition the skin may test.
	std::string bundle = System::getAppName().bundleFileName.c_str();
	if(size_t dot = bundle.rfind('.'); dot != std::string::npos)
		bundle.erase(dot);
	if(!bundle.empty())
		UIWizard::getInstance()->defineSymbol(bundle.c_str());
	skins->findSkins(u"Shelfwright");
	// A skin without its pictures would show black check boxes and no icons or badges: it fails
	// as a missing skin does, naming what is missing.
	std::string reason;
	if(!loadLastSkin(false))
		reason = skinFailureReason();
	else if(const std::vector<std::string> missing = missingSkinFiles(); !missing.empty())
	{
		std::string all;
		for(const std::string& path : missing)
			all += "\n" + logText(path);
		log("The skin's missing files:" + all, 0);
		reason = "'" + missing.front() + "' is missing" +
		         (missing.size() > 1 ? " (with " + std::to_string(missing.size() - 1) + " more of its files)" : std::string());
	}
	if(!reason.empty())
	{
		log("\nError loading skin", 0);
		stepReached("skin failed");
		reportSkinFailure(reason);
		setDontAskForQuit(true);
		UController::instance().quit(false);
		return false;
	}
	stepReached("skin loaded");
	showSkinIcon();
	return true;
}

void RodaridManagerApp::showSkinIcon()
{
	UIDescription* description = UIWizard::getInstance()->peekDescription();
	FTagNode* icon = description ? description->findResource("ApplicationIcon") : nullptr;
	const char8* file = icon ? icon->findAttribute("file") : nullptr;
	FSkinManager* skins = FSkinManager::getInstance();
	FSkinPack* pack = skins ? skins->getCurrentSkin() : nullptr;
	FNPath* skinPath = pack ? pack->getPath() : nullptr;
	UI::Platform::IEventHandler* platform = UI::Platform::getEventHandler();
	if(!file || !*file || !skinPath || !platform)
		return;
	// The picture lies beside the skin's file (a skin folder's "skin.xml"); a packed skin keeps
	// its pictures inside and gives no icon.
	std::string folder = skinPath->getPosixText();
	const size_t slash = folder.rfind('/');
	if(folder.size() > 4 && folder.compare(folder.size() - 4, 4, ".xml") == 0 && slash != std::string::npos)
		folder.erase(slash);
	const std::string picture = folder + "/" + file;
	void* face = nullptr;
	if(platform->queryInterface(UI::Platform::IApplicationIcon::iid, &face) != ResultOk || !face)
		return;
	auto* setter = static_cast<UI::Platform::IApplicationIcon*>(face);
	if(setter->setApplicationIcon(picture.c_str()) != ResultOk)
		log("\nThe skin's icon could not be read: " + logText(picture), 0);
	setter->release();
}

bool RodaridManagerApp::createScheme()
{
	if(scheme)
		return true;
	scheme = owned(new TScheme);
	schemeScope = std::make_unique<UScheme::ScopedCurrent>(scheme.get());
	return true;
}

void RodaridManagerApp::postInit()
{
	TraceScope trace("RodaridManagerApp::postInit");
	stepReached("RodaridManagerApp::postInit");
	inPostInit = true;
	GCommandManager::instance().setLocked(false);
	GApplication::postInit();
	FGlobalDefaultPool::instance().finishLoading();
	inPostInit = false;
	UApplication::closeSplash();
}

void RodaridManagerApp::closeSplash()
{
	if(!inPostInit)
		UApplication::closeSplash();
}

bool RodaridManagerApp::activate(bool active)
{
	if(active == activeState)
		return true;
	activeState = active;
	return UApplication::activate(active);
}

UMenuBar* RodaridManagerApp::createMenuBar()
{
	GCommandManager& commands = GCommandManager::instance();
	commands.setLocked(false);
	auto* bar = new UMenuBar;
	auto* help = new UMenu(helpText().text());
	help->setName("Help");
	// The bar takes the menu's one reference.
	if(!bar->addMenu(help))
		help->release();
	commands.setLocked(true);
	stepReached("createMenuBar");
	return bar;
}

bool RodaridManagerApp::canQuit(bool force)
{
	// The main window's controller decides once it exists: no quitting while a library moves.
	if(auto* controller = castTo<WQD::RodaridManagerViewController>(mainController.get()))
		return controller->canClose(true);
	return true;
}

void RodaridManagerApp::showAbout(bool atStartup)
{
	if(atStartup)
		return;
	initSkin();
}

bool RodaridManagerApp::openFile(const String& path, CmObject* folder)
{
	// An 8-bit text is taken as the bytes it holds, as the host hands them.
	String text(path);
	text.toMultiByte(kCP_UTF8);
	return openPath(text.text8() ? std::string(text.text8()) : std::string());
}

bool RodaridManagerApp::openPath(const std::string& path)
{
	if(busy)
		return false;
	busy = true;
	Core::URI location = path.empty() ? Core::URI() : Core::URI::fromPath(path);
	collectRodaridFiles(location, request.filesToInstall, &request.filesAtDestinations);
	if(mainWindow && !request.filesToInstall.empty() && !deferredInstall)
		deferredInstall = owned(Timer::create(this, kDeferredInstallMilliseconds));
	busy = false;
	return true;
}

void RodaridManagerApp::onTimer(Timer* timer)
{
	if(deferredInstall)
		deferredInstall->stop();
	deferredInstall.reset();
	if(!mainWindow || request.filesToInstall.empty())
		return;
	const bool wasBusy = busy;
	busy = true;
	// Fresh run settings: the configured default path (when set) as destination, asking. The
	// library list carries out the copies and moves the dialog chose, as for content given at
	// the start.
	request.runSettings = std::make_unique<AppCommands>();
	std::vector<Core::URI> files = request.filesToInstall;
	auto* window = castTo<WQD::RodaridManagerViewController>(mainController.get());
	installGivenRodarid(files, window != nullptr);
	if(window)
		window->queueMoveRequest(request.runSettings.release());
	request.runSettings.reset();
	request.filesToInstall.clear();
	request.filesAtDestinations.clear();
	busy = wasBusy;
}

} // namespace Quillmark::WQD
