#include "archive/FXmlArchive.h"
#include "components/FDefaultPool.h"
#include "components/FGlobalDefaultPool.h"
#include "core/System.h"
#include "gui/tests/PreferenceTestSupport.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace Quillmark::Preferences {

namespace PreferenceStoreTestDetail {

namespace fs = std::filesystem;
using Color = Value::Color;

// Each test in a HOME of its own, whose preferences folder holds the store.
class PreferenceStore : public PreferenceManagerFixture
{
protected:
	void SetUp() override
	{
		PreferenceManagerFixture::SetUp();
		const char* home = std::getenv("HOME");
		savedHome = home ? std::optional<std::string>(home) : std::nullopt;
		root = fs::temp_directory_path() / ("sw-preferences-" + std::to_string(::getpid()) + "-" +
		                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(root);
		fs::create_directories(root);
		setenv("HOME", root.c_str(), 1);
		System::initAppFolders("Shelfwright");
		folder = System::getAppName().preferencesFolder;
		fs::create_directories(folder);
	}
	void TearDown() override
	{
		PreferenceManagerFixture::TearDown();
		if(savedHome)
			setenv("HOME", savedHome->c_str(), 1);
		else
			unsetenv("HOME");
		System::initAppFolders("Shelfwright");
		fs::remove_all(root);
	}

	// A fresh manager in place of the test's, as at the next start.
	void restart()
	{
		dropManager();
		manager = new Manager;
		setManager(manager);
	}

	Path add(const char16* name, Definition definition, const char8* key, const char8* group = "Test")
	{
		definition.defaultsGroup = group;
		definition.defaultsKey = key;
		Path path = pathOf(u"Store", name);
		EXPECT_TRUE(manager->addPreference(definition, path));
		return path;
	}

	// Writes a store file from a pool filled by the caller.
	template <class Fill>
	static void writeStore(Fill fill)
	{
		IPtr<FDefaultPool> pool = owned(new FDefaultPool);
		fill(*pool->getDefaults("Test"));
		ASSERT_TRUE(FXmlArchive::saveToFile(u"UserPreferences", "UserPreferences", pool));
	}

	std::string storeFile(const char* name = "UserPreferences.xml") const { return folder + "/" + name; }
	std::string contents(const char* name = "UserPreferences.xml") const
	{
		std::ifstream in(storeFile(name), std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}

	fs::path root;
	std::string folder;
	std::optional<std::string> savedHome;
};

} // namespace PreferenceStoreTestDetail

using namespace PreferenceStoreTestDetail;

TEST_F(PreferenceStore, RoundTripKeepsValuesAndUntouchedGroups)
{
	writeStore([](FDefaults& group) { group.setInt("Unused", 42); });
	Definition steps(Value(int32(5)));
	steps.setRange(Value(int32(0)), Value(int32(10)));
	Definition zoom(Value(1.5f));
	zoom.setRange(Value(0.5f), Value(4.0f));
	Path flag = add(u"Flag", Definition(Value(false)), "Flag");
	Path count = add(u"Count", steps, "Count");
	Path scale = add(u"Scale", zoom, "Scale");
	Path name = add(u"Name", Definition(Value(u"abc")), "Name");
	Path tint = add(u"Tint", Definition(Value(Color{50, 10, 20, 1})), "Tint");
	Path memory = pathOf(u"Store", u"Memory");
	ASSERT_TRUE(manager->addPreference(Definition(Value(int32(1))), memory));
	manager->postDefLoad();

	manager->setValue(flag, Value(true));
	manager->setValue(count, Value(int32(7)));
	manager->setValue(scale, Value(2.25f));
	manager->setValue(name, Value(u"x\u00e9y"));
	manager->setValue(tint, Value(Color{60.5f, 11, 22, 0.5f}));
	manager->preDefSave();
	const std::string first = contents();
	manager->preDefSave();
	EXPECT_EQ(contents(), first);
	EXPECT_EQ(first.find("Memory"), std::string::npos);

	restart();
	add(u"Flag", Definition(Value(false)), "Flag");
	add(u"Count", steps, "Count");
	add(u"Scale", zoom, "Scale");
	add(u"Name", Definition(Value(u"abc")), "Name");
	add(u"Tint", Definition(Value(Color{50, 10, 20, 1})), "Tint");
	manager->postDefLoad();
	EXPECT_EQ(manager->getValue(flag), Value(true));
	EXPECT_EQ(manager->getValue(count), Value(int32(7)));
	EXPECT_EQ(manager->getValue(scale), Value(2.25f));
	EXPECT_EQ(manager->getValue(name), Value(u"x\u00e9y"));
	// Colours load opaque.
	EXPECT_EQ(manager->getValue(tint), Value(Color{60.5f, 11, 22, 1}));
	FDefaults* group = manager->getDefaultPool().findDefaults("Test");
	ASSERT_NE(group, nullptr);
	EXPECT_EQ(group->getIntValue("Unused"), 42);
}

TEST_F(PreferenceStore, StoredEntriesReadByThePreferencesKind)
{
	writeStore([](FDefaults& group) {
		group.setInt("BoolInt", 7);
		group.setString8("BoolZero", "0");
		group.setString8("BoolX", "x");
		group.setString8("FloatText", "2.5");
		group.setInt("FloatInt", 3);
		group.setString8("FloatNan", "nan");
		group.setFloat("FloatHuge", 1e300);
		group.setString8("Color", "L50.00,10.00,20.00,0.50");
		group.setString8("ColorShort", "L50,10");
		group.setString8("ColorWrong", "X50,10,20");
		group.setString8("ColorNan", "Lnan,10,20,1");
		group.setInt("TextInt", 3);
		group.setInt("Range", 15);
	});
	struct Case
	{
		const char8* key;
		Value initial;
		Value loaded;
	};
	const std::vector<Case> cases = {
	    {"BoolInt", Value(false), Value(true)},
	    {"BoolZero", Value(true), Value(false)},
	    {"BoolX", Value(true), Value(false)},
	    {"FloatText", Value(1.0f), Value(2.5f)},
	    {"FloatInt", Value(1.0f), Value(0.0f)},
	    // Numbers that are no finite float are no value.
	    {"FloatNan", Value(1.0f), Value(1.0f)},
	    {"FloatHuge", Value(1.0f), Value(1.0f)},
	    {"Color", Value(Color{1, 1, 1, 1}), Value(Color{50, 10, 20, 1})},
	    {"ColorShort", Value(Color{1, 1, 1, 1}), Value(Color{1, 1, 1, 1})},
	    {"ColorWrong", Value(Color{1, 1, 1, 1}), Value(Color{1, 1, 1, 1})},
	    {"ColorNan", Value(Color{1, 1, 1, 1}), Value(Color{1, 1, 1, 1})},
	    {"TextInt", Value(u"keep"), Value(u"keep")},
	};
	std::vector<Path> paths;
	for(const Case& c : cases)
	{
		Definition definition(c.initial);
		if(c.initial.is<float>())
			definition.setRange(Value(-1e30f), Value(1e30f));
		std::u16string name(c.key, c.key + std::strlen(c.key));
		paths.push_back(add(name.c_str(), definition, c.key));
	}
	std::vector<Value> heard;
	Definition range(Value(int32(3)));
	range.setRange(Value(int32(0)), Value(int32(10)));
	range.onChange = [&](const Value& value) { heard.push_back(value); };
	Path rangePath = add(u"Range", range, "Range");
	// No group: neither read nor written.
	Path unstored = pathOf(u"Store", u"Range2");
	ASSERT_TRUE(manager->addPreference(Definition(Value(int32(0))), unstored));
	int32 legacyCalls = 0;
	Definition legacy(Value(Color{1, 1, 1, 1}));
	legacy.legacyLoader = [&](FDefaultPool& pool, IPreference*) -> std::optional<Value> {
		++legacyCalls;
		return Value(Color{70, 1, 2, 1});
	};
	Path legacyPath = add(u"Legacy", legacy, "ColorShort");

	manager->postDefLoad();
	for(size_t index = 0; index < cases.size(); ++index)
		EXPECT_EQ(manager->getValue(paths[index]), cases[index].loaded) << cases[index].key;
	EXPECT_EQ(manager->getValue(rangePath), Value(int32(10)));
	EXPECT_EQ(heard, (std::vector<Value>{Value(int32(3)), Value(int32(10))}));
	EXPECT_EQ(legacyCalls, 1);
	EXPECT_EQ(manager->getValue(legacyPath), Value(Color{70, 1, 2, 1}));
	// The loaders are gone after the load.
	manager->postDefLoad();
	EXPECT_EQ(legacyCalls, 1);
}

TEST_F(PreferenceStore, HandWrittenStoreFile)
{
	{
		std::ofstream out(storeFile(), std::ios::binary);
		out << R"(<?xml version="1.0" encoding="utf-8"?>
<UserPreferences>
   <list name="Entries" type="list">
      <item>
         <string name="Group" value="Test"/>
         <member name="Values">
            <int name="Bool" value="7"/>
            <string name="Text" value="hello" wide="true"/>
            <string name="Color" value="L50.00,10.00,20.00,0.50"/>
            <int name="List" value="5"/>
            <string name="Float" value="2.5"/>
         </member>
      </item>
   </list>
</UserPreferences>)";
	}
	Definition list(Value(int32(0)));
	list.items = {u"a", u"b", u"c"};
	Definition decimal(Value(1.0f));
	decimal.setRange(Value(0.0f), Value(10.0f));
	Path flag = add(u"Bool", Definition(Value(false)), "Bool");
	Path text = add(u"Text", Definition(Value(u"")), "Text");
	Path color = add(u"Color", Definition(Value(Color{1, 1, 1, 1})), "Color");
	Path choice = add(u"List", list, "List");
	Path number = add(u"Float", decimal, "Float");
	manager->postDefLoad();
	EXPECT_EQ(manager->getValue(flag), Value(true));
	EXPECT_EQ(manager->getValue(text), Value(u"hello"));
	EXPECT_EQ(manager->getValue(color), Value(Color{50, 10, 20, 1}));
	EXPECT_EQ(manager->getValue(choice), Value(int32(2)));
	EXPECT_EQ(manager->getValue(number), Value(2.5f));
	EXPECT_FALSE(fs::exists(storeFile("UserPreferences_unreadable.xml")));
}

TEST_F(PreferenceStore, UnreadableStoreIsKeptAside)
{
	{
		std::ofstream out(storeFile(), std::ios::binary);
		out << "<UserPreferences><Entries";
	}
	Path flag = add(u"Flag", Definition(Value(true)), "Flag");
	manager->postDefLoad();
	EXPECT_EQ(manager->getValue(flag), Value(true));
	manager->preDefSave();
	EXPECT_EQ(contents("UserPreferences_unreadable.xml"), "<UserPreferences><Entries");
	EXPECT_NE(contents().find("Flag"), std::string::npos);

	// The next bad store replaces the one kept before.
	{
		std::ofstream out(storeFile(), std::ios::binary);
		out << "garbage";
	}
	restart();
	manager->postDefLoad();
	EXPECT_EQ(contents("UserPreferences_unreadable.xml"), "garbage");
}

TEST_F(PreferenceStore, LoadHooksAndTheGlobalDefaults)
{
	// A settings file of an older version without the extraction marker: the preferences are
	// read from it while no store exists.
	{
		IPtr<FDefaultPool> old = owned(new FDefaultPool);
		old->setInt("Test", "Flag", 0);
		ASSERT_TRUE(FXmlArchive::saveToFile(u"Defaults", "Defaults", old));
	}
	FGlobalDefaultPool& global = FGlobalDefaultPool::instance();
	global.load();
	ASSERT_TRUE(global.getPreferencesToExtract());

	Path flag = add(u"Flag", Definition(Value(true)), "Flag");
	std::vector<FDefaultPool*> hookPools;
	manager->addLoadHook([&](FDefaultPool& pool) { hookPools.push_back(&pool); });
	afterDefaultsLoaded();
	EXPECT_EQ(manager->getValue(flag), Value(false));
	EXPECT_EQ(hookPools, (std::vector<FDefaultPool*>{&global}));
	// Hooks run once.
	manager->postDefLoad();
	EXPECT_EQ(hookPools.size(), 1u);
	global.removeDefaults("Test");

	beforeDefaultsSaved();
	EXPECT_TRUE(fs::exists(storeFile()));
}

} // namespace Quillmark::Preferences
