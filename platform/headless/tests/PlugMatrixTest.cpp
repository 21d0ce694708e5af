/*
 * Runs plug-in lists in a test window and checks both directions: what the list reads from a
 * plug-in's data source, and what clicks, edits and selections send back to it. A UMatrixValue
 * sits in the middle, handing out the model definition and passing row counts and selections on to
 * the attached view. The first fixture adds its model columns by hand, while the second has them
 * built from skin text. The fake sources record calls or misbehave on purpose, and drawn results
 * are read back as pixels. Teardown closes the window before the value is released.
 */
#include "HeadlessTestSupport.h"
#include "PluginSkinTestSupport.h"

#include "base/values/StringValue.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/app/UBaseView.h"
#include "gui/controls/UTextEdit.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixView.h"
#include "gui/plugview/UMatrixValue.h"
#include "gui/plugview/UPlugMatrixDef.h"
#include "ui/plugin/IPluginSkin.h"
#include "ui/plugin/PluginSkinView.h"
#include "ui/plugin/UPluginContext.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace Quillmark::HeadlessTesting {

namespace PlugMatrixTesting {

// The plug-in's rows: a text per row, a state per row; answers tool tips and notes selections.
class TestSource final : public IMatrixSource, public IMatrixToolTips, public IMatrixSelectionListener
{
public:
	std::vector<std::u16string> names{u"alpha", u"beta", u"gamma"};
	// Row 2 has a name but no entry here, which makes it the case of a cell whose state cannot be
	// read.
	std::map<int32, bool> states{{0, false}, {1, true}};
	// Writes, tool tips and selection changes are logged, while reads of text and state are not,
	// so a redraw adds no entries through those reads.
	std::vector<std::string> log;
	// Counted but never acted on: the source is a member of the fixtures and reaching zero deletes
	// nothing.
	int32 references = 1;
	bool tips = true;

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		// With tips off the interface is refused, which is how a plug-in without tool tips looks
		// to the list. The selection listener is not offered here because the fixture hands it to
		// the value directly.
		if(iid == IMatrixToolTips::iid && tips)
			*obj = static_cast<IMatrixToolTips*>(this);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return uint32(++references); }
	uint32 release() override { return uint32(--references); }

	tresult getCellText(int32 row, const char8*, const char16** text) override
	{
		// Tests set ten and even INT32_MAX rows over three names, so rows past the end must be
		// answered without touching the vector.
		if(row < 0 || row >= int32(names.size()))
			return ResultFalse;
		*text = names[size_t(row)].c_str();
		return ResultOk;
	}
	tresult setCellText(int32 row, const char8* column, const char16* text) override
	{
		log.push_back("set text " + std::to_string(row) + " " + column);
		names[size_t(row)] = text;
		return ResultOk;
	}
	tresult getCellState(int32 row, const char8*, bool* state) override
	{
		auto found = states.find(row);
		if(found == states.end())
			return ResultFalse;
		*state = found->second;
		return ResultOk;
	}
	tresult setCellState(int32 row, const char8*, bool state) override
	{
		log.push_back("set state " + std::to_string(row));
		// Creates the entry when the row had none, so a wrong write to row 2 would also make its
		// state readable from then on.
		states[row] = state;
		return ResultOk;
	}
	tresult getToolTip(int32 row, const char8* column, IStringResultUTF16* text) override
	{
		log.push_back("tip " + std::to_string(row) + " " + column);
		// Logged before it throws, so the call leaves a trace even though no text is set.
		if(row == 2)
			throw std::runtime_error("the plug-in failed");
		// The length covers the first eight characters, "tip text", and the rest of the literal
		// must not reach the list.
		text->setText(u"tip text and more", 8);
		return ResultOk;
	}
	void rowSelected(int32 row) override { log.push_back("selected " + std::to_string(row)); }
	void rowDeselected(int32 row) override { log.push_back("deselected " + std::to_string(row)); }

	IMatrixSource* asSource() { return this; }
};

// A source that goes when its last reference does; asked whether a cell is enabled or told of a
// click, it has the value replace it, as a listener of the plug-in might.
class ReplacedSource final : public IMatrixSource, public IMatrixCellExtension
{
public:
	// The object starts with one reference, which belongs to whoever created it. The flag behind
	// gone is written from release, so it must outlive the object.
	ReplacedSource(IMatrix* matrix, bool* gone) : matrix(matrix), gone(gone) {}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = iid == IMatrixCellExtension::iid ? static_cast<IMatrixCellExtension*>(this) : nullptr;
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}
	uint32 addRef() override { return uint32(++references); }
	uint32 release() override
	{
		// The count is copied first because the object may be deleted before the return, and
		// reading the member then would touch freed memory.
		const int32 now = --references;
		if(now == 0)
		{
			*gone = true;
			delete this;
		}
		return uint32(now);
	}
	// The pointer handed out leads into this object's own label, so it is good only while the
	// source lives.
	tresult getCellText(int32, const char8*, const char16** text) override
	{
		*text = label.c_str();
		return ResultOk;
	}
	tresult setCellText(int32, const char8*, const char16*) override { return ResultOk; }
	tresult getCellState(int32, const char8*, bool* state) override
	{
		*state = false;
		return ResultOk;
	}
	tresult setCellState(int32, const char8*, bool) override { return ResultOk; }
	int32 isCellEnabled(int32, const char8*) override
	{
		// Drops the matrix's hold on this source in the middle of a call on it. Once the creator
		// has released its reference too, only one kept by the running call stops the object from
		// being deleted under its own method.
		matrix->setDataSource(nullptr);
		return 1;
	}
	tresult drawCell(Graphics::IDrawDevice*, const GTK::Color*, int32, const char8*, double, double, double, double) override
	{
		return ResultFalse;
	}
	tresult cellClicked(int32, const char8*) override
	{
		// The same replacement from inside a click, where the caller still has to deal with the
		// returned result afterwards.
		matrix->setDataSource(nullptr);
		return ResultFalse;
	}
	tresult getCellIcon(int32, const char8*, const char8**) override { return ResultFalse; }

private:
	// A plain pointer without a reference: the matrix refers to the source, and a counted pointer
	// back would tie the two into a cycle. The fixture's value outlives the source.
	IMatrix* matrix;
	bool* gone;
	int32 references = 1;
	std::u16string label = u"replaced";
};

// The two colours differ, so a single pixel tells which half of the strip was drawn.
constexpr uint32 kStripOff = 0xFFC02020u;
constexpr uint32 kStripOn = 0xFF20C020u;

// A source whose texts and names run on without a terminator, and whose tool tips claim any
// length: the list reads them only within its bounds.
class UnterminatedSource final : public IMatrixSource, public IMatrixCellExtension, public IMatrixToolTips
{
public:
	// Each buffer is longer than the bound the list reads within: 50 units more for text, 44 for
	// the glyph name and 100 for the tip. A reader that stops at the bound stays inside the
	// allocation.
	UnterminatedSource()
	: text(new char16[size_t(kMaxMatrixText) + 50]), glyph(new char8[size_t(kMaxMatrixName) + 44]),
	  tip(new char16[size_t(kMaxMatrixText) + 100])
	{
		// Every element is filled, since memory from new is not initialised here and a chance zero
		// would end a text early and hide a missing bound.
		std::fill_n(text.get(), kMaxMatrixText + 50, u'w');
		std::fill_n(glyph.get(), kMaxMatrixName + 44, 'g');
		std::fill_n(tip.get(), kMaxMatrixText + 100, u't');
	}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == IMatrixCellExtension::iid)
			*obj = static_cast<IMatrixCellExtension*>(this);
		else if(iid == IMatrixToolTips::iid)
			*obj = static_cast<IMatrixToolTips*>(this);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}
	// Constant counts: the test keeps this source on its stack and has to detach it before
	// leaving.
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }

	tresult getCellText(int32, const char8*, const char16** cell) override
	{
		*cell = text.get();
		return ResultOk;
	}
	tresult setCellText(int32, const char8*, const char16*) override { return ResultOk; }
	tresult getCellState(int32, const char8*, bool*) override { return ResultFalse; }
	tresult setCellState(int32, const char8*, bool) override { return ResultOk; }
	int32 isCellEnabled(int32, const char8*) override { return 1; }
	tresult drawCell(Graphics::IDrawDevice*, const GTK::Color*, int32, const char8*, double, double, double, double) override
	{
		return ResultFalse;
	}
	tresult cellClicked(int32, const char8*) override { return ResultFalse; }
	tresult getCellIcon(int32, const char8*, const char8** name) override
	{
		// Counted so the test can show that the name without an end was really handed out.
		iconsAsked++;
		*name = glyph.get();
		return ResultOk;
	}
	tresult getToolTip(int32, const char8*, IStringResultUTF16* result) override
	{
		// Claims 1073741824 units for a buffer of kMaxMatrixText + 100, so the receiver has to cut
		// the length down before it reads.
		result->setText(tip.get(), 1 << 30);
		return ResultOk;
	}

	IMatrixSource* asSource() { return this; }
	int32 iconsAsked = 0;

private:
	std::unique_ptr<char16[]> text;
	std::unique_ptr<char8[]> glyph;
	std::unique_ptr<char16[]> tip;
};

// In the list template the order of the columns fixes the indices used by the tests: 0 name, 1
// number, 2 on, 3 check, 4 icon. A column put in between would shift them all. The matrix is named
// rows in each template, the key under which the fixture registers the value.
constexpr const char8* kMatrixSkin =
    "<skin><resources><bitmap name='strip' file='strip.png'/></resources><templates>"
    "<template name='list' size='0,0,320,120'>"
    "<matrix name='rows' size='0,0,320,120' style='0x200004'>"
    "<columns style='size sort' autosave='PlugRows'>"
    "<column name='name' title='Name' width='100' style='text edit'/>"
    "<column name='number' title='#' width='40' style='counter' just='right' tooltip='Row'/>"
    "<column name='on' title='On' width='50' style='bitmap edit' data='strip' disable='move'/>"
    "<column name='check' title='Check' width='60' minwidth='40' style='checkbox edit doubleclick'/>"
    "<column name='icon' title='Icon' width='30' style='symbol' data='star'/>"
    "</columns></matrix></template>"
    // What a skin may get wrong: columns nobody can see, unknown kinds, a missing picture, a
    // column outside the columns element, a second columns element.
    "<template name='odd' size='0,0,200,80'>"
    "<matrix name='rows' size='0,0,200,80' style='0x200004'>"
    "<column name='stray' title='Stray' width='30' style='text'/>"
    "<columns><column name='hidden' width='0' style='text'/><column name='nameless' style='counter'/>"
    "<column name='odd' title='Odd' width='30' style='nonsense'/>"
    "<column name='nopicture' title='P' width='30' style='bitmap' data='missing'/>"
    "<column title='Measured' style='text'/></columns>"
    "<columns><column name='second' title='Second' width='30' style='text'/></columns>"
    "</matrix></template>"
    "<template name='bare' size='0,0,200,80'><matrix name='rows' size='0,0,200,80'/></template>"
    "</templates></skin>";


// A matrix value as plug-ins make it: by class id through the host classes.
IPtr<UMatrixValue> makeMatrixValue()
{
	UPluginContext::linkClassRecords();
	void* made = nullptr;
	// A failed creation gives an empty pointer, which both fixtures assert on before they go
	// further.
	if(UPluginContext::instance().createInstance(UMatrixValue::kClassId, &made) != ResultOk || !made)
		return {};
	// The void pointer is read as IValue2, the type it was handed out as, before the casts lead on
	// to the class; with several bases the addresses may differ, so a direct cast from void could
	// point to the wrong place. The false adds no reference, so the returned pointer takes over
	// the one from createInstance.
	return IPtr<UMatrixValue>(static_cast<UMatrixValue*>(static_cast<Binding::Value*>(static_cast<IValue2*>(made))), false);
}

} // namespace PlugMatrixTesting

using namespace PlugMatrixTesting;

// Five columns built in code: 0 text, 1 row number, 2 strip, 3 check and 4 a check with restricted
// clicks. Nothing is shown until a test calls show, so the behaviour of a value without a view can
// be tested as well.
class PlugMatrixTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		value = makeMatrixValue();
		// A fatal failure here leaves SetUp and skips the test body, but TearDown still runs,
		// which is why it checks the window before closing it.
		ASSERT_TRUE(value);
		// Both matrix and definition are plain pointers into what the value provides, and TearDown
		// clears them before it releases the value.
		matrix = value.get();
		definition = value->getDefinition();
		strip = owned(UBitmap::create(10, 20, 1.0));
		{
			// The block ends the device, and with it the drawing, before the strip is handed to a
			// column.
			auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(strip.get()));
			device->setBrush(GTK::Brush(GTK::Color(kStripOff)));
			// The strip holds two frames of 10 by 10, one above the other: pixel rows 0 to 9 for
			// off and 10 to 19 for on.
			device->fillRect(Rect(0, 0, 10, 10));
			device->setBrush(GTK::Brush(GTK::Color(kStripOn)));
			device->fillRect(Rect(0, 10, 10, 20));
		}
		definition->addColumn(new UPlugColDef("name", int32(UPlugColDef::kText) | UPlugColDef::kClickable));
		// Marked clickable on purpose, so that the click test shows row numbers refusing clicks in
		// spite of the flag.
		definition->addColumn(new UPlugColDef("number", int32(UPlugColDef::kRowNumber) | UPlugColDef::kClickable));
		definition->addColumn(new UPlugColDef("on", int32(UPlugColDef::kBitmapStrip) | UPlugColDef::kClickable, 0, strip.get()));
		definition->addColumn(new UPlugColDef("check", int32(UPlugColDef::kCheck) | UPlugColDef::kClickable));
		definition->addColumn(new UPlugColDef("picky", int32(UPlugColDef::kCheck) | UPlugColDef::kClickable | UPlugColDef::kRestrictedClick));
		matrix->setDataSource(source.asSource());
		value->setSelectionListener(&source);
	}
	void TearDown() override
	{
		// Closing comes first, while the definition and source that the list draws from still
		// exist.
		if(listWindow)
			listWindow->closeAndRelease();
		listWindow = nullptr;
		view = nullptr;
		matrix = nullptr;
		definition = nullptr;
		value = nullptr;
		HeadlessTest::TearDown();
	}

	// The list in the test window, showing the definition.
	UMatrixView* show()
	{
		auto* columns = new UColumnList;
		// The widths add up to 80 + 4 * 40 = 240, within the view's 260, so all five columns are
		// in sight when pixels are read.
		for(int32 width : {80, 40, 40, 40, 40})
			columns->addColumn(width, nullptr);
		// This reference is for the view, which gets the definition as a plain pointer, while the
		// value goes on using it too.
		definition->addRef();
		view = owned(new UMatrixView(Rect(0, 0, 260, 150), UMatrixView::kSelectable, definition, columns, 0));
		listWindow = owned(new UWindow(Rect(50, 60, 350, 260), 0, u"list"));
		// The window gets a pointer of its own, so the fixture's view stays usable beside it.
		listWindow->addView(IPtr<UView>(view.get()));
		listWindow->open();
		return view.get();
	}

	Rect cellOf(int32 column, int32 row)
	{
		Rect cell;
		view->getCellRect(column, row, cell);
		return cell;
	}

	// The pixel of the rendered window at the centre of the cell.
	uint32 pixelAtCell(int32 column, int32 row, int32 dx = 0, int32 dy = 0)
	{
		// The offsets move the sample away from the centre. In a strip column 40 wide, 12 to the
		// right is past the picture's half width of 5 and still within the cell's half width of
		// about 20.
		Rect cell = cellOf(column, row);
		Point centre((cell.left + cell.right) / 2 + dx, (cell.top + cell.bottom) / 2 + dy);
		view->getClient()->localToWindow(centre);
		// Forces a fresh drawing, so the pixel reflects the current state. The test with the
		// replaced source relies on this as well, since it is what makes the list call the source.
		listWindow->invalid();
		controller->flush();
		HeadlessWindow* shown = platformOf(*listWindow);
		return shown ? shown->pixelAt(centre.x, centre.y) : 0;
	}

	// Declared first and therefore destroyed last, after the value and the view that may still
	// point to it.
	TestSource source;
	IPtr<UBitmap> strip;
	IPtr<UMatrixValue> value;
	IMatrix* matrix = nullptr;
	UPlugMatrixDef* definition = nullptr;
	IPtr<UMatrixView> view;
	IPtr<UWindow> listWindow;
};

TEST_F(PlugMatrixTest, RowCountsWithAndWithoutView)
{
	EXPECT_EQ(matrix->setRowCount(-1), ResultInvalidArgument);
	EXPECT_EQ(matrix->getRowCount(), 0);
	EXPECT_EQ(matrix->setRowCount(3), ResultOk);
	EXPECT_EQ(matrix->getRowCount(), 3) << "remembered without view";
	// Without a view the value reads 0 although no row is selected. Once a view is attached, an
	// empty selection gives -1 here too.
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_EQ(matrix->getFirstSelected(), -1);
	EXPECT_FALSE(matrix->isSelected(0));
	// Neither the definition nor the value can be copied, and both say so with null.
	EXPECT_EQ(definition->clone(), nullptr);
	EXPECT_EQ(value->clone(), nullptr);

	show();
	EXPECT_EQ(view->getRowCount(), 3) << "the remembered count at attachment";
	EXPECT_EQ(matrix->setRowCount(-4), ResultInvalidArgument);
	EXPECT_EQ(view->getRowCount(), 3);
	// The same count only redraws: the selection stays.
	matrix->select(1);
	EXPECT_EQ(matrix->setRowCount(3), ResultOk);
	EXPECT_TRUE(matrix->isSelected(1));
	// The maximum is the last row; a maximum of 9 gives ten rows, the largest one saturates.
	value->setMax(9);
	EXPECT_EQ(view->getRowCount(), 10);
	EXPECT_EQ(value->getMax(), 9);
	// The count is the maximum plus one, which does not fit into int32 for this input, so it stays
	// at the largest number.
	value->setMax(INT32_MAX);
	EXPECT_EQ(view->getRowCount(), INT32_MAX);
	matrix->setRowCount(3);
	EXPECT_EQ(value->getMin(), 0);
	// The value is a row index, so its lower end stays at row 0 whatever is set.
	value->setMin(2);
	EXPECT_EQ(value->getMin(), 0);
}

TEST_F(PlugMatrixTest, SelectionGoesThroughTheViewAndReachesTheListener)
{
	matrix->setRowCount(3);
	show();
	// Emptied after the list is open, so the log holds only what the selections below cause.
	source.log.clear();
	matrix->select(2);
	EXPECT_TRUE(matrix->isSelected(2));
	EXPECT_EQ(matrix->getFirstSelected(), 2);
	EXPECT_EQ(value->getValue(), 2);
	EXPECT_EQ(source.log, std::vector<std::string>{"selected 2"});
	// For both select and deselect, -1 stands for all rows.
	matrix->select(-1);
	EXPECT_TRUE(matrix->isSelected(0) && matrix->isSelected(1) && matrix->isSelected(2));
	matrix->deselect(-1);
	EXPECT_EQ(matrix->getFirstSelected(), -1);
	EXPECT_EQ(value->getValue(), -1);
	// Setting the value selects the row of that number, the counterpart of reading the first
	// selected row.
	value->setValue(1);
	EXPECT_TRUE(matrix->isSelected(1));
}

TEST_F(PlugMatrixTest, ToolTipsAskTheSourceOnlyForValidColumns)
{
	matrix->setRowCount(3);
	show();
	EXPECT_TRUE(definition->hasTooltip());
	String text(u"unchanged");
	// Column 17 lies beyond the five columns: the source is not asked and the text passed in keeps
	// its content.
	definition->getTooltip(17, 0, text, Rect());
	EXPECT_TRUE(source.log.empty());
	EXPECT_EQ(std::u16string(text.text16()), u"unchanged");
	// The length the source gives bounds the text.
	definition->getTooltip(0, 1, text, Rect());
	text.toWideString();
	EXPECT_EQ(std::u16string(text.text16()), u"tip text");
	// A source that throws gives an empty text.
	definition->getTooltip(0, 2, text, Rect());
	EXPECT_TRUE(text.isEmpty());
	// The answer follows at once, without setting the source again, so it must not be remembered
	// from the earlier call.
	source.tips = false;
	EXPECT_FALSE(definition->hasTooltip());
}

TEST_F(PlugMatrixTest, ClicksToggleStatesOnlyWhenTheStateWasRead)
{
	matrix->setRowCount(3);
	show();
	source.log.clear();
	// Row 0 starts as false, so one click reads false and writes true, and the log gains one
	// entry.
	EXPECT_TRUE(definition->cellClicked(cellOf(3, 0), 3, 0, UMatrixDef::kMouseClick));
	EXPECT_TRUE(source.states[0]);
	// Row 2 has no state: nothing is written.
	EXPECT_FALSE(definition->cellClicked(cellOf(3, 2), 3, 2, UMatrixDef::kMouseClick));
	EXPECT_EQ(source.log, std::vector<std::string>{"set state 0"});
	// Row numbers are never clickable; single clicks on a restricted column need window state 2.
	EXPECT_FALSE(definition->cellClicked(cellOf(1, 0), 1, 0, UMatrixDef::kMouseClick));
	// The next check needs this: in window state 2 the restricted column would take the single
	// click.
	ASSERT_NE(listWindow->getWindowState(), 2);
	EXPECT_FALSE(definition->cellClicked(cellOf(4, 0), 4, 0, UMatrixDef::kMouseClick));
	// A disabled value takes no clicks.
	value->setEnabled(false);
	// Row 0 has a readable state and took a click before, so the disabled value is the sole reason
	// for this refusal.
	EXPECT_FALSE(definition->cellClicked(cellOf(3, 0), 3, 0, UMatrixDef::kMouseClick));
	value->setEnabled(true);
	// Still the one entry from the first click: none of the refused clicks wrote anything.
	EXPECT_EQ(source.log.size(), 1u);
}

TEST_F(PlugMatrixTest, EditingATextCellInPlaceWritesItBack)
{
	matrix->setRowCount(3);
	show();
	// The click opens an edit control over the cell, and the view then hands that control out.
	ASSERT_TRUE(definition->cellClicked(cellOf(0, 1), 0, 1, UMatrixDef::kMouseClick));
	auto* editor = castTo<UTextEdit>(view->getEditControl());
	ASSERT_NE(editor, nullptr);
	Binding::Value* text = editor->getValue();
	ASSERT_NE(text, nullptr);
	// Changing the editor's value is enough to reach setCellText; no closing of the editor is
	// needed. The log shows a single write.
	text->fromString(u"renamed");
	EXPECT_EQ(source.log, std::vector<std::string>{"set text 1 name"});
	EXPECT_EQ(source.names[1], u"renamed");
}

TEST_F(PlugMatrixTest, RowNumbersAndStripCellsAreDrawn)
{
	matrix->setRowCount(3);
	show();
	String number;
	// Row index 1 is shown as 2, because the numbers count from one.
	ASSERT_TRUE(definition->getCellText(1, 1, number));
	number.toMultiByte(kCP_UTF8);
	EXPECT_STREQ(number.text8(), "2");
	// A text cell is read up to its terminator, within the bound.
	source.names[0] = std::u16string(size_t(kMaxMatrixText + 100), u'w');
	String longText;
	ASSERT_TRUE(definition->getCellText(0, 0, longText));
	EXPECT_EQ(longText.length(), kMaxMatrixText);
	// The short name returns before anything is drawn and before the picture is saved.
	source.names[0] = u"alpha";
	// The strip's upper half for off, its lower half for on, centred in the cell.
	EXPECT_EQ(pixelAtCell(2, 0), kStripOff);
	EXPECT_EQ(pixelAtCell(2, 1), kStripOn);
	// Beside the centred picture the cell shows the list's background.
	EXPECT_NE(pixelAtCell(2, 1, 12, 0), kStripOn);
	// No state: nothing drawn.
	EXPECT_NE(pixelAtCell(2, 2), kStripOn);
	EXPECT_NE(pixelAtCell(2, 2), kStripOff);
	// The row number's glyph inks some pixels of its cell.
	Rect cell = cellOf(1, 0);
	Point corner(cell.left, cell.top);
	view->getClient()->localToWindow(corner);
	HeadlessWindow* shown = platformOf(*listWindow);
	ASSERT_NE(shown, nullptr);
	// One pixel in from the corner is taken as the cell's background, on the understanding that
	// the centred digit does not reach there.
	const uint32 background = shown->pixelAt(corner.x + 1, corner.y + 1);
	// Each comparison adds 0 or 1, giving the number of pixels that differ from the background.
	int32 inked = 0;
	for(int32 y = corner.y; y < corner.y + cell.getHeight(); y++)
		for(int32 x = corner.x; x < corner.x + cell.getWidth(); x++)
			inked += shown->pixelAt(x, y) != background;
	EXPECT_GT(inked, 0);
	savePicture(shown, "plug-matrix.png");
}

TEST_F(PlugMatrixTest, ASourceReplacedWhileItDrawsOrTakesAClickLivesUntilTheCallEnds)
{
	matrix->setRowCount(3);
	show();
	// The first round draws, where the source is asked whether a cell is enabled, and the second
	// clicks.
	for(bool click : {false, true})
	{
		bool gone = false;
		auto* replaced = new ReplacedSource(matrix, &gone);
		matrix->setDataSource(replaced);
		// Gives up the creator's reference, so from here on the source lives through the matrix
		// alone.
		replaced->release();
		if(click)
			definition->cellClicked(cellOf(3, 0), 3, 0, UMatrixDef::kMouseClick);
		else
			pixelAtCell(0, 0);
		// The source has to be gone right after the call, so whatever kept it alive meanwhile was
		// also let go.
		EXPECT_TRUE(gone) << click;
		EXPECT_EQ(definition->getDataSource(), nullptr);
	}
}

// Here the columns come from skin text, so a test begins with build, and show is needed only where
// pixels or redraws matter.
class PluginSkinMatrixTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		value = makeMatrixValue();
		ASSERT_TRUE(value);
		plugin.ownController = true;
		// The key equals the name of the matrix element in the skin, which is how the built list
		// finds this value.
		plugin.parameters["rows"] = static_cast<IValue2*>(value.get());
		plugin.skin = kMatrixSkin;
		// The same two frames as the strip drawn by hand in the other fixture, this time as an
		// encoded file the plug-in serves.
		const std::vector<uint8> png =
		    PictureTesting::makePng(10, 20, [](int32, int32 y) { return y < 10 ? kStripOff : kStripOn; });
		plugin.files["/strip.png"] = std::string(png.begin(), png.end());
		// The source is set before any column exists; the columns follow when a template is built.
		value->setDataSource(source.asSource());
	}
	void TearDown() override
	{
		if(listWindow)
			listWindow->closeAndRelease();
		listWindow = nullptr;
		value = nullptr;
		// The plug-in's table names the value as well, so that entry goes along with the fixture's
		// own pointer.
		plugin.parameters.clear();
		HeadlessTest::TearDown();
	}

	// The plug-in's view of the template, and the matrix inside it.
	UMatrixView* build(const char8* templateName, IPtr<UBaseView>& root)
	{
		plugin.templateName = templateName;
		// The caller's root owns the tree, and the matrix returned below is borrowed from it and
		// lives no longer.
		root = owned(createPluginSkinView(plugin.asUnknown(), 1, nullptr));
		// Gives null when the skin could not be built or the template does not hold exactly one
		// child; the cast below gives null for a child of another kind.
		if(!root || root->getChildCount() != 1)
			return nullptr;
		return castTo<UMatrixView>(root->getChild(0));
	}

	void show(UBaseView* root)
	{
		listWindow = owned(new UWindow(Rect(40, 40, 380, 200), 0, u"plug-in list"));
		// The window takes its own reference, so the caller's root stays valid after the window
		// has closed.
		listWindow->addView(IPtr<UView>(root));
		listWindow->open();
		listWindow->invalid();
		controller->flush();
	}

	// Unlike the helper of the other fixture this one does not redraw: it reads what show painted,
	// so later changes need an invalid and a flush first.
	uint32 pixelAtCell(UMatrixView* view, int32 column, int32 row)
	{
		Rect cell;
		view->getCellRect(column, row, cell);
		Point centre((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
		view->getClient()->localToWindow(centre);
		HeadlessWindow* shown = platformOf(*listWindow);
		return shown ? shown->pixelAt(centre.x, centre.y) : 0;
	}

	// Its list is described in its skin, bound to the matrix value its controller hands out; the
	// strip picture is one of its files.
	PluginSkinTesting::SkinPlugin plugin;
	TestSource source;
	IPtr<UMatrixValue> value;
	IPtr<UWindow> listWindow;
};

TEST_F(PluginSkinMatrixTest, ColumnElementsBecomeTheListsHeaderAndModelColumns)
{
	IPtr<UBaseView> root;
	UMatrixView* view = build("list", root);
	ASSERT_NE(view, nullptr);
	UPlugMatrixDef* definition = value->getDefinition();
	EXPECT_EQ(view->getMatrixDef(), definition);
	EXPECT_EQ(value->getView(), view);
	EXPECT_TRUE(view->hasStyle(UMatrixView::kSelectable));

	UColumnList* columns = view->getColumnList();
	ASSERT_NE(columns, nullptr);
	EXPECT_EQ(columns->getSetupString(), "PlugRows");
	EXPECT_NE(columns->getFlags() & UColumnList::kSorted, 0u);
	struct Expected
	{
		const char8* id;
		int32 type;
		int32 flags;
		const char16* title;
		int32 width;
		uint32 alignment;
	};
	// The flags follow the style words: edit makes a column clickable and doubleclick adds the
	// restriction. The counter and symbol columns have neither word and expect 0. The right
	// alignment of number comes from its just attribute.
	const Expected expected[] = {
	    {"name", UPlugColDef::kText, UPlugColDef::kClickable, u"Name", 100, GTK::IDevice::kCenterV},
	    {"number", UPlugColDef::kRowNumber, 0, u"#", 40, GTK::IDevice::kRight | GTK::IDevice::kCenterV},
	    {"on", UPlugColDef::kBitmapStrip, UPlugColDef::kClickable, u"On", 50, GTK::IDevice::kCenterV},
	    {"check", UPlugColDef::kCheck, UPlugColDef::kClickable | UPlugColDef::kRestrictedClick, u"Check", 60,
	     GTK::IDevice::kCenterV},
	    {"icon", UPlugColDef::kGlyph, 0, u"Icon", 30, GTK::IDevice::kCenterV}};
	ASSERT_EQ(definition->countColumns(), 5);
	ASSERT_EQ(columns->getCount(), 5);
	for(int32 index = 0; index < 5; index++)
	{
		const Expected& want = expected[index];
		UPlugColDef* column = definition->getColumn(index);
		EXPECT_EQ(column->getId(), want.id);
		EXPECT_EQ(column->getType(), want.type) << want.id;
		EXPECT_EQ(column->hasFlag(UPlugColDef::kClickable), (want.flags & UPlugColDef::kClickable) != 0) << want.id;
		EXPECT_EQ(column->hasFlag(UPlugColDef::kRestrictedClick), (want.flags & UPlugColDef::kRestrictedClick) != 0)
		    << want.id;
		EXPECT_EQ(uint32(column->getAlignment()), want.alignment) << want.id;
		UColumn* header = columns->getColumnAtPosition(index);
		ASSERT_NE(header, nullptr);
		// Header number and model index have to agree, or cells would appear under another
		// column's title.
		EXPECT_EQ(header->getNumber(), index);
		EXPECT_EQ(header->getWidth(), want.width) << want.id;
		EXPECT_EQ(std::u16string(header->getTitle().text16()), want.title);
	}
	EXPECT_EQ(columns->getColumnAtPosition(3)->getMinimumWidth(), 40);
	EXPECT_FALSE(columns->getColumnAtPosition(2)->isMovable()) << "disable='move'";
	EXPECT_EQ(definition->getColumn(4)->getGlyph(), "star");
	// The strip picture was read out of the plug-in through its file system.
	auto* strip = castTo<UBitmap>(definition->getColumn(2)->getBitmap());
	ASSERT_NE(strip, nullptr);
	EXPECT_EQ(strip->getWidth(), 10);
	EXPECT_EQ(strip->getHeight(), 20);

	// The plug-in drives the list it described.
	ASSERT_EQ(value->setRowCount(3), ResultOk);
	EXPECT_EQ(view->getRowCount(), 3);
	show(root.get());
	String text;
	ASSERT_TRUE(definition->getCellText(0, 1, text));
	EXPECT_EQ(std::u16string(text.text16()), u"beta");
	EXPECT_EQ(pixelAtCell(view, 2, 0), kStripOff);
	EXPECT_EQ(pixelAtCell(view, 2, 1), kStripOn);
	// Clicks follow the column's kind: the strip toggles, the counter takes none.
	source.log.clear();
	Rect cell;
	view->getCellRect(2, 0, cell);
	EXPECT_TRUE(definition->cellClicked(cell, 2, 0, UMatrixDef::kMouseClick));
	EXPECT_EQ(source.log, std::vector<std::string>{"set state 0"});
	// The rectangle is still that of column 2, so the refusal comes from the kind of column 1 and
	// not from the position.
	EXPECT_FALSE(definition->cellClicked(cell, 1, 0, UMatrixDef::kMouseClick));
	value->select(1);
	EXPECT_EQ(value->getValue(), 1);
	savePicture(platformOf(*listWindow), "plug-skin-matrix.png");
}

TEST_F(PluginSkinMatrixTest, OddColumnElementsDrawNothingAndKeepCellsUnderTheirTitles)
{
	IPtr<UBaseView> root;
	UMatrixView* view = build("odd", root);
	ASSERT_NE(view, nullptr);
	UPlugMatrixDef* definition = value->getDefinition();
	// Only the first columns element counts, and a column the header refuses (no width and no
	// title to measure) adds no model column.
	std::vector<std::string> ids;
	for(int32 index = 0; index < definition->countColumns(); index++)
		ids.push_back(definition->getColumn(index)->getId());
	// Of the seven column elements three remain: stray lies outside the columns element, hidden
	// has width 0 and no title, nameless has neither width nor title, and second sits in the
	// second columns element. The last entry is the column titled Measured, which carries no name.
	EXPECT_EQ(ids, (std::vector<std::string>{"odd", "nopicture", ""}));
	ASSERT_EQ(view->getColumnList()->getCount(), 3);
	EXPECT_GT(view->getColumnList()->getColumnAtPosition(2)->getWidth(), 0) << "measured from its title";
	// An unknown style keeps the column but leaves its type at 0, so it has no text to give below.
	EXPECT_EQ(definition->getColumn(0)->getType(), 0);
	EXPECT_EQ(definition->getColumn(1)->getBitmap(), nullptr);

	value->setRowCount(2);
	show(root.get());
	String text;
	EXPECT_FALSE(definition->getCellText(0, 0, text));
	// Column 0 has no known kind, 1 and 2 lack the edit style, and 7 lies past the three columns.
	for(int32 column : {0, 1, 2, 7})
		EXPECT_FALSE(definition->cellClicked(Rect(), column, 0, UMatrixDef::kMouseClick)) << column;
	savePicture(platformOf(*listWindow), "plug-skin-matrix-odd.png");

	// Without a columns element the list has one plain header column and the model none.
	IPtr<UBaseView> bare;
	// This template binds the same value again, so the definition loses the columns of the odd
	// list even though that list is still in the window.
	UMatrixView* plain = build("bare", bare);
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(definition->countColumns(), 0);
	EXPECT_EQ(plain->getColumnList()->getCount(), 1);
}

TEST_F(PluginSkinMatrixTest, AListDescribedAgainTakesItsColumnsAnewAndTheLaterViewKeepsTheModel)
{
	IPtr<UBaseView> first;
	IPtr<UBaseView> second;
	UMatrixView* older = build("list", first);
	UMatrixView* later = build("list", second);
	ASSERT_NE(older, nullptr);
	ASSERT_NE(later, nullptr);
	// Five and not ten: the second build replaces the columns of the first instead of adding to
	// them.
	EXPECT_EQ(value->getDefinition()->countColumns(), 5);
	EXPECT_EQ(value->getView(), later);
	first = nullptr;
	EXPECT_EQ(value->getView(), later) << "the older view going leaves the later one its model";
	ASSERT_EQ(value->setRowCount(4), ResultOk);
	EXPECT_EQ(later->getRowCount(), 4);

	// The plug-in lets its value go while the list still shows: the list draws on without it.
	show(second.get());
	value = nullptr;
	plugin.parameters.clear();
	// Draws once more after the value has gone, which is the moment a list still relying on it
	// would fail.
	listWindow->invalid();
	controller->flush();
	listWindow->closeAndRelease();
	listWindow = nullptr;
	second = nullptr;
	// One is the count the plug-in starts with, so nothing built here still holds it.
	EXPECT_EQ(plugin.references, 1) << "the views let the plug-in's controller go";
}

TEST_F(PluginSkinMatrixTest, TextsNamesAndTipsThatRunOnAreReadWithinTheirBounds)
{
	IPtr<UBaseView> root;
	UMatrixView* view = build("list", root);
	ASSERT_NE(view, nullptr);
	// Lives on this test's stack and ignores reference counts, so the value must be parted from it
	// in the last line, before TearDown closes the window.
	UnterminatedSource unterminated;
	value->setDataSource(unterminated.asSource());
	value->setRowCount(2);
	show(root.get());
	EXPECT_GT(unterminated.iconsAsked, 0) << "the symbol column asked for its glyph";
	UPlugMatrixDef* definition = value->getDefinition();
	String text;
	ASSERT_TRUE(definition->getCellText(0, 0, text));
	EXPECT_EQ(text.length(), kMaxMatrixText);
	// The same text object is used again, now for the tip, whose claimed length is far beyond the
	// bound.
	definition->getTooltip(1, 0, text, Rect());
	EXPECT_EQ(text.length(), kMaxMatrixText);
	value->setDataSource(nullptr);
}

} // namespace Quillmark::HeadlessTesting
