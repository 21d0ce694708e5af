#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "components/Translator.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Renderer.h"
#include "gui/app/UDesktop.h"
#include "gui/window/UWindow.h"

#include <chrono>

namespace Quillmark::Gtk3Testing {

void Gtk3DesktopTest::SetUp()
{
	Gtk3PlatformTest::SetUp();
	if(IsSkipped() || HasFatalFailure())
		return;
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
	pumpFor(std::chrono::milliseconds(3000), [&] {
		GdkWindow* own = gtk_widget_get_window(shown);
		return own && gdk_window_is_viewable(own);
	});
	return shown;
}

} // namespace Quillmark::Gtk3Testing
