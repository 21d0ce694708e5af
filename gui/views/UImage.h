#pragma once
// The image view: shows one of its bitmaps (the first added, or the one a bound value selects)
// drawn by its style: at its own size, stretched, repeated, around tiled margins, or fitted with
// its aspect kept.

#include "graphics/UBitmap.h"
#include "gui/view/UView.h"

#include <vector>

namespace Quillmark {

namespace Binding {
class Value;
}

class UImage : public UView
{
public:
	SW_OBJECT_CLASS(UImage, UView)

	// The "background-style" and "image" style bits.
	enum Style : int32
	{
		kScale = 0x1,
		kHRepeat = 0x2,
		kVRepeat = 0x4,
		kHRepeatMargin = 0x8,
		kVRepeatMargin = 0x10,
		kAnimate = 0x28,
		kTiledMargin = 0x80,
		kTiledBorder = 0x100,
		kHCacheScale = 0x200,
		kVCacheScale = 0x400,
		kPixelPrecise = 0x800,
		kKeepAspect = 0x10000
	};

	// The bitmap (may be null) is held with a reference. Margins are the widths of the left, top,
	// right and bottom borders of the margin styles.
	UImage(const Rect& rect, UBitmap* bitmap, int32 style = 0, const Rect& margins = Rect());
	~UImage() override;

	// The view of the style bits, with one reference for the caller.
	static UView* createImageView(const Rect& rect, UBitmap* bitmap, int32 style, const Rect& margins);

	// Null is ignored; the first bitmap added to an image without one is shown.
	void addBitmap(UBitmap* bitmap);
	void clearBitmaps();
	int32 getBitmapCount() const { return int32(bitmaps.size()); }
	// The shown bitmap; null when there is none.
	UBitmap* getBitmap() const;
	// Shows the bitmap at the index; an index outside the bitmaps changes nothing.
	void selectBitmap(int32 index);
	int32 getSelectedIndex() const { return selected; }
	// The value whose integer value selects the shown bitmap (held and watched); null unbinds.
	void setSelectorValue(Binding::Value* value);
	int32 getStyle() const { return style; }

	int32 draw(const Rect& updateRect) override;
	using UView::update;
	void update(CmObject* changed, int32 message) override;

protected:
	void drawBitmap(GTK::IDevice& device, const UBitmap& bitmap, const Rect& updateRect);

	std::vector<IPtr<UBitmap>> bitmaps;
	int32 selected = -1;
	int32 style;
	Rect margins;
	IPtr<Binding::Value> selector;
};

} // namespace Quillmark
