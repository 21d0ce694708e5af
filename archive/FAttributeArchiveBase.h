#pragma once
// The common base of the attribute archives (binary and XML): the stream, the direction and
// the two root lists of a whole-archive document.

#include "base/Types.h"

namespace Quillmark {

class CmObject;
class FAttributes;
class FStream;

class FAttributeArchiveBase
{
public:
	enum Mode : int32
	{
		kRead = 0,
		kWrite = 1
	};

	// The stream is borrowed.
	FAttributeArchiveBase(FStream* stream, int32 mode) : stream(stream), mode(mode) {}
	virtual ~FAttributeArchiveBase();
	FAttributeArchiveBase(const FAttributeArchiveBase&) = delete;
	FAttributeArchiveBase& operator=(const FAttributeArchiveBase&) = delete;

	// Named objects the document holds whole; borrowed, replacing an entry of the name.
	bool addRootObject(const char8* name, CmObject* object);
	// Named objects whose state forms a section of the document; borrowed as well.
	bool addRootAttributeOwner(const char8* name, CmObject* object);
	// The root object (an archived one made live) with a reference for the caller; with a
	// class name only one of that class or a derived one.
	CmObject* getRootObject(const char8* name, const char8* className = nullptr);
	// Lets the object read the section stored under the name; false when there is none.
	bool loadRootAttributes(const char8* name, CmObject* object);

	FAttributes* getRootObjects() const { return rootObjects; }
	FAttributes* getRootAttributeOwners() const { return rootAttributeOwners; }
	FStream* getStream() const { return stream; }
	int32 getMode() const { return mode; }

protected:
	FAttributes* rootObjects = nullptr;
	FAttributes* rootAttributeOwners = nullptr;
	FStream* stream;
	int32 mode;

	static FAttributes*& made(FAttributes*& list);
};

} // namespace Quillmark
