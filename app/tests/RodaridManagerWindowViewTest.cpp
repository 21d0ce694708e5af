// The main window's root view: over more libraries than the list shows, the arrow, page, Home
// and End keys scroll the list; Tab and Shift-Tab walk every control in reading order. The keys
// reach the program through the controller's key dispatch.

#include "MainWindowTestSupport.h"

#include "app/RodaridManagerWindowView.h"
#include "base/values/Value.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/menus/UKeyCode.h"

#include <algorithm>

namespace Quillmark::MainWindowTesting {

class RodaridManagerWindowViewTest : public MainWindowTest
{
protected:
	// The controller and the main window's root view over the libraries added.
	IPtr<WQD::RodaridManagerWindowView> makeRootView()
	{
		makeController();
		return MainWindowTest::makeRootView();
	}
};

TEST_F(RodaridManagerWindowViewTest, TheListScrollsByTheArrowPageHomeAndEndKeys)
{
	for(int32 i = 0; i < 20; i++)
		addLibrary({"Acme Audio", "Library " + std::to_string(10 + i), 0, 1, 1000, uint8(1 + 2 * i), 0});
	IPtr<WQD::RodaridManagerWindowView> main = makeRootView();
	ASSERT_TRUE(main);
	list->setPage(7);
	IPtr<UWindow> window = main->setWindowState(UBaseView::kDocument);
	Testing::deliverDeferred();
	HeadlessTest::controller->flush();
	ASSERT_TRUE(window);
	ASSERT_EQ(desktop->getActiveWindow(), window.get());
	Binding::Value* position = list->getScrollView()->getVScrollValue();
	ASSERT_TRUE(position);
	ASSERT_GT(position->getMax(), 0);

	const struct
	{
		const char* name;
		UKeyCode key;
		int32 expected; // -1: somewhere strictly between the ends
	} keys[] = {
	    {"End", UKeyCode(0, 9, 0), position->getMax()},
	    {"Home", UKeyCode(0, 10, 0), 0},
	    {"Down", UKeyCode(0, UKeyCode::kDownArrow, 0), -1},
	    {"Up", UKeyCode(0, UKeyCode::kUpArrow, 0), 0},
	    {"Page Down", UKeyCode(0, UKeyCode::kPageDown, 0), -1},
	    {"Page Up", UKeyCode(0, UKeyCode::kPageUp, 0), 0},
	};
	for(const auto& entry : keys)
	{
		EXPECT_TRUE(UController::instance().keyDown(entry.key)) << entry.name;
		if(entry.expected >= 0)
			EXPECT_EQ(position->getValue(), entry.expected) << entry.name;
		else
			EXPECT_TRUE(position->getValue() > 0 && position->getValue() < position->getMax()) << entry.name;
	}
	// With a modifier the key is not the list's.
	EXPECT_FALSE(main->scrollListByKey(UKeyCode(0, 9, UKeyCode::kShift)));
	EXPECT_EQ(position->getValue(), 0);
	// The lines go while their containers are still there.
	if(window->removeView(main))
		main->release();
	window->close();
	main = nullptr;
}

namespace {

// A control as a user names it: its title, else the title of the native control whose plug
// view it is, else its kind.
std::string focusName(UView* view)
{
	if(!view)
		return "(none)";
	if(!view->getName().isEmpty())
		return WQD::utf8Text(view->getName());
	if(UView* host = view->getParent(); host && host->isTypeOf("UPlatformControl") && !host->getName().isEmpty())
		return WQD::utf8Text(host->getName());
	return view->isA();
}

} // namespace

TEST_F(RodaridManagerWindowViewTest, TabAndShiftTabWalkEveryControlInReadingOrder)
{
	for(int32 family = 0; family < 7; family++)
		addLibrary({"Acme Audio", "Library " + std::to_string(10 + family), family, 1, 1000, uint8(1 + 2 * family), 0});
	IPtr<WQD::RodaridManagerWindowView> main = makeRootView();
	ASSERT_TRUE(main);
	// As the scan does when it finds each family's content, and when it ends.
	for(int32 family = 0; family < 7; family++)
		controller->showFamily(family);
	for(const auto& row : list->getAllRows())
		row->setEnabled(true);
	IPtr<UWindow> window = main->setWindowState(UBaseView::kDocument);
	Testing::deliverDeferred();
	HeadlessTest::controller->flush();
	ASSERT_TRUE(window);

	// The header from left to right, the line of the page's one library, then the footer, where
	// "Resolve…" waits for issues (there are none) and is passed by.
	const std::vector<std::string> order = {
	    "UTextEdit", "Clear",  "Instruments", "Expansions", "Other", "Sounds",   "Synths",  "Effects", "Kits",
	    "All",       "UOptionMenu", "About",  "UBitmapCheckBox", "Move", "Delete", "Details", "Refresh"};
	std::vector<std::string> forward;
	for(size_t step = 0; step <= order.size(); step++)
	{
		EXPECT_TRUE(UController::instance().keyDown(UKeyCode(0, UKeyCode::kTab, 0))) << step;
		forward.push_back(focusName(desktop->getDesktopFocusView()));
	}
	std::vector<std::string> wrapped = order;
	wrapped.push_back(order.front());
	EXPECT_EQ(forward, wrapped);

	std::vector<std::string> backward;
	for(size_t step = 0; step < order.size(); step++)
	{
		EXPECT_TRUE(UController::instance().keyDown(UKeyCode(0, UKeyCode::kTab, UKeyCode::kShift))) << step;
		backward.push_back(focusName(desktop->getDesktopFocusView()));
	}
	std::vector<std::string> reversed(order.rbegin(), order.rend());
	EXPECT_EQ(backward, reversed);

	// Greyed out while it has the focus, a native button gives it up, and Tab passes it by.
	UView* deleteButton = window->findDeepestFirstViewIf(
	    [](const UView* view) { return view->isTypeOf("UPlatformControl") && WQD::utf8Text(view->getName()) == "Delete"; });
	auto* control = castTo<UControl>(deleteButton);
	ASSERT_TRUE(control);
	for(size_t step = 0; step < order.size() && focusName(desktop->getDesktopFocusView()) != "Delete"; step++)
		UController::instance().keyDown(UKeyCode(0, UKeyCode::kTab, 0));
	ASSERT_EQ(focusName(desktop->getDesktopFocusView()), "Delete");
	control->getValue()->setEnabled(false);
	Testing::deliverDeferred();
	EXPECT_EQ(window->getFocusView(), nullptr) << "its ring stays";
	std::vector<std::string> enabled = order;
	enabled.erase(std::find(enabled.begin(), enabled.end(), "Delete"));
	std::rotate(enabled.begin(), std::find(enabled.begin(), enabled.end(), "Details"), enabled.end());
	std::vector<std::string> skipping;
	for(size_t step = 0; step < enabled.size(); step++)
	{
		EXPECT_TRUE(UController::instance().keyDown(UKeyCode(0, UKeyCode::kTab, 0))) << step;
		skipping.push_back(focusName(desktop->getDesktopFocusView()));
	}
	EXPECT_EQ(skipping, enabled);

	if(window->removeView(main))
		main->release();
	window->close();
	main = nullptr;
}

// Space presses the focused button and toggles the focused check box, as Return does and as in
// every GTK program; in the filter field it is a space.
TEST_F(RodaridManagerWindowViewTest, SpacePressesTheFocusedButtonAndTogglesTheFocusedCheckBox)
{
	addLibrary({"Acme Audio", "Library 10", 0, 1, 1000, 1, 0});
	IPtr<WQD::RodaridManagerWindowView> main = makeRootView();
	ASSERT_TRUE(main);
	controller->showFamily(0);
	for(const auto& row : list->getAllRows())
		row->setEnabled(true);
	IPtr<UWindow> window = main->setWindowState(UBaseView::kDocument);
	Testing::deliverDeferred();
	HeadlessTest::controller->flush();
	ASSERT_TRUE(window);
	auto focusOn = [&](const std::string& name) {
		for(int32 step = 0; step < 40 && focusName(desktop->getDesktopFocusView()) != name; step++)
			UController::instance().keyDown(UKeyCode(0, UKeyCode::kTab, 0));
		return focusName(desktop->getDesktopFocusView()) == name;
	};
	const UKeyCode space(u' ', UKeyCode::kSpace, 0);
	auto* filter = castTo<Binding::StringValue>(controller->getValue("NameFilter"));
	ASSERT_TRUE(filter);

	filter->setString(u"Library");
	ASSERT_TRUE(focusOn("Clear"));
	EXPECT_TRUE(UController::instance().keyDown(space));
	Testing::deliverDeferred();
	EXPECT_TRUE(filter->getText().isEmpty()) << "Space pressed Clear";

	Binding::Value* details = list->findRowByLibraryName("Library 10")->getValue("Details");
	ASSERT_TRUE(focusOn("Details"));
	EXPECT_TRUE(UController::instance().keyDown(space));
	EXPECT_EQ(details->getValue(), 1) << "Space ticked Details";
	EXPECT_TRUE(UController::instance().keyDown(space));
	EXPECT_EQ(details->getValue(), 0) << "Space cleared Details";

	if(window->removeView(main))
		main->release();
	window->close();
	main = nullptr;
}

} // namespace Quillmark::MainWindowTesting
