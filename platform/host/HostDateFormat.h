#pragma once
// Local date and time texts and the local time zone, in place of the original platform's date
// formatter, time zone and locale services. Backed by ICU; the zone is that of TZ (read anew
// on every call) or else the host's.

#include "base/Types.h"

#include <string>

namespace Quillmark::Host {

// Styles of the formatter.
enum DateStyle : int32
{
	kStyleNone = -1,
	kStyleShort = 0,
	kStyleMedium = 1,
	kStyleLong = 2,
	kStyleFull = 3
};

struct LocalDateTime
{
	int32 year = 0;
	int32 month = 0; // 1-12
	int32 day = 0;
	int32 hour = 0;
	int32 minute = 0;
	double second = 0;
};

// The wall-clock moment in the local zone as text of the current locale; false when the
// formatter cannot be made.
bool formatLocalDateTime(const LocalDateTime& moment, int32 dateStyle, int32 timeStyle, std::u16string& text);
// Parses the whole text with the given styles and breaks the moment down in the local zone;
// false when the text is not read completely.
bool parseLocalDateTime(const char16* text, int32 dateStyle, int32 timeStyle, LocalDateTime& moment);

// Whether the local zone has daylight saving time at all (the C library's daylight flag).
bool localZoneHasDaylightSaving();

} // namespace Quillmark::Host
