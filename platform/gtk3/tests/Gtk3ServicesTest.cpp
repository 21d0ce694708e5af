/*
 * Checks the services that the GTK platform factory hands out against a live display: colour
 * scheme, monitors, screen capture, icons, cursors and key translation, besides the reading of a
 * command-line option. Tests on the fixture get a freshly installed platform and reach the
 * services through its factory pointer; the option tests do without the fixture, and one of them
 * installs and destroys a platform by itself. GTK's settings belong to the whole process, so a
 * theme change is followed by a short run of the loop, and the theme test ends by putting back
 * what it changed. Objects made by a create call are held by owned pointers, while services such
 * as the scheme are used through plain ones.
 */
#include "platform/flatcanvas/IFactory.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "ui/platform/NoFactory.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"
#include "ui/platform/MacFactory.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace {

// A command line over a plain vector. Its reference counts are constants and nothing here deletes
// it, so it can live on the stack of a test.
class ListCommandLine : public ICommandLine
{
public:
	std::vector<std::string> arguments;

	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	int32 getCount() override { return int32(arguments.size()); }
	tresult getArgument(int32 index, const char8*& text, int32& length) override
	{
		// The negative check comes first because the cast would turn -1 into a huge number. With
		// two arguments, index 2 is already refused, and text and length are left as they were.
		if(index < 0 || size_t(index) >= arguments.size())
			return ResultInvalidArgument;
		// The text points into the stored string, so it holds only while the vector is left
		// unchanged.
		text = arguments[size_t(index)].c_str();
		length = int32(arguments[size_t(index)].size());
		return ResultOk;
	}
};

// Counts the notices it gets and can run a callback on each, which lets a test act in the middle
// of a notice.
class CountingListener : public CountedPlatformObject<ISchemeListener>
{
public:
	tresult queryInterface(const FUID&, void** object) override { return refuse(object); }
	void appearanceChanged() override
	{
		// Counted before the callback, so no member is touched after a callback that may give up a
		// reference to this object.
		notices++;
		if(onNotice)
			onNotice();
	}
	int32 notices = 0;
	std::function<void()> onNotice;
};

Graphics::IPlatformBitmap* newBitmap(int32 width, int32 height)
{
	// Goes through the installed factory, so a platform must be running. The callers take the
	// result over with owned.
	return getFactory()->getGraphicsFactory()->getBitmapService()->createBitmap(width, height);
}

// Sets theme name and dark flag in one call, then runs the loop for 50 ms so that the notice is
// delivered before the caller looks at its count.
void setTheme(const char* name, bool dark)
{
	g_object_set(gtk_settings_get_default(), "gtk-theme-name", name, "gtk-application-prefer-dark-theme", gboolean(dark),
	             nullptr);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(50));
}

} // namespace

using Gtk3ServicesTest = Gtk3Testing::Gtk3PlatformTest;

TEST_F(Gtk3ServicesTest, TheFactoryIsTheInstalledPlatformWithItsGraphicsBackEnd)
{
	EXPECT_EQ(getFactory(), static_cast<IFactory*>(factory));
	EXPECT_NE(factory->getGraphicsFactory(), nullptr);
	EXPECT_EQ(factory->getExtensions(), static_cast<IFactory*>(factory));
	// The scheme is reached through getScheme; asking for it by its interface id gives null.
	EXPECT_EQ(factory->getPlatformService(IScheme::iid), nullptr);
	IPtr<Graphics::IFactory> another = owned(factory->createGraphicsFactory(nullptr));
	EXPECT_NE(another, nullptr);
	EXPECT_EQ(factory->getContext(), static_cast<IContext*>(&context));
	EXPECT_EQ(&factory->getGtk3EventHandler(), factory->getEventHandler());
	// A second platform is refused while this one runs.
	Gtk3Testing::RecordingContext other;
	EXPECT_FALSE(MacFactory::install(&other, 1, 0));
}

TEST(Gtk3FactoryOptions, TheWindowBackBufferOptionIsReadExactly)
{
	struct Row
	{
		std::vector<std::string> arguments;
		BackBufferChoice expected;
	};
	// The rows fix these rules: option and value are matched with their case, a missing or unknown
	// value gives the fallback, and the later of two valid options wins. In the last row the first
	// option takes the second as its value, so "bitmap" stands alone and the fallback remains.
	const Row rows[] = {
	    {{"--windowbackbuffer", "bitmap"}, BackBufferChoice::kBitmap},
	    {{"x", "--windowbackbuffer", "window"}, BackBufferChoice::kWindow},
	    {{"--windowbackbuffer"}, BackBufferChoice::kDefault},
	    {{"--windowbackbuffer", "Bitmap"}, BackBufferChoice::kDefault},
	    {{"--WindowBackBuffer", "bitmap"}, BackBufferChoice::kDefault},
	    {{"--windowbackbuffer", "bitmap", "--windowbackbuffer", "window"}, BackBufferChoice::kWindow},
	    {{"--windowbackbuffer", "--windowbackbuffer", "bitmap"}, BackBufferChoice::kDefault},
	};
	for(const Row& row : rows)
	{
		ListCommandLine commandLine;
		commandLine.arguments = row.arguments;
		EXPECT_EQ(Gtk3Factory::readBackBufferOption(&commandLine, BackBufferChoice::kDefault), row.expected)
		    << row.arguments.size();
	}
	// The fallback differs from kDefault here, which shows that a null command line returns the
	// value passed in and not a fixed one.
	EXPECT_EQ(Gtk3Factory::readBackBufferOption(nullptr, BackBufferChoice::kBitmap), BackBufferChoice::kBitmap);
}

// Runs without the fixture, because the fixture always installs a context and a real graphics
// library. The steps of its set-up and tear-down are therefore done by hand, in the same order.
TEST(Gtk3FactoryOptions, WithoutAContextTheFallbackAnswersNotImplemented)
{
	SW_GTK3_REQUIRE_DISPLAY();
	registerPlatform();
	Gtk3Factory::setGraphicsLibraryPath("/nonexistent/libflatcanvas.so.2");
	// A null context is accepted; the factory then has a context of its own, which the next
	// expectations question.
	ASSERT_TRUE(MacFactory::install(nullptr, 1, 0));
	Gtk3Factory* own = Gtk3Factory::get();
	ASSERT_NE(own, nullptr);
	EXPECT_EQ(own->getContext()->quit(0), ResultNotImplemented);
	EXPECT_EQ(own->getContext()->getCommandLine(), nullptr);
	// No graphics library: the null platform's back end answers.
	EXPECT_EQ(own->getGraphicsFactory(), NoFactory::instance().getGraphicsFactory());
	destroyMacFactory();
	EXPECT_EQ(Gtk3Factory::get(), nullptr);
	// Maker and library path are set outside the factory object, so they are cleared here and
	// don't reach the next test.
	setPlatformMaker(nullptr, nullptr);
	Gtk3Factory::setGraphicsLibraryPath({});
}

TEST_F(Gtk3ServicesTest, TheAppearanceFollowsTheThemeWithOneNoticePerChange)
{
	// GTK_THEME overrides the theme name in GTK's settings, so it has to go for setTheme to work.
	// The value is copied first, since unsetting the variable may invalidate the pointer that
	// g_getenv returned.
	const std::string forced = g_getenv("GTK_THEME") ? g_getenv("GTK_THEME") : "";
	g_unsetenv("GTK_THEME");
	// The light start is set before the listener is attached, so this change is not among the
	// notices counted below.
	setTheme("Adwaita", false);
	IScheme* scheme = factory->getScheme();
	IPtr<CountingListener> listener = owned(new CountingListener);
	scheme->setListener(listener);
	// The numbers expected in this test are 1 for the light theme, 2 for the dark one, 3 for the
	// inverse high contrast and 4 for the plain high contrast.
	int32 appearance = 0;
	ASSERT_EQ(scheme->getAppearance(appearance), ResultOk);
	EXPECT_EQ(appearance, 1);
	uint32 lightWindow = 0;
	ASSERT_EQ(scheme->getSystemColor(32, lightWindow), ResultOk);
	// The window serves the screenshots only; the scheme is asked directly.
	GtkWidget* window = Gtk3Testing::showWindow("Adwaita", 320, 120);
	GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
	gtk_container_add(GTK_CONTAINER(box), gtk_label_new("Shelfwright on Adwaita"));
	gtk_container_add(GTK_CONTAINER(box), gtk_button_new_with_label("A button"));
	gtk_container_add(GTK_CONTAINER(window), box);
	gtk_widget_show_all(window);
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	Gtk3Testing::screenshot(window, "appearance-light");

	setTheme("Adwaita", true);
	EXPECT_EQ(listener->notices, 1);
	scheme->getAppearance(appearance);
	EXPECT_EQ(appearance, 2);
	uint32 darkWindow = 0;
	ASSERT_EQ(scheme->getSystemColor(32, darkWindow), ResultOk);
	// Adds the three colour channels and leaves alpha out: opaque white gives 765, opaque black 0.
	auto brightness = [](uint32 argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); };
	EXPECT_LT(brightness(darkWindow), brightness(lightWindow));
	Gtk3Testing::pumpFor(std::chrono::milliseconds(200));
	Gtk3Testing::screenshot(window, "appearance-dark");
	// Setting what is set already is no change.
	setTheme("Adwaita", true);
	EXPECT_EQ(listener->notices, 1);

	// Theme name and dark flag both change in this step, and still it must bring one notice only.
	setTheme("HighContrast", false);
	scheme->getAppearance(appearance);
	EXPECT_EQ(appearance, 4);
	setTheme("HighContrastInverse", false);
	scheme->getAppearance(appearance);
	EXPECT_EQ(appearance, 3);
	// The dark variant chosen by its name counts as dark although the dark flag is off.
	setTheme("Adwaita-dark", false);
	scheme->getAppearance(appearance);
	EXPECT_EQ(appearance, 2);
	// One notice from the dark theme above and one for each of the three themes since.
	EXPECT_EQ(listener->notices, 4);

	// A listener that takes itself away while it is told lives through the notice.
	CountingListener* raw = listener.get();
	raw->onNotice = [scheme] { scheme->setListener(nullptr); };
	// Drops the test's own reference, so from here on the scheme has to keep the listener alive.
	listener = nullptr;
	// This change from dark to light sets off the callback, which removes the listener; the next
	// change then runs with none set.
	setTheme("Adwaita", false);
	setTheme("Adwaita", true);
	gtk_widget_destroy(window);
	if(!forced.empty())
		g_setenv("GTK_THEME", forced.c_str(), true);
	setTheme("Adwaita", false);
}

TEST_F(Gtk3ServicesTest, SchemeColoursNamesAndMetrics)
{
	IScheme* scheme = factory->getScheme();
	uint32 color = 0;
	// Numbers without a colour, the negative one included, answer ResultFalse, whereas unknown
	// names below answer ResultInvalidArgument.
	for(int32 index : {9, 22, 34, 40, -1})
		EXPECT_EQ(scheme->getSystemColor(index, color), ResultFalse) << index;
	EXPECT_EQ(scheme->getSystemColor(1, color), ResultOk);
	EXPECT_EQ(scheme->getNamedColor("Accent", color), ResultOk);
	uint32 selection = 0;
	// Read into a second variable, because color still holds the accent that it is compared with.
	ASSERT_EQ(scheme->getSystemColor(25, selection), ResultOk);
	EXPECT_EQ(color, selection);
	// Names are matched with their case, so the lower-case form of a known name is refused.
	EXPECT_EQ(scheme->getNamedColor("accent", color), ResultInvalidArgument);
	EXPECT_EQ(scheme->getNamedColor("controlColor", color), ResultInvalidArgument);
	double value = 0;
	EXPECT_EQ(scheme->getMetric(2, value), ResultInvalidArgument);
	ASSERT_EQ(scheme->getMetric(0, value), ResultOk);
	EXPECT_GT(value, 0);
	ASSERT_EQ(scheme->getMetric(1, value), ResultOk);
	EXPECT_GT(value, 10);
}

// The expected sizes assume a test display of 1920 by 1080 whose first monitor starts at the
// origin.
TEST_F(Gtk3ServicesTest, MonitorsOfTheVirtualScreen)
{
	IMonitorInfo* monitors = factory->getMonitorInfo();
	ASSERT_GE(monitors->getMonitorCount(), 1);
	EXPECT_EQ(monitors->getMainMonitorIndex(), 0);
	Geometry::Rect frame;
	// The second argument chooses the rectangle: 0 gives the whole monitor, 1 the work area.
	ASSERT_TRUE(monitors->getMonitorRect(0, 0, frame));
	EXPECT_EQ(frame, (Geometry::Rect{{0, 0}, {1920, 1080}}));
	Geometry::Rect work;
	ASSERT_TRUE(monitors->getMonitorRect(0, 1, work));
	// Panels may take a part of the work area, so only its limits are checked and not its exact
	// size.
	EXPECT_GE(work.origin.x, 0);
	EXPECT_LE(work.origin.x + work.size.width, 1920);
	EXPECT_GT(work.size.height, 0);
	const double rate = monitors->getRefreshRate(0);
	// An existing monitor answers -1 or a positive rate; 0 is kept for an index that doesn't
	// exist, as the loop below checks.
	EXPECT_TRUE(rate == -1 || rate > 0) << rate;
	const int32 count = monitors->getMonitorCount();
	// The count itself is the first index past the end.
	for(int32 index : {count, -1, -100})
	{
		// The odd values make it visible if a failing call writes to its output.
		Geometry::Rect untouched{{1, 2}, {3, 4}};
		EXPECT_FALSE(monitors->getMonitorRect(index, 0, untouched)) << index;
		EXPECT_EQ(untouched, (Geometry::Rect{{1, 2}, {3, 4}}));
		EXPECT_EQ(monitors->getRefreshRate(index), 0) << index;
		EXPECT_EQ(monitors->getMonitorAttributes(index, nullptr), ResultFalse) << index;
	}
	Geometry::Rect desktop;
	EXPECT_TRUE(monitors->getDesktopRect(desktop));
	EXPECT_EQ(desktop, frame);
	// The desktop is joined to the rectangle passed in. From -100 to 1920 makes 2020 in width,
	// from -50 to 1080 makes 1130 in height.
	Geometry::Rect beyond{{-100, -50}, {10, 10}};
	monitors->getDesktopRect(beyond);
	EXPECT_EQ(beyond, (Geometry::Rect{{-100, -50}, {2020, 1130}}));
	Geometry::Rect mainFrame;
	Geometry::Rect mainVisible;
	ASSERT_TRUE(monitors->getMainScreenAreas(mainFrame, mainVisible));
	EXPECT_EQ(mainFrame, frame);
	EXPECT_EQ(mainVisible, work);
	EXPECT_EQ(monitors->getMonitorFlags(), 0u);
	EXPECT_EQ(monitors->getColorDepth(), 32);
}

TEST_F(Gtk3ServicesTest, ScreenCapturesShowWhatIsOnTheScreen)
{
	GtkWidget* window = Gtk3Testing::showWindow("capture", 200, 100, 300, 200);
	GtkCssProvider* css = gtk_css_provider_new();
	// One flat colour makes the value of the middle pixel known in advance.
	gtk_css_provider_load_from_data(css, "window { background: #20c040; }", -1, nullptr);
	gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
	                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
	g_object_unref(css);
	gtk_widget_queue_draw(window);
	// The capture reads the screen, so the new background must have been painted before it.
	Gtk3Testing::pumpFor(std::chrono::milliseconds(300));
	gint x = 0;
	gint y = 0;
	// The window manager may have put the window elsewhere than asked, so its real place is read.
	gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
	IPtr<FUnknown> captured =
	    owned(factory->getMonitorInfo()->captureScreenRect(nullptr, {{double(x), double(y)}, {200, 100}}));
	ASSERT_NE(captured, nullptr);
	void* object = nullptr;
	ASSERT_EQ(captured->queryInterface(Graphics::IPlatformBitmap::iid, &object), ResultOk);
	IPtr<Graphics::IPlatformBitmap> bitmap = owned(static_cast<Graphics::IPlatformBitmap*>(object));
	double width = 0;
	double height = 0;
	bitmap->getPixelSize(width, height);
	EXPECT_EQ(width, 200);
	EXPECT_EQ(height, 100);
	IPtr<Graphics::IPixelAccess> access = owned(bitmap->lock(Graphics::kLockRead));
	ASSERT_NE(access, nullptr);
	// The middle of the 200 by 100 capture: row 50, then 100 pixels of four bytes each, which is
	// byte 400 of the row.
	const uint8* pixel = access->getRow(50) + 100 * 4;
	EXPECT_EQ(pixel[0], 0x40); // blue
	EXPECT_EQ(pixel[1], 0xC0); // green
	EXPECT_EQ(pixel[2], 0x20); // red
	Gtk3Testing::screenshot(window, "capture");
	// A rectangle without width gives no bitmap.
	EXPECT_EQ(factory->getMonitorInfo()->captureScreenRect(nullptr, {{0, 0}, {0, 10}}), nullptr);
	gtk_widget_destroy(window);
}

TEST_F(Gtk3ServicesTest, IconsComeFromTheThemeAt32Pixels)
{
	IIconFactory* icons = factory->getIconFactory();
	for(const char* name : {"kIconApplication", "kIconExclamation", "kIconAsterisk", "kIconQuestion", "kIconDesktop",
	                        "kIconGenericOpenFolder", "kIconGenericClosedFolder", "kIconMyComputer", "kIconTrash",
	                        "kIconFullTrash"})
	{
		IPtr<FUnknown> icon = owned(icons->createIcon(name));
		ASSERT_NE(icon, nullptr) << name;
		void* object = nullptr;
		ASSERT_EQ(icon->queryInterface(Graphics::IPlatformBitmap::iid, &object), ResultOk);
		IPtr<Graphics::IPlatformBitmap> bitmap = owned(static_cast<Graphics::IPlatformBitmap*>(object));
		double width = 0;
		double height = 0;
		bitmap->getPixelSize(width, height);
		EXPECT_EQ(width, 32) << name;
		EXPECT_EQ(height, 32) << name;
	}
	// Names must match exactly: a trailing blank, other case, an empty name or the theme's own
	// icon name gives null.
	for(const char* name : {"kIconTrash ", "kicontrash", "", "dialog-warning"})
		EXPECT_EQ(owned(icons->createIcon(name)), nullptr) << name;
	EXPECT_EQ(icons->createIcon(nullptr), nullptr);
	// The alerts show the application's icon; inside another program their own.
	EXPECT_STREQ(Gtk3IconFactory(false).themeIconName("kIconQuestion"), "");
	EXPECT_STREQ(Gtk3IconFactory(true).themeIconName("kIconQuestion"), "dialog-question");
	EXPECT_NE(owned(icons->createFileIcon("/tmp")), nullptr);
	EXPECT_NE(owned(icons->createFileIcon(SW_FLATCANVAS_PATH)), nullptr);
	// The path has to exist; a missing file gets no general icon in its place.
	EXPECT_EQ(owned(icons->createFileIcon("/nonexistent/file.txt")), nullptr);
	EXPECT_EQ(icons->createFileIcon(nullptr), nullptr);
	// The root file system's root shows a drive; a folder inside it does not.
	EXPECT_NE(Gtk3IconFactory::volumeIconName("/"), nullptr);
	EXPECT_NE(owned(icons->createFileIcon("/")), nullptr);
	EXPECT_EQ(Gtk3IconFactory::volumeIconName("/nonexistent/folder"), nullptr);
	EXPECT_EQ(Gtk3IconFactory::volumeIconName(nullptr), nullptr);
}

TEST_F(Gtk3ServicesTest, CursorCreatorsTakeOneBitmapPerScaleOfTheRightSize)
{
	IMouseCursorFactory* cursors = factory->getMouseCursorFactory();
	IPtr<IMouseCursorCreator> creator = owned(cursors->createCursorCreator({16, 16}, {3, 4}));
	ASSERT_NE(creator, nullptr);
	// Without a bitmap there is nothing to make a cursor from, so the answer is null.
	EXPECT_EQ(creator->createCursor(), nullptr);
	IPtr<Graphics::IPlatformBitmap> large = owned(newBitmap(32, 32));
	IPtr<Graphics::IPlatformBitmap> narrow = owned(newBitmap(31, 32));
	IPtr<Graphics::IPlatformBitmap> small = owned(newBitmap(16, 16));
	// The size is given in units of scale 1, so scale 2 takes 32 by 32 pixels for a cursor of 16
	// by 16.
	EXPECT_EQ(creator->addBitmap(large, 2), ResultOk);
	EXPECT_EQ(creator->addBitmap(narrow, 2), ResultInvalidArgument);
	// A scale that already has its bitmap refuses a second one.
	EXPECT_EQ(creator->addBitmap(large, 2), ResultInvalidArgument);
	EXPECT_EQ(creator->addBitmap(small, 0), ResultInvalidArgument);
	EXPECT_EQ(creator->addBitmap(nullptr, 1), ResultInvalidArgument);
	EXPECT_EQ(creator->addBitmap(small, 1), ResultOk);
	IPtr<IMouseCursor> custom = owned(creator->createCursor());
	ASSERT_NE(custom, nullptr);
	void* face = nullptr;
	ASSERT_EQ(custom->queryInterface(IGtk3Cursor::iid, &face), ResultOk);
	GdkCursor* native = static_cast<IGtk3Cursor*>(face)->getGdkCursor();
	// Gives back the reference that queryInterface added. The native cursor stays usable because
	// custom is still held.
	static_cast<IGtk3Cursor*>(face)->release();
	EXPECT_EQ(gdk_cursor_get_cursor_type(native), GDK_CURSOR_IS_PIXMAP);
}

// The keyboard grid names its keys by their place: each comes from the display's layout (the
// test display's is a US one) on the key at that place, not on the X key of that number.
TEST_F(Gtk3ServicesTest, KeysNamedByTheirPlaceGiveTheLayoutsCharacterOnThatKey)
{
	IEventHandler* handler = factory->getEventHandler();
	const struct
	{
		uint32 place;
		char16 character;
	} cases[] = {{12, u'q'}, {13, u'w'}, {14, u'e'}, {0, u'a'}, {6, u'z'}, {18, u'1'}, {29, u'0'}, {50, u'`'}, {49, u' '}};
	for(const auto& entry : cases)
		EXPECT_EQ(handler->translateVirtualKey(entry.place), entry.character) << entry.place;
	EXPECT_EQ(handler->translateVirtualKey(254), 0) << "no key there";
}

TEST_F(Gtk3ServicesTest, StandardCursorsAndTheCursorOnTheWindows)
{
	struct Row
	{
		const char* toolkitName;
		const char* gdkName;
	};
	const Row rows[] = {{"arrow", "default"},    {"cross", "crosshair"},          {"no", "default"},
	                    {"help", "default"},     {"beam", "text"},                {"size-horizontal", "ew-resize"},
	                    {"split-vertical", "ns-resize"}, {"size-nw-se", "crosshair"}, {"size-all", "default"},
	                    {"wait", "default"},     {"copy", "copy"},                {"pencil", "pointer"},
	                    {"movehand", "grab"},    {"unknown", "default"}};
	// Looks up the toolkit's number for the name first and then GDK's name for that number, so a
	// row covers both steps. Shapes without a close match, and unknown names, mostly end at
	// "default".
	for(const Row& row : rows)
		EXPECT_STREQ(Gtk3MouseCursorFactory::gdkCursorName(standardCursorNumber(row.toolkitName)), row.gdkName)
		    << row.toolkitName;
	GtkWidget* window = Gtk3Testing::showWindow("cursor", 100, 100);
	GdkWindow* native = gtk_widget_get_window(window);
	IEventHandler* handler = factory->getEventHandler();
	IPtr<IMouseCursor> beam = owned(factory->getMouseCursorFactory()->createCursor("beam"));
	ASSERT_NE(beam, nullptr);
	// The cursor is given to the handler, not to a window; the check below reads it back from the
	// window's GDK side.
	handler->setCursor(beam);
	void* face = nullptr;
	ASSERT_EQ(beam->queryInterface(IGtk3Cursor::iid, &face), ResultOk);
	GdkCursor* beamCursor = static_cast<IGtk3Cursor*>(face)->getGdkCursor();
	static_cast<IGtk3Cursor*>(face)->release();
	EXPECT_EQ(gdk_window_get_cursor(native), beamCursor);
	// Hidden twice, it comes back with the second show only.
	handler->showCursor(false);
	handler->showCursor(false);
	// Hiding sets a blank cursor. A null one would let the window show its parent's cursor
	// instead.
	ASSERT_NE(gdk_window_get_cursor(native), nullptr);
	EXPECT_EQ(gdk_cursor_get_cursor_type(gdk_window_get_cursor(native)), GDK_BLANK_CURSOR);
	handler->showCursor(true);
	EXPECT_EQ(gdk_cursor_get_cursor_type(gdk_window_get_cursor(native)), GDK_BLANK_CURSOR);
	handler->showCursor(true);
	EXPECT_EQ(gdk_window_get_cursor(native), beamCursor);
	// A show without a hide before it changes nothing.
	handler->showCursor(true);
	EXPECT_EQ(gdk_window_get_cursor(native), beamCursor);
	// The handler keeps the cursor it was given.
	IMouseCursor* held = beam.get();
	// After this only the handler's reference is left; the plain pointer serves for the comparison
	// alone.
	beam = nullptr;
	EXPECT_EQ(factory->getGtk3EventHandler().getCursor(), held);
	handler->setCursor(nullptr);
	gtk_widget_destroy(window);
}

} // namespace Quillmark::UI::Platform::Gtk3
