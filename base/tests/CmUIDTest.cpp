/*
 * Checks the text and binary forms of 16-byte ids and the wrapper that stores a foreign object
 * under its class id. Ids go through a packed form of 26 characters, a plain form of 32 hex
 * digits, archives and attributes. The wrapper tests follow the reference counts, then write an
 * object and read it back, which works only while the component registry knows its class.
 */
#include "base/CmUID.h"
#include "components/FComponentRegistry.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "base/CmString.h"
#include "base/String.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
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

// Takes at most 16 bytes, since the loop does not check; bytes not given stay zero.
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
	// 128 bits are 25 groups of five and a rest of three, so the last character cannot go above 7.
	EXPECT_EQ(packed(ones), std::string(25, 'V') + "7");
	CmUID back;
	back.fromPackedString((std::string(25, 'V') + "7").c_str());
	EXPECT_TRUE(back.isEqual(&ones));

	// The first field of four bytes is read reversed: byte 3 gives the lowest bits.
	CmUID low = fromBytes({0, 0, 0, 0x1F});
	EXPECT_EQ(packed(low), "V" + std::string(25, '0'));

	// The fixed seed gives the same ids on every run, so a failure can be repeated.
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
	// "V" stands for 31, but only its lowest three bits fit into the last group, which leaves 7.
	EXPECT_EQ(packed(top), std::string(25, '0') + "7");
	// A null text clears the id instead of keeping the former one.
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
	// Read in pairs: a0, A0, G1, ff and a lone F. A character that is no hex digit counts as 0, so
	// G1 gives 01; the lone F is the high half, F0. Bytes beyond the text keep their old value,
	// here 9.
	partial.fromString("a0A0G1ffF");
	EXPECT_EQ(partial.bytes()[0], 0xA0);
	EXPECT_EQ(partial.bytes()[1], 0xA0);
	EXPECT_EQ(partial.bytes()[2], 0x01);
	EXPECT_EQ(partial.bytes()[3], 0xFF);
	EXPECT_EQ(partial.bytes()[4], 0xF0);
	EXPECT_EQ(partial.bytes()[5], 9);

	CmObject plain;
	// Another class is never equal, whatever its contents.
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
	// A count of four bytes, 32 digits and a 0 byte: 4 + 32 + 1 = 37. The count itself is 33, as
	// it includes the 0 byte.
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
	// The wrapper adds its own reference to the one held here.
	EXPECT_EQ(inner->getRefCount(), 2);
	void* face = nullptr;
	EXPECT_EQ(wrapper->queryInterface(FObject::getFUnknownID(), &face), ResultOk);
	EXPECT_EQ(face, static_cast<FObject*>(inner));
	// Balances the query, which went through to the wrapped object and raised that object's count,
	// not the wrapper's.
	inner->release();
	wrapper->release();
	EXPECT_EQ(inner->getRefCount(), 1);
	inner->release();

	CmDelegatingUnknown empty;
	EXPECT_EQ(empty.queryInterface(FUnknown::iid, &face), ResultNoInterface);
	// The pointer still held the earlier object, so this shows that a failed query clears it.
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

namespace {

// A foreign object that stores one integer through the attribute interface.
class PersistentThing : public FObject, public IPersistent
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IPersistent)
		return FObject::queryInterface(iid, obj);
	}
	// Both bases declare these calls; overriding them here leads both to the single count in
	// FObject.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }
	tresult classId(uint8* id) override
	{
		// The caller must provide room for 16 bytes.
		std::memcpy(id, CmUID(0x11111111, 0x22222222, 0x33333333, 0x44444444).bytes(), 16);
		return ResultOk;
	}
	// Writes no attribute and only notes that it was called.
	tresult storeAttributes(IAttributes* attributes) override
	{
		stored = true;
		return ResultOk;
	}
	tresult restoreAttributes(IAttributes* attributes) override { return ResultOk; }

	bool stored = false;
};

} // namespace

TEST(CmUID, AttributeForm)
{
	CmUID id(0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210);
	FAttributes* attributes = new FAttributes;
	EXPECT_TRUE(id.writeAttributes(*attributes));
	EXPECT_EQ(std::u16string(attributes->getString16("GUID")), u"0123456789ABCDEFFEDCBA9876543210");
	CmUID back;
	EXPECT_TRUE(back.readAttributes(*attributes));
	EXPECT_TRUE(back.isEqual(&id));

	// The attribute form wants exactly 32 digits; the binary form takes what it gets.
	attributes->setString16("GUID", u"0123456789ABCDEFFEDCBA987654321");
	EXPECT_FALSE(back.readAttributes(*attributes));
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		writeStringToArchive(String("0123456789ABCDEFFEDCBA987654321"), &archive);
	}
	stream.rewind();
	FNewArchive archive(&stream, false);
	EXPECT_TRUE(back.read(archive));
	attributes->release();
}

TEST(CmDelegatingUnknown, StoresTheWrappedObject)
{
	PersistentThing* thing = new PersistentThing;
	// The cast names the base through which the wrapper receives the object.
	CmDelegatingUnknown* wrapper = new CmDelegatingUnknown(static_cast<IPersistent*>(thing));
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(wrapper->write(archive));
		EXPECT_TRUE(thing->stored);
	}
	// The class id comes first, in the same text form as a CmUID, so that reading knows what to
	// create.
	EXPECT_EQ(stream.getData()[0], 33);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.getData() + 4)), "11111111222222223333333344444444");

	FAttributes* attributes = new FAttributes;
	EXPECT_TRUE(wrapper->writeAttributes(*attributes));
	// The object's own attributes sit in a nested set, even if the object wrote nothing into it.
	EXPECT_NE(attributes->getAttributes("ObjData"), nullptr);

	// No component has the class id: reading re-creates nothing.
	CmDelegatingUnknown* reader = new CmDelegatingUnknown;
	stream.rewind();
	{
		FNewArchive archive(&stream, false);
		EXPECT_FALSE(reader->read(archive));
	}
	EXPECT_FALSE(reader->readAttributes(*attributes));
	EXPECT_EQ(reader->getObject(), nullptr);

	// Once the component registry has it, both forms make the object again.
	const FUID thingId(0x11111111, 0x22222222, 0x33333333, 0x44444444);
	// The registry is shared by the whole program, so the entry is removed again below; otherwise
	// later tests would still find this class.
	FComponentRegistry::instance()->registerCompiledIn(
	    "Test Persistent", "Thing", 1,
	    [](FUnknown*, FComponentDescription*) -> FUnknown* { return static_cast<IPersistent*>(new PersistentThing); },
	    thingId);
	// The failed read has moved the position, so the stream must go back to the class id.
	stream.rewind();
	{
		FNewArchive archive(&stream, false);
		EXPECT_TRUE(reader->read(archive));
	}
	EXPECT_NE(reader->getObject(), nullptr);
	EXPECT_TRUE(reader->readAttributes(*attributes));
	EXPECT_NE(reader->getObject(), nullptr);
	FComponentRegistry::instance()->removeComponent(thingId);

	attributes->release();
	reader->release();
	// The wrapper gives up its own reference here; the one from creating the object is still held
	// and is dropped last.
	wrapper->release();
	thing->release();
}
