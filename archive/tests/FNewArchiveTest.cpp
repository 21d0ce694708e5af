/*
 * Checks the binary object archive by writing objects to memory streams, looking at the stored
 * bytes and reading them back. Small registered classes write an int32, and one of them a child
 * too, so headers, references and nesting all occur. The first object of a class is stored as base
 * headers, class header, body size and body; later ones refer back to offsets in the stream.
 * Failures become negative codes that checkResult reports, and further tests feed the reader
 * renamed classes and damaged bytes. The last test saves and loads real files under a temporary
 * HOME.
 */
#include "archive/FNewArchive.h"

#include "base/CmObject.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Quillmark;

namespace {

// Adds no data. It lets a test ask for an item by its base class, and it stays known to the reader
// when the item's class is renamed in the bytes.
class ArchiveTestBase : public CmObject
{
public:
	SW_OBJECT_CLASS(ArchiveTestBase, CmObject)
	SW_CLASS_RECORD
};

// A value and an optional child, written through the archive.
class ArchiveTestItem : public ArchiveTestBase
{
public:
	SW_OBJECT_CLASS(ArchiveTestItem, ArchiveTestBase)
	SW_CLASS_RECORD

	~ArchiveTestItem() override
	{
		// The item owns one reference to its child, whether a test set it or read() did.
		if(child)
			child->release();
	}
	bool write(FArchive& archive) override
	{
		// Written before failWrite is looked at, so a failing item leaves part of its body in the
		// stream.
		archive.getStream()->writeInt32(value);
		if(failWrite)
			return false;
		return archive.writeObject(child);
	}
	bool read(FArchive& archive) override
	{
		// Refusing negative values gives the damaged-input test a way to fail inside a body whose
		// header is intact.
		if(!archive.getStream()->readInt32(value) || value < 0)
			return false;
		// The returned reference is kept until the destructor. A null child is valid, so success
		// is judged by the archive's result and not by the pointer.
		child = archive.readObject("CmObject");
		return archive.checkResult() == 0;
	}

	int32 value = 0;
	CmObject* child = nullptr;
	bool failWrite = false;
};

SW_DEFINE_CLASS(ArchiveTestBase, CmObject)
SW_DEFINE_CLASS(ArchiveTestItem, ArchiveTestBase)

// Classes in their second and third forms; the item notes what the archive tells it.
class ArchiveFormBase : public CmObject
{
public:
	SW_OBJECT_CLASS(ArchiveFormBase, CmObject)
	SW_CLASS_RECORD
};

class ArchiveFormItem : public ArchiveFormBase
{
public:
	SW_OBJECT_CLASS(ArchiveFormItem, ArchiveFormBase)
	SW_CLASS_RECORD

	bool write(FArchive& archive) override { return archive.getStream()->writeInt32(value); }
	bool read(FArchive& archive) override
	{
		// Noted during the read because the archive gives the object's own version only then;
		// afterwards getVersion answers 0.
		ownVersion = archive.getVersion();
		baseVersion = archive.getClassVersion("ArchiveFormBase");
		// Sampled on both sides of the int32, so the expected values are 4 and then 0.
		remainingBefore = archive.getRemainingBodySize();
		const bool ok = archive.getStream()->readInt32(value);
		remainingAfter = archive.getRemainingBodySize();
		return ok;
	}

	int32 value = 0;
	int32 ownVersion = -1;
	int32 baseVersion = -1;
	// Starts at -2 because -1 is a real answer, given outside a body.
	int64 remainingBefore = -2;
	int64 remainingAfter = -2;
};

SW_DEFINE_CLASS_VERSION(ArchiveFormBase, CmObject, 2)
SW_DEFINE_CLASS_VERSION(ArchiveFormItem, ArchiveFormBase, 3)

class Listener : public IArchiveListener
{
public:
	// Keeps every report, repeats included, while the archive's own list holds each code once.
	void archiveError(int32 code, const char8* detail) override { codes.push_back(code); }
	std::vector<int32> codes;
};

std::vector<uint8> contentOf(const FMemoryStream& stream)
{
	return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

// Copies the bytes because a word may start at any offset: the first header takes 4 + 4 + 16 + 2 =
// 26 bytes, so the next word is not aligned.
int32 int32At(const std::vector<uint8>& bytes, size_t at)
{
	int32 value;
	std::memcpy(&value, bytes.data() + at, 4);
	return value;
}

// The caller owns the item, or passes that reference on by storing it as a child.
ArchiveTestItem* item(int32 value)
{
	ArchiveTestItem* made = new ArchiveTestItem;
	made->value = value;
	return made;
}

} // namespace

TEST(FArchive, ErrorsAndResult)
{
	Listener listener;
	FMemoryStream stream;
	FNewArchive archive(&stream, true, &listener);
	archive.setError(-99);
	EXPECT_EQ(archive.checkResult(), -99);
	// -100 outweighs the -99s reported after it. The error list keeps the order of first reports,
	// and the listener hears all four.
	archive.setError(-100);
	archive.setError(-99);
	archive.setError(-99);
	EXPECT_EQ(archive.checkResult(), -100);
	EXPECT_EQ(archive.getErrors(), (std::vector<int32>{-99, -100}));
	EXPECT_EQ(listener.codes, (std::vector<int32>{-99, -100, -99, -99}));

	// A stream that failed turns the result into an abort, noted once.
	uint8 block[2];
	// Two bytes cannot take an int32. The write goes straight to the stream, so the archive learns
	// of the failure only when checkResult looks.
	FMemoryStream small(block, 2);
	FNewArchive onSmall(&small, true);
	small.writeInt32(1);
	EXPECT_EQ(onSmall.checkResult(), -100);
	EXPECT_EQ(onSmall.checkResult(), -100);
	EXPECT_EQ(onSmall.getErrors(), (std::vector<int32>{-100}));

	FNewArchive noStream(nullptr, false);
	noStream.setError(-97);
	EXPECT_EQ(noStream.checkResult(), -97);
}

TEST(FNewArchive, SharedObjectsAndClassReferences)
{
	FMemoryStream stream;
	ArchiveTestItem* first = item(5);
	ArchiveTestItem* second = item(6);
	{
		// Four writes with four stored forms: a full object, a back reference to it, an object
		// that reuses the class header, and a null.
		FNewArchive archive(&stream, true);
		EXPECT_TRUE(archive.writeObject(first));
		EXPECT_TRUE(archive.writeObject(first));
		EXPECT_TRUE(archive.writeObject(second));
		EXPECT_TRUE(archive.writeObject(nullptr));
		EXPECT_EQ(archive.checkResult(), 0);
	}
	std::vector<uint8> bytes = contentOf(stream);
	// Base headers (nearest base first), then the class header, the size, the body.
	size_t at = 0;
	// A header is a mark (-2 for a base, -1 for the class itself), the name's length with its
	// terminator, the name and an int16 version. The two base headers take 26 and 19 bytes, so the
	// class header starts at 45.
	EXPECT_EQ(int32At(bytes, at), -2);
	EXPECT_EQ(int32At(bytes, at + 4), int32(sizeof "ArchiveTestBase"));
	at += 8 + sizeof "ArchiveTestBase" + 2;
	EXPECT_EQ(int32At(bytes, at), -2);
	at += 8 + sizeof "CmObject" + 2;
	int64 classOffset = int64(at);
	EXPECT_EQ(int32At(bytes, at), -1);
	at += 8 + sizeof "ArchiveTestItem" + 2;
	// 45 + 26 = 71, the position of the size word. A back reference stores this offset, and the
	// size does not count its own four bytes.
	int32 firstOffset = int32(at);
	EXPECT_EQ(int32At(bytes, at), 8); // value and the null child
	EXPECT_EQ(int32At(bytes, at + 4), 5);
	EXPECT_EQ(int32At(bytes, at + 8), 0);
	at += 12;
	EXPECT_EQ(int32At(bytes, at), firstOffset); // the back reference
	at += 4;
	// The top bit tells a class reference from an object's back reference; here the word is
	// 0x8000002D, for offset 45.
	EXPECT_EQ(uint32(int32At(bytes, at)), uint32(classOffset) | 0x80000000u);
	// Steps over the class reference, the size word and the eight-byte body, from 87 to 103. The
	// null takes the last four bytes, so the stream is 107 bytes long.
	at += 4 + 4 + 8;
	EXPECT_EQ(int32At(bytes, at), 0);
	EXPECT_EQ(bytes.size(), at + 4);

	stream.rewind();
	{
		FNewArchive archive(&stream, false);
		CmObject* a = archive.readObject();
		CmObject* b = archive.readObject("ArchiveTestBase");
		CmObject* c = archive.readObject("ArchiveTestItem");
		CmObject* d = archive.readObject();
		EXPECT_EQ(archive.checkResult(), 0);
		ASSERT_NE(a, nullptr);
		EXPECT_EQ(a, b);
		ASSERT_NE(c, nullptr);
		EXPECT_EQ(static_cast<ArchiveTestItem*>(c)->value, 6);
		EXPECT_EQ(d, nullptr);
		EXPECT_EQ(archive.getClassVersion("ArchiveTestItem"), 0);
		EXPECT_EQ(archive.getClassVersion("Unknown"), 0);
		// The object was handed out twice, each time with a reference for the caller, so it takes
		// two releases.
		a->release();
		b->release();
		EXPECT_EQ(a->getRefCount(), 1); // the archive's own reference, until it ends
		c->release();
	}
	first->release();
	second->release();
}

TEST(FNewArchive, HeadersCarryEachClassesFormAndReadersGetTheStoredOne)
{
	IPtr<ArchiveFormItem> source = owned(new ArchiveFormItem);
	source->value = 41;
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		ASSERT_TRUE(archive.writeObject(source.get()));
		ASSERT_TRUE(archive.writeObject(source.get(), false));
	}
	std::vector<uint8> bytes = contentOf(stream);
	// Copies two bytes, as the version that follows a name need not be aligned.
	auto versionAt = [&](size_t at) {
		int16 version;
		std::memcpy(&version, bytes.data() + at, 2);
		return version;
	};
	// The base's header, CmObject's (form 0), then the item's.
	const size_t baseVersion = 8 + sizeof "ArchiveFormBase";
	const size_t rootVersion = baseVersion + 2 + 8 + sizeof "CmObject";
	const size_t itemVersion = rootVersion + 2 + 8 + sizeof "ArchiveFormItem";
	EXPECT_EQ(versionAt(baseVersion), 2);
	EXPECT_EQ(versionAt(rootVersion), 0);
	EXPECT_EQ(versionAt(itemVersion), 3);

	// Runs twice over the same stream, so it rewinds first. A failed ASSERT leaves only this
	// lambda, not the test.
	auto readBoth = [](FMemoryStream& from, int32 own, int32 base) {
		from.rewind();
		FNewArchive archive(&from, false);
		for(int pass = 0; pass < 2; pass++)
		{
			IPtr<CmObject> read = owned(archive.readObject("ArchiveFormItem"));
			auto* item = static_cast<ArchiveFormItem*>(read.get());
			ASSERT_NE(item, nullptr) << pass;
			EXPECT_EQ(item->value, 41);
			EXPECT_EQ(item->ownVersion, own) << pass;
			EXPECT_EQ(item->baseVersion, base) << pass;
			EXPECT_EQ(item->remainingBefore, 4) << "the body is one int32";
			EXPECT_EQ(item->remainingAfter, 0);
		}
		EXPECT_EQ(archive.getRemainingBodySize(), -1) << "outside a body";
		EXPECT_EQ(archive.getVersion(), 0) << "the version is the object's only while it reads";
		// The stored version of a class can still be asked for by name after its objects have been
		// read.
		EXPECT_EQ(archive.getClassVersion("ArchiveFormItem"), own);
	};
	readBoth(stream, 3, 2);

	// A file written before the classes had forms of their own stores 0, and reads as form 0.
	for(size_t at : {baseVersion, itemVersion})
	{
		// Overwrites only the two int16 versions, at 24 and 69, so every offset stays valid. The
		// reader must then report 0 although the classes are defined with 2 and 3.
		stream.seek(int64(at), IBStream::kSeekSet);
		stream.writeInt16(0);
	}
	readBoth(stream, 0, 0);
}

TEST(FNewArchive, UnknownClassIsSkipped)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		ArchiveTestItem* parent = item(1);
		parent->child = item(2);
		archive.writeObject(parent);
		ArchiveTestItem* next = item(3);
		archive.writeObject(next);
		next->release();
		parent->release();
	}
	// Rename the class in the stored bytes so that the reader does not know it.
	std::vector<uint8> bytes = contentOf(stream);
	// The name has 15 letters, and the bound keeps the comparison inside the vector. Changing one
	// letter keeps the name's length and so all offsets.
	for(size_t i = 0; i + 15 <= bytes.size(); i++)
		if(std::memcmp(bytes.data() + i, "ArchiveTestItem", 15) == 0)
			bytes[i] = 'X';
	FMemoryStream renamed;
	renamed.writeRaw(bytes.data(), int64(bytes.size()));
	renamed.rewind();

	Listener listener;
	FNewArchive archive(&renamed, false, &listener);
	EXPECT_EQ(archive.readObject(), nullptr);
	EXPECT_EQ(archive.checkResult(), -98);
	// The body was skipped: the second object's class reference also names the unknown class.
	EXPECT_EQ(archive.readObject(), nullptr);
	EXPECT_EQ(archive.checkResult(), -98);
	// Ending exactly at the end of the stream shows that both bodies were passed over in full, the
	// first with the child nested in it.
	EXPECT_EQ(renamed.tell(), renamed.getSize());
}

TEST(FNewArchive, OffsetsOutOfRange)
{
	FMemoryStream stream;
	FNewArchive archive(&stream, true);
	int dummy = 0;
	// 1 << 31 is the first offset that needs the top bit, which 32-bit words use to mark class
	// references. It is refused with -96, while 64-bit offsets take it.
	EXPECT_FALSE(archive.recordOffset(&dummy, int64(1) << 31));
	EXPECT_EQ(archive.checkResult(), -96);
	FNewArchive wide(&stream, true, nullptr, FNewArchive::kOffsets64);
	EXPECT_TRUE(wide.recordOffset(&dummy, int64(1) << 31));
	EXPECT_EQ(wide.getOffsetSize(), 8);

	ArchiveTestItem* failing = item(1);
	failing->failWrite = true;
	// A new writer, because the first archive already holds an error.
	FNewArchive writer(&stream, true);
	EXPECT_FALSE(writer.writeObject(failing));
	EXPECT_EQ(writer.checkResult(), -100);
	EXPECT_FALSE(writer.writeObject(nullptr)); // nothing more once the archive failed
	failing->release();
}

TEST(FNewArchive, WideOffsetsRoundTrip)
{
	FMemoryStream stream;
	ArchiveTestItem* parent = item(10);
	parent->child = item(11);
	{
		FNewArchive archive(&stream, true, nullptr, FNewArchive::kOffsets64);
		EXPECT_TRUE(archive.writeObject(parent));
		// The child was stored inside its parent, so reading this entry must give the very object
		// that the parent holds.
		EXPECT_TRUE(archive.writeObject(parent->child));
	}
	stream.rewind();
	// The reader is given the same offset width as the writer.
	FNewArchive archive(&stream, false, nullptr, FNewArchive::kOffsets64);
	auto* read = static_cast<ArchiveTestItem*>(archive.readObject("ArchiveTestItem"));
	ASSERT_NE(read, nullptr);
	ASSERT_NE(read->child, nullptr);
	EXPECT_EQ(static_cast<ArchiveTestItem*>(read->child)->value, 11);
	CmObject* child = archive.readObject();
	EXPECT_EQ(child, read->child);
	// This reference is separate from the one the parent holds and drops in its destructor.
	child->release();
	read->release();
	parent->release();
}

TEST(FNewArchive, DamagedInputFailsFast)
{
	struct Case
	{
		const char* name;
		std::vector<uint8> bytes;
		int32 result;
	};
	auto word = [](int32 value) {
		std::vector<uint8> bytes(4);
		std::memcpy(bytes.data(), &value, 4);
		return bytes;
	};
	auto join = [](std::initializer_list<std::vector<uint8>> parts) {
		std::vector<uint8> all;
		for(const auto& part : parts)
			all.insert(all.end(), part.begin(), part.end());
		return all;
	};
	// Mark -1, length 16, the 15 letters with their terminator, and a version of 0: 26 bytes that
	// are valid up to the body.
	std::vector<uint8> header = join({word(-1), word(16), std::vector<uint8>{'A', 'r', 'c', 'h', 'i', 'v', 'e', 'T',
	                                                                         'e', 's', 't', 'I', 't', 'e', 'm', 0, 0, 0}});
	std::vector<uint8> nested;
	// Each level adds a header, a size of 0x7FFFFFFF and the value 1, so the next header stands
	// where the child is expected. The reader has to give up with -100 and not run out of stack.
	for(int i = 0; i < 10000; i++)
		nested.insert(nested.end(), header.begin(), header.end()), nested.insert(nested.end(), {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0});
	// -7 is neither of the header marks -1 and -2, 12 is an offset at which no object was read,
	// and 0x80000000 is a class reference to offset 0, its own position.
	const Case cases[] = {
	    {"empty", {}, -100},
	    {"negative word", word(-7), -97},
	    {"dangling back reference", word(12), -99},
	    {"huge name", join({word(-1), word(0x7FFFFFFF)}), -99},
	    {"huge body", join({header, word(0x7FFFFFFF), word(1)}), -100},
	    {"negative value", join({header, word(4), word(-1)}), -99},
	    {"class reference to itself", join({word(int32(0x80000000u)), word(0)}), -98},
	    {"10000 nested objects", nested, -100},
	};
	for(const Case& c : cases)
	{
		FMemoryStream stream;
		// The data pointer of an empty vector may be null, so nothing is written for that case.
		if(!c.bytes.empty())
			stream.writeRaw(c.bytes.data(), int64(c.bytes.size()));
		stream.rewind();
		FNewArchive archive(&stream, false);
		CmObject* object = archive.readObject();
		EXPECT_EQ(object, nullptr) << c.name;
		if(object)
			object->release();
		EXPECT_EQ(archive.checkResult(), c.result) << c.name;
	}
}

TEST(FArchive, Texts)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		// Written as UTF-8 and read as UTF-16, where the five bytes become four units; the next
		// text goes the other way.
		EXPECT_TRUE(archive.writeStringUtf8("caf\xC3\xA9"));
		// The count of 3 cuts the text, so "abc" comes back.
		EXPECT_TRUE(archive.writeString16(u"abcdef", 3));
		EXPECT_TRUE(archive.writeStringUtf8(""));
	}
	stream.rewind();
	FNewArchive archive(&stream, false);
	std::u16string wide;
	EXPECT_TRUE(archive.readString16(wide));
	EXPECT_EQ(wide, u"caf\u00E9");
	std::string utf8;
	EXPECT_TRUE(archive.readStringUtf8(utf8));
	EXPECT_EQ(utf8, "abc");
	EXPECT_TRUE(archive.readStringUtf8(utf8));
	EXPECT_EQ(utf8, "");
	// Nothing is left to read. The failure is told apart from the empty text above by the return
	// value alone.
	EXPECT_FALSE(archive.readStringUtf8(utf8));
}

#include "core/System.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

TEST(FNewArchive, NextReadAfterAnUnknownClassStillWorks)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		ArchiveTestItem* unknown = item(1);
		auto* known = new ArchiveTestBase;
		archive.writeObject(unknown);
		archive.writeObject(known);
		known->release();
		unknown->release();
	}
	std::vector<uint8> bytes = contentOf(stream);
	// Only the item's name is changed. The name of its base, stored in the header before it, stays
	// readable for the second object.
	for(size_t i = 0; i + 15 <= bytes.size(); i++)
		if(std::memcmp(bytes.data() + i, "ArchiveTestItem", 15) == 0)
			bytes[i] = 'X';
	FMemoryStream renamed;
	renamed.writeRaw(bytes.data(), int64(bytes.size()));
	renamed.rewind();
	FNewArchive archive(&renamed, false);
	EXPECT_EQ(archive.readObject(), nullptr);
	EXPECT_EQ(archive.checkResult(), -98);
	CmObject* next = archive.readObject("ArchiveTestBase");
	ASSERT_NE(next, nullptr);
	// The -98 from the skipped object does not stick, unlike the -100 that stops a writer.
	EXPECT_EQ(archive.checkResult(), 0);
	next->release();
}

TEST(FNewArchive, ObjectFilesInThePreferencesFolder)
{
	namespace fs = std::filesystem;
	char pattern[] = "/tmp/binfilesXXXXXX";
	std::string home = mkdtemp(pattern);
	// Copied at once, as setenv may invalidate the pointer that getenv returns. An unset HOME is
	// kept as an empty text.
	std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
	setenv("HOME", home.c_str(), 1);
	// Has to come after HOME is changed, because the preferences folder is derived from it.
	System::initAppFolders("Shelfwright");
	std::string folder = home + "/Library/Preferences/Shelfwright";

	ArchiveTestItem* saved = item(7);
	saved->child = item(8);
	ASSERT_TRUE(FNewArchive::saveObject(u"Key Commands.bin", saved));
	EXPECT_TRUE(FNewArchive::fileExists(u"Key Commands.bin"));
	// loadObject fills an object that the caller has made, child included.
	auto* loaded = new ArchiveTestItem;
	ASSERT_TRUE(FNewArchive::loadObject(u"Key Commands.bin", loaded));
	EXPECT_EQ(loaded->value, 7);
	ASSERT_NE(loaded->child, nullptr);
	EXPECT_EQ(static_cast<ArchiveTestItem*>(loaded->child)->value, 8);
	loaded->release();

	// A failed save keeps the previous file byte for byte and leaves nothing else behind.
	auto contents = [&](const std::string& name) {
		std::ifstream in(folder + "/" + name, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), {});
	};
	std::string before = contents("Key Commands.bin");
	// The failure sits in the child, so it comes after the parent's value has already been
	// written.
	static_cast<ArchiveTestItem*>(saved->child)->failWrite = true;
	EXPECT_FALSE(FNewArchive::saveObject(u"Key Commands.bin", saved));
	EXPECT_EQ(contents("Key Commands.bin"), before);
	// The saved file is the only entry, so the failed save left no partial file beside it.
	EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

	EXPECT_TRUE(FNewArchive::renameFile(u"Key Commands.bin", u"Old.bin"));
	EXPECT_FALSE(FNewArchive::fileExists(u"Key Commands.bin"));
	EXPECT_TRUE(FNewArchive::fileExists(u"Old.bin"));
	EXPECT_FALSE(FNewArchive::loadObject(u"Key Commands.bin", saved));
	EXPECT_TRUE(FNewArchive::deleteFile(u"Old.bin"));
	EXPECT_FALSE(FNewArchive::fileExists(u"Old.bin"));
	// A name that leads out of the preferences folder is refused.
	EXPECT_FALSE(FNewArchive::saveObject(u"../escape.bin", saved));
	saved->release();

	if(savedHome.empty())
		unsetenv("HOME");
	else
		setenv("HOME", savedHome.c_str(), 1);
	// Points the application folders back at the restored HOME before the temporary one is
	// deleted.
	System::initAppFolders("Shelfwright");
	fs::remove_all(home);
}
