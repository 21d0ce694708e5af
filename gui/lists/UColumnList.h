#pragma once
// The columns of a list view: each with its number (how the list's data source names it), a
// width, a minimum and maximum width, a flag word, a title and a tip. The list tells its
// dependents (message 1) whenever a column or its own flags change, and records which column
// changed last so that views can scroll it into sight.

#include "base/CmObject.h"
#include "base/String.h"

#include <memory>
#include <vector>

namespace Quillmark {

class UColumn
{
public:
	enum Flags : uint32
	{
		kVisible = 0x2,
		kFixedWidth = 0x20,
		kTitleColumn = 0x800,
		kFlexible = 0x80000000u
	};

	UColumn(int32 number, int32 width, const char16* title, int32 minimumWidth, uint32 flags, const char16* tip,
	        int32 maximumWidth);

	int32 getNumber() const { return number; }
	int32 getWidth() const { return width; }
	int32 getMinimumWidth() const { return minimumWidth; }
	int32 getMaximumWidth() const { return maximumWidth; }
	uint32 getFlags() const { return flags; }
	bool isVisible() const { return (flags & kVisible) != 0; }
	const String& getTitle() const { return title; }
	const String& getTip() const { return tip; }
	void setTitle(const char16* text) { title = text ? text : u""; }

private:
	friend class UColumnList;
	int32 number;
	int32 width;
	int32 minimumWidth;
	int32 maximumWidth;
	uint32 flags;
	String title;
	String tip;
};

class UColumnList : public CmObject
{
public:
	SW_OBJECT_CLASS(UColumnList, CmObject)

	// Flags of the list.
	enum Flags : uint32
	{
		kSorted = 0x8,
		kFitColumns = 0x200,
		kTellDefinition = 0x640,
		kStretchLast = 0x1000
	};

	explicit UColumnList(uint32 flags = 0);
	// The copy's columns are its own; it has no dependents.
	UColumnList(const UColumnList& other);
	UColumnList& operator=(const UColumnList&) = delete;
	~UColumnList() override = default;

	CmObject* clone() const override { return new UColumnList(*this); }

	// Appends a column numbered by its position; answers it.
	UColumn* addColumn(int32 width, const char16* title, int32 minimumWidth = 0, uint32 flags = UColumn::kVisible,
	                   const char16* tip = nullptr, int32 maximumWidth = 0);

	int32 getColumnCount() const { return int32(columns.size()); }
	int32 countVisibleColumns() const;
	// The sum of the visible columns' widths (64 bits, as widths can be anything).
	int64 getTotalWidth() const;
	// Null outside the list.
	UColumn* getColumnAtIndex(int32 position) const;
	// The list position of the column with the number, -1 when none.
	int32 getColumnIndex(int32 number) const;
	UColumn* findColumn(int32 number) const;
	// The number of the n-th visible column, -1 when none.
	int32 visibleIndexToNumber(int32 visibleIndex) const;
	// The position among the visible columns of the column with the number, -1 when none.
	int32 numberToVisibleIndex(int32 number) const;
	// The last visible column, null when none is visible.
	UColumn* getLastColumn() const;

	uint32 getFlags() const { return flags; }
	void setFlags(uint32 newFlags);
	void addFlags(uint32 bits) { setFlags(flags | bits); }

	// The sorted column's number; a negative value sorts backwards by column -value - 1.
	int32 getSortColumn() const { return sortColumn; }
	void setSortColumn(int32 value);
	// The number of the column that changed last, -1 when none.
	int32 getLastChangedColumn() const { return lastChanged; }

	// Changes are told to the dependents; the width is kept within the column's limits.
	void setColumnWidth(int32 number, int32 width);
	void setColumnFlags(int32 number, uint32 columnFlags);
	void setColumnTitle(int32 number, const char16* title);

	// The stored setup text, kept for the column setup that reads it.
	void setSetupString(const char8* text) { setupString = text ? text : ""; }
	const std::string& getSetupString() const { return setupString; }

	std::vector<std::unique_ptr<UColumn>>::const_iterator begin() const { return columns.begin(); }
	std::vector<std::unique_ptr<UColumn>>::const_iterator end() const { return columns.end(); }

private:
	void columnsChanged(int32 number);

	std::vector<std::unique_ptr<UColumn>> columns;
	uint32 flags = 0;
	int32 sortColumn = 0;
	int32 lastChanged = -1;
	std::string setupString;
};

} // namespace Quillmark
