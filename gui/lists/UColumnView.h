#pragma once
// The column header above a list, matrix or tree: one cell per visible column of its column
// list. The user resizes a column by dragging its right edge (a double click fits it to its
// content), sorts by clicking a cell, moves a column by dragging its cell, presses a column's
// button, and shows, hides and restores columns through the context menu. A column scheme
// draws it; its painter draws the header face also where the list leaves room beside it.

#include "graphics/gtk/Brush.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UColumn;
class UColumnList;
class UColumnScheme;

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

	enum HeaderFlags : uint32
	{
		kBusy = 0x1, // a press is being handled
		kBackgroundGiven = 0x2
	};

	// Menu tags: show all, hide all, the columns dialog, restore widths; a column's item is
	// kFirstColumnTag + its number.
	static constexpr int32 kShowAllTag = 100;
	static constexpr int32 kHideAllTag = 101;
	static constexpr int32 kMoreTag = 102;
	static constexpr int32 kRestoreWidthsTag = 103;
	static constexpr int32 kFirstColumnTag = 104;
	// Columns narrower than this show no button.
	static constexpr int32 kButtonMinimumWidth = 51;
	// With fewer than two visible columns the header reaches this far past its owner.
	static constexpr int32 kSingleColumnExtra = 30;

	// The list and the owner (the content view whose width the header follows) are held, and
	// the header depends on both.
	UColumnView(const Rect& rect, UColumnList* columnList, UView* owner);
	// On the same list, owner and column scheme, with references of its own.
	UColumnView(const UColumnView& other);
	UColumnView& operator=(const UColumnView&) = delete;
	// Keeps the list's arrangement under its setup name.
	~UColumnView() override;

	CmObject* clone() const override { return new UColumnView(*this); }
	using UView::update;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool attached(UView* parent) override;

	// The press on a cell: a column button, sorting, or moving the column.
	virtual void moveColumn(const Point& where);

	void setColumnList(UColumnList* list);
	UColumnList* getColumnList() const { return columnList; }
	void setOwner(UView* view);
	UView* getOwner() const { return owner; }
	UColumnHeaderPainter* getPainter() const { return painter.get(); }
	UColumnScheme* getColumnScheme() const { return columnScheme; }
	// Takes its own reference.
	void setColumnScheme(UColumnScheme* scheme);
	void setBackgroundBrush(const GTK::Brush& brush);
	uint32 getHeaderFlags() const { return headerFlags; }

	// The visible column under the point, null outside the header.
	UColumn* getColumnAtPoint(const Point& where) const;
	// A point on a column button makes that column the list's button column.
	bool findColumnButton(const Point& where);
	UColumn* getResizeTarget() const { return resizeTarget; }
	UColumn* getMoveTarget() const { return moveTarget; }

	// The header that is drawing or handling a press; the column scheme draws with its scheme.
	static UColumnView* getCurrentHeader();
	// Within a scroll view (at most three levels up) that has the style bit.
	bool liesInScrollViewWith(uint64 styleBit) const;

private:
	class CurrentHeaderScope;

	UView* owner = nullptr;
	UColumn* resizeTarget = nullptr;
	UColumn* moveTarget = nullptr;
	UColumnList* columnList = nullptr;
	uint32 headerFlags = 0;
	GTK::Brush backgroundBrush;
	UColumnScheme* columnScheme = nullptr;
	IPtr<UColumnHeaderPainter> painter;

	// Where column x 0 lies in the header: a list's client scrolled sideways takes the header's
	// columns along.
	int64 columnOrigin() const;
	void drawColumnCell(GTK::IDevice& device, const Rect& cell, UColumn& column);
	void fitToContent(UColumn& column);
	void trackResize(UColumn& column, const Point& where);
	void trackMove(UColumn& column, const Point& where);
	int32 buildContextMenu(FMessage& message);
	int32 selectMenuItem(FMessage& message);
};

} // namespace Quillmark
