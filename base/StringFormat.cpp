// Formatting texts and reading numbers out of them.

#include "base/String.h"

#include "base/FVariant.h"
#include "base/IString.h"
#include "base/StringConvert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace Quillmark {

namespace {

// The UTF-16 formatter. Numbers go through the C library one conversion at a time; texts are
// copied unit by unit.
class Formatter16
{
public:
	// The limit counts the units of the result without a terminator.
	Formatter16(size_t limit) : limit(limit) {}

	void run(const char16* format, va_list arguments)
	{
		// Working on a copy leaves the caller's list where it was. The loop ends by break or by
		// its condition, so va_end below is reached on each path.
		va_list args;
		va_copy(args, arguments);
		const char16* p = format;
		while(*p && !full())
		{
			if(*p != u'%')
			{
				put(*p++);
				continue;
			}
			// Remembers the "%", so that a specification that turns out unknown or unfinished can
			// be copied as written.
			const char16* start = p++;
			std::string flags;
			while(*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0' || *p == u'\'')
				flags += static_cast<char>(*p++);
			int width = -1;
			if(*p == u'*')
			{
				width = va_arg(args, int);
				p++;
				if(width < 0)
				{
					// As in C, a negative "*" width means left alignment with the positive width.
					// INT_MIN has no positive counterpart, so INT_MAX stands in and is capped
					// below.
					flags += '-';
					width = width == INT_MIN ? INT_MAX : -width;
				}
			}
			else
				width = readNumber(p);
			// -1 means no precision. A "." without digits means 0, while a negative "*" value
			// stays negative and so counts as none.
			int precision = -1;
			if(*p == u'.')
			{
				p++;
				if(*p == u'*')
				{
					precision = va_arg(args, int);
					p++;
				}
				else
				{
					precision = readNumber(p);
					if(precision < 0)
						precision = 0;
				}
			}
			std::string lengthModifier;
			while(*p == u'h' || *p == u'l' || *p == u'L' || *p == u'q' || *p == u'j' || *p == u'z' || *p == u't')
				lengthModifier += static_cast<char>(*p++);
			// The cap keeps a single conversion from asking for a huge buffer.
			if(width > kMaxWidth)
				width = kMaxWidth;
			if(precision > kMaxWidth)
				precision = kMaxWidth;
			char16 conversion = *p;
			if(!conversion)
			{
				// A lone "%" at the end stays as written.
				while(start < p)
					put(*start++);
				break;
			}
			p++;
			bool leftAlign = flags.find('-') != std::string::npos;
			switch(conversion)
			{
			case u'%': put(u'%'); break;
			case u'S':
			{
				const char16* text = va_arg(args, const char16*);
				if(!text)
					text = u"(null)";
				size_t n = 0;
				while(text[n] && (precision < 0 || n < static_cast<size_t>(precision)))
					n++;
				putPadded(text, n, width, leftAlign);
				break;
			}
			case u's':
			{
				const char8* text = va_arg(args, const char8*);
				if(!text)
					text = "(null)";
				// The precision counts bytes here, and with one the text need not be terminated.
				// The width is applied later to the converted units.
				size_t n = precision < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(precision));
				std::u16string units;
				StringConvert::toUtf16(text, n, kCP_System, units);
				putPadded(units.data(), units.size(), width, leftAlign);
				break;
			}
			case u'c':
			case u'C':
			{
				// A character passed through "..." is promoted to int, so it must be read as one.
				auto unit = static_cast<char16>(va_arg(args, int));
				putPadded(&unit, 1, width, leftAlign);
				break;
			}
			case u'd':
			case u'i':
			case u'u':
			case u'o':
			case u'x':
			case u'X':
			{
				std::string spec = narrowSpec(flags, width, precision, lengthModifier, static_cast<char>(conversion));
				bool isSigned = conversion == u'd' || conversion == u'i';
				// The type read from the list must match the one the rebuilt specification makes
				// snprintf expect. "h" and "hh" end up in the int cases because such arguments
				// arrive promoted; the modifier stays in the specification and snprintf does the
				// narrowing.
				if(lengthModifier == "ll" || lengthModifier == "q" || lengthModifier == "j")
				{
					if(isSigned)
						putNumber(spec, va_arg(args, long long));
					else
						putNumber(spec, va_arg(args, unsigned long long));
				}
				else if(lengthModifier == "l" || lengthModifier == "z" || lengthModifier == "t")
				{
					if(isSigned)
						putNumber(spec, va_arg(args, long));
					else
						putNumber(spec, va_arg(args, unsigned long));
				}
				else if(isSigned)
					putNumber(spec, va_arg(args, int));
				else
					putNumber(spec, va_arg(args, unsigned int));
				break;
			}
			case u'f':
			case u'F':
			case u'e':
			case u'E':
			case u'g':
			case u'G':
			case u'a':
			case u'A':
			{
				// "L" is the one modifier that changes the type here; others are dropped and a
				// double is read.
				if(lengthModifier == "L")
					putNumber(narrowSpec(flags, width, precision, "L", static_cast<char>(conversion)),
					          va_arg(args, long double));
				else
					putNumber(narrowSpec(flags, width, precision, "", static_cast<char>(conversion)),
					          va_arg(args, double));
				break;
			}
			case u'p':
				// Precision and length modifier are left out, as they have no meaning for a
				// pointer.
				putNumber(narrowSpec(flags, width, -1, "", 'p'), va_arg(args, void*));
				break;
			// The argument is still consumed, so that the conversions after it read their own.
			case u'n':
				// Writing back through an argument is never honoured.
				(void)va_arg(args, void*);
				break;
			// An unknown conversion is copied from the "%" on and takes no argument of its own.
			default:
				while(start < p)
					put(*start++);
				break;
			}
		}
		va_end(args);
	}

	// Grows as the format is read; once it holds limit units, further output is dropped.
	std::u16string result;

private:
	static constexpr int kMaxWidth = 1 << 16;

	bool full() const { return result.size() >= limit; }

	void put(char16 unit)
	{
		if(!full())
			result += unit;
	}

	// Pads with spaces, even under a "0" flag, and tests the limit before each unit. Two units in
	// a width of 5 get 3 spaces, on the right when left-aligned.
	void putPadded(const char16* units, size_t n, int width, bool leftAlign)
	{
		size_t padding = width > 0 && static_cast<size_t>(width) > n ? width - n : 0;
		if(!leftAlign)
			for(size_t i = 0; i < padding && !full(); i++)
				result += u' ';
		for(size_t i = 0; i < n && !full(); i++)
			result += units[i];
		if(leftAlign)
			for(size_t i = 0; i < padding && !full(); i++)
				result += u' ';
	}

	// Returns -1 when no digit follows, so callers can tell a missing number from 0. Accumulation
	// stops once the value reaches kMaxWidth, which rules out overflow, yet all digits are
	// skipped: "99999999" stops at 99999 and returns 65536.
	static int readNumber(const char16*& p)
	{
		if(*p < u'0' || *p > u'9')
			return -1;
		long value = 0;
		while(*p >= u'0' && *p <= u'9')
		{
			if(value < kMaxWidth)
				value = value * 10 + (*p - u'0');
			p++;
		}
		return static_cast<int>(value > kMaxWidth ? kMaxWidth : value);
	}

	// Rebuilds an 8-bit specification for snprintf from the parsed parts, leaving out a negative
	// width or precision. Flags "0", width 8, modifier "ll" and conversion "x" give "%08llx".
	static std::string narrowSpec(const std::string& flags, int width, int precision, const std::string& lengthModifier,
	                              char conversion)
	{
		std::string spec = "%" + flags;
		if(width >= 0)
			spec += std::to_string(width);
		if(precision >= 0)
			spec += "." + std::to_string(precision);
		spec += lengthModifier;
		spec += conversion;
		return spec;
	}

	template <class T>
	void putNumber(const std::string& spec, T value)
	{
		char small[128];
		// snprintf returns the full length even when the buffer is too small. Under 128 the text
		// and its terminator fit; "%200d" returns 200 and is formatted again into 201 bytes.
		int n = std::snprintf(small, sizeof small, spec.c_str(), value);
		if(n < 0)
			return;
		if(static_cast<size_t>(n) < sizeof small)
		{
			// Going through unsigned char keeps bytes from 0x80 up from being sign-extended into
			// other units.
			for(int i = 0; i < n && !full(); i++)
				result += static_cast<char16>(static_cast<unsigned char>(small[i]));
			return;
		}
		std::vector<char> large(static_cast<size_t>(n) + 1);
		std::snprintf(large.data(), large.size(), spec.c_str(), value);
		for(int i = 0; i < n && !full(); i++)
			result += static_cast<char16>(static_cast<unsigned char>(large[i]));
	}

	size_t limit;
};

// A terminated 8-bit copy of a view's text from `offset` on; UTF-16 text is converted with
// code page 0.
bool scanCopy(const ConstString& text, uint32 offset, std::string& out)
{
	// An offset at or behind the end has nothing to scan and counts as a failure, like an empty
	// text.
	if(text.isEmpty() || offset >= static_cast<uint32>(text.length()))
		return false;
	if(text.isWideString())
		return StringConvert::toCodePage(static_cast<const char16*>(text.rawData()) + offset, text.length() - offset,
		                                 kCP_System, out);
	out.assign(static_cast<const char8*>(text.rawData()) + offset, text.length() - offset);
	// Cuts at an embedded 0, so that the size agrees with what the C parsers will see.
	out.resize(strnlen(out.c_str(), out.size()));
	return true;
}

// The number conversions of the scanf formats "%lld", "%llu", "%x" and "%lf": white space is
// skipped, then a number must follow. They answer where the number ended (the start when none).
const char8* parseNumber(const char8* p, long long& value)
{
	char* end = nullptr;
	// A number out of range is clamped by strtoll to the nearest limit and still counts as read.
	value = std::strtoll(p, &end, 10);
	return end;
}

const char8* parseNumber(const char8* p, unsigned long long& value)
{
	char* end = nullptr;
	// strtoull accepts a minus sign and negates in unsigned arithmetic, so "-1" reads as the
	// largest value.
	value = std::strtoull(p, &end, 10);
	return end;
}

const char8* parseNumber(const char8* p, unsigned int& value)
{
	char* end = nullptr;
	// Base 16 also accepts a leading "0x".
	value = static_cast<unsigned int>(std::strtoul(p, &end, 16));
	return end;
}

const char8* parseNumber(const char8* p, double& value)
{
	char* end = nullptr;
	// strtod also accepts forms such as "inf" and "nan", so these count as numbers too.
	value = std::strtod(p, &end);
	return end;
}

// With scanToEnd every following position is tried until one reads a number. A failed attempt
// that began on white space also rules out the positions up to the next other character (they
// skip to the same place), so a long text costs a single pass.
template <class T>
bool scanText8(const char8* text, T& value, bool scanToEnd)
{
	if(!text)
		return false;
	for(const char8* p = text; *p;)
	{
		T result{};
		// An end that differs from the start means a number was read. The output is written here
		// alone, so a failed scan leaves the caller's value as it was.
		if(parseNumber(p, result) != p)
		{
			value = result;
			return true;
		}
		if(!scanToEnd)
			break;
		const char8* next = p;
		while(ConstString::isCharWhiteSpace(*next))
			next++;
		// Behind white space the next character has failed as well, so the scan goes one past it.
		// In "  ab 7" the try at 0 fails on "a" at 2 and the next starts at 3; the one after, at
		// 4, skips the space and reads 7.
		p = next > p ? (*next ? next + 1 : next) : p + 1;
	}
	return false;
}

// Converts the whole text to 8-bit and shares the 8-bit scan, so both widths accept the same
// numbers.
template <class T>
bool scanText16(const char16* text, T& value, bool scanToEnd)
{
	if(!text)
		return false;
	std::string converted;
	if(!StringConvert::toCodePage(text, strlen16(text), kCP_System, converted))
		return false;
	return scanText8(converted.c_str(), value, scanToEnd);
}

// Sets the text to an ASCII result in the string's current width.
void assignAscii(String& target, const char* text)
{
	// An 8-bit assign would turn a UTF-16 string into an 8-bit one, so the text is widened first.
	// Copying char by char is enough because the input is ASCII.
	if(target.isWideString())
	{
		std::u16string units(text, text + std::strlen(text));
		target.assign(units.c_str());
	}
	else
		target.assign(text);
}

} // namespace

// The destination needs room for maxCount units plus a terminator. Output beyond the count is cut
// and the return value is the cut length, unlike snprintf, which reports the full one.
int32 sprintf16(char16* dst, int32 maxCount, const char16* format, va_list arguments)
{
	if(!format)
	{
		if(dst && maxCount != 0)
			dst[0] = 0;
		return 0;
	}
	// In a UTF-16 format "%s" stands for UTF-16 text (escaped or not, as the callers expect).
	std::u16string pattern(format);
	// Just the adjacent pair is changed: "%10s" or "%.3s" keeps its "s" and takes 8-bit text.
	for(size_t at = pattern.find(u"%s"); at != std::u16string::npos; at = pattern.find(u"%s", at + 2))
		pattern[at + 1] = u'S';
	Formatter16 formatter(maxCount < 0 ? static_cast<size_t>(ConstString::kMaxLength) : static_cast<size_t>(maxCount));
	formatter.run(pattern.c_str(), arguments);
	// Without a destination the call just measures, still within the limit.
	if(!dst)
		return static_cast<int32>(formatter.result.size());
	size_t n = formatter.result.size();
	std::memcpy(dst, formatter.result.data(), n * sizeof(char16));
	dst[n] = 0;
	return static_cast<int32>(n);
}

int32 snprintf16(char16* dst, int32 maxCount, const char16* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	int32 result = sprintf16(dst, maxCount, format, arguments);
	va_end(arguments);
	return result;
}

String& String::printf(const char8* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	vprintf8(format, arguments);
	va_end(arguments);
	return *this;
}

String& String::vprintf8(const char8* format, va_list arguments)
{
	// The size includes the terminator, so longer output is cut to 4094 characters. Formatting
	// into a separate buffer lets the arguments point into this string, whose text is replaced
	// only by the final assign.
	char8 text[kPrintfBufferSize8];
	if(!format || std::vsnprintf(text, sizeof text, format, arguments) < 0)
		text[0] = 0;
	return assign(text);
}

String& String::printf(const char16* format, ...)
{
	va_list arguments;
	va_start(arguments, format);
	vprintf(format, arguments);
	va_end(arguments);
	return *this;
}

String& String::vprintf(const char16* format, va_list arguments)
{
	// One unit more than the count passed on, for the terminator. As in vprintf8, the old text
	// stays readable while the arguments are formatted.
	std::vector<char16> text(kPrintfBufferSize16 + 1);
	sprintf16(text.data(), kPrintfBufferSize16, format, arguments);
	return assign(text.data());
}

// The longest result, the smallest int64, takes 20 characters and a terminator. The string keeps
// its width.
String& String::fromInt64(int64 value)
{
	char text[32];
	std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
	assignAscii(*this, text);
	return *this;
}

String& String::fromFloat(double value, uint32 precision)
{
	char text[512];
	double magnitude = std::fabs(value);
	constexpr double kTwoTo63 = 9223372036854775808.0;
	// Whole numbers are written as integers, without a decimal point. With precision 0 a fraction
	// is cut toward zero, so 2.7 gives "2". Zero ends here too, which keeps it away from the
	// logarithm below; a NaN fails the comparison and goes on.
	if(magnitude <= kTwoTo63 && (precision == 0 || std::round(value) == value))
	{
		// 2^63 itself has no int64 form; it is written from its unsigned form.
		if(value >= kTwoTo63)
			std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(value));
		else
			std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
		assignAscii(*this, text);
		return *this;
	}
	if(!std::isfinite(value))
	{
		std::snprintf(text, sizeof text, "%lf", value);
		assignAscii(*this, text);
		return *this;
	}
	// Estimates how many decimals a double can carry. For 123.456 the logarithm cuts to 2, which
	// leaves 14 decimals; with precision 6 that is more than asked for, so 6 are used, while with
	// precision 20 the 14 stand.
	int digits = magnitude >= 1 ? static_cast<int>(std::log10(magnitude)) : static_cast<int>(1 - std::log10(magnitude));
	int decimals = 16 - digits;
	// The estimate turns negative for very large or very small values, and then the requested
	// precision counts, up to 400.
	if(decimals < 0 || static_cast<uint32>(decimals) > precision)
		decimals = static_cast<int>(precision > 400 ? 400 : precision);
	char format[32];
	// Builds the real format in a first step; 6 decimals give "%.6lf".
	std::snprintf(format, sizeof format, "%s%dlf", "%.", decimals);
	// A finite double has at most 309 digits before the point, so 330 extra leaves room for sign,
	// point and terminator.
	std::vector<char> large(static_cast<size_t>(decimals) + 330);
	std::snprintf(large.data(), large.size(), format, value);
	size_t length = std::strlen(large.data());
	// Trailing zeros may go only when there is a point; otherwise "100" would lose its own.
	// "1.500000" becomes "1.5", and "0.000000" loses its zeros and then the point, leaving "0".
	if(std::strchr(large.data(), '.'))
	{
		while(length > 1 && large[length - 1] == '0')
			large[--length] = 0;
		if(length > 1 && large[length - 1] == '.')
			large[--length] = 0;
	}
	assignAscii(*this, large.data());
	return *this;
}

// Scanning

bool ConstString::scanInt64Text8(const char8* text, int64& value, bool scanToEnd)
{
	// The type of this variable selects the parseNumber overload, here the signed decimal one.
	long long result = 0;
	if(!scanText8(text, result, scanToEnd))
		return false;
	value = result;
	return true;
}

bool ConstString::scanInt64Text16(const char16* text, int64& value, bool scanToEnd)
{
	long long result = 0;
	if(!scanText16(text, result, scanToEnd))
		return false;
	value = result;
	return true;
}

bool ConstString::scanUInt64Text8(const char8* text, uint64& value, bool scanToEnd)
{
	unsigned long long result = 0;
	if(!scanText8(text, result, scanToEnd))
		return false;
	value = result;
	return true;
}

bool ConstString::scanUInt64Text16(const char16* text, uint64& value, bool scanToEnd)
{
	unsigned long long result = 0;
	if(!scanText16(text, result, scanToEnd))
		return false;
	value = result;
	return true;
}

bool ConstString::scanHexText8(const char8* text, uint8& value, bool scanToEnd)
{
	unsigned int result = 0;
	if(!scanText8(text, result, scanToEnd))
		return false;
	// Keeps the low 8 bits: "1FF" gives 0xFF.
	value = static_cast<uint8>(result);
	return true;
}

bool ConstString::scanHexText16(const char16* text, uint8& value, bool scanToEnd)
{
	unsigned int result = 0;
	if(!scanText16(text, result, scanToEnd))
		return false;
	value = static_cast<uint8>(result);
	return true;
}

// The offset counts units of the stored text. The scan runs on a copy, so neither the text nor its
// width changes.
bool ConstString::scanInt64(int64& value, uint32 offset, bool scanToEnd) const
{
	std::string text;
	return scanCopy(*this, offset, text) && scanInt64Text8(text.c_str(), value, scanToEnd);
}

bool ConstString::scanUInt64(uint64& value, uint32 offset, bool scanToEnd) const
{
	std::string text;
	return scanCopy(*this, offset, text) && scanUInt64Text8(text.c_str(), value, scanToEnd);
}

bool ConstString::scanInt32(int32& value, uint32 offset, bool scanToEnd) const
{
	int64 result = 0;
	if(!scanInt64(result, offset, scanToEnd))
		return false;
	// Keeps the low 32 bits instead of clamping: 4294967297 reads as 1.
	value = static_cast<int32>(static_cast<uint64>(result));
	return true;
}

bool ConstString::scanUInt32(uint32& value, uint32 offset, bool scanToEnd) const
{
	uint64 result = 0;
	if(!scanUInt64(result, offset, scanToEnd))
		return false;
	value = static_cast<uint32>(result);
	return true;
}

bool ConstString::scanHex(uint8& value, uint32 offset, bool scanToEnd) const
{
	std::string text;
	return scanCopy(*this, offset, text) && scanHexText8(text.c_str(), value, scanToEnd);
}

bool ConstString::scanFloat(double& value, uint32 offset, bool scanToEnd) const
{
	if(isEmpty() || offset >= len)
		return false;
	std::string text;
	if(isWide)
	{
		std::u16string copy(buffer16, len);
		// The first comma from the offset on is taken as the decimal point, so "3,14" reads as
		// 3.14. The change is made in a copy.
		size_t comma = copy.find(u',', offset);
		if(comma != std::u16string::npos)
			copy[comma] = u'.';
		if(!StringConvert::toCodePage(copy.data(), copy.size(), kCP_System, text))
			return false;
	}
	else
	{
		text.assign(buffer8, len);
		text.resize(strnlen(text.c_str(), text.size()));
		size_t comma = text.find(',', offset);
		if(comma != std::string::npos)
			text[comma] = '.';
	}
	// Cutting at a 0 may have made the text shorter than the offset.
	if(offset >= text.size())
		return false;
	double result = 0;
	if(!scanText8(text.c_str() + offset, result, scanToEnd))
		return false;
	value = result;
	return true;
}

// Trailing numbers

int32 ConstString::getTrailingNumberIndex(uint32 width) const
{
	// Walks back from the end over ASCII digits. In "Track 012" the number starts at 6; a width of
	// 3 accepts it, a width of 2 gives -1, and 0 accepts any number of digits. A text of digits
	// alone gives 0, so callers must test for a negative result.
	if(isEmpty())
		return -1;
	int32 index = static_cast<int32>(len);
	while(index > 0)
	{
		uint32 unit = isWide ? buffer16[index - 1] : static_cast<unsigned char>(buffer8[index - 1]);
		if(unit < u'0' || unit > u'9')
			break;
		index--;
	}
	uint32 digits = len - static_cast<uint32>(index);
	if(digits == 0 || (width != 0 && digits != width))
		return -1;
	return index;
}

// Leading zeros do not matter: "Track 012" gives 12. Without trailing digits the fallback is
// returned.
int64 ConstString::getTrailingNumber(int64 fallback) const
{
	int32 index = getTrailingNumberIndex(0);
	if(index < 0)
		return fallback;
	int64 value = fallback;
	scanInt64(value, static_cast<uint32>(index), false);
	return value;
}

bool String::incrementTrailingNumber(uint32 width, char16 separator, uint32 minNumber, bool applyOnlyFormat)
{
	// Together with the separator, 32 digits stay well within the 64-unit buffers below.
	if(width > 32)
		return false;
	// A text without a trailing number gets 1, or minNumber if that is larger.
	int64 number = 1;
	int32 index = getTrailingNumberIndex(0);
	if(index >= 0)
	{
		int64 found = 0;
		// The addition is done unsigned because a signed overflow at the largest int64 would be
		// undefined.
		if(scanInt64(found, static_cast<uint32>(index), false))
			number = applyOnlyFormat ? found : static_cast<int64>(static_cast<uint64>(found) + 1);
		uint32 cut = static_cast<uint32>(index);
		if(separator && index > 0)
		{
			uint32 before = isWide ? buffer16[index - 1] : static_cast<unsigned char>(buffer8[index - 1]);
			// The old separator goes with the number, or it would appear twice. "Track 9" with a
			// space and width 2 is cut to "Track" and then gets " 10".
			if(before == separator)
				cut--;
		}
		remove(cut);
	}
	if(number < static_cast<int64>(minNumber))
		number = minNumber;
	auto value = static_cast<uint32>(static_cast<uint64>(number));
	// Tested after the removal: a text that was all digits is empty now and gets no leading
	// separator, so "7" becomes "8".
	bool withSeparator = separator && !isEmpty();
	if(isWide)
	{
		char16 pattern[32];
		char16 text[64];
		if(withSeparator)
		{
			// Formats in two steps: width 3 first gives the pattern "%c%03u", which then prints
			// the separator and the number. The counts 31 and 63 leave one unit of each array for
			// the terminator.
			snprintf16(pattern, 31, u"%%c%%0%uu", width);
			snprintf16(text, 63, pattern, static_cast<int>(separator), value);
		}
		else
		{
			snprintf16(pattern, 31, u"%%0%uu", width);
			snprintf16(text, 63, pattern, value);
		}
		append(text);
	}
	else
	{
		// The 8-bit branch keeps the string 8-bit, as appending UTF-16 text would widen it.
		char pattern[32];
		char text[64];
		if(withSeparator)
		{
			std::snprintf(pattern, sizeof pattern, "%%c%%0%uu", width);
			std::snprintf(text, sizeof text, pattern, static_cast<int>(static_cast<char>(separator)), value);
		}
		else
		{
			std::snprintf(pattern, sizeof pattern, "%%0%uu", width);
			std::snprintf(text, sizeof text, pattern, value);
		}
		append(text);
	}
	return true;
}

// Variants

String::String(const FVariant& value)
{
	// Must be set before the call, because numbers and unknown types keep the string's current
	// width.
	isWide = 1;
	fromVariant(value);
}

bool String::fromVariant(const FVariant& value)
{
	// The owner flag shares the field with the kind, so it is masked out before the comparison.
	switch(value.type & ~FVariant::kOwner)
	{
	case FVariant::kInteger: fromInt64(value.value.intValue); return true;
	case FVariant::kFloat: fromFloat(value.value.floatValue, 6); return true;
	case FVariant::kString8: assign(value.value.string8); return true;
	case FVariant::kString16:
		// A null text still has to give an empty UTF-16 string.
		if(value.value.string16)
			assign(value.value.string16);
		else
			resize(0, true);
		return true;
	case FVariant::kObject:
		if(FUnknown* object = value.value.object)
		{
			void* face = nullptr;
			// A successful query hands over a reference, which the release below gives back; the
			// text has to be copied before that. A null object, or one without this interface,
			// leaves the string as it is and still returns true.
			if(object->queryInterface(IString::iid, &face) == ResultOk && face)
			{
				auto* text = static_cast<IString*>(face);
				if(text->isWideString())
					assign(text->getText16());
				else
					assign(text->getText8());
				text->release();
			}
		}
		return true;
	// An unknown type empties the text but keeps its width.
	default: resize(0, isWide); return false;
	}
}

} // namespace Quillmark
