#include "gui/appui/gadgets/ColorGadget.h"

#include "base/values/Value.h"
#include "graphics/gtk/Color.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/glyphs/Glyphs.h"

namespace Quillmark::AppUI::Gadgets {

void ColorGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	ShapeStyle next;
	if(product->hasState(kStateEnabled))
	{
		Binding::Value* value = product->getValue();
		const uint32 color = value ? uint32(value->getValue()) : GTK::Color(GTK::kGray50Color).toARGB();
		next.fillColor = color;
		next.strokeColor = Colors::contrastingColor(color, algorithm->getColor(3), 0.5f);
	}
	else
	{
		next.fillColor = algorithm->getColor(68);
		next.strokeColor = algorithm->getColor(70);
	}
	next.drawMode = Graphics::kDrawFillAndStroke;
	next.contentColor = next.fillColor;
	if(product->hasState(kStateMouseInside))
		next.fillColor = Colors::blendColors(next.fillColor, Colors::getSecondContrastColor(*algorithm), 95);
	finishColors(product, algorithm, next);
}

void ColorSwatchGadget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	if(product->hasState(kStateEnabled))
	{
		Binding::Value* value = product->getValue();
		if(!value)
			return;
		fillColor = uint32(value->getValue());
		frameColor = Colors::contrastingColor(fillColor, algorithm->getColor(3), 0.5f);
	}
	else
	{
		fillColor = algorithm->getColor(43);
		frameColor = algorithm->getColor(45);
	}
}

void ColorSwatchGadget::updateLayout(IProduct* product) { product->getPartRect(Renderers::kGadgetPart, swatchRect); }

void ColorSwatchGadget::draw(GTK::ViewDrawPort& port)
{
	if(GTK::IDevice* device = port.getDevice())
		Glyphs::drawCircleGlyph(*device, swatchRect, 0, frameColor, fillColor);
}

} // namespace Quillmark::AppUI::Gadgets
