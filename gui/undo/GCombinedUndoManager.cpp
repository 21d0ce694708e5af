/*
 * Presents several undo histories as one, or one history through a filter. The combined manager
 * keeps no actions itself: undoOrder and redoOrder name the member behind each step, latest last;
 * undo and redo ask the member at the back, and update changes both lists when a member reports
 * what happened. The filtered manager forwards to its source and passes the source's messages on.
 * Both hold a reference to the managers they use and register as their dependent, and give up both
 * on destruction.
 */
#include "gui/undo/GCombinedUndoManager.h"

#include "base/CmContainer.h"

#include <algorithm>
#include <set>

namespace Quillmark {

SW_DEFINE_CLASS(GCombinedUndoManager, GUndoManagerBase)
SW_DEFINE_CLASS(GFilteredUndoManager, GUndoManagerBase)

// ---- GCombinedUndoManager ----

GCombinedUndoManager::GCombinedUndoManager(const GCombinedUndoManager& other)
: GUndoManagerBase(other), members(other.members), undoOrder(other.undoOrder), redoOrder(other.redoOrder),
  mainManager(other.mainManager)
{
	for(GUndoManagerBase* member : members)
	{
		member->addRef();
		member->addDependent(this);
	}
}

GCombinedUndoManager::~GCombinedUndoManager()
{
	undoOrder.clear();
	redoOrder.clear();
	std::vector<GUndoManagerBase*> doomed;
	// The list is emptied first, so a message that arrives during the loop finds no member and
	// update ignores it.
	doomed.swap(members);
	for(GUndoManagerBase* member : doomed)
	{
		member->removeDependent(this);
		member->release();
	}
}

CmObject* GCombinedUndoManager::clone() const
{
	return new GCombinedUndoManager(*this);
}

bool GCombinedUndoManager::isMember(const GUndoManagerBase* manager) const
{
	return std::find(members.begin(), members.end(), manager) != members.end();
}

// Prevents rings. If A holds B, adding A to B finds B among A's members and is refused; otherwise
// calls such as isLocked would go round without end. The seen set expands a manager reached by two
// routes only once.
bool GCombinedUndoManager::reachesMe(GUndoManagerBase* manager) const
{
	std::set<GUndoManagerBase*> seen;
	std::vector<GUndoManagerBase*> pending{manager};
	while(!pending.empty())
	{
		GUndoManagerBase* next = pending.back();
		pending.pop_back();
		if(next == this)
			return true;
		if(!seen.insert(next).second)
			continue;
		if(auto* combined = dynamic_cast<GCombinedUndoManager*>(next))
			pending.insert(pending.end(), combined->members.begin(), combined->members.end());
	}
	return false;
}

bool GCombinedUndoManager::addUndoManager(UndoRedo::IUndoManager* manager)
{
	auto* member = dynamic_cast<GUndoManagerBase*>(manager);
	if(!member || member == this || isMember(member) || reachesMe(member))
		return false;
	member->addDependent(this);
	member->addRef();
	members.push_back(member);
	return true;
}

void GCombinedUndoManager::setMainUndoManager(UndoRedo::IUndoManager* manager)
{
	// A manager that cannot join leaves the previous main one in place, while null clears it. The
	// pointer takes no reference of its own, because membership already holds one.
	if(manager && !isMember(dynamic_cast<GUndoManagerBase*>(manager)) && !addUndoManager(manager))
		return;
	mainManager = manager;
}

bool GCombinedUndoManager::addAction(GAction* action)
{
	if(mainManager)
		return mainManager->addAction(action);
	UndoRedo::IUndoManager* fallback = getDefaultUndoManager();
	// This manager may itself be the default one, and would then call itself without end.
	if(!fallback || fallback == static_cast<UndoRedo::IUndoManager*>(this))
		return false;
	return fallback->addAction(action);
}

bool GCombinedUndoManager::undo()
{
	if(undoOrder.empty())
		return false;
	// Held for the call, since its messages may reach code that lets the member go. The entry is
	// not popped here: update moves it when the member reports kActionUndone, so an undo that
	// reports nothing leaves the order as it was.
	IPtr<GUndoManagerBase> top(undoOrder.back());
	return top->undo();
}

bool GCombinedUndoManager::redo()
{
	if(redoOrder.empty())
		return false;
	IPtr<GUndoManagerBase> top(redoOrder.back());
	return top->redo();
}

GAction* GCombinedUndoManager::getUndoAction()
{
	return undoOrder.empty() ? nullptr : undoOrder.back()->getUndoAction();
}

GAction* GCombinedUndoManager::getRedoAction()
{
	return redoOrder.empty() ? nullptr : redoOrder.back()->getRedoAction();
}

bool GCombinedUndoManager::clear()
{
	// Walks a copy, since a call on a member may lead to a change of the list.
	std::vector<GUndoManagerBase*> walk = members;
	for(GUndoManagerBase* member : walk)
		member->clear();
	undoOrder.clear();
	redoOrder.clear();
	changed(kHistoryCleared);
	return true;
}

bool GCombinedUndoManager::removeAction(GAction* action)
{
	bool any = false;
	std::vector<GUndoManagerBase*> walk = members;
	// The call stands before any, so that the || does not skip the remaining members after a first
	// success.
	for(GUndoManagerBase* member : walk)
		any = member->removeAction(action) || any;
	return any;
}

bool GCombinedUndoManager::removeActions(CmObjectFilter* filter)
{
	bool any = false;
	std::vector<GUndoManagerBase*> walk = members;
	for(GUndoManagerBase* member : walk)
		any = member->removeActions(filter) || any;
	return any;
}

void GCombinedUndoManager::lock(bool on)
{
	std::vector<GUndoManagerBase*> walk = members;
	for(GUndoManagerBase* member : walk)
		member->lock(on);
}

bool GCombinedUndoManager::isLocked() const
{
	return std::any_of(members.begin(), members.end(), [](GUndoManagerBase* member) { return member->isLocked(); });
}

GAction* GCombinedUndoManager::findAction(CmObjectFilter* filter)
{
	for(GUndoManagerBase* member : members)
		if(GAction* found = member->findAction(filter))
			return found;
	return nullptr;
}

bool GCombinedUndoManager::collectActions(CmObjectFilter* filter, ActionList& out)
{
	bool any = false;
	for(GUndoManagerBase* member : members)
		any = member->collectActions(filter, out) || any;
	return any;
}

void GCombinedUndoManager::removeLatest(std::vector<GUndoManagerBase*>& order, GUndoManagerBase* manager)
{
	for(auto it = order.rbegin(); it != order.rend(); ++it)
		if(*it == manager)
		{
			// base() of a reverse iterator points one past its element, hence the extra step. For
			// [A, B, A] and A, the last entry goes and [A, B] stays.
			order.erase(std::next(it).base());
			return;
		}
}

void GCombinedUndoManager::update(CmObject* changedObject, int32 message)
{
	auto* member = castTo<GUndoManagerBase>(changedObject);
	if(!member || !isMember(member))
		return;
	// After A and B record, undoOrder is [A, B]. Undoing B leaves [A] and redoOrder [B]; a new
	// step in A then gives [A, A] and drops B's redo entry. A member can also be undone directly
	// while not at the back, which is why removeLatest searches.
	switch(message)
	{
	case kActionRecorded:
		redoOrder.clear();
		undoOrder.push_back(member);
		break;
	case kActionUndone:
		redoOrder.push_back(member);
		removeLatest(undoOrder, member);
		break;
	case kActionRedone:
		undoOrder.push_back(member);
		removeLatest(redoOrder, member);
		break;
	case kHistoryCleared:
		std::erase(undoOrder, member);
		std::erase(redoOrder, member);
		break;
	default:
		break;
	}
}

// ---- GFilteredUndoManager ----

GFilteredUndoManager::GFilteredUndoManager(GUndoManager* source, CmObjectFilter* filter)
: source(source), filter(filter)
{
	if(source)
	{
		source->addRef();
		source->addDependent(this);
	}
}

GFilteredUndoManager::~GFilteredUndoManager()
{
	if(GUndoManager* held = source)
	{
		// Cleared first, so that update ignores messages sent while the source is being let go.
		source = nullptr;
		held->removeDependent(this);
		held->release();
	}
	delete filter;
	filter = nullptr;
}

bool GFilteredUndoManager::addAction(GAction* action)
{
	// The filter is not asked, so actions it would reject are passed to the source as well.
	return source && source->addAction(action);
}

GAction* GFilteredUndoManager::getUndoAction()
{
	return source && filter ? source->findUndoAction(filter, true) : nullptr;
}

GAction* GFilteredUndoManager::getRedoAction()
{
	return source && filter ? source->findRedoAction(filter, true) : nullptr;
}

bool GFilteredUndoManager::undo()
{
	if(isLocked() || !source)
		return false;
	// Names the action found through the filter, where the source's own undo would choose by
	// itself.
	return source->undoAction(getUndoAction());
}

bool GFilteredUndoManager::redo()
{
	if(isLocked() || !source)
		return false;
	return source->redoAction(getRedoAction());
}

bool GFilteredUndoManager::clear()
{
	// Clears the source as a whole, not just the actions that match the filter.
	if(!source || !source->clear())
		return false;
	changed(kHistoryCleared);
	return true;
}

bool GFilteredUndoManager::removeAction(GAction* action)
{
	return source && source->removeAction(action);
}

bool GFilteredUndoManager::removeActions(CmObjectFilter* other)
{
	// Only the caller's filter counts; this manager's own does not narrow it. findAction and
	// collectActions work the same way.
	return source && source->removeActions(other);
}

void GFilteredUndoManager::lock(bool on)
{
	if(source)
		source->lock(on);
}

bool GFilteredUndoManager::isLocked() const
{
	// Without a source it counts as locked, which makes undo and redo refuse.
	return source ? source->isLocked() : true;
}

UndoRedo::IMacroManager* GFilteredUndoManager::getMacroManager()
{
	return source ? source->getMacroManager() : nullptr;
}

UndoRedo::IUndoBranchManager* GFilteredUndoManager::getBranchManager()
{
	return source ? source->getBranchManager() : nullptr;
}

UndoRedo::IUndoBulkManager* GFilteredUndoManager::getBulkManager()
{
	return source ? source->getBulkManager() : nullptr;
}

GAction* GFilteredUndoManager::findAction(CmObjectFilter* other)
{
	return source ? source->findAction(other) : nullptr;
}

bool GFilteredUndoManager::collectActions(CmObjectFilter* other, ActionList& out)
{
	return source && source->collectActions(other, out);
}

void GFilteredUndoManager::update(CmObject* changedObject, int32 message)
{
	// Passed on as this manager's own message, so that a combined manager can have it as a member
	// and follow its steps.
	if(source && changedObject == source)
		changed(message);
}

// ---- GUndoManagerFactory ----

UndoRedo::IUndoManager* GUndoManagerFactory::createUndoManager()
{
	return new GUndoManager;
}

UndoRedo::IUndoManager* GUndoManagerFactory::createFilteredUndoManager(UndoRedo::IUndoManager* source,
                                                                       CmObjectFilter* filter)
{
	auto* history = dynamic_cast<GUndoManager*>(source);
	if(!history)
	{
		// The filter is taken over in either case, so it is deleted when no manager can hold it; a
		// null source ends here too.
		delete filter;
		return nullptr;
	}
	return new GFilteredUndoManager(history, filter);
}

UndoRedo::IUndoManager* GUndoManagerFactory::createCombinedUndoManager(UndoRedo::IUndoManager* main,
                                                                       UndoRedo::IUndoManager* other)
{
	auto* combined = new GCombinedUndoManager;
	// The main manager joins first. A null or repeated second one is refused by addUndoManager,
	// and the result then simply has fewer members.
	combined->addUndoManager(main);
	combined->setMainUndoManager(main);
	combined->addUndoManager(other);
	return combined;
}

void installUndoManagerFactory()
{
	auto* factory = new GUndoManagerFactory;
	setUndoManagerFactory(factory);
	factory->release();
}

void uninstallUndoManagerFactory()
{
	setUndoManagerFactory(nullptr);
}

} // namespace Quillmark
