// A custom-settings toolbar with sizable items in a GTK window: the pointer over an item shows
// its size grip, the view's context menu carries the setup entry and the setup options menu
// lists the items; screenshots of the toolbar and of both open menus are kept. And an accordion
// of three sections with one open, kept as a screenshot.

// The controls first: X11's headers define "Expose".
#include "base/FMessage.h"
#include "gui/app/UDesktop.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/CustomSettingsSetupOptionsHandler.h"
#include "gui/customsettings/CustomSettingsSkinModels.h"
#include "gui/customsettings/CustomSettingsView.h"
#include "gui/customsettings/accordion/CustomSettingsSection.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/window/UWindow.h"

#include "platform/gtk3/tests/Gtk3CustomSettingsTestSupport.h"
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include <gtk/gtk.h>

#include <map>

namespace Quillmark {

namespace Gtk3CustomSettingsTesting {

GtkWidget* openMenu()
{
	GtkWidget* grabbing = gtk_grab_get_current();
	return grabbing && GTK_IS_MENU(grabbing) && gtk_widget_get_mapped(grabbing) ? grabbing : nullptr;
}

// Waits for the open menu, keeps its picture and closes it without a choice.
struct MenuShot
{
	const char* name;
	bool shot = false;
};

gboolean shootAndClose(gpointer data)
{
	auto* shot = static_cast<MenuShot*>(data);
	GtkWidget* menu = openMenu();
	if(!menu)
		return G_SOURCE_CONTINUE;
	shot->shot = !Gtk3Testing::screenshot(gtk_widget_get_toplevel(menu), shot->name).empty();
	gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
	return G_SOURCE_REMOVE;
}

} // namespace Gtk3CustomSettingsTesting

using namespace Gtk3CustomSettingsTesting;

class Gtk3CustomSettings : public Gtk3Testing::Gtk3ToolkitTest
{
protected:
	// The menus' texts come from the translator, as in the program.
	bool translated() const override { return true; }
};

TEST_F(Gtk3CustomSettings, AToolbarWithSizableItemsAndItsMenus)
{
	using namespace CustomSettings;
	// The toolbar comes from a skin: its model from "customsettings", the view from "customview",
	// each item from its template, whose view the owner paints; the setup entries need the
	// setup dialog's template.
	registerWithUIWizard();
	UIWizard wizard;
	std::string skin = "<skin><resources><customsettings name='Tools' titleNT='Toolbar Items' "
	                   "style='alwaysshowcontextmenu' factory='toolbar'>";
	std::string templates = "<template name='CustomViewSetup' size='0,0,100,100'/>"
	                        "<template name='Bar' size='0,0,320,40'>"
	                        "<customview settings='Tools' size='0,10,320,40' spacing='4,0,6,0'/></template>";
	for(const char* name : {"red", "green", "blue"})
	{
		skin += std::string("<customitem name='") + name + "' style='sizable'/>";
		templates += std::string("<template name='") + name + "' size='0,0,60,24'><view name='" + name +
		             "' size='0,0,60,24'/></template>";
	}
	skin += "</customsettings></resources><templates>" + templates + "</templates></skin>";
	ASSERT_TRUE(wizard.parseDescription(skin.c_str()));
	UIWizard::AlternateWizard current{&wizard};
	IPtr<Owner> owner = owned(new Owner);
	IPtr<UView> root = owned(wizard.createView("Bar", owner, nullptr));
	ASSERT_TRUE(root);
	auto* built = castTo<View>(root->getChild(0));
	ASSERT_NE(built, nullptr) << "the customview element makes the custom-settings view";
	IPtr<ControllerImpl> settings(built->getSettingsController()->getImpl());
	EXPECT_EQ(settings->getModel()->getName(), "Tools");
	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 420, 160), 0, u"custom settings"));
	IPtr<UView> view(built);
	window->addView(root.get());
	auto* native = showActive(window);
	ASSERT_NE(native, nullptr);
	view->layoutNow();
	// No "empty-spacer" is registered here: the spacer after the cells is left out.
	ASSERT_EQ(view->getChildCount(), 3);

	// The pointer on the first item, next to its grip: the grip fades in.
	UView* firstCell = view->getChild(0);
	Point near(firstCell->getWidth() - 8, firstCell->getHeight() / 2);
	firstCell->localToScreen(near);
	Gtk3Testing::fakeMotion(near.x, near.y);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(900));
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "custom-settings-toolbar").empty());

	IPtr<UMenu> context = owned(new UMenu);
	IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
	message->setObject("Menu", context, 0);
	EXPECT_EQ(view->notify(message), 1);
	ASSERT_GE(context->countItems(), 2);
	MenuShot contextShot{"custom-settings-context-menu"};
	guint timer = g_timeout_add(200, shootAndClose, &contextShot);
	EXPECT_EQ(context->popup(Point(40, 30), view.get()), -1) << "closed without a choice";
	if(!contextShot.shot)
		g_source_remove(timer);
	EXPECT_TRUE(contextShot.shot) << "the context menu opened";

	MenuShot optionsShot{"custom-settings-setup-options-menu"};
	timer = g_timeout_add(200, shootAndClose, &optionsShot);
	Point below(20, view->getHeight());
	view->localToScreen(below);
	ASSERT_TRUE(settings->getSetupOptionsHandler()->performPopupMenu(below));
	Gtk3Testing::pumpUntil([&] { return optionsShot.shot && !openMenu(); });
	if(!optionsShot.shot)
		g_source_remove(timer);
	EXPECT_TRUE(optionsShot.shot) << "the setup options menu opened";

	window->removeView(root.get());
	root.reset();
	view.reset();
	settings.reset();
	window->closeAndRelease();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
}

TEST_F(Gtk3CustomSettings, AnAccordionOfThreeSectionsWithOneOpen)
{
	using namespace CustomSettings;
	registerWithUIWizard();
	UIWizard wizard;
	std::string skin = "<skin><resources><customsettings name='Sections' factory='accordion'>"
	                   "<customitem name='red' id='Mixer' titleNT='Mixer' style='expanded'/>"
	                   "<customitem name='green' id='Inserts' titleNT='Inserts'/>"
	                   "<customitem name='blue' id='Sends' titleNT='Sends'/></customsettings></resources><templates>"
	                   "<template name='Panel' size='0,0,240,200'>"
	                   "<customview settings='Sections' size='0,0,240,200'/></template>";
	for(const char* name : {"red", "green", "blue"})
		skin += std::string("<template name='") + name + "' size='0,0,60,24'><view name='" + name +
		        "' size='0,0,60,24'/></template>";
	skin += "</templates></skin>";
	ASSERT_TRUE(wizard.parseDescription(skin.c_str()));
	UIWizard::AlternateWizard current{&wizard};
	IPtr<Owner> owner = owned(new Owner);
	IPtr<UView> root = owned(wizard.createView("Panel", owner, nullptr));
	ASSERT_TRUE(root);
	auto* built = castTo<View>(root->getChild(0));
	ASSERT_NE(built, nullptr);
	IPtr<UView> view(built);
	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 340, 300), 0, u"accordion"));
	window->addView(root.get());
	window->open();
	auto* native = static_cast<GtkWidget*>(window->getNativeWindow());
	ASSERT_NE(native, nullptr);
	Gtk3Testing::pumpUntil([native] { return gtk_widget_get_mapped(native); });
	view->layoutNow();
	ASSERT_EQ(view->getChildCount(), 3);
	auto* open = castTo<Section>(view->getChild(0));
	ASSERT_TRUE(open);
	EXPECT_TRUE(open->isExpanded());
	EXPECT_NE(open->getContent(), nullptr);
	EXPECT_FALSE(castTo<Section>(view->getChild(1))->isExpanded());
	EXPECT_FALSE(castTo<Section>(view->getChild(2))->isExpanded());
	Gtk3Testing::pumpFor(std::chrono::milliseconds(500));
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "custom-settings-accordion").empty());

	window->removeView(root.get());
	root.reset();
	view.reset();
	window->closeAndRelease();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
}

} // namespace Quillmark
