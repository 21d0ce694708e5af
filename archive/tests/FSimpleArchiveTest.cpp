/*
 * Writes small objects into a memory stream through the binary archive, compares the bytes or
 * rewinds and reads them back. A reference table is at the heart of most checks: classes and
 * objects get numbers as they pass, and later mentions are stored as tags holding those numbers.
 * Damaged input is typed in by hand or made by patching written bytes, and the result code or
 * error list then tells how the reader took it. In the round trips the writer leaves its scope
 * before the stream is rewound for a reader. Windows onto a larger stream are tested here too.
 */
#include "archive/FSimpleArchive.h"
#include "archive/FStreamProxy.h"
#include "base/ClassFactory.h"
#include "base/FAttributeValue.h"
#include "base/FMessage.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Quillmark;

namespace {

// The whole state is one int32, so an object adds exactly four bytes after its tag and the
// expected bytes can be listed by hand.
class SimplePoint : public CmObject
{
public:
	SW_OBJECT_CLASS(SimplePoint, CmObject)
	SW_CLASS_RECORD

	bool read(FArchive& archive) override { return archive.getStream()->readInt32(x); }
	bool write(FArchive& archive) override { return archive.getStream()->writeInt32(x); }

	int32 x = 0;
};

SW_DEFINE_CLASS(SimplePoint, CmObject)

// A point in its second form.
class SimpleFormPoint : public SimplePoint
{
public:
	SW_OBJECT_CLASS(SimpleFormPoint, SimplePoint)
	SW_CLASS_RECORD

	bool read(FArchive& archive) override
	{
		seenVersion = archive.getVersion();
		return SimplePoint::read(archive);
	}
	// Stays -1 until read() runs, so a stored form of 0 can be told from no read at all.
	int32 seenVersion = -1;
};

// The last argument is the form stored after the class name. SimplePoint, defined without one, is
// stored with 0.
SW_DEFINE_CLASS_VERSION(SimpleFormPoint, SimplePoint, 2)

std::vector<uint8> bytesOf(FMemoryStream* stream)
{
	// Copies from the start of the data whatever the stream position, so it works right after
	// writing, before any rewind.
	return std::vector<uint8>(stream->getData(), stream->getData() + stream->getSize());
}

} // namespace

TEST(FSimpleArchiveTest, WritesClassesOnceAndObjectsAsBackReferences)
{
	FMemoryStream* stream = new FMemoryStream;
	auto* a = new SimplePoint;
	a->x = 7;
	auto* b = new SimplePoint;
	b->x = 9;
	{
		FSimpleArchive writer(stream, 1);
		EXPECT_TRUE(writer.writeObject(a));
		EXPECT_TRUE(writer.writeObject(a));
		EXPECT_TRUE(writer.writeObject(b));
		EXPECT_TRUE(writer.writeObject(nullptr));
		// Classes and objects share one count: the class took 1, so a is 2 and b is 3. Writing a
		// again, or a null, uses up no number.
		EXPECT_EQ(writer.getObjectNumber(a), 2);
		EXPECT_EQ(writer.getObjectNumber(b), 3);
	}
	// -1, "SimplePoint" as str8, version 0, 7; then tag 2; then class tag 0x80000001, 9; then 0.
	std::vector<uint8> expected = {0xFF, 0xFF, 0xFF, 0xFF, 12, 0, 0, 0};
	for(char c : std::string("SimplePoint"))
		expected.push_back(static_cast<uint8>(c));
	// The first 0 closes the name, which is why its length above is 12 for 11 characters. Then
	// come two bytes of version, and from there four bytes for each number, low byte first.
	expected.insert(expected.end(), {0, 0, 0, 7, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0x80, 9, 0, 0, 0, 0, 0, 0, 0});
	EXPECT_EQ(bytesOf(stream), expected);

	stream->rewind();
	FSimpleArchive reader(stream, 0);
	CmObject* first = reader.readObject("SimplePoint");
	CmObject* again = reader.readObject(nullptr, true);
	CmObject* second = reader.readObject(nullptr, true);
	ASSERT_TRUE(first && second);
	EXPECT_EQ(first, again);
	EXPECT_EQ(static_cast<SimplePoint*>(second)->x, 9);
	// A stored null and a failed read both give nullptr; only the result code, still 0 here, tells
	// them apart.
	EXPECT_EQ(reader.readObject(nullptr, true), nullptr);
	EXPECT_EQ(reader.checkResult(), 0);
	// first and again are the same pointer, but each readObject handed over a reference of its
	// own, so it is released twice.
	first->release();
	again->release();
	second->release();
	a->release();
	b->release();
	stream->release();
}

TEST(FSimpleArchiveTest, TheClassTagCarriesTheClassesForm)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	IPtr<SimpleFormPoint> point = owned(new SimpleFormPoint);
	point->x = 3;
	{
		FSimpleArchive archive(stream.get(), 1);
		ASSERT_TRUE(archive.writeObject(point.get()));
	}
	std::vector<uint8> bytes = bytesOf(stream.get());
	int16 stored = 0;
	// The form follows the tag (4 bytes), the name length (4) and the name with its closing zero
	// (16), so it starts at byte 24.
	std::memcpy(&stored, bytes.data() + 8 + sizeof "SimpleFormPoint", 2);
	EXPECT_EQ(stored, 2);
	stream->rewind();
	FSimpleArchive archive(stream.get(), 0);
	IPtr<CmObject> read = owned(archive.readObject("SimpleFormPoint"));
	ASSERT_NE(read, nullptr);
	EXPECT_EQ(static_cast<SimpleFormPoint*>(read.get())->seenVersion, 2);
	EXPECT_EQ(static_cast<SimpleFormPoint*>(read.get())->x, 3);
}

TEST(FSimpleArchiveTest, DamagedTagsGiveBadReferences)
{
	// Each tag is an int32 with its low byte first, and a class tag has the top bit set: {0x10,
	// 0x27, 0x00, 0xC0} is 0xC0002710, class number 0x40002710.
	const std::vector<std::vector<uint8>> damaged = {
		{5, 0, 0, 0},                   // a number never handed out
		{0x00, 0x00, 0x00, 0x80},       // class tag 0: the empty record
		{0xFF, 0xFF, 0xFF, 0xFF + 0},   // new class without a name: read failure
		{0x10, 0x27, 0x00, 0xC0},       // class tag far outside the table
		{0xFE, 0xFF, 0xFF, 0xFF},       // -2
	};
	// -99 marks a tag that leads to nothing usable. The third entry is a proper -1 tag, but the
	// stream ends where the class name should begin, hence -100.
	const int32 results[] = {-99, -99, -100, -99, -99};
	for(size_t i = 0; i < damaged.size(); i++)
	{
		std::vector<uint8> bytes = damaged[i];
		FMemoryStream* stream = new FMemoryStream(bytes.data(), static_cast<int64>(bytes.size()));
		FSimpleArchive reader(stream, 0);
		EXPECT_EQ(reader.readObject(nullptr, true), nullptr) << i;
		EXPECT_EQ(reader.getResult(), results[i]) << i;
		stream->release();
	}
}

// A new object of another class than the one asked for is a bad object, as a back reference
// of another class is; a class derived from it is of it.
TEST(FSimpleArchiveTest, AnObjectOfAnotherClassIsABadObject)
{
	// Writes one object and reads it back asking for the class named by expected, where null
	// accepts any class. The object read dies with its IPtr on return, so only success and the
	// result code come out.
	auto readAs = [](CmObject* written, const char8* expected, int32& result) {
		IPtr<FMemoryStream> stream = owned(new FMemoryStream);
		{
			FSimpleArchive writer(stream.get(), 1);
			writer.writeObject(written);
		}
		stream->rewind();
		FSimpleArchive reader(stream.get(), 0);
		IPtr<CmObject> read = owned(reader.readObject(expected));
		result = reader.getResult();
		return read != nullptr;
	};
	IPtr<SimplePoint> point = owned(new SimplePoint);
	IPtr<SimpleFormPoint> formPoint = owned(new SimpleFormPoint);
	int32 result = 0;
	EXPECT_FALSE(readAs(point.get(), "SimpleFormPoint", result));
	EXPECT_EQ(result, FArchive::kBadObject);
	EXPECT_TRUE(readAs(formPoint.get(), "SimplePoint", result));
	EXPECT_EQ(result, FArchive::kOk);
	EXPECT_TRUE(readAs(point.get(), nullptr, result));

	// A message whose text value is given as a message: the value asks for a text, gets none,
	// and the archive says why. What the message kept holds no text that is something else.
	IPtr<FMessage> message = owned(new FMessage("outer"));
	message->setString8("before", "kept");
	message->setObject("text", new FMessage("inner"), 1);
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	{
		FSimpleArchive writer(stream.get(), 1);
		writer.writeObject(message.get());
	}
	// sizeof key is 5, closing zero included, so the search matches the end of the stored name
	// too, and found[5] is the flags byte right behind it.
	const char key[] = "text";
	uint8* data = stream->getData();
	uint8* found = std::search(data, data + stream->getSize(), key, key + sizeof key);
	ASSERT_NE(found, data + stream->getSize());
	uint8& flags = found[sizeof key];
	ASSERT_EQ(flags & FAttributeValue::kTypeMask, FAttributeValue::kObject);
	// Only the type bits change. The other flags and the stored inner message stay as written, so
	// the value now claims to be a text while an FMessage follows.
	flags = uint8((flags & ~FAttributeValue::kTypeMask) | FAttributeValue::kText);
	stream->rewind();
	FSimpleArchive reader(stream.get(), 0);
	IPtr<CmObject> read = owned(reader.readObject("FMessage"));
	const std::vector<int32>& errors = reader.getErrors();
	// Searches the whole list, so the check holds wherever in the sequence of errors kBadObject
	// was recorded.
	EXPECT_NE(std::find(errors.begin(), errors.end(), FArchive::kBadObject), errors.end());
	if(auto* readMessage = castTo<FMessage>(read.get()))
	{
		FStringIDAttribute* text = readMessage->getAttributes().find("text");
		EXPECT_TRUE(!text || text->type() != FAttributeValue::kText) << "a text that is a message";
		EXPECT_EQ(readMessage->getString8("text"), nullptr);
	}
}

TEST(FStreamProxyTest, WindowClampsSeeksAndReads)
{
	std::vector<uint8> data(200);
	for(size_t i = 0; i < data.size(); i++)
		data[i] = static_cast<uint8>(i);
	FMemoryStream* source = new FMemoryStream(data.data(), static_cast<int64>(data.size()));
	FStreamProxy* window = new FStreamProxy(source, 100, 10);
	// The window shows source bytes 100 to 109 as positions 0 to 9. Three before its end is 7, so
	// a read of 20 gives just 3 bytes, beginning with 107.
	EXPECT_EQ(window->seek(-3, IBStream::kSeekEnd), 7);
	uint8 buffer[20] = {};
	EXPECT_EQ(window->readRaw(buffer, 20), 3);
	EXPECT_EQ(buffer[0], 107);
	EXPECT_EQ(window->readRaw(buffer, 20), 0);
	// Seeks past either edge stop there: -50 becomes 0, and 50 onward becomes 10, the end of the
	// window.
	EXPECT_EQ(window->seek(-50, IBStream::kSeekSet), 0);
	EXPECT_EQ(window->seek(50, IBStream::kSeekCur), 10);
	EXPECT_EQ(window->seek(0, 7), 0);
	int64 size = 0;
	EXPECT_EQ(window->getStreamSize(&size), ResultOk);
	EXPECT_EQ(size, 10);
	EXPECT_EQ(window->setStreamSize(3), 3);
	window->release();

	// A length of -1 opens the window to the end of the source: 200 - 190 leaves 10 bytes, the
	// last of them 199.
	FStreamProxy* open = new FStreamProxy(source, 190, -1);
	EXPECT_EQ(open->readRaw(buffer, 20), 10);
	EXPECT_EQ(buffer[9], 199);
	EXPECT_EQ(open->seek(-1, IBStream::kSeekEnd), 9);
	open->release();

	// Without a source, reading and telling give -1, unlike the 0 that a read at the end of a
	// window gives.
	FStreamProxy* none = new FStreamProxy(nullptr, 0, 5);
	EXPECT_EQ(none->readRaw(buffer, 1), -1);
	EXPECT_EQ(none->tell(), -1);
	EXPECT_EQ(none->getStreamSize(&size), 4);
	none->release();
	source->release();
}

TEST(FSimpleArchiveTest, BackReferencesOutliveTheCallersReference)
{
	FMemoryStream* stream = new FMemoryStream;
	auto* a = new SimplePoint;
	a->x = 3;
	{
		FSimpleArchive writer(stream, 1);
		writer.writeObject(a);
		writer.writeObject(a);
	}
	a->release();
	stream->rewind();
	CmObject* again = nullptr;
	{
		FSimpleArchive reader(stream, 0);
		CmObject* first = reader.readObject("SimplePoint");
		ASSERT_NE(first, nullptr);
		// Gives up the caller's only reference. The next read meets a back reference, so the
		// reader must hold a reference itself or it would return a dead object.
		first->release();
		again = reader.readObject("SimplePoint");
		ASSERT_NE(again, nullptr);
		EXPECT_EQ(static_cast<SimplePoint*>(again)->x, 3);
		EXPECT_EQ(reader.checkResult(), 0);
	}
	// The reader has left its scope and dropped its own hold; the one left is the reference handed
	// out as again.
	EXPECT_EQ(again->getRefCount(), 1);
	again->release();
	stream->release();
}

namespace {

// Owns its child through the reference that readObject hands over. Reading recurses: read() calls
// readObject(), which calls the child's read(), so the depth of the data becomes depth of the call
// stack.
class SimpleNested : public CmObject
{
public:
	SW_OBJECT_CLASS(SimpleNested, CmObject)
	SW_CLASS_RECORD

	~SimpleNested() override
	{
		if(child)
			child->release();
	}
	bool read(FArchive& archive) override
	{
		child = archive.readObject(nullptr, true);
		// A null child is the normal end of a chain, so success is judged by the result code and
		// not by the pointer.
		return archive.checkResult() == 0;
	}
	bool write(FArchive& archive) override { return archive.writeObject(child, true); }

	CmObject* child = nullptr;
};

SW_DEFINE_CLASS(SimpleNested, CmObject)

} // namespace

TEST(FSimpleArchiveTest, DeepNestingFailsFast)
{
	// 10,000 objects each holding the next: the class once, then class references only.
	FMemoryStream* stream = new FMemoryStream;
	stream->writeInt32(-1);
	stream->writeStr8("SimpleNested");
	stream->writeInt16(0);
	for(int i = 0; i < 10000; i++)
		stream->writeInt32(static_cast<int32>(0x80000001u));
	// A null ends the innermost object, so the data is complete and depth alone makes the read
	// fail.
	stream->writeInt32(0);
	stream->rewind();
	FSimpleArchive reader(stream, 0);
	EXPECT_EQ(reader.readObject(nullptr, true), nullptr);
	EXPECT_EQ(reader.checkResult(), -100);
	stream->release();

	// Within the bound, nesting reads back.
	FMemoryStream* shallow = new FMemoryStream;
	auto* outer = new SimpleNested;
	// outer takes over the only reference to the inner object, so releasing outer frees both.
	outer->child = new SimpleNested;
	{
		FSimpleArchive writer(shallow, 1);
		EXPECT_TRUE(writer.writeObject(outer));
	}
	shallow->rewind();
	FSimpleArchive shallowReader(shallow, 0);
	CmObject* read = shallowReader.readObject("SimpleNested");
	ASSERT_NE(read, nullptr);
	EXPECT_NE(static_cast<SimpleNested*>(read)->child, nullptr);
	read->release();
	outer->release();
	shallow->release();
}
