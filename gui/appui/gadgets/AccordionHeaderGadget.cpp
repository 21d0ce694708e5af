#include "gui/appui/gadgets/AccordionHeaderGadget.h"

#include "base/values/Value.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/GadgetColorSet.h"

namespace Quillmark::AppUI::Gadgets {

namespace AccordionGadgetDetail {

// The list of the attribute, not tied to any value; "none" keeps the control from showing on.
void readColorList(StateColors& colors, IProduct& product, const CreatorParams& params, const char8* attribute)
{
	colors.parse(params.getAttribute(attribute));
	if(colors.getCount() == 1 && colors.getColorAt(0) == 0)
		product.setClearedState(kStateValueOn, true);
}

} // namespace AccordionGadgetDetail

using namespace AccordionGadgetDetail;

ShapeStyle makeAccordionHeaderStyle(IProduct& product, const GadgetColorSet& set, uint32 baseColor)
{
	ShapeStyle style;
	const uint32 state = product.getState();
	const uint32 face = baseColor != 0 ? baseColor : set.normalFill;
	if(state & kStateEnabled)
	{
		style.contentColor = face;
		style.strokeColor = baseColor != 0 ? Colors::blendColors(set.tintColor, face, 33) : set.stroke;
		if(state & kStatePressed)
			style.fillColor = Colors::blendColors(face, set.sceneColor, 75);
		else if(state & kStateMouseInside)
			style.fillColor = Colors::blendColors(face, set.sceneColor, 95);
		else
			style.fillColor = face;
	}
	else
	{
		style.fillColor = style.contentColor = set.disabledFill;
		style.strokeColor = set.disabledStroke;
	}
	if(state & kStateTextEntry)
		style.fillColor = style.contentColor = set.editFill;
	style.drawMode = Graphics::kDrawFillAndStroke;
	style.lineWidth = set.lineWidth;
	style.dashPattern = set.dashPattern;
	return style;
}

AccordionHeaderGadget::AccordionHeaderGadget(Binding::Value* colorValue) : colorValue(colorValue)
{
	if(colorValue)
		colorValue->addRef();
}

AccordionHeaderGadget::~AccordionHeaderGadget()
{
	if(colorValue)
		colorValue->release();
}

void AccordionHeaderGadget::setup(IProduct* product, const CreatorParams& params)
{
	readColorList(stateColors, *product, params, "gadget-color");
	RendererGroup::setup(product, params);
}

void AccordionHeaderGadget::updateLayout(IProduct* product)
{
	Rect area = rect;
	if(colorValue)
		area.inset(1, 0);
	updateOutline(product, area, rounding);
}

void AccordionHeaderGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	const GadgetColorSet set = GadgetColorSetProvider::instance().accordionSets.get(*algorithm);
	const uint32 base = colorValue && colorValue->isEnabled() ? uint32(colorValue->getValue()) : 0;
	finishColors(product, algorithm, makeAccordionHeaderStyle(*product, set, base));
}

void AccordionSwitchGadget::setup(IProduct* product, const CreatorParams& params)
{
	readColorList(stateColors, *product, params, "symbol-color");
	RendererGroup::setup(product, params);
}

void AccordionSwitchGadget::updateLayout(IProduct* product) { updateOutline(product, rect, rounding, true); }

void AccordionSwitchGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	GadgetColorSet set = GadgetColorSetProvider::instance().accordionSets.get(*algorithm);
	if(stateColors.hasColors())
		set.onFill = algorithm->getColor(84);
	set.stroke = algorithm->getColor(88);
	ShapeStyle next = makeSwitchStyle(*product, *algorithm, set);
	if(stateColors.hasColors() && product->hasState(kStateMouseInside))
		next.fillColor = algorithm->getColor(86);
	next.strokeColor = set.stroke;
	finishColors(product, algorithm, next);
}

} // namespace Quillmark::AppUI::Gadgets
