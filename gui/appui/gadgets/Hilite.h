#pragma once
// A rounded highlight (part 7) that creators lay over a control beside its gadget: colour 32
// while the mouse is over the control, invisible otherwise; 1.5-pixel corners whatever the
// posture.

#include "graphics/gtk/ComplexShape.h"
#include "gui/appui/renderers/RendererBase.h"

namespace Quillmark::AppUI::Hilites {

class Hilite : public Renderers::RendererBase
{
public:
	uint8 getPart() const override { return Renderers::kHilitePart; }
	uint16 getUpdateMask() const override { return 0x0A11; }
	void draw(GTK::ViewDrawPort& port) override;
	// Rebuilds the outline at every pass: it is cheap and the rectangle is all it needs.
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

	const GTK::ComplexShape::Renderer& getShapeRenderer() const { return renderer; }
	const GTK::ComplexShape::ShapePoints* getShape() const { return shape.get(); }

protected:
	~Hilite() override = default;

	GTK::ComplexShape::Renderer renderer;
	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> shape;
};

} // namespace Quillmark::AppUI::Hilites
