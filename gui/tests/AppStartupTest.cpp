// The application's start-up sequence and teardown: the services installed in the root context
// (and the ones a program put there first), the alert service by what the platform offers, the
// controller's span, prerun's order and its abort paths with the splash updater, and the unique
// time stamps.

#include "base/NetworkMessengerHook.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/OneTimeProcedure.h"
#include "components/FComponentRegistry.h"
#include "components/FModule.h"
#include "core/ComponentContext.h"
#include "core/AlertDialog.h"
#include "core/ApplicationIdentity.h"
#include "core/IResourceManager.h"
#include "core/StartupHooks.h"
#include "core/System.h"
#include "files/FNFileSystem.h"
#include "gui/app/UApplication.h"
#include "gui/app/UAppConfig.h"
#include "gui/app/UAppServices.h"
#include "gui/app/UController.h"
#include "gui/dialogs/UAlert.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/skin/UIWizard.h"
#include "gui/tests/AlertBoxTestSupport.h"
#include "gui/view/UScheme.h"
#include "gui/views/ICursorLine.h"
#include "gui/workspace/UWindowManager.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessFactory.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "gui/app/Context.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Quillmark {

namespace AppStartupTesting {

// Shared by the three procedures below and StartupRecordingApplication, so a single list shows how
// procedures and virtual methods interleave. SetUp empties it, and a loop that starts several
// applications in one test has to do so as well.
std::vector<std::string> gStartupLog;
// Makes middleProcedure fail, which stops prerun before the menus are created.
bool gStartupFail = false;

bool earlyProcedure()
{
	gStartupLog.push_back("early");
	return true;
}
bool middleProcedure()
{
	// Logged before the answer is given, so a failing run still shows that this procedure was
	// reached.
	gStartupLog.push_back("middle");
	return !gStartupFail;
}
bool lateProcedure()
{
	gStartupLog.push_back("late");
	return true;
}

// Logs the stages of prerun. preInit and postInit go on to the base version, while preStart and
// createStandardMenus just log, so no standard menus are made here.
class StartupRecordingApplication : public UApplication
{
public:
	explicit StartupRecordingApplication(const ApplicationDescription& description) : UApplication(description) {}
	void note(const std::string& what)
	{
		// Asks at the moment of the stage whether the splash updater is listening. With the
		// listener in place "menus" is logged as "menus+splash"; the procedures write to the log
		// directly and never carry the suffix.
		const bool listening = FComponentRegistry::instance()->hasListener(getSplashUpdater());
		gStartupLog.push_back(what + (listening ? "+splash" : ""));
	}
	void preStart() override
	{
		// Kept because getSplashUpdater() answers null once prerun has ended. The test later asks
		// the registry about this address without dereferencing it.
		updaterSeen = getSplashUpdater();
		note("preStart");
	}
	bool preInit() override
	{
		note("preInit");
		// The abort does not cut this stage short: the base version still runs, and so do the
		// procedures of order 0, before prerun gives up.
		if(abortInPreInit)
			abortStart();
		return UApplication::preInit();
	}
	void createStandardMenus() override { note("menus"); }
	void postInit() override
	{
		note("postInit");
		UApplication::postInit();
	}
	bool abortInPreInit = false;
	ComponentRegistry::IListener* updaterSeen = nullptr;
};

// Collects the message and returns a default result at once, so nothing waits for a click.
struct StartupRecordingAlerts : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		return {};
	}
	std::vector<std::u16string> messages;
};

// A path dialog a program registered before start-up.
struct StartupOwnPathDialog : PathBrowser::IDialog
{
	PathBrowser::PathSet run(const PathBrowser::Request&) override { return {}; }
};

// Its address is what counts: the test looks for it in the registry to see that initialize kept
// it.
struct StartupDummyResources : Resource::IManager
{
	Resource::OpenResult open(const char16*, int32) override { return {}; }
};

// Gives each test a new root context and three known procedures. Some tests call TearDown and
// SetUp again within a loop, so both must bear being run more than once in a test.
class AppStartupTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Read before the application can change folders; TearDown returns to it.
		workingFolder = std::filesystem::current_path();
		Core::createAppContext();
		// This program's own procedures stay out of the sequence under test.
		OneTimeProcedure::clear();
		// The orders place the three in prerun: 0 runs after preInit, 50 before the menus are
		// created and 100 after postInit.
		procedures.push_back(std::make_unique<OneTimeProcedure>(&earlyProcedure, "Early", 0));
		procedures.push_back(std::make_unique<OneTimeProcedure>(&middleProcedure, "Middle", 50));
		procedures.push_back(std::make_unique<OneTimeProcedure>(&lateProcedure, "Late", 100));
		gStartupLog.clear();
		gStartupFail = false;
		UApplication::setTranslationEnabled(false);
	}
	void TearDown() override
	{
		// Clears the registrations while the objects behind them still exist; the next line
		// destroys those.
		OneTimeProcedure::clear();
		procedures.clear();
		// Leaves the old context behind, along with records borrowed from locals of the test that
		// has just ended.
		Core::createAppContext();
		// The next test starts where this one did, whatever the test moved into.
		std::filesystem::current_path(workingFolder);
	}
	// Held by pointer so that a growing vector never moves a procedure that is already registered.
	std::vector<std::unique_ptr<OneTimeProcedure>> procedures;
	std::filesystem::path workingFolder;
};

std::vector<std::string> gCoreHookLog;
// The answer of coreStartHook. False makes the start fail at the procedure that runs the core
// hooks.
bool gCoreHookAnswer = true;

bool coreStartHook()
{
	gCoreHookLog.push_back("core start");
	return gCoreHookAnswer;
}
bool coreStopHook()
{
	gCoreHookLog.push_back("core stop");
	return true;
}

// What each teardown step finds of the others.
std::vector<std::string> gTeardownLog;
const FUID kTeardownComponentId(0x5EA7D0A1, 0x11224477, 0x8899AABB, 0xCCDDEE01);

// Reaches FUnknown by way of FObject. The reference from new passes to the caller, which has to
// release it or wrap it with owned.
FUnknown* makeTeardownComponent(FUnknown*, FComponentDescription*)
{
	return static_cast<FObject*>(new CmObject);
}

// Describes what is left at the moment of the call. "messenger component controller" thus says
// that the messenger was stopped while the component was still registered and the controller still
// existed.
std::string teardownState()
{
	const bool component = FComponentRegistry::instance()->findDescription(kTeardownComponentId) != nullptr;
	return std::string(component ? " component" : "") + (UController::getInstance() ? " controller" : "");
}

void stopRecordedMessenger()
{
	gTeardownLog.push_back("messenger" + teardownState());
}

void teardownProcedure()
{
	gTeardownLog.push_back("shut-down" + teardownState());
}

// Needs no reaction to a change of skin; the test looks only at which wizard it is tied to.
struct TeardownDependent : ISkinDependent
{
	void skinChanged() override {}
};

} // namespace AppStartupTesting

using namespace AppStartupTesting;

TEST_F(AppStartupTest, TeardownStopsTheMessengerEndsTheComponentsThenTheWizardAndTheController)
{
	gTeardownLog.clear();
	// Not run by runAll below: its single log entry appears when the application ends.
	OneTimeProcedure shutDown(&teardownProcedure, "TeardownTest", 10);
	FComponentRegistry* components = FComponentRegistry::instance();
	ApplicationDescription description;
	// Declared outside the inner scope, like leftover, because both are examined after the
	// application is gone.
	auto dependent = std::make_unique<TeardownDependent>();
	IPtr<CmObject> leftover = owned(new CmObject);
	{
		StartupRecordingApplication application(description);
		ASSERT_TRUE(application.initialize(description));
		// This part never calls prerun, so the procedures up to order 100 are run by hand.
		ASSERT_TRUE(OneTimeProcedure::runAll(100));
		components->registerComponent("Teardown Test", u"Teardown", makeTeardownComponent, 1, kTeardownComponentId);
		NetworkMessengerHook::install(&stopRecordedMessenger);
		// Marks this wizard. A wizard made after the teardown must not know the symbol, which
		// tells the two apart.
		UIWizard::getInstance()->defineSymbol("TeardownTest");
		ASSERT_EQ(dependent->getWizard(), UIWizard::getInstance());
		ASSERT_NE(UWindowManager::getInstance(), nullptr);
		// A message still queued for one of the application's objects as it ends.
		FMessenger::instance()->postMessage(leftover.get(), new FMessage("Late"), false, 0);
		ASSERT_TRUE(FMessenger::instance()->hasMessages(leftover.get(), "Late"));
	}
	EXPECT_FALSE(FMessenger::instance()->hasMessages(leftover.get(), "Late")) << "dropped with the application";
	// Both entries still name the component and the controller, so the order is messenger,
	// shut-down procedures, and after them the components and the controller.
	EXPECT_EQ(gTeardownLog, (std::vector<std::string>{"messenger component controller", "shut-down component controller"}));
	EXPECT_FALSE(NetworkMessengerHook::isInstalled());
	EXPECT_EQ(components->findDescription(kTeardownComponentId), nullptr);
	EXPECT_EQ(components->countClasses("Teardown Test"), 0);
	EXPECT_TRUE(areModulesTerminating());
	EXPECT_EQ(dependent->getWizard(), nullptr) << "the wizard let its dependents go";
	EXPECT_EQ(UController::getInstance(), nullptr);
	EXPECT_EQ(UWindowManager::peekInstance(), nullptr) << "the window manager went with the application";

	// The process goes on (as later tests do): the registry takes components anew, a new wizard
	// starts empty and a second application starts and ends as the first did.
	EXPECT_FALSE(UIWizard::getInstance()->isSymbolDefined("TeardownTest"));
	// Parsing a minimal skin shows that the new wizard can be used, not merely that it exists.
	EXPECT_TRUE(UIWizard::getInstance()->parseDescription("<skin><templates><template name='t'/></templates></skin>"));
	components->registerComponent("Teardown Test", u"Teardown", makeTeardownComponent, 1, kTeardownComponentId);
	IPtr<FUnknown> made = owned(components->createInstanceByClassName(nullptr, "Teardown Test", "Teardown"));
	EXPECT_TRUE(made);
	// The test registered this component itself after the teardown, so it takes it out before the
	// second application starts.
	components->removeComponent(kTeardownComponentId);
	ApplicationDescription second;
	{
		StartupRecordingApplication application(second);
		ASSERT_TRUE(application.initialize(second));
		EXPECT_EQ(UController::getInstance(), &UController::instance());
		EXPECT_TRUE(application.prerun());
	}
	EXPECT_EQ(UController::getInstance(), nullptr);
}

TEST_F(AppStartupTest, InitializeInstallsTheServicesKeepingPreRegisteredOnesAndTeardownRemovesThem)
{
	StartupDummyResources resources;
	Core::IComponentRegistry& registry = Core::getAppContext()->registry();
	// A borrowed record does not own its object, so resources must outlive it. It does: the record
	// is gone once the application has ended, as checked below.
	registry.set(Core::makeBorrowedRecord<Resource::IManager>(&resources));

	ApplicationDescription description;
	{
		StartupRecordingApplication application(description);
		ASSERT_TRUE(application.initialize(description));
		// The registry stores a void pointer, so the address is converted to the interface first
		// and to void second. With several bases the address of the whole object could differ.
		EXPECT_EQ(registry.find("Resource::IManager").object, static_cast<void*>(static_cast<Resource::IManager*>(&resources)));
		for(const char8* name :
		    {"Model::IEventQueue", "UI::IContext", "UI::IFrontendGateway", "PathBrowser::IDialog", "Model::IWaitStatus",
		     "StepProgressDialog::IFactory", "ICursorLineFactory"})
			EXPECT_NE(registry.find(name).object, nullptr) << name;
		EXPECT_TRUE(getCursorLineFactory(true)->usesOverlay()) << "overlay lines unless the kind is 2";
		EXPECT_EQ(UController::getInstance(), &UController::instance());
		EXPECT_FALSE(description.startFailed);
		EXPECT_EQ(UApplication::getApplication(), &application);
		// The one application owns its GUI thread object and menus: there is no second one.
		EXPECT_EQ(application.clone(), nullptr);
		// A second initialisation of the same context installs nothing again.
		EXPECT_TRUE(application.initialize(description));
		EXPECT_GT(application.getApplicationName().length(), 0);
	}
	EXPECT_EQ(UController::getInstance(), nullptr);
	EXPECT_EQ(registry.find("UI::IContext").object, nullptr);
	// Teardown also removes the record that the program had put there itself, not just the
	// services initialize installed.
	EXPECT_EQ(registry.find("Resource::IManager").object, nullptr);

	ApplicationDescription direct;
	direct.kind = 2;
	{
		StartupRecordingApplication application(direct);
		ASSERT_TRUE(application.initialize(direct));
		EXPECT_FALSE(getCursorLineFactory(true)->usesOverlay()) << "kind 2 draws cursor lines into its views";
	}
}

TEST_F(AppStartupTest, PrerunRunsInOrderAndEveryAbortRemovesTheSplashUpdater)
{
	enum Case
	{
		kQuitting,
		kPreInitAborts,
		kProcedureFails,
		kRuns
	};
	// Each aborted log is the full one cut short. An abort in preInit takes effect after "early",
	// a failing procedure ends the log with its own "middle", and a quit before prerun leaves it
	// empty.
	const struct
	{
		Case kind;
		bool result;
		std::vector<std::string> log;
	} cases[] = {
	    {kQuitting, false, {}},
	    {kPreInitAborts, false, {"preStart+splash", "preInit+splash", "early"}},
	    {kProcedureFails, false, {"preStart+splash", "preInit+splash", "early", "middle"}},
	    {kRuns, true, {"preStart+splash", "preInit+splash", "early", "middle", "menus+splash", "postInit+splash", "late"}},
	};
	for(const auto& entry : cases)
	{
		// Starts every case with a fresh context, fresh procedures and an empty log. The
		// framework's own SetUp came before the first case and its TearDown follows the last, so
		// the calls stay paired.
		TearDown();
		SetUp();
		ApplicationDescription description;
		{
			StartupRecordingApplication application(description);
			ASSERT_TRUE(application.initialize(description));
			// Both switches are set from the case in every round, so at most one cause of failure
			// is active at a time.
			application.abortInPreInit = entry.kind == kPreInitAborts;
			gStartupFail = entry.kind == kProcedureFails;
			if(entry.kind == kQuitting)
				UController::instance().forceQuit();
			EXPECT_EQ(application.prerun(), entry.result) << entry.kind;
			EXPECT_EQ(application.isStartAborted(), !entry.result) << entry.kind;
			EXPECT_EQ(gStartupLog, entry.log) << entry.kind;
			EXPECT_EQ(application.getSplashUpdater(), nullptr);
			// When the controller is already quitting, prerun ends before preStart, so no updater
			// was ever seen.
			EXPECT_EQ(application.updaterSeen != nullptr, entry.kind != kQuitting);
			EXPECT_FALSE(FComponentRegistry::instance()->hasListener(application.updaterSeen)) << entry.kind;
		}
	}
}

TEST_F(AppStartupTest, ProcessHooksProductTextsAboutAlertAndSchemesReadAfresh)
{
	ApplicationDescription description;
	description.name = "Tape Shelf";
	{
		StartupRecordingApplication application(description);
		// Long file-system operations give the main thread's events a turn; on a worker
		// thread the hook does nothing.
		FNFileSystem::IdleCallback busy = FNFileSystem::getIdleCallback();
		// The callback is in place as soon as the application is constructed, before initialize.
		ASSERT_NE(busy, nullptr);
		busy();
		std::thread worker(busy);
		worker.join();

		ASSERT_TRUE(application.initialize(description));
		EXPECT_EQ(application.getProductInfo1().length(), 0);
		application.setProductInfo1(String("Shelf Pro"));
		application.setProductInfo2(String("2.1"));
		EXPECT_EQ(application.getProductInfo1().compare(ConstString("Shelf Pro")), 0);
		EXPECT_EQ(application.getProductInfo2().compare(ConstString("2.1")), 0);

		StartupRecordingAlerts alerts;
		Core::getAppContext()->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		// Called with true after each change of the Alert::IDialog record, so that the next use
		// gets the service now registered.
		Alert::getDialog(true);
		// At start-up showAbout stays silent; called with false it shows a single alert whose
		// message is the product name.
		application.showAbout(true);
		EXPECT_TRUE(alerts.messages.empty());
		application.showAbout(false);
		ASSERT_EQ(alerts.messages.size(), 1u);
		EXPECT_EQ(alerts.messages[0], std::u16string(String(getApplicationIdentity().productName.c_str()).text16()));
		// The recorder is a local, so its record is removed and the dialog looked up again before
		// it goes out of scope.
		Core::getAppContext()->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);

		// A colour changed before start-up is read afresh by prerun.
		UScheme* scheme = UScheme::getDefault();
		const GTK::Color original = scheme->getColor(0).getColor();
		// The XOR inverts red, green and blue and leaves alpha alone, so the new colour is sure to
		// differ: 0xFF102030 would become 0xFFEFDFCF.
		scheme->setColor(0, GTK::Color(original.toARGB() ^ 0x00FFFFFFu));
		ASSERT_TRUE(application.prerun());
		// The test never sets the colour back itself; prerun has replaced the changed one.
		EXPECT_TRUE(scheme->getColor(0).getColor() == original);
	}
	// The callback goes with the application, so file operations after it no longer call into its
	// event handling.
	EXPECT_EQ(FNFileSystem::getIdleCallback(), nullptr);
}

TEST_F(AppStartupTest, TheDescriptionKeepsOneConfigurationThatHandsItsFeaturesOver)
{
	ApplicationDescription description;
	EXPECT_TRUE(description.highResolutionDefault);
	// Makes the configuration and stores it in the description, which is why initialize finds this
	// one instead of making another.
	IPtr<UAppConfig> config = UAppConfig::getOrCreate(description);
	ASSERT_NE(config, nullptr);
	// With false only the object's own class counts; the next call leaves the argument out and so
	// accepts a base class too.
	EXPECT_TRUE(config->isTypeOf("UAppConfig", false));
	EXPECT_TRUE(config->isTypeOf("FObject"));
	config->features = std::make_unique<Model::FeatureRegistry::Context>();
	{
		StartupRecordingApplication application(description);
		ASSERT_TRUE(application.initialize(description));
		EXPECT_EQ(description.config, config) << "the one made before is kept";
		// The context moves out of the configuration during initialize, so code that needs it
		// afterwards can't read it from here.
		EXPECT_EQ(config->features, nullptr) << "handed to the feature registry";
	}
	// Another description that takes the configuration over becomes its description.
	ApplicationDescription next;
	next.config = config;
	EXPECT_EQ(UAppConfig::getOrCreate(next), config);
	EXPECT_EQ(config->getDescription(), &next);
}

TEST_F(AppStartupTest, TheCoreHooksRunWithTheOneTimeProceduresAndAFailingOneStopsTheStart)
{
	// The static records of the application were dropped by the fixture; the same two
	// procedures are registered again at their order.
	procedures.push_back(std::make_unique<OneTimeProcedure>(&UApplication::runCoreStartHooks, "CoreHooks", 50));
	procedures.push_back(std::make_unique<OneTimeProcedure>(&UApplication::runCoreShutDownHooks, "CoreHooks", 50));
	// Added once before the loop. TearDown clears the one-time procedures but not these hooks, so
	// they serve both rounds.
	Core::addStartupHook(&coreStartHook);
	Core::addShutdownHook(&coreStopHook);
	for(const bool answer : {true, false})
	{
		SCOPED_TRACE(answer);
		gCoreHookLog.clear();
		gStartupLog.clear();
		gCoreHookAnswer = answer;
		ApplicationDescription description;
		{
			StartupRecordingApplication application(description);
			ASSERT_TRUE(application.initialize(description));
			EXPECT_EQ(application.prerun(), answer);
			EXPECT_EQ(application.isStartAborted(), !answer);
			// Checked while the application is alive: the stop hook has not run yet.
			EXPECT_EQ(gCoreHookLog, (std::vector<std::string>{"core start"}));
			EXPECT_EQ(gStartupLog.back(), answer ? "late" : "middle") << "a failing hook stops the start";
		}
		if(answer)
			EXPECT_EQ(gCoreHookLog, (std::vector<std::string>{"core start", "core stop"}));
		// The renewed fixture has just its own three procedures, so the two that run the core
		// hooks are registered again for the next round.
		TearDown();
		SetUp();
		procedures.push_back(std::make_unique<OneTimeProcedure>(&UApplication::runCoreStartHooks, "CoreHooks", 50));
		procedures.push_back(std::make_unique<OneTimeProcedure>(&UApplication::runCoreShutDownHooks, "CoreHooks", 50));
	}
	Core::removeStartupHook(&coreStartHook);
	Core::removeShutdownHook(&coreStopHook);
	// gCoreHookAnswer is still false from the last round, so true here shows that the failing hook
	// is really gone.
	EXPECT_TRUE(Core::runStartupHooks());
}

TEST_F(AppStartupTest, PostInitKeepsTheWorkingFolderAndWaitsForTheBackgroundSkinLoad)
{
	enum Load
	{
		kNone,
		kLoads,
		kFails
	};
	for(const Load load : {kNone, kLoads, kFails})
	{
		SCOPED_TRACE(int(load));
		ApplicationDescription description;
		{
			StartupRecordingApplication application(description);
			ASSERT_TRUE(application.initialize(description));
			std::thread loader;
			if(load == kLoads)
			{
				// Set before the thread starts. Set later, it could overwrite the thread's 0 and
				// leave postInit waiting for a load that has already finished.
				application.setSkinLoadState(1);
				// The thread uses the application by reference, so it must be joined before the
				// application leaves its scope.
				loader = std::thread([&application] {
					std::this_thread::sleep_for(std::chrono::milliseconds(150));
					application.setSkinLoadState(0);
				});
			}
			if(load == kFails)
				application.setSkinLoadState(-1);
			// The contents folder is known once the application has set up its folders.
			const std::filesystem::path contents = System::getAppName().contentsFolder.c_str();
			application.postInit();
			// Only the kLoads round starts a thread. Destroying a std::thread that is still
			// joinable would end the process.
			if(loader.joinable())
				loader.join();
			// Three outcomes stay distinct: -2 when no load was begun, 0 when it finished and -1
			// when it failed.
			EXPECT_EQ(application.getSkinLoadState(), load == kNone ? -2 : load == kLoads ? 0 : -1);
			EXPECT_EQ(UController::instance().isQuitting(), load == kFails) << "a failed load quits";
			// The program's window works where it was started, never in its bundle.
			EXPECT_EQ(std::filesystem::current_path(), workingFolder) << contents;
		}
		// Goes back even when the expectation above failed, so one bad round does not spoil the
		// next.
		std::filesystem::current_path(workingFolder);
	}
}

// As an example of the size, 1,700,000,000 seconds give a stamp of 1,700,000,000,000, while a
// signed 32-bit integer ends at 2,147,483,647.
TEST(AppTimeStampTest, StampsAreSixtyFourBitAndStrictlyIncreasing)
{
	int64 previous = UApplication::getUniqueTimeStamp();
	// Seconds since 1970 times 1000 lie beyond 32 bits.
	EXPECT_GT(previous, int64(INT32_MAX));
	// A thousand calls in a row come faster than a clock of whole seconds moves, so stamps taken
	// within the same second must differ as well.
	for(int32 i = 0; i < 1000; ++i)
	{
		const int64 next = UApplication::getUniqueTimeStamp();
		// An ASSERT stops at the first repeated stamp instead of reporting up to a thousand of
		// them.
		ASSERT_GT(next, previous);
		previous = next;
	}
}

} // namespace Quillmark

namespace Quillmark {

TEST_F(AppStartupTest, PathDialogIsRegisteredOnlyWhenTheProgramHasNone)
{
	using namespace AppStartupTesting;
	StartupOwnPathDialog own;
	Core::IComponentRegistry& registry = Core::getAppContext()->registry();
	// Registered before initialize, which leaves a name alone when it is already taken. The dialog
	// is declared ahead of the application and so outlives it.
	registry.set(Core::makeBorrowedRecord<PathBrowser::IDialog>(&own));
	ApplicationDescription description;
	{
		StartupRecordingApplication application(description);
		ASSERT_TRUE(application.initialize(description));
		// The program's dialog stays, and it is the one every caller gets.
		EXPECT_EQ(registry.find(PathBrowser::IDialog::interfaceName).object,
		          static_cast<void*>(static_cast<PathBrowser::IDialog*>(&own)));
		EXPECT_EQ(PathBrowser::getFactory(), &own);
	}
}

} // namespace Quillmark

namespace Quillmark {

// The services start the platform's null context only when nothing is installed, and end only
// the one they started: a test's (or a host's) platform and graphics stay as they were.
using AppStartupTesting::AppStartupTest;

TEST_F(AppStartupTest, TheServicesStartAndEndOnlyAPlatformOfTheirOwn)
{
	using AppStartupTesting::StartupRecordingApplication;
	// Holds a reference for the whole test, because the second half clears the installed graphics
	// and the last line puts these back.
	IPtr<Graphics::IFactory> graphics = GTK::getHiDPIBitmapDrawing();
	ASSERT_TRUE(graphics);
	ASSERT_TRUE(UI::Platform::Headless::install(HeadlessTesting::testOptions()));
	// Remembered so that the platform found after the application's end can be compared by
	// address.
	UI::Platform::IFactory* theirs = UI::Platform::MacFactory::get();
	{
		ApplicationDescription description;
		StartupRecordingApplication application(description);
		ASSERT_TRUE(application.initialize(description));
		// False although a platform is installed: the answer is about one the services started
		// themselves.
		EXPECT_FALSE(UI::Platform::isPlatformStarted());
	}
	EXPECT_EQ(UI::Platform::MacFactory::get(), theirs);
	EXPECT_EQ(GTK::getHiDPIBitmapDrawing(), graphics);
	// Ends the first half's platform, so that the second half begins with none.
	UI::Platform::Headless::uninstall();

	// Nothing installed: the registered platform is built with the kind's mode, and ends with
	// the services.
	Core::createAppContext();
	GTK::setHiDPIBitmapDrawing(nullptr);
	// Registers how to build a platform without building it; that happens in initialize below.
	UI::Platform::Headless::registerMaker(HeadlessTesting::testOptions());
	{
		ApplicationDescription description;
		description.kind = 1;
		StartupRecordingApplication application(description);
		ASSERT_TRUE(application.initialize(description));
		EXPECT_TRUE(UI::Platform::isPlatformStarted());
		EXPECT_NE(UI::Platform::MacFactory::get(), nullptr);
		// Kind 1 of the description arrives as mode 2, so the two numbers must not be taken for
		// the same scale.
		EXPECT_EQ(UI::Platform::MacFactory::getMode(), 2);
	}
	EXPECT_FALSE(UI::Platform::isPlatformStarted());
	EXPECT_EQ(UI::Platform::MacFactory::get(), nullptr);
	// The maker was registered outside the application and does not go with it, so it is removed
	// for the tests that follow.
	UI::Platform::setPlatformMaker(nullptr, nullptr);
	GTK::setHiDPIBitmapDrawing(graphics);
}

} // namespace Quillmark

namespace Quillmark {

namespace AppStartupTesting {

// The order in which services arrive under the names listened to.
class StartupArrivals
{
public:
	// The entries get their full number here and are never resized, because listen hands out their
	// addresses. They also point back to this object, so it must not be copied or moved while it
	// listens.
	explicit StartupArrivals(std::vector<const char8*> names) : entries(names.size())
	{
		for(size_t index = 0; index < names.size(); index++)
			entries[index] = {this, names[index]};
	}
	void listen(Core::IComponentRegistry& registry)
	{
		for(Entry& entry : entries)
			registry.findAndListen(Core::StringView(entry.name), {&entry, &StartupArrivals::heard});
	}
	void stop(Core::IComponentRegistry& registry)
	{
		// Removal uses the same name and entry address that listen registered.
		for(Entry& entry : entries)
			registry.removeListener(Core::StringView(entry.name), &entry);
	}
	std::vector<std::string> order;

private:
	struct Entry
	{
		StartupArrivals* arrivals = nullptr;
		const char8* name = nullptr;
	};
	// Static so that it can serve as a plain callback. The context is the Entry given in listen,
	// and it leads back to the right StartupArrivals.
	static void heard(void* context, void* object, int32 cleared)
	{
		auto* entry = static_cast<Entry*>(context);
		std::vector<std::string>& order = entry->arrivals->order;
		// Notes a name when a service is present, is not being cleared and was not noted before.
		// Removals and repeated reports thus leave the order of first arrival unchanged.
		if(object && !cleared && std::find(order.begin(), order.end(), entry->name) == order.end())
			order.push_back(entry->name);
	}
	std::vector<Entry> entries;
};

} // namespace AppStartupTesting

// After the path dialog and before the wait status the alert service arrives: the platform's
// alerts where it has them, else the skin-drawn box; either answers 2 for the second button.
TEST_F(AppStartupTest, TheAlertServiceIsThePlatformsOrElseTheSkinDrawnBox)
{
	using namespace AppStartupTesting;
	for(const bool nativeAlerts : {true, false})
	{
		SCOPED_TRACE(nativeAlerts ? "native alerts" : "no native alerts");
		UI::Platform::Headless::Options options = HeadlessTesting::testOptions();
		options.nativeAlerts = nativeAlerts;
		ASSERT_TRUE(UI::Platform::Headless::install(options));
		Core::IComponentRegistry& registry = Core::getAppContext()->registry();
		StartupArrivals arrivals({PathBrowser::IDialog::interfaceName, Alert::IDialog::interfaceName,
		                          Model::IWaitStatus::interfaceName});
		// Listening begins before the application exists, so arrivals during initialize are not
		// missed.
		arrivals.listen(registry);
		{
			ApplicationDescription description;
			StartupRecordingApplication application(description);
			EXPECT_TRUE(application.initialize(description));
			EXPECT_EQ(arrivals.order, (std::vector<std::string>{"PathBrowser::IDialog", "Alert::IDialog", "Model::IWaitStatus"}));
			auto* service = static_cast<Alert::IDialog*>(registry.find(Alert::IDialog::interfaceName).object);
			// With native alerts this cast fails and the next one succeeds; without them it is the
			// other way round.
			EXPECT_EQ(dynamic_cast<UAlert::DialogImpl*>(service) != nullptr, !nativeAlerts);
			EXPECT_EQ(dynamic_cast<UI::Platform::Alert::AlertBinding*>(service) != nullptr, nativeAlerts);
			EXPECT_EQ(Alert::getDialog(true), service);

			// Stays false until the click helper sets it, so it also tells which of the two ways
			// produced the answer.
			auto clicked = std::make_shared<bool>(false);
			auto* platform = static_cast<UI::Platform::Headless::HeadlessFactory*>(UI::Platform::getFactory());
			// The answer has to be arranged before Alert::show, which returns only when it has
			// one. Both ways choose the second button, "Skip", and so give 2.
			if(nativeAlerts)
				platform->getServices().dialogs.answerAlert(UI::Platform::Headless::AlertAnswer{2, false});
			else
				WindowTesting::AlertBoxTesting::clickInNextAlert(102, clicked);
			EXPECT_EQ(Alert::show(1, u"Some files are old.", u"Continue", u"Skip", u"Cancel"), 2);
			EXPECT_EQ(*clicked, !nativeAlerts);
			// The platform's dialogs list one alert when they were asked and none when the
			// skin-drawn box answered.
			EXPECT_EQ(platform->getServices().dialogs.getAlerts().size(), nativeAlerts ? 1u : 0u);
		}
		// The registry holds addresses of entries inside arrivals, which ends with this round.
		// They are removed while this registry is still the current one, before the new context is
		// made.
		arrivals.stop(registry);
		// Looks the dialog up again now that the application has ended, before the platform behind
		// the native alerts is uninstalled.
		Alert::getDialog(true);
		UI::Platform::Headless::uninstall();
		Core::createAppContext();
	}
}

} // namespace Quillmark
