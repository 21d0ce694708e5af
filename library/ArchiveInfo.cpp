#include "library/ArchiveInfo.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "archive/xml/FXmlAttribute.h"
#include "archive/xml/FXmlParser.h"
#include "base/StringConvert.h"
#include "components/ApplicationVersionStrings.h"
#include "core/System.h"
#include "files/FFileStream.h"
#include "files/FMemoryStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "gui/values/ValueTexts.h"
#include "library/MediaHelpers.h"

#include <climits>
#include <cstring>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Quillmark::QuMedia {

SW_DEFINE_CLASS(ArchiveInfo, CmObject)

namespace {

constexpr const char8* kArchiveInfoKeys[ArchiveInfo::kFieldCount] = {
    "ArchiveInfoVersion", "Version", "ShortName", "LongName", "ShortFamilyName", "LongFamilyName",
    "Manufacturer", "Website", "Comment", "Optional", "License", "EncryptionKey",
    "SortwellVersion", "BinaryFlags", "Browseable", "LicenseLevel", "Substitute", "ProductFamilyName",
    "Specification", "SpecificationVersion", "CreationDateTime", "CreatorApplicationName",
    "CreatorApplicationVersion", "RodaridSetGUID"};

constexpr const char8* kGUIDKey = "GUID";

// PLACEHOLDER: the maker's web address is product data that was not handed over; the value only
// gives new records a well-formed address.
constexpr const char8* kMakerWebsite = "https://www.quillmark.example/";

// PLACEHOLDER: the GUIDs of the maker's own archives that are always, or never, browseable are
// product data that was not handed over. The lists keep their shape (5 GUIDs; 22 distinct GUIDs
// from 28 rows, some repeated) with made-up values that no real archive carries.
constexpr FUID kAlwaysBrowseable[] = {
    {0x5A1E0000, 0x0000B0B5, 0xE0000000, 0x00000001}, {0x5A1E0000, 0x0000B0B5, 0xE0000000, 0x00000002},
    {0x5A1E0000, 0x0000B0B5, 0xE0000000, 0x00000003}, {0x5A1E0000, 0x0000B0B5, 0xE0000000, 0x00000004},
    {0x5A1E0000, 0x0000B0B5, 0xE0000000, 0x00000005}};

constexpr FUID kNeverBrowseableRows[] = {
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000001}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000002},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000003}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000004},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000005}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000006},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000001}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000007},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000008}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000009},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x0000000A}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000004},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x0000000B}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x0000000C},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x0000000D}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x0000000E},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000009}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x0000000F},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000010}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000011},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000012}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x0000000E},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000013}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000014},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000002}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000015},
    {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000016}, {0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000010}};

// The rows without their repeats, made once.
const std::vector<FUID>& neverBrowseable()
{
	static const std::vector<FUID> list = [] {
		std::vector<FUID> distinct;
		for(const FUID& id : kNeverBrowseableRows)
		{
			bool seen = false;
			for(const FUID& known : distinct)
				seen = seen || known == id;
			if(!seen)
				distinct.push_back(id);
		}
		return distinct;
	}();
	return list;
}

template <class List>
bool listHolds(const List& list, const FUID& id)
{
	for(const FUID& entry : list)
		if(entry == id)
			return true;
	return false;
}

// The number a text starts with after any non-digits; 0 when it has none.
int64 leadingNumber(const String& text)
{
	int64 value = 0;
	if(text.isEmpty() || !text.scanInt64(value, 0, true))
		return 0;
	return value;
}

// The GUIDs a "Substitute" text names, as 32 upper-case digits each, joined by ", ".
String normalisedSubstitute(const String& text)
{
	String wide(text);
	wide.toWideString();
	std::u16string all(wide.text16() ? wide.text16() : u"");
	String result("");
	size_t start = 0;
	while(start <= all.size())
	{
		size_t comma = all.find(u',', start);
		if(comma == std::u16string::npos)
			comma = all.size();
		String piece(all.substr(start, comma - start).c_str());
		piece.trim();
		if(piece.length() == 32)
		{
			piece.toMultiByte(kCP_System);
			FUID id;
			if(id.fromString(piece.text8()))
			{
				char8 digits[33];
				id.toString(digits);
				if(!result.isEmpty())
					result.append(", ");
				result.append(digits);
			}
		}
		start = comma + 1;
	}
	return result;
}

// Reads a document whose root element holds only text values ("string" elements with a name and a
// value) on the framework's tokenizer, into the texts the attribute tree would hold: the first
// text of each name, 8-bit when it is ASCII, else converted to UTF-16 (from UTF-8 when marked
// wide, else from the system code page; a text that does not convert is left out). Anything else
// (other elements, texts as content, the additional attributes, a malformed document) ends the
// reading unsuccessfully, and the caller reads the document through the attribute tree instead,
// which then also reports what is wrong with it.
class PlainDocumentReader : public FXmlParser
{
public:
	struct Text
	{
		bool seen = false;
		bool wide = false;
		std::string text8;
		std::u16string text16;
	};
	// The record's keys by field, then the GUID's.
	static constexpr int32 kGUIDSlot = ArchiveInfo::kFieldCount;

	explicit PlainDocumentReader(FStream* stream) : FXmlParser(stream) { reportErrors = false; }

	bool read() { return parse(nullptr) && !refused && rootSeen && getDepth() == 0; }

	// The first text of the field (or of the GUID), or null.
	const Text* textOf(int32 slot) const { return texts[slot].seen ? &texts[slot] : nullptr; }

	bool startElement(const char8* name, CmArray& attributes, bool isEmpty, void* userData) override
	{
		if(std::strcmp(name, "string") == 0)
			return takeString(attributes);
		if(std::strcmp(name, ArchiveInfo::kRootName) == 0)
		{
			rootSeen = true;
			return true;
		}
		return refuse();
	}

private:
	// The first attribute of each name, as the attribute-tree reader picks them.
	static void valuesOf(CmArray& attributes, const String*& key, const String*& value, const String*& wideMark)
	{
		key = value = wideMark = nullptr;
		for(int32 i = 0; i < attributes.count(); i++)
		{
			auto* attribute = static_cast<FXmlAttribute*>(attributes.at(i));
			if(!attribute || attribute->name.isWideString())
				continue;
			const char8* name = attribute->name.text8();
			if(!name)
				continue;
			const String** slot = std::strcmp(name, "name") == 0    ? &key
			                      : std::strcmp(name, "value") == 0 ? &value
			                      : std::strcmp(name, "wide") == 0  ? &wideMark
			                                                         : nullptr;
			if(slot && !*slot)
				*slot = &attribute->value;
		}
	}

	static bool isAscii(const char8* text)
	{
		for(; *text; text++)
			if(static_cast<uint8>(*text) >= 0x80)
				return false;
		return true;
	}

	// The slot of a key, or -1 for a key the record does not read. Documents list the keys in
	// the record's order, so the search starts behind the last one found.
	int32 slotOf(const char8* key)
	{
		for(int32 step = 0; step <= kGUIDSlot; step++)
		{
			int32 slot = (lastSlot + 1 + step) % (kGUIDSlot + 1);
			if(std::strcmp(key, slot == kGUIDSlot ? kGUIDKey : kArchiveInfoKeys[slot]) == 0)
			{
				lastSlot = slot;
				return slot;
			}
		}
		return -1;
	}

	bool takeString(CmArray& attributes)
	{
		const String* key;
		const String* value;
		const String* wideMark;
		valuesOf(attributes, key, value, wideMark);
		if(!key || key->isWideString() || !value || value->isWideString() || (wideMark && wideMark->isWideString()))
			return refuse();
		const char8* keyText = key->text8() ? key->text8() : "";
		if(std::strcmp(keyText, ArchiveInfo::kAdditionalAttributes) == 0)
			return refuse();
		int32 slot = slotOf(keyText);
		// Texts of other keys, and further texts of a key, are not read.
		if(slot < 0 || texts[slot].seen)
			return true;
		const char8* mark = wideMark && wideMark->text8() ? wideMark->text8() : "";
		bool wide = std::strcmp(mark, "true") == 0 || std::strcmp(mark, "1") == 0;
		const char8* valueText = value->text8() ? value->text8() : "";
		Text& text = texts[slot];
		if(!wide && isAscii(valueText))
			text.text8 = valueText;
		else
		{
			size_t length = std::strlen(valueText);
			text.wide = true;
			// A text that does not convert is left out, so that a later one of the key counts.
			if(length > 0 && !StringConvert::toUtf16(valueText, length, wide ? kCP_UTF8 : kCP_System, text.text16))
			{
				text = Text();
				return true;
			}
		}
		text.seen = true;
		return true;
	}

	bool refuse()
	{
		refused = true;
		return false;
	}

	Text texts[kGUIDSlot + 1];
	int32 lastSlot = kGUIDSlot;
	bool rootSeen = false;
	bool refused = false;
};

} // namespace

ArchiveInfo::ArchiveInfo() = default;

ArchiveInfo::ArchiveInfo(const ArchiveInfo& other) : CmObject(other)
{
	*this = other;
}

ArchiveInfo& ArchiveInfo::operator=(const ArchiveInfo& other)
{
	if(this == &other)
		return *this;
	for(int32 i = 0; i < kFieldCount; i++)
		texts[i] = other.texts[i];
	guidText = other.guidText;
	guid = static_cast<const FUID&>(other.guid);
	// A list of its own: either record may go first.
	additional = other.additional ? std::make_unique<FSortedAttributeList>(*other.additional) : nullptr;
	return *this;
}

ArchiveInfo::~ArchiveInfo() = default;

const char8* ArchiveInfo::keyOf(Field field)
{
	return field >= 0 && field < kFieldCount ? kArchiveInfoKeys[field] : nullptr;
}

void ArchiveInfo::generateGUIDText(String& text)
{
	FUID id;
	if(!id.generate())
	{
		text.assign("");
		return;
	}
	char8 digits[33];
	id.toString(digits);
	text.assign(digits);
}

void ArchiveInfo::setGUID(const FUID& id)
{
	guid = id;
	char8 digits[33];
	id.toString(digits);
	guidText.assign(digits);
}

ArchiveInfo* ArchiveInfo::createDefault()
{
	auto* info = new ArchiveInfo;
	FUID id;
	if(id.generate())
		info->setGUID(id);
	String version;
	version.printf("%d", 3);
	info->texts[kArchiveInfoVersion] = version;
	info->texts[kVersion].assign("1");
	info->texts[kManufacturer].assign("Quillmark");
	info->texts[kWebsite].assign(kMakerWebsite);
	info->texts[kOptional].assign("1");
	info->texts[kBinaryFlags].assign("00000000000000000000000000000000");
	info->texts[kBrowseable].assign("1");
	for(Field field : {kShortName, kLongName, kShortFamilyName, kLongFamilyName, kComment, kLicense, kEncryptionKey,
	                   kSortwellVersion, kSubstitute, kCreationDateTime, kCreatorApplicationName,
	                   kCreatorApplicationVersion, kRodaridSetGUID})
		info->texts[field].assign("");
	return info;
}

void ArchiveInfo::stampCreator()
{
	const Core::String& name = System::getAppName().name;
	String applicationName(name.c_str(), kCP_UTF8, -1, true);
	applicationName.toMultiByte(kCP_System);
	texts[kCreatorApplicationName] = applicationName;

	const String* versions = getApplicationVersionStrings();
	String version(versions[kApplicationVersion]);
	if(!versions[kApplicationBuild].isEmpty())
		version.append(" build ").append(versions[kApplicationBuild]);
	version.append(" MAC");
	version.toMultiByte(kCP_System);
	texts[kCreatorApplicationVersion] = version;

	texts[kCreationDateTime] = getUTCTimeText();
}

bool ArchiveInfo::isValid() const
{
	return guid.isValid() && !texts[kVersion].isEmpty() && !texts[kShortName].isEmpty() &&
	       !texts[kLongName].isEmpty();
}

bool ArchiveInfo::isBrowseableValue() const
{
	return texts[kBrowseable].isEmpty() || leadingNumber(texts[kBrowseable]) == 1;
}

bool ArchiveInfo::isBrowseable() const
{
	if(!isBrowseableValue())
		return listHolds(kAlwaysBrowseable, guid);
	return !listHolds(neverBrowseable(), guid);
}

int32 ArchiveInfo::getArchiveInfoVersion() const
{
	int64 value = leadingNumber(texts[kArchiveInfoVersion]);
	return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int32>(value);
}

int32 ArchiveInfo::compareVersion(const CmObject* other) const
{
	auto* record = dynamic_cast<const ArchiveInfo*>(other);
	float mine = 0, theirs = 0;
	if(!record || !parseVersionNumber(texts[kVersion], mine) || !parseVersionNumber(record->texts[kVersion], theirs))
		return -1;
	return mine == theirs ? 0 : mine > theirs ? 1 : -1;
}

int32 ArchiveInfo::compareCreationDateTime(const CmObject* other) const
{
	auto* record = dynamic_cast<const ArchiveInfo*>(other);
	if(!record || texts[kCreationDateTime].isEmpty() || record->texts[kCreationDateTime].isEmpty())
		return 0;
	return texts[kCreationDateTime].compare(record->texts[kCreationDateTime], kCaseSensitive);
}

int32 ArchiveInfo::compare(const CmObject* other) const
{
	auto* record = dynamic_cast<const ArchiveInfo*>(other);
	return record && static_cast<const FUID&>(record->guid) == static_cast<const FUID&>(guid) ? 0 : -1;
}

bool ArchiveInfo::setAdditionalAttribute(const char8* name, const char8* value)
{
	if(!additional)
		additional = std::make_unique<FSortedAttributeList>();
	additional->setString8(name, value);
	return true;
}

const char8* ArchiveInfo::getAdditionalAttribute(const char8* name) const
{
	if(!additional || !name)
		return nullptr;
	FStringIDAttribute* attribute = additional->find(name);
	return attribute ? attribute->getString8() : nullptr;
}

bool ArchiveInfo::writeAttributes(FAttributes& tree)
{
	auto put = [&tree](const char8* key, const String& text) { tree.setString(key, text); };
	put(kArchiveInfoKeys[kArchiveInfoVersion], texts[kArchiveInfoVersion]);
	put(kGUIDKey, guidText);
	for(Field field : {kVersion, kShortName, kLongName, kShortFamilyName, kLongFamilyName, kManufacturer, kWebsite,
	                   kComment, kOptional, kLicense, kEncryptionKey, kSortwellVersion, kBinaryFlags, kBrowseable})
		put(kArchiveInfoKeys[field], texts[field]);
	if(additional && additional->count() > 0)
		tree.saveAdditionalAttributes(*additional, kAdditionalAttributes);
	if(getArchiveInfoVersion() > 6)
	{
		put(kArchiveInfoKeys[kLicenseLevel], texts[kLicenseLevel]);
		put(kArchiveInfoKeys[kProductFamilyName], texts[kProductFamilyName]);
	}
	texts[kSubstitute] = normalisedSubstitute(texts[kSubstitute]);
	put(kArchiveInfoKeys[kSubstitute], texts[kSubstitute]);
	if(!texts[kSpecification].isEmpty())
	{
		put(kArchiveInfoKeys[kSpecification], texts[kSpecification]);
		put(kArchiveInfoKeys[kSpecificationVersion], texts[kSpecificationVersion]);
	}
	for(Field field : {kCreationDateTime, kCreatorApplicationName, kCreatorApplicationVersion, kRodaridSetGUID})
		put(kArchiveInfoKeys[field], texts[field]);
	return true;
}

bool ArchiveInfo::writeInto(ArchiveInfo& target)
{
	if(additional && additional->count() > 0)
		return false;
	// A text goes over with its width, up to its first zero unit; a text without characters
	// behind it is not written, and the target keeps its own.
	auto carry = [](const String& from, String& to) {
		if(from.isWideString())
		{
			if(const char16* units = from.text16())
				to.assign(units);
		}
		else if(const char8* bytes = from.text8())
			to.assign(bytes);
	};
	texts[kSubstitute] = normalisedSubstitute(texts[kSubstitute]);
	bool licence = getArchiveInfoVersion() > 6;
	bool specification = !texts[kSpecification].isEmpty();
	for(int32 field = 0; field < kFieldCount; field++)
	{
		if(!licence && (field == kLicenseLevel || field == kProductFamilyName))
			continue;
		if(!specification && (field == kSpecification || field == kSpecificationVersion))
			continue;
		carry(texts[field], target.texts[field]);
	}
	carry(guidText, target.guidText);
	target.takeGUIDText();
	return true;
}

bool ArchiveInfo::readAttributes(FAttributes& tree)
{
	tree.getString(kArchiveInfoKeys[kArchiveInfoVersion], texts[kArchiveInfoVersion]);
	tree.getString(kGUIDKey, guidText);
	for(int32 field = kVersion; field < kFieldCount; field++)
		tree.getString(kArchiveInfoKeys[field], texts[field]);
	if(tree.getAttributes(kAdditionalAttributes))
	{
		if(!additional)
			additional = std::make_unique<FSortedAttributeList>();
		tree.loadAdditionalAttributes(*additional, kAdditionalAttributes);
	}
	takeGUIDText();
	return true;
}

void ArchiveInfo::takeGUIDText()
{
	if(guidText.length() == 32)
	{
		String digits(guidText);
		digits.toMultiByte(kCP_System);
		FUID id;
		if(id.fromString(digits.text8()))
			guid = id;
	}
}

bool ArchiveInfo::write(FArchive& archive)
{
	auto* tree = new FAttributes;
	bool ok = writeAttributes(*tree) && tree->write(archive);
	tree->release();
	return ok;
}

bool ArchiveInfo::read(FArchive& archive)
{
	auto* tree = new FAttributes;
	bool ok = tree->read(archive) && readAttributes(*tree);
	tree->release();
	return ok;
}

bool ArchiveInfo::saveToStream(FStream* stream)
{
	if(!stream)
		return false;
	auto* tree = new FAttributes;
	bool ok = writeAttributes(*tree);
	if(ok)
	{
		FXmlArchive archive(stream, 1);
		ok = archive.writeAttributes(kRootName, *tree);
	}
	tree->release();
	return ok;
}

bool ArchiveInfo::loadFromStream(FStream* stream)
{
	if(!stream)
		return false;
	auto* tree = new FAttributes;
	bool ok;
	{
		FXmlArchive archive(stream, 0);
		ok = archive.readAttributes(kRootName, *tree);
	}
	ok = ok && readAttributes(*tree);
	tree->release();
	return ok;
}

bool ArchiveInfo::loadFromDocument(FStream* stream)
{
	if(!stream)
		return false;
	int64 start = stream->tell();
	PlainDocumentReader reader(stream);
	if(reader.read())
	{
		auto take = [&reader](int32 slot, String& target) {
			if(const PlainDocumentReader::Text* text = reader.textOf(slot))
			{
				if(text->wide)
					target.assign(text->text16.c_str());
				else
					target.assign(text->text8.c_str());
			}
		};
		for(int32 field = 0; field < kFieldCount; field++)
			take(field, texts[field]);
		take(PlainDocumentReader::kGUIDSlot, guidText);
		takeGUIDText();
		return true;
	}
	if(start < 0 || stream->seek(start, IBStream::kSeekSet) != start)
		return false;
	return loadFromStream(stream);
}

bool ArchiveInfo::loadFromFile(FPath* path)
{
	FNFileSystem* files = FNFileSystem::instance();
	if(!path || !files)
		return false;
	FStream* stream = files->openFile(path, FFileSystem::kModeRead, nullptr);
	if(!stream)
		return false;
	bool ok = loadFromStream(stream);
	files->closeFile(stream);
	return ok;
}

bool ArchiveInfo::saveToFile(FPath* path)
{
	if(!path)
		return false;
	auto* native = dynamic_cast<FNPath*>(path);
	std::string target = native ? native->getPosixText() : path->getText8();
	if(target.empty())
		return false;
	// The document is made in memory first: a record that cannot be written touches no file.
	auto* document = new FMemoryStream;
	bool ok = saveToStream(document) && document->isValid();
	std::string temporary;
	if(ok)
	{
		std::string::size_type slash = target.rfind('/');
		std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
		std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
		temporary = folder + "." + name + "." + std::to_string(::getpid()) + ".saving";
		::unlink(temporary.c_str());
		FILE* file = std::fopen(temporary.c_str(), "wbx");
		ok = file != nullptr;
		if(file)
		{
			size_t size = static_cast<size_t>(document->getSize());
			ok = (size == 0 || std::fwrite(document->getData(), 1, size, file) == size) && std::fflush(file) == 0 &&
			     ::fsync(::fileno(file)) == 0;
			ok = std::fclose(file) == 0 && ok;
			ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
			if(!ok)
				::unlink(temporary.c_str());
		}
	}
	document->release();
	return ok;
}

} // namespace Quillmark::QuMedia
