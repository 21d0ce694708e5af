#pragma once
// The openers of container files (resource archives, sound containers, bank files) that a
// virtual file system stands on: one per container file type, registered at start-up.

#include "base/CmObject.h"

namespace Quillmark {

class CmLinkedList;
class FFileSystem;
class FFileType;
class FPath;

class FVfsHandler : public CmObject
{
public:
	SW_OBJECT_CLASS(FVfsHandler, CmObject)
	SW_CLASS_RECORD

	// A new file system for the container (one reference for the caller), or null.
	using OpenFunction = FFileSystem* (*)(FPath* container);

	FVfsHandler(FFileType* fileType = nullptr, OpenFunction open = nullptr) : fileType(fileType), openFunction(open) {}
	FVfsHandler(const FVfsHandler& other) = default;

	CmObject* clone() const override { return new FVfsHandler(*this); }

	FFileType* getFileType() const { return fileType; }
	FFileSystem* open(FPath* container) const { return openFunction ? openFunction(container) : nullptr; }

	// Appends a handler (the file type stays the caller's and must live as long as the
	// process); handlers are asked in the order they were registered and never removed.
	static bool registerHandler(FFileType* fileType, OpenFunction open);
	// The first handler whose file type matches, or null.
	static FVfsHandler* findHandler(const FFileType& type);

private:
	static CmLinkedList& registry();

	FFileType* fileType;
	OpenFunction openFunction;
};

} // namespace Quillmark
