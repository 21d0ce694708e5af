// Builds a menu from outside bytes (titles, submenus, separators, hidden, disabled, checked and
// flat-entry items) and shows it as a menu tree, then applies filter texts decoded from the rest,
// dropping the search list now and then as a switch of menus does. After every filter each
// shown item must be accounted for: a leaf matches a term or lies directly under a matching
// branch, a branch also when something below it matches; every match and every direct item of a
// shown matching branch shows; an empty filter shows everything. No mark outlives the informer.
#include "base/FStringMatcher.h"
#include "base/UpdateHandler.h"
#include "fuzz/FuzzInput.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/trees/GTreeEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::MenuTrees;

namespace {

// Pieces of titles and filter texts: cases and scripts mixed so that folding matters, and the
// two separators and the blanks that trimming removes.
const char16* const kPieces[] = {u"a",  u"b", u"A", u"B", u"\u00e4", u"\u00c4", u"\u03c3", u"\u03a3",
                                 u" ",  u"x", u"|", u" OR ", u"\t", u"ab", u"Ba", u"\r\n"};
constexpr size_t kPieceCount = sizeof(kPieces) / sizeof(kPieces[0]);

std::u16string textOf(FuzzInput& input, size_t most)
{
	const uint8_t head = input.byte();
	std::u16string text;
	// Now and then a term far past the informer's cut.
	if(head == 0xFF)
		return std::u16string(300 + input.byte(), u'a');
	const size_t count = head % (most + 1);
	for(size_t i = 0; i < count; i++)
		text += kPieces[input.byte() % kPieceCount];
	return text;
}

constexpr int32 kMaxItems = 64;
constexpr size_t kMaxDepth = 5;
constexpr int32 kMaxFilters = 48;

// Per item: the low two bits say what comes (a leaf, a submenu that the next items fill, the
// end of the current submenu, a separator), the high bits its flags, then its title.
IPtr<UMenu> buildMenu(FuzzInput& input)
{
	IPtr<UMenu> root = owned(new UMenu(u"root"));
	std::vector<UMenu*> open = {root.get()};
	const int32 count = input.byte() % (kMaxItems + 1);
	for(int32 i = 0; i < count && !input.empty(); i++)
	{
		const uint8_t code = input.byte();
		UMenu* menu = open.back();
		UMenuItem* item = nullptr;
		switch(code & 3)
		{
		case 0:
			item = menu->addCommandItem(textOf(input, 6).c_str(), i + 1);
			break;
		case 1:
			if(open.size() > kMaxDepth)
				continue;
			item = static_cast<UMenu*>(menu->addItem(new UMenu(textOf(input, 6).c_str())));
			open.push_back(static_cast<UMenu*>(item));
			break;
		case 2:
			if(open.size() > 1)
				open.pop_back();
			continue;
		case 3:
			menu->addSeparator();
			continue;
		}
		if(!item)
			continue;
		item->setFlag(UMenuItem::kHidden, code & 0x10);
		item->setFlag(UMenuItem::kEnabled, !(code & 0x20));
		item->setFlag(UMenuItem::kChecked, code & 0x40);
		item->setFlag(UMenuItem::kFlatEntry, code & 0x80);
	}
	return root;
}

UMenuItem* itemOf(GTreeEntry* entry)
{
	return entry ? dynamic_cast<UMenuItem*>(entry->getData()) : nullptr;
}

void check(bool condition)
{
	if(!condition)
		std::abort();
}

// Whether a title matches one of the terms the way the filter counts matches: equal or
// containing, not merely similar.
class Terms
{
public:
	explicit Terms(const std::u16string& text)
	{
		for(const std::u16string& term : UMenuTreeInformer::splitFilterTerms(text))
		{
			check(term.size() <= size_t(UMenuTreeInformer::kMaxTermLength));
			if(!term.empty())
				matchers.push_back(owned(FStringMatcher::create(term.c_str(), 9, false)));
		}
	}
	bool match(UMenuItem* item) const
	{
		if(!item || item->isSeparator())
			return false;
		for(const IPtr<IStringMatcher>& matcher : matchers)
		{
			FStringMatchResult result;
			if(matcher->match(item->getTitle().text16(), &result) && result.kind != FStringMatchResult::kSimilar)
				return true;
		}
		return false;
	}

private:
	std::vector<IPtr<IStringMatcher>> matchers;
};

bool isShown(UMenuTreeInformer& informer, GTreeEntry* entry, GTreeEntry* root)
{
	for(GTreeEntry* up = entry; up && up != root; up = up->getParentEntry())
		if(!informer.isVisible(up))
			return false;
	return true;
}

// A shown entry below the branch whose item matches.
bool matchShownBelow(UMenuTreeInformer& informer, GTreeEntry* branch, const Terms& terms)
{
	for(GTreeEntry* entry = GTreeEntry::nextBelow(branch, branch); entry; entry = GTreeEntry::nextBelow(entry, branch))
		if(terms.match(itemOf(entry)) && isShown(informer, entry, branch))
			return true;
	return false;
}

void checkShown(UMenuTreeInformer& informer, const std::u16string& text)
{
	const Terms terms(text);
	GTreeEntry* root = informer.getTree()->getRoot();
	for(GTreeEntry* entry = GTreeEntry::nextBelow(root, root); entry; entry = GTreeEntry::nextBelow(entry, root))
	{
		UMenuItem* item = itemOf(entry);
		check(item != nullptr);
		if(item->isSeparator())
			continue;
		const bool shown = isShown(informer, entry, root);
		if(text.empty())
		{
			check(shown);
			continue;
		}
		GTreeEntry* parent = entry->getParentEntry();
		const bool parentMatches = parent != root && terms.match(itemOf(parent));
		const bool matches = terms.match(item);
		if(shown)
			check(matches || parentMatches || (item->getSubMenu() && matchShownBelow(informer, entry, terms)));
		if(matches || (parentMatches && isShown(informer, parent, root)))
			check(shown);
		check(!item->find(UMenuTreeInformer::kMatchMark) || matches);
	}
}

bool carriesMarks(UMenu* menu)
{
	for(const IPtr<UMenuItem>& item : menu->getItems())
	{
		if(item->find(UMenuTreeInformer::kMatchMark) || item->find(UMenuTreeInformer::kHiddenMark))
			return true;
		if(UMenu* submenu = item->getSubMenu(); submenu && submenu != menu && carriesMarks(submenu))
			return true;
	}
	return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool ready = UpdateHandler::instance(true) != nullptr;
	(void)ready;
	FuzzInput input(data, size);
	IPtr<UMenu> menu = buildMenu(input);
	auto informer = owned(new UMenuTreeInformer(menu, nullptr));
	// Every listed item gets its entry up front, as a filter would give it one.
	informer->getTree()->expandAll(true);
	for(int32 step = 0; step < kMaxFilters && !input.empty(); step++)
	{
		const uint8_t code = input.byte();
		if(code % 8 == 7)
		{
			informer->dropSearchList();
			continue;
		}
		const std::u16string text = textOf(input, 12);
		informer->setFilter(text.c_str());
		checkShown(*informer, text);
	}
	informer.reset();
	check(!carriesMarks(menu));
	return 0;
}
