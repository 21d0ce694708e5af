/*
 * Shows a modal dialog for arranging the columns of a list and carries the user's actions into
 * that list. The controller holds two lists: the edited one, which each button and the width field
 * act on, and a second one used when the dialog closes. It depends on the edited list and owns the
 * control values, so their changes come in through update, which acts on the list or repaints the
 * matrix. The definition reads rows straight from the edited list and passes clicks and selections
 * back to the controller. Rows are display positions, while visibility and width are addressed by
 * column number.
 */
#include "gui/views/UColumnsController.h"

#include "base/values/Value.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UDesktop.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixView.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <string>

namespace Quillmark {

namespace UColumnsControllerDetail {

constexpr const char8* kTemplate =
    "<template name=\"chooseColumnsDlg\" title=\"Choose Columns\"> <col style=\"equalsize\"> <decor "
    "style=\"dialogframe\"> <col> <row><label title=\"Select the columns you want to display.\"/></row> <row> <view "
    "name=\"columns\" size=\"0,0,200,300\"/> <col margin=\"0\" style=\"equalsize\"> <button name=\"up\" title=\"Move "
    "Up\"/> <button name=\"down\" title=\"Move Down\"/> <button name=\"show\" title=\"Show\"/> <button name=\"hide\" "
    "title=\"Hide\"/> </col> </row> <row> <label title=\"Width of selected column (in pixels):\"/> <edit "
    "name=\"width\" style=\"border\" size=\"0,0,40,0\"/> </row> </col> </decor> <align style=\"right\" "
    "attach=\"all\"> <row attach=\"bottom left right\" margin=\"0\"> <button name=\"ok\" title=\"OK\" "
    "attach=\"right\"/> <button name=\"cancel\" title=\"Cancel\" attach=\"right\"/> </row> </align> </col> "
    "</template>";

constexpr uint64 kMatrixStyle = 0x2E00012;
constexpr int32 kBoxSize = 13;
constexpr int32 kDataFieldFore = 13;
constexpr int32 kLabelColorInactive = 21;

} // namespace UColumnsControllerDetail

// ---- the rows ----

bool UColumnsDef::drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row)
{
	// A forgotten controller or a position without a column leaves the cell unpainted.
	UColumnList* list = controller ? controller->getEditedList() : nullptr;
	UColumn* entry = list ? list->getColumnAtPosition(row) : nullptr;
	if(!entry)
		return true;
	if(column == 1)
	{
		device.drawStringInRect(entry->getDisplayTitle().text16(), cell, 0, 0);
		return true;
	}
	UMatrixView* view = getMatrixView();
	UScheme* scheme = view ? view->getScheme() : UScheme::getDefault();
	using namespace UColumnsControllerDetail;
	// Centres the box in the cell. A cell from 0 to 20 gives (20 - 13) / 2 = 3, so the box runs
	// from 3 to 16 and the odd pixel stays on the right.
	const int32 left = cell.left + (cell.right - cell.left - kBoxSize) / 2;
	const int32 top = cell.top + (cell.bottom - cell.top - kBoxSize) / 2;
	const Rect box(left, top, left + kBoxSize, top + kBoxSize);
	scheme->drawDataFieldFrame(device, box);
	if(entry->isVisible())
	{
		// A visible column that may not be hidden gets its mark in the inactive colour, which
		// tells the user that toggling has no effect.
		const int32 colour = entry->isHideable() ? kDataFieldFore : kLabelColorInactive;
		scheme->drawCrossMark(device, Rect(box.left + 3, box.top + 3, box.right - 3, box.bottom - 3),
		                      scheme->getColor(colour).getColor());
	}
	return true;
}

// A mouse click toggles only when the window counts exactly two clicks; a single one is accepted
// without changing anything. Any other kind of activation toggles at once.
bool UColumnsDef::cellClicked(const Rect&, int32, int32 row, int32 kind)
{
	UColumnList* list = controller ? controller->getEditedList() : nullptr;
	if(!list || row < 0 || row >= list->getCount())
		return false;
	bool toggle = kind != kMouseClick;
	if(!toggle)
		if(UMatrixView* view = getMatrixView())
			if(UWindow* window = view->getWindow())
				toggle = window->getClickCount() == 2;
	if(toggle)
		controller->toggleRow(row);
	return true;
}

bool UColumnsDef::rowSelected(int32 row)
{
	if(controller)
		controller->updateControls(row);
	return true;
}

// ---- the controller ----

UColumnsController::UColumnsController(UColumnList* list, bool live) : live(live)
{
	// In live mode the edited list is the caller's and the other is a snapshot; in copy mode the
	// roles are swapped. Either way one reference is held on each list, which the destructor gives
	// back.
	if(live)
	{
		edited = list;
		if(edited)
			edited->addRef();
		other = list ? new UColumnList(*list) : nullptr;
	}
	else
	{
		edited = list ? new UColumnList(*list) : nullptr;
		other = list;
		if(other)
			other->addRef();
	}
	if(edited)
		edited->addDependent(this);
	// The names must match those in the template text, since they tie the controls there to these
	// values. The tags are what update switches on.
	addValue(self(), kUpTag, "up");
	addValue(self(), kDownTag, "down");
	addValue(self(), kShowTag, "show");
	addValue(self(), kHideTag, "hide");
	addValue(self(), kOkTag, "ok");
	addValue(self(), kCancelTag, "cancel");
	addIntValue(0, 10000, self(), kWidthTag, "width");
}

UColumnsController::~UColumnsController()
{
	// The matrix has its own reference on the definition, so the definition can outlive this
	// object. Its methods test the cleared pointer.
	if(definition)
		definition->forgetController();
	if(edited)
	{
		edited->removeDependent(this);
		edited->release();
	}
	if(other)
		other->release();
}

const char8* UColumnsController::getTemplateText()
{
	return UColumnsControllerDetail::kTemplate;
}

void UColumnsController::runDialog(UColumnList* list, bool live)
{
	if(!list)
		return;
	IPtr<UColumnsController> controller = owned(new UColumnsController(list, live));
	controller->runDialog();
}

void UColumnsController::runDialog()
{
	// Holds a reference until the modal run is over, so that closing the window cannot destroy the
	// controller in the middle of this method.
	IPtr<UColumnsController> keep(this);
	UIWizard wizard;
	// The template alone is no full skin description, so it is wrapped in the enclosing elements
	// before parsing. If parsing fails, no dialog appears.
	const std::string skin = std::string("<skin><templates>") + getTemplateText() + "</templates></skin>";
	if(!wizard.parseDescription(skin.c_str()))
		return;
	UModalDialog::runTemplate("chooseColumnsDlg", this, 0, nullptr, &wizard);
}

UView* UColumnsController::createView(FViewNode* node, UIDescription*)
{
	// Only the node named "columns" gets a view, and only while no matrix exists.
	if(!node || matrix.get() || std::string(node->getName()) != "columns" || !edited)
		return nullptr;
	auto* columns = new UColumnList(3);
	columns->addColumn(20, nullptr, -1, 0);
	columns->addColumn(100, nullptr, -1, 0);
	definition = owned(new UColumnsDef(this));
	// The matrix takes a reference of its own on the definition.
	definition->addRef();
	auto* view = new UMatrixView(node->getRect(), UColumnsControllerDetail::kMatrixStyle, definition, columns, -1);
	view->setRowCount(edited->getCount());
	matrix = view;
	return view;
}

int32 UColumnsController::selectedRow() const
{
	return matrix ? matrix->getFirstSelectedRow() : -1;
}

void UColumnsController::toggleRow(int32 row)
{
	UColumn* column = edited ? edited->getColumnAtPosition(row) : nullptr;
	if(!column)
		return;
	if(column->isHideable())
	{
		// The set is indexed by column number, not by row. If column number 2 has been moved to
		// row 0, toggling row 0 flips bit 2.
		BitSet visible;
		edited->getVisibility(visible);
		visible.toggle(uint32(column->getNumber()));
		edited->applyVisibility(visible);
	}
	updateControls(row);
}

void UColumnsController::updateControls(int32 row)
{
	UColumn* column = edited ? edited->getColumnAtPosition(row) : nullptr;
	if(!column)
		return;
	findValue(kWidthTag)->setValue(column->getWidth());
	findValue(kShowTag)->setEnabled(!column->isVisible());
	findValue(kHideTag)->setEnabled(column->isVisible());
	const bool movable = column->isMovable();
	// The ends are judged by the matrix selection, not by the row passed in. With four columns and
	// row 3 selected, Up is enabled and Down is not, because 3 < 3 fails.
	const int32 selected = selectedRow();
	findValue(kUpTag)->setEnabled(movable && matrix && selected > 0);
	findValue(kDownTag)->setEnabled(movable && (!matrix || selected < edited->getCount() - 1));
}

void UColumnsController::closeDialog()
{
	if(UDesktop* desktop = UDesktop::getInstance())
		if(UWindow* window = desktop->findWindowByController(this))
			window->requestClose();
}

void UColumnsController::update(CmObject* changed, int32 message)
{
	IPtr<UColumnsController> keep(this);
	if(changed == edited)
	{
		// A change of the edited list only needs a repaint, because drawCell reads the list
		// afresh.
		if(matrix && matrix->getWindow())
			matrix->invalid();
		return;
	}
	auto* value = castTo<Binding::Value>(changed);
	if(!value || !containsValue(value))
		return;
	const int32 tag = value->getTag();
	const int32 row = selectedRow();
	switch(tag)
	{
	case kOkTag:
	case kCancelTag:
		// Buttons report through their values: nonzero is a press, and zero is ignored.
		if(value->getValue() == 0)
			return;
		// Copy mode confirms into the caller's list; live mode undoes into the edited one.
		if(tag == kOkTag && !live && other && edited)
		{
			*other = *edited;
			other->changed(1);
		}
		if(tag == kCancelTag && live && other && edited)
		{
			*edited = *other;
			edited->changed(1);
			if(matrix)
				matrix->setRowCount(edited->getCount());
		}
		// OK in live mode and Cancel in copy mode get here without having changed either list.
		closeDialog();
		return;
	case kUpTag:
	case kDownTag:
	{
		if(value->getValue() == 0 || !matrix || row < 0)
			return;
		// Up on row 0 gives -1 and Down on the last of four rows gives 4; both are refused below.
		const int32 target = tag == kUpTag ? row - 1 : row + 1;
		if(target < 0 || target >= matrix->getRowCount())
			return;
		// The edited list needs no test here, since createView makes a matrix only when there is
		// one.
		edited->moveColumn(row, target);
		// The selection follows the moved column and must be set before updateControls, which asks
		// the matrix for the selected row.
		matrix->deselectRow(row);
		matrix->selectRow(target);
		updateControls(target);
		return;
	}
	// Both buttons simply toggle. This works because updateControls enables only the one that
	// would change the column's present state.
	case kShowTag:
	case kHideTag:
		if(value->getValue() != 0 && matrix && row >= 0)
			toggleRow(row);
		return;
	case kWidthTag:
		if(UColumn* column = matrix ? edited->getColumnAtPosition(row) : nullptr)
			edited->setColumnWidth(column->getNumber(), value->getValue());
		return;
	default:
		return;
	}
}

} // namespace Quillmark
