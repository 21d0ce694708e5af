#include "base/CmTime.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmDate.h"
#include "base/String.h"
#include "base/values/ValueTexts.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "files/FStream.h"
#include "platform/host/HostDateFormat.h"

#include <ctime>

namespace Quillmark {

SW_DEFINE_CLASS(CmTime, CmObject)

namespace {

FUnknown* newTimeInterface()
{
	return static_cast<ITime*>(new CmTime);
}

MetaClass gTimeById(nullptr, newTimeInterface, &ITime::iid);

const CmTime* asTime(const CmObject* other)
{
	if(other && other->isTypeOf(CmTime::kClassName, true))
		return static_cast<const CmTime*>(other);
	return nullptr;
}

uint32 secondsOfDay(uint32 hour, uint32 minute, uint32 second)
{
	return hour * 3600u + minute * 60u + second;
}

// Seconds since the epoch of a time of day on a date.
uint32 onDay(const CmDate& date, uint32 secondOfDay)
{
	return uint32(date.getDayNumber() - CmDate::kEpochDay) * CmTime::kSecondsPerDay + secondOfDay;
}

uint32 fromWallClock(const CmDate& date, uint32 hour, uint32 minute, uint32 second)
{
	uint32 t = onDay(date, secondsOfDay(hour, minute, second));
	if(CmTime::isDaylightSavingTime(t))
		t -= 3600;
	return t;
}

} // namespace

CmTime::CmTime(const CmDate& date, int32 hour, int32 minute, int32 second)
: seconds(fromWallClock(date, uint32(hour), uint32(minute), uint32(second)))
{
}

CmTime::CmTime(const CmDate& date, const CmTime& timeOfDay)
: seconds(fromWallClock(date, timeOfDay.getHour(), timeOfDay.getMinute(), timeOfDay.getSecond()))
{
}

CmTime::CmTime(const CmTime& other) : CmObject(other), ITime(), seconds(other.getWallClockSeconds())
{
}

tresult CmTime::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, ITime)
	return FObject::queryInterface(iid, obj);
}

bool CmTime::isEqual(const CmObject* other) const
{
	if(const CmTime* time = asTime(other))
		return time->seconds == seconds;
	return CmObject::isEqual(other);
}

int32 CmTime::compare(const CmObject* other) const
{
	if(const CmTime* time = asTime(other))
		return seconds == time->seconds ? 0 : (seconds > time->seconds ? 1 : -1);
	return CmObject::compare(other);
}

uint32 CmTime::hash(uint32 tableSize) const
{
	return tableSize ? seconds % tableSize : 0;
}

bool CmTime::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	uint32 value = 0;
	if(!stream || !stream->readInt32u(value))
		return false;
	seconds = value;
	return true;
}

bool CmTime::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	return stream && stream->writeInt32u(seconds);
}

CmObject* CmTime::clone() const
{
	auto* copy = new CmTime;
	copy->seconds = seconds;
	return copy;
}

bool CmTime::isDaylightSavingTime(uint32 t)
{
	if(!Host::localZoneHasDaylightSaving())
		return false;
	uint32 year = CmDate(int32(uint32(CmDate::kEpochDay) + t / kSecondsPerDay)).getYear();
	return dstStart(year) <= t && t < dstEnd(year);
}

uint32 CmTime::dstStart(uint32 year)
{
	static const char16* const sunday = u"Sunday";
	if(year > 1986)
	{
		CmDate lastSunday(CmDate(31, 3, year), sunday);
		return onDay(CmDate(lastSunday.getDayNumber() + 7), 7200);
	}
	if(year == 1975)
		return onDay(CmDate(23, 2, 1975), 7200);
	if(year == 1974)
		return onDay(CmDate(6, 1, 1974), 7200);
	return onDay(CmDate(CmDate(30, 4, year), sunday), 7200);
}

uint32 CmTime::dstEnd(uint32 year)
{
	return onDay(CmDate(CmDate(31, 10, year), u"Sunday"), 3600);
}

uint32 CmTime::getWallClockSeconds() const
{
	return isDaylightSavingTime(seconds) ? seconds + 3600 : seconds;
}

uint32 CmTime::getHour() const
{
	return (getWallClockSeconds() % kSecondsPerDay) / 3600;
}

uint32 CmTime::getMinute() const
{
	return (getWallClockSeconds() % kSecondsPerDay % 3600) / 60;
}

uint32 CmTime::getSecond() const
{
	return getWallClockSeconds() % 60;
}

void CmDate::setFromTime(const CmTime& time)
{
	dayNumber = int32(time.getWallClockSeconds() / CmTime::kSecondsPerDay + uint32(kEpochDay));
}

int32 CmTime::getHour(int32* hour)
{
	if(hour)
		*hour = int32(getHour());
	return 0;
}

int32 CmTime::getMinute(int32* minute)
{
	if(minute)
		*minute = int32(getMinute());
	return 0;
}

int32 CmTime::getSecond(int32* second)
{
	if(second)
		*second = int32(getSecond());
	return 0;
}

int32 CmTime::setNow()
{
	std::time_t now = std::time(nullptr);
	std::tm local{};
	if(!::localtime_r(&now, &local))
	{
		std::time_t first = 1;
		::localtime_r(&first, &local);
	}
	seconds = secondsOfDay(uint32(local.tm_hour), uint32(local.tm_min), uint32(local.tm_sec));
	return 0;
}

int32 CmTime::getDate(FUnknown* date)
{
	if(!date)
		return ResultInvalidArgument;
	void* face = nullptr;
	if(date->queryInterface(FObject::getFUnknownID(), &face) != ResultOk || !face)
		return ResultInvalidArgument;
	FObject* object = static_cast<FObject*>(static_cast<IDependent*>(face));
	if(object->release() == 0 || !object->isTypeOf(CmDate::kClassName, true))
		return ResultInvalidArgument;
	static_cast<CmDate*>(static_cast<CmObject*>(object))->setFromTime(*this);
	return ResultOk;
}

bool CmTime::toLocalizedString(String& out, int32 style) const
{
	CmDate date;
	date.setFromTime(*this);
	if(seconds < kSecondsPerDay)
		date.setToday();
	Host::LocalDateTime moment;
	moment.year = int32(date.getYear());
	moment.month = int32(date.getMonth());
	moment.day = int32(date.getDay());
	moment.hour = int32(getHour());
	moment.minute = int32(getMinute());
	moment.second = getSecond();
	std::u16string text;
	Host::formatLocalDateTime(moment, Host::kStyleNone, style, text);
	out.assign(text.c_str());
	return true;
}

bool CmTime::fromLocalizedString(const String& text)
{
	String copy(text);
	const char16* wide = copy.text16();
	static const int32 styles[] = {Host::kStyleFull, Host::kStyleLong, Host::kStyleMedium, Host::kStyleShort,
	                               Host::kStyleNone};
	Host::LocalDateTime moment;
	bool parsed = false;
	for(int32 style : styles)
		if(Host::parseLocalDateTime(wide, Host::kStyleNone, style, moment))
		{
			parsed = true;
			break;
		}
	if(!parsed)
		return false;
	uint32 second = uint32(moment.second);
	if(moment.year == 1970 && moment.month == 1 && moment.day == 1)
		seconds = secondsOfDay(uint32(moment.hour), uint32(moment.minute), second);
	else
		seconds = fromWallClock(CmDate(uint32(moment.day), uint32(moment.month), uint32(moment.year)),
		                        uint32(moment.hour), uint32(moment.minute), second);
	return true;
}

void CmTime::toSpanText(String& out, int32 flags) const
{
	formatDurationText(out, seconds, flags != 0);
}

bool CmTime::formatGmtText(const CmDate& date, const CmTime& time, String& out)
{
	static const char8* const days[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
	static const char8* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
	                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
	uint32 month = date.getMonth();
	uint32 ofDay = time.seconds % kSecondsPerDay;
	out.printf("%s, %02d %s %d %02d:%02d:%02d GMT", days[date.getDayOfWeek() - 1], int32(date.getDay()),
	           month >= 1 && month <= 12 ? months[month - 1] : "", int32(date.getYear()), int32(ofDay / 3600),
	           int32(ofDay % 3600 / 60), int32(ofDay % 60));
	return true;
}

const char16* CmTime::unitWord(UnitWord which)
{
	// Made on first use: no static initialiser depends on another's order.
	static const FString context = makeTranslationContext(__FILE__);
	static const TranslatedString words[] = {{u"hour", context.text8()},   {u"hours", context.text8()},
	                                         {u"minute", context.text8()}, {u"minutes", context.text8()},
	                                         {u"second", context.text8()}, {u"seconds", context.text8()}};
	int32 index = static_cast<int32>(which);
	if(index < 0 || index > 5)
		index = 5;
	return words[index].text();
}

bool CmTime::writeAttributes(FAttributes& attributes)
{
	attributes.setInt64("Seconds", seconds);
	return true;
}

bool CmTime::readAttributes(FAttributes& attributes)
{
	return attributes.getUInt32("Seconds", seconds);
}

} // namespace Quillmark
