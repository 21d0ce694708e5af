#pragma once
// The knob drawn from a film strip: the value picks the frame. With "shaped" only presses on
// the opaque part of the current frame turn it.

#include "graphics/UCachedBitmap.h"
#include "gui/views/UKnob.h"

namespace Quillmark {

class UBitmap;

class UAnimatedKnob : public UKnob
{
public:
	SW_OBJECT_CLASS(UAnimatedKnob, UKnob)

	// The strip may be missing (then nothing is drawn).
	UAnimatedKnob(const Rect& rect, int32 style, Binding::Value* value, UBitmap* filmStrip);
	UAnimatedKnob(const UAnimatedKnob& other);
	~UAnimatedKnob() override;

	CmObject* clone() const override { return new UAnimatedKnob(*this); }

	bool onMouseDown(const Point& where) override;
	bool onSized(const Rect& oldClient) override;
	void eraseHandle(GTK::IDevice&, bool) override {}
	void drawBackground(GTK::IDevice&, bool) override {}
	void drawHandle(GTK::IDevice& device, const Point& point) override;
	virtual void setBitmapSize(const Point& size);

	// Height over width of the strip's first frame; 1 without a strip or for a frame without
	// width.
	float getFrameAspect() const { return frameAspect; }
	UScaledBitmapPtr* getFilmStrip() const { return filmStrip.get(); }
	// The alpha of the current frame's pixel under a point of the view; 0 outside the frame.
	int32 frameAlphaAt(const Point& where);

private:
	IPtr<UScaledBitmapPtr> filmStrip;
	float frameAspect = 1.0f;
};

} // namespace Quillmark
