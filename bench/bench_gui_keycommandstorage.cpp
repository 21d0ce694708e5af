// Reading a stored tree of 1,000 commands with two keys each onto the command manager, against
// a plain loop that parses the same key texts into a std::map keyed by the raw key; and the
// binary "Key Commands.bin" form of 20,000 and of 80,000 keys of one command, against the XML
// file of the same keys, so that the two sizes show how reading grows. The same two sizes show
// how the other ways of keys in grow: keys of 1,000 commands assigned, and read from the binary
// file, in the order of their commands and shuffled; keys read for a command that registers
// after them; and keys read that each take their key from another command.

#include "SmokeSize.h"
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
#include "gui/commands/GCommandManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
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

// ---- keys of many commands, in either order ----

constexpr int kManyCommands = 1000;

struct Assignment
{
	int command;
	int key;
};

// Key number i goes to command i modulo 1,000: in the order of the commands, or shuffled.
std::vector<Assignment> assignmentsOf(int keys, bool shuffled)
{
	std::vector<Assignment> list;
	list.reserve(size_t(keys));
	for(int index = 0; index < keys; ++index)
		list.push_back({index % kManyCommands, index});
	if(shuffled)
		std::shuffle(list.begin(), list.end(), std::mt19937(20260101));
	else
		std::stable_sort(list.begin(), list.end(), [](const Assignment& a, const Assignment& b) { return a.command < b.command; });
	return list;
}

struct CommandName
{
	std::string category;
	std::string name;
};

const std::vector<CommandName>& manyCommandNames()
{
	static const std::vector<CommandName> names = [] {
		std::vector<CommandName> result;
		for(int index = 0; index < kManyCommands; ++index)
			result.push_back({"Category " + std::to_string(index % kCategories), "Command " + std::to_string(index)});
		return result;
	}();
	return names;
}

void registerManyCommands(GCommandManager& manager)
{
	manager.removeAllCommands();
	for(const CommandName& command : manyCommandNames())
		manager.addCommand(command.category.c_str(), command.name.c_str(), u"");
}

// The records in the order given, as the binary file holds them.
std::vector<uint8> binaryRecordsOf(const std::vector<Assignment>& list)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		archive.getStream()->writeInt32(int32(list.size()));
		for(const Assignment& assignment : list)
		{
			const CommandName& command = manyCommandNames()[size_t(assignment.command)];
			GKeyCommand(command.category.c_str(), command.name.c_str(), keyNumber(assignment.key)).write(archive);
		}
	}
	return bytesOf(stream);
}

template <bool shuffled>
void assignKeysOfManyCommands(benchmark::State& state)
{
	const int keys = int(state.range(0));
	const std::vector<Assignment> list = assignmentsOf(keys, shuffled);
	const std::vector<CommandName>& names = manyCommandNames();
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		state.PauseTiming();
		registerManyCommands(manager);
		state.ResumeTiming();
		for(const Assignment& assignment : list)
		{
			const CommandName& command = names[size_t(assignment.command)];
			benchmark::DoNotOptimize(manager.assignKey(command.category.c_str(), command.name.c_str(), keyNumber(assignment.key)));
		}
	}
	checkAllKeysRead(state, keys);
}

void assignSortedKeysOfManyCommands(benchmark::State& state)
{
	assignKeysOfManyCommands<false>(state);
}
BENCHMARK(assignSortedKeysOfManyCommands)->Apply(atBothSizes);

void assignShuffledKeysOfManyCommands(benchmark::State& state)
{
	assignKeysOfManyCommands<true>(state);
}
BENCHMARK(assignShuffledKeysOfManyCommands)->Apply(atBothSizes);

template <bool shuffled>
void readBinaryKeysOfManyCommands(benchmark::State& state)
{
	const int keys = int(state.range(0));
	const std::vector<uint8> file = binaryRecordsOf(assignmentsOf(keys, shuffled));
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		state.PauseTiming();
		registerManyCommands(manager);
		std::vector<uint8> bytes = file;
		FMemoryStream stream(bytes.data(), int64(bytes.size()));
		state.ResumeTiming();
		FNewArchive archive(&stream, false);
		benchmark::DoNotOptimize(manager.read(archive));
	}
	checkAllKeysRead(state, keys);
}

void readSortedBinaryKeysOfManyCommands(benchmark::State& state)
{
	readBinaryKeysOfManyCommands<false>(state);
}
BENCHMARK(readSortedBinaryKeysOfManyCommands)->Apply(atBothSizes);

void readShuffledBinaryKeysOfManyCommands(benchmark::State& state)
{
	readBinaryKeysOfManyCommands<true>(state);
}
BENCHMARK(readShuffledBinaryKeysOfManyCommands)->Apply(atBothSizes);

// ---- keys that wait for their command, and keys taken from another ----

// The binary file of one command's keys read before the command registers: every key waits,
// then the registration assigns them all.
void readPendingKeysThenRegister(benchmark::State& state)
{
	const int keys = int(state.range(0));
	const OneCommandFiles& files = oneCommandFiles(keys);
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		state.PauseTiming();
		manager.removeAllCommands();
		std::vector<uint8> bytes = files.binary;
		FMemoryStream stream(bytes.data(), int64(bytes.size()));
		state.ResumeTiming();
		FNewArchive archive(&stream, false);
		benchmark::DoNotOptimize(manager.read(archive));
		manager.addCommand("Edit", "Many", u"Many");
	}
	if(GCommandManager::instance().countPendingKeyCommands() != 0)
		state.SkipWithError("keys still wait");
	checkAllKeysRead(state, keys);
}
BENCHMARK(readPendingKeysThenRegister)->Apply(atBothSizes);

// Another command holds every key of the file when it is read: each key read takes its key.
void giveAllKeysToAnotherCommand(GCommandManager& manager, int keys)
{
	registerOneCommand(manager);
	manager.addCommand("Edit", "Other", u"Other");
	for(int index = 0; index < keys; ++index)
		manager.assignKey("Edit", "Other", keyNumber(index));
}

void checkAllKeysTaken(benchmark::State& state, int keys)
{
	if(GCommandManager::instance().hasKeyCommand("Edit", "Other"))
		state.SkipWithError("the other command kept keys");
	checkAllKeysRead(state, keys);
}

void readBinaryKeysTakenFromAnotherCommand(benchmark::State& state)
{
	const int keys = int(state.range(0));
	const OneCommandFiles& files = oneCommandFiles(keys);
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		state.PauseTiming();
		giveAllKeysToAnotherCommand(manager, keys);
		std::vector<uint8> bytes = files.binary;
		FMemoryStream stream(bytes.data(), int64(bytes.size()));
		state.ResumeTiming();
		FNewArchive archive(&stream, false);
		benchmark::DoNotOptimize(manager.read(archive));
	}
	checkAllKeysTaken(state, keys);
}
BENCHMARK(readBinaryKeysTakenFromAnotherCommand)->Apply(atBothSizes);

void readXmlKeysTakenFromAnotherCommand(benchmark::State& state)
{
	const int keys = int(state.range(0));
	const OneCommandFiles& files = oneCommandFiles(keys);
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		state.PauseTiming();
		giveAllKeysToAnotherCommand(manager, keys);
		std::vector<uint8> bytes = files.xml;
		FMemoryStream stream(bytes.data(), int64(bytes.size()));
		state.ResumeTiming();
		benchmark::DoNotOptimize(FXmlArchive::loadObject(&stream, "KeyCommands", &manager));
	}
	checkAllKeysTaken(state, keys);
}
BENCHMARK(readXmlKeysTakenFromAnotherCommand)->Apply(atBothSizes);

} // namespace
