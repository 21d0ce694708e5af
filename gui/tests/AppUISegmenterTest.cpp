// Cutting texts into lines and shortening them with the toolkit's font: widths are given as
// the measured widths of prefixes, so the cases hold for whatever face the machine has.

#include "graphics/gtk/Font.h"
#include "gui/appui/strings/Segmenter.h"
#include "gui/appui/strings/TextShortening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Strings {
namespace {

// Each test gets a freshly loaded font, and both helpers measure their results with that same
// font. A case therefore needs only its expected texts: the helpers check the widths that the
// segmenter and the shortener report.
class AppUISegmenterTest : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(font.setFromFamily(u"DejaVu Sans", 0, 12)); }
	int32 width(const char16* text) const { return font.getStringWidth(text); }
	// Returns the line texts and checks each reported width on the way. An error segment must
	// report exactly 100 whatever room was given; any other segment must report the font's measure
	// of its own text.
	std::vector<std::u16string> segment(const char16* text, Segmenter* segmenter, int32 available)
	{
		SegmentList segments;
		segmentText(String(text), font, segmenter, segments, available);
		std::vector<std::u16string> texts;
		for(const Segment& each : segments)
		{
			texts.emplace_back(each.text.text16(), size_t(each.text.length()));
			if(texts.back() == u"Segmentation Error")
				EXPECT_EQ(each.width, 100);
			else
				EXPECT_EQ(each.width, width(texts.back().c_str()));
		}
		return texts;
	}
	// Without `answered`, the reported width must equal the measured width of the output. Pass a
	// pointer where the two may differ, as with a text that is tolerated although slightly too
	// wide.
	std::u16string shorten(const char16* text, int32 available, int32* answered = nullptr)
	{
		String out;
		const int32 result = shortenText(String(text), font, available, out);
		// An empty result may come without a character pointer, and a string must not be built
		// from null, so an empty literal takes its place.
		std::u16string shortened(out.text16() ? out.text16() : u"", size_t(out.length()));
		if(answered)
			*answered = result;
		else
			EXPECT_EQ(result, width(shortened.c_str())) << "the output's own width";
		return shortened;
	}

	GTK::Font font;
};

using Texts = std::vector<std::u16string>;

TEST_F(AppUISegmenterTest, ParagraphsLinesAndTokens)
{
	auto words = SegmenterPtr::adopt(new WordWrapLineSegmenter);
	auto paths = SegmenterPtr::adopt(new FilePathLineSegmenter);
	auto plain = SegmenterPtr::adopt(new NullLineSegmenter);
	auto tokens = SegmenterPtr::adopt(new TokenStringSegmenter(String(u" \\ ")));

	SegmentList none;
	// An empty text and a null segmenter both make the call answer false.
	EXPECT_FALSE(segmentText(String(u""), font, words, none, 100));
	EXPECT_FALSE(segmentText(String(u"text"), font, nullptr, none, 100));

	// Widths come from prefixes, so each row says exactly what fits. With room for "hello w" the
	// second word has begun but does not fit, so the cut moves back behind the space. An error
	// replaces its paragraph only: "WWW" fails at the width of "ii", and the next paragraph is
	// still segmented.
	struct Case
	{
		const char* label;
		const char16* text;
		Segmenter* segmenter;
		int32 width;
		Texts expected;
	} cases[] = {
	    {"CR LF makes an empty paragraph", u"a\r\nb", plain, 100, {u"a", u"b"}},
	    {"two line feeds", u"a\n\nb", plain, 100, {u"a", u"b"}},
	    {"too narrow for the first character", u"WWW\nii", plain, width(u"ii"), {u"Segmentation Error", u"ii"}},
	    {"word wrap keeps the space at the end of its line", u"hello world", words, width(u"hello w"), {u"hello ", u"world"}},
	    {"a separator right after the fit ends that line", u"ab-cd", words, width(u"ab"), {u"ab-", u"cd"}},
	    {"path wrap ends a line after its last slash", u"/usr/local/bin", paths, width(u"/usr/local/b"), {u"/usr/local/", u"bin"}},
	    {"path wrap skips a run of slashes", u"/aa///bb", paths, width(u"/aa"), {u"/aa/", u"bb"}},
	    {"a run of slashes that fits stays on its line", u"/aa///bb", paths, width(u"/aa//"), {u"/aa///", u"bb"}},
	    {"a plain cut where the width runs out", u"abcdef", plain, width(u"abc"), {u"abc", u"def"}},
	    {"the token splits, whatever the width", u"a \\ b \\ c", tokens, 1, {u"a", u"b", u"c"}},
	    {"tokens in a row make empty segments", u" \\  \\ x", tokens, 1, {u"", u"", u"x"}},
	    {"width 0", u"ab", plain, 0, {u"Segmentation Error"}},
	};
	// Joined lines need not give back the text. With room for "/aa", "/aa///bb" becomes "/aa/" and
	// "bb", so two slashes vanish; with room for "/aa//" all three stay, the last one beyond the
	// width.
	for(const Case& c : cases)
		EXPECT_EQ(segment(c.text, c.segmenter, c.width), c.expected) << c.label;
}

TEST_F(AppUISegmenterTest, ShorteningTextsNumbersAndNumberEndings)
{
	int32 answered = -1;
	EXPECT_EQ(shorten(u"Hello", 0, &answered), u"");
	EXPECT_EQ(answered, 0);
	const int32 hello = width(u"Hello");
	// The whole text comes back, but the answer is the available width and not the text's own. The
	// pointer is passed for that reason, as the helper's own check would fail here.
	EXPECT_EQ(shorten(u"Hello", hello - 2, &answered), u"Hello") << "2 pixels too wide are tolerated";
	EXPECT_EQ(answered, hello - 2);
	EXPECT_NE(shorten(u"Hello", hello - 3), u"Hello") << "3 are not";

	// Only fraction digits are cut one by one. "1234.5678" shrinks to "1234.56" and then to
	// "1234", but at the width of "123" the whole part is not shortened to a misleading number and
	// just "." remains. Numbers without a fraction turn into "#". In "Track -12" the head gives
	// way first, so the number stays readable.
	struct Case
	{
		const char* label;
		const char16* text;
		int32 width;
		const char16* expected;
	} cases[] = {
	    {"an ellipsis at the end", u"Hello world", width(u"Hel\u2026"), u"Hel\u2026"},
	    {"the first character and the ellipsis even when too wide", u"Wide", 1, u"W\u2026"},
	    {"a number loses digits from the end", u"1234.5678", width(u"1234.56"), u"1234.56"},
	    {"the point goes with the last fraction digit", u"1234.5678", width(u"1234"), u"1234"},
	    {"only the point is left", u"1234.5678", width(u"123"), u"."},
	    {"the head shrinks before the number", u"Track -12", width(u"Tr\u2026-12"), u"Tr\u2026-12"},
	    {"a digit text that fits in no form", u"Take 12345", width(u"1"), u"#"},
	    {"a leading minus is part of the number", u"-12345678", width(u"-1"), u"#"},
	    {"two signs make no number: the ending stays", u"+-96214.6385", width(u"+-9\u20266385"), u"+-9\u20266385"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(shorten(c.text, c.width), c.expected) << c.label;
}

// One sign, a comma or point, an exponent and outer white space are accepted. A second sign, an
// inner space, a trailing letter or a digit outside ASCII such as U+0663 is not. The double sign
// matters to shortening, which then treats "+-96214.6385" as ordinary text with an ending.
TEST_F(AppUISegmenterTest, NumericTexts)
{
	struct Case
	{
		const char16* text;
		bool numeric;
	} cases[] = {
	    {u" 1,5 ", true}, {u"+2", true},   {u"-0.25\t", true}, {u"1e3", true}, {u"1.5x", false},
	    {u"", false},     {u"  ", false},  {u"1 2", false},    {u"\u0663", false}, {u"+-002", false},
	    {u"-+2", false},  {u"--2", false},
	};
	for(const Case& c : cases)
		EXPECT_EQ(isNumericText(String(c.text)), c.numeric) << String(c.text).text8();
}

// Texts of marks, ideographs from the fallback face, emoji sequences and surrogate pairs: the
// widths are the face's own, whatever was measured before, and no cut falls inside a
// user-perceived character.
TEST_F(AppUISegmenterTest, TextsAreMeasuredAndCutByWholeCharacters)
{
	// Each entry is one user-perceived character, though it may take many code units: the family
	// emoji is three surrogate pairs and two joiners, eight units in all.
	const std::vector<std::u16string> clusters = {
	    u"a",          u"e\u0301",   u"\u3042\u0301",          u"\U0001F44D\U0001F3FD", u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
	    u"\u6F22",     u" ",         u"\U0001F1EF\U0001F1F5", u"n\u0303\u0323",         u"\U00020BB7",
	};
	std::u16string mixed;
	// Holds the permitted cut positions in code units, starting with 0. The first clusters take 1,
	// 2, 2 and 4 units, so the list begins 0, 1, 3, 5, 9.
	std::vector<size_t> ends{0};
	for(int32 round = 0; round < 3; round++)
		for(const std::u16string& cluster : clusters)
		{
			mixed += cluster;
			ends.push_back(mixed.size());
		}
	// A position counts only if the text up to it also equals the start of `mixed`, so lost or
	// changed characters fail as well as wrong cuts.
	auto isBoundary = [&](const std::u16string& text, size_t position) {
		return std::find(ends.begin(), ends.end(), position) != ends.end() && mixed.compare(0, position, text, 0, position) == 0;
	};

	// A mark measured alone first must not change what it adds after its base.
	shorten(u"\u0301", 40);
	std::u16string marked;
	for(int32 i = 0; i < 5; i++)
		marked += u"\u3042\u0301";
	int32 answered = -1;
	const std::u16string shortened = shorten(marked.c_str(), 40, &answered);
	EXPECT_LE(width(shortened.c_str()), 40) << "the face's measure of the answer";
	EXPECT_EQ(answered, width(shortened.c_str()));
	ASSERT_FALSE(shortened.empty());
	EXPECT_EQ(shortened.back(), u'\u2026');
	// Every base and its mark take two units, so what precedes the ellipsis must be even: two
	// characters and the ellipsis make 5 units, and 5 - 1 = 4.
	EXPECT_EQ((shortened.size() - 1) % 2, 0u) << "never a base without its mark";

	auto plain = SegmenterPtr::adopt(new NullLineSegmenter);
	auto words = SegmenterPtr::adopt(new WordWrapLineSegmenter);
	// From the widest character on, so that every line takes at least one.
	int32 widest = 0;
	for(const std::u16string& cluster : clusters)
		widest = std::max(widest, width(cluster.c_str()));
	// Steps of 7 try eighteen widths, so the cut lands at different places among the clusters.
	for(int32 available = widest; available <= widest + 120; available += 7)
	{
		SCOPED_TRACE(available);
		for(Segmenter* segmenter : {static_cast<Segmenter*>(plain), static_cast<Segmenter*>(words)})
		{
			std::u16string joined;
			for(const std::u16string& line : segment(mixed.c_str(), segmenter, available))
			{
				ASSERT_NE(line, u"Segmentation Error");
				// Neither segmenter may drop anything from this text, so the lines joined so far
				// must always be a prefix of it.
				joined += line;
				EXPECT_TRUE(isBoundary(joined, joined.size())) << "a line ends inside a character";
				if(line.back() != u' ')
					EXPECT_LE(width(line.c_str()), available) << "only a word with its space may be wider";
			}
		}
		const std::u16string cut = shorten(mixed.c_str(), available, &answered);
		EXPECT_EQ(answered, width(cut.c_str()));
		ASSERT_FALSE(cut.empty());
		// The ellipsis is not part of the source text and has to go before the boundary check.
		const std::u16string head = cut.back() == u'\u2026' ? cut.substr(0, cut.size() - 1) : cut;
		EXPECT_TRUE(isBoundary(head, head.size())) << "a shortened text ends inside a character";
		// The first cluster is a single unit. When nothing more than that is left, the result may
		// exceed the width, because the first character and the ellipsis are kept regardless.
		if(head.size() > size_t(ends[1] - ends[0]))
			EXPECT_LE(answered, available);
	}
}

TEST_F(AppUISegmenterTest, MegabyteTextsSegmentAndShorten)
{
	std::u16string paragraph;
	// Passing 2^20 units, the text would need about 105 characters on every line to stay at 10000
	// segments, far more than 120 pixels hold.
	while(paragraph.size() < (1u << 20))
		paragraph += u"lorem ipsum dolor sit amet ";
	auto words = SegmenterPtr::adopt(new WordWrapLineSegmenter);
	SegmentList segments;
	EXPECT_TRUE(segmentText(String(paragraph.c_str()), font, words, segments, 120));
	EXPECT_GT(segments.size(), 10000u);

	// The short cases hold at this length too: a digit ending without a fraction collapses to "#",
	// and a number whose whole part does not fit leaves only its point.
	std::u16string digits(1u << 20, u'7');
	digits.insert(0, u"Track ");
	String out;
	shortenText(String(digits.c_str()), font, 80, out);
	EXPECT_EQ(std::u16string(out.text16()), u"#");
	std::u16string number(1u << 20, u'3');
	number += u".25";
	shortenText(String(number.c_str()), font, 80, out);
	EXPECT_EQ(std::u16string(out.text16()), u".");
}

} // namespace
} // namespace Quillmark::AppUI::Strings
