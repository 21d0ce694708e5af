#pragma once
// The column header above a list: one title per visible column of its column list, following
// the list's changes and the horizontal position of the list's client. Its painter draws the
// header face, also for the filler strip beside the header that the list leaves free above its
// vertical scroll bar.

#include "gui/view/UView.h"

namespace Quillmark {

class UColumnList;

// Draws the header face into a rectangle.
class UColumnHeaderPainter : public CmObject
{
public:
	SW_OBJECT_CLASS(UColumnHeaderPainter, CmObject)

	CmObject* clone() const override { return new UColumnHeaderPainter(*this); }
	void drawFiller(UView& view, const Rect& rect) const;
};

class UColumnView : public UView
{
public:
	SW_OBJECT_CLASS(UColumnView, UView)

	// The list is held and watched; the owner (the list's client, whose horizontal position the
	// titles follow) is not held.
	UColumnView(const Rect& rect, UColumnList* columnList, UView* owner);
	UColumnView(const UColumnView&) = delete;
	~UColumnView() override;

	// Headers belong to their list view.
	CmObject* clone() const override { return nullptr; }
	using UView::update;
	void update(CmObject* changed, int32 message) override;
	int32 draw(const Rect& updateRect) override;

	void setColumnList(UColumnList* list);
	UColumnList* getColumnList() const { return columnList; }
	void setOwner(UView* view) { owner = view; }
	UColumnHeaderPainter* getPainter() const { return painter.get(); }

private:
	UColumnList* columnList = nullptr;
	UView* owner = nullptr;
	IPtr<UColumnHeaderPainter> painter;
};

} // namespace Quillmark
