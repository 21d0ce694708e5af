// Writing and reading the user preferences: 500 preferences of every stored kind written
// into the manager's pool and saved to the "UserPreferences" document, then loaded back
// and applied, against the same 500 values set in one attribute tree that is saved and read
// back through the XML archive.

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "bench/BenchSupport.h"
#include "core/System.h"
#include "gui/preferences/PreferenceManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Quillmark;
using namespace Quillmark::Preferences;

namespace {

constexpr int kCount = 500;

// A temporary HOME whose preferences folder takes the documents.
struct BenchHome
{
	BenchHome()
	{
		folder = Bench::makeTempFolder();
		setenv("HOME", folder.c_str(), 1);
		System::initAppFolders("Shelfwright");
		std::filesystem::create_directories(std::string(System::getAppName().preferencesFolder));
	}
	~BenchHome() { std::filesystem::remove_all(folder); }
	std::string folder;
};

std::string keyOf(int index)
{
	return "Key " + std::to_string(index);
}

Value valueOf(int index, int round)
{
	switch(index % 5)
	{
	case 0: return Value((index + round) % 2 == 0);
	case 1: return Value(int32(index + round));
	case 2: return Value(float(index + round) / 4.0f);
	case 3: return Value(u"text " + std::u16string(1, char16(u'a' + (index + round) % 26)));
	default: return Value(Value::Color{40.0f + float(index % 300), 10, float(round % 100), 1});
	}
}

void preferenceStore(benchmark::State& state)
{
	BenchHome home;
	auto* manager = new Manager;
	setManager(manager);
	std::vector<Path> paths;
	for(int index = 0; index < kCount; ++index)
	{
		Definition definition(valueOf(index, 0));
		if(index % 5 == 1)
			definition.setRange(Value(int32(-1000000)), Value(int32(1000000)));
		if(index % 5 == 2)
			definition.setRange(Value(-1e6f), Value(1e6f));
		definition.defaultsGroup = "Bench";
		definition.defaultsKey = keyOf(index);
		Path path;
		const std::string key = keyOf(index);
		path.setCategory(std::u16string_view(u"Bench")).setName(std::u16string_view(std::u16string(key.begin(), key.end())));
		manager->addPreference(definition, path);
		paths.push_back(path);
	}
	int round = 0;
	for(auto _ : state)
	{
		++round;
		state.PauseTiming();
		for(int index = 0; index < kCount; ++index)
			manager->setValue(paths[size_t(index)], valueOf(index, round));
		state.ResumeTiming();
		manager->preDefSave();
		manager->postDefLoad();
	}
	manager->release();
	setManager(nullptr);
	state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(preferenceStore)->Unit(benchmark::kMillisecond);

// The baseline: the same values in one tree, saved and read back as a document.
void attributeTree(benchmark::State& state)
{
	BenchHome home;
	int round = 0;
	int64 found = 0;
	for(auto _ : state)
	{
		++round;
		auto* tree = new FAttributes;
		for(int index = 0; index < kCount; ++index)
		{
			Value value = valueOf(index, round);
			std::string key = keyOf(index);
			switch(value.kind())
			{
			case Value::kBool: tree->setInt64(key.c_str(), value.getBool() ? 1 : 0); break;
			case Value::kInt: tree->setInt64(key.c_str(), value.getInt()); break;
			case Value::kFloat: tree->setFloat(key.c_str(), value.getFloat()); break;
			case Value::kText: tree->setString16(key.c_str(), value.getText().c_str()); break;
			default: tree->setString8(key.c_str(), "L50.00,10.00,20.00,1.00"); break;
			}
		}
		FXmlArchive::saveAttributesToFile(u"Baseline", "Baseline", *tree);
		tree->release();
		auto* read = new FAttributes;
		FXmlArchive::readAttributesFromFile(u"Baseline", "Baseline", *read);
		for(int index = 0; index < kCount; ++index)
		{
			int64 number = 0;
			found += read->getInt64(keyOf(index).c_str(), number) ? 1 : 0;
		}
		read->release();
	}
	benchmark::DoNotOptimize(found);
	state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(attributeTree)->Unit(benchmark::kMillisecond);

} // namespace
