#pragma once
// What the menu tree tests share: a menu of sounds with branches, a separator, hidden, disabled
// and checked items, a viewer whose rows are the visible entries of the expanded branches, and a
// select callback that records the choices it hears.

#include "TreeViewerBaseTestSupport.h"

#include "gui/menus/UMenu.h"
#include "gui/menus/trees/UMenuTreeInformer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

namespace MenuTreeTesting {

using namespace MenuTrees;
using TreeTesting::narrow;

// Rows are the visible entries of the expanded branches, depth first.
class MenuViewer : public TreeViewerTesting::FlatViewer
{
public:
	using FlatViewer::FlatViewer;
	static constexpr int32 kWalk = GTreeIterator::kAll | GTreeIterator::kDescend | GTreeIterator::kExpandedOnly |
	                               GTreeIterator::kVisibleOnly;
	GTreeIterator* newRowIterator() override
	{
		GTree* tree = getTree();
		return tree && tree->getRoot() ? new GTreeIterator(tree, tree->getRoot(), kWalk) : nullptr;
	}
	int32 getRowCount() override
	{
		std::unique_ptr<GTreeIterator> walk(newRowIterator());
		int32 rows = 0;
		for(GTreeEntry* entry = walk ? walk->first() : nullptr; entry; entry = walk->next())
			rows++;
		return rows;
	}
};

class RecordingCallback : public Core::ReferenceImpl<SelectCallbackAdapter>
{
public:
	bool onItemChosen(UMenuItem* item, int32 how) override
	{
		heard.push_back(narrow(item->getTitle().text16()) + " " + std::to_string(how));
		return agrees;
	}
	std::vector<std::string> heard;
	bool agrees = true;
};

// Bass (Finger Bass, Slap Bass, Synth (Acid Line, Wobble)), Keys (Piano, Organ), Drums, a
// separator, a hidden and a disabled item; Organ is checked.
struct SoundMenu
{
	SoundMenu()
	{
		root = owned(new UMenu(u"Sounds"));
		auto* bass = static_cast<UMenu*>(root->addItem(new UMenu(u"Bass")));
		bass->addCommandItem(u"Finger Bass", 1);
		bass->addCommandItem(u"Slap Bass", 2);
		auto* synth = static_cast<UMenu*>(bass->addItem(new UMenu(u"Synth")));
		synth->addCommandItem(u"Acid Line", 3);
		synth->addCommandItem(u"Wobble", 4);
		auto* keys = static_cast<UMenu*>(root->addItem(new UMenu(u"Keys")));
		keys->addCommandItem(u"Piano", 5);
		keys->addCommandItem(u"Organ", 6)->setFlag(UMenuItem::kChecked, true);
		root->addCommandItem(u"Drums", 7);
		root->addSeparator();
		root->addCommandItem(u"Hidden Pad", 8)->setFlag(UMenuItem::kHidden, true);
		root->addCommandItem(u"Disabled Lead", 9)->setFlag(UMenuItem::kEnabled, false);
	}
	UMenuItem* find(const char16* title) const
	{
		UMenuItem* found = nullptr;
		std::function<void(UMenu*)> walk = [&](UMenu* menu) {
			for(const IPtr<UMenuItem>& item : menu->getItems())
			{
				if(std::u16string(item->getTitle().text16()) == title)
					found = item.get();
				if(UMenu* sub = item->getSubMenu(); sub && sub != menu)
					walk(sub);
			}
		};
		walk(root.get());
		return found;
	}
	IPtr<UMenu> root;
};

// The titles of the entries that show: visible, under visible parents.
inline std::string shown(UMenuTreeInformer& informer)
{
	std::string titles;
	GTreeEntry* root = informer.getTree()->getRoot();
	for(GTreeEntry* entry = GTreeEntry::nextBelow(root, root); entry; entry = GTreeEntry::nextBelow(entry, root))
	{
		bool visible = true;
		for(GTreeEntry* up = entry; up && up != root; up = up->getParentEntry())
			visible = visible && informer.isVisible(up);
		auto* item = dynamic_cast<UMenuItem*>(entry->getData());
		if(visible && item && !item->isSeparator())
			titles += (titles.empty() ? "" : ", ") + narrow(item->getTitle().text16());
	}
	return titles;
}

} // namespace MenuTreeTesting

} // namespace Quillmark
