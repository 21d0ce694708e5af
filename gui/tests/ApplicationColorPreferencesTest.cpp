// The application colour preferences: a scenario of switch, colour and preset changes with what
// the colour dependents and the application scene are told, the fallback rules, the switches'
// legacy loading and a registration that happens once per manager.

#include "PreferenceTestSupport.h"

#include "base/FMessenger.h"
#include "components/FDefaultPool.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/ApplicationColorPreferences.h"
#include "gui/appui/colors/ColorDependent.h"
#include "gui/appui/colors/PresetsPreference.h"

#include <functional>
#include <utility>

namespace Quillmark::AppUI::Colors::Preference {

namespace ApplicationColorPreferencesTestDetail {

using Preferences::Value;
using Told = std::pair<uint32, uint32>;

// Nothing registers the recorder explicitly: constructing a ColorDependent is what subscribes it.
// Create it after start() to keep notifications from registering and loading out of the list.
struct Recorder final : ColorDependent
{
	void onPreferenceColorChanged(uint32 role, uint32 color) override { told.push_back({role, color}); }
	// Keeps order and repeats, so a role told twice shows as {0, 0}.
	std::vector<uint32> roles() const
	{
		std::vector<uint32> out;
		for(const Told& entry : told)
			out.push_back(entry.first);
		return out;
	}
	std::vector<Told> told;
};

constexpr uint16 kSceneCustomIds[] = {2, 15, 155, 157};

class ApplicationColors : public Preferences::PreferenceManagerFixture
{
protected:
	void SetUp() override
	{
		PreferenceManagerFixture::SetUp();
		// This algorithm belongs to the process-wide scene and the preferences write into it, so
		// its colours are saved before each test and put back in TearDown().
		algorithm = AppSceneImpl::instance()->getAlgorithm();
		savedScene = algorithm->getSceneColor();
		for(uint16 id : kSceneCustomIds)
			savedCustom.push_back(algorithm->getCustomColor(id));
	}
	void TearDown() override
	{
		// The manager goes before the colours are restored, so that its preferences cannot
		// overwrite them afterwards. One test has dropped it already, so this may be the second
		// call.
		dropManager();
		// The application scene is the process's: it gets its colours back.
		algorithm->setSceneColor(savedScene);
		for(size_t i = 0; i < savedCustom.size(); i++)
			algorithm->setCustomColor(kSceneCustomIds[i], savedCustom[i]);
		// Several rounds, so that messages posted while an earlier round is being delivered still
		// go out before the base fixture is torn down.
		for(int32 round = 0; round < 3; ++round)
			FMessenger::instance()->deliverMessages();
		PreferenceManagerFixture::TearDown();
	}

	static Preferences::Path at(std::u16string_view title)
	{
		Preferences::Path path = colorSchemePath();
		path.setName(title);
		return path;
	}
	void set(std::u16string_view title, const Value& value) { EXPECT_TRUE(manager->setValue(at(title), value)); }
	// A path without a value gives an empty Value, so a comparison fails instead of reading an
	// empty optional.
	Value valueOf(std::u16string_view title) { return manager->getValue(at(title)).value_or(Value()); }
	uint32 rgbOf(std::u16string_view title) { return labToRgb(valueOf(title).getColor()); }
	// The two flags are independent: active tells whether the switches above let this one count,
	// on is its own stored value. Under a scene switch that was just turned on, a child is active
	// and still off.
	void expectSwitch(std::u16string_view title, bool active, bool on)
	{
		EXPECT_EQ(manager->isActive(at(title)), active) << std::string(title.begin(), title.end());
		EXPECT_EQ(valueOf(title), Value(on)) << std::string(title.begin(), title.end());
	}
	// Registers and loads settings from the manager's pool, as at start-up.
	void start()
	{
		// Registration has to come first: loading hands the pool's settings to preferences that
		// already exist.
		initPreferences();
		manager->applyLoaded(manager->getDefaultPool());
	}

	IAlgorithm* algorithm = nullptr;
	uint32 savedScene = 0;
	std::vector<uint32> savedCustom;
};

} // namespace ApplicationColorPreferencesTestDetail

using namespace ApplicationColorPreferencesTestDetail;

TEST_F(ApplicationColors, AScenarioOfSwitchesColoursAndAPreset)
{
	start();
	Recorder recorder;
	const LAB::Color accent{300, 50, 60, 1}, halfAccent{300, 50, 60, 0.5f}, hue100{100, 10, 20, 1};
	std::vector<Value> before;
	// These eight follow the hue of the scene colour; the four in ownHues keep theirs.
	const std::u16string_view areas[] = {u"Project Background", u"Project Cycle Region", u"Project Grid Lines",
	                                     u"Editor Background", u"Editor Cycle Region", u"Editor Grid Lines",
	                                     u"Ruler Background", u"Ruler Inactive Cycle"};
	const std::u16string_view ownHues[] = {u"Accent Color", u"Ruler Active Cycle", u"Ruler Reverse Cycle",
	                                       u"Independent Track Loop"};
	// The switches directly below the scene switch. "Project Grid Lines Enabled" is missing on
	// purpose: it hangs one level deeper, below "Project Background Enabled".
	const std::u16string_view sceneChildren[] = {u"Accent Color Enabled", u"Project Background Enabled",
	                                             u"Editor Background Enabled", u"Ruler Background Enabled"};
	struct Step
	{
		const char* label;
		std::function<void()> act;
		std::vector<uint32> roles;
		std::function<void()> check;
	};
	// The steps form one story and cannot be reordered: each starts from the state the last one
	// left. The roles are compared in the order in which they were told.
	const std::vector<Step> steps = {
	    {"the scene switch on: its children become active and keep their values",
	     [&] { set(kSceneSwitchTitle, Value(true)); }, {0},
	     [&] {
		     EXPECT_EQ(recorder.told[0].second, rgbOf(kSceneColorTitle));
		     EXPECT_EQ(algorithm->getSceneColor(), rgbOf(kSceneColorTitle));
		     for(std::u16string_view child : sceneChildren)
			     expectSwitch(child, true, false);
		     expectSwitch(u"Project Grid Lines Enabled", false, false);
	     }},
	    {"an inactive accent: alpha 0, the scene drops its accent", [&] { set(u"Accent Color", Value(accent)); }, {1},
	     [&] {
		     // The mask clears the alpha byte and keeps the RGB part, so dependents still learn
		     // the chosen colour of a switched-off accent, while the scene's custom colour 2
		     // becomes 0.
		     EXPECT_EQ(recorder.told[0].second, labToRgb(accent) & 0x00FFFFFFu);
		     EXPECT_EQ(algorithm->getCustomColor(2), 0u);
		     EXPECT_EQ(colorForRole(1), labToRgb(accent) & 0x00FFFFFFu);
	     }},
	    {"the accent switched on: opaque", [&] { set(u"Accent Color Enabled", Value(true)); }, {1},
	     [&] { EXPECT_EQ(algorithm->getCustomColor(2), labToRgb(accent) | 0xFF000000u); }},
	    {"an active accent is opaque whatever its LAB alpha", [&] { set(u"Accent Color", Value(halfAccent)); }, {1},
	     [&] {
		     // The LAB alpha of 0.5 must not come through: an active accent gets 0xFF as its top
		     // byte.
		     EXPECT_EQ(recorder.told[0].second, labToRgb(halfAccent) | 0xFF000000u);
		     EXPECT_EQ(algorithm->getCustomColor(15), labToRgb(halfAccent) | 0xFF000000u);
		     EXPECT_EQ(colorForRole(1), labToRgb(halfAccent) | 0xFF000000u);
	     }},
	    {"two area switches on",
	     [&] {
		     set(u"Project Background Enabled", Value(true));
		     set(u"Project Grid Lines Enabled", Value(true));
		     // Taken after both switches are on, the areas first and the own hues behind them:
		     // entries 0 to 7 and 8 to 11. The next step reads them back in exactly this order.
		     before.clear();
		     for(std::u16string_view title : areas)
			     before.push_back(valueOf(title));
		     for(std::u16string_view title : ownHues)
			     before.push_back(valueOf(title));
	     },
	     {2, 4},
	     [&] { EXPECT_EQ(recorder.told[0].second, rgbOf(u"Project Background")); }},
	    {"the scene colour's hue moves eight area colours", [&] { set(kSceneColorTitle, Value(hue100)); },
	     {0, 2, 3, 4, 5, 6, 7, 8, 10},
	     [&] {
		     EXPECT_EQ(algorithm->getSceneColor(), labToRgb(hue100));
		     // Runs on through both loops, so the second one starts at entry 8.
		     size_t i = 0;
		     for(std::u16string_view title : areas)
		     {
			     // Only the hue may differ: lightness, chroma and alpha have to be those from
			     // before the step.
			     LAB::Color expected = before[i++].getColor();
			     expected.hue = 100;
			     EXPECT_EQ(valueOf(title), Value(expected)) << std::string(title.begin(), title.end());
		     }
		     for(std::u16string_view title : ownHues)
			     EXPECT_EQ(valueOf(title), before[i++]) << std::string(title.begin(), title.end());
		     // Positions in the list of told roles, not roles: {0, 2, 3, 4, ...} has role 4 at
		     // index 3 and role 3 at index 2. Role 9 is absent from that list because its hue is
		     // its own.
		     EXPECT_EQ(recorder.told[3].second, rgbOf(u"Project Grid Lines")) << "active";
		     EXPECT_EQ(recorder.told[2].second, rgbOf(u"Project Cycle Region") & 0x00FFFFFFu) << "inactive";
	     }},
	    {"the scene switch off clears the subtree below it", [&] { set(kSceneSwitchTitle, Value(false)); },
	     {0, 1, 2, 4},
	     [&] {
		     // Only the roles that were switched on are told, and they fall back differently: the
		     // scene to its default, the accent and the grid lines to their own colour with alpha
		     // 0, the project background to preset 0.
		     const std::vector<Told> fallbacks = {{0, defaultColorForRole(0)},
		                                          {1, labToRgb(halfAccent) & 0x00FFFFFFu},
		                                          {2, labToRgb(kColorPresets[0])},
		                                          {4, rgbOf(u"Project Grid Lines") & 0x00FFFFFFu}};
		     EXPECT_EQ(recorder.told, fallbacks);
		     EXPECT_EQ(algorithm->getSceneColor(), defaultColorForRole(0));
		     // The accent and the project background had been on. Their values are cleared, not
		     // just made inactive, so the next step can turn the scene on again and tell role 0
		     // alone.
		     for(std::u16string_view child : sceneChildren)
			     expectSwitch(child, false, false);
		     expectSwitch(u"Project Grid Lines Enabled", false, false);
	     }},
	    {"the scene switch on again", [&] { set(kSceneSwitchTitle, Value(true)); }, {0}, [] {}},
	    {"preset 2 turns customising off, then becomes the scene colour",
	     [&] {
		     std::vector<Preferences::Leaf> leaves;
		     Preferences::Node::walk(manager->getRoot(), [&](const Preferences::Leaf& leaf) { leaves.push_back(leaf); });
		     // Inside this lambda a failed assertion returns from the lambda, which keeps front()
		     // from being called on an empty vector.
		     ASSERT_FALSE(leaves.empty());
		     // The presets are the first leaf of the walk, and their controller gives access to
		     // the single preset buttons.
		     IPtr<IController> presets = Preferences::queryPreferenceInterface<IController>(leaves.front().controller.get());
		     ASSERT_TRUE(presets);
		     presets->getValue("preset2")->performEdit(1);
	     },
	     {0, 0},
	     [&] {
		     // Role 0 is told twice: first the default, as customising goes off, then the colour
		     // of preset 2. The preset therefore holds while the scene switch is off.
		     EXPECT_EQ(recorder.told, (std::vector<Told>{{0, defaultColorForRole(0)}, {0, labToRgb(kColorPresets[2])}}));
		     EXPECT_EQ(algorithm->getSceneColor(), labToRgb(kColorPresets[2]));
		     expectSwitch(kSceneSwitchTitle, true, false);
	     }},
	};
	for(const Step& step : steps)
	{
		SCOPED_TRACE(step.label);
		recorder.told.clear();
		step.act();
		EXPECT_EQ(recorder.roles(), step.roles);
		// The checks index into told, up to told[3], so they run only when the roles came out as
		// expected.
		if(recorder.roles() == step.roles)
			step.check();
	}
}

TEST(ApplicationColorRules, EffectiveAndDefaultColours)
{
	const uint32 preset0 = labToRgb(kColorPresets[0]);
	const uint32 gold = GTK::Color(GTK::kGoldColor).toARGB();
	struct Case
	{
		uint32 role;
		bool active;
		uint32 expected;
	};
	// The input has alpha 0x80 so that each rule leaves its own trace. Active, roles 0, 5 and 12
	// keep 0x80 while 1 and 13 become opaque. Inactive, 1 and 9 keep their RGB with alpha 0, 0 and
	// 2 take preset 0, and 10 takes its own default.
	const Case cases[] = {
	    {0, true, 0x80123456u},  {0, false, preset0},          {10, false, defaultColorForRole(10)},
	    {12, true, 0x80123456u}, {2, false, preset0},          {5, true, 0x80123456u},
	    {1, true, 0xFF123456u},  {1, false, 0x00123456u},      {9, false, 0x00123456u},
	    {13, true, 0xFF123456u},
	};
	for(const Case& test : cases)
		EXPECT_EQ(effectiveColor(0x80123456u, test.role, test.active), test.expected)
		    << "role " << test.role << (test.active ? " active" : " inactive");
	EXPECT_EQ(defaultColorForRole(13), gold);
	EXPECT_EQ(defaultColorForRole(11), GTK::Color(GTK::kOrangeColor).toARGB());
	EXPECT_EQ(defaultColorForRole(12), GTK::Color(GTK::kDarkMagentaColor).toARGB());
	// The accent's default is no constant but the scene's current colour 2.
	EXPECT_EQ(defaultColorForRole(1), AppSceneImpl::instance()->getAlgorithm()->getColor(2));
	// A role that does not exist answers 0.
	EXPECT_EQ(colorForRole(99), 0u);
}

TEST(ApplicationColorLegacy, TheSwitchLoaderReadsIntegersFirstThenTheColourText)
{
	// "Project Background": the hashed legacy name, then the legacy number.
	const std::vector<int32> ids = Palette::Builder::LegacyIdContainer("surface.project-areas.background", 4000).getIds();
	// The order matters: the loader asks for the ids in turn and the first one found decides. The
	// keys in the cases below are these numbers written as decimal text.
	ASSERT_EQ(ids, (std::vector<int32>{397371300, 4000}));
	struct Case
	{
		const char* label;
		std::function<void(FDefaults&)> fill;
		// Empty means that no usable setting was found, which differs from a setting that says
		// off.
		std::optional<bool> loaded;
	};
	// An integer counts as on when its top byte is not 0, so 0x00FFFFFF is off and 0x01000000 is
	// on. In the LAB text the fourth number decides, and a text with three numbers counts as on.
	const Case cases[] = {
	    {"top byte 0", [](FDefaults& g) { g.setInt("397371300", 0x00FFFFFF); }, false},
	    {"top byte 1", [](FDefaults& g) { g.setInt("397371300", 0x01000000); }, true},
	    {"the number alone", [](FDefaults& g) { g.setInt("4000", int32(0xFF000000u)); }, true},
	    {"the hash wins",
	     [](FDefaults& g) {
		     // The hash says off and the number says on; off must win, so a found value of 0 ends
		     // the search just as well.
		     g.setInt("397371300", 0);
		     g.setInt("4000", int32(0xFF000000u));
	     },
	     false},
	    {"LAB alpha 0", [](FDefaults& g) { g.setString8("projectfill", "L100,10,50,0"); }, false},
	    {"LAB alpha 1", [](FDefaults& g) { g.setString8("projectfill", "L100,10,50,1"); }, true},
	    {"LAB without alpha", [](FDefaults& g) { g.setString8("projectfill", "L100,10,50"); }, true},
	    {"a text that does not parse", [](FDefaults& g) { g.setString8("projectfill", "L,blue"); }, std::nullopt},
	    {"an integer under the colour key", [](FDefaults& g) { g.setInt("projectfill", 1); }, std::nullopt},
	    {"nothing", [](FDefaults&) {}, std::nullopt},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.label);
		IPtr<FDefaultPool> pool = owned(new FDefaultPool);
		test.fill(*pool->getDefaults(kSettingsGroup));
		std::optional<Value> loaded = loadLegacySwitch(*pool, kSettingsGroup, ids, "projectfill");
		// Ends the case unless both are present or both absent, so the expected value below is
		// never read from an empty optional.
		ASSERT_EQ(loaded.has_value(), test.loaded.has_value());
		if(loaded)
			EXPECT_EQ(*loaded, Value(*test.loaded));
	}
}

TEST_F(ApplicationColors, OldSettingsSwitchAColourOnAtLoading)
{
	FDefaults& group = *manager->getDefaultPool().getDefaults(kSettingsGroup);
	// The old settings must be in the pool before start() loads it. Without the scene switch the
	// project background's switch would load but not count as active.
	group.setInt("scene_enabled", 1);
	group.setInt("397371300", 0x01000000);
	group.setString8("Type", "colors");
	start();
	expectSwitch(u"Project Background Enabled", true, true);
	// The switch and its colour read the same legacy entry; the switch got its value although the
	// entry is gone after loading.
	EXPECT_FALSE(group.contains("397371300")) << "the colour's loader took the entry";
	EXPECT_FALSE(group.contains("Type"));
}

TEST_F(ApplicationColors, RegistersOncePerManager)
{
	auto countLeaves = [&] {
		int32 count = 0;
		Preferences::Node::walk(manager->getRoot(), [&](const Preferences::Leaf&) { count++; });
		return count;
	};
	initPreferences();
	// 1 + 13 * 2 = 27.
	EXPECT_EQ(countLeaves(), 27) << "the presets and 13 colours with their switches";
	initPreferences();
	EXPECT_EQ(countLeaves(), 27);
	Recorder recorder;
	set(kSceneSwitchTitle, Value(true));
	// A second listener from the repeated initPreferences() would make this {0, 0}.
	EXPECT_EQ(recorder.roles(), (std::vector<uint32>{0})) << "one listener, told once";

	// Without a manager nothing is made and every switch counts as active.
	dropManager();
	initPreferences();
	EXPECT_TRUE(isActive(u"Accent Color"));
	// With no stored value the accent reads as LAB 0, 0, 0, and because it counts as active its
	// alpha is forced to 0xFF.
	EXPECT_EQ(colorForRole(1), labToRgb(LAB::Color{0, 0, 0, 1}) | 0xFF000000u);
}

} // namespace Quillmark::AppUI::Colors::Preference
