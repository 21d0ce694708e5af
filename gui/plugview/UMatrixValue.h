#pragma once
// The value a plug-in binds a matrix view to: its integer is the selected row, its maximum the
// last row; through its matrix faces the plug-in feeds and drives the list. Made by class id
// through the host classes. Behind it stands the list model the view shows.

#include "base/values/IntValue.h"
#include "gui/plugview/IMatrix.h"

namespace Quillmark {

class UMatrixView;
class UPlugMatrixDef;

class UMatrixValue : public Binding::IntValue,
                     public IMatrix,
                     public IMatrixEx,
                     public IMatrixExSortable,
                     public IMatrixExColumnStorage
{
public:
	SW_OBJECT_CLASS_NAMED("UMatrixValue", Binding::IntValue)

	static constexpr FUID kClassId{0xC1B3E7B4, 0x72C54C60, 0x8ED701E1, 0xDA039AB6};

	static void linkClassRecords();

	UMatrixValue();
	UMatrixValue(const UMatrixValue&) = delete;
	UMatrixValue& operator=(const UMatrixValue&) = delete;
	~UMatrixValue() override;

	// Refused: the model holds the view of the original.
	CmObject* clone() const override { return nullptr; }

	UPlugMatrixDef* getDefinition() const { return definition; }
	UMatrixView* getView() const;
	// The model's selection reached the value: dependents and the listener hear of it.
	void selectionChanged();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return Binding::IntValue::addRef(); }
	uint32 release() override { return Binding::IntValue::release(); }

	// ---- Binding::IntValue ----
	int32 getValue() override;
	void setValue(int32 row) override;
	int32 getMin() override { return 0; }
	void setMin(int32) override {}
	int32 getMax() override;
	void setMax(int32 maximum) override;
	void setEnabled(bool enabled) override;

	// ---- IMatrix ----
	tresult setDataSource(IMatrixSource* source) override;
	tresult setRowCount(int32 count) override;
	tresult redrawRow(int32 row) override;
	tresult select(int32 row) override;
	tresult deselect(int32 row) override;
	int32 getRowCount() override;
	bool isSelected(int32 row) override;
	int32 getFirstSelected() override;
	tresult makeCellVisible(const char8* column, int32 row) override;

	// ---- IMatrixEx ----
	tresult setSelectionListener(IMatrixSelectionListener* listener) override;
	tresult setColumnHidden(const char8* column, bool hidden) override;
	tresult isColumnVisible(const char8* column) override;

	// ---- IMatrixExSortable ----
	tresult setSortListener(IMatrixSortListener* listener) override;
	const char8* getSortColumn() override;
	tresult isSortAscending() override;

	// ---- IMatrixExColumnStorage ----
	tresult setColumnSetup(const char8* setup) override;

private:
	UPlugMatrixDef* definition = nullptr;
};

} // namespace Quillmark
