#pragma once
// A file system that can be dropped again when nobody uses it: it counts the streams it has
// handed out, and the archive manager unmounts and drops it once that count is back at 0.

#include "files/FFileSystem.h"

#include <atomic>

namespace Quillmark {

class FRemovableFileSystem : public FFileSystem
{
public:
	SW_OBJECT_CLASS(FRemovableFileSystem, FFileSystem)
	SW_CLASS_RECORD

	FRemovableFileSystem() = default;
	FRemovableFileSystem(const FRemovableFileSystem& other) : FFileSystem(other), openStreams(other.openStreams.load()) {}

	CmObject* clone() const override { return new FRemovableFileSystem(*this); }

	// Called just before the file system is dropped.
	virtual void unmount() {}

	int32 countOpenStreams() const { return openStreams.load(); }
	void streamOpened() { openStreams++; }
	void streamClosed() { openStreams--; }

protected:
	std::atomic<int32> openStreams{0};
};

} // namespace Quillmark
