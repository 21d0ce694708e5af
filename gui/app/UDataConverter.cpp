/*
 * Answers requests for objects, text, files and bitmaps from a wrapped data source, converting
 * from another kind where the source lacks the one asked for. The yes-or-no queries ask the source
 * first and then the matching convert method with question true; a getter that needs a conversion
 * calls the same method with false, which fills that kind's cache. Conversions read the source
 * directly, except that making objects also makes the cached bitmap. Objects are made for incoming
 * data only, and rich text is passed through. Pointers returned from a cache are borrowed and need
 * the converter to stay alive.
 */
#include "gui/app/UDataConverter.h"

#include "base/IString.h"
#include "files/FNPath.h"
#include "files/IPath.h"
#include "gui/app/Converter.h"
#include "graphics/UBitmap.h"

namespace Quillmark {

namespace UDataConverterDetail {

// A copy of a text the platform hands in, in the width it has; null without text.
IPtr<CmString> copyText(IString* text)
{
	if(!text)
		return nullptr;
	if(text->isWideString())
	{
		const char16* units = text->getText16();
		return units ? owned(new CmString(units)) : nullptr;
	}
	const char8* bytes = text->getText8();
	return bytes ? owned(new CmString(bytes)) : nullptr;
}

// The target is assigned only after a copy exists, so a missing text leaves it as it was. An empty
// text still counts as a text and empties the target.
bool copyInto(IString* text, String& target)
{
	IPtr<CmString> copy = copyText(text);
	if(!copy)
		return false;
	target.assign(*copy);
	return true;
}

} // namespace UDataConverterDetail

using namespace UDataConverterDetail;

UDataConverter::UDataConverter(IDataSource* source, int32 direction) : source(source), direction(direction) {}

UDataConverter::~UDataConverter() = default;

tresult UDataConverter::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IDataSource::iid)
	{
		// The caller receives a reference of its own. The cast picks the IDataSource base
		// explicitly, since the class has two bases and the pointer is stored through a void
		// pointer.
		addRef();
		*obj = static_cast<IDataSource*>(this);
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

// Asks for a path object first and falls back to text. The query hands over a reference, which the
// local held pointer gives back on every way out, including the early returns for empty text.
IPtr<FPath> UDataConverter::pathFromPlatform(FUnknown* file)
{
	if(!file)
		return nullptr;
	IPath* path = nullptr;
	if(file->queryInterface(IPath::iid, reinterpret_cast<void**>(&path)) == ResultOk && path)
	{
		IPtr<IPath> held = owned(path);
		// A native path keeps the bytes of its name on disk, which its text may not.
		return owned<FPath>(FNPath::fromIPath(path));
	}
	IString* text = nullptr;
	if(file->queryInterface(IString::iid, reinterpret_cast<void**>(&text)) == ResultOk && text)
	{
		IPtr<IString> held = owned(text);
		if(text->isWideString())
		{
			const char16* units = text->getText16();
			if(!units || !*units)
				return nullptr;
			return owned<FPath>(new FNPath(units, FPath::kFile));
		}
		const char8* bytes = text->getText8();
		if(!bytes || !*bytes)
			return nullptr;
		// 8-bit texts of the platform are UTF-8.
		return owned<FPath>(new FNPath(std::string(bytes), FPath::kFile));
	}
	return nullptr;
}

FUnknown* UDataConverter::representationOf(UBitmap* bitmap)
{
	if(!bitmap)
		return nullptr;
	// Keeps the platform bitmap alive after this call returns. The next call with a bitmap
	// replaces it, so a caller that needs the pointer for longer must take its own reference.
	representation = bitmap->getDefaultRepresentation().bitmap;
	return representation.get();
}

// ---- objects ----

bool UDataConverter::convertObjects(bool question)
{
	if(direction != kIncoming || !source)
		return false;
	// Only a filled cache ends the work here; an empty result is not remembered, so the source is
	// walked again on the next call.
	if(!objectCache.empty())
		return true;
	if(source->hasObjects())
	{
		const uint32 count = source->getObjectCount();
		// Objects that are not CmObjects are left out, so positions in the cache can differ from
		// positions in the source: with a foreign object at 0 and a CmObject at 1, the cache holds
		// the latter at 0.
		for(uint32 index = 0; index < count; ++index)
			if(FUnknown* object = source->getObject(index); object && objectCast(object, CmObject::kClassName))
				objectCache.emplace_back(object);
	}
	// The kinds add up instead of excluding each other. Without objects of its own, a source with
	// two files, a text and a bitmap that all convert gives the files at 0 and 1, the text at 2
	// and the bitmap at 3.
	if(source->hasFiles())
	{
		if(question)
			return true;
		const uint32 count = source->getFileCount();
		for(uint32 index = 0; index < count; ++index)
		{
			FUnknown* file = source->getFile(index);
			if(!file)
				continue;
			// A registered conversion to an object is preferred; the bare path is the fallback. A
			// file that yields neither adds no entry, so later files move up.
			if(IPtr<FUnknown> converted = owned(Converter::convert(file, CmObject::kClassName)))
				objectCache.push_back(converted);
			else if(IPtr<FPath> path = pathFromPlatform(file))
				objectCache.emplace_back(static_cast<CmObject*>(path.get()));
		}
	}
	if(source->hasString())
	{
		if(question)
			return true;
		if(IPtr<CmString> text = copyText(source->getString()))
		{
			FUnknown* asObject = static_cast<CmObject*>(text.get());
			if(IPtr<FUnknown> converted = owned(Converter::convert(asObject, CmObject::kClassName)))
				objectCache.push_back(converted);
			else
				objectCache.emplace_back(asObject);
		}
	}
	if(source->hasBitmap())
	{
		if(question)
			return true;
		// This fills bitmapCache as well, so the object in the list and a later getUBitmap are the
		// same bitmap. It cannot recurse, because convertBitmap asks the source and not this
		// converter for objects.
		if(UBitmap* bitmap = getUBitmap())
			objectCache.emplace_back(static_cast<CmObject*>(bitmap));
	}
	return !objectCache.empty();
}

bool UDataConverter::hasObjects()
{
	return source && (source->hasObjects() || convertObjects(true));
}

uint32 UDataConverter::getObjectCount()
{
	if(!source)
		return 0;
	if(source->hasObjects())
		return source->getObjectCount();
	convertObjects(false);
	return uint32(objectCache.size());
}

FUnknown* UDataConverter::getObject(uint32 index)
{
	if(!source)
		return nullptr;
	if(source->hasObjects())
		return source->getObject(index);
	convertObjects(false);
	return index < objectCache.size() ? objectCache[index].get() : nullptr;
}

// Outgoing data is read straight from the source by its own index, incoming data from the cache.
// Negative indexes are refused first, because the casts to unsigned types would turn them into
// huge ones.
CmObject* UDataConverter::getCmObject(int32 index)
{
	if(!source || index < 0)
		return nullptr;
	if(direction == kOutgoing)
		return static_cast<CmObject*>(objectCast(source->getObject(uint32(index)), CmObject::kClassName));
	convertObjects(false);
	if(size_t(index) >= objectCache.size())
		return nullptr;
	return static_cast<CmObject*>(objectCast(objectCache[size_t(index)].get(), CmObject::kClassName));
}

// ---- plain text ----

bool UDataConverter::convertText(bool question)
{
	if(textCache)
		return true;
	if(!source)
		return false;
	// A conversion of the source as a whole goes before its single objects. Once it is claimed
	// possible its result is final, and the objects are not tried even if no string comes out.
	if(Converter::canConvertToString(source.get()))
	{
		if(question)
			return true;
		IPtr<FUnknown> converted = owned(Converter::convertToString(source.get()));
		textCache = static_cast<CmString*>(objectCast(converted.get(), CmString::kClassName));
		return bool(textCache);
	}
	if(!source->hasObjects())
		return false;
	const uint32 count = source->getObjectCount();
	// The first object that really yields a string ends the loop; one that claims to convert but
	// yields none is passed over.
	for(uint32 index = 0; index < count && !textCache; ++index)
	{
		FUnknown* object = source->getObject(index);
		if(!object || !Converter::canConvertToString(object))
			continue;
		if(question)
			return true;
		IPtr<FUnknown> converted = owned(Converter::convertToString(object));
		textCache = static_cast<CmString*>(objectCast(converted.get(), CmString::kClassName));
	}
	return bool(textCache);
}

bool UDataConverter::hasString()
{
	return source && (source->hasString() || convertText(true));
}

IString* UDataConverter::getString()
{
	if(textCache)
		return textCache.get();
	if(!source)
		return nullptr;
	if(IString* text = source->getString())
		return text;
	convertText(false);
	return textCache.get();
}

// The source's own string is copied in preference to a converted one, and the caller gets its own
// copy instead of a borrowed pointer.
bool UDataConverter::getText(String& text)
{
	if(!source)
		return false;
	if(source->hasString())
		return copyInto(source->getString(), text);
	if(!convertText(false))
		return false;
	text.assign(*textCache);
	return true;
}

// ---- rich text: only ever the source's own ----

bool UDataConverter::hasRTF()
{
	return source && source->hasRTF();
}

IString* UDataConverter::getRTF()
{
	return source ? source->getRTF() : nullptr;
}

bool UDataConverter::getRTFText(String& text)
{
	return source && copyInto(source->getRTF(), text);
}

// ---- paths ----

bool UDataConverter::convertPaths(bool question)
{
	if(!pathCache.empty())
		return true;
	if(!source)
		return false;
	if(source->hasFiles())
	{
		if(question)
			return true;
		const uint32 count = source->getFileCount();
		for(uint32 index = 0; index < count; ++index)
			if(IPtr<FPath> path = pathFromPlatform(source->getFile(index)))
				pathCache.emplace_back(static_cast<CmObject*>(path.get()));
	}
	// Paths from objects are appended after those from files, so a source with two usable files
	// and one convertible object gives three entries, the object's path at 2.
	if(source->hasObjects())
	{
		const uint32 count = source->getObjectCount();
		for(uint32 index = 0; index < count; ++index)
		{
			FUnknown* object = source->getObject(index);
			if(!object || !Converter::canConvertToPath(object))
				continue;
			if(question)
				return true;
			IPtr<FUnknown> converted = owned(Converter::convertToPath(object));
			if(FObject* path = objectCast(converted.get(), FPath::kClassName))
				pathCache.emplace_back(static_cast<CmObject*>(static_cast<FPath*>(path)));
		}
	}
	return !pathCache.empty();
}

bool UDataConverter::hasFiles()
{
	return source && (source->hasFiles() || convertPaths(true));
}

uint32 UDataConverter::getFileCount()
{
	if(!source)
		return 0;
	if(source->hasFiles())
		return source->getFileCount();
	convertPaths(false);
	return uint32(pathCache.size());
}

FUnknown* UDataConverter::getFile(uint32 index)
{
	if(!source)
		return nullptr;
	if(pathCache.empty())
		if(FUnknown* file = source->getFile(index))
			return file;
	convertPaths(false);
	if(index >= pathCache.size())
		return nullptr;
	return static_cast<FUnknown*>(pathCache[index].get());
}

FPath* UDataConverter::getPathObject(int32 index)
{
	convertPaths(false);
	if(index < 0 || size_t(index) >= pathCache.size())
		return nullptr;
	CmObject* element = pathCache[size_t(index)].get();
	// The cache stores plain CmObjects, so the type is checked before the cast down.
	return element->isTypeOf(FPath::kClassName) ? static_cast<FPath*>(element) : nullptr;
}

// ---- bitmap ----

bool UDataConverter::convertBitmap(bool question)
{
	if(bitmapCache)
		return true;
	if(!source)
		return false;
	if(source->hasBitmap())
	{
		Graphics::IPlatformBitmap* pixels = nullptr;
		if(FUnknown* given = source->getBitmap())
			if(given->queryInterface(Graphics::IPlatformBitmap::iid, reinterpret_cast<void**>(&pixels)) != ResultOk)
				pixels = nullptr;
		// Takes over the reference from the query and gives it back at the end of the block, also
		// when the question is answered early.
		IPtr<Graphics::IPlatformBitmap> held = owned(pixels);
		if(question && pixels)
			return true;
		if(pixels)
			bitmapCache = owned(new UBitmap(pixels, 1.0));
	}
	// Objects, then paths: the first that converts to a bitmap wins.
	auto walk = [&](uint32 count, FUnknown* (IDataSource::*element)(uint32)) {
		for(uint32 index = 0; index < count && !bitmapCache; ++index)
		{
			FUnknown* object = (source.get()->*element)(index);
			if(!object || !Converter::canConvertToBitmap(object))
				continue;
			if(question)
				return true;
			IPtr<FUnknown> converted = owned(Converter::convertToBitmap(object));
			bitmapCache = static_cast<UBitmap*>(objectCast(converted.get(), UBitmap::kClassName));
		}
		return false;
	};
	if(!bitmapCache && source->hasObjects() && walk(source->getObjectCount(), &IDataSource::getObject))
		return true;
	if(!bitmapCache && source->hasFiles() && walk(source->getFileCount(), &IDataSource::getFile))
		return true;
	return bool(bitmapCache);
}

bool UDataConverter::hasBitmap()
{
	return source && (source->hasBitmap() || convertBitmap(true));
}

FUnknown* UDataConverter::getBitmap()
{
	if(bitmapCache)
		return representationOf(bitmapCache.get());
	if(!source)
		return nullptr;
	if(source->hasBitmap())
		if(FUnknown* given = source->getBitmap())
			return given;
	convertBitmap(false);
	return representationOf(bitmapCache.get());
}

UBitmap* UDataConverter::getUBitmap()
{
	convertBitmap(false);
	return bitmapCache.get();
}

} // namespace Quillmark
