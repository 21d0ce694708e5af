/*
 * Holds a location as UTF-16 text, split into a folder that ends with a slash and a name, and
 * converts it to and from POSIX bytes, file URLs, archives, attributes and settings. Text from
 * disk is composed to NFC, which can lose the exact bytes of a name; those are then kept in
 * diskBytes beside diskText, the text they stood for. getPosixText() joins the two again, and the
 * calls that touch the disk take their path from it. Code that changes folder or name may leave
 * the bytes alone, because they count only where the text still matches diskText.
 */
#include "files/FNPath.h"

#include "base/ClassFactory.h"
#include "components/IDefaultPool.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "components/TranslatedString.h"
#include "core/System.h"
#include "files/FMemoryStream.h"
#include "files/UniqueFilename.h"
#include "platform/host/HostFiles.h"
#include "platform/host/HostText.h"

#include <algorithm>
#include <cctype>
#include <strings.h>
#include <unistd.h>
#include <cstring>
#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(FNPath, FPath)

namespace {

constexpr char16 kSlash = u'/';

// Class ids under which components create native paths through the registry.
constexpr FUID kPreferencesFolderClassId(0xD4AD0E4B, 0x47794433, 0xB867CFBC, 0x43DD79C4);

FUnknown* createPathInterface()
{
	// The reference from new goes to the caller along with the interface, so nothing is released
	// here.
	FNPath* path = new FNPath(FPath::kFile);
	return path->asIPath();
}

FUnknown* createPreferencesFolderInterface()
{
	const Core::String& folder = System::getAppName().preferencesFolder;
	FNPath* path = new FNPath(folder, FPath::kFolder);
	return path->asIPath();
}

MetaClass pathByIPathId(nullptr, createPathInterface, &IPath::iid);
MetaClass pathByIPath2Id(nullptr, createPathInterface, &IPath2::iid);
MetaClass preferencesFolderById(nullptr, createPreferencesFolderInterface, &kPreferencesFolderClassId);

const char16* orEmpty(const char16* text)
{
	return text ? text : u"";
}

bool endsWithSlash(const String& text)
{
	return text.length() > 0 && text.getChar16(uint32(text.length() - 1)) == kSlash;
}

std::string toUtf8(const ConstString& text)
{
	// A wide text is read in place; only an 8-bit one needs a wide copy first.
	String copy;
	if(!text.isWideString())
		copy = text;
	// Refers either to the argument or to the local copy, so the units must be used before this
	// function returns.
	const ConstString& wide = text.isWideString() ? text : copy;
	const char16* units = wide.text16();
	std::string out;
	if(!units)
		return out;
	// Most paths are ASCII, whose UTF-8 is the units themselves: no converter for them.
	const size_t length = size_t(wide.length());
	if(std::all_of(units, units + length, [](char16 unit) { return unit < 0x80; }))
		return std::string(units, units + length);
	Host::encodeText(Host::kTextEncodingUTF8, units, length, out, true);
	return out;
}

// UTF-8 to UTF-16 that never fails, so that names in other encodings still give a text (the
// bytes are kept aside).
std::u16string decodeLossy(const std::string& bytes)
{
	return Host::decodeUtf8Lossy(bytes.data(), bytes.size());
}

// Splits at '/', keeping empty pieces.
template <class Text>
std::vector<Text> splitAtSlash(const Text& text)
{
	std::vector<Text> pieces;
	size_t start = 0;
	for(;;)
	{
		size_t slash = text.find(typename Text::value_type('/'), start);
		if(slash == Text::npos)
		{
			pieces.push_back(text.substr(start));
			return pieces;
		}
		// A leading or trailing slash gives an empty piece: "/a/b" becomes "", "a", "b", and "a/"
		// becomes "a", "". Joining the pieces with slashes therefore gives the same text back,
		// which getPosixText relies on.
		pieces.push_back(text.substr(start, slash - start));
		start = slash + 1;
	}
}

std::u16string toU16(const ConstString& text)
{
	String copy(text);
	const char16* units = copy.text16();
	return units ? std::u16string(units, size_t(copy.length())) : std::u16string();
}

const char16* untitledName()
{
	static const TranslatedString untitled(u"Untitled", "FNPath");
	const char16* text = untitled.text();
	// Without a translator the text stays empty; a name is needed all the same.
	return text && *text ? text : untitled.getDefaultText();
}

String plainExtension(const FPath& path)
{
	String extension;
	// The start is the index just after the dot, so the extension comes out without it.
	int32 start = path.findExtensionStart(false);
	if(start >= 0)
		path.getName().extract(extension, uint32(start));
	return extension;
}

} // namespace

// Construction --------------------------------------------------------------------------------

FNPath::FNPath(uint16 type) : FPath(type)
{
}

FNPath::FNPath(const char16* posixText, uint16 type) : FPath(type)
{
	std::string utf8 = toUtf8(ConstString(orEmpty(posixText)));
	setPosixPath(utf8.c_str());
}

FNPath::FNPath(const std::string& utf8, uint16 type) : FPath(type)
{
	setPosixPath(utf8.c_str());
}

FNPath::FNPath(const std::string& utf8, uint16 defaultType, AskDisk) : FPath(defaultType)
{
	setPosixPath(utf8.c_str());
	// The first question follows links: a link to a folder counts as a folder and a link to a file
	// as a file. Only a link whose target is missing gives kNone here, and the second question,
	// which looks at the link itself, finds it. With nothing at the path at all, the type from
	// before stays.
	switch(Host::itemKind(utf8.c_str(), true))
	{
		case Host::ItemKind::kNone:
			if(Host::itemKind(utf8.c_str(), false) == Host::ItemKind::kLink)
				pathType = kLink;
			break;
		case Host::ItemKind::kFolder:
			pathType = kFolder;
			break;
		default:
			pathType = kFile;
			break;
	}
}

FNPath::FNPath(const char16* name, int32 folderType, uint16 type, const char16* subPath, bool create) : FPath(type)
{
	this->name.assign(orEmpty(name));
	locateIn(folderType, subPath, create);
}

FNPath::FNPath(const char16* name, const FPath& parent, uint16 type) : FPath(type)
{
	this->name.assign(orEmpty(name));
	folder = parent.getFolder();
	folder.toWideString();
	// A parent without a name (the root) adds no empty component.
	if(!parent.getName().isEmpty())
	{
		folder.append(parent.getName());
		folder.append(kSlash);
	}
	if(parent.isTypeOf(kClassName, true))
	{
		const FNPath& native = static_cast<const FNPath&>(parent);
		// The parent's bytes may be used only while its text is still the one they were taken for.
		// The child then gets those bytes plus its own encoded name, so a file in a folder with a
		// decomposed or undecodable name can still be reached.
		if(!native.diskBytes.empty() && native.diskText.compare(native.getFullText(), kCaseSensitive) == 0)
		{
			diskText = getFullText();
			const char* separator = native.diskBytes.back() == '/' ? "" : "/";
			diskBytes = native.diskBytes + separator + toUtf8(this->name);
		}
	}
}

FNPath::FNPath(const FPath& other) : FPath(other)
{
	if(other.isTypeOf(kClassName, true))
	{
		const FNPath& native = static_cast<const FNPath&>(other);
		volumeRef = native.volumeRef;
		entrySize = native.entrySize;
		diskBytes = native.diskBytes;
		diskText = native.diskText;
	}
}

FNPath::FNPath(const FNPath& other)
: FPath(other)
, volumeRef(other.volumeRef)
, entrySize(other.entrySize)
, diskBytes(other.diskBytes)
, diskText(other.diskText)
{
}

FNPath::FNPath(IPath* other)
{
	if(!other)
		return;
	// One of ours is taken whole, with its bytes on disk: the interface's buffer holds only part
	// of a long path.
	if(FPath* own = objectCast<FPath>(other))
	{
		*this = FNPath(*own);
		return;
	}
	// An interface that does not fill in the type leaves kFile. If it reports a negative type,
	// pathSetPath looks at the disk instead.
	int32 type = kFile;
	other->getPathType(&type);
	char16 text[IPath::kPathBufferSize] = {};
	other->getPath(text);
	pathSetPath(text, type);
	FileTypeRecord record{};
	if(other->getFileType(&record) == ResultOk)
		pathSetFileType(&record);
}

FNPath::FNPath(const FPath& base, const FPath& target)
{
	// The result is not checked: when the base is no folder or the target is not absolute, this
	// path stays empty.
	makeRelative(*this, base, target);
}

FNPath& FNPath::operator=(const FNPath& other)
{
	if(this != &other)
	{
		FPath::operator=(other);
		volumeRef = other.volumeRef;
		entrySize = other.entrySize;
		diskBytes = other.diskBytes;
		diskText = other.diskText;
	}
	return *this;
}

// POSIX text ----------------------------------------------------------------------------------

void FNPath::rememberDiskBytes(const std::string& bytes)
{
	// Needs folder and name in their final form, as the text built from them is what the bytes are
	// compared with. Bytes are kept only when encoding the text would not give them back: "e"
	// followed by a combining acute accent (65 CC 81) composes to one letter that encodes as C3
	// A9, so the original three bytes are stored.
	String text = getFullText();
	if(toUtf8(text) == bytes)
	{
		diskBytes.clear();
		diskText.assign(u"");
		return;
	}
	diskBytes = bytes;
	diskText = text;
}

void FNPath::setPosixPath(const char8* utf8)
{
	// Null leaves the path as it was, while an empty text clears folder and name.
	if(!utf8)
		return;
	std::string bytes(utf8);
	std::u16string units;
	// ASCII decodes to itself and is composed already.
	if(std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
		units.assign(bytes.begin(), bytes.end());
	else
	{
		units = decodeLossy(bytes);
		std::u16string composed;
		// If the text cannot be composed, the decoded form is used as it is.
		if(Host::normalizeText(Host::NormalizationForm::NFC, units.data(), units.size(), composed))
			units = composed;
	}

	// The same clean-up on the text and on the bytes: both only touch ASCII. A backslash is a
	// name's own character here, as every byte but the slash and the zero byte is: only the
	// stored forms of older paths (see read and readAttributes) separate folders with it.
	if(units.size() >= 2 && units[1] == u':' && units[0] < 0x80 && std::isalpha(int(units[0])))
	{
		units[0] = char16(std::toupper(int(units[0])));
		if(bytes.size() >= 2 && bytes[1] == ':')
			bytes[0] = char(std::toupper(static_cast<unsigned char>(bytes[0])));
	}
	if(units.compare(0, 2, u"./") == 0)
	{
		units.erase(0, 2);
		if(bytes.compare(0, 2, "./") == 0)
			bytes.erase(0, 2);
	}
	// Only one trailing slash goes, and "/" itself is spared by the size test. The slash does not
	// make the path a folder, so callers that know it is one set the type themselves.
	if(units.size() > 1 && units.back() == kSlash)
	{
		units.pop_back();
		if(bytes.size() > 1 && bytes.back() == '/')
			bytes.pop_back();
	}

	// The root is the one path with a folder but no name, and it is a folder whatever type was
	// asked for.
	if(units == u"/")
	{
		folder.assign(u"/");
		pathType = kFolder;
		name.assign(u"");
	}
	else
	{
		// The folder keeps its slash: in "/a/b" the last slash is at 2, giving the folder "/a/"
		// and the name "b". Without a slash the whole text is the name and the path is relative.
		size_t slash = units.rfind(kSlash);
		if(slash == std::u16string::npos)
		{
			folder.assign(u"");
			name.assign(units.c_str(), int32(units.size()));
		}
		else
		{
			folder.assign(units.c_str(), int32(slash + 1));
			name.assign(units.c_str() + slash + 1, int32(units.size() - slash - 1));
		}
	}
	rememberDiskBytes(bytes);
}

void FNPath::setNameFromDisk(const char8* rawName, const std::string& folderBytes, bool plainFolder)
{
	// The folder text must be set before this call, and folderBytes must be the same folder's
	// bytes ending in a slash, since the raw name is appended directly.
	if(!rawName)
		return;
	size_t length = std::strlen(rawName);
	bool ascii = true;
	for(size_t i = 0; i < length && ascii; i++)
		ascii = static_cast<unsigned char>(rawName[i]) < 0x80;
	if(ascii)
		name.assign(rawName, int32(length));
	else
	{
		std::u16string units = decodeLossy(std::string(rawName, length));
		std::u16string composed;
		if(Host::normalizeText(Host::NormalizationForm::NFC, units.data(), units.size(), composed))
			units = composed;
		name.assign(units.c_str(), int32(units.size()));
	}
	name.toWideString();
	// A plain name in a plain folder needs no bytes of its own.
	if(ascii && plainFolder)
	{
		diskBytes.clear();
		diskText.assign(u"");
		return;
	}
	rememberDiskBytes(folderBytes + rawName);
}

std::string FNPath::getPosixText() const
{
	const String& currentFolder = getFolder();
	const String& currentName = getName();
	// The bytes are at least as many as the units: a text this long has no POSIX form.
	if(currentFolder.length() + currentName.length() >= kPosixBufferSize)
		return std::string();
	String text = getFullText();
	std::string bytes;
	if(diskBytes.empty())
		bytes = toUtf8(text);
	else
	{
		// Components that still read as they did when the bytes were taken keep those bytes.
		std::vector<std::u16string> now = splitAtSlash(toU16(text));
		std::vector<std::u16string> then = splitAtSlash(toU16(diskText));
		std::vector<std::string> disk = splitAtSlash(diskBytes);
		// Bytes and old text are matched piece by piece, so both must split into the same number
		// of pieces; otherwise every component is encoded anew.
		bool aligned = then.size() == disk.size();
		for(size_t i = 0; i < now.size(); i++)
		{
			if(i > 0)
				bytes += '/';
			// Once a component differs, all those after it are encoded from the text, even if they
			// look unchanged, because they now lie in another folder. If only the last name was
			// changed, the folders before it still keep their original bytes.
			aligned = aligned && i < then.size() && now[i] == then[i];
			if(aligned)
				bytes += disk[i];
			else
				bytes += toUtf8(ConstString(now[i].c_str(), int32(now[i].size())));
		}
	}
	// Checked again on the bytes, as one UTF-16 unit can take up to three bytes in UTF-8. An empty
	// result is how callers learn that the path cannot be used.
	if(bytes.size() >= size_t(kPosixBufferSize))
		return std::string();
	return bytes;
}

void FNPath::getPosixPath(char8* buffer) const
{
	if(!buffer)
		return;
	// The caller's buffer needs kPosixBufferSize bytes. getPosixText returns fewer than that, so
	// the closing zero fits; a path that is too long arrives as an empty string.
	std::string bytes = getPosixText();
	std::memcpy(buffer, bytes.c_str(), bytes.size() + 1);
}

void FNPath::setPlatformPath(const char16* text, uint16 type)
{
	// Set before the text is parsed, because setPosixPath turns the type into kFolder for "/" and
	// that must win.
	pathType = type;
	std::string utf8 = toUtf8(ConstString(orEmpty(text)));
	setPosixPath(utf8.c_str());
}

bool FNPath::readTypeFromDisk(const char8* posixPath, uint16& type)
{
	// Does not follow links, so a link is reported as kLink whatever it points to. When nothing is
	// there, the type argument is left untouched.
	switch(Host::itemKind(posixPath, false))
	{
		case Host::ItemKind::kNone:
			return false;
		case Host::ItemKind::kLink:
			type = kLink;
			return true;
		case Host::ItemKind::kFolder:
		{
			const char8* dot = std::strrchr(posixPath, '.');
			const char8* slash = std::strrchr(posixPath, '/');
			// The dot has to lie in the last component. In "/a/b.c/d" the last dot is at 4 and the
			// last slash at 6, so the item has no extension and is a plain folder.
			bool package = dot && (!slash || dot > slash) && Host::isPackageExtension(dot + 1);
			type = package ? kPackage : kFolder;
			return true;
		}
		default:
			type = kFile;
			return true;
	}
}

tresult FNPath::pathSetPath(const char16* text, int32 type)
{
	tresult result = FPath::pathSetPath(text, type);
	// A negative type means that the caller does not know it. The disk decides then, and an item
	// that is not there counts as a file.
	if(type < 0)
	{
		uint16 found = kFile;
		std::string posix = getPosixText();
		if(!readTypeFromDisk(posix.c_str(), found))
			found = kFile;
		pathType = found;
	}
	return result;
}

// Archive locations ---------------------------------------------------------------------------

bool FNPath::isArchiveText(const ConstString& text)
{
	static const char16* const kPrefixes[] = {u"kpxsound:", u"tonecase:", u"vqa:", u"vfs:", u"archive:"};
	if(text.isEmpty())
		return false;
	// Matched with case, and by the start alone: a text with such a prefix counts as an archive
	// location even if the rest of it is malformed.
	for(const char16* prefix : kPrefixes)
		if(text.startsWith(ConstString(prefix), kCaseSensitive))
			return true;
	return false;
}

bool FNPath::isArchiveRootText(const char16* text)
{
	ConstString whole(orEmpty(text));
	if(!isArchiveText(whole))
		return false;
	int32 separator = whole.findNext(0, ConstString(u"://"));
	if(separator <= 0 || separator > 12)
		return false;
	int32 keyStart = separator + 3;
	int32 keyEnd = whole.findNext(keyStart, kSlash);
	if(keyEnd < 0)
		keyEnd = whole.length();
	if(keyEnd == keyStart)
		return false;
	for(int32 i = keyEnd; i < whole.length(); i++)
		if(whole.getChar16(uint32(i)) != kSlash)
			return false;
	return true;
}

bool FNPath::isRootText(const char16* text) const
{
	if(FPath::isRootText(text))
		return true;
	return isArchiveRootText(text);
}

bool FNPath::isAbsolute() const
{
	// The folder text alone decides. A path that has only a name is relative.
	const String& text = getFolder();
	if(text.length() >= 3 && text.getChar16(0) == u'.' && text.getChar16(1) == u'.')
		return false;
	if(isArchiveText(text))
		return true;
	return text.length() > 0 && text.getChar16(0) == kSlash;
}

// Names and types -----------------------------------------------------------------------------

bool FNPath::makeValid(char16 replacement)
{
	if(!replacement)
		replacement = u'_';
	// The slash is refused in a name, where it would split it in two, but kept in the folder,
	// where it separates components. A name "a/b?" becomes "a_b_" with the default replacement.
	static const char16 kRefusedInName[] = u"/*?\t\n\r";
	static const char16 kRefusedInFolder[] = u"*?\t\n\r";
	name.toWideString();
	// Trimmed before the length is cut, so outer blanks do not use up room that the name could
	// have.
	name.trim();
	if(name.length() > kMaxPathLength)
		name.remove(uint32(kMaxPathLength));
	name.replaceChars(kRefusedInName, replacement);
	folder.toWideString();
	folder.replaceChars(kRefusedInFolder, replacement);
	return true;
}

void FNPath::applyExtension(bool replace)
{
	if(findExtensionStart(true) > 0 && fileType.isSet())
		return;
	if(replace)
	{
		// The start lies one past the dot, hence the minus one: in "song.wav" it is 5, and cutting
		// at 4 leaves "song" for the new extension.
		int32 start = findExtensionStart(false);
		if(start > 0)
			name.remove(uint32(start - 1));
	}
	// The name is never cut to make room: one the system cannot take is refused with its cause
	// where it is used, rather than another, shorter name acted on.
	const String& dosType = fileType.getExtension();
	name.toWideString();
	name.append(u'.');
	name.append(dosType);
}

void FNPath::updateFileType(bool useContent)
{
	// Cleared first, so a folder ends up without a file type and nothing of an earlier type
	// survives.
	fileType.clear();
	if(pathType == kFolder)
		return;
	String extension;
	bool hasExtension = getExtension(extension);
	FFileType* found = hasExtension ? FFileType::findByExtension(String(extension).text16()) : nullptr;
	std::string posix = getPosixText();
	// The content is read only when the extension tells nothing and the caller allows it, as it
	// costs a file access for each path.
	if(!found && useContent && !posix.empty())
	{
		uint8 head[FFileType::kSniffSize];
		int64 count = Host::readFileHead(posix.c_str(), head, sizeof(head));
		if(count >= 0)
		{
			// The stream reads from the local buffer, so it must not outlive this block.
			FMemoryStream stream(head, count);
			found = FFileType::findByRodarid(&stream);
		}
	}
	if(found)
		setFileType(*found);
	else
	{
		ConstString text = hasExtension ? ConstString(extension) : ConstString(u"???");
		fileType.setDosType(text);
		fileType.setUnixType(text);
	}

	if(!name.isEmpty() && !posix.empty())
	{
		uint16 diskType = kFile;
		// Only an existing item gets this far. Of the kinds found on disk just kPackage changes
		// the path's type, and the hidden flag is only ever set here: a path object used again for
		// a visible name keeps it.
		if(readTypeFromDisk(posix.c_str(), diskType))
		{
			if(diskType == kPackage)
				pathType = kPackage;
			std::string nameBytes = toUtf8(name);
			if(Host::isInvisibleName(nameBytes.c_str()))
				flags |= kHiddenFlag;
			uint32 type = 0;
			uint32 creator = 0;
			Host::readTypeAndCreator(posix.c_str(), type, creator);
			fileType.setMacType(int32(type));
		}
	}
}

bool FNPath::makeUnique(IUniqueFilenameAlgorithm& algorithm)
{
	if(name.isEmpty())
		name.assign(untitledName());
	String base;
	getNameWithoutExtension(base, false);
	if(base.isEmpty())
		base.assign(u"file");
	String extension;
	if(!getExtension(extension))
		extension = plainExtension(*this);
	UniqueFilenameHelper helper(*this);
	String chosen;
	bool result = algorithm.makeUnique(helper, base, extension, chosen);
	chosen.toWideString();
	// The algorithm's choice carries no extension and gets it back here: from "song" and "wav", a
	// choice of "song 2" gives "song 2.wav".
	if(!extension.isEmpty())
	{
		chosen.append(u'.');
		chosen.append(extension);
	}
	// Taken over even when the algorithm reports failure, so callers must check the result before
	// using the new name.
	name = chosen;
	return result;
}

// File references and URLs ------------------------------------------------------------------

bool FNPath::makeFSRef(Host::FileRef& ref) const
{
	std::string posix = getPosixText();
	return !posix.empty() && Host::makeFileRef(posix.c_str(), ref);
}

bool FNPath::setFromFSRef(const Host::FileRef& ref)
{
	// Too long a path is refused before anything is changed. Afterwards the type only ever turns
	// into kFolder; for other items it stays as it was.
	if(ref.path.empty() || ref.path.size() >= size_t(kPosixBufferSize))
		return false;
	setPosixPath(ref.path.c_str());
	if(Host::isDirectory(ref.path.c_str()))
		pathType = kFolder;
	return true;
}

std::string FNPath::createFileUrl() const
{
	std::string posix = getPosixText();
	if(posix.empty())
		return std::string();
	// A file URL needs an absolute path, so a relative one is completed with the process's working
	// directory at the time of the call.
	if(posix[0] != '/')
	{
		char here[kPosixBufferSize * 4];
		if(!::getcwd(here, sizeof(here)))
			return std::string();
		std::string base(here);
		posix = base + (base.back() == '/' ? "" : "/") + posix;
	}
	// The closing slash is what setFromFileUrl recognises a folder by.
	if(isFolder() && posix.back() != '/')
		posix += '/';
	static const char kHex[] = "0123456789ABCDEF";
	std::string url("file://");
	for(char c : posix)
	{
		unsigned char byte = static_cast<unsigned char>(c);
		if(std::isalnum(byte) && byte < 0x80)
			url += c;
		else if(std::strchr("/-._~!$&'()*+,;=:@", c) && byte != 0)
			url += c;
		else
		{
			url += '%';
			url += kHex[byte >> 4];
			url += kHex[byte & 0x0F];
		}
	}
	return url;
}

bool FNPath::setFromFileUrl(const char8* url)
{
	if(!url || strncasecmp(url, "file:", 5) != 0)
		return false;
	const char8* rest = url + 5;
	if(rest[0] == '/' && rest[1] == '/')
	{
		rest += 2;
		const char8* slash = std::strchr(rest, '/');
		if(!slash)
			return false;
		std::string host(rest, size_t(slash - rest));
		if(!host.empty() && strcasecmp(host.c_str(), "localhost") != 0)
			return false;
		rest = slash;
	}
	// A query or fragment is cut off. An escaped "%3F" or "%23" is decoded only later, so it stays
	// part of the name.
	size_t length = std::strcspn(rest, "?#");
	if(length == 0 || rest[0] != '/')
		return false;
	std::string bytes;
	for(size_t i = 0; i < length; i++)
	{
		if(rest[i] != '%')
		{
			bytes += rest[i];
			continue;
		}
		// An escape needs two more characters within the cut length, or the URL is refused.
		if(i + 2 >= length)
			return false;
		int high = std::isxdigit(static_cast<unsigned char>(rest[i + 1])) ? rest[i + 1] : -1;
		int low = std::isxdigit(static_cast<unsigned char>(rest[i + 2])) ? rest[i + 2] : -1;
		if(high < 0 || low < 0)
			return false;
		auto value = [](int digit) { return std::isdigit(digit) ? digit - '0' : std::toupper(digit) - 'A' + 10; };
		// For "%2F" this is (2 << 4) | 15 = 47, the slash. A decoded zero byte is refused below,
		// since it would end the path early where it is used as a C string.
		char byte = char((value(high) << 4) | value(low));
		if(byte == 0)
			return false;
		bytes += byte;
		i += 2;
	}
	if(bytes.size() >= size_t(kPosixBufferSize))
		return false;
	// Must be noted before setPosixPath, which drops the trailing slash. The path is first changed
	// after every check has passed, so a refused URL leaves it alone.
	bool directory = bytes.size() > 1 && bytes.back() == '/';
	setPosixPath(bytes.c_str());
	if(directory)
		pathType = kFolder;
	return true;
}

// Casts ---------------------------------------------------------------------------------------

FNPath* FNPath::castUnknown(FUnknown* object)
{
	return objectCast<FNPath>(object);
}

FNPath* FNPath::cast(FUnknown* object)
{
	FNPath* path = castUnknown(object);
	// Unlike castUnknown, which gives no reference of its own, this returns a copy that the caller
	// has to release.
	return path ? new FNPath(*path) : nullptr;
}

void FNPath::fromIPath(IPath* path, IPtr<FNPath>& holder)
{
	// A native path is shared, so changes through the holder show in the original. Any other
	// implementation is copied, and owned() takes over the new object's reference. The overload
	// below makes a copy in both cases.
	if(FNPath* native = castUnknown(path))
		holder = native;
	else
		holder = owned(path ? new FNPath(path) : nullptr);
}

FNPath* FNPath::fromIPath(IPath* path)
{
	if(!path)
		return nullptr;
	if(FNPath* native = castUnknown(path))
		return new FNPath(*native);
	return new FNPath(path);
}

// Base folders --------------------------------------------------------------------------------

bool FNPath::locateIn(int32 folderType, const char16* subPath, bool create)
{
	std::string base;
	switch(folderType)
	{
		case kPreferencesFolder:
			base = System::getAppName().preferencesFolder;
			break;
		case kTemporaryFolder:
			base = Host::temporaryFolder();
			break;
		case kResourcesFolder:
			base = System::getAppName().contentsFolder;
			break;
		default:
			break;
	}
	// Trailing slashes go so that exactly one can be put back: "/tmp/" becomes "/tmp" here and the
	// folder text "/tmp/" below. An unknown folder type leaves the base empty, which stands for
	// the root.
	while(base.size() > 1 && base.back() == '/')
		base.pop_back();
	if(base.empty())
		folder.assign(u"/");
	else
	{
		std::u16string text = decodeLossy(base);
		folder.assign(text.c_str(), int32(text.size()));
		if(!endsWithSlash(folder))
			folder.append(kSlash);
	}
	diskBytes.clear();
	diskText.assign(u"");

	std::string baseBytes = base.empty() ? std::string("/") : base;
	// A missing base folder without create is a failure, but the folder text is already set by
	// then. The sub path has not been added at that point.
	if(!Host::isDirectory(baseBytes.c_str()))
	{
		if(!create || !Host::makeFolders(baseBytes))
			return false;
	}
	if(subPath && *subPath)
	{
		folder.append(subPath);
		if(!endsWithSlash(folder))
			folder.append(kSlash);
		std::string full = baseBytes + (baseBytes == "/" ? "" : "/") + toUtf8(ConstString(subPath));
		// Only the path given to the disk calls loses its slashes; the folder text keeps the one
		// it ends with.
		while(full.size() > 1 && full.back() == '/')
			full.pop_back();
		if(create && !Host::isDirectory(full.c_str()) && !Host::makeFolders(full))
			return false;
	}
	return true;
}

// Relative forms ------------------------------------------------------------------------------

bool FNPath::makeRelative(FNPath& result, const FPath& base, const FPath& target)
{
	if(!base.isFolder() || !target.isAbsolute())
		return false;
	// A path relative to itself is written as ".", which resolveAgainst turns back into the base.
	if(base.compare(&target) == 0)
	{
		result.name.assign(u".");
		result.folder.assign(u"");
		result.diskBytes.clear();
		result.diskText.assign(u"");
		return true;
	}
	String targetText = target.getFullText();
	FPath ancestor(base);
	int32 steps = 0;
	// Climbs from the base until the target lies below, counting one "../" for each step. For the
	// base "/a/b" and the target "/a/c/d.wav", one step leads to "/a".
	for(;;)
	{
		if(target.isDescendantOf(ancestor))
			break;
		if(!ancestor.ascend())
		{
			// No common ancestor, so the absolute target is stored instead. The result is still
			// true, which means that callers cannot take the path to be relative from that alone.
			result = FNPath(target);
			return true;
		}
		steps++;
	}
	String ancestorText = ancestor.getFullText();
	// Skips the ancestor and its slash: for "/a" that is 3 characters, so "/a/c/" leaves "c/" and
	// the result is "../c/" with the name "d.wav". The root already ends with its slash and needs
	// no extra one.
	int32 skip = ancestorText.length();
	if(!endsWithSlash(ancestorText))
		skip++;
	String below;
	String targetFolder = target.getFolder();
	if(targetFolder.length() > skip)
		targetFolder.extract(below, uint32(skip));
	below.toWideString();

	String relative;
	for(int32 i = 0; i < steps; i++)
		relative.append(u"../");
	relative.append(below);
	if(!relative.isEmpty() && !endsWithSlash(relative))
		relative.append(kSlash);
	result.folder = relative;
	result.name = target.getName();
	result.pathType = target.getPathType();
	result.fileType = target.peekFileType();
	result.diskBytes.clear();
	result.diskText.assign(u"");
	return true;
}

int32 FNPath::countParentSteps() const
{
	const String& text = getFolder();
	int32 steps = 0;
	// Each step is three characters long, so "../../x/" matches at 0 and 3, fails at 6 and gives
	// 2.
	while(text.compareAt(uint32(steps * 3), ConstString(u"../"), 3) == 0)
		steps++;
	return steps;
}

FNPath* FNPath::resolveAgainst(const FPath& base) const
{
	if(isAbsolute())
		return nullptr;
	// Starts from a copy of the base, which brings along its bytes on disk. The caller owns the
	// returned path; null means that this path was absolute already.
	FNPath* result = new FNPath(base);
	result->fileType = fileType;
	int32 steps = countParentSteps();
	for(int32 i = 0; i < steps; i++)
		result->ascend();
	const String& currentName = getName();
	if(currentName.compare(ConstString(u"."), kCaseSensitive) == 0)
		return result;
	if(currentName.compare(ConstString(u".."), kCaseSensitive) == 0)
	{
		result->ascend();
		return result;
	}
	String rest;
	// The rest begins after the counted steps. Resolving "../c/d.wav" against "/a/b" climbs to
	// "/a", then descends through "c" to "d.wav", giving "/a/c/d.wav". The empty piece after the
	// last slash is skipped.
	getFolder().extract(rest, uint32(steps * 3));
	rest.toWideString();
	std::vector<std::u16string> components = splitAtSlash(toU16(rest));
	for(const std::u16string& component : components)
		if(!component.empty())
			result->descend(component.c_str(), kFolder);
	String leaf(currentName);
	result->descend(leaf.text16(), pathType);
	return result;
}

bool FNPath::makeAbsolute(const FPath& base)
{
	// An absolute path gives false and stays unchanged, so false is not necessarily an error.
	FNPath* resolved = resolveAgainst(base);
	if(!resolved)
		return false;
	*this = *resolved;
	resolved->release();
	return true;
}

bool FNPath::makeRelativeTo(const FPath& base)
{
	if(!isAbsolute())
		return false;
	FNPath relative;
	if(!makeRelative(relative, base, *this))
		return false;
	*this = relative;
	return true;
}

// Persistence ---------------------------------------------------------------------------------

bool FNPath::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	// read() takes the fields in this same order, so neither can change alone. The 2 says that the
	// folder text follows with slashes. The bytes on disk are not stored.
	bool ok = writeStringToArchive(name, &archive);
	ok = ok && fileType.write(archive);
	ok = ok && stream->writeInt32(2);
	ok = ok && stream->writeInt16(int16(pathType));
	ok = ok && writeStringToArchive(folder, &archive);
	return archive.getResult() == FArchive::kOk;
}

bool FNPath::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return true;
	readStringFromArchive(name, &archive);
	name.toWideString();
	fileType.read(archive);
	int32 kind = 2;
	stream->readInt32(kind);
	int16 type = 0;
	stream->readInt16(type);
	pathType = uint16(type);
	String text;
	if(kind == 1 || kind == 2)
	{
		readStringFromArchive(text, &archive);
		// Kind 1 holds folders separated by backslashes, which become slashes; kind 2 is taken as
		// it stands.
		if(kind == 1)
		{
			if(text.isWideString())
				text.replaceChars(u"\\", kSlash);
			else if(System::getLanguage() == 3)
			{
				// In Shift-JIS the byte 0x5C reads as a currency sign once converted.
				text.replaceChars("\\", '/');
				text.toWideString();
			}
			else
			{
				text.toWideString();
				text.replaceChars(u"\\", kSlash);
			}
		}
	}
	else if(kind == 0)
	{
		// This kind carries no folder text. Its 2 + 4 + 2 + 32 = 40 bytes are read and dropped so
		// that the stream stands at whatever follows, and the folder is left empty.
		int16 a = 0;
		int32 b = 0;
		int16 c = 0;
		uint8 record[32];
		stream->readInt16(a);
		stream->readInt32(b);
		stream->readInt16(c);
		stream->readRaw(record, sizeof(record));
	}
	text.toWideString();
	folder = text;
	// The folder text must end with a slash before a name can follow it, and a stored one may lack
	// it: "/a" with the name "b" becomes "/a/".
	if(!folder.isEmpty() && !endsWithSlash(folder) && !name.isEmpty())
		folder.append(kSlash);
	// The bytes belonged to the path held before reading.
	diskBytes.clear();
	diskText.assign(u"");
	return true;
}

} // namespace Quillmark

namespace Quillmark {

bool FNPath::writeAttributes(FAttributes& attributes)
{
	// Empty or zero values are left out, and readAttributes puts the same values back when a key
	// is missing.
	if(!name.isEmpty())
		attributes.setString("Name", name);
	if(!folder.isEmpty())
		attributes.setString("Path", folder);
	if(pathType != 0)
		attributes.setInt64("Type", pathType);
	if(!isFolder() && fileType.isSet())
		attributes.saveObject("FileType", &fileType);
	attributes.setInt64("PathType", 2);
	return true;
}

bool FNPath::readAttributes(FAttributes& attributes)
{
	if(!attributes.getString("Name", name))
		name.assign(u"");
	name.toWideString();
	if(!attributes.getString("Path", folder))
		folder.assign(u"");
	folder.toWideString();
	uint16 type = 0;
	if(!attributes.getUInt16("Type", type))
		type = 0;
	// Set before the file type is loaded, because isFolder() depends on it and folders are stored
	// without one.
	pathType = type;
	if(!isFolder())
		attributes.loadObject("FileType", &fileType);
	// Without the "PathType" key the folder counts as the form with backslashes. writeAttributes
	// therefore has to store its 2, or a backslash that belongs to a folder's name would be read
	// as a separator.
	int64 separators = 1;
	attributes.getInt64("PathType", separators);
	if(separators == 1)
		folder.replaceChars(u"\\", kSlash);
	if(!folder.isEmpty() && !endsWithSlash(folder) && !name.isEmpty())
		folder.append(kSlash);
	diskBytes.clear();
	diskText.assign(u"");
	return true;
}

// Default locations -------------------------------------------------------------------------

namespace {

// The application's settings pool, reached through the class registry (it lives in a higher
// layer); one reference for the caller, or null.
IDefaultPool3* applicationSettings()
{
	ClassFactory* factory = ClassFactory::instance();
	FUnknown* object = factory ? factory->createByCID(IDefaultPool3::iid) : nullptr;
	if(!object)
		return nullptr;
	void* pool = nullptr;
	if(object->queryInterface(IDefaultPool3::iid, &pool) != ResultOk)
		pool = nullptr;
	// The query gave the pool a reference of its own, so the one from the factory can go, whether
	// the query succeeded or not.
	object->release();
	return static_cast<IDefaultPool3*>(pool);
}

const char8* const kDefaultPathsGroup = "Default Paths";

} // namespace

void FNPath::storeDefaultPath(const char8* key) const
{
	if(!key || !*key)
		return;
	IDefaultPool3* pool = applicationSettings();
	if(!pool)
		return;
	String text;
	// The whole path goes in as one text without its type, so loadDefaultPath has to choose one.
	getPlatformPath(text);
	pool->setString16(kDefaultPathsGroup, key, text.text16());
	pool->release();
}

bool FNPath::loadDefaultPath(const char8* key)
{
	if(!key || !*key)
		return false;
	IDefaultPool3* pool = applicationSettings();
	if(!pool)
		return false;
	const char16* text = pool->getString16(kDefaultPathsGroup, key);
	// Used before the pool is released, since the text may belong to it; afterwards the pointer is
	// only compared with null. The path becomes a file unless the text is "/", and without a
	// stored entry it stays unchanged.
	if(text)
		setPlatformPath(text, kFile);
	pool->release();
	return text != nullptr;
}

} // namespace Quillmark
