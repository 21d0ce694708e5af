/*
 * Supplies the translated texts under which preferences are filed, a shared path built from them,
 * and the tree nodes that carry translated titles. A constant table of texts and contexts becomes
 * translated strings on the first request, with the enumerator as the index. A node looks up its
 * title once, when it is made, and a walk visits the leaves below it depth first.
 */
#include "gui/preferences/StandardPreferenceTexts.h"

#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "gui/preferences/PreferenceManager.h"

#include <memory>

namespace Quillmark::Preferences {

namespace StandardPreferenceTextsDetail {

struct TextEntry
{
	const char16* text;
	const char8* context;
};

// In the order of PreferenceText. Each level has a context of its own, which tells apart the
// two "Editing" and the two "General" texts.
constexpr TextEntry kTexts[] = {
    {u"Accessibility", "Preferences.Category"},
    {u"Appearance", "Preferences.Category"},
    {u"Editing", "Preferences.Category"},
    {u"Key Commands", "Preferences.Category"},
    {u"Project", "Preferences.Category"},
    {u"Mouse & Zoom", "Preferences.Page"},
    {u"Warnings", "Preferences.Page"},
    {u"User Interface", "Preferences.Page"},
    {u"General", "Preferences.Page"},
    {u"Commands & Macros", "Preferences.Page"},
    {u"Modifiers", "Preferences.Page"},
    {u"Workspaces", "Preferences.Page"},
    {u"Mouse Behavior", "Preferences.Section"},
    {u"Control Behavior", "Preferences.Section"},
    {u"General", "Preferences.Section"},
    {u"Color Scheme", "Preferences.Section"},
    {u"Editing", "Preferences.Section"},
    {u"Dial Mode", "Preferences.Name"},
    {u"Slider Mode", "Preferences.Name"},
    {u"Maximum Undo Steps", "Preferences.Name"},
    {u"Undo Branches", "Preferences.Name"},
    {u"Warn when Switching Tool Mode with Key Command", "Preferences.Name"},
};
// Catches a missing or extra entry but not a swapped one: a new enumerator needs its text at the
// same position in kTexts.
static_assert(std::size(kTexts) == size_t(PreferenceText::count));

struct TextTable
{
	TextTable()
	{
		for(size_t i = 0; i < std::size(kTexts); ++i)
			texts[i] = std::make_unique<TranslatedString>(kTexts[i].text, kTexts[i].context);
	}
	std::unique_ptr<TranslatedString> texts[size_t(PreferenceText::count)];
};

} // namespace StandardPreferenceTextsDetail

const TranslatedString& preferenceText(PreferenceText which)
{
	static const StandardPreferenceTextsDetail::TextTable table;
	int32 index = int32(which);
	// An index outside the table, such as count itself, gives entry 0, "Accessibility", so there
	// is a text to refer to for any argument.
	if(index < 0 || index >= int32(PreferenceText::count))
		index = 0;
	return *table.texts[size_t(index)];
}

const Path& warnToolModeSwitchPath()
{
	static const Path path = [] {
		Path result;
		result.setCategory(preferenceText(PreferenceText::accessibility))
		    .setPage(preferenceText(PreferenceText::warnings))
		    .setSection(preferenceText(PreferenceText::editingSection))
		    .setName(preferenceText(PreferenceText::warnToolModeSwitch));
		return result;
	}();
	return path;
}

// The text passed in need not be terminated, as count limits the copy. The name stays
// untranslated; the title falls back to it when there is no translator or the translation is null
// or empty.
Node::Node(int32 level, const char16* title, int32 count) : level(level)
{
	if(title && count > 0)
		name.assign(title, size_t(count));
	this->title = name;
	if(Translator* translator = Translator::instance())
		if(const char16* text = translator->translate16(name.c_str()); text && *text)
			this->title = text;
}

void Node::walk(const Node& node, const Visitor& visitor)
{
	if(!visitor)
		return;
	// Leaves of the children come before the node's own, at every depth.
	for(const Node& child : node.children)
		walk(child, visitor);
	for(const Leaf& leaf : node.leaves)
		visitor(leaf);
}

} // namespace Quillmark::Preferences
