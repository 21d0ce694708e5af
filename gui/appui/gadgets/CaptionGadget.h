#pragma once
// Fills its rectangle with the caption colour (182) behind caption texts.

#include "graphics/gtk/Color.h"
#include "gui/appui/renderers/RendererBase.h"

namespace Quillmark::AppUI::Gadgets {

class CaptionGadget : public Renderers::RendererBase
{
public:
	uint8 getPart() const override { return Renderers::kGadgetPart; }
	uint16 getUpdateMask() const override { return 0x0A01; }
	void draw(GTK::ViewDrawPort& port) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~CaptionGadget() override = default;

	GTK::Color captionColor;
};

} // namespace Quillmark::AppUI::Gadgets
