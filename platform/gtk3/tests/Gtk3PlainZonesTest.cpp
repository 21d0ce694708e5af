// Two plain zones side by side in a GTK window: a click into the second moves the keyboard focus
// into it, which makes it the window's active zone, drawn with the active outline while the first
// keeps the inactive one; the screenshot is kept.
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "gui/app/UDesktop.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/window/UWindow.h"
#include "gui/zones/PlainZoneView.h"
#include "gui/zones/ZoneViewFocusActivation.h"
#include "ui/context/Focusable.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace Quillmark::Gtk3PlainZonesTesting {

using std::chrono::milliseconds;

// A view that takes the keyboard focus when pressed, as an editor inside a zone does.
class ClickFocusView : public UView
{
public:
	explicit ClickFocusView(const Rect& frame) : UView(frame, u"editor") { focusable.setFocusEnabled(true); }
	UI::IFocusable* getFocusable() override { return &focusable; }
	bool onMouseDown(const Point&) override
	{
		takeFocus();
		return true;
	}

private:
	UI::FocusableAdapter focusable;
};

// Channel distance of a pixel from the outline colour drawn over the zone's fill: the 1-wide
// outline lies on the pixel edge, so half of it covers the fill (largest of the three channels).
int32 distanceFromOutline(int64 pixel, uint32 outline)
{
	const uint32 fill = AppUI::Colors::getAppColor(ZoneViews::kZoneFillColorId);
	int32 largest = 0;
	for(int32 shift : {0, 8, 16})
	{
		const int32 half = (int32((fill >> shift) & 0xFF) + int32((outline >> shift) & 0xFF) + 1) / 2;
		largest = std::max(largest, std::abs(int32((pixel >> shift) & 0xFF) - half));
	}
	return largest;
}

class Gtk3PlainZonesTest : public Gtk3Testing::Gtk3DesktopTest
{
protected:
	void closeWindows() override
	{
		if(window)
			window->closeAndRelease();
		window.reset();
	}
	bool translated() const override { return false; }

	IPtr<UWindow> window;
};

TEST_F(Gtk3PlainZonesTest, AClickIntoTheSecondZoneMakesItTheActiveOne)
{
	window = owned(new UWindow(Rect(100, 100, 540, 300), 0, u"Zones"));
	auto* first = new ZoneViews::PlainZoneView(Rect(10, 10, 210, 190), u"first", ZoneViews::kBordersAll);
	auto* second = new ZoneViews::PlainZoneView(Rect(230, 10, 430, 190), u"second", ZoneViews::kBordersAll);
	first->addView(new ClickFocusView(Rect(20, 20, 180, 160)));
	second->addView(new ClickFocusView(Rect(20, 20, 180, 160)));
	window->addView(first);
	window->addView(second);
	window->open();
	GtkWidget* shown = static_cast<GtkWidget*>(window->getNativeWindow());
	ASSERT_NE(shown, nullptr);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] {
		GdkWindow* own = gtk_widget_get_window(shown);
		return own && gdk_window_is_viewable(own);
	}));
	gtk_window_present(GTK_WINDOW(shown));
	Gtk3Testing::pumpUntil([shown] { return gtk_window_is_active(GTK_WINDOW(shown)); });
	EXPECT_FALSE(ZoneViews::ZoneViewFocusActivation::isActive(window.get(), second));

	int originX = 0;
	int originY = 0;
	gdk_window_get_origin(gtk_widget_get_window(shown), &originX, &originY);
	Gtk3Testing::fakeMotion(originX + 330, originY + 100);
	Gtk3Testing::pumpFor(milliseconds(100));
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::pumpFor(milliseconds(50));
	Gtk3Testing::fakeButton(1, false);
	Gtk3Testing::pumpUntil([&] { return ZoneViews::ZoneViewFocusActivation::isActive(window.get(), second); });
	ASSERT_TRUE(ZoneViews::ZoneViewFocusActivation::isActive(window.get(), second));
	EXPECT_FALSE(ZoneViews::ZoneViewFocusActivation::isActive(window.get(), first));
	Gtk3Testing::pumpFor(milliseconds(300));

	// The outlines run 5 pixels inside each zone's frame.
	const uint32 active = AppUI::Colors::getAppColor(ZoneViews::kFrameActiveColorId);
	const uint32 inactive = AppUI::Colors::getAppColor(ZoneViews::kFrameInactiveColorId);
	const int64 secondTop = Gtk3Testing::pixelAt(shown, 330, 15);
	const int64 firstTop = Gtk3Testing::pixelAt(shown, 110, 15);
	EXPECT_LT(distanceFromOutline(secondTop, active), 16) << std::hex << secondTop;
	EXPECT_LT(distanceFromOutline(firstTop, inactive), 16) << std::hex << firstTop;
	EXPECT_FALSE(Gtk3Testing::screenshot(shown, "plain-zones-second-active").empty());
}

} // namespace Quillmark::Gtk3PlainZonesTesting
