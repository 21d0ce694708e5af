// Library and container rows: the containers that get lines, the texts of a container line,
// the explanation an issue button gives and the repair it offers, bursts of container changes
// collapsing into one row update, removed container rows, and the weak hold of posted jobs.

#include "MainWindowTestSupport.h"

#include "app/ContainerFileSystemAdapter.h"
#include "app/KPXSoundInfoController.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"

#include <functional>
#include <map>

namespace Quillmark::MainWindowTesting {

class LibraryRowsTest : public MainWindowTest
{
protected:
	// The first container of the library; null without one.
	static WQDKPXSound* firstContainer(WQDLibrary* library)
	{
		WQDKPXSound* container = nullptr;
		if(library)
			library->forEachKPXSoundMutable([&](WQDKPXSound* each) {
				container = each;
				return true;
			});
		return container;
	}
};

// Counts the update messages the row receives.
class CountingRow : public WQD::ProductInfoController
{
public:
	using ProductInfoController::ProductInfoController;
	int32 notify(FMessage* message) override
	{
		if(message && message->nameEquals(kInfoUpdateMessage))
			infoUpdates++;
		if(message && message->nameEquals(kIssueUpdateMessage))
			issueUpdates++;
		return ProductInfoController::notify(message);
	}
	int32 infoUpdates = 0;
	int32 issueUpdates = 0;
};

void deliverMessages(int32 passes)
{
	for(int32 i = 0; i < passes; i++)
		if(FMessenger* messenger = FMessenger::instance())
			messenger->deliverMessages();
}

TEST_F(LibraryRowsTest, HiddenContainersWithoutIssuesAndEmptyOnesGetNoLines)
{
	WQDLibrary* library = addLibrary({"Acme Audio", "Strings", 0, 3, 100, 1, 0});
	std::vector<WQDKPXSound*> containers;
	library->forEachKPXSoundMutable([&](WQDKPXSound* container) {
		containers.push_back(container);
		return false;
	});
	ASSERT_EQ(containers.size(), 3u);
	containers[0]->setHidden(true);
	containers[1]->setFileSize(0);
	containers[2]->setHidden(true);
	containers[2]->setDuplicateText("Strings duplicates another copy");
	containers[2]->setDenyRemove(true);
	openWindow();
	WQD::ProductInfoController* row = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(row);
	// Only the hidden container with an issue is listed; it forbids removing.
	ASSERT_EQ(row->getContainerRows().size(), 1u);
	EXPECT_EQ(row->getContainerRows().front()->getKPXSound(), containers[2]);
	row->setEnabled(true);
	EXPECT_TRUE(row->getValue("Move")->isEnabled());
	EXPECT_FALSE(row->getValue("Delete")->isEnabled());
	// "InstallDate" is empty for an unknown time, and the default picture shows.
	EXPECT_EQ(text(row->getValue("InstallDate")), "");
	EXPECT_TRUE(row->getProductPicture());
	EXPECT_TRUE(row->getPictureView());
	// A container handed twice is listed once.
	row->addKPXSound(containers[2]);
	EXPECT_EQ(row->getContainerRows().size(), 1u);
}

TEST_F(LibraryRowsTest, AContainerLineShowsItsTexts)
{
	addLibrary({"Acme Audio", "Strings", 0, 1, 2048, 1, 0});
	openWindow();
	WQD::ProductInfoController* row = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(row);
	ASSERT_EQ(row->getContainerRows().size(), 1u);
	WQD::KPXSoundInfoController* line = row->getContainerRows().front();
	EXPECT_EQ(text(line->getValue("Version")), "v1");
	EXPECT_EQ(text(line->getValue("Name")), "");
	EXPECT_EQ(text(line->getValue("FileSize")), "2.00 KB");
	EXPECT_NE(text(line->getValue("Path")).find("/part0.kpxsound"), std::string::npos);
	EXPECT_EQ(line->getValue("HasIssues")->getValue(), 0);
	EXPECT_FALSE(line->getValue("ShowIssues")->isEnabled());
	EXPECT_EQ(line->getValue("name"), nullptr);

	struct Case
	{
		std::string stamp;
		std::string shown;
	};
	const Case dates[] = {
	    {"2024-03-05T10:20:30Z", "2024-03-05 10:20:30 "},
	    {"", std::string(20, ' ')},
	    {"2024-03-05", "2024-03-05          "},
	    {"2024-03-05T10:20:30Z+more", "2024-03-05 10:20:30 +more"},
	};
	for(const Case& c : dates)
		EXPECT_EQ(WQD::KPXSoundInfoController::displayDate(c.stamp), c.shown) << c.stamp;
}

// The issue pass, which goes over every line, shows each change of a line's container that no
// notice told (a move, a new size, version, stamp or name), and leaves the other texts as they are.
TEST_F(LibraryRowsTest, TheIssuePassShowsEachChangeOfALinesContainer)
{
	WQDLibrary* library = addLibrary({"Acme Audio", "Strings", 0, 1, 2048, 1, 0});
	ASSERT_TRUE(library);
	WQDKPXSound* container = firstContainer(library);
	ASSERT_TRUE(container);
	openWindow();
	WQD::ProductInfoController* row = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(row);
	ASSERT_EQ(row->getContainerRows().size(), 1u);
	WQD::KPXSoundInfoController* line = row->getContainerRows().front();
	const std::string moved = scratch->path() + "/content/Acme Audio/Strings/moved.kpxsound";
	auto changeInfo = [&](QuMedia::ArchiveInfo::Field field, const char* value) {
		QuMedia::ArchiveInfo info = container->getArchiveInfo();
		info.set(field, String(value));
		container->setArchiveInfo(info);
	};
	struct Case
	{
		const char* what;
		std::function<void()> change;
		const char* value;
		std::string shown;
	};
	const Case cases[] = {
	    {"moved",
	     [&] {
		     const std::string from = container->getFileLocation().getFilePath();
		     ASSERT_EQ(std::rename(from.c_str(), moved.c_str()), 0) << from;
		     container->setFileLocation(Core::URI::fromPath(moved));
	     },
	     "Path", moved},
	    {"size", [&] { container->setFileSize(4096); }, "FileSize", "4.00 KB"},
	    {"version", [&] { changeInfo(QuMedia::ArchiveInfo::kVersion, "2"); }, "Version", "v2"},
	    {"stamp", [&] { changeInfo(QuMedia::ArchiveInfo::kCreationDateTime, "2025-01-02T03:04:05Z"); }, "Date",
	     "2025-01-02 03:04:05 "},
	    {"name", [&] { container->setLongName("Grand"); }, "Name", "Grand"},
	};
	std::map<std::string, std::string> expected;
	for(const char* value : {"Path", "FileSize", "Version", "Date", "Name"})
		expected[value] = text(line->getValue(value));
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		c.change();
		row->updateIssues();
		ASSERT_EQ(row->getContainerRows().size(), 1u);
		expected[c.value] = c.shown;
		for(const auto& [value, shown] : expected)
			EXPECT_EQ(text(line->getValue(value.c_str())), shown) << value;
	}
}

// Names that are no UTF-8 show as the alerts show them, their odd bytes as U+FFFD: the library's
// name in its row, and its container's path and issue in the container's line, before and after
// the container moves.
TEST_F(LibraryRowsTest, NamesInNoEncodingShowWithTheirOddBytesReplaced)
{
	WQDLibrary* library = addLibrary({"Acme Audio", "Caf\xe9", 0, 1, 100, 1, 0});
	ASSERT_TRUE(library);
	WQDKPXSound* container = firstContainer(library);
	ASSERT_TRUE(container);
	const std::string folder = scratch->path() + "/content/Acme Audio/Caf\xe9";
	const std::string shownFolder = scratch->path() + "/content/Acme Audio/Caf\xEF\xBF\xBD";
	auto moveTo = [&](const std::string& name) {
		const std::string from = container->getFileLocation().getFilePath();
		ASSERT_EQ(std::rename(from.c_str(), (folder + "/" + name).c_str()), 0) << from;
		container->setFileLocation(Core::URI::fromPath(folder + "/" + name));
		container->setDuplicateText("'" + folder + "/" + name + "' duplicates another copy");
	};
	moveTo("Caf\xe9 part 0.kpxsound");
	openWindow();
	WQD::ProductInfoController* row = list->findRowByLibraryName("Caf\xe9");
	ASSERT_TRUE(row);
	EXPECT_EQ(text(row->getValue("LibraryName")), "Caf\xEF\xBF\xBD");
	ASSERT_EQ(row->getContainerRows().size(), 1u);
	WQD::KPXSoundInfoController* line = row->getContainerRows().front();
	EXPECT_EQ(text(line->getValue("Path")), shownFolder + "/Caf\xEF\xBF\xBD part 0.kpxsound");
	EXPECT_EQ(text(line->getValue("Issues")), "'" + shownFolder + "/Caf\xEF\xBF\xBD part 0.kpxsound' duplicates another copy");

	moveTo("\xff\xfe moved.kpxsound");
	container->broadcastChange();
	EXPECT_EQ(text(line->getValue("Path")), shownFolder + "/\xEF\xBF\xBD\xEF\xBF\xBD moved.kpxsound");
	EXPECT_EQ(text(line->getValue("Issues")),
	          "'" + shownFolder + "/\xEF\xBF\xBD\xEF\xBF\xBD moved.kpxsound' duplicates another copy");
}

TEST_F(LibraryRowsTest, TheIssueButtonExplainsAndOffersTheRepair)
{
	addLibrary({"Acme Audio", "Strings", 0, 1, 100, 1, 0});
	openWindow();
	WQD::ProductInfoController* row = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(row);
	WQD::KPXSoundInfoController* line = row->getContainerRows().front();
	WQDKPXSound* container = line->getKPXSound();

	struct Case
	{
		std::string duplicateText;
		std::string misplacedText;
		std::string pressed;
		std::vector<std::string> buttons;
		uint32 actions;
		bool mentionsReinstall;
	};
	const Case cases[] = {
	    // A broken registration is explained even when the text names a duplicate too.
	    {"Strings duplicates another copy", "The registration is broken", "", {}, 0, true},
	    {"Strings duplicates another copy", "", "Cancel", {"Remove Duplicates", "Cancel"}, 0, false},
	    {"Strings duplicates another copy", "", "Remove Duplicates", {"Remove Duplicates", "Cancel"}, 1, false},
	    {"", "The registration is not optimized", "Optimize Registrations", {"Optimize Registrations", "Cancel"}, 2, false},
	    {"Something else entirely", "", "", {}, 0, false},
	};
	for(const Case& c : cases)
	{
		list->setResolveActions(0, Core::URI());
		container->setDuplicateText(c.duplicateText);
		container->setMisplacedText(c.misplacedText);
		line->updateValues();
		EXPECT_EQ(line->getValue("HasIssues")->getValue(), 1);
		WindowAlerts alerts;
		alerts.then(c.pressed);
		line->getValue("ShowIssues")->setValue(1);
		line->update(static_cast<Binding::Value*>(line->getValue("ShowIssues")), 1);
		line->getValue("ShowIssues")->setValue(0);
		ASSERT_EQ(alerts.shown.size(), 1u) << c.duplicateText;
		EXPECT_EQ(alerts.shown[0].buttons, c.buttons) << c.duplicateText;
		EXPECT_EQ(alerts.shown[0].message.find("Try reinstalling the library.") != std::string::npos, c.mentionsReinstall);
		EXPECT_EQ(list->getResolveActions(), c.actions) << c.duplicateText;
	}
}

// The tooltips of the badge views that a value shows, below the given view.
std::vector<std::string> badgeTips(UView* view, Binding::Value* value)
{
	std::vector<std::string> tips;
	std::vector<UView*> pending{view};
	while(view && !pending.empty())
	{
		UView* next = pending.back();
		pending.pop_back();
		if(auto* badge = castTo<WQD::DisabledView>(next); badge && badge->getControllingValue() == value)
			tips.push_back(WQD::utf8Text(badge->getTooltipText()));
		for(int32 index = 0; index < next->getChildCount(); index++)
			pending.push_back(next->getChild(index));
	}
	return tips;
}

// Each badge names the issues it stands for: the library's the texts of its containers' issues,
// the container line's its container's (also on lines made as the details open after the issues
// were judged), the scattered badge what scattered means.
TEST_F(LibraryRowsTest, TheBadgesTellTheirIssuesInTheirTooltips)
{
	addLibrary({"Acme Audio", "Strings", 0, 2, 100, 1, 0});
	openWindow();
	list->setPage(7);
	WQD::ProductInfoController* row = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(row && row->getLineView());
	WQD::KPXSoundInfoController* first = row->getContainerRows().front();
	WQD::KPXSoundInfoController* second = row->getContainerRows().back();
	first->getKPXSound()->setDuplicateText("Part 0 duplicates another copy");
	second->getKPXSound()->setMisplacedText("The registration is not optimized");
	row->updateIssues();
	row->getValue("Details")->performEdit(1);
	EXPECT_EQ(badgeTips(row->getLineView(), row->getValue("HasIssues")),
	          std::vector<std::string>{"Part 0 duplicates another copy\nThe registration is not optimized"});
	EXPECT_EQ(badgeTips(row->getContainerList(), first->getValue("HasIssues")),
	          std::vector<std::string>{"Part 0 duplicates another copy"});
	EXPECT_EQ(badgeTips(row->getContainerList(), second->getValue("HasIssues")),
	          std::vector<std::string>{"The registration is not optimized"});
	const std::vector<std::string> scattered = badgeTips(row->getLineView(), row->getValue("IsScattered"));
	ASSERT_EQ(scattered.size(), 1u);
	EXPECT_NE(scattered[0].find("more than one folder"), std::string::npos);
}

TEST_F(LibraryRowsTest, ABurstOfContainerChangesGivesOneRowUpdate)
{
	WQDLibrary* library = addLibrary({"Acme Audio", "Strings", 0, 1, 100, 1, 0});
	IPtr<CountingRow> row = owned(new CountingRow(nullptr));
	row->setLibrary(*library);
	ASSERT_EQ(row->getContainerRows().size(), 1u);
	WQDKPXSound* container = row->getContainerRows().front()->getKPXSound();
	deliverMessages(200);
	row->infoUpdates = 0;
	for(int32 i = 0; i < 10; i++)
		container->broadcastChange();
	deliverMessages(200);
	EXPECT_EQ(row->infoUpdates, 1);
	// An issue that appears is told once as well.
	container->setDuplicateText("Strings duplicates another copy");
	for(int32 i = 0; i < 10; i++)
		container->broadcastChange();
	deliverMessages(200);
	EXPECT_EQ(row->issueUpdates, 1);
}

TEST_F(LibraryRowsTest, RemovedContainerRowsAndPendingWork)
{
	WQDLibrary* library = addLibrary({"Acme Audio", "Strings", 0, 3, 100, 1, 0});
	IPtr<CountingRow> row = owned(new CountingRow(nullptr));
	row->setLibrary(*library);
	ASSERT_EQ(row->getContainerRows().size(), 3u);
	std::vector<WQD::KPXSoundInfoController*> before;
	for(const auto& entry : row->getContainerRows())
		before.push_back(entry);
	WQDKPXSound* removedContainer = before[0]->getKPXSound();
	WQDKPXSound* shownContainer = before[1]->getKPXSound();
	// The last row fills the place of the removed first one.
	row->notifyRemove(before[0]);
	ASSERT_EQ(row->getContainerRows().size(), 2u);
	EXPECT_EQ(row->getContainerRows()[0].get(), before[2]);
	EXPECT_EQ(row->getContainerRows()[1].get(), before[1]);
	// A removed container handed again gets a row again; one still shown gets no second.
	row->addKPXSound(shownContainer);
	EXPECT_EQ(row->getContainerRows().size(), 2u);
	row->addKPXSound(removedContainer);
	ASSERT_EQ(row->getContainerRows().size(), 3u);
	EXPECT_EQ(row->getContainerRows()[2]->getKPXSound(), removedContainer);
	row->addKPXSound(removedContainer);
	EXPECT_EQ(row->getContainerRows().size(), 3u);
	// A row destroyed with messages queued for it is never reached by them.
	row->getContainerRows()[0]->getKPXSound()->broadcastChange();
	row.reset();
	deliverMessages(200);
}

TEST_F(LibraryRowsTest, TheContainerAdapterStaysInsideItsContainer)
{
	for(const char8* path : {"/.AppData/Quillmark/LibraryInfo/a.png", "LibraryInfo/a.png"})
		EXPECT_TRUE(WQD::ContainerFileSystemAdapter::isSafeEntryPath(path)) << path;
	for(const char8* path : {"", "/../outside.png", "/a/../../b.png", "/a//b.png", "/a/./b.png", "..", "/a\\..\\b", "/a/"})
		EXPECT_FALSE(WQD::ContainerFileSystemAdapter::isSafeEntryPath(path)) << path;
}

} // namespace Quillmark::MainWindowTesting
