/*
 * Covers comparing, searching, classifying, hashing and editing texts, in 8-bit and UTF-16 form
 * and with the two mixed. The width matters throughout: 8-bit text is read in code page 0 when it
 * meets UTF-16, and an edit may widen the string it works on. Several tables run a case a second
 * time on a widened copy or with the sides swapped.
 */
#include "base/String.h"

#include <gtest/gtest.h>

using namespace Quillmark;

namespace {

int sign(int32 v)
{
	// Comparisons are held to a sign, not a size, so the tables contain -1, 0 or 1.
	return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

std::u16string searchedText16(const String& s)
{
	return std::u16string(s.text16(), s.length());
}

} // namespace

TEST(StringCompare, PlainAndCaseInsensitive)
{
	struct Case
	{
		ConstString a, b;
		int32 n, mode, expected;
	};
	// n limits the units compared: 0 makes different texts equal and -1 takes them whole. Mode 1
	// ignores case by full folding, where sharp s equals "SS", so texts of 6 and 7 units can match
	// and unequal lengths may not be used as a shortcut.
	const Case cases[] = {
	    {"abc", "", -1, 0, 1},
	    {"", "abc", -1, 0, -1},
	    {"", "", -1, 0, 0},
	    {"abc", "xyz", 0, 0, 0},
	    {"abc", "ABC", -1, 1, 0},
	    {u"abc", "abc", -1, 0, 0},
	    {u"abc", u"ABC", -1, 1, 0},
	    {u"stra\u00DFe", u"STRASSE", -1, 1, 0},
	    {"abcd", "abcx", 3, 0, 0},
	    {u"abcd", u"abcx", 3, 0, 0},
	    {u"abcd", u"ABCX", 3, 1, 0},
	    {"abc", "abd", -1, 0, -1},
	    {u"ab", u"abc", -1, 0, -1},
	};
	for(const Case& c : cases)
	{
		EXPECT_EQ(sign(c.a.compare(c.b, c.n, c.mode)), c.expected) << c.n << " " << c.mode;
	}
	// Mixed widths meet in UTF-16, the 8-bit side read in code page 0 (Mac Roman: 0x8E is e acute).
	EXPECT_EQ(ConstString("\x8E").compare(ConstString(u"\u00E9")), 0);
	// 0xE9 is e acute in Latin-1 but another letter in Mac Roman.
	EXPECT_NE(ConstString("\xE9").compare(ConstString(u"\u00E9")), 0);
	EXPECT_EQ(sign(ConstString("xabc").compareAt(1, "abd")), -1);
	EXPECT_EQ(ConstString("abc").compareAt(5, "a"), -1);
}

TEST(StringCompare, NaturalOrder)
{
	struct Case
	{
		const char* a;
		const char* b;
		int expected;
	};
	// Digit runs compare as numbers, so 2 sorts before 10. Where the values are equal, the run
	// with fewer leading zeros comes first: "file10" before "file010".
	const Case cases[] = {
	    {"file2", "file10", -1}, {"file10", "file010", -1}, {"file9", "file10", -1}, {"a0", "a00", -1},
	    {"x", "x1", -1},         {"file10", "file10", 0},   {"b", "a10", 1},         {"abc", "abd", -1},
	};
	for(const Case& c : cases)
	{
		EXPECT_EQ(sign(ConstString(c.a).naturalCompare(c.b)), c.expected) << c.a << " " << c.b;
		// Swapped sides must give the opposite sign, or sorting by this order would be unreliable.
		EXPECT_EQ(sign(ConstString(c.b).naturalCompare(c.a)), -c.expected) << c.b << " " << c.a;
		String wa(c.a), wb(c.b);
		wa.toWideString();
		EXPECT_EQ(sign(wa.naturalCompare(wb)), c.expected) << "mixed " << c.a << " " << c.b;
	}
	EXPECT_LT(ConstString("abc").naturalCompare("ABD", kCaseInsensitive), 0);
	EXPECT_GT(ConstString("abc").naturalCompare("ABD", kCaseSensitive), 0);
	// 8-bit units are signed: bytes from 0x80 sort before ASCII.
	EXPECT_LT(ConstString::naturalCompare8("\xE9", "a"), 0);
	EXPECT_GT(ConstString::naturalCompare16(u"\u00E9", u"a"), 0);
	EXPECT_EQ(ConstString::naturalCompare8(nullptr, nullptr), 0);
	EXPECT_EQ(ConstString::naturalCompare8(nullptr, "a"), -1);
	EXPECT_EQ(ConstString::naturalCompare8("a", nullptr), 1);
}

TEST(StringCompare, PrefixesSuffixesAndDifferences)
{
	EXPECT_FALSE(ConstString("abc").startsWith(""));
	EXPECT_TRUE(ConstString("").startsWith(""));
	EXPECT_TRUE(ConstString("abc").endsWith("bc"));
	EXPECT_TRUE(ConstString(u"abc").endsWith("BC", kCaseInsensitive));
	EXPECT_TRUE(ConstString("abc").startsWith(u"ab"));
	EXPECT_FALSE(ConstString("ab").startsWith("abc"));
	EXPECT_EQ(ConstString("abcd").findFirstDifference("abXd"), 2);
	// When one text is the start of the other, the difference is at the shorter length; -1 means
	// none.
	EXPECT_EQ(ConstString("abc").findFirstDifference("abcde"), 3);
	EXPECT_EQ(ConstString("abc").findFirstDifference(u"ABC", kCaseInsensitive), -1);
	EXPECT_TRUE(ConstString("ab").testChar8(1, 'b'));
	EXPECT_TRUE(ConstString("ab").testChar8(2, 0));
	EXPECT_FALSE(ConstString("ab").testChar8(2, 'x'));
}

TEST(StringSearch, FindNextAndPrev)
{
	// The last argument is the last index searched, inclusive: the 'a' at 3 lies beyond 2, the one
	// at 2 is found. -1 searches to the end.
	EXPECT_EQ(ConstString("xxxa").findNext(0, "a", -1, 0, 2), -1);
	EXPECT_EQ(ConstString("xxa").findNext(0, "a", -1, 0, 2), 2);
	EXPECT_EQ(ConstString("xxxa").findNext(0, "a", -1, 0, -1), 3);
	EXPECT_EQ(ConstString("abcabc").findNext(1, "bc"), 1);
	EXPECT_EQ(ConstString("abcabc").findNext(2, "bc"), 4);
	EXPECT_EQ(ConstString("abcabc").findNext(0, "bx", 1), 1);
	EXPECT_EQ(ConstString("abcabc").findNext(0, ""), -1);
	EXPECT_EQ(ConstString(u"xxABC").findNext(0, "abc", -1, kCaseInsensitive), 2);
	EXPECT_EQ(ConstString("abc").findPrev(-1, 'c'), 2);
	EXPECT_EQ(ConstString("abc").findPrev(10, 'a'), 0);
	EXPECT_EQ(ConstString("abcabc").findPrev(-1, "ab"), 3);
	// The start index bounds where a match may begin: "bc" at 4 is out, the one at 1 is found.
	EXPECT_EQ(ConstString("abcabc").findPrev(2, "bc"), 1);
	EXPECT_EQ(ConstString(u"abc").findNext(0, 'b'), 1);
	EXPECT_EQ(ConstString("abc").findNext(0, u'c'), 2);
	EXPECT_EQ(ConstString("aBc").findNext(0, 'b', kCaseInsensitive), 1);
	EXPECT_EQ(ConstString("abc").findNext(0, u'\u4E00'), -1);
	EXPECT_EQ(ConstString(u"abc").findNext(0, '\0'), -1);
	EXPECT_EQ(ConstString("banana").countChar('a'), 3);
	EXPECT_EQ(ConstString("banana").countChar('a', 2), 2);
	EXPECT_EQ(ConstString(u"banana").countChar('\0'), -1);
	EXPECT_TRUE(ConstString(u"hello world").contains("o w"));
}

TEST(StringSearch, CharacterClasses)
{
	EXPECT_TRUE(ConstString::isCharSpace(char16(0x00A0)));
	EXPECT_FALSE(ConstString::isCharSpace(u'\t'));
	EXPECT_TRUE(ConstString::isCharWhiteSpace('\t'));
	EXPECT_FALSE(ConstString::isCharAlpha(char8('\xE9')));
	// True for a digit as well: what counts is not being lower case.
	EXPECT_TRUE(ConstString::isCharUpper('5'));
	EXPECT_FALSE(ConstString::isCharUpper('a'));
	EXPECT_TRUE(ConstString::isCharUpper(u'\u00C9'));
	EXPECT_FALSE(ConstString::isCharUpper(u'\u00E9'));
	EXPECT_EQ(ConstString::toUpper16(u'\u00E9'), u'\u00C9');
	EXPECT_EQ(ConstString::toUpper16(u'\u00DF'), u'\u00DF'); // its upper case takes two units
	EXPECT_EQ(ConstString::toLower8('Q'), 'q');
	EXPECT_EQ(ConstString::toLower8('\xC9'), '\xC9');
	EXPECT_TRUE(ConstString("a1").isDigitAt(1));
	EXPECT_FALSE(ConstString("a1").isDigitAt(2));
	EXPECT_TRUE(ConstString("").isAsciiString());
	EXPECT_FALSE(ConstString(u"a\u00E9").isAsciiString());
}

TEST(StringSearch, Hashes)
{
	// 'a' is 97 and 'b' 98: 97 * 64 + 98 = 6306, and modulo 1000 leaves 306.
	EXPECT_EQ(ConstString::hashString8("ab", 1000), 306u);
	EXPECT_EQ(ConstString::hashString16(u"ab", 1000), 306u);
	EXPECT_EQ(ConstString::hashString8(nullptr, 1000), 0u);
	// A byte from 0x80 enters sign-extended.
	EXPECT_EQ(ConstString::hashString8("\x80", 0xFFFFFFFFu), 0xFFFFFF80u % 0xFFFFFFFFu);
	EXPECT_EQ(ConstString::hashString16(u"\u0080", 0xFFFFFFFFu), 0x80u);
}

TEST(StringEdit, AppendInsertReplaceRemove)
{
	String s;
	s.append("ab");
	EXPECT_FALSE(s.isWideString()); // an empty string takes the appended width
	s.append(u"cd");
	EXPECT_TRUE(s.isWideString());
	EXPECT_EQ(searchedText16(s), u"abcd");
	s.append("efgh", 2);
	EXPECT_EQ(searchedText16(s), u"abcdef");
	s.insertAt(0, "X");
	// Index 7 equals the length and appends; 99 lies beyond it and changes nothing.
	s.insertAt(7, u"Y");
	s.insertAt(99, "never");
	EXPECT_EQ(searchedText16(s), u"XabcdefY");
	s.replace(1, 3, "__");
	EXPECT_EQ(searchedText16(s), u"X__defY");
	s.replace(3, -1, u"!");
	EXPECT_EQ(searchedText16(s), u"X__!");
	s.replace(1, 2, "");
	EXPECT_EQ(searchedText16(s), u"X!");
	s.remove(0, 1);
	EXPECT_EQ(searchedText16(s), u"!");
	s.remove(5);
	s.remove(0);
	EXPECT_EQ(s.length(), 0);

	String eight("ab");
	eight.append('c', 3);
	EXPECT_STREQ(eight.text8(), "abccc");
	eight.append(u'\u00E9');
	EXPECT_TRUE(eight.isWideString());
	EXPECT_EQ(searchedText16(eight), u"abccc\u00E9");
	// Appending a part of itself.
	String self("abc");
	// The argument points into the string's own buffer, so append() must still have those
	// characters if it moves or grows that buffer.
	self.append(self.text8() + 1);
	EXPECT_STREQ(self.text8(), "abcbc");
	// Given the start of its own text, append() does nothing rather than doubling it.
	self.append(self.text8());
	EXPECT_STREQ(self.text8(), "abcbc");
}

TEST(StringEdit, ReplacingOccurrences)
{
	String s("aaa");
	// Inserted text is not searched again, otherwise replacing "a" with "aa" would not end.
	EXPECT_EQ(s.replace("a", "aa", true), 3);
	EXPECT_STREQ(s.text8(), "aaaaaa");
	String w(u"one two one");
	EXPECT_EQ(w.replace(u"one", u"1", true), 2);
	EXPECT_EQ(searchedText16(w), u"1 two 1");
	EXPECT_EQ(w.replace("TWO", "2", false, kCaseInsensitive), 1);
	EXPECT_EQ(searchedText16(w), u"1 2 1");
	EXPECT_EQ(w.replace(static_cast<const char8*>(nullptr), "x"), 0);

	String sub("aabb");
	// Unlike replace(), removal looks again at what it joined: taking the inner "ab" out of "aabb"
	// forms another, and nothing is left.
	EXPECT_TRUE(sub.removeSubString("ab", true));
	EXPECT_EQ(sub.length(), 0);
	String once("abab");
	EXPECT_TRUE(once.removeSubString("ab", false));
	EXPECT_STREQ(once.text8(), "ab");
	EXPECT_FALSE(once.removeSubString("x"));

	String chars("a-b_c");
	// A zero as replacement arrives as a blank, so the text is not cut short.
	EXPECT_TRUE(chars.replaceChars("-_", '\0'));
	EXPECT_STREQ(chars.text8(), "a b c");
	EXPECT_FALSE(chars.replaceChars("", 'x'));
	EXPECT_TRUE(chars.removeChars(" "));
	EXPECT_STREQ(chars.text8(), "abc");
	String wideChars(u"a\u00E9b");
	EXPECT_TRUE(wideChars.removeChars(u"\u00E9"));
	EXPECT_EQ(searchedText16(wideChars), u"ab");
}

TEST(StringEdit, TrimAndGroups)
{
	struct Case
	{
		const char* text;
		int32 group;
		const char* expected;
		bool changed;
	};
	// The group names what is trimmed from the ends: kNotAlpha strips the digits of "12ab34". A
	// group such as 7 trims nothing and answers false.
	const Case cases[] = {
	    {"  x  ", kSpace, "x", true}, {"x", kSpace, "x", false}, {"12ab34", kNotAlpha, "ab", true},
	    {"--a1--", kNotAlphaNum, "a1", true}, {"   ", kSpace, "", true}, {"x", 7, "x", false},
	};
	for(const Case& c : cases)
	{
		String s(c.text);
		EXPECT_EQ(s.trim(c.group), c.changed) << c.text;
		EXPECT_STREQ(s.text8(), c.expected) << c.text;
		String w(c.text);
		w.toWideString();
		EXPECT_EQ(w.trim(c.group), c.changed) << c.text;
		EXPECT_EQ(w.length(), s.length());
	}
	String g("a 1 b 2");
	// Removes throughout the text, where trim() stops at the ends.
	g.removeCharGroup(kNotAlpha);
	EXPECT_STREQ(g.text8(), "ab");
}

TEST(StringEdit, SetCharExtendsOrCuts)
{
	String s("ab");
	// Index 5 lies past the two characters, so 2 to 4 are filled with blanks. A zero inside the
	// text cuts it there, and one past the end just pads.
	EXPECT_TRUE(s.setChar8(5, 'x'));
	EXPECT_STREQ(s.text8(), "ab   x");
	String cut("abc");
	EXPECT_TRUE(cut.setChar8(1, 0));
	EXPECT_STREQ(cut.text8(), "a");
	EXPECT_EQ(cut.length(), 1);
	String pad("ab");
	EXPECT_TRUE(pad.setChar16(4, 0));
	EXPECT_STREQ(pad.text8(), "ab  ");
	String narrow("ab");
	// A character code page 0 cannot take arrives as its substitute.
	EXPECT_TRUE(narrow.setChar16(0, u'\u4E00'));
	EXPECT_STREQ(narrow.text8(), "?b");
	String w(u"ab");
	EXPECT_TRUE(w.setChar8(0, '\xA5')); // Mac Roman bullet
	EXPECT_EQ(w.getChar16(0), 0x2022);
}

TEST(StringEdit, CaseChanges)
{
	// 0xC9 comes through both changes untouched, being outside ASCII.
	String s("Hello \xC9");
	s.toUpper();
	EXPECT_STREQ(s.text8(), "HELLO \xC9");
	s.toLower();
	EXPECT_STREQ(s.text8(), "hello \xC9");
	String w(u"h\u00E9llo");
	w.toUpper();
	EXPECT_EQ(searchedText16(w), u"H\u00C9LLO");
	w.toLowerAt(1);
	EXPECT_EQ(searchedText16(w), u"H\u00E9LLO");
	w.toLowerAt(10);
	EXPECT_EQ(w.length(), 5);
}
