// Moving and copying libraries through the real helper: within one volume and across two, what
// happens to a file of the same name at the destination, the questions before a move, how many
// movers move at once, and faults in the middle of a move. Every case ends with each container
// in one place, registered there.

#include "core/UniqueFunction.h"
#include "files/tests/DeepPaths.h"
#include "helper/protocol/HelperMessage.h"
#include "library/LibraryMover.h"
#include "library/LockFile.h"
#include "library/PrivilegedHelper.h"
#include "library/RegisterSettings.h"
#include "library/RodaridInfo.h"
#include "library/RunSwitches.h"
#include "support/OperationsFixture.h"
#include "support/ScriptedAlerts.h"

#include <atomic>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <thread>
#include <utility>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;
using LibraryFixtures::SoundContainer;

namespace {

SoundContainer moved(uint8 guid, const std::string& library = "Strings", size_t payload = 8192)
{
	SoundContainer container;
	container.guid = guid;
	container.library = library;
	container.payload = payload;
	return container;
}

// What a stand-in helper does with one item of a batch: plain calls, answered as the helper would.
HelperBatchResult carryOutBatchItem(const HelperBatchItem& item)
{
	HelperBatchResult result;
	result.method = item.method;
	if(item.method == HelperMethod::moveRodaridFile)
	{
		bool ok = ::rename(item.path.c_str(), item.secondPath.c_str()) == 0;
		result.moveId = ok ? 1 : HelperProtocol::kNoMoveId;
		result.value = ok ? HelperProtocol::kMoveDone : HelperProtocol::kMoveFailed;
	}
	else if(item.method == HelperMethod::createLink)
		result.success = ::symlink(item.path.c_str(), item.secondPath.c_str()) == 0;
	else
		result.success = ::unlink(item.path.c_str()) == 0;
	return result;
}

bool waitForMover(const WQD::LibraryMover& mover)
{
	return StateWait::waitUntil([&] { return mover.isFinished(); }, std::chrono::milliseconds(5));
}

class LibraryMoverTest : public OperationsModelRoot
{
protected:
	void TearDown() override
	{
		WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
		OperationsModelRoot::TearDown();
	}

	// Moves the library to the folder with the options and waits for the end.
	std::unique_ptr<WQD::LibraryMover> moveTo(WQDLibrary& library, const std::string& folder, WQD::MoveOptions options = {})
	{
		IPtr<FNPath> destination = owned(new FNPath(folder, FPath::kFolder));
		std::unique_ptr<WQD::LibraryMover> mover = WQD::moveLibrary(library, destination, false, nullptr, options);
		if(mover)
		{
			mover->move();
			EXPECT_TRUE(waitForMover(*mover));
		}
		return mover;
	}

	// The library "Strings" of that many small containers, scanned and registered, by their names:
	// more than one batch takes from 128 on.
	std::map<std::string, WQDKPXSound*> scannedStrings(int count)
	{
		std::vector<std::string> files;
		for(int i = 0; i < count; i++)
			files.push_back(write("disk/strings/s" + std::to_string(i) + ".kpxsound", moved(static_cast<uint8>(i + 1), "Strings", 512)));
		registerAndScan(files);
		return containersOf(*library("Strings"));
	}

	// Moves each of the library's containers (by their first names) to the folder under that name
	// begun with renamedAs, which no registration of theirs has yet: the moves' new links take no
	// earlier link's place.
	std::unique_ptr<WQD::LibraryMover> moveRenamed(WQDLibrary& library, const std::map<std::string, WQDKPXSound*>& containers,
	                                              const std::string& folder, const std::string& renamedAs)
	{
		WQD::NewLocations places;
		for(const auto& [name, container] : containers)
			places[container] = Core::URI::fromPath(folder + "/" + renamedAs + name);
		IPtr<FNPath> none;
		WQD::MoveOptions options;
		std::unique_ptr<WQD::LibraryMover> mover = WQD::moveLibrary(library, none, false, &places, options);
		if(mover)
		{
			mover->move();
			EXPECT_TRUE(waitForMover(*mover));
		}
		return mover;
	}

	// The container lies at the path, is filed under it and registered there through its link.
	void expectRegisteredAt(WQDKPXSound* container, const std::string& path, const std::string& manufacturer = "Acme Audio")
	{
		ASSERT_NE(container, nullptr);
		EXPECT_EQ(container->getFileLocation().getFilePath(), path);
		EXPECT_TRUE(existsAt(path)) << path;
		std::string link = registrationFolder(manufacturer) + path.substr(path.rfind('/'));
		EXPECT_TRUE(isLinkTo(link, path)) << link;
		ASSERT_EQ(container->getLinkLocations().size(), 1u);
		EXPECT_EQ(container->getLinkLocations()[0].getFilePath(), link);
		ASSERT_NE(container->getLibrary(), nullptr);
		EXPECT_EQ(container->getLibrary()->findKPXSound(WQDLibrary::keyOf(*container)), container);
	}

	// After a move cut short: each container lies in exactly one place, in the folder it came
	// from or at the destination (its name there begun with renamedAs), with its bytes (when
	// given) and registered there. Answers how many lie at the destination.
	size_t expectEachInOnePlace(const std::map<std::string, WQDKPXSound*>& containers, const std::string& from,
	                            const std::string& to, const std::map<std::string, std::string>& bytes = {},
	                            const std::string& renamedAs = std::string())
	{
		size_t arrived = 0;
		for(const auto& [name, container] : containers)
		{
			std::string source = from + "/" + name;
			std::string destination = to + "/" + renamedAs + name;
			EXPECT_NE(existsAt(source), existsAt(destination)) << name << " must lie in exactly one place";
			bool there = existsAt(destination);
			arrived += there ? 1 : 0;
			expectRegisteredAt(container, there ? destination : source);
			if(auto known = bytes.find(name); known != bytes.end())
				EXPECT_EQ(readFile(there ? destination : source), known->second);
		}
		return arrived;
	}
};

} // namespace

TEST_F(LibraryMoverTest, MovesWithinOneVolumeAndAcrossTwo)
{
	std::vector<std::string> files;
	for(uint8 guid = 1; guid <= 3; guid++)
		files.push_back(write("disk/strings/s" + std::to_string(guid) + ".kpxsound", moved(guid)));
	registerAndScan(files);
	WQDLibrary* strings = library("Strings");
	ASSERT_NE(strings, nullptr);
	std::map<std::string, WQDKPXSound*> before = containersOf(*strings);
	std::string bytes = readFile(files[0]);
	struct stat original;
	ASSERT_EQ(::stat(files[0].c_str(), &original), 0);
	const timespec times[2] = {{1500000000, 0}, {1600000000, 0}};
	ASSERT_EQ(::utimensat(AT_FDCWD, files[0].c_str(), times, 0), 0);

	auto mover = moveTo(*strings, root + "/moved");
	ASSERT_NE(mover, nullptr);
	EXPECT_FALSE(mover->isCopy());
	EXPECT_EQ(mover->getErrorText(), "");
	EXPECT_EQ(mover->getBytesDone(), mover->getTotalSize());
	for(const auto& [name, container] : before)
	{
		expectRegisteredAt(container, root + "/moved/" + name);
		EXPECT_FALSE(existsAt(root + "/disk/strings/" + name));
	}
	EXPECT_EQ(readFile(root + "/moved/s1.kpxsound"), bytes);
	struct stat renamed;
	ASSERT_EQ(::stat((root + "/moved/s1.kpxsound").c_str(), &renamed), 0);
	EXPECT_EQ(renamed.st_ino, original.st_ino) << "a move within one volume copied";
	EXPECT_NE(appLog().find("moveKPXSound OK:" + root + "/moved/s1.kpxsound"), std::string::npos) << appLog();

	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	mover = moveTo(*strings, volume + "/strings");
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	for(const auto& [name, container] : before)
	{
		expectRegisteredAt(container, volume + "/strings/" + name);
		EXPECT_FALSE(existsAt(root + "/moved/" + name));
	}
	EXPECT_EQ(readFile(volume + "/strings/s1.kpxsound"), bytes);
	struct stat copied;
	ASSERT_EQ(::stat((volume + "/strings/s1.kpxsound").c_str(), &copied), 0);
	EXPECT_EQ(copied.st_mtim.tv_sec, times[1].tv_sec) << "the copy did not keep the time";

	// Back into place: nothing to do, and the links stay.
	mover = moveTo(*strings, volume + "/strings");
	ASSERT_NE(mover, nullptr);
	for(const auto& [name, container] : before)
		expectRegisteredAt(container, volume + "/strings/" + name);
	EXPECT_NE(appLog().find("ok. Already in place."), std::string::npos);
}

namespace {

// The register dialog as the move question sees it: each run is recorded and answered by the
// test.
struct AskedMove
{
	std::string templateName;
	std::vector<std::string> files;
	WQD::RegisterSettings proposed;
};
std::vector<AskedMove> gAskedMoves;
WQD::RegisterSettings gMoveAnswer;

WQD::RegisterSettings answerMoveQuestion(const std::vector<WQD::RodaridInfo>& contents, const WQD::RegisterSettings& settings,
                                         const char8* templateName)
{
	AskedMove asked{templateName ? templateName : "", {}, settings};
	for(const WQD::RodaridInfo& info : contents)
		asked.files.push_back(info.path ? info.path->getText8() : std::string());
	gAskedMoves.push_back(asked);
	return gMoveAnswer;
}

} // namespace

TEST_F(LibraryMoverTest, AMoveWithoutDestinationAsksForOne)
{
	std::string file = write("disk/strings/s1.kpxsound", moved(1));
	registerAndScan({file});
	WQDKPXSound* container = containersOf(*library("Strings"))["s1.kpxsound"];
	WQD::setRegisterDialogRunner(&answerMoveQuestion);
	struct Case
	{
		const char* name;
		int32 mode;
		std::string path;
		bool confirmed;
		bool moves;
	};
	const std::vector<Case> cases = {
	    {"cancelled", 1, root + "/asked", false, false},
	    {"a folder mode without a folder", 1, "", true, false},
	    {"the chosen folder", 1, root + "/asked", true, true},
	};
	for(const Case& c : cases)
	{
		gAskedMoves.clear();
		gMoveAnswer = WQD::RegisterSettings();
		gMoveAnswer.mode = c.mode;
		gMoveAnswer.path = String(c.path.c_str());
		gMoveAnswer.confirmed = c.confirmed;
		IPtr<FNPath> none;
		WQD::MoveOptions options;
		auto mover = WQD::moveLibrary(*library("Strings"), none, false, nullptr, options);
		ASSERT_EQ(gAskedMoves.size(), 1u) << c.name;
		EXPECT_EQ(gAskedMoves[0].templateName, "MoveDialog") << c.name;
		EXPECT_EQ(gAskedMoves[0].files, std::vector<std::string>{container->getFileLocation().getFilePath()}) << c.name;
		// No folder is proposed: the dialog starts at the default location.
		EXPECT_EQ(gAskedMoves[0].proposed.mode, WQD::RegisterSettings::kInstallToDefault) << c.name;
		EXPECT_EQ(mover != nullptr, c.moves) << c.name;
		if(mover)
		{
			mover->move();
			EXPECT_TRUE(waitForMover(*mover));
			expectRegisteredAt(container, root + "/asked/s1.kpxsound");
		}
	}
	WQD::setRegisterDialogRunner(nullptr);
	// Without any dialog the move is not asked for, and does not start.
	IPtr<FNPath> none;
	WQD::MoveOptions options;
	EXPECT_EQ(WQD::moveLibrary(*library("Strings"), none, false, nullptr, options), nullptr);
}

TEST_F(LibraryMoverTest, CopiesWhenNotChecked)
{
	std::string file = write("disk/strings/s1.kpxsound", moved(1));
	registerAndScan({file});
	WQDKPXSound* container = containersOf(*library("Strings"))["s1.kpxsound"];
	WQD::MoveOptions options;
	options.accessCheck = 2;
	auto mover = moveTo(*library("Strings"), root + "/copies", options);
	ASSERT_NE(mover, nullptr);
	EXPECT_TRUE(mover->isCopy());
	expectRegisteredAt(container, root + "/copies/s1.kpxsound");
	EXPECT_EQ(readFile(file), readFile(root + "/copies/s1.kpxsound"));
	EXPECT_NE(appLog().find("movefile ok:copy '" + file + "' -> '" + root + "/copies/s1.kpxsound'"), std::string::npos);

	// Re-checking until movable: a writable library goes at once, and is moved.
	options.accessCheck = 7;
	IPtr<FNPath> destination = owned(new FNPath(root + "/again", FPath::kFolder));
	auto again = WQD::moveLibrary(*library("Strings"), destination, false, nullptr, options);
	ASSERT_NE(again, nullptr);
	EXPECT_FALSE(again->isCopy());
}

TEST_F(LibraryMoverTest, AFileOfTheSameNameAtTheDestination)
{
	const struct
	{
		const char* name;
		std::function<void(const std::string& path)> existing; // writes what lies at the destination
		const char* outcome;                                    // "keep", "rename" or "replace"
	} cases[] = {
	    {"same archive, same stamp", [this](const std::string& p) { write(p, moved(11)); }, "keep"},
	    {"same archive, higher version", [this](const std::string& p) { auto c = moved(12); c.version = "2.0"; write(p, c); }, "keep"},
	    {"another archive", [this](const std::string& p) { write(p, moved(99)); }, "rename"},
	    {"same archive, lower version", [this](const std::string& p) { auto c = moved(14); c.version = "0.5"; write(p, c); }, "replace"},
	    {"same archive, earlier stamp", [this](const std::string& p) { auto c = moved(15); c.created = "2023-01-01 10:00:00"; write(p, c); }, "replace"},
	    // Somebody's file of that name stays: the container takes a free name beside it.
	    {"no container", [](const std::string& p) { writeFile(p, "not an archive"); }, "rename"},
	};
	std::vector<std::string> files;
	uint8 guids[] = {11, 12, 13, 14, 15, 16};
	for(size_t i = 0; i < std::size(cases); i++)
	{
		files.push_back(write("disk/strings/c" + std::to_string(i) + ".kpxsound", moved(guids[i])));
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/dest").ok());
		cases[i].existing(root + "/dest/c" + std::to_string(i) + ".kpxsound");
	}
	registerAndScan(files);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	WQD::MoveOptions options;
	options.overwriteWithoutAsking = true;
	auto mover = moveTo(*library("Strings"), root + "/dest", options);
	ASSERT_NE(mover, nullptr);

	for(size_t i = 0; i < std::size(cases); i++)
	{
		std::string name = "c" + std::to_string(i);
		WQDKPXSound* container = containers[name + ".kpxsound"];
		std::string source = files[i];
		std::string destination = root + "/dest/" + name + ".kpxsound";
		std::string outcome = cases[i].outcome;
		if(outcome == "keep")
		{
			// The destination is at least as new: the model takes it, the source stays (and the
			// mover says so below, without failing).
			expectRegisteredAt(container, destination);
			EXPECT_TRUE(existsAt(source)) << cases[i].name;
		}
		else if(outcome == "rename")
		{
			expectRegisteredAt(container, root + "/dest/" + name + "-01.kpxsound");
			EXPECT_EQ(readFile(destination).size() > 0, true);
			EXPECT_FALSE(existsAt(source)) << cases[i].name;
		}
		else
		{
			expectRegisteredAt(container, destination);
			EXPECT_FALSE(existsAt(source)) << cases[i].name;
			EXPECT_TRUE(existsAt(trashed(name + ".kpxsound"))) << cases[i].name;
		}
	}
	EXPECT_NE(appLog().find("moveKPXSound skipping newer file at destination."), std::string::npos);
	EXPECT_NE(mover->getNoteText().find("2 KPX Sounds in '" + root + "/disk/strings' of the library Strings stay where they were, "
	                                    "unregistered: copies at least as new at their destination are registered in their place."),
	          std::string::npos)
	    << mover->getNoteText();
	EXPECT_NE(appLog().find("moveKPXSound renaming destination:c2-01.kpxsound"), std::string::npos) << appLog();
	EXPECT_NE(appLog().find("moveKPXSound remove file at destination."), std::string::npos);
}

namespace {

// What lies below a folder: each item's path below it, with its kind and its bytes (a link's
// text), so that a test sees anything in it change.
std::map<std::string, std::string> itemsBelow(const std::string& folder)
{
	std::map<std::string, std::string> items;
	std::error_code error;
	for(std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
	{
		const std::string path = it->path().string();
		const std::string below = path.substr(folder.size());
		if(it->is_symlink(error))
			items[below] = "link " + std::filesystem::read_symlink(it->path(), error).string();
		else if(it->is_directory(error))
			items[below] = "folder";
		else
			items[below] = "file " + readFile(path);
	}
	return items;
}

} // namespace

// The trash takes at a destination only the container's own earlier copy that the move chose to
// replace: a regular file under the container's own name holding an older copy of its archive.
// Whatever else a target names (the destination folder itself, a folder or a link of the
// container's name, somebody's file of that name, another library's container, an older copy
// under another name) stays as it was: the container takes a free name beside it, or stays
// where it was, registered there, and the error says why.
TEST_F(LibraryMoverTest, OnlyTheContainersOwnOlderFileAtTheDestinationGoesToTheTrash)
{
	auto older = [](uint8 guid, const std::string& library) {
		SoundContainer container = moved(guid, library);
		container.version = "0.5";
		return container;
	};
	const struct
	{
		const char* what;
		std::string target; // in the row's folder; empty for the folder itself
		std::function<void(const std::string& folder, uint8 guid, const std::string& library)> place;
		std::string landsAt; // the container's name there; empty when it stays where it was
		bool trashed = false;
	} cases[] = {
	    {"the destination folder itself", "",
	     [this](const std::string& f, uint8, const std::string&) {
		     writeFile(f + "/keep.txt", "the administrator's");
		     write(f + "/other.kpxsound", moved(0x60, "Other"));
	     },
	     ""},
	    {"a folder of the container's name", "c.kpxsound",
	     [](const std::string& f, uint8, const std::string&) {
		     ASSERT_TRUE(HelperFileManager::createDirectory(f + "/c.kpxsound").ok());
		     writeFile(f + "/c.kpxsound/inside.txt", "kept");
	     },
	     "c-01.kpxsound"},
	    {"an administrator's file of the container's name", "c.kpxsound",
	     [](const std::string& f, uint8, const std::string&) { writeFile(f + "/c.kpxsound", "the administrator's notes"); },
	     "c-01.kpxsound"},
	    {"another library's container under another name", "other.kpxsound",
	     [this](const std::string& f, uint8, const std::string&) { write(f + "/other.kpxsound", moved(0x61, "Other")); },
	     "other-01.kpxsound"},
	    {"an older copy of its archive under another name", "older.kpxsound",
	     [this, older](const std::string& f, uint8 guid, const std::string& library) {
		     write(f + "/older.kpxsound", older(guid, library));
	     },
	     "older-01.kpxsound"},
	    {"a link of the container's name to an older copy of its archive", "c.kpxsound",
	     [this, older](const std::string& f, uint8 guid, const std::string& library) {
		     write(f + "/copies/old.kpxsound", older(guid, library));
		     ASSERT_EQ(::symlink((f + "/copies/old.kpxsound").c_str(), (f + "/c.kpxsound").c_str()), 0);
	     },
	     "c-01.kpxsound"},
	    {"its own older copy under its own name", "c.kpxsound",
	     [this, older](const std::string& f, uint8 guid, const std::string& library) {
		     write(f + "/c.kpxsound", older(guid, library));
	     },
	     "c.kpxsound", true},
	};
	const std::string trash = root + "/home/.local/share/Trash/files";
	for(size_t i = 0; i < std::size(cases); i++)
	{
		const auto& c = cases[i];
		SCOPED_TRACE(c.what);
		const uint8 guid = uint8(0x40 + i);
		const std::string name = "Row" + std::to_string(i);
		const std::string folder = root + "/dest" + std::to_string(i);
		ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
		c.place(folder, guid, name);
		const std::string source = write("disk/" + name + "/c.kpxsound", moved(guid, name));
		const std::string bytes = readFile(source);
		registerAndScan({source});
		WQDKPXSound* container = containersOf(*library(name))["c.kpxsound"];
		ASSERT_NE(container, nullptr);
		const std::map<std::string, std::string> before = itemsBelow(folder);
		const std::map<std::string, std::string> trashBefore = itemsBelow(trash);

		WQD::NewLocations places{{container, Core::URI::fromPath(c.target.empty() ? folder : folder + "/" + c.target)}};
		IPtr<FNPath> none;
		WQD::MoveOptions options;
		options.overwriteWithoutAsking = true;
		auto mover = WQD::moveLibrary(*library(name), none, false, &places, options);
		ASSERT_NE(mover, nullptr);
		mover->move();
		ASSERT_TRUE(waitForMover(*mover));

		std::map<std::string, std::string> expected = before;
		if(c.landsAt.empty())
		{
			EXPECT_EQ(container->getFileLocation().getFilePath(), source);
			EXPECT_EQ(readFile(source), bytes);
			EXPECT_TRUE(isLinkTo(registrationFolder() + "/c.kpxsound", source));
			EXPECT_NE(mover->getErrorText().find("is no file under its name"), std::string::npos) << mover->getErrorText();
		}
		else
		{
			const std::string landed = folder + "/" + c.landsAt;
			EXPECT_EQ(mover->getErrorText(), "");
			EXPECT_EQ(container->getFileLocation().getFilePath(), landed);
			EXPECT_FALSE(existsAt(source));
			ASSERT_EQ(container->getLinkLocations().size(), 1u);
			EXPECT_TRUE(isLinkTo(container->getLinkLocations()[0].getFilePath(), landed));
			expected["/" + c.landsAt] = "file " + bytes;
		}
		EXPECT_EQ(itemsBelow(folder), expected);
		std::map<std::string, std::string> trashNow = itemsBelow(trash);
		if(c.trashed)
		{
			EXPECT_EQ(trashNow.size(), trashBefore.size() + 1);
			EXPECT_EQ(trashNow["/c.kpxsound"], before.at("/c.kpxsound"));
		}
		else
			EXPECT_EQ(trashNow, trashBefore) << "nothing goes to the trash";
		::unlink((registrationFolder() + "/c.kpxsound").c_str());
		HelperFileManager::removeItem(trash);
	}
}

// A name that is no UTF-8 keeps its bytes when another archive at the destination makes it take
// a number: the free name is looked for and made among the bytes on disk, not among their text,
// whose replacement characters would name another file.
TEST_F(LibraryMoverTest, AFileOfTheSameNameAtTheDestinationOfANameThatIsNoUtf8)
{
	const std::string odd = "c\xff\xfe";
	std::string source = write("disk/strings/" + odd + ".kpxsound", moved(31));
	registerAndScan({source});
	write("dest/" + odd + ".kpxsound", moved(32));
	write("dest/" + odd + "-01.kpxsound", moved(33));
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	WQD::MoveOptions options;
	options.overwriteWithoutAsking = true;
	auto mover = moveTo(*library("Strings"), root + "/dest", options);
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	expectRegisteredAt(containers[odd + ".kpxsound"], root + "/dest/" + odd + "-02.kpxsound");
	EXPECT_FALSE(existsAt(source));
	std::set<std::string> names;
	for(const auto& entry : std::filesystem::directory_iterator(root + "/dest"))
		names.insert(entry.path().filename().string());
	EXPECT_EQ(names, (std::set<std::string>{odd + ".kpxsound", odd + "-01.kpxsound", odd + "-02.kpxsound"}));
}

// A file somebody put where a container's link goes stays as it was: the container moves (or is
// copied) all the same, and its link takes the name with a number, as past another container's.
TEST_F(LibraryMoverTest, AFileAtTheLinksNameStaysAndTheLinkTakesANumber)
{
	for(int32 accessCheck : {0, 2})
	{
		SCOPED_TRACE(accessCheck == 2 ? "copied" : "moved");
		const std::string folder = "disk/strings-" + std::to_string(accessCheck);
		std::string blocked = write(folder + "/blocked.kpxsound", moved(uint8(0x21 + accessCheck), "Blocked"));
		std::string free = write(folder + "/free.kpxsound", moved(uint8(0x22 + accessCheck), "Blocked"));
		registerAndScan({blocked, free});
		std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Blocked"));
		const std::string place = registrationFolder() + "/blocked.kpxsound";
		ASSERT_EQ(::unlink(place.c_str()), 0);
		writeFile(place, "somebody's data");
		WQD::MoveOptions options;
		options.accessCheck = accessCheck;
		const std::string destination = root + "/moved-" + std::to_string(accessCheck);
		auto mover = moveTo(*library("Blocked"), destination, options);
		ASSERT_NE(mover, nullptr);
		EXPECT_EQ(mover->getErrorText(), "");
		EXPECT_EQ(readFile(place), "somebody's data");
		WQDKPXSound* container = containers["blocked.kpxsound"];
		EXPECT_EQ(container->getFileLocation().getFilePath(), destination + "/blocked.kpxsound");
		EXPECT_TRUE(isLinkTo(registrationFolder() + "/blocked-01.kpxsound", destination + "/blocked.kpxsound"));
		ASSERT_EQ(container->getLinkLocations().size(), 1u);
		EXPECT_EQ(container->getLinkLocations()[0].getFilePath(), registrationFolder() + "/blocked-01.kpxsound");
		expectRegisteredAt(containers["free.kpxsound"], destination + "/free.kpxsound");
		ASSERT_EQ(::unlink(place.c_str()), 0);
		ASSERT_EQ(::unlink((registrationFolder() + "/blocked-01.kpxsound").c_str()), 0);
		ASSERT_EQ(::unlink((registrationFolder() + "/free.kpxsound").c_str()), 0);
	}
}

// A container as deep as the system allows moves whole into a folder that holds another
// library's container and somebody's file, which stay as they were; a container whose path at
// the destination would be longer than the system takes stays where it is, registered there,
// and the error gives the cause.
TEST_F(LibraryMoverTest, ContainersAsDeepAsTheSystemAllowsMoveWholeAndAPathPastItIsRefusedWithItsCause)
{
	const std::string destination = root + "/D";
	const std::string other = write(destination + "/other.kpxsound", moved(0x70, "Other"));
	writeFile(destination + "/keep.txt", "the administrator's");
	std::vector<std::string> files{other};
	for(int i = 0; i < 2; i++)
		files.push_back(write("disk/G/s" + std::to_string(i) + ".kpxsound", moved(uint8(0x71 + i), "Deep")));
	uint8 guid = 0x73;
	for(size_t bytes : {size_t(1000), size_t(1022), size_t(1023), size_t(1030), size_t(4000), size_t(PATH_MAX - 1)})
	{
		const std::string path = Testing::pathOfLength(root + "/disk/G/deep" + std::to_string(bytes), bytes,
		                                               "LO_" + std::to_string(bytes) + ".kpxsound");
		ASSERT_EQ(path.size(), bytes);
		files.push_back(write(path, moved(guid++, "Deep")));
	}
	registerAndScan(files);
	ASSERT_FALSE(HasFatalFailure());
	ASSERT_NE(library("Deep"), nullptr);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Deep"));
	ASSERT_EQ(containers.size(), files.size() - 1);
	const std::map<std::string, std::string> before = itemsBelow(destination);

	auto mover = moveTo(*library("Deep"), destination);
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	std::map<std::string, std::string> expected = before;
	for(size_t i = 1; i < files.size(); i++)
	{
		const std::string name = files[i].substr(files[i].rfind('/') + 1);
		expectRegisteredAt(containers[name], destination + "/" + name);
		expected["/" + name] = itemsBelow(destination)["/" + name];
	}
	EXPECT_EQ(itemsBelow(destination), expected) << "nothing at the destination changed";
	EXPECT_TRUE(isLinkTo(registrationFolder() + "/other.kpxsound", other));
	EXPECT_EQ(itemsBelow(root + "/home/.local/share/Trash/files"), (std::map<std::string, std::string>{})) << appLog();

	// A folder whose path leaves room for one name of the library's containers and not for a
	// name one byte longer.
	std::string far = Testing::pathOfLength(root + "/far", PATH_MAX - 1 - 11, "F");
	ASSERT_TRUE(HelperFileManager::createDirectory(far).ok());
	const std::string fits = write("disk/near/a.kpxsound", moved(0x7A, "Far"));
	const std::string pastIt = write("disk/near/ab.kpxsound", moved(0x7B, "Far"));
	registerAndScan({fits, pastIt});
	ASSERT_NE(library("Far"), nullptr);
	containers = containersOf(*library("Far"));
	mover = moveTo(*library("Far"), far);
	ASSERT_NE(mover, nullptr);
	expectRegisteredAt(containers["a.kpxsound"], far + "/a.kpxsound");
	EXPECT_EQ((far + "/a.kpxsound").size(), size_t(PATH_MAX - 1));
	expectRegisteredAt(containers["ab.kpxsound"], pastIt);
	EXPECT_EQ(mover->getErrorText(), "Move '" + pastIt + "' to '" + far + "' failed!\nIts path at the destination would have " +
	                                     std::to_string(PATH_MAX) + " bytes, more than the " + std::to_string(PATH_MAX - 1) +
	                                     " the system takes.");
}

TEST_F(LibraryMoverTest, AMissingSourceFailsAndKeepsItsLinks)
{
	std::string gone = write("disk/strings/gone.kpxsound", moved(1));
	std::string stays = write("disk/strings/stays.kpxsound", moved(2));
	registerAndScan({gone, stays});
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	ASSERT_EQ(::unlink(gone.c_str()), 0);
	auto mover = moveTo(*library("Strings"), root + "/dest");
	ASSERT_NE(mover, nullptr);
	std::string error = mover->getErrorText();
	EXPECT_EQ(error, "Move '" + gone + "' to '" + root + "/dest' failed!\nCan not read source file!");
	EXPECT_EQ(containers["gone.kpxsound"]->getLinkLocations().size(), 1u);
	expectRegisteredAt(containers["stays.kpxsound"], root + "/dest/stays.kpxsound");
}

// A registration folder that cannot be made (a file took its place after the scan): the
// containers stay where they were, and the error names the folder and what stands in its way.
TEST_F(LibraryMoverTest, ARegistrationFolderThatCannotBeMadeIsNamedWithItsCause)
{
	std::vector<std::string> files;
	for(uint8 guid : {1, 2})
		files.push_back(write("disk/strings/s" + std::to_string(guid) + ".kpxsound", moved(guid)));
	registerAndScan(files);
	std::filesystem::remove_all(registrationFolder());
	ASSERT_TRUE(LibraryFixtures::writeBytes(registrationFolder(), "in the way"));
	auto mover = moveTo(*library("Strings"), root + "/dest");
	ASSERT_NE(mover, nullptr);
	const std::string error = mover->getErrorText();
	EXPECT_EQ(error, "Move '" + files[1] + "' to '" + root + "/dest' failed!\nIt could not be registered there: the "
	                 "registration folder '" + registrationFolder() + "' cannot be made: a file is in its place.\n\n"
	                 "2 KPX Sounds of the library Strings were not moved.");
	for(const std::string& file : files)
		EXPECT_TRUE(existsAt(file)) << file;
}

// A map that sends two containers to one path: the second finds the first there, and neither
// is lost.
TEST_F(LibraryMoverTest, TwoContainersMappedToOnePathBothArrive)
{
	std::string first = write("disk/strings/first.kpxsound", moved(1));
	std::string second = write("disk/strings/second.kpxsound", moved(2));
	std::map<std::string, std::string> bytes{{"first.kpxsound", readFile(first)}, {"second.kpxsound", readFile(second)}};
	registerAndScan({first, second});
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	ASSERT_EQ(containers.size(), 2u);
	Core::URI shared = Core::URI::fromPath(root + "/dest/same.kpxsound");
	WQD::NewLocations places{{containers["first.kpxsound"], shared}, {containers["second.kpxsound"], shared}};
	IPtr<FNPath> none;
	WQD::MoveOptions options;
	auto mover = WQD::moveLibrary(*library("Strings"), none, false, &places, options);
	ASSERT_NE(mover, nullptr);
	mover->move();
	ASSERT_TRUE(waitForMover(*mover));
	std::set<std::string> paths;
	for(const auto& [name, container] : containers)
	{
		std::string path = container->getFileLocation().getFilePath();
		EXPECT_EQ(path.rfind(root + "/dest/", 0), 0u) << path;
		EXPECT_TRUE(readFile(path) == bytes[name]) << name << " is not whole at " << path;
		paths.insert(path);
	}
	EXPECT_EQ(paths.size(), 2u);
}

// One new name for a container of each of three batches, each planned while the one before it
// is carried out (and the one before that handled): each container after the first takes a name
// of its own beside it.
TEST_F(LibraryMoverTest, ContainersOfThreeBatchesMappedToOnePathAllArrive)
{
	std::vector<std::string> files;
	for(int i = 0; i < 250; i++)
		files.push_back(write("disk/strings/s" + std::to_string(i) + ".kpxsound", moved(static_cast<uint8>(i + 1), "Strings", 512)));
	registerAndScan(files);
	std::vector<WQDKPXSound*> inOrder;
	library("Strings")->forEachKPXSoundMutable([&](WQDKPXSound* container) {
		inOrder.push_back(container);
		return false;
	});
	ASSERT_EQ(inOrder.size(), files.size());
	WQD::NewLocations places;
	for(WQDKPXSound* container : inOrder)
		places[container] = Core::URI::fromPath(root + "/dest/moved " + std::string(Core::fileName(container->getFileLocation().getFilePath())));
	// A batch takes a removal, a rename and a link of each container.
	const size_t perBatch = HelperProtocol::kMaxBatchItems / 3;
	const std::vector<WQDKPXSound*> sharing{inOrder[1], inOrder[perBatch + 1], inOrder[2 * perBatch + 1]};
	std::map<WQDKPXSound*, std::string> bytes;
	for(WQDKPXSound* container : sharing)
	{
		places[container] = Core::URI::fromPath(root + "/dest/same.kpxsound");
		bytes[container] = readFile(container->getFileLocation().getFilePath());
	}
	IPtr<FNPath> none;
	WQD::MoveOptions options;
	auto mover = WQD::moveLibrary(*library("Strings"), none, false, &places, options);
	ASSERT_NE(mover, nullptr);
	mover->move();
	ASSERT_TRUE(waitForMover(*mover));
	EXPECT_EQ(mover->getErrorText(), "");
	std::set<std::string> paths;
	for(WQDKPXSound* container : inOrder)
	{
		const std::string path = container->getFileLocation().getFilePath();
		paths.insert(path);
		if(!bytes.count(container))
		{
			EXPECT_EQ(path, places[container].getFilePath());
			continue;
		}
		EXPECT_EQ(path.rfind(root + "/dest/same", 0), 0u) << path;
		EXPECT_TRUE(readFile(path) == bytes[container]) << path;
		ASSERT_EQ(container->getLinkLocations().size(), 1u) << path;
		EXPECT_TRUE(isLinkTo(container->getLinkLocations()[0].getFilePath(), path)) << path;
	}
	EXPECT_EQ(paths.size(), inOrder.size());
}

TEST_F(LibraryMoverTest, QuestionsBeforeAMove)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a read-only library needs a volume of its own";
	std::vector<std::string> files{write(volume + "/strings/a.kpxsound", moved(1)), write(volume + "/strings/b.kpxsound", moved(2))};
	registerAndScan(files);
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/dest").ok());
	writeFile(root + "/dest/a.kpxsound", "older a");
	writeFile(root + "/dest/b.kpxsound", "older b");
	auto readOnly = [this](bool state) {
		ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | (state ? MS_RDONLY : 0), nullptr), 0);
	};
	readOnly(true);
	WQDLibrary* strings = library("Strings");

	{
		// Checked once and found read-only: no question, copied instead.
		ScriptedAlerts alerts;
		WQD::MoveOptions options;
		options.accessCheck = 1;
		options.overwriteWithoutAsking = true;
		IPtr<FNPath> destination = owned(new FNPath(root + "/dest", FPath::kFolder));
		auto mover = WQD::moveLibrary(*strings, destination, false, nullptr, options);
		ASSERT_NE(mover, nullptr);
		EXPECT_TRUE(mover->isCopy());
		EXPECT_TRUE(alerts.alerts().empty());
	}
	{
		// Retry twice (the library becomes writable meanwhile), then one overwrite question whose
		// box is ticked: no second question.
		ScriptedAlerts alerts;
		alerts.then("Retry").then("Retry", false, [&] { readOnly(false); }).then("OK", true);
		WQD::MoveOptions options;
		IPtr<FNPath> destination = owned(new FNPath(root + "/dest", FPath::kFolder));
		auto mover = WQD::moveLibrary(*strings, destination, false, nullptr, options);
		ASSERT_NE(mover, nullptr);
		EXPECT_FALSE(mover->isCopy());
		EXPECT_TRUE(options.overwriteConfirmed);
		std::vector<ShownAlert> shown = alerts.alerts();
		ASSERT_EQ(shown.size(), 3u);
		// Said as it is here: which file cannot be written and why (its volume, not its rights),
		// and no button that does nothing.
		EXPECT_EQ(shown[0].message, "Strings cannot be moved.\n'" + files[0] + "' lies on a volume that is mounted "
		                            "read-only: mount it for writing.\n");
		EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Retry", "OK"}));
		EXPECT_EQ(shown[2].message, "Moving Strings might overwrite\n'a.kpxsound'!");
		EXPECT_TRUE(shown[2].offeredSuppression);
	}
	{
		// Refusing the overwrite moves nothing.
		ScriptedAlerts alerts;
		alerts.then("Cancel");
		WQD::MoveOptions options;
		IPtr<FNPath> destination = owned(new FNPath(root + "/dest", FPath::kFolder));
		EXPECT_EQ(WQD::moveLibrary(*strings, destination, false, nullptr, options), nullptr);
		EXPECT_EQ(readFile(root + "/dest/a.kpxsound"), "older a");
	}
	{
		// Giving up at the access alert.
		readOnly(true);
		ScriptedAlerts alerts;
		alerts.then("OK");
		WQD::MoveOptions options;
		IPtr<FNPath> destination = owned(new FNPath(root + "/dest", FPath::kFolder));
		EXPECT_EQ(WQD::moveLibrary(*strings, destination, false, nullptr, options), nullptr);
		readOnly(false);
	}
}

// The question is asked for each file in the way, whatever else the destination folders hold:
// not for a link, nor for a place that is free, nor where a folder is missing.
TEST_F(LibraryMoverTest, TheOverwriteQuestionNamesEachFileInTheWayAndNoLink)
{
	std::vector<std::string> files{write(root + "/strings/a.kpxsound", moved(1)), write(root + "/strings/b.kpxsound", moved(2)),
	                               write(root + "/strings/c.kpxsound", moved(3)), write(root + "/strings/d.kpxsound", moved(4))};
	registerAndScan(files);
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/dest").ok());
	writeFile(root + "/dest/a.kpxsound", "older a");
	ASSERT_EQ(::symlink("elsewhere", (root + "/dest/b.kpxsound").c_str()), 0);
	writeFile(root + "/dest/d.kpxsound", "older d");
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	ASSERT_EQ(containers.size(), 4u);
	struct Case
	{
		const char* name;
		std::string destination;
		std::vector<std::string> asked;
	};
	const Case cases[] = {
	    {"one folder", root + "/dest", {"a.kpxsound", "d.kpxsound"}},
	    {"a folder that is missing", root + "/nowhere", {}},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.name);
		ScriptedAlerts alerts;
		alerts.then("OK").then("OK");
		WQD::MoveOptions options;
		IPtr<FNPath> destination = owned(new FNPath(test.destination, FPath::kFolder));
		EXPECT_NE(WQD::moveLibrary(*library("Strings"), destination, false, nullptr, options), nullptr);
		std::vector<std::string> asked;
		for(const ShownAlert& alert : alerts.alerts())
			asked.push_back(alert.message.substr(alert.message.find('\'') + 1, alert.message.rfind('\'') - alert.message.find('\'') - 1));
		std::sort(asked.begin(), asked.end());
		EXPECT_EQ(asked, test.asked);
	}
	{
		// Placed one by one, each in a folder of its own: each folder holds what is in the way.
		ScriptedAlerts alerts;
		alerts.then("OK");
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/other").ok());
		writeFile(root + "/other/c.kpxsound", "older c");
		WQD::NewLocations places{{containers["a.kpxsound"], Core::URI::fromPath(root + "/other/a.kpxsound")},
		                         {containers["c.kpxsound"], Core::URI::fromPath(root + "/other/c.kpxsound")},
		                         {containers["d.kpxsound"], Core::URI::fromPath(root + "/dest/b.kpxsound")}};
		IPtr<FNPath> none;
		WQD::MoveOptions options;
		EXPECT_NE(WQD::moveLibrary(*library("Strings"), none, false, &places, options), nullptr);
		ASSERT_EQ(alerts.alerts().size(), 1u);
		EXPECT_EQ(alerts.alerts()[0].message, "Moving Strings might overwrite\n'c.kpxsound'!");
	}
}

namespace {

// A move that fails leaves the container where it was and registered there.
class LibraryMoverFaultTest : public LibraryMoverTest
{
protected:
	void expectStayed(WQDKPXSound* container, const std::string& source, const std::string& bytes, const WQD::LibraryMover& mover)
	{
		expectRegisteredAt(container, source);
		EXPECT_EQ(readFile(source), bytes);
		EXPECT_NE(mover.getErrorText().find("failed!\n"), std::string::npos) << mover.getErrorText();
		EXPECT_NE(appLog().find("moveKPXSound FAILED:Move '" + source), std::string::npos) << appLog();
	}
};

} // namespace

TEST_F(LibraryMoverFaultTest, TheHelperKilledInTheMiddleOfACopyAcrossVolumes)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	std::string source = write("disk/strings/big.kpxsound", moved(1, "Strings", 48 << 20));
	std::string bytes = readFile(source);
	registerAndScan({source});
	WQDKPXSound* container = containersOf(*library("Strings"))["big.kpxsound"];
	ASSERT_TRUE(HelperFileManager::createDirectory(volume + "/dest").ok());

	int watch = ::inotify_init1(IN_CLOEXEC);
	ASSERT_GE(watch, 0);
	ASSERT_GE(::inotify_add_watch(watch, (volume + "/dest").c_str(), IN_CREATE), 0);
	std::thread killer([&] {
		pollfd entry{watch, POLLIN, 0};
		if(::poll(&entry, 1, 30000) > 0)
			::kill(helperPid(), SIGKILL);
	});
	auto mover = moveTo(*library("Strings"), volume + "/dest");
	killer.join();
	::close(watch);
	ASSERT_NE(mover, nullptr);
	expectStayed(container, source, bytes, *mover);
}

// The helper is stopped just before the run asks it for its second copy, with no move of the
// run's under way, so that the request waits unread in its socket and nothing holds the moves
// lock. The run waits for the reply on that connection: woken within that wait, the helper copies
// and the copy is registered; woken past it, the run has taken the copy as not made, and the
// helper, whose caller no longer waits, does not make it: no copy lies where nothing registers it.
TEST_F(LibraryMoverFaultTest, ARequestTheStoppedHelperHasNotReadYetIsDecidedByItsReplyOrNeverCarriedOut)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	uint8 guid = 40;
	for(bool pastTheWait : {false, true})
	{
		SCOPED_TRACE(pastTheWait ? "woken past the run's wait" : "woken within the run's wait");
		const std::string name = std::string("Late") + (pastTheWait ? "Past" : "Within");
		std::map<std::string, std::string> bytes;
		std::vector<std::string> files;
		for(const std::string& file : {name + "A.kpxsound", name + "B.kpxsound"})
		{
			files.push_back(write("disk/" + name + "/" + file, moved(++guid, name)));
			bytes[file] = readFile(files.back());
		}
		registerAndScan(files);
		std::map<std::string, WQDKPXSound*> containers = containersOf(*library(name));
		const std::string destination = volume + "/" + name;
		ASSERT_TRUE(HelperFileManager::createDirectory(destination).ok());
		::setenv("SHELFWRIGHT_HELPER_ANSWER_MS", "200", 1);
		::setenv("SHELFWRIGHT_HELPER_WAIT_MS", pastTheWait ? "300" : "60000", 1);
		// Set on the mover's thread, read on the waker's.
		std::atomic<pid_t> helper{-1};
		int copies = 0;
		std::string held;
		WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string& from, const std::string&) {
			// The first copy asked for the helper's version on the run's connection.
			if(++copies != 2)
				return;
			held = from.substr(from.rfind('/') + 1);
			const pid_t stopped = helperPid();
			ASSERT_GT(stopped, 0);
			ASSERT_EQ(::kill(stopped, SIGSTOP), 0);
			ASSERT_TRUE(StateWait::waitUntil(
			    [&] { return readFile("/proc/" + std::to_string(stopped) + "/stat").find(") T ") != std::string::npos; }));
			helper = stopped;
		});
		std::atomic<bool> ended{false};
		std::thread waker;
		if(!pastTheWait)
			waker = std::thread([&] {
				StateWait::waitUntil([&] { return ended || appLog().find("the helper does not answer") != std::string::npos; });
				if(helper > 0)
					::kill(helper, SIGCONT);
			});
		WQD::MoveOptions options;
		options.accessCheck = 2;
		auto mover = moveTo(*library(name), destination, options);
		ended = true;
		if(waker.joinable())
			waker.join();
		WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
		::unsetenv("SHELFWRIGHT_HELPER_ANSWER_MS");
		::unsetenv("SHELFWRIGHT_HELPER_WAIT_MS");
		ASSERT_NE(mover, nullptr);
		ASSERT_GT(helper, 0);
		ASSERT_EQ(::kill(helper, SIGCONT), 0);
		if(pastTheWait)
			EXPECT_NE(helperLogWith("is not carried out").find("its caller closed the connection before the helper read it"),
			          std::string::npos);
		ASSERT_TRUE(StateWait::waitUntil([&] { return !WQD::LockFile::helperMovesUnderWay(0); }));
		for(const auto& [file, container] : containers)
		{
			SCOPED_TRACE(file);
			EXPECT_TRUE(readFile(root + "/disk/" + name + "/" + file) == bytes[file]);
			if(pastTheWait && file == held)
			{
				EXPECT_NE(mover->getErrorText().find("failed!\n"), std::string::npos) << mover->getErrorText();
				EXPECT_FALSE(existsAt(destination + "/" + file)) << "a copy that nothing registers\n" << appLog() << helperLog();
				continue;
			}
			expectRegisteredAt(container, destination + "/" + file);
			EXPECT_TRUE(readFile(destination + "/" + file) == bytes[file]);
		}
		if(!pastTheWait)
			EXPECT_EQ(mover->getErrorText(), "") << appLog();
	}
}

TEST_F(LibraryMoverFaultTest, TheDestinationVolumeFull)
{
	useSecondVolume(1 << 20);
	ASSERT_FALSE(HasFatalFailure());
	std::string source = write("disk/strings/large.kpxsound", moved(1, "Strings", 3 << 20));
	std::string bytes = readFile(source);
	registerAndScan({source});
	WQDKPXSound* container = containersOf(*library("Strings"))["large.kpxsound"];
	auto mover = moveTo(*library("Strings"), volume + "/dest");
	ASSERT_NE(mover, nullptr);
	expectStayed(container, source, bytes, *mover);
	EXPECT_FALSE(existsAt(volume + "/dest/large.kpxsound"));
}

// A file another process makes at the destination between the mover's look and the helper's act
// takes that name as a file there before the look would: it stays whole, and the container moves
// beside it under the next free name and is registered there. Names taken each time the move goes
// again end it after a bounded number of tries, the container where it was, registered there.
TEST_F(LibraryMoverFaultTest, ADestinationMadeBetweenTheCheckAndTheMoveTakesTheNextFreeName)
{
	for(bool everyTime : {false, true})
	{
		SCOPED_TRACE(everyTime ? "every name taken" : "the first name taken");
		const std::string name = everyTime ? "every" : "first";
		std::string source = write("disk/" + name + "/s.kpxsound", moved(everyTime ? 2 : 1, "Made " + name));
		std::string bytes = readFile(source);
		registerAndScan({source});
		WQDKPXSound* container = containersOf(*library("Made " + name))["s.kpxsound"];
		std::vector<std::string> taken;
		WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string&, const std::string& destination) {
			if(everyTime || taken.empty())
			{
				writeFile(destination, "made meanwhile");
				taken.push_back(destination);
			}
		});
		const std::string destination = root + "/dest-" + name;
		auto mover = moveTo(*library("Made " + name), destination);
		WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
		ASSERT_NE(mover, nullptr);
		for(const std::string& file : taken)
			EXPECT_EQ(readFile(file), "made meanwhile") << file;
		if(everyTime)
		{
			expectStayed(container, source, bytes, *mover);
			EXPECT_GT(taken.size(), 2u);
			EXPECT_LT(taken.size(), 100u);
			EXPECT_NE(mover->getErrorText().find("Another file took its place '" + taken.back() + "' meanwhile, and stays there."),
			          std::string::npos)
			    << mover->getErrorText();
		}
		else
		{
			EXPECT_EQ(taken, std::vector<std::string>{destination + "/s.kpxsound"});
			expectRegisteredAt(container, destination + "/s-01.kpxsound");
			EXPECT_EQ(readFile(destination + "/s-01.kpxsound"), bytes);
			EXPECT_FALSE(existsAt(source));
			EXPECT_EQ(mover->getErrorText(), "");
		}
	}
}

// A file that takes a container's place at the destination while the batch's moves run, after
// that place was found free, is somebody's: it stays whole, and that container goes again beside
// it under the next free name and is registered there; no link names the file in its place.
// Across volumes (a copy, then the removal of the source) and within one (a rename).
TEST_F(LibraryMoverFaultTest, AFileThatTakesAPlaceWhileTheMovesRunStaysAndItsContainerTakesTheNextFreeName)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	constexpr int kContainers = 5;
	uint8 guid = 0x40;
	for(bool acrossVolumes : {true, false})
		for(int taken : {0, 2, kContainers - 2})
		{
			const std::string name = std::string(acrossVolumes ? "across" : "within") + "-" + std::to_string(taken);
			SCOPED_TRACE(name);
			std::map<std::string, std::string> sources;
			std::vector<std::string> files;
			for(int i = 0; i < kContainers; i++)
			{
				const std::string part = name + " part " + std::to_string(i) + ".kpxsound";
				files.push_back(write("disk/" + name + "/" + part, moved(guid++, "Taken " + name)));
				sources[part] = readFile(files.back());
			}
			registerAndScan(files);
			std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Taken " + name));
			const std::string destination = (acrossVolumes ? volume : root) + "/Moved-" + name;
			ASSERT_TRUE(HelperFileManager::createDirectory(destination).ok());
			const std::string takenPart = name + " part " + std::to_string(taken) + ".kpxsound";
			const std::string next = destination + "/" + name + " part " + std::to_string(taken + 1) + ".kpxsound";
			// Written as with the shell's noclobber, once the batch has looked at that place.
			WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string&, const std::string& to) {
				if(to != next)
					return;
				int fd = ::open((destination + "/" + takenPart).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
				EXPECT_GE(fd, 0);
				EXPECT_EQ(::write(fd, "the user's own", 14), 14);
				::close(fd);
			});
			auto mover = moveTo(*library("Taken " + name), destination);
			WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
			ASSERT_NE(mover, nullptr);
			EXPECT_EQ(readFile(destination + "/" + takenPart), "the user's own");
			for(const auto& [part, container] : containers)
			{
				const std::string landed = destination + "/" + (part == takenPart ? part.substr(0, part.size() - 9) + "-01.kpxsound" : part);
				expectRegisteredAt(container, landed);
				EXPECT_EQ(readFile(landed), sources[part]);
				EXPECT_FALSE(existsAt(root + "/disk/" + name + "/" + part));
			}
			EXPECT_EQ(mover->getErrorText(), "");
			for(const auto& entry : std::filesystem::directory_iterator(registrationFolder()))
				if(entry.is_symlink())
					EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(
					                std::filesystem::read_symlink(entry.path())))
					            && std::filesystem::read_symlink(entry.path()) != destination + "/" + takenPart)
					    << entry.path() << " names " << std::filesystem::read_symlink(entry.path());
		}
}

// Another user's run moves a container of the same name into the same folder at the same time: its
// move there fails (ours took the place), but its batch has made the link at the registration's
// name, of the same text as ours, before our batch could; that run takes its link away again once
// it sees its move fail. Our container is registered by a link of its own, which stays when the
// other user's goes.
TEST_F(LibraryMoverFaultTest, AnotherUsersLinkOfTheSameTextIsNoRegistrationOfOurMove)
{
	std::vector<std::string> files;
	for(int i = 0; i < 2; i++)
		files.push_back(write("disk/raced/part " + std::to_string(i) + ".kpxsound", moved(uint8(0x78 + i), "Raced")));
	registerAndScan(files);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Raced"));
	const std::string destination = root + "/Raced";
	ASSERT_TRUE(HelperFileManager::createDirectory(destination).ok());
	const std::string raced = destination + "/moved part 1.kpxsound";
	const std::string othersLink = registrationFolder() + "/moved part 1.kpxsound";
	WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string&, const std::string& to) {
		if(to != raced)
			return;
		EXPECT_EQ(::symlink(raced.c_str(), othersLink.c_str()), 0);
		EXPECT_EQ(::lchown(othersLink.c_str(), HelperTest::kUserId, HelperTest::kUserGroup), 0);
	});
	// Under new names, so that the batch's links take no place of an earlier link of theirs.
	auto mover = moveRenamed(*library("Raced"), containers, destination, "moved ");
	WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	WQDKPXSound* container = containers["part 1.kpxsound"];
	ASSERT_EQ(container->getFileLocation().getFilePath(), raced);
	// The other user's run can take away only what is still that user's.
	struct stat own;
	if(::lstat(othersLink.c_str(), &own) == 0 && own.st_uid == HelperTest::kUserId)
		ASSERT_EQ(::unlink(othersLink.c_str()), 0);
	ASSERT_EQ(container->getLinkLocations().size(), 1u);
	const std::string link = container->getLinkLocations()[0].getFilePath();
	EXPECT_TRUE(isLinkTo(link, raced)) << link;
	ASSERT_EQ(::lstat(link.c_str(), &own), 0) << link;
	EXPECT_EQ(own.st_uid, 0u) << link;
	expectRegisteredAt(containers["part 0.kpxsound"], destination + "/moved part 0.kpxsound");
}

// A library copied one container at a time: while each copy runs, a file of the user's takes the
// name it is to have (written as with noclobber). The user's files stay whole, and each copy goes
// again beside the file that took its name, under the next free name, and is registered there.
TEST_F(LibraryMoverFaultTest, AFileThatTakesACopysNameWhileItRunsStaysAndTheCopyTakesTheNextFreeName)
{
	std::vector<std::string> files;
	std::map<std::string, std::string> bytes;
	for(int i = 0; i < 2; i++)
	{
		SoundContainer container = moved(uint8(0x70 + i), "Copied Meanwhile", 24 << 20);
		container.zeroPayload = true;
		files.push_back(write("disk/copied/big " + std::to_string(i) + ".kpxsound", container));
		bytes["big " + std::to_string(i) + ".kpxsound"] = readFile(files.back());
	}
	registerAndScan(files);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Copied Meanwhile"));
	const std::string destination = root + "/Copies";
	ASSERT_TRUE(HelperFileManager::createDirectory(destination).ok());
	std::mutex lock;
	std::string inFlight;
	std::set<std::string> taken;
	WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string&, const std::string& to) {
		std::lock_guard<std::mutex> guard(lock);
		inFlight = to;
	});
	int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
	ASSERT_GE(watch, 0);
	ASSERT_GE(::inotify_add_watch(watch, destination.c_str(), IN_CREATE), 0);
	std::atomic<bool> done{false};
	// The user takes the first name each container is to have, once.
	std::thread user([&] {
		alignas(inotify_event) char events[4096];
		while(!done.load())
		{
			pollfd entry{watch, POLLIN, 0};
			if(::poll(&entry, 1, 50) <= 0)
				continue;
			ssize_t got = ::read(watch, events, sizeof events);
			for(ssize_t at = 0; at < got;)
			{
				const auto* event = reinterpret_cast<const inotify_event*>(events + at);
				at += ssize_t(sizeof(inotify_event) + event->len);
				if(event->len == 0 || std::string(event->name).rfind(".shelfwright-copy-", 0) != 0)
					continue;
				std::lock_guard<std::mutex> guard(lock);
				if(inFlight.find("-01.kpxsound") != std::string::npos)
					continue;
				int fd = ::open(inFlight.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
				if(fd < 0)
					continue;
				EXPECT_EQ(::write(fd, "the user's own", 14), 14);
				::close(fd);
				taken.insert(inFlight);
			}
		}
	});
	WQD::MoveOptions options;
	options.accessCheck = 2;
	auto mover = moveTo(*library("Copied Meanwhile"), destination, options);
	done = true;
	user.join();
	::close(watch);
	WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
	ASSERT_NE(mover, nullptr);
	EXPECT_FALSE(taken.empty()) << "no copy was caught while it ran";
	for(const auto& [name, container] : containers)
	{
		const std::string target = destination + "/" + name;
		const std::string landed = taken.count(target) ? target.substr(0, target.size() - 9) + "-01.kpxsound" : target;
		if(taken.count(target))
			EXPECT_EQ(readFile(target), "the user's own") << name;
		expectRegisteredAt(container, landed);
		EXPECT_EQ(readFile(landed), bytes[name]) << name;
		EXPECT_EQ(readFile(root + "/disk/copied/" + name), bytes[name]) << "a copy keeps its source";
	}
	EXPECT_EQ(mover->getErrorText(), "");
}

// While this move was on its way, another run moved one of the library's containers out of the
// default library folder and linked its place. That link is the other run's registration, no
// container: it is neither moved along nor replaced, the container stays where the other run
// put it, and this move fails for it and says why; the library's other containers move.
TEST_F(LibraryMoverFaultTest, AContainerAnotherRunMovedMeanwhileIsNeitherMovedAgainNorUnregistered)
{
	for(int32 accessCheck : {0, 2})
	{
		const std::string name = accessCheck == 2 ? "copied" : "moved";
		SCOPED_TRACE(name);
		const std::string library = "Raced " + name;
		std::map<std::string, std::string> bytes;
		for(int i = 0; i < 3; i++)
		{
			const std::string part = name + " " + std::to_string(i) + ".kpxsound";
			bytes[part] = readFile(write(registrationFolder() + "/" + part, moved(uint8(0x60 + i + accessCheck), library)));
		}
		rescan();
		ASSERT_NE(this->library(library), nullptr);
		const std::string raced = registrationFolder() + "/" + name + " 1.kpxsound";
		const std::string others = root + "/others-" + name, mine = root + "/mine-" + name;
		ASSERT_TRUE(HelperFileManager::createDirectory(others).ok());
		const std::string theirs = others + "/" + name + " 1.kpxsound";
		WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string& from, const std::string&) {
			if(from == raced && ::rename(raced.c_str(), theirs.c_str()) == 0)
				EXPECT_EQ(::symlink(theirs.c_str(), raced.c_str()), 0);
		});
		WQD::MoveOptions options;
		options.accessCheck = accessCheck;
		auto mover = moveTo(*this->library(library), mine, options);
		WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
		ASSERT_NE(mover, nullptr);
		EXPECT_EQ(readFile(theirs), bytes[name + " 1.kpxsound"]);
		EXPECT_TRUE(isLinkTo(raced, theirs));
		EXPECT_FALSE(existsAt(mine + "/" + name + " 1.kpxsound"));
		for(const auto& entry : std::filesystem::directory_iterator(registrationFolder()))
			if(entry.is_symlink())
				EXPECT_TRUE(std::filesystem::is_regular_file(entry.path())) << entry.path() << " names nothing";
		EXPECT_NE(mover->getErrorText().find("failed!\nIts file left '" + raced + "' meanwhile: another run"), std::string::npos)
		    << mover->getErrorText();
		EXPECT_NE(mover->getErrorText().find("1 KPX Sound of the library " + library + " was taken by another run"),
		          std::string::npos)
		    << mover->getErrorText();
		for(const char* other : {" 0.kpxsound", " 2.kpxsound"})
			EXPECT_EQ(readFile(mine + "/" + name + other), bytes[name + other]) << other;
	}
}

// Another run moved part of the library after this run's scan looked at it, and ended before
// this run's move began: the view is stale. Moving the rest on would leave the library split
// between that run's destination and this one's: nothing is moved, and the move says why.
TEST_F(LibraryMoverFaultTest, ALibraryAnotherRunMovedSinceThisRunLookedIsLeftAsItIs)
{
	const std::string library = "Moved Before";
	for(int i = 0; i < 3; i++)
		write(registrationFolder() + "/before " + std::to_string(i) + ".kpxsound", moved(uint8(0x7c + i), library));
	rescan();
	ASSERT_NE(this->library(library), nullptr);
	const std::string others = root + "/others-before", mine = root + "/mine-before";
	ASSERT_TRUE(HelperFileManager::createDirectory(others).ok());
	const std::string raced = registrationFolder() + "/before 1.kpxsound", theirs = others + "/before 1.kpxsound";
	ASSERT_EQ(::rename(raced.c_str(), theirs.c_str()), 0);
	ASSERT_EQ(::symlink(theirs.c_str(), raced.c_str()), 0);
	auto mover = moveTo(*this->library(library), mine);
	ASSERT_NE(mover, nullptr);
	EXPECT_NE(mover->getErrorText().find("failed!\nAnother run (or somebody else) moved the library " + library +
	                                     " since this run looked at it: this run leaves it as it is."),
	          std::string::npos)
	    << mover->getErrorText();
	for(const char* left : {"/before 0.kpxsound", "/before 2.kpxsound"})
	{
		EXPECT_FALSE(existsAt(mine + left)) << left;
		EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(registrationFolder() + left))) << left;
	}
	EXPECT_TRUE(isLinkTo(raced, theirs));
}

// Another run whose view of the library was taken after this move had begun moves on a
// container this move had already moved, from this move's destination to its own. This move
// then has not moved the whole library after all: it says how many another run took, so that it
// never ends well with the library split. A file of no container at one destination makes that
// container go by itself, after the batch of the one before it has ended.
TEST_F(LibraryMoverFaultTest, AContainerAnotherRunMovedOnFromThisMovesDestinationIsCountedAsTaken)
{
	const std::string library = "Moved On";
	for(int i = 0; i < 3; i++)
		write(registrationFolder() + "/on " + std::to_string(i) + ".kpxsound", moved(uint8(0x78 + i), library));
	rescan();
	ASSERT_NE(this->library(library), nullptr);
	const std::string mine = root + "/mine-on", others = root + "/others-on";
	ASSERT_TRUE(HelperFileManager::createDirectory(mine).ok());
	ASSERT_TRUE(HelperFileManager::createDirectory(others).ok());
	writeFile(mine + "/on 1.kpxsound", "no container");
	std::string takenName;
	WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string&, const std::string& to) {
		if(!takenName.empty())
			return;
		for(const auto& entry : std::filesystem::directory_iterator(mine))
		{
			const std::string name = entry.path().filename().string();
			if(entry.path().string() == to || !entry.is_regular_file() || readFile(entry.path().string()) == "no container")
				continue;
			const std::string link = registrationFolder() + "/" + name;
			ASSERT_EQ(::unlink(link.c_str()), 0) << link;
			ASSERT_EQ(::rename(entry.path().c_str(), (others + "/" + name).c_str()), 0);
			ASSERT_EQ(::symlink((others + "/" + name).c_str(), link.c_str()), 0);
			takenName = name;
			return;
		}
	});
	WQD::MoveOptions options;
	options.overwriteWithoutAsking = true;
	auto mover = moveTo(*this->library(library), mine, options);
	WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
	ASSERT_NE(mover, nullptr);
	ASSERT_FALSE(takenName.empty()) << "no container was moved on";
	EXPECT_TRUE(existsAt(others + "/" + takenName));
	EXPECT_NE(mover->getErrorText().find("1 KPX Sound of the library " + library + " was taken by another run"),
	          std::string::npos)
	    << mover->getErrorText();
}

namespace {

// Two movers, each holding its first file move until the other's first one begins: with room for
// one mover at a time the second never begins meanwhile. Where they are meant to overlap the
// wait is for that state, however long a loaded machine takes to start the other; where they
// must not it is the time the other is given to show that it would.
bool moversOverlap(LibraryMoverTest& test, WQDLibrary& first, WQDLibrary& second, const std::string& destination,
                   bool meantToOverlap)
{
	// How many file moves are between their hook and the helper call right now.
	std::atomic<int> inside{0};
	std::atomic<bool> overlapped{false};
	WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string&, const std::string&) {
		inside++;
		auto deadline = std::chrono::steady_clock::now() +
		                (meantToOverlap ? std::chrono::duration_cast<std::chrono::seconds>(StateWait::kNeverAfter) : std::chrono::seconds(4));
		// Once the two have met, neither waits any longer: the second to come finds the first gone.
		while(inside.load() < 2 && !overlapped && std::chrono::steady_clock::now() < deadline)
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
		if(inside.load() >= 2)
			overlapped = true;
		inside--;
	});
	IPtr<FNPath> folder = owned(new FNPath(destination, FPath::kFolder));
	WQD::MoveOptions options;
	auto a = WQD::moveLibrary(first, folder, false, nullptr, options);
	auto b = WQD::moveLibrary(second, folder, false, nullptr, options);
	if(!a || !b)
		return false;
	a->move();
	b->move();
	waitForMover(*a);
	waitForMover(*b);
	WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
	return overlapped.load();
}

} // namespace

TEST_F(LibraryMoverTest, ParallelMovesAsTheOptionSays)
{
	// The count is read once per process: the run with 2 is the same test in a program of its
	// own (below), started with the count in its environment.
	const char* count = std::getenv("SWL_PARALLEL_MOVES");
	if(count)
		WQD::setParallelMoves(std::atoi(count));
	registerAndScan({write("disk/a/a.kpxsound", moved(1, "Alpha")), write("disk/b/b.kpxsound", moved(2, "Beta"))});
	const bool parallel = count && std::atoi(count) > 1;
	bool overlap = moversOverlap(*this, *library("Alpha"), *library("Beta"), root + "/dest", parallel);
	expectRegisteredAt(containersOf(*library("Alpha"))["a.kpxsound"], root + "/dest/a.kpxsound");
	expectRegisteredAt(containersOf(*library("Beta"))["b.kpxsound"], root + "/dest/b.kpxsound");
	if(count)
	{
		EXPECT_EQ(overlap, parallel);
		return;
	}
	EXPECT_FALSE(overlap);

	HelperTest::RunAs how;
	how.environment = {"SWL_PARALLEL_MOVES=2"};
	HelperTest::ClientRun run = runAs(how, {"--gtest_filter=LibraryMoverTest.ParallelMovesAsTheOptionSays"},
	                      WQD::getRealPath("/proc/self/exe"));
	EXPECT_EQ(run.status, 0) << run.output;
	EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
}

TEST_F(LibraryMoverFaultTest, AMoveWhoseAnswerWasLostHappenedAllTheSame)
{
	std::string source = write("disk/strings/s.kpxsound", moved(1));
	registerAndScan({source});
	WQDKPXSound* container = containersOf(*library("Strings"))["s.kpxsound"];
	// In the helper's place: every request is carried out, but the move's result never comes.
	stopLauncher();
	StandInHelper helper([](const HelperRequest& request, HelperReply& reply) {
		reply.method = request.method;
		switch(request.method)
		{
			case HelperMethod::getVersion:
				reply.value = HelperProtocol::kVersionMajor;
				reply.minor = HelperProtocol::kVersionMinor;
				return true;
			case HelperMethod::createFolder:
				reply.success = HelperFileManager::createDirectory(request.path).ok();
				return true;
			case HelperMethod::createLink:
				reply.success = ::symlink(request.path.c_str(), request.secondPath.c_str()) == 0;
				return true;
			case HelperMethod::deleteRodaridFile:
				reply.success = ::unlink(request.path.c_str()) == 0;
				return true;
			case HelperMethod::moveRodaridFile:
			case HelperMethod::moveRodaridFileWithResult:
				reply.moveId = 1;
				return ::rename(request.path.c_str(), request.secondPath.c_str()) == 0 &&
				       request.method == HelperMethod::moveRodaridFile;
			case HelperMethod::performRodaridBatch:
			{
				// A batch with a move is carried out and its answer lost; the links' batch is answered.
				bool holdsMove = false;
				reply.results.clear();
				for(const HelperBatchItem& item : request.items)
				{
					reply.results.push_back(carryOutBatchItem(item));
					holdsMove = holdsMove || item.method == HelperMethod::moveRodaridFile;
				}
				return !holdsMove;
			}
			default:
				return false;
		}
	});
	ASSERT_TRUE(helper.listening());
	auto mover = moveTo(*library("Strings"), root + "/dest");
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	expectRegisteredAt(container, root + "/dest/s.kpxsound");
	EXPECT_FALSE(existsAt(source));
	EXPECT_NE(appLog().find("moveKPXSound OK:" + root + "/dest/s.kpxsound"), std::string::npos) << appLog();
}

TEST_F(LibraryMoverFaultTest, AnOlderFileThatCannotBeTrashedKeepsTheContainerRegisteredWhereItWas)
{
	useSecondVolume();
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a destination that refuses the trash needs a volume of its own";
	std::string source = write("disk/strings/s.kpxsound", moved(1));
	SoundContainer older = moved(1);
	older.version = "0.5";
	std::string existing = write(volume + "/dest/s.kpxsound", older);
	std::string olderBytes = readFile(existing);
	registerAndScan({source});
	WQDKPXSound* container = containersOf(*library("Strings"))["s.kpxsound"];
	ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
	WQD::MoveOptions options;
	options.overwriteWithoutAsking = true;
	auto mover = moveTo(*library("Strings"), volume + "/dest", options);
	::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT, nullptr);
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "Move '" + source + "' to '" + volume + "/dest' failed!\nFile of same name already exists at destination!");
	expectRegisteredAt(container, source);
	EXPECT_EQ(readFile(existing), olderBytes);
}

TEST_F(LibraryMoverFaultTest, WithoutTheHelperTheMoverFinishesAtOnceWithAnError)
{
	std::string source = write("disk/strings/s.kpxsound", moved(1));
	registerAndScan({source});
	WQDLibrary* strings = library("Strings");
	stopLauncher();
	WQD::setHelperLauncherPath(root + "/no-launcher");
	ScriptedAlerts alerts;
	IPtr<FNPath> destination = owned(new FNPath(root + "/dest", FPath::kFolder));
	WQD::LibraryMover mover(*strings, destination, false, nullptr, false);
	mover.move();
	WQD::setHelperLauncherPath(std::string());
	EXPECT_TRUE(mover.isFinished());
	EXPECT_EQ(mover.getErrorText(), "Moving Strings failed!\nThe privileged helper is not available.");
	EXPECT_TRUE(existsAt(source));
}

TEST_F(LibraryMoverTest, ToTheDefaultPlaceAndContainersThatMayNotMove)
{
	SoundContainer fixed = moved(2);
	fixed.permissions = "DenyMove";
	std::string free = write("disk/strings/free.kpxsound", moved(1));
	std::string held = write("disk/strings/held.kpxsound", fixed);
	registerAndScan({free, held});
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));

	// Not movable and elsewhere: it goes to its registration folder, not to the destination.
	auto mover = moveTo(*library("Strings"), root + "/dest");
	ASSERT_NE(mover, nullptr);
	expectRegisteredAt(containers["free.kpxsound"], root + "/dest/free.kpxsound");
	std::string home = registrationFolder() + "/held.kpxsound";
	EXPECT_EQ(containers["held.kpxsound"]->getFileLocation().getFilePath(), home);
	EXPECT_FALSE(isLinkTo(home, held));
	EXPECT_TRUE(containers["held.kpxsound"]->getLinkLocations().empty()) << "it lies in its registration folder";

	// Now in the content folder: it stays; the other goes to its default place as well.
	IPtr<FNPath> none;
	WQD::MoveOptions options;
	mover = WQD::moveLibrary(*library("Strings"), none, true, nullptr, options);
	ASSERT_NE(mover, nullptr);
	mover->move();
	ASSERT_TRUE(waitForMover(*mover));
	EXPECT_EQ(containers["held.kpxsound"]->getFileLocation().getFilePath(), home);
	EXPECT_EQ(containers["free.kpxsound"]->getFileLocation().getFilePath(), registrationFolder() + "/free.kpxsound");
	EXPECT_TRUE(containers["free.kpxsound"]->getLinkLocations().empty());
	EXPECT_FALSE(existsAt(root + "/dest/free.kpxsound"));
}

TEST_F(LibraryMoverTest, SingleContainersToThePlacesAMapGives)
{
	std::string named = write("disk/strings/named.kpxsound", moved(1));
	std::string home = write("disk/strings/home.kpxsound", moved(2));
	std::string unlisted = write("disk/strings/unlisted.kpxsound", moved(3));
	registerAndScan({named, home, unlisted});
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	WQD::NewLocations places{{containers["named.kpxsound"], Core::URI::fromPath(root + "/elsewhere/renamed.kpxsound")},
	                         {containers["home.kpxsound"], Core::URI()}};
	IPtr<FNPath> none;
	WQD::MoveOptions options;
	auto mover = WQD::moveLibrary(*library("Strings"), none, false, &places, options);
	ASSERT_NE(mover, nullptr);
	mover->move();
	ASSERT_TRUE(waitForMover(*mover));
	EXPECT_EQ(mover->getErrorText(), "");
	WQDKPXSound* renamed = containers["named.kpxsound"];
	EXPECT_EQ(renamed->getFileLocation().getFilePath(), root + "/elsewhere/renamed.kpxsound");
	EXPECT_TRUE(isLinkTo(registrationFolder() + "/renamed.kpxsound", root + "/elsewhere/renamed.kpxsound"));
	EXPECT_EQ(containers["home.kpxsound"]->getFileLocation().getFilePath(), registrationFolder() + "/home.kpxsound");
	expectRegisteredAt(containers["unlisted.kpxsound"], unlisted);
	EXPECT_EQ(mover->getBytesDone(), mover->getTotalSize());
}

namespace {

// In the helper's place, carrying out what the mover asks by plain calls; notes the connection
// each file move came over.
class RecordingStandIn
{
public:
	explicit RecordingStandIn(int idleMilliseconds)
	: helper([this](const HelperRequest& request, HelperReply& reply) { return answer(request, reply); }, idleMilliseconds)
	{
	}

	std::set<int> takeMoveConnections()
	{
		std::lock_guard<std::mutex> guard(lock);
		return std::exchange(moveConnections, {});
	}

	StandInHelper helper;

private:
	bool answer(const HelperRequest& request, HelperReply& reply)
	{
		reply.method = request.method;
		switch(request.method)
		{
			case HelperMethod::getVersion:
				reply.value = HelperProtocol::kVersionMajor;
				reply.minor = HelperProtocol::kVersionMinor;
				return true;
			case HelperMethod::createFolder:
				reply.success = HelperFileManager::createDirectory(request.path).ok();
				return true;
			case HelperMethod::createLink:
				reply.success = ::symlink(request.path.c_str(), request.secondPath.c_str()) == 0;
				return true;
			case HelperMethod::deleteRodaridFile:
				reply.success = ::unlink(request.path.c_str()) == 0;
				return true;
			case HelperMethod::moveRodaridFile:
			case HelperMethod::moveRodaridFileWithResult:
			{
				std::lock_guard<std::mutex> guard(lock);
				moveConnections.insert(helper.connections());
				reply.moveId = ::rename(request.path.c_str(), request.secondPath.c_str()) == 0 ? ++lastId : -1;
				reply.value = reply.moveId > 0 ? HelperProtocol::kMoveDone : HelperProtocol::kMoveFailed;
				return true;
			}
			case HelperMethod::getMoveResult:
				reply.value = request.moveId > 0 ? HelperProtocol::kMoveDone : HelperProtocol::kMoveFailed;
				return true;
			case HelperMethod::performRodaridBatch:
			{
				std::lock_guard<std::mutex> guard(lock);
				reply.results.clear();
				for(const HelperBatchItem& item : request.items)
				{
					if(item.method == HelperMethod::moveRodaridFile)
						moveConnections.insert(helper.connections());
					reply.results.push_back(carryOutBatchItem(item));
				}
				return true;
			}
			default:
				return false;
		}
	}

	std::mutex lock;
	std::set<int> moveConnections;
	int64 lastId = 0;
};

} // namespace

TEST_F(LibraryMoverFaultTest, OneConnectionCarriesTheMoveAndOneTheHelperClosedIsOpenedAgain)
{
	std::vector<std::string> files;
	for(uint8 guid = 1; guid <= 3; guid++)
		files.push_back(write("disk/strings/s" + std::to_string(guid) + ".kpxsound", moved(guid)));
	registerAndScan(files);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	stopLauncher();
	RecordingStandIn standIn(1000);
	ASSERT_TRUE(standIn.helper.listening());

	auto mover = moveTo(*library("Strings"), root + "/dest");
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	for(const auto& [name, container] : containers)
		expectRegisteredAt(container, root + "/dest/" + name);
	EXPECT_EQ(standIn.takeMoveConnections().size(), 1u) << "each container was moved over a connection of its own";

	// Before the files' moves go out the stand-in closes the connection for its idle time, as the
	// helper does: the moves go over a new connection instead of failing.
	int closedOn = 0;
	WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string&, const std::string&) {
		if(closedOn)
			return;
		int closed = standIn.helper.closedWhenIdle();
		StateWait::waitUntil([&] { return standIn.helper.closedWhenIdle() != closed; }, std::chrono::milliseconds(5));
		closedOn = standIn.helper.connections();
	});
	mover = moveTo(*library("Strings"), root + "/again");
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	for(const auto& [name, container] : containers)
		expectRegisteredAt(container, root + "/again/" + name);
	std::set<int> again = standIn.takeMoveConnections();
	ASSERT_EQ(again.size(), 1u);
	EXPECT_GT(*again.begin(), closedOn) << "the moves went over the connection the helper had closed";
}

namespace {

// Moves or copies a library of several containers to the second volume while the helper is
// killed as soon as the first copy appears there; then once more with the helper left alone.
class KilledHelperTest : public LibraryMoverFaultTest
{
protected:
	void moveWithTheHelperKilled(bool copy)
	{
		useSecondVolume();
		ASSERT_FALSE(HasFatalFailure());
		std::map<std::string, std::string> bytes;
		std::vector<std::string> files;
		// Large enough that the helper is most likely killed in the middle of the first copy.
		for(uint8 guid = 1; guid <= 4; guid++)
		{
			std::string name = "c" + std::to_string(guid) + ".kpxsound";
			files.push_back(write("disk/strings/" + name, moved(guid, "Strings", 3 << 20)));
			bytes[name] = readFile(files.back());
		}
		registerAndScan(files);
		std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
		std::string destination = volume + "/dest";
		ASSERT_TRUE(HelperFileManager::createDirectory(destination).ok());
		WQD::MoveOptions options;
		options.accessCheck = copy ? 2 : 0;

		int watch = ::inotify_init1(IN_CLOEXEC);
		ASSERT_GE(watch, 0);
		ASSERT_GE(::inotify_add_watch(watch, destination.c_str(), IN_CREATE), 0);
		pid_t killed = -1;
		std::thread killer([&] {
			pollfd entry{watch, POLLIN, 0};
			if(::poll(&entry, 1, 30000) > 0)
			{
				killed = helperPid();
				::kill(killed, SIGKILL);
			}
		});
		auto mover = moveTo(*library("Strings"), destination, options);
		killer.join();
		::close(watch);
		ASSERT_NE(mover, nullptr);
		EXPECT_EQ(mover->isCopy(), copy);
		EXPECT_GT(killed, 0);
		expectEachWholeInOnePlace(containers, bytes, destination, copy);

		// Nothing half-made keeps the next move out.
		mover = moveTo(*library("Strings"), destination, options);
		ASSERT_NE(mover, nullptr);
		EXPECT_EQ(mover->getErrorText(), "");
		for(const auto& [name, container] : containers)
			expectRegisteredAt(container, destination + "/" + name);
		expectEachWholeInOnePlace(containers, bytes, destination, copy);
		EXPECT_EQ(countEntries(destination), containers.size()) << "a temporary copy was left behind";
	}

	// Every container lies whole where the model has it, registered there; a moved one is
	// nowhere else, and nothing lies under its name at the destination unless it is whole.
	void expectEachWholeInOnePlace(const std::map<std::string, WQDKPXSound*>& containers,
	                               const std::map<std::string, std::string>& bytes, const std::string& destination, bool copy)
	{
		for(const auto& [name, container] : containers)
		{
			SCOPED_TRACE(name);
			std::string source = root + "/disk/strings/" + name;
			std::string at = container->getFileLocation().getFilePath();
			expectRegisteredAt(container, at);
			EXPECT_TRUE(readFile(at) == bytes.at(name));
			if(existsAt(destination + "/" + name))
				EXPECT_TRUE(readFile(destination + "/" + name) == bytes.at(name)) << "half-written";
			if(copy)
				EXPECT_TRUE(readFile(source) == bytes.at(name));
			else
				EXPECT_NE(existsAt(source), existsAt(destination + "/" + name)) << "in two places or none";
		}
	}

	static size_t countEntries(const std::string& folder)
	{
		size_t entries = 0;
		if(DIR* listing = ::opendir(folder.c_str()))
		{
			while(dirent* entry = ::readdir(listing))
				entries += std::string(entry->d_name) != "." && std::string(entry->d_name) != "..";
			::closedir(listing);
		}
		return entries;
	}
};

} // namespace

TEST_F(KilledHelperTest, AMoveAcrossVolumesLosesNothing)
{
	moveWithTheHelperKilled(false);
}

TEST_F(KilledHelperTest, ACopyAcrossVolumesLeavesNothingHalfWritten)
{
	moveWithTheHelperKilled(true);
}

TEST_F(LibraryMoverFaultTest, AFullDestinationStopsTheMoveAtOnce)
{
	useSecondVolume(1 << 20);
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a volume that fills up needs a memory file system of its own";
	std::vector<std::string> files;
	std::map<std::string, std::string> bytes;
	for(uint8 guid = 1; guid <= 4; guid++)
	{
		files.push_back(write("disk/strings/c" + std::to_string(guid) + ".kpxsound", moved(guid, "Strings", 400 << 10)));
		bytes[files.back()] = readFile(files.back());
	}
	registerAndScan(files);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	auto mover = moveTo(*library("Strings"), volume + "/dest");
	ASSERT_NE(mover, nullptr);

	std::string error = mover->getErrorText();
	EXPECT_NE(error.find("' failed!\nThe destination is full.\n\n"), std::string::npos) << error;
	int moved = 0;
	for(const auto& [name, container] : containers)
	{
		std::string at = container->getFileLocation().getFilePath();
		expectRegisteredAt(container, at);
		moved += at.rfind(volume, 0) == 0;
		EXPECT_TRUE(readFile(at) == bytes.at(root + "/disk/strings/" + name)) << at;
	}
	EXPECT_GE(moved, 1);
	EXPECT_LE(moved, 2);
	// The failing container was tried once and the ones after it not at all.
	std::string log = helperLog();
	EXPECT_EQ(HelperTest::countOf(log, "Error: 28 "), 1) << log;
	EXPECT_EQ(log.find("(fallback to copy)"), std::string::npos) << log;
	EXPECT_EQ(HelperTest::countOf(appLog(), "moveKPXSound OK:"), moved) << appLog();
	EXPECT_NE(appLog().find("LibraryMover stopped: The destination is full."), std::string::npos) << appLog();
}

// A destination with room for the bytes and none for another file (no inode left) stops the move
// as a full one does, and the error says so rather than pointing at the helper's log.
TEST_F(LibraryMoverFaultTest, ADestinationWithoutFreeInodesStopsTheMoveAndSaysWhy)
{
	// The volume's folder, the destination and two files.
	useSecondVolume(0, 4);
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a volume without free inodes needs a memory file system of its own";
	std::vector<std::string> files;
	for(uint8 guid = 1; guid <= 4; guid++)
		files.push_back(write("disk/strings/c" + std::to_string(guid) + ".kpxsound", moved(guid)));
	registerAndScan(files);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	auto mover = moveTo(*library("Strings"), volume + "/dest");
	ASSERT_NE(mover, nullptr);
	const std::string error = mover->getErrorText();
	const std::string said = "failed!\nThe destination is full: its volume has no room for another file (no free inodes).\n\n";
	EXPECT_NE(error.find(said), std::string::npos) << error;
	EXPECT_EQ(mover->getErrorCause(), WQD::FailureCause::kFull);
	int moved = 0;
	for(const auto& [name, container] : containers)
	{
		const std::string at = container->getFileLocation().getFilePath();
		expectRegisteredAt(container, at);
		moved += at.rfind(volume, 0) == 0;
	}
	EXPECT_EQ(moved, 2) << appLog();
}

namespace {

// In the place of a helper that takes batches: carries out every item by plain calls and counts
// the requests; the batch numbered cutBatch (from 1) is cut off after cutAfterMoves of its moves,
// as a helper that ends then would leave it.
class BatchingStandIn
{
public:
	BatchingStandIn() : helper([this](const HelperRequest& request, HelperReply& reply) { return answer(request, reply); })
	{
		helper.closeUnanswered();
	}

	int cutBatch = 0;
	size_t cutAfterMoves = 0;
	// The batch numbered cutBatch is cut off before its last item instead.
	bool cutBeforeLastItem = false;
	// From the batch after this one on nothing is answered, as after the helper's end for good.
	int goneAfterBatch = 0;
	// The move of this source is answered failed, nothing of it done.
	std::string failedSource;
	// The first move of the batch numbered so (from 1) is answered failed, nothing of it done;
	// failedSource is then set to its source.
	int failedMoveOfBatch = 0;
	std::atomic<int> requests{0};
	std::atomic<int> batches{0};
	// Per batch as it came: whether it held a move (or only links and their removals).
	std::vector<bool> batchesWithMoves;
	// How often a move of each source was asked for.
	std::map<std::string, int> movesAskedOf;
	StandInHelper helper;

private:
	bool answer(const HelperRequest& request, HelperReply& reply)
	{
		requests++;
		if(goneAfterBatch && batches >= goneAfterBatch && request.method != HelperMethod::getVersion)
			return false;
		reply = HelperReply();
		reply.method = request.method;
		switch(request.method)
		{
			case HelperMethod::getVersion:
				reply.value = HelperProtocol::kVersionMajor;
				reply.minor = HelperProtocol::kBatchMinor;
				return true;
			case HelperMethod::createFolder:
				reply.success = HelperFileManager::createDirectory(request.path).ok();
				return true;
			case HelperMethod::deleteRodaridFile:
				reply.success = ::unlink(request.path.c_str()) == 0;
				return true;
			case HelperMethod::performRodaridBatch:
			{
				bool cut = ++batches == cutBatch;
				batchesWithMoves.push_back(std::any_of(request.items.begin(), request.items.end(), [](const HelperBatchItem& item) {
					return item.method == HelperMethod::moveRodaridFile;
				}));
				size_t moves = 0;
				bool failsFirstMove = batches == failedMoveOfBatch;
				for(const HelperBatchItem& item : request.items)
				{
					if(item.method == HelperMethod::moveRodaridFile)
					{
						movesAskedOf[item.path]++;
						if(failsFirstMove)
							failedSource = item.path;
						failsFirstMove = false;
					}
					if(item.method == HelperMethod::moveRodaridFile && cut && !cutBeforeLastItem && moves++ == cutAfterMoves)
						return false;
					if(cut && cutBeforeLastItem && &item == &request.items.back())
						return false;
					if(item.method == HelperMethod::moveRodaridFile && item.path == failedSource)
					{
						HelperBatchResult failure;
						failure.moveId = 1;
						failure.value = HelperProtocol::kMoveFailed;
						reply.results.push_back(failure);
						continue;
					}
					reply.results.push_back(carryOutBatchItem(item));
				}
				return true;
			}
			default:
				return false;
		}
	}
};

} // namespace

TEST_F(LibraryMoverTest, ALibraryMovesWithinOneVolumeInAFewExchangesWithTheHelper)
{
	// More containers than one batch takes.
	std::map<std::string, WQDKPXSound*> containers = scannedStrings(150);
	ASSERT_EQ(containers.size(), 150u);
	stopLauncher();
	BatchingStandIn standIn;
	ASSERT_TRUE(standIn.helper.listening());

	auto mover = moveTo(*library("Strings"), root + "/dest");
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	for(const auto& [name, container] : containers)
		expectRegisteredAt(container, root + "/dest/" + name);
	EXPECT_EQ(standIn.batches.load(), 2) << "two batches, each of old links, renames and new links";
	EXPECT_LE(standIn.requests.load(), 8);
}

// A batch that went as asked lets the next one go out before its answer is handled; one with a
// failed move is handled first (its container registered where it stayed), and the next batch
// goes only then.
TEST_F(LibraryMoverTest, TheNextBatchWaitsForTheHandlingOfABatchWithAFailedMove)
{
	// Three batches of old links, renames and new links.
	std::map<std::string, WQDKPXSound*> containers = scannedStrings(250);
	ASSERT_EQ(containers.size(), 250u);
	stopLauncher();
	BatchingStandIn standIn;
	ASSERT_TRUE(standIn.helper.listening());
	// The first batch's first container: the batches go in the order of the work list.
	standIn.failedSource = root + "/disk/strings/s0.kpxsound";

	auto mover = moveRenamed(*library("Strings"), containers, root + "/dest", "moved ");
	ASSERT_NE(mover, nullptr);
	EXPECT_NE(mover->getErrorText(), "");
	for(const auto& [name, container] : containers)
		expectRegisteredAt(container, name == "s0.kpxsound" ? root + "/disk/strings/" + name : root + "/dest/moved " + name);
	// The moves of three batches, and the failed container's registration right after the first.
	EXPECT_EQ(standIn.batchesWithMoves, (std::vector<bool>{true, false, true, true}));
}

// A failed move in a batch that went out while the one before it was handled (the second of
// three), or in the last one, which went out so too: the failure reaches the user and its
// container is registered where it stayed before the next batch goes; every other container
// moves once and is registered at its new place; and the log tells each batch's containers only
// after the batch before it has ended.
class LibraryMoverSentAheadFailureTest : public LibraryMoverTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(LibraryMoverSentAheadFailureTest, IsHandledBeforeTheNextBatchAndEveryOtherContainerMovesOnce)
{
	const int failingBatch = GetParam();
	std::map<std::string, WQDKPXSound*> containers = scannedStrings(250);
	ASSERT_EQ(containers.size(), 250u);
	stopLauncher();
	BatchingStandIn standIn;
	ASSERT_TRUE(standIn.helper.listening());
	standIn.failedMoveOfBatch = failingBatch;

	auto mover = moveRenamed(*library("Strings"), containers, root + "/dest", "moved ");
	ASSERT_NE(mover, nullptr);
	const std::string failed = standIn.failedSource;
	ASSERT_FALSE(failed.empty());
	EXPECT_EQ(mover->getErrorText().rfind("Move '" + failed + "' to '" + root + "/dest' failed!\n", 0), 0u) << mover->getErrorText();
	for(const auto& [name, container] : containers)
	{
		const std::string source = root + "/disk/strings/" + name;
		expectRegisteredAt(container, source == failed ? source : root + "/dest/moved " + name);
		EXPECT_EQ(standIn.movesAskedOf[source], 1) << name;
	}
	std::vector<bool> expected{true, true, true};
	expected.insert(expected.begin() + failingBatch, false);
	EXPECT_EQ(standIn.batchesWithMoves, expected) << "the failed container's registration right after its batch";

	const std::string log = appLog();
	EXPECT_EQ(HelperTest::countOf(log, "moveKPXSound OK:"), 249) << log;
	EXPECT_EQ(HelperTest::countOf(log, "moveKPXSound FAILED:"), 1) << log;
	// Told, not yet ended: never more than one batch's containers.
	std::istringstream lines(log);
	int told = 0;
	int mostTold = 0;
	for(std::string line; std::getline(lines, line);)
	{
		told += line.find("moveKPXSound:") != std::string::npos ? 1 : 0;
		told -= line.find("moveKPXSound OK:") != std::string::npos || line.find("moveKPXSound FAILED:") != std::string::npos ? 1 : 0;
		mostTold = std::max(mostTold, told);
	}
	EXPECT_EQ(told, 0);
	EXPECT_LE(mostTold, int(HelperProtocol::kMaxBatchItems / 3)) << log;
}

INSTANTIATE_TEST_SUITE_P(SecondOrLastBatch, LibraryMoverSentAheadFailureTest, ::testing::Values(2, 3));

TEST_F(LibraryMoverFaultTest, ABatchCutOffMidWayLeavesEveryContainerWholeInOnePlaceAndRegisteredThere)
{
	std::vector<std::string> files;
	for(int i = 0; i < 6; i++)
		files.push_back(write("disk/strings/s" + std::to_string(i) + ".kpxsound", moved(static_cast<uint8>(i + 1))));
	registerAndScan(files);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	std::map<std::string, std::string> bytes;
	for(const auto& [name, container] : containers)
		bytes[name] = readFile(container->getFileLocation().getFilePath());
	stopLauncher();
	BatchingStandIn standIn;
	ASSERT_TRUE(standIn.helper.listening());
	// The helper ends after the third rename of the first batch, without an answer.
	standIn.cutBatch = 1;
	standIn.cutAfterMoves = 3;

	auto mover = moveTo(*library("Strings"), root + "/dest");
	ASSERT_NE(mover, nullptr);
	EXPECT_NE(mover->getErrorText(), "");
	EXPECT_EQ(expectEachInOnePlace(containers, root + "/disk/strings", root + "/dest", bytes), 3u);

	// Moved again, the rest follows.
	mover = moveTo(*library("Strings"), root + "/dest");
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	for(const auto& [name, container] : containers)
		expectRegisteredAt(container, root + "/dest/" + name);
}

// The second batch goes out while the first one's answer is handled, and the helper ends in its
// midst, or once it answered the first (nothing of the second answered, and no later request
// either): the first batch's containers are registered at the destination, every other one in
// one place and registered there (by the link no batch took, where nothing of it was done), and
// a second move with a helper takes the rest.
struct SentAheadEnd
{
	const char* name;
	int cutBatch;
	size_t cutAfterMoves;
	int goneAfterBatch;
	// Beyond the first batch's: cut off mid-way, three of the second's and the third batch's
	// 80, which go on a new connection.
	size_t alsoArrived;
};

class LibraryMoverSentAheadEndTest : public LibraryMoverFaultTest, public ::testing::WithParamInterface<SentAheadEnd>
{
};

TEST_P(LibraryMoverSentAheadEndTest, LeavesEveryContainerRegistered)
{
	const SentAheadEnd& end = GetParam();
	std::map<std::string, WQDKPXSound*> containers = scannedStrings(250);
	ASSERT_EQ(containers.size(), 250u);
	stopLauncher();
	{
		BatchingStandIn standIn;
		ASSERT_TRUE(standIn.helper.listening());
		standIn.cutBatch = end.cutBatch;
		standIn.cutAfterMoves = end.cutAfterMoves;
		standIn.goneAfterBatch = end.goneAfterBatch;
		auto mover = moveRenamed(*library("Strings"), containers, root + "/dest", "moved ");
		ASSERT_NE(mover, nullptr);
		EXPECT_NE(mover->getErrorText(), "");
		// A batch holds a removal, a rename and a link of each container.
		EXPECT_EQ(expectEachInOnePlace(containers, root + "/disk/strings", root + "/dest", {}, "moved "),
		          HelperProtocol::kMaxBatchItems / 3 + end.alsoArrived);
	}
	BatchingStandIn standIn;
	ASSERT_TRUE(standIn.helper.listening());
	auto mover = moveRenamed(*library("Strings"), containers, root + "/dest", "moved ");
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	for(const auto& [name, container] : containers)
		expectRegisteredAt(container, root + "/dest/moved " + name);
}

INSTANTIATE_TEST_SUITE_P(ABatchCutOffWhileTheOneBeforeIsHandled, LibraryMoverSentAheadEndTest,
                         ::testing::Values(SentAheadEnd{"MidWay", 2, 3, 0, 3 + 80}, SentAheadEnd{"TheHelperGoneForGood", 0, 0, 1, 0}),
                         [](const ::testing::TestParamInfo<SentAheadEnd>& info) { return std::string(info.param.name); });

// The helper ends for good right after a batch's last move, before that container's new link,
// over the connection the move keeps: the container is known at its new place without a link,
// the move fails saying which library is unregistered and where its files lie, and a later
// move there makes the link instead of counting it as in place.
TEST_F(LibraryMoverFaultTest, AContainerMovedJustBeforeTheHelperEndedIsRegisteredByTheNextMoveThere)
{
	std::vector<std::string> files;
	for(int i = 0; i < 3; i++)
		files.push_back(write("disk/strings/s" + std::to_string(i) + ".kpxsound", moved(static_cast<uint8>(i + 1))));
	registerAndScan(files);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*library("Strings"));
	stopLauncher();
	{
		BatchingStandIn standIn;
		ASSERT_TRUE(standIn.helper.listening());
		standIn.cutBatch = 1;
		standIn.cutBeforeLastItem = true;
		standIn.goneAfterBatch = 1;
		auto mover = moveTo(*library("Strings"), root + "/dest");
		ASSERT_NE(mover, nullptr);
		for(const auto& [name, container] : containers)
		{
			EXPECT_EQ(container->getFileLocation().getFilePath(), root + "/dest/" + name);
			EXPECT_EQ(container->getLinkLocations().empty(), name == "s2.kpxsound") << name;
		}
		EXPECT_EQ(mover->getErrorText(), "1 KPX Sound of the library Strings could not be registered where it lies.\nIts "
		                                 "files lie in '" +
		                                     root + "/dest'.");
	}
	restartLauncher({});
	auto mover = moveTo(*library("Strings"), root + "/dest");
	ASSERT_NE(mover, nullptr);
	EXPECT_EQ(mover->getErrorText(), "");
	for(const auto& [name, container] : containers)
		expectRegisteredAt(container, root + "/dest/" + name);
}

