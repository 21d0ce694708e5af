/*
 * Converts text between UTF-16 and the supported encodings, maps and compares case, normalizes,
 * and finds the borders of grapheme clusters. Pure ASCII mostly takes short cuts that need no
 * library; other text goes to ICU, or to iconv for Shift JIS X 0213. Converters and the break
 * iterator are kept per thread and reused, so each use first resets them or gives them the right
 * text. PlatformString builds on the decoding and normalizing functions and changes its text only
 * once they have succeeded.
 */
#include "platform/host/HostText.h"

#include "platform/host/HostIcu.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace Quillmark::Host {

namespace {

bool isAscii(const char* bytes, size_t length)
{
	for(size_t i = 0; i < length; i++)
		if(static_cast<unsigned char>(bytes[i]) >= 0x80)
			return false;
	return true;
}

bool isAscii(const char16_t* units, size_t length)
{
	for(size_t i = 0; i < length; i++)
		if(units[i] >= 0x80)
			return false;
	return true;
}

// UTF-16 whose surrogates all come in pairs, in UTF-8: the form is the same whoever writes it.
// False, `out` to be written anew, for a text with a lone surrogate, whose substitute ICU gives.
bool encodeWellFormedUtf8(const char16_t* units, size_t length, std::string& out)
{
	out.clear();
	// Three bytes a unit is the most UTF-8 takes: a surrogate pair needs four bytes but is two
	// units.
	out.reserve(length * 3);
	for(size_t i = 0; i < length; i++)
	{
		uint32_t point = units[i];
		if(point >= 0xD800 && point < 0xE000)
		{
			// Refuses a low surrogate that comes first, a high one at the end of the text, and a
			// high one not followed by a low one.
			if(point >= 0xDC00 || i + 1 >= length || units[i + 1] < 0xDC00 || units[i + 1] >= 0xE000)
				return false;
			// Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
			// 0x1F600. The increment consumes the low half, so the loop does not meet it again.
			point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
		}
		if(point < 0x80)
			out += static_cast<char>(point);
		else if(point < 0x800)
		{
			out += static_cast<char>(0xC0 | (point >> 6));
			out += static_cast<char>(0x80 | (point & 0x3F));
		}
		else if(point < 0x10000)
		{
			// U+20AC, for example, becomes E2 82 AC: its top 4 bits, then 6, then 6.
			out += static_cast<char>(0xE0 | (point >> 12));
			out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
			out += static_cast<char>(0x80 | (point & 0x3F));
		}
		else
		{
			out += static_cast<char>(0xF0 | (point >> 18));
			out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
			out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
			out += static_cast<char>(0x80 | (point & 0x3F));
		}
	}
	return true;
}

// Null means that no ICU converter serves the encoding; UTF-8, UTF-16 and Shift JIS are handled
// before anyone asks here.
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

	// Runs when the thread ends. A converter in a slot implies that ICU was loaded, so the table
	// of functions is there to close it.
	~ConverterCache()
	{
		for(UConverter* converter : converters)
			if(converter)
				Icu::common()->converterClose(converter);
		if(jisDecoder != reinterpret_cast<iconv_t>(-1))
			iconv_close(jisDecoder);
		if(jisEncoder != reinterpret_cast<iconv_t>(-1))
			iconv_close(jisEncoder);
	}

	// Lends the thread's converter for an encoding, opened on first use. It stays the cache's and
	// must not be closed by the caller. A failed opening leaves the slot null, so the next call
	// tries again.
	UConverter* get(TextEncoding encoding)
	{
		if(encoding >= kCachedEncodings + 2 || !icuName(encoding))
			return nullptr;
		int slot = encoding == kTextEncodingMacRoman ? 0 : static_cast<int>(encoding) - 1;
		const Icu::Common* icu = Icu::common();
		if(!icu)
			return nullptr;
		if(!converters[slot])
		{
			UErrorCode status = U_ZERO_ERROR;
			converters[slot] = icu->converterOpen(icuName(encoding), &status);
			if(U_FAILURE(status))
			{
				converters[slot] = nullptr;
				return nullptr;
			}
		}
		// Drops what an earlier, perhaps failed, conversion left behind. The error callbacks
		// survive a reset, which is why decodeText and encodeText each set their own before
		// converting.
		icu->converterReset(converters[slot]);
		return converters[slot];
	}
};

ConverterCache& cache()
{
	thread_local ConverterCache instance;
	return instance;
}

// Naming the byte order keeps iconv from writing a byte order mark or expecting one, as plain
// "UTF-16" may.
const char* hostUtf16Name()
{
	return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// The thread's iconv descriptor for one direction, opened on first use. A reused one is put back
// into its initial state by the call with null buffers, so nothing left from the text before leaks
// into the next.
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
	// A double-byte character gives at most two units, so one unit a byte is enough. If the room
	// ran out, iconv would fail rather than write past the end.
	out.resize(length + 1);
	char* in = const_cast<char*>(bytes);
	size_t inLeft = length;
	char* dst = reinterpret_cast<char*>(out.data());
	size_t outLeft = out.size() * sizeof(char16_t);
	// Flushing the shift state after the input also catches a trailing half character.
	if(iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) ||
	   iconv(cd, nullptr, nullptr, &dst, &outLeft) == static_cast<size_t>(-1))
		return false;
	// iconv has moved dst past the last byte written; the distance is in bytes and is turned into
	// units.
	out.resize((dst - reinterpret_cast<char*>(out.data())) / sizeof(char16_t));
	return true;
}

// Encodes to Shift JIS X 0213. On a character it cannot take, iconv stops with its pointers just
// behind what it has converted; a lossy call then writes "?", steps over the character and
// resumes, a strict one fails.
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
		// EILSEQ is a character without a counterpart, EINVAL a sequence cut off at the end. Other
		// errors, such as a full buffer, fail in lossy mode too.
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
	// The encoder may hold back a character that a following combining mark could join; this
	// writes it out.
	if(iconv(cd, nullptr, nullptr, &dst, &outLeft) == static_cast<size_t>(-1))
		return false;
	out.resize(dst - out.data());
	return true;
}

} // namespace

// Relies on kTextEncodingUTF16 having the highest number of the known encodings; a new one above
// it needs this bound moved.
bool isKnownEncoding(TextEncoding encoding)
{
	return encoding <= kTextEncodingUTF16;
}

// Strict decoding: malformed input gives false, and `out` is then not to be used. Empty input
// succeeds whatever the encoding.
bool decodeText(TextEncoding encoding, const char* bytes, size_t length, std::u16string& out)
{
	out.clear();
	if(length == 0)
		return true;
	// ICU takes lengths as int32, and the converter branch below doubles the length for its
	// buffer.
	if(length > INT32_MAX / 2)
		return false;
	switch(encoding)
	{
	case kTextEncodingUTF8:
	{
		// ASCII, the common case of paths and names, decodes byte for unit.
		if(isAscii(bytes, length))
		{
			out.assign(bytes, bytes + length);
			return true;
		}
		const Icu::Common* icu = Icu::common();
		if(!icu)
			return false;
		// UTF-8 never gives more units than it has bytes: sequences of one to three bytes give one
		// unit, those of four give two.
		out.resize(length);
		UErrorCode status = U_ZERO_ERROR;
		int32_t written = 0;
		icu->strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &written, bytes, static_cast<int32_t>(length), &status);
		if(U_FAILURE(status))
			return false;
		out.resize(written);
		return true;
	}
	case kTextEncodingUTF16:
		// An odd byte would be half a unit. The bytes are taken in the machine's own order, and
		// the copy works for unaligned input.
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
	// The single-byte sets all hold ASCII as it is.
	if(icuName(encoding) && isAscii(bytes, length))
	{
		out.assign(bytes, bytes + length);
		return true;
	}
	UConverter* converter = cache().get(encoding);
	if(!converter)
		return false;
	const Icu::Common* icu = Icu::common();
	UErrorCode status = U_ZERO_ERROR;
	// Without this callback ICU would put a substitute for bytes it cannot map and report success.
	icu->setToUCallBack(converter, icu->toUCallbackStop, nullptr, nullptr, nullptr, &status);
	out.resize(length * 2);
	status = U_ZERO_ERROR;
	int32_t written = icu->toUChars(converter, out.data(), static_cast<int32_t>(out.size()), bytes, static_cast<int32_t>(length),
	                                &status);
	if(U_FAILURE(status))
		return false;
	out.resize(written);
	return true;
}

// Moves a cut back to the start of the character it would split. In "a" followed by E2 82 AC, a
// cut at 3 steps over 82 to the lead byte and gives 1. A lead byte has at most three continuation
// bytes, so after three steps that still find none the text is no valid UTF-8 and the cut stays
// where it was.
size_t utf8CutPoint(std::string_view bytes, size_t at)
{
	if(at >= bytes.size())
		return bytes.size();
	auto continues = [&bytes](size_t i) { return (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80; };
	size_t start = at;
	for(int back = 0; back < 3 && start > 0 && continues(start); back++)
		start--;
	return continues(start) ? at : start;
}

// Decodes the whole text at once if it is valid; otherwise goes character by character and puts
// U+FFFD for each byte that starts no valid sequence. A text ending in the cut-off sequence E2 82
// therefore ends in two of them.
std::u16string decodeUtf8Lossy(const char* bytes, size_t length)
{
	std::u16string out;
	if(decodeText(kTextEncodingUTF8, bytes, length, out))
		return out;
	out.clear();
	for(size_t at = 0; at < length;)
	{
		const unsigned char lead = static_cast<unsigned char>(bytes[at]);
		// The length the lead byte announces: E2 shifted right by 4 is 14, so three bytes. 0 marks
		// a continuation byte or one that can begin nothing; decodeText judges the rest of the
		// sequence.
		const size_t sequence = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
		std::u16string piece;
		if(sequence && at + sequence <= length && decodeText(kTextEncodingUTF8, bytes + at, sequence, piece))
		{
			out += piece;
			at += sequence;
		}
		else
		{
			out += u'\uFFFD';
			at++;
		}
	}
	return out;
}

// Encodes UTF-16 text. `lossy` puts "?" for what the encoding cannot hold, where a strict call
// fails; for UTF-16 output it changes nothing, as the units are copied unchecked in the machine's
// byte order.
bool encodeText(TextEncoding encoding, const char16_t* units, size_t length, std::string& out, bool lossy)
{
	out.clear();
	if(length == 0)
		return isKnownEncoding(encoding);
	// Keeps the lengths and the enlarged buffer sizes below within ICU's int32.
	if(length > INT32_MAX / 4)
		return false;
	switch(encoding)
	{
	case kTextEncodingUTF8:
	{
		// Paths and names are nearly always ASCII, whose UTF-8 form is the same bytes.
		if(isAscii(units, length))
		{
			out.assign(units, units + length);
			return true;
		}
		if(encodeWellFormedUtf8(units, length, out))
			return true;
		// Only text with a lone surrogate gets this far. In strict mode U_SENTINEL tells ICU to
		// fail on it instead of substituting.
		const Icu::Common* icu = Icu::common();
		if(!icu)
			return false;
		out.resize(length * 3);
		UErrorCode status = U_ZERO_ERROR;
		int32_t written = 0;
		// A lone surrogate has no UTF-8 form.
		icu->strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, units, static_cast<int32_t>(length),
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
	if(icuName(encoding) && isAscii(units, length))
	{
		out.assign(units, units + length);
		return true;
	}
	UConverter* converter = cache().get(encoding);
	if(!converter)
		return false;
	const Icu::Common* icu = Icu::common();
	UErrorCode status = U_ZERO_ERROR;
	if(lossy)
	{
		// Both settings are needed: the callback makes ICU substitute, and the "?" replaces the
		// converter's own substitute, often a control character. They are set on every call
		// because the converter is shared with the thread's other conversions.
		icu->setFromUCallBack(converter, icu->fromUCallbackSubstitute, nullptr, nullptr, nullptr, &status);
		icu->setSubstChars(converter, "?", 1, &status);
	}
	else
		icu->setFromUCallBack(converter, icu->fromUCallbackStop, nullptr, nullptr, nullptr, &status);
	if(U_FAILURE(status))
		return false;
	out.resize(maxEncodedSize(encoding, length));
	int32_t written = icu->fromUChars(converter, out.data(), static_cast<int32_t>(out.size()), units, static_cast<int32_t>(length),
	                                  &status);
	if(U_FAILURE(status))
		return false;
	out.resize(written);
	return true;
}

// An upper bound in bytes for sizing a buffer before encoding. For a surrogate pair in UTF-8 it
// allows 6 bytes where 4 are used.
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

namespace {

// Maps the case of the text with ICU's rules of the root locale (`upper`: to upper case, else
// to lower case); ASCII maps by itself, as those rules map it.
std::u16string mapCase(const char16_t* units, size_t length, bool upper)
{
	if(isAscii(units, length))
	{
		std::u16string result(units, length);
		for(char16_t& unit : result)
			unit = upper ? toUpperUnit(unit) : toLowerUnit(unit);
		return result;
	}
	const Icu::Common* icu = Icu::common();
	if(!icu)
		return std::u16string(units, length);
	auto map = upper ? icu->strToUpper : icu->strToLower;
	// Mapping can lengthen the text. Ten "ß" in upper case need 20 units, more than the 18 here,
	// so ICU reports the size needed and the second call gets exactly that.
	std::u16string result(length + 8, u'\0');
	UErrorCode status = U_ZERO_ERROR;
	int32_t needed = map(result.data(), static_cast<int32_t>(result.size()), units, static_cast<int32_t>(length), "", &status);
	if(status == U_BUFFER_OVERFLOW_ERROR)
	{
		result.assign(needed, u'\0');
		// ICU functions return at once when handed a failed status, so the overflow must be
		// cleared first.
		status = U_ZERO_ERROR;
		needed = map(result.data(), needed, units, static_cast<int32_t>(length), "", &status);
	}
	// Without a usable mapping the text comes back unchanged; the caller gets no sign of it.
	if(U_FAILURE(status))
		return std::u16string(units, length);
	result.resize(needed);
	return result;
}

// One unit's case as ICU maps it, where the mapping is one unit too; else the unit itself.
char16_t mapUnitCase(char16_t unit, bool upper)
{
	const Icu::Common* icu = Icu::common();
	if(!icu)
		return unit;
	char16_t result[4];
	UErrorCode status = U_ZERO_ERROR;
	int32_t n = (upper ? icu->strToUpper : icu->strToLower)(result, 4, &unit, 1, "", &status);
	// "ß" in upper case is "SS", two units, so it stays "ß" here, while mapCase on a whole string
	// gives "SS".
	return U_SUCCESS(status) && n == 1 ? result[0] : unit;
}

} // namespace

std::u16string toUpper(const char16_t* units, size_t length)
{
	return mapCase(units, length, true);
}

std::u16string toLower(const char16_t* units, size_t length)
{
	return mapCase(units, length, false);
}

char16_t toUpperUnit(char16_t unit)
{
	if(unit < 0x80)
		return unit >= 'a' && unit <= 'z' ? static_cast<char16_t>(unit - 0x20) : unit;
	return mapUnitCase(unit, true);
}

char16_t toLowerUnit(char16_t unit)
{
	if(unit < 0x80)
		return unit >= 'A' && unit <= 'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
	return mapUnitCase(unit, false);
}

int caseInsensitiveCompare(const char16_t* a, size_t lengthA, const char16_t* b, size_t lengthB)
{
	// Folded, ASCII is its lower case, and ICU compares the folded texts in code point order.
	if(isAscii(a, lengthA) && isAscii(b, lengthB))
	{
		// Comparing in lower case matters for order, not only equality: "_" (0x5F) comes before
		// "a" (0x61) but would come after "A" (0x41). If one text begins the other, the shorter is
		// the smaller.
		for(size_t i = 0; i < lengthA && i < lengthB; i++)
			if(const char16_t x = toLowerUnit(a[i]), y = toLowerUnit(b[i]); x != y)
				return x < y ? -1 : 1;
		return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
	}
	const Icu::Common* icu = Icu::common();
	if(!icu)
		return 0;
	UErrorCode status = U_ZERO_ERROR;
	int32_t result =
	    icu->strCaseCompare(a, static_cast<int32_t>(lengthA), b, static_cast<int32_t>(lengthB), U_FOLD_CASE_DEFAULT, &status);
	if(U_FAILURE(status))
		return 0;
	return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Folding is for comparing, not for display: "ß" becomes "ss", which toLower leaves alone. For
// ASCII the two are the same.
std::u16string foldCase(const char16_t* units, size_t length)
{
	if(isAscii(units, length))
		return mapCase(units, length, false);
	const Icu::Common* icu = Icu::common();
	if(!icu)
		return std::u16string(units, length);
	std::u16string result(length + 8, u'\0');
	UErrorCode status = U_ZERO_ERROR;
	int32_t needed = icu->strFoldCase(result.data(), static_cast<int32_t>(result.size()), units, static_cast<int32_t>(length),
	                                  U_FOLD_CASE_DEFAULT, &status);
	if(status == U_BUFFER_OVERFLOW_ERROR)
	{
		result.assign(needed, u'\0');
		status = U_ZERO_ERROR;
		needed = icu->strFoldCase(result.data(), needed, units, static_cast<int32_t>(length), U_FOLD_CASE_DEFAULT, &status);
	}
	if(U_FAILURE(status))
		return std::u16string(units, length);
	result.resize(needed);
	return result;
}

// `out` must be a different string from the one `units` points into, as it is resized before ICU
// reads the input.
bool normalizeText(NormalizationForm form, const char16_t* units, size_t length, std::u16string& out)
{
	// ASCII is in every normal form already.
	if(isAscii(units, length))
	{
		out.assign(units, length);
		return true;
	}
	const Icu::Common* icu = Icu::common();
	if(!icu)
		return false;
	UErrorCode status = U_ZERO_ERROR;
	const UNormalizer2* normalizer = nullptr;
	// These normalizers belong to ICU and are never closed here.
	switch(form)
	{
	case NormalizationForm::NFC: normalizer = icu->nfcInstance(&status); break;
	case NormalizationForm::NFD: normalizer = icu->nfdInstance(&status); break;
	case NormalizationForm::NFKC: normalizer = icu->nfkcInstance(&status); break;
	case NormalizationForm::NFKD: normalizer = icu->nfkdInstance(&status); break;
	}
	if(U_FAILURE(status) || !normalizer)
		return false;
	out.assign(length + 8, u'\0');
	int32_t needed =
	    icu->normalize(normalizer, units, static_cast<int32_t>(length), out.data(), static_cast<int32_t>(out.size()), &status);
	if(status == U_BUFFER_OVERFLOW_ERROR)
	{
		out.assign(needed, u'\0');
		status = U_ZERO_ERROR;
		needed = icu->normalize(normalizer, units, static_cast<int32_t>(length), out.data(), needed, &status);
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

// Null when the bytes do not decode. With no bytes the encoding is not looked at and the string is
// empty.
PlatformString* PlatformString::createFromBytes(const char* bytes, size_t length, TextEncoding encoding, bool isMutable)
{
	std::u16string units;
	if(length && !decodeText(encoding, bytes, length, units))
		return nullptr;
	return new PlatformString(std::move(units), isMutable);
}

void PlatformString::release()
{
	// fetch_sub returns the count before the decrement, so 1 marks the last holder. The acquire
	// and release order makes the other holders' work on the string visible before it is deleted.
	if(refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
		delete this;
}

// False only for an immutable string; null or empty input succeeds and adds nothing.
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
	// Decoded into a string of its own, so that bytes that do not decode leave the text as it was.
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

// One character iterator for each thread, shared by the GraphemeClusters objects used on it.
// `failed` remembers that opening did not work, so it is not tried again for every query.
struct ThreadBreaks
{
	~ThreadBreaks()
	{
		if(iterator)
			Icu::common()->breakClose(iterator);
	}
	UBreakIterator* iterator = nullptr;
	bool failed = false;
	const GraphemeClusters* owner = nullptr; // whose text the iterator holds
};

thread_local ThreadBreaks threadBreaks;

} // namespace

GraphemeClusters::~GraphemeClusters()
{
	// A later object at the same address would otherwise pass for the owner and be answered from
	// this one's text.
	if(threadBreaks.owner == this)
		threadBreaks.owner = nullptr;
}

// Keeps only the pointer, so the units must outlive their use here. Giving up ownership makes
// iterator() load the text anew, even when the pointer is the same and the contents have changed.
void GraphemeClusters::setText(const char16_t* newUnits, size_t newLength)
{
	units = newUnits;
	length = newLength;
	if(threadBreaks.owner == this)
		threadBreaks.owner = nullptr;
}

// The thread's iterator set to this object's text, or null when ICU, the iterator or a length
// within int32 is lacking. Text is loaded only when the owner changes; objects used in turn on one
// thread reload it at each switch.
void* GraphemeClusters::iterator()
{
	ThreadBreaks& breaks = threadBreaks;
	const Icu::Common* icu = Icu::common();
	if(!icu)
		return nullptr;
	if(!breaks.iterator && !breaks.failed)
	{
		UErrorCode status = U_ZERO_ERROR;
		breaks.iterator = icu->breakOpen(UBRK_CHARACTER, "", nullptr, 0, &status);
		if(U_FAILURE(status))
		{
			if(breaks.iterator)
				icu->breakClose(breaks.iterator);
			breaks.iterator = nullptr;
			breaks.failed = true;
		}
	}
	if(!breaks.iterator || length > size_t(INT32_MAX))
		return nullptr;
	if(breaks.owner != this)
	{
		UErrorCode status = U_ZERO_ERROR;
		icu->breakSetText(breaks.iterator, reinterpret_cast<const UChar*>(units), int32_t(length), &status);
		if(U_FAILURE(status))
		{
			breaks.owner = nullptr;
			return nullptr;
		}
		breaks.owner = this;
	}
	return breaks.iterator;
}

// The end of the cluster that starts at `start`, by ICU's rules. From the last unit on there is
// nothing to join, so the answer is the text's length.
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
	const int32_t found = Icu::common()->breakFollowing(breaks, int32_t(start));
	return found == UBRK_DONE || size_t(found) > length ? length : size_t(found);
}

// The first cluster border at or after the position, clamped to the length. In "e", U+0301, "x",
// position 1 lies inside the accented letter and gives 2.
size_t GraphemeClusters::boundaryFrom(size_t position)
{
	if(position == 0 || position >= length)
		return std::min(position, length);
	// Two units that settle the question by themselves spare the iterator.
	if(boundaryBetween(units[position - 1], units[position]))
		return position;
	auto* breaks = static_cast<UBreakIterator*>(iterator());
	if(!breaks)
	{
		const bool inPair = units[position - 1] >= 0xD800 && units[position - 1] < 0xDC00 && units[position] >= 0xDC00 && units[position] < 0xE000;
		return position + (inPair ? 1 : 0);
	}
	if(Icu::common()->breakIsBoundary(breaks, int32_t(position)))
		return position;
	const int32_t found = Icu::common()->breakFollowing(breaks, int32_t(position));
	return found == UBRK_DONE || size_t(found) > length ? length : size_t(found);
}

} // namespace Quillmark::Host
