#pragma once
// Drag feedback over a matrix view: a marker bar where dragged rows would be inserted, green
// where the drop is valid and red where it is not. The standard feedback moves rows within a
// list (a contiguous selection dropped onto itself or just below is no move); one variant
// always drops at the bottom, another before or after the row under the pointer.

#include "base/Rect.h"
#include "gui/window/GuardedPtr.h"

namespace Quillmark {

class UMatrixView;
class UOverlayView;
class UView;

namespace GTK {
class PortDevice;
}

namespace UI {
class IDragInfo;
}

// Fills a bar 4 high centred in the rect in the drop colour (valid or invalid).
void drawDropMarker(GTK::PortDevice& port, const Rect& rect, bool valid);

class UMtrxStandardFeedback
{
public:
	// The list is not held: a list that goes ends the feedback, which then draws nothing.
	explicit UMtrxStandardFeedback(UMatrixView* list);
	virtual ~UMtrxStandardFeedback();
	UMtrxStandardFeedback(const UMtrxStandardFeedback&) = delete;
	UMtrxStandardFeedback& operator=(const UMtrxStandardFeedback&) = delete;

	// The drag enters the view (the position in window coordinates).
	virtual void dragEnter(UI::IDragInfo* data, UView* view, const Point& position);
	virtual void dragLeave(UView* view);
	virtual void dragMove(UI::IDragInfo* data, UView* view, const Point& position);
	virtual bool acceptsDrop() const { return true; }
	// Where the rows would go for the row under the pointer (the row count over no row); the
	// point is in the list's coordinates.
	virtual bool computeDropTarget(int32 row, UI::IDragInfo* data, const Point& point);

	int32 getTargetRow() const { return targetRow; }
	bool isValid() const { return valid; }
	bool isNoMove() const { return noMove; }
	UOverlayView* getMarker() const { return marker; }
	UMatrixView* getList() const { return list.get(); }

protected:
	// The drag started at the list's own client.
	bool comesFromList(UI::IDragInfo* data) const;
	void removeMarker();

	GuardedPtr<UMatrixView> list;
	int32 targetRow = -1;
	bool valid = false;
	bool noMove = false;
	UOverlayView* marker = nullptr;
	GuardedPtr<UView> markerParent;
};

class UMtrxDropAtBottomFeedback : public UMtrxStandardFeedback
{
public:
	using UMtrxStandardFeedback::UMtrxStandardFeedback;
	bool computeDropTarget(int32 row, UI::IDragInfo* data, const Point& point) override;
};

class UMtrxDropBeforeAfterRowFeedback : public UMtrxStandardFeedback
{
public:
	using UMtrxStandardFeedback::UMtrxStandardFeedback;
	bool computeDropTarget(int32 row, UI::IDragInfo* data, const Point& point) override;
};

} // namespace Quillmark
