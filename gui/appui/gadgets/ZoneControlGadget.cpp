/*
 * Lays out an inset pad and colours it from the switch style, whose stroke and fill are overridden
 * before finishColors takes it.
 */
#include "gui/appui/gadgets/ZoneControlGadget.h"

#include "gui/appui/core/IProduct.h"
#include "gui/appui/gadgets/GadgetColorSet.h"

namespace Quillmark::AppUI::Gadgets {

void ZoneControlGadget::updateLayout(IProduct* product)
{
	Rect pad = rect;
	pad.inset(4);
	updateOutline(product, pad, defaultRounding());
}

void ZoneControlGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	const GadgetColorSet set = GadgetColorSetProvider::instance().switchSets.get(*algorithm);
	ShapeStyle next = makeSwitchStyle(*product, *algorithm, set);
	// Only these two colours change; the rest of the switch style stands. Colour 0 has zero alpha.
	if(product->hasState(kStateMouseInside))
		next.strokeColor = next.fillColor;
	else
		next.strokeColor = next.fillColor = 0;
	finishColors(product, algorithm, next);
}

} // namespace Quillmark::AppUI::Gadgets
