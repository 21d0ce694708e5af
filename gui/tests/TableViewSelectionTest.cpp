// The table view's row selection controllers: single and multi clicks, drag arming, keys,
// the row count, and the Select All and Select None actions.

#include "TableViewTestSupport.h"

#include "gui/lists/table/RowSelectionController.h"

namespace Quillmark::TableViewTesting {
namespace {

using TableView::createRowSelectionController;

class TableViewSelectionTest : public TableTest
{
protected:
	void install(int32 kind, TableView::BaseSelectionController::IsSelectable selectable = {})
	{
		controller_ = hold(createRowSelectionController(kind, delegate.get(), std::move(selectable)));
		ASSERT_TRUE(controller_);
		delegate->setSelectionController(controller_.get());
	}
	TableView::IRowSelectionController* selection() { return controller_.get(); }
	int32 click(uint32 row, uint8 modifiers = 0)
	{
		UI::MouseEvent down = mouse(10, row * 20.0 + 5, UI::MouseEvent::kLeftButton, modifiers);
		int32 result = delegate->onCellMouseDown({row, 0}, down);
		UI::MouseEvent up = down;
		up.consumed = 0;
		delegate->onCellMouseUp({row, 0}, up);
		return result;
	}
	const std::vector<uint32>& selected() const { return delegate->getSelectedRows(); }

	// Owned through the helper: IRowSelectionController is an IReference.
	struct Holder
	{
		Holder() = default;
		Holder(TableView::IRowSelectionController* object) : object(object) {}
		Holder(Holder&& other) noexcept : object(other.object) { other.object = nullptr; }
		Holder& operator=(Holder&& other) noexcept
		{
			std::swap(object, other.object);
			return *this;
		}
		~Holder()
		{
			if(object)
				object->release();
		}
		TableView::IRowSelectionController* get() const { return object; }
		explicit operator bool() const { return object != nullptr; }
		TableView::IRowSelectionController* object = nullptr;
	};
	static Holder hold(TableView::IRowSelectionController* object) { return Holder(object); }

	Holder controller_;
};

TEST_F(TableViewSelectionTest, ASingleSelectionHoldsOneRowAndCommandEmptiesIt)
{
	build({100}, 10);
	show();
	install(0);
	EXPECT_EQ(click(3), TableView::kConsumed);
	EXPECT_EQ(selected(), std::vector<uint32>{3});
	EXPECT_EQ(rows()->getSelectedRows(), std::vector<uint32>{3});
	click(5);
	EXPECT_EQ(selected(), std::vector<uint32>{5});
	// Command on the selected row empties the selection, and the release leaves it empty.
	click(5, UI::MouseEvent::kCommand);
	EXPECT_TRUE(selected().empty());
	// With preventEmpty the same click keeps the row.
	install(2);
	click(5);
	click(5, UI::MouseEvent::kCommand);
	EXPECT_EQ(selected(), std::vector<uint32>{5});

	// Keys: up on row 0 answers 1 and changes nothing; page down stops at the last row.
	delegate->setRowSelection({0});
	EXPECT_EQ(delegate->onKey(9), TableView::kNotConsumed);
	EXPECT_EQ(selected(), std::vector<uint32>{0});
	EXPECT_EQ(selection()->onKey(10), TableView::kConsumed);
	EXPECT_EQ(selected(), std::vector<uint32>{1});
	delegate->setRowSelection({8});
	EXPECT_EQ(selection()->onKey(14), TableView::kConsumed);
	EXPECT_EQ(selected(), std::vector<uint32>{9});
	EXPECT_EQ(selection()->onKey(14), TableView::kNotConsumed);
	EXPECT_EQ(selection()->onKey(40), TableView::kKeyNotHandled);
	// Tab is no navigation direction of the controller.
	EXPECT_EQ(selection()->getNextFocusView(rows(), 1), nullptr);
	EXPECT_EQ(selected(), std::vector<uint32>{9});
}

TEST_F(TableViewSelectionTest, AMultiSelectionExtendsWithShiftAndTogglesWithCommand)
{
	build({100}, 10);
	show();
	install(1, [](uint32 row) { return row != 3; });
	// Shift with an empty selection: from the assumed anchor 0 (not added) to the row.
	click(5, UI::MouseEvent::kShift);
	EXPECT_EQ(selected(), (std::vector<uint32>{1, 2, 4, 5}));
	// A row already selected moves to the end: the clicked row is the next anchor.
	click(2, UI::MouseEvent::kShift);
	EXPECT_EQ(selected(), (std::vector<uint32>{1, 5, 4, 2}));
	click(4, UI::MouseEvent::kShift);
	EXPECT_EQ(selected(), (std::vector<uint32>{1, 5, 2, 4}));
	// A row that may not be selected leaves the press to others.
	EXPECT_EQ(click(3), TableView::kNotConsumed);
	click(7, UI::MouseEvent::kCommand);
	EXPECT_EQ(selected(), (std::vector<uint32>{1, 5, 2, 4, 7}));
	click(5, UI::MouseEvent::kCommand);
	EXPECT_EQ(selected(), (std::vector<uint32>{1, 2, 4, 7}));

	// A plain press on a selected row keeps the selection until the release.
	UI::MouseEvent down = mouse(10, 45);
	delegate->onCellMouseDown({2, 0}, down);
	EXPECT_EQ(selected().size(), 4u);
	UI::MouseEvent up = mouse(10, 45);
	delegate->onCellMouseUp({2, 0}, up);
	EXPECT_EQ(selected(), std::vector<uint32>{2});

	// Keys wrap around, also past rows that may not be selected.
	delegate->setRowSelection({0});
	EXPECT_EQ(selection()->onKey(9), TableView::kConsumed);
	EXPECT_EQ(selected(), std::vector<uint32>{9});
	delegate->setRowSelection({2});
	selection()->onKey(10);
	EXPECT_EQ(selected(), std::vector<uint32>{4});
	EXPECT_EQ(rows()->getVisibleRowCount(), 10u);
	selection()->onKey(14);
	EXPECT_EQ(selected(), std::vector<uint32>{0}) << "a page past the end wraps to the top";
}

TEST_F(TableViewSelectionTest, KeysWithoutRowsOrSelectableRowsSelectNothing)
{
	build({100}, 0);
	show();
	install(1);
	EXPECT_EQ(selection()->onKey(10), TableView::kNotConsumed);
	EXPECT_TRUE(selected().empty());
	delegate->getMutableSetup().rowCount = 5;
	delegate->setupChanged();
	install(1, [](uint32) { return false; });
	EXPECT_EQ(selection()->onKey(10), TableView::kNotConsumed);
	EXPECT_TRUE(selected().empty());
	EXPECT_EQ(click(2), TableView::kNotConsumed);
}

TEST_F(TableViewSelectionTest, AShiftClickOnRowZeroWithNothingSelectedAnnouncesNothing)
{
	build({100}, 10);
	show();
	install(1);
	const size_t before = delegate->getSelectedRows().size();
	click(0, UI::MouseEvent::kShift);
	EXPECT_EQ(delegate->getSelectedRows().size(), before);
	// With preventEmpty the only row stays on Command.
	install(3);
	delegate->setRowSelection({6});
	click(6, UI::MouseEvent::kCommand);
	EXPECT_EQ(selected(), std::vector<uint32>{6});
}

// Accepts every drag and counts them.
class DraggingDelegate : public TableView::BasicTableViewDelegate
{
public:
	bool startDrag(const UI::MouseEvent&) override { return ++drags, true; }
	int32 drags = 0;
};

TEST_F(TableViewSelectionTest, ADragArmsOutsideTheSquareAfterTheDelay)
{
	Core::ReferencePtr<DraggingDelegate> dragging = Core::ReferencePtr<DraggingDelegate>::adopt(new DraggingDelegate);
	dragging->getMutableSetup().rowCount = 10;
	auto* raw = createRowSelectionController(1, dragging.get(), {});
	dragging->setSelectionController(raw);
	raw->release();
	controller->setTime(1000);
	UI::MouseEvent down = mouse(50, 50);
	dragging->onCellMouseDown({2, 0}, down);
	// Inside the square (right and bottom edges excluded): nothing.
	UI::MouseEvent near = mouse(69, 69);
	EXPECT_EQ(dragging->onCellMouseMoved({2, 0}, near), TableView::kConsumed);
	// Outside, but too early: answered, not armed.
	UI::MouseEvent far = mouse(70, 50);
	controller->advanceTime(199);
	EXPECT_EQ(dragging->onCellMouseMoved({2, 0}, far), TableView::kConsumed);
	EXPECT_EQ(dragging->drags, 0);
	controller->advanceTime(1);
	dragging->onCellMouseMoved({2, 0}, far);
	EXPECT_EQ(dragging->drags, 1);
	EXPECT_TRUE(far.consumed);
	// The release after a drag keeps the selection and is consumed.
	dragging->setRowSelection({2, 4});
	UI::MouseEvent up = mouse(70, 50);
	EXPECT_EQ(dragging->onCellMouseUp({2, 0}, up), TableView::kConsumed);
	EXPECT_EQ(dragging->getSelectedRows(), (std::vector<uint32>{2, 4}));

	// Across the process clock's wrap the delay still counts from the press.
	controller->setTime(0xFFFFFFFFull - 50);
	UI::MouseEvent again = mouse(50, 50);
	dragging->onCellMouseDown({4, 0}, again);
	controller->setTime(0xFFFFFFFFull + 100);
	UI::MouseEvent late = mouse(90, 50);
	dragging->onCellMouseMoved({4, 0}, late);
	EXPECT_EQ(dragging->drags, 1);
	controller->setTime(0xFFFFFFFFull + 200);
	dragging->onCellMouseMoved({4, 0}, late);
	EXPECT_EQ(dragging->drags, 2);
}

TEST_F(TableViewSelectionTest, TheRowCountTrimsAPreventEmptySelection)
{
	build({100}, 10);
	show();
	install(3);
	delegate->setRowSelection({7, 2, 9});
	selection()->setRowCount(5);
	EXPECT_EQ(selected(), std::vector<uint32>{2});
	delegate->setRowSelection({7});
	selection()->setRowCount(5);
	EXPECT_EQ(selected(), std::vector<uint32>{0});
	install(1);
	delegate->setRowSelection({7});
	selection()->setRowCount(5);
	EXPECT_EQ(selected(), std::vector<uint32>{7});
}

TEST_F(TableViewSelectionTest, SelectAllAndSelectNoneAreActionsOfTheView)
{
	build({100}, 6);
	show();
	install(1, [](uint32 row) { return row % 2 == 0; });
	UView* view = scroll.get();
	selection()->setupActions(view);
	const char8* all = TableView::kSelectAllActionId;
	const char8* none = TableView::kSelectNoneActionId;
	for(int32 table : {0, 1})
		EXPECT_TRUE(view->hasAction(table, all) && view->hasAction(table, none));
	EXPECT_TRUE(view->isActionEnabled(1, all));
	EXPECT_FALSE(view->isActionEnabled(1, none));
	EXPECT_TRUE(view->performAction(1, all));
	EXPECT_EQ(selected(), (std::vector<uint32>{0, 2, 4}));
	EXPECT_FALSE(view->isActionEnabled(1, all));
	delegate->setRowSelection({4, 2, 0});
	EXPECT_TRUE(view->isActionEnabled(1, all)) << "another order counts as another selection";
	EXPECT_TRUE(view->performAction(0, none));
	EXPECT_TRUE(selected().empty());

	// The controller is replaced: the old actions stay safe to use until the new ones come.
	install(1);
	EXPECT_TRUE(view->performAction(1, all));
	EXPECT_TRUE(selected().empty());
	selection()->setupActions(view);
	EXPECT_TRUE(view->performAction(1, all));
	EXPECT_EQ(selected().size(), 6u);
	// A single controller takes them away.
	install(0);
	selection()->setupActions(view);
	EXPECT_FALSE(view->hasAction(1, all));
	EXPECT_FALSE(view->hasAction(0, none));
}

TEST_F(TableViewSelectionTest, ActionsOutliveTheirDelegate)
{
	build({100}, 6);
	show();
	install(1);
	IPtr<UView> holder = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	selection()->setupActions(holder);
	controller_ = Holder();
	// The table and its delegate go; the actions on the other view do nothing.
	shown->closeAndRelease();
	shown.reset();
	scroll.reset();
	delegate.reset();
	EXPECT_TRUE(holder->performAction(1, TableView::kSelectAllActionId));
	EXPECT_FALSE(holder->isActionEnabled(1, TableView::kSelectNoneActionId));
}

} // namespace
} // namespace Quillmark::TableViewTesting
