/*
 * Picks the colours that strips and dials draw with and supplies the value positions they share.
 * setup parses the colour list before the base class takes the product; updateColors then turns
 * the product's state, value and extent into five plain colours. Derived widgets call it first and
 * may overwrite some of the results in their own steps.
 */
#include "gui/appui/widgets/ScaleWidgetBase.h"

#include "base/values/Value.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Widgets {

namespace {
constexpr uint64 kWidgetColorKey = 0x4ca8a161b76cfd12ull;
}

const char8* getExtentWord(int32 extent)
{
	// Code 2 reads entry 1, "left", and code 9 entry 8, "clip"; 1 or 10 gives "none".
	static constexpr const char8* kWords[] = {"none", "left", "center", "right", "top",
	                                          "middle", "bottom", "defvalue", "clip"};
	// Code 1 is unused: the words follow the codes from 2 on.
	if(extent >= kExtentLeft && extent <= kExtentClip)
		return kWords[extent - 1];
	return kWords[0];
}

double normalizedOf(Binding::Value* value) { return value ? value->getNormalized() : 0.0; }

double normalizedDefaultOf(Binding::Value* value)
{
	float position = 0;
	return value && value->getNormalizedDefault(position) ? position : 0.5;
}

void ScaleWidgetBase::setup(IProduct* product, const CreatorParams& params)
{
	if(product)
		colorList.setup(*product, params.getAttribute("widget-color"), kWidgetColorKey, StateColors::kIgnoreOwnValue);
	WidgetBaseRenderer::setup(product, params);
}

void ScaleWidgetBase::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	state = product ? product->getState() : 0;
	// Without an algorithm the earlier colours stay as they were.
	if(!algorithm)
		return;
	auto color = [&](uint16 id) { return algorithm->getColorById(id); };
	if(!isEnabled())
	{
		handleFrameColor = color(35);
		trackColor = 0;
		trackFrameColor = color(39);
		valueFillColor = 0;
		handleFillColor = color(37);
		return;
	}
	handleFrameColor = color(34);
	trackColor = color(40);
	trackFrameColor = color(38);
	handleFillColor = color(36);
	valueFillColor = color(41);
	Binding::Value* value = product ? product->getValue() : nullptr;
	// A colour derived from the state wins over everything, and an empty list falls back to id 41.
	// With two colours the second marks one side of the reference point: below the default, or
	// above 0.5 for middle and center.
	if(const uint32 derived = colorList.getStateColor())
		valueFillColor = derived;
	else if(!colorList.hasColors())
		valueFillColor = color(41);
	else if(extent == kExtentDefValue && colorList.getCount() == 2 && value &&
	        normalizedOf(value) < normalizedDefaultOf(value))
		valueFillColor = colorList.getColorAt(1);
	else if((extent == kExtentMiddle || extent == kExtentCenter) && colorList.getCount() == 2 && value &&
	        normalizedOf(value) > 0.5)
		valueFillColor = colorList.getColorAt(1);
	else
		valueFillColor = colorList.getColorAt(0);
}

} // namespace Quillmark::AppUI::Widgets
