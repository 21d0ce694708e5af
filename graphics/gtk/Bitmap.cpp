/*
 * Keeps a picture as a set of platform bitmaps, each with its scale, and draws the one that suits
 * the device. A bitmap either owns a plain set or has a provider that makes entries on demand and
 * remembers which scale answered which request. Drawing reads the device's scale, picks the
 * nearest entry and hands it to the device. Operations on pixels work on the default entry alone,
 * so entries at other scales keep their old pixels. The list of image codecs is fetched once and
 * shared.
 */
#include "graphics/gtk/Bitmap.h"

#include "base/ClassFactory.h"
#include "base/IList.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/PixelIterator.h"
#include "graphics/gtk/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quillmark::GTK {

namespace BitmapDetail {

Geometry::IntSize pixelSizeOf(Graphics::IPlatformBitmap* bitmap)
{
	double w = 0, h = 0;
	if(bitmap)
		bitmap->getPixelSize(w, h);
	return {saturatingInt32(w), saturatingInt32(h)};
}

// The size in points of a bitmap of that many pixels at the scale.
Geometry::IntSize pointSizeOf(Graphics::IPlatformBitmap* bitmap, double scale)
{
	double w = 0, h = 0;
	if(bitmap)
		bitmap->getPixelSize(w, h);
	// Rounded up, so that a partly covered point still counts: 25 pixels at scale 2 are 13 points.
	return {ceilInt32(w / scale), ceilInt32(h / scale)};
}

Graphics::RectF toRectF(const Rect& r)
{
	// The subtraction is done in double, because right minus left can overflow int32 for extreme
	// rectangles.
	return {double(r.left), double(r.top), double(r.right) - r.left, double(r.bottom) - r.top};
}

IPtr<IList>& codecList()
{
	static IPtr<IList> list;
	return list;
}

// Tells "not asked yet" from "asked without success"; the list is null in both cases.
bool codecsRequested = false;

} // namespace BitmapDetail

// ---- provider-backed representations ----

BitmapBase::ImplWithProvider::ImplWithProvider(IScaledBitmapProvider* provider, void* key) : provider(provider), key(key)
{
	if(provider)
	{
		Geometry::IntSize size = provider->getSize(key);
		width = size.width;
		height = size.height;
	}
}

void BitmapBase::ImplWithProvider::clearCache()
{
	// Both go together: a scale left in the map without its entry would be looked up and come back
	// empty. The size in points stays.
	scaleMap.clear();
	representations.clear();
}

BitmapRepresentation BitmapBase::ImplWithProvider::find(double scale) const
{
	for(const BitmapRepresentation& entry : representations)
		if(entry.scale == scale)
			return entry;
	return {};
}

bool BitmapBase::ImplWithProvider::createRepresentation(double scale)
{
	if(!provider)
		return false;
	if(scale < 0)
		scale = 1.0;
	IPtr<Graphics::IPlatformBitmap> bitmap = owned(provider->createBitmap(key, scale));
	if(!bitmap)
		return false;
	// A provider that gave no size gets it from its first bitmap: 64 x 32 pixels at scale 2 make
	// 32 x 16 points.
	if(width == 0 && height == 0)
	{
		Geometry::IntSize size = BitmapDetail::pointSizeOf(bitmap, scale);
		width = size.width;
		height = size.height;
	}
	representations.push_back({scale, bitmap});
	return true;
}

BitmapRepresentation BitmapBase::ImplWithProvider::getOrCreateRepresentation(double scale)
{
	for(const auto& [requested, resolved] : scaleMap)
		if(requested == scale)
			return resolved > 0 ? find(resolved) : BitmapRepresentation{};
	if(createRepresentation(scale))
	{
		scaleMap.push_back({scale, scale});
		return representations.back();
	}
	// A resolved scale of 0 records the failure, so the provider is not asked again for this scale
	// until the cache is cleared.
	scaleMap.push_back({scale, 0});
	return {};
}

BitmapRepresentation BitmapBase::ImplWithProvider::resolveNearRepresentation(double scale, double nearestScale)
{
	for(const auto& [requested, resolved] : scaleMap)
		if(requested == scale)
		{
			if(resolved == 0)
				return {};
			if(BitmapRepresentation entry = find(resolved))
				return entry;
		}
	if(!provider)
		return {};
	double resolved = provider->resolveScale(key, scale);
	// Written as a negation so that NaN is turned away along with zero and negative scales.
	if(!(resolved > 0))
		return {};
	scaleMap.push_back({scale, resolved});
	if(resolved != nearestScale && createRepresentation(resolved))
		return representations.back();
	return {};
}

// ---- representation access ----

BitmapRepresentation BitmapBase::getRepresentationForScale(double scale) const
{
	if(impl->representations.empty())
		impl->createRepresentation(scale);
	// A negative scale means any scale: the first entry that has a bitmap will do.
	for(const BitmapRepresentation& entry : impl->representations)
		if(scale >= 0 ? entry.scale == scale : (entry.scale == scale || entry.bitmap))
			return entry;
	if(impl->getProvider() && impl->createRepresentation(scale))
		return impl->representations.back();
	return {};
}

BitmapRepresentation BitmapBase::getNearestRepresentation(double scale) const
{
	const auto& list = impl->representations;
	// With no entry to compare, -1 is passed as the nearest scale; no positive answer equals it,
	// so the provider's scale is created.
	if(list.empty())
		return impl->resolveNearRepresentation(scale, -1);
	if(list.front().scale == scale)
		return list.front();
	const BitmapRepresentation* best = nullptr;
	double bestDistance = 0;
	for(const BitmapRepresentation& entry : list)
	{
		if(entry.scale == scale)
			return entry;
		double distance = std::abs(scale - entry.scale);
		// On equal distance the later entry wins: with 1 and 2 in that order and 1.5 wanted, 2 is
		// taken.
		if(!best || distance <= bestDistance)
		{
			best = &entry;
			bestDistance = distance;
		}
	}
	// Copied before the next call, which may append to the same vector and leave the pointer
	// dangling.
	BitmapRepresentation nearest = *best;
	if(BitmapRepresentation resolved = impl->resolveNearRepresentation(scale, nearest.scale))
		return resolved;
	return nearest;
}

BitmapRepresentation BitmapBase::getRepresentation(int32 index) const
{
	if(index < 0 || index >= int32(impl->representations.size()))
		return {};
	return impl->representations[size_t(index)];
}

void BitmapBase::addRepresentation(Graphics::IPlatformBitmap* bitmap, double scale)
{
	// Setting a bitmap by hand ends the provider's role: a plain set takes over size and flags,
	// the entries made so far are dropped, and only the new bitmap, if there is one, goes in.
	if(impl->getProvider())
	{
		auto plain = std::make_unique<Impl>();
		plain->width = impl->width;
		plain->height = impl->height;
		plain->flags = impl->flags;
		if(bitmap)
		{
			plain->representations.push_back({scale, bitmap});
			if(plain->width == 0 && plain->height == 0)
			{
				Geometry::IntSize size = BitmapDetail::pointSizeOf(bitmap, scale);
				plain->width = size.width;
				plain->height = size.height;
			}
		}
		// Done while the old implementation still exists; the move on the next line destroys it.
		impl->releaseProvider();
		impl = std::move(plain);
		return;
	}
	auto& list = impl->representations;
	for(auto entry = list.begin(); entry != list.end(); ++entry)
	{
		if(entry->scale != scale)
			continue;
		// An entry of the same scale is replaced, so a plain set gets no second one here; a null
		// bitmap removes it.
		if(bitmap)
			entry->bitmap = bitmap;
		else
		{
			list.erase(entry);
			// Without entries the size returns to zero, which lets the next bitmap added set it
			// again.
			if(list.empty())
				impl->width = impl->height = 0;
		}
		return;
	}
	if(!bitmap)
		return;
	if(impl->width == 0 && impl->height == 0)
	{
		Geometry::IntSize size = BitmapDetail::pointSizeOf(bitmap, scale);
		impl->width = size.width;
		impl->height = size.height;
	}
	list.push_back({scale, bitmap});
}

void BitmapBase::setSize(int32 width, int32 height)
{
	impl->width = width;
	impl->height = height;
}

void BitmapBase::setFlag(int32 bit, bool on)
{
	// The bit number wraps at 32, which keeps the shift defined: 33 means bit 1, and -1 means bit
	// 31.
	uint32 mask = 1u << (uint32(bit) % 32);
	impl->flags = on ? impl->flags | mask : impl->flags & ~mask;
}

bool BitmapBase::hasFlag(int32 bit) const
{
	return (impl->flags & (1u << (uint32(bit) % 32))) != 0;
}

void BitmapBase::setTransparentColorApplied(bool on)
{
	impl->flags = on ? impl->flags | kTransparentColorApplied : impl->flags & ~kTransparentColorApplied;
}

bool BitmapBase::clearProviderCache()
{
	// A plain bitmap keeps its entries, since nothing could make them again.
	if(!impl->getProvider())
		return false;
	impl->clearCache();
	return true;
}

// ---- construction ----

Bitmap::Bitmap(IScaledBitmapProvider* provider, void* key) : BitmapBase(std::make_unique<ImplWithProvider>(provider, key))
{
}

Bitmap::Bitmap(Graphics::IPlatformBitmap* bitmap, double scale)
{
	addRepresentation(bitmap, scale);
}

Bitmap::Bitmap(int32 width, int32 height, int32 option, double scale)
{
	Graphics::IHiDPIBitmapDrawing* service = queryHiDPIBitmapDrawing();
	if(!service || width <= 0 || height <= 0)
		return;
	// At least one pixel each way: a width of 1 at scale 0.5 would otherwise ask for half a pixel.
	IPtr<Graphics::IPlatformBitmap> bitmap =
	    owned(service->createBitmap(std::max(scale * width, 1.0), std::max(scale * height, 1.0)));
	if(!bitmap)
		return;
	addRepresentation(bitmap, scale);
	if(option != 0)
		if(BitmapRepresentation made = getDefaultRepresentation())
			if(IPtr<Graphics::IPlatformBitmapOptions> options = queryInterfaceOf<Graphics::IPlatformBitmapOptions>(made.bitmap))
				options->setOption(option);
}

Bitmap::Bitmap(const Bitmap& other)
: BitmapBase(other.impl->getProvider()
                 ? std::unique_ptr<Impl>(std::make_unique<ImplWithProvider>(other.impl->getProvider(), other.impl->getProviderKey()))
                 : std::make_unique<Impl>()),
  alpha(other.alpha)
{
	impl->width = other.impl->width;
	impl->height = other.impl->height;
	// Of the flags, only the mark for the applied transparent colour passes to the copy.
	impl->flags = other.impl->flags & kTransparentColorApplied;
	Graphics::IHiDPIBitmapDrawing* service = queryHiDPIBitmapDrawing();
	IPtr<Graphics::IBitmapCopier> copier = queryInterfaceOf<Graphics::IBitmapCopier>(service);
	// Without a copier the copy still has size, flags, alpha and any provider, but no entries of
	// its own yet.
	if(!copier)
		return;
	for(const BitmapRepresentation& entry : other.impl->representations)
	{
		IPtr<Graphics::IPlatformBitmap> copy;
		if(entry.bitmap)
		{
			double w, h;
			entry.bitmap->getPixelSize(w, h);
			copy = owned(copier->copyRect(entry.bitmap, {0, 0, w, h}));
		}
		// Added even when the copy is null, so that the entries keep the source's order and
		// scales.
		impl->representations.push_back({entry.scale, copy});
		if(impl->width == 0 && impl->height == 0 && copy)
		{
			Geometry::IntSize size = BitmapDetail::pointSizeOf(copy, entry.scale);
			impl->width = size.width;
			impl->height = size.height;
		}
	}
}

BitmapRepresentation Bitmap::takeDefaultRepresentation()
{
	// Fetched first, because the next call removes the entry at scale 1.0, and turns a
	// provider-backed bitmap into a plain, empty one.
	BitmapRepresentation result = getDefaultRepresentation();
	addRepresentation(nullptr, 1.0);
	return result;
}

Bitmap* Bitmap::getSubBitmap(const Rect& rect, double scale) const
{
	// Extents beyond int32 are refused here, before they are narrowed below.
	if(rect.isEmpty() || widthOf(rect) > INT32_MAX || heightOf(rect) > INT32_MAX || !getDefaultRepresentation())
		return nullptr;
	if(scale == -1)
		scale = impl->representations.empty() ? 0 : impl->representations.front().scale;
	int32 width = int32(widthOf(rect)), height = int32(heightOf(rect));
	OwnedBitmap sub(new Bitmap(width, height, saturatingInt32(scale), 1.0));
	if(!sub->getDefaultRepresentation())
		return nullptr;
	// Source and destination have the same size, so this takes the unscaled path and does not come
	// back to getSubBitmap.
	sub->drawFrom(this, rect, Rect(0, 0, width, height), 0);
	// The caller owns the result; on the early returns above, the holder frees it.
	return sub.release();
}

// ---- drawing ----

double getDeviceScale(Graphics::IDrawDevice* device)
{
	IPtr<Graphics::IDrawDeviceExt2> extension = queryInterfaceOf<Graphics::IDrawDeviceExt2>(device);
	Graphics::Transform m;
	if(!extension || extension->getTransform(m) != ResultOk)
		return 1.0;
	// Only an even scaling counts, mirrored or not: a = -2, d = 2 gives 2. Rotation, skew or
	// uneven factors give 1. The result can be 0 when both factors are 0.
	return std::abs(m.a) == std::abs(m.d) && m.b == 0 && m.c == 0 ? std::abs(m.a) : 1.0;
}

bool Bitmap::draw(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination, int32 mode) const
{
	if(mode == kDrawDesaturated)
		return drawDesaturated(device, source, destination);
	return drawWithAlpha(device, source, destination, mode, alpha);
}

// Three ways to draw: equal sizes go out unscaled, the whole bitmap is stretched directly, and a
// stretched part is first cut out into a bitmap of its own. The mode is not used here; draw has
// already split off the desaturated case.
bool Bitmap::drawWithAlpha(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination, int32,
                           double opacity) const
{
	if(!device)
		return false;
	if(widthOf(source) == widthOf(destination) && heightOf(source) == heightOf(destination))
		return drawAt(device, BitmapDetail::toRectF(source), {double(destination.left), double(destination.top)}, opacity);
	if(source.left == 0 && source.top == 0 && source.right == getWidth() && source.bottom == getHeight())
		return drawStretched(device, BitmapDetail::toRectF(destination), opacity, Graphics::kInterpolationLinear);
	OwnedBitmap sub(getSubBitmap(source, -1));
	if(!sub)
		return false;
	BitmapRepresentation representation = sub->getDefaultRepresentation();
	return representation &&
	       device->drawBitmap(representation.bitmap, BitmapDetail::toRectF(destination), opacity) == ResultOk;
}

bool Bitmap::drawAt(Graphics::IDrawDevice* device, const Graphics::RectF& source, Graphics::PointF destination,
                    double opacity) const
{
	// Drawing at zero opacity changes nothing and counts as success.
	if(nearlyZero(opacity))
		return true;
	IPtr<Graphics::IDrawDeviceExt2> extension = queryInterfaceOf<Graphics::IDrawDeviceExt2>(device);
	double deviceScale = getDeviceScale(device);
	BitmapRepresentation representation = getNearestRepresentation(deviceScale);
	if(!representation)
		return false;
	// Width and height are limited to the bitmap's: 300 asked of a bitmap 200 wide becomes 200.
	Graphics::RectF sourceRect{source.x, source.y, std::min(source.width, double(getWidth())),
	                           std::min(source.height, double(getHeight()))};
	if(representation.scale != 1.0 && extension)
		return extension->drawBitmapScaled(representation.bitmap, sourceRect, destination, representation.scale,
		                                   opacity) == ResultOk;
	return device->drawBitmapAt(representation.bitmap, sourceRect, destination, opacity) == ResultOk;
}

bool Bitmap::drawStretched(Graphics::IDrawDevice* device, const Graphics::RectF& destination, double opacity,
                           int32 interpolation) const
{
	if(nearlyZero(opacity))
		return true;
	double deviceScale = getDeviceScale(device);
	BitmapRepresentation representation = getNearestRepresentation(deviceScale);
	if(!representation)
		return false;
	// The interpolation mode and the transform set below last for this drawing only; restoreState
	// takes them back.
	device->saveState();
	if(IPtr<Graphics::IBitmapInterpolationDrawing> interpolating =
	       queryInterfaceOf<Graphics::IBitmapInterpolationDrawing>(device))
		interpolating->setInterpolationMode(interpolation);
	Graphics::RectF placed = destination;
	if(representation.scale != 1.0 && deviceScale != 0)
	{
		// Placed in device pixels, so that the representation's pixels land on pixels.
		device->concatTransform({1 / deviceScale, 0, 0, 1 / deviceScale, 0, 0});
		// At device scale 2, x 10 and width 50 become 20 and 100; the transform halves them again,
		// so the place on the device is unchanged.
		placed = {destination.x * deviceScale, destination.y * deviceScale, destination.width * deviceScale,
		          destination.height * deviceScale};
	}
	// The result is kept in a variable so that the state is restored on failure too.
	bool drawn = device->drawBitmap(representation.bitmap, placed, opacity) == ResultOk;
	device->restoreState();
	return drawn;
}

bool Bitmap::drawFrom(const Bitmap* source, const Rect& sourceRect, const Rect& destination, int32 mode)
{
	if(!source)
		return false;
	BitmapRepresentation target = getDefaultRepresentation();
	IPtr<Graphics::IDrawDevice> device = target ? createDrawDevice(target.bitmap) : IPtr<Graphics::IDrawDevice>();
	if(!device)
	{
		source->draw(nullptr, sourceRect, destination, mode);
		return false;
	}
	return source->draw(device, sourceRect, destination, mode);
}

// ---- pixels ----

bool Bitmap::copyPixelsFrom(const Bitmap* source)
{
	if(!source)
		return false;
	BitmapRepresentation from = source->getDefaultRepresentation();
	BitmapRepresentation to = getDefaultRepresentation();
	if(!from || !to)
		return false;
	IPtr<Graphics::IPixelCopier> copier = queryInterfaceOf<Graphics::IPixelCopier>(queryHiDPIBitmapDrawing());
	if(copier && copier->copyPixels(from.bitmap, to.bitmap) == ResultOk)
		return true;
	PixelIterator reader(from.bitmap, Graphics::kLockRead);
	PixelIterator writer(to.bitmap, Graphics::kLockWrite);
	// The fallback copies row by row and needs rows of equal length and number; it does not scale
	// or crop.
	if(reader.getBytesPerRow() != writer.getBytesPerRow() || reader.getHeight() != writer.getHeight())
		return false;
	size_t rowBytes = size_t(std::max(reader.getBytesPerRow(), 0));
	for(int32 y = 0; y < reader.getHeight(); y++)
	{
		const uint8* in = reader.rowStart(y);
		uint8* out = writer.rowStart(y);
		if(!in || !out)
			return false;
		// Equal formats allow whole rows to be copied, padding included. Otherwise each channel
		// moves to its offset in the target: red at byte 0 of the source may land in byte 2.
		if(reader.getFormat() == writer.getFormat())
			std::memcpy(out, in, rowBytes);
		else
			for(int32 x = 0; x < reader.getWidth(); x++)
			{
				const uint8* p = in + x * 4;
				uint8* q = out + x * 4;
				q[writer.redOffset] = p[reader.redOffset];
				q[writer.greenOffset] = p[reader.greenOffset];
				q[writer.blueOffset] = p[reader.blueOffset];
				q[writer.alphaOffset] = p[reader.alphaOffset];
			}
	}
	return true;
}

void Bitmap::makeTransparent(const Color& color)
{
	if(isTransparentColorApplied())
		return;
	BitmapRepresentation representation = getDefaultRepresentation();
	if(!representation)
		return;
	// Colours have 16 bits a channel and pixels 8, so the high byte is compared: 0x80FF matches
	// 0x80. Alpha must match as well.
	uint8 r = uint8(color.red >> 8), g = uint8(color.green >> 8), b = uint8(color.blue >> 8), a = uint8(color.alpha >> 8);
	for(PixelIterator it(representation.bitmap, Graphics::kLockReadWrite); it.isValid(); it.next())
		if(it.alpha() == a && it.red() == r && it.green() == g && it.blue() == b)
			it.red() = it.green() = it.blue() = it.alpha() = 0;
	// Set only after the pass; a call that found no bitmap leaves the way open for a later one.
	setTransparentColorApplied(true);
}

void Bitmap::colorize(const Color& color, int32 mode)
{
	BitmapRepresentation representation = getDefaultRepresentation();
	if(!representation)
		return;
	uint8 r = uint8(color.red >> 8), g = uint8(color.green >> 8), b = uint8(color.blue >> 8), a = uint8(color.alpha >> 8);
	for(PixelIterator it(representation.bitmap, Graphics::kLockReadWrite); it.isValid(); it.next())
	{
		// Modes 1 and 2 recolour the visible pixels and keep the shape held in their alpha; any
		// other mode fills every pixel with the colour, alpha included.
		if(mode == 1 || mode == 2)
		{
			if(it.alpha() == 0)
				continue;
			it.red() = r;
			it.green() = g;
			it.blue() = b;
			// Mode 2 multiplies the two alphas: 32768 of 65535 on a pixel of 200 gives 100.
			if(mode == 2)
				it.alpha() = uint8(color.alpha / 65535.0 * it.alpha());
		}
		else
		{
			it.red() = r;
			it.green() = g;
			it.blue() = b;
			it.alpha() = a;
		}
	}
}

void Bitmap::clearPixels()
{
	BitmapRepresentation representation = getDefaultRepresentation();
	if(!representation)
		return;
	for(PixelIterator it(representation.bitmap, Graphics::kLockReadWrite); it.isValid(); it.next())
		it.red() = it.green() = it.blue() = it.alpha() = 0;
}

void Bitmap::scaleAlpha(double factor)
{
	BitmapRepresentation representation = getDefaultRepresentation();
	if(!representation)
		return;
	// Clamped before narrowing, since a byte would wrap: 200 times 1.5 is 300 and becomes 255. The
	// colour channels are not touched.
	for(PixelIterator it(representation.bitmap, Graphics::kLockReadWrite); it.isValid(); it.next())
		it.alpha() = uint8(std::clamp(saturatingInt32(it.alpha() * factor), 0, 255));
}

// ---- image codecs ----

IList* getImageCodecs()
{
	using namespace BitmapDetail;
	if(!codecsRequested)
	{
		// Set before the attempt, so a failed one is not repeated on every call; null is returned
		// until releaseImageCodecs.
		codecsRequested = true;
		Graphics::IHiDPIBitmapDrawing* service = queryHiDPIBitmapDrawing();
		ClassFactory* classes = ClassFactory::instance(true);
		IPtr<FUnknown> object = service && classes ? owned(classes->createByCID(IList::iid)) : IPtr<FUnknown>();
		IPtr<IList> list = queryInterfaceOf<IList>(object);
		// A list exists only if the service did, so the service needs no second check. The list is
		// kept only when it was filled successfully.
		if(list && service->getImageCodecs(list) == ResultOk)
			codecList() = list;
	}
	return codecList();
}

void releaseImageCodecs()
{
	BitmapDetail::codecList().reset();
	// Reset along with the list; with the flag still set, getImageCodecs would go on returning
	// null instead of asking again.
	BitmapDetail::codecsRequested = false;
}

} // namespace Quillmark::GTK
