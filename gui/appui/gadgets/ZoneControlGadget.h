#pragma once
// The body of zone controls: invisible until the mouse comes over it, then a pad inset by 4
// pixels with corners of its own 0.1-unit rounding.

#include "gui/appui/gadgets/GadgetBase.h"

namespace Quillmark::AppUI::Gadgets {

class ZoneControlGadget : public ShapeGadgetBase
{
public:
	uint16 getUpdateMask() const override { return 0x0A55; }
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

protected:
	~ZoneControlGadget() override = default;
};

} // namespace Quillmark::AppUI::Gadgets
