// Matrix view drawing, read from the headless window's back buffer: cells per row and column,
// grid lines, stripes, selection fills, focus markers and their colours, text colours, focus rows
// out of range and the stretched last column.

#include "ListTestSupport.h"

#include "gui/lists/UMatrixScheme.h"

namespace Quillmark::HeadlessTesting {

namespace MatrixDrawingTesting {

// Colours are written as alpha, red, green, blue, the form in which pixel() and toARGB() give
// them. The checks below tie them to scheme indices: red to 6, cyan to 7, blue to 2, green to 8
// and grey to 11.
constexpr uint32 kWhite = 0xFFFFFFFFu;
constexpr uint32 kRed = 0xFFFF0000u;
constexpr uint32 kCyan = 0xFF00FFFFu;
constexpr uint32 kBlue = 0xFF0000FFu;
constexpr uint32 kGreen = 0xFF00FF00u;
constexpr uint32 kGrey = 0xFF808080u;
// The list lies at (10, 10) in the window: client point (x, y) is window point (x + 10, y + 10).
const Rect kListRect(10, 10, 210, 110);

} // namespace MatrixDrawingTesting

class MatrixDrawingTest : public MatrixTest
{
protected:
	// Takes client coordinates and adds the list's origin in the window. It holds only for lists
	// opened at kListRect without a header.
	uint32 at(int32 x, int32 y) { return pixel(x + 10, y + 10); }
};

TEST_F(MatrixDrawingTest, CellsFillTheirRectsRowByRowAndColumnByColumn)
{
	using namespace MatrixDrawingTesting;
	// The columns end at 160 of 200 points and the rows at 80 of 100, which leaves an empty strip
	// on the right and one at the bottom to check.
	open(kListRect, 0, {50, 50, 60}, 4);
	ASSERT_NE(platform, nullptr);
	savePicture(platform, "matrix-cells.png");
	// Samples near the middle of each cell: x is 25, 75 or 125, the last lying within column 2,
	// which spans 100 to 160.
	for(int32 row = 0; row < 4; row++)
		for(int32 column = 0; column < 3; column++)
			EXPECT_EQ(at(column * 50 + 25, row * 20 + 10), GridDef::cellColor(column, row)) << column << "," << row;
	EXPECT_EQ(at(180, 10), kWhite) << "right of the last column";
	EXPECT_EQ(at(25, 90), kWhite) << "below the last row";
	EXPECT_EQ(definition->rowsWalked, 4);
	UMatrixScheme* scheme = list->getMatrixScheme();
	ASSERT_NE(scheme, nullptr);
	scheme->release();
}

TEST_F(MatrixDrawingTest, GridLinesFollowTheirBits)
{
	using namespace MatrixDrawingTesting;
	// Column 2 (100 to 160) draws nothing, so that lines under cells show there; cells drawn
	// after a line cover it.
	struct Case
	{
		uint64 style;
		Point point;
		uint32 expected;
		const char* what;
	};
	// Row 0 covers y 0 to 19, so its bottom line is at 19 and its cells end at 18. The first
	// column line is at x 50. The rows end at 80, so y 90 tells lines that stop at the last row
	// from those that run to the bottom.
	const Case cases[] = {
	    {UMatrixView::kHorizontalGrid, {25, 19}, kRed, "a row's bottom line in colour 6"},
	    {UMatrixView::kHorizontalGrid, {130, 0}, kRed, "the top border"},
	    {UMatrixView::kHorizontalGrid, {25, 18}, GridDef::cellColor(0, 0), "cells end above the line"},
	    {UMatrixView::kHorizontalGrid, {49, 10}, kWhite, "cells are one point narrower"},
	    {UMatrixView::kHorizontalGrid | UMatrixView::kDoubleGrid, {25, 19}, kCyan, "the bottom line in colour 7"},
	    {UMatrixView::kHorizontalGrid | UMatrixView::kDoubleGrid, {130, 20}, kRed, "the next row's top line in colour 6"},
	    {UMatrixView::kHorizontalGrid | UMatrixView::kDoubleGrid, {25, 20}, GridDef::cellColor(0, 1), "covered by the cell"},
	    {UMatrixView::kVerticalGrid, {50, 40}, kRed, "a column line"},
	    {UMatrixView::kVerticalGrid, {50, 90}, kWhite, "column lines stop at the last row"},
	    {UMatrixView::kGridToBottom, {50, 90}, kRed, "to the bottom, which also sets the column lines"},
	    {UMatrixView::kVerticalGrid | UMatrixView::kDoubleGrid, {50, 40}, kCyan, "the line drawn again in colour 7"},
	    {UMatrixView::kVerticalGrid | UMatrixView::kDoubleGrid, {0, 40}, kCyan, "the left edge in colour 7"},
	};
	for(const Case& c : cases)
	{
		open(kListRect, c.style, {50, 50, 60}, 4);
		// Set after open(), which has made the definition, so a redraw is needed before the pixels
		// are read.
		definition->blankColumns = {2};
		redraw();
		EXPECT_EQ(at(c.point.x, c.point.y), c.expected) << c.what;
		window->closeAndRelease();
		window.reset();
	}
	// With bit 4 (as with a header) no top border is drawn.
	open(kListRect, UMatrixView::kHorizontalGrid | UMatrixView::kNoTopLine, {50, 50, 60}, 4);
	definition->blankColumns = {2};
	redraw();
	// Only the absence of the line's colour is checked, at the very point where the table above
	// expects the top border.
	EXPECT_NE(at(130, 0), kRed);
}

TEST_F(MatrixDrawingTest, StripesAndSelectionFillTheRowBehindItsCells)
{
	using namespace MatrixDrawingTesting;
	// Stripes and selection lie behind the cells, so they are read at x 130 in the blank column 2,
	// or at x 180, right of all columns.
	open(kListRect, UMatrixView::kStriped | UMatrixView::kSelectable, {50, 50, 60}, 4);
	definition->blankColumns = {2};
	list->selectRow(2);
	redraw();
	savePicture(platform, "matrix-stripes.png");
	EXPECT_EQ(at(130, 10), kWhite);
	EXPECT_EQ(at(130, 30), kGrey) << "odd rows are striped";
	// Row 1 covers y 20 to 39. Row 2 is even and has no stripe, so its blue comes from the
	// selection alone.
	EXPECT_EQ(at(130, 50), kBlue) << "the selection colour";
	EXPECT_EQ(at(130, 59), kBlue);
	EXPECT_EQ(at(25, 50), GridDef::cellColor(0, 2)) << "cells draw over the fill";
	EXPECT_EQ(at(180, 50), kBlue) << "the whole row is filled";

	window->closeAndRelease();
	window.reset();
	open(kListRect, UMatrixView::kSelectable | UMatrixView::kSelectionGap, {50, 50, 60}, 4);
	definition->blankColumns = {2};
	list->selectRow(2);
	redraw();
	EXPECT_EQ(at(130, 58), kBlue);
	EXPECT_EQ(at(130, 59), kWhite) << "the last line of the row stays free";
}

TEST_F(MatrixDrawingTest, TheFocusCellIsFramedInTheColourOfTheFocusState)
{
	using namespace MatrixDrawingTesting;
	const uint32 lightRed = GTK::Color(GTK::kLightRedColor).toARGB();
	const uint32 lightGreen = GTK::Color(GTK::kLightGreenColor).toARGB();
	struct Case
	{
		uint64 style;
		bool focused;
		bool focusLikeSelection;
		// Zero can stand for "no frame" because the colours compared here are opaque and so never
		// zero.
		uint32 frame; // 0: no frame
		const char* what;
	};
	// The order matters. The second case adds a focus colour equal to the selection's blue, and it
	// stays in the properties for the later cases, so the case expecting green has to come first.
	const Case cases[] = {
	    {UMatrixView::kCellFocus, true, false, kGreen, "colour 8 with the keyboard focus"},
	    {UMatrixView::kCellFocus, true, true, lightRed, "colour 9 when 8 equals the selection colour"},
	    {UMatrixView::kCellFocus | UMatrixView::kFocusAlways, false, false, lightGreen, "colour 10 without the focus"},
	    {UMatrixView::kCellFocus, false, false, 0, "none without the focus"},
	};
	for(const Case& c : cases)
	{
		if(c.focusLikeSelection)
			properties.push_back({"focusColor", "#0000FF"});
		open(kListRect, c.style, {50, 50, 60}, 4);
		// The focus cell (1, 1) spans 50 to 100; column 2 draws nothing, so the marker's extra
		// point on the right shows.
		definition->blankColumns = {2};
		list->setFocusColumn(1);
		list->setFocusRow(1);
		// Taken on the client, not the list, and only once the window is open.
		if(c.focused)
			list->getClient()->takeFocus();
		redraw();
		// The focus cell covers x 50 to 99 and y 20 to 39. The points are its left edge, its top
		// edge, the marker's extra point at x 100 and its middle, which must keep the cell's
		// colour because the marker is only a frame.
		EXPECT_EQ(at(50, 30), c.frame ? c.frame : GridDef::cellColor(1, 1)) << c.what;
		EXPECT_EQ(at(75, 20), c.frame ? c.frame : GridDef::cellColor(1, 1)) << c.what;
		EXPECT_EQ(at(100, 30), c.frame ? c.frame : kWhite) << c.what << " (the marker is one point wider)";
		EXPECT_EQ(at(75, 30), GridDef::cellColor(1, 1)) << c.what;
		window->closeAndRelease();
		window.reset();
	}
}

TEST_F(MatrixDrawingTest, FilledFocusCellsTakeTheMarkerColourAndTheSelectedText)
{
	using namespace MatrixDrawingTesting;
	// A distinct sorted colour makes it visible which text colour a cell was given.
	properties.push_back({"sortedTextColor", "#112233"});
	open(kListRect, UMatrixView::kCellFocus | UMatrixView::kFocusFill, {50, 50, 60}, 4);
	definition->blankColumns = {2};
	// The focus is put on the blank column, where no cell drawing hides the fill.
	list->setFocusColumn(2);
	list->setFocusRow(0);
	list->getClient()->takeFocus();
	redraw();
	EXPECT_EQ(at(130, 10), kGreen);
	UMatrixScheme* scheme = list->getMatrixScheme();
	ASSERT_NE(scheme, nullptr);
	EXPECT_EQ(definition->textColors[std::make_pair(2, 0)], scheme->getColor(UMatrixScheme::kSelectedTextColor).toARGB());
	// No sort column is set, yet column 1 gets the sorted colour: without kSortedColumnOnly that
	// colour isn't limited to one column.
	EXPECT_EQ(definition->textColors[std::make_pair(1, 0)], 0xFF112233u);
	scheme->release();

	window->closeAndRelease();
	window.reset();
	open(kListRect, UMatrixView::kCellFocus | UMatrixView::kFocusAlphaFill, {50, 50, 60}, 4);
	definition->blankColumns = {2};
	list->setFocusColumn(2);
	list->setFocusRow(0);
	list->getClient()->takeFocus();
	redraw();
	// Green laid over white keeps the green channel at 255 and lowers red by the share covered.
	// Red between 195 and 215 means a cover of roughly 16 to 24 percent, a range that leaves room
	// for rounding.
	const uint32 tinted = at(130, 10);
	EXPECT_EQ((tinted >> 8) & 0xFF, 0xFFu) << std::hex << tinted;
	EXPECT_GE((tinted >> 16) & 0xFF, 195u) << std::hex << tinted;
	EXPECT_LE((tinted >> 16) & 0xFF, 215u) << std::hex << tinted;
}

TEST_F(MatrixDrawingTest, TextColoursFollowSelectionSortingFocusAndActivity)
{
	properties.insert(properties.end(), {{"foreColor", "#010101"}, {"sortedTextColor", "#040404"}, {"dimmedTextColor", "#050505"}});
	open(MatrixDrawingTesting::kListRect, UMatrixView::kCellFocus, {50, 50, 60}, 4);
	UMatrixScheme* scheme = list->getMatrixScheme();
	ASSERT_NE(scheme, nullptr);
	// The selected text has no property, so the expected value is read from the scheme itself.
	const uint32 selectedText = scheme->getColor(UMatrixScheme::kSelectedTextColor).toARGB();
	scheme->release();
	struct Case
	{
		bool selected, sorted, focusFilled, active;
		uint32 expected;
	};
	// The first case sets every reason at once and still expects the dimmed colour, so inactivity
	// wins over the others. Selection and a filled focus cell lead to the same colour, then come
	// sorted and plain text.
	const Case cases[] = {
	    {true, true, true, false, 0xFF050505u}, {true, false, false, true, selectedText},
	    {false, false, true, true, selectedText}, {false, false, false, true, 0xFF010101u},
	    {false, true, false, true, 0xFF040404u},
	};
	for(const Case& c : cases)
		EXPECT_EQ(list->getClient()->getTextColor(c.selected, c.sorted, c.focusFilled, c.active).toARGB(), c.expected)
		    << c.selected << c.sorted << c.focusFilled << c.active;

	// Only the sorted column is drawn in the sorted colour with bit 39.
	window->closeAndRelease();
	window.reset();
	// The properties set at the top still apply to this second list, which is why the same colours
	// are expected.
	open(MatrixDrawingTesting::kListRect, UMatrixView::kSortedColumnOnly, {50, 50, 60}, 4);
	list->getColumnList()->addFlags(UColumnList::kSorted);
	list->getColumnList()->setSortColumn(1);
	redraw();
	EXPECT_EQ(definition->textColors[std::make_pair(0, 0)], 0xFF010101u);
	EXPECT_EQ(definition->textColors[std::make_pair(1, 0)], 0xFF040404u);
	EXPECT_EQ(definition->textColors[std::make_pair(2, 0)], 0xFF010101u);
}

TEST_F(MatrixDrawingTest, ADrawBringsAFocusRowBeyondTheRowsBackToTheLastRow)
{
	open(MatrixDrawingTesting::kListRect, UMatrixView::kCellFocus, {50, 50, 60}, 4);
	// Set through the client, so that a row beyond the four is there when drawing starts. The draw
	// brings 10 back to 4 - 1 = 3.
	list->getClient()->setFocusRow(10);
	redraw();
	EXPECT_EQ(list->getFocusRow(), 3);
	list->setRowCount(2);
	// No redraw() is called: changing the row count and flushing is enough to bring the focus row
	// from 3 to 1.
	controller->flush();
	EXPECT_EQ(list->getFocusRow(), 1);
}

TEST_F(MatrixDrawingTest, TheLastColumnStretchesToTheClientWidth)
{
	using namespace MatrixDrawingTesting;
	open(kListRect, UMatrixView::kStretchLast, {50, 50, 60}, 4);
	// Unstretched, the last column would end at 160 and x 190 would be white. It grows from 60 to
	// 100 points to reach the client's width of 200.
	EXPECT_EQ(at(190, 10), GridDef::cellColor(2, 0));
	// The list's style bit must also arrive as a flag of the column list.
	EXPECT_TRUE(list->getColumnList()->getFlags() & UColumnList::kStretchLast);
	Rect cell;
	list->getClient()->getCellRect(2, 0, cell);
	EXPECT_EQ(cell, Rect(100, 0, 200, 20));
}

TEST_F(MatrixDrawingTest, AListOfTextsWithHeaderGridSelectionAndFocus)
{
	// Texts in the cells, as a list of names and sizes shows them.
	struct TextDef : GridDef
	{
		bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override
		{
			// Row numbers start at 0 and the texts at 1: row 0 reads "Item 1" and "128 KB", row 11
			// "Item 12" and "1536 KB".
			String text((column == 0 ? "Item " + std::to_string(row + 1) : std::to_string((row + 1) * 128) + " KB").c_str());
			device.drawStringInRect(text.text16(), cell, GTK::IDevice::kCenterV, 4);
			return true;
		}
	};
	definition = owned(new TextDef);
	// The fixture keeps the first reference; this second one is for the view, which is given the
	// bare pointer below.
	definition->addRef();
	list = new UMatrixView(Rect(10, 10, 290, 190), UMatrixView::kHeader | UMatrixView::kSelectable | UMatrixView::kVerticalGrid |
	                                               UMatrixView::kHorizontalGrid | UMatrixView::kStriped | UMatrixView::kStretchLast,
	                       definition.get(), makeColumns({140, 100}), 18);
	list->getColumnList()->setColumnTitle(0, u"Name");
	list->getColumnList()->setColumnTitle(1, u"Size");
	// Must come before openWith(), as the scheme is made from these properties when the list is
	// attached.
	list->setSchemeProperties({{"backColor", "#FFFFFF"}, {"selectColor", "#3070D0"}, {"lineColor1", "#D0D0D0"},
	                           {"stripedRowColor", "#F2F2F2"}});
	list->setRowCount(12);
	// The rows must exist before one of them is selected.
	list->selectRow(2);
	openWith(list);
	savePicture(platform, "matrix-text-list.png");
	// In window coordinates: the list's top at 10 plus the header's height of 18. The row height
	// is asked from the list, and x 200 lies in the second column, which starts at 10 + 140 = 150,
	// beyond the end of its short text.
	const int32 headerBottom = 10 + 18;
	// The selected third row is filled behind its text, right of the text.
	EXPECT_EQ(pixel(200, headerBottom + 2 * list->getRowHeight() + list->getRowHeight() / 2), 0xFF3070D0u);
}

} // namespace Quillmark::HeadlessTesting
