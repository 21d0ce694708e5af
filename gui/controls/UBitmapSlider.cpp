/*
 * Paints a slider from a background bitmap and a handle bitmap, and keeps the handle length used
 * by the mouse logic in step with them. The constructor and onSized() settle the bitmaps and
 * handle size; drawTrack() then picks one way of painting the background from the style bits, and
 * drawHandle() adds light strip, handle, text and overlay. The lit and unlit parts of split and
 * segmented tracks meet at a pixel computed from position(), which asks the slider logic and so
 * already includes inversion. Vector bitmaps are replaced by versions rendered for the new size,
 * while the handle's first size is kept for its proportions.
 */
#include "gui/controls/UBitmapSlider.h"

#include "graphics/gtk/Brush.h"
#include "graphics/gtk/IDevice.h"
#include "gui/controls/SliderLogicImpl.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace UBitmapSliderDetail {

constexpr int32 kValueFont = 6;
constexpr GTK::StandardColor kStripFallback = GTK::StandardColor(15);
// About 30 % on the 16-bit scale where kDimAlpha's 0x6666 is 40 %.
constexpr uint16 kAutomatedAlpha = 0x4CCC;

UScheme& schemeOf(const UView& view)
{
	// A view without a scheme uses the default one, which must exist, as it is dereferenced
	// untested.
	UScheme* scheme = view.getScheme();
	return scheme ? *scheme : *UScheme::getDefault();
}

void fill(GTK::IDevice& device, const Rect& rect, GTK::Color color, uint16 alpha)
{
	// The colour came by value, so the caller's own (stripColor, for one) keeps its alpha.
	color.alpha = alpha;
	device.setBrush(GTK::Brush(color));
	device.fillRect(rect);
}

} // namespace UBitmapSliderDetail

UBitmapSlider::UBitmapSlider(const Rect& rect, int32 style, Binding::Value* value, UBitmap* handleBitmap,
                             UBitmap* backgroundBitmap, const Point& at)
: USlider(rect, style & ~kNoBackground, value), background(backgroundBitmap), offset(at), handle(handleBitmap),
  scaled((style & kScale) != 0)
{
	using namespace UBitmapSliderDetail;
	// Taken before onSized() can replace the handle, so later sizes are computed from the first
	// bitmap and rounding does not add up.
	if(handle)
		naturalHandleSize = Point(handle->getWidth(), handle->getHeight());
	// Within the constructor this runs this class's onSized(); the handle size it sets is replaced
	// by the branches below.
	if((handle && handle->isVectorBased()) || (background && background->isVectorBased()))
		onSized(getClientRect());
	const bool vertical = isVerticalSlider();
	// The handle size is measured along the axis: height when vertical, width otherwise.
	if(handle)
		setHandleSize(vertical ? handle->getHeight() : handle->getWidth());
	else if(style & kLightStripHandle)
		setHandleSize(vertical ? getWidth() : getHeight());
	else
		setHandleSize(1);
	if((style & kShowValue) && (style & kHorizontal))
	{
		// The value must not be null with these two styles. The handle is made wide enough for the
		// longer text of the range's two ends, so it need not change while dragging: a widest text
		// of 30 gives 42 + 42 % 8 = 44.
		Binding::Value* bound = getValue();
		GTK::Font font(schemeOf(*this).getFont(kValueFont));
		String lowest, highest;
		bound->toStringForValue(bound->getMin(), lowest);
		bound->toStringForValue(bound->getMax(), highest);
		const int32 widest = std::max(font.getStringWidth(lowest.text16()), font.getStringWidth(highest.text16()));
		setHandleSize(widest + 12 + ((widest + 12) % 8));
	}
	UIWizard::getColor("normalStripColor", stripColor, GTK::Color(kStripFallback));
}

// The copy shares the bitmaps until a resize replaces its own pointers. The natural size is copied
// rather than read from the handle, which may be a resized one by now.
UBitmapSlider::UBitmapSlider(const UBitmapSlider& other)
: USlider(other), background(other.background), offset(other.offset), naturalHandleSize(other.naturalHandleSize),
  handle(other.handle), stripColor(other.stripColor), scaled(other.scaled)
{
}

UBitmapSlider::~UBitmapSlider() = default;

void UBitmapSlider::setHandleBitmap(UBitmap* bitmap)
{
	// Only the picture changes; the logic's handle size and naturalHandleSize stay as they were.
	handle = bitmap;
	invalid();
}

double UBitmapSlider::position()
{
	// Gives 0 without a logic. The clamp keeps the pixel boundaries computed from the result
	// inside the bitmap.
	SliderLogicImpl* logic = getLogic();
	return logic ? std::clamp(double(logic->normalizedPosition(getValue())), 0.0, 1.0) : 0.0;
}

bool UBitmapSlider::onSized(const Rect& oldClient)
{
	// A failed createResized() leaves the old bitmap in use.
	if(background && background->isVectorBased())
		if(IPtr<UBitmap> resized = owned(background->createResized(Point(getWidth(), getHeight()))))
			background = resized;
	// A handle of no natural size has no proportions to keep.
	if(handle && handle->isVectorBased() && naturalHandleSize.x > 0 && naturalHandleSize.y > 0)
	{
		// The smaller side of the view becomes the handle's extent across the axis and the other
		// extent follows the natural proportions: a natural 10 x 30 in a vertical view 20 wide
		// becomes 20 x 60. The product is taken in 64 bits so that it cannot overflow.
		const int32 g = std::min(getWidth(), getHeight());
		Point size(handle->getWidth(), handle->getHeight());
		if(isVerticalSlider() && size.x != g)
			size = Point(g, int32(int64(naturalHandleSize.y) * g / naturalHandleSize.x));
		else if(!isVerticalSlider() && size.y != g)
			size = Point(int32(int64(naturalHandleSize.x) * g / naturalHandleSize.y), g);
		// A very flat handle can round down to 0 in one direction; the old bitmap is then kept.
		if(size.x > 0 && size.y > 0 && (size.x != handle->getWidth() || size.y != handle->getHeight()))
			if(IPtr<UBitmap> resized = owned(handle->createResized(size)))
				handle = resized;
		setHandleSize(g);
	}
	invalid();
	return USlider::onSized(oldClient);
}

// Draws both ends of the bitmap once and repeats the middle between them. With a bitmap length of
// 100, a handle of 20 and a view length of 200, the caps are 10 and the middle 80, so tiles go to
// 10, 90 and 170, the last cut to 20.
void UBitmapSlider::drawTiled(GTK::IDevice& device)
{
	const bool vertical = isVerticalSlider();
	const int32 bitmapLength = vertical ? background->getHeight() : background->getWidth();
	const int32 across = vertical ? background->getWidth() : background->getHeight();
	const int32 handleLength = handle ? (vertical ? handle->getHeight() : handle->getWidth()) : 0;
	int32 cap = handleLength / 2;
	// A ramp area at least as long as the handle belongs to the cap, together with one handle
	// length: ramp 16 and handle 10 give 26.
	if((getStyle() & kRamp) && getRampSize() >= handleLength)
		cap = getRampSize() + handleLength;
	const int32 length = vertical ? getHeight() : getWidth();
	auto place = [vertical](int32 from, int32 to, int32 width) {
		return vertical ? Rect(0, from, width, to) : Rect(from, 0, to, width);
	};
	// At most half of the bitmap and half of the view, so the two caps overlap in neither.
	cap = std::clamp(cap, 0, std::min(bitmapLength / 2, length / 2));
	device.drawBitmap(background.get(), place(0, cap, across), place(0, cap, across), 0);
	// Zero when the caps use up the bitmap. The loop advances by this amount and would not end
	// without the test before it.
	const int32 middle = bitmapLength - 2 * cap;
	// A middle of no width has no tiles.
	if(middle > 0)
		for(int32 at = cap; at < length - cap; at += middle)
		{
			const int32 piece = std::min(middle, length - cap - at);
			device.drawBitmap(background.get(), place(cap, cap + piece, across), place(at, at + piece, across), 0);
		}
	device.drawBitmap(background.get(), place(bitmapLength - cap, bitmapLength, across), place(length - cap, length, across), 0);
}

// The bitmap holds two pictures of the track: unlit above lit for a horizontal slider, unlit left
// of lit for a vertical one. Each part is copied from the matching half, and the halves meet at e,
// the middle of the handle.
void UBitmapSlider::drawSplit(GTK::IDevice& device)
{
	const int32 style = getStyle();
	const bool vertical = isVerticalSlider();
	const int32 B = background->getWidth();
	const int32 H = background->getHeight();
	const int32 h = handle ? (vertical ? handle->getHeight() : handle->getWidth()) : 0;
	const double p = position();
	// The sources are clipped to the bitmap.
	auto draw = [&](Rect source, const Rect& destination) {
		source.left = std::clamp(source.left, 0, B);
		source.right = std::clamp(source.right, 0, B);
		source.top = std::clamp(source.top, 0, H);
		source.bottom = std::clamp(source.bottom, 0, H);
		if(!source.isEmpty() && !destination.isEmpty())
			device.drawBitmap(background.get(), source, destination, 0);
	};
	if(!vertical)
	{
		const int32 half = H / 2;
		// With B = 200 and h = 20, p = 0, 0.5 and 1 give 10, 100 and 190.
		const int32 e = int32(p * (B - h) + h / 2.0);
		if(style & kSplitCentered)
		{
			// Lit between the bitmap's centre and e, widened by 3 pixels on both sides so that a
			// mark remains when they coincide: B = 200 and e = 150 give 97 to 153.
			const int32 low = std::max(std::min(B / 2, e) - 3, 0);
			const int32 high = std::min(std::max(B / 2, e) + 3, B);
			draw(Rect(0, 0, low, half), Rect(0, 0, low, half));
			draw(Rect(low, half, high, H), Rect(low, 0, high, half));
			draw(Rect(high, 0, B, half), Rect(high, 0, B, half));
			return;
		}
		if(style & kSplitReversed)
		{
			draw(Rect(0, 0, e, half), Rect(0, 0, e, half));
			draw(Rect(e, half, B, H), Rect(e, 0, B, half));
			return;
		}
		// Stretching squeezes the whole lit half into the part before e; otherwise the lit half is
		// uncovered at its own scale.
		if(style & kStretchSplitTop)
			draw(Rect(0, half, B, H), Rect(0, 0, e, half));
		else
			draw(Rect(0, half, e, H), Rect(0, 0, e, half));
		draw(Rect(e, 0, B, half), Rect(e, 0, B, half));
		return;
	}
	const int32 half = B / 2;
	const int32 travel = H - h;
	// y grows downwards, so a higher position lies nearer the top: H = 200, h = 20 and p = 0.25
	// give 10 + 135 = 145. The lit part is the one below e.
	const int32 e = int32(h / 2.0 + (travel - p * travel));
	if(style & kSplitCentered)
	{
		const int32 low = std::max(std::min(H / 2, e) - 2, 0);
		const int32 high = std::min(std::max(H / 2, e) + 2, H);
		draw(Rect(0, 0, half, low), Rect(0, 0, half, low));
		draw(Rect(half, low, B, high), Rect(0, low, half, high));
		draw(Rect(0, high, half, H), Rect(0, high, half, H));
		return;
	}
	if(style & kSplitReversed)
	{
		// Drawn as the plain offset track.
		const Rect whole(0, 0, getWidth(), getHeight());
		draw(Rect(offset.x, offset.y, offset.x + whole.right, offset.y + whole.bottom), whole);
		return;
	}
	draw(Rect(0, 0, half, e), Rect(0, 0, half, e));
	draw(Rect(half, e, B, H), Rect(0, e, half, H));
}

void UBitmapSlider::drawTrack(GTK::IDevice& device, const Rect& updateRect)
{
	const int32 style = getStyle();
	// The first matching style wins, in the order scaled, tiled, split, segments; a vertical
	// slider with kSegments gets the plain track. kSplitCentered and kSplitReversed count only
	// together with kSplit.
	if(background)
	{
		const Rect client = getClientBounds();
		if(scaled)
			device.drawBitmap(background.get(), Rect(0, 0, background->getWidth(), background->getHeight()), client, 0);
		else if(style & kTiled)
			drawTiled(device);
		else if(style & kSplit)
			drawSplit(device);
		else if((style & kSegments) && !isVerticalSlider())
		{
			const int32 B = background->getWidth();
			const int32 H = background->getHeight();
			// Unlike the split track this leaves no room for a handle, so position 1 lights the
			// full bitmap width.
			const int32 x = int32(position() * B);
			device.drawBitmap(background.get(), Rect(0, H / 2, x, H), Rect(0, 0, x, H / 2), 0);
			device.drawBitmap(background.get(), Rect(x, 0, getWidth(), H / 2), Rect(x, 0, getWidth(), H / 2), 0);
		}
		else
		{
			// The offset selects which part of the background lies under the slider: with offset.x
			// = 100, column 5 of the view shows column 105.
			const Rect source(updateRect.left + offset.x, updateRect.top + offset.y, updateRect.right + offset.x,
			                  updateRect.bottom + offset.y);
			device.drawBitmap(background.get(), source, updateRect, 0);
		}
	}
	// Only the updated area is dimmed; a translucent fill over pixels not redrawn would darken
	// them a second time.
	if(!getValue()->isEnabled())
		UBitmapSliderDetail::fill(device, updateRect, GTK::Color(GTK::kBlackColor), kDimAlpha);
}

void UBitmapSlider::drawHandle(GTK::IDevice& device, const Rect& handleRect)
{
	using namespace UBitmapSliderDetail;
	const int32 style = getStyle();
	// Painted before the handle, which then covers it, and painted even when there is no handle
	// bitmap.
	if(style & kLightStripMask)
	{
		Rect strip;
		if(getLightStripRect(handleRect, strip))
			fill(device, strip, stripColor, stripColor.alpha);
	}
	if(!handle)
		return;
	const int32 width = handle->getWidth();
	const int32 height = handle->getHeight();
	String text;
	if(style & kShowValue)
		getValue()->toString(text);
	if(!text.isEmpty())
	{
		GTK::Font font(schemeOf(*this).getFont(kValueFont));
		font.setColor(stripColor);
		device.setFont(font);
		if(!isVerticalSlider())
		{
			// The outer parts of the bitmap are joined in the middle, so the handle keeps both its
			// ends at the width chosen for the text: a rectangle of 44 and a bitmap of 60 take
			// columns 0 to 22 and 38 to 60.
			const int32 half = handleRect.getWidth() / 2;
			device.drawBitmap(handle.get(), Rect(0, 0, half, height), Rect(handleRect.left, handleRect.top, handleRect.left + half, handleRect.top + height), 0);
			device.drawBitmap(handle.get(), Rect(width - half, 0, width, height),
			                  Rect(handleRect.left + half, handleRect.top, handleRect.left + 2 * half, handleRect.top + height), 0);
			device.drawStringInRect(text.text16(), Rect(handleRect.left, handleRect.top, handleRect.right, handleRect.top + height),
			                        GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
		}
		else
		{
			device.drawBitmapAt(handle.get(), Point(handleRect.left, handleRect.top), 0);
			// With a background the text may use the width up to the view's right edge, not just
			// the bitmap's.
			const int32 right = background ? getWidth() : handleRect.left + width;
			device.drawStringInRect(text.text16(), Rect(handleRect.left, handleRect.top, right, handleRect.bottom),
			                        GTK::IDevice::kCenterH | GTK::IDevice::kCenterV, 0);
		}
	}
	else
		device.drawBitmapAt(handle.get(), Point(handleRect.left, handleRect.top), 0);
	// Laid over the finished handle, leaving 3 columns at the right and 2 rows at the bottom
	// uncovered.
	if((style & kShowAutomatedState) && getValue()->isMarked())
		fill(device, Rect(handleRect.left, handleRect.top, handleRect.left + width - 3, handleRect.top + height - 2),
		     GTK::Color(kStripFallback), kAutomatedAlpha);
}

bool UBitmapSlider::getLightStripRect(const Rect& handleRect, Rect& lit)
{
	// The base's result is not used: this class always reports a strip. With a handle bitmap the
	// strip is narrowed across the axis, and a horizontal one keeps at least 2 rows.
	USlider::getLightStripRect(handleRect, lit);
	if(handle)
	{
		if(isVerticalSlider())
			lit.inset(2, 0);
		else
		{
			lit.inset(0, 2);
			if(lit.bottom < lit.top + 2)
				lit.bottom = lit.top + 2;
		}
	}
	return true;
}

} // namespace Quillmark
