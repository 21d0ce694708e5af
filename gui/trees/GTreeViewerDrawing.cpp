/*
 * Paints the rows of a tree and computes the size the tree needs. draw fills the background and
 * passes the visible columns that meet the update area to drawColumn, which walks the shown rows
 * from the top, adding up y as it goes. The vertical lines get their length from row counts cached
 * in the entries, which the counting methods fill and share. calcRodaridSize walks the rows with
 * the same flags to get width and height, and in a large tree may measure just a sample of the
 * names.
 */
#include "gui/trees/GTreeViewer.h"

#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Pen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/ITreeScheme.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace Quillmark {

namespace GTreeViewerDrawingDetail {

// The entries' row-count cache is an int16: longer spans are counted each time.
constexpr int32 kMaxCachedRows = std::numeric_limits<int16>::max();
// Trees up to this size have every name measured.
constexpr int32 kMeasureAllEntries = 3000;
// How many names of the sampled depth are measured, and how populous that depth must be.
constexpr int32 kSampledNames = 300;

// Positions are summed in int64 and saturate here instead of wrapping: 200,000,000 rows of 20
// pixels make 4,000,000,000, which becomes 2,147,483,647.
int32 clampToInt32(int64 value)
{
	return int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

int32 nameLength(const char16* name)
{
	int32 length = 0;
	while(name && name[length])
		length++;
	return length;
}

// The length of GTree::getEntryName's answer; an entry's own name knows it already.
int32 entryNameLength(GTree& tree, GTreeEntry* entry)
{
	return entry->getData() ? nameLength(tree.getEntryName(entry)) : entry->getOwnName().length();
}

} // namespace GTreeViewerDrawingDetail

using namespace GTreeViewerDrawingDetail;

int32 GTreeViewer::draw(const Rect& updateRect)
{
	ITreeScheme* scheme = getTreeScheme();
	GTreeInformer* informer = getInformer();
	if(!scheme || !informer || !getTree())
		return GTreeViewerBase::draw(updateRect);
	// Drawing calls out to the scheme and the informer, so these references keep viewer and
	// informer alive until the return.
	IPtr<GTreeViewer> keep(this);
	IPtr<GTreeInformer> keepInformer(informer);
	{
		// The inner block ends the port's life before the base class draws.
		GTK::PortDevice port(this);
		const int32 clientWidth = getWidth();
		const Rect rect(0, updateRect.top, clientWidth, updateRect.bottom);
		if(!hasOption(kTransparent))
		{
			port.setBrush(GTK::Brush(scheme->getBackgroundColor()));
			port.fillRect(updateRect);
		}
		drawColumnLines(port, updateRect);
		drawRowLines(port, updateRect);
		UColumnList* columns = getColumnList();
		if(columns && columns->countVisibleColumns() >= 2)
		{
			// Hidden columns do not advance x. With widths 100 and 80 and kColumnLines, the bounds
			// are 0 to 99 and 100 to 179, which leaves one pixel at the right of each column for
			// its line.
			int64 x = 0;
			for(const IPtr<UColumn>& column : *columns)
			{
				if(!column->isVisible())
					continue;
				Rect bounds(clampToInt32(x), rect.top, clampToInt32(x + column->getWidth()), rect.bottom);
				if(hasOption(kColumnLines))
					bounds.right--;
				if(bounds.right >= updateRect.left)
					drawColumn(port, bounds, updateRect, column);
				x += column->getWidth();
				if(x > clientWidth || x > updateRect.right)
					break;
			}
		}
		else
		{
			drawColumn(port, rect, updateRect, nullptr);
			GTreeInformer::setDrawSelected(false);
		}
	}
	return GTreeViewerBase::draw(updateRect);
}

void GTreeViewer::drawColumn(GTK::IDevice& port, const Rect& columnRect, const Rect& updateRect, UColumn* column)
{
	ITreeScheme* scheme = getTreeScheme();
	GTreeInformer* informer = getInformer();
	GTree* tree = getTree();
	if(!scheme || !informer || !tree)
		return;
	// Without a column the whole width belongs to the tree, so a false treeColumn implies that
	// column is not null.
	const bool treeColumn = !column || column->getNumber() == informer->getMainColumn();
	const int32 height = scheme->getRowHeight();
	const int32 indent = scheme->getIndent();
	const int32 expanderWidth = scheme->getExpanderWidth();
	const int32 leftMargin = scheme->getLeftMargin();
	const bool hideRoot = hasOption(kHideRoot);
	const bool lines = !hasOption(kNoTreeLines);
	const bool foldersOnly = !hasOption(kShowLeaves);
	// The root takes a row with "hideRoot" too, above the top margin, and is never drawn.
	const int32 hoverIndex = getHoverRow() < 0 ? -1 : getHoverRow() + (hideRoot ? 1 : 0);
	// The expanders and labels leave pens of their own behind: each line sets the line pen.
	const GTK::Pen linePen(scheme->getLineColor(), 1, false);
	// With top margin 2, row height 18 and a hidden root, y starts at -16, which puts the first
	// row below the root at 2.
	int64 y = int64(scheme->getTopMargin()) - (hideRoot ? height : 0);
	int32 index = 0;
	for(GTreeIterator walk(tree, rowWalkFlags()); !walk.isDone(); walk.next(), index++)
	{
		GTreeEntry* entry = walk.current();
		const int32 depth = walk.getDepth();
		const int64 bottom = y + height;
		// Rows above the update area are still walked: a parent's vertical line may reach down
		// into it, and y and index must keep counting.
		const bool reachesUpdate = bottom > updateRect.top;
		int32 x = columnRect.left;
		if(treeColumn)
		{
			x = clampToInt32(int64(leftMargin) + int64(depth) * indent + (column ? columnRect.left : 0));
			if(lines && depth > 0 && reachesUpdate)
			{
				const int32 lineY = clampToInt32(y + height / 2);
				// The branch starts at the middle of the parent's expander, one indent to the
				// left. With x 36, indent 16 and expander width 10 that is 25, where the parent,
				// whose own x is 20, has its vertical line. A non-zero line mode moves the start
				// one pixel right on odd y.
				const int32 x0 = x + expanderWidth / 2 - indent + (scheme->getLineMode() != 0 ? (lineY & 1) : 0);
				port.setPen(linePen);
				port.moveTo(Point(x0, lineY));
				port.lineTo(Point(x, lineY));
			}
			if(tree->hasSubEntries(entry, foldersOnly))
			{
				int32 spanned = entry->getRowCount();
				// -1 means not counted yet. The count depends on which entries are expanded and
				// shown, so a change to either has to put -1 back, or the line keeps its old
				// length.
				if(spanned == -1)
				{
					spanned = countLineRows(entry, true);
					if(spanned <= kMaxCachedRows)
						entry->setRowCount(int16(spanned));
				}
				if(spanned > 0 && lines)
				{
					int64 start = entry == tree->getRoot() && hideRoot ? y : y + height;
					start = std::max<int64>(start, updateRect.top);
					// The line ends in the middle of the last spanned row. For y 40, height 20 and
					// 3 rows it runs from 60 to 110, the middle of the row from 100 to 120.
					const int64 end = y + int64(spanned) * height + (height - height / 2);
					if(end > start)
					{
						const int32 lineX = x + expanderWidth / 2;
						port.setPen(linePen);
						// Both ends are rounded to even pixels, so the start has the same parity
						// whatever the top of the update area is.
						port.moveTo(Point(lineX, clampToInt32(start / 2 * 2)));
						port.lineTo(Point(lineX, clampToInt32(end / 2 * 2)));
					}
				}
				if(reachesUpdate && depth > 0 && !hasOption(kAlwaysExpanded))
				{
					const int32 top = clampToInt32(y + (hasOption(kRowLines) ? 1 : 0));
					scheme->drawExpander(port, Rect(x - indent, top, x, top + height), entry->hasFlag(GTreeEntry::kExpanded),
					                     index == hoverIndex);
				}
			}
		}
		if(reachesUpdate && (depth > 0 || !hideRoot))
		{
			Rect row(x, clampToInt32(y), columnRect.right, clampToInt32(bottom));
			Rect saved;
			port.getClipRect(saved);
			// The old clip must return before the next row, whose lines and expander lie outside
			// this rectangle. It is set before row.top moves, so it still includes the row line's
			// pixel.
			port.setClipRect(row);
			if(hasOption(kRowLines))
				row.top++;
			const bool hovered = index == hoverIndex;
			if(treeColumn)
			{
				drawEntry(port, row, entry, false, true, hovered);
				GTreeInformer::setDrawSelected(false);
			}
			else
			{
				if(hasOption(kRowBackground) && hovered)
					scheme->drawRowBackground(port, row, getOptions());
				informer->drawCell(entry, port, row, column->getNumber(), index);
			}
			port.setClipRect(saved);
		}
		y = bottom;
		// The walk runs a little past the lower edge: with height 20 and an update bottom of 100
		// it stops after the row from 140 to 160.
		if(bottom - 2 * int64(height) > updateRect.bottom)
			break;
	}
}

int32 GTreeViewer::subEntryFlags() const
{
	// Without kDescend a walk with these flags stays on the direct sub-entries; callers add it to
	// go deeper.
	return GTreeIterator::kVisibleOnly | (hasOption(kShowLeaves) ? GTreeIterator::kAll : GTreeIterator::kFoldersOnly);
}

// Applies the same folder and visibility tests that subEntryFlags asks of the iterator. The two
// must agree, or the chain in countShownRowsBelow would continue from a different entry than the
// line count ended on.
GTreeEntry* GTreeViewer::lastShownSubEntry(GTreeEntry* entry) const
{
	GTreeInformer* informer = getInformer();
	const bool foldersOnly = !hasOption(kShowLeaves);
	for(GTreeEntry* sub = entry->getLastSubEntry(); sub; sub = sub->getPreviousSibling())
		if((!foldersOnly || sub->hasFlag(GTreeEntry::kFolder)) && (!informer || informer->isVisible(sub)))
			return sub;
	return nullptr;
}

// Counts the rows from the entry down to its last shown sub-entry. With sub-entries A, B and C,
// where A shows 2 rows below it and C shows 5, the result is 3 + 2 = 5. countLineRows with top set
// must give the same number, as both results go into the same cache.
int32 GTreeViewer::walkLineRows(GTreeEntry* entry)
{
	// The walkers keep their open parents on stacks of their own: no recursion however deep.
	std::vector<GTreeEntry*> shown;
	for(GTreeIterator walk(getTree(), entry, subEntryFlags()); !walk.isDone(); walk.next())
		shown.push_back(walk.current());
	int64 rows = int64(shown.size());
	for(size_t i = 0; i + 1 < shown.size(); i++)
		if(shown[i]->hasChildren() && shown[i]->hasFlag(GTreeEntry::kExpanded))
			for(GTreeIterator walk(getTree(), shown[i], subEntryFlags() | GTreeIterator::kDescend | GTreeIterator::kExpandedOnly);
			    !walk.isDone(); walk.next())
				rows++;
	return clampToInt32(rows);
}

int32 GTreeViewer::cachedLineRows(GTreeEntry* entry)
{
	int32 rows = entry->getRowCount();
	if(rows != -1)
		return rows;
	rows = walkLineRows(entry);
	// Without this test the cast would turn 40000 into -25536, and later calls would take that for
	// a count.
	if(rows <= kMaxCachedRows)
		entry->setRowCount(int16(rows));
	return rows;
}

int32 GTreeViewer::countShownRowsBelow(GTreeEntry* entry)
{
	// Every shown row below an entry is its line's rows plus the rows below its last shown
	// sub-entry: down the chain of last sub-entries, each step a cached count.
	int64 rows = 0;
	for(GTreeEntry* at = entry; at && at->hasFlag(GTreeEntry::kExpanded);)
	{
		// If an entry shows A with 2 rows below it and B with 3 leaves, this adds 4 for the entry
		// and then 3 for B, 7 in all.
		rows += cachedLineRows(at);
		at = lastShownSubEntry(at);
		if(at && !at->hasChildren())
			break;
	}
	return clampToInt32(rows);
}

int32 GTreeViewer::countLineRows(GTreeEntry* entry, bool top)
{
	// A collapsed entry has no rows below it. With top set, the entry's own cache is neither read
	// nor written here; drawColumn stores the result.
	if(!entry || !getTree() || !entry->hasFlag(GTreeEntry::kExpanded))
		return 0;
	if(!top)
		return countShownRowsBelow(entry);
	std::vector<GTreeEntry*> shown;
	for(GTreeIterator walk(getTree(), entry, subEntryFlags()); !walk.isDone(); walk.next())
		shown.push_back(walk.current());
	// The line ends in the middle of the last shown sub-entry: its own sub-rows do not count.
	int64 rows = int64(shown.size());
	for(size_t i = 0; i + 1 < shown.size(); i++)
		if(shown[i]->hasChildren())
			rows += countShownRowsBelow(shown[i]);
	return clampToInt32(rows);
}

void GTreeViewer::collectRows(std::vector<ShownRow>& rows)
{
	rows.clear();
	// The previous row count is just a hint for the allocation. The tree must not be null here,
	// which callers ensure through isLargeTree.
	rows.reserve(lastRowCount);
	GTree* tree = getTree();
	// The name lengths are taken while the walk has the entries at hand.
	for(GTreeIterator walk(tree, rowWalkFlags()); !walk.isDone(); walk.next())
		rows.push_back({walk.current(), walk.getDepth(), entryNameLength(*tree, walk.current())});
	lastRowCount = rows.size();
}

bool GTreeViewer::isLargeTree() const
{
	GTree* tree = getTree();
	if(!tree)
		return false;
	// Only whether there are more than 3000: the count stops there.
	int32 entries = 0;
	// Collapsed and invisible entries count too, so the answer does not change when the user opens
	// or closes a branch.
	for(GTreeIterator walk(tree, GTreeIterator::kAll | GTreeIterator::kDescend); !walk.isDone() && entries <= kMeasureAllEntries;
	    walk.next())
		entries++;
	return entries > kMeasureAllEntries;
}

void GTreeViewer::sampleNames(const std::vector<ShownRow>& rows, bool& sampled, int32& depth, std::vector<int32>& samples)
{
	sampled = false;
	depth = 0;
	samples.clear();
	std::vector<int32> perDepth;
	for(const ShownRow& row : rows)
	{
		if(size_t(row.depth) >= perDepth.size())
			perDepth.resize(size_t(row.depth) + 1, 0);
		perDepth[size_t(row.depth)]++;
	}
	// Ascending depths with a strict comparison: the shallowest of equally populous depths.
	int32 best = kSampledNames;
	// A depth needs at least 301 rows to be chosen. With 200, 900 and 900 rows at depths 1, 2 and
	// 3, depth 2 wins.
	for(size_t each = 0; each < perDepth.size(); each++)
		if(perDepth[each] > best)
		{
			best = perDepth[each];
			depth = int32(each);
			sampled = true;
		}
	if(!sampled)
		return;
	// The 300 greatest (name length, row) pairs of the depth's rows: every row whose name is
	// longer than a threshold length, and of those exactly at it the last ones (ties go to the
	// higher row). A count of the lengths finds the threshold.
	std::vector<int32> perLength;
	for(const ShownRow& row : rows)
		if(row.depth == depth)
		{
			if(size_t(row.nameLength) >= perLength.size())
				perLength.resize(size_t(row.nameLength) + 1, 0);
			perLength[size_t(row.nameLength)]++;
		}
	int32 threshold = int32(perLength.size()) - 1;
	int32 longer = 0;
	// With 100 names of length 12, 150 of length 10 and 400 of length 9, this stops at 9 with
	// longer at 250, and the last 50 names of length 9 fill the sample. The depth has more than
	// 300 rows, so there are enough ties.
	while(threshold > 0 && longer + perLength[size_t(threshold)] < kSampledNames)
		longer += perLength[size_t(threshold--)];
	const int32 atThreshold = kSampledNames - longer;
	std::vector<int32> ties;
	for(size_t row = 0; row < rows.size(); row++)
		if(rows[row].depth == depth)
		{
			if(rows[row].nameLength > threshold)
				samples.push_back(int32(row));
			else if(rows[row].nameLength == threshold)
				ties.push_back(int32(row));
		}
	samples.insert(samples.end(), ties.end() - std::min<size_t>(ties.size(), size_t(atThreshold)), ties.end());
	// Longer names and ties were added separately; measureRow steps through the samples with a
	// single cursor and needs them in row order.
	std::sort(samples.begin(), samples.end());
}

void GTreeViewer::collectNameSamples(bool& sampled, int32& depth, std::vector<int32>& samples)
{
	sampled = false;
	depth = 0;
	samples.clear();
	if(!isLargeTree())
		return;
	std::vector<ShownRow> rows;
	collectRows(rows);
	sampleNames(rows, sampled, depth, samples);
}

void GTreeViewer::calcRodaridSize(Rect& rect)
{
	ITreeScheme* scheme = getTreeScheme();
	GTree* tree = getTree();
	GTreeInformer* informer = getInformer();
	rect = Rect(0, 0, 0, 0);
	if(!scheme || !tree || !informer)
		return;
	// Text and icon measuring call out while the informer is in use, so it is held until the
	// return.
	IPtr<GTreeInformer> keepInformer(informer);
	bool sampled = false;
	int32 sampleDepth = 0;
	std::vector<int32> samples;
	std::vector<ShownRow> rows;
	if(isLargeTree())
	{
		collectRows(rows);
		sampleNames(rows, sampled, sampleDepth, samples);
	}
	int64 width = 0;
	int64 count = 0;
	size_t next = 0;
	const int32 indent = scheme->getIndent();
	const int32 leftMargin = scheme->getLeftMargin();
	const int64 padding = 2 * int64(scheme->getTextPadding());
	const bool icons = !hasOption(kNoIcons);
	const auto measureRow = [&](GTreeEntry* entry, int32 depth) {
		const int32 iconWidth = icons ? getIconWidth(entry) : 0;
		int64 w = int64(depth) * indent + leftMargin + iconWidth;
		// When sampling, a row with an icon still has its name measured; a row without one counts
		// with indent and margin alone unless it is in the sample.
		bool measure = iconWidth > 0 || !sampled;
		// count is the row's number in the walk, hidden root included, which is how sampleNames
		// numbered the rows.
		if(sampled && depth == sampleDepth && next < samples.size() && count == samples[next])
		{
			measure = true;
			next++;
		}
		if(measure)
			if(const char16* name = tree->getEntryName(entry))
				w += informer->getTextWidth(name) + padding;
		width = std::max(width, w);
		count++;
	};
	if(!rows.empty())
		for(const ShownRow& row : rows)
			measureRow(row.entry, row.depth);
	else
		for(GTreeIterator walk(tree, rowWalkFlags()); !walk.isDone(); walk.next())
			measureRow(walk.current(), walk.getDepth());
	// A hidden root adds no height: 11 walked rows of 18 pixels with top margin 2 give 10 * 18 + 4
	// = 184.
	if(hasOption(kHideRoot) && count > 0)
		count--;
	rect = Rect(0, 0, clampToInt32(width), clampToInt32(count * scheme->getRowHeight() + 2 * int64(scheme->getTopMargin())));
	if(UColumnList* columns = getColumnList(); columns && columns->getCount() >= 2)
	{
		// Computing the size also resizes the main column, and this has to come before the total
		// is read so that the new width is part of it.
		if(!hasOption(kNameTooltips))
			columns->setColumnWidth(informer->getMainColumn(), clampToInt32(int64(rect.right) + scheme->getLeftMargin()));
		rect.right = columns->getTotalWidth();
	}
}

} // namespace Quillmark
