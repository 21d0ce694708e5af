// Building a skin table of 200 rows and 4 columns whose cells are bound text displays: the
// wizard makes the "table-view" element of a skin, the table lays out its rows and makes every
// cell from the row template with its value from the controller. The baseline makes the same
// 800 text displays with the same values directly and adds them to a parent view.
// "vs_plain" is ours over the baseline's time.

#include "base/values/StringValue.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/lists/table/ControllerAdapter.h"
#include "gui/lists/table/RowView.h"
#include "gui/lists/table/TableViewUIWizardIntegration.h"
#include "gui/lists/table/UIWizardTableViewDelegate.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/UScrollView.h"

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kRows = 200, kColumns = 4, kRowHeight = 20, kColumnWidth = 100;

// One string value per cell, made once and handed out for every build.
class CellValues : public TableView::ControllerAdapter
{
public:
	CellValues()
	{
		for(int32 r = 0; r < kRows; ++r)
			for(int32 c = 0; c < kColumns; ++c)
			{
				std::string text = "row " + std::to_string(r) + " column " + std::to_string(c);
				std::u16string wide(text.begin(), text.end());
				values.push_back(owned(new Binding::StringValue(wide.c_str())));
			}
	}
	int32 getCellValue(uint32 row, uint64 columnId, int32, FUnknown*& value) override
	{
		if(row >= uint32(kRows) || columnId >= uint64(kColumns))
			return ResultFalse;
		value = static_cast<FObject*>(values[size_t(row) * kColumns + size_t(columnId)].get());
		return ResultOk;
	}
	Binding::StringValue* valueAt(int32 row, int32 column) const { return values[size_t(row) * kColumns + size_t(column)].get(); }

	std::vector<IPtr<Binding::StringValue>> values;
};

// The skin's controller: it hands the table its table controller.
class SkinController : public FController
{
public:
	explicit SkinController(CellValues* table) : table(table) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == TableView::ITableViewController::iid)
			return table->queryInterface(iid, obj);
		return FController::queryInterface(iid, obj);
	}
	IPtr<CellValues> table;
};

TableView::RowView* rowsIn(UView* view)
{
	if(!view)
		return nullptr;
	if(auto* rows = dynamic_cast<TableView::RowView*>(view))
		return rows;
	for(int32 index = 0; index < view->getChildCount(); ++index)
		if(auto* found = rowsIn(view->getChild(index)))
			return found;
	return nullptr;
}

void BM_BuildSkinTable(benchmark::State& state)
{
	Bench::loadGraphicsOnce();
	TableView::installUIWizardIntegration();
	UIWizard* wizard = UIWizard::getInstance();
	// Tall enough for every row, so that the table makes all 800 cells.
	const int32 height = kRows * kRowHeight + 25;
	const std::string rowHeight = std::to_string(double(kRowHeight) / 25.0);
	const std::string size = "0,0," + std::to_string(kColumns * kColumnWidth) + "," + std::to_string(height);
	std::string skin = "<skin><templates><template name='cols' unit-size='16,1'>";
	for(int32 c = 0; c < kColumns; ++c)
		skin += "<text size='0,0," + std::to_string(kColumnWidth) + ",25' title='Column'/>";
	skin += "</template><template name='row' unit-size='16," + rowHeight + "'>";
	for(int32 c = 0; c < kColumns; ++c)
		skin += "<text size='0,0," + std::to_string(kColumnWidth) + "," + std::to_string(kRowHeight) + "'/>";
	skin += "</template><template name='panel' size='" + size + "'><table-view column-def='cols' row-def='row' size='" +
	        size + "'/></template></templates></skin>";
	if(!wizard->parseDescription(skin.c_str()))
	{
		state.SkipWithError("the skin did not parse");
		return;
	}

	IPtr<CellValues> table = owned(new CellValues);
	IPtr<SkinController> controller = owned(new SkinController(table.get()));
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, kColumns * kColumnWidth, height), 0, nullptr));
	window->open();
	IPtr<UView> plainParent = owned(new UView(Rect(0, 0, kColumns * kColumnWidth, height), nullptr));
	window->addView(plainParent);

	double ours = 0, theirs = 0;
	int64 cells = 0;
	for(auto _ : state)
	{
		IPtr<UView> built;
		ours += Bench::secondsOf([&] {
			built = owned(wizard->createView("panel", controller.get(), nullptr));
			if(TableView::RowView* body = rowsIn(built.get()))
				if(auto* delegate = dynamic_cast<TableView::UIWizardTableViewDelegate*>(body->getDelegate()))
					delegate->changeSetupWith([](TableView::ITableViewSetupAccessor& setup) { setup.setRowCount(kRows); });
			if(built)
				window->addView(built);
		});
		TableView::RowView* rows = rowsIn(built.get());
		if(!rows || !rows->getCellView({kRows - 1, kColumns - 1}))
		{
			state.SkipWithError("the table did not make its last cell");
			break;
		}
		cells += kRows * kColumns;

		theirs += Bench::secondsOf([&] {
			for(int32 r = 0; r < kRows; ++r)
				for(int32 c = 0; c < kColumns; ++c)
				{
					const Rect rect(c * kColumnWidth, 25 + r * kRowHeight, (c + 1) * kColumnWidth, 25 + (r + 1) * kRowHeight);
					IPtr<UView> text = owned(static_cast<UView*>(new UTextDisplay(rect, 0, table->valueAt(r, c), nullptr, -1)));
					plainParent->addView(text);
				}
		});
		if(window->removeView(built.get()))
			built->release();
		built.reset();
		plainParent->removeAllViews();
	}
	state.counters["cells"] = double(cells) / double(std::max<int64>(state.iterations(), 1));
	state.SetItemsProcessed(cells);
	Bench::reportAgainst(state, "ours", ours, "plain", theirs);
	if(window->removeView(plainParent.get()))
		plainParent->release();
}
BENCHMARK(BM_BuildSkinTable)->Unit(benchmark::kMillisecond);

} // namespace
