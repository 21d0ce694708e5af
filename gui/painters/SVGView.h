#pragma once
// A view that shows one painter at its client size. Sizing and attaching it ask the window's
// pre-render step for the pixel size the next draw will need.

#include "gui/painters/PainterImage.h"
#include "gui/view/UView.h"

namespace Quillmark::SVG {

class View : public UView
{
public:
	SW_OBJECT_CLASS_NAMED("SVG::View", UView)

	View(const Rect& rect, const char8* painterName);

	int32 draw(const Rect& updateRect) override;
	bool attached(UView* parent) override;
	bool onSized(const Rect& oldClient) override;
	// A painter view is made from its skin node, never copied.
	CmObject* clone() const override { return nullptr; }

	PainterImage& getImage() { return image; }

private:
	PainterImage image;
};

} // namespace Quillmark::SVG
