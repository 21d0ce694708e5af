#pragma once
// The cross-hair's user settings: the cursor-line appearance and whether its vertical and its
// horizontal line are shown, with the migration of what older versions stored in the settings
// pool. The application keeps one global instance (UCrossHairCursor::makePreference).

#include "gui/views/CursorLinePreference.h"

namespace Quillmark {

struct CrossHairAppearance
{
	uint32 color = 0; // 0xAARRGGBB
	int32 lineWidth = 0;
	bool outlineEnabled = false;
	bool showVertical = false;
	bool showHorizontal = false;

	bool operator==(const CrossHairAppearance& other) const = default;
};

class CrossHairPreference : public CursorLinePreference
{
public:
	using LegacyReader = std::function<std::optional<CrossHairAppearance>(FDefaultPool& pool)>;

	static constexpr const char16* kShowVerticalName = u"Show Vertical Line";
	static constexpr const char16* kShowHorizontalName = u"Show Horizontal Line";
	static constexpr const char8* kShowVerticalKey = "Show Cursor V";
	static constexpr const char8* kShowHorizontalKey = "Show Cursor H";

	// The name is the settings group of all five preferences.
	CrossHairPreference(const char8* name, const Preferences::Path& path, const CursorLineAppearance& line,
	                    const CrossHairAppearance& crossHair);

	void setLegacyReader(LegacyReader reader) { legacyReader = std::move(reader); }
	// The line part of the legacy appearance, read once.
	std::optional<CursorLineAppearance> getAppearance(FDefaultPool& pool) override;

	// False without a manager or a bool value.
	bool isVerticalLineShown() const;
	bool isHorizontalLineShown() const;
	// False without a manager or when the value was not taken.
	bool setVerticalLineShown(bool state);
	bool setHorizontalLineShown(bool state);

private:
	const std::optional<CrossHairAppearance>& legacy(FDefaultPool& pool);

	LegacyReader legacyReader;
	std::optional<CrossHairAppearance> legacyAppearance;
	bool legacyRead = false;
};

} // namespace Quillmark
