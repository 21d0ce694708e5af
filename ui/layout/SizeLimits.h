#pragma once
// The size limits of a view or of a layout's content, and the spacings between a frame and
// its content.

#include "core/Geometry.h"

namespace Quillmark::UI {

// The maximum of new limits; stands for no limit.
constexpr double kNoMaximum = 1000000.0;

struct SizeLimits
{
	Geometry::Size size; // preferred
	Geometry::Size minSize;
	Geometry::Size maxSize{kNoMaximum, kNoMaximum};

	bool operator==(const SizeLimits& other) const
	{
		return size == other.size && minSize == other.minSize && maxSize == other.maxSize;
	}
	bool operator!=(const SizeLimits& other) const { return !(*this == other); }
};

struct Spacings
{
	Geometry::Size leading; // before the content along x and y
	Geometry::Size trailing; // after it

	bool operator==(const Spacings& other) const { return leading == other.leading && trailing == other.trailing; }
	bool operator!=(const Spacings& other) const { return !(*this == other); }
};

} // namespace Quillmark::UI
