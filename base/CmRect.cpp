#include "base/CmRect.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "files/FStream.h"

namespace Quillmark {

// Archives know rectangles by the name "URect".
MetaClass CmRect::classRecord("URect", newInstanceOf<CmRect>, nullptr, &CmObject::classRecord);

namespace {

int32 rectOrder(int32 a, int32 b)
{
	return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

bool CmRect::isEqual(const CmObject* other) const
{
	if(!other || !other->isTypeOf(kClassName, true))
		return false;
	const auto* that = static_cast<const CmRect*>(other);
	return left == that->left && top == that->top && right == that->right && bottom == that->bottom;
}

int32 CmRect::compare(const CmObject* other) const
{
	if(!other || !other->isTypeOf(kClassName, true))
		return 1;
	const auto* that = static_cast<const CmRect*>(other);
	for(int32 result : {rectOrder(left, that->left), rectOrder(top, that->top), rectOrder(right, that->right), rectOrder(bottom, that->bottom)})
		if(result)
			return result;
	return 0;
}

bool CmRect::write(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	// The stored order is not the field order.
	const bool written = stream->writeInt32(top) && stream->writeInt32(left) && stream->writeInt32(bottom) &&
	                     stream->writeInt32(right);
	return archive.checkResult() == 0 && written;
}

bool CmRect::read(FArchive& archive)
{
	FStream* stream = archive.getStream();
	if(!stream)
		return false;
	// Coordinates are taken one by one: a stream that ends early leaves the rest as they were.
	bool complete = true;
	for(int32* field : {&top, &left, &bottom, &right})
	{
		int32 value = 0;
		if(!stream->readInt32(value))
		{
			complete = false;
			break;
		}
		*field = value;
	}
	return archive.checkResult() == 0 && complete;
}

namespace {

void setRect(FAttributes& attributes, const Rect& rect)
{
	attributes.setInt64("L", rect.left);
	attributes.setInt64("T", rect.top);
	attributes.setInt64("R", rect.right);
	attributes.setInt64("B", rect.bottom);
}

void getRect(FAttributes& attributes, Rect& rect)
{
	attributes.getInt32("L", rect.left);
	attributes.getInt32("T", rect.top);
	attributes.getInt32("R", rect.right);
	attributes.getInt32("B", rect.bottom);
}

} // namespace

bool CmRect::writeAttributes(FAttributes& attributes)
{
	setRect(attributes, *this);
	return true;
}

bool CmRect::readAttributes(FAttributes& attributes)
{
	getRect(attributes, *this);
	return true;
}

bool writeRectAttributes(FAttributes& attributes, const char8* name, const Rect& rect)
{
	auto* tree = new FAttributes;
	setRect(*tree, rect);
	attributes.setObject(name, tree, FAttributes::kAdopted);
	return true;
}

bool readRectAttributes(FAttributes& attributes, const char8* name, Rect& rect)
{
	FAttributes* tree = attributes.getAttributes(name);
	if(!tree)
		return false;
	getRect(*tree, rect);
	return true;
}

Rect* getCmRectAttribute(FMessage* message, const char8* name)
{
	if(!message)
		return nullptr;
	CmObject* object = message->getObject(name);
	if(!object || !object->isTypeOf(CmRect::kClassName, true))
		return nullptr;
	return static_cast<CmRect*>(object);
}

bool setCmRectAttribute(FMessage* message, const char8* name, const Rect& rect)
{
	if(!message)
		return false;
	return message->setObject(name, new CmRect(rect), 1);
}

} // namespace Quillmark
