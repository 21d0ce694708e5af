// What the platform asks of the application through the toolkit's context: commands by name,
// saved window places, documents handed in by the system, the about box, the application's
// name, its start-up actions and its last reference; and the desktop as the class registry
// hands it to modules.

#include "base/ClassFactory.h"
#include "base/ToUtf8String.h"
#include "components/FDefaultPool.h"
#include "gui/app/IDesktop.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "CommandTestSupport.h"
#include "gui/window/UWindow.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "gui/app/Context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Quillmark {

namespace PlatformContextAppTesting {

using Log = std::vector<std::string>;

// Opens the files whose names end in ".kpx" and logs what it is asked.
class ContextRecordingApplication : public UApplication
{
public:
	explicit ContextRecordingApplication(Log& log) : UApplication("Recorder"), log(log) {}
	~ContextRecordingApplication() override { log.push_back("destroyed"); }
	void performStartupActions() override { log.push_back("startup actions"); }
	void showAbout(bool atStartup) override { log.push_back(atStartup ? "about splash" : "about"); }
	bool openFile(const String& path, CmObject* folder) override
	{
		log.push_back("open " + toUtf8String(path) + (folder ? " in folder" : ""));
		return toUtf8String(path).ends_with(".kpx");
	}
	Log& log;
};

class ContextNameResult : public UI::Platform::IStringResult
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult setText(const char16* value, uint32 length) override
	{
		text.assign(value, length);
		return answer;
	}
	std::u16string text;
	tresult answer = ResultOk;
};

class PlatformContextAppTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		CommandTesting::resetCommandManager();
		UWindow::setDefaultPool(&pool);
	}
	void TearDown() override
	{
		UWindow::setDefaultPool(nullptr);
		setCommandManager(&GCommandManager::instance());
		CommandTesting::resetCommandManager();
		HeadlessTest::TearDown();
	}

	IPtr<UI::Platform::Context> context = owned(new UI::Platform::Context);
	FDefaultPool pool;
	Log log;
};

} // namespace PlatformContextAppTesting

using namespace PlatformContextAppTesting;

TEST_F(PlatformContextAppTest, CommandsByNameGoThroughTheCommandManager)
{
	// Earlier tests may leave no manager installed.
	CommandTesting::KeepInstalledCommandManager keepManager;
	setCommandManager(&GCommandManager::instance());
	GCommandManager& manager = GCommandManager::instance();
	CommandTesting::LogHandler handler("handler", log, 1);
	manager.addCommandHandler(&handler);

	EXPECT_EQ(context->canExecuteCommand("File", "Open"), ResultOk);
	EXPECT_EQ(context->executeCommand("File", "Open"), ResultOk);
	EXPECT_EQ(log, (Log{"handler? File/Open", "handler: File/Open"}));

	// Nobody takes it, or the handler refuses: not performed.
	for(int32 answer : {0, -1})
	{
		log.clear();
		handler.answer = answer;
		EXPECT_EQ(context->canExecuteCommand("File", "Open"), ResultFalse) << answer;
		EXPECT_EQ(context->executeCommand("File", "Open"), ResultFalse) << answer;
		EXPECT_EQ(log, (Log{"handler? File/Open", "handler: File/Open"})) << answer;
	}

	// A missing name, or no command manager at all: nothing may run and nobody is asked.
	log.clear();
	handler.answer = 1;
	EXPECT_EQ(context->canExecuteCommand(nullptr, "Open"), ResultFalse);
	EXPECT_EQ(context->executeCommand("File", nullptr), ResultFalse);
	setCommandManager(nullptr);
	EXPECT_EQ(context->canExecuteCommand("File", "Open"), ResultFalse);
	EXPECT_EQ(context->executeCommand("File", "Open"), ResultFalse);
	EXPECT_TRUE(log.empty());
	setCommandManager(&manager);
	manager.removeCommandHandler(&handler);
}

TEST_F(PlatformContextAppTest, WindowPlacesAreKeptAsLocationInTheirSettingsGroup)
{
	Geometry::Point place{3, 4};
	EXPECT_EQ(context->loadWindowLocation("Browser", place), ResultFalse);
	EXPECT_EQ(place, (Geometry::Point{3, 4}));
	EXPECT_EQ(pool.findDefaults("Browser"), nullptr) << "reading makes no group";

	const double huge = 1e12;
	const double nan = std::numeric_limits<double>::quiet_NaN();
	struct PlaceCase
	{
		Geometry::Point stored;
		Geometry::Point loaded;
	};
	const PlaceCase cases[] = {
	    {{120, -40}, {120, -40}},
	    {{12.4, -7.6}, {12, -8}},
	    {{huge, -huge}, {double(std::numeric_limits<int32>::max()), double(std::numeric_limits<int32>::min())}},
	    {{nan, 5}, {0, 5}},
	};
	for(const PlaceCase& entry : cases)
	{
		EXPECT_EQ(context->storeWindowLocation("Browser", entry.stored), ResultOk);
		Geometry::Point loaded;
		EXPECT_EQ(context->loadWindowLocation("Browser", loaded), ResultOk);
		EXPECT_EQ(loaded, entry.loaded) << entry.stored.x << "," << entry.stored.y;
	}
	FDefaults* group = pool.findDefaults("Browser");
	ASSERT_NE(group, nullptr);
	EXPECT_NE(getCmPointSetting(group, "Location"), nullptr);

	// Another value under the name is no place; without a name or a pool there is no group.
	group->setInt("Location", 7);
	EXPECT_EQ(context->loadWindowLocation("Browser", place), ResultFalse);
	EXPECT_EQ(context->storeWindowLocation(nullptr, {1, 1}), ResultFalse);
	EXPECT_EQ(context->loadWindowLocation(nullptr, place), ResultFalse);
	EXPECT_EQ(place, (Geometry::Point{3, 4}));
}

TEST_F(PlatformContextAppTest, TheApplicationRowsReachTheApplicationObject)
{
	ContextNameResult name;
	// Without an application: the neutral answers, and nothing happens.
	ASSERT_EQ(UApplication::getApplication(), nullptr);
	EXPECT_EQ(context->openDocument(u"/a.kpx", 6), ResultFalse);
	EXPECT_EQ(context->showAboutBox(), ResultFalse);
	EXPECT_EQ(context->getApplicationName(&name), ResultFalse);
	EXPECT_EQ(context->performStartupActions(), ResultOk);
	EXPECT_EQ(context->releaseApplication(), ResultOk);
	EXPECT_TRUE(name.text.empty());

	auto* application = new ContextRecordingApplication(log);
	EXPECT_EQ(context->performStartupActions(), ResultOk);
	EXPECT_EQ(context->showAboutBox(), ResultOk);
	// The length counts the characters taken: the rest of the buffer is not the path.
	EXPECT_EQ(context->openDocument(u"/music/a.kpx/rest", 12), ResultOk);
	EXPECT_EQ(context->openDocument(u"/music/b.wav", 12), ResultFalse);
	EXPECT_EQ(context->openDocument(nullptr, 3), ResultFalse);
	EXPECT_EQ(context->openDocument(u"/c.kpx", 0), ResultFalse);
	EXPECT_EQ(context->openDocument(u"/c.kpx", -1), ResultFalse);
	EXPECT_EQ(log, (Log{"startup actions", "about", "open /music/a.kpx", "open /music/b.wav"}));

	// An 8-bit name is UTF-8; the result's own answer is handed back.
	application->setApplicationName(String("Ca\xc3\xb1" "a"));
	EXPECT_EQ(context->getApplicationName(&name), ResultOk);
	EXPECT_EQ(name.text, u"Caña");
	application->setApplicationName(String(u"Wide"));
	name.answer = ResultNotImplemented;
	EXPECT_EQ(context->getApplicationName(&name), ResultNotImplemented);
	EXPECT_EQ(name.text, u"Wide");
	EXPECT_EQ(context->getApplicationName(nullptr), ResultInvalidArgument);

	// The platform drops the reference it was given: the application goes with the last one.
	log.clear();
	application->addRef();
	EXPECT_EQ(context->releaseApplication(), ResultOk);
	EXPECT_TRUE(log.empty());
	EXPECT_EQ(context->releaseApplication(), ResultOk);
	EXPECT_EQ(log, (Log{"destroyed"}));
	EXPECT_EQ(UApplication::getApplication(), nullptr);
	EXPECT_EQ(context->releaseApplication(), ResultOk);
}

TEST_F(PlatformContextAppTest, TheControllerRowsReachOnlyTheApplicationsController)
{
	UController& controller = UController::instance();
	ASSERT_EQ(UController::getInstance(), nullptr);
	const uint8 flagBefore = controller.getControllerFlag();
	const uint32 modifiersBefore = controller.getModifiers();
	// Outside the controller's span: neutral answers, nothing changes.
	EXPECT_EQ(context->quit(0), ResultOk);
	EXPECT_FALSE(controller.isQuitting());
	EXPECT_EQ(context->doIdle(0), ResultFalse);
	EXPECT_EQ(context->setModifiers(modifiersBefore ^ 4u), ResultOk);
	EXPECT_EQ(controller.getModifiers(), modifiersBefore);
	EXPECT_EQ(context->setControllerFlag(uint8(flagBefore + 1)), ResultOk);
	EXPECT_EQ(controller.getControllerFlag(), flagBefore);

	controller.install();
	EXPECT_EQ(context->setControllerFlag(2), ResultOk);
	EXPECT_EQ(controller.getControllerFlag(), 2);
	EXPECT_EQ(context->setModifiers(4), ResultOk);
	EXPECT_EQ(controller.getModifiers(), 4u);
	EXPECT_EQ(context->setModifiers(0), ResultOk);
	EXPECT_EQ(context->quit(0), ResultOk);
	EXPECT_TRUE(controller.isQuitting());
	controller.setControllerFlag(flagBefore);
	controller.shutDown();
	EXPECT_FALSE(controller.isQuitting());
}

TEST_F(PlatformContextAppTest, ModulesCreateTheDesktopByEachOfItsInterfaceIds)
{
	void* expected = nullptr;
	ASSERT_EQ(desktop->queryInterface(IDesktop4::iid, &expected), ResultOk);
	static_cast<IDesktop4*>(expected)->release();
	for(const FUID& id : {IDesktop::iid, IDesktop2::iid, IDesktop3::iid, IDesktop4::iid})
	{
		FUnknown* created = ClassFactory::instance()->createByCID(id);
		ASSERT_NE(created, nullptr);
		EXPECT_EQ(static_cast<void*>(created), expected) << "the desktop's latest interface";
		auto* face = static_cast<IDesktop4*>(created);
		EXPECT_EQ(face->getActiveWindow(), desktop->getActiveWindow() ? desktop->getActiveWindow()->asUnknown() : nullptr);
		// The creator's reference is the caller's: giving it back leaves the desktop alive.
		face->release();
	}
	EXPECT_EQ(UDesktop::getInstance(), desktop.get());
}

TEST(PlatformContextAppNoDesktopTest, WithoutADesktopTheRegistryCreatesNothing)
{
	ASSERT_EQ(UDesktop::getInstance(), nullptr);
	for(const FUID& id : {IDesktop::iid, IDesktop2::iid, IDesktop3::iid, IDesktop4::iid})
		EXPECT_EQ(ClassFactory::instance()->createByCID(id), nullptr);
}

} // namespace Quillmark
