/*
 * Lets a table's input handling work with different selection policies through one set of calls. A
 * press, its moves and its release arrive as separate calls naming a row, so an implementation has
 * to carry the press state from one to the next.
 */
#pragma once
// Decides a table's row selection from left-button cell events, navigation keys and focus
// moves.

#include "core/IReference.h"
#include "gui/lists/table/ColumnList.h"
#include "ui/context/UIEvents.h"

#include <unordered_set>

namespace Quillmark {
class UView;
}

namespace Quillmark::TableView {

class IRowSelectionController : public Core::IReference
{
public:
	virtual int32 onRowMouseDown(uint32 row, UI::MouseEvent& event) = 0;
	virtual int32 onRowMouseUp(uint32 row, UI::MouseEvent& event) = 0;
	virtual int32 onRowMouseMoved(uint32 row, UI::MouseEvent& event) = 0;
	virtual void onCellFocused(Cell cell) = 0;
	virtual std::unordered_set<uint32> getWantedKeys() = 0;
	virtual int32 onKey(uint32 key) = 0;
	virtual void setRowCount(uint32 count) = 0;
	virtual void setupActions(UView* view) = 0;
	virtual UView* getNextFocusView(UView* current, int32 direction) = 0;
};

} // namespace Quillmark::TableView
