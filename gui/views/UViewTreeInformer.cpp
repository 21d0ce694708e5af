/*
 * Supplies a GTree with the views below one root view and keeps its entries, its viewers and
 * UISpy's selection in step. Objects are told apart by identity and type: the informer answers for
 * the root entry, and other entries carry views. showView leads from a view to its entry,
 * selectionChanged from the focused entry to the spy. A removal has two stages: reloadTree drops
 * entries while the views still exist, and finishReload later runs from the event queue. The
 * describers sit in one static list shared by all informers.
 */
#include "gui/views/UViewTreeInformer.h"

#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeEntry.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/view/UView.h"
#include "gui/views/UISpy.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <vector>

namespace Quillmark {

namespace UViewTreeInformerDetail {

std::vector<UViewTreeInformer::Describer>& describers()
{
	// Built on first use, so a describer can register itself during the static initialization of
	// another source file.
	static std::vector<UViewTreeInformer::Describer> list;
	return list;
}

// The tree holds neither its views nor its root's data object, the informer itself.
GTree* newViewTree()
{
	return new GTree(u"Views", nullptr, 0);
}

// Searches depth first below the entry, without testing the entry itself. It does not look below a
// match, so no found entry lies inside another; otherwise removing the outer one would leave a
// stale pointer in the list.
void collectEntriesOf(GTreeEntry* entry, UViewCore* core, std::vector<GTreeEntry*>& found)
{
	for(GTreeEntry* sub = entry ? entry->getFirstSubEntry() : nullptr; sub; sub = sub->getNextSibling())
	{
		auto* view = castTo<UView>(sub->getData());
		if(view && view->getCore() == core)
			found.push_back(sub);
		else
			collectEntriesOf(sub, core, found);
	}
}

} // namespace UViewTreeInformerDetail

using namespace UViewTreeInformerDetail;

void UViewTreeInformer::registerDescriber(Describer describer)
{
	// Null is ignored, but duplicates are not filtered: a describer registered twice is asked
	// twice, and unregistering it once removes both.
	if(describer)
		describers().push_back(describer);
}

void UViewTreeInformer::unregisterDescriber(Describer describer)
{
	auto& list = describers();
	list.erase(std::remove(list.begin(), list.end(), describer), list.end());
}

int32_t UViewTreeInformer::countDescribers()
{
	return int32_t(describers().size());
}

bool UViewTreeInformer::describeView(UView* view, Core::String& tag, Core::String& description)
{
	// A snapshot: a describer may register others while it is asked.
	std::vector<Describer> list = describers();
	// Tells the first answer apart even if its texts are empty, so an empty first tag still wins.
	// Answers ("a", "Knob") and ("b", "Gain") give the tag "a" and the description "Knob | Gain".
	// Without an answer the caller's strings stay untouched.
	bool answered = false;
	Core::String firstTag;
	Core::String joined;
	for(Describer describer : list)
	{
		// Fresh strings for each call, so whatever a declining describer wrote is dropped.
		Core::String ownTag;
		Core::String ownDescription;
		if(!describer(view, ownTag, ownDescription))
			continue;
		if(!answered)
			firstTag = std::move(ownTag);
		else
			joined += " | ";
		joined += ownDescription;
		answered = true;
	}
	if(answered)
	{
		tag = std::move(firstTag);
		description = std::move(joined);
	}
	return answered;
}

std::string UViewTreeInformer::makeViewLabel(UView* view)
{
	if(!view)
		return std::string();
	std::string label = view->isA();
	Core::String tag;
	Core::String description;
	if(describeView(view, tag, description) && !tag.empty())
		label += " | " + tag;
	if(!view->getName().isEmpty())
		label += std::string(" (\"") + view->getName().text8() + "\")";
	return label;
}

UViewTreeInformer::UViewTreeInformer()
: GTreeInformer(newViewTree(), 0)
{
	if(GTree* made = getTree())
	{
		// The base holds the tree now.
		made->release();
		// Makes the informer the data of the root entry, which getName, getSubObjects and
		// countSubObjects recognise by comparing with this.
		made->setRoot(this);
	}
}

UViewTreeInformer::~UViewTreeInformer() = default;

const char16* UViewTreeInformer::getName(CmObject* object)
{
	if(object == this)
		return u"Views";
	auto* view = castTo<UView>(object);
	if(!view)
		return nullptr;
	// Kept in a member because the returned pointer must outlive this call; the next call for a
	// view overwrites it.
	nameBuffer = String(makeViewLabel(view).c_str());
	return nameBuffer.text16();
}

bool UViewTreeInformer::getSubObjects(CmObject* object, CmLinkedList& list, int32&)
{
	if(object == this)
	{
		if(rootView)
			list.addLast(rootView);
		return true;
	}
	auto* view = castTo<UView>(object);
	if(!view)
		return true;
	// The spy hears of each listed child's removal, which reloads the tree.
	UISpy* spy = UISpy::instance(true);
	for(int32 i = 0; i < view->getChildCount(); i++)
		if(UView* child = view->getChild(i))
		{
			list.addLast(child);
			if(spy)
				spy->listenTo(child);
		}
	return true;
}

int32 UViewTreeInformer::countSubObjects(CmObject* object, bool)
{
	if(object == this)
		return rootView ? 1 : 0;
	auto* view = castTo<UView>(object);
	return view ? view->getChildCount() : 0;
}

void UViewTreeInformer::selectionChanged(CmObject* viewer)
{
	auto* treeViewer = castTo<GTreeViewerBase>(viewer);
	GTreeEntry* focus = treeViewer ? treeViewer->getFocusEntry() : nullptr;
	// The root entry carries the informer, so the cast fails there and the spy's selection stays
	// as it was.
	if(auto* view = focus ? castTo<UView>(focus->getData()) : nullptr)
		if(UISpy* spy = UISpy::instance(true))
			spy->selectView(view);
}

void UViewTreeInformer::announceToViewers()
{
	if(GTree* tree = getTree())
		tree->changed();
	for(int32 i = 0; i < countViewers(); i++)
		if(auto* viewer = castTo<GTreeViewerBase>(getViewer(i)))
		{
			viewer->updateSize(true, true);
			viewer->invalid();
		}
}

void UViewTreeInformer::refreshTree()
{
	GTree* tree = getTree();
	if(!tree)
		return;
	// Keeps the tree alive while its entries are dropped and read again. Entry pointers taken
	// before this are stale afterwards.
	IPtr<GTree> held(tree);
	tree->unloadRoot();
	tree->expandAll(true);
	announceToViewers();
	// Counted after the expansion, when the entries exist; reloadTree chooses its path by this
	// number.
	countedEntries = tree->countEntries(GTreeIterator::kAll | GTreeIterator::kDescend);
}

void UViewTreeInformer::showView(UView* view)
{
	GTree* tree = getTree();
	if(!view || !tree)
		return;
	if(followsWindow)
	{
		// A view without a window becomes the root itself.
		UView* root = view->getWindow();
		if(!root)
			root = view;
		if(root != rootView)
		{
			rootView = root;
			refreshTree();
		}
	}
	GTreeEntry* entry = tree->findEntry(view);
	if(!entry)
	{
		// The view may have joined the window after the last load, so the tree is read once more.
		// If it is still not found, it lies outside the root and nothing is selected.
		refreshTree();
		entry = tree->findEntry(view);
	}
	if(!entry)
		return;
	if(auto* viewer = castTo<GTreeViewerBase>(getViewer(0)))
		viewer->selectEntry(entry, true, true, true);
}

void UViewTreeInformer::reloadTree(UViewCore* core)
{
	GTree* tree = getTree();
	if(!tree)
		return;
	// The views are still alive during the removal notice: the selection to restore is taken now
	// unless it lies in the removed part, which may be freed before the job runs.
	if(auto* viewer = castTo<GTreeViewerBase>(getViewer(0)))
		if(GTreeEntry* focus = viewer->getFocusEntry(); focus && tree->findEntry(focus->getData()) == focus)
			pendingSelection = castTo<UView>(focus->getData());
	// Tests the remembered view and its ancestors: with a button selected inside a removed panel,
	// the walk reaches the panel and forgets the button. A view remembered by an earlier reload
	// whose job has not run yet is tested again too.
	for(UView* walk = pendingSelection; walk; walk = walk->getParent())
		if(walk->getCore() == core)
		{
			pendingSelection = nullptr;
			break;
		}
	// Uses the count from the last refreshTree, not a fresh one. Exactly 5000 entries still take
	// the path that removes them singly.
	bool large = countedEntries > kLargeTreeEntries;
	UISpy* spy = UISpy::instance(false);
	if(!large)
	{
		// Collected first and removed afterwards, since removing during the walk would break the
		// sibling chain. The spy is told in between, while the entry can still name its view.
		std::vector<GTreeEntry*> found;
		collectEntriesOf(tree->getRoot(), core, found);
		if(!found.empty() && spy)
			spy->stopListening(castTo<UView>(found.front()->getData()), true);
		for(GTreeEntry* entry : found)
			tree->removeEntry(entry);
	}
	else
	{
		if(spy)
			spy->stopListening(rootView, true);
		tree->unloadSubEntries(tree->getRoot());
	}
	// With the root forgotten, the tree lists no views until showView sets another.
	if(rootView && rootView->getCore() == core)
		rootView = nullptr;
	// Nothing may name an entry that left the tree.
	for(int32 i = 0; i < countViewers(); i++)
		if(auto* viewer = castTo<GTreeViewerBase>(getViewer(i)))
			if(GTreeEntry* focus = viewer->getFocusEntry(); focus && tree->findEntry(focus->getData()) != focus)
			{
				if(GTreeSelection* selection = viewer->getTreeSelection())
					selection->removeAll();
				viewer->selectEntry(nullptr, true, false, false);
			}
	// The job's own reference keeps the informer alive until it has run.
	IPtr<UViewTreeInformer> self(this);
	Model::JobPtr job = Model::makeJob([self, large] { self->finishReload(large); });
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(job);
}

void UViewTreeInformer::finishReload(bool large)
{
	// Taken over and cleared before the tree work, so that a later reload does not start with an
	// old pointer.
	UView* remembered = pendingSelection;
	pendingSelection = nullptr;
	if(large)
		refreshTree();
	else
		announceToViewers();
	// The root is accepted even when it is not attached, because showView can make a view without
	// a window the root.
	if(remembered && (remembered->isAttached() || remembered == rootView))
		showView(remembered);
}

} // namespace Quillmark
