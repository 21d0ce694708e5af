#pragma once
// A read-only view on 8-bit or UTF-16 text, and the code pages 8-bit text is converted with.

#include "base/Types.h"
#include "platform/host/HostText.h"

#include <atomic>

namespace Quillmark {

class String;
class FVariant;
class IString;
class IStringResult;

// Code page numbers of 8-bit text.
enum CodePage : uint32
{
	kCP_System = 0, // the system text encoding below
	kCP_MacRoman = 2,
	kCP_ShiftJIS = 932,
	kCP_WindowsLatin1 = 1252,
	kCP_MacCentralEurRoman = 10029,
	kCP_ASCII = 20127,
	kCP_UTF8 = 65001
};

// The encoding of code page 0. Mac Roman, so that texts stored by the program read the same
// everywhere, until the interface language switches it to Shift-JIS for Japanese.
extern std::atomic<Host::TextEncoding> systemTextEncoding;

// The platform encoding of a code page; an unknown number means ASCII.
Host::TextEncoding textEncodingOfCodePage(uint32 codePage);

// Character groups of trim and removeCharGroup.
enum CharGroup : int32
{
	kSpace = 0,
	kNotAlphaNum = 1,
	kNotAlpha = 2
};

// Compare modes.
enum CompareMode : int32
{
	kCaseSensitive = 0,
	kCaseInsensitive = 1
};

class ConstString
{
public:
	static constexpr uint32 kMaxLength = (1u << 30) - 1;

	ConstString() : buffer(nullptr), len(0), isWide(0) {}
	// A negative length means up to the terminator.
	ConstString(const char8* text, int32 length = -1);
	ConstString(const char16* text, int32 length = -1);
	// Part of another text, in its width; the offset and length must lie within it.
	ConstString(const ConstString& other, int32 offset, int32 length = -1);
	// The text of a text variant; an empty view for every other kind.
	explicit ConstString(const FVariant& value);
	ConstString(const ConstString& other) : buffer(other.buffer), len(other.len), isWide(other.isWide) {}
	ConstString& operator=(const ConstString&) = delete;

	virtual ~ConstString() {}
	virtual int32 length() const { return static_cast<int32>(len); }
	virtual const char8* text8() const;
	virtual const char16* text16() const;
	virtual const char16* text() const { return text16(); }
	virtual void* rawData() const { return buffer; }
	virtual char8 getChar8(uint32 index) const;
	virtual char16 getChar16(uint32 index) const;
	// A new platform string; the caller releases it. Null when it cannot be made.
	virtual Host::PlatformString* toCFStringRef(uint32 encoding = Host::kTextEncodingDefault,
	                                            bool mutableCFString = false) const;

	bool isWideString() const { return isWide != 0; }
	bool isEmpty() const { return !buffer || len == 0; }

	// Copying out.
	int32 copyTo8(char8* dst, uint32 index = 0, int32 count = -1) const;
	int32 copyTo16(char16* dst, uint32 index = 0, int32 count = -1) const;
	bool extract(String& result, uint32 index, int32 count = -1) const;
	void copyToStringResult(IStringResult* result) const;
	void copyToString(IString* target) const;
	void toVariant(FVariant& value) const;

	// Code page conversions of terminated texts; see the string documentation for the counts.
	static int32 multiByteToWideString(char16* dst, const char8* src, int32 charCount, uint32 codePage = kCP_System);
	static int32 wideStringToMultiByte(char8* dst, const char16* src, int32 charCount, uint32 codePage = kCP_System);

	// Comparison: negative, zero or positive.
	int32 compare(const ConstString& other, int32 n, int32 mode) const;
	int32 compare(const ConstString& other, int32 mode = kCaseSensitive) const { return compare(other, -1, mode); }
	int32 compareAt(uint32 index, const ConstString& other, int32 n = -1, int32 mode = kCaseSensitive) const;
	int32 naturalCompare(const ConstString& other, int32 mode = kCaseSensitive) const;
	static int32 naturalCompare8(const char8* a, const char8* b, bool caseSensitive = true);
	static int32 naturalCompare16(const char16* a, const char16* b, bool caseSensitive = true);
	bool startsWith(const ConstString& other, int32 mode = kCaseSensitive) const;
	bool endsWith(const ConstString& other, int32 mode = kCaseSensitive) const;
	int32 findFirstDifference(const ConstString& other, int32 mode = kCaseSensitive) const;
	bool testChar8(uint32 index, char8 c) const;
	bool testChar16(uint32 index, char16 c) const;

	// Searching: an index, or -1.
	int32 findNext(int32 startIndex, const ConstString& other, int32 n = -1, int32 mode = kCaseSensitive,
	               int32 endIndex = -1) const;
	int32 findNext(int32 startIndex, char8 c, int32 mode = kCaseSensitive, int32 endIndex = -1) const;
	int32 findNext(int32 startIndex, char16 c, int32 mode = kCaseSensitive, int32 endIndex = -1) const;
	int32 findFirst(const ConstString& other, int32 mode = kCaseSensitive) const { return findNext(0, other, -1, mode); }
	int32 findPrev(int32 startIndex, const ConstString& other, int32 n = -1, int32 mode = kCaseSensitive) const;
	int32 findPrev(int32 startIndex, char8 c, int32 mode = kCaseSensitive) const;
	int32 findPrev(int32 startIndex, char16 c, int32 mode = kCaseSensitive) const;
	bool contains(const ConstString& other, int32 mode = kCaseSensitive) const
	{
		return findNext(0, other, -1, mode, -1) >= 0;
	}
	int32 countChar(char8 c, int32 startIndex = 0, int32 mode = kCaseSensitive) const;
	int32 countChar(char16 c, int32 startIndex = 0, int32 mode = kCaseSensitive) const;

	// Character tests.
	static bool isCharWhiteSpace(char8 c);
	static bool isCharSpace(char16 c);
	static bool isCharAlpha(char8 c);
	static bool isCharAlpha(char16 c);
	static bool isCharAlphaNum(char8 c);
	static bool isCharAlphaNum(char16 c);
	static bool isCharDigit(char8 c);
	static bool isCharDigit(char16 c);
	static bool isCharAscii(char8 c);
	static bool isCharAscii(char16 c);
	static bool isCharUpper(char8 c);
	static bool isCharUpper(char16 c);
	static bool isCharLower(char8 c);
	static bool isCharLower(char16 c);
	static char8 toLower8(char8 c);
	static char8 toUpper8(char8 c);
	static char16 toLower16(char16 c);
	static char16 toUpper16(char16 c);
	bool isDigitAt(uint32 index) const;
	bool isAsciiString() const;

	// Bucket index of a text: h = h * 64 + unit, modulo the table size (not 0).
	static uint32 hashString8(const char8* text, uint32 tableSize);
	static uint32 hashString16(const char16* text, uint32 tableSize);

	// Scanning numbers from an offset; with scanToEnd every following position is tried too.
	bool scanInt64(int64& value, uint32 offset = 0, bool scanToEnd = true) const;
	bool scanUInt64(uint64& value, uint32 offset = 0, bool scanToEnd = true) const;
	bool scanInt32(int32& value, uint32 offset = 0, bool scanToEnd = true) const;
	bool scanUInt32(uint32& value, uint32 offset = 0, bool scanToEnd = true) const;
	bool scanHex(uint8& value, uint32 offset = 0, bool scanToEnd = true) const;
	bool scanFloat(double& value, uint32 offset = 0, bool scanToEnd = true) const;
	static bool scanInt64Text8(const char8* text, int64& value, bool scanToEnd = true);
	static bool scanInt64Text16(const char16* text, int64& value, bool scanToEnd = true);
	static bool scanUInt64Text8(const char8* text, uint64& value, bool scanToEnd = true);
	static bool scanUInt64Text16(const char16* text, uint64& value, bool scanToEnd = true);
	static bool scanHexText8(const char8* text, uint8& value, bool scanToEnd = true);
	static bool scanHexText16(const char16* text, uint8& value, bool scanToEnd = true);

	// The run of digits that ends the text.
	int32 getTrailingNumberIndex(uint32 width = 0) const;
	int64 getTrailingNumber(int64 fallback = 0) const;

protected:
	// Views on the storage in either width.
	char8* buf8() const { return buffer8; }
	char16* buf16() const { return buffer16; }

	union
	{
		void* buffer;
		char8* buffer8;
		char16* buffer16;
	};
	uint32 len : 30;
	uint32 isWide : 1;

	friend class String;
};

// Length of a terminated UTF-16 text.
inline uint32 strlen16(const char16* text)
{
	uint32 n = 0;
	if(text)
		while(text[n])
			n++;
	return n;
}

} // namespace Quillmark
