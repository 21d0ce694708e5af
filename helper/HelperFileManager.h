#pragma once
// The file work of the helper. It runs as root on paths a client names, so no operation
// follows a symbolic link it was not asked to follow: the last component of every path is
// taken as it is (a link is copied, moved or removed as a link), new files and folders are
// made only where nothing exists yet, and an existing destination is never replaced.
//
// Copies, moves and removals resolve the folders above the named items once, as the client
// named them, and from there on reach everything relative to open folders (opened without
// following links), so that no component can be swapped for a link while the work runs.

#include "helper/HelperActingAs.h"

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Quillmark {

class HelperFolderHandles;
struct CopyRecordBatch;

// The caller (HelperFileOwner, default root) decides with whose rights the helper acts on an
// item. For a caller other than root every folder is acted in with the caller's rights
// (HelperActingAs), but a folder of root's alone in the maker's folder (/Library/Application
// Support/Quillmark under the path root, as the kernel names it), where no user can act: there
// root makes what the caller asks for (a link, the top item of a copy) and hands it to the caller
// through the descriptor of what it just made, and removes, renames and moves out only the
// caller's own items, acting below them with the caller's rights. Such a rename is root's, on an
// item held from before the rename, which must be the same before and after. Copies always read
// with the caller's rights, and modes are always narrowed with them.

struct HelperFileResult
{
	int code = 0;            // 0 on success, else the errno value of the failure
	std::string description; // the system's text for the code

	bool ok() const { return code == 0; }
	static HelperFileResult fromErrno(int code);
};

class HelperFileManager
{
public:
	// Copies a file, a symbolic link (as a link) or a folder with its contents, with their modes
	// and times; file contents go through copy_file_range where the kernel copies them, else
	// through the helper's memory, and are on disk before the answer. The copy is made under a
	// hidden temporary name in the destination folder and renamed into place when whole, never
	// over an existing item; the first copy into a folder in a process removes the temporary
	// copies that processes which have ended left there. A partial copy is removed again.
	static HelperFileResult copyItem(const std::string& source, const std::string& destination, const HelperFileOwner& owner = {});
	// Renames the item without replacing an existing destination; across file systems it
	// copies (as copyItem), puts the new folder entry on disk, then removes the source.
	static HelperFileResult moveItem(const std::string& source, const std::string& destination, const HelperFileOwner& owner = {});
	// A move across file systems whose copy is in place, its file on disk, and whose source is
	// still to be removed. finish() puts the folder's new entry on disk, unless syncFolders() did,
	// then removes the source; where either fails the copy goes again, so that one whole item is
	// left, never two. One that is never finished leaves both.
	class PendingRemoval
	{
	public:
		PendingRemoval() = default;
		~PendingRemoval();
		PendingRemoval(PendingRemoval&& other) noexcept;
		PendingRemoval& operator=(PendingRemoval&& other) noexcept;
		PendingRemoval(const PendingRemoval&) = delete;
		PendingRemoval& operator=(const PendingRemoval&) = delete;

		bool pending() const { return fromFolder >= 0; }
		HelperFileResult finish();
		// Puts the new entries of the removals' destination folders on disk, one sync for each
		// folder however many of them renamed a copy into it before; a folder whose sync fails is
		// synced again by each one's finish(), which fails with it.
		static void syncFolders(const std::vector<PendingRemoval*>& removals);

	private:
		friend class HelperFileManager;
		void reset();
		int fromFolder = -1;
		int toFolder = -1;
		std::string fromName;
		std::string toName;
		// For whom each name is removed: with the caller's rights, or in a folder of root's in the
		// maker's folder only as the caller's own item.
		HelperFileOwner caller;
		// The record of the copy, which has its real name already: dropped with the removal.
		std::string copyRecord;
		// The batch's record file that holds it, if one does.
		std::shared_ptr<CopyRecordBatch> copyRecordBatch;
		// The copy's new entry in its folder is still to be put on disk.
		bool folderUnsynced = false;
	};
	// moveItem, except that across file systems the removal of a source that is neither a folder
	// nor a link to one, with the sync of the copy's folder that comes before it, is left to
	// removal (pending only then) once the copy is in place and its file on disk, instead of
	// being done before the answer (as for a folder or a link to one). folders, when
	// given, holds the folders of the moves of one queue; they are forgotten once a move renamed
	// something, or moved a folder.
	static HelperFileResult moveItem(const std::string& source, const std::string& destination, PendingRemoval& removal,
	                                 HelperFolderHandles* folders = nullptr, const HelperFileOwner& owner = {});
	// Removes a file or link, or a folder with everything inside it; links inside are removed,
	// never followed.
	static HelperFileResult removeItem(const std::string& path, const HelperFileOwner& caller = {});
	// removeItem for an item of a batch: its folder is the batch's.
	static HelperFileResult removeItem(const std::string& path, HelperFolderHandles& folders, const HelperFileOwner& caller = {});
	// What a move or copy of a symbolic link in the maker's folder answers: such a link is a
	// registration, never the container a move or copy is asked to take (another run may have
	// moved the container and linked its place), and it stays where it is.
	static constexpr int kRegistrationLinkError = ELOOP;
	// The rename step of a move, its folders the batch's (or the move's own): never copies. The
	// item is held (as a path, never followed) from before the rename, which is not tried (EXDEV)
	// when it and the destination's folder lie on different devices. Once renamed, the item held
	// loses the permission bits that mode lacks, as narrowPosixPermissions would take them, with
	// that step's result in modeResult.
	static HelperFileResult renameItem(const std::string& source, const std::string& destination,
	                                   HelperFolderHandles& folders, mode_t mode, HelperFileResult& modeResult,
	                                   const HelperFileOwner& caller = {});
	// Where an item of a batch lies and what it is, looked at through the batch's folders, so
	// that the batch can tell which of its items touch the same place.
	struct PlacedItem
	{
		dev_t folderDevice = 0;
		ino_t folderInode = 0;
		int folder = -1; // the batch's descriptor
		std::string name;
		bool exists = false;
		bool isLink = false;
		// A folder, or a link that leads to one: other paths may pass through it.
		bool holdsFolders = false;
	};
	// Answers 0 or the errno value that the folder could not be opened or looked at with. Without
	// lookAtItem only the place is found (what is there stays unknown: exists is false).
	static int placeItem(const std::string& path, HelperFolderHandles& folders, PlacedItem& placed, bool lookAtItem = true);
	// removeItem for the named item of a folder a batch holds.
	static HelperFileResult removeItemIn(int folder, const std::string& name, const HelperFileOwner& caller = {});
	// Makes the folder and every missing folder above it; an existing folder is success. The
	// nearest existing folder is opened as the caller named it; each missing one is made in the
	// one made before it and opened without following a link. A ".." among the missing ones is
	// refused (EINVAL).
	static HelperFileResult createDirectory(const std::string& path, const HelperFileOwner& owner = {});
	// Makes a symbolic link that holds the target's text, never over an existing item. folders:
	// the batch's, when the link is one of a batch. In a folder of root's in the maker's folder the
	// link belongs to the caller, or, made for root, to the user whose file or folder the target
	// names when the link is made (root's otherwise).
	static HelperFileResult createLink(const std::string& target, const std::string& path, const HelperFileOwner& owner = {},
	                                   HelperFolderHandles* folders = nullptr);
	// Takes from the item itself every permission bit that mode lacks (and its set-id and sticky
	// bits), giving it none: what a move or copy keeps of an item's mode. A folder keeps the
	// search bits of those whose read bits the mode leaves it, so that what can be listed can
	// still be entered. A symbolic link is refused (ELOOP), never followed. An item other than a
	// folder that has more than one link keeps its mode (EMLINK): its other names may lie anywhere.
	static HelperFileResult narrowPosixPermissions(const std::string& path, mode_t mode, const HelperFileOwner& caller = {});
	// Replaces the file's content with the text: writes a new file beside it and renames it into
	// place, so a failure leaves the old file whole. bytesWritten tells how much of the text
	// reached the new file; the result fails unless all of it did.
	static HelperFileResult replaceFileContent(const std::string& path, const std::string& text, size_t& bytesWritten);

	// While one lives, the copies this thread makes keep their records in the records folder
	// opened once, not looked up again for each record; it closes the folder as the last of the
	// thread's ends. The records are the same as without it.
	class CopyRecordsHeld
	{
	public:
		CopyRecordsHeld();
		~CopyRecordsHeld();
		CopyRecordsHeld(const CopyRecordsHeld&) = delete;
		CopyRecordsHeld& operator=(const CopyRecordsHeld&) = delete;
	};
	// While one lives, the copies this thread makes whose records need not outlive a power loss
	// (all but those root makes for a user in a folder of root's in the maker's folder) keep
	// their records as lines of one file of the batch's instead of a file each: a file made and
	// removed for each copy cost a disk's inode search and its folder's lock, more than the copy
	// of a small container. Each copy's lines are those a file of its own would hold, read back
	// the same; the file goes once every copy it names has its real name or is gone. Nested, the
	// outermost batch's file serves.
	class CopyRecordsShared
	{
	public:
		CopyRecordsShared();
		~CopyRecordsShared();
		CopyRecordsShared(const CopyRecordsShared&) = delete;
		CopyRecordsShared& operator=(const CopyRecordsShared&) = delete;

	private:
		bool began = false;
	};

	// Runs the act while no act in a folder of root's in the maker's folder is under way, and
	// starts none until the act returns: one that ends the process there leaves nothing root made
	// for a caller still root's.
	static void runWhileRootsFoldersRest(const std::function<void()>& act);
	// The descriptor of a folder of root's alone that every helper process holds open (the
	// folder of the helpers' move tables): the lock on acts in root's folders is taken on it too
	// (flock), so that it holds across the helpers that run side by side while one gives way.
	// -1 (the default) keeps it the process's own.
	static void shareRootsFoldersLock(int folder);
	// Clears the left-over copies of processes that have ended from the open folder now, as the
	// first copy into it would, though this process has looked at it before: a helper that was
	// killed beside this one left them since.
	static void clearLeftoverCopiesIn(int folder);
	// Every copy under way and to come stops at its next piece of content (or entry of a folder)
	// and fails with ECANCELED, what it made removed: the helper's service stops it.
	static void cutCopies();
	// A move across file systems whose helper ended before the move did: its copy may lie in place
	// under the destination's name beside its source, whose removal never came. Only the very item
	// a record of an ended helper names (its device, inode and birth), in that very folder, is such
	// a copy. With the source still there, whole (of the copy's kind; a file of its size and time,
	// which the copy keeps), the copy goes (with its owner's rights, as a left-over copy does) and
	// the move is taken back; with the source gone, the move had ended moved. kNone: no such copy.
	enum class SettledMove
	{
		kNone,
		kMoved,
		kTakenBack,
	};
	static SettledMove settleCopyOfEndedMove(int toFolder, const std::string& toName, int fromFolder, const std::string& fromName);
	// The link at the path, made by a move's batch with the text it still has (wasText), names
	// the container where its move left it (text) instead: it is replaced by a link of that text,
	// the container owner's as every registration link is (owner), under the lock on root's
	// folders. Nothing else at the path is touched (EEXIST).
	static HelperFileResult registerAgainAt(const std::string& path, const std::string& wasText, const std::string& text,
	                                        const HelperFileOwner& owner);

	// Called before each entry of a folder is copied, with the entry's name; lets a test change
	// the file system between entries. Empty: nothing is called.
	static void setCopyEntryHook(std::function<void(const std::string& name)> hook);
	// Called once the top item of a temporary copy is made, before it is recorded as made, with
	// its name; lets a test end the process in between. Empty: nothing is called.
	static void setCopyMadeHook(std::function<void(const std::string& name)> hook);
	// Called once root has made a link for another in a folder of root's in the maker's folder,
	// before it hands it over, with the link's name; lets a test act in between. Empty: nothing
	// is called.
	static void setLinkMadeHook(std::function<void(const std::string& name)> hook);
	// Forgets which folders this process has already cleared of leftover copies (tests plant
	// leftovers in new folders, whose inode numbers an earlier folder may have had).
	static void forgetClearedFolders();
};

} // namespace Quillmark
