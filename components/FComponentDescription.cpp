/*
 * Holds what is known about one creatable class and makes instances of it on request. The name and
 * the sub-categories are kept twice, as text and as lower-cased UTF-8 for searching, so a change
 * to one form has to refresh the other. Fixed-size class records are read with length limits and
 * pass through the same setters. Classes compiled into the program override creation: they call a
 * plain function and wrap its object, so that a release function can be told when the wrapper
 * ends.
 */
#include "components/FComponentDescription.h"

#include "base/String.h"
#include "base/StringConvert.h"
#include "components/PluginFactory.h"
#include "core/System.h"
#include "files/FNPath.h"

#include <cctype>
#include <cstring>

namespace Quillmark {

namespace ComponentText {

std::string toUtf8(std::u16string_view text)
{
	std::string out;
	// A failed conversion gives an empty text, not whatever part was converted before the failure.
	if(!StringConvert::toCodePage(text.data(), text.size(), kCP_UTF8, out))
		out.clear();
	return out;
}

std::u16string fromUtf8(const char8* text)
{
	if(!text)
		return std::u16string();
	return convertUtf8ToUtf16(text, std::strlen(text));
}

std::string lowerBytes(std::string text)
{
	// The cast to unsigned char is needed because tolower is undefined for negative values, which
	// bytes of multi-byte UTF-8 characters can be where char is signed.
	for(char8& c : text)
		c = char8(std::tolower(static_cast<unsigned char>(c)));
	return text;
}

} // namespace ComponentText

namespace {

// The running number behind getIndex; asked on one thread at a time.
int32 gIndexCounter = 0;

std::u16string_view viewOf(const char16* text)
{
	return text ? std::u16string_view(text) : std::u16string_view();
}

// Texts of a fixed field: up to the terminator, never beyond the field.
template <class Char>
std::basic_string<Char> fieldText(const Char* field, size_t size)
{
	// The bound is tested before the character is read, so a field filled to its last place
	// without a terminator gives its full size.
	size_t length = 0;
	while(length < size && field[length])
		length++;
	return std::basic_string<Char>(field, length);
}

} // namespace

FComponentDescription::FComponentDescription(const char8* category, const char16* name, CreationFunction creation,
                                             int32 cardinality, const FUID* classId)
: creation(creation), cardinality(cardinality), name(viewOf(name)), category(category ? category : "")
{
	if(classId)
		this->classId = *classId;
	// The search name is derived from the name, so it has to be built here before the first
	// look-up by name.
	nameChanged();
}

FComponentDescription::FComponentDescription(const char8* category, const char8* utf8Name, CreationFunction creation,
                                             int32 cardinality, const FUID* classId)
: creation(creation), cardinality(cardinality), name(ComponentText::fromUtf8(utf8Name)),
  category(category ? category : "")
{
	if(classId)
		this->classId = *classId;
	nameChanged();
}

// The copy keeps the running index, so a clone reports the same number as its source. The atomic
// flag has to be loaded because atomics cannot be copied, and face is left out of the list so that
// its initialiser binds it to the new object and not to the source.
FComponentDescription::FComponentDescription(const FComponentDescription& other)
: CmObject(other), classFlags(other.classFlags), moduleFolder(other.moduleFolder), creation(other.creation),
  cardinality(other.cardinality), name(other.name), category(other.category), subCategories(other.subCategories),
  subCategorySearch(other.subCategorySearch), version(other.version), sdkVersion(other.sdkVersion),
  classId(other.classId), architectures(other.architectures), index(other.index), available(other.available.load()),
  searchName(other.searchName)
{
}

FComponentDescription::~FComponentDescription() = default;

std::u16string_view FComponentDescription::getVendor() const
{
	return u"Quillmark";
}

std::u16string_view FComponentDescription::getUrl() const
{
	return u"https://www.quillmark.com";
}

std::u16string_view FComponentDescription::getEmail() const
{
	return u"support@quillmark.com";
}

std::u16string_view FComponentDescription::getModuleName() const
{
	// Converted once and kept in a static, so the returned view stays valid after the call.
	static const std::u16string moduleName = ComponentText::fromUtf8(System::getAppName().bundleFileName.c_str());
	return moduleName;
}

FNPath* FComponentDescription::getModulePath() const
{
	// One path object is made on the first call and shared by all descriptions. The static keeps
	// the first reference, and the addRef below gives the caller one of its own to release.
	static FNPath* const modulePath = [] {
		const System::AppTexts& texts = System::getAppName();
		FNPath folder(texts.contentsFolder, FPath::kFolder);
		std::u16string bundle = ComponentText::fromUtf8(texts.bundleFileName.c_str());
		return new FNPath(bundle.c_str(), folder, FPath::kPackage);
	}();
	modulePath->addRef();
	return modulePath;
}

uint32 FComponentDescription::getArchitectures(String* text) const
{
	if(text)
	{
		static constexpr struct
		{
			uint32 flag;
			const char8* name;
		} kNames[] = {{Architecture::kI386, "x86"},
		              {Architecture::kX86_64, "x64"},
		              {Architecture::kArm64, "arm64"},
		              {Architecture::kArm64EC, "arm64EC"}};
		// Separators go between names added by this call: flags 0x12 append "x64|arm64". A flag
		// without an entry in the table adds no text but is still part of the returned value.
		bool first = true;
		for(const auto& entry : kNames)
			if(architectures & entry.flag)
			{
				if(!first)
					text->append("|");
				text->append(entry.name);
				first = false;
			}
	}
	return architectures;
}

void FComponentDescription::setName(const char8* utf8Name)
{
	setNameText(ComponentText::fromUtf8(utf8Name));
}

void FComponentDescription::nameChanged()
{
	searchName = ComponentText::lowerBytes(ComponentText::toUtf8(name));
}

FUnknown* FComponentDescription::createInstance(FUnknown* context)
{
	if(!creation)
		return nullptr;
	// A successful creation also marks the class as available again; a failed one leaves the flag
	// as it was.
	FUnknown* instance = creation(context, this);
	if(instance)
		available.store(true, std::memory_order_relaxed);
	return instance;
}

// The plain form has no wrapper to add or leave out, so wrap makes no difference here.
FUnknown* FComponentDescription::createObject(bool wrap)
{
	return createInstance(nullptr);
}

int32 FComponentDescription::compareNames(std::u16string_view a, std::u16string_view b)
{
	size_t count = a.size() < b.size() ? a.size() : b.size();
	// Units are compared by value, so upper case sorts before lower case: "Zoom" comes before
	// "amp" because 0x5A is less than 0x61. With an equal start the shorter text comes first, as
	// "EQ" before "EQ2".
	for(size_t i = 0; i < count; i++)
		if(a[i] != b[i])
			return uint16(a[i]) < uint16(b[i]) ? -1 : 1;
	if(a.size() == b.size())
		return 0;
	return a.size() < b.size() ? -1 : 1;
}

int32 FComponentDescription::compare(const CmObject* other) const
{
	// The cast below is valid only for descriptions, so other objects take the base class's
	// ordering.
	if(!other || !other->isTypeOf(kClassName))
		return CmObject::compare(other);
	auto* description = static_cast<const FComponentDescription*>(other);
	int result = category.compare(description->category);
	// std::string::compare may return any magnitude, so the result is reduced to -1 or 1.
	if(result != 0)
		return result < 0 ? -1 : 1;
	return compareNames(name, description->name);
}

int32 FComponentDescription::getIndex()
{
	// The counter is raised before use, so the first number given is 1 and -1 stays free to mean
	// that none was given yet.
	if(index == -1)
		index = ++gIndexCounter;
	return index;
}

void FComponentDescription::rebuildSearchText()
{
	subCategorySearch = ComponentText::lowerBytes(ComponentText::toUtf8(subCategories));
}

void FComponentDescription::setSubCategories(const char16* text, int32 length)
{
	// A null text or a length of zero or less gives an empty list.
	subCategories.assign(text ? text : u"", text && length > 0 ? size_t(length) : 0);
	rebuildSearchText();
}

void FComponentDescription::setSubCategories(const char8* utf8)
{
	subCategories = ComponentText::fromUtf8(utf8);
	// The search form comes directly from the UTF-8 bytes passed in, which saves converting the
	// UTF-16 text back.
	subCategorySearch = ComponentText::lowerBytes(utf8 ? utf8 : "");
}

void FComponentDescription::addSubCategory(const char16* text, int32 length)
{
	// The first entry goes in without a bar in front. Adding "EQ" to "Fx" gives "Fx|EQ", with
	// "fx|eq" as the search text.
	if(subCategories.empty())
	{
		setSubCategories(text, length);
		return;
	}
	subCategories += u'|';
	if(text && length > 0)
		subCategories.append(text, size_t(length));
	rebuildSearchText();
}

// Splits the search text at the bars and drops the first entry that equals the wanted one as a
// whole. Removing "EQ" from "fx|eq|dynamics" leaves "fx|dynamics", while "dyn" matches no entry
// and changes nothing. After a match both texts are written from the lower-cased pieces.
void FComponentDescription::removeSubCategory(const char16* text, int32 length)
{
	std::string wanted =
	    ComponentText::lowerBytes(ComponentText::toUtf8(std::u16string_view(text ? text : u"", text && length > 0 ? length : 0)));
	std::vector<std::string> pieces;
	size_t start = 0;
	while(true)
	{
		size_t bar = subCategorySearch.find('|', start);
		pieces.push_back(subCategorySearch.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
		if(bar == std::string::npos)
			break;
		start = bar + 1;
	}
	for(auto it = pieces.begin(); it != pieces.end(); ++it)
		if(*it == wanted)
		{
			pieces.erase(it);
			std::string joined;
			for(size_t i = 0; i < pieces.size(); i++)
			{
				if(i)
					joined += '|';
				joined += pieces[i];
			}
			subCategorySearch = joined;
			subCategories = ComponentText::fromUtf8(joined.c_str());
			// Erasing has invalidated the iterator, so the loop must not go on.
			return;
		}
}

bool FComponentDescription::hasSubCategory(const char16* text, int32 length) const
{
	std::string wanted =
	    ComponentText::lowerBytes(ComponentText::toUtf8(std::u16string_view(text ? text : u"", text && length > 0 ? length : 0)));
	// An empty wanted text is found in every list, and "dyn" is found in "dynamics", unlike in
	// removeSubCategory.
	return subCategorySearch.find(wanted) != std::string::npos;
}

void FComponentDescription::takeRecord(const PClassInfoW& record)
{
	classId = record.classId();
	cardinality = record.cardinality;
	category = fieldText(record.category, sizeof record.category);
	// The name goes through setNameText so that the search name follows it; setSubCategories below
	// does the same for its search text.
	setNameText(fieldText(record.name, 64));
	classFlags = int32(record.classFlags);
	setSubCategories(fieldText(record.subCategories, sizeof record.subCategories).c_str());
	version = fieldText(record.version, 64);
	sdkVersion = fieldText(record.sdkVersion, 64);
}

FComponentDescription* FComponentDescription::fromInterface(IComponentDescription* description)
{
	// Valid only for interfaces obtained from asInterface: the cast takes the object to be a Face
	// without checking.
	return description ? static_cast<Face*>(description)->owner : nullptr;
}

int32 FComponentDescription::Face::retain()
{
	int32 count = int32(owner->addRef());
	// A count below two means that no one else holds the description, and is reported as 0.
	return count >= 2 ? count : 0;
}

int32 FComponentDescription::Face::release()
{
	return int32(owner->release());
}

// Compiled-in classes.

FCompiledInComponentDescription::DelegatingUnknown::DelegatingUnknown(FUnknown* object, ReleaseFunction releaseFunction,
                                                                      void* userData)
: CmDelegatingUnknown(object, nullptr), releaseFunction(releaseFunction), userData(userData)
{
}

FCompiledInComponentDescription::DelegatingUnknown::~DelegatingUnknown()
{
	// This body runs before the base class's destructor, so the object can still be reached
	// through getObject here.
	if(releaseFunction)
		releaseFunction(getObject(), userData);
}

FCompiledInComponentDescription::FCompiledInComponentDescription(int32 cardinality, const char8* utf8Name,
                                                                 const char8* category, const FUID* classId,
                                                                 CreateFunction create, void* userData)
: FComponentDescription(category, utf8Name, nullptr, cardinality, classId), create(create), userData(userData)
{
}

FCompiledInComponentDescription::FCompiledInComponentDescription(const PClassInfoW& record, CreateFunction create,
                                                                 ReleaseFunction release, void* userData)
: FComponentDescription(static_cast<const char8*>(nullptr), static_cast<const char16*>(nullptr), nullptr, kManyInstances,
                        nullptr),
  create(create), releaseFunction(release), userData(userData)
{
	// The base class was built with placeholders; the record now supplies category, name,
	// cardinality and class id.
	takeRecord(record);
}

FUnknown* FCompiledInComponentDescription::createInstance(FUnknown* context)
{
	if(!create)
		return nullptr;
	FUnknown* object = create(userData);
	if(!object)
		return nullptr;
	auto* wrapper = new DelegatingUnknown(object, releaseFunction, userData);
	// Gives up the reference that came from create, so the object's life now depends on the
	// wrapper. It has to follow the wrapper's construction, or the object could end before it is
	// wrapped.
	object->release();
	// The cast runs through IDependent, the same route findResourceEngine takes when it compares
	// pointers to tell a wrapper from its object.
	return static_cast<IDependent*>(wrapper);
}

FUnknown* FCompiledInComponentDescription::createObject(bool wrap)
{
	// Without a wrapper the caller gets the creator's own object, and the release function is not
	// told of its end from here.
	if(!wrap)
		return create ? create(userData) : nullptr;
	FUnknown* result = createInstance(nullptr);
	if(result)
		result->addRef();
	return result;
}

// Class records.

FUID PClassInfoW::classId() const
{
	FUID id;
	// The 16 bytes are copied as they stand, in the same order that setClassId writes them.
	std::memcpy(id.bytes(), cid, 16);
	return id;
}

void PClassInfoW::setClassId(const FUID& id)
{
	std::memcpy(cid, id.bytes(), 16);
}

void PClassInfoW::copyText(char8* field, int32 size, const char8* text)
{
	// Clearing the whole field first supplies the terminator, since the loop stops one place short
	// of the end. A text that is too long is cut: a size of 4 keeps "abc" of "abcdef".
	std::memset(field, 0, size_t(size));
	if(!text)
		return;
	for(int32 i = 0; i < size - 1 && text[i]; i++)
		field[i] = text[i];
}

void PClassInfoW::copyText(char16* field, int32 size, const char16* text)
{
	// The size counts characters here, so it is multiplied to get the bytes to clear.
	std::memset(field, 0, size_t(size) * sizeof(char16));
	if(!text)
		return;
	for(int32 i = 0; i < size - 1 && text[i]; i++)
		field[i] = text[i];
}

void PClassInfoW::fromNarrow(const PClassInfo2& narrow)
{
	// Everything is cleared first because widen writes no terminator and relies on the zeros
	// already in the fields.
	std::memset(this, 0, sizeof *this);
	std::memcpy(cid, narrow.cid, 16);
	cardinality = narrow.cardinality;
	classFlags = narrow.classFlags;
	copyText(category, sizeof category, fieldText(narrow.category, sizeof narrow.category).c_str());
	copyText(subCategories, sizeof subCategories,
	         fieldText(narrow.subCategories, sizeof narrow.subCategories).c_str());
	auto widen = [](char16* field, const char8* text, size_t size) {
		for(size_t i = 0; i < size - 1 && i < 63 && text[i]; i++)
			field[i] = char16(int16(int8(text[i])));
	};
	widen(name, narrow.name, sizeof narrow.name);
	widen(vendor, narrow.vendor, sizeof narrow.vendor);
	widen(version, narrow.version, sizeof narrow.version);
	widen(sdkVersion, narrow.sdkVersion, sizeof narrow.sdkVersion);
}

} // namespace Quillmark
