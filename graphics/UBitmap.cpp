/*
 * Builds, copies and loads the framework's bitmaps. A UBitmap keeps its pixels in its toolkit part
 * as a list of platform bitmaps with their scales; constructors share that list, copy it, make new
 * pixels or leave loading to a provider. Each object takes its own serial, by which the bitmap
 * cache ties derived bitmaps to their source and the destructor has them dropped. Loading a file
 * goes to the installed loader for vector names and otherwise through a provider made for that one
 * file.
 */
#include "graphics/UBitmap.h"

#include "files/FNFileSystem.h"
#include "graphics/FileSystemAdapter.h"
#include "graphics/ScaledBitmapProvider.h"
#include "graphics/UBitmapCache.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace Quillmark {

SW_DEFINE_CLASS(UBitmap, CmObject)

namespace BitmapDetail {

namespace {

uint64 nextBitmapSerial()
{
	static std::atomic<uint64> counter{0};
	// The increment is a single atomic step, so two threads never get the same number; the first
	// serial is 1.
	return ++counter;
}

} // namespace

CountedBitmapPart::CountedBitmapPart(const CountedBitmapPart& other, SharePixels)
{
	sharePixelsOf(other);
}

void CountedBitmapPart::sharePixelsOf(const GTK::Bitmap& other)
{
	// impl is replaced before the representations are read, so the other must be a different
	// object. The provider's key goes along, so that the copy asks for the same entry.
	if(GTK::IScaledBitmapProvider* provider = other.getProvider())
		impl = std::make_unique<ImplWithProvider>(provider, other.getProviderKey());
	else
		impl = std::make_unique<Impl>();
	for(int32 i = 0; i < other.getRepresentationCount(); i++)
		impl->representations.push_back(other.getRepresentation(i));
	Geometry::IntSize size = other.getSize();
	setSize(size.width, size.height);
	for(int32 bit = 0; bit < 32; bit++)
		if(other.hasFlag(bit))
			setFlag(bit, true);
	setAlpha(other.getAlpha());
}

void CountedBitmapPart::dropPixels()
{
	impl = std::make_unique<Impl>();
	setAlpha(1.0);
}

} // namespace BitmapDetail

UBitmap::UBitmap() : serial(BitmapDetail::nextBitmapSerial()) {}

UBitmap::UBitmap(Graphics::IPlatformBitmap* bitmap, double scale)
: CountedBitmapPart(bitmap, scale), serial(BitmapDetail::nextBitmapSerial())
{
}

UBitmap::UBitmap(const Point& size, int32 format, double scale)
: CountedBitmapPart(size.x, size.y, 0, scale), serial(BitmapDetail::nextBitmapSerial())
{
}

UBitmap::UBitmap(GTK::IScaledBitmapProvider* provider, int32 entry, double scale)
: CountedBitmapPart(provider, IFileSystemScaledBitmapProvider::keyOf(entry)), serial(BitmapDetail::nextBitmapSerial())
{
	// The result is not needed here; the call is made so that the representation is loaded now.
	if(provider && scale > 0)
		getNearestRepresentation(scale);
}

// The copy has its own serial and starts with hasDerived false, so its end leaves alone what the
// cache holds for the source.
UBitmap::UBitmap(const UBitmap& other)
: CmObject(other), CountedBitmapPart(other, SharePixels{}), serial(BitmapDetail::nextBitmapSerial())
{
}

UBitmap::UBitmap(const UBitmap& other, CopyPixels)
: CmObject(other), CountedBitmapPart(other, CountedBitmapPart::CopyPixels{}), serial(BitmapDetail::nextBitmapSerial())
{
}

UBitmap::~UBitmap()
{
	// Asking without creating keeps a bitmap that ends after the cache from bringing up a new one.
	if(hasDerived)
		if(UBitmapCache* cache = UBitmapCache::instance(false))
			cache->forgetSource(serial);
}

UBitmap* UBitmap::create(int32 width, int32 height, double scale)
{
	// Written as !(scale > 0) so that a NaN scale is refused too.
	if(width <= 0 || height <= 0 || !(scale > 0))
		return nullptr;
	auto* bitmap = new UBitmap(Point(width, height), kDefaultFormat, scale);
	if(!bitmap->isValid())
	{
		bitmap->release();
		return nullptr;
	}
	return bitmap;
}

namespace BitmapDetail {

std::atomic<UBitmap::VectorFileLoader>& vectorFileLoader()
{
	static std::atomic<UBitmap::VectorFileLoader> loader{nullptr};
	return loader;
}

bool isVectorFileName(const char8* path)
{
	size_t length = std::strlen(path);
	if(length < 4)
		return false;
	const char8* end = path + length - 4;
	// Setting bit 0x20 turns an ASCII capital into its small letter: 'S' is 0x53 and becomes 0x73,
	// so ".SVG" matches like ".svg".
	return end[0] == '.' && (end[1] | 0x20) == 's' && (end[2] | 0x20) == 'v' && (end[3] | 0x20) == 'g';
}

} // namespace BitmapDetail

void UBitmap::setVectorFileLoader(VectorFileLoader loader)
{
	BitmapDetail::vectorFileLoader().store(loader);
}

UBitmap* UBitmap::createFromFile(const char8* path)
{
	if(!path || !*path)
		return nullptr;
	// A vector name never falls through to the picture decoder, even when no loader is installed.
	if(BitmapDetail::isVectorFileName(path))
	{
		VectorFileLoader loader = BitmapDetail::vectorFileLoader().load();
		return loader ? loader(path) : nullptr;
	}
	Core::ReferencePtr<FileSystemAdapter> files = Core::ReferencePtr<FileSystemAdapter>::adopt(
	    FileSystemAdapter::create(FNFileSystem::instance()));
	Core::ReferencePtr<ScaledBitmapProvider> provider =
	    Core::ReferencePtr<ScaledBitmapProvider>::adopt(ScaledBitmapProvider::create(files));
	if(!provider)
		return nullptr;
	int32 entry = provider->addBitmap(path);
	// The size comes from the file's header, so an unreadable file is turned away before a bitmap
	// is built.
	Geometry::IntSize size = provider->getSize(IFileSystemScaledBitmapProvider::keyOf(entry));
	if(size.width <= 0 || size.height <= 0)
		return nullptr;
	auto* bitmap = new UBitmap(provider.get(), entry, 1.0);
	// A readable header does not prove that the pixels decode, so the representation is asked for
	// once before the bitmap is handed out.
	if(!bitmap->getRepresentationForScale(1.0))
	{
		bitmap->release();
		return nullptr;
	}
	return bitmap;
}

tresult UBitmap::queryInterface(const FUID& iid, void** obj)
{
	// The answer is the platform bitmap of the default representation, a separate object, so the
	// added reference is on that one and not on this UBitmap.
	if(iid == Graphics::IPlatformBitmap::iid)
	{
		GTK::BitmapRepresentation representation = getDefaultRepresentation();
		if(!representation)
		{
			*obj = nullptr;
			return ResultNoInterface;
		}
		representation.bitmap->addRef();
		*obj = representation.bitmap.get();
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

UBitmap* UBitmap::createDeepCopy() const
{
	return new UBitmap(*this, CopyPixels{});
}

bool UBitmap::setElementAttributes(const char8*, const std::vector<std::pair<std::string, std::string>>&)
{
	return false;
}

UBitmap* UBitmap::createResized(const Point& size) const
{
	if(size.x <= 0 || size.y <= 0)
		return nullptr;
	double scale = getScaleFactor();
	GTK::OwnedBitmap copy(getScaledCopy({size.x, size.y}, 1, scale));
	if(!copy)
		return nullptr;
	GTK::BitmapRepresentation representation = copy->getDefaultRepresentation();
	if(!representation)
		return nullptr;
	// The toolkit copy ends with this call; its default platform bitmap goes on into the new
	// object, at the scale it was made for.
	return new UBitmap(representation.bitmap.get(), representation.scale);
}

UBitmap* UBitmap::createSameKind(UBitmap* pixels) const
{
	if(pixels)
		pixels->addRef();
	return pixels;
}

UBitmap* UBitmap::createSection(const Rect& rect) const
{
	const UBitmap* original = getOriginalBitmap();
	if(!original || !original->isValid())
		return nullptr;
	// Each edge is clipped on its own, so that no width of the requested rectangle is formed.
	Rect clipped(std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, original->getWidth()),
	             std::min(rect.bottom, original->getHeight()));
	if(clipped.isEmpty())
		return nullptr;
	IPtr<Graphics::IBitmapCopier> copier = GTK::queryInterfaceOf<Graphics::IBitmapCopier>(GTK::queryHiDPIBitmapDrawing());
	if(!copier)
		return nullptr;
	// Every representation gives its own pixels of the rectangle, so no scale is resampled.
	IPtr<UBitmap> section;
	for(int32 index = 0; index < original->getRepresentationCount(); index++)
	{
		GTK::BitmapRepresentation entry = original->getRepresentation(index);
		if(!entry.bitmap || !(entry.scale > 0))
			continue;
		// Edges are rounded outwards so that partly covered pixels are kept: points 3 to 6 at
		// scale 1.25 are pixels 3.75 to 7.5, which become 3 to 8, a width of 5.
		Graphics::RectF pixels{std::floor(clipped.left * entry.scale), std::floor(clipped.top * entry.scale), 0, 0};
		pixels.width = std::ceil(clipped.right * entry.scale) - pixels.x;
		pixels.height = std::ceil(clipped.bottom * entry.scale) - pixels.y;
		IPtr<Graphics::IPlatformBitmap> copy = owned(copier->copyRect(entry.bitmap, pixels));
		if(!copy)
			continue;
		if(!section)
			section = owned(new UBitmap(copy.get(), entry.scale));
		else
			section->addRepresentation(copy, entry.scale);
	}
	if(!section)
		return nullptr;
	// Set last, because outward rounding can make the pixels larger than the rectangle: 5 pixels
	// at scale 1.25 would give 4 points where 3 were asked for.
	section->setSize(clipped.getWidth(), clipped.getHeight());
	return section.detach();
}

double UBitmap::getScaleFactor() const
{
	GTK::BitmapRepresentation first = getRepresentation(0);
	return first.scale > 0 ? first.scale : 1.0;
}

} // namespace Quillmark
