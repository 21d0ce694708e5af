#pragma once
// The binary form of an attribute tree, as stored inside object archives: a count, then per
// attribute its name, its kind and a payload; objects met more than once are written once and
// referred to by identifier afterwards.

#include "archive/FAttributeArchiveBase.h"

#include <unordered_set>

namespace Quillmark {

class CmHashTable;
class FArchive;
class FXmlInstance;
class FXmlObjectLinker;

class FBinArchive : public FAttributeArchiveBase
{
public:
	// Trees, sub-lists and instances nest at most this deep; deeper data fails to read and to
	// write, so that outside data cannot exhaust the stack.
	static constexpr int32 kMaxDepth = 64;

	// The framework archive (borrowed, may be null) reads the objects of the older tags 1 and 8.
	FBinArchive(FStream* stream, int32 mode, FArchive* archive = nullptr)
	: FAttributeArchiveBase(stream, mode), archive(archive)
	{
	}

	bool writeAttributes(FAttributes& tree);
	// Reads one attribute list into the target, then links the references read to the
	// instances read. What was stored before a failure stays stored.
	bool readAttributes(FAttributes& target);

private:
	class WrittenSet;
	struct ReadState
	{
		CmHashTable* instances;
		FXmlObjectLinker* linker;
		// Set when the nesting bound was hit: then no failed value is passed over.
		bool tooDeep = false;
	};

	FArchive* archive;

	bool writeList(FAttributes& tree, WrittenSet& written, int32 depth);
	bool writeObject(CmObject* object, WrittenSet& written, int32 depth);
	bool writeShared(CmObject* object, WrittenSet& written, int32 depth);
	bool writeInstance(CmObject* object, WrittenSet& written, int32 depth);
	bool readList(FAttributes& target, ReadState& state, int32 depth);
	bool readObjectValue(FAttributes& target, const char8* name, ReadState& state, int32 depth);
	FXmlInstance* readInstance(ReadState& state, int32 depth);
	// An object made by class name and restored from an attribute list (older tags 101, 108).
	bool readNamedObject(CmObject*& object, ReadState& state, int32 depth);
	// A count or size: negative ones fail.
	bool readCount(int32& count);
};

} // namespace Quillmark
