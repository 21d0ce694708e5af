/*
 * Checks times kept as seconds since a fixed epoch day, with daylight saving taken out of the
 * stored number and added again for display. The tests set a time zone where the result depends on
 * it, and compare stored seconds with wall-clock hours. Others cover the text forms, the interface
 * and the four-byte binary form.
 */
#include "base/CmTime.h"

#include "ZoneScope.h"
#include "archive/FNewArchive.h"
#include "base/CmDate.h"
#include "base/String.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

namespace {

// Splits the seconds into whole days and a remainder without any zone shift: 90061 is one day
// after the epoch day, at 01:01. The raw value of a rule can so be read as a date.
std::string dateOf(uint32 seconds)
{
	CmDate date(int32(uint32(CmDate::kEpochDay) + seconds / 86400));
	char text[32];
	std::snprintf(text, sizeof text, "%u-%02u-%02u %02u:%02u", date.getYear(), date.getMonth(), date.getDay(),
	              seconds % 86400 / 3600, seconds % 3600 / 60);
	return text;
}

} // namespace

TEST(CmTime, DaylightSavingRule)
{
	struct Case
	{
		uint32 year;
		const char* start;
		const char* end;
	};
	// The ends stand at 01:00 because the seconds count standard time: that is 02:00 on the
	// daylight clock. In 1974 and 1975 the start lies in January and February.
	const Case cases[] = {{2000, "2000-04-02 02:00", "2000-10-29 01:00"}, {2001, "2001-04-01 02:00", "2001-10-28 01:00"},
	                      {2002, "2002-03-31 02:00", "2002-10-27 01:00"}, {2006, "2006-04-02 02:00", "2006-10-29 01:00"},
	                      {2004, "2004-04-04 02:00", "2004-10-24 01:00"}, {1985, "1985-04-28 02:00", "1985-10-27 01:00"},
	                      {1974, "1974-01-06 02:00", "1974-10-27 01:00"}, {1975, "1975-02-23 02:00", "1975-10-26 01:00"},
	                      {2036, "2036-04-06 02:00", "2036-10-26 01:00"}};
	for(const Case& c : cases)
	{
		EXPECT_EQ(dateOf(CmTime::dstStart(c.year)), c.start);
		EXPECT_EQ(dateOf(CmTime::dstEnd(c.year)), c.end);
	}
}

TEST(CmTime, WallClockUnderNewYork)
{
	// Has to come first, because building a time from a date already consults the zone.
	ZoneScope zone("America/New_York");
	CmTime january(CmDate(1, 1, 2000), 12, 0, 0);
	// 26159 days and 43200 seconds make 2260180800, which is beyond the int32 range, hence the
	// unsigned arithmetic.
	EXPECT_EQ(january.getSeconds(), uint32(2451545 - 2415386) * 86400u + 43200u);
	EXPECT_EQ(january.getHour(), 12u);
	EXPECT_FALSE(january.isDaylightSavingTime());

	CmTime july(CmDate(1, 7, 2000), 12, 0, 0);
	EXPECT_TRUE(july.isDaylightSavingTime());
	// Noon on the summer clock is stored as 11:00 standard time, one hour less; getHour() adds the
	// hour again and getRawHour() does not.
	EXPECT_EQ(july.getSeconds(), uint32(CmDate(1, 7, 2000).getDayNumber() - 2415386) * 86400u + 43200u - 3600u);
	EXPECT_EQ(july.getHour(), 12u);
	EXPECT_EQ(july.getRawHour(), 11u);
	CmDate back;
	back.setFromTime(july);
	EXPECT_EQ(back.getDayNumber(), CmDate(1, 7, 2000).getDayNumber());

	// The edges of the rule: the start is in, the end is out.
	uint32 start = CmTime::dstStart(2000);
	EXPECT_FALSE(CmTime::isDaylightSavingTime(start - 1));
	EXPECT_TRUE(CmTime::isDaylightSavingTime(start));
	EXPECT_TRUE(CmTime::isDaylightSavingTime(CmTime::dstEnd(2000) - 1));
	EXPECT_FALSE(CmTime::isDaylightSavingTime(CmTime::dstEnd(2000)));

	// The copy that turns stored seconds into wall-clock seconds is asked for by name.
	CmTime wall(july);
	EXPECT_EQ(wall.getSeconds(), july.getSeconds() + 3600);
	// A clone keeps the stored seconds and equals its source, while the copy constructor above
	// moved ahead by an hour.
	IPtr<CmObject> clone = owned(july.clone());
	EXPECT_TRUE(clone->isEqual(&july));

	// A time without a date is a plain time of day; the summer correction comes in only when it is
	// joined to a date.
	CmTime noon(12, 0, 0);
	CmTime onDate(CmDate(1, 7, 2000), noon);
	EXPECT_EQ(onDate.getSeconds(), july.getSeconds());
}

TEST(CmTime, NoDaylightSavingUnderUtc)
{
	ZoneScope zone("UTC");
	CmTime july(CmDate(1, 7, 2000), 12, 0, 0);
	EXPECT_FALSE(july.isDaylightSavingTime());
	EXPECT_EQ(july.getSeconds(), uint32(CmDate(1, 7, 2000).getDayNumber() - 2415386) * 86400u + 43200u);
	EXPECT_EQ(july.getHour(), 12u);
	// Without daylight saving the copy constructor has nothing to add, so here the copy is exact.
	CmTime copy(july);
	EXPECT_EQ(copy.getSeconds(), july.getSeconds());
}

TEST(CmTime, GmtText)
{
	String text;
	EXPECT_TRUE(CmTime::formatGmtText(CmDate(1, 1, 2000), CmTime(), text));
	EXPECT_STREQ(text.text8(), "Sat, 01 Jan 2000 00:00:00 GMT");
	CmTime::formatGmtText(CmDate(15, 4, 2003), CmTime(23, 5, 9), text);
	EXPECT_STREQ(text.text8(), "Tue, 15 Apr 2003 23:05:09 GMT");
	CmTime::formatGmtText(CmDate(1, 5, 2003), CmTime(), text);
	EXPECT_NE(std::string(text.text8()).find(" May "), std::string::npos);
}

TEST(CmTime, NowAndInterface)
{
	ZoneScope zone("UTC");
	CmTime now;
	EXPECT_EQ(now.setNow(), 0);
	// The current time is set without its date, so it stays below one day.
	EXPECT_LT(now.getSeconds(), 86400u);

	CmTime time(CmDate(1, 1, 2000), 8, 30, 15);
	ITime* face = &time;
	int32 hour = 0, minute = 0, second = 0;
	face->getHour(&hour);
	face->getMinute(&minute);
	face->getSecond(&second);
	EXPECT_EQ(hour, 8);
	EXPECT_EQ(minute, 30);
	EXPECT_EQ(second, 15);
	CmDate date;
	// The date travels as a general object pointer, so getDate() has to find out what it was
	// given: 0 means it was filled in, and 2 that it was null or no date.
	EXPECT_EQ(face->getDate(static_cast<IDependent*>(&date)), 0);
	EXPECT_EQ(date.getDayNumber(), 2451545);
	CmTime notADate;
	EXPECT_EQ(face->getDate(static_cast<IDependent*>(&notADate)), 2);
	EXPECT_EQ(face->getDate(nullptr), 2);

	IPtr<FUnknown> made = owned(ClassFactory::instance()->createByCID(ITime::iid));
	ASSERT_TRUE(made);
	static_cast<ITime*>(made.get())->getHour(&hour);
	EXPECT_EQ(hour, 0);
}

TEST(CmTime, BinaryForm)
{
	CmTime time(CmDate(1, 1, 2000), 0, 0, 1);
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(time.write(archive));
	}
	// The seconds are stored bare, with no class name or length in front.
	ASSERT_EQ(stream.getSize(), 4);
	uint32 stored = 0;
	std::memcpy(&stored, stream.getData(), 4);
	EXPECT_EQ(stored, time.getSeconds());
	stream.seek(0, IBStream::kSeekSet);
	FNewArchive reader(&stream, false);
	CmTime back;
	EXPECT_TRUE(back.read(reader));
	EXPECT_TRUE(back.isEqual(&time));
}

TEST(CmTime, LocalizedText)
{
	ZoneScope zone("America/New_York");
	// Stored as 13:05 standard time; the text has to show the wall clock's 14:05.
	CmTime july(CmDate(1, 7, 2000), 14, 5, 0);
	String text;
	EXPECT_TRUE(july.toLocalizedString(text, 0));
	CmTime back;
	ASSERT_TRUE(back.fromLocalizedString(text)) << text.text8();
	// The short style shows hours and minutes only, so a time of day comes back.
	EXPECT_EQ(back.getSeconds(), 14u * 3600 + 5 * 60) << text.text8();
	CmTime untouched(1, 2, 3);
	EXPECT_FALSE(untouched.fromLocalizedString(String(u"no time")));
	// A text that cannot be read leaves the old time: 3600 + 2 * 60 + 3 = 3723.
	EXPECT_EQ(untouched.getSeconds(), 3723u);
}

TEST(CmTime, SpanText)
{
	String text;
	// Units that are zero are left out, and a count of one takes the singular.
	CmTime(0, 1, 1).toSpanText(text, 0);
	EXPECT_STREQ(text.text8(), "1 minute 1 second");
	CmTime(0, 0, 30).toSpanText(text, 0);
	EXPECT_STREQ(text.text8(), "30 seconds");
}
