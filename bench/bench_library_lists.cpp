// The content list of 10,000 containers written by the library's list writer, against the
// same bytes appended to one string and written with fwrite; and the duplicate walk over 10,000
// containers of which 1,000 are duplicated, against a plain std::map grouping of the same GUIDs.
#include "BenchSupport.h"
#include "SmokeSize.h"

#include "base/CmUID.h"
#include "files/FFileStream.h"
#include "library/DuplicateDetection.h"
#include "library/InstalledContentReport.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

using namespace Quillmark;

namespace {

using QuMedia::ArchiveInfo;

constexpr int kManufacturers = 10;
constexpr int kLibrariesEach = 10;
constexpr int kContainersEach = 100;

FUID benchGuid(uint32 index)
{
	return FUID(0x5A5A0000u, index, ~index, 0x1234u);
}

// 10,000 containers; with `duplicated`, the last that many take the GUIDs of the first ones.
void buildModel(WQDState& state, int duplicated)
{
	const int total = kManufacturers * kLibrariesEach * kContainersEach;
	int index = 0;
	for(int m = 0; m < kManufacturers; m++)
	{
		std::string maker = "Maker " + std::to_string(m);
		WQDManufacturer* manufacturer = state.findOrAddManufacturer(maker);
		for(int l = 0; l < kLibrariesEach; l++)
		{
			std::string name = "Library " + std::to_string(l);
			auto& library = manufacturer->getLibraries()[name];
			library = std::make_unique<WQDLibrary>(manufacturer, name, "", CmUID(), 2, "");
			for(int c = 0; c < kContainersEach; c++, index++)
			{
				uint32 guidIndex = uint32(index >= total - duplicated ? index - (total - duplicated) : index);
				ArchiveInfo info;
				info.setGUID(benchGuid(guidIndex));
				info.set(ArchiveInfo::kVersion, String("1.2.3"));
				info.set(ArchiveInfo::kShortName, String(("Container " + std::to_string(index)).c_str()));
				info.set(ArchiveInfo::kCreationDateTime, String("2024-05-06 07:08:09"));
				info.set(ArchiveInfo::kRodaridSetGUID, String("00112233445566778899AABBCCDDEEFF"));
				info.set(ArchiveInfo::kEncryptionKey, String("000102030405060708090A0B0C0D0E0F"));
				auto container = std::make_unique<WQDKPXSound>();
				container->setFileLocation(Core::URI::fromPath("/content/" + maker + "/" + name + "/c" + std::to_string(index) + ".kpxsound"));
				container->setArchiveInfo(info);
				container->setFileSize(1000 + index);
				library->addKPXSound(std::move(container));
			}
		}
	}
}

std::string text8(const String& text)
{
	String copy(text);
	return copy.text8() ? copy.text8() : "";
}

// The content list's bytes for flags 5, appended to one string as plainly as it gets.
std::string plainContentList(const WQDState& state)
{
	std::string out = "{\n\t\"vendors\" :\n\t[\n";
	const auto& manufacturers = state.getManufacturers();
	size_t m = 0;
	for(const auto& [maker, manufacturer] : manufacturers)
	{
		out += "\t\t{\n\t\t\t\"name\" : \"" + maker + "\",\n\t\t\t\"libraries\" :\n\t\t\t[\n";
		const auto& libraries = manufacturer->getLibraries();
		size_t l = 0;
		for(const auto& [key, library] : libraries)
		{
			out += "\t\t\t\t{\n\t\t\t\t\t\"name\" : \"" + library->getName() + "\",\n\t\t\t\t\t\"id\" : \"00000000000000000000000000000000\",\n\t\t\t\t\t\"archives\" :\n\t\t\t\t\t[\n";
			int64 count = library->getKPXSoundCount();
			int64 c = 0;
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				const ArchiveInfo& info = container->getArchiveInfo();
				std::string path = container->getFileLocation().path();
				out += "\t\t\t\t\t\t{\n\t\t\t\t\t\t\t\"name\" : \"" + text8(info.get(ArchiveInfo::kShortName)) + "\",\n";
				out += "\t\t\t\t\t\t\t\"guid\" : \"" + text8(info.getGUIDText()) + "\",\n";
				out += "\t\t\t\t\t\t\t\"path\" : \"" + container->getFileLocation().toString() + "\",\n";
				out += "\t\t\t\t\t\t\t\"browseable\" : true,\n";
				out += "\t\t\t\t\t\t\t\"contentset\" : \"" + text8(info.get(ArchiveInfo::kRodaridSetGUID)) + "\",\n";
				out += "\t\t\t\t\t\t\t\"version\" : " + std::to_string(int(std::atof(text8(info.get(ArchiveInfo::kVersion)).c_str()))) + ",\n";
				out += "\t\t\t\t\t\t\t\"creationDate\" : \"" + text8(info.get(ArchiveInfo::kCreationDateTime)) + "\",\n";
				out += "\t\t\t\t\t\t\t\"filename\" : \"" + path.substr(path.rfind('/') + 1) + "\",\n";
				out += "\t\t\t\t\t\t\t\"encryptionkey\" : \"" + text8(info.get(ArchiveInfo::kEncryptionKey)) + "\"\n";
				out += ++c == count ? "\t\t\t\t\t\t}\n" : "\t\t\t\t\t\t},\n";
				return false;
			});
			out += ++l == libraries.size() ? "\t\t\t\t\t]\n\t\t\t\t}\n" : "\t\t\t\t\t]\n\t\t\t\t},\n";
		}
		out += ++m == manufacturers.size() ? "\t\t\t]\n\t\t}\n" : "\t\t\t]\n\t\t},\n";
	}
	return out + "\t]\n}";
}

std::string readAll(const std::string& path)
{
	std::string bytes;
	if(FILE* file = std::fopen(path.c_str(), "rb"))
	{
		char buffer[65536];
		size_t got;
		while((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
			bytes.append(buffer, got);
		std::fclose(file);
	}
	return bytes;
}

void contentList(benchmark::State& state)
{
	std::string folder = Bench::makeTempFolder();
	if(folder.empty())
	{
		state.SkipWithError("no temporary folder");
		return;
	}
	WQDState model;
	buildModel(model, 0);
	const std::string oursPath = folder + "/contentlist.json";
	const std::string plainPath = folder + "/plain.json";
	double ours = 0;
	double plain = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		{
			FILE* file = std::fopen(oursPath.c_str(), "wb");
			auto* stream = new FFileStream(FFileStream::kModeReadWrite);
			stream->setFile(file);
			WQD::logInstalledRodarid(stream, model, WQD::kListFileNames | WQD::kListEncryptionKeys);
			stream->release();
		}
		ours += Bench::secondsSince(start);

		start = std::chrono::steady_clock::now();
		{
			std::string text = plainContentList(model);
			FILE* file = std::fopen(plainPath.c_str(), "wb");
			std::fwrite(text.data(), 1, text.size(), file);
			std::fclose(file);
		}
		plain += Bench::secondsSince(start);
	}
	std::string written = readAll(oursPath);
	if(written != readAll(plainPath))
		state.SkipWithError("the two lists differ");
	state.counters["bytes"] = double(written.size());
	Bench::reportAgainst(state, "content_list", ours, "string_fwrite", plain);
	Bench::removeFolder(folder);
}
BENCHMARK(contentList)->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(10, 1));

void duplicates(benchmark::State& state)
{
	WQDState model;
	buildModel(model, 1000);
	std::vector<FUID> guids;
	for(const auto& [maker, manufacturer] : model.getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				guids.push_back(container->getArchiveInfo().getGUID());
				return false;
			});
	double ours = 0;
	double plain = 0;
	int32 groups = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		groups = WQD::processDuplicates(
		    model, [](WQDKPXSound&, std::vector<WQDKPXSound*>& list) { return list.empty(); },
		    [](const WQDKPXSound&) { return 0; });
		ours += Bench::secondsSince(start);

		start = std::chrono::steady_clock::now();
		std::map<FUID, std::vector<size_t>> grouping;
		for(size_t i = 0; i < guids.size(); i++)
			grouping[guids[i]].push_back(i);
		size_t plainGroups = 0;
		for(const auto& [guid, members] : grouping)
			plainGroups += members.size() > 1;
		benchmark::DoNotOptimize(plainGroups);
		plain += Bench::secondsSince(start);
	}
	state.counters["groups"] = groups;
	Bench::reportAgainst(state, "process_duplicates", ours, "std_map_grouping", plain);
}
BENCHMARK(duplicates)->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(50, 5));

} // namespace
