/*
 * Round-trips attribute trees and root-object documents through FXmlArchive, checking the written
 * text and then the values read back from it. A tree goes through xmlWrite into a memory stream
 * and comes out as a string, which xmlRead parses into another tree; document wraps hand-made
 * bodies, so the reader also meets input the writer would not produce. Objects in the trees are
 * XmlArchiveTestItem instances, whose static restore counter is shared by the whole program and
 * must be reset before it is compared. Trees and items are reference counted, so each test has to
 * balance the references it holds, adopts out or is handed.
 */
#include "archive/FXmlArchive.h"

#include "archive/FAttrList.h"
#include "archive/FAttributes.h"
#include "archive/FXmlObject.h"
#include "archive/IAttributeErrorHook.h"
#include "base/FAttributeValue.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Keeps one number; counts how often it was restored.
class XmlArchiveTestItem : public CmObject
{
public:
	SW_OBJECT_CLASS(XmlArchiveTestItem, CmObject)
	SW_CLASS_RECORD

	bool writeAttributes(FAttributes& attributes) override
	{
		if(failWrite)
			return false;
		// Set as shared, so the item keeps its own reference for the destructor to give back.
		// readAttributes does not fetch the child, so a restored item has a null child.
		if(child)
			attributes.setObject("child", child, FAttributes::kShared);
		return attributes.setInt64("value", value);
	}
	bool readAttributes(FAttributes& attributes) override
	{
		restored++;
		return attributes.getInt32("value", value);
	}
	~XmlArchiveTestItem() override
	{
		if(child)
			child->release();
	}

	int32 value = 0;
	bool failWrite = false;
	CmObject* child = nullptr;
	static inline int32 restored = 0;
};

SW_DEFINE_CLASS(XmlArchiveTestItem, CmObject)

struct XmlTree
{
	// Holds the one reference made by new and gives it back when the scope ends, also when an
	// ASSERT returns early. A copy would release the same tree twice, so pass it by reference.
	FAttributes* tree = new FAttributes;
	~XmlTree() { tree->release(); }
	FAttributes* operator->() { return tree; }
	FAttributes& operator*() { return *tree; }
};

// Uses EXPECT because ASSERT cannot leave a function that returns a value; after a failed write
// the caller gets whatever bytes reached the stream.
std::string xmlWrite(FAttributes& tree, const char8* root = "Doc")
{
	FMemoryStream stream;
	FXmlArchive archive(&stream, FAttributeArchiveBase::kWrite);
	EXPECT_TRUE(archive.writeAttributes(root, tree));
	return std::string(reinterpret_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getSize()));
}

bool xmlRead(const std::string& text, FAttributes& tree, const char8* root = "Doc")
{
	FMemoryStream stream(const_cast<char*>(text.data()), static_cast<int64>(text.size()));
	FXmlArchive archive(&stream, FAttributeArchiveBase::kRead);
	return archive.readAttributes(root, tree);
}

std::string document(const std::string& body)
{
	return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<Doc>\r" + body + "</Doc>\r";
}

// A missing value turns into a visible marker, so a failed lookup cannot pass for an empty text.
std::u16string wideOf(FAttributes& tree, const char8* name)
{
	const char16* text = tree.getString16(name);
	return text ? std::u16string(text) : std::u16string(u"<none>");
}

} // namespace

TEST(FXmlArchive, OneIntegerIsFourLines)
{
	XmlTree t;
	t->setInt64("a", 5);
	std::string text = xmlWrite(*t);
	EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r<Doc>\r   <int name=\"a\" value=\"5\"/>\r</Doc>\r");

	XmlTree back;
	ASSERT_TRUE(xmlRead(text, *back));
	EXPECT_EQ(back->count(), 1);
	EXPECT_EQ(back->getInt64Value("a"), 5);

	// A root of another name fails the read and leaves the tree empty.
	XmlTree other;
	EXPECT_FALSE(xmlRead(text, *other, "Other"));
	EXPECT_EQ(other->count(), 0);
}

TEST(FXmlArchive, ValuesAndTheirElements)
{
	XmlTree t;
	t->setFloat("f", 0.1);
	t->setFloat("half", 0.5);
	t->setString8("a&b", "5$ <x>");
	t->setString16("w", u"\u00e9 \"q\"");
	FAttributes* member = new FAttributes;
	member->setInt64("n", -3);
	t->setObject("m", member, FAttributes::kAdopted);
	t->addToIntList("ints", 1);
	t->addToIntList("ints", -2);
	t->addToFloatList("floats", 2.5);
	t->addToStringList16("texts", u"one & two");
	t->addToStringList16("texts", u"");
	auto* sub = new FAttributes;
	sub->setInt64("s", 9);
	t->addToSubList("subs", sub);
	// A list without items leaves no trace in the document, so after the round trip the name is
	// gone rather than bound to an empty list.
	t->setObject("empty", new FIntList, FAttributes::kAdopted);
	std::vector<uint8> bytes(33);
	// The cast wraps at 256: the bytes start A0, A7, and the last, at index 32, is 224 + 160 =
	// 384, which leaves 80 hex.
	for(size_t i = 0; i < bytes.size(); i++)
		bytes[i] = static_cast<uint8>(i * 7 + 0xA0);
	t->setBinary("bin", bytes.data(), 33, false);
	std::string text = xmlWrite(*t);

	// 0.1 has no exact binary form, so its expansion is long; the text stops just short of the
	// final digits 015625. A double needs 17 significant digits to come back unchanged, so the
	// exact comparison with 0.1 below can hold. 0.5 is exact and stays short.
	EXPECT_NE(text.find("   <float name=\"f\" value=\"0.1000000000000000055511151231257827021181583404541\"/>\r"),
	          std::string::npos);
	EXPECT_NE(text.find("<float name=\"half\" value=\"0.5\"/>"), std::string::npos);
	EXPECT_NE(text.find("<string name=\"a&amp;b\" value=\"5&dollar; &lt;x&gt;\"/>"), std::string::npos);
	EXPECT_NE(text.find("<string name=\"w\" value=\"\xC3\xA9 &quot;q&quot;\" wide=\"true\"/>"), std::string::npos);
	EXPECT_NE(text.find("   <member name=\"m\">\r      <int name=\"n\" value=\"-3\"/>\r   </member>\r"),
	          std::string::npos);
	EXPECT_NE(text.find("   <list name=\"ints\" type=\"int\">\r      <item value=\"1\"/>\r      <item value=\"-2\"/>\r"
	                    "   </list>\r"),
	          std::string::npos);
	EXPECT_NE(text.find("<item value=\"one &amp; two\"/>\r      <item value=\"\"/>"), std::string::npos);
	EXPECT_NE(text.find("   <list name=\"subs\" type=\"list\">\r      <item>\r         <int name=\"s\" value=\"9\"/>\r"
	                    "      </item>\r   </list>\r"),
	          std::string::npos);
	EXPECT_EQ(text.find("\"empty\""), std::string::npos);
	// 33 bytes: 64 digits, then 2, each line after two tabs.
	size_t bin = text.find("   <bin name=\"bin\">\r\t\t");
	ASSERT_NE(bin, std::string::npos);
	// The offset of the first hex digit. A full line is 64 digits for 32 bytes, so its break sits
	// at first + 64; two tabs, two digits and a break then take five characters, which puts the
	// end tag at first + 70.
	size_t first = bin + std::strlen("   <bin name=\"bin\">\r\t\t");
	EXPECT_EQ(text.substr(first, 4), "A0A7");
	EXPECT_EQ(text[first + 64], '\r');
	EXPECT_EQ(text.substr(first + 65, 5), "\t\t80\r");
	EXPECT_EQ(text.substr(first + 70, 10), "   </bin>\r");

	XmlTree back;
	ASSERT_TRUE(xmlRead(text, *back));
	double f = 0;
	EXPECT_TRUE(back->getFloat("f", f));
	EXPECT_EQ(f, 0.1);
	EXPECT_STREQ(back->getString8("a&b"), "5$ <x>");
	EXPECT_EQ(wideOf(*back, "w"), u"\u00e9 \"q\"");
	ASSERT_NE(back->getAttributes("m"), nullptr);
	EXPECT_EQ(back->getAttributes("m")->getInt64Value("n"), -3);
	EXPECT_EQ(back->countListItems("ints"), 2);
	int64 n = 0;
	EXPECT_TRUE(back->nextFromIntList("ints", n));
	EXPECT_TRUE(back->nextFromIntList("ints", n));
	EXPECT_EQ(n, -2);
	double g = 0;
	EXPECT_TRUE(back->nextFromFloatList("floats", g));
	EXPECT_EQ(g, 2.5);
	std::u16string s;
	EXPECT_TRUE(back->nextFromStringList("texts", s));
	EXPECT_EQ(s, u"one & two");
	EXPECT_TRUE(back->nextFromStringList("texts", s));
	EXPECT_EQ(s, u"");
	// The sub-list hands out a reference that the caller has to release; getAttributes above does
	// not.
	FAttributes* inner = back->nextFromSubList("subs");
	ASSERT_NE(inner, nullptr);
	EXPECT_EQ(inner->getInt64Value("s"), 9);
	inner->release();
	ASSERT_EQ(back->getBinarySize("bin"), 33);
	EXPECT_EQ(std::memcmp(back->getBinaryPointer("bin"), bytes.data(), 33), 0);
	EXPECT_FALSE(back->contains("empty"));
}

TEST(FXmlArchive, LongTextsRoundTrip)
{
	std::string e8(1500, '\x8E'); // Mac Roman e acute
	// asAttribute tells which form the writer must choose. The limit of 2,047 bytes applies to the
	// escaped text: 1,500 wide e acutes are 3,000 bytes of UTF-8, and 1,500 8-bit ones become
	// entities of eight characters, so both go into element content. An empty text16 marks an
	// 8-bit case.
	struct Case
	{
		const char* what;
		std::string text8;
		std::u16string text16;
		bool asAttribute;
	} cases[] = {
	    {"2,047 bytes", std::string(2047, 'x'), u"", true},
	    {"2,048 characters", std::string(2048, 'y'), u"", false},
	    {"2,049 characters", std::string(2049, 'z'), u"", false},
	    {"1,500 e acute, 8-bit", e8, u"", false},
	    {"1,500 e acute, wide", "", std::u16string(1500, u'\u00e9'), false},
	    {"blanks and breaks at the ends", "  \r\n" + std::string(3000, 'b') + " \t\r\n ", u"", false},
	    {"wide with breaks", "", u"\r\n " + std::u16string(3000, u'w') + u"\n\t <a> ", false},
	    {"short with breaks", "", u"\r\n a \n", true},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		XmlTree t;
		if(c.text16.empty())
			t->setString8("t", c.text8.c_str());
		else
			t->setString16("t", c.text16.c_str());
		std::string text = xmlWrite(*t);
		EXPECT_EQ(text.find("<string name=\"t\" value=") != std::string::npos, c.asAttribute);
		XmlTree back;
		ASSERT_TRUE(xmlRead(text, *back));
		std::u16string expected = c.text16;
		if(expected.empty())
		{
			// Both sides are compared as wide text, so the 8-bit original is first converted
			// through the system code page.
			String wide(c.text8.c_str(), kCP_System, -1, true);
			expected = wide.text16();
		}
		EXPECT_EQ(wideOf(*back, "t"), expected);
	}
}

TEST(FXmlArchive, LongListTextsRoundTrip)
{
	// 700 characters of three UTF-8 bytes each: too long for an attribute value.
	std::u16string longText = u" " + std::u16string(700, u'\u4e2d') + u"\n";
	XmlTree t;
	t->addToStringList16("texts", u"short");
	t->addToStringList16("texts", longText.c_str());
	t->addToStringList16("texts", u"after");
	std::string text = xmlWrite(*t);
	// The leading blank is written as a character reference; a plain one would look like the
	// indentation of the layout.
	EXPECT_NE(text.find("      <item>\r&#32;"), std::string::npos);
	XmlTree back;
	ASSERT_TRUE(xmlRead(text, *back));
	std::u16string s;
	EXPECT_TRUE(back->nextFromStringList("texts", s));
	EXPECT_EQ(s, u"short");
	EXPECT_TRUE(back->nextFromStringList("texts", s));
	EXPECT_EQ(s, longText);
	EXPECT_TRUE(back->nextFromStringList("texts", s));
	EXPECT_EQ(s, u"after");
}

TEST(FXmlArchive, EightBitAndWideTextsReadAsWide)
{
	// caf, e acute through the entity table.
	XmlTree back;
	ASSERT_TRUE(xmlRead(document("   <string name=\"a\" value=\"caf&eacute;\"/>\r"
	                          "   <string name=\"b\" value=\"caf\xC3\xA9\" wide=\"true\"/>\r"
	                          "   <string name=\"c\" value=\"plain\"/>\r"),
	                 *back));
	FStringIDAttribute* a = back->find("a");
	ASSERT_NE(a, nullptr);
	// One character outside ASCII is enough to store the value as wide, even without the wide
	// mark.
	EXPECT_TRUE(a->isWideString());
	EXPECT_EQ(wideOf(*back, "a"), u"caf\u00e9");
	EXPECT_EQ(wideOf(*back, "b"), u"caf\u00e9");
	EXPECT_FALSE(back->find("c")->isWideString());

	// Written from an 8-bit text, the byte goes through its entity.
	XmlTree t;
	t->setString8("a", "caf\x8E");
	std::string text = xmlWrite(*t);
	EXPECT_NE(text.find("value=\"caf&eacute;\""), std::string::npos);
}

TEST(FXmlArchive, SharedObjectsWrittenOnce)
{
	auto* item = new XmlArchiveTestItem;
	item->value = 6;
	XmlTree t;
	t->setObject("first", item, FAttributes::kShared);
	t->setObject("second", item, FAttributes::kShared);
	// The list takes over a reference instead of adding one, so it is given its own here. The
	// test's first reference lasts until the final release, since the item is used again for the
	// failing write.
	item->addRef();
	t->addToObjectList("list", item, true);
	// The document's first object is its number 1.
	const std::string id = "1";
	std::string text = xmlWrite(*t);
	// The first place an object is met carries its class and state; the later ones carry just its
	// number, as ID for a named value and as the value of a list item.
	EXPECT_NE(text.find("   <obj class=\"XmlArchiveTestItem\" name=\"first\" ID=\"" + id +
	                    "\">\r      <int name=\"value\" value=\"6\"/>\r   </obj>\r"),
	          std::string::npos);
	EXPECT_NE(text.find("   <obj name=\"second\" ID=\"" + id + "\"/>\r"), std::string::npos);
	EXPECT_NE(text.find("      <item value=\"" + id + "\"/>\r"), std::string::npos);

	XmlArchiveTestItem::restored = 0;
	XmlTree back;
	ASSERT_TRUE(xmlRead(text, *back));
	CmObject* first = back->getObject("first", "XmlArchiveTestItem");
	CmObject* second = back->getObject("second");
	CmObject* listed = back->nextFromObjectList("list");
	ASSERT_NE(first, nullptr);
	// The three lookups must meet in one instance, with its state restored a single time. Each
	// lookup handed out a reference, hence the three releases.
	EXPECT_EQ(first, second);
	EXPECT_EQ(first, listed);
	EXPECT_EQ(static_cast<XmlArchiveTestItem*>(first)->value, 6);
	EXPECT_EQ(XmlArchiveTestItem::restored, 1);
	first->release();
	second->release();
	listed->release();

	// The made instance is written as the object it made.
	std::string again = xmlWrite(*back);
	EXPECT_NE(again.find("<obj class=\"XmlArchiveTestItem\" name=\"first\" ID=\"" + id + "\">"), std::string::npos);

	// An object that cannot give its state fails the write.
	item->failWrite = true;
	XmlTree failing;
	failing->setObject("x", item, FAttributes::kShared);
	FMemoryStream stream;
	FXmlArchive archive(&stream, FAttributeArchiveBase::kWrite);
	EXPECT_FALSE(archive.writeAttributes("Doc", *failing));
	item->release();
}

// The keys are the objects' numbers in the document, not where they lie in memory: equal trees
// of other objects are the same document, and their references still meet their objects.
TEST(FXmlArchive, EqualTreesOfOtherObjectsAreTheSameDocument)
{
	// Builds an item with a child that also hangs directly in the tree. The child needs two
	// references: one for the item, given back in its destructor, and one that the tree adopts.
	auto treeOf = [](int32 value, XmlTree& t) {
		auto* child = new XmlArchiveTestItem;
		child->value = value + 1;
		auto* item = new XmlArchiveTestItem;
		item->value = value;
		item->child = child;
		child->addRef();
		t->setObject("item", item, FAttributes::kAdopted);
		t->setObject("again", child, FAttributes::kAdopted);
	};
	XmlTree first, second;
	treeOf(4, first);
	treeOf(4, second);
	const std::string text = xmlWrite(*first);
	// The items of both trees are alive together and so lie at different addresses; a key taken
	// from an address would make the texts differ.
	EXPECT_EQ(xmlWrite(*second), text);

	XmlTree back;
	ASSERT_TRUE(xmlRead(text, *back));
	auto* item = static_cast<XmlArchiveTestItem*>(back->getObject("item", "XmlArchiveTestItem"));
	CmObject* again = back->getObject("again", "XmlArchiveTestItem");
	ASSERT_NE(item, nullptr);
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(item->value, 4);
	EXPECT_EQ(static_cast<XmlArchiveTestItem*>(again)->value, 5);
	item->release();
	again->release();
}

TEST(FXmlArchive, UnknownClassToldOnce)
{
	struct Hook : IAttributeErrorHook
	{
		void onError(int32 code, const char8* text) override
		{
			codes.push_back(code);
			names.push_back(text);
		}
		std::vector<int32> codes;
		std::vector<std::string> names;
	} hook;
	XmlTree back;
	// x defines number 16 with a class that is not registered, y refers to the same number, and z
	// refers to 32, which no element defines. The read still succeeds, because the class matters
	// only once the object is asked for.
	ASSERT_TRUE(xmlRead(document("   <obj class=\"NoSuchClass\" name=\"x\" ID=\"16\">\r   </obj>\r"
	                          "   <obj name=\"y\" ID=\"16\"/>\r   <obj name=\"z\" ID=\"32\"/>\r"),
	                 *back));
	// Installed after the read, so what it records comes from the lookups alone.
	IAttributeErrorHook* previous = setAttributeErrorHook(&hook);
	// The three lookups fail but make one report between them: y and x share the object that
	// cannot be made, and z, whose number leads nowhere, adds none.
	EXPECT_EQ(back->getObject("y"), nullptr);
	EXPECT_EQ(back->getObject("x"), nullptr);
	EXPECT_EQ(back->getObject("z"), nullptr);
	// The hook is a local object, so the previous one must be back before the test returns.
	restoreAttributeErrorHook(previous);
	ASSERT_EQ(hook.codes.size(), 1u);
	EXPECT_EQ(hook.codes[0], -98);
	EXPECT_EQ(hook.names[0], "NoSuchClass");
}

TEST(FXmlArchive, DeepObjectsDeferred)
{
	// Members at levels 1 to 7; the object stands at level 8.
	auto* item = new XmlArchiveTestItem;
	item->value = 8;
	XmlTree t;
	FAttributes* level = t.tree;
	// Runs seven times, so level ends at the seventh member and the object set in it stands at
	// level 8, which gives the 8 * 3 = 24 blanks of indent below.
	for(int i = 1; i < 8; i++)
	{
		auto* inner = new FAttributes;
		level->setObject("m", inner, FAttributes::kAdopted);
		level = inner;
	}
	level->setObject("deep", item, FAttributes::kShared);
	// Numbered where the document first names it: at its reference.
	const std::string id = "1";
	std::string text = xmlWrite(*t);
	std::string indent(8 * 3, ' ');
	EXPECT_NE(text.find(indent + "<obj name=\"deep\" ID=\"" + id + "\"/>\r"), std::string::npos);
	// The object's state follows the tree, one level below the root and set off by blank lines. It
	// has an ID but no name, since the name stayed with the reference.
	EXPECT_NE(text.find("   </member>\r\r   <obj class=\"XmlArchiveTestItem\" ID=\"" + id +
	                    "\">\r      <int name=\"value\" value=\"8\"/>\r   </obj>\r\r</Doc>\r"),
	          std::string::npos);

	XmlTree back;
	ASSERT_TRUE(xmlRead(text, *back));
	FAttributes* found = back.tree;
	for(int i = 1; i < 8 && found; i++)
		found = found->getAttributes("m");
	ASSERT_NE(found, nullptr);
	CmObject* made = found->getObject("deep", "XmlArchiveTestItem");
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(static_cast<XmlArchiveTestItem*>(made)->value, 8);
	made->release();
	item->release();
}

TEST(FXmlArchive, RootObjectsDocument)
{
	auto* kept = new XmlArchiveTestItem;
	kept->value = 1;
	auto* section = new XmlArchiveTestItem;
	section->value = 2;
	auto* state = new FAttributes;
	state->setInt64("value", 3);
	// Stands for an object by class name and state tree, without a live item, and takes over
	// state. The document numbers it 2, not by the number passed here.
	auto* instance = new FXmlInstance(12345, ConstString("XmlArchiveTestItem"), state);

	FMemoryStream stream;
	{
		FXmlArchive archive(&stream, FAttributeArchiveBase::kWrite);
		archive.addRootObject("kept", kept);
		archive.addRootObject("earlier", instance);
		// An owner's attributes are written inside its root element, so it gets no number and no
		// object element after the list.
		archive.addRootAttributeOwner("Pool", section);
		ASSERT_TRUE(archive.writeRootObjects("Presets"));
	}
	std::string text(reinterpret_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getSize()));
	EXPECT_NE(text.find("<Presets>\r   <rootObjects>\r      <root name=\"kept\" ID=\"1\"/>\r"), std::string::npos);
	EXPECT_NE(text.find("      <root name=\"earlier\" ID=\"2\"/>\r"), std::string::npos);
	EXPECT_NE(text.find("      <root name=\"Pool\">\r         <int name=\"value\" value=\"2\"/>\r      </root>\r"
	                    "   </rootObjects>\r\r"),
	          std::string::npos);
	EXPECT_NE(text.find("   <obj class=\"XmlArchiveTestItem\" ID=\"2\">\r"), std::string::npos);

	stream.rewind();
	{
		FXmlArchive archive(&stream, FAttributeArchiveBase::kRead);
		ASSERT_TRUE(archive.readRootObjects("Presets"));
		CmObject* first = archive.getRootObject("kept", "XmlArchiveTestItem");
		ASSERT_NE(first, nullptr);
		EXPECT_EQ(static_cast<XmlArchiveTestItem*>(first)->value, 1);
		first->release();
		// The object exists but is of another class, so the lookup gives null instead of a wrongly
		// cast pointer.
		EXPECT_EQ(archive.getRootObject("earlier", "FAttributes"), nullptr);
		auto* restored = new XmlArchiveTestItem;
		// Fills an object the caller has already made; a root name that is not in the document
		// gives false.
		EXPECT_TRUE(archive.loadRootAttributes("Pool", restored));
		EXPECT_EQ(restored->value, 2);
		EXPECT_FALSE(archive.loadRootAttributes("PresetList", restored));
		restored->release();
	}

	// Only the wanted root and its object are read.
	stream.rewind();
	{
		FXmlArchive archive(&stream, FAttributeArchiveBase::kRead);
		ASSERT_TRUE(archive.readRootObjects("Presets", "earlier"));
		EXPECT_EQ(archive.getRootObject("kept"), nullptr);
		CmObject* earlier = archive.getRootObject("earlier", "XmlArchiveTestItem");
		ASSERT_NE(earlier, nullptr);
		// The 3 comes from the state tree given to the instance, not from an item's
		// writeAttributes.
		EXPECT_EQ(static_cast<XmlArchiveTestItem*>(earlier)->value, 3);
		earlier->release();
	}

	// A single-tree read passes over root elements without storing them.
	stream.rewind();
	XmlTree single;
	FXmlArchive archive(&stream, FAttributeArchiveBase::kRead);
	EXPECT_TRUE(archive.readAttributes("Presets", *single));
	EXPECT_EQ(single->count(), 0);

	kept->release();
	section->release();
	instance->release();
}

TEST(FXmlArchive, ReaderCases)
{
	// count is what the tree holds after the read, failed or not. In the obj list case the number
	// 0 names no object, yet the list is kept and together with "after" makes 2. A list of a type
	// the reader does not know is passed over, while a list with no type at all fails the read.
	struct Case
	{
		const char* what;
		std::string body;
		bool ok;
		int32 count;
	} cases[] = {
	    {"int in an int list", "   <list name=\"l\" type=\"int\">\r      <int name=\"x\" value=\"1\"/>\r   </list>\r", false, 0},
	    {"item 0 in an obj list", "   <list name=\"l\" type=\"obj\">\r      <item value=\"0\"/>\r   </list>\r"
	                              "   <int name=\"after\" value=\"1\"/>\r", true, 2},
	    {"unknown element", "   <thing/>\r", false, 0},
	    {"int without name", "   <int value=\"4\"/>\r", true, 0},
	    {"list without type", "   <list name=\"l\">\r   </list>\r", false, 0},
	    {"list of another type", "   <list name=\"l\" type=\"date\">\r   </list>\r", true, 0},
	    {"member without name", "   <member>\r      <int name=\"x\" value=\"1\"/>\r   </member>\r", true, 1},
	    {"root without ID", "   <root name=\"r\"/>\r", false, 0},
	    {"value before failure stays", "   <int name=\"x\" value=\"1\"/>\r   <bin/>\r", false, 1},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		XmlTree back;
		EXPECT_EQ(xmlRead(document(c.body), *back), c.ok);
		EXPECT_EQ(back->count(), c.count);
	}

	// Odd hex digits give the whole bytes only; blanks and breaks inside are passed over.
	XmlTree bin;
	// The digits are 0 A b C 1: the pairs give 0A and BC, in either letter case, and the last 1
	// has no partner and is dropped.
	ASSERT_TRUE(xmlRead(document("   <bin name=\"b\">\r\t\t0A b\r\tC 1\r   </bin>\r"), *bin));
	ASSERT_EQ(bin->getBinarySize("b"), 2);
	EXPECT_EQ(std::memcmp(bin->getBinaryPointer("b"), "\x0A\xBC", 2), 0);

	// Read twice: values are appended, members replaced.
	XmlTree twice;
	std::string text = document("   <int name=\"a\" value=\"1\"/>\r   <member name=\"m\">\r   </member>\r");
	ASSERT_TRUE(xmlRead(text, *twice));
	ASSERT_TRUE(xmlRead(text, *twice));
	EXPECT_EQ(twice->count(), 3);
}

TEST(FXmlArchive, CraftedInputFailsFast)
{
	// Nesting without end, through contexts of their own and through skipped content.
	std::string deep;
	// None of these elements is closed, so a reader that recursed once per element would go 10,000
	// levels down the stack.
	for(int i = 0; i < 10000; i++)
		deep += "<member name=\"m\">";
	std::string skipped;
	for(int i = 0; i < 10000; i++)
		skipped += "<member>";
	std::string objects = "<obj class=\"X\" ID=\"0\">";
	for(int i = 0; i < 10000; i++)
		objects += "<a>";
	// The bodies also cover an item inside an item, a long run of bare ampersands and a name over
	// the attribute limit. No result is checked in this loop: that each read returns at all is the
	// test.
	for(const std::string& body : {deep, skipped, objects, std::string("<list name=\"l\" type=\"list\"><item><item>"),
	                               std::string("<string name=\"s\">") + std::string(100000, '&'),
	                               std::string("<int name=\"") + std::string(3000, 'n') + "\" value=\"1\"/>"})
	{
		XmlTree back;
		xmlRead(document(body), *back);
	}
	XmlTree back;
	EXPECT_FALSE(xmlRead(document(deep), *back));
	EXPECT_FALSE(xmlRead("", *back));
	// The length is given because the string would otherwise end at its first zero byte and repeat
	// the empty case above.
	EXPECT_FALSE(xmlRead(std::string("\0\0\0", 3), *back));
}

TEST(FXmlArchive, NamesTheReaderCannotTakeBackFailTheWrite)
{
	// Names have no element-content form: one whose escaped form is longer than the tokenizer
	// reads back would make the whole document unreadable.
	struct Case
	{
		const char* what;
		// An ampersand takes five bytes once escaped, so 410 of them make 2,050 bytes, over the
		// 2,047 that fit; 409 would make 2,045 and pass.
		std::string name;
		bool ok;
	} cases[] = {
	    {"longest name", std::string(2047, 'n'), true},
	    {"one byte more", std::string(2048, 'n'), false},
	    {"short, but long once escaped", std::string(410, '&'), false},
	};
	enum Place
	{
		kValue,
		kMember,
		kInsideMember,
		kList
	};
	for(const Case& c : cases)
		for(Place place : {kValue, kMember, kInsideMember, kList})
		{
			SCOPED_TRACE(std::string(c.what) + " at place " + std::to_string(place));
			XmlTree t;
			auto* inner = new FAttributes;
			// place puts the tested name in exactly one of four spots while the others keep short
			// names, so a refusal can only come from that spot.
			inner->setInt64(place == kInsideMember ? c.name.c_str() : "x", 1);
			t->setObject(place == kMember ? c.name.c_str() : "m", inner, FAttributes::kAdopted);
			t->setInt64(place == kValue ? c.name.c_str() : "v", 2);
			t->addToIntList(place == kList ? c.name.c_str() : "l", 3);
			FMemoryStream stream;
			FXmlArchive archive(&stream, FAttributeArchiveBase::kWrite);
			ASSERT_EQ(archive.writeAttributes("Doc", *t), c.ok);
			if(!c.ok)
				continue;
			XmlTree back;
			ASSERT_TRUE(xmlRead(std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize())), *back));
			EXPECT_EQ(back->count(), 3);
		}
}

TEST(FXmlArchive, ACutDocumentFailsToRead)
{
	XmlTree t;
	t->setInt64("number", 7);
	// Too long for an attribute value, so the cuts below also fall inside element content.
	t->setString16("long", std::u16string(3000, u'w').c_str());
	auto* inner = new FAttributes;
	inner->addToIntList("list", 1);
	inner->setString8("text", "inner");
	t->setObject("member", inner, FAttributes::kAdopted);
	const uint8 block[] = {1, 2, 3};
	t->setBinary("bin", block, 3, true);
	std::string text = xmlWrite(*t);
	// Six is the length of the root's end tag, so rootEnd is the shortest prefix that contains it
	// whole.
	size_t rootEnd = text.rfind("</Doc>") + 6;
	// Every prefix that ends inside the root element fails; once the root is closed only blanks
	// can be missing.
	for(size_t length = 0; length <= text.size(); length++)
	{
		XmlTree back;
		EXPECT_EQ(xmlRead(text.substr(0, length), *back), length >= rootEnd) << length;
	}
}
