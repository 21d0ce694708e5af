#pragma once
// The three layers of a table delegate: neutral answers for everything (DelegateAdapter), the
// owner of the setup, the selection, the attached row view and the two controllers
// (AdapterBase), and a setup copy rounded up to whole device pixels (PixelAlignedAdapter).

#include "gui/lists/table/IColumnResizeController.h"
#include "gui/lists/table/IDelegate.h"
#include "gui/lists/table/IRowSelectionController.h"
#include "gui/lists/table/IView.h"
#include "gui/view/UView.h"

#include <atomic>
#include <optional>
#include <vector>

namespace Quillmark::TableView {

class DelegateAdapter : public Core::ReferenceImpl<IDelegate, std::atomic<int32>>
{
public:
	IPtr<UView> createHeaderCellView(uint32, IPtr<UView>, const Geometry::Rect&) override { return nullptr; }
	IPtr<UView> createCellView(Cell, IPtr<UView>, const Geometry::Rect&) override { return nullptr; }
	void attachView(IView*) override {}
	void detachView(IView*) override {}
	void setViewSize(double, double) override {}
	void setPixelScaleFactor(double) override {}
	int32 onCellMouseDown(Cell, UI::MouseEvent&) override { return kNeutral; }
	int32 onCellMouseUp(Cell, UI::MouseEvent&) override { return kNeutral; }
	int32 onCellMouseMoved(Cell, UI::MouseEvent&) override { return kNeutral; }
	std::unordered_set<uint32> getWantedKeys() override { return {}; }
	int32 onKey(uint32) override { return kNeutral; }
	void onCellFocused(Cell) override {}
	void onColumnResizeEvent(uint32, uint8, UI::MouseEvent&, bool&) override {}
	void appendContextMenu(UMenu*, Cell, bool) override {}
	UView* getNextFocusView(UView*, int32) override { return nullptr; }
};

class AdapterBase : public DelegateAdapter
{
public:
	struct ResizeDrag
	{
		uint32 column = 0;
		double x = 0;
		double y = 0;
	};

	explicit AdapterBase(const Setup& setup = Setup());
	~AdapterBase() override;

	const Setup& getSetup() const override { return setup; }
	void attachView(IView* view) override { this->view = view; }
	void detachView(IView*) override { view = nullptr; }
	void setViewSize(double width, double height) override;
	int32 onCellMouseDown(Cell cell, UI::MouseEvent& event) override;
	int32 onCellMouseUp(Cell cell, UI::MouseEvent& event) override;
	int32 onCellMouseMoved(Cell cell, UI::MouseEvent& event) override;
	std::unordered_set<uint32> getWantedKeys() override;
	int32 onKey(uint32 key) override;
	void onCellFocused(Cell cell) override;
	void onColumnResizeEvent(uint32 column, uint8 phase, UI::MouseEvent& event, bool& claimed) override;
	UView* getNextFocusView(UView* current, int32 direction) override;

	// Tells the selection controller the row count and the row view the new setup.
	virtual void setupChanged();
	virtual void setRowSelection(const std::vector<uint32>& rows);
	virtual bool startDrag(const UI::MouseEvent& event) { return false; }

	Setup& getMutableSetup() { return setup; }
	const Setup& getStoredSetup() const { return setup; }
	std::vector<uint32>& getSelectedRows() { return selectedRows; }
	const std::vector<uint32>& getSelectedRows() const { return selectedRows; }
	IView* getView() const { return view; }
	const std::optional<ResizeDrag>& getResizeDrag() const { return columnResizeDrag; }

	void setColumnResizeController(IColumnResizeController* controller);
	IColumnResizeController* getColumnResizeController() const { return columnResizeController; }
	void setSelectionController(IRowSelectionController* controller);
	IRowSelectionController* getSelectionController() const { return selectionController; }

	// Forwarders to the attached row view; neutral without one.
	void scrollToCell(Cell cell);
	void focusCell(Cell cell);
	uint32 getVisibleRowCount();
	std::optional<uint64> beginColumnMove(uint32 column, const UI::MouseEvent& event);
	void trackColumnMove(uint64 token, const UI::MouseEvent& event);
	std::vector<uint32> endColumnMove(uint64 token, bool cancel);

protected:
	Setup setup;
	std::vector<uint32> selectedRows;

private:
	IView* view = nullptr;
	Core::ReferencePtr<IColumnResizeController> columnResizeController;
	Core::ReferencePtr<IRowSelectionController> selectionController;
	std::optional<ResizeDrag> columnResizeDrag;
};

// A copy of the setup with its lengths rounded up to whole device pixels at the scale; empty
// when no length needs it. A scale that is not finite or not above 0 counts as 1.
std::optional<Setup> makePixelAligned(const Setup& setup, double scale);
// One length: ceil(v × scale) / scale, the device value saturated to 32 bits.
double alignToPixels(double value, double scale);

class PixelAlignedAdapter : public AdapterBase
{
public:
	using AdapterBase::AdapterBase;

	const Setup& getSetup() const override { return alignedSetup ? *alignedSetup : setup; }
	void setPixelScaleFactor(double factor) override;
	void setupChanged() override;

	double getPixelScaleFactor() const { return pixelScaleFactor; }
	bool hasAlignedSetup() const { return alignedSetup.has_value(); }

private:
	std::optional<Setup> alignedSetup;
	double pixelScaleFactor = 1.0;
};

} // namespace Quillmark::TableView
