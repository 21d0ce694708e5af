// The install flow of given content with a person to ask, in this process on the headless
// platform and with the real helper: the register dialog's answers (scripted), the loop that
// shows the dialog again while the chosen folder does not exist, the question whether a chosen
// folder becomes the custom installation path, the copies and moves each answer queues, and
// the warnings asked about in the skin-drawn alert box where the platform has no alerts.

#include "MainWindowTestSupport.h"

#include "app/AppSwitches.h"
#include "app/ProductInfoController.h"
#include "app/ProductInfoListController.h"
#include "app/RodaridManagerApp.h"
#include "app/RodaridManagerViewController.h"
#include "app/entry/ProgramEntry.h"
#include "base/ToUtf8String.h"
#include "core/ComponentContext.h"
#include "gui/app/FSkinManager.h"
#include "gui/app/UController.h"
#include "gui/app/UStdDataPackage.h"
#include "gui/dialogs/UAlert.h"
#include "gui/tests/AlertBoxTestSupport.h"
#include "library/RegisterSettings.h"
#include "library/RodaridInfo.h"
#include "library/WQDStateScanner.h"
#include "library/tests/support/OperationsFixture.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "platform/host/tests/support/StateWait.h"

#include <deque>
#include <filesystem>

namespace Quillmark::WQD {

namespace installflow_test {

// What the dialog was shown with, and the answers it gives in turn (none left: cancelled).
struct DialogScript
{
	struct Shown
	{
		size_t contents = 0;
		std::string proposedPath;
		std::string templateName;
	};
	std::deque<RegisterSettings> answers;
	std::vector<Shown> shown;
};

DialogScript& dialogScript()
{
	static DialogScript script;
	return script;
}

RegisterSettings scriptedRegisterDialog(const std::vector<RodaridInfo>& contents, const RegisterSettings& settings,
                                        const char8* templateName)
{
	DialogScript& script = dialogScript();
	script.shown.push_back({contents.size(), toUtf8String(settings.path), templateName ? templateName : ""});
	if(script.answers.empty())
		return RegisterSettings();
	RegisterSettings answer = script.answers.front();
	script.answers.pop_front();
	return answer;
}

RegisterSettings answerOf(int32 mode, const std::string& path, bool keep = false)
{
	RegisterSettings answer;
	answer.mode = mode;
	answer.path.fromUTF8(path.c_str());
	answer.keepInstallationFiles = keep;
	answer.confirmed = true;
	return answer;
}

class InstallFlowTest : public LibraryTest::OperationsModelRoot
{
protected:
	void SetUp() override
	{
		OperationsModelRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		ASSERT_TRUE(UI::Platform::Headless::install(platformOptions()));
		Core::createAppContext();
		resetAppSwitches();
		ApplicationDescription description;
		description.name = "Shelfwright";
		application = owned(new RodaridManagerApp(description));
		ASSERT_TRUE(application->initialize(description));
		// The program's skin, which names the application its header does.
		auto* manager = new FSkinManager;
		FSkinManager::setInstance(manager);
		FNPath skin(std::string(SHELFWRIGHT_SKIN_DIR) + "/skin.xml", FPath::kFile);
		ASSERT_TRUE(manager->addSkin(skin));
		ASSERT_TRUE(application->prerun());
		// The window and its controller, as a start without given files makes them.
		application->performStartupActions();
		window = castTo<RodaridManagerViewController>(application->getMainWindowController());
		ASSERT_TRUE(window);
		dialogScript() = DialogScript();
		savedRunner = getRegisterDialogRunner();
		setRegisterDialogRunner(&scriptedRegisterDialog);
		started = true;
	}
	void TearDown() override
	{
		if(started)
		{
			setRegisterDialogRunner(savedRunner);
			UController::instance().quit(false);
			application.reset();
			FSkinManager::deleteInstance();
			Core::createAppContext();
			resetAppSwitches();
			UI::Platform::Headless::uninstall();
		}
		OperationsModelRoot::TearDown();
	}

	virtual UI::Platform::Headless::Options platformOptions() { return HeadlessTesting::testOptions(); }

	// A folder of new containers, with GUIDs from the seed on, named "<file>0.kpxsound" on.
	// One tick of the list, and one of each row that moves, as the window's timers give them.
	static void tickWithMoves(ProductInfoListController& list)
	{
		list.tick();
		for(const auto& row : std::vector<IPtr<ProductInfoController>>(list.getAllRows()))
			if(row->isMoving())
				row->onMoveTick();
	}

	std::string givenFolder(const std::string& name, uint8 seed, int count = 2, const std::string& file = "part")
	{
		const std::string folder = root + "/" + name;
		for(int i = 0; i < count; i++)
		{
			LibraryFixtures::SoundContainer container;
			container.guid = uint8(seed + i);
			container.library = "Given " + name;
			write(folder + "/" + file + std::to_string(i) + ".kpxsound", container);
		}
		return folder;
	}

	// The install flow over the folder with fresh run settings that ask.
	int32 install(const std::string& folder)
	{
		application->getStartupRequest().runSettings = std::make_unique<AppCommands>();
		return application->installGivenRodarid({Core::URI::fromPath(folder)});
	}
	AppCommands& settings() { return *application->getStartupRequest().runSettings; }

	IPtr<RodaridManagerApp> application;
	RodaridManagerViewController* window = nullptr;
	RegisterDialogRunner savedRunner = nullptr;
	bool started = false;
};

// A platform without alerts of its own: the application asks through the skin-drawn box.
class InstallWithoutPlatformAlertsTest : public InstallFlowTest
{
protected:
	UI::Platform::Headless::Options platformOptions() override
	{
		UI::Platform::Headless::Options options = HeadlessTesting::testOptions();
		options.nativeAlerts = false;
		return options;
	}
};

} // namespace installflow_test

using namespace installflow_test;

TEST_F(InstallFlowTest, AMissingFolderBringsTheDialogBackAndAChosenOneMayBecomeTheCustomPath)
{
	const std::string given = givenFolder("given", 0x61);
	const std::string missing = root + "/nowhere";
	const std::string chosen = root + "/disk/Chosen";
	std::filesystem::create_directories(chosen);
	dialogScript().answers = {answerOf(RegisterSettings::kInstallToPath, missing),
	                          answerOf(RegisterSettings::kInstallToPath, chosen)};
	MainWindowTesting::WindowAlerts alerts;
	alerts.then("OK").then("Yes");

	EXPECT_EQ(install(given), 2);

	const std::vector<DialogScript::Shown>& shown = dialogScript().shown;
	ASSERT_EQ(shown.size(), 2u);
	EXPECT_EQ(shown[0].contents, 2u);
	EXPECT_EQ(shown[1].contents, 2u) << "the same content again";
	EXPECT_EQ(shown[0].templateName, "RegisterDialog");
	EXPECT_EQ(shown[1].proposedPath, missing) << "the path typed last is proposed again";
	const auto& asked = alerts.shown;
	ASSERT_EQ(asked.size(), 2u);
	EXPECT_EQ(asked[0].message, missing + "\nis not a valid path!\n");
	EXPECT_EQ(asked[1].message,
	          "Do you want to use\n'" + chosen + "'\nas custom installation path for future library installations?");
	EXPECT_EQ(asked[1].buttons, (std::vector<std::string>{"Yes", "No"}));
	EXPECT_EQ(window->getDefaultPath(), chosen);

	EXPECT_EQ(settings().destination.getFilePath(), chosen);
	EXPECT_EQ(settings().useDefault, 0);
	EXPECT_EQ(settings().transferMode, AppCommands::kMove);
	ASSERT_EQ(settings().containerMoves.size(), 2u);
	EXPECT_EQ(settings().pendingContainers.size(), 2u);
	for(const AppCommands::ContainerMove& move : settings().containerMoves)
		EXPECT_EQ(move.destination.getFilePath().substr(0, chosen.size() + 1), chosen + "/");
}

TEST_F(InstallFlowTest, EachAnswerQueuesWhatItAsksFor)
{
	const struct
	{
		const char* name;
		std::vector<RegisterSettings> answers;
		int32 result;
		size_t moves;
		bool toDefault;
		int32 transferMode;
	} cases[] = {
	    {"cancelled", {}, 0, 0, false, AppCommands::kMove},
	    {"the default location, keeping the files", {answerOf(RegisterSettings::kInstallToDefault, "", true)}, 2, 2, true, AppCommands::kCopy},
	    {"registered in place", {answerOf(RegisterSettings::kRegisterInPlace, "")}, 2, 0, false, AppCommands::kCopy},
	};
	uint8 seed = 0x70;
	for(const auto& c : cases)
	{
		const std::string given = givenFolder(std::string("given-") + std::to_string(seed), seed);
		seed = uint8(seed + 4);
		dialogScript() = DialogScript();
		dialogScript().answers.assign(c.answers.begin(), c.answers.end());
		MainWindowTesting::WindowAlerts alerts;
		EXPECT_EQ(install(given), c.result) << c.name;
		EXPECT_EQ(dialogScript().shown.size(), 1u) << c.name;
		EXPECT_TRUE(alerts.shown.empty()) << c.name;
		EXPECT_EQ(settings().containerMoves.size(), c.moves) << c.name;
		EXPECT_EQ(settings().transferMode, c.transferMode) << c.name;
		for(const AppCommands::ContainerMove& move : settings().containerMoves)
			EXPECT_EQ(move.destination.isEmpty(), c.toDefault) << c.name;
	}
}

// Files and folders dropped on the window are taken as the bytes of their names, names that
// are no UTF-8 included, from the drop to their registration: their text would name others.
TEST_F(InstallFlowTest, DroppedFilesAndFoldersAreInstalledUnderTheirOwnBytes)
{
	const std::string folder = givenFolder("given-\xff", 0xA0);
	LibraryFixtures::SoundContainer loose;
	loose.guid = 0xA4;
	loose.library = "Loose";
	const std::string single = write(root + "/loose\xfe/odd\xfd.kpxsound", loose);
	application->getScanner()->waitForEnd();
	IPtr<IDataPackage> package = owned(UStdDataPackage::create());
	package->addPath(new FNPath(folder, FPath::kFolder)); // the package takes the reference
	package->addPath(new FNPath(single, FPath::kFile));
	ProductInfoListController* list = window->getListController();
	ASSERT_TRUE(list);
	// The first scan's results are taken in, after which drops are accepted.
	list->tick();
	ASSERT_TRUE(list->canAcceptDrop(package.get()));
	list->drop(package.get());
	std::vector<std::string> taken;
	for(const Core::URI& location : application->getStartupRequest().filesToInstall)
		taken.push_back(std::string(location.getFilePath()));
	EXPECT_EQ(taken, (std::vector<std::string>{folder, root + "/loose\xfe"}));

	dialogScript().answers = {answerOf(RegisterSettings::kRegisterInPlace, "")};
	MainWindowTesting::WindowAlerts alerts;
	application->onTimer(nullptr);
	EXPECT_EQ(dialogScript().shown.size(), 1u);
	for(const std::string& file : {folder + "/part0.kpxsound", folder + "/part1.kpxsound", single})
		EXPECT_TRUE(LibraryTest::isLinkTo(registrationFolder() + file.substr(file.rfind('/')), file)) << file;
}

// The warnings name a damaged container whose name is no UTF-8 as the rest of their text: the
// alert shows them all, the name's odd bytes as U+FFFD.
TEST_F(InstallFlowTest, AWarningThatNamesAFileThatIsNoUtf8IsShownWhole)
{
	const std::string given = givenFolder("warned", 0xB0, 1);
	LibraryFixtures::writeBytes(given + "/broken\xff.kpxsound", std::string(4096, 'x'));
	MainWindowTesting::WindowAlerts alerts;
	alerts.then("Cancel");
	EXPECT_EQ(install(given), 0);
	ASSERT_EQ(alerts.shown.size(), 1u);
	EXPECT_NE(alerts.shown[0].message.find("/broken\xEF\xBF\xBD.kpxsound' is propably damaged"), std::string::npos)
	    << alerts.shown[0].message;
	EXPECT_EQ(alerts.shown[0].buttons, (std::vector<std::string>{"Continue", "Cancel"}));
}

TEST_F(InstallFlowTest, ContentAlreadyInstalledAsksNothingAndSaysSoInTheList)
{
	const std::string given = givenFolder("given", 0x90);
	dialogScript().answers = {answerOf(RegisterSettings::kInstallToDefault, "")};
	MainWindowTesting::WindowAlerts alerts;
	ASSERT_EQ(install(given), 2);
	// The scan finds what the first install registered; the same files again are installed.
	application->getScanner()->start();
	application->getScanner()->waitForEnd();
	dialogScript() = DialogScript();
	EXPECT_EQ(install(given), 0);
	EXPECT_TRUE(dialogScript().shown.empty()) << "nothing to ask about";
	EXPECT_TRUE(settings().containerMoves.empty());
	const std::string message = "No action was performed! The corresponding KPX Sounds are already registered.";
	EXPECT_EQ(application->getResultMessage(), message);
	EXPECT_NE(window->getListController()->getMessageBuffer().find(message), std::string::npos)
	    << "the list tells it once the moves have ended";
}

// Content given at the start or dropped on the window goes where the register dialog said, and
// the alert that says it was registered comes once the list's moves have taken it there, not
// while it still lies where it was given.
TEST_F(InstallFlowTest, GivenContentMovesWhereTheDialogSaidBeforeTheSuccessIsSaid)
{
	application->getScanner()->waitForEnd();
	ProductInfoListController* list = window->getListController();
	ASSERT_TRUE(list);
	auto tick = [&] { tickWithMoves(*list); };
	uint8 seed = 0xC0;
	for(const bool dropped : {false, true})
	{
		SCOPED_TRACE(dropped ? "dropped" : "given at the start");
		// Each case's files under names of their own: they go into the same maker's folder.
		const std::string file = dropped ? "dropped" : "started";
		const std::string given = givenFolder(file, seed, 2, file);
		seed = uint8(seed + 4);
		dialogScript().answers = {answerOf(RegisterSettings::kInstallToDefault, "")};
		// Where the files lie when each alert shows.
		MainWindowTesting::WindowAlerts alerts;
		std::vector<std::string> filesWhenShown;
		alerts.onShow = [&] {
			std::string files;
			for(const char* number : {"0", "1"})
				files += std::filesystem::exists(given + "/" + file + number + ".kpxsound") ? "given " : "gone ";
			filesWhenShown.push_back(files);
		};
		if(dropped)
		{
			application->getStartupRequest().filesToInstall = {Core::URI::fromPath(given)};
			application->onTimer(nullptr);
		}
		else
		{
			// As the start runs it; its last steps let the window take its events before the
			// start queues the moves, so the list's tick runs before it has them.
			application->getStartupRequest().runSettings = std::make_unique<AppCommands>();
			ASSERT_EQ(application->installGivenRodarid({Core::URI::fromPath(given)}, true), 2);
			tick();
			window->queueMoveRequest(application->getStartupRequest().runSettings.release());
		}
		ASSERT_TRUE(StateWait::waitUntil([&] {
			tick();
			return !alerts.shown.empty() && !list->isAnyRowMoving();
		}, std::chrono::milliseconds(10)));
		ASSERT_EQ(alerts.shown.size(), 1u);
		EXPECT_EQ(alerts.shown[0].message, "KPX Sounds registered successfully.\n");
		EXPECT_EQ(filesWhenShown, std::vector<std::string>{"gone gone "});
	}
}

// A move of the given content that fails once it has started is told by its own alert alone:
// the success of the whole would be said of content that did not go where it says.
TEST_F(InstallFlowTest, AGivenMoveThatFailsIsToldByItsAlertAndNoSuccessFollows)
{
	application->getScanner()->waitForEnd();
	ProductInfoListController* list = window->getListController();
	ASSERT_TRUE(list);
	auto tick = [&] { tickWithMoves(*list); };
	const std::string given = givenFolder("failing", 0xD0, 2, "failing");
	getRunFailures() = RunFailures();
	dialogScript().answers = {answerOf(RegisterSettings::kInstallToDefault, "")};
	MainWindowTesting::WindowAlerts alerts;
	application->getStartupRequest().runSettings = std::make_unique<AppCommands>();
	ASSERT_EQ(application->installGivenRodarid({Core::URI::fromPath(given)}, true), 2);
	tick();
	// The second file goes before its move reaches it: that move fails, the first one moves.
	ASSERT_TRUE(std::filesystem::remove(given + "/failing1.kpxsound"));
	window->queueMoveRequest(application->getStartupRequest().runSettings.release());
	ASSERT_TRUE(StateWait::waitUntil([&] {
		tick();
		return !alerts.shown.empty() && !list->isAnyRowMoving() && list->countQueuedRequests() == 0;
	}, std::chrono::milliseconds(10)));
	tick();
	ASSERT_FALSE(alerts.shown.empty());
	for(const auto& shown : alerts.shown)
		EXPECT_EQ(shown.message.find("registered successfully"), std::string::npos) << shown.message;
	EXPECT_NE(alerts.shown[0].message.find("failing1.kpxsound"), std::string::npos) << alerts.shown[0].message;
	EXPECT_TRUE(getRunFailures().movesFailed);
}

TEST_F(InstallWithoutPlatformAlertsTest, TheSkinDrawnBoxAsksAboutWarningsAndOnlyContinueGoesOn)
{
	ASSERT_NE(dynamic_cast<UAlert::DialogImpl*>(Alert::getDialog(true)), nullptr);
	// Its first button, "Continue", goes on to the register dialog; "Cancel" installs nothing.
	for(const int32 button : {1, 2})
	{
		SCOPED_TRACE(button);
		const uint8 seed = button == 1 ? 0xA1 : 0xB1;
		const std::string given = givenFolder("warned-" + std::to_string(button), seed);
		// An old bank file, which this run does not take: a warning.
		char8 braced[40];
		LibraryFixtures::seedGUID(uint8(seed + 8)).toRegistryString(braced);
		ASSERT_TRUE(LibraryFixtures::writeBankFile(
		    given + "/old.qzb", LibraryFixtures::bankDescription({{"FriendlyName", "Bank Program"}, {"ShortName", "Bank"},
		                                                          {"GUID", braced}, {"Manufacturer", "Quillmark"}})));
		dialogScript() = DialogScript();
		dialogScript().answers = {answerOf(RegisterSettings::kRegisterInPlace, "")};
		application->getStartupRequest().runSettings = std::make_unique<AppCommands>();
		settings().secondFlag = 0;
		auto clicked = std::make_shared<bool>(false);
		WindowTesting::AlertBoxTesting::clickInNextAlert(100 + button, clicked);
		EXPECT_EQ(application->installGivenRodarid({Core::URI::fromPath(given)}), button == 1 ? 2 : 0);
		EXPECT_TRUE(*clicked) << "the box asked";
		EXPECT_EQ(dialogScript().shown.size(), button == 1 ? 1u : 0u);
	}
}

} // namespace Quillmark::WQD
