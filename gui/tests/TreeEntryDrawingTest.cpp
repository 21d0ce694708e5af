// The labels, lines and icons the tree viewers share, read at chosen pixels of a headless
// window: separators, highlights with and without the full row, icons and their sources, the
// focus frame, column and row lines.

#include "gui/tests/TreeViewerBaseTestSupport.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GTreeSchemeImpl.h"

#include <gtest/gtest.h>

namespace Quillmark {
namespace {

using namespace TreeViewerTesting;

// Opaque 0xAARRGGBB values, all different, so that one pixel tells which drawing step painted it.
// show() sets these on the scheme except white and the drop line colour.
constexpr uint32 kWhite = 0xFFFFFFFF;
constexpr uint32 kSelection = 0xFFFF0000;
constexpr uint32 kDropTarget = 0xFF0000FF;
constexpr uint32 kSeparator = 0xFFFF00FF;
constexpr uint32 kGrid = 0xFF00FFFF;
constexpr uint32 kRowSelection = 0xFFFFFF00;
constexpr uint32 kFocus = 0xFF008000;
constexpr uint32 kDropLine = 0xFF00FF00; // Green, the fallback

// Draws every row as a label across the viewer, then the lines.
class DrawingViewer : public FlatViewer
{
public:
	using FlatViewer::FlatViewer;
	int32 draw(const Rect& update) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(kWhite)));
		// A white ground over the whole client area wipes what an earlier redraw left, so a pixel
		// that should no longer be painted reads white.
		port.fillRect(getClientBounds());
		std::unique_ptr<GTreeIterator> walk(newRowIterator());
		for(int32 row = 0; walk && !walk->isDone(); walk->next(), row++)
		{
			const Rect rect(getTreeScheme()->getLeftMargin(), getRowTop(row), getWidth(), getRowTop(row + 1));
			// drawEntry() returns the width it used; used gets one value per row in row order,
			// which the icon test reads by index.
			used.push_back(drawEntry(port, rect, walk->current(), noHighlight, true, false));
		}
		// After the labels, whose backgrounds would otherwise paint over the lines.
		drawColumnLines(port, update);
		drawRowLines(port, update);
		return GTreeViewerBase::draw(update);
	}
	bool noHighlight = false;
	std::vector<int32> used;
};

class TreeEntryDrawingTest : public TreeViewerBaseTest
{
protected:
	DrawingViewer* show(std::initializer_list<const char16*> names, int32 options = 0)
	{
		for(GTreeEntry* entry : entries)
			tree->removeEntry(entry);
		entries.clear();
		for(const char16* name : names)
			entries.push_back(tree->addEntry(tree->getRoot(), name, nullptr, -1));
		// Not folders, so that drawing them asks for no folder bitmap, the built-in one included.
		for(GTreeEntry* entry : entries)
			entry->setFlag(GTreeEntry::kFolder, false);
		host = owned(new RecordingWindow);
		viewer = new DrawingViewer(Rect(10, 10, 210, 160), informer);
		viewer->setOptions(options);
		host->addView(viewer);
		ITreeScheme* scheme = viewer->getTreeScheme();
		// The colours are in place before open(), so the first painting already uses them; the
		// platform window is fetched after open().
		scheme->setSelectionColor(GTK::Color(kSelection));
		scheme->setDropTargetColor(GTK::Color(kDropTarget));
		scheme->setSeparatorColor(GTK::Color(kSeparator));
		scheme->setGridColor(GTK::Color(kGrid));
		scheme->setRowSelectionColor(GTK::Color(kRowSelection));
		scheme->setFocusColor(GTK::Color(kFocus));
		host->open();
		platform = platformOf(*host);
		redraw();
		return viewer;
	}
	void redraw()
	{
		// draw() appends to used, so the old values go first; flush() then paints at once what
		// invalid() marked.
		viewer->used.clear();
		viewer->invalid();
		controller->flush();
	}
	// A pixel of the viewer.
	uint32 pixel(int32 x, int32 y) { return platform->pixelAt(10 + x, 10 + y); }
	int32 top(int32 row) { return viewer->getRowTop(row); }
	// How many pixels of the row's middle line have the colour.
	int32 countOnMiddleLine(int32 row, uint32 colour)
	{
		int32 n = 0;
		// Half of the 16 pixel row height, where a separator's line runs.
		const int32 y = top(row) + 8;
		for(int32 x = 0; x < 200; x++)
			n += pixel(x, y) == colour;
		return n;
	}

	DrawingViewer* viewer = nullptr;
	HeadlessTesting::HeadlessWindow* platform = nullptr;
};

TEST_F(TreeEntryDrawingTest, OnlyTheExactSeparatorNameDrawsALineAndNoHighlightLooksUnselected)
{
	show({u"~-~", u"~-", u"~-~x", u"sel"});
	viewer->getSelection()->add(entries[3]);
	// The separator gets the focus entry and, below, the always-on frame option, so a missing
	// frame is due to its name alone.
	viewer->setFocusEntry(entries[0]);
	viewer->setOptions(GTreeViewerBase::kFocusFrameAlways);
	redraw();
	const int32 margin = viewer->getTreeScheme()->getLeftMargin();
	EXPECT_EQ(pixel(margin * 2 + 5, top(0) + 8), kSeparator) << "a line at half the row height";
	EXPECT_GT(countOnMiddleLine(0, kSeparator), 150);
	EXPECT_EQ(countOnMiddleLine(0, kFocus), 0) << "no focus frame on a separator";
	EXPECT_EQ(countOnMiddleLine(1, kSeparator), 0) << "\"~-\" is text";
	EXPECT_EQ(countOnMiddleLine(2, kSeparator), 0) << "\"~-~x\" is text";
	// One pixel in from the label's corner lies in the highlight and clear of the text.
	EXPECT_EQ(pixel(margin + 1, top(3) + 1), kSelection);

	// The entry stays in the selection; only the argument passed to drawEntry() changes.
	viewer->noHighlight = true;
	redraw();
	EXPECT_EQ(pixel(margin + 1, top(3) + 1), kWhite) << "drawn as if not selected";
	EXPECT_EQ(countOnMiddleLine(3, kSelection), 0);
}

TEST_F(TreeEntryDrawingTest, FullRowDropTargetsGetALineOrTheirColour)
{
	show({u"a", u"target", u"c"}, GTreeViewerBase::kFullRowWidth);
	informer->setDropTarget(entries[1]);
	const int32 x = viewer->getTreeScheme()->getLeftMargin() + 1;
	// Pixels at the first line, the last line and the middle of the target row. Before and After
	// colour just one edge line, Into fills the row, and a selected target is filled in the drop
	// colour even for Before, taking precedence over both the line and the selection colour.
	struct DropCase
	{
		int32 position;
		bool selected;
		uint32 topPixel, bottomPixel, labelPixel;
	};
	const DropCase cases[] = {
	    {GTreeViewerBase::kDropBefore, false, kDropLine, kWhite, kWhite},
	    {GTreeViewerBase::kDropAfter, false, kWhite, kDropLine, kWhite},
	    {GTreeViewerBase::kDropInto, false, kDropTarget, kDropTarget, kDropTarget},
	    {GTreeViewerBase::kDropBefore, true, kDropTarget, kDropTarget, kDropTarget},
	};
	for(const DropCase& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.position) + (c.selected ? " selected" : ""));
		viewer->setDropPosition(c.position);
		viewer->getSelection()->removeAll();
		if(c.selected)
			viewer->getSelection()->add(entries[1]);
		redraw();
		EXPECT_EQ(pixel(x + 3, top(1)), c.topPixel);
		EXPECT_EQ(pixel(x + 3, top(2) - 1), c.bottomPixel);
		EXPECT_EQ(pixel(x, top(1) + 8), c.labelPixel);
	}
	// After the last row: a line under it, from the indent on.
	viewer->setDropPosition(GTreeViewerBase::kDropAfterLast);
	// This position has no target entry: the line is the last pixel row of row 2, just above
	// top(3).
	informer->setDropTarget(nullptr);
	redraw();
	EXPECT_EQ(pixel(150, top(3) - 1), kDropLine);
	EXPECT_EQ(pixel(2, top(3) - 1), kWhite);
}

TEST_F(TreeEntryDrawingTest, WithoutIconsTheLabelStartsAtTheLeftEdge)
{
	show({u"folder", u"leaf"});
	entries[0]->setFlag(GTreeEntry::kFolder, true);
	// Folder bitmaps of its own, so that the shared built-in folder is not made here.
	IPtr<UBitmap> folder = owned(UBitmap::create(16, 16, 1));
	static_cast<GTreeSchemeImpl*>(viewer->getTreeScheme())->setFolderBitmaps(folder, folder);
	viewer->getSelection()->add(entries[0]);
	redraw();
	const int32 margin = viewer->getTreeScheme()->getLeftMargin();
	const int32 expander = viewer->getTreeScheme()->getExpanderWidth();
	ASSERT_EQ(viewer->used.size(), 2u);
	const int32 withIcon = viewer->used[0];
	EXPECT_EQ(viewer->getIconWidth(entries[0]), expander);
	EXPECT_EQ(viewer->getIconWidth(entries[1]), 0) << "a leaf without data has no icon";
	EXPECT_NE(pixel(margin + 1, top(0) + 8), kSelection) << "the icon box comes first";

	viewer->setOptions(GTreeViewerBase::kNoIcons);
	redraw();
	// Dropping the icon frees exactly one expander width, so the label moves left and the pixel
	// checked above now lies in its highlight.
	EXPECT_EQ(viewer->used[0], withIcon - expander);
	EXPECT_EQ(pixel(margin + 1, top(0) + 8), kSelection);
}

TEST_F(TreeEntryDrawingTest, TheFocusFrameNeedsTheFocusOrFocusFrameAlways)
{
	show({u"focus entry"});
	viewer->setFocusEntry(entries[0]);
	const int32 x = viewer->getTreeScheme()->getLeftMargin() + 5;
	struct FocusCase
	{
		const char* name;
		UView* focus;
		int32 options;
		bool frame;
	};
	const FocusCase cases[] = {
	    {"the viewer has the focus", viewer, 0, true},
	    {"the viewer lost it", nullptr, 0, false},
	    {"always", nullptr, GTreeViewerBase::kFocusFrameAlways, true},
	};
	for(const FocusCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		host->setFocusView(c.focus);
		viewer->setOptions(c.options);
		redraw();
		// Compares two truth values, so a frame that should be missing fails as well. top(0) is
		// the frame's upper edge.
		EXPECT_EQ(pixel(x, top(0)) == kFocus, c.frame);
	}
}

TEST_F(TreeEntryDrawingTest, ColumnLinesRowLinesAndSelectedRows)
{
	// Set before show(), because the viewer made there asks the informer for its columns.
	informer->columns = [](UColumnList* list) {
		list->addColumn(60, u"one");
		list->addColumn(60, u"two");
		return true;
	};
	show({u"a", u"b", u"c"}, GTreeViewerBase::kColumnLines);
	// The margins went with the grid only when both lines are asked for.
	EXPECT_EQ(pixel(59, 100), kGrid);
	EXPECT_NE(pixel(119, 100), kGrid) << "no line after the last column";
	viewer->setOptions(GTreeViewerBase::kColumnLines | GTreeViewerBase::kClosedLastColumn);
	redraw();
	EXPECT_EQ(pixel(119, 100), kGrid);

	// setOptions() replaces the whole set, so the column lines go; the last check relies on it.
	viewer->setOptions(GTreeViewerBase::kRowLines | GTreeViewerBase::kSelectedRowBackground);
	viewer->getSelection()->add(entries[1]);
	redraw();
	EXPECT_EQ(pixel(180, top(2)), kGrid) << "a line under the selected row";
	EXPECT_EQ(pixel(180, top(3)), kGrid);
	// x 180 lies beyond both columns, which end at 120, so the background spans the viewer and not
	// just the columns.
	EXPECT_EQ(pixel(180, top(1) + 3), kRowSelection) << "the selected row across the width";
	EXPECT_EQ(pixel(180, top(0) + 3), kWhite);
	EXPECT_NE(pixel(59, 100), kGrid);
}

TEST_F(TreeEntryDrawingTest, IconSourcesAreAskedInTurnAndGlyphsGoAfterDrawing)
{
	show({u"a"});
	auto data = owned(new TreeTesting::NamedObject(u"data"));
	GTreeEntry* entry = tree->addEntry(tree->getRoot(), u"with data", data, -1);
	entry->setFlag(GTreeEntry::kFolder, false);
	IPtr<UBitmap> bitmap = owned(UBitmap::create(16, 16, 1));
	const IconFonts::Icon glyph(GTK::Font(), "x");
	struct IconCase
	{
		const char* name;
		int32 source; // 0 data bitmap, 1 data glyph, 2 entry bitmap, 3 entry glyph, 4 none
		// Sources in the order they are asked; the asking stops at the first one that delivers, so
		// a data bitmap is asked for alone.
		std::vector<std::string> asked;
		int32 width;
	};
	const IconCase cases[] = {
	    {"data bitmap", 0, {"icon"}, 20},
	    {"data glyph", 1, {"icon", "glyph"}, 20},
	    {"entry bitmap", 2, {"icon", "glyph", "entry icon"}, 20},
	    {"entry glyph", 3, {"icon", "glyph", "entry icon", "entry glyph"}, 20},
	    {"none", 4, {"icon", "glyph", "entry icon", "entry glyph"}, 0},
	};
	for(const IconCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		informer->dataBitmap = c.source == 0 ? bitmap : nullptr;
		informer->dataGlyph.reset(c.source == 1 ? new IconFonts::Icon(glyph) : nullptr);
		informer->entryBitmap = c.source == 2 ? bitmap : nullptr;
		informer->entryGlyph.reset(c.source == 3 ? new IconFonts::Icon(glyph) : nullptr);
		informer->asked.clear();
		// Of width only zero or not counts here: the expected value is the scheme's expander
		// width.
		EXPECT_EQ(viewer->getIconWidth(entry), c.width == 0 ? 0 : viewer->getTreeScheme()->getExpanderWidth());
		EXPECT_EQ(informer->asked, c.asked) << "the width";
		// Cleared so that the width query and the drawing are compared separately; each must go
		// through the same chain.
		informer->asked.clear();
		GTK::PortDevice port(viewer);
		viewer->drawIcon(port, Point(0, 0), entry);
		EXPECT_EQ(informer->asked, c.asked) << "the drawing";
	}
	// Two glyph cases, each asked once for the width and once for the drawing, make 4.
	EXPECT_EQ(informer->glyphsHandedOut, 4) << "each handed-out glyph was freed by the viewer";
}

} // namespace
} // namespace Quillmark
