// The descriptions of missing archives, read as the window reads them before its first paint
// (WQD::updateMissingArchives on an empty table): one container declares 1,000 or 4,000
// archives that no container satisfies and describes each in an entry of its own, stored
// ("describeMissingArchives", read from the directory's blocks) or compressed
// ("describeCompressedMissingArchives", read through the full opening). A declarer is read once
// for all its archives: four times the archives take about four times as long, not sixteen.
#include "library/ArchiveInfo.h"
#include "library/MissingDependencyReport.h"
#include "library/RodaridPack.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <set>
#include <string>

using namespace Quillmark;
namespace Fixtures = Quillmark::LibraryFixtures;

namespace {

FUID missingGuid(uint32 index)
{
	return FUID(0x6D697373u, index, ~index, 0x4E454544u);
}

std::string missingName(uint32 index)
{
	return "Pack " + std::to_string(index);
}

// A model of one library whose one container declares the archives and describes them.
struct Declarer
{
	std::unique_ptr<Fixtures::ScratchRoot> root = std::make_unique<Fixtures::ScratchRoot>();
	WQDState model;
	bool ok = false;

	Declarer(uint32 archives, bool compressed)
	{
		ZLib::ZLibEngine::registerEngine();
		QuMedia::RodaridPack::registerTypes();
		const std::string path = *root / "declarer.kpxsound";
		Fixtures::ContainerFixture fixture;
		std::set<FUID> needed;
		for(uint32 i = 0; i < archives; i++)
		{
			QuMedia::ArchiveInfo description;
			description.setGUID(missingGuid(i));
			description.set(QuMedia::ArchiveInfo::kArchiveInfoVersion, String("4"));
			description.set(QuMedia::ArchiveInfo::kVersion, String("1"));
			description.set(QuMedia::ArchiveInfo::kLongName, String(missingName(i).c_str()));
			char8 hex[33];
			missingGuid(i).toString(hex);
			fixture.add(std::string(".quillmark/kpxsounddependencies/") + hex, Fixtures::infoDocument(description), compressed);
			needed.insert(missingGuid(i));
		}
		if(!Fixtures::writeContainer(path, fixture))
			return;
		WQDManufacturer* manufacturer = model.findOrAddManufacturer("Acme");
		auto& library = manufacturer->getLibraries()["Strings"];
		library = std::make_unique<WQDLibrary>(manufacturer, "Strings", "", CmUID(), 2, "");
		auto container = std::make_unique<WQDKPXSound>();
		container->setFileLocation(Core::URI::fromPath(path));
		container->setArchiveInfo(fixture.info);
		container->setFileSize(100);
		container->setDependencies(std::move(needed));
		ok = library->addKPXSound(std::move(container)) == nullptr;
	}
};

void describe(benchmark::State& state, bool compressed)
{
	const uint32 archives = uint32(state.range(0));
	Declarer declarer(archives, compressed);
	if(!declarer.ok)
	{
		state.SkipWithError("the declarer could not be written");
		return;
	}
	std::map<FUID, QuMedia::ArchiveInfo>& table = declarer.model.getMissingArchives();
	for(auto _ : state)
	{
		// The table keeps the descriptions it has: each run starts as the first judgement does.
		table.clear();
		WQD::updateMissingArchives(declarer.model);
		benchmark::DoNotOptimize(table.size());
	}
	// A read that lost descriptions must not pass for a faster one.
	bool complete = table.size() == archives;
	for(uint32 i = 0; complete && i < archives; i += 97)
	{
		auto found = table.find(missingGuid(i));
		String expected(missingName(i).c_str());
		complete = found != table.end() && found->second.get(QuMedia::ArchiveInfo::kLongName).compare(expected) == 0;
	}
	if(!complete)
		state.SkipWithError("descriptions were lost");
	state.counters["archives"] = double(archives);
}

void describeMissingArchives(benchmark::State& state)
{
	describe(state, false);
}

void describeCompressedMissingArchives(benchmark::State& state)
{
	describe(state, true);
}

} // namespace

BENCHMARK(describeMissingArchives)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(describeCompressedMissingArchives)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
