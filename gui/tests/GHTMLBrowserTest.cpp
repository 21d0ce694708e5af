// The browser service: URL and mail tests, mail links, what reaches the desktop's opener,
// posted messages and the shared browser.
#include "components/GHTMLBrowser.h"
#include "gui/tests/RecordingOpener.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "files/FNPath.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Quillmark;

namespace BrowserTest {

// Records every URL it is offered; answers `handles`.
class RecordingHandler : public IURLHandler
{
public:
	explicit RecordingHandler(bool handles) : handles(handles) {}
	bool handleURL(const char16* url) override
	{
		// A null address is recorded as an empty string, since a string cannot be built from a
		// null pointer.
		urls.push_back(url ? url : u"");
		return handles;
	}
	bool handles;
	std::vector<std::u16string> urls;
};

struct TextCase
{
	const char16* text;
	bool expected;
};

} // namespace BrowserTest

using namespace BrowserTest;

TEST(GHTMLBrowser, UrlTestNeedsSchemeSlashAndTopLevelPartOnly)
{
	// Two traces: in "a:/x" the first "/" is at index 2 and the text ends at index 4, so nothing
	// is left two characters on and the test fails. In "a:x//y" the first "/" is at index 3, and
	// index 5 still holds "y", so it passes.
	const TextCase cases[] = {
	    {nullptr, false},
	    {u"", false},
	    {u"http://www.example.com/page", true},
	    {u"http://host", true},                 // no "." needed
	    {u"www.example.com/page", false},       // no ":"
	    {u"mailto:someone@example.com", false}, // no "/"
	    {u"http://", false},                    // nothing two characters past the "/"
	    {u"http:/", false},
	    {u"http://example.", false},            // empty top-level part
	    {u":/x/y", false},                      // empty scheme
	    {u"a:/x", false},
	    {u"a:x//y", true},                      // the "/" is found from the start of the text
	    {u"x/y:z", true},                       // the scheme may hold a "/"
	    {u"http://exa mple.com", true},         // nothing else is checked
	};
	for(const TextCase& c : cases)
		EXPECT_EQ(GHTMLBrowser::isValidURL(c.text), c.expected) << (c.text ? std::string(c.text, c.text + std::char_traits<char16>::length(c.text)) : "null");
}

TEST(GHTMLBrowser, MailAddressNeedsLocalPartDomainAndTopLevelPart)
{
	// A domain without a dot is enough, but once there is a dot something must follow it. A second
	// "@" does not spoil the address.
	const TextCase cases[] = {
	    {nullptr, false},     {u"", false},          {u"someone@example.com", true}, {u"someone@host", true},
	    {u"@example.com", false}, {u"someone@", false}, {u"someone@example.", false},  {u"someone", false},
	    {u"a@b@c.d", true},
	};
	for(const TextCase& c : cases)
		EXPECT_EQ(GHTMLBrowser::isValidMailAddress(c.text), c.expected);
}

TEST(GHTMLBrowser, MailLinksAreComposedUnescaped)
{
	struct MailCase
	{
		const char16* address;
		const char16* subject;
		const char16* body;
		const char16* url;
	};
	// The first part present is joined with "?" and a following one with "&", so a body without a
	// subject gets "?". The prefix test minds upper and lower case, which is why MAILTO: receives
	// a second prefix. Without an address, subject and body are dropped.
	const MailCase cases[] = {
	    {u"a@b.de", nullptr, nullptr, u"mailto:a@b.de"},
	    {u"a@b.de", u"Hi there", u"x&y=z", u"mailto:a@b.de?subject=Hi there&body=x&y=z"},
	    {u"a@b.de", nullptr, u"text", u"mailto:a@b.de?body=text"},
	    {u"a@b.de", u"only", nullptr, u"mailto:a@b.de?subject=only"},
	    {u"mailto:a@b.de", nullptr, nullptr, u"mailto:a@b.de"},
	    {u"MAILTO:a@b.de", nullptr, nullptr, u"mailto:MAILTO:a@b.de"},
	    {nullptr, u"subject", u"body", u"mailto:"},
	};
	for(const MailCase& c : cases)
	{
		GHTMLBrowser browser;
		// The handler accepts the link, so these cases end here and start no mail program.
		RecordingHandler handler(true);
		browser.setURLHandler(&handler);
		EXPECT_TRUE(browser.mailTo(c.address, c.subject, c.body));
		ASSERT_EQ(handler.urls.size(), 1u);
		EXPECT_EQ(handler.urls[0], std::u16string(c.url));
	}
}

TEST(GHTMLBrowser, OnlyUrlsReachTheOpenerAndEachAsOneArgument)
{
	// An empty result means the text is refused. Characters a shell would act on pass unchanged,
	// because the URL is handed over as one argument; a character outside ASCII comes out as
	// UTF-8, so U+00E9 becomes the two bytes C3 A9.
	const std::pair<const char16*, const char*> cases[] = {
	    {u"https://example.com/a?b=1&c=$(id)`ls`|x;'\"", "https://example.com/a?b=1&c=$(id)`ls`|x;'\""},
	    {u"http://\u00e9xample.com", "http://\xc3\xa9xample.com"},
	    {u"x-scheme+1.2:rest", "x-scheme+1.2:rest"},
	    {u"www.example.com", ""},          // no scheme
	    {u"-o:http://example.com", ""},    // would be an option
	    {u"1http://example.com", ""},      // a scheme begins with a letter
	    {u"ht tp://example.com", ""},
	    {u"http://example.com/a b", ""},   // a blank
	    {u"http://example.com/\ta", ""},   // a control character
	    {u"http://example.com/\x7f", ""},
	    {u"http://example.com/\xd800x", ""}, // not UTF-16
	    {u"", ""},
	};
	for(const auto& [text, url] : cases)
		EXPECT_EQ(GHTMLBrowser::launchableURL(text), url);

	OpenerTest::RecordingOpener opener;
	GHTMLBrowser browser;
	// openURL answers true even for the two texts that are refused, so its result does not tell
	// whether anything was launched. The recorded runs do: three calls, one run.
	EXPECT_TRUE(browser.openURL(u"example.com/no-scheme"));
	EXPECT_TRUE(browser.openURL(u"https://example.com/a b"));
	EXPECT_TRUE(browser.openURL(u"https://example.com/a?b=1&c=$(id)`ls`|x;"));
	auto runs = opener.waitForRuns(1);
	ASSERT_EQ(runs.size(), 1u);
	EXPECT_EQ(runs[0], std::vector<std::string>{"https://example.com/a?b=1&c=$(id)`ls`|x;"});
}

TEST(GHTMLBrowser, TheUrlHandlerIsAskedFirst)
{
	OpenerTest::RecordingOpener opener;
	GHTMLBrowser browser;
	RecordingHandler taking(true);
	browser.setURLHandler(&taking);
	EXPECT_TRUE(browser.openURL(u"https://example.com/taken"));
	// A handler that answers false has still seen the address, but the browser then goes on to the
	// desktop's opener. The address the first handler took must not appear among the runs.
	RecordingHandler declining(false);
	browser.setURLHandler(&declining);
	EXPECT_TRUE(browser.openURL(u"https://example.com/declined"));
	EXPECT_EQ(taking.urls, std::vector<std::u16string>{u"https://example.com/taken"});
	EXPECT_EQ(declining.urls, std::vector<std::u16string>{u"https://example.com/declined"});
	auto runs = opener.waitForRuns(1);
	ASSERT_EQ(runs.size(), 1u);
	EXPECT_EQ(runs[0], std::vector<std::string>{"https://example.com/declined"});

	// The copy shares the handler by pointer, so the handler has to outlive both browsers.
	GHTMLBrowser* copy = static_cast<GHTMLBrowser*>(browser.clone());
	EXPECT_EQ(copy->getURLHandler(), &declining);
	EXPECT_TRUE(copy->isTypeOf("CmObject"));
	EXPECT_STREQ(copy->isA(), "GHTMLBrowser");
	copy->release();
}

TEST(GHTMLBrowser, OpensExistingFilesAsEscapedFileUrlsWithTheAnchor)
{
	OpenerTest::RecordingOpener opener;
	// mkdtemp writes the final name over the X characters, so this must be a writable array and
	// not a pointer to a literal.
	char pattern[] = "/tmp/swfile-XXXXXX";
	ASSERT_NE(::mkdtemp(pattern), nullptr);
	std::string folder = pattern;
	// The name holds a blank and a "#" on purpose: left unescaped, the "#" would begin the anchor
	// and cut the path short. It must become %23, while the "#" before the real anchor stays as it
	// is.
	std::string file = folder + "/a b#1.html";
	std::ofstream(file) << "<html/>";

	GHTMLBrowser browser;
	EXPECT_TRUE(browser.openFile(FNPath(file), u"part two"));
	// Unlike openURL with a refused text, a file that does not exist is reported as false.
	EXPECT_FALSE(browser.openFile(FNPath(folder + "/missing.html")));
	auto runs = opener.waitForRuns(1);
	ASSERT_EQ(runs.size(), 1u);
	EXPECT_EQ(runs[0], std::vector<std::string>{"file://" + folder + "/a%20b%231.html#part%20two"});
	// The file goes first, since rmdir removes empty folders only.
	std::remove(file.c_str());
	::rmdir(folder.c_str());
}

TEST(GHTMLBrowser, PostedMessagesOpenTheirAddressWhenDelivered)
{
	FMessenger* messenger = FMessenger::instance();
	ASSERT_NE(messenger, nullptr);
	// Made on the heap because the test releases it further down while a message is still queued.
	GHTMLBrowser* browser = new GHTMLBrowser;
	RecordingHandler handler(true);
	browser->setURLHandler(&handler);
	// Posting opens nothing by itself. Of the three messages two reach the handler at delivery, in
	// the order posted; the one with an empty address is dropped.
	GHTMLBrowser::postOpenURL(browser, u"https://example.com/");
	GHTMLBrowser::postMailTo(browser, u"a@b.de");
	GHTMLBrowser::postOpenURL(browser, u"");
	EXPECT_TRUE(handler.urls.empty());
	messenger->deliverMessages();
	EXPECT_EQ(handler.urls, (std::vector<std::u16string>{u"https://example.com/", u"mailto:a@b.de"}));

	// An 8-bit address is taken too; an empty one and a foreign message open nothing.
	FMessage eight("openURL");
	eight.setString8("address", "http://eight.example");
	EXPECT_EQ(browser->notify(&eight), 1);
	FMessage empty("mailTo");
	// The result says whether the message was recognised, not whether something opened: 1 for a
	// mail message without an address, 0 for an unknown name even though it carries one.
	EXPECT_EQ(browser->notify(&empty), 1);
	FMessage other("somethingElse");
	other.setString16("address", u"http://other.example");
	EXPECT_EQ(browser->notify(&other), 0);
	// Two from the delivery above and one from the 8-bit address.
	EXPECT_EQ(handler.urls.size(), 3u);
	EXPECT_EQ(handler.urls.back(), u"http://eight.example");

	// A browser that goes takes its queued messages along.
	GHTMLBrowser::postOpenURL(browser, u"https://example.com/late");
	// The release must clear the queue, or the delivery below would call into a browser that is
	// gone. The handler's count staying at 3 confirms that nothing was opened.
	browser->release();
	EXPECT_FALSE(messenger->hasMessages(browser, nullptr));
	messenger->deliverMessages();
	EXPECT_EQ(handler.urls.size(), 3u);
}

TEST(GHTMLBrowser, TheSharedBrowserIsMadeOnce)
{
	GHTMLBrowser* first = GHTMLBrowser::getShared(1);
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(gBrowser, first);
	// The argument differs from the first call, yet the same object comes back, the one gBrowser
	// points to.
	EXPECT_EQ(GHTMLBrowser::getShared(0), first);
}
