#pragma once
// The bodies of colour controls, whose value is a packed colour: the rounded body filled with it
// and the small circle of a swatch, each outlined in a tone that stays visible on the colour.

#include "gui/appui/gadgets/GadgetBase.h"

namespace Quillmark::AppUI::Gadgets {

class ColorGadget : public ShapeGadgetBase
{
public:
	uint16 getUpdateMask() const override { return 0x0845; }
	// Gray 50 without a value; under the mouse 5 % towards the second contrast colour, while the
	// children keep contrasting with the unhovered colour.
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~ColorGadget() override = default;
};

// Without a value it keeps its last colours. It neither updates nor draws its children.
class ColorSwatchGadget : public Renderers::RendererGroup
{
public:
	uint8 getPart() const override { return Renderers::kGadgetPart; }
	uint16 getUpdateMask() const override { return 0x0845; }
	void draw(GTK::ViewDrawPort& port) override;
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

	uint32 getFillColor() const { return fillColor; }
	uint32 getFrameColor() const { return frameColor; }

protected:
	~ColorSwatchGadget() override = default;

	uint32 fillColor = 0;
	uint32 frameColor = 0;
	Rect swatchRect;
};

} // namespace Quillmark::AppUI::Gadgets
