#pragma once
// The layout every product starts with: it places nothing and asks for a new pass only after a
// size change. No type chooses the empty layout, which answers the same.

#include "gui/appui/layouts/LayoutBase.h"

namespace Quillmark::AppUI::Layouts {

class LayoutNull : public LayoutBase
{
public:
	void layout() override {}
	uint8 getPrimaryPart() override { return 0; }
	uint16 getDirtyMask() override { return 0x200; }
	bool getWishSize(Point&) override { return false; }

protected:
	~LayoutNull() override = default;
};

class LayoutEmpty : public LayoutNull
{
protected:
	~LayoutEmpty() override = default;
};

} // namespace Quillmark::AppUI::Layouts
