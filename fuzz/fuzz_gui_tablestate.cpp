// Feeds outside bytes to the binary attribute reader and reads what it gives as the stored state
// of a table with four columns and ten rows; then fits the columns to a few widths, aligns the
// setup to device pixels and lays the table's body out.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "core/ComponentContext.h"
#include "files/FMemoryStream.h"
#include "gui/lists/table/BasicTableViewDelegate.h"
#include "gui/lists/table/RowView.h"
#include "ui/context/Context.h"

#include <cstdint>

using namespace Quillmark;

namespace {

void setUpOnce()
{
	// The static's initialiser runs on the first call only, so the context is created and
	// registered once per process. The configuration is static too and so outlives this call.
	static bool done = [] {
		Core::IAppContext* application = Core::createAppContext();
		static UI::Config config;
		UI::registerContext(application->registry(), config);
		return true;
	}();
	(void)done;
}

Core::ReferencePtr<TableView::BasicTableViewDelegate> makeDelegate()
{
	Core::ReferencePtr<TableView::BasicTableViewDelegate> delegate;
	TableView::BasicTableViewDelegate::create(delegate);
	// One entry per column, in order: the mix covers a moveable, a hideable and a sortable column,
	// and a last one with no flag at all.
	const uint32 flags[] = {TableView::Column::kMoveable, TableView::Column::kCompressible | TableView::Column::kHideable,
	                        TableView::Column::kCompressible | TableView::Column::kSortable, 0};
	for(uint32 k = 0; k < 4; ++k)
	{
		TableView::Column column;
		column.id = k + 1;
		// The widths come to 60, 70.25, 80.5 and 90.75, 301.5 in total. The fractions give the
		// alignment to device pixels something to round.
		column.width = 60 + 10.25 * k;
		column.defaultWidth = column.width;
		column.minWidth = 10;
		column.maxWidth = 300;
		column.flags = flags[k];
		delegate->getColumnList()->addColumn(column);
	}
	TableView::Setup& setup = delegate->getMutableSetup();
	setup.rowCount = 10;
	setup.rowHeight = 17.3;
	setup.headerHeight = 20;
	setup.appendRowRange({25.5, 3, 2, true, false});
	// Runs after the four columns are in the list, since it brings the setup's columns in line
	// with that list.
	delegate->syncSetupColumns();
	// A cell's present view is used again if there is one; otherwise an empty view is made, so
	// laying out needs no skin or controller.
	delegate->setCellViewFactory([](uint32, uint64, const Geometry::Rect&, IPtr<UView> current,
	                                TableView::BasicTableViewDelegate&) -> IPtr<UView> {
		return current ? current : owned(new UView(Rect(), nullptr));
	});
	return delegate;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	setUpOnce();
	FMemoryStream stream(const_cast<uint8_t*>(data), static_cast<int64>(size));
	FBinArchive reader(&stream, FAttributeArchiveBase::kRead);
	IPtr<FAttributes> tree = owned(new FAttributes);
	// Without a readable tree there is no state to apply, so the run ends before the table is
	// made.
	if(!reader.readAttributes(*tree))
		return 0;
	Core::ReferencePtr<TableView::BasicTableViewDelegate> delegate = makeDelegate();
	IPtr<UView> body = owned(static_cast<UView*>(new TableView::RowView(Rect(0, 0, 200, 120), delegate.get())));
	auto* rows = static_cast<TableView::RowView*>(body.get());
	delegate->attachView(rows);
	delegate->readState(*tree);
	// Covers no width, a fractional one, one far above the 1200 that four columns of at most 300
	// can fill, and a negative one. The state is read first, so the fitting works on restored
	// columns.
	for(double width : {0.0, 150.5, 1e6, -20.0})
		delegate->setViewSize(width, 100);
	// The row height of 17.3 is 34.6 device pixels at scale 2 and 25.95 at 1.5, so neither falls
	// on a whole pixel by itself.
	for(double scale : {1.0, 2.0, 1.5})
		delegate->setPixelScaleFactor(scale);
	rows->updateCellViews(true);
	IPtr<FAttributes> again = owned(new FAttributes);
	delegate->writeState(*again);
	// Undoes the attachView call above while both the rows and the delegate still exist.
	delegate->detachView(rows);
	return 0;
}
