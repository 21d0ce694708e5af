// The scan on several threads against the scan on one: the same containers filed in the same
// order with the same texts, the same link tables and opening messages, and byte for byte the
// same content and missing lists, over trees of 1, 2,000 and 20,000 containers with damaged,
// unreadable and vanishing containers and an unreadable folder among them.

#include "files/FMemoryStream.h"
#include "files/SystemFolders.h"
#include "library/IRegisterFeedback.h"
#include "library/InstalledContentReport.h"
#include "library/MissingDependencyReport.h"
#include "library/WQDLibrary.h"
#include "library/WQDKPXSound.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"
#include "library/tests/support/ContainerFixtures.h"
#include "LibraryTestSupport.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;
namespace Fixtures = Quillmark::LibraryFixtures;

namespace {

class CollectingFeedback : public WQD::IRegisterFeedback
{
public:
	void setProgressText(bool, const std::string& text) override { lines += text + "\n"; }
	std::string lines;
};

std::string hexOf(const FUID& id)
{
	char8 digits[33];
	id.toString(digits);
	return digits;
}

// Everything the model holds, in its own order.
std::string describe(const WQDState& state)
{
	std::string text;
	WQDState::ModelGuard guard = state.lockModel();
	for(const auto& [makerName, maker] : state.getManufacturers())
		for(const auto& [key, library] : maker->getLibraries())
		{
			text += makerName + " | " + key + " | " + library->getName() + " | " + hexOf(FUID(library->getRodaridSetID())) + " | " +
			        std::to_string(library->getFamilyIndex()) + "\n";
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				text += "  " + container->getFileLocation().getFilePath() + " " + std::to_string(container->getFileSize()) + " " +
				        hexOf(container->getArchiveInfo().getGUID()) + " " + container->getLocationWord() + " " +
				        container->getLongName() + " " + std::to_string(container->isLegacy()) +
				        std::to_string(container->isHidden()) + std::to_string(container->getDenyMove()) +
				        std::to_string(container->getDenyRemove()) + " deps " + std::to_string(container->getDependencies().size()) +
				        " [" + container->getDuplicateText() + "] [" + container->getMisplacedText() + "]";
				for(const Core::URI& link : container->getLinkLocations())
					text += " link " + link.getFilePath();
				text += "\n";
				return false;
			});
		}
	for(const auto& [link, target] : const_cast<WQDState&>(state).getBrokenLinks())
		text += "broken " + link.getFilePath() + " -> " + target.getFilePath() + "\n";
	return text;
}

std::string streamText(FMemoryStream& stream)
{
	return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

struct ScanOutcome
{
	std::string records;
	std::string errors;
	std::string feedback;
	std::string contentList;
	std::string missingList;
	std::string passedOver;
};

// The content folders scanned as the start-up scan does (on the scanner's thread), then the
// given folders as an install scans them, each walk on the number of threads given.
ScanOutcome scanOn(int32 threads, const std::vector<std::string>& given)
{
	WQDState::setScanThreads(threads);
	ScanOutcome outcome;
	WQDState state;
	{
		WQDStateScanner scanner(&state);
		scanner.start();
		scanner.waitForEnd();
	}
	CollectingFeedback feedback;
	for(const std::string& folder : given)
		state.scanPathLocked(Core::URI::fromPath(folder), false, &feedback, &outcome.errors);
	outcome.feedback = feedback.lines;
	outcome.records = describe(state);
	FMemoryStream list;
	WQD::logInstalledRodarid(&list, state, 0);
	outcome.contentList = streamText(list);
	FMemoryStream missing;
	WQD::logMissingDependencies(&missing, state);
	outcome.missingList = streamText(missing);
	WQDState::ModelGuard guard = state.lockModel();
	for(const std::string& unread : state.getUnreadFolders())
		outcome.passedOver += unread + "\n";
	return outcome;
}

// What differs first, empty when nothing does.
std::string firstDifference(const ScanOutcome& one, const ScanOutcome& many)
{
	const std::pair<const char*, const std::string ScanOutcome::*> parts[] = {
	    {"records", &ScanOutcome::records},          {"errors", &ScanOutcome::errors},
	    {"feedback", &ScanOutcome::feedback},        {"content list", &ScanOutcome::contentList},
	    {"missing list", &ScanOutcome::missingList}, {"passed over", &ScanOutcome::passedOver}};
	for(const auto& [name, part] : parts)
	{
		const std::string& a = one.*part;
		const std::string& b = many.*part;
		if(a == b)
			continue;
		size_t at = 0;
		while(at < a.size() && at < b.size() && a[at] == b[at])
			at++;
		size_t from = at > 200 ? at - 200 : 0;
		return std::string(name) + " differ at byte " + std::to_string(at) + ":\none thread: ..." + a.substr(from, 400) +
		       "\nseveral:    ..." + b.substr(from, 400);
	}
	return std::string();
}

bool chownTree(const std::string& folder)
{
	std::error_code error;
	bool ok = ::lchown(folder.c_str(), kUnprivilegedUser, kUnprivilegedUser) == 0;
	for(auto item = std::filesystem::recursive_directory_iterator(folder, error);
	    !error && item != std::filesystem::recursive_directory_iterator(); item.increment(error))
		ok = ok && ::lchown(item->path().c_str(), kUnprivilegedUser, kUnprivilegedUser) == 0;
	return ok && !error;
}

class ScanThreadsTest : public TemporaryRoot
{
protected:
	void SetUp() override
	{
		TemporaryRoot::SetUp();
		SystemFolders::resetCaches();
	}

	void TearDown() override
	{
		WQDState::setScanThreads(0);
		WQDState::setBeforeScanOpenHook({});
		SystemFolders::resetCaches();
		TemporaryRoot::TearDown();
	}

	// A given folder: containers, damaged files, an unreadable container and containers that
	// vanish just before they are opened; the second one also holds a folder nobody may list,
	// which the walk names and goes on after.
	void writeGivenFolder(const std::string& folder, int count, bool withClosedFolder)
	{
		for(int i = 0; i < count; i++)
		{
			Fixtures::SoundContainer container;
			container.guid = uint8(0x40 + i % 3);
			container.serial = uint32(i + 1);
			container.library = "Given " + std::to_string(i % 4);
			container.payload = 512;
			std::string sub = i % 5 == 0 ? "/deeper/" + std::to_string(i % 3) : std::string();
			std::filesystem::create_directories(folder + sub);
			ASSERT_TRUE(Fixtures::writeSoundContainer(folder + sub + "/given " + std::to_string(i) + ".kpxsound", container));
		}
		for(const char* damaged : {"/damaged 1.kpxsound", "/deeper/damaged 2.kpxsound"})
		{
			std::filesystem::create_directories(std::filesystem::path(folder + damaged).parent_path());
			std::ofstream(folder + damaged) << "Quillmark Resource File, but nothing after it";
		}
		Fixtures::SoundContainer locked;
		locked.serial = 9001;
		ASSERT_TRUE(Fixtures::writeSoundContainer(folder + "/unreadable.kpxsound", locked));
		::chmod((folder + "/unreadable.kpxsound").c_str(), 0);
		for(const char* name : {"/vanishing 1.kpxsound", "/deeper/vanishing 2.kpxsound"})
		{
			Fixtures::SoundContainer vanishing;
			vanishing.serial = 9002;
			ASSERT_TRUE(Fixtures::writeSoundContainer(folder + name, vanishing));
			vanishingCopies.push_back(folder + name);
		}
		if(!withClosedFolder)
			return;
		// Deep enough that a walking thread meets it, not the listing of the top folders.
		const std::string closed = folder + "/a/b/c/d/closed";
		std::filesystem::create_directories(closed + "/inside");
		Fixtures::SoundContainer inside;
		inside.serial = 9003;
		ASSERT_TRUE(Fixtures::writeSoundContainer(closed + "/inside/hidden away.kpxsound", inside));
		ASSERT_TRUE(Fixtures::writeSoundContainer(folder + "/a/b/c/d/beside.kpxsound", inside));
		::chmod(closed.c_str(), 0);
	}

	// Scans on one thread and on four; the vanishing containers are put back before each scan
	// and removed by the walk itself just before it opens them. Answers the first difference.
	std::string compareScans(const std::vector<std::string>& given)
	{
		std::vector<std::string> vanishing = vanishingCopies;
		WQDState::setBeforeScanOpenHook([vanishing](const std::string& path) {
			for(const std::string& name : vanishing)
				if(path == name)
					::unlink(path.c_str());
		});
		auto restore = [&] {
			for(const std::string& name : vanishing)
				std::filesystem::copy_file(given.front() + "/given 1.kpxsound", name,
				                           std::filesystem::copy_options::overwrite_existing);
		};
		restore();
		ScanOutcome one = scanOn(1, given);
		restore();
		ScanOutcome many = scanOn(4, given);
		if(one.records.empty() || one.records.find(".kpxsound") == std::string::npos)
			return "the scan found nothing";
		if(!vanishing.empty() && one.errors.find(vanishing.front() + "' could not be opened") == std::string::npos)
			return "a vanishing container was not reported: " + one.errors;
		if(!vanishing.empty() && one.passedOver.find("The container '" + vanishing.front() + "' could not be read (") == std::string::npos)
			return "a vanishing container was not named as passed over: " + one.passedOver;
		return firstDifference(one, many);
	}

	// As the unprivileged user when this runs as root, who reads any file.
	std::string compareScansAsAUser(const std::vector<std::string>& given)
	{
		if(::geteuid() != 0)
			return compareScans(given);
		// The user's own folders, so that the walk may remove what vanishes and the copies come back.
		for(const std::string& folder : given)
			if(!chownTree(folder))
				return "the given folders could not be handed to the user";
		const int status = runUnprivileged([&] {
			std::string difference = compareScans(given);
			if(!difference.empty())
				std::fprintf(stderr, "%s\n", difference.c_str());
			return difference.empty() ? 0 : 1;
		});
		return status == 0 ? std::string() : "the scans differ (see above), status " + std::to_string(status);
	}

	std::vector<std::string> vanishingCopies;
};

} // namespace

TEST_F(ScanThreadsTest, ASingleContainerScansAsOnOneThread)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 1;
	options.containersPerLibrary = 1;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	EXPECT_EQ(compareScans({root + "/given"}), "");
}

TEST_F(ScanThreadsTest, TreesWithDamagedUnreadableAndVanishingContainersScanAsOnOneThread)
{
	struct Size
	{
		int libraries;
		int givenContainers;
	};
	// 2,000 and 20,000 containers in the content folders, 20 to a library.
	for(const Size size : {Size{100, 60}, Size{1000, 30}})
	{
		SCOPED_TRACE(size.libraries);
		Fixtures::ContentTreeOptions options;
		options.libraries = size.libraries;
		options.containersPerLibrary = 20;
		options.absoluteLinks = 3;
		options.relativeLinks = 3;
		options.danglingLinks = 2;
		options.bankFiles = 2;
		options.duplicates = 4;
		options.legacy = 3;
		options.malformed = 3;
		options.allTextEntries = true;
		Fixtures::ContentTree tree;
		ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
		// A container of the content folders nobody may read.
		::chmod(tree.containers[7].path.c_str(), 0);
		const std::vector<std::string> given = {root + "/given", root + "/given with a closed folder"};
		vanishingCopies.clear();
		writeGivenFolder(given[0], size.givenContainers, false);
		writeGivenFolder(given[1], size.givenContainers, true);
		EXPECT_EQ(compareScansAsAUser(given), "");
		::chmod((given[1] + "/a/b/c/d/closed").c_str(), 0755);
		for(const std::string& folder : {root + "/Library", root + "/home/Library", root + "/Outside", given[0], given[1]})
			std::filesystem::remove_all(folder);
	}
}

namespace {

// The containers' paths the model holds.
std::set<std::string> containerPaths(const WQDState& state)
{
	std::set<std::string> paths;
	WQDState::ModelGuard guard = state.lockModel();
	for(const auto& [makerName, maker] : state.getManufacturers())
		for(const auto& [key, library] : maker->getLibraries())
			library->forEachKPXSound([&](const WQDKPXSound* container) {
				paths.insert(container->getFileLocation().getFilePath());
				return false;
			});
	return paths;
}

} // namespace

// Another program renames a library folder away and back again and again while the content
// folders are scanned, on one thread and on four: each scan finds every container outside that
// folder, and names no folder but that one as unread.
TEST_F(ScanThreadsTest, AFolderRenamedAwayForAMomentCostsItselfAlone)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 400;
	options.containersPerLibrary = 5;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	const std::string blinking = std::filesystem::path(tree.containers[options.libraries / 2 * 5].path).parent_path();
	const std::string aside = root + "/aside";
	std::atomic<bool> stop{false};
	std::thread renamer([&] {
		while(!stop.load())
		{
			::rename(blinking.c_str(), aside.c_str());
			::usleep(1000);
			::rename(aside.c_str(), blinking.c_str());
			::usleep(1000);
		}
	});
	// Ten scans each, and on a loaded machine more until the renamer was seen to act: a scan
	// that never met the folder away shows nothing.
	int missed = 0;
	for(int32 threads : {1, 4})
		for(int run = 0; run < 10 || (missed == 0 && run < 200); run++)
		{
			SCOPED_TRACE("threads " + std::to_string(threads) + ", run " + std::to_string(run));
			WQDState::setScanThreads(threads);
			WQDState state;
			{
				WQDStateScanner scanner(&state);
				scanner.start();
				scanner.waitForEnd();
			}
			const std::set<std::string> found = containerPaths(state);
			size_t lost = 0;
			for(const Fixtures::GeneratedContainer& container : tree.containers)
				lost += container.path.compare(0, blinking.size() + 1, blinking + "/") != 0 && !found.count(container.path);
			EXPECT_EQ(lost, 0u) << "of " << tree.containers.size() << " containers";
			WQDState::ModelGuard guard = state.lockModel();
			// The folder, or a container of it that its listing named just before it went.
			for(const std::string& unread : state.getUnreadFolders())
				EXPECT_TRUE(unread.find("'" + blinking + "' could not be read (") != std::string::npos ||
				            unread.find("The container '" + blinking + "/") == 0)
				    << unread;
			missed += !state.getUnreadFolders().empty();
		}
	stop.store(true);
	renamer.join();
	// The folder was met while away at least once, or the test showed nothing.
	EXPECT_GT(missed, 0);
}

// A folder shut (mode 0) by another program after the walk listed it, just as its containers
// are opened, on one thread and on four: each of its containers is named, with the system's
// reason, and the rest is found.
TEST_F(ScanThreadsTest, ContainersOfAFolderShutAsTheyAreOpenedAreNamed)
{
	if(::geteuid() != 0)
		GTEST_SKIP() << "the folder is shut for a user of its own, whom root would not be";
	Fixtures::ContentTreeOptions options;
	options.libraries = 12;
	options.containersPerLibrary = 3;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	const std::string shut = std::filesystem::path(tree.containers[6].path).parent_path();
	ASSERT_TRUE(chownTree(shut));
	const int status = runUnprivileged([&] {
		int failures = 0;
		for(int32 threads : {1, 4})
		{
			WQDState::setScanThreads(threads);
			WQDState::setBeforeScanOpenHook([&](const std::string& path) {
				if(path.compare(0, shut.size() + 1, shut + "/") == 0)
					::chmod(shut.c_str(), 0);
			});
			WQDState state;
			{
				WQDStateScanner scanner(&state);
				scanner.start();
				scanner.waitForEnd();
			}
			::chmod(shut.c_str(), 0755);
			const std::set<std::string> found = containerPaths(state);
			WQDState::ModelGuard guard = state.lockModel();
			std::string named;
			for(const std::string& unread : state.getUnreadFolders())
				named += unread + "\n";
			for(const Fixtures::GeneratedContainer& container : tree.containers)
			{
				const bool inShut = container.path.compare(0, shut.size() + 1, shut + "/") == 0;
				const std::string said = "The container '" + container.path + "' could not be read (" +
				                         std::strerror(EACCES) + "): the scan goes on without it.\n";
				if(inShut ? named.find(said) == std::string::npos : !found.count(container.path))
				{
					std::fprintf(stderr, "%d threads: %s %s\nnamed:\n%s", threads, container.path.c_str(),
					             inShut ? "is not named" : "is not found", named.c_str());
					failures++;
				}
			}
		}
		return failures == 0 ? 0 : 1;
	});
	EXPECT_EQ(status, 0);
}

namespace {

int threadsOfThisProcess()
{
	int threads = 0;
	for(const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
		threads += entry.is_directory();
	return threads;
}

// The hook of the opening runs on the thread that walks: the scan's own, or one of its others.
bool onTheScansOwnThread()
{
	char name[16] = {};
	::pthread_getname_np(::pthread_self(), name, sizeof(name));
	return std::string(name) == WQDStateScanner::kThreadName;
}

} // namespace

// Making a thread waits while the process loads a library: the start-up loads the drawing
// library once the first scan's walk has begun with its threads, which the wait tells.
TEST_F(ScanThreadsTest, TheWaitForTheWalkEndsOnceItsThreadsRun)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 20;
	options.containersPerLibrary = 20;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	WQDState::setScanThreads(4);
	// The walk is held at its first files until the threads are counted.
	std::mutex lock;
	std::condition_variable changed;
	bool released = false;
	WQDState::setBeforeScanOpenHook([&](const std::string&) {
		std::unique_lock<std::mutex> guard(lock);
		changed.wait(guard, [&] { return released; });
	});
	WQDState state;
	WQDStateScanner scanner(&state);
	const int before = threadsOfThisProcess();
	ASSERT_TRUE(scanner.start());
	EXPECT_TRUE(scanner.waitUntilWalking(20000));
	// The scan's own thread, which walks as one of the four, and the walk's three others.
	EXPECT_GE(threadsOfThisProcess() - before, 4);
	{
		std::lock_guard<std::mutex> guard(lock);
		released = true;
	}
	changed.notify_all();
	scanner.waitForEnd();
	WQDState::ModelGuard guard = state.lockModel();
	size_t found = 0;
	for(const auto& [makerName, maker] : state.getManufacturers())
		for(const auto& [key, library] : maker->getLibraries())
			found += size_t(library->getKPXSoundCount());
	EXPECT_EQ(found, tree.containers.size());
	// An ended scan is waited for no more.
	EXPECT_TRUE(scanner.waitUntilWalking(0));
}

// The system runs none of the scan's other threads for a while (others' work has their cores):
// the scan's own thread files every container meanwhile, walking what they had begun as well,
// rather than wait for them. The others are held at their first container until the model
// holds every one. A round in which no other thread reached a container before the scan's own
// had filed them all shows nothing of that: the rounds go on until some held one.
TEST_F(ScanThreadsTest, TheScanFilesEverythingWhileItsOtherThreadsAreHeld)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 40;
	options.containersPerLibrary = 5;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	WQDState::setScanThreads(4);
	std::mutex lock;
	std::condition_variable changed;
	bool released = false;
	std::atomic<int> held{0};
	WQDState::setBeforeScanOpenHook([&](const std::string&) {
		if(onTheScansOwnThread())
			return;
		held++;
		std::unique_lock<std::mutex> guard(lock);
		changed.wait_for(guard, StateWait::kNeverAfter, [&] { return released; });
	});
	int rounds = 0, heldRounds = 0;
	while(heldRounds < 3 && rounds < 100 && !HasFailure())
	{
		rounds++;
		{
			std::lock_guard<std::mutex> guard(lock);
			released = false;
		}
		held = 0;
		WQDState state;
		WQDStateScanner scanner(&state);
		ASSERT_TRUE(scanner.start());
		size_t filed = 0;
		StateWait::waitUntil([&] { return (filed = containerPaths(state).size()) >= tree.containers.size(); },
		                     std::chrono::milliseconds(5));
		const int heldThreads = held.load();
		{
			std::lock_guard<std::mutex> guard(lock);
			released = true;
		}
		changed.notify_all();
		scanner.waitForEnd();
		heldRounds += heldThreads > 0;
		EXPECT_EQ(filed, tree.containers.size()) << "round " << rounds << ", " << heldThreads << " other threads held meanwhile";
		EXPECT_EQ(containerPaths(state).size(), tree.containers.size()) << "round " << rounds;
	}
	if(!HasFailure() && heldRounds == 0)
		GTEST_SKIP() << "no other thread of the scan reached a container in " << rounds << " rounds";
}

// The scan's other threads open and close their containers in descriptor tables of their own,
// which hold nothing of what the process had open: a descriptor the program closes while they
// walk is closed, not kept open by their copies (a lock held on, a peer that never hears the
// end). Every thread of the walk is held at its first container while the program closes the
// writing end of a pipe it made before the scan; the reading end then reads its end at once.
TEST_F(ScanThreadsTest, ADescriptorClosedWhileTheScanWalksIsClosed)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 8;
	options.containersPerLibrary = 2;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	WQDState::setScanThreads(4);
	int ends[2];
	ASSERT_EQ(::pipe(ends), 0);
	std::mutex lock;
	std::condition_variable changed;
	bool released = false;
	int heldOthers = 0;
	WQDState::setBeforeScanOpenHook([&](const std::string&) {
		std::unique_lock<std::mutex> guard(lock);
		heldOthers += !onTheScansOwnThread();
		changed.notify_all();
		changed.wait(guard, [&] { return released; });
	});
	WQDState state;
	WQDStateScanner scanner(&state);
	ASSERT_TRUE(scanner.start());
	{
		std::unique_lock<std::mutex> guard(lock);
		EXPECT_TRUE(changed.wait_for(guard, StateWait::kNeverAfter, [&] { return heldOthers > 0; }));
	}
	::close(ends[1]);
	pollfd reading{ends[0], POLLIN, 0};
	const int milliseconds = int(std::chrono::duration_cast<std::chrono::milliseconds>(StateWait::kNeverAfter).count());
	EXPECT_EQ(::poll(&reading, 1, milliseconds), 1) << "the pipe's writing end is still open while the scan walks";
	char byte;
	EXPECT_EQ(::read(ends[0], &byte, 1), 0);
	{
		std::lock_guard<std::mutex> guard(lock);
		released = true;
	}
	changed.notify_all();
	scanner.waitForEnd();
	::close(ends[0]);
	EXPECT_EQ(containerPaths(state).size(), tree.containers.size());
}

namespace {

std::atomic<int> signalledPipe{-1};

void writeToSignalledPipe(int)
{
	const int saved = errno;
	const char byte = 's';
	[[maybe_unused]] ssize_t written = ::write(signalledPipe.load(), &byte, 1);
	errno = saved;
}

} // namespace

// A signal's handler writes to what the process has open (the program's stop signals wake its
// run loop so) on whichever thread takes the signal: a thread of the walk, whose descriptors are
// its own, must take none. Only the walk's other threads could take it here: the test's thread
// blocks it, and the scan's own thread blocks it as it is held at a container like the others.
// Once the walk has ended, the test's thread lets the signal in again and takes it if it still
// waits: wherever the handler ran, its write must be in the pipe.
TEST_F(ScanThreadsTest, ASignalSentWhileTheScanWalksReachesTheProcesssDescriptors)
{
	Fixtures::ContentTreeOptions options;
	options.libraries = 8;
	options.containersPerLibrary = 2;
	Fixtures::ContentTree tree;
	ASSERT_TRUE(Fixtures::generateContentTree(options, tree));
	WQDState::setScanThreads(4);
	int ends[2];
	ASSERT_EQ(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
	signalledPipe.store(ends[1]);
	struct sigaction action{}, previous{};
	action.sa_handler = writeToSignalledPipe;
	sigemptyset(&action.sa_mask);
	ASSERT_EQ(::sigaction(SIGUSR2, &action, &previous), 0);
	sigset_t usr2;
	sigemptyset(&usr2);
	sigaddset(&usr2, SIGUSR2);
	std::mutex lock;
	std::condition_variable changed;
	bool released = false, scanHeld = false;
	int heldOthers = 0;
	WQDState::setBeforeScanOpenHook([&](const std::string&) {
		std::unique_lock<std::mutex> guard(lock);
		if(onTheScansOwnThread())
		{
			::pthread_sigmask(SIG_BLOCK, &usr2, nullptr);
			scanHeld = true;
		}
		else
			heldOthers++;
		changed.notify_all();
		changed.wait(guard, [&] { return released; });
	});
	WQDState state;
	WQDStateScanner scanner(&state);
	// Started before the test's thread blocks the signal: the threads it makes take it as before.
	ASSERT_TRUE(scanner.start());
	{
		std::unique_lock<std::mutex> guard(lock);
		EXPECT_TRUE(changed.wait_for(guard, StateWait::kNeverAfter, [&] { return scanHeld && heldOthers > 0; }));
	}
	sigset_t before;
	::pthread_sigmask(SIG_BLOCK, &usr2, &before);
	::kill(::getpid(), SIGUSR2);
	{
		std::lock_guard<std::mutex> guard(lock);
		released = true;
	}
	changed.notify_all();
	scanner.waitForEnd();
	::pthread_sigmask(SIG_SETMASK, &before, nullptr);
	char byte = 0;
	EXPECT_EQ(::read(ends[0], &byte, 1), 1) << "the handler's write did not reach the pipe";
	::sigaction(SIGUSR2, &previous, nullptr);
	signalledPipe.store(-1);
	::close(ends[0]);
	::close(ends[1]);
	EXPECT_EQ(containerPaths(state).size(), tree.containers.size());
}
