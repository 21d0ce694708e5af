#pragma once
// The application's teardown stops a running network messenger before anything else ends. The
// messenger's layer lies above the application's, so the messenger leaves its stop function
// here when it starts and takes it back when it is shut down.

#include "base/Types.h"

namespace Quillmark {

class NetworkMessengerHook
{
public:
	using StopFunction = void (*)();

	// Replaces an installed function; null removes it.
	static void install(StopFunction stop);
	// Only while that function is the installed one.
	static void remove(StopFunction stop);
	static bool isInstalled();
	// Takes the installed function out and calls it; false when none was installed.
	static bool stopRunning();
};

} // namespace Quillmark
