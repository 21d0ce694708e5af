/*
 * Pins the conversions from text to bool, integers, floating point and strings, and the splitting
 * of text into pieces. The forms that take a view move it past the characters they used, so a
 * caller can go on parsing, and the tests check the rest as well as the value. A failure leaves
 * bool and floating-point targets alone but sets integers to zero.
 */
#include "core/FromText.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Core;

TEST(FromTextTest, BooleansMatchAPrefixIgnoringCase)
{
	const char* text = " TRUE\n";
	StringView view(text);
	bool value = false;
	ASSERT_TRUE(fromText(view, value));
	EXPECT_TRUE(value);
	// The word's four characters are used; the blanks around it were trimmed.
	EXPECT_EQ(view.data(), text + 5);
	EXPECT_TRUE(view.empty());

	// No word boundary is needed: "1" is used and "0" stays, just as "FaLsEhood" below leaves
	// "hood".
	StringView ten("10");
	value = false;
	ASSERT_TRUE(fromText(ten, value));
	EXPECT_TRUE(value);
	EXPECT_EQ(ten.toString(), "0");

	StringView falseWord("FaLsEhood");
	value = true;
	ASSERT_TRUE(fromText(falseWord, value));
	EXPECT_FALSE(value);
	EXPECT_EQ(falseWord.toString(), "hood");

	// Unknown words, blank text and a word cut short all fail, and the target keeps its value.
	for(const char* bad : {"yes", "", " \t\r\n", "tru"})
	{
		SCOPED_TRACE(bad);
		StringView view2(bad);
		value = true;
		EXPECT_FALSE(fromText(view2, value));
		EXPECT_TRUE(value);
	}
}

TEST(FromTextTest, IntegersWrapAndStopAtTheFirstNonDigit)
{
	uint8 small = 7;
	EXPECT_TRUE(fromText("300", 3, small));
	// The value wraps to the width of the target without an error: 300 - 256 = 44.
	EXPECT_EQ(small, 44);

	uint32 unsignedValue = 7;
	StringView minus("-5");
	EXPECT_FALSE(fromText(minus, unsignedValue));
	// The failed conversion still writes: the 7 is replaced by 0.
	EXPECT_EQ(unsignedValue, 0u);

	int32 signedValue = 0;
	// Blanks are trimmed at both ends before parsing, so the rest is "abc" without the trailing
	// space.
	StringView withLetters(" -42abc ");
	ASSERT_TRUE(fromText(withLetters, signedValue));
	EXPECT_EQ(signedValue, -42);
	EXPECT_EQ(withLetters.toString(), "abc");

	int16 plus = 9;
	// A minus is accepted for signed types, a leading plus is not.
	StringView plusText("+5");
	EXPECT_FALSE(fromText(plusText, plus));
	EXPECT_EQ(plus, 0);

	int8 wrapped = 0;
	EXPECT_TRUE(fromText("-129", 4, wrapped));
	// -129 + 256 = 127.
	EXPECT_EQ(wrapped, 127);

	uint64 big = 0;
	EXPECT_TRUE(fromText("18446744073709551615", 20, big));
	EXPECT_EQ(big, 18446744073709551615ull);
	int64 bigSigned = 0;
	EXPECT_TRUE(fromText("-9223372036854775808", 20, bigSigned));
	EXPECT_EQ(bigSigned, INT64_MIN);
	// Too large for 64 bits, yet still reported as a success, so the result can't be used to
	// detect overflow.
	EXPECT_TRUE(fromText("99999999999999999999", 20, big));
}

TEST(FromTextTest, FloatsUseTheCConversion)
{
	double value = 5;
	StringView text(" 1.5e2xyz");
	ASSERT_TRUE(fromText(text, value));
	EXPECT_EQ(value, 150.0);
	EXPECT_EQ(text.toString(), "xyz");

	// The comma ends the number, so just the 2 is read.
	StringView comma("2,5");
	ASSERT_TRUE(fromText(comma, value));
	EXPECT_EQ(value, 2.0);

	float f = 3.0f;
	StringView word("abc");
	EXPECT_FALSE(fromText(word, f));
	EXPECT_EQ(f, 3.0f);
	StringView blank("  ");
	EXPECT_FALSE(fromText(blank, f));
	EXPECT_EQ(f, 3.0f);
}

// Blanks inside the text stay. Blank input succeeds with an empty string, so the result does not
// tell whether there was any content.
TEST(FromTextTest, TextIsTrimmedAndAlwaysAccepted)
{
	String value = "old";
	StringView text("  a b \r\n");
	EXPECT_TRUE(fromText(text, value));
	EXPECT_EQ(value, "a b");
	StringView blank(" \t");
	EXPECT_TRUE(fromText(blank, value));
	EXPECT_EQ(value, "");
}

TEST(FromTextTest, SplitTextKeepsOrSkipsEmptyPieces)
{
	auto texts = [](const std::vector<StringView>& pieces) {
		std::vector<std::string> result;
		for(StringView piece : pieces)
			result.push_back(piece.toString());
		return result;
	};
	using Texts = std::vector<std::string>;
	// Three delimiters make four pieces, including the empty one after the last delimiter.
	EXPECT_EQ(texts(splitText("a||b|", '|', false)), (Texts{"a", "", "b", ""}));
	EXPECT_EQ(texts(splitText("a||b|", '|', true)), (Texts{"a", "b"}));
	EXPECT_EQ(texts(splitText("abc", '|', false)), (Texts{"abc"}));
	// Empty text still counts as one empty piece, unless empty pieces are skipped.
	EXPECT_EQ(texts(splitText("", '|', false)), (Texts{""}));
	EXPECT_TRUE(splitText("", '|', true).empty());
	// The copying form cuts at any of several delimiters.
	EXPECT_EQ(splitText(std::string("a,b;;c"), std::string(",;"), false), (Texts{"a", "b", "", "c"}));
	EXPECT_EQ(splitText(std::string("a,b;;c"), std::string(",;"), true), (Texts{"a", "b", "c"}));
	EXPECT_EQ(splitText(std::string(), std::string(","), false), (Texts{""}));
}
