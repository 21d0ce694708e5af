// Sequences of invalidations and scrolls as a window receives them: the pending list stays
// short, holds only finite non-empty rectangles inside its bounds, and pixel scrolls give whole
// pixels, whatever the numbers (huge, negative, not finite).

#include "ui/platform/ScrollGeometry.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;

namespace {

struct Reader
{
	const uint8_t* data;
	size_t size;

	bool more() const { return size > 0; }
	uint8_t byte()
	{
		if(!size)
			return 0;
		size--;
		return *data++;
	}
	// Small numbers mostly, raw doubles (including non-finite ones) sometimes.
	double number()
	{
		uint8_t kind = byte();
		if(kind < 200)
			return double(int8_t(byte())) * (kind % 4 + 1) / 2.0;
		double value = 0;
		uint8_t raw[sizeof(double)] = {};
		for(unsigned char& part : raw)
			part = byte();
		std::memcpy(&value, raw, sizeof value);
		return value;
	}
	Geometry::Rect rect() { return {{number(), number()}, {number(), number()}}; }
};

bool finite(const Geometry::Rect& rect)
{
	return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
	       std::isfinite(rect.size.height);
}

void check(const DirtyRects& list)
{
	if(list.count() > kMaxDirtyRects)
		std::abort();
	const Geometry::Rect& bounds = list.getBounds();
	// Far apart areas make the bounds' edges round away from their own: only moderate bounds
	// are compared exactly.
	bool exact = std::abs(bounds.origin.x) + std::abs(bounds.size.width) < 1e9 &&
	             std::abs(bounds.origin.y) + std::abs(bounds.size.height) < 1e9;
	for(uint32 index = 0; index < list.count(); index++)
	{
		const Geometry::Rect& rect = list.at(index);
		if(!finite(rect) || std::abs(rect.size.width) <= 0 || std::abs(rect.size.height) <= 0)
			std::abort();
		if(exact && (rect.left() < bounds.left() || rect.top() < bounds.top() || rect.right() > bounds.right() ||
		             rect.bottom() > bounds.bottom()))
		{
			std::fprintf(stderr, "outside the bounds: %g %g %g %g in %g %g %g %g\n", rect.origin.x, rect.origin.y,
			             rect.size.width, rect.size.height, bounds.origin.x, bounds.origin.y, bounds.size.width,
			             bounds.size.height);
			std::abort();
		}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	Reader input{data, size};
	DirtyRects list;
	std::vector<PendingScroll> scrolls;
	int steps = 0;
	while(input.more() && steps++ < 2000)
	{
		switch(input.byte() % 4)
		{
		case 0: addRectMerged(list, input.rect()); break;
		case 1:
		{
			Geometry::Point offset{input.number(), input.number()};
			shiftDirtyRects(list, offset, input.rect());
			break;
		}
		case 2:
		{
			Geometry::Point offset{input.number(), input.number()};
			recordScroll(scrolls, list, [](const Geometry::Rect&) {}, offset, input.rect());
			break;
		}
		default:
		{
			Geometry::Point offset{input.number(), input.number()};
			double scale = input.number();
			PixelScrollInfo info = computePixelScroll(offset, scale, input.rect());
			if(info.offset.x != std::trunc(info.offset.x) || info.offset.y != std::trunc(info.offset.y))
				std::abort();
			for(const Geometry::Rect& strip : info.exposed)
				if(!(strip.size.width >= 0) || !(strip.size.height >= 0))
					std::abort();
			break;
		}
		}
		check(list);
	}
	return 0;
}
