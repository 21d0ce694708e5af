#include "platform/host/HostText.h"

#include <unicode/ubrk.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace Quillmark::Host {

namespace {

const char* icuName(TextEncoding encoding)
{
	switch(encoding)
	{
	case kTextEncodingMacRoman: return "macintosh";
	case kTextEncodingWindowsLatin1: return "windows-1252";
	case kTextEncodingMacCentralEurRoman: return "x-mac-centraleurroman";
	case kTextEncodingASCII: return "US-ASCII";
	default: return nullptr;
	}
}

constexpr int kCachedEncodings = 4;

// ICU converters keep state and may not be shared between threads; each thread opens its own
// once and keeps it.
struct ConverterCache
{
	UConverter* converters[kCachedEncodings] = {};
	iconv_t jisDecoder = reinterpret_cast<iconv_t>(-1);
	iconv_t jisEncoder = reinterpret_cast<iconv_t>(-1);

	~ConverterCache()
	{
		for(UConverter* converter : converters)
			if(converter)
				ucnv_close(converter);
		if(jisDecoder != reinterpret_cast<iconv_t>(-1))
			iconv_close(jisDecoder);
		if(jisEncoder != reinterpret_cast<iconv_t>(-1))
			iconv_close(jisEncoder);
	}

	UConverter* get(TextEncoding encoding)
	{
		if(encoding >= kCachedEncodings + 2 || !icuName(encoding))
			return nullptr;
		int slot = encoding == kTextEncodingMacRoman ? 0 : static_cast<int>(encoding) - 1;
		if(!converters[slot])
		{
			UErrorCode status = U_ZERO_ERROR;
			converters[slot] = ucnv_open(icuName(encoding), &status);
			if(U_FAILURE(status))
			{
				converters[slot] = nullptr;
				return nullptr;
			}
		}
		ucnv_reset(converters[slot]);
		return converters[slot];
	}
};

ConverterCache& cache()
{
	thread_local ConverterCache instance;
	return instance;
}

const char* hostUtf16Name()
{
	return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

iconv_t jisConverter(bool decoding)
{
	ConverterCache& c = cache();
	iconv_t& cd = decoding ? c.jisDecoder : c.jisEncoder;
	if(cd == reinterpret_cast<iconv_t>(-1))
		cd = decoding ? iconv_open(hostUtf16Name(), "SHIFT_JISX0213") : iconv_open("SHIFT_JISX0213", hostUtf16Name());
	else
		iconv(cd, nullptr, nullptr, nullptr, nullptr);
	return cd;
}

bool decodeJis(const char* bytes, size_t length, std::u16string& out)
{
	iconv_t cd = jisConverter(true);
	if(cd == reinterpret_cast<iconv_t>(-1))
		return false;
	out.resize(length + 1);
	char* in = const_cast<char*>(bytes);
	size_t inLeft = length;
	char* dst = reinterpret_cast<char*>(out.data());
	size_t outLeft = out.size() * sizeof(char16_t);
	// Flushing the shift state after the input also catches a trailing half character.
	if(iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) ||
	   iconv(cd, nullptr, nullptr, &dst, &outLeft) == static_cast<size_t>(-1))
		return false;
	out.resize((dst - reinterpret_cast<char*>(out.data())) / sizeof(char16_t));
	return true;
}

bool encodeJis(const char16_t* units, size_t length, std::string& out, bool lossy)
{
	iconv_t cd = jisConverter(false);
	if(cd == reinterpret_cast<iconv_t>(-1))
		return false;
	out.assign(length * 4 + 8, '\0');
	char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
	size_t inLeft = length * sizeof(char16_t);
	char* dst = out.data();
	size_t outLeft = out.size();
	while(inLeft > 0)
	{
		if(iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
			break;
		if((errno != EILSEQ && errno != EINVAL) || !lossy || outLeft == 0)
			return false;
		// Skip the character it cannot take: a surrogate pair counts as one.
		size_t skip = sizeof(char16_t);
		char16_t unit;
		std::memcpy(&unit, in, sizeof unit);
		if(unit >= 0xD800 && unit < 0xDC00 && inLeft >= 2 * sizeof(char16_t))
		{
			char16_t next;
			std::memcpy(&next, in + sizeof unit, sizeof next);
			if(next >= 0xDC00 && next < 0xE000)
				skip *= 2;
		}
		in += skip;
		inLeft -= skip;
		*dst++ = '?';
		outLeft--;
	}
	if(iconv(cd, nullptr, nullptr, &dst, &outLeft) == static_cast<size_t>(-1))
		return false;
	out.resize(dst - out.data());
	return true;
}

} // namespace

bool isKnownEncoding(TextEncoding encoding)
{
	return encoding <= kTextEncodingUTF16;
}

bool decodeText(TextEncoding encoding, const char* bytes, size_t length, std::u16string& out)
{
	out.clear();
	if(length == 0)
		return true;
	if(length > INT32_MAX / 2)
		return false;
	switch(encoding)
	{
	case kTextEncodingUTF8:
	{
		// ASCII, the common case of paths and names, decodes byte for unit.
		size_t ascii = 0;
		while(ascii < length && static_cast<unsigned char>(bytes[ascii]) < 0x80)
			ascii++;
		if(ascii == length)
		{
			out.resize(length);
			for(size_t i = 0; i < length; i++)
				out[i] = static_cast<char16_t>(bytes[i]);
			return true;
		}
		out.resize(length);
		UErrorCode status = U_ZERO_ERROR;
		int32_t written = 0;
		u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &written, bytes, static_cast<int32_t>(length),
		              &status);
		if(U_FAILURE(status))
			return false;
		out.resize(written);
		return true;
	}
	case kTextEncodingUTF16:
		if(length % 2)
			return false;
		out.resize(length / 2);
		std::memcpy(out.data(), bytes, length);
		return true;
	case kTextEncodingShiftJISX0213:
		return decodeJis(bytes, length, out);
	default:
		break;
	}
	UConverter* converter = cache().get(encoding);
	if(!converter)
		return false;
	UErrorCode status = U_ZERO_ERROR;
	ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
	out.resize(length * 2);
	status = U_ZERO_ERROR;
	int32_t written = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()), bytes,
	                                static_cast<int32_t>(length), &status);
	if(U_FAILURE(status))
		return false;
	out.resize(written);
	return true;
}

bool encodeText(TextEncoding encoding, const char16_t* units, size_t length, std::string& out, bool lossy)
{
	out.clear();
	if(length == 0)
		return isKnownEncoding(encoding);
	if(length > INT32_MAX / 4)
		return false;
	switch(encoding)
	{
	case kTextEncodingUTF8:
	{
		// Paths and names are nearly always ASCII, whose UTF-8 form is the same bytes.
		size_t ascii = 0;
		while(ascii < length && units[ascii] < 0x80)
			ascii++;
		if(ascii == length)
		{
			out.resize(length);
			for(size_t i = 0; i < length; i++)
				out[i] = static_cast<char>(units[i]);
			return true;
		}
		out.resize(length * 3);
		UErrorCode status = U_ZERO_ERROR;
		int32_t written = 0;
		// A lone surrogate has no UTF-8 form.
		u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, units, static_cast<int32_t>(length),
		                   lossy ? '?' : U_SENTINEL, nullptr, &status);
		if(U_FAILURE(status))
			return false;
		out.resize(written);
		return true;
	}
	case kTextEncodingUTF16:
		out.assign(reinterpret_cast<const char*>(units), length * sizeof(char16_t));
		return true;
	case kTextEncodingShiftJISX0213:
		return encodeJis(units, length, out, lossy);
	default:
		break;
	}
	UConverter* converter = cache().get(encoding);
	if(!converter)
		return false;
	UErrorCode status = U_ZERO_ERROR;
	if(lossy)
	{
		ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr, &status);
		ucnv_setSubstChars(converter, "?", 1, &status);
	}
	else
		ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
	if(U_FAILURE(status))
		return false;
	out.resize(maxEncodedSize(encoding, length));
	int32_t written = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()), units,
	                                  static_cast<int32_t>(length), &status);
	if(U_FAILURE(status))
		return false;
	out.resize(written);
	return true;
}

size_t maxEncodedSize(TextEncoding encoding, size_t unitCount)
{
	switch(encoding)
	{
	case kTextEncodingUTF8: return unitCount * 3;
	case kTextEncodingUTF16: return unitCount * 2;
	case kTextEncodingShiftJISX0213: return unitCount * 4;
	default: return unitCount * 2; // single-byte sets; a substitute never takes more
	}
}

std::u16string toUpper(const char16_t* units, size_t length)
{
	std::u16string result(length + 8, u'\0');
	UErrorCode status = U_ZERO_ERROR;
	int32_t needed = u_strToUpper(result.data(), static_cast<int32_t>(result.size()), units,
	                              static_cast<int32_t>(length), "", &status);
	if(status == U_BUFFER_OVERFLOW_ERROR)
	{
		result.assign(needed, u'\0');
		status = U_ZERO_ERROR;
		needed = u_strToUpper(result.data(), needed, units, static_cast<int32_t>(length), "", &status);
	}
	if(U_FAILURE(status))
		return std::u16string(units, length);
	result.resize(needed);
	return result;
}

std::u16string toLower(const char16_t* units, size_t length)
{
	std::u16string result(length + 8, u'\0');
	UErrorCode status = U_ZERO_ERROR;
	int32_t needed = u_strToLower(result.data(), static_cast<int32_t>(result.size()), units,
	                              static_cast<int32_t>(length), "", &status);
	if(status == U_BUFFER_OVERFLOW_ERROR)
	{
		result.assign(needed, u'\0');
		status = U_ZERO_ERROR;
		needed = u_strToLower(result.data(), needed, units, static_cast<int32_t>(length), "", &status);
	}
	if(U_FAILURE(status))
		return std::u16string(units, length);
	result.resize(needed);
	return result;
}

char16_t toUpperUnit(char16_t unit)
{
	if(unit < 0x80)
		return unit >= 'a' && unit <= 'z' ? static_cast<char16_t>(unit - 0x20) : unit;
	char16_t result[4];
	UErrorCode status = U_ZERO_ERROR;
	int32_t n = u_strToUpper(result, 4, &unit, 1, "", &status);
	return U_SUCCESS(status) && n == 1 ? result[0] : unit;
}

char16_t toLowerUnit(char16_t unit)
{
	if(unit < 0x80)
		return unit >= 'A' && unit <= 'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
	char16_t result[4];
	UErrorCode status = U_ZERO_ERROR;
	int32_t n = u_strToLower(result, 4, &unit, 1, "", &status);
	return U_SUCCESS(status) && n == 1 ? result[0] : unit;
}

int caseInsensitiveCompare(const char16_t* a, size_t lengthA, const char16_t* b, size_t lengthB)
{
	UErrorCode status = U_ZERO_ERROR;
	int32_t result = u_strCaseCompare(a, static_cast<int32_t>(lengthA), b, static_cast<int32_t>(lengthB),
	                                  U_FOLD_CASE_DEFAULT, &status);
	if(U_FAILURE(status))
		return 0;
	return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

std::u16string foldCase(const char16_t* units, size_t length)
{
	std::u16string result(length + 8, u'\0');
	UErrorCode status = U_ZERO_ERROR;
	int32_t needed = u_strFoldCase(result.data(), static_cast<int32_t>(result.size()), units,
	                               static_cast<int32_t>(length), U_FOLD_CASE_DEFAULT, &status);
	if(status == U_BUFFER_OVERFLOW_ERROR)
	{
		result.assign(needed, u'\0');
		status = U_ZERO_ERROR;
		needed = u_strFoldCase(result.data(), needed, units, static_cast<int32_t>(length), U_FOLD_CASE_DEFAULT, &status);
	}
	if(U_FAILURE(status))
		return std::u16string(units, length);
	result.resize(needed);
	return result;
}

bool normalizeText(NormalizationForm form, const char16_t* units, size_t length, std::u16string& out)
{
	UErrorCode status = U_ZERO_ERROR;
	const UNormalizer2* normalizer = nullptr;
	switch(form)
	{
	case NormalizationForm::NFC: normalizer = unorm2_getNFCInstance(&status); break;
	case NormalizationForm::NFD: normalizer = unorm2_getNFDInstance(&status); break;
	case NormalizationForm::NFKC: normalizer = unorm2_getNFKCInstance(&status); break;
	case NormalizationForm::NFKD: normalizer = unorm2_getNFKDInstance(&status); break;
	}
	if(U_FAILURE(status) || !normalizer)
		return false;
	out.assign(length + 8, u'\0');
	int32_t needed = unorm2_normalize(normalizer, units, static_cast<int32_t>(length), out.data(),
	                                  static_cast<int32_t>(out.size()), &status);
	if(status == U_BUFFER_OVERFLOW_ERROR)
	{
		out.assign(needed, u'\0');
		status = U_ZERO_ERROR;
		needed = unorm2_normalize(normalizer, units, static_cast<int32_t>(length), out.data(), needed, &status);
	}
	if(U_FAILURE(status))
		return false;
	out.resize(needed);
	return true;
}

PlatformString* PlatformString::create(const char16_t* units, size_t length, bool isMutable)
{
	return new PlatformString(units ? std::u16string(units, length) : std::u16string(), isMutable);
}

PlatformString* PlatformString::createFromBytes(const char* bytes, size_t length, TextEncoding encoding, bool isMutable)
{
	std::u16string units;
	if(length && !decodeText(encoding, bytes, length, units))
		return nullptr;
	return new PlatformString(std::move(units), isMutable);
}

void PlatformString::release()
{
	if(refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		delete this;
}

bool PlatformString::appendUnits(const char16_t* units, size_t length)
{
	if(!mutableText)
		return false;
	if(units && length)
		text.append(units, length);
	return true;
}

bool PlatformString::appendBytes(const char* bytes, size_t length, TextEncoding encoding)
{
	if(!mutableText)
		return false;
	std::u16string units;
	if(length && !decodeText(encoding, bytes, length, units))
		return false;
	text += units;
	return true;
}

bool PlatformString::normalize(NormalizationForm form)
{
	if(!mutableText)
		return false;
	std::u16string result;
	if(!normalizeText(form, text.data(), text.size(), result))
		return false;
	text = std::move(result);
	return true;
}

// ---- grapheme clusters ----

namespace {

struct ThreadBreaks
{
	~ThreadBreaks()
	{
		if(iterator)
			ubrk_close(iterator);
	}
	UBreakIterator* iterator = nullptr;
	bool failed = false;
	const GraphemeClusters* owner = nullptr; // whose text the iterator holds
};

thread_local ThreadBreaks threadBreaks;

} // namespace

GraphemeClusters::~GraphemeClusters()
{
	if(threadBreaks.owner == this)
		threadBreaks.owner = nullptr;
}

void GraphemeClusters::setText(const char16_t* newUnits, size_t newLength)
{
	units = newUnits;
	length = newLength;
	if(threadBreaks.owner == this)
		threadBreaks.owner = nullptr;
}

void* GraphemeClusters::iterator()
{
	ThreadBreaks& breaks = threadBreaks;
	if(!breaks.iterator && !breaks.failed)
	{
		UErrorCode status = U_ZERO_ERROR;
		breaks.iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
		if(U_FAILURE(status))
		{
			if(breaks.iterator)
				ubrk_close(breaks.iterator);
			breaks.iterator = nullptr;
			breaks.failed = true;
		}
	}
	if(!breaks.iterator || length > size_t(INT32_MAX))
		return nullptr;
	if(breaks.owner != this)
	{
		UErrorCode status = U_ZERO_ERROR;
		ubrk_setText(breaks.iterator, reinterpret_cast<const UChar*>(units), int32_t(length), &status);
		if(U_FAILURE(status))
		{
			breaks.owner = nullptr;
			return nullptr;
		}
		breaks.owner = this;
	}
	return breaks.iterator;
}

size_t GraphemeClusters::endByRules(size_t start)
{
	if(start + 1 >= length)
		return length;
	auto* breaks = static_cast<UBreakIterator*>(iterator());
	if(!breaks)
	{
		// Without the rules at least a surrogate pair stays whole.
		const bool pair = units[start] >= 0xD800 && units[start] < 0xDC00 && units[start + 1] >= 0xDC00 && units[start + 1] < 0xE000;
		return start + (pair ? 2 : 1);
	}
	const int32_t found = ubrk_following(breaks, int32_t(start));
	return found == UBRK_DONE || size_t(found) > length ? length : size_t(found);
}

size_t GraphemeClusters::boundaryFrom(size_t position)
{
	if(position == 0 || position >= length)
		return std::min(position, length);
	if(boundaryBetween(units[position - 1], units[position]))
		return position;
	auto* breaks = static_cast<UBreakIterator*>(iterator());
	if(!breaks)
	{
		const bool inPair = units[position - 1] >= 0xD800 && units[position - 1] < 0xDC00 && units[position] >= 0xDC00 && units[position] < 0xE000;
		return position + (inPair ? 1 : 0);
	}
	if(ubrk_isBoundary(breaks, int32_t(position)))
		return position;
	const int32_t found = ubrk_following(breaks, int32_t(position));
	return found == UBRK_DONE || size_t(found) > length ? length : size_t(found);
}

} // namespace Quillmark::Host
