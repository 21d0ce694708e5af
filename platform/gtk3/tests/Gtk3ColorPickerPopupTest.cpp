// A test window of the newer controls on the GTK platform: a click on its colour adjuster opens
// the LAB picker's popup below the control with the component strips of the colour, and Return
// in the popup hands the colour to the control's value; a click on its option tree opens the
// value's menu as a tree below the control, and choosing an item writes its tag. The
// screenshots of the window and of both popups are kept.

// The controls first: X11's headers define "Expose".
#include "base/FMessenger.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/builder/ColorCreators.h"
#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/builder/ForwardingCreators.h"
#include "gui/appui/colors/LabColorValue.h"
#include "gui/appui/colors/pickers/PopupWindow.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/panels/MenuTree.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"

#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <map>
#include <set>
#include <string>

namespace Quillmark {

namespace Gtk3ColorPickerPopupTesting {

using std::chrono::milliseconds;

constexpr const char* kWindowTemplate = "PickerWindow";
constexpr int32 kWidth = 260, kHeight = 110;

// The test window's controls and the LAB picker's template, whose strips show the colour's
// hue, chroma and lightness.
constexpr const char* kSkin =
    "<skin><templates>"
    "<template name='PickerWindow' size='0,0,260,110'>"
    "<color-adjuster name='Color' size='20,20,80,24'/>"
    "<option-tree name='Choice' size='20,64,160,24'/>"
    "</template>"
    "<template name='ColorAdjuster' size='0,0,220,100'>"
    "<color-component-slider name='hue' custom-draw='hue' size='10,10,200,20'/>"
    "<color-component-slider name='sat' custom-draw='sat' size='10,40,200,20'/>"
    "<color-component-slider name='val' custom-draw='val' size='10,70,200,20'/>"
    "</template>"
    "<template name='SurfaceMenuTreeSelectorPopup' size='0,0,200,200'>"
    "<variant condition='showHeader'><view name='header' size='0,0,200,30'/></variant>"
    "<view name='tree' size='0,30,200,170' attach='all'/>"
    "</template>"
    "<template name='SurfaceMenuTreeSelectorHeader' size='0,0,200,30'>"
    "<edit name='filter' size='4,4,192,22'/></template>"
    "</templates></skin>";

void registerTypes()
{
	using namespace AppUI;
	using namespace AppUI::Controls;
	const std::pair<const char8*, ControlCreator> types[] = {
	    {"color-adjuster", &createColorAdjuster},
	    {"option-tree", &createOptionTree},
	    {"color-component-slider", [](const CreatorParams& params) { return createColorComponentSliderControl(params, false); }},
	};
	for(const auto& [name, creator] : types)
		registerAppControl(name, creator, [] { return static_cast<FTagNode*>(new AppControlNode); });
}

// An olive of medium lightness and a choice of three sounds by tag, the second chosen.
class WindowController : public FController
{
public:
	WindowController()
	{
		for(auto [title, tag] : {std::pair{u"Bass", 10}, {u"Keys", 20}, {u"Drums", 30}})
			choice->getMenu()->addCommandItem(title, tag);
		choice->updateRange();
		choice->setValue(20);
	}
	Binding::Value* getValue(const char8* name) override
	{
		const std::string asked(name ? name : "");
		if(asked == "Color")
			return color.get();
		return asked == "Choice" ? choice.get() : nullptr;
	}

	IPtr<AppUI::Values::LabColorValue> color = owned(new AppUI::Values::LabColorValue({100, 60, 60, 1}));
	IPtr<UMenuValue> choice = owned(new UMenuValue(nullptr, UMenuValue::kTagMode));
};

class Gtk3ColorPickerPopupTest : public Gtk3Testing::Gtk3ToolkitTest
{
protected:
	void SetUp() override
	{
		Gtk3ToolkitTest::SetUp();
		if(started)
			registerTypes();
	}
	void TearDown() override
	{
		if(started)
		{
			if(UWindow* popup = desktop->findWindowByType(UWindow::kPopupWindow))
				popup->closeAndRelease();
			if(window && window->isWindowLive())
				window->closeAndRelease();
			window.reset();
			Gtk3Testing::pumpFor(milliseconds(200));
			UIWizard::deleteInstance();
		}
		Gtk3ToolkitTest::TearDown();
	}
	bool translated() const override { return true; }

	// The window of the test template, shown and active; its native window, null on failure.
	GtkWidget* open(IController* controller)
	{
		UView* root = UIWizard::getInstance()->createView(kWindowTemplate, controller, nullptr);
		if(!root)
			return nullptr;
		window = owned(new UWindow(Rect(100, 100, 100 + kWidth, 100 + kHeight), 0, u"pickers"));
		window->addView(root);
		window->open();
		desktop->setMainWindow(window);
		auto* native = static_cast<GtkWidget*>(window->getNativeWindow());
		if(!native)
			return nullptr;
		Gtk3Testing::pumpUntil([native] { return gtk_widget_get_mapped(native); });
		gtk_window_present(GTK_WINDOW(native));
		Gtk3Testing::pumpUntil([native] { return gtk_window_is_active(GTK_WINDOW(native)); });
		Gtk3Testing::pumpFor(milliseconds(300));
		return native;
	}
	// An option control opens its popup when it has the focus: the control of the value takes
	// it, then the click at the point opens the popup.
	GtkWidget* openPopupOf(GtkWidget* native, Binding::Value* value, int x, int y)
	{
		if(UView* control = controlOf(window, value))
			control->takeFocus();
		Gtk3Testing::pumpFor(milliseconds(200));
		Gtk3Testing::clickAt(native, x, y);
		return mappedPopup();
	}
	static UView* controlOf(UView* view, Binding::Value* value)
	{
		if(auto* control = dynamic_cast<AppUI::Controls::UniControl*>(view); control && control->getValue() == value)
			return control;
		for(int32 i = 0; view && i < view->getChildCount(); i++)
			if(UView* found = controlOf(view->getChild(i), value))
				return found;
		return nullptr;
	}
	// The open popup's native window once it is mapped, else null.
	GtkWidget* mappedPopup()
	{
		GtkWidget* shown = nullptr;
		Gtk3Testing::pumpUntil([&] {
			UWindow* popup = desktop->findWindowByType(UWindow::kPopupWindow);
			shown = popup ? static_cast<GtkWidget*>(popup->getNativeWindow()) : nullptr;
			return shown && gtk_widget_get_mapped(shown);
		});
		return shown && gtk_widget_get_mapped(shown) ? shown : nullptr;
	}

	IPtr<UWindow> window;
};

} // namespace Gtk3ColorPickerPopupTesting

using namespace Gtk3ColorPickerPopupTesting;

TEST_F(Gtk3ColorPickerPopupTest, TheColourControlOpensTheLabAdjusterAndTheOptionControlTheMenuTree)
{
	ASSERT_TRUE(UIWizard::getInstance()->parseDescription(kSkin));
	auto owner = owned(new WindowController);
	GtkWidget* native = open(owner);
	ASSERT_NE(native, nullptr);
	EXPECT_FALSE(Gtk3Testing::screenshot(native, "color-picker-window").empty());

	GtkWidget* popupWidget = openPopupOf(native, owner->color, 60, 32);
	ASSERT_NE(popupWidget, nullptr) << "the click opens the adjuster";
	auto* popup = objectCast<AppUI::Colors::Pickers::PopupWindow>(desktop->findWindowByType(UWindow::kPopupWindow));
	ASSERT_NE(popup, nullptr);
	// Below the control, whose bottom edge lies at 44 of the window.
	int windowY = 0;
	int popupY = 0;
	gdk_window_get_origin(gtk_widget_get_window(native), nullptr, &windowY);
	gdk_window_get_origin(gtk_widget_get_window(popupWidget), nullptr, &popupY);
	EXPECT_GE(popupY, windowY + 44);
	Gtk3Testing::pumpFor(milliseconds(300));
	EXPECT_FALSE(Gtk3Testing::screenshot(popupWidget, "color-picker-lab-adjuster").empty());
	// Each strip's band shows many colours along its width.
	for(int top : {10, 40, 70})
	{
		std::set<int64> colours;
		for(int y = top; y < top + 20; y++)
			for(int x = 20; x < 160; x++)
				colours.insert(Gtk3Testing::pixelAt(popupWidget, x, y));
		EXPECT_GT(colours.size(), 20u) << "the strip at " << top;
	}

	const uint32 shown = popup->getColor().toARGB();
	Gtk3Testing::fakeKey(GDK_KEY_Return, true);
	Gtk3Testing::fakeKey(GDK_KEY_Return, false);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] {
		FMessenger::instance()->deliverMessages();
		return !desktop->findWindowByType(UWindow::kPopupWindow);
	})) << "Return closes the popup";
	EXPECT_EQ(owner->color->getColor(), shown) << "the accepted colour reaches the control's value";

	GtkWidget* treeWidget = openPopupOf(native, owner->choice, 100, 76);
	ASSERT_NE(treeWidget, nullptr) << "the click opens the menu tree";
	UWindow* treePopup = desktop->findWindowByType(UWindow::kPopupWindow);
	auto* tree = dynamic_cast<AppUI::Panels::MenuTree::PanelMenuTreeController*>(treePopup->getController());
	ASSERT_NE(tree, nullptr);
	gdk_window_get_origin(gtk_widget_get_window(treeWidget), nullptr, &popupY);
	EXPECT_GE(popupY, windowY + 88) << "below the control";
	Gtk3Testing::pumpFor(milliseconds(300));
	EXPECT_FALSE(Gtk3Testing::screenshot(treeWidget, "menu-tree-of-an-option-control").empty());
	auto* informer = dynamic_cast<MenuTrees::UMenuTreeInformer*>(tree->getInformer());
	ASSERT_NE(informer, nullptr);
	informer->selectObject(owner->choice->getMenu()->findItemByTag(30));
	informer->chooseSelected();
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] {
		FMessenger::instance()->deliverMessages();
		return !desktop->findWindowByType(UWindow::kPopupWindow);
	})) << "the choice closes the tree";
	EXPECT_EQ(owner->choice->getValue(), 30);
}

} // namespace Quillmark
