/*
 * Keeps one outline and one style per gadget and draws the first with the second. Layout serves
 * the children first and builds a new outline only when the gadget rectangle, the posture or the
 * line width differs from the last build. Colouring stores a style, which each draw copies into a
 * fresh shape renderer. The line width belongs to the style but also shapes the outline, so a
 * colour pass that changes it reaches the geometry at the next layout pass.
 */
#include "gui/appui/gadgets/GadgetBase.h"

#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Gadgets {

bool ShapeGadgetBase::isValidRounding(const Rounding& rounding)
{
	switch(rounding.kind)
	{
	case kRoundingUnits:
		return rounding.value.units > 0.0;
	case kRoundingPercent:
		// The uint8 subtraction folds both bounds into one test: 1 becomes 0 and 100 becomes 99,
		// which pass, while 0 wraps to 255 and fails.
		return uint8(rounding.value.percent - 1) < 100;
	case kRoundingPixels:
		return rounding.value.pixels > 0;
	default:
		return false;
	}
}

void ShapeGadgetBase::draw(GTK::ViewDrawPort& port)
{
	if(shape && port.getDevice())
	{
		GTK::ComplexShape::Renderer renderer;
		renderer.strokeColor = style.strokeColor;
		renderer.fillColor = style.fillColor;
		renderer.dashPattern = style.dashPattern;
		renderer.lineWidth = style.lineWidth;
		renderer.defaultDrawMode = style.drawMode;
		renderer.antialias = style.antialias;
		renderer.draw(*port.getDevice(), *shape, 0);
	}
	RendererGroup::draw(port);
}

void ShapeGadgetBase::setup(IProduct* product, const CreatorParams& params)
{
	const LocaleData& locale = params.getLocaleData();
	const Rounding given{locale.gadgetRoundingKind, locale.gadgetRounding};
	// An invalid locale rounding leaves the member alone, so one set earlier, or the default,
	// stays in force.
	if(isValidRounding(given))
		rounding = given;
	RendererGroup::setup(product, params);
}

void ShapeGadgetBase::updateLayout(IProduct* product) { updateOutline(product, rect, rounding); }

void ShapeGadgetBase::updateOutline(IProduct* product, const Rect& area, const Rounding& shapeRounding, bool notched)
{
	RendererGroup::updateLayout(product);
	if(isShapeCurrent(product))
		return;
	GTK::ComplexShape::CornerList corners = makeCorners(area, product, shapeRounding);
	if(notched && product->hasState(kStateAuxCommand))
	{
		// The triangle's base lies on the bottom edge: the outline rises to its apex and back.
		const Graphics::RectF bounds = GTK::ComplexShape::getBounds(corners);
		double cx = bounds.x + bounds.width * 0.5;
		if(product->getPosture() & kPostureRight)
			cx += 1.0;
		// For a height of 21, s is 3: the base reaches 3 to either side of cx and the apex lies 3
		// above the bottom edge.
		const double by = bounds.y + bounds.height, s = bounds.height / 7;
		GTK::ComplexShape::CornerList notch;
		GTK::ComplexShape::appendCorner(notch, cx + s, by, 0);
		GTK::ComplexShape::appendCorner(notch, cx, by - s, 0);
		GTK::ComplexShape::appendCorner(notch, cx - s, by, 0);
		GTK::ComplexShape::mergeAdjacent(corners, notch);
	}
	setShape(std::move(corners));
}

// A false answer has already stored the new values, so the caller must build the outline at once:
// asked again, this would answer true.
bool ShapeGadgetBase::isShapeCurrent(IProduct* product)
{
	Rect gadgetRect;
	product->getPartRect(Renderers::kGadgetPart, gadgetRect);
	const uint16 posture = product->getPosture();
	if(gadgetRect == cachedRect && posture == cachedPosture && style.lineWidth == cachedLineWidth)
		return true;
	cachedRect = gadgetRect;
	cachedPosture = posture;
	cachedLineWidth = style.lineWidth;
	return false;
}

GTK::ComplexShape::CornerList ShapeGadgetBase::makeCorners(const Rect& area, IProduct* product,
                                                           const Rounding& shapeRounding) const
{
	GTK::ComplexShape::CornerList corners;
	GTK::ComplexShape::appendRectCorners(
	    corners, makePostureRoundRect(area, product->getPosture(), shapeRounding.kind, shapeRounding.value, style.lineWidth));
	return corners;
}

void ShapeGadgetBase::rebuildShape(IProduct* product) { setShape(makeCorners(rect, product, rounding)); }

void ShapeGadgetBase::setShape(GTK::ComplexShape::CornerList corners)
{
	// The new outline is made before the old one goes.
	auto points = Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(
	    new GTK::ComplexShape::ShapePoints(GTK::ComplexShape::Description{std::move(corners), true}));
	shape = std::move(points);
}

void ShapeGadgetBase::finishColors(IProduct* product, Colors::IAlgorithm* algorithm, const ShapeStyle& newStyle)
{
	style = newStyle;
	// The guard has to live until the children are done, as that is when they choose colours
	// against the body.
	Colors::TemporarySceneColor scope(algorithm, style.contentColor);
	RendererGroup::updateColors(product, algorithm);
}

} // namespace Quillmark::AppUI::Gadgets
