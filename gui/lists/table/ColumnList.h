#pragma once
// The column model of a table and the layout record its views draw from. The column list knows
// every column (hidden ones keep their place), their titles and the sort; the setup holds the
// row count and heights and one geometry entry per visible column.

#include "base/Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillmark::TableView {

// Widths closer than this count as equal.
constexpr double kWidthEpsilon = 2.220446049250313e-16;

inline bool widthsEqual(double a, double b)
{
	double difference = a - b;
	return (difference < 0 ? -difference : difference) <= kWidthEpsilon;
}

struct Column
{
	enum Flags : uint32
	{
		kResizable = 0x01,
		kCompressible = 0x02,
		kMoveable = 0x04,
		kHideable = 0x08,
		kSortable = 0x10,
		kHidden = 0x20
	};

	uint64 id = 0;
	double width = 0;
	double defaultWidth = 0;
	double minWidth = 0;
	double maxWidth = 0;
	uint32 flags = 0;

	bool isVisible() const { return (flags & kHidden) == 0; }
	bool has(uint32 bit) const { return (flags & bit) != 0; }
	// Above the maximum takes the maximum, then below the minimum takes the minimum: the
	// minimum wins over a crossed maximum.
	double clamp(double value) const;
};

struct ColumnGeometry
{
	double width = 0;
	bool moveable = false;
	bool resizable = false;
};

// A row and a visible column; as one 64-bit value the row is the low half.
struct Cell
{
	uint32 row = 0;
	uint32 column = 0;

	uint64 pack() const { return uint64(row) | (uint64(column) << 32); }
	static Cell unpack(uint64 value) { return {uint32(value), uint32(value >> 32)}; }
	bool operator==(const Cell& other) const { return row == other.row && column == other.column; }
	bool operator!=(const Cell& other) const { return !(*this == other); }
};

struct RowRange
{
	double height = 0;
	uint32 firstRow = 0;
	uint64 count = 0;
	bool singleCell = false;
	bool verticalLines = false;
};

struct Setup
{
	int32 rowCount = 0;
	double rowHeight = 0;
	double headerHeight = 0;
	double resizeHandleWidth = 0;
	std::vector<ColumnGeometry> columns;
	std::vector<RowRange> rowRanges;
	double lineWidth = 1.0;
	bool horizontalLines = true;
	bool verticalLines = true;
	uint32 lineColour = 0xff000000u;
	uint32 selectionColour = 0xff3232ffu;

	// A negative height takes the row height.
	void appendRowRange(RowRange range);
	void clearRowRanges() { rowRanges.clear(); }
	double totalColumnWidth() const;
};

class ColumnList
{
public:
	using Title = std::u16string;

	ColumnList() = default;

	std::vector<Column>& getColumns() { return columns; }
	const std::vector<Column>& getColumns() const { return columns; }
	uint32 countColumns() const { return uint32(columns.size()); }
	// Refused (false) for a width or a limit that is not finite, or an id already listed. The
	// width is clamped to the limits; the resizable bit follows whether the limits differ.
	bool addColumn(Column column);

	void setTitle(uint64 id, Title text);
	std::optional<Title> getTitle(uint64 id) const;

	bool hasSortableColumn() const;
	void initDefaultSort();
	void setSortColumn(uint64 id, int32 order);
	std::optional<std::pair<uint64, int32>> getSortColumn() const;
	void clearSortColumn() { sortColumn.reset(); }

	std::vector<ColumnGeometry> makeGeometry() const;
	// Only with one entry per visible column (and at least one), every width finite.
	void applyGeometry(const std::vector<ColumnGeometry>& geometry);
	std::vector<std::reference_wrapper<Column>> getVisibleColumns();
	uint32 countVisibleColumns() const;
	// Only a permutation of the visible indexes is taken: each index once, as many as there are
	// visible columns. Anything else leaves the list as it was.
	void reorderVisibleColumns(const std::vector<uint32>& order);
	double getTotalWidth() const;
	bool fitToWidth(double width);
	std::optional<uint32> visibleToColumnIndex(uint32 visibleIndex) const;
	bool resizeVisibleColumn(uint32 visibleIndex, bool compensate, double delta, double availableWidth);
	bool resizeColumn(uint32 index, bool force, bool compensate, double delta, double availableWidth);
	std::optional<uint32> nextCompressibleColumn(uint32 index) const;
	std::optional<uint32> nextResizableColumn(uint32 index) const;
	std::optional<uint32> indexOfColumn(uint64 id) const;
	std::vector<Column>::iterator findColumn(uint64 id);
	std::vector<Column>::const_iterator findColumn(uint64 id) const;

	// Rounds of fitToWidth beyond which it gives up: finite widths settle well before.
	uint32 fitRoundLimit() const { return countColumns() + 64; }
	// The rounds the last fitToWidth took.
	uint32 getLastFitRounds() const { return lastFitRounds; }

	bool operator==(const ColumnList& other) const;

private:
	std::vector<Column> columns;
	std::unordered_map<uint64, Title> titles;
	std::optional<uint64> sortColumn;
	int32 sortOrder = 0;
	uint32 lastFitRounds = 0;
};

} // namespace Quillmark::TableView
