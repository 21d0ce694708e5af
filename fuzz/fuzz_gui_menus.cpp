// Runs menu operations decoded from outside bytes over a small pool of menus, items, clones
// and a menu bar mirrored into the headless platform's menus: building, nesting (also of a
// menu below itself), removal, cloning, hiding, searches, tidy-up, the plug-in interfaces,
// popups and activation, in any order.
#include "gui/menus/MenuUpdater.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessMenus.h"
#include "ui/platform/IFactory.h"

#include <cstdint>
#include <vector>

using namespace Quillmark;

namespace {

// Reads the input a byte at a time; 0 once it is used up.
class Bytes
{
public:
	// Keeps the pointer without copying, so the input must outlive this reader.
	Bytes(const uint8_t* data, size_t size) : data(data), size(size) {}
	bool more() const { return position < size; }
	uint8 next() { return position < size ? data[position++] : 0; }
	// Gives -64 to 191, so tags and indexes also come out negative: byte 64 reads as 0, and a
	// used-up input reads as -64.
	int32 number() { return int32(next()) - 64; }

private:
	const uint8_t* data;
	size_t size;
	size_t position = 0;
};

UI::Platform::Headless::HeadlessMenuFactory* headlessMenus()
{
	// The cast is unchecked; it holds because the entry point installs the headless platform
	// before any operation runs.
	return static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
}

// Chooses the item (or an item of a submenu) the byte names in a native menu.
void chooseIn(UI::Platform::Headless::HeadlessMenu* native, uint8 which)
{
	// At most four menus are visited. Bit 0x80 asks to go down when the item has a submenu, and
	// the byte is remixed for the next level: 0x80 becomes 131, which asks again, while 0xC0
	// becomes 67, which chooses there. If the fourth menu still leads down, nothing is chosen.
	for(int32 depth = 0; native && depth < 4; ++depth)
	{
		const auto& items = native->getItems();
		if(items.empty())
			return;
		const auto& item = items[which % items.size()];
		if(item.submenu && (which & 0x80))
		{
			native = item.submenu;
			which = uint8(which * 7 + 3);
			continue;
		}
		native->choose(item.tag);
		return;
	}
}

// These limits keep one input's work bounded, since searches and counts walk whole menu trees.
constexpr size_t kMaxMenus = 48;
constexpr int32 kMaxItemsPerMenu = 16;
// Clones share their master's items, so each one can double what a walk visits.
constexpr int32 kMaxClones = 4;
constexpr int32 kMaxBarMenus = 16;

// A menu goes into one parent at a time, as the program uses them.
bool isHeld(UMenu* menu)
{
	// A parent pointer alone doesn't count: the parent must still list the menu.
	UMenu* parent = menu->getParentMenu();
	return (parent && parent->indexOf(menu) >= 0) || menu->getParentMenuBar();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// A static, so the platform is installed once per process and shared by all inputs.
	static const bool installed = UI::Platform::Headless::install();
	(void)installed;
	Bytes input(data, size);
	std::vector<IPtr<UMenu>> menus;
	for(int32 i = 0; i < 3; ++i)
		menus.push_back(owned(new UMenu(u"menu")));
	IPtr<UMenuBar> bar = owned(new UMenuBar);
	int32 clones = 0;
	// The modulo needs a filled pool: it starts with three menus, and case 20 erases only while
	// more than one is left.
	auto menuAt = [&](uint8 which) { return menus[which % menus.size()].get(); };
	// Gives null for an empty menu, which callers either test or pass on, as case 4 does.
	auto itemAt = [&](UMenu* menu, uint8 which) -> UMenuItem* {
		const int32 count = menu->countItems();
		return count ? menu->getItem(which % count) : nullptr;
	};

	int32 steps = 0;
	while(input.more() && steps++ < 400)
	{
		// Every step spends two bytes, operation and menu, even where the operation works on the
		// bar alone. Byte 25 selects case 1.
		const uint8 op = input.next();
		UMenu* menu = menuAt(input.next());
		switch(op % 24)
		{
		case 0:
			if(menus.size() < kMaxMenus)
				menus.push_back(owned(new UMenu(u"new")));
			break;
		case 1:
			if(menu->countItems() < kMaxItemsPerMenu)
				menu->addCommandItem(u"item", input.number());
			break;
		case 2:
			if(menu->countItems() < kMaxItemsPerMenu)
				menu->addSeparator(input.number());
			break;
		case 3:
		{
			// Both operands are read before the checks, so a refused insertion uses up as many
			// bytes as an accepted one.
			UMenu* child = menuAt(input.next());
			const int32 index = input.number();
			if(menu->countItems() >= kMaxItemsPerMenu || isHeld(child))
				break;
			// The extra reference is for the parent, which keeps it on success; a refused
			// insertion gives it back here. The pool's own reference is untouched.
			child->addRef();
			if(!menu->insertItem(child, index))
				child->release();
			break;
		}
		case 4:
			menu->removeItem(itemAt(menu, input.next()));
			break;
		case 5:
			// The clone count is shared with case 21 and never goes down, so erasing a clone from
			// the pool doesn't allow another.
			if(menus.size() < kMaxMenus && clones++ < kMaxClones)
				menus.push_back(owned(menu->createClone()));
			break;
		case 6:
			if(UMenuItem* item = itemAt(menu, input.next()))
				item->setHidden(!item->isHidden());
			else
				menu->setHidden(!menu->isHidden());
			break;
		case 7:
			menu->tidyUp();
			bar->tidyUp();
			break;
		case 8:
		{
			const int32 value = input.number();
			// The lookups run for their walks and their results are dropped. Adding 164 turns the
			// range -64 to 191 into ids from 100 to 355.
			menu->findItemByTag(value);
			menu->findItemById(0, value + 164);
			menu->findItemByIdDeep(value + 164);
			menu->findItemByName("item");
			menu->findItemByNameDeep("new");
			const int32 flat = menu->countFlat();
			// Masking makes a negative number usable as an index: -64 becomes 64, which in a menu
			// of 5 flat entries gives 4. With no entries, index 0 is asked for.
			if(UMenuItem* item = menu->getItemByFlatIndex(flat ? (value & 0x7F) % flat : 0))
			{
				menu->getFlatIndex(item);
				String path;
				item->getMenuPath(path);
			}
			menu->countItemsDeep();
			menu->countVisibleLeaves();
			break;
		}
		case 9:
			if(isHeld(menu) || bar->countMenus() >= kMaxBarMenus)
				break;
			menu->addRef();
			if(!bar->addMenu(menu))
				menu->release();
			break;
		case 10:
			if(input.next() & 1)
				bar->activate(nullptr);
			else
				bar->deactivate();
			break;
		case 11:
			// The added one avoids a modulo by zero on an empty bar and also lets the index fall
			// just past the last menu.
			bar->removeMenu(bar->getMenuAt(input.next() % (bar->countMenus() + 1)));
			break;
		case 12:
			if(UMenuItem* item = itemAt(menu, input.next()))
				item->setTitle(input.next() & 1 ? u"~-~" : u"renamed");
			else
				menu->setTitle(u"title");
			break;
		case 13:
		{
			IMenu* face = menu;
			UMenu* other = menuAt(input.next());
			if(menu->countItems() >= kMaxItemsPerMenu)
				break;
			// A menu that already has a holder isn't added again; a null item goes through the
			// interface instead.
			if((input.next() & 1) || isHeld(other))
			{
				face->addItem(nullptr, input.number());
				break;
			}
			other->addRef();
			if(face->addItem(static_cast<IMenuItem*>(other), input.number()) != ResultOk)
				other->release();
			// Asked after a refused add as well; the pool's reference keeps the menu alive for the
			// call.
			face->getFlatIndexOf(static_cast<IMenuItem*>(other));
			break;
		}
		case 14:
			bar->handleKey(UKeyCode(input.next(), input.next() % 80, input.next() & 0xF));
			break;
		case 15:
			if(UMenu* copy = menu->createFilteredCopy(0, input.next() & 3, nullptr))
				copy->release();
			break;
		case 16:
		{
			// Mirrors the menu into a native one that lives for this case, then chooses in it so
			// that the choice comes back through the menu's listener.
			IPtr<UI::Platform::IMenu> native = owned(headlessMenus()->createMenuBar(menu->getPlatformListener()));
			MenuUpdater::run(native, [menu](UI::Platform::IMenu* target, UI::Platform::IMenuAccessor* accessor) {
				menu->setPlatformMenu(target, accessor);
				return ResultOk;
			});
			chooseIn(static_cast<UI::Platform::Headless::HeadlessMenu*>(native.get()), input.next());
			break;
		}
		case 17:
			menu->removeAll();
			break;
		case 18:
			if(UMenuItem* item = itemAt(menu, input.next()))
			{
				item->setEnabled(input.next() & 1);
				item->setChecked(input.next() & 1);
				item->setKey(UKeyCode(u'A' + (input.next() % 26), 0, 4));
			}
			break;
		case 19:
			bar->selectItem(0, input.number() + 164);
			if(UI::Platform::Headless::HeadlessMenu* native = headlessMenus()->getMenuBar())
				chooseIn(native, input.next());
			break;
		case 20:
			// Drops just the pool's reference; a menu inserted elsewhere lives on through the one
			// its holder took.
			if(menus.size() > 1)
				menus.erase(menus.begin() + (input.next() % menus.size()));
			break;
		case 21:
			// An odd byte that meets a limit falls through to the else branch, which reads a
			// second byte to decide on removal.
			if((input.next() & 1) && clones++ < kMaxClones && bar->countMenus() < kMaxBarMenus)
				bar->addPluginMenu(menu);
			else if(!(input.next() & 1))
				bar->removePluginMenu(menu);
			break;
		case 22:
		{
			// No window shows it: the popup gives up before the platform shows anything.
			int32 tag = 0;
			menu->popup(Point(10, 10), nullptr, input.number(), &tag, nullptr, input.number());
			break;
		}
		case 23:
			menu->releasePlatform();
			menu->canSelect();
			menu->hasSelectableItem();
			menu->uncheckAll(input.next() & 1);
			break;
		}
	}
	// Case 10 may have left the bar active, so it is deactivated while the bar and the pooled
	// menus still exist.
	bar->deactivate();
	return 0;
}
