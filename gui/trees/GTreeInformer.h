#pragma once
// The data provider and policy object between a tree and the viewers that show it: it names,
// loads, compares and guards the entries, passes every entry change to its viewers, holds the
// drop target of a drag and the scheme the viewers draw with. Every question has a default
// answer; together they make a plain read-only tree of named entries.

#include "base/CmLinkedList.h"
#include "base/Rect.h"

namespace Quillmark {

namespace GTK {
class Font;
class IDevice;
}
namespace IconFonts {
class Icon;
}
namespace UI {
struct KeyEvent;
}

class GTree;
class GTreeEntry;
class ITreeScheme;
class UBitmap;
class UBitmapFont;
class UColumnList;
class UDragPack;
class UFont;

// What the informer needs of an attached viewer: the entries it has selected.
class ITreeViewer
{
public:
	virtual ~ITreeViewer() = default;
	// The selected entries, or null when the viewer has no selection.
	virtual const CmContainer* getSelectedEntries() const = 0;
};

class GTreeInformer : public CmObject
{
public:
	SW_OBJECT_CLASS(GTreeInformer, CmObject)

	enum Flags : int32
	{
		kReadOnlyNames = 0x1,
		kSingleClickSelects = 0x2,
		kNoMoves = 0x4,
		kNoDelete = 0x8,
		kStatic = 0x10,
		kCopiesObjects = 0x20,
		kPastesObjects = 0x40,
		kFreeSelection = 0x80
	};

	// The codes viewers receive through update (entry, code).
	enum UpdateCodes : int32
	{
		kReloadPending = 0,
		kEntryChanged = 0x100,
		kEntryReloaded = 0x200
	};

	GTreeInformer();
	// Serves the tree (one reference) and becomes its informer unless it has one.
	GTreeInformer(GTree* tree, int32 flags);
	~GTreeInformer() override;
	GTreeInformer& operator=(const GTreeInformer&) = delete;

	// The same tree, flags and scheme; no viewers, no drop target, no informer link.
	CmObject* clone() const override;

	int32 getFlags() const { return flags; }
	void setFlags(int32 value) { flags = value; }
	GTreeEntry* getDropTarget() const { return dropTarget; }
	// Held while set.
	void setDropTarget(GTreeEntry* entry);

	// The viewers, the one used last first; the informer does not hold them.
	void addViewer(CmObject* viewer);
	void removeViewer(CmObject* viewer);
	int32 countViewers() const { return viewers.count(); }
	CmObject* getViewer(int32 index) const;
	void makeViewerFirst(CmObject* viewer);
	// Mode 1 gathers data objects, any other the entries; true when the list grew.
	bool collectSelected(CmLinkedList& list, int32 mode, CmObject* viewer);
	void entryChanged(CmObject* object, bool changed, bool reload);

	ITreeScheme* getScheme() const { return scheme; }
	void setScheme(ITreeScheme* newScheme);
	// The scheme's text font for the current drawing state; null without a scheme.
	const GTK::Font* getTextFont() const;
	CmObject* findAncestorObject(CmObject* object, const char8* className) const;
	CmObject* findAncestorObject(GTreeEntry* entry, const char8* className) const;
	static void setDrawSelected(bool on);
	static void setDrawEnabled(bool on);

	// ---- the questions ----
	virtual const char16* getName(CmObject* object);
	virtual bool renameObject(GTreeEntry* entry, const char16* text) { return false; }
	virtual int32 getIcon(CmObject* object, bool open, IPtr<UBitmap>& icon) { return 0; }
	virtual int32 getIconGlyph(CmObject* object, bool open, IconFonts::Icon*& glyph, double& scale) { return 0; }
	virtual bool getEntryIcon(GTreeEntry* entry, bool open, IPtr<UBitmap>& icon);
	virtual bool getEntryIconGlyph(GTreeEntry* entry, bool open, IconFonts::Icon*& glyph, double& scale)
	{
		return false;
	}
	virtual bool getEntryFont(GTreeEntry* entry, UFont& font) { return false; }
	virtual bool drawCell(GTreeEntry* entry, GTK::IDevice& port, const Rect& cell, int32 column, int32 row)
	{
		return false;
	}
	virtual bool setupColumns(CmObject* object, UColumnList* columns, int32 flag) { return false; }
	virtual bool isColumnClickable(int32 column) { return true; }
	virtual bool activate(GTreeEntry* entry, const Rect& cell, int32 column, CmObject* viewer, int32 kind)
	{
		return false;
	}
	virtual bool setCellValue(GTreeEntry* entry, int32 column, CmObject* value, void* viewerData) { return false; }
	virtual bool handleEntryKey(GTreeEntry* focus, CmObject* viewer, const UI::KeyEvent& key) { return false; }
	virtual bool hasSubObjects(CmObject* object, GTreeEntry* parent) { return false; }
	virtual bool isEnabled(CmObject* object) { return true; }
	virtual bool isVisible(GTreeEntry* entry) { return true; }
	virtual bool getSubObjects(CmObject* object, CmLinkedList& list, int32& outFlags) { return false; }
	virtual bool getSubEntries(GTreeEntry* entry, CmLinkedList& list, int32& outFlags) { return false; }
	virtual int32 countSubObjects(CmObject* object, bool foldersOnly) { return -1; }
	virtual bool canInsertObjects(CmLinkedList& objects, GTreeEntry* parent) { return false; }
	virtual bool removeObjects(CmLinkedList& objects, CmObject* parent) { return true; }
	virtual bool moveObjects(CmLinkedList& objects, CmObject* oldParent, CmObject* newParent, int32 index)
	{
		return true;
	}
	virtual int32 deleteEntries(CmContainer& entries) { return 0; }
	virtual bool moveEntries(CmContainer& entries, GTreeEntry* target, int32 index) { return false; }
	virtual bool copyEntries(CmContainer& entries, GTreeEntry* target) { return false; }
	virtual int32 dropObjects(CmContainer& objects, GTreeEntry* target, UDragPack* pack, int32 index) { return 0; }
	virtual bool prepareObjects(CmContainer& objects, CmLinkedList& out);
	virtual bool acceptsObject(CmObject* object, CmObject* target, bool self) { return false; }
	virtual bool canRemoveObject(CmObject* object, bool recursing) { return true; }
	virtual bool canRenameObject(CmObject* object, void* editData) { return true; }
	virtual int32 getMainColumn() { return 0; }
	virtual bool expandClicked(GTreeEntry* entry) { return false; }
	virtual int32 compareEntries(GTreeEntry* a, GTreeEntry* b);
	virtual void saveSelection(CmContainer* selection, CmLinkedList& out) {}
	virtual int64 saveFocus(GTreeEntry* folder) { return 0; }
	virtual GTreeEntry* restoreFocus(GTreeEntry* folder, int64 token) { return nullptr; }
	virtual void restoreSelection(GTreeEntry* folder, CmContainer* selection, CmLinkedList& saved) {}
	virtual void entryHovered(GTreeEntry* entry, int32 row, int32 column) {}
	virtual CmObject* mapObject(CmObject* object) { return object; }
	virtual GTree* getTree() { return tree; }
	virtual int32 getTextWidth(const char16* text);
	virtual UBitmapFont* getBitmapFont() { return nullptr; }
	virtual void selectionChanged(CmObject* viewer) {}

protected:
	GTreeInformer(const GTreeInformer& other);

	GTree* tree = nullptr;
	GTreeEntry* dropTarget = nullptr;
	int32 flags = 2;
	CmLinkedList viewers;
	ITreeScheme* scheme = nullptr;
};

} // namespace Quillmark
