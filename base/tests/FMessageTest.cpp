/*
 * Checks FMessage as a named set of typed parameters: how values are stored and read back, what a
 * clone receives, and what survives a trip through an archive. Ownership of object parameters is
 * checked through reference counts. Marks set through getAttributes keep single parameters out of
 * copies or archives.
 */
#include "base/FMessage.h"

#include "archive/FNewArchive.h"
#include "base/CmString.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

using namespace Quillmark;

TEST(FMessage, Parameters)
{
	FMessage message("MsgCloseRequest");
	EXPECT_TRUE(message.nameEquals("MsgCloseRequest"));
	EXPECT_FALSE(message.nameEquals("msgcloserequest"));
	int64 value = 9;
	// A missing parameter reports ResultFalse and also overwrites the output with 0, so the 9 put
	// in beforehand must be gone.
	EXPECT_EQ(message.getInt("missing", value), ResultFalse);
	EXPECT_EQ(value, 0);
	double number = 9;
	EXPECT_EQ(message.getFloat("missing", number), ResultFalse);
	EXPECT_EQ(number, 0.0);

	message.setInt("count", 3);
	message.setString16("title", u"\u00E9t\u00E9");
	message.setString8("plain", "7");
	EXPECT_EQ(message.getInt("count", value), ResultOk);
	EXPECT_EQ(value, 3);
	// Reading a string parameter as an integer converts its text, here "7" to 7.
	EXPECT_EQ(message.getInt("plain"), 7);
	EXPECT_EQ(std::u16string(message.getString16("title")), u"\u00E9t\u00E9");

	CmString* text = new CmString("object");
	// With 2 the message adds a reference beside the caller's: the count goes from 1 to 2, and
	// back to 1 once the parameter is set to null.
	message.setObject("object", text, 2);
	EXPECT_EQ(text->getRefCount(), 2);
	EXPECT_EQ(message.getObject("object"), text);
	EXPECT_EQ(message.getUnknown("object"), static_cast<FUnknown*>(static_cast<CmObject*>(text)));
	message.setObject("object", nullptr, 0);
	EXPECT_EQ(text->getRefCount(), 1);
	message.setUnknown("unknown", static_cast<CmObject*>(text));
	EXPECT_EQ(text->getRefCount(), 2);
	EXPECT_EQ(message.getObject("unknown"), text);
	message.setUnknown("unknown", nullptr);
	EXPECT_FALSE(message.hasAttribute("unknown"));
	text->release();

	int local = 0;
	message.setRawObject("raw", &local);
	EXPECT_EQ(message.getRawObject("raw"), &local);
	// A parameter of another type is not reinterpreted as a raw pointer; the answer is null.
	EXPECT_EQ(message.getRawObject("count"), nullptr);

	IMessage* face = nullptr;
	ASSERT_EQ(message.queryInterface(IMessage2::iid, reinterpret_cast<void**>(&face)), ResultOk);
	EXPECT_STREQ(face->getName(), "MsgCloseRequest");
	face->release();
}

TEST(FMessage, CopyLeavesOutUncopiedAndClonesAdopted)
{
	FMessage message("Copy");
	// With 1 the message takes over the reference that came from new, so the test does not release
	// the string. The clone ends up with a different string object.
	message.setObject("adopted", new CmString("x"), 1);
	message.getAttributes().setInt("hidden", 1, FStrIDAttributeList::kMarkNotCopied);
	message.setInt("shown", 2);
	FMessage* copy = static_cast<FMessage*>(message.clone());
	EXPECT_TRUE(copy->nameEquals("Copy"));
	EXPECT_FALSE(copy->hasAttribute("hidden"));
	EXPECT_EQ(copy->getInt("shown"), 2);
	ASSERT_NE(copy->getObject("adopted"), nullptr);
	EXPECT_NE(copy->getObject("adopted"), message.getObject("adopted"));
	copy->release();
}

TEST(FMessage, BinaryForm)
{
	FMemoryStream stream;
	{
		FMessage message("Timer");
		message.setInt("id", 12);
		message.setString16("text", u"\u20AC");
		int local = 0;
		// A raw pointer means nothing once read back elsewhere, so it is left out of the archive
		// without making the write fail.
		message.setRawObject("raw", &local);
		message.getAttributes().setInt("private", 1, FStrIDAttributeList::kMarkNotArchived);
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(archive.writeObject(&message, false));
		EXPECT_EQ(archive.checkResult(), 0);

		FMessage borrowed("Borrowed");
		// A string set with true as the last argument makes the whole write report false, unlike
		// the raw pointer above, which is just skipped.
		borrowed.getAttributes().setString8("b", "text", true);
		EXPECT_FALSE(borrowed.write(archive));
	}
	// Writing left the position at the end, so the stream must go back to its start before it is
	// read.
	stream.rewind();
	FNewArchive archive(&stream, false);
	CmObject* object = archive.readObject("FMessage");
	ASSERT_NE(object, nullptr);
	FMessage* read = static_cast<FMessage*>(object);
	EXPECT_TRUE(read->nameEquals("Timer"));
	EXPECT_EQ(read->getInt("id"), 12);
	EXPECT_EQ(std::u16string(read->getString16("text")), u"\u20AC");
	EXPECT_FALSE(read->hasAttribute("raw"));
	EXPECT_FALSE(read->hasAttribute("private"));
	object->release();

	// A stored count of 0 keeps what the message had.
	FMemoryStream empty;
	{
		FMessage message("Empty");
		FNewArchive writer(&empty, true);
		EXPECT_TRUE(message.write(writer));
	}
	empty.rewind();
	FNewArchive reader(&empty, false);
	FMessage keeps("Other");
	keeps.setInt("kept", 1);
	EXPECT_TRUE(keeps.read(reader));
	// The name is replaced even though the parameters stay: Other becomes Empty, while "kept" is
	// still there.
	EXPECT_TRUE(keeps.nameEquals("Empty"));
	EXPECT_TRUE(keeps.hasAttribute("kept"));
}
