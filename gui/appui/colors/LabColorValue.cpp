/*
 * Keeps a colour in LAB components and hands its packed form to UColorValue; setLab ignores nearly
 * equal colours, and performLab adds the commit.
 */
#include "gui/appui/colors/LabColorValue.h"

#include <cmath>

namespace Quillmark::AppUI::Values {

LabColorValue::LabColorValue(const Colors::LAB::Color& color)
{
	if(isNearlyEqual(color, lab))
		return;
	lab = color;
	UColorValue::setColor(Colors::labToRgb(lab), false);
}

tresult LabColorValue::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, ILabColorValue)
	return UColorValue::queryInterface(iid, obj);
}

bool LabColorValue::isNearlyEqual(const Colors::LAB::Color& a, const Colors::LAB::Color& b)
{
	return std::fabs(a.hue - b.hue) < 0.01f && std::fabs(a.chroma - b.chroma) < 0.01f &&
	       std::fabs(a.lightness - b.lightness) < 0.01f && std::fabs(a.alpha - b.alpha) < 0.01f;
}

void LabColorValue::setLab(const Colors::LAB::Color& color)
{
	// The comparison is with the kept colour, so small steps add up: from 50, a lightness of
	// 50.006 is dropped but 50.012 goes through.
	if(isNearlyEqual(color, lab))
		return;
	lab = color;
	UColorValue::setColor(Colors::labToRgb(lab), false);
}

void LabColorValue::performLab(const Colors::LAB::Color& color)
{
	// The commit follows even when setLab finds nothing new.
	setLab(color);
	commit();
}

} // namespace Quillmark::AppUI::Values
