/*
 * Feeds a tree with the desktop's windows and rebuilds it in full on each window change. The
 * constructor makes the tree and registers with the desktop; the listener callbacks then lead to
 * windowsChanged, which empties the selections, reloads the tree and refreshes the viewers. Names
 * and children are read from the live windows through getName and getSubObjects.
 */
#include "gui/trees/GWindowsInformer.h"

#include "gui/app/UDesktop.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeEntry.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/window/UWindow.h"

#include <vector>

namespace Quillmark {

namespace GWindowsInformerDetail {

GTree* newWindowTree()
{
	// The entries hold their windows: closing one window may free others while a command runs.
	return new GTree(u"Desktop", UDesktop::getInstance(), GTree::kAddsDataReference);
}

// A double click; the other kinds are clicks, keys and cell moves.
constexpr int32 kDoubleClick = 1;

} // namespace GWindowsInformerDetail

using namespace GWindowsInformerDetail;

GWindowsInformer::GWindowsInformer()
: GTreeInformer(newWindowTree(), kInformerFlags)
{
	if(GTree* made = getTree())
	{
		// The base holds the tree now.
		made->release();
		made->expandAll(true);
	}
	if(UDesktop* desktop = UDesktop::getInstance())
	{
		// Only an instance that registers here sets `listening`. A clone leaves it false, so its
		// destructor does not try to remove a registration it never made.
		desktop->addWindowListener(this);
		listening = true;
	}
}

GWindowsInformer::GWindowsInformer(const GWindowsInformer& other)
: GTreeInformer(other), selectionListener(other.selectionListener)
{
	for(int32 i = 0; i < other.countViewers(); i++)
		addViewer(other.getViewer(i));
}

GWindowsInformer::~GWindowsInformer()
{
	if(listening)
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->removeWindowListener(this);
}

CmObject* GWindowsInformer::clone() const
{
	return new GWindowsInformer(*this);
}

const char16* GWindowsInformer::getName(CmObject* object)
{
	auto* window = castTo<UWindow>(object);
	return window ? window->getName().text16() : nullptr;
}

bool GWindowsInformer::hasSubObjects(CmObject* object, GTreeEntry*)
{
	return castTo<UWindow>(object) != nullptr;
}

bool GWindowsInformer::getSubObjects(CmObject* object, CmLinkedList& list, int32&)
{
	// The desktop is tested before the window: an object that passes both casts must list its
	// top-level windows, not its child windows.
	if(auto* desktop = castTo<UDesktop>(object))
	{
		// The desktop's own children are its top-level windows, front first.
		for(UWindow* window : desktop->getWindowOrder())
			if(window && !window->getOwnerWindow())
				list.addLast(window);
		return true;
	}
	if(auto* window = castTo<UWindow>(object))
		for(const IPtr<UWindow>& child : window->getChildWindows())
			list.addLast(child.get());
	return true;
}

bool GWindowsInformer::activate(GTreeEntry* entry, const Rect&, int32, CmObject*, int32 kind)
{
	auto* window = entry ? castTo<UWindow>(entry->getData()) : nullptr;
	// Only the low two bits of `kind` are compared, so 5 (5 & 3 = 1) counts as a double click and
	// 2 does not.
	if((kind & 0x3) != kDoubleClick || !window)
		return false;
	IPtr<UWindow> held(window);
	window->activate();
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->chaseFocusFromView(castTo<UView>(getViewer(0)));
	return true;
}

void GWindowsInformer::selectionChanged(CmObject*)
{
	// The viewer is not passed on; a listener that wants the windows collects them from the
	// informer.
	if(selectionListener)
		selectionListener->windowsSelectionChanged();
}

void GWindowsInformer::windowsChanged()
{
	IPtr<GWindowsInformer> keep(this);
	std::vector<IPtr<CmObject>> viewers;
	// The viewers are copied and held first, since the calls below may change the informer's own
	// list.
	for(int32 i = 0; i < countViewers(); i++)
		viewers.emplace_back(getViewer(i));
	for(IPtr<CmObject>& each : viewers)
		if(auto* viewer = castTo<GTreeViewerBase>(each.get()))
		{
			// Selections are emptied before unloadRoot, because they refer to entries of the tree
			// about to be unloaded.
			if(GTreeSelection* selection = viewer->getTreeSelection(); selection && selection->getEntries().count() > 0)
				selection->removeAll();
			viewer->selectEntry(nullptr, false, false, false);
		}
	if(GTree* tree = getTree())
	{
		IPtr<GTree> held(tree);
		tree->unloadRoot();
		tree->expandAll(true);
	}
	for(IPtr<CmObject>& each : viewers)
		if(auto* viewer = castTo<GTreeViewerBase>(each.get()))
		{
			viewer->updateSize(true, true);
			viewer->invalid();
		}
}

} // namespace Quillmark
