#pragma once
// A GTK platform test with the program's desktop around it: the translator (unless the test
// wants the texts as written), the toolkit's drawing environment, an application context and a
// desktop. At the end the test closes what it opened (closeWindows), the platform runs a moment
// so that those windows really go, the test lets go of what its windows showed (releaseModels),
// and then the desktop and the context end.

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
	virtual bool translated() const { return true; }
	// Opens the window and waits until it is shown; null when it has no native window.
	static GtkWidget* showAndWait(UWindow* window);

	Core::IAppContext* application = nullptr;
	UI::Config config;
	IPtr<UDesktop> desktop;
};

// The GTK platform started as the program starts it, with the platform's graphics library, an
// application context and a desktop; the translator first where the test reads the program's
// texts (translated). A test closes what it opened before TearDown ends the desktop and the
// platform.
class Gtk3ToolkitTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
	virtual bool translated() const { return false; }
	// Opens the window, waits until it is mapped, presents it and waits until it is active; its
	// native window, null when it has none.
	static GtkWidget* showActive(UWindow* window);

	Core::IAppContext* application = nullptr;
	UI::Config config;
	bool started = false;
	IPtr<UDesktop> desktop;
};

// A click of the left button at a point of the window's client area, as the user gives it.
void clickAt(GtkWidget* native, int x, int y);

} // namespace Gtk3Testing

} // namespace Quillmark
