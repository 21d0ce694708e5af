// The cursor-line and cross-hair preferences with the landed preference manager: what they
// file and hear, colours that survive the LAB form, the migration of older settings from the
// settings pool, the global preference made anew, and preferences that outlive their object.

#include "PreferenceTestSupport.h"

#include "components/FDefaultPool.h"
#include "gui/views/CrossHairPreference.h"
#include "gui/views/UCrossHairCursor.h"

#include <optional>

namespace Quillmark::Preferences {

namespace CrossHairPreferenceTesting {

// Counts notices without looking at the event. The preference only keeps a pointer to it, so it
// has to be removed before it dies.
class CountingListener : public CursorLinePreference::Listener
{
public:
	void onChange(const CursorLineChangeEvent&) override { ++heard; }
	int32 heard = 0;
};

// Gives a handle that can still be asked whether the preference lives after it is gone. add takes
// a reference and adopt takes it over without another, so the count stays balanced.
Core::ReferencePtr<Core::WeakAddressRef> handleOf(CursorLinePreference* preference)
{
	return Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(preference->Core::WeakGuard::address()));
}

} // namespace CrossHairPreferenceTesting

class CrossHairPreferenceTest : public PreferenceManagerFixture
{
protected:
	void TearDown() override
	{
		// Done before the base class tears down, while the manager the preference is filed with is
		// still in place.
		UCrossHairCursor::releasePreference();
		PreferenceManagerFixture::TearDown();
	}

	// A path without a name, which childPath or setName completes. Each call builds a new one, so
	// naming one result leaves the others alone.
	static Path parent()
	{
		Path path;
		path.setCategory(std::u16string_view(u"Editing")).setPage(std::u16string_view(u"Cross Hair"));
		return path;
	}
};

TEST_F(CrossHairPreferenceTest, TheLinePreferenceFilesThreePreferencesAndPassesEveryNoticeOn)
{
	using CrossHairPreferenceTesting::CountingListener;
	// adopt takes over the reference from new, so the object dies when this pointer goes.
	auto preference = Core::ReferencePtr<CursorLinePreference>::adopt(
	    new CursorLinePreference("Lines", parent(), CursorLineAppearance{0xFF102030, 2, true}));
	// The getters answer what the constructor was given, here width 2 with an outline.
	EXPECT_EQ(preference->getLineColor(), 0xFF102030u) << "the defaults arrive as the first notices";
	EXPECT_EQ(preference->getLineWidth(), 2);
	EXPECT_TRUE(preference->isOutlineEnabled());
	const Path width = preference->childPath(CursorLinePreference::kLineWidthName);
	// The limits are int32 values like the width itself, and widths of 1 to 4 are allowed.
	EXPECT_EQ(manager->getRange(width), std::make_pair(Value(int32(1)), Value(int32(4))));
	// The stored colour keeps its alpha; only that byte is compared, because the other channels go
	// through LAB.
	EXPECT_EQ(manager->getValue(preference->childPath(CursorLinePreference::kColorName))->getRgb() & 0xFF000000, 0xFF000000);

	CountingListener listener;
	preference->addListener(&listener);
	// Added twice on purpose: the two changes below would be heard four times if both entries
	// counted.
	preference->addListener(&listener);
	ASSERT_TRUE(manager->setValue(width, Value(int32(3))));
	EXPECT_EQ(preference->getLineWidth(), 3);
	ASSERT_TRUE(manager->setValue(preference->childPath(CursorLinePreference::kOutlineName), Value(false)));
	EXPECT_FALSE(preference->isOutlineEnabled());
	EXPECT_EQ(listener.heard, 2) << "one listener, however often added";

	// A value of the wrong kind or a name it does not know changes nothing, but is told.
	preference->preferenceValueChanged(CursorLinePreference::kLineWidthName, Value(true));
	preference->preferenceValueChanged(u"Something Else", Value(int32(1)));
	EXPECT_EQ(preference->getLineWidth(), 3);
	// Two notices from before and two for the ignored calls.
	EXPECT_EQ(listener.heard, 4);
	preference->removeListener(&listener);
	// A real change of the width, from 3 to 1, that the removed listener no longer hears.
	manager->setValue(width, Value(int32(1)));
	EXPECT_EQ(listener.heard, 4);

	// The legacy function is asked until it answers an appearance, then no more.
	int32 asked = 0;
	// Answers nothing the first time and an appearance the second, counting the calls in between.
	preference->setLegacyAppearanceFunction([&asked](FDefaultPool&) -> std::optional<CursorLineAppearance> {
		if(++asked == 1)
			return std::nullopt;
		return CursorLineAppearance{0xFF000000, 2, false};
	});
	IPtr<FDefaultPool> pool = owned(new FDefaultPool);
	EXPECT_EQ(preference->getAppearance(*pool), std::nullopt);
	EXPECT_EQ(preference->getAppearance(*pool), (CursorLineAppearance{0xFF000000, 2, false}));
	// Only the count matters here: the third question is served from the remembered answer, so
	// asked stays at 2.
	preference->getAppearance(*pool);
	EXPECT_EQ(asked, 2);
}

TEST_F(CrossHairPreferenceTest, ASaturatedColourComesBackExactlyThroughItsLabForm)
{
	constexpr uint32 kOrange = 0xB3FF8000;
	// A precondition of the test: if the bare conversion were exact, the check below would prove
	// nothing about the preference.
	ASSERT_NE(AppUI::Colors::labToRgb(AppUI::Colors::rgbToLab(kOrange)), kOrange) << "the plain round trip loses it";
	auto preference =
	    Core::ReferencePtr<CursorLinePreference>::adopt(new CursorLinePreference("Lines", parent(), CursorLineAppearance{kOrange, 1, false}));
	// The exact colour comes back although the manager's value is in LAB form, so the preference
	// does more than convert it.
	EXPECT_EQ(preference->getLineColor(), kOrange);
	const Path color = preference->childPath(CursorLinePreference::kColorName);

	// Another colour is what the LAB form says; an old pool's colour comes back exactly too.
	ASSERT_TRUE(manager->setValue(color, Value(AppUI::Colors::rgbToLab(0xFF0000FF))));
	// Set from outside, the colour is known only in its LAB form, so what that converts to is
	// expected and not 0xFF0000FF itself.
	EXPECT_EQ(preference->getLineColor(), AppUI::Colors::labToRgb(AppUI::Colors::rgbToLab(0xFF0000FF)));
	preference->setLegacyAppearanceFunction([](FDefaultPool&) { return CursorLineAppearance{kOrange, 2, false}; });
	// The pool is empty, so orange and width 2 can come only from the function. They replace the
	// blue and the width 1 held until then.
	IPtr<FDefaultPool> pool = owned(new FDefaultPool);
	manager->applyLoaded(*pool);
	EXPECT_EQ(preference->getLineColor(), kOrange);
	EXPECT_EQ(preference->getLineWidth(), 2);
}

TEST_F(CrossHairPreferenceTest, OlderSettingsMigrateOnceFromTheSettingsPool)
{
	// One integer setting of a group, colours included.
	struct Entry
	{
		const char8* key;
		int32 value;
	};
	const struct
	{
		const char* what;
		std::vector<Entry> first;   // the group "UCrossHairCursor"; empty: none
		std::vector<Entry> second;  // the group "UCrossHairCursorVer2"; empty: none
		// What getAppearance must answer. Masks 2 and 3 become that width with an outline and mask
		// 1 a plain line, while 0, 4 or no mask give width 0 without one. A missing colour reads
		// as 0, and no answer is expected when neither group has something to use.
		std::optional<CursorLineAppearance> line;
		// A nonzero setting means shown, so 5 counts as on. Missing settings leave the vertical
		// line on and the horizontal one off.
		bool vertical, horizontal;
	} cases[] = {
	    {"mask 3, vertical off",
	     {{"Mask Width", 3}, {"Show Cursor V", 0}, {"Line Color", int32(0xFF112233)}},
	     {},
	     CursorLineAppearance{0xFF112233, 3, true},
	     false,
	     false},
	    {"mask 4", {{"Mask Width", 4}}, {}, CursorLineAppearance{0, 0, false}, true, false},
	    {"mask 0", {{"Mask Width", 0}, {"Show Cursor H", 1}}, {}, CursorLineAppearance{0, 0, false}, true, true},
	    {"mask 1", {{"Mask Width", 1}}, {}, CursorLineAppearance{0, 1, false}, true, false},
	    {"mask 2", {{"Mask Width", 2}, {"Show Cursor H", 0}}, {}, CursorLineAppearance{0, 2, true}, true, false},
	    {"no mask", {{"Show Cursor V", 5}}, {}, CursorLineAppearance{0, 0, false}, true, false},
	    {"the first form wins", {{"Mask Width", 2}}, {{"Line Color", 0x40}}, CursorLineAppearance{0, 2, true}, true, false},
	    {"only the second form's colour", {}, {{"Line Color", int32(0xE6FF8000)}}, CursorLineAppearance{0xE6FF8000, 0, false}, true, false},
	    {"a second form without colour", {}, {{"Other", 1}}, std::nullopt, true, false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Each case gets a new manager, since the migration changes its values and would colour
		// the next case.
		dropManager();
		manager = new Manager;
		setManager(manager);
		IPtr<FDefaultPool> pool = owned(new FDefaultPool);
		// The group is touched only when it has entries, so that a case without the first form
		// really lacks it.
		if(!c.first.empty())
			for(const Entry& entry : c.first)
				pool->getDefaults("UCrossHairCursor")->setInt(entry.key, entry.value);
		for(const Entry& entry : c.second)
			pool->getDefaults("UCrossHairCursorVer2")->setInt(entry.key, entry.value);
		// The preference has to exist before the pool is applied, as it is the one that reads the
		// older groups.
		UCrossHairCursor::makePreference(parent());
		CrossHairPreference* preference = UCrossHairCursor::getPreference();
		ASSERT_NE(preference, nullptr);
		// The migration shows from here on: the pool's values reach the preference and replace its
		// defaults.
		manager->applyLoaded(*pool);

		// Answers the width as migrated, even 0, which lies below the allowed range.
		EXPECT_EQ(preference->getAppearance(*pool), c.line);
		EXPECT_EQ(UCrossHairCursor::isVerticalLineShown(), c.vertical);
		EXPECT_EQ(UCrossHairCursor::isHorizontalLineShown(), c.horizontal);
		if(c.line)
		{
			EXPECT_EQ(UCrossHairCursor::getLineColor(), c.line->color);
			EXPECT_EQ(UCrossHairCursor::getOutline(), c.line->outlineEnabled);
			// Mask 4 gives an appearance of width 0, but the value filed is held to at least 1.
			EXPECT_EQ(UCrossHairCursor::getLineWidth(), std::max(c.line->lineWidth, 1)) << "the preference's range holds it";
		}
		else
			EXPECT_EQ(UCrossHairCursor::getLineColor(), UCrossHairCursor::defaultColor());
		EXPECT_EQ(pool->findDefaults("UCrossHairCursor"), nullptr) << "migrated once";
		// Present afterwards exactly when the case put it there, even if its colour was used.
		EXPECT_EQ(pool->findDefaults("UCrossHairCursorVer2") != nullptr, !c.second.empty()) << "the second form stays";
	}
}

TEST_F(CrossHairPreferenceTest, MadeTwiceTheSecondIsTheOneAndHearsChanges)
{
	// The colour comes with alpha 0 and is filed with alpha 0xE6.
	UCrossHairCursor::makePreference(parent(), 0x00123456);
	CrossHairPreference* first = UCrossHairCursor::getPreference();
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(UCrossHairCursor::getLineColor(), 0xE6123456u) << "its own colour at alpha 0xE6";
	EXPECT_EQ(UCrossHairCursor::getLineWidth(), 1);
	EXPECT_TRUE(UCrossHairCursor::isVerticalLineShown());
	EXPECT_FALSE(UCrossHairCursor::isHorizontalLineShown());
	// Taken while the first preference lives. The plain pointer must not be used after the second
	// call, but the handle may be.
	auto firstAlive = CrossHairPreferenceTesting::handleOf(first);

	// Filed under the same path as the first and takes its place as the global one.
	UCrossHairCursor::makePreference(parent());
	CrossHairPreference* second = UCrossHairCursor::getPreference();
	EXPECT_FALSE(firstAlive->isAlive()) << "the first was released";
	// Set through the manager, so it shows that the notices for this path now reach the second
	// object.
	ASSERT_TRUE(manager->setValue(second->childPath(CursorLinePreference::kLineWidthName), Value(int32(3))));
	EXPECT_EQ(UCrossHairCursor::getLineWidth(), 3);
	EXPECT_TRUE(UCrossHairCursor::setHorizontalLineShown(true));
	EXPECT_TRUE(UCrossHairCursor::isHorizontalLineShown());
}

TEST_F(CrossHairPreferenceTest, PreferencesThatOutliveTheirObjectNeitherCallItNorOfferItsSettings)
{
	auto preference = Core::ReferencePtr<CrossHairPreference>::adopt(
	    new CrossHairPreference("Gone", parent(), CursorLineAppearance{0xFF000000, 2, false}, CrossHairAppearance{}));
	int32 asked = 0;
	// The answer differs from the defaults in width and in the horizontal line, so it would be
	// seen if it were used.
	preference->setLegacyReader([&asked](FDefaultPool&) {
		++asked;
		return CrossHairAppearance{0xFFFFFFFF, 4, true, true, true};
	});
	auto alive = CrossHairPreferenceTesting::handleOf(preference.get());
	// Drops the only reference; the preferences filed under the path stay with the manager.
	preference.reset();
	ASSERT_FALSE(alive->isAlive());

	// Built from the name as filed, because there is no object left to ask for childPath.
	const Path width = parent().setName(std::u16string_view(u"Line Width"));
	ASSERT_TRUE(manager->setValue(width, Value(int32(3))));
	IPtr<FDefaultPool> pool = owned(new FDefaultPool);
	// Would call the reader if the object still lived; asked staying 0 shows that it is not
	// reached.
	manager->applyLoaded(*pool);
	EXPECT_EQ(asked, 0);
	// The value set by hand stays, neither the 2 of the defaults nor the 4 of the reader.
	EXPECT_EQ(manager->getValue(width), Value(int32(3)));
	EXPECT_EQ(manager->getValue(parent().setName(std::u16string_view(u"Show Horizontal Line"))), Value(false));
}

TEST_F(CrossHairPreferenceTest, WithoutAManagerTheFixedDefaultsServe)
{
	// The manager goes first, so makePreference has nowhere to file and leaves the global
	// preference null.
	dropManager();
	UCrossHairCursor::makePreference(parent());
	EXPECT_EQ(UCrossHairCursor::getPreference(), nullptr);
	// The same defaults a fresh preference starts with: the vertical line only, one pixel wide,
	// white at alpha 0xE6, no outline.
	EXPECT_TRUE(UCrossHairCursor::isVerticalLineShown());
	EXPECT_FALSE(UCrossHairCursor::isHorizontalLineShown());
	EXPECT_EQ(UCrossHairCursor::getLineWidth(), 1);
	EXPECT_EQ(UCrossHairCursor::getLineColor(), 0xE6FFFFFFu);
	EXPECT_FALSE(UCrossHairCursor::getOutline());
	for(bool state : {true, false})
	{
		// With no preference to ask, the setters hand back the state they were given.
		EXPECT_EQ(UCrossHairCursor::setVerticalLineShown(state), state);
		EXPECT_EQ(UCrossHairCursor::setHorizontalLineShown(state), state);
	}
	// An object made without a manager files nothing and reads nothing.
	auto alone = Core::ReferencePtr<CrossHairPreference>::adopt(
	    new CrossHairPreference("Alone", parent(), CursorLineAppearance{}, CrossHairAppearance{0, 1, false, true, true}));
	// The object learns its values from the manager's notices. Without one the flags stay off,
	// although both are passed as true.
	EXPECT_FALSE(alone->isVerticalLineShown());
	// Unlike the static setter above, the object's own one does not echo the state but answers
	// false.
	EXPECT_FALSE(alone->setVerticalLineShown(true));
}

} // namespace Quillmark::Preferences
