#pragma once
// The thread object that stands for the main thread: it is running from the start, runs nothing
// of its own, and never cancels or detaches the thread it stands for.

#include "base/FThread.h"

namespace Quillmark {

class FGUIThread : public Base::Thread::FThread
{
public:
	// For the calling thread.
	FGUIThread();
	// Forgets the thread before the base could cancel or detach it.
	~FGUIThread() override;

	// The thread runs already.
	void start() override {}
	int32 run() override { return 0; }
	bool isCallingThread() const;
};

} // namespace Quillmark
