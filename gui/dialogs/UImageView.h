#pragma once
// A view that draws one bitmap stretched over its client area (the alert box's icon).

#include "graphics/UBitmap.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UImageView : public UView
{
public:
	SW_OBJECT_CLASS(UImageView, UView)

	// An empty rect takes the bitmap's size at the rect's left and top. Holds the bitmap.
	UImageView(const Rect& rect, UBitmap* bitmap);
	UImageView(const UImageView& other) = default;

	UBitmap* getBitmap() const { return bitmap.get(); }

	// 1 when there was a bitmap to draw.
	int32 draw(const Rect& updateRect) override;
	CmObject* clone() const override { return new UImageView(*this); }

private:
	IPtr<UBitmap> bitmap;
};

} // namespace Quillmark
