#pragma once
// The skin's list box: a control bound to an integer-like value that shows one row for every
// number from the value's minimum to its maximum, each labelled with the text the value gives
// that number, and selects the row of the current value; clicking a row sets the value. Its
// content is a skin-built table of one column made from the template "UListBoxTableView" (a
// built-in one when the skin has none).

#include "gui/controls/UControl.h"

namespace Quillmark {

class UListBoxTableViewController;
namespace TableView {
class ITableViewController;
}

class UListBox : public UControl
{
public:
	SW_OBJECT_CLASS(UListBox, UControl)
	SW_CLASS_RECORD

	// Ranges of more rows show none.
	static constexpr int64 kMaxRows = 100000;

	// Without a value the control base makes its own.
	UListBox(const Rect& rect = Rect(), const char16* name = nullptr, Binding::Value* value = nullptr);
	~UListBox() override;

	CmObject* clone() const override { return nullptr; }

	void update(CmObject* changed, int32 message) override;
	// The table shows the value's row once it is in a window.
	bool attached(UView* parent) override;
	// The wheel never changes the value: every "Wheel" message is taken as handled.
	int32 notify(FMessage* message) override;

	// The table's controller (borrowed).
	TableView::ITableViewController* getTableController() const;
	// The rows the list shows now.
	int32 countRows() const;
	// The table view inside, null when none could be made.
	UView* getTableView() const { return getChild(0); }

	// The templates used when the skin has none of these names.
	static const char8* builtInTemplates();

private:
	UListBoxTableViewController* controller;
};

} // namespace Quillmark
