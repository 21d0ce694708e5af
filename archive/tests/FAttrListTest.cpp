#include "archive/FAttrList.h"

#include "archive/FAttributes.h"
#include "archive/FXmlObject.h"
#include "base/CmHashTable.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quillmark;

namespace {

class AttrListTestItem : public CmObject
{
public:
	SW_OBJECT_CLASS(AttrListTestItem, CmObject)
	SW_CLASS_RECORD

	bool writeAttributes(FAttributes& attributes) override { return attributes.setInt64("value", value); }
	bool readAttributes(FAttributes& attributes) override
	{
		made++;
		return attributes.getInt32("value", value);
	}

	int32 value = 0;
	static inline int32 made = 0;
};

SW_DEFINE_CLASS(AttrListTestItem, CmObject)

} // namespace

TEST(FAttrList, ClassNamesAndClones)
{
	FIntList integers;
	integers.append(4);
	integers.append(-9);
	integers.cursor = 1;
	EXPECT_STREQ(integers.isA(), "FIntList");
	EXPECT_TRUE(integers.isTypeOf("FAttrList", true));
	EXPECT_FALSE(integers.isTypeOf("FAttrList", false));
	auto* copy = static_cast<FIntList*>(integers.clone());
	EXPECT_EQ(copy->cursor, 1);
	ASSERT_EQ(copy->count(), 2);
	EXPECT_EQ(copy->at(1), -9);
	copy->release();

	// A clone of a borrowing list owns copies, unaffected by the caller's texts going away.
	char16 text[] = u"abc";
	FStringList borrowing(false);
	borrowing.appendText(text);
	borrowing.cursor = 1;
	auto* texts = static_cast<FStringList*>(borrowing.clone());
	EXPECT_TRUE(texts->isOwning());
	EXPECT_EQ(texts->cursor, 0);
	text[0] = u'x';
	EXPECT_EQ(std::u16string(texts->at(0)), u"abc");
	EXPECT_EQ(std::u16string(borrowing.at(0)), u"xbc");
	texts->release();

	// A buffer view is copied as a view: both see later changes of the bytes.
	uint8 bytes[] = {1, 2, 3};
	FAttrBuffer view(bytes, 3);
	auto* other = static_cast<FAttrBuffer*>(view.clone());
	bytes[1] = 7;
	EXPECT_EQ(other->data, bytes);
	EXPECT_EQ(static_cast<const uint8*>(other->data)[1], 7);
	EXPECT_EQ(other->size, 3);
	other->release();

	FAttributes fresh;
	EXPECT_EQ(fresh.findIndex("anything"), -1);
}

TEST(FAttrList, ArchivedObjectsMadeOnceAndShared)
{
	auto* item = new AttrListTestItem;
	item->value = 3;
	auto* tree = new FAttributes;
	tree->setObject("a", item, FAttributes::kShared);
	tree->setObject("b", item, FAttributes::kShared);
	tree->addToObjectList("list", item, false);
	// The list borrows: the caller keeps the object alive.
	tree->addToObjectList("list", item, false);

	CmHashTable* instances = FXmlObject::newInstanceTable();
	ASSERT_TRUE(FAttributes::detach(*tree, *instances));
	auto* first = static_cast<FXmlObject*>(tree->objectNamed("a", "FXmlInstance"));
	auto* second = static_cast<FXmlObject*>(tree->objectNamed("b", "FXmlReference"));
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(first->getId(), second->getId());
	EXPECT_TRUE(first->isEqual(second));
	EXPECT_EQ(first->hash(50), static_cast<uint32>((first->getId() / 16) % 50));
	EXPECT_TRUE(second->isClass("AttrListTestItem"));
	// The list holds the object twice: both elements now refer to the one instance.
	CmObject* listed = tree->objectNamed("list", "FObjectList");
	ASSERT_NE(listed, nullptr);
	auto& objects = static_cast<FObjectList*>(listed)->objects;
	ASSERT_EQ(objects.count(), 2);
	EXPECT_TRUE(objects.at(0)->isTypeOf("FXmlReference", true));
	EXPECT_TRUE(objects.at(1)->isTypeOf("FXmlReference", true));

	// The object is made on the first request, once; its state is let go then.
	AttrListTestItem::made = 0;
	CmObject* made = second->getObject();
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(first->getObject(), made);
	EXPECT_EQ(first->getAttributes(), nullptr);
	EXPECT_EQ(static_cast<AttrListTestItem*>(made)->value, 3);
	EXPECT_EQ(AttrListTestItem::made, 1);

	instances->release();
	tree->release();
	item->release();
}
