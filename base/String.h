#pragma once
// A text that owns its characters. Its width follows its last write, and reading it in the other
// width converts the storage in place with code page 0.

#include "base/ConstString.h"

#include <cstdarg>
#include <string>

namespace Quillmark {

class IAttributes;

class String : public ConstString
{
public:
	// Empty, UTF-16.
	String() { isWide = 1; }
	// With isTerminated, n is limited to the text's length and a negative n means all of it;
	// without it, a negative n gives an empty string.
	String(const char8* text, int32 n = -1, bool isTerminated = true);
	String(const char16* text, int32 n = -1, bool isTerminated = true);
	// Copies 8-bit text and converts it to UTF-16 from the code page; stays 8-bit when that fails.
	String(const char8* text, uint32 codePage, int32 n, bool isTerminated);
	String(const ConstString& other, int32 n = -1);
	String(const String& other) : String(static_cast<const ConstString&>(other)) {}
	String(String&& other) noexcept;
	explicit String(const IString& object);
	// The text form of a variant (see fromVariant).
	explicit String(const FVariant& value);
	~String() override;

	String& operator=(const String& other) { return assign(other); }
	String& operator=(String&& other) noexcept;
	String& operator=(const ConstString& other) { return assign(other); }
	String& operator=(const char8* text) { return assign(text); }
	String& operator=(const char16* text) { return assign(text); }

	// Reading in the other width converts the storage.
	const char8* text8() const override;
	const char16* text16() const override;
	char8 getChar8(uint32 index) const override;
	char16 getChar16(uint32 index) const override;
	virtual bool fromCFStringRef(const Host::PlatformString* cfString, uint32 encoding = Host::kTextEncodingDefault);

	// Replacing the whole text.
	String& assign(const ConstString& other, int32 n = -1);
	String& assign(const char8* text, int32 n = -1, bool isTerminated = true);
	String& assign(const char16* text, int32 n = -1, bool isTerminated = true);
	String& assign(char8 c, int32 n = 1);
	String& assign(char16 c, int32 n = 1);

	// Storage.
	bool resize(uint32 newLength, bool wide, bool fill = false);
	void updateLength();
	void take(String& other);
	void take(void* buffer, bool wide);
	void* pass();
	void swapRodarid(String& other);

	// Width and form conversions.
	bool toWideString(uint32 codePage = kCP_System);
	bool toMultiByte(uint32 codePage = kCP_System);
	bool fromUTF8(const char8* utf8);
	// 0 NFC, 1 NFD, 2 NFKC, 3 NFKD; any other number NFD.
	bool normalize(int32 form);

	// Variants and attribute containers.
	void toVariant(FVariant& value) const;
	void passToVariant(FVariant& value);
	bool toAttributes(IAttributes* attributes, const char8* id) const;
	bool fromVariant(const FVariant& value);
	bool fromAttributes(IAttributes* attributes, const char8* id);

	// Pascal strings: one length byte, then at most 255 8-bit units.
	void toPascalString(unsigned char* dst) const;
	void fromPascalString(const unsigned char* src);

	// Editing.
	String& append(const ConstString& other, int32 n = -1);
	String& append(const char8* text, int32 n = -1);
	String& append(const char16* text, int32 n = -1);
	String& append(char8 c, int32 n = 1);
	String& append(char16 c, int32 n = 1);
	String& insertAt(uint32 index, const ConstString& other, int32 n = -1);
	String& insertAt(uint32 index, const char8* text, int32 n = -1);
	String& insertAt(uint32 index, const char16* text, int32 n = -1);
	String& replace(uint32 index, int32 count, const ConstString& other, int32 n = -1);
	String& replace(uint32 index, int32 count, const char8* text, int32 n = -1);
	String& replace(uint32 index, int32 count, const char16* text, int32 n = -1);
	String& remove(uint32 index = 0, int32 count = -1);
	// Returns the number of replacements.
	int32 replace(const char8* toReplace, const char8* replaceBy, bool all = false, int32 mode = kCaseSensitive);
	int32 replace(const char16* toReplace, const char16* replaceBy, bool all = false, int32 mode = kCaseSensitive);
	bool removeSubString(const ConstString& other, bool all = true);
	bool replaceChars(const char8* characters, char8 replaceBy);
	bool replaceChars(const char16* characters, char16 replaceBy);
	bool removeChars(const char8* characters);
	bool removeChars(const char16* characters);
	bool trim(int32 group = kSpace);
	void removeCharGroup(int32 group);
	bool setChar8(uint32 index, char8 c);
	bool setChar16(uint32 index, char16 c);
	String& toLower();
	String& toUpper();
	void toLowerAt(uint32 index);
	void toUpperAt(uint32 index);

	// Formatting: replaces the whole text.
	String& printf(const char8* format, ...);
	String& vprintf8(const char8* format, va_list arguments);
	String& printf(const char16* format, ...);
	String& vprintf(const char16* format, va_list arguments);
	String& fromInt64(int64 value);
	String& fromFloat(double value, uint32 precision = 6);
	bool incrementTrailingNumber(uint32 width, char16 separator, uint32 minNumber = 0, bool applyOnlyFormat = false);

private:
	// Appends, inserts or replaces: the shared core of the editing operations.
	String& edit(uint32 index, int32 count, const void* text, bool textWide, int32 n, bool isReplace);
	bool shrinkBlock();
	// Case mapping: 8-bit text unit by unit, UTF-16 text through the host's full mapping (which
	// may change its length).
	String& mapCase(char8 (*map8)(char8), std::u16string (*map16)(const char16*, size_t));
};

// The limits of formatted text.
constexpr int32 kPrintfBufferSize8 = 4095;
constexpr int32 kPrintfBufferSize16 = 4095;

// printf into UTF-16: "%s" takes a terminated UTF-16 text. At most maxCount units and a
// terminator are written (a negative maxCount: no bound); returns the number of units written.
int32 sprintf16(char16* dst, int32 maxCount, const char16* format, va_list arguments);
int32 snprintf16(char16* dst, int32 maxCount, const char16* format, ...);

// A standard UTF-16 string with the text; 8-bit text is taken as UTF-8 here.
std::u16string toStdU16String(const String& text);
// Empty for a null pointer or an invalid sequence.
std::u16string convertUtf8ToUtf16(const char8* bytes, size_t length);

} // namespace Quillmark
