#pragma once
// Palettes: named sets of colour preferences that share one place in the preference tree, one
// settings group and one change listener. The builder files the preferences (a LAB default, an
// optional range, the settings key and a loader that carries colours over from the numbered
// keys of older settings); the palette's listener hands their changes, as packed colours, to
// the objects that registered as dependents of the palette.

#include "base/Types.h"
#include "core/ListenerList.h"
#include "graphics/gtk/Color.h"
#include "gui/preferences/PreferencePath.h"
#include "gui/preferences/StandardController.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {
class TranslatedString;
}

namespace Quillmark::Preferences {
class IManager;
}

namespace Quillmark::AppUI::Colors::Palette {

class ColorDependentBase;

// The key of a colour name in older settings: each byte, sign-extended, is folded in with the
// golden-ratio constant and the shifted hash; 0 for the empty text.
int32 hashName(std::string_view text);

class Builder
{
public:
	// The identifiers under which older settings kept a colour, first found first used.
	class LegacyIdContainer
	{
	public:
		explicit LegacyIdContainer(std::string_view colorName);
		LegacyIdContainer(std::string_view colorName, int32 legacyNumber);

		const std::vector<int32>& getIds() const { return ids; }

	private:
		std::vector<int32> ids;
	};

	// Keeps references to the four: the caller keeps them alive while the builder is used. The
	// manager gets a one-shot hook that takes "Type" out of the settings group once loaded.
	Builder(Preferences::IManager& manager, const Preferences::Path& basePath, std::string_view groupName,
	        const std::string& paletteName);
	virtual ~Builder() = default;
	Builder(const Builder&) = delete;
	Builder& operator=(const Builder&) = delete;

	// The palette's colour listener, made on first use and kept until exit.
	virtual Preferences::IPreferenceValueChangedListener* getListener();

	// Files one colour preference under the base path with the title as its name, stored under
	// the group and key; the colour is taken by the high byte of each channel.
	void createPreference(const GTK::Color& color, std::string_view key, LegacyIdContainer legacyIds,
	                      const TranslatedString& title, std::optional<Preferences::Value> minimum = std::nullopt,
	                      std::optional<Preferences::Value> maximum = std::nullopt);

protected:
	Preferences::IManager& manager;
	const Preferences::Path& basePath;
	std::string_view groupName;
	const std::string& paletteName;
};

// One per palette name: tells the palette's dependents the packed colour of each LAB value
// change, in registration order; other values are passed over.
class ColorListener : public Preferences::IPreferenceValueChangedListener
{
public:
	ColorListener();
	virtual ~ColorListener() = default;

	void preferenceValueChanged(std::u16string_view name, const Preferences::Value& value) override;

private:
	friend class ColorDependentBase;
	Model::ListenerList<ColorDependentBase*> dependents;
};

// An object told the colours of one palette: in its palette's list from the end of its
// construction to the start of its destruction.
class ColorDependentBase
{
public:
	explicit ColorDependentBase(const std::string& paletteName);
	virtual ~ColorDependentBase();
	ColorDependentBase(const ColorDependentBase&) = delete;
	ColorDependentBase& operator=(const ColorDependentBase&) = delete;

	virtual bool acceptsPreference(std::u16string_view preferenceName) = 0;
	virtual void colorChanged(uint32 color) = 0;

private:
	std::string paletteName;
};

// The colour of the preference named name under the base path, through the installed manager;
// opaque black without manager, without value or for a value that is no LAB colour.
GTK::Color getPaletteColor(std::u16string_view name, const Preferences::Path& basePath);
// Opaque black set from hue in degrees, saturation and value in per cent.
GTK::Color colorFromHsv(int32 hue, int32 saturation, int32 value);

} // namespace Quillmark::AppUI::Colors::Palette
