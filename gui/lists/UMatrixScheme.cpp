/*
 * Supplies the colours, row height, font and check box look of matrix views. A table ties each
 * matrix colour to an entry of the global scheme or a standard colour, and to an optional property
 * name. Resetting loads the colours from that table, and applying properties then overrides single
 * ones by name and sets the view's background from the result.
 */
#include "gui/lists/UMatrixScheme.h"

#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"

#include <cstring>

namespace Quillmark {

namespace UMatrixSchemeDetail {

UScheme* globalScheme()
{
	return UScheme::getCurrent(UScheme::getDefault());
}

// The global scheme colour index of each matrix colour; -1 for a standard colour instead.
struct ColorDefault
{
	int32 schemeIndex;
	GTK::StandardColor standard;
	const char8* property;
};

// Entries are found by position, so their order must match the colour indices. A missing one would
// still compile and become scheme index 0 without a property. The standard colour counts only
// where the index is negative. Three text colours share entry 29 and look alike until one is
// changed.
constexpr ColorDefault kColorDefaults[UMatrixScheme::kColorCount] = {
    {28, GTK::kBlackColor, "backColor"},       {29, GTK::kBlackColor, "foreColor"},
    {30, GTK::kBlackColor, "selectColor"},     {31, GTK::kBlackColor, nullptr},
    {29, GTK::kBlackColor, "sortedTextColor"}, {29, GTK::kBlackColor, "dimmedTextColor"},
    {8, GTK::kBlackColor, "lineColor1"},       {7, GTK::kBlackColor, "lineColor2"},
    {24, GTK::kBlackColor, "focusColor"},      {-1, GTK::kLightRedColor, nullptr},
    {-1, GTK::kLightGreenColor, nullptr},      {8, GTK::kBlackColor, "stripedRowColor"}};

} // namespace UMatrixSchemeDetail

void UMatrixScheme::drawCheckBox(GTK::IDevice& device, const Rect& cell, bool checked, bool enabled)
{
	const GTK::Color& ink = getColor(enabled ? kForeColor : kDimmedTextColor);
	UMatrixSchemeDetail::globalScheme()->drawCheckBox(device, cell, checked ? 1 : 0, ink, getColor(kBackColor), ink,
	                                                  kCheckBoxSize);
}

// The scheme makes the matrix looks here, where their class is known.
UMatrixScheme* UScheme::createMatrixScheme()
{
	return new UDefaultMatrixScheme;
}

// The colour at index is replaced in every case: a null scheme, a null name or an unknown name
// stores a default UColor.
void UMatrixScheme::setColorFromSchemeName(const UScheme* scheme, int32 index, const char8* name)
{
	GTK::Color color;
	if(!scheme || !name || !scheme->findNamedColor(name, color))
		color = UColor();
	setColor(index, color);
}

// Null means either an index out of range or a colour that no property can set.
const char8* UDefaultMatrixScheme::propertyName(int32 index)
{
	return index >= 0 && index < kColorCount ? UMatrixSchemeDetail::kColorDefaults[index].property : nullptr;
}

// Overwrites every colour, including those set from properties, so it has to run before
// applyProperties.
void UDefaultMatrixScheme::resetColors()
{
	using namespace UMatrixSchemeDetail;
	UScheme* scheme = globalScheme();
	for(int32 i = 0; i < kColorCount; i++)
	{
		const ColorDefault& entry = kColorDefaults[i];
		colors[i] = entry.schemeIndex >= 0 ? scheme->getColorEntry(entry.schemeIndex).getColor() : GTK::Color(entry.standard);
	}
}

int32 UDefaultMatrixScheme::getRowHeight() const
{
	return UMatrixSchemeDetail::globalScheme()->getMetric(kListRowHeightMetric);
}

GTK::Font UDefaultMatrixScheme::getFont() const
{
	return UMatrixSchemeDetail::globalScheme()->getFont(kListFont);
}

void UDefaultMatrixScheme::applyProperties(UScrollView* view, const SchemeProperties& properties)
{
	for(const auto& [name, value] : properties)
		for(int32 i = 0; i < kColorCount; i++)
		{
			const char8* property = propertyName(i);
			// Unknown names change nothing, and if a name comes twice the later value wins.
			if(property && name == property)
			{
				// An unparsable colour text gives White.
				colors[i] = UIWizard::getColor(value.c_str(), GTK::Color(GTK::kWhiteColor));
				break;
			}
		}
	// Without a view the colours above are still stored.
	if(!view)
		return;
	const GTK::Color& back = colors[kBackColor];
	// Only a back colour with all four channels at zero makes the view transparent; opaque black
	// has a non-zero alpha and is painted.
	if(back.red || back.green || back.blue || back.alpha)
		view->setClientBackground(GTK::Brush(back));
	else
		view->setStyleFlags(UScrollView::kTransparent | UScrollView::kTransparentContent);
}

} // namespace Quillmark
