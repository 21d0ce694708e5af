/*
 * Checks the list box, which shows the range of a value as table rows and keeps the selected row
 * and the value's number in step. Most checks attach a recording table to the box's controller:
 * the controller pushes row count, selection mode and selection into it, and the tests call the
 * controller back as a table would. The last test uses the real table in a headless window, and
 * reads pixels to see which row is highlighted before and after a click.
 */
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "gui/controls/UListBox.h"
#include "gui/lists/table/ITableViewController.h"
#include "gui/lists/table/TableViewUIWizardIntegration.h"
#include "gui/lists/table/RowView.h"
#include "gui/lists/table/UIWizardTableViewDelegate.h"
#include "gui/view/UScrollView.h"
#include "base/values/IntValue.h"
#include "gui/values/StringListValue.h"
#include "base/values/StringValue.h"
#include "gui/view/UScheme.h"

#include <limits>
#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting::ListBoxTesting {

// A null text pointer becomes an empty string, since a std::string must not be built from null.
std::string text8Of(const String& text)
{
	String copy(text);
	return copy.text8() ? std::string(copy.text8()) : std::string();
}

// Stands in for the table: records what the controller pushes.
class RecordingTable : public TableView::ITableView, public TableView::ITableViewSetupAccessor
{
public:
	// Runs the function at once with this object as the accessor, and answers ResultOk only if a
	// setter reported a change. Pushing the row count 3 twice gives ResultOk, then ResultFalse.
	int32 changeSetup(void* context, SetupFunction function) override
	{
		changedNow = false;
		function(context, *this);
		return changedNow ? ResultOk : ResultFalse;
	}
	int32 reloadData() override
	{
		reloads++;
		return ResultOk;
	}
	int32 setSelection(TableView::RowList rows) override
	{
		// Replaces the former selection, so an empty list of rows clears it.
		selection.assign(rows.rows, rows.rows + rows.count);
		return ResultOk;
	}
	int32 saveState(IAttributes&) override { return ResultOk; }
	int32 restoreState(IAttributes&) override { return ResultOk; }

	int32 setRowCount(int32 count) override
	{
		// Added to the flag rather than assigned, so that an unchanged count does not hide a
		// change made earlier in the same setup.
		changedNow |= count != rowCount;
		rowCount = count;
		return ResultOk;
	}
	int32 clearRowRanges() override { return ResultOk; }
	int32 addRowRange(uint32, uint64, bool, bool, double) override { return ResultOk; }
	int32 setColumnVisible(uint64, bool) override { return ResultOk; }
	int32 setColumnWidth(uint64, double) override { return ResultOk; }
	// Counts as a change even when the mode is the same, and keeps the history, so that a mode
	// pushed once too often shows up in the tests.
	int32 setSelectionMode(TableView::SelectionMode mode) override
	{
		modes.push_back(mode);
		changedNow = true;
		return ResultOk;
	}

	// No real count, so that a first push of 0 rows also counts as a change.
	int32 rowCount = -1;
	int32 reloads = 0;
	bool changedNow = false;
	std::vector<uint32> selection;
	std::vector<int32> modes;
};

class ListBoxTest : public HeadlessTest
{
protected:
	// The program registers the table elements at start-up; the list box's templates are read
	// with them.
	void SetUp() override
	{
		HeadlessTest::SetUp();
		TableView::installUIWizardIntegration();
	}
	// The text the controller hands out for a row, or its answer in brackets when it refuses.
	static std::string rowText(UListBox& box, uint32 row, uint64 column = 0, int32 index = 0)
	{
		FUnknown* value = nullptr;
		if(const int32 answer = box.getTableController()->getCellValue(row, column, index, value); answer != ResultOk)
			return "<" + std::to_string(answer) + ">";
		// The static cast is unchecked and relies on the controller handing out an FObject. A null
		// value or one of another type ends in the "<?>" answer.
		auto* text = dynamic_cast<Binding::StringValue*>(static_cast<FObject*>(value));
		if(!text)
			return "<?>";
		String result;
		text->toString(result);
		return text8Of(result);
	}
	// The controller fills the table on attaching, so the tests can read count, mode and selection
	// right afterwards.
	void attach(UListBox& box)
	{
		box.getTableController()->attach(&table);
	}
	void detach(UListBox& box) { box.getTableController()->detach(&table); }

	// A member of the fixture, so it outlives the list boxes that the tests hold as locals.
	RecordingTable table;
};

// Three strings give the numbers 0 to 2, hence three rows, and the value 1 selects row 1. Row 3, a
// second column and a second value index are outside the table and are refused.
TEST_F(ListBoxTest, RowsFollowTheValuesRangeAndSelectItsNumber)
{
	IPtr<Binding::StringListValue> list = owned(new Binding::StringListValue);
	for(const char16* text : {u"One", u"Two", u"Three"})
		list->addString(text);
	list->setValue(1);
	IPtr<UListBox> box = owned(new UListBox(Rect(0, 0, 100, 80), u"list", list));
	attach(*box);
	EXPECT_EQ(box->countRows(), 3);
	EXPECT_EQ(table.rowCount, 3);
	EXPECT_EQ(table.selection, std::vector<uint32>{1});
	EXPECT_EQ(table.modes, std::vector<int32>{TableView::kSelectSinglePreventEmpty});
	EXPECT_EQ(rowText(*box, 0), "One");
	EXPECT_EQ(rowText(*box, 2), "Three");
	EXPECT_EQ(rowText(*box, 3), "<2>");
	EXPECT_EQ(rowText(*box, 0, 1), "<2>");
	EXPECT_EQ(rowText(*box, 0, 0, 1), "<2>");

	// A single selected row sets the value; none or several change nothing.
	uint32 two = 2;
	// Stands for the user selecting a row: the controller writes the row's number into the value.
	box->getTableController()->selectionChanged({&two, 1});
	EXPECT_EQ(list->getValue(), 2);
	uint32 both[] = {0, 1};
	box->getTableController()->selectionChanged({both, 2});
	box->getTableController()->selectionChanged({nullptr, 0});
	EXPECT_EQ(list->getValue(), 2);
	detach(*box);
}

// Row and number differ by the minimum: in the range 5 to 7 there are 7 - 5 + 1 = 3 rows, and row
// 1 stands for 6.
TEST_F(ListBoxTest, RangesGrowShrinkAndDisableTheSelection)
{
	IPtr<Binding::IntValue> number = owned(new Binding::IntValue(5, 7));
	number->setValue(5);
	IPtr<UListBox> box = owned(new UListBox(Rect(0, 0, 100, 80), u"numbers", number));
	attach(*box);
	EXPECT_EQ(box->countRows(), 3);
	EXPECT_EQ(rowText(*box, 1), "6");
	uint32 second = 1;
	box->getTableController()->selectionChanged({&second, 1});
	EXPECT_EQ(number->getValue(), 6);

	number->setMax(20);
	// Called directly, so the check does not depend on when the value's own notification arrives.
	box->update(number.get(), 1);
	EXPECT_EQ(box->countRows(), 16);
	EXPECT_EQ(table.rowCount, 16);
	// The value 6 is still inside the range 5 to 6, as its last row, so the selection expected
	// further down is row 1.
	number->setMax(6);
	box->update(number.get(), 1);
	EXPECT_EQ(box->countRows(), 2);

	// Disabled: no selection and no selecting; enabled again, the mode comes back once.
	number->setEnabled(false);
	box->update(number.get(), 1);
	EXPECT_TRUE(table.selection.empty());
	EXPECT_EQ(table.modes.back(), TableView::kSelectNone);
	number->setEnabled(true);
	box->update(number.get(), 1);
	// The second update changes nothing, and the history of modes must not grow by it.
	box->update(number.get(), 1);
	EXPECT_EQ(table.modes, (std::vector<int32>{TableView::kSelectSinglePreventEmpty, TableView::kSelectNone,
	                                           TableView::kSelectSinglePreventEmpty}));
	EXPECT_EQ(table.selection, std::vector<uint32>{1});

	// The wheel never changes the value.
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", 3.0);
	// The message is answered as handled although the value stays the same.
	EXPECT_EQ(box->notify(wheel), 1);
	EXPECT_EQ(number->getValue(), 6);
	detach(*box);
}

TEST_F(ListBoxTest, EdgeRangesAndAListBoxThatIsGone)
{
	// An empty string list (-1 to -1) shows one empty row; no value means 0 to 100.
	IPtr<Binding::StringListValue> empty = owned(new Binding::StringListValue);
	IPtr<UListBox> emptyBox = owned(new UListBox(Rect(0, 0, 100, 80), u"empty", empty));
	attach(*emptyBox);
	EXPECT_EQ(emptyBox->countRows(), 1);
	EXPECT_EQ(rowText(*emptyBox, 0), "");
	detach(*emptyBox);
	IPtr<UListBox> plain = owned(new UListBox(Rect(0, 0, 100, 80), u"plain", nullptr));
	attach(*plain);
	// Both ends count, so 0 to 100 makes 101 rows.
	EXPECT_EQ(plain->countRows(), 101);

	// Ranges wider than the limit, and those whose width passes int32, show no rows.
	IPtr<Binding::IntValue> wide =
	    owned(new Binding::IntValue(std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
	IPtr<UListBox> wideBox = owned(new UListBox(Rect(0, 0, 100, 80), u"wide", wide));
	attach(*wideBox);
	EXPECT_EQ(wideBox->countRows(), 0);
	// From 0 to the limit is one row too many. With the maximum one lower, below, the count is
	// exactly the limit and the rows appear.
	IPtr<Binding::IntValue> large = owned(new Binding::IntValue(0, int32(UListBox::kMaxRows)));
	IPtr<UListBox> largeBox = owned(new UListBox(Rect(0, 0, 100, 80), u"large", large));
	attach(*largeBox);
	EXPECT_EQ(largeBox->countRows(), 0);
	large->setMax(int32(UListBox::kMaxRows) - 1);
	largeBox->update(large.get(), 1);
	EXPECT_EQ(largeBox->countRows(), UListBox::kMaxRows);

	// The table may keep the controller after the list box went: it then hands out nothing.
	IPtr<TableView::ITableViewController> kept(emptyBox->getTableController());
	emptyBox.reset();
	FUnknown* value = nullptr;
	EXPECT_EQ(kept->getCellValue(0, 0, 0, value), ResultInvalidArgument);
	// The controller must not reach for the list box here; the call has to return without effect.
	kept->selectionChanged({nullptr, 0});

	EXPECT_EQ(plain->clone(), nullptr);
	EXPECT_TRUE(plain->isTypeOf("UControl"));
	EXPECT_STREQ(plain->isA(), "UListBox");
	IPtr<UScheme> scheme = owned(new UScheme);
	IPtr<UView> made = owned(scheme->createControl(9, Rect(0, 0, 50, 50), 0, nullptr, u"made"));
	EXPECT_TRUE(made && made->isTypeOf("UListBox"));
}

// Row 1 is chosen at the start, so that a plain row lies above the highlighted one; the measuring
// below relies on that.
TEST_F(ListBoxTest, AShownListBoxHighlightsTheChosenRowAndClicksChooseRows)
{
	IPtr<Binding::StringListValue> list = owned(new Binding::StringListValue);
	for(const char16* text : {u"One", u"Two", u"Three"})
		list->addString(text);
	list->setValue(1);
	IPtr<UWindow> shown = owned(new UWindow(Rect(40, 40, 240, 160), 0, u"list box"));
	auto* box = new UListBox(Rect(10, 10, 170, 110), u"list", list);
	ASSERT_NE(box->getTableView(), nullptr) << "the built-in template makes the table";
	EXPECT_STREQ(box->getTableView()->isA(), "TableViewSceneArea");
	// The table fills the list box from its own origin: 170 - 10 = 160 wide and 110 - 10 = 100
	// high.
	EXPECT_EQ(box->getTableView()->getFrameRect(), Rect(0, 0, 160, 100));
	EXPECT_EQ(box->getTableView()->getAttachFlags(), uint32(UView::kAttachMask));
	// The window takes over the reference from new, so the plain pointer is valid until the window
	// is closed at the end.
	shown->addView(IPtr<UView>(owned(static_cast<UView*>(box))));
	shown->open();
	controller->flush();
	controller->processAll();
	controller->flush();
	HeadlessWindow* platform = platformOf(*shown);
	ASSERT_NE(platform, nullptr);
	savePicture(platform, "listbox.png");
	EXPECT_EQ(box->countRows(), 3);
	EXPECT_EQ(list->getValue(), 1) << "showing the table keeps the value";

	// The rows are of equal height from the top: find the one drawn differently from the rest.
	// Right of the texts, inside the one column.
	auto rowColour = [&](int32 y) { return platform->pixelAt(10 + 95 + 0.5, y + 0.5); };
	int32 rowHeight = 0;
	uint32 plain = rowColour(11);
	// Walks down from the first row until the colour changes, which is the top of the second row.
	// If that is at y = 30, the height is 30 - 10 = 20.
	for(int32 y = 11; y < 110 && !rowHeight; y++)
		if(rowColour(y) != plain)
			rowHeight = y - 10;
	ASSERT_GT(rowHeight, 0) << "the second row, the chosen one, stands out";
	// The middle of the second row; with a height of 20 this is y = 40, and the third row's middle
	// is y = 60.
	uint32 highlight = rowColour(10 + rowHeight + rowHeight / 2);
	EXPECT_NE(highlight, plain);
	EXPECT_EQ(rowColour(10 + 2 * rowHeight + rowHeight / 2), plain);

	// A click on the third row chooses it.
	controller->postClick(platform, 60, 10 + 2 * rowHeight + rowHeight / 2);
	controller->processAll();
	controller->flush();
	EXPECT_EQ(list->getValue(), 2);
	// The highlight has moved: the third row now has the colour measured on the second, and the
	// second is plain again.
	EXPECT_EQ(rowColour(10 + 2 * rowHeight + rowHeight / 2), highlight);
	EXPECT_EQ(rowColour(10 + rowHeight + rowHeight / 2), plain);
	shown->closeAndRelease();
}

} // namespace Quillmark::HeadlessTesting::ListBoxTesting
