#include "platform/host/HostText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

std::vector<size_t> clusterEnds(const std::u16string& text)
{
	Host::GraphemeClusters clusters(text.data(), text.size());
	std::vector<size_t> ends;
	for(size_t at = 0; at < text.size(); at = clusters.end(at))
		ends.push_back(clusters.end(at));
	return ends;
}

} // namespace

// Marks stay with their base, emoji sequences and flags are one character, CR LF is one, a
// surrogate pair is never split, a lone surrogate stands alone.
TEST(HostText, GraphemeClustersEndAfterWholeCharacters)
{
	struct Case
	{
		const char* what;
		std::u16string text;
		std::vector<size_t> ends;
	};
	const Case cases[] = {
	    {"plain letters", u"ab", {1, 2}},
	    {"a mark after its base", u"e\u0301x", {2, 3}},
	    {"a mark after an ideograph", u"\u3042\u0301\u3042", {2, 3}},
	    {"CR LF", u"a\r\nb", {1, 3, 4}},
	    {"a surrogate pair with a skin tone", u"\U0001F44D\U0001F3FDa", {4, 5}},
	    {"a family joined by ZWJ", u"\U0001F468\u200D\U0001F469.", {5, 6}},
	    {"two flags", u"\U0001F1EF\U0001F1F5\U0001F1E9\U0001F1EA", {4, 8}},
	    {"a lone surrogate", u"a\xD800" u"b", {1, 2, 3}},
	};
	for(const Case& c : cases)
		EXPECT_EQ(clusterEnds(c.text), c.ends) << c.what;

	const std::u16string text = u"ae\u0301\U0001F44D";
	Host::GraphemeClusters clusters(text.data(), text.size());
	EXPECT_EQ(clusters.boundaryFrom(0), 0u);
	EXPECT_EQ(clusters.boundaryFrom(1), 1u);
	EXPECT_EQ(clusters.boundaryFrom(2), 3u) << "inside the marked letter";
	EXPECT_EQ(clusters.boundaryFrom(4), 5u) << "between the halves of the pair";
	EXPECT_EQ(clusters.boundaryFrom(9), 5u);
}

// Two texts compare equal ignoring case exactly when their foldings are the same units: the
// folding can stand for the comparison in a look-up table.
TEST(HostText, CaseFoldingsAreEqualExactlyWhenTextsCompareEqualIgnoringCase)
{
	const std::u16string texts[] = {u"AbC", u"abc", u"ABC", u"ab", u"\uFB00", u"ff", u"FF", u"stra\u00DFe",
	                                u"STRASSE", u"\u212A", u"k", u"K", u"\u0130", u"i", u"", std::u16string(u"a\0b", 3), u"a"};
	for(const std::u16string& a : texts)
		for(const std::u16string& b : texts)
		{
			const bool same = Host::caseInsensitiveCompare(a.data(), a.size(), b.data(), b.size()) == 0;
			EXPECT_EQ(Host::foldCase(a.data(), a.size()) == Host::foldCase(b.data(), b.size()), same);
		}
	EXPECT_EQ(Host::foldCase(u"\uFB00A", 2), u"ffa");
}
