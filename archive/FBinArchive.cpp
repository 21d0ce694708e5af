#include "archive/FBinArchive.h"

#include "archive/FArchive.h"
#include "archive/FAttrList.h"
#include "archive/FAttributes.h"
#include "archive/FXmlObject.h"
#include "archive/IAttributeErrorHook.h"
#include "base/CmBuffer.h"
#include "base/CmHashTable.h"
#include "base/CmString.h"
#include "base/FAttributeValue.h"
#include "files/FMemoryStream.h"

#include <cstring>
#include <vector>

namespace Quillmark {

namespace {

// Kinds of the attribute record.
constexpr uint16 kKindInteger = 0x0001;
constexpr uint16 kKindObject = 0x0002;
constexpr uint16 kKindFloat = 0x0004;
constexpr uint16 kKindText = 0x0008;
constexpr uint16 kBinKindMask = 0x030F;

// Object tags.
enum Tag : uint16
{
	kTagObjects = 1,         // older: objects in the framework archive's form
	kTagIntList = 2,
	kTagFloatList = 3,
	kTagStringList = 4,
	kTagSubList = 5,
	kTagTree = 6,
	kTagBlock = 7,
	kTagObject = 8,          // older: one object in the framework archive's form
	kTagInstance = 20,
	kTagReference = 21,
	kTagUtf8StringList = 41, // older
	kTagNamedObjects = 101,  // older
	kTagNamedObject = 108,   // older
	kTagObjectList = 201
};

constexpr int32 kBlockChunk = 64 * 1024;

thread_local int32 gReadNesting = 0;

struct NestingGuard
{
	NestingGuard() : level(++gReadNesting) {}
	~NestingGuard() { gReadNesting--; }
	NestingGuard(const NestingGuard&) = delete;
	NestingGuard& operator=(const NestingGuard&) = delete;
	int32 level;
};

// The bytes from the position to the end, or -1 when the stream cannot tell.
int64 bytesLeft(FStream& stream)
{
	int64 position = stream.tell();
	if(position < 0)
		return -1;
	int64 end = stream.seek(0, 2);
	stream.seek(position, 0);
	return end < position ? -1 : end - position;
}

// Texts of any length the writer writes read back; a damaged count is bounded by the bytes the
// stream still holds, so that it cannot make a large allocation. A stream that cannot tell keeps
// the general bound.
bool readBinaryText(FStream& stream, String& text)
{
	int64 left = bytesLeft(stream);
	if(left < 0)
		return readStringFromStream(text, &stream);
	// The count itself comes first.
	left -= 4;
	int32 bound = left > INT32_MAX ? INT32_MAX : static_cast<int32>(left < 0 ? 0 : left);
	return readStringFromStream(text, &stream, bound);
}

// A text read in the stored text form, as 8-bit text in the system code page.
bool readName(FStream& stream, String& name)
{
	if(!readBinaryText(stream, name))
		return false;
	if(name.isWideString())
		name.toMultiByte(kCP_System);
	return true;
}

char16* wideCopy(String& text, uint32 codePage)
{
	if(text.length() == 0)
		return FStringList::duplicate(u"");
	if(!text.isWideString())
	{
		String wide(text.text8(), codePage, -1, true);
		return FStringList::duplicate(wide.text16(), wide.length());
	}
	return FStringList::duplicate(text.text16(), text.length());
}

} // namespace

// The objects written so far, each held by a reference until the write ends.
class FBinArchive::WrittenSet
{
public:
	~WrittenSet()
	{
		for(CmObject* object : objects)
			object->release();
	}
	bool contains(CmObject* object) const { return objects.count(object) != 0; }
	void add(CmObject* object)
	{
		if(objects.insert(object).second)
			object->addRef();
	}

private:
	std::unordered_set<CmObject*> objects{256};
};

// Writing

bool FBinArchive::writeAttributes(FAttributes& tree)
{
	if(!stream)
		return false;
	WrittenSet written;
	return writeList(tree, written, 0);
}

bool FBinArchive::writeList(FAttributes& tree, WrittenSet& written, int32 depth)
{
	if(depth > kMaxDepth)
		return false;
	int32 total = tree.count();
	if(!stream->writeInt32(total))
		return false;
	for(int32 i = 0; i < total; i++)
	{
		FStringIDAttribute* attribute = tree.attributeAt(i);
		if(!attribute)
			return false;
		uint16 kind = attribute->getFlags() & kBinKindMask;
		if(!writeString8ToStream(stream, attribute->getKey()) || !stream->writeInt16u(kind))
			return false;
		bool ok = true;
		switch(kind)
		{
			case kKindInteger:
				ok = stream->writeInt64(attribute->getInt());
				break;
			case kKindFloat:
				ok = stream->writeDouble(attribute->getFloat());
				break;
			case kKindText:
				if(attribute->isWideString())
					ok = writeWideStringToStream(stream, attribute->getString16());
				else
					ok = writeString8ToStream(stream, attribute->getString8());
				break;
			case kKindObject:
				ok = writeObject(attribute->getObject(), written, depth);
				break;
			default:
				break;
		}
		if(!ok)
			return false;
	}
	return true;
}

bool FBinArchive::writeObject(CmObject* object, WrittenSet& written, int32 depth)
{
	if(auto* tree = castTo<FAttributes>(object))
		return stream->writeInt16u(kTagTree) && writeList(*tree, written, depth + 1);

	if(auto* values = castTo<FAttrList>(object))
	{
		values->cursor = 0;
		int32 total = values->count();
		if(auto* objects = castTo<FObjectList>(values))
		{
			if(!stream->writeInt16u(kTagObjectList) || !stream->writeInt32(total))
				return false;
			for(int32 i = 0; i < total; i++)
				if(!writeShared(objects->objects.at(i), written, depth))
					return false;
			return true;
		}
		if(auto* trees = castTo<FSubList>(values))
		{
			if(depth + 1 > kMaxDepth || !stream->writeInt16u(kTagSubList) || !stream->writeInt32(total))
				return false;
			for(int32 i = 0; i < total; i++)
			{
				auto* tree = castTo<FAttributes>(trees->trees.at(i));
				if(tree ? !writeList(*tree, written, depth + 1) : !stream->writeInt32(0))
					return false;
			}
			return true;
		}
		if(auto* integers = castTo<FIntList>(values))
		{
			if(!stream->writeInt16u(kTagIntList) || !stream->writeInt32(total))
				return false;
			for(int32 i = 0; i < total; i++)
				if(!stream->writeInt64(integers->at(i)))
					return false;
			return true;
		}
		if(auto* floats = castTo<FFloatList>(values))
		{
			if(!stream->writeInt16u(kTagFloatList) || !stream->writeInt32(total))
				return false;
			for(int32 i = 0; i < total; i++)
				if(!stream->writeDouble(floats->at(i)))
					return false;
			return true;
		}
		if(auto* texts = castTo<FStringList>(values))
		{
			if(!stream->writeInt16u(kTagStringList) || !stream->writeInt32(total))
				return false;
			for(int32 i = 0; i < total; i++)
			{
				const char16* text = texts->at(i);
				if(!writeWideStringToStream(stream, text ? text : u""))
					return false;
			}
			return true;
		}
		return true;
	}

	const void* bytes = nullptr;
	int64 size = -1;
	if(auto* memory = castTo<FMemoryStream>(object))
	{
		bytes = memory->getData();
		size = memory->getSize();
	}
	else if(auto* buffer = castTo<CmBuffer>(object))
	{
		bytes = buffer->data();
		size = buffer->getFill();
	}
	else if(auto* view = castTo<FAttrBuffer>(object))
	{
		bytes = view->data;
		size = view->size;
	}
	if(size >= 0)
	{
		if(size > INT32_MAX || (!bytes && size > 0))
			return false;
		if(!stream->writeInt16u(kTagBlock) || !stream->writeInt32(static_cast<int32>(size)))
			return false;
		return size == 0 || stream->writeRaw(bytes, size) == size;
	}

	return writeShared(object, written, depth);
}

bool FBinArchive::writeShared(CmObject* object, WrittenSet& written, int32 depth)
{
	if(auto* reference = castTo<FXmlReference>(object))
		object = reference->getTarget();
	if(!object)
		return stream->writeInt16u(kTagReference) && stream->writeInt64u(0);
	if(written.contains(object))
		return stream->writeInt16u(kTagReference) && stream->writeInt64u(FXmlObject::idOf(object));
	return stream->writeInt16u(kTagInstance) && writeInstance(object, written, depth + 1);
}

bool FBinArchive::writeInstance(CmObject* object, WrittenSet& written, int32 depth)
{
	if(depth > kMaxDepth)
		return false;
	written.add(object);
	uint64 id = FXmlObject::idOf(object);
	String className;
	FAttributes* state = FXmlInstance::archivedState(object, className);
	if(!state)
		return false;
	const char8* name = className.text8();
	int32 length = name ? static_cast<int32>(std::strlen(name)) : 0;
	bool ok = stream->writeInt32(length + 1) && stream->writeRaw(name ? name : "", length) == length &&
	          stream->writeInt8(0) && stream->writeInt64u(id) && writeList(*state, written, depth);
	state->release();
	return ok;
}

// Reading

bool FBinArchive::readCount(int32& count)
{
	return stream->readInt32(count) && count >= 0;
}

bool FBinArchive::readAttributes(FAttributes& target)
{
	if(!stream)
		return false;
	FXmlObjectLinker linker;
	ReadState state{FXmlObject::newInstanceTable(), &linker};
	bool ok = readList(target, state, 0);
	if(ok)
		linker.linkAll(*state.instances);
	state.instances->release();
	return ok;
}

bool FBinArchive::readList(FAttributes& target, ReadState& state, int32 depth)
{
	// Counted across the readers of one thread too: an object of the older tags can hold a
	// tree that holds objects again.
	NestingGuard nesting;
	if(depth > kMaxDepth || nesting.level > kMaxDepth + 1)
	{
		state.tooDeep = true;
		return false;
	}
	int32 total = 0;
	if(!readCount(total))
		return false;
	for(int32 i = 0; i < total; i++)
	{
		String name;
		readName(*stream, name);
		const char8* key = name.text8();
		if(!key)
			key = "";
		uint16 kind = 0;
		if(!stream->readInt16u(kind))
			return false;
		switch(kind)
		{
			case kKindInteger:
			{
				int64 value = 0;
				if(!stream->readInt64(value))
					return false;
				target.setInt64(key, value, FAttributes::kAppend);
				break;
			}
			case kKindFloat:
			{
				double value = 0;
				if(!stream->readDouble(value))
					return false;
				target.setFloat(key, value, FAttributes::kAppend);
				break;
			}
			case kKindText:
			{
				String text;
				if(!readBinaryText(*stream, text))
					return false;
				if(text.length() > 0)
					target.setString(key, text, true, FAttributes::kAppend);
				break;
			}
			case kKindObject:
				if(!readObjectValue(target, key, state, depth))
					return false;
				break;
			default:
				break;
		}
	}
	return true;
}

bool FBinArchive::readObjectValue(FAttributes& target, const char8* name, ReadState& state, int32 depth)
{
	uint16 tag = 0;
	if(!stream->readInt16u(tag))
		return false;
	switch(tag)
	{
		case kTagTree:
		{
			// A nested tree that fails to read is dropped and the next attribute read (a text
			// that is too long was passed over, so the stream is still in step).
			auto* tree = new FAttributes;
			if(!readList(*tree, state, depth + 1))
			{
				tree->release();
				return !state.tooDeep;
			}
			return target.setObject(name, tree, FAttributes::kAdopted);
		}
		case kTagObjectList:
		{
			int32 total = 0;
			if(!readCount(total))
				return false;
			auto* objects = new FObjectList(true);
			bool ok = true;
			for(int32 i = 0; i < total && ok; i++)
			{
				uint16 itemTag = 0;
				if(!stream->readInt16u(itemTag))
					ok = false;
				else if(itemTag == kTagReference)
				{
					uint64 id = 0;
					if(!stream->readInt64u(id))
						ok = false;
					else
					{
						auto* reference = new FXmlReference(id);
						state.linker->addReference(reference);
						objects->objects.add(reference);
					}
				}
				else if(itemTag == kTagInstance)
				{
					FXmlInstance* instance = readInstance(state, depth + 1);
					if(!instance)
						ok = false;
					else
						objects->objects.add(instance);
				}
			}
			if(!ok)
			{
				objects->release();
				return false;
			}
			return target.setObject(name, objects, FAttributes::kAdopted, FAttributes::kAppend);
		}
		case kTagSubList:
		{
			if(depth + 1 > kMaxDepth)
			{
				state.tooDeep = true;
				return false;
			}
			int32 total = 0;
			if(!readCount(total))
				return false;
			auto* trees = new FSubList;
			for(int32 i = 0; i < total; i++)
			{
				auto* tree = new FAttributes;
				if(!readList(*tree, state, depth + 1))
				{
					tree->release();
					trees->release();
					return false;
				}
				trees->trees.add(tree);
			}
			return target.setObject(name, trees, FAttributes::kAdopted, FAttributes::kAppend);
		}
		case kTagIntList:
		{
			int32 total = 0;
			if(!readCount(total))
				return false;
			for(int32 i = 0; i < total; i++)
			{
				int64 value = 0;
				if(!stream->readInt64(value))
					return false;
				target.addToIntList(name, value);
			}
			return true;
		}
		case kTagFloatList:
		{
			int32 total = 0;
			if(!readCount(total))
				return false;
			for(int32 i = 0; i < total; i++)
			{
				double value = 0;
				if(!stream->readDouble(value))
					return false;
				target.addToFloatList(name, value);
			}
			return true;
		}
		case kTagStringList:
		case kTagUtf8StringList:
		{
			int32 total = 0;
			if(!readCount(total))
				return false;
			auto* texts = new FStringList(true);
			uint32 codePage = tag == kTagStringList ? kCP_System : kCP_UTF8;
			for(int32 i = 0; i < total; i++)
			{
				String text;
				char16* copy = nullptr;
				if(!readBinaryText(*stream, text) || !(copy = wideCopy(text, codePage)))
				{
					texts->release();
					return false;
				}
				texts->append(copy);
			}
			return target.setObject(name, texts, FAttributes::kAdopted, FAttributes::kAppend);
		}
		case kTagBlock:
		{
			int32 size = 0;
			if(!readCount(size))
				return false;
			int64 left = bytesLeft(*stream);
			if(left >= 0 && size > left)
				return false;
			auto* block = new FMemoryStream;
			// Copied piece by piece, so that memory grows only with bytes that really arrive.
			std::vector<uint8> piece(static_cast<size_t>(size < kBlockChunk ? size : kBlockChunk));
			for(int32 done = 0; done < size;)
			{
				int32 step = size - done < kBlockChunk ? size - done : kBlockChunk;
				if(stream->readRaw(piece.data(), step) != step || block->writeRaw(piece.data(), step) != step)
				{
					block->release();
					return false;
				}
				done += step;
			}
			block->rewind();
			return target.setObject(name, block, FAttributes::kAdopted, FAttributes::kAppend);
		}
		case kTagInstance:
		{
			FXmlInstance* instance = readInstance(state, depth + 1);
			if(!instance)
				return !state.tooDeep;
			return target.setObject(name, instance, FAttributes::kAdopted, FAttributes::kAppend);
		}
		case kTagReference:
		{
			uint64 id = 0;
			if(!stream->readInt64u(id))
				return false;
			auto* reference = new FXmlReference(id);
			state.linker->addReference(reference);
			return target.setObject(name, reference, FAttributes::kAdopted, FAttributes::kAppend);
		}
		case kTagObjects:
		{
			int32 total = 0;
			if(!archive || !readCount(total))
				return false;
			auto* objects = new FObjectList(true);
			for(int32 i = 0; i < total; i++)
			{
				CmObject* object = archive->readObject(nullptr, true);
				if(object)
					objects->objects.add(object);
				else if(archive->checkResult() == FArchive::kAborted)
				{
					objects->release();
					return false;
				}
			}
			return target.setObject(name, objects, FAttributes::kAdopted, FAttributes::kAppend);
		}
		case kTagObject:
		{
			if(!archive)
				return false;
			CmObject* object = archive->readObject(nullptr, true);
			if(!object)
				return archive->checkResult() != FArchive::kAborted;
			return target.setObject(name, object, FAttributes::kAdopted);
		}
		case kTagNamedObjects:
		{
			int32 total = 0;
			if(!readCount(total))
				return false;
			auto* objects = new FObjectList(true);
			for(int32 i = 0; i < total; i++)
			{
				CmObject* object = nullptr;
				if(!readNamedObject(object, state, depth))
				{
					objects->release();
					return false;
				}
				if(object)
					objects->objects.add(object);
			}
			return target.setObject(name, objects, FAttributes::kAdopted, FAttributes::kAppend);
		}
		case kTagNamedObject:
		{
			CmObject* object = nullptr;
			if(!readNamedObject(object, state, depth))
				return false;
			return object ? target.setObject(name, object, FAttributes::kAdopted, FAttributes::kAppend) : true;
		}
		default:
			return true;
	}
}

bool FBinArchive::readNamedObject(CmObject*& object, ReadState& state, int32 depth)
{
	object = nullptr;
	String className;
	if(!readName(*stream, className))
		return false;
	auto* tree = new FAttributes;
	if(!readList(*tree, state, depth + 1))
	{
		tree->release();
		return false;
	}
	const char8* name = className.text8();
	CmObject* made = nullptr;
	if(name && *name)
	{
		if(ClassFactory* factory = ClassFactory::instance())
		{
			if(FUnknown* unknown = factory->createInstance(name))
			{
				made = CmObject::fromUnknown(unknown);
				if(made)
					made->addRef();
				unknown->release();
			}
		}
	}
	if(made)
	{
		if(made->readAttributes(*tree))
			object = made;
		else
			made->release();
	}
	else
		reportAttributeError(FArchive::kUnknownClass, name ? name : "");
	tree->release();
	return true;
}

FXmlInstance* FBinArchive::readInstance(ReadState& state, int32 depth)
{
	if(depth > kMaxDepth)
	{
		state.tooDeep = true;
		return nullptr;
	}
	String className;
	uint64 id = 0;
	if(!readName(*stream, className) || !stream->readInt64u(id))
		return nullptr;
	auto* tree = new FAttributes;
	state.linker->beginInstance();
	if(!readList(*tree, state, depth))
	{
		state.linker->endInstance(nullptr);
		tree->release();
		return nullptr;
	}
	auto* instance = new FXmlInstance(id, className, tree);
	state.linker->endInstance(instance);
	state.instances->add(instance);
	return instance;
}

} // namespace Quillmark
