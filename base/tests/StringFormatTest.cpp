/*
 * Covers turning values into String text and reading them back: printf in both widths, number
 * formatting, scanning, trailing numbers, variants and attributes. Most checks pair a text with
 * its exact result, since the rules lie in the edges: where output is cut, which digits are
 * dropped, and what a failed scan leaves behind. FakeAttributes stands in for a real container in
 * the last test.
 */
#include "archive/IAttributes.h"
#include "base/FVariant.h"
#include "base/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

using namespace Quillmark;

namespace {

std::u16string formattedText16(const String& s)
{
	// Copies length() units instead of stopping at a zero, so a wrong length would show in the
	// comparison.
	return std::u16string(s.text16(), s.length());
}

// A container that keeps integers and 8-bit texts.
class FakeAttributes : public IAttributes
{
public:
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	// The count is fixed, for the object lives on the test's stack and release() must not delete
	// it.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult setValue(AttrID id, const FVariant& value) override
	{
		values[id] = value;
		return ResultOk;
	}
	tresult queueValue(AttrID, const FVariant&) override { return ResultFalse; }
	tresult setBinaryValue(AttrID, const void*, uint32, bool) override { return ResultFalse; }
	tresult getValue(AttrID id, FVariant& value) override
	{
		auto it = values.find(id);
		if(it == values.end())
			return ResultFalse;
		value = it->second;
		return ResultOk;
	}
	tresult unqueueValue(AttrID, FVariant&) override { return ResultFalse; }
	int32 getQueueCount(AttrID) override { return 0; }
	tresult rewindQueue(AttrID) override { return ResultFalse; }
	tresult rewindAllQueues() override { return ResultOk; }
	tresult getBinaryValue(AttrID, void*, uint32) override { return ResultFalse; }
	uint32 getBinaryValueSize(AttrID) override { return 0; }

	std::map<std::string, FVariant> values;
};

} // namespace

TEST(StringFormat, PrintfLimits)
{
	std::string longText(5000, 'x');
	String s;
	// Too long a text is cut, not refused, and the limits differ: 4094 units here, 4095 in the
	// wide call.
	s.printf("%s", longText.c_str());
	EXPECT_FALSE(s.isWideString());
	EXPECT_EQ(s.length(), 4094);
	std::u16string longWide(5000, u'y');
	s.printf(u"%s", longWide.c_str());
	EXPECT_TRUE(s.isWideString());
	EXPECT_EQ(s.length(), 4095);
}

TEST(StringFormat, Utf16Formatting)
{
	String s;
	s.printf(u"%s=%d", u"k\u00E9y", 42);
	EXPECT_EQ(formattedText16(s), u"k\u00E9y=42");
	// 2.25 lies exactly between 2.2 and 2.3 and goes to the even digit; width 5 then adds two
	// blanks.
	s.printf(u"[%5.1f|%-4u|%03lld|%x|%c]", 2.25, 7u, 5LL, 255, 'Z');
	EXPECT_EQ(formattedText16(s), u"[  2.2|7   |005|ff|Z]");
	s.printf(u"%8S|%-3s|", u"ab", u"c");
	EXPECT_EQ(formattedText16(s), u"      ab|c  |");
	// An escaped percent sign before s is changed as well.
	s.printf(u"100%%s");
	EXPECT_EQ(formattedText16(s), u"100%S");
	s.printf(u"%*d", 4, 1);
	EXPECT_EQ(formattedText16(s), u"   1");
}

TEST(StringFormat, Snprintf16IsBounded)
{
	char16 small[6];
	// A guard unit: the bound of 4 leaves out the terminator, which lands at index 4, so a buffer
	// needs one unit more than the bound.
	small[5] = 0x7777;
	EXPECT_EQ(snprintf16(small, 4, u"%s", u"abcdefgh"), 4);
	EXPECT_EQ(std::u16string(small), u"abcd");
	EXPECT_EQ(small[5], 0x7777);
	char16 any[64];
	// A negative bound does not cut the text here, so the buffer has to be large enough by itself.
	EXPECT_EQ(snprintf16(any, -1, u"%d-%d", 1, 2), 3);
	EXPECT_EQ(std::u16string(any), u"1-2");
	// A huge width cannot run past the bound either.
	EXPECT_EQ(snprintf16(small, 5, u"%999999d", 1), 5);
}

TEST(StringFormat, Numbers)
{
	String s("x");
	EXPECT_STREQ(s.fromInt64(-5).text8(), "-5");
	String w(u"x");
	EXPECT_EQ(formattedText16(w.fromInt64(-5)), u"-5");

	struct Case
	{
		double value;
		uint32 precision;
		const char* expected;
	};
	// Trailing zeros go only after the point, so 100.0 stays "100". Precision 0 cuts instead of
	// rounding, and 2.7 gives "2". 9223372036854775808 is one more than int64 can hold, so a plain
	// integer cast would not do for it.
	const Case cases[] = {
	    {2.50, 3, "2.5"},
	    {100.0, 2, "100"},
	    {1e20, 2, "100000000000000000000"},
	    {2.7, 0, "2"},
	    {-2.7, 0, "-2"},
	    {1.5, 6, "1.5"},
	    {3.0, 4, "3"},
	    {0.125, 2, "0.12"},
	    {9223372036854775808.0, 2, "9223372036854775808"},
	    {-9223372036854775808.0, 2, "-9223372036854775808"},
	    {std::numeric_limits<double>::quiet_NaN(), 3, "nan"},
	    {std::numeric_limits<double>::infinity(), 3, "inf"},
	    {-std::numeric_limits<double>::infinity(), 0, "-inf"},
	};
	for(const Case& c : cases)
	{
		String f("");
		EXPECT_STREQ(f.fromFloat(c.value, c.precision).text8(), c.expected) << c.value;
	}
	String wf;
	EXPECT_EQ(formattedText16(wf.fromFloat(2.5, 3)), u"2.5");
}

TEST(StringFormat, Scanning)
{
	int64 v = -1;
	// The last argument says whether to search on: with false, blanks may precede the number, but
	// "x42" fails and leaves v alone.
	EXPECT_TRUE(ConstString("  42").scanInt64(v, 0, false));
	EXPECT_EQ(v, 42);
	v = -1;
	EXPECT_FALSE(ConstString("x42").scanInt64(v, 0, false));
	EXPECT_EQ(v, -1);
	EXPECT_TRUE(ConstString("x42").scanInt64(v, 0, true));
	EXPECT_EQ(v, 42);
	EXPECT_TRUE(ConstString("abc-12").scanInt64(v, 0, true));
	EXPECT_EQ(v, -12);
	EXPECT_TRUE(ConstString(u"abc12").scanInt64(v, 0, true));
	EXPECT_EQ(v, 12);
	EXPECT_FALSE(ConstString("42").scanInt64(v, 2, true));
	EXPECT_FALSE(ConstString("").scanInt64(v));
	uint8 h = 0;
	// 0x1FF does not fit eight bits; the low byte is kept, as scanInt32 below keeps 1 of
	// 4294967297.
	EXPECT_TRUE(ConstString("1ff").scanHex(h, 0, false));
	EXPECT_EQ(h, 0xFF);
	double d = 0;
	EXPECT_TRUE(ConstString("0,25").scanFloat(d, 0, false));
	EXPECT_DOUBLE_EQ(d, 0.25);
	EXPECT_TRUE(ConstString(u"v=3,5").scanFloat(d, 0, true));
	EXPECT_DOUBLE_EQ(d, 3.5);
	int32 i32 = 0;
	EXPECT_TRUE(ConstString("4294967297").scanInt32(i32, 0, false));
	EXPECT_EQ(i32, 1);
	// A view is scanned only up to its length.
	EXPECT_TRUE(ConstString("1234", 2).scanInt64(v, 0, false));
	EXPECT_EQ(v, 12);
	EXPECT_TRUE(ConstString::scanInt64Text16(u"n: 7", v));
	EXPECT_EQ(v, 7);
	// A minus sign counts only directly before a digit, so the first number is 5, not -5.
	EXPECT_TRUE(ConstString("- 5 -x 6").scanInt64(v));
	EXPECT_EQ(v, 5);
	uint64 u = 0;
	// -1 is accepted and wraps to the largest uint64.
	EXPECT_TRUE(ConstString("a-1").scanUInt64(u));
	EXPECT_EQ(u, ~uint64(0));

	// A long text without a number is one pass, not one pass per position.
	std::string blanks(400000, ' ');
	blanks += "x-";
	EXPECT_FALSE(ConstString(blanks.c_str()).scanInt64(v));
	blanks += "9";
	EXPECT_TRUE(ConstString(blanks.c_str()).scanInt64(v));
	EXPECT_EQ(v, -9);
}

TEST(StringFormat, TrailingNumbers)
{
	EXPECT_EQ(ConstString("abc123").getTrailingNumberIndex(0), 3);
	// A nonzero width must equal the digit count: three digits do not match 2.
	EXPECT_EQ(ConstString("abc123").getTrailingNumberIndex(2), -1);
	EXPECT_EQ(ConstString("abc123").getTrailingNumberIndex(3), 3);
	EXPECT_EQ(ConstString("abc").getTrailingNumberIndex(0), -1);
	EXPECT_EQ(ConstString("123").getTrailingNumberIndex(0), 0);
	EXPECT_EQ(ConstString("take 12").getTrailingNumber(-1), 12);
	EXPECT_EQ(ConstString("take").getTrailingNumber(-1), -1);

	struct Case
	{
		const char* text;
		uint32 width;
		uint32 minNumber;
		bool onlyFormat;
		const char* expected;
	};
	// Without a number, the separator and 1 are appended. The width pads with zeros (9 + 1 gives
	// 010), minNumber lifts a lower result (2 becomes 5), and onlyFormat keeps the value, so 3
	// becomes 03.
	const Case cases[] = {
	    {"Take", 0, 0, false, "Take 1"},     {"Take 1", 0, 0, false, "Take 2"}, {"Take9", 0, 0, false, "Take 10"},
	    {"7", 0, 0, false, "8"},             {"Take 9", 3, 0, false, "Take 010"}, {"Take 1", 0, 5, false, "Take 5"},
	    {"Take 3", 2, 0, true, "Take 03"},
	};
	for(const Case& c : cases)
	{
		String s(c.text);
		EXPECT_TRUE(s.incrementTrailingNumber(c.width, u' ', c.minNumber, c.onlyFormat));
		EXPECT_STREQ(s.text8(), c.expected) << c.text;
		String w(c.text);
		w.toWideString();
		EXPECT_TRUE(w.incrementTrailingNumber(c.width, u' ', c.minNumber, c.onlyFormat));
		EXPECT_TRUE(w.isWideString());
		EXPECT_STREQ(w.text8(), c.expected) << "wide " << c.text;
	}
	String s("Take 1");
	EXPECT_FALSE(s.incrementTrailingNumber(33, u' '));
	EXPECT_STREQ(s.text8(), "Take 1");
}

TEST(StringFormat, Variants)
{
	String s("keep");
	EXPECT_FALSE(s.fromVariant(FVariant()));
	// A failed conversion empties the string but keeps its 8-bit width; a default String turns out
	// wide, as w shows.
	EXPECT_EQ(s.length(), 0);
	EXPECT_FALSE(s.isWideString());
	EXPECT_TRUE(s.fromVariant(FVariant(int64(42))));
	EXPECT_STREQ(s.text8(), "42");
	String w;
	EXPECT_TRUE(w.fromVariant(FVariant(int64(42))));
	EXPECT_TRUE(w.isWideString());
	EXPECT_EQ(formattedText16(w), u"42");
	EXPECT_EQ(formattedText16(String(FVariant(1.5))), u"1.5");
	EXPECT_EQ(formattedText16(String(FVariant(u"abc"))), u"abc");
	EXPECT_STREQ(String(FVariant("abc")).text8(), "abc");

	FakeAttributes attributes;
	EXPECT_TRUE(String(u"value").toAttributes(&attributes, "name"));
	String back;
	EXPECT_TRUE(back.fromAttributes(&attributes, "name"));
	EXPECT_EQ(formattedText16(back), u"value");
	EXPECT_FALSE(back.fromAttributes(&attributes, "missing"));
}
