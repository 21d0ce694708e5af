// A tool's options palette and the tool popup on the GTK platform: the palette is a utility
// window of the document window it belongs to, sized to its row of option switches; the tool
// popup opens at the mouse with one button per visible tool. Their screenshots are kept.
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include "components/Translator.h"
#include "core/ComponentContext.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Renderer.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/URadioGroup.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolController.h"
#include "gui/edit/GToolPanel.h"
#include "gui/edit/GToolPopup.h"
#include "gui/edit/IToolProvider.h"
#include "gui/window/UWindow.h"
#include "ui/context/Context.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::Gtk3ToolViewsTesting {

using std::chrono::milliseconds;

class OptionTool : public GTool
{
public:
	OptionTool(const char* name, int32 options, uint32 toolFlags = 0) : GTool(nullptr), name(name)
	{
		flags = toolFlags;
		for(int32 i = 0; i < options; ++i)
			addOption(u"Option", i, "", nullptr, "");
	}
	const char8* isA() const override { return name.c_str(); }
	bool isA(const char8* other) const override { return other && name == other; }
	const char16* getDefaultTitle() const override { return u"Pencil"; }
	const char8* getName() const override { return name.c_str(); }
	const char8* getIconName() const override { return ""; }

	std::string name;
};

class Editor : public IToolProvider
{
public:
	bool collectTools(CmContainer& list, bool includeHidden) override
	{
		for(const IPtr<GTool>& tool : tools)
			if(includeHidden || !(tool->getFlags() & GTool::kHidden))
				list.add(tool);
		return list.count() > 0;
	}
	void setTool(GTool* tool) override { current = tool; }
	GTool* getTool() override { return current; }

	std::vector<IPtr<GTool>> tools;
	GTool* current = nullptr;
};

class Gtk3ToolViewsTest : public Gtk3Testing::Gtk3PlatformTest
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
		owner = owned(new UWindow(Rect(80, 80, 480, 380), 0, u"Editor"));
		owner->open();
	}
	void TearDown() override
	{
		if(application)
		{
			while(GToolPopup::closeOpenPopup())
				Gtk3Testing::pumpFor(milliseconds(20));
			if(owner)
				owner->closeAndRelease();
			owner.reset();
			Gtk3Testing::pumpFor(milliseconds(50));
			desktop.reset();
			UI::unregisterContext(application->registry());
			Core::createAppContext();
			GTK::Renderer::clearEnvironment();
			GTK::setHiDPIBitmapDrawing(nullptr);
		}
		Gtk3PlatformTest::TearDown();
	}

	static GtkWidget* widgetOf(UWindow* window)
	{
		void* native = window ? window->getNativeWindow() : nullptr;
		return native ? GTK_WIDGET(native) : nullptr;
	}
	static bool waitShown(UWindow* window)
	{
		GtkWidget* widget = widgetOf(window);
		if(!widget)
			return false;
		const bool shown = Gtk3Testing::pumpFor(milliseconds(3000), [&] {
			GdkWindow* own = gtk_widget_get_window(widget);
			return own && gdk_window_is_viewable(own);
		});
		Gtk3Testing::pumpFor(milliseconds(300));
		return shown;
	}

	Core::IAppContext* application = nullptr;
	UI::Config config;
	IPtr<UDesktop> desktop;
	IPtr<UWindow> owner;
};

TEST_F(Gtk3ToolViewsTest, ThePaletteIsAUtilityWindowOfTheDocumentWindowSizedToItsOptions)
{
	ASSERT_TRUE(waitShown(owner));
	auto tool = owned(new OptionTool("Draw", 4));
	tool->openPalette(nullptr);
	GToolPanel* palette = tool->getPalette();
	ASSERT_NE(palette, nullptr);
	ASSERT_TRUE(waitShown(palette));
	GtkWidget* shown = widgetOf(palette);
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(shown)), GTK_WINDOW(widgetOf(owner)));
	EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(shown)), "Pencil");
	// Four cells of the 30-pixel fallback in one row.
	EXPECT_EQ(palette->getGroup()->getWidth(), 120);
	EXPECT_EQ(palette->getGroup()->getHeight(), 30);
	Gtk3Testing::screenshot(shown, "tool-palette");
	palette->closeAndRelease();
	Gtk3Testing::pumpFor(milliseconds(50));
	EXPECT_EQ(tool->getPalette(), nullptr);
}

TEST_F(Gtk3ToolViewsTest, ThePopupShowsOneButtonPerVisibleToolAtTheMouse)
{
	ASSERT_TRUE(waitShown(owner));
	Editor editor;
	for(const char* name : {"Select", "Hidden", "Draw", "Line"})
		editor.tools.push_back(owned<GTool>(new OptionTool(name, 0, std::string(name) == "Hidden" ? GTool::kHidden : 0)));
	auto tools = owned(new GToolController(&editor));
	tools->resetTools();
	ASSERT_TRUE(GToolPopup::open(tools, false, nullptr, nullptr));
	auto* popup = static_cast<GToolPopup*>(desktop->findWindowByClassAndModel(GToolPopup::kClassName, nullptr));
	ASSERT_NE(popup, nullptr);
	ASSERT_TRUE(waitShown(popup));
	EXPECT_EQ(popup->getChildCount(), 3);
	// Buttons of the 25-pixel fallback side by side (a window is at least 80 pixels wide).
	EXPECT_EQ(popup->getChild(2)->getFrameRect().right, 3 * GToolPopup::kDefaultButtonSide);
	EXPECT_EQ(popup->getHeight(), GToolPopup::kDefaultButtonSide);
	GtkWidget* shown = widgetOf(popup);
	ASSERT_NE(shown, nullptr);
	Gtk3Testing::screenshot(shown, "tool-popup");
	EXPECT_TRUE(GToolPopup::closeOpenPopup());
	Gtk3Testing::pumpFor(milliseconds(50));
	EXPECT_EQ(desktop->findWindowByClassAndModel(GToolPopup::kClassName, nullptr), nullptr);
}

} // namespace Quillmark::Gtk3ToolViewsTesting
