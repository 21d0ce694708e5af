#include "base/CmUID.h"

#include "archive/FNewArchive.h"
#include "base/String.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Quillmark;

namespace {

std::string packed(const CmUID& id)
{
	char8 text[CmUID::kPackedLength + 1];
	id.toPackedString(text);
	return text;
}

CmUID fromBytes(std::initializer_list<uint8> bytes)
{
	CmUID id;
	int i = 0;
	for(uint8 b : bytes)
		id.bytes()[i++] = b;
	return id;
}

} // namespace

TEST(CmUID, PackedForm)
{
	CmUID zero;
	EXPECT_EQ(packed(zero), std::string(26, '0'));
	CmUID ones = fromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
	EXPECT_EQ(packed(ones), std::string(25, 'V') + "7");
	CmUID back;
	back.fromPackedString((std::string(25, 'V') + "7").c_str());
	EXPECT_TRUE(back.isEqual(&ones));

	// The first field of four bytes is read reversed: byte 3 gives the lowest bits.
	CmUID low = fromBytes({0, 0, 0, 0x1F});
	EXPECT_EQ(packed(low), "V" + std::string(25, '0'));

	std::mt19937 random(7);
	for(int round = 0; round < 100; round++)
	{
		CmUID id;
		for(int i = 0; i < 16; i++)
			id.bytes()[i] = uint8(random());
		CmUID decoded;
		decoded.fromPackedString(packed(id).c_str());
		EXPECT_TRUE(decoded.isEqual(&id)) << packed(id);
	}
}

TEST(CmUID, PackedDecodeIsBounded)
{
	CmUID id = fromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
	std::string text = packed(id);
	std::string lower = text;
	for(char& c : lower)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	CmUID fromLower;
	fromLower.fromPackedString(lower.c_str());
	EXPECT_TRUE(fromLower.isEqual(&id)) << lower;

	// A short text stops at its end: the missing groups count 0.
	CmUID shortId = fromBytes({0xAA});
	shortId.fromPackedString("V");
	EXPECT_EQ(packed(shortId), "V" + std::string(25, '0'));

	// Characters beyond the alphabet give five bits and no more; the last group only three.
	CmUID wild;
	wild.fromPackedString("~~~~~~~~~~~~~~~~~~~~~~~~~~");
	EXPECT_EQ(packed(wild).size(), 26u);
	CmUID top;
	top.fromPackedString((std::string(25, '0') + "V").c_str());
	EXPECT_EQ(packed(top), std::string(25, '0') + "7");
	top.fromPackedString(nullptr);
	EXPECT_FALSE(top.isValid());
}

TEST(CmUID, PlainFormAndLenientParse)
{
	CmUID id = fromBytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
	char8 text[33];
	id.toString(text);
	EXPECT_STREQ(text, "000102030405060708090A0B0C0D0E0F");
	CmUID parsed;
	EXPECT_TRUE(parsed.fromString("000102030405060708090a0b0c0d0e0f"));
	EXPECT_TRUE(parsed.isEqual(&id));

	CmUID partial = fromBytes({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
	partial.fromString("a0A0G1ffF");
	EXPECT_EQ(partial.bytes()[0], 0xA0);
	EXPECT_EQ(partial.bytes()[1], 0xA0);
	EXPECT_EQ(partial.bytes()[2], 0x01);
	EXPECT_EQ(partial.bytes()[3], 0xFF);
	EXPECT_EQ(partial.bytes()[4], 0xF0);
	EXPECT_EQ(partial.bytes()[5], 9);

	CmObject plain;
	EXPECT_FALSE(id.isEqual(&plain));
	CmObject* copy = id.clone();
	EXPECT_TRUE(id.isEqual(copy));
	copy->release();
}

TEST(CmUID, BinaryForm)
{
	CmUID id(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(id.write(archive));
	}
	ASSERT_EQ(stream.getSize(), 37);
	EXPECT_EQ(stream.getData()[0], 33);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.getData() + 4)), "0123456789ABCDEFFEDCBA9876543210");
	stream.rewind();
	FNewArchive archive(&stream, false);
	CmUID read;
	EXPECT_TRUE(read.read(archive));
	EXPECT_TRUE(read.isEqual(&id));
}

TEST(CmDelegatingUnknown, WrapsAnObject)
{
	CmObject* inner = new CmObject;
	CmDelegatingUnknown* wrapper = new CmDelegatingUnknown(inner);
	EXPECT_EQ(inner->getRefCount(), 2);
	void* face = nullptr;
	EXPECT_EQ(wrapper->queryInterface(FObject::getFUnknownID(), &face), ResultOk);
	EXPECT_EQ(face, static_cast<FObject*>(inner));
	inner->release();
	wrapper->release();
	EXPECT_EQ(inner->getRefCount(), 1);
	inner->release();

	CmDelegatingUnknown empty;
	EXPECT_EQ(empty.queryInterface(FUnknown::iid, &face), ResultNoInterface);
	EXPECT_EQ(face, nullptr);
	CmDelegatingUnknown other;
	EXPECT_TRUE(empty.isEqual(&other));
	EXPECT_EQ(empty.clone(), nullptr);
	FMemoryStream stream;
	FNewArchive archive(&stream, true);
	EXPECT_FALSE(empty.write(archive));
}

TEST(CmUID, TextsAsStrings)
{
	CmUID id(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);
	String plain, packedText;
	EXPECT_STREQ(id.toString(plain).text8(), "0123456789ABCDEFFEDCBA9876543210");
	EXPECT_EQ(id.toPackedString(packedText).length(), 26);
	CmUID back;
	back.fromPackedString(packedText.text8());
	EXPECT_TRUE(back.isEqual(&id));
}
