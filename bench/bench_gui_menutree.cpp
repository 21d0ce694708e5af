// Filtering a menu tree of 5,000 items on three levels (10 branches of 20 branches of 24
// leaves) by texts of two terms, against the string matcher run directly over the same titles,
// one matcher per term over a description list built once, as the tree's search list is.

#include "base/FObjectDescription.h"
#include "base/FStringMatcher.h"
#include "base/UpdateHandler.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/trees/UMenuTreeInformer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kBranches = 10;
constexpr int kSubBranches = 20;
constexpr int kLeaves = 24;
constexpr int kItems = kBranches + kBranches * kSubBranches + kBranches * kSubBranches * kLeaves;
// Typing alternates between two texts, so that every run moves the matches.
const char16* const kFilters[] = {u"Pad 1 OR Kick", u"lead|Piano 2"};
const char16* const kStems[] = {u"Warm Pad ", u"Acid Bass ", u"Grand Piano ", u"Bright Lead ", u"Deep Kick ", u"Glass Bell "};

std::u16string numbered(const char16* stem, int number)
{
	std::u16string text(stem);
	for(char c : std::to_string(number))
		text.push_back(char16(c));
	return text;
}

IPtr<UMenu> makeMenu()
{
	IPtr<UMenu> root = owned(new UMenu(u"Sounds"));
	for(int b = 0; b < kBranches; b++)
	{
		auto* branch = static_cast<UMenu*>(root->addItem(new UMenu(numbered(u"Bank ", b).c_str())));
		for(int s = 0; s < kSubBranches; s++)
		{
			auto* sub = static_cast<UMenu*>(branch->addItem(new UMenu(numbered(u"Category ", b * 100 + s).c_str())));
			for(int l = 0; l < kLeaves; l++)
				sub->addCommandItem(numbered(kStems[(b + s + l) % 6], (b * kSubBranches + s) * kLeaves + l).c_str(), l + 1);
		}
	}
	return root;
}

void collectTitles(UMenu* menu, std::vector<std::u16string>& titles)
{
	for(const IPtr<UMenuItem>& item : menu->getItems())
	{
		titles.emplace_back(item->getTitle().text16());
		if(UMenu* sub = item->getSubMenu(); sub && sub != menu)
			collectTitles(sub, titles);
	}
}

void menuTreeFilter(benchmark::State& state)
{
	UpdateHandler::instance(true);
	IPtr<UMenu> menu = makeMenu();
	auto informer = owned(new MenuTrees::UMenuTreeInformer(menu, nullptr));
	// The first filter builds the search list, once per shown menu.
	informer->setFilter(kFilters[1]);
	int64 runs = 0;
	for(auto _ : state)
		informer->setFilter(kFilters[runs++ % 2]);
	int32 matches = 0;
	for(const IPtr<UMenuItem>& branch : menu->getItems())
		for(const IPtr<UMenuItem>& sub : branch->getSubMenu()->getItems())
			for(const IPtr<UMenuItem>& leaf : sub->getSubMenu()->getItems())
				matches += leaf->find(MenuTrees::UMenuTreeInformer::kMatchMark) ? 1 : 0;
	state.counters["matches"] = matches;
	state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(menuTreeFilter)->Unit(benchmark::kMillisecond);

void matcherOverTitles(benchmark::State& state)
{
	IPtr<UMenu> menu = makeMenu();
	std::vector<std::u16string> titles;
	collectTitles(menu, titles);
	IPtr<IObjectDescriptionList> list = owned(FObjectDescriptionList::create());
	for(const std::u16string& title : titles)
		list->addDescription(nullptr, title.c_str(), nullptr);
	const std::vector<std::u16string> terms[] = {MenuTrees::UMenuTreeInformer::splitFilterTerms(kFilters[0]),
	                                             MenuTrees::UMenuTreeInformer::splitFilterTerms(kFilters[1])};
	int64 runs = 0;
	for(auto _ : state)
		for(const std::u16string& term : terms[runs++ % 2])
		{
			IPtr<IStringMatcher> matcher = owned(FStringMatcher::create(term.c_str(), 9, false));
			IPtr<IStringMatchResultList> results = owned(matcher->matchList(list));
			benchmark::DoNotOptimize(results->getCount());
		}
	state.SetItemsProcessed(state.iterations() * int64(titles.size()));
}
BENCHMARK(matcherOverTitles)->Unit(benchmark::kMillisecond);

} // namespace
