// The action part of view context menus: the submenu threshold, group separators, vetoes, the
// nearer view's action winning a shared name, items of views that are gone, and views that
// take their parent out of the tree while the menu is filled.

#include "gui/tests/ViewTestSupport.h"

#include "base/FMessage.h"
#include "gui/menus/ActionGroupRegistry.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/views/ViewContextMenu.h"
#include "ui/context/IAction.h"

#include <string>
#include <vector>

namespace Quillmark::ViewTesting {

namespace ContextMenuTesting {

// Builds context menus for small view trees and checks which actions end up in them, in what
// order, and which views are asked on the way up. Tests hang logging actions on views through the
// fixture, call the menu builder with a child view, then compare the flattened item titles or
// select items and read the log. The actions write to a log that the fixture owns, so views and
// menus made in a test body go before it does. The submenu threshold and the group registry
// outlive a test, so whatever changes them puts them back.
class LoggedAction : public Core::ReferenceImpl<UI::IAction>
{
public:
	LoggedAction(std::vector<std::string>& log, std::string name, std::u16string title)
	: log(log), name(std::move(name)), title(std::move(title))
	{
	}
	bool isEnabled() override { return enabled; }
	bool isVisible() override { return visible; }
	void getTitle(String& text) override { text = title.c_str(); }
	tresult perform() override
	{
		log.push_back(name);
		return ResultOk;
	}
	std::vector<std::string>& log;
	std::string name;
	std::u16string title;
	bool enabled = true;
	bool visible = true;
};

// Answers "ContextMenu" as told; may run something while it hears it.
class AnsweringView : public UView
{
public:
	AnsweringView(int32 answer = 0) : UView(Rect(0, 0, 50, 50), nullptr), answer(answer) {}
	int32 notify(FMessage* message) override
	{
		if(!message->nameEquals("ContextMenu"))
			return UView::notify(message);
		// The callback runs before the answer is read, so a callback that takes views out of the
		// tree must leave this view alive until notify returns.
		if(onHear)
			onHear();
		return answer;
	}
	int32 answer;
	std::function<void()> onHear;
};

// The titles of the menu's items, "-" for separators, "[title]" for a submenu.
std::vector<std::u16string> titlesOf(UMenu* menu)
{
	// Hidden items are skipped first, so the result holds just what a user would see. A separator
	// is written as "-" even if it has a title, and a missing title becomes an empty string.
	std::vector<std::u16string> titles;
	for(const IPtr<UMenuItem>& item : menu->getItems())
	{
		if(item->isHidden())
			continue;
		const char16* text = item->getTitle().text16();
		std::u16string title = text ? text : u"";
		if(item->isSeparator())
			title = u"-";
		else if(item->getSubMenu())
			title = u"[" + title + u"]";
		titles.push_back(title);
	}
	return titles;
}

class ContextMenuTest : public ViewTest
{
protected:
	void TearDown() override
	{
		// The registry is process-wide: a group left behind would change the sorting in later
		// tests. A null group takes the entry back.
		for(const char* name : registered)
			UI::ActionGroupRegistry::instance().setGroup(String(name), nullptr);
		ViewTest::TearDown();
	}
	// An action on the view under the name, with its group text when one is given.
	LoggedAction* addAction(UView* view, const char* name, const char16* title, const char* group = nullptr)
	{
		// The text is converted to multi-byte before text8 reads it. The log entry is the view's
		// name, a colon and the action name: "child" with "Edit|Copy" logs "child:Edit|Copy". A
		// view without a name gives just ":Edit|Copy".
		String label(view->getName());
		label.toMultiByte();
		auto* action = new LoggedAction(log, std::string(label.text8() ? label.text8() : "") + ":" + name, title);
		view->setAction(0, name, action);
		// From here the view's reference keeps the action alive. The returned pointer is borrowed,
		// for setting flags such as visible before the menu is built.
		action->release();
		if(group)
		{
			UI::ActionGroupRegistry::instance().setGroup(String(name), group);
			// Keeps the pointer, not a copy, so the name must last until TearDown; string literals
			// do.
			registered.push_back(name);
		}
		return action;
	}
	static UMenuItem* itemTitled(UMenu* menu, const char16* title)
	{
		for(const IPtr<UMenuItem>& item : menu->getItems())
			if(item->getTitle().text16() && std::u16string(item->getTitle().text16()) == title)
				return item.get();
		return nullptr;
	}

	std::vector<std::string> log;
	std::vector<const char*> registered;
};

} // namespace ContextMenuTesting

using namespace ContextMenuTesting;

TEST_F(ContextMenuTest, SevenActionItemsGoIntoASubmenuSixStay)
{
	const char* names[] = {"A|1", "A|2", "A|3", "A|4", "A|5", "A|6", "A|7"};
	for(int32 count : {6, 7})
	{
		// A fresh view for each count, so the second round has exactly seven actions and not six
		// plus seven.
		IPtr<UView> view = owned(new UView(Rect(0, 0, 10, 10), u"v"));
		for(int32 i = 0; i < count; i++)
			addAction(view, names[i], u"item");
		bool handled = false;
		IPtr<UMenu> menu = owned(buildViewContextMenu(view, nullptr, handled));
		ASSERT_TRUE(menu);
		EXPECT_FALSE(handled);
		if(count == 6)
			EXPECT_EQ(titlesOf(menu).size(), 6u);
		else
		{
			ASSERT_EQ(titlesOf(menu), (std::vector<std::u16string>{u"[Other Commands]"}));
			EXPECT_EQ(menu->getItem(0)->getSubMenu()->countItems(), 7);
		}
	}
	// A negative threshold keeps every item in the menu.
	setContextMenuSubmenuThreshold(-1);
	IPtr<UView> view = owned(new UView(Rect(0, 0, 10, 10), u"v"));
	for(const char* name : names)
		addAction(view, name, u"item");
	bool handled = false;
	IPtr<UMenu> menu = owned(buildViewContextMenu(view, nullptr, handled));
	// Restored before the assertions, because a failing ASSERT returns at once and would leave -1
	// set for later tests.
	setContextMenuSubmenuThreshold(6);
	ASSERT_TRUE(menu);
	EXPECT_EQ(titlesOf(menu).size(), 7u);
}

TEST_F(ContextMenuTest, GroupsSortAndSeparateTheActionsAndViewItemsFollow)
{
	IPtr<UView> parent = owned(new UView(Rect(0, 0, 100, 100), u"parent"));
	auto* child = new AnsweringView;
	parent->addView(child);
	addAction(child, "Edit|Paste", u"Paste", "b.edit.2");
	addAction(child, "Edit|Copy", u"Copy", "b.edit.1");
	addAction(child, "File|Open", u"Open", "a.file");
	// Unregistered: sorted as "_undefined", after the letters.
	addAction(parent, "View|Zoom", u"Zoom");
	// No command id: a separator in its place; hidden actions are left out.
	addAction(parent, "Plain", u"Plain", "c");
	addAction(parent, "Edit|Hidden", u"Hidden", "b.edit.3")->visible = false;
	addAction(child, "Edit|Cut", u"Cut", "b.edit.0")->enabled = false;
	bool handled = false;
	// Seven actions are added above, so the submenu is switched off to keep the order and
	// separators visible at the top level.
	setContextMenuSubmenuThreshold(-1);
	IPtr<UMenu> menu = owned(buildViewContextMenu(child, nullptr, handled, [](FMessage& message) {
		if(UMenu* filled = menuFromInterface(message.getUnknown("Menu")))
			filled->addCommandItem(u"Prepared", 9);
	}));
	setContextMenuSubmenuThreshold(6);
	ASSERT_TRUE(menu);
	// Paste, Copy and Cut were added in that order but come out by group text: b.edit.0, b.edit.1,
	// b.edit.2. They differ only in the last part, so no separator falls between them, while
	// a.file and b.edit are divided. Cut is disabled yet still listed, unlike the hidden action.
	EXPECT_EQ(titlesOf(menu), (std::vector<std::u16string>{u"Zoom", u"-", u"Open", u"-", u"Cut", u"Copy", u"Paste",
	                                                       u"-", u"Prepared"}));
	UMenuItem* cut = itemTitled(menu, u"Cut");
	ASSERT_NE(cut, nullptr);
	EXPECT_FALSE(cut->canSelect()) << "the action's enabled state, not asked again";
}

TEST_F(ContextMenuTest, AVetoSuppressesTheWholeMenuAndAnAnswerOfOneEndsTheWalk)
{
	IPtr<AnsweringView> top = owned(new AnsweringView(-1));
	auto* middle = new AnsweringView(0);
	top->addView(middle);
	auto* bottom = new AnsweringView(0);
	middle->addView(bottom);
	addAction(bottom, "Edit|Copy", u"Copy");
	bool handled = false;
	// Copy alone would fill a menu, but the -1 from the topmost view, two levels up, discards it.
	EXPECT_EQ(buildViewContextMenu(bottom, nullptr, handled), nullptr);
	EXPECT_FALSE(popupViewContextMenu(bottom, false));

	int32 topHeard = 0;
	top->onHear = [&] { topHeard++; };
	middle->answer = 1;
	IPtr<UMenu> menu = owned(buildViewContextMenu(bottom, nullptr, handled));
	ASSERT_TRUE(menu);
	// An answer of 1 marks the menu as handled and stops the walk at the middle view, yet the Copy
	// action gathered below still gives a menu.
	EXPECT_TRUE(handled);
	EXPECT_EQ(topHeard, 0);
}

TEST_F(ContextMenuTest, TheNearerActionRunsAndAGoneViewsItemDoesNothing)
{
	IPtr<UView> parent = owned(new UView(Rect(0, 0, 100, 100), u"parent"));
	IPtr<UView> child = owned(new UView(Rect(0, 0, 10, 10), u"child"));
	parent->addView(child.get());
	addAction(parent, "Edit|Copy", u"Copy");
	addAction(child, "Edit|Copy", u"Copy here");
	addAction(parent, "Edit|Paste", u"Paste");
	bool handled = false;
	IPtr<UMenu> menu = owned(buildViewContextMenu(child, nullptr, handled));
	ASSERT_TRUE(menu);
	// Both views have "Edit|Copy", but the name appears once, with the child's title. The parent's
	// Paste has no rival and stays.
	EXPECT_EQ(titlesOf(menu), (std::vector<std::u16string>{u"Copy here", u"Paste"}));
	ASSERT_NE(itemTitled(menu, u"Copy here"), nullptr);
	itemTitled(menu, u"Copy here")->select();
	itemTitled(menu, u"Paste")->select();
	EXPECT_EQ(log, (std::vector<std::string>{"child:Edit|Copy", "parent:Edit|Paste"}));

	// The menu may outlive the view it was built for.
	log.clear();
	parent->removeView(child.get());
	// Drops the test's own reference after the parent has let go, so the item is selected with its
	// view gone.
	child.reset();
	itemTitled(menu, u"Copy here")->select();
	EXPECT_TRUE(log.empty());
}

TEST_F(ContextMenuTest, AViewTakingItsParentOutWhileHearingTheMenuLeavesTheWalkSound)
{
	IPtr<AnsweringView> root = owned(new AnsweringView);
	auto* parent = new AnsweringView;
	root->addView(parent);
	auto* child = new AnsweringView;
	parent->addView(child);
	// An extra reference, so the child outlives its own callback, which may destroy the parent
	// that holds it.
	IPtr<UView> keepChild(child);
	int32 rootHeard = 0;
	int32 parentHeard = 0;
	root->onHear = [&] { rootHeard++; };
	parent->onHear = [&] { parentHeard++; };
	// The parent and with it the child leave the tree; only the walk's references keep them.
	child->onHear = [&] {
		// The release gives up the reference left after removeView. This must run only once, as a
		// second call would release the parent again.
		root->removeView(parent);
		parent->release();
	};
	bool handled = false;
	IPtr<UMenu> menu = owned(buildViewContextMenu(child, nullptr, handled, [&](FMessage& message) {
		if(UMenu* filled = menuFromInterface(message.getUnknown("Menu")))
			filled->addCommandItem(u"Item", 1);
	}));
	ASSERT_TRUE(menu);
	// The walk has to hold the parent before it notifies the child, but look up the parent's own
	// parent only afterwards. That is why the parent hears the message once and the root not at
	// all.
	EXPECT_EQ(parentHeard, 1) << "the parent it had still hears it";
	EXPECT_EQ(rootHeard, 0) << "the parent left the tree";
}

} // namespace Quillmark::ViewTesting
