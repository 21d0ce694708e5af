#pragma once
// The renderer that controls of the placeholder type "TODO" carry: it keeps its product while
// attached and draws nothing, so such a control looks as it would without it.

#include "gui/appui/renderers/RendererBase.h"

namespace Quillmark::AppUI::Renderers {

class DrawDebugLayoutRects : public RendererBase
{
public:
	uint16 getUpdateMask() const override { return 0x3c1; }
	uint8 getPart() const override { return kNoPart; }
	void attached(IProduct* given) override { product = given; }
	void removed(IProduct*) override { product = nullptr; }
	void draw(GTK::ViewDrawPort&) override {}

	IProduct* getProduct() const { return product; }

protected:
	~DrawDebugLayoutRects() override = default;

private:
	IProduct* product = nullptr;
};

} // namespace Quillmark::AppUI::Renderers
