/*
 * Drives preferences through key commands: a message carrying an action goes to the handler, which
 * looks up the preference by command name, moves it to its next value and shows a notice. Bools
 * switch over, lists step by index and wrap, and menus step to the next entry that can be chosen.
 * The handler comes from the manager and has to be enabled before preferences are registered,
 * because earlier registrations get no command. Notices are recorded globally, so tests clear them
 * before checking for their absence. The last test follows the mouse wheel mode, whose state lives
 * outside the manager.
 */
#include "gui/preferences/KeyCommandHandler.h"

#include "base/FMessage.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/UMenu.h"
#include "gui/preferences/StandardPreference.h"
#include "gui/preferences/MouseWheelMode.h"
#include "gui/tests/PreferenceTestSupport.h"
#include "gui/undo/GAction.h"
#include "gui/views/Informer.h"

namespace Quillmark::Preferences {

namespace PreferenceKeyCommandTestDetail {

// The command manager's message for an action, as its dispatch sends it to handlers.
int32 send(KeyCommandHandler* handler, const char8* message, const char8* category, const char8* name)
{
	// The handler is called directly, so the result is its own answer: 1 when it took the command,
	// 0 when it did not. Both temporary objects are released on return.
	IPtr<GAction> action = owned(new GAction(category, name));
	IPtr<FMessage> sent = owned(new FMessage(message));
	sent->setObject(GAction::kActionAttribute, action, 0);
	return handler->notify(sent);
}

std::string lastNotice()
{
	const auto& recorded = UI::Informer::getRecordedMessages();
	// An empty string stands for "no notice", so tests can compare against "" without checking the
	// record first.
	if(recorded.empty())
		return {};
	String text = recorded.back().message.text;
	return text.text8();
}

class PreferenceKeyCommands : public PreferenceManagerFixture
{
protected:
	void SetUp() override
	{
		PreferenceManagerFixture::SetUp();
		// Must come before a test adds preferences; the handler pointer is null until commands are
		// enabled.
		manager->enableKeyCommands(true);
		handler = manager->getKeyCommandHandler();
		UI::Informer::clearRecordedMessages();
	}

	KeyCommandHandler* handler = nullptr;
};

} // namespace PreferenceKeyCommandTestDetail

using namespace PreferenceKeyCommandTestDetail;

TEST_F(PreferenceKeyCommands, BoolCommandSwitchesAndTells)
{
	Path path = pathOf(u"View", u"Show Grid");
	ASSERT_TRUE(manager->addPreference(Definition(Value(false)), path));
	// Without a keyCommandName the command is named after the category and the preference: "View"
	// and "Show Grid" become "View - Show Grid".
	GCommand* command = GCommandManager::instance().findCommand("Preferences", "View - Show Grid");
	ASSERT_NE(command, nullptr);
	EXPECT_STREQ(command->getTitle().text8(), "View - Show Grid");

	// Asking whether the command can run must not run it: the value is still false afterwards.
	EXPECT_EQ(send(handler, "CanInterpret", "Preferences", "View - Show Grid"), 1);
	EXPECT_EQ(manager->getValue(path), Value(false));
	EXPECT_EQ(send(handler, "CanInterpret", "Preferences", "View - Unknown"), 0);
	// The name exists, but the action's category has to be "Preferences" as well.
	EXPECT_EQ(send(handler, "Interpret", "View", "View - Show Grid"), 0);

	EXPECT_EQ(send(handler, "Interpret", "Preferences", "View - Show Grid"), 1);
	EXPECT_EQ(manager->getValue(path), Value(true));
	EXPECT_EQ(lastNotice(), "Activated: Show Grid");
	EXPECT_EQ(send(handler, "Interpret", "Preferences", "View - Show Grid"), 1);
	EXPECT_EQ(lastNotice(), "Deactivated: Show Grid");
	// Masked, so that other placement bits may be set without failing the check.
	EXPECT_EQ(UI::Informer::getRecordedMessages().back().message.placement & UI::Informer::Message::kFirstDocumentWindow,
	          UI::Informer::Message::kFirstDocumentWindow);

	// A bool command finding another kind changes nothing.
	manager->findPreference(path);
	IPtr<IPreferenceValueAccessor> accessor =
	    queryPreferenceInterface<IPreferenceValueAccessor>(manager->findPreference(path));
	// Goes through the accessor because the manager's setValue refuses a value of another kind.
	// The preference now holds text under a command that expects a bool.
	accessor->setValue(Value(u"text"));
	EXPECT_EQ(send(handler, "Interpret", "Preferences", "View - Show Grid"), 0);
}

TEST_F(PreferenceKeyCommands, NamesKindsAndTheFirstOwner)
{
	Definition first(Value(true));
	first.keyCommandName = "Shared Command";
	Definition second(Value(false));
	// Both preferences claim one command name. The one registered first keeps it, and the second
	// is still added to the manager.
	second.keyCommandName = "Shared Command";
	ASSERT_TRUE(manager->addPreference(first, pathOf(u"Kc", u"First")));
	ASSERT_TRUE(manager->addPreference(second, pathOf(u"Kc", u"Second")));
	IPreference* owner = handler->findPreference("Shared Command");
	ASSERT_NE(owner, nullptr);
	EXPECT_EQ(owner->getName(), u"First");

	// Range preferences and preferences without a category are not offered.
	Definition range(Value(int32(1)));
	range.setRange(Value(int32(0)), Value(int32(5)));
	ASSERT_TRUE(manager->addPreference(range, pathOf(u"Kc", u"Range")));
	EXPECT_EQ(handler->findPreference("Kc - Range"), nullptr);
	Path bare;
	bare.setName(std::u16string_view(u"Bare"));
	ASSERT_TRUE(manager->addPreference(Definition(Value(true)), bare));
	// The name is what an empty category would have produced; no such command may appear.
	EXPECT_EQ(GCommandManager::instance().findCommand("Preferences", " - Bare"), nullptr);
}

TEST_F(PreferenceKeyCommands, ListStepsAndWraps)
{
	Definition list(Value(int32(1)));
	list.items = {u"Low", u"Mid", u"High"};
	ASSERT_TRUE(manager->addPreference(list, pathOf(u"Kc", u"Level")));
	// From index 1 the command steps to 2, the last of three items, and the next one wraps to 0.
	// The notice shows the item's text, not its index.
	EXPECT_EQ(send(handler, "Interpret", "Preferences", "Kc - Level"), 1);
	EXPECT_EQ(manager->getValue(pathOf(u"Kc", u"Level")), Value(int32(2)));
	EXPECT_EQ(lastNotice(), "Level: High");
	EXPECT_EQ(send(handler, "Interpret", "Preferences", "Kc - Level"), 1);
	EXPECT_EQ(manager->getValue(pathOf(u"Kc", u"Level")), Value(int32(0)));
	EXPECT_EQ(lastNotice(), "Level: Low");
}

TEST_F(PreferenceKeyCommands, MenuStepsToTheNextChoosableEntry)
{
	// Flat positions: A (tag 5) 0, separator 1, B (tag 7, disabled) 2, C (tag 9) 3, and D
	// (tag 11) 4 from an inline submenu.
	auto makeMenu = [] {
		auto* menu = new UMenu(u"Choices");
		menu->addCommandItem(u"A", 5);
		menu->addSeparator();
		menu->addCommandItem(u"B", 7, nullptr, UMenuItem::Icon(), UMenuItem::kManualEnable)->setEnabled(false);
		menu->addCommandItem(u"C", 9);
		auto* more = new UMenu(u"More");
		more->addCommandItem(u"D", 11);
		// The submenu's entry is stepped through like the others, at the position after C, without
		// counting the submenu itself.
		menu->addItem(more);
		return owned(menu);
	};
	// With byTag set, start and expected are item tags; otherwise they are flat positions. An
	// empty notice means that none may be shown.
	struct Case
	{
		const char* name;
		bool byTag;
		int32 start;
		int32 expected;
		const char* notice;
	};
	// Worked example: from position 0 the step passes the separator at 1 and the disabled B at 2
	// and stops at C, position 3. An unknown start such as tag 99 lands on A itself, not on the
	// entry after it.
	const Case cases[] = {
	    {"TagSkipsSeparatorAndDisabled", true, 5, 9, "Steps: C"},
	    {"TagIntoInlineSubmenu", true, 9, 11, "Steps: D"},
	    {"TagLastWrapsToFirst", true, 11, 5, "Steps: A"},
	    {"TagUnknownWalksFromFirst", true, 99, 5, "Steps: A"},
	    {"PositionSkips", false, 0, 3, "Steps: C"},
	    // The wrap takes the first item's tag even for positions; position 5 names no item.
	    {"PositionLastTakesFirstTag", false, 4, 5, ""},
	    {"PositionOutsideWalksFromFirst", false, 40, 0, "Steps: A"},
	    {"PositionNegativeWalksFromFirst", false, -3, 0, "Steps: A"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		IPtr<StandardMenuPreference> preference = owned(new StandardMenuPreference(u"Steps", Value(c.start)));
		IPtr<UMenu> menu = makeMenu();
		preference->setMenu(menu);
		// Option 1 makes the preference store tags, 0 positions.
		preference->setMenuOptions(c.byTag ? 1 : 0);
		// Each case uses its own command name. With a shared name the first preference registered
		// would keep answering for the later cases.
		handler->addPreference(preference, u"Kc", c.name, "");
		// Cleared per case, or the expected empty notice would find the previous case's text.
		UI::Informer::clearRecordedMessages();
		EXPECT_EQ(send(handler, "Interpret", "Preferences", c.name), 1);
		EXPECT_EQ(preference->getValue(), Value(c.expected));
		EXPECT_EQ(lastNotice(), c.notice);
	}
}

TEST_F(PreferenceKeyCommands, MenuWithoutANextEntryKeepsItsValueAndAnEmptyMenuChangesNothing)
{
	auto* separators = new UMenu(u"S");
	separators->addCommandItem(u"A", 1);
	separators->addCommandItem(u"B", 2);
	separators->addSeparator();
	separators->addSeparator();
	// Starts on B, which has only separators after it. Unlike a start on the last entry, this does
	// not wrap to A: the value stays 2, the command counts as handled and the notice names B
	// again.
	Definition trailing(Value(int32(2)));
	trailing.setMenu(separators, true);
	ASSERT_TRUE(manager->addPreference(trailing, pathOf(u"Kc", u"Trailing")));
	EXPECT_EQ(send(handler, "Interpret", "Preferences", "Kc - Trailing"), 1);
	EXPECT_EQ(manager->getValue(pathOf(u"Kc", u"Trailing")), Value(int32(2)));
	EXPECT_EQ(lastNotice(), "Trailing: B");

	IPtr<StandardMenuPreference> empty = owned(new StandardMenuPreference(u"Empty", Value(int32(0))));
	empty->setMenu(owned(new UMenu(u"E")));
	// With an empty command name the handler builds "Kc - Empty" itself.
	handler->addPreference(empty, u"Kc", "", "");
	UI::Informer::clearRecordedMessages();
	// With no entry at all the command is reported as not handled, and no notice appears.
	EXPECT_EQ(send(handler, "Interpret", "Preferences", "Kc - Empty"), 0);
	EXPECT_EQ(empty->getValue(), Value(int32(0)));
	EXPECT_EQ(lastNotice(), "");
	// Without a menu there is nothing to step either.
	IPtr<StandardMenuPreference> none = owned(new StandardMenuPreference(u"None", Value(int32(0))));
	handler->addPreference(none, u"Kc", "", "");
	EXPECT_EQ(send(handler, "Interpret", "Preferences", "Kc - None"), 0);
}

TEST_F(PreferenceKeyCommands, MouseWheelModeFollowsItsPreference)
{
	// Nothing registers the preference but this test, so the mode is still the start one.
	EXPECT_EQ(MouseWheelMode::getMode(), 0);
	EXPECT_FALSE(MouseWheelMode::isDisabled(true));
	EXPECT_FALSE(MouseWheelMode::isDisabled(false));
	MouseWheelMode::initializePreference();
	Path path;
	path.setCategory(std::u16string_view(u"Accessibility"))
	    .setPage(std::u16string_view(u"Mouse & Zoom"))
	    .setSection(std::u16string_view(u"Mouse Behavior"))
	    .setName(std::u16string_view(u"Change Parameters via Mouse Wheel"));
	auto range = manager->getRange(path);
	ASSERT_TRUE(range);
	// The upper limit 2 gives three modes, 0 to 2.
	EXPECT_EQ(range->second, Value(int32(2)));

	ASSERT_TRUE(manager->setValue(path, Value(int32(1))));
	// Mode 1 disables the wheel for the argument true but not for false; mode 2 disables it for
	// false as well.
	EXPECT_TRUE(MouseWheelMode::isDisabled(true));
	EXPECT_FALSE(MouseWheelMode::isDisabled(false));
	ASSERT_TRUE(manager->setValue(path, Value(int32(2))));
	EXPECT_TRUE(MouseWheelMode::isDisabled(false));

	// This name is not built from the path: category and preference name differ from those above,
	// so the preference brings its own command name.
	const char8* command = "Controls - Mouse Wheel Mode (Changing Parameters via Mouse Wheel)";
	// Steps from mode 2, the last, back to 0; the second command goes on to 1.
	EXPECT_EQ(send(handler, "Interpret", "Preferences", command), 1);
	EXPECT_EQ(MouseWheelMode::getMode(), 0);
	EXPECT_EQ(lastNotice(), "Change Parameters via Mouse Wheel: Enable");
	EXPECT_EQ(send(handler, "Interpret", "Preferences", command), 1);
	EXPECT_EQ(MouseWheelMode::getMode(), 1);
	// The mode is static and outlives the fixture's manager, so it is put back to its starting
	// value.
	manager->setValue(path, Value(int32(0)));
}

} // namespace Quillmark::Preferences
