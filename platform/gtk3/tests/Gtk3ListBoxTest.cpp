/*
 * Drives the GTK list box through one recording object that is both its data source and its
 * listener. Rows are put into that object, pulled by the list when the source is set or reloaded,
 * and read back from the list, while notifications are kept as lines of text in the order they
 * came. Changing the rows alone does not reach the list: a reload has to follow. The tests need a
 * display, and the one with clicks also embeds the list in a window.
 */
#include "platform/gtk3/Gtk3ListBox.h"
#include "platform/gtk3/tests/Gtk3ControlTestSupport.h"
#include "platform/gtk3/tests/Gtk3TestFontFace.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3ListBoxTesting {

using std::chrono::milliseconds;

// The toolkit's side: the rows, and what the list box told it.
class RecordingListSide : public CountedPlatformObject<IListBoxListener, IListBoxDataSource>
{
public:
	// Both interfaces lead to FUnknown, so the cast settles on the listener's, and the object has
	// one identity. Other ids are refused, which the font test uses to pass an object that is no
	// font face.
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == FUnknown::iid)
			return answer(static_cast<IListBoxListener*>(this), object);
		return refuse(object);
	}
	uint32 addRef() override { return CountedPlatformObject::addRef(); }
	uint32 release() override { return CountedPlatformObject::release(); }
	void onFocusChanged(IPlugView*, bool focused) override { heard.add(focused ? "focus 1" : "focus 0"); }
	void onSelectionChanged(IListBox*, int32 row) override { heard.add("selected " + std::to_string(row)); }
	void onDoubleClick(IListBox*, int32 row) override { heard.add("double " + std::to_string(row)); }
	// The count is answered from its own field and not from the rows, so a test can give a count
	// that does not match them.
	tresult getRowCount(IListBox*, uint32& count) override
	{
		count = countAnswer;
		return ResultOk;
	}
	tresult getRowText(IListBox*, uint32 row, IStringResult* text) override
	{
		// The text "(fails)" marks a row whose answer is a failure; a row past the end fails too
		// instead of reading outside the vector.
		if(row >= rows.size() || rows[row] == u"(fails)")
			return ResultFalse;
		return text->setText(rows[row].data(), uint32(rows[row].size()));
	}

	std::vector<std::u16string> rows;
	uint32 countAnswer = 0;
	Gtk3Testing::Heard heard;
};

class Gtk3ListBoxTest : public Gtk3Testing::Gtk3ControlTest
{
protected:
	void fill(std::vector<std::u16string> rows)
	{
		side->rows = std::move(rows);
		side->countAnswer = uint32(side->rows.size());
	}
	// The point of a row in the tree view.
	void rowPoint(int32 row, int& x, int& y)
	{
		// The cell area is in the coordinates of the tree's bin window, while the click takes
		// widget coordinates, hence the conversion. The point is 10 pixels into the cell at half
		// its height: a cell at y 40 with height 20 gives y 50 before converting.
		GdkRectangle cell;
		GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
		GtkTreeView* tree = GTK_TREE_VIEW(list->getTreeView());
		gtk_tree_view_get_cell_area(tree, path, gtk_tree_view_get_column(tree, 0), &cell);
		gtk_tree_path_free(path);
		gtk_tree_view_convert_bin_window_to_widget_coords(tree, cell.x + 10, cell.y + cell.height / 2, &x, &y);
	}

	// Declared before the list, so the fixture lets go of it after the list.
	IPtr<RecordingListSide> side = owned(new RecordingListSide);
	IPtr<Gtk3ListBox> list = owned(new Gtk3ListBox);
};

} // namespace Gtk3ListBoxTesting

using namespace Gtk3ListBoxTesting;

TEST_F(Gtk3ListBoxTest, RowsComeFromTheDataSourceAtEachReload)
{
	SW_GTK3_REQUIRE_DISPLAY();
	EXPECT_EQ(list->getRowCount(), 0);
	fill({u"One", u"(fails)", u"Thr\u00e9e"});
	// Set before the data source, so that a notification sent by the first load would be recorded.
	list->setListener(side);
	EXPECT_EQ(list->setDataSource(side), ResultOk);
	ASSERT_EQ(list->getRowCount(), 3);
	EXPECT_EQ(list->getRowText(0), "One");
	// A row whose text fails is empty.
	EXPECT_EQ(list->getRowText(1), "");
	// The literal is split because a hex escape takes all hex digits that follow: the final e
	// would otherwise become part of \xA9.
	EXPECT_EQ(list->getRowText(2), "Thr\xC3\xA9" "e");
	// Browse selection: one row is always selected, and the reload said nothing of it.
	EXPECT_EQ(list->getSelectedRow(), 0);
	EXPECT_TRUE(side->heard.lines.empty());

	// A count that reads as negative is none.
	side->countAnswer = 0xFFFFFFFF;
	// 0xFFFFFFFF is -1 as an int32. The three strings are still there, so the empty list follows
	// from the count alone.
	list->reloadData();
	EXPECT_EQ(list->getRowCount(), 0);
	EXPECT_EQ(list->getSelectedRow(), -1);
	// The selection survives a reload where it can.
	fill({u"a", u"b", u"c"});
	list->reloadData();
	list->selectRow(2);
	fill({u"a", u"b", u"c", u"d"});
	list->reloadData();
	EXPECT_EQ(list->getSelectedRow(), 2);
	fill({u"a"});
	list->reloadData();
	// Row 2 no longer exists among one row, so the selection falls to row 0 and not to none.
	EXPECT_EQ(list->getSelectedRow(), 0);
	EXPECT_TRUE(side->heard.lines.empty());
	list->setDataSource(nullptr);
	EXPECT_EQ(list->getRowCount(), 0);
}

TEST_F(Gtk3ListBoxTest, SelectRowChecksTheRowAndTellsNobody)
{
	SW_GTK3_REQUIRE_DISPLAY();
	fill({u"a", u"b", u"c"});
	list->setListener(side);
	list->setDataSource(side);
	struct Case
	{
		uint32 row;
		tresult result;
		int32 selected;
	};
	// The cases build on one another: 3 is one past the last row and uint32(-1) is 4294967295, and
	// both are refused with row 1 still selected from the case before. Selecting row 1 twice
	// succeeds both times.
	const Case cases[] = {{1, ResultOk, 1}, {1, ResultOk, 1}, {3, ResultInvalidArgument, 1},
	                      {uint32(-1), ResultInvalidArgument, 1}, {0, ResultOk, 0}, {2, ResultOk, 2}};
	for(const Case& test : cases)
	{
		EXPECT_EQ(list->selectRow(test.row), test.result) << test.row;
		EXPECT_EQ(list->getSelectedRow(), test.selected) << test.row;
	}
	EXPECT_TRUE(side->heard.lines.empty());
	EXPECT_EQ(list->scrollRowToVisible(2), ResultOk);
	// Unlike selecting, scrolling to a row that does not exist is answered with ResultOk.
	EXPECT_EQ(list->scrollRowToVisible(99), ResultOk);
}

TEST_F(Gtk3ListBoxTest, ClicksSelectAndADoubleClickReportsTheSelectedRow)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	fill({u"Alpha", u"Beta", u"Gamma", u"Delta"});
	list->setListener(side);
	list->setDataSource(side);
	ASSERT_NE(embed(list, {{20, 20}, {200, 150}}), nullptr);
	shot("list-box");
	int x = 0;
	int y = 0;
	// Taken after embedding, since the cell has its final place only once the tree is laid out.
	rowPoint(2, x, y);
	clickAt(list->getTreeView(), x, y);
	EXPECT_EQ(side->heard.count("focus 1"), 1);
	EXPECT_EQ(side->heard.last(), "selected 2");
	EXPECT_EQ(list->getSelectedRow(), 2);
	clickAt(list->getTreeView(), x, y, 2);
	EXPECT_EQ(side->heard.last(), "double 2");
	// The double click falls on the row already selected, so it adds no second selection line.
	EXPECT_EQ(side->heard.count("selected 2"), 1);
	// The toolkit moves the selection: a double click reports that row.
	list->selectRow(3);
	// The signal carries the path of row 0 while row 3 is selected; the answer 3 shows that the
	// report follows the selection and not the path.
	g_signal_emit_by_name(list->getTreeView(), "row-activated", gtk_tree_path_new_first(), nullptr);
	EXPECT_EQ(side->heard.last(), "double 3");
	list->setListener(nullptr);
	list->setDataSource(nullptr);
}

TEST_F(Gtk3ListBoxTest, TheFontSetsTheRowsAndTheirHeight)
{
	SW_GTK3_REQUIRE_DISPLAY();
	fill({u"a"});
	list->setDataSource(side);
	EXPECT_EQ(list->setFont(nullptr), ResultInvalidArgument);
	IPtr<Gtk3Testing::TestFontFace> small = owned(new Gtk3Testing::TestFontFace(u"Sans", 8, 0));
	IPtr<Gtk3Testing::TestFontFace> large = owned(new Gtk3Testing::TestFontFace(u"Serif", 24, Graphics::kFaceBold));
	ASSERT_EQ(list->setFont(static_cast<Graphics::IFontFace*>(small.get())), ResultOk);
	const int32 smallRows = list->getRowHeight();
	ASSERT_EQ(list->setFont(static_cast<Graphics::IFontFace*>(large.get())), ResultOk);
	// Only the difference is checked, as the pixel heights depend on the fonts and the resolution
	// of the display.
	EXPECT_GT(list->getRowHeight(), smallRows + 10);
	EXPECT_EQ(list->getFontName(), "Serif Bold 24");
	// Something that is no face keeps everything.
	EXPECT_EQ(list->setFont(static_cast<IListBoxListener*>(side.get())), ResultInvalidArgument);
	EXPECT_EQ(list->getFontName(), "Serif Bold 24");
}

} // namespace Quillmark::UI::Platform::Gtk3
