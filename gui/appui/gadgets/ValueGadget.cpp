/*
 * Bounds the width of a value's text and paints the box or circle behind it. During setup the unit
 * range comes from the locale and then from the element's attribute, and getValueWidth later turns
 * it into pixels. The boxes choose a ShapeStyle in their colour pass and hand it to finishColors.
 * The dial instead keeps its style and rectangle from the colour and layout passes, and draw reads
 * both, so those passes have to come first.
 */
#include "gui/appui/gadgets/ValueGadget.h"

#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/GadgetColorSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quillmark::AppUI::Gadgets {

namespace ValueGadgetDetail {

// A number as "%lf" reads one: blanks before it, anything after it. A number too large for a
// double counts as infinite, which the range then ignores.
bool readNumber(std::string_view text, double& out, size_t& used)
{
	// std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
	// here.
	size_t start = 0;
	while(start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' || text[start] == '\r'))
		start++;
	if(start < text.size() && text[start] == '+')
		start++;
	const char* first = text.data() + start;
	const char* last = text.data() + text.size();
	double value = 0;
	auto [end, error] = std::from_chars(first, last, value);
	// No digits were read; out and used keep what the caller had.
	if(end == first)
		return false;
	// from_chars leaves value untouched when the number is out of range, so without this line the
	// result would be 0.
	if(error == std::errc::result_out_of_range)
		value = HUGE_VAL;
	out = value;
	// Counted from the start of text, with the skipped blanks included, so that the caller can
	// index the next character with it.
	used = size_t(end - text.data());
	return true;
}

// Brought into int32 before it is truncated, so that no range makes the conversion undefined.
int32 toPixels(double units)
{
	// A unit is 25 pixels: 2.5 units give 62.5, truncated to 62. The bounds that come in are
	// finite, as a NaN would pass both comparisons and reach the cast.
	const double pixels = units * 25.0;
	if(pixels >= 2147483647.0)
		return INT32_MAX;
	if(pixels <= -2147483648.0)
		return INT32_MIN;
	return int32(pixels);
}

} // namespace ValueGadgetDetail

using namespace ValueGadgetDetail;

bool ValueGadget::parseValueUnitRange(std::string_view text, double& minimum, double& maximum)
{
	// The comma has to follow the first number directly: "2, 8" is read, "2 ,8" is refused. The
	// results are written only after both numbers were read, so a failure leaves the caller's
	// values alone.
	size_t used = 0;
	double first = 0, second = 0;
	if(!readNumber(text, first, used))
		return false;
	if(used >= text.size() || text[used] != ',')
		return false;
	text.remove_prefix(used + 1);
	if(!readNumber(text, second, used))
		return false;
	minimum = first;
	maximum = second;
	return true;
}

void ValueGadget::setValueUnitRange(double minimum, double maximum)
{
	// Each end is judged by itself, so a later call can replace just one: after 2 and 8, a call
	// with 0 and 6 leaves 2 to 6.
	if(minimum != 0.0 && std::isfinite(minimum))
		minimumWidth = minimum;
	if(maximum != 0.0 && std::isfinite(maximum))
		maximumWidth = maximum;
}

// The initial values mark an end as unset. With only one end set there is no range, and
// getValueWidth rounds instead.
bool ValueGadget::hasValueUnitRange() const { return minimumWidth != 2147483647.0 && maximumWidth != -2147483648.0; }

int32 ValueGadget::getValueWidth(int32 wanted) const
{
	if(hasValueUnitRange())
	{
		// For a range of 2 to 4 units, 50 to 100 pixels, a wanted 30 gives 50, 70 stays 70 and 130
		// gives 100.
		const int32 least = toPixels(minimumWidth);
		if(wanted < least)
			return least;
		return std::min(toPixels(maximumWidth), wanted);
	}
	// In single precision, as the layouts round; the multiple of 12 nearest the int32 ends stays
	// within them.
	const int64 rounded = int64(std::ceil(float(wanted) / 12.0f)) * 12;
	// A wanted 50 gives 5 * 12 = 60. Rounding up can pass the int32 end, hence the 64-bit product:
	// INT32_MAX gives 178956976 * 12 = 2147483712, which is cut back to INT32_MAX.
	return int32(std::clamp<int64>(rounded, INT32_MIN, INT32_MAX));
}

void ValueGadget::setup(IProduct* product, const CreatorParams& params)
{
	const LocaleData& locale = params.getLocaleData();
	if(locale.has(LocaleData::kValueDisplayUnitRange))
		setValueUnitRange(locale.valueDisplayUnitRange[0], locale.valueDisplayUnitRange[1]);
	// Read after the locale so that the element's own bounds win; text that does not parse leaves
	// the locale's range in force.
	double minimum = 0, maximum = 0;
	if(parseValueUnitRange(params.getAttribute("value-unit-range"), minimum, maximum))
		setValueUnitRange(minimum, maximum);
	ShapeGadgetBase::setup(product, params);
}

void ValueGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	const GadgetColorSet set = GadgetColorSetProvider::instance().valueSets.get(*algorithm);
	finishColors(product, algorithm, makeValueStyle(*product, set));
}

void ValueGadget::updateState(IProduct* product, Colors::IAlgorithm* algorithm)
{
	// A changed value (0x40) or posture can change the outline of a box whose geometry did not.
	if(product->isDirty(0x40 | kDirtyPosture))
		rebuildShape(product);
	RendererGroup::updateState(product, algorithm);
}

void DisplayValueGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	const bool enabled = product->hasState(kStateEnabled);
	ShapeStyle next;
	// Fill and content share one colour, so children are coloured against what the box is filled
	// with.
	next.fillColor = next.contentColor = algorithm->getColor(enabled ? 168 : 169);
	next.strokeColor = algorithm->getColor(enabled ? 171 : 172);
	next.drawMode = Graphics::kDrawFillAndStroke;
	finishColors(product, algorithm, next);
}

void TextBannerGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	ShapeStyle next;
	next.fillColor = algorithm->getColor(179);
	next.strokeColor = algorithm->getColor(180);
	next.drawMode = Graphics::kDrawFillAndStroke;
	finishColors(product, algorithm, next);
}

void ValueDialGadget::updateLayout(IProduct* product)
{
	// The group's layout goes first; the part rectangle fetched after it is the one draw uses.
	RendererGroup::updateLayout(product);
	product->getPartRect(Renderers::kGadgetPart, dialRect);
}

void ValueDialGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	const GadgetColorSet set = GadgetColorSetProvider::instance().dialSets.get(*algorithm);
	// Kept in the member because draw has no product to derive it from.
	style = makeValueStyle(*product, set);
	// Has to stay alive until the children's colour pass below has returned.
	Colors::TemporarySceneColor scope(algorithm, style.contentColor);
	RendererGroup::updateColors(product, algorithm);
}

void ValueDialGadget::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice* device = port.getDevice();
	if(!device)
		return;
	const ShapeStyle drawn = style;
	const Rect area = dialRect;
	device->drawWithDevice(false, [&](Graphics::IDrawDevice& drawDevice) {
		drawDevice.setAntialias(drawn.antialias);
		drawDevice.setStrokeColor(drawn.strokeColor);
		drawDevice.setFillColor(drawn.fillColor);
		drawDevice.setLineWidth(drawn.lineWidth + 0.25);
		// Half the line width plus 0.25 keeps the stroke inside the rectangle. For a line width of
		// 1 the pen is 1.25 wide and the inset 0.75, so the outer edge lies 0.125 within; a 20
		// pixel square gets an ellipse 18.5 across.
		const double h = drawn.lineWidth * 0.5 + 0.25;
		drawDevice.drawEllipse({area.left + h, area.top + h, double(area.right) - area.left - 2 * h,
		                        double(area.bottom) - area.top - 2 * h},
		                       Graphics::kDrawFillAndStroke);
	});
}

} // namespace Quillmark::AppUI::Gadgets
