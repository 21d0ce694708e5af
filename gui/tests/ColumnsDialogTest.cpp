// The columns dialog on the headless platform: live and copy mode, Cancel putting the
// arrangement back, widths within the column's limits, moves at the ends, and columns that may
// not hide.

#include "gui/tests/WindowTestSupport.h"

#include "base/UpdateHandler.h"
#include "base/values/Value.h"
#include "gui/app/UDesktop.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixView.h"
#include "gui/views/UColumnsController.h"

#include <functional>
#include <vector>

namespace Quillmark::WindowTesting {

namespace ColumnsDialogTesting {

// Drives the columns dialog through its modal loop by posting steps as jobs and then reads the
// column list the dialog was opened on. The fixture builds a three-column list, run() queues the
// steps ahead of the blocking call, and select() and edit() produce steps that act on the dialog's
// matrix and bound values. Column numbers identify a column wherever it stands, so an order such
// as 0, 2, 1 shows a move while lookups by number still find the same column.
std::vector<int32> orderOf(const UColumnList& list)
{
	std::vector<int32> numbers;
	for(const IPtr<UColumn>& column : list)
		numbers.push_back(column->getNumber());
	return numbers;
}

class ColumnsDialogTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		UpdateHandler::instance();
		list = owned(new UColumnList(0x1F));
		// Each column gets a minimum of 50 and a maximum of 400, so a typed width of 5 ends at 50
		// while 250 is within range.
		list->addColumn(100, u"Name", 50, 0, nullptr, 400);
		list->addColumn(80, u"Size", 50, 0, nullptr, 400);
		list->addColumn(60, u"Kind", 50, 0, nullptr, 400);
	}
	void TearDown() override
	{
		// Dialogs left open by a failed test are closed from the top of the stack down, before the
		// list they work on is let go.
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		list.reset();
		WindowCoreTest::TearDown();
	}

	// Runs the dialog with the steps posted into its loop; each step gets the controller.
	void run(UColumnsController& dialog, std::vector<std::function<void(UColumnsController&)>> steps)
	{
		// Holds a reference for the whole run, because the posted jobs capture the dialog by
		// reference and some may run only after the dialog has closed.
		IPtr<UColumnsController> keep(&dialog);
		for(auto& step : steps)
			controller->postJob([&dialog, step] { step(dialog); });
		// Queued behind the steps, this ends the loop when no step pressed OK or Cancel; without
		// it runDialog() would have nothing to make it return. If the dialog has already closed,
		// the stack is empty and nothing happens.
		controller->postJob([this] {
			if(!desktop->getModalStack().empty())
				desktop->getModalStack().back()->requestClose();
		});
		dialog.runDialog();
		// Runs the jobs still queued after the loop ended, so none is left holding a reference to
		// this dialog when the next run starts.
		controller->processAll();
	}
	static std::function<void(UColumnsController&)> select(int32 row)
	{
		return [row](UColumnsController& dialog) {
			// A failed assertion here leaves only this step; the later steps still run.
			ASSERT_NE(dialog.getMatrix(), nullptr);
			dialog.getMatrix()->selectRow(row);
		};
	}
	static std::function<void(UColumnsController&)> edit(int32 tag, int32 value)
	{
		return [tag, value](UColumnsController& dialog) {
			Binding::Value* bound = dialog.findValue(tag);
			ASSERT_NE(bound, nullptr);
			bound->performEdit(value);
			// Buttons are pressed with 1 and let go with 0, so the same button can be pressed
			// again. The width field is left out because a trailing 0 would be a second width,
			// replacing the one just entered; OK and Cancel get the single press that ends the
			// dialog.
			if(tag != UColumnsController::kWidthTag && tag != UColumnsController::kOkTag &&
			   tag != UColumnsController::kCancelTag)
				bound->performEdit(0);
		};
	}

	IPtr<UColumnList> list;
};

} // namespace ColumnsDialogTesting

using namespace ColumnsDialogTesting;
using Tag = UColumnsController;

TEST_F(ColumnsDialogTest, CancelInLiveModePutsTheArrangementBack)
{
	IPtr<UColumnsController> dialog = owned(new UColumnsController(list, true));
	std::vector<int32> orderWhileOpen;
	bool secondHidden = false;
	run(*dialog, {select(1), edit(Tag::kHideTag, 1), select(2), edit(Tag::kHideTag, 1), edit(Tag::kUpTag, 1),
	              edit(Tag::kWidthTag, 250),
	              [&](UColumnsController&) {
		              // Recorded by a step between the edits and Cancel, since after run() returns
		              // the list is already back in its first arrangement.
		              orderWhileOpen = orderOf(*list);
		              secondHidden = !list->findColumnByID(1)->isVisible();
	              },
	              edit(Tag::kCancelTag, 1)});
	// Column 2 was selected at row 2 and moved up once, past column 1.
	EXPECT_EQ(orderWhileOpen, (std::vector<int32>{0, 2, 1})) << "live: the list itself changes";
	EXPECT_TRUE(secondHidden);
	EXPECT_EQ(orderOf(*list), (std::vector<int32>{0, 1, 2}));
	for(const IPtr<UColumn>& column : *list)
		EXPECT_TRUE(column->isVisible()) << column->getNumber();
	// 60 is the width from SetUp(); the 250 entered while the dialog was open must not survive.
	EXPECT_EQ(list->findColumnByID(2)->getWidth(), 60);
	EXPECT_TRUE(desktop->getModalStack().empty());
}

TEST_F(ColumnsDialogTest, WidthsKeepToTheColumnsLimitsAndFollowTheSelectedPosition)
{
	// A hidden first column: the visible column at position 1 is the one selected.
	list->setColumnVisible(0, false);
	IPtr<UColumnsController> dialog = owned(new UColumnsController(list, true));
	int32 shownWidth = 0;
	// Rows count hidden columns too: row 1 is the 80-wide column 1. Were hidden columns skipped,
	// row 1 would be column 2 and the width shown would be 60.
	run(*dialog, {select(1), [&](UColumnsController& d) { shownWidth = d.findValue(Tag::kWidthTag)->getValue(); },
	              edit(Tag::kWidthTag, 5), edit(Tag::kOkTag, 1)});
	// Width changes are announced through deferred updates, so these are delivered before the
	// results are read.
	UpdateHandler::instance()->triggerDeferredUpdates();
	EXPECT_EQ(shownWidth, 80);
	EXPECT_EQ(list->findColumnByID(1)->getWidth(), 50) << "the minimum";
	EXPECT_EQ(list->findColumnByID(0)->getWidth(), 100);
}

TEST_F(ColumnsDialogTest, CopyModeChangesTheListOnlyOnOk)
{
	// Cancel has to come first: it leaves the order at 0, 1, 2, which the second pass relies on as
	// its start. After OK the order is 0, 2, 1.
	for(int32 confirm : {Tag::kCancelTag, Tag::kOkTag})
	{
		IPtr<UColumnsController> dialog = owned(new UColumnsController(list, false));
		bool untouchedWhileOpen = false;
		run(*dialog, {select(2), edit(Tag::kUpTag, 1),
		              [&](UColumnsController&) { untouchedWhileOpen = orderOf(*list) == std::vector<int32>{0, 1, 2}; },
		              edit(confirm, 1)});
		EXPECT_TRUE(untouchedWhileOpen);
		EXPECT_EQ(orderOf(*list), confirm == Tag::kOkTag ? (std::vector<int32>{0, 2, 1}) : (std::vector<int32>{0, 1, 2}));
	}
}

TEST_F(ColumnsDialogTest, TheEndsDoNotMoveAndAColumnThatMayNotHideStays)
{
	list->setColumnFlags(0, list->findColumnByID(0)->getFlags() & ~uint32(UColumn::kHideable));
	IPtr<UColumnsController> dialog = owned(new UColumnsController(list, true));
	// Each flag starts as the opposite of what is expected below, so the test also fails if the
	// step that fills them never runs.
	bool hideEnabled = false, upEnabled = true, downEnabled = false;
	run(*dialog, {select(0),
	              [&](UColumnsController& d) {
		              hideEnabled = d.findValue(Tag::kHideTag)->isEnabled();
		              upEnabled = d.findValue(Tag::kUpTag)->isEnabled();
		              downEnabled = d.findValue(Tag::kDownTag)->isEnabled();
	              },
	              edit(Tag::kHideTag, 1), edit(Tag::kUpTag, 1),
	              [](UColumnsController& d) { d.getMatrix()->getMatrixDef()->cellClicked(Rect(), 0, 0, 1); },
	              select(2), edit(Tag::kDownTag, 1), edit(Tag::kOkTag, 1)});
	EXPECT_TRUE(hideEnabled) << "enabled, yet pressing it changes nothing";
	EXPECT_FALSE(upEnabled);
	EXPECT_TRUE(downEnabled);
	EXPECT_TRUE(list->findColumnByID(0)->isVisible());
	// Up on the first row and Down on the last are both pressed, and neither may wrap around or
	// shift a column.
	EXPECT_EQ(orderOf(*list), (std::vector<int32>{0, 1, 2}));
}

} // namespace Quillmark::WindowTesting
