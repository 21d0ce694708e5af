// The missing list and the content list, byte for byte, from a model of real container files; the
// content list of awkward models against the one value tree of the list written at once.
#include "library/InstalledContentReport.h"
#include "library/MissingDependencyReport.h"
#include "library/tests/support/ListJson.h"
#include "library/tests/support/ReportModel.h"

#include "archive/Leftovers.h"
#include "archive/ResourceEntryFinder.h"
#include "base/ToUtf8String.h"
#include "files/FMemoryStream.h"
#include "library/JSonWriter.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

#include <gtest/gtest.h>

using namespace Quillmark;

namespace ListReportTest {

using ReportModel::reportGuid;
using ReportModel::reportHex;

std::string streamText(FMemoryStream& stream)
{
	return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

std::string missingList(const WQDState& state)
{
	FMemoryStream stream;
	WQD::logMissingDependencies(&stream, state);
	return streamText(stream);
}

std::string contentList(const WQDState& state, int64 flags)
{
	FMemoryStream stream;
	WQD::logInstalledRodarid(&stream, state, flags);
	return streamText(stream);
}

// Lines joined by line feeds; the last one has none.
std::string lines(std::initializer_list<std::string> parts)
{
	std::string text;
	for(const std::string& part : parts)
		text += (text.empty() ? "" : "\n") + part;
	return text;
}

// One missing entry of the document: its name (when given), GUID and library keys.
std::string missingEntry(const std::string& name, const FUID& guid, std::vector<std::string> keys, bool last)
{
	std::string text = "\t\t{\n";
	if(!name.empty())
		text += "\t\t\t\"name\" : \"" + name + "\",\n";
	text += "\t\t\t\"guid\" : \"" + reportHex(guid) + "\",\n\t\t\t\"dependent libraries\" :\n\t\t\t[\n";
	for(size_t i = 0; i < keys.size(); i++)
		text += "\t\t\t\t\"name\" : \"" + keys[i] + "\"" + (i + 1 < keys.size() ? ",\n" : "\n");
	return text + "\t\t\t]\n\t\t}" + (last ? "\n" : ",\n");
}

// The content list built as a whole value tree and written once by the tree writer: the bytes
// the list is checked against, whatever way it is written.
std::string treeContentList(const WQDState& state, int64 flags)
{
	using QuMedia::ArchiveInfo;
	std::set<FUID> installed, needed, replaced;
	FMemoryStream stream;
	{
		JSonWriter writer(&stream);
		auto* vendors = new JSonArray("vendors");
		for(const auto& [makerName, manufacturer] : state.getManufacturers())
		{
			auto* libraries = new JSonArray("libraries");
			for(const auto& [key, library] : manufacturer->getLibraries())
			{
				auto* archives = new JSonArray("archives");
				library->forEachKPXSound([&](const WQDKPXSound* container) {
					const ArchiveInfo& info = container->getArchiveInfo();
					if(flags & WQD::kListMissing)
					{
						installed.insert(info.getGUID());
						if(!container->getDenyRemove() && !container->isHidden())
							needed.insert(container->getDependencies().begin(), container->getDependencies().end());
						replaced.insert(container->getReplacements().begin(), container->getReplacements().end());
					}
					auto* archive = new JSonObject;
					JSonEntries& members = archive->members;
					members.adopt(new JSonString("name", toUtf8String(info.get(ArchiveInfo::kShortName))));
					members.adopt(new JSonString("guid", toUtf8String(info.getGUIDText())));
					members.adopt(new JSonString("path", container->getFileLocation().toString()));
					if(info.isBrowseable())
						members.adopt(new JSonBool("browseable", true));
					members.adopt(new JSonString("contentset", toUtf8String(info.get(ArchiveInfo::kRodaridSetGUID))));
					float version = float(std::atof(toUtf8String(info.get(ArchiveInfo::kVersion)).c_str()));
					members.adopt(new JSonNum("version", 0, version));
					members.adopt(new JSonString("creationDate", toUtf8String(info.get(ArchiveInfo::kCreationDateTime))));
					if(flags & WQD::kListFileNames)
					{
						std::string path = container->getFileLocation().path();
						members.adopt(new JSonString("filename", path.substr(path.rfind('/') + 1)));
					}
					if(flags & WQD::kListEncryptionKeys)
						members.adopt(new JSonString("encryptionkey", toUtf8String(info.get(ArchiveInfo::kEncryptionKey))));
					archives->elements.adopt(archive);
					return false;
				});
				if(archives->elements.empty())
				{
					archives->release();
					continue;
				}
				auto* object = new JSonObject;
				object->members.adopt(new JSonString("name", library->getName()));
				object->members.adopt(new JSonString("id", reportHex(library->getRodaridSetID())));
				object->members.adopt(archives);
				libraries->elements.adopt(object);
			}
			if(libraries->elements.empty())
			{
				libraries->release();
				continue;
			}
			auto* vendor = new JSonObject;
			vendor->members.adopt(new JSonString("name", manufacturer->getName()));
			vendor->members.adopt(libraries);
			vendors->elements.adopt(vendor);
		}
		auto* archives = new JSonArray("archives");
		for(const FUID& guid : needed)
		{
			if(installed.count(guid) || replaced.count(guid))
				continue;
			auto* archive = new JSonObject;
			archive->members.adopt(new JSonString("guid", reportHex(guid)));
			archive->members.adopt(new JSonNum("version", 0, 0.0f));
			archives->elements.adopt(archive);
		}
		if(archives->elements.empty())
			archives->release();
		else
		{
			auto* library = new JSonObject;
			library->members.adopt(new JSonString("name", "Install Missing KPX Sounds"));
			library->members.adopt(archives);
			auto* libraries = new JSonArray("libraries");
			libraries->elements.adopt(library);
			auto* vendor = new JSonObject;
			vendor->members.adopt(new JSonString("name", "missing kpxsounds"));
			vendor->members.adopt(libraries);
			vendors->elements.adopt(vendor);
		}
		writer.getRoot().members.adopt(vendors);
		writer.write();
	}
	return streamText(stream);
}

class ListReport : public ::testing::Test
{
protected:
	ReportModel::Spec spec(const std::string& file, const std::string& library, uint8 guid)
	{
		ReportModel::Spec result;
		result.path = scratch / file;
		result.library = library;
		result.guid = reportGuid(guid);
		return result;
	}

	LibraryFixtures::ScratchRoot scratch;
	WQDState state;
};

} // namespace ListReportTest

using namespace ListReportTest;

TEST_F(ListReport, MissingListNamesWhatIsNeededAndAbsentInGuidOrder)
{
	EXPECT_EQ(missingList(state), "{\n\t\"missing kpxsounds\" :\n\t[\n\t]\n}");

	const FUID setId = reportGuid(0xAB);
	const std::string setKey = reportHex(setId);
	// Satisfied by a present container.
	ReportModel::addContainer(state, spec("present.kpxsound", "Brass", 0x10));
	// Installed, but of size 0: still missing.
	ReportModel::Spec twin = spec("twin.kpxsound", "Brass", 0x20);
	twin.size = 0;
	ReportModel::addContainer(state, twin);

	// Library keys compare as bytes: the content-set key (hexadecimal digits) of "Strings" comes
	// before "Brass", so the "Strings" container is the first to declare 0x30 and names it.
	ReportModel::Spec strings = spec("strings.kpxsound", "Strings", 0x01);
	strings.setId = setId;
	strings.write = true;
	strings.dependencies = {reportGuid(0x30), reportGuid(0x05), reportGuid(0x50), reportGuid(0x10)};
	// The name is written in UTF-8 with its quotes escaped.
	strings.descriptions = {{reportGuid(0x30), "Cello \"Pack\" \xCE\xA9"}, {reportGuid(0x50), ""}};
	ReportModel::addContainer(state, strings);

	ReportModel::Spec brass = spec("brass.kpxsound", "Brass", 0x02);
	brass.write = true;
	brass.dependencies = {reportGuid(0x30), reportGuid(0x20)};
	brass.descriptions = {{reportGuid(0x30), "Not the first declarer"}, {reportGuid(0x20), "Twin"}};
	ReportModel::addContainer(state, brass);

	// Hidden and deny-move containers declare nothing.
	ReportModel::Spec hidden = spec("hidden.kpxsound", "Brass", 0x03);
	hidden.hidden = true;
	hidden.dependencies = {reportGuid(0x40)};
	ReportModel::addContainer(state, hidden);
	ReportModel::Spec fixed = spec("fixed.kpxsound", "Brass", 0x04);
	fixed.denyMove = true;
	fixed.dependencies = {reportGuid(0x41)};
	ReportModel::addContainer(state, fixed);

	EXPECT_EQ(missingList(state), "{\n\t\"missing kpxsounds\" :\n\t[\n" +
	                                  missingEntry("", reportGuid(0x05), {setKey}, false) +
	                                  missingEntry("Twin", reportGuid(0x20), {"Brass"}, false) +
	                                  missingEntry("Cello \\\"Pack\\\" \xCE\xA9", reportGuid(0x30), {setKey, "Brass"}, false) +
	                                  missingEntry("", reportGuid(0x50), {setKey}, true) + "\t]\n}");

	// A map that holds a GUID already is extended, not replaced, and the GUID is not counted.
	std::map<FUID, WQD::MissingDependency> missing;
	missing[reportGuid(0x30)] = {"Known", {"Zeta"}};
	EXPECT_EQ(WQD::getMissingDependencies(state, missing), 3);
	EXPECT_EQ(missing.size(), 4u);
	EXPECT_EQ(missing[reportGuid(0x30)].name, "Known");
	EXPECT_EQ(missing[reportGuid(0x30)].dependentLibraries, (std::set<std::string>{setKey + '\0', "Brass", "Zeta"}));
	EXPECT_EQ(WQD::getMissingDependencies(state, missing), 0);
}

// The table the lines' badges and the resolve dialog read follows the declared dependencies:
// described by the declarer, named by the GUID where nothing describes it, emptied of what is
// no longer missing.
TEST_F(ListReport, TheModelsMissingArchivesFollowTheDeclaredDependencies)
{
	state.getMissingArchives()[reportGuid(0x77)] = QuMedia::ArchiveInfo();
	ReportModel::addContainer(state, spec("present.kpxsound", "Brass", 0x10));
	ReportModel::Spec strings = spec("strings.kpxsound", "Strings", 0x01);
	strings.write = true;
	strings.dependencies = {reportGuid(0x30), reportGuid(0x05), reportGuid(0x10)};
	strings.descriptions = {{reportGuid(0x30), "Cello Pack"}};
	ReportModel::addContainer(state, strings);
	ReportModel::Spec hidden = spec("hidden.kpxsound", "Brass", 0x03);
	hidden.hidden = true;
	hidden.dependencies = {reportGuid(0x40)};
	ReportModel::addContainer(state, hidden);

	WQD::updateMissingArchives(state);
	std::map<std::string, std::string> names;
	for(const auto& [guid, info] : state.getMissingArchives())
	{
		EXPECT_EQ(FUID(info.getGUID()), guid);
		names[reportHex(guid)] = toUtf8String(info.get(QuMedia::ArchiveInfo::kLongName));
	}
	EXPECT_EQ(names, (std::map<std::string, std::string>{{reportHex(reportGuid(0x05)), reportHex(reportGuid(0x05))},
	                                                     {reportHex(reportGuid(0x30)), "Cello Pack"}}));
	WQDLibrary* library = state.findLibraryByName("Strings");
	ASSERT_NE(library, nullptr);
	EXPECT_TRUE(library->hasMissingDependencies());
	EXPECT_TRUE(library->hasIssues());
	EXPECT_FALSE(state.findLibraryByName("Brass")->hasMissingDependencies());

	// Once the archive is there, it is missing no more.
	ReportModel::addContainer(state, spec("cello.kpxsound", "Cello", 0x30));
	WQD::updateMissingArchives(state);
	ASSERT_EQ(state.getMissingArchives().size(), 1u);
	EXPECT_EQ(state.getMissingArchives().begin()->first, reportGuid(0x05));
}

// Archives left waiting get, described later, what the full update gives them: each as its first
// declarer describes it, also where a later declarer was asked for first.
TEST_F(ListReport, ArchivesLeftWaitingAreDescribedAsTheFullUpdateDescribesThem)
{
	for(const char* name : {"Brass", "Strings"})
	{
		ReportModel::Spec declarer = spec(std::string(name) + ".kpxsound", name, name[0] == 'B' ? 0x01 : 0x02);
		declarer.write = true;
		declarer.dependencies = {reportGuid(0x30), reportGuid(name[0] == 'B' ? 0x05 : 0x31)};
		declarer.descriptions = {{reportGuid(0x30), std::string(name) + "'s pack"}, {reportGuid(0x31), "Viola"}};
		ReportModel::addContainer(state, declarer);
	}
	auto tableNow = [this] {
		std::map<std::string, std::string> table;
		for(const auto& [guid, info] : state.getMissingArchives())
			table[reportHex(guid)] = toUtf8String(info.get(QuMedia::ArchiveInfo::kLongName)) +
			                         (FUID(info.getGUID()) == guid ? "" : " (waiting)");
		return table;
	};
	WQD::updateMissingArchives(state);
	const std::map<std::string, std::string> full = tableNow();
	ASSERT_EQ(full.size(), 3u);

	state.getMissingArchives().clear();
	WQD::WaitingArchives waiting;
	WQD::updateMissingArchives(state, &waiting);
	ASSERT_EQ(waiting.size(), 3u);
	for(const auto& [name, text] : tableNow())
		EXPECT_EQ(text, name + " (waiting)");
	// The archive both declare waits for its first declarer, whoever is asked for.
	const WQDLibrary* first = nullptr;
	for(const auto& [container, guid] : waiting)
		if(guid == reportGuid(0x30))
			first = container->getLibrary();
	ASSERT_NE(first, nullptr);
	WQD::WaitingArchives others;
	for(const auto& archive : waiting)
		if(archive.first->getLibrary() != first)
			others.push_back(archive);
	WQD::describeWaitingArchives(state, others);
	std::map<std::string, std::string> partly = tableNow();
	EXPECT_EQ(partly[reportHex(reportGuid(0x30))], reportHex(reportGuid(0x30)) + " (waiting)");
	for(const auto& [container, guid] : others)
		EXPECT_EQ(partly[reportHex(guid)], full.at(reportHex(guid)));

	WQD::describeWaitingMissingArchives(state);
	EXPECT_EQ(tableNow(), full);
}

// The window reads a description for every missing archive before its first paint: the
// declarers are only looked at, so their folder is not listed for leftovers of killed saves
// (a freshly written folder would otherwise be listed again for each declarer).
TEST_F(ListReport, TheDeclarersOfMissingArchivesAreReadWithoutListingTheirFolder)
{
	for(uint8 i = 0; i < 4; i++)
	{
		ReportModel::Spec declarer = spec("declarer" + std::to_string(i) + ".kpxsound", "Strings", uint8(0x01 + i));
		declarer.write = true;
		declarer.dependencies = {reportGuid(uint8(0x30 + i))};
		declarer.descriptions = {{reportGuid(uint8(0x30 + i)), "Pack " + std::to_string(i)}};
		ReportModel::addContainer(state, declarer);
	}
	const uint64 listed = Leftovers::listingsRead();
	WQD::updateMissingArchives(state);
	EXPECT_EQ(Leftovers::listingsRead(), listed);
	std::set<std::string> names;
	for(const auto& [guid, info] : state.getMissingArchives())
		names.insert(toUtf8String(info.get(QuMedia::ArchiveInfo::kLongName)));
	EXPECT_EQ(names, (std::set<std::string>{"Pack 0", "Pack 1", "Pack 2", "Pack 3"}));
}

// A declarer of many missing archives is read once for all of them, for the table and for the
// missing list alike, whether its descriptions lie stored (taken from its directory's blocks)
// or compressed (left to the full opening); each archive gets its own description.
TEST_F(ListReport, ADeclarerOfManyMissingArchivesIsReadOnceForAllOfThem)
{
	for(bool compressed : {false, true})
	{
		SCOPED_TRACE(compressed ? "compressed" : "stored");
		WQDState model;
		ReportModel::Spec declarer = spec(compressed ? "packed.kpxsound" : "stored.kpxsound", "Strings", 0x01);
		declarer.write = true;
		declarer.compressedDescriptions = compressed;
		std::set<std::string> expected;
		for(int i = 0; i < 40; i++)
		{
			const FUID guid = reportGuid(uint8(0x40 + i));
			declarer.dependencies.insert(guid);
			// Every fifth one is not described: it is named by its GUID.
			if(i % 5 == 4)
			{
				expected.insert(reportHex(guid));
				continue;
			}
			declarer.descriptions.push_back({guid, "Pack " + std::to_string(i)});
			expected.insert("Pack " + std::to_string(i));
		}
		ReportModel::addContainer(model, declarer);

		const uint64 before = ResourceEntryFinder::directoriesRead();
		WQD::updateMissingArchives(model);
		EXPECT_EQ(ResourceEntryFinder::directoriesRead() - before, 1u);
		std::set<std::string> names;
		for(const auto& [guid, info] : model.getMissingArchives())
			names.insert(toUtf8String(info.get(QuMedia::ArchiveInfo::kLongName)));
		EXPECT_EQ(names, expected);

		const uint64 listed = ResourceEntryFinder::directoriesRead();
		std::map<FUID, WQD::MissingDependency> missing;
		EXPECT_EQ(WQD::getMissingDependencies(model, missing), 40);
		EXPECT_EQ(ResourceEntryFinder::directoriesRead() - listed, 1u);
		EXPECT_EQ(missing[reportGuid(0x41)].name, "Pack 1");
		EXPECT_EQ(missing[reportGuid(0x44)].name, "");
	}
}

// Many declarers are read on several threads: each archive still gets its own declarer's
// description (or its GUID where the declarer gives none), every declarer is read once, and the
// table is the one a single thread reads.
TEST_F(ListReport, ManyDeclarersReadSideBySideDescribeEachTheirOwnArchives)
{
	constexpr int kDeclarers = 300;
	std::map<std::string, std::string> expected;
	for(int i = 0; i < kDeclarers; i++)
	{
		ReportModel::Spec declarer = spec("many" + std::to_string(i) + ".kpxsound", "Library " + std::to_string(i % 10), 0);
		declarer.guid = FUID(0xDEC10000u + uint32(i), 1, 2, 3);
		declarer.write = true;
		// Every seventh one is left to the full opening.
		declarer.compressedDescriptions = i % 7 == 0;
		for(uint32 which : {0u, 1u})
		{
			const FUID guid(0x5EED0000u + uint32(i), which, 4, 5);
			declarer.dependencies.insert(guid);
			// The second archive of every third declarer is not described.
			std::string name = "Pack " + std::to_string(i) + "." + std::to_string(which);
			if(which == 1 && i % 3 == 0)
				name = reportHex(guid);
			else
				declarer.descriptions.push_back({guid, name});
			expected[reportHex(guid)] = name;
		}
		ReportModel::addContainer(state, declarer);
	}
	for(int threads : {8, 1})
	{
		SCOPED_TRACE(testing::Message() << threads << " threads");
		WQDState::setScanThreads(threads);
		state.getMissingArchives().clear();
		const uint64 before = ResourceEntryFinder::directoriesRead();
		WQD::updateMissingArchives(state);
		EXPECT_EQ(ResourceEntryFinder::directoriesRead() - before, uint64(kDeclarers));
		std::map<std::string, std::string> names;
		for(const auto& [guid, info] : state.getMissingArchives())
		{
			EXPECT_EQ(FUID(info.getGUID()), guid);
			names[reportHex(guid)] = toUtf8String(info.get(QuMedia::ArchiveInfo::kLongName));
		}
		EXPECT_EQ(names, expected);
	}
	WQDState::setScanThreads(0);
}

TEST_F(ListReport, ContentListByFlags)
{
	// With no content the list is a document all the same, its vendors none.
	for(int64 flags : {0, 13})
	{
		const std::string text = contentList(state, flags);
		ListJson::Value document;
		ASSERT_TRUE(ListJson::Reader(text).read(document)) << "'" << text << "'";
		const ListJson::Value* vendors = document["vendors"];
		ASSERT_TRUE(vendors && vendors->kind == ListJson::Value::kArray) << text;
		EXPECT_TRUE(vendors->items.empty()) << text;
		EXPECT_EQ(text, "{\n\t\"vendors\" :\n\t[\n\t]\n}");
	}

	ReportModel::Spec browseable = spec("A/a.kpxsound", "Strings", 0x01);
	browseable.version = "1.0.3";
	browseable.created = "2024-01-02 03:04:05";
	browseable.contentSet = "SET";
	browseable.key = "000102030405060708090A0B0C0D0E0F";
	browseable.dependencies = {reportGuid(0x60), reportGuid(0x61), reportGuid(0x62)};
	browseable.replacements = {reportGuid(0x61)};
	ReportModel::addContainer(state, browseable);
	ReportModel::Spec plain = spec("b.kpxsound", "Strings", 0x02);
	plain.version = "0.9";
	plain.browseable = "0";
	plain.shortName = "Plain";
	ReportModel::addContainer(state, plain);
	// Needs that only deny-remove or hidden containers declare are not missing.
	ReportModel::Spec locked = spec("c.kpxsound", "Strings", 0x03);
	locked.version = "1e99";
	locked.denyRemove = true;
	locked.dependencies = {reportGuid(0x70)};
	ReportModel::addContainer(state, locked);
	ReportModel::Spec other = spec("d.kpxsound", "Alpha", 0x04);
	other.manufacturer = "Zed";
	other.version = "nan";
	other.hidden = true;
	other.dependencies = {reportGuid(0x71)};
	ReportModel::addContainer(state, other);
	// A manufacturer whose only library has no containers writes nothing.
	WQDManufacturer* empty = state.findOrAddManufacturer("Empty");
	empty->getLibraries()["Nothing"] = std::make_unique<WQDLibrary>(empty, "Nothing", "", CmUID(), 2, "");

	auto archive = [&](const ReportModel::Spec& s, bool browse, const char* version, int64 flags, bool last) {
		std::string text = "\t\t\t\t\t\t{\n";
		text += "\t\t\t\t\t\t\t\"name\" : \"" + s.shortName + "\",\n";
		text += "\t\t\t\t\t\t\t\"guid\" : \"" + reportHex(s.guid) + "\",\n";
		text += "\t\t\t\t\t\t\t\"path\" : \"" + s.path + "\",\n";
		if(browse)
			text += "\t\t\t\t\t\t\t\"browseable\" : true,\n";
		text += "\t\t\t\t\t\t\t\"contentset\" : \"" + s.contentSet + "\",\n";
		text += std::string("\t\t\t\t\t\t\t\"version\" : ") + version + ",\n";
		text += "\t\t\t\t\t\t\t\"creationDate\" : \"" + s.created + "\"";
		if(flags & 1)
			text += ",\n\t\t\t\t\t\t\t\"filename\" : \"" + s.path.substr(s.path.rfind('/') + 1) + "\"";
		if(flags & 4)
			text += ",\n\t\t\t\t\t\t\t\"encryptionkey\" : \"" + s.key + "\"";
		return text + "\n\t\t\t\t\t\t}" + (last ? "\n" : ",\n");
	};
	auto library = [&](const std::string& name, const std::string& archives, bool last) {
		return "\t\t\t\t{\n\t\t\t\t\t\"name\" : \"" + name + "\",\n\t\t\t\t\t\"id\" : \"" + reportHex(FUID()) +
		       "\",\n\t\t\t\t\t\"archives\" :\n\t\t\t\t\t[\n" + archives + "\t\t\t\t\t]\n\t\t\t\t}" + (last ? "\n" : ",\n");
	};
	auto vendor = [&](const std::string& name, const std::string& libraries, bool last) {
		return "\t\t{\n\t\t\t\"name\" : \"" + name + "\",\n\t\t\t\"libraries\" :\n\t\t\t[\n" + libraries + "\t\t\t]\n\t\t}" +
		       (last ? "\n" : ",\n");
	};
	for(int64 flags : {0, 5, 8})
	{
		std::string acme = vendor("Acme",
		                          library("Strings",
		                                  archive(browseable, true, "1", flags, false) + archive(plain, false, "0", flags, false) +
		                                      archive(locked, true, "2147483647", flags, true),
		                                  true),
		                          false);
		std::string zed = vendor("Zed", library("Alpha", archive(other, true, "0", flags, true), true), flags != 8);
		std::string missing;
		if(flags == 8)
		{
			missing = "\t\t{\n\t\t\t\"name\" : \"missing kpxsounds\",\n\t\t\t\"libraries\" :\n\t\t\t[\n\t\t\t\t{\n"
			          "\t\t\t\t\t\"name\" : \"Install Missing KPX Sounds\",\n\t\t\t\t\t\"archives\" :\n\t\t\t\t\t[\n";
			for(uint8 guid : {0x60, 0x62})
				missing += "\t\t\t\t\t\t{\n\t\t\t\t\t\t\t\"guid\" : \"" + reportHex(reportGuid(guid)) +
				           "\",\n\t\t\t\t\t\t\t\"version\" : 0\n\t\t\t\t\t\t}" + (guid == 0x62 ? "\n" : ",\n");
			missing += "\t\t\t\t\t]\n\t\t\t\t}\n\t\t\t]\n\t\t}\n";
		}
		EXPECT_EQ(contentList(state, flags), "{\n\t\"vendors\" :\n\t[\n" + acme + zed + missing + "\t]\n}") << flags;
	}

	// With nothing missing, flag 8 adds no vendor.
	WQDState single;
	ReportModel::addContainer(single, plain);
	EXPECT_EQ(contentList(single, 8), contentList(single, 0));
}

TEST_F(ListReport, ContentListIsJsonInUtf8WhateverTheTexts)
{
	// Names as the information documents give them (wide texts), with letters outside Latin-1, a
	// quote, a backslash and control characters; a file name that is not ASCII either.
	ReportModel::Spec odd = spec("\xCE\xA9mega \"1\".kpxsound", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE2\x98\x83", 0x01);
	odd.manufacturer = "Zo\xC3\xAB \\ Co";
	odd.shortName = "\xCE\xA9mega \"Q\"\t";
	odd.created = "line\nbreak";
	ReportModel::addContainer(state, odd);
	ReportModel::Spec plain = spec("plain.kpxsound", "Plain", 0x02);
	plain.manufacturer = odd.manufacturer;
	ReportModel::addContainer(state, plain);

	std::string text = contentList(state, WQD::kListFileNames | WQD::kListEncryptionKeys);
	ListJson::Value document;
	ASSERT_TRUE(ListJson::Reader(text).read(document)) << text;
	const ListJson::Value* vendors = document["vendors"];
	ASSERT_TRUE(vendors && vendors->items.size() == 1) << text;
	const ListJson::Value& vendor = vendors->items[0];
	ASSERT_TRUE(vendor["name"] && vendor["libraries"] && vendor["libraries"]->items.size() == 2) << text;
	EXPECT_EQ(vendor["name"]->text, odd.manufacturer);
	std::map<std::string, const ListJson::Value*> archivesByLibrary;
	for(const ListJson::Value& library : vendor["libraries"]->items)
		if(library["name"] && library["archives"] && library["archives"]->items.size() == 1)
			archivesByLibrary[library["name"]->text] = &library["archives"]->items[0];
	ASSERT_EQ(archivesByLibrary.count(odd.library), 1u) << text;
	ASSERT_EQ(archivesByLibrary.count("Plain"), 1u) << text;
	const ListJson::Value& archive = *archivesByLibrary[odd.library];
	ASSERT_TRUE(archive["name"] && archive["path"] && archive["filename"] && archive["creationDate"]) << text;
	EXPECT_EQ(archive["name"]->text, odd.shortName);
	EXPECT_EQ(archive["filename"]->text, "\xCE\xA9mega \"1\".kpxsound");
	EXPECT_EQ(archive["creationDate"]->text, "line\nbreak");
	EXPECT_NE(archive["path"]->text.find("/\xCE\xA9mega \"1\".kpxsound"), std::string::npos) << archive["path"]->text;
}

// Names in no encoding, read from the disk by a scan: every listed path and file name reads
// back, its odd bytes from their escapes, as the bytes of the file it names, so that distinct
// files keep distinct paths. The 128 names of one byte 0x80 to 0xFF lie in a folder whose name
// is no UTF-8 either, Latin-1 beside the same word in UTF-8, bytes that begin no sequence beside
// an overlong slash.
TEST_F(ListReport, EveryListedPathReadsBackAsTheBytesOfItsFile)
{
	const std::string folder = scratch / "names";
	std::set<std::string> files;
	for(int byte = 0x80; byte <= 0xFF; byte++)
	{
		char prefix[8];
		std::snprintf(prefix, sizeof(prefix), "b%02x_", byte);
		files.insert(folder + "/r\xe9gion\xff/" + prefix + char(byte) + ".kpxsound");
	}
	for(const char* name : {"caf\xe9", "caf\xc3\xa9", "\xff\xfe", "\xc0\xaf"})
		files.insert(folder + "/" + name + ".kpxsound");
	uint32 serial = 1;
	for(const std::string& file : files)
	{
		std::filesystem::create_directories(file.substr(0, file.rfind('/')));
		LibraryFixtures::SoundContainer container;
		container.serial = serial++;
		container.library = "Names";
		container.payload = 16;
		ASSERT_TRUE(LibraryFixtures::writeSoundContainer(file, container)) << file;
	}
	std::string errors;
	state.scanPathLocked(Core::URI::fromPath(folder), false, nullptr, &errors);
	EXPECT_EQ(errors, "");

	const std::string text = contentList(state, WQD::kListFileNames);
	ListJson::Value document;
	ASSERT_TRUE(ListJson::Reader(text).read(document)) << text;
	std::set<std::string> listed;
	for(const ListJson::Value* archive : ListJson::listedArchives(document))
	{
		const ListJson::Value* path = (*archive)["path"];
		const ListJson::Value* name = (*archive)["filename"];
		ASSERT_TRUE(path && name) << text;
		EXPECT_EQ(name->text, path->text.substr(path->text.rfind('/') + 1));
		EXPECT_TRUE(listed.insert(path->text).second) << "listed twice: " << path->text;
	}
	EXPECT_EQ(listed, files);
}

TEST(ListReportFileName, LastSegmentOfThePathOrNothingForARoot)
{
	const std::pair<const char*, const char*> cases[] = {
	    {"/a/b/c.kpxsound", "c.kpxsound"}, {"/", ""}, {"/c.kpxsound", "c.kpxsound"},
	};
	for(const auto& [path, name] : cases)
	{
		WQDState state;
		ReportModel::Spec s;
		s.path = path;
		ReportModel::addContainer(state, s);
		FMemoryStream stream;
		WQD::logInstalledRodarid(&stream, state, WQD::kListFileNames);
		std::string text = streamText(stream);
		EXPECT_NE(text.find(std::string("\"filename\" : \"") + name + "\"\n"), std::string::npos) << path << "\n" << text;
	}
}

TEST_F(ListReport, ContentListIsTheValueTreesTextForAwkwardModels)
{
	using QuMedia::ArchiveInfo;
	// Changes one text of the container's record.
	auto retext = [](WQDKPXSound* container, ArchiveInfo::Field field, const String& text) {
		ArchiveInfo info = container->getArchiveInfo();
		info.set(field, text);
		container->setArchiveInfo(info);
	};
	auto emptyLibrary = [](WQDState& state, const std::string& maker, const std::string& name) {
		WQDManufacturer* manufacturer = state.findOrAddManufacturer(maker);
		manufacturer->getLibraries()[name] = std::make_unique<WQDLibrary>(manufacturer, name, "", CmUID(), 2, "");
	};
	struct Case
	{
		const char* what;
		std::function<void(WQDState&)> build;
	};
	const Case cases[] = {
	    {"libraries and vendors without containers first, between and last",
	     [&](WQDState& state) {
		     emptyLibrary(state, "A empty maker", "Only");
		     emptyLibrary(state, "Acme", "A none");
		     ReportModel::addContainer(state, spec("one.kpxsound", "B one", 0x01));
		     emptyLibrary(state, "Acme", "C none");
		     ReportModel::addContainer(state, spec("two.kpxsound", "D two", 0x02));
		     emptyLibrary(state, "Acme", "E none");
		     emptyLibrary(state, "B empty maker", "Only");
		     ReportModel::Spec other = spec("three.kpxsound", "Solo", 0x03);
		     other.manufacturer = "C maker";
		     ReportModel::addContainer(state, other);
		     emptyLibrary(state, "D empty maker", "Only");
	     }},
	    {"wide and 8-bit texts: escapes, letters outside ASCII, an unpaired surrogate, a zero byte, "
	     "a byte of no UTF-8 sequence; versions in wide text, negative, empty",
	     [&](WQDState& state) {
		     ReportModel::Spec odd = spec("\xCE\xA9 \"q\"\\.kpxsound", "\xE6\x97\xA5 \"lib\"", 0x01);
		     odd.manufacturer = "Zo\xC3\xAB\t\\";
		     odd.shortName = "\xCE\xA9mega \"Q\"\n\x01";
		     odd.created = "2024\r\x7f";
		     odd.contentSet = "set\\\"";
		     odd.key = "caf\xE9";
		     WQDKPXSound* container = ReportModel::addContainer(state, odd);
		     const char16 lone[] = {u'a', 0xD800, u'b', 0};
		     retext(container, ArchiveInfo::kShortName, String(lone));
		     retext(container, ArchiveInfo::kRodaridSetGUID, String("before\0after", 12, false));
		     retext(container, ArchiveInfo::kVersion, ReportModel::reportText("2.7"));
		     ReportModel::Spec negative = spec("n.kpxsound", "\xE6\x97\xA5 \"lib\"", 0x02);
		     negative.version = "-3.9";
		     negative.browseable = "0";
		     ReportModel::addContainer(state, negative);
		     ReportModel::Spec empty = spec("e.kpxsound", "Plain", 0x03);
		     empty.version = "";
		     empty.shortName = "";
		     ReportModel::addContainer(state, empty);
	     }},
	    {"missing archives after the last vendor, some replaced or declared only by hidden ones",
	     [&](WQDState& state) {
		     ReportModel::Spec needs = spec("needs.kpxsound", "Strings", 0x01);
		     needs.dependencies = {reportGuid(0x40), reportGuid(0x41), reportGuid(0x02)};
		     needs.replacements = {reportGuid(0x41)};
		     ReportModel::addContainer(state, needs);
		     ReportModel::addContainer(state, spec("given.kpxsound", "Strings", 0x02));
		     ReportModel::Spec hidden = spec("hidden.kpxsound", "Brass", 0x03);
		     hidden.manufacturer = "Zed";
		     hidden.hidden = true;
		     hidden.dependencies = {reportGuid(0x42)};
		     ReportModel::addContainer(state, hidden);
		     emptyLibrary(state, "Zz empty", "Only");
	     }},
	    {"a list longer than the flush size, whose last library is empty",
	     [&](WQDState& state) {
		     for(int i = 0; i < 600; i++)
		     {
			     ReportModel::Spec many = spec("many/" + std::to_string(i) + ".kpxsound", "Lib " + std::to_string(i % 3),
			                                   uint8(i));
			     many.dependencies = {reportGuid(uint8(255 - i % 7))};
			     ReportModel::addContainer(state, many);
		     }
		     emptyLibrary(state, "Acme", "Zz none");
	     }},
	};
	// Written on several threads, each library's archives by whichever gets to it; the large
	// libraries among the small ones, the last of all among them, are still being written on a
	// helper when the document's thread comes to them.
	WQDState many;
	for(int i = 0; i < 90; i++)
	{
		const std::string name = "Lib " + std::to_string(100 + i);
		ReportModel::Spec container = spec("many/" + std::to_string(i) + ".kpxsound", name, uint8(i));
		container.manufacturer = i < 40 ? "Acme" : "Zed";
		if(i % 7 == 3)
			emptyLibrary(many, container.manufacturer, name);
		else
			ReportModel::addContainer(many, container);
		const int more = i % 30 == 29 || i == 88 ? 400 : i % 11 == 0 ? 1 : 0;
		for(int extra = 0; extra < more; extra++)
		{
			container.path = scratch / ("many/" + std::to_string(i) + "-" + std::to_string(extra) + ".kpxsound");
			container.guid = reportGuid(uint8(200 + extra % 50));
			ReportModel::addContainer(many, container);
		}
	}
	for(int i = 0; i < 20; i++)
		emptyLibrary(many, "Middle empty maker", "Only " + std::to_string(i));
	emptyLibrary(many, "Zed", "Zz none");
	for(int32 threads : {4, 1})
	{
		WQDState::setScanThreads(threads);
		for(int64 flags : {0, 5, 13})
			EXPECT_EQ(contentList(many, flags), treeContentList(many, flags)) << threads << " threads, flags " << flags;
	}
	WQDState::setScanThreads(0);

	for(const Case& c : cases)
	{
		WQDState model;
		c.build(model);
		for(int64 flags : {0, 1, 4, 5, 8, 13})
		{
			std::string expected = treeContentList(model, flags);
			ASSERT_FALSE(expected.empty()) << c.what;
			EXPECT_EQ(contentList(model, flags), expected) << c.what << ", flags " << flags;
		}
	}
	// A model of empty libraries only writes the list without vendors, as an empty one does.
	WQDState empty;
	emptyLibrary(empty, "Acme", "None");
	EXPECT_EQ(contentList(empty, 13), treeContentList(empty, 13));
	EXPECT_EQ(contentList(empty, 13), contentList(WQDState(), 0));
}
