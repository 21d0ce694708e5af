/*
 * Collects the layout defaults for one skin node by climbing its ancestors and reading the
 * attributes of each locale element on the way. The attributes go through Filler, which skips a
 * field whose flag is already set, so the nearest locale with a usable value wins. A reader that
 * rejects its text leaves the flag clear, and a farther locale may then supply the field. The
 * LocaleData passed in carries the state from level to level, including flags the caller set
 * beforehand.
 */
#include "gui/appui/core/LocaleDataCache.h"

#include "gui/appui/core/LocaleData.h"
#include "gui/skin/FTagNode.h"
#include "gui/skin/SkinKeywords.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Quillmark {

namespace localedatacache_detail {

using AppUI::LocaleData;

// A max-unit-size with both sides at or above this counts as not given; "200,10000" is still
// taken, since one side limits.
constexpr double kNoMaximum = 10000.0;

// Quarter units, rounded up; skins are outside data, so what is not finite counts as 0.
double quarterUnits(double units) { return std::isfinite(units) ? std::ceil(4.0 * units) / 4.0 : 0.0; }

// Writes to out only on success. The count must not exceed 2, the size of the local buffer.
bool readUnits(const char8* text, double* out, int32 count)
{
	double values[2] = {0, 0};
	const int32 read = parseCommaSeparatedDoubles(text, values, count);
	if(read == 0)
		return false;
	// A single number serves both sides: "3.1" gives 3.25 and 3.25, since 4 × 3.1 = 12.4 rounds up
	// to 13 quarters.
	for(int32 i = 0; i < count; i++)
		out[i] = quarterUnits(values[i < read ? i : 0]);
	return true;
}

bool readDouble(const char8* text, double& out)
{
	// Parsed into a local so that a rejected text leaves the field's default in place. A
	// non-finite number is refused here, where quarterUnits would turn it into 0.
	double value = 0;
	if(parseCommaSeparatedDoubles(text, &value, 1) != 1 || !std::isfinite(value))
		return false;
	out = value;
	return true;
}

// 48 is how the skin says "not given".
bool readJust(const char8* text, int32& out)
{
	if(!text || !*text)
		return false;
	const int32 value = parseJustification(text, LocaleData::kNoJust);
	if(value == LocaleData::kNoJust)
		return false;
	out = value;
	return true;
}

// '%' a percentage, '.' a unit count, else pixels.
bool readRounding(const char8* text, LocaleData& data)
{
	if(!text || !*text)
		return false;
	// strtod sets errno on a range error but does not clear it on success, so a stale ERANGE would
	// reject a good number.
	errno = 0;
	char8* end = nullptr;
	const double number = std::strtod(text, &end);
	if(end == text || errno == ERANGE || !std::isfinite(number))
		return false;
	// The percent sign is tested before the point, so "12.5%" is a percentage, stored as 12, and
	// not a unit count.
	if(std::strchr(text, '%'))
	{
		data.gadgetRoundingKind = AppUI::kRoundingPercent;
		// Clamped before the cast, because converting a double outside the integer's range is
		// undefined; "300%" is held at 255.
		data.gadgetRounding.percent = uint8(std::clamp(number, 0.0, 255.0));
	}
	else if(std::strchr(text, '.'))
	{
		data.gadgetRoundingKind = AppUI::kRoundingUnits;
		data.gadgetRounding.units = number;
	}
	else
	{
		data.gadgetRoundingKind = AppUI::kRoundingPixels;
		data.gadgetRounding.pixels = int32(std::clamp(number, -2147483648.0, 2147483647.0));
	}
	return true;
}

class Filler
{
public:
	Filler(const FTagNode& locale, LocaleData& data) : locale(locale), data(data) {}

	// Runs the reader only for a field still missing; its flag is set when it read something.
	template <class Reader>
	void fill(uint32 flag, const char8* attribute, Reader reader)
	{
		if(data.has(flag))
			return;
		const char8* text = locale.findAttribute(attribute);
		if(text && reader(text))
			data.flags |= flag;
	}

private:
	const FTagNode& locale;
	LocaleData& data;
};

void fillFrom(const FTagNode& locale, LocaleData& data)
{
	Filler filler(locale, data);
	filler.fill(LocaleData::kUnitSize, "unit-size", [&](const char8* text) {
		double size[2];
		if(!readUnits(text, size, 2))
			return false;
		data.unitX = data.unitY = 0;
		data.unitWidth = size[0];
		data.unitHeight = size[1];
		return true;
	});
	filler.fill(LocaleData::kMinUnitSize, "min-unit-size", [&](const char8* text) {
		double size[2];
		if(!readUnits(text, size, 2))
			return false;
		data.minUnitWidth = size[0];
		data.minUnitHeight = size[1];
		return true;
	});
	filler.fill(LocaleData::kMaxUnitSize, "max-unit-size", [&](const char8* text) {
		double size[2];
		if(!readUnits(text, size, 2) || !(size[0] < kNoMaximum || size[1] < kNoMaximum))
			return false;
		data.maxUnitWidth = size[0];
		data.maxUnitHeight = size[1];
		return true;
	});
	filler.fill(LocaleData::kListItemHeight, "list-item-height",
	            [&](const char8* text) { return readDouble(text, data.listItemHeight); });
	filler.fill(LocaleData::kListHeaderHeight, "list-header-height",
	            [&](const char8* text) { return readDouble(text, data.listHeaderHeight); });
	filler.fill(LocaleData::kValueTextUnitWidth, "value-text-unit-width-wish", [&](const char8* text) {
		double width = 0;
		// A negative width is refused, which keeps the default of -1 distinct from any width a
		// skin can give.
		if(!readDouble(text, width) || width < 0)
			return false;
		data.valueTextUnitWidth = quarterUnits(width);
		return true;
	});
	filler.fill(LocaleData::kValueDisplayUnitRange, "value-display-unit-range",
	            [&](const char8* text) { return readUnits(text, data.valueDisplayUnitRange, 2); });
	filler.fill(LocaleData::kValueTextJust, "value-display-text-just",
	            [&](const char8* text) { return readJust(text, data.valueTextJust); });
	filler.fill(LocaleData::kTitleTextJust, "title-display-text-just",
	            [&](const char8* text) { return readJust(text, data.titleTextJust); });
	filler.fill(LocaleData::kFocusMode, "focus-mode", [&](const char8* text) {
		static const SkinKeyword kFocusModes[] = {{"no-focus", 2}, {nullptr, 0}};
		int32 mode = 0;
		if(!parseKeywordFlags(text, kFocusModes, mode) || mode == 0)
			return false;
		data.focusMode = mode;
		return true;
	});
	// The posture is kept per group: an inner locale may give the arrangement, an outer the sides.
	const uint16 posture = AppUI::parsePosture(locale.findAttribute("posture"));
	// Both posture fields read the same attribute. Returning false for a zero part keeps that
	// part's flag clear.
	filler.fill(LocaleData::kPostureArrangement, "posture", [&](const char8*) {
		data.postureArrangement = int16(posture & AppUI::kPostureArrangementMask);
		return data.postureArrangement != 0;
	});
	filler.fill(LocaleData::kPostureEdges, "posture", [&](const char8*) {
		data.postureEdges = uint16(posture & AppUI::kPostureSidesMask);
		return data.postureEdges != 0;
	});
	filler.fill(LocaleData::kGadgetRounding, "gadget-rounding",
	            [&](const char8* text) { return readRounding(text, data); });
	filler.fill(LocaleData::kGadgetAlignment, "gadget-alignment", [&](const char8* text) {
		if(!*text)
			return false;
		// Any non-empty text counts as given, even one that parses to 0, so an inner locale can
		// override an outer alignment with 0.
		data.gadgetAlignment = parseJustification(text, 0);
		return true;
	});
	filler.fill(LocaleData::kResizable, "resizable", [&](const char8* text) {
		if(!*text)
			return false;
		data.resizable = text;
		return true;
	});
}

} // namespace localedatacache_detail

bool LocaleDataCache::findLocaleData(const FTagNode* node, AppUI::LocaleData& data)
{
	bool found = false;
	// Starts at the parent, so a locale node's own attributes do not apply to itself. A null node
	// has no ancestors and gives false.
	for(const FTagNode* up = node ? node->getParent() : nullptr; up; up = up->getParent())
		if(up->getKind() == kSkinLocale)
		{
			localedatacache_detail::fillFrom(*up, data);
			found = true;
		}
	return found;
}

} // namespace Quillmark
