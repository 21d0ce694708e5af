#pragma once
// How a tree row is drawn: the cell renderer a context hands out per row, and the default one,
// which splits the row into typed columns of fixed widths (one of them may stretch), lets a
// column renderer draw each, and answers the column geometry that the column tree context's hit
// tests and the focus handlers need.

#include "core/IReference.h"
#include "gui/lists/tree/ITreeContext.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quillmark::GTK {
class IDevice;
}

namespace Quillmark::TreeView {

class ICellRenderer
{
public:
	virtual ~ICellRenderer() = default;
	virtual void draw(GTK::IDevice& device, const Rect& rowRect, const TypedCellPointer& cell, bool hover, bool focused,
	                  int32 focusColumn) = 0;
	// True places the row view at the context's indentation.
	virtual bool wantsViewIndent() = 0;
};

struct Column
{
	enum Type : int32
	{
		kCheckColumn = 1,
		kExpanderColumn = 2,
		kIconColumn = 3,
		kBlankColumn = 4,
		kTextColumn = 5,
		kRowButtonColumn = 6,
		kGapColumn = 7,
		kCustomColumn = 8
	};

	int32 type = kTextColumn;
	int32 width = 0;
	// Moves right by the row's depth times the renderer's indentation.
	bool indented = false;
};

// Draws the columns of one row. Every draw operation gets the column's rectangle, the
// indentation that applies to it (0 for a column that is not indented) and the row's data; the
// three last answer whether they drew.
class IColumnRenderer : public Core::IReference
{
public:
	virtual void drawCheckMark(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell) = 0;
	virtual void drawExpander(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell) = 0;
	virtual void drawBlank(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell) = 0;
	virtual void drawText(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell,
	                      uint32 index) = 0;
	virtual void drawIcon(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell,
	                      uint32 index) = 0;
	virtual void drawRowButton(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell) = 0;
	virtual void drawCustom(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell) = 0;
	virtual bool drawHoverBackground(GTK::IDevice& device, const Rect& rect, int32 indentation,
	                                 const TypedCellPointer& cell) = 0;
	virtual bool drawFocusBackground(GTK::IDevice& device, const Rect& rect, int32 indentation,
	                                 const TypedCellPointer& cell) = 0;
	virtual bool drawFocusFrame(GTK::IDevice& device, const Rect& rect, int32 indentation, const TypedCellPointer& cell) = 0;
};

// The column under a point: index -1 and type 0 when none.
struct ColumnHit
{
	int32 index = -1;
	int32 type = 0;
};

class DefaultColumnRenderer : public ICellRenderer
{
public:
	static constexpr int32 kDefaultIndentation = 15;

	// A stretch column index of -1 (or any that is not a text column) stretches nothing.
	DefaultColumnRenderer(const std::vector<Column>& columns, int32 stretchColumn);
	~DefaultColumnRenderer() override;
	DefaultColumnRenderer(const DefaultColumnRenderer&) = delete;
	DefaultColumnRenderer& operator=(const DefaultColumnRenderer&) = delete;

	void setIndentation(int32 units) { indentation = units; }
	int32 getIndentation() const { return indentation; }
	// Retained; null draws nothing.
	void setColumnRenderer(IColumnRenderer* renderer);
	IColumnRenderer* getColumnRenderer() const { return columnRenderer; }
	void updateTotalWidth();
	int32 getTotalWidth() const { return totalWidth; }
	const std::vector<Column>& getColumns() const { return columns; }
	int32 getStretchColumn() const { return stretchColumn; }

	void draw(GTK::IDevice& device, const Rect& rowRect, const TypedCellPointer& cell, bool hover, bool focused,
	          int32 focusColumn) override;
	bool wantsViewIndent() override { return false; }

	ColumnHit hitTest(const Point& point, uint32 depth, int32 rowHeight) const;
	// 0 for an index outside the columns.
	int32 getColumnType(int32 index) const;
	// Columns of the type left of the first column holding the point (indentation not applied).
	uint32 countColumnsOfTypeBefore(const Point& point, int32 type, int32 rowHeight) const;
	uint32 countColumnsOfTypeBeforeIndex(int32 index, int32 type) const;
	// The n-th column of the type (the last column when there is none); empty without columns.
	// An indented column lies where a row of the depth draws it.
	Rect getColumnRect(int32 type, uint32 n, int32 height, uint32 depth = 0) const;
	int32 firstFocusableColumn() const;
	int32 lastFocusableColumn() const;
	int32 nextFocusableColumn(int32 index) const;
	int32 previousFocusableColumn(int32 index) const;
	bool isColumnFocusable(int32 index) const;

private:
	std::vector<Column> columns;
	int32 stretchColumn = -1;
	int32 indentation = kDefaultIndentation;
	int32 totalWidth = 0;
	IColumnRenderer* columnRenderer = nullptr; // one reference
};

// The renderer factory of clients: the columns and the stretch column in, a renderer out.
using ColumnRendererFactory = std::function<std::shared_ptr<ICellRenderer>(const std::vector<Column>&, uint32)>;

// A factory that makes a shared DefaultColumnRenderer.
ColumnRendererFactory makeDefaultRendererFactory();

} // namespace Quillmark::TreeView
