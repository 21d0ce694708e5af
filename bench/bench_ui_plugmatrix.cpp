// Drawing 1,000 visible cells of a plug-in's list, half text cells (from its data source) and
// half row numbers, through the list model that asks the data source, against a plain list model
// whose cells ask the same data source and draw the same texts; both lists are drawn whole into
// the same offscreen device. "vs_plain" is ours over the plain one's time; the goal is at most 1.5.

#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixView.h"
#include "gui/plugview/UMatrixValue.h"
#include "gui/plugview/UPlugMatrixDef.h"
#include "gui/view/URenderWindow.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int32 kRows = 100, kColumns = 10;
constexpr int32 kRowHeight = 14, kColumnWidth = 60;
constexpr int32 kWidth = kColumns * kColumnWidth, kHeight = kRows * kRowHeight;

template <class Work>
double seconds(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return Bench::secondsSince(start);
}

// A plug-in's rows: one text per row.
class BenchSource final : public IMatrixSource
{
public:
	BenchSource()
	{
		for(int32 row = 0; row < kRows; row++)
		{
			std::string text = "Entry " + std::to_string(row);
			texts.emplace_back(text.begin(), text.end());
		}
	}
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 2; }
	uint32 release() override { return 1; }
	tresult getCellText(int32 row, const char8*, const char16** text) override
	{
		*text = texts[size_t(row)].c_str();
		return ResultOk;
	}
	tresult setCellText(int32, const char8*, const char16*) override { return ResultOk; }
	tresult getCellState(int32, const char8*, bool*) override { return ResultFalse; }
	tresult setCellState(int32, const char8*, bool) override { return ResultOk; }

	std::vector<std::u16string> texts;
};

// The least a list model does for the same cells: ask the source, draw the text.
class PlainDef : public UMatrixDef
{
public:
	explicit PlainDef(BenchSource& source) : source(source) {}
	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override
	{
		if(column % 2)
		{
			char8 digits[16];
			char16 number[16];
			const int32 count = std::snprintf(digits, sizeof(digits), "%d", row + 1);
			for(int32 i = 0; i <= count; i++)
				number[i] = char16(digits[i]);
			device.drawStringInRect(number, cell, 0, 3);
			return true;
		}
		const char16* text = nullptr;
		source.getCellText(row, "c", &text);
		device.drawStringInRect(text, cell, 0, 4);
		return true;
	}

private:
	BenchSource& source;
};

// A window of the list's size holding one list view over the definition (whose reference it takes).
IPtr<URenderWindow> listWindow(UMatrixDef* definition)
{
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, kWidth, kHeight), 0, nullptr));
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	auto* columns = new UColumnList;
	for(int32 c = 0; c < kColumns; c++)
		columns->addColumn(kColumnWidth, u"", 0, 0, nullptr, UColumnList::kNoMaximum);
	auto* list = new UMatrixView(Rect(0, 0, kWidth, kHeight), 0, definition, columns, 0);
	list->setRowHeight(kRowHeight);
	list->setRowCount(kRows);
	window->addView(static_cast<UView*>(list));
	window->open();
	return window;
}

void BM_DrawPluginCells(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	BenchSource source;
	IPtr<UMatrixValue> value = owned(new UMatrixValue);
	UPlugMatrixDef* definition = value->getDefinition();
	for(int32 c = 0; c < kColumns; c++)
	{
		const std::string id = "c" + std::to_string(c);
		definition->addColumn(new UPlugColDef(id.c_str(), c % 2 ? UPlugColDef::kRowNumber : UPlugColDef::kText));
	}
	value->setDataSource(&source);
	value->setRowCount(kRows);
	definition->addRef();
	IPtr<URenderWindow> ours = listWindow(definition);
	IPtr<URenderWindow> plain = listWindow(new PlainDef(source));

	GTK::Bitmap canvas(kWidth, kHeight, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	DirtyRectList all;
	all.add({{0, 0}, {double(kWidth), double(kHeight)}});
	double oursTime = 0, plainTime = 0;
	for(auto _ : state)
	{
		oursTime += seconds([&] { ours->drawWindow(*device, all); });
		plainTime += seconds([&] { plain->drawWindow(*device, all); });
	}
	ours->closeAndRelease();
	plain->closeAndRelease();
	state.SetItemsProcessed(int64(state.iterations()) * kRows * kColumns);
	Bench::reportAgainst(state, "ours", oursTime, "plain", plainTime);
}
BENCHMARK(BM_DrawPluginCells)->Unit(benchmark::kMillisecond);

} // namespace
