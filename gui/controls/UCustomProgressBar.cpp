/*
 * Paints a progress bar through the current scheme, either as a fraction with a percentage or as a
 * block that travels to and fro. The style word decides: each style change passes through
 * updateAnimation, which creates or ends the animation so that one exists exactly while kAnimated
 * is set. A running animation moves its position in step and asks for a repaint, and the bar's
 * draw then hands over to it instead of reading the value.
 */
#include "gui/controls/UCustomProgressBar.h"

#include "core/ProgressHook.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UScheme.h"

#include <cstdio>

namespace Quillmark {

// ---- the animation ----

UProgressAnimation::UProgressAnimation(UCustomProgressBar* bar) : UAnimation(bar, kInterval) {}

void UProgressAnimation::step()
{
	// The position swings between 0 and 1. With steps of 0.03 it stands near 0.99 after 33 steps,
	// and the 34th would overshoot, so it is clamped to 1 and the direction turns.
	if(rising)
	{
		position += stepSize;
		if(position >= 1.f)
		{
			position = 1.f;
			rising = false;
		}
	}
	else
	{
		position -= stepSize;
		if(position <= 0.f)
		{
			position = 0.f;
			rising = true;
		}
	}
	invalidateTarget(false);
}

bool UProgressAnimation::draw(GTK::IDevice& device, const Rect& rect)
{
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	if(!scheme)
		return false;
	scheme->drawProgressBar(device, rect, true, nullptr, position);
	return true;
}

// ---- the bar ----

UCustomProgressBar::UCustomProgressBar(const Rect& rect, Binding::Value* value, int32 style)
: UControl(rect, nullptr, value, style)
{
	// The base constructor stores the style without calling setStyle, so its effects are applied
	// here.
	updateClientRect();
	updateAnimation();
}

UCustomProgressBar::UCustomProgressBar(const Rect& rect, int32 style)
: UCustomProgressBar(rect, IPtr<Binding::Value>(owned(ProgressIntValue::create())).get(), style)
{
}

UCustomProgressBar::UCustomProgressBar(const UCustomProgressBar& other) : UControl(other)
{
	// The animation pointer is not copied: it starts out null, and an animated copy gets an
	// animation of its own.
	updateAnimation();
}

UCustomProgressBar::~UCustomProgressBar()
{
	if(UProgressAnimation* running = animation)
	{
		animation = nullptr;
		running->stop();
		running->release();
	}
}

void UCustomProgressBar::updateAnimation()
{
	if((getStyle() & kAnimated) && !animation)
	{
		animation = new UProgressAnimation(this);
		animation->start();
	}
	else if(!(getStyle() & kAnimated) && animation)
	{
		UProgressAnimation* running = animation;
		// Cleared before stop, so that code which stop may run already finds the bar without an
		// animation.
		animation = nullptr;
		running->stop();
		running->release();
	}
}

void UCustomProgressBar::setStyle(int32 newStyle)
{
	// Must come first, because the two updates below read the stored style.
	UControl::setStyle(newStyle);
	updateAnimation();
	updateClientRect();
	invalid();
}

void UCustomProgressBar::updateClientRect()
{
	const Point size = getFrameSize();
	Rect client(0, 0, size.x, size.y);
	// A framed bar of 100 by 20 gets the client area (2, 2, 98, 18).
	if(getStyle() & kFramed)
		client = Rect(kFrameInset, kFrameInset, size.x - kFrameInset, size.y - kFrameInset);
	setClientRect(client);
}

void UCustomProgressBar::describe(float& fraction, String& text)
{
	fraction = -1.f;
	text.assign(u"");
	Binding::Value* value = getValue();
	// An empty range or a disabled value leaves the fraction at -1 and the text empty.
	if(!value || value->getMax() == value->getMin() || !value->isEnabled())
		return;
	fraction = value->getNormalized();
	if(!(getStyle() & kNoText))
	{
		char digits[32];
		// The cast cuts off decimals: 0.996 shows as 99 %, so 100 % appears only when the value is
		// full.
		std::snprintf(digits, sizeof digits, "%d %%", int32(fraction * 100.f));
		text.assign(digits);
		text.toWideString(kCP_UTF8);
	}
}

void UCustomProgressBar::drawBackground(const Rect& updateRect)
{
	UControl::drawBackground(updateRect);
	if(!(getStyle() & kFramed))
		return;
	UScheme* scheme = getScheme();
	if(!scheme)
		return;
	GTK::PortDevice port(this);
	const Rect client = getClientBounds();
	scheme->drawEdge(port, Rect(client.left - kFrameInset, client.top - kFrameInset, client.right + kFrameInset,
	                            client.bottom + kFrameInset),
	                 false);
}

int32 UCustomProgressBar::draw(const Rect& updateRect)
{
	GTK::PortDevice port(this);
	const Rect area = getClientBounds();
	// The animation wins over the value, but one that has stopped falls back to the value's bar.
	if(animation && animation->isRunning())
		animation->draw(port, area);
	else if(UScheme* scheme = getScheme())
	{
		float fraction = -1.f;
		String text;
		describe(fraction, text);
		scheme->drawProgressBar(port, area, false, text.isEmpty() ? nullptr : text.text16(), fraction);
	}
	return UControl::draw(updateRect);
}

} // namespace Quillmark
