#pragma once
// A view that arranges its children in a row, a column, wrapped lines, a table or an equal
// division, laying them out again whenever its children, margins or size change.

#include "gui/view/UView.h"
#include "gui/view/UViewLayouter.h"

namespace Quillmark {

class URowColumn : public UView, public UViewLayouter
{
public:
	SW_OBJECT_CLASS(URowColumn, UView)
	SW_CLASS_RECORD

	URowColumn() = default;
	URowColumn(const Rect& rect, uint32 style);
	// The view part as a view copies itself; the layouter and the layout state are copied.
	URowColumn(const URowColumn& other) = default;

	// Margins and spacing alike (horizontal, vertical), then a new layout.
	void setMargins(int32 horizontal, int32 vertical);
	void setMarginsAndSpacing(int32 horizontalMargin, int32 verticalMargin, int32 horizontalSpacing, int32 verticalSpacing);
	// Adds the child, in front of `before` when given; the answer of addView.
	bool addViewBefore(UView* child, UView* before);
	// Gives the parent this view's size.
	void fitParentToSize();
	// Lays the children out and keeps the resulting size as the layout size.
	void relayout();

	CmObject* clone() const override { return new URowColumn(*this); }
	using UView::addView;
	using UView::insertView;
	bool addView(UView* child) override;
	bool insertView(int32 index, UView* child) override;
	bool removeView(UView* child) override;
	bool finishCreation() override;
	bool onSized(const Rect& oldClient) override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	void sizeToFit(int32 dx, int32 dy) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;

	bool isLayoutDone() const { return layoutDone; }

private:
	bool layoutDone = false;
};

} // namespace Quillmark
