#include "gui/undo/GUndoManager.h"

#include "base/CmContainer.h"
#include "base/IApplicationEventHook.h"
#include "core/ProcessClock.h"

#include <algorithm>
#include <ctime>
#include <deque>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(GUndoManagerBase, CmObject)
SW_DEFINE_CLASS(GUndoManager, GUndoManagerBase)

namespace GUndoManagerDetail {

struct Registry
{
	std::vector<GUndoManager*> managers;
	bool branching = false;
	// The global macro: armed by the command manager, taken by the first manager that records.
	bool globalMacroArmed = false;
	GUndoManager* globalMacroHolder = nullptr;
};

Registry& registry()
{
	static Registry state;
	return state;
}

uint32 processNow()
{
	return Time::getProcessClock()->processMilliseconds();
}

// The local time of day in seconds. The coarse wall clock is cheap to read; the calendar
// conversion runs once per wall-clock second.
uint32 localTimeOfDay()
{
	static std::time_t lastSecond = -1;
	static uint32 lastTimeOfDay = 0;
	struct timespec wall{};
	if(::clock_gettime(CLOCK_REALTIME_COARSE, &wall) != 0)
		::clock_gettime(CLOCK_REALTIME, &wall);
	if(wall.tv_sec != lastSecond)
	{
		std::tm local{};
		const std::time_t seconds = wall.tv_sec;
		if(::localtime_r(&seconds, &local))
			lastTimeOfDay = uint32(local.tm_hour) * 3600u + uint32(local.tm_min) * 60u + uint32(local.tm_sec);
		lastSecond = wall.tv_sec;
	}
	return lastTimeOfDay;
}

String toText16(const String& text)
{
	String wide(text);
	wide.text16();
	return wide;
}

} // namespace GUndoManagerDetail

// ---- GUndoManagerBase ----

GUndoManagerBase::GUndoManagerBase() = default;

GUndoManagerBase::GUndoManagerBase(const GUndoManagerBase& other)
: CmObject(other), lockCount(other.lockCount), listeners(other.listeners)
{
}

GUndoManagerBase::~GUndoManagerBase()
{
	forgetUndoManager(this);
}

bool GUndoManagerBase::performAction(GAction* action, const char16* description)
{
	if(!action)
		return false;
	if(description)
		action->setDescription(description);
	if(!action->execute())
		return false;
	return addAction(action);
}

void GUndoManagerBase::lock(bool on)
{
	const int32 before = lockCount;
	lockCount += on ? 1 : -1;
	if(before == 0 && lockCount == 1)
		tellListeners([](UndoRedo::IUndoManagerListener* listener) { listener->lockChanged(true); });
	else if(before == 1 && lockCount == 0)
		tellListeners([](UndoRedo::IUndoManagerListener* listener) { listener->lockChanged(false); });
}

void GUndoManagerBase::addListener(UndoRedo::IUndoManagerListener* listener)
{
	if(listener)
		listeners.addListener(listener);
}

bool GUndoManagerBase::removeListener(UndoRedo::IUndoManagerListener* listener)
{
	return listener && listeners.removeListener(listener);
}

bool GUndoManagerBase::setActionDescription(CmObjectFilter* filter, const char16* text)
{
	GAction* action = findAction(filter);
	if(!action)
		return false;
	action->setDescription(text);
	signalHistoryChanged();
	changed(kHistoryChanged);
	return true;
}

void GUndoManagerBase::signalHistoryChanged()
{
	tellListeners([](UndoRedo::IUndoManagerListener* listener) { listener->historyChanged(); });
}

// ---- GUndoManager ----

GUndoManager::GUndoManager()
: root(new GActionNode(nullptr, this)), current(root), shape(std::make_shared<uint64>(0))
{
	GUndoManagerDetail::registry().managers.push_back(this);
	if(Preferences::IManager* manager = Preferences::getManager())
	{
		manager->addValueChangedListener(Preferences::undoBranchesPath(), this);
		manager->addValueChangedListener(Preferences::maximumUndoStepsPath(), this);
	}
}

GUndoManager::~GUndoManager()
{
	auto& registry = GUndoManagerDetail::registry();
	if(registry.globalMacroHolder == this)
		registry.globalMacroHolder = nullptr;
	if(GAction* open = macroAction)
	{
		macroAction = nullptr;
		open->release();
	}
	if(root)
		removeSubtree(root);
	// Iterators still around hear that the tree is gone.
	++*shape;
	std::erase(registry.managers, this);
	if(Preferences::IManager* manager = Preferences::getManager())
	{
		manager->removeValueChangedListener(Preferences::undoBranchesPath(), this);
		manager->removeValueChangedListener(Preferences::maximumUndoStepsPath(), this);
	}
}

CmObject* GUndoManager::clone() const
{
	auto* copy = new GUndoManager;
	copy->lockCount = lockCount;
	copy->listeners = listeners;
	return copy;
}

GActionNode* GUndoManager::ownNode(GAction* action) const
{
	GActionNode* node = action ? action->getNode() : nullptr;
	return node && node->getOwner() == this ? node : nullptr;
}

void GUndoManager::markTreeChanged()
{
	flags = (flags | kTreeChanged) & ~kNumbersValid;
	++*shape;
}

void GUndoManager::renumber()
{
	if(flags & kNumbersValid)
		return;
	GActionNode::numberBranches(root, branchCount, activeBranch);
	flags |= kNumbersValid;
}

bool GUndoManager::addAction(GAction* action)
{
	if(!action || action->getState() != IActionTarget::kExecuted)
		return false;
	tellListeners([action](UndoRedo::IUndoManagerListener* listener) { listener->actionAdding(action); });

	auto& registry = GUndoManagerDetail::registry();
	if(registry.globalMacroArmed && !registry.globalMacroHolder)
	{
		registry.globalMacroHolder = this;
		beginMacro();
	}
	if(macroAction)
	{
		macroAction->takeTargets(action);
		return true;
	}

	// The process clock is only read for merging: with merging off it would be read for nothing.
	const bool merging = isMergeEnabled();
	const uint32 now = merging ? GUndoManagerDetail::processNow() : lastRecordTime;
	GAction* previous = getUndoAction();
	const int32 interval = getMergeInterval();
	if(previous && merging && interval > 0 && uint32(now - lastRecordTime) < uint32(interval) &&
	   previous->merge(action))
	{
		previous->setDescription(action->getDescriptionText().text16());
		lastRecordTime = now;
		return true;
	}

	if(IApplicationEventHook* hook = gApplicationEventHook)
	{
		String composed;
		action->getDescription(composed);
		String category = GUndoManagerDetail::toText16(action->getCategory());
		String name = GUndoManagerDetail::toText16(action->getName());
		String description = GUndoManagerDetail::toText16(action->getDescriptionText());
		hook->onActionPerformed(category.text16(), name.text16(), description.text16(), composed.text16());
	}
	recordAction(action, now);
	return true;
}

bool GUndoManager::recordAction(GAction* action, uint32 now)
{
	const int32 maximum = getMaxUndoSteps();
	if(maximum == 0)
	{
		removeAllChildren(root);
		current = root;
		currentDepth = 0;
		return false;
	}
	lastRecordTime = now;
	action->setTimeSeconds(GUndoManagerDetail::localTimeOfDay());
	auto* node = new GActionNode(action, this);
	if(!isBranchingEnabled())
		removeAllChildren(current);
	current->addChild(node, true, -1);
	current = node;
	if(currentDepth >= 0)
		++currentDepth;
	if(maximum > 0)
		trimToMaximum(maximum);
	markTreeChanged();
	tellListeners([action](UndoRedo::IUndoManagerListener* listener) { listener->actionAdded(action); });
	changed(kActionRecorded);
	return true;
}

void GUndoManager::trimToMaximum(int32 maximum)
{
	if(currentDepth >= 0 && currentDepth <= maximum)
		return;
	GActionNode* keep = nullptr;
	// The common case: one step too many on a history without forks near the root.
	if(currentDepth == int64(maximum) + 1 && root->countChildren() == 1)
	{
		GActionNode* oldest = root->getActiveChild();
		if(oldest->countChildren() == 1 && oldest != current)
			keep = oldest->getActiveChild();
	}
	if(!keep)
	{
		int64 counted = 0;
		for(GActionNode* node = current; node && node != root; node = node->getParent())
		{
			++counted;
			if(counted == maximum)
				keep = node;
		}
		currentDepth = counted;
		if(!keep || keep->getParent() == root)
			return;
	}
	keep->getParent()->removeChild(keep);
	removeAllChildren(root);
	root->addChild(keep, true, -1);
	currentDepth = maximum;
	// The step kept oldest goes with the next recording; its memory has long left the caches.
	// Fetching it now hides most of that wait behind the work in between.
	if(GAction* next = keep->getAction())
	{
		__builtin_prefetch(next);
		__builtin_prefetch(next->getTarget(0));
	}
}

void GUndoManager::removeSubtree(GActionNode* node)
{
	if(!node)
		return;
	GActionNode* parent = node->getParent();
	if(parent)
		parent->removeChild(node);
	else if(node == root)
	{
		root = nullptr;
		current = nullptr;
	}
	markTreeChanged();
	// A single node, the common case when the oldest step goes, needs no queue.
	if(node->countChildren() == 0)
	{
		if(node == current)
		{
			current = parent;
			forgetDepth();
		}
		delete node;
		return;
	}
	std::deque<GActionNode*> queue{node};
	std::vector<GActionNode*> kids;
	while(!queue.empty())
	{
		GActionNode* doomed = queue.front();
		queue.pop_front();
		kids.clear();
		doomed->collectChildren(kids);
		queue.insert(queue.end(), kids.begin(), kids.end());
		if(doomed == current)
		{
			current = parent;
			forgetDepth();
		}
		delete doomed;
	}
}

void GUndoManager::removeAllChildren(GActionNode* node)
{
	if(!node)
		return;
	if(node->countChildren() <= 1)
	{
		if(GActionNode* only = node->getActiveChild())
			removeSubtree(only);
		return;
	}
	std::vector<GActionNode*> kids;
	node->collectChildren(kids);
	for(GActionNode* child : kids)
		removeSubtree(child);
}

GAction* GUndoManager::getUndoAction()
{
	return current ? current->getAction() : nullptr;
}

GAction* GUndoManager::getRedoAction()
{
	GActionNode* next = current ? current->getActiveChild() : nullptr;
	return next ? next->getAction() : nullptr;
}

bool GUndoManager::undo()
{
	return undoAction(getUndoAction());
}

bool GUndoManager::redo()
{
	return redoAction(getRedoAction());
}

bool GUndoManager::undoAction(GAction* action)
{
	GActionNode* node = ownNode(action);
	if(isLocked() || !node || action->getState() != IActionTarget::kExecuted)
		return false;
	IPtr<GAction> keep(action);
	if(!action->undo())
		return false;
	if(node != current)
	{
		if(node->moveBelow(current))
			markTreeChanged();
		forgetDepth();
	}
	else if(currentDepth > 0)
		--currentDepth;
	current = node->getParent();
	tellListeners([action](UndoRedo::IUndoManagerListener* listener) { listener->actionUndone(action, false); });
	changed(kActionUndone);
	return true;
}

bool GUndoManager::redoAction(GAction* action)
{
	GActionNode* node = ownNode(action);
	if(isLocked() || !node || action->getState() != IActionTarget::kUndone)
		return false;
	IPtr<GAction> keep(action);
	if(!action->redo())
		return false;
	if(current->getActiveChild() != node)
	{
		if(node->moveBelow(current))
			markTreeChanged();
		forgetDepth();
	}
	else if(currentDepth >= 0)
		++currentDepth;
	current = node;
	tellListeners([action](UndoRedo::IUndoManagerListener* listener) { listener->actionRedone(action, false); });
	changed(kActionRedone);
	return true;
}

bool GUndoManager::clear()
{
	removeAllChildren(root);
	current = root;
	currentDepth = 0;
	tellListeners([](UndoRedo::IUndoManagerListener* listener) { listener->historyCleared(); });
	changed(kHistoryCleared);
	return true;
}

bool GUndoManager::removeAction(GAction* action)
{
	GActionNode* node = ownNode(action);
	if(!node)
		return false;
	GActionNode* parent = node->getParent();
	if(!node->unlink())
		return false;
	if(node == current)
		current = parent;
	forgetDepth();
	delete node;
	markTreeChanged();
	signalHistoryChanged();
	changed(kHistoryChanged);
	return true;
}

bool GUndoManager::removeActions(CmObjectFilter* filter)
{
	if(!filter)
		return false;
	TargetList removed;
	bool anyChange = false;
	GActionNodeIterator walk(root, GActionNodeIterator::kWholeTree);
	while(GActionNode* node = walk.nextNode())
	{
		GAction* action = node->getAction();
		if(!action || !action->accept(filter, IActionTarget::kRemove, &removed))
			continue;
		anyChange = true;
		GActionNode* parent = node->getParent();
		if(!node->unlink())
			continue;
		if(node == current)
			current = parent;
		delete node;
		markTreeChanged();
	}
	if(macroAction && macroAction->accept(filter, IActionTarget::kRemove, &removed))
		anyChange = true;
	if(!anyChange)
		return false;
	forgetDepth();
	signalHistoryChanged();
	changed(kHistoryChanged);
	return true;
}

GAction* GUndoManager::findAction(CmObjectFilter* filter)
{
	if(!filter)
		return nullptr;
	GActionNodeIterator walk(root, GActionNodeIterator::kWholeTree);
	while(GActionNode* node = walk.nextNode())
		if(GAction* action = node->getAction(); action && action->accept(filter, IActionTarget::kQuery, nullptr))
			return action;
	return nullptr;
}

bool GUndoManager::collectActions(CmObjectFilter* filter, ActionList& out)
{
	if(!filter)
		return false;
	bool found = false;
	GActionNodeIterator walk(root, GActionNodeIterator::kWholeTree);
	while(GActionNode* node = walk.nextNode())
		if(GAction* action = node->getAction(); action && action->accept(filter, IActionTarget::kQuery, nullptr))
		{
			out.push_back(IPtr<GAction>(action));
			found = true;
		}
	return found;
}

// ---- macros ----

bool GUndoManager::beginMacro()
{
	if(macroAction)
		++macroDepth;
	else
	{
		macroAction = new GAction;
		macroDepth = 1;
	}
	return true;
}

bool GUndoManager::endMacro(const char16* description)
{
	if(!macroAction)
		return false;
	if(--macroDepth > 0)
		return false;
	GAction* macro = macroAction;
	macroAction = nullptr;
	macroDepth = 0;
	const bool hasTargets = macro->countTargets() > 0;
	if(hasTargets)
	{
		if(description)
			macro->setDescription(description);
		recordAction(macro, GUndoManagerDetail::processNow());
	}
	macro->release();
	return hasTargets;
}

bool GUndoManager::beginGlobalMacro()
{
	auto& registry = GUndoManagerDetail::registry();
	if(registry.globalMacroArmed)
		return false;
	registry.globalMacroArmed = true;
	registry.globalMacroHolder = nullptr;
	return true;
}

bool GUndoManager::endGlobalMacro(const char16* description)
{
	auto& registry = GUndoManagerDetail::registry();
	GUndoManager* holder = registry.globalMacroHolder;
	registry.globalMacroArmed = false;
	registry.globalMacroHolder = nullptr;
	return holder ? holder->endMacro(description) : false;
}

// ---- branches ----

bool GUndoManager::isBranchingOn()
{
	return GUndoManagerDetail::registry().branching;
}

void GUndoManager::setBranchingOn(bool on)
{
	auto& registry = GUndoManagerDetail::registry();
	if(registry.branching == on)
		return;
	registry.branching = on;
	// Listeners may make and destroy managers while they hear of it.
	std::vector<IPtr<GUndoManager>> managers(registry.managers.begin(), registry.managers.end());
	for(const IPtr<GUndoManager>& manager : managers)
	{
		if(!on && manager->removeInactiveBranches())
			continue;
		manager->signalHistoryChanged();
		manager->changed(kHistoryChanged);
	}
}

bool GUndoManager::isBranchingEnabled() const
{
	return isBranchingOn();
}

void GUndoManager::setBranchingEnabled(bool on)
{
	setBranchingOn(on);
}

bool GUndoManager::hasBranchesAnywhere() const
{
	return anyManagerHasBranches();
}

bool GUndoManager::anyManagerHasBranches()
{
	for(GUndoManager* manager : GUndoManagerDetail::registry().managers)
		if(manager->countBranches() >= 2)
			return true;
	return false;
}

int32 GUndoManager::getActiveBranch()
{
	renumber();
	return activeBranch;
}

int32 GUndoManager::countBranches()
{
	renumber();
	return branchCount;
}

UndoRedo::IUndoActionIterator* GUndoManager::createIterator(int32 mode)
{
	if(mode >= 0)
		renumber();
	auto* iterator = new GActionNodeIterator(root, mode, shape);
	iterator->nextNode();
	return iterator;
}

bool GUndoManager::removeInactiveBranches()
{
	bool removed = false;
	for(GActionNode* node = root; node; node = node->getActiveChild())
		while(GActionNode* inactive = node->findInactiveChild())
		{
			removeSubtree(inactive);
			removed = true;
		}
	if(!removed)
		return false;
	forgetDepth();
	signalHistoryChanged();
	changed(kHistoryChanged);
	return true;
}

bool GUndoManager::setActiveBranch(int32 branch)
{
	if(isLocked() || branch == getActiveBranch() || branch < 0 || branch >= countBranches())
		return false;
	setBulkMode(true);
	std::deque<GActionNode*> undoNodes;
	std::vector<GActionNode*> redoNodes;
	GActionNodeIterator activePath(root, GActionNodeIterator::kActivePath);
	GActionNodeIterator branchPath(root, branch);
	while(!activePath.isDone() || !branchPath.isDone())
	{
		GActionNode* a = activePath.nextNode();
		GActionNode* b = branchPath.nextNode();
		auto inState = [](GActionNode* node, int32 state) {
			return node && node->getAction() && node->getAction()->getState() == state;
		};
		if(a == b)
		{
			if(inState(a, IActionTarget::kUndone))
				redoNodes.push_back(a);
			continue;
		}
		if(inState(a, IActionTarget::kExecuted))
			undoNodes.push_front(a);
		if(inState(b, IActionTarget::kUndone))
			redoNodes.push_back(b);
	}
	if(undoNodes.empty() && redoNodes.empty())
	{
		setBulkMode(false);
		return false;
	}
	forgetDepth();
	for(GActionNode* node : undoNodes)
	{
		IPtr<GAction> action(node->getAction());
		action->undo();
		current = node->getParent();
		tellListeners([&action](UndoRedo::IUndoManagerListener* listener) { listener->actionUndone(action, true); });
		changed(kActionUndone);
	}
	for(GActionNode* node : redoNodes)
	{
		IPtr<GAction> action(node->getAction());
		current->setActiveChild(node);
		action->redo();
		current = node;
		tellListeners([&action](UndoRedo::IUndoManagerListener* listener) { listener->actionRedone(action, true); });
		changed(kActionRedone);
	}
	activeBranch = branch;
	tellListeners([](UndoRedo::IUndoManagerListener* listener) { listener->activeBranchChanged(); });
	setBulkMode(false);
	return true;
}

// ---- bulk ----

void GUndoManager::setBulkMode(bool on)
{
	if(on)
	{
		flags |= kBulkMode;
		return;
	}
	flags &= ~kBulkMode;
	tellListeners([](UndoRedo::IUndoManagerListener* listener) { listener->bulkModeEnded(); });
	changed(kBulkModeEnded);
}

GAction* GUndoManager::findUndoAction(CmObjectFilter* filter, bool untilFork)
{
	if(!filter)
		return nullptr;
	for(GActionNode* node = current; node && node != root; node = node->getParent())
	{
		if(node->getAction()->accept(filter, IActionTarget::kQuery, nullptr))
			return node->getAction();
		if(untilFork && node->countChildren() >= 2)
			break;
	}
	return nullptr;
}

GAction* GUndoManager::findRedoAction(CmObjectFilter* filter, bool untilFork)
{
	if(!filter || !current)
		return nullptr;
	for(GActionNode* node = current->getActiveChild(); node; node = node->getActiveChild())
	{
		if(node->getAction()->accept(filter, IActionTarget::kQuery, nullptr))
			return node->getAction();
		if(untilFork && node->countChildren() >= 2)
			break;
	}
	return nullptr;
}

bool GUndoManager::undoTo(CmObjectFilter* filter)
{
	GAction* target = findUndoAction(filter, false);
	if(!target)
		return false;
	setBulkMode(true);
	bool result = true;
	for(;;)
	{
		GAction* next = getUndoAction();
		if(!next)
			break;
		if(!undo())
		{
			result = false;
			break;
		}
		if(next == target)
			break;
	}
	setBulkMode(false);
	return result;
}

bool GUndoManager::redoTo(CmObjectFilter* filter)
{
	GAction* target = findRedoAction(filter, false);
	if(!target)
		return false;
	setBulkMode(true);
	bool result = true;
	bool passed = false;
	for(;;)
	{
		GAction* next = getRedoAction();
		if(!next)
			break;
		if(passed && next->accept(filter, IActionTarget::kQuery, nullptr))
			break;
		const bool isTarget = next == target;
		if(!redo())
		{
			result = false;
			break;
		}
		if(isTarget)
			passed = true;
	}
	setBulkMode(false);
	return result;
}

// ---- preferences ----

void GUndoManager::preferenceValueChanged(std::u16string_view name, const Preferences::Value& value)
{
	if(name == Preferences::undoBranchesPath().getName())
	{
		if(const bool* on = value.getIf<bool>())
			setBranchingEnabled(*on);
		return;
	}
	if(name != Preferences::maximumUndoStepsPath().getName())
		return;
	const int32* steps = value.getIf<int32>();
	if(!steps)
		return;
	if(std::optional<Preferences::Value> fallback = Preferences::getDefaultValue(Preferences::maximumUndoStepsPath()))
		if(const int32* initial = fallback->getIf<int32>(); initial && *initial == *steps)
		{
			setUndoUnlimited();
			return;
		}
	setMaxUndoSteps(*steps);
}

void GUndoManager::updateDone(int32 message)
{
	flags &= ~kTreeChanged;
}

// ---- history queries ----

void GUndoManager::collectUndoRedoActions(ActionList& done, ActionList& undone)
{
	for(GActionNode* node = root->getActiveChild(); node; node = node->getActiveChild())
	{
		GAction* action = node->getAction();
		if(action->getState() == IActionTarget::kExecuted)
			done.insert(done.begin(), IPtr<GAction>(action));
		else
			undone.push_back(IPtr<GAction>(action));
	}
}

void GUndoManager::collectUndoRedoActionsMatching(CmObjectFilter* filter, ActionList& done, ActionList& undone)
{
	for(GActionNode* node = root->getActiveChild(); node; node = node->getActiveChild())
	{
		GAction* action = node->getAction();
		if(!action->accept(filter, IActionTarget::kQuery, nullptr))
			continue;
		if(action->getState() == IActionTarget::kExecuted)
			done.insert(done.begin(), IPtr<GAction>(action));
		else
			undone.push_back(IPtr<GAction>(action));
	}
}

GActionNode* GUndoManager::getNodeInState(GAction* action, int32 state) const
{
	GActionNode* node = ownNode(action);
	return node && action->getState() == state ? node : nullptr;
}

bool collectUndoRedoActions(UndoRedo::IUndoManager* manager, ActionList& done, ActionList& undone)
{
	UndoRedo::IUndoBranchManager* branches = manager ? manager->getBranchManager() : nullptr;
	if(!branches)
		return false;
	std::unique_ptr<UndoRedo::IUndoActionIterator> walk(branches->createIterator(GActionNodeIterator::kActivePath));
	while(GAction* action = walk->nextAction())
	{
		if(action->getState() == IActionTarget::kExecuted)
			done.insert(done.begin(), IPtr<GAction>(action));
		else
			undone.push_back(IPtr<GAction>(action));
	}
	return true;
}

} // namespace Quillmark
