/*
 * Gives a column header its default look by passing the drawing on to the view scheme of the
 * current header. UColumnView's static current header is the link between the two, so a header has
 * to name itself before it asks for metrics or drawing; with none, the metrics read from the
 * scheme are -1 and nothing is drawn. The background step also adjusts the font's colour, so it
 * must run before the header takes the font for its titles.
 */
#include "gui/lists/UColumnScheme.h"

#include "graphics/gtk/IDevice.h"
#include "gui/lists/UColumnView.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"

#include <cmath>
#include <cstdlib>

namespace Quillmark {

namespace ColumnSchemeDetail {

constexpr int32 kColumnFontRole = 13;
// The scroll-view style bit under which a header leaves its background to the list.
constexpr uint64 kTransparentScrollView = 0x8;

// A current header without a scheme of its own falls back to the default one, so null here nearly
// always means that no header is current.
UScheme* currentScheme()
{
	UColumnView* header = UColumnView::getCurrentHeader();
	if(!header)
		return nullptr;
	UScheme* scheme = header->getScheme();
	return scheme ? scheme : UScheme::getDefault();
}

int32 metric(const char8* name)
{
	UScheme* scheme = currentScheme();
	const int32 index = UScheme::findMetricIndex(name);
	if(!scheme || index < 0)
		return -1;
	return scheme->getMetric(index);
}

} // namespace ColumnSchemeDetail

UDefaultColumnScheme::UDefaultColumnScheme()
: font(UScheme::getCurrent(UScheme::getDefault())->getFont(ColumnSchemeDetail::kColumnFontRole))
{
}

int32 UDefaultColumnScheme::getHeight()
{
	// Zero or less, like the initial -1, leaves the height to the view scheme.
	if(heightOverride > 0)
		return heightOverride;
	return ColumnSchemeDetail::metric("columnheaderheight");
}

int32 UDefaultColumnScheme::getSpacing()
{
	return ColumnSchemeDetail::metric("columnheaderspacing");
}

// A title of lightness 20 on a background of 10 lies only 10 apart and becomes 90; given that
// result again, the gap is 80 and the colour stays. In the adjusted colour an alpha of 32768 is
// cut to 50 percent and becomes 32767.
GTK::Color UDefaultColumnScheme::contrastingTitleColor(const GTK::Color& title, const GTK::Color& background)
{
	int32 backHue = 0, backSaturation = 0, backLightness = 0;
	int32 hue = 0, saturation = 0, lightness = 0;
	background.getHSL(backHue, backSaturation, backLightness);
	title.getHSL(hue, saturation, lightness);
	if(std::abs(lightness - backLightness) > 29)
		return title;
	GTK::Color adjusted = title;
	adjusted.setHSL(hue, saturation, 100 - backLightness);
	const double percent = std::floor(double(title.alpha) / 65535.0 * 100.0);
	adjusted.alpha = uint16(std::floor(percent / 100.0 * 65535.0));
	return adjusted;
}

void UDefaultColumnScheme::drawBackground(GTK::IDevice& device, const Rect& rect)
{
	UColumnView* header = UColumnView::getCurrentHeader();
	if(!header)
		return;
	// The list paints behind the header then, and the title colour stays as it was.
	if(header->liesInScrollViewWith(ColumnSchemeDetail::kTransparentScrollView))
		return;
	UWindow* window = header->getWindow();
	const GTK::Color background = window ? window->getBackgroundColor() : GTK::Color(GTK::kGray20Color);
	device.setBrush(GTK::Brush(background));
	device.fillRect(rect);
	font.setColor(contrastingTitleColor(font.getColor(), background));
}

void UDefaultColumnScheme::drawCell(GTK::IDevice& device, const Rect& rect, int32, uint8, bool)
{
	if(UScheme* scheme = ColumnSchemeDetail::currentScheme())
		scheme->drawColumnHeader(device, rect, false, false);
}

void UDefaultColumnScheme::drawTitle(GTK::IDevice& device, const Rect& rect, const char16* text, uint8, bool, int32)
{
	if(UScheme* scheme = ColumnSchemeDetail::currentScheme())
		scheme->drawColumnTitle(device, rect, text);
}

void UDefaultColumnScheme::drawSortIndicator(GTK::IDevice& device, const Rect& rect, bool inverse, bool)
{
	if(UScheme* scheme = ColumnSchemeDetail::currentScheme())
		scheme->drawSortMarker(device, rect, inverse);
}

void UDefaultColumnScheme::drawButton(GTK::IDevice& device, const Rect& rect, uint8)
{
	if(UScheme* scheme = ColumnSchemeDetail::currentScheme())
		scheme->drawArrow(device, rect, 3);
}

} // namespace Quillmark
