#pragma once
// The process-wide keeper of the live rubber bands: their list in creation order, the overlay
// window they are drawn into while at least one lives, and the view in which the first one
// started. It listens to the scroll values of the scroll view around that view, since a scroll
// moves what lies below the overlay: the next drawing then clears the whole overlay first.

#include "base/FObject.h"
#include "base/Rect.h"
#include "gui/view/UView.h"

#include <atomic>
#include <functional>
#include <vector>

namespace Quillmark {

class UOverlayWindow;
class URubberBand;

// The overlay's only content: a view covering it whose drawing is handed to a function.
class RubberBandView : public UView
{
public:
	SW_OBJECT_CLASS(RubberBandView, UView)

	using DrawFunction = std::function<void(const Rect& updateRect)>;

	explicit RubberBandView(const Rect& rect) : UView(rect, nullptr) {}

	void setDrawFunction(DrawFunction function) { drawFunction = std::move(function); }
	int32 draw(const Rect& updateRect) override;

private:
	DrawFunction drawFunction;
};

class RubberBandCollector : public FObject
{
public:
	// The one instance; it lives as long as the process.
	static RubberBandCollector& instance();

	// Counted like any object, but never freed through its count.
	uint32 addRef() override;
	uint32 release() override;
	// A change of a watched scroll value (message 1) asks for a full clear at the next drawing.
	void update(FUnknown* changedUnknown, int32 message) override;

	// The band joins the list; the first one sets the overlay up over its view's window.
	void add(URubberBand* band, UView* view);
	// Answers whether the band was in the list. Only the removal that empties the list takes
	// the overlay down, so a band that never joined (a copy) takes nothing down.
	bool remove(URubberBand* band);
	// Repaints the area of every live band in the overlay: its rectangle in window coordinates,
	// grown by 2 on every side.
	void invalidateAll();

	const std::vector<URubberBand*>& getBands() const { return bands; }
	UOverlayWindow* getOverlay() const { return overlay; }
	UView* getOriginView() const { return originView; }
	bool needsGeometry() const { return geometryFlag != 0; }

	// Drawing into the overlay: three batches (lines, tinted rectangles with dark outlines,
	// light inner outlines) for the live bands that meet the update rectangle.
	void draw(const Rect& updateRect);

private:
	RubberBandCollector() = default;

	void init(UView* view);
	void takedown();
	// The scroll view at most three levels above the origin view registers or unregisters
	// the collector with both its scroll values.
	void watchScrollValues(bool watch);
	Rect toWindow(const Rect& rect) const;

	std::atomic<int32> refCount{1};
	UOverlayWindow* overlay = nullptr;
	UView* originView = nullptr;
	uint8 geometryFlag = 0;
	std::vector<URubberBand*> bands;
};

} // namespace Quillmark
