#include "HeadlessTestSupport.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/controls/UTextEdit.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixView.h"
#include "gui/values/StringValue.h"
#include "ui/plugin/UMatrixValue.h"
#include "ui/plugin/UPlugMatrixDef.h"
#include "ui/plugin/UPluginContext.h"

#include <map>
#include <stdexcept>

namespace Quillmark::HeadlessTesting {

namespace PlugMatrixTesting {

// The plug-in's rows: a text per row, a state per row; answers tool tips and notes selections.
class TestSource final : public IMatrixSource, public IMatrixToolTips, public IMatrixSelectionListener
{
public:
	std::vector<std::u16string> names{u"alpha", u"beta", u"gamma"};
	std::map<int32, bool> states{{0, false}, {1, true}};
	std::vector<std::string> log;
	int32 references = 1;
	bool tips = true;

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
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
		states[row] = state;
		return ResultOk;
	}
	tresult getToolTip(int32 row, const char8* column, IStringResultUTF16* text) override
	{
		log.push_back("tip " + std::to_string(row) + " " + column);
		if(row == 2)
			throw std::runtime_error("the plug-in failed");
		text->setText(u"tip text and more", 8);
		return ResultOk;
	}
	void rowSelected(int32 row) override { log.push_back("selected " + std::to_string(row)); }
	void rowDeselected(int32 row) override { log.push_back("deselected " + std::to_string(row)); }

	IMatrixSource* asSource() { return this; }
};

constexpr uint32 kStripOff = 0xFFC02020u;
constexpr uint32 kStripOn = 0xFF20C020u;

} // namespace PlugMatrixTesting

using namespace PlugMatrixTesting;

class PlugMatrixTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		UPluginContext::linkClassRecords();
		void* made = nullptr;
		ASSERT_EQ(UPluginContext::instance().createInstance(UMatrixValue::kClassId, &made), ResultOk);
		value = IPtr<UMatrixValue>(static_cast<UMatrixValue*>(static_cast<Binding::Value*>(static_cast<IValue2*>(made))), false);
		matrix = value.get();
		definition = value->getDefinition();
		strip = owned(UBitmap::create(10, 20, 1.0));
		{
			auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(strip.get()));
			device->setBrush(GTK::Brush(GTK::Color(kStripOff)));
			device->fillRect(Rect(0, 0, 10, 10));
			device->setBrush(GTK::Brush(GTK::Color(kStripOn)));
			device->fillRect(Rect(0, 10, 10, 20));
		}
		definition->addColumn(new UPlugColDef("name", int32(UPlugColDef::kText) | UPlugColDef::kClickable));
		definition->addColumn(new UPlugColDef("number", int32(UPlugColDef::kRowNumber) | UPlugColDef::kClickable));
		definition->addColumn(new UPlugColDef("on", int32(UPlugColDef::kBitmapStrip) | UPlugColDef::kClickable, 0, strip.get()));
		definition->addColumn(new UPlugColDef("check", int32(UPlugColDef::kCheck) | UPlugColDef::kClickable));
		definition->addColumn(new UPlugColDef("picky", int32(UPlugColDef::kCheck) | UPlugColDef::kClickable | UPlugColDef::kRestrictedClick));
		matrix->setDataSource(source.asSource());
		value->setSelectionListener(&source);
	}
	void TearDown() override
	{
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
		for(int32 width : {80, 40, 40, 40, 40})
			columns->addColumn(width, nullptr);
		definition->addRef();
		view = owned(new UMatrixView(Rect(0, 0, 260, 150), UMatrixView::kSelectable, definition, columns, 0));
		listWindow = owned(new UWindow(Rect(50, 60, 350, 260), 0, u"list"));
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
		Rect cell = cellOf(column, row);
		Point centre((cell.left + cell.right) / 2 + dx, (cell.top + cell.bottom) / 2 + dy);
		view->getClient()->localToWindow(centre);
		listWindow->invalid();
		controller->flush();
		HeadlessWindow* shown = platformOf(*listWindow);
		return shown ? shown->pixelAt(centre.x, centre.y) : 0;
	}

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
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_EQ(matrix->getFirstSelected(), -1);
	EXPECT_FALSE(matrix->isSelected(0));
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
	value->setMax(INT32_MAX);
	EXPECT_EQ(view->getRowCount(), INT32_MAX);
	matrix->setRowCount(3);
	EXPECT_EQ(value->getMin(), 0);
	value->setMin(2);
	EXPECT_EQ(value->getMin(), 0);
}

TEST_F(PlugMatrixTest, SelectionGoesThroughTheViewAndReachesTheListener)
{
	matrix->setRowCount(3);
	show();
	source.log.clear();
	matrix->select(2);
	EXPECT_TRUE(matrix->isSelected(2));
	EXPECT_EQ(matrix->getFirstSelected(), 2);
	EXPECT_EQ(value->getValue(), 2);
	EXPECT_EQ(source.log, std::vector<std::string>{"selected 2"});
	matrix->select(-1);
	EXPECT_TRUE(matrix->isSelected(0) && matrix->isSelected(1) && matrix->isSelected(2));
	matrix->deselect(-1);
	EXPECT_EQ(matrix->getFirstSelected(), -1);
	EXPECT_EQ(value->getValue(), -1);
	value->setValue(1);
	EXPECT_TRUE(matrix->isSelected(1));
}

TEST_F(PlugMatrixTest, ToolTipsAskTheSourceOnlyForValidColumns)
{
	matrix->setRowCount(3);
	show();
	EXPECT_TRUE(definition->hasTooltip());
	String text(u"unchanged");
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
	source.tips = false;
	EXPECT_FALSE(definition->hasTooltip());
}

TEST_F(PlugMatrixTest, ClicksToggleStatesOnlyWhenTheStateWasRead)
{
	matrix->setRowCount(3);
	show();
	source.log.clear();
	EXPECT_TRUE(definition->cellClicked(cellOf(3, 0), 3, 0, UMatrixDef::kMouseClick));
	EXPECT_TRUE(source.states[0]);
	// Row 2 has no state: nothing is written.
	EXPECT_FALSE(definition->cellClicked(cellOf(3, 2), 3, 2, UMatrixDef::kMouseClick));
	EXPECT_EQ(source.log, std::vector<std::string>{"set state 0"});
	// Row numbers are never clickable; single clicks on a restricted column need window state 2.
	EXPECT_FALSE(definition->cellClicked(cellOf(1, 0), 1, 0, UMatrixDef::kMouseClick));
	ASSERT_NE(listWindow->getWindowState(), 2);
	EXPECT_FALSE(definition->cellClicked(cellOf(4, 0), 4, 0, UMatrixDef::kMouseClick));
	// A disabled value takes no clicks.
	value->setEnabled(false);
	EXPECT_FALSE(definition->cellClicked(cellOf(3, 0), 3, 0, UMatrixDef::kMouseClick));
	value->setEnabled(true);
	EXPECT_EQ(source.log.size(), 1u);
}

TEST_F(PlugMatrixTest, EditingATextCellInPlaceWritesItBack)
{
	matrix->setRowCount(3);
	show();
	ASSERT_TRUE(definition->cellClicked(cellOf(0, 1), 0, 1, UMatrixDef::kMouseClick));
	auto* editor = castTo<UTextEdit>(view->getEditControl());
	ASSERT_NE(editor, nullptr);
	Binding::Value* text = editor->getValue();
	ASSERT_NE(text, nullptr);
	text->fromString(u"renamed");
	EXPECT_EQ(source.log, std::vector<std::string>{"set text 1 name"});
	EXPECT_EQ(source.names[1], u"renamed");
}

TEST_F(PlugMatrixTest, RowNumbersAndStripCellsAreDrawn)
{
	matrix->setRowCount(3);
	show();
	String number;
	ASSERT_TRUE(definition->getCellText(1, 1, number));
	number.toMultiByte(kCP_UTF8);
	EXPECT_STREQ(number.text8(), "2");
	// A text cell is read up to its terminator, within the bound.
	source.names[0] = std::u16string(size_t(kMaxMatrixText + 100), u'w');
	String longText;
	ASSERT_TRUE(definition->getCellText(0, 0, longText));
	EXPECT_EQ(longText.length(), kMaxMatrixText);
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
	const uint32 background = shown->pixelAt(corner.x + 1, corner.y + 1);
	int32 inked = 0;
	for(int32 y = corner.y; y < corner.y + cell.getHeight(); y++)
		for(int32 x = corner.x; x < corner.x + cell.getWidth(); x++)
			inked += shown->pixelAt(x, y) != background;
	EXPECT_GT(inked, 0);
	savePicture(shown, "plug-matrix.png");
}

} // namespace Quillmark::HeadlessTesting
