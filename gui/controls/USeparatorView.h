#pragma once
// The splitter between neighbouring views of one parent: dragging it moves the far edge of the
// views on its top-left side and the near edge of those on its bottom-right side, within
// minimum sizes, live or behind a drag shadow applied at the release. A double click can reset
// it, its position is kept in the view attributes, and stacked separators can move as a block.
//
// The neighbours are only referred to: a neighbour that goes is dropped from the lists.

#include "gui/view/UView.h"
#include "gui/window/GuardedPtr.h"
#include "ui/context/UserResizingControl.h"

#include <vector>

namespace Quillmark {

class UBitmap;

namespace GTK {
class IDevice;
}

class USeparatorView : public UView, public UI::UserResizingControlBase
{
public:
	SW_OBJECT_CLASS(USeparatorView, UView)

	enum Style : int32
	{
		kHorizontal = 0x0,
		kVertical = 0x1,
		kTopLeftMax = 0x2,
		kBottomRightMax = 0x4,
		kKeepTopLeft = 0x8,
		kKeepBottomRight = 0x10,
		kAttachTopLeft = 0x20,
		kUpdate = 0x40,
		kMultiple = 0x80,
		kInvisible = 0x100,
		kSimple = 0x200,
		kNoTouch = 0x800,
		kResetDoubleClick = 0x1000,
		kNotPersistent = 0x2000,
		kBeneath = 0x4000,
		kDragging = 0x8000
	};

	static constexpr int32 kDefaultMinSize = 35;
	static constexpr int32 kDefaultThickness = 5;
	static constexpr int32 kSimpleThickness = 4;
	static constexpr int32 kInvisibleThickness = 3;

	using DrawFunction = void (*)(GTK::IDevice& device, UBitmap* bitmap, const Rect& rect);

	USeparatorView();
	// Places itself between the two views and makes the gap between them its own; it is to be
	// added to their parent.
	USeparatorView(UView* first, UView* second, int32 style, UBitmap* bitmap, int32 thickness);
	// Copies the style, sizes, position and picture; neighbours and listeners stay with the
	// original.
	USeparatorView(const USeparatorView& other);
	~USeparatorView() override;

	CmObject* clone() const override { return new USeparatorView(*this); }
	// "Position": the current position.
	bool writeAttributes(FAttributes& attributes) override;
	// A stored "Position" moves the separator there, as far as the minimum sizes allow.
	bool readAttributes(FAttributes& attributes) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;

	static int32 getThickness(int32 thickness, int32 style);
	static int32 getDefaultMinSize() { return kDefaultMinSize; }

	int32 getStyle() const { return style; }
	bool isVertical() const { return (style & kVertical) != 0; }
	bool isDragging() const { return (style & kDragging) != 0; }
	// Ignored with "br-max", which keeps the second view's size there.
	void setMinTopLeft(int32 size);
	// Ignored with "tl-max", which keeps the first view's size there.
	void setMinBottomRight(int32 size);
	int32 getMinTopLeft() const { return minTopLeft; }
	int32 getMinBottomRight() const { return minBottomRight; }
	int32 getThickness() const { return thickness; }
	int32 getSavedPosition() const { return savedPosition; }
	// The left (side by side) or top (stacked) edge in the parent.
	int32 getPosition() const;
	void setDrawFunction(DrawFunction function) { drawFunction = function; }

	// ---- the neighbours (null past the end or once gone) ----
	UView* getFirstView(int32 index) const;
	UView* getSecondView(int32 index) const;
	UView* getMovedView(int32 index) const;
	// With align the view's far edge first takes that of the list's first view.
	void addFirstView(UView* view, bool align);
	// With align the view's near edge first takes that of the list's first view.
	void addSecondView(UView* view, bool align);
	void addMovedView(UView* view);
	// From the first list it is in: first, second, then moved views.
	using UView::removeView;
	bool removeView(UView* view) override;
	bool containsView(UView* view) const;

	// Moves the separator and its neighbours along the axis.
	void moveBy(int32 delta, bool update);
	void resetPosition();
	// Offers the step to the neighbours' size rules; a refusal shortens it. True when all took it.
	bool distributeDelta(int32& step);
	// The range the position may take, in the parent; false when the minimums leave no room.
	bool getLimits(int64& lower, int64& upper);

private:
	using ViewList = std::vector<GuardedPtr<UView>>;

	static void drawBitmap(GTK::IDevice& device, UBitmap* bitmap, const Rect& rect);
	static void dropDead(ViewList& list);
	static UView* at(const ViewList& list, int32 index);
	void arrange(UView* first, UView* second);
	// The other stacked separators of the parent above this one, topmost first.
	std::vector<USeparatorView*> collectChain();
	void moveChain(int32 delta, bool update, bool topDown);
	void runDrag(const Point& where);
	void restoreMinimums();
	void setSplitCursor();

	ViewList firstViews;
	ViewList secondViews;
	ViewList movedViews;
	int32 style = 0;
	int32 minTopLeft = kDefaultMinSize;
	int32 minBottomRight = kDefaultMinSize;
	int32 savedPosition = -1;
	int32 thickness = kDefaultThickness;
	IPtr<UBitmap> bitmap;
	DrawFunction drawFunction = &USeparatorView::drawBitmap;
};

} // namespace Quillmark
