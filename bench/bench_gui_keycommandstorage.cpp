// Reading a stored tree of 1,000 commands with two keys each onto the command manager, against
// a plain loop that parses the same key texts into a std::map keyed by the raw key; and the
// binary "Key Commands.bin" form of 20,000 and of 80,000 keys of one command, against the XML
// file of the same keys, so that the two sizes show how reading grows.

#include "SmokeSize.h"
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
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

// The two sizes of the files of one command's keys.
constexpr int kFewerKeys = Bench::smokeSize(20000, 2000);
constexpr int kMoreKeys = 4 * kFewerKeys;

// Measured, the runs take two seconds each, so that the ratio of their times rests on more than
// a few reads of the larger file.
void atBothSizes(benchmark::internal::Benchmark* run)
{
	run->Arg(kFewerKeys)->Arg(kMoreKeys)->Unit(benchmark::kMillisecond);
	if(!Bench::kSmokeRun)
		run->MinTime(2);
}

// Characters without case (at most 20,000 of them), each with four modifier sets in turn, so that
// both sizes hold the same mix of key texts.
constexpr uint8 kModifierSets[] = {UKeyCode::kControl, UKeyCode::kControl | UKeyCode::kShift,
                                   UKeyCode::kControl | UKeyCode::kOption, UKeyCode::kControl | UKeyCode::kCommand};

UKeyCode keyNumber(int index)
{
	return UKeyCode(char16(0x4E00 + index / 4), 0, kModifierSets[index % 4]);
}

struct OneCommandFiles
{
	std::vector<uint8> binary;
	std::vector<uint8> xml;
};

std::vector<uint8> bytesOf(FMemoryStream& stream)
{
	const uint8* data = static_cast<const uint8*>(stream.getData());
	return std::vector<uint8>(data, data + stream.getSize());
}

void registerOneCommand(GCommandManager& manager)
{
	manager.removeAllCommands();
	manager.addCommand("Edit", "Many", u"Many");
}

// Both files written by the manager itself from the same assignments, once for each size.
const OneCommandFiles& oneCommandFiles(int keys)
{
	static std::map<int, OneCommandFiles> made;
	auto found = made.find(keys);
	if(found != made.end())
		return found->second;
	GCommandManager& manager = GCommandManager::instance();
	registerOneCommand(manager);
	for(int index = 0; index < keys; ++index)
		manager.assignKey("Edit", "Many", keyNumber(index));
	OneCommandFiles result;
	{
		FMemoryStream stream;
		FNewArchive archive(&stream, true);
		manager.write(archive);
		result.binary = bytesOf(stream);
	}
	{
		FMemoryStream stream;
		FXmlArchive::saveObject(&stream, "KeyCommands", &manager);
		result.xml = bytesOf(stream);
	}
	return made.emplace(keys, std::move(result)).first->second;
}

void checkAllKeysRead(benchmark::State& state, int keys)
{
	if(GCommandManager::instance().getKeyCommands().size() != size_t(keys))
		state.SkipWithError("the stored keys did not all apply");
	state.SetItemsProcessed(state.iterations() * keys);
}

void readBinaryKeysOfOneCommand(benchmark::State& state)
{
	const int keys = int(state.range(0));
	const OneCommandFiles& files = oneCommandFiles(keys);
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		state.PauseTiming();
		registerOneCommand(manager);
		std::vector<uint8> bytes = files.binary;
		FMemoryStream stream(bytes.data(), int64(bytes.size()));
		state.ResumeTiming();
		FNewArchive archive(&stream, false);
		benchmark::DoNotOptimize(manager.read(archive));
	}
	checkAllKeysRead(state, keys);
}
BENCHMARK(readBinaryKeysOfOneCommand)->Apply(atBothSizes);

void readXmlKeysOfOneCommand(benchmark::State& state)
{
	const int keys = int(state.range(0));
	const OneCommandFiles& files = oneCommandFiles(keys);
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		state.PauseTiming();
		registerOneCommand(manager);
		std::vector<uint8> bytes = files.xml;
		FMemoryStream stream(bytes.data(), int64(bytes.size()));
		state.ResumeTiming();
		benchmark::DoNotOptimize(FXmlArchive::loadObject(&stream, "KeyCommands", &manager));
	}
	checkAllKeysRead(state, keys);
}
BENCHMARK(readXmlKeysOfOneCommand)->Apply(atBothSizes);

} // namespace
