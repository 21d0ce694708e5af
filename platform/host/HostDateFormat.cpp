#include "platform/host/HostDateFormat.h"

#include "platform/host/HostIcu.h"

#include <unicode/uvernum.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace Quillmark::Host {

namespace {

// The zone id of TZ ("America/New_York", ":UTC"), else the host's zone.
std::u16string localZoneId(const Icu::International& icu)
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
	int32_t length = icu.hostTimeZone(buffer, 128, &status);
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

// The locale ICU takes for its default, as it takes it where it is not loaded yet: the C
// library's messages category, else the first of LC_ALL, LC_MESSAGES and LANG that is set, less
// its code set, "C" and "POSIX" being "en_US_POSIX". Empty for one with a variant ("@..."),
// whose name ICU makes of its own.
std::string defaultLocaleId()
{
	if(const Icu::Common* icu = Icu::loadedCommon())
		return icu->defaultLocale();
	auto plain = [](const char* id) { return !id || std::strcmp(id, "C") == 0 || std::strcmp(id, "POSIX") == 0; };
	const char* id = std::setlocale(LC_MESSAGES, nullptr);
	if(plain(id))
	{
		id = std::getenv("LC_ALL");
		if(!id && !(id = std::getenv("LC_MESSAGES")))
			id = std::getenv("LANG");
	}
	if(plain(id))
		return "en_US_POSIX";
	std::string text(id);
	if(text.find('@') != std::string::npos)
		return std::string();
	text.erase(std::min(text.find('.'), text.size()));
	return text == "C" || text == "POSIX" ? "en_US_POSIX" : text;
}

// The short date ("M/d/yy") or the medium time ("h:mm:ss a") alone, as ICU writes them for
// American English and the POSIX locale (since ICU 72, with a narrow no-break space before the
// day period): written here, so that a time stamp needs no ICU. False for any other locale or
// style, which ICU formats.
bool formatPlainEnglish(const LocalDateTime& moment, int32 dateStyle, int32 timeStyle, std::u16string& text)
{
#if U_ICU_VERSION_MAJOR_NUM >= 72
	const bool date = dateStyle == kStyleShort && timeStyle == kStyleNone;
	const bool time = dateStyle == kStyleNone && timeStyle == kStyleMedium;
	// A moment ICU's calendar would first move (a day past its month's end, a time past its day)
	// or write in the Julian calendar is ICU's too.
	static constexpr int32 kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
	const bool leap = moment.year % 4 == 0 && (moment.year % 100 != 0 || moment.year % 400 == 0);
	if((!date && !time) || moment.year < 1600 || moment.month < 1 || moment.month > 12 || moment.day < 1 ||
	   moment.day > kDays[moment.month - 1] - (moment.month == 2 && !leap ? 1 : 0) || moment.hour < 0 || moment.hour > 23 ||
	   moment.minute < 0 || moment.minute > 59 || moment.second < 0 || moment.second >= 60)
		return false;
	const std::string locale = defaultLocaleId();
	if(locale != "en_US_POSIX" && locale != "en_US")
		return false;
	char buffer[64];
	if(date)
		std::snprintf(buffer, sizeof buffer, "%d/%d/%02d", moment.month, moment.day, moment.year % 100);
	else
		std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d", moment.hour % 12 == 0 ? 12 : moment.hour % 12, moment.minute,
		              int32(moment.second));
	text.assign(buffer, buffer + std::strlen(buffer));
	if(time)
		text += moment.hour < 12 ? u"\u202FAM" : u"\u202FPM";
	return true;
#else
	(void)moment;
	(void)dateStyle;
	(void)timeStyle;
	(void)text;
	return false;
#endif
}

struct Calendar
{
	Calendar(const Icu::International& icu, const std::u16string& zone) : icu(icu)
	{
		UErrorCode status = U_ZERO_ERROR;
		calendar = icu.calendarOpen(reinterpret_cast<const UChar*>(zone.c_str()), int32_t(zone.size()),
		                            Icu::common()->defaultLocale(), UCAL_GREGORIAN, &status);
		if(U_FAILURE(status))
		{
			if(calendar)
				icu.calendarClose(calendar);
			calendar = nullptr;
		}
	}
	~Calendar()
	{
		if(calendar)
			icu.calendarClose(calendar);
	}
	const Icu::International& icu;
	UCalendar* calendar = nullptr;
};

struct Formatter
{
	Formatter(const Icu::International& icu, int32 dateStyle, int32 timeStyle, const std::u16string& zone) : icu(icu)
	{
		UErrorCode status = U_ZERO_ERROR;
		format = icu.formatOpen(formatStyle(timeStyle), formatStyle(dateStyle), Icu::common()->defaultLocale(),
		                        reinterpret_cast<const UChar*>(zone.c_str()), int32_t(zone.size()), nullptr, 0, &status);
		if(U_FAILURE(status))
		{
			if(format)
				icu.formatClose(format);
			format = nullptr;
		}
	}
	~Formatter()
	{
		if(format)
			icu.formatClose(format);
	}
	const Icu::International& icu;
	UDateFormat* format = nullptr;
};

} // namespace

bool formatLocalDateTime(const LocalDateTime& moment, int32 dateStyle, int32 timeStyle, std::u16string& text)
{
	if(formatPlainEnglish(moment, dateStyle, timeStyle, text))
		return true;
	const Icu::International* icu = Icu::international();
	if(!icu)
		return false;
	std::u16string zone = localZoneId(*icu);
	Calendar calendar(*icu, zone);
	Formatter formatter(*icu, dateStyle, timeStyle, zone);
	if(!calendar.calendar || !formatter.format)
		return false;
	UErrorCode status = U_ZERO_ERROR;
	icu->calendarClear(calendar.calendar);
	icu->calendarSetDateTime(calendar.calendar, moment.year, moment.month - 1, moment.day, moment.hour, moment.minute,
	                         int32_t(moment.second), &status);
	UDate when = icu->calendarGetMillis(calendar.calendar, &status);
	if(U_FAILURE(status))
		return false;
	UChar buffer[256];
	int32_t length = icu->format(formatter.format, when, buffer, 256, nullptr, &status);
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
	const Icu::International* icu = Icu::international();
	if(!icu)
		return false;
	std::u16string zone = localZoneId(*icu);
	Formatter formatter(*icu, dateStyle, timeStyle, zone);
	Calendar calendar(*icu, zone);
	if(!formatter.format || !calendar.calendar)
		return false;
	UErrorCode status = U_ZERO_ERROR;
	int32_t position = 0;
	UDate when = icu->parse(formatter.format, reinterpret_cast<const UChar*>(text), length, &position, &status);
	if(U_FAILURE(status) || position != length)
		return false;
	icu->calendarSetMillis(calendar.calendar, when, &status);
	moment.year = icu->calendarGet(calendar.calendar, UCAL_EXTENDED_YEAR, &status);
	moment.month = icu->calendarGet(calendar.calendar, UCAL_MONTH, &status) + 1;
	moment.day = icu->calendarGet(calendar.calendar, UCAL_DATE, &status);
	moment.hour = icu->calendarGet(calendar.calendar, UCAL_HOUR_OF_DAY, &status);
	moment.minute = icu->calendarGet(calendar.calendar, UCAL_MINUTE, &status);
	moment.second = icu->calendarGet(calendar.calendar, UCAL_SECOND, &status) +
	                icu->calendarGet(calendar.calendar, UCAL_MILLISECOND, &status) / 1000.0;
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
