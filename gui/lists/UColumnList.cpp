#include "gui/lists/UColumnList.h"

#include <algorithm>

namespace Quillmark {

UColumn::UColumn(int32 number, int32 width, const char16* title, int32 minimumWidth, uint32 flags, const char16* tip,
                 int32 maximumWidth)
: number(number), width(std::max(width, 0)), minimumWidth(std::max(minimumWidth, 0)), maximumWidth(maximumWidth),
  flags(flags), title(title ? title : u""), tip(tip ? tip : u"")
{
}

UColumnList::UColumnList(uint32 flags) : flags(flags) {}

UColumnList::UColumnList(const UColumnList& other)
: CmObject(other), flags(other.flags), sortColumn(other.sortColumn), lastChanged(other.lastChanged),
  setupString(other.setupString)
{
	for(const auto& column : other.columns)
		columns.push_back(std::make_unique<UColumn>(*column));
}

UColumn* UColumnList::addColumn(int32 width, const char16* title, int32 minimumWidth, uint32 columnFlags, const char16* tip,
                                int32 maximumWidth)
{
	const int32 number = int32(columns.size());
	columns.push_back(std::make_unique<UColumn>(number, width, title, minimumWidth, columnFlags, tip, maximumWidth));
	columnsChanged(number);
	return columns.back().get();
}

int32 UColumnList::countVisibleColumns() const
{
	return int32(std::count_if(columns.begin(), columns.end(), [](const auto& column) { return column->isVisible(); }));
}

int64 UColumnList::getTotalWidth() const
{
	int64 total = 0;
	for(const auto& column : columns)
		if(column->isVisible())
			total += column->width;
	return total;
}

UColumn* UColumnList::getColumnAtIndex(int32 position) const
{
	return position >= 0 && position < int32(columns.size()) ? columns[size_t(position)].get() : nullptr;
}

int32 UColumnList::getColumnIndex(int32 number) const
{
	for(size_t i = 0; i < columns.size(); i++)
		if(columns[i]->number == number)
			return int32(i);
	return -1;
}

UColumn* UColumnList::findColumn(int32 number) const
{
	return getColumnAtIndex(getColumnIndex(number));
}

int32 UColumnList::visibleIndexToNumber(int32 visibleIndex) const
{
	if(visibleIndex < 0)
		return -1;
	for(const auto& column : columns)
		if(column->isVisible() && visibleIndex-- == 0)
			return column->number;
	return -1;
}

int32 UColumnList::numberToVisibleIndex(int32 number) const
{
	int32 index = 0;
	for(const auto& column : columns)
	{
		if(!column->isVisible())
			continue;
		if(column->number == number)
			return index;
		index++;
	}
	return -1;
}

UColumn* UColumnList::getLastColumn() const
{
	for(auto it = columns.rbegin(); it != columns.rend(); ++it)
		if((*it)->isVisible())
			return it->get();
	return nullptr;
}

void UColumnList::setFlags(uint32 newFlags)
{
	if(newFlags == flags)
		return;
	flags = newFlags;
	columnsChanged(-1);
}

void UColumnList::setSortColumn(int32 value)
{
	if(value == sortColumn)
		return;
	sortColumn = value;
	columnsChanged(value < 0 ? -value - 1 : value);
}

void UColumnList::setColumnWidth(int32 number, int32 width)
{
	UColumn* column = findColumn(number);
	if(!column)
		return;
	width = std::max(width, column->minimumWidth);
	if(column->maximumWidth > 0)
		width = std::min(width, column->maximumWidth);
	if(width == column->width)
		return;
	column->width = width;
	columnsChanged(number);
}

void UColumnList::setColumnFlags(int32 number, uint32 columnFlags)
{
	UColumn* column = findColumn(number);
	if(!column || column->flags == columnFlags)
		return;
	column->flags = columnFlags;
	columnsChanged(number);
}

void UColumnList::setColumnTitle(int32 number, const char16* title)
{
	if(UColumn* column = findColumn(number))
	{
		column->setTitle(title);
		columnsChanged(number);
	}
}

void UColumnList::columnsChanged(int32 number)
{
	if(number >= 0)
		lastChanged = number;
	IPtr<UColumnList> keep(this);
	FObject::changed(1);
}

} // namespace Quillmark
