#include "files/FFileType.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "files/FStream.h"

#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(FFileType, CmObject)

namespace {

void setLower(String& target, const ConstString& text)
{
	target = text;
	target.toWideString();
	target.toLower();
}

void setLower(String& target, const char16* text)
{
	setLower(target, ConstString(text ? text : u""));
}

// Copies at most maxChars bytes of the text in the system code page and terminates it.
void copyToField(char8* field, int32 maxChars, const String& text)
{
	std::memset(field, 0, size_t(maxChars) + 1);
	if(text.isEmpty())
		return;
	String copy(text);
	copy.toMultiByte(kCP_System);
	const char8* bytes = copy.text8();
	if(!bytes)
		return;
	size_t length = std::strlen(bytes);
	if(length > size_t(maxChars))
		length = size_t(maxChars);
	std::memcpy(field, bytes, length);
}

// A field that need not be terminated: it ends at its first zero or at its end.
void copyFromField(String& target, const char8* field, size_t fieldSize)
{
	char8 scratch[1024];
	size_t length = strnlen(field, fieldSize);
	std::memcpy(scratch, field, length);
	scratch[length] = 0;
	if(length == 0)
	{
		target.assign(u"");
		return;
	}
	String converted(scratch, kCP_System, -1, true);
	target = converted;
	target.toWideString();
}

// Start-up registers types while the content scan already looks files' types up on its thread.
struct Registry
{
	std::shared_mutex lock;
	std::vector<FFileType*> types;
	std::vector<FFileType::TypeResolver> resolvers;
};

Registry& registry()
{
	static Registry instance;
	return instance;
}

} // namespace

FFileType::FFileType(const char16* name, int32 macType, const char16* dosType, const char16* unixType,
                     const char16* mimeType, const char16* typeIdentifier)
: macType(macType)
{
	setLower(this->dosType, dosType);
	setLower(this->unixType, unixType);
	setLower(this->mimeType, mimeType);
	setLower(this->typeIdentifier, typeIdentifier);
	this->name.assign(name ? name : u"");
}

FFileType::FFileType(const FileTypeRecord& record)
{
	fromRecord(record);
}

FFileType::FFileType(const FFileType& other)
: CmObject(other)
, macType(other.macType)
, dosType(other.dosType)
, unixType(other.unixType)
, mimeType(other.mimeType)
, typeIdentifier(other.typeIdentifier)
, name(other.name)
{
}

FFileType& FFileType::operator=(const FFileType& other)
{
	if(this != &other)
	{
		macType = other.macType;
		dosType = other.dosType;
		unixType = other.unixType;
		mimeType = other.mimeType;
		typeIdentifier = other.typeIdentifier;
		name = other.name;
	}
	return *this;
}

void FFileType::toRecord(FileTypeRecord& record) const
{
	record.macType = macType;
	copyToField(record.dosType, 7, dosType);
	copyToField(record.name, 63, name);
}

void FFileType::fromRecord(const FileTypeRecord& record)
{
	macType = record.macType;
	copyFromField(dosType, record.dosType, sizeof(record.dosType));
	dosType.toLower();
	copyFromField(name, record.name, sizeof(record.name));
	unixType.assign(u"");
	mimeType.assign(u"");
	typeIdentifier.assign(u"");
}

void FFileType::setDosType(const ConstString& text)
{
	setLower(dosType, text);
}

void FFileType::setUnixType(const ConstString& text)
{
	setLower(unixType, text);
}

void FFileType::setMimeType(const ConstString& text)
{
	setLower(mimeType, text);
}

void FFileType::setTypeIdentifier(const ConstString& text)
{
	setLower(typeIdentifier, text);
}

void FFileType::clear()
{
	macType = 0;
	dosType.assign(u"");
	unixType.assign(u"");
	mimeType.assign(u"");
	typeIdentifier.assign(u"");
	name.assign(u"");
}

bool FFileType::isSet() const
{
	return macType != 0 || !dosType.isEmpty() || !unixType.isEmpty() || !mimeType.isEmpty() ||
	       !typeIdentifier.isEmpty();
}

bool FFileType::matches(const FFileType& other) const
{
	auto same = [](const String& a, const String& b) {
		return !a.isEmpty() && !b.isEmpty() && a.compare(b, kCaseSensitive) == 0;
	};
	if(same(typeIdentifier, other.typeIdentifier))
		return true;
	if(same(dosType, other.dosType))
		return true;
	if(macType != 0 && macType == other.macType)
		return true;
	if(same(unixType, other.unixType))
		return true;
	return same(mimeType, other.mimeType);
}

bool FFileType::matchesRecord(const FileTypeRecord& record) const
{
	FFileType other(record);
	return matches(other);
}

bool FFileType::isEqual(const CmObject* other) const
{
	if(!other || !other->isTypeOf(kClassName, true))
		return false;
	return matches(*static_cast<const FFileType*>(other));
}

bool FFileType::write(FArchive& archive)
{
	// Old readers expect this form and never checked it, so neither do we.
	if(FStream* stream = archive.getStream())
	{
		stream->writeInt32(macType);
		writeStringToArchive(dosType, &archive);
		writeStringToArchive(unixType, &archive);
		writeStringToArchive(name, &archive);
	}
	return true;
}

bool FFileType::read(FArchive& archive)
{
	if(FStream* stream = archive.getStream())
	{
		stream->readInt32(macType);
		readStringFromArchive(dosType, &archive);
		readStringFromArchive(unixType, &archive);
		readStringFromArchive(name, &archive);
	}
	return true;
}

bool FFileType::writeAttributes(FAttributes& attributes)
{
	if(macType != 0)
		attributes.setInt64("MacType", macType);
	if(!dosType.isEmpty())
		attributes.setString("DosType", dosType);
	if(!unixType.isEmpty())
		attributes.setString("UnixType", unixType);
	if(!name.isEmpty())
		attributes.setString("Name", name);
	return true;
}

bool FFileType::readAttributes(FAttributes& attributes)
{
	attributes.getInt32("MacType", macType);
	attributes.getString("DosType", dosType);
	attributes.getString("UnixType", unixType);
	attributes.getString("Name", name);
	return true;
}

// Registry --------------------------------------------------------------------------------------

void FFileType::registerType(FFileType* type)
{
	if(!type)
		return;
	std::unique_lock guard(registry().lock);
	registry().types.push_back(type);
}

void FFileType::addTypeResolver(TypeResolver resolver)
{
	if(!resolver)
		return;
	std::unique_lock guard(registry().lock);
	registry().resolvers.push_back(resolver);
}

FFileType* FFileType::findByExtension(const char16* extension)
{
	if(!extension || !*extension)
		return nullptr;
	FFileType probe;
	probe.setDosType(ConstString(extension));
	probe.setUnixType(ConstString(extension));
	probe.setMimeType(ConstString(extension));
	std::shared_lock guard(registry().lock);
	for(FFileType* type : registry().types)
		if(type->matches(probe))
			return type;
	return nullptr;
}

FFileType* FFileType::findByRodarid(FStream* stream)
{
	if(!stream)
		return nullptr;
	// One byte more than is read, always zero: sniffers that take the bytes for a terminated
	// text stop inside the buffer.
	uint8 buffer[kSniffSize + 1] = {};
	int64 position = stream->tell();
	int64 count = stream->readRaw(buffer, kSniffSize);
	stream->seek(position, 0);
	if(count < 1)
		return nullptr;
	// A stream that claims more than was asked for must not make a resolver read past the buffer.
	if(count > kSniffSize)
		count = kSniffSize;
	// Resolvers only look at the bytes; they never register anything, so holding the lock is safe.
	std::shared_lock guard(registry().lock);
	for(TypeResolver resolver : registry().resolvers)
		if(FFileType* type = resolver(buffer, int32(count)))
			return type;
	return nullptr;
}

void FFileType::clearRegisteredTypes()
{
	std::unique_lock guard(registry().lock);
	std::vector<FFileType*>().swap(registry().types);
}

void FFileType::clearTypeResolvers()
{
	std::unique_lock guard(registry().lock);
	std::vector<TypeResolver>().swap(registry().resolvers);
}

const FFileType& FFileType::textFile()
{
	static const FFileType type(u"Text File", fourCC('T', 'E', 'X', 'T'), u"txt", u"txt", u"text/plain", nullptr);
	return type;
}

} // namespace Quillmark
