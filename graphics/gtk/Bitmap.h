#pragma once
// The toolkit's image: one picture with a size in points and a platform bitmap per scale factor
// (1.0 ordinary screens, 2.0 high-resolution ones, any other factor drawing asks for). A
// representation is an exact match, the nearest stored one, or one a scaled-bitmap provider
// renders on demand. The bitmap also carries the opacity it is drawn with and a flag word.

#include "base/Rect.h"
#include "core/Geometry.h"
#include "core/IReference.h"
#include "graphics/gtk/Color.h"
#include "platform/flatcanvas/IBitmapFilter.h"
#include "platform/flatcanvas/IDrawDevice.h"

#include <memory>
#include <vector>

namespace Quillmark {
class IList;
}

namespace Quillmark::GTK {

// Renders a picture at any scale (SVG pictures, icon-font glyphs). The key is handed back on
// every call.
class IScaledBitmapProvider : public Core::IReference
{
public:
	// The scale that will be delivered for a requested one.
	virtual double resolveScale(void* key, double scale) = 0;
	// A new platform bitmap with one reference for the caller, or null.
	virtual Graphics::IPlatformBitmap* createBitmap(void* key, double scale) = 0;
	virtual Geometry::IntSize getSize(void* key) = 0;
};

// One representation: its scale factor and its platform bitmap (which may be empty).
struct BitmapRepresentation
{
	double scale = 0;
	IPtr<Graphics::IPlatformBitmap> bitmap;

	explicit operator bool() const { return bitmap != nullptr; }
};

class BitmapBase
{
public:
	// Flag bits: 0 monochrome, 1 set by vector pictures; mask 4 records that the transparent
	// colour was applied.
	static constexpr uint32 kTransparentColorApplied = 4;

	class Impl
	{
	public:
		virtual ~Impl() = default;
		virtual void clearCache() {}
		virtual IScaledBitmapProvider* getProvider() { return nullptr; }
		virtual void* getProviderKey() { return nullptr; }
		virtual void releaseProvider() {}
		virtual bool createRepresentation(double scale) { return false; }
		virtual BitmapRepresentation getOrCreateRepresentation(double scale) { return {}; }
		virtual BitmapRepresentation resolveNearRepresentation(double scale, double nearestScale) { return {}; }

		std::vector<BitmapRepresentation> representations; // in insertion order, never sorted
		int32 width = 0;
		int32 height = 0;
		uint32 flags = 0;
	};

	class ImplWithProvider : public Impl
	{
	public:
		ImplWithProvider(IScaledBitmapProvider* provider, void* key);

		void clearCache() override;
		IScaledBitmapProvider* getProvider() override { return provider; }
		void* getProviderKey() override { return key; }
		void releaseProvider() override { provider.reset(); }
		bool createRepresentation(double scale) override;
		BitmapRepresentation getOrCreateRepresentation(double scale) override;
		BitmapRepresentation resolveNearRepresentation(double scale, double nearestScale) override;

	private:
		BitmapRepresentation find(double scale) const;

		Core::ReferencePtr<IScaledBitmapProvider> provider;
		void* key;
		// Requested scale and the scale delivered for it; 0 when nothing could be made.
		std::vector<std::pair<double, double>> scaleMap;
	};

	BitmapBase() : impl(std::make_unique<Impl>()) {}
	explicit BitmapBase(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}
	BitmapBase(const BitmapBase&) = delete;
	BitmapBase& operator=(const BitmapBase&) = delete;
	virtual ~BitmapBase() = default;

	// The first entry of exactly that scale; a negative scale asks for the default (the first
	// entry with a bitmap). A provider renders what is missing.
	BitmapRepresentation getRepresentationForScale(double scale) const;
	// The stored entry nearest to the scale (on a tie the later one), or one a provider renders.
	BitmapRepresentation getNearestRepresentation(double scale) const;
	BitmapRepresentation getRepresentation(int32 index) const;
	int32 getRepresentationCount() const { return int32(impl->representations.size()); }
	bool hasRepresentations() const { return !impl->representations.empty(); }
	// Adds, replaces or (with no bitmap) removes the representation of the scale.
	void addRepresentation(Graphics::IPlatformBitmap* bitmap, double scale);

	Geometry::IntSize getSize() const { return {impl->width, impl->height}; }
	void setSize(int32 width, int32 height);
	void setFlag(int32 bit, bool on);
	bool hasFlag(int32 bit) const;
	void setTransparentColorApplied(bool on);
	bool isTransparentColorApplied() const { return (impl->flags & kTransparentColorApplied) != 0; }
	// Flag bit 0: a one-colour picture that takes the colour it is drawn in.
	bool isMonochrome() const { return (impl->flags & 1) != 0; }
	// Forgets every representation of a provider-backed bitmap (they are made again on demand).
	bool clearProviderCache();
	IScaledBitmapProvider* getProvider() const { return impl->getProvider(); }
	void* getProviderKey() const { return impl->getProviderKey(); }

protected:
	std::unique_ptr<Impl> impl;
};

class Bitmap : public BitmapBase
{
public:
	// Releases a plain bitmap through its release operation.
	struct Releaser
	{
		void operator()(Bitmap* bitmap) const { bitmap->release(); }
	};

	// Draw mode that draws desaturated.
	static constexpr int32 kDrawDesaturated = 5;

	Bitmap() = default;
	Bitmap(IScaledBitmapProvider* provider, void* key);
	// Size in points: ceil(pixels / scale).
	Bitmap(Graphics::IPlatformBitmap* bitmap, double scale);
	// A new, transparent platform bitmap of max(scale × size, 1) pixels when a factory is
	// installed and both sides are positive; a non-zero option goes to its options interface.
	Bitmap(int32 width, int32 height, int32 option, double scale);
	// A deep copy: every representation copied; alpha and the transparent-colour mark kept.
	Bitmap(const Bitmap& other);
	~Bitmap() override = default;

	virtual void release() { delete this; }
	virtual bool isCounted() const { return false; }
	// A copy of the size in points (mode 0 filtered in halving steps, 1 filtered, 3 nearest
	// neighbour, any other drawn), at the scale (-1: as drawn at 1.0); owned by the caller.
	virtual Bitmap* getScaledCopy(const Geometry::IntSize& size, int32 mode, double scale) const;
	virtual void makeTransparent(const Color& color);
	virtual int32 getWidth() const { return isValid() ? impl->width : 0; }
	virtual int32 getHeight() const { return isValid() ? impl->height : 0; }
	virtual int32 getBitDepth() const { return 32; }
	virtual bool isValid() const { return impl->getProvider() || !impl->representations.empty(); }
	virtual BitmapRepresentation getDefaultRepresentation() const { return getRepresentationForScale(-1); }
	// The bitmap this one stands for; a plain bitmap stands for itself.
	virtual Bitmap* getBitmap() { return this; }
	virtual const Bitmap* getOriginalBitmap() const { return this; }
	// The rectangle (points) cut out at scale 1.0; the option carries the scale (-1: the first
	// representation's). Null for an empty rectangle. Owned by the caller.
	virtual Bitmap* getSubBitmap(const Rect& rect, double scale) const;
	// Source in points, destination in device units.
	virtual bool draw(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination, int32 mode) const;
	virtual bool drawWithAlpha(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination, int32 mode,
	                           double alpha) const;
	// Draws the source into this bitmap's default representation.
	virtual bool drawFrom(const Bitmap* source, const Rect& sourceRect, const Rect& destination, int32 mode);
	virtual bool copyPixelsFrom(const Bitmap* source);

	double getAlpha() const { return alpha; }
	void setAlpha(double value) { alpha = value; }
	// The default representation for the caller; the scale-1.0 representation leaves the bitmap.
	BitmapRepresentation takeDefaultRepresentation();
	void scaleAlpha(double factor);
	// Mode 1: colour, alpha kept; mode 2: colour, alpha scaled by the colour's; else the colour.
	void colorize(const Color& color, int32 mode);
	void clearPixels();

	// The unscaled and the stretched drawing with a representation suited to the device's
	// scale (source rectangles clamped to the bitmap's size). Alpha 0 draws nothing and answers
	// true; otherwise the answer is whether the device drew.
	bool drawAt(Graphics::IDrawDevice* device, const Graphics::RectF& source, Graphics::PointF destination,
	            double alpha) const;
	bool drawStretched(Graphics::IDrawDevice* device, const Graphics::RectF& destination, double alpha,
	                   int32 interpolation) const;

	// Filters on the first representation (the others stay as they are); true once the filter
	// was given the bitmap, whatever it did.
	bool adjustHSL(int32 hue, int32 saturation, int32 luminance);
	bool desaturate(float grayFactor, float alphaFactor);
	bool tint(const Color& color, float factor);
	// percent remainder 101, over 100: 150 tints by 0.49.
	bool tint(const Color& color, int32 percent);
	bool mirror(bool horizontal, bool vertical);
	// Filtered copies of the first representation, owned by the caller; null when the filter
	// gives nothing.
	Bitmap* desaturated(float grayFactor, float alphaFactor) const;
	Bitmap* mirrored(bool horizontal, bool vertical) const;
	Bitmap* rotated(float degrees, bool extend) const;

protected:
	// A new filter of the name from the installed factory; null without one.
	static IPtr<Graphics::IBitmapFilter> createFilter(const char8* name);
	bool applyFilter(Graphics::IBitmapFilter* filter);
	Bitmap* filteredCopy(Graphics::IBitmapFilter* filter, double scale) const;

private:
	Bitmap* scaledCopyByFilter(Geometry::IntSize pixels, double scale) const;
	Bitmap* scaledCopyNearest(Geometry::IntSize pixels, double scale) const;
	Bitmap* scaledCopyByDrawing(Geometry::IntSize pixels, double scale) const;
	bool drawDesaturated(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination) const;

	double alpha = 1.0;
};

using OwnedBitmap = std::unique_ptr<Bitmap, Bitmap::Releaser>;

// The device scale of a draw device: |a| of its transform when that is a pure scale, else 1.0
// (also when the device cannot tell its transform).
double getDeviceScale(Graphics::IDrawDevice* device);

// The graphics library's image codecs (IImageCodec objects), made on first use; null when the
// bitmap service is missing or refuses the list. releaseImageCodecs ends it at shutdown.
IList* getImageCodecs();
void releaseImageCodecs();

} // namespace Quillmark::GTK
