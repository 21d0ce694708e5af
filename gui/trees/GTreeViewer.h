#pragma once
// The tree viewer proper: the shown entries of a tree in depth-first order, each row indented by
// its depth, with tree lines, expander boxes, an optional column list and one opened folder
// entry (the folder a linked folder viewer lists: selecting a folder opens it, selecting a leaf
// opens its parent).

#include "gui/trees/GTreeViewerBase.h"

#include <vector>

namespace Quillmark {

class UColumn;

class GTreeViewer : public GTreeViewerBase
{
public:
	SW_OBJECT_CLASS(GTreeViewer, GTreeViewerBase)

	// The creation flags carry the option bits, with 0x1 meaning "hideLeaves".
	GTreeViewer(const Rect& frame, GTreeInformer* informer, int32 creationFlags);
	~GTreeViewer() override;

	// A viewer of its own over the same informer with the same options, columns and opened
	// entry; no edit, no focus, no selection.
	CmObject* clone() const override;

	GTreeEntry* getOpenedEntry() const { return openedEntry.get(); }
	void openEntry(GTreeEntry* entry, bool keepOpenPath);
	// A folder named "New Folder" under the parent, as one undoable step, with its name open for
	// editing.
	void newFolder(GTreeEntry* parent);
	void expandAll(bool expand);
	virtual bool toggleFocusExpanded();

	// ---- geometry ----
	// The summed widths of the visible columns before the informer's name column.
	int32 getNameColumnLeft() const;
	int32 getDepthX(int32 depth) const;
	// The expander's square in the cell at (x, y).
	Rect getExpanderBox(int32 x, int32 y) const;
	// The informer's scheme draws the expander into the cell left of x.
	bool drawExpanderAt(GTK::IDevice& port, int32 x, int32 y, bool expanded, bool hover);

	// ---- the base's row operations ----
	void selectEntry(GTreeEntry* entry, bool collapseOldPath, bool scroll, bool select) override;
	GTreeEntry* getDropEntry() override;
	void selectAll(bool select) override;
	bool activateFocusEntry(int32 code) override;
	void calcRodaridSize(Rect& rect) override;
	bool selectParent() override;
	GTreeIterator* newRowIterator() override;
	bool getEntryRect(const RowInfo& info, Rect& rect) override;
	int32 getRowCount() override;
	int32 getRowTop(int32 row) override;
	int32 getRowAt(int32 y) override;
	void navigateHorizontally(bool left) override;
	void expandFocusEntry(bool expand) override;
	void invalidateRow(const RowInfo& info) override;
	void selectRowEntry(const RowInfo& info, const Rect& rect, bool exclusive) override;
	void deselectRowEntry(const RowInfo& info, const Rect& rect) override;

	// ---- drawing and size ----
	// Background, column and row lines, then each column's rows.
	int32 draw(const Rect& updateRect) override;
	// The tree (lines, expanders, labels) in the name column or without columns, the
	// informer's cells in the others.
	void drawColumn(GTK::IDevice& port, const Rect& columnRect, const Rect& updateRect, UColumn* column);
	// The rows the entry's vertical line spans: with top, its shown sub-entries and the
	// subtrees of all but the last; without, every shown row below it.
	int32 countLineRows(GTreeEntry* entry, bool top);
	// Above 3000 entries: the depth with most rows (more than 300) and the rows of its 300
	// longest names, ascending; not sampled otherwise.
	void collectNameSamples(bool& sampled, int32& depth, std::vector<int32>& rows);

	// ---- mouse ----
	// Expander, drag, selection, rename, activation, then the click on empty space.
	bool onMouseDown(const Point& where) override;
	// Expands or collapses the entry when the point lies in its expander's hit box.
	bool clickExpander(const Point& where, const RowInfo& info);
	// The expander box of the row's entry grown by 2 on every side; none at depth 0, with
	// alwaysExpanded or without sub-entries.
	bool isInExpanderHitBox(const Point& where, const RowInfo& info);

	// ---- view operations ----
	using GTreeViewerBase::update;
	void update(CmObject* changed, int32 message) override;
	bool hasTooltip() const override;
	using GTreeViewerBase::getTooltip;
	// The entry's name where the name column is too narrow for its label.
	bool getTooltip(const Point& where, String& text);

	// The rows' walker flags: shown entries, into expanded ones, leaves with showLeaves.
	int32 rowWalkFlags() const;

protected:
	// Right of the label by 5, to the name column's or the visible edge, 60 wide at least.
	int32 getRenameRight(const Rect& label, int32 left) override;

private:
	// Clears the tree's opened flag of the opened entry, which the viewer keeps.
	void closeOpenedEntry();
	// The entry becomes the opened entry with the tree's flag set.
	void setOpenedEntry(GTreeEntry* entry);
	// Each ancestor whose own parent is an entry, from the entry's parent up.
	void collapseAncestors(GTreeEntry* entry);
	// The entry ancestors, from the topmost down.
	void expandAncestors(GTreeEntry* entry);
	void updateAndScrollTo(GTreeEntry* entry);
	// The label rect, to the viewer's width with fullRowWidth.
	bool labelRect(GTreeEntry* entry, RowInfo& info, Rect& rect);
	void updateFromEntry(GTreeEntry* entry, int32 message);
	// Every shown row below the entry.
	int32 countShownRowsBelow(GTreeEntry* entry);
	int32 subEntryFlags() const;
	GTreeEntry* lastShownSubEntry(GTreeEntry* entry) const;
	// The line rows of an expanded entry by walking, and the same through its cache.
	int32 walkLineRows(GTreeEntry* entry);
	int32 cachedLineRows(GTreeEntry* entry);
	struct ShownRow
	{
		GTreeEntry* entry;
		int32 depth;
		int32 nameLength;
	};
	// The rows with their depths and name lengths, root included.
	void collectRows(std::vector<ShownRow>& rows);
	// More than 3000 entries, expanded or not.
	bool isLargeTree() const;
	void sampleNames(const std::vector<ShownRow>& rows, bool& sampled, int32& depth, std::vector<int32>& samples);
	// Clears focus and selection unless keepSelection; handled only with keepSelection.
	bool clickOnEmptySpace();

	IPtr<GTreeEntry> openedEntry;
	// How many rows the last sampling walk found: the next one reserves as much.
	size_t lastRowCount = 0;
};

} // namespace Quillmark
