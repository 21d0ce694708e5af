#pragma once
// The XML form of an attribute tree: settings and state documents under a named root element,
// and documents of named root objects and named attribute sections. Objects met more than once
// are written once and referred to by identifier. Also the file operations on such documents in
// the preferences folder, with a fall-back to the copy inside the application bundle.

#include "archive/FAttributeArchiveBase.h"
#include "base/String.h"

namespace Quillmark {

class CmBufferPool;
class FFileType;
class FNPath;

class FXmlArchive : public FAttributeArchiveBase
{
public:
	// Elements nest at most this deep, in writing and in reading, so that outside data cannot
	// exhaust the stack.
	static constexpr int32 kMaxDepth = 128;
	// Objects nested this deep are written after the main content.
	static constexpr int32 kDeferLevel = 8;
	// The longest escaped text the tokenizer reads back from an attribute value; longer texts
	// are written as element content.
	static constexpr int32 kMaxAttributeText = 2047;

	// The stream is borrowed; mode kWrite (1) or kRead (0).
	FXmlArchive(FStream* stream, int32 mode);
	// Trims the writer's buffer pool.
	~FXmlArchive() override;

	// Writing. False at the first failure; what was written so far stays in the stream.
	bool writeAttributes(const char8* rootName, FAttributes& tree);
	bool writeRootObjects(const char8* rootName);

	// Reading. Values are appended to what the target holds; values read before a failure stay.
	bool readAttributes(const char8* rootName, FAttributes& target);
	// With a wanted root only that root and its object are read.
	bool readRootObjects(const char8* rootName, const char8* wantedRoot = nullptr, bool latin1Entities = false);

	// An object's state on any stream.
	static bool saveObject(FStream* stream, const char8* rootName, CmObject* object);
	// False with a null object, after the document was read.
	static bool loadObject(FStream* stream, const char8* rootName, CmObject* object);

	// Documents named without extension in the preferences folder. A failed save leaves the
	// previous file as it was; ask puts the replace question first.
	static bool saveToFile(const char16* name, const char8* rootName, CmObject* object, bool ask = false);
	static bool saveAttributesToFile(const char16* name, const char8* rootName, FAttributes& tree, bool ask = false);
	static bool loadFromFile(const char16* name, const char8* rootName, CmObject* object);
	static bool readAttributesFromFile(const char16* name, const char8* rootName, FAttributes& target);
	static bool deleteFile(const char16* name);
	static bool fileExists(const char16* name);
	// The new name is used as given (no extension added).
	static bool renameFile(const char16* name, const char16* newName);
	static bool backupFile(const char16* name);
	// Puts the backup in place of the document; false unless every step succeeded.
	static bool restoreBackup(const char16* name);
	// The document in the preferences folder, else the copy in the bundle; a stream with one
	// reference for the caller, to be closed through the native file system, or null.
	static FStream* openFile(const char16* name);

	// The document's path in a base folder (FNPath::kPreferencesFolder or kResourcesFolder),
	// typed as document or backup.
	static FNPath documentPath(const char16* name, int32 folderType, bool backup = false);
	static FFileType& getFileType();
	static FFileType& getBackupFileType();

	// The pool of line buffers the writers share.
	static CmBufferPool& getLinePool();

private:
	class Writer;
	friend class FXmlArchiveParser;

	bool readDocument(const char8* rootName, FAttributes* target, bool withRoots, const char8* wantedRoot,
	                  bool latin1Entities);
	template <class WriteBody>
	static bool saveDocument(const char16* name, bool ask, WriteBody writeBody);
};

} // namespace Quillmark
