#pragma once
// The colour presets preference: four fixed scene colours offered in the colour-scheme section
// of the preferences. It stores nothing; choosing a preset hands its colour to the callback the
// application colour preferences supply. Its controller publishes one value per preset
// ("preset0" to "preset3") and paints the preset swatches of "custom-draw" controls.

#include "graphics/gtk/Color.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/core/ICustomRendererProvider.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/controls/UValueContainer.h"
#include "gui/preferences/IPreference.h"
#include "gui/preferences/StandardController.h"

#include <array>
#include <atomic>
#include <functional>

namespace Quillmark::AppUI::Colors::Preference {

inline constexpr int32 kPresetCount = 4;
// Preset 0 is also the default scene colour of the application colour preferences.
inline constexpr std::array<LAB::Color, kPresetCount> kColorPresets = {{
    {240, 5, 15, 1},
    {240, 10, 20, 1},
    {240, 15, 25, 1},
    {240, 20, 30, 1},
}};

using PresetApplyCallback = std::function<void(const LAB::Color& preset)>;

// Counts as loaded whatever the settings hold, so that no legacy loader is asked for it.
class PresetsPreference final : public Preferences::IPreference
{
public:
	PresetsPreference() = default;
	PresetsPreference(const PresetsPreference&) = delete;
	PresetsPreference& operator=(const PresetsPreference&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return uint32(++count); }
	uint32 release() override;

	// The untranslated "Application Color Presets".
	std::u16string_view getName() override;
	std::u16string_view getTitle() override;
	void writeDefaults(FDefaultPool&) override {}
	bool readDefaults(FDefaultPool&) override { return true; }

private:
	~PresetsPreference() = default;

	std::atomic<int32> count{1};
};

class PresetsPreferenceController final : public FController,
                                          public Preferences::IPreferenceController,
                                          public Controls::ICustomRendererProvider
{
public:
	// The callback must not be empty.
	explicit PresetsPreferenceController(PresetApplyCallback apply);
	~PresetsPreferenceController() override;
	PresetsPreferenceController(const PresetsPreferenceController&) = delete;
	PresetsPreferenceController& operator=(const PresetsPreferenceController&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }
	CmObject* clone() const override { return nullptr; }

	Binding::Value* getValue(const char8* name) override { return values->getValue(name); }
	// A preset value's change applies that preset.
	using FController::update;
	void update(CmObject* sender, int32 message) override;

	// The presets have no value of their own to keep or put back.
	bool isValid() override { return false; }
	void restoreInitialValue() override {}
	void restoreSavedValue() override {}
	void saveValue() override {}
	void finish() override {}

	// A swatch for the parameters "preset|<index>"; none for any other first part.
	Renderers::RendererPtr createCustomRenderer(Controls::IParams& params) override;

private:
	FUnknown* listenerFace() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }

	PresetApplyCallback apply;
	IPtr<UValueContainer> values;
};

// One preset swatch over the gadget, inset by 5 on each side, with corners of radius 1. An
// index outside the table paints Gold without a visible frame.
class ColorPresetCustomRenderer final : public Renderers::RendererBase
{
public:
	explicit ColorPresetCustomRenderer(const Controls::IParams& params);

	uint16 getUpdateMask() const override { return 0xAC5; }
	uint8 getPart() const override { return Renderers::kColorPresetPart; }
	void updateLayout(IProduct* product) override;
	void draw(GTK::ViewDrawPort& port) override;

	uint32 getFillColor() const { return fill.toARGB(); }
	uint32 getFrameColor() const { return frame.toARGB(); }

private:
	GTK::Color fill{GTK::kGoldColor};
	GTK::Color frame{0u};
};

// Files the preference with its controller under Appearance / User Interface / Color Scheme
// when a preference manager is installed.
void registerPresetsPreference(PresetApplyCallback apply);

} // namespace Quillmark::AppUI::Colors::Preference
