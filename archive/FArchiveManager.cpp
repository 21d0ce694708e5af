/*
 * Splits archive URL texts into scheme, key and inner path, and maps keys to file systems through
 * a registry guarded by one lock. The static text functions work on wide copies and leave the
 * registry alone; lookups take the key from getArchiveKey and hand it to findEntryLocked. An entry
 * may start with a creator instead of an archive, which getArchive and createIterator then run on
 * first need. The registry holds a reference on its entries and an entry holds one on its archive,
 * so a pointer from getArchive lasts no longer than those references. Texts with the vfs scheme
 * follow their own rules, with double slashes marking the end of the key.
 */
#include "archive/FArchiveManager.h"

#include "archive/FFileArchive.h"
#include "archive/FFileSystemAdapter.h"
#include "archive/FRemovableFileSystem.h"
#include "base/CmContainer.h"
#include "files/FNPath.h"
#include "files/FUrl.h"

#include <mutex>

namespace Quillmark {

using Base::Thread::FGuard;


namespace {

constexpr char16 kSchemeSeparator[] = u"://";
constexpr int32 kMaxSchemeStart = 12;

std::atomic<FArchiveManager*> theManager{nullptr};
std::mutex instanceMutex;

// Works on a copy, so the caller's text keeps its form. The index arithmetic of the helpers below
// counts UTF-16 units and therefore needs wide text.
String wide(const ConstString& text)
{
	String copy(text);
	copy.toWideString();
	return copy;
}

char16 at(const String& text, int32 index)
{
	// Answering 0 outside the text lets a caller compare the character at the end position without
	// a length test of its own.
	return index >= 0 && index < text.length() ? text.getChar16(static_cast<uint32>(index)) : 0;
}

// The start of needle in text from index from, or -1.
int32 find(const String& text, const char16* needle, int32 from)
{
	int32 length = text.length();
	int32 n = 0;
	while(needle[n])
		n++;
	for(int32 i = from < 0 ? 0 : from; i + n <= length; i++)
	{
		int32 k = 0;
		while(k < n && text.getChar16(static_cast<uint32>(i + k)) == needle[k])
			k++;
		if(k == n)
			return i;
	}
	return -1;
}

int32 findLast(const String& text, const char16* needle)
{
	int32 last = -1;
	// Advancing by one position also finds overlapping matches: in "///" the last "//" starts at
	// index 1.
	for(int32 i = find(text, needle, 0); i >= 0; i = find(text, needle, i + 1))
		last = i;
	return last;
}

String substring(const String& text, int32 start, int32 end = -1)
{
	if(end < 0 || end > text.length())
		end = text.length();
	String part;
	if(end > start)
		text.extract(part, static_cast<uint32>(start), end - start);
	part.toWideString();
	return part;
}

bool startsWithText(const String& text, const char16* prefix)
{
	return find(text, prefix, 0) == 0;
}

// The text an archive path is read from: its folder text, or its name when the folder is
// empty (where the text of a converted URL lies).
String archiveTextOf(FPath* path)
{
	String text(path->getFolder());
	if(text.isEmpty())
		text = path->getName();
	return wide(text);
}

String fullTextOf(FPath* path)
{
	String text;
	path->getPlatformPath(text);
	return wide(text);
}

// The start of "://" when it starts at index 1 to 12.
int32 schemeEnd(const String& text)
{
	int32 start = find(text, kSchemeSeparator, 0);
	// Index 0 would mean an empty scheme, and a separator that first appears behind index 12 is
	// taken as part of an ordinary path.
	if(start <= 0 || start > kMaxSchemeStart)
		return -1;
	return start;
}

// The separator as the key extraction finds it: matched character by character from the
// start; a mismatch starts again, but not once a '/' has been passed.
int32 findSeparator(const String& text, const char16* separator)
{
	int32 length = text.length();
	int32 n = 0;
	while(separator[n])
		n++;
	if(n == 0)
		return -1;
	int32 matched = 0;
	bool slashPassed = false;
	for(int32 i = 0; i < length; i++)
	{
		char16 c = text.getChar16(static_cast<uint32>(i));
		if(c == u'/')
			slashPassed = true;
		if(c == separator[matched])
		{
			if(++matched == n)
			{
				int32 start = i - n + 1;
				return start > kMaxSchemeStart ? -1 : start;
			}
			continue;
		}
		if(slashPassed)
			return -1;
		matched = 0;
		// With a separator of three characters the scan stops at index 15, because a match ending
		// there or later would start behind index 12 and be refused anyway.
		if(i + 1 - n > kMaxSchemeStart)
			return -1;
	}
	return -1;
}

bool vfsTextKey(const String& text, String& key)
{
	// The first double slash must directly follow "vfs:", which puts it at index 4 and the key at
	// index 6.
	if(find(text, u"//", 0) != 4)
		return false;
	int32 next = find(text, u"//", 6);
	if(next < 0)
	{
		key = substring(text, 6);
		return !key.isEmpty();
	}
	if(next == 6)
		next = find(text, u"//", 8);
	int32 last = findLast(text, u"//");
	if(last <= 4)
		return false;
	key = substring(text, next == last ? 6 : 0, last);
	return !key.isEmpty();
}

bool schemeIs(const String& scheme, const char16* name)
{
	return scheme.compare(ConstString(name)) == 0;
}

} // namespace

// ArchiveEntry -------------------------------------------------------------------------------

ArchiveEntry::ArchiveEntry(const ArchiveEntry& other)
: CmObject(other), scheme(other.scheme), key(other.key), archive(other.archive), useCount(other.useCount),
  creator(other.creator)
{
	// The destructor releases the archive, so the copy needs a reference of its own.
	if(archive)
		archive->addRef();
}

ArchiveEntry::~ArchiveEntry()
{
	if(archive)
		archive->release();
}

// FFileIteratorUrlWrapper --------------------------------------------------------------------

FFileIteratorUrlWrapper::FFileIteratorUrlWrapper(FPath* folder, ArchiveEntry* entry, bool skipFileTypes)
: FFileIterator(folder), skipFileTypes(skipFileTypes)
{
	// Without a folder or an entry the inner iterator stays null, and current and next then answer
	// null.
	if(!folder || !entry)
		return;
	prefix = entry->scheme;
	prefix.toWideString();
	prefix.append(kSchemeSeparator).append(entry->key);
	if(entry->archive)
	{
		inner = entry->archive->createIterator(folder, true, skipFileTypes);
		currentItem = new FNPath(FPath::kFile);
	}
}

FFileIteratorUrlWrapper::FFileIteratorUrlWrapper(const FFileIteratorUrlWrapper& other)
: FFileIterator(other.folder), prefix(other.prefix), currentItem(other.currentItem), inner(other.inner),
  skipFileTypes(other.skipFileTypes)
{
	// The copy shares the item path and the inner iterator with its source, so both need another
	// reference, and a step made through one moves the other as well.
	if(currentItem)
		currentItem->addRef();
	if(inner)
		inner->addRef();
}

FFileIteratorUrlWrapper::~FFileIteratorUrlWrapper()
{
	if(inner)
		inner->release();
	if(currentItem)
		currentItem->release();
}

FPath* FFileIteratorUrlWrapper::makeItem(FPath* innerItem)
{
	if(!innerItem || !currentItem)
		return nullptr;
	String text(prefix);
	text.append(fullTextOf(innerItem));
	// One path object is overwritten at each step and lent to the caller, who must copy it to keep
	// an item beyond the next call.
	currentItem->setPlatformPath(text.text16(), innerItem->getPathType());
	if(currentItem->getFullText().isEmpty())
		return nullptr;
	if(!skipFileTypes)
		currentItem->updateFileType(false);
	return currentItem;
}

FPath* FFileIteratorUrlWrapper::current()
{
	return inner ? makeItem(inner->current()) : nullptr;
}

FPath* FFileIteratorUrlWrapper::next()
{
	return inner ? makeItem(inner->next()) : nullptr;
}

void FFileIteratorUrlWrapper::reset()
{
	if(inner)
		inner->reset();
}

FFileIterator* FFileIteratorUrlWrapper::unwrap(FFileIterator* iterator)
{
	// The inner iterator is answered without a new reference and may be null when the wrapper was
	// built without an archive.
	if(auto* wrapper = dynamic_cast<FFileIteratorUrlWrapper*>(iterator))
		return wrapper->inner;
	return iterator;
}

// FArchiveManager: the process instance -------------------------------------------------------

FArchiveManager::FArchiveManager(const FArchiveManager& other) : CmObject(other)
{
	// The guard protects the source's list while it is read. Entries are shared by reference, not
	// cloned, so their use counts and archives are common to both managers.
	FGuard guard(other.lock);
	for(ArchiveEntry* entry : other.registry)
	{
		entry->addRef();
		registry.push_back(entry);
	}
}

FArchiveManager::~FArchiveManager()
{
	for(ArchiveEntry* entry : registry)
		entry->release();
	registry.clear();
}

FArchiveManager* FArchiveManager::instance()
{
	FArchiveManager* manager = theManager.load(std::memory_order_acquire);
	if(manager)
		return manager;
	std::lock_guard<std::mutex> guard(instanceMutex);
	// Another thread may have made the manager while this one waited for the mutex, hence the
	// second look. The release store pairs with the acquire loads, so a thread that sees the
	// pointer also sees the finished object.
	manager = theManager.load(std::memory_order_acquire);
	if(!manager)
	{
		manager = new FArchiveManager;
		theManager.store(manager, std::memory_order_release);
	}
	return manager;
}

void FArchiveManager::terminate()
{
	std::lock_guard<std::mutex> guard(instanceMutex);
	// A later call of instance makes a new manager. The release runs with instanceMutex held, so
	// an archive destroyed by it must not call instance, which would lock the same mutex.
	if(FArchiveManager* manager = theManager.exchange(nullptr))
		manager->release();
}

// URL texts ----------------------------------------------------------------------------------

FPath* FArchiveManager::toPlainPath(FPath* path)
{
	if(!path)
		return nullptr;
	if(auto* url = dynamic_cast<FUrl*>(path))
	{
		String text;
		url->getText(text);
		FUrl::decodeEscapes(text);
		text.toWideString();
		// The whole URL text goes into the name and the folder stays empty; archiveTextOf falls
		// back to the name for this case.
		return new FPath(text.text16(), u"", path->getPathType());
	}
	path->addRef();
	return path;
}

bool FArchiveManager::getScheme(const ConstString& text, String& scheme)
{
	String wideText = wide(text);
	if(wideText.isEmpty())
		return false;
	int32 end = schemeEnd(wideText);
	if(end < 0)
		return false;
	scheme = substring(wideText, 0, end);
	return true;
}

bool FArchiveManager::getScheme(FPath* path, String& scheme)
{
	FPath* plain = toPlainPath(path);
	if(!plain)
		return false;
	bool ok = getScheme(archiveTextOf(plain), scheme);
	plain->release();
	return ok;
}

bool FArchiveManager::extractArchiveKey(const ConstString& text, String& key, const char16* separator)
{
	String wideText = wide(text);
	// Keys of vfs texts keep their spelling, and the separator argument has no effect on them.
	if(startsWithText(wideText, u"vfs:"))
		return vfsTextKey(wideText, key);
	const char16* sep = separator && separator[0] ? separator : kSchemeSeparator;
	int32 start = findSeparator(wideText, sep);
	if(start <= 0)
		return false;
	int32 n = 0;
	while(sep[n])
		n++;
	int32 keyStart = start + n;
	// The key ends at the separator's second character, or at its only one; for "://" that is a
	// slash.
	char16 stop = n > 1 ? sep[1] : sep[0];
	if(at(wideText, keyStart) == stop)
	{
		key.assign(u"");
		return true;
	}
	int32 keyEnd = keyStart;
	while(keyEnd < wideText.length() && wideText.getChar16(static_cast<uint32>(keyEnd)) != stop)
		keyEnd++;
	// A text that ends behind the separator names no archive.
	if(keyEnd == keyStart)
		return false;
	key = substring(wideText, keyStart, keyEnd);
	key.toUpper();
	return true;
}

bool FArchiveManager::getArchiveKey(FPath* path, String& key)
{
	String scheme;
	if(getScheme(path, scheme) && schemeIs(scheme, u"vfs"))
	{
		String folder = wide(path->getFolder());
		if(folder.isEmpty())
			return false;
		int32 b = find(folder, u"//", 0);
		int32 c = b >= 0 ? find(folder, u"//", b + 2) : -1;
		if(c >= 0 && c == b + 2)
			c = find(folder, u"//", c + 2);
		int32 d = findLast(folder, u"//");
		if(b <= 0 || b >= d)
			return false;
		key = substring(folder, d == c ? b + 2 : 0, d);
		return !key.isEmpty();
	}
	FPath* plain = toPlainPath(path);
	if(!plain)
		return false;
	bool ok = extractArchiveKey(archiveTextOf(plain), key);
	plain->release();
	return ok;
}

bool FArchiveManager::getArchiveRootUrl(FPath* path, String& root)
{
	String scheme, key;
	if(!getScheme(path, scheme) || !getArchiveKey(path, key))
		return false;
	if(schemeIs(scheme, u"file"))
		root.assign(u"file://");
	else
	{
		root = scheme;
		root.toWideString();
		root.append(kSchemeSeparator).append(key);
	}
	return true;
}

bool FArchiveManager::getArchiveRootUrl(const ConstString& text, String& root, const char16* separator)
{
	String wideText = wide(text);
	const char16* sep = separator && separator[0] ? separator : kSchemeSeparator;
	int32 start = find(wideText, sep, 0);
	if(start <= 0 || start > kMaxSchemeStart)
		return false;
	String key;
	if(!extractArchiveKey(wideText, key, sep))
		return false;
	String scheme = substring(wideText, 0, start);
	root = scheme;
	root.append(sep);
	// The key must still be extractable for a file URL, though it is left out of the root.
	if(!schemeIs(scheme, u"file"))
		root.append(key);
	return true;
}

FPath* FArchiveManager::getPathInArchive(FPath* path)
{
	FPath* plain = toPlainPath(path);
	if(!plain)
		return nullptr;
	String scheme, root;
	bool vfs = getScheme(plain, scheme) && schemeIs(scheme, u"vfs");
	FPath* result = nullptr;
	if(getArchiveRootUrl(plain, root))
	{
		String full = fullTextOf(plain);
		// A vfs path stays whole, since its file system is given the full text.
		if(vfs)
			result = new FPath(full.text16(), plain->getPathType());
		else if(full.length() >= root.length() && full.compare(root, root.length(), kCaseInsensitive) == 0)
		{
			String rest = substring(full, root.length());
			if(rest.isEmpty())
				rest.assign(u"/");
			result = new FPath(rest.text16(), plain->getPathType());
		}
	}
	plain->release();
	return result;
}

bool FArchiveManager::isArchivePath(const ConstString& text)
{
	String wideText = wide(text);
	if(wideText.isEmpty())
		return false;
	// The prefixes are compared character by character, so an upper-case scheme is not recognised,
	// and "file:" is not among them.
	for(const char16* prefix : {u"kpxsound:", u"tonecase:", u"vqa:", u"vfs:", u"archive:"})
		if(startsWithText(wideText, prefix))
			return true;
	return false;
}

bool FArchiveManager::isArchivePath(FPath* path)
{
	return path && isArchivePath(path->getFolder());
}

bool FArchiveManager::isArchiveRoot(const ConstString& text)
{
	String wideText = wide(text);
	if(wideText.isEmpty())
		return false;
	int32 end = schemeEnd(wideText);
	String key;
	if(end < 0 || !extractArchiveKey(wideText, key))
		return false;
	for(int32 i = end + 3 + key.length(); i < wideText.length(); i++)
		if(wideText.getChar16(static_cast<uint32>(i)) != u'/')
			return false;
	return true;
}

bool FArchiveManager::isArchiveRoot(FPath* path)
{
	FPath* plain = toPlainPath(path);
	if(!plain)
		return false;
	bool result = isArchiveRoot(fullTextOf(plain));
	plain->release();
	return result;
}

bool FArchiveManager::isAcceptedPath(FPath* path)
{
	if(!path)
		return true;
	// The extension matters for vfs paths alone; null and other paths are accepted.
	if(!startsWithText(fullTextOf(path), u"vfs:"))
		return true;
	String extension;
	path->getExtension(extension);
	extension.toWideString();
	return extension.compare(ConstString(u"aaf")) != 0 && extension.compare(ConstString(u"mxf")) != 0;
}

bool FArchiveManager::replaceArchiveKey(FPath* path, const ConstString& newKey)
{
	if(!path)
		return false;
	String folder = wide(path->getFolder());
	String key;
	if(!extractArchiveKey(folder, key) || key.isEmpty())
		return false;
	String replacement = wide(newKey);
	// The extracted key is upper-case outside vfs texts and the replacement is case-sensitive, so
	// a folder that spells the key in lower case is not changed. With a count other than one the
	// path stays untouched, as the work was done on a local copy.
	int32 replaced = folder.replace(key.text16(), replacement.text16(), true, kCaseSensitive);
	if(replaced != 1)
		return false;
	path->setFolder(folder.text16());
	return true;
}

// Registry -----------------------------------------------------------------------------------

int32 FArchiveManager::countEntries() const
{
	FGuard guard(lock);
	return static_cast<int32>(registry.size());
}

ArchiveEntry* FArchiveManager::findEntryLocked(const ConstString& key) const
{
	// The caller must hold the lock. The spelling as given is tried on the whole registry before
	// the upper-case and lower-case forms, and the scheme plays no part, so a key stands for one
	// entry whatever scheme it was registered with.
	String asGiven = wide(key);
	if(asGiven.isEmpty())
		return nullptr;
	String upper(asGiven);
	upper.toUpper();
	String lower(asGiven);
	lower.toLower();
	for(const String* candidate : {&asGiven, &upper, &lower})
		for(ArchiveEntry* entry : registry)
			if(entry->key.compare(*candidate) == 0)
				return entry;
	return nullptr;
}

ArchiveEntry* FArchiveManager::findEntry(const ConstString& key)
{
	FGuard guard(lock);
	return findEntryLocked(key);
}

bool FArchiveManager::addEntry(ArchiveEntry* entry)
{
	FGuard guard(lock);
	// Takes over the caller's reference. For a known key the new entry is dropped along with its
	// archive reference, yet the answer is true: a second registration raises the use count and
	// lookups still give the first archive.
	if(ArchiveEntry* existing = findEntryLocked(entry->key))
	{
		// The existing entry keeps its archive.
		existing->useCount++;
		entry->release();
		return true;
	}
	entry->useCount = 1;
	registry.push_back(entry);
	return true;
}

bool FArchiveManager::registerArchive(FFileSystem* archive, const ConstString& scheme, const ConstString& key)
{
	if(scheme.isEmpty() || key.isEmpty())
		return false;
	auto* entry = new ArchiveEntry;
	entry->scheme = wide(scheme);
	entry->key = wide(key);
	entry->key.toUpper();
	entry->archive = archive;
	if(archive)
		archive->addRef();
	return addEntry(entry);
}

bool FArchiveManager::registerArchive(FFileSystem* archive, const ConstString& scheme, const FUID& classId)
{
	if(scheme.isEmpty() || !classId.isValid())
		return false;
	char8 text[33];
	classId.toString(text);
	return registerArchive(archive, scheme, ConstString(text));
}

bool FArchiveManager::registerArchive(ArchiveEntry::Creator creator, const ConstString& scheme,
                                      const ConstString& key)
{
	if(scheme.isEmpty() || key.isEmpty())
		return false;
	auto* entry = new ArchiveEntry;
	entry->scheme = wide(scheme);
	entry->key = wide(key);
	entry->key.toUpper();
	// The archive stays null until getArchive with create set, or createIterator, runs the
	// creator.
	entry->creator = std::move(creator);
	return addEntry(entry);
}

bool FArchiveManager::unregisterArchive(const ConstString& scheme, const FUID& classId, bool force)
{
	char8 text[33];
	classId.toString(text);
	String key(text);
	key.toWideString();
	String wideScheme = wide(scheme);
	ArchiveEntry* removed = nullptr;
	{
		FGuard guard(lock);
		for(auto it = registry.begin(); it != registry.end(); ++it)
		{
			ArchiveEntry* entry = *it;
			// Here the scheme must match too, unlike in findEntryLocked.
			if(entry->key.compare(key, kCaseInsensitive) != 0 || entry->scheme.compare(wideScheme) != 0)
				continue;
			// False can also mean that one use was given back: after three registrations two calls
			// answer false and the third removes the entry. With force the first call removes it.
			if(entry->useCount < 2 || force)
			{
				registry.erase(it);
				removed = entry;
				break;
			}
			entry->useCount--;
			return false;
		}
	}
	// Released outside the lock: the archive's destructor may do file work.
	if(!removed)
		return false;
	removed->release();
	return true;
}

bool FArchiveManager::unregisterArchive(const ConstString& scheme, const char8* classIdText, bool force)
{
	FUID classId;
	if(!classIdText || !classId.fromString(classIdText))
		return false;
	return unregisterArchive(scheme, classId, force);
}

bool FArchiveManager::unregisterArchive(FFileSystem* archive)
{
	// Entries still waiting for their creator hold a null archive, so a null argument would
	// otherwise match and remove one of them.
	if(!archive)
		return false;
	ArchiveEntry* removed = nullptr;
	{
		FGuard guard(lock);
		for(auto it = registry.begin(); it != registry.end(); ++it)
			if((*it)->archive == archive)
			{
				// The use count is ignored: the first entry with this archive goes at once.
				removed = *it;
				registry.erase(it);
				break;
			}
	}
	if(!removed)
		return false;
	removed->release();
	return true;
}

bool FArchiveManager::isRegistered(const ConstString& key)
{
	FGuard guard(lock);
	return findEntryLocked(key) != nullptr;
}

bool FArchiveManager::isRegistered(FPath* path)
{
	String key;
	return getArchiveKey(path, key) && isRegistered(key);
}

bool FArchiveManager::isRegisteredUrl(const ConstString& urlText)
{
	String text = wide(urlText);
	int32 start = findSeparator(text, kSchemeSeparator);
	if(start <= 0)
		return false;
	int32 keyStart = start + 3;
	int32 keyEnd = keyStart;
	while(keyEnd < text.length() && text.getChar16(static_cast<uint32>(keyEnd)) != u'/')
		keyEnd++;
	return isRegistered(substring(text, keyStart, keyEnd));
}

FFileSystem* FArchiveManager::getArchive(FPath* path, bool create)
{
	FPath* plain = toPlainPath(path);
	if(!plain)
		return nullptr;
	String key;
	FFileSystem* result = nullptr;
	if(getArchiveKey(plain, key))
	{
		// Held from the lookup to the registration, so no other thread can add the same key in
		// between. registerArchive locks again on this thread, so the lock must be re-enterable.
		FGuard guard(lock);
		if(ArchiveEntry* entry = findEntryLocked(key))
		{
			// A creator that answers null leaves the entry as it was, and the next call tries
			// again.
			if(create && !entry->archive && entry->creator)
				entry->archive = entry->creator();
			result = entry->archive;
		}
		else
		{
			String scheme;
			if(getScheme(plain, scheme) && !schemeIs(scheme, u"vfs"))
			{
				// For an unknown key the key itself is taken as the path of an archive file. This
				// happens whatever create says.
				auto* archiveFile = new FNPath(key.text16(), FPath::kFile);
				if(FFileSystem* adapter = FFileSystemAdapter::createForPath(archiveFile))
				{
					if(registerArchive(adapter, scheme, key))
						result = adapter;
					// The new entry holds its own reference, which keeps the returned adapter
					// alive. When registration refuses an empty key, this drops the adapter and
					// the result stays null.
					adapter->release();
				}
				archiveFile->release();
			}
		}
	}
	plain->release();
	return result;
}

FFileIterator* FArchiveManager::createIterator(FPath* path, bool skipFileTypes)
{
	FPath* plain = toPlainPath(path);
	if(!plain)
		return nullptr;
	String key;
	FFileIterator* result = nullptr;
	if(getArchiveKey(plain, key))
	{
		FGuard guard(lock);
		ArchiveEntry* entry = findEntryLocked(key);
		// The creator runs without a create flag here, but an unknown key gets no adapter and ends
		// in null.
		if(entry && !entry->archive && entry->creator)
			entry->archive = entry->creator();
		if(entry && entry->archive)
		{
			String scheme;
			bool vfs = getScheme(plain, scheme) && schemeIs(scheme, u"vfs");
			if(FPath* inner = getPathInArchive(plain))
			{
				// A vfs archive is given the full path and its iterator is used directly; others
				// see inner paths, so the wrapper has to put scheme and key back in front.
				if(vfs)
					result = entry->archive->createIterator(inner, true, skipFileTypes);
				else
					result = new FFileIteratorUrlWrapper(inner, entry, skipFileTypes);
				inner->release();
			}
		}
	}
	plain->release();
	return result;
}

FNPath* FArchiveManager::getRootPath(const ConstString& key)
{
	FGuard guard(lock);
	ArchiveEntry* entry = findEntryLocked(key);
	if(!entry)
		return nullptr;
	// The text uses the stored key, whatever spelling the caller looked it up with.
	String text(entry->scheme);
	text.toWideString();
	text.append(kSchemeSeparator).append(entry->key);
	return new FNPath(text.text16(), FPath::kFolder);
}

void FArchiveManager::collectArchiveRoots(CmContainer& container)
{
	FGuard guard(lock);
	for(ArchiveEntry* entry : registry)
	{
		String text;
		if(schemeIs(entry->scheme, u"vfs"))
		{
			if(startsWithText(entry->key, u"vfs"))
				continue;
			text = entry->key;
		}
		else
		{
			text = entry->scheme;
			text.toWideString();
			text.append(kSchemeSeparator).append(entry->key);
		}
		text.toWideString();
		auto* root = new FNPath(text.text16(), FPath::kFolder);
		bool added = container.add(root);
		// The container takes the path; one that shares references holds its own.
		if(!added || container.getOwnership() == CmContainer::kShared)
			root->release();
	}
}

bool FArchiveManager::closeArchive(const ConstString& key)
{
	String exact = wide(key);
	FFileSystem* dropped = nullptr;
	{
		FGuard guard(lock);
		ArchiveEntry* found = nullptr;
		for(ArchiveEntry* entry : registry)
			if(entry->key.compare(exact) == 0)
			{
				found = entry;
				break;
			}
		if(!found)
			return false;
		if(!found->archive)
			return true;
		// Without a creator the archive could not be made again, so it is kept. Otherwise the
		// entry stays registered and a later getArchive with create set builds a new archive.
		if(!found->creator)
			return false;
		dropped = found->archive;
		found->archive = nullptr;
	}
	// Released after the guard has ended, so a destructor that does file work does not hold up
	// other lookups.
	dropped->release();
	return true;
}

void FArchiveManager::reopenArchive(const ConstString& key)
{
	FGuard guard(lock);
	ArchiveEntry* entry = findEntryLocked(key);
	if(!entry || !entry->archive)
		return;
	if(auto* archive = dynamic_cast<FFileArchive*>(entry->archive))
		if(archive->isOpen())
		{
			archive->close();
			archive->open();
		}
}

void FArchiveManager::releaseIdleRemovables()
{
	// Erasing invalidates the iterator and the release happens outside the lock, so the scan
	// starts afresh after each removal. It ends because a round either shortens the registry or
	// returns.
	for(;;)
	{
		ArchiveEntry* removed = nullptr;
		{
			FGuard guard(lock);
			for(auto it = registry.begin(); it != registry.end(); ++it)
			{
				auto* removable = dynamic_cast<FRemovableFileSystem*>((*it)->archive);
				if(!removable || (*it)->useCount > 1 || removable->countOpenStreams() >= 1)
					continue;
				// Unmounting and erasing under one lock keeps getArchive from handing out a file
				// system that is going away.
				removable->unmount();
				removed = *it;
				registry.erase(it);
				break;
			}
		}
		if(!removed)
			return;
		removed->release();
	}
}

bool FArchiveManager::forwardPathQuery(FPath* path)
{
	if(!path)
		return false;
	// The query may create the archive or register an adapter as a side effect.
	FFileSystem* archive = getArchive(path, true);
	return archive && archive->pathQuery2(path);
}

} // namespace Quillmark
