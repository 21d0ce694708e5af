#pragma once
// Starting the helper's detached threads (one per connection, one per move) without
// exceptions: a thread the system cannot make is an error value for the caller to handle, and
// the helper keeps running.

#include <functional>

namespace Quillmark::HelperThread {

// Runs the work on a new detached thread. Answers 0, or the errno value of the failure (the
// work is then dropped without running).
int startDetached(std::function<void()> work);

// Runs the work on the calling thread and on up to count - 1 threads beside it, and returns
// once every one of them has returned; the work shares out what there is to do itself. A thread
// the system cannot make is simply not there: the work still runs, on fewer threads.
void runSideBySide(unsigned count, const std::function<void()>& work);

} // namespace Quillmark::HelperThread
