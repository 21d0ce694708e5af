#pragma once
// Pictures drawn from SVG documents: a bitmap whose pixels the image generator renders at
// whatever scale a display asks for, and whose elements' attributes (colours, for example) can
// be changed while it lives.

#include "core/IReference.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Bitmap.h"
#include "platform/picturemill/PictureMill.h"
#include "base/IList.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark::SVG::Private {

using AttributePairs = std::vector<std::pair<std::string, std::string>>;

class BitmapProvider : public Core::ReferenceImpl<GTK::IScaledBitmapProvider, std::atomic<int>>
{
public:
	// The largest side, in points or pixels, a drawing is rendered at.
	static constexpr double kMaxSide = 32767.0;
	// The most pixels a drawing is rendered into (8192 × 8192, as many as the graphics library
	// decodes of a picture): a drawing's size comes from outside, and its sides alone would let
	// one bitmap take gigabytes.
	static constexpr double kMaxPixels = double(int64(1) << 26);

	// The size is the document's, each side rounded down; sides that are not finite, negative
	// or larger than kMaxSide count as 0.
	explicit BitmapProvider(PictureMill::IDocument* image);
	// Shares the other provider's image at another size.
	BitmapProvider(const BitmapProvider& other, const Geometry::IntSize& size);
	BitmapProvider(const BitmapProvider&) = delete;
	BitmapProvider& operator=(const BitmapProvider&) = delete;
	~BitmapProvider() override;

	// A drawing renders at any scale: the scale asked for, unless a side in pixels would then
	// exceed kMaxSide or its area kMaxPixels; then the largest scale within both, so that the
	// drawing is drawn scaled up from fewer pixels rather than not at all.
	double resolveScale(void* key, double scale) override;
	// Null when the size is empty, the scale is not finite and positive, or a side in pixels
	// would exceed kMaxSide or the area kMaxPixels.
	Graphics::IPlatformBitmap* createBitmap(void* key, double scale) override;
	Geometry::IntSize getSize(void* key) override { return size; }

	PictureMill::IDocument* getImage() const { return image; }

private:
	PictureMill::IDocument* image;
	Geometry::IntSize size;
};

class Bitmap : public UBitmap
{
public:
	SW_OBJECT_CLASS_NAMED("SVG::Private::Bitmap", UBitmap)

	// The identifier under which the bitmap hands out its document.
	static const FUID kImageIID;

	Bitmap(BitmapProvider* provider, double scale);
	Bitmap(const Bitmap& other) = default;

	// A bitmap of the document, with one reference for the caller; null without one.
	static Bitmap* create(PictureMill::IDocument* image, double scale);
	// An SVG file read through the installed image generator; null without a generator or when
	// the file is not a drawing.
	static Bitmap* createFromFile(const char8* path);

	tresult queryInterface(const FUID& iid, void** obj) override;
	bool setElementAttributes(const char8* element, const AttributePairs& attributes) override;
	bool isVectorBased() const override { return true; }
	// Null for a side that is not positive or exceeds the provider's bound.
	UBitmap* createResized(const Point& size) const override;
	CmObject* clone() const override { return new Bitmap(*this); }

	BitmapProvider* getSVGProvider() const;
	double getBitmapScale() const { return scale; }

private:
	double scale;
};

// One (name, value) pair the caller owns, as the generator reads it.
class ElementAttribute : public PictureMill::IElementAttribute
{
public:
	explicit ElementAttribute(const std::pair<std::string, std::string>& pair) : pair(pair) {}
	ElementAttribute(const ElementAttribute&) = delete;
	ElementAttribute& operator=(const ElementAttribute&) = delete;
	virtual ~ElementAttribute() = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return uint32(++count); }
	// The last release marks the count and deletes the object.
	uint32 release() override;

	const char8* getAttributeName() override { return pair.first.c_str(); }
	const char8* getAttributeValue() override { return pair.second.c_str(); }

	int32 getCount() const { return count; }

private:
	const std::pair<std::string, std::string>& pair;
	std::atomic<int32> count{1};
};

// The pairs of one call, as the generator's list; lives on the caller's stack.
class ElementAttributeList : public IList
{
public:
	explicit ElementAttributeList(const AttributePairs& pairs) : pairs(pairs) {}
	ElementAttributeList(const ElementAttributeList&) = delete;
	ElementAttributeList& operator=(const ElementAttributeList&) = delete;
	virtual ~ElementAttributeList();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return uint32(++count); }
	uint32 release() override { return uint32(--count); }

	int32 getCount() override { return int32(pairs.size()); }
	// Null for an index below 0 or not below the count; no reference added.
	FUnknown* getAt(int32 index) override;
	void append(FUnknown*) override {}
	void remove(FUnknown*) override {}

private:
	const AttributePairs& pairs;
	std::vector<ElementAttribute*> attributes;
	std::atomic<int32> count{1};
};

} // namespace Quillmark::SVG::Private
