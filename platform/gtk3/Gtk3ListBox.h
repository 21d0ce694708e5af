#pragma once
// The GTK list box: a one-column GtkTreeView without header in a GtkScrolledWindow, one text
// row per entry of the data source, filled at reloadData (the count, then each row's text),
// with exactly one selected row (browse selection). The user's selection and double click
// (the selected row) go to the listener; the selections that the toolkit makes tell nobody.

#include "platform/gtk3/Gtk3ControlBase.h"

#include <string>

typedef struct _GtkListStore GtkListStore;
typedef struct _GtkCellRenderer GtkCellRenderer;

namespace Quillmark::UI::Platform::Gtk3 {

// Receives one row's text from the data source, on the stack for one call.
class Gtk3StackString : public IStringResult
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult setText(const char16* text, uint32 length) override;

	// UTF-8 for GTK.
	std::string text;
};

class Gtk3ListBox : public Gtk3ControlBase, public IListBox
{
public:
	Gtk3ListBox();

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return Gtk3ControlBase::addRef(); }
	uint32 release() override { return Gtk3ControlBase::release(); }

	// ---- IPlugView: the focus goes to the rows ----
	tresult focusChanged(bool gained) override;

	// ---- IListBox ----
	tresult setDataSource(IListBoxDataSource* source) override;
	tresult setListener(IListBoxListener* listener) override;
	// A face of the drawing layer: the rows' font and height.
	tresult setFont(FUnknown* font) override;
	tresult scrollRowToVisible(uint32 row) override;
	// 2 for a row at or past the count (a negative one too).
	tresult selectRow(uint32 row) override;
	tresult reloadData() override;

	// ---- for the tests ----
	int32 getRowCount() const;
	// -1 when none is selected.
	int32 getSelectedRow() const;
	std::string getRowText(int32 row) const;
	int32 getRowHeight() const { return rowHeight; }
	GtkWidget* getTreeView() const { return getFocusWidget(); }
	// The rows' font as GTK reads it ("Sans Bold 12").
	std::string getFontName() const { return fontName; }

protected:
	~Gtk3ListBox() override;

private:
	void selectionChanged();
	void activated();
	void selectQuietly(int32 row);

	friend struct Gtk3ListBoxSignals;

	IPtr<IListBoxListener> listener;
	IPtr<IListBoxDataSource> dataSource;
	GtkListStore* rows = nullptr; // one reference
	GtkCellRenderer* renderer = nullptr; // the column's
	void* selection = nullptr; // the tree view's GtkTreeSelection
	unsigned long selectionHandler = 0;
	int32 knownRow = -1; // the selected row the listener knows of
	int32 rowHeight = -1;
	std::string fontName;
};

} // namespace Quillmark::UI::Platform::Gtk3
