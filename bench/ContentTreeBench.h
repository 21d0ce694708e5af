#pragma once
// What the whole-program benchmarks share: the content tree they run the program over, written
// as the generator of the library's tests writes it.

#include "bench/BenchSupport.h"
#include "files/SystemFolders.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <benchmark/benchmark.h>

namespace Quillmark::Bench {

// The libraries of the whole-program benchmarks hold this many containers each.
constexpr int kContainersPerLibrary = 20;

// Writes a content tree of `total` containers, `perLibrary` to a library, below the current roots
// ($SHELFWRIGHT_ROOT, $HOME); false (the benchmark skipped with the reason) when it could not be
// written.
inline bool writeContentTree(benchmark::State& state, int total, int perLibrary = kContainersPerLibrary)
{
	ZLib::ZLibEngine::registerEngine();
	QuMedia::RodaridPack::registerTypes();
	SystemFolders::resetCaches();
	LibraryFixtures::ContentTreeOptions options;
	options.libraries = total / perLibrary;
	options.containersPerLibrary = perLibrary;
	options.allTextEntries = true;
	LibraryFixtures::ContentTree tree;
	if(LibraryFixtures::generateContentTree(options, tree))
		return true;
	state.SkipWithError("the content tree could not be written");
	return false;
}

} // namespace Quillmark::Bench
