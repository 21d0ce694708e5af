#pragma once
// A thread of a test that is stopped and joined however the test ends: an ASSERT that returns
// while the thread still runs reports its failure, where a plain std::thread left joinable would
// end the whole process ("terminate called without an active exception").

#include <functional>
#include <thread>
#include <utility>

namespace Quillmark::RaceTesting {

class JoinedThread
{
public:
	// stop ends the body's work (closes its connection, lets a held hook go on, sets its flag)
	// where the test ends before it joined the thread itself.
	template <class Body>
	explicit JoinedThread(Body&& body, std::function<void()> stop = {})
	    : stop(std::move(stop)), thread(std::forward<Body>(body))
	{
	}

	~JoinedThread()
	{
		if(!thread.joinable())
			return;
		if(stop)
			stop();
		thread.join();
	}

	JoinedThread(const JoinedThread&) = delete;
	JoinedThread& operator=(const JoinedThread&) = delete;

	// The test's own join, once it has ended the body's work as it means to.
	void join()
	{
		if(thread.joinable())
			thread.join();
	}

private:
	std::function<void()> stop;
	std::thread thread;
};

} // namespace Quillmark::RaceTesting
