// The row view's picture of the selected rows for a drag out of the table.

#include "gui/lists/table/RowView.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Quillmark::TableView {

namespace RowViewDragDetail {

// The tallest picture made of dragged rows, in points; the first row goes in whatever its size.
constexpr double kMaxImageHeight = 2048;

} // namespace RowViewDragDetail

// Chooses the selected rows that fit, makes their cell views, hides the other cells and the resize
// handles, and draws this view into a bitmap before showing them again. The image comes back
// without a bitmap when no cell qualifies or the bitmap can't be created.
DragImage RowView::createDragImage(const UI::MouseEvent& event, std::optional<uint32> column)
{
	DragImage image;
	if(cells.empty())
		return image;
	// Holds a reference until return, since making cell views below calls out to the delegate.
	IPtr<UView> keep(this);
	// The first selected rows, top down, that fit the picture's height.
	std::vector<uint32> rows;
	for(uint32 row : selectedRows)
		if(row < cells.size())
			rows.push_back(row);
	std::sort(rows.begin(), rows.end());
	// unique drops only neighbouring duplicates, so it relies on the sort above.
	rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
	std::vector<uint32> shown;
	double top = 0;
	for(uint32 row : rows)
	{
		if(cells[row].empty())
			continue;
		// Height runs from the first shown row's top, gaps included: with top 500, a row ending at
		// 2548 still fits and one ending at 2549 ends the loop.
		const Geometry::Rect& rect = cells[row].front().rect;
		if(shown.empty())
			top = rect.top();
		else if(rect.bottom() - top > RowViewDragDetail::kMaxImageHeight)
			break;
		shown.push_back(row);
	}
	if(shown.empty())
		return image;
	const std::unordered_set<uint32> inImage(shown.begin(), shown.end());

	bool any = false;
	Geometry::Rect bounds;
	for(uint32 row : shown)
		for(uint32 c = 0; c < cells[row].size(); ++c)
		{
			if(column && c != *column)
				continue;
			if(c > 0 && singleCellRow(row))
				continue;
			// Selected rows may be scrolled out of view and have no views yet.
			realizeCellView({row, c}, true);
			const Geometry::Rect& rect = cells[row][c].rect;
			// The first rectangle replaces the default one, which would otherwise stretch the
			// union.
			bounds = any ? Geometry::unite(bounds, rect) : rect;
			any = true;
		}
	if(!any)
		return image;
	// Everything else in the row view stays out of the picture.
	std::vector<IPtr<UView>> hidden;
	for(uint32 r = 0; r < cells.size(); ++r)
		for(uint32 c = 0; c < cells[r].size(); ++c)
		{
			UView* view = cells[r][c].view;
			// Views already hidden are not recorded, so the restore at the end leaves them hidden.
			if(!view || !view->isParentDrawn())
				continue;
			if(inImage.count(r) && (!column || c == *column))
				continue;
			view->setParentDrawn(false);
			hidden.push_back(view);
		}
	for(int32 i = 0; i < getChildCount(); ++i)
		if(UView* child = getChild(i); child && resizeHandler.isResizeHandle(child) && child->isParentDrawn())
		{
			child->setParentDrawn(false);
			hidden.push_back(child);
		}

	UWindow* window = getWindow();
	const double scale = window ? window->getPixelScaleFactor() : 1.0;
	const int32 width = std::max(1, GTK::saturatingInt32(bounds.size.width));
	const int32 height = std::max(1, GTK::saturatingInt32(bounds.size.height));
	if(UBitmap* bitmap = UBitmap::create(width, height, scale > 0 && std::isfinite(scale) ? scale : 1.0))
	{
		image.bitmap = owned(bitmap);
		auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap));
		UI::ViewDrawPortFactory factory(offscreen.get());
		UI::ViewDrawData data;
		data.updateRect = bounds;
		// Shifts the bounds' corner to the bitmap's origin: bounds at (40, 300) give an offset of
		// (-40, -300).
		data.offset = {-bounds.origin.x, -bounds.origin.y};
		data.portFactory = &factory;
		drawIntoParent(data);
	}
	// Runs even if no bitmap was made.
	for(IPtr<UView>& view : hidden)
		view->setParentDrawn(true);
	image.x = -event.position.x;
	image.y = bounds.top() - event.position.y;
	return image;
}

} // namespace Quillmark::TableView
