/*
 * Represents a calendar date as one Julian day number and derives everything else from it. Getters
 * split the number with fromJulian(); setters split it, replace one field and rebuild it with
 * toJulian(), which answers 0 for a date that doesn't exist. Comparison, hashing and both stored
 * forms use the number directly. The nested Modifier offers the same operations through the IDate
 * and IDateModifier interfaces by forwarding to its date.
 */
#include "base/CmDate.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/String.h"
#include "files/FStream.h"
#include "platform/host/HostDateFormat.h"

#include <ctime>

namespace Quillmark {

SW_DEFINE_CLASS(CmDate, CmObject)

namespace {

FUnknown* newDateInterface()
{
	return (new CmDate)->getModifier();
}

// Both interface ids get the same factory, matching queryInterface(), which answers either id with
// the one modifier.
MetaClass gDateById(nullptr, newDateInterface, &IDate::iid);
MetaClass gDateModifierById(nullptr, newDateInterface, &IDateModifier::iid);

const uint32 kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Day of the year on which each month starts in a common year, so March is 31 + 28 + 1 = 60.
// firstDayOfMonth() corrects for leap years.
const uint32 kFirstDays[12] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

const char16* const kDayNames[7] = {u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday", u"Sunday"};
const char16* const kMonthNames[12] = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                                       u"July",    u"August",   u"September", u"October", u"November", u"December"};
const char16* const kDayNamesUpper[7] = {u"MONDAY", u"TUESDAY", u"WEDNESDAY", u"THURSDAY", u"FRIDAY", u"SATURDAY", u"SUNDAY"};
const char16* const kMonthNamesUpper[12] = {u"JANUARY", u"FEBRUARY", u"MARCH",     u"APRIL",   u"MAY",      u"JUNE",
                                            u"JULY",    u"AUGUST",   u"SEPTEMBER", u"OCTOBER", u"NOVEMBER", u"DECEMBER"};

struct Fields
{
	uint32 year;
	uint32 month;
	uint32 day;
};

// Works in quarter days and in years that begin in March, which puts the leap day at the end. For
// 2451545, t is 2921703, c is 19, ya is 99, s is 307 and mm is 10, giving 1 January 2000. Numbers
// below 1721120, 1 March of year 0, wrap the unsigned subtraction and have no meaningful fields.
Fields fromJulian(int32 dayNumber)
{
	uint32 t = 4u * uint32(dayNumber) - 6884477u;
	uint32 c = t / 146097u;
	uint32 r = (t % 146097u) | 3u;
	uint32 ya = r / 1461u;
	uint32 s = ((r % 1461u) + 4u) / 4u;
	uint32 u = 5u * s - 3u;
	uint32 mm = u / 153u;
	Fields fields;
	fields.day = ((u % 153u) + 5u) / 5u;
	fields.year = 100u * c + ya;
	if(mm < 10u)
		fields.month = mm + 3u;
	else
	{
		// January and February belong to the March-based year before, so the calendar year is one
		// higher.
		fields.month = mm - 9u;
		fields.year++;
	}
	return fields;
}

// Whole-text lookup of an upper-cased name, from the last entry to the first.
int32 findName(const char16* name, const char16* const* table, int32 count)
{
	if(!name)
		return 0;
	String upper(name);
	upper.toUpper();
	// The whole name has to match: "march" finds 3 in the month table, "Mar" finds nothing and
	// gives 0.
	for(int32 i = count - 1; i >= 0; i--)
		if(upper.compare(ConstString(table[i]), kCaseSensitive) == 0)
			return i + 1;
	return 0;
}

const CmDate* asDate(const CmObject* other)
{
	if(other && other->isTypeOf(CmDate::kClassName, true))
		return static_cast<const CmDate*>(other);
	return nullptr;
}

} // namespace

// Takes a day of the year, or with year 0 an offset from kEpochDay. Years 1 to 100 mean 1901 to
// 2000. The day isn't limited to its year, so day 367 of 2000 is 1 January 2001.
CmDate::CmDate(uint32 day, uint32 year)
{
	if(year == 0)
	{
		dayNumber = int32(uint32(kEpochDay) + day);
		return;
	}
	if(year <= 100)
		year += 1900;
	uint32 y = year - 1;
	// Adds the day to the number of the last day of the previous year. For day 1 of 2000, y is
	// 1999 and the sum is 1 + 693960 + 36159 + 1721425 = 2451545.
	dayNumber = int32(day + (y / 100u) * 146097u / 4u + (y % 100u) * 1461u / 4u + 1721425u);
}

// Finds the last such weekday strictly before the reference. From a Wednesday (3), Monday (1) lies
// 2 days back and Friday (5) lies 5 back; Wednesday itself goes back a full week.
CmDate::CmDate(const CmDate& reference, int32 weekday)
{
	if(weekday < 1 || weekday > 7)
		return;
	int32 own = int32(reference.getDayOfWeek());
	int32 back = (own - weekday + 7) % 7;
	if(back == 0)
		back = 7;
	dayNumber = reference.dayNumber - back;
}

tresult CmDate::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IDate::iid || iid == IDateModifier::iid)
	{
		// The caller gets a reference to the whole date, since the modifier is a member of it, and
		// has to release it.
		addRef();
		*obj = static_cast<IDateModifier*>(&modifier);
		return ResultOk;
	}
	return FObject::queryInterface(iid, obj);
}

bool CmDate::isEqual(const CmObject* other) const
{
	if(const CmDate* date = asDate(other))
		return date->dayNumber == dayNumber;
	return CmObject::isEqual(other);
}

int32 CmDate::compare(const CmObject* other) const
{
	// Compared rather than subtracted, so distant numbers can't overflow.
	if(const CmDate* date = asDate(other))
		return dayNumber == date->dayNumber ? 0 : (dayNumber > date->dayNumber ? 1 : -1);
	return CmObject::compare(other);
}

// Equal dates share a bucket, as isEqual() requires. The cast keeps a negative number from giving
// a negative remainder, and a zero table size avoids the division.
uint32 CmDate::hash(uint32 tableSize) const
{
	return tableSize ? uint32(dayNumber) % tableSize : 0;
}

bool CmDate::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	uint32 value = 0;
	if(!stream || !stream->readInt32u(value))
		return false;
	dayNumber = int32(value);
	return true;
}

bool CmDate::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && stream->writeInt32u(uint32(dayNumber));
}

// For 1 January 2000, y becomes 1999 and shifted 10, so the sum is 1 + 306 + 693960 + 36159 +
// 1721119 = 2451545.
int32 CmDate::toJulian(uint32 d, uint32 m, uint32 y)
{
	if(m < 1 || m > 12 || d == 0)
		return 0;
	// Has to precede the day check, because the century decides whether 29 February exists.
	if(y < 100)
		y += 1900;
	if(d > uint32(daysInMonth(m, y)))
		return 0;
	uint32 shifted;
	if(m < 3)
	{
		y -= 1;
		shifted = m + 9;
	}
	else
		shifted = m - 3;
	// The first division gives the days before the month, counted from March: 0 for March, 31 for
	// April, 61 for May.
	return int32(d + (153u * shifted + 2u) / 5u + (y / 100u) * 146097u / 4u + (y % 100u) * 1461u / 4u + 1721119u);
}

int32 CmDate::monthFromName(const char16* name)
{
	return findName(name, kMonthNamesUpper, 12);
}

int32 CmDate::weekdayFromName(const char16* name)
{
	return findName(name, kDayNamesUpper, 7);
}

// 1900 is a common year, 2000 a leap year.
bool CmDate::isLeapYear(uint32 year)
{
	return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A month outside 1 to 12 has 0 days. The year is used as given, without adding a century.
int32 CmDate::daysInMonth(uint32 month, uint32 year)
{
	if(month < 1 || month > 12)
		return 0;
	if(month == 2 && isLeapYear(year))
		return 29;
	return int32(kMonthLengths[month - 1]);
}

bool CmDate::isValidDate(uint32 day, uint32 month, uint32 year)
{
	return month >= 1 && month <= 12 && day >= 1 && day <= uint32(daysInMonth(month, year));
}

const char16* CmDate::dayName(int32 weekday)
{
	return weekday >= 1 && weekday <= 7 ? kDayNames[weekday - 1] : nullptr;
}

const char16* CmDate::monthName(int32 month)
{
	return month >= 1 && month <= 12 ? kMonthNames[month - 1] : nullptr;
}

uint32 CmDate::getDay() const
{
	return fromJulian(dayNumber).day;
}

uint32 CmDate::getMonth() const
{
	return fromJulian(dayNumber).month;
}

uint32 CmDate::getYear() const
{
	return fromJulian(dayNumber).year;
}

void CmDate::getDate(uint32& month, uint32& day, uint32& year) const
{
	// Split once for all three fields, where the single getters each repeat the work.
	Fields fields = fromJulian(dayNumber);
	month = fields.month;
	day = fields.day;
	year = fields.year;
}

uint32 CmDate::getDayOfYear() const
{
	uint32 y = getYear() - 1;
	if(y < 100)
		y += 1900;
	// Subtracts the last day of the previous year: for 1 February 2000 that is 2451576 - 2451544 =
	// 32.
	return uint32(dayNumber) - ((y / 100u) * 146097u / 4u + (y % 100u) * 1461u / 4u + 1721425u);
}

// Runs from 1 for Monday to 7 for Sunday, the numbering dayName() expects: 2451545 leaves 5, so 1
// January 2000 is 6, a Saturday. A negative number has a negative remainder in C++, hence the
// correction.
uint32 CmDate::getDayOfWeek() const
{
	int32 rest = dayNumber % 7;
	if(rest < 0)
		rest += 7;
	return uint32(rest + 1);
}

uint32 CmDate::firstDayOfMonth(uint32 month) const
{
	if(month < 1 || month > 12)
		return 0;
	uint32 first = kFirstDays[month - 1];
	if(month >= 3 && isLeapYear())
		first++;
	return first;
}

// A day the current month doesn't have is refused and the date stays as it was.
bool CmDate::setDay(uint32 day)
{
	Fields fields = fromJulian(dayNumber);
	if(day == 0 || day > uint32(daysInMonth(fields.month, fields.year)))
		return false;
	dayNumber = toJulian(day, fields.month, fields.year);
	return true;
}

bool CmDate::setMonth(uint32 month)
{
	if(month < 1 || month > 12)
		return false;
	Fields fields = fromJulian(dayNumber);
	dayNumber = toJulian(fields.day, month, fields.year);
	return true;
}

bool CmDate::setYear(uint32 year)
{
	if(year < 100)
		year += 1900;
	Fields fields = fromJulian(dayNumber);
	// 29 February can't move to a common year: setting 2001 fails and leaves the date unchanged.
	if(fields.day > uint32(daysInMonth(fields.month, year)))
		return false;
	dayNumber = toJulian(fields.day, fields.month, year);
	return true;
}

void CmDate::setToday()
{
	std::time_t now = std::time(nullptr);
	std::tm local{};
	if(!::localtime_r(&now, &local))
	{
		std::time_t first = 1;
		::localtime_r(&first, &local);
	}
	// tm_mon counts from 0 and tm_year from 1900. The fields are local time, so the result depends
	// on the time zone.
	dayNumber = toJulian(uint32(local.tm_mday), uint32(local.tm_mon + 1), uint32(local.tm_year + 1900));
}

bool CmDate::toLocalizedString(String& out, int32 style) const
{
	Fields fields = fromJulian(dayNumber);
	Host::LocalDateTime moment;
	moment.year = int32(fields.year);
	moment.month = int32(fields.month);
	moment.day = int32(fields.day);
	// Style 1 is medium and 2 is long; any other value falls back to short.
	int32 dateStyle = style == 1 ? Host::kStyleMedium : (style == 2 ? Host::kStyleLong : Host::kStyleShort);
	std::u16string text;
	Host::formatLocalDateTime(moment, dateStyle, Host::kStyleNone, text);
	out.assign(text.c_str());
	return true;
}

// Only the short style is parsed. Text that fails to parse leaves the date alone.
bool CmDate::fromLocalizedString(const char16* text)
{
	Host::LocalDateTime moment;
	if(!Host::parseLocalDateTime(text, Host::kStyleShort, Host::kStyleNone, moment))
		return false;
	if(moment.month >= 1 && moment.month <= 12 && moment.day >= 1)
		dayNumber = toJulian(uint32(moment.day), uint32(moment.month), uint32(moment.year));
	else
		dayNumber = 0;
	return true;
}

// Like the other getters here, accepts a null pointer and still reports 0.
int32 CmDate::Modifier::getDay(int32* day)
{
	if(day)
		*day = int32(date.getDay());
	return 0;
}

int32 CmDate::Modifier::getMonth(int32* month)
{
	if(month)
		*month = int32(date.getMonth());
	return 0;
}

int32 CmDate::Modifier::getYear(int32* year)
{
	if(year)
		*year = int32(date.getYear());
	return 0;
}

int32 CmDate::Modifier::setToday()
{
	date.setToday();
	return 0;
}

int32 CmDate::Modifier::toString(int32 style, char16* buffer)
{
	if(!buffer)
		return 1;
	String text;
	date.toLocalizedString(text, style);
	// The interface carries no buffer size, so the limit is fixed here and callers must provide
	// room for it.
	text.copyTo16(buffer, 0, 127);
	return 0;
}

bool CmDate::writeAttributes(FAttributes& attributes)
{
	attributes.setInt64("Julian", dayNumber);
	return true;
}

// A missing value leaves the date unchanged and gives false.
bool CmDate::readAttributes(FAttributes& attributes)
{
	uint32 value = 0;
	if(!attributes.getUInt32("Julian", value))
		return false;
	dayNumber = int32(value);
	return true;
}

} // namespace Quillmark
