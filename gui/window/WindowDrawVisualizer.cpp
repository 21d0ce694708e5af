/*
 * Paints fading yellow rectangles over a window wherever it redrew. addRedraw stores the areas as
 * one flash, asks the overlay to redraw and starts the timer; each tick then ages the flashes,
 * drops finished ones and asks for another overlay redraw, and it is that redraw which lowers the
 * alpha. Flashes, timer and overlay pointer live in Impl, which the timer callback and the
 * overlay's draw function reach by bare pointer, so neither may run once Impl is gone.
 */
#include "gui/window/WindowDrawVisualizer.h"

#include "base/Timer.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/views/UOverlayView.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Quillmark {

namespace WindowDrawVisualizerDetail {

std::atomic<bool> gEnabled{false};

// The overlays the visualisers made, so that none of them gets a visualiser of its own.
std::vector<const UWindow*>& visualizerOverlays()
{
	static std::vector<const UWindow*> overlays;
	return overlays;
}

void forgetOverlay(const UWindow* overlay)
{
	auto& overlays = visualizerOverlays();
	overlays.erase(std::remove(overlays.begin(), overlays.end(), overlay), overlays.end());
}

constexpr double kStartAlpha = 0.8;
// A flash is painted at 0.8, 0.7 and so on down to 0.1, so it takes eight visible draws to fade.
constexpr double kFadeStep = 0.1;
constexpr uint32 kYellow = 0xFFFF00;

} // namespace WindowDrawVisualizerDetail

struct WindowDrawVisualizer::Impl : public ITimerCallback
{
	struct Flash
	{
		std::vector<Geometry::Rect> rects;
		double alpha = WindowDrawVisualizerDetail::kStartAlpha;
		int32 age = 0;
	};

	~Impl() override { stopTimer(); }

	void onTimer(Timer*) override { tick(); }

	void tick()
	{
		if(flashes.empty())
		{
			stopTimer();
			return;
		}
		// Flashes fade as the overlay draws them; a window that does not draw (a hidden one)
		// still lets them go after a while.
		for(Flash& flash : flashes)
			flash.age++;
		// Age starts at 0 and rises once per tick, so a flash that is never drawn goes on its
		// tenth tick.
		flashes.erase(std::remove_if(flashes.begin(), flashes.end(),
		                             [](const Flash& flash) { return flash.alpha <= 0 || flash.age >= kMaxAge; }),
		              flashes.end());
		if(!flashes.empty())
			invalidateOverlay();
	}

	void invalidateOverlay()
	{
		// The flag is set only when invalid() reports success; the next addRedraw clears it.
		if(overlay && overlay->invalid())
			ownRedrawPending = true;
	}

	void stopTimer()
	{
		if(Timer* running = timer)
		{
			// The member is cleared before the timer is stopped, so a nested or later call finds
			// nothing to release twice.
			timer = nullptr;
			running->stop();
			running->release();
		}
	}

	void draw(UOverlayView* view)
	{
		GTK::PortDevice port(view);
		// Wipes what the previous pass painted; otherwise the translucent fills would pile up
		// instead of fading.
		port.clearRect(view->getClientBounds());
		port.drawWithDevice(false, [this](Graphics::IDrawDevice& device) {
			for(const Flash& flash : flashes)
			{
				if(flash.alpha <= 0)
					continue;
				// The start alpha 0.8 gives 204, hence the fill colour 0xCCFFFF00; a tiny
				// remainder left by the subtractions truncates to 0.
				uint32 alpha = uint32(std::clamp(std::trunc(flash.alpha * 255), 0.0, 255.0));
				device.setFillColor(alpha << 24 | WindowDrawVisualizerDetail::kYellow);
				for(const Geometry::Rect& rect : flash.rects)
					device.drawRect({rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}, Graphics::kDrawFill);
			}
		});
		// Fading follows the painting, so a new flash is first seen at its full start alpha.
		for(Flash& flash : flashes)
			if(flash.alpha > 0)
				flash.alpha -= WindowDrawVisualizerDetail::kFadeStep;
	}

	IPtr<UOverlayView> overlay;
	Timer* timer = nullptr; // one reference
	std::vector<Flash> flashes;
	bool ownRedrawPending = false;
};

bool WindowDrawVisualizer::isEnabled()
{
	return WindowDrawVisualizerDetail::gEnabled.load();
}

void WindowDrawVisualizer::setEnabled(bool on)
{
	WindowDrawVisualizerDetail::gEnabled.store(on);
}

bool WindowDrawVisualizer::isVisualizerOverlay(const UWindow* window)
{
	const auto& overlays = WindowDrawVisualizerDetail::visualizerOverlays();
	return window && std::find(overlays.begin(), overlays.end(), window) != overlays.end();
}

IPtr<WindowDrawVisualizer> WindowDrawVisualizer::create(UWindow* window)
{
	if(!isEnabled() || !window || isVisualizerOverlay(window))
		return {};
	IPtr<WindowDrawVisualizer> visualizer = owned(new WindowDrawVisualizer);
	visualizer->show(window);
	return visualizer;
}

WindowDrawVisualizer::WindowDrawVisualizer() : impl(std::make_unique<Impl>())
{
}

WindowDrawVisualizer::~WindowDrawVisualizer()
{
	impl->stopTimer();
	if(IPtr<UOverlayView> overlay = std::move(impl->overlay))
	{
		WindowDrawVisualizerDetail::forgetOverlay(overlay);
		// removeView hands back the reference the parent held, which is released here; the local
		// IPtr drops the visualiser's own.
		if(UView* parent = overlay->getParent())
			if(parent->removeView(overlay))
				overlay->release();
	}
}

void WindowDrawVisualizer::forgetWindow()
{
	impl->stopTimer();
	impl->flashes.clear();
	// The view stays with its parent; since the pointer is moved out, the destructor will not
	// touch the overlay again.
	if(IPtr<UOverlayView> overlay = std::move(impl->overlay))
		WindowDrawVisualizerDetail::forgetOverlay(overlay);
}

bool WindowDrawVisualizer::show(UWindow* window)
{
	if(!window || impl->overlay)
		return true;
	auto* overlay = new UOverlayView(Rect(0, 0, window->getWidth(), window->getHeight()));
	overlay->setAttachFlags(UView::kAttachMask);
	Impl* state = impl.get();
	overlay->setDrawDataFunc([state](UOverlayView* view, const UI::ViewDrawData&) { state->draw(view); });
	impl->overlay = overlay;
	WindowDrawVisualizerDetail::visualizerOverlays().push_back(overlay);
	// The window takes the new view's reference; the visualiser holds one of its own.
	window->addView(overlay);
	return true;
}

void WindowDrawVisualizer::addRedraw(const std::vector<Geometry::Rect>& rects)
{
	// Any reported pass clears the flag, even one without areas.
	impl->ownRedrawPending = false;
	if(rects.empty())
		return;
	auto& flashes = impl->flashes;
	// With 64 flashes stored this erases one, so the push below brings the list back to 64.
	if(flashes.size() >= kMaxFlashes)
		flashes.erase(flashes.begin(), flashes.begin() + std::ptrdiff_t(flashes.size() - kMaxFlashes + 1));
	flashes.push_back({rects});
	impl->invalidateOverlay();
	if(!impl->timer)
		impl->timer = Timer::create(impl.get(), kTimerPeriod);
}

void WindowDrawVisualizer::tick()
{
	impl->tick();
}

UOverlayView* WindowDrawVisualizer::getOverlay() const
{
	return impl->overlay;
}

size_t WindowDrawVisualizer::getFlashCount() const
{
	return impl->flashes.size();
}

bool WindowDrawVisualizer::isTimerRunning() const
{
	return impl->timer != nullptr;
}

bool WindowDrawVisualizer::hasOwnRedrawPending() const
{
	return impl->ownRedrawPending;
}

} // namespace Quillmark
