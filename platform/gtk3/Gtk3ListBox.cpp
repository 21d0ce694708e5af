/*
 * Shows the data source's rows in a GTK tree view and reports the user's selection and activation
 * to the listener. reloadData copies the texts into the list store as UTF-8, and the row queries
 * then read that store, not the source. GTK sends the same "changed" signal for selections made by
 * code and by the user, so the code blocks the handler around its own changes and records the
 * outcome in knownRow. selectionChanged compares against that field and stays silent when the row
 * is the same. Any new code that moves the selection has to keep knownRow in step.
 */
#include "platform/gtk3/Gtk3ListBox.h"

#include "platform/flatcanvas/IFontFace.h"
#include "platform/gtk3/Gtk3TextUnits.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

namespace Quillmark::UI::Platform::Gtk3 {

// GTK calls plain functions with a user pointer, so these static members lead back into the
// object's private handlers.
struct Gtk3ListBoxSignals
{
	static void changed(GtkTreeSelection*, gpointer self) { static_cast<Gtk3ListBox*>(self)->selectionChanged(); }
	static void activated(GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*, gpointer self)
	{
		static_cast<Gtk3ListBox*>(self)->activated();
	}
};

tresult Gtk3StackString::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IStringResult::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IStringResult*>(this);
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

// The text is converted and stored during the call, so the source's buffer is not needed
// afterwards. A null value counts as length 0 whatever length was passed.
tresult Gtk3StackString::setText(const char16* value, uint32 length)
{
	utf8FromUnitsInto(text, value, value ? length : 0);
	return ResultOk;
}

Gtk3ListBox::Gtk3ListBox()
{
	// One string column, read by the renderer through the "text" attribute bound to column 0
	// below.
	rows = gtk_list_store_new(1, G_TYPE_STRING);
	GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
	gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
	gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_NONE);
	GtkWidget* tree = gtk_tree_view_new_with_model(GTK_TREE_MODEL(rows));
	gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(tree), false);
	gtk_tree_view_set_enable_search(GTK_TREE_VIEW(tree), false);
	renderer = gtk_cell_renderer_text_new();
	GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes("", renderer, "text", 0, nullptr);
	gtk_tree_view_append_column(GTK_TREE_VIEW(tree), column);
	gtk_container_add(GTK_CONTAINER(scrolled), tree);
	setWidget(scrolled, tree);
	GtkTreeSelection* rowSelection = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree));
	gtk_tree_selection_set_mode(rowSelection, GTK_SELECTION_BROWSE);
	selection = rowSelection;
	// The handler's id is kept because selectQuietly and reloadData block exactly this connection.
	selectionHandler = connectSignal(rowSelection, "changed", G_CALLBACK(Gtk3ListBoxSignals::changed));
	connectSignal(tree, "row-activated", G_CALLBACK(Gtk3ListBoxSignals::activated));
}

Gtk3ListBox::~Gtk3ListBox()
{
	// The signals go first, so that taking the widgets and rows down cannot call back into an
	// object that is being destroyed.
	disconnectSignals();
	listener = nullptr;
	dataSource = nullptr;
	if(rows)
		g_object_unref(rows);
	rows = nullptr;
}

tresult Gtk3ListBox::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IListBox::iid || iid == FUnknown::iid)
		return answer(static_cast<IListBox*>(this), object);
	return Gtk3ControlBase::queryInterface(iid, object);
}

tresult Gtk3ListBox::focusChanged(bool gained)
{
	if(gained)
		gtk_widget_grab_focus(getTreeView());
	return ResultOk;
}

// A null source is allowed and leaves the list empty. Rows appear at once, since the reload
// happens within this call.
tresult Gtk3ListBox::setDataSource(IListBoxDataSource* source)
{
	dataSource = source;
	return reloadData();
}

// The listener is also handed to the base class, so both places must change together.
tresult Gtk3ListBox::setListener(IListBoxListener* newListener)
{
	listener = newListener;
	setControlListener(newListener);
	return ResultOk;
}

// Applies family, size, weight and style to the renderer, then measures a line to set the row
// height. A font that offers no IFontFace is refused before anything changes; a missing family
// name or an unusable size is just left out of the description.
tresult Gtk3ListBox::setFont(FUnknown* font)
{
	if(!font)
		return ResultInvalidArgument;
	Graphics::IFontFace* face = nullptr;
	if(font->queryInterface(Graphics::IFontFace::iid, reinterpret_cast<void**>(&face)) != ResultOk || !face)
		return ResultInvalidArgument;
	Graphics::IFontDescription* description = face->getDescription();
	const char16* family = description ? description->getFamilyName() : nullptr;
	size_t length = 0;
	// The family name is zero-terminated UTF-16; the bound stops the count at 1024 units.
	while(family && family[length] && length < 1024)
		length++;
	PangoFontDescription* pango = pango_font_description_new();
	const std::string name = family ? utf8FromUnits(family, length) : std::string();
	if(!name.empty())
		pango_font_description_set_family(pango, name.c_str());
	const float size = face->getSize();
	// Pango counts sizes in 1/1024 steps, so 12 becomes 12288. The finite test and the cap at 1000
	// keep the conversion to an integer in range.
	if(std::isfinite(size) && size > 0)
		pango_font_description_set_size(pango, gint(std::min(size, 1000.0f) * PANGO_SCALE));
	const int32 flags = face->getFlags();
	pango_font_description_set_weight(pango, (flags & Graphics::kFaceBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
	pango_font_description_set_style(pango, (flags & Graphics::kFaceItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
	face->release();
	// The renderer's property keeps its own copy of the description, which is why it can be freed
	// further down.
	g_object_set(renderer, "font-desc", pango, nullptr);
	gchar* text = pango_font_description_to_string(pango);
	fontName = text ? text : "";
	g_free(text);
	// The row is as high as a line of the font, with a little air.
	PangoLayout* layout = gtk_widget_create_pango_layout(getTreeView(), "Xg");
	pango_layout_set_font_description(layout, pango);
	int width = 0;
	int height = 0;
	pango_layout_get_pixel_size(layout, &width, &height);
	g_object_unref(layout);
	pango_font_description_free(pango);
	rowHeight = height + 4;
	gtk_cell_renderer_set_fixed_size(renderer, -1, rowHeight);
	gtk_tree_view_columns_autosize(GTK_TREE_VIEW(getTreeView()));
	return ResultOk;
}

int32 Gtk3ListBox::getRowCount() const
{
	return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(rows), nullptr);
}

int32 Gtk3ListBox::getSelectedRow() const
{
	GtkTreeIter iter;
	if(!gtk_tree_selection_get_selected(GTK_TREE_SELECTION(selection), nullptr, &iter))
		return -1;
	GtkTreePath* path = gtk_tree_model_get_path(GTK_TREE_MODEL(rows), &iter);
	// The list is flat, so the path's first index is the row number. The indices belong to the
	// path and must be read before it is freed.
	const int32 row = path ? gtk_tree_path_get_indices(path)[0] : -1;
	if(path)
		gtk_tree_path_free(path);
	return row;
}

std::string Gtk3ListBox::getRowText(int32 row) const
{
	GtkTreeIter iter;
	if(row < 0 || !gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(rows), &iter, nullptr, row))
		return {};
	gchar* text = nullptr;
	// gtk_tree_model_get returns a newly allocated copy of the string, hence the g_free after it
	// is taken over.
	gtk_tree_model_get(GTK_TREE_MODEL(rows), &iter, 0, &text, -1);
	std::string out = text ? text : "";
	g_free(text);
	return out;
}

tresult Gtk3ListBox::scrollRowToVisible(uint32 row)
{
	// A row past the end is ignored with ResultOk here, while selectRow refuses it.
	if(row >= uint32(getRowCount()))
		return ResultOk;
	GtkTreePath* path = gtk_tree_path_new_from_indices(gint(row), -1);
	gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(getTreeView()), path, nullptr, false, 0, 0);
	gtk_tree_path_free(path);
	return ResultOk;
}

// Selects a row without telling the listener. A row outside the list changes no selection, but the
// handler is still unblocked and knownRow still read afresh, so the block count stays balanced.
void Gtk3ListBox::selectQuietly(int32 row)
{
	GtkTreeIter iter;
	g_signal_handler_block(selection, selectionHandler);
	if(row >= 0 && gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(rows), &iter, nullptr, row))
	{
		GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
		// The cursor follows, so that the keys move on from the selected row.
		gtk_tree_view_set_cursor(GTK_TREE_VIEW(getTreeView()), path, nullptr, false);
		gtk_tree_selection_select_iter(GTK_TREE_SELECTION(selection), &iter);
		gtk_tree_path_free(path);
	}
	g_signal_handler_unblock(selection, selectionHandler);
	// Recorded from the view and not from the argument, so a later "changed" signal for this row
	// is recognised as old news.
	knownRow = getSelectedRow();
}

tresult Gtk3ListBox::selectRow(uint32 row)
{
	// A row given as a negative number is past every count.
	if(row >= uint32(getRowCount()))
		return ResultInvalidArgument;
	if(int32(row) == getSelectedRow())
		return ResultOk;
	selectQuietly(int32(row));
	return ResultOk;
}

// Rebuilds every row from the source and keeps the selection by position, not by text. The former
// row is read first, because clearing the store loses it.
tresult Gtk3ListBox::reloadData()
{
	const int32 selected = getSelectedRow();
	// The local reference keeps the source alive through the loop, even if one of its callbacks
	// sets another source.
	IPtr<IListBoxDataSource> source = dataSource;
	uint32 count = 0;
	if(source)
		source->getRowCount(this, count);
	// A count that reads as negative is none.
	if(count > uint32(INT32_MAX))
		count = 0;
	g_signal_handler_block(selection, selectionHandler);
	// Filled detached from the view: the view does not lay out every row as it comes.
	GtkTreeView* tree = GTK_TREE_VIEW(getTreeView());
	// Setting the view's model to null drops the view's reference; this extra one holds the store
	// across the refill.
	g_object_ref(rows);
	gtk_tree_view_set_model(tree, nullptr);
	gtk_list_store_clear(rows);
	Gtk3StackString text;
	for(uint32 row = 0; row < count; row++)
	{
		text.text.clear();
		// A failed row becomes an empty one, so row numbers in the view still match those of the
		// source.
		if(source->getRowText(this, row, &text) != ResultOk)
			text.text.clear();
		gtk_list_store_insert_with_values(rows, nullptr, -1, 0, text.text.c_str(), -1);
	}
	gtk_tree_view_set_model(tree, GTK_TREE_MODEL(rows));
	g_object_unref(rows);
	g_signal_handler_unblock(selection, selectionHandler);
	// With row 5 selected before and 3 rows now, row 2 is selected; with none selected before, -1
	// becomes row 0. An empty list has nothing to clamp to.
	if(count > 0)
		selectQuietly(std::clamp<int32>(selected, 0, int32(count) - 1));
	else
		knownRow = -1;
	return ResultOk;
}

void Gtk3ListBox::selectionChanged()
{
	IPtr<IListBoxListener> told = listener;
	// GTK announces a click on the selected row as a change too.
	const int32 row = getSelectedRow();
	if(row == knownRow)
		return;
	// Updated before the listener is looked at, so the field is right even with no listener or no
	// selected row, and a nested change during the callback compares against the new row.
	knownRow = row;
	if(!told || row < 0)
		return;
	// The listener may release this control inside the callback; this reference keeps it alive
	// until the call returns.
	IPtr<IPlugView> held(static_cast<IPlugView*>(this));
	told->onSelectionChanged(this, row);
}

// GTK's "row-activated" also comes from the keyboard, so Enter on a row arrives here and is
// reported as a double click.
void Gtk3ListBox::activated()
{
	IPtr<IListBoxListener> told = listener;
	if(!told)
		return;
	IPtr<IPlugView> held(static_cast<IPlugView*>(this));
	// The selected row, wherever the double click was.
	told->onDoubleClick(this, getSelectedRow());
}

} // namespace Quillmark::UI::Platform::Gtk3
