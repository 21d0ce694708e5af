// Text wrapped and shortened to widths. Most cases use the font without a face, whose
// characters are each as wide as its size (12) and whose lines are 10 high, so that the tables
// give exact results; one case checks the same rules with the measured DejaVu Sans.

#include "graphics/UFormatString.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "graphics/tests/RecordingDrawDevice.h"

#include <gtest/gtest.h>
#include <cstring>

namespace Quillmark {

TEST(FormatString, WrapsAtSpacesAndBreaksLongWords)
{
	GTK::Testing::NoFactoryScope noFaces;
	GTK::Font font;
	// A width of 0 breaks at line ends alone. 96 holds 8 characters, enough for "one two" but not
	// for the next word; 48 holds 4, so "three" is split into "thre" and "e". Spaces at a break
	// are dropped, however many there are. At width 5 not even one character fits, yet each line
	// still takes one, so wrapping always moves forward.
	const struct
	{
		const char16* text;
		int32 width;
		std::vector<std::u16string> lines;
	} cases[] = {
	    {u"one two three", 0, {u"one two three"}},
	    {u"one two three", 96, {u"one two", u"three"}},
	    {u"one two three", 48, {u"one", u"two", u"thre", u"e"}},
	    {u"one  two", 36, {u"one", u"two"}},
	    {u"ab", 5, {u"a", u"b"}},
	    {u"a\nb\r\nc\rd", 0, {u"a", u"b", u"c", u"d"}},
	    {u"\n", 100, {u"", u""}},
	    {u"", 100, {u""}},
	};
	for(const auto& entry : cases)
	{
		UFormatString layout(entry.text, entry.width, font);
		std::vector<std::u16string> lines;
		for(int32 i = 0; i < layout.getLineCount(); i++)
			lines.push_back(layout.getLine(i));
		EXPECT_EQ(lines, entry.lines) << String(entry.text).text8() << " @" << entry.width;
		EXPECT_EQ(UFormatString::measureHeight(entry.text, entry.width, font), 10 * int32(entry.lines.size()));
	}
	int32 widest = 0, height = 0;
	// The longest line, "abcd", is 4 * 12 = 48 wide, and three lines of 10 make 30.
	UFormatString::layoutLines(u"ab\nabcd\nabc", font, widest, height);
	EXPECT_EQ(widest, 48);
	EXPECT_EQ(height, 30);
}

TEST(FormatString, ShortensByMode)
{
	GTK::Testing::NoFactoryScope noFaces;
	GTK::Font font;
	// At 120, ten characters fit: mode 0 keeps seven and adds three dots, while mode 2 goes back
	// to the end of a word. At 108, mode 0 keeps the space before the dots and mode 1 drops it. At
	// 30 not even three dots (36) fit: mode 0 still returns them, mode 3 also keeps one letter,
	// and mode 4 reduces the dots to the two that fit.
	const struct
	{
		int32 width, mode;
		const char8* result;
	} cases[] = {
	    {300, 0, "Hello world again"}, {120, 0, "Hello w..."}, {108, 0, "Hello ..."}, {108, 1, "Hello..."},
	    {120, 2, "Hello..."},          {96, 2, "Hello..."},    {72, 2, "Hel..."},    {30, 0, "..."},
	    {30, 3, "H..."},               {30, 4, ".."},          {5, 4, ""},           {80, 5, "Hel..."},
	    {120, 5, "Hello..."},
	};
	for(const auto& entry : cases)
	{
		String text(u"Hello world again");
		// The result tells whether the text was changed. All 17 characters need 204, so just the
		// case with width 300 stays whole.
		EXPECT_EQ(UFormatString::shortenString(text, entry.width, font, entry.mode), entry.width != 300);
		EXPECT_STREQ(text.text8(), entry.result) << entry.width << " mode " << entry.mode;
	}
}

// Without a graphics library every character is 12 wide: a width of 12 × n holds n characters.
TEST(FormatString, PathsLoseTheirMiddleAndKeepTheFileName)
{
	GTK::Testing::NoFactoryScope noFaces;
	GTK::Font font;
	// With 20 characters, the file name and its slash take 12 and the dots 3, which leaves 5 for
	// the start, "/Libr". A name cut by itself gives the odd character to its start: 8 - 3 = 5
	// becomes 3 and 2.
	const struct
	{
		const char8* path;
		int32 characters;
		const char8* result;
	} cases[] = {
	    {"/Library/Sounds/Strings.kpx", 27, "/Library/Sounds/Strings.kpx"},
	    {"/Library/Sounds/Strings.kpx", 20, "/Libr.../Strings.kpx"},
	    {"/Library/Sounds/Strings.kpx", 15, ".../Strings.kpx"},
	    // A file name too wide by itself keeps its start and end.
	    {"/Library/Sounds/Strings.kpx", 9, "Str...kpx"},
	    {"/Library/Sounds/", 10, "Sounds/"},
	    {"NoFolders.kpx", 8, "NoF...px"},
	    {"/Strings.kpx", 8, "/St...px"},
	    {"/Library/Sounds/Strings.kpx", 2, ".."},
	};
	for(const auto& entry : cases)
	{
		String text(entry.path);
		EXPECT_EQ(UFormatString::shortenPath(text, 12 * entry.characters, font), std::strcmp(entry.result, entry.path) != 0);
		EXPECT_STREQ(text.text8(), entry.result) << entry.path << " in " << entry.characters;
	}
}

TEST(FormatString, MeasuredLinesStayWithinTheirWidth)
{
	// Without the library the font would have no face and the test would check guessed widths.
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	GTK::Font font(u"DejaVu Sans", 0, 0, 12, 1.0f);
	const char16* text = u"The quick brown fox jumps over the lazy dog again and again";
	for(int32 width : {40, 90, 200})
	{
		UFormatString layout(text, width, font);
		EXPECT_GT(layout.getLineCount(), 1) << width;
		for(int32 i = 0; i < layout.getLineCount(); i++)
			EXPECT_LE(font.getStringWidth(layout.getLine(i).c_str()), width) << width;
		String shortened(text);
		UFormatString::shortenString(shortened, width, font, UFormatString::kCutWords);
		EXPECT_LE(font.getStringWidth(shortened.text16()), width);
	}
}

TEST(FormatString, DrawsTheLinesThatFitAndMarksWhatIsLeftOut)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	GTK::Testing::RecordedPhysicalDevice r;
	GTK::Font font(u"DejaVu Sans", 0, 0, 12, 1.0f);
	// Three lines ("one", "two", "three") of which two fit.
	int32 width = font.getStringWidth(u"one two") - 1, height = 2 * font.getMetrics().height;
	// The width is one less than "one two" needs, so those words land on separate lines. The
	// height is exactly two lines, so "three" is left out and the last visible line gets the dots.
	UFormatString::drawString(*r.physical, u"one two three", Rect(0, 0, width, height), font,
	                          UFormatString::kLeft | UFormatString::kTop);
	std::vector<std::string> texts;
	// Picks the entries that start with "text " and cuts out the word up to the next space. This
	// works because no expected line contains a space.
	for(const std::string& line : r.device.take())
		if(line.rfind("text ", 0) == 0)
			texts.push_back(line.substr(5, line.find(' ', 5) - 5));
	EXPECT_EQ(texts, (std::vector<std::string>{"one", "two..."}));
}

} // namespace Quillmark
