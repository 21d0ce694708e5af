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
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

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
	if(!stream)
		return "<none>";
	std::string text;
	char buffer[65536];
	for(int64 n; (n = stream->readRaw(buffer, sizeof buffer)) > 0;)
		text.append(buffer, static_cast<size_t>(n));
	stream->release();
	return text;
}

ScratchRoot::ScratchRoot()
{
	char pattern[] = "/tmp/sw-library-XXXXXX";
	const char* made = ::mkdtemp(pattern);
	folder = made ? made : "";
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
	std::error_code error;
	if(!folder.empty())
		std::filesystem::remove_all(folder, error);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
	::getrlimit(RLIMIT_FSIZE, &saved);
	previous = std::signal(SIGXFSZ, SIG_IGN);
	rlimit limit = saved;
	limit.rlim_cur = bytes;
	::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
	::setrlimit(RLIMIT_FSIZE, &saved);
	std::signal(SIGXFSZ, previous);
}

std::string zlibPacked(const std::string& plain, int level)
{
	uLongf size = compressBound(static_cast<uLong>(plain.size()));
	std::string packed(size, '\0');
	if(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
	             static_cast<uLong>(plain.size()), level) != Z_OK)
		return std::string();
	packed.resize(size);
	return packed;
}

std::string dictionaryPacked(const std::string& plain)
{
	z_stream stream{};
	if(deflateInit(&stream, 6) != Z_OK)
		return std::string();
	const char dictionary[] = "piano string bank";
	deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary), sizeof dictionary - 1);
	std::string out(compressBound(static_cast<uLong>(plain.size())) + 16, '\0');
	stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
	stream.avail_in = static_cast<uInt>(plain.size());
	stream.next_out = reinterpret_cast<Bytef*>(out.data());
	stream.avail_out = static_cast<uInt>(out.size());
	int result = deflate(&stream, Z_FINISH);
	out.resize(stream.total_out);
	deflateEnd(&stream);
	return result == Z_STREAM_END ? out : std::string();
}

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

std::string infoDocument(QuMedia::ArchiveInfo& info)
{
	auto* stream = new FMemoryStream;
	std::string text;
	if(info.saveToStream(stream))
		text.assign(reinterpret_cast<const char*>(stream->getData()), static_cast<size_t>(stream->getSize()));
	stream->release();
	return text;
}

ContainerFixture& ContainerFixture::textEntry(const std::string& name, const std::string& text, bool compressed)
{
	return add(".quillmark/" + name, text, compressed);
}

ContainerFixture& ContainerFixture::add(const std::string& path, const std::string& data, bool compressed)
{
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
	int32 flags = node->getNodeFlags() & ~FResourceEntry::kStoreUncompressed;
	node->setNodeFlags(entry.compressed ? flags : flags | FResourceEntry::kStoreUncompressed);
	auto* source = new FMemoryStream;
	source->writeRaw(entry.data.data(), static_cast<int64>(entry.data.size()));
	source->rewind();
	bool ok = archive.writeEntryData(source, node, nullptr);
	source->release();
	return ok && ((node->getFlags() & FResourceEntry::kCompressed) != 0) == entry.compressed;
}

} // namespace

bool writeContainer(const std::string& path, const ContainerFixture& fixture)
{
	auto* archive = new FResourceArchive(path);
	bool ok = fixture.withEngine ? archive->writeHeader(FResourceArchive::kUseEngine, &fixture.engineId)
	                             : archive->writeHeader(0, nullptr);
	QuMedia::ArchiveInfo info(fixture.info);
	std::string document = infoDocument(info);
	if(fixture.infoEntries == InfoEntries::kInfoXml || fixture.infoEntries == InfoEntries::kBoth)
		ok = ok && addFixtureEntry(*archive, {".quillmark/archive_info.xml", document});
	if(fixture.infoEntries == InfoEntries::kArchiveXml || fixture.infoEntries == InfoEntries::kBoth)
		ok = ok && addFixtureEntry(*archive, {".quillmark/archive.xml", document});
	for(const Entry& entry : fixture.entries)
		ok = ok && addFixtureEntry(*archive, entry);
	ok = ok && archive->writeTrailer();
	archive->release();
	return ok;
}

namespace {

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
	info = ArchiveInfo();
	FUID guid = seedGUID(container.guid);
	for(int i = 0; container.serial && i < 4; i++)
		guid.bytes()[12 + i] = static_cast<uint8>(container.serial >> (24 - 8 * i));
	info.setGUID(guid);
	info.set(ArchiveInfo::kArchiveInfoVersion, String("4"));
	info.set(ArchiveInfo::kVersion, String(container.version.c_str()));
	info.set(ArchiveInfo::kShortName, String(container.library.c_str(), kCP_UTF8, -1, true));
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
	if(!container.replaces.empty())
		fixture.textEntry("replacements.txt", guidLines(container.replaces));
	if(!container.dependsOn.empty())
		fixture.textEntry("kpxsounddependencies.txt", guidLines(container.dependsOn));
	if(!container.permissions.empty())
		fixture.textEntry("permissions.txt", container.permissions);
	fixture.add("content.bin", randomBytes(container.payload, container.guid));
	return writeContainer(path, fixture);
}

} // namespace Quillmark::LibraryFixtures
