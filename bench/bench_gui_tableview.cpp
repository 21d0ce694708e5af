// Scrolling a table of 100,000 rows and 5 columns page by page: each step moves the scroll
// view's value, and the row view's layout pass computes every cell's rectangle, keeps views for
// the visible cells only and recycles the views that scrolled away. The baseline is a plain
// loop computing the same rectangles and visibility and moving the same number of views.
// "vs_plain" is ours over the baseline's time.

#include "base/UpdateHandler.h"
#include "bench/BenchSupport.h"
#include "gui/lists/table/BasicTableViewDelegate.h"
#include "gui/lists/table/RowView.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/UScrollView.h"

using namespace Quillmark;

namespace {

constexpr int32 kRows = 100000, kColumns = 5;
constexpr double kRowHeight = 20, kColumnWidth = 60, kViewWidth = 300, kViewHeight = 400;

template <class Work>
double seconds(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return Bench::secondsSince(start);
}

void BM_ScrollTablePages(benchmark::State& state)
{
	Core::ReferencePtr<TableView::BasicTableViewDelegate> delegate;
	TableView::BasicTableViewDelegate::create(delegate);
	for(int32 k = 0; k < kColumns; ++k)
	{
		TableView::Column column;
		column.id = uint64(k + 1);
		column.width = column.defaultWidth = column.minWidth = column.maxWidth = kColumnWidth;
		delegate->getColumnList()->addColumn(column);
	}
	TableView::Setup& setup = delegate->getMutableSetup();
	setup.rowCount = kRows;
	setup.rowHeight = kRowHeight;
	delegate->syncSetupColumns();
	// Recycled views are taken again; a cell without one gets a new plain view.
	delegate->setCellViewFactory([](uint32, uint64, const Geometry::Rect&, IPtr<UView> current,
	                                TableView::BasicTableViewDelegate&) -> IPtr<UView> {
		return current ? current : owned(new UView(Rect(), nullptr));
	});

	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, int32(kViewWidth), int32(kViewHeight)), 0, nullptr));
	window->open();
	IPtr<UScrollView> scroll = TableView::createTableScrollView({{0, 0}, {kViewWidth, kViewHeight}}, delegate.get());
	window->addView(IPtr<UView>(scroll.get()));

	// The baseline's views: as many as the table shows.
	const int32 visibleRows = int32(kViewHeight / kRowHeight) + 1;
	std::vector<IPtr<UView>> plainViews;
	IPtr<UView> plainParent = owned(new UView(Rect(0, 0, int32(kViewWidth), int32(kViewHeight)), nullptr));
	for(int32 k = 0; k < visibleRows * kColumns; ++k)
	{
		plainViews.push_back(owned(new UView(Rect(), nullptr)));
		plainParent->addView(plainViews.back());
	}
	std::vector<Geometry::Rect> rects(size_t(kRows) * kColumns);

	const int32 pages = int32(kRows * kRowHeight / kViewHeight) - 1;
	int32 page = 0;
	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		page = (page + 1) % pages;
		const double top = page * kViewHeight;
		ours += seconds([&] {
			scroll->setVScrollPosition(int32(top));
			// The scroll value reaches the body with the deferred updates.
			if(UpdateHandler* handler = UpdateHandler::instance(true))
				handler->triggerDeferredUpdates();
		});
		theirs += seconds([&] {
			size_t next = 0;
			const double bottom = top + kViewHeight;
			double y = 0;
			for(int32 r = 0; r < kRows; ++r, y += kRowHeight)
			{
				const bool rowVisible = y <= bottom && top <= y + kRowHeight;
				for(int32 c = 0; c < kColumns; ++c)
				{
					Geometry::Rect& rect = rects[size_t(r) * kColumns + c];
					const Geometry::Rect cell{{c * kColumnWidth, y}, {kColumnWidth, kRowHeight}};
					if(rect != cell)
						rect = cell;
					if(rowVisible && cell.left() <= kViewWidth && next < plainViews.size())
						plainViews[next++]->setRect(cell, true);
				}
			}
			benchmark::DoNotOptimize(next);
		});
	}
	auto* body = static_cast<TableView::RowView*>(scroll->getClientView());
	state.counters["passes"] = double(body->getPassCount());
	state.SetItemsProcessed(int64(state.iterations()));
	Bench::reportAgainst(state, "ours", ours, "plain", theirs);
	window->removeView(scroll.get());
	scroll->release();
}
BENCHMARK(BM_ScrollTablePages)->Unit(benchmark::kMillisecond);

} // namespace
