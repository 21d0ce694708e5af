#pragma once
// Text services of the host: 8-bit encodings to and from UTF-16, Unicode case mapping,
// case-insensitive comparison and normalization, and a small reference-counted platform
// string that the framework's string classes exchange text with.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quillmark::Host {

// A platform text encoding. These values are ours; only kTextEncodingDefault is fixed by the
// callers (0xFFFF: ASCII for 8-bit text, host-order UTF-16 for UTF-16 text).
using TextEncoding = uint32_t;
constexpr TextEncoding kTextEncodingMacRoman = 0;
constexpr TextEncoding kTextEncodingShiftJISX0213 = 1;
constexpr TextEncoding kTextEncodingWindowsLatin1 = 2;
constexpr TextEncoding kTextEncodingMacCentralEurRoman = 3;
constexpr TextEncoding kTextEncodingASCII = 4;
constexpr TextEncoding kTextEncodingUTF8 = 5;
constexpr TextEncoding kTextEncodingUTF16 = 6; // host byte order
constexpr TextEncoding kTextEncodingDefault = 0xFFFF;

bool isKnownEncoding(TextEncoding encoding);

// Decodes `length` bytes. Fails (false, `out` unspecified) when a byte sequence is not valid in
// the encoding, for example a broken UTF-8 sequence or a byte above 0x7F in ASCII.
bool decodeText(TextEncoding encoding, const char* bytes, size_t length, std::u16string& out);
// UTF-8 to UTF-16 that never fails: a byte that begins no valid sequence becomes U+FFFD, and the
// rest of the text decodes as it is (a name in another encoding still gives a text).
std::u16string decodeUtf8Lossy(const char* bytes, size_t length);
// Where bytes are cut short at `at` (at most their size) without leaving part of a UTF-8
// character: `at` moved back to the start of the character it falls in, or `at` itself where
// the bytes there are no UTF-8 (no lead byte within the three before it).
size_t utf8CutPoint(std::string_view bytes, size_t at);

// Encodes `length` UTF-16 units. With `lossy`, a character the encoding cannot represent becomes
// "?"; without it such a character fails the call. Fails also when the encoding is unknown.
bool encodeText(TextEncoding encoding, const char16_t* units, size_t length, std::string& out, bool lossy);

// An upper bound of the bytes `unitCount` UTF-16 units take in the encoding.
size_t maxEncodedSize(TextEncoding encoding, size_t unitCount);

// Unicode case mapping of whole texts (full mappings: the result may differ in length).
std::u16string toUpper(const char16_t* units, size_t length);
std::u16string toLower(const char16_t* units, size_t length);
// The case of one unit; the unit itself when the mapping needs more than one unit.
char16_t toUpperUnit(char16_t unit);
char16_t toLowerUnit(char16_t unit);
// Case-insensitive comparison by Unicode case folding: -1, 0 or 1.
int caseInsensitiveCompare(const char16_t* a, size_t lengthA, const char16_t* b, size_t lengthB);
// The full case folding that comparison compares: two texts compare equal exactly when their
// foldings are the same units, so that a folding can be the key of a look-up.
std::u16string foldCase(const char16_t* units, size_t length);

// Unicode normalization forms.
enum class NormalizationForm
{
	NFC,
	NFD,
	NFKC,
	NFKD
};
bool normalizeText(NormalizationForm form, const char16_t* units, size_t length, std::u16string& out);

// Where the user-perceived characters (grapheme clusters) of a UTF-16 text end: a base with
// its marks, an emoji sequence, a surrogate pair. The text is not copied; it must outlive the
// object and stay unchanged while it is asked. The thread's one break iterator is shared by
// these objects and set to a text only when a character needs it.
class GraphemeClusters
{
public:
	GraphemeClusters(const char16_t* units, size_t length) : units(units), length(length) {}
	~GraphemeClusters();
	GraphemeClusters(const GraphemeClusters&) = delete;
	GraphemeClusters& operator=(const GraphemeClusters&) = delete;

	// Another text, asked from the start.
	void setText(const char16_t* newUnits, size_t newLength);
	// The end of the cluster that begins at `start`, a boundary below the length; the length
	// at or past it.
	size_t end(size_t start)
	{
		if(start + 1 < length && boundaryBetween(units[start], units[start + 1]))
			return start + 1;
		return endByRules(start);
	}
	// `position` when a cluster begins there (0 and the length included), else the end of the
	// cluster around it.
	size_t boundaryFrom(size_t position);

private:
	// Characters that never join the one before them and after which nothing joins but what
	// joins any character: below the combining marks, the kana and the common ideographs.
	static bool standsAlone(char16_t c)
	{
		return c < 0x300 || (c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x4E00 && c <= 0x9FFF);
	}
	// Typing's common case without the rules: two such characters (but CR before LF) have a
	// boundary between them.
	static bool boundaryBetween(char16_t before, char16_t after)
	{
		return standsAlone(before) && standsAlone(after) && !(before == u'\r' && after == u'\n');
	}
	size_t endByRules(size_t start);
	// The thread's iterator over this text; null when the break rules cannot be had.
	void* iterator();

	const char16_t* units;
	size_t length;
};

// A reference-counted UTF-16 text, optionally mutable. Made with one reference; `release`
// deletes it with the last one.
class PlatformString
{
public:
	static PlatformString* create(const char16_t* units, size_t length, bool isMutable = false);
	// Null when the bytes are not valid in the encoding.
	static PlatformString* createFromBytes(const char* bytes, size_t length, TextEncoding encoding,
	                                       bool isMutable = false);

	void retain() { refCount.fetch_add(1, std::memory_order_relaxed); }
	void release();

	bool isMutable() const { return mutableText; }
	size_t length() const { return text.size(); }
	const char16_t* units() const { return text.c_str(); }
	const std::u16string& string() const { return text; }

	// Editing of a mutable string; an immutable one refuses (false).
	bool appendUnits(const char16_t* units, size_t length);
	bool appendBytes(const char* bytes, size_t length, TextEncoding encoding);
	bool normalize(NormalizationForm form);

private:
	PlatformString(std::u16string&& units, bool isMutable) : text(std::move(units)), mutableText(isMutable) {}
	~PlatformString() = default;

	std::atomic<int32_t> refCount{1};
	std::u16string text;
	bool mutableText;
};

} // namespace Quillmark::Host
