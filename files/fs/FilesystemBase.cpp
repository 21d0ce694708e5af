#include "files/fs/FilesystemBase.h"

#include "files/fs/IMonitor.h"
#include "files/fs/PathText.h"

#include <regex>

namespace Quillmark::FS {

namespace {

void replaceAll(Core::String& text, std::string_view from, std::string_view to)
{
	size_t position = 0;
	while((position = text.find(from, position)) != Core::String::npos)
	{
		text.replace(position, from.size(), to);
		position += to.size();
	}
}

Result<bool> statusIs(const FilesystemBase& filesystem, const Core::Path& path, bool followLinks, FileType type)
{
	Result<FileType> status = filesystem.status(path, followLinks);
	if(status.hasError())
		return status.error();
	return status.value() == type;
}

} // namespace

Core::Path FilesystemBase::absolute(const Core::Path& path) const
{
	if(isAbsolutePath(path.text()))
		return path;
	return Core::Path(joinPath(currentDirectory().text(), path.text()));
}

Result<bool> FilesystemBase::isRegularFile(const Core::Path& path) const
{
	return statusIs(*this, path, true, FileType::regular);
}

Result<bool> FilesystemBase::isDirectory(const Core::Path& path) const
{
	return statusIs(*this, path, true, FileType::directory);
}

Result<bool> FilesystemBase::isSymlink(const Core::Path& path) const
{
	return statusIs(*this, path, false, FileType::symlink);
}

Result<bool> FilesystemBase::isOther(const Core::Path& path) const
{
	Result<bool> present = exists(path);
	if(present.hasError() || !present.value())
		return present;
	Result<FileType> status = this->status(path, true);
	if(status.hasError())
		return status.error();
	FileType type = status.value();
	return type != FileType::regular && type != FileType::directory && type != FileType::symlink;
}

Result<bool> FilesystemBase::isEmpty(const Core::Path& path) const
{
	Result<bool> directory = isDirectory(path);
	if(directory.hasError())
		return directory;
	if(directory.value())
	{
		// A folder that cannot be listed counts as empty: the listing's own outcome is not read.
		bool empty = true;
		iterate(path, IterationOption::none, [&empty](const FilesystemBase&, const DirectoryEntry&) {
			empty = false;
			return false;
		});
		return empty;
	}
	Result<uint64> size = fileSize(path);
	if(size.hasError())
		return size.error();
	return size.value() == 0;
}

Result<std::vector<DirectoryEntry>> FilesystemBase::glob(const Core::Path& path, const Core::String& pattern, IterationOption options) const
{
	Core::String expression = pattern;
	replaceAll(expression, ".", "\\.");
	replaceAll(expression, "?", ".");
	replaceAll(expression, "*", ".*");
	replaceAll(expression, "[!", "[^");
	return globRegEx(path, expression, options);
}

Result<std::vector<DirectoryEntry>> FilesystemBase::globRegEx(const Core::Path& path, const Core::String& expression, IterationOption options) const
{
	std::regex matcher;
	// The standard library reports a malformed expression only by throwing; the layer answers
	// with an error instead.
	try
	{
		matcher.assign(expression, std::regex::ECMAScript);
	}
	catch(const std::regex_error&)
	{
		return genericError(static_cast<int>(std::errc::invalid_argument), ErrorText::invalidPattern);
	}

	std::vector<DirectoryEntry> matches;
	bool failed = false;
	Result<void> listing = iterate(path, options, [&](const FilesystemBase&, const DirectoryEntry& entry) {
		Core::String name = pathFileName(entry.path.text());
		try
		{
			if(std::regex_match(name, matcher))
				matches.push_back(entry);
		}
		catch(const std::regex_error&)
		{
			// Matching may give up on a pathological expression (too complex for its stack).
			failed = true;
			return false;
		}
		return true;
	});
	if(listing.hasError())
		return listing.error();
	if(failed)
		return genericError(static_cast<int>(std::errc::invalid_argument), ErrorText::invalidPattern);
	return matches;
}

Result<std::shared_ptr<IMonitor>> FilesystemBase::monitor()
{
	return genericError(1, ErrorText::noMonitor);
}

} // namespace Quillmark::FS
