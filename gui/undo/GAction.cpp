/*
 * Runs undoable steps: an action holds an ordered list of targets and performs, undoes, redoes and
 * merges them as one unit. When a target fails, the ones already handled are taken back, and the
 * action's state decides which operation may come next: execute needs a new action, undo an
 * executed one, redo an undone one. The second half keeps the process-wide undo managers, their
 * listeners, the factory, the dispatcher and the watcher in one lazily built object. Step limit
 * and merge settings are plain globals beside it.
 */
#include "gui/undo/GAction.h"

#include "base/CmContainer.h"
#include "core/ListenerList.h"
#include "gui/undo/UndoSlots.h"

#include <algorithm>

namespace Quillmark {

namespace GActionDetail {

// Above this many characters the composed description stops.
constexpr int32 kDescriptionLimit = 100;

// The factory is the one pointer here with a reference of its own. The managers, the dispatcher
// and the watcher are not held, so whoever set them must take them out before they go;
// forgetUndoManager does this for a manager.
struct UndoState
{
	UndoRedo::IUndoManager* defaultManager = nullptr;
	UndoRedo::IUndoManager* activeManager = nullptr;
	UndoRedo::IUndoManager* fallbackManager = nullptr;
	Model::ListenerList<UndoRedo::IUndoManagerListener*> listeners{1};
	UndoRedo::IUndoManagerFactory* factory = nullptr;
	IActionDispatcher* dispatcher = nullptr;
	IActionWatcher* watcher = nullptr;

	~UndoState()
	{
		if(UndoRedo::IUndoManagerFactory* doomed = factory)
		{
			// Cleared before the release, so code that runs during it finds no factory instead of
			// a dying one.
			factory = nullptr;
			doomed->release();
		}
	}
};

UndoState& undoState()
{
	static UndoState state;
	return state;
}

// Read with every recorded step: plain values, set before anything runs.
int32 maxUndoSteps = -1;
int32 mergeInterval = 800;
bool mergeEnabled = true;
// Counts the entries of the listener list, so that asking whether there are any needs no access to
// the list.
int32 globalListenerCount = 0;

void tellActiveChanged(UndoRedo::IUndoManager* manager)
{
	undoState().listeners.forEach([manager](UndoRedo::IUndoManagerListener* listener) {
		listener->activeUndoManagerChanged(manager);
	});
}

} // namespace GActionDetail

// ---- GActionTarget ----

tresult GActionTarget::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IActionTarget)
	return CmObject::queryInterface(iid, obj);
}

// The result decides the target's state: success gives kExecuted or kUndone, while a failure or an
// unknown type gives kFailed.
bool GActionTarget::perform(int32 type)
{
	bool done = false;
	switch(type)
	{
	case kDo:
		done = doAction();
		// A doAction that found nothing to undo has set kNothingToUndo itself; it is kept, because
		// GAction::execute reads it to drop the target.
		if(done && state != kNothingToUndo)
			state = kExecuted;
		break;
	case kUndo:
		done = undoAction();
		if(done)
			state = kUndone;
		break;
	case kRedo:
		done = redoAction();
		if(done)
			state = kExecuted;
		break;
	default:
		break;
	}
	if(!done)
		state = kFailed;
	return done;
}

bool GActionTarget::accept(CmObjectFilter* filter, int32 mode, TargetList* out)
{
	// The base looks at itself alone and leaves the mode and the list aside; a target with parts
	// has to override this.
	return filter && filter->matches(this);
}

bool GActionTarget::execute(UndoRedo::IUndoManager* manager, const char16* description)
{
	if(!manager)
		manager = getDefaultUndoManager();
	if(!manager)
		return false;
	IPtr<GAction> action = owned(new GAction);
	// The action adds its own reference to this target, so the caller's reference stays the
	// caller's.
	action->addTarget(this, true);
	return manager->performAction(action, description);
}

// ---- GAction ----

void* GAction::operator new(size_t size)
{
	// A derived class with more members has another size and comes from the general heap. The
	// delete below makes the same choice from the same size, so a block returns to where it came
	// from; the two conditions must stay alike.
	return size == sizeof(GAction) ? UndoSlots::FreeList<sizeof(GAction)>::take() : ::operator new(size);
}

void GAction::operator delete(void* memory, size_t size)
{
	if(size == sizeof(GAction))
		UndoSlots::FreeList<sizeof(GAction)>::give(memory);
	else
		::operator delete(memory);
}

GAction::GAction(const char8* category, const char8* name)
{
	// Most actions of a history are nameless; their texts then cost nothing.
	if(category && *category)
		this->category.assign(category);
	if(name && *name)
		this->name.assign(name);
}

// The pointers are copied, not the targets: both actions share the same target objects, and with
// them each target's own state.
GAction::GAction(const GAction& other)
: CmObject(other), targets(other.targets), state(other.state), category(other.category), name(other.name),
  description(other.description), attributes(other.attributes), timeSeconds(other.timeSeconds)
{
}

GAction::~GAction()
{
	attributes.removeAll();
	targets.clear();
}

CmObject* GAction::clone() const
{
	return new GAction(*this);
}

void GAction::setDescription(const char16* text)
{
	description.assign(text ? text : u"");
}

bool GAction::getDescription(String& out)
{
	// A description set as attribute wins over the texts of the targets.
	if(const char16* text = getString(kDescriptionIdAttribute))
	{
		out.assign(text);
		return true;
	}
	if(targets.empty())
		return false;
	bool any = false;
	for(const IPtr<IActionTarget>& target : targets)
	{
		String part;
		if(!target->getDescription(part))
			continue;
		any = true;
		if(!out.isEmpty())
			out.append(u", ");
		out.append(part);
		// The limit is tested after a text was added, so the result can be longer: texts of 60 and
		// 50 characters give 60 + 2 + 50 = 112, then the dots follow. Text already in the string
		// on entry counts too.
		if(out.length() >= GActionDetail::kDescriptionLimit)
		{
			out.append(u" ...");
			return true;
		}
	}
	return any;
}

void GAction::setDescriptionId(const char16* text)
{
	// Removing the attribute, rather than storing an empty text, lets getDescription go back to
	// composing from the targets.
	if(!text || !*text)
		attributes.remove(kDescriptionIdAttribute);
	else
		attributes.setString16(kDescriptionIdAttribute, text);
}

int64 GAction::getKeyCommand()
{
	return getInt(kKeyCommandAttribute);
}

void GAction::setKeyCommand(int64 key)
{
	setInt(kKeyCommandAttribute, key);
}

const char16* GAction::getString(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	if(!attribute || attribute->type() != FAttributeValue::kText)
		return nullptr;
	return attribute->getString16();
}

bool GAction::setString(const char8* key, const char16* text)
{
	// A null text is stored as an empty one, so the attribute then exists.
	return attributes.setString16(key, text ? text : u"");
}

int64 GAction::getInt(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	// A missing attribute and one of another type both give 0, which a caller cannot tell from a
	// stored 0.
	return attribute && attribute->type() == FAttributeValue::kInteger ? attribute->getInt() : 0;
}

bool GAction::setInt(const char8* key, int64 value)
{
	return attributes.setInt(key, value);
}

double GAction::getFloat(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	return attribute && attribute->type() == FAttributeValue::kFloat ? attribute->getFloat() : 0.0;
}

bool GAction::setFloat(const char8* key, double value)
{
	return attributes.setFloat(key, value);
}

void* GAction::getRawObject(const char8* key) const
{
	FStringIDAttribute* attribute = attributes.find(key);
	return attribute ? attribute->getRawObject() : nullptr;
}

bool GAction::setObject(const char8* key, CmObject* object, int32 ownership)
{
	return attributes.setObject(key, object, ownership);
}

CmObject* GAction::getObject(const char8* key)
{
	FStringIDAttribute* attribute = attributes.find(key);
	if(!attribute)
		return nullptr;
	if(CmObject* object = attribute->getObject())
		return object;
	// An attribute may hold just an interface pointer; the object behind it is then looked up.
	if(FUnknown* unknown = attribute->getUnknown())
		return CmObject::fromUnknown(unknown);
	return nullptr;
}

void GAction::addTarget(IActionTarget* target, bool retain)
{
	if(!target)
		return;
	// The first target sets the action's state, later ones do not. An action built around a target
	// that was already executed can therefore be undone without a call of execute.
	if(targets.empty())
		state = target->getState();
	// With retain false the list takes over the caller's reference instead of adding one.
	targets.push_back(IPtr<IActionTarget>(target, retain));
}

bool GAction::hasTarget(IActionTarget* target) const
{
	return std::any_of(targets.begin(), targets.end(),
	                   [target](const IPtr<IActionTarget>& entry) { return entry.get() == target; });
}

IActionTarget* GAction::getTarget(int32 index) const
{
	return index >= 0 && index < int32(targets.size()) ? targets[size_t(index)].get() : nullptr;
}

bool GAction::execute()
{
	if(targets.empty())
	{
		state = IActionTarget::kNothingToUndo;
		return false;
	}
	// An action runs once; after that undo and redo move it back and forth.
	if(state != IActionTarget::kNew)
		return false;
	// Gathered here and removed after the loop, since a removal inside it would shift the indexes
	// that the rollback relies on.
	std::vector<IActionTarget*> nothingToUndo;
	for(size_t index = 0; index < targets.size(); ++index)
	{
		IActionTarget* target = targets[index];
		if(!target->perform(IActionTarget::kDo))
		{
			state = IActionTarget::kFailed;
			// The failed target is not undone itself. With four targets and a failure at index 2,
			// undo runs on 1 and then on 0.
			for(size_t back = index; back-- > 0;)
				targets[back]->perform(IActionTarget::kUndo);
			break;
		}
		if(target->getState() == IActionTarget::kNothingToUndo)
			nothingToUndo.push_back(target);
	}
	if(state != IActionTarget::kFailed)
		state = IActionTarget::kExecuted;
	if(!nothingToUndo.empty())
	{
		targets.removeIf([&nothingToUndo](const IPtr<IActionTarget>& entry) {
			return std::find(nothingToUndo.begin(), nothingToUndo.end(), entry.get()) != nothingToUndo.end();
		});
		// When no target is left, the result is false although all of them ran; the state
		// kNothingToUndo tells this from kFailed.
		if(targets.empty())
			state = IActionTarget::kNothingToUndo;
	}
	return state == IActionTarget::kExecuted;
}

bool GAction::undo()
{
	if(state != IActionTarget::kExecuted)
		return false;
	// Backward, because a later target may build on what an earlier one did.
	for(size_t index = targets.size(); index-- > 0;)
	{
		if(targets[index]->perform(IActionTarget::kUndo))
			continue;
		// The targets behind the failed one were already undone and are redone in forward order.
		// With three targets and a failure at index 1 the calls are undo 2, undo 1, redo 2. The
		// action stays kExecuted.
		for(size_t again = index + 1; again < targets.size(); ++again)
			targets[again]->perform(IActionTarget::kRedo);
		return false;
	}
	state = IActionTarget::kUndone;
	return true;
}

bool GAction::redo()
{
	if(state != IActionTarget::kUndone)
		return false;
	for(size_t index = 0; index < targets.size(); ++index)
	{
		if(targets[index]->perform(IActionTarget::kRedo))
			continue;
		// The mirror image of undo: the targets before the failed one are undone again from back
		// to front, and the action stays kUndone.
		for(size_t back = index; back-- > 0;)
			targets[back]->perform(IActionTarget::kUndo);
		return false;
	}
	state = IActionTarget::kExecuted;
	return true;
}

bool GAction::merge(GAction* newer)
{
	// Targets are merged in pairs by position, so both actions need the same number of them.
	if(!newer || newer->targets.size() != targets.size())
		return false;
	for(size_t index = 0; index < targets.size(); ++index)
	{
		if(targets[index]->merge(newer->targets[index]))
			continue;
		// One refusal cancels the whole merge: the pairs already merged are separated again, last
		// one first.
		for(size_t back = index; back-- > 0;)
			targets[back]->unmerge(newer->targets[back]);
		return false;
	}
	return true;
}

void GAction::takeTargets(GAction* other)
{
	// Taking from itself would move the pointers out of the list and append to it during the walk.
	if(!other || other == this)
		return;
	for(IPtr<IActionTarget>& target : other->targets)
		targets.push_back(std::move(target));
	other->targets.clear();
	// The state comes from the other action even when this one had targets of its own.
	state = other->state;
}

bool GAction::accept(CmObjectFilter* filter, int32 mode, TargetList* out)
{
	if(!filter)
		return false;
	// A match on the action itself answers for the whole in any mode, and no target is asked.
	if(filter->matches(this))
		return true;
	if(mode == IActionTarget::kQuery)
	{
		// A query stops at the first target that accepts.
		for(const IPtr<IActionTarget>& target : targets)
			if(target->accept(filter, IActionTarget::kQuery, out))
				return true;
		return false;
	}
	if(mode == IActionTarget::kRemove)
	{
		std::vector<IActionTarget*> taken;
		// A target may add objects to the list while it answers; keep every target alive.
		std::vector<IPtr<IActionTarget>> walk(targets.begin(), targets.end());
		for(const IPtr<IActionTarget>& target : walk)
		{
			if(!target->accept(filter, IActionTarget::kRemove, out))
				continue;
			taken.push_back(target);
			// The list gets its own reference here, before the target leaves the action, so the
			// taken target outlives the removal.
			if(out)
				out->push_back(IPtr<FUnknown>(static_cast<FUnknown*>(target.get())));
		}
		if(taken.empty())
			return false;
		targets.removeIf([&taken](const IPtr<IActionTarget>& entry) {
			return std::find(taken.begin(), taken.end(), entry.get()) != taken.end();
		});
		// True means that the whole action can go. If one of three targets is taken, the action
		// stays with two and answers false; if all are taken, kFailed makes later undo and redo
		// refuse.
		if(!targets.empty())
			return false;
		state = IActionTarget::kFailed;
		return true;
	}
	// In the other modes the targets are all asked, over a copy that keeps them alive, and their
	// answers are ignored.
	std::vector<IPtr<IActionTarget>> walk(targets.begin(), targets.end());
	for(const IPtr<IActionTarget>& target : walk)
		target->accept(filter, mode, out);
	return false;
}

int32 GAction::interpret(bool perform)
{
	IActionDispatcher* dispatcher = getActionDispatcher();
	if(!dispatcher)
		return -1;
	// Handlers may drop every other reference to the action while it travels.
	IPtr<GAction> keep(this);
	// The message name tells a trial from the real run; the watcher hears of the latter alone,
	// whatever the dispatcher returned.
	IPtr<FMessage> message = owned(new FMessage(perform ? "Interpret" : "CanInterpret"));
	message->setObject(kActionAttribute, this, 0);
	int32 result = dispatcher->dispatch(message);
	if(perform)
		if(IActionWatcher* watcher = getActionWatcher())
			watcher->actionPerformed(this);
	return result;
}

// ---- the process-wide undo state ----

UndoRedo::IUndoManager* getDefaultUndoManager()
{
	return GActionDetail::undoState().defaultManager;
}

void setDefaultUndoManager(UndoRedo::IUndoManager* manager)
{
	GActionDetail::undoState().defaultManager = manager;
}

UndoRedo::IUndoManager* getActiveUndoManager()
{
	return GActionDetail::undoState().activeManager;
}

void setActiveUndoManager(UndoRedo::IUndoManager* manager)
{
	auto& state = GActionDetail::undoState();
	// No manager means the fallback, so the active one becomes null just when there is no fallback
	// either.
	if(!manager)
		manager = state.fallbackManager;
	if(manager == state.activeManager)
		return;
	// Stored before the listeners are told, so that they find the new manager when they ask for
	// it.
	state.activeManager = manager;
	GActionDetail::tellActiveChanged(manager);
}

UndoRedo::IUndoManager* getFallbackUndoManager()
{
	return GActionDetail::undoState().fallbackManager;
}

void setFallbackUndoManager(UndoRedo::IUndoManager* manager)
{
	auto& state = GActionDetail::undoState();
	UndoRedo::IUndoManager* old = state.fallbackManager;
	state.fallbackManager = manager;
	if(manager == state.activeManager)
		return;
	// The active manager follows in two cases: a new fallback arrives while the default manager is
	// active, or the fallback is removed while it was active. At the start default and active are
	// both null and so equal, and the first fallback becomes active at once. Any other active
	// manager stays.
	if((manager && state.activeManager == state.defaultManager) || (!manager && state.activeManager == old))
	{
		state.activeManager = manager;
		GActionDetail::tellActiveChanged(manager);
	}
}

void forgetUndoManager(UndoRedo::IUndoManager* manager)
{
	if(!manager)
		return;
	auto& state = GActionDetail::undoState();
	if(state.defaultManager == manager)
		state.defaultManager = nullptr;
	// The fallback must be cleared before the active manager is: setActiveUndoManager(nullptr)
	// puts the fallback in its place, which could otherwise be the very manager that goes.
	if(state.fallbackManager == manager)
		state.fallbackManager = nullptr;
	if(state.activeManager == manager)
		setActiveUndoManager(nullptr);
}

bool addGlobalUndoListener(UndoRedo::IUndoManagerListener* listener)
{
	if(!listener || !GActionDetail::undoState().listeners.addListener(listener))
		return false;
	// Changed just when the list accepted the listener, as the removal does with its own result,
	// so that counter and list agree.
	++GActionDetail::globalListenerCount;
	return true;
}

bool removeGlobalUndoListener(UndoRedo::IUndoManagerListener* listener)
{
	if(!listener || !GActionDetail::undoState().listeners.removeListener(listener))
		return false;
	--GActionDetail::globalListenerCount;
	return true;
}

bool hasGlobalUndoListeners()
{
	return GActionDetail::globalListenerCount > 0;
}

void forEachGlobalUndoListener(const std::function<void(UndoRedo::IUndoManagerListener*)>& function)
{
	GActionDetail::undoState().listeners.forEach([&function](UndoRedo::IUndoManagerListener* listener) {
		function(listener);
	});
}

UndoRedo::IMacroManager* getDefaultMacroManager()
{
	// The macro, branch and bulk managers come from the default undo manager, not from the active
	// one, and are null without it.
	UndoRedo::IUndoManager* manager = getDefaultUndoManager();
	return manager ? manager->getMacroManager() : nullptr;
}

UndoRedo::IUndoBranchManager* getDefaultBranchManager()
{
	UndoRedo::IUndoManager* manager = getDefaultUndoManager();
	return manager ? manager->getBranchManager() : nullptr;
}

UndoRedo::IUndoBulkManager* getDefaultBulkManager()
{
	UndoRedo::IUndoManager* manager = getDefaultUndoManager();
	return manager ? manager->getBulkManager() : nullptr;
}

int32 getMaxUndoSteps()
{
	return GActionDetail::maxUndoSteps;
}

void setMaxUndoSteps(int32 steps)
{
	GActionDetail::maxUndoSteps = steps;
}

bool isUndoUnlimited()
{
	// The value -1 marks an unlimited history; 0 does not.
	return getMaxUndoSteps() == -1;
}

void setUndoUnlimited()
{
	setMaxUndoSteps(-1);
}

int32 getMergeInterval()
{
	return GActionDetail::mergeInterval;
}

void setMergeInterval(int32 milliseconds)
{
	GActionDetail::mergeInterval = milliseconds;
}

bool isMergeEnabled()
{
	return GActionDetail::mergeEnabled;
}

void setMergeEnabled(bool on)
{
	GActionDetail::mergeEnabled = on;
}

UndoRedo::IUndoManagerFactory* getUndoManagerFactory()
{
	return GActionDetail::undoState().factory;
}

void setUndoManagerFactory(UndoRedo::IUndoManagerFactory* factory)
{
	auto& state = GActionDetail::undoState();
	if(factory == state.factory)
		return;
	// The new factory is retained and stored before the old one is released, so code that runs
	// during the release already finds the new one.
	if(factory)
		factory->retain();
	UndoRedo::IUndoManagerFactory* old = state.factory;
	state.factory = factory;
	if(old)
		old->release();
}

UndoRedo::IUndoManager* createUndoManager()
{
	UndoRedo::IUndoManagerFactory* factory = getUndoManagerFactory();
	return factory ? factory->createUndoManager() : nullptr;
}

UndoRedo::IUndoManager* createFilteredUndoManager(UndoRedo::IUndoManager* source, CmObjectFilter* filter)
{
	if(UndoRedo::IUndoManagerFactory* factory = getUndoManagerFactory())
		return factory->createFilteredUndoManager(source, filter);
	// The filter is handed over with the call, so without a factory to take it, it is deleted
	// here; the caller must not use it afterwards.
	delete filter;
	return nullptr;
}

UndoRedo::IUndoManager* createCombinedUndoManager(UndoRedo::IUndoManager* main, UndoRedo::IUndoManager* other)
{
	UndoRedo::IUndoManagerFactory* factory = getUndoManagerFactory();
	return factory ? factory->createCombinedUndoManager(main, other) : nullptr;
}

IActionDispatcher* getActionDispatcher()
{
	return GActionDetail::undoState().dispatcher;
}

void setActionDispatcher(IActionDispatcher* dispatcher)
{
	GActionDetail::undoState().dispatcher = dispatcher;
}

IActionWatcher* getActionWatcher()
{
	return GActionDetail::undoState().watcher;
}

void setActionWatcher(IActionWatcher* watcher)
{
	GActionDetail::undoState().watcher = watcher;
}

} // namespace Quillmark
