#include "archive/FAttributes.h"

#include "archive/FAttrList.h"
#include "base/ClassFactory.h"
#include "base/CmBuffer.h"
#include "base/FAttributeValue.h"
#include "base/FVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Quillmark;

namespace {

// An object that keeps one number in its attribute form.
class AttributesTestItem : public CmObject
{
public:
	SW_OBJECT_CLASS(AttributesTestItem, CmObject)
	SW_CLASS_RECORD

	bool writeAttributes(FAttributes& attributes) override { return attributes.setInt64("value", value); }
	bool readAttributes(FAttributes& attributes) override { return attributes.getInt32("value", value); }

	int32 value = 0;
};

SW_DEFINE_CLASS(AttributesTestItem, CmObject)

struct Tree
{
	FAttributes* tree = new FAttributes;
	~Tree() { tree->release(); }
	FAttributes* operator->() { return tree; }
};

} // namespace

TEST(FAttributes, SettersReplaceUnlessAppending)
{
	Tree t;
	t->setInt64("a", 1);
	t->setInt64("a", 2);
	EXPECT_EQ(t->getAttributeCount(), 1);
	EXPECT_EQ(t->getInt64Value("a"), 2);

	t->setInt64("a", 3, FAttributes::kAppend);
	EXPECT_EQ(t->getAttributeCount(), 2);
	EXPECT_EQ(t->getInt64Value("a"), 2);
	EXPECT_STREQ(t->getAttributeName(1), "a");
	EXPECT_EQ(t->getAttributeName(2), nullptr);
	EXPECT_EQ(t->getAttributeName(-1), nullptr);

	// Names are compared byte for byte.
	EXPECT_FALSE(t->contains("A"));
	EXPECT_TRUE(t->remove("a"));
	EXPECT_EQ(t->getInt64Value("a"), 3);
	EXPECT_TRUE(t->removeAll());
	EXPECT_EQ(t->getAttributeCount(), 0);
}

TEST(FAttributes, NumberConversions)
{
	Tree t;
	t->setString8("text", "x12");
	t->setFloat("up", 2.9);
	t->setFloat("down", -2.9);
	t->setString8("none", "abc");
	t->setString16("wide", u"  -7 units");
	t->setObject("object", new CmBuffer, FAttributes::kAdopted);

	struct Case
	{
		const char8* name;
		bool found;
		int64 value;
	} cases[] = {{"text", true, 12}, {"up", true, 2}, {"down", true, -2}, {"none", false, 99},
	             {"wide", true, -7}, {"object", false, 99}, {"missing", false, 99}};
	for(const Case& c : cases)
	{
		int64 value = 99;
		EXPECT_EQ(t->getInt64(c.name, value), c.found) << c.name;
		EXPECT_EQ(value, c.value) << c.name;
	}

	t->setInt64("minus", -1);
	t->setInt64("one", 1);
	bool flag = true;
	EXPECT_TRUE(t->getBool("minus", flag));
	EXPECT_FALSE(flag);
	EXPECT_TRUE(t->getBool("one", flag));
	EXPECT_TRUE(flag);

	double number = 0;
	EXPECT_TRUE(t->getFloat("one", number));
	EXPECT_EQ(number, 1.0);
	EXPECT_TRUE(t->getFloat("text", number));
	EXPECT_EQ(number, 12.0);
	EXPECT_FALSE(t->getFloat("none", number));
	int16 narrow = 0;
	t->setInt64("big", 0x12345);
	EXPECT_TRUE(t->getInt16("big", narrow));
	EXPECT_EQ(narrow, 0x2345);
}

TEST(FAttributes, Texts)
{
	Tree t;
	EXPECT_TRUE(t->setString8("n", "eight"));
	EXPECT_TRUE(t->setString16("w", u"wide"));
	std::string s8;
	std::u16string s16;
	EXPECT_TRUE(t->getStdString8("n", s8));
	EXPECT_EQ(s8, "eight");
	EXPECT_FALSE(t->getStdString8("w", s8));
	EXPECT_TRUE(t->getStdString16("w", s16));
	EXPECT_EQ(s16, u"wide");
	EXPECT_FALSE(t->getStdString16("n", s16));

	String text;
	EXPECT_TRUE(t->getString("w", text));
	EXPECT_TRUE(text.isWideString());
	// A text of the other width is converted on request.
	EXPECT_STREQ(t->getString8("w"), "wide");
	EXPECT_EQ(std::u16string(t->getString16("n")), u"eight");
	EXPECT_FALSE(t->getStringView8("missing").has_value());
	EXPECT_EQ(*t->getStringView8("n"), "eight");

	// A borrowed text is only pointed at.
	char8 borrowed[] = "abc";
	t->setString8("b", borrowed, false);
	borrowed[0] = 'x';
	EXPECT_STREQ(t->getString8("b"), "xbc");

	// A null text removes the first attribute of the name and fails.
	EXPECT_FALSE(t->setString8("n", nullptr));
	EXPECT_FALSE(t->contains("n"));
}

TEST(FAttributes, IntListCursorWrapsAround)
{
	Tree t;
	for(int64 v : {4, 5, 6})
		t->addToIntList("list", v);
	EXPECT_EQ(t->countListItems("list"), 3);
	int64 v = 0;
	for(int64 expected : {4, 5, 6})
	{
		ASSERT_TRUE(t->nextFromIntList("list", v));
		EXPECT_EQ(v, expected);
	}
	EXPECT_FALSE(t->nextFromIntList("list", v));
	ASSERT_TRUE(t->nextFromIntList("list", v));
	EXPECT_EQ(v, 4);
	EXPECT_TRUE(t->rewindList("list"));
	int32 narrow = 0;
	EXPECT_TRUE(t->nextFromIntList("list", narrow));
	EXPECT_EQ(narrow, 4);
	EXPECT_FALSE(t->rewindList("missing"));
}

TEST(FAttributes, ListOwnershipMustMatch)
{
	Tree t;
	EXPECT_TRUE(t->addToStringList16("s", u"one", true));
	const char16 kept[] = u"two";
	EXPECT_FALSE(t->addToStringList16("s", kept, false));
	EXPECT_FALSE(t->addToStringList16("s", nullptr, true));
	EXPECT_TRUE(t->addToStringList8("s", ""));
	EXPECT_EQ(t->countListItems("s"), 2);
	String text;
	EXPECT_TRUE(t->nextFromStringList("s", text));
	EXPECT_EQ(text.compare(ConstString(u"one")), 0);
	EXPECT_TRUE(t->nextFromStringList("s", text));
	EXPECT_EQ(text.length(), 0);

	EXPECT_TRUE(t->addToStringList16("borrowed", kept, false));
	EXPECT_FALSE(t->addToStringList8("borrowed", "x"));

	auto* item = new AttributesTestItem;
	EXPECT_TRUE(t->addToObjectList("o", item, true));
	auto* other = new AttributesTestItem;
	EXPECT_FALSE(t->addToObjectList("o", other, false));
	other->release();
	// A value of another kind under the name gives way to the list.
	t->setInt64("f", 1);
	EXPECT_TRUE(t->addToFloatList("f", 0.5));
	double d = 0;
	EXPECT_TRUE(t->nextFromFloatList("f", d));
	EXPECT_EQ(d, 0.5);
}

TEST(FAttributes, CopiesAndSharing)
{
	Tree t;
	t->setInt64("kept", 1);
	t->setInt64("dropped", 2, FAttributes::kNotCopied);
	auto* copy = static_cast<FAttributes*>(t->clone());
	EXPECT_TRUE(copy->contains("kept"));
	EXPECT_FALSE(copy->contains("dropped"));
	copy->setInt64("kept", 5);
	EXPECT_EQ(t->getInt64Value("kept"), 1);
	copy->release();

	Tree shared;
	shared->setInt64("old", 1);
	EXPECT_TRUE(t->writeAttributes(*shared.tree));
	EXPECT_FALSE(shared->contains("old"));
	shared->setInt64("new", 7);
	EXPECT_EQ(t->getInt64Value("new"), 7);
	t->setInt64("back", 8);
	EXPECT_EQ(shared->getInt64Value("back"), 8);

	// Replacing an option-2 value keeps its mark.
	t->setInt64("dropped", 3);
	copy = static_cast<FAttributes*>(t->clone());
	EXPECT_FALSE(copy->contains("dropped"));
	copy->release();
}

TEST(FAttributes, ObjectsAndBlocks)
{
	Tree t;
	auto* item = new AttributesTestItem;
	item->value = 4;
	EXPECT_TRUE(t->setObject("item", item, FAttributes::kShared));
	EXPECT_EQ(item->getRefCount(), 2);
	CmObject* found = t->getObject("item", "AttributesTestItem");
	EXPECT_EQ(found, item);
	found->release();
	EXPECT_EQ(t->getObject("item", "CmBuffer"), nullptr);
	EXPECT_TRUE(t->setObject("item", nullptr, FAttributes::kBorrowed));
	EXPECT_EQ(item->getRefCount(), 1);
	EXPECT_TRUE(t->setObjectOptional("item", nullptr, FAttributes::kBorrowed));

	EXPECT_TRUE(t->saveObject("state", item));
	ASSERT_NE(t->getAttributes("state"), nullptr);
	auto* restored = new AttributesTestItem;
	EXPECT_TRUE(t->loadObject("state", restored));
	EXPECT_EQ(restored->value, 4);
	EXPECT_FALSE(t->loadObject("missing", restored));
	restored->release();
	item->release();

	const uint8 bytes[] = {1, 2, 3, 4};
	EXPECT_TRUE(t->setBinary("copy", bytes, 4, true));
	EXPECT_TRUE(t->setBinary("view", bytes, 4, false));
	EXPECT_EQ(t->getBinarySize("copy"), 4);
	EXPECT_NE(t->getBinaryPointer("copy"), bytes);
	EXPECT_EQ(t->getBinaryPointer("view"), bytes);
	uint8 out[5] = {};
	EXPECT_TRUE(t->getBinary("copy", out, 4));
	EXPECT_EQ(std::memcmp(out, bytes, 4), 0);
	EXPECT_FALSE(t->getBinary("copy", out, 5));
	EXPECT_FALSE(t->setBinary("bad", nullptr, 3, true));
}

TEST(FAttributes, SubListsAndPaths)
{
	Tree t;
	auto* inner = new FAttributes;
	inner->setInt64("deep", 42);
	auto* middle = new FAttributes;
	middle->addToSubList("items", inner);
	t->setObject("top", middle, FAttributes::kAdopted);

	EXPECT_EQ(t->findAttributes("top|items"), inner);
	EXPECT_EQ(t->findAttributes("top|nothing"), nullptr);
	FVariant value;
	EXPECT_TRUE(t->findValue("top|items|deep", value));
	EXPECT_EQ(value.getInt(), 42);

	FAttributes* next = middle->nextFromSubList("items");
	EXPECT_EQ(next, inner);
	next->release();
	EXPECT_EQ(middle->nextFromSubList("items"), nullptr);
	next = middle->nextFromSubList("items");
	middle->nextFromSubList("items");
	t->rewindAllLists();
	EXPECT_EQ(middle->countListItems("items"), 1);
	FAttributes* again = middle->nextFromSubList("items");
	EXPECT_EQ(again, inner);
	again->release();
	next->release();

	auto* item = new AttributesTestItem;
	item->value = 9;
	EXPECT_TRUE(t->saveObjectShared("shared", item, false));
	auto* restored = new AttributesTestItem;
	EXPECT_TRUE(t->loadObjectFromSubList("shared", restored));
	EXPECT_EQ(restored->value, 9);
	restored->release();
	item->release();
}

TEST(FAttributes, InterfaceFace)
{
	Tree t;
	IAttributes2* face = nullptr;
	ASSERT_EQ(t->queryInterface(IAttributes2::iid, reinterpret_cast<void**>(&face)), ResultOk);
	ASSERT_EQ(face, static_cast<IAttributes2*>(t.tree));

	EXPECT_EQ(face->setValue("i", FVariant(int64(3))), ResultOk);
	EXPECT_EQ(face->setValue("f", FVariant(1.5)), ResultOk);
	EXPECT_EQ(face->setValue("s", FVariant("text")), ResultOk);
	EXPECT_EQ(face->setValue("s", FVariant(static_cast<const char8*>(nullptr))), ResultFalse);
	EXPECT_EQ(face->getAttributeCount(), 2);

	FVariant v;
	EXPECT_EQ(face->getValue("i", v), ResultOk);
	EXPECT_EQ(v.getInt(), 3);
	EXPECT_EQ(face->getValue("f", v), ResultOk);
	EXPECT_EQ(v.getFloat(), 1.5);
	EXPECT_EQ(face->getValue("missing", v), ResultFalse);

	EXPECT_EQ(face->queueValue("q", FVariant(int64(1))), ResultOk);
	EXPECT_EQ(face->queueValue("q", FVariant(int64(2))), ResultOk);
	EXPECT_EQ(face->getQueueCount("q"), 2);
	EXPECT_EQ(face->unqueueValue("q", v), ResultOk);
	EXPECT_EQ(v.getInt(), 1);
	EXPECT_EQ(face->unqueueValue("q", v), ResultOk);
	EXPECT_EQ(face->unqueueValue("q", v), ResultFalse);

	// An owned object passes to the tree; the variant no longer owns it.
	auto* item = new AttributesTestItem;
	FVariant owned{static_cast<FUnknown*>(static_cast<IDependent*>(item))};
	owned.setOwner(true);
	EXPECT_EQ(face->setValue("o", owned), ResultOk);
	EXPECT_FALSE(owned.isOwner());
	EXPECT_EQ(face->getValue("o", v), ResultOk);
	EXPECT_EQ(CmObject::fromUnknown(v.getObject()), item);

	const uint8 bytes[] = {9, 8};
	EXPECT_EQ(face->setBinaryValue("b", bytes, 2, true), ResultOk);
	EXPECT_EQ(face->getBinaryValueSize("b"), 2u);
	face->release();
}

TEST(FAttributes, ClassRegistry)
{
	ClassFactory* factory = ClassFactory::instance();
	for(const char8* name : {"FAttributes", "Attributes", "FA1E32F9CA6D46F5A982F956B1191B58",
	                         "1382126AFECA487197D52A45B042AE99"})
	{
		FUnknown* made = factory->createInstance(name);
		ASSERT_NE(made, nullptr) << name;
		CmObject* object = CmObject::fromUnknown(made);
		ASSERT_NE(object, nullptr) << name;
		EXPECT_TRUE(object->isTypeOf("FAttributes", false)) << name;
		made->release();
	}
}

TEST(FAttributes, AdditionalAttributes)
{
	FSortedAttributeList list;
	list.setInt("count", 3);
	list.setString16("title", u"T");
	list.setInt("hidden", 1, FSortedAttributeList::kMarkNotArchived);
	Tree t;
	EXPECT_TRUE(t->saveAdditionalAttributes(list));
	FAttributes* saved = t->getAttributes("Additional Attributes");
	ASSERT_NE(saved, nullptr);
	EXPECT_EQ(saved->getAttributeCount(), 2);
	EXPECT_FALSE(saved->contains("hidden"));

	FSortedAttributeList back;
	back.setInt("count", 9);
	EXPECT_TRUE(t->loadAdditionalAttributes(back, nullptr, true));
	EXPECT_EQ(back.find("count")->getInt(), 9);
	EXPECT_EQ(std::u16string(back.find("title")->getString16()), u"T");
	EXPECT_TRUE(t->loadAdditionalAttributes(back));
	EXPECT_EQ(back.find("count")->getInt(), 3);

	// Only marked values: nothing is stored.
	FSortedAttributeList marked;
	marked.setInt("a", 1, FSortedAttributeList::kMarkNotArchived);
	Tree empty;
	EXPECT_FALSE(empty->saveAdditionalAttributes(marked, "Extra"));
	EXPECT_FALSE(empty->contains("Extra"));
	EXPECT_FALSE(empty->loadAdditionalAttributes(back, "Extra"));
}

TEST(FAttributes, AdditionalIntAttributesNamedByTheirBytes)
{
	CmArray ids;
	ids.setOwnership(CmContainer::kOwned);
	auto add = [&](uint32 id, int64 value) {
		auto* attribute = new FIntIDAttribute(static_cast<int32>(id));
		attribute->setInt(value);
		ids.add(attribute);
	};
	add(0x41424344, 1); // bytes D, C, B, A
	add(0x000080FF, 2);
	Tree t;
	EXPECT_TRUE(t->saveAdditionalIntAttributes(ids));
	FAttributes* saved = t->getAttributes("Additional Attributes");
	ASSERT_NE(saved, nullptr);
	EXPECT_STREQ(saved->getAttributeName(0), "DCBA");
	EXPECT_STREQ(saved->getAttributeName(1), "IntID:33023");

	CmArray back;
	back.setOwnership(CmContainer::kOwned);
	EXPECT_TRUE(t->loadAdditionalIntAttributes(back));
	ASSERT_EQ(back.count(), 2);
	EXPECT_EQ(static_cast<uint32>(static_cast<FIntIDAttribute*>(back.at(0))->getId()), 0x41424344u);
	EXPECT_EQ(static_cast<FIntIDAttribute*>(back.at(0))->getInt(), 1);
	EXPECT_EQ(static_cast<uint32>(static_cast<FIntIDAttribute*>(back.at(1))->getId()), 0x80FFu);
	EXPECT_EQ(static_cast<FIntIDAttribute*>(back.at(1))->getInt(), 2);
}
