#pragma once
// Procedures that run once at start-up, in stages by their order value, or once at shut-down.

#include "base/Types.h"

namespace Quillmark {

// A static record per procedure; it must live until its procedure has run.
class OneTimeProcedure
{
public:
	// Start-up: false means that start-up failed.
	using StartFunction = bool (*)();
	using StopFunction = void (*)();

	// Registration from a source file's static initialiser; lower orders run earlier and equal
	// orders in the order of registration.
	OneTimeProcedure(StartFunction function, const char8* name, uint32 order);
	OneTimeProcedure(StopFunction function, const char8* name, uint32 order);
	OneTimeProcedure(const OneTimeProcedure&) = delete;
	OneTimeProcedure& operator=(const OneTimeProcedure&) = delete;

	// Runs the start-up procedures whose order is not above the limit; the application calls
	// it with 0, 99 and 100, so procedures above 100 never run. False when one failed: the
	// rest are then dropped.
	static bool runAll(uint32 limit);
	// Runs the shut-down procedures, but only when start-up procedures were run.
	static bool runTerminators();
	// Drops both lists without running anything.
	static void clear();

	const char8* name;
	uint32 order;
	StartFunction startFunction = nullptr;
	StopFunction stopFunction = nullptr;
};

} // namespace Quillmark
