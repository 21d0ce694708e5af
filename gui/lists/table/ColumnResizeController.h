#pragma once
// Resizes a table's columns for handle drags and fits them to the table's visible width; the
// column list computes the widths, the delegate's setup takes them and announces them.

#include "gui/lists/table/IColumnResizeController.h"

#include <atomic>
#include <memory>

namespace Quillmark::TableView {

class AdapterBase;
class ColumnList;

class ColumnResizeController : public Core::ReferenceImpl<IColumnResizeController, std::atomic<int32>>
{
public:
	// The delegate owns the controller and is kept as a plain pointer.
	ColumnResizeController(AdapterBase* delegate, std::shared_ptr<ColumnList> columns);

	bool resizeColumn(uint32 column, bool compensate, double distance) override;
	void fitToViewSize(double width, double height) override;
	void storeViewSize(double width, double height) override;
	void refreshGeometry() { apply(); }

	double getViewWidth() const { return viewWidth; }
	double getViewHeight() const { return viewHeight; }

private:
	void apply();

	AdapterBase* delegate;
	std::shared_ptr<ColumnList> columns;
	double viewWidth = 0;
	double viewHeight = 0;
};

} // namespace Quillmark::TableView
