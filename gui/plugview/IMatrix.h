#pragma once
// The lists a plug-in feeds: the plug-in creates a matrix value by class id, binds a matrix view
// of the skin to it and drives it through the matrix faces; its data source answers the cells'
// texts and states and may draw cells, take clicks and give tool tips and colours. Columns are
// named by their 8-bit ids, rows count from 0. Texts a plug-in hands back are read only up to a
// terminator within kMaxMatrixText units (kMaxMatrixName bytes for names).

#include "base/FUnknown.h"

namespace Quillmark {

class IString;

namespace Graphics {
class IDrawDevice;
}

namespace GTK {
class Color;
}

constexpr int32 kMaxMatrixText = 4096;
constexpr int32 kMaxMatrixName = 256;

// The data source itself; handed over directly, never asked for.
class IMatrixSource : public FUnknown
{
public:
	// 0 and a text that stays valid until the next call on the source.
	virtual tresult getCellText(int32 row, const char8* column, const char16** text) = 0;
	virtual tresult setCellText(int32 row, const char8* column, const char16* text) = 0;
	virtual tresult getCellState(int32 row, const char8* column, bool* state) = 0;
	virtual tresult setCellState(int32 row, const char8* column, bool state) = 0;

protected:
	~IMatrixSource() = default;
};

class IMatrixCellExtension : public FUnknown
{
public:
	SW_INTERFACE_IID(0xADC4B7E4, 0x94EED740, 0xAC372AC6, 0x83AFC1C7)

	// Non-zero when enabled.
	virtual int32 isCellEnabled(int32 row, const char8* column) = 0;
	// 0 when the source drew the cell itself.
	virtual tresult drawCell(Graphics::IDrawDevice* device, const GTK::Color* textColor, int32 row, const char8* column,
	                         double left, double top, double width, double height) = 0;
	// 0 when the source handled the click.
	virtual tresult cellClicked(int32 row, const char8* column) = 0;
	virtual tresult getCellIcon(int32 row, const char8* column, const char8** glyphName) = 0;

protected:
	~IMatrixCellExtension() = default;
};

// A text handed back into the caller's storage; lives on the caller's stack.
class IStringResultUTF16 : public FUnknown
{
public:
	virtual void setText(const char16* text, int32 length) = 0;

protected:
	~IStringResultUTF16() = default;
};

class IMatrixToolTips : public FUnknown
{
public:
	SW_INTERFACE_IID(0xB95ABA1D, 0xB8E84945, 0xBD641F9A, 0x9BFFF3AC)

	virtual tresult getToolTip(int32 row, const char8* column, IStringResultUTF16* text) = 0;

protected:
	~IMatrixToolTips() = default;
};

class IMatrixColors : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD3BF2855, 0x4FE04545, 0xA52B5E7C, 0xE9E09662)

	// Index 0 to 11: the colour entries of the list's looks; the name is a named colour of the
	// current scheme.
	virtual tresult getColorName(int32 index, IString* name) = 0;

protected:
	~IMatrixColors() = default;
};

class IMatrixSelectionListener : public FUnknown
{
public:
	virtual void rowSelected(int32 row) = 0;
	virtual void rowDeselected(int32 row) = 0;

protected:
	~IMatrixSelectionListener() = default;
};

class IMatrixSortListener : public FUnknown
{
public:
	virtual void viewAttached() = 0;
	virtual void sortChanged(const char8* column, bool descending) = 0;

protected:
	~IMatrixSortListener() = default;
};

class IMatrix : public FUnknown
{
public:
	SW_INTERFACE_IID(0x27394E7F, 0x5D124630, 0x9A0A04BB, 0xC58F9AAF)

	virtual tresult setDataSource(IMatrixSource* source) = 0;
	// 2 for a negative count.
	virtual tresult setRowCount(int32 count) = 0;
	// -1: every row.
	virtual tresult redrawRow(int32 row) = 0;
	virtual tresult select(int32 row) = 0;
	virtual tresult deselect(int32 row) = 0;
	virtual int32 getRowCount() = 0;
	virtual bool isSelected(int32 row) = 0;
	virtual int32 getFirstSelected() = 0;
	// An unknown column id names the first column.
	virtual tresult makeCellVisible(const char8* column, int32 row) = 0;

protected:
	~IMatrix() = default;
};

class IMatrixEx : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5FE4DB40, 0x279D416E, 0xB245C114, 0x37C198AD)

	virtual tresult setSelectionListener(IMatrixSelectionListener* listener) = 0;
	// 2 for an unknown column, 4 without view or column list.
	virtual tresult setColumnHidden(const char8* column, bool hidden) = 0;
	// 1 when shown, 0 when hidden, 2 for an unknown column, 4 without view.
	virtual tresult isColumnVisible(const char8* column) = 0;

protected:
	~IMatrixEx() = default;
};

class IMatrixExSortable : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2B7F7A71, 0xE81F9249, 0xB0E48EFC, 0x9C32333B)

	virtual tresult setSortListener(IMatrixSortListener* listener) = 0;
	// Null while the list does not sort.
	virtual const char8* getSortColumn() = 0;
	// 1 ascending, 0 descending, 3 without view, column list or sorting.
	virtual tresult isSortAscending() = 0;

protected:
	~IMatrixExSortable() = default;
};

class IMatrixExColumnStorage : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5F4EBEEB, 0x355DDD4A, 0xAFE03CED, 0xE52CBEDF)

	virtual tresult setColumnSetup(const char8* setup) = 0;

protected:
	~IMatrixExColumnStorage() = default;
};

} // namespace Quillmark
