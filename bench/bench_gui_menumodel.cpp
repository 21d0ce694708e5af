// Building a menu model of 100 menus of 100 items each and moving 1,000 items between its
// menus, against a std::vector of std::vectors of heap items doing the same (titles, names,
// ids and positions kept, positions renumbered after each move).

#include "gui/menus/MenuModel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kMenus = 100;
constexpr int kItems = 100;
constexpr int kMoves = 1000;

// The move pattern both sides follow: from menu, from position, to menu, to position.
struct Move
{
	// Positions hold for the moment of the move, after all earlier moves. The list is valid only
	// when replayed in order from 100 menus of 100 items.
	int from, fromPosition, to, toPosition;
};

std::vector<Move> makeMoves()
{
	std::vector<Move> moves;
	// Follows the size of each menu as the moves are made up, so that every position drawn exists
	// when the move is replayed.
	std::vector<int> counts(kMenus, kItems);
	unsigned seed = 12345;
	auto next = [&seed](int range) {
		// A linear congruential generator with a fixed seed, so every run gets the same moves.
		// Unsigned arithmetic wraps by definition, and the shift drops the low bits, which repeat
		// after short periods.
		seed = seed * 1103515245u + 12345u;
		return int((seed >> 8) % unsigned(range));
	};
	while(int(moves.size()) < kMoves)
	{
		int from = next(kMenus);
		int to = next(kMenus);
		// An empty source would make the next draw a remainder by zero. With two different menus,
		// taking the item out can't shift the target position.
		if(counts[from] == 0 || from == to)
			continue;
		// The braces evaluate from left to right, so the draws come in a fixed order. The + 1
		// allows appending: a menu of 100 items takes positions 0 to 100.
		Move move{from, next(counts[from]), to, next(counts[to] + 1)};
		counts[from]--;
		counts[to]++;
		moves.push_back(move);
	}
	return moves;
}

const std::vector<Move>& moves()
{
	static const std::vector<Move> pattern = makeMoves();
	return pattern;
}

void menuModelBuildAndMove(benchmark::State& state)
{
	std::vector<std::string> names;
	for(int i = 0; i < kMenus * kItems; i++)
		names.push_back("item" + std::to_string(i));
	String title("Item");
	for(auto _ : state)
	{
		// The moves change the model, so each pass builds a new one. Its destruction is timed too,
		// as is that of the plain vectors.
		UI::MenuModel model(1);
		std::vector<UI::IMenu*> menus;
		for(int m = 0; m < kMenus; m++)
		{
			UI::IMenu* menu = model.addMenu(model.getRoot(), String("Menu"));
			menus.push_back(menu);
			for(int i = 0; i < kItems; i++)
				model.addItem(menu, title, names[size_t(m * kItems + i)].c_str());
		}
		for(const Move& move : moves())
		{
			// The node is looked up by its position at this moment, so the moves have to run in
			// their recorded order.
			UI::IMenuNode* node = menus[size_t(move.from)]->getChild(move.fromPosition);
			model.moveNode(menus[size_t(move.to)], node, move.toPosition);
		}
		benchmark::DoNotOptimize(model.getNextId());
	}
	state.SetItemsProcessed(state.iterations() * (kMenus * kItems + kMoves));
}
BENCHMARK(menuModelBuildAndMove)->Unit(benchmark::kMillisecond);

struct PlainItem
{
	std::string title;
	std::string name;
	uint64 id;
	int index;
};

void vectorOfVectorsBuildAndMove(benchmark::State& state)
{
	std::vector<std::string> names;
	for(int i = 0; i < kMenus * kItems; i++)
		names.push_back("item" + std::to_string(i));
	for(auto _ : state)
	{
		// Menus use up ids as well: the first takes 2 and its items 3 to 102, so a pass ends at
		// 10,102.
		uint64 nextId = 2;
		std::vector<std::vector<std::unique_ptr<PlainItem>>> menus(kMenus);
		for(int m = 0; m < kMenus; m++)
		{
			nextId++;
			for(int i = 0; i < kItems; i++)
				menus[size_t(m)].push_back(
				    std::make_unique<PlainItem>(PlainItem{"Item", names[size_t(m * kItems + i)], nextId++, i}));
		}
		for(const Move& move : moves())
		{
			auto& from = menus[size_t(move.from)];
			auto& to = menus[size_t(move.to)];
			// The item is moved out before the erase, which would otherwise destroy it along with
			// its slot.
			std::unique_ptr<PlainItem> item = std::move(from[size_t(move.fromPosition)]);
			from.erase(from.begin() + move.fromPosition);
			// Only items from the gap onwards have moved, so the earlier ones keep their numbers.
			for(size_t i = size_t(move.fromPosition); i < from.size(); i++)
				from[i]->index = int(i);
			to.insert(to.begin() + move.toPosition, std::move(item));
			// Starts at the inserted item itself, which still carries its number from the old
			// menu.
			for(size_t i = size_t(move.toPosition); i < to.size(); i++)
				to[i]->index = int(i);
		}
		benchmark::DoNotOptimize(nextId);
	}
	state.SetItemsProcessed(state.iterations() * (kMenus * kItems + kMoves));
}
BENCHMARK(vectorOfVectorsBuildAndMove)->Unit(benchmark::kMillisecond);

} // namespace
