#pragma once
// The first content scan of a run, begun as soon as the run holds its lock: before the platform,
// the application object and the rest of the command line, which take several milliseconds the
// scan would otherwise wait for. The application object takes the model and its scanner over
// and keeps them from then on.

#include <memory>

namespace Quillmark {

class WQDState;
class WQDStateScanner;

namespace WQD {

struct StartupScan
{
	std::unique_ptr<WQDState> model;
	// Null when no scan was begun.
	std::unique_ptr<WQDStateScanner> scanner;

	StartupScan();
	~StartupScan();
	StartupScan(StartupScan&&) noexcept;
	StartupScan& operator=(StartupScan&&) noexcept;

	// Sets up what the scan reads and the application would set up later: the compression
	// engine, the archive and container types, no alerts for compressions this program cannot
	// read, and the file layer's resolver and dispatcher, made on this thread so that the
	// scan's thread never makes them while start-up uses them. Each step happens once.
	static void prepare();
	// Reads the switches that change what the scan finds or logs, prepares and begins the scan.
	static StartupScan begin();
};

} // namespace WQD
} // namespace Quillmark
