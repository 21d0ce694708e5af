/*
 * Shows an undo history as a matrix list and turns clicks and arrow keys into undo and redo.
 * setup() reads the controller's branch into counted rows and derives lastExecutedRow, which
 * drawCell() uses to place the execution line and moveHistoryTo() to choose a direction. User
 * input changes only the manager or an action's description, and the rows follow when the
 * controller reports back through update(). Moving the history needs a branch manager and the
 * active branch on show.
 */
#include "gui/undo/GUndoRedoDef.h"

#include "base/CmTime.h"
#include "base/values/StringValue.h"
#include "components/TranslatedString.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixView.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/SkinColor.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GActionNode.h"
#include "gui/undo/GUndoRedoController.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UWindow.h"

#include <memory>

namespace Quillmark {

namespace GUndoRedoDefDetail {

constexpr const char8* kContext = "GUndoRedoController";

const TranslatedString& executedText()
{
	static const TranslatedString text(u"Executed", kContext);
	return text;
}

const TranslatedString& undoneText()
{
	static const TranslatedString text(u"Undone", kContext);
	return text;
}

// A pass of the drag walk without an event waits this long for one.
constexpr int32 kDragWaitMilliseconds = 10;

// Texts keep this far from their cell's edges.
constexpr int32 kCellTextInset = 2;

} // namespace GUndoRedoDefDetail

using namespace GUndoRedoDefDetail;

GUndoRedoDef::GUndoRedoDef(GUndoRedoController* controller)
{
	setController(controller);
}

// The copy takes its own reference but is not registered as a dependent, so dependsOnController
// stays false and the destructor releases without unregistering. Calling setController() with the
// same controller registers it.
GUndoRedoDef::GUndoRedoDef(const GUndoRedoDef& other)
: UMatrixDef(other), lastExecutedRow(other.lastExecutedRow), controller(other.controller), actions(other.actions)
{
	if(controller)
		controller->addRef();
}

GUndoRedoDef::~GUndoRedoDef()
{
	setController(nullptr);
}

void GUndoRedoDef::setController(GUndoRedoController* newController)
{
	// An unchanged controller is passed over only if this is already its dependent, or if both are
	// null.
	if(newController == controller && (dependsOnController || !newController))
		return;
	if(newController)
	{
		// The new reference is taken before the old one is released, so the count can't fall to
		// zero when both are the same controller.
		newController->addRef();
		newController->addDependent(this);
	}
	if(controller)
	{
		if(dependsOnController)
			controller->removeDependent(this);
		controller->release();
	}
	controller = newController;
	dependsOnController = newController != nullptr;
}

UndoRedo::IUndoManager* GUndoRedoDef::getUndoManager() const
{
	return controller ? controller->getUndoManager() : nullptr;
}

UndoRedo::IUndoBranchManager* GUndoRedoDef::getBranchManager() const
{
	UndoRedo::IUndoManager* manager = getUndoManager();
	return manager ? manager->getBranchManager() : nullptr;
}

// The selection is -1 for the active path or else a branch index. A branch manager is only found
// through the controller, so controller is not null past the first check.
bool GUndoRedoDef::isShowingActiveBranch() const
{
	UndoRedo::IUndoBranchManager* branches = getBranchManager();
	if(!branches)
		return false;
	const int32 selected = controller->getSelectedBranch(false);
	return selected == -1 || selected == branches->getActiveBranch();
}

// Null for a row outside the actions, which includes the empty last row, so callers may pass a row
// unchecked.
GAction* GUndoRedoDef::getActionAt(int32 row) const
{
	return row >= 0 && row < countActions() ? actions[size_t(row)].get() : nullptr;
}

bool GUndoRedoDef::isListOpen() const
{
	UMatrixView* view = getMatrixView();
	return view && view->isOpen();
}

void GUndoRedoDef::setup()
{
	UMatrixView* view = getMatrixView();
	if(view)
		view->setEditControl(nullptr, false);
	// The rows are filled again in place: an action already held in its row keeps its reference.
	size_t used = 0;
	lastExecutedRow = -1;
	UndoRedo::IUndoBranchManager* branches = getBranchManager();
	// The caller owns the iterator that createIterator() returns, hence the unique_ptr.
	std::unique_ptr<UndoRedo::IUndoActionIterator> iterator(
	    branches ? branches->createIterator(controller->getSelectedBranch(false)) : nullptr);
	if(iterator)
	{
		CmObjectFilter* filter = controller->getFilter();
		int32 executed = 0;
		while(!iterator->isDone())
		{
			GAction* action = iterator->nextAction();
			// A null action, as the root gives, and an action the filter rejects take no row, so
			// row numbers count shown actions only.
			if(!action || (filter && !action->accept(filter, IActionTarget::kQuery, nullptr)))
				continue;
			if(used == actions.size())
				actions.emplace_back(action);
			else if(actions[used] != action)
				actions[used] = action;
			used++;
			if(action->getState() == IActionTarget::kExecuted)
				executed++;
		}
		// Rests on executed actions coming before undone ones: with five rows of which three are
		// executed this is 2, and with none executed it is -1.
		lastExecutedRow = executed - 1;
	}
	// Drops the rows left over from a longer list, together with their references.
	actions.resize(used);
	if(!view)
		return;
	view->setRowCount(countActions() + 1);
	Core::ReferencePtr<Core::WeakAddressRef> alive =
	    Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(Core::WeakGuard::address()));
	// The job runs later from the queue, when this object may be gone, so it tests the weak
	// reference before touching any member. It then reads the view and lastExecutedRow afresh, so
	// a later setup() is taken into account.
	Model::JobPtr job = Model::makeJob([this, alive] {
		if(!alive->isAlive())
			return;
		if(UMatrixView* list = getMatrixView())
			list->scrollCellIntoView(-1, lastExecutedRow);
	});
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(job);
}

void GUndoRedoDef::update(CmObject* changed, int32 message)
{
	if(controller && changed == controller)
	{
		if(message == GUndoRedoController::kSelectNextBranch || message == GUndoRedoController::kSelectPreviousBranch)
			return;
		if(!isListOpen())
			return;
		// A passed-on message only needs a redraw; other messages rebuild the rows first.
		if(message != GUndoRedoController::kPassedOn)
			setup();
		getMatrixView()->invalid();
		return;
	}
	if(auto* value = castTo<Binding::Value>(changed))
	{
		if(value->getTag() != kDetailsEditTag || !value->isTypeOf("Binding::StringValue", true))
			return;
		UMatrixView* view = getMatrixView();
		// The edited text goes to the row in focus at this moment, not to a row remembered when
		// the edit began.
		if(GAction* action = view ? getActionAt(view->getFocusRow()) : nullptr)
		{
			String text;
			value->toString(text);
			text.toWideString();
			action->setDescriptionId(text.text16());
		}
		return;
	}
	UMatrixDef::update(changed, message);
}

bool GUndoRedoDef::drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row)
{
	static const Scheme::SkinColor handleColor("executionLineHandleColor", GTK::kGoldColor);
	static const Scheme::SkinColor arrowColor("executionLineArrowColor", GTK::kGoldColor);
	if(!controller || column >= controller->getColumnCount())
		return false;
	const int32 type = controller->getColumnType(column);
	if(GAction* action = getActionAt(row))
	{
		GTK::Font font = device.getFont();
		const bool executed = action->getState() == IActionTarget::kExecuted;
		font.setColor(executed ? GTK::Color(getColor(1)) : GTK::Color(GTK::kGray60Color));
		device.setFont(font);
		String text;
		const uint32 alignment = GTK::IDevice::kCenterV | (type == GUndoRedoController::kRowNumber ? GTK::IDevice::kRight : 0);
		if(getCellText(column, row, text) && !text.isEmpty())
			device.drawStringInRect(text.text16(), cell, alignment, kCellTextInset);
	}
	if(!isShowingActiveBranch())
		return true;
	// The line lies on the edge between two rows, and both cells draw it, one at its bottom and
	// the other at its top, so it survives a repaint of either. With nothing executed only row 0
	// draws it.
	const bool below = row == lastExecutedRow;
	if(!below && row != lastExecutedRow + 1)
		return true;
	const int32 y = below ? cell.bottom : cell.top;
	device.setBrush(GTK::Brush(handleColor));
	device.fillRect(Rect(cell.left - 1, y - 1, cell.right + 1, y + 1));
	if(type == GUndoRedoController::kRowNumber)
	{
		// Each cell draws half of an arrow pointing right. In cells 18 high, each half reaches 6
		// along the line and 6 away from it.
		const int32 third = (cell.bottom - cell.top) / 3;
		Geometry::Polygon arrow(3);
		arrow.addPoint(Geometry::Point{double(cell.left), double(y)});
		arrow.addPoint(Geometry::Point{double(cell.left + third), double(y)});
		arrow.addPoint(Geometry::Point{double(cell.left), double(below ? y - third : y + third)});
		device.setBrush(GTK::Brush(arrowColor));
		device.fillPolygon(arrow);
	}
	return true;
}

bool GUndoRedoDef::getCellText(int32 column, int32 row, String& text)
{
	GAction* action = getActionAt(row);
	if(!controller || !action || column < 0 || column >= controller->getColumnCount())
		return false;
	text.assign(u"");
	switch(controller->getColumnType(column))
	{
	case GUndoRedoController::kRowNumber:
		text.fromInt64(row + 1);
		break;
	case GUndoRedoController::kActionName:
		text = action->getName();
		break;
	case GUndoRedoController::kDetails:
		action->getDescription(text);
		break;
	case GUndoRedoController::kTime:
	{
		const uint32 seconds = action->getTimeSeconds();
		// Splits the seconds into hours, minutes and seconds: 3725 gives 1, 2 and 5.
		CmTime(seconds / 3600, int32(seconds / 60 % 60), int32(seconds % 60)).toLocalizedString(text, 1);
		break;
	}
	case GUndoRedoController::kState:
	{
		const int32 state = action->getState();
		text.assign(state == IActionTarget::kExecuted ? executedText().text()
		            : state == IActionTarget::kUndone ? undoneText().text()
		                                              : u"~~~");
		// The branch count is added only where the history forks, that is from two children up.
		if(GActionNode* node = action->getNode(); node && node->countChildren() >= 2)
		{
			String branches;
			branches.printf(u" - Br: %d", int(node->countChildren()));
			text.append(branches);
		}
		break;
	}
	default:
		// Types outside the five (from a stored layout) draw nothing.
		return false;
	}
	text.toWideString();
	return true;
}

bool GUndoRedoDef::cellClicked(const Rect& cell, int32 column, int32 row, int32 kind)
{
	UMatrixView* view = getMatrixView();
	// Tested before the branch checks, so descriptions can be edited on an inactive branch too.
	// The column is matched by position, not by its type.
	if(column == kDetailsColumn)
	{
		if(GAction* action = getActionAt(row); action && view)
		{
			String text;
			action->getDescription(text);
			text.toWideString();
			view->beginTextEdit(cell, text.text16(), this, kDetailsEditTag, 1);
		}
		return true;
	}
	if(!controller || kind == kEditMoved || !getBranchManager() || !isShowingActiveBranch() || !view)
		return false;
	// The walk serves events while the button stays down: whatever they close, it keeps what
	// it uses and ends once the list has left its window or the application quits.
	IPtr<GUndoRedoDef> keep(this);
	IPtr<GUndoRedoController> keepController(controller);
	IPtr<UMatrixView> keepView(view);
	UMatrixClient* client = view->getClient();
	GuardedPtr<UWindow> window(view->getWindow());
	UController& application = UController::instance();
	while(true)
	{
		// Runs on every pass, but returns at once while the line is already at the row.
		moveHistoryTo(row);
		if(!window || !client || view->getWindow() != window.get() || !view->isOpen() || application.isQuitting())
			break;
		if(!application.hasPendingEvents())
			application.waitForEvent(kDragWaitMilliseconds);
		application.processEventOrMessages();
		if(application.getMouseButtons() == 0 || application.isQuitting())
			break;
		// Tested again because the event just served may have closed the list or moved it to
		// another window.
		if(!window || view->getWindow() != window.get() || !view->isOpen())
			break;
		Point mouse;
		if(!client->getMouseLocation(mouse))
			break;
		int32 overColumn = 0;
		int32 overRow = 0;
		Rect overCell;
		Point inWindow(mouse);
		client->localToWindow(inWindow);
		const Rect visible = client->getVisibleClientRect();
		// Above the list the first row is the target, and in the blank area inside it the last
		// one. Anywhere else outside, the row stays as it was.
		if(view->findCell(inWindow, overColumn, overRow, overCell) && overRow >= 0 && overRow < view->getRowCount())
			row = overRow;
		else if(mouse.x > visible.left && mouse.x < visible.right && mouse.y <= visible.top)
			row = 0;
		else if(visible.pointInside(mouse))
			row = -1;
	}
	return true;
}

void GUndoRedoDef::moveHistoryTo(int32 row)
{
	UMatrixView* view = getMatrixView();
	UndoRedo::IUndoManager* manager = getUndoManager();
	if(!view || !manager || !getBranchManager() || !isShowingActiveBranch())
		return;
	if(row < 0)
		row = view->getRowCount() - 1;
	// The line is already at the top of this row: with lastExecutedRow 2, that is row 3.
	if(row - 1 == lastExecutedRow)
		return;
	// The empty last row has no action, so the target is null and redo runs until nothing is left.
	IPtr<GAction> clicked(getActionAt(row));
	GAction* target = clicked ? GActionNode::getPreviousAction(clicked) : nullptr;
	const bool forward = row > lastExecutedRow;
	UndoRedo::IUndoBulkManager* bulk = manager->getBulkManager();
	if(bulk)
		bulk->setBulkMode(true);
	// Compares actions instead of counting rows, since the filter may hide some. With rows 0 to 2
	// executed, a click on row 1 undoes row 2 and then row 1, and stops as row 0 becomes the next
	// to undo.
	while(forward ? manager->redo() : manager->undo())
		if(manager->getUndoAction() == target)
			break;
	if(bulk)
		bulk->setBulkMode(false);
}

bool GUndoRedoDef::onKeyDown(const UKeyCode& key)
{
	if(!controller || key.modifiers != 0)
		return false;
	const char8* name = key.virtualKey == UKeyCode::kUpArrow     ? "performUndo"
	                    : key.virtualKey == UKeyCode::kDownArrow ? "performRedo"
	                                                             : nullptr;
	Binding::Value* value = name ? controller->getValue(name) : nullptr;
	if(!value)
		return false;
	// On an inactive branch the key is still consumed, but the history stays put.
	if(getBranchManager() && isShowingActiveBranch())
	{
		value->performEdit(1);
		// Sets the value back to 0, so that the next key press again starts from there.
		value->setValue(0);
	}
	return true;
}

void GUndoRedoDef::attachedChanged(bool attached)
{
	// update() ignores controller changes while the list is not open, so the rows are read anew on
	// attaching.
	if(attached)
		setup();
}

void GUndoRedoDef::focusChanged(bool gained)
{
	UMatrixView* view = getMatrixView();
	if(!view)
		return;
	if(gained)
		if(UWindow* window = view->getWindow())
			window->setFocusView(view->getClient());
	view->invalid();
}

} // namespace Quillmark
