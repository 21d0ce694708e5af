#pragma once
// A depth-first walk over a tree, forwards or backwards, that admits only the entries its
// visiting flags select; the open parents are kept on a stack instead of recursing.

#include "base/Types.h"

#include <vector>

namespace Quillmark {

class GTree;
class GTreeEntry;

class GTreeIterator
{
public:
	enum VisitFlags : int32
	{
		kAll = 0x1,
		kFoldersOnly = 0x2,
		kObjectsOnly = 0x4,
		kDescend = 0x8,
		kExpandedOnly = 0x10,
		kVisibleOnly = 0x20
	};

	// From the root itself.
	GTreeIterator(GTree* tree, int32 flags);
	// Over the sub-entries of the start entry (and deeper ones as the flags allow).
	GTreeIterator(GTree* tree, GTreeEntry* start, int32 flags);

	GTreeEntry* first();
	GTreeEntry* last();
	// Each answers the entry the walker stood on, then moves.
	GTreeEntry* next();
	GTreeEntry* previous();
	GTreeEntry* current() const { return entry; }
	bool isDone() const { return entry == nullptr; }
	int32 getDepth() const { return int32(stack.size()); }

private:
	bool admits(GTreeEntry* candidate) const;
	void stepForward();
	void stepBackward();
	// Down to the deepest last entry below the current one, pushing each parent.
	void descendToLast(bool askDescend);

	GTreeEntry* entry = nullptr;
	GTree* tree;
	int32 flags;
	std::vector<GTreeEntry*> stack;
	GTreeEntry* start;
	uint8 startMode;
};

} // namespace Quillmark
