#include "graphics/gtk/ImageTiling.h"

#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PixelIterator.h"
#include "graphics/gtk/Rounding.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Quillmark::GTK::ImageTiling {

namespace ImageTilingDetail {

std::atomic<bool> renderAtBitmapScale{false};

// Edges are computed in 64 bits: destinations and margins come from outside and may lie
// anywhere in the 32-bit range.
Rect rect64(int64 left, int64 top, int64 right, int64 bottom)
{
	auto clamp = [](int64 v) { return int32(std::clamp<int64>(v, INT32_MIN, INT32_MAX)); };
	return Rect(clamp(left), clamp(top), clamp(right), clamp(bottom));
}

bool meets(const Rect& a, const Rect& b)
{
	return !a.isEmpty() && a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

Rect intersection(const Rect& a, const Rect& b)
{
	return Rect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
}

// The remainder of a / m in 0 to m - 1; 0 for a modulus of 0 or less.
int64 floorMod(int64 a, int64 m)
{
	if(m <= 0)
		return 0;
	int64 r = a % m;
	return r < 0 ? r + m : r;
}

Graphics::RectF toRectF(const Rect& r)
{
	return {double(r.left), double(r.top), double(r.right) - r.left, double(r.bottom) - r.top};
}

// Margins as non-negative widths.
struct Margins
{
	int64 left, top, right, bottom;
	explicit Margins(const Rect& m)
	: left(std::max(0, m.left)), top(std::max(0, m.top)), right(std::max(0, m.right)), bottom(std::max(0, m.bottom))
	{
	}
};

// Takes pixels from the first margin, then the second, alternately (a margin at 0 is skipped),
// until both fit into the extent; in closed form, so that no extent can make it loop.
void shrinkMargins(int64& first, int64& second, int64 extent)
{
	int64 excess = first + second - std::max<int64>(extent, 0);
	if(excess <= 0)
		return;
	int64 fromFirst = (excess + 1) / 2, fromSecond = excess / 2;
	if(fromFirst > first)
	{
		fromFirst = first;
		fromSecond = excess - first;
	}
	else if(fromSecond > second)
	{
		fromSecond = second;
		fromFirst = excess - second;
	}
	first -= fromFirst;
	second -= fromSecond;
}

// The pattern fast path: the whole bitmap repeated by the draw device's pattern fill, clipped
// to the port's clip (narrowed by `clip` when given).
bool fillWithPattern(IDevice& device, const Bitmap* bitmap, const Rect& source, const Rect& destination,
                     const Rect* clip = nullptr)
{
	if(source != Rect(0, 0, bitmap->getWidth(), bitmap->getHeight()) || bitmap->getOriginalBitmap() != bitmap)
		return false;
	IPortDevice* port = device.asPortDevice();
	if(!port || !port->getPhysicalDevice())
		return false;
	Graphics::IDrawDevice* drawDevice = device.DEPRECATED_toDrawDevice(IDevice::PrepareMode(7));
	IPtr<Graphics::IDrawDevicePatternFill> pattern = queryInterfaceOf<Graphics::IDrawDevicePatternFill>(drawDevice);
	BitmapRepresentation representation = bitmap->getNearestRepresentation(device.getScale());
	if(!pattern || !representation)
		return false;
	Rect portClip;
	port->getPhysicalDevice()->getClipRect(portClip);
	if(clip)
		portClip = intersection(portClip, *clip);
	drawDevice->saveState();
	drawDevice->setClipRect(toRectF(portClip));
	tresult result = pattern->fillWithPattern(representation.bitmap, representation.scale, toRectF(destination));
	drawDevice->restoreState();
	return result == ResultOk;
}

// The clip narrowed to the device's own: nothing outside the latter shows.
Rect shownClip(IDevice& device, const Rect& clip)
{
	Rect deviceClip;
	device.getClipRect(deviceClip);
	return intersection(clip, deviceClip);
}

// The extent [near, far) of a repetition pulled in to the clip's [clipNear, clipFar) in whole
// steps of the tile: the tiles that meet the clip lie where they lay, and a destination far
// larger than the clip shrinks to the clip's size (the pattern fill places its pattern in the
// device's fixed-point coordinates, which a far origin overflows). False when nothing is left.
bool pullInToClip(int64& nearEdge, int64& farEdge, int64 clipNear, int64 clipFar, int64 tile)
{
	if(clipNear > nearEdge)
		nearEdge += (clipNear - nearEdge) / tile * tile;
	if(farEdge > clipFar)
	{
		const int64 end = nearEdge + (std::max<int64>(clipFar - nearEdge, 0) + tile - 1) / tile * tile;
		farEdge = std::min(farEdge, end);
	}
	return farEdge > nearEdge;
}

// Repeats the source left to right over the destination, the last repetition narrowed to its
// left part. Repetitions that miss the clip are not sent.
void tileSectionHoriz(IDevice& device, const Bitmap* bitmap, const Rect& source, const Rect& destination, const Rect& clip)
{
	int64 w = widthOf(source);
	if(w <= 0)
		return;
	const Rect reach = shownClip(device, clip);
	int64 x = destination.left, right = destination.right;
	if(!pullInToClip(x, right, reach.left, reach.right, w))
		return;
	if(fillWithPattern(device, bitmap, source, rect64(x, destination.top, right, destination.bottom)))
		return;
	int64 stop = std::min<int64>(right, reach.right);
	for(; x <= right - w && x < stop; x += w)
		drawSection(device, bitmap, source, rect64(x, destination.top, x + w, destination.bottom));
	if(x < right && x < stop)
		drawSection(device, bitmap, rect64(source.left, source.top, source.left + (right - x), source.bottom),
		            rect64(x, destination.top, right, destination.bottom));
}

void tileSectionVerti(IDevice& device, const Bitmap* bitmap, const Rect& source, const Rect& destination, const Rect& clip)
{
	int64 h = heightOf(source);
	if(h <= 0)
		return;
	const Rect reach = shownClip(device, clip);
	int64 y = destination.top, bottom = destination.bottom;
	if(!pullInToClip(y, bottom, reach.top, reach.bottom, h))
		return;
	if(fillWithPattern(device, bitmap, source, rect64(destination.left, y, destination.right, bottom)))
		return;
	int64 stop = std::min<int64>(bottom, reach.bottom);
	for(; y <= bottom - h && y < stop; y += h)
		drawSection(device, bitmap, source, rect64(destination.left, y, destination.right, y + h));
	if(y < bottom && y < stop)
		drawSection(device, bitmap, rect64(source.left, source.top, source.right, source.top + (bottom - y)),
		            rect64(destination.left, y, destination.right, bottom));
}

// Along one axis of a stretched picture: the source points [first, last) whose pixels land in
// the shown part [shownNear, shownFar) of the destination [near, far), one more on each side for
// the smoothing to read, and where the whole stretch puts them. The whole source where the
// picture is shrunk along the axis, for then many source pixels blend into one.
struct StretchedSpan
{
	int64 first = 0, last = 0;
	double placedNear = 0, placedExtent = 0;

	StretchedSpan(int64 points, int64 nearEdge, int64 farEdge, int64 shownNear, int64 shownFar)
	{
		const int64 extent = farEdge - nearEdge;
		last = points;
		if(extent > points)
		{
			// In whole numbers: offsets between int32 edges times a side below 2^31 stay below 2^63.
			first = std::max<int64>((shownNear - nearEdge) * points / extent - 1, 0);
			last = std::min<int64>(((shownFar - nearEdge) * points + extent - 1) / extent + 1, points);
		}
		const double step = double(extent) / double(points);
		placedNear = double(nearEdge) + double(first) * step;
		placedExtent = double(last - first) * step;
	}
};

// The stretched picture where its destination reaches beyond the part that shows: only the
// source pixels that land there are copied and drawn, placed where the whole stretch puts them,
// so that the shown pixels come out as drawing the whole would make them while the work goes by
// the shown part. False where it cannot be drawn so; the caller draws the whole.
bool drawStretchedPart(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& shown)
{
	const int64 w = bitmap->getWidth(), h = bitmap->getHeight();
	if(w <= 0 || h <= 0 || shown.isEmpty())
		return false;
	const StretchedSpan across(w, destination.left, destination.right, shown.left, shown.right);
	const StretchedSpan down(h, destination.top, destination.bottom, shown.top, shown.bottom);
	BitmapRepresentation representation = bitmap->getNearestRepresentation(device.getScale());
	IPtr<Graphics::IBitmapCopier> copier = queryInterfaceOf<Graphics::IBitmapCopier>(queryHiDPIBitmapDrawing());
	if(!representation || !copier)
		return false;
	const double s = representation.scale;
	IPtr<Graphics::IPlatformBitmap> copy = owned(copier->copyRect(
	    representation.bitmap, {double(across.first) * s, double(down.first) * s, double(across.last - across.first) * s,
	                            double(down.last - down.first) * s}));
	if(!copy)
		return false;
	Bitmap part(copy, s);
	part.setSize(int32(across.last - across.first), int32(down.last - down.first));
	const Graphics::RectF placed{across.placedNear, down.placedNear, across.placedExtent, down.placedExtent};
	const double alpha = bitmap->getAlpha();
	device.drawWithDevice(false, [&](Graphics::IDrawDevice& drawDevice) {
		drawDevice.saveState();
		drawDevice.setClipRect(toRectF(shown));
		part.drawStretched(&drawDevice, placed, alpha, Graphics::kInterpolationLinear);
		drawDevice.restoreState();
	});
	return true;
}

// A piece drawn only when its destination meets the clip.
void piece(IDevice& device, const Bitmap* bitmap, const Rect& source, const Rect& destination, const Rect& clip,
           OwnedBitmap* slot = nullptr)
{
	if(meets(destination, clip))
		drawSection(device, bitmap, source, destination, slot);
}

// Repeats a band's source from x0 in steps of the tile width up to x1, the last repetition
// narrowed; only repetitions that meet the clip are sent.
void repeatAcross(IDevice& device, const Bitmap* bitmap, int64 sourceLeft, int64 sourceTop, int64 tileWidth,
                  int64 sourceBottom, int64 x0, int64 x1, int64 top, int64 bottom, const Rect& clip)
{
	if(tileWidth <= 0)
		return;
	int64 x = x0;
	if(clip.left > x)
		x += (int64(clip.left) - x) / tileWidth * tileWidth;
	for(; x < x1 && x < clip.right; x += tileWidth)
	{
		int64 width = std::min(tileWidth, x1 - x);
		piece(device, bitmap, rect64(sourceLeft, sourceTop, sourceLeft + width, sourceBottom), rect64(x, top, x + width, bottom),
		      clip);
	}
}

// Draws into an intermediate bitmap at the bitmap's own scale when the switch is on and that
// scale differs from the device's; the bitmap is drawn into the destination at the end. It
// covers the destination's part inside the clip.
class RenderScope
{
public:
	RenderScope(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip)
	: device(device), destination(destination), clip(clip)
	{
		if(!renderAtBitmapScale.load())
			return;
		double deviceScale = device.getScale();
		scale = bitmap->getNearestRepresentation(deviceScale).scale;
		if(!(scale > 0) || scale == deviceScale)
			return;
		// Only the part that needs drawing: the picture is clipped to it in the end anyway, and a
		// bitmap of a whole large destination could exhaust memory.
		Rect visible = intersection(destination, clip);
		if(visible.isEmpty())
			return;
		originX = std::floor(visible.left * scale);
		originY = std::floor(visible.top * scale);
		double width = std::ceil(visible.right * scale) - originX, height = std::ceil(visible.bottom * scale) - originY;
		Graphics::IHiDPIBitmapDrawing* service = queryHiDPIBitmapDrawing();
		IPtr<Graphics::IPlatformBitmap> pixels = service ? owned(service->createBitmap(width, height)) : IPtr<Graphics::IPlatformBitmap>();
		if(!pixels)
			return;
		intermediate = std::make_unique<Bitmap>(pixels, scale);
		offscreen = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(intermediate.get()));
		if(DrawPort* port = offscreen->getDrawPort())
			port->concatTransform({1, 0, 0, 1, -originX / scale, -originY / scale});
		offscreen->setClipRect(intersection(destination, clip));
	}
	RenderScope(const RenderScope&) = delete;
	RenderScope& operator=(const RenderScope&) = delete;

	~RenderScope()
	{
		if(!offscreen)
			return;
		offscreen.reset();
		Graphics::RectF placed{originX / scale, originY / scale, 0, 0};
		double w, h;
		intermediate->getDefaultRepresentation().bitmap->getPixelSize(w, h);
		placed.width = w / scale;
		placed.height = h / scale;
		Rect visible = intersection(destination, clip);
		auto drawOnce = [&](Graphics::IDrawDevice& drawDevice) {
			drawDevice.setClipRect(toRectF(visible));
			intermediate->drawStretched(&drawDevice, placed, 1.0, Graphics::kInterpolationLinear);
		};
		device.drawWithDevice(false, drawOnce);
	}

	IDevice& target() { return offscreen ? *offscreen : device; }

private:
	IDevice& device;
	Rect destination;
	Rect clip;
	double scale = 0;
	double originX = 0;
	double originY = 0;
	std::unique_ptr<Bitmap> intermediate;
	Core::ReferencePtr<Offscreen> offscreen;
};

// The border parts (and the centre) of a stretched nine-part drawing.
void drawScaledMarginParts(IDevice& device, const Bitmap* bitmap, const Rect& d, const Rect& clip, const Margins& m,
                           bool withCentre, ScaledPartsCache* cache)
{
	int64 w = bitmap->getWidth(), h = bitmap->getHeight();
	int64 il = d.left + m.left, it = d.top + m.top, ir = d.right - m.right, ib = d.bottom - m.bottom;
	Rect inner = rect64(il, it, ir, ib);
	bool clipInside = clip.left >= inner.left && clip.top >= inner.top && clip.right <= inner.right && clip.bottom <= inner.bottom;
	auto slot = [cache](OwnedBitmap ScaledPartsCache::*member) { return cache ? &(cache->*member) : nullptr; };
	if(!clipInside)
	{
		piece(device, bitmap, rect64(0, 0, m.left, m.top), rect64(d.left, d.top, il, it), clip);
		piece(device, bitmap, rect64(m.left, 0, w - m.right, m.top), rect64(il, d.top, ir, it), clip, slot(&ScaledPartsCache::topEdge));
		piece(device, bitmap, rect64(w - m.right, 0, w, m.top), rect64(ir, d.top, d.right, it), clip);
		piece(device, bitmap, rect64(w - m.right, m.top, w, h - m.bottom), rect64(ir, it, d.right, ib), clip,
		      slot(&ScaledPartsCache::rightEdge));
		piece(device, bitmap, rect64(w - m.right, h - m.bottom, w, h), rect64(ir, ib, d.right, d.bottom), clip);
		piece(device, bitmap, rect64(m.left, h - m.bottom, w - m.right, h), rect64(il, ib, ir, d.bottom), clip,
		      slot(&ScaledPartsCache::bottomEdge));
		piece(device, bitmap, rect64(0, h - m.bottom, m.left, h), rect64(d.left, ib, il, d.bottom), clip);
		piece(device, bitmap, rect64(0, m.top, m.left, h - m.bottom), rect64(d.left, it, il, ib), clip,
		      slot(&ScaledPartsCache::leftEdge));
	}
	if(withCentre)
		piece(device, bitmap, rect64(m.left, m.top, w - m.right, h - m.bottom), inner, clip, slot(&ScaledPartsCache::centre));
}

} // namespace ImageTilingDetail

bool setRenderAtBitmapScale(bool on)
{
	return ImageTilingDetail::renderAtBitmapScale.exchange(on);
}

void drawSection(IDevice& device, const Bitmap* bitmap, const Rect& source, const Rect& destination, OwnedBitmap* cacheSlot)
{
	if(!bitmap)
		return;
	if(widthOf(source) == widthOf(destination) && heightOf(source) == heightOf(destination))
	{
		device.drawBitmap(bitmap, source, destination, 0);
		return;
	}
	if(source.isEmpty() || destination.isEmpty())
		return;
	BitmapRepresentation representation = bitmap->getNearestRepresentation(device.getScale());
	IPtr<Graphics::IBitmapCopier> copier = queryInterfaceOf<Graphics::IBitmapCopier>(queryHiDPIBitmapDrawing());
	if(!representation || !copier)
		return;
	double s = representation.scale;
	auto copySection = [&]() {
		return owned(copier->copyRect(representation.bitmap, {source.left * s, source.top * s, widthOf(source) * s,
		                                                      heightOf(source) * s}));
	};
	OwnedBitmap made;
	const Bitmap* section = nullptr;
	if(cacheSlot && *cacheSlot && (*cacheSlot)->getWidth() == widthOf(source) &&
	   (*cacheSlot)->getHeight() == heightOf(source))
	{
		if(!(*cacheSlot)->getRepresentationForScale(s))
			if(IPtr<Graphics::IPlatformBitmap> copy = copySection())
				(*cacheSlot)->addRepresentation(copy, s);
		section = cacheSlot->get();
	}
	else
	{
		if(cacheSlot)
			cacheSlot->reset();
		IPtr<Graphics::IPlatformBitmap> copy = copySection();
		if(!copy)
			return;
		made.reset(new Bitmap(copy, s));
		made->setSize(int32(widthOf(source)), int32(heightOf(source)));
		made->setAlpha(bitmap->getAlpha());
		section = made.get();
		if(cacheSlot)
			*cacheSlot = std::move(made);
	}
	device.drawBitmap(section, Rect(0, 0, section->getWidth(), section->getHeight()), destination, 0);
}

void drawScaled(IDevice& device, const Bitmap* bitmap, const Rect& destination, bool enlarge)
{
	if(!bitmap)
		return;
	int64 w = bitmap->getWidth(), h = bitmap->getHeight();
	int64 W = widthOf(destination), H = heightOf(destination);
	// An empty bitmap has nothing to fit (and would divide by zero).
	if(w <= 0 || h <= 0 || W <= 0 || H <= 0)
		return;
	Rect whole(0, 0, int32(w), int32(h));
	if(!enlarge && W >= w && H >= h)
	{
		int64 x = destination.left + (W - w) / 2, y = destination.top + (H - h) / 2;
		drawSection(device, bitmap, whole, ImageTilingDetail::rect64(x, y, x + w, y + h));
		return;
	}
	Rect fitted;
	if(h * W / w > H)
	{
		int64 width = w * H / h, x = destination.left + (W - width) / 2;
		fitted = ImageTilingDetail::rect64(x, destination.top, x + width, destination.bottom);
	}
	else
	{
		int64 height = h * W / w, y = destination.top + (H - height) / 2;
		fitted = ImageTilingDetail::rect64(destination.left, y, destination.right, y + height);
	}
	drawSection(device, bitmap, whole, fitted);
}

void drawStretched(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip)
{
	using namespace ImageTilingDetail;
	if(!bitmap)
		return;
	const Rect shown = intersection(destination, shownClip(device, clip));
	if(shown != destination && !destination.isEmpty())
	{
		if(shown.isEmpty() || drawStretchedPart(device, bitmap, destination, shown))
			return;
	}
	drawSection(device, bitmap, Rect(0, 0, bitmap->getWidth(), bitmap->getHeight()), destination);
}

void drawTiledHoriz(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip)
{
	if(!bitmap || !ImageTilingDetail::meets(destination, clip))
		return;
	ImageTilingDetail::tileSectionHoriz(device, bitmap, Rect(0, 0, bitmap->getWidth(), heightOf(destination)),
	                                    destination, clip);
}

void drawTiledVerti(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& clip)
{
	if(!bitmap || !ImageTilingDetail::meets(destination, clip))
		return;
	ImageTilingDetail::tileSectionVerti(device, bitmap, Rect(0, 0, widthOf(destination), bitmap->getHeight()),
	                                    destination, clip);
}

void drawTiled(IDevice& device, const Bitmap* bitmap, const Rect& wholeArea, const Rect& wantedClip)
{
	if(!bitmap)
		return;
	int64 w = bitmap->getWidth(), h = bitmap->getHeight();
	if(w <= 0 || h <= 0)
		return;
	// The work goes by what shows: the area is pulled in to the clip in whole tiles.
	const Rect clip = ImageTilingDetail::shownClip(device, wantedClip);
	int64 areaLeft = wholeArea.left, areaRight = wholeArea.right, areaTop = wholeArea.top, areaBottom = wholeArea.bottom;
	if(!ImageTilingDetail::pullInToClip(areaLeft, areaRight, clip.left, clip.right, w) ||
	   !ImageTilingDetail::pullInToClip(areaTop, areaBottom, clip.top, clip.bottom, h))
		return;
	const Rect area = ImageTilingDetail::rect64(areaLeft, areaTop, areaRight, areaBottom);
	if(ImageTilingDetail::fillWithPattern(device, bitmap, Rect(0, 0, int32(w), int32(h)), area, &clip))
		return;
	int64 left = std::max(area.left, clip.left);
	int64 x0 = left - ImageTilingDetail::floorMod(left - area.left, w);
	int64 x1 = std::max<int64>(left, std::min(area.right, clip.right));
	int64 end = std::max<int64>(std::max(area.top, clip.top), std::min(area.bottom, clip.bottom));
	int64 y = area.top;
	// Rows wholly above the clip would be skipped one by one: they are passed over at once.
	if(clip.top > y)
		y += (int64(clip.top) - y) / h * h;
	for(; y + h <= end; y += h)
		if(y + h >= clip.top && y <= clip.bottom)
			drawTiledHoriz(device, bitmap, ImageTilingDetail::rect64(x0, y, x1, y + h), clip);
	if(y < end && y <= clip.bottom)
		drawTiledHoriz(device, bitmap, ImageTilingDetail::rect64(x0, y, x1, end), clip);
}

void drawTiledMarginHoriz(IDevice& device, const Bitmap* bitmap, const Rect& d, const Rect& clip, const Rect& margins)
{
	if(!bitmap)
		return;
	ImageTilingDetail::Margins m(margins);
	ImageTilingDetail::shrinkMargins(m.left, m.right, widthOf(d));
	int64 w = bitmap->getWidth(), height = heightOf(d);
	ImageTilingDetail::piece(device, bitmap, ImageTilingDetail::rect64(0, 0, m.left, height), ImageTilingDetail::rect64(d.left, d.top, d.left + m.left, d.bottom), clip);
	Rect middle = ImageTilingDetail::rect64(d.left + m.left, d.top, d.right - m.right, d.bottom);
	if(ImageTilingDetail::meets(middle, clip))
		ImageTilingDetail::tileSectionHoriz(device, bitmap, ImageTilingDetail::rect64(m.left, 0, w - m.right, height), middle, clip);
	ImageTilingDetail::piece(device, bitmap, ImageTilingDetail::rect64(w - m.right, 0, w, height), ImageTilingDetail::rect64(d.right - m.right, d.top, d.right, d.bottom),
	                         clip);
}

void drawTiledMarginVerti(IDevice& device, const Bitmap* bitmap, const Rect& d, const Rect& clip, const Rect& margins)
{
	if(!bitmap)
		return;
	ImageTilingDetail::Margins m(margins);
	ImageTilingDetail::shrinkMargins(m.top, m.bottom, heightOf(d));
	int64 h = bitmap->getHeight(), width = widthOf(d);
	ImageTilingDetail::piece(device, bitmap, ImageTilingDetail::rect64(0, 0, width, m.top), ImageTilingDetail::rect64(d.left, d.top, d.right, d.top + m.top), clip);
	Rect middle = ImageTilingDetail::rect64(d.left, d.top + m.top, d.right, d.bottom - m.bottom);
	if(ImageTilingDetail::meets(middle, clip))
		ImageTilingDetail::tileSectionVerti(device, bitmap, ImageTilingDetail::rect64(0, m.top, width, h - m.bottom), middle, clip);
	ImageTilingDetail::piece(device, bitmap, ImageTilingDetail::rect64(0, h - m.bottom, width, h),
	                         ImageTilingDetail::rect64(d.left, d.bottom - m.bottom, d.right, d.bottom), clip);
}

void drawTiledMarginArea(IDevice& device, const Bitmap* bitmap, const Rect& destination, const Rect& wantedClip,
                         const Rect& margins)
{
	using namespace ImageTilingDetail;
	if(!bitmap)
		return;
	// The work goes by what shows, whatever clip the caller gives.
	const Rect clip = shownClip(device, wantedClip);
	Margins m(margins);
	int64 w = bitmap->getWidth(), h = bitmap->getHeight();
	int64 tw = w - m.left - m.right, th = h - m.top - m.bottom;
	// The destination is pulled in to the clip in whole tile steps: what is left draws the same.
	int64 left = destination.left, top = destination.top, right = destination.right, bottom = destination.bottom;
	if(left < clip.left - m.left)
		left = clip.left - m.left - floorMod(clip.left - m.left - left, tw);
	if(top < clip.top - m.top)
		top = clip.top - m.top - floorMod(clip.top - m.top - top, th);
	if(right > clip.right + m.right)
		right = clip.right + m.right + floorMod(right - clip.right - m.right, tw);
	if(bottom > clip.bottom + m.bottom)
		bottom = clip.bottom + m.bottom + floorMod(bottom - clip.bottom - m.bottom, th);

	RenderScope scope(device, bitmap, destination, clip);
	IDevice& target = scope.target();
	int64 innerLeft = left + m.left, innerRight = right - m.right;
	// A band: its two corners and its edge repeated between them.
	auto band = [&](int64 sourceTop, int64 sourceBottom, int64 y0, int64 y1) {
		if(!ImageTilingDetail::meets(ImageTilingDetail::rect64(left, y0, right, y1), clip))
			return;
		piece(target, bitmap, ImageTilingDetail::rect64(0, sourceTop, m.left, sourceBottom), ImageTilingDetail::rect64(left, y0, innerLeft, y1), clip);
		repeatAcross(target, bitmap, m.left, sourceTop, tw, sourceBottom, innerLeft, innerRight, y0, y1, clip);
		piece(target, bitmap, ImageTilingDetail::rect64(w - m.right, sourceTop, w, sourceBottom), ImageTilingDetail::rect64(innerRight, y0, right, y1), clip);
	};
	band(0, m.top, top, top + m.top);
	int64 middleTop = top + m.top, middleBottom = bottom - m.bottom;
	if(th > 0 && ImageTilingDetail::meets(ImageTilingDetail::rect64(left, middleTop, right, middleBottom), clip))
	{
		int64 y = middleTop;
		if(clip.top > y)
			y += (int64(clip.top) - y) / th * th;
		for(; y < middleBottom && y < clip.bottom; y += th)
			band(m.top, m.top + std::min(th, middleBottom - y), y, y + std::min(th, middleBottom - y));
	}
	band(h - m.bottom, h, bottom - m.bottom, bottom);
}

void drawTiledMarginEdge(IDevice& device, const Bitmap* bitmap, const Rect& d, const Rect& wantedClip, const Rect& margins)
{
	using namespace ImageTilingDetail;
	if(!bitmap)
		return;
	const Rect clip = shownClip(device, wantedClip);
	Margins m(margins);
	shrinkMargins(m.left, m.right, widthOf(d));
	shrinkMargins(m.top, m.bottom, heightOf(d));
	int64 w = bitmap->getWidth(), h = bitmap->getHeight();
	int64 il = d.left + m.left, it = d.top + m.top, ir = d.right - m.right, ib = d.bottom - m.bottom;
	if(clip.left >= il && clip.top >= it && clip.right <= ir && clip.bottom <= ib)
		return;
	RenderScope scope(device, bitmap, d, clip);
	IDevice& target = scope.target();
	auto tiled = [&](bool horizontal, const Rect& source, const Rect& destination) {
		if(!ImageTilingDetail::meets(destination, clip))
			return;
		if(horizontal)
			tileSectionHoriz(target, bitmap, source, destination, clip);
		else
			tileSectionVerti(target, bitmap, source, destination, clip);
	};
	piece(target, bitmap, ImageTilingDetail::rect64(0, 0, m.left, m.top), ImageTilingDetail::rect64(d.left, d.top, il, it), clip);
	tiled(true, ImageTilingDetail::rect64(m.left, 0, w - m.right, m.top), ImageTilingDetail::rect64(il, d.top, ir, it));
	piece(target, bitmap, ImageTilingDetail::rect64(w - m.right, 0, w, m.top), ImageTilingDetail::rect64(ir, d.top, d.right, it), clip);
	tiled(false, ImageTilingDetail::rect64(w - m.right, m.top, w, h - m.bottom), ImageTilingDetail::rect64(ir, it, d.right, ib));
	piece(target, bitmap, ImageTilingDetail::rect64(w - m.right, h - m.bottom, w, h), ImageTilingDetail::rect64(ir, ib, d.right, d.bottom), clip);
	tiled(true, ImageTilingDetail::rect64(m.left, h - m.bottom, w - m.right, h), ImageTilingDetail::rect64(il, ib, ir, d.bottom));
	piece(target, bitmap, ImageTilingDetail::rect64(0, h - m.bottom, m.left, h), ImageTilingDetail::rect64(d.left, ib, il, d.bottom), clip);
	tiled(false, ImageTilingDetail::rect64(0, m.top, m.left, h - m.bottom), ImageTilingDetail::rect64(d.left, it, il, ib));
}

void drawScaledMarginArea(IDevice& device, const Bitmap* bitmap, const Rect& d, const Rect& clip, const Rect& margins,
                          ScaledPartsCache* cache)
{
	using namespace ImageTilingDetail;
	if(!bitmap)
		return;
	Margins m(margins);
	shrinkMargins(m.left, m.right, widthOf(d));
	shrinkMargins(m.top, m.bottom, heightOf(d));
	RenderScope scope(device, bitmap, d, clip);
	drawScaledMarginParts(scope.target(), bitmap, d, clip, m, true, cache);
}

void drawScaledMarginEdge(IDevice& device, const Bitmap* bitmap, const Rect& d, const Rect& clip, const Rect& margins)
{
	using namespace ImageTilingDetail;
	if(!bitmap)
		return;
	Margins m(margins);
	shrinkMargins(m.left, m.right, widthOf(d));
	shrinkMargins(m.top, m.bottom, heightOf(d));
	drawScaledMarginParts(device, bitmap, d, clip, m, false, nullptr);
}

void drawTiledFromOrigin(IDevice& device, const Bitmap* bitmap, const Rect& area, Point offset)
{
	if(!bitmap)
		return;
	int64 w = bitmap->getWidth(), h = bitmap->getHeight();
	if(w <= 0 || h <= 0)
		return;
	// Cells outside the device's clip would not show: the walk keeps to it.
	Rect deviceClip;
	device.getClipRect(deviceClip);
	Rect a = ImageTilingDetail::intersection(area, deviceClip);
	if(a.isEmpty())
		return;
	int64 startX = a.left - ImageTilingDetail::floorMod(int64(a.left) + offset.x, w);
	int64 startY = a.top - ImageTilingDetail::floorMod(int64(a.top) + offset.y, h);
	for(int64 y = startY; y < a.bottom; y += h)
		for(int64 x = startX; x < a.right; x += w)
		{
			Rect part = ImageTilingDetail::intersection(ImageTilingDetail::rect64(x, y, x + w, y + h), a);
			if(!part.isEmpty())
				drawSection(device, bitmap, ImageTilingDetail::rect64(part.left - x, part.top - y, part.right - x, part.bottom - y), part);
		}
}

void draw(IDevice& device, const Bitmap* bitmap, int32 type, const Rect& destination, const Rect& clip, const Rect& margins)
{
	switch(type)
	{
		case kTiledHoriz: drawTiledHoriz(device, bitmap, destination, clip); break;
		case kTiledVerti: drawTiledVerti(device, bitmap, destination, clip); break;
		case kThreePartsHoriz: drawTiledMarginHoriz(device, bitmap, destination, clip, margins); break;
		case kThreePartsVerti: drawTiledMarginVerti(device, bitmap, destination, clip, margins); break;
		case kTiled: drawTiled(device, bitmap, destination, clip); break;
		case kNinePartsTiled: drawTiledMarginArea(device, bitmap, destination, clip, margins); break;
		case kNinePartsTiledNoCentre: drawTiledMarginEdge(device, bitmap, destination, clip, margins); break;
		case kStretched:
			if(ImageTilingDetail::meets(destination, clip))
				drawStretched(device, bitmap, destination, clip);
			break;
		case kNinePartsStretched: drawScaledMarginArea(device, bitmap, destination, clip, margins); break;
		case kNinePartsStretchedNoCentre: drawScaledMarginEdge(device, bitmap, destination, clip, margins); break;
		default: break;
	}
}

void renderIntoBitmap(const Bitmap* source, Bitmap* target, int32 type, const Rect& margins)
{
	if(!source || !target)
		return;
	auto offscreen = Core::ReferencePtr<Offscreen>::adopt(new Offscreen(target));
	Rect whole(0, 0, target->getWidth(), target->getHeight());
	draw(*offscreen, source, type, whole, whole, margins);
}

void getOpaqueBounds(const Bitmap* bitmap, Rect& region, float threshold)
{
	if(!bitmap)
		return;
	BitmapRepresentation representation = bitmap->getDefaultRepresentation();
	if(!representation)
		return;
	uint8 limit = uint8(saturatingInt32(double(threshold) * 255));
	PixelIterator pixels(representation.bitmap, Graphics::kLockRead);
	Rect scan = ImageTilingDetail::intersection(region, Rect(0, 0, pixels.getWidth(), pixels.getHeight()));
	int32 left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
	for(int32 y = scan.top; y < scan.bottom; y++)
	{
		const uint8* row = pixels.rowStart(y);
		for(int32 x = scan.left; row && x < scan.right; x++)
			if(row[x * 4 + pixels.alphaOffset] > limit)
			{
				left = std::min(left, x);
				top = std::min(top, y);
				right = std::max(right, x + 1);
				bottom = std::max(bottom, y + 1);
			}
	}
	if(right > left)
		region = Rect(left, top, right, bottom);
}

} // namespace Quillmark::GTK::ImageTiling
