/*
 * Builds, edits and searches trees of menu items, and keeps their enabled, hidden and checked
 * state. The items lie in an array that a master and its clones share; clones refuse edits, and
 * changes made through the master reach them by way of the array's listeners. Insertion and
 * removal change the list, tell these listeners and update the native menu if there is one. Deep
 * walks run on explicit stacks instead of recursion. Listeners, filters and items may run other
 * code, so methods that call them often hold a reference to the menu or work on a copy of the
 * list.
 */
#include "gui/menus/UMenu.h"

#include "base/CmContainer.h"
#include "base/CmString.h"
#include "gui/app/UApplication.h"
#include "gui/commands/GCommand.h"
#include "gui/commands/GCommandManager.h"
#include "gui/menus/MenuUpdater.h"
#include "gui/menus/UMenuBar.h"
#include "gui/menus/UMenuImpl.h"

#include <optional>
#include <unordered_set>

namespace Quillmark {

SW_DEFINE_CLASS(UMenu, UMenuItem)

namespace UMenuDetail {

// Components create items and menus by the ids of their interfaces.
FUnknown* createPluginItem()
{
	return static_cast<IMenuItem*>(new UCommandMenuItem(u"", 0, nullptr, UMenuItem::Icon(), 0));
}

FUnknown* createPluginMenu()
{
	return static_cast<IMenu*>(new UMenu(nullptr, 0, UMenuItem::Icon()));
}

const MetaClass pluginItemRecord(nullptr, createPluginItem, &IMenuItem::iid, nullptr);
const MetaClass pluginMenuRecord(nullptr, createPluginMenu, &IMenu::iid, nullptr);

// While a menu's items are released, the items of the menus that go with them are collected
// here and released by the outermost release, one after another: a deep menu then takes no
// deeper call stack to go than a flat one.
thread_local std::vector<IPtr<UMenuItem>>* orphanedItems = nullptr;

template <class Held>
void releaseOneAfterAnother(std::vector<Held>& held)
{
	// In a nested call the references only move to the outer list. If A holds B and B holds C,
	// dropping B runs its destructor, which adds C to the list and returns; the loop below then
	// drops C at the same call depth.
	if(orphanedItems)
	{
		for(auto& item : held)
			orphanedItems->push_back(IPtr<UMenuItem>(item.get()));
		held.clear();
		return;
	}
	std::vector<IPtr<UMenuItem>> orphans;
	for(auto& item : held)
		orphans.push_back(IPtr<UMenuItem>(item.get()));
	// Nothing is destroyed here, because the orphans hold a second reference to each item.
	held.clear();
	orphanedItems = &orphans;
	while(!orphans.empty())
	{
		// The item leaves the vector before its release, since that release may append to the same
		// vector and move its storage.
		IPtr<UMenuItem> next = std::move(orphans.back());
		orphans.pop_back();
		next = nullptr;
	}
	orphanedItems = nullptr;
}

// One level of a depth-first walk over menus.
struct WalkFrame
{
	const UMenu* menu;
	size_t next;
};

} // namespace UMenuDetail

UMenuItem* menuItemFromInterface(FUnknown* object)
{
	// Null for an object that is not one of these menu items; the interface methods answer that
	// with an error or -1.
	return castTo<UMenuItem>(CmObject::fromUnknown(object));
}

UMenu* menuFromInterface(FUnknown* object)
{
	return castTo<UMenu>(CmObject::fromUnknown(object));
}

UMenu::UMenu(const char16* text, uint32 menuFlags, const Icon& menuIcon)
: UMenuItem(text, -1, menuFlags, menuIcon), impl(new Impl(*this))
{
}

UMenuItemArray::~UMenuItemArray()
{
	// The array goes when the last of the master and its clones lets go of it, and its items are
	// released here without recursion.
	UMenuDetail::releaseOneAfterAnother(items);
}

UMenu::~UMenu()
{
	// Items that survive the menu see their parent gone from here on.
	Core::WeakAddressRef::remove(Core::WeakGuard::address());
	if(UApplication* application = UApplication::getApplication())
		application->menuGone(this);
	if(UMenuDetail::orphanedItems)
	{
		// Released along with a menu above, whose release of the native menus covered this
		// one: only its own native menu goes.
		impl->stopFollowing();
		// Items can outlive the menu, so their realized mark is cleared. A clone skips this
		// because its items are shared with its master.
		if(impl->platformMenu && !impl->clone)
			for(const auto& item : impl->items->items)
				item->setFlag(kRealized, false);
		impl->platformMenu = nullptr;
	}
	else
		releasePlatform();
	impl->stopFollowing();
	// Sub-clones take the same flat route as the items, and must be released while impl still
	// exists.
	UMenuDetail::releaseOneAfterAnother(impl->subClones);
	delete impl;
	impl = nullptr;
}

tresult UMenu::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	SW_QUERY_INTERFACE(iid, object, IMenu)
	SW_QUERY_INTERFACE(iid, object, IMenu2)
	return UMenuItem::queryInterface(iid, object);
}

bool UMenu::isClone() const
{
	return impl->clone;
}

UMenu* UMenu::getMaster() const
{
	// A menu that is no clone is its own master, as is a clone without one. createClone() relies
	// on this: a clone of a clone names the first master, so no chain of masters forms.
	return impl->clone && impl->master ? impl->master.get() : const_cast<UMenu*>(this);
}

const std::vector<IPtr<UMenu>>& UMenu::getSubClones() const
{
	return impl->subClones;
}

int32 UMenu::getPopupState() const
{
	return impl->popupState;
}

UI::Platform::IMenu* UMenu::getPlatformMenu() const
{
	return impl->platformMenu;
}

UI::Platform::IMenuListener* UMenu::getPlatformListener() const
{
	return impl->link;
}

bool UMenu::isRealized() const
{
	return impl->platformMenu != nullptr;
}

void UMenu::notifyItemChange(UMenuItem* item, uint32 mask)
{
	// A listener may release this menu or replace its contents, so both the menu and the item
	// array are held during the round.
	IPtr<UMenu> keep(this);
	Core::ReferencePtr<UMenuItemArray> array = impl->items;
	array->listeners.forEach([item, mask](IMenuCloneListener* listener) { listener->onItemChange(item, mask); });
}

// ---- building ----

bool UMenu::wouldNestInItself(UMenuItem* item) const
{
	UMenu* top = item->getSubMenu();
	if(!top)
		return false;
	// Menus sharing an item array are one menu in this sense (a master and its clones).
	const UMenuItemArray* own = impl->items.get();
	// Walks everything below the new submenu in search of this menu's own array. If A already
	// contains B, inserting A into B starts at A, reaches B's array and is refused; otherwise the
	// deep walks would never end.
	std::vector<const UMenu*> stack{top};
	std::unordered_set<const UMenuItemArray*> seen;
	while(!stack.empty())
	{
		const UMenu* menu = stack.back();
		stack.pop_back();
		const UMenuItemArray* array = menu->impl->items.get();
		if(array == own)
			return true;
		// An array met before is not expanded again, so the walk ends even when menus share
		// arrays.
		if(!seen.insert(array).second)
			continue;
		for(const auto& child : array->items)
			if(UMenu* sub = child->getSubMenu())
				stack.push_back(sub);
		for(const auto& subClone : menu->impl->subClones)
			stack.push_back(subClone);
	}
	return false;
}

UMenuItem* UMenu::insertItem(UMenuItem* item, int32 index)
{
	// On success the menu takes over the caller's reference to the item. When null comes back the
	// reference is still the caller's, who must release the item, as insertCommandItem() does.
	if(!item || impl->clone || wouldNestInItself(item))
		return nullptr;
	IPtr<UMenu> keep(this);
	// The submenu takes this menu's platform option, set or cleared, whatever it had before.
	if(UMenu* submenu = item->getSubMenu())
		submenu->setFlag(kPlatformOption, hasFlag(kPlatformOption));
	item->setParentObject(this);
	auto& items = impl->items->items;
	// An index outside the list appends: with three items, both -1 and 7 become 3. Listeners
	// receive the corrected index.
	if(index < 0 || size_t(index) > items.size())
		index = int32(items.size());
	items.insert(items.begin() + index, owned(item));
	contentChanged();
	IPtr<UMenuItem> added(item);
	Core::ReferencePtr<UMenuItemArray> array = impl->items;
	array->listeners.forEach([&added, index](IMenuCloneListener* listener) { listener->onItemAdd(added, index); });
	// Without a native menu there is nothing to update yet. With one, the new item is added to it
	// after the list is complete.
	if(impl->platformMenu)
		realizePlatform(item, true);
	return item;
}

UCommandMenuItem* UMenu::addCommandItem(const char16* text, int32 itemTag, CmObject* target, const Icon& itemIcon,
                                        uint32 itemFlags)
{
	return insertCommandItem(-1, text, itemTag, target, itemIcon, itemFlags);
}

UCommandMenuItem* UMenu::insertCommandItem(int32 index, const char16* text, int32 itemTag, CmObject* target,
                                           const Icon& itemIcon, uint32 itemFlags)
{
	if(!text || impl->clone)
		return nullptr;
	auto* item = new UCommandMenuItem(text, itemTag, target, itemIcon, itemFlags);
	if(!insertItem(item, index))
	{
		item->release();
		return nullptr;
	}
	return item;
}

UCommandMenuItem* UMenu::addSeparator(int32 index)
{
	return insertCommandItem(index, UCommandMenuItem::kSeparatorTitle, 0, nullptr, Icon(), 0);
}

void UMenu::addItems(const char16* const* titles)
{
	// The list must end with a null pointer. The new items all get tag 0, so findItemByTag()
	// cannot tell them apart.
	if(!titles)
		return;
	for(; *titles; ++titles)
		addCommandItem(*titles, 0, nullptr, Icon(), 0);
}

UCommandMenuItem* UMenu::addCommand(const char8* category, const char8* commandName, const char16* text, int32 index,
                                    int32 itemTag, const Icon& itemIcon)
{
	// Tested before the manager is asked, so a refused call on a clone does not add a command as a
	// side effect.
	if(impl->clone)
		return nullptr;
	GCommandManager& manager = GCommandManager::instance();
	GCommand* command = manager.addCommand(category, commandName, nullptr);
	if(!command)
		return nullptr;
	String shown;
	if(text && text[0])
		shown.assign(text);
	else
	{
		command->ensureTitle();
		shown = command->getTitle();
	}
	shown.toWideString();
	uint32 itemFlags = 0;
	// A command that can be deactivated has its item hidden while it is inactive. Any other gets
	// kFixedHidden instead, which marks its hidden state as not to be changed.
	if(command->canDeactivate())
	{
		if(!command->isActive())
			itemFlags |= kHidden;
	}
	else
		itemFlags |= kFixedHidden;
	auto* item = new UCommandMenuItem(shown.text16(), itemTag, command, itemIcon, itemFlags);
	std::vector<GKeyCommand*> keys;
	if(manager.collectKeys(category, commandName, keys) && !keys.empty())
	{
		// Only the first key is shown. A small Latin letter is made a capital: 'c' is 99, and 99 -
		// 97 + 65 gives 67, 'C'. Other characters stay as they are.
		UKeyCode first = keys.front()->getKey();
		if(first.character >= u'a' && first.character <= u'z')
			first.character = char16(first.character - u'a' + u'A');
		item->setKey(first);
	}
	if(!insertItem(item, index))
	{
		item->release();
		return nullptr;
	}
	return item;
}

// Returns a new tree that the caller owns. Option bit 1 leaves out items that cannot be selected,
// and bit 2 leaves out menus that end up empty, so that with bit 2 the result itself may be null.
// Hidden items and hidden submenus are skipped in any case.
UMenu* UMenu::createFilteredCopy(int32 copyFlags, int32 options, CmObjectFilter* filter)
{
	struct Frame
	{
		const UMenu* source;
		UMenu* copy;
		size_t next;
	};
	auto makeShell = [copyFlags](const UMenu* source) {
		int32 length = 0;
		const char16* text = source->getTitleText(length);
		auto* copy = new UMenu(nullptr, uint32(copyFlags), source->getIcon());
		if(text)
			copy->title.assign(text, length);
		return copy;
	};
	std::vector<Frame> stack{{this, makeShell(this), 0}};
	// The frames hold bare pointers while filters and canSelect() run, so the source submenus are
	// kept alive here until the copy is finished.
	std::vector<IPtr<UMenuItem>> keepSources;
	while(true)
	{
		Frame& frame = stack.back();
		const auto& items = frame.source->impl->items->items;
		if(frame.next >= items.size())
		{
			UMenu* finished = frame.copy;
			if((options & 2) && finished->countItems() == 0)
			{
				finished->release();
				finished = nullptr;
			}
			stack.pop_back();
			if(stack.empty())
				return finished;
			// A submenu is inserted after it is filled, when its emptiness is known. The order
			// still holds, because the parent's walk waits until the submenu is done.
			if(finished)
				stack.back().copy->insertItem(finished, -1);
			continue;
		}
		// The position advances before a frame is pushed, since the push may move the stack and
		// leave the frame reference dangling.
		UMenuItem* item = items[frame.next++];
		if(item->isHidden())
			continue;
		if(UMenu* submenu = item->getSubMenu())
		{
			keepSources.emplace_back(submenu);
			stack.push_back({submenu, makeShell(submenu), 0});
			continue;
		}
		// The filter judges single items only; a submenu is always entered, and its contents
		// decide whether it stays.
		if(filter && !filter->matches(item))
			continue;
		IPtr<UMenuItem> keep(item);
		if((options & 1) && !item->canSelect())
			continue;
		int32 length = 0;
		const char16* text = item->getTitleText(length);
		// The copy receives text, tag, target, icon and check mark, with flags of 0 instead of the
		// source item's flags.
		auto* copy = new UCommandMenuItem(text ? text : u"", length, item->getTag(), item->getTarget(), item->getIcon(), 0);
		copy->setChecked(item->isChecked());
		stack.back().copy->insertItem(copy, -1);
	}
}

// ---- removal ----

bool UMenu::removeItem(UMenuItem* item)
{
	// False means that this is a clone. An item that is null or not in the list gives true, since
	// it is absent already.
	if(impl->clone)
		return false;
	auto& items = impl->items->items;
	auto found = std::find_if(items.begin(), items.end(), [item](const IPtr<UMenuItem>& held) { return held == item; });
	if(found == items.end() || !item)
		return true;
	IPtr<UMenu> keep(this);
	IPtr<UMenuItem> removed(item);
	// The native entry goes first, while the item still has its place in the list. The listeners
	// below are also told before it is erased.
	if(impl->platformMenu)
		realizePlatform(item, false);
	if(UMenu* submenu = item->getSubMenu())
		if(impl->platformMenu)
			submenu->releasePlatform();
	Core::ReferencePtr<UMenuItemArray> array = impl->items;
	array->listeners.forEach([item](IMenuCloneListener* listener) { listener->onItemRemove(item); });
	// Listeners may have changed the list meanwhile.
	auto& now = array->items;
	// The iterator found earlier may be invalid after the listeners ran, so the item is looked up
	// afresh, and may be gone already.
	auto position = std::find_if(now.begin(), now.end(), [item](const IPtr<UMenuItem>& held) { return held == item; });
	if(position != now.end())
		now.erase(position);
	contentChanged();
	return true;
}

bool UMenu::removeAll()
{
	if(impl->clone)
		return false;
	IPtr<UMenu> keep(this);
	while(!impl->items->items.empty())
	{
		const size_t before = impl->items->items.size();
		removeItem(impl->items->items.front());
		// Ensures progress when a listener adds items during the removal. With three items, one
		// removed and one added leave three again; the front item is then erased directly and the
		// next round starts with two.
		if(impl->items->items.size() >= before)
		{
			impl->items->items.erase(impl->items->items.begin());
			contentChanged();
		}
	}
	return true;
}

// ---- access and lookup ----

int32 UMenu::countItems() const
{
	return int32(impl->items->items.size());
}

UMenuItem* UMenu::getItem(int32 index) const
{
	const auto& items = impl->items->items;
	// Null for any index outside the list, so callers may probe without checking the count.
	return index >= 0 && size_t(index) < items.size() ? items[size_t(index)].get() : nullptr;
}

int32 UMenu::indexOf(const UMenuItem* item) const
{
	const auto& items = impl->items->items;
	for(size_t i = 0; i < items.size(); ++i)
		if(items[i] == item)
			return int32(i);
	return -1;
}

const std::vector<IPtr<UMenuItem>>& UMenu::getItems() const
{
	return impl->items->items;
}

namespace UMenuDetail {

// Depth-first over the items of a menu and its submenus; the visitor answers true to stop.
// With descend, a submenu's items follow it at its place; enter decides which submenus.
template <class Visit, class Enter>
UMenuItem* walkDeep(const UMenu* root, Visit&& visit, Enter&& enter)
{
	// The frames hold bare menu pointers and refer to the live lists, so a visitor must not change
	// the tree. Callers that want to act on items collect or find them first and act after the
	// walk.
	std::vector<WalkFrame> stack{{root, 0}};
	while(!stack.empty())
	{
		WalkFrame& frame = stack.back();
		const auto& items = frame.menu->getItems();
		if(frame.next >= items.size())
		{
			stack.pop_back();
			continue;
		}
		UMenuItem* item = items[frame.next++];
		if(visit(item))
			return item;
		if(UMenu* submenu = item->getSubMenu())
			if(enter(submenu))
				stack.push_back({submenu, 0});
	}
	return nullptr;
}

} // namespace UMenuDetail

namespace UMenuDetail {

// Each menu's own items before those of its submenus, submenus in order; the visitor answers
// true to stop.
template <class Visit>
UMenuItem* walkByLevels(const UMenu* root, Visit&& visit)
{
	std::vector<const UMenu*> stack{root};
	while(!stack.empty())
	{
		const UMenu* menu = stack.back();
		stack.pop_back();
		const auto& items = menu->getItems();
		for(const auto& item : items)
			if(visit(item.get()))
				return item;
		// Pushed in reverse so that the first submenu is taken first. The order is not strictly by
		// depth: with submenus A and B and a menu A1 inside A, the items come from the root, A, A1
		// and then B.
		for(auto it = items.rbegin(); it != items.rend(); ++it)
			if(UMenu* submenu = (*it)->getSubMenu())
				stack.push_back(submenu);
	}
	return nullptr;
}

} // namespace UMenuDetail

UMenuItem* UMenu::findItemByTag(int32 tag) const
{
	// The first search after a change is a plain walk; the second builds the index, and later ones
	// only look it up. The generation must therefore change whenever an answer could, or an
	// outdated item is returned.
	const uint64 generation = getContentGeneration();
	if(impl->tagIndexGeneration == generation)
	{
		if(!impl->tagIndexBuilt)
		{
			// Searched twice without a change in between: worth an index.
			impl->tagIndex.clear();
			UMenuDetail::walkByLevels(this, [this](UMenuItem* item) {
				// Takes the same items as the plain walk at the end. emplace() keeps the first
				// item of a duplicated tag, which is also the one the walk would find.
				if(!item->getSubMenu() && !item->isSeparator())
					impl->tagIndex.emplace(item->getTag(), item);
				return false;
			});
			impl->tagIndexBuilt = true;
		}
		auto found = impl->tagIndex.find(tag);
		return found == impl->tagIndex.end() ? nullptr : found->second;
	}
	impl->tagIndexGeneration = generation;
	impl->tagIndexBuilt = false;
	impl->tagIndex.clear();
	return UMenuDetail::walkByLevels(this, [tag](UMenuItem* item) {
		return item->getTag() == tag && !item->getSubMenu() && !item->isSeparator();
	});
}

UMenuItem* UMenu::findItemById(int32, int32 wanted) const
{
	// The first argument is ignored. Hidden items and the contents of hidden submenus are passed
	// over, and a submenu's own entry does not match; findItemByIdDeep() has none of these limits.
	return UMenuDetail::walkDeep(
	    this,
	    [wanted](UMenuItem* item) { return !item->isHidden() && !item->getSubMenu() && item->getId() == wanted; },
	    [](UMenu* submenu) { return !submenu->isHidden(); });
}

UMenuItem* UMenu::findItemByIdDeep(int32 wanted) const
{
	return UMenuDetail::walkDeep(
	    this, [wanted](UMenuItem* item) { return item->getId() == wanted; }, [](UMenu*) { return true; });
}

UMenuItem* UMenu::findItemByName(const char8* text) const
{
	if(!text)
		return nullptr;
	// Looks at this menu's own items only, ignoring case, and may return a submenu. The deep
	// variant below respects case and returns no submenus.
	for(const auto& item : impl->items->items)
		if(item->getName().compare(ConstString(text), kCaseInsensitive) == 0)
			return item;
	return nullptr;
}

UMenuItem* UMenu::findItemByNameDeep(const char8* text) const
{
	if(!text)
		return nullptr;
	return UMenuDetail::walkDeep(
	    this,
	    [text](UMenuItem* item) {
		    return !item->getSubMenu() && item->getName().compare(ConstString(text), kCaseSensitive) == 0;
	    },
	    [](UMenu*) { return true; });
}

UMenuItem* UMenu::findItemByTitle(const char16* text) const
{
	if(!text)
		return nullptr;
	for(const auto& item : impl->items->items)
		if(item->getTitle().compare(ConstString(text), kCaseSensitive) == 0)
			return item;
	return nullptr;
}

int32 UMenu::countItemsDeep() const
{
	int32 count = 0;
	// Counts every entry: submenus, hidden items and separators as well as their contents.
	UMenuDetail::walkDeep(
	    this,
	    [&count](UMenuItem*) {
		    ++count;
		    return false;
	    },
	    [](UMenu*) { return true; });
	return count;
}

int32 UMenu::countVisibleLeaves() const
{
	int32 count = 0;
	// Hidden submenus are entered too, so a visible item inside one still counts. That lets
	// tidyUp() judge a submenu by its contents. A visible separator counts as a leaf.
	UMenuDetail::walkDeep(
	    this,
	    [&count](UMenuItem* item) {
		    if(!item->getSubMenu() && !item->isHidden())
			    ++count;
		    return false;
	    },
	    [](UMenu*) { return true; });
	return count;
}

namespace UMenuDetail {

// The items that carry a flat number, in order; the visitor answers true to stop.
template <class Visit>
UMenuItem* walkFlat(const UMenu* root, Visit&& visit)
{
	int32 number = 0;
	return walkDeep(
	    root,
	    [&](UMenuItem* item) {
		    UMenu* submenu = item->getSubMenu();
		    // A submenu without kFlatEntry takes no number, but its items do. For X, a submenu S
		    // with A and B, then Y, the numbers are X 0, A 1, B 2, Y 3. If S has the flag, it
		    // becomes 1 and A, B and Y become 2, 3 and 4.
		    if(submenu && !submenu->hasFlag(UMenuItem::kFlatEntry))
			    return false;
		    return visit(item, number++);
	    },
	    [](UMenu*) { return true; });
}

} // namespace UMenuDetail

int32 UMenu::countFlat() const
{
	int32 count = 0;
	UMenuDetail::walkFlat(this, [&count](UMenuItem*, int32) {
		++count;
		return false;
	});
	return count;
}

UMenuItem* UMenu::getItemByFlatIndex(int32 index) const
{
	if(index < 0)
		return nullptr;
	return UMenuDetail::walkFlat(this, [index](UMenuItem*, int32 number) { return number == index; });
}

std::vector<IPtr<UMenuItem>> UMenu::getFlatItems() const
{
	// The result holds references, so the items stay valid if the menu changes afterwards.
	std::vector<IPtr<UMenuItem>> items;
	UMenuDetail::walkFlat(this, [&items](UMenuItem* item, int32) {
		items.emplace_back(item);
		return false;
	});
	return items;
}

int32 UMenu::getFlatIndex(const UMenuItem* wanted) const
{
	// Stays -1 for an item outside the tree and for a submenu that carries no flat number.
	int32 found = -1;
	if(!wanted)
		return -1;
	UMenuDetail::walkFlat(this, [&](UMenuItem* item, int32 number) {
		if(item != wanted)
			return false;
		found = number;
		return true;
	});
	return found;
}

namespace UMenuDetail {

void addTitleCopy(CmContainer& out, const String& text)
{
	auto* copy = new CmString(text);
	out.add(copy);
	// A container of shared references took its own.
	if(out.getOwnership() == CmContainer::kShared)
		copy->release();
}

} // namespace UMenuDetail

using UMenuDetail::addTitleCopy;

// Option bit 1 keeps only items that can be selected, and bit 2 descends into submenus. A
// submenu's title comes after the titles from within it: X, then S with A and B, then Y, gives X,
// A, B, S, Y.
bool UMenu::collectTitles(CmContainer& out, int32 options, CmObjectFilter* filter) const
{
	struct Frame
	{
		const UMenu* menu;
		size_t next;
		int32 countAtStart;
	};
	const int32 start = out.count();
	std::vector<Frame> stack{{this, 0, start}};
	while(!stack.empty())
	{
		Frame& frame = stack.back();
		const auto& items = frame.menu->impl->items->items;
		if(frame.next >= items.size())
		{
			// Copied because the pop destroys the frame. A submenu adds its title only if
			// something was added from within it, and the top menu never adds its own.
			const Frame done = frame;
			stack.pop_back();
			if(!stack.empty() && out.count() > done.countAtStart)
				addTitleCopy(out, done.menu->getTitle());
			continue;
		}
		UMenuItem* item = items[frame.next++];
		if(item->isHidden())
			continue;
		if(UMenu* submenu = item->getSubMenu())
		{
			if(options & 2)
				stack.push_back({submenu, 0, out.count()});
			continue;
		}
		if(filter && !filter->matches(item))
			continue;
		if((options & 1) && !item->canSelect())
			continue;
		addTitleCopy(out, item->getTitle());
	}
	return out.count() > start;
}

// ---- state ----

namespace UMenuDetail {

// The first two steps of a menu's enable refresh; they decide alone for a menu the bar disabled,
// an empty menu and a manually enabled one.
// A walker passes the menu it came from, known not to be manually enabled, so that a deep walk
// does not climb the whole chain of parents for every submenu.
bool isManualEnableBelow(const UMenu* menu, const UMenu* walkedFrom)
{
	if(menu->hasFlag(UMenuItem::kManualEnable))
		return true;
	// If the parent is the menu the walker came from, its state is known and the climb is skipped.
	// A submenu that names another parent is checked all the way up.
	return walkedFrom && menu->getParentMenu() == walkedFrom ? false : menu->isManualEnable();
}

std::optional<bool> refreshDecidedEarly(const UMenu* menu, const UMenu* walkedFrom = nullptr)
{
	// A menu disabled by the bar, or without items, answers false. A manually enabled one answers
	// with its present state, its items untouched. An empty optional means that the items have to
	// be asked.
	if(menu->hasFlag(UMenuItem::kDisabledByMenuBar) || menu->getItems().empty())
		return false;
	if(isManualEnableBelow(menu, walkedFrom))
		return menu->isEnabled();
	return std::nullopt;
}

// What an item's answer does to it; a submenu keeps the state its own refresh gave it.
void applyRefreshAnswer(UMenuItem* item, bool selectable)
{
	if(selectable)
		item->setEnabled(true);
	else if(!item->getSubMenu())
		item->setEnabled(false);
}

} // namespace UMenuDetail

bool UMenu::canSelect()
{
	using UMenuDetail::applyRefreshAnswer;
	using UMenuDetail::refreshDecidedEarly;
	// Answering also refreshes: unless the answer is decided here, the enabled state of the items
	// below is updated along the way.
	if(std::optional<bool> early = refreshDecidedEarly(this))
		return *early;
	// Submenus are refreshed on an explicit stack, each before its parent judges it, so that
	// no depth of nesting can exhaust the call stack. Each level keeps its items alive.
	struct Frame
	{
		IPtr<UMenu> menu;
		std::vector<IPtr<UMenuItem>> items;
		size_t next;
	};
	std::vector<Frame> stack;
	stack.push_back({IPtr<UMenu>(this), impl->items->items, 0});
	std::optional<bool> finishedSubmenu;
	while(true)
	{
		Frame& frame = stack.back();
		if(finishedSubmenu)
		{
			// The position has already moved on, so next - 1 is the submenu whose answer has just
			// arrived.
			applyRefreshAnswer(frame.items[frame.next - 1], *finishedSubmenu);
			finishedSubmenu.reset();
		}
		if(frame.next >= frame.items.size())
		{
			// A menu outside a menu bar is enabled whatever its items answered. One in a bar keeps
			// the state it has.
			if(!frame.menu->getParentMenuBar())
				frame.menu->setEnabled(true);
			const bool answer = frame.menu->isEnabled();
			stack.pop_back();
			if(stack.empty())
				return answer;
			finishedSubmenu = answer;
			continue;
		}
		UMenuItem* item = frame.items[frame.next++];
		if(item->isSeparator())
			continue;
		if(UMenu* submenu = item->getSubMenu())
		{
			// An early answer waits in the same variable as a finished level's answer and is
			// applied at the top of the next round.
			if(std::optional<bool> early = refreshDecidedEarly(submenu, frame.menu))
				finishedSubmenu = early;
			else
				stack.push_back({IPtr<UMenu>(submenu), submenu->impl->items->items, 0});
			continue;
		}
		applyRefreshAnswer(item, item->canSelect());
	}
}

bool UMenu::hasSelectableItem()
{
	// Depth first in the order of the items, on an explicit stack: a menu's own items are asked
	// before its submenus are searched.
	struct Entry
	{
		IPtr<UMenu> menu;
		IPtr<UMenu> walkedFrom;
	};
	std::vector<Entry> stack{{IPtr<UMenu>(this), nullptr}};
	while(!stack.empty())
	{
		Entry entry = std::move(stack.back());
		stack.pop_back();
		UMenu* menu = entry.menu;
		// A hidden menu, or one the bar disabled, is dropped together with everything below it.
		if(menu->hasFlag(kHidden) || menu->hasFlag(kDisabledByMenuBar))
			continue;
		// For a manually enabled menu its own state decides and its items are not asked.
		if(UMenuDetail::isManualEnableBelow(menu, entry.walkedFrom))
		{
			if(menu->isEnabled())
				return true;
			continue;
		}
		// Worked on as a copy, since canSelect() may run code that changes the menu.
		std::vector<IPtr<UMenuItem>> items = menu->impl->items->items;
		for(auto& item : items)
			if(item->canSelect())
				return true;
		for(auto it = items.rbegin(); it != items.rend(); ++it)
			if(UMenu* submenu = (*it)->getSubMenu())
				stack.push_back({IPtr<UMenu>(submenu), entry.menu});
	}
	return false;
}

void UMenu::uncheckAll(bool deep)
{
	IPtr<UMenu> keep(this);
	// The items are gathered before any is unchecked, so that a reaction to the change cannot
	// disturb the walk. The deep form takes no submenu entries, while the shallow one takes all of
	// this menu's own items.
	std::vector<IPtr<UMenuItem>> all;
	if(deep)
		UMenuDetail::walkDeep(
		    this,
		    [&all](UMenuItem* item) {
			    if(!item->getSubMenu())
				    all.emplace_back(item);
			    return false;
		    },
		    [](UMenu*) { return true; });
	else
		all = impl->items->items;
	for(auto& item : all)
		item->setChecked(false);
}

bool UMenu::isManualEnable() const
{
	// A removed submenu keeps naming the menu it was in, which may lie below it by now: the walk
	// up stops where it comes round.
	std::unordered_set<const UMenu*> seen;
	for(const UMenu* menu = this; menu && seen.insert(menu).second; menu = menu->getParentMenu())
		if(menu->hasFlag(kManualEnable))
			return true;
	return false;
}

bool UMenu::handleKey(const UKeyCode& wanted)
{
	IPtr<UMenu> keep(this);
	UKeyCode own;
	// When several items share a key, the first in depth-first order wins. Keys are compared in
	// canonical form, so 'a' and 'A' are equal. Whether the item is hidden or enabled is not asked
	// here.
	UMenuItem* found = UMenuDetail::walkDeep(
	    this, [&](UMenuItem* item) { return item->getKey(own) && own == wanted; }, [](UMenu*) { return true; });
	if(!found)
		return false;
	// Selecting may run a command that changes or releases the menu, so the item is held until it
	// returns.
	IPtr<UMenuItem> chosen(found);
	chosen->select(nullptr);
	return true;
}

bool UMenu::tidyUp()
{
	if(impl->clone || hasFlag(kNoTidyUp))
		return false;
	IPtr<UMenu> keep(this);
	// Children before their parents: a submenu is tidied before its parent judges it.
	std::vector<IPtr<UMenu>> order;
	// Clones and menus marked kNoTidyUp are left out along with everything below them.
	std::vector<UMenu*> stack{this};
	std::unordered_set<UMenu*> seen;
	while(!stack.empty())
	{
		UMenu* menu = stack.back();
		stack.pop_back();
		if(!seen.insert(menu).second)
			continue;
		order.emplace_back(menu);
		for(const auto& item : menu->impl->items->items)
			if(UMenu* submenu = item->getSubMenu())
				if(!submenu->impl->clone && !submenu->hasFlag(kNoTidyUp))
					stack.push_back(submenu);
	}
	// Parents were recorded before their submenus, so going backwards settles the inner menus
	// first.
	for(auto it = order.rbegin(); it != order.rend(); ++it)
	{
		UMenu* menu = *it;
		// A copy, because setHidden() tells listeners, which may change the list.
		std::vector<IPtr<UMenuItem>> items = menu->impl->items->items;
		for(auto& item : items)
			if(UMenu* submenu = item->getSubMenu())
				if(!submenu->hasFlag(kNoTidyUp) && submenu->countVisibleLeaves() == 0)
					submenu->setHidden(true);
		// Tracks the last visible item so that separators remain only between other items. In
		// separator, A, separator, separator, B, separator, the first is hidden for lack of a
		// predecessor, the third because it follows another separator, and the last after the
		// loop, leaving A, separator, B. A hidden separator that follows a visible item is shown
		// again.
		UMenuItem* previous = nullptr;
		for(auto& item : items)
		{
			if(item->isSeparator())
			{
				if(!item->isHidden() && (!previous || previous->isSeparator()))
					item->setHidden(true);
				else if(item->isHidden() && previous && !previous->isSeparator())
					item->setHidden(false);
			}
			if(!item->isHidden())
				previous = item;
		}
		if(previous && previous->isSeparator())
			previous->setHidden(true);
	}
	return true;
}

// ---- hidden state and mirror notices ----

void UMenu::setHidden(bool hide)
{
	// The hidden state belongs to the master, so a clone passes the request on. The master is held
	// because the listeners it tells may release this clone.
	if(impl->clone && impl->master)
	{
		IPtr<UMenu> master = impl->master;
		master->setHidden(hide);
		return;
	}
	// Unchanged states stop here, so listeners hear only of real changes.
	if(hasFlag(kFixedHidden) || isHidden() == hide)
		return;
	IPtr<UMenu> keep(this);
	UMenuItem::setHidden(hide);
	Core::ReferencePtr<UMenuItemArray> array = impl->items;
	// If a round over these listeners is already running, no second one is started inside it.
	if(!array->listeners.isIterating())
		array->listeners.forEach([](IMenuCloneListener* listener) { listener->onMenuChange(UI::Platform::kUpdateState); });
}

bool UMenu::updatePlatform(uint32 mask)
{
	IPtr<UMenu> keep(this);
	if(impl->clone && impl->master)
	{
		// The master tells the listeners for all its clones; this clone then still updates its own
		// native entry below.
		IPtr<UMenu> master = impl->master;
		master->updatePlatform(mask);
	}
	else
	{
		Core::ReferencePtr<UMenuItemArray> array = impl->items;
		if(!array->listeners.isIterating())
			array->listeners.forEach([mask](IMenuCloneListener* listener) { listener->onMenuChange(mask); });
	}
	return UMenuItem::updatePlatform(mask);
}

// ---- clones ----

UMenu* UMenu::createClone()
{
	// One clone without its sub-clones; the manual-enable state of the menu it was reached from
	// saves climbing the parents of every submenu.
	auto cloneOne = [](UMenu* source, std::optional<bool> parentManual) {
		int32 length = 0;
		const char16* text = source->getTitleText(length);
		auto* copy = new UMenu(nullptr, 0, Icon());
		if(text)
			copy->title.assign(text, length);
		copy->setFlag(kPlatformOption, source->hasFlag(kPlatformOption));
		// With the parent's state given, only the source's own flag has to be read; otherwise its
		// parents are climbed. The result is stored in the clone's own flag.
		const bool manual = source->hasFlag(kManualEnable) || (parentManual ? *parentManual : source->isManualEnable());
		if(manual)
			copy->setFlag(kManualEnable, true);
		// Sharing the array instead of copying it is what makes a clone show its master's items,
		// and why edits through a clone are refused.
		copy->impl->items = source->impl->items;
		copy->impl->clone = true;
		copy->impl->master = source->getMaster();
		copy->name = source->name;
		copy->getId();
		return copy;
	};
	// Sub-clones level by level on an explicit stack, so that no depth of nesting exhausts the
	// call stack.
	struct Pending
	{
		UMenu* source;
		UMenu* copy;
	};
	UMenu* top = cloneOne(this, std::nullopt);
	std::vector<UMenu*> made{top};
	std::vector<Pending> stack{{this, top}};
	while(!stack.empty())
	{
		const Pending next = stack.back();
		stack.pop_back();
		const bool manual = next.copy->hasFlag(kManualEnable);
		for(const auto& item : next.source->impl->items->items)
			if(UMenu* submenu = item->getSubMenu())
			{
				// The known state is passed on only when the submenu really names this source as
				// its parent; otherwise cloneOne() works it out.
				const std::optional<bool> inherited =
				    submenu->getParentMenu() == next.source ? std::optional<bool>(manual) : std::nullopt;
				UMenu* subClone = cloneOne(submenu, inherited);
				// The parent clone owns the reference from creation. The top clone's reference
				// goes to the caller.
				next.copy->impl->subClones.push_back(owned(subClone));
				made.push_back(subClone);
				stack.push_back({submenu, subClone});
			}
	}
	// Sub-clones follow their masters before the clones above them, as they were made first.
	for(auto it = made.rbegin(); it != made.rend(); ++it)
		(*it)->impl->startFollowing();
	return top;
}

void UMenu::removeCloneListener(UMenu* cloneMenu)
{
	if(cloneMenu)
		impl->items->listeners.removeListener(cloneMenu->impl);
}

// ---- IMenu ----

tresult UMenu::addItem(IMenuItem* item, int32 index)
{
	// A null item asks for a separator. On a clone nothing is added, yet the answer is still
	// ResultOk.
	if(!item)
	{
		if(!impl->clone)
			addSeparator(index);
		return ResultOk;
	}
	UMenuItem* object = menuItemFromInterface(item);
	if(!object)
		return ResultInvalidArgument;
	if(impl->clone)
		return ResultFalse;
	// As with insertItem(), the item's reference passes to the menu only when this succeeds; after
	// an error it is still the caller's.
	if(!insertItem(object, index < 0 ? -1 : index))
		return ResultInvalidArgument;
	return ResultOk;
}

IMenuItem* UMenu::addCommand(const char8* category, const char8* commandName, int32 index)
{
	// The null text makes the item show the command's own title.
	UCommandMenuItem* item = addCommand(category, commandName, nullptr, index, 0, Icon());
	return item ? static_cast<IMenuItem*>(item) : nullptr;
}

tresult UMenu::removeItem(IMenuItem* item)
{
	UMenuItem* object = menuItemFromInterface(item);
	if(!object)
		return ResultInvalidArgument;
	if(impl->clone)
		return ResultFalse;
	// An item that is not in this menu also gives ResultOk, since removing it changes nothing.
	removeItem(object);
	return ResultOk;
}

tresult UMenu::removeAllItems()
{
	return removeAll() ? ResultOk : ResultFalse;
}

IMenuItem* UMenu::findItemWithTag(int32 tag)
{
	UMenuItem* item = findItemByTag(tag);
	return item ? static_cast<IMenuItem*>(item) : nullptr;
}

IMenuItem* UMenu::getItemAt(int32 index)
{
	UMenuItem* item = getItem(index);
	return item ? static_cast<IMenuItem*>(item) : nullptr;
}

IMenuItem* UMenu::getItemAtFlatIndex(int32 index)
{
	UMenuItem* item = getItemByFlatIndex(index);
	return item ? static_cast<IMenuItem*>(item) : nullptr;
}

int32 UMenu::getFlatIndexOf(IMenuItem* item)
{
	UMenuItem* object = menuItemFromInterface(item);
	return object ? getFlatIndex(object) : -1;
}

} // namespace Quillmark
