#pragma once
// The archive information of a sound container: its GUID, names and family, maker, versions,
// browse and substitute rules and who made it when. Containers carry it as an XML entry; the
// library model keeps a copy per container and keys duplicates by the GUID.

#include "base/CmUID.h"
#include "base/FAttributeValue.h"
#include "base/String.h"

#include <memory>

namespace Quillmark {

class FPath;
class FStream;

namespace QuMedia {

class ArchiveInfo : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("ArchiveInfo", CmObject)
	SW_CLASS_RECORD

	// The texts, in the record's order; each is stored under its key.
	enum Field : int32
	{
		kArchiveInfoVersion,
		kVersion,
		kShortName,
		kLongName,
		kShortFamilyName,
		kLongFamilyName,
		kManufacturer,
		kWebsite,
		kComment,
		kOptional,
		kLicense,
		kEncryptionKey,
		kSortwellVersion,
		kBinaryFlags,
		kBrowseable,
		kLicenseLevel,
		kSubstitute,
		kProductFamilyName,
		kSpecification,
		kSpecificationVersion,
		kCreationDateTime,
		kCreatorApplicationName,
		kCreatorApplicationVersion,
		kRodaridSetGUID,
		kFieldCount
	};

	static constexpr const char8* kRootName = "ArchiveInfo";
	static constexpr const char8* kAdditionalAttributes = "Additional Attributes";

	// Every text empty (UTF-16), no additional attributes, the GUID all zero.
	ArchiveInfo();
	// Copies every text, the GUID and the additional attributes (the copy has its own list).
	ArchiveInfo(const ArchiveInfo& other);
	ArchiveInfo& operator=(const ArchiveInfo& other);
	// Takes the other record's texts, GUID and additional attributes; the other is left empty.
	ArchiveInfo& operator=(ArchiveInfo&& other) noexcept;
	~ArchiveInfo() override;

	// A new record for a container being made: a new GUID, layout version 3, content version
	// 1, the maker, optional, browseable; one reference for the caller.
	static ArchiveInfo* createDefault();
	// The text of a new GUID, or an empty text when none could be made.
	static void generateGUIDText(String& text);
	static const char8* keyOf(Field field);

	const String& get(Field field) const { return texts[field]; }
	void set(Field field, const ConstString& text) { texts[field] = String(text); }
	const String& getGUIDText() const { return guidText; }
	const CmUID& getGUID() const { return guid; }
	// Sets the GUID and its text together.
	void setGUID(const FUID& id);

	// The application's name, its version (and build) with " MAC", and the time in UTC.
	void stampCreator();

	// A GUID and non-empty "Version", "ShortName" and "LongName".
	bool isValid() const;
	// "Browseable" empty or 1.
	bool isBrowseableValue() const;
	// The browse rule together with the lists of the maker's own archives.
	bool isBrowseable() const;
	// The number in "ArchiveInfoVersion" (leading non-digits skipped), 0 when there is none.
	int32 getArchiveInfoVersion() const;

	// The "Version" numbers: 0 equal, 1 this one greater, -1 otherwise and whenever either
	// cannot be read or the other object is no ArchiveInfo.
	virtual int32 compareVersion(const CmObject* other) const;
	// The creation times compared as texts, with case; 0 when either is empty.
	virtual int32 compareCreationDateTime(const CmObject* other) const;

	// An additional 8-bit text, replacing one of the same name; always true.
	bool setAdditionalAttribute(const char8* name, const char8* value);
	// Null when there is no such attribute.
	const char8* getAdditionalAttribute(const char8* name) const;

	// Equal GUIDs are equal records.
	bool isEqual(const CmObject* other) const override { return compare(other) == 0; }
	int32 compare(const CmObject* other) const override;
	CmObject* clone() const override { return new ArchiveInfo(*this); }
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	// Normalises "Substitute" to the GUIDs it names.
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	// Gives the target what its readAttributes of a tree from this record's writeAttributes would,
	// without the tree. False, with nothing done, when this record holds additional attributes:
	// only the tree carries those over.
	bool writeInto(ArchiveInfo& target);
	// The same, taking this record's texts instead of copying them where that gives the target
	// the same; this record is spent afterwards.
	bool moveInto(ArchiveInfo& target);
	// The information into another object: a plain record by writeInto where it can, any other
	// object (and a plain record otherwise) through the attribute tree.
	bool copyTo(CmObject* target);

	// The XML document with the root "ArchiveInfo".
	bool saveToStream(FStream* stream);
	// Written beside the file and put in its place once complete, so that a failed write leaves
	// what was there; false when the document could not be written whole.
	bool saveToFile(FPath* path);
	bool loadFromStream(FStream* stream);
	// The same as loadFromStream for a stream that can be read again from where it stands (a
	// document in memory): a plain document of text values, as the content tools write them, is
	// read straight into the record; any other is read again through the attribute tree.
	bool loadFromDocument(FStream* stream);
	// The same for a whole document lying in memory.
	bool loadFromDocument(const uint8* bytes, size_t size);
	// What loading the document into a new record and that record's moveInto this one (copyTo
	// where it holds additional attributes) leave in this record, which holds nothing yet, made
	// without the second record: a reader of many containers keeps each text where it was first
	// made. False, with this record as it was, when the document cannot be read.
	bool takeDocument(const uint8* bytes, size_t size);
	bool loadFromFile(FPath* path);

private:
	// The GUID from its text, when the text is a whole GUID; otherwise the GUID stays.
	void takeGUIDText();
	bool passInto(ArchiveInfo& target, bool take);
	// The fields passInto carries over, one bit each.
	uint32 passedFields() const;

	String texts[kFieldCount];
	std::unique_ptr<FSortedAttributeList> additional;
	String guidText;
	CmUID guid;
};

} // namespace QuMedia

} // namespace Quillmark
