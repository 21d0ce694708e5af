// What the host layer writes without loading ICU (ASCII text, well-formed UTF-16 in UTF-8, the
// short date and the medium time of American English and the POSIX locale) is what ICU writes
// for the same input, compared with ICU called directly.
#include "platform/host/HostDateFormat.h"
#include "platform/host/HostText.h"

#include <gtest/gtest.h>

#include <unicode/ucnv.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

namespace Quillmark::Host {

namespace hosticu_test {

std::u16string icuCase(const std::u16string& text, bool upper)
{
	char16_t out[256];
	UErrorCode status = U_ZERO_ERROR;
	const int32_t length = (upper ? u_strToUpper : u_strToLower)(out, 256, text.data(), int32_t(text.size()), "", &status);
	return std::u16string(out, size_t(U_SUCCESS(status) ? length : 0));
}

std::u16string icuFold(const std::u16string& text)
{
	char16_t out[256];
	UErrorCode status = U_ZERO_ERROR;
	const int32_t length = u_strFoldCase(out, 256, text.data(), int32_t(text.size()), U_FOLD_CASE_DEFAULT, &status);
	return std::u16string(out, size_t(U_SUCCESS(status) ? length : 0));
}

// UTF-8 as ICU writes it, or nothing where it refuses the text.
std::string icuUtf8(const std::u16string& text, bool lossy, bool& refused)
{
	char out[1024];
	UErrorCode status = U_ZERO_ERROR;
	int32_t length = 0;
	u_strToUTF8WithSub(out, 1024, &length, text.data(), int32_t(text.size()), lossy ? '?' : U_SENTINEL, nullptr, &status);
	refused = U_FAILURE(status);
	return refused ? std::string() : std::string(out, size_t(length));
}

// The moment as ICU's formatter of the default locale writes it, in the style given.
std::u16string icuFormatted(const LocalDateTime& moment, UDateFormatStyle date, UDateFormatStyle time)
{
	UErrorCode status = U_ZERO_ERROR;
	UDateFormat* format = udat_open(time, date, nullptr, u"UTC", -1, nullptr, 0, &status);
	UCalendar* calendar = ucal_open(u"UTC", -1, nullptr, UCAL_GREGORIAN, &status);
	ucal_clear(calendar);
	ucal_setDateTime(calendar, moment.year, moment.month - 1, moment.day, moment.hour, moment.minute, int32_t(moment.second),
	                 &status);
	char16_t out[256];
	const int32_t length = udat_format(format, ucal_getMillis(calendar, &status), out, 256, nullptr, &status);
	ucal_close(calendar);
	udat_close(format);
	return U_SUCCESS(status) ? std::u16string(out, size_t(length)) : u"(failed)";
}

// How many of a set of moments the host layer writes otherwise than ICU as a short date or a
// medium time once the variable is set (or none of the locale's variables, for a null value).
int stampsUnlikeIcusIn(const char* name, const char* value)
{
	for(const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
		::unsetenv(variable);
	if(value)
		::setenv(name, value, 1);
	::setenv("TZ", "UTC", 1);
	const LocalDateTime moments[] = {{2027, 1, 2, 5, 49, 40}, {2000, 12, 31, 0, 0, 0},  {2009, 9, 9, 12, 0, 9},
	                                 {1999, 2, 28, 11, 59, 59}, {2024, 2, 29, 13, 5, 7}, {2100, 10, 10, 23, 30, 0}};
	int unlike = 0;
	for(const LocalDateTime& moment : moments)
	{
		std::u16string date, time;
		formatLocalDateTime(moment, kStyleShort, kStyleNone, date);
		formatLocalDateTime(moment, kStyleNone, kStyleMedium, time);
		for(const auto& [ours, icus] : {std::pair(date, icuFormatted(moment, UDAT_SHORT, UDAT_NONE)),
		                                std::pair(time, icuFormatted(moment, UDAT_NONE, UDAT_MEDIUM))})
			if(ours != icus)
			{
				// The message of the failed check.
				std::fprintf(stderr, "'%s' where ICU writes '%s'\n", std::string(ours.begin(), ours.end()).c_str(),
				             std::string(icus.begin(), icus.end()).c_str());
				unlike++;
			}
	}
	return unlike;
}

const std::u16string kAsciiTexts[] = {u"", u"a", u"Z", u"KPXSound", u"vqa", u"Mixed Case 123 !@#[]{}~", u"\x01\x1F\x7F tabs\t"};

} // namespace hosticu_test

using namespace hosticu_test;

TEST(HostIcu, AsciiMapsComparesAndNormalizesAsIcuDoes)
{
	for(const std::u16string& text : kAsciiTexts)
	{
		SCOPED_TRACE(std::string(text.begin(), text.end()));
		EXPECT_EQ(toUpper(text.data(), text.size()), icuCase(text, true));
		EXPECT_EQ(toLower(text.data(), text.size()), icuCase(text, false));
		EXPECT_EQ(foldCase(text.data(), text.size()), icuFold(text));
		std::u16string normal;
		EXPECT_TRUE(normalizeText(NormalizationForm::NFKD, text.data(), text.size(), normal));
		EXPECT_EQ(normal, text);
		for(const std::u16string& other : kAsciiTexts)
		{
			UErrorCode status = U_ZERO_ERROR;
			const int32_t icu = u_strCaseCompare(text.data(), int32_t(text.size()), other.data(), int32_t(other.size()),
			                                     U_FOLD_CASE_DEFAULT, &status);
			EXPECT_EQ(caseInsensitiveCompare(text.data(), text.size(), other.data(), other.size()), (icu > 0) - (icu < 0))
			    << std::string(other.begin(), other.end());
		}
	}
	// The single-byte sets take ASCII as it is, both ways.
	for(TextEncoding encoding : {kTextEncodingMacRoman, kTextEncodingWindowsLatin1, kTextEncodingASCII})
	{
		const std::string bytes = "Plain\x01 ASCII~\x7F";
		std::u16string decoded;
		ASSERT_TRUE(decodeText(encoding, bytes.data(), bytes.size(), decoded));
		EXPECT_EQ(decoded, std::u16string(bytes.begin(), bytes.end()));
		std::string encoded;
		ASSERT_TRUE(encodeText(encoding, decoded.data(), decoded.size(), encoded, false));
		EXPECT_EQ(encoded, bytes);
	}
}

TEST(HostIcu, Utf16IsWrittenInUtf8AsIcuWritesIt)
{
	const std::u16string texts[] = {u"ascii", u"caf\u00E9", u"\u3053\u3093\u306B\u3061\u306F", u"5:49:40\u202FAM",
	                                u"pair \U0001F3B9 end", u"\uFFFD\uFFFF\u0800\u07FF", u"lone \xD800 high",
	                                u"lone \xDC00 low", u"ends high \xD83C", u"swapped \xDF39\xD83C"};
	for(const std::u16string& text : texts)
		for(bool lossy : {false, true})
		{
			bool refused = false;
			const std::string expected = icuUtf8(text, lossy, refused);
			std::string encoded;
			EXPECT_EQ(encodeText(kTextEncodingUTF8, text.data(), text.size(), encoded, lossy), !refused) << expected;
			if(!refused)
				EXPECT_EQ(encoded, expected);
		}
}

// In a process of its own for each locale, where ICU has not yet taken its default locale from
// the environment: the stamps the host layer writes by itself are the ones ICU writes there.
TEST(HostIcu, ShortDatesAndMediumTimesAreIcusOwnInTheDefaultLocale)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const struct
	{
		const char* name;
		const char* value;
	} environments[] = {{"LANG", nullptr}, {"LANG", "C.UTF-8"}, {"LANG", "POSIX"}, {"LANG", "en_US.UTF-8"},
	                    {"LC_ALL", "en_US"}, {"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "ja_JP.UTF-8"}};
	for(const auto& environment : environments)
	{
		SCOPED_TRACE(std::string(environment.name) + "=" + (environment.value ? environment.value : "(unset)"));
		EXPECT_EXIT(std::exit(stampsUnlikeIcusIn(environment.name, environment.value)), ::testing::ExitedWithCode(0), "");
	}
}

} // namespace Quillmark::Host
