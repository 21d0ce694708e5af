/*
 * Turns a product's size, texts, symbol and widget into the numbers the placing layouts add up,
 * and hands their rectangles back to it. A layout must be attached to its product before it is set
 * up, since the property bag is reached through the product. At each pass `measure` refills the
 * metrics, whose fit calls then ask the same accessors how much width a text takes. Settings read
 * later override earlier ones, and unreadable ones change nothing.
 */
#include "gui/appui/layouts/LayoutBase.h"

#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/renderers/ISymbolAccessor.h"
#include "gui/appui/renderers/ITextAccessor.h"
#include "gui/appui/renderers/IWidgetAccessor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Quillmark::AppUI::Layouts {

namespace layoutbase_detail {

// Pixels per unit for widths and ranges given in units: 3.2 units are 80 pixels.
constexpr double kUnit = 25.0;

int32 heldSize(int32 size) { return std::clamp(size, 0, LayoutMetrics::kMaxSize); }

// The text's own font for the control, measured; half its size goes to one inset.
float fitFont(ITextAccessor* text, IProduct* product)
{
	text->updateFontSize(product);
	text->updateText(product);
	return text->getFontSize();
}

// Insets are sizes too: held within 0..2^24 like everything the placing layouts add up.
int32 halfOf(float fontSize)
{
	// Tested first because converting a NaN to an integer is undefined. A font size of 13 gives 6.
	return std::isfinite(fontSize) ? int32(std::clamp(fontSize / 2, 0.0f, float(LayoutMetrics::kMaxSize))) : 0;
}

// A number written in the C locale, as the skin's numbers are.
bool readNumber(const char8*& cursor, const char8* end, double& out)
{
	// from_chars skips no blanks and refuses a leading plus, so both are passed over by hand.
	while(cursor < end && (*cursor == ' ' || *cursor == '\t' || *cursor == '\n' || *cursor == '\r'))
		cursor++;
	if(cursor < end && *cursor == '+')
		cursor++;
	// It accepts "inf" and "nan" too, which is why the numbers are tested for being finite before
	// they are stored.
	const auto result = std::from_chars(cursor, end, out);
	if(result.ec != std::errc())
		return false;
	cursor = result.ptr;
	return true;
}

} // namespace layoutbase_detail

void LayoutMetrics::measure(IProduct* product)
{
	using namespace layoutbase_detail;
	*this = LayoutMetrics();
	if(!product)
		return;
	title = product->getTitleAccessor();
	value = product->getValueAccessor();
	symbol = product->getSymbolAccessor();
	widget = product->getWidgetAccessor();

	const Point size = product->getSize();
	width = heldSize(size.x);
	height = heldSize(size.y);
	// What a product without texts gets: H = 40 gives font sizes of 20 and insets of 10.
	titleFontSize = valueFontSize = 0.5f * float(height);
	leftInset = rightInset = int32(height * 0.25);
	if(title)
	{
		titleFontSize = fitFont(title, product);
		// A right-justified title sets the right inset, any other the left one; the other inset
		// keeps its quarter of the height unless the value sets it.
		if((title->getAlignment() & 0xF) == 2)
			rightInset = halfOf(titleFontSize);
		else
			leftInset = halfOf(titleFontSize);
		hasTitle = true;
	}
	if(value)
	{
		valueFontSize = fitFont(value, product);
		// Measured after the title, a left-justified value takes L even from a left title.
		if((value->getAlignment() & 0xF) == 1)
			leftInset = halfOf(valueFontSize);
		else
			rightInset = halfOf(valueFontSize);
		hasValue = true;
	}
	// Narrow controls get their insets scaled by half their aspect ratio.
	const float ratio = float(width) / float(height);
	// With W = H = 100 and insets of 25 the ratio is 1 and each becomes 12. The floor of 1 keeps
	// an inset even at zero width. The sum is taken afterwards, so it holds the scaled values.
	if(ratio < 2.0f)
	{
		leftInset = std::max(1, int32(float(leftInset) * ratio / 2));
		rightInset = std::max(1, int32(float(rightInset) * ratio / 2));
	}
	insets = leftInset + rightInset;
	if(symbol)
		hasSymbol = symbol->hasSymbol();
	if(widget)
	{
		widgetWidth = heldSize(widget->getWidgetWidth());
		widgetHeight = heldSize(widget->getWidgetHeight());
	}
}

// The texts' answers are held like the sizes, whatever a renderer reports.
int32 LayoutMetrics::getTitleWidth() const { return title ? layoutbase_detail::heldSize(title->getTextWidth()) : 0; }

int32 LayoutMetrics::getValueWidth() const { return value ? layoutbase_detail::heldSize(value->getTextWidth()) : 0; }

int32 LayoutMetrics::fitTitle(int32 availableWidth) const
{
	return title ? layoutbase_detail::heldSize(title->fitToWidth(availableWidth)) : 0;
}

int32 LayoutMetrics::fitValue(int32 availableWidth) const
{
	return value ? layoutbase_detail::heldSize(value->fitToWidth(availableWidth)) : 0;
}

uint32 LayoutMetrics::getTitleJust() const { return title ? title->getAlignment() : 1; }

uint32 LayoutMetrics::getValueJust() const { return value ? value->getAlignment() : 1; }

void LayoutMetrics::setValueJust(uint32 justification) const
{
	if(value)
		value->setAlignment(justification);
}

int32 LayoutMetrics::getTitleHeight(int32 availableWidth) const
{
	if(!title)
		return 0;
	// The height depends on the width, so the text is fitted before it is asked.
	title->fitToWidth(availableWidth);
	return layoutbase_detail::heldSize(title->getTextHeight());
}

int32 LayoutMetrics::getValueHeight(int32 availableWidth) const
{
	if(!value)
		return 0;
	value->fitToWidth(availableWidth);
	return layoutbase_detail::heldSize(value->getTextHeight());
}

int32 LayoutMetrics::getLineCount() const
{
	return std::max({1, title ? title->getLineCount() : 0, value ? value->getLineCount() : 0});
}

void LayoutBase::setup(const CreatorParams& params)
{
	using namespace layoutbase_detail;
	const LocaleData& locale = params.getLocaleData();
	if(locale.has(LocaleData::kValueTextUnitWidth))
		valueTextWidth = unitsToPixels(locale.valueTextUnitWidth);
	IProperties* properties = product ? product->getProperties() : nullptr;
	if(!properties)
		return;
	const std::string_view text = properties->findValue("value-text-unit-width");
	const char8* cursor = text.data();
	double units = 0;
	// Only the start of the text must be a number. A negative one leaves the width below 0, which
	// counts as not set.
	if(!text.empty() && readNumber(cursor, text.data() + text.size(), units) && std::isfinite(units))
		valueTextWidth = units * kUnit;
}

bool LayoutBase::productHas(uint32 stateBits) const { return product && product->hasState(stateBits); }

int32 LayoutBase::heldValueTextWidth() const
{
	// Not set reads as 0 here, so a caller that must tell the two apart tests `valueTextWidth`
	// itself. Limiting before the cast keeps a huge double from overflowing the integer.
	return valueTextWidth > 0 ? int32(std::min(valueTextWidth, double(LayoutMetrics::kMaxSize))) : 0;
}

void LayoutBase::setPartRect(uint8 part, const Rect& rect)
{
	void* face = nullptr;
	if(!product || product->queryInterface(IProduct::iid, &face) != ResultOk || !face)
		return;
	auto* asked = static_cast<IProduct*>(face);
	asked->setPartRect(part, rect);
	asked->release();
}

Rect LayoutBase::getPartRect(uint8 part)
{
	Rect rect(0, 0, 0, 0);
	if(product)
		product->getPartRect(part, rect);
	return rect;
}

void BoundedGadgetLayoutBase::setup(const CreatorParams& params)
{
	using namespace layoutbase_detail;
	const LocaleData& locale = params.getLocaleData();
	if(locale.has(LocaleData::kValueDisplayUnitRange))
		setRange(locale.valueDisplayUnitRange[0], locale.valueDisplayUnitRange[1]);
	// "%lf,%lf": blanks before each number, the comma right after the first.
	const std::string text = params.getAttribute("value-unit-range");
	const char8* cursor = text.c_str();
	const char8* end = cursor + text.size();
	double bounds[2];
	// Both numbers must be read before either bound changes: "2,8" gives 50 to 200 pixels, "0,8"
	// sets the maximum alone, "2;8" is ignored.
	if(!text.empty() && readNumber(cursor, end, bounds[0]) && cursor < end && *cursor++ == ',' &&
	   readNumber(cursor, end, bounds[1]))
		setRange(bounds[0], bounds[1]);
	LayoutBase::setup(params);
}

void BoundedGadgetLayoutBase::setRange(double minimum, double maximum)
{
	if(minimum != 0 && std::isfinite(minimum))
		rangeMinimum = minimum;
	if(maximum != 0 && std::isfinite(maximum))
		rangeMaximum = maximum;
}

int32 BoundedGadgetLayoutBase::clampToRange(int32 pixelWidth) const
{
	// One bound alone puts no range in force, as the other still holds its marker.
	if(!hasRange())
		return pixelWidth;
	const double minimum = rangeMinimum * layoutbase_detail::kUnit;
	const double maximum = rangeMaximum * layoutbase_detail::kUnit;
	// Tested first, the minimum wins over a smaller maximum. With bounds 2 and 8, 30 becomes 50
	// and 300 becomes 200.
	const double clamped = pixelWidth < minimum ? minimum : std::min(double(pixelWidth), maximum);
	return int32(std::clamp(clamped, double(std::numeric_limits<int32>::min()),
	                        double(std::numeric_limits<int32>::max())));
}

} // namespace Quillmark::AppUI::Layouts
