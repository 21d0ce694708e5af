/*
 * Binds a thread object to the thread that constructs it and unbinds it before the base destructor
 * runs.
 */
#include "gui/app/FGUIThread.h"

namespace Quillmark {

FGUIThread::FGUIThread() : FThread("GUI")
{
	handle = pthread_self();
	hasHandle = true;
	state = kStarted;
}

FGUIThread::~FGUIThread()
{
	hasHandle = false;
	state = kNotRunning;
}

bool FGUIThread::isCallingThread() const
{
	return hasHandle && pthread_equal(handle, pthread_self()) != 0;
}

} // namespace Quillmark
