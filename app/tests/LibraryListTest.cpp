// The main window built from the program's skin over a hand-made model: the family groups and
// their pages with the totals, the name filter, the four sort orders, the family switches and
// the page rules, and the values the window publishes.

#include "MainWindowTestSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/values/StringListValue.h"
#include "platform/host/RunLoop.h"
#include "platform/host/tests/support/StateWait.h"

#include <algorithm>
#include <functional>
#include <map>

namespace Quillmark::MainWindowTesting {

class LibraryListTest : public MainWindowTest
{
protected:
	void addFourLibraries()
	{
		addLibrary({"Acme Audio", "Strings", 0, 2, 1100, 1, 300});
		addLibrary({"Acme Audio", "Brass", 1, 1, 5000, 10, 100});
		addLibrary({"Piano Works", "Grand", 9, 1, 3000, 20, 0});
		addLibrary({"Other Maker", "Piano", -1, 1, 2000, 30, 200});
	}
	Binding::Value* value(const char8* name) { return controller->getValue(name); }
	void setPage(int32 page)
	{
		list->setPage(page);
	}
};

TEST_F(LibraryListTest, TheFamilyGroupsAndTheirTotals)
{
	addFourLibraries();
	openWindow();
	// Families outside 0 to 6 belong to group 2.
	EXPECT_EQ(list->getFamilyGroup(0).size(), 1u);
	EXPECT_EQ(list->getFamilyGroup(1).size(), 1u);
	EXPECT_EQ(list->getFamilyGroup(2).size(), 2u);
	EXPECT_EQ(list->getAllRows().size(), 4u);

	struct Case
	{
		int32 page;
		std::vector<std::string> names;
		std::string total;
	};
	const Case cases[] = {
	    {0, {"Strings"}, "2.15 KB in 1 Libraries"},
	    {1, {"Brass"}, "4.88 KB in 1 Libraries"},
	    {2, {"Grand", "Piano"}, "4.88 KB in 2 Libraries"},
	    {7, {"Brass", "Grand", "Piano", "Strings"}, "11.91 KB in 4 Libraries"},
	    {3, {}, "0 Bytes"},
	};
	for(const Case& c : cases)
	{
		setPage(c.page);
		EXPECT_EQ(shownLibraries(), c.names) << c.page;
		EXPECT_EQ(text(list->getValue("Total")), c.total) << c.page;
	}
	// An empty page without a running scan shows its placeholder and the closing line.
	EXPECT_TRUE(list->getPlaceholder());
	EXPECT_EQ(openLines(), 2);
	// Page 8 (and a negative page) is ignored: the page stays.
	setPage(8);
	setPage(-1);
	EXPECT_EQ(list->getPage(), 3);
}

// A window that stays hidden makes no line at all, and its totals are those the lines would show.
TEST_F(LibraryListTest, AHiddenWindowBuildsNoLinesAndKeepsItsTotals)
{
	WQD::ProductInfoListController::hooks().isWindowHidden = [] { return true; };
	addFourLibraries();
	openWindow();
	const std::pair<int32, std::string> pages[] = {
	    {0, "2.15 KB in 1 Libraries"}, {2, "4.88 KB in 2 Libraries"}, {7, "11.91 KB in 4 Libraries"}, {3, "0 Bytes"}};
	for(const auto& [page, total] : pages)
	{
		setPage(page);
		EXPECT_EQ(text(list->getValue("Total")), total) << page;
	}
	for(const auto& row : list->getAllRows())
		EXPECT_EQ(row->getLineView(), nullptr);
	ASSERT_TRUE(list->getListView());
	EXPECT_EQ(list->getListView()->getChildCount(), 0);
}

TEST_F(LibraryListTest, TypingIntoTheFilterShowsMatchingLines)
{
	addFourLibraries();
	openWindow();
	setPage(7);
	auto* filter = castTo<Binding::StringValue>(value("NameFilter"));
	ASSERT_TRUE(filter);
	struct Case
	{
		const char16* text;
		std::vector<std::string> names;
		std::vector<std::string> words;
	};
	const Case cases[] = {
	    // Words split at blanks and tabs; each word may match either the library or the maker.
	    {u" \t piano  \tGRAND ", {"Grand"}, {"piano", "grand"}},
	    {u"piano", {"Grand", "Piano"}, {"piano"}},
	    {u"acme", {"Brass", "Strings"}, {"acme"}},
	    {u"acme piano", {}, {"acme", "piano"}},
	    {u"", {"Brass", "Grand", "Piano", "Strings"}, {}},
	};
	for(const Case& c : cases)
	{
		filter->setStringAndCommit(c.text);
		Testing::deliverDeferred();
		EXPECT_EQ(shownLibraries(), c.names) << WQD::utf8Text(String(c.text));
		EXPECT_EQ(list->getFilterWords(), c.words);
		EXPECT_EQ(value("FilterIsActive")->getValue(), c.words.empty() ? 0 : 1);
	}
	// The reset button clears the filter.
	filter->setStringAndCommit(u"brass");
	Testing::deliverDeferred();
	EXPECT_EQ(shownLibraries().size(), 1u);
	value("ResetFilter")->performEdit(1);
	Testing::deliverDeferred();
	EXPECT_EQ(text(filter), "");
	EXPECT_EQ(value("FilterIsActive")->getValue(), 0);
	EXPECT_EQ(shownLibraries().size(), 4u);
}

TEST_F(LibraryListTest, TheFourSortOrders)
{
	addFourLibraries();
	openWindow();
	setPage(7);
	auto* sort = castTo<Binding::StringListValue>(value("SortMode"));
	ASSERT_TRUE(sort);
	EXPECT_EQ(sort->getCount(), 4);
	// Names are case-sensitive.
	EXPECT_EQ(controller->getValue("sortMode"), nullptr);
	EXPECT_EQ(controller->getValue(""), nullptr);

	// "Grand" shows an issue.
	WQD::ProductInfoController* grand = list->findRowByLibraryName("Grand");
	ASSERT_TRUE(grand);
	grand->getValue("HasIssues")->setValue(1);

	struct Case
	{
		int32 mode;
		std::vector<std::string> names;
	};
	const Case cases[] = {
	    {1, {"Brass", "Grand", "Strings", "Piano"}}, // size: 5000, 3000, 2 × 1100, 2000
	    {2, {"Strings", "Piano", "Brass", "Grand"}}, // newest first; no date last
	    {3, {"Grand", "Brass", "Piano", "Strings"}}, // issues first, then by name
	    {0, {"Brass", "Grand", "Piano", "Strings"}},
	};
	for(const Case& c : cases)
	{
		sort->performEdit(c.mode);
		Testing::deliverDeferred();
		EXPECT_EQ(list->getSortMode(), c.mode);
		EXPECT_EQ(shownLibraries(), c.names) << c.mode;
	}
	// Every family group keeps the order too.
	sort->performEdit(1);
	Testing::deliverDeferred();
	setPage(2);
	EXPECT_EQ(shownLibraries(), (std::vector<std::string>{"Grand", "Piano"}));
}

TEST_F(LibraryListTest, ChangesKeepTheLinesAndStartAtTheTop)
{
	// More lines than the list shows at once.
	for(int32 i = 0; i < 24; i++)
		addLibrary({i % 2 == 0 ? "Acme Audio" : "Other Maker", "Lib " + std::to_string(10 + i), i % 3 == 0 ? 1 : 0, 1,
		            1000 + i, uint8(1 + 2 * i), 0});
	openWindow();
	setPage(7);
	std::map<std::string, UView*> lines;
	for(const auto& row : list->getAllRows())
		lines[row->getLibrary()->getName()] = row->getLineView();
	auto* filter = castTo<Binding::StringValue>(value("NameFilter"));
	UScrollView* scroll = list->getScrollView();
	ASSERT_TRUE(filter && scroll);
	struct Case
	{
		const char8* change;
		std::function<void()> apply;
		size_t shown;
	};
	const Case cases[] = {
	    {"filter", [&] { filter->setStringAndCommit(u"other"); }, 12},
	    {"filter cleared", [&] { filter->setStringAndCommit(u""); }, 24},
	    {"sort", [&] { list->setSortMode(WQD::ProductInfoListController::kSortBySize); }, 24},
	    {"page", [&] { setPage(0); }, 16},
	    {"page of all", [&] { setPage(7); }, 24},
	};
	for(const Case& c : cases)
	{
		scroll->setVScrollPosition(2);
		ASSERT_EQ(scroll->getVScrollPosition(), 2) << c.change;
		c.apply();
		Testing::deliverDeferred();
		EXPECT_EQ(scroll->getVScrollPosition(), 0) << c.change;
		EXPECT_EQ(shownLibraries().size(), c.shown) << c.change;
		// Every row keeps the line it was given, shown or not.
		for(const auto& row : list->getAllRows())
			EXPECT_EQ(row->getLineView(), lines[row->getLibrary()->getName()]) << c.change;
	}
	// The open lines stand one under the other in the order of the page; the others take no room.
	std::vector<std::string> bySize;
	for(int32 i = 23; i >= 0; i--)
		bySize.push_back("Lib " + std::to_string(10 + i));
	EXPECT_EQ(shownLibraries(), bySize);
	int32 top = 0;
	for(const std::string& name : bySize)
	{
		EXPECT_EQ(lines[name]->getFrameRect().top, top) << name;
		top = lines[name]->getFrameRect().bottom;
	}
	EXPECT_EQ(openLines(), 25);
	EXPECT_EQ(list->getListView()->getHeight(), top + 12);
}

TEST_F(LibraryListTest, ShowingAFamilyOpensItsSwitchAndChoosesThePage)
{
	openWindow();
	for(int32 slot = 0; slot < WQD::RodaridManagerViewController::kFamilySwitches; slot++)
	{
		ASSERT_TRUE(controller->getFamilySwitch(slot)) << slot;
		EXPECT_FALSE(controller->getFamilySwitch(slot)->isOpen()) << slot;
	}
	auto* pages = castTo<Binding::IntValue>(value("RodaridPages"));
	ASSERT_TRUE(pages);
	// The skin offers every page of the list.
	EXPECT_EQ(pages->getMax(), 7);
	struct Case
	{
		int32 family;
		int32 pageAfter;
		std::vector<int32> open; // slots open afterwards
	};
	const Case cases[] = {
	    // The first family opens its switch and the all-families switch and becomes the page.
	    {1, 1, {1, 7}},
	    // A higher family whose switch is new while the page's switch is open keeps the page.
	    {3, 1, {1, 3, 7}},
	    // A lower family changes the page.
	    {0, 0, {0, 1, 3, 7}},
	    // Families without a switch of their own only reach the all-families switch: nothing new
	    // opens, so nothing changes.
	    {9, 0, {0, 1, 3, 7}},
	    // An open switch of a higher family keeps the page.
	    {3, 0, {0, 1, 3, 7}},
	};
	for(const Case& c : cases)
	{
		controller->showFamily(c.family);
		Testing::deliverDeferred();
		EXPECT_EQ(pages->getValue(), c.pageAfter) << c.family;
		EXPECT_EQ(list->getPage(), c.pageAfter) << c.family;
		for(int32 slot = 0; slot < WQD::RodaridManagerViewController::kFamilySwitches; slot++)
			EXPECT_EQ(controller->getFamilySwitch(slot)->isOpen(),
			          std::find(c.open.begin(), c.open.end(), slot) != c.open.end())
			    << c.family << " slot " << slot;
	}
	// The open switches stand side by side in the header; the closed ones take no place.
	UView* group = controller->getFamilySwitch(0)->getParent();
	ASSERT_TRUE(group);
	int32 left = 0;
	for(int32 slot : {0, 1, 3, 7})
	{
		Rect frame = controller->getFamilySwitch(slot)->getFrameRect();
		EXPECT_EQ(frame.left, left) << slot;
		EXPECT_GT(frame.getWidth(), 0) << slot;
		left = frame.right;
	}
	EXPECT_EQ(group->getWidth(), left);
	// When the current page's switch is hidden, any family becomes the page.
	controller->getFamilySwitch(0)->close();
	controller->getFamilySwitch(5)->close();
	controller->showFamily(5);
	Testing::deliverDeferred();
	EXPECT_EQ(pages->getValue(), 5);
}

TEST_F(LibraryListTest, RunSettingsTakeTheConfiguredFolder)
{
	openWindow();
	std::string folder = scratch->path() + "/destination";
	std::filesystem::create_directories(folder);
	controller->setDefaultPath(folder);
	Testing::deliverDeferred();
	// The path controller publishes the folder and tells whether it exists.
	auto* chooser = static_cast<IController*>(controller->getObject("PathController"));
	ASSERT_TRUE(chooser);
	EXPECT_EQ(text(chooser->getValue("Path")), folder);
	EXPECT_EQ(chooser->getValue("NotExisting")->getValue(), 0);
	std::unique_ptr<WQD::AppCommands> made(controller->prepareRunSettings(nullptr));
	ASSERT_TRUE(made);
	EXPECT_EQ(made->destination.getFilePath(), folder);
	EXPECT_EQ(made->ask, 1);
	EXPECT_EQ(made->transferMode, WQD::AppCommands::kMove);
	// A destination given already stays, and the ask flag is not touched.
	auto given = std::make_unique<WQD::AppCommands>();
	given->destination = Core::URI::fromPath("/elsewhere");
	given->ask = 0;
	EXPECT_EQ(controller->prepareRunSettings(given.get()), given.get());
	EXPECT_EQ(given->destination.getFilePath(), "/elsewhere");
	EXPECT_EQ(given->ask, 0);
	// A default folder that does not exist gives no destination.
	controller->setDefaultPath(folder + "/gone");
	Testing::deliverDeferred();
	EXPECT_EQ(chooser->getValue("NotExisting")->getValue(), 1);
	std::unique_ptr<WQD::AppCommands> without(controller->prepareRunSettings(nullptr));
	EXPECT_TRUE(without->destination.isEmpty());
	EXPECT_EQ(without->ask, 1);
}

TEST_F(LibraryListTest, TheWindowPublishesItsValuesByExactName)
{
	openWindow();
	for(const char8* name : {"RodaridPages", "SortMode", "NameFilter", "FilterIsActive", "ResetFilter", "RegisterProgress",
	                         "ShowAbout", "SendSupportMail", "ShowOptions"})
		EXPECT_TRUE(controller->getValue(name)) << name;
	EXPECT_EQ(controller->getValue("nameFilter"), nullptr);
	EXPECT_EQ(controller->getObject("ProductInfoListController"), static_cast<FUnknown*>(static_cast<IController*>(list)));
	EXPECT_EQ(controller->getObject("Other"), nullptr);
	for(const char8* name : {"Refresh", "Running", "HasIssues", "ResolveIssues", "OverallProgress", "ShowOverallProgress",
	                         "OverallProgressText", "Total"})
		EXPECT_TRUE(list->getValue(name)) << name;
	EXPECT_EQ(list->getValue("total"), nullptr);
	// The progress line shows only when asked.
	controller->setProgressText(true, "Found: Strings");
	EXPECT_EQ(text(value("RegisterProgress")), "Found: Strings");
	controller->setProgressText(false, "ignored");
	EXPECT_EQ(text(value("RegisterProgress")), "");
	// Without moves the window may close.
	IPtr<FMessage> close = owned(new FMessage("MsgCloseRequest"));
	EXPECT_NE(controller->notify(close), -1);
	EXPECT_TRUE(controller->canClose(true));
}

// A window of many libraries makes the lines of what it shows first and the others pass by pass
// after pauses in which it paints: what it builds before its first paint grows with what it
// shows, not with all it holds. Meanwhile the total counts every library, a row without a line
// looks its picture up with its line, and once all are made the lines stand in the page's order.
TEST_F(LibraryListTest, ManyLibrariesGetTheirLinesPassByPassInTheirOrder)
{
	constexpr int32 kLibraries = 100;
	for(int32 i = 0; i < kLibraries; i++)
		addLibrary({"Acme Audio", "Library " + std::to_string(100 + i), 0, 1, 1000, uint8(i), 0});
	openWindow();
	const size_t firstPass = shownLibraries().size();
	EXPECT_GT(firstPass, 0u);
	EXPECT_LT(firstPass, size_t(kLibraries) / 2);
	EXPECT_TRUE(list->areLinesPending());
	EXPECT_NE(text(list->getValue("Total")).find("in " + std::to_string(kLibraries) + " Libraries"), std::string::npos)
	    << text(list->getValue("Total"));
	size_t waiting = 0;
	for(const auto& row : list->getAllRows())
		if(!row->getLineView())
			waiting += row->isPictureWaiting() && !row->getProductPicture();
	EXPECT_EQ(waiting, size_t(kLibraries) - firstPass);

	EXPECT_EQ(Host::RunLoop::main().runUntil([&] { return !list->areLinesPending(); },
	                                               std::chrono::duration_cast<std::chrono::milliseconds>(StateWait::kNeverAfter)),
	          Host::RunLoop::RunResult::finished);
	std::vector<std::string> expected;
	for(int32 i = 0; i < kLibraries; i++)
		expected.push_back("Library " + std::to_string(100 + i));
	EXPECT_EQ(shownLibraries(), expected);
	for(const auto& row : list->getAllRows())
		EXPECT_TRUE(row->getProductPicture()) << row->getLibrary()->getName();
	EXPECT_NE(text(list->getValue("Total")).find("in " + std::to_string(kLibraries) + " Libraries"), std::string::npos)
	    << text(list->getValue("Total"));
}

// End (or the scroll bar's end) while the passes still make lines: the view keeps its end as
// they come and shows the last library once every line is made, not the one that was last then.
TEST_F(LibraryListTest, TheEndReachedWhileLinesAreMadeReachesTheLastLibrary)
{
	constexpr int32 kLibraries = 250;
	for(int32 i = 0; i < kLibraries; i++)
		addLibrary({"Acme Audio", "Library " + std::to_string(1000 + i), 0, 1, 1000, uint8(i), 0});
	openWindow();
	ASSERT_TRUE(list->areLinesPending());
	UScrollView* scroll = list->getScrollView();
	ASSERT_TRUE(scroll);
	Binding::Value* position = scroll->getVScrollValue();
	ASSERT_TRUE(position);
	ASSERT_GT(position->getMax(), 0);
	// What End does.
	position->setValue(position->getMax());
	EXPECT_EQ(Host::RunLoop::main().runUntil([&] { return !list->areLinesPending(); },
	                                               std::chrono::duration_cast<std::chrono::milliseconds>(StateWait::kNeverAfter)),
	          Host::RunLoop::RunResult::finished);
	EXPECT_EQ(position->getValue(), position->getMax());
	WQD::ProductInfoController* last = list->findRowByLibraryName("Library " + std::to_string(1000 + kLibraries - 1));
	ASSERT_TRUE(last);
	ASSERT_TRUE(last->getLineView());
	// Where the scroll view shows the line: within its client area.
	Testing::deliverDeferred();
	URowColumn* lines = list->getListView();
	const int32 top = lines->getFrameRect().top + last->getLineView()->getFrameRect().top;
	const int32 bottom = lines->getFrameRect().top + last->getLineView()->getFrameRect().bottom;
	EXPECT_GE(top, 0);
	EXPECT_LE(bottom, lines->getParent()->getHeight()) << "the last library's line is not in sight";
}

} // namespace Quillmark::MainWindowTesting
