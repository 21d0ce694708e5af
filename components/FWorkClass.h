#pragma once
// A job for a worker thread.

#include "base/Types.h"

namespace Quillmark {

class FWorkClass
{
public:
	virtual ~FWorkClass() = default;

	// Runs on the worker thread.
	virtual int32 run(void* userData) = 0;
	// The job deletes itself: called once after run, or instead of run when it is discarded.
	virtual void destroy() { delete this; }
	// Asks a running or waiting job to give up; may be called from another thread while run is
	// under way.
	virtual void cancel(bool terminating) {}
};

} // namespace Quillmark
