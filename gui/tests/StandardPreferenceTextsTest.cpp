/*
 * Pins the wording and identity of shared preference paths and texts, then the way a tree of nodes
 * is built and walked. Path expectations sit in a table that names a function per path, and a
 * helper turns absent levels into a marker so every level compares as a string. The walk is
 * checked by building a small tree of named leaves and recording the names in the order the
 * visitor sees them.
 */
#include "gui/preferences/StandardPreferenceTexts.h"

#include "components/TranslatedString.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::Preferences {

namespace StandardPreferenceTextsTestDetail {

// getLevel gives null for a level the path lacks; the marker keeps that case apart from a level
// holding an empty text.
std::u16string levelOf(const Path& path, int32 key)
{
	const std::u16string* text = path.getLevel(key);
	return text ? *text : u"<none>";
}

// The cast makes owned() yield a pointer to the interface, which takes over the new object's first
// reference. The leaf's second member stays empty.
Leaf leafNamed(const char16* name)
{
	return Leaf{owned(static_cast<IPreference*>(new StandardPreference(name, Value(true)))), {}};
}

} // namespace StandardPreferenceTextsTestDetail

using namespace StandardPreferenceTextsTestDetail;

TEST(StandardPreferencePaths, SharedPathsHoldTheirLevels)
{
	struct Case
	{
		// Holds the function, not its result, so the loop can call it twice and compare the two
		// addresses.
		const Path& (*path)();
		const char16* category;
		const char16* page;
		const char16* section;
		const char16* name;
	};
	const Case cases[] = {
	    {&dialModePath, u"Accessibility", u"Mouse & Zoom", u"Control Behavior", u"Dial Mode"},
	    {&sliderModePath, u"Accessibility", u"Mouse & Zoom", u"Control Behavior", u"Slider Mode"},
	    {&maximumUndoStepsPath, u"Editing", u"General", u"<none>", u"Maximum Undo Steps"},
	    {&undoBranchesPath, u"Editing", u"General", u"<none>", u"Undo Branches"},
	    {&warnToolModeSwitchPath, u"Accessibility", u"Warnings", u"Editing",
	     u"Warn when Switching Tool Mode with Key Command"},
	};
	for(const Case& c : cases)
	{
		const Path& path = c.path();
		EXPECT_EQ(&path, &c.path()) << "one shared object per path";
		EXPECT_EQ(levelOf(path, Path::kCategory), c.category);
		EXPECT_EQ(levelOf(path, Path::kPage), c.page);
		EXPECT_EQ(levelOf(path, Path::kSubPage), u"<none>");
		EXPECT_EQ(levelOf(path, Path::kSection), c.section);
		EXPECT_EQ(path.getName(), c.name);
	}
}

TEST(StandardPreferencePaths, RepeatedTextsAreSeparateObjectsWithTheirOwnContext)
{
	const TranslatedString& editingCategory = preferenceText(PreferenceText::editingCategory);
	const TranslatedString& editingSection = preferenceText(PreferenceText::editingSection);
	// Both entries read the same in English but differ in context, so a translation can treat them
	// separately.
	EXPECT_NE(&editingCategory, &editingSection);
	EXPECT_EQ(std::u16string(editingCategory.getDefaultText()), std::u16string(editingSection.getDefaultText()));
	EXPECT_NE(toStdU16String(editingCategory.getContext()), toStdU16String(editingSection.getContext()));
	EXPECT_NE(&preferenceText(PreferenceText::generalPage), &preferenceText(PreferenceText::generalSection));
	EXPECT_EQ(std::u16string(preferenceText(PreferenceText::colorScheme).getDefaultText()), u"Color Scheme");
}

TEST(StandardPreferencePaths, SettingsNames)
{
	EXPECT_STREQ(SettingsNames::kApplicationSection, "GApplication");
	ASSERT_EQ(SettingsNames::kAppColorKeys.size(), SettingsNames::kAppColorEnabledKeys.size());
	// Keys pair up by index; the size check above must stop the test first, or this loop could
	// read past the shorter list.
	for(size_t i = 0; i < SettingsNames::kAppColorKeys.size(); ++i)
		EXPECT_EQ(std::string(SettingsNames::kAppColorKeys[i]) + "_enabled", SettingsNames::kAppColorEnabledKeys[i]);
}

TEST(PreferenceNode, TitleWithoutTranslationStaysTheTitle)
{
	const char16 text[] = u"Slider Mode and more";
	// The length, not the terminator, ends the name: the first 11 characters are "Slider Mode".
	Node node(2, text, 11);
	EXPECT_EQ(node.level, 2);
	EXPECT_EQ(node.name, u"Slider Mode");
	EXPECT_EQ(node.title, u"Slider Mode");
	EXPECT_TRUE(node.children.empty());
	EXPECT_TRUE(node.leaves.empty());
	// A null text gives an empty name even with a length of 4.
	EXPECT_EQ(Node(1, nullptr, 4).name, u"");
}

TEST(PreferenceNode, WalkVisitsDescendantLeavesBeforeTheNodesOwn)
{
	Node root(0, u"root", 4);
	Node category(1, u"Cat", 3);
	Node page(2, u"Page", 4);
	// push_back stores a copy, so each node gets its leaves and children before it is added to its
	// parent.
	page.leaves = {leafNamed(u"p1"), leafNamed(u"p2")};
	category.children.push_back(page);
	category.leaves = {leafNamed(u"c1")};
	root.children.push_back(category);
	root.children.push_back(Node(1, u"Empty", 5));
	root.leaves = {leafNamed(u"r1")};

	struct Case
	{
		const Node* start;
		std::vector<std::u16string> order;
	};
	// Addresses are taken once the tree is complete, as a later push_back could move the children.
	// From the root, the walk goes down to the page (p1, p2), back to its category (c1), and ends
	// with r1.
	const Case cases[] = {
	    {&root, {u"p1", u"p2", u"c1", u"r1"}},
	    {&root.children[0], {u"p1", u"p2", u"c1"}},
	    {&root.children[0].children[0], {u"p1", u"p2"}},
	    {&root.children[1], {}},
	};
	for(const Case& c : cases)
	{
		std::vector<std::u16string> seen;
		Node::walk(*c.start, [&](const Leaf& leaf) { seen.emplace_back(leaf.preference->getName()); });
		EXPECT_EQ(seen, c.order);
	}
	// The manager always passes a visitor; an empty one walks nothing instead of failing.
	Node::walk(root, Node::Visitor());
}

} // namespace Quillmark::Preferences
