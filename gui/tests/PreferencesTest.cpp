// Preference paths, and what readers and writers get while no manager is installed or from
// one that is.

#include "gui/prefs/Preferences.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Quillmark {

namespace PreferencesTesting {

// Keeps values by key and tells listeners of its own changes.
class MapManager : public Preferences::IManager
{
public:
	bool addValueChangedListener(const Preferences::Path& path,
	                             Preferences::IPreferenceValueChangedListener* listener) override
	{
		listeners[key(path)] = listener;
		return true;
	}
	bool removeValueChangedListener(const Preferences::Path& path,
	                                Preferences::IPreferenceValueChangedListener* listener) override
	{
		return listeners.erase(key(path)) > 0;
	}
	std::optional<Preferences::Record> query(const Preferences::Path& path) const override
	{
		auto it = values.find(key(path));
		if(it == values.end())
			return std::nullopt;
		return Preferences::Record{it->second, it->second};
	}
	void setValue(const Preferences::Path& path, const Preferences::Value& value) override
	{
		values[key(path)] = value;
		if(auto it = listeners.find(key(path)); it != listeners.end())
			it->second->preferenceValueChanged(path.getKey(), value);
	}
	void showPath(const Preferences::Path& path) override { shown = key(path); }

	static std::string key(const Preferences::Path& path) { return path.getKey().text8(); }

	std::map<std::string, Preferences::Value> values;
	std::map<std::string, Preferences::IPreferenceValueChangedListener*> listeners;
	std::string shown;
};

struct HeardValues : Preferences::IPreferenceValueChangedListener
{
	void preferenceValueChanged(const String& pathKey, const Preferences::Value& value) override
	{
		heard = String(pathKey).text8();
		last = value;
	}
	std::string heard;
	Preferences::Value last;
};

} // namespace PreferencesTesting

TEST(PreferencesTest, UndoPathsAreSharedAndKeyedWithoutTheMissingSection)
{
	EXPECT_EQ(&Preferences::maximumUndoStepsPath(), &Preferences::maximumUndoStepsPath());
	EXPECT_STREQ(Preferences::maximumUndoStepsPath().getKey().text8(), "Editing/General/Maximum Undo Steps");
	EXPECT_TRUE(Preferences::undoBranchesPath().getSection().isEmpty());
	EXPECT_FALSE(Preferences::undoBranchesPath() == Preferences::maximumUndoStepsPath());
	Preferences::Path path;
	path.setCategory(String("Editing")).setPage(String("General")).setName(String("Undo Branches"));
	EXPECT_TRUE(path == Preferences::undoBranchesPath());
}

TEST(PreferencesTest, WithoutManagerDefaultsAnswerAndNothingRegisters)
{
	ASSERT_EQ(Preferences::getManager(), nullptr);
	PreferencesTesting::HeardValues listener;
	EXPECT_FALSE(Preferences::addValueChangedListener(Preferences::undoBranchesPath(), &listener));
	Preferences::setValue(Preferences::undoBranchesPath(), true);
	EXPECT_FALSE(Preferences::getBool(Preferences::undoBranchesPath(), false));

	PreferencesTesting::MapManager manager;
	Preferences::setManager(&manager);
	EXPECT_TRUE(Preferences::addValueChangedListener(Preferences::undoBranchesPath(), &listener));
	EXPECT_TRUE(Preferences::getBool(Preferences::undoBranchesPath(), true));
	Preferences::setValue(Preferences::undoBranchesPath(), true);
	EXPECT_TRUE(Preferences::getBool(Preferences::undoBranchesPath(), false));
	EXPECT_EQ(listener.heard, "Editing/General/Undo Branches");
	EXPECT_TRUE(std::get<bool>(listener.last));
	// A preference of another kind reads as the fallback.
	Preferences::setValue(Preferences::undoBranchesPath(), int32(3));
	EXPECT_FALSE(Preferences::getBool(Preferences::undoBranchesPath(), false));
	Preferences::setManager(nullptr);
}

} // namespace Quillmark
