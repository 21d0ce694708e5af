#pragma once
// Finds the gap under the mouse among the resizable containers of a window's root view, shows
// the split cursor over it and, while the left button is held, moves it. Containers registered
// later (nested ones) are asked first. The event's kind names its button (1: left). The
// handler holds no reference on the views it works with: it checks that they still live before
// each use, and a drag whose container died ends at the next event, which it does not take.

#include "core/WeakAddressRef.h"
#include "gui/view/IInnerResizeHandler.h"

namespace Quillmark {

class UContainer;
class UCursor;
class UView;

namespace UI {
class View;
}

class InnerResizeHandler : public Core::ReferenceImpl<IInnerResizeHandler, int>
{
public:
	// What findSplitter found: the gap's two children, their container and the axis.
	struct DragRecord
	{
		enum Orientation : int32
		{
			kHorizontal = 0, // children side by side: the gap moves along x
			kVertical = 1, // stacked: along y
			kOther = 2
		};

		UI::View* firstItem = nullptr;
		int32 firstIndex = 0;
		UI::View* secondItem = nullptr;
		int32 secondIndex = 0;
		UContainer* container = nullptr;
		int32 orientation = kHorizontal;
		// Where in the gap the mouse took hold: the distance from its middle along the axis.
		double grabX = 0;
		double grabY = 0;
		bool found = false;
	};

	// A new handler with one reference for the caller.
	static InnerResizeHandler* create(UView* rootView);

	bool onMouseDown(const UI::MouseEvent& event) override;
	bool onMouseUp(const UI::MouseEvent& event) override;
	bool onMouseMoved(const UI::MouseEvent& event) override;
	void prepareDestroy() override {}

	// Position in window coordinates.
	DragRecord findSplitter(double x, double y) const;

	bool isDragging() const { return dragging; }
	UView* getHoverView() const;

protected:
	void onLastRelease() override { prepareDestroy(); }

private:
	explicit InnerResizeHandler(UView* rootView);
	~InnerResizeHandler() override;

	// Null once the container died.
	UContainer* liveContainer() const;
	bool moveWhileDragging(const UI::MouseEvent& event);
	void hover(const DragRecord& record);
	void leaveHover();
	void endDrag();

	DragRecord drag;
	Core::ReferencePtr<Core::WeakAddressRef> containerGuard;
	bool dragging = false;
	UView* hoverView = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> hoverGuard;
	UCursor* hoverCursor = nullptr;
	UView* rootView = nullptr;
};

} // namespace Quillmark
