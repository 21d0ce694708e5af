#pragma once
// The framework's path value: a folder text and a name, a path type and a file type. It knows
// nothing of the disk; it splits, joins, walks, compares and hashes texts with '/' separators.

#include "base/CmObject.h"
#include "base/FString.h"
#include "files/FFileType.h"
#include "files/IPath.h"

#include <climits>
#include <string>

namespace Quillmark {

class IUniqueFilenameAlgorithm;

class FPath : public CmObject
{
public:
	SW_OBJECT_CLASS(FPath, CmObject)
	SW_CLASS_RECORD

	// Low byte of the type word.
	enum PathType : uint16
	{
		kFile = 0,
		kFolder = 1,
		kLink = 2,
		kPackage = 3
	};
	// Bit 8 of the type word is a flag that the type tests ignore.
	static constexpr uint16 kTypeFlag = 0x100;
	static constexpr uint16 kTypeMask = 0xFEFF;
	// The whole word: a native path asks the disk for its type.
	static constexpr uint16 kTypeFromDisk = 0xFFFF;
	static constexpr uint16 kHiddenFlag = 0x100;
	// Full texts of paths the system can reach never exceed this many units: a path takes at most
	// PATH_MAX bytes with its terminator, and no character takes more units than bytes.
	static constexpr int32 kMaxPathLength = PATH_MAX - 1;

	FPath(uint16 type = kFile);
	// Both texts are taken as given.
	FPath(const char16* name, const char16* folder, uint16 type);
	// A full text, split by setPlatformPath.
	FPath(const char16* fullText, uint16 type);
	FPath(const FPath& other);
	// Any object with the path interface.
	explicit FPath(IPath* other);
	// The name inside the parent (which counts as the folder when it is one).
	FPath(const char16* name, const FPath& parent, uint16 type);
	FPath& operator=(const FPath& other);
	~FPath() override = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// CmObject
	bool isEqual(const CmObject* other) const override { return compare(other) == 0; }
	// Ignores case; -1 for an object that is no path.
	int32 compare(const CmObject* other) const override;
	uint32 hash(uint32 tableSize) const override;
	using CmObject::read;
	using CmObject::write;
	bool read(FArchive& archive) override { return false; }
	bool write(FArchive& archive) override { return false; }
	CmObject* clone() const override { return new FPath(*this); }

	// The path operations.
	virtual void setName(const char16* text);
	virtual const String& getName() const { return name; }
	virtual bool getExtension(String& extension) const;
	virtual bool getNameWithoutExtension(String& result, bool checkType) const;
	virtual bool makeUnique(IUniqueFilenameAlgorithm& algorithm) { return false; }
	virtual void setFileType(const FFileType& type);
	virtual void applyExtension(bool replace) {}
	virtual void updateFileType(bool useContent);
	virtual bool isPlainFile() const { return maskedType() == kFile; }
	virtual bool isFolder() const { return maskedType() == kFolder || isPackage(); }
	virtual bool isLink() const { return maskedType() == kLink; }
	virtual bool isPackage() const { return maskedType() == kPackage; }
	virtual bool isTypeFlagSet() const { return (pathType & kTypeFlag) != 0; }
	virtual bool isVisible() const { return (flags & kHiddenFlag) == 0; }
	virtual void descend(const char16* text, uint16 type);
	virtual bool ascend();
	virtual bool isRoot() const;
	virtual bool isAbsolute() const;
	virtual bool isDescendantOf(const FPath& other) const;
	virtual const String& getFolder() const { return folder; }
	virtual void setFolder(const char16* text);
	virtual bool getPlatformPath(String& text) const;
	virtual void setPlatformPath(const char16* text, uint16 type);
	virtual bool isRootText(const char16* text) const;

	// The path interface, as the IPath2 face forwards it.
	virtual tresult pathGetPath(char16* buffer);
	virtual tresult pathSetPath(const char16* text, int32 type);
	virtual tresult pathSetName(const char16* text);
	virtual tresult pathGetName(char16* buffer);
	virtual tresult pathGetFolder(char16* buffer);
	virtual tresult pathGetPathType(int32* type);
	virtual tresult pathDescend(const char16* text, int32 type);
	virtual tresult pathAscend();
	virtual tresult pathGetFileType(FileTypeRecord* record);
	virtual tresult pathSetFileType(const FileTypeRecord* record);
	virtual tresult pathMakeUnique();
	virtual tresult pathClone(IPath** path);
	virtual tresult pathApplyExtension(bool replace);
	virtual tresult pathGetExtension(char16* buffer, bool checkType);
	virtual tresult pathGetNameWithoutExtension(char16* buffer);

	IPath2* asIPath() { return &face; }

	// The file type, filled on demand: folders get a display name, files a detected type.
	FFileType& getFileType();
	const FFileType& peekFileType() const { return fileType; }
	// The index behind the extension dot, or -1.
	int32 findExtensionStart(bool checkType) const;
	bool isLengthValid() const;
	// The full text as UTF-8.
	std::string getText8() const;
	String getFullText() const;

	uint16 getPathType() const { return pathType; }
	void setPathType(uint16 type) { pathType = type; }
	uint16 getFlags() const { return flags; }
	void setFlags(uint16 newFlags) { flags = newFlags; }

	// Case-insensitive or exact comparison of the texts, '/' before every other unit.
	int32 compareTo(const FPath* other, bool caseSensitive) const;

	// Text helpers on plain path texts.
	static int32 compareTexts(const char16* a, const char16* b, int32 count, bool caseSensitive);
	// For "/Volumes/<name>/<rest>" (any case): the volume name and what follows it.
	static bool startsWithVolumes(const char16* text, String& volumeName, String& remainder);
	// Line feeds after '/' so that the lines keep within width units where they can.
	static String wrapText(const char16* text, int32 width);

protected:
	uint16 maskedType() const { return uint16(pathType & kTypeMask); }
	// The full text from the (possibly overridden) folder and name getters.
	static String joinFullText(const String& folder, const String& name);
	// Case rule of the comparisons.
	static char16 lowerUnit(char16 unit);

	String name;
	FFileType fileType;
	uint16 flags = 0;
	uint16 pathType = kFile;
	String folder;

private:
	// The IPath2 face: forwards to the path, shares its reference count.
	class Face : public IPath2
	{
	public:
		explicit Face(FPath* owner) : owner(owner) {}
		tresult queryInterface(const FUID& iid, void** obj) override { return owner->queryInterface(iid, obj); }
		uint32 addRef() override { return owner->addRef(); }
		uint32 release() override { return owner->release(); }
		tresult getPath(char16* buffer) override { return owner->pathGetPath(buffer); }
		tresult setPath(const char16* text, int32 type) override { return owner->pathSetPath(text, type); }
		tresult setName(const char16* text) override { return owner->pathSetName(text); }
		tresult getName(char16* buffer) override { return owner->pathGetName(buffer); }
		tresult getFolder(char16* buffer) override { return owner->pathGetFolder(buffer); }
		tresult getPathType(int32* type) override { return owner->pathGetPathType(type); }
		tresult descend(const char16* text, int32 type) override { return owner->pathDescend(text, type); }
		tresult ascend() override { return owner->pathAscend(); }
		tresult getFileType(FileTypeRecord* record) override { return owner->pathGetFileType(record); }
		tresult setFileType(const FileTypeRecord* record) override { return owner->pathSetFileType(record); }
		tresult makeUnique() override { return owner->pathMakeUnique(); }
		tresult clone(IPath** path) override { return owner->pathClone(path); }
		tresult applyExtension(bool replace) override { return owner->pathApplyExtension(replace); }
		tresult getExtension(char16* buffer, bool checkType) override { return owner->pathGetExtension(buffer, checkType); }
		tresult getNameWithoutExtension(char16* buffer) override { return owner->pathGetNameWithoutExtension(buffer); }

		FPath* owner;
	};
	Face face{this};

	friend class FNPath;
};

// Copies the text and a terminator into a caller's buffer of maxUnits units. A text that does
// not fit is never cut, which would name another item: the buffer gets an empty text and the
// answer is false.
bool copyToPathBuffer(char16* buffer, const ConstString& text, int32 maxUnits = IPath::kPathBufferSize);

// The whole full text of a path object: from the object itself when it is one of ours, which
// holds any path the system takes, else through the interface's buffer of kPathBufferSize
// units. False (and an empty text) when it cannot be had whole.
bool getPathText(IPath* path, String& text);

} // namespace Quillmark
