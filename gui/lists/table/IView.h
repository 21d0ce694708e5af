#pragma once
// What the table's controllers and delegate ask of the table body (the row view): cells and
// their views, scrolling, the selection shown, column moves and drag images.

#include "base/FUnknown.h"
#include "base/Rect.h"
#include "graphics/gtk/Rounding.h"
#include "core/Geometry.h"
#include "core/IReference.h"
#include "gui/lists/table/ColumnList.h"
#include "ui/context/UIEvents.h"

#include <optional>
#include <vector>

namespace Quillmark {
class UBitmap;
class UView;
} // namespace Quillmark

namespace Quillmark::TableView {

// Edges truncated toward zero: left = x, top = y, right = x + width, bottom = y + height.
inline Rect toTruncatedRect(const Geometry::Rect& rect)
{
	return Rect(GTK::saturatingInt32(rect.origin.x), GTK::saturatingInt32(rect.origin.y),
	            GTK::saturatingInt32(rect.origin.x + rect.size.width), GTK::saturatingInt32(rect.origin.y + rect.size.height));
}

// A picture of dragged rows and where its top-left corner lies from the pointer.
struct DragImage
{
	IPtr<UBitmap> bitmap;
	double x = 0;
	double y = 0;
};

class IView : public Core::IReference
{
public:
	virtual void updateSetup() = 0;
	virtual void updateSelection(const std::vector<uint32>& rows) = 0;
	virtual void scrollToCell(Cell cell) = 0;
	virtual void focusCell(Cell cell) = 0;
	virtual std::optional<Cell> findCell(const Geometry::Point& point) = 0;
	virtual std::optional<Geometry::Rect> getCellRect(Cell cell) = 0;
	virtual IPtr<UView> getCellView(Cell cell) = 0;
	virtual uint32 getVisibleRowCount() = 0;
	virtual std::optional<uint64> beginColumnMove(uint32 column, const UI::MouseEvent& event) = 0;
	virtual void trackColumnMove(uint64 token, const UI::MouseEvent& event) = 0;
	virtual std::vector<uint32> endColumnMove(uint64 token, bool cancel) = 0;
	virtual DragImage createDragImage(const UI::MouseEvent& event, std::optional<uint32> column) = 0;
};

} // namespace Quillmark::TableView
