#pragma once
// The row/column container of older skins: its children keep the rectangles the skin gave
// them (no row or column pass after creation), and it answers the layout engine's size
// requests for itself through its parent.

#include "gui/view/URowColumn.h"

namespace Quillmark {

class ULegacyContainer : public URowColumn
{
public:
	SW_OBJECT_CLASS(ULegacyContainer, URowColumn)

	ULegacyContainer() = default;
	// Layouter style 0.
	explicit ULegacyContainer(const Rect& rect);
	ULegacyContainer(const ULegacyContainer& other) = default;

	CmObject* clone() const override { return new ULegacyContainer(*this); }

	// No row or column pass ever runs: children keep their rectangles when they are added,
	// placed or removed, and when the container is sized.
	bool finishCreation() override;
	bool isLayoutContainer() const override { return true; }
	using UView::addView;
	using UView::insertView;
	bool addView(UView* child) override { return UView::addView(child); }
	bool insertView(int32 index, UView* child) override { return UView::insertView(index, child); }
	bool removeView(UView* child) override { return UView::removeView(child); }
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override
	{
		return UView::setChildViewRect(child, rect, invalidate);
	}
	bool onSized(const Rect& oldClient) override { return UView::onSized(oldClient); }
	void sizeToFit(int32 dx, int32 dy) override { UView::sizeToFit(dx, dy); }
	bool attached(UView* parent) override { return UView::attached(parent); }

	// A size request of the layout engine: only requests for the container itself are served,
	// and its present frame changes nothing. Through a parent with a layout of its own, the
	// parent is laid out again later (not at all when the container went meanwhile).
	virtual void requestSizeForTarget(UView* target, const Rect& rect);
};

} // namespace Quillmark
