#pragma once
// An image that runs through the frames of its film strip: on its own from the moment it is
// attached, or while a bound value is on.

#include "gui/UAnimation.h"
#include "gui/views/UImage.h"

namespace Quillmark {

class UFilmStrip;

class UAnimatedImage : public UImage
{
public:
	SW_OBJECT_CLASS(UAnimatedImage, UImage)

	// Mode bits of its animation ("animation-mode").
	enum Mode : int32
	{
		kRepeat = 0x1,     // else one pass
		kForward = 0x10,   // first to last frame (the default direction)
		kBackward = 0x20,  // last to first
		kInterrupt = 0x40  // a value turning off stops at once (else at the end of the pass)
	};
	static constexpr int32 kFrameInterval = 50;

	// The bitmap should be a film strip; anything else is shown as one frame.
	UAnimatedImage(const Rect& rect, UBitmap* bitmap, int32 style = kAnimate, const Rect& margins = Rect());
	~UAnimatedImage() override;

	UAnimation* getAnimation() const;
	// The value that runs the animation while it is on; replaces (and gives back) one bound
	// before. Null lets the image run on its own.
	void setValue(Binding::Value* value);
	// Whether attaching starts the animation (true at first).
	void setStartOnAttach(bool on) { startOnAttach = on; }
	int32 getFrame() const { return frame; }

	int32 draw(const Rect& updateRect) override;
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;
	using UImage::update;
	void update(CmObject* changed, int32 message) override;

private:
	class FrameAnimation;
	friend class FrameAnimation;

	UFilmStrip* getStrip() const;
	int32 getFrameCount() const;
	// One frame on in the animation's direction; false at the end of a pass that ends.
	bool advance();
	void valueChanged();

	IPtr<FrameAnimation> animation;
	IPtr<Binding::Value> value;
	int32 frame = 0;
	bool startOnAttach = true;
	bool stopAtPassEnd = false;
};

} // namespace Quillmark
