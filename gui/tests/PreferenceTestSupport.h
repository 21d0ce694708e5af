#pragma once
// A preference manager of the test's own, published while the test runs, and a listener that
// records what it hears.

#include "gui/preferences/PreferenceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::Preferences {

struct HeardPreference
{
	std::u16string name;
	Value value;
};

class RecordingPreferenceListener : public IPreferenceValueChangedListener
{
public:
	void preferenceValueChanged(std::u16string_view name, const Value& value) override
	{
		heard.push_back({std::u16string(name), value});
		if(onHeard)
			onHeard(value);
	}

	std::vector<HeardPreference> heard;
	std::function<void(const Value&)> onHeard;
};

class PreferenceManagerFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(getManager(), nullptr);
		manager = new Manager;
		setManager(manager);
	}
	void TearDown() override { dropManager(); }

	void dropManager()
	{
		if(!manager)
			return;
		manager->release();
		manager = nullptr;
		setManager(nullptr);
	}

	static Path pathOf(std::u16string_view category, std::u16string_view name)
	{
		Path path;
		path.setCategory(category).setName(name);
		return path;
	}

	Manager* manager = nullptr;
};

} // namespace Quillmark::Preferences
