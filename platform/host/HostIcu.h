#pragma once
// ICU, loaded when the host layer first needs it rather than with every program: a run that
// converts, compares and maps only ASCII text and formats no date (a list-only run) maps none of
// its libraries. The functions are ICU's own, found under the names its headers give them
// (with the library's version); the host layer calls them through these tables only.

#include <unicode/ubrk.h>
#include <unicode/ucal.h>
#include <unicode/ucnv.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/ulocdata.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace Quillmark::Host::Icu {

// The common library (libicuuc): conversions, case mapping, normalization, breaks, locales.
struct Common
{
	decltype(&::u_strFromUTF8) strFromUTF8;
	decltype(&::u_strToUTF8WithSub) strToUTF8WithSub;
	decltype(&::u_strToUpper) strToUpper;
	decltype(&::u_strToLower) strToLower;
	decltype(&::u_strCaseCompare) strCaseCompare;
	decltype(&::u_strFoldCase) strFoldCase;
	decltype(&::ucnv_open) converterOpen;
	decltype(&::ucnv_close) converterClose;
	decltype(&::ucnv_reset) converterReset;
	decltype(&::ucnv_setToUCallBack) setToUCallBack;
	decltype(&::ucnv_setFromUCallBack) setFromUCallBack;
	decltype(&::ucnv_setSubstChars) setSubstChars;
	decltype(&::ucnv_toUChars) toUChars;
	decltype(&::ucnv_fromUChars) fromUChars;
	decltype(&::UCNV_TO_U_CALLBACK_STOP) toUCallbackStop;
	decltype(&::UCNV_FROM_U_CALLBACK_STOP) fromUCallbackStop;
	decltype(&::UCNV_FROM_U_CALLBACK_SUBSTITUTE) fromUCallbackSubstitute;
	decltype(&::unorm2_getNFCInstance) nfcInstance;
	decltype(&::unorm2_getNFDInstance) nfdInstance;
	decltype(&::unorm2_getNFKCInstance) nfkcInstance;
	decltype(&::unorm2_getNFKDInstance) nfkdInstance;
	decltype(&::unorm2_normalize) normalize;
	decltype(&::ubrk_open) breakOpen;
	decltype(&::ubrk_close) breakClose;
	decltype(&::ubrk_setText) breakSetText;
	decltype(&::ubrk_following) breakFollowing;
	decltype(&::ubrk_isBoundary) breakIsBoundary;
	decltype(&::uloc_getDefault) defaultLocale;
};

// The internationalisation library (libicui18n): calendars, date formats, locale data.
struct International
{
	decltype(&::ucal_getHostTimeZone) hostTimeZone;
	decltype(&::ucal_open) calendarOpen;
	decltype(&::ucal_close) calendarClose;
	decltype(&::ucal_clear) calendarClear;
	decltype(&::ucal_setDateTime) calendarSetDateTime;
	decltype(&::ucal_getMillis) calendarGetMillis;
	decltype(&::ucal_setMillis) calendarSetMillis;
	decltype(&::ucal_get) calendarGet;
	decltype(&::udat_open) formatOpen;
	decltype(&::udat_close) formatClose;
	decltype(&::udat_format) format;
	decltype(&::udat_parse) parse;
	decltype(&::ulocdata_getMeasurementSystem) measurementSystem;
};

// Loaded at the first call, once for the process; null when the library or one of its
// functions cannot be found, which is said once on standard error: the callers then fail as
// they do where ICU answers with an error.
const Common* common();
const International* international();
// The common library's functions once common() has loaded them, else null: never loads it.
const Common* loadedCommon();

} // namespace Quillmark::Host::Icu
