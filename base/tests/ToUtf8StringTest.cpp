#include "base/ToUtf8String.h"

#include <gtest/gtest.h>

using namespace Quillmark;

TEST(ToUtf8String, Utf16Conversion)
{
	const char16 pair[] = {u'a', 0xD83D, 0xDE00, 0};
	EXPECT_EQ(utf16ToUtf8(pair, 3), "a\xF0\x9F\x98\x80");
	EXPECT_EQ(utf16ToUtf8(u"\u00FC\u20AC", 2), "\xC3\xBC\xE2\x82\xAC");
	EXPECT_EQ(utf16ToUtf8(pair, 0), "");
	// Unpaired surrogates give nothing rather than part of the text.
	const char16 highThenLetter[] = {u'x', 0xD83D, u'a'};
	EXPECT_EQ(utf16ToUtf8(highThenLetter, 3), "");
	const char16 lowAlone[] = {0xDE00, u'a'};
	EXPECT_EQ(utf16ToUtf8(lowAlone, 2), "");
	EXPECT_EQ(utf16ToUtf8(pair, 2), "") << "a high surrogate cut off at the end";
}

TEST(ToUtf8String, FrameworkStrings)
{
	EXPECT_EQ(toUtf8String(String(u"B\u00FCcher")), "B\xC3\xBC" "cher");
	// 8-bit texts are copied byte for byte, whatever their code page.
	EXPECT_EQ(toUtf8String(String("B\x9F" "cher")), "B\x9F" "cher");
	EXPECT_EQ(toUtf8String(String()), "");
}
