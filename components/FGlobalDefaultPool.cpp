/*
 * Loads and saves the groups of default settings, either in one "Defaults" file or, when perGroup
 * is set, in a folder with a file per group named by a digest of the group's name. load() prepares
 * the pool, loadDefaults() fetches a single group when asked, and finishLoading() applies the auto
 * savers and opens the way for save(), which refuses to write before that. Files of the folder
 * form are written through writeFileWhole(), which replaces a file in one step. Hooks and
 * callbacks belong to the whole process, not to one pool.
 */
#include "components/FGlobalDefaultPool.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "archive/Leftovers.h"
#include "base/ClassFactory.h"
#include "core/System.h"
#include "files/FMemoryStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "platform/host/HostLibrary.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace Quillmark {

namespace fs = std::filesystem;

namespace {

// The digest library is loaded when a group's file is first named, not with the program: most
// runs name none, and loading it cost every start about a millisecond.
struct DigestFunctions
{
	decltype(&EVP_Digest) digest = nullptr;
	decltype(&EVP_md5) md5 = nullptr;
};

// Null when the library or one of its functions cannot be had.
const DigestFunctions* digestFunctions()
{
	// The result is kept in a static, so a failed lookup is remembered and not repeated. The
	// language runs this initialiser once even when several threads arrive together.
	static const DigestFunctions* const loaded = []() -> const DigestFunctions* {
		void* library = Host::openLibrary(SW_CRYPTO_LIBRARY);
		if(!library)
			return nullptr;
		// Static because its address outlives the lambda.
		static DigestFunctions functions;
		functions.digest = reinterpret_cast<decltype(&EVP_Digest)>(Host::findSymbol(library, "EVP_Digest"));
		functions.md5 = reinterpret_cast<decltype(&EVP_md5)>(Host::findSymbol(library, "EVP_md5"));
		if(!functions.digest || !functions.md5)
			return nullptr;
		return &functions;
	}();
	return loaded;
}

const char8* const kMarkerGroup = "FGlobalDefaultPool";
const char8* const kMarker = "Preferences extraced";

// The list lives inside a function so that it exists at the first call, even when another source
// file registers a callback while its own statics are being set up.
std::vector<FGlobalDefaultPool::Callback>& loadCallbacks()
{
	static std::vector<FGlobalDefaultPool::Callback> callbacks;
	return callbacks;
}

std::vector<FGlobalDefaultPool::Callback>& saveCallbacks()
{
	static std::vector<FGlobalDefaultPool::Callback> callbacks;
	return callbacks;
}

FGlobalDefaultPool::LoadHook gLoadHook = nullptr;
FGlobalDefaultPool::SaveHook gSaveHook = nullptr;

FUnknown* createGlobalPoolInterface()
{
	return static_cast<IDefaultPool3*>(&FGlobalDefaultPool::instance());
}

FUnknown* createPlugDefaults()
{
	return static_cast<IPlugDefaults*>(new FPlugDefaults);
}

// The three pool interfaces all lead to the one shared instance, whereas createPlugDefaults()
// makes a new object at each call.
MetaClass poolClass(nullptr, createGlobalPoolInterface, &IDefaultPool::iid);
MetaClass pool2Class(nullptr, createGlobalPoolInterface, &IDefaultPool2::iid);
MetaClass pool3Class(nullptr, createGlobalPoolInterface, &IDefaultPool3::iid);
MetaClass plugDefaultsClass(nullptr, createPlugDefaults, &IPlugDefaults::iid);

std::string joinPath(const std::string& folder, const std::string& name)
{
	// Without this an unknown settings folder would turn "Defaults" into "/Defaults", a path at
	// the root of the disk.
	if(folder.empty())
		return std::string();
	return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A settings file's temporary is its path followed by this and the id of the writing process.
const char8* const kTemporaryMark = ".tmp";

void removeStaleTemporaries(const std::string& path)
{
	fs::path file(path);
	std::string folder = file.parent_path().string();
	// A bare file name has an empty parent path, which means the current folder.
	Leftovers::removeStale(folder.empty() ? "." : folder, file.filename().string() + kTemporaryMark, "");
}

// A whole file as a memory stream (one reference for the caller), or null.
FMemoryStream* readFile(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	if(!file)
		return nullptr;
	std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	if(file.bad())
		return nullptr;
	auto* stream = new FMemoryStream;
	if(!data.empty())
		stream->writeRaw(data.data(), static_cast<int64>(data.size()));
	stream->rewind();
	return stream;
}

} // namespace

FGlobalDefaultPool& FGlobalDefaultPool::instance()
{
	static FGlobalDefaultPool pool;
	return pool;
}

FGlobalDefaultPool::FGlobalDefaultPool() = default;

FGlobalDefaultPool::FGlobalDefaultPool(const FGlobalDefaultPool& other)
: FDefaultPool(other), perGroup(other.perGroup), loaded(other.loaded), preferencesToExtract(other.preferencesToExtract)
{
}

FGlobalDefaultPool::~FGlobalDefaultPool() = default;

void FGlobalDefaultPool::addLoadCallback(Callback callback)
{
	// Null is dropped here because finishLoading() calls the entries without checking them.
	if(callback)
		loadCallbacks().push_back(callback);
}

void FGlobalDefaultPool::addSaveCallback(Callback callback)
{
	if(callback)
		saveCallbacks().push_back(callback);
}

void FGlobalDefaultPool::setLoadHook(LoadHook hook)
{
	gLoadHook = hook;
}

void FGlobalDefaultPool::setSaveHook(SaveHook hook)
{
	gSaveHook = hook;
}

// Gives the 16 bytes of the MD5 digest as 32 upper-case digits, so a group name may hold
// characters that a file name cannot. The result must stay the same for a given name, or files
// already saved would no longer be found. Null counts as the empty name; an empty result means
// that no digest could be made.
std::string FGlobalDefaultPool::groupFileName(const char8* name)
{
	std::string text = name ? name : "";
	const DigestFunctions* evp = digestFunctions();
	unsigned char digest[EVP_MAX_MD_SIZE];
	unsigned int length = 0;
	if(!evp || evp->digest(text.data(), text.size(), digest, &length, evp->md5(), nullptr) != 1)
		return std::string();
	static const char8 digits[] = "0123456789ABCDEF";
	std::string hex;
	for(unsigned int i = 0; i < length; i++)
	{
		hex.push_back(digits[digest[i] >> 4]);
		hex.push_back(digits[digest[i] & 0x0F]);
	}
	return hex;
}

std::string FGlobalDefaultPool::settingsFolder()
{
	return System::getAppName().preferencesFolder;
}

std::string FGlobalDefaultPool::groupFolder()
{
	return joinPath(settingsFolder(), "Defaults");
}

bool FGlobalDefaultPool::loadSingleFile()
{
	if(FXmlArchive::loadFromFile(u"Defaults", "Defaults", this))
		return true;
	// A file that is there but cannot be read is kept aside, as the user preferences are, so
	// that the next save does not overwrite what may still be recovered by hand.
	if(FXmlArchive::fileExists(u"Defaults"))
	{
		// An earlier unreadable file makes way for the new one, so one at most is kept.
		FXmlArchive::deleteFile(u"Defaults_unreadable");
		const bool moved = FXmlArchive::renameFile(u"Defaults", u"Defaults_unreadable.xml");
		std::fprintf(stderr, moved ? "The defaults could not be read; the file is kept as \"Defaults_unreadable.xml\".\n"
		                           : "The defaults could not be read, nor moved aside.\n");
	}
	return false;
}

bool FGlobalDefaultPool::load()
{
	// A hook that answers false stops the load before any file is touched, and the pool records
	// the veto.
	if(gLoadHook && !gLoadHook(this))
	{
		setLoadingVetoed(true);
		return false;
	}
	std::error_code error;
	if(perGroup)
	{
		std::string folder = groupFolder();
		// The folder's presence is enough for success, even with no files in it, because
		// loadDefaults() reads the groups later, one at a time.
		if(!folder.empty() && fs::is_directory(folder, error))
		{
			std::string saverFile = joinPath(folder, "AutoSaver.xml");
			if(FMemoryStream* stream = readFile(saverFile))
			{
				IPtr<FAttributes> savers(new FAttributes, false);
				FXmlArchive archive(stream, FXmlArchive::kRead);
				// The savers are only put aside here; finishLoading() applies them.
				if(archive.readAttributes("AutoSaver", *savers))
					setPendingAutoSaverAttributes(savers);
				stream->release();
			}
			return true;
		}
		// Migration from the single file.
		preferencesToExtract = loadSingleFile() ? 1 : 0;
		// A marker in the old file says that its preferences have been extracted already, so they
		// are not asked for again.
		if(FDefaults* marker = findDefaults(kMarkerGroup))
			if(marker->contains(kMarker))
				preferencesToExtract = 0;
		return preferencesToExtract != 0;
	}
	bool read = loadSingleFile();
	if(read)
	{
		// This check must come before the marker is set below. A file that was read and lacks the
		// marker still has preferences to extract.
		FDefaults* marker = getDefaults(kMarkerGroup);
		if(marker && !marker->contains(kMarker))
			preferencesToExtract = 1;
	}
	// Set even when no file was read. Otherwise a pool that starts empty would, once saved and
	// loaded again, look like an old file with preferences to extract.
	if(FDefaults* marker = getDefaults(kMarkerGroup))
		marker->setInt(kMarker, 1);
	return read;
}

FDefaults* FGlobalDefaultPool::loadDefaults(const char8* name)
{
	if(!perGroup || !name || !*name)
		return nullptr;
	// Without the digest no group's file can be named: the group is not read, rather than one
	// file taken for every group.
	const std::string file = groupFileName(name);
	if(file.empty())
		return nullptr;
	std::string path = joinPath(groupFolder(), file + ".xml");
	if(!path.empty())
		removeStaleTemporaries(path);
	FMemoryStream* stream = path.empty() ? nullptr : readFile(path);
	if(!stream)
		return nullptr;
	FDefaults* group = new FDefaults(name, 0);
	bool read = FXmlArchive::loadObject(stream, "Defaults", group);
	stream->release();
	// A group that was only partly read is given up, so the caller gets a complete group or null.
	if(!read)
	{
		group->release();
		return nullptr;
	}
	return group;
}

bool FGlobalDefaultPool::finishLoading()
{
	if(FAttributes* pending = getPendingAutoSaverAttributes())
	{
		// Holds a reference of its own, so the attributes stay alive while they are applied.
		IPtr<FAttributes> keep(pending);
		applyAttributes(*pending);
	}
	// Runs by index and asks for the size each time, because a callback may register another one.
	// That could move the vector's storage and make an iterator invalid; the added callback is run
	// as well.
	for(size_t i = 0; i < loadCallbacks().size(); i++)
		loadCallbacks()[i]();
	// Set after the callbacks, so during the first load a save() called from one of them writes
	// nothing.
	loaded = 1;
	setPendingAutoSaverAttributes(nullptr);
	return true;
}

bool FGlobalDefaultPool::writeFileWhole(const std::string& path, CmObject* object, FAttributes* tree,
                                        const char8* rootName)
{
	// The whole XML is built in memory first, so a failure to build it leaves the disk untouched.
	// An object takes precedence over a tree; with neither, the answer is false.
	IPtr<FMemoryStream> stream(new FMemoryStream, false);
	bool written = false;
	if(object)
		written = FXmlArchive::saveObject(stream, rootName, object);
	else if(tree)
	{
		FXmlArchive archive(stream, FXmlArchive::kWrite);
		written = archive.writeAttributes(rootName, *tree);
	}
	if(!written)
		return false;
	// Written beside the file, put on the disk and renamed over it, so that neither a failed
	// write nor a crash leaves less than the previous file whole. The temporary names this
	// process, so that one a killed process left behind is removed by the next write.
	std::string folder = fs::path(path).parent_path().string();
	removeStaleTemporaries(path);
	std::string temporary = path + Leftovers::nameFor(kTemporaryMark, "");
	int handle = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
	if(handle < 0)
		return false;
	const auto* bytes = stream->getData();
	int64 left = stream->getSize();
	bool ok = true;
	while(ok && left > 0)
	{
		// write() may take less than it was offered. If 4096 of 10000 bytes are taken, the next
		// round offers the remaining 5904. A call interrupted by a signal is repeated, while a
		// count of 0 ends the loop as a failure instead of running forever.
		ssize_t count = ::write(handle, bytes, static_cast<size_t>(left));
		if(count < 0 && errno == EINTR)
			continue;
		ok = count > 0;
		if(ok)
		{
			bytes += count;
			left -= count;
		}
	}
	// The system calls stand to the left of "&&" so that they run even after a failed write; the
	// handle has to be closed either way.
	ok = ::fsync(handle) == 0 && ok;
	ok = ::close(handle) == 0 && ok;
	// The temporary lies in the same folder, so the rename stays within one file system and swaps
	// the files in one step. On failure the temporary is removed and the old file remains.
	if(!ok || std::rename(temporary.c_str(), path.c_str()) != 0)
	{
		std::remove(temporary.c_str());
		return false;
	}
	// The new name is an entry of the folder, so the folder is synced as well to make the rename
	// last through a crash. A failure here is not reported, as the file is already in place.
	int folderHandle = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(folderHandle >= 0)
	{
		::fsync(folderHandle);
		::close(folderHandle);
	}
	return true;
}

bool FGlobalDefaultPool::savePerGroup()
{
	std::string folder = groupFolder();
	std::error_code error;
	// Without the digest no group's file can be named: nothing is written, and the settings
	// stay where they are.
	if(!digestFunctions())
		return false;
	// create_directories() also answers false for a folder that exists, so that case is asked
	// first.
	if(folder.empty() || (!fs::is_directory(folder, error) && !fs::create_directories(folder, error)))
		return false;
	forEachGroup([&](FDefaults* group) {
		if(!group->isEmpty())
			writeFileWhole(joinPath(folder, groupFileName(group->getName()) + ".xml"), group, nullptr, "Defaults");
	});
	// If its file stayed, loadDefaults() would bring a removed group back at the next request.
	for(const std::string& name : getRemovedNames())
		fs::remove(joinPath(folder, groupFileName(name.c_str()) + ".xml"), error);
	if(FXmlArchive::fileExists(u"Defaults"))
		FXmlArchive::deleteFile(u"Defaults");
	if(!autoSavers.empty())
		if(FAttributes* savers = writeAutoSavers())
		{
			// This name cannot meet a group's file, whose name consists of 32 hexadecimal digits.
			writeFileWhole(joinPath(folder, "AutoSaver.xml"), nullptr, savers, "AutoSaver");
			savers->release();
		}
	return true;
}

bool FGlobalDefaultPool::save(bool runCallbacks)
{
	// Keeps a pool that has not finished loading from overwriting the stored settings.
	if(!loaded)
		return false;
	// The callbacks come before the hook and the writing, so values they put into the pool are
	// still saved.
	if(runCallbacks)
		for(size_t i = 0; i < saveCallbacks().size(); i++)
			saveCallbacks()[i]();
	// A hook that answers false prevents the writing, yet the caller is told true.
	if(gSaveHook && !gSaveHook())
		return true;
	if(perGroup)
		savePerGroup();
	else
		FXmlArchive::saveToFile(u"Defaults", "Defaults", this, false);
	return true;
}

bool FGlobalDefaultPool::moveToTrash()
{
	// The single file is merely renamed, while the folder goes to the trash of the file system
	// object.
	if(!perGroup)
		return FXmlArchive::renameFile(u"Defaults", u"Defaults (Trashed).xml");
	FNFileSystem* files = FNFileSystem::instance();
	if(!files)
		return false;
	FNPath folder(groupFolder(), FPath::kFolder);
	return files->moveToTrash(&folder);
}

bool FGlobalDefaultPool::makeBackup()
{
	if(!perGroup)
		return FXmlArchive::backupFile(u"Defaults");
	std::string folder = groupFolder();
	std::string backup = folder + " (Backup)";
	std::error_code error;
	if(folder.empty())
		return false;
	// An older backup goes to the trash if possible and is deleted for good only if that fails.
	if(fs::is_directory(backup, error))
	{
		FNFileSystem* files = FNFileSystem::instance();
		FNPath backupPath(backup, FPath::kFolder);
		if(!files || !files->moveToTrash(&backupPath))
			fs::remove_all(backup, error);
	}
	// Answers false when the folder still exists, so a backup that could not be cleared away stops
	// the work here and old and new files do not mix.
	if(!fs::create_directories(backup, error))
		return false;
	fs::copy(folder, backup, fs::copy_options::recursive, error);
	return !error;
}

bool FGlobalDefaultPool::restoreBackup()
{
	if(!perGroup)
		return FXmlArchive::restoreBackup(u"Defaults");
	std::string folder = groupFolder();
	std::string backup = folder + " (Backup)";
	std::error_code error;
	// The backup must be there before the present folder is given up below.
	if(folder.empty() || !fs::is_directory(backup, error))
		return false;
	if(fs::is_directory(folder, error))
	{
		FNFileSystem* files = FNFileSystem::instance();
		FNPath folderPath(folder, FPath::kFolder);
		if(!files || !files->moveToTrash(&folderPath))
			fs::remove_all(folder, error);
	}
	if(!fs::create_directories(folder, error))
		return false;
	fs::copy(backup, folder, fs::copy_options::recursive, error);
	if(error)
		return false;
	// A restored backup is used up. A failed copy has returned above and leaves the backup in
	// place. When only this removal fails, the answer is false although the settings are back.
	fs::remove_all(backup, error);
	return !error;
}

tresult FPlugDefaults::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IPlugDefaults::iid)
	{
		// The caller receives a reference of its own and must release it. Other identifiers go to
		// the base class.
		addRef();
		*obj = static_cast<IPlugDefaults*>(this);
		return ResultOk;
	}
	return FDefaultPool::queryInterface(iid, obj);
}

bool FPlugDefaults::load(const char16* fileName, const char8* rootName)
{
	// A null file name answers false without asking the archive. These pools use a single file
	// named by the caller, with none of the hooks or callbacks above.
	return fileName && FXmlArchive::loadFromFile(fileName, rootName, this);
}

bool FPlugDefaults::save(const char16* fileName, const char8* rootName)
{
	return fileName && FXmlArchive::saveToFile(fileName, rootName, this, false);
}

} // namespace Quillmark
