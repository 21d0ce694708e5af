// Vendor web addresses: the repair of addresses without a scheme, the test, the opening and the
// one shared browser.
#include "library/VendorWebAddress.h"

#include "base/String.h"
#include "components/GHTMLBrowser.h"
#include "gui/tests/RecordingOpener.h"

#include <gtest/gtest.h>

using namespace Quillmark;

TEST(VendorWebAddress, AddressesWithoutSchemeGetHttpWhenThatMakesThemUrls)
{
	const std::pair<const char*, const char*> cases[] = {
	    {"www.example.com/products", "http://www.example.com/products"},
	    {"www.example.com", "http://www.example.com"},
	    {"https://www.example.com", "https://www.example.com"},
	    {"HTTP:www.example.com", "HTTP:www.example.com"}, // "http" in any case counts as a scheme
	    {"httpx", "httpx"},
	    {"ab", "http://ab"},                                // short, and valid once prefixed
	    {"a.", "a."},                                       // prefixed, the top-level part is empty
	    {"", ""},                                           // "http://" alone is no URL
	    {"ftp://files.example.com", "ftp://files.example.com"},
	    {"b\xc3\xbc" "cher.example", "http://b\xc3\xbc" "cher.example"},
	};
	for(const auto& [address, expected] : cases)
	{
		std::string text = address;
		WQD::normalizeWebAddress(text);
		EXPECT_EQ(text, expected) << address;
	}
}

TEST(VendorWebAddress, OnlyValidAddressesAreOpenedEachAsOneArgument)
{
	EXPECT_TRUE(WQD::hasValidUrl(String("http://example.com")));
	EXPECT_FALSE(WQD::hasValidUrl(String("example.com")));
	EXPECT_FALSE(WQD::hasValidUrl(String("")));

	OpenerTest::RecordingOpener opener;
	WQD::openUrl(String("www.example.com/no-colon"));
	WQD::openUrl(String(u"https://example.com/shop?item=1&ref=\"x\";rm", -1));
	auto runs = opener.waitForRuns(1);
	ASSERT_EQ(runs.size(), 1u);
	EXPECT_EQ(runs[0], std::vector<std::string>{"https://example.com/shop?item=1&ref=\"x\";rm"});
}

TEST(VendorWebAddress, TheBrowserIsSharedForTheProcess)
{
	GHTMLBrowser* browser = WQD::getBrowser();
	ASSERT_NE(browser, nullptr);
	EXPECT_EQ(WQD::getBrowser(), browser);
	EXPECT_EQ(gBrowser, browser);
}
