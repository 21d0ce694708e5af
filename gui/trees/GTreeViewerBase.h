#pragma once
// The base of the tree viewers: a view that shows the entries of an informer's tree as rows.
// It holds the informer, the options, the column list, the focus entry, the selection
// operations over its tree selection, scrolling entries into view, hover tracking, the reactions
// to changes of the tree, the column list and the inline edit control, and the drawing that the
// viewers share. Where the rows lie and which entry a row shows is the subclass's.

#include "graphics/gtk/Color.h"
#include "gui/menus/UKeySelector.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/GViewer.h"

#include <memory>
#include <vector>

namespace Quillmark {

namespace GTK {
class IDevice;
}
namespace IconFonts {
class Icon;
}

class GTree;
class GTreeEntry;
class GTreeFilter;
class GTreeIterator;
class GTreeSelection;
class IDataPackage;
class ITreeScheme;
class UColumnList;
class UDragPack;
class GAction;
namespace UndoRedo {
class IUndoManager;
}

class GTreeViewerBase : public GViewer, public IKeySelector, public ITreeViewer
{
public:
	SW_OBJECT_CLASS(GTreeViewerBase, GViewer)

	enum Options : int32
	{
		kShowLeaves = 0x1, // creation flag "hideLeaves", stored inverted
		kHideRoot = 0x2,
		kAlwaysExpanded = 0x8,
		kMultiSelect = 0x10,
		kNoIcons = 0x20,
		kColumnLines = 0x40,
		kRowLines = 0x80,
		kClosedLastColumn = 0x100,
		kRubberSelect = 0x200,
		kConfirmOnDoubleClick = 0x400,
		kTypeAhead = 0x800,
		kNoDragSelect = 0x1000,
		kDragFromRow = 0x2000,
		kTransparent = 0x4000,
		kNoEnterHandling = 0x8000,
		kHoverTracking = 0x10000,
		kDropOnHitEntryOnly = 0x20000,
		kNoTreeLines = 0x40000,
		kFocusFrameAlways = 0x80000,
		kAllowCopyDrag = 0x100000,
		kKeepSelection = 0x200000,
		kSelectedRowBackground = 0x400000,
		kNameTooltips = 0x800000,
		kFullRowWidth = 0x1000000,
		kDoubleClickNameExpand = 0x2000000,
		kAllowDropOnParent = 0x4000000,
		kRowBackground = 0x8000000,
		kEditSwitching = 0x20000000
	};

	// Where a drop goes relative to the hovered row.
	enum DropPosition : int32
	{
		kNoDrop = 0,
		kDropBefore = 1,
		kDropInto = 2,
		kDropAfter = 3,
		kDropAfterLast = 4
	};

	// A row and what it shows; `findRow` fills in the half that is not known.
	struct RowInfo
	{
		int32 row = -1;
		int32 depth = 0;
		GTreeEntry* entry = nullptr;
	};

	// An edit control is open and the viewer owns it.
	static constexpr int32 kEditOpen = -1000;

	// Joins the informer (holding it), gives it a tree scheme made by the view's scheme, follows
	// its tree and asks it for columns with the setup flag.
	GTreeViewerBase(const Rect& frame, GTreeInformer* informer, int32 setupFlag);
	GTreeViewerBase(const GTreeViewerBase&) = delete;
	GTreeViewerBase& operator=(const GTreeViewerBase&) = delete;
	// Ends an open edit (committing it) before it leaves the informer.
	~GTreeViewerBase() override;

	// The skin's option words as creation flags: each word found anywhere in the text
	// (case-sensitive) adds its bit; null changes nothing.
	static void parseOptions(const char8* text, int32& flags);

	GTreeInformer* getInformer() const { return informer; }
	GTree* getTree() const;
	ITreeScheme* getTreeScheme() const;
	int32 getOptions() const { return options; }
	void setOptions(int32 bits) { options = bits; }
	bool hasOption(int32 bit) const { return (options & bit) != 0; }
	UColumnList* getColumnList() const { return columnList; }
	// True when the list changed; the viewer follows the new one.
	bool setColumnList(UColumnList* list);
	GTreeEntry* getFocusEntry() const { return focusEntry.get(); }
	void setFocusEntry(GTreeEntry* entry);
	GTreeSelection* getTreeSelection();
	int32 getHoverRow() const { return hoverRow; }
	int32 getHoverColumn() const { return hoverColumn; }
	int32 getDropPosition() const { return dropPosition; }
	void setDropPosition(int32 position) { dropPosition = position; }

	// ---- rows ----
	bool findRow(RowInfo& info);
	// -1 when the entry is not shown.
	int32 getRowOfEntry(GTreeEntry* entry);
	// The entry's label rect; to the viewer's width with fullRowWidth.
	bool getRowRect(RowInfo& info, Rect& rect);
	// Between the column's edges when there are columns and the number is not negative.
	bool getEntryRectInColumn(GTreeEntry* entry, Rect& rect, int32 column);
	bool isPointOnEntry(const Point& point);
	// The outputs are written only when the row exists.
	bool hitEntry(const Point& point, GTreeEntry*& entry, int32& row);
	// The column number under x; -1 without columns or beyond them.
	int32 getColumnAt(int32 x) const;
	// The rows' size, or the columns fitted to the client width, set as the frame.
	void updateSize(bool fromRodarid, bool withRows);

	// ---- selection ----
	virtual void selectEntry(GTreeEntry* entry, bool clearFocus, bool scroll, bool select);
	virtual GTreeEntry* getDropEntry() = 0;
	virtual void selectAll(bool select);
	virtual void invertSelection();
	virtual void invalidateEntry(GTreeEntry* entry, int32 row);
	// Code 3 "Hit", 4 "Edit".
	virtual bool activateFocusEntry(int32 code) = 0;
	virtual void calcRodaridSize(Rect& rect) = 0;
	virtual bool selectParent() = 0;
	virtual void focusLost() override;
	virtual void invalidateEntryRow(GTreeEntry* entry);
	virtual bool addSelectionToDrag(IDataPackage* package);
	// A walk over the shown rows in display order; none in the base.
	virtual GTreeIterator* newRowIterator() { return nullptr; }
	// The entry's label, without expander and indentation; false when the row has no label.
	virtual bool getEntryRect(const RowInfo& info, Rect& rect) = 0;
	virtual int32 getRowCount() = 0;
	virtual int32 getRowTop(int32 row) = 0;
	virtual int32 getRowAt(int32 y) = 0;
	virtual void selectRow(const RowInfo& info, bool scroll, bool select);
	virtual void navigateHorizontally(bool left) {}
	virtual void expandFocusEntry(bool expand) {}
	virtual void invalidateRow(const RowInfo& info) = 0;
	// The row's entry becomes selected (exclusive: alone) and the focus entry.
	virtual void selectRowEntry(const RowInfo& info, const Rect& rect, bool exclusive) = 0;
	virtual void deselectRowEntry(const RowInfo& info, const Rect& rect) = 0;

	// A container of one entry selects it; more are added (after emptying with replace).
	void setSelection(CmContainer* entries, bool scroll, bool replace);
	using GViewer::setSelection;
	bool selectMatching(GTreeFilter& filter, bool collapseFirst);
	bool selectRowIndex(int32 row, bool select);
	bool selectFirstRow();
	void initModel(GViewerModel* newModel) override;
	bool getSelectionBounds(GSelection* selection, Rect& rect) override;
	using GViewer::getSelectionBounds;
	bool getSelectionBounds(Rect& rect);
	const CmContainer* getSelectedEntries() const override;

	// ---- scrolling ----
	void scrollToRow(int32 row);
	void makeEntryVisible(GTreeEntry* entry, bool exact, bool withSubRows);
	bool scrollColumnIntoView(int32 visibleColumn);

	// ---- messages to the window ----
	// "Entry Selected" with "Viewer" and "Entry", synchronously.
	void sendEntrySelected(GTreeEntry* entry);
	// What a dialog button would send: a temporary value of the tag, at 1.
	void sendValueToWindow(int32 tag);

	// ---- the informer's switches, negated ----
	bool isRenameEnabled() const;
	void setRenameEnabled(bool on);
	bool isMoveEnabled() const;
	void setMoveEnabled(bool on);
	bool isFlag2Clear() const;
	void setFlag2Clear(bool on);

	// ---- hover ----
	void clearHover();
	void setHover(const Point& point);

	// ---- the inline edit control ----
	UView* getEditControl() const { return editControl.get(); }
	GTreeEntry* getEditEntry() const { return editEntry.get(); }
	int32 getEditColumn() const { return editColumn; }
	int32 getEditState() const { return editState; }
	const Rect& getEditRect() const { return editRect; }
	int32 getLastEditRow() const { return lastEditRow; }
	// Ends the current edit, committing it through the informer, and opens the control (null:
	// none) for the edit entry and column.
	int32 setEditControl(UView* control);
	// The viewer keeps its own copy of the rect.
	void setEditControlAt(UView* control, const Rect& rect, int32 state);
	// The entry and column an activation edits; no edit is in progress.
	void setEditTarget(GTreeEntry* entry, int32 column);

	// ---- keys and type-ahead ----
	// The focus navigation codes the viewer serves now.
	virtual Structures::UInt32List getNavigationDirections();
	// 0 when the viewer handled the code, 1 when it did not.
	virtual int32 navigate(int32 code);
	Structures::UInt32List getFocusActions() override { return getNavigationDirections(); }
	tresult handleFocusAction(uint32 action) override;
	// On: a key selector over the viewer's rows (one is kept); off: none.
	void setTypeAhead(bool on);
	UKeySelector* getKeySelector() const { return keySelector.get(); }
	// The context is a row walker of the viewer's, deleted by `selectItem`.
	bool getCurrentItem(int32& index, int64& context, String& text) override;
	bool getNextItem(int32& index, int64& context, String& text) override;
	void selectItem(int32 index, int64 context) override;

	// ---- commands and the inline rename ----
	// "Interpret"/"CanInterpret" of the "Edit" commands and "Toggle Selection", and
	// "ResetEditControl"; everything else goes to the viewer base.
	int32 notify(FMessage* message) override;
	int32 deleteSelection(GAction* action, bool checkOnly);
	// Opens the inline editor over the entry's label rect; false when the entry or the informer
	// refuses the rename.
	bool startRename(GTreeEntry* entry, const Rect& rect);
	// False when the entry is not shown.
	bool renameEntry(GTreeEntry* entry);
	// Each editor's value gets its own tag: -1000 down to -10000, then -1000 again.
	static int32 takeEditTag();

	// ---- mouse selection and drag and drop ----
	// Selects by a mouse-down at the point and follows the mouse while the button is held.
	// False when the button went up on the row it went down on; true when the click needs no
	// further handling (no row, a toggle, a drag ending on another row, a cancel).
	bool mouseSelect(const Point& point, bool keepToggled);
	// Drags the selection; returns when the drag is over.
	void startDrag();
	// Also makes the accepting entry the informer's drop target.
	bool checkDrop(const Point& point, UDragPack* drag) override;
	bool onDragMove(UI::IDragInfo* data) override;
	bool onDragLeave(UI::IDragInfo* data) override;
	uint8 onDrop(UI::IDragInfo* data) override;
	// The drop hover follows the point, then the drop test runs.
	bool onDragMove(const Point& point, UDragPack* drag);
	// 0 nothing dropped, 1 moved (or taken by the informer), 2 copied or inserted.
	int32 onDrop(const Point& point, UDragPack* drag);
	// The row a drag hovers over; -1 for none.
	int32 getDragHoverRow() const;
	// What the drag's modifier callback compares the modifiers with.
	int32 getCopyModifier() const { return copyModifier; }
	int32 getOtherModifier() const { return otherModifier; }
	void setDragModifiers(int32 copy, int32 other)
	{
		copyModifier = copy;
		otherModifier = other;
	}
	// Every tree viewer's drag image comes from a fresh default renderer from now on.
	static void installDefaultDragIconRenderer();

	// ---- drawing ----
	// The entry's label: icon, text, highlight and focus frame; answers the width used.
	int32 drawEntry(GTK::IDevice& port, const Rect& rect, GTreeEntry* entry, bool noHighlight, bool drawFocus,
	                bool drawBackground);
	int32 getIconWidth(GTreeEntry* entry);
	void drawIcon(GTK::IDevice& port, const Point& point, GTreeEntry* entry);
	void drawIconGlyph(GTK::IDevice& port, const Rect& box, IconFonts::Icon& glyph, double scale);
	// The full-row drop line; answers whether the label still gets its highlight.
	bool drawDropLine(GTreeEntry* entry, const Rect& rect, GTK::IDevice& port);
	void drawColumnLines(GTK::IDevice& port, const Rect& update);
	void drawRowLines(GTK::IDevice& port, const Rect& update);
	void drawDropMarker(GTK::IDevice& port, const Rect& rect, int32 kind);
	// The drop line after the last row, then the children.
	int32 draw(const Rect& updateRect) override;
	// The colour of drop lines: "frame.dropvalid" of the drop-feedback colours, else Green.
	static GTK::Color getDropFeedbackColor();

	// ---- view operations ----
	using GViewer::update;
	void update(CmObject* changed, int32 message) override;
	bool onMouseUp(const Point& where) override { return false; }
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	// Type-ahead, "+" and "-", Return, Escape and Command-Up/Down; the rest goes to the
	// informer with the focus entry.
	bool onKeyDown(const UKeyCode& key) override;
	UI::IFocusable* getFocusable() override;
	void focusGained() override;
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;

protected:
	// The right edge of the rename editor over a label, the editor's left edge given; the
	// label's own in the base.
	virtual int32 getRenameRight(const Rect& label, int32 left) { return label.right; }
	// In a window that has its platform window.
	bool isInLiveWindow() const;
	UndoRedo::IUndoManager* undoManager() const;
	// The label rect of the focus entry, to the viewer's width with fullRowWidth.
	bool getFocusLabelRect(Rect& rect);

	// Notification stays off while it lives and comes back as before on every way out.
	class SuspendedSelection
	{
	public:
		explicit SuspendedSelection(GSelection* selection);
		~SuspendedSelection();
		SuspendedSelection(const SuspendedSelection&) = delete;
		SuspendedSelection& operator=(const SuspendedSelection&) = delete;

	private:
		GSelection* selection;
		bool wasOn = false;
	};

	// The visible part of the client area.
	Rect visibleRect() const;
	// Pending scroll updates of the enclosing scroll view are delivered now.
	void flushScrollValue(bool horizontal);
	// The spare width goes to the stretch columns in list order, down to their minimum.
	void stretchColumns(int32 clientWidth);
	bool isDrawnSelected(GTreeEntry* entry);

private:
	// Command-Up and Command-Down: the focus moves, the selection stays.
	bool moveFocusOnly(bool up);
	// Up, Down, Page Up and Page Down.
	int32 moveFocusRow(int32 code);
	// "Add Up" and "Add Down".
	int32 extendSelection(bool up);
	// From the first row again, past a hidden root.
	void restartRowWalk(GTreeIterator& walk) const;
	// The drag hover state with its expand timer, made on the first hover.
	class DropHover;
	struct DropHoverDeleter
	{
		void operator()(DropHover* hover) const;
	};
	DropHover& dropHoverState();
	// Objects with a selection first, else the objects of the drag data from last to first.
	void collectDraggedObjects(UDragPack* drag, std::vector<IPtr<CmObject>>& objects);
	int32 dropOwnEntries(GTreeEntry* target, GTreeEntry* dropParent, int32 index, bool copy);
	int32 dropObjects(UDragPack* drag, GTreeEntry* target, GTreeEntry* dropParent, int32 index);
	// Puts the prepared objects into the target: directly into a loaded one, else through insert
	// commands under the title "Insert" (entries of a tree go in as copies).
	void insertPrepared(GTreeEntry* target, CmLinkedList& prepared, GAction* action);

	int32 interpretEdit(GAction* action, bool checkOnly, FMessage* message);
	// The clipboard's objects, last first, that the focus entry takes.
	void paste(GAction* action, const std::vector<IPtr<CmObject>>& pasted);
	void openFocusEntry();
	// The rename commit, from the editor's value.
	void commitRename(Binding::Value* value);
	void redrawInformerViewers(bool includingThis);
	// The entry's own name, or the informer's name of its data object.
	const char16* displayName(GTreeEntry* entry) const;

	GTreeInformer* informer = nullptr; // one reference
	int32 options = 0;
	UColumnList* columnList = nullptr; // one reference
	IPtr<GTreeEntry> focusEntry;
	IPtr<UKeySelector> keySelector;
	IPtr<UView> editControl;
	IPtr<GTreeEntry> editEntry;
	int32 editColumn = 0;
	int32 lastEditRow = -1;
	Rect editRect;
	int32 editState = -1;
	int32 hoverRow = -1;
	int32 hoverColumn = -1;
	int32 dropPosition = kNoDrop;
	std::unique_ptr<DropHover, DropHoverDeleter> dropHover;
	int32 copyModifier = 2;
	int32 otherModifier = 0;
	bool settingEditControl = false;
};

} // namespace Quillmark
