#pragma once
// "Important Message": a thread that runs one job once and then ends by itself.

#include "base/FThread.h"

#include <atomic>
#include <memory>

namespace Quillmark {

class FWorkClass;

class NImportantMessageThread : public Base::Thread::FThread
{
public:
	// Runs the job (taken over) on a new thread of the priority. False, with the job destroyed,
	// when no thread could be made.
	static bool launch(FWorkClass* job, int32 priority);

	int32 run() override;
	// How many of these threads exist (for diagnostics).
	static int32 countRunning() { return running.load(); }

private:
	struct Gate;

	NImportantMessageThread(FWorkClass* job, std::shared_ptr<Gate> gate);
	~NImportantMessageThread() override;

	FWorkClass* job;
	std::shared_ptr<Gate> gate;

	static inline std::atomic<int32> running{0};
};

} // namespace Quillmark
