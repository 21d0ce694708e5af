// What a window tells besides its controller's messages: the platform event handler hears of
// windows coming, going, moving and sizing and of the mouse over them (and may take a press),
// the controller hears of a new size, a right click offers the view's context menu, and text in
// the scheme's fixed-width roles is drawn with the desktop's fixed-width font.
#include "WindowTestSupport.h"

#include "base/CmPoint.h"
#include "gui/menus/UMenu.h"
#include "gui/views/ULabel.h"
#include "gui/views/ViewContextMenu.h"
#include "gui/window/IWindow.h"
#include "platform/headless/HeadlessMenus.h"
#include "platform/headless/PngWriter.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/IWindowPeer.h"

#include <cstdlib>

namespace Quillmark::WindowTesting {
namespace {

using UI::Platform::MouseEventRecord;
using UI::Platform::Headless::HeadlessMenu;
using UI::Platform::Headless::HeadlessMenuFactory;

// Adds its items to a "ContextMenu" and answers as told; logs the presses it gets.
class MenuView : public UView
{
public:
	MenuView(const Rect& frame, std::u16string item, int32 answer = 0)
	: UView(frame, nullptr), item(std::move(item)), answer(answer)
	{
	}
	int32 notify(FMessage* message) override
	{
		if(!message->nameEquals("ContextMenu"))
			return UView::notify(message);
		heard++;
		if(Point* where = getCmPointAttribute(message, "Where"))
			lastWhere = *where;
		if(!item.empty())
			if(UMenu* menu = menuFromInterface(message->getUnknown("Menu")))
				menu->addCommandItem(item.c_str(), 1, this);
		return answer;
	}
	bool onMouseDown(const Point&) override
	{
		presses++;
		return true;
	}
	std::u16string item;
	int32 answer;
	int32 heard = 0;
	int32 presses = 0;
	Point lastWhere;
};

class WindowNoticesTest : public WindowCoreTest
{
protected:
	void TearDown() override
	{
		controller->setTakesWindowClicks(false);
		WindowCoreTest::TearDown();
	}
	// The notices since the last call about this window, others marked.
	std::vector<std::string> notices(UWindow& window)
	{
		std::vector<std::string> out;
		for(const auto& notice : controller->getWindowNotices())
			if(notice.what != "over" || out.empty() || out.back() != "over")
				out.push_back(notice.window == window.getWindowFace() ? notice.what : notice.what + " (other)");
		controller->clearWindowNotices();
		return out;
	}
	static bool has(const std::vector<std::string>& list, const char* what)
	{
		return std::find(list.begin(), list.end(), what) != list.end();
	}
	HeadlessMenuFactory& menus()
	{
		return *static_cast<HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	}
	void mouse(UWindow& window, int32 kind, double x, double y, uint16 buttons)
	{
		controller->postMouse(platformOf(window), kind, x, y, buttons, 0);
		controller->processAll();
	}
};

} // namespace

TEST_F(WindowNoticesTest, TheEventHandlerHearsOfWindowsComingGoingMovingAndSizing)
{
	IPtr<CountedWindow> window = makeWindow(Rect(100, 100, 300, 250));
	IPtr<RecordingController> recorder = owned(new RecordingController);
	Point oldSize(-1, -1);
	recorder->onMessage = [&oldSize](FMessage* message) {
		if(message->nameEquals("MsgWindowSized"))
			if(Point* size = getCmPointAttribute(message, "OldSize"))
				oldSize = *size;
	};
	window->setController(recorder);
	controller->clearWindowNotices();

	ASSERT_TRUE(window->open());
	std::vector<std::string> heard = notices(*window);
	ASSERT_FALSE(heard.empty());
	EXPECT_EQ(heard.front(), "created");
	// Hidden and shown again: no second creation.
	window->close();
	window->open();
	EXPECT_FALSE(has(notices(*window), "created"));

	window->setPosition({150, 160});
	heard = notices(*window);
	EXPECT_TRUE(has(heard, "moved"));
	EXPECT_FALSE(has(heard, "sized"));
	EXPECT_EQ(recorder->count("MsgWindowSized"), 0);

	const Point before = window->getSize();
	window->setSize({before.x + 50, before.y + 30});
	heard = notices(*window);
	EXPECT_TRUE(has(heard, "sized"));
	EXPECT_EQ(recorder->count("MsgWindowSized"), 1);
	EXPECT_EQ(oldSize, before);

	window->closeWindow();
	heard = notices(*window);
	ASSERT_FALSE(heard.empty());
	EXPECT_EQ(heard.back(), "gone");
	window->setController(nullptr);
}

TEST_F(WindowNoticesTest, TheEventHandlerHearsTheMouseAndMayTakeAPress)
{
	IPtr<CountedWindow> window = makeWindow(Rect(100, 100, 300, 250));
	ASSERT_TRUE(window->open());
	auto* view = new MenuView(Rect(0, 0, 200, 150), u"");
	window->addView(view);
	controller->clearWindowNotices();

	mouse(*window, MouseEventRecord::kMove, 20, 20, 0);
	EXPECT_EQ(notices(*window), std::vector<std::string>{"over"});
	mouse(*window, MouseEventRecord::kDown, 20, 20, 1);
	mouse(*window, MouseEventRecord::kUp, 20, 20, 0);
	EXPECT_EQ(view->presses, 1) << "offered to the handler, which did not take it";
	std::vector<std::string> heard = notices(*window);
	EXPECT_TRUE(has(heard, "click"));

	controller->setTakesWindowClicks(true);
	mouse(*window, MouseEventRecord::kDown, 20, 20, 1);
	mouse(*window, MouseEventRecord::kUp, 20, 20, 0);
	EXPECT_EQ(view->presses, 1) << "a press the handler takes reaches nobody else";
	controller->setTakesWindowClicks(false);

	controller->clearWindowNotices();
	mouse(*window, MouseEventRecord::kLeave, 20, 20, 0);
	EXPECT_TRUE(has(notices(*window), "left"));
	window->closeAndRelease();
}

TEST_F(WindowNoticesTest, ARightClickOffersTheContextMenuTheViewsFill)
{
	IPtr<CountedWindow> window = makeWindow(Rect(100, 100, 400, 300));
	ASSERT_TRUE(window->open());
	auto* outer = new MenuView(Rect(0, 0, 300, 200), u"Outer item");
	window->addView(outer);
	auto* inner = new MenuView(Rect(20, 30, 120, 130), u"Inner item");
	outer->addView(inner);

	struct Case
	{
		const char* name;
		std::u16string innerItem;
		int32 innerAnswer;
		int32 outerAnswer;
		std::vector<std::u16string> titles; // what the popup showed; empty: no popup
	};
	const Case cases[] = {
	    // The view's items first, then its parent's, set apart.
	    {"both add", u"Inner item", 0, 0, {u"Inner item", u"-", u"Outer item"}},
	    // A refusal further up suppresses the items below too.
	    {"outer refuses", u"Inner item", 0, -1, {}},
	    // A view that handles the click ends the walk: its parent adds nothing.
	    {"inner handles", u"Inner item", 1, 0, {u"Inner item"}},
	    // Handled without items: nothing shows.
	    {"inner handles, no items", u"", 1, 0, {}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		inner->item = c.innerItem;
		inner->answer = c.innerAnswer;
		outer->answer = c.outerAnswer;
		std::vector<std::u16string> shown;
		if(!c.titles.empty())
			menus().answerPopup([&](HeadlessMenu& menu) {
				for(const HeadlessMenu::Item& item : menu.getItems())
					if(!(item.flags & UI::Platform::MenuItemInfo::kHidden))
						shown.push_back(item.isSeparator() ? u"-" : item.title);
			});
		const size_t popupsBefore = menus().getPopups().size();
		mouse(*window, MouseEventRecord::kDown, 50, 60, 4);
		mouse(*window, MouseEventRecord::kUp, 50, 60, 0);
		EXPECT_EQ(menus().getPopups().size() - popupsBefore, c.titles.empty() ? 0u : 1u);
		EXPECT_EQ(shown, c.titles);
		// The point reaches each view in its own coordinates.
		EXPECT_EQ(inner->lastWhere, Point(30, 30));
	}
	window->closeAndRelease();
}

TEST_F(WindowNoticesTest, ContextMenusNeedAViewAndItems)
{
	bool handled = false;
	EXPECT_EQ(buildViewContextMenu(nullptr, nullptr, handled), nullptr);
	EXPECT_FALSE(popupViewContextMenu(nullptr, true));
	IPtr<CountedWindow> window = makeWindow(Rect(100, 100, 400, 300));
	ASSERT_TRUE(window->open());
	auto* silent = new MenuView(Rect(0, 0, 100, 100), u"");
	window->addView(silent);
	// Nobody adds an item: no menu shows and the click is not handled.
	EXPECT_FALSE(popupViewContextMenu(silent, false));
	EXPECT_EQ(silent->heard, 1);
	EXPECT_TRUE(menus().getPopups().empty());
	// The preparation sees the message before the views.
	bool prepared = false;
	IPtr<UMenu> menu = owned(buildViewContextMenu(silent, nullptr, handled, [&](FMessage& message) {
		prepared = message.getUnknown("BaseView") != nullptr && message.getUnknown("Window") != nullptr;
	}));
	EXPECT_TRUE(prepared);
	ASSERT_TRUE(menu);
	EXPECT_EQ(menu->countItems(), 0);
	EXPECT_FALSE(handled);
	window->closeAndRelease();
}

TEST_F(WindowNoticesTest, FixedWidthRolesDrawWithTheDesktopsFixedWidthFont)
{
	IPtr<CountedWindow> window = makeWindow(Rect(100, 100, 260, 140));
	window->setBackgroundColor(GTK::Color(0xFFFFFFFFu));
	for(const char* role : {"monospaced", "smallmonospaced"})
	{
		SCOPED_TRACE(role);
		const int32 index = UScheme::findFontIndex(role);
		ASSERT_GE(index, 0);
		UScheme* scheme = window->getScheme();
		ASSERT_EQ(scheme->getFont(index).getName().compare(String(u"Monaco")), 0);
		auto* label = new ULabel(Rect(0, 0, 160, 40), u"MMMMMMMM", 0, 0);
		label->setFontRole(index, GTK::Color(0xFF000000u), 0);
		window->addView(label);
		ASSERT_TRUE(window->open());
		HeadlessTesting::HeadlessWindow* platform = platformOf(*window);
		ASSERT_NE(platform, nullptr);
		window->invalidRect(window->getClientBounds());
		platform->flush();
		int32 dark = 0;
		for(double y = 0.5; y < 40; y += 1)
			for(double x = 0.5; x < 160; x += 1)
				dark += (platform->pixelAt(x, y) & 0x00FF0000u) < 0x00800000u;
		EXPECT_GT(dark, 40) << "the text shows";
		if(const char* folder = std::getenv("SHELFWRIGHT_PICTURES"))
		{
			IPtr<Graphics::IPlatformBitmap> picture = platform->capture();
			UI::Platform::Headless::PngWriter::write(picture, std::string(folder) + "/" + role + ".png");
		}
		window->removeView(label);
		label->release();
	}
	window->closeAndRelease();
}

} // namespace Quillmark::WindowTesting
