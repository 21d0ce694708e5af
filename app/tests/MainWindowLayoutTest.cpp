// The main window's layout follows the window: at every size the window takes, the header, the
// list's lines and the footer are laid out for that size at once. The skin's layout gives the
// window its minimum size, and down to it nothing in the header or in a line overlaps and all
// eight page switches show.

#include "MainWindowTestSupport.h"

#include "app/RodaridManagerWindowView.h"
#include "gui/controls/URadioGroup.h"
#include "gui/view/UTexture.h"

#include <vector>

namespace Quillmark::MainWindowTesting {

namespace MainWindowLayoutDetail {

// The first view below the root whose title is the text.
UView* viewTitled(UView* root, const char16* title)
{
	std::vector<UView*> pending{root};
	while(!pending.empty())
	{
		UView* view = pending.back();
		pending.pop_back();
		if(view != root && view->getName().compare(String(title)) == 0)
			return view;
		for(int32 i = view->getChildCount() - 1; i >= 0; i--)
			pending.push_back(view->getChild(i));
	}
	return nullptr;
}

Rect inWindow(const UView* view)
{
	const Rect& client = view->getClientRect();
	Point corner(0, 0);
	view->localToWindow(corner);
	return Rect(corner.x, corner.y, corner.x + client.getWidth(), corner.y + client.getHeight());
}

std::string described(const Rect& rect)
{
	return std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " + std::to_string(rect.right) + "," +
	       std::to_string(rect.bottom);
}

bool overlap(const Rect& a, const Rect& b)
{
	return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The children of the parent that draw something of their own in a row of controls: the
// textures behind them are left out.
std::vector<UView*> controlsOf(UView* parent)
{
	std::vector<UView*> controls;
	for(int32 i = 0; i < parent->getChildCount(); i++)
		if(!castTo<UTextureView>(parent->getChild(i)))
			controls.push_back(parent->getChild(i));
	return controls;
}

} // namespace MainWindowLayoutDetail

using namespace MainWindowLayoutDetail;

class MainWindowLayoutTest : public MainWindowTest
{
protected:
	// The window as the program makes it: the skin's template built into the program's window
	// view, which puts itself into a document window of its own.
	void openProgramWindow()
	{
		makeController();
		view = owned(new WQD::RodaridManagerWindowView);
		ASSERT_EQ(wizard.createView("RodaridManager", controller, view), view.get());
		main = view->setWindowState(UBaseView::kDocument);
		ASSERT_TRUE(main);
		// The scan shows the switch of each family it finds a library of.
		for(const auto& row : list->getAllRows())
			controller->showFamily(row->getLibrary()->getFamilyIndex());
		list->setPage(7);
		Testing::deliverDeferred();
		HeadlessTest::controller->flush();
		platform = platformOf(*main);
		ASSERT_TRUE(platform);
	}
	void TearDown() override
	{
		if(view)
			if(IPtr<UWindow> left = view->setWindowState(UBaseView::kEmbedded))
				left->closeAndRelease();
		main.reset();
		view.reset();
		MainWindowTest::TearDown();
	}
	// One library in each of the seven families, so that every page switch shows.
	void addEveryFamily()
	{
		for(int32 family = 0; family < 7; family++)
			addLibrary({"Acme Audio", "Library " + std::to_string(family), family, 1, 1000, uint8(1 + 2 * family), 0});
	}
	UView* firstLine()
	{
		const auto& rows = list->getAllRows();
		return rows.empty() ? nullptr : rows.front()->getLineView();
	}

	IPtr<WQD::RodaridManagerWindowView> view;
	IPtr<UWindow> main;
	HeadlessTesting::HeadlessWindow* platform = nullptr;
};

// The platform tells of each size as the window manager gives it; nothing more is run before
// the views are looked at.
TEST_F(MainWindowLayoutTest, EveryPartFollowsTheSizeTheWindowHasNow)
{
	addEveryFamily();
	openProgramWindow();
	ASSERT_FALSE(HasFatalFailure());
	UView* about = viewTitled(view, u"About");
	UView* refresh = viewTitled(view, u"Refresh");
	UView* resolve = viewTitled(view, u"Resolve…");
	UView* line = firstLine();
	ASSERT_TRUE(about && refresh && resolve && line);
	UView* move = viewTitled(line, u"Move");
	ASSERT_TRUE(move);
	UScrollView* scroll = list->getScrollView();
	const int32 moveFromListRight = inWindow(scroll).right - inWindow(move).right;

	const std::pair<int32, int32> sizes[] = {{1400, 900}, {940, 400}, {1920, 1061}, {1000, 700}, {1013, 777}};
	for(const auto& [width, height] : sizes)
	{
		SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
		platform->setFrame(40, 30, width, height);
		EXPECT_EQ(view->getFrameRect(), Rect(0, 0, width, height));
		EXPECT_EQ(inWindow(about).right, width - 6);
		EXPECT_EQ(inWindow(refresh), Rect(width - 96, height - 36, width - 6, height - 12));
		EXPECT_EQ(inWindow(resolve).right, width - 100);
		EXPECT_EQ(inWindow(scroll), Rect(0, 56, width, height - 48));
		EXPECT_EQ(inWindow(scroll).right - inWindow(move).right, moveFromListRight)
		    << "the line's buttons stay at the list's right";
	}
}

TEST_F(MainWindowLayoutTest, TheSkinGivesTheMinimumAtWhichNoControlOverlapsAnother)
{
	addEveryFamily();
	openProgramWindow();
	ASSERT_FALSE(HasFatalFailure());
	const Rect limits = main->getSizeConstraints();
	EXPECT_EQ(limits.left, 940);
	EXPECT_EQ(limits.top, 400);
	EXPECT_EQ(main->getClientSize(), Point(1000, 700)) << "the template's size is the default";
	main->setSize(Point(600, 300));
	EXPECT_EQ(main->getClientSize(), Point(940, 400)) << "the window shrinks to its minimum, no further";

	URadioGroup* pages = nullptr;
	for(UView* control : controlsOf(view))
		if(auto* group = castTo<URadioGroup>(control))
			pages = group;
	ASSERT_TRUE(pages);
	for(int32 width : {940, 1000, 1920})
	{
		SCOPED_TRACE(width);
		main->setSize(Point(width, 700));
		ASSERT_EQ(main->getClientSize().x, width);
		// The header's controls side by side, each whole inside the window.
		std::vector<UView*> header;
		for(UView* control : controlsOf(view))
			if(inWindow(control).bottom <= 56)
				header.push_back(control);
		ASSERT_GE(header.size(), 6u);
		for(size_t a = 0; a < header.size(); a++)
		{
			const Rect one = inWindow(header[a]);
			EXPECT_GE(one.left, 0) << described(one);
			EXPECT_LE(one.right, width) << described(one);
			for(size_t b = a + 1; b < header.size(); b++)
				EXPECT_FALSE(overlap(one, inWindow(header[b]))) << described(one) << " and " << described(inWindow(header[b]));
		}
		// Every family's switch is open and lies whole inside its group, which clips it.
		const Rect group = inWindow(pages);
		for(int32 slot = 0; slot < WQD::RodaridManagerViewController::kFamilySwitches; slot++)
		{
			UView* page = controller->getFamilySwitch(slot);
			ASSERT_TRUE(page) << slot;
			EXPECT_TRUE(page->isOpen()) << slot;
			const Rect shown = inWindow(page);
			EXPECT_TRUE(shown.left >= group.left && shown.right <= group.right && shown.getWidth() > 30)
			    << WQD::RodaridManagerViewController::kFamilySwitchNames[slot] << " at " << described(shown) << " in "
			    << described(group);
		}
		// A line's picture, texts, badges, bar and buttons side by side.
		UView* move = firstLine() ? viewTitled(firstLine(), u"Move") : nullptr;
		ASSERT_TRUE(move);
		std::vector<UView*> parts = controlsOf(move->getParent());
		ASSERT_GE(parts.size(), 10u);
		for(size_t a = 0; a < parts.size(); a++)
			for(size_t b = a + 1; b < parts.size(); b++)
				EXPECT_FALSE(overlap(inWindow(parts[a]), inWindow(parts[b])))
				    << described(inWindow(parts[a])) << " and " << described(inWindow(parts[b]));
	}
}

// A page switch is a radio choice: clicked while its page shows, it stays on.
TEST_F(MainWindowLayoutTest, EachPageSwitchTurnsItsPageOnAndStaysOnWhenClickedAgain)
{
	addEveryFamily();
	openProgramWindow();
	ASSERT_FALSE(HasFatalFailure());
	for(int32 slot : {6, 6, 0, 7, 7})
	{
		auto* page = castTo<UControl>(controller->getFamilySwitch(slot));
		ASSERT_TRUE(page) << slot;
		const Rect shown = inWindow(page);
		HeadlessTest::controller->postClick(platform, shown.left + 8, shown.top + 8);
		HeadlessTest::controller->processAll();
		Testing::deliverDeferred();
		EXPECT_EQ(list->getPage(), slot);
		EXPECT_EQ(page->getValue()->getValue(), page->getValue()->getMax()) << slot << " shows on";
	}
}

} // namespace Quillmark::MainWindowTesting
