// Comparing, searching, classifying and hashing texts.

#include "base/ConstString.h"

#include "base/StringConvert.h"

#include <cstring>
#include <string>

namespace Quillmark {

namespace {

// Changes only A to Z; other values, including bytes from 0x80 up, come back as they are.
inline int asciiLower(int c)
{
	return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
}

inline int asciiUpper(int c)
{
	return c >= 'a' && c <= 'z' ? c - 0x20 : c;
}

// strcmp / strncmp / strcasecmp / strncasecmp over views that need not be terminated: the end
// of a view reads as its terminator.
int32 compareBytes(const char8* a, uint32 lengthA, const char8* b, uint32 lengthB, int32 n, bool caseInsensitive)
{
	// A negative n means no limit; the loop then ends at the first difference or at a zero on both
	// sides.
	for(uint32 i = 0; n < 0 || i < static_cast<uint32>(n); i++)
	{
		// Bytes are read as unsigned, so 0x80 and above sort after ASCII. For "ab" against "abc"
		// the third step compares 0 with 'c' and gives -99.
		int ca = i < lengthA ? static_cast<unsigned char>(a[i]) : 0;
		int cb = i < lengthB ? static_cast<unsigned char>(b[i]) : 0;
		if(caseInsensitive)
		{
			ca = asciiLower(ca);
			cb = asciiLower(cb);
		}
		if(ca != cb)
			return ca - cb;
		// Both sides are zero here, so the texts are equal; an embedded zero at the same place in
		// both ends the comparison in the same way.
		if(ca == 0)
			return 0;
	}
	return 0;
}

// Unlike compareBytes, the case-sensitive path finds the end by length, so an embedded zero is an
// ordinary unit, and a text that is a prefix of the other sorts first with -1.
int32 compareUnits(const char16* a, uint32 lengthA, const char16* b, uint32 lengthB, int32 n, bool caseInsensitive)
{
	if(caseInsensitive)
	{
		if(n >= 0)
		{
			// The host compare is given lengths but no limit, so n is applied by shortening the
			// ranges. With n = 3, lengths 5 and 2 become 3 and 2.
			if(lengthA > static_cast<uint32>(n))
				lengthA = n;
			if(lengthB > static_cast<uint32>(n))
				lengthB = n;
		}
		return Host::caseInsensitiveCompare(a, lengthA, b, lengthB);
	}
	for(uint32 i = 0; n < 0 || i < static_cast<uint32>(n); i++)
	{
		if(i >= lengthA)
			return i >= lengthB ? 0 : -1;
		if(i >= lengthB)
			return 1;
		if(a[i] != b[i])
			return static_cast<int32>(a[i]) - static_cast<int32>(b[i]);
	}
	return 0;
}

// Both sides of a comparison as UTF-16 ranges; the 8-bit one is converted in a copy.
struct WidePair
{
	// The pointers a and b refer either to these copies or straight to the buffer of a wide
	// source, so both the pair and its source strings must stay alive and unchanged while they are
	// used.
	std::u16string copyA, copyB;
	const char16* a = nullptr;
	const char16* b = nullptr;
	uint32 lengthA = 0, lengthB = 0;
	bool failedA = false, failedB = false;

	WidePair(const ConstString& first, const ConstString& second)
	{
		take(first, copyA, a, lengthA, failedA);
		take(second, copyB, b, lengthB, failedB);
	}

	static void take(const ConstString& text, std::u16string& copy, const char16*& units, uint32& length, bool& failed)
	{
		// Wide text is used in place without a copy. Empty text also stops here, whatever its
		// width, because with length 0 its pointer is not read through.
		if(text.isWideString() || text.isEmpty())
		{
			units = static_cast<const char16*>(text.rawData());
			length = text.isEmpty() ? 0 : text.length();
			return;
		}
		failed = !StringConvert::wideCopy(text, copy);
		// A failed conversion leaves a range of length 0 with the flag set; a caller that must
		// tell it from empty text has to check the flag.
		if(failed)
			copy.clear();
		units = copy.c_str();
		length = static_cast<uint32>(copy.size());
	}
};

template <class Char>
bool isDigitUnit(Char c)
{
	return c >= '0' && c <= '9';
}

// Value is the type a unit is read as before the final subtraction, which decides how 8-bit units
// above 0x7F sort. Both texts must end in a zero unit; a null pointer sorts before any text, even
// an empty one.
template <class Char, class Value>
int32 naturalCompareTexts(const Char* a, const Char* b, bool caseSensitive)
{
	if(!a)
		return b ? -1 : 0;
	if(!b)
		return 1;
	for(;;)
	{
		if(!*a)
			return *b ? -1 : 0;
		if(!*b)
			return 1;
		if(isDigitUnit(*a) && isDigitUnit(*b))
		{
			// Leading zeros are counted and skipped, so that they decide only between numbers of
			// equal value.
			int32 zerosA = 0, zerosB = 0;
			while(*a == '0')
			{
				a++;
				zerosA++;
			}
			while(*b == '0')
			{
				b++;
				zerosB++;
			}
			int32 digitsA = 0, digitsB = 0;
			while(isDigitUnit(a[digitsA]))
				digitsA++;
			while(isDigitUnit(b[digitsB]))
				digitsB++;
			// Without leading zeros the longer run is the larger number, so no value is computed
			// and a long run cannot overflow one. "a10" against "a9" gives 2 - 1 = 1.
			if(digitsA != digitsB)
				return digitsA - digitsB;
			for(int32 i = 0; i < digitsA; i++)
				if(a[i] != b[i])
					return static_cast<int32>(a[i]) - static_cast<int32>(b[i]);
			// Equal numbers are settled by their leading zeros before the rest of the text is
			// looked at: "a01b" against "a1c" gives 1, although b sorts before c.
			if(zerosA != zerosB)
				return zerosA - zerosB;
			a += digitsA;
			b += digitsB;
			// Both runs are consumed, and the top of the loop must test for the end before another
			// unit is compared.
			continue;
		}
		int32 ca = static_cast<Value>(*a);
		int32 cb = static_cast<Value>(*b);
		if(!caseSensitive)
		{
			// Folding goes to upper case here but to lower case in compareBytes, which matters for
			// the characters between Z and a: '_' against 'a' gives 95 - 65 = 30 here and 95 - 97
			// = -2 there.
			ca = static_cast<Value>(asciiUpper(ca));
			cb = static_cast<Value>(asciiUpper(cb));
		}
		if(ca != cb)
			return ca - cb;
		a++;
		b++;
	}
}

template <class Char>
bool unitsEqual(Char a, Char b, bool caseInsensitive);

// Folds ASCII letters only; other bytes must match exactly.
template <>
bool unitsEqual<char8>(char8 a, char8 b, bool caseInsensitive)
{
	return caseInsensitive ? asciiLower(static_cast<unsigned char>(a)) == asciiLower(static_cast<unsigned char>(b)) : a == b;
}

template <>
bool unitsEqual<char16>(char16 a, char16 b, bool caseInsensitive)
{
	return caseInsensitive ? ConstString::toLower16(a) == ConstString::toLower16(b) : a == b;
}

// Whether `pattern` occurs at `text` (both of `length` units) under the mode.
bool matchesAt(const char8* text, const char8* pattern, uint32 length, bool caseInsensitive)
{
	if(!caseInsensitive)
		return std::memcmp(text, pattern, length) == 0;
	for(uint32 i = 0; i < length; i++)
		if(asciiLower(static_cast<unsigned char>(text[i])) != asciiLower(static_cast<unsigned char>(pattern[i])))
			return false;
	return true;
}

bool matchesAt(const char16* text, const char16* pattern, uint32 length, bool caseInsensitive)
{
	// Only equality matters here, so the byte order by which memcmp would rank the units has no
	// effect.
	if(!caseInsensitive)
		return std::memcmp(text, pattern, length * sizeof(char16)) == 0;
	return Host::caseInsensitiveCompare(text, length, pattern, length) == 0;
}

template <class Char>
int32 searchForward(const Char* text, uint32 length, const Char* pattern, uint32 patternLength, int32 startIndex,
                    int32 endIndex, bool caseInsensitive)
{
	// endIndex is the last position where a match may start, not where it must end. With length
	// 10, endIndex 4 gives limit 5. A negative endIndex becomes a huge unsigned value and selects
	// the whole text.
	uint32 limit = static_cast<uint32>(endIndex) < length ? static_cast<uint32>(endIndex) + 1 : length;
	if(patternLength == 0 || !text)
		return -1;
	for(uint32 i = startIndex > 0 ? static_cast<uint32>(startIndex) : 0; i < limit; i++)
	{
		// i is below length, so the subtraction cannot wrap. The remainder only shrinks as i
		// grows, so no later position can fit the pattern either.
		if(length - i < patternLength)
			break;
		if(matchesAt(text + i, pattern, patternLength, caseInsensitive))
			return static_cast<int32>(i);
	}
	return -1;
}

template <class Char>
int32 searchBackward(const Char* text, uint32 length, const Char* pattern, uint32 patternLength, int32 startIndex,
                     bool caseInsensitive)
{
	if(patternLength == 0 || !text || length == 0)
		return -1;
	// A negative startIndex, or one past the end, means the last unit.
	int32 i = startIndex >= 0 && static_cast<uint32>(startIndex) < length ? startIndex : static_cast<int32>(length) - 1;
	for(; i >= 0; i--)
	{
		// Near the end the pattern does not fit yet, but going back makes room, hence continue and
		// not break. With length 5 and a pattern of 2 units, index 4 is skipped and index 3 is the
		// first one tried.
		if(length - static_cast<uint32>(i) < patternLength)
			continue;
		if(matchesAt(text + i, pattern, patternLength, caseInsensitive))
			return i;
	}
	return -1;
}

template <class Char>
int32 charForward(const Char* text, uint32 length, Char c, int32 startIndex, int32 endIndex, bool caseInsensitive)
{
	if(!text)
		return -1;
	uint32 limit = static_cast<uint32>(endIndex) < length ? static_cast<uint32>(endIndex) + 1 : length;
	for(uint32 i = startIndex > 0 ? static_cast<uint32>(startIndex) : 0; i < limit; i++)
		if(unitsEqual(text[i], c, caseInsensitive))
			return static_cast<int32>(i);
	return -1;
}

template <class Char>
int32 charBackward(const Char* text, uint32 length, Char c, int32 startIndex, bool caseInsensitive)
{
	// A zero character is refused here, while charForward compares it like any other unit and can
	// find one embedded in the text.
	if(!text || length == 0 || c == 0)
		return -1;
	int32 i = startIndex < 0 || static_cast<uint32>(startIndex) >= length ? static_cast<int32>(length) - 1 : startIndex;
	for(; i >= 0; i--)
		if(unitsEqual(text[i], c, caseInsensitive))
			return i;
	return -1;
}

// One 8-bit character of the system encoding as a UTF-16 unit; 0 when it is not exactly one.
char16 wideCharOf(char8 c)
{
	// Zero doubles as the failure result, so a zero character is turned away before the
	// conversion.
	if(!c)
		return 0;
	std::u16string units;
	if(!StringConvert::toUtf16(&c, 1, kCP_System, units) || units.size() != 1)
		return 0;
	return units[0];
}

// One UTF-16 unit as a single 8-bit character of code page 0; false when it is not one byte.
bool narrowCharOf(char16 c, char8& result)
{
	std::string bytes;
	// On failure result keeps its old value, so callers must test the return value before using
	// it.
	if(!c || !StringConvert::toCodePage(&c, 1, kCP_System, bytes) || bytes.size() != 1)
		return false;
	result = bytes[0];
	return true;
}

} // namespace

// Comparison

int32 ConstString::compare(const ConstString& other, int32 n, int32 mode) const
{
	if(n == 0)
		return 0;
	// Empty text sorts before any other text and equals only empty text. Settling this first means
	// the comparisons below work on two texts with content.
	if(other.isEmpty())
		return isEmpty() ? 0 : 1;
	if(isEmpty())
		return -1;
	bool caseInsensitive = mode == kCaseInsensitive;
	if(!isWide && !other.isWide)
		return compareBytes(buffer8, len, other.buffer8, other.len, n, caseInsensitive);
	WidePair pair(*this, other);
	// Text that cannot be converted sorts after the other side, instead of being compared as the
	// empty range that WidePair leaves for it.
	if(pair.failedA)
		return 1;
	if(pair.failedB)
		return -1;
	return compareUnits(pair.a, pair.lengthA, pair.b, pair.lengthB, n, caseInsensitive);
}

int32 ConstString::compareAt(uint32 index, const ConstString& other, int32 n, int32 mode) const
{
	if(n == 0)
		return 0;
	// An index at or past the end gives -1, or 0 when both texts are empty.
	if(index >= len)
		return other.isEmpty() && isEmpty() ? 0 : -1;
	return ConstString(*this, static_cast<int32>(index)).compare(other, n, mode);
}

int32 ConstString::naturalCompare(const ConstString& other, int32 mode) const
{
	if(other.isEmpty())
		return isEmpty() ? 0 : 1;
	if(isEmpty())
		return -1;
	bool caseSensitive = mode == kCaseSensitive;
	if(!isWide && !other.isWide)
	{
		// naturalCompareTexts runs until a zero unit and a view need not have one, so both sides
		// are copied into terminated strings first.
		std::string a(buffer8, len), b(other.buffer8, other.len);
		return naturalCompare8(a.c_str(), b.c_str(), caseSensitive);
	}
	WidePair pair(*this, other);
	std::u16string a(pair.a ? pair.a : u"", pair.lengthA), b(pair.b ? pair.b : u"", pair.lengthB);
	return naturalCompare16(a.c_str(), b.c_str(), caseSensitive);
}

int32 ConstString::naturalCompare8(const char8* a, const char8* b, bool caseSensitive)
{
	// With int8 as the value type, bytes from 0x80 up count as negative and sort before ASCII:
	// 0xE9 is read as -23. The plain compare reads the same byte as 233.
	return naturalCompareTexts<char8, int8>(a, b, caseSensitive);
}

int32 ConstString::naturalCompare16(const char16* a, const char16* b, bool caseSensitive)
{
	return naturalCompareTexts<char16, uint16>(a, b, caseSensitive);
}

bool ConstString::startsWith(const ConstString& other, int32 mode) const
{
	// An empty prefix matches only an empty text, unlike the common convention that every text
	// starts with the empty one.
	if(other.isEmpty())
		return isEmpty();
	if(isEmpty() || len < other.len)
		return false;
	bool caseInsensitive = mode == kCaseInsensitive;
	// Cutting this text to the length of the prefix turns the test into a comparison without a
	// limit.
	if(isWide == other.isWide)
		return ConstString(*this, 0, other.len).compare(other, -1, mode) == 0;
	WidePair pair(*this, other);
	// Conversion can change the number of units, so the lengths are tested again in UTF-16 units
	// before a range of lengthB units is read from this text.
	if(pair.failedA || pair.failedB || pair.lengthA < pair.lengthB)
		return false;
	return compareUnits(pair.a, pair.lengthB, pair.b, pair.lengthB, -1, caseInsensitive) == 0;
}

bool ConstString::endsWith(const ConstString& other, int32 mode) const
{
	if(other.isEmpty())
		return isEmpty();
	if(isEmpty() || len < other.len)
		return false;
	bool caseInsensitive = mode == kCaseInsensitive;
	// Only the tail of the same length is compared: for "report.txt" and ".txt" it starts at 10 -
	// 4 = 6.
	if(isWide == other.isWide)
		return ConstString(*this, static_cast<int32>(len - other.len)).compare(other, -1, mode) == 0;
	WidePair pair(*this, other);
	if(pair.failedA || pair.failedB || pair.lengthA < pair.lengthB)
		return false;
	// The length test above keeps this unsigned difference from wrapping and the pointer inside
	// the text.
	return compareUnits(pair.a + (pair.lengthA - pair.lengthB), pair.lengthB, pair.b, pair.lengthB, -1,
	                    caseInsensitive) == 0;
}

int32 ConstString::findFirstDifference(const ConstString& other, int32 mode) const
{
	bool caseInsensitive = mode == kCaseInsensitive;
	uint32 lengthA = 0, lengthB = 0, i = 0;
	if(!isWide && !other.isWide)
	{
		lengthA = isEmpty() ? 0 : len;
		lengthB = other.isEmpty() ? 0 : other.len;
		for(; i < lengthA && i < lengthB; i++)
			if(!unitsEqual(buffer8[i], other.buffer8[i], caseInsensitive))
				return static_cast<int32>(i);
	}
	else
	{
		WidePair pair(*this, other);
		// A failed conversion gives -1, the same result as equal texts, so a caller cannot tell
		// the two apart.
		if(pair.failedA || pair.failedB)
			return -1;
		lengthA = pair.lengthA;
		lengthB = pair.lengthB;
		for(; i < lengthA && i < lengthB; i++)
			if(!unitsEqual(pair.a[i], pair.b[i], caseInsensitive))
				return static_cast<int32>(i);
	}
	// No unit differed, so i is now the shorter length. Texts of equal length are the same; "abc"
	// against "abcd" differs at 3.
	return lengthA == lengthB ? -1 : static_cast<int32>(i);
}

bool ConstString::testChar8(uint32 index, char8 c) const
{
	// Positions at or past the end read as the terminator, so a test for zero succeeds there and a
	// test for any other character fails.
	if(index >= len)
		return c == 0;
	return getChar8(index) == c;
}

bool ConstString::testChar16(uint32 index, char16 c) const
{
	if(index >= len)
		return c == 0;
	return getChar16(index) == c;
}

// Searching

int32 ConstString::findNext(int32 startIndex, const ConstString& other, int32 n, int32 mode, int32 endIndex) const
{
	bool caseInsensitive = mode == kCaseInsensitive;
	if(isEmpty() || other.isEmpty())
		return -1;
	if(isWide == other.isWide)
	{
		// n limits the pattern to its first n units. A negative or too large n uses the whole
		// pattern, and 0 leaves an empty one, which is not found.
		uint32 patternLength = n < 0 || static_cast<uint32>(n) > other.len ? other.len : static_cast<uint32>(n);
		if(isWide)
			return searchForward(buffer16, len, other.buffer16, patternLength, startIndex, endIndex, caseInsensitive);
		return searchForward(buffer8, len, other.buffer8, patternLength, startIndex, endIndex, caseInsensitive);
	}
	// With mixed widths the search runs on UTF-16, so the indexes passed in and the one returned
	// count UTF-16 units, which can differ from byte positions in an 8-bit text.
	WidePair pair(*this, other);
	if(pair.failedA || pair.failedB)
		return -1;
	uint32 patternLength = n < 0 || static_cast<uint32>(n) > pair.lengthB ? pair.lengthB : static_cast<uint32>(n);
	return searchForward(pair.a, pair.lengthA, pair.b, patternLength, startIndex, endIndex, caseInsensitive);
}

int32 ConstString::findNext(int32 startIndex, char8 c, int32 mode, int32 endIndex) const
{
	bool caseInsensitive = mode == kCaseInsensitive;
	if(!isWide)
		return charForward(buffer8, len, c, startIndex, endIndex, caseInsensitive);
	char16 unit = wideCharOf(c);
	// A character without a single-unit form cannot be searched for, which is reported as not
	// found.
	if(!unit)
		return -1;
	return charForward(buffer16, len, unit, startIndex, endIndex, caseInsensitive);
}

int32 ConstString::findNext(int32 startIndex, char16 c, int32 mode, int32 endIndex) const
{
	bool caseInsensitive = mode == kCaseInsensitive;
	if(isWide)
		return charForward(buffer16, len, c, startIndex, endIndex, caseInsensitive);
	// The character is brought to the width of the text, so the text itself needs no conversion
	// and the result is a byte index.
	char8 byte = 0;
	if(!narrowCharOf(c, byte))
		return -1;
	return charForward(buffer8, len, byte, startIndex, endIndex, caseInsensitive);
}

// Gives the last match that starts at or before startIndex; the match itself may run past that
// position. n cuts the pattern as in findNext.
int32 ConstString::findPrev(int32 startIndex, const ConstString& other, int32 n, int32 mode) const
{
	bool caseInsensitive = mode == kCaseInsensitive;
	if(isEmpty() || other.isEmpty())
		return -1;
	if(isWide == other.isWide)
	{
		uint32 patternLength = n < 0 || static_cast<uint32>(n) > other.len ? other.len : static_cast<uint32>(n);
		if(isWide)
			return searchBackward(buffer16, len, other.buffer16, patternLength, startIndex, caseInsensitive);
		return searchBackward(buffer8, len, other.buffer8, patternLength, startIndex, caseInsensitive);
	}
	WidePair pair(*this, other);
	if(pair.failedA || pair.failedB)
		return -1;
	uint32 patternLength = n < 0 || static_cast<uint32>(n) > pair.lengthB ? pair.lengthB : static_cast<uint32>(n);
	return searchBackward(pair.a, pair.lengthA, pair.b, patternLength, startIndex, caseInsensitive);
}

int32 ConstString::findPrev(int32 startIndex, char8 c, int32 mode) const
{
	bool caseInsensitive = mode == kCaseInsensitive;
	if(!isWide)
		return charBackward(buffer8, len, c, startIndex, caseInsensitive);
	char16 unit = wideCharOf(c);
	if(!unit)
		return -1;
	return charBackward(buffer16, len, unit, startIndex, caseInsensitive);
}

int32 ConstString::findPrev(int32 startIndex, char16 c, int32 mode) const
{
	bool caseInsensitive = mode == kCaseInsensitive;
	if(isWide)
		return charBackward(buffer16, len, c, startIndex, caseInsensitive);
	char8 byte = 0;
	if(!narrowCharOf(c, byte))
		return -1;
	return charBackward(buffer8, len, byte, startIndex, caseInsensitive);
}

int32 ConstString::countChar(char8 c, int32 startIndex, int32 mode) const
{
	// Here -1 says that the character has no single-unit form in this text's width, while 0 says
	// that it has one but does not occur.
	if(isWide && (c == 0 || wideCharOf(c) == 0))
		return -1;
	int32 count = 0;
	// Each search resumes one past the last hit. After a hit on the final unit the start equals
	// the length, so findNext returns -1 and the count ends.
	for(int32 at = findNext(startIndex, c, mode); at >= 0; at = findNext(at + 1, c, mode))
		count++;
	return count;
}

int32 ConstString::countChar(char16 c, int32 startIndex, int32 mode) const
{
	char8 byte = 0;
	if(!isWide && !narrowCharOf(c, byte))
		return -1;
	int32 count = 0;
	for(int32 at = findNext(startIndex, c, mode); at >= 0; at = findNext(at + 1, c, mode))
		count++;
	return count;
}

// Character tests

bool ConstString::isCharWhiteSpace(char8 c)
{
	// The range covers tab, line feed, vertical tab, form feed and carriage return.
	return c == ' ' || (c >= '\t' && c <= '\r');
}

bool ConstString::isCharSpace(char16 c)
{
	// Accepts no-break and fixed-width spaces but not tabs or line breaks, unlike
	// isCharWhiteSpace.
	return c == 0x0020 || c == 0x00A0 || (c >= 0x2002 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool ConstString::isCharAlpha(char8 c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool ConstString::isCharAlpha(char16 c)
{
	return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool ConstString::isCharAlphaNum(char8 c)
{
	return isCharAlpha(c) || isCharDigit(c);
}

bool ConstString::isCharAlphaNum(char16 c)
{
	return isCharAlpha(c) || isCharDigit(c);
}

bool ConstString::isCharDigit(char8 c)
{
	return c >= '0' && c <= '9';
}

bool ConstString::isCharDigit(char16 c)
{
	return c >= u'0' && c <= u'9';
}

bool ConstString::isCharAscii(char8 c)
{
	return static_cast<unsigned char>(c) < 0x80;
}

bool ConstString::isCharAscii(char16 c)
{
	return c < 0x80;
}

// True for everything except a to z, so characters without case pass both this test and
// isCharLower: '5' is upper and lower at once.
bool ConstString::isCharUpper(char8 c)
{
	return !(c >= 'a' && c <= 'z');
}

// A unit passes when the host's upper-case mapping leaves it unchanged, so this too is no test for
// being a letter.
bool ConstString::isCharUpper(char16 c)
{
	return toUpper16(c) == c;
}

bool ConstString::isCharLower(char8 c)
{
	return !(c >= 'A' && c <= 'Z');
}

bool ConstString::isCharLower(char16 c)
{
	return toLower16(c) == c;
}

char8 ConstString::toLower8(char8 c)
{
	// Bytes from 0x80 up are left alone, so the multi-byte sequences of UTF-8 text survive folding
	// byte by byte.
	return c >= 'A' && c <= 'Z' ? static_cast<char8>(c + 0x20) : c;
}

char8 ConstString::toUpper8(char8 c)
{
	return c >= 'a' && c <= 'z' ? static_cast<char8>(c - 0x20) : c;
}

char16 ConstString::toLower16(char16 c)
{
	return Host::toLowerUnit(c);
}

char16 ConstString::toUpper16(char16 c)
{
	return Host::toUpperUnit(c);
}

bool ConstString::isDigitAt(uint32 index) const
{
	if(!buffer || index >= len)
		return false;
	return isWide ? isCharDigit(buffer16[index]) : isCharDigit(buffer8[index]);
}

bool ConstString::isAsciiString() const
{
	// Empty text counts as ASCII.
	if(isEmpty())
		return true;
	for(uint32 i = 0; i < len; i++)
		if(isWide ? buffer16[i] >= 0x80 : static_cast<unsigned char>(buffer8[i]) >= 0x80)
			return false;
	return true;
}

// Hashing

uint32 ConstString::hashString8(const char8* text, uint32 tableSize)
{
	// The test of tableSize also keeps the modulo below from dividing by zero. Null text hashes to
	// 0, as empty text does.
	if(!text || tableSize == 0)
		return 0;
	uint32 h = 0;
	// Reducing at each step keeps h below tableSize. For "ab" and a table of 101, h is 97 and then
	// (97 * 64 + 98) % 101 = 44. Where char8 is signed, the cast through int32 sign-extends bytes
	// from 0x80 up.
	for(; *text; text++)
		h = (h * 64 + static_cast<uint32>(static_cast<int32>(*text))) % tableSize;
	return h;
}

uint32 ConstString::hashString16(const char16* text, uint32 tableSize)
{
	if(!text || tableSize == 0)
		return 0;
	uint32 h = 0;
	// ASCII text hashes to the same value as in hashString8, since its units have the same
	// numbers: "ab" with 101 gives 44 again.
	for(; *text; text++)
		h = (h * 64 + static_cast<uint32>(*text)) % tableSize;
	return h;
}

} // namespace Quillmark
