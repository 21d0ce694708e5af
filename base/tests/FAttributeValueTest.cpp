/*
 * Covers attribute values, the keyed lists built from them and the interface object around such a
 * list. One part checks ownership in memory: borrowed, shared and adopted contents, and what
 * copying does to each. The other writes values to a memory stream and reads them back, often
 * after changing the flag word that precedes the payload, to see that bad input is refused and
 * nothing leaks. A test object that counts its living instances serves as the leak detector.
 */
#include "base/FAttributeValue.h"

#include "archive/FNewArchive.h"
#include "archive/FSimpleArchive.h"
#include "base/CmBuffer.h"
#include "base/CmOrderedArray.h"
#include "base/CmString.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Quillmark;

namespace {

// Counts its living instances, so that tests see what a read keeps alive.
class AttributeTestObject : public CmObject
{
public:
	SW_OBJECT_CLASS(AttributeTestObject, CmObject)
	SW_CLASS_RECORD

	AttributeTestObject() { live++; }
	// Copies have to be counted as well, since the destructor takes one off for every instance.
	AttributeTestObject(const AttributeTestObject& other) : CmObject(other), value(other.value) { live++; }
	~AttributeTestObject() override { live--; }
	CmObject* clone() const override { return new AttributeTestObject(*this); }
	bool write(FArchive& archive) override { return archive.getStream()->writeInt32(value); }
	bool read(FArchive& archive) override { return archive.getStream()->readInt32(value); }

	int32 value = 0;
	// Shared by all tests here, so an object leaked by one would upset the counts of the next.
	static inline int live = 0;
};

SW_DEFINE_CLASS(AttributeTestObject, CmObject)

using List = FStrIDAttributeList;

} // namespace

TEST(FAttributeList, KeysAndLookUp)
{
	List list;
	// The container is created by the first attribute set, so an unused list has none.
	EXPECT_EQ(list.getContainer(), nullptr);
	EXPECT_EQ(list.find("a"), nullptr);
	EXPECT_TRUE(list.setInt("Key", 5));
	ASSERT_NE(list.getContainer(), nullptr);
	EXPECT_EQ(list.count(), 1);
	ASSERT_NE(list.find("Key"), nullptr);
	EXPECT_EQ(list.find("Key")->getInt(), 5);
	EXPECT_EQ(list.find("key"), nullptr);

	list.setInt("b", 1);
	list.setInt("b", 2, List::kAlwaysAdd);
	list.setInt("a", 0);
	list.setInt("c", 0);
	EXPECT_EQ(list.count(), 5);
	// Of several equal keys indexOf() gives the first, and they keep the order in which they were
	// added.
	int32 index = list.indexOf("b");
	ASSERT_GE(index, 0);
	EXPECT_EQ(list.at(index)->getInt(), 1);
	EXPECT_EQ(list.at(index + 1)->getInt(), 2);
	// Byte order: upper-case keys sort before lower-case ones.
	EXPECT_STREQ(list.at(0)->getKey(), "Key");

	list.setInt("b", 9); // replaces the first of the two
	EXPECT_EQ(list.at(list.indexOf("b"))->getInt(), 9);
	EXPECT_TRUE(list.remove("b"));
	// Each call removes one attribute, so a key stored twice takes two calls and the third finds
	// nothing.
	EXPECT_TRUE(list.remove("b"));
	EXPECT_FALSE(list.remove("b"));
}

TEST(FAttributeValue, OwnershipOfObjects)
{
	AttributeTestObject* object = new AttributeTestObject;
	{
		FAttributeValue value;
		value.setObject(object, FAttributeValue::kShared);
		// Sharing adds a reference to the one held by the test, and replacing the value gives it
		// back.
		EXPECT_EQ(object->getRefCount(), 2);
		value.setObject(object, FAttributeValue::kShared); // the same object changes nothing
		EXPECT_EQ(object->getRefCount(), 2);
		value.setInt(3);
		EXPECT_EQ(object->getRefCount(), 1);
		// With no ownership flag the pointer is stored bare, and the count stays at 1 even after
		// the value is gone.
		value.setObject(object, 0);
		EXPECT_EQ(value.getObject(), object);
		EXPECT_EQ(value.getInt(), 0);
	}
	EXPECT_EQ(object->getRefCount(), 1);
	// The adopting value will release one reference, so this extra one keeps the object alive for
	// the checks after the block.
	object->addRef();
	{
		FAttributeValue adopted;
		adopted.setObject(object, FAttributeValue::kAdopted);
		FAttributeValue copy(adopted);
		EXPECT_NE(copy.getObject(), object); // an adopted object is cloned
		EXPECT_EQ(AttributeTestObject::live, 2);
	}
	EXPECT_EQ(AttributeTestObject::live, 1);
	object->release();
	EXPECT_EQ(AttributeTestObject::live, 0);
}

TEST(FAttributeValue, TextsAndNumbers)
{
	char8 digits[] = "12a";
	FAttributeValue borrowed;
	borrowed.setString8(digits, true);
	EXPECT_EQ(borrowed.getFlags() & FAttributeValue::kBorrowed, FAttributeValue::kBorrowed);
	EXPECT_EQ(borrowed.getInt(), 12);
	// Reading the number turned the borrowed text into a private copy. That is why the change to
	// digits below does not reach the value.
	EXPECT_EQ(borrowed.getFlags() & FAttributeValue::kBorrowed, 0);
	digits[0] = '9';
	EXPECT_STREQ(borrowed.getString8(), "12a");

	FAttributeValue wide;
	wide.setString16(u"2.5x", false);
	EXPECT_TRUE(wide.isWideString());
	EXPECT_DOUBLE_EQ(wide.getFloat(), 2.5);
	EXPECT_STREQ(wide.getString8(), "2.5x");

	FAttributeValue number;
	number.setInt(7);
	// Integer and float do not convert into each other here: the getter for the other type gives
	// 0, and a number has no text.
	EXPECT_EQ(number.getFloat(), 0.0);
	EXPECT_EQ(number.getString8(), nullptr);
	number.setFloat(7.5);
	EXPECT_EQ(number.getInt(), 0);

	FAttributeValue object;
	CmString* text = new CmString("42");
	object.setObject(text, FAttributeValue::kAdopted);
	EXPECT_EQ(object.getInt(), 42);
	EXPECT_STREQ(object.getString8(), "42");

	FIntIDAttribute high(int32(0xFFFFFFFF)), one(1);
	// Integer keys compare as unsigned: 0xFFFFFFFF is -1 as int32 but sorts above 1.
	EXPECT_EQ(high.compare(&one), 1);
	EXPECT_EQ(one.compare(&high), -1);
}

TEST(FAttributeList, CopiesLeaveOutMarkedAttributes)
{
	List list;
	list.setInt("kept", 1);
	list.setInt("dropped", 2, List::kMarkNotCopied);
	list.setObject("object", new AttributeTestObject, 1);
	List copy(list);
	EXPECT_EQ(copy.count(), 2);
	EXPECT_EQ(copy.find("dropped"), nullptr);
	EXPECT_NE(copy.find("object")->getObject(), list.find("object")->getObject());
	// One object in the original and one clone in the copy.
	EXPECT_EQ(AttributeTestObject::live, 2);

	List assigned;
	assigned.setInt("old", 0);
	assigned = copy;
	EXPECT_EQ(assigned.find("old"), nullptr);
	EXPECT_EQ(assigned.count(), 2);
	assigned = List();
	// Assigning an empty list takes the container away again instead of leaving an empty one.
	EXPECT_EQ(assigned.getContainer(), nullptr);
}

TEST(FAttributeListImp, Interface)
{
	FAttributeListImp* imp = new FAttributeListImp;
	IAttributeList2* face = nullptr;
	ASSERT_EQ(imp->queryInterface(IAttributeList::iid, reinterpret_cast<void**>(&face)), ResultOk);
	// These queries run before anything is set, so they have to cope with a list that has no
	// container yet.
	EXPECT_FALSE(face->hasAttribute("x"));
	EXPECT_TRUE(face->isEmpty());
	EXPECT_FALSE(face->removeAttribute("x"));
	face->setInt("i", 4);
	face->setFloat("f", 1.5);
	face->setString("s", u"text");
	int64 i = 0;
	EXPECT_TRUE(face->getInt("i", i));
	EXPECT_EQ(i, 4);
	EXPECT_FALSE(face->getInt("missing", i));
	EXPECT_EQ(std::u16string(face->getString("s")), u"text");

	const uint8 bytes[] = {1, 2, 3};
	EXPECT_FALSE(face->setBinary("b", nullptr, 3));
	EXPECT_TRUE(face->setBinary("b", bytes, 3));
	void* data = nullptr;
	int32 size = 0;
	EXPECT_TRUE(face->getBinary("b", data, size));
	EXPECT_EQ(size, 3);
	EXPECT_NE(face->getBinaryData("b", 3), nullptr);
	// The size asked for must match the stored one, or no data is returned.
	EXPECT_EQ(face->getBinaryData("b", 4), nullptr);

	FAttributeListImp* target = new FAttributeListImp;
	// The result covers all four attributes, i, f, s and b, although the binary one does not
	// arrive in the target.
	EXPECT_EQ(face->copyTo(target), 4);
	EXPECT_TRUE(target->hasAttribute("s"));
	EXPECT_FALSE(target->hasAttribute("b"));
	target->release();

	FUnknown* made = ClassFactory::instance()->createByCID(IAttributeList2::iid);
	ASSERT_NE(made, nullptr);
	made->release();
	// Two references are open, one from new and one from queryInterface(), and each needs its own
	// release().
	face->release();
	imp->release();
}

TEST(FAttributeList, BinaryRoundTrip)
{
	FMemoryStream stream;
	{
		List list;
		list.setInt("int", -5);
		list.setFloat("float", 0.25);
		list.setString8("text8", "abc");
		list.setString16("text16", u"caf\u00E9");
		list.setObject("object", new AttributeTestObject, 1);
		list.setInt("private", 1, List::kMarkNotArchived);
		// A raw pointer means nothing outside this process and is left out of the archive, like
		// the attribute marked above it. Five of seven remain.
		list.setRawObject("raw", &stream);
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(list.write(archive));
		EXPECT_EQ(archive.checkResult(), 0);
	}
	// The stream begins with the number of attributes actually written, lowest byte first.
	EXPECT_EQ(stream.getData()[0], 5);
	stream.rewind();
	{
		FNewArchive archive(&stream, false);
		List list;
		EXPECT_TRUE(list.read(archive));
		EXPECT_EQ(list.count(), 5);
		EXPECT_EQ(list.find("int")->getInt(), -5);
		EXPECT_EQ(list.find("float")->getFloat(), 0.25);
		EXPECT_STREQ(list.find("text8")->getString8(), "abc");
		EXPECT_TRUE(list.find("text16")->isWideString());
		EXPECT_EQ(std::u16string(list.find("text16")->getString16()), u"caf\u00E9");
		EXPECT_NE(list.find("object")->getObject(), nullptr);
		EXPECT_EQ(list.find("private"), nullptr);
	}
	// Both the written and the read list have been destroyed by now, each with its own object.
	EXPECT_EQ(AttributeTestObject::live, 0);
}

TEST(FAttributeValue, BorrowedTextsAreNotArchived)
{
	FMemoryStream stream;
	FNewArchive archive(&stream, true);
	FAttributeValue value;
	value.setString8("abc", true);
	EXPECT_FALSE(value.write(archive));
	// The two bytes are the flag word, which goes out before the value turns out not to be
	// storable.
	EXPECT_EQ(stream.getSize(), 2);
	FAttributeValue empty;
	EXPECT_FALSE(empty.write(archive));
}

TEST(FAttributeValue, FlagWordsFromOutside)
{
	struct Case
	{
		uint16 flags;
		bool accepted;
	};
	// Exactly one type bit; never a raw pointer, never several types at once.
	const Case cases[] = {
	    {0x0001, true}, {0x0004, true}, {0x0041, true}, {0x0000, false}, {0x0003, false},
	    {0x0009, false}, {0x0102, false}, {0x0200, false}, {0x0201, false}, {0x0030, false},
	};
	for(const Case& c : cases)
	{
		FMemoryStream stream;
		stream.writeInt16u(c.flags);
		// Eight bytes of payload follow every flag word, so a refusal comes from the flags and not
		// from a stream that ends early.
		stream.writeInt64(0x1234);
		stream.rewind();
		FNewArchive archive(&stream, false);
		FAttributeValue value;
		EXPECT_EQ(value.read(archive), c.accepted) << std::hex << c.flags;
		EXPECT_EQ(archive.checkResult(), c.accepted ? 0 : -97) << std::hex << c.flags;
		if(!c.accepted)
		{
			EXPECT_EQ(value.getObject(), nullptr);
		}
	}
}

namespace {

// Hands out whatever object the stream holds, whatever class was asked for.
class LaxArchive : public FSimpleArchive
{
public:
	using FSimpleArchive::FSimpleArchive;
	using FSimpleArchive::readObject;
	// The null name replaces the requested class, so the value itself has to check what it
	// receives.
	CmObject* readObject(const char8*, bool track) override { return FSimpleArchive::readObject(nullptr, track); }
};

} // namespace

// A stored text that is an object of another class is not kept as a text, whichever archive
// hands it out; one that is a text is.
TEST(FAttributeValue, ATextIsKeptOnlyWhenItIsAText)
{
	for(bool isText : {false, true})
	{
		SCOPED_TRACE(isText ? "a text" : "another object");
		FMemoryStream stream;
		{
			FSimpleArchive archive(&stream, 1);
			FAttributeValue value;
			if(isText)
				value.setString8("words", false);
			else
				value.setObject(new AttributeTestObject, FAttributeValue::kAdopted);
			EXPECT_TRUE(value.write(archive));
		}
		// Swaps the type bits in the low byte of the flag word for the text type and leaves the
		// other marks alone. The reader then expects a text where, in the first round, another
		// object is stored.
		stream.getData()[0] = uint8((stream.getData()[0] & ~FAttributeValue::kTypeMask) | FAttributeValue::kText);
		stream.rewind();
		{
			LaxArchive archive(&stream, 0);
			FAttributeValue value;
			EXPECT_EQ(value.read(archive), isText);
			EXPECT_EQ(archive.checkResult(), isText ? FArchive::kOk : FArchive::kBadObject);
			if(isText)
				EXPECT_STREQ(value.getString8(), "words");
			else
				EXPECT_EQ(value.type(), 0);
		}
		// The refused object must have been released as well, not just left out of the value.
		EXPECT_EQ(AttributeTestObject::live, 0);
	}
}

TEST(FAttributeValue, ObjectReadWithoutOwnershipIsReleased)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		AttributeTestObject* object = new AttributeTestObject;
		FAttributeValue value;
		value.setObject(object, 0);
		EXPECT_TRUE(value.write(archive));
		// Destroys the object while value still points to it. This works because a value without
		// ownership flags does not touch the object when it goes.
		object->release();
	}
	stream.rewind();
	{
		FNewArchive archive(&stream, false);
		FAttributeValue value;
		EXPECT_TRUE(value.read(archive));
		// The stored flags claim no ownership, so nobody would release the newly created object.
		// The read succeeds but drops it.
		EXPECT_EQ(value.getObject(), nullptr);
	}
	EXPECT_EQ(AttributeTestObject::live, 0);
}

TEST(FAttributeValue, ObjectReadAsSharedAndAdoptedIsCopiedOnce)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		FAttributeValue value;
		value.setObject(new AttributeTestObject, FAttributeValue::kAdopted);
		EXPECT_TRUE(value.write(archive));
	}
	stream.getData()[0] = 0x32; // both ownership marks at once
	stream.rewind();
	{
		FNewArchive archive(&stream, false);
		FAttributeValue value;
		EXPECT_TRUE(value.read(archive));
		ASSERT_NE(value.getObject(), nullptr);
		FAttributeValue copy(value);
		// One object from the stream plus one clone. If the copy also took a shared reference, the
		// clone would outlive it and the last check would fail.
		EXPECT_EQ(AttributeTestObject::live, 2);
	}
	EXPECT_EQ(AttributeTestObject::live, 0);
}

TEST(FAttributeList, DamagedListsStop)
{
	FMemoryStream stream;
	// The count promises over two billion attributes, but only one follows, and its flag word
	// names two types at once. Reading has to stop there.
	stream.writeInt32(0x7FFFFFFF);
	writeString8ToStream(&stream, "k");
	stream.writeInt16u(0x0003);
	stream.rewind();
	FNewArchive archive(&stream, false);
	List list;
	list.setInt("before", 1);
	EXPECT_FALSE(list.read(archive));
	EXPECT_EQ(archive.checkResult(), -97);
	// The attribute set before the failed read is gone too.
	EXPECT_EQ(list.count(), 0);

	FMemoryStream zero;
	zero.writeInt32(0);
	zero.rewind();
	FNewArchive zeroArchive(&zero, false);
	List kept;
	kept.setInt("before", 1);
	EXPECT_TRUE(kept.read(zeroArchive));
	// A stored count of zero succeeds and leaves the existing attributes in place.
	EXPECT_EQ(kept.count(), 1);
}
