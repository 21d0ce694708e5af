#pragma once
// A placeholder that crosses out the control's whole frame in gold. No creator makes one: it has
// no update mask of its own.

#include "gui/appui/renderers/RendererBase.h"

namespace Quillmark::AppUI::Gadgets {

class ErrorGadget : public Renderers::RendererBase
{
public:
	uint8 getPart() const override { return Renderers::kNoPart; }
	void draw(GTK::ViewDrawPort& port) override;
	void updateLayout(IProduct* product) override;

protected:
	~ErrorGadget() override = default;
};

} // namespace Quillmark::AppUI::Gadgets
