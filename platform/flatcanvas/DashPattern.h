#pragma once
// The line-style record handed to the draw device: a kind, a cap, two numbers and up to 12 dash
// lengths. What the fields mean to the graphics library is in docs/GRAPHICS.md; the toolkit only
// stores, compares and forwards them.

#include "base/Types.h"

#include <algorithm>

namespace Quillmark::GTK {

struct DashPattern
{
	static constexpr int32 kMaxDashes = 12;
	// The kind of the solid record; every other kind draws the dashes.
	static constexpr int32 kSolid = 2;

	int32 kind = 0;
	int32 cap = 0;
	double offset = 0;
	double reserved = 0;
	int32 count = 0;
	double lengths[kMaxDashes] = {};

	// The number of meaningful lengths: the count brought into 0 to 12.
	int32 usedCount() const { return std::clamp(count, 0, kMaxDashes); }

	// Fields, count and the meaningful lengths.
	bool operator==(const DashPattern& other) const
	{
		if(kind != other.kind || cap != other.cap || offset != other.offset || reserved != other.reserved ||
		   count != other.count)
			return false;
		for(int32 i = 0; i < usedCount(); i++)
			if(lengths[i] != other.lengths[i])
				return false;
		return true;
	}
	bool operator!=(const DashPattern& other) const { return !(*this == other); }

	static const DashPattern& solid()
	{
		static constexpr DashPattern record{kSolid};
		return record;
	}
	static const DashPattern& dotted()
	{
		static constexpr DashPattern record{0, 0, 0, 0, 2, {1.0, 1.0}};
		return record;
	}
};

} // namespace Quillmark::GTK
