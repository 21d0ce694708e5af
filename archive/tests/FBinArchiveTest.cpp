/*
 * Checks FBinArchive from both sides: trees of attributes are written to bytes and read back, and
 * hand-made bytes are fed to the reader to pin down the layout and its limits. Helpers run the
 * archive over a memory stream, so a test deals only with a tree and a byte vector, while a
 * chained byte builder makes input that the writer would not produce. A small restorable class
 * with a shared counter shows when stored instances turn into live objects, and an error hook
 * records what fails then. Objects are counted by reference: what a test creates or fetches as an
 * object it releases, unless the tree has taken it over.
 */
#include "archive/FBinArchive.h"

#include "archive/FAttrList.h"
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlObject.h"
#include "archive/IAttributeErrorHook.h"
#include "base/CmHashTable.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Counts how often it was restored, so that a shared object shows it is made once.
class BinArchiveTestItem : public CmObject
{
public:
	SW_OBJECT_CLASS(BinArchiveTestItem, CmObject)
	SW_CLASS_RECORD

	bool writeAttributes(FAttributes& attributes) override { return attributes.setInt64("value", value); }
	// The counter goes up before the value is looked up, so a restore that fails counts as well.
	bool readAttributes(FAttributes& attributes) override
	{
		restored++;
		return attributes.getInt32("value", value);
	}

	int32 value = 0;
	// Shared by all tests of the process, so a test that checks it sets it to 0 first.
	static inline int32 restored = 0;
};

SW_DEFINE_CLASS(BinArchiveTestItem, CmObject)

class Hook : public IAttributeErrorHook
{
public:
	// A std::string cannot be built from a null pointer, so a missing text is stored as an empty
	// one. Both vectors grow together, and the same index in each belongs to one report.
	void onError(int32 code, const char8* text) override
	{
		codes.push_back(code);
		names.push_back(text ? text : "");
	}
	std::vector<int32> codes;
	std::vector<std::string> names;
};

// Copies the bytes out, because the stream ends with the caller's scope.
std::vector<uint8> binBytesOf(FMemoryStream& stream)
{
	return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

// The tree is not const because writing touches it: its list positions are rewound. The check is
// an EXPECT, since the fatal ASSERT macros work only in functions returning void.
std::vector<uint8> binWrite(FAttributes& tree)
{
	FMemoryStream stream;
	FBinArchive archive(&stream, FAttributeArchiveBase::kWrite);
	EXPECT_TRUE(archive.writeAttributes(tree));
	return binBytesOf(stream);
}

// Hands back the reader's own result, so tests of damaged input can expect false. The cast is
// there only because the stream's constructor takes a non-const pointer.
bool binRead(const std::vector<uint8>& bytes, FAttributes& tree)
{
	FMemoryStream stream(const_cast<uint8*>(bytes.data()), static_cast<int64>(bytes.size()));
	FBinArchive archive(&stream, FAttributeArchiveBase::kRead);
	return archive.readAttributes(tree);
}

// Builds crafted input.
struct Bytes
{
	std::vector<uint8> data;
	Bytes& i16(uint16 v)
	{
		data.push_back(uint8(v));
		data.push_back(uint8(v >> 8));
		return *this;
	}
	Bytes& i32(uint32 v)
	{
		for(int i = 0; i < 4; i++)
			data.push_back(uint8(v >> (8 * i)));
		return *this;
	}
	Bytes& i64(uint64 v)
	{
		for(int i = 0; i < 8; i++)
			data.push_back(uint8(v >> (8 * i)));
		return *this;
	}
	// The length counts the closing zero: name("x") appends 2, 0, 0, 0, then 0x78 and 0.
	Bytes& name(const char* text)
	{
		i32(uint32(std::strlen(text) + 1));
		data.insert(data.end(), text, text + std::strlen(text) + 1);
		return *this;
	}
};

// Owns one reference to a tree and drops it on leaving the scope, also when a failed ASSERT
// returns from the test early.
struct BinTree
{
	FAttributes* tree = new FAttributes;
	~BinTree() { tree->release(); }
	FAttributes* operator->() { return tree; }
	FAttributes& operator*() { return *tree; }
};

} // namespace

TEST(FBinArchive, OneIntegerIsTwentyBytes)
{
	BinTree t;
	t->setInt64("a", 1);
	// Four bytes of attribute count (1), four of name length (2, with the closing zero), "a" and
	// its zero, two bytes of kind (1), and eight bytes of value: 4 + 4 + 2 + 2 + 8 = 20.
	std::vector<uint8> expected = {1, 0, 0, 0, 2, 0, 0, 0, 0x61, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0};
	EXPECT_EQ(binWrite(*t), expected);

	BinTree back;
	EXPECT_TRUE(binRead(expected, *back));
	EXPECT_EQ(back->getInt64Value("a"), 1);
}

TEST(FBinArchive, EveryKindRoundTrips)
{
	BinTree t;
	t->setInt64("int", -5);
	t->setFloat("float", 2.25);
	t->setString8("text8", "plain");
	t->setString16("text16", u"caf\u00E9");
	t->setString16("empty", u"");
	auto* inner = new FAttributes;
	inner->setInt64("deep", 3);
	// Adopted: the tree takes over the reference from new, so the test does not release inner.
	t->setObject("tree", inner, FAttributes::kAdopted);
	t->addToIntList("ints", 1);
	t->addToIntList("ints", 2);
	t->addToFloatList("floats", 0.5);
	t->addToStringList16("texts", u"one");
	t->addToStringList16("texts", u"\u00FCber");
	auto* sub = new FAttributes;
	sub->setString8("name", "s");
	t->addToSubList("subs", sub);
	const uint8 block[] = {0, 1, 2, 0xFF};
	t->setBinary("copy", block, 4, true);
	t->setBinary("view", block, 4, false);
	// Pointers are not archived and leave the rest in step.
	t->setObject("pointer", nullptr, FAttributes::kBorrowed);

	std::vector<uint8> bytes = binWrite(*t);
	BinTree back;
	ASSERT_TRUE(binRead(bytes, *back));
	EXPECT_EQ(back->getInt64Value("int"), -5);
	EXPECT_EQ(back->getFloatValue("float"), 2.25);
	EXPECT_STREQ(back->getString8("text8"), "plain");
	EXPECT_EQ(std::u16string(back->getString16("text16")), u"caf\u00E9");
	EXPECT_FALSE(back->contains("empty"));
	ASSERT_NE(back->getAttributes("tree"), nullptr);
	EXPECT_EQ(back->getAttributes("tree")->getInt64Value("deep"), 3);
	EXPECT_EQ(back->countListItems("ints"), 2);
	EXPECT_EQ(back->countListItems("floats"), 1);
	String text;
	// Each call steps to the next text, so the second leaves the non-ASCII one in the variable.
	back->nextFromStringList("texts", text);
	back->nextFromStringList("texts", text);
	EXPECT_EQ(text.compare(ConstString(u"\u00FCber")), 0);
	FAttributes* subBack = back->nextFromSubList("subs");
	ASSERT_NE(subBack, nullptr);
	EXPECT_STREQ(subBack->getString8("name"), "s");
	subBack->release();
	for(const char8* name : {"copy", "view"})
	{
		ASSERT_EQ(back->getBinarySize(name), 4) << name;
		EXPECT_EQ(std::memcmp(back->getBinaryPointer(name), block, 4), 0) << name;
	}
	// Written again, the tree gives the same bytes, less the empty text.
	t->remove("empty");
	// The lists of the tree read back have been partly stepped through by now. That makes no
	// difference, since a list is written whole from its start. Equal bytes also show that the
	// attributes kept their order.
	EXPECT_EQ(binWrite(*back), binWrite(*t));
}

TEST(FBinArchive, ListWrittenWholeAndRewound)
{
	BinTree t;
	for(int64 v : {7, 8, 9})
		t->addToIntList("l", v);
	int64 v = 0;
	// Two steps leave the position before 9. Writing must neither start from there nor leave the
	// position at the end, so all three values are stored and the next step gives 7 again.
	t->nextFromIntList("l", v);
	t->nextFromIntList("l", v);
	std::vector<uint8> bytes = binWrite(*t);
	EXPECT_TRUE(t->nextFromIntList("l", v));
	EXPECT_EQ(v, 7);
	BinTree back;
	ASSERT_TRUE(binRead(bytes, *back));
	EXPECT_EQ(back->countListItems("l"), 3);
}

TEST(FBinArchive, SharedObjectReadsBackAsOne)
{
	auto* item = new BinArchiveTestItem;
	item->value = 11;
	BinTree t;
	t->setObject("first", item, FAttributes::kShared);
	t->setObject("second", item, FAttributes::kShared);
	t->addToObjectList("list", item, false);
	std::vector<uint8> bytes = binWrite(*t);
	// The bytes are already made; this drops the test's own reference and leaves the item to the
	// tree.
	item->release();

	// The instance once (tag 20), then references (tag 21) carrying the same identifier.
	Bytes head;
	head.i32(3).name("first").i16(2).i16(20).name("BinArchiveTestItem");
	// Makes sure that the eight identifier bytes copied below exist.
	ASSERT_GT(bytes.size(), head.data.size() + 8);
	EXPECT_TRUE(std::equal(head.data.begin(), head.data.end(), bytes.begin()));
	uint64 id = 0;
	// The identifier is taken from the output instead of being expected as a fixed number; what
	// matters is that the later reference repeats it.
	std::memcpy(&id, bytes.data() + head.data.size(), 8);
	Bytes second;
	second.name("second").i16(2).i16(21).i64(id);
	EXPECT_NE(std::search(bytes.begin(), bytes.end(), second.data.begin(), second.data.end()), bytes.end());

	BinArchiveTestItem::restored = 0;
	BinTree back;
	ASSERT_TRUE(binRead(bytes, *back));
	// Each fetch returns a reference of its own, hence the three releases at the end although all
	// three pointers are the same object.
	CmObject* first = back->getObject("first", "BinArchiveTestItem");
	CmObject* again = back->getObject("second");
	CmObject* listed = back->nextFromObjectList("list");
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first, again);
	EXPECT_EQ(first, listed);
	EXPECT_EQ(static_cast<BinArchiveTestItem*>(first)->value, 11);
	EXPECT_EQ(BinArchiveTestItem::restored, 1);
	first->release();
	again->release();
	listed->release();
}

TEST(FBinArchive, UnknownClassReportedOnRequest)
{
	Bytes b;
	// Attribute x is an instance of a class that does not exist, with identifier 77 and no
	// attributes of its own; y refers to 77. Reading succeeds and keeps the stored state, because
	// the class is needed only when the object is asked for.
	b.i32(2).name("x").i16(2).i16(20).name("NoSuchClass").i64(77).i32(0);
	b.name("y").i16(2).i16(21).i64(77);
	BinTree back;
	ASSERT_TRUE(binRead(b.data, *back));
	EXPECT_NE(back->getInstanceAttributes("x"), nullptr);

	Hook hook;
	IAttributeErrorHook* previous = setAttributeErrorHook(&hook);
	// Asking for y leads through the reference to the instance in x. Asking for x afterwards
	// yields nothing again, but the hook has heard of the failure only once.
	EXPECT_EQ(back->getObject("y"), nullptr);
	EXPECT_EQ(back->getObject("x"), nullptr);
	// Put back before the fatal check below, which could otherwise return and leave the hook set
	// to a dead local object.
	restoreAttributeErrorHook(previous);
	ASSERT_EQ(hook.codes.size(), 1u);
	EXPECT_EQ(hook.codes[0], -98);
	EXPECT_EQ(hook.names[0], "NoSuchClass");
}

TEST(FBinArchive, SkipsUnknownKindsAndBoundsTextsByTheBytesLeft)
{
	Bytes b;
	// The unknown kind 0x100 has no data behind it, so the next name follows at once and n must
	// still be found.
	b.i32(2).name("p").i16(0x100).name("n").i16(1).i64(5);
	BinTree back;
	ASSERT_TRUE(binRead(b.data, *back));
	EXPECT_FALSE(back->contains("p"));
	EXPECT_EQ(back->getInt64Value("n"), 5);

	// A count beyond what the stream still holds is refused before anything is allocated.
	Bytes cut;
	// The text claims 50001 bytes, but only 100 follow.
	cut.i32(1).name("t").i16(8).i32(50001);
	cut.data.resize(cut.data.size() + 100, 'a');
	BinTree failed;
	EXPECT_FALSE(binRead(cut.data, *failed));
	EXPECT_FALSE(failed->contains("t"));

	// Texts past the general text bound read whole, at the top and inside a nested tree or an
	// instance, and reading goes on with the next attribute.
	for(uint16 tag : {uint16(0), uint16(6), uint16(20)})
	{
		Bytes stored;
		stored.i32(2);
		if(tag != 0)
		{
			stored.name("m").i16(2).i16(tag);
			if(tag == 20)
				stored.name("C").i64(16);
			// The count of the inner tree, which holds only the text. The attribute n after it
			// belongs to the root again, so finding it proves that reading left the inner tree at
			// the right byte.
			stored.i32(1);
		}
		stored.name("t").i16(8).i32(50001);
		stored.data.resize(stored.data.size() + 50000, 'a');
		stored.data.push_back(0);
		stored.name("n").i16(1).i64(7);
		BinTree read1;
		ASSERT_TRUE(binRead(stored.data, *read1)) << tag;
		EXPECT_EQ(read1->getInt64Value("n"), 7) << tag;
		if(tag == 0)
		{
			String text;
			ASSERT_TRUE(read1->getString("t", text));
			EXPECT_EQ(text.length(), 50000);
		}
	}
}

TEST(FBinArchive, LongTextsRoundTrip)
{
	// Every text the writer writes reads back, whatever its length, in both widths, in a value
	// and in a text list; the value after it stays in step.
	std::string plain(60000, 'x');
	std::u16string wide(60000, u'\u00E9');
	BinTree t;
	t->setString8("plain", plain.c_str());
	t->setString16("wide", wide.c_str());
	t->addToStringList16("list", wide.c_str());
	t->setInt64("after", 9);
	BinTree back;
	ASSERT_TRUE(binRead(binWrite(*t), *back));
	EXPECT_EQ(std::string(back->getString8("plain")), plain);
	EXPECT_EQ(std::u16string(back->getString16("wide")), wide);
	String item;
	ASSERT_TRUE(back->nextFromStringList("list", item));
	// Converted first, so that the comparison does not depend on the width in which the reader
	// delivered the text.
	item.toWideString();
	EXPECT_EQ(std::u16string(item.text16()), wide);
	EXPECT_EQ(back->getInt64Value("after"), 9);
}

TEST(FBinArchive, CraftedInputFailsFast)
{
	struct Case
	{
		const char* what;
		Bytes bytes;
	};
	std::vector<Case> cases;
	cases.push_back({"huge count", Bytes().i32(0x7FFFFFFF)});
	cases.push_back({"negative count", Bytes().i32(0xFFFFFFFF)});
	cases.push_back({"huge block", Bytes().i32(1).name("b").i16(2).i16(7).i32(0x7FFFFFFF).i32(0)});
	// As a signed number, 0xFFFFFFF0 is -16.
	cases.push_back({"negative block", Bytes().i32(1).name("b").i16(2).i16(7).i32(0xFFFFFFF0)});
	cases.push_back({"huge int list", Bytes().i32(1).name("l").i16(2).i16(2).i32(0x7FFFFFFF).i64(1)});
	cases.push_back({"negative sub-list", Bytes().i32(1).name("l").i16(2).i16(5).i32(0x80000000)});
	// Only four of the eight value bytes are there.
	cases.push_back({"truncated integer", Bytes().i32(1).name("i").i16(1).i32(0)});
	// The tree s promises an integer x whose value is missing. The failure inside must reach the
	// root and end the read there, although the root still expects a second attribute.
	cases.push_back({"failed element stops", Bytes().i32(2).name("s").i16(2).i16(6).i32(1).name("x").i16(1)});
	Bytes nested;
	// Each round opens a tree within the previous one, and the stream ends before the innermost
	// has a count. The reader must answer false and not use up the stack on 10000 levels.
	for(int i = 0; i < 10000; i++)
		nested.i32(1).name("n").i16(2).i16(6);
	cases.push_back({"deep trees", nested});
	Bytes instances;
	for(int i = 0; i < 10000; i++)
		instances.i32(1).name("n").i16(2).i16(20).name("C").i64(i);
	cases.push_back({"deep instances", instances});
	Bytes subs;
	for(int i = 0; i < 10000; i++)
		subs.i32(1).name("n").i16(2).i16(5).i32(1);
	cases.push_back({"deep sub-lists", subs});

	for(Case& c : cases)
	{
		BinTree back;
		EXPECT_FALSE(binRead(c.bytes.data, *back)) << c.what;
	}

	// Sixty-four levels still read.
	Bytes ok;
	for(int i = 0; i < 64; i++)
		ok.i32(1).name("n").i16(2).i16(6);
	// The count of the innermost tree, which is empty; without it the input would be cut short.
	ok.i32(0);
	BinTree back;
	EXPECT_TRUE(binRead(ok.data, *back));
}

TEST(FBinArchive, TreeInsideObjectArchive)
{
	BinTree t;
	t->setString8("name", "inside");
	t->addToIntList("ints", 4);
	// Declared outside the block, so the bytes outlive the writing archive, which ends before the
	// stream is rewound and read.
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		ASSERT_TRUE(archive.writeObject(t.tree));
		EXPECT_EQ(archive.checkResult(), 0);
	}
	stream.rewind();
	FNewArchive archive(&stream, false);
	CmObject* object = archive.readObject("FAttributes");
	ASSERT_NE(object, nullptr);
	auto* back = static_cast<FAttributes*>(object);
	EXPECT_STREQ(back->getString8("name"), "inside");
	EXPECT_EQ(back->countListItems("ints"), 1);
	object->release();
}

TEST(FBinArchive, DetachedTreeKeepsSharing)
{
	auto* item = new BinArchiveTestItem;
	item->value = 5;
	auto* state = new FAttributes;
	state->setObject("a", item, FAttributes::kShared);
	state->setObject("b", item, FAttributes::kShared);
	auto* holder = new BinArchiveTestItem;
	BinTree t;
	t->addToSubList("s", state);
	CmHashTable* instances = FXmlObject::newInstanceTable();
	// Detaching replaces the live objects in the tree by their stored state, with the table
	// telling which object was already seen. The table and the item can then go before the tree is
	// written.
	EXPECT_TRUE(FAttributes::detach(*state, *instances));
	instances->release();
	holder->release();
	item->release();

	EXPECT_NE(state->getInstanceAttributes("a"), nullptr);
	std::vector<uint8> bytes = binWrite(*t);
	BinTree back;
	ASSERT_TRUE(binRead(bytes, *back));
	FAttributes* sub = back->nextFromSubList("s");
	ASSERT_NE(sub, nullptr);
	CmObject* a = sub->getObject("a");
	CmObject* b = sub->getObject("b");
	EXPECT_NE(a, nullptr);
	EXPECT_EQ(a, b);
	// The checks above do not end the test, so either pointer may still be null here.
	if(a)
		a->release();
	if(b)
		b->release();
	sub->release();
}

TEST(FBinArchive, InstanceReferringToItselfIsFreed)
{
	// {x = instance 5 {value = 3, self = reference 5}, y = reference 5}
	Bytes b;
	b.i32(2).name("x").i16(2).i16(20).name("BinArchiveTestItem").i64(5);
	b.i32(2).name("value").i16(1).i64(3).name("self").i16(2).i16(21).i64(5);
	b.name("y").i16(2).i16(21).i64(5);
	BinArchiveTestItem::restored = 0;
	{
		BinTree back;
		ASSERT_TRUE(binRead(b.data, *back));
		FAttributes* state = back->getInstanceAttributes("x");
		ASSERT_NE(state, nullptr);
		auto* self = static_cast<FXmlReference*>(state->objectNamed("self", "FXmlReference"));
		ASSERT_NE(self, nullptr);
		// A counted reference from the instance's state back to the instance would be a cycle that
		// keeps itself alive. The inner reference is therefore weak, while y, which lies outside,
		// holds the instance normally.
		EXPECT_TRUE(self->isWeak());
		auto* outside = static_cast<FXmlReference*>(back->objectNamed("y", "FXmlReference"));
		ASSERT_NE(outside, nullptr);
		EXPECT_FALSE(outside->isWeak());

		CmObject* object = back->getObject("y", "BinArchiveTestItem");
		ASSERT_NE(object, nullptr);
		EXPECT_EQ(static_cast<BinArchiveTestItem*>(object)->value, 3);
		object->release();
	}
	// Read again and dropped unasked: the leak checker of the sanitizer build sees the rest.
	BinTree unasked;
	EXPECT_TRUE(binRead(b.data, *unasked));
	// Still 1 from the request for y: the second read alone has restored no object.
	EXPECT_EQ(BinArchiveTestItem::restored, 1);
}

TEST(FBinArchive, RootListsAndUnlinkedReferences)
{
	FMemoryStream stream;
	FBinArchive archive(&stream, FAttributeArchiveBase::kWrite);
	auto* item = new BinArchiveTestItem;
	item->value = 2;
	EXPECT_TRUE(archive.addRootObject("item", item));
	// An object added for writing can be fetched at once by name, with a reference that the caller
	// releases. Naming a class the object does not belong to gives null.
	CmObject* found = archive.getRootObject("item", "BinArchiveTestItem");
	EXPECT_EQ(found, item);
	found->release();
	EXPECT_EQ(archive.getRootObject("item", "FAttributes"), nullptr);
	EXPECT_EQ(archive.getRootObject("missing"), nullptr);

	EXPECT_TRUE(archive.addRootAttributeOwner("section", item));
	auto* restored = new BinArchiveTestItem;
	// Only a stored section can be loaded.
	EXPECT_FALSE(archive.loadRootAttributes("section", restored));
	restored->release();
	item->release();

	// A reference whose identifier names no instance yields nothing.
	Bytes b;
	b.i32(1).name("r").i16(2).i16(21).i64(99);
	BinTree back;
	// An unmatched identifier does not make the read fail. Only the request for the object comes
	// back empty, and the attribute itself stays in the tree.
	ASSERT_TRUE(binRead(b.data, *back));
	EXPECT_EQ(back->getObject("r"), nullptr);
	EXPECT_TRUE(back->contains("r"));
}
