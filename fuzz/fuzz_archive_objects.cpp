// Feeds outside bytes to the two object archives: the binary object archive in both offset
// forms and the simple object archive. The first byte picks the reader; objects of a class made
// here read a value and further objects, so nesting and back references get exercised. Every
// object an archive hands out, at any depth, must be of the class asked for: a text value that
// is a message would be taken for a text.
#include "archive/FNewArchive.h"
#include "archive/FSimpleArchive.h"
#include "files/FMemoryStream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Quillmark;

namespace {

class FuzzNode : public CmObject
{
public:
	SW_OBJECT_CLASS(FuzzNode, CmObject)
	SW_CLASS_RECORD

	bool read(FArchive& archive) override
	{
		int32 count = 0;
		if(!archive.getStream()->readInt32(value) || !archive.getStream()->readInt32(count) || count < 0 || count > 4)
			return false;
		// Children are let go at once: a back reference may name an object still being read,
		// and holding it would make a cycle of references that the data chose.
		for(int32 i = 0; i < count; i++)
		{
			if(CmObject* child = archive.readObject("FuzzNode"))
				child->release();
			if(archive.checkResult() != 0)
				return false;
		}
		archive.getClassVersion("FuzzNode");
		return true;
	}

	int32 value = 0;
};

SW_DEFINE_CLASS(FuzzNode, CmObject)

// An archive that checks each object it hands out, to the objects themselves as to the caller.
template <class Archive>
class CheckedArchive : public Archive
{
public:
	using Archive::Archive;
	using Archive::readObject;
	CmObject* readObject(const char8* expectedClass, bool shared) override
	{
		CmObject* object = Archive::readObject(expectedClass, shared);
		if(object && expectedClass && !object->isTypeOf(expectedClass, true))
		{
			fprintf(stderr, "asked for a %s, handed a %s\n", expectedClass, object->isA());
			std::abort();
		}
		return object;
	}
};

void readAll(FArchive& archive, FMemoryStream& stream)
{
	for(int i = 0; i < 16 && stream.tell() < stream.getSize(); i++)
	{
		CmObject* object = archive.readObject(nullptr, true);
		if(object)
		{
			// One more use noted with the archive hands it a reference to release at its end.
			object->addRef();
			if(!archive.addObjectReference(object))
				object->release();
			object->release();
		}
		if(archive.checkResult() == FArchive::kAborted)
			break;
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1)
		return 0;
	std::vector<uint8> bytes(data + 1, data + size);
	FMemoryStream stream(bytes.data(), int64(bytes.size()));
	switch(data[0] % 3)
	{
	case 0:
	case 1:
	{
		CheckedArchive<FNewArchive> archive(&stream, false, nullptr,
		                                    data[0] % 3 == 1 ? FNewArchive::kOffsets64 : FNewArchive::kOffsets32);
		readAll(archive, stream);
		break;
	}
	default:
	{
		CheckedArchive<FSimpleArchive> archive(&stream, 0);
		readAll(archive, stream);
		break;
	}
	}
	return 0;
}
