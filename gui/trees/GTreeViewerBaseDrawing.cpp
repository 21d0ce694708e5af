// The drawing the tree viewers share: an entry's label with its icon, text, highlight and focus
// frame, the full-row drop line, the lines between columns and rows and the drop line after the
// last row.

#include "gui/trees/GTreeViewerBase.h"

#include "graphics/IconFonts.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/Pen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/DropFeedbackColors.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeFontWrapper.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GViewerModel.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/window/UWindow.h"

#include <cstring>
#include <memory>

namespace Quillmark {

namespace GTreeViewerBaseDrawingDetail {

constexpr const char16* kSeparatorName = u"~-~";

bool isSeparator(const char16* name)
{
	// Four units take in the terminator, so the whole name must match: "~-~" is a separator,
	// "~-~a" is not. A null name is not one either.
	return name && std::char_traits<char16>::compare(name, kSeparatorName, 4) == 0;
}

// The informer's process-wide drawing states go back to plain on every way out of a label.
class DrawStates
{
public:
	DrawStates(bool selected, bool enabled)
	{
		GTreeInformer::setDrawSelected(selected);
		GTreeInformer::setDrawEnabled(enabled);
	}
	~DrawStates()
	{
		// Fixed values go back, not the ones found on entry. A second DrawStates inside the life
		// of the first would therefore leave the rest of the outer label drawing as plain.
		GTreeInformer::setDrawSelected(false);
		GTreeInformer::setDrawEnabled(true);
	}
	// A copy would run the destructor twice and reset the states while the label is still being
	// drawn.
	DrawStates(const DrawStates&) = delete;
	DrawStates& operator=(const DrawStates&) = delete;
};

} // namespace GTreeViewerBaseDrawingDetail

using namespace GTreeViewerBaseDrawingDetail;

GTK::Color GTreeViewerBase::getDropFeedbackColor()
{
	return DropFeedbackColors::validColor(GTK::Color(GTK::kGreenColor));
}

// Goes by the model's selection only, not by focus or drop target. Without a model, or with a
// selection of another type, nothing counts as selected.
bool GTreeViewerBase::isDrawnSelected(GTreeEntry* entry)
{
	GViewerModel* model = peekModel();
	auto* selection = model ? castTo<GTreeSelection>(model->peekSelection()) : nullptr;
	return selection && selection->getEntries().contains(entry);
}

// Answers either 0 or the scheme's expander width, never the size of the bitmap itself. It asks
// the informer in the same order as drawIcon, about the data first and the entry second, and
// drawEntry places text and focus frame by the result. A change to the order here has to be made
// in drawIcon too, or text and icon drift apart.
int32 GTreeViewerBase::getIconWidth(GTreeEntry* entry)
{
	ITreeScheme* scheme = getTreeScheme();
	if(!entry || !scheme || hasOption(kNoIcons) || !informer)
		return 0;
	const int32 width = scheme->getExpanderWidth();
	CmObject* data = entry->getData();
	if(!data)
		return entry->hasChildren() ? width : 0;
	IPtr<GTreeInformer> keep(informer);
	IPtr<UBitmap> bitmap;
	if(informer->getIcon(data, false, bitmap) == 1)
		return width;
	IconFonts::Icon* handed = nullptr;
	double scale = 1;
	const int32 glyphAnswer = informer->getIconGlyph(data, false, handed, scale);
	// The informer hands the glyph over: it goes whatever the answer.
	std::unique_ptr<IconFonts::Icon> glyph(handed);
	if(glyphAnswer == 1)
		return width;
	// Three outcomes: 1 has already returned the width, any other nonzero answer means no room for
	// an icon, and only 0 goes on to ask about the entry.
	if(glyphAnswer != 0)
		return 0;
	bitmap.reset();
	if(informer->getEntryIcon(entry, false, bitmap))
		return width;
	// The pointer from the first call already belongs to the unique_ptr. If it stayed here and the
	// next call left it untouched, reset() would delete the glyph and then keep the dead pointer.
	handed = nullptr;
	const bool entryGlyph = informer->getEntryIconGlyph(entry, false, handed, scale);
	glyph.reset(handed);
	if(entryGlyph)
		return width;
	// With no icon from the informer, an entry with children still needs the room, because
	// drawIcon falls back to a folder for it.
	return entry->hasChildren() ? width : 0;
}

// Drawing a glyph may change the port's font, so the caller's font is put back for the text that
// follows. The glyph size follows the box: a height of 16 with a scale of 0.75 gives 12.
void GTreeViewerBase::drawIconGlyph(GTK::IDevice& port, const Rect& box, IconFonts::Icon& glyph, double scale)
{
	ITreeScheme* scheme = getTreeScheme();
	const GTK::Font saved = port.getFont();
	glyph.setSize(float(box.getHeight() * scale));
	if(scheme)
		glyph.setColor(GTK::Color(scheme->getTextColorValue()));
	glyph.draw(port, box, 0x11);
	port.setFont(saved);
}

// Tries the sources in turn and stops at the first that yields something to draw: the data's
// bitmap, the data's glyph, the entry's bitmap, the entry's glyph, then the scheme's folder. A
// positive answer without a bitmap or glyph does not count, and the search goes on.
void GTreeViewerBase::drawIcon(GTK::IDevice& port, const Point& point, GTreeEntry* entry)
{
	ITreeScheme* scheme = getTreeScheme();
	if(!entry || !scheme || !informer || hasOption(kNoIcons))
		return;
	bool open = entry->hasFlag(GTreeEntry::kOpened);
	// In this class the entry's own opened flag can be overruled. Always-expanded trees show the
	// closed icon throughout, and trees that show leaves follow the expanded flag for entries with
	// children.
	if(isA("GTreeViewer"))
	{
		if(hasOption(kAlwaysExpanded))
			open = false;
		else if(hasOption(kShowLeaves) && entry->hasChildren())
			open = entry->hasFlag(GTreeEntry::kExpanded);
	}
	const Rect box(point.x, point.y, point.x + scheme->getExpanderWidth(), point.y + scheme->getRowHeight());
	IPtr<GTreeInformer> keep(informer);
	IPtr<UBitmap> bitmap;
	IconFonts::Icon* handed = nullptr;
	double scale = 1;
	// Each glyph handed out is the viewer's for the call: deleted once, on every path.
	std::unique_ptr<IconFonts::Icon> glyph;
	if(CmObject* data = entry->getData())
	{
		if(informer->getIcon(data, open, bitmap) && bitmap)
		{
			GTK::ImageTiling::drawScaled(port, bitmap.get(), box, true);
			return;
		}
		// Drops a bitmap that came with a negative answer, so that the entry's question below
		// starts from an empty pointer.
		bitmap.reset();
		const int32 answer = informer->getIconGlyph(data, open, handed, scale);
		glyph.reset(handed);
		if(answer && glyph)
		{
			drawIconGlyph(port, box, *glyph, scale);
			return;
		}
	}
	if(informer->getEntryIcon(entry, open, bitmap) && bitmap)
	{
		GTK::ImageTiling::drawScaled(port, bitmap.get(), box, true);
		return;
	}
	handed = nullptr;
	const bool entryGlyph = informer->getEntryIconGlyph(entry, open, handed, scale);
	glyph.reset(handed);
	if(entryGlyph && glyph)
	{
		drawIconGlyph(port, box, *glyph, scale);
		return;
	}
	// The plain folder icon is the last resort, used when the folder bitmap answers false and the
	// entry has children. A leaf without an icon stays bare.
	if(!scheme->drawFolderBitmap(port, box, open, false) && entry->hasChildren())
		scheme->drawFolderIcon(port, box, open, false);
}

// Answers whether the label should still be highlighted. True leaves the highlight to drawEntry;
// false means the two-pixel line was drawn and takes its place. Selected entries and drops into an
// entry keep the highlight.
bool GTreeViewerBase::drawDropLine(GTreeEntry* entry, const Rect& rect, GTK::IDevice& port)
{
	if(!informer || entry != informer->getDropTarget() || dropPosition == kDropInto || isDrawnSelected(entry))
		return true;
	// For a row from 20 to 40, a drop after it fills 38 to 40. Each remaining position fills 20 to
	// 22.
	const Rect line = dropPosition == kDropAfter ? Rect(rect.left, rect.bottom - 2, rect.right, rect.bottom)
	                                             : Rect(rect.left, rect.top, rect.right, rect.top + 2);
	port.setBrush(GTK::Brush(getDropFeedbackColor()));
	port.fillRect(line);
	return false;
}

// Returns the width used by icon, text and padding on both sides: an icon of 16, a text of 50 and
// a padding of 3 give 72. A missing entry, scheme, informer or tree gives 0, and an unnamed entry
// gives the icon width alone.
int32 GTreeViewerBase::drawEntry(GTK::IDevice& port, const Rect& given, GTreeEntry* entry, bool noHighlight,
                                 bool drawFocus, bool drawBackground)
{
	ITreeScheme* scheme = getTreeScheme();
	GTree* tree = getTree();
	if(!entry || !scheme || !informer || !tree)
		return 0;
	// The calls below run informer code, so both objects are held until the label is finished.
	IPtr<GTreeInformer> keepInformer(informer);
	IPtr<GTreeEntry> keepEntry(entry);
	Rect rect = given;
	const char16* name = tree->getEntryName(entry);
	const int32 iconWidth = getIconWidth(entry);
	const int32 padding = scheme->getTextPadding();
	UWindow* window = getWindow();
	const bool focusAllowed = drawFocus && entry == focusEntry.get() &&
	                          ((window && window->isFocusView(this)) || hasOption(kFocusFrameAlways));
	if(!name || !*name)
	{
		if(iconWidth > 0)
			drawIcon(port, Point(rect.left, rect.top), entry);
		// Without text the frame encloses just the padding, which keeps the focus visible on an
		// unnamed entry.
		if(focusAllowed && iconWidth + 2 * padding > 0)
			scheme->drawFocusFrame(port, Rect(rect.left + iconWidth, rect.top, rect.left + iconWidth + 2 * padding + 1,
			                                  rect.bottom));
		return iconWidth;
	}
	const bool separator = isSeparator(name);
	// The drop target is highlighted like a selected entry; fillHighlight later tells the two
	// apart by colour.
	bool highlight = !noHighlight && (isDrawnSelected(entry) || entry == informer->getDropTarget());
	// In full-row mode a drop before or after the entry shows as a line, so the highlight is
	// withdrawn here, before the draw states and the font wrapper take its value.
	if(hasOption(kFullRowWidth) && highlight)
		highlight = drawDropLine(entry, rect, port);
	// Lives to the end of the function, so the early return for a separator resets the states as
	// well.
	DrawStates states(highlight, entry->isEnabled());
	GTreeFontWrapper wrapper(port, *informer, entry, highlight, entry->isEnabled());
	const int32 textWidth = wrapper.getStringWidth(name);
	const int32 used = iconWidth + textWidth + 2 * padding;
	// Has to be computed before rect.left moves past the icon further down; later it would start
	// one icon width too far right.
	const Rect label(rect.left + iconWidth, rect.top, rect.left + used + 1, rect.bottom);
	if(separator)
	{
		// One pixel high in the middle of the row: top 20 and bottom 36 give y 28. The line runs
		// to the right edge of the row, although the width returned still counts the name as text.
		const int32 y = rect.top + (rect.bottom - rect.top) / 2;
		port.setBrush(GTK::Brush(scheme->getSeparatorColor()));
		port.fillRect(Rect(rect.left + scheme->getLeftMargin(), y, rect.right, y + 1));
		return used;
	}
	// The drop target's colour wins when an entry is both selected and the target.
	auto fillHighlight = [&] {
		port.setBrush(GTK::Brush(entry == informer->getDropTarget() ? scheme->getDropTargetColor()
		                                                            : scheme->getSelectionColor()));
		scheme->fillLabelBackground(port, label);
	};
	// A row background is painted first and the highlight goes over it. Without one, highlight and
	// label background exclude each other.
	if(drawBackground && hasOption(kRowBackground))
	{
		scheme->drawRowBackground(port, rect, options);
		if(highlight)
			fillHighlight();
	}
	else if(highlight)
		fillHighlight();
	else if(drawBackground)
		scheme->drawLabelBackground(port, label);
	if(iconWidth > 0)
	{
		drawIcon(port, Point(rect.left, rect.top), entry);
		rect.left += iconWidth;
	}
	// Centres the text: a row of 20 and a font height of 14 leave 3 above it.
	const int32 textTop = rect.top + (rect.getHeight() - wrapper.getHeight()) / 2;
	const Rect saved = [&] {
		Rect clip;
		port.getClipRect(clip);
		return clip;
	}();
	// The text is cut to the row and to the clip already in force, whichever is tighter on each
	// side. When the two don't meet, no text is drawn and the clip is not touched; otherwise the
	// old clip is put back straight after the text.
	Rect textClip = rect;
	if(textClip.intersects(saved))
	{
		textClip.left = std::max(textClip.left, saved.left);
		textClip.top = std::max(textClip.top, saved.top);
		textClip.right = std::min(textClip.right, saved.right);
		textClip.bottom = std::min(textClip.bottom, saved.bottom);
		port.setClipRect(textClip);
		wrapper.drawString(port, name, Point(rect.left + padding + 1, textTop));
		port.setClipRect(saved);
	}
	// Comes last so that neither background nor text covers the frame. By now rect.left lies
	// behind the icon, so only the text is framed.
	if(focusAllowed && used > 0)
		scheme->drawFocusFrame(port, Rect(rect.left, rect.top, rect.left + textWidth + 2 * padding + 1, rect.bottom));
	return used;
}

void GTreeViewerBase::drawColumnLines(GTK::IDevice& port, const Rect& update)
{
	ITreeScheme* scheme = getTreeScheme();
	if(!hasOption(kColumnLines) || !columnList || !scheme || columnList->countVisibleColumns() < 2)
		return;
	port.setPen(GTK::Pen(scheme->getGridColor(), 1, false));
	const int32 visible = columnList->countVisibleColumns();
	// Summed in 64 bits, so many wide columns can't overflow it before the cast.
	int64 x = 0;
	for(int32 i = 0; i < visible; i++)
	{
		UColumn* column = columnList->getColumnAtIndex(i);
		if(!column)
			continue;
		// The last column gets a closing line only when the option asks for it.
		if(column == columnList->getLastColumn() && !hasOption(kClosedLastColumn))
			break;
		x += column->getWidth();
		// The line sits on the last pixel of its column: widths of 100 and 50 put lines at 99 and
		// 149. Columns ending left of the update area add their width but draw nothing.
		if(x >= update.left)
		{
			port.moveTo(Point(int32(x - 1), update.top));
			port.lineTo(Point(int32(x - 1), update.bottom));
		}
		if(x > update.right)
			break;
	}
}

void GTreeViewerBase::drawRowLines(GTK::IDevice& port, const Rect& update)
{
	ITreeScheme* scheme = getTreeScheme();
	const bool rowLines = hasOption(kRowLines);
	const bool rowBackground = hasOption(kSelectedRowBackground);
	if(!scheme || (!rowLines && !rowBackground))
		return;
	const int32 right = std::min(getWidth(), update.right);
	if(rowBackground)
		port.setBrush(GTK::Brush(scheme->getRowSelectionColor()));
	port.setPen(GTK::Pen(scheme->getGridColor(), 1, false));
	std::unique_ptr<GTreeIterator> walk(newRowIterator());
	int32 row = 0;
	for(; walk && !walk->isDone(); walk->next(), row++)
	{
		// The top of the next row serves as the bottom of this one. The counter must advance
		// together with the iterator, as positions come from the number and entries from the walk.
		const int32 bottom = getRowTop(row + 1);
		if(rowBackground && isDrawnSelected(walk->current()))
		{
			const Rect fill(0, getRowTop(row), right, bottom);
			if(fill.intersects(update))
				port.fillRect(fill);
		}
		if(rowLines && bottom >= update.top)
		{
			port.moveTo(Point(update.right, bottom));
			port.lineTo(Point(update.left, bottom));
		}
		// Tested after drawing, so the row that crosses the lower edge still gets its fill and
		// line.
		if(bottom > update.bottom)
			break;
	}
}

void GTreeViewerBase::drawDropMarker(GTK::IDevice& port, const Rect& rect, int32 kind)
{
	if(kind != kDropBefore && kind != kDropAfter)
		return;
	port.setBrush(GTK::Brush(getDropFeedbackColor()));
	port.fillRect(kind == kDropBefore ? Rect(rect.left, rect.top, rect.right, rect.top + 2)
	                                  : Rect(rect.left, rect.bottom - 2, rect.right, rect.bottom));
}

int32 GTreeViewerBase::draw(const Rect& updateRect)
{
	if(dropPosition == kDropAfterLast)
		if(ITreeScheme* scheme = getTreeScheme())
		{
			RowInfo last;
			last.row = getRowCount() - 1;
			Rect rect;
			// An empty tree has -1 as its last row and gets no line.
			if(last.row >= 0 && getRowRect(last, rect))
			{
				GTK::PortDevice port(this);
				port.setBrush(GTK::Brush(getDropFeedbackColor()));
				port.fillRect(Rect(scheme->getLeftMargin() + scheme->getIndent(), rect.bottom - 2, rect.right, rect.bottom));
			}
		}
	return GViewer::draw(updateRect);
}

} // namespace Quillmark
