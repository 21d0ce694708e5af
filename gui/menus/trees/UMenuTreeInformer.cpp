/*
 * Feeds a menu's items to the tree viewer and turns a filter text into marks that decide which
 * entries show. setFilter builds a search list from the tree's entries, marks the matches and lets
 * markHidden work out the hidden items; isVisible then goes by the hidden mark. Selection, Return
 * and activation meet in activateEntry, which asks the callback before it records the chosen item
 * and closes the window. The owner reads that item afterwards through getChosenItem. Because the
 * marks sit on the items, two informers over one menu would share them.
 */
#include "gui/menus/trees/UMenuTreeInformer.h"

#include "base/FObjectDescription.h"
#include "base/FStringMatcher.h"
#include "base/values/Value.h"
#include "gui/lists/UColumnList.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/trees/GTreeEntry.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/window/UWindow.h"
#include "ui/context/UIEvents.h"

#include <algorithm>

namespace Quillmark::MenuTrees {

namespace {

constexpr int32 kTreeFlags = GTree::kAddsDataReference;
constexpr int32 kInformerFlags = GTreeInformer::kReadOnlyNames | GTreeInformer::kNoMoves;
// The how code of a choice through the selection (the OK button, Return in the search field).
constexpr int32 kHowSelection = 4;

UMenuItem* itemOf(GTreeEntry* entry)
{
	return entry ? dynamic_cast<UMenuItem*>(entry->getData()) : nullptr;
}

// Every item below the menu, depth first; the visitor sees each once.
template <class Visit>
void walkItems(UMenu* menu, Visit&& visit)
{
	if(!menu)
		return;
	for(const IPtr<UMenuItem>& item : menu->getItems())
	{
		visit(item.get());
		// The comparison ends the recursion when an item's submenu is the very menu being walked.
		if(UMenu* submenu = item->getSubMenu(); submenu && submenu != menu)
			walkItems(submenu, visit);
	}
}

// An item that shows in the tree at all: not hidden, and enabled or checked.
bool isListed(UMenuItem* item)
{
	return !item->isHidden() && (item->isEnabled() || item->isChecked());
}

// The items a flat index reaches: leaves and submenus that are entries themselves, at any depth.
bool hasListedFlatItem(UMenu* menu)
{
	for(const IPtr<UMenuItem>& item : menu->getItems())
	{
		UMenu* submenu = item->getSubMenu();
		// A submenu that is no flat entry does not count itself, but its items are still searched,
		// so one enabled, unhidden leaf deep inside is enough.
		if(!submenu || submenu->hasFlag(UMenuItem::kFlatEntry))
			if(isListed(item.get()))
				return true;
		if(submenu && submenu != menu && hasListedFlatItem(submenu))
			return true;
	}
	return false;
}

bool isBlank(char16 c)
{
	return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

// Splits at every separator found after the piece's first character.
void splitAt(const std::u16string& piece, const std::u16string& separator, std::vector<std::u16string>& out)
{
	size_t start = 0;
	for(;;)
	{
		// The search begins one past the start, so a leading separator stays text: "|a" gives the
		// single piece "|a", and "a||b" gives "a" and "|b".
		const size_t found = piece.find(separator, start + 1);
		if(piece.size() <= start || found == std::u16string::npos)
			break;
		out.push_back(piece.substr(start, found - start));
		start = found + separator.size();
	}
	// The rest is added even when it is empty: for "a|" start ends at 2, the size of the piece,
	// and an empty string follows "a".
	out.push_back(piece.substr(std::min(start, piece.size())));
}

} // namespace

// The temporary keeps the new tree alive until the base constructor has returned. The menu is
// stored here as a plain pointer and the destructor walks it to clear the marks, so it has to
// exist that long.
UMenuTreeInformer::UMenuTreeInformer(UMenu* menu, Binding::Value* value)
: GTreeInformer(owned(new GTree(nullptr, menu, kTreeFlags)).get(), kInformerFlags), chooseValue(value), rootMenu(menu)
{
}

UMenuTreeInformer::~UMenuTreeInformer()
{
	clearMarks();
}

void UMenuTreeInformer::clearMarks()
{
	walkItems(rootMenu, [](UMenuItem* item) {
		item->remove(kHiddenMark);
		item->remove(kMatchMark);
	});
}

bool UMenuTreeInformer::isChoosable(UMenuItem* item)
{
	// Null is accepted and counts as not choosable, so callers can pass the result of itemOf
	// unchecked.
	if(!item || !item->isEnabled())
		return false;
	UMenu* submenu = item->getSubMenu();
	return !submenu || submenu->hasFlag(UMenuItem::kFlatEntry);
}

std::vector<std::u16string> UMenuTreeInformer::splitFilterTerms(const std::u16string& text)
{
	std::vector<std::u16string> pieces;
	// "pan OR mute|solo" first gives "pan" and "mute|solo", then the three terms "pan", "mute" and
	// "solo".
	splitAt(text, u" OR ", pieces);
	std::vector<std::u16string> terms;
	for(const std::u16string& piece : pieces)
		splitAt(piece, u"|", terms);
	// A single term equal to the text means that nothing was split, and its blanks then count: "
	// pan" is searched with its space, while "pan | mute" loses the blanks around both terms.
	if(terms.size() != 1 || terms.front() != text)
		for(std::u16string& term : terms)
		{
			size_t first = 0;
			size_t last = term.size();
			while(first < last && isBlank(term[first]))
				first++;
			while(last > first && isBlank(term[last - 1]))
				last--;
			term = term.substr(first, last - first);
		}
	for(std::u16string& term : terms)
		if(term.size() > size_t(kMaxTermLength))
			term.resize(kMaxTermLength);
	return terms;
}

void UMenuTreeInformer::setFilter(const char16* text)
{
	if(!tree)
		return;
	// Keeps the tree for the whole call, through the expansion and the refresh.
	IPtr<GTree> heldTree(tree);
	const std::u16string filter = text ? text : u"";
	// Null and empty text both lift the filter. Match marks may stay behind, as isVisible does not
	// look at them and the next filter removes them before it searches.
	if(filter.empty())
	{
		walkItems(rootMenu, [](UMenuItem* item) { item->remove(kHiddenMark); });
		refresh();
		return;
	}
	// Expansion comes before the search list is built, because the list is collected by walking
	// the entries present in the tree.
	tree->expandAll(true);
	// A list dropped while a filter is active leaves that filter's marks behind: its matches
	// would stay shown, and items it hid would be left out of the new list and never match.
	walkItems(rootMenu, [](UMenuItem* item) { item->remove(kMatchMark); });
	if(!searchList)
	{
		// Built once and reused by later filters until dropSearchList. Separators are left out, so
		// the search cannot mark them.
		searchList = owned(FObjectDescriptionList::create());
		if(GTreeEntry* root = tree->getRoot())
			for(GTreeEntry* entry = GTreeEntry::nextBelow(root, root); entry; entry = GTreeEntry::nextBelow(entry, root))
				if(UMenuItem* item = itemOf(entry); item && !item->isSeparator())
					searchList->addDescription(static_cast<IMenuItem*>(item), item->getTitle().text16(), nullptr);
	}
	for(const std::u16string& term : splitFilterTerms(filter))
	{
		// An empty term, such as the one after the bar in "a|", marks nothing.
		if(term.empty())
			continue;
		IPtr<IStringMatcher> matcher = owned(FStringMatcher::create(term.c_str(), 9, false));
		IPtr<IStringMatchResultList> results = matcher ? owned(matcher->matchList(searchList.get())) : IPtr<IStringMatchResultList>();
		for(int32 i = 0; results && i < results->getCount(); i++)
		{
			const FStringMatchResult* result = results->getResult(i);
			IObjectDescription* description = results->getObject(i);
			// A similar hit is not a match. Marks add up over the terms, so an item needs to match
			// just one of them.
			if(!result || result->kind == FStringMatchResult::kSimilar || !description)
				continue;
			if(auto* item = dynamic_cast<UMenuItem*>(description->getObject()))
				item->setInt(kMatchMark, 1);
		}
	}
	// Runs after the last term, since an item can be hidden only once all terms have had their
	// chance to mark it or something below it.
	markHidden(rootMenu, false);
	refresh();
}

// Returns whether this menu holds a match at any depth, which keeps the submenus leading to it
// visible. parentMatches is the match of the item that directly holds the menu; it keeps the
// menu's items shown but does not count as a match in the result.
bool UMenuTreeInformer::markHidden(UMenu* menu, bool parentMatches)
{
	bool any = false;
	for(const IPtr<UMenuItem>& held : menu->getItems())
	{
		UMenuItem* item = held.get();
		// Separators get no hidden mark and add nothing to the result, so the filter leaves them
		// as they are.
		if(item->isSeparator())
			continue;
		const bool matches = item->find(kMatchMark) != nullptr;
		bool below = false;
		if(UMenu* submenu = item->getSubMenu(); submenu && submenu != menu)
			below = markHidden(submenu, matches);
		if(parentMatches || matches || below)
			item->remove(kHiddenMark);
		else
			item->setInt(kHiddenMark, 1);
		any = any || matches || below;
	}
	return any;
}

void UMenuTreeInformer::refresh()
{
	// Needs a tree, which setFilter has checked. The row counts depend on which entries are
	// visible, so they are reset before the root is reported as changed.
	tree->resetRowCounts();
	if(GTreeEntry* root = tree->getRoot())
		entryChanged(root, true, false);
}

void UMenuTreeInformer::setSelectCallback(ISelectCallback* callback)
{
	selectCallback = callback;
	if(!callback || !tree)
		return;
	// Clearing the callback later undoes neither this flag nor the dependency below.
	tree->setFlags(tree->getFlags() | GTree::kFollowsData);
	// The kDependent flag also prevents a second registration when a callback is set again.
	GTreeEntry* root = tree->getRoot();
	if(root && rootMenu && !root->hasFlag(GTreeEntry::kDependent))
	{
		// The entry takes itself off the menu's dependents when it goes.
		root->setFlag(GTreeEntry::kDependent, true);
		rootMenu->addDependent(root);
	}
}

// Call this when the menu's items change: setFilter reuses the list it has, so a new item could
// not match before a rebuild.
void UMenuTreeInformer::dropSearchList()
{
	searchList.reset();
}

void UMenuTreeInformer::setColumnWidth(int32 column, int32 width)
{
	if(column == 0)
		titleWidth = width;
	else if(column == 1)
		iconWidth = width;
}

GTreeEntry* UMenuTreeInformer::firstSelectedEntry()
{
	CmLinkedList selected;
	if(!getViewer(0) || !collectSelected(selected, 0, getViewer(0)))
		return nullptr;
	return dynamic_cast<GTreeEntry*>(selected.at(0));
}

void UMenuTreeInformer::chooseSelected()
{
	GTreeEntry* entry = firstSelectedEntry();
	UMenuItem* item = itemOf(entry);
	// Without a selected item an earlier choice stays, whereas a selected item that cannot be
	// chosen clears it.
	if(!item)
		return;
	if(!isChoosable(item) || item->isSeparator())
	{
		chosenItem = nullptr;
		return;
	}
	activateEntry(entry, getViewer(0), kHowSelection);
}

bool UMenuTreeInformer::activateEntry(GTreeEntry* entry, CmObject* viewer, int32 how)
{
	UMenuItem* item = itemOf(entry);
	if(!isChoosable(item) || item->isSeparator())
		return false;
	// The callback may close windows and release the tree: the entry and item stay for the call.
	IPtr<GTreeEntry> heldEntry(entry);
	IPtr<UMenuItem> heldItem(item);
	// The local reference keeps the callback alive even if it replaces itself through
	// setSelectCallback while it runs.
	Core::ReferencePtr<ISelectCallback> callback(selectCallback);
	// A refusal by the callback still returns true, as the entry was choosable, but no item is
	// recorded and the window is not closed.
	if(callback && !callback->onItemChosen(item, how))
		return true;
	chosenItem = item;
	if(auto* view = dynamic_cast<UView*>(viewer))
		if(UWindow* window = view->getWindow())
			window->closeDeferred();
	return true;
}

bool UMenuTreeInformer::activate(GTreeEntry* entry, const Rect&, int32, CmObject* viewer, int32 how)
{
	return activateEntry(entry, viewer, how);
}

bool UMenuTreeInformer::handleEntryKey(GTreeEntry* focus, CmObject* viewer, const UI::KeyEvent& key)
{
	const UKeyCode code(key.keyCode);
	if(code.virtualKey != UKeyCode::kReturn || code.modifiers != 0)
		return false;
	// The result is ignored: plain Return is consumed even on an entry that cannot be chosen.
	activateEntry(focus, viewer, 0);
	return true;
}

void UMenuTreeInformer::showInitialState()
{
	if(!tree || !tree->getRoot())
		return;
	IPtr<GTree> heldTree(tree);
	// Both searches below look through the tree's entries, so these are loaded first.
	tree->loadAll();
	auto* viewer = dynamic_cast<GTreeViewerBase*>(getViewer(0));
	UIsMenuFilter branches;
	CmLinkedList found;
	tree->findEntries(branches, found);
	// The root entry holds the root menu itself, which is no branch of the tree.
	found.remove(tree->getRoot());
	// The count includes nested submenus. With three the tree opens fully expanded; with four the
	// branches stay as they are.
	if(found.count() <= 3)
	{
		tree->expandAll(true);
		if(viewer)
		{
			viewer->updateSize(false, true);
			viewer->redraw();
		}
	}
	UItemCheckedFilter checked;
	CmLinkedList marked;
	tree->findEntries(checked, marked);
	if(auto* first = dynamic_cast<GTreeEntry*>(marked.at(0)); first && viewer)
		viewer->selectEntry(first, false, true, true);
}

void UMenuTreeInformer::selectObject(CmObject* object)
{
	auto* viewer = dynamic_cast<GTreeViewerBase*>(getViewer(0));
	if(!viewer || !tree || !object)
		return;
	if(GTreeEntry* entry = tree->findEntry(object))
		viewer->selectEntry(entry, false, true, true);
}

const char16* UMenuTreeInformer::getName(CmObject* object)
{
	auto* item = dynamic_cast<UMenuItem*>(object);
	return item ? item->getTitle().text16() : nullptr;
}

bool UMenuTreeInformer::setupColumns(CmObject*, UColumnList* columns, int32)
{
	if(!columns)
		return false;
	// The title takes what the icon column leaves: a viewer 230 wide with an icon column of 16
	// gives 214. Without a viewer, or with one no wider than the icon column, titleWidth is used.
	int32 width = titleWidth;
	if(auto* viewer = dynamic_cast<UView*>(getViewer(0)))
		if(viewer->getWidth() > iconWidth)
			width = viewer->getWidth() - iconWidth;
	columns->addColumn(width, nullptr, 20, 0x800, nullptr, -1);
	columns->addColumn(iconWidth, nullptr, -1, 0, nullptr, -1);
	return true;
}

bool UMenuTreeInformer::hasSubObjects(CmObject* object, GTreeEntry*)
{
	auto* item = dynamic_cast<UMenuItem*>(object);
	return item && item->getSubMenu();
}

bool UMenuTreeInformer::isVisible(GTreeEntry* entry)
{
	UMenuItem* item = itemOf(entry);
	// The root and entries without a menu item show whatever the filter says.
	if(!item || (tree && entry == tree->getRoot()))
		return true;
	return item->find(kHiddenMark) == nullptr;
}

bool UMenuTreeInformer::getSubObjects(CmObject* object, CmLinkedList& list, int32&)
{
	auto* item = dynamic_cast<UMenuItem*>(object);
	UMenu* submenu = item ? item->getSubMenu() : nullptr;
	if(!submenu)
		return false;
	// A submenu is offered only if a listed flat item lies somewhere inside, so branches that
	// would open empty are left out. A disabled, unchecked item is skipped together with
	// everything below it.
	for(const IPtr<UMenuItem>& child : submenu->getItems())
	{
		if(!isListed(child.get()))
			continue;
		UMenu* childMenu = child->getSubMenu();
		if(!childMenu || (childMenu != submenu && hasListedFlatItem(childMenu)))
			list.addLast(child.get());
	}
	return true;
}

void UMenuTreeInformer::selectionChanged(CmObject*)
{
	if(!chooseValue)
		return;
	// With no item selected the value keeps its present state.
	if(UMenuItem* item = itemOf(firstSelectedEntry()))
		chooseValue->setEnabled(item->getSubMenu() == nullptr);
}

bool UIsMenuFilter::accepts(GTreeEntry* entry)
{
	UMenuItem* item = itemOf(entry);
	return item && item->getSubMenu();
}

bool UItemCheckedFilter::accepts(GTreeEntry* entry)
{
	UMenuItem* item = itemOf(entry);
	return item && item->isChecked();
}

} // namespace Quillmark::MenuTrees
