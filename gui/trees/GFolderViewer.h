#pragma once
// The right-hand side of a two-pane browser: the direct sub-entries of one folder entry as flat
// rows, one cell per column. Linked to a tree viewer it always lists the tree viewer's opened
// entry, and opening a folder in the list opens it in the tree. Cells are edited in place and
// the editor moves from cell to cell with Tab, Shift+Tab, Up and Down.

#include "gui/trees/GTreeViewerBase.h"

namespace Quillmark {

class GTreeViewer;

class GFolderViewer : public GTreeViewerBase
{
public:
	SW_OBJECT_CLASS(GFolderViewer, GTreeViewerBase)

	// Follows the linked viewer's opened entry, holding the linked viewer.
	GFolderViewer(const Rect& frame, GTreeViewer* linked);
	GFolderViewer(const Rect& frame, GTreeInformer* informer);
	~GFolderViewer() override;

	// A viewer of its own: it holds and follows the same linked viewer and shows the same folder.
	CmObject* clone() const override;

	GTreeViewer* getLinkedViewer() const { return linked; }
	// The linked viewer's opened entry, else the folder last shown.
	GTreeEntry* getCurrentFolder() const;
	// The row of the last activation by a click; -1 for none.
	int32 getLastActivationRow() const { return lastActivationRow; }

	// Empties the selection, focuses the folder's first sub-entry in column 0 and sorts the
	// folder as the column list says.
	void showFolder(GTreeEntry* folder);
	void drawRow(GTK::IDevice& port, GTreeEntry* entry, int32 y, int32 width, bool noHighlight);
	// Selects the entry in the linked viewer, which opens it there and so shows it here.
	void openInTree(GTreeEntry* entry);
	// 0 previous cell, 1 next cell, 2 up, 3 down, 4 and 5 stay. Every cell is tried at most
	// once, so a folder where no cell takes an editor ends the walk where it began.
	void moveCellEditor(int32 direction);

	// ---- the base's row operations ----
	GTreeEntry* getDropEntry() override;
	bool activateFocusEntry(int32 code) override;
	void calcRodaridSize(Rect& rect) override;
	bool selectParent() override;
	void invalidateEntryRow(GTreeEntry* entry) override;
	GTreeIterator* newRowIterator() override;
	bool getEntryRect(const RowInfo& info, Rect& rect) override;
	int32 getRowCount() override;
	int32 getRowTop(int32 row) override;
	int32 getRowAt(int32 y) override;
	void navigateHorizontally(bool left) override;
	void invalidateRow(const RowInfo& info) override;
	void selectRowEntry(const RowInfo& info, const Rect& rect, bool exclusive) override;
	void deselectRowEntry(const RowInfo& info, const Rect& rect) override;
	Structures::UInt32List getNavigationDirections() override;
	int32 navigate(int32 code) override;

	// ---- view operations ----
	using GTreeViewerBase::getSelectionBounds;
	bool getSelectionBounds(GSelection* selection, Rect& rect) override;
	using GTreeViewerBase::update;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onSized(const Rect& oldClient) override;

	// The reload in progress, process-wide: its folder is held and the saved objects with it.
	static GTreeEntry* getPendingReloadFolder();
	static int32 countSavedObjects();

private:
	void follow(GTreeViewer* viewer);
	void setCurrentColumn(int32 column);
	bool focusLabel(RowInfo& info, Rect& rect);
	void reloadStarts(GTreeEntry* entry);
	void reloadEnds(GTreeEntry* entry, int32 message);
	// The folder's sort key from the column list's sort column and direction.
	void sortFolder(GTreeEntry* folder, bool whenDifferent);

	GTreeViewer* linked = nullptr; // one reference
	IPtr<GTreeEntry> shownFolder;
	int32 lastActivationRow = -1;
};

} // namespace Quillmark
