#pragma once
// Textures: small reference-counted painters that fill a rectangle of a view. A bitmap texture
// may cover a reference area larger than the view (its parent, an ancestor, the window, the
// monitor or the desktop), so that neighbouring views show one continuous pattern.

#include "base/FObject.h"
#include "base/Rect.h"
#include "graphics/UBitmap.h"
#include "graphics/UColor.h"
#include "graphics/gtk/IDevice.h"
#include "gui/painters/PainterImage.h"
#include "gui/view/UView.h"

namespace Quillmark {

class FTagNode;

class UTexture : public FObject
{
public:
	SW_OBJECT_CLASS(UTexture, FObject)

	// Style bits of a bitmap texture; "tiled" wins when both are set.
	enum Style : int32
	{
		kTiled = 1,
		kScale = 2
	};

	// The reference areas of the alignment.
	enum Alignment : int32
	{
		kAlignClient = 0,
		kAlignParent = 1,
		kAlignAncestor2 = 2,
		kAlignAncestor8 = 8,
		kAlignWindow = 9,
		kAlignMonitor = 10,
		kAlignGlobal = 11
	};

	// A tiled or scaled texture over the bitmap (referenced), with one reference for the
	// caller; null for other styles or without a bitmap.
	static UTexture* createFromBitmap(UBitmap* bitmap, int32 style, int32 alignment, int32 alpha);
	// From a node's "texture" (a bitmap of the current wizard's description), "style", "align"
	// and "alpha" (255); null without the bitmap or for a style without a texture.
	static UTexture* createFromAttributes(const FTagNode* node);
	// A named painter laid out by the weave (1, 3, 6, 7, 8, 11 or 12), rendered once at its own
	// size; null for an empty or unknown painter name or another weave.
	static UTexture* createPainted(const char8* painterName, int32 weave, uint32 styleFlags, const Rect& margins);
	// As createPainted, with the painter's "color" property set to the colour.
	static UTexture* createPaintedWithColor(const char8* painterName, int32 weave, const UColor& color,
	                                        uint32 styleFlags, const Rect& margins);

	virtual void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) = 0;
};

class UAlignBitmapTexture : public UTexture
{
public:
	SW_OBJECT_CLASS(UAlignBitmapTexture, UTexture)

	UAlignBitmapTexture(UBitmap* bitmap, int32 alignment, int32 alpha);

	UBitmap* getBitmap() const { return bitmap.get(); }
	int32 getAlignment() const { return alignment; }
	int32 getAlpha() const { return alpha; }

	// The point from the view's client coordinates into the reference area's; false for an
	// alignment outside the known ones.
	bool getAlignOrigin(const UView* view, Point& point) const;
	// The reference area's size (left as it was where the area cannot be found); false for an
	// alignment outside the known ones.
	bool getAlignSize(const UView* view, Point& size) const;

protected:
	// The bitmap's opacity set to the alpha for the length of a drawing.
	class OpacityScope;

	IPtr<UBitmap> bitmap;
	int32 alignment;
	int16 alpha;
};

// The bitmap 1:1 at the device origin.
class UImageTexture : public UAlignBitmapTexture
{
public:
	SW_OBJECT_CLASS(UImageTexture, UAlignBitmapTexture)

	UImageTexture(UBitmap* bitmap, int32 alpha) : UAlignBitmapTexture(bitmap, kAlignClient, alpha) {}

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;
};

// The bitmap repeated on a grid anchored at the reference area's origin.
class UTiledTexture : public UAlignBitmapTexture
{
public:
	SW_OBJECT_CLASS(UTiledTexture, UAlignBitmapTexture)
	using UAlignBitmapTexture::UAlignBitmapTexture;

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;
};

// The bitmap stretched over the reference area; each view shows the part under it.
class UScaleTexture : public UAlignBitmapTexture
{
public:
	SW_OBJECT_CLASS(UScaleTexture, UAlignBitmapTexture)
	using UAlignBitmapTexture::UAlignBitmapTexture;

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;
};

// A bitmap (may be null) laid out by a tiling type between margins.
class UTextureWeave : public UTexture
{
public:
	SW_OBJECT_CLASS(UTextureWeave, UTexture)

	UTextureWeave(UBitmap* bitmap, int32 weave, const Rect& margins) : bitmap(bitmap), weave(weave), margins(margins) {}

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;

private:
	IPtr<UBitmap> bitmap;
	int32 weave;
	Rect margins;
};

// A named painter rendered into a bitmap and laid out by a weave.
class UTexturePaintedWeave : public UTexture
{
public:
	SW_OBJECT_CLASS(UTexturePaintedWeave, UTexture)

	// The margins count only for the weaves that have them.
	UTexturePaintedWeave(const char8* painterName, uint32 styleFlags, const Rect& margins = Rect());

	SVG::PainterImage& getImage() { return image; }
	const SVG::PainterImage& getImage() const { return image; }

	// A painter property of a painted texture; other textures are left alone.
	static void setProperty(UTexture* texture, const char8* name, const char8* text);
	static void setColorProperty(UTexture* texture, const char8* name, const UColor& color);

	const Rect& getMargins() const { return margins; }

protected:
	// The image's bitmap for the scale of the device.
	UBitmap* bitmapFor(GTK::IDevice& device) { return image.setScale(device.getScale()); }

	SVG::PainterImage image;
	Rect margins;
};

// The painter at its own width, repeated across; its height follows the destination in steps.
class UTexturePaintedTiledHoriz : public UTexturePaintedWeave
{
public:
	SW_OBJECT_CLASS(UTexturePaintedTiledHoriz, UTexturePaintedWeave)
	using UTexturePaintedWeave::UTexturePaintedWeave;

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;
};

class UTexturePaintedTiledMarginHoriz : public UTexturePaintedWeave
{
public:
	SW_OBJECT_CLASS(UTexturePaintedTiledMarginHoriz, UTexturePaintedWeave)
	using UTexturePaintedWeave::UTexturePaintedWeave;

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;
};

class UTexturePaintedTiledMarginArea : public UTexturePaintedWeave
{
public:
	SW_OBJECT_CLASS(UTexturePaintedTiledMarginArea, UTexturePaintedWeave)
	using UTexturePaintedWeave::UTexturePaintedWeave;

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;
};

class UTexturePaintedTiledMarginEdge : public UTexturePaintedWeave
{
public:
	SW_OBJECT_CLASS(UTexturePaintedTiledMarginEdge, UTexturePaintedWeave)
	using UTexturePaintedWeave::UTexturePaintedWeave;

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;
};

// The painter stretched over the destination; it keeps no expand-only style.
class UTexturePaintedScaledArea : public UTexturePaintedWeave
{
public:
	SW_OBJECT_CLASS(UTexturePaintedScaledArea, UTexturePaintedWeave)

	explicit UTexturePaintedScaledArea(const char8* painterName) : UTexturePaintedWeave(painterName, 0, Rect()) {}

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;
};

// Nine parts scaled between the margins, kept in a bitmap of the destination's size that is made
// again only when that size changes.
class UTexturePaintedScaledMarginArea : public UTexturePaintedWeave
{
public:
	SW_OBJECT_CLASS(UTexturePaintedScaledMarginArea, UTexturePaintedWeave)
	using UTexturePaintedWeave::UTexturePaintedWeave;

	UBitmap* getCachedBitmap() const { return cached.get(); }
	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;

private:
	IPtr<UBitmap> cached;
};

class UTexturePaintedScaledMarginEdge : public UTexturePaintedWeave
{
public:
	SW_OBJECT_CLASS(UTexturePaintedScaledMarginEdge, UTexturePaintedWeave)
	using UTexturePaintedWeave::UTexturePaintedWeave;

	void draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view) override;
};

// A view that lets its texture draw its client area.
class UTextureView : public UView
{
public:
	SW_OBJECT_CLASS(UTextureView, UView)

	// Takes over the caller's reference to the texture (null allowed).
	UTextureView(const Rect& frame, UTexture* texture);
	UTextureView(const UTextureView& other);
	~UTextureView() override;

	UTexture* getTexture() const { return texture; }
	int32 draw(const Rect& updateRect) override;

protected:
	UTexture* texture = nullptr;
};

// A texture view over its own unscaled image texture.
class UTextureImageView : public UTextureView
{
public:
	SW_OBJECT_CLASS(UTextureImageView, UTextureView)

	UTextureImageView(const Rect& frame, UBitmap* bitmap, int32 alpha);
	UTextureImageView(const UTextureImageView& other) = default;

	// Shares the texture.
	CmObject* clone() const override { return new UTextureImageView(*this); }
};

} // namespace Quillmark
