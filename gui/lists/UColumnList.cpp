/*
 * Keeps the columns of a list in display order, with their widths, visibility and sort column. A
 * column is reached in three ways: by position, which counts hidden columns, by visible index,
 * which does not, and by its number, which stays with it when it moves. Changes set flags, and
 * changes of visibility also fill a change record; dependents read them during the update, and
 * `updateDone` clears them. The arrangement can go to an archive, to attributes or, under a setup
 * name, to the global default pool.
 */
#include "gui/lists/UColumnList.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "base/Saturate.h"
#include "components/FGlobalDefaultPool.h"
#include "components/Translator.h"
#include "files/FStream.h"
#include "gui/view/UScheme.h"

#include <algorithm>

namespace Quillmark {

// The column's `read` knows three forms: version 0 with a 16-bit movable word, version 1 with the
// full flags, and version 2 with attributes after them. `write` puts out the last, so a change of
// layout needs a new number here.
SW_DEFINE_CLASS_VERSION(UColumn, CmObject, 2)
SW_DEFINE_CLASS_VERSION(UColumnList, CmObject, 1)

namespace UColumnListDetail {

constexpr int32 kColumnFontRole = 13;
// A stored text or container claims no more than this when the archive cannot say how much
// of its body is left.
constexpr int64 kUnknownBodyBound = 1 << 20;

int32 clampToInt32(int64 value)
{
	return saturateInt32(value);
}

int64 bytesLeft(FArchive& archive)
{
	const int64 left = archive.getRemainingBodySize();
	return left >= 0 ? left : kUnknownBodyBound;
}

// Limits the numbers taken from stored data, which `insertColumn` later counts on from.
bool isStoredNumber(int64 number)
{
	return number >= 0 && number <= UColumnList::kMaxStoredNumber;
}

} // namespace UColumnListDetail

// ---- the column ----

UColumn::UColumn(int32 width, const char16* title, int32 minimumWidth, bool translate, const char16* tip,
                 int32 maximumWidth)
: attributes(owned(new FAttributes)), width(width), defaultWidth(width), minimumWidth(minimumWidth),
  maximumWidth(maximumWidth), title(title ? title : u""), tip(tip ? tip : u""),
  flags(kMovable | kVisible | (translate ? 0u : uint32(kNoTranslate)))
{
	// A limit of -1 is derived from the width: 80 gives a minimum of 80 and a maximum of 320. With
	// a width of zero or less the limits stay as passed.
	if(width > 0)
	{
		if(this->minimumWidth == -1)
			this->minimumWidth = width;
		if(this->maximumWidth == -1)
			this->maximumWidth = UColumnListDetail::clampToInt32(int64(width) * 4);
	}
	updateDisplayTitle();
}

// The attributes are cloned, so that the two columns do not share them; `data` is copied as it
// stands.
UColumn::UColumn(const UColumn& other)
: CmObject(other), attributes(owned(static_cast<FAttributes*>(other.attributes->clone()))), data(other.data),
  width(other.width), defaultWidth(other.defaultWidth), minimumWidth(other.minimumWidth),
  maximumWidth(other.maximumWidth), title(other.title), displayTitle(other.displayTitle), tip(other.tip),
  number(other.number), flags(other.flags), headerState(other.headerState), buttonState(other.buttonState)
{
}

UColumn::~UColumn() = default;

void UColumn::setTitle(const char16* text)
{
	title = text ? text : u"";
	updateDisplayTitle();
}

void UColumn::updateDisplayTitle()
{
	const char16* shown = title.text16();
	// A missing or empty translation leaves the title itself on display.
	if(!(flags & kNoTranslate) && shown && *shown)
		if(Translator* translator = Translator::instance())
			if(const char16* translated = translator->translate16(shown); translated && *translated)
				shown = translated;
	displayTitle = shown ? shown : u"";
}

bool UColumn::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	// The order must match `read`. The maximum width, default width and tip are not part of this
	// form; `writeAttributes` keeps them.
	stream->writeInt32(width);
	stream->writeInt32(minimumWidth);
	if(!writeStringToStream(title, stream))
		return false;
	stream->writeInt32(number);
	stream->writeInt32(int32(flags));
	return attributes->write(archive) && archive.checkResult() == 0;
}

bool UColumn::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	const int32 version = archive.getClassVersion(kClassName);
	int32 readWidth = 0, readMinimum = 0, readNumber = 0;
	if(!stream->readInt32(readWidth) || !stream->readInt32(readMinimum))
		return false;
	// Fields are set as they arrive, so a failure further on leaves the column partly read.
	width = readWidth;
	minimumWidth = readMinimum;
	String readTitle;
	// The bytes left bound the length that a stored title may claim.
	const int64 left = UColumnListDetail::bytesLeft(archive);
	if(!readStringFromStream(readTitle, stream, int32(std::min<int64>(left, 0x7FFFFFFF))))
		return false;
	readTitle.toWideString();
	title = readTitle;
	if(!stream->readInt32(readNumber))
		return false;
	// Checked before it is taken over, so a bad number fails the read and the column keeps its
	// former one.
	if(!UColumnListDetail::isStoredNumber(readNumber))
	{
		archive.setError(1, "column number out of range");
		return false;
	}
	number = readNumber;
	if(version != 0)
	{
		int32 readFlags = 0;
		if(!stream->readInt32(readFlags))
			return false;
		flags = uint32(readFlags);
	}
	else
	{
		// The oldest form knew only whether a column could move.
		int16 movable = 0;
		if(!stream->readInt16(movable))
			return false;
		// The other flags keep the values the column had before.
		flags = movable ? (flags | kMovable) : (flags & ~uint32(kMovable));
	}
	if(version >= 2)
	{
		// Read into a new object first, so that a failure leaves the present attributes in place.
		IPtr<FAttributes> readAttributes = owned(new FAttributes);
		if(!readAttributes->read(archive))
			return false;
		attributes = readAttributes;
	}
	// Comes last because it depends on both the title and the flag that prevents translation.
	updateDisplayTitle();
	return archive.checkResult() == 0;
}

bool UColumn::writeAttributes(FAttributes& target)
{
	target.setInt64("Width", width);
	target.setInt64("MinWidth", minimumWidth);
	target.setInt64("MaxWidth", maximumWidth);
	target.setInt64("DefWidth", defaultWidth);
	target.setInt64("Number", number);
	target.setInt64("Flags", flags);
	target.setString("Name", title);
	target.setString("Tip", tip);
	// Empty attributes are left out, and `readAttributes` makes an empty set when it finds none.
	// The clone keeps the target apart from later changes to this column.
	if(attributes->count() > 0)
		target.setObject("attributes", attributes->clone(), 1);
	return true;
}

bool UColumn::readAttributes(FAttributes& source)
{
	int64 value = 0;
	// Missing entries get defaults: width 100, minimum 50, twice the width as maximum, and the
	// width itself as default width.
	width = source.getInt64("Width", value) ? UColumnListDetail::clampToInt32(value) : 100;
	minimumWidth = source.getInt64("MinWidth", value) ? UColumnListDetail::clampToInt32(value) : 50;
	// Twice a width near the top of the range must not wrap.
	maximumWidth = source.getInt64("MaxWidth", value) ? UColumnListDetail::clampToInt32(value)
	                                                  : UColumnListDetail::clampToInt32(int64(width) * 2);
	defaultWidth = source.getInt64("DefWidth", value) ? UColumnListDetail::clampToInt32(value) : width;
	if(source.getInt64("Number", value))
	{
		if(!UColumnListDetail::isStoredNumber(value))
			return false;
		// Without the entry the column keeps the number it has.
		number = int32(value);
	}
	if(source.getInt64("Flags", value))
		flags = uint32(value);
	String text;
	if(source.getString("Name", text))
		title = text;
	if(source.getString("Tip", text))
		tip = text;
	IPtr<CmObject> stored = owned(source.getObject("attributes", FAttributes::kClassName));
	// Cloned, so that the column does not share its attributes with the source.
	if(stored)
		attributes = owned(static_cast<FAttributes*>(stored->clone()));
	else
		attributes = owned(new FAttributes);
	updateDisplayTitle();
	return true;
}

// ---- the accessor ----

class UColumnList::ColumnListAccessor : public FObject, public IColumnListAccessor
{
public:
	// Lets others read and hide columns by position through an interface. It can outlive the list,
	// whose destructor empties the pointer; from then on it counts no columns and its calls for
	// titles and changes fail.
	SW_OBJECT_CLASS(ColumnListAccessor, FObject)

	explicit ColumnListAccessor(UColumnList* list) : list(list) {}

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IColumnListAccessor::iid)
		{
			// The caller receives a reference of its own and has to release it.
			addRef();
			*obj = static_cast<IColumnListAccessor*>(this);
			return ResultOk;
		}
		return FObject::queryInterface(iid, obj);
	}
	// Both bases declare the counting methods; these overrides lead them to the one count in
	// `FObject`.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	int32 getColumnCount() override { return list ? list->getCount() : 0; }
	tresult getColumnTitle(int32 position, bool display, String& text) override
	{
		UColumn* column = list ? list->getColumnAtPosition(position) : nullptr;
		if(!column)
			return 1;
		text = display ? column->getDisplayTitle() : column->getTitle();
		return ResultOk;
	}
	int32 isColumnVisible(int32 position) override
	{
		UColumn* column = list ? list->getColumnAtPosition(position) : nullptr;
		// A position without a column counts as visible.
		return !column || column->isVisible() ? 1 : 0;
	}
	tresult setColumnVisible(int32 position, bool visible) override
	{
		UColumn* column = list ? list->getColumnAtPosition(position) : nullptr;
		// The list's method wants the number, not the position. A call that changes nothing
		// answers 1, just as one for a missing column does.
		return column && list->setColumnVisible(column->getNumber(), visible) ? ResultOk : 1;
	}

	// Not counted, since the list itself holds a reference to the accessor and the two would keep
	// each other alive.
	UColumnList* list;
};

// ---- the list ----

UColumnList::UColumnList(uint32 flags) : flags(flags) {}

UColumnList::UColumnList(const UColumnList& other) : CmObject(other), flags(other.flags), sortColumn(other.sortColumn)
{
	// Columns are cloned, so a width or visibility changed in one list does not show in the other.
	for(const IPtr<UColumn>& column : other.columns)
		columns.push_back(owned(static_cast<UColumn*>(column->clone())));
}

UColumnList& UColumnList::operator=(const UColumnList& other)
{
	if(&other == this)
		return *this;
	IPtr<UColumnList> keep(this);
	// The other list's record points at its own columns, which this list never holds.
	changeRecord.clear();
	std::vector<IPtr<UColumn>> copies;
	for(const IPtr<UColumn>& column : other.columns)
		copies.push_back(owned(static_cast<UColumn*>(column->clone())));
	// The copies are complete before the swap; the former columns are released only when the local
	// vector goes, after the other fields are set.
	columns.swap(copies);
	flags = other.flags;
	sortColumn = other.sortColumn;
	buttonColumn = other.buttonColumn;
	widthProvider = other.widthProvider;
	setupName = other.setupName;
	lastChanged = -1;
	return *this;
}

UColumnList::~UColumnList()
{
	if(accessor)
	{
		// Others may still hold the accessor, so it is cut off from the list before the list's
		// reference is released.
		accessor->list = nullptr;
		accessor->release();
		accessor = nullptr;
	}
	changeRecord.clear();
}

// Made on the first call and kept. The caller gets no reference of its own and must add one to
// hold the accessor beyond the list.
IColumnListAccessor* UColumnList::getAccessor()
{
	if(!accessor)
		accessor = new ColumnListAccessor(this);
	return accessor;
}

void UColumnList::updateDone(int32 message)
{
	// These flags and the record describe one update only, so dependents have to read them before
	// this point.
	flags &= ~uint32(kTransientFlags);
	changeRecord.clear();
	CmObject::updateDone(message);
}

void UColumnList::announce()
{
	// A dependent may release the list during the call, and this reference keeps it alive until
	// the call returns.
	IPtr<UColumnList> keep(this);
	FObject::changed(1);
}

// ---- adding and removing ----

UColumn* UColumnList::appendNew(UColumn* column, int32 position)
{
	// The list takes over the reference the new column was made with. A position below zero or
	// past the end appends.
	if(position < 0 || position >= int32(columns.size()))
		columns.push_back(owned(column));
	else
		columns.insert(columns.begin() + position, owned(column));
	return column;
}

uint32 UColumnList::mergedFlags(uint32 constructed, uint32 columnFlags) const
{
	// The caller's flags name what the column lacks of the list's defaults.
	uint32 merged = constructed & (UColumn::kVisible | UColumn::kNoTranslate);
	if((flags & kMove) && !(columnFlags & 0x1))
		merged |= UColumn::kMovable;
	if((flags & kSorted) && !(columnFlags & 0x8))
		merged |= UColumn::kSortable;
	if((flags & kHideable) && !(columnFlags & 0x10))
		merged |= UColumn::kHideable;
	// Unlike the bits above, this one adds a property instead of withholding one.
	if(columnFlags & 0x2)
		merged |= UColumn::kFixedWidth;
	return merged;
}

UColumn* UColumnList::addColumn(int32 width, const char16* title, int32 minimumWidth, uint32 columnFlags,
                                const char16* tip, int32 maximumWidth)
{
	// A negative width asks for the title's width plus 15: a title 60 wide gives 75. Without a
	// title it stays negative and no column is made.
	if(title && *title && width < 0)
		width = UColumnListDetail::clampToInt32(
		            int64(UScheme::getCurrent(UScheme::getDefault())->getFont(UColumnListDetail::kColumnFontRole).getStringWidth(title)) + 15);
	if(width < 1)
		return nullptr;
	auto* column = new UColumn(width, title, minimumWidth, (flags & kTranslate) && !(columnFlags & 0x4), tip,
	                           maximumWidth);
	// Taken before the column is added, so columns added to an empty list are numbered 0, 1, 2.
	column->number = getCount();
	column->flags = mergedFlags(column->flags, columnFlags);
	// This bit marks both the column and the list as compressible.
	if(columnFlags & 0x800)
	{
		column->flags |= UColumn::kCompressible;
		flags |= kCompressible;
	}
	return appendNew(column, -1);
}

UColumn* UColumnList::addColumn(const UColumnDescription& description)
{
	UColumn* column = nullptr;
	// A negative position appends; others insert, where a width below 1 is refused and not
	// measured from the title.
	if(description.position < 0)
		column = addColumn(description.width, description.title.text16(), description.minimumWidth,
		                   description.flags, description.tip.text16(), description.maximumWidth);
	else
		column = insertColumn(description.position, description.width, description.title.text16(),
		                      description.minimumWidth, description.flags, description.tip.text16(),
		                      description.maximumWidth);
	if(column)
		column->data = description.data;
	return column;
}

UColumn* UColumnList::insertColumn(int32 position, int32 width, const char16* title, int32 minimumWidth,
                                   uint32 columnFlags, const char16* tip, int32 maximumWidth)
{
	// A position equal to the count is allowed and puts the column at the end.
	if(width < 1 || position < 0 || position > getCount())
		return nullptr;
	// The new number follows the highest in use, wherever the column goes: among 0, 1 and 2 it
	// becomes 3, and the others keep theirs.
	int32 highest = -1;
	for(const IPtr<UColumn>& column : columns)
		highest = std::max(highest, column->number);
	// One more would overflow the number.
	if(highest == 0x7FFFFFFF)
		return nullptr;
	auto* column = new UColumn(width, title, minimumWidth, (flags & kTranslate) && !(columnFlags & 0x4), tip,
	                           maximumWidth);
	column->number = highest + 1;
	// Inserted columns never become compressible.
	column->flags = mergedFlags(column->flags, columnFlags);
	return appendNew(column, position);
}

void UColumnList::forget(UColumn* column)
{
	// The record holds plain pointers, so a column has to leave it before the list lets go of the
	// column.
	changeRecord.erase(std::remove(changeRecord.begin(), changeRecord.end(), column), changeRecord.end());
}

// Neither renumbers the other columns nor tells dependents; `removeVisibleColumn` adds both where
// they are needed.
bool UColumnList::removeColumn(UColumn* column)
{
	auto found = std::find_if(columns.begin(), columns.end(), [&](const IPtr<UColumn>& c) { return c.get() == column; });
	if(!column || found == columns.end())
		return false;
	forget(column);
	columns.erase(found);
	return true;
}

bool UColumnList::removeVisibleColumn(int32 visibleIndex)
{
	UColumn* column = getColumnAtIndex(visibleIndex);
	if(!column)
		return false;
	IPtr<UColumnList> keep(this);
	const int32 removed = column->number;
	// Closes the gap in the numbers: taking number 1 out of 0 to 3 turns 2 and 3 into 1 and 2.
	for(const IPtr<UColumn>& other : columns)
		if(other->number > removed)
			other->number--;
	// The sort column's number moved down with the others, so the stored one has to follow: 3
	// becomes 2.
	if(removed < sortColumn)
	{
		sortColumn--;
		flags |= kSortChanged;
		announce();
	}
	removeColumn(column);
	if(removed == sortColumn)
	{
		// The sorted column itself went; the first visible sortable column takes over, or -1 when
		// there is none.
		const int32 next = firstSortableNumber();
		if(next != sortColumn)
		{
			sortColumn = next;
			flags |= kSortChanged;
			announce();
		}
	}
	return true;
}

void UColumnList::removeAll()
{
	// Cleared before the columns, since it points at them without holding them.
	changeRecord.clear();
	columns.clear();
}

// ---- look-ups ----

int32 UColumnList::countVisibleColumns() const
{
	return int32(std::count_if(columns.begin(), columns.end(), [](const IPtr<UColumn>& c) { return c->isVisible(); }));
}

UColumn* UColumnList::getColumnAtIndex(int32 visibleIndex) const
{
	if(visibleIndex < 0)
		return nullptr;
	// The index counts down on visible columns only: with the second of three hidden, index 1
	// finds the third.
	for(const IPtr<UColumn>& column : columns)
		if(column->isVisible() && visibleIndex-- == 0)
			return column.get();
	return nullptr;
}

UColumn* UColumnList::getColumnAtPosition(int32 position) const
{
	return position >= 0 && position < getCount() ? columns[size_t(position)].get() : nullptr;
}

int32 UColumnList::getPosition(const UColumn* column) const
{
	// A null or foreign column gives -1, on which `getColumnEdgesByID` relies for unknown numbers.
	for(size_t i = 0; i < columns.size(); i++)
		if(columns[i].get() == column)
			return int32(i);
	return -1;
}

UColumn* UColumnList::findColumnByID(int32 number) const
{
	for(const IPtr<UColumn>& column : columns)
		if(column->number == number)
			return column.get();
	return nullptr;
}

UColumn* UColumnList::findColumnByTitle(const char16* text) const
{
	// Compares the title as set, not its translation, and exactly. A null text finds a column with
	// an empty title.
	const std::u16string wanted(text ? text : u"");
	for(const IPtr<UColumn>& column : columns)
		if(wanted == (column->title.text16() ? column->title.text16() : u""))
			return column.get();
	return nullptr;
}

int32 UColumnList::getColumnIndex(int32 number) const
{
	// Counts the visible columns ahead of the one sought; a hidden column gives -1, as an unknown
	// number does.
	int32 index = 0;
	for(const IPtr<UColumn>& column : columns)
	{
		if(!column->isVisible())
			continue;
		if(column->number == number)
			return index;
		index++;
	}
	return -1;
}

int32 UColumnList::visibleIndexToNumber(int32 visibleIndex) const
{
	UColumn* column = getColumnAtIndex(visibleIndex);
	return column ? column->number : -1;
}

UColumn* UColumnList::getLastColumn() const
{
	for(auto it = columns.rbegin(); it != columns.rend(); ++it)
		if((*it)->isVisible())
			return it->get();
	return nullptr;
}

// ---- geometry ----

int32 UColumnList::getVisibleIndexAt(int32 x) const
{
	// A right edge belongs to the next column: with widths 50 and 70, an x of 49 gives index 0, 50
	// gives 1 and 120 gives -1. The sum is 64 bits wide so that large widths cannot overflow it.
	int64 right = 0;
	int32 index = 0;
	for(const IPtr<UColumn>& column : columns)
	{
		if(!column->isVisible())
			continue;
		right += column->width;
		if(right > x)
			return index;
		index++;
	}
	return -1;
}

// The same walk as `getVisibleIndexAt`, but it answers the column's number, which is what the
// methods that change a column take.
int32 UColumnList::getColumnAt(int32 x) const
{
	int64 right = 0;
	for(const IPtr<UColumn>& column : columns)
	{
		if(!column->isVisible())
			continue;
		right += column->width;
		if(right > x)
			return column->number;
	}
	return -1;
}

bool UColumnList::getColumnEdges(int32 position, int32& left, int32& right) const
{
	if(position < 0 || position >= getCount())
		return false;
	int64 sum = 0;
	// Hidden columns ahead take no room, while the column asked for counts with its width even
	// when it is hidden itself.
	for(int32 i = 0; i < position; i++)
		if(columns[size_t(i)]->isVisible())
			sum += columns[size_t(i)]->width;
	left = UColumnListDetail::clampToInt32(sum);
	right = UColumnListDetail::clampToInt32(sum + columns[size_t(position)]->width);
	return true;
}

bool UColumnList::getColumnEdgesByID(int32 number, int32& left, int32& right) const
{
	// An unknown number becomes position -1 on the way, and so answers false with the edges
	// untouched.
	return getColumnEdges(getPosition(findColumnByID(number)), left, right);
}

int32 UColumnList::getTotalWidth() const
{
	int64 total = 0;
	for(const IPtr<UColumn>& column : columns)
		if(column->isVisible())
			total += column->width;
	return UColumnListDetail::clampToInt32(total);
}

// ---- widths ----

bool UColumnList::setColumnWidth(int32 number, int32 width)
{
	UColumn* column = findColumnByID(number);
	if(!column)
		return false;
	// With limits of 50 and 200, a width of 20 becomes 50 and one of 500 becomes 200. The maximum
	// is applied last and wins if the two conflict.
	width = std::max(width, column->minimumWidth);
	width = std::min(width, column->maximumWidth);
	if(width != column->width)
	{
		column->width = width;
		lastChanged = number;
		flags |= kFitColumns;
		// The update is deferred, unlike the direct `announce` elsewhere. The result tells only
		// that the column exists, not that its width changed.
		deferUpdate(1);
	}
	return true;
}

bool UColumnList::setMinWidth(int32 number, int32 width)
{
	UColumn* column = findColumnByID(number);
	if(!column)
		return false;
	// The current width is not touched. A maximum below the new minimum is raised to it, and only
	// then are dependents told.
	column->minimumWidth = width;
	if(column->maximumWidth < width)
	{
		column->maximumWidth = width;
		announce();
	}
	return true;
}

bool UColumnList::setMaxWidth(int32 number, int32 width)
{
	UColumn* column = findColumnByID(number);
	if(!column)
		return false;
	column->maximumWidth = width;
	// The mirror of `setMinWidth`: the minimum gives way so that it does not exceed the maximum.
	if(column->minimumWidth > width)
	{
		column->minimumWidth = width;
		announce();
	}
	return true;
}

void UColumnList::restoreDefaultWidths()
{
	// Hidden columns are reset too, and the width limits are not applied.
	for(const IPtr<UColumn>& column : columns)
		column->width = column->defaultWidth;
	flags |= kFitColumns;
	deferUpdate(1);
}

// ---- visibility and order ----

int32 UColumnList::firstSortableNumber() const
{
	// Goes by position, so moving columns can change which one is found.
	for(const IPtr<UColumn>& column : columns)
		if(column->isVisible() && column->isSortable())
			return column->number;
	return -1;
}

// Expects the column's visible flag to be cleared already, or the search could find the same
// column again. Telling dependents is left to the caller.
void UColumnList::repairSortColumn(const UColumn* hidden)
{
	if(hidden->number != sortColumn)
		return;
	const int32 next = firstSortableNumber();
	if(next != sortColumn)
	{
		sortColumn = next;
		flags |= kSortChanged;
	}
}

bool UColumnList::setColumnVisible(int32 number, bool visible)
{
	UColumn* column = findColumnByID(number);
	if(!column)
		return false;
	// A column that cannot be hidden can still be shown: a request to hide it changes nothing when
	// it is visible and brings it back when it is not.
	if(!column->isHideable())
		visible = true;
	if(visible == column->isVisible())
		return false;
	IPtr<UColumnList> keep(this);
	if(visible)
		column->flags |= UColumn::kVisible;
	else
	{
		column->flags &= ~uint32(UColumn::kVisible);
		repairSortColumn(column);
	}
	// Recorded before the announcement, so that dependents find the column through
	// `getFirstShownVisibleIndex`.
	changeRecord.push_back(column);
	lastChanged = number;
	announce();
	return true;
}

bool UColumnList::getVisibility(BitSet& set) const
{
	if(columns.empty())
		return false;
	// Numbers are not bounded by the count: inserted and stored columns carry any number.
	int32 highest = -1;
	for(const IPtr<UColumn>& column : columns)
		highest = std::max(highest, column->number);
	// One bit per number up to the highest: with columns 0, 2 and 5, of which 2 is hidden, the set
	// has 6 bits with 0 and 5 set.
	set.setSize(uint32(std::max(highest, -1) + 1));
	set.clearAll();
	for(const IPtr<UColumn>& column : columns)
		if(column->isVisible() && column->number >= 0)
			set.set(uint32(column->number));
	return true;
}

bool UColumnList::applyVisibility(const BitSet& set)
{
	IPtr<UColumnList> keep(this);
	bool anything = false;
	for(const IPtr<UColumn>& column : columns)
	{
		// Columns that cannot be hidden are shown whatever the set says; the test for a negative
		// number comes before the conversion to an unsigned index.
		const bool visible = !column->isHideable() || (column->number >= 0 && set.isSet(uint32(column->number)));
		if(visible == column->isVisible())
			continue;
		if(visible)
			column->flags |= UColumn::kVisible;
		else
		{
			column->flags &= ~uint32(UColumn::kVisible);
			repairSortColumn(column);
		}
		changeRecord.push_back(column.get());
		anything = true;
	}
	// One announcement covers all changes and comes after the loop, so a dependent that alters the
	// columns does not disturb the iteration.
	if(anything)
		announce();
	return true;
}

bool UColumnList::moveColumn(int32 from, int32 to)
{
	const int32 count = getCount();
	if(from == to || count < 2 || from < 0 || from >= count || to < 0 || to >= count)
		return false;
	// Moving a column shifts those between the two places, so all of them, ends included, have to
	// be movable.
	const int32 low = std::min(from, to), high = std::max(from, to);
	for(int32 i = low; i <= high; i++)
		if(!columns[size_t(i)]->isMovable())
			return false;
	// This reference keeps the column alive while it is out of the vector. The target counts as
	// the final position: moving 0 to 2 in A B C D gives B C A D.
	IPtr<UColumn> moving = columns[size_t(from)];
	columns.erase(columns.begin() + from);
	columns.insert(columns.begin() + to, moving);
	announce();
	return true;
}

int32 UColumnList::getFirstShownVisibleIndex() const
{
	// The record also lists columns that were just hidden, and these are passed over. Outside an
	// update it is normally empty and the answer is -1.
	for(UColumn* column : changeRecord)
		if(column->isVisible())
			return getColumnIndex(column->number);
	return -1;
}

// ---- flags and sorting ----

void UColumnList::setFlags(uint32 newFlags)
{
	if(newFlags == flags)
		return;
	// The whole word is replaced, transient flags included.
	flags = newFlags;
	announce();
}

void UColumnList::resetSortColumn(bool notify)
{
	const int32 next = firstSortableNumber();
	if(next == sortColumn)
		return;
	sortColumn = next;
	// Set even without a notification, so that the next update to go out carries it.
	flags |= kSortChanged;
	if(notify)
		announce();
}

void UColumnList::setColumnFlags(int32 number, uint32 columnFlags)
{
	UColumn* column = findColumnByID(number);
	if(!column || column->flags == columnFlags)
		return;
	// Replaces all of the column's flags, so the caller has to pass those that should stay.
	column->flags = columnFlags;
	lastChanged = number;
	announce();
}

void UColumnList::setColumnTitle(int32 number, const char16* title)
{
	if(UColumn* column = findColumnByID(number))
	{
		column->setTitle(title);
		lastChanged = number;
		announce();
	}
}

// ---- the kept arrangement ----

void UColumnList::setSetupString(const char8* name)
{
	// A null or empty name turns saving and loading off. The load follows at once and only
	// arranges columns already present, so they have to be added first.
	setupName = name ? name : "";
	loadSetup();
}

void UColumnList::saveSetup()
{
	if(setupName.empty())
		return;
	IPtr<FAttributes> setup = owned(new FAttributes);
	// The order of the entries is itself stored information: `loadSetup` rebuilds the column order
	// from it.
	for(const IPtr<UColumn>& column : columns)
	{
		auto* entry = new FAttributes;
		entry->setInt64("width", column->width);
		entry->setInt64("number", column->number);
		entry->setInt64("visible", column->isVisible() ? 1 : 0);
		setup->addToSubList("columns", entry);
	}
	setup->setInt64("sortColumn", sortColumn);
	setup->setInt64("sortInverse", (flags & kSortInverse) ? 1 : 0);
	FGlobalDefaultPool::instance().setObject(setupName.c_str(), kSetupEntry, setup, 0);
}

void UColumnList::loadSetup()
{
	if(setupName.empty())
		return;
	auto* setup = castTo<FAttributes>(FGlobalDefaultPool::instance().getObject(setupName.c_str(), kSetupEntry, nullptr, 0));
	if(!setup)
		return;
	IPtr<FAttributes> keepSetup(setup);
	std::vector<IPtr<UColumn>> remaining;
	// The columns are taken out and come back in stored order; those without an entry follow in
	// their former order. Columns 0, 1, 2, 3 with stored entries 2, 0 end as 2, 0, 1, 3.
	remaining.swap(columns);
	setup->rewindList("columns");
	while(!remaining.empty())
	{
		IPtr<FAttributes> entry = owned(setup->nextFromSubList("columns"));
		if(!entry)
			break;
		int64 number = 0;
		if(!entry->getInt64("number", number))
			continue;
		// Compared in 64 bits, so an oversized stored number matches nothing instead of wrapping.
		// A repeated number finds nothing the second time, as its column has left `remaining`.
		auto found = std::find_if(remaining.begin(), remaining.end(),
		                          [&](const IPtr<UColumn>& column) { return column->number == number; });
		if(found == remaining.end())
			continue;
		UColumn* column = found->get();
		int64 value = 0;
		// Stored widths are outside data: they keep within the column's limits.
		if(entry->getInt64("width", value))
			column->width = std::min(std::max(UColumnListDetail::clampToInt32(value), column->minimumWidth),
			                         column->maximumWidth);
		if(entry->getInt64("visible", value))
			column->flags = value > 0 ? (column->flags | UColumn::kVisible) : (column->flags & ~uint32(UColumn::kVisible));
		// Put back before the erase, which makes the iterator invalid and drops the other
		// reference.
		columns.push_back(*found);
		remaining.erase(found);
	}
	for(IPtr<UColumn>& column : remaining)
		columns.push_back(column);
	// A column taken out and not put back would leave a dangling entry; all came back, but the
	// record describes the arrangement before the load.
	changeRecord.clear();
	int64 value = 0;
	if(setup->getInt64("sortColumn", value))
		sortColumn = UColumnListDetail::clampToInt32(value);
	if(setup->getInt64("sortInverse", value) && value != 0)
		flags |= kSortInverse;
}

// ---- archives ----

bool UColumnList::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	stream->writeInt16(1);
	stream->writeInt32(getCount());
	for(const IPtr<UColumn>& column : columns)
		if(!archive.writeObject(column.get(), true))
			return false;
	// Only the low 16 bits of the flags and of the sort column are stored, the width that `read`
	// expects.
	stream->writeInt16(int16(uint16(flags)));
	stream->writeInt16(int16(sortColumn));
	return archive.checkResult() == 0;
}

bool UColumnList::readColumns(FArchive& archive)
{
	FStream* stream = archive.getStream();
	int16 ownership = 0;
	int32 count = 0;
	// The first word is read only to move past it; the columns are owned by the list whatever it
	// holds.
	if(!stream->readInt16(ownership) || !stream->readInt32(count))
		return false;
	// Each column takes well over one byte: a count beyond the bytes left is no list.
	if(count < 0 || count > UColumnListDetail::bytesLeft(archive))
	{
		archive.setError(1, "column count beyond the data");
		return false;
	}
	for(int32 i = 0; i < count; i++)
	{
		CmObject* object = archive.readObject("CmObject", true);
		if(!object)
			return false;
		// Objects of other classes are released and skipped, so the list may end with fewer
		// columns than the count.
		if(auto* column = castTo<UColumn>(object))
			columns.push_back(owned(column));
		else
			object->release();
	}
	return true;
}

bool UColumnList::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	// The former columns go before anything is read, so a failed read does not bring them back.
	removeAll();
	const bool hasVersion = archive.getClassVersion(kClassName) != 0;
	if(!readColumns(archive))
		return false;
	if(hasVersion)
	{
		uint16 readFlags = 0;
		int16 readSort = 0;
		if(!stream->readInt16(reinterpret_cast<int16&>(readFlags)) || !stream->readInt16(readSort))
			return false;
		flags = readFlags;
		sortColumn = readSort;
	}
	else
	{
		// The form without a version has a single word for the flags, of which the low half is
		// used, and no sort column, so the present one stays.
		int32 word = 0;
		if(!stream->readInt32(word))
			return false;
		flags = uint32(word) & 0xFFFF;
	}
	// Translation is switched on whatever was stored, so columns added later get translated titles
	// unless they opt out.
	flags |= kTranslate;
	return archive.checkResult() == 0;
}

bool UColumnList::writeAttributes(FAttributes& target)
{
	for(const IPtr<UColumn>& column : columns)
		target.addToObjectList("Columns", column.get(), false);
	target.setInt64("Flags", uint16(flags));
	target.setInt64("SortingCol", sortColumn);
	return true;
}

bool UColumnList::readAttributes(FAttributes& source)
{
	removeAll();
	source.rewindList("Columns");
	for(int32 i = source.countListItems("Columns"); i > 0; i--)
		if(CmObject* object = source.nextFromObjectList("Columns"))
		{
			// A copy: a form made in this process may still hold the columns it was given.
			if(auto* column = castTo<UColumn>(object))
				columns.push_back(owned(static_cast<UColumn*>(column->clone())));
			// Each object taken from the list comes with a reference, given back here once the
			// copy is made.
			object->release();
		}
	uint16 readFlags = 0;
	// A missing entry leaves the present flags as they are, and the same goes for the sort column
	// below.
	if(source.getUInt16("Flags", readFlags))
		flags = readFlags;
	int32 readSort = 0;
	if(source.getInt32("SortingCol", readSort))
		sortColumn = readSort;
	return true;
}

} // namespace Quillmark
