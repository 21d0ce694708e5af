#include "components/FPreset.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmContainer.h"
#include "files/FStream.h"

namespace Quillmark {

SW_DEFINE_CLASS(FPreset, CmObject)

namespace {

// Archives of older versions name presets "PPreset".
MetaClass olderPresetName(FPreset::classRecord, "PPreset");

} // namespace

int32 FPresetItem::compare(const CmObject* other) const
{
	if(!other || !other->isTypeOf("FPresetItem", true))
		return 1;
	const FPresetItem* item = static_cast<const FPresetItem*>(other);
	if(isList() != item->isList())
		return isList() ? 1 : -1;
	int32 result = getName().compare(item->getName(), kCaseSensitive);
	return result < 0 ? -1 : result > 0 ? 1 : 0;
}

FPreset::FPreset(CmObject* object, const char16* text) : object(object), flags(kCanModify)
{
	name = text ? text : u"";
}

FPreset::FPreset(const FPreset& other) : FPresetItem(other), object(other.object), flags(other.flags)
{
	if(object)
		object->addRef();
}

FPreset::~FPreset()
{
	if(object)
		object->release();
}

void FPreset::setName(const char16* text)
{
	if(!canModify())
		return;
	FPresetItem::setName(text);
	flags |= kRenamed;
}

void FPreset::setObject(CmObject* newObject)
{
	if(object)
		object->release();
	object = newObject;
}

bool FPreset::writeAttributes(FAttributes& attributes)
{
	attributes.setString("Name", name);
	if(object)
		attributes.setObject("Object", object, FAttributes::kShared);
	if(!canModify())
		attributes.setInt64("No Modify", 1);
	if(!isRenamed())
		attributes.setInt64("Unrenamed", 1);
	return true;
}

bool FPreset::readAttributes(FAttributes& attributes)
{
	String text;
	if(attributes.getString("Name", text))
		name = text;
	setObject(attributes.getObject("Object", "CmObject"));
	flags = 0;
	if(attributes.getInt64Value("No Modify") == 0)
		flags |= kCanModify;
	if(attributes.getInt64Value("Unrenamed") == 0)
		flags |= kRenamed;
	return true;
}

bool FPreset::write(FArchive& archive)
{
	archive.writeString16(name.text16(), name.length());
	archive.writeObject(object);
	if(FStream* stream = archive.getStream())
		stream->writeInt32u(static_cast<uint32>(flags));
	return archive.checkResult() == 0;
}

bool FPreset::read(FArchive& archive)
{
	std::u16string text;
	archive.readString16(text);
	name = text.c_str();
	// The preset itself, or a container, list or preset that holds it while it reads, as its own
	// object would make the two hold each other: it is left out.
	CmContainer::ReadScope reading(this);
	CmObject* read = archive.readObject("CmObject");
	if(read && CmContainer::ReadScope::isReading(read))
	{
		read->release();
		read = nullptr;
	}
	setObject(read);
	uint32 stored = 0;
	if(FStream* stream = archive.getStream())
		stream->readInt32u(stored);
	flags = static_cast<int32>(stored);
	return archive.checkResult() == 0;
}

} // namespace Quillmark
