#pragma once
// The three display settings of the page Appearance / User Interface / General: drawing without
// the graphics processor, the high-resolution mode (taking effect at the next start) and the
// application's custom scale factor. Each is one process-wide object that files its preference
// from a one-time start-up procedure and follows the value the user chooses.

#include "gui/preferences/PreferencePath.h"
#include "gui/preferences/StandardController.h"

#include <functional>
#include <optional>

namespace Quillmark {

class FStream;
class FUnknown;

namespace UI::Platform {
class IGPUAccelerationOption;
class IHiDPIOption;
} // namespace UI::Platform

// "Disable GPU Acceleration": only while the platform offers its GPU switch.
class GPUSetting : public Preferences::IPreferenceValueChangedListener
{
public:
	static GPUSetting& instance();

	// Takes the object's GPU switch, when it answers one (the platform factory at start-up).
	void setOption(FUnknown* object);
	void clearOption();
	UI::Platform::IGPUAccelerationOption* getOption() const { return option; }
	void registerPreference();
	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;

	static const Preferences::Path& preferencePath();

private:
	GPUSetting() = default;
	~GPUSetting();
	UI::Platform::IGPUAccelerationOption* option = nullptr;
};

namespace HiDPI {

// "HiDPI Mode": stored in the settings file "HiDPISetting"; a change is written there and takes
// effect at the next start.
class Setting : public Preferences::IPreferenceValueChangedListener
{
public:
	static constexpr const char16* kFileName = u"HiDPISetting";
	static constexpr const char8* kRoot = "HiDPI";
	static constexpr const char8* kEnabled = "Enabled";

	static Setting& instance();
	Setting(const Setting&) = delete;
	Setting& operator=(const Setting&) = delete;

	// Takes the object's high-resolution option, when it answers one: the mode of this run is
	// read from the settings file (else the default) and applied.
	void setOption(FUnknown* object, bool defaultEnabled);
	void clearOption();
	UI::Platform::IHiDPIOption* getOption() const { return option; }
	// The mode in effect for this run.
	bool isEnabled() const { return enabled; }
	void registerPreference();
	std::optional<bool> getModeValue() const;
	void setModeValue(bool state);
	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;

	// A readable file without the attribute gives false; an unreadable one nothing.
	static std::optional<bool> readEnabled(FStream* stream);
	static std::optional<bool> readStoredEnabled();
	// Written beside the file and renamed over it; false when that failed.
	static bool writeEnabled(bool state);

	static const Preferences::Path& preferencePath();

private:
	Setting() = default;
	~Setting();
	bool enabled = true;
	UI::Platform::IHiDPIOption* option = nullptr;
};

} // namespace HiDPI

// "Application Scaling": one of five factors, reported to the application's scale handler.
class CustomScaleSetting : public Preferences::IPreferenceValueChangedListener
{
public:
	using ScaleCallback = std::function<void(double factor)>;

	static constexpr const char16* kLegacyFileName = u"ScaleSetting";
	static constexpr const char8* kLegacyRoot = "Scaling";
	static constexpr const char8* kLegacyAttribute = "Scaling";
	static constexpr int32 kDefaultIndex = 2;
	static constexpr int32 kEntryCount = 5;

	static CustomScaleSetting& instance();

	// A copy is kept; a function that is not empty hears the current factor at once.
	void setScaleCallback(const ScaleCallback& callback);
	void initPreferences();
	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;
	int32 getScaleIndex() const { return scaleIndex; }
	double getScaleFactor() const { return factorOf(scaleIndex); }

	// Entries outside the table (negative or above 4) give 1.
	static double factorOf(int64 index);
	// The value an earlier version stored: the attribute of the file when it holds one.
	static std::optional<int32> readLegacyScaling(FStream* stream);
	// Reads the earlier version's file and deletes it when it held the value.
	static std::optional<int32> importLegacyScaling();

	static const Preferences::Path& preferencePath();

private:
	CustomScaleSetting() = default;
	int32 scaleIndex = kDefaultIndex;
	ScaleCallback scaleCallback;
};

namespace DisplaySettings {

// Service installation: the high-resolution option (with the description's default) and the
// GPU switch of the platform factory.
void installOptions(bool highResolutionDefault);
// Teardown: both options released.
void releaseOptions();

} // namespace DisplaySettings

} // namespace Quillmark
