/*
 * Checks CmDate against known day numbers, where 0 stands for an invalid date. Dates are built
 * from day, month and year, from a day of the year, and from names, then converted back. The
 * setters, the four-byte stored form and the localized text follow, and several failed calls are
 * checked for leaving the old date in place.
 */
#include "base/CmDate.h"

#include "ZoneScope.h"
#include "archive/FNewArchive.h"
#include "base/String.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

TEST(CmDate, JulianDays)
{
	CmDate newYear(1, 1, 2000);
	EXPECT_EQ(newYear.getDayNumber(), 2451545);
	EXPECT_EQ(newYear.getDayOfWeek(), 6u);
	EXPECT_EQ(std::u16string(newYear.getDayName()), u"Saturday");
	EXPECT_EQ(CmDate(31, 12, 99).getDayNumber(), 2451544);
	EXPECT_EQ(CmDate(29, 2, 1900).getDayNumber(), 0);
	EXPECT_NE(CmDate(29, 2, 2000).getDayNumber(), 0);
	EXPECT_EQ(CmDate(0, 1, 2000).getDayNumber(), 0);
	EXPECT_EQ(CmDate(1, 13, 2000).getDayNumber(), 0);
	EXPECT_EQ(CmDate(1, 0u).getDayNumber(), 2415387);
	// Year 100 here counts from 1900 and gives 1 January 2000, while 101 agrees with what the
	// day-month-year form makes of 101.
	EXPECT_EQ(CmDate(1, 100u).getDayNumber(), 2451545);
	EXPECT_EQ(CmDate(1, 101u).getDayNumber(), CmDate(1, 1, 101).getDayNumber());
	EXPECT_EQ(CmDate(60, 2000u).getDayNumber(), CmDate(29, 2, 2000).getDayNumber());

	// Every day of a few centuries comes back as itself.
	for(int32 day = 2415386; day < 2415386 + 150 * 366; day += 13)
	{
		CmDate date(day);
		EXPECT_EQ(CmDate(date.getDay(), date.getMonth(), date.getYear()).getDayNumber(), day);
		CmDate byDayOfYear(date.getDayOfYear(), date.getYear());
		EXPECT_EQ(byDayOfYear.getDayNumber(), day);
	}
	CmDate march(1, 3, 2004);
	// 2004 is a leap year: 31 + 29 + 1 = 61.
	EXPECT_EQ(march.getDayOfYear(), 61u);
	EXPECT_EQ(march.firstDayOfMonth(), 61u);
	EXPECT_EQ(march.firstDayOfMonth(2), 32u);
	EXPECT_EQ(march.firstDayOfMonth(13), 0u);
}

TEST(CmDate, NamesAndWeekdays)
{
	EXPECT_EQ(CmDate::monthFromName(u"march"), 3);
	EXPECT_EQ(CmDate::monthFromName(u"MaRcH"), 3);
	EXPECT_EQ(CmDate::monthFromName(u"Mar"), 0);
	EXPECT_EQ(CmDate::weekdayFromName(u"sunday"), 7);
	EXPECT_EQ(CmDate::monthName(0), nullptr);
	EXPECT_EQ(CmDate(1, u"July", 2000).getMonth(), 7u);
	EXPECT_EQ(CmDate(1, u"Juli", 2000).getDayNumber(), 0);

	CmDate sunday(2, 1, 2000);
	ASSERT_EQ(sunday.getDayOfWeek(), 7u);
	// The weekday form looks strictly backwards: from a Sunday, Sunday is 7 days earlier and
	// Monday 6.
	EXPECT_EQ(CmDate(sunday, u"Sunday").getDayNumber(), sunday.getDayNumber() - 7);
	EXPECT_EQ(CmDate(sunday, 1).getDayNumber(), sunday.getDayNumber() - 6);
	EXPECT_EQ(CmDate(sunday, 8).getDayNumber(), 0);
	EXPECT_EQ(CmDate(sunday, u"Someday").getDayNumber(), 0);
}

TEST(CmDate, Setters)
{
	CmDate date(31, 1, 2001);
	// setMonth checks the month alone, so 31 January becomes an invalid date although the call
	// returns true.
	EXPECT_TRUE(date.setMonth(2));
	EXPECT_EQ(date.getDayNumber(), 0);
	EXPECT_FALSE(date.setMonth(13));

	CmDate february(10, 2, 2001);
	EXPECT_FALSE(february.setDay(30));
	EXPECT_EQ(february.getDay(), 10u);
	EXPECT_FALSE(february.setDay(0));
	EXPECT_TRUE(february.setDay(28));

	CmDate leap(29, 2, 2000);
	EXPECT_FALSE(leap.setYear(2001));
	EXPECT_EQ(leap.getYear(), 2000u);
	// Year 4 is read as 1904, a leap year, so 29 February survives.
	EXPECT_TRUE(leap.setYear(4));
	EXPECT_EQ(leap.getYear(), 1904u);

	CmDate january(1, 1, 2001);
	IDateModifier* face = january.getModifier();
	// Through the interface 0 means success and 1 refusal.
	EXPECT_EQ(face->setDay(30), 0);
	EXPECT_EQ(face->setMonth(2), 0);
	EXPECT_EQ(face->setDay(31), 1);
}

TEST(CmDate, BinaryForm)
{
	CmDate date(1, 1, 2000);
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(date.write(archive));
	}
	ASSERT_EQ(stream.getSize(), 4);
	const uint8 expected[4] = {0x59, 0x68, 0x25, 0x00};
	EXPECT_EQ(std::memcmp(stream.getData(), expected, 4), 0);
	stream.seek(0, IBStream::kSeekSet);
	CmDate back;
	FNewArchive reader(&stream, false);
	EXPECT_TRUE(back.read(reader));
	EXPECT_TRUE(back.isEqual(&date));
	CmDate keeps(5);
	// The four bytes are used up, so this read fails and must not touch the 5.
	EXPECT_FALSE(keeps.read(reader));
	EXPECT_EQ(keeps.getDayNumber(), 5);
}

TEST(CmDate, LocalizedText)
{
	ZoneScope zone("UTC");
	CmDate date(1, 1, 2000);
	String text;
	EXPECT_TRUE(date.toLocalizedString(text, 2));
	EXPECT_NE(std::string(text.text8()).find("2000"), std::string::npos) << text.text8();
	EXPECT_TRUE(date.toLocalizedString(text, 0));
	CmDate back;
	EXPECT_TRUE(back.fromLocalizedString(text.text16()));
	EXPECT_EQ(back.getDayNumber(), date.getDayNumber()) << text.text8();
	CmDate untouched(7);
	EXPECT_FALSE(untouched.fromLocalizedString(u"not a date"));
	EXPECT_EQ(untouched.getDayNumber(), 7);

	char16 buffer[129];
	// Index 128 is a guard: toString may fill at most the 128 characters before it.
	buffer[128] = u'#';
	EXPECT_EQ(date.getModifier()->toString(1, buffer), 0);
	EXPECT_EQ(buffer[128], u'#');
	EXPECT_GT(strlen16(buffer), 0u);
}
