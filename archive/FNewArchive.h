#pragma once
// The binary object archive: objects behind class headers and size fields, shared objects and
// class headers stored once and referred to by offset afterwards.

#include "archive/FArchive.h"

#include <unordered_map>
#include <vector>

namespace Quillmark {

class FFileType;

class FNewArchive : public FArchive
{
public:
	// Offset forms: 1 makes offsets, markers and sizes 8 bytes wide, anything else 4 bytes.
	enum OffsetForm : int32
	{
		kOffsets32 = 0,
		kOffsets64 = 1
	};

	// Nesting of objects inside objects, and chains of class references, end here.
	static constexpr int32 kMaxDepth = 64;

	FNewArchive(FStream* stream, bool storing, IArchiveListener* listener = nullptr, int32 offsetForm = kOffsets32);
	~FNewArchive() override;

	using FArchive::readObject;
	using FArchive::writeObject;
	bool writeObject(CmObject* object, bool shared) override;
	CmObject* readObject(const char8* expectedClass, bool shared) override;
	int32 getClassVersion(const char8* className) override;
	int64 getRemainingBodySize() const override;
	bool addObjectReference(CmObject* object) override;
	bool writeClass(const MetaClass* metaClass) override;
	const MetaClass* readClass() override;

	int32 getOffsetSize() const { return offsetForm == kOffsets64 ? 8 : 4; }
	bool writeOffset(int64 offset);
	bool readOffset(int64* offset);
	bool writeSize(int64 size);
	bool readSize(uint64* size);

	bool findOffset(const void* key, int64* offset) const;
	bool recordOffset(const void* key, int64 offset);

	// One object's own archive form in a file of that name in the application's preferences
	// folder. A save goes to a temporary file that replaces the old one only when it is
	// complete, so a failed save keeps the previous file.
	static bool saveObject(const char16* name, CmObject* object, int32 offsetForm = kOffsets32);
	// From the preferences folder, else from the application bundle's resources.
	static bool loadObject(const char16* name, CmObject* object, int32 offsetForm = kOffsets32);
	static bool deleteFile(const char16* name);
	static bool renameFile(const char16* name, const char16* newName);
	static bool fileExists(const char16* name);
	// "Quillmark BIN File", extension "bin".
	static const FFileType& getBinFileType();

private:
	struct LoadedObject
	{
		int64 offset;
		CmObject* object;
		int16 count;
	};
	struct LoadedClass
	{
		int64 offset;
		const MetaClass* metaClass;
		int16 version;
	};
	enum class ClassPart
	{
		kClass,       // a class to create
		kNull,        // the word 0
		kReference,   // a back reference to an object read before
		kSkipped,     // an unknown class whose body was skipped (already reported)
		kFailed,      // the stream failed (already reported)
		kBad          // anything else
	};

	bool writeClassHeader(const MetaClass* metaClass);
	bool writeHeader(int64 marker, const MetaClass* metaClass);
	ClassPart readClassPart(const MetaClass*& metaClass, int16& classVersion, int64& word, uint64& size,
	                        int32 depth);
	bool readHeader(const MetaClass*& metaClass, int16& classVersion);
	const LoadedClass* findLoadedClass(int64 offset) const;
	void recordClass(int64 offset, const MetaClass* metaClass, int16 classVersion);
	LoadedObject* findLoadedObject(int64 offset);
	bool skipBody(uint64 size);
	int64 topBit() const { return offsetForm == kOffsets64 ? INT64_MIN : int64(0x80000000); }

	int64 start;
	int32 offsetForm;
	int32 depth = 0;
	// The stream position where the body being read ends; -1 outside a body.
	int64 bodyEnd = -1;
	std::vector<LoadedObject> loadedObjects;
	std::vector<LoadedClass> loadedClasses;
	std::unordered_map<const void*, int64> written;
};

} // namespace Quillmark
