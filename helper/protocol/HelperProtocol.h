#pragma once
// The fixed names and values of the helper's protocol, shared by the helper, its launcher
// and any client that speaks the framing.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Quillmark {

// The methods of RodaridInstallerHelperProtocol, in their declaration order; the value is the
// method's number on the wire.
enum class HelperMethod : uint8_t
{
	createLink = 0,
	createFolder = 1,
	deleteRodaridFile = 2,
	moveRodaridFile = 3,
	getMoveResult = 4,
	getVersion = 5,
	writeInstallTimesFile = 6,
	doQuit = 7,
	// Since 1.13: a move whose reply carries its result as getMoveResult would answer it, so
	// that a move that ends within the bounded wait costs one exchange.
	moveRodaridFileWithResult = 8,
	// Since 1.14: many createLink, deleteRodaridFile and moveRodaridFile calls in one frame,
	// carried out in order, each as its own method does it, answered together in one reply.
	performRodaridBatch = 9,
};

constexpr uint8_t kHelperMethodCount = 10;

namespace HelperProtocol {

constexpr const char* kLabel = "com.quillmark.CarvelLibraryInstallerHelper";
constexpr const char* kMachServiceName = "com.quillmark.CarvelLibraryInstallerHelper.mach";
constexpr const char* kProgramName = "CarvelLibraryInstallerHelper";

constexpr int32_t kVersionMajor = 1;
constexpr int32_t kVersionMinor = 14;
// The first minor version that answers moveRodaridFileWithResult; an older helper closes the
// connection on it, so a client asks the version first.
constexpr int32_t kMoveWithResultMinor = 13;
// The first minor version that answers performRodaridBatch.
constexpr int32_t kBatchMinor = 14;
// A batch carries 1 to this many items (and, like every request, fits one frame).
constexpr uint32_t kMaxBatchItems = 256;
// What the helper takes of one user other than root at a time: connections, moves queued (a
// copy, a move across file systems or one whose rename failed, until it ends) and the threads
// that run them (a batch's queued moves take one). It refuses the rest; the client keeps within
// them.
constexpr int kMaxConnectionsPerUser = 8;
constexpr uint32_t kMaxQueuedMovesPerUser = 512;
constexpr uint32_t kMaxMoveThreadsPerUser = 8;

// The first byte of a refusal frame, which no method has: the reason follows as a C string. The
// helper sends one, in place of any reply, to a caller that runs the recorded program's file when
// the installation is what refuses it, then closes the connection; the application's gate sends
// one, with a cause byte after the reason, before the reply of a call it refuses.
constexpr uint8_t kRefusalFrame = 0xEE;

// Move results as getMoveResult answers them.
constexpr int32_t kMovePending = 0;
constexpr int32_t kMoveDone = 1;
constexpr int32_t kMoveFailed = 2;
// The move id of a request that queued nothing.
constexpr int64_t kNoMoveId = -1;

// No frame may carry more than this many payload bytes; a longer one ends the connection
// before anything of it is read.
constexpr uint32_t kMaxFramePayload = 4u * 1024u * 1024u;

// The fixed locations of an installation, below the path root.
// The service's socket is "<kRunFolder>/<Mach service name>/<kSocketName>".
constexpr const char* kRunFolder = "/var/run";
constexpr const char* kSocketName = "socket";
// The application's locks: a folder of root's (mode 0755) that no user can write in, with a folder
// of each user's own (named by the user's number, mode 0700) for the locks of that user's
// libraries, and, for each user, the moves lock "moves-<uid>.lock" (root's, mode 0600), which the
// helper holds shared from when it takes a request of that user's that moves until the request is
// answered and every move it queued has ended. Only the helper and root's runs make the folders.
constexpr const char* kLocksFolder = "/var/run/Shelfwright";
constexpr const char* kMovesLockPrefix = "moves-";
constexpr const char* kLockSuffix = ".lock";
// The maker's folder of the local domain: content, registration folders and the install-times
// file, where the helper does its registration work for any caller.
constexpr const char* kMakersFolder = "/Library/Application Support/Quillmark";
// Whether every component of the path names an item: no ".", ".." or empty one (two slashes, or
// one at the end). The gate checks the folder a path names and hands on the names below it, and
// the helper acts on them: a ".." there would lead out of the folder that was checked.
constexpr bool hasPlainComponents(std::string_view path)
{
	if(path == "/")
		return true;
	for(size_t start = !path.empty() && path[0] == '/' ? 1 : 0;;)
	{
		const size_t slash = path.find('/', start);
		const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
		if(part.empty() || part == "." || part == "..")
			return false;
		if(slash == std::string_view::npos)
			return true;
		start = slash + 1;
	}
}
// The install step records the path root it installed under beside the application program, in
// "<program><kPathRootSuffix>" (the root's path and a line feed, root's alone): the program's
// gate takes the maker's folders and the helper's socket from there, never from the environment.
constexpr const char* kPathRootSuffix = ".pathroot";
constexpr const char* kInstallTimesPath = "/Library/Application Support/Quillmark/Shelfwright/InstallTimes";
constexpr const char* kInstalledProgramPath = "/Library/PrivilegedHelperTools/com.quillmark.CarvelLibraryInstallerHelper";
// The installed launcher, beside the helper it starts; the service unit runs it.
constexpr const char* kInstalledLauncherPath = "/Library/PrivilegedHelperTools/CarvelLibraryInstallerHelperLauncher";
constexpr const char* kClientRecordPath = "/Library/PrivilegedHelperTools/com.quillmark.CarvelLibraryInstallerHelper.client";

} // namespace HelperProtocol
} // namespace Quillmark
