/*
 * Shows a cursor line as an overlay view added to the parent of the view it marks. show creates
 * the overlay and listens to the parent's window, setPosition clips the line to the view and moves
 * the overlay there on device pixels, and paint fills the overlay when it is redrawn. Changes of
 * width, colour or outline just invalidate the overlay; its rectangle is worked out again by the
 * next setPosition. hide takes back what show set up, and both show and the destructor go through
 * it.
 */
#include "gui/views/OverlayLine.h"

#include "core/ComponentProvider.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/views/UOverlayView.h"
#include "gui/window/UWindow.h"

#include <cmath>

namespace Quillmark {

ICursorLineFactory* getCursorLineFactory(bool force)
{
	return Core::getComponent<ICursorLineFactory, OverlayLineFactory>(force);
}

OverlayLine::OverlayLine(int32 orientation) : CursorLineBase(orientation) {}

OverlayLine::~OverlayLine()
{
	hide();
}

void OverlayLine::setLineWidth(double width)
{
	if(storeLineWidth(width))
		redrawOverlay();
}

void OverlayLine::setColor(uint32 value)
{
	if(storeColor(value))
		redrawOverlay();
}

void OverlayLine::setOutlineColor(uint32 value)
{
	if(storeOutlineColor(value))
		redrawOverlay();
}

void OverlayLine::setOutlineEnabled(bool enabled)
{
	if(storeOutlineEnabled(enabled))
		redrawOverlay();
}

void OverlayLine::show(UView& target, bool)
{
	if(&target == view)
		return;
	hide();
	view = &target;
	UView* parent = target.getParent();
	// Without a parent there is nowhere to put an overlay: the view stays recorded and setPosition
	// returns early.
	if(!parent)
		return;
	overlay = owned(new UOverlayView(Rect(0, 0, 1, 1)));
	overlay->setDrawFunc([this](UOverlayView* on, GTK::PortDevice&, const Rect&) { paint(*on); });
	parent->addView(IPtr<UView>(overlay.get()));
	// The window gets this line as two kinds of listener, and stopListening has to take off both.
	if((window = parent->getWindow()) != nullptr)
	{
		window->addWindowListener(this);
		window->addViewListener(this);
	}
}

void OverlayLine::hide()
{
	stopListening();
	if(IPtr<UOverlayView> gone = std::move(overlay))
	{
		// The overlay may outlive us in a parent that still holds it: it must not call back.
		gone->setDrawFunc(nullptr);
		// A successful removeView leaves one more reference to release here, besides the one that
		// gone holds and drops itself.
		if(UView* parent = gone->getParent())
			if(parent->removeView(gone.get()))
				gone->release();
	}
	view = nullptr;
}

void OverlayLine::stopListening()
{
	if(UWindow* listened = window)
	{
		window = nullptr;
		listened->removeWindowListener(this);
		listened->removeViewListener(this);
	}
}

void OverlayLine::setPosition(const Geometry::Rect& line)
{
	UView* parent = overlay ? overlay->getParent() : nullptr;
	if(!overlay || !view || !parent)
		return;
	UWindow* parentWindow = parent->getWindow();
	const double scale = CursorLineGeometry::usableScale(parentWindow ? parentWindow->getPixelScaleFactor() : 1.0);
	// Whole device pixels, plus one for each outline edge: width 1.5 at scale 2 with an outline is
	// (3 + 2) / 2 = 2.5. This replaces the thickness of the rectangle passed in.
	const double thickness = (std::ceil(getLineWidth() * scale) + (isOutlineEnabled() ? 2 : 0)) / scale;
	Geometry::Rect wanted = line;
	if(isVertical())
		wanted.size.width = thickness;
	else
		wanted.size.height = thickness;
	const Geometry::Rect clipped = CursorLineGeometry::intersect(wanted, getViewBounds());
	// On whole device pixels in the window, then into the overlay parent's coordinates.
	Geometry::Point origin{std::ceil(clipped.origin.x * scale - 1e-13) / scale,
	                       std::ceil(clipped.origin.y * scale - 1e-13) / scale};
	Geometry::Point parentOffset;
	parent->getWindowOffset(parentOffset);
	overlay->setRect(Geometry::Rect{{origin.x - parentOffset.x, origin.y - parentOffset.y}, clipped.size}, true);
}

void OverlayLine::redrawOverlay()
{
	if(overlay)
		overlay->invalid();
}

void OverlayLine::paint(UOverlayView& on)
{
	const double width = on.getPreciseClientRect().size.width;
	const double height = on.getPreciseClientRect().size.height;
	if(!(width > 0) || !(height > 0))
		return;
	GTK::PortDevice port(&on);
	// One device pixel in view units, 0.5 at scale 2. A vertical overlay 2.5 wide then has outline
	// from 0 to 0.5 and from 2 to 2.5, with the line colour between them.
	const double a = 1.0 / CursorLineGeometry::usableScale(on.getPixelScaleFactor());
	const bool vertical = isVertical();
	const bool outline = isOutlineEnabled();
	const uint32 lineColor = getColor();
	const uint32 outlineColor = getOutlineColor();
	port.drawWithDevice(false, [&](Graphics::IDrawDevice& device) {
		const Graphics::RectF all{0, 0, width, height};
		device.setClipRect(all);
		device.setAntialias(true);
		// Cleared first, so a translucent colour does not blend with what an earlier pass painted.
		device.clearRect(all);
		if(!outline)
		{
			device.setFillColor(lineColor);
			device.drawRect(all, Graphics::kDrawFill);
			return;
		}
		device.setFillColor(lineColor);
		device.drawRect(vertical ? Graphics::RectF{a, 0, width - 2 * a, height} : Graphics::RectF{0, a, width, height - 2 * a},
		                Graphics::kDrawFill);
		device.setFillColor(outlineColor);
		if(vertical)
		{
			device.drawRect({0, 0, a, height}, Graphics::kDrawFill);
			device.drawRect({width - a, 0, a, height}, Graphics::kDrawFill);
		}
		else
		{
			device.drawRect({0, 0, width, a}, Graphics::kDrawFill);
			device.drawRect({0, height - a, width, a}, Graphics::kDrawFill);
		}
	});
}

// A scale change repaints the overlay at its present rectangle; the thickness follows with the
// next setPosition.
void OverlayLine::backingScaleChanged(const UI::ScaleEvent&)
{
	redrawOverlay();
}

void OverlayLine::renderScaleChanged(const UI::ScaleEvent&)
{
	redrawOverlay();
}

void OverlayLine::windowDestroyed(const UI::WindowEvent&)
{
	// The window still calls its view listeners as it ends, possibly after this line is gone.
	if(UWindow* listened = window)
	{
		window = nullptr;
		listened->removeViewListener(this);
	}
}

void OverlayLine::viewDestroyed(const UI::ViewEvent&)
{
	// This line is registered as a view listener on the window, so the view ending here is the
	// window, not the one the line marks. Dropping the pointer keeps stopListening from calling it
	// later.
	window = nullptr;
}

} // namespace Quillmark
