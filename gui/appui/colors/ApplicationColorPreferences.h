#pragma once
// The application colour preferences: thirteen user colours of the application scene (the
// scene colour, the accent colour and eleven project, editor and ruler colours), each a LAB
// colour preference with a range and a switch named after it with " Enabled" appended, stored
// in the settings group "AppColorPreferences". The coordinator listens to all of them, sets the
// active states the switches imply, lets eight area colours follow the scene colour's hue and
// tells the colour dependents what each role contributes. Nothing is registered until an
// application calls initPreferences; no start-up step of this program does.

#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/colors/Palette.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Quillmark {
class FDefaultPool;
}

namespace Quillmark::AppUI::Colors::Preference {

inline constexpr std::u16string_view kSceneColorTitle = u"Customize Color Scheme";
inline constexpr std::u16string_view kSceneSwitchTitle = u"Customize Color Scheme Enabled";
inline constexpr const char8* kSettingsGroup = "AppColorPreferences";
inline constexpr const char8* kPaletteName = "ApplicationPreferenceColors";

struct Role
{
	int32 index = 0;
	// The colour preference's untranslated title, which is also its name.
	std::u16string_view title;

	bool operator==(const Role& other) const { return index == other.index; }
};

struct Bounds
{
	LAB::Color min;
	LAB::Color max;
};

// A palette builder whose preferences all report to the coordinator.
class ApplicationColorsPaletteBuilder : public Palette::Builder
{
public:
	using Palette::Builder::Builder;

	Preferences::IPreferenceValueChangedListener* getListener() override;

	// The switch (false, stored under enabledKey, active as given) and then the colour (the
	// packed default, stored under colorKey, ranged by the bounds), both heard by the listener.
	void createColorAndEnabledPreferences(uint32 color, const Bounds& bounds, std::string_view colorKey,
	                                      std::string_view enabledKey, LegacyIdContainer legacyIds,
	                                      const TranslatedString& title, const TranslatedString& enabledTitle,
	                                      bool enabledActive);
};

// Registers the presets preference, the 26 preferences and a hook that sets the switches' active
// states once the settings are loaded: with the preference manager installed and before the
// settings load. Without a manager only the tables are filled; a manager that holds the
// preferences already gets nothing twice.
void initPreferences();

// Appearance / User Interface / Color Scheme, without a leaf name.
const Preferences::Path& colorSchemePath();

// What a role contributes now, by the rule of the notifications; 0 for an unknown role.
uint32 colorForRole(int32 role);
// Gold without the application algorithm or for a role above 12.
uint32 defaultColorForRole(uint32 role);
// Roles 0, 10, 11 and 12 fall back to their default and roles 2 and 5 to preset 0 when
// inactive; the others keep red, green and blue with alpha 0xFF when active, else 0.
uint32 effectiveColor(uint32 color, uint32 role, bool active);

// The switch loader: the first integer found under an identifier's decimal text decides by
// its alpha byte, else a LAB text under the colour key by its alpha; nothing otherwise.
std::optional<Preferences::Value> loadLegacySwitch(FDefaultPool& pool, std::string_view group,
                                                   const std::vector<int32>& legacyIds, std::string_view colorKey);

// The coordinator's steps; each does nothing for a title outside the tables.
bool isActive(std::u16string_view title);
void notifyDependents(std::u16string_view title, uint32 color);
void switchChanged(std::u16string_view name, bool on);
void propagateSwitch(std::u16string_view name, bool on);
void followSceneHue(float hue);
void refreshActiveStates();

} // namespace Quillmark::AppUI::Colors::Preference
