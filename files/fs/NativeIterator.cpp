#include "files/fs/NativeIterator.h"

#include "files/fs/NativeFilesystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace Quillmark::FS::Detail {

namespace {

std::string joined(const std::string& folder, const char* name)
{
	if(!folder.empty() && folder.back() == '/')
		return folder + name;
	return folder + "/" + name;
}

std::string resolvedText(const std::string& path)
{
	char resolved[PATH_MAX];
	return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

FileType typeOf(unsigned char type)
{
	switch(type)
	{
		case DT_REG: return FileType::regular;
		case DT_DIR: return FileType::directory;
		case DT_LNK: return FileType::symlink;
		case DT_SOCK: return FileType::socket;
		case DT_BLK: return FileType::block;
		case DT_CHR: return FileType::character;
		default: return FileType::unknown;
	}
}

unsigned char typeByStat(const std::string& path)
{
	struct stat info;
	if(::lstat(path.c_str(), &info) != 0)
		return DT_UNKNOWN;
	if(S_ISREG(info.st_mode))
		return DT_REG;
	if(S_ISDIR(info.st_mode))
		return DT_DIR;
	if(S_ISLNK(info.st_mode))
		return DT_LNK;
	if(S_ISSOCK(info.st_mode))
		return DT_SOCK;
	if(S_ISBLK(info.st_mode))
		return DT_BLK;
	if(S_ISCHR(info.st_mode))
		return DT_CHR;
	return DT_FIFO;
}

Error platformError(int error)
{
	return systemError(error, std::strerror(error));
}

} // namespace

struct Iterator::Folder
{
	DIR* listing = nullptr;
	std::string path;     // as the entries report it
	std::string resolved; // links resolved, to recognise a folder reached twice
};

// One listing of a folder (with its tree when recursive): the open folders from the top one
// down to the one being read.
struct Iterator::Enumerator
{
	std::vector<Folder> folders;
	int openError = 0; // the top folder could not be opened: reported on the first step

	~Enumerator()
	{
		for(Folder& folder : folders)
			::closedir(folder.listing);
	}
};

Iterator::Iterator(const Core::String& path, IterationOption options)
    : recursive(hasOption(options, IterationOption::recursive)),
      followSymlinks(hasOption(options, IterationOption::followSymlinks)),
      skipErrors(hasOption(options, IterationOption::skipErrors))
{
	if(!path.empty())
		push(path);
}

Iterator::~Iterator() = default;

const Result<DirectoryEntry>& Iterator::current() const
{
	return entry;
}

void Iterator::push(const std::string& path)
{
	auto enumerator = std::make_unique<Enumerator>();
	// The resolved path only tells link cycles apart: a listing that follows no links, of which a
	// walk may open one per folder, spares the look-up of every folder above.
	if(DIR* listing = ::opendir(path.c_str()))
		enumerator->folders.push_back({listing, path, followSymlinks ? resolvedText(path) : std::string()});
	else
		enumerator->openError = errno ? errno : EIO;
	enumerators.push_back(std::move(enumerator));
}

bool Iterator::isBeingListed(const std::string& resolved) const
{
	for(const auto& enumerator : enumerators)
		for(const Folder& folder : enumerator->folders)
			if(folder.resolved == resolved)
				return true;
	return false;
}

void Iterator::fail(int error)
{
	entry = platformError(error);
}

bool Iterator::next(Enumerator& enumerator, DirectoryEntry& item)
{
	if(enumerator.openError)
	{
		fail(enumerator.openError);
		enumerator.openError = 0;
		return false;
	}
	while(!enumerator.folders.empty())
	{
		Folder& top = enumerator.folders.back();
		errno = 0;
		dirent* found = ::readdir(top.listing);
		if(!found)
		{
			int error = errno;
			::closedir(top.listing);
			enumerator.folders.pop_back();
			if(error)
			{
				fail(error);
				return false;
			}
			continue;
		}
		const char* name = found->d_name;
		if(name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])))
			continue;
		std::string path = joined(top.path, name);
		unsigned char type = found->d_type == DT_UNKNOWN ? typeByStat(path) : found->d_type;
		item.path.setText(path);
		item.type = typeOf(type);
		item.folderHandle = ::dirfd(top.listing);
		if(recursive && type == DT_DIR)
		{
			// Opened now, so that a folder that cannot be read fails in the step that returns it.
			if(DIR* listing = ::opendir(path.c_str()))
			{
				std::string resolved = followSymlinks ? joined(top.resolved, name) : std::string();
				enumerator.folders.push_back({listing, std::move(path), std::move(resolved)});
			}
			else
				fail(errno ? errno : EIO);
		}
		return true;
	}
	return false;
}

void Iterator::increment()
{
	if(entry.hasError())
		return;
	while(true)
	{
		if(enumerators.empty())
		{
			entry = DirectoryEntry();
			return;
		}
		DirectoryEntry item;
		bool found = next(*enumerators.back(), item);
		if(entry.hasError())
		{
			if(!skipErrors)
				return;
			entry = DirectoryEntry(); // the item of the failed step is not reported
			continue;
		}
		if(found)
		{
			entry = std::move(item);
			if(followSymlinks && entry->type == FileType::symlink)
				followLink();
			return;
		}
		enumerators.pop_back();
	}
}

void Iterator::followLink()
{
	const NativeFilesystem& filesystem = NativeFilesystem::instance();
	const std::string linkPath = entry->path.text();
	Result<Core::Path> target = filesystem.readSymlink(entry->path);
	if(!target)
	{
		entry = target.error();
		return;
	}
	// A relative target is taken from the link's own folder, as the system does.
	std::string text = target->text();
	if(text.empty())
		return;
	if(text[0] != '/')
	{
		size_t slash = linkPath.find_last_of('/');
		text = slash == std::string::npos ? text : linkPath.substr(0, slash + 1) + text;
	}
	Result<FileType> kind = filesystem.status(Core::Path(text), true);
	if(!kind || *kind != FileType::directory)
		return;
	if(enumerators.size() >= kMaxLinkDepth || isBeingListed(resolvedText(text)))
		return;
	push(text);
}

} // namespace Quillmark::FS::Detail
