#include "core/AnyObject.h"

#include "TestTypes.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Core;
using namespace Quillmark::CoreTest;

namespace {

struct Settings
{
	int32 count = 0;
	String label;
	double ratio = 0;
};

TypeEntry* settingsType()
{
	static TypeEntry* entry = [] {
		TypeRegistry& registry = TypeRegistry::instance();
		TypeEntry* type = registry.addType(recordDescription<Settings>("AnyTest::Settings"));
		MappedFields::addField(type, SW_TEST_FIELD(Settings, count, "int32"));
		MappedFields::addField(type, SW_TEST_FIELD(Settings, label, "Core::String"));
		MappedFields::addField(type, SW_TEST_FIELD(Settings, ratio, "double"));
		Settings* fallback = static_cast<Settings*>(type->defaultInstance);
		fallback->count = 3;
		fallback->label = "default";
		return type;
	}();
	return entry;
}

} // namespace

TEST(AnyObjectTest, AssignmentReplacesTheType)
{
	TypeRegistry& registry = TypeRegistry::instance();
	AnyObject text = AnyObject::make(registry.findType("Core::String"));
	*static_cast<String*>(text.value()) = "words";
	AnyObject number = AnyObject::make(registry.findType("double"));
	*static_cast<double*>(number.value()) = 2.5;
	text = number;
	EXPECT_EQ(text.type(), registry.findType("double"));
	EXPECT_EQ(*static_cast<double*>(text.value()), 2.5);
	EXPECT_NE(text.value(), number.value());

	AnyObject moved = std::move(text);
	EXPECT_EQ(text.type(), nullptr);
	EXPECT_EQ(text.value(), nullptr);
	EXPECT_TRUE(moved.equals(number));
}

TEST(AnyObjectTest, EqualityAndOrdering)
{
	TypeRegistry& registry = TypeRegistry::instance();
	AnyObject a = AnyObject::make(registry.findType("double"));
	AnyObject b = AnyObject::make(registry.findType("double"));
	*static_cast<double*>(a.value()) = 1.0;
	*static_cast<double*>(b.value()) = 1.0 + 1e-17;
	EXPECT_TRUE(a.equals(b));
	AnyObject f = AnyObject::make(registry.findType("float"));
	EXPECT_FALSE(a.equals(f));

	AnyObject empty(registry.findType("double"), nullptr);
	EXPECT_TRUE(empty.less(a));
	EXPECT_FALSE(a.less(empty));
	AnyObject noEqual = AnyObject::make(registry.findType("Core::AnyProp"));
	EXPECT_FALSE(noEqual.equals(noEqual));

	AnyObject target = AnyObject::make(registry.findType("double"));
	double value = 9;
	target.setFrom(&value);
	EXPECT_TRUE(target.takeValueFrom(a));
	EXPECT_EQ(*static_cast<double*>(target.value()), 1.0);
	EXPECT_EQ(a.value(), nullptr);
	EXPECT_FALSE(target.takeValueFrom(f));
}

TEST(AnyObjectTest, PropertySetsStartFromTheDefaultOrTheSource)
{
	TypeEntry* type = settingsType();
	AnyProps fromDefault = AnyProps::make(type);
	ASSERT_EQ(fromDefault.count(), 3u);
	EXPECT_EQ(*static_cast<int32*>(fromDefault.at(0)->value()), 3);
	EXPECT_EQ(*static_cast<String*>(fromDefault.at(1)->value()), "default");

	Settings source{8, "mine", 0.5};
	AnyProps fromSource = AnyProps::make("AnyTest::Settings", &source);
	EXPECT_EQ(*static_cast<int32*>(fromSource.at(0)->value()), 8);
	EXPECT_EQ(*static_cast<double*>(fromSource.at(2)->value()), 0.5);

	// Field names are found by the very text object of the description.
	const char8* name = fromSource.at(1)->field()->description->name;
	EXPECT_EQ(fromSource.findByFieldName(name), fromSource.at(1));
	char copy[] = "label";
	EXPECT_EQ(fromSource.findByFieldName(copy), nullptr);

	AnyProps deep = fromSource;
	AnyProps shared;
	shared.share(fromSource);
	int32 changed = 99;
	deep.at(0)->set(&changed);
	EXPECT_EQ(*static_cast<int32*>(fromSource.at(0)->value()), 8);
	shared.at(0)->set(&changed);
	EXPECT_EQ(*static_cast<int32*>(fromSource.at(0)->value()), 99);

	Settings out;
	fromSource.applyTo(&out);
	EXPECT_EQ(out.count, 99);
	EXPECT_EQ(out.label, "mine");
}

TEST(AnyObjectTest, PropertiesOfNamedFields)
{
	settingsType();
	AnyProp label = AnyProp::make("AnyTest::Settings", "label");
	ASSERT_NE(label.value(), nullptr);
	EXPECT_EQ(*static_cast<String*>(label.value()), "default");
	Settings object;
	label.writeTo(&object);
	EXPECT_EQ(object.label, "default");
	object.label = "changed";
	label.readFrom(&object);
	String out;
	label.get(&out);
	EXPECT_EQ(out, "changed");

	AnyProp missing = AnyProp::make("AnyTest::Settings", "nothing");
	EXPECT_EQ(missing.type(), nullptr);
	EXPECT_EQ(missing.value(), nullptr);
	EXPECT_EQ(missing.field(), nullptr);
}
