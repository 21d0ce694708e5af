/*
 * Implements the picture generator's interfaces: loading SVG documents, drawing them into platform
 * bitmaps, running their filters over a bitmap and changing attributes. Generator reads a file
 * into an XML tree and wraps it in an SvgDocument, which hands that tree, or one built around a
 * filter, to drawPicture together with the memory of a Cairo surface. LockedSurface ties a
 * bitmap's lock to such a surface, so pixels are valid just while it lives. The objects handed out
 * are reference counted and start with one reference, which belongs to whoever receives them.
 */
#include "platform/picturemill/PictureMill.h"
#include "platform/picturemill/EmbeddedImage.h"
#include "platform/picturemill/PictureCost.h"
#include "platform/picturemill/SvgTree.h"

#include "base/IList.h"
#include "files/FMemoryStream.h"
#include "platform/flatcanvas/IFactory.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

#include <atomic>
#include <cairo.h>
#include <cctype>
#include <cstring>
#include <string>
#include <tuple>

namespace Quillmark::PictureMill {

namespace GeneratorDetail {

using namespace Svg;

// Reference counting and interface lookup for a class that implements the listed interfaces.
// Objects must be made with new, because the last release deletes them.
template <class... Interfaces>
class Counted : public Interfaces...
{
public:
	Counted() = default;
	Counted(const Counted&) = delete;
	Counted& operator=(const Counted&) = delete;
	virtual ~Counted() = default;

	uint32 addRef() override { return ++count; }
	uint32 release() override
	{
		// The decremented value is kept in a local: after the delete, count no longer exists, and
		// reading it again could also see another thread's change.
		uint32 now = --count;
		if(now == 0)
			delete this;
		return now;
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(!obj)
			return ResultInvalidArgument;
		*obj = nullptr;
		using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
		// Several interfaces may each bring an FUnknown base, so the cast goes through the first
		// one to be unambiguous and to give the same pointer each time. For the rest, the fold
		// tries the interfaces in order and stops at the first match.
		if(iid == FUnknown::iid)
			*obj = static_cast<FUnknown*>(static_cast<First*>(this));
		else
			(void)((iid == Interfaces::iid ? (*obj = static_cast<Interfaces*>(this), true) : false) || ...);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}

private:
	// Starts at one for the creator, who must release it or pass it on; owned() takes it over
	// without adding another.
	std::atomic<uint32> count{1};
};

// Asks an object for an interface and returns an empty pointer if there is no object or it lacks
// the interface. The reference queryInterface added passes to the result.
template <class I>
IPtr<I> queryAs(FUnknown* object)
{
	void* result = nullptr;
	if(object && object->queryInterface(I::iid, &result) == ResultOk && result)
		return owned(static_cast<I*>(result));
	return {};
}

// Gathers the stream in blocks until a read gives nothing. A failed read that still gave bytes is
// used; one that gave none ends the reading, which succeeds if anything came before. A stream
// longer than kMaximumDocumentBytes is refused, not cut short.
bool readAll(IBStream* stream, std::string& bytes)
{
	char block[65536];
	for(;;)
	{
		int32 got = 0;
		if(stream->read(block, sizeof(block), &got) != ResultOk && got <= 0)
			return !bytes.empty();
		if(got <= 0)
			return true;
		// Added up as int64 and tested before appending, so the string does not outgrow the limit
		// even by a block.
		if(static_cast<int64>(bytes.size()) + got > kMaximumDocumentBytes)
			return false;
		bytes.append(block, static_cast<size_t>(got));
	}
}

// The pixels of a locked platform bitmap as a Cairo surface (format 3 is Cairo's ARGB32).
struct LockedSurface
{
	// On any failure surface stays null, so users must test it before drawing; width and height
	// alone do not tell that the lock worked.
	LockedSurface(Graphics::IPlatformBitmap* bitmap, int32 mode)
	{
		double w = 0, h = 0;
		bitmap->getPixelSize(w, h);
		width = static_cast<int32>(w);
		height = static_cast<int32>(h);
		access = owned(bitmap->lock(mode));
		if(!access || width < 1 || height < 1 || access->getFormat() != Graphics::kPixelBGRA)
			return;
		surface = cairo_image_surface_create_for_data(access->getRow(0), CAIRO_FORMAT_ARGB32, width, height,
		                                              access->getBytesPerRow());
		if(cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
		{
			// Cairo returns an error object instead of null, which has to be destroyed as well.
			cairo_surface_destroy(surface);
			surface = nullptr;
		}
	}
	// The surface goes first, while the pixels are still locked: access is released after this
	// body, when the members are destroyed.
	~LockedSurface()
	{
		if(surface)
		{
			cairo_surface_flush(surface);
			cairo_surface_destroy(surface);
		}
	}

	int32 width = 0;
	int32 height = 0;
	IPtr<Graphics::IPixelAccess> access;
	cairo_surface_t* surface = nullptr;
};

// drawPicture writes to the memory behind Cairo's back, through a surface of its own. The flush
// before and the mark after keep this surface in step with the pixels. The last argument allows a
// picture to be drawn even if some of its images had to be left out.
bool drawInto(Xml::Element* root, const LockedSurface& target)
{
	cairo_surface_flush(target.surface);
	const bool ok = drawPicture(root, cairo_image_surface_get_data(target.surface), target.width, target.height,
	                            cairo_image_surface_get_stride(target.surface), false);
	cairo_surface_mark_dirty(target.surface);
	return ok;
}

// Cairo's write callback: it may be called many times for one picture, and the pieces join in the
// string that closure points to.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length)
{
	static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
	return CAIRO_STATUS_SUCCESS;
}

class ElementAttribute : public Counted<IElementAttribute>
{
public:
	ElementAttribute(const char8* name, const char8* value) : name(name), value(value ? value : "") {}

	const char8* getAttributeName() override { return name.c_str(); }
	const char8* getAttributeValue() override { return value.c_str(); }

private:
	std::string name;
	std::string value;
};

class EffectEntry : public Counted<IEffectEntry>
{
public:
	explicit EffectEntry(std::string name) : name(std::move(name)) {}

	int32 reservedSlot1() override { return 0; }
	int32 reservedSlot2() override { return 0; }
	const char8* getEffectName() override { return name.c_str(); }

private:
	std::string name;
};

// Documents are only read while they render or are cloned, so several threads may do that at
// once; attributes are set on clones only, which no other thread sees yet.
class SvgDocument : public Counted<IDocument>
{
public:
	SvgDocument(Graphics::IFactory* factory, IPtr<Xml::Document> document)
	: factory(factory), document(std::move(document))
	{
	}

	Graphics::IPlatformBitmap* renderDocument(double width, double height) override
	{
		// Written so that NaN fails too. Sizes below one pixel are refused before a bitmap is
		// made.
		if(!(width >= 1 && height >= 1) || !factory)
			return nullptr;
		Graphics::IHiDPIBitmapDrawing* service = factory->getBitmapService();
		IPtr<Graphics::IPlatformBitmap> bitmap = service ? owned(service->createBitmap(width, height)) : nullptr;
		if(!bitmap)
			return nullptr;
		{
			LockedSurface target(bitmap, Graphics::kLockWrite);
			// The block around the lock ends before the bitmap is handed out, so the caller gets
			// it unlocked. If drawing fails, bitmap frees it on return.
			if(!target.surface || !drawInto(document->getRoot(), target))
				return nullptr;
		}
		// Gives the reference to the caller, who must release it.
		return bitmap.detach();
	}

	void getDocumentSize(double& width, double& height) override
	{
		Xml::Element* root = document->getRoot();
		width = parseLength(attribute(root, "width"));
		height = parseLength(attribute(root, "height"));
		double box[4];
		const bool hasBox = parseViewBox(attribute(root, "viewBox"), box);
		// A missing, unreadable or non-positive side falls back to the view box, each side on its
		// own: with viewBox "0 0 640 480" and just width="320" the size is 320 x 480. Without a
		// view box it is 0.
		if(!(width > 0))
			width = hasBox ? box[2] : 0;
		if(!(height > 0))
			height = hasBox ? box[3] : 0;
	}

	// Runs one of the document's filters over the bitmap in place: its pixels are packed as a PNG,
	// drawn through the filter into a surface apart, and copied back. Until that copy the bitmap
	// is only read, so a failure before it leaves the picture as it was.
	tresult applyEffect(const char8* effectName, Graphics::IPlatformBitmap* bitmap) override
	{
		if(!effectName || !*effectName || !bitmap)
			return ResultInvalidArgument;
		// The name goes into "url(#...)": only plain identifier characters are taken.
		for(const char8* p = effectName; *p; p++)
			if(!(std::isalnum(static_cast<unsigned char>(*p)) || *p == '-' || *p == '_' || *p == '.'))
				return ResultInvalidArgument;
		bool known = false;
		// known is set anew for each element, so the walk has to stop at the match, or the next
		// element would overwrite it.
		forEachElement(document->getRoot(), [&](Xml::Element* element) {
			known = isNamed(element, "filter") && attribute(element, "id") == effectName;
			return !known;
		});
		if(!known)
			return ResultFalse;

		std::string png;
		int32 width = 0, height = 0;
		{
			// The read lock lasts just for this block, since the same bitmap is locked for writing
			// further down. The size is kept for the surfaces that follow.
			LockedSurface source(bitmap, Graphics::kLockRead);
			if(!source.surface ||
			   cairo_surface_write_to_png_stream(source.surface, appendPng, &png) != CAIRO_STATUS_SUCCESS)
				return ResultFalse;
			width = source.width;
			height = source.height;
		}
		IPtr<Xml::Element> effect = effectDocument(effectName, png, width, height);

		// Drawn without the picture, the effect would be drawn on nothing.
		cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
		// The last argument refuses the drawing if an image would be left out.
		bool ok = cairo_surface_status(result) == CAIRO_STATUS_SUCCESS &&
		          drawPicture(effect, cairo_image_surface_get_data(result), width, height, cairo_image_surface_get_stride(result), true);
		if(ok)
			cairo_surface_mark_dirty(result);
		if(ok)
		{
			cairo_surface_flush(result);
			LockedSurface target(bitmap, Graphics::kLockWrite);
			ok = target.surface != nullptr;
			if(ok)
			{
				const uint8* from = cairo_image_surface_get_data(result);
				int32 stride = cairo_image_surface_get_stride(result);
				// Copied row by row, because the two may pad their rows differently: a row's
				// pixels take width * 4 bytes, while its stride may be longer.
				for(int32 y = 0; y < height; y++)
					std::memcpy(target.access->getRow(y), from + size_t(y) * stride, size_t(width) * 4);
			}
		}
		cairo_surface_destroy(result);
		return ok ? ResultOk : ResultFalse;
	}

	tresult listEffects(IList* list) override
	{
		if(!list)
			return ResultInvalidArgument;
		// Filters without an id are passed over, as applyEffect could not name them. Returning
		// true keeps the walk going to the end of the tree.
		forEachElement(document->getRoot(), [&](Xml::Element* element) {
			if(isNamed(element, "filter"))
				if(std::string id = attribute(element, "id"); !id.empty())
				{
					auto* entry = new EffectEntry(id);
					list->append(static_cast<IEffectEntry*>(entry));
					// Gives up the creator's reference once the list has been handed the entry.
					entry->release();
				}
			return true;
		});
		return ResultOk;
	}

	// Sets attributes on the element with that id. An attribute it already has gets the new value,
	// another is added, so a name given twice ends with the later value. Entries that are no
	// attribute or have no name are skipped without failing the call.
	tresult setElementAttributes(const char8* elementId, IList* attributes) override
	{
		if(!elementId || !attributes)
			return ResultInvalidArgument;
		Xml::Element* element = findById(document->getRoot(), elementId);
		if(!element)
			return ResultFalse;
		for(int32 i = 0; i < attributes->getCount(); i++)
		{
			IPtr<IElementAttribute> attribute = queryAs<IElementAttribute>(attributes->getAt(i));
			if(!attribute || !attribute->getAttributeName() || !*attribute->getAttributeName())
				continue;
			String name = wide(attribute->getAttributeName());
			String value = wide(attribute->getAttributeValue());
			if(Xml::Attribute* existing = element->findAttribute(name.text16()))
				existing->value = value;
			else
			{
				auto* added = new Xml::Attribute(name.text16(), value.text16());
				element->addAttribute(added);
				added->release();
			}
		}
		return ResultOk;
	}

	// Copies the tree from its root into a new document with the same factory. The caller owns the
	// result and may set attributes on it without touching this one.
	IDocument* cloneDocument() override
	{
		auto* root = new Xml::Element(*document->getRoot());
		IPtr<Xml::Document> copy = owned(new Xml::Document(root));
		root->release();
		return new SvgDocument(factory, std::move(copy));
	}

private:
	// The picture as a data: image drawn through the filter, with the document's definitions.
	IPtr<Xml::Element> effectDocument(const char8* effectName, const std::string& png, int32 width, int32 height)
	{
		// The root's size and view box are both the bitmap's pixel size, so a user unit is one
		// pixel: for 64 x 32 the view box is "0 0 64 32" and the scale 1. The image fills it
		// exactly.
		IPtr<Xml::Element> root = owned(new Xml::Element(wide("svg").text16()));
		auto set = [](Xml::Element* element, const char8* name, const std::string& value) {
			auto* attribute = new Xml::Attribute(wide(name).text16(), wide(value.c_str()).text16());
			element->addAttribute(attribute);
			attribute->release();
		};
		set(root, "xmlns", "http://www.w3.org/2000/svg");
		set(root, "xmlns:xlink", "http://www.w3.org/1999/xlink");
		set(root, "width", std::to_string(width));
		set(root, "height", std::to_string(height));
		set(root, "viewBox", "0 0 " + std::to_string(width) + " " + std::to_string(height));
		Xml::Element* own = document->getRoot();
		for(int32 i = 0; i < own->countChildren(); i++)
			if(auto* child = dynamic_cast<Xml::Element*>(own->getChild(i));
			   child && (isNamed(child, "defs") || isNamed(child, "filter")))
			{
				auto* copy = new Xml::Element(*child);
				root->addChild(copy);
				copy->release();
			}
		auto* image = new Xml::Element(wide("image").text16());
		set(image, "x", "0");
		set(image, "y", "0");
		set(image, "width", std::to_string(width));
		set(image, "height", std::to_string(height));
		set(image, "preserveAspectRatio", "none");
		set(image, "xlink:href", "data:image/png;base64," + base64(png));
		set(image, "filter", std::string("url(#") + effectName + ")");
		// The tree takes the image before the local reference is released, the same order as for
		// the copied definitions.
		root->addChild(image);
		image->release();
		return root;
	}

	IPtr<Graphics::IFactory> factory;
	IPtr<Xml::Document> document;
};

class Generator : public Counted<IGenerator>
{
public:
	explicit Generator(Graphics::IFactory* factory) : factory(factory) {}

	// A null value becomes an empty string in the attribute, while a missing or empty name gives
	// no attribute at all.
	IElementAttribute* createAttribute(const char8* name, const char8* value) override
	{
		if(!name || !*name)
			return nullptr;
		return new ElementAttribute(name, value);
	}

	IDocument* loadDocument(IFileAccessor* accessor, const char8* path) override
	{
		if(!accessor || !path)
			return nullptr;
		IBStream* stream = nullptr;
		if(accessor->openFile(path, &stream) != ResultOk || !stream)
			return nullptr;
		std::string bytes;
		bool read = readAll(stream, bytes);
		// Closed before the result is looked at, so a failed read does not leave the file open.
		accessor->closeFile(stream);
		if(!read)
			return nullptr;
		IPtr<Xml::Document> document = parseDocument(bytes);
		if(!document)
			return nullptr;
		return new SvgDocument(factory, std::move(document));
	}

private:
	IPtr<Graphics::IFactory> factory;
};

} // namespace GeneratorDetail

// The caller receives the generator's first reference and must release it.
IGenerator* createGenerator(Graphics::IFactory* factory)
{
	return new GeneratorDetail::Generator(factory);
}

} // namespace Quillmark::PictureMill
