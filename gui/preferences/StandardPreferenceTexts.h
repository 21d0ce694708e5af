#pragma once
// The shared vocabulary of the framework's preference registrations: the translated texts of
// categories, pages, sections and names, and the classic settings' section and key names under
// which the standard preferences are also kept. Nothing here registers a preference; the owners
// do, taking their texts and names from here so that the tree files them under one node.

#include "base/Types.h"
#include "gui/preferences/PreferencePath.h"

#include <array>

namespace Quillmark::Preferences {

enum class PreferenceText : int32
{
	// Categories.
	accessibility,
	appearance,
	editingCategory,
	keyCommands,
	project,
	// Pages.
	mouseAndZoom,
	warnings,
	userInterface,
	generalPage,
	commandsAndMacros,
	modifiers,
	workspaces,
	// Sections. "Editing" and "General" are texts of their own here, with their own
	// translation context, so that a language may word the section differently.
	mouseBehavior,
	controlBehavior,
	generalSection,
	colorScheme,
	editingSection,
	// Preference names.
	dialMode,
	sliderMode,
	maximumUndoSteps,
	undoBranches,
	warnToolModeSwitch,
	count
};

// Made on first use, so that a static initialiser elsewhere may already ask for a text.
const TranslatedString& preferenceText(PreferenceText which);

// Accessibility / Warnings / Editing / "Warn when Switching Tool Mode with Key Command" (bool).
// The other four shared paths are declared with the manager.
const Path& warnToolModeSwitchPath();

namespace SettingsNames {

inline constexpr const char8* kApplicationSection = "GApplication";
inline constexpr const char8* kDragDelay = "Drag Delay";
inline constexpr const char8* kInvertHorizontalScrollDirection = "Invert Horizontal Scroll Direction";
inline constexpr const char8* kKnobMode = "Knob Mode";
inline constexpr const char8* kSliderMode = "Slider Mode";
inline constexpr const char8* kUndoBranches = "Undo Branches";
inline constexpr const char8* kMouseWheelMode = "Mouse Wheel Mode";
inline constexpr const char8* kShowTips = "Show Tips";

inline constexpr const char8* kAppColorSection = "AppColorPreferences";
inline constexpr std::array<const char8*, 13> kAppColorKeys = {
    "accent",        "editorcyclefill",   "editorfill",        "editorgridline",    "projectcyclefill",
    "projectfill",   "projectgridline",   "scalecyclefill",    "scalecyclefillaux", "scalecyclefilldim",
    "scalecyclefillrev", "scalefill",     "scene"};
// Each colour key has a companion switch: the key with "_enabled" appended.
inline constexpr std::array<const char8*, 13> kAppColorEnabledKeys = {
    "accent_enabled",            "editorcyclefill_enabled",   "editorfill_enabled",
    "editorgridline_enabled",    "projectcyclefill_enabled",  "projectfill_enabled",
    "projectgridline_enabled",   "scalecyclefill_enabled",    "scalecyclefillaux_enabled",
    "scalecyclefilldim_enabled", "scalecyclefillrev_enabled", "scalefill_enabled",
    "scene_enabled"};

inline constexpr const char8* kEditorSection = "GEditor";
inline constexpr const char8* kPopupToolbox = "Popup Toolbox";
inline constexpr const char8* kEventEditSection = "PEventEdit";
inline constexpr const char8* kLinkEditors = "Link Editors";
inline constexpr const char8* kScaleSettingSection = "ScaleSetting";
inline constexpr const char8* kScaling = "Scaling";
inline constexpr const char8* kValueBoxSection = "UValueBox";
inline constexpr const char8* kMouseMode = "Mouse Mode";

} // namespace SettingsNames

} // namespace Quillmark::Preferences
