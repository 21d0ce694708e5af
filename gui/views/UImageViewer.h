#pragma once
// A view that shows one picture (a product picture in a library row) by its display options.

#include "graphics/UBitmap.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UImageViewer : public UView
{
public:
	SW_OBJECT_CLASS(UImageViewer, UView)

	enum Options : uint32
	{
		kFit = 0x1,     // fitted into the view with its aspect kept (else at its own size)
		kEnlarge = 0x2, // fitting also enlarges pictures smaller than the view
		kCenter = 0x4,  // centred in the view (else at the top left corner)
		kOptionMask = 0xF
	};

	explicit UImageViewer(const Rect& rect) : UView(rect, nullptr) {}

	void setOptions(uint32 bits);
	uint32 getOptions() const { return options; }
	// Held with a reference; null shows nothing.
	void setBitmap(UBitmap* bitmap);
	UBitmap* getBitmap() const { return bitmap; }

	int32 draw(const Rect& updateRect) override;

private:
	IPtr<UBitmap> bitmap;
	uint32 options = 0;
};

} // namespace Quillmark
