#pragma once
// Moving or copying a library: whether and where it may go (its files must be writable, an
// existing file is overwritten only when the user agrees), and the mover that then takes its
// containers there on a "LibraryMover" thread, through the helper, and registers each again at
// its new place. A container moved but not registered there fails the move: its error text
// names the library and where its files lie. A process-wide semaphore lets "-parallelMoves"
// movers move files at the same time.

#include "base/FUnknown.h"
#include "base/Types.h"
#include "core/URI.h"
#include "core/Thread.h"
#include "files/FNPath.h"
#include "library/FailureCause.h"

#include <atomic>
#include <functional>
#include <map>
#include <utility>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillmark {

class WQDKPXSound;
class WQDLibrary;

namespace WQD {

class LibraryRunLock;

struct MoveOptions
{
	// 0: check that the files are writable, and offer Retry when they are not; 1: check once and
	// copy instead when it fails; 2: no check, copy; other values re-check once a second and give
	// up after 30 checks.
	int32 accessCheck = 0;
	bool overwriteWithoutAsking = false;
	// Set from the check box of the overwrite question: no further questions.
	bool overwriteConfirmed = false;
};

// Where single containers go: a file path, or an empty URI for the container's default place.
// Containers not listed have no destination.
using NewLocations = std::unordered_map<const WQDKPXSound*, Core::URI>;

// The full path of the container's new file: in the folder, in its registration folder (by
// default, which is not created here), or as the map says. Null when it has none.
IPtr<FNPath> getDestinationPath(const WQDKPXSound& container, const FNPath* destinationFolder, bool useDefaultLocation,
                                const NewLocations* newLocations);

class LibraryMover
{
public:
	LibraryMover(WQDLibrary& library, FNPath* destination, bool toDefaultLocation, const NewLocations* newLocations,
	             bool copy);
	// Waits for the worker.
	~LibraryMover();
	LibraryMover(const LibraryMover&) = delete;
	LibraryMover& operator=(const LibraryMover&) = delete;

	// (Re)starts the work in the background and returns at once. When no worker can start (the
	// helper is not available) the mover is finished with an error text at once.
	void move();

	bool isFinished() const { return finished.load(); }
	// Called once the mover has finished, on its worker (or in move() when no worker could
	// start), so that the window learns of the end at once instead of at its next look. Set it
	// before move(); the mover's end waits for a call under way.
	void setFinishedNotice(std::function<void()> notice) { finishedNotice = std::move(notice); }
	// Asks the worker to stop before the next container (or batch): the one in flight completes,
	// so nothing is left half moved. The containers not reached stay where they are, registered
	// there.
	void requestStop() { stopRequest = true; }
	bool isStopRequested() const { return stopRequest.load(); }
	// The description of the last failed container; empty while none failed. Once the mover has
	// finished it also says which of its containers lie where they could not be registered.
	std::string getErrorText() const;
	// The cause of the last failure, as the step that failed told it.
	FailureCause getErrorCause() const;
	// What the finished mover left without failing: the containers of the library that another
	// user (or root) owns, which a user's run does not move, and the files that stay where they
	// were beside a copy at least as new at their destination, which is registered in their
	// place. Empty when there are none.
	std::string getNoteText() const;
	void setErrorText(const std::string& text, FailureCause cause);
	// The container's file lies at the path and could not be registered there.
	void noteUnregistered(const std::string& path);
	// Another run (or somebody else) took one of the library's containers: its file left before
	// this mover could move it, or left the place this mover had moved it to.
	void noteTakenByAnother();
	// The container's file stays at the path, unregistered: a copy at least as new at its
	// destination is registered in its place.
	void noteKeptInItsPlace(const std::string& path);
	// The helper did not end the container's move within the run's wait for a silent helper: it
	// may still move it. The mover stops there, and leaves everything as the helper leaves it.
	void noteUndecided(bool registeredAtDestination);
	bool isHelperSilent() const { return helperSilent.load(); }
	uint64 getTotalSize() const { return totalSize; }
	bool isCopy() const { return copy; }
	// The bytes done: containers without destination or not to be moved count whole, the others
	// once their move has ended well.
	uint64 getBytesDone() const { return bytesDone.load(); }

	// Called on the worker just before each file is handed to the helper (tests make things
	// happen there).
	static void setBeforeHelperMoveHook(std::function<void(const std::string& source, const std::string& destination)> hook);

	// Whom the names this mover is about to make at its destination are claimed for: no other
	// mover of the process chooses them meanwhile.
	const std::string& nameClaimOwner() const { return claimOwner; }

private:
	void work();
	void finish();
	// Adds what noteUnregistered gathered to the error text.
	void reportUnregistered();
	// Adds how many of the containers to move were not moved, when more than the one the error
	// text names.
	void reportNotMoved(size_t count);
	// Adds how many containers noteTakenByAnother counted to the error text.
	void reportTakenByAnother();
	// The notes that name the containers left to their owners and those kept in their places.
	void noteWhatStays();
	// Where the worker takes the container; null when it stays.
	IPtr<FNPath> destinationOf(const WQDKPXSound& container) const;
	// Adds the containers whose moves noteUndecided counted to the error text.
	void reportUndecided();

	uint64 totalSize = 0;
	std::unique_ptr<Threading::Thread> worker;
	// Held from the start of the move to the worker's end.
	std::unique_ptr<LibraryRunLock> runLock;
	WQDLibrary& library;
	IPtr<FNPath> destination;
	bool toDefaultLocation = false;
	bool copy = false;
	std::atomic<bool> finished{false};
	std::function<void()> finishedNotice;
	std::atomic<bool> stopRequest{false};
	// Counted by the worker: the window asks often, and a walk over a large library would hold
	// the library's lock that the worker needs for every container.
	std::atomic<uint64> bytesDone{0};
	mutable std::mutex errorLock;
	std::string errorText;
	FailureCause errorCause = FailureCause::kOther;
	size_t unregisteredCount = 0;
	std::vector<std::string> unregisteredFolders;
	size_t takenByAnother = 0;
	std::string noteText;
	// The containers a user's run leaves to their owners, by their paths.
	std::vector<std::string> leftToOwners;
	std::vector<std::string> keptInTheirPlace;
	// For root's run, the places of the containers it moves by their owners.
	std::map<long, std::vector<std::string>> movingPlaces;
	size_t undecided = 0;
	size_t undecidedUnregistered = 0;
	std::atomic<bool> helperSilent{false};
	NewLocations newLocations;
	std::vector<WQDKPXSound*> workList;
	// No path: a path names a link's container, for whom a link's name is claimed.
	const std::string claimOwner;
};

// Moves or copies one container to the full destination path, deciding about a file of the same
// name there, and registers it at its new place; false (with the mover's error text) on failure,
// when the container stays where it was, registered there. A container that cannot be
// registered at the destination (no registration folder, none of its link's names to be had)
// is not moved. A file that took the destination meanwhile (another run's, another user's)
// stays, and the container goes again under the next free name beside it, as beside a file that
// was there when it looked; one whose file another run moved meanwhile is left where that run put
// it. One that moved and could not be registered after all is noted with the mover.
bool moveKPXSound(LibraryMover& mover, WQDKPXSound& container, const FNPath& destinationPath, bool copy);

// Registers each container where its file lies when it has no registration there (it has no
// link and needs one), their links made in batches; one that cannot be registered is noted with
// the mover when one is given. For containers a move left where they were.
void registerWhereTheyLie(const std::vector<WQDKPXSound*>& containers, LibraryMover* mover);

// Whether the batched move may move the container's file to the path: the destination's folder
// exists (or is made now) and nothing is at the destination. knownFolder, when given, holds the
// folder an earlier call found ready (it is not looked at again) and is set to this one's.
bool isBatchableMove(const WQDKPXSound& container, const FNPath& destinationPath, std::string* knownFolder = nullptr);

// Whether two location texts name the same place for the moves' "already in place" and
// overwrite checks, which ignore ASCII case on every file system.
bool locationTextsEqualIgnoringCase(const std::string& a, const std::string& b);

// Asks where the libraries go with the move dialog (the register dialog's "MoveDialog"),
// proposing initialPath, the bytes of a folder on disk (the default location when it is empty); the dialog shows what their
// containers need and what the chosen place has free. True when the user confirmed, with the
// destination set: an empty URI for the default location.
bool askMoveDestination(const std::string& initialPath, const std::vector<const WQDLibrary*>& libraries, Core::URI& destination);

// Checks and asks as the options say, then makes the mover (not started yet); null when the
// helper is not available, the user refused or cancelled, or the library cannot be moved.
// Without a map, folder or default location it asks for the destination. A library that is not checked, or found not movable with accessCheck 1, is copied;
// one that the user's rights keep in place is not: it goes as a move, which the gate refuses with its reason when the
// user may not make it.
std::unique_ptr<LibraryMover> moveLibrary(WQDLibrary& library, IPtr<FNPath>& destinationFolder, bool useDefaultLocation,
                                          const NewLocations* newLocations, MoveOptions& options);

} // namespace WQD
} // namespace Quillmark
