// Trees in binary archives and attribute files: what is stored of loaded entries, IDs and the
// counter, the modified flag, older class versions made by hand from a current stream, a
// version-1 list with a foreign link, nesting deeper than any archive should follow, and the
// reference an entry holds on what it reads.

#include "TreeTestSupport.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"

#include <cstring>

namespace Quillmark {

using namespace TreeTesting;

namespace TreePersistenceTesting {

// An archivable data object with a name.
class StoredName : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("TreeTestStoredName", CmObject)
	SW_CLASS_RECORD

	bool read(FArchive& archive) override { return archive.readString16(name); }
	bool write(FArchive& archive) override { return archive.writeString16(name.c_str(), int32(name.size())); }
	bool writeAttributes(FAttributes& attributes) override
	{
		return attributes.setString16("n", name.c_str());
	}
	bool readAttributes(FAttributes& attributes) override { return attributes.getStdString16("n", name); }

	std::u16string name;
};

// A version-1 entry: its sub-entries as one archived linked list.
class OldEntry : public CmIDLink
{
public:
	SW_OBJECT_CLASS_NAMED("GTreeEntrz", CmIDLink)
	SW_CLASS_RECORD

	bool write(FArchive& archive) override
	{
		FStream* stream = archive.getStream();
		return archive.writeObject(nullptr) && stream->writeInt16u(0x260) && archive.writeObject(list) &&
		       archive.writeString16(u"old", 3);
	}
	CmIDLinkedList* list = nullptr;
};

// An archive that follows nested entries as deep as they go, as no real archive should.
class EndlessArchive : public FArchive
{
public:
	explicit EndlessArchive(FStream* stream) : FArchive(stream, false) { version = 3; }
	using FArchive::readObject;
	using FArchive::writeObject;
	bool writeObject(CmObject*, bool) override { return false; }
	CmObject* readObject(const char8* expected, bool) override
	{
		if(!expected)
			return nullptr;
		auto* entry = new GTreeEntry;
		if(entry->read(*this))
			return entry;
		entry->release();
		if(result == kOk)
			setError(kBadObject, expected);
		return nullptr;
	}
	bool writeClass(const MetaClass*) override { return false; }
	const MetaClass* readClass() override { return nullptr; }
};

std::vector<uint8> bytesOf(FMemoryStream& stream)
{
	return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

std::vector<uint8> store(CmObject* object)
{
	FMemoryStream stream;
	FNewArchive archive(&stream, true);
	EXPECT_TRUE(archive.writeObject(object));
	return bytesOf(stream);
}

template <class T>
IPtr<T> load(std::vector<uint8> bytes)
{
	FMemoryStream stream(bytes.data(), int64(bytes.size()));
	FNewArchive archive(&stream, false);
	CmObject* object = archive.readObject(T::kClassName);
	return owned(dynamic_cast<T*>(object));
}

// Sets the stored version of a class header to another one.
void patchVersion(std::vector<uint8>& bytes, const char* className, int16 newVersion)
{
	const size_t length = std::strlen(className) + 1;
	for(size_t at = 0; at + length + 2 <= bytes.size(); at++)
		if(std::memcmp(bytes.data() + at, className, length) == 0)
		{
			std::memcpy(bytes.data() + at + length, &newVersion, 2);
			return;
		}
	ADD_FAILURE() << "no header of " << className;
}

void replaceName(std::vector<uint8>& bytes, const char* from, const char* to)
{
	for(size_t at = 0; at + std::strlen(from) <= bytes.size(); at++)
		if(std::memcmp(bytes.data() + at, from, std::strlen(from)) == 0)
			std::memcpy(bytes.data() + at, to, std::strlen(to));
}

struct StoredTree
{
	StoredTree()
	{
		UpdateHandler::instance();
		tree = owned(new GTree(u"r", nullptr, GTree::kTakesDataReference));
		a = addPath(*tree, u"a");
		auto* object = new StoredName;
		object->name = u"data";
		withData = tree->addEntry(a, nullptr, object, -1);
		addPath(*tree, u"a/b");
		tree->setModified(true);
	}
	IPtr<GTree> tree;
	GTreeEntry* a;
	GTreeEntry* withData;
};

std::string shape(GTree& tree)
{
	std::string text;
	for(GTreeIterator walk(&tree, 9); !walk.isDone(); walk.next())
	{
		GTreeEntry* entry = walk.current();
		if(!text.empty())
			text += ' ';
		text += entry->getData() ? narrow(static_cast<StoredName*>(entry->getData())->name.c_str())
		                         : narrow(entry->getOwnName().text16());
		text += '#' + std::to_string(entry->getID());
	}
	return text;
}

// The tree written and read back in the attribute form or the binary one; null when either fails.
IPtr<GTree> roundTrip(GTree* tree, bool attributes)
{
	if(!attributes)
		return load<GTree>(store(tree));
	FMemoryStream stream;
	if(!FXmlArchive::saveObject(&stream, "Tree", tree))
		return nullptr;
	stream.rewind();
	IPtr<GTree> back = owned(new GTree);
	return FXmlArchive::loadObject(&stream, "Tree", back) ? back : nullptr;
}

} // namespace TreePersistenceTesting

using namespace TreePersistenceTesting;

SW_DEFINE_CLASS(TreePersistenceTesting::StoredName, CmObject)
SW_DEFINE_CLASS_VERSION(TreePersistenceTesting::OldEntry, CmIDLink, 1)

TEST(TreePersistence, BinaryAndAttributeRoundTrips)
{
	for(bool attributes : {false, true})
	{
		SCOPED_TRACE(attributes ? "attributes" : "binary");
		StoredTree stored;
		stored.a->setFlag(GTreeEntry::kOpened | GTreeEntry::kExpanded, true);
		IPtr<GTree> back = roundTrip(stored.tree, attributes);
		ASSERT_TRUE(back);
		EXPECT_FALSE(stored.tree->isModified()) << "writing clears the modified flag";
		EXPECT_FALSE(back->isModified());
		EXPECT_EQ(shape(*back), "r#0 a#1 data#2 b#3");
		EXPECT_EQ(back->getLastID(), 3);
		EXPECT_EQ(back->getFlags(), uint32(GTree::kTakesDataReference));
		GTreeEntry* a = back->getRoot()->getFirstSubEntry();
		EXPECT_FALSE(a->hasFlag(GTreeEntry::kOpened)) << "opened never survives";
		EXPECT_TRUE(a->hasFlag(GTreeEntry::kExpanded));
		GTreeEntry* data = a->getFirstSubEntry();
		EXPECT_TRUE(data->hasFlag(GTreeEntry::kOwnsData));
		EXPECT_EQ(data->getData()->getRefCount(), 1) << "the read's reference, held by the entry";
		EXPECT_EQ(data->getParentEntry(), a);
		EXPECT_EQ(back->getRoot()->getParent(), back.get());
		EXPECT_EQ(back->addEntry(a, u"next", nullptr, -1)->getID(), 4);
	}
}

TEST(TreePersistence, LoadedEntriesAreStoredOnlyWhenAskedTo)
{
	for(bool keep : {false, true})
	{
		StoredTree stored;
		stored.a->setFlag(GTreeEntry::kLoaded | GTreeEntry::kExpanded, true);
		stored.a->setFlag(GTreeEntry::kStoresLoaded, keep);
		for(bool attributes : {false, true})
		{
			SCOPED_TRACE(std::string(keep ? "kept " : "dropped ") + (attributes ? "attributes" : "binary"));
			IPtr<GTree> back = roundTrip(stored.tree, attributes);
			ASSERT_TRUE(back);
			GTreeEntry* a = back->getRoot()->getFirstSubEntry();
			EXPECT_EQ(a->hasSubEntries(), keep);
			// The attribute form keeps the flags as stored; the binary one unloads.
			EXPECT_EQ(a->hasFlag(GTreeEntry::kExpanded), keep || attributes);
			EXPECT_EQ(a->hasFlag(GTreeEntry::kLoaded), keep || attributes);
		}
	}
	// A loaded root: an empty root in the binary form, none in the attribute form.
	StoredTree stored;
	stored.tree->getRoot()->setFlag(GTreeEntry::kLoaded, true);
	IPtr<GTree> back = load<GTree>(store(stored.tree));
	ASSERT_TRUE(back);
	EXPECT_EQ(back->getRoot(), nullptr);
	IPtr<FAttributes> list = owned(new FAttributes);
	stored.tree->writeAttributes(*list);
	EXPECT_FALSE(list->contains("Root"));
	IPtr<GTree> restored = owned(new GTree);
	EXPECT_FALSE(restored->readAttributes(*list));
	EXPECT_NE(restored->getRoot(), nullptr) << "a failed restore changes nothing";
	stored.tree->setFlags(stored.tree->getFlags() | GTree::kStoresLoaded);
	list = owned(new FAttributes);
	stored.tree->writeAttributes(*list);
	EXPECT_TRUE(list->contains("Root"));
}

TEST(TreePersistence, OlderVersionsMadeFromACurrentStream)
{
	StoredTree stored;
	std::vector<uint8> bytes = store(stored.tree);

	std::vector<uint8> noIds = bytes;
	patchVersion(noIds, "GTreeEntry", 2);
	IPtr<GTree> back = load<GTree>(noIds);
	ASSERT_TRUE(back);
	EXPECT_EQ(shape(*back), "r#0 a#0 data#0 b#0");
	EXPECT_EQ(back->getLastID(), 0);

	// The stored tree's flags are 0x1; a version-0 tree stores none, so the read tree keeps the
	// flags it was made with.
	std::vector<uint8> noFlags = bytes;
	patchVersion(noFlags, "GTree", 0);
	IPtr<GTree> made = load<GTree>(noFlags);
	ASSERT_TRUE(made);
	EXPECT_EQ(made->getFlags(), 0u);
	EXPECT_EQ(shape(*made), "r#0 a#1 data#2 b#3");

	std::vector<uint8> unreadable = bytes;
	patchVersion(unreadable, "GTreeEntry", 0);
	IPtr<GTree> none = load<GTree>(unreadable);
	EXPECT_TRUE(!none || !none->getRoot()) << "a version-0 entry does not read";
}

TEST(TreePersistence, AVersionOneListKeepsOnlyEntries)
{
	IPtr<OldEntry> old = owned(new OldEntry);
	IPtr<CmIDLinkedList> list = owned(new CmIDLinkedList);
	list->setOwnership(CmContainer::kOwned);
	IPtr<GTree> scratch = owned(new GTree);
	list->addLast(new GTreeEntry(nullptr, u"kept", nullptr, nullptr));
	list->addLast(new CmIDLink);
	list->addLast(new GTreeEntry(nullptr, u"also", nullptr, nullptr));
	old->list = list;
	std::vector<uint8> bytes = store(old);
	replaceName(bytes, "GTreeEntrz", "GTreeEntry");
	IPtr<GTreeEntry> entry = load<GTreeEntry>(bytes);
	ASSERT_TRUE(entry);
	EXPECT_EQ(entry->countSubEntries(false), 2);
	EXPECT_EQ(narrow(entry->getFirstSubEntry()->getOwnName().text16()), "kept");
	EXPECT_EQ(entry->getFirstSubEntry()->getParentEntry(), entry.get());
	EXPECT_EQ(narrow(entry->getOwnName().text16()), "old");
}

TEST(TreePersistence, NestingBeyondAThousandLevelsIsRefused)
{
	// A thousand entries, each with one sub-entry: the 1,001st level is refused before it reads.
	FMemoryStream stream;
	constexpr int32 kLevels = 1000;
	for(int32 i = 0; i < kLevels; i++)
	{
		stream.writeInt16u(0x260);
		stream.writeInt32(1);
	}
	EndlessArchive archive(&stream);
	for(int32 i = 0; i < kLevels; i++)
	{
		archive.writeString16(u"n", 1);
		stream.writeInt32(i + 1);
	}
	stream.rewind();
	IPtr<GTreeEntry> top = owned(static_cast<GTreeEntry*>(archive.readObject("GTreeEntry")));
	ASSERT_TRUE(top);
	EXPECT_EQ(top->countSubEntries(true), GTreeEntry::kMaxStoredDepth - 1);
}

TEST(TreePersistence, StoredFlagsDoNotDecideTheDataReference)
{
	// Binary: an entry that never held its data object reads back holding the one it is handed.
	IPtr<GTree> borrowing = owned(new GTree(u"r", nullptr, 0));
	IPtr<StoredName> kept = owned(new StoredName);
	GTreeEntry* entry = borrowing->addEntry(borrowing->getRoot(), nullptr, kept, -1);
	ASSERT_FALSE(entry->hasFlag(GTreeEntry::kOwnsData));
	IPtr<GTree> back = load<GTree>(store(borrowing));
	ASSERT_TRUE(back);
	GTreeEntry* read = back->getRoot()->getFirstSubEntry();
	EXPECT_TRUE(read->hasFlag(GTreeEntry::kOwnsData));
	EXPECT_EQ(read->getData()->getRefCount(), 1);

	struct Case
	{
		uint16 flags;
		bool withData;
	};
	for(const Case& each : {Case{0x260, true}, Case{0x661, false}})
	{
		IPtr<FAttributes> list = owned(new FAttributes);
		if(each.withData)
		{
			IPtr<StoredName> data = owned(new StoredName);
			list->saveObject("DataObject", data);
		}
		list->setInt64("Flags", each.flags);
		IPtr<GTreeEntry> entry = owned(new GTreeEntry);
		ASSERT_TRUE(entry->readAttributes(*list));
		list = nullptr;
		EXPECT_EQ(entry->hasFlag(GTreeEntry::kOwnsData), each.withData) << each.flags;
		EXPECT_FALSE(entry->hasFlag(GTreeEntry::kDependent)) << each.flags;
		if(each.withData)
			EXPECT_EQ(entry->getData()->getRefCount(), 1);
	}
}

// A tree that is its root entry's data, with that very entry as its root: read back, the two
// would hold each other (and leak when the read fails further on).
TEST(TreePersistence, ATreeDoesNotTakeTheEntryItIsTheDataOfAsItsRoot)
{
	struct RootSharingTree : GTree
	{
		GTreeEntry* swapRoot(GTreeEntry* entry)
		{
			std::swap(root, entry);
			return entry;
		}
	};
	UpdateHandler::instance();
	auto* inner = new RootSharingTree;
	IPtr<GTree> outer = owned(new GTree(u"E", inner, GTree::kTakesDataReference));
	GTreeEntry* own = inner->swapRoot(outer->getRoot());
	std::vector<uint8> bytes = TreePersistenceTesting::store(outer);
	inner->swapRoot(own);

	IPtr<GTree> back = TreePersistenceTesting::load<GTree>(bytes);
	ASSERT_NE(back.get(), nullptr);
	auto* data = dynamic_cast<GTree*>(back->getRoot() ? back->getRoot()->getData() : nullptr);
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(data->getRoot(), nullptr);
	// Without the outer tree's flags the read fails; leak checks catch what it would keep.
	bytes.resize(bytes.size() - 4);
	EXPECT_EQ(TreePersistenceTesting::load<GTree>(bytes).get(), nullptr);
}

// The attribute form writes a list as no entry's data: one read there is left out.
TEST(TreePersistence, AListStoredAsAnEntrysDataIsNotRead)
{
	UpdateHandler::instance();
	std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Tree><obj class=\"GTreeEntry\" name=\"Root\" ID=\"1\">"
	                  "<int name=\"Flags\" value=\"610\"/><list name=\"DataObject\" type=\"list\"><item><string "
	                  "name=\"n\" value=\"x\"/></item></list><string name=\"Name\" value=\"r\" wide=\"true\"/>"
	                  "</obj><int name=\"Flags\" value=\"4\"/></Tree>";
	FMemoryStream stream(xml.data(), int64(xml.size()));
	IPtr<GTree> tree = owned(new GTree);
	ASSERT_TRUE(FXmlArchive::loadObject(&stream, "Tree", tree));
	ASSERT_NE(tree->getRoot(), nullptr);
	EXPECT_EQ(tree->getRoot()->getData(), nullptr);
	EXPECT_EQ(narrow(tree->getRoot()->getOwnName().text16()), "r");
}

TEST(TreePersistence, ACountBeyondTheBytesEnds)
{
	StoredTree stored;
	std::vector<uint8> bytes = store(stored.tree);
	// The count of the root's sub-entries follows the flags 0x260 of the root's body.
	bool patched = false;
	for(size_t at = 0; at + 6 <= bytes.size() && !patched; at++)
	{
		int32 count;
		uint16 flags;
		std::memcpy(&flags, bytes.data() + at, 2);
		std::memcpy(&count, bytes.data() + at + 2, 4);
		if(flags == 0x260 && count == 1)
		{
			const int32 huge = 0x7FFFFFFF;
			std::memcpy(bytes.data() + at + 2, &huge, 4);
			patched = true;
		}
	}
	ASSERT_TRUE(patched);
	// The read ends (failed or with what was there); it never spins on the count.
	IPtr<GTree> back = load<GTree>(bytes);
	if(back && back->getRoot())
		EXPECT_EQ(back->getRoot()->countSubEntries(false), 1);
	for(int32 negative : {-1, int32(0x80000000)})
	{
		std::vector<uint8> again = bytes;
		for(size_t at = 0; at + 4 <= again.size(); at++)
		{
			int32 value;
			std::memcpy(&value, again.data() + at, 4);
			if(value == 0x7FFFFFFF)
				std::memcpy(again.data() + at, &negative, 4);
		}
		IPtr<GTree> read = load<GTree>(again);
		if(read && read->getRoot())
			EXPECT_FALSE(read->getRoot()->hasSubEntries()) << negative;
	}
}

} // namespace Quillmark
