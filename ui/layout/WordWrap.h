#pragma once
// The visible children like words of a paragraph: left to right in lines, as high as the
// tallest child, a new line wherever a child would stick out past the right edge. The width
// is shared out first as in a flow, so children that can shrink fit more of them on a line.

#include "ui/layout/Flow.h"

namespace Quillmark::UI::Layout {

class WordWrap : public Flow
{
public:
	static constexpr const char8* kTypeName = "UI::Layout::WordWrap";

	SizeLimits measure(const Input& input, const SizeLimits& own) override;
	Output arrange(const Input& input) override;

	// x: between neighbours of a line; y: between lines. Divider drags keep the flow's gap.
	Geometry::Point wrapGap;

private:
	void breakLines(const Geometry::Rect& line, double lineHeight, Scene& scene) const;
};

} // namespace Quillmark::UI::Layout
