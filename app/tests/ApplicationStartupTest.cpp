// The application object's start-up on the headless platform, in this process: the steps in
// their order as a recording (the scan starts before the skin loads; the main window comes
// with the startup actions only), a skin that fails to load quitting without a quit question,
// and the warnings cut for the alert.
#include "app/AppSwitches.h"
#include "app/ProductInfoController.h"
#include "app/ProductInfoListController.h"
#include "app/RodaridManagerViewController.h"
#include "app/RodaridManagerApp.h"
#include "app/RodaridManagerWindowView.h"
#include "app/entry/StartupScan.h"
#include "core/ComponentContext.h"
#include "gui/app/FSkinManager.h"
#include "gui/app/UController.h"
#include "gui/skin/UIWizard.h"
#include "library/WQDStateScanner.h"
#include "library/tests/support/ReportModel.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Quillmark::WQD {

namespace applicationstartup_test {

class RecordingApp : public RodaridManagerApp
{
public:
	explicit RecordingApp(const ApplicationDescription& description, StartupScan started = {})
	: RodaridManagerApp(description, std::move(started))
	{
	}

	std::vector<std::string> steps;
	// Whether the scanner had started when the skin was asked for.
	bool scanningAtSkin = false;

protected:
	void stepReached(const char* step) override
	{
		steps.push_back(step);
		if(std::string(step) == "RodaridManagerApp::initSkin")
			scanningAtSkin = getScanner() != nullptr;
	}
};

class ApplicationStartupTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(UI::Platform::Headless::install(HeadlessTesting::testOptions()));
		Core::createAppContext();
		workingFolder = std::filesystem::current_path();
		char pattern[] = "/tmp/sw-app-XXXXXX";
		folder = mkdtemp(pattern);
		for(const char* name : {"HOME", "SHELFWRIGHT_ROOT"})
		{
			const char* value = std::getenv(name);
			saved.emplace_back(name, value ? value : "");
		}
		std::filesystem::create_directories(folder + "/home");
		std::filesystem::create_directories(folder + "/root/tmp");
		setenv("HOME", (folder + "/home").c_str(), 1);
		setenv("SHELFWRIGHT_ROOT", (folder + "/root").c_str(), 1);
		resetAppSwitches();
	}
	void TearDown() override
	{
		FSkinManager::deleteInstance();
		Core::createAppContext();
		std::filesystem::current_path(workingFolder);
		for(const auto& [name, value] : saved)
			setenv(name.c_str(), value.c_str(), 1);
		std::system(("rm -rf '" + folder + "'").c_str());
		resetAppSwitches();
		UI::Platform::Headless::uninstall();
	}
	// A skin of the program's kind, offered to the application's skin manager before start-up.
	void offerSkin()
	{
		std::filesystem::create_directories(folder + "/skin");
		std::ofstream(folder + "/skin/skin.xml")
		    << "<skin><templates><template name='RodaridManager' size='0,0,1000,700'>"
		       "<view size='0,0,1000,700'/></template></templates></skin>";
		auto* manager = new FSkinManager;
		FNPath path(folder + "/skin/skin.xml", FPath::kFile);
		ASSERT_TRUE(manager->addSkin(path));
		FSkinManager::setInstance(manager);
	}

	std::string folder;
	std::filesystem::path workingFolder;
	std::vector<std::pair<std::string, std::string>> saved;
};

} // namespace applicationstartup_test

using namespace applicationstartup_test;

TEST_F(ApplicationStartupTest, TheScanStartsBeforeTheSkinAndTheWindowComesWithTheStartupActions)
{
	offerSkin();
	ApplicationDescription description;
	description.name = "Shelfwright";
	{
		IPtr<RecordingApp> application = owned(new RecordingApp(description));
		ASSERT_TRUE(application->initialize(description));
		ASSERT_TRUE(application->prerun());
		EXPECT_TRUE(application->scanningAtSkin);
		EXPECT_EQ(application->getMainWindow(), nullptr) << "no window before the launch";
		EXPECT_EQ(application->steps, (std::vector<std::string>{"RodaridManagerApp::initialize", "RodaridManagerApp::preInit",
		                                                        "scan started", "RodaridManagerApp::initSkin",
		                                                        "skin loaded", "createMenuBar",
		                                                        "RodaridManagerApp::postInit"}));
		application->performStartupActions();
		ASSERT_NE(application->getMainWindow(), nullptr);
		EXPECT_EQ(application->getMainWindow()->getFrameRect().getWidth(), 1000);
		EXPECT_EQ(application->getMainWindow()->getFrameRect().getHeight(), 700);
		EXPECT_NE(application->getMainWindow()->getOwnWindow(), nullptr) << "the window opened";
		EXPECT_EQ(application->steps.back(), "main window");
		EXPECT_FALSE(UController::instance().isQuitting());
		EXPECT_FALSE(RodaridManagerApp::getDontAskForQuit());
		UController::instance().quit(false);
	}
}

// A scan begun before the application object is the one the application keeps, with its model:
// start-up neither begins another (which would cancel it and scan everything again) nor fills a
// model of its own; the steps stay as they were.
TEST_F(ApplicationStartupTest, AScanBegunBeforeTheApplicationIsTakenOverAsItIs)
{
	offerSkin();
	ApplicationDescription description;
	description.name = "Shelfwright";
	StartupScan scan = StartupScan::begin();
	ASSERT_NE(scan.scanner, nullptr);
	const WQDState* model = scan.model.get();
	const WQDStateScanner* scanner = scan.scanner.get();
	{
		IPtr<RecordingApp> application = owned(new RecordingApp(description, std::move(scan)));
		EXPECT_EQ(&application->getModel(), model);
		EXPECT_EQ(application->getScanner(), scanner);
		ASSERT_TRUE(application->initialize(description));
		ASSERT_TRUE(application->prerun());
		EXPECT_EQ(application->getScanner(), scanner);
		EXPECT_EQ(application->steps, (std::vector<std::string>{"RodaridManagerApp::initialize", "RodaridManagerApp::preInit",
		                                                        "scan started", "RodaridManagerApp::initSkin",
		                                                        "skin loaded", "createMenuBar",
		                                                        "RodaridManagerApp::postInit"}));
		UController::instance().quit(false);
	}
}

// A run whose window stays hidden looks up no picture for the rows its list makes when the window
// is made, also for content the scan had found before (one that ended first): looking it up would
// open every container of each library for nobody to see. (The run removes duplicates, work its
// list carries out: a hidden run that asks for nothing of the kind builds no window at all.)
TEST_F(ApplicationStartupTest, AHiddenMainWindowLooksUpNoPictureForItsFirstRows)
{
	offerSkin();
	getAppSwitches().hideWindow = true;
	ApplicationDescription description;
	description.name = "Shelfwright";
	{
		IPtr<RecordingApp> application = owned(new RecordingApp(description));
		ASSERT_TRUE(application->initialize(description));
		ASSERT_TRUE(application->prerun());
		ASSERT_NE(application->getScanner(), nullptr);
		application->getScanner()->waitForEnd();
		ReportModel::Spec container;
		container.path = folder + "/root/Strings.kpxsound";
		ReportModel::addContainer(application->getModel(), container);
		application->getStartupRequest().makeRunSettings().removeDuplicates = 1;
		application->performStartupActions();
		auto* main = castTo<RodaridManagerViewController>(application->getMainWindowController());
		ASSERT_NE(main, nullptr);
		ASSERT_NE(main->getListController(), nullptr);
		const auto& rows = main->getListController()->getAllRows();
		ASSERT_EQ(rows.size(), 1u);
		EXPECT_TRUE(rows.front()->isPictureWaiting());
		UController::instance().quit(false);
	}
}

TEST_F(ApplicationStartupTest, ASkinThatFailsQuitsWithoutAQuitQuestion)
{
	ApplicationDescription description;
	description.name = "Shelfwright";
	{
		IPtr<RecordingApp> application = owned(new RecordingApp(description));
		ASSERT_TRUE(application->initialize(description));
		EXPECT_FALSE(application->prerun()) << "no main loop after a failed skin";
		EXPECT_EQ(application->steps, (std::vector<std::string>{"RodaridManagerApp::initialize", "RodaridManagerApp::preInit",
		                                                        "scan started", "RodaridManagerApp::initSkin",
		                                                        "skin failed", "createMenuBar"}));
		EXPECT_TRUE(RodaridManagerApp::getDontAskForQuit());
		EXPECT_TRUE(UController::instance().isQuitting());
	}
}

// A hidden run that asks for nothing its window would carry out builds no window: it writes its
// lists and ends.
TEST_F(ApplicationStartupTest, AHiddenRunThatOnlyWritesItsListsBuildsNoWindow)
{
	offerSkin();
	getAppSwitches().hideWindow = true;
	ApplicationDescription description;
	description.name = "Shelfwright";
	{
		IPtr<RecordingApp> application = owned(new RecordingApp(description));
		ASSERT_TRUE(application->initialize(description));
		ASSERT_TRUE(application->prerun());
		application->getStartupRequest().makeRunSettings().autoClose = 1;
		EXPECT_TRUE(application->onlyWritesLists());
		application->performStartupActions();
		EXPECT_EQ(application->getMainWindowController(), nullptr);
		EXPECT_TRUE(UController::instance().isQuitting());
		for(auto settings : {&AppCommands::removeDuplicates, &AppCommands::correctDefaultPath})
		{
			AppCommands asking;
			asking.autoClose = 1;
			asking.*settings = 1;
			application->getStartupRequest().makeRunSettings() = asking;
			EXPECT_FALSE(application->onlyWritesLists());
		}
		application->getStartupRequest().makeRunSettings() = AppCommands();
		application->getStartupRequest().makeRunSettings().autoClose = 1;
		application->getStartupRequest().makeRunSettings().containerMoves.push_back({});
		EXPECT_FALSE(application->onlyWritesLists());
	}
}

// The alert shows about 1,000 bytes of the warnings: a line of a long path loses its middle, not
// its end, which says why, and the lines past that room are counted; every cut falls where a
// character of the UTF-8 text begins.
TEST(ApplicationWarnings, KeepEachLinesCauseAndAreCutAtACharacterBoundaryOfTheirUtf8Text)
{
	EXPECT_EQ(RodaridManagerApp::shortenWarnings(std::string(1000, 'b')), std::string(1000, 'b'));
	const std::string cause = "' could not be opened: " + std::string(std::strerror(ENAMETOOLONG)) + "\n";
	const std::string path = "/given/" + std::string(4100, 'p');
	const std::string shown = RodaridManagerApp::shortenWarnings("'" + path + cause);
	EXPECT_EQ(shown, "'" + path.substr(0, 236) + "..." + path.substr(path.size() + cause.size() - 160) + cause);
	EXPECT_LE(shown.size(), RodaridManagerApp::kWarningLineShown);

	// "é" is two bytes: at bytes 236 and 237 its head would be cut in half; a four-byte character
	// at the first bytes of its tail.
	const std::string split = std::string(236, 'c') + "\xC3\xA9" + std::string(800, 'c') + "\xF0\x9F\x8E\xB5" + std::string(158, 't');
	EXPECT_EQ(RodaridManagerApp::shortenWarnings(split), std::string(236, 'c') + "..." + "\xF0\x9F\x8E\xB5" + std::string(158, 't'));

	std::string lines;
	for(int i = 0; i < 10; i++)
		lines += std::string(199, char('0' + i)) + "\n";
	EXPECT_EQ(RodaridManagerApp::shortenWarnings(lines), lines.substr(0, 1000) + "... and 5 more lines, which the log holds.");
}

} // namespace Quillmark::WQD
