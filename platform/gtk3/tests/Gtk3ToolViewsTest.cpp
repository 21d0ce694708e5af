// A tool's options palette and the tool popup on the GTK platform, over a small skin written for
// the test: the palette is a window of the document window it belongs to, sized to its row of
// option switches; the tool popup opens at the mouse with one button per visible tool, each
// showing its tool's icon. Their screenshots are kept.
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "gui/app/UDesktop.h"
#include "gui/controls/URadioGroup.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolController.h"
#include "gui/edit/GToolPanel.h"
#include "gui/edit/GToolPopup.h"
#include "gui/edit/IToolProvider.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::Gtk3ToolViewsTesting {

using std::chrono::milliseconds;

// Option i shows the skin bitmap "option<i>"; the tool's icon is the skin cursor "icon".
class OptionTool : public GTool
{
public:
	OptionTool(const char* name, int32 options, uint32 toolFlags = 0) : GTool(nullptr), name(name)
	{
		flags = toolFlags;
		for(int32 i = 0; i < options; ++i)
			addOption(u"Option", i, ("option" + std::to_string(i)).c_str(), nullptr, "");
	}
	const char8* isA() const override { return name.c_str(); }
	bool isA(const char8* other) const override { return other && name == other; }
	const char16* getDefaultTitle() const override { return u"Pencil"; }
	const char8* getName() const override { return name.c_str(); }
	const char8* getIconName() const override { return "icon"; }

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

class Gtk3ToolViewsTest : public Gtk3Testing::Gtk3DesktopTest
{
protected:
	void SetUp() override
	{
		Gtk3DesktopTest::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		writeSkin();
		ASSERT_TRUE(wizard.loadSkin(folder + "/skin.xml"));
		scope = std::make_unique<UIWizard::AlternateWizard>(&wizard, 0);
		owner = owned(new UWindow(Rect(80, 80, 480, 380), 0, u"Editor"));
		owner->open();
	}
	// Switch strips of four states (the on states darker), four coloured option squares and a
	// tool icon with a transparent border.
	void writeSkin()
	{
		char pattern[] = "/tmp/sw-toolviews-XXXXXX";
		folder = mkdtemp(pattern);
		auto png = [&](const char* name, int width, int height, auto colour) {
			GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
			guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
			const int stride = gdk_pixbuf_get_rowstride(pixbuf);
			for(int y = 0; y < height; ++y)
				for(int x = 0; x < width; ++x)
				{
					const uint32 argb = colour(x, y);
					guchar* at = pixels + y * stride + x * 4;
					at[0] = guchar(argb >> 16);
					at[1] = guchar(argb >> 8);
					at[2] = guchar(argb);
					at[3] = guchar(argb >> 24);
				}
			gdk_pixbuf_save(pixbuf, (folder + "/" + name).c_str(), "png", nullptr, nullptr);
			g_object_unref(pixbuf);
		};
		auto strip = [](int side) {
			return [side](int, int y) { return y / side < 2 ? 0xFFD8D8D8u : 0xFF8090B0u; };
		};
		png("switch.png", 30, 120, strip(30));
		png("popup.png", 25, 100, strip(25));
		const uint32 colours[] = {0xFFE04040u, 0xFF40A040u, 0xFF4060E0u, 0xFFE0A020u};
		for(int i = 0; i < 4; ++i)
			png(("option" + std::to_string(i) + ".png").c_str(), 16, 16, [&, i](int, int) { return colours[i]; });
		png("icon.png", 15, 15, [](int x, int y) { return x > 2 && x < 12 && y > 2 && y < 12 ? 0xFF000000u : 0u; });
		std::ofstream(folder + "/skin.xml")
		    << "<skin><resources><bitmap name='bmToolbarSwitchM' file='switch.png'/>"
		       "<bitmap name='bmToolPopupSwitch' file='popup.png'/>"
		       "<bitmap name='option0' file='option0.png'/><bitmap name='option1' file='option1.png'/>"
		       "<bitmap name='option2' file='option2.png'/><bitmap name='option3' file='option3.png'/>"
		       "<cursor name='icon' file='icon.png'/></resources></skin>";
	}
	void closeWindows() override
	{
		while(GToolPopup::closeOpenPopup())
			Gtk3Testing::pumpFor(milliseconds(20));
		if(owner)
			owner->closeAndRelease();
		owner.reset();
	}
	void releaseModels() override
	{
		scope.reset();
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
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
		const bool shown = Gtk3Testing::pumpUntil([&] {
			GdkWindow* own = gtk_widget_get_window(widget);
			return own && gdk_window_is_viewable(own);
		});
		Gtk3Testing::pumpFor(milliseconds(300));
		return shown;
	}

	std::string folder;
	UIWizard wizard;
	std::unique_ptr<UIWizard::AlternateWizard> scope;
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
	// Four cells of the switch strip's width and a quarter of its height in one row; the current
	// (first) option's switch is on.
	EXPECT_EQ(palette->getGroup()->getWidth(), 120);
	EXPECT_EQ(palette->getGroup()->getHeight(), 30);
	Point origin;
	palette->getGroup()->localToWindow(origin);
	auto at = [&](int32 x, int32 y) { return Gtk3Testing::pixelAt(shown, origin.x + x, origin.y + y); };
	EXPECT_EQ(at(15, 15), 0xE04040) << "the first option's icon";
	EXPECT_EQ(at(45, 15), 0x40A040) << "the second option's icon";
	EXPECT_EQ(at(2, 2), 0x8090B0) << "the on switch";
	EXPECT_EQ(at(32, 2), 0xD8D8D8) << "an off switch";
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
	// Buttons of the popup strip's size side by side (a window is at least 80 pixels wide), each
	// with the tool's icon drawn from the skin cursor in black.
	EXPECT_EQ(popup->getChild(2)->getFrameRect().right, 75);
	EXPECT_EQ(popup->getHeight(), 25);
	GtkWidget* shown = widgetOf(popup);
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(Gtk3Testing::pixelAt(shown, 25 + 12, 12), 0x000000) << "the second button's icon";
	EXPECT_EQ(Gtk3Testing::pixelAt(shown, 25 + 2, 2), 0xD8D8D8) << "the second button's frame";
	Gtk3Testing::screenshot(shown, "tool-popup");
	EXPECT_TRUE(GToolPopup::closeOpenPopup());
	Gtk3Testing::pumpFor(milliseconds(50));
	EXPECT_EQ(desktop->findWindowByClassAndModel(GToolPopup::kClassName, nullptr), nullptr);
}

} // namespace Quillmark::Gtk3ToolViewsTesting
