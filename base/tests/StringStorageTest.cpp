/*
 * Checks how a String holds its text and how String, ConstString and FVariant hand text to each
 * other. A String keeps one buffer that is either 8-bit or UTF-16, and reading it in the other
 * width converts that buffer in place, so the order of reads inside a test matters. Conversions
 * take a code page, and one of them depends on the process-wide systemTextEncoding, which a guard
 * puts back. The later tests follow the buffer itself as it is resized, moved, swapped or lent to
 * a variant, and the last one runs conversions on eight threads.
 */
#include "base/FVariant.h"
#include "base/String.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace Quillmark;

namespace {

// Restores the system text encoding a test changed.
struct SystemEncodingGuard
{
	// Read when the guard is constructed, so the guard must be declared before the test assigns
	// systemTextEncoding. The destructor restores the value on every way out of the scope.
	Host::TextEncoding saved = systemTextEncoding.load();
	~SystemEncodingGuard() { systemTextEncoding = saved; }
};

// Takes a const String, yet text16() may still turn an 8-bit one wide, so a test that cares about
// the width checks isWideString() before calling this. The copy goes by length() and not by the
// terminator.
std::u16string storedText16(const String& s)
{
	return std::u16string(s.text16(), s.length());
}

} // namespace

TEST(StringStorage, EmptyStringIsWideWithoutBuffer)
{
	String s;
	EXPECT_TRUE(s.isWideString());
	EXPECT_EQ(s.rawData(), nullptr);
	// Both reads return a pointer to a terminator although no buffer exists. The second rawData()
	// check shows that they did not allocate one.
	EXPECT_STREQ(s.text8(), "");
	EXPECT_EQ(s.text16()[0], 0);
	EXPECT_EQ(s.rawData(), nullptr);
	EXPECT_FALSE(ConstString().isWideString());
}

TEST(StringStorage, ReadingInTheOtherWidthConvertsInPlace)
{
	String s("abc");
	EXPECT_FALSE(s.isWideString());
	// This read flips the string to wide, text8() below flips it back, and getChar16() and
	// getChar8() each flip it once more.
	EXPECT_EQ(storedText16(s), u"abc");
	EXPECT_TRUE(s.isWideString());
	EXPECT_EQ(s.length(), 3);
	EXPECT_STREQ(s.text8(), "abc");
	EXPECT_FALSE(s.isWideString());
	EXPECT_EQ(s.getChar16(1), u'b');
	EXPECT_TRUE(s.isWideString());
	EXPECT_EQ(s.getChar8(2), 'c');
	// Index 3 equals the length and yields 0 instead of failing.
	EXPECT_EQ(s.getChar8(3), 0);
}

TEST(StringStorage, ConstructionCounts)
{
	struct Case
	{
		int32 n;
		bool isTerminated;
		const char* expected;
	};
	// A count of 5 stops at the terminator after three characters. A count of -1 means "measure
	// it", which works only for terminated text, so -1 with false gives an empty string.
	const Case cases[] = {{2, true, "ab"}, {5, true, "abc"}, {-1, true, "abc"}, {-1, false, ""}, {0, true, ""}};
	for(const Case& c : cases)
	{
		String s("abc", c.n, c.isTerminated);
		EXPECT_STREQ(s.text8(), c.expected) << c.n << " " << c.isTerminated;
		EXPECT_EQ(s.length(), static_cast<int32>(std::strlen(c.expected)));
	}
	// A null pointer still selects the width through its type.
	EXPECT_FALSE(String(static_cast<const char8*>(nullptr)).isWideString());
	EXPECT_TRUE(String(static_cast<const char16*>(nullptr)).isWideString());
}

TEST(StringStorage, ViewsNeverReadPastTheirLength)
{
	const char text[] = {'a', 'b', 'c', 'd', 'e'}; // no terminator
	ConstString whole(text, 5);
	// Offset 2 into 5 bytes leaves 3, and the view points into the same array instead of copying
	// it. Reading index 3 of the tail must give 0 without touching text[5], which does not exist.
	ConstString tail(whole, 2);
	EXPECT_EQ(tail.length(), 3);
	EXPECT_EQ(tail.rawData(), text + 2);
	EXPECT_EQ(tail.getChar8(0), 'c');
	EXPECT_EQ(tail.getChar8(3), 0);
	String copy(tail);
	EXPECT_STREQ(copy.text8(), "cde");
	// Offset 1 with count 2 covers the bytes 'b' and 'c'. The bytes that follow must not affect
	// the comparison or the append.
	EXPECT_EQ(ConstString(whole, 1, 2).compare(ConstString("bc")), 0);
	String appended("x");
	appended.append(ConstString(whole, 1, 2));
	EXPECT_STREQ(appended.text8(), "xbc");
}

TEST(StringStorage, CodePages)
{
	SystemEncodingGuard guard;
	char16 out[16];
	// Code page 0 is Mac Roman until the interface language changes it.
	EXPECT_EQ(ConstString::multiByteToWideString(out, "\xA5", 16, kCP_System), 2);
	// The returned 2 counts one UTF-16 unit plus the terminator.
	EXPECT_EQ(out[0], 0x2022);
	EXPECT_EQ(ConstString::multiByteToWideString(out, "\xA5", 16, kCP_MacRoman), 2);
	EXPECT_EQ(out[0], 0x2022);
	EXPECT_EQ(ConstString::multiByteToWideString(out, "\x80", 16, kCP_WindowsLatin1), 2);
	EXPECT_EQ(out[0], 0x20AC);
	EXPECT_EQ(ConstString::multiByteToWideString(out, "\x8A", 16, kCP_MacCentralEurRoman), 2);
	EXPECT_EQ(out[0], 0x00E4);

	// Shift-JIS in its JIS X0213 form once Japanese is chosen.
	systemTextEncoding = Host::kTextEncodingShiftJISX0213;
	// Two bytes form one character here, so the result is 1 + 1 = 2. The way back gives two bytes
	// and a terminator, 3.
	EXPECT_EQ(ConstString::multiByteToWideString(out, "\x82\xA0", 16, kCP_System), 2);
	EXPECT_EQ(out[0], 0x3042);
	char8 bytes[16];
	const char16 hiragana[] = {0x3042, 0};
	EXPECT_EQ(ConstString::wideStringToMultiByte(bytes, hiragana, 16, kCP_ShiftJIS), 3);
	EXPECT_STREQ(bytes, "\x82\xA0");

	// Null destination: the count needed, terminator included.
	EXPECT_EQ(ConstString::multiByteToWideString(nullptr, "abc", 0, kCP_ASCII), 4);
	// At most charCount - 1 units; always terminated.
	EXPECT_EQ(ConstString::multiByteToWideString(out, "abcdef", 3, kCP_ASCII), 3);
	// Three units of room hold "ab" and the terminator, and the returned 3 includes that
	// terminator.
	EXPECT_EQ(std::u16string(out), u"ab");
	// Bytes that are not valid in the encoding fail.
	EXPECT_EQ(ConstString::multiByteToWideString(out, "\xC3\x28", 16, kCP_UTF8), 0);
	EXPECT_EQ(ConstString::multiByteToWideString(out, "\xE9", 16, kCP_ASCII), 0);
	// Empty input also returns 0, the same value as a failure, so the result alone does not tell
	// the two apart. The destination is still terminated.
	EXPECT_EQ(ConstString::multiByteToWideString(out, "", 16, kCP_UTF8), 0);
	EXPECT_EQ(out[0], 0);
}

TEST(StringStorage, UnrepresentableCharactersBecomeQuestionMarks)
{
	const char16 text[] = {0x00E9, 0x20AC, 0};
	char8 bytes[8];
	EXPECT_EQ(ConstString::wideStringToMultiByte(bytes, text, 8, kCP_ASCII), 3);
	EXPECT_STREQ(bytes, "??");
	// In UTF-8 the two characters take 2 + 3 = 5 bytes, which makes 5 a lower bound for the size
	// reported.
	EXPECT_GE(ConstString::wideStringToMultiByte(nullptr, text, 0, kCP_UTF8), 5);
	// A cut never splits a character.
	EXPECT_EQ(ConstString::wideStringToMultiByte(bytes, text, 5, kCP_UTF8), 3);
	// Of 5 bytes one goes to the terminator, leaving 4. The first character uses 2, the second
	// needs 3 and is dropped whole, so the call returns 2 + 1 = 3.
	EXPECT_STREQ(bytes, "\xC3\xA9");

	String s(text);
	// Replacing characters with question marks counts as success.
	EXPECT_TRUE(s.toMultiByte(kCP_ASCII));
	EXPECT_STREQ(s.text8(), "??");
}

TEST(StringStorage, FromUtf8)
{
	String s("old");
	// The text ends inside a two-byte sequence. Failure empties the string: neither "old" nor the
	// valid "ab" remains.
	EXPECT_FALSE(s.fromUTF8("ab\xC3"));
	EXPECT_EQ(s.length(), 0);
	EXPECT_TRUE(s.fromUTF8("h\xC3\xA9"));
	EXPECT_TRUE(s.isWideString());
	EXPECT_EQ(storedText16(s), u"h\u00E9");
	EXPECT_FALSE(s.fromUTF8(nullptr));
	EXPECT_EQ(s.length(), 0);
	// Surrogates encoded in UTF-8 are not UTF-8.
	EXPECT_FALSE(s.fromUTF8("\xED\xA0\x80"));
	// Four bytes become one surrogate pair. The first two of them alone are incomplete and give an
	// empty result.
	EXPECT_EQ(convertUtf8ToUtf16("\xF0\x9F\x8E\xB5", 4), u"\U0001F3B5");
	EXPECT_EQ(convertUtf8ToUtf16("\xF0\x9F", 2), u"");
	EXPECT_EQ(convertUtf8ToUtf16(nullptr, 3), u"");
	EXPECT_EQ(toStdU16String(String("\xC3\xA9")), u"\u00E9");
}

TEST(StringStorage, ConversionFailureKeepsTheText)
{
	// The constructor tries to convert to wide text and cannot, since these bytes are not ASCII.
	// With a negative count the result is an empty 8-bit string; with the count of 2 below, the
	// two bytes are kept unconverted.
	String s("\xE9t\xE9", kCP_ASCII, -1, true);
	EXPECT_FALSE(s.isWideString());
	EXPECT_EQ(s.length(), 0);
	String copied("\xE9t\xE9", kCP_ASCII, 2, true);
	EXPECT_FALSE(copied.isWideString());
	EXPECT_EQ(copied.length(), 2);
	String converted("\xE9t\xE9", kCP_WindowsLatin1, -1, true);
	EXPECT_TRUE(converted.isWideString());
	EXPECT_EQ(storedText16(converted), u"\u00E9t\u00E9");

	// The lead byte is not followed by a continuation byte, so UTF-8 conversion fails and leaves
	// both the width and the two bytes as they were.
	String bad("\xC3(");
	EXPECT_FALSE(bad.toWideString(kCP_UTF8));
	EXPECT_FALSE(bad.isWideString());
	EXPECT_EQ(bad.length(), 2);
}

TEST(StringStorage, Normalize)
{
	String s(u"e\u0301");
	// Mode 0 composes the two units into one and mode 1 splits them again. An unknown mode such as
	// 99 reports success, and the length of 2 shows that it did not compose.
	EXPECT_TRUE(s.normalize(0));
	EXPECT_EQ(storedText16(s), u"\u00E9");
	EXPECT_TRUE(s.normalize(1));
	EXPECT_EQ(storedText16(s), u"e\u0301");
	EXPECT_TRUE(s.normalize(99));
	EXPECT_EQ(s.length(), 2);
	String ligature(u"\uFB01");
	EXPECT_TRUE(ligature.normalize(2));
	EXPECT_EQ(storedText16(ligature), u"fi");
	// 8-bit text is refused, whereas a default-constructed String is wide and empty and succeeds.
	EXPECT_FALSE(String("abc").normalize(0));
	EXPECT_TRUE(String().normalize(0));
}

TEST(StringStorage, PlatformStrings)
{
	String s(u"h\u00E9");
	// The caller owns the returned object and releases it once the reads below are done.
	Host::PlatformString* platform = s.toCFStringRef();
	ASSERT_NE(platform, nullptr);
	EXPECT_EQ(platform->length(), 2u);
	String back("x");
	// 8-bit target in ASCII cannot take the accent.
	EXPECT_FALSE(back.fromCFStringRef(platform));
	EXPECT_EQ(back.length(), 0);
	String latin("x");
	EXPECT_TRUE(latin.fromCFStringRef(platform, Host::kTextEncodingWindowsLatin1));
	EXPECT_STREQ(latin.text8(), "h\xE9");
	// A default String is wide, so it takes the accent without an encoding being named.
	String wideBack;
	EXPECT_TRUE(wideBack.fromCFStringRef(platform));
	EXPECT_EQ(storedText16(wideBack), u"h\u00E9");
	platform->release();
	EXPECT_FALSE(wideBack.fromCFStringRef(nullptr));

	// 8-bit text is read up to its terminator.
	const char text[] = "ab\0cd";
	// The view covers 5 bytes, but the zero at index 2 ends the text, giving a length of 2.
	Host::PlatformString* cut = ConstString(text, 5).toCFStringRef();
	ASSERT_NE(cut, nullptr);
	EXPECT_EQ(cut->length(), 2u);
	cut->release();
	EXPECT_EQ(ConstString("\xE9").toCFStringRef(), nullptr);
}

TEST(StringStorage, CopyingOut)
{
	String s(u"abcdef");
	char8 bytes[8];
	// Start 2 and count 3 select "cde". The result leaves out the terminator, unlike the code page
	// conversions above, and the source stays wide because only the copy is converted.
	EXPECT_EQ(s.copyTo8(bytes, 2, 3), 3);
	EXPECT_STREQ(bytes, "cde");
	EXPECT_TRUE(s.isWideString());
	// Starting at the end copies nothing but still terminates the destination.
	EXPECT_EQ(s.copyTo8(bytes, 6), 0);
	EXPECT_STREQ(bytes, "");
	char16 units[8];
	EXPECT_EQ(ConstString("abc").copyTo16(units, 1), 2);
	EXPECT_EQ(std::u16string(units), u"bc");
	EXPECT_EQ(s.copyTo8(nullptr), 0);

	String part("unchanged");
	// A start equal to the length fails and leaves the target alone. From 4, the count of 10 is
	// cut to the 2 characters that remain.
	EXPECT_FALSE(s.extract(part, 6));
	EXPECT_STREQ(part.text8(), "unchanged");
	EXPECT_TRUE(s.extract(part, 4, 10));
	EXPECT_EQ(storedText16(part), u"ef");

	unsigned char pascal[257];
	String longText;
	longText.assign('x', 300);
	// The length byte can hold at most 255, so 300 characters are cut to 255.
	longText.toPascalString(pascal);
	EXPECT_EQ(pascal[0], 255);
	EXPECT_EQ(pascal[255], 'x');
	String fromPascal;
	fromPascal.fromPascalString(pascal);
	EXPECT_EQ(fromPascal.length(), 255);
	EXPECT_FALSE(fromPascal.isWideString());
	String().toPascalString(pascal);
	EXPECT_EQ(pascal[0], 0);
}

TEST(StringStorage, Variants)
{
	String s("abc");
	FVariant value;
	// The buffer moves into the variant, which becomes its owner, and the String is left empty
	// without a buffer.
	s.passToVariant(value);
	EXPECT_EQ(value.type, FVariant::kString8 | FVariant::kOwner);
	EXPECT_STREQ(value.getString8(), "abc");
	EXPECT_EQ(s.length(), 0);
	EXPECT_EQ(s.rawData(), nullptr);
	ConstString view(value);
	EXPECT_EQ(view.length(), 3);
	value.empty();
	EXPECT_EQ(value.type, 0);

	String w(u"xy");
	// Here the variant only borrows: it has no owner flag and points at w's own buffer, so w must
	// keep that buffer while the variant is read.
	w.toVariant(value);
	EXPECT_EQ(value.type, FVariant::kString16);
	EXPECT_EQ(value.getString16(), w.rawData());
	String none;
	// With no buffer to hand over, the variant gets an unowned empty text, not a null pointer.
	none.passToVariant(value);
	EXPECT_EQ(value.type, FVariant::kString16);
	EXPECT_EQ(value.getString16()[0], 0);
	EXPECT_EQ(ConstString(FVariant(int64(3))).length(), 0);

	FVariant borrowed("text");
	// Copying a borrowing variant gives the copy its own text.
	FVariant copy(borrowed);
	EXPECT_FALSE(borrowed.isOwner());
	EXPECT_TRUE(copy.isOwner());
	EXPECT_STREQ(copy.getString8(), "text");
}

TEST(StringStorage, ResizeKeepsTheBlockWhenTheByteSizeIsUnchanged)
{
	String s("abcde"); // 6 bytes
	void* block = s.rawData();
	// Three units including the terminator take 3 * 2 = 6 bytes, the size already allocated, so
	// the block stays and only the width changes.
	ASSERT_TRUE(s.resize(2, true)); // 3 units of 2 bytes
	EXPECT_EQ(s.rawData(), block);
	EXPECT_TRUE(s.isWideString());
	String filled("ab");
	ASSERT_TRUE(filled.resize(4, false, true));
	// The buffer has grown to 4 characters with spaces filling the new part, and updateLength()
	// recounts the text.
	filled.updateLength();
	EXPECT_STREQ(filled.text8(), "ab  ");
	// Size 0 frees the buffer, yet the requested width is still recorded.
	ASSERT_TRUE(filled.resize(0, true));
	EXPECT_EQ(filled.rawData(), nullptr);
	EXPECT_TRUE(filled.isWideString());
}

TEST(StringStorage, OwnershipTransfers)
{
	String a("first");
	String b(std::move(a));
	EXPECT_STREQ(b.text8(), "first");
	EXPECT_EQ(a.length(), 0);
	// A moved-from string is empty but keeps its 8-bit width.
	EXPECT_FALSE(a.isWideString());
	String c(u"second");
	b.swapRodarid(c);
	EXPECT_TRUE(b.isWideString());
	EXPECT_STREQ(c.text8(), "first");
	// pass() returns a bare pointer without its width, so take() has to be told that the text is
	// UTF-16.
	void* block = b.pass();
	EXPECT_EQ(b.length(), 0);
	c.take(block, true);
	EXPECT_EQ(storedText16(c), u"second");
	c = *&c; // assigned to itself
	EXPECT_EQ(storedText16(c), u"second");
	// The source lies inside c's own buffer, so assign() must not lose that buffer before the text
	// is copied.
	c.assign(c.text16() + 2);
	EXPECT_EQ(storedText16(c), u"cond");
}

TEST(StringStorage, ConversionsRunOnManyThreads)
{
	std::vector<std::thread> threads;
	std::atomic<int> failures{0};
	for(int t = 0; t < 8; t++)
		threads.emplace_back([&failures, t] {
			for(int i = 0; i < 500; i++)
			{
				// Each thread uses its own String, so the threads share only the conversion code
				// beneath it. Characters missing from the target code page become question marks
				// and do not count as failures.
				String s("Caf\xC3\xA9 \xE2\x80\xA2", t % 2 ? kCP_UTF8 : kCP_MacRoman, -1, true);
				if(!s.isWideString() || !s.toMultiByte(t % 2 ? kCP_MacRoman : kCP_WindowsLatin1))
					failures++;
				const char16 kana[] = {0x3042, 0};
				char8 bytes[8];
				if(ConstString::wideStringToMultiByte(bytes, kana, 8, kCP_ShiftJIS) != 3)
					failures++;
			}
		});
	for(std::thread& thread : threads)
		thread.join();
	EXPECT_EQ(failures.load(), 0);
}
