#pragma once
// The ready-made table delegate: a column model, optional factories for the body and header
// cell views, the column title views of the header, and the stored column, sort and selection
// state.

#include "gui/lists/table/ColumnList.h"
#include "gui/lists/table/DelegateAdapter.h"

#include <functional>
#include <memory>

namespace Quillmark {
class IAttributes;
}

namespace Quillmark::TableView {

class BasicTableViewDelegate : public PixelAlignedAdapter
{
public:
	using CellViewFactory = std::function<IPtr<UView>(uint32 row, uint64 columnId, const Geometry::Rect& rect,
	                                                  IPtr<UView> current, BasicTableViewDelegate& delegate)>;
	using HeaderCellViewFactory = std::function<IPtr<UView>(uint64 columnId, const Geometry::Rect& rect,
	                                                        IPtr<UView> current, BasicTableViewDelegate& delegate)>;

	// Answers of readState and writeState.
	enum StateResult : int32
	{
		kStateOk = 0,
		kStateMismatch = 2,
		kStateIdMismatch = 4,
		kStateNoEntry = 4
	};

	BasicTableViewDelegate();
	~BasicTableViewDelegate() override;
	// A new delegate with one reference for the caller.
	static void create(Core::ReferencePtr<BasicTableViewDelegate>& out);

	IPtr<UView> createHeaderCellView(uint32 column, IPtr<UView> reusable, const Geometry::Rect& rect) override;
	IPtr<UView> createCellView(Cell cell, IPtr<UView> reusable, const Geometry::Rect& rect) override;
	// The sort column or order changed; nothing here.
	virtual void sortColumnChanged(std::optional<uint64> id, int32 order) {}

	const std::shared_ptr<ColumnList>& getColumnList() const { return columnList; }
	void setCellViewFactory(CellViewFactory factory) { cellViewFactory = std::move(factory); }
	void setHeaderCellViewFactory(HeaderCellViewFactory factory) { headerCellViewFactory = std::move(factory); }
	void setNoColumnHidingMenu(bool on);
	bool getNoColumnHidingMenu() const { return noColumnHidingMenu; }

	void syncSetupColumns();
	// The column list has already changed; `previous` is a copy from before.
	void columnsChanged(const ColumnList& previous);

	int32 writeState(IAttributes& attributes);
	int32 readState(IAttributes& attributes);

private:
	std::shared_ptr<ColumnList> columnList;
	CellViewFactory cellViewFactory;
	HeaderCellViewFactory headerCellViewFactory;
	bool noColumnHidingMenu = false;
};

} // namespace Quillmark::TableView
