// The AppUI view names of a skin on the GTK platform: a window built by the wizard from a skin
// written for the test, a titled popup frame around captions, text titles, a label, a banner,
// dividers and a scene colour area, drawn by the toolkit; its screenshot is kept.
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "gui/app/UDesktop.h"
#include "gui/appui/colors/SceneColorArea.h"
#include "gui/appui/core/Startup.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <memory>

namespace Quillmark::Gtk3AppUIViewsTesting {

using std::chrono::milliseconds;

constexpr const char8* kSkin =
    "<skin><templates><template name='views' size='0,0,360,260'>"
    "<popup-titled-frame title='Mixer' size='0,0,360,260'>"
    "<caption title='Levels' size='10,10,220,22'/>"
    "<text-title title='Gain' size='10,40,100,18'/><text-title-bold title='Pan' size='120,40,100,18'/>"
    "<text-label title='drag to change' size='10,62,210,18'/>"
    "<horiz-divider size='10,86,210,3'/>"
    "<text-banner title='Banner' size='10,96,210,24'/>"
    "<sub-caption title='Colour' size='10,128,210,20'/>"
    "<verti-divider size='232,10,3,180'/>"
    "<scene-color-area size='244,10,80,60'/>"
    "</popup-titled-frame></template></templates></skin>";

// Offers nothing; the views of the skin need no value.
class NoValuesController : public FController
{
public:
	Binding::Value* getValue(const char8*) override { return nullptr; }
};

class Gtk3AppUIViewsTest : public Gtk3Testing::Gtk3DesktopTest
{
protected:
	void SetUp() override
	{
		Gtk3DesktopTest::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		ASSERT_TRUE(AppUI::runPreInitializers() && AppUI::runInitializers());
		ASSERT_TRUE(wizard.parseDescription(kSkin));
		scope = std::make_unique<UIWizard::AlternateWizard>(&wizard, 0);
	}
	void closeWindows() override
	{
		if(window)
			window->closeAndRelease();
		window.reset();
	}
	void releaseModels() override
	{
		scope.reset();
	}
	bool translated() const override { return false; }

	UIWizard wizard;
	std::unique_ptr<UIWizard::AlternateWizard> scope;
	IPtr<UWindow> window;
};

TEST_F(Gtk3AppUIViewsTest, AWindowOfAppUIViewsFromASkin)
{
	IPtr<NoValuesController> controller = owned(new NoValuesController);
	IPtr<UView> root = owned(wizard.createView("views", controller, nullptr));
	ASSERT_TRUE(root);
	window = owned(new UWindow(Rect(80, 80, 440, 340), 0, u"AppUI views"));
	window->addView(root.get());
	window->open();
	void* native = window->getNativeWindow();
	ASSERT_NE(native, nullptr);
	GtkWidget* shown = GTK_WIDGET(native);
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] {
		GdkWindow* own = gtk_widget_get_window(shown);
		return own && gdk_window_is_viewable(own);
	}));
	Gtk3Testing::pumpFor(milliseconds(300));

	UView* frame = root->getChildCount() == 1 ? root->getChild(0) : root.get();
	ASSERT_STREQ(frame->isA(), "PopupTitledFrame");
	ASSERT_EQ(frame->getChildCount(), 9) << "every element of the skin made its view";
	auto* area = castTo<AppUI::Colors::SceneColorArea>(frame->getChild(8));
	ASSERT_NE(area, nullptr);
	Point origin(area->getWidth() / 2, area->getHeight() / 2);
	area->localToWindow(origin);
	EXPECT_EQ(Gtk3Testing::pixelAt(shown, origin.x, origin.y), int64(area->getColor() & 0xFFFFFF))
	    << "the area is filled in the scene's colour";
	Gtk3Testing::screenshot(shown, "appui-views");
}

} // namespace Quillmark::Gtk3AppUIViewsTesting
