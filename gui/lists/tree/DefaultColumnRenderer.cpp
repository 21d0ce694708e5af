#include "gui/lists/tree/DefaultColumnRenderer.h"

#include "gui/lists/tree/StaticColumnRenderer.h"

#include <algorithm>
#include <cstdint>

namespace Quillmark::TreeView {

DefaultColumnRenderer::DefaultColumnRenderer(const std::vector<Column>& columnList, int32 stretch)
: columns(columnList), stretchColumn(stretch)
{
	updateTotalWidth();
	setColumnRenderer(&StaticColumnRenderer::instance());
}

DefaultColumnRenderer::~DefaultColumnRenderer()
{
	if(columnRenderer)
		columnRenderer->release();
}

void DefaultColumnRenderer::setColumnRenderer(IColumnRenderer* renderer)
{
	if(renderer == columnRenderer)
		return;
	if(renderer)
		renderer->retain();
	if(IColumnRenderer* old = columnRenderer)
	{
		columnRenderer = nullptr;
		old->release();
	}
	columnRenderer = renderer;
}

void DefaultColumnRenderer::updateTotalWidth()
{
	int64 sum = 0;
	for(const Column& column : columns)
		sum += column.width;
	totalWidth = int32(std::clamp<int64>(sum, INT32_MIN, INT32_MAX));
}

void DefaultColumnRenderer::draw(GTK::IDevice& device, const Rect& rowRect, const TypedCellPointer& cell, bool hover,
                                 bool focused, int32 focusColumn)
{
	if(!cell.data || !columnRenderer)
		return;
	// Held for the pass: a renderer may replace the column renderer while drawing.
	Core::ReferencePtr<IColumnRenderer> renderer(columnRenderer);
	if(hover && !renderer->drawHoverBackground(device, rowRect, 0, cell))
		StaticColumnRenderer::fillWhite(device, rowRect, StaticColumnRenderer::kHoverAlpha);
	if(focused && !renderer->drawFocusBackground(device, rowRect, 0, cell))
		StaticColumnRenderer::fillWhite(device, rowRect, StaticColumnRenderer::kFocusAlpha);
	int32 x = 0;
	uint32 icons = 0;
	uint32 texts = 0;
	for(size_t i = 0; i < columns.size(); i++)
	{
		Column& column = columns[i];
		if(column.type == Column::kTextColumn && int32(i) == stretchColumn)
		{
			int64 after = 0;
			for(size_t j = i + 1; j < columns.size(); j++)
				after += columns[j].width;
			// A row narrower than the fixed columns leaves the stretch column empty, never
			// negative.
			const int64 right = int64(rowRect.right) - rowRect.left - after;
			column.width = int32(std::clamp<int64>(right - x, 0, INT32_MAX));
			updateTotalWidth();
		}
		const Rect rect(x, rowRect.top, x + column.width, rowRect.bottom);
		const int32 indent = column.indented ? indentation : 0;
		switch(column.type)
		{
		case Column::kCheckColumn: renderer->drawCheckMark(device, rect, indent, cell); break;
		case Column::kExpanderColumn: renderer->drawExpander(device, rect, indent, cell); break;
		case Column::kIconColumn: renderer->drawIcon(device, rect, indent, cell, icons); break;
		case Column::kBlankColumn: renderer->drawBlank(device, rect, indent, cell); break;
		case Column::kTextColumn: renderer->drawText(device, rect, indent, cell, texts); break;
		case Column::kRowButtonColumn: renderer->drawRowButton(device, rect, indent, cell); break;
		case Column::kCustomColumn: renderer->drawCustom(device, rect, indent, cell); break;
		default: break;
		}
		if(column.type == Column::kIconColumn)
			icons++;
		else if(column.type == Column::kTextColumn)
			texts++;
		if(focused && int32(i) == focusColumn && !renderer->drawFocusFrame(device, rect, indent, cell))
			StaticColumnRenderer::instance().drawFocusFrame(device, rect, indent, cell);
		x += column.width;
	}
}

ColumnHit DefaultColumnRenderer::hitTest(const Point& point, uint32 depth, int32 rowHeight) const
{
	int64 right = totalWidth;
	for(size_t i = columns.size(); i-- > 0;)
	{
		const Column& column = columns[i];
		const int64 left = right - column.width;
		const int64 shift = column.indented ? int64(depth) * indentation : 0;
		if(point.x >= left + shift && point.x < right + shift && point.y >= 0 && point.y < rowHeight)
			return {int32(i), column.type};
		right = left;
	}
	return {};
}

int32 DefaultColumnRenderer::getColumnType(int32 index) const
{
	return index >= 0 && size_t(index) < columns.size() ? columns[size_t(index)].type : 0;
}

uint32 DefaultColumnRenderer::countColumnsOfTypeBefore(const Point& point, int32 type, int32 rowHeight) const
{
	int64 x = 0;
	uint32 count = 0;
	for(const Column& column : columns)
	{
		if(point.x >= x && point.x < x + column.width && point.y >= 0 && point.y < rowHeight)
			break;
		if(column.type == type)
			count++;
		x += column.width;
	}
	return count;
}

uint32 DefaultColumnRenderer::countColumnsOfTypeBeforeIndex(int32 index, int32 type) const
{
	uint32 count = 0;
	for(size_t i = 0; i < columns.size() && int64(i) < index; i++)
		if(columns[i].type == type)
			count++;
	return count;
}

Rect DefaultColumnRenderer::getColumnRect(int32 type, uint32 n, int32 height, uint32 depth) const
{
	if(columns.empty())
		return {};
	auto placed = [&](const Column& column, int32 left, int32 right) {
		const int32 shift = column.indented ? int32(std::clamp<int64>(int64(depth) * indentation, INT32_MIN / 2, INT32_MAX / 2)) : 0;
		return Rect(left + shift, 0, right + shift, height);
	};
	int32 left = 0;
	uint32 seen = 0;
	for(const Column& column : columns)
	{
		const int32 right = left + column.width;
		if(column.type == type && seen++ == n)
			return placed(column, left, right);
		left = right;
	}
	return placed(columns.back(), left - columns.back().width, left);
}

int32 DefaultColumnRenderer::firstFocusableColumn() const
{
	for(size_t i = 0; i < columns.size(); i++)
		if(columns[i].type != Column::kGapColumn)
			return int32(i);
	return -1;
}

int32 DefaultColumnRenderer::lastFocusableColumn() const
{
	for(size_t i = columns.size(); i-- > 0;)
		if(columns[i].type != Column::kGapColumn)
			return int32(i);
	return -1;
}

int32 DefaultColumnRenderer::nextFocusableColumn(int32 index) const
{
	if(index < -1)
		return -1;
	for(int64 i = int64(index) + 1; i < int64(columns.size()); i++)
		if(columns[size_t(i)].type != Column::kGapColumn)
			return int32(i);
	return -1;
}

int32 DefaultColumnRenderer::previousFocusableColumn(int32 index) const
{
	if(index <= 0 || size_t(index) > columns.size())
		return -1;
	for(int32 i = index - 1; i >= 0; i--)
		if(columns[size_t(i)].type != Column::kGapColumn)
			return i;
	return -1;
}

bool DefaultColumnRenderer::isColumnFocusable(int32 index) const
{
	return index >= 0 && size_t(index) < columns.size() && columns[size_t(index)].type != Column::kGapColumn;
}

ColumnRendererFactory makeDefaultRendererFactory()
{
	return [](const std::vector<Column>& columns, uint32 stretch) -> std::shared_ptr<ICellRenderer> {
		return std::make_shared<DefaultColumnRenderer>(columns, stretch > uint32(INT32_MAX) ? -1 : int32(stretch));
	};
}

} // namespace Quillmark::TreeView
