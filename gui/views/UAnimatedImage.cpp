/*
 * Runs an image through the frames of its film strip by means of a UAnimation that steps at a
 * fixed interval. A step asks advance for the next frame number and invalidates the image, and
 * draw then copies that frame's part of the strip. A bound value starts and stops the run; without
 * one, attaching the view starts it. The animation keeps a plain pointer back to the image, so the
 * image stops it on removal and on destruction.
 */
#include "gui/views/UAnimatedImage.h"

#include "base/values/Value.h"
#include "graphics/UFilmStrip.h"
#include "graphics/gtk/PortDevice.h"

namespace Quillmark {

class UAnimatedImage::FrameAnimation : public UAnimation
{
public:
	explicit FrameAnimation(UAnimatedImage* image) : UAnimation(image, kFrameInterval), image(image)
	{
		modeBits = kRepeat | kForward;
	}
	void step() override
	{
		if(!image->advance())
			stop();
		invalidateTarget(false);
	}

	UAnimatedImage* image;
};

UAnimatedImage::UAnimatedImage(const Rect& rect, UBitmap* bitmap, int32 style, const Rect& margins)
: UImage(rect, bitmap, style, margins), animation(owned(new FrameAnimation(this)))
{
}

UAnimatedImage::~UAnimatedImage()
{
	animation->stop();
	setValue(nullptr);
}

UAnimation* UAnimatedImage::getAnimation() const
{
	return animation.get();
}

UFilmStrip* UAnimatedImage::getStrip() const
{
	return castTo<UFilmStrip>(getBitmap());
}

int32 UAnimatedImage::getFrameCount() const
{
	UFilmStrip* strip = getStrip();
	return strip ? strip->getFrameCount() : 1;
}

bool UAnimatedImage::advance()
{
	// With 4 frames, frame 3 running forward gives 4, which is out of range: a repeating run wraps
	// to 0, and a backward one wraps from 0 to 3. A pass that ends leaves the frame where it is.
	int32 count = getFrameCount();
	bool backward = (animation->getModeBits() & kBackward) != 0;
	int32 next = frame + (backward ? -1 : 1);
	if(next >= 0 && next < count)
	{
		frame = next;
		return true;
	}
	if(!(animation->getModeBits() & kRepeat) || stopAtPassEnd)
	{
		stopAtPassEnd = false;
		return false;
	}
	frame = backward ? count - 1 : 0;
	return true;
}

void UAnimatedImage::setValue(Binding::Value* newValue)
{
	if(newValue == value.get())
		return;
	// The dependency is dropped before the pointer is replaced, since the assignment may release
	// the last reference to the old value.
	if(value)
		value->removeDependent(static_cast<CmObject*>(this));
	value = newValue;
	if(value)
	{
		value->addDependent(static_cast<CmObject*>(this));
		valueChanged();
	}
}

void UAnimatedImage::valueChanged()
{
	if(value->getValue() != 0)
	{
		// Switching on again before the pass ends cancels the stop that was waiting for it.
		stopAtPassEnd = false;
		animation->start();
	}
	else if(animation->getModeBits() & kInterrupt)
		animation->stop();
	else if(animation->isRunning())
		stopAtPassEnd = true;
}

void UAnimatedImage::update(CmObject* changed, int32 message)
{
	if(value && changed == value.get() && message == kChanged)
		valueChanged();
	UImage::update(changed, message);
}

bool UAnimatedImage::attached(UView* parent)
{
	bool result = UImage::attached(parent);
	if(startOnAttach && !value)
		animation->start();
	return result;
}

bool UAnimatedImage::removed(UView* parent)
{
	animation->stop();
	return UImage::removed(parent);
}

int32 UAnimatedImage::draw(const Rect& updateRect)
{
	UFilmStrip* strip = getStrip();
	if(!strip)
		return UImage::draw(updateRect);
	if(strip->isValid())
	{
		GTK::PortDevice port(this);
		Rect source = strip->getFrameRect(frame);
		port.drawBitmap(strip, source, getClientBounds(), 0);
	}
	return UView::draw(updateRect);
}

} // namespace Quillmark
