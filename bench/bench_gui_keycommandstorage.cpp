// Reading a stored tree of 1,000 commands with two keys each onto the command manager, against
// a plain loop that parses the same key texts into a std::map keyed by the raw key.

#include "archive/FAttributes.h"
#include "gui/commands/GCommandManager.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kCategories = 10;
constexpr int kCommands = 1000;

struct Stored
{
	IPtr<FAttributes> tree;
	std::vector<std::pair<std::string, std::u16string>> keys;
};

// Every command with two keys of its own, written by the manager itself.
const Stored& stored()
{
	static const Stored data = [] {
		GCommandManager& manager = GCommandManager::instance();
		manager.removeAllCommands();
		for(int index = 0; index < kCommands; ++index)
		{
			const std::string category = "Category " + std::to_string(index % kCategories);
			const std::string name = "Command " + std::to_string(index);
			manager.addCommand(category.c_str(), name.c_str(), String(name.c_str()).text16());
			// Characters without case, which key commands would fold.
			const char16 character = char16(0x4E00 + index);
			manager.assignKey(category.c_str(), name.c_str(), UKeyCode(character, 0, UKeyCode::kControl));
			manager.assignKey(category.c_str(), name.c_str(), UKeyCode(character, 0, UKeyCode::kControl | UKeyCode::kShift));
		}
		Stored result{owned(new FAttributes), {}};
		manager.writeAttributes(*result.tree);
		for(GKeyCommand* keyCommand : manager.getKeyCommands())
		{
			String text = keyCommand->getKey().makeDisplayString(false);
			text.toWideString();
			result.keys.emplace_back(keyCommand->getName().text8(), text.text16());
		}
		return result;
	}();
	return data;
}

void readStoredTree(benchmark::State& state)
{
	const Stored& data = stored();
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		data.tree->rewindAllLists();
		benchmark::DoNotOptimize(manager.readAttributes(*data.tree));
	}
	if(manager.getKeyCommands().size() != size_t(2 * kCommands))
		state.SkipWithError("the stored keys did not all apply");
	state.SetItemsProcessed(state.iterations() * 2 * kCommands);
}
BENCHMARK(readStoredTree)->Unit(benchmark::kMillisecond);

void parseKeyTextsIntoAMap(benchmark::State& state)
{
	const Stored& data = stored();
	for(auto _ : state)
	{
		std::map<uint32, std::string> keys;
		for(const auto& [name, text] : data.keys)
		{
			UKeyCode key;
			key.fromString(text.c_str(), false);
			keys[key.getRaw()] = name;
		}
		benchmark::DoNotOptimize(keys.size());
	}
	state.SetItemsProcessed(state.iterations() * 2 * kCommands);
}
BENCHMARK(parseKeyTextsIntoAMap)->Unit(benchmark::kMillisecond);

} // namespace
