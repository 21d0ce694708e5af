#pragma once
// A layout for control tests: it answers the gadget as the control's active area and places
// nothing, so the test sets the gadget's rectangle itself.

#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/layouts/ILayout.h"
#include "gui/appui/renderers/IRenderer.h"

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

} // namespace Quillmark::AppUI::Controls::ControlTesting
