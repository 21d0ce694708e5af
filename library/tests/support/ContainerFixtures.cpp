/*
 * Makes the files the library tests work on: resource archives with chosen entries, bank files,
 * packed or random bytes, and whole folder trees of them. Containers and bank files are described
 * by a ContainerFixture, which writeContainer turns into an archive in the order header,
 * information entries, other entries, trailer. generateContentTree takes its roots from the
 * environment, so a ScratchRoot has to be alive first if the tree is to land in a temporary
 * folder. Failures travel as a false result through chains of ok, which skip the remaining writes.
 * GUIDs and random contents come from seeds and indexes, so they repeat from run to run.
 */
#include "library/tests/support/ContainerFixtures.h"

#include "archive/FResourceArchive.h"
#include "files/FMemoryStream.h"
#include "files/FPath.h"
#include "library/ZLibEngine.h"

#include <zlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace Quillmark::LibraryFixtures {

std::string utf8Text(const String& text)
{
	// The conversion works in place, so it runs on a copy and the caller's text keeps its width.
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	// A std::string must not be built from a null pointer, so a null text becomes the empty
	// string.
	return copy.text8() ? copy.text8() : "";
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readBytes(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), {});
}

bool writeBytes(const std::string& path, const std::string& bytes)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	return static_cast<bool>(out);
}

std::string entryText(FResourceArchive& archive, const char8* path)
{
	FStream* stream = archive.openRead(path);
	// The marker keeps an entry that cannot be opened apart from an empty one, which gives "".
	if(!stream)
		return "<none>";
	std::string text;
	char buffer[65536];
	// Zero or a negative count ends the loop, so a read that fails part way returns the bytes
	// gathered up to there.
	for(int64 n; (n = stream->readRaw(buffer, sizeof buffer)) > 0;)
		text.append(buffer, static_cast<size_t>(n));
	stream->release();
	return text;
}

ScratchRoot::ScratchRoot()
{
	// mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
	// literal.
	char pattern[] = "/tmp/sw-library-XXXXXX";
	const char* made = ::mkdtemp(pattern);
	folder = made ? made : "";
	// The old values are copied before setenv changes them; nullopt marks a variable that was not
	// set, as opposed to one set to an empty text.
	for(const char* name : {"HOME", "SHELFWRIGHT_ROOT", "TMPDIR"})
	{
		const char* value = std::getenv(name);
		saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
	}
	for(const char* sub : {"home", "root", "tmp"})
		std::filesystem::create_directories(folder + "/" + sub);
	::setenv("HOME", (folder + "/home").c_str(), 1);
	::setenv("SHELFWRIGHT_ROOT", (folder + "/root").c_str(), 1);
	::setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
}

ScratchRoot::~ScratchRoot()
{
	for(auto& [name, value] : saved)
		if(value)
			::setenv(name.c_str(), value->c_str(), 1);
		else
			::unsetenv(name.c_str());
	// With an error code remove_all reports a failure instead of throwing, which would end the
	// program if it left a destructor.
	std::error_code error;
	if(!folder.empty())
		std::filesystem::remove_all(folder, error);
}

// The limit belongs to the process, so it holds for every file written while the object lives, not
// just for one under test.
FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
	::getrlimit(RLIMIT_FSIZE, &saved);
	// The default action of SIGXFSZ ends the process; ignored, the write returns an error that the
	// code under test can handle.
	previous = std::signal(SIGXFSZ, SIG_IGN);
	// Just the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
	// the soft one again without special rights.
	rlimit limit = saved;
	limit.rlim_cur = bytes;
	::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
	::setrlimit(RLIMIT_FSIZE, &saved);
	// The signal comes back after the limit is lifted; the other way round, a write in between
	// could end the process.
	std::signal(SIGXFSZ, previous);
}

// compressBound gives the largest size the result can have, so one call is enough. A failure, such
// as a level zlib does not accept, gives an empty string.
std::string zlibPacked(const std::string& plain, int level)
{
	uLongf size = compressBound(static_cast<uLong>(plain.size()));
	std::string packed(size, '\0');
	if(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
	             static_cast<uLong>(plain.size()), level) != Z_OK)
		return std::string();
	// compress2 has replaced size with the number of bytes really written, so this cuts off the
	// unused rest of the buffer.
	packed.resize(size);
	return packed;
}

std::string dictionaryPacked(const std::string& plain)
{
	z_stream stream{};
	if(deflateInit(&stream, 6) != Z_OK)
		return std::string();
	const char dictionary[] = "piano string bank";
	// The dictionary must be set after deflateInit and before the first deflate. It marks the zlib
	// header, so a reader's inflate stops and asks for the dictionary. The length leaves out the
	// closing zero, which makes 17 bytes.
	deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary), sizeof dictionary - 1);
	// A preset dictionary adds its four-byte checksum to the header, which the 16 spare bytes
	// cover.
	std::string out(compressBound(static_cast<uLong>(plain.size())) + 16, '\0');
	stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
	stream.avail_in = static_cast<uInt>(plain.size());
	stream.next_out = reinterpret_cast<Bytef*>(out.data());
	stream.avail_out = static_cast<uInt>(out.size());
	int result = deflate(&stream, Z_FINISH);
	out.resize(stream.total_out);
	deflateEnd(&stream);
	// All input and output room is given in one call, so any result but Z_STREAM_END means the
	// stream is incomplete and is dropped.
	return result == Z_STREAM_END ? out : std::string();
}

// Joins words picked by the seeded generator until the size is reached, then cuts to exactly that
// size, so the last word may be broken off. The same seed gives the same text, and a shorter one
// is the beginning of a longer one.
std::string sampleText(size_t size, uint32 seed)
{
	static const char* const words[] = {"piano ", "string ", "bank ", "sample ", "loop\n", "velocity ", "layer "};
	std::mt19937 random(seed);
	std::string text;
	while(text.size() < size)
		text += words[random() % 7];
	text.resize(size);
	return text;
}

std::string randomBytes(size_t size, uint32 seed)
{
	std::mt19937 random(seed);
	std::string bytes(size, '\0');
	for(char& c : bytes)
		c = static_cast<char>(random());
	return bytes;
}

QuMedia::ArchiveInfo sampleInfo(uint8 seed, const char8* layoutVersion)
{
	using QuMedia::ArchiveInfo;
	ArchiveInfo info;
	FUID id;
	for(int i = 0; i < 16; i++)
		id.bytes()[i] = seed;
	// Seed 7 gives a GUID of sixteen 07 bytes, and the names below become "Sample 7" and "Sample
	// Library 7".
	info.setGUID(id);
	String number;
	number.printf("%u", unsigned(seed));
	info.set(ArchiveInfo::kArchiveInfoVersion, String(layoutVersion));
	info.set(ArchiveInfo::kVersion, String("1.2"));
	info.set(ArchiveInfo::kShortName, String("Sample ").append(number));
	info.set(ArchiveInfo::kLongName, String("Sample Library ").append(number));
	info.set(ArchiveInfo::kManufacturer, String("Quillmark"));
	info.set(ArchiveInfo::kEncryptionKey, String("000102030405060708090A0B0C0D0E0F"));
	return info;
}

// Returns an empty string when the record cannot be saved. The bytes are copied out before the
// stream that holds them is released.
std::string infoDocument(QuMedia::ArchiveInfo& info)
{
	auto* stream = new FMemoryStream;
	std::string text;
	if(info.saveToStream(stream))
		text.assign(reinterpret_cast<const char*>(stream->getData()), static_cast<size_t>(stream->getSize()));
	stream->release();
	return text;
}

// The name "permissions.txt" becomes ".quillmark/permissions.txt" here, and addFixtureEntry puts
// the leading "/" before it.
ContainerFixture& ContainerFixture::textEntry(const std::string& name, const std::string& text, bool compressed)
{
	return add(".quillmark/" + name, text, compressed);
}

ContainerFixture& ContainerFixture::add(const std::string& path, const std::string& data, bool compressed)
{
	// Entries are written in the order they were added; a path added twice is not merged but stays
	// as two entries.
	entries.push_back({path, data, compressed});
	return *this;
}

namespace {

bool addFixtureEntry(FResourceArchive& archive, const Entry& entry)
{
	String text(("/" + entry.path).c_str(), kCP_UTF8, -1, true);
	text.toWideString();
	FPath entryPath(text.text16(), FPath::kFile);
	auto* node = static_cast<FResourceEntry*>(archive.createNode(&entryPath));
	if(!node)
		return false;
	// The storage flag is cleared first and then set for raw entries, so the node's default does
	// not matter. It has to be settled before writeEntryData stores the data.
	int32 flags = node->getNodeFlags() & ~FResourceEntry::kStoreUncompressed;
	node->setNodeFlags(entry.compressed ? flags : flags | FResourceEntry::kStoreUncompressed);
	auto* source = new FMemoryStream;
	source->writeRaw(entry.data.data(), static_cast<int64>(entry.data.size()));
	// Writing left the position at the end; the data is to be read from its first byte.
	source->rewind();
	bool ok = archive.writeEntryData(source, node, nullptr);
	source->release();
	// A successful write is not enough: the entry must also have ended up compressed or raw as
	// asked, so a mismatch in either direction fails the fixture.
	return ok && ((node->getFlags() & FResourceEntry::kCompressed) != 0) == entry.compressed;
}

} // namespace

bool writeContainer(const std::string& path, const ContainerFixture& fixture)
{
	auto* archive = new FResourceArchive(path);
	bool ok = fixture.withEngine ? archive->writeHeader(FResourceArchive::kUseEngine, &fixture.engineId)
	                             : archive->writeHeader(0, nullptr);
	// infoDocument takes a record it may change, while the fixture is const, so it gets a copy.
	QuMedia::ArchiveInfo info(fixture.info);
	// One document serves both places, so with kBoth the two entries hold identical bytes.
	std::string document = infoDocument(info);
	if(fixture.infoEntries == InfoEntries::kInfoXml || fixture.infoEntries == InfoEntries::kBoth)
		ok = ok && addFixtureEntry(*archive, {".quillmark/archive_info.xml", document});
	if(fixture.infoEntries == InfoEntries::kArchiveXml || fixture.infoEntries == InfoEntries::kBoth)
		ok = ok && addFixtureEntry(*archive, {".quillmark/archive.xml", document});
	for(const Entry& entry : fixture.entries)
		ok = ok && addFixtureEntry(*archive, entry);
	// The trailer comes last and is left out once any step has failed, but the archive is released
	// either way.
	ok = ok && archive->writeTrailer();
	archive->release();
	return ok;
}

namespace {

// Goes through the text one character at a time, so the "&" of an inserted escape is not escaped
// again. An apostrophe may stay, because the attributes are put in double quotes.
std::string escapedAttribute(const std::string& text)
{
	std::string out;
	for(char c : text)
		switch(c)
		{
		case '&':
			out += "&amp;";
			break;
		case '<':
			out += "&lt;";
			break;
		case '>':
			out += "&gt;";
			break;
		case '"':
			out += "&quot;";
			break;
		default:
			out += c;
		}
	return out;
}

} // namespace

// Pairs keep their order, and a repeated name gives a repeated element.
std::string bankDescription(const std::vector<std::pair<std::string, std::string>>& infos)
{
	std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Bank>\n\t<ArchiveInfo>\n";
	for(const auto& [name, value] : infos)
		text += "\t\t<info name=\"" + escapedAttribute(name) + "\" value=\"" + escapedAttribute(value) + "\"/>\n";
	text += "\t</ArchiveInfo>\n</Bank>\n";
	return text;
}

bool writeBankFile(const std::string& path, const std::string& description)
{
	ContainerFixture fixture;
	// A bank's description lies at the top of the archive instead of in the hidden folder, so the
	// information entries are turned off. All three entries are raw and need no engine.
	fixture.infoEntries = InfoEntries::kNone;
	fixture.withEngine = false;
	fixture.add("archive.xml", description).add("all.fxb", "CcnK program bank").add("patchcategories.bin", "cat");
	return writeContainer(path, fixture);
}

ResourceArchiveBytes::Bytes archiveBytes(int version, const std::vector<ResourceArchiveBytes::Item>& items,
                                         bool nameZlib)
{
	char8 id[33];
	ZLib::ZLibEngine::kClassID.toString(id);
	// With nameZlib false the engine name is empty, though the packer is still handed over. The
	// lambda is needed because a plain pointer to zlibPacked would lose its default level.
	return ResourceArchiveBytes::buildArchive(version, items, nameZlib ? std::string(id) : std::string(),
	                                          [](const std::string& plain) { return zlibPacked(plain); });
}

FUID seedGUID(uint8 seed)
{
	FUID id;
	for(int i = 0; i < 16; i++)
		id.bytes()[i] = seed;
	return id;
}

std::string seedGUIDLine(uint8 seed)
{
	// Each step writes two digits and a zero that the next step overwrites; the last zero lands at
	// index 32, hence 33 characters. Seed 10 gives "0A" sixteen times.
	char text[33];
	for(int i = 0; i < 16; i++)
		std::snprintf(text + 2 * i, 3, "%02X", unsigned(seed));
	return std::string(text, 32);
}

bool writeSoundContainer(const std::string& path, const SoundContainer& container)
{
	using QuMedia::ArchiveInfo;
	ContainerFixture fixture;
	ArchiveInfo& info = fixture.info;
	// Drops the sample record the fixture starts with, so its key and names do not show up in this
	// container.
	info = ArchiveInfo();
	FUID guid = seedGUID(container.guid);
	// The serial goes into bytes 12 to 15, highest byte first: 0x0102 gives 00 00 01 02. A serial
	// of zero leaves the seed bytes there.
	for(int i = 0; container.serial && i < 4; i++)
		guid.bytes()[12 + i] = static_cast<uint8>(container.serial >> (24 - 8 * i));
	info.setGUID(guid);
	info.set(ArchiveInfo::kArchiveInfoVersion, String("4"));
	info.set(ArchiveInfo::kVersion, String(container.version.c_str()));
	info.set(ArchiveInfo::kShortName, String(container.library.c_str(), kCP_UTF8, -1, true));
	// Library "Strings" with seed 10 becomes "Strings 0A". The serial plays no part, so containers
	// that differ just in it share this name.
	std::string longName = container.library + " " + seedGUIDLine(container.guid).substr(0, 2);
	info.set(ArchiveInfo::kLongName, String(longName.c_str(), kCP_UTF8, -1, true));
	info.set(ArchiveInfo::kShortFamilyName, String(container.library.c_str(), kCP_UTF8, -1, true));
	info.set(ArchiveInfo::kLongFamilyName, String(container.library.c_str(), kCP_UTF8, -1, true));
	info.set(ArchiveInfo::kManufacturer, String(container.manufacturer.c_str(), kCP_UTF8, -1, true));
	info.set(ArchiveInfo::kCreationDateTime, String(container.created.c_str()));
	fixture.textEntry("kpxsoundlocation.txt", container.locationWord);
	auto guidLines = [](const std::vector<uint8>& seeds) {
		std::string text;
		for(uint8 seed : seeds)
			text += seedGUIDLine(seed) + "\n";
		return text;
	};
	// An empty list leaves the entry out altogether, unlike the location entry above, which is
	// written even when empty.
	if(!container.replaces.empty())
		fixture.textEntry("replacements.txt", guidLines(container.replaces));
	if(!container.dependsOn.empty())
		fixture.textEntry("kpxsounddependencies.txt", guidLines(container.dependsOn));
	if(!container.permissions.empty())
		fixture.textEntry("permissions.txt", container.permissions);
	// The random payload depends on the seed byte and the size, so containers that differ just in
	// their serial carry equal content.
	fixture.add("content.bin", container.zeroPayload ? std::string(container.payload, '\0')
	                                                 : randomBytes(container.payload, container.guid));
	return writeContainer(path, fixture);
}

} // namespace Quillmark::LibraryFixtures

namespace Quillmark::LibraryFixtures {

namespace {

// An unset or empty variable counts as "/". One trailing slash is dropped and a lone "/" becomes
// nothing, so that the joined path has no double slash: "/tmp/x/" gives "/tmp/x/Library/...", and
// "/" gives "/Library/...".
std::string rodaridFolder(const char* base)
{
	const char* value = std::getenv(base);
	std::string prefix = value && *value ? value : "/";
	if(prefix.size() > 1 && prefix.back() == '/')
		prefix.pop_back();
	if(prefix == "/")
		prefix.clear();
	return prefix + "/Library/Application Support/Quillmark/Rodarid";
}

// The 16 bytes in their order, as the text entries list GUIDs.
std::string guidLine(const FUID& guid)
{
	char text[33];
	for(int i = 0; i < 16; i++)
		std::snprintf(text + 2 * i, 3, "%02X", unsigned(guid.bytes()[i]));
	return std::string(text, 32);
}

// Further entries written besides the location entry.
struct GeneratedExtras
{
	// Given without a line end, which is added on writing; an empty member leaves its entry out.
	std::string permissions;
	std::vector<FUID> dependencies;
	std::vector<FUID> replacements;
};

bool writeGeneratedContainer(const std::string& path, const FUID& guid, const std::string& manufacturer,
                             const std::string& library, const FUID* setId, bool withLocation,
                             const GeneratedExtras& extras = {})
{
	std::error_code error;
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
	using AI = QuMedia::ArchiveInfo;
	ContainerFixture fixture;
	// The fixture's sample record is kept here and overwritten in part, so fields not set below,
	// such as version "1.2", stay in it.
	fixture.info.setGUID(guid);
	fixture.info.set(AI::kManufacturer, String(manufacturer.c_str()));
	fixture.info.set(AI::kLongFamilyName, String(library.c_str()));
	fixture.info.set(AI::kShortFamilyName, String("Carvel"));
	if(setId)
	{
		char8 digits[33];
		setId->toString(digits);
		fixture.info.set(AI::kRodaridSetGUID, String(digits));
	}
	if(withLocation)
		fixture.textEntry("kpxsoundlocation.txt", "Content\n");
	if(!extras.permissions.empty())
		fixture.textEntry("permissions.txt", extras.permissions + "\n");
	auto lines = [](const std::vector<FUID>& guids) {
		std::string text;
		for(const FUID& id : guids)
			text += guidLine(id) + "\n";
		return text;
	};
	if(!extras.dependencies.empty())
		fixture.textEntry("kpxsounddependencies.txt", lines(extras.dependencies));
	if(!extras.replacements.empty())
		fixture.textEntry("replacements.txt", lines(extras.replacements));
	// The path makes the contents differ from file to file, even between a container and its
	// duplicate with the same GUID.
	fixture.add("Samples/sample.bin", "sample data of " + path);
	return writeContainer(path, fixture);
}

} // namespace

// The first word differs between the four functions, so their ids cannot meet, and the next two
// hold the indexes. The tree uses library numbers 1000, 2000 and 3000 for linked, bank and legacy
// files, so ordinary libraries must stay below 1000.
FUID generatedGUID(int library, int container)
{
	return FUID(0xC0C0C0C0, uint32(library), uint32(container), 1);
}

FUID generatedSetId(int library)
{
	return FUID(0x5E75E75E, uint32(library), 0, 1);
}

FUID generatedDependency(int library, int container)
{
	return FUID(0xDE9E0DE9, uint32(library), uint32(container), 1);
}

FUID generatedReplacement(int library, int container)
{
	return FUID(0x4E91ACE5, uint32(library), uint32(container), 1);
}

bool generateContentTree(const ContentTreeOptions& options, ContentTree& tree)
{
	tree = ContentTree();
	tree.localRodarid = rodaridFolder("SHELFWRIGHT_ROOT");
	tree.userRodarid = rodaridFolder("HOME");
	// Four steps up from "Rodarid" lead back to the root, so this is the folder "Outside" directly
	// below it. It need not exist yet, which weakly_canonical allows while it removes the ".."
	// parts.
	tree.outside = rodaridFolder("SHELFWRIGHT_ROOT") + "/../../../../Outside";
	tree.outside = std::filesystem::weakly_canonical(tree.outside).string();
	std::error_code error;
	for(const std::string& folder : {tree.localRodarid, tree.userRodarid, tree.outside})
		std::filesystem::create_directories(folder, error);
	std::string links = tree.localRodarid + "/KPX Sound - Links";
	std::filesystem::create_directories(links, error);

	bool ok = true;
	for(int i = 0; i < options.libraries; i++)
	{
		// Libraries 0 to 3 come out as local with Maker A, user with Maker A, local with Maker B,
		// and user with Maker A.
		std::string domain = i % 2 == 0 ? tree.localRodarid : tree.userRodarid;
		std::string manufacturer = i % 3 == 2 ? "Maker B" : "Maker A";
		std::string library = "Library " + std::to_string(i);
		FUID setId = generatedSetId(i);
		for(int j = 0; j < options.containersPerLibrary; j++)
		{
			GeneratedContainer item{domain + "/KPX Sound/" + library + "/Part " + std::to_string(j) + ".kpxsound", "",
			                        generatedGUID(i, j), manufacturer, library, setId};
			GeneratedExtras extras;
			if(options.allTextEntries)
				extras = {"DenyRemove", {generatedDependency(i, j)}, {generatedReplacement(i, j)}};
			ok = ok && writeGeneratedContainer(item.path, item.guid, manufacturer, library, &setId, true, extras);
			// Items are listed even after a write has failed, so the lists match the disk just
			// when the function returns true.
			tree.containers.push_back(item);
		}
	}
	// Linked content: its own library, stored outside the scan roots.
	const int linked = options.absoluteLinks + options.relativeLinks;
	for(int k = 0; k < linked; k++)
	{
		FUID setId = generatedSetId(1000);
		std::string name = "Linked " + std::to_string(k) + ".kpxsound";
		GeneratedContainer item{tree.outside + "/" + name, links + "/" + name, generatedGUID(1000, k), "Maker L",
		                        "Linked Library", setId};
		ok = ok && writeGeneratedContainer(item.path, item.guid, item.manufacturer, item.library, &setId, true);
		// The first links are absolute and the rest relative: with one and two asked, k = 0 is
		// absolute, 1 and 2 relative. A relative target starts at the link's own folder, one level
		// below "Rodarid", hence five steps up.
		std::string target = k < options.absoluteLinks ? item.path : "../../../../../Outside/" + name;
		// symlink refuses a name that exists, so generating linked content twice below the same
		// root returns false.
		ok = ok && ::symlink(target.c_str(), item.link.c_str()) == 0;
		tree.containers.push_back(item);
	}
	for(int k = 0; k < options.danglingLinks; k++)
	{
		std::string link = links + "/Gone " + std::to_string(k) + ".kpxsound";
		// The files in "Outside" are named "Linked ...", so a "Gone ..." target does not exist
		// there.
		ok = ok && ::symlink((tree.outside + "/Gone " + std::to_string(k) + ".kpxsound").c_str(), link.c_str()) == 0;
		tree.danglingLinks.push_back(link);
	}
	for(int k = 0; k < options.bankFiles; k++)
	{
		std::string path = tree.localRodarid + "/Banks/Bank " + std::to_string(k) + ".qzb";
		std::filesystem::create_directories(tree.localRodarid + "/Banks", error);
		char8 braced[40];
		generatedGUID(2000, k).toRegistryString(braced);
		ok = ok && writeBankFile(path, bankDescription({{"FriendlyName", "Bank Program " + std::to_string(k)},
		                                                {"ShortName", "Bank " + std::to_string(k)},
		                                                {"GUID", braced}, {"Manufacturer", "Quillmark"}}));
		tree.bankFiles.push_back(path);
	}
	// Each copy repeats the GUID of one container of library 0, so there are at most as many as
	// that library has: five asked with two containers gives two. The maker and library name below
	// must match what the first loop gives library 0.
	for(int k = 0; k < options.duplicates && k < options.containersPerLibrary && options.libraries > 0; k++)
	{
		std::string path = tree.userRodarid + "/Copies/Copy " + std::to_string(k) + ".kpxsound";
		FUID setId = generatedSetId(0);
		ok = ok && writeGeneratedContainer(path, generatedGUID(0, k), "Maker A", "Library 0", &setId, true);
		tree.duplicates.push_back(path);
	}
	for(int k = 0; k < options.legacy; k++)
	{
		GeneratedContainer item{tree.localRodarid + "/Legacy/Old " + std::to_string(k) + ".kpxsound", "",
		                        generatedGUID(3000, k), "Maker A", "Legacy Library", FUID()};
		// The null set id and the missing location entry are what set a legacy container apart;
		// its listed set id is the empty FUID.
		ok = ok && writeGeneratedContainer(item.path, item.guid, item.manufacturer, item.library, nullptr, false);
		tree.containers.push_back(item);
	}
	for(int k = 0; k < options.malformed; k++)
	{
		std::string path = tree.localRodarid + "/Broken/Bad " + std::to_string(k) + ".kpxsound";
		std::filesystem::create_directories(tree.localRodarid + "/Broken", error);
		// Seeds from 1 upwards give each file its own 300 random bytes.
		ok = ok && writeBytes(path, randomBytes(300, uint32(k + 1)));
		tree.malformed.push_back(path);
	}
	return ok;
}

} // namespace Quillmark::LibraryFixtures
