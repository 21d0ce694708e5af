#pragma once
// What the window fuzz targets share: once per process, an application context with the UI
// context, the graphics library, the headless platform (with the given options; guard failures
// are ignored) and a desktop.

#include "core/ComponentContext.h"
#include "fuzz/FuzzGraphics.h"
#include "gui/app/UDesktop.h"
#include "platform/headless/Headless.h"
#include "ui/context/Context.h"

#include <string>

namespace Quillmark::FuzzHeadlessDesktop {

inline bool setUpOnce(UI::Platform::Headless::Options options = {})
{
	static const bool ready = [&options] {
		Core::IAppContext* application = Core::createAppContext();
		static UI::Config config;
		UI::registerContext(application->registry(), config);
		if(!FuzzGraphics::installFactory())
			return false;
		options.onFailure = [](const std::string&) {};
		if(!UI::Platform::Headless::install(options))
			return false;
		static IPtr<UDesktop> desktop = owned(new UDesktop);
		return true;
	}();
	return ready;
}

} // namespace Quillmark::FuzzHeadlessDesktop
