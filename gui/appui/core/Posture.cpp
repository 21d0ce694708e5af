#include "gui/appui/core/Posture.h"

#include "gui/skin/SkinKeywords.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::AppUI {

namespace posture_detail {

constexpr double kUnit = 25.0;

const SkinKeyword postureTable[] = {{"row", kPostureRow},
                                    {"column", kPostureColumn},
                                    {"grid", kPostureGrid},
                                    {"left", kPostureLeft},
                                    {"right", kPostureRight},
                                    {"top", kPostureTop},
                                    {"bottom", kPostureBottom},
                                    {"fence", kPostureFence},
                                    {"underscore", kPostureUnderscore},
                                    {"auto", kPostureAuto},
                                    {nullptr, 0}};

double askedRadius(const Rect& rect, int8 kind, RoundingValue value)
{
	switch(kind)
	{
	case kRoundingUnits:
		return value.units * kUnit;
	case kRoundingPercent:
	{
		const double shorter = double(std::min(int64(rect.right) - rect.left, int64(rect.bottom) - rect.top));
		return std::min(1.0, value.percent / 100.0) * shorter / 2;
	}
	case kRoundingPixels:
		return value.pixels;
	default:
		return 0;
	}
}

uint16 expanded(uint16 posture)
{
	if(posture & kPostureRow)
		posture |= kPostureTop | kPostureBottom;
	if(posture & kPostureColumn)
		posture |= kPostureLeft | kPostureRight;
	return posture;
}

bool has(uint16 posture, uint16 sides) { return (posture & sides) == sides; }

} // namespace posture_detail

uint16 parsePosture(const char8* text)
{
	int32 flags = 0;
	parseKeywordFlags(text, posture_detail::postureTable, flags);
	return uint16(flags);
}

std::string formatPosture(uint16 posture)
{
	std::string text;
	formatKeywordFlags(posture, posture_detail::postureTable, text);
	return text;
}

double roundingRadius(const Rect& rect, int8 kind, RoundingValue value)
{
	const int64 width = int64(rect.right) - rect.left;
	const int64 height = int64(rect.bottom) - rect.top;
	if(width < 0 || height < 0)
		return 0;
	const double asked = posture_detail::askedRadius(rect, kind, value);
	if(!std::isfinite(asked) || asked < 0)
		return 0;
	return std::min(double(std::min(width, height)) / 2, asked);
}

GTK::RoundRect makePostureRoundRect(const Rect& rect, uint16 posture, int8 kind, RoundingValue value,
                                    double strokeWidth)
{
	const double r = roundingRadius(rect, kind, value);
	GTK::RoundRect result(rect, r, strokeWidth);
	if(posture == 0)
		return result;
	const uint16 p = posture_detail::expanded(posture);
	result.topLeft = posture_detail::has(p, kPostureTop | kPostureLeft) ? r : 0;
	result.topRight = posture_detail::has(p, kPostureTop | kPostureRight) ? r : 0;
	result.bottomRight = posture_detail::has(p, kPostureBottom | kPostureRight) ? r : 0;
	result.bottomLeft = posture_detail::has(p, kPostureBottom | kPostureLeft) ? r : 0;

	const bool drawsLeft = (p & kPostureLeft) || posture_detail::has(p, kPostureRight | kPostureFence);
	const bool drawsTop = p & kPostureTop;
	const bool drawsRight = p & (kPostureRight | kPostureFence);
	const bool drawsBottom = p & (kPostureBottom | kPostureUnderscore);
	const double push = 2 * strokeWidth;
	const double left = rect.left - (drawsLeft ? 0 : push);
	const double top = rect.top - (drawsTop ? 0 : push);
	const double right = double(rect.right) + (drawsRight ? 0 : push);
	const double bottom = double(rect.bottom) + (drawsBottom ? 0 : push);
	result.x = left + strokeWidth / 2;
	result.y = top + strokeWidth / 2;
	result.width = right - left - strokeWidth;
	result.height = bottom - top - strokeWidth;
	return result;
}

GTK::RoundRect makeTwoRadiusRoundRect(const Rect& rect, uint16 posture, const Rounding& outer, const Rounding& inner,
                                      double strokeWidth)
{
	const double o = roundingRadius(rect, outer.kind, outer.value);
	const double i = roundingRadius(rect, inner.kind, inner.value);
	GTK::RoundRect result(rect, 0.0, strokeWidth);
	result.topLeft = posture_detail::has(posture, kPostureTop | kPostureLeft) ? o : i;
	result.topRight = posture_detail::has(posture, kPostureTop | kPostureRight) ? o : i;
	result.bottomRight = posture_detail::has(posture, kPostureBottom | kPostureRight) ? o : i;
	result.bottomLeft = posture_detail::has(posture, kPostureBottom | kPostureLeft) ? o : i;
	return result;
}

} // namespace Quillmark::AppUI
