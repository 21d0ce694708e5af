/*
 * Table-driven checks of the helpers that format sizes and durations, replace a decimal comma and
 * read version strings. The rows sit on the limits where a unit changes or an input is refused.
 */
#include "base/values/ValueTexts.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

TEST(ValueTexts, Sizes)
{
	struct Case
	{
		double size;
		const char* text;
	};
	// A unit changes only above its limit: 1024 stays in bytes, 1025 becomes KB. TB is the largest
	// unit, so 3 × 2^50 reads 3072.00 TB.
	const Case cases[] = {{0, "0 Bytes"},          {1024, "1024 Bytes"},     {1025, "1.00 KB"},
	                      {1048576, "1024.00 KB"}, {1048577, "1.00 MB"},     {3.0 * 1125899906842624.0, "3072.00 TB"}};
	for(const Case& c : cases)
	{
		String text;
		formatSizeText(text, c.size);
		EXPECT_STREQ(text.text8(), c.text) << c.size;
	}
}

TEST(ValueTexts, Durations)
{
	struct Case
	{
		uint32 seconds;
		bool coarse;
		const char* text;
	};
	// 86459 is 24 × 3600 + 59 and stays in hours, while 90000 becomes a day and an hour. The
	// coarse rows keep the two largest units.
	const Case cases[] = {{0, false, "0 seconds"},
	                      {1, false, "1 second"},
	                      {60, false, "60 seconds"},
	                      {61, false, "1 minute 1 second"},
	                      {3600, false, "1 hour"},
	                      {90000, false, "1 day 1 hour"},
	                      {86459, false, "24 hours 59 seconds"},
	                      {176461, false, "2 days 1 hour 1 minute 1 second"},
	                      {176461, true, "2 days 1 hour"},
	                      {3661, true, "1 hour 1 minute"},
	                      {4294967295u, false, "49710 days 6 hours 28 minutes 15 seconds"}};
	for(const Case& c : cases)
	{
		// The old text shows that the result replaces the string and is not appended.
		String text(u"old");
		formatDurationText(text, c.seconds, c.coarse);
		EXPECT_STREQ(text.text8(), c.text) << c.seconds;
	}
}

TEST(ValueTexts, DecimalComma)
{
	String a(u"12,5");
	replaceDecimalComma(a);
	EXPECT_STREQ(a.text8(), "12.5");
	// Only the last comma becomes a point.
	String b("1,000,5");
	replaceDecimalComma(b);
	EXPECT_STREQ(b.text8(), "1,000.5");
	String c(u"12");
	replaceDecimalComma(c);
	EXPECT_STREQ(c.text8(), "12");
}

TEST(ValueTexts, Versions)
{
	// Starting at -1 shows that parts absent from the text are set to 0.
	int32 major = -1, minor = -1, patch = -1;
	EXPECT_EQ(parseVersion(String(u"3"), major, minor, patch), 1);
	EXPECT_EQ(major, 3);
	EXPECT_EQ(minor, 0);
	EXPECT_EQ(patch, 0);
	// The result counts all four parts, though only three are handed back.
	EXPECT_EQ(parseVersion(String(u"3.1.4.1"), major, minor, patch), 4);
	EXPECT_EQ(minor, 1);
	EXPECT_EQ(patch, 4);
	EXPECT_EQ(parseVersion(String(u" 2 . 7 "), major, minor, patch), 2);
	EXPECT_EQ(major, 2);
	EXPECT_EQ(minor, 7);

	struct Case
	{
		const char16* text;
		bool ok;
		float value;
	};
	// The minor number counts tenths and the patch thousandths: 1.2.34 is 1 + 0.2 + 0.034. A minor
	// of 10 or a patch of 100 would spill into the next place and is refused.
	const Case cases[] = {{u"1.2", true, 1.2f},   {u"1.2.34", true, 1.234f}, {u"1.2.5", true, 1.205f},
	                      {u"1.10", false, 0},    {u"1.2.100", false, 0},    {u"-1.2", false, 0},
	                      {u"7", true, 7.0f}};
	for(const Case& c : cases)
	{
		float value = 0;
		EXPECT_EQ(parseVersionNumber(String(c.text), value), c.ok) << String(c.text).text8();
		if(c.ok)
			EXPECT_FLOAT_EQ(value, c.value) << String(c.text).text8();
	}
}
