// A zone tab of the newer controls that is already on, over an aux-value proxy, in a GTK window:
// a click opens the option menu of its "option" value as a real GTK popup menu, the display
// clicks its third item and the value follows; a screenshot of the open menu is kept.

// The controls first: X11's headers define "Expose".
#include "base/values/IntValue.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/menus/UMenuValue.h"
#include "gui/tests/GadgetLayout.h"
#include "gui/window/UWindow.h"

#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include <gtk/gtk.h>

namespace Quillmark {

namespace Gtk3ZoneTabMenuTesting {

// What the timers do while the modal menu runs: find it, keep its picture, then move to the
// item and click it.
struct MenuPick
{
	int32 item = 2;
	bool shot = false;
	bool clicked = false;
};

GtkWidget* openMenu()
{
	GtkWidget* grabbing = gtk_grab_get_current();
	return grabbing && GTK_IS_MENU(grabbing) && gtk_widget_get_mapped(grabbing) ? grabbing : nullptr;
}

gboolean pickItem(gpointer data)
{
	auto* pick = static_cast<MenuPick*>(data);
	GtkWidget* menu = openMenu();
	if(!menu)
		return G_SOURCE_CONTINUE;
	GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
	auto* item = static_cast<GtkWidget*>(g_list_nth_data(children, guint(pick->item)));
	g_list_free(children);
	if(!item)
		return G_SOURCE_CONTINUE;
	GtkWidget* top = gtk_widget_get_toplevel(menu);
	if(!pick->shot)
	{
		pick->shot = !Gtk3Testing::screenshot(top, "appui-zone-tab-option-menu").empty();
		return G_SOURCE_CONTINUE;
	}
	int x = 0;
	int y = 0;
	gtk_widget_translate_coordinates(item, top, 0, 0, &x, &y);
	int originX = 0;
	int originY = 0;
	gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
	GtkAllocation size;
	gtk_widget_get_allocation(item, &size);
	Gtk3Testing::fakeMotion(originX + x + size.width / 2, originY + y + size.height / 2);
	g_timeout_add(150, [](gpointer) -> gboolean {
		Gtk3Testing::fakeButton(1, true);
		Gtk3Testing::fakeButton(1, false);
		return G_SOURCE_REMOVE;
	}, nullptr);
	pick->clicked = true;
	return G_SOURCE_REMOVE;
}

} // namespace Gtk3ZoneTabMenuTesting

using namespace Gtk3ZoneTabMenuTesting;

using Gtk3ZoneTabMenu = Gtk3Testing::Gtk3ToolkitTest;

TEST_F(Gtk3ZoneTabMenu, AZoneTabThatIsOnOpensItsOptionMenu)
{
	using namespace AppUI;
	using namespace AppUI::Controls;
	IPtr<UMenu> options = owned(new UMenu(u"Options"));
	options->addCommandItem(u"Bass", 10);
	options->addCommandItem(u"Keys", 20);
	options->addCommandItem(u"Drums", 30);
	IPtr<UMenuValue> option = owned(new UMenuValue(options, UMenuValue::kTagMode));
	option->setValue(10);
	IPtr<Binding::IntValue> main = owned(new Binding::IntValue(0, 1));
	main->setValue(1);
	IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy({main}, {option, "option"});

	auto* control = new UniControl(proxy);
	control->setRect(Rect(20, 20, 180, 50), true);
	control->createDefaults();
	control->setLayout(Core::ReferencePtr<ControlTesting::GadgetLayout>::adopt(new ControlTesting::GadgetLayout));
	control->addRenderer(Core::ReferencePtr<ControlTesting::PartRenderer>::adopt(new ControlTesting::PartRenderer(5)));
	control->setPartRect(5, Rect(0, 0, 160, 30));
	control->setBehavior(Core::ReferencePtr<Behaviors::ZoneTabSwitch>::adopt(new Behaviors::ZoneTabSwitch));
	control->setStateDirect(kStateBuilding, false);
	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"zone tab"));
	window->addView(control);
	auto* native = showActive(window);
	ASSERT_NE(native, nullptr);

	MenuPick pick;
	const guint timer = g_timeout_add(200, pickItem, &pick);
	Gtk3Testing::clickAt(native, 60, 35);
	// The release opens the modal menu; the timers pick from it and the loop returns.
	Gtk3Testing::pumpUntil([&] { return option->getValue() == 30; });
	if(!pick.clicked)
		g_source_remove(timer);
	EXPECT_TRUE(pick.shot) << "the menu opened";
	EXPECT_EQ(option->getValue(), 30);
	EXPECT_EQ(main->getValue(), 1);
	EXPECT_EQ(openMenu(), nullptr) << "the menu closed";

	window->closeAndRelease();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
}

} // namespace Quillmark
