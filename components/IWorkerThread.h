#pragma once
// What callers of a worker thread use.

#include "base/Types.h"

namespace Quillmark {

class FWorkClass;

class IWorkerThread
{
public:
	// The worker owns the job from here until it has destroyed itself.
	virtual bool addJob(FWorkClass* job, void* userData) = 0;
	// Discards the waiting jobs and ends the worker; the worker must not be used afterwards.
	virtual void terminate() = 0;
	virtual void pause() = 0;
	virtual void resume() = 0;

protected:
	virtual ~IWorkerThread() = default;
};

} // namespace Quillmark
