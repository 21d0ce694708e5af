#pragma once
// A drawable that draws its view (with its parent-drawn children) into an offscreen bitmap at
// the device's scale, lets a chain of functions post-process or replace that bitmap, and then
// draws the result in one piece. The view hands the drawing pass its classic drawable while
// the rendering is in progress (isRendering), so that the offscreen pass does not come back.

#include "graphics/UBitmap.h"
#include "ui/context/IDrawable.h"

#include <functional>

namespace Quillmark {

class UView;

class UViewRenderIntoBitmapDrawable : public UI::DrawableAdapter
{
public:
	// The result carries one reference for the caller and may be null (nothing is drawn).
	using PreBitmapRenderFunc = std::function<UBitmap*(UView* view, UBitmap* bitmap, const UI::ViewDrawData& data)>;
	using DrawViewFunc = std::function<void(const UI::ViewDrawData& data)>;

	// An empty function passes the bitmap on.
	UViewRenderIntoBitmapDrawable(UView* view, PreBitmapRenderFunc function);
	~UViewRenderIntoBitmapDrawable() override;

	// An empty function restores the default: the view drawn with drawIntoParent.
	void setCustomDrawViewFunc(DrawViewFunc function);
	// Later functions see the output of earlier ones; a null result ends the chain.
	void addPreBitmapRenderFunc(PreBitmapRenderFunc function);

	bool isRendering() const { return rendering; }

	void draw(const UI::ViewDrawData& data) override;
	void drawBackground(const UI::ViewDrawData&) override {}
	bool afterChildren(const UI::ViewDrawData& data) override;
	bool wantsChildrenDrawnAfter(const UI::ViewDrawData&, UI::ViewDrawData&) override { return rendering; }

private:
	UView* view;
	PreBitmapRenderFunc preBitmapRender;
	DrawViewFunc drawView;
	IPtr<UBitmap> bitmap;
	bool rendering = false;
};

} // namespace Quillmark
