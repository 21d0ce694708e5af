// String lists: rows and the published selection, removal rules, in-place editing by click,
// double click and typing, separator and bold rows at pixels, the clipboard copy, the kept
// texts of the translating list, the panel's result codes and copies that outlive their source.

#include "ListTestSupport.h"

#include "base/CmString.h"
#include "gui/app/Clipboard.h"
#include "gui/app/FrameDataSource.h"
#include "ui/platform/IDataSource.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UStringListDef.h"
#include "gui/controls/UStringListPanel.h"
#include "gui/controls/UStringListWithTranslation.h"
#include "gui/controls/UTextEdit.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/view/UScheme.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace StringListTesting {

// Every committed edit of the selection value, in order.
class SelectionLog : public CmObject
{
public:
	using CmObject::update;
	// The message is not looked at, so any notification sent by a Binding::Value adds an entry.
	// The number logged is what the value holds when the call arrives, which is why tests clear
	// edits just before the step they examine.
	void update(CmObject* changed, int32 message) override
	{
		if(auto* value = castTo<Binding::Value>(changed))
			edits.push_back(value->getValue());
	}
	// The casts pick one path, through FObject and IDependent, to the FUnknown that setListener()
	// is given. The reference count is left alone: the log is a local of the test and the pointer
	// is borrowed.
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	std::vector<int32> edits;
};

// The String copy is needed because text8() is asked of a String, and the result is built before
// that copy dies. A null text8() becomes "", since a std::string must not be built from a null
// pointer.
std::string utf8(const ConstString& text)
{
	String copy(text);
	return copy.text8() ? copy.text8() : "";
}

std::vector<std::string> rowsOf(const UStringList& list)
{
	std::vector<std::string> rows;
	for(int32 i = 0; i < list.getCount(); i++)
		rows.push_back(utf8(list.getString(i)));
	return rows;
}

} // namespace StringListTesting

using namespace StringListTesting;

// Holds the window a test opens as a member, so TearDown() can close it even when a failed ASSERT
// leaves the test body early.
class StringListTest : public ListTest
{
protected:
	void TearDown() override
	{
		// Tests that work on a bare list never call openWith() and leave shown null.
		if(shown)
			shown->closeAndRelease();
		shown.reset();
		// The clipboard is shared by the whole process; clearing it keeps one test's copied rows
		// out of the next.
		Clipboard::clear();
		ListTest::TearDown();
	}
	// A list of rows 20 high, selectable one at a time.
	UStringList* makeList(const Rect& rect, int32 listStyle, uint64 viewStyle = 0)
	{
		// The metric must be in place before the constructor runs, because the list already has
		// its height fitted to whole rows when it returns. It is set on the shared default scheme
		// and so is not confined to this list.
		UScheme::getDefault()->setMetric(UMatrixView::kListRowHeightMetric, 20);
		return new UStringList(rect, viewStyle | UMatrixView::kSelectable | UMatrixView::kSingleSelection, listStyle, nullptr);
	}
	// Tests that send clicks or read pixels need this call first, as both go through platform,
	// which is looked up once the window is open. The window takes over a reference to the view,
	// so a caller that keeps its own IPtr has to add one.
	void openWith(UView* view)
	{
		shown = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"list"));
		shown->addView(view);
		shown->open();
		platform = platformOf(*shown);
		controller->flush();
	}
	// Takes a point in the list's client area, where row 0 starts at y 0; with rows 20 high, y 30
	// falls in row 1.
	Point inWindow(UStringList& list, int32 x, int32 y)
	{
		Point point(x, y);
		list.getClient()->localToWindow(point);
		return point;
	}
	void click(UStringList& list, int32 x, int32 y)
	{
		const Point at = inWindow(list, x, y);
		// The move brings the pointer over the row before the button goes down. Both calls just
		// post events; processAll() runs them, so the outcome can be checked as soon as click()
		// returns.
		controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, at.x, at.y, 0, 0);
		controller->postClick(platform, at.x, at.y, 0);
		controller->processAll();
	}

	IPtr<UWindow> shown;
	// Borrowed from the window in shown, and null until openWith() has run.
	HeadlessWindow* platform = nullptr;
};

TEST_F(StringListTest, RowsAndTheSelectionRangeFollowEachOther)
{
	IPtr<UStringList> list = owned(makeList(Rect(0, 0, 200, 100), 0));
	SelectionLog log;
	list->setListener(log.self(), 3);
	EXPECT_EQ(list->getSelection(), -1);
	EXPECT_EQ(list->getCount(), 0);
	list->addString(u"one");
	list->addString(u"two");
	list->addString(u"three");
	// The maximum is the index of the last row: three rows give 2, and an emptied list gives -1
	// further down.
	EXPECT_EQ(list->getSelectionValue()->getMax(), 2);
	EXPECT_EQ(list->getRowCount(), 3);
	list->insertString(0, u"zero");
	// With four rows present, index 4 equals the count and appends. Index 9 lies beyond the end,
	// so "never" is dropped without changing the rows.
	list->insertString(4, u"four");
	list->insertString(9, u"never");
	EXPECT_EQ(rowsOf(*list), (std::vector<std::string>{"zero", "one", "two", "three", "four"}));
	list->setString(1, u"ONE");
	// An index outside the rows is ignored when writing and gives an empty text when reading.
	list->setString(7, u"nowhere");
	EXPECT_EQ(utf8(list->getString(1)), "ONE");
	EXPECT_EQ(utf8(list->getString(-1)), "");
	EXPECT_EQ(utf8(list->getString(5)), "");

	// Removal: a row below the selection keeps its index; the selected row gives -1, unless it
	// was the last, which drops to the new last row.
	list->setSelection(2);
	list->removeString(4);
	EXPECT_EQ(list->getSelection(), 2);
	// Four rows are left here, so row 2 ("two") is selected but not last, and removing it clears
	// the selection. Then "three" is row 2 of three; removing it as the last row moves the
	// selection to 1.
	list->removeString(2);
	EXPECT_EQ(list->getSelection(), -1);
	list->setSelection(2);
	list->removeString(2);
	EXPECT_EQ(list->getSelection(), 1);
	EXPECT_EQ(rowsOf(*list), (std::vector<std::string>{"zero", "ONE"}));

	// Every selection change is a committed edit; deselecting any row gives -1.
	log.edits.clear();
	list->selectRow(0);
	list->deselectRow(1);
	list->selectRow(1);
	list->deselectAll();
	list->deselectAll();
	// Five calls leave four entries. deselectRow(1) logs -1 although row 0 was the selected one,
	// and the second deselectAll() finds -1 already there and logs nothing.
	EXPECT_EQ(log.edits, (std::vector<int32>{0, -1, 1, -1}));

	list->setSelection(1);
	list->removeAll();
	EXPECT_EQ(list->getSelection(), -1);
	EXPECT_EQ(list->getSelectionValue()->getMax(), -1);
	EXPECT_EQ(list->getRowCount(), 0);

	// Sorted rows; copies of a container's strings replace the rows.
	for(const char16* text : {u"pear", u"apple", u"quince", u"banana"})
		list->addSortedString(text);
	EXPECT_EQ(rowsOf(*list), (std::vector<std::string>{"apple", "banana", "pear", "quince"}));
	CmLinkedList source;
	source.setOwnership(CmContainer::kOwned);
	source.addLast(new CmString("x"));
	source.addLast(new CmString("y"));
	list->setStrings(source);
	EXPECT_EQ(rowsOf(*list), (std::vector<std::string>{"x", "y"}));
	// The row must be a different object from the source's string: the source owns its strings and
	// deletes them, so a shared one would leave the list with a dangling pointer.
	EXPECT_NE(static_cast<CmObject*>(list->getStrings().at(0)), source.at(0));
	EXPECT_EQ(list->getSelectionValue()->getMax(), 1);
}

TEST_F(StringListTest, HeightFitsWholeRowsAndARowHeightOfZeroIsOne)
{
	UScheme* scheme = UScheme::getDefault();
	scheme->setMetric(UMatrixView::kListRowHeightMetric, 20);
	IPtr<UStringList> list = owned(new UStringList(Rect(0, 0, 200, 95), 0, 0, nullptr));
	// Rows of 20 fit four times into 95, so the list shrinks to 80.
	EXPECT_EQ(list->getHeight(), 80);
	EXPECT_EQ(list->getRowHeight(), 20);

	scheme->setMetric(UMatrixView::kListRowHeightMetric, 0);
	IPtr<UStringList> flat = owned(new UStringList(Rect(0, 0, 200, 95), 0, 0, nullptr));
	// A height of 0 counts as 1, so 95 is already a whole number of rows and stays.
	EXPECT_EQ(flat->getHeight(), 95);
	EXPECT_EQ(flat->getRowHeight(), 1);
	// The default scheme outlives this test, so the usual row height is put back.
	scheme->setMetric(UMatrixView::kListRowHeightMetric, 20);
}

TEST_F(StringListTest, ColumnsGrowForTextsAndTheWidthFitsTheWidestRow)
{
	IPtr<UStringList> list = owned(makeList(Rect(0, 0, 60, 100), 0, 0x1));
	const int32 wide = list->getFont().getStringWidth(u"a rather long row of text");
	list->addString(u"short");
	// The list is 60 wide, yet its column starts at 100 and keeps that for a short text. A longer
	// text widens it to the text's width plus 6.
	EXPECT_EQ(list->getColumnList()->findColumn(0)->getWidth(), 100) << "the column never narrows";
	list->addString(u"a rather long row of text");
	EXPECT_EQ(list->getColumnList()->findColumn(0)->getWidth(), std::max(100, wide + 6));

	// The first argument is the space added to the widest text.
	list->fitWidthToStrings(10, 1000);
	EXPECT_EQ(list->getFrameRect().getWidth(), wide + 10);
	list->fitWidthToStrings(10, 20);
	EXPECT_EQ(list->getFrameRect().getWidth(), wide + 10) << "never narrower";
}

TEST_F(StringListTest, SeparatorAndBoldRowsAtPixels)
{
	UStringList* list = makeList(Rect(0, 0, 200, 100), 0);
	list->addString(u"WWWW");
	// Both rows hold the same text, so a difference in the number of inked pixels can come only
	// from the bold drawing.
	list->addString(u"WWWW");
	list->addString(u"~-~");
	list->setBoldRow(1);
	openWith(list);
	list->invalid();
	list->getClient()->invalid();
	controller->flush();
	savePicture(platform, "string-list.png");

	// The background is sampled in row 0, to the right of the text. inked() counts pixels of any
	// other colour, with bottom and right left out of the range.
	const uint32 back = platform->pixelAt(inWindow(*list, 150, 5).x, inWindow(*list, 150, 5).y);
	auto inked = [&](int32 top, int32 bottom, int32 left, int32 right) {
		int32 count = 0;
		for(int32 y = top; y < bottom; y++)
			for(int32 x = left; x < right; x++)
			{
				const Point at = inWindow(*list, x, y);
				if(platform->pixelAt(at.x, at.y) != back)
					count++;
			}
		return count;
	};
	const int32 plain = inked(0, 20, 0, 120);
	const int32 bold = inked(20, 40, 0, 120);
	EXPECT_GT(plain, 0);
	EXPECT_GT(bold, plain) << "the bold row has heavier strokes";
	EXPECT_EQ(inked(0, 20, 0, 3), 0) << "texts begin 3 pixels in";
	EXPECT_GT(inked(0, 20, 3, 30), 0) << "left-aligned";
	// The separator row is one line across its middle.
	EXPECT_EQ(inked(50, 51, 0, 200), 200);
	// The separator is row 2, y 40 to 60. Its line is at y 50, and the ten pixel rows above it and
	// nine below it stay background.
	EXPECT_EQ(inked(40, 50, 0, 200) + inked(51, 60, 0, 200), 0);
}

TEST_F(StringListTest, EditingByDoubleClickAndTypingCommitsToTheEditedRow)
{
	UStringList* list = makeList(Rect(0, 0, 200, 100), UStringList::kEditOnDoubleClick);
	for(const char16* text : {u"alpha", u"beta", u"gamma"})
		list->addString(text);
	SelectionLog log;
	list->setListener(log.self(), 1);
	openWith(list);

	click(*list, 50, 30);
	EXPECT_EQ(list->getEditControl(), nullptr) << "one click only selects";
	EXPECT_EQ(list->getSelection(), 1);
	click(*list, 50, 30);
	auto* editor = castTo<UTextEdit>(list->getEditControl());
	ASSERT_NE(editor, nullptr);
	// The field is written to next, so an edit has to be running: either the double click has
	// begun it or showPlatformEdit() does so now.
	ASSERT_TRUE(editor->isEditing() || editor->showPlatformEdit());
	editor->getField()->setText(u"BETA", 4);
	// The selection moves on before the edit commits: the edited row takes the text.
	list->setSelection(2);
	log.edits.clear();
	// Losing the focus ends the edit, and delivering the messages lets anything still queued
	// arrive before the rows are read. The commit also selects the edited row again, hence the
	// single entry 1 although row 2 was selected.
	editor->focusLost();
	FMessenger::instance()->deliverMessages();
	EXPECT_EQ(rowsOf(*list), (std::vector<std::string>{"alpha", "BETA", "gamma"}));
	EXPECT_EQ(log.edits, std::vector<int32>{1});

	// A row removed while it is edited takes nothing, and the selection is left alone.
	controller->advanceTime(1000);
	// The clock has just moved on, so these two clicks form a double click of their own, on row 0.
	click(*list, 50, 10);
	click(*list, 50, 10);
	editor = castTo<UTextEdit>(list->getEditControl());
	ASSERT_NE(editor, nullptr);
	ASSERT_TRUE(editor->isEditing() || editor->showPlatformEdit());
	editor->getField()->setText(u"lost", 4);
	// "BETA" now moves up to index 0. An edit that remembered just the index would overwrite it
	// with "lost". The removal clears the selection, so the log is emptied after it.
	list->removeString(0);
	log.edits.clear();
	editor->focusLost();
	FMessenger::instance()->deliverMessages();
	EXPECT_EQ(rowsOf(*list), (std::vector<std::string>{"BETA", "gamma"}));
	EXPECT_TRUE(log.edits.empty());
}

TEST_F(StringListTest, AClickEditsAtOnceWithTheClickStyle)
{
	UStringList* list = makeList(Rect(0, 0, 200, 100), UStringList::kEditOnClick);
	list->addString(u"only");
	openWith(list);
	click(*list, 50, 10);
	EXPECT_NE(castTo<UTextEdit>(list->getEditControl()), nullptr);
	EXPECT_FALSE(list->getStringListDef()->cellClicked(Rect(0, 0, 10, 10), 0, -1, 0)) << "no row, no edit";
}

TEST_F(StringListTest, TheContextMenuCopiesEveryRowWithALineBreak)
{
	IPtr<UStringList> list = owned(makeList(Rect(0, 0, 200, 100), UStringList::kCopyToClipboard));
	list->addString(u"first");
	list->addString(u"second");
	IPtr<UMenu> menu = owned(new UMenu(nullptr, 0));
	IPtr<FMessage> message = owned(new FMessage("ContextMenu"));
	message->setObject("Menu", menu, 0);
	// The list adds its copy item to the menu carried by the message and answers 2; the chosen
	// item's tag comes back in "MenuSelect", which it answers with 1.
	EXPECT_EQ(list->notify(message), 2);
	ASSERT_EQ(menu->countItems(), 1);

	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	select->setInt("Tag", UStringList::kCopyTag);
	EXPECT_EQ(list->notify(select), 1);
	auto* read = static_cast<FrameDataSource*>(objectCast(Clipboard::getDataSource(), "FrameDataSource"));
	ASSERT_NE(read, nullptr);
	String text;
	ASSERT_TRUE(read->getText(text));
	// The last row gets a line break too.
	EXPECT_EQ(utf8(text), "first\nsecond\n");

	// Without the style neither message is the list's.
	IPtr<UStringList> plain = owned(makeList(Rect(0, 0, 200, 100), 0));
	IPtr<UMenu> other = owned(new UMenu(nullptr, 0));
	message->setObject("Menu", other, 0);
	EXPECT_NE(plain->notify(message), 2);
	EXPECT_EQ(other->countItems(), 0);
}

TEST_F(StringListTest, TheTranslatingListKeepsASecondTextPerRow)
{
	IPtr<UStringListWithTranslation> list = owned(new UStringListWithTranslation(Rect(0, 0, 200, 100), 0, nullptr));
	list->addString(u"Zebra", false, u"key-z");
	list->addString(u"Apple", true, u"ignored");
	// Calling the base method by name goes round the sorting and gives no second text. "Plain" is
	// therefore appended, stays last when "Mango" sorts in before "Zebra", and reads the same both
	// ways.
	list->UStringList::addString(u"Plain");
	list->addString(u"Mango", false, u"key-m");
	// Sorted by the shown text (a row added after the last sorts in behind it).
	EXPECT_STREQ(reinterpret_cast<const char*>(String(list->getString(0, true)).text8()), "Apple");
	std::vector<std::pair<std::string, std::string>> rows;
	for(int32 i = 0; i < list->getCount(); i++)
		rows.push_back({utf8(ConstString(list->getString(i, true))), utf8(ConstString(list->getString(i, false)))});
	EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::string>>{
	                    {"Apple", "Apple"}, {"Mango", "key-m"}, {"Zebra", "key-z"}, {"Plain", "Plain"}}));
	// Out of range this list gives a null pointer, where the plain list gives an empty text.
	EXPECT_EQ(list->getString(9, true), nullptr);
	EXPECT_EQ(list->getString(-1, false), nullptr);

	IPtr<UStringListWithTranslation> copy = owned(static_cast<UStringListWithTranslation*>(list->clone()));
	list->removeAll();
	EXPECT_EQ(list->getCount(), 0);
	EXPECT_EQ(list->getSelection(), -1);
	// The copy must hold its own second texts, since the source has been emptied by now.
	EXPECT_EQ(utf8(ConstString(copy->getString(1, false))), "key-m");
}

TEST_F(StringListTest, ACopyOutlivesItsSource)
{
	UStringList* source = makeList(Rect(0, 0, 200, 100), 0);
	source->addString(u"kept");
	source->addString(u"~-~");
	source->setBoldRow(0);
	source->setSelection(1);
	IPtr<UStringList> copy = owned(static_cast<UStringList*>(source->clone()));
	ASSERT_NE(copy, nullptr);
	// Drops the reference from construction, so the copy is examined without its source.
	source->release();
	EXPECT_EQ(rowsOf(*copy), (std::vector<std::string>{"kept", "~-~"}));
	EXPECT_EQ(copy->getSelection(), 1);
	EXPECT_EQ(copy->getBoldRow(), 0);
	EXPECT_NE(copy->getStringListDef(), nullptr);
	// Drawn after the source has gone: the definition reads the copy's own rows and font.
	openWith(copy.get());
	// The window now uses one reference and the IPtr releases another at the end of the test, so a
	// second one is needed.
	copy->addRef();
	copy->getClient()->invalid();
	controller->flush();
	String text;
	EXPECT_TRUE(copy->getStringListDef()->getRowText(0, text));
	EXPECT_EQ(utf8(text), "kept");
}

TEST_F(StringListTest, ThePanelAnswersItsCodes)
{
	FUnknown* made = ClassFactory::instance(true)->createByCID(IStringListPanel::iid);
	ASSERT_NE(made, nullptr);
	void* face = nullptr;
	ASSERT_EQ(made->queryInterface(IStringListPanel::iid, &face), ResultOk);
	// queryInterface() has added a reference for face, so the one from creation can go; the object
	// lives until panel->release() at the end.
	made->release();
	auto* panel = static_cast<IStringListPanel*>(face);
	// Until open() has succeeded, changes answer 5 and the count is 0. The first open() answers 0
	// and a repeated one 1.
	EXPECT_EQ(panel->setVisible(true), 5);
	EXPECT_EQ(panel->addString(u"x"), 5);
	EXPECT_EQ(panel->removeAll(), 5);
	EXPECT_EQ(panel->getCount(), 0);
	EXPECT_EQ(panel->open(u"Details"), 0);
	EXPECT_EQ(panel->open(u"Details"), 1);
	EXPECT_EQ(panel->addString(u"one"), 0);
	EXPECT_EQ(panel->addString(u"two"), 0);
	EXPECT_EQ(panel->getCount(), 2);
	auto* object = static_cast<UStringListPanel*>(panel);
	UWindow* panelWindow = object->getWindow();
	ASSERT_NE(panelWindow, nullptr);
	EXPECT_FALSE(panelWindow->isOpen()) << "not shown until asked";
	const int32 margin = UScheme::getDefault()->getMetric(0);
	EXPECT_EQ(object->getList()->getFrameRect().left, margin);
	EXPECT_EQ(object->getList()->getAttachFlags() & 0xF00, 0xF00);
	EXPECT_EQ(panel->setVisible(true), 0);
	EXPECT_TRUE(panelWindow->isOpen());
	EXPECT_EQ(panel->setVisible(false), 0);
	// Hiding does not close the panel: its list can still be changed, so the answer is 0 and not
	// 5.
	EXPECT_EQ(panel->removeAll(), 0);
	EXPECT_EQ(panel->getCount(), 0);
	panel->release();
}

} // namespace Quillmark::HeadlessTesting
