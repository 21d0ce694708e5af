/*
 * Checks how a palette builder turns named colours into preferences, and what happens to them when
 * settings load or values change. Most tests make a Builder from the manager, a base path, a
 * settings group and a palette name, then create preferences whose values are LAB colours. Stored
 * settings must be in the group before applyLoaded, which brings older integer entries into the
 * preferences and removes what it used up. Later changes go through the listener of the palette to
 * the dependents registered under the same palette name. Expected colours pass through rgbToLab,
 * and labToRgb where a packed colour comes back, because that trip can change them.
 */
#include "gui/appui/colors/Palette.h"

#include "components/FDefaultPool.h"
#include "components/TranslatedString.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/tests/PreferenceTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace Quillmark::AppUI::Colors::Palette {

namespace ColorPaletteTestDetail {

using Preferences::Value;

// The title names the preference in its path, and it is the name that dependents and
// getPaletteColor ask for. The key in the settings group is a separate string, "red" for this one.
const TranslatedString kRed(u"Red", "ColorPaletteTest");
const TranslatedString kBlue(u"Blue", "ColorPaletteTest");

// Records the colours of the preferences it accepts.
struct RecordingDependent final : ColorDependentBase
{
	RecordingDependent(const std::string& palette, std::u16string accepted)
	: ColorDependentBase(palette), accepted(std::move(accepted))
	{
	}
	bool acceptsPreference(std::u16string_view name) override { return name == accepted; }
	void colorChanged(uint32 color) override { colors.push_back(color); }

	std::u16string accepted;
	std::vector<uint32> colors;
};

class ColorPalette : public Preferences::PreferenceManagerFixture
{
protected:
	void SetUp() override
	{
		PreferenceManagerFixture::SetUp();
		base.setCategory(std::u16string_view(u"Palette"));
	}

	// Names a copy, so base keeps only its category and can serve every preference and builder.
	Preferences::Path pathOf(const TranslatedString& title) const
	{
		Preferences::Path path = base;
		path.setName(title);
		return path;
	}
	// Looked up on every call because the loader test replaces the manager; a reference kept from
	// the old one would point into a destroyed pool.
	FDefaults& group() { return *manager->getDefaultPool().getDefaults("PaletteGroup"); }

	Preferences::Path base;
	std::string palette = "TestPalette";
};

} // namespace ColorPaletteTestDetail

using namespace ColorPaletteTestDetail;

TEST(ColorPaletteNames, HashAndLegacyIdentifiers)
{
	// The exact numbers matter: the decimal text of the hash is the key under which an older
	// setting is looked up, so a different hash would no longer find stored colours.
	EXPECT_EQ(hashName(""), 0);
	EXPECT_EQ(hashName("abc"), 1800492817);
	EXPECT_EQ(hashName("a"), -1640531430) << "wraps and keeps the sign on the right shift";
	// The order counts, as the loader takes the first identifier that has an entry: the hash goes
	// before the number.
	EXPECT_EQ(Builder::LegacyIdContainer("abc", 7).getIds(), (std::vector<int32>{1800492817, 7}));
	EXPECT_EQ(Builder::LegacyIdContainer("abc").getIds(), (std::vector<int32>{1800492817}));
}

TEST_F(ColorPalette, TheLegacyLoaderTakesTheFirstStoredIdentifierAndRemovesOnlyIt)
{
	struct Case
	{
		const char* label;
		std::vector<std::pair<const char8*, int32>> stored;
		std::optional<uint32> loaded; // none: the default stays
		std::vector<const char8*> left;
	};
	// Colours are stored as signed integers holding packed ARGB, hence the int32 casts. With both
	// identifiers stored the hash wins, and the entry "7" stays in the group although it was not
	// used.
	const std::vector<Case> cases = {
	    {"both identifiers", {{"1800492817", int32(0xFF102030)}, {"7", int32(0xFF405060)}}, 0xFF102030u, {"7"}},
	    {"the number only", {{"7", int32(0xFF405060)}}, 0xFF405060u, {}},
	    {"neither", {{"8", int32(0xFF405060)}}, std::nullopt, {"8"}},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.label);
		// Each case needs a new manager, or the preference and the group entries of the case
		// before would still be there.
		dropManager();
		manager = new Preferences::Manager;
		Preferences::setManager(manager);
		for(const auto& [key, packed] : test.stored)
			group().setInt(key, packed);
		{
			Builder builder(*manager, base, "PaletteGroup", palette);
			builder.createPreference(GTK::Color(0xFF0000FFu), "red", Builder::LegacyIdContainer("abc", 7), kRed);
		}
		// The builder is already gone at this point, so what it set up for loading has to work
		// without it.
		manager->applyLoaded(manager->getDefaultPool());
		const Value expected(rgbToLab(test.loaded.value_or(0xFF0000FFu)));
		EXPECT_EQ(manager->getValue(pathOf(kRed)), expected);
		for(const auto& [key, packed] : test.stored)
		{
			// The std::string makes find compare the characters; two const char8 pointers would be
			// compared by address.
			const bool kept = std::find(test.left.begin(), test.left.end(), std::string(key)) != test.left.end();
			EXPECT_EQ(group().contains(key), kept) << key;
		}
	}
}

TEST_F(ColorPalette, ANegativeHashIsLookedUpWithItsMinusSign)
{
	// This is the hash of "a" as signed decimal text. Formatting the hash as unsigned would look
	// for another key and leave the default colour in place.
	group().setInt("-1640531430", int32(0xFF336699));
	{
		Builder builder(*manager, base, "PaletteGroup", palette);
		builder.createPreference(GTK::Color(), "red", Builder::LegacyIdContainer("a"), kRed);
	}
	manager->applyLoaded(manager->getDefaultPool());
	EXPECT_EQ(manager->getValue(pathOf(kRed)), Value(rgbToLab(0xFF336699u)));
	EXPECT_FALSE(group().contains("-1640531430"));
}

TEST_F(ColorPalette, LoadingTakesTypeOutOfTheGroupAfterTheBuilderIsGone)
{
	group().setString8("Type", "palette");
	group().setInt("Other", 3);
	{
		// The names the builder was made with are gone before the settings load.
		auto groupName = std::make_unique<std::string>("PaletteGroup");
		// At the end of the block the builder goes first and then the group name, so anything kept
		// for loading must own its copy. No preference is created: the builder alone is enough to
		// have "Type" removed, while "Other" shows that the rest of the group stays.
		Builder builder(*manager, base, *groupName, palette);
	}
	manager->applyLoaded(manager->getDefaultPool());
	EXPECT_FALSE(group().contains("Type"));
	EXPECT_TRUE(group().contains("Other"));
}

TEST_F(ColorPalette, TheDefaultTakesTheHighByteOfEachChannel)
{
	Builder builder(*manager, base, "PaletteGroup", palette);
	// The low bytes are chosen to tell the high byte from rounding: 0x56EF scaled to 8 bits is
	// 86.6 and would round to 0x57, but 0x56 is expected.
	builder.createPreference(GTK::Color(0x12AB, 0x34CD, 0x56EF, 0xFF01), "red", Builder::LegacyIdContainer("r"), kRed,
	                         Value(LAB::Color{40, 0, 5, 1}), Value(LAB::Color{400, 20, 60, 1}));
	EXPECT_EQ(manager->getValue(pathOf(kRed)), Value(rgbToLab(0xFF123456u)));
	auto* stored = dynamic_cast<Preferences::StandardPreference*>(manager->findPreference(pathOf(kRed)));
	ASSERT_TRUE(stored);
	EXPECT_EQ(stored->getDefaultsGroup(), "PaletteGroup");
	EXPECT_EQ(stored->getDefaultsKey(), "red");
	EXPECT_EQ(getPaletteColor(u"Red", base).toARGB(), labToRgb(rgbToLab(0xFF123456u)));
	EXPECT_EQ(getPaletteColor(u"Missing", base).toARGB(), 0xFF000000u);
}

TEST_F(ColorPalette, DependentsHearOnlyTheColoursTheyAccept)
{
	Builder builder(*manager, base, "PaletteGroup", palette);
	builder.createPreference(GTK::Color(), "red", Builder::LegacyIdContainer("r"), kRed);
	builder.createPreference(GTK::Color(), "blue", Builder::LegacyIdContainer("b"), kBlue);
	// A boolean preference titled like the red colour and sharing the palette's listener. It sits
	// in a section of its own, so its path differs, and only the type of its value can keep it
	// from the dependent.
	Preferences::Definition flag(Value(false));
	flag.listener = builder.getListener();
	Preferences::Path flagPath = base;
	// The setters change flagPath itself, so the setValue on it below reaches this preference.
	manager->addPreference(flag, flagPath.setName(std::u16string_view(u"Red")).setSection(std::u16string_view(u"S")));

	// Made from a name that is gone at once: the dependent keeps its own.
	RecordingDependent red(std::string("TestPalette"), u"Red");
	manager->setValue(pathOf(kBlue), Value(rgbToLab(0xFF0000FFu)));
	manager->setValue(pathOf(kRed), Value(rgbToLab(0xFFFF0000u)));
	manager->setValue(flagPath, Value(true));
	EXPECT_EQ(red.colors, (std::vector<uint32>{labToRgb(rgbToLab(0xFFFF0000u))}))
	    << "neither the blue colour nor the boolean of the same name";

	{
		RecordingDependent second(palette, u"Red");
		manager->setValue(pathOf(kRed), Value(rgbToLab(0xFF00FF00u)));
		EXPECT_EQ(second.colors.size(), 1u);
	}
	manager->setValue(pathOf(kRed), Value(rgbToLab(0xFF808080u)));
	// One colour from before the block, one inside it and one after it. The last change would call
	// into a destroyed object if the second dependent were still registered.
	EXPECT_EQ(red.colors.size(), 3u) << "a destroyed dependent left the list";
}

TEST_F(ColorPalette, BuildersOfOnePaletteShareItsListener)
{
	std::string other = "OtherPalette";
	// Manager, path and group are the same for all three builders, so the palette name alone
	// decides which listener they get.
	Builder first(*manager, base, "PaletteGroup", palette), second(*manager, base, "PaletteGroup", palette);
	Builder third(*manager, base, "PaletteGroup", other);
	EXPECT_EQ(first.getListener(), second.getListener());
	EXPECT_NE(first.getListener(), third.getListener());
}

TEST(ColorPaletteExit, ADependentOutlivingTheListenerMapTouchesNothing)
{
	// This style runs the test in a newly started process. A forked one would inherit a listener
	// map made by earlier tests, and the holder could then not be older than the map.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// Static objects are destroyed in reverse order, so at exit the map goes first and the
	// dependent's destructor runs without it. A crash there would end the process by a signal
	// instead of with code 0.
	EXPECT_EXIT(
	    {
		    // Made before the map, so destroyed after it at exit.
		    static std::optional<RecordingDependent> holder;
		    holder.emplace("ExitPalette", u"Red");
		    std::exit(0);
	    },
	    ::testing::ExitedWithCode(0), "");
}

} // namespace Quillmark::AppUI::Colors::Palette
