#pragma once
// The view inspector's magnifier: it shows the capture of the screen around the pointer that
// the mouse panel made, centred in its frame.

#include "graphics/UBitmap.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UISpyImageMagnifierView : public UView
{
public:
	SW_OBJECT_CLASS(UISpyImageMagnifierView, UView)

	explicit UISpyImageMagnifierView(const Rect& rect);

	// Held with a reference (the previous one is released); null shows nothing.
	void setImage(UBitmap* image);
	UBitmap* getImage() const { return image.get(); }

	// A magnifier is not copied: its capture belongs to the panel that made it.
	CmObject* clone() const override { return nullptr; }
	void drawBackground(const Rect& updateRect) override;

private:
	IPtr<UBitmap> image;
};

} // namespace Quillmark
