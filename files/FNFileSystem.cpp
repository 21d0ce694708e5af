#include "files/FNFileSystem.h"

#include "files/FNFileIterator.h"
#include "files/FNPath.h"
#include "files/FUrl.h"
#include "platform/host/HostFiles.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(FNFileSystem, FFileSystem)

namespace {

FNFileSystem* theFileSystem = nullptr;
FNFileSystem nativeFileSystem;

bool lexists(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0;
}

} // namespace

FNFileSystem::FNFileSystem()
{
	theFileSystem = this;
}

FNFileSystem::~FNFileSystem()
{
	if(theFileSystem == this)
		theFileSystem = nullptr;
}

FNFileSystem* FNFileSystem::instance()
{
	return theFileSystem;
}

std::string FNFileSystem::posixOf(FPath* path)
{
	if(!path)
		return {};
	if(auto* native = dynamic_cast<FNPath*>(path))
		return native->getPosixText();
	if(auto* url = dynamic_cast<FUrl*>(path))
	{
		if(url->getProtocol().compare(ConstString(u"file")) != 0)
			return {};
		String file(url->getFile());
		FUrl::decodeEscapes(file);
		FNPath converted(file.text16(), FPath::kFile);
		return converted.getPosixText();
	}
	return {};
}

bool FNFileSystem::deleteFile(FPath* path)
{
	std::string posix = posixOf(path);
	return !posix.empty() && ::unlink(posix.c_str()) == 0;
}

bool FNFileSystem::fileExists(FPath* path)
{
	std::string posix = posixOf(path);
	return !posix.empty() && Host::canOpenForReading(posix.c_str());
}

bool FNFileSystem::rename(FPath* path, const char16* newName)
{
	std::string oldPosix = posixOf(path);
	if(oldPosix.empty() || !newName)
		return false;
	String oldName(path->getName());
	path->setName(newName);
	std::string newPosix = posixOf(path);
	if(newPosix.empty() || ::rename(oldPosix.c_str(), newPosix.c_str()) != 0)
	{
		path->setName(oldName.text16());
		return false;
	}
	return true;
}

bool FNFileSystem::move(FPath* source, FPath* target, bool updateSource)
{
	auto* nativeSource = dynamic_cast<FNPath*>(source);
	auto* nativeTarget = dynamic_cast<FNPath*>(target);
	if(!nativeSource || !nativeTarget)
		return false;
	std::string from = nativeSource->getPosixText();
	std::string to = nativeTarget->getPosixText();
	// The target is looked at itself, not opened: an unreadable item must not be replaced.
	if(from.empty() || to.empty() || lexists(to) || !lexists(from))
		return false;
	if(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
	{
		if(errno != EXDEV)
			return false;
		// The copy fails as a whole on any read or write error, so the source goes only after
		// a complete copy.
		FPath* copied = copyFileTo(source, target, nullptr, 0, false);
		if(!copied)
			return false;
		copied->release();
		deleteFile(source);
	}
	if(updateSource)
		nativeSource->setPosixPath(to.c_str());
	return true;
}

bool FNFileSystem::createFolder(FPath* path)
{
	if(!path || path->getFolder().isEmpty())
		return false;
	if(path->isPlainFile())
	{
		FNPath parent(*path);
		if(!parent.ascend())
			return false;
		parent.setPathType(FPath::kFolder);
		return createFolder(&parent);
	}
	if(folderExists(path))
		return true;
	if(path->isRoot())
		return false;
	std::string posix = posixOf(path);
	if(posix.empty())
		return false;
	FNPath parent(*path);
	if(parent.ascend() && !parent.isRoot() && !createFolder(&parent))
		return false;
	if(::mkdir(posix.c_str(), 0777) != 0 && !Host::isDirectory(posix.c_str()))
		return false;
	if(auto* native = dynamic_cast<FNPath*>(path))
		native->setPathType(FPath::kFolder);
	return true;
}

bool FNFileSystem::setCurrentFolder(FPath* path)
{
	auto* native = dynamic_cast<FNPath*>(path);
	return native && ::chdir(native->getPosixText().c_str()) == 0;
}

bool FNFileSystem::removeFolder(FPath* path, bool recursive)
{
	std::string posix = posixOf(path);
	if(posix.empty())
		return false;
	if(recursive)
	{
		DIR* folder = ::opendir(posix.c_str());
		if(!folder)
			return false;
		bool ok = true;
		while(dirent* entry = ::readdir(folder))
		{
			std::string name = entry->d_name;
			if(name == "." || name == "..")
				continue;
			std::string child = posix + "/" + name;
			FNPath childPath(child, FPath::kFile);
			if(Host::itemKind(child.c_str(), false) == Host::ItemKind::kFolder)
			{
				childPath.setPathType(FPath::kFolder);
				ok = removeFolder(&childPath, true);
			}
			else
				ok = deleteFile(&childPath);
			if(!ok)
				break;
		}
		::closedir(folder);
		if(!ok)
			return false;
	}
	return ::rmdir(posix.c_str()) == 0;
}

int64 FNFileSystem::getFileSize(FPath* path)
{
	std::string posix = posixOf(path);
	struct stat info;
	if(posix.empty() || ::stat(posix.c_str(), &info) != 0)
		return 0;
	return info.st_size;
}

bool FNFileSystem::makeValidName(String& name, char16 replacement, bool trim)
{
	String original(name);
	if(trim)
		name.trim();
	if(name.length() > kMaxNameLength)
		name.remove(kMaxNameLength);
	name.toWideString();
	char16 with = replacement ? replacement : u'_';
	for(const char16* bad : {u"/", u"*", u"?", u"\t", u"\n", u"\r"})
	{
		char16 withText[2] = {with, 0};
		name.replace(bad, withText, true);
	}
	return name.compare(original) != 0;
}

bool FNFileSystem::isWritable(FPath* path)
{
	std::string posix = posixOf(path);
	struct stat info;
	if(posix.empty() || ::stat(posix.c_str(), &info) != 0)
		return false;
	if(info.st_mode & S_IWOTH)
		return true;
	if((info.st_mode & S_IWGRP) && ::getgid() == info.st_gid)
		return true;
	return (info.st_mode & S_IWUSR) && ::getuid() == info.st_uid;
}

bool FNFileSystem::setWritable(FPath* path, bool writable)
{
	std::string posix = posixOf(path);
	struct stat info;
	if(posix.empty() || ::stat(posix.c_str(), &info) != 0)
		return false;
	mode_t mode = info.st_mode & 07777;
	mode = writable ? (mode | S_IWUSR) : (mode & ~mode_t(S_IWUSR));
	return ::chmod(posix.c_str(), mode) == 0;
}

FPath* FNFileSystem::copyFileTo(FPath* source, FPath* target, ProgressHook* hook, int32 unused, bool overwrite)
{
	auto* nativeSource = dynamic_cast<FNPath*>(source);
	auto* nativeTarget = dynamic_cast<FNPath*>(target);
	if(!nativeSource || !nativeTarget || nativeSource->isFolder() || folderExists(nativeSource))
		return nullptr;
	FNPath* destination;
	if(folderExists(nativeTarget))
		destination = new FNPath(nativeSource->getName().text16(), *nativeTarget, FPath::kFile);
	else
	{
		if(nativeTarget->isFolder())
			return nullptr;
		destination = new FNPath(*nativeTarget);
	}
	uint32_t type = 0, creator = 0;
	std::string from = nativeSource->getPosixText();
	bool hasCodes = Host::readTypeAndCreator(from.c_str(), type, creator);
	if(!copyFile(this, nativeSource, this, destination, hook, overwrite, nullptr))
	{
		destination->release();
		return nullptr;
	}
	if(hasCodes)
		Host::writeTypeAndCreator(destination->getPosixText().c_str(), type, creator);
	return destination;
}

bool FNFileSystem::changeFileType(FPath* path, FPath* other)
{
	auto* native = dynamic_cast<FNPath*>(path);
	if(!native || !other)
		return false;
	FNPath changed(*native);
	changed.setFileType(other->getFileType());
	changed.applyExtension(true);
	std::string from = native->getPosixText();
	std::string to = changed.getPosixText();
	// The path object follows the item only when the item was really renamed.
	if(from.empty() || to.empty() || ::rename(from.c_str(), to.c_str()) != 0)
		return false;
	*native = changed;
	return true;
}

FFileIterator* FNFileSystem::createIterator(FPath* folder, bool resolveAliases, bool skipFileTypes)
{
	if(!folder)
		return nullptr;
	if(auto* native = dynamic_cast<FNPath*>(folder))
		return new FNFileIterator(native, resolveAliases, skipFileTypes);
	std::string posix = posixOf(folder);
	if(posix.empty())
		return nullptr;
	FNPath* converted = new FNPath(posix, FPath::kFolder);
	FNFileIterator* iterator = new FNFileIterator(converted, resolveAliases, skipFileTypes);
	converted->release();
	return iterator;
}

bool FNFileSystem::folderExists(FPath* path)
{
	std::string posix = posixOf(path);
	if(posix.empty() || !Host::isDirectory(posix.c_str()))
		return false;
	if(auto* native = dynamic_cast<FNPath*>(path))
		native->setPathType(FPath::kFolder);
	return true;
}

} // namespace Quillmark
