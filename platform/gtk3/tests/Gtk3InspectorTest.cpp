// The view inspector's panels on the GTK platform: a view described with its thumbnail and the
// magnifier showing the X screen around a point of another window; the screenshot is kept.
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include "components/Translator.h"
#include "core/ComponentContext.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Renderer.h"
#include "gui/app/UDesktop.h"
#include "gui/views/UFrame.h"
#include "gui/views/UImage.h"
#include "gui/views/UISpyImageMagnifierView.h"
#include "gui/views/UMouseInfo.h"
#include "gui/views/UViewInfo.h"
#include "gui/window/UWindow.h"
#include "ui/context/Context.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace Quillmark::Gtk3InspectorTesting {

using std::chrono::milliseconds;

class Gtk3InspectorTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	void SetUp() override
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
	void TearDown() override
	{
		if(application)
		{
			for(IPtr<UWindow>& each : windows)
				if(each->isWindowLive())
					each->closeAndRelease();
			windows.clear();
			Gtk3Testing::pumpFor(milliseconds(50));
			desktop.reset();
			UI::unregisterContext(application->registry());
			Core::createAppContext();
			GTK::Renderer::clearEnvironment();
			GTK::setHiDPIBitmapDrawing(nullptr);
		}
		Gtk3PlatformTest::TearDown();
	}
	// Opens the window and waits until it is shown and drawn.
	GtkWidget* show(UWindow* window)
	{
		windows.emplace_back(window);
		window->open();
		auto* shown = static_cast<GtkWidget*>(window->getNativeWindow());
		if(!shown)
			return nullptr;
		Gtk3Testing::pumpFor(milliseconds(3000), [&] {
			GdkWindow* own = gtk_widget_get_window(shown);
			return own && gdk_window_is_viewable(own);
		});
		window->invalid();
		window->updateWindow();
		Gtk3Testing::pumpFor(milliseconds(300));
		return shown;
	}

	Core::IAppContext* application = nullptr;
	UI::Config config;
	IPtr<UDesktop> desktop;
	std::vector<IPtr<UWindow>> windows;
};

TEST_F(Gtk3InspectorTest, PanelsDescribeAViewAndMagnifyTheScreenAroundAPoint)
{
	// The inspected window: a red box with a green one beside it.
	IPtr<UWindow> mixer = owned(new UWindow(Rect(60, 80, 360, 280), 0, u"Mixer"));
	auto* red = new UFrame(Rect(20, 20, 140, 120), UFrame::kSolidRect, 0xFFFF0000u, u"");
	red->setName(u"red");
	mixer->addView(red);
	mixer->addView(new UFrame(Rect(140, 20, 260, 120), UFrame::kSolidRect, 0xFF00C000u, u""));
	ASSERT_NE(show(mixer), nullptr);

	IPtr<UWindow> spy = owned(new UWindow(Rect(420, 40, 1000, 640), 0, u"Spy"));
	auto* mouseView = new UViewInfo(Point(8, 8), u"Mouse View", false, false);
	spy->addView(mouseView);
	auto* selectedView = new UViewInfo(Point(mouseView->getFrameRect().right + 8, 8), u"Selected View", true, true);
	spy->addView(selectedView);
	auto* mouse = new UMouseInfo(Point(8, selectedView->getFrameRect().bottom + 8));
	spy->addView(mouse);
	GtkWidget* shown = show(spy);
	ASSERT_NE(shown, nullptr);

	// The point where the red box meets the green one, on the screen.
	Point local(120, 50);
	Point screen = local;
	red->localToScreen(screen);
	mouseView->setView(red);
	selectedView->setView(red);
	mouse->setPosition(screen, local);
	spy->invalid();
	spy->updateWindow();
	Gtk3Testing::pumpFor(milliseconds(400));

	UBitmap* image = mouse->getMagnifier()->getImage();
	ASSERT_NE(image, nullptr) << "the X screen was captured";
	EXPECT_EQ(image->getWidth(), 384);
	EXPECT_EQ(image->getHeight(), 200);
	EXPECT_NE(selectedView->getImageView()->getBitmap(), nullptr);
	EXPECT_FALSE(Gtk3Testing::screenshot(shown, "inspector").empty());
}

} // namespace Quillmark::Gtk3InspectorTesting
