// The view inspector's window on the GTK platform: opened over a window, with the view picked
// described with its thumbnail and the magnifier showing the X screen around the pointer over
// that window; the screenshot is kept.
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "graphics/UBitmap.h"
#include "gui/app/UDesktop.h"
#include "gui/views/UFrame.h"
#include "gui/views/UImage.h"
#include "gui/views/UISpy.h"
#include "gui/views/UISpyImageMagnifierView.h"
#include "gui/views/UISpyView.h"
#include "gui/views/UMouseInfo.h"
#include "gui/views/UViewInfo.h"
#include "gui/window/UWindow.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <vector>

namespace Quillmark::Gtk3InspectorTesting {

using std::chrono::milliseconds;

// ARGB of a pixel of a bitmap.
uint32 pixelOf(UBitmap* bitmap, int32 x, int32 y)
{
	Graphics::IPlatformBitmap* pixels = bitmap ? bitmap->getDefaultRepresentation().bitmap.get() : nullptr;
	IPtr<Graphics::IPixelAccess> access = pixels ? owned(pixels->lock(Graphics::kLockRead)) : IPtr<Graphics::IPixelAccess>();
	const uint8* row = access ? access->getRow(y) : nullptr;
	if(!row)
		return 0;
	const uint8* p = row + x * 4;
	return uint32(p[3]) << 24 | uint32(p[2]) << 16 | uint32(p[1]) << 8 | p[0];
}

class Gtk3InspectorTest : public Gtk3Testing::Gtk3DesktopTest
{
protected:
	void closeWindows() override
	{
		UISpy::releaseInstance();
		for(IPtr<UWindow>& each : windows)
			if(each->isWindowLive())
				each->closeAndRelease();
		windows.clear();
	}
	// Opens the window and waits until it is shown and drawn.
	GtkWidget* show(UWindow* window)
	{
		windows.emplace_back(window);
		GtkWidget* shown = showAndWait(window);
		if(!shown)
			return nullptr;
		window->invalid();
		window->updateWindow();
		Gtk3Testing::pumpFor(milliseconds(300));
		return shown;
	}

	std::vector<IPtr<UWindow>> windows;
};

TEST_F(Gtk3InspectorTest, TheInspectorWindowWithItsPanelsAndMagnifier)
{
	// The inspected window: a red box with a green one beside it.
	IPtr<UWindow> mixer = owned(new UWindow(Rect(60, 80, 360, 280), 0, u"Mixer"));
	auto* red = new UFrame(Rect(20, 20, 140, 120), UFrame::kSolidRect, 0xFFFF0000u, u"");
	red->setName(u"red");
	mixer->addView(red);
	mixer->addView(new UFrame(Rect(140, 20, 260, 120), UFrame::kSolidRect, 0xFF00C000u, u""));
	ASSERT_NE(show(mixer), nullptr);
	mixer->activate();
	Gtk3Testing::pumpFor(milliseconds(200));

	UISpy* spy = UISpy::instance(true);
	spy->showWindow(true);
	UISpyView* spyView = UISpy::getSpyView();
	ASSERT_NE(spyView, nullptr);
	UWindow* inspector = spyView->getOwnWindow();
	ASSERT_NE(inspector, nullptr);
	auto* shown = static_cast<GtkWidget*>(inspector->getNativeWindow());
	ASSERT_NE(shown, nullptr);
	Gtk3Testing::pumpUntil([&] {
		GdkWindow* own = gtk_widget_get_window(shown);
		return own && gdk_window_is_viewable(own);
	});

	// The pointer where the red box meets the green one; the spy hears it move over the mixer.
	spy->selectView(red);
	Point screen(120, 50);
	red->localToScreen(screen);
	Gtk3Testing::fakeMotion(screen.x, screen.y);
	Gtk3Testing::pumpFor(milliseconds(300));
	spyView->showMouseView(red, screen, Point(120, 50));
	inspector->invalid();
	inspector->updateWindow();
	Gtk3Testing::pumpFor(milliseconds(400));

	auto* mouse = castTo<UMouseInfo>(spyView->getMouseInfoPanel());
	ASSERT_NE(mouse, nullptr);
	UBitmap* image = mouse->getMagnifier()->getImage();
	ASSERT_NE(image, nullptr) << "the X screen was captured";
	EXPECT_EQ(image->getWidth(), 384);
	EXPECT_EQ(image->getHeight(), 200);
	// The red outline of the selection lies over the mixer in a window of its own; the screen
	// shows the mixer's boxes around it, not that window's transparent pixels.
	EXPECT_EQ(pixelOf(image, 10 * 4, 25 * 4), 0xFFFF0000u) << "red left of the pointer";
	EXPECT_EQ(pixelOf(image, 80 * 4, 25 * 4), 0xFF00C000u) << "green right of the pointer";
	auto* selected = castTo<UViewInfo>(spyView->getSelectedViewPanel());
	ASSERT_NE(selected, nullptr);
	EXPECT_NE(selected->getImageView()->getBitmap(), nullptr);
	EXPECT_FALSE(Gtk3Testing::screenshot(shown, "inspector").empty());
}

} // namespace Quillmark::Gtk3InspectorTesting
