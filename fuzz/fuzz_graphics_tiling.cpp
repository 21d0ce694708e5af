// Feeds arbitrary destinations, clips, margins and bitmap sizes to the image tiling: every
// tiling type must end (no loop on empty tiles, negative sizes or huge destinations), send no
// piece that misses the clip, and never read or write outside a bitmap.
#include "fuzz/FuzzGraphics.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/ViewDrawPort.h"

#include <cstdint>
#include <cstring>

using namespace Quillmark;
using namespace Quillmark::GTK;

namespace {

// Counts the pieces it is asked to draw and checks that each meets the clip.
class PieceCounter : public PhysicalDevice
{
public:
	explicit PieceCounter(const Rect& clip) : PhysicalDevice(static_cast<IDeviceClient*>(nullptr)), tilingClip(clip) {}
	void drawBitmap(const Bitmap*, const Rect&, const Rect& destination, int32) override
	{
		bool meets = destination.left < tilingClip.right && destination.right > tilingClip.left &&
		             destination.top < tilingClip.bottom && destination.bottom > tilingClip.top;
		if((checkClip && !meets) || ++pieces > 1000000)
			__builtin_trap();
	}
	Rect tilingClip;
	bool checkClip = true;
	int64 pieces = 0;
};

struct Reader
{
	const uint8_t* data;
	size_t size;
	template <class T>
	T next()
	{
		T value{};
		size_t n = std::min(sizeof(T), size);
		std::memcpy(&value, data, n);
		data += n;
		size -= n;
		return value;
	}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzGraphics::installFactory())
		return 0;
	Reader in{data, size};
	uint8_t type = in.next<uint8_t>() % 14;
	uint8_t flags = in.next<uint8_t>();
	int32 width = in.next<uint8_t>() % 48, height = in.next<uint8_t>() % 48;
	Rect destination(in.next<int32>(), in.next<int32>(), in.next<int32>(), in.next<int32>());
	Rect margins(in.next<int16_t>(), in.next<int16_t>(), in.next<int16_t>(), in.next<int16_t>());
	// The clip, the area that needs drawing, stays small so that a run stays short; the
	// destination may lie anywhere.
	int32 cx = in.next<int16_t>() % 512, cy = in.next<int16_t>() % 512;
	Rect clip(cx, cy, cx + in.next<uint8_t>() % 200, cy + in.next<uint8_t>() % 200);

	Bitmap bitmap(width, height, 0, (flags & 1) ? 2.0 : 1.0);
	bitmap.colorize(Color(0xFF336699u), 0);
	auto counter = Core::ReferencePtr<PieceCounter>::adopt(new PieceCounter(clip));
	ImageTiling::draw(*counter, &bitmap, type, destination, clip, margins);
	ImageTiling::drawTiledFromOrigin(*counter, &bitmap, clip, {margins.left, margins.top});
	counter->checkClip = false; // fitting draws the whole picture, whatever the clip
	ImageTiling::drawScaled(*counter, &bitmap, destination, flags & 2);

	if(flags & 4)
	{
		// The same on a real, small canvas, through a port device.
		bool previous = ImageTiling::setRenderAtBitmapScale(flags & 8);
		Bitmap canvas(64, 64, 0, (flags & 16) ? 1.5 : 1.0);
		auto offscreen = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(&canvas));
		ViewDrawPort view(*offscreen, 0, 0, {0, 0, 64, 64});
		Rect small(clip.left % 64, clip.top % 64, clip.left % 64 + 32, clip.top % 64 + 32);
		ImageTiling::draw(*view.getDevice(), &bitmap, type, destination, small, margins);
		Rect opaque(0, 0, 64, 64);
		ImageTiling::getOpaqueBounds(&canvas, opaque, float(flags) / 255);
		ImageTiling::setRenderAtBitmapScale(previous);
	}
	return 0;
}
