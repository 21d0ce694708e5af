#pragma once
// The gadget is the renderer that draws a control's body (part 5): a button face, a value box,
// a dial, a tab. It is a renderer group, so the glyphs and symbols that sit on the body are its
// children, drawn after it and coloured against it. Most gadgets draw one outline: a rectangle
// shaped by the control's posture and rounding, filled and stroked with a shape style.

#include "graphics/gtk/ComplexShape.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/renderers/RendererGroup.h"

namespace Quillmark::AppUI {

namespace Colors {
class IAlgorithm;
}

namespace Gadgets {

// What a shape renderer applies before it draws, and the colour the children contrast with.
struct ShapeStyle
{
	// The record every gadget strokes with.
	static GTK::DashPattern solidDash()
	{
		GTK::DashPattern pattern;
		pattern.kind = GTK::DashPattern::kSolid;
		return pattern;
	}

	uint32 strokeColor = 0;
	uint32 fillColor = 0;
	GTK::DashPattern dashPattern = solidDash();
	double lineWidth = 1.0;
	// Graphics::DrawMode bits; 0 draws nothing.
	int32 drawMode = 0;
	bool antialias = true;
	uint32 contentColor = 0;
};

// The product's state bits that gadgets read beside those of the product's own list.
enum GadgetState : uint32
{
	kStateEmphasis = 0x40,
	kStateTextEntry = 0x100,
	// The control has an auxiliary command: switches cut a notch into their bottom edge.
	kStateAuxCommand = 0x10000,
};

class GadgetBase : public Renderers::RendererGroup
{
public:
	uint8 getPart() const override { return Renderers::kGadgetPart; }

protected:
	~GadgetBase() override = default;
};

class ShapeGadgetBase : public GadgetBase
{
public:
	// The creators' rounding: 0.1 unit.
	static Rounding defaultRounding() { return Rounding{kRoundingUnits, {0.1}}; }
	// Kind 1 above 0.0, kind 2 from 1 to 100, kind 3 above 0; no other kind.
	static bool isValidRounding(const Rounding& rounding);

	// The outline when there is one, then the children.
	void draw(GTK::ViewDrawPort& port) override;
	// The locale's gadget rounding when it is valid; then the children.
	void setup(IProduct* product, const CreatorParams& params) override;
	// The children, then the outline unless it is current.
	void updateLayout(IProduct* product) override;

	void setShapeStyle(const ShapeStyle& newStyle) { style = newStyle; }
	const ShapeStyle& getShapeStyle() const { return style; }
	const Rounding& getRounding() const { return rounding; }
	void setRounding(const Rounding& newRounding) { rounding = newRounding; }
	// Null until the first geometry update.
	const GTK::ComplexShape::ShapePoints* getShape() const { return shape.get(); }

protected:
	~ShapeGadgetBase() override = default;

	// True when the product's gadget rectangle, posture and the style's line width are those of
	// the last build (the line width compared exactly); else they become the cached ones.
	bool isShapeCurrent(IProduct* product);
	// From the own rectangle, the product's posture, the rounding and the line width.
	void rebuildShape(IProduct* product);
	// The children, then unless current the outline of the area with the rounding; notched, a
	// control with an aux command gets a notch of a seventh of the height in its bottom edge.
	void updateOutline(IProduct* product, const Rect& area, const Rounding& shapeRounding, bool notched = false);
	// The posture's rounded rectangle of the rectangle as a closed corner list.
	GTK::ComplexShape::CornerList makeCorners(const Rect& area, IProduct* product, const Rounding& shapeRounding) const;
	void setShape(GTK::ComplexShape::CornerList corners);
	// Stores the style, then colours the children against its content colour.
	void finishColors(IProduct* product, Colors::IAlgorithm* algorithm, const ShapeStyle& newStyle);

	ShapeStyle style;
	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> shape;
	Rect cachedRect;
	uint16 cachedPosture = 0;
	double cachedLineWidth = 0;
	Rounding rounding = defaultRounding();
};

} // namespace Gadgets
} // namespace Quillmark::AppUI
