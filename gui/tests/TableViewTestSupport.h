#pragma once
// What the table view's tests share: a clock that reads the headless platform's, cell views
// that fill their rectangle with a colour and count themselves, and a table in a shown headless
// window with a basic delegate whose factory makes those cells.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "TableViewColumns.h"

#include "base/UpdateHandler.h"
#include "core/ProcessClock.h"
#include "gui/lists/table/BasicTableViewDelegate.h"
#include "gui/lists/table/RowView.h"
#include "gui/view/UScrollView.h"

#include <functional>
#include <memory>

namespace Quillmark::TableViewTesting {

using TableView::Column;

// The process clock of the headless platform's scripted input.
struct HeadlessProcessClock : Time::IProcessClock
{
	explicit HeadlessProcessClock(HeadlessTesting::Controller* controller) : controller(controller) {}
	int64 nanoseconds() override { return int64(controller->now()) * 1000000; }
	int64 milliseconds() override { return int64(controller->now()); }
	uint32 processMilliseconds() override { return uint32(controller->now()); }

	HeadlessTesting::Controller* controller;
};

// A cell that fills itself; `alive` counts the cells that exist.
class ColouredCell : public UView
{
public:
	ColouredCell(uint32 colour, uint32 row) : UView(Rect(), nullptr), colour(colour), row(row) { alive()++; }
	~ColouredCell() override { alive()--; }

	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(colour)));
		port.fillRect(getClientBounds());
		return UView::draw(updateRect);
	}
	void onHiliteStateChanged(int32 kind) override { hiliteNotices.push_back(kind); }
	UI::IFocusable* getFocusable() override { return focusable ? focusable.get() : UView::getFocusable(); }
	bool onMouseDown(const Point& where) override
	{
		presses++;
		return UView::onMouseDown(where);
	}

	static int32& alive()
	{
		static int32 count = 0;
		return count;
	}

	uint32 colour;
	uint32 row;
	std::vector<int32> hiliteNotices;
	std::unique_ptr<UI::FocusableAdapter> focusable;
	int32 presses = 0;
};

constexpr uint32 kColumnColours[] = {0xFFE0A0A0u, 0xFFA0E0A0u, 0xFFA0A0E0u, 0xFFE0E0A0u, 0xFFA0E0E0u};


// A window of 400 × 300 on white at (40, 30) with a table of 300 × 200 at (10, 10) in it.
class TableTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		clock.controller = controller;
		Time::installDefaultProcessClock();
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
		ColouredCell::alive() = 0;
		TableView::BasicTableViewDelegate::create(delegate);
		shown = owned(new UWindow(Rect(40, 30, 440, 330), 0, u"table"));
		shown->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
		installFactory();
	}
	void TearDown() override
	{
		if(shown)
			shown->closeAndRelease();
		shown.reset();
		scroll.reset();
		delegate.reset();
		EXPECT_EQ(ColouredCell::alive(), 0) << "a cell view outlived its table";
		application->registry().remove(Time::IProcessClock::interfaceName);
		HeadlessTest::TearDown();
	}

	// The delegate's cells are coloured cells, made by the factory as the fixture's flags say.
	void installFactory()
	{
		delegate->setCellViewFactory([this](uint32 row, uint64 id, const Geometry::Rect&, IPtr<UView> current,
		                                    TableView::BasicTableViewDelegate&) -> IPtr<UView> {
			factoryCalls++;
			if(skipColumn == id)
				return nullptr;
			if(current && reuse)
			{
				static_cast<ColouredCell*>(current.get())->row = row;
				return current;
			}
			made++;
			auto* cell = new ColouredCell(kColumnColours[(id - 1) % 5], row);
			if(focusableCells)
			{
				cell->focusable = std::make_unique<UI::FocusableAdapter>();
				cell->focusable->setFocusEnabled(true);
			}
			return owned(static_cast<UView*>(cell));
		});
	}

	// Columns of the given widths, ids 1, 2, ...; then the table is built and shown.
	// Without compressible columns the widths stay as given whatever the table's width.
	void build(const std::vector<double>& widths, int32 rows, double rowHeight = 20, double headerHeight = 0,
	           uint32 flags = Column::kMoveable | Column::kHideable | Column::kSortable)
	{
		TableView::ColumnList& list = *delegate->getColumnList();
		for(size_t k = 0; k < widths.size(); ++k)
			list.addColumn(tableColumn(k + 1, widths[k], flags));
		TableView::Setup& setup = delegate->getMutableSetup();
		setup.rowCount = rows;
		setup.rowHeight = rowHeight;
		setup.headerHeight = headerHeight;
		setup.resizeHandleWidth = 6;
		delegate->syncSetupColumns();
	}
	void show()
	{
		scroll = TableView::createTableScrollView({{10, 10}, {300, 200}}, delegate.get());
		shown->addView(IPtr<UView>(scroll.get()));
		shown->open();
		platform = platformOf(*shown);
		controller->flush();
	}
	// Scroll positions reach the client view with the deferred updates.
	void scrollTo(int32 vertical, int32 horizontal = -1)
	{
		scroll->setVScrollPosition(vertical);
		if(horizontal >= 0)
			scroll->setHScrollPosition(horizontal);
		if(UpdateHandler* handler = UpdateHandler::instance(true))
			handler->triggerDeferredUpdates();
	}
	TableView::RowView* rows() const { return static_cast<TableView::RowView*>(scroll->getClientView()); }
	// The cell views the row view holds.
	int32 countCellViews() const
	{
		int32 count = 0;
		for(int32 i = 0; i < rows()->getChildCount(); ++i)
			count += dynamic_cast<ColouredCell*>(rows()->getChild(i)) ? 1 : 0;
		return count;
	}
	// A pixel at a point of the table's body (the body's own coordinates, unscrolled).
	uint32 bodyPixel(double x, double y)
	{
		controller->flush();
		return platform->pixelAt(10 + x, 10 + delegate->getSetup().headerHeight + y);
	}
	std::vector<uint64> columnOrder() const
	{
		std::vector<uint64> ids;
		for(const Column& column : delegate->getColumnList()->getColumns())
			ids.push_back(column.id);
		return ids;
	}
	UI::MouseEvent mouse(double x, double y, uint8 button = UI::MouseEvent::kLeftButton, uint8 modifiers = 0)
	{
		UI::MouseEvent event;
		event.position = {x, y};
		event.kind = button;
		event.buttons = button;
		event.buttonDown = button ? 1 : 0;
		event.modifiers = modifiers;
		return event;
	}

	HeadlessProcessClock clock{nullptr};
	Core::ReferencePtr<TableView::BasicTableViewDelegate> delegate;
	IPtr<UWindow> shown;
	IPtr<UScrollView> scroll;
	HeadlessTesting::HeadlessWindow* platform = nullptr;
	int32 factoryCalls = 0;
	int32 made = 0;
	bool reuse = true;
	bool focusableCells = false;
	uint64 skipColumn = 0;
};

} // namespace Quillmark::TableViewTesting
