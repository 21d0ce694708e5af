/*
 * Keeps three things in step: the owned row strings, the matrix view's row count and the integer
 * value that holds the selection. Adding or removing rows first ends the definition's walk through
 * rowsEdited(), then changes the container, and last brings the row count and the selection's
 * upper limit up to date. With automatic width the column also grows for new texts. Selection
 * changes from selectRow(), the deselect methods, setSelection() and a committed row edit meet in
 * setSelectionEdit(), so a listener gets them in one form.
 */
#include "gui/controls/UStringList.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "gui/app/Clipboard.h"
#include "gui/app/IDataPackage.h"
#include "gui/controls/UStringListDef.h"
#include "gui/lists/UColumnList.h"
#include "gui/menus/UMenu.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <memory>

namespace Quillmark {

namespace UStringListDetail {

// Taken out of the style that the matrix view receives. The viewStyle member keeps the caller's
// value unmasked, so clone() can pass it through the same constructor again.
constexpr uint64 kClearedViewStyle = UMatrixView::kDefinitionSelects | UMatrixView::kAcceptsDrops;
// With either bit the column grows to take every text.
constexpr uint64 kAutoWidthStyle = 0x1 | 0x8000;
constexpr int32 kInitialColumnWidth = 100;

const TranslatedString& copyText()
{
	static const TranslatedString text{u"Copy To Clipboard", "UStringList"};
	return text;
}

UColumnList* titledColumns(const char16* title)
{
	// constructionStyle() tests the same pointer, so the header style and the column list come and
	// go together.
	if(!title)
		return nullptr;
	auto* list = new UColumnList(3);
	list->addColumn(kInitialColumnWidth, title, 0, 0, nullptr, UColumnList::kNoMaximum);
	return list;
}

uint64 constructionStyle(uint64 viewStyle, const char16* title)
{
	uint64 style = viewStyle & ~kClearedViewStyle;
	if(title)
		style |= UMatrixView::kHeader;
	return style;
}

// Owns the iterator that newIterator() hands out; a null iterator counts as an empty container.
// The function must not add or remove objects in the container being walked.
template <class Function>
void forEachObject(const CmContainer& container, Function function)
{
	std::unique_ptr<CmIterator> iterator(container.newIterator());
	while(iterator && !iterator->done())
		function(iterator->next());
}

// Falls back to the given text when there is no translator or it knows no translation, so the
// result needs no null check. The pointer may lead into the argument, which therefore has to
// outlive it.
const char16* translated(const ConstString& text)
{
	Translator* translator = Translator::instance();
	const char16* shown = translator ? translator->translate16(text.text16()) : nullptr;
	return shown ? shown : text.text16();
}

} // namespace UStringListDetail

UStringList::UStringList(const Rect& rect, uint64 style, int32 styleOfList, const char16* titleText)
: UMatrixView(rect, UStringListDetail::constructionStyle(style, titleText), nullptr,
              UStringListDetail::titledColumns(titleText), -1),
  selection(owned(new Binding::IntValue(0, 1))), viewStyle(style), title(titleText ? titleText : u""),
  listStyle(styleOfList)
{
	// The definition gets the addresses of this list's own members. A font assigned later in this
	// constructor or by setFont() reaches it without another call.
	definition = new UStringListDef(this, &strings, &font, (listStyle & kTranslated) != 0);
	// Keeps the pointer in definition valid until the destructor gives this reference back.
	definition->addRef();
	setMatrixDef(definition);

	UScheme* scheme = getScheme();
	if(!scheme)
		scheme = UScheme::getDefault();
	// A scheme without a row height would divide by zero: rows are at least one pixel high.
	const int32 rowHeight = std::max(scheme->getMetric(kListRowHeightMetric), 1);
	// The height is cut to whole rows: a height of 105 with rows of 20 leaves an excess of 5, and
	// the bottom edge moves up by 5.
	const int32 excess = getHeight() % rowHeight;
	if(excess > 0)
	{
		const Rect& frame = getFrameRect();
		setRect(Rect(frame.left, frame.top, frame.right, frame.bottom - excess), false);
	}
	font = UFont(scheme->getFont(kListFont));
	strings.setOwnership(CmContainer::kOwned);
	setRowHeight(rowHeight);
	setScrollSteps(-1, rowHeight);
	// An empty list has the range -1 to -1, where -1 means no row. Later changes move the maximum;
	// the minimum stays at -1 so that "none" remains a legal value.
	selection->setMin(-1);
	selection->setMax(-1);
	// Grown by the texts, the column keeps its width when the view fits its columns.
	if(automaticWidth())
		if(UColumnList* columns = getColumnList(); columns && columns->findColumn(0))
		{
			columns->setColumnFlags(0, columns->findColumn(0)->getFlags() | UColumn::kFixedWidth);
			columns->setColumnWidth(0, UStringListDetail::kInitialColumnWidth);
		}
}

UStringList::~UStringList()
{
	if(definition)
	{
		// Must come before release(): if something else still holds the definition, it would
		// otherwise keep pointers to strings and a font that are destroyed right after this body.
		definition->forgetList();
		definition->release();
		definition = nullptr;
	}
}

CmObject* UStringList::clone() const
{
	auto* copy = new UStringList(getFrameRect(), viewStyle, listStyle, getTitle());
	copy->copyStateFrom(*this);
	return copy;
}

void UStringList::copyStateFrom(const UStringList& other)
{
	boldRow = other.boldRow;
	font = other.font;
	// The rows are cloned because both lists own their strings.
	UStringListDetail::forEachObject(other.strings, [this](CmObject* row) { strings.addLast(row->clone()); });
	rowsChanged();
	// The range is copied before the value, so that the selection is set when its limits already
	// fit the copied rows.
	selection->setMin(other.selection->getMin());
	selection->setMax(other.selection->getMax());
	selection->setValue(other.selection->getValue());
}

bool UStringList::automaticWidth() const
{
	return hasStyle(UStringListDetail::kAutoWidthStyle);
}

String UStringList::shownText(const CmString& row) const
{
	// The definition was given the same flag at construction, so a translated row is measured by
	// the text that drawCell() shows.
	if(listStyle & kTranslated)
		return String(UStringListDetail::translated(row));
	return String(static_cast<const ConstString&>(row));
}

void UStringList::widenFor(const ConstString& text)
{
	if(!automaticWidth())
		return;
	// The slack covers the text inset on both sides: a text 80 pixels wide asks for a column of
	// 86.
	growColumnWidth(0, font.getStringWidth(text.text16()) + kColumnSlack);
}

void UStringList::rowsEdited()
{
	// Has to run before the container changes, because the definition's iterator points into it.
	// Until the next beginDraw() the definition looks rows up by index instead.
	if(definition)
		definition->endDraw();
}

void UStringList::rowsChanged()
{
	const int32 count = getCount();
	// Three rows give a maximum of 2, no rows give -1.
	selection->setMax(count - 1);
	setRowCount(count);
}

void UStringList::setSelectionEdit(int32 index)
{
	selection->performEdit(index);
}

// ---- rows ----

void UStringList::addString(const char16* text)
{
	rowsEdited();
	// Null is stored as an empty row, so the code that reads row texts never meets a null text.
	auto* row = new CmString(text ? text : u"");
	strings.addLast(row);
	widenFor(shownText(*row));
	rowsChanged();
}

void UStringList::insertString(int32 index, const char16* text)
{
	if(index < 0 || index > getCount())
		return;
	rowsEdited();
	auto* row = new CmString(text ? text : u"");
	strings.insertAt(index, row);
	widenFor(shownText(*row));
	rowsChanged();
}

void UStringList::addSortedString(const char16* text)
{
	rowsEdited();
	const String stored(text ? text : u"");
	CmString* row = nullptr;
	if(listStyle & kTranslated)
	{
		// Sorted by what is shown, then holding what was given.
		row = new CmString(UStringListDetail::translated(stored));
		strings.addSorted(row);
		row->assign(stored);
	}
	else
	{
		row = new CmString(stored);
		strings.addSorted(row);
	}
	widenFor(stored);
	rowsChanged();
}

void UStringList::setString(int32 index, const char16* text)
{
	// A missing row is ignored. The number and order of rows stay the same, so the definition's
	// walk can go on and redrawing this row is enough.
	auto* row = static_cast<CmString*>(strings.at(index));
	if(!row)
		return;
	row->assign(text ? text : u"");
	widenFor(shownText(*row));
	invalidateRow(index);
}

const String& UStringList::getString(int32 index) const
{
	// The method returns a reference, so the empty answer has to be an object that outlives the
	// call. A reference to a real row lasts no longer than that row.
	static const String empty;
	if(auto* row = static_cast<CmString*>(strings.at(index)))
		return *row;
	return empty;
}

void UStringList::removeString(int32 index)
{
	if(index < 0 || index >= getCount())
		return;
	rowsEdited();
	strings.removeAt(index);
	// Read before rowsChanged() lowers the maximum. With five rows and row 2 selected, removing
	// row 2 would leave index 2 naming the row that moved up, so the selection is cleared instead.
	const bool named = getSelection() == index;
	rowsChanged();
	if(named && getSelection() == index)
		setSelectionEdit(-1);
}

void UStringList::removeAll()
{
	rowsEdited();
	strings.removeAll();
	selection->setMax(-1);
	setRowCount(0);
	// Tested first so that emptying a list without a selection sends no edit to the listener.
	if(selection->getValue() != -1)
		setSelectionEdit(-1);
}

void UStringList::setStrings(const CmContainer& container)
{
	rowsEdited();
	// The old rows go before the container is read, so the container must not be this list's own
	// getStrings(): it would be empty by the time it is walked.
	strings.removeAll();
	int32 widest = 0;
	UStringListDetail::forEachObject(container, [&](CmObject* object) {
		// Null entries and objects that are not strings are passed over, so the list can end up
		// with fewer rows than the container has objects.
		if(!object || !object->isTypeOf("CmString", true))
			return;
		auto* row = static_cast<CmString*>(object->clone());
		strings.addLast(row);
		if(automaticWidth())
			widest = std::max(widest, font.getStringWidth(shownText(*row).text16()));
	});
	// The column grows once, for the widest text, rather than row by row.
	if(automaticWidth() && !strings.isEmpty())
		growColumnWidth(0, widest + kColumnSlack);
	rowsChanged();
}

void UStringList::setFont(const UFont& newFont)
{
	font = newFont;
	invalidateRow(-1);
}

void UStringList::fitWidthToStrings(int32 margin, int32 maximum)
{
	int32 widest = 0;
	UStringListDetail::forEachObject(strings, [&](CmObject* object) {
		widest = std::max(widest, font.getStringWidth(shownText(*static_cast<CmString*>(object)).text16()));
	});
	// With a widest text of 150, a margin of 10 and a maximum of 200, 160 pixels are wanted. A
	// frame from 20 to 120 then has a delta of 20 + 160 - 120 = 60 and its right edge moves to
	// 180. The sums are done in 64 bits so that a large margin cannot overflow.
	const int64 wanted = std::min<int64>(int64(widest) + margin, maximum);
	const Rect frame = getFrameRect();
	const int64 delta = int64(frame.left) + wanted - frame.right;
	if(delta < 1)
		return;
	const Rect grown(frame.left, frame.top, int32(std::min<int64>(int64(frame.right) + delta, INT32_MAX)), frame.bottom);
	// A parent makes the change itself so that it can take part in its child's new size; a view
	// without one sets its own frame.
	if(UView* parent = getParent())
		parent->setChildViewRect(this, grown, true);
	else
		setRect(grown, true);
}

// ---- the selection ----

void UStringList::setSelection(int32 index)
{
	setSelectionEdit(index);
}

void UStringList::setListener(FUnknown* controller, int32 tag)
{
	selection->setListener(controller, tag, false);
}

void UStringList::selectRow(int32 row)
{
	// The deselections a single selection makes on the way are no changes of their own.
	selecting++;
	UMatrixView::selectRow(row);
	selecting--;
	// A row outside the list still goes to the matrix view above but is not published as the
	// selection.
	if(row >= 0 && row < getRowCount())
		setSelectionEdit(row);
}

void UStringList::deselectRow(int32 row)
{
	UMatrixView::deselectRow(row);
	// The row is not compared with the value: outside a running selectRow() or deselectAll(), a
	// deselection means that nothing is selected.
	if(!selecting && selection->getValue() != -1)
		setSelectionEdit(-1);
}

void UStringList::deselectAll()
{
	// A counter rather than a flag, since this can run inside selectRow(). It then goes from 1 to
	// 2 and back to 1, and the edit to -1 stays held back.
	selecting++;
	UMatrixView::deselectAll();
	selecting--;
	if(!selecting && selection->getValue() != -1)
		setSelectionEdit(-1);
}

void UStringList::commitRowEdit(CmString* row, const String& text)
{
	// The row is found again by its object, because its index may have changed while the editor
	// was open. A row that has left the list gives -1 and the text is dropped.
	const int32 index = row ? strings.positionOf(row) : -1;
	if(index < 0)
		return;
	row->assign(text);
	widenFor(shownText(*row));
	invalidateRow(index);
	setSelectionEdit(index);
}

// ---- messages ----

void UStringList::copyToClipboard()
{
	String text;
	UStringListDetail::forEachObject(strings, [&text](CmObject* object) {
		// Takes the stored text, not the translation. The line break follows the last row too, so
		// rows A and B give two complete lines.
		text.append(*static_cast<CmString*>(object));
		text.append(u"\n");
	});
	if(IDataPackage* package = Clipboard::newDataPackage())
	{
		package->setString(text);
		Clipboard::putDataPackage(package);
	}
}

int32 UStringList::notify(FMessage* message)
{
	if(message && (listStyle & kCopyToClipboard))
	{
		// When the message carries no menu, nothing is added and it goes on to the matrix view.
		if(message->nameEquals("ContextMenu"))
			if(auto* menu = castTo<UMenu>(message->getObject("Menu")))
			{
				menu->addCommandItem(UStringListDetail::copyText().text(), kCopyTag, this);
				return 2;
			}
		// The tag tells this list's own item from other menu choices, which are left to the matrix
		// view.
		if(message->nameEquals("MenuSelect") && message->getInt("Tag") == kCopyTag)
		{
			copyToClipboard();
			return 1;
		}
	}
	return UMatrixView::notify(message);
}

} // namespace Quillmark
