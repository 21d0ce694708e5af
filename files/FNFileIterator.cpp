#include "files/FNFileIterator.h"

#include "platform/host/HostFiles.h"
#include "platform/host/HostText.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quillmark {

SW_DEFINE_CLASS(FNFileIterator, FFileIterator)

namespace {

// Devices, pipes, sockets and whiteouts never become entries.
bool isListedKind(unsigned char kind)
{
	return kind == DT_UNKNOWN || kind == DT_DIR || kind == DT_REG || kind == DT_LNK;
}

bool isDotName(const std::string& name)
{
	return name == "." || name == "..";
}

// The text after the last '.', when there is one after the first unit of the name.
bool extensionOf(const String& name, String& extension)
{
	int32 dot = name.findPrev(-1, u'.');
	if(dot < 0)
		return false;
	name.extract(extension, uint32(dot + 1));
	return true;
}

} // namespace

FNFileIterator::FNFileIterator() : FFileIterator(nullptr)
{
}

FNFileIterator::FNFileIterator(FPath* folder, bool resolveAliases, bool skipFileTypes) : FFileIterator(folder)
{
	open(folder, resolveAliases, skipFileTypes);
}

FNFileIterator::~FNFileIterator()
{
	closeFolder();
}

void FNFileIterator::closeFolder()
{
	entries.clear();
	if(folderDescriptor >= 0)
		::close(folderDescriptor);
	folderDescriptor = -1;
}

void FNFileIterator::open(FPath* newFolder, bool resolve, bool skipTypes)
{
	if(newFolder != folder)
	{
		if(newFolder)
			newFolder->addRef();
		if(folder)
			folder->release();
		folder = newFolder;
	}
	resolveAliases = resolve;
	skipFileTypes = skipTypes;
	cursor = 1;
	closeFolder();
	folderBytes.clear();
	plainFolder = true;

	FNPath native;
	if(folder)
		native = FNPath(*folder);
	std::string posix = folder ? native.getPosixText() : std::string();
	// The entry lives in the folder itself: folder text plus the folder's name.
	entry = FNPath(kUndefinedName, native, FPath::kFile);
	if(posix.empty())
		return;

	folderBytes = posix;
	if(folderBytes.back() != '/')
		folderBytes += '/';
	String folderText(entry.getFolder());
	folderText.toWideString();
	std::string utf8;
	if(const char16* units = folderText.text16())
		Host::encodeText(Host::kTextEncodingUTF8, units, size_t(folderText.length()), utf8, true);
	plainFolder = utf8 == folderBytes;

	folderDescriptor = ::open(posix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if(folderDescriptor < 0)
		return;
	int listing = ::dup(folderDescriptor);
	DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
	if(!dir)
	{
		if(listing >= 0)
			::close(listing);
		return;
	}
	while(struct dirent* item = ::readdir(dir))
		if(isListedKind(item->d_type))
			entries.push_back(Entry{item->d_name, item->d_type});
	::closedir(dir);
}

FPath* FNFileIterator::current()
{
	for(;;)
	{
		if(cursor < 1 || size_t(cursor) > entries.size())
			return nullptr;
		const Entry& item = entries[size_t(cursor - 1)];
		if(isDotName(item.name))
		{
			cursor++;
			continue;
		}

		entry.setNameFromDisk(item.name.c_str(), folderBytes, plainFolder);
		entry.setFlags(0);
		// An entry whose path has no POSIX form (too long for the callers' buffers) cannot be
		// used; the entries after it still can.
		if(entry.getFolder().length() + entry.getName().length() >= FNPath::kPosixBufferSize - 1 ||
		   folderBytes.size() + item.name.size() >= size_t(FNPath::kPosixBufferSize))
		{
			cursor++;
			continue;
		}

		// One lstat tells links from the rest; only a link needs the stat of its target.
		struct stat linkInfo;
		struct stat info;
		bool listed = folderDescriptor >= 0 &&
		              ::fstatat(folderDescriptor, item.name.c_str(), &linkInfo, AT_SYMLINK_NOFOLLOW) == 0;
		if(!listed)
		{
			cursor++;
			continue;
		}
		bool isLink = S_ISLNK(linkInfo.st_mode);
		bool targetKnown = true;
		if(isLink)
			targetKnown = ::fstatat(folderDescriptor, item.name.c_str(), &info, 0) == 0;
		else
			info = linkInfo;

		uint16 type = FPath::kFile;
		if(!targetKnown)
		{
			// A link whose target is missing.
			type = FPath::kLink;
			info = linkInfo;
		}
		else if(S_ISDIR(info.st_mode))
			type = FPath::kFolder;
		else if(S_ISREG(info.st_mode))
			type = FPath::kFile;
		else
		{
			cursor++;
			continue;
		}
		if(isLink)
			type = FPath::kLink;
		entry.setPathType(type);
		entry.setEntrySize(uint32(uint64(info.st_size)));

		if(!skipFileTypes)
			detectFileType(item.name);

		const String& name = entry.getName();
		if(name.length() > 0 && name.getChar16(0) == u'.')
			entry.setFlags(uint16(entry.getFlags() | FPath::kHiddenFlag));

		String extension;
		bool hasExtension = extensionOf(name, extension);
		if(type != FPath::kFolder)
		{
			if(hasExtension)
			{
				entry.fileType.setDosType(extension);
				entry.fileType.setUnixType(extension);
			}
		}
		else if(hasExtension && !extension.isEmpty())
		{
			std::string extension8;
			String wide(extension);
			wide.toWideString();
			if(const char16* units = wide.text16())
				Host::encodeText(Host::kTextEncodingUTF8, units, size_t(wide.length()), extension8, true);
			if(Host::isPackageExtension(extension8.c_str()))
			{
				entry.setPathType(FPath::kPackage);
				entry.fileType.setDosType(extension);
				entry.fileType.setUnixType(extension);
			}
		}
		return &entry;
	}
}

void FNFileIterator::detectFileType(const std::string& rawName)
{
	// As the path's own detection without reading the file; the kind of the entry is known
	// already, so the disk is asked only for the type code.
	FFileType& type = entry.fileType;
	type.clear();
	if(entry.getPathType() == FPath::kFolder)
		return;
	String extension;
	bool hasExtension = entry.getExtension(extension);
	FFileType* found = hasExtension ? FFileType::findByExtension(String(extension).text16()) : nullptr;
	if(found)
		entry.setFileType(*found);
	else
	{
		ConstString text = hasExtension ? ConstString(extension) : ConstString(u"???");
		type.setDosType(text);
		type.setUnixType(text);
	}
	uint32 code = 0;
	uint32 creator = 0;
	Host::readTypeAndCreator((folderBytes + rawName).c_str(), code, creator);
	type.setMacType(int32(code));
}

FPath* FNFileIterator::next()
{
	FPath* result = current();
	if(result)
		cursor++;
	return result;
}

} // namespace Quillmark
