/*
 * Makes bitmaps out of SVG documents, rendered on demand at the scale asked for. Bitmap is the
 * picture the program handles; its BitmapProvider holds a counted reference to the document and a
 * size in whole points, and renders from both. Resizing makes a new provider over the same
 * document, while changing element attributes alters the document itself and clears the bitmap's
 * cache. Files are read through a native file accessor, and a static object registers
 * createFromFile as the loader for vector pictures.
 */
#include "gui/painters/SVGBitmap.h"

#include "base/FObject.h"
#include "base/String.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FStream.h"
#include "graphics/painters/PainterRegistry.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::SVG::Private {

namespace SVGBitmapDetail {

// A side as the provider takes it: whole points, 0 for what is not a usable size.
int32 takenSide(double side)
{
	// The checks come before the cast, as NaN or a huge double has no int32 value. 10.7 gives 10,
	// and 0.5 is floored to 0, which counts as unusable.
	if(!std::isfinite(side) || side <= 0 || side > BitmapProvider::kMaxSide)
		return 0;
	return int32(std::floor(side));
}

// Whether a rendering of that many pixels a side is within the provider's bounds.
bool renderable(double width, double height)
{
	// Both bounds are needed: two sides that are each allowed can still multiply to too many
	// pixels.
	return width <= BitmapProvider::kMaxSide && height <= BitmapProvider::kMaxSide && width * height <= BitmapProvider::kMaxPixels;
}

// The generator's file interface over the native file system.
class NativeFileAccessor : public FObject, public PictureMill::IFileAccessor
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, PictureMill::IFileAccessor)
		return FObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	tresult openFile(const char8* path, IBStream** stream) override
	{
		if(!path || !stream)
			return ResultInvalidArgument;
		FNFileSystem* fileSystem = FNFileSystem::instance();
		// Without a native file system the open fails like a missing file, and the stream pointer
		// is left untouched.
		if(!fileSystem)
			return ResultFalse;
		String text;
		text.fromUTF8(path);
		text.toWideString();
		// The stream keeps a reference to its path.
		IPtr<FNPath> filePath = owned(new FNPath(text.text16(), 0));
		FStream* opened = fileSystem->openFile(filePath, 5, nullptr);
		if(!opened)
			return ResultFalse;
		*stream = opened;
		return ResultOk;
	}

	tresult closeFile(IBStream* stream) override
	{
		if(!stream)
			return ResultInvalidArgument;
		auto* object = dynamic_cast<FStream*>(objectCast(stream, "FStream"));
		FNFileSystem* fileSystem = FNFileSystem::instance();
		if(!object || !fileSystem)
			return ResultInvalidArgument;
		fileSystem->closeFile(object);
		return ResultOk;
	}
};

// Pictures named ".svg" that the bitmap layer is asked for come here.
struct FileLoaderRegistration
{
	FileLoaderRegistration()
	{
		// Runs during static initialization. The lambda captures nothing, so it stays valid for
		// the whole run of the program.
		UBitmap::setVectorFileLoader([](const char8* path) -> UBitmap* { return Bitmap::createFromFile(path); });
	}
};
const FileLoaderRegistration fileLoaderRegistration;

} // namespace SVGBitmapDetail

// ---- BitmapProvider ----

BitmapProvider::BitmapProvider(PictureMill::IDocument* image) : image(image)
{
	// Start at 0, so a null document ends up with size 0 by 0, for which createBitmap returns
	// null.
	double width = 0;
	double height = 0;
	if(image)
	{
		image->addRef();
		image->getDocumentSize(width, height);
	}
	size = {SVGBitmapDetail::takenSide(width), SVGBitmapDetail::takenSide(height)};
}

// Both providers share one document, so attributes set on it later affect what either of them
// renders from then on. Each holds its own reference, and the new size is taken as given.
BitmapProvider::BitmapProvider(const BitmapProvider& other, const Geometry::IntSize& newSize)
: image(other.image), size(newSize)
{
	if(image)
		image->addRef();
}

BitmapProvider::~BitmapProvider()
{
	if(image)
		image->release();
}

double BitmapProvider::resolveScale(void*, double scale)
{
	// With no usable size or scale there is nothing to fit, and the value goes back unchanged for
	// createBitmap to refuse.
	if(size.width <= 0 || size.height <= 0 || !std::isfinite(scale) || scale <= 0)
		return scale;
	const double width = size.width, height = size.height;
	// Otherwise the largest scale that fits is chosen. For 100 by 50 that is the smallest of
	// kMaxSide / 100, kMaxSide / 50 and the square root of kMaxPixels / 5000; the root is there
	// because the pixel count grows with the square of the scale.
	if(SVGBitmapDetail::renderable(width * scale, height * scale))
		return scale;
	// Kept a little inside the bounds, so that rounding in the products cannot cross them.
	const double fitting = std::min({kMaxSide / width, kMaxSide / height, std::sqrt(kMaxPixels / (width * height))});
	return fitting * (1 - 1e-9);
}

Graphics::IPlatformBitmap* BitmapProvider::createBitmap(void*, double scale)
{
	if(!image || size.width <= 0 || size.height <= 0 || !std::isfinite(scale) || scale <= 0)
		return nullptr;
	// In doubles: the product of a large side and a large scale does not fit an int32.
	double width = double(size.width) * scale;
	double height = double(size.height) * scale;
	// Too large a rendering is refused here, not shrunk; resolveScale is what brings a scale
	// within bounds beforehand.
	if(!SVGBitmapDetail::renderable(width, height))
		return nullptr;
	return image->renderDocument(width, height);
}

// ---- Bitmap ----

const FUID Bitmap::kImageIID(0x256AEE92, 0x0E241F93, 0xEF47D524, 0xC0404281);

Bitmap::Bitmap(BitmapProvider* provider, double scale) : UBitmap(provider, scale), scale(scale)
{
	setFlag(1, true);
}

Bitmap* Bitmap::create(PictureMill::IDocument* image, double scale)
{
	if(!image)
		return nullptr;
	// Takes over the reference the new provider starts with and gives it up on return, so the
	// bitmap has to hold its own.
	Core::ReferencePtr<BitmapProvider> provider = Core::ReferencePtr<BitmapProvider>::adopt(new BitmapProvider(image));
	return new Bitmap(provider.get(), scale);
}

Bitmap* Bitmap::createFromFile(const char8* path)
{
	PictureMill::IGenerator* generator = Painters::getPicMill();
	// An empty path is refused like a null one, before the generator is asked.
	if(!generator || !path || !*path)
		return nullptr;
	IPtr<SVGBitmapDetail::NativeFileAccessor> accessor = owned(new SVGBitmapDetail::NativeFileAccessor);
	IPtr<PictureMill::IDocument> document = owned(generator->loadDocument(accessor, path));
	if(!document)
		return nullptr;
	// The local reference to the document ends with this function; the provider made inside create
	// has added its own by then.
	return create(document, 1.0);
}

BitmapProvider* Bitmap::getSVGProvider() const
{
	// Holds because the constructor accepts no other kind of provider.
	return static_cast<BitmapProvider*>(getProvider());
}

tresult Bitmap::queryInterface(const FUID& iid, void** obj)
{
	// This identifier yields the SVG document behind the bitmap, not the bitmap itself. The caller
	// gets a reference of its own and must release it.
	if(iid == kImageIID)
	{
		if(!obj)
			return ResultInvalidArgument;
		BitmapProvider* provider = getSVGProvider();
		if(!provider || !provider->getImage())
		{
			*obj = nullptr;
			return ResultNoInterface;
		}
		provider->getImage()->addRef();
		*obj = provider->getImage();
		return ResultOk;
	}
	return UBitmap::queryInterface(iid, obj);
}

bool Bitmap::setElementAttributes(const char8* element, const AttributePairs& attributes)
{
	BitmapProvider* provider = getSVGProvider();
	if(!provider || !provider->getImage() || !element)
		return false;
	// A local object, valid only during the call that receives it.
	ElementAttributeList list(attributes);
	if(provider->getImage()->setElementAttributes(element, &list) != ResultOk)
		return false;
	// Renderings cached before the change still show the old attributes. A refused change returns
	// earlier and keeps the cache.
	clearProviderCache();
	return true;
}

UBitmap* Bitmap::createResized(const Point& newSize) const
{
	BitmapProvider* provider = getSVGProvider();
	if(!provider || newSize.x <= 0 || newSize.y <= 0 || newSize.x > BitmapProvider::kMaxSide ||
	   newSize.y > BitmapProvider::kMaxSide)
		return nullptr;
	Core::ReferencePtr<BitmapProvider> resized =
	    Core::ReferencePtr<BitmapProvider>::adopt(new BitmapProvider(*provider, {newSize.x, newSize.y}));
	// The new bitmap keeps this one's scale, and the original keeps its size. The caller owns the
	// result.
	return new Bitmap(resized.get(), scale);
}

// ---- ElementAttribute ----

tresult ElementAttribute::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == PictureMill::IElementAttribute::iid || iid == FUnknown::iid)
	{
		addRef();
		*obj = static_cast<PictureMill::IElementAttribute*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 ElementAttribute::release()
{
	// The new count is kept in a local because the member is gone after the delete.
	int32 now = --count;
	if(now == 0)
	{
		// Moves the count far from zero, so that a reference taken and released during destruction
		// cannot delete the object a second time.
		count = -1000;
		delete this;
	}
	return uint32(now);
}

// ---- ElementAttributeList ----

ElementAttributeList::~ElementAttributeList()
{
	// Gives back the list's own reference; an attribute still held elsewhere is deleted at its
	// last release.
	for(ElementAttribute* attribute : attributes)
		attribute->release();
}

tresult ElementAttributeList::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	if(iid == IList::iid || iid == FUnknown::iid)
	{
		addRef();
		*obj = static_cast<IList*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

FUnknown* ElementAttributeList::getAt(int32 index)
{
	if(index < 0 || size_t(index) >= pairs.size())
		return nullptr;
	// All attribute objects are made at the first valid request, in the order of the pairs. With
	// three pairs, getAt(2) makes three and returns the last, while getAt(3) returns null. The
	// range check above ensures there is at least one pair, so the list is filled only once.
	if(attributes.empty())
	{
		attributes.reserve(pairs.size());
		for(const auto& pair : pairs)
			attributes.push_back(new ElementAttribute(pair));
	}
	// No reference is added for the caller: the pointer belongs to the list, and a caller that
	// keeps it must add one.
	return attributes[size_t(index)];
}

} // namespace Quillmark::SVG::Private
