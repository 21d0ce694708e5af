// The racer that the racing tests share: its rounds end only once it acknowledged them, and it
// ends with its test.

#include "platform/host/tests/support/RoundRacer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Quillmark;

// The racer looks at the round, open, and is held there until the test has asked to park it: the
// step it looked for runs after the round was closed, the moment a handshake by a flag that the
// racer sets (or left standing a round before) let the test go on to its checks. The park still
// waits for that step, round after round.
TEST(RoundRacer, AParkWaitsForTheStepTheRacerLookedForBeforeTheRoundClosed)
{
	std::atomic<bool> checking{false};
	std::atomic<int> stepsWhileChecking{0}, stepsRun{0};
	std::atomic<RaceTesting::RoundRacer*> held{nullptr};
	RaceTesting::RoundRacer racer(
	    [&] {
		    stepsWhileChecking += checking.load();
		    stepsRun++;
		    return std::string("stepped");
	    },
	    [&] {
		    while(!held.load()->closing())
			    std::this_thread::yield();
	    });
	held = &racer;
	for(int round = 1; round <= 20; round++)
	{
		racer.open();
		const RaceTesting::RoundDeeds deeds = racer.park();
		checking = true;
		EXPECT_EQ(deeds.round, round);
		EXPECT_EQ(deeds.steps, 1) << deeds.text();
		EXPECT_EQ(stepsRun.load(), round) << deeds.text();
		checking = false;
	}
	EXPECT_EQ(stepsWhileChecking.load(), 0);
}

// A test that fails while its round is open returns with the racer still stepping: the racer's
// end stops and joins it, so that the failure is reported rather than the process aborted.
TEST(RoundRacer, ARacerLeftInAnOpenRoundEndsWithItsScope)
{
	std::atomic<int> steps{0};
	{
		RaceTesting::RoundRacer racer([&] {
			steps++;
			return std::string("stepped");
		});
		racer.open();
		while(steps.load() < 3)
			std::this_thread::yield();
	}
	// Reached at all: an unjoined thread would have ended the process at the scope's end.
	EXPECT_GE(steps.load(), 3);
}
