#include "gui/controls/UListBox.h"

#include "base/FMessage.h"
#include "base/values/StringValue.h"
#include "base/values/Value.h"
#include "core/ArrayList.h"
#include "gui/app/UBaseView.h"
#include "gui/lists/table/ControllerAdapter.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"

namespace Quillmark {

SW_DEFINE_CLASS(UListBox, UControl)

// Feeds the table of a list box: one string value per row, the row's text taken from the bound
// value when the table asks for it.
class UListBoxTableViewController : public TableView::ControllerAdapter, public IController
{
public:
	explicit UListBoxTableViewController(UListBox* listBox) : listBox(listBox) {}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(obj && iid == IController::iid)
		{
			addRef();
			*obj = static_cast<IController*>(this);
			return ResultOk;
		}
		return ControllerAdapter::queryInterface(iid, obj);
	}
	uint32 addRef() override { return ControllerAdapter::addRef(); }
	uint32 release() override { return ControllerAdapter::release(); }

	// ---- IController: nothing of its own ----
	int32 notify(FMessage*) override { return 0; }
	Binding::Value* getValue(const char8*) override { return nullptr; }
	FUnknown* getObject(const char8*) override { return nullptr; }
	bool setObject(FUnknown*, const char8*, bool) override { return false; }

	// ---- the table ----
	void attach(TableView::ITableView* table) override
	{
		ControllerAdapter::attach(table);
		updateValues();
	}
	int32 getCellValue(uint32 row, uint64 columnId, int32 valueIndex, FUnknown*& value) override
	{
		Binding::Value* bound = boundValue();
		// A cell this list box does not have, or no list box any more, is a wrong request.
		if(!bound || columnId != 0 || valueIndex != 0 || row >= rows.count())
			return ResultInvalidArgument;
		String text;
		bound->toStringForValue(int32(int64(bound->getMin()) + row), text);
		Binding::StringValue* rowValue = rows[row].get();
		rowValue->setString(text.text16());
		value = static_cast<FObject*>(rowValue);
		return ResultOk;
	}
	void selectionChanged(TableView::RowList selected) override
	{
		Binding::Value* bound = boundValue();
		// What the table reports while it takes this controller's setup is its own doing.
		if(bound && selected.count == 1 && !updating)
			bound->setValue(int32(int64(bound->getMin()) + selected.rows[0]));
	}

	// The list box goes before its table lets go of this controller.
	void forgetListBox() { listBox = nullptr; }

	void updateValues()
	{
		Binding::Value* bound = boundValue();
		if(!bound)
			return;
		bool enabled = bound->isEnabled();
		int64 count = int64(bound->getMax()) - int64(bound->getMin()) + 1;
		if(count < 0 || count > UListBox::kMaxRows)
			count = 0;
		rows.resize(size_t(count));
		for(IPtr<Binding::StringValue>& slot : rows)
			if(!slot)
				slot = owned(new Binding::StringValue);
		TableView::ITableView* table = getTable();
		if(!table)
			return;
		int64 row = int64(bound->getValue()) - int64(bound->getMin());
		bool wasUpdating = updating;
		updating = true;
		// The row count and the selection mode first: a selection of rows the table does not
		// have yet would be refused. A mode that keeps a row selected picks one of its own,
		// which must not reach the value.
		int32 changed = table->changeSetupWith([&](TableView::ITableViewSetupAccessor& accessor) {
			accessor.setRowCount(int32(count));
			if(enabled != lastEnabled)
			{
				accessor.setSelectionMode(enabled ? TableView::kSelectSinglePreventEmpty : TableView::kSelectNone);
				lastEnabled = enabled;
			}
		});
		if(changed == ResultOk)
			table->reloadData();
		uint32 selected = 0;
		TableView::RowList selection;
		if(enabled && row >= 0 && row < count)
		{
			selected = uint32(row);
			selection.rows = &selected;
			selection.count = 1;
		}
		table->setSelection(selection);
		updating = wasUpdating;
	}

	size_t countRows() const { return rows.count(); }

private:
	Binding::Value* boundValue() const { return listBox ? listBox->getValue() : nullptr; }

	UListBox* listBox;
	Structures::ArrayList<IPtr<Binding::StringValue>> rows;
	bool lastEnabled = false;
	bool updating = false;
};

const char8* UListBox::builtInTemplates()
{
	return "<skin><templates>"
	       "<template name='UListBoxTableView'>"
	       "<table-view unit-size='16, 12' column-def='UListBoxTableView-Columns' row-def='UListBoxTableView-Rows' "
	       "style='' scrollview-style='vscroll|autohidevertical|transparent' attach='all'/>"
	       "</template>"
	       "<template name='UListBoxTableView-Columns' unit-size='0'>"
	       "<table-view-column-header min-unit-width='1' max-unit-width='100000' def-unit-width='50' flags='compressible'/>"
	       "</template>"
	       "<template name='UListBoxTableView-Rows' unit-size='1, 0.7'>"
	       "<text just='left' style='transparent' offset='5, 0' attach='all' unit-size='1, 0.7'/>"
	       "</template>"
	       "</templates></skin>";
}

UListBox::UListBox(const Rect& rect, const char16* name, Binding::Value* value)
: UControl(rect, name, value, 0), controller(new UListBoxTableViewController(this))
{
	UIWizard* wizard = UIWizard::getInstance();
	IController* face = controller;
	UView* table = wizard->createView("UListBoxTableView", face, nullptr);
	if(!table && wizard->parseDescription(builtInTemplates()))
		table = wizard->createView("UListBoxTableView", face, nullptr);
	if(!table)
		return;
	// The window root view's step: a plain container of one view gives way to that view.
	if(UView* inner = UBaseView::collapseForSkin(table, true); inner != table)
	{
		// The container's reference on its child becomes this one's.
		castTo<UBaseView>(table)->removeView(inner);
		table->release();
		table = inner;
	}
	table->setRect(Rect(0, 0, getWidth(), getHeight()), false);
	table->setAttachFlags(UView::kAttachMask);
	addView(owned(table));
}

UListBox::~UListBox()
{
	// The table may keep the controller beyond this list box.
	controller->forgetListBox();
	controller->release();
}

void UListBox::update(CmObject* changed, int32 message)
{
	if(message == 1 && changed && changed == static_cast<CmObject*>(getValue()))
	{
		IPtr<UListBox> keep(this);
		controller->updateValues();
		this->changed(1);
		return;
	}
	UControl::update(changed, message);
}

TableView::ITableViewController* UListBox::getTableController() const
{
	return controller;
}

int32 UListBox::countRows() const
{
	return static_cast<int32>(controller->countRows());
}

bool UListBox::attached(UView* parentView)
{
	bool result = UControl::attached(parentView);
	controller->updateValues();
	return result;
}

int32 UListBox::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel"))
		return 1;
	return UControl::notify(message);
}

} // namespace Quillmark
