// Building a menu of 1,000 command items in 100 submenus, mirroring it into the headless
// platform's native menus and finding every item by its tag, against a plain vector of the same
// records built and searched linearly.

#include "gui/menus/MenuUpdater.h"
#include "gui/menus/UMenu.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessMenus.h"
#include "ui/platform/IFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kSubmenus = 100;
constexpr int kItemsPerSubmenu = 10;

void menuBuildMirrorFind(benchmark::State& state)
{
	UI::Platform::Headless::install();
	auto* factory = UI::Platform::getFactory()->getMenuFactory();
	int64 found = 0;
	for(auto _ : state)
	{
		IPtr<UMenu> root = owned(new UMenu(u"Root"));
		int32 tag = 0;
		for(int s = 0; s < kSubmenus; ++s)
		{
			auto* submenu = new UMenu(u"Submenu");
			for(int i = 0; i < kItemsPerSubmenu; ++i)
				submenu->addCommandItem(u"Command item", ++tag);
			root->addItem(submenu);
		}
		IPtr<UI::Platform::IMenu> native = owned(factory->createPopupMenu(root->getPlatformListener()));
		MenuUpdater::run(native, [&root](UI::Platform::IMenu* menu, UI::Platform::IMenuAccessor* accessor) {
			root->setPlatformMenu(menu, accessor);
			return ResultOk;
		});
		for(int32 wanted = 1; wanted <= tag; ++wanted)
			found += root->findItemByTag(wanted) ? 1 : 0;
		root->releasePlatform();
	}
	benchmark::DoNotOptimize(found);
	state.SetItemsProcessed(state.iterations() * kSubmenus * kItemsPerSubmenu);
	UI::Platform::Headless::uninstall();
}
BENCHMARK(menuBuildMirrorFind)->Unit(benchmark::kMillisecond);

// The baseline: the same records (title, tag, flags, submenu index) in one vector, searched
// front to back for every tag.
struct PlainItem
{
	std::u16string title;
	int32 tag = 0;
	uint32 flags = 1;
	int32 submenu = -1;
};

void plainVector(benchmark::State& state)
{
	int64 found = 0;
	for(auto _ : state)
	{
		std::vector<std::unique_ptr<PlainItem>> items;
		int32 tag = 0;
		for(int s = 0; s < kSubmenus; ++s)
		{
			auto submenu = std::make_unique<PlainItem>();
			submenu->title = u"Submenu";
			submenu->submenu = s;
			items.push_back(std::move(submenu));
			for(int i = 0; i < kItemsPerSubmenu; ++i)
			{
				auto item = std::make_unique<PlainItem>();
				item->title = u"Command item";
				item->tag = ++tag;
				items.push_back(std::move(item));
			}
		}
		for(int32 wanted = 1; wanted <= tag; ++wanted)
			for(const auto& item : items)
				if(item->submenu < 0 && item->tag == wanted)
				{
					++found;
					break;
				}
	}
	benchmark::DoNotOptimize(found);
	state.SetItemsProcessed(state.iterations() * kSubmenus * kItemsPerSubmenu);
}
BENCHMARK(plainVector)->Unit(benchmark::kMillisecond);

} // namespace
