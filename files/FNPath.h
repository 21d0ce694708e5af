#pragma once
// The path of the local file system: POSIX text (UTF-8, '/' separated, composed form) in and
// out, file-type detection, unique names, persistence, well-known base folders and relative
// forms. The text is kept in the composed form, but the bytes of the name as it lies on disk are
// kept beside it, so that an item stored in another normalization stays reachable.

#include "files/FPath.h"
#include "platform/host/HostFiles.h"

#include <climits>
#include <string>

namespace Quillmark {

class FNPath : public FPath
{
public:
	SW_OBJECT_CLASS(FNPath, FPath)
	SW_CLASS_RECORD

	// Callers' buffers for getPosixPath: the text plus its terminator, as long as the system
	// takes a path (a longer one names nothing the system can reach).
	static constexpr int32 kPosixBufferSize = PATH_MAX;
	// Base folders of locateIn.
	enum FolderType : int32
	{
		kPreferencesFolder = 1,
		kTemporaryFolder = 2,
		kResourcesFolder = 3
	};
	// Marks the constructor that asks the disk for the type.
	struct AskDisk
	{
	};

	FNPath(uint16 type = kFile);
	// A UTF-16 POSIX text.
	FNPath(const char16* posixText, uint16 type);
	FNPath(const std::string& utf8, uint16 type = kFile);
	// The type of the item on disk; defaultType when there is none.
	FNPath(const std::string& utf8, uint16 defaultType, AskDisk);
	// The name in a base folder (see locateIn).
	FNPath(const char16* name, int32 folderType, uint16 type, const char16* subPath, bool create);
	FNPath(const char16* name, const FPath& parent, uint16 type);
	FNPath(const FPath& other);
	FNPath(const FNPath& other);
	explicit FNPath(IPath* other);
	// The relative form of target as seen from the base folder (a copy of target when there is
	// none).
	FNPath(const FPath& base, const FPath& target);
	FNPath& operator=(const FNPath& other);
	~FNPath() override = default;

	static FNPath* create(const std::string& utf8) { return new FNPath(utf8, kFile); }
	static FNPath* createFolder(const std::string& utf8) { return new FNPath(utf8, kFolder); }

	using FPath::read;
	using FPath::write;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new FNPath(*this); }

	bool makeUnique(IUniqueFilenameAlgorithm& algorithm) override;
	void applyExtension(bool replace) override;
	void updateFileType(bool useContent) override;
	bool isAbsolute() const override;
	void setPlatformPath(const char16* text, uint16 type) override;
	bool isRootText(const char16* text) const override;
	tresult pathSetPath(const char16* text, int32 type) override;

	// Replaces the characters the file system refuses, in the name and the folder.
	virtual bool makeValid(char16 replacement);
	virtual int32 getVolumeRef() const { return volumeRef < 0 ? 0 : volumeRef; }
	// Writes the UTF-8 POSIX text (the bytes as they lie on disk where known) and a terminator
	// into a buffer of kPosixBufferSize bytes; an empty text when it would not fit.
	virtual void getPosixPath(char8* buffer) const;
	virtual void setPosixPath(const char8* utf8);

	// File references: false when the item is missing (make) or the reference is empty (set);
	// a folder on disk makes the path a folder.
	bool makeFSRef(Host::FileRef& ref) const;
	bool setFromFSRef(const Host::FileRef& ref);

	// The POSIX bytes; empty when they would not fit a caller's buffer (the system takes no such
	// path either).
	std::string getPosixText() const;

	// Platform URLs are file URL texts: "file://" and the POSIX bytes, percent-escaped, with a
	// final '/' for a folder; a relative path is taken in the current folder. Empty when no
	// POSIX text can be formed.
	std::string createFileUrl() const;
	// Accepts "file:" URLs of the local host (no host or "localhost") with an absolute path;
	// escapes are decoded into the bytes on disk. A path ending with '/' makes a folder. False
	// for anything else, for bad or NUL escapes and for paths of kPosixBufferSize bytes or more.
	bool setFromFileUrl(const char8* url);

	// The native path behind an object: a new copy (cast) or the object itself (castUnknown).
	static FNPath* cast(FUnknown* object);
	static FNPath* castUnknown(FUnknown* object);
	static FNPath* fromIPath(IPath* path);
	// The holder form: the object itself (one more reference) when it is a native path, else a
	// new native path from its text and type; empty for null.
	static void fromIPath(IPath* path, IPtr<FNPath>& holder);

	// The path as a default location under the key, in the settings group "Default Paths" of the
	// application's settings pool; an empty or null key does nothing.
	void storeDefaultPath(const char8* key) const;
	// False when the group or the key is missing.
	bool loadDefaultPath(const char8* key);

	// Sets folder to the base folder (plus the sub-path); answers whether it is there.
	bool locateIn(int32 folderType, const char16* subPath, bool create);

	// Relative forms.
	static bool makeRelative(FNPath& result, const FPath& base, const FPath& target);
	// A new path (caller owns it), or null when this path is absolute.
	FNPath* resolveAgainst(const FPath& base) const;
	bool makeAbsolute(const FPath& base);
	bool makeRelativeTo(const FPath& base);
	int32 countParentSteps() const;

	// Archive locations ("kpxsound:", "tonecase:", "vqa:", "vfs:", "archive:" texts).
	static bool isArchiveText(const ConstString& text);
	static bool isArchiveRootText(const char16* text);

	// The item's type on disk (link, folder, package or file); false when it is missing.
	static bool readTypeFromDisk(const char8* posixPath, uint16& type);

	// The size a folder listing found for the entry (the low 32 bits of the byte count).
	uint32 getEntrySize() const { return entrySize; }
	void setEntrySize(uint32 size) { entrySize = size; }
	// Sets the name from its bytes as they lie on disk in the folder whose POSIX bytes
	// (ending with '/') are folderBytes: the text is the composed form, the bytes are kept for
	// the system calls. plainFolder: folderBytes are the UTF-8 form of the folder text.
	void setNameFromDisk(const char8* rawName, const std::string& folderBytes, bool plainFolder);

protected:
	friend class FNFileIterator;

	// Keeps the disk bytes in step with the text they belong to.
	void rememberDiskBytes(const std::string& bytes);

	int32 volumeRef = -1;
	uint32 entrySize = 0;
	// The bytes as they lie on disk and the full text they were read with; empty when the text
	// itself, as UTF-8, is the name on disk.
	std::string diskBytes;
	String diskText;
};

} // namespace Quillmark
