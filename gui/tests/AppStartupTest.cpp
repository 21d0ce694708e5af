// The application's start-up sequence and teardown: the services installed in the root context
// (and the ones a program put there first), the controller's span, prerun's order and its abort
// paths with the splash updater, and the unique time stamps.

#include "base/OneTimeProcedure.h"
#include "components/FComponentRegistry.h"
#include "core/ComponentContext.h"
#include "core/AlertDialog.h"
#include "core/ApplicationIdentity.h"
#include "core/IResourceManager.h"
#include "files/FNFileSystem.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/preferences/PathBrowser.h"
#include "gui/view/UScheme.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Quillmark {

namespace AppStartupTesting {

std::vector<std::string> gStartupLog;
bool gStartupFail = false;

bool earlyProcedure()
{
	gStartupLog.push_back("early");
	return true;
}
bool middleProcedure()
{
	gStartupLog.push_back("middle");
	return !gStartupFail;
}
bool lateProcedure()
{
	gStartupLog.push_back("late");
	return true;
}

class StartupRecordingApplication : public UApplication
{
public:
	explicit StartupRecordingApplication(const ApplicationDescription& description) : UApplication(description) {}
	void note(const std::string& what)
	{
		const bool listening = FComponentRegistry::instance()->hasListener(getSplashUpdater());
		gStartupLog.push_back(what + (listening ? "+splash" : ""));
	}
	void preStart() override
	{
		updaterSeen = getSplashUpdater();
		note("preStart");
	}
	bool preInit() override
	{
		note("preInit");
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

struct StartupDummyResources : Resource::IManager
{
	Resource::OpenResult open(const char16*, int32) override { return {}; }
};

class AppStartupTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Core::createAppContext();
		// This program's own procedures stay out of the sequence under test.
		OneTimeProcedure::clear();
		procedures.push_back(std::make_unique<OneTimeProcedure>(&earlyProcedure, "Early", 0));
		procedures.push_back(std::make_unique<OneTimeProcedure>(&middleProcedure, "Middle", 50));
		procedures.push_back(std::make_unique<OneTimeProcedure>(&lateProcedure, "Late", 100));
		gStartupLog.clear();
		gStartupFail = false;
		UApplication::setTranslationEnabled(false);
	}
	void TearDown() override
	{
		OneTimeProcedure::clear();
		procedures.clear();
		Core::createAppContext();
	}
	std::vector<std::unique_ptr<OneTimeProcedure>> procedures;
};

} // namespace AppStartupTesting

using namespace AppStartupTesting;

TEST_F(AppStartupTest, InitializeInstallsTheServicesKeepingPreRegisteredOnesAndTeardownRemovesThem)
{
	StartupDummyResources resources;
	Core::IComponentRegistry& registry = Core::getAppContext()->registry();
	registry.set(Core::makeBorrowedRecord<Resource::IManager>(&resources));

	ApplicationDescription description;
	{
		StartupRecordingApplication application(description);
		ASSERT_TRUE(application.initialize(description));
		EXPECT_EQ(registry.find("Resource::IManager").object, static_cast<void*>(static_cast<Resource::IManager*>(&resources)));
		for(const char8* name : {"Model::IEventQueue", "UI::IContext", "UI::IFrontendGateway", "PathBrowser::IDialog"})
			EXPECT_NE(registry.find(name).object, nullptr) << name;
		EXPECT_EQ(UController::getInstance(), &UController::instance());
		EXPECT_FALSE(description.startFailed);
		EXPECT_EQ(UApplication::getApplication(), &application);
		// A second initialisation of the same context installs nothing again.
		EXPECT_TRUE(application.initialize(description));
		EXPECT_GT(application.getApplicationName().length(), 0);
	}
	EXPECT_EQ(UController::getInstance(), nullptr);
	EXPECT_EQ(registry.find("UI::IContext").object, nullptr);
	EXPECT_EQ(registry.find("Resource::IManager").object, nullptr);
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
		TearDown();
		SetUp();
		ApplicationDescription description;
		{
			StartupRecordingApplication application(description);
			ASSERT_TRUE(application.initialize(description));
			application.abortInPreInit = entry.kind == kPreInitAborts;
			gStartupFail = entry.kind == kProcedureFails;
			if(entry.kind == kQuitting)
				UController::instance().forceQuit();
			EXPECT_EQ(application.prerun(), entry.result) << entry.kind;
			EXPECT_EQ(application.isStartAborted(), !entry.result) << entry.kind;
			EXPECT_EQ(gStartupLog, entry.log) << entry.kind;
			EXPECT_EQ(application.getSplashUpdater(), nullptr);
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
		Alert::getDialog(true);
		application.showAbout(true);
		EXPECT_TRUE(alerts.messages.empty());
		application.showAbout(false);
		ASSERT_EQ(alerts.messages.size(), 1u);
		EXPECT_EQ(alerts.messages[0], std::u16string(String(getApplicationIdentity().productName.c_str()).text16()));
		Core::getAppContext()->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);

		// A colour changed before start-up is read afresh by prerun.
		UScheme* scheme = UScheme::getDefault();
		const GTK::Color original = scheme->getColor(0).getColor();
		scheme->setColor(0, GTK::Color(original.toARGB() ^ 0x00FFFFFFu));
		ASSERT_TRUE(application.prerun());
		EXPECT_TRUE(scheme->getColor(0).getColor() == original);
	}
	EXPECT_EQ(FNFileSystem::getIdleCallback(), nullptr);
}

TEST(AppTimeStampTest, StampsAreSixtyFourBitAndStrictlyIncreasing)
{
	int64 previous = UApplication::getUniqueTimeStamp();
	// Seconds since 1970 times 1000 lie beyond 32 bits.
	EXPECT_GT(previous, int64(INT32_MAX));
	for(int32 i = 0; i < 1000; ++i)
	{
		const int64 next = UApplication::getUniqueTimeStamp();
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
