#pragma once
// The kind of a file as the different systems name it: a four-character Mac type code, the
// extensions used on Windows and Unix, a MIME type, a type identifier and a display name; and the
// process-wide registry of known types and content sniffers.

#include "base/CmObject.h"
#include "base/FString.h"

namespace Quillmark {

class FStream;

// The plain form in which the path interface exchanges file types: 76 bytes.
struct FileTypeRecord
{
	int32 macType;
	// System code page, at most 7 characters; byte 11 of the record is always 0.
	char8 dosType[8];
	// System code page, at most 63 characters; byte 75 of the record is always 0.
	char8 name[64];
};
static_assert(sizeof(FileTypeRecord) == 76, "the record is exchanged by layout");

class FFileType : public CmObject
{
public:
	SW_OBJECT_CLASS(FFileType, CmObject)
	SW_CLASS_RECORD

	// Looks at up to kSniffSize leading bytes of a file; answers a registered type or null.
	using TypeResolver = FFileType* (*)(const void* bytes, int32 count);
	static constexpr int32 kSniffSize = 1024;

	// Every text may be null (empty). The four type texts are stored lower-cased.
	FFileType(const char16* name = nullptr, int32 macType = 0, const char16* dosType = nullptr,
	          const char16* unixType = nullptr, const char16* mimeType = nullptr,
	          const char16* typeIdentifier = nullptr);
	explicit FFileType(const FileTypeRecord& record);
	FFileType(const FFileType& other);
	FFileType& operator=(const FFileType& other);
	~FFileType() override = default;

	void toRecord(FileTypeRecord& record) const;
	void fromRecord(const FileTypeRecord& record);

	int32 getMacType() const { return macType; }
	const String& getExtension() const { return dosType; }
	const String& getUnixType() const { return unixType; }
	const String& getMimeType() const { return mimeType; }
	const String& getTypeIdentifier() const { return typeIdentifier; }
	const String& getName() const { return name; }
	void setMacType(int32 type) { macType = type; }
	void setDosType(const ConstString& text);
	void setUnixType(const ConstString& text);
	void setMimeType(const ConstString& text);
	void setTypeIdentifier(const ConstString& text);
	void setName(const ConstString& text) { name = text; }

	void clear();
	// The display name does not count.
	bool isSet() const;
	// True as soon as one non-empty type field is equal on both sides; the name never counts.
	bool matches(const FFileType& other) const;
	bool matchesRecord(const FileTypeRecord& record) const;

	bool isEqual(const CmObject* other) const override;
	using CmObject::read;
	using CmObject::write;
	// The binary form reports success without looking at the stream.
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	// Missing keys leave their fields as they were.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new FFileType(*this); }

	// The registry. Registered types stay owned by whoever registered them and must live as
	// long as the registry is used.
	static void registerType(FFileType* type);
	static void addTypeResolver(TypeResolver resolver);
	static FFileType* findByExtension(const char16* extension);
	// Asks the resolvers about the stream's next bytes; the stream position is kept.
	static FFileType* findByRodarid(FStream* stream);
	static void clearRegisteredTypes();
	static void clearTypeResolvers();
	static const FFileType& textFile();

	static constexpr int32 fourCC(char a, char b, char c, char d)
	{
		return int32((uint32(uint8(a)) << 24) | (uint32(uint8(b)) << 16) | (uint32(uint8(c)) << 8) | uint32(uint8(d)));
	}

private:
	int32 macType = 0;
	String dosType;
	String unixType;
	String mimeType;
	String typeIdentifier;
	String name;
};

} // namespace Quillmark
