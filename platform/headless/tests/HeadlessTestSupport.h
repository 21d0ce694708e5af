#pragma once
// What the headless platform's tests share: the view test fixture with the headless platform
// installed around each test; guard failures fail the test instead of aborting.

#include "../../../gui/tests/ViewTestSupport.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"
#include "platform/headless/PngWriter.h"
#include "ui/platform/MacFactory.h"

#include <cstdlib>
#include <string>

namespace Quillmark::HeadlessTesting {

using UI::Platform::Headless::Controller;
using UI::Platform::Headless::HeadlessWindow;

inline UI::Platform::Headless::Options testOptions(double backingScale = 1.0)
{
	UI::Platform::Headless::Options options;
	options.graphics = GTK::Testing::loadedFactory();
	options.backingScale = backingScale;
	options.loopGuard = std::chrono::milliseconds(10000);
	options.onFailure = [](const std::string& text) { ADD_FAILURE() << text; };
	return options;
}

class HeadlessTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(UI::Platform::Headless::install(options()));
		controller = UI::Platform::Headless::getController();
		ViewTest::SetUp();
	}
	void TearDown() override
	{
		ViewTest::TearDown();
		UI::Platform::Headless::uninstall();
	}
	virtual UI::Platform::Headless::Options options() { return testOptions(); }

	// The platform window behind a toolkit window.
	HeadlessWindow* platformOf(UWindow& toolkitWindow)
	{
		return controller->findWindow(toolkitWindow.getNativeWindow());
	}

	// Writes the window's composited pixels where SHELFWRIGHT_PICTURE_DIR names a folder, so that
	// a run can be looked at; nothing otherwise.
	static void savePicture(HeadlessWindow* window, const char* name)
	{
		const char* folder = std::getenv("SHELFWRIGHT_PICTURE_DIR");
		if(folder && window)
			UI::Platform::Headless::PngWriter::write(window->capture(), std::string(folder) + "/" + name);
	}

	Controller* controller = nullptr;
};

} // namespace Quillmark::HeadlessTesting
