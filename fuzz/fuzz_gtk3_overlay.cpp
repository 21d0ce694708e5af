// Feeds the overlay layers' frame alignment and the back-buffer strategy's scroll recording
// doubles from the input: every call must return, an aligned frame must cover the frame it was
// given (when that is finite and in range) with a size of whole device pixels, and the pending
// scrolls must stay one per scrolled area.
//
// The input: a scale, then records of a rectangle and an offset (six doubles each).

#include "platform/gtk3/BackBufferDrawStrategy.h"
#include "platform/gtk3/Gtk3OverlayLayer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Quillmark;
using namespace Quillmark::UI::Platform::Gtk3;

namespace {

double readDouble(const uint8_t*& data, size_t& size)
{
	double value = 0;
	const size_t taken = size < sizeof value ? size : sizeof value;
	std::memcpy(&value, data, taken);
	data += taken;
	size -= taken;
	return value;
}

bool inRange(double value)
{
	return std::isfinite(value) && std::fabs(value) < 1e9;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const double scale = readDouble(data, size);
	const double usable = std::isfinite(scale) && scale > 0 ? scale : 1.0;
	BackBufferDrawStrategy strategy(nullptr);
	size_t records = 0;
	while(size > 0 && records++ < 64)
	{
		const Geometry::Rect rect{{readDouble(data, size), readDouble(data, size)},
		                          {readDouble(data, size), readDouble(data, size)}};
		const Geometry::Point offset{readDouble(data, size), readDouble(data, size)};
		const Geometry::Rect aligned = Gtk3OverlayLayer::alignToPixels(rect, scale);
		const bool sane = inRange(rect.origin.x) && inRange(rect.origin.y) && inRange(rect.size.width) &&
		                  inRange(rect.size.height) && rect.size.width >= 0 && rect.size.height >= 0 && usable >= 1e-3 &&
		                  usable <= 1e3;
		if(sane)
		{
			const double slack = 1e-6 * (1 + std::fabs(rect.origin.x) + std::fabs(rect.origin.y) + rect.size.width +
			                             rect.size.height);
			if(aligned.origin.x > rect.origin.x + slack || aligned.origin.y > rect.origin.y + slack ||
			   aligned.origin.x + aligned.size.width < rect.origin.x + rect.size.width - slack ||
			   aligned.origin.y + aligned.size.height < rect.origin.y + rect.size.height - slack)
				std::abort();
			const double pixels = aligned.size.width * usable;
			if(std::fabs(pixels - std::round(pixels)) > 1e-3 * (1 + pixels))
				std::abort();
		}
		if(aligned.size.width < 0 || aligned.size.height < 0)
			std::abort();
		strategy.scroll([&strategy](const Geometry::Rect& strip) { strategy.addDirtyRect(strip); }, offset, rect);
		for(size_t first = 0; first < strategy.getPendingScrolls().size(); first++)
			for(size_t second = first + 1; second < strategy.getPendingScrolls().size(); second++)
				if(strategy.getPendingScrolls()[first].rect == strategy.getPendingScrolls()[second].rect)
					std::abort();
	}
	// Without a back buffer there is nothing to draw, and asking must not fail.
	strategy.draw({});
	return 0;
}
