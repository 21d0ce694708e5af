#pragma once
// Textures: small reference-counted painters that fill a rectangle of a view. A bitmap texture
// may cover a reference area larger than the view (its parent, an ancestor, the window, the
// monitor or the desktop), so that neighbouring views show one continuous pattern.

#include "base/FObject.h"
#include "base/Rect.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/IDevice.h"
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
