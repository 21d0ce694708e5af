#pragma once
// The panel divided into equal grid units across and down; every child with a grid mapping
// covers the units of its span, with a gap cut out between neighbouring cells. The grid does
// not measure its children: its limits are its own.

#include "ui/layout/LayoutBase.h"

namespace Quillmark::UI::Layout {

class Grid : public LayoutBase
{
public:
	static constexpr const char8* kTypeName = "UI::Layout::Grid";

	Grid() = default;
	explicit Grid(Geometry::IntSize dim) : dim(dim) {}
	Grid(Geometry::IntSize dim, Geometry::Point gap) : dim(dim), gap(gap) {}

	Output arrange(const Input& input) override;

	Geometry::IntSize dim{100, 100}; // grid units across and down
	Geometry::Point gap; // between cells, half from each side
};

} // namespace Quillmark::UI::Layout
