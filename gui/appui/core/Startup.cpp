#include "gui/appui/core/Startup.h"

#include "base/OneTimeProcedure.h"
#include "gui/appui/builder/ControlTypeRegistry.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/controls/Watcher.h"
#include "gui/appui/values/AuxValueRules.h"
#include "gui/appui/views/AppNodeListener.h"
#include "gui/appui/views/ViewFactories.h"

#include <mutex>

namespace Quillmark::AppUI {

namespace startup_detail {

void stopAppUI()
{
	runTerminators();
}

const bool gStartupRegistered = (registerStartup(), true);

} // namespace startup_detail

void registerStartup()
{
	// Records of the lists must live until their procedure ran.
	static OneTimeProcedure preInitializers(&runPreInitializers, "AppUIPreInitializers", 0);
	static OneTimeProcedure initializers(&runInitializers, "AppUIInitializers", 50);
	static OneTimeProcedure terminators(&startup_detail::stopAppUI, "AppUIInitializers", 50);
}

bool runPreInitializers()
{
	// The rules exist before any control type that may ask for them.
	static std::once_flag auxValueFactories;
	std::call_once(auxValueFactories, &Values::registerAuxValueFactories);
	Controls::registerControlTypes();
	// Each view type once: the registry enters a name registered again a second time.
	static std::once_flag viewFactories;
	std::call_once(viewFactories, &Views::registerViewFactories);
	SkinCheckers::registerAppNodeListener();
	Controls::WatcherImpl::instance();
	return true;
}

bool runInitializers()
{
	Colors::initAppScene();
	return true;
}

bool runTerminators()
{
	Controls::WatcherImpl::instance().terminate();
	return true;
}

bool isAvailable()
{
	return true;
}

} // namespace Quillmark::AppUI
