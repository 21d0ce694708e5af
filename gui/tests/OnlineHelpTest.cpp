/*
 * Drives the online help end to end in headless mode: reading the help map, opening pages for ids
 * and windows, listing documentation and opening manuals. The tests of the map reader use separate
 * help objects, while most of the others go through the shared gOnlineHelp, which the fixture
 * points at a temporary folder and empties before each test. What would reach the user is caught
 * by recorders for URLs and alerts, so a test makes a request and then compares the recorded
 * lists. Help handlers are registered by address and live on the stack, so each test must remove
 * them before they go out of scope.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "components/Translator.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "components/GHTMLBrowser.h"
#include "gui/app/UController.h"
#include "gui/app/UDocumentationEntry.h"
#include "gui/app/UHelpButton.h"
#include "gui/app/UOnlineHelp.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/UIWizard.h"
#include "base/values/Value.h"
#include "gui/view/UScheme.h"
#include "gui/tests/RecordingOpener.h"
#include "core/AlertDialog.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace Quillmark::HeadlessTesting::OnlineHelpTesting {

// Goes through String to get UTF-8. A null text8() becomes an empty string, because building a
// std::string from null is undefined.
std::string utf8(const std::u16string& text)
{
	String copy(text.c_str());
	return copy.text8() ? std::string(copy.text8()) : std::string();
}

// Answers true to every URL and only stores it, so a test can compare exact addresses in the order
// they were opened. A null URL is stored as an empty string.
class RecordingURLs : public IURLHandler
{
public:
	bool handleURL(const char16* url) override
	{
		urls.push_back(utf8(url ? url : u""));
		return true;
	}
	std::vector<std::string> urls;
};

// The interface language for the length of a test.
class LanguageScope
{
public:
	// The member initializer reads the current language before the body switches it; the
	// destructor depends on that order to put the old one back.
	explicit LanguageScope(const char8* code) : saved(UOnlineHelp::interfaceLanguage())
	{
		Translator::instance()->setLanguageAndLoadFile(code, nullptr);
	}
	~LanguageScope() { Translator::instance()->setLanguageAndLoadFile(saved.c_str(), nullptr); }

private:
	std::string saved;
};

// Stands in for the alert dialog: it keeps the message text and returns a default result at once,
// so a test never waits for an answer.
struct RecordingAlerts : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(utf8(configuration.message));
		return {};
	}
	std::vector<std::string> messages;
};

// Gives each test an empty help folder and an empty shared help object. The recorders are members,
// so TearDown has to unhook them before the fixture is destroyed.
class OnlineHelpTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// A writable array rather than a literal, because mkdtemp replaces the X characters in
		// place.
		char pattern[] = "/tmp/swhelp-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		folder = pattern;
		UOnlineHelp::initialize();
		ASSERT_NE(gOnlineHelp, nullptr);
		// gOnlineHelp outlives a single test, so sections and map entries read by an earlier one
		// are cleared here. Section numbers would otherwise not start at 0.
		gOnlineHelp->setHelpFolder(folder);
		gOnlineHelp->clearSections();
		gOnlineHelp->resetHelpMap();
		GHTMLBrowser::getShared(0)->setURLHandler(&opened);
		book = folder + "/" + utf8(UController::getApplicationName().text16()) + " Help";
		// The record only borrows the alerts member, so it must be taken out of the registry while
		// the fixture still exists.
		application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		Alert::getDialog(true);
	}
	void TearDown() override
	{
		GHTMLBrowser::getShared(0)->setURLHandler(nullptr);
		// The Help Locator test leaves modifiers set; without this reset, later help requests
		// would name the id instead of opening a page.
		UController::instance().setModifiers(0);
		application->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);
		std::system(("rm -rf '" + folder + "'").c_str());
		HeadlessTest::TearDown();
	}
	// Writes a file below the help folder and returns with it complete, since the temporary stream
	// closes at the end of its statement.
	void write(const std::string& name, const std::string& text)
	{
		std::string path = folder + "/" + name;
		// The search starts behind the slash that follows the folder, so only levels inside it are
		// made. For "manuals/Manual.pdf" that is one mkdir, for "manuals"; a directory that exists
		// already just makes the call fail, which is ignored.
		for(size_t slash = path.find('/', folder.size() + 1); slash != std::string::npos; slash = path.find('/', slash + 1))
			::mkdir(path.substr(0, slash).c_str(), 0755);
		std::ofstream(path) << text;
	}
	std::string fileURL(const std::string& path) { return FNPath(path).createFileUrl(); }

	std::string folder;
	// The book's folder, named after the application with " Help" added. Mapped pages are expected
	// in its "pgs" folder and the contents page is its index.html.
	std::string book;
	RecordingURLs opened;
	RecordingAlerts alerts;
};

// ---- the help map ------------------------------------------------------------------------------

struct MapCase
{
	std::string text;
	const char* key;
	const char* value; // null: no entry
};

// Each row feeds one small map to a new help object and looks up one key, so neither sections nor
// entries carry over between rows.
TEST(HelpMapTest, TheReaderFollowsTheMapFormat)
{
	const std::string longKey(300, 'k');
	const std::string longValue(300, 'v');
	const std::string longKeyLine = longKey + ": x\nShort: y\n";
	const std::string longValueLine = "L: " + longValue + "\n";
	// A value is stored with the zero-based number of its section in front: under the first
	// section "undo.html" becomes "[0]undo.html", and before any section it stays bare. Spaces
	// around keys and values are trimmed but tabs are kept, the first of two equal keys wins, and
	// CR ends a line as LF does. In the "<Key" rows the section counts only once ">" is reached,
	// so "a" has no number while "y" gets "[0]b".
	const MapCase cases[] = {
	    {"<Editing>\nUndo: undo.html\n", "Undo", "[0]undo.html"},
	    {"Early: early.html\n<Later>\n", "Early", "early.html"},
	    {"Key One:  page one.html  \n", "Key One", "page one.html"},
	    {"  Spaced   key   : v\n", "Spaced   key", "v"},
	    {"A: first\nA: second\n", "A", "first"},
	    {"// A: comment\n", "A", nullptr},
	    {"/A: slash\n", "/A", "slash"},
	    {"NoColon\n", "NoColon", nullptr},
	    {"Empty:   \n", "Empty", nullptr},
	    {"Tab\tkey:\tx\n", "Tab\tkey", "\tx"},
	    {"<One>\n<Two>rest: after\n", "rest", "[1]after"},
	    {"<Key: a\nx>y: b\n", "<Key", "a"},
	    {"<Key: a\nx>y: b\n", "y", "[0]b"},
	    {"CR: r\rLF: l\n", "LF", "l"},
	    {longKeyLine, "Short", "y"},
	    {longValueLine, "L", nullptr},
	};
	for(const MapCase& each : cases)
	{
		UOnlineHelp help;
		std::string text = each.text;
		// Lines that yield no entry, such as comments, empty values or overlong ones, are skipped
		// without making the reading fail.
		EXPECT_TRUE(help.readHelpMap(text.data(), text.size())) << text;
		const std::string* found = help.findHelpEntry(each.key);
		if(each.value)
		{
			ASSERT_NE(found, nullptr) << text;
			EXPECT_EQ(*found, each.value) << text;
		}
		else
			EXPECT_EQ(found, nullptr) << text;
	}
	// The table only showed that reading goes on after an overlong key; this shows that the long
	// key itself is not stored in a shortened or full form.
	UOnlineHelp lengths;
	std::string longLine = longKey + ": x\n";
	lengths.readHelpMap(longLine.data(), longLine.size());
	EXPECT_EQ(lengths.findHelpEntry(longKey), nullptr);

	// A ":" inside a value stops the reading; what came before stays.
	UOnlineHelp stopped;
	std::string broken = "A: a\nB: b:c\nC: c\n";
	// Line B holds the second colon, so the answer is false, A is already stored and C is never
	// reached.
	EXPECT_FALSE(stopped.readHelpMap(broken.data(), broken.size()));
	EXPECT_NE(stopped.findHelpEntry("A"), nullptr);
	EXPECT_EQ(stopped.findHelpEntry("C"), nullptr);

	// Copies own their map.
	UOnlineHelp* copy = static_cast<UOnlineHelp*>(stopped.clone());
	std::string more = "D: d\n";
	copy->readHelpMap(more.data(), more.size());
	EXPECT_EQ(stopped.findHelpEntry("D"), nullptr);
	EXPECT_TRUE(copy->isTypeOf("CmObject"));
	EXPECT_STREQ(copy->isA(), "UOnlineHelp");
	// The clone is held by a plain pointer, so its reference is given back by hand.
	copy->release();
}

TEST_F(OnlineHelpTest, RequestsOpenTheirPagesInTheBook)
{
	// Values written before the first section keep their own section numbers.
	std::string map = "Far: [7]far.html\nNumber: [99999999999999999999]n.html\n<Editing>\nUndo: undo.html\n"
	                  "Up: ../x.html\nRooted: /etc/passwd\n<Second>\n<Third>\nRedo: redo.html\n";
	// Redo stands under the third section and so gets number 2. The empty second section still
	// counts.
	ASSERT_TRUE(gOnlineHelp->readHelpMap(map.data(), map.size()));
	EXPECT_EQ(*gOnlineHelp->findHelpEntry("Redo"), "[2]redo.html");

	// These answers come before any page exists on disk, so a true result for a mapped id does not
	// depend on its file. Paths that climb with ".." or start at the root are refused, and "toc"
	// and "index" work without a map entry.
	EXPECT_TRUE(UOnlineHelp::showHelp("Undo"));
	EXPECT_TRUE(UOnlineHelp::showHelp("Far"));
	EXPECT_TRUE(UOnlineHelp::showHelp("Number"));
	EXPECT_FALSE(UOnlineHelp::showHelp("Up"));
	EXPECT_FALSE(UOnlineHelp::showHelp("Rooted"));
	EXPECT_TRUE(UOnlineHelp::showHelp("toc"));
	EXPECT_TRUE(UOnlineHelp::showHelp("index"));
	EXPECT_FALSE(UOnlineHelp::showHelp("Unknown"));
	// The number in brackets is dropped from the page path: "[7]far.html" opens pgs/far.html, and
	// a number too large for an integer does no harm either. The order matches the loop of
	// requests below.
	std::vector<std::string> expected = {fileURL(book + "/pgs/undo.html"), fileURL(book + "/pgs/far.html"),
	                                     fileURL(book + "/pgs/n.html"), fileURL(book + "/index.html")};
	write(utf8(UController::getApplicationName().text16()) + " Help/pgs/undo.html", "<html/>");
	write(utf8(UController::getApplicationName().text16()) + " Help/pgs/far.html", "<html/>");
	write(utf8(UController::getApplicationName().text16()) + " Help/pgs/n.html", "<html/>");
	write(utf8(UController::getApplicationName().text16()) + " Help/index.html", "<html/>");
	// Forgets whatever the first round of requests opened, so the comparison covers just the four
	// requests that follow.
	opened.urls.clear();
	for(const char* id : {"Undo", "Far", "Number", "toc"})
		EXPECT_TRUE(UOnlineHelp::showHelp(id));
	EXPECT_EQ(opened.urls, expected);

	// The Help Locator only names the id.
	UController::instance().setModifiers(7);
	alerts.messages.clear();
	EXPECT_TRUE(UOnlineHelp::showHelp("Undo"));
	EXPECT_EQ(alerts.messages, std::vector<std::string>{"Help Locator: Undo"});
	// The list was not cleared, so its unchanged size of four shows that naming the id opened no
	// page.
	EXPECT_EQ(opened.urls.size(), expected.size());
}

// Even a mapped id and the built-in "toc" are refused when the map holds no section line. SetUp
// has cleared the sections, so none can be left from another test.
TEST_F(OnlineHelpTest, WithoutSectionsRequestsAnswerFalse)
{
	std::string map = "Undo: undo.html\n";
	gOnlineHelp->readHelpMap(map.data(), map.size());
	EXPECT_FALSE(UOnlineHelp::showHelp("Undo"));
	EXPECT_FALSE(UOnlineHelp::showHelp("toc"));
	EXPECT_TRUE(opened.urls.empty());
}

class RecordingHelpHandler : public IHelpHandler
{
public:
	// The answer decides how the request goes on: true ends it here, false passes the window to
	// the next handler and finally to the window's own help id.
	explicit RecordingHelpHandler(bool answer) : answer(answer) {}
	bool showHelp(UWindow* window) override
	{
		windows.push_back(window);
		return answer;
	}
	bool answer;
	std::vector<UWindow*> windows;
};

TEST_F(OnlineHelpTest, F1AndHelpButtonsAskForTheWindowsHelp)
{
	std::string map = "<Main>\nMainWindow: main.html\nTopic: topic.html\n";
	gOnlineHelp->readHelpMap(map.data(), map.size());
	write(utf8(UController::getApplicationName().text16()) + " Help/pgs/main.html", "<html/>");
	write(utf8(UController::getApplicationName().text16()) + " Help/pgs/topic.html", "<html/>");
	IPtr<UWindow> shown = owned(new UWindow(Rect(10, 10, 210, 110), 0, u"help"));
	shown->setHelpIdentifier("MainWindow");
	EXPECT_TRUE(shown->onKeyDown(UKeyCode(0, 40, 0)));
	// The same key with Shift is not a help request, which the count of one opened URL confirms.
	shown->onKeyDown(UKeyCode(0, 40, UKeyCode::kShift));
	ASSERT_EQ(opened.urls.size(), 1u);
	EXPECT_EQ(opened.urls[0], fileURL(book + "/pgs/main.html"));

	// Handlers come first, newest first; one that declines passes the window on.
	RecordingHelpHandler declining(false), taking(true);
	// Added in this order, "taking" is the newest and is asked first; its true keeps "declining"
	// from being asked at all.
	UOnlineHelp::addHelpHandler(&declining);
	UOnlineHelp::addHelpHandler(&taking);
	EXPECT_TRUE(UOnlineHelp::showHelpForWindow(shown.get()));
	EXPECT_EQ(taking.windows.size(), 1u);
	EXPECT_TRUE(declining.windows.empty());
	UOnlineHelp::removeHelpHandler(&taking);
	// Now "declining" is asked and says no, so the true result comes from the window's own
	// identifier.
	EXPECT_TRUE(UOnlineHelp::showHelpForWindow(shown.get()));
	EXPECT_EQ(declining.windows.size(), 1u);
	UOnlineHelp::removeHelpHandler(&declining);
	// Removing a handler that is no longer listed must be harmless; the clean-up loop of the next
	// test relies on this.
	UOnlineHelp::removeHelpHandler(&declining);
	EXPECT_FALSE(UOnlineHelp::showHelpForWindow(nullptr));

	// A help button gives its window its topic and asks for it when pressed, then turns off.
	shown->open();
	auto* button = new UHelpButton(Rect(0, 0, 60, 20), nullptr, "Topic");
	// The null title passed to the constructor is replaced by the default one.
	EXPECT_EQ(utf8(button->getName().text16()), utf8(UHelpButton::defaultTitle()));
	shown->addView(IPtr<UView>(owned(button)));
	// Adding the button overwrote the "MainWindow" identifier set earlier, so from here the
	// window's key request would lead to the topic page too.
	EXPECT_EQ(shown->getHelpIdentifier(), "Topic");
	opened.urls.clear();
	// Setting the value and calling update by hand plays the part of a press. The button then puts
	// its value back to the minimum, ready for the next press.
	button->getValue()->setValue(1);
	button->update(button->getValue(), 1);
	EXPECT_EQ(opened.urls, std::vector<std::string>{fileURL(book + "/pgs/topic.html")});
	EXPECT_EQ(button->getValue()->getValue(), button->getValue()->getMin());

	// Without a topic the window's id is asked for; with neither nothing opens and it turns off.
	button->setHelpTopic("");
	// The window still carries "Topic" from the button, so it gets a different id here; otherwise
	// the fallback could not be told from the old topic.
	shown->setHelpIdentifier("MainWindow");
	button->getValue()->setValue(1);
	button->update(button->getValue(), 1);
	EXPECT_EQ(opened.urls.back(), fileURL(book + "/pgs/main.html"));
	shown->setHelpIdentifier("");
	size_t before = opened.urls.size();
	button->getValue()->setValue(1);
	button->update(button->getValue(), 1);
	EXPECT_EQ(opened.urls.size(), before);
	EXPECT_EQ(button->getValue()->getValue(), button->getValue()->getMin());
	shown->onKeyDown(UKeyCode(0, 40, 0));
	EXPECT_EQ(opened.urls.size(), before);
	EXPECT_EQ(button->clone(), nullptr);
	EXPECT_TRUE(button->isTypeOf("UPlatformTextButton"));

	// The skin's "helpbutton" and the scheme's standard help button.
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='h'>"
	                                    "<helpbutton size='0,0,80,20' title='Manual' topic='Topic'/>"
	                                    "</template></templates></skin>"));
	IPtr<UView> made = owned(wizard.createView("h", nullptr, nullptr));
	ASSERT_TRUE(made);
	// The template may come back as the button itself or as a view around it, and both are
	// accepted.
	UView* skinned = made->isTypeOf("UHelpButton") ? made.get() : made->getChild(0);
	auto* skinButton = castTo<UHelpButton>(skinned);
	ASSERT_NE(skinButton, nullptr);
	EXPECT_EQ(skinButton->getHelpTopic(), "Topic");
	EXPECT_EQ(utf8(skinButton->getName().text16()), "Manual");
	IPtr<UScheme> scheme = owned(new UScheme);
	IPtr<UView> standard = owned(scheme->createControl(1, Rect(0, 0, 60, 20), 0, nullptr, nullptr));
	EXPECT_TRUE(standard && standard->isTypeOf("UHelpButton"));
	shown->closeAndRelease();
}

// Handlers may leave (or bring others in) while they are asked: every one listed when the
// request came is asked once, in order, and none that came during it.
TEST_F(OnlineHelpTest, HandlersThatComeAndGoDuringARequestDisturbNoOther)
{
	// Runs its action before recording and answering, so the handler list changes while the
	// request is still going through it.
	struct ActingHandler : RecordingHelpHandler
	{
		using RecordingHelpHandler::RecordingHelpHandler;
		bool showHelp(UWindow* window) override
		{
			// Calling an empty std::function throws, so a handler without an action only records.
			if(act)
				act(this);
			return RecordingHelpHandler::showHelp(window);
		}
		std::function<void(ActingHandler*)> act;
	};
	IPtr<UWindow> shown = owned(new UWindow(Rect(10, 10, 210, 110), 0, u"help"));
	// Declared outside the loop because the second case adds it by reference from inside the
	// request.
	RecordingHelpHandler joined(true);
	const struct
	{
		const char* what;
		std::function<void(ActingHandler*)> act;
	} cases[] = {
	    {"the first leaves", [](ActingHandler* self) { UOnlineHelp::removeHelpHandler(self); }},
	    {"the first brings another", [&joined](ActingHandler*) { UOnlineHelp::addHelpHandler(&joined); }},
	};
	for(const auto& each : cases)
	{
		SCOPED_TRACE(each.what);
		RecordingHelpHandler middle(false), last(true);
		ActingHandler first(false);
		first.act = each.act;
		// Added in reverse, so they are asked as first, middle, last. The first two decline and
		// "last" accepts. If a removal shifted the list under the request, "middle" would be
		// missed and its count would be 0.
		UOnlineHelp::addHelpHandler(&last);
		UOnlineHelp::addHelpHandler(&middle);
		UOnlineHelp::addHelpHandler(&first);
		EXPECT_TRUE(UOnlineHelp::showHelpForWindow(shown.get()));
		EXPECT_EQ(first.windows.size(), 1u);
		EXPECT_EQ(middle.windows.size(), 1u);
		EXPECT_EQ(last.windows.size(), 1u);
		EXPECT_TRUE(joined.windows.empty());
		// Some of these are not listed at this point: in the first case "first" has left and
		// "joined" never came. The explicit list type is needed because the pointers have
		// different types.
		for(IHelpHandler* handler : std::initializer_list<IHelpHandler*>{&first, &middle, &last, &joined})
			UOnlineHelp::removeHelpHandler(handler);
	}
}

// ---- documentation and manuals -----------------------------------------------------------------

class AnsweringEvaluator : public IConditionEvaluator
{
public:
	explicit AnsweringEvaluator(tresult answer) : answer(answer) {}
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	// The evaluator lives on the stack, so references are not counted and release never deletes
	// it.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult evaluateCondition(const char8* condition) override
	{
		conditions.push_back(condition);
		return answer;
	}
	// As the runs below show, 0 keeps an entry that has a condition and 1 drops it. Without an
	// evaluator such an entry is dropped as well.
	tresult answer;
	std::vector<std::string> conditions;
};

TEST_F(OnlineHelpTest, DocumentationListsFollowConditionsAndTranslations)
{
	// Just these two manuals exist. The entries for other.pdf and pro.pdf are listed all the same,
	// so a missing file matters for a translation but not for the entry itself.
	write("docs/guide.pdf", "pdf");
	write("docs/guide_de.pdf", "pdf");
	// With "fr" the first entry becomes "Guide FR" and the second, having no French translation,
	// keeps "Other". The entry with an empty file name appears in no run.
	write("docs.xml", "<list>"
	                  "<doc file='docs/guide.pdf' title='Guide'>"
	                  "<translation id='de' file='docs/guide_de.pdf' title='Handbuch'/>"
	                  "<translation id='fr' file='docs/guide.pdf' title='Guide FR'/></doc>"
	                  "<doc file='docs/other.pdf' title='Other'><translation id='de' file='missing.pdf' title='Fehlt'/></doc>"
	                  "<doc condition='pro' file='docs/pro.pdf' title='Pro'/>"
	                  "<doc file='' title='No file'/>"
	                  "</list>");
	FNPath xml(folder + "/docs.xml");
	struct Run
	{
		const char8* language;
		tresult answer;
		bool evaluator;
		std::vector<std::string> titles;
	} runs[] = {
	    {"de", 0, true, {"Handbuch", "Fehlt", "Pro"}},
	    {"us", 1, true, {"Guide", "Other"}},
	    {"fr", 0, false, {"Guide FR", "Other"}},
	};
	runs[0].titles[1] = "Other"; // a translation whose file is missing is ignored
	for(const Run& run : runs)
	{
		// The language must be set before the list is loaded, since loading is what picks the
		// translated titles and files.
		LanguageScope language(run.language);
		IPtr<UOnlineHelp> help = owned(new UOnlineHelp);
		AnsweringEvaluator evaluator(run.answer);
		ASSERT_TRUE(help->loadDocumentationList(&xml, run.evaluator ? &evaluator : nullptr));
		std::vector<std::string> titles;
		for(int32 i = 0; i < help->countDocumentationEntries(); i++)
			titles.push_back(utf8(help->getDocumentationEntry(i)->getTitle().text16()));
		EXPECT_EQ(titles, run.titles) << run.language;
		if(run.evaluator)
			EXPECT_EQ(evaluator.conditions, std::vector<std::string>{"pro"});
		// A filled list is not read again.
		EXPECT_FALSE(help->loadDocumentationList(&xml, nullptr));
	}

	// The menu: one item per manual, the help object as target; selecting opens the manual.
	OpenerTest::RecordingOpener opener;
	IPtr<UOnlineHelp> help = owned(new UOnlineHelp);
	IPtr<UMenu> menu = owned(help->makeDocumentationMenu(&xml, nullptr));
	ASSERT_TRUE(menu);
	EXPECT_EQ(utf8(menu->getTitle().text16()), "Documentation");
	// With no evaluator the conditional entry is left out, which leaves Guide and Other. Each
	// item's tag is its index in the list.
	ASSERT_EQ(menu->countItems(), 2);
	EXPECT_EQ(menu->getItem(1)->getTag(), 1);
	EXPECT_EQ(menu->getItem(0)->getTarget(), static_cast<CmObject*>(help.get()));
	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	select->setInt("Tag", 0);
	EXPECT_EQ(help->notify(select), 1);
	// A tag beyond the two entries is still taken as handled but opens nothing, so only one run is
	// expected below.
	select->setInt("Tag", 7);
	EXPECT_EQ(help->notify(select), 1);
	IPtr<FMessage> other = owned(new FMessage("Other"));
	EXPECT_EQ(help->notify(other), 0);
	// Waits for the recorded run before looking at it; the path of the manual is its last
	// argument.
	auto runsSeen = opener.waitForRuns(1);
	ASSERT_EQ(runsSeen.size(), 1u);
	EXPECT_EQ(runsSeen[0].back(), folder + "/docs/guide.pdf");

	// Copies own their entries' paths.
	UDocumentationEntry* copy = static_cast<UDocumentationEntry*>(help->getDocumentationEntry(0)->clone());
	// Copying the path pointer alone would pass the text comparison but fail this one.
	EXPECT_NE(copy->getPath(), help->getDocumentationEntry(0)->getPath());
	EXPECT_EQ(copy->getPath()->getPosixText(), help->getDocumentationEntry(0)->getPath()->getPosixText());
	copy->release();

	// Missing and malformed files give no list and no menu.
	IPtr<UOnlineHelp> empty = owned(new UOnlineHelp);
	FNPath missing(folder + "/missing.xml");
	EXPECT_FALSE(empty->loadDocumentationList(&missing, nullptr));
	EXPECT_FALSE(empty->loadDocumentationList(nullptr, nullptr));
	// The first entry is complete and the break comes after it, so the count of 0 shows that a
	// failed load keeps no partial list.
	write("broken.xml", "<list><doc file='a.pdf' title='A'></doc><doc");
	FNPath broken(folder + "/broken.xml");
	EXPECT_FALSE(empty->loadDocumentationList(&broken, nullptr));
	EXPECT_EQ(empty->countDocumentationEntries(), 0);
	EXPECT_EQ(empty->makeDocumentationMenu(&missing, nullptr), nullptr);
}

TEST_F(OnlineHelpTest, ManualsOpenInTheInterfaceLanguage)
{
	FNPath manuals(folder + "/manuals", FNPath::kFolder);
	write("manuals/Manual.pdf", "pdf");
	{
		LanguageScope german("de");
		// Manual_de.pdf does not exist yet, so German falls back to the plain Manual.pdf. Once the
		// suffixed file is written it is preferred.
		EXPECT_TRUE(UOnlineHelp::openManual(u"Manual", &manuals, true));
		write("manuals/Manual_de.pdf", "pdf");
		OpenerTest::RecordingOpener opener;
		EXPECT_TRUE(UOnlineHelp::openManual(u"Manual", &manuals, false));
		auto runs = opener.waitForRuns(1);
		ASSERT_EQ(runs.size(), 1u);
		EXPECT_EQ(runs[0].back(), folder + "/manuals/Manual_de.pdf");
	}
	{
		LanguageScope english("us");
		// Manual_de.pdf stays in the folder while the plain file goes, so a lookup that tried
		// suffixed names in English would wrongly succeed.
		std::remove((folder + "/manuals/Manual.pdf").c_str());
		// English never looks for a suffixed manual.
		EXPECT_FALSE(UOnlineHelp::openManual(u"Manual", &manuals, true));
		// Cleared so that the comparison sees only the alert of the next call, which names the
		// plain path it looked for.
		alerts.messages.clear();
		EXPECT_FALSE(UOnlineHelp::openManual(u"Manual", &manuals, false));
		EXPECT_EQ(alerts.messages, std::vector<std::string>{"Could not find the manual !\n" + folder + "/manuals/Manual.pdf"});
	}
}

} // namespace Quillmark::HeadlessTesting::OnlineHelpTesting
