#pragma once
// A GTK platform test with the program's desktop around it: the translator, the toolkit's
// drawing environment, an application context and a desktop. At the end the test closes what it
// opened (closeWindows), the platform runs a moment so that those windows really go, the test
// lets go of what its windows showed (releaseModels), and then the desktop and the context end.

#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include "base/FUnknown.h"
#include "core/ComponentContext.h"
#include "ui/context/Context.h"

#include <gtk/gtk.h>

namespace Quillmark {

class UDesktop;
class UWindow;

namespace Gtk3Testing {

class Gtk3DesktopTest : public Gtk3PlatformTest
{
protected:
	void SetUp() override;
	void TearDown() override;
	virtual void closeWindows() {}
	virtual void releaseModels() {}
	// Opens the window and waits until it is shown; null when it has no native window.
	static GtkWidget* showAndWait(UWindow* window);

	Core::IAppContext* application = nullptr;
	UI::Config config;
	IPtr<UDesktop> desktop;
};

} // namespace Gtk3Testing

} // namespace Quillmark
