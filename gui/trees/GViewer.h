#pragma once
// The base view of the editing framework's viewers: the tool that handles the mouse and the
// manipulations it starts, the cross-hair lines that follow the mouse, the model with the
// selection, drags inside the viewer turned into undoable "Edit" actions, auto-scrolling while
// dragging and the routing of wheel, context-menu and action messages. Viewers nest: an inner
// one leaves the cross-hair and mouse entry to the outermost and takes the nearest enclosing
// viewer's tool.

#include "base/Rect.h"
#include "core/WeakAddressRef.h"
#include "gui/edit/ISelectionObserver.h"
#include "gui/view/UView.h"
#include "ui/context/Focusable.h"

#include <memory>

namespace Quillmark {

class CmLinkedList;
class FMessage;
class GAction;
class GEditController;
class GEditUnitController;
class GManipulator;
class GSelection;
class GTool;
class GViewerModel;
class String;
class UCrossHairCursor;
class UDragPack;

class GViewer : public UView, public ISelectionObserver, public UI::FocusableAdapter
{
public:
	SW_OBJECT_CLASS(GViewer, UView)

	enum Flags : int32
	{
		kFullRowSelection = 0x2,
		kSendsEntrySelected = 0x4
	};

	// The viewer owns the model; without one it makes its own on first use (`createModel`,
	// then `initModel`).
	explicit GViewer(const Rect& frame, GViewerModel* model = nullptr);
	GViewer(const GViewer&) = delete;
	GViewer& operator=(const GViewer&) = delete;
	~GViewer() override;

	// The nearest GViewer of a view: the view itself or the first one among its parents.
	static GViewer* findEnclosingViewer(UView* view);
	// The nearest GViewer among the parents, never the viewer itself.
	GViewer* findEnclosingViewer() const;

	// Bits for the subclasses; this class reads none.
	int32 getFlags() const { return flags; }
	void setFlags(int32 bits) { flags = bits; }

	// ---- model and selection ----
	GViewerModel* getModel();
	// The model made so far, without making one.
	GViewerModel* peekModel() const { return model.get(); }
	virtual void initModel(GViewerModel* newModel);
	virtual GViewerModel* createModel();
	// A model whose supported selection kinds share no bit with the selection's drops the
	// selection first (`selectionKindChanging`, the marked bit, `selectionChanging`,
	// `removeAll`), then `selectionKindChanged`. Null keeps the model there is.
	virtual void setModel(GViewerModel* newModel);
	virtual void setSelection(GSelection* selection);
	// The model's, made on first use; null when the model allows none.
	virtual GSelection* getSelection();
	// On the source viewer of a drag: one object standing for the whole dragged selection.
	virtual CmObject* createDragObject(GSelection* selection) { return nullptr; }
	virtual void selectionChanging(GSelection* selection) {}
	virtual void selectionChanged(GSelection* selection) {}
	virtual void selectionKindChanging(uint32 oldKind, uint32 newKind) {}
	virtual void selectionKindChanged(uint32 oldKind, uint32 newKind) {}

	// ---- edit unit ----
	// Not counted: the unit lists the viewer and clears this when it lets it go; a unit gone
	// without doing so leaves null here.
	virtual GEditUnitController* getUnitController() const;
	// The direct child viewers follow.
	virtual void setUnitController(GEditUnitController* unit);
	// The unit's edit controller; null without a unit.
	virtual GEditController* getEditController() const;
	// The focus arrived: the unit becomes the editor's active unit with this viewer its first.
	void focusGained() override;

	// ---- the selection's observer ----
	void selectionWillChange(GSelection* selection) final { selectionChanging(selection); }
	void selectionDidChange(GSelection* selection) final { selectionChanged(selection); }
	void selectionCreated(GSelection* selection) override {}
	using UView::update;
	void update(CmObject* changed, int32 message) override { UView::update(changed, message); }

	// ---- manipulations ----
	// The manipulator of the outermost viewer nested under the point, asked in its coordinates.
	virtual GManipulator* findChildManipulator(GTool* tool, const Point& point);
	// True when the viewer carried out the finished manipulation itself.
	virtual bool performManipulator(GManipulator* manipulator) { return false; }
	// May move the point to where the viewer snaps it; the data is the manipulator or the
	// drag that asks.
	virtual bool adjustPoint(Point& point, CmObject* data) { return true; }
	// On the source viewer of a drag: adds the objects in the rect to the list (which does not
	// own them).
	virtual bool collectDragObjects(const Rect& rect, CmLinkedList& list) { return false; }
	// Where a drag stands, in the viewer's coordinates.
	virtual bool getDragPosition(UDragPack* drag, Point& point) { return false; }
	virtual bool getSelectionBounds(GSelection* selection, Rect& rect) { return false; }
	// Scrolls the enclosing scroll view while a drag stands outside the visible part.
	virtual bool autoScroll(UDragPack* drag, bool horizontal, bool vertical);
	virtual bool acceptsDragObject(const Point& point, CmObject* object) { return false; }
	virtual bool checkDrop(const Point& point, UDragPack* drag);
	virtual bool getDropDescription(const Point& point, UDragPack* drag, String& text) { return false; }
	// The offset from the dragged objects' top-left corner (the point) to the point that lands.
	virtual void getDragAnchor(const Point& point, UDragPack* drag, Point& offset) {}
	// True gives the drag feedback its option bit 1.
	virtual bool showsDragFeedbackFrame() { return false; }
	// The dragged objects' bounding rectangle, for a drag that started in this viewer.
	virtual bool getDraggedObjectsRect(UDragPack* drag, Rect& rect) { return false; }
	// The rectangle that data dragged in from elsewhere would take.
	virtual bool getForeignDragRect(UDragPack* drag, Rect& rect) { return false; }

	// Reserved gesture hooks of the manipulators.
	virtual void trackManipulator(GManipulator* manipulator, const Point& point) {}
	virtual int32 directManipulate(GManipulator* manipulator, const Point& point) { return 0; }
	virtual void setDirectManipulation(bool on) {}
	virtual bool getObjectRect(CmObject* object, Rect& rect) { return false; }
	virtual void objectClicked(CmObject* object, bool doubleClick) {}
	virtual CmObject* findObjectAt(const Point& point) { return nullptr; }
	// Where a gesture may go: the visible part of the client area, in the view's coordinates.
	virtual Rect getClientRectInParent() const;
	// True when the viewer scrolled.
	virtual bool scrollPointVisible(const Point& point, bool redraw);
	virtual bool scrollRectVisible(const Rect& rect, bool redraw);

	// ---- tool ----
	// The viewer's own tool, else the nearest enclosing viewer's.
	virtual GTool* getTool() const;
	// Holds the tool and becomes its owner; the old one loses its owner before it is let go. A
	// tool whose selection kinds miss the selection's kind replaces the selection: by one of
	// kind 2 when the tool takes kind 2, else of kind 1.
	virtual void setTool(GTool* newTool);

	// ---- messages ----
	// "Wheel", "ContextMenu", and "Interpret" / "CanInterpret" with a GAction as "Action".
	int32 notify(FMessage* message) override;
	virtual int32 performAction(GAction* action, bool checkOnly, FMessage* message) { return 0; }
	virtual int32 onWheel(FMessage* message) { return 0; }
	virtual int32 onContextMenu(FMessage* message) { return 0; }

	// ---- cross-hair ----
	virtual bool getCrossHairPosition(Point& point);
	// Shows, moves or hides the cross-hair as the tool wants it (the outermost viewer does).
	virtual void trackCrossHair(const Point& point);
	// `adjustPoint`, answering true whatever it answered.
	virtual bool snapCrossHairPoint(Point& point, CmObject* data);
	// The cross-hair preference's first switch, or else its second; true without a preference.
	virtual bool crossHairAllowed() const;
	// The lines stand at a point of the view (the viewer when null): made on first use with
	// the preferences' appearance, then moved there and shown. The point snaps through
	// `snapCrossHairPoint` unless told not to. Nothing in a nested viewer.
	void showCrossHair(UView* view, const Point& point, CmObject* data, bool hideHorizontal, bool local,
	                   bool hideVertical, bool noSnap);
	// Moves the cross-hair there is; nothing without one.
	void moveCrossHair(UView* view, const Point& point, CmObject* data, bool local, bool noSnap);
	// Hides and deletes it.
	void hideCrossHair(UView* view, bool local);
	bool hasCrossHair() const { return crossHair != nullptr; }
	UCrossHairCursor* getCrossHair() const { return crossHair; }
	// Lines that paint into the view draw after its content.
	int32 draw(const Rect& updateRect) override;

	// ---- one manipulation ----
	// Runs a manipulator the viewer was given (it takes the reference): the gesture, bracketed
	// by `announceManipulation` when the manipulator asks for it; when the gesture ended well
	// the result goes to the manipulator's interpreter, else to the target's
	// `performManipulator`, else to the tool. The manipulator is released and the target gets
	// "ManipulatorFinished". Answers what `manipulate` answered.
	bool driveManipulator(GManipulator* manipulator, GTool* tool = nullptr);
	// Around a gesture whose manipulator announces itself: the edit controller's
	// `manipulationChanged`.
	virtual void announceManipulation(bool active);

	// ---- view operations ----
	bool onMouseDown(const Point& where) override;
	bool onMouseUp(const Point& where) override { return false; }
	bool onMouseMoved(const Point& where) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	// Shift, Command and Option change the own tool's modifiers while the window is active.
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	UI::IFocusable* getFocusable() override { return this; }
	bool onDragEnter(UI::IDragInfo* data) override;
	bool onDragLeave(UI::IDragInfo* data) override;
	bool onDragMove(UI::IDragInfo* data) override;
	uint8 onDrop(UI::IDragInfo* data) override;
	bool onSized(const Rect& oldClient) override;
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;

protected:
	// The modifier keys held now.
	static int32 currentModifiers();
	// The drag a drag event stands for; null for any other.
	static UDragPack* dragPackOf(UI::IDragInfo* data);
	// The point of a drag event in the viewer's coordinates.
	Point dragPoint(UI::IDragInfo* data);
	// Tracks a modifier key; true when the tool's modifiers changed.
	bool trackModifierKey(const UKeyCode& key, bool down);
	// The mouse entry of the viewer base: the tool's cursor and cross-hair.
	void enterWithTool(const Point& where);

private:
	// The point of the view in window coordinates, snapped unless told not to.
	Point crossHairPoint(UView* view, const Point& point, CmObject* data, bool noSnap);
	Rect visibleWindowRect() const;
	Point windowPointToLocal(Point point) const;
	// Swaps the held tool, the old one losing its owner first.
	void setToolOnly(GTool* newTool);

	std::unique_ptr<GViewerModel> model;
	GEditUnitController* unitController = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> unitAlive;
	UCrossHairCursor* crossHair = nullptr; // one reference
	GTool* tool = nullptr;                 // one reference
	int32 flags = 0;
	Rect windowRect;
};

} // namespace Quillmark
