// The newer control layer's start-up through the application's phases: the first fills the
// registries and makes the control watcher, the second makes the application colour scene, the
// shut-down list resets the watcher only after a start; a second start-up changes no list.

#include "ControlWindowTestSupport.h"

#include "base/FMessenger.h"
#include "base/OneTimeProcedure.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/controls/UndoManagerAdapterBase.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/controls/Watcher.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/ControlDesc.h"
#include "gui/appui/core/Startup.h"
#include "gui/appui/gadgets/SwitchGadget.h"
#include "gui/appui/values/IAuxValueRule.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Quillmark::AppUI {
namespace StartupTesting {

void stopAppUI()
{
	runTerminators();
}

// The watcher of a process in which no start-up list has run keeps its adapter through the
// shut-down list, which holds the layer's static records.
bool shutDownWaitsForAStart()
{
	Controls::WatcherImpl& watcher = Controls::WatcherImpl::instance();
	return OneTimeProcedure::runTerminators() && watcher.getUndoManagerAdapter() != nullptr;
}

class AppUIStartupTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		// The layer's procedures alone, at their orders, as the application's phases run them.
		OneTimeProcedure::clear();
		Colors::IAlgorithm* algorithm = Colors::AppSceneImpl::instance()->getAlgorithm();
		colorsBefore = {algorithm->getSceneMode(), algorithm->getSceneColor(), algorithm->getContrast(),
		                algorithm->getCustomColor(2), algorithm->getCustomColor(15)};
	}
	void TearDown() override
	{
		OneTimeProcedure::clear();
		// The application scene that the second phase made would colour every later test of the
		// process: the colours of before come back, and the scene's deferred update reaches the
		// windows before the next test draws.
		Colors::AppSceneImpl* scene = Colors::AppSceneImpl::instance();
		scene->setSceneMode(colorsBefore.mode);
		scene->setSceneColor(colorsBefore.sceneColor);
		scene->setContrast(colorsBefore.contrast);
		scene->getAlgorithm()->setCustomColor(2, colorsBefore.custom2);
		scene->getAlgorithm()->setCustomColor(15, colorsBefore.custom15);
		for(int32 round = 0; round < 3; ++round)
			FMessenger::instance()->deliverMessages();
		ControlWindowTest::TearDown();
	}

	struct
	{
		int32 mode;
		uint32 sceneColor;
		float contrast;
		uint32 custom2, custom15;
	} colorsBefore{};
};

TEST(AppUIStartupDeathTest, TheShutDownListDoesNotResetTheWatcherWithoutAStart)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(std::_Exit(shutDownWaitsForAStart() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(AppUIStartupTest, TheFirstPhaseRegistersTheTypesAndTheSecondMakesTheScene)
{
	OneTimeProcedure preInitializers(&runPreInitializers, "AppUIPreInitializers", 0);
	OneTimeProcedure initializers(&runInitializers, "AppUIInitializers", 50);
	OneTimeProcedure terminators(&stopAppUI, "AppUIInitializers", 50);
	Colors::AppSceneImpl* scene = Colors::AppSceneImpl::instance();
	scene->setSceneName(u"");

	ASSERT_TRUE(OneTimeProcedure::runAll(0));
	EXPECT_TRUE(isAppNodeRegistered("dialog-button"));
	EXPECT_TRUE(scene->getSceneName().empty()) << "no scene in the first phase";
	// The scheme's text buttons are dialog buttons from here on.
	ControlDesc desc(kDialogButtonType);
	desc.title = u"OK";
	desc.rect = Rect(0, 0, 80, 25);
	IPtr<UView> button = owned(createControlFromDesc(desc));
	auto* control = dynamic_cast<Controls::UniControl*>(button.get());
	ASSERT_NE(control, nullptr);
	EXPECT_TRUE(dynamic_cast<Gadgets::DialogButtonGadget*>(control->getRendererRoot()->getChildren()->items[0]));

	ASSERT_TRUE(OneTimeProcedure::runAll(99));
	EXPECT_EQ(scene->getSceneName(), u"Application");
	ASSERT_TRUE(OneTimeProcedure::runAll(100));
	// An adapter of its own, in case another test of the process reset the watcher already.
	Controls::WatcherImpl& watcher = Controls::WatcherImpl::instance();
	watcher.setUndoManagerAdapter(owned<Controls::UndoManagerAdapterBase>(new Controls::DefaultUndoManagerAdapter));
	EXPECT_TRUE(OneTimeProcedure::runTerminators());
	EXPECT_EQ(watcher.getUndoManagerAdapter(), nullptr);
	EXPECT_TRUE(isAvailable());
}

TEST_F(AppUIStartupTest, ASecondStartUpLeavesTheListsAsTheFirstMadeThem)
{
	ASSERT_TRUE(runPreInitializers());
	const AppTypeNames names = getAppTypeNames();
	const size_t entries = getAppCreatorRegistry().entries.size();
	const size_t aliases = getAppCreatorRegistry().aliases.size();
	const size_t listeners = getAppCreatorRegistry().listeners.size();
	const size_t factories = Values::getAuxValueRuleFactories().size();
	for(const char* rule : {"toggle/lock", "active/bypass/reset", "reset"})
		EXPECT_TRUE(Values::createAuxValueRule(rule)) << rule;

	ASSERT_TRUE(runPreInitializers());
	EXPECT_EQ(getAppTypeNames().controlNames, names.controlNames);
	EXPECT_EQ(getAppTypeNames().viewNames, names.viewNames);
	EXPECT_EQ(getAppCreatorRegistry().entries.size(), entries);
	EXPECT_EQ(getAppCreatorRegistry().aliases.size(), aliases);
	EXPECT_EQ(getAppCreatorRegistry().listeners.size(), listeners);
	EXPECT_EQ(Values::getAuxValueRuleFactories().size(), factories);
}

} // namespace StartupTesting
} // namespace Quillmark::AppUI
