#include "platform/host/HostDateFormat.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>

#include <cstdlib>
#include <ctime>
#include <mutex>

namespace Quillmark::Host {

namespace {

// The zone id of TZ ("America/New_York", ":UTC"), else the host's zone.
std::u16string localZoneId()
{
	const char* tz = std::getenv("TZ");
	if(tz && *tz == ':')
		tz++;
	std::u16string id;
	if(tz && *tz)
	{
		for(const char* c = tz; *c; c++)
			id.push_back(char16(static_cast<unsigned char>(*c)));
		return id;
	}
	UChar buffer[128];
	UErrorCode status = U_ZERO_ERROR;
	int32_t length = ucal_getHostTimeZone(buffer, 128, &status);
	if(U_FAILURE(status) || length <= 0 || length > 127)
		return u"UTC";
	return std::u16string(reinterpret_cast<const char16*>(buffer), size_t(length));
}

UDateFormatStyle formatStyle(int32 style)
{
	switch(style)
	{
	case kStyleShort: return UDAT_SHORT;
	case kStyleMedium: return UDAT_MEDIUM;
	case kStyleLong: return UDAT_LONG;
	case kStyleFull: return UDAT_FULL;
	default: return UDAT_NONE;
	}
}

struct Calendar
{
	explicit Calendar(const std::u16string& zone)
	{
		UErrorCode status = U_ZERO_ERROR;
		calendar = ucal_open(reinterpret_cast<const UChar*>(zone.c_str()), int32_t(zone.size()), uloc_getDefault(),
		                     UCAL_GREGORIAN, &status);
		if(U_FAILURE(status))
		{
			if(calendar)
				ucal_close(calendar);
			calendar = nullptr;
		}
	}
	~Calendar()
	{
		if(calendar)
			ucal_close(calendar);
	}
	UCalendar* calendar = nullptr;
};

struct Formatter
{
	Formatter(int32 dateStyle, int32 timeStyle, const std::u16string& zone)
	{
		UErrorCode status = U_ZERO_ERROR;
		format = udat_open(formatStyle(timeStyle), formatStyle(dateStyle), uloc_getDefault(),
		                   reinterpret_cast<const UChar*>(zone.c_str()), int32_t(zone.size()), nullptr, 0, &status);
		if(U_FAILURE(status))
		{
			if(format)
				udat_close(format);
			format = nullptr;
		}
	}
	~Formatter()
	{
		if(format)
			udat_close(format);
	}
	UDateFormat* format = nullptr;
};

} // namespace

bool formatLocalDateTime(const LocalDateTime& moment, int32 dateStyle, int32 timeStyle, std::u16string& text)
{
	std::u16string zone = localZoneId();
	Calendar calendar(zone);
	Formatter formatter(dateStyle, timeStyle, zone);
	if(!calendar.calendar || !formatter.format)
		return false;
	UErrorCode status = U_ZERO_ERROR;
	ucal_clear(calendar.calendar);
	ucal_setDateTime(calendar.calendar, moment.year, moment.month - 1, moment.day, moment.hour, moment.minute,
	                 int32_t(moment.second), &status);
	UDate when = ucal_getMillis(calendar.calendar, &status);
	if(U_FAILURE(status))
		return false;
	UChar buffer[256];
	int32_t length = udat_format(formatter.format, when, buffer, 256, nullptr, &status);
	if(U_FAILURE(status) || length < 0)
		return false;
	text.assign(reinterpret_cast<const char16*>(buffer), size_t(length < 256 ? length : 255));
	return true;
}

bool parseLocalDateTime(const char16* text, int32 dateStyle, int32 timeStyle, LocalDateTime& moment)
{
	if(!text)
		return false;
	int32_t length = 0;
	while(text[length])
		length++;
	std::u16string zone = localZoneId();
	Formatter formatter(dateStyle, timeStyle, zone);
	Calendar calendar(zone);
	if(!formatter.format || !calendar.calendar)
		return false;
	UErrorCode status = U_ZERO_ERROR;
	int32_t position = 0;
	UDate when = udat_parse(formatter.format, reinterpret_cast<const UChar*>(text), length, &position, &status);
	if(U_FAILURE(status) || position != length)
		return false;
	ucal_setMillis(calendar.calendar, when, &status);
	moment.year = ucal_get(calendar.calendar, UCAL_EXTENDED_YEAR, &status);
	moment.month = ucal_get(calendar.calendar, UCAL_MONTH, &status) + 1;
	moment.day = ucal_get(calendar.calendar, UCAL_DATE, &status);
	moment.hour = ucal_get(calendar.calendar, UCAL_HOUR_OF_DAY, &status);
	moment.minute = ucal_get(calendar.calendar, UCAL_MINUTE, &status);
	moment.second = ucal_get(calendar.calendar, UCAL_SECOND, &status) +
	                ucal_get(calendar.calendar, UCAL_MILLISECOND, &status) / 1000.0;
	return U_SUCCESS(status);
}

bool localZoneHasDaylightSaving()
{
	static std::mutex zoneLock;
	std::lock_guard<std::mutex> guard(zoneLock);
	::tzset();
	return ::daylight != 0;
}

} // namespace Quillmark::Host
