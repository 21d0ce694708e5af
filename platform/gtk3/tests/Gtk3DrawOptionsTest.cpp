/*
 * Checks the draw options, the user defaults they start from, and the menu and factory switch that
 * change them. A temporary home folder lets a test put a stored document in place before a
 * Gtk3DrawBackendMenu is constructed and picks it up. Listeners append their name and the change
 * number to a vector, which shows who was told what and in which order. The menu runs against
 * headless menus first; the last two fixtures go through the platform's factory. The options are
 * static and outlive a test, so entering and leaving the temporary home resets them.
 */
#include "platform/gtk3/Gtk3DrawBackendMenu.h"
#include "platform/gtk3/Gtk3DrawOptions.h"
#include "platform/gtk3/Gtk3Menus.h"
#include "platform/gtk3/Gtk3UserDefaults.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"
#include "platform/headless/HeadlessMenus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3DrawOptionsTesting {

namespace fs = std::filesystem;

// A home folder of the test's own (the user defaults live below it); the options start over.
class ScopedHome
{
public:
	ScopedHome()
	{
		// The value is copied into a string before setenv() runs, because changing the variable
		// may invalidate the pointer that getenv() gave.
		const char* old = std::getenv("HOME");
		if(old)
			saved = old;
		// mkdtemp() writes the final name over the X characters, so this has to be a writable
		// array and not a pointer to a literal.
		char pattern[] = "/tmp/sw-drawoptions-XXXXXX";
		folder = mkdtemp(pattern);
		setenv("HOME", folder.c_str(), 1);
		// The reset comes after HOME has changed, so that nothing the options read from here on
		// comes from the real home.
		Gtk3DrawOptions::resetForTesting();
	}
	~ScopedHome()
	{
		// Listeners registered by a test capture the fixture; the reset drops them, so none is
		// told after the fixture is gone.
		Gtk3DrawOptions::resetForTesting();
		// A HOME that was not set before is unset again; an empty string would be a different
		// state.
		if(saved)
			setenv("HOME", saved->c_str(), 1);
		else
			unsetenv("HOME");
		// With an error code remove_all() does not throw on a failed removal; an exception leaving
		// a destructor would end the program.
		std::error_code ignored;
		fs::remove_all(folder, ignored);
	}
	// This must be the path that Gtk3UserDefaults loads and saves: tests write here and expect
	// load() to find it, and look here for what save() left.
	std::string defaultsFile() const { return folder + "/Library/Preferences/Shelfwright/UserDefaults.xml"; }
	void writeDefaults(const std::string& document) const
	{
		// An ofstream does not create missing folders, and a fresh home has none.
		fs::create_directories(fs::path(defaultsFile()).parent_path());
		// The stream is a temporary, so it is flushed and closed at the end of this statement and
		// a reader sees the whole document.
		std::ofstream(defaultsFile()) << document;
	}
	std::string readDefaults() const
	{
		std::ifstream in(defaultsFile());
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}

	std::string folder;

private:
	// Empty when HOME was not set at the start, which differs from HOME being set to an empty
	// string.
	std::optional<std::string> saved;
};

// Key and value go in as they are, without escaping, so callers pass only text that is already
// valid inside markup.
std::string entry(const std::string& key, const std::string& value)
{
	return "<UserDefaults><entry key=\"" + key + "\">" + value + "</entry></UserDefaults>";
}

// The framework makes a new fixture object for each test, so every test begins with a fresh home,
// reset options and an empty record.
class Gtk3DrawOptionsTest : public testing::Test
{
protected:
	ScopedHome home;
	std::vector<std::string> told;

	// Records the name followed by the number of the change: "a" told of kBackend gives "a0". The
	// name is captured by value because the listener runs after this call has returned. The result
	// is the token for removeChangeListener().
	int32 listen(const std::string& name)
	{
		return Gtk3DrawOptions::addChangeListener(
		    [this, name](ChangeType change) { told.push_back(name + std::to_string(int32(change))); });
	}
};

} // namespace Gtk3DrawOptionsTesting

using namespace Gtk3DrawOptionsTesting;

TEST_F(Gtk3DrawOptionsTest, ListenersHaveTokensFromOneAndAreToldInOrder)
{
	EXPECT_EQ(listen("a"), 1);
	// The middle token is kept, so that its removal further down shows whether the order of the
	// others survives.
	const int32 second = listen("b");
	EXPECT_EQ(second, 2);
	EXPECT_EQ(listen("c"), 3);

	// Backend and frame-rate mode tell also when nothing changed; multisampling only on change.
	Gtk3DrawOptions::setDrawBackend(Gtk3DrawOptions::getDrawBackend());
	EXPECT_EQ(told, (std::vector<std::string>{"a0", "b0", "c0"}));
	told.clear();
	Gtk3DrawOptions::setFPSMode(kFPSModeOff);
	Gtk3DrawOptions::setMSAA(false);
	Gtk3DrawOptions::setMSAA(true);
	// setMSAA(false) leaves no trace because multisampling is already off after a reset; the
	// single round of 4 comes from setMSAA(true).
	EXPECT_EQ(told, (std::vector<std::string>{"a1", "b1", "c1", "a4", "b4", "c4"}));

	told.clear();
	Gtk3DrawOptions::removeChangeListener(second);
	// The token 77 was never handed out here; removing it must leave the listeners alone.
	Gtk3DrawOptions::removeChangeListener(77);
	Gtk3DrawOptions::notify(ChangeType::kDeviceList);
	EXPECT_EQ(told, (std::vector<std::string>{"a3", "c3"}));
}

TEST_F(Gtk3DrawOptionsTest, AListenerMayRemoveOthersWhileBeingTold)
{
	// The first listener captures this variable by reference, since the token it is to remove
	// exists only after the second registration. It is read when notify() runs.
	int32 later = 0;
	Gtk3DrawOptions::addChangeListener([&](ChangeType) {
		told.push_back("first");
		Gtk3DrawOptions::removeChangeListener(later);
		listen("added");
	});
	later = listen("removed");
	Gtk3DrawOptions::notify(ChangeType::kBackend);
	// A listener removed during a round is no longer told in that round, and one added during it
	// waits for the next. Otherwise "removed3"-like entries or "added0" would follow "first".
	EXPECT_EQ(told, (std::vector<std::string>{"first"}));
	// Three were registered and one removed, which leaves "first" and "added".
	EXPECT_EQ(Gtk3DrawOptions::getChangeListenerCount(), 2u);
}

TEST_F(Gtk3DrawOptionsTest, StoredBackendNamesSelectTheBackendAtStart)
{
	struct Case
	{
		std::optional<std::string> document; // none: no file
		int32 backend;
		bool told;
	};
	const Case cases[] = {
	    {entry("ZNRDInitialDrawBackend", "CoreGraphics"), kDrawBackendCoreGraphics, true},
	    {entry("ZNRDInitialDrawBackend", "CoreGraphicsWithMetalLayer"), kDrawBackendCoreGraphicsWithMetalLayer, true},
	    {entry("ZNRDInitialDrawBackend", "RawMetal"), kDrawBackendRawMetal, true},
	    // An unknown name keeps the backend, but still tells.
	    {entry("ZNRDInitialDrawBackend", "Metal"), kDrawBackendRawMetal, true},
	    {entry("ZNRDInitialDrawBackend", "coregraphics"), kDrawBackendRawMetal, true},
	    {std::nullopt, kDrawBackendRawMetal, false},
	    {entry("SomethingElse", "CoreGraphics"), kDrawBackendRawMetal, false},
	    // Broken markup: the entry is not whole, so it is absent.
	    {"<UserDefaults><entry key=\"ZNRDInitialDrawBackend\">CoreGraphics", kDrawBackendRawMetal, false},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.document.value_or("(no file)"));
		// Without the reset the CoreGraphics of an earlier case would still be in force where a
		// later one expects RawMetal, and its listener would be told too.
		Gtk3DrawOptions::resetForTesting();
		std::error_code ignored;
		// The case without a document needs the file of the previous case gone; a missing file is
		// no error here.
		fs::remove(home.defaultsFile(), ignored);
		if(test.document)
			home.writeDefaults(*test.document);
		told.clear();
		// The listener has to be there before the menu is constructed, because the constructor
		// applies the stored name and tells at once.
		listen("");
		Gtk3DrawBackendMenu menu;
		EXPECT_EQ(Gtk3DrawOptions::getDrawBackend(), test.backend);
		// Whether anyone is told depends on a whole entry with the right key being present, not on
		// whether its name is known.
		EXPECT_EQ(told.size(), test.told ? 1u : 0u);
	}
}

TEST_F(Gtk3DrawOptionsTest, UserDefaultsReadOnlyWholeWellFormedEntries)
{
	// Key and value are each one byte over their limit, the smallest size that has to be refused.
	const std::string longKey(Gtk3UserDefaults::kMaxKeyBytes + 1, 'k');
	const std::string longValue(Gtk3UserDefaults::kMaxValueBytes + 1, 'v');
	struct Case
	{
		std::string document;
		std::map<std::string, std::string, std::less<>> entries;
	};
	const std::vector<Case> cases = {
	    {"<UserDefaults><entry key=\"a\">1</entry><entry key=\"b\">x &amp; y</entry></UserDefaults>",
	     {{"a", "1"}, {"b", "x & y"}}},
	    // No key, an empty key, two keys, markup inside: absent; the rest stays.
	    {"<UserDefaults><entry>1</entry><entry key=\"\">2</entry><entry key=\"c\" key=\"d\">3</entry>"
	     "<entry key=\"e\"><b>4</b></entry><entry key=\"f\">5</entry></UserDefaults>",
	     {{"f", "5"}}},
	    // A key named twice has no one meaning.
	    {"<UserDefaults><entry key=\"a\">1</entry><entry key=\"a\">2</entry><entry key=\"b\">3</entry></UserDefaults>",
	     {{"b", "3"}}},
	    {"<UserDefaults><entry key=\"" + longKey + "\">1</entry><entry key=\"b\">" + longValue + "</entry></UserDefaults>",
	     {}},
	    // Entries outside the root, or under another root, are not ours.
	    {"<Other><entry key=\"a\">1</entry></Other>", {}},
	    {"<UserDefaults><group><entry key=\"a\">1</entry></group></UserDefaults>", {}},
	    // The document breaks off: the whole entries before stay.
	    {"<UserDefaults><entry key=\"a\">1</entry><entry key=\"b\">2", {{"a", "1"}}},
	    {"not markup at all", {}},
	    {"", {}},
	};
	for(const Case& test : cases)
	{
		// One of the documents holds a value over the size limit, so the trace shows only its
		// beginning.
		SCOPED_TRACE(test.document.substr(0, 120));
		EXPECT_EQ(Gtk3UserDefaults::parse(test.document.data(), test.document.size()), test.entries);
	}

	// A file beyond the limit is not read at all.
	home.writeDefaults(entry("a", "1") + std::string(Gtk3UserDefaults::kMaxFileBytes, ' '));
	// The padding is blanks after a well-formed entry, so only the size can be the reason that "a"
	// is missing.
	Gtk3UserDefaults large;
	EXPECT_FALSE(large.load());
	EXPECT_TRUE(large.getEntries().empty());
}

TEST_F(Gtk3DrawOptionsTest, UserDefaultsSaveBesideAndRenameAndReadBack)
{
	Gtk3UserDefaults defaults;
	// In a fresh home there is no file, so load() reports false, but the object can still be
	// filled and saved.
	EXPECT_FALSE(defaults.load());
	EXPECT_TRUE(defaults.setString("text", "<a> & \"b\""));
	EXPECT_TRUE(defaults.setString("ZNRDEnableDrawBackendMenu", "YES"));
	EXPECT_FALSE(defaults.setString("", "x"));
	// 0xFF and 0xFE cannot occur in UTF-8. A refused entry is not kept either: only two entries
	// are read back below.
	EXPECT_FALSE(defaults.setString("bad", std::string("\xFF\xFE", 2)));
	// Nothing in this test has made the preferences folder, so saving must also work when it does
	// not exist yet.
	ASSERT_TRUE(defaults.save());

	Gtk3UserDefaults again;
	ASSERT_TRUE(again.load());
	// The characters that mean something in markup come back unchanged, so saving escapes them and
	// loading undoes it.
	EXPECT_EQ(again.getString("text"), std::optional<std::string>("<a> & \"b\""));
	EXPECT_EQ(again.getBool("ZNRDEnableDrawBackendMenu"), std::optional<bool>(true));
	// A text that is no truth value gives no result at all, which a caller can tell from a stored
	// false.
	EXPECT_EQ(again.getBool("text"), std::nullopt);
	EXPECT_EQ(again.getEntries().size(), 2u);
	// Nothing of the write is left beside the file.
	size_t files = 0;
	for(const auto& item : fs::directory_iterator(fs::path(home.defaultsFile()).parent_path()))
		files += item.is_regular_file() ? 1 : 0;
	EXPECT_EQ(files, 1u);
}

TEST_F(Gtk3DrawOptionsTest, MenuShowsTheOptionsWithCheckmarksAndChangesThem)
{
	Headless::HeadlessMenuFactory menus;
	IPtr<IMenu> bar = owned(menus.createMenuBar(nullptr));
	Gtk3DrawBackendMenu handler;
	// Not enabled in the user defaults: no menu.
	EXPECT_FALSE(handler.isMenuEnabled());
	// The stored switch decides when attach() gets the bar alone; the second argument set to true
	// attaches the menu regardless.
	EXPECT_FALSE(handler.attach(bar));
	ASSERT_TRUE(handler.attach(bar, true));

	const Headless::HeadlessMenu* model = menus.getMenuBar();
	const Headless::HeadlessMenu::Item* top = model->findItem(u"Draw Backend");
	ASSERT_NE(top, nullptr);
	ASSERT_TRUE(top->submenu);
	Headless::HeadlessMenu& submenu = *top->submenu;
	// Separators are listed as "-", so the comparison covers the grouping of the items as well as
	// their order.
	std::vector<std::u16string> titles;
	for(const auto& item : submenu.getItems())
		titles.push_back(item.isSeparator() ? u"-" : item.title);
	EXPECT_EQ(titles, (std::vector<std::u16string>{u"RawMetal", u"CoreGraphics With MetalLayer", u"CoreGraphics", u"-",
	                                                u"Metal Device", u"-", u"MSAARendering", u"-", u"Show FPS",
	                                                u"GameMode FPS"}));
	const auto* devices = submenu.findItem(u"Metal Device");
	ASSERT_TRUE(devices->submenu);
	ASSERT_EQ(devices->submenu->getItems().size(), 1u);
	EXPECT_EQ(devices->submenu->getItems()[0].title, u"Automatic");
	EXPECT_TRUE(devices->submenu->getItems()[0].isChecked());

	// The lambda does not check for a missing item, so it may be used only with titles from the
	// list above.
	auto checked = [&](const char16_t* title) { return submenu.findItem(title)->isChecked(); };
	EXPECT_TRUE(checked(u"RawMetal"));
	EXPECT_FALSE(checked(u"CoreGraphics"));

	listen("");
	EXPECT_TRUE(submenu.choose(Gtk3DrawBackendMenu::kTagCoreGraphics));
	EXPECT_EQ(Gtk3DrawOptions::getDrawBackend(), kDrawBackendCoreGraphics);
	EXPECT_TRUE(checked(u"CoreGraphics"));
	EXPECT_FALSE(checked(u"RawMetal"));
	// The backend in force again: nothing to tell.
	EXPECT_TRUE(submenu.choose(Gtk3DrawBackendMenu::kTagCoreGraphics));
	// setDrawBackend() tells its listeners even on a repeat, so the choice of the current backend
	// must be stopped before it gets there. Two choices therefore leave one "0".
	EXPECT_EQ(told, (std::vector<std::string>{"0"}));

	// "Show FPS" while "GameMode FPS" runs switches to it, not off.
	submenu.choose(Gtk3DrawBackendMenu::kTagGameModeFPS);
	EXPECT_TRUE(checked(u"GameMode FPS"));
	submenu.choose(Gtk3DrawBackendMenu::kTagShowFPS);
	EXPECT_EQ(Gtk3DrawOptions::getFPSMode(), kFPSModeShowFPS);
	EXPECT_TRUE(checked(u"Show FPS"));
	EXPECT_FALSE(checked(u"GameMode FPS"));
	submenu.choose(Gtk3DrawBackendMenu::kTagShowFPS);
	// Choosing the mode that is already running turns it off, so the item works as a toggle only
	// for its own mode.
	EXPECT_EQ(Gtk3DrawOptions::getFPSMode(), kFPSModeOff);

	told.clear();
	submenu.choose(Gtk3DrawBackendMenu::kTagMSAA);
	submenu.choose(Gtk3DrawBackendMenu::kTagMSAA);
	// The first choice turns multisampling on and the second turns it off again; both are real
	// changes, hence two entries and no checkmark afterwards.
	EXPECT_EQ(told, (std::vector<std::string>{"4", "4"}));
	EXPECT_FALSE(checked(u"MSAARendering"));

	handler.detach();
	EXPECT_EQ(model->findItem(u"Draw Backend"), nullptr);
}

TEST_F(Gtk3DrawOptionsTest, ProfilerAndStoredSwitchAddCaptureItemsAndTheMenu)
{
	home.writeDefaults(entry("ZNRDEnableDrawBackendMenu", "YES"));
	setenv("GPUProfilerEnabled", "YES", 1);
	Headless::HeadlessMenuFactory menus;
	IPtr<IMenu> bar = owned(menus.createMenuBar(nullptr));
	{
		Gtk3DrawBackendMenu handler;
		// The variable is cleared straight after construction, yet the capture items appear on
		// attach(): the handler reads it once, in its constructor. Clearing it here also keeps it
		// from later tests.
		unsetenv("GPUProfilerEnabled");
		EXPECT_TRUE(handler.isMenuEnabled());
		ASSERT_TRUE(handler.attach(bar));
		Headless::HeadlessMenu& submenu = *menus.getMenuBar()->findItem(u"Draw Backend")->submenu;
		ASSERT_NE(submenu.findItem(u"Capture GPU Frame"), nullptr);
		ASSERT_NE(submenu.findItem(u"Capture Next Redraw GPU Frame"), nullptr);
		submenu.choose(Gtk3DrawBackendMenu::kTagCaptureNextRedraw);
		// This item only leaves a request behind, which stays set until a capture takes it up.
		EXPECT_TRUE(Gtk3DrawOptions::getCaptureNextFrame());
		// Capturing has nothing to capture with: the request is done.
		submenu.choose(Gtk3DrawBackendMenu::kTagCaptureFrame);
		EXPECT_FALSE(Gtk3DrawOptions::getCaptureNextFrame());
	}
	// The handler takes its menu with it.
	EXPECT_EQ(menus.getMenuBar()->findItem(u"Draw Backend"), nullptr);
}

class Gtk3GPUSwitchTest : public Gtk3Testing::Gtk3PlatformTest
{
protected:
	// The home comes first, so that nothing the platform reads while it starts is the user's own.
	// The derived fixture relies on the same order.
	void SetUp() override
	{
		home.emplace();
		Gtk3PlatformTest::SetUp();
	}
	void TearDown() override
	{
		// The reverse of SetUp(): the platform shuts down while HOME still points to the temporary
		// folder.
		Gtk3PlatformTest::TearDown();
		home.reset();
	}
	// Optional, so that SetUp() and TearDown() decide when HOME changes relative to the platform's
	// start and end.
	std::optional<ScopedHome> home;
};

TEST_F(Gtk3GPUSwitchTest, TheFactorysSwitchSelectsDirectDrawingAndStoresIt)
{
	void* face = nullptr;
	ASSERT_EQ(factory->getExtensions()->queryInterface(IGPUAccelerationOption::iid, &face), ResultOk);
	// The cast from a void pointer is valid only because the interface asked for above is this
	// very type.
	auto* option = static_cast<IGPUAccelerationOption*>(face);
	EXPECT_FALSE(option->isGPUAccelerationOff());

	EXPECT_EQ(option->setGPUAcceleration(false), ResultOk);
	EXPECT_TRUE(option->isGPUAccelerationOff());
	EXPECT_FALSE(Gtk3DrawOptions::drawsThroughBackBuffer());
	Gtk3UserDefaults stored;
	// Reading through a separate object shows that the switch wrote the file and did not just
	// change the options in memory.
	ASSERT_TRUE(stored.load());
	EXPECT_EQ(stored.getString("ZNRDInitialDrawBackend"), std::optional<std::string>("CoreGraphics"));

	option->setGPUAcceleration(true);
	EXPECT_FALSE(option->isGPUAccelerationOff());
	ASSERT_TRUE(stored.load());
	EXPECT_EQ(stored.getString("ZNRDInitialDrawBackend"), std::optional<std::string>("RawMetal"));

	// No platform offers the high-resolution switch.
	EXPECT_EQ(factory->queryInterface(IHiDPIOption::iid, &face), ResultNoInterface);
}

class Gtk3DrawBackendMenuBarTest : public Gtk3GPUSwitchTest
{
protected:
	// Does not call the SetUp() of Gtk3GPUSwitchTest, which would emplace a second home without
	// the file. The entry has to be written before the platform starts, since the factory's menu
	// takes its stored switch from there.
	void SetUp() override
	{
		home.emplace();
		home->writeDefaults(entry("ZNRDEnableDrawBackendMenu", "YES"));
		Gtk3PlatformTest::SetUp();
	}
};

TEST_F(Gtk3DrawBackendMenuBarTest, TheApplicationsMenuBarCarriesTheMenuBeforeHelp)
{
	SW_GTK3_REQUIRE_DISPLAY();
	IPtr<IMenu> bar = owned(factory->getMenuFactory()->createMenuBar(nullptr));
	auto* shown = Gtk3Menu::fromInterface(bar);
	ASSERT_NE(shown, nullptr);
	// Reads the items anew on each call, so the same lambda shows the bar after every change.
	auto titles = [&] {
		std::vector<std::string> list;
		for(const Gtk3Menu::Item& item : shown->getItems())
			list.push_back(shown->shownTitle(item.tag));
		return list;
	};
	// The first title depends on the running program, so it is taken as found; the comparisons
	// check what follows it.
	const std::string application = titles().front();
	EXPECT_EQ(titles(), (std::vector<std::string>{application, "Draw Backend", "Help"}));
	EXPECT_NE(factory->getDrawBackendMenu().getSubmenu(), nullptr);
	// The toolkit's own menus go before Help too.
	struct Append : IMenuUpdater
	{
		tresult queryInterface(const FUID&, void** object) override
		{
			*object = nullptr;
			return ResultNoInterface;
		}
		// The updater lives on the stack, so the counts are constants and a release can never
		// delete it.
		uint32 addRef() override { return 1000; }
		uint32 release() override { return 1000; }
		tresult updateMenu(IMenu*, IMenuAccessor* accessor) override
		{
			MenuItemInfo info;
			info.tag = 7;
			info.title = u"File";
			info.titleLength = 4;
			info.flags = MenuItemInfo::kEnabled;
			// Index -1 asks for the end of the bar, yet the item lands before Help, which stays
			// last.
			return accessor->insertItem(info, -1);
		}
	} append;
	bar->runUpdater(&append);
	EXPECT_EQ(titles(), (std::vector<std::string>{application, "Draw Backend", "File", "Help"}));
	// A second bar takes the menu; the first one loses it.
	IPtr<IMenu> second = owned(factory->getMenuFactory()->createMenuBar(nullptr));
	// There is one such menu per factory, so creating another bar moves it; "File" belongs to the
	// first bar and stays.
	EXPECT_EQ(titles(), (std::vector<std::string>{application, "File", "Help"}));
	EXPECT_EQ(Gtk3Menu::fromInterface(second)->shownTitle(Gtk3DrawBackendMenu::kTagTop), "Draw Backend");
}

} // namespace Quillmark::UI::Platform::Gtk3
