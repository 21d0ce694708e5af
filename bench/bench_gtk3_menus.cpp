// 1,000 items inserted into a GTK popup menu through the menu accessor (titles as UTF-16, each
// item validated, labelled and wired to the menu's listener), against gtk_menu_shell_append of
// the same items (titles already UTF-8) into a plain GtkMenu. Both make the menu and destroy it
// again in each round. Goal: at most 1.5 times the plain GTK time. Needs a display (run it
// under Xvfb); without one it says so and measures nothing.

#include "platform/gtk3/Gtk3Menus.h"

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>

#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI::Platform;
using namespace Quillmark::UI::Platform::Gtk3;

namespace {

constexpr int32 kItems = 1000;

std::string itemName(int32 index)
{
	return "Library item " + std::to_string(index);
}

bool display()
{
	static const bool started = gtk_init_check(nullptr, nullptr);
	return started;
}

class Filler final : public IMenuUpdater
{
public:
	Filler()
	{
		for(int32 index = 0; index < kItems; index++)
		{
			const std::string name = itemName(index);
			titles.emplace_back(name.begin(), name.end());
		}
	}
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult updateMenu(IMenu*, IMenuAccessor* accessor) override
	{
		MenuItemInfo info;
		info.flags = MenuItemInfo::kEnabled;
		for(int32 index = 0; index < kItems; index++)
		{
			info.tag = index + 1;
			info.title = titles[size_t(index)].data();
			info.titleLength = uint32(titles[size_t(index)].size());
			accessor->insertItem(info, -1);
		}
		return ResultOk;
	}

	std::vector<std::u16string> titles;
};

void InsertThroughTheAccessor(benchmark::State& state)
{
	if(!display())
	{
		state.SkipWithError("no display");
		return;
	}
	Gtk3MenuFactory factory;
	Filler filler;
	for(auto _ : state)
	{
		IPtr<IMenu> menu = owned(factory.createPopupMenu(nullptr));
		menu->runUpdater(&filler);
		benchmark::DoNotOptimize(menu.get());
	}
}

void AppendToAMenuShell(benchmark::State& state)
{
	if(!display())
	{
		state.SkipWithError("no display");
		return;
	}
	std::vector<std::string> names;
	for(int32 index = 0; index < kItems; index++)
		names.push_back(itemName(index));
	for(auto _ : state)
	{
		GtkWidget* menu = gtk_menu_new();
		g_object_ref_sink(menu);
		for(const std::string& name : names)
		{
			GtkWidget* item = gtk_menu_item_new_with_label(name.c_str());
			gtk_widget_show(item);
			gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
		}
		benchmark::DoNotOptimize(menu);
		gtk_widget_destroy(menu);
		g_object_unref(menu);
	}
}

} // namespace

BENCHMARK(InsertThroughTheAccessor)->Unit(benchmark::kMillisecond);
BENCHMARK(AppendToAMenuShell)->Unit(benchmark::kMillisecond);
