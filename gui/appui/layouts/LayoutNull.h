#pragma once
// The layout every product starts with: it places nothing and asks for a new pass only after a
// size change.

#include "gui/appui/layouts/ILayout.h"

#include <atomic>

namespace Quillmark::AppUI::Layouts {

class LayoutNull : public Core::ReferenceImpl<ILayout, std::atomic<int>>
{
public:
	void layout() override {}
	uint8 getPrimaryPart() override { return 0; }
	uint16 getDirtyMask() override { return 0x200; }
	bool getWishSize(Point&) override { return false; }
	void attach(IProduct*) override {}
	void setup(const CreatorParams&) override {}

protected:
	~LayoutNull() override = default;
};

} // namespace Quillmark::AppUI::Layouts
