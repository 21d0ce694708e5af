#include "library/ArchiveInfo.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "archive/xml/FXmlAttribute.h"
#include "archive/xml/FXmlParser.h"
#include "base/StringConvert.h"
#include "base/values/ValueTexts.h"
#include "components/ApplicationVersionStrings.h"
#include "core/System.h"
#include "files/FFileStream.h"
#include "files/FMemoryStream.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "library/MediaHelpers.h"
#include "library/MemoryPrefetch.h"

#include <array>
#include <climits>
#include <cstring>
#include <cstdio>
#include <string>
#include <typeinfo>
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
	// Most records name no substitute: nothing to convert or split.
	if(text.isEmpty())
		return String("");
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

// The texts of a document whose root element holds only text values ("string" elements with a
// name and a value), as the attribute tree would hold them: the first text of each name, 8-bit
// when it is ASCII, else converted to UTF-16 (from UTF-8 when marked wide, else from the system
// code page; a text that does not convert is left out).
class PlainDocumentTexts
{
public:
	// The record's keys by field, then the GUID's.
	static constexpr int32 kGUIDSlot = ArchiveInfo::kFieldCount;

	// Each text found moves to its field of the record, the GUID's to guid; the others stay.
	void giveTo(String* fields, String& guid)
	{
		for(int32 slot = 0; slot <= kGUIDSlot; slot++)
			if(texts[slot].seen)
				(slot == kGUIDSlot ? guid : fields[slot]) = std::move(texts[slot].text);
	}

	// One "string" element's name, value and wide mark (null when the element has none); false
	// when the element makes the document one the attribute tree must read.
	bool take(const char8* keyText, const char8* valueText, const char8* mark)
	{
		if(!keyText || !valueText)
			return false;
		return take(std::string_view(keyText), std::string_view(valueText), mark ? std::string_view(mark) : std::string_view());
	}

	// The same with texts that end where their views end (no zero unit inside). Each text is
	// made once, as the record's field will hold it.
	bool take(std::string_view key, std::string_view value, std::string_view mark)
	{
		if(key == ArchiveInfo::kAdditionalAttributes)
			return false;
		int32 slot = slotOf(key);
		// Texts of other keys, and further texts of a key, are not read.
		if(slot < 0 || texts[slot].seen)
			return true;
		bool wide = mark == "true" || mark == "1";
		Text& text = texts[slot];
		if(!wide && isAscii(value))
			text.text.assign(value.empty() ? "" : value.data(), static_cast<int32>(value.size()), false);
		else if(!value.empty())
		{
			units.clear();
			// A text that does not convert is left out, so that a later one of the key counts.
			if(!StringConvert::toUtf16(value.data(), value.size(), wide ? kCP_UTF8 : kCP_System, units))
				return true;
			text.text.assign(units.c_str());
		}
		// An empty wide text is what the text was made as.
		text.seen = true;
		return true;
	}

private:
	static bool isAscii(std::string_view text)
	{
		// Eight bytes at a time: no byte of an ASCII text has its high bit set.
		constexpr uint64 kHighs = 0x8080808080808080ull;
		size_t i = 0;
		for(; i + 8 <= text.size(); i += 8)
		{
			uint64 word;
			std::memcpy(&word, text.data() + i, 8);
			if(word & kHighs)
				return false;
		}
		for(; i < text.size(); i++)
			if(static_cast<uint8>(text[i]) >= 0x80)
				return false;
		return true;
	}

	// The slot of a key, or -1 for a key the record does not read. Documents list the keys in
	// the record's order, so the search starts behind the last one found.
	int32 slotOf(std::string_view key)
	{
		// The keys with their lengths, so that most keys are told apart by their length alone.
		static constexpr std::array<std::string_view, kGUIDSlot + 1> kKeys = [] {
			std::array<std::string_view, kGUIDSlot + 1> keys{};
			for(int32 slot = 0; slot < kGUIDSlot; slot++)
				keys[size_t(slot)] = kArchiveInfoKeys[slot];
			keys[kGUIDSlot] = kGUIDKey;
			return keys;
		}();
		int32 slot = lastSlot;
		for(int32 step = 0; step <= kGUIDSlot; step++)
		{
			slot = slot == kGUIDSlot ? 0 : slot + 1;
			if(key == kKeys[size_t(slot)])
			{
				lastSlot = slot;
				return slot;
			}
		}
		return -1;
	}

	struct Text
	{
		bool seen = false;
		String text;
	};

	Text texts[kGUIDSlot + 1];
	int32 lastSlot = kGUIDSlot;
	// The UTF-16 of a wide text, before it becomes one.
	std::u16string units;
};

// Reads such a document on the framework's tokenizer. Anything else (other elements, texts as
// content, the additional attributes, a malformed document) ends the reading unsuccessfully, and
// the caller reads the document through the attribute tree instead, which then also reports what
// is wrong with it.
class PlainDocumentReader : public FXmlParser
{
public:
	PlainDocumentReader(FStream* stream, PlainDocumentTexts& texts) : FXmlParser(stream), texts(texts)
	{
		reportErrors = false;
	}

	bool read() { return parse(nullptr) && !refused && rootSeen && getDepth() == 0; }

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

	bool takeString(CmArray& attributes)
	{
		const String* key;
		const String* value;
		const String* wideMark;
		valuesOf(attributes, key, value, wideMark);
		if(!key || key->isWideString() || !value || value->isWideString() || (wideMark && wideMark->isWideString()))
			return refuse();
		auto text = [](const String* from) { return from->text8() ? from->text8() : ""; };
		return texts.take(text(key), text(value), wideMark ? text(wideMark) : nullptr) || refuse();
	}

	bool refuse()
	{
		refused = true;
		return false;
	}

	PlainDocumentTexts& texts;
	bool rootSeen = false;
	bool refused = false;
};

// The common form of such a document read straight from its bytes: an XML declaration, the root
// element and its empty "string" elements, with blanks and line breaks around them. What it
// reads is what the tokenizer reads from such a document; a document in any other form
// (comments, other elements or texts, a line break or blank inside a declaration or around "=",
// names or values longer than the tokenizer takes, zero bytes) is not read here, and goes to the
// tokenizer.
class PlainDocumentScanner
{
public:
	PlainDocumentScanner(const uint8* bytes, size_t size) : at(reinterpret_cast<const char8*>(bytes)), end(at + size) {}

	bool read(PlainDocumentTexts& texts)
	{
		skipSpace();
		if(startsWith("<?") && !readDeclaration())
			return false;
		skipSpace();
		if(!skipWord("<") || !skipWord(ArchiveInfo::kRootName))
			return false;
		skipSpace();
		if(!skipWord(">"))
			return false;
		for(;;)
		{
			skipSpace();
			if(startsWith("</"))
				break;
			if(const int32 common = readCommonElement(texts); common >= 0)
			{
				if(common == 0)
					return false;
				continue;
			}
			if(!skipWord("<string") || at == end || !isSpace(*at))
				return false;
			// The first of each name; a value with entities is decoded into a copy, and like
			// the tokenizer's texts it ends at a zero unit that decoding made.
			std::string_view values[3];
			bool present[3] = {};
			for(;;)
			{
				skipSpace();
				if(skipWord("/>"))
					break;
				int32 which;
				if(!readAttribute(which))
					return false;
				if(which >= 0 && !present[which])
				{
					present[which] = true;
					values[which] = std::string_view(value, valueLength);
					if(std::memchr(value, '&', valueLength))
					{
						decoded[which].assign(value, valueLength);
						FXmlParser::decodeEntities(decoded[which].data(), nullptr, false);
						values[which] = std::string_view(decoded[which].c_str());
					}
				}
			}
			if(!present[0] || !present[1] || !texts.take(values[0], values[1], values[2]))
				return false;
		}
		if(!skipWord("</") || !skipWord(ArchiveInfo::kRootName) || !skipWord(">"))
			return false;
		skipSpace();
		return at == end;
	}

private:
	static bool isSpace(char8 c)
	{
		constexpr uint64 kSpaces = (uint64(1) << ' ') | (uint64(1) << '\t') | (uint64(1) << '\r') | (uint64(1) << '\n');
		return static_cast<uint8>(c) <= ' ' && ((kSpaces >> static_cast<uint8>(c)) & 1) != 0;
	}
	static bool isBlank(char8 c) { return c == ' ' || c == '\t'; }
	// Looked up, not compared: every byte of every name and value goes through here.
	static constexpr std::array<bool, 256> kNameChars = [] {
		std::array<bool, 256> table{};
		for(int c = 0; c < 256; c++)
			table[size_t(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
			                   c == '-' || c == '.' || c == ':';
		return table;
	}();
	static bool isNameChar(char8 c) { return kNameChars[static_cast<uint8>(c)]; }

	void skipSpace()
	{
		while(at < end && isSpace(*at))
			at++;
	}
	// The words are literals: their lengths are known where they are compared.
	template <size_t N>
	bool startsWith(const char8 (&word)[N]) const
	{
		return static_cast<size_t>(end - at) >= N - 1 && std::memcmp(at, word, N - 1) == 0;
	}
	template <size_t N>
	bool skipWord(const char8 (&word)[N])
	{
		if(!startsWith(word))
			return false;
		at += N - 1;
		return true;
	}
	bool skipWord(std::string_view word)
	{
		if(static_cast<size_t>(end - at) < word.size() || std::memcmp(at, word.data(), word.size()) != 0)
			return false;
		at += word.size();
		return true;
	}

	// The element as the content tools write it, `<string name="KEY" value="VALUE"/>` with a
	// ` wide="MARK"` before its end or not, no value holding an entity or a zero byte or longer
	// than the tokenizer takes, read at once: 1 when it was read and taken, 0 when it was read
	// and not taken (the document is not plain), -1 with nothing read for any other form, which
	// the general reading then reads. Either reading reads such an element alike.
	int32 readCommonElement(PlainDocumentTexts& texts)
	{
		const char8* start = at;
		auto quoted = [this](std::string_view& into) {
			const auto* closing = static_cast<const char8*>(std::memchr(at, '"', static_cast<size_t>(end - at)));
			if(!closing)
				return false;
			const size_t length = static_cast<size_t>(closing - at);
			if(length > static_cast<size_t>(FXmlParser::kMaxValueLength) || std::memchr(at, 0, length) ||
			   std::memchr(at, '&', length))
				return false;
			into = std::string_view(at, length);
			at = closing + 1;
			return true;
		};
		std::string_view key, text, mark;
		if(skipWord("<string name=\"") && quoted(key) && skipWord(" value=\"") && quoted(text) &&
		   (!skipWord(" wide=\"") || quoted(mark)) && skipWord("/>"))
			return texts.take(key, text, mark) ? 1 : 0;
		at = start;
		return -1;
	}

	// "<?xml", then attributes after blanks (a line break inside fails the tokenizer), then "?>".
	bool readDeclaration()
	{
		if(!skipWord("<?xml") || at == end || !isBlank(*at))
			return false;
		for(;;)
		{
			while(at < end && isBlank(*at))
				at++;
			if(skipWord("?>"))
				return true;
			int32 which;
			if(!readAttribute(which))
				return false;
		}
	}

	// name="value" or name='value'; which tells the name (0 "name", 1 "value", 2 "wide", -1 other).
	bool readAttribute(int32& which)
	{
		const char8* name = at;
		while(at < end && isNameChar(*at))
			at++;
		size_t nameLength = static_cast<size_t>(at - name);
		if(nameLength == 0 || nameLength > static_cast<size_t>(FXmlParser::kMaxNameLength) || at == end || *at != '=')
			return false;
		at++;
		if(at == end || (*at != '"' && *at != '\''))
			return false;
		char8 quote = *at++;
		value = at;
		// The value ends at its quote; a zero byte before it fails the value.
		const auto* closing = static_cast<const char8*>(std::memchr(at, quote, static_cast<size_t>(end - at)));
		if(!closing || std::memchr(value, 0, static_cast<size_t>(closing - value)))
			return false;
		valueLength = static_cast<size_t>(closing - value);
		at = closing + 1;
		if(valueLength > static_cast<size_t>(FXmlParser::kMaxValueLength))
			return false;
		which = -1;
		if(nameLength == 4)
			which = std::memcmp(name, "name", 4) == 0 ? 0 : std::memcmp(name, "wide", 4) == 0 ? 2 : -1;
		else if(nameLength == 5 && std::memcmp(name, "value", 5) == 0)
			which = 1;
		return true;
	}

	const char8* at;
	const char8* end;
	const char8* value = nullptr;
	size_t valueLength = 0;
	std::string decoded[3];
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

ArchiveInfo& ArchiveInfo::operator=(ArchiveInfo&& other) noexcept
{
	if(this == &other)
		return *this;
	for(int32 i = 0; i < kFieldCount; i++)
		texts[i] = std::move(other.texts[i]);
	guidText = std::move(other.guidText);
	guid = static_cast<const FUID&>(other.guid);
	additional = std::move(other.additional);
	return *this;
}

ArchiveInfo::~ArchiveInfo()
{
	// The texts are freed one after the other; asked for together, the blocks' loads overlap.
	for(const String& text : texts)
		prefetchHeapBlock(text.rawData());
	prefetchHeapBlock(guidText.rawData());
}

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
	return passInto(target, false);
}

bool ArchiveInfo::moveInto(ArchiveInfo& target)
{
	return passInto(target, true);
}

bool ArchiveInfo::passInto(ArchiveInfo& target, bool take)
{
	if(additional && additional->count() > 0)
		return false;
	// A text goes over with its width, up to its first zero unit; a text without characters
	// behind it is not written, and the target keeps its own. A text taken whole moves over as
	// it is, which is what assigning its units would give.
	auto carry = [take](String& from, String& to) {
		if(from.isWideString())
		{
			if(const char16* units = from.text16())
			{
				if(take && from.length() > 0 && std::char_traits<char16>::length(units) == size_t(from.length()))
					to = std::move(from);
				else
					to.assign(units);
			}
		}
		else if(const char8* bytes = from.text8())
		{
			if(take && from.length() > 0 && std::strlen(bytes) == size_t(from.length()))
				to = std::move(from);
			else
				to.assign(bytes);
		}
	};
	texts[kSubstitute] = normalisedSubstitute(texts[kSubstitute]);
	const uint32 passed = passedFields();
	for(int32 field = 0; field < kFieldCount; field++)
		if(passed & (1u << field))
			carry(texts[field], target.texts[field]);
	carry(guidText, target.guidText);
	target.takeGUIDText();
	return true;
}

uint32 ArchiveInfo::passedFields() const
{
	static_assert(kFieldCount <= 32);
	uint32 fields = (1u << kFieldCount) - 1;
	if(getArchiveInfoVersion() <= 6)
		fields &= ~((1u << kLicenseLevel) | (1u << kProductFamilyName));
	if(texts[kSpecification].isEmpty())
		fields &= ~((1u << kSpecification) | (1u << kSpecificationVersion));
	return fields;
}

bool ArchiveInfo::takeDocument(const uint8* bytes, size_t size)
{
	PlainDocumentTexts found;
	if((bytes || size == 0) && PlainDocumentScanner(bytes, size).read(found))
	{
		found.giveTo(texts, guidText);
		// As passInto leaves a new record: each text it carries over as carry() does, the others
		// as a new record has them, and the GUID from the text it carried.
		texts[kSubstitute] = normalisedSubstitute(texts[kSubstitute]);
		const uint32 passed = passedFields();
		auto settle = [](String& text) {
			// An empty text without a block is what carrying it over makes of it.
			if(text.length() == 0 && !text.rawData())
				return;
			const bool wide = text.isWideString();
			const size_t units = wide ? std::char_traits<char16>::length(text.text16()) : std::strlen(text.text8());
			if(text.length() > 0 && units == size_t(text.length()))
				return;
			String cut;
			if(wide)
				cut.assign(text.text16());
			else
				cut.assign(text.text8());
			text = std::move(cut);
		};
		for(int32 field = 0; field < kFieldCount; field++)
		{
			if(passed & (1u << field))
				settle(texts[field]);
			else
				texts[field] = String();
		}
		settle(guidText);
		static_cast<FUID&>(guid) = FUID();
		takeGUIDText();
		return true;
	}
	ArchiveInfo loaded;
	return loaded.loadFromDocument(bytes, size) && (loaded.moveInto(*this) || loaded.copyTo(this));
}

bool ArchiveInfo::copyTo(CmObject* target)
{
	if(!target)
		return false;
	if(auto* record = dynamic_cast<ArchiveInfo*>(target); record && typeid(*record) == typeid(ArchiveInfo))
		if(writeInto(*record))
			return true;
	auto* tree = new FAttributes;
	writeAttributes(*tree);
	bool ok = target->readAttributes(*tree);
	tree->release();
	return ok;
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
		FUID id;
		// A text of 8-bit units is read where it lies; only a wide one is converted first.
		if(!guidText.isWideString())
		{
			if(id.fromString(guidText.text8()))
				guid = id;
			return;
		}
		String digits(guidText);
		digits.toMultiByte(kCP_System);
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
	PlainDocumentTexts found;
	bool plain = false;
	auto* memory = dynamic_cast<FMemoryStream*>(stream);
	if(memory && memory->getData() && start >= 0 && start <= memory->getSize())
	{
		PlainDocumentScanner scanner(memory->getData() + start, static_cast<size_t>(memory->getSize() - start));
		plain = scanner.read(found);
		if(!plain)
			found = PlainDocumentTexts();
	}
	if(!plain)
	{
		PlainDocumentReader reader(stream, found);
		plain = reader.read();
	}
	if(plain)
	{
		found.giveTo(texts, guidText);
		takeGUIDText();
		return true;
	}
	if(start < 0 || stream->seek(start, IBStream::kSeekSet) != start)
		return false;
	return loadFromStream(stream);
}

bool ArchiveInfo::loadFromDocument(const uint8* bytes, size_t size)
{
	if(!bytes && size > 0)
		return false;
	PlainDocumentTexts found;
	PlainDocumentScanner scanner(bytes, size);
	if(scanner.read(found))
	{
		found.giveTo(texts, guidText);
		takeGUIDText();
		return true;
	}
	// Not one of the plain documents: the stream readers take it, and say what is wrong with it.
	auto* document = new FMemoryStream;
	bool ok = (size == 0 || document->writeRaw(bytes, static_cast<int64>(size)) == static_cast<int64>(size)) &&
	          document->isValid();
	if(ok)
	{
		document->rewind();
		ok = loadFromDocument(document);
	}
	document->release();
	return ok;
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
