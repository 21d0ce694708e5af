/*
 * Keeps a path as two texts, a folder that normally ends with '/' and a last name, and joins them
 * again when the whole text is compared or handed out. setPlatformPath does the split and
 * joinFullText the join, while descend and ascend move by one step, shifting the name into or out
 * of the folder. The path methods near the end serve the IPath2 face: they turn answers into
 * result codes and copy texts into buffers the caller owns. The file type is filled by getFileType
 * when first needed, so asking for it can change the object.
 */
#include "files/FPath.h"

#include "components/TranslatedString.h"
#include "files/UniqueFilename.h"
#include "platform/host/HostText.h"

#include <cctype>
#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(FPath, CmObject)

namespace {

constexpr char16 kPathSlash = u'/';

const char16* pathTextOrEmpty(const char16* text)
{
	return text ? text : u"";
}

int32 clampType(int32 type)
{
	// Compares the whole value, so a type word that carries kTypeFlag, or kTypeFromDisk, also
	// becomes kFile: 0x101 is not taken as a folder.
	return (type == FPath::kFolder || type == FPath::kLink || type == FPath::kPackage) ? type : FPath::kFile;
}

bool pathEndsWithSlash(const String& text)
{
	return text.length() > 0 && text.getChar16(uint32(text.length() - 1)) == kPathSlash;
}

const char16* directoryDisplayName()
{
	// Static, so that the returned pointer stays valid after the call.
	static const TranslatedString directory(u"Directory", "FPath");
	const char16* text = directory.text();
	// Without a translator the text stays empty; a folder needs a name all the same.
	return text && *text ? text : directory.getDefaultText();
}

} // namespace

bool copyToPathBuffer(char16* buffer, const ConstString& text, int32 maxUnits)
{
	if(!buffer || maxUnits <= 0)
		return false;
	const int32 length = text.length();
	// One unit is reserved for the terminator: with maxUnits 32 a text of 31 units fits and one of
	// 32 is refused.
	if(length > maxUnits - 1)
	{
		buffer[0] = 0;
		return false;
	}
	const char16* units = text.text16();
	for(int32 i = 0; i < length; i++)
		buffer[i] = units[i];
	buffer[length] = 0;
	return true;
}

bool getPathText(IPath* path, String& text)
{
	text = String();
	if(!path)
		return false;
	if(FPath* own = objectCast<FPath>(path))
	{
		text = own->getFullText();
		return true;
	}
	std::vector<char16> buffer(size_t(IPath::kPathBufferSize), 0);
	if(path->getPath(buffer.data()) != ResultOk)
		return false;
	// Guarantees a terminator even if the object filled the whole buffer, since assign reads up to
	// the first zero.
	buffer.back() = 0;
	text.assign(buffer.data());
	return true;
}

// Construction --------------------------------------------------------------------------------

FPath::FPath(uint16 type) : pathType(type)
{
}

FPath::FPath(const char16* name, const char16* folder, uint16 type)
: name(pathTextOrEmpty(name))
, pathType(type)
, folder(pathTextOrEmpty(folder))
{
}

// Virtual calls made during construction stay in this class, so the root test used for the split
// is the one of FPath, even when a derived object is being built.
FPath::FPath(const char16* fullText, uint16 type)
{
	FPath::setPlatformPath(fullText, type);
}

// The face is left out of the list on purpose: its default initializer binds it to this object,
// whereas a copied face would forward calls to the source path.
FPath::FPath(const FPath& other)
: CmObject(other)
, name(other.name)
, fileType(other.fileType)
, flags(other.flags)
, pathType(other.pathType)
, folder(other.folder)
{
}

FPath::FPath(IPath* other)
{
	if(!other)
		return;
	// One of ours is taken whole: the interface's buffer holds only part of a long path.
	if(FPath* own = objectCast<FPath>(other))
	{
		FPath::operator=(*own);
		return;
	}
	int32 type = kFile;
	other->getPathType(&type);
	// Zeroed first, so a getPath that fails without writing anything leaves an empty path, not
	// random units.
	char16 text[IPath::kPathBufferSize] = {};
	other->getPath(text);
	FPath::pathSetPath(text, type);
	FileTypeRecord record{};
	if(other->getFileType(&record) == ResultOk)
		FPath::pathSetFileType(&record);
}

FPath::FPath(const char16* name, const FPath& parent, uint16 type)
: name(pathTextOrEmpty(name))
, pathType(type)
, folder(parent.getFolder())
{
	// A parent that is no folder contributes only its own folder, which makes the new path its
	// sibling. With the parent "/a/" and "b" as a folder, the child "c" gets the folder "/a/b/";
	// with "b" as a file it gets "/a/".
	if(parent.isFolder())
	{
		folder.append(parent.getName());
		folder.append(kPathSlash);
	}
}

// Leaves the face alone, as it must go on pointing to this object.
FPath& FPath::operator=(const FPath& other)
{
	if(this != &other)
	{
		name = other.name;
		fileType = other.fileType;
		flags = other.flags;
		pathType = other.pathType;
		folder = other.folder;
	}
	return *this;
}

tresult FPath::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IPath::iid || iid == IPath2::iid)
	{
		// The face passes release on to the path, so this reference is given back through either
		// pointer.
		addRef();
		*obj = static_cast<IPath2*>(&face);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

// Comparison and hashing ----------------------------------------------------------------------

char16 FPath::lowerUnit(char16 unit)
{
	// std::tolower is defined only for values that fit an unsigned char (and EOF), hence the
	// limit; wider units go to the host.
	if(unit <= 0xFF)
		return char16(std::tolower(int(unit)));
	return Host::toLowerUnit(unit);
}

String FPath::joinFullText(const String& folder, const String& name)
{
	String text(folder);
	text.toWideString();
	// A separator is added only between two non-empty parts: "/a" and "b" give "/a/b", while "/a/"
	// with an empty name stays "/a/".
	if(!folder.isEmpty() && !pathEndsWithSlash(folder) && !name.isEmpty())
		text.append(kPathSlash);
	text.append(name);
	return text;
}

String FPath::getFullText() const
{
	return joinFullText(getFolder(), getName());
}

int32 FPath::compareTo(const FPath* other, bool caseSensitive) const
{
	if(!other)
		return 1;
	String mine = getFullText();
	String theirs = other->getFullText();
	int32 lengthA = mine.length();
	int32 lengthB = theirs.length();
	const char16* a = mine.text16();
	const char16* b = theirs.text16();
	int32 common = lengthA < lengthB ? lengthA : lengthB;
	for(int32 i = 0; i < common; i++)
	{
		char16 ca = a[i];
		char16 cb = b[i];
		if(ca == cb)
			continue;
		// Tested before any other order so that the contents of a folder are not torn apart by
		// similar names: "a/b" comes before "a b", although the space has the lower code.
		if(ca == kPathSlash)
			return -1;
		if(cb == kPathSlash)
			return 1;
		if(!caseSensitive)
		{
			ca = lowerUnit(ca);
			cb = lowerUnit(cb);
			if(ca == cb)
				continue;
		}
		return ca > cb ? 1 : -1;
	}
	if(lengthA == lengthB)
		return 0;
	// Here the shorter text is a prefix of the longer one and goes first, so a folder precedes
	// what lies in it.
	return lengthA > lengthB ? 1 : -1;
}

int32 FPath::compare(const CmObject* other) const
{
	// The type test must come before the cast below, which checks nothing itself.
	if(!other || !other->isTypeOf(kClassName, true))
		return -1;
	return compareTo(static_cast<const FPath*>(other), false);
}

uint32 FPath::hash(uint32 tableSize) const
{
	// Avoids a division by zero in the modulo below.
	if(tableSize == 0)
		return 0;
	uint32 h = 0;
	auto add = [&](const String& text) {
		String copy(text);
		const char16* units = copy.text16();
		// The remainder is taken at each unit, so h stays below tableSize. For a table of 100,
		// "ab" gives 97, then (97 * 64 + 98) % 100 = 6.
		for(int32 i = 0; i < copy.length(); i++)
			h = (h * 64u + units[i]) % tableSize;
	};
	add(getFolder());
	add(getName());
	return h;
}

int32 FPath::compareTexts(const char16* a, const char16* b, int32 count, bool caseSensitive)
{
	a = pathTextOrEmpty(a);
	b = pathTextOrEmpty(b);
	for(int32 i = 0; i < count; i++)
	{
		char16 ca = a[i];
		char16 cb = b[i];
		if(ca == cb)
		{
			// Equal units that are both zero mean both texts ended together, so reading stops here
			// even if count is larger.
			if(!ca)
				return 0;
			continue;
		}
		if(ca == kPathSlash)
			return -1;
		if(cb == kPathSlash)
			return 1;
		if(!caseSensitive)
		{
			ca = lowerUnit(ca);
			cb = lowerUnit(cb);
			if(ca == cb)
				continue;
		}
		return ca > cb ? 1 : -1;
	}
	return 0;
}

// Names and extensions ------------------------------------------------------------------------

void FPath::setName(const char16* text)
{
	name.assign(pathTextOrEmpty(text));
}

// Looks at the last dot. With checkType and a file type that is set, what follows the dot must
// match the DOS or Unix type, ignoring case; otherwise a plausibility test on spaces decides.
int32 FPath::findExtensionStart(bool checkType) const
{
	const String& current = getName();
	int32 dot = current.findPrev(-1, u'.');
	if(dot < 0)
		return -1;
	if(!checkType || !fileType.isSet())
	{
		// A space behind the last dot means the dot belongs to the wording: "Vol. 2" has no
		// extension, whereas "a b.txt" has its dot at 3 and yields 4.
		int32 space = current.findPrev(-1, u' ');
		return space > dot ? -1 : dot + 1;
	}
	ConstString behind(current, dot + 1);
	const String& dosType = fileType.getExtension();
	const String& unixType = fileType.getUnixType();
	if((!dosType.isEmpty() && behind.compare(dosType, kCaseInsensitive) == 0) ||
	   (!unixType.isEmpty() && behind.compare(unixType, kCaseInsensitive) == 0))
		return dot + 1;
	return -1;
}

bool FPath::getExtension(String& extension) const
{
	int32 start = findExtensionStart(true);
	if(start < 0)
		return false;
	getName().extract(extension, uint32(start));
	return true;
}

bool FPath::getNameWithoutExtension(String& result, bool checkType) const
{
	result = getName();
	int32 start = findExtensionStart(checkType);
	// start is the index behind the dot, so one less removes the dot too: "a.txt" gives 2 and is
	// cut at 1, leaving "a".
	if(start > 0)
		result.remove(uint32(start - 1));
	return true;
}

void FPath::setFileType(const FFileType& type)
{
	fileType.setMacType(type.getMacType());
	fileType.setDosType(type.getExtension());
	fileType.setUnixType(type.getUnixType());
	fileType.setMimeType(type.getMimeType());
	fileType.setTypeIdentifier(type.getTypeIdentifier());
	fileType.setName(type.getName());
}

// This version goes by the extension in the name and ignores useContent; derived classes may
// override it.
void FPath::updateFileType(bool useContent)
{
	String extension;
	if(getExtension(extension))
	{
		fileType.setDosType(extension);
		fileType.setUnixType(extension);
	}
	else
	{
		fileType.setDosType(ConstString(u"???"));
		fileType.setUnixType(ConstString(u"???"));
	}
}

FFileType& FPath::getFileType()
{
	if(isFolder())
	{
		// A display name that is already there is kept.
		if(fileType.getName().isEmpty())
			fileType.setName(ConstString(directoryDisplayName()));
	}
	else if(!fileType.isSet())
		updateFileType(true);
	return fileType;
}

// Walking ------------------------------------------------------------------------------------

void FPath::descend(const char16* text, uint16 type)
{
	if(!folder.isEmpty() && !pathEndsWithSlash(folder))
		folder.append(kPathSlash);
	if(!name.isEmpty())
	{
		folder.append(name);
		folder.append(kPathSlash);
	}
	name.assign(pathTextOrEmpty(text));
	pathType = type;
}

bool FPath::ascend()
{
	pathType = kFolder;
	String folderText(folder);
	// At a root there is no folder part left to take, so only the name is dropped; a further call
	// finds it empty and answers false.
	if(isRootText(folderText.text16()))
	{
		if(name.isEmpty())
			return false;
		name.assign(u"");
		if(folder.length() > 0 && folder.getChar16(0) != kPathSlash && pathEndsWithSlash(folder))
			folder.remove(uint32(folder.length() - 1));
		return true;
	}
	if(folder.isEmpty())
		return false;
	// The trailing '/' has to go first, or the search below would find it and yield an empty name.
	// "/a/b/" becomes "/a/b", the '/' is found at 2, and the result is "/a/" with the name "b".
	while(pathEndsWithSlash(folder))
		folder.remove(uint32(folder.length() - 1));
	int32 slash = folder.findPrev(-1, kPathSlash);
	if(slash < 0)
		return false;
	folder.extract(name, uint32(slash + 1));
	folder.remove(uint32(slash + 1));
	return true;
}

bool FPath::isRoot() const
{
	String text = getFullText();
	return isRootText(text.text16());
}

bool FPath::isAbsolute() const
{
	return folder.isEmpty() || folder.getChar16(0) == kPathSlash;
}

bool FPath::isDescendantOf(const FPath& other) const
{
	String mine = getFullText();
	String theirs = other.getFullText();
	int32 lengthT = mine.length();
	int32 lengthF = theirs.length();
	// An empty text contains nothing, and a path is no descendant of itself; this also keeps the
	// index lengthF used below inside the longer text.
	if(lengthF == 0 || lengthF >= lengthT)
		return false;
	const char16* t = mine.text16();
	const char16* f = theirs.text16();
	for(int32 i = 0; i < lengthF; i++)
	{
		char16 a = t[i];
		char16 b = f[i];
		if(a == b)
			continue;
		if(a == kPathSlash || b == kPathSlash)
			return false;
		if(lowerUnit(a) != lowerUnit(b))
			return false;
	}
	if(f[lengthF - 1] == kPathSlash)
		return true;
	// The match must end at a separator: "/a/b" lies in "/a", but "/ab" does not.
	return t[lengthF] == kPathSlash;
}

// Adds the final '/' that joining and splitting work with; an empty text stays empty, since a '/'
// would turn it into the root.
void FPath::setFolder(const char16* text)
{
	folder.assign(pathTextOrEmpty(text));
	if(!folder.isEmpty() && !pathEndsWithSlash(folder))
		folder.append(kPathSlash);
}

bool FPath::getPlatformPath(String& text) const
{
	text = getFullText();
	return true;
}

// The folder member serves as the work text for the split: "/a/b" ends as the folder "/a/" and the
// name "b", and "b" alone as a name with an empty folder.
void FPath::setPlatformPath(const char16* text, uint16 type)
{
	pathType = type;
	folder.assign(pathTextOrEmpty(text));
	// A root has no name to split off. The test is virtual, so a derived class can recognise
	// further roots, and each becomes a folder whatever type was passed.
	if(isRootText(folder.text16()))
	{
		pathType = kFolder;
		name.assign(u"");
		return;
	}
	if(folder.isEmpty())
	{
		name.assign(u"");
		return;
	}
	// Drops one final '/', so that "/a/b/" splits just like "/a/b"; the type still comes from the
	// caller, not from the '/'.
	if(pathEndsWithSlash(folder))
		folder.remove(uint32(folder.length() - 1));
	int32 slash = folder.findPrev(-1, kPathSlash);
	if(slash >= 0)
	{
		folder.extract(name, uint32(slash + 1));
		folder.remove(uint32(slash + 1));
	}
	else
	{
		name = folder;
		folder.assign(u"");
	}
}

bool FPath::isRootText(const char16* text) const
{
	return text && text[0] == kPathSlash && text[1] == 0;
}

// Other members -------------------------------------------------------------------------------

bool FPath::isLengthValid() const
{
	return getFullText().length() <= kMaxPathLength;
}

std::string FPath::getText8() const
{
	String text = getFullText();
	std::string out;
	Host::encodeText(Host::kTextEncodingUTF8, text.text16(), size_t(text.length()), out, true);
	return out;
}

// For "/Volumes/Disk/a/b" the name starts at 9 and the next '/' is at 13, giving "Disk" and "a/b".
// Both outputs are left as they were when the prefix is missing.
bool FPath::startsWithVolumes(const char16* text, String& volumeName, String& remainder)
{
	ConstString whole(pathTextOrEmpty(text));
	ConstString prefix(u"/Volumes/");
	if(!whole.startsWith(prefix, kCaseInsensitive))
		return false;
	int32 start = prefix.length();
	int32 slash = whole.findNext(start, kPathSlash);
	if(slash < 0)
	{
		whole.extract(volumeName, uint32(start));
		remainder.assign(u"");
	}
	else
	{
		whole.extract(volumeName, uint32(start), slash - start);
		whole.extract(remainder, uint32(slash + 1));
	}
	return true;
}

String FPath::wrapText(const char16* text, int32 width)
{
	String result;
	const char16* units = pathTextOrEmpty(text);
	int32 lineLength = 0;
	int32 lastBreak = -1; // index in result behind the last '/' of the current line
	for(int32 i = 0; units[i]; i++)
	{
		result.append(units[i]);
		lineLength++;
		if(units[i] == kPathSlash)
			lastBreak = result.length();
		// Breaks only once something follows the '/', so no line feed ends the text. With width 4,
		// "ab/cd" is one unit too long and becomes "ab/", a line feed and "cd".
		if(width > 0 && lineLength > width && lastBreak > 0 && lastBreak < result.length())
		{
			result.insertAt(uint32(lastBreak), u"\n");
			// Counts what was moved to the new line, without the line feed: 6 - 3 - 1 = 2 in that
			// case.
			lineLength = result.length() - lastBreak - 1;
			lastBreak = -1;
		}
	}
	return result;
}

// The path interface --------------------------------------------------------------------------

tresult FPath::pathGetPath(char16* buffer)
{
	return copyToPathBuffer(buffer, getFullText()) ? ResultOk : ResultFalse;
}

tresult FPath::pathSetPath(const char16* text, int32 type)
{
	setPlatformPath(text, uint16(clampType(type)));
	return ResultOk;
}

tresult FPath::pathSetName(const char16* text)
{
	setName(text);
	return ResultOk;
}

tresult FPath::pathGetName(char16* buffer)
{
	return copyToPathBuffer(buffer, getName()) ? ResultOk : ResultFalse;
}

tresult FPath::pathGetFolder(char16* buffer)
{
	return copyToPathBuffer(buffer, getFolder()) ? ResultOk : ResultFalse;
}

tresult FPath::pathGetPathType(int32* type)
{
	if(!type)
		return ResultInvalidArgument;
	// A package is reported as kFolder, because isFolder covers it; kPackage itself is not handed
	// out here.
	if(isPlainFile())
		*type = kFile;
	else if(isFolder())
		*type = kFolder;
	else if(isLink())
		*type = kLink;
	return ResultOk;
}

tresult FPath::pathDescend(const char16* text, int32 type)
{
	descend(text, uint16(clampType(type)));
	return ResultOk;
}

tresult FPath::pathAscend()
{
	return ascend() ? ResultOk : ResultFalse;
}

tresult FPath::pathGetFileType(FileTypeRecord* record)
{
	if(!record)
		return ResultInvalidArgument;
	getFileType().toRecord(*record);
	return ResultOk;
}

tresult FPath::pathSetFileType(const FileTypeRecord* record)
{
	if(!record)
		return ResultInvalidArgument;
	FFileType type(*record);
	setFileType(type);
	return ResultOk;
}

tresult FPath::pathMakeUnique()
{
	UniqueFilenameAlgorithm algorithm(1);
	makeUnique(algorithm);
	return ResultOk;
}

tresult FPath::pathClone(IPath** path)
{
	if(!path)
		return ResultInvalidArgument;
	*path = nullptr;
	CmObject* copy = clone();
	// The reference that clone made passes to the caller, as the face shares the path's count; a
	// copy that is no path is released instead.
	if(copy && copy->isTypeOf(kClassName, true))
		*path = static_cast<FPath*>(copy)->asIPath();
	else if(copy)
		copy->release();
	return ResultOk;
}

tresult FPath::pathApplyExtension(bool replace)
{
	applyExtension(replace);
	return ResultOk;
}

tresult FPath::pathGetExtension(char16* buffer, bool checkType)
{
	String extension;
	// The caller's buffer must hold 32 units. A longer extension is refused before anything is
	// written, so the copy below fits.
	if(!buffer || !getExtension(extension) || extension.length() > 31)
		return ResultFalse;
	copyToPathBuffer(buffer, extension, 32);
	return ResultOk;
}

tresult FPath::pathGetNameWithoutExtension(char16* buffer)
{
	String result;
	// Without the type check the ending goes even if it does not match the stored file type.
	getNameWithoutExtension(result, false);
	return copyToPathBuffer(buffer, result) ? ResultOk : ResultFalse;
}

} // namespace Quillmark
