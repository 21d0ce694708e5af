// Installing content through the real helper: collected files are linked, stamped in the
// install-times file and reported; an update sends the old file to the trash and turns its model
// entry into the new file; containers that newer content declares obsolete are removed, never
// every copy of an archive.

#include "helper/protocol/HelperMessage.h"
#include "library/ContentCollection.h"
#include "library/ContentRegistration.h"
#include "library/InstallTimes.h"
#include "library/WQDStateThreadProgress.h"
#include "support/OperationsFixture.h"
#include "support/ScriptedAlerts.h"

#include "base/ToUtf8String.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/view/UScrollView.h"

#include <atomic>
#include <set>
#include <sys/mount.h>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;
using LibraryFixtures::SoundContainer;

namespace {

// Exercises registering collected containers and clearing out obsolete ones, checking files,
// links, the install-times file, the log and the model together. A typical test writes container
// files below root, collects their folder against the installed model into records, and hands
// those records to registerRodarid. The obsolete tests instead scan the new content into a second
// state and pass both states to removeObsoleteContainers. The tests share the fixture's model,
// which rescan or registerAndScan has to fill before it is used. Where the caller's side is under
// test, CountingProgress or StandInHelper records what is asked of it.
SoundContainer installed(uint8 guid, const std::string& library, const std::string& version = "1.0",
                         std::vector<uint8> replaces = {})
{
	SoundContainer container;
	container.guid = guid;
	container.library = library;
	container.version = version;
	// Holds guid seeds, not names or paths: guid 6 with {5} declares the container of guid 5
	// obsolete.
	container.replaces = std::move(replaces);
	return container;
}

class ContentRegistrationTest : public OperationsModelRoot
{
protected:
	// Collects the folder against the installed model.
	std::vector<WQD::RodaridInfo> collect(const std::string& folder, WQDState& temporary)
	{
		std::vector<WQD::RodaridInfo> records;
		// The call needs somewhere to put this count, but it is dropped; the tests judge by the
		// records alone.
		int32 already = 0;
		WQD::collectRodaridToBeInstalled(temporary, records, already, {Core::URI::fromPath(folder)}, nullptr, *model,
		                                 nullptr, nullptr, 0);
		return records;
	}

	// Reads the file anew on each call, so a test can keep the text from before an operation and
	// compare it with the text afterwards.
	std::string installTimes() { return readFile(WQD::getInstallTimesPath().getText8()); }
};

} // namespace

TEST_F(ContentRegistrationTest, ACollectionIsLinkedStampedAndReported)
{
	rescan();
	std::string first = write("downloads/s1.kpxsound", installed(1, "Strings"));
	std::string second = write("downloads/s2.kpxsound", installed(2, "Strings"));
	std::string brass = write("downloads/b1.kpxsound", installed(3, "Brass"));
	WQDState temporary;
	std::vector<WQD::RodaridInfo> records = collect(root + "/downloads", temporary);
	ASSERT_EQ(records.size(), 3u);

	std::string message;
	EXPECT_EQ(WQD::registerRodarid(*model, nullptr, records, false, message), 3);
	EXPECT_EQ(message, "KPX Sounds registered successfully.");
	// The substring starts at the last slash and keeps it: ".../downloads/s1.kpxsound" gives
	// "/s1.kpxsound", which is appended to the folder as it is.
	for(const std::string& file : {first, second, brass})
		EXPECT_TRUE(isLinkTo(registrationFolder() + file.substr(file.rfind('/')), file)) << file;
	// One line per library, all with one stamp.
	std::string times = installTimes();
	WQD::InstallTimes parsed;
	WQD::parseInstallTimes(times, parsed);
	// Three containers of two libraries make two entries, Strings and Brass. The check is fatal
	// because the next line steps to a second entry.
	ASSERT_EQ(parsed.size(), 2u) << times;
	EXPECT_EQ(parsed.begin()->second, std::next(parsed.begin())->second);
	EXPECT_NE(appLog().find("Register KPX Sounds..."), std::string::npos);

	// Nothing to register: the times are written again all the same, quietly.
	std::vector<WQD::RodaridInfo> none;
	// The success text of the first call is still in here and has to go, or the check for an empty
	// message would fail on it.
	message.clear();
	EXPECT_EQ(WQD::registerRodarid(*model, nullptr, none, true, message), 0);
	EXPECT_EQ(message, "");
	// The text is identical, stamps included, so a write without records keeps the lines of both
	// libraries and does not renew their times.
	EXPECT_EQ(installTimes(), times);
}

TEST_F(ContentRegistrationTest, AnUpdateTrashesTheOldFileAndTheEntryTakesTheNewOne)
{
	std::string old = write("disk/strings/s1.kpxsound", installed(1, "Strings"));
	registerAndScan({old});
	// Indexing the map with a name it lacks yields a null pointer instead of an error, hence the
	// fatal check before entry is used.
	WQDKPXSound* entry = containersOf(*library("Strings"))["s1.kpxsound"];
	ASSERT_NE(entry, nullptr);

	// Same guid seed and file name as the installed container, but another folder and version 2.0.
	// The file name matters later: old and new link share one path.
	std::string update = write("downloads/new/s1.kpxsound", installed(1, "Strings", "2.0"));
	WQDState temporary;
	std::vector<WQD::RodaridInfo> records = collect(root + "/downloads", temporary);
	ASSERT_EQ(records.size(), 1u);
	// This pointer into the installed model is what ties the record to the entry it updates; a
	// brand-new container has no such entry.
	ASSERT_EQ(records[0].existing, entry);
	std::string message;
	EXPECT_EQ(WQD::registerRodarid(*model, nullptr, records, false, message), 1);
	EXPECT_EQ(message, "KPX Sounds registered successfully.");
	EXPECT_FALSE(existsAt(old));
	EXPECT_TRUE(existsAt(trashed("s1.kpxsound")));
	// The record changes during registration: it now remembers where the replaced file was, and
	// its pointer to the installed entry is cleared.
	EXPECT_EQ(records[0].replacedLocation.getFilePath(), old);
	EXPECT_EQ(records[0].existing, nullptr);
	// The same entry, now the new file, filed under its new key.
	EXPECT_EQ(entry->getFileLocation().getFilePath(), update);
	EXPECT_GT(entry->getFileSize(), 0);
	std::string link = registrationFolder() + "/s1.kpxsound";
	EXPECT_TRUE(isLinkTo(link, update));
	// One link, not two: the link to the old file must leave the entry when the new one is added,
	// although both have the same path.
	ASSERT_EQ(entry->getLinkLocations().size(), 1u);
	EXPECT_EQ(entry->getLinkLocations()[0].getFilePath(), link);
	// The key is worked out from the entry's present state, so an entry that was changed in place
	// but left under its former key would not be found here.
	EXPECT_EQ(library("Strings")->findKPXSound(WQDLibrary::keyOf(*entry)), entry);
}

TEST_F(ContentRegistrationTest, AnUpdateInstalledInPlaceIsNotTrashed)
{
	std::string file = write("disk/strings/s1.kpxsound", installed(1, "Strings"));
	registerAndScan({file});
	// Taken before the file is overwritten, so the model still describes version 1.0 while the
	// disk soon holds 2.0.
	WQDKPXSound* entry = containersOf(*library("Strings"))["s1.kpxsound"];
	// The install flow wrote the new version over the installed file.
	write("disk/strings/s1.kpxsound", installed(1, "Strings", "2.0"));
	WQDState temporary;
	std::vector<WQD::RodaridInfo> records = collect(root + "/disk/strings", temporary);
	ASSERT_EQ(records.size(), 1u);
	// The collected folder is the installed one, so the record's file and the file of its existing
	// entry are one and the same path.
	ASSERT_EQ(records[0].existing, entry);
	std::string message;
	EXPECT_EQ(WQD::registerRodarid(*model, nullptr, records, false, message), 1);
	// Sending the old path to the trash, as an ordinary update does, would here take away the new
	// version, the only file there is.
	EXPECT_TRUE(existsAt(file));
	EXPECT_FALSE(existsAt(trashed("s1.kpxsound")));
	EXPECT_TRUE(isLinkTo(registrationFolder() + "/s1.kpxsound", file));
}

TEST_F(ContentRegistrationTest, ObsoleteContainersGoButNeverEveryCopy)
{
	std::string replaced = write("disk/a/old.kpxsound", installed(5, "Old"));
	// Declares its own guid obsolete. Followed literally, that would remove the container because
	// of itself.
	std::string self = write("disk/a/self.kpxsound", installed(8, "Self", "1.0", {8}));
	// Guids 9 and 10 each declare the other obsolete; obeying both would leave neither of the
	// pair.
	std::string p = write("disk/a/p.kpxsound", installed(9, "Pair", "1.0", {10}));
	std::string q = write("disk/a/q.kpxsound", installed(10, "Pair", "1.0", {9}));
	std::string replacer = write("disk/new/new.kpxsound", installed(6, "New", "1.0", {5}));
	registerAndScan({replaced, self, p, q, replacer});
	// Only disk/new is scanned, so this state holds guid 6 and its claim on guid 5, while the
	// installed model holds all five containers.
	WQDState newContent;
	newContent.scanPathLocked(Core::URI::fromPath(root + "/disk/new"), false, nullptr, nullptr);

	std::vector<WQDKPXSound*> obsolete = model->getObsoleteKPXSounds();
	// Of the four guids declared obsolete (5, 8, 9 and 10) just 5 qualifies, because its replacer
	// is another container that stays.
	ASSERT_EQ(obsolete.size(), 1u);
	EXPECT_EQ(obsolete[0]->getFileLocation().getFilePath(), replaced);
	EXPECT_TRUE(WQD::removeObsoleteContainers(*model, newContent, nullptr));
	EXPECT_FALSE(existsAt(replaced));
	EXPECT_TRUE(existsAt(trashed("old.kpxsound")));
	// The link has to go along with the file, or it would be left pointing at nothing.
	EXPECT_FALSE(existsAt(registrationFolder() + "/old.kpxsound"));
	for(const std::string& file : {self, p, q, replacer})
		EXPECT_TRUE(isLinkTo(registrationFolder() + file.substr(file.rfind('/')), file)) << file;
	EXPECT_NE(appLog().find("Removing obsolete containers..."), std::string::npos);

	// New content that replaces nothing removes nothing.
	WQDState plain;
	// False also when there was nothing to do: the new content is empty, so no container is
	// declared obsolete by it.
	EXPECT_FALSE(WQD::removeObsoleteContainers(*model, plain, nullptr));
}

// An obsolete container that cannot go (its volume is mounted read-only) keeps only itself: the
// ones after it go all the same, and the clean-up answers that not all went.
TEST_F(ContentRegistrationTest, AnObsoleteContainerThatCannotGoKeepsNoOtherOne)
{
	useSecondVolume();
	// A fatal assertion inside a called function returns from that function only, so the test has
	// to ask for itself whether the set-up failed.
	ASSERT_FALSE(HasFatalFailure());
	if(kind != VolumeKind::kPrivateMount)
		GTEST_SKIP() << "a container that cannot be trashed needs a volume of its own to mount read-only";
	const std::string locked = write(volume + "/a/old-a.kpxsound", installed(5, "A Old"));
	const std::string free = write("disk/b/old-b.kpxsound", installed(7, "B Old"));
	// One replacer declares both old containers obsolete, so a single clean-up meets the one that
	// fails and the one that can go.
	const std::string replacer = write("disk/new/new.kpxsound", installed(6, "New", "1.0", {5, 7}));
	registerAndScan({locked, free, replacer});
	WQDState newContent;
	newContent.scanPathLocked(Core::URI::fromPath(root + "/disk/new"), false, nullptr, nullptr);
	std::vector<WQDKPXSound*> obsolete = model->getObsoleteKPXSounds();
	ASSERT_EQ(obsolete.size(), 2u);
	// The order carries the test: with the failing container last, a clean-up that gave up at the
	// first failure would pass as well.
	ASSERT_EQ(obsolete[0]->getFileLocation().getFilePath(), locked) << "the one that fails comes first";
	// Made read-only only now, because writing the container onto this volume needed write access.
	ASSERT_EQ(::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

	// One container went and one did not, and the answer is still false: true is not given for a
	// partial clean-up.
	EXPECT_FALSE(WQD::removeObsoleteContainers(*model, newContent, nullptr));
	::mount(nullptr, volume.c_str(), nullptr, MS_REMOUNT, nullptr);
	EXPECT_TRUE(existsAt(locked));
	EXPECT_FALSE(existsAt(free));
	EXPECT_TRUE(existsAt(trashed("old-b.kpxsound")));
	EXPECT_FALSE(existsAt(registrationFolder() + "/old-b.kpxsound"));
	EXPECT_TRUE(isLinkTo(registrationFolder() + "/new.kpxsound", replacer));
}

TEST_F(ContentRegistrationTest, WhenEveryLinkFailsTheReportListsThemAndNoSuccessIsClaimed)
{
	rescan();
	write("downloads/s1.kpxsound", installed(1, "Strings"));
	write("downloads/s2.kpxsound", installed(2, "Strings"));
	// An ordinary file takes the path where the registration folder belongs, so the folder cannot
	// be made and every link inside it fails.
	writeFile(registrationFolder(), "in the way");
	WQDState temporary;
	std::vector<WQD::RodaridInfo> records = collect(root + "/downloads", temporary);
	std::string message;
	std::vector<WQD::ReportSection> report;
	// The result is 2 although no link was made, so it must not be read as the number of
	// successes; failures show in the report and in the empty message.
	EXPECT_EQ(WQD::registerRodarid(*model, nullptr, records, false, message, &report), 2);
	EXPECT_EQ(message, "");
	ASSERT_EQ(report.size(), 2u);
	EXPECT_EQ(report[0].title, "Cannot create the following folders:");
	EXPECT_EQ(report[0].items, std::vector<std::string>{"KPX Sound - Acme Audio"});
	EXPECT_EQ(report[1].title, "Cannot register the following KPX Sounds:");
	// The extra parentheses are needed because the preprocessor would otherwise split the macro's
	// arguments at the comma between the braces.
	EXPECT_EQ(report[1].items, (std::vector<std::string>{"s1", "s2"}));
	// The obstacle is reported, not cleared away: the file keeps its content.
	EXPECT_EQ(readFile(registrationFolder()), "in the way");
}

TEST_F(ContentRegistrationTest, WithoutAReportTheFailuresAreShownInAnAlert)
{
	rescan();
	write("downloads/s1.kpxsound", installed(1, "Strings"));
	writeFile(registrationFolder(), "in the way");
	WQDState temporary;
	std::vector<WQD::RodaridInfo> records = collect(root + "/downloads", temporary);
	// Has to exist before the registration runs, since the alert is raised during that call.
	ScriptedAlerts alerts;
	std::string message;
	// The same failure as with a report, but with no report argument the sections have to reach
	// the user through the alert. The result again counts the record that failed.
	EXPECT_EQ(WQD::registerRodarid(*model, nullptr, records, false, message), 1);
	std::vector<ShownAlert> shown = alerts.alerts();
	ASSERT_EQ(shown.size(), 1u);
	EXPECT_EQ(shown[0].kind, Alert::kCritical);
	EXPECT_EQ(shown[0].message, "Registration failed: 1 of 1 KPX Sounds could not be registered: the registration folder '" +
	                                registrationFolder() + "' cannot be made: a file is in its place.");
	// The sections, in a scrolling column below the message: each title, then its items.
	auto* scroll = castTo<UScrollView>(CmObject::fromUnknown(shown[0].accessory));
	// The cast gives null when the accessory is of another kind, so the test stops here instead of
	// following a null pointer.
	ASSERT_NE(scroll, nullptr);
	UView* column = scroll->getClientView();
	ASSERT_NE(column, nullptr);
	std::vector<std::string> lines;
	// Children that are not text displays are passed over, so only the order and wording of the
	// text lines are pinned down.
	for(int32 index = 0; index < column->getChildCount(); index++)
		if(auto* line = castTo<UTextDisplay>(column->getChild(index)))
		{
			String text;
			line->getText(text);
			lines.push_back(toUtf8String(text));
		}
	EXPECT_EQ(lines, (std::vector<std::string>{"Cannot create the following folders:", "  - KPX Sound - Acme Audio",
	                                            "Cannot register the following KPX Sounds:", "  - s1"}));
	const Rect size = scroll->getFrameRect();
	EXPECT_GE(size.getHeight(), 60);
	EXPECT_GT(size.getWidth(), 0);
}

namespace {

// Counts what the registration asks of the scan's progress object.
class CountingProgress : public WQDStateThreadProgress
{
public:
	void reportItem(WQDKPXSound*) override {}
	void takeReportedItems(std::vector<WQDKPXSound*>&) override {}
	bool start() override
	{
		// Only counts; no scan runs, so the tests can see how often a restart was requested.
		starts++;
		return true;
	}
	bool isCancelled() override { return false; }
	void lockItems() override {}
	void unlockItems() override {}
	bool isRunning() override { return false; }
	// Goes up here and down in unlockResults, so 0 at the end means that no lock on the results
	// was left held.
	void lockResults() override { held++; }
	void unlockResults() override { held--; }

	int starts = 0;
	int held = 0;
};

} // namespace

TEST_F(ContentRegistrationTest, TheScanStartsAgainAfterwards)
{
	rescan();
	write("downloads/s1.kpxsound", installed(1, "Strings"));
	WQDState temporary;
	std::vector<WQD::RodaridInfo> records = collect(root + "/downloads", temporary);
	CountingProgress progress;
	std::string message;
	EXPECT_EQ(WQD::registerRodarid(*model, &progress, records, true, message), 1);
	// One restart, even though this registration ran with the quiet flag set.
	EXPECT_EQ(progress.starts, 1);

	std::string replaced = write("disk/old/old.kpxsound", installed(5, "Old"));
	std::string replacer = write("disk/new/new.kpxsound", installed(6, "New", "1.0", {5}));
	registerAndScan({replaced, replacer});
	WQDState newContent;
	newContent.scanPathLocked(Core::URI::fromPath(root + "/disk/new"), false, nullptr, nullptr);
	EXPECT_TRUE(WQD::removeObsoleteContainers(*model, newContent, &progress));
	EXPECT_EQ(progress.held, 0);
	// The counter runs on through both halves of the test: one start from the registration and one
	// from the clean-up.
	EXPECT_EQ(progress.starts, 2);
	EXPECT_FALSE(existsAt(replaced));
}

// New containers are linked in batches over one connection; when a batch's answer never comes
// (the helper ended after making part of it), each link is asked for on its own and every
// container ends registered, those the helper linked before it went quiet included.
TEST_F(ContentRegistrationTest, NewContainersAreLinkedInBatchesAndAnUnansweredBatchIsFinishedOneByOne)
{
	rescan();
	stopLauncher();
	// Atomic because the handler changes these counters while the test's own thread is still
	// inside registerRodarid.
	std::atomic<int> requests{0};
	std::atomic<int> batches{0};
	std::atomic<bool> cutFirstBatch{false};
	StandInHelper helper([&](const HelperRequest& request, HelperReply& reply) {
		requests++;
		// Starts from an empty reply so that no result of an earlier request is carried into this
		// one.
		reply = HelperReply();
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
				// Really makes the link, and fails when the path is already taken. A link made
				// before a batch was cut therefore gets no success if it is asked for again, and
				// its container must still end up registered.
				reply.success = ::symlink(request.path.c_str(), request.secondPath.c_str()) == 0;
				return true;
			case HelperMethod::writeInstallTimesFile:
				// Claims success without writing anything; this test does not look at the install
				// times.
				reply.success = true;
				return true;
			case HelperMethod::performRodaridBatch:
			{
				for(size_t i = 0; i < request.items.size(); i++)
				{
					// With 20 items the cut comes at index 10, after links 0 to 9 exist on disk.
					// The test on batches limits it to the first batch of a case.
					if(cutFirstBatch && batches == 0 && i == request.items.size() / 2)
					{
						// Counted here because the return skips the count after the loop; it also
						// keeps a later batch from being cut.
						batches++;
						// False leaves the request without an answer, so the results gathered so
						// far are lost to the caller although the links were made.
						return false;
					}
					HelperBatchResult result;
					result.method = request.items[i].method;
					// The symlink call is reached only for link items; an item of another kind
					// makes nothing and is reported as failed.
					result.success = request.items[i].method == HelperMethod::createLink &&
					                 ::symlink(request.items[i].path.c_str(), request.items[i].secondPath.c_str()) == 0;
					reply.results.push_back(result);
				}
				batches++;
				return true;
			}
			default:
				return false;
		}
	});
	helper.closeUnanswered();
	ASSERT_TRUE(helper.listening());

	struct Case
	{
		const char* folder;
		uint8 guid;
		int containers;
		bool cut;
		// Batch requests expected, a cut one included. The 1 of the cut case means that no second
		// batch is tried after the first goes unanswered.
		int batches;
		// An upper bound: 10 for 300 containers rules out one request each, while 30 for 20 leaves
		// room for asking singly after the cut.
		int mostRequests;
	};
	// More containers than one batch takes; a batch cut off half-way.
	for(const Case& each : {Case{"many", 1, 300, false, 2, 10}, Case{"cut", 2, 20, true, 1, 30}})
	{
		SCOPED_TRACE(each.folder);
		// The handler outlives each case, so its counters start afresh; unless batches is 0 again,
		// the cut of the second case would never happen.
		requests = 0;
		batches = 0;
		cutFirstBatch = each.cut;
		std::vector<std::string> files;
		for(int i = 0; i < each.containers; i++)
		{
			SoundContainer container = installed(each.guid, each.folder);
			// All containers of a case share one guid seed, so the serial, counted from 1, is what
			// tells them apart.
			container.serial = static_cast<uint32>(i + 1);
			files.push_back(write(std::string("downloads/") + each.folder + "/" + each.folder + std::to_string(i) + ".kpxsound", container));
		}
		WQDState temporary;
		std::vector<WQD::RodaridInfo> records = collect(root + "/downloads/" + each.folder, temporary);
		ASSERT_EQ(records.size(), files.size());
		WQD::RefusedRecords refused;
		std::string message;
		// The helper serves both cases and its count keeps growing, so only the difference belongs
		// to this registration.
		const int connectionsBefore = helper.connections();
		EXPECT_EQ(WQD::registerRodarid(*model, nullptr, records, false, message, nullptr, &refused), each.containers);
		EXPECT_EQ(message, "KPX Sounds registered successfully.");
		// The helper's version is asked over the registration's connection; only a batch cut
		// off needs another.
		EXPECT_EQ(helper.connections() - connectionsBefore, each.cut ? 2 : 1);
		// Empty in the cut case too: neither a lost answer nor a link that already exists may
		// count as a refusal.
		EXPECT_TRUE(refused.empty());
		for(const std::string& file : files)
			EXPECT_TRUE(isLinkTo(registrationFolder() + file.substr(file.rfind('/')), file)) << file;
		EXPECT_EQ(batches.load(), each.batches);
		EXPECT_LE(requests.load(), each.mostRequests);
	}
}
