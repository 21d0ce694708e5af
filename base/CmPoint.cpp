#include "base/CmPoint.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "base/FStreamer.h"
#include "files/FStream.h"

namespace Quillmark {

// Archives know points by the name "UPoint".
MetaClass CmPoint::classRecord("UPoint", newInstanceOf<CmPoint>, nullptr, &CmObject::classRecord);

namespace {

int32 order(int32 a, int32 b)
{
	return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

bool CmPoint::isEqual(const CmObject* other) const
{
	if(!other || !other->isTypeOf(kClassName, true))
		return false;
	return static_cast<const Point&>(*static_cast<const CmPoint*>(other)) == static_cast<const Point&>(*this);
}

int32 CmPoint::compare(const CmObject* other) const
{
	if(!other || !other->isTypeOf(kClassName, true))
		return 1;
	const auto* that = static_cast<const CmPoint*>(other);
	if(int32 result = order(x, that->x))
		return result;
	return order(y, that->y);
}

bool CmPoint::writeTo(FStreamer& streamer) const
{
	return streamer.writeInt32(x) && streamer.writeInt32(y);
}

bool CmPoint::readFrom(FStreamer& streamer)
{
	// A stream that ends early leaves the coordinates it did not deliver as they were.
	int32 value = 0;
	if(!streamer.readInt32(value))
		return false;
	x = value;
	if(!streamer.readInt32(value))
		return false;
	y = value;
	return true;
}

bool CmPoint::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	const bool written = writeTo(*stream);
	return archive.checkResult() == 0 && written;
}

bool CmPoint::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	const bool complete = readFrom(*stream);
	return archive.checkResult() == 0 && complete;
}

bool CmPoint::writeAttributes(FAttributes& attributes)
{
	attributes.setInt64("H", x);
	attributes.setInt64("V", y);
	return true;
}

bool CmPoint::readAttributes(FAttributes& attributes)
{
	attributes.getInt32("H", x);
	attributes.getInt32("V", y);
	return true;
}

bool writePointAttributes(FAttributes& attributes, const char8* name, const Point& point)
{
	auto* tree = new FAttributes;
	tree->setInt64("H", point.x);
	tree->setInt64("V", point.y);
	attributes.setObject(name, tree, FAttributes::kAdopted);
	return true;
}

bool readPointAttributes(FAttributes& attributes, const char8* name, Point& point)
{
	FAttributes* tree = attributes.getAttributes(name);
	if(!tree)
		return false;
	tree->getInt32("H", point.x);
	tree->getInt32("V", point.y);
	return true;
}

Point* getCmPointAttribute(FMessage* message, const char8* name)
{
	if(!message)
		return nullptr;
	CmObject* object = message->getObject(name);
	if(!object || !object->isTypeOf(CmPoint::kClassName, true))
		return nullptr;
	return static_cast<CmPoint*>(object);
}

bool setCmPointAttribute(FMessage* message, const char8* name, const Point& point)
{
	if(!message)
		return false;
	return message->setObject(name, new CmPoint(point), 1);
}

} // namespace Quillmark
