// The native file system's folder trees, path tests, links and desktop actions.

#include "files/FNFileSystem.h"

#include "base/CmContainer.h"
#include "core/System.h"
#include "core/URI.h"
#include "files/FNPath.h"
#include "platform/host/HostText.h"

#include <atomic>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quillmark {

namespace {

// Atomic because the callback may be set on one thread while a search on another reads it; null
// means that no call is made.
std::atomic<FNFileSystem::IdleCallback> idleCallback{nullptr};

// A copy of an iterator's entry that outlives the iterator's next call, keeping the bytes of
// the name as they lie on disk.
FNPath* copyOf(FPath* entry)
{
	if(auto* native = dynamic_cast<FNPath*>(entry))
		return new FNPath(*native);
	return new FNPath(*entry);
}

// UTF-8 bytes of the text, through a widened copy so that the caller's string is left alone. Gives
// an empty string when there are no units.
std::string utf8Of(const ConstString& text)
{
	String copy(text);
	copy.toWideString();
	std::string out;
	if(const char16* units = copy.text16())
		Host::encodeText(Host::kTextEncodingUTF8, units, size_t(copy.length()), out, true);
	return out;
}

// The whole target text of the link: a link holds as much as the system takes of a path, and a
// text cut to a buffer would name another item. False when it cannot be read whole.
bool linkTargetOf(const std::string& link, std::string& target)
{
	char buffer[PATH_MAX];
	const ssize_t length = ::readlink(link.c_str(), buffer, sizeof buffer);
	// readlink cuts a long text silently and writes no terminating zero. A full buffer may
	// therefore be a cut text and is refused, and the length is passed on explicitly.
	if(length < 0 || size_t(length) >= sizeof buffer)
		return false;
	target.assign(buffer, size_t(length));
	return true;
}

} // namespace

void FNFileSystem::setIdleCallback(IdleCallback callback)
{
	idleCallback.store(callback);
}

FNFileSystem::IdleCallback FNFileSystem::getIdleCallback()
{
	return idleCallback.load();
}

// Folder trees --------------------------------------------------------------------------------

bool FNFileSystem::copyFolderStructure(FPath* source, FPath* target)
{
	FNPath* from = toNative(source);
	FNPath* to = toNative(target);
	bool result = false;
	if(from && to)
	{
		bool targetInside = to->isDescendantOf(*from);
		// Depth first over the folders below the source; the target's own subtree is skipped so
		// that a target inside the source does not make the copy grow without end.
		std::vector<std::pair<FNPath*, FNPath*>> pending;   // (source folder, target folder)
		// Each pair owns one reference to both of its paths; the loop releases them after the
		// folder has been walked.
		pending.push_back({new FNPath(*from), new FNPath(*to)});
		// From here on the result stays true: it says that both paths were native, not that each
		// folder could be made.
		result = true;
		while(!pending.empty())
		{
			auto [folder, copy] = pending.back();
			pending.pop_back();
			if(FFileIterator* iterator = createIterator(folder, false, true))
			{
				iterator->reset();
				while(FPath* entry = iterator->next())
				{
					// Links are passed over, since one that points to a folder above would lead
					// the walk round in a circle.
					if(!entry->isFolder() || entry->isLink())
						continue;
					FNPath* sub = copyOf(entry);
					if(targetInside && (sub->isEqual(to) || sub->isDescendantOf(*to)))
					{
						sub->release();
						continue;
					}
					FNPath* made = new FNPath(sub->getName().text16(), *copy, FPath::kFolder);
					// Made before its pair is queued, so a parent is attempted ahead of the
					// folders inside it.
					createFolder(made);
					// Packages and hidden folders are made but not entered, as the folder walk does.
					if(!sub->isPackage() && sub->isVisible())
						pending.push_back({sub, made});
					else
					{
						sub->release();
						made->release();
					}
				}
				iterator->release();
			}
			folder->release();
			copy->release();
		}
	}
	if(from)
		from->release();
	if(to)
		to->release();
	return result;
}

// Copies the contents of source into target; target itself is not created here, which is why the
// recursion calls createFolder first. A failed item turns the result false but the rest is still
// copied.
bool FNFileSystem::copyFolder(FPath* source, FPath* target, int32 depth, bool overwrite)
{
	FFileIterator* iterator = createIterator(source, true, true);
	if(!iterator || !target)
	{
		if(iterator)
			iterator->release();
		return false;
	}
	// A depth of -1 has no limit, otherwise it counts the folder levels to enter. With 1, the
	// files of source and of its direct subfolders are copied; the subfolders are entered with 0,
	// where stop is set and folders are skipped.
	bool stop = !(depth == -1 || depth > 0);
	int32 lower = depth == -1 ? -1 : depth - 1;
	bool result = true;
	iterator->reset();
	while(FPath* entry = iterator->next())
	{
		if(!entry->isFolder() || stop)
		{
			if(!entry->isPlainFile())
				continue;
			FNPath* from = copyOf(entry);
			FNPath* to = new FNPath(from->getName().text16(), *target, FPath::kFile);
			FPath* copied = copyFileTo(from, to, nullptr, 0, true);
			if(copied)
				copied->release();
			else
				result = false;
			from->release();
			to->release();
			continue;
		}
		FNPath* from = copyOf(entry);
		FNPath* to = new FNPath(from->getName().text16(), *target, FPath::kFolder);
		// The contents are tried even when this answers false, and both answers go into the
		// result.
		bool made = createFolder(to);
		bool copied = copyFolder(from, to, lower, overwrite);
		result = result && made && copied;
		from->release();
		to->release();
	}
	iterator->release();
	return result;
}

// Works from the bottom up: a subfolder is removed once its own call has found nothing but emptied
// folders in it. With b empty and c holding a file, b goes, c stays and the answer is false. The
// folder passed in is left to the caller.
bool FNFileSystem::removeEmptyFolders(FPath* folder)
{
	FFileIterator* iterator = createIterator(folder, false, false);
	if(!iterator)
		return false;
	bool result = true;
	iterator->reset();
	while(FPath* entry = iterator->next())
	{
		if(!entry->isFolder())
		{
			result = false;
			continue;
		}
		FNPath* sub = copyOf(entry);
		if(removeEmptyFolders(sub))
			removeFolder(sub, false);
		else
			result = false;
		sub->release();
	}
	iterator->release();
	return result;
}

// A folder that cannot be iterated also answers false, so false does not prove that it has
// entries.
bool FNFileSystem::isFolderEmpty(FPath* folder)
{
	FFileIterator* iterator = createIterator(folder, false, false);
	if(!iterator)
		return false;
	iterator->reset();
	bool empty = iterator->next() == nullptr;
	iterator->release();
	return empty;
}

// The answer tells whether the container holds anything at the end, including what it held before
// the call; pass an empty one to learn whether this search found something.
bool FNFileSystem::findAll(const char16* name, FPath* folder, CmContainer* container)
{
	if(!container)
		return false;
	FFileIterator* iterator = name ? createIterator(folder, true, true) : nullptr;
	if(!iterator)
		return !container->isEmpty();
	// Subfolders are gathered first and searched after the iterator is released, so the recursion
	// does not keep one iterator per level.
	std::vector<FNPath*> folders;
	iterator->reset();
	while(FPath* entry = iterator->next())
	{
		if(entry->getName().compare(ConstString(name), kCaseSensitive) == 0)
		{
			// The new path's reference goes to the container, unless it keeps a reference of its own.
			FNPath* found = copyOf(entry);
			if(!container->add(found) || container->getOwnership() == CmContainer::kShared)
				found->release();
		}
		// A link may match by name, but it is not entered, which keeps the search out of circles.
		if(entry->isFolder() && !entry->isLink())
			folders.push_back(copyOf(entry));
	}
	iterator->release();
	if(IdleCallback idle = getIdleCallback())
		idle();
	for(FNPath* sub : folders)
	{
		findAll(name, sub, container);
		sub->release();
	}
	return !container->isEmpty();
}

bool FNFileSystem::matchNameCase(FPath* path)
{
	if(!path)
		return false;
	// The climb to the parent happens on a copy; the caller's path changes only when a match is
	// found.
	FNPath parent(*path);
	if(!parent.ascend())
		return false;
	parent.setPathType(FPath::kFolder);
	FFileIterator* iterator = createIterator(&parent, true, false);
	if(!iterator)
		return false;
	bool found = false;
	iterator->reset();
	while(FPath* entry = iterator->next())
	{
		// The first entry that matches without regard to case wins. Where a disk holds both
		// "Readme" and "README", the iteration order decides.
		if(entry->getName().compare(path->getName(), kCaseInsensitive) == 0)
		{
			String spelling(entry->getName());
			spelling.toWideString();
			path->setName(spelling.text16());
			found = true;
			break;
		}
	}
	iterator->release();
	return found;
}

// Path tests ----------------------------------------------------------------------------------

bool FNFileSystem::isHidden(FPath* path)
{
	if(!path)
		return true;
	// Tested before anything touches the disk: for a path in an archive its own visibility flag
	// decides.
	if(FNPath::isArchiveText(path->getFolder()))
		return !path->isVisible();
	if(!path->isVisible())
		return true;
	auto* native = dynamic_cast<FNPath*>(path);
	if(!native)
		return false;
	// A missing item counts as hidden.
	std::string posix = native->getPosixText();
	if(posix.empty() || Host::itemKind(posix.c_str(), false) == Host::ItemKind::kNone)
		return true;
	std::string name = utf8Of(native->getName());
	return Host::isInvisibleName(name.c_str());
}

bool FNFileSystem::isAbsolutePath(FPath* path)
{
	if(!path)
		return false;
	const String& folder = path->getFolder();
	// Comes before the archive test, so a folder text such as "../x" is relative whatever follows
	// the dots.
	if(folder.length() >= 3 && folder.startsWith(ConstString(u".."), kCaseSensitive))
		return false;
	if(FNPath::isArchiveText(folder))
		return true;
	if(folder.isEmpty())
		return false;
	return folder.getChar16(0) == u'/';
}

bool FNFileSystem::isRootText(const char16* text)
{
	if(!text)
		return false;
	if(FNPath::isArchiveText(ConstString(text)))
	{
		// An installed archive layer decides alone; the path class's own test serves only while
		// there is none.
		if(const auto test = archiveAccess().isRootText)
			return test(text);
		return FNPath::isArchiveRootText(text);
	}
	return text[0] == u'/' && text[1] == 0;
}

// A type word is negative when its top bit is set: 0x8000 reads as -32768 and asks for the disk,
// while other types, and a null path, answer true without a look. On failure the path keeps its
// negative type, so a later call tries again.
bool FNFileSystem::refreshPathType(FPath* path)
{
	if(!path || int16(path->getPathType()) >= 0)
		return true;
	std::string posix = posixOf(path);
	uint16 type = FPath::kFile;
	if(posix.empty() || !FNPath::readTypeFromDisk(posix.c_str(), type))
		return false;
	path->setPathType(type);
	return true;
}

// Links ---------------------------------------------------------------------------------------

bool FNFileSystem::isSymbolicLink(FPath* path)
{
	std::string posix = posixOf(path);
	struct stat info;
	// lstat describes the link itself; stat would follow it and report the target's kind.
	return !posix.empty() && ::lstat(posix.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool FNFileSystem::readSymbolicLink(FPath* path, String& target)
{
	std::string posix = posixOf(path);
	std::string text;
	if(posix.empty() || !linkTargetOf(posix, text))
		return false;
	// The text is handed over as the link stores it, relative or not; on failure target is
	// untouched.
	target = String(text.c_str());
	return true;
}

bool FNFileSystem::resolveLink(FPath* path)
{
	// The result is written back into the caller's object, so only a path that already is native
	// can be resolved.
	auto* native = dynamic_cast<FNPath*>(path);
	if(!native || !isSymbolicLink(native))
		return false;
	std::string posix = native->getPosixText();
	std::string text;
	if(!linkTargetOf(posix, text) || text.empty())
		return false;
	// A relative link text names its target from the link's own folder, not from the
	// process's current folder.
	if(text[0] != '/')
	{
		size_t slash = posix.rfind('/');
		// For "/a/b/link" holding "../c" this gives "/a/b/../c". A link directly under the root
		// leaves an empty folder, and "x" becomes "/x"; a link without any slash is taken from
		// ".".
		std::string folder = slash == std::string::npos ? std::string(".") : posix.substr(0, slash);
		text = (folder.empty() ? std::string() : folder) + "/" + text;
	}
	FNPath* resolved = new FNPath(text, FPath::kFile);
	// Checked before the assignment, so a link whose target is gone leaves the caller's path as it
	// was.
	bool exists = fileExists(resolved);
	if(exists)
		*native = *resolved;
	resolved->release();
	return exists;
}

bool FNFileSystem::makeSymbolicLink(FPath* target, FPath* link)
{
	std::string to = posixOf(target);
	std::string at = posixOf(link);
	// The first argument is stored as the link's text and need not exist; the second is where the
	// link is made, and the call fails if something is already there.
	return !to.empty() && !at.empty() && ::symlink(to.c_str(), at.c_str()) == 0;
}

// Desktop actions -----------------------------------------------------------------------------

bool FNFileSystem::revealInFinder(FPath* path)
{
	String text;
	// Without a platform path the request still goes out, with an empty text, and the system
	// layer's answer decides.
	if(!path || !path->getPlatformPath(text))
		text = String();
	return System::revealInFinder(utf8Of(text)) == System::kWorkspaceDone;
}

bool FNFileSystem::openWithApplication(const char16* application, FPath* path)
{
	String text;
	if(!path || !path->getPlatformPath(text))
		text = String();
	// A null application is passed on as an empty program name.
	std::string program = application ? utf8Of(ConstString(application)) : std::string();
	return System::openWithApplication(utf8Of(text), program) == System::kWorkspaceDone;
}

bool FNFileSystem::openUrlText(const char16* text)
{
	if(!text)
		return false;
	// Kept in a named local because the view below only borrows its bytes; declared before uri, it
	// also outlives it.
	std::string utf8 = utf8Of(ConstString(text));
	Core::URI uri{Core::StringView(utf8)};
	return System::openURL(uri) == System::kWorkspaceDone;
}

} // namespace Quillmark
