/*
 * Drives the services of the headless platform through the interfaces its factory hands out, from
 * the clipboard and alerts to menus, monitors and cursors. A test first scripts what a user or
 * another application would do, then makes the call an application would make, and compares return
 * codes, recorded requests and the order of callbacks. Scripted answers have to be queued before
 * the call that uses them, because the alert, chooser or popup runs to its end inside that call.
 * The callbacks are small log objects on the test's stack.
 */
#include "HeadlessTestSupport.h"

#include "platform/headless/HeadlessServices.h"
#include "platform/host/HostAppearance.h"
#include "ui/platform/IFactory.h"

namespace Quillmark::HeadlessTesting {
namespace {

using namespace UI::Platform;
using namespace UI::Platform::Headless;

// The accessors cast from the public interface down to the headless class behind it, to reach the
// scripting calls the interface does not have. The casts are unchecked, so they hold only while
// the headless platform is the installed one, which the base fixture sees to between SetUp and
// TearDown.
class HeadlessServicesTest : public HeadlessTest
{
protected:
	IFactory* factory() { return getFactory(); }
	HeadlessClipboard& clipboard() { return *static_cast<HeadlessClipboard*>(factory()->getClipboard()); }
	HeadlessDialogs& dialogs()
	{
		// Two steps on purpose: the service was asked for by the interface's iid, so it is first
		// cast to that interface and then to the class, whose address may differ from that of its
		// interface part.
		return *static_cast<HeadlessDialogs*>(static_cast<Alert::IDialog*>(factory()->getPlatformService(Alert::IDialog::iid)));
	}
	HeadlessMenuFactory& menus() { return *static_cast<HeadlessMenuFactory*>(factory()->getMenuFactory()); }
};

IPtr<SimpleDataSource> textData(const std::u16string& text)
{
	IPtr<SimpleDataSource> data = owned(new SimpleDataSource);
	data->setString(text);
	return data;
}

// ---- clipboard ----

TEST_F(HeadlessServicesTest, ThePasteOfTheApplicationsOwnCopyIsTheVeryObjectUntilAnotherApplicationCopies)
{
	HeadlessClipboard& board = clipboard();
	IPtr<SimpleDataSource> own = textData(u"mine");
	own->addRef(); // the reference the clipboard takes over
	board.setData(own);
	const int64 afterCopy = board.getChangeCount();
	// Asked twice, since the first read must not replace the object with a wrapper or use it up.
	EXPECT_EQ(board.getData(), own.get());
	EXPECT_EQ(board.getData(), own.get());

	IPtr<SimpleDataSource> outside = textData(u"theirs");
	board.injectOutsideContent(outside);
	// Content from outside has to move the change count, as that is the sign that the
	// application's own object is no longer the current content.
	EXPECT_GT(board.getChangeCount(), afterCopy);
	IDataSource* reader = board.getData();
	ASSERT_NE(reader, nullptr);
	EXPECT_EQ(std::u16string(reader->getString()->getText16()), u"theirs");
	EXPECT_EQ(board.getData(), reader); // no change since: the same reader

	// Clearing while another application owns the content leaves it alone.
	board.clear();
	IDataSource* still = board.getData();
	ASSERT_NE(still, nullptr);
	EXPECT_TRUE(still->hasString());
}

TEST_F(HeadlessServicesTest, ClearingTheOwnCopyEmptiesTheClipboard)
{
	HeadlessClipboard& board = clipboard();
	// detach gives the pointer's own reference to the clipboard, so no addRef is needed here,
	// unlike in the test above, which keeps its pointer for the comparison.
	board.setData(textData(u"mine").detach());
	board.clear();
	EXPECT_EQ(board.getData(), nullptr);
}

// ---- alert ----

class ResultLog : public Alert::ICallback
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	// The log lives on the test's stack. A constant count means that no release can ever ask for
	// its deletion.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void onResult(int32 button, bool suppressed) override { results.emplace_back(button, suppressed); }
	std::vector<std::pair<int32, bool>> results;
};

// Built from the string's own pointer and length. The tests keep each text in a named variable
// that outlives the run call, and a temporary string passed here would be gone before the alert
// reads it.
Alert::AlertText alertText(const std::u16string& text)
{
	return {text.c_str(), text.size()};
}

TEST_F(HeadlessServicesTest, AnAlertIsAnsweredInsideItsModalPhase)
{
	ResultLog log;
	const std::u16string message = u"Delete the library?";
	const std::u16string first = u"Delete", third = u"Cancel";
	Alert::AlertDescription description;
	description.style = Alert::AlertDescription::kWarning;
	description.message = alertText(message);
	description.buttons[0] = alertText(first);
	// Slot 1 stays empty on purpose, to leave a gap between the two titles.
	description.buttons[2] = alertText(third);
	description.callback = &log;
	// Starts at a value the check below refuses, so a handler that was never called cannot pass
	// for a depth of 1.
	int32 depthDuringAlert = -1;
	dialogs().answerAlert([&](const AlertRecord& alert) {
		depthDuringAlert = controller->getModalDepth();
		EXPECT_EQ(alert.message, message);
		// A title left out moves the following ones up.
		EXPECT_EQ(alert.buttons, (std::vector<std::u16string>{first, third}));
		// Answers count the buttons shown, from 1. Cancel was given in the third slot but is shown
		// second, so 2 stands for it, and 2 is also what the callback receives.
		return AlertAnswer{2, true};
	});
	EXPECT_EQ(dialogs().run(description), ResultOk);
	EXPECT_EQ(depthDuringAlert, 1);
	EXPECT_EQ(controller->getModalDepth(), 0);
	// The suppression box was not shown: nothing is suppressed.
	EXPECT_EQ(log.results, (std::vector<std::pair<int32, bool>>{{2, false}}));
}

// Runs a table of scripted answers against alerts with different numbers of titles. It pins down
// two rules: a button number that was not on show is reported as 0, and an alert without titles
// still has one button to press.
TEST_F(HeadlessServicesTest, AlertAnswersCountOnlyTheButtonsShown)
{
	struct Row
	{
		int32 titles; // how many titles are given, from the first
		bool showBox;
		AlertAnswer answer;
		// What the callback must receive. With two titles an answer of 3 lies past the last button
		// and becomes 0, and with one title -1 becomes 0 as well, while 3 with three titles passes
		// unchanged.
		std::pair<int32, bool> expected;
	} rows[] = {
	    {0, false, {1, false}, {1, false}}, // the one default button
	    {2, false, {3, false}, {0, false}}, // no third button
	    {3, true, {3, true}, {3, true}},
	    {1, true, {1, false}, {1, false}},
	    {1, false, {-1, false}, {0, false}},
	};
	const std::u16string titles[3] = {u"A", u"B", u"C"};
	for(const Row& row : rows)
	{
		ResultLog log;
		Alert::AlertDescription description;
		for(int32 i = 0; i < row.titles; ++i)
			description.buttons[i] = alertText(titles[i]);
		description.showSuppressionBox = row.showBox;
		description.callback = &log;
		dialogs().answerAlert(row.answer);
		dialogs().run(description);
		EXPECT_EQ(log.results, (std::vector<std::pair<int32, bool>>{row.expected})) << row.titles;
	}
	// The callback is the way a result gets out, so a description without one is refused with an
	// error instead of being shown.
	Alert::AlertDescription withoutCallback;
	EXPECT_EQ(dialogs().run(withoutCallback), ResultInvalidArgument);
}

TEST_F(HeadlessServicesTest, AnUnansweredAlertAnswersItsFirstButtonAndIsRecorded)
{
	ResultLog log;
	const std::u16string message = u"Nothing scripted";
	Alert::AlertDescription description;
	description.message = alertText(message);
	description.showSuppressionBox = true;
	// Nobody is there to untick the box, so the state it starts with is the state reported: button
	// 1 with suppressed true.
	description.suppressionChecked = true;
	description.callback = &log;
	dialogs().run(description);
	EXPECT_EQ(log.results, (std::vector<std::pair<int32, bool>>{{1, true}}));
	ASSERT_FALSE(dialogs().getAlerts().empty());
	EXPECT_EQ(dialogs().getAlerts().back().message, message);
}

// A step that asks again after its first button (Retry) would ask for ever: the same question
// for the third time in a row is answered with the button that ends the step, told once with
// its count and no longer after that; another question starts again with its first button.
TEST_F(HeadlessServicesTest, AnUnansweredAlertThatKeepsComingIsAnsweredWithItsEndingButton)
{
	std::vector<std::string> told;
	dialogs().setUnansweredAlertHandler([&told](const std::string& text) { told.push_back(text); });
	struct Case
	{
		std::vector<std::u16string> buttons;
		// Button numbers count from 1 here, and 0 means that the description names no button for
		// Esc.
		int32 escape;
		int32 ending;
		const char* endingTitle;
		std::u16string message;
	};
	// The rows show how the ending button is chosen. A button named for Esc wins, as in the last
	// row. Without one, a title such as Ok or Cancel is taken wherever it stands, so the first row
	// ends with 2 although a third button follows. If no title ends the step, the last button is
	// taken, as in the third row.
	const std::vector<Case> cases = {
	    {{u"Retry", u"Ok", u"Open Settings"}, 0, 2, "Ok", u"Strings cannot be moved."},
	    {{u"Continue", u"Cancel"}, 0, 2, "Cancel", u"Warnings"},
	    {{u"Again", u"Stop", u"Later"}, 0, 3, "Later", u"No title that ends"},
	    {{u"Again", u"Stop", u"Later"}, 2, 2, "Stop", u"Esc ends it"},
	};
	for(const Case& entry : cases)
	{
		ResultLog log;
		// The handler keeps appending to the same list across the cases, and the count of three
		// below holds only if each case starts with an empty one.
		told.clear();
		Alert::AlertDescription description;
		description.message = alertText(entry.message);
		for(size_t index = 0; index < entry.buttons.size(); index++)
			description.buttons[index] = alertText(entry.buttons[index]);
		description.escapeButton = entry.escape;
		description.callback = &log;
		for(int time = 0; time < 6; time++)
			dialogs().run(description);
		std::vector<int32> answers;
		for(const auto& result : log.results)
			answers.push_back(result.first);
		// Six showings of one question: the first two get button 1, the third reaches the limit,
		// and it and the three after it get the ending button.
		EXPECT_EQ(answers, (std::vector<int32>{1, 1, entry.ending, entry.ending, entry.ending, entry.ending}));
		// Three messages for six showings: one each for the first three, with the count in the
		// last of them, and silence from the fourth on.
		ASSERT_EQ(told.size(), 3u);
		EXPECT_NE(told[2].find(std::string("(asked 3 times: answered \"") + entry.endingTitle + "\""),
		          std::string::npos)
		    << told[2];

		// Another question between two showings: each is asked for the first time again.
		Alert::AlertDescription other;
		const std::u16string another = u"Another question";
		other.message = alertText(another);
		other.callback = &log;
		log.results.clear();
		// The other question breaks the row, so the description that had just been answered with
		// its ending button starts over and gets button 1 again.
		dialogs().run(other);
		dialogs().run(description);
		EXPECT_EQ(log.results.front().first, 1);
		EXPECT_EQ(log.results.back().first, 1);
	}
}

// ---- choosers ----

class ChooserLog : public IPathBrowserCallback
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	// Both path callbacks and the final one write to the same list, each with its own prefix, so
	// that a single comparison checks the order across different kinds of event.
	void onSelectionChanged(const char16* path, uint32 length) override { events.push_back(u"select " + std::u16string(path, length)); }
	void onFolderChanged(const char16* path, uint32 length) override { events.push_back(u"folder " + std::u16string(path, length)); }
	void onFileTypeChanged(const FileTypeEntry&) override {}
	void onFinished(bool ok) override { events.push_back(ok ? u"ok" : u"cancel"); }
	std::vector<std::u16string> events;
};

// Collects what a chooser hands back. Paths given as text and paths given as raw bytes go into
// separate lists, so a test can tell by which call a path arrived, while getCount reports both
// together.
class PathList : public IMutableStringArray
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult add(const char16* text, uint32 length) override
	{
		if(!text)
			return ResultInvalidArgument;
		paths.emplace_back(text, length);
		return ResultOk;
	}
	tresult addNativePath(const char8* bytes, uint32 length) override
	{
		if(!bytes)
			return ResultInvalidArgument;
		nativePaths.emplace_back(bytes, length);
		return ResultOk;
	}
	int32 getCount() override { return int32(paths.size() + nativePaths.size()); }
	// The tests read the two lists directly, so reading back through the interface is not offered.
	tresult getAt(int32, UI::Platform::IStringResult*) override { return ResultNotImplemented; }
	std::vector<std::u16string> paths;
	std::vector<std::string> nativePaths;
};

TEST_F(HeadlessServicesTest, ChoosersCancelUnlessAnsweredAndReportTheirEventsInOrder)
{
	ChooserLog log;
	PathList list;
	PathBrowserConfiguration configuration;
	configuration.kind = PathBrowserConfiguration::kOpenFiles;
	configuration.title = "Choose";
	// The title travels with its length, here the six letters of "Choose".
	configuration.titleLength = 6;
	configuration.callback = &log;
	PathBrowserResult result{&list};
	// A cancelled chooser still returns ResultOk. That nothing was chosen shows in the finishing
	// callback, in the empty list and in the file type of -1.
	EXPECT_EQ(factory()->runPathBrowser(&configuration, &result), ResultOk);
	EXPECT_EQ(log.events, (std::vector<std::u16string>{u"cancel"}));
	EXPECT_TRUE(list.paths.empty());
	EXPECT_EQ(result.selectedFileType, -1);

	log.events.clear();
	PathBrowserAnswer answer;
	answer.paths = {u"/a/one", u"/a/two"};
	answer.folders = {u"/a"};
	answer.selections = {u"/a/one"};
	answer.selectedFileType = 1;
	dialogs().answerPathBrowser(answer);
	factory()->runPathBrowser(&configuration, &result);
	// Folder changes are told before selections, and the finishing event comes last, after which
	// the caller can rely on the list.
	EXPECT_EQ(log.events, (std::vector<std::u16string>{u"folder /a", u"select /a/one", u"ok"}));
	EXPECT_EQ(list.paths, answer.paths);
	EXPECT_EQ(result.selectedFileType, 1);
	EXPECT_EQ(dialogs().getPathBrowsers().back().title, "Choose");

	// A chooser of one file answers one path.
	list.paths.clear();
	configuration.kind = PathBrowserConfiguration::kOpenFile;
	dialogs().answerPathBrowser(answer);
	factory()->runPathBrowser(&configuration, &result);
	// The same answer still names two paths, but a chooser for one file cuts it down to one.
	EXPECT_EQ(list.paths.size(), 1u);
	// Paths answered as bytes on disk are handed as bytes, after the texts and within the count.
	list.paths.clear();
	// The byte 0xFF cannot occur in UTF-8, so this name has no exact text form and has to travel
	// as bytes.
	answer.nativePaths = {"/a/\xff"};
	dialogs().answerPathBrowser(answer);
	factory()->runPathBrowser(&configuration, &result);
	EXPECT_EQ(list.paths.size(), 1u);
	// The text path has already used up the single place of this chooser, so nothing is left for
	// the path in bytes.
	EXPECT_TRUE(list.nativePaths.empty());
	list.paths.clear();
	configuration.kind = PathBrowserConfiguration::kOpenFiles;
	dialogs().answerPathBrowser(answer);
	factory()->runPathBrowser(&configuration, &result);
	// With several files allowed both kinds arrive, each through its own call, and neither pushes
	// the other out.
	EXPECT_EQ(list.paths, answer.paths);
	EXPECT_EQ(list.nativePaths, answer.nativePaths);
	EXPECT_EQ(factory()->runPathBrowser(nullptr, &result), ResultInvalidArgument);
}

// ---- menus ----

class MenuLog : public IMenuListener, public IMenuUpdater, public IPopupMenuListener
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult isItemEnabled(IMenu*, int32 tag) override { return tag == disabledTag ? ResultFalse : ResultOk; }
	// A key is passed when the item was chosen by its shortcut; the suffix makes that visible in
	// the log.
	void itemSelected(IMenu*, int32 tag, const KeyCode* key) override
	{
		events.push_back("select " + std::to_string(tag) + (key ? " key" : ""));
	}
	void itemHighlighted(IMenu*, int32 tag) override { events.push_back("highlight " + std::to_string(tag)); }
	void menuWillOpen(IMenu*) override { events.push_back("open"); }
	void menuDidClose(IMenu*) override { events.push_back("close"); }
	void popupMenuClosed(IPopupMenu*) override { events.push_back("popup closed"); }
	tresult updateMenu(IMenu* menu, IMenuAccessor* accessor) override { return edit ? edit(menu, accessor) : ResultOk; }

	// Set by each test to the edits it wants made. While it is empty, updateMenu leaves the menu
	// as it is and reports success.
	std::function<tresult(IMenu*, IMenuAccessor*)> edit;
	std::vector<std::string> events;
	// The default matches no tag used in these tests, so items are enabled until a test sets it.
	int32 disabledTag = -100;
};

// The info keeps a pointer into title and not a copy. With a literal, as in the calls below, the
// string is a temporary that lasts to the end of the full statement, so the info has to be used
// within that statement and must not be stored.
MenuItemInfo itemInfo(const std::u16string& title, int32 tag)
{
	MenuItemInfo info;
	info.title = title.c_str();
	info.titleLength = uint32(title.size());
	info.tag = tag;
	return info;
}

TEST_F(HeadlessServicesTest, MenusAreEditedThroughTheAccessorAndUsedAsAUserWould)
{
	MenuLog log;
	IPtr<IMenu> bar = owned(menus().createMenuBar(&log));
	ASSERT_TRUE(bar);
	HeadlessMenu* model = menus().getMenuBar();
	// The cast brings both sides to the same interface, so the comparison is between addresses of
	// the same part of the object.
	ASSERT_EQ(static_cast<IMenu*>(model), bar.get());
	IPtr<IMenu> submenu;
	log.edit = [&](IMenu*, IMenuAccessor* accessor) {
		// A position of -1 appends. Any other value used here is the tag of the item to insert
		// before, not an index.
		EXPECT_EQ(accessor->insertItem(itemInfo(u"Open", 1), -1), ResultOk);
		EXPECT_EQ(accessor->insertItem(itemInfo(u"Save", 7), -1), ResultOk);
		EXPECT_EQ(accessor->insertItem(itemInfo(u"New", 2), 7), ResultOk); // before Save
		MenuItemInfo separator;
		separator.flags = MenuItemInfo::kSeparator;
		separator.tag = 3;
		EXPECT_EQ(accessor->insertItem(separator, -1), ResultOk);
		// kUpdateTitle limits the change to the title; the tag 1 stays valid for the calls that
		// follow.
		EXPECT_EQ(accessor->updateItem(1, itemInfo(u"Open...", 1), kUpdateTitle), ResultOk);
		EXPECT_EQ(accessor->updateItem(99, itemInfo(u"x", 99), kUpdateAll), ResultInternalError);
		submenu = owned(accessor->createSubmenu(7, &log));
		// An unknown tag yields no submenu, and taking a submenu from an item without one is
		// answered with ResultFalse, not with an error.
		EXPECT_EQ(accessor->createSubmenu(99, &log), nullptr);
		EXPECT_EQ(accessor->removeSubmenu(1), ResultFalse);
		return ResultOk;
	};
	// The updater runs inside this call, so the items and the submenu exist as soon as it returns.
	EXPECT_EQ(bar->runUpdater(&log), ResultOk);
	EXPECT_EQ(bar->runUpdater(nullptr), ResultInvalidArgument);
	ASSERT_TRUE(submenu);
	std::vector<std::u16string> titles;
	for(const HeadlessMenu::Item& item : model->getItems())
		titles.push_back(item.title);
	// Open and Save were appended and New was put before tag 7, which gives this order; the empty
	// title is the separator's.
	EXPECT_EQ(titles, (std::vector<std::u16string>{u"Open...", u"New", u"Save", u""}));

	// Has to be set before openMenu, because the listener is asked about its items while the menu
	// opens.
	log.disabledTag = 2;
	model->openMenu();
	EXPECT_FALSE(model->choose(2)); // disabled by the listener when the menu opened
	EXPECT_FALSE(model->choose(3)); // a separator
	EXPECT_FALSE(model->choose(7)); // carries a submenu
	const KeyCode key{u'o', 0, kCommand};
	EXPECT_TRUE(model->choose(1, &key));
	model->closeMenu();
	// The three refused choices leave no trace between open and close.
	EXPECT_EQ(log.events, (std::vector<std::string>{"open", "select 1 key", "close"}));
	EXPECT_EQ(bar->performItem(42), ResultInvalidArgument);
}

TEST_F(HeadlessServicesTest, APopupRunsItsScriptedAnswerAndTellsItsListenersOnce)
{
	MenuLog log;
	IPtr<IMenu> menu = owned(menus().createPopupMenu(&log));
	IPtr<IPopupMenu> popup;
	{
		void* object = nullptr;
		// The popup is a second interface of the same menu object. queryInterface returns it with
		// a reference of its own, which owned takes over.
		ASSERT_EQ(menu->queryInterface(IPopupMenu::iid, &object), ResultOk);
		popup = owned(static_cast<IPopupMenu*>(object));
	}
	log.edit = [](IMenu*, IMenuAccessor* accessor) {
		accessor->insertItem(itemInfo(u"Cut", 1), -1);
		accessor->insertItem(itemInfo(u"Copy", 2), -1);
		return ResultOk;
	};
	menu->runUpdater(&log);
	EXPECT_EQ(popup->addPopupMenuListener(&log), ResultOk);
	// Adding the same listener again is refused, and so each popup below logs "popup closed" a
	// single time.
	EXPECT_EQ(popup->addPopupMenuListener(&log), ResultFalse);

	int anchor = 0;
	// x sits in the low half and y in the high half. Going through uint32 keeps a negative x from
	// filling the upper half with ones; -5 is stored as 0xFFFFFFFB and read back as -5.
	const uint64 point = uint64(uint32(40)) | uint64(uint32(-5)) << 32;
	// A missing parent and a foreign parent type are both refused before the listener hears
	// anything, which is why the log must still be empty afterwards.
	EXPECT_EQ(popup->popup(nullptr, kPlatformTypeNSView, point, 0, {}), ResultInvalidArgument);
	EXPECT_EQ(popup->popup(&anchor, "HWND", point, 0, {}), ResultInvalidArgument);
	EXPECT_TRUE(log.events.empty());

	menus().answerPopup(2);
	EXPECT_EQ(popup->popup(&anchor, kPlatformTypeNSView, point, 120, {}), ResultOk);
	// An answer serves one popup. This second one finds none queued, so it opens and closes
	// without a selection and is recorded with -1.
	EXPECT_EQ(popup->popup(&anchor, kPlatformTypeNSView, point, 0, {}), ResultFalse); // dismissed
	EXPECT_EQ(log.events, (std::vector<std::string>{"open", "select 2", "close", "popup closed", "open", "close",
	                                                "popup closed"}));
	ASSERT_EQ(menus().getPopups().size(), 2u);
	EXPECT_EQ(menus().getPopups()[0].x, 40);
	EXPECT_EQ(menus().getPopups()[0].y, -5);
	EXPECT_EQ(menus().getPopups()[0].chosen, 2);
	EXPECT_EQ(menus().getPopups()[1].chosen, -1);
}

// ---- monitors, appearance, icons, cursors ----

TEST_F(HeadlessServicesTest, MonitorAnswersFollowTheTable)
{
	IMonitorInfo* monitors = factory()->getMonitorInfo();
	ASSERT_EQ(monitors->getMonitorCount(), 1);
	Geometry::Rect rect;
	ASSERT_TRUE(monitors->getMonitorRect(0, 0, rect));
	EXPECT_EQ(rect, (Geometry::Rect{{0, 0}, {1920, 1080}}));

	Monitor left{{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}};
	Monitor right{{{1920, -200}, {1280, 1024}}, {{1920, -200}, {1280, 1024}}};
	controller->setMonitors({left, right});
	EXPECT_EQ(monitors->getMonitorCount(), 2);
	// The second argument picks the rectangle: 0 the whole monitor, 1 the work area, which on the
	// left monitor starts 25 points lower.
	ASSERT_TRUE(monitors->getMonitorRect(0, 1, rect));
	EXPECT_EQ(rect, left.workArea);
	ASSERT_TRUE(monitors->getDesktopRect(rect));
	// The box around both monitors, as origin and size. It runs from x 0 to 1920 + 1280 = 3200 and
	// from the right monitor's top at -200 down to the left one's bottom at 1080, so it is 1280
	// high.
	EXPECT_EQ(rect, (Geometry::Rect{{0, -200}, {3200, 1280}}));
	EXPECT_FALSE(monitors->getMonitorRect(2, 0, rect));
	EXPECT_EQ(monitors->getRefreshRate(2), 0.0);
	EXPECT_EQ(monitors->getRefreshRate(1), 60.0);
}

// Places one 200 x 100 window at several points and checks where it ends up. A frame is moved onto
// a work area but never resized, and the last row shows how far down it may go: the work area ends
// at 25 + 1055 = 1080, and the top edge is held there.
TEST_F(HeadlessServicesTest, FramesStayOnTheWorkAreasOfATwoMonitorTable)
{
	Monitor left{{{0, 0}, {1920, 1080}}, {{0, 25}, {1920, 1055}}};
	Monitor right{{{1920, -200}, {1280, 1024}}, {{1920, -200}, {1280, 1024}}};
	controller->setMonitors({left, right});
	IPtr<UWindow> toolkitWindow = owned(new UWindow(Rect(50, 60, 250, 160), 0, u"placed"));
	toolkitWindow->open();
	HeadlessWindow* platform = platformOf(*toolkitWindow);
	ASSERT_NE(platform, nullptr);
	struct Row
	{
		Geometry::Point asked;
		Geometry::Point placed;
	} rows[] = {
	    {{2500, 100}, {2500, 100}}, // on the second monitor
	    {{100, 5}, {100, 25}},      // under the first monitor's menu bar
	    {{-300, 300}, {0, 300}},    // on no monitor: kept on the first one
	    {{100, 1500}, {100, 1080}},
	};
	for(const Row& row : rows)
	{
		platform->setFrame(row.asked.x, row.asked.y, 200, 100);
		EXPECT_EQ(platform->getFrame().origin, row.placed) << row.asked.x << "," << row.asked.y;
		EXPECT_EQ(platform->getFrame().size, (Geometry::Size{200, 100}));
	}
	toolkitWindow->closeAndRelease();
}

class AppearanceLog : public ISchemeListener
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void appearanceChanged() override { ++changes; }
	int32 changes = 0;
};

TEST_F(HeadlessServicesTest, SwitchingTheAppearanceChangesTheColoursAndTellsTheListener)
{
	auto& scheme = *static_cast<HeadlessScheme*>(factory()->getScheme());
	AppearanceLog log;
	scheme.setListener(&log);
	uint32 light = 0, dark = 0;
	ASSERT_EQ(scheme.getSystemColor(17, light), ResultOk);
	EXPECT_TRUE(scheme.switchAppearance(2));
	int32 appearance = 0;
	scheme.getAppearance(appearance);
	EXPECT_EQ(appearance, 2);
	ASSERT_EQ(scheme.getSystemColor(17, dark), ResultOk);
	EXPECT_NE(light, dark);
	// A value that is not accepted changes nothing and tells nobody, so the listener's count stays
	// at 1.
	EXPECT_FALSE(scheme.switchAppearance(5));
	EXPECT_EQ(log.changes, 1);
	EXPECT_EQ(scheme.getSystemColor(40, dark), ResultFalse);
	uint32 accent = 0;
	EXPECT_EQ(scheme.getNamedColor("Accent", accent), ResultOk);
	// Colour names are compared with their case.
	EXPECT_EQ(scheme.getNamedColor("accent", accent), ResultInvalidArgument);
	scheme.switchAppearance(1);
	// The listener is taken off before the log leaves the stack, as the scheme would otherwise be
	// left with a pointer to a dead object.
	scheme.setListener(nullptr);
}

TEST_F(HeadlessServicesTest, IconsExistForTheSystemNamesOnly)
{
	IIconFactory* icons = factory()->getIconFactory();
	for(const char8* name : {"kIconApplication", "kIconTrash", "kIconGenericClosedFolder"})
	{
		IPtr<FUnknown> icon = owned(icons->createIcon(name));
		EXPECT_TRUE(icon) << name;
	}
	// Names have to match exactly: a trailing space or a difference in case is enough for a
	// refusal.
	for(const char8* name : {"kIconTrash ", "kicontrash", "", "kIconUnknown"})
		EXPECT_EQ(icons->createIcon(name), nullptr) << name;
	EXPECT_EQ(icons->createIcon(nullptr), nullptr);
	uint32 application = 0, question = 0;
	ASSERT_TRUE(HeadlessIconFactory::iconColor("kIconApplication", application));
	ASSERT_TRUE(HeadlessIconFactory::iconColor("kIconQuestion", question));
	EXPECT_EQ(question, application);
}

// A bitmap of a given pixel size.
class SizedBitmap : public CountedPlatformObject<Graphics::IPlatformBitmap>
{
public:
	SizedBitmap(double width, double height) : width(width), height(height) {}
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == Graphics::IPlatformBitmap::iid || iid == FUnknown::iid)
			return answer(static_cast<Graphics::IPlatformBitmap*>(this), object);
		return refuse(object);
	}
	void getPixelSize(double& w, double& h) override
	{
		w = width;
		h = height;
	}
	// There are no pixels to lock. The creator below still accepts these bitmaps, which shows that
	// it goes by their size.
	Graphics::IPixelAccess* lock(int32) override { return nullptr; }

private:
	double width, height;
};

TEST_F(HeadlessServicesTest, CursorCreatorsTakeOneBitmapPerScaleOfTheRightSize)
{
	IMouseCursorFactory* cursors = factory()->getMouseCursorFactory();
	IPtr<IMouseCursorCreator> creator = owned(cursors->createCursorCreator({16, 16}, {3, 4}));
	ASSERT_TRUE(creator);
	EXPECT_EQ(creator->createCursor(), nullptr);
	IPtr<SizedBitmap> double32 = owned(new SizedBitmap(32, 32));
	IPtr<SizedBitmap> narrow = owned(new SizedBitmap(31, 32));
	IPtr<SizedBitmap> single16 = owned(new SizedBitmap(16, 16));
	// The pixel size has to be the cursor's size times the scale: 16 x 2 = 32.
	EXPECT_EQ(creator->addBitmap(double32, 2.0), ResultOk);
	EXPECT_EQ(creator->addBitmap(narrow, 2.0), ResultInvalidArgument);
	EXPECT_EQ(creator->addBitmap(double32, 2.0), ResultInvalidArgument); // the scale is taken
	EXPECT_EQ(creator->addBitmap(single16, 0.0), ResultInvalidArgument);
	EXPECT_EQ(creator->addBitmap(nullptr, 1.0), ResultInvalidArgument);
	EXPECT_EQ(creator->addBitmap(single16, 1.0), ResultOk);
	IPtr<IMouseCursor> cursor = owned(creator->createCursor());
	ASSERT_TRUE(cursor);
	auto* made = static_cast<HeadlessCursor*>(cursor.get());
	// The scales stay in the order in which the bitmaps were added and are not sorted.
	EXPECT_EQ(made->getScales(), (std::vector<double>{2.0, 1.0}));
	EXPECT_EQ(made->getHotSpot(), (Geometry::IntPoint{3, 4}));

	IPtr<IMouseCursor> beam = owned(cursors->createCursor("beam"));
	EXPECT_EQ(static_cast<HeadlessCursor*>(beam.get())->getStandard(), HeadlessCursor::kBeam);
	IPtr<IMouseCursor> unknown = owned(cursors->createCursor("no such cursor"));
	// An unknown name gives the arrow instead of null, so callers still get a cursor they can
	// show.
	EXPECT_EQ(static_cast<HeadlessCursor*>(unknown.get())->getStandard(), HeadlessCursor::kArrow);
}

} // namespace
} // namespace Quillmark::HeadlessTesting
