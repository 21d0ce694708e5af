// The setup dialog of a custom-settings toolbar in a GTK window: it opens as a popup over the
// toolbar, and a row dragged by script (XTest presses and moves) below the last row moves its
// item behind the others. The dialog stays open through the drop (a screenshot of it over the
// toolbar is kept); losing the focus afterwards, or a click on the toolbar beside it, closes it.

// The controls first: X11's headers define "Expose".
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/CustomSettingsSkinModels.h"
#include "gui/customsettings/CustomSettingsView.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixView.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/window/UWindow.h"

#include "platform/gtk3/tests/Gtk3CustomSettingsTestSupport.h"
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <map>

namespace Quillmark {

namespace Gtk3SetupDialogTesting {

using Gtk3CustomSettingsTesting::Owner;

// Steps run one per tick from the main loop, also while a press waits for the drag or the drag
// runs its own loop.
struct Script
{
	std::vector<std::function<void()>> steps;
	size_t next = 0;
	bool done() const { return next >= steps.size(); }
};

gboolean runStep(gpointer data)
{
	auto* script = static_cast<Script*>(data);
	if(script->done())
		return G_SOURCE_REMOVE;
	script->steps[script->next++]();
	return script->done() ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

// The screen area as "<name>.png" in the screenshot folder: windows over others show as they are.
bool screenshotArea(const Rect& area, const char* name)
{
	const char* folder = std::getenv("SHELFWRIGHT_SCREENSHOT_DIR");
	if(!folder || !*folder)
		return false;
	GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.left, area.top, area.getWidth(),
	                                               area.getHeight());
	if(!pixels)
		return false;
	const bool saved = gdk_pixbuf_save(pixels, (std::string(folder) + "/" + name + ".png").c_str(), "png", nullptr, nullptr);
	g_object_unref(pixels);
	return saved;
}

std::string orderOf(CustomSettings::ModelImpl& model)
{
	std::string text;
	for(const CustomSettings::ItemPtr& child : model.getRootItem()->getChildren())
		text += (text.empty() ? "" : " ") + child->getName();
	return text;
}

} // namespace Gtk3SetupDialogTesting

class Gtk3CustomSettingsSetupDialog : public Gtk3Testing::Gtk3ToolkitTest
{
protected:
	// The dialog's texts come from the translator, as in the program.
	bool translated() const override { return true; }
};

TEST_F(Gtk3CustomSettingsSetupDialog, ARowDraggedBelowTheLastMovesItsItemToTheEndAndTheDialogStaysOpen)
{
	using namespace CustomSettings;
	// Drags are tracked over the windows by the application's controller.
	UController::instance().install();
	registerWithUIWizard();
	// Popups come from the shared wizard, which holds the program's skin.
	UIWizard* wizard = UIWizard::getInstance();
	std::string skin = "<skin><resources><customsettings name='SetupTools' titleNT='Toolbar Items' "
	                   "style='reorder alwaysshowcontextmenu' factory='toolbar'>";
	std::string templates = "<template name='CustomViewSetup' size='0,0,240,180'>"
	                        "<view name='itemMatrix' size='0,10,240,160'><property name='defaultHeight' value='140'/></view>"
	                        "<button name='showAll' title='Show All' size='10,150,110,172'/>"
	                        "<button name='resetAll' title='Reset All' size='130,150,230,172'/>"
	                        "</template>"
	                        "<template name='Bar' size='0,0,320,40'>"
	                        "<customview settings='SetupTools' size='0,10,320,40' spacing='4,0,6,0'/></template>";
	for(const char* name : {"red", "green", "blue"})
	{
		skin += std::string("<customitem name='") + name + "' titleNT='" + name + "'/>";
		templates += std::string("<template name='") + name + "' size='0,0,60,24'><view name='" + name +
		             "' size='0,0,60,24'/></template>";
	}
	skin += "</customsettings></resources><templates>" + templates + "</templates></skin>";
	ASSERT_TRUE(wizard->parseDescription(skin.c_str()));
	IPtr<Gtk3SetupDialogTesting::Owner> owner = owned(new Gtk3SetupDialogTesting::Owner);
	IPtr<UView> root = owned(wizard->createView("Bar", owner, nullptr));
	ASSERT_TRUE(root);
	auto* built = castTo<View>(root->getChild(0));
	ASSERT_NE(built, nullptr);
	IPtr<UView> keepView(built);
	IPtr<ControllerImpl> settings(built->getSettingsController()->getImpl());
	ModelImplPtr model(settings->getModelImpl());
	IPtr<UWindow> window = owned(new UWindow(Rect(100, 100, 420, 160), 0, u"custom settings"));
	window->addView(root.get());
	auto* native = showActive(window);
	ASSERT_NE(native, nullptr);
	built->layoutNow();

	// The dialog opens at the pointer, over the toolbar.
	Gtk3Testing::fakeMotion(160, 120);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	settings->openSetupDialog();
	UWindow* dialog = desktop->findWindowByDefaultIdAndModel("SetupTools", nullptr);
	ASSERT_NE(dialog, nullptr);
	IPtr<UWindow> keepDialog(dialog);
	auto* dialogNative = static_cast<GtkWidget*>(dialog->getNativeWindow());
	ASSERT_NE(dialogNative, nullptr);
	Gtk3Testing::pumpUntil([dialogNative] { return gtk_widget_get_mapped(dialogNative); });
	Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
	auto lists = dialog->findViewsOfClass(UMatrixView::kClassName, true);
	ASSERT_EQ(lists.size(), 1u);
	auto* list = static_cast<UMatrixView*>(lists.front().get());
	ASSERT_EQ(list->getRowCount(), 3);
	EXPECT_TRUE(list->hasStyle(UMatrixView::kAcceptsDrops)) << "the model is reorderable";

	// From the first row's title to the lower half of the last row: behind the last item.
	Rect first;
	Rect last;
	ASSERT_TRUE(list->getCellRect(1, 0, first));
	ASSERT_TRUE(list->getCellRect(1, 2, last));
	Point from(first.left + 30, (first.top + first.bottom) / 2);
	Point to(last.left + 30, last.bottom - 2);
	list->getClient()->localToScreen(from);
	list->getClient()->localToScreen(to);
	Gtk3SetupDialogTesting::Script script;
	script.steps.push_back([from] { Gtk3Testing::fakeMotion(from.x, from.y); });
	script.steps.push_back([] { Gtk3Testing::fakeButton(1, true); });
	for(int step = 1; step <= 8; step++)
		script.steps.push_back([from, to, step] {
			Gtk3Testing::fakeMotion(from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8);
		});
	script.steps.push_back([to] { Gtk3Testing::fakeMotion(to.x, to.y + 1); });
	script.steps.push_back([] { Gtk3Testing::fakeButton(1, false); });
	g_timeout_add(60, Gtk3SetupDialogTesting::runStep, &script);
	Gtk3Testing::pumpUntil([&] { return script.done() && Gtk3SetupDialogTesting::orderOf(*model) != "red green blue"; });
	EXPECT_TRUE(script.done());
	EXPECT_EQ(Gtk3SetupDialogTesting::orderOf(*model), "green blue red");
	// The end of the drag hands the keyboard back and forth: the dialog stays open.
	Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
	EXPECT_TRUE(dialog->isOpen());
	EXPECT_TRUE(gtk_widget_get_mapped(dialogNative));
	const Rect shown = dialog->getFrameRect();
	const Rect area(std::min(shown.left, 100) - 10, std::min(shown.top, 100) - 10, std::max(shown.right, 420) + 10,
	                std::max(shown.bottom, 160) + 10);
	EXPECT_TRUE(Gtk3SetupDialogTesting::screenshotArea(area, "custom-settings-setup-dialog"));

	// Once the keyboard is back, losing the focus closes the dialog again.
	GdkEvent* focusOut = gdk_event_new(GDK_FOCUS_CHANGE);
	focusOut->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialogNative)));
	focusOut->focus_change.in = false;
	focusOut->focus_change.send_event = true;
	gdk_event_put(focusOut);
	gdk_event_free(focusOut);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([dialog] { return !dialog->isOpen(); }));

	// A click on the toolbar beside a dialog opened anew closes it.
	Gtk3Testing::fakeMotion(160, 120);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	settings->openSetupDialog();
	UWindow* again = desktop->findWindowByDefaultIdAndModel("SetupTools", nullptr);
	ASSERT_NE(again, nullptr);
	keepDialog = again;
	auto* againNative = static_cast<GtkWidget*>(again->getNativeWindow());
	ASSERT_NE(againNative, nullptr);
	Gtk3Testing::pumpUntil([againNative] { return gtk_widget_get_mapped(againNative); });
	Gtk3Testing::fakeMotion(120, 110);
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::fakeButton(1, false);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([again] { return !again->isOpen(); }));

	if(again->isOpen())
		again->close();
	keepDialog.reset();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	window->removeView(root.get());
	root.reset();
	keepView.reset();
	settings.reset();
	model.reset();
	window->closeAndRelease();
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	UController::instance().shutDown();
	UIWizard::deleteInstance();
}

} // namespace Quillmark
