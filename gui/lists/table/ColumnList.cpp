// Column widths within their limits: fitting a table to a width and resizing one column with
// the columns on its right making up the difference.

#include "gui/lists/table/ColumnList.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Quillmark::TableView {

namespace ColumnListDetail {

bool finite(double value)
{
	return std::isfinite(value);
}

double magnitude(double value)
{
	return value < 0 ? -value : value;
}

} // namespace ColumnListDetail

double Column::clamp(double value) const
{
	if(value > maxWidth)
		value = maxWidth;
	if(value < minWidth)
		value = minWidth;
	return value;
}

void Setup::appendRowRange(RowRange range)
{
	if(range.height < 0 || !std::isfinite(range.height))
		range.height = rowHeight;
	rowRanges.push_back(range);
}

double Setup::totalColumnWidth() const
{
	double total = 0;
	for(const ColumnGeometry& geometry : columns)
		total += geometry.width;
	return total;
}

bool ColumnList::addColumn(Column column)
{
	using ColumnListDetail::finite;
	if(!finite(column.width) || !finite(column.defaultWidth) || !finite(column.minWidth) || !finite(column.maxWidth))
		return false;
	if(findColumn(column.id) != columns.end())
		return false;
	if(!widthsEqual(column.minWidth, column.maxWidth))
		column.flags |= Column::kResizable;
	column.width = column.clamp(column.width);
	columns.push_back(column);
	return true;
}

void ColumnList::setTitle(uint64 id, Title text)
{
	titles[id] = std::move(text);
}

std::optional<ColumnList::Title> ColumnList::getTitle(uint64 id) const
{
	auto it = titles.find(id);
	if(it == titles.end())
		return std::nullopt;
	return it->second;
}

bool ColumnList::hasSortableColumn() const
{
	return std::any_of(columns.begin(), columns.end(), [](const Column& column) { return column.has(Column::kSortable); });
}

void ColumnList::initDefaultSort()
{
	for(const Column& column : columns)
		if(column.has(Column::kSortable))
		{
			setSortColumn(column.id, 1);
			return;
		}
}

void ColumnList::setSortColumn(uint64 id, int32 order)
{
	sortColumn = id;
	sortOrder = order;
}

std::optional<std::pair<uint64, int32>> ColumnList::getSortColumn() const
{
	if(!sortColumn)
		return std::nullopt;
	return std::make_pair(*sortColumn, sortOrder);
}

std::vector<ColumnGeometry> ColumnList::makeGeometry() const
{
	std::vector<ColumnGeometry> geometry;
	for(const Column& column : columns)
		if(column.isVisible())
			geometry.push_back({column.width, column.has(Column::kMoveable), column.has(Column::kResizable)});
	return geometry;
}

void ColumnList::applyGeometry(const std::vector<ColumnGeometry>& geometry)
{
	if(geometry.empty() || geometry.size() != countVisibleColumns())
		return;
	for(const ColumnGeometry& entry : geometry)
		if(!ColumnListDetail::finite(entry.width))
			return;
	size_t next = 0;
	for(Column& column : columns)
	{
		if(!column.isVisible())
			continue;
		const ColumnGeometry& entry = geometry[next++];
		column.width = entry.width;
		column.flags &= ~uint32(Column::kMoveable | Column::kResizable);
		if(entry.moveable)
			column.flags |= Column::kMoveable;
		if(entry.resizable)
			column.flags |= Column::kResizable;
	}
}

std::vector<std::reference_wrapper<Column>> ColumnList::getVisibleColumns()
{
	std::vector<std::reference_wrapper<Column>> visible;
	for(Column& column : columns)
		if(column.isVisible())
			visible.push_back(column);
	return visible;
}

uint32 ColumnList::countVisibleColumns() const
{
	return uint32(std::count_if(columns.begin(), columns.end(), [](const Column& column) { return column.isVisible(); }));
}

void ColumnList::reorderVisibleColumns(const std::vector<uint32>& order)
{
	const uint32 visibleCount = countVisibleColumns();
	if(order.size() != visibleCount)
		return;
	// A repeated index would copy one column twice and lose another.
	std::vector<bool> seen(visibleCount, false);
	for(uint32 index : order)
	{
		if(index >= visibleCount || seen[index])
			return;
		seen[index] = true;
	}
	std::vector<Column> before;
	std::vector<size_t> positions;
	for(size_t i = 0; i < columns.size(); ++i)
		if(columns[i].isVisible())
		{
			before.push_back(columns[i]);
			positions.push_back(i);
		}
	for(size_t n = 0; n < positions.size(); ++n)
		columns[positions[n]] = before[order[n]];
}

double ColumnList::getTotalWidth() const
{
	double total = 0;
	for(const Column& column : columns)
		if(column.isVisible())
			total += column.width;
	return total;
}

bool ColumnList::fitToWidth(double width)
{
	using ColumnListDetail::magnitude;
	lastFitRounds = 0;
	if(!ColumnListDetail::finite(width))
		return false;
	const double excess = getTotalWidth() - width;
	if(!ColumnListDetail::finite(excess) || widthsEqual(excess, 0))
		return false;
	std::vector<uint32> candidates;
	for(uint32 k = 0; k < columns.size(); ++k)
		if((columns[k].flags & (Column::kCompressible | Column::kHidden)) == Column::kCompressible)
			candidates.push_back(k);
	if(candidates.empty())
		return false;
	double remaining = magnitude(excess);
	const bool shrinking = excess > 0;
	bool changed = false;
	auto room = [this, shrinking](uint32 k) {
		const Column& column = columns[k];
		return shrinking ? column.width - column.minWidth : column.maxWidth - column.width;
	};
	std::vector<double> shares;
	for(uint32 round = 0; round < fitRoundLimit() && !widthsEqual(remaining, 0) && !candidates.empty(); ++round)
	{
		lastFitRounds = round + 1;
		double total = 0;
		for(uint32 k : candidates)
			total += room(k);
		if(widthsEqual(total, 0) || !ColumnListDetail::finite(total))
			break;
		shares.assign(candidates.size(), 0);
		for(size_t n = 0; n < candidates.size(); ++n)
		{
			const double available = room(candidates[n]);
			if(widthsEqual(available, 0))
				continue;
			double share = available / total * remaining;
			if(widthsEqual(share, 0))
				share = std::min(remaining, available);
			shares[n] = std::min(share, available);
		}
		double moved = 0;
		std::vector<uint32> next;
		for(size_t n = 0; n < candidates.size(); ++n)
		{
			const uint32 k = candidates[n];
			if(widthsEqual(shares[n], 0))
			{
				if(!widthsEqual(room(k), 0))
					next.push_back(k);
				continue;
			}
			Column& column = columns[k];
			const double wanted = column.clamp(shrinking ? column.width - shares[n] : column.width + shares[n]);
			if(!widthsEqual(wanted, column.width))
			{
				moved += magnitude(wanted - column.width);
				column.width = wanted;
				changed = true;
			}
			if(!widthsEqual(room(k), 0))
				next.push_back(k);
		}
		if(widthsEqual(moved, 0))
			break;
		remaining = moved > remaining ? 0 : remaining - moved;
		candidates = std::move(next);
	}
	return changed;
}

std::optional<uint32> ColumnList::visibleToColumnIndex(uint32 visibleIndex) const
{
	uint32 n = 0;
	for(uint32 i = 0; i < columns.size(); ++i)
		if(columns[i].isVisible() && n++ == visibleIndex)
			return indexOfColumn(columns[i].id);
	return std::nullopt;
}

bool ColumnList::resizeVisibleColumn(uint32 visibleIndex, bool compensate, double delta, double availableWidth)
{
	std::optional<uint32> index = visibleToColumnIndex(visibleIndex);
	if(!index)
		return false;
	return resizeColumn(*index, false, compensate, delta, availableWidth);
}

bool ColumnList::resizeColumn(uint32 index, bool force, bool compensate, double delta, double availableWidth)
{
	if(!ColumnListDetail::finite(delta) || !ColumnListDetail::finite(availableWidth))
		return false;
	bool changed = false;
	// Each round hands what is left over to a column further right, so the rounds end.
	for(;;)
	{
		if(index >= columns.size())
			return changed;
		Column& column = columns[index];
		if(!column.has(Column::kResizable))
			return changed;
		const double wanted = column.clamp(column.width + delta);
		if(!force && widthsEqual(wanted, column.width))
			return changed;
		const double before = getTotalWidth();
		column.width = wanted;
		if(!compensate)
			return true;
		const double rest = availableWidth - getTotalWidth();
		if(rest > 0)
		{
			std::optional<uint32> compressible = nextCompressibleColumn(index);
			if(compressible && resizeColumn(*compressible, false, true, rest, availableWidth))
				return true;
			std::optional<uint32> resizable = nextResizableColumn(index);
			if(!resizable)
				return true;
			index = *resizable;
		}
		else if(rest < 0)
		{
			// Columns on the right are squeezed only when the table filled the width exactly.
			if(!force && !widthsEqual(before, availableWidth))
				return true;
			std::optional<uint32> compressible = nextCompressibleColumn(index);
			if(compressible && resizeColumn(*compressible, true, true, rest, availableWidth))
				return true;
			std::optional<uint32> resizable = nextResizableColumn(index);
			if(!resizable)
				return true;
			index = *resizable;
		}
		else
			return true;
		delta = rest;
		force = false;
		compensate = true;
		changed = true;
	}
}

std::optional<uint32> ColumnList::nextCompressibleColumn(uint32 index) const
{
	for(uint32 k = index + 1; k < columns.size(); ++k)
		if((columns[k].flags & (Column::kCompressible | Column::kHidden)) == Column::kCompressible)
			return k;
	return std::nullopt;
}

std::optional<uint32> ColumnList::nextResizableColumn(uint32 index) const
{
	for(uint32 k = index + 1; k < columns.size(); ++k)
		if((columns[k].flags & (Column::kResizable | Column::kHidden)) == Column::kResizable)
			return k;
	return std::nullopt;
}

std::optional<uint32> ColumnList::indexOfColumn(uint64 id) const
{
	for(uint32 k = 0; k < columns.size(); ++k)
		if(columns[k].id == id)
			return k;
	return std::nullopt;
}

std::vector<Column>::iterator ColumnList::findColumn(uint64 id)
{
	return std::find_if(columns.begin(), columns.end(), [id](const Column& column) { return column.id == id; });
}

std::vector<Column>::const_iterator ColumnList::findColumn(uint64 id) const
{
	return std::find_if(columns.begin(), columns.end(), [id](const Column& column) { return column.id == id; });
}

bool ColumnList::operator==(const ColumnList& other) const
{
	if(columns.size() != other.columns.size() || titles != other.titles || sortColumn != other.sortColumn ||
	   sortOrder != other.sortOrder)
		return false;
	for(size_t i = 0; i < columns.size(); ++i)
	{
		const Column& a = columns[i];
		const Column& b = other.columns[i];
		if(a.id != b.id || a.width != b.width || a.defaultWidth != b.defaultWidth || a.minWidth != b.minWidth ||
		   a.maxWidth != b.maxWidth || a.flags != b.flags)
			return false;
	}
	return true;
}

} // namespace Quillmark::TableView
