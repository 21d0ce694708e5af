/*
 * Checks how types described by name become registry entries, and how field and function views
 * built from those entries act on real objects. The small records below are registered under test
 * names, given fields or functions, and read back through the views. The tests share the one
 * registry returned by instance(), so an entry stays for later tests unless it is removed, and
 * each test registers under names of its own. A base is reached through its cast function, because
 * a derived object and its base part can have different addresses.
 */
#include "base/FUnknown.h"
#include "core/AnyObject.h"
#include "core/MappedFuncs.h"
#include "core/Structures.h"
#include "core/TypeRegistry.h"

#include "TestTypes.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Core;
using namespace Quillmark::CoreTest;

namespace {

struct Plain
{
	int32 value = 0;
};

struct BaseOne
{
	int32 b1 = 1;
	int32 b2 = 2;
};

struct BaseTwo
{
	int32 c1 = 3;
};

// BaseTwo comes first, so BaseOne lies at a non-zero offset. With the usual layout c1 is at 0, b1
// at 4, b2 at 8, f1 at 12 and f2 at 16; a cast that does not adjust the pointer would read c1
// where b1 is meant.
struct RegisteredDerived : BaseTwo, BaseOne
{
	int32 f1 = 4;
	int32 f2 = 5;
};

struct Inner
{
	int32 x = 0;
	int32 y = 0;
};

struct Outer
{
	int32 before = 0;
	Inner inner;
	int32 hidden = 0;
	int32 special = 0;
};

std::vector<std::string> fieldNames(const MappedFields& view)
{
	std::vector<std::string> names;
	FieldList<MappedField> elements = view.elements();
	for(size_t i = 0; i < elements.count; i++)
		names.push_back(elements.items[i].description->name);
	return names;
}

} // namespace

TEST(TypeRegistryTest, DerivedNamesAndAliases)
{
	TypeRegistry& registry = TypeRegistry::instance();
	TypeEntry* item = TypeRegistry::registerType(recordDescription<Plain>("RegTest::Layout::Item"));
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->getShortName(), StringView("Item"));
	EXPECT_EQ(item->getNamespace(), StringView("RegTest::Layout"));
	EXPECT_EQ(item->getDisplayName(), StringView("Item"));
	EXPECT_EQ(item->getQualifiedName(), StringView("RegTest::Layout::Item"));

	// An alias replaces the last part of the qualified name: "RegTest::Layout::Raw" with "Nice" is
	// found as "RegTest::Layout::Nice". findType still goes by the registered name, so neither the
	// aliased name nor the bare alias finds the entry there.
	TypeDescription aliased = recordDescription<Plain>("RegTest::Layout::Raw");
	aliased.alias = "Nice";
	TypeEntry* entry = registry.addType(aliased);
	EXPECT_EQ(entry->getDisplayName(), StringView("Nice"));
	EXPECT_EQ(entry->getQualifiedName(), StringView("RegTest::Layout::Nice"));
	EXPECT_EQ(registry.findByQualifiedName("RegTest::Layout::Nice"), entry);
	EXPECT_EQ(registry.findType("RegTest::Layout::Nice"), nullptr);
	EXPECT_EQ(registry.findType("Nice"), nullptr);

	// The latest registration under a qualified name wins that look-up.
	TypeDescription rival = recordDescription<Plain>("RegTest::Layout::Nice");
	TypeEntry* rivalEntry = registry.addType(rival);
	EXPECT_EQ(registry.findByQualifiedName("RegTest::Layout::Nice"), rivalEntry);
	// Removal takes the registered name, not the alias. The qualified name already belongs to the
	// rival, so dropping the older entry must not take that look-up away.
	EXPECT_TRUE(registry.removeType("RegTest::Layout::Raw"));
	EXPECT_EQ(registry.findByQualifiedName("RegTest::Layout::Nice"), rivalEntry);
	EXPECT_TRUE(registry.removeType("RegTest::Layout::Nice"));
	EXPECT_EQ(registry.findByQualifiedName("RegTest::Layout::Nice"), nullptr);

	TypeEntry* boolean = registry.findType("bool");
	ASSERT_NE(boolean, nullptr);
	EXPECT_TRUE(boolean->getNamespace().empty());
	EXPECT_EQ(boolean->getQualifiedName(), StringView("bool"));
	// Short names never find qualified types by exact name.
	EXPECT_EQ(registry.findType("String"), nullptr);
	EXPECT_NE(registry.findType("Core::String"), nullptr);
}

TEST(TypeRegistryTest, FirstRegistrationWins)
{
	TypeRegistry& registry = TypeRegistry::instance();
	// The sizes are set by hand to tell the two descriptions apart: the second call returns the
	// existing entry, and the size stays 4 instead of becoming 99.
	TypeDescription first = recordDescription<Plain>("RegTest::Twice");
	first.size = 4;
	TypeEntry* entry = registry.addType(first);
	TypeDescription second = recordDescription<Plain>("RegTest::Twice");
	second.size = 99;
	EXPECT_EQ(registry.addType(second), entry);
	EXPECT_EQ(registry.sizeOf("RegTest::Twice"), 4u);
	EXPECT_EQ(registry.sizeOf("FUID"), 24u);
	EXPECT_EQ(registry.sizeOf("RegTest::Unknown"), 0u);
}

// Registering a derived type first creates an unregistered entry for the base it names, with a
// default instance that points into the derived default. Registering the base later fills in that
// same entry and keeps the pointer, so addresses taken earlier stay valid.
TEST(TypeRegistryTest, BaseRegisteredAfterDerivedKeepsTheSharedDefault)
{
	TypeRegistry& registry = TypeRegistry::instance();
	// The cast goes back to RegisteredDerived before it goes to BaseOne, since a cast from void*
	// straight to BaseOne* applies no offset. Static storage keeps the table alive after the test
	// body ends.
	static const TypeCast bases[] = {
		{"RegTest::LateBase", [](void* value) -> void* { return static_cast<BaseOne*>(static_cast<RegisteredDerived*>(value)); }}};
	TypeDescription derived = recordDescription<RegisteredDerived>("RegTest::EarlyDerived");
	derived.bases = bases;
	derived.basesCount = 1;
	TypeEntry* derivedEntry = registry.addType(derived);
	TypeEntry* baseEntry = registry.findType("RegTest::LateBase");
	ASSERT_NE(baseEntry, nullptr);
	EXPECT_FALSE(baseEntry->isRegistered());
	void* shared = static_cast<BaseOne*>(static_cast<RegisteredDerived*>(derivedEntry->defaultInstance));
	EXPECT_EQ(baseEntry->defaultInstance, shared);

	registry.addType(recordDescription<BaseOne>("RegTest::LateBase"));
	EXPECT_TRUE(baseEntry->isRegistered());
	EXPECT_EQ(baseEntry->defaultInstance, shared);
	// This default is a part of the derived one, so the base entry must not count as its owner:
	// freeing it here would free an address inside another object.
	EXPECT_EQ(baseEntry->ownsDefault, 0);
	EXPECT_TRUE(derivedEntry->isA("RegTest::LateBase"));
	EXPECT_EQ(derivedEntry->castTo("RegTest::LateBase", derivedEntry->defaultInstance), shared);
	EXPECT_EQ(derivedEntry->castTo("RegTest::Other", derivedEntry->defaultInstance), nullptr);
	// isA follows the bases table, but a base listed there does not count as implemented.
	EXPECT_FALSE(derivedEntry->implements("RegTest::LateBase"));
}

TEST(TypeRegistryTest, GetEntryCreatesOnlyWhenAsked)
{
	TypeRegistry& registry = TypeRegistry::instance();
	size_t names = registry.ownedNameCount();
	EXPECT_EQ(registry.getEntry("RegTest::Named", false), nullptr);
	EXPECT_EQ(registry.ownedNameCount(), names);
	TypeEntry* entry = registry.getEntry("RegTest::Named", true);
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(registry.ownedNameCount(), names + 1);
	EXPECT_EQ(registry.getEntry("RegTest::Named", true), entry);
	// An entry made by getEntry has a name but no description, so it is not registered, yet
	// removeType finds it once.
	EXPECT_FALSE(registry.isRegistered("RegTest::Named"));
	EXPECT_TRUE(registry.removeType("RegTest::Named"));
	EXPECT_FALSE(registry.removeType("RegTest::Named"));
}

TEST(TypeRegistryTest, BuiltInEqualityUsesAbsoluteTolerances)
{
	TypeRegistry& registry = TypeRegistry::instance();
	TypeEntry* floatType = registry.findType("float");
	// The float nearest to 1.0000001 is about 1.19e-7 above 1, which is within the float
	// tolerance. The doubles below differ by about 1.1e-15 and still count as unequal, so the
	// tolerance for double is smaller than that.
	float f1 = 1.0f, f2 = 1.0000001f;
	EXPECT_TRUE(floatType->equal(&f1, &f2));
	TypeEntry* doubleType = registry.findType("double");
	double d1 = 1.0, d2 = 1.0 + 1e-15;
	EXPECT_FALSE(doubleType->equal(&d1, &d2));

	TypeEntry* doubles = registry.findType("Structures::DoubleList");
	Structures::DoubleList shortList{1.0}, longList{1.0, 2.0}, empty1, empty2;
	EXPECT_FALSE(doubles->equal(&shortList, &longList));
	EXPECT_TRUE(doubles->equal(&empty1, &empty2));

	TypeEntry* fuid = registry.findType("FUID");
	// The first three numbers are equal, so the last one decides: 4 is less than 5.
	FUID a(1, 2, 3, 4), b(1, 2, 3, 5);
	EXPECT_TRUE(fuid->less(&a, &b));
	EXPECT_FALSE(fuid->equal(&a, &b));
	ASSERT_NE(fuid->defaultInstance, nullptr);
	EXPECT_FALSE(static_cast<FUID*>(fuid->defaultInstance)->isValid());
}

TEST(TypeRegistryTest, FieldViewsListBasesFirstAndExpandEmbeddedRecords)
{
	TypeRegistry& registry = TypeRegistry::instance();
	TypeEntry* one = registry.addType(recordDescription<BaseOne>("ViewTest::BaseOne"));
	MappedFields::addField(one, SW_TEST_FIELD(BaseOne, b1, "int32"));
	MappedFields::addField(one, SW_TEST_FIELD(BaseOne, b2, "int32"));
	TypeEntry* two = registry.addType(recordDescription<BaseTwo>("ViewTest::BaseTwo"));
	MappedFields::addField(two, SW_TEST_FIELD(BaseTwo, c1, "int32"));
	// The table lists BaseOne before BaseTwo, yet the view below starts with c1: the expected
	// order matches the object's memory, not this table.
	static const TypeCast bases[] = {
		{"ViewTest::BaseOne", [](void* value) -> void* { return static_cast<BaseOne*>(static_cast<RegisteredDerived*>(value)); }},
		{"ViewTest::BaseTwo", [](void* value) -> void* { return static_cast<BaseTwo*>(static_cast<RegisteredDerived*>(value)); }}};
	TypeDescription description = recordDescription<RegisteredDerived>("ViewTest::Derived");
	description.bases = bases;
	description.basesCount = 2;
	TypeEntry* derived = registry.addType(description);
	MappedFields::addField(derived, SW_TEST_FIELD(RegisteredDerived, f1, "int32"));
	MappedFields::addField(derived, SW_TEST_FIELD(RegisteredDerived, f2, "int32"));

	MappedFields* view = registry.fieldView(derived, 1);
	EXPECT_EQ(fieldNames(*view), (std::vector<std::string>{"c1", "b1", "b2", "f1", "f2"}));
	RegisteredDerived object;
	object.b2 = 42;
	const MappedField* b2 = view->findByName("b2");
	ASSERT_NE(b2, nullptr);
	// b2 is described relative to BaseOne, at offset 4 in the usual layout. The address must also
	// include the offset of BaseOne in the derived object, another 4, to reach object.b2.
	EXPECT_EQ(MappedFields::fieldAddress(*b2, &object), &object.b2);
	EXPECT_EQ(*static_cast<int32*>(MappedFields::fieldAddress(*b2, &object)), 42);
	EXPECT_EQ(view->findByName("B2"), nullptr);
	EXPECT_EQ(view->findByAddress(&object, &object.f2), view->findByName("f2"));

	MappedFuncs* functions = registry.functionView(derived);
	// A type without functions still gets a view, an empty one instead of null.
	ASSERT_NE(functions, nullptr);
	EXPECT_EQ(functions->elements().count, 0u);
}

TEST(TypeRegistryTest, FieldViewModesAndEmbeddedFields)
{
	TypeRegistry& registry = TypeRegistry::instance();
	TypeEntry* inner = registry.addType(recordDescription<Inner>("ViewTest::Inner"));
	MappedFields::addField(inner, SW_TEST_FIELD(Inner, x, "int32"));
	MappedFields::addField(inner, SW_TEST_FIELD(Inner, y, "int32"));
	TypeEntry* outer = registry.addType(recordDescription<Outer>("ViewTest::Outer"));
	MappedFields::addField(outer, SW_TEST_FIELD(Outer, before, "int32"));
	MappedFields::addField(outer, SW_TEST_FIELD(Outer, inner, "ViewTest::Inner", FieldDescription::kEmbedded));
	MappedFields::addField(outer, SW_TEST_FIELD(Outer, hidden, "int32", FieldDescription::kHiddenInMode2));
	MappedFields::addField(outer, SW_TEST_FIELD(Outer, special, "int32", FieldDescription::kOnlyInMode3));

	using Names = std::vector<std::string>;
	// The embedded record is replaced by its own fields, so "inner" itself is absent. Modes 0 and
	// 1 leave out the kOnlyInMode3 field, mode 2 also drops the kHiddenInMode2 field, and mode 3
	// lists nothing but the kOnlyInMode3 field.
	EXPECT_EQ(fieldNames(*registry.fieldView(outer, 0)), (Names{"before", "x", "y", "hidden"}));
	EXPECT_EQ(fieldNames(*registry.fieldView(outer, 1)), (Names{"before", "x", "y", "hidden"}));
	EXPECT_EQ(fieldNames(*registry.fieldView(outer, 2)), (Names{"before", "x", "y"}));
	EXPECT_EQ(fieldNames(*registry.fieldView(outer, 3)), (Names{"special"}));

	Outer object;
	MappedFields* view = registry.fieldView(outer, 1);
	const MappedField* y = view->findByName("y");
	EXPECT_EQ(MappedFields::fieldAddress(*y, &object), &object.inner.y);
	int32 seven = 7;
	MappedFields::setField(*y, &object, &seven);
	EXPECT_EQ(object.inner.y, 7);
	// The owner is the outer type, not Inner, and the index counts after expansion: before is 0, x
	// is 1 and y is 2.
	EXPECT_EQ(y->owner, outer);
	EXPECT_EQ(y->fieldType, registry.findType("int32"));
	EXPECT_EQ(y->index, 2);

	// A view made earlier does not see fields added afterwards.
	MappedFields early(inner, 1);
	// A second field named x is not refused as a duplicate, so a new view counts three fields
	// where the early one keeps two.
	MappedFields::addField(inner, SW_TEST_FIELD(Inner, x, "int32"));
	EXPECT_EQ(early.count(), 2u);
	EXPECT_EQ(MappedFields(inner, 1).count(), 3u);
	EXPECT_EQ(registry.keyField(outer), nullptr);
	EXPECT_EQ(registry.keyField(outer), nullptr);
}

TEST(TypeRegistryTest, KeyFieldIsTheFirstMarkedField)
{
	TypeRegistry& registry = TypeRegistry::instance();
	// Inner is registered again under another name; entries go by name, so its fields do not mix
	// with those of "ViewTest::Inner". x comes first but has no key mark, so y is the key.
	TypeEntry* keyed = registry.addType(recordDescription<Inner>("ViewTest::Keyed"));
	MappedFields::addField(keyed, SW_TEST_FIELD(Inner, x, "int32"));
	MappedFields::addField(keyed, SW_TEST_FIELD(Inner, y, "int32", FieldDescription::kKey));
	const MappedField* key = registry.keyField(keyed);
	ASSERT_NE(key, nullptr);
	EXPECT_STREQ(key->description->name, "y");
}

TEST(TypeRegistryTest, FunctionViewsAdjustTheObject)
{
	TypeRegistry& registry = TypeRegistry::instance();
	static const TypeCast bases[] = {
		{"FuncTest::Base", [](void* value) -> void* { return static_cast<BaseOne*>(static_cast<RegisteredDerived*>(value)); }}};
	TypeEntry* base = registry.addType(recordDescription<BaseOne>("FuncTest::Base"));
	FunctionDescription bump;
	bump.name = "bump";
	bump.identity = 77;
	// The function expects its object already adjusted to BaseOne. The first argument comes
	// separately and the rest as a linked list that ends in null.
	bump.callable = [](void* object, void* first, const ArgumentNode* arguments) {
		int32 sum = *static_cast<int32*>(first);
		for(; arguments; arguments = arguments->next)
			sum += *static_cast<int32*>(arguments->value);
		static_cast<BaseOne*>(object)->b1 += sum;
	};
	MappedFuncs::addFunction(base, bump);
	TypeDescription description = recordDescription<RegisteredDerived>("FuncTest::Derived");
	description.bases = bases;
	description.basesCount = 1;
	TypeEntry* derived = registry.addType(description);

	MappedFuncs* view = registry.functionView(derived);
	ASSERT_EQ(view->elements().count, 1u);
	const MappedFunc* found = view->findByName("bump");
	ASSERT_NE(found, nullptr);
	EXPECT_EQ(view->findByIdentity(77), found);
	RegisteredDerived object;
	int32 one = 1, two = 2, three = 3;
	MappedFuncs::CallRecord record;
	record.element = found;
	// The whole derived object goes in, and the call has to move the pointer to its BaseOne part.
	// Unadjusted, the sum 1 + 2 + 3 would land in c1, and b1 would stay 1 instead of becoming 7.
	record.object = &object;
	record.firstArgument = &one;
	record.values[0] = &two;
	record.values[1] = &three;
	MappedFuncs::call(record);
	EXPECT_EQ(object.b1, 1 + 6);
}
