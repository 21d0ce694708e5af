// Feeds the window geometry of the GTK platform doubles and monitor tables from the input:
// placing a frame's corner on a monitor, refusing and saturating frames, the zoomed frame
// within size limits, zooming undecorated windows, client and backing conversions and back
// buffer sizes. Every call must return, and what it answers must keep its promises: corners on
// an area when one was found, sanitized frames finite with edges inside the int32 range.
//
// The input: a first byte with the monitor count (low 3 bits) and the window kind (high bits),
// then 8 doubles per monitor (frame and work area), then doubles for the calls.

#include "platform/gtk3/Gtk3FrameMath.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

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

Geometry::Rect readRect(const uint8_t*& data, size_t& size)
{
	const double x = readDouble(data, size);
	const double y = readDouble(data, size);
	const double w = readDouble(data, size);
	const double h = readDouble(data, size);
	return {{x, y}, {w, h}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	const uint8 head = data[0];
	data++;
	size--;
	const size_t monitorCount = head & 7;
	const uint8 kind = uint8(head >> 3);
	std::vector<MonitorArea> monitors;
	for(size_t index = 0; index < monitorCount; index++)
	{
		MonitorArea area;
		area.frame = readRect(data, size);
		area.workArea = readRect(data, size);
		monitors.push_back(area);
	}
	const int32 own = int32(readDouble(data, size) >= 0 ? monitorCount / 2 : -1);
	while(size > 0)
	{
		Geometry::Rect frame = readRect(data, size);
		double x = frame.origin.x;
		double y = frame.origin.y;
		double w = frame.size.width;
		double h = frame.size.height;
		if(sanitizeFrame(x, y, w, h))
		{
			constexpr double top = double(std::numeric_limits<int32>::max());
			if(!(std::isfinite(x) && std::isfinite(y) && w >= 0 && h >= 0 && x + w <= top && y + h <= top))
				std::abort();
		}
		const Geometry::Point corner = keepCornerOnScreen(kind, frame.origin.x, frame.origin.y, monitors, own);
		if(isFinitePoint(frame.origin) && !isFinitePoint(corner) && kind != 7)
		{
			// A finite corner stays finite unless a monitor itself is not.
			bool finiteMonitors = true;
			for(const MonitorArea& monitor : monitors)
				finiteMonitors = finiteMonitors && isFiniteRect(monitor.frame) && isFiniteRect(monitor.workArea);
			if(finiteMonitors)
				std::abort();
		}
		const Geometry::Rect limits = readRect(data, size);
		standardFrame(frame, limits.origin, std::signbit(limits.origin.x), limits.size);
		OwnZoomState zoom;
		checkZoomState(zoom, frame, limits);
		toggleZoom(zoom, frame, limits);
		toggleZoom(zoom, frame, limits);
		const double scale = readDouble(data, size);
		fromBacking(toBacking(frame, scale), scale);
		screenToClient(clientToScreen(frame.origin, limits.origin), limits.origin);
		int32 pixelWidth = 0;
		int32 pixelHeight = 0;
		if(backBufferPixelSize(frame.size, scale, pixelWidth, pixelHeight) &&
		   !(pixelWidth >= 1 && pixelHeight >= 1 && pixelWidth <= 32767 && pixelHeight <= 32767))
			std::abort();
	}
	return 0;
}
