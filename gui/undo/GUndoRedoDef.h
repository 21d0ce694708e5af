#pragma once
// The Edit History's list: one row per shown action of the branch the controller shows, and one
// empty row after them that only carries the execution line. A click moves the history to the
// row (following the mouse while the button stays down), the arrow keys step it, and the Details
// column edits an action's description in place.

#include "core/WeakAddressRef.h"
#include "gui/lists/UMatrixDef.h"
#include "gui/undo/UndoInterfaces.h"

#include <vector>

namespace Quillmark {

class GAction;
class GUndoRedoController;

class GUndoRedoDef : public UMatrixDef, public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(GUndoRedoDef, UMatrixDef)

	static constexpr int32 kDetailsEditTag = 4;
	// Where the default layout puts the Details column.
	static constexpr int32 kDetailsColumn = 4;

	explicit GUndoRedoDef(GUndoRedoController* controller);
	GUndoRedoDef(const GUndoRedoDef& other);
	~GUndoRedoDef() override;
	CmObject* clone() const override { return new GUndoRedoDef(*this); }

	void setController(GUndoRedoController* newController);
	GUndoRedoController* getController() const { return controller; }

	// Rebuilds the rows from the branch shown.
	void setup();
	using UMatrixDef::update;
	void update(CmObject* changed, int32 message) override;
	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override;
	// The text drawn in the cell; false for an empty row and a column of no known type.
	bool getCellText(int32 column, int32 row, String& text) override;
	bool cellClicked(const Rect& cell, int32 column, int32 row, int32 kind) override;
	bool onKeyDown(const UKeyCode& key) override;
	void attachedChanged(bool attached) override;
	void focusChanged(bool gained) override;

	UndoRedo::IUndoManager* getUndoManager() const;
	UndoRedo::IUndoBranchManager* getBranchManager() const;
	bool isShowingActiveBranch() const;
	int32 getLastExecutedRow() const { return lastExecutedRow; }
	int32 countActions() const { return int32(actions.size()); }
	GAction* getActionAt(int32 row) const;

private:
	int32 lastExecutedRow = -1;
	GUndoRedoController* controller = nullptr; // held; this depends on it
	bool dependsOnController = false;
	// Held: bulk mode holds back the rebuild, and an action freed meanwhile must not be drawn.
	std::vector<IPtr<GAction>> actions;

	// Undoes or redoes so that the execution line lies at the top of the row (-1: the last).
	void moveHistoryTo(int32 row);
	bool isListOpen() const;
};

} // namespace Quillmark
