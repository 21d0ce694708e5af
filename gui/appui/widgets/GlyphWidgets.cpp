/*
 * Turns a control's state into a glyph, its colours and its rectangle, then draws them. The update
 * methods copy what they need from the product into members, and the draw methods work from those
 * members alone, so an update has to come before a draw for a change to show. Most variation lies
 * in which glyph function is called and which state bits reach it.
 */
#include "gui/appui/widgets/GlyphWidgets.h"

#include "graphics/gtk/ComplexShape.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/widgets/WidgetDrawing.h"

#include <cmath>

namespace Quillmark::AppUI::Widgets {

namespace {

// The behaviour's interaction states the widgets follow.
constexpr int32 kInteractionStepping = 4;
constexpr int32 kInteractionOverRemove = 6;

// The rectangle inset on every side by the fraction of its height, never turned inside out.
Rect insetByHeight(Rect rect, double fraction)
{
	// The fraction is cut to whole pixels: a height of 24 with 0.15 gives 3.6 and so an inset of
	// 3, the same on the left and right. A height of 0 or less leaves the rectangle as it is.
	const int32 height = rect.getHeight();
	if(height > 0)
		rect.inset(static_cast<int32>(std::trunc(height * fraction)));
	return rect;
}

} // namespace

void GlyphWidget::draw(GTK::ViewDrawPort& port)
{
	// The glyph function is called without a check, so the constructor must be given a real one.
	if(GTK::IDevice* device = port.getDevice())
		glyph(*device, getOwnRect(), state, primaryColor, secondaryColor);
}

void ColorMenuWidget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	WidgetBaseRenderer::updateColors(product, algorithm);
	// Comes after the base call so that the base cannot put visible colours back.
	if(!isEnabled())
		primaryColor = secondaryColor = kInvisibleWhite;
}

void OptionMenuValueUpDownWidget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	WidgetBaseRenderer::updateColors(product, algorithm);
	const bool stepping = product && product->getBehaviorState() == kInteractionStepping;
	drawer = stepping ? Glyphs::drawValueUpDownGlyph : Glyphs::drawOptionMenuGlyph;
	// Both end bits are saved before they are cleared, so the second test does not see what the
	// first one set. At-minimum alone becomes at-maximum alone, and both or neither stay
	// unchanged. A second swap of the same state would undo the first.
	const uint32 ends = state & (kStateAtMinimum | kStateAtMaximum);
	state &= ~(kStateAtMinimum | kStateAtMaximum);
	if(ends & kStateAtMinimum)
		state |= kStateAtMaximum;
	if(ends & kStateAtMaximum)
		state |= kStateAtMinimum;
}

void OptionMenuValueUpDownWidget::draw(GTK::ViewDrawPort& port)
{
	// An empty drawer would throw; it is set by construction, but a caller may clear it.
	if(!drawer)
		return;
	if(GTK::IDevice* device = port.getDevice())
		drawer(*device, getOwnRect(), state, primaryColor, secondaryColor);
}

// The constructor and destructor are defined here because the header just forward-declares the
// shape class that the reference pointer member has to release.
RemoveWidget::RemoveWidget() = default;
RemoveWidget::~RemoveWidget() = default;

// Sets state and colours itself without calling the base. Without an algorithm the earlier colours
// stay in use, while the background flag is still worked out afresh.
void RemoveWidget::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	showBackground = false;
	state = product ? product->getState() : 0;
	if(isEnabled())
	{
		showBackground = product && product->getBehaviorState() == kInteractionOverRemove;
		if(algorithm)
		{
			primaryColor = algorithm->getColorById(44);
			secondaryColor = algorithm->getColorById(42);
			backgroundColor = showBackground ? algorithm->getColorById(54) : 0;
		}
	}
	else if(algorithm)
	{
		primaryColor = algorithm->getColorById(45);
		secondaryColor = algorithm->getColorById(43);
	}
	// A clear flag keeps the old shape, undrawn.
	if(!showBackground)
		return;
	// Built anew on each update that shows the background, so it follows the current widget
	// rectangle.
	const Rect inset = insetByHeight(getOwnRect(), 0.15);
	GTK::ComplexShape::Description outline;
	GTK::ComplexShape::appendRectCorners(outline.corners, GTK::RoundRect(inset, 0));
	backgroundShape = Core::ReferencePtr<GTK::ComplexShape::ShapePoints>::adopt(new GTK::ComplexShape::ShapePoints(outline));
}

void RemoveWidget::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice* device = port.getDevice();
	if(!device)
		return;
	// Both tests are needed, since the shape outlives the flag. The background goes first, under
	// the cross; at a height of 24 it is inset by 3 and the cross by 2.
	if(backgroundShape && showBackground)
	{
		GTK::ComplexShape::Renderer renderer;
		renderer.fillColor = backgroundColor;
		renderer.draw(*device, *backgroundShape, Graphics::kDrawFill);
	}
	Glyphs::drawRemoveGlyph(*device, insetByHeight(getOwnRect(), 0.1), state, primaryColor, secondaryColor);
}

void NavTabWidgetBase::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	state = product ? product->getState() : 0;
	if(!algorithm)
		return;
	uint16 id = 133;
	if(state & kStateAtMaximum)
		id = (state & kStateVisible) ? 2 : 132;
	primaryColor = secondaryColor = algorithm->getColor(id);
}

void NavTabWidgetBase::updateLayout(IProduct* product)
{
	// Cleared first so that a missing product leaves an empty rectangle, not the previous one.
	glyphRect = Rect();
	if(product)
		product->getPartRect(Renderers::kWidgetPart, glyphRect);
}

void NavTabTopWidget::draw(GTK::ViewDrawPort& port)
{
	if(GTK::IDevice* device = port.getDevice())
		Glyphs::drawNavTabTopGlyph(*device, glyphRect, state, primaryColor, secondaryColor);
}

void ChoiceGlyphWidget::draw(GTK::ViewDrawPort& port)
{
	// Subclasses replace the glyph or the rectangle through these two virtual calls and share the
	// rest.
	if(GTK::IDevice* device = port.getDevice())
		chooseGlyph()(*device, chooseRect(), state, primaryColor, secondaryColor);
}

Glyphs::GlyphFunction CheckBoxPartialWidget::chooseGlyph() const
{
	// Chosen at draw time from the state bit, so there is no stored choice to refresh when the
	// state changes.
	return (state & kStateAtMaximum) ? Glyphs::drawCheckBoxGlyph : Glyphs::drawCheckBoxPartialGlyph;
}

} // namespace Quillmark::AppUI::Widgets
