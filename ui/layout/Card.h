#pragma once
// All children on the same area, one of them shown, like a deck of cards; the container
// takes the size of the shown card.

#include "ui/layout/LayoutBase.h"

namespace Quillmark::UI::Layout {

class Card : public LayoutBase
{
public:
	static constexpr const char8* kTypeName = "UI::Layout::Card";

	Card() = default;
	explicit Card(uint32 item) : item(item) {}

	SizeLimits measure(const Input& input, const SizeLimits& own) override;
	Output arrange(const Input& input) override;

	uint32 item = 0; // the shown child, in the order of the infos
};

} // namespace Quillmark::UI::Layout
