// Property packages: typed lists with first-set order and exact keys, child packages with null
// entries, and live settings stored into a package and loaded back.

#include "gui/appui/colors/SceneUIModel.h"
#include "gui/appui/core/PropertyPackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::AppUI::Assets {
namespace {

using Package = Core::ReferencePtr<PropertyPackage>;
using SceneMode = Colors::SceneUIModel::SceneMode;
using AccentMode = Colors::SceneUIModel::AccentMode;

// adopt() takes over the reference from create() without adding another, so a new package starts
// with a count of 1. The counts checked in the tests on children rely on this.
Package make(const char* name)
{
	return Package::adopt(PropertyPackage::create(name));
}

// The count is not reached through the interface here, so the pointer is cast to the
// implementation. This holds only for packages made by create().
int32 countOf(const Package& package)
{
	return static_cast<PropertyPackageImpl*>(package.get())->referenceCount();
}

TEST(PropertyPackage, ListsKeepTheirKeysApart)
{
	Package package = make("settings");
	EXPECT_EQ(package->getName(), "settings");
	package->setInt("a", 1);
	package->setInt("b", 2);
	package->setInt("a", 3);
	// "a" was set twice, and the later 3 replaced the 1.
	int32 number = 0;
	EXPECT_TRUE(package->getInt("a", number));
	EXPECT_EQ(number, 3);
	// A value no one has set, so a failed look-up that wrote to its output would show. "a" exists
	// only among the integers.
	float real = 7.5f;
	EXPECT_FALSE(package->getFloat("a", real));
	EXPECT_EQ(real, 7.5f) << "untouched when not found";

	// Case matters; the same key lives in several lists.
	package->setString("Mode", "dark");
	package->setFloat("Mode", 0.25f);
	Core::String text = "none";
	EXPECT_FALSE(package->getString("mode", text));
	EXPECT_TRUE(package->getString("Mode", text));
	EXPECT_EQ(text, "dark");
	EXPECT_TRUE(package->getFloat("Mode", real));
	EXPECT_EQ(real, 0.25f);

	// getValue looks only in the list of the value's alternative.
	PropertyValue value = 9.0f;
	// The variant's present type picks the list. Holding a float, it misses the integer "b" and
	// stays 9. Once assigned an int32 it finds the 2, so callers have to preset the type they
	// want.
	EXPECT_FALSE(package->getValue("b", value));
	EXPECT_EQ(value, PropertyValue(9.0f));
	value = int32(0);
	EXPECT_TRUE(package->getValue("b", value));
	EXPECT_EQ(value, PropertyValue(int32(2)));
	package->setValue("c", PropertyValue(Core::String("text")));
	EXPECT_TRUE(package->getString("c", text));
	EXPECT_EQ(text, "text");

	// The UTF-16 list only through its own operations.
	package->setUtf16String("b", u"wide");
	std::u16string wide;
	EXPECT_TRUE(package->getUtf16String("b", wide));
	EXPECT_EQ(wide, u"wide");
	// A narrow string selects the string list, and the wide text stored under the same key is not
	// found there.
	value = Core::String();
	EXPECT_FALSE(package->getValue("b", value));

	Package child = make("child");
	package->addPackage(child.get());
	package->clear();
	// Both the typed lists and the separate UTF-16 list are emptied.
	EXPECT_FALSE(package->getInt("a", number));
	EXPECT_FALSE(package->getUtf16String("b", wide));
	EXPECT_EQ(package->getPackages().size(), 1u) << "clear keeps the children";
}

TEST(PropertyPackage, ChildrenAreHeldFoundByNameAndReleasedWithTheParent)
{
	Package parent = make("parent");
	Package first = make("twin");
	Package second = make("twin");
	// A null child takes up a place, so the indexes below are 0 for it, 1 for first and 2 for
	// second. Code that walks getPackages() has to expect null entries.
	parent->addPackage(nullptr);
	parent->addPackage(first.get());
	parent->addPackage(second.get());
	// One reference belongs to the test and one to the parent.
	EXPECT_EQ(countOf(first), 2);
	EXPECT_EQ(parent->getPackages().size(), 3u);
	EXPECT_EQ(parent->findPackage("twin").get(), first.get()) << "the first of two, past the null child";
	EXPECT_EQ(parent->findPackage("other").get(), nullptr);
	EXPECT_EQ(parent->getPackage(0).get(), nullptr);
	EXPECT_EQ(parent->getPackage(2).get(), second.get());
	// An index past the end returns null, the same answer as for the stored null at 0.
	EXPECT_EQ(parent->getPackage(3).get(), nullptr);
	parent.reset();
	// Dropping the parent gives back its references, and the children live on through those of the
	// test.
	EXPECT_EQ(countOf(first), 1);
	EXPECT_EQ(countOf(second), 1);
}

// The settings of a scene-like model, one of each kind of property.
struct SceneSettings
{
	SceneMode scene = SceneMode::kDark;
	AccentMode accent = AccentMode::kCustom;
	float contrast = 0.75f;
	Core::String name = "Studio";

	// Each property reaches its field through a captured this. A copied SceneSettings would carry
	// properties that still read and write the original, so objects of this type must stay where
	// they were made.
	Property<SceneMode> sceneProperty{"sceneMode", [this](const SceneMode& v) { scene = v; }, [this] { return scene; }};
	Property<AccentMode> accentProperty{"accentMode", [this](const AccentMode& v) { accent = v; }, [this] { return accent; }};
	Property<float> contrastProperty{"contrast", [this](const float& v) { contrast = v; }, [this] { return contrast; }};
	Property<Core::String> nameProperty{"name", [this](const Core::String& v) { name = v; }, [this] { return name; }};

	// The map holds plain pointers to the members, so it may be used only while the settings
	// object exists.
	PropertyMap map()
	{
		return {{"sceneMode", &sceneProperty}, {"accentMode", &accentProperty}, {"contrast", &contrastProperty},
		        {"name", &nameProperty}};
	}
};

TEST(PropertyPackage, LiveSettingsAreStoredAndLoadedBack)
{
	SceneSettings saved;
	Package package = make("scene");
	package->storeProperties(saved.map());
	int32 mode = 0;
	// An enum property is stored in the integer list as its number and can be read with getInt.
	EXPECT_TRUE(package->getInt("sceneMode", mode));
	EXPECT_EQ(mode, int32(SceneMode::kDark));

	// Every field is moved away from the saved value first. Otherwise the defaults, equal in both
	// objects, would let a load that does nothing pass.
	SceneSettings restored;
	restored.scene = SceneMode::kLight;
	restored.accent = AccentMode::kAuto;
	restored.contrast = 0;
	restored.name = "other";
	package->loadProperties(restored.map());
	EXPECT_EQ(restored.scene, SceneMode::kDark);
	EXPECT_EQ(restored.accent, AccentMode::kCustom);
	EXPECT_EQ(restored.contrast, 0.75f);
	EXPECT_EQ(restored.name, "Studio");

	// A setting the package does not hold stays; a value of another alternative changes nothing.
	Package empty = make("empty");
	empty->loadProperties(restored.map());
	EXPECT_EQ(restored.name, "Studio");
	// The types must match exactly: an integer is not converted for a float setting, and the
	// refused call leaves the field alone.
	EXPECT_FALSE(restored.contrastProperty.setValue(PropertyValue(int32(3))));
	EXPECT_EQ(restored.contrast, 0.75f);
	EXPECT_FALSE(restored.sceneProperty.setValue(PropertyValue(1.0f)));
	EXPECT_EQ(restored.scene, SceneMode::kDark);
	// An enum setting accepts the integer form, the same one storeProperties writes, which is what
	// makes loading back possible.
	EXPECT_TRUE(restored.sceneProperty.setValue(PropertyValue(int32(SceneMode::kSystem))));
	EXPECT_EQ(restored.scene, SceneMode::kSystem);
}

} // namespace
} // namespace Quillmark::AppUI::Assets
