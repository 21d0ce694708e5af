#pragma once
// A diagnostic aid: while the process-wide switch is on, every window shows each area it
// redraws as a yellow flash that fades out, drawn by a transparent overlay view over its
// content. The switch is off at start; the application switches it and attaches or removes the
// visualiser on every window. Each window's drawing pass reports its areas to its visualiser.

#include "base/FObject.h"
#include "core/Geometry.h"

#include <memory>
#include <vector>

namespace Quillmark {

class UOverlayView;
class UWindow;

class WindowDrawVisualizer : public FObject
{
public:
	SW_OBJECT_CLASS(WindowDrawVisualizer, FObject)

	static bool isEnabled();
	static void setEnabled(bool on);

	// A new visualiser shown on the window; null while the switch is off and for the overlay
	// of a visualiser.
	static IPtr<WindowDrawVisualizer> create(UWindow* window);
	// Whether the window is the overlay of a visualiser.
	static bool isVisualizerOverlay(const UWindow* window);

	WindowDrawVisualizer();
	~WindowDrawVisualizer() override;

	// Adds the overlay to the window. True.
	bool show(UWindow* window);
	// The areas (window coordinates) a drawing pass is about to draw flash from now on.
	void addRedraw(const std::vector<Geometry::Rect>& rects);
	// One timer period: faded and aged flashes go; the timer stops at the tick that finds none.
	void tick();
	// The window goes: the overlay goes with its children, the timer stops.
	void forgetWindow();

	UOverlayView* getOverlay() const;
	size_t getFlashCount() const;
	bool isTimerRunning() const;
	// The overlay asked for a redraw of its own since the window last reported a pass.
	bool hasOwnRedrawPending() const;

	// Flashes kept at most; older ones go first.
	static constexpr size_t kMaxFlashes = 64;
	// Timer periods after which a flash goes even when its overlay never drew it.
	static constexpr int32 kMaxAge = 10;
	static constexpr uint32 kTimerPeriod = 32;

private:
	struct Impl;
	std::unique_ptr<Impl> impl;
};

} // namespace Quillmark
