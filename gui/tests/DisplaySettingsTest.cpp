// The display settings: the custom scale table and its callback, the importer of the earlier
// scale file, the high-resolution mode stored for the next start, and the GPU switch, each with
// recording platform options.

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "components/FDefaultPool.h"
#include "gui/app/DisplaySettings.h"
#include "gui/tests/DocumentAppTestSupport.h"
#include "gui/tests/PreferenceTestSupport.h"
#include "ui/platform/IDisplayOptions.h"

#include <filesystem>
#include <fstream>
#include <vector>

namespace Quillmark {

namespace DisplaySettingsTesting {

// Stands in for the platform's display options and records what is asked of it. The two offers
// flags decide which interface can be queried, so a test can play a platform that lacks one of
// them. The object lives on the stack: release() only counts down and never deletes, and a count
// back at 1 shows that the settings returned their references.
class RecordingDisplayOptions : public UI::Platform::IGPUAccelerationOption, public UI::Platform::IHiDPIOption
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		// An interface that is switched off is refused like an unknown one, with a null result and
		// no reference added.
		if(iid == UI::Platform::IGPUAccelerationOption::iid && offersGPU)
			*object = static_cast<UI::Platform::IGPUAccelerationOption*>(this);
		else if(iid == UI::Platform::IHiDPIOption::iid && offersHiDPI)
			*object = static_cast<UI::Platform::IHiDPIOption*>(this);
		else
		{
			*object = nullptr;
			return ResultNoInterface;
		}
		// A successful query hands the caller a reference that it has to release.
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return ++count; }
	uint32 release() override { return --count; }

	bool isGPUAccelerationOff() override { return off; }
	tresult setGPUAcceleration(bool on) override
	{
		switches.push_back(on);
		// The state is kept as "off", so the argument is inverted: switching on stores false.
		off = !on;
		return ResultOk;
	}
	void setHiDPIMode(bool enabled) override { modes.push_back(enabled); }

	// Both bases lead to FUnknown, so a direct conversion would be ambiguous; the path through the
	// GPU interface is picked.
	FUnknown* face() { return static_cast<UI::Platform::IGPUAccelerationOption*>(this); }

	bool offersGPU = true;
	bool offersHiDPI = true;
	bool off = false;
	std::vector<bool> switches;
	std::vector<bool> modes;
	uint32 count = 1;
};

// Writes a settings file with a single number. A null attribute stores the number under "Other",
// which gives a file that can be read but lacks the value the importer looks for.
void writeSettingsFile(const char16* name, const char8* root, const char8* attribute, int64 value)
{
	IPtr<FAttributes> tree = owned(new FAttributes);
	if(attribute)
		tree->setInt64(attribute, value);
	else
		tree->setInt64("Other", value);
	// A failed assertion here only leaves this helper; the calling test goes on.
	ASSERT_TRUE(FXmlArchive::saveAttributesToFile(name, root, *tree));
}

} // namespace DisplaySettingsTesting

using namespace DisplaySettingsTesting;

// The settings are singletons and outlive each test, so whatever a test installs in them has to be
// undone in TearDown() for the next one to start from the same state.
class DisplaySettingsTest : public Preferences::PreferenceManagerFixture
{
protected:
	void TearDown() override
	{
		CustomScaleSetting& scale = CustomScaleSetting::instance();
		// Goes first: the callback refers to a local of the test that has ended, and the reset to
		// entry 2 on the next line would call it.
		scale.setScaleCallback({});
		scale.preferenceValueChanged(u"Application Scaling", Preferences::Value(int32(2)));
		HiDPI::Setting::instance().clearOption();
		GPUSetting::instance().clearOption();
		PreferenceManagerFixture::TearDown();
	}
	DocumentAppTesting::HomeScope home;
};

TEST_F(DisplaySettingsTest, TheScaleTableReportsEachNewEntryAndOutsideEntriesCountAsOne)
{
	CustomScaleSetting& scale = CustomScaleSetting::instance();
	std::vector<double> heard;
	// Emptied beforehand so that the installation below is the only source of the first report.
	scale.setScaleCallback({});
	scale.setScaleCallback([&](double factor) { heard.push_back(factor); });
	EXPECT_EQ(heard, (std::vector<double>{1.0})) << "installed, it hears the current factor once";

	// Each list is everything heard so far, not just the step's own addition. What counts as new
	// is the entry, not its factor: going from 7 to 259 reports 1.0 again. 259 is 256 + 3, so a
	// cut to 8 bits would have selected entry 3 and reported 1.25.
	const struct
	{
		Preferences::Value value;
		std::vector<double> expected;
	} steps[] = {
	    {Preferences::Value(int32(2)), {1.0}},             // the same entry: nothing
	    {Preferences::Value(int32(3)), {1.0, 1.25}},       // "+25%"
	    {Preferences::Value(int32(7)), {1.0, 1.25, 1.0}},  // outside the table
	    {Preferences::Value(int32(259)), {1.0, 1.25, 1.0, 1.0}}, // not "+25%" cut to 8 bits
	    {Preferences::Value(true), {1.0, 1.25, 1.0, 1.0}}, // another kind of value
	    {Preferences::Value(int32(0)), {1.0, 1.25, 1.0, 1.0, 0.5}},
	};
	for(const auto& step : steps)
	{
		scale.preferenceValueChanged(u"Application Scaling", step.value);
		EXPECT_EQ(heard, step.expected);
	}
	// The boolean was ignored and the last valid number is in force.
	EXPECT_EQ(scale.getScaleIndex(), 0);
	scale.preferenceValueChanged(u"HiDPI Mode", Preferences::Value(int32(4)));
	EXPECT_EQ(heard.size(), 5u) << "another preference's name";
	// The valid entries end at 4; values just outside either end, and the one that would wrap to
	// 3, give the neutral factor.
	for(int64 index : {-1, 5, 259})
		EXPECT_EQ(CustomScaleSetting::factorOf(index), 1.0) << index;
	EXPECT_EQ(CustomScaleSetting::factorOf(4), 1.5);

	// An empty callback is kept and called by nobody.
	scale.setScaleCallback({});
	scale.preferenceValueChanged(u"Application Scaling", Preferences::Value(int32(1)));
	EXPECT_EQ(heard.size(), 5u);
}

TEST_F(DisplaySettingsTest, TheScalePreferenceTakesTheEarlierVersionsValueAndDeletesItsFile)
{
	CustomScaleSetting& scale = CustomScaleSetting::instance();
	scale.initPreferences();
	const Preferences::Path& path = CustomScaleSetting::preferencePath();
	EXPECT_EQ(*path.getLevel(Preferences::Path::kCategory), u"Appearance");
	EXPECT_EQ(*path.getLevel(Preferences::Path::kPage), u"User Interface");
	EXPECT_EQ(*path.getLevel(Preferences::Path::kSection), u"General");
	std::optional<Preferences::Value> value = manager->getValue(path);
	ASSERT_TRUE(value && value->is<int32>());
	// Entry 2, the factor 1.0, is the default when nothing has been stored.
	EXPECT_EQ(*value->getIf<int32>(), 2);

	writeSettingsFile(CustomScaleSetting::kLegacyFileName, "Scaling", "Scaling", 3);
	ASSERT_TRUE(FXmlArchive::fileExists(CustomScaleSetting::kLegacyFileName));
	FDefaultPool pool;
	// The pool is empty, so the 3 found below can only have come from the earlier file.
	manager->applyLoaded(pool);
	EXPECT_EQ(*manager->getValue(path)->getIf<int32>(), 3);
	EXPECT_EQ(scale.getScaleIndex(), 3);
	EXPECT_FALSE(FXmlArchive::fileExists(CustomScaleSetting::kLegacyFileName));

	// A file without the value is left as it is and gives nothing.
	writeSettingsFile(CustomScaleSetting::kLegacyFileName, "Scaling", nullptr, 4);
	// The 4 was written under "Other", so there is nothing to import, and the file is only deleted
	// after a successful import.
	EXPECT_FALSE(CustomScaleSetting::importLegacyScaling());
	EXPECT_TRUE(FXmlArchive::fileExists(CustomScaleSetting::kLegacyFileName));
}

TEST_F(DisplaySettingsTest, TheHiDPIModeIsStoredForTheNextStartWithOneMessagePerChange)
{
	HiDPI::Setting& setting = HiDPI::Setting::instance();
	DocumentAppTesting::RecordingAlerts alerts;
	RecordingDisplayOptions options;
	// Leaves the high-resolution interface as the only one offered.
	options.offersGPU = false;

	// Without a file the description's default is applied; with one, its value; a readable
	// file without "Enabled" gives false.
	setting.setOption(options.face(), false);
	writeSettingsFile(HiDPI::Setting::kFileName, "HiDPI", "Enabled", 1);
	setting.setOption(options.face(), false);
	writeSettingsFile(HiDPI::Setting::kFileName, "HiDPI", nullptr, 1);
	// The default passed here is true, yet false is applied: once the file can be read, the
	// default no longer counts.
	setting.setOption(options.face(), true);
	EXPECT_EQ(options.modes, (std::vector<bool>{false, true, false}));
	EXPECT_EQ(setting.getOption(), static_cast<UI::Platform::IHiDPIOption*>(&options));
	EXPECT_FALSE(setting.isEnabled());

	setting.registerPreference();
	// The preference starts from the mode in effect, which is the false applied last.
	ASSERT_EQ(setting.getModeValue(), std::optional<bool>(false));
	setting.setModeValue(true);
	// Read back from the file, because the new mode exists only there until the next start.
	EXPECT_EQ(HiDPI::Setting::readStoredEnabled(), std::optional<bool>(true));
	ASSERT_EQ(alerts.messages.size(), 1u);
	EXPECT_EQ(alerts.messages[0], u"You must restart the application for the HiDPI setting change to take effect.");
	EXPECT_FALSE(setting.isEnabled()) << "the mode of this run stays";
	// Back to the mode in effect: no write, no message; away again: both again.
	setting.setModeValue(false);
	EXPECT_EQ(HiDPI::Setting::readStoredEnabled(), std::optional<bool>(true));
	EXPECT_EQ(alerts.messages.size(), 1u);
	setting.setModeValue(true);
	EXPECT_EQ(alerts.messages.size(), 2u);

	// A write that fails says so instead of asking for a restart.
	setting.setModeValue(false);
	std::filesystem::remove_all(home.preferences);
	// A plain file now stands where the preferences folder was, so nothing can be saved beneath
	// it.
	std::ofstream(home.preferences) << "in the way";
	setting.setModeValue(true);
	ASSERT_EQ(alerts.messages.size(), 3u);
	EXPECT_NE(alerts.messages[2], alerts.messages[0]);
	// The failure message names the setting; its exact wording is left open.
	EXPECT_NE(alerts.messages[2].find(u"HiDPI Mode"), std::u16string::npos);
	std::filesystem::remove(home.preferences);

	setting.clearOption();
	// The option was set three times, so each replacement must have released the reference before
	// it as well.
	EXPECT_EQ(options.count, 1u) << "every reference given back";
}

TEST_F(DisplaySettingsTest, TheGPUSwitchFollowsItsPreferenceOnlyWhileThePlatformOffersIt)
{
	GPUSetting& setting = GPUSetting::instance();
	RecordingDisplayOptions options;
	options.offersHiDPI = false;
	// The query for the high-resolution interface fails, so no option is kept and the registration
	// below adds nothing.
	HiDPI::Setting::instance().setOption(options.face(), true);
	EXPECT_EQ(HiDPI::Setting::instance().getOption(), nullptr);
	HiDPI::Setting::instance().registerPreference();
	EXPECT_EQ(manager->findPreference(HiDPI::Setting::preferencePath()), nullptr) << "no option, no preference";

	// No option has been set yet, so this first registration has no effect and can be repeated
	// after setOption().
	setting.registerPreference();
	EXPECT_EQ(manager->findPreference(GPUSetting::preferencePath()), nullptr);
	// Set before the option is handed over, since the preference takes its starting value from the
	// platform.
	options.off = true;
	setting.setOption(options.face());
	setting.registerPreference();
	std::optional<Preferences::Value> value = manager->getValue(GPUSetting::preferencePath());
	ASSERT_TRUE(value && value->is<bool>());
	EXPECT_TRUE(*value->getIf<bool>()) << "starts at the platform's state";

	// Only the switches caused by the two changes below are to be compared.
	options.switches.clear();
	manager->setValue(GPUSetting::preferencePath(), Preferences::Value(false));
	manager->setValue(GPUSetting::preferencePath(), Preferences::Value(true));
	// The preference says "disable" and the platform call says "on", so false arrives as true and
	// true as false.
	EXPECT_EQ(options.switches, (std::vector<bool>{true, false}));
	// A number is not taken as a boolean, and another preference's name is ignored; neither
	// reaches the platform.
	setting.preferenceValueChanged(u"Disable GPU Acceleration", Preferences::Value(int32(1)));
	setting.preferenceValueChanged(u"HiDPI Mode", Preferences::Value(false));
	EXPECT_EQ(options.switches.size(), 2u);
	setting.clearOption();
	EXPECT_EQ(options.count, 1u);
}

} // namespace Quillmark
