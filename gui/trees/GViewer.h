#pragma once
// The viewer view of the editing framework, as far as selections and manipulators need it: its
// model with the selection, the observer face of that selection, the hooks through which
// manipulators ask and tell the viewer during a gesture (the defaults edit, snap and collect
// nothing) and the driving of one manipulator from the press to "ManipulatorFinished".

#include "base/Rect.h"
#include "gui/edit/ISelectionObserver.h"
#include "gui/view/UView.h"

namespace Quillmark {

class CmContainer;
class GEditUnitController;
class GManipulator;
class GSelection;
class GTool;
class GViewerModel;
class String;
class UCrossHairCursor;
class UDragPack;

class GViewer : public UView, public ISelectionObserver
{
public:
	SW_OBJECT_CLASS(GViewer, UView)

	// Without a model the viewer makes a plain one (selection mode 1).
	explicit GViewer(const Rect& frame, GViewerModel* model = nullptr);
	GViewer(const GViewer&) = delete;
	GViewer& operator=(const GViewer&) = delete;
	~GViewer() override;

	// The nearest GViewer of a view: the view itself or the first one among its parents.
	static GViewer* findEnclosingViewer(UView* view);

	// ---- model and selection ----
	GViewerModel* getModel() const { return model.get(); }
	// A model whose supported selection modes share no bit with the selection's drops the
	// selection first: the mode-change operation, `setMarked`, `selectionWillChange` and
	// `removeAll`. Null keeps the model there is.
	virtual void setModel(GViewerModel* newModel);
	// The model's, made on first use; null when the model supports none.
	virtual GSelection* getSelection();
	virtual void selectionModeChanged(uint32 oldMode, uint32 newMode) {}

	// ---- the selection's observer ----
	void selectionWillChange(GSelection* selection) override {}
	void selectionDidChange(GSelection* selection) override {}
	void selectionCreated(GSelection* selection) override {}
	using UView::update;
	void update(CmObject* changed, int32 message) override { UView::update(changed, message); }

	// ---- manipulation hooks ----
	// True when the viewer carried out the finished manipulation itself.
	virtual bool interpretManipulator(GManipulator* manipulator) { return false; }
	// Every phase of a manipulation that reports to the view.
	virtual void trackManipulator(GManipulator* manipulator, const Point& point) {}
	virtual int32 directManipulate(GManipulator* manipulator, const Point& point) { return 0; }
	virtual void setDirectManipulation(bool on) {}
	// May move the point to where the viewer snaps it.
	virtual bool snapPoint(Point& point, GManipulator* manipulator) { return true; }
	// Adds the objects in the rectangle to the list (which does not own them); false when
	// nothing could be collected.
	virtual bool collectObjectsInRect(const Rect& rect, CmContainer& list) { return false; }
	virtual bool getObjectRect(CmObject* object, Rect& rect) { return false; }
	virtual void objectClicked(CmObject* object, bool doubleClick) {}
	virtual CmObject* findObjectAt(const Point& point) { return nullptr; }
	virtual bool getDragPosition(GSelection* selection, Point& point) { return false; }
	// Where a gesture may go: the visible part of the client area, in the view's coordinates.
	virtual Rect getClientRectInParent() const;
	// True when the viewer scrolled.
	virtual bool scrollPointVisible(const Point& point, bool redraw);
	virtual bool scrollRectVisible(const Rect& rect, bool redraw);
	// Whether the viewer shows cross-hair lines: as the cross-hair preference says, and yes
	// while there is none.
	virtual bool crossHairEnabled() const;

	// ---- cross-hair ----
	// The cross-hair lines over the viewer stand at a point of the view (the viewer when null):
	// made on first use with the preferences' appearance and the lines not hidden, then moved
	// there and shown. The point snaps through `snapPoint` unless told not to. A cross-hair
	// that is not local also shows in the other viewers of the viewer's edit unit.
	void showCrossHair(UView* view, const Point& point, GManipulator* manipulator, bool hideHorizontal, bool local,
	                   bool hideVertical, bool noSnap);
	// Moves the cross-hair there is; nothing without one.
	void moveCrossHair(UView* view, const Point& point, GManipulator* manipulator, bool local, bool noSnap);
	// Hides and deletes it.
	void hideCrossHair(UView* view, bool local);
	bool hasCrossHair() const { return crossHair != nullptr; }
	UCrossHairCursor* getCrossHair() const { return crossHair; }
	// Lines that paint into the view draw after its content.
	int32 draw(const Rect& updateRect) override;

	// ---- one manipulation ----
	// Runs a manipulator the viewer was given (it takes the reference): the gesture, bracketed
	// by `announceManipulation` when the manipulator asks for it; when the gesture ended well
	// the result goes to the manipulator's interpreter, else to `interpretManipulator`, else to
	// the manipulator's own `interpret`. The manipulator is released and its view gets
	// "ManipulatorFinished". Answers what `manipulate` answered.
	bool driveManipulator(GManipulator* manipulator);
	// Around a gesture whose manipulator announces itself: the edit controller's
	// `manipulationChanged`.
	virtual void announceManipulation(bool active);

	// ---- edit unit ----
	// Not counted: the unit lists the viewer and clears this when it lets it go. A viewer that
	// enters a view tree under a unit's frame joins that unit and leaves it when it is removed.
	GEditUnitController* getUnitController() const { return unitController; }
	void setUnitController(GEditUnitController* unit) { unitController = unit; }
	// The viewer took the focus: it becomes the first of its unit, which becomes active.
	void onFocusPathChanged(bool on) override;
	bool attached(UView* parent) override;

	// ---- drags ----
	// The dragged objects' bounding rectangle, for a drag that started in this viewer.
	virtual bool getDraggedObjectsRect(UDragPack* pack, Rect& rect) { return false; }
	// The offset from the dragged objects' top-left corner to the point that lands.
	virtual Point getDragAnchor(const Point& topLeft) { return Point(); }
	// Moves a landing point where the viewer puts objects (a grid, a row).
	virtual void adjustPoint(Point& point) {}
	// The rectangle that data dragged in from elsewhere would take.
	virtual bool getForeignDragRect(UDragPack* pack, Rect& rect) { return false; }
	// A text shown beside the mouse for a landing point; false for none.
	virtual bool getDragLabel(const Point& position, String& label) { return false; }

	// ---- tool ----
	GTool* getTool() const { return tool; }
	// Holds the tool and becomes its owner; the old one loses its owner before it is let go. A
	// tool whose selection modes miss the selection's mode switches it: to mode 2 when the tool
	// has bit 2, else to mode 1 (the mode-change operation).
	virtual void setTool(GTool* newTool);
	// With a tool: the held modifiers go into it and it makes the press's manipulator, which the
	// viewer drives (the tool finishes what nobody else carried out). False when it made none.
	bool onMouseDown(const Point& where) override;
	// The tool's cursor, and its cross-hair lines when it wants them and the viewer shows them.
	bool onMouseMoved(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	bool removed(UView* parent) override;

private:
	Point windowPointToLocal(Point point) const;
	// The point of the view in window coordinates, snapped unless told not to.
	Point crossHairPoint(UView* view, const Point& point, GManipulator* manipulator, bool noSnap);

	IPtr<GViewerModel> model;
	GEditUnitController* unitController = nullptr;
	UCrossHairCursor* crossHair = nullptr; // one reference
	GTool* tool = nullptr;                 // one reference
};

} // namespace Quillmark
