#pragma once
// A layout for control tests: it answers the gadget as the control's active area and places
// nothing, so the test sets the rectangles of the parts itself; a renderer that only holds the
// rectangle of its part.

#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/layouts/ILayout.h"
#include "gui/appui/renderers/RendererBase.h"

#include <atomic>

namespace Quillmark::AppUI::Controls::ControlTesting {

class GadgetLayout : public Core::ReferenceImpl<Layouts::ILayout, std::atomic<int>>
{
public:
	void layout() override {}
	uint8 getPrimaryPart() override { return Renderers::kGadgetPart; }
	uint16 getDirtyMask() override { return 0; }
	bool getWishSize(Point&) override { return false; }
	void attach(IProduct*) override {}
	void setup(const CreatorParams&) override {}
};

class PartRenderer : public Renderers::RendererBase
{
public:
	explicit PartRenderer(uint8 part = Renderers::kGadgetPart) : part(part) {}
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return part; }
	void draw(GTK::ViewDrawPort&) override {}

private:
	uint8 part;
};

} // namespace Quillmark::AppUI::Controls::ControlTesting
