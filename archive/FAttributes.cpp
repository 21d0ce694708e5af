#include "archive/FAttributes.h"

#include "archive/FArchive.h"
#include "archive/FAttrList.h"
#include "archive/FBinArchive.h"
#include "archive/FXmlObject.h"
#include "base/CmArray.h"
#include "base/CmBuffer.h"
#include "base/CmHashTable.h"
#include "base/CmOrderedArray.h"
#include "base/CmString.h"
#include "base/CmUID.h"
#include "base/FAttributeValue.h"
#include "files/FMemoryStream.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(FAttributes, CmObject)

namespace {

MetaClass gAttributesAlias(FAttributes::classRecord, "Attributes");

FUnknown* newAttributesInterface()
{
	return static_cast<IAttributes2*>(new FAttributes);
}

constexpr FUID kAttributesClassId1(0xFA1E32F9, 0xCA6D46F5, 0xA982F956, 0xB1191B58);
constexpr FUID kAttributesClassId2(0x1382126A, 0xFECA4871, 0x97D52A45, 0xB042AE99);
MetaClass gAttributesById1(nullptr, newAttributesInterface, &kAttributesClassId1);
MetaClass gAttributesById2(nullptr, newAttributesInterface, &kAttributesClassId2);

// The value flag word.
constexpr uint16 kTypeInteger = 0x0001;
constexpr uint16 kTypeObject = 0x0002;
constexpr uint16 kTypeFloat = 0x0004;
constexpr uint16 kTypeText = 0x0008;
constexpr uint16 kHeld = 0x0010;
constexpr uint16 kOwned = 0x0020;
constexpr uint16 kMarkNotArchived = 0x0040;
constexpr uint16 kMarkNotCopied = 0x0080;
constexpr uint16 kTypeInterface = 0x0100;
constexpr uint16 kKindMask = 0x030F;

uint16 kindOf(const FAttributeValue& value)
{
	return value.getFlags() & kKindMask;
}

uint16 ownershipBits(int32 ownership)
{
	switch(ownership)
	{
		case FAttributes::kAdopted:
			return kOwned;
		case FAttributes::kShared:
			return kHeld;
		default:
			return 0;
	}
}

// Texts are scanned from the first position a number starts at.
bool scanInt(const FAttributeValue& constValue, int64& result)
{
	auto& value = const_cast<FAttributeValue&>(constValue);
	if(value.isWideString())
		return ConstString::scanInt64Text16(value.getString16(), result, true);
	return ConstString::scanInt64Text8(value.getString8(), result, true);
}

bool scanFloat(FAttributeValue& value, double& result)
{
	if(value.isWideString())
		return ConstString(value.getString16()).scanFloat(result, 0, true);
	return ConstString(value.getString8()).scanFloat(result, 0, true);
}

// Stores an object into a value; the same object again only settles the references.
void storeObject(FAttributeValue& value, CmObject* object, int32 ownership)
{
	uint16 bits = ownershipBits(ownership);
	if(kindOf(value) == kTypeObject && value.getObject() == object)
	{
		bool holds = (value.getFlags() & (kHeld | kOwned)) != 0;
		if(holds)
		{
			if(ownership == FAttributes::kAdopted)
				object->release();
			return;
		}
		// A borrowed value forgets the pointer without releasing it, then holds it as asked.
		value.clear();
	}
	value.setObject(object, bits);
}

// The element at the list's cursor, which advances; false (cursor back at 0) at the end.
bool stepCursor(FAttrList* list, int32& index)
{
	if(!list)
		return false;
	if(list->cursor < 0 || list->cursor >= list->count())
	{
		list->cursor = 0;
		return false;
	}
	index = list->cursor++;
	return true;
}

CmObject* resolve(CmObject* object)
{
	if(auto* archived = castTo<FXmlObject>(object))
		return archived->getObject();
	return object;
}

FUnknown* unknownOf(CmObject* object)
{
	return static_cast<IDependent*>(object);
}

} // namespace

// Life

FAttributes::FAttributes(const FAttributes& other) : CmObject(other), IAttributes2()
{
	if(!other.list)
		return;
	list = makeList();
	for(int32 i = 0; i < other.list->count(); i++)
	{
		auto* attribute = static_cast<FStringIDAttribute*>(other.list->at(i));
		if(attribute && !(attribute->getFlags() & kMarkNotCopied))
		{
			if(CmObject* copy = attribute->clone())
				list->add(copy);
		}
	}
}

FAttributes::~FAttributes()
{
	if(list)
		list->release();
}

tresult FAttributes::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IAttributes::iid || iid == IAttributes2::iid)
	{
		addRef();
		*obj = static_cast<IAttributes2*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

CmArray* FAttributes::makeList()
{
	auto* array = new CmArray(0, -1);
	array->setOwnership(CmContainer::kOwned);
	return array;
}

bool FAttributes::read(FArchive& archive)
{
	FBinArchive reader(archive.getStream(), FAttributeArchiveBase::kRead, &archive);
	return reader.readAttributes(*this);
}

bool FAttributes::write(FArchive& archive)
{
	FBinArchive writer(archive.getStream(), FAttributeArchiveBase::kWrite, nullptr);
	return writer.writeAttributes(*this);
}

bool FAttributes::writeAttributes(FAttributes& target)
{
	if(!list)
		list = makeList();
	if(target.list == list)
		return true;
	list->addRef();
	if(target.list)
		target.list->release();
	target.list = list;
	return true;
}

bool FAttributes::readAttributes(FAttributes& source)
{
	return source.writeAttributes(*this);
}

// Look-up

int32 FAttributes::count() const
{
	return list ? list->count() : 0;
}

FStringIDAttribute* FAttributes::attributeAt(int32 index) const
{
	return list ? static_cast<FStringIDAttribute*>(list->at(index)) : nullptr;
}

int32 FAttributes::findIndex(const char8* name) const
{
	if(!list || !name)
		return -1;
	int32 total = list->count();
	for(int32 i = 0; i < total; i++)
	{
		auto* attribute = static_cast<FStringIDAttribute*>(list->at(i));
		const char8* key = attribute ? attribute->getKey() : nullptr;
		if(key && std::strcmp(key, name) == 0)
			return i;
	}
	return -1;
}

FStringIDAttribute* FAttributes::find(const char8* name) const
{
	return attributeAt(findIndex(name));
}

FStringIDAttribute* FAttributes::appendAttribute(const char8* name, int32 options)
{
	if(!list)
		list = makeList();
	auto* attribute = new FStringIDAttribute(name);
	uint16 marks = 0;
	if(options & kNotArchived)
		marks |= 0x0040;
	if(options & kNotCopied)
		marks |= 0x0080;
	if(options & kMarked)
		marks |= 0x0800;
	attribute->setMarks(marks);
	if(!list->add(attribute))
	{
		attribute->release();
		return nullptr;
	}
	return attribute;
}

FStringIDAttribute* FAttributes::storeTarget(const char8* name, int32 options)
{
	if(!name)
		return nullptr;
	if(!(options & kAppend))
	{
		if(FStringIDAttribute* existing = find(name))
			return existing;
	}
	return appendAttribute(name, options);
}

CmObject* FAttributes::objectOf(FAttributeValue& value)
{
	uint16 kind = kindOf(value);
	if(kind == kTypeObject)
		return value.getObject();
	if(kind == kTypeInterface)
		return CmObject::fromUnknown(value.getUnknown());
	return nullptr;
}

CmObject* FAttributes::resolvedObjectOf(FAttributeValue& value)
{
	return resolve(objectOf(value));
}

CmObject* FAttributes::objectNamed(const char8* name, const char8* className) const
{
	FStringIDAttribute* attribute = find(name);
	CmObject* object = attribute ? objectOf(*attribute) : nullptr;
	if(object && className && !object->isTypeOf(className, true))
		return nullptr;
	return object;
}

FAttrList* FAttributes::attrListOf(const char8* name) const
{
	return static_cast<FAttrList*>(objectNamed(name, FAttrList::kClassName));
}

// Scalar setters

bool FAttributes::setInt64(const char8* name, int64 value, int32 options)
{
	FStringIDAttribute* attribute = storeTarget(name, options);
	if(!attribute)
		return false;
	attribute->setInt(value);
	return true;
}

bool FAttributes::setFloat(const char8* name, double value, int32 options)
{
	FStringIDAttribute* attribute = storeTarget(name, options);
	if(!attribute)
		return false;
	attribute->setFloat(value);
	return true;
}

bool FAttributes::setString(const char8* name, const ConstString& text, bool copy, int32 options)
{
	if(text.isWideString())
		return setString16(name, text.text16(), copy, options);
	return setString8(name, text.text8(), copy, options);
}

bool FAttributes::setString8(const char8* name, const char8* text, bool copy, int32 options)
{
	if(!text)
	{
		remove(name);
		return false;
	}
	FStringIDAttribute* attribute = storeTarget(name, options);
	if(!attribute)
		return false;
	attribute->setString8(text, !copy);
	return true;
}

bool FAttributes::setString16(const char8* name, const char16* text, bool copy, int32 options)
{
	if(!text)
	{
		remove(name);
		return false;
	}
	FStringIDAttribute* attribute = storeTarget(name, options);
	if(!attribute)
		return false;
	attribute->setString16(text, !copy);
	return true;
}

bool FAttributes::setStringObject8(const char8* name, const std::string& text, int32 options)
{
	return setString8(name, text.c_str(), true, options);
}

bool FAttributes::setStringObject16(const char8* name, const std::u16string& text, int32 options)
{
	return setString16(name, text.c_str(), true, options);
}

bool FAttributes::setObject(const char8* name, CmObject* object, int32 ownership, int32 options)
{
	if(!object)
	{
		if(!(options & kAppend))
			remove(name);
		return true;
	}
	FStringIDAttribute* attribute = storeTarget(name, options);
	if(!attribute)
	{
		if(ownership == kAdopted)
			object->release();
		return false;
	}
	storeObject(*attribute, object, ownership);
	return true;
}

bool FAttributes::setObjectOptional(const char8* name, CmObject* object, int32 ownership, int32 options)
{
	return object ? setObject(name, object, ownership, options) : true;
}

bool FAttributes::setBinary(const char8* name, const void* data, int32 size, bool copy, int32 options)
{
	if(size < 0 || (!data && size > 0))
		return false;
	CmObject* block = copy ? static_cast<CmObject*>(new CmBuffer(data, static_cast<uint32>(size)))
	                       : static_cast<CmObject*>(new FAttrBuffer(data, size));
	return setObject(name, block, kAdopted, options);
}

bool FAttributes::saveObject(const char8* name, CmObject* object, int32 options)
{
	if(!object)
		return false;
	auto* tree = new FAttributes;
	if(!object->writeAttributes(*tree))
	{
		tree->release();
		return false;
	}
	return setObject(name, tree, kAdopted, options);
}

bool FAttributes::saveObjectShared(const char8* name, CmObject* object, bool detachTree)
{
	if(!object)
		return false;
	auto* tree = new FAttributes;
	if(!object->writeAttributes(*tree))
	{
		tree->release();
		return false;
	}
	if(detachTree)
	{
		CmHashTable* instances = FXmlObject::newInstanceTable();
		bool ok = detach(*tree, *instances);
		instances->release();
		if(!ok)
		{
			tree->release();
			return false;
		}
	}
	return addToSubList(name, tree);
}

// Scalar getters

bool FAttributes::getInt64(const char8* name, int64& value)
{
	FStringIDAttribute* attribute = find(name);
	if(!attribute)
		return false;
	switch(kindOf(*attribute))
	{
		case kTypeInteger:
			value = attribute->getInt();
			return true;
		case kTypeFloat:
		{
			double number = attribute->getFloat();
			if(std::isnan(number))
				return false;
			// Truncated toward zero, held to the range of the result.
			if(number >= 9223372036854775807.0)
				value = INT64_MAX;
			else if(number <= -9223372036854775808.0)
				value = INT64_MIN;
			else
				value = static_cast<int64>(number);
			return true;
		}
		case kTypeText:
		{
			int64 number = 0;
			if(!scanInt(*attribute, number))
				return false;
			value = number;
			return true;
		}
		default:
			return false;
	}
}

bool FAttributes::getBool(const char8* name, bool& value)
{
	int64 number = 0;
	if(!getInt64(name, number))
		return false;
	value = number > 0;
	return true;
}

int64 FAttributes::getInt64Value(const char8* name)
{
	int64 value = 0;
	getInt64(name, value);
	return value;
}

bool FAttributes::getFloat(const char8* name, double& value)
{
	FStringIDAttribute* attribute = find(name);
	if(!attribute)
		return false;
	switch(kindOf(*attribute))
	{
		case kTypeFloat:
			value = attribute->getFloat();
			return true;
		case kTypeInteger:
			value = static_cast<double>(attribute->getInt());
			return true;
		case kTypeText:
		{
			double number = 0;
			if(!scanFloat(*attribute, number))
				return false;
			value = number;
			return true;
		}
		default:
			return false;
	}
}

bool FAttributes::getFloat32(const char8* name, float& value)
{
	double number = 0;
	if(!getFloat(name, number))
		return false;
	value = static_cast<float>(number);
	return true;
}

double FAttributes::getFloatValue(const char8* name)
{
	double value = 0;
	getFloat(name, value);
	return value;
}

bool FAttributes::getString(const char8* name, String& text)
{
	FStringIDAttribute* attribute = find(name);
	if(!attribute || kindOf(*attribute) != kTypeText)
		return false;
	if(attribute->isWideString())
		text.assign(attribute->getString16());
	else
		text.assign(attribute->getString8());
	return true;
}

bool FAttributes::getStdString8(const char8* name, std::string& text)
{
	FStringIDAttribute* attribute = find(name);
	if(!attribute || kindOf(*attribute) != kTypeText || attribute->isWideString())
		return false;
	const char8* value = attribute->getString8();
	text.assign(value ? value : "");
	return true;
}

bool FAttributes::getStdString16(const char8* name, std::u16string& text)
{
	FStringIDAttribute* attribute = find(name);
	if(!attribute || kindOf(*attribute) != kTypeText || !attribute->isWideString())
		return false;
	const char16* value = attribute->getString16();
	text.assign(value ? value : u"");
	return true;
}

const char8* FAttributes::getString8(const char8* name)
{
	FStringIDAttribute* attribute = find(name);
	return attribute && kindOf(*attribute) == kTypeText ? attribute->getString8() : nullptr;
}

const char16* FAttributes::getString16(const char8* name)
{
	FStringIDAttribute* attribute = find(name);
	return attribute && kindOf(*attribute) == kTypeText ? attribute->getString16() : nullptr;
}

std::optional<std::string_view> FAttributes::getStringView8(const char8* name)
{
	if(const char8* text = getString8(name))
		return std::string_view(text);
	return std::nullopt;
}

std::optional<std::u16string_view> FAttributes::getStringView16(const char8* name)
{
	if(const char16* text = getString16(name))
		return std::u16string_view(text);
	return std::nullopt;
}

const void* FAttributes::getBinaryPointer(const char8* name)
{
	CmObject* object = objectNamed(name, nullptr);
	if(auto* stream = castTo<FMemoryStream>(object))
		return stream->getData();
	if(auto* buffer = castTo<CmBuffer>(object))
		return buffer->data();
	if(auto* view = castTo<FAttrBuffer>(object))
		return view->data;
	return nullptr;
}

int32 FAttributes::getBinarySize(const char8* name)
{
	CmObject* object = objectNamed(name, nullptr);
	if(auto* stream = castTo<FMemoryStream>(object))
		return static_cast<int32>(stream->getSize());
	if(auto* buffer = castTo<CmBuffer>(object))
		return static_cast<int32>(buffer->getFill());
	if(auto* view = castTo<FAttrBuffer>(object))
		return view->size;
	return 0;
}

bool FAttributes::getBinary(const char8* name, void* data, uint32 size)
{
	const void* bytes = getBinaryPointer(name);
	int32 available = getBinarySize(name);
	if(!bytes || available < 0 || static_cast<uint32>(available) < size || (!data && size > 0))
		return false;
	if(size > 0)
		std::memcpy(data, bytes, size);
	return true;
}

CmObject* FAttributes::getObject(const char8* name, const char8* className)
{
	CmObject* object = resolve(objectNamed(name, nullptr));
	if(!object || (className && !object->isTypeOf(className, true)))
		return nullptr;
	object->addRef();
	return object;
}

FAttributes* FAttributes::getAttributes(const char8* name)
{
	return static_cast<FAttributes*>(objectNamed(name, FAttributes::kClassName));
}

bool FAttributes::loadObject(const char8* name, CmObject* object)
{
	FAttributes* tree = getAttributes(name);
	return tree && object && object->readAttributes(*tree);
}

FAttributes* FAttributes::getInstanceAttributes(const char8* name)
{
	auto* archived = static_cast<FXmlObject*>(objectNamed(name, FXmlObject::kClassName));
	return archived ? archived->getAttributes() : nullptr;
}

bool FAttributes::remove(const char8* name)
{
	int32 index = findIndex(name);
	return index >= 0 && list->removeAt(index);
}

bool FAttributes::removeAll()
{
	if(list)
		list->removeAll();
	return true;
}

// Lists

template <class T, class... Args>
T* FAttributes::listFor(const char8* name, Args... args)
{
	if(auto* existing = static_cast<T*>(objectNamed(name, T::kClassName)))
		return existing;
	auto* made = new T(args...);
	if(!setObject(name, made, kAdopted))
		return nullptr;
	return made;
}

bool FAttributes::addToIntList(const char8* name, int64 value)
{
	FIntList* target = listFor<FIntList>(name);
	return target && target->values.add(value);
}

bool FAttributes::addToFloatList(const char8* name, double value)
{
	FFloatList* target = listFor<FFloatList>(name);
	return target && target->values.add(value);
}

bool FAttributes::addToStringList16(const char8* name, const char16* text, bool copy)
{
	if(!text)
		return false;
	FStringList* target = listFor<FStringList>(name, copy);
	if(!target || target->isOwning() != copy)
		return false;
	return target->appendText(text);
}

bool FAttributes::addToStringList8(const char8* name, const char8* text)
{
	if(!text)
		return false;
	FStringList* target = listFor<FStringList>(name, true);
	if(!target || !target->isOwning())
		return false;
	String wide(text);
	wide.toWideString(kCP_System);
	return target->appendText(wide.length() > 0 ? wide.text16() : u"");
}

bool FAttributes::addToObjectList(const char8* name, CmObject* object, bool owning)
{
	FObjectList* target = listFor<FObjectList>(name, owning);
	if(!target || target->isOwning() != owning)
		return false;
	return target->objects.add(object);
}

bool FAttributes::addToSubList(const char8* name, FAttributes* tree)
{
	if(!tree)
		return false;
	FSubList* target = listFor<FSubList>(name);
	if(!target || !target->trees.add(tree))
	{
		tree->release();
		return false;
	}
	return true;
}

bool FAttributes::nextFromIntList(const char8* name, int64& value)
{
	auto* source = static_cast<FIntList*>(objectNamed(name, FIntList::kClassName));
	int32 index = 0;
	if(!stepCursor(source, index))
		return false;
	value = source->at(index);
	return true;
}

bool FAttributes::nextFromIntList(const char8* name, int32& value)
{
	int64 wide = 0;
	if(!nextFromIntList(name, wide))
		return false;
	value = static_cast<int32>(wide);
	return true;
}

bool FAttributes::nextFromIntList(const char8* name, int16& value)
{
	int64 wide = 0;
	if(!nextFromIntList(name, wide))
		return false;
	value = static_cast<int16>(wide);
	return true;
}

bool FAttributes::nextFromFloatList(const char8* name, double& value)
{
	auto* source = static_cast<FFloatList*>(objectNamed(name, FFloatList::kClassName));
	int32 index = 0;
	if(!stepCursor(source, index))
		return false;
	value = source->at(index);
	return true;
}

bool FAttributes::nextFromStringList(const char8* name, String& text)
{
	auto* source = static_cast<FStringList*>(objectNamed(name, FStringList::kClassName));
	int32 index = 0;
	if(!stepCursor(source, index))
		return false;
	const char16* element = source->at(index);
	text.assign(element ? element : u"");
	return true;
}

bool FAttributes::nextFromStringList(const char8* name, std::u16string& text)
{
	auto* source = static_cast<FStringList*>(objectNamed(name, FStringList::kClassName));
	int32 index = 0;
	if(!stepCursor(source, index))
		return false;
	const char16* element = source->at(index);
	text.assign(element ? element : u"");
	return true;
}

CmObject* FAttributes::nextFromObjectList(const char8* name, const char8* className)
{
	auto* source = static_cast<FObjectList*>(objectNamed(name, FObjectList::kClassName));
	int32 index = 0;
	if(!stepCursor(source, index))
		return nullptr;
	CmObject* object = resolve(source->objects.at(index));
	if(!object || (className && !object->isTypeOf(className, true)))
		return nullptr;
	object->addRef();
	return object;
}

FAttributes* FAttributes::nextFromSubList(const char8* name)
{
	auto* source = static_cast<FSubList*>(objectNamed(name, FSubList::kClassName));
	int32 index = 0;
	if(!stepCursor(source, index))
		return nullptr;
	auto* tree = castTo<FAttributes>(source->trees.at(index));
	if(tree)
		tree->addRef();
	return tree;
}

bool FAttributes::loadObjectFromSubList(const char8* name, CmObject* object)
{
	FAttributes* tree = nextFromSubList(name);
	if(!tree)
		return false;
	bool ok = object && object->readAttributes(*tree);
	tree->release();
	return ok;
}

FAttributes* FAttributes::findInstanceAttributes(const char8* name, const char8* className)
{
	auto* source = static_cast<FObjectList*>(objectNamed(name, FObjectList::kClassName));
	if(!source)
		return nullptr;
	for(int32 i = 0; i < source->count(); i++)
	{
		auto* archived = castTo<FXmlObject>(source->objects.at(i));
		if(archived && (!className || archived->isClass(className)))
		{
			source->cursor = i + 1;
			return archived->getAttributes();
		}
	}
	source->cursor = 0;
	return nullptr;
}

int32 FAttributes::countListItems(const char8* name)
{
	FAttrList* source = attrListOf(name);
	return source ? source->count() : 0;
}

bool FAttributes::rewindList(const char8* name)
{
	FAttrList* source = attrListOf(name);
	if(!source)
		return false;
	source->cursor = 0;
	return true;
}

void FAttributes::rewindAllLists()
{
	for(int32 i = 0; i < count(); i++)
	{
		FStringIDAttribute* attribute = attributeAt(i);
		CmObject* object = attribute ? objectOf(*attribute) : nullptr;
		if(auto* values = castTo<FAttrList>(object))
		{
			values->cursor = 0;
			if(auto* trees = castTo<FSubList>(values))
			{
				for(int32 t = 0; t < trees->trees.count(); t++)
					if(auto* tree = castTo<FAttributes>(trees->trees.at(t)))
						tree->rewindAllLists();
			}
		}
		else if(auto* tree = castTo<FAttributes>(object))
		{
			if(tree != this)
				tree->rewindAllLists();
		}
	}
}

// Paths

namespace {

// The trees a value leads into, in order.
template <class Visit>
bool forEachTreeOf(CmObject* object, Visit&& visit)
{
	if(auto* tree = castTo<FAttributes>(object))
		return visit(tree);
	if(auto* archived = castTo<FXmlObject>(object))
	{
		FAttributes* tree = archived->getAttributes();
		return tree && visit(tree);
	}
	if(auto* trees = castTo<FSubList>(object))
	{
		for(int32 i = 0; i < trees->trees.count(); i++)
			if(auto* tree = castTo<FAttributes>(trees->trees.at(i)))
				if(visit(tree))
					return true;
		return false;
	}
	if(auto* objects = castTo<FObjectList>(object))
	{
		for(int32 i = 0; i < objects->objects.count(); i++)
			if(auto* archived = castTo<FXmlObject>(objects->objects.at(i)))
				if(FAttributes* tree = archived->getAttributes())
					if(visit(tree))
						return true;
	}
	return false;
}

// Walks the path's first segments; at the last one `found` decides.
template <class Found>
bool walkPath(FAttributes& tree, const char8* path, Found&& found)
{
	const char8* bar = std::strchr(path, '|');
	if(!bar)
		return found(tree, path);
	std::string segment(path, static_cast<size_t>(bar - path));
	for(int32 i = 0; i < tree.count(); i++)
	{
		FStringIDAttribute* attribute = tree.attributeAt(i);
		if(!attribute || !attribute->getKey() || segment != attribute->getKey())
			continue;
		bool done = forEachTreeOf(FAttributes::objectOf(*attribute),
		                          [&](FAttributes* inner) { return walkPath(*inner, bar + 1, found); });
		if(done)
			return true;
	}
	return false;
}

} // namespace

FAttributes* FAttributes::findAttributes(const char8* path)
{
	if(!path)
		return nullptr;
	FAttributes* result = nullptr;
	walkPath(*this, path, [&](FAttributes& tree, const char8* last) {
		for(int32 i = 0; i < tree.count(); i++)
		{
			FStringIDAttribute* attribute = tree.attributeAt(i);
			if(!attribute || !attribute->getKey() || std::strcmp(attribute->getKey(), last) != 0)
				continue;
			if(forEachTreeOf(objectOf(*attribute), [&](FAttributes* inner) {
				   result = inner;
				   return true;
			   }))
				return true;
		}
		return false;
	});
	return result;
}

bool FAttributes::findValue(const char8* path, FVariant& value)
{
	if(!path)
		return false;
	return walkPath(*this, path, [&](FAttributes& tree, const char8* last) {
		FStringIDAttribute* attribute = tree.find(last);
		if(!attribute)
			return false;
		switch(kindOf(*attribute))
		{
			case kTypeInteger:
				value.setInt(attribute->getInt());
				return true;
			case kTypeFloat:
				value.setFloat(attribute->getFloat());
				return true;
			case kTypeText:
				if(attribute->isWideString())
					value.setString16(attribute->getString16());
				else
					value.setString8(attribute->getString8());
				return true;
			default:
				return false;
		}
	});
}

// IAttributes2

tresult FAttributes::setValue(AttrID id, const FVariant& value)
{
	uint16 type = value.getType();
	bool ok = false;
	if(type & FVariant::kInteger)
		ok = setInt64(id, value.getInt());
	else if(type & FVariant::kFloat)
		ok = setFloat(id, value.getFloat());
	else if(type & FVariant::kString8)
		ok = setString8(id, value.getString8(), true);
	else if(type & FVariant::kString16)
		ok = setString16(id, value.getString16(), true);
	else if(type & FVariant::kObject)
	{
		FUnknown* unknown = value.getObject();
		if(!unknown)
			ok = setObject(id, nullptr, kBorrowed);
		else if(CmObject* object = CmObject::fromUnknown(unknown))
		{
			if(value.isOwner())
			{
				ok = setObject(id, object, kAdopted);
				const_cast<FVariant&>(value).setOwner(false);
			}
			else
				ok = setObject(id, object, kBorrowed);
		}
		else
			ok = setObject(id, new CmDelegatingUnknown(unknown), kAdopted);
	}
	return ok ? ResultOk : ResultFalse;
}

tresult FAttributes::queueValue(AttrID id, const FVariant& value)
{
	uint16 type = value.getType();
	bool ok = false;
	if(type & FVariant::kInteger)
		ok = addToIntList(id, value.getInt());
	else if(type & FVariant::kFloat)
		ok = addToFloatList(id, value.getFloat());
	else if(type & FVariant::kString8)
		ok = addToStringList8(id, value.getString8());
	else if(type & FVariant::kString16)
		ok = addToStringList16(id, value.getString16(), true);
	else if(type & FVariant::kObject)
	{
		CmObject* object = CmObject::fromUnknown(value.getObject());
		if(auto* tree = castTo<FAttributes>(object))
		{
			// The sub-list adopts a reference: the variant's when it owns one, else a new one.
			if(value.isOwner())
				const_cast<FVariant&>(value).setOwner(false);
			else
				tree->addRef();
			ok = addToSubList(id, tree);
		}
		else if(object)
		{
			bool owning = value.isOwner();
			ok = addToObjectList(id, object, owning);
			if(ok && owning)
				const_cast<FVariant&>(value).setOwner(false);
		}
	}
	return ok ? ResultOk : ResultFalse;
}

tresult FAttributes::setBinaryValue(AttrID id, const void* data, uint32 size, bool copy)
{
	setBinary(id, data, static_cast<int32>(size), copy);
	return ResultOk;
}

tresult FAttributes::getValue(AttrID id, FVariant& value)
{
	value.empty();
	FStringIDAttribute* attribute = find(id);
	if(!attribute)
		return ResultFalse;
	switch(kindOf(*attribute))
	{
		case kTypeInteger:
			value.setInt(attribute->getInt());
			return ResultOk;
		case kTypeFloat:
			value.setFloat(attribute->getFloat());
			return ResultOk;
		case kTypeText:
			if(attribute->isWideString())
				value.setString16(attribute->getString16());
			else
				value.setString8(attribute->getString8());
			return ResultOk;
		case kTypeObject:
		case kTypeInterface:
			if(CmObject* object = resolvedObjectOf(*attribute))
			{
				value.setObject(unknownOf(object));
				return ResultOk;
			}
			return ResultFalse;
		default:
			return ResultFalse;
	}
}

tresult FAttributes::unqueueValue(AttrID id, FVariant& value)
{
	value.empty();
	FAttrList* source = attrListOf(id);
	int32 index = 0;
	if(!stepCursor(source, index))
		return ResultFalse;
	if(auto* integers = castTo<FIntList>(source))
		value.setInt(integers->at(index));
	else if(auto* floats = castTo<FFloatList>(source))
		value.setFloat(floats->at(index));
	else if(auto* trees = castTo<FSubList>(source))
	{
		CmObject* tree = trees->trees.at(index);
		if(!tree)
			return ResultFalse;
		tree->addRef();
		value.setObject(unknownOf(tree));
		value.setOwner(true);
	}
	else if(auto* texts = castTo<FStringList>(source))
	{
		const char16* text = texts->at(index);
		if(!text)
			return ResultFalse;
		value.setString16(text);
	}
	else if(auto* objects = castTo<FObjectList>(source))
	{
		CmObject* object = resolve(objects->objects.at(index));
		if(!object)
			return ResultFalse;
		if(auto* string = castTo<CmString>(object))
		{
			bool wide = string->isWideString();
			void* buffer = string->pass();
			if(!buffer)
				return ResultFalse;
			if(wide)
				value.setString16(static_cast<const char16*>(buffer));
			else
				value.setString8(static_cast<const char8*>(buffer));
			value.setOwner(true);
		}
		else
			value.setObject(unknownOf(object));
	}
	else
		return ResultFalse;
	return ResultOk;
}

int32 FAttributes::getAttributeCount()
{
	return count();
}

AttrID FAttributes::getAttributeName(int32 index)
{
	FStringIDAttribute* attribute = attributeAt(index);
	return attribute ? attribute->getKey() : nullptr;
}

// Additional attributes

namespace {

// Copies one list value into the tree (texts and objects borrowed); false for other kinds.
bool copyIntoTree(FAttributes& tree, const char8* name, FAttributeValue& value)
{
	if(value.getFlags() & (FAttributeValue::kNotArchived | FAttributeValue::kRawPointer))
		return false;
	switch(kindOf(value))
	{
		case kTypeInteger:
			return tree.setInt64(name, value.getInt(), FAttributes::kAppend);
		case kTypeFloat:
			return tree.setFloat(name, value.getFloat(), FAttributes::kAppend);
		case kTypeText:
			if(value.isWideString())
				return tree.setString16(name, value.getString16(), false, FAttributes::kAppend);
			return tree.setString8(name, value.getString8(), false, FAttributes::kAppend);
		case kTypeObject:
			return tree.setObject(name, value.getObject(), FAttributes::kBorrowed, FAttributes::kAppend);
		default:
			return false;
	}
}

// Copies a tree value into a list cell (texts copied, objects shared); false for other kinds.
bool copyIntoValue(FAttributeValue& target, FAttributeValue& source)
{
	switch(kindOf(source))
	{
		case kTypeInteger:
			target.setInt(source.getInt());
			return true;
		case kTypeFloat:
			target.setFloat(source.getFloat());
			return true;
		case kTypeText:
			if(source.isWideString())
				target.setString16(source.getString16(), false);
			else
				target.setString8(source.getString8(), false);
			return true;
		case kTypeObject:
		case kTypeInterface:
			if(CmObject* object = FAttributes::resolvedObjectOf(source))
			{
				target.setObject(object, kHeld);
				return true;
			}
			return false;
		default:
			return false;
	}
}

bool isCopiedKind(FAttributeValue& value)
{
	uint16 kind = kindOf(value);
	return kind == kTypeInteger || kind == kTypeFloat || kind == kTypeText || kind == kTypeObject ||
	       kind == kTypeInterface;
}

std::string nameOfId(uint32 id)
{
	std::string text;
	for(int32 i = 0; i < 4; i++)
	{
		auto byte = static_cast<uint8>(id >> (8 * i));
		if(byte == 0)
			break;
		if(byte >= 128)
			return "IntID:" + std::to_string(id);
		text.push_back(static_cast<char8>(byte));
	}
	return text;
}

bool idOfName(const char8* name, uint32& id)
{
	if(const char8* marked = std::strstr(name, "IntID:"))
	{
		uint64 number = 0;
		if(!ConstString::scanUInt64Text8(marked + 6, number, true))
			return false;
		id = static_cast<uint32>(number);
		return true;
	}
	id = 0;
	for(int32 i = 0; i < 4 && name[i]; i++)
		id |= static_cast<uint32>(static_cast<uint8>(name[i])) << (8 * i);
	return true;
}

FIntIDAttribute* findId(const CmContainer& list, uint32 id)
{
	for(int32 i = 0; i < list.count(); i++)
	{
		auto* attribute = static_cast<FIntIDAttribute*>(list.at(i));
		if(attribute && static_cast<uint32>(attribute->getId()) == id)
			return attribute;
	}
	return nullptr;
}

} // namespace

bool FAttributes::saveAdditionalAttributes(const FSortedAttributeList& values, const char8* name)
{
	auto* tree = new FAttributes;
	for(int32 i = 0; i < values.count(); i++)
		if(FStringIDAttribute* attribute = values.at(i))
			copyIntoTree(*tree, attribute->getKey(), *attribute);
	if(tree->count() == 0)
	{
		tree->release();
		return false;
	}
	return setObject(name ? name : kAdditionalAttributes, tree, kAdopted);
}

bool FAttributes::loadAdditionalAttributes(FSortedAttributeList& values, const char8* name, bool keepExisting)
{
	FAttributes* tree = getAttributes(name ? name : kAdditionalAttributes);
	if(!tree)
		return false;
	bool append = values.count() == 0 && !keepExisting;
	for(int32 i = 0; i < tree->count(); i++)
	{
		FStringIDAttribute* source = tree->attributeAt(i);
		if(!source || !isCopiedKind(*source))
			continue;
		const char8* key = source->getKey();
		FStringIDAttribute* existing = append ? nullptr : values.find(key);
		if(existing && keepExisting)
			continue;
		if(!existing)
		{
			// Made through the list, so that it lands at its sorted place, then filled.
			values.setInt(key, 0, append ? 4 : 0);
			existing = values.find(key);
			if(append)
			{
				// Several values of one name: the one just added is the last of its run.
				int32 at = values.indexOf(key);
				while(at + 1 < values.count() && values.at(at + 1) && std::strcmp(values.at(at + 1)->getKey(), key) == 0)
					at++;
				existing = values.at(at);
			}
		}
		if(existing && !copyIntoValue(*existing, *source))
			existing->setInt(0);
	}
	return true;
}

bool FAttributes::saveAdditionalIntAttributes(const CmContainer& values, const char8* name)
{
	auto* tree = new FAttributes;
	for(int32 i = 0; i < values.count(); i++)
	{
		auto* attribute = static_cast<FIntIDAttribute*>(values.at(i));
		if(!attribute || !attribute->isTypeOf(FIntIDAttribute::kClassName, true))
			continue;
		std::string key = nameOfId(static_cast<uint32>(attribute->getId()));
		copyIntoTree(*tree, key.c_str(), *attribute);
	}
	if(tree->count() == 0)
	{
		tree->release();
		return false;
	}
	return setObject(name ? name : kAdditionalAttributes, tree, kAdopted);
}

bool FAttributes::loadAdditionalIntAttributes(CmContainer& values, const char8* name, bool keepExisting)
{
	FAttributes* tree = getAttributes(name ? name : kAdditionalAttributes);
	if(!tree)
		return false;
	bool append = values.count() == 0 && !keepExisting;
	for(int32 i = 0; i < tree->count(); i++)
	{
		FStringIDAttribute* source = tree->attributeAt(i);
		uint32 id = 0;
		if(!source || !isCopiedKind(*source) || !idOfName(source->getKey(), id))
			continue;
		FIntIDAttribute* existing = append ? nullptr : findId(values, id);
		if(existing && keepExisting)
			continue;
		if(existing)
		{
			copyIntoValue(*existing, *source);
			continue;
		}
		auto* made = new FIntIDAttribute(static_cast<int32>(id));
		if(!copyIntoValue(*made, *source) || !values.add(made))
			made->release();
	}
	return true;
}

// Detaching

namespace {

// The instances whose state is being walked, innermost last.
thread_local std::vector<FXmlInstance*> gDetaching;

FXmlObject* makeArchivedObject(CmObject* object, CmHashTable& instances);

// Puts the object into the value (adopted) in place of what it held.
void replaceObject(FAttributeValue& value, CmObject* object)
{
	value.clear();
	value.setObject(object, kOwned);
}

} // namespace

bool FAttributes::detach(FAttributes& tree, CmHashTable& instances)
{
	for(int32 i = 0; i < tree.count(); i++)
	{
		FStringIDAttribute* attribute = tree.attributeAt(i);
		if(!attribute)
			continue;
		uint16 kind = kindOf(*attribute);
		if(kind == kTypeText)
		{
			attribute->makeStringOwned();
			continue;
		}
		CmObject* object = objectOf(*attribute);
		if(!object)
			continue;
		if(auto* values = castTo<FAttrList>(object))
		{
			if(values->count() == 0)
				continue;
			if(auto* objects = castTo<FObjectList>(values))
			{
				auto* copy = new FObjectList(true);
				for(int32 e = 0; e < objects->objects.count(); e++)
				{
					CmObject* element = objects->objects.at(e);
					CmObject* archived = nullptr;
					if(castTo<FXmlObject>(element))
					{
						element->addRef();
						archived = element;
					}
					else if(element)
						archived = makeArchivedObject(element, instances);
					else
						archived = new FXmlReference(0);
					if(!archived)
					{
						copy->release();
						return false;
					}
					copy->objects.add(archived);
				}
				replaceObject(*attribute, copy);
			}
			else if(auto* trees = castTo<FSubList>(values))
			{
				for(int32 t = 0; t < trees->trees.count(); t++)
					if(auto* inner = castTo<FAttributes>(trees->trees.at(t)))
						if(!detach(*inner, instances))
							return false;
			}
			else if(auto* texts = castTo<FStringList>(values))
				texts->makeOwned();
			continue;
		}
		if(castTo<CmBuffer>(object) || castTo<FMemoryStream>(object))
		{
			if(kind != kTypeObject || !(attribute->getFlags() & (kHeld | kOwned)))
			{
				object->addRef();
				replaceObject(*attribute, object);
			}
			continue;
		}
		if(auto* view = castTo<FAttrBuffer>(object))
		{
			auto* stream = new FMemoryStream;
			if(view->size > 0 && view->data)
				stream->writeRaw(view->data, view->size);
			stream->rewind();
			replaceObject(*attribute, stream);
			continue;
		}
		if(auto* inner = castTo<FAttributes>(object))
		{
			if(inner != &tree && !detach(*inner, instances))
				return false;
			continue;
		}
		if(castTo<FXmlObject>(object))
			continue;
		FXmlObject* archived = makeArchivedObject(object, instances);
		if(!archived)
			return false;
		replaceObject(*attribute, archived);
	}
	return true;
}

namespace {

FXmlObject* makeArchivedObject(CmObject* object, CmHashTable& instances)
{
	FXmlReference key(FXmlObject::idOf(object));
	if(auto* known = static_cast<FXmlInstance*>(instances.find(&key)))
	{
		// An object met again while its own state is being walked lies inside that state.
		if(std::find(gDetaching.begin(), gDetaching.end(), known) == gDetaching.end())
			return new FXmlReference(key.id, known);
		auto* reference = new FXmlReference(key.id);
		reference->linkWeakly(known);
		return reference;
	}
	auto* state = new FAttributes;
	if(!object->writeAttributes(*state))
	{
		state->release();
		return nullptr;
	}
	const MetaClass* metaClass = object->getMetaClass();
	const char8* className = metaClass && metaClass->className ? metaClass->className : object->isA();
	auto* instance = new FXmlInstance(key.id, ConstString(className), state);
	// Entered before its state is walked, so that an object that refers to itself becomes a
	// reference instead of a walk without end.
	instances.add(instance);
	gDetaching.push_back(instance);
	bool detached = FAttributes::detach(*state, instances);
	gDetaching.pop_back();
	if(!detached)
	{
		instances.remove(instance);
		instance->release();
		return nullptr;
	}
	return instance;
}

} // namespace

} // namespace Quillmark
