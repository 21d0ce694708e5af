// The focus ring of windows with keyboard navigation: a transparent overlay laid over the
// focused view, kept on it while it moves, resizes or scrolls, and painted as a solid line
// with a soft edge around the view's focus shape.

#include "gui/window/UWindow.h"

#include "core/WeakAddressRef.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UViewCore.h"
#include "gui/views/UOverlayView.h"
#include "ui/context/Focusable.h"
#include "ui/context/IDrawable.h"
#include "ui/context/ViewListeners.h"

#include <cmath>
#include <limits>

namespace Quillmark {

namespace WindowFocusFrameDetail {

constexpr double kRingMargin = 4;
// The "focusnavigation" style bit.
constexpr uint32 kFocusNavigationStyle = 0x400;
constexpr uint32 kDefaultRingColor = 0xFF8DC3FF;
constexpr int32 kFocusColorIndex = 24;

// Empty at start; nothing installs one, so the window's own ring is drawn.
UWindow::FocusRingProcedure& focusRingProcedure()
{
	static UWindow::FocusRingProcedure procedure;
	return procedure;
}

bool nearZero(double value)
{
	return std::abs(value) <= std::numeric_limits<double>::epsilon();
}

// Passes a figure on to the path and keeps the bounds of every point it was given.
class BoundsSink : public Graphics::IGraphicsPathSink
{
public:
	explicit BoundsSink(Graphics::IGraphicsPathSink* target) : target(target) {}

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == Graphics::IGraphicsPathSink::iid || iid == FUnknown::iid)
		{
			*object = static_cast<Graphics::IGraphicsPathSink*>(this);
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}
	// Lives on the stack of the drawing call.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	tresult beginFigure(Graphics::PointF start, bool filled) override
	{
		include(start);
		return target->beginFigure(start, filled);
	}
	tresult addLine(Graphics::PointF to) override
	{
		include(to);
		return target->addLine(to);
	}
	tresult addBezier(Graphics::PointF control1, Graphics::PointF control2, Graphics::PointF to) override
	{
		include(control1);
		include(control2);
		include(to);
		return target->addBezier(control1, control2, to);
	}
	tresult endFigure(bool closed) override { return target->endFigure(closed); }
	tresult addArc(const Graphics::RectF& rect, double startAngle, double endAngle) override
	{
		// The whole ellipse bounds any arc of it.
		include({rect.x, rect.y});
		include({rect.x + rect.width, rect.y + rect.height});
		return target->addArc(rect, startAngle, endAngle);
	}

	// False for no point, or points that span nothing.
	bool hasArea() const { return any && right > left && bottom > top; }

private:
	void include(Graphics::PointF point)
	{
		if(!std::isfinite(point.x) || !std::isfinite(point.y))
			return;
		left = any ? std::min(left, point.x) : point.x;
		right = any ? std::max(right, point.x) : point.x;
		top = any ? std::min(top, point.y) : point.y;
		bottom = any ? std::max(bottom, point.y) : point.y;
		any = true;
	}

	Graphics::IGraphicsPathSink* target;
	bool any = false;
	double left = 0, top = 0, right = 0, bottom = 0;
};

// The overlay that carries the ring: it takes no mouse and lies above the content, drawn by its
// own platform overlay or, in a window that had none to give it, by the window after the tree.
class FocusFrameOverlay : public UOverlayView
{
public:
	FocusFrameOverlay() : UOverlayView(Rect()) {}
	bool hitTest(const Point&) const override { return false; }
	// Drawn by the window after the tree, a clear would wipe the focused view and its
	// neighbours under the ring: only a platform overlay of its own is cleared.
	void drawBackground(const UI::ViewDrawData& data) override
	{
		if(!isParentDrawn())
			UOverlayView::drawBackground(data);
	}
};

} // namespace WindowFocusFrameDetail

using namespace WindowFocusFrameDetail;

// Follows one focused view; the window deletes it when the focus moves on.
class UWindow::FocusViewListener : public UI::ViewAdapter<UI::IViewListener>, public UI::VisibleViewSizeListenerAdapter
{
public:
	FocusViewListener(UView* view, UOverlayView* overlay)
	: view(view),
	  guard(Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(view->Core::WeakGuard::address()))),
	  overlay(overlay)
	{
		if(UScheme* scheme = view->getScheme())
			color = scheme->getColor(kFocusColorIndex).getColor().toARGB();
		overlay->setAlpha(0);
		overlay->setAlpha(1.0f);
		update();
		view->addViewListener(this);
		view->addVisibleSizeListener(this);
		overlay->setDrawFunc([this](UOverlayView*, GTK::PortDevice& port, const Rect& update) { draw(port, update); });
	}
	~FocusViewListener() override { detach(false); }
	FocusViewListener(const FocusViewListener&) = delete;
	FocusViewListener& operator=(const FocusViewListener&) = delete;

	UView* getView() const { return alive() ? view : nullptr; }

	void viewOpened(const UI::ViewEvent&) override { update(); }
	void viewClosed(const UI::ViewEvent&) override { update(); }
	void viewShown(const UI::ViewEvent&) override { update(); }
	void viewHidden(const UI::ViewEvent&) override { update(); }
	void viewSized(const UI::ViewEvent&) override { update(); }
	void viewMoved(const UI::ViewEvent&) override { update(); }
	void viewAttached(const UI::ViewEvent&) override { update(); }
	void visibleViewSizeChanged(const UI::ViewEvent&) override { update(); }
	void viewRemoved(const UI::ViewEvent&) override { detach(true); }
	void viewDestroyed(const UI::ViewEvent&) override { detach(true); }

	// Moves the overlay over the view's visible part, grown by the ring margin where the
	// window leaves room; nothing happens when the geometry is unchanged.
	void update()
	{
		UView* target = getView();
		if(!target)
			return;
		Geometry::Size nowFrame = target->getPreciseFrameRect().size;
		Geometry::Rect visible = target->getPreciseVisibleFrameRect();
		target->frameRectToWindow(visible);
		Geometry::Point nowMargin{std::min(visible.origin.x, kRingMargin), std::min(visible.origin.y, kRingMargin)};
		Geometry::Point nowOrigin = visible.origin;
		Geometry::Size nowSize = visible.size;
		if(!nearZero(nowMargin.x) || !nearZero(nowMargin.y))
		{
			nowOrigin = {visible.origin.x - nowMargin.x, visible.origin.y - nowMargin.y};
			nowSize = {visible.size.width + 2 * nowMargin.x, visible.size.height + 2 * nowMargin.y};
		}
		if(nowOrigin == origin && nowSize == size && nowMargin == margin && nowFrame == frameSize)
			return;
		origin = nowOrigin;
		size = nowSize;
		margin = nowMargin;
		frameSize = nowFrame;
		Rect area(truncateToInt32(origin.x), truncateToInt32(origin.y), truncateToInt32(origin.x + size.width),
		          truncateToInt32(origin.y + size.height));
		overlay->invalid();
		overlay->setRect(area, true);
		overlay->invalid();
	}

	void draw(GTK::PortDevice& port, const Rect& update)
	{
		UView* target = getView();
		UI::IFocusable* adapter = target ? target->getFocusable() : nullptr;
		if(!adapter)
			return;
		IPtr<Graphics::IGraphicsPath> path = GTK::getHiDPIBitmapDrawingObject();
		IPtr<Graphics::IGraphicsPathSink> sink = path ? owned(path->openSink()) : IPtr<Graphics::IGraphicsPathSink>();
		if(!sink)
			return;
		BoundsSink bounds(sink);
		tresult result = adapter->getFocusShape(&bounds);
		if(result == ResultNotImplemented)
		{
			Geometry::Rect area = shapeRectangle(*target);
			if(!(area.size.width > 0 && area.size.height > 0))
				return;
			bounds.beginFigure({area.origin.x, area.origin.y}, false);
			bounds.addLine({area.origin.x + area.size.width, area.origin.y});
			bounds.addLine({area.origin.x + area.size.width, area.origin.y + area.size.height});
			bounds.addLine({area.origin.x, area.origin.y + area.size.height});
			bounds.endFigure(true);
		}
		else if(result != ResultOk)
			return;
		sink.reset();
		// An own shape of a view without width or height cannot be scaled around the view.
		if(!bounds.hasArea() || !(frameSize.width > 0 && frameSize.height > 0))
			return;
		Graphics::IDrawDevice* device = port.DEPRECATED_toDrawDevice(GTK::IDevice::kClient);
		if(!device)
			return;
		device->saveState();
		// The ring lies outside the focus view: the clip that the last view's own port left on
		// the device would cut it away. The area to draw is the overlay's update rectangle.
		device->setClipRect({double(update.left), double(update.top), double(update.getWidth()), double(update.getHeight())});
		if(const UWindow::FocusRingProcedure& procedure = focusRingProcedure())
			procedure(*device, path, origin, size, margin, {kRingMargin, kRingMargin});
		else
		{
			// A solid two-pixel line in the focus colour, a pixel off the view so that it is not
			// taken for the view's own border, with a soft edge outside it.
			stroke(*device, path, 4, 2, 0xFF000000u, 2.0);
			stroke(*device, path, 7, 3.5, 0x50000000u, 1.0);
		}
		device->restoreState();
	}

private:
	bool alive() const { return view && guard && guard->isAlive(); }

	// The rectangle of a view without its own shape: its client area, the visible part of it
	// inside a scroll view close above.
	static Geometry::Rect shapeRectangle(UView& target)
	{
		Geometry::Rect client = target.getPreciseClientRect();
		UView* ancestor = target.getParent();
		for(int32 level = 0; ancestor && level < 3; level++, ancestor = ancestor->getParent())
		{
			auto* scroller = castTo<UScrollView>(ancestor);
			if(!scroller)
				continue;
			Geometry::Rect visible = target.getPreciseVisibleClientRect();
			if(scroller->getClientView() == &target)
				visible.origin = {visible.origin.x + target.getPreciseFrameRect().origin.x,
				                  visible.origin.y + target.getPreciseFrameRect().origin.y};
			return visible;
		}
		return client;
	}

	void stroke(Graphics::IDrawDevice& device, Graphics::IGraphicsPath* path, double grow, double shift, uint32 alpha,
	            double width)
	{
		device.saveState();
		device.concatTransform({(frameSize.width + grow) / frameSize.width, 0, 0, (frameSize.height + grow) / frameSize.height,
		                        margin.x - shift, margin.y - shift});
		device.setAntialias(true);
		device.setLineWidth(width);
		device.setStrokeColor((color & 0xFFFFFFu) | alpha);
		device.drawPath(path, Graphics::kDrawStroke, 0);
		device.restoreState();
	}

	void detach(bool emptyOverlay)
	{
		if(emptyOverlay && overlay)
		{
			overlay->invalid();
			overlay->setRect(Rect(), true);
		}
		if(alive())
		{
			view->removeViewListener(this);
			view->removeVisibleSizeListener(this);
		}
		if(overlay)
			overlay->setDrawFunc({});
		view = nullptr;
		guard = {};
	}

	UView* view;
	Core::ReferencePtr<Core::WeakAddressRef> guard;
	UOverlayView* overlay;
	Geometry::Point origin;
	Geometry::Size size;
	Geometry::Point margin;
	Geometry::Size frameSize;
	uint32 color = kDefaultRingColor;
};

UWindow::FocusFrameSlot::~FocusFrameSlot()
{
	delete listener;
	if(overlay)
		overlay->release();
}

void UWindow::setFocusRingProcedure(FocusRingProcedure procedure)
{
	focusRingProcedure() = std::move(procedure);
}

UOverlayView* UWindow::getFocusFrameOverlay() const
{
	return focusFrame.overlay;
}

UView* UWindow::getContentView(int32 index) const
{
	for(int32 child = 0; child < getChildCount(); child++)
	{
		UView* view = getChild(child);
		if(view == focusFrame.overlay)
			continue;
		if(index-- == 0)
			return view;
	}
	return nullptr;
}

int32 UWindow::getContentCount() const
{
	const UView* overlay = focusFrame.overlay;
	return getChildCount() - (overlay && isChild(overlay) ? 1 : 0);
}

void UWindow::showFocusFrame(UView* view)
{
	if(!(getStyle() & kFocusNavigationStyle))
		return;
	if(focusFrame.listener && focusFrame.listener->getView() == view && view)
		return;
	delete focusFrame.listener;
	focusFrame.listener = nullptr;
	if(!view || view == this)
	{
		if(focusFrame.overlay)
		{
			focusFrame.overlay->invalid();
			focusFrame.overlay->setRect(Rect(), true);
		}
		return;
	}
	if(!focusFrame.overlay)
	{
		auto* overlay = new FocusFrameOverlay;
		overlay->setWindowLevel(3);
		overlay->setParentDrawn(false);
		focusFrame.overlay = overlay;
		insertView(0, IPtr<UView>(overlay));
	}
	focusFrame.listener = new FocusViewListener(view, focusFrame.overlay);
}

void UWindow::drawFocusFrame(const UI::ViewDrawData& data)
{
	UOverlayView* overlay = focusFrame.overlay;
	// An overlay with a platform overlay of its own draws the ring there.
	if(!overlay || !overlay->isOpen() || overlay->getParent() != this || overlay->getPlatformWindow())
		return;
	const Geometry::Rect& client = getPreciseClientRect();
	const Geometry::Rect& frame = overlay->getPreciseFrameRect();
	Geometry::Rect update{{data.updateRect.origin.x - client.origin.x, data.updateRect.origin.y - client.origin.y},
	                      data.updateRect.size};
	double left = std::max(update.left(), frame.left());
	double top = std::max(update.top(), frame.top());
	double right = std::min(update.right(), frame.right());
	double bottom = std::min(update.bottom(), frame.bottom());
	if(!(right > left && bottom > top))
		return;
	UI::ViewDrawData overlayData;
	overlayData.updateRect = {{left - frame.origin.x, top - frame.origin.y}, {right - left, bottom - top}};
	overlayData.offset = {data.offset.x + client.origin.x + frame.origin.x, data.offset.y + client.origin.y + frame.origin.y};
	overlayData.portFactory = data.portFactory;
	// Drawn only here, above the tree.
	overlay->setParentDrawn(true);
	overlay->drawIntoParent(overlayData);
	overlay->setParentDrawn(false);
}

} // namespace Quillmark
