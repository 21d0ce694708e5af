/*
 * Brings up the translator, an application context and a desktop around a GTK test and takes them
 * down again, in two fixtures. One builds on the platform fixture's factory, the other starts and
 * stops the whole platform itself. In both the desktop goes before the context is unregistered.
 * The helpers show windows and send clicks, pumping events until GTK has caught up.
 */
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "components/Translator.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Renderer.h"
#include "gui/app/Context.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UWindow.h"
#include "ui/platform/MacFactory.h"

#include <chrono>

namespace Quillmark::Gtk3Testing {

void Gtk3DesktopTest::SetUp()
{
	Gtk3PlatformTest::SetUp();
	// An early return leaves application null, which is how TearDown knows that only the base part
	// has to be undone.
	if(IsSkipped() || HasFatalFailure())
		return;
	if(translated())
		Translator::createInstance()->loadLanguage(true);
	IPtr<Graphics::IFactory> graphics(factory->getGraphicsFactory());
	GTK::setHiDPIBitmapDrawing(graphics);
	GTK::Renderer::installDefaultEnvironment();
	application = Core::createAppContext();
	ASSERT_TRUE(UI::registerContext(application->registry(), config));
	desktop = owned(new UDesktop);
}

void Gtk3DesktopTest::TearDown()
{
	if(application)
	{
		closeWindows();
		pumpFor(std::chrono::milliseconds(100));
		releaseModels();
		desktop.reset();
		UI::unregisterContext(application->registry());
		Core::createAppContext();
		GTK::Renderer::clearEnvironment();
		GTK::setHiDPIBitmapDrawing(nullptr);
	}
	Gtk3PlatformTest::TearDown();
}

GtkWidget* Gtk3DesktopTest::showAndWait(UWindow* window)
{
	window->open();
	auto* shown = static_cast<GtkWidget*>(window->getNativeWindow());
	if(!shown)
		return nullptr;
	pumpUntil([&] {
		GdkWindow* own = gtk_widget_get_window(shown);
		return own && gdk_window_is_viewable(own);
	});
	return shown;
}

void Gtk3ToolkitTest::SetUp()
{
	SW_GTK3_REQUIRE_DISPLAY();
	UI::Platform::Gtk3::registerPlatform();
	UI::Platform::Gtk3::Gtk3Factory::setGraphicsLibraryPath(SW_FLATCANVAS_PATH);
	// As the program's start does before any skin: without the translator every static text
	// resolves to nothing.
	if(translated())
		Translator::createInstance()->loadLanguage(true);
	application = Core::createAppContext();
	ASSERT_TRUE(UI::registerContext(application->registry(), config));
	UI::Platform::startPlatform(1, 0);
	started = true;
	desktop = owned(new UDesktop);
}

void Gtk3ToolkitTest::TearDown()
{
	// The flag turns true only after startPlatform has returned, so stopPlatform runs only after a
	// matching start.
	if(!started)
		return;
	desktop.reset();
	UI::Platform::stopPlatform();
	UI::Platform::setPlatformMaker(nullptr, nullptr);
	UI::Platform::Gtk3::Gtk3Factory::setGraphicsLibraryPath({});
	UI::unregisterContext(application->registry());
	Core::createAppContext();
}

GtkWidget* Gtk3ToolkitTest::showActive(UWindow* window)
{
	window->open();
	auto* native = static_cast<GtkWidget*>(window->getNativeWindow());
	if(!native)
		return nullptr;
	pumpUntil([native] { return gtk_widget_get_mapped(native); });
	gtk_window_present(GTK_WINDOW(native));
	// Being mapped does not yet mean having the focus, hence the second wait after the present.
	pumpUntil([native] { return gtk_window_is_active(GTK_WINDOW(native)); });
	return native;
}

void clickAt(GtkWidget* native, int x, int y)
{
	// With the window's origin at 100, 200 a click at 40, 40 moves the pointer to 140, 240.
	// Nothing is pumped after the release, so the caller must run the loop to see the effect.
	int originX = 0;
	int originY = 0;
	gdk_window_get_origin(gtk_widget_get_window(native), &originX, &originY);
	fakeMotion(originX + x, originY + y);
	pumpFor(std::chrono::milliseconds(100));
	fakeButton(1, true);
	pumpFor(std::chrono::milliseconds(50));
	fakeButton(1, false);
}

} // namespace Quillmark::Gtk3Testing
