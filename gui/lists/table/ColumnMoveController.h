#pragma once
// One drag of a column to another place: an overlay shows the column (title and cells) under
// the pointer, the other columns slide into their new places as the pointer passes half of a
// neighbour, and the table scrolls by itself near the left and right edges.

#include "base/Timer.h"
#include "core/IReference.h"
#include "core/Geometry.h"
#include "gui/lists/table/ColumnList.h"
#include "ui/context/UIEvents.h"

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace Quillmark {
class UOverlayView;
class UScrollView;
} // namespace Quillmark

namespace Quillmark::TableView {

class HeaderView;
class RowView;

class ColumnMoveController : public Core::ReferenceImpl<Core::IReference, std::atomic<int32>>, public ITimerCallback
{
public:
	static constexpr uint32 kScrollPeriod = 16;
	static constexpr float kOverlayOpacity = 0.7f;

	// The header is held: the row view may drop it while the move runs.
	ColumnMoveController(RowView* rowView, HeaderView* header, std::shared_ptr<const Setup> setup, uint32 movedIndex);
	~ColumnMoveController() override;

	bool init(const UI::MouseEvent& event);
	void move(const UI::MouseEvent& event);
	void onTimer(Timer* timer) override;
	std::vector<uint32> getOrder() const;

	bool isScrolling() const { return scrolling; }
	UOverlayView* getOverlay() const { return overlay.get(); }
	Timer* getTimer() const { return timer.get(); }
	// How often the auto-scroll timer was made; one per scrolling stretch.
	uint32 getTimerStarts() const { return timerStarts; }

private:
	void follow(const UI::MouseEvent& event, bool tick);
	void autoScroll(const UI::MouseEvent& event);
	void stopTimer();
	// The moved column's title drawn into the overlay's pass.
	void drawTitle(const UI::ViewDrawData& data);

	IPtr<UOverlayView> overlay;
	IPtr<Timer> timer;
	UI::MouseEvent scrollEvent;
	bool scrolling = false;
	RowView* rowView;
	IPtr<HeaderView> header;
	UScrollView* overlayParent = nullptr;
	std::shared_ptr<const Setup> setup;
	uint32 movedIndex;
	double lastX = 0;
	double scrollStep = 1;
	double titleLeft = 0;
	std::vector<std::pair<uint32, double>> order;
	uint32 timerStarts = 0;
};

} // namespace Quillmark::TableView
