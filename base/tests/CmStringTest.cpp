/*
 * Covers the stored form of strings and the CmString classes built on it. The stream tests compare
 * exact bytes, read well-formed and damaged images, and try the length limit. The later tests take
 * CmString objects through archives, attributes, interfaces, cloning and splitting, with attention
 * to whether a text stays 8-bit or wide.
 */
#include "base/CmString.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "base/CmArray.h"
#include "base/ClassFactory.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillmark;

namespace {

using Bytes = std::vector<uint8>;

Bytes cmStringBytes(const FMemoryStream& stream)
{
	return Bytes(stream.getData(), stream.getData() + stream.getSize());
}

// A stream holding the given bytes, read from the start.
struct Stored
{
	explicit Stored(const Bytes& bytes)
	{
		stream.writeRaw(bytes.data(), static_cast<int64>(bytes.size()));
		stream.rewind();
	}
	FMemoryStream stream;
};

// Goes by the length and not by a terminator, so a wrong length shows in the comparison.
std::u16string wide(String& s)
{
	return std::u16string(s.text16(), s.length());
}

// The cast is unchecked: the array may hold nothing but CmString objects.
std::vector<std::string> stringElements(const CmArray& array)
{
	std::vector<std::string> result;
	for(int32 i = 0; i < array.count(); i++)
		result.push_back(static_cast<CmString*>(array.at(i))->text8());
	return result;
}

} // namespace

TEST(CmStringStream, ByteImages)
{
	struct Case
	{
		const char* name;
		bool (*write)(FStream*);
		Bytes expected;
	};
	// An image is a four-byte count, lowest byte first, then the text, a 0 byte and, for wide
	// text, the mark EF BB BF. The count covers all that follows it: "abc" gives 3 + 1 = 4 as
	// 8-bit and 3 + 1 + 3 = 7 as wide text. Empty and null texts are a bare count of 0. A length
	// of 2 for "abcd" does not shorten it.
	const Case cases[] = {
	    {"8-bit", [](FStream* s) { return writeString8ToStream(s, "abc"); }, {4, 0, 0, 0, 'a', 'b', 'c', 0}},
	    {"UTF-16", [](FStream* s) { return writeWideStringToStream(s, u"abc"); },
	     {7, 0, 0, 0, 'a', 'b', 'c', 0, 0xEF, 0xBB, 0xBF}},
	    {"null", [](FStream* s) { return writeString8ToStream(s, nullptr); }, {0, 0, 0, 0}},
	    {"empty UTF-16", [](FStream* s) { return writeWideStringToStream(s, u""); }, {0, 0, 0, 0}},
	    {"n only decides whether", [](FStream* s) { return writeWideStringToStream(s, u"abcd", 2); },
	     {8, 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0xEF, 0xBB, 0xBF}},
	    {"8-bit String", [](FStream* s) { return writeStringToStream(String("ab"), s); }, {3, 0, 0, 0, 'a', 'b', 0}},
	    {"empty String", [](FStream* s) { return writeStringToStream(String(), s); }, {0, 0, 0, 0}},
	    {"UTF-16 String", [](FStream* s) { return writeStringToStream(String(u"\u00E9"), s); },
	     {6, 0, 0, 0, 0xC3, 0xA9, 0, 0xEF, 0xBB, 0xBF}},
	};
	for(const Case& c : cases)
	{
		FMemoryStream stream;
		EXPECT_TRUE(c.write(&stream)) << c.name;
		EXPECT_EQ(cmStringBytes(stream), c.expected) << c.name;
	}
}

TEST(CmStringStream, Reading)
{
	struct Case
	{
		const char* name;
		Bytes stored;
		bool result;
		bool wideResult;
		std::u16string text;
	};
	// The mark makes a text wide whether it stands behind or in front. A negative count reads as
	// empty text and still succeeds. If the count itself is cut off, the target is left alone, but
	// if the text is cut off, the target ends up empty; both report failure.
	const Case cases[] = {
	    {"8-bit", {4, 0, 0, 0, 'a', 'b', 'c', 0}, true, false, u"abc"},
	    {"UTF-16", {7, 0, 0, 0, 'a', 'b', 'c', 0, 0xEF, 0xBB, 0xBF}, true, true, u"abc"},
	    {"empty", {0, 0, 0, 0}, true, false, u""},
	    {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}, true, false, u""},
	    {"no 0 byte", {3, 0, 0, 0, 'a', 'b', 'c'}, true, false, u"abc"},
	    {"mark alone", {4, 0, 0, 0, 0xEF, 0xBB, 0xBF, 0}, true, true, u""},
	    {"mark alone without its 0 byte", {3, 0, 0, 0, 0xEF, 0xBB, 0xBF}, true, true, u""},
	    {"mark in front", {6, 0, 0, 0, 0xEF, 0xBB, 0xBF, 0xC3, 0xA9, 0}, true, true, u"\u00E9"},
	    // The conversion fails and leaves the 8-bit bytes.
	    {"broken UTF-8", {6, 0, 0, 0, 0xC3, 0x28, 0, 0xEF, 0xBB, 0xBF}, false, false, u"\u221A("},
	    {"short", {5, 0, 0, 0, 'a', 'b'}, false, false, u""},
	    {"no count", {1, 0}, false, true, u"keep"},
	};
	for(const Case& c : cases)
	{
		Stored stored(c.stored);
		// Wide on purpose: the case without a count expects both the text and its width to
		// survive.
		String text(u"keep");
		EXPECT_EQ(readStringFromStream(text, &stored.stream), c.result) << c.name;
		EXPECT_EQ(text.isWideString(), c.wideResult) << c.name;
		EXPECT_EQ(wide(text), c.text) << c.name;
	}
}

TEST(CmStringStream, CountLimit)
{
	for(int32 count : {50000, 50001})
	{
		// Room for a count, the text with its 0 byte, and the count of a second, empty string.
		// With 50000 the text is 49999 letters and the 0 byte.
		Bytes bytes(4 + static_cast<size_t>(count) + 4, 'x');
		std::memcpy(bytes.data(), &count, 4);
		bytes[4 + count - 1] = 0;
		int32 next = 0;
		std::memcpy(bytes.data() + 4 + count, &next, 4);
		Stored stored(bytes);
		String text("keep");
		bool accepted = count == 50000;
		EXPECT_EQ(readStringFromStream(text, &stored.stream), accepted);
		// 4 is the length of "keep", which a rejected text leaves in place.
		EXPECT_EQ(text.length(), accepted ? 49999 : 4);
		// A rejected text is skipped: the next one reads.
		EXPECT_TRUE(readStringFromStream(text, &stored.stream));
		EXPECT_EQ(text.length(), 0);
	}
}

TEST(CmString, ArchiveRoundTrip)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		IPtr<CmString> narrow = owned(new CmString("abc"));
		IPtr<CmString> wideText = owned(new CmString(u"\u00E9t\u00E9"));
		archive.writeObject(narrow);
		archive.writeObject(wideText);
		EXPECT_EQ(archive.checkResult(), 0);
	}
	stream.rewind();
	FNewArchive archive(&stream, false);
	IPtr<CmObject> first = owned(archive.readObject("CmString"));
	IPtr<CmObject> second = owned(archive.readObject("CmString"));
	ASSERT_TRUE(first && second);
	auto* a = static_cast<CmString*>(first.get());
	auto* b = static_cast<CmString*>(second.get());
	EXPECT_FALSE(a->isWideString());
	EXPECT_STREQ(a->text8(), "abc");
	// The qualified name asks the ConstString part directly and bypasses any override.
	EXPECT_TRUE(b->ConstString::isWideString());
	EXPECT_EQ(wide(*b), u"\u00E9t\u00E9");
}

TEST(CmString, EqualityAndClassTests)
{
	IPtr<CmString> plain = owned(new CmString("Bass"));
	IPtr<CmStringWithId> withId = owned(new CmStringWithId(ConstString("Bass"), 7));
	IPtr<CmString> other = owned(new CmString("bass"));
	// The id takes no part in equality, from whichever side it is asked; only the text and its
	// case count.
	EXPECT_TRUE(plain->isEqual(withId));
	EXPECT_TRUE(withId->isEqual(plain));
	EXPECT_FALSE(plain->isEqual(other));
	EXPECT_LT(plain->compare(other), 0);
	// With true the base classes are searched too; with false only the object's own class name
	// answers.
	EXPECT_TRUE(withId->isTypeOf("CmString", true));
	EXPECT_FALSE(withId->isTypeOf("CmString", false));
	EXPECT_FALSE(plain->isTypeOf("FString", true));
	EXPECT_TRUE(plain->isTypeOf("FObject", true));
	// The derived class shares the class record of CmString, so the record cannot tell the two
	// apart; isTypeOf() can.
	EXPECT_EQ(withId->getMetaClass(), plain->getMetaClass());
	EXPECT_EQ(plain->hash(1000), ConstString::hashString8("Bass", 1000));

	IPtr<CmObject> copy = owned(withId->clone());
	EXPECT_EQ(static_cast<CmStringWithId*>(copy.get())->getId(), 7);
	EXPECT_EQ(copy->getRefCount(), 1);
}

TEST(CmString, Interfaces)
{
	IPtr<CmString> text = owned(new CmString);
	IString* face = nullptr;
	ASSERT_EQ(text->queryInterface(IString::iid, reinterpret_cast<void**>(&face)), ResultOk);
	face->setText16(u"x\u00E9");
	EXPECT_TRUE(face->isWideString());
	EXPECT_STREQ(face->getText8(), "x\x8E"); // code page 0: Mac Roman
	// Gives back the reference that queryInterface() added; the text itself lives on in its owner.
	face->release();
	String copy(u"wide");
	// Hands the text over through the result interface; the target has to become wide as well.
	copy.copyToStringResult(static_cast<IStringResult*>(text.get()));
	EXPECT_TRUE(text->ConstString::isWideString());

	FUnknown* made = ClassFactory::instance()->createByCID(IString::iid);
	ASSERT_NE(made, nullptr);
	// This cast relies on the object having been made by the id of that very interface.
	auto* madeString = static_cast<IString*>(made);
	madeString->setText8("made");
	EXPECT_STREQ(madeString->getText8(), "made");
	made->release();
}

TEST(CmString, TemporaryStringsBorrow)
{
	char text[] = "key";
	{
		// A temporary string points at the caller's buffer and copies nothing, so the buffer must
		// outlive it.
		IPtr<CmTmpString> key = owned(new CmTmpString(text));
		EXPECT_EQ(key->rawData(), text);
		EXPECT_EQ(key->length(), 3);
		IPtr<CmString> same = owned(new CmString("key"));
		EXPECT_TRUE(same->isEqual(key));
		IPtr<CmObject> copy = owned(key->clone());
		// A clone must have its own text, since it can outlive the borrowed buffer.
		EXPECT_NE(static_cast<CmString*>(copy.get())->rawData(), text);
		EXPECT_TRUE(copy->isEqual(same));
	}
	// Checked after the borrower is gone: its destruction must leave the buffer untouched.
	EXPECT_STREQ(text, "key");
}

TEST(CmString, Split)
{
	struct Case
	{
		const char* text;
		bool trim, skipEmptyLast;
		std::vector<std::string> expected;
	};
	// A delimiter at the end opens one more, empty element, which skipEmptyLast drops. By the same
	// rule empty text gives one empty element or none. Commas do not split here because the
	// delimiter is a bar.
	const Case cases[] = {
	    {" a | b |", true, true, {"a", "b"}},
	    {" a | b |", false, true, {" a ", " b "}},
	    {" a | b |", true, false, {"a", "b", ""}},
	    {"a,,b", false, false, {"a,,b"}},
	    {"", false, false, {""}},
	    {"", false, true, {}},
	};
	for(const Case& c : cases)
	{
		CmArray array;
		EXPECT_EQ(splitString8ToArray(c.text, &array, '|', c.trim, c.skipEmptyLast),
		          static_cast<int32>(c.expected.size()));
		// The split makes new strings and leaves the array as their owner.
		EXPECT_EQ(array.getOwnership(), 1);
		EXPECT_EQ(stringElements(array), c.expected) << c.text;
	}
	CmArray commas;
	// The wide form treats a run of delimiters as one, so "a,,b" has two parts.
	EXPECT_EQ(splitStringToArray(u"a,,b", &commas, u',', false, false), 2);
	EXPECT_EQ(stringElements(commas), (std::vector<std::string>{"a", "b"}));
	// The result is the array's new count and not the number added: two elements were there, and
	// "c," adds "c" and an empty one.
	EXPECT_EQ(splitStringToArray(u"c,", &commas, u',', false, false), 4);
}

TEST(CmString, AttributeRoundTrip)
{
	for(bool wideText : {false, true})
	{
		IPtr<CmString> text = owned(wideText ? new CmString(u"w\u00E9") : new CmString("narrow"));
		IPtr<FAttributes> attributes = owned(new FAttributes);
		EXPECT_TRUE(text->writeAttributes(*attributes));
		CmString back;
		EXPECT_TRUE(back.readAttributes(*attributes));
		EXPECT_EQ(back.ConstString::isWideString(), wideText);
		EXPECT_TRUE(back.isEqual(text));
	}
	IPtr<FAttributes> empty = owned(new FAttributes);
	CmString back("keep");
	// Unlike a regular expression, a string reports failure when its attribute is missing.
	EXPECT_FALSE(back.readAttributes(*empty));
}
