// The missing list and the content list, byte for byte, from a model of real container files.
#include "library/InstalledContentReport.h"
#include "library/MissingDependencyReport.h"
#include "library/tests/support/ReportModel.h"

#include "files/FMemoryStream.h"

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
	strings.descriptions = {{reportGuid(0x30), "Cello \"Pack\""}, {reportGuid(0x50), ""}};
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
	                                  missingEntry("Cello \"Pack\"", reportGuid(0x30), {setKey, "Brass"}, false) +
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

TEST_F(ListReport, ContentListByFlags)
{
	EXPECT_EQ(contentList(state, 0), "") << "an empty model writes nothing";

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
