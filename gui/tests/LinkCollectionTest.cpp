/*
 * Checks how link collections are read from XML, how menus are built from them, and how link views
 * and skin elements open an address. The fixture puts a recording handler into the shared browser,
 * so a chosen menu item or a pressed link ends as a string in a list that the tests compare.
 * Collection files go into a temporary folder that belongs to the fixture. The interface language
 * at the time of a load decides which entries are kept, so tests that depend on it set it through
 * a guard object first. One test also installs a dispatcher with real threads, so that the load
 * runs beside the test's own thread.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "components/GHTMLBrowser.h"
#include "components/Translator.h"
#include "core/Dispatcher.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "gui/app/ULinkCollection.h"
#include "gui/app/ULinkView.h"
#include "gui/app/UOnlineHelp.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/views/ULabel.h"

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace Quillmark::HeadlessTesting::LinkTesting {

// Narrows each 16-bit unit to one byte, so the result equals the source text for ASCII only; the
// strings compared in these tests are ASCII. A null text pointer gives an empty string.
std::string utf8Of(const String& text)
{
	String copy(text);
	const char16* units = copy.text16();
	std::string out;
	for(int32 i = 0; units && i < copy.length(); i++)
		out.push_back(char(units[i]));
	return out;
}

// Switches the interface language for a scope. Guards may be nested: an inner one puts back the
// language of the outer one, provided they are destroyed in reverse order, as locals are.
class LinkLanguage
{
public:
	// The old language is read in the initializer list, which runs before the body changes it;
	// read later, it would already be the new one.
	explicit LinkLanguage(const char8* code) : saved(UOnlineHelp::interfaceLanguage())
	{
		Translator::instance()->setLanguageAndLoadFile(code, nullptr);
	}
	~LinkLanguage() { Translator::instance()->setLanguageAndLoadFile(saved.c_str(), nullptr); }

private:
	std::string saved;
};

// One entry for each way of matching: "manual" has a block per language, "both" has a block for
// all languages besides a German one, the third has no id, and "none" has just a language that the
// list at the top does not name.
const char* const kLinks = "<LinkCollection>"
                           "<languages><us/><de/></languages>"
                           "<entry id='manual'><us><title>Manual</title><url>https://example.com/en</url></us>"
                           "<de><title>Handbuch</title><url>https://example.com/de</url></de></entry>"
                           "<entry id='both'><all><title>All</title><url>https://example.com/all</url></all>"
                           "<de><title>Nur</title><url>https://example.com/nur</url></de></entry>"
                           "<entry><us><title>No id</title></us></entry>"
                           "<entry id='none'><fr><title>Français</title></fr></entry>"
                           "</LinkCollection>";

std::vector<std::string> titlesOf(const ULinkCollection& collection)
{
	std::vector<std::string> titles;
	for(int32 i = 0; i < collection.count(); i++)
		titles.push_back(utf8Of(collection.getEntry(i)->getTitle()));
	return titles;
}

// Loads the same text under three languages. German yields three titles, because "both"
// contributes its general block and its German one. French is not among the listed languages, so
// the result is the same as for "us", and even the entry with a French block stays out. The entry
// without an id appears in none of the results.
TEST(LinkCollectionTest, TheLanguageBlocksFollowTheInterfaceLanguage)
{
	struct Case
	{
		const char8* language;
		std::vector<std::string> titles;
	} cases[] = {
	    {"de", {"Handbuch", "All", "Nur"}},
	    {"fr", {"Manual", "All"}},
	    {"us", {"Manual", "All"}},
	};
	for(const Case& each : cases)
	{
		LinkLanguage language(each.language);
		ULinkCollection collection;
		std::string text = kLinks;
		// The text is declared before the stream and so outlives it, which keeps the bytes valid
		// for as long as the stream may read them.
		IPtr<FMemoryStream> stream = owned(new FMemoryStream(text.data(), int64(text.size())));
		ASSERT_TRUE(collection.load(stream.get())) << each.language;
		EXPECT_EQ(titlesOf(collection), each.titles) << each.language;
	}
	ULinkCollection collection;
	std::string text = kLinks;
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(text.data(), int64(text.size())));
	// The guards of the loop are gone by now, so German is asked for through the second argument
	// rather than through the interface language.
	ASSERT_TRUE(collection.load(stream.get(), "de"));
	ASSERT_NE(collection.findEntry("both"), nullptr);
	// Two entries carry this id after a German load; the look-up gives the first, from the general
	// block.
	EXPECT_EQ(utf8Of(collection.findEntry("both")->getTitle()), "All");
	EXPECT_EQ(collection.findEntry("missing"), nullptr);
	// The collection holds three entries, so index 9 lies past the end and gives null instead of
	// failing.
	EXPECT_EQ(collection.getEntry(9), nullptr);

	// A wrong root or broken XML leaves nothing.
	for(std::string bad : {std::string("<Other><entry id='a'><all/></entry></Other>"), std::string("<LinkCollection><entry")})
	{
		IPtr<FMemoryStream> badStream = owned(new FMemoryStream(bad.data(), int64(bad.size())));
		// In the first round the collection still holds the three German entries, so the check for
		// emptiness also shows that a failed load drops what was there before.
		EXPECT_FALSE(collection.load(badStream.get()));
		EXPECT_TRUE(collection.isEmpty());
	}
}

// Supplies the folder that relative file links are completed with.
class FolderProvider : public ILinkBaseFolderProvider
{
public:
	explicit FolderProvider(std::string folder) : folder(std::move(folder)) {}
	std::string getBaseFolder() override { return folder; }
	std::string folder;
};

// Takes the place of whatever would open an address. A null address is recorded as an empty
// string, so that the call still shows in the list.
class RecordingLinks : public IURLHandler
{
public:
	bool handleURL(const char16* url) override
	{
		urls.push_back(utf8Of(String(url ? url : u"")));
		return true;
	}
	std::vector<std::string> urls;
};

// Runs each job on a thread of its own; counts the queues.
class LinkDispatcher : public Dispatcher
{
public:
	~LinkDispatcher() override
	{
		// A std::thread destroyed while still joinable ends the process, so the jobs are waited
		// for here before the vector goes.
		for(std::thread& thread : threads)
			thread.join();
	}
	// Runs the rounds one after the other on the calling thread, so they are finished on return.
	void apply(QoS, size_t count, const std::function<void(size_t)>& function) override
	{
		for(size_t i = 0; i < count; i++)
			function(i);
	}
	QueueHandle createQueue(const char8* name, QueueKind, QoS) override
	{
		names.push_back(name);
		// The dispatcher serves as the handle of every queue; jobs are not kept in order between
		// queues or within one, since each gets its own thread.
		return this;
	}
	void releaseQueue(QueueHandle) override { released++; }
	void dispatchAsync(QueueHandle, std::function<void()>&& job) override
	{
		// The job is moved into the thread's own closure, so it stays alive after the caller has
		// returned. The vector has no lock, so jobs must not be posted from two threads at once.
		threads.emplace_back([job = std::move(job)] { job(); });
	}
	std::vector<std::string> names;
	// Atomic, since a queue may be released on a job's thread while the test reads the count.
	std::atomic<int32> released{0};
	std::vector<std::thread> threads;
};

class LinkMenuTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// A writable array, because mkdtemp replaces the six X in place with the name it made.
		char pattern[] = "/tmp/swlinks-XXXXXX";
		ASSERT_NE(::mkdtemp(pattern), nullptr);
		folder = pattern;
		GHTMLBrowser::getShared(0)->setURLHandler(&opened);
	}
	void TearDown() override
	{
		// The handler is a member of the fixture while the browser is shared, so the pointer must
		// be taken out before the fixture is destroyed.
		GHTMLBrowser::getShared(0)->setURLHandler(nullptr);
		Dispatcher::setInstance(nullptr);
		std::system(("rm -rf '" + folder + "'").c_str());
		HeadlessTest::TearDown();
	}
	FNPath write(const std::string& text)
	{
		// The stream is a temporary: it is flushed and closed at the end of this statement, before
		// the path is handed to a loader. A second call overwrites the first file.
		std::ofstream(folder + "/urls.xml") << text;
		return FNPath(folder + "/urls.xml");
	}
	// Sends what a menu sends when an item is chosen; the answer is 1 when the controller took the
	// tag and 0 when it did not.
	int32 select(LinkCollectionMenuController& links, int32 tag)
	{
		IPtr<FMessage> message = owned(new FMessage("MenuSelect"));
		message->setInt("Tag", tag);
		return links.notify(message);
	}

	std::string folder;
	RecordingLinks opened;
};

// Six entries get the tags 100 to 105 by their position in the file, the separator included. The
// category gathers A and C in one submenu at the place of its first entry, so the menu itself has
// five items.
TEST_F(LinkMenuTest, MenusGetCategoriesSeparatorsTagsAndDisabledEmptyLinks)
{
	LinkLanguage language("us");
	FNPath file = write("<LinkCollection>"
	                    "<entry id='a'><all><title>A</title><url>https://a.example</url><category>Web</category></all></entry>"
	                    "<entry id='Separator'><all/></entry>"
	                    "<entry id='b'><all><title>B</title><url></url></all></entry>"
	                    "<entry id='c'><all><title>C</title><url>file://docs/intro.html</url><category>Web</category></all></entry>"
	                    "<entry id='d'><all><title>D</title><url>file:///abs/d.html</url></all></entry>"
	                    "<entry id='m'><all><title>M</title><url>mailto:x@y.z</url></all></entry>"
	                    "</LinkCollection>");
	// The space in the folder shows that the completed address is escaped.
	LinkCollectionMenuController links(100, new FolderProvider(folder + "/with space"));
	links.loadLinkCollectionFile(&file);
	IPtr<UMenu> menu = owned(new UMenu(u"Links"));
	links.fillMenu(menu);
	// Web [A, C], separator, B (disabled), D, M.
	ASSERT_EQ(menu->countItems(), 5);
	UMenu* web = menu->getItem(0)->getSubMenu();
	ASSERT_NE(web, nullptr);
	EXPECT_EQ(utf8Of(web->getTitle()), "Web");
	ASSERT_EQ(web->countItems(), 2);
	EXPECT_EQ(web->getItem(0)->getTag(), 100);
	// C is the fourth entry, so its tag is 100 + 3, although it is the second item of its submenu.
	EXPECT_EQ(web->getItem(1)->getTag(), 103);
	EXPECT_TRUE(web->getItem(0)->hasFlag(UMenuItem::kManualEnable));
	EXPECT_TRUE(menu->getItem(1)->isSeparator());
	EXPECT_EQ(menu->getItem(2)->getTag(), 102);
	EXPECT_FALSE(menu->getItem(2)->isEnabled());
	EXPECT_TRUE(menu->getItem(3)->isEnabled());

	EXPECT_EQ(select(links, 103), 1);
	EXPECT_EQ(select(links, 104), 1);
	// 99 lies below the first tag and 106 just past the last, 105; both are refused and open
	// nothing.
	EXPECT_EQ(select(links, 99), 0);
	EXPECT_EQ(select(links, 106), 0);
	ASSERT_EQ(opened.urls.size(), 2u);
	EXPECT_EQ(opened.urls[0], "file://" + folder + "/with%20space/docs/intro.html");
	EXPECT_EQ(opened.urls[1], "file:///abs/d.html");
	EXPECT_TRUE(LinkCollectionMenuController::isRelativeFileURL(String("file://x")));
	// Two slashes make a file address relative, a third one makes it absolute.
	EXPECT_FALSE(LinkCollectionMenuController::isRelativeFileURL(String("file:///x")));

	// A copy shares the collection but has no folder provider: the relative link stays.
	LinkCollectionMenuController* copy = static_cast<LinkCollectionMenuController*>(links.clone());
	EXPECT_EQ(select(*copy, 103), 1);
	EXPECT_EQ(opened.urls.back(), "file://docs/intro.html");
	copy->release();

	// A second load is ignored.
	FNPath other(folder + "/other.xml");
	links.loadLinkCollectionFile(&other);
	// The second path names no file, so a load that did happen would have left the collection
	// empty.
	EXPECT_EQ(links.getCollection()->count(), 6);

	// Tags beyond the int32 range are not handed out.
	LinkCollectionMenuController late(0x7FFFFFFE);
	late.loadLinkCollectionFile(&file);
	IPtr<UMenu> lateMenu = owned(new UMenu(u"Late"));
	late.fillMenu(lateMenu);
	EXPECT_EQ(lateMenu->countItems(), 2); // Web [A] and the separator
}

// The dispatcher must be installed before the load is asked for. The first use of the collection
// then waits for the job, and later uses take the finished result without a new queue.
TEST_F(LinkMenuTest, WithADispatcherTheFileLoadsOnItsQueueAndIsAwaitedOnce)
{
	auto dispatcher = std::make_shared<LinkDispatcher>();
	Dispatcher::setInstance(dispatcher);
	LinkLanguage language("de");
	FNPath file = write(kLinks);
	LinkCollectionMenuController links(1);
	links.loadLinkCollectionFile(&file);
	EXPECT_EQ(dispatcher->names, std::vector<std::string>{"FutureSerialQueue"});
	// The language was taken when the load was asked for.
	{
		LinkLanguage english("us");
		IPtr<UMenu> menu = owned(new UMenu(u"Links"));
		links.fillMenu(menu);
		ASSERT_EQ(menu->countItems(), 3);
		EXPECT_EQ(utf8Of(menu->getItem(0)->getTitle()), "Handbuch");
	}
	// Filling the menu waited for the load, so the queue has been given back by now.
	EXPECT_EQ(dispatcher->released, 1);
	links.triggerFirstEntry();
	EXPECT_EQ(opened.urls, std::vector<std::string>{"https://example.com/de"});
	EXPECT_EQ(dispatcher->names.size(), 1u);

	// A missing file gives an empty collection and no items.
	LinkCollectionMenuController missing(1);
	FNPath nothing(folder + "/missing.xml");
	missing.loadLinkCollectionFile(&nothing);
	IPtr<UMenu> empty = owned(new UMenu(u"Empty"));
	missing.fillMenu(empty);
	EXPECT_EQ(empty->countItems(), 0);
	// 1 would be the tag of the first entry, but an empty collection has none to match it.
	EXPECT_EQ(select(missing, 1), 0);
}

// ---- link views --------------------------------------------------------------------------------

TEST_F(LinkMenuTest, TextLinksShowTheHyperlinkColourAndPostTheirAddress)
{
	IPtr<UWindow> shown = owned(new UWindow(Rect(20, 20, 220, 80), 0, u"links"));
	IPtr<ULinkView> link = owned(ULinkView::createTextLink(Rect(10, 10, 190, 40), u"Visit the site", u"https://example.com/"));
	ASSERT_TRUE(link);
	auto* label = castTo<ULabel>(link->getContentView());
	ASSERT_NE(label, nullptr);
	EXPECT_TRUE(label->getFont().getStyle() & GTK::Font::kUnderline);
	// The face the label draws with carries the underline.
	ASSERT_NE(label->getFont().getFontFace(), nullptr);
	EXPECT_EQ(label->getFont().getFontFace()->getFlags() & 16, 16);
	EXPECT_EQ(link->getFrameRect().getWidth(), label->getFrameRect().getWidth());
	EXPECT_EQ(utf8Of(link->getTooltipText()), "https://example.com/");
	link->setName(u"Changed");
	EXPECT_EQ(utf8Of(label->getName()), "Changed");
	// The link sits at (10, 10) in the window, which is why the pixel loops below start at 10.
	shown->addView(IPtr<UView>(link.get()));
	shown->open();
	controller->flush();
	HeadlessWindow* platform = platformOf(*shown);
	ASSERT_NE(platform, nullptr);
	savePicture(platform, "link-text.png");
	// The text is drawn in the hyperlink colour from the link's top left corner on.
	const GTK::Color hyperlink = UScheme::getCurrent(UScheme::getDefault())->getColor(UScheme::kHyperlink).getColor();
	const Rect area = label->getFrameRect();
	EXPECT_EQ(area.left, 0);
	EXPECT_EQ(area.top, 0);
	int32 linkPixels = 0;
	// Starts beyond the window's width, so the check on the left edge fails if no pixel matched.
	int32 firstColumn = 1000;
	for(int32 y = 10; y < 10 + area.bottom; y++)
		for(int32 x = 10; x < 10 + area.right; x++)
			if(platform->pixelAt(x + 0.5, y + 0.5) == (hyperlink.toARGB() | 0xFF000000u))
			{
				linkPixels++;
				firstColumn = std::min(firstColumn, x);
			}
	EXPECT_GT(linkPixels, 5);
	// The underline: a row blue across most of the text.
	int32 underlineRow = -1;
	for(int32 y = 10; y < 10 + link->getFrameRect().getHeight(); y++)
	{
		int32 run = 0;
		for(int32 x = 10; x < 10 + area.right; x++)
		{
			// Blended at its edges: mostly the link's blue.
			uint32 pixel = platform->pixelAt(x + 0.5, y + 0.5);
			// Counts a pixel with much blue and little red: 0xFF0000FF counts, while the white
			// background has full red and does not.
			run += (pixel & 0xFF) > 0xA0 && ((pixel >> 16) & 0xFF) < 0xA0 ? 1 : 0;
		}
		// Rows through the letters are broken by gaps; the line below them is not. For a text 40
		// wide, more than 30 pixels must match.
		if(run > label->getFont().getStringSize(u"Changed").width * 3 / 4)
			underlineRow = y;
	}
	EXPECT_GT(underlineRow, 0) << "label " << area.getHeight() << " link " << link->getFrameRect().getHeight();
	EXPECT_LT(firstColumn, 10 + 12);
	EXPECT_EQ(platform->pixelAt(10 + area.right + 5.5, 15.5), 0xFFFFFFFFu);

	// A press posts to the shared browser, which opens the address when the message arrives;
	// "mailto:" only in small letters writes a mail.
	const struct
	{
		const char16* url;
		const char* opened;
	} cases[] = {{u"https://example.com/", "https://example.com/"},
	             {u"mailto:a@b.de", "mailto:a@b.de"},
	             {u"MAILTO:a@b.de", "MAILTO:a@b.de"}};
	for(const auto& each : cases)
	{
		opened.urls.clear();
		link->setURL(each.url);
		EXPECT_TRUE(link->onMouseDown(Point(5, 5)));
		EXPECT_TRUE(FMessenger::instance()->hasMessages(static_cast<FUnknown*>(gBrowser), each.url[0] == u'm' ? "mailTo" : "openURL"));
		// The press has merely queued the message; the handler is reached when the messenger
		// delivers it.
		EXPECT_TRUE(opened.urls.empty());
		FMessenger::instance()->deliverMessages();
		EXPECT_EQ(opened.urls, std::vector<std::string>{each.opened});
	}
	// Without a URL the press is a plain view's.
	link->setURL(u"");
	link->onMouseDown(Point(5, 5));
	EXPECT_FALSE(FMessenger::instance()->hasMessages(static_cast<FUnknown*>(gBrowser), nullptr));

	// A copy has no children, so no content view of its original's.
	IPtr<ULinkView> copy = owned(static_cast<ULinkView*>(link->clone()));
	EXPECT_EQ(copy->getContentView(), nullptr);
	EXPECT_STREQ(copy->isA(), "ULinkView");
	shown->closeAndRelease();
}

// The second element names a picture that the skin does not define, and must come out as the same
// kind of text link as the first, which names none.
TEST_F(LinkMenuTest, TheSkinsLinkElementMakesATextLinkWhenItHasNoPicture)
{
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates>"
	                                    "<template name='t' size='0,0,200,60'>"
	                                    "<a title='Visit' url='https://example.com/' size='0,0,120,20'/>"
	                                    "<a title='Other' url='mailto:a@b.de' bitmap='missing' size='0,30,120,50'/>"
	                                    "</template></templates></skin>"));
	IPtr<UView> made = owned(wizard.createView("t", nullptr, nullptr));
	ASSERT_TRUE(made);
	ASSERT_EQ(made->getChildCount(), 2);
	const struct
	{
		const char* title;
		const char* url;
	} expected[] = {{"Visit", "https://example.com/"}, {"Other", "mailto:a@b.de"}};
	for(int32 index = 0; index < 2; index++)
	{
		SCOPED_TRACE(index);
		auto* link = castTo<ULinkView>(made->getChild(index));
		ASSERT_NE(link, nullptr);
		EXPECT_EQ(utf8Of(link->getURL()), expected[index].url);
		auto* label = castTo<ULabel>(link->getContentView());
		ASSERT_NE(label, nullptr) << "a missing picture gives the text link";
		EXPECT_EQ(utf8Of(label->getName()), expected[index].title);
	}
}

} // namespace Quillmark::HeadlessTesting::LinkTesting
