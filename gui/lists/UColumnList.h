#pragma once
// The columns of a list, matrix or tree view: which exist, in which order they stand, which are
// visible, how wide each is, which one the rows are sorted by and in which direction, and under
// which settings name the user's arrangement is kept. A column is named three ways: by its
// number (kept while columns move or hide), by its position (hidden columns counted) and by its
// visible index. The list announces changes with message 1 and describes one change in its
// transient flags and its record of columns whose visibility changed; both are cleared once the
// change has reached every dependent.

#include "base/BitSet.h"
#include "base/CmObject.h"
#include "base/String.h"

#include <string>
#include <vector>

namespace Quillmark {

class FAttributes;
class UColumnList;

class UColumn : public CmObject
{
public:
	SW_OBJECT_CLASS(UColumn, CmObject)
	SW_CLASS_RECORD

	enum Flags : uint32
	{
		kMovable = 0x1,
		kVisible = 0x2,
		kSortable = 0x4,
		kHideable = 0x8,
		kNoTranslate = 0x10,
		kFixedWidth = 0x20,
		kBitmapTitle = 0x40,
		kCompressible = 0x80,
		kTitleColumn = 0x800,
		kFlexible = 0x80000000u
	};

	// A minimum of -1 becomes the width and a maximum of -1 four times the width, when the width
	// is above 0.
	explicit UColumn(int32 width = 0, const char16* title = nullptr, int32 minimumWidth = -1, bool translate = false,
	                 const char16* tip = nullptr, int32 maximumWidth = -1);
	UColumn(const UColumn& other);
	~UColumn() override;

	CmObject* clone() const override { return new UColumn(*this); }
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& target) override;
	bool readAttributes(FAttributes& source) override;

	int32 getNumber() const { return number; }
	int32 getWidth() const { return width; }
	int32 getDefaultWidth() const { return defaultWidth; }
	int32 getMinimumWidth() const { return minimumWidth; }
	int32 getMaximumWidth() const { return maximumWidth; }
	uint32 getFlags() const { return flags; }
	bool isVisible() const { return (flags & kVisible) != 0; }
	bool isMovable() const { return (flags & kMovable) != 0; }
	bool isSortable() const { return (flags & kSortable) != 0; }
	bool isHideable() const { return (flags & kHideable) != 0; }
	const String& getTitle() const { return title; }
	const String& getDisplayTitle() const { return displayTitle; }
	const String& getTip() const { return tip; }
	// The display title follows: the title itself with kNoTranslate, else its translation.
	void setTitle(const char16* text);
	FAttributes& getAttributes() const { return *attributes; }
	FUnknown* getData() const { return data.get(); }
	void setData(FUnknown* object) { data = object; }
	uint8 getHeaderState() const { return headerState; }
	void setHeaderState(uint8 state) { headerState = state; }
	uint8 getButtonState() const { return buttonState; }
	void setButtonState(uint8 state) { buttonState = state; }

private:
	friend class UColumnList;
	IPtr<FAttributes> attributes;
	IPtr<FUnknown> data;
	int32 width = 0;
	int32 defaultWidth = 0;
	int32 minimumWidth = -1;
	int32 maximumWidth = -1;
	String title;
	String displayTitle;
	String tip;
	int32 number = 0;
	uint32 flags = kMovable | kVisible;
	uint8 headerState = 0;
	uint8 buttonState = 0;

	void updateDisplayTitle();
};

// The record from which UColumnList::addColumn builds a column; flags as addColumn's.
struct UColumnDescription
{
	IPtr<FUnknown> data;
	int32 width = 0;
	int32 maximumWidth = -1;
	int32 minimumWidth = -1;
	String title;
	String tip;
	uint32 flags = 0;
	// -1 appends.
	int32 position = -1;

	UColumnDescription& noMove() { return set(0x1); }
	UColumnDescription& fixedSize() { return set(0x2); }
	UColumnDescription& noTranslate() { return set(0x4); }
	UColumnDescription& noSort() { return set(0x8); }
	UColumnDescription& noHide() { return set(0x10); }
	UColumnDescription& compressible() { return set(0x800); }

private:
	UColumnDescription& set(uint32 bit)
	{
		flags |= bit;
		return *this;
	}
};

// The interface face of a column list.
class IColumnListAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6EF01ED9, 0xC2064773, 0x9C579EF1, 0x3C770BA1)

	virtual int32 getColumnCount() = 0;
	// 0 on success, 1 without list or column.
	virtual tresult getColumnTitle(int32 position, bool display, String& text) = 0;
	// 1 for a visible column (also without list or column), 0 for a hidden one.
	virtual int32 isColumnVisible(int32 position) = 0;
	// 0 when the visibility changed, 1 otherwise.
	virtual tresult setColumnVisible(int32 position, bool visible) = 0;

protected:
	virtual ~IColumnListAccessor() = default;
};

// Maps a column number to the width its content needs.
class IColumnContentWidthProvider
{
public:
	virtual int32 getContentWidth(int32 number) = 0;

protected:
	virtual ~IColumnContentWidthProvider() = default;
};

class UColumnList : public CmObject
{
public:
	SW_OBJECT_CLASS(UColumnList, CmObject)
	SW_CLASS_RECORD

	enum Flags : uint32
	{
		kMove = 0x1,
		kSize = 0x2,
		kTranslate = 0x4,
		kSorted = 0x8,
		kHideable = 0x10,
		kSortInverse = 0x20,
		// Transient: they describe one change.
		kSortChanged = 0x40,
		kSortToggled = 0x80,
		kFitColumns = 0x200,
		kButtonPressed = 0x400,
		kTellDefinition = kSortChanged | kFitColumns | kButtonPressed,
		kTransientFlags = kSortChanged | kSortToggled | kFitColumns | kButtonPressed,
		kCompressible = 0x800,
		kStretchLast = 0x1000,
		kColumnButtons = 0x2000
	};
	// The largest width a column may be given where nothing else bounds it.
	static constexpr int32 kNoMaximum = 0x7FFFFFFF;
	// The numbers stored forms may carry.
	static constexpr int32 kMaxStoredNumber = 32767;
	static constexpr const char8* kSetupEntry = "ColumnListSetup";

	explicit UColumnList(uint32 flags = kMove | kSize);
	// Flags and sort column; the columns are clones. Setup name, provider, accessor and change
	// record start empty.
	UColumnList(const UColumnList& other);
	// Takes the other's columns (as clones), flags, sort and button column, provider and setup
	// name; the change record starts empty, as the other's points at the other's columns.
	UColumnList& operator=(const UColumnList& other);
	~UColumnList() override;

	CmObject* clone() const override { return new UColumnList(*this); }
	void updateDone(int32 message) override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& target) override;
	bool readAttributes(FAttributes& source) override;

	// ---- columns ----
	// The flags name what the column lacks (0x1 move, 0x2 size, 0x4 translate, 0x8 sort,
	// 0x10 hide), except 0x800, which makes it compressible. A width of -1 with a title takes
	// the title's width; a width below 1 adds nothing.
	UColumn* addColumn(int32 width, const char16* title, int32 minimumWidth = -1, uint32 flags = 0,
	                   const char16* tip = nullptr, int32 maximumWidth = -1);
	UColumn* addColumn(const UColumnDescription& description);
	// Before the position (at the end when it equals the count); numbered one above the highest.
	UColumn* insertColumn(int32 position, int32 width, const char16* title, int32 minimumWidth = -1, uint32 flags = 0,
	                      const char16* tip = nullptr, int32 maximumWidth = -1);
	bool removeColumn(UColumn* column);
	bool removeVisibleColumn(int32 visibleIndex);
	void removeAll();

	int32 getCount() const { return int32(columns.size()); }
	int32 getColumnCount() const { return getCount(); }
	int32 countVisibleColumns() const;
	// The n-th visible column.
	UColumn* getColumnAtIndex(int32 visibleIndex) const;
	UColumn* getColumnAtPosition(int32 position) const;
	int32 getPosition(const UColumn* column) const;
	UColumn* findColumnByID(int32 number) const;
	UColumn* findColumn(int32 number) const { return findColumnByID(number); }
	UColumn* findColumnByTitle(const char16* text) const;
	// The visible index of the column with the number; -1 when absent or hidden.
	int32 getColumnIndex(int32 number) const;
	int32 numberToVisibleIndex(int32 number) const { return getColumnIndex(number); }
	int32 visibleIndexToNumber(int32 visibleIndex) const;
	UColumn* getLastColumn() const;

	// ---- geometry: visible columns side by side from x = 0; sums clamp to int32 ----
	int32 getColumnAt(int32 x) const;
	int32 getVisibleIndexAt(int32 x) const;
	bool getColumnEdges(int32 position, int32& left, int32& right) const;
	bool getColumnEdgesByID(int32 number, int32& left, int32& right) const;
	int32 getTotalWidth() const;

	// ---- widths ----
	bool setColumnWidth(int32 number, int32 width);
	bool setMinWidth(int32 number, int32 width);
	bool setMaxWidth(int32 number, int32 width);
	void restoreDefaultWidths();

	// ---- visibility and order ----
	bool setColumnVisible(int32 number, bool visible);
	bool getVisibility(BitSet& set) const;
	bool applyVisibility(const BitSet& set);
	bool moveColumn(int32 from, int32 to);
	bool hasVisibilityChanges() const { return !changeRecord.empty(); }
	int32 getFirstShownVisibleIndex() const;

	// ---- flags and sorting ----
	uint32 getFlags() const { return flags; }
	// Announces change 1 when the flags differ.
	void setFlags(uint32 newFlags);
	void addFlags(uint32 bits) { setFlags(flags | bits); }
	int32 getSortColumn() const { return sortColumn; }
	void setSortColumn(int32 number) { sortColumn = number; }
	void resetSortColumn(bool notify);
	int32 getButtonColumn() const { return buttonColumn; }
	void setButtonColumn(int32 number) { buttonColumn = number; }
	// The number of the column whose width, flags or title changed last, -1 when none.
	int32 getLastChangedColumn() const { return lastChanged; }
	void setColumnFlags(int32 number, uint32 columnFlags);
	void setColumnTitle(int32 number, const char16* title);

	// ---- the provider of content widths (not owned) ----
	void setRodaridWidthProvider(IColumnContentWidthProvider* provider) { widthProvider = provider; }
	IColumnContentWidthProvider* getRodaridWidthProvider() const { return widthProvider; }

	// ---- the kept arrangement ----
	// Stores the name and loads the arrangement kept under it.
	void setSetupString(const char8* name);
	const std::string& getSetupString() const { return setupName; }
	void loadSetup();
	void saveSetup();

	IColumnListAccessor* getAccessor();

	std::vector<IPtr<UColumn>>::const_iterator begin() const { return columns.begin(); }
	std::vector<IPtr<UColumn>>::const_iterator end() const { return columns.end(); }

	class ColumnListAccessor;

private:
	std::vector<IPtr<UColumn>> columns;
	uint32 flags = kMove | kSize;
	int32 sortColumn = 0;
	int32 buttonColumn = 0;
	IColumnContentWidthProvider* widthProvider = nullptr;
	std::string setupName;
	ColumnListAccessor* accessor = nullptr;
	// Not owning: every column leaving the list leaves the record too.
	std::vector<UColumn*> changeRecord;
	int32 lastChanged = -1;

	UColumn* appendNew(UColumn* column, int32 position);
	uint32 mergedFlags(uint32 constructed, uint32 columnFlags) const;
	void forget(UColumn* column);
	// The first visible sortable column's number, -1 when none.
	int32 firstSortableNumber() const;
	// After hiding a column: the sort column moves when it was that column.
	void repairSortColumn(const UColumn* hidden);
	void announce();
	bool readColumns(FArchive& archive);
};

} // namespace Quillmark
