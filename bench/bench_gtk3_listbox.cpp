// reloadData of a GTK list box with 10,000 rows, each asked from the data source as UTF-16 and
// handed over through the stack string, against filling a GtkListStore with the same strings
// (already UTF-8) directly. Goal: at most 1.5 times the store's time. Needs a display (run it
// under Xvfb); without one it says so and measures nothing.

#include "platform/gtk3/Gtk3ListBox.h"

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;
using namespace Quillmark::UI::Platform::Gtk3;

namespace {

constexpr uint32 kRows = 10000;

std::u16string rowName(uint32 row)
{
	const std::string text = "Library item " + std::to_string(row);
	return std::u16string(text.begin(), text.end());
}

class Rows final : public IListBoxDataSource
{
public:
	Rows()
	{
		for(uint32 row = 0; row < kRows; row++)
			names.push_back(rowName(row));
	}
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult getRowCount(IListBox*, uint32& count) override
	{
		count = kRows;
		return ResultOk;
	}
	tresult getRowText(IListBox*, uint32 row, IStringResult* text) override
	{
		return text->setText(names[row].data(), uint32(names[row].size()));
	}

	std::vector<std::u16string> names;
};

bool display()
{
	static const bool started = gtk_init_check(nullptr, nullptr);
	return started;
}

void ReloadThroughTheDataSource(benchmark::State& state)
{
	if(!display())
	{
		state.SkipWithError("no display");
		return;
	}
	Rows rows;
	IPtr<Gtk3ListBox> list = owned(new Gtk3ListBox);
	list->setDataSource(&rows);
	for(auto _ : state)
		list->reloadData();
	list->setDataSource(nullptr);
}

void FillAListStore(benchmark::State& state)
{
	if(!display())
	{
		state.SkipWithError("no display");
		return;
	}
	std::vector<std::string> names;
	for(uint32 row = 0; row < kRows; row++)
		names.push_back("Library item " + std::to_string(row));
	GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
	for(auto _ : state)
	{
		gtk_list_store_clear(store);
		for(const std::string& name : names)
			gtk_list_store_insert_with_values(store, nullptr, -1, 0, name.c_str(), -1);
	}
	g_object_unref(store);
}

} // namespace

BENCHMARK(ReloadThroughTheDataSource)->Unit(benchmark::kMillisecond);
BENCHMARK(FillAListStore)->Unit(benchmark::kMillisecond);
