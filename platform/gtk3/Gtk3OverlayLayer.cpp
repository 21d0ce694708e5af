/*
 * Keeps an overlay's pixels in a bitmap of its own and blends them over the parent window's
 * content. Invalidated areas collect in the draw strategy or the view layer, a timer or idle
 * source limits the pace, and displayNow lets the peer paint them. After that, and after moves,
 * fades or reordering, recomposite asks the view of the root window to refresh the area, and
 * composite puts the bitmap and the inner layers on screen. Frames are relative to the parent,
 * which may itself be an overlay, so root coordinates come from walking up the chain. The parent
 * pointer is cleared on teardown or when the parent goes, and redraws then stop.
 */
#include "platform/gtk3/Gtk3OverlayLayer.h"

#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/gtk3/Gtk3DrawOptions.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3FrameMath.h"
#include "platform/gtk3/Gtk3View.h"
#include "platform/gtk3/Gtk3Window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3OverlayLayerDetail {

constexpr double kLayerEpsilon = 2.220446049250313e-16;
// Absorbs rounding noise in alignToPixels: an edge computed as 3.0000000000000004 pixels ends at
// 3, where a bare ceil would give 4 and widen the layer by a pixel.
constexpr double kAlignTolerance = 1e-13;
// In milliseconds, as g_timeout_add takes it.
constexpr guint kFadeInterval = 16;

Graphics::IFactory* layerGraphics()
{
	Gtk3Factory* factory = Gtk3Factory::get();
	return factory ? factory->getGraphicsFactory() : nullptr;
}

int64 nowMilliseconds()
{
	// Monotonic time is in microseconds and does not jump when the wall clock is set, so the frame
	// pacing can rely on differences.
	return g_get_monotonic_time() / 1000;
}

// The cubic Bézier (0.42, 0) (0.58, 1) of the standard ease-in-ease-out curve: x(t) solved for
// the time fraction by bisection (x grows with t), then y(t).
double easeBezier(double t, double p1, double p2)
{
	// One coordinate of the curve. The end points are 0 and 1, so only the inner control values p1
	// and p2 are passed; 0.42 and 0.58 at t = 0.5 give 0.1575 + 0.2175 + 0.125 = 0.5.
	const double u = 1 - t;
	return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

} // namespace Gtk3OverlayLayerDetail

using namespace Gtk3OverlayLayerDetail;

// The GLib callbacks get the layer as a bare pointer that holds no reference, so their sources
// must be removed before the layer goes.
struct Gtk3OverlayLayerSignals
{
	static gboolean redraw(gpointer self)
	{
		auto* layer = static_cast<Gtk3OverlayLayer*>(self);
		// The id is cleared first because this source ends by its return value. Otherwise
		// displayNow would remove the source that is just being dispatched.
		layer->redrawSource = 0;
		layer->displayNow();
		return G_SOURCE_REMOVE;
	}
	static gboolean fade(gpointer self)
	{
		return static_cast<Gtk3OverlayLayer*>(self)->fadeStep() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
	}
};

double Gtk3OverlayLayer::easeInEaseOut(double fraction)
{
	// Written as a negation so that NaN also gives 0.
	if(!(fraction > 0))
		return 0;
	if(fraction >= 1)
		return 1;
	double low = 0;
	double high = 1;
	// Forty halvings narrow t to about 1e-12. A quarter of the time gives about 0.13 of the way,
	// half of it 0.5.
	for(int step = 0; step < 40; step++)
	{
		const double middle = (low + high) / 2;
		if(easeBezier(middle, 0.42, 0.58) < fraction)
			low = middle;
		else
			high = middle;
	}
	return easeBezier((low + high) / 2, 0, 1);
}

// Grows the rectangle outwards to whole device pixels, in logical units. At scale 2, x 10.3 with
// width 5 covers pixels 20 to 31, which is x 10 with width 5.5. A rectangle that is not finite
// becomes empty, and a negative size becomes 0.
Geometry::Rect Gtk3OverlayLayer::alignToPixels(const Geometry::Rect& rect, double scale)
{
	const double s = usableScale(scale);
	if(!isFiniteRect(rect))
		return {};
	const double left = std::floor(rect.origin.x * s + kAlignTolerance) / s;
	const double top = std::floor(rect.origin.y * s + kAlignTolerance) / s;
	const double right = std::ceil((rect.origin.x + rect.size.width) * s - kAlignTolerance) / s;
	const double bottom = std::ceil((rect.origin.y + rect.size.height) * s - kAlignTolerance) / s;
	return {{left, top}, {std::max(right - left, 0.0), std::max(bottom - top, 0.0)}};
}

// Gives null when there is no parent, when the parent does not answer to the GTK base window
// interface, or when it is already torn down. The constructor can therefore use the parent without
// checks.
Gtk3OverlayLayer* Gtk3OverlayLayer::create(const OverlayDescription& description)
{
	void* face = nullptr;
	if(!description.parent || description.parent->queryInterface(IGtk3BaseWindow::iid, &face) != ResultOk || !face)
		return nullptr;
	IPtr<IGtk3BaseWindow> held = owned(static_cast<IGtk3BaseWindow*>(face));
	Gtk3BaseWindow* parent = Gtk3BaseWindow::fromInterface(held.get());
	if(!parent || parent->isTornDown())
		return nullptr;
	return new Gtk3OverlayLayer(description, parent);
}

Gtk3OverlayLayer::Gtk3OverlayLayer(const OverlayDescription& description, Gtk3BaseWindow* parent)
: Gtk3BaseWindow(description.peer, kWindowKindOverlay, uint32(description.style)), parentWindow(parent)
{
	parentWindow->addSublayer(this);
	setupLayer(description.rect);
	optionsToken = Gtk3DrawOptions::addChangeListener([this](ChangeType change) { drawOptionChanged(int32(change)); });
	if(Gtk3Window* topLevel = nearestWindow())
	{
		occlusionWindow = topLevel;
		// While the window is hidden, scheduleRedraw starts nothing, so the change back to visible
		// has to trigger the draw itself.
		occlusionToken = topLevel->addOcclusionListener([this](bool hidden) {
			layerOccluded = hidden;
			// Visible again: what collected is drawn at once.
			if(!hidden)
				displayNow();
		});
		layerOccluded = topLevel->isOccluded();
	}
}

Gtk3OverlayLayer::~Gtk3OverlayLayer()
{
	destroy();
}

tresult Gtk3OverlayLayer::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IWindowOpacityAnimationSupport::iid)
		return answer(static_cast<IWindowOpacityAnimationSupport*>(this), object);
	if(iid == IOverlay::iid)
		return answer(static_cast<IOverlay*>(this), object);
	return Gtk3BaseWindow::queryInterface(iid, object);
}

// Each step clears its id or pointer, so when the destructor runs this again after an explicit
// call, the finished steps are skipped.
void Gtk3OverlayLayer::destroy()
{
	if(occlusionWindow && occlusionToken)
		occlusionWindow->removeOcclusionListener(occlusionToken);
	occlusionToken = 0;
	occlusionWindow = nullptr;
	const Geometry::Rect shownFrame = lastFrame;
	destroyLayer();
	if(optionsToken)
		Gtk3DrawOptions::removeChangeListener(optionsToken);
	optionsToken = 0;
	if(fadeTimer)
		g_source_remove(fadeTimer);
	fadeTimer = 0;
	if(parentWindow)
	{
		// Must come before parentWindow is cleared, because recomposite finds the root view
		// through it. The parent's content then shows again where the layer was.
		recomposite({{0, 0}, shownFrame.size});
		parentWindow->removeSublayer(this);
	}
	parentWindow = nullptr;
	Gtk3BaseWindow::destroy();
}

void Gtk3OverlayLayer::parentGone()
{
	// Called while the parent goes: nothing of it is touched any more.
	parentWindow = nullptr;
	// The bitmap and the options listener stay until destroy. With no parent, scheduleRedraw and
	// displayNow return early, so no redraw source starts again.
	if(redrawSource)
		g_source_remove(redrawSource);
	redrawSource = 0;
	if(fadeTimer)
		g_source_remove(fadeTimer);
	fadeTimer = 0;
	if(occlusionWindow && occlusionToken)
		occlusionWindow->removeOcclusionListener(occlusionToken);
	occlusionToken = 0;
	occlusionWindow = nullptr;
	scaleObserver.removeAll();
}

// Climbs through nested overlays to the first window that is not one. Null when the chain is cut
// or its top is no Gtk3Window.
Gtk3Window* Gtk3OverlayLayer::nearestWindow() const
{
	Gtk3BaseWindow* up = parentWindow;
	while(up && up->asOverlay())
		up = up->asOverlay()->parentWindow;
	return up ? up->asGtk3Window() : nullptr;
}

GtkWindow* Gtk3OverlayLayer::getNativeWindow()
{
	return parentWindow ? parentWindow->getNativeWindow() : nullptr;
}

double Gtk3OverlayLayer::getBackingScaleFactor()
{
	return parentWindow ? parentWindow->getBackingScaleFactor() : 1.0;
}

bool Gtk3OverlayLayer::originInRootView(Geometry::Point& origin) const
{
	// Adds up the frame origins along the chain: a layer at 10,5 in an overlay at 100,50 lies at
	// 110,55. The origin is written even when the result is false, so callers must check the
	// result before using it.
	origin = lastFrame.origin;
	Gtk3BaseWindow* up = parentWindow;
	while(up && up->asOverlay())
	{
		origin.x += up->asOverlay()->lastFrame.origin.x;
		origin.y += up->asOverlay()->lastFrame.origin.y;
		up = up->asOverlay()->parentWindow;
	}
	return up && up->getView();
}

// Takes the area in the layer's own coordinates and does nothing when no root view can be reached.
void Gtk3OverlayLayer::recomposite(const Geometry::Rect& area) const
{
	Geometry::Point origin;
	if(!originInRootView(origin))
		return;
	Gtk3BaseWindow* root = parentWindow;
	// Needs no null check: originInRootView has just found a root at the end of this chain.
	while(root->asOverlay())
		root = root->asOverlay()->parentWindow;
	root->getView()->queueComposite({{origin.x + area.origin.x, origin.y + area.origin.y}, area.size});
}

// The pixels of whichever drawing path is in use. Null between destroyLayer and the next setup,
// which other methods use as the test for a live layer.
Gtk3StagingBitmap* Gtk3OverlayLayer::bitmap() const
{
	if(strategy)
		return &strategy->getBitmap();
	if(viewLayer)
		return &viewLayer->getBitmap();
	return nullptr;
}

const DirtyRects& Gtk3OverlayLayer::getPendingRects() const
{
	// Static because a reference is returned and must outlive the call.
	static const DirtyRects none;
	if(strategy)
		return strategy->getDirtyRects();
	return viewLayer ? viewLayer->getDirtyRects() : none;
}

void Gtk3OverlayLayer::setupLayer(const Geometry::Rect& given)
{
	// A copy: the rectangle may be the frame that is reset below.
	const Geometry::Rect rect = given;
	scaleObserver.removeAll();
	destroyLayer();
	// Exactly one of the two paths is created, and the rest of the class tells them apart by which
	// pointer is set.
	if(Gtk3DrawOptions::drawsThroughBackBuffer())
		strategy = std::make_unique<BackBufferDrawStrategy>(layerGraphics());
	else
		viewLayer = std::make_unique<Gtk3OverlayViewLayer>(peer.get(), layerGraphics());
	if(Gtk3Window* topLevel = nearestWindow())
		if(GtkWindow* native = topLevel->getNativeWindow())
		{
			GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(native));
			GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(native));
			GdkMonitor* monitor = own ? gdk_display_get_monitor_at_window(display, own) : nullptr;
			// A window that is not realized has no GdkWindow yet, so the primary monitor's rate
			// stands in for it.
			if(!monitor && display)
				monitor = gdk_display_get_primary_monitor(display);
			const int rate = monitor ? gdk_monitor_get_refresh_rate(monitor) : 0;
			// Sets the pace of scheduleRedraw. GDK gives thousandths of a hertz, and an unknown
			// rate counts as 60 frames per second.
			maxFramesPerSecond = rate > 0 ? rate / 1000.0 : 60.0;
			scaleObserver.setCallback([this](const std::string& property, GObject*) {
				// A new scale changes the number of pixels behind the same frame, so the bitmap
				// must be resized and painted again.
				if(property == "scale-factor")
					resizeLayer();
			});
			scaleObserver.addObserve(G_OBJECT(native), "scale-factor");
		}
	// With the old frame forgotten, setFrame sees a change of size and gives the new bitmap its
	// dimensions.
	lastFrame = {};
	setFrame(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
}

void Gtk3OverlayLayer::destroyLayer()
{
	scaleObserver.removeAll();
	// A waiting redraw goes together with the pixels it was meant for. The frame, opacity and z
	// position are kept for a later setup.
	if(redrawSource)
		g_source_remove(redrawSource);
	redrawSource = 0;
	if(viewLayer)
		viewLayer->forgetPeer();
	strategy.reset();
	viewLayer.reset();
}

void Gtk3OverlayLayer::resizeLayer()
{
	const double scale = usableScale(getBackingScaleFactor());
	// Remembered for the rounding in invalidateRect and so that setFrame notices a change of
	// scale.
	layerScale = scale;
	if(strategy)
		strategy->resize(scale, lastFrame.size);
	else if(viewLayer)
		viewLayer->resize(lastFrame.size.width, lastFrame.size.height, scale);
	invalidateRect({{0, 0}, lastFrame.size});
}

void Gtk3OverlayLayer::setFrame(double x, double y, double width, double height)
{
	if(tornDown)
		return;
	const double scale = usableScale(getBackingScaleFactor());
	const Geometry::Rect aligned = alignToPixels({{x, y}, {width, height}}, scale);
	const Geometry::Rect before = lastFrame;
	Gtk3StagingBitmap* pixels = bitmap();
	// A plain move keeps the painted pixels and only composites again. A new size, a new scale or
	// a bitmap that is not ready needs a resize and a full repaint.
	const bool sizeChanged = std::fabs(aligned.size.width - before.size.width) > kLayerEpsilon ||
	                         std::fabs(aligned.size.height - before.size.height) > kLayerEpsilon || scale != layerScale ||
	                         (pixels && !pixels->isReady());
	lastFrame = aligned;
	// A frame smaller than one device pixel, 0.5 at scale 2, leaves the bitmap as it is.
	if(sizeChanged && aligned.size.width >= 1 / scale && aligned.size.height >= 1 / scale)
		resizeLayer();
	if(parentWindow && before != aligned)
	{
		// The old place shows the parent again, the new one the layer.
		Geometry::Point origin;
		if(originInRootView(origin))
		{
			// The old place is given relative to the new one, since recomposite adds the new
			// origin. Moving from x 10 to 30 passes -20, which lands at 10 again.
			recomposite({{before.origin.x - aligned.origin.x, before.origin.y - aligned.origin.y}, before.size});
			recomposite({{0, 0}, aligned.size});
		}
	}
}

void Gtk3OverlayLayer::show(bool visible, uint32)
{
	if(shown == visible)
		return;
	// Only compositing heeds this flag here; a layer that is not shown still collects and paints
	// its dirty areas, so its pixels are current when it appears.
	shown = visible;
	recomposite({{0, 0}, lastFrame.size});
}

void Gtk3OverlayLayer::invalidateRect(const Geometry::Rect& rect)
{
	if(tornDown || !bitmap())
		return;
	const double scale = layerScale;
	if(strategy)
	{
		// Outwards to whole pixels of the layer.
		if(!isFiniteRect(rect))
			strategy->addDirtyRect({{0, 0}, lastFrame.size});
		else
		{
			// At scale 2, x 1.3 with width 1 runs from 2.6 to 4.6 pixels and becomes 2 to 5, that
			// is 1 to 2.5. Rounding inwards would leave partly covered edge pixels stale.
			const double left = std::floor(rect.origin.x * scale) / scale;
			const double top = std::floor(rect.origin.y * scale) / scale;
			const double right = std::ceil((rect.origin.x + rect.size.width) * scale) / scale;
			const double bottom = std::ceil((rect.origin.y + rect.size.height) * scale) / scale;
			strategy->addDirtyRect({{left, top}, {right - left, bottom - top}});
		}
	}
	else
		viewLayer->setNeedsDisplayInRect(rect);
	scheduleRedraw();
}

void Gtk3OverlayLayer::scheduleRedraw()
{
	// Hidden, or a redraw is coming anyway: the rectangles only collect.
	if(layerOccluded || redrawSource || !parentWindow)
		return;
	// At 60 frames per second a frame lasts 16.67 ms, so a request 5 ms after the last draw waits
	// 12 ms. When a full frame has passed, the draw comes at the next idle moment.
	const int64 elapsed = nowMilliseconds() - lastDrawTime;
	const double frame = 1000.0 / std::max(maxFramesPerSecond, 1.0);
	if(elapsed >= 0 && double(elapsed) < frame)
		redrawSource = g_timeout_add(guint(std::ceil(frame - double(elapsed))), Gtk3OverlayLayerSignals::redraw, this);
	else
		redrawSource = g_idle_add_full(G_PRIORITY_HIGH_IDLE, Gtk3OverlayLayerSignals::redraw, this, nullptr);
}

void Gtk3OverlayLayer::displayNow()
{
	// This draw takes all that has collected, so a redraw still waiting would find nothing to do.
	if(redrawSource)
		g_source_remove(redrawSource);
	redrawSource = 0;
	if(tornDown || !peer || !parentWindow)
		return;
	// Painting runs the peer's code, which may let go of this layer or of the peer. Both
	// references keep them alive until the function returns.
	IPtr<Gtk3OverlayLayer> keep(this);
	IPtr<IWindowPeer> keepPeer(peer);
	IWindowPeer* drawer = peer.get();
	if(strategy)
	{
		// Returning here leaves lastDrawTime alone, so an empty call does not delay the next real
		// draw.
		if(!strategy->hasPendingDraw())
			return;
		strategy->draw([drawer](Graphics::IDrawDevice& device, const DirtyRectList& dirty, DirtyRectList& painted) {
			// A layer paints over clear pixels: what it leaves out stays see-through.
			for(uint32 index = 0; index < dirty.count(); index++)
			{
				const Geometry::Rect& area = dirty.at(index);
				device.clearRect({area.origin.x, area.origin.y, area.size.width, area.size.height});
			}
			DrawEventRecord event;
			event.device = &device;
			event.dirty = &dirty;
			event.drawn = &painted;
			drawer->onDraw(event);
		});
	}
	else if(viewLayer)
	{
		if(!viewLayer->needsDisplay())
			return;
		viewLayer->display({{0, 0}, lastFrame.size});
	}
	draws++;
	// Taken after painting, so the wait for the next frame counts from the end of this one.
	lastDrawTime = nowMilliseconds();
	layerOccluded = occlusionWindow && occlusionWindow->isOccluded();
	recomposite({{0, 0}, lastFrame.size});
}

// Two values are kept: opacity is the target, presented is what composite uses. Setting the
// current target again leaves a running fade alone; a new target replaces it. A fade to 0 stopped
// at 0.4 by a new value of 1 rises from 0.4.
void Gtk3OverlayLayer::setOpacity(double value)
{
	if(!bitmap() || !std::isfinite(value))
		return;
	value = std::clamp(value, 0.0, 1.0);
	if(value == opacity)
		return;
	if(fadeTimer)
		g_source_remove(fadeTimer);
	fadeTimer = 0;
	opacity = value;
	if(fadeDuration <= 0)
	{
		presented = value;
		recomposite({{0, 0}, lastFrame.size});
		return;
	}
	// The fade starts where the shown opacity is now; the model value is the final one at once.
	fadeFrom = presented;
	fadeTo = value;
	// Copied so that a duration set during the fade affects only later ones.
	fadeLength = double(fadeDuration);
	fadeStart = g_get_monotonic_time();
	fadeTimer = g_timeout_add(kFadeInterval, Gtk3OverlayLayerSignals::fade, this);
}

bool Gtk3OverlayLayer::fadeStep()
{
	// Microseconds to seconds to a share of the fade: 100 ms into 0.25 s is 0.4. Progress comes
	// from the clock, so late timer ticks do not lengthen the fade.
	const double fraction = double(g_get_monotonic_time() - fadeStart) / 1e6 / fadeLength;
	presented = fadeFrom + (fadeTo - fadeFrom) * easeInEaseOut(fraction);
	const bool done = fraction >= 1;
	if(done)
	{
		// Lands exactly on the target without rounding residue. The id is cleared because the
		// false result ends the source, and removing it later by that id would be an error.
		presented = fadeTo;
		fadeTimer = 0;
	}
	recomposite({{0, 0}, lastFrame.size});
	return !done;
}

tresult Gtk3OverlayLayer::setOpacityAnimationDuration(float seconds)
{
	// Zero means that setOpacity jumps without a fade; negative, infinite and NaN values end up
	// there too.
	fadeDuration = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
	return ResultOk;
}

tresult Gtk3OverlayLayer::setZPosition(int32 z)
{
	if(!bitmap())
		return ResultNotInitialized;
	zPosition = z;
	// The pixels stay valid. Only the stacking changes, and composite asks for the order anew on
	// each pass.
	recomposite({{0, 0}, lastFrame.size});
	return ResultOk;
}

void Gtk3OverlayLayer::convertToScreen(Geometry::Point& point)
{
	// Nested overlays pass the point up until a window converts it; without a parent it stays
	// unchanged.
	if(parentWindow)
		parentWindow->convertToScreen(point);
}

void Gtk3OverlayLayer::convertFromScreen(Geometry::Point& point)
{
	if(parentWindow)
		parentWindow->convertFromScreen(point);
}

void Gtk3OverlayLayer::drawOptionChanged(int32 change)
{
	if(tornDown)
		return;
	switch(ChangeType(change))
	{
	case ChangeType::kBackend:
	case ChangeType::kDevice:
		// The layer is made again; its own layers stay, above it.
		setupLayer(lastFrame);
		break;
	// The layer itself is kept and only its content has to be painted again.
	case ChangeType::kMSAA:
		invalidateRect({{0, 0}, lastFrame.size});
		break;
	default:
		break;
	}
}

// Called with the parent's coordinates in effect; the translation makes the layer's corner the
// origin for its own pixels and for the inner layers.
void Gtk3OverlayLayer::composite(cairo_t* cr) const
{
	// A frame of width 0 (or height 0) hides the layer.
	Gtk3StagingBitmap* pixels = bitmap();
	if(!shown || !pixels || !pixels->isReady() || lastFrame.size.width <= 0 || lastFrame.size.height <= 0)
		return;
	cairo_save(cr);
	cairo_translate(cr, lastFrame.origin.x, lastFrame.origin.y);
	cairo_rectangle(cr, 0, 0, lastFrame.size.width, lastFrame.size.height);
	cairo_clip(cr);
	{
		Gtk3BitmapSurface surface(pixels->getBitmap(), pixels->getScale());
		if(surface.surface)
		{
			cairo_set_source_surface(cr, surface.surface, 0, 0);
			// Uses the fade's current value, so a fade step needs no repaint by the peer.
			cairo_paint_with_alpha(cr, presented);
		}
	}
	// Drawn after the layer's own pixels and inside its clip, so inner layers lie above it, are
	// cut off at its frame and vanish with it. Its opacity is not applied to them.
	for(Gtk3OverlayLayer* inner : sublayersByZ())
		inner->composite(cr);
	cairo_restore(cr);
}

} // namespace Quillmark::UI::Platform::Gtk3
