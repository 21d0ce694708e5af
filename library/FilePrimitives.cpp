#include "library/FilePrimitives.h"

#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "files/UniqueFilename.h"
#include "files/fs/FilesystemBase.h"
#include "files/fs/Resolver.h"
#include "library/ApplicationLog.h"
#include "library/HelperClient.h"
#include "library/LibraryChecks.h"
#include "library/ResolvedFolders.h"
#include "platform/host/HostText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace Quillmark::WQD {

namespace {

// A query answered yes; an error counts as no.
bool queryAnsweredYes(const FS::Result<bool>& answer)
{
	return answer && *answer;
}

std::string lowerCasedBytes(std::string text)
{
	for(char& c : text)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

// The names the unique-name algorithm proposes, as bytes: each byte is one unit of its texts, so
// that its work (taking off "-<digits>", adding "-01"), which touches ASCII alone, is done on the
// bytes of the name on disk, whatever they are.
class NameBytesClient : public IUniqueFilenameClient
{
public:
	NameBytesClient(std::string folder, const std::function<bool(const std::string&)>& alsoTaken)
	: folder(std::move(folder)), alsoTaken(alsoTaken)
	{
	}

	static String units(std::string_view bytes)
	{
		std::u16string wide(bytes.begin(), bytes.end());
		for(char16& unit : wide)
			unit = char16(static_cast<unsigned char>(unit));
		return String(wide.c_str(), int32(wide.size()));
	}
	static std::string bytes(const String& candidate, const String& extension)
	{
		std::string name;
		for(uint32 i = 0; i < uint32(candidate.length()); i++)
			name += char(candidate.getChar16(i));
		if(!extension.isEmpty())
			name += '.';
		for(uint32 i = 0; i < uint32(extension.length()); i++)
			name += char(extension.getChar16(i));
		return name;
	}

	// The candidate's name on disk: a numbered one too long for the system is cut before its
	// number, so that a long name still finds a free numbered one.
	static std::string fitted(const String& candidate, const String& extension)
	{
		std::string name = bytes(candidate, extension);
		if(name.size() <= NAME_MAX)
			return name;
		const std::string base = bytes(candidate, String());
		const size_t dash = base.rfind('-');
		const size_t digits = dash == std::string::npos ? 0 : base.size() - dash - 1;
		if(digits == 0 || digits > 19 ||
		   !std::all_of(base.begin() + std::ptrdiff_t(dash) + 1, base.end(), [](char c) { return c >= '0' && c <= '9'; }))
			return name;
		uint64 number = 0;
		for(size_t i = dash + 1; i < base.size(); i++)
			number = number * 10 + uint64(base[i] - '0');
		const std::string cut = numberedFileName(std::string_view(base).substr(0, dash),
		                                         std::string_view(name).substr(base.size()), number);
		return cut.empty() ? name : cut;
	}

	bool exists(const String& candidate, const String& extension) override
	{
		const std::string path = folder + fitted(candidate, extension);
		struct stat info;
		return ::lstat(path.c_str(), &info) == 0 || (alsoTaken && alsoTaken(path));
	}
	bool isLengthValid(const String& candidate, const String& extension) override
	{
		const size_t length = fitted(candidate, extension).size();
		return length > 0 && length <= NAME_MAX && folder.size() + length < size_t(FNPath::kPosixBufferSize);
	}

	const std::string folder;
	const std::function<bool(const std::string&)>& alsoTaken;
};

bool containsLocation(const std::vector<Core::URI>& list, const Core::URI& location)
{
	return std::find(list.begin(), list.end(), location) != list.end();
}

// The content-folder prefixes of the local and the user domain, derived again whenever the
// well-known folders are found anew.
std::vector<std::string> systemFolderPrefixes()
{
	static std::mutex lock;
	static std::vector<std::string> prefixes;
	static uint32 generation = 0;
	static bool built = false;
	std::lock_guard<std::mutex> guard(lock);
	uint32 now = SystemFolders::getCacheGeneration();
	if(!built || generation != now)
	{
		prefixes.clear();
		for(int32 kind : {2, 0, 1})
		{
			std::string prefix = getVendorFolderText(kind);
			// A folder that cannot be had must not make every location a system one.
			if(!prefix.empty())
				prefixes.push_back(prefix);
		}
		generation = now;
		built = true;
	}
	return prefixes;
}

} // namespace

void logFileResult(const std::string& prefix, const Core::URI& location, bool ok)
{
	log(prefix + (ok ? " ok:" : " FAILED:") + logText(location.getFilePath()), 0);
}

bool createDir(const Core::URI& folder)
{
	// Nearly every call finds its folder there (a library's containers share one): the kernel's
	// one look answers that for a plain path, without resolving it component by component.
	if((folder.scheme().empty() || folder.scheme() == "file") && folder.authority().empty() && folder.query().empty())
	{
		std::string text = folder.getFilePath();
		struct stat info;
		if(Core::isAbsolutePath(text) && ::stat(text.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
			return true;
	}
	if(queryAnsweredYes(FS::getFilesystem()->isDirectory(folder)))
		return true;
	bool ok = helperCreateFolder(FNPath(folder.getFilePath(), FPath::kFile));
	logFileResult("  createDir ", folder, ok);
	return ok;
}

bool removeFile(const Core::URI& location)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	if(!queryAnsweredYes(filesystem->isSymlink(location)) && !queryAnsweredYes(filesystem->exists(location)))
		return true;
	bool ok = helperDeleteFile(FNPath(location.getFilePath(), FPath::kFile), false);
	logFileResult("  removeFile ", location, ok);
	return ok;
}

bool trashFile(const Core::URI& location, std::string* reason)
{
	if(!queryAnsweredYes(FS::getFilesystem()->exists(location)))
		return true;
	// Trashed again it would only move within the trash under another name.
	if(liesInTrash(location.getFilePath()))
	{
		log("  trashFile  already in a trash, left where it is:" + logText(location.getFilePath()), 0);
		return true;
	}
	bool ok = helperTrashFile(FNPath(location.getFilePath(), FPath::kFile), reason);
	logFileResult("  trashFile ", location, ok);
	return ok;
}

bool liesInTrash(std::string_view path)
{
	// The folder names on the way, each followed by something below it.
	std::vector<std::string_view> names;
	for(size_t start = 0; start <= path.size();)
	{
		size_t slash = path.find('/', start);
		if(slash == std::string_view::npos)
			slash = path.size();
		if(slash > start)
			names.push_back(path.substr(start, slash - start));
		start = slash + 1;
	}
	auto isNumber = [](std::string_view text) {
		return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
	};
	constexpr std::string_view volumeTrash = ".Trash-";
	for(size_t i = 0; i + 1 < names.size(); i++)
	{
		const std::string_view name = names[i];
		if(name.size() > volumeTrash.size() && name.substr(0, volumeTrash.size()) == volumeTrash &&
		   isNumber(name.substr(volumeTrash.size())))
			return true;
		if(name == ".Trash" && i + 2 < names.size() && isNumber(names[i + 1]))
			return true;
		if(name == ".local" && i + 3 < names.size() && names[i + 1] == "share" && names[i + 2] == "Trash")
			return true;
	}
	return false;
}

bool followSymbolicLinks(Core::URI& location, ResolvedFolders* folders)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	bool reachedTarget = false;
	for(int step = 0; step < 9 && !reachedTarget; step++)
	{
		FS::Result<Core::Path> target = filesystem->readSymlink(location);
		if(!target)
			return false;
		std::string text = target->text();
		// A relative target names a place beside the link, wherever the program runs.
		if(!Core::isAbsolutePath(text))
			text = std::string(Core::parentPath(location.getFilePath())) + "/" + text;
		location = Core::URI::fromPath(text);
		FS::Result<bool> isLink = filesystem->isSymlink(location);
		reachedTarget = isLink && !*isLink;
	}
	if(reachedTarget && folders)
	{
		// The last look found the target there and no link: its real path is its folder's real
		// path and its name, and it exists. A name that is no plain one ("." or "..", none after
		// a final slash) is resolved whole below.
		std::string path = location.getFilePath();
		size_t slash = path.rfind('/');
		std::string_view name = slash == std::string::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
		if(!name.empty() && name != "." && name != "..")
		{
			const std::string& folder = folders->realFolder(slash == 0 ? std::string("/") : path.substr(0, slash));
			// What getRealPath refuses, the whole path's resolution would have refused too.
			if(folder.empty())
				return false;
			std::string real = (folder == "/" ? std::string() : folder) + "/" + std::string(name);
			// Longer than the system takes, it names nothing that could be opened.
			if(real.size() >= PATH_MAX)
				return false;
			location = Core::URI::fromPath(real);
			return true;
		}
	}
	std::string real = getRealPath(location.getFilePath());
	if(real.empty())
		return false;
	location = Core::URI::fromPath(real);
	return reachedTarget && queryAnsweredYes(filesystem->exists(location));
}

bool collectRodaridFiles(const Core::URI& location, std::vector<Core::URI>& folders, const std::vector<Core::URI>* leaveOut)
{
	FS::IFilesystem* filesystem = FS::getFilesystem();
	if(queryAnsweredYes(filesystem->isSymlink(location)))
	{
		Core::URI target = location;
		if(!followSymbolicLinks(target))
			return false;
		return collectRodaridFiles(target, folders, leaveOut);
	}
	if(queryAnsweredYes(filesystem->isDirectory(location)))
	{
		if(!containsLocation(folders, location) && !(leaveOut && containsLocation(*leaveOut, location)))
			folders.push_back(location);
		return true;
	}
	if(queryAnsweredYes(filesystem->isRegularFile(location)))
	{
		std::string extension = lowerCasedBytes(fileExtension(location.path()));
		if(extension == "kpxsound" || extension == "qzb")
			return collectRodaridFiles(Core::uriWithPath(location, Core::parentPath(location.path())), folders, leaveOut);
	}
	return false;
}

std::string pathLengthProblem(size_t pathBytes)
{
	if(pathBytes < size_t(PATH_MAX))
		return std::string();
	return std::to_string(pathBytes) + " bytes, more than the " + std::to_string(PATH_MAX - 1) + " the system takes";
}

std::string nameLengthProblem(size_t nameBytes)
{
	if(nameBytes <= size_t(NAME_MAX))
		return std::string();
	return std::to_string(nameBytes) + " bytes, more than the " + std::to_string(NAME_MAX) + " the system takes";
}

std::string pathBytes(const FPath& path)
{
	std::string bytes = FNPath(path).getPosixText();
	return bytes.empty() ? path.getText8() : bytes;
}

std::string numberedFileName(std::string_view stem, std::string_view extension, uint64 number)
{
	char suffix[32];
	std::snprintf(suffix, sizeof suffix, "-%02llu", static_cast<unsigned long long>(number));
	const size_t tail = std::strlen(suffix) + extension.size();
	if(tail >= NAME_MAX)
		return std::string();
	// Cut, where it must be, at the start of the character the cut falls in.
	std::string name(stem.substr(0, Host::utf8CutPoint(stem, std::min(stem.size(), size_t(NAME_MAX) - tail))));
	name += suffix;
	name += extension;
	return name;
}

std::string uniqueFreePath(const std::string& path, const std::function<bool(const std::string&)>& alsoTaken)
{
	const size_t slash = path.rfind('/');
	const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
	if(name.empty())
		return std::string();
	// The extension behind the last dot, as a registration's link name splits it.
	const size_t dot = name.rfind('.');
	const bool split = dot != std::string::npos && dot != 0;
	NameBytesClient client(path.substr(0, path.size() - name.size()), alsoTaken);
	UniqueFilenameAlgorithm algorithm(1);
	String chosen;
	const String extension = split ? NameBytesClient::units(std::string_view(name).substr(dot + 1)) : String();
	if(!algorithm.makeUnique(client, NameBytesClient::units(split ? std::string_view(name).substr(0, dot) : name), extension,
	                         chosen))
		return std::string();
	return client.folder + NameBytesClient::fitted(chosen, extension);
}

std::string fileExtension(std::string_view path)
{
	Core::StringView extension = Core::pathExtension(Core::StringView(path));
	if(extension.empty())
		return std::string();
	return std::string(extension.view().substr(1));
}

bool isTemporaryLocation(const FPath& path)
{
	std::string text = nativePathText(path);
	Core::URI uri = text.empty() ? Core::URI() : Core::URI::fromPath(text);
	FS::FilesystemBase* local = FS::getLocalFilesystem();
	if(!local)
		return true;
	std::string lowerPath = lowerCasedBytes(uri.path());
	std::string volume;
	if(FS::Result<std::vector<Core::Path>> volumes = local->volumes())
	{
		for(const Core::Path& candidate : *volumes)
		{
			const std::string& root = candidate.text();
			if(root.size() > volume.size() && lowerPath.compare(0, root.size(), lowerCasedBytes(root)) == 0)
				volume = root;
		}
	}
	FS::Result<FS::VolumeInfo> info = local->volumeInfo(Core::Path(volume));
	if(!info || info->ejectable || info->removable || info->kind != FS::VolumeKind::Disk)
		return true;
	std::string lowerText = lowerCasedBytes(uri.toString());
	for(const char* part : {"/tmp/", "/temp/", "/cache/", "/download/", "/downloads/", "/inetcache/"})
		if(lowerText.find(part) != std::string::npos)
			return true;
	return false;
}

bool isSameOrInside(const FPath& path, const FPath& folder)
{
	return path.isDescendantOf(folder) || path.isEqual(&folder);
}

bool getSystemFolderKind(const Core::URI& location)
{
	std::string text = lowerCasedBytes(Core::toForwardSlashes(location.toString()));
	for(const std::string& prefix : systemFolderPrefixes())
		if(text.compare(0, prefix.size(), prefix) == 0)
			return true;
	return false;
}

} // namespace Quillmark::WQD
