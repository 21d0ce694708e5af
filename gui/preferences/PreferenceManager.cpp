/*
 * Keeps the preferences in a tree of categories, pages and sections, and lets code read, set and
 * watch them by path. addPreference builds a preference, its value and its controller from a
 * definition and hangs them in the tree, where walk and findLeaf find them again. The load and
 * save callbacks of the global settings lead to postDefLoad and preDefSave, which exchange the
 * leaves' values with the XML store. The installed manager is shared state: free functions and the
 * listeners' destructor reach the tree through it, so the order of teardown matters.
 */
#include "gui/preferences/PreferenceManager.h"

#include "archive/FXmlArchive.h"
#include "base/values/Value.h"
#include "components/FDefaultPool.h"
#include "components/FGlobalDefaultPool.h"
#include "components/Translator.h"
#include "gui/commands/GCommandManager.h"
#include "gui/preferences/KeyCommandHandler.h"
#include "gui/preferences/StandardPreferenceTexts.h"

#include <cstdio>

namespace Quillmark::Preferences {

namespace PreferenceManagerDetail {

// A static inside a function is ready whenever it is first asked for, even during static
// initialisation.
IManager*& installed()
{
	static IManager* manager = nullptr;
	return manager;
}

// The preference's own value accessor, with a reference for the caller.
IPtr<IPreferenceValueAccessor> accessorOf(IPreference* preference)
{
	return queryPreferenceInterface<IPreferenceValueAccessor>(preference);
}

Path makeEditingGeneralPath(PreferenceText name)
{
	Path path;
	path.setCategory(preferenceText(PreferenceText::editingCategory))
	    .setPage(preferenceText(PreferenceText::generalPage))
	    .setName(preferenceText(name));
	return path;
}

Path makeControlBehaviorPath(PreferenceText name)
{
	Path path;
	path.setCategory(preferenceText(PreferenceText::accessibility))
	    .setPage(preferenceText(PreferenceText::mouseAndZoom))
	    .setSection(preferenceText(PreferenceText::controlBehavior))
	    .setName(preferenceText(name));
	return path;
}

// Runs the manager's store steps when the global settings load and save.
struct GlobalPoolHooks
{
	GlobalPoolHooks()
	{
		FGlobalDefaultPool::addLoadCallback(&afterDefaultsLoaded);
		FGlobalDefaultPool::addSaveCallback(&beforeDefaultsSaved);
	}
};
// Its construction does the registering; nothing else uses the object. The callbacks test for an
// installed manager, so a load before install does nothing.
const GlobalPoolHooks globalPoolHooks;

} // namespace PreferenceManagerDetail

// ---- free functions ----

IManager* getManager()
{
	return PreferenceManagerDetail::installed();
}

// The pointer does not own: a manager must take itself out before it dies, as ~Manager does.
void setManager(IManager* manager)
{
	PreferenceManagerDetail::installed() = manager;
}

bool setValue(const Path& path, const Value& value)
{
	IManager* manager = getManager();
	return manager && manager->setValue(path, Value(value));
}

void afterDefaultsLoaded()
{
	if(IManager* manager = getManager())
		manager->postDefLoad();
}

void beforeDefaultsSaved()
{
	if(IManager* manager = getManager())
		manager->preDefSave();
}

std::optional<Value> getDefaultValue(const Path& path)
{
	// The controller is reached only through Manager's own findLeaf, hence the cast. Another kind
	// of manager, or a controller that is not a StandardController, gives an empty answer.
	auto* manager = dynamic_cast<Manager*>(getManager());
	const Leaf* leaf = manager ? manager->findLeaf(path) : nullptr;
	if(!leaf || !leaf->controller)
		return std::nullopt;
	auto* controller = castTo<StandardController>(CmObject::fromUnknown(leaf->controller.get()));
	if(!controller)
		return std::nullopt;
	return controller->getInitialValue();
}

const Path& maximumUndoStepsPath()
{
	static const Path path = PreferenceManagerDetail::makeEditingGeneralPath(PreferenceText::maximumUndoSteps);
	return path;
}

const Path& undoBranchesPath()
{
	static const Path path = PreferenceManagerDetail::makeEditingGeneralPath(PreferenceText::undoBranches);
	return path;
}

const Path& dialModePath()
{
	static const Path path = PreferenceManagerDetail::makeControlBehaviorPath(PreferenceText::dialMode);
	return path;
}

const Path& sliderModePath()
{
	static const Path path = PreferenceManagerDetail::makeControlBehaviorPath(PreferenceText::sliderMode);
	return path;
}

// ---- StandardValueChangedListener ----

StandardValueChangedListener::~StandardValueChangedListener()
{
	// The controller is looked up again by path, so the listener must go while the installed
	// manager still has that leaf.
	if(IManager* manager = getManager())
		manager->removeValueChangedListener(path, this);
	callback = nullptr;
}

void StandardValueChangedListener::preferenceValueChanged(std::u16string_view name, const Value& value)
{
	if(name == path.getName() && callback)
		callback(value);
}

// ---- Manager ----

Manager::Manager()
{
	root.level = 0;
	root.name = u"root";
	root.title = root.name;
}

Manager::~Manager()
{
	if(defaultPool)
	{
		defaultPool->release();
		defaultPool = nullptr;
	}
	showHandler = nullptr;
	keyCommandHandler.reset();
	loadHooks.clear();
	legacyLoaders.clear();
	// Each listener takes itself off its controller through the installed manager, so the
	// tree is still whole here.
	listenerHolds.clear();
	// Only now, because the listeners cleared above needed the installed pointer. Another manager
	// installed meanwhile is left alone.
	if(getManager() == this)
		setManager(nullptr);
	root.children.clear();
	root.leaves.clear();
}

void Manager::install()
{
	if(getManager())
		return;
	// The command manager must outlive the preferences' key commands at exit.
	GCommandManager::instance();
	static Manager manager;
	setManager(&manager);
}

// Goes down one node for each level of the path that has text. Empty levels are skipped, not given
// a node: category "A" with only a section "S" leads to S directly below A. A path without any
// level text ends at the root. Without create, the first missing node gives null.
Node* Manager::walk(const Path& path, bool create)
{
	Node* node = &root;
	for(int32 key = Path::kCategory; key <= Path::kSection; ++key)
	{
		const std::u16string* text = path.getLevel(key);
		if(!text || text->empty())
			continue;
		Node* next = nullptr;
		// The level counts along with the name, so a page and a section of the same name under one
		// category stay two nodes.
		for(Node& child : node->children)
			if(child.level == key && child.name == *text)
			{
				next = &child;
				break;
			}
		if(!next)
		{
			if(!create)
				return nullptr;
			node->children.emplace_back(key, text->c_str(), int32(text->size()));
			next = &node->children.back();
		}
		node = next;
	}
	return node;
}

bool Manager::insertLeaf(const Path& path, IPreference* preference, IPreferenceController* controller)
{
	// Tested before the walk, so a refused call leaves no empty nodes behind.
	if(!preference)
		return false;
	Node* node = walk(path, true);
	// Duplicates are not looked for: a second preference with the same path is loaded and saved
	// too, but look-ups by path find the first.
	node->leaves.push_back(Leaf{IPtr<IPreference>(preference), IPtr<IPreferenceController>(controller)});
	return true;
}

// Matches the name the preference itself reports. The pointer leads into the tree, so use it at
// once and do not keep it while preferences are added.
const Leaf* Manager::findLeaf(const Path& path)
{
	if(path.getName().empty())
		return nullptr;
	Node* node = walk(path, false);
	if(!node)
		return nullptr;
	for(const Leaf& leaf : node->leaves)
		if(leaf.preference && leaf.preference->getName() == path.getName())
			return &leaf;
	return nullptr;
}

template <class Function>
void Manager::forEachLeaf(Node& node, Function& function)
{
	for(Node& child : node.children)
		forEachLeaf(child, function);
	for(Leaf& leaf : node.leaves)
		function(leaf);
}

void Manager::offerKeyCommand(IPreference* preference, const Path& path, std::string_view name, std::string_view keys)
{
	// A preference without a category, or one added while key commands are off, is not offered,
	// and enableKeyCommands does not make up for it later.
	const std::u16string* category = path.getLevel(Path::kCategory);
	if(category && !category->empty() && keyCommandHandler)
		keyCommandHandler->addPreference(preference, *category, name, keys);
}

// The first matching case decides the class: a value factory beats everything, and a non-empty
// item list beats a menu. An int32 with both items and a menu becomes a list; with neither it
// becomes a range from minimum to maximum. A value of an unsupported kind returns false before
// anything is registered.
bool Manager::addPreference(const Definition& definition, const Path& path)
{
	if(path.getName().empty())
		return false;
	const Value& initial = definition.defaultValue;
	const std::u16string& name = path.getName();
	IPtr<StandardPreference> preference;
	IPtr<Binding::Value> value;
	if(definition.valueFactory)
	{
		auto* custom = new StandardCustomValuePreference(name, initial, definition.valueFactory);
		preference = owned<StandardPreference>(custom);
		custom->setRange(definition.minimum, definition.maximum);
	}
	else if(initial.is<bool>() || initial.is<std::u16string>() || initial.is<Value::Color>())
		preference = owned(new StandardPreference(name, initial));
	else if(initial.is<int32>() && !definition.items.empty())
	{
		auto* list = new StandardListPreference(name, initial);
		preference = owned<StandardPreference>(list);
		list->setItems(definition.items);
	}
	else if(initial.is<int32>() && definition.menu)
	{
		auto* menuPreference = new StandardMenuPreference(name, initial);
		preference = owned<StandardPreference>(menuPreference);
		menuPreference->setMenu(definition.menu);
		menuPreference->setMenuOptions(definition.menuOptions ? 1 : 0);
	}
	else if(initial.is<int32>() || initial.is<float>())
	{
		auto* range = new StandardRangePreference(name, initial);
		preference = owned<StandardPreference>(range);
		range->setRange(definition.minimum, definition.maximum);
	}
	else
		return false;

	preference->setDefaultsLocation(definition.defaultsGroup, definition.defaultsKey);
	// The map holds only the address, which stays valid because insertLeaf below puts a reference
	// into the tree.
	if(definition.legacyLoader && !legacyLoaders.count(preference.get()))
		legacyLoaders.emplace(preference.get(), definition.legacyLoader);
	offerKeyCommand(preference.get(), path, definition.keyCommandName, definition.keyCommandKeys);

	// The downcasts rely on getAccessorType matching the class made above; a new preference class
	// must report the type whose cast fits it.
	switch(preference->getAccessorType())
	{
	case IPreferenceValueAccessor::kCustomValue:
		value = owned(makeCustomValue(static_cast<StandardCustomValuePreference*>(preference.get())));
		break;
	case IPreferenceValueAccessor::kList:
		value = owned(makeListValue(static_cast<StandardListPreference*>(preference.get())));
		break;
	case IPreferenceValueAccessor::kMenu:
		value = owned(makeMenuValue(static_cast<StandardMenuPreference*>(preference.get())));
		break;
	case IPreferenceValueAccessor::kRange:
		value = owned(makeRangeValue(static_cast<StandardRangePreference*>(preference.get())));
		break;
	default: value = owned(makeStandardValue(preference.get())); break;
	}

	IPtr<StandardController> controller;
	if(initial.is<Value::Color>())
		controller = owned<StandardController>(
		    new StandardColorController(preference.get(), value.get(), definition.minimum, definition.maximum));
	else
		controller = owned(new StandardController(preference.get(), value.get()));

	if(definition.listener)
		controller->addValueChangedListener(definition.listener);
	if(definition.onChange)
	{
		// adopt takes over the first reference, and listenerHolds keeps it until ~Manager. The
		// path lets the listener's destructor find this controller again.
		auto held = Core::ReferencePtr<StandardValueChangedListener>::adopt(
		    new StandardValueChangedListener(path, definition.onChange));
		controller->addValueChangedListener(held.get());
		listenerHolds.push_back(std::move(held));
	}
	return insertLeaf(path, static_cast<IPreference*>(preference.get()), static_cast<IPreferenceController*>(controller.get()));
}

// Takes ready-made objects and, unlike the other overload, accepts a path without a name: look-ups
// go by preference->getName(). The controller may be null; getDefaultValue then answers empty.
bool Manager::addPreference(IPreference* preference, IPreferenceController* controller, const Path& path)
{
	if(preference)
		offerKeyCommand(preference, path, {}, {});
	return insertLeaf(path, preference, controller);
}

bool Manager::setValue(const Path& path, const Value& value)
{
	const Leaf* leaf = findLeaf(path);
	IPtr<IPreferenceValueAccessor> accessor = leaf ? PreferenceManagerDetail::accessorOf(leaf->preference) : nullptr;
	// A value of another kind is refused, not converted, so an int32 cannot set a float
	// preference.
	if(!accessor || !accessor->getValue().sameKind(value))
		return false;
	accessor->setValue(Value(value));
	return true;
}

std::optional<Value> Manager::getValue(const Path& path)
{
	const Leaf* leaf = findLeaf(path);
	IPtr<IPreferenceValueAccessor> accessor = leaf ? PreferenceManagerDetail::accessorOf(leaf->preference) : nullptr;
	if(!accessor)
		return std::nullopt;
	return accessor->getValue();
}

std::optional<std::pair<Value, Value>> Manager::getRange(const Path& path)
{
	const Leaf* leaf = findLeaf(path);
	if(!leaf)
		return std::nullopt;
	IPtr<IPreferenceRangeValueAccessor> range = queryPreferenceInterface<IPreferenceRangeValueAccessor>(leaf->preference);
	if(!range)
		return std::nullopt;
	return std::make_pair(range->getMinimum(), range->getMaximum());
}

IPreference* Manager::findPreference(const Path& path)
{
	const Leaf* leaf = findLeaf(path);
	return leaf ? leaf->preference.get() : nullptr;
}

bool Manager::setActive(const Path& path, bool active)
{
	const Leaf* leaf = findLeaf(path);
	IPtr<IPreferenceActiveStateController> state =
	    leaf ? queryPreferenceInterface<IPreferenceActiveStateController>(leaf->controller) : nullptr;
	if(!state)
		return false;
	state->setActive(active);
	return true;
}

bool Manager::isActive(const Path& path)
{
	const Leaf* leaf = findLeaf(path);
	IPtr<IPreferenceActiveStateController> state =
	    leaf ? queryPreferenceInterface<IPreferenceActiveStateController>(leaf->controller) : nullptr;
	// Unknown paths count as active too, so true does not prove that the preference exists.
	return state ? state->isActive() : true;
}

void Manager::addValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener)
{
	const Leaf* leaf = findLeaf(path);
	// An unknown path registers nothing and reports nothing, so add the preference before its
	// listeners.
	if(IPtr<IPreferenceValueController> values =
	       leaf ? queryPreferenceInterface<IPreferenceValueController>(leaf->controller) : nullptr)
		values->addValueChangedListener(listener);
}

void Manager::removeValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener)
{
	const Leaf* leaf = findLeaf(path);
	if(IPtr<IPreferenceValueController> values =
	       leaf ? queryPreferenceInterface<IPreferenceValueController>(leaf->controller) : nullptr)
		values->removeValueChangedListener(listener);
}

void Manager::show(const Path& path)
{
	if(showHandler)
		showHandler(root, path);
}

void Manager::enableKeyCommands(bool state)
{
	if(state && !keyCommandHandler)
		keyCommandHandler = owned(new KeyCommandHandler);
	else if(!state)
		keyCommandHandler.reset();
}

void Manager::addAutoSaver(CmObject* object)
{
	getDefaultPool().addAutoSaver(object);
}

FDefaultPool& Manager::getDefaultPool()
{
	if(!defaultPool)
		defaultPool = new FDefaultPool;
	return *defaultPool;
}

// ---- the store ----

void Manager::keepUnreadableStore()
{
	if(!FXmlArchive::fileExists(kStoreName))
		return;
	// An older kept file makes way. The store is moved because preDefSave writes under the same
	// name and would replace it.
	FXmlArchive::deleteFile(kUnreadableStoreName);
	const bool moved = FXmlArchive::renameFile(kStoreName, u"UserPreferences_unreadable.xml");
	std::fprintf(stderr, moved ? "The user preferences could not be read; the file is kept as \"UserPreferences_unreadable.xml\".\n"
	                           : "The user preferences could not be read, nor moved aside.\n");
}

void Manager::postDefLoad()
{
	FDefaultPool& pool = getDefaultPool();
	FDefaultPool* source = &pool;
	if(!FXmlArchive::loadFromFile(kStoreName, kStoreRoot, &pool))
	{
		keepUnreadableStore();
		FGlobalDefaultPool& global = FGlobalDefaultPool::instance();
		// When the store gives nothing, preferences still carried by the global settings serve as
		// the source; without those, the leaves read the manager's own pool.
		if(global.getPreferencesToExtract())
			source = &global;
	}
	applyLoaded(*source);
}

void Manager::applyLoaded(FDefaultPool& source)
{
	// Auto-saver settings go to the manager's pool even when the values come from the global one,
	// since addAutoSaver registers there.
	FDefaultPool& pool = getDefaultPool();
	if(FAttributes* savers = source.getPendingAutoSaverAttributes())
		pool.applyAttributes(*savers);

	// Each preference reads the source itself first; its legacy loader gets a turn only when that
	// fails, and its result counts only if it is of the present value's kind.
	auto apply = [&](Leaf& leaf) {
		IPreference* preference = leaf.preference.get();
		if(!preference || preference->readDefaults(source))
			return;
		auto loader = legacyLoaders.find(preference);
		if(loader == legacyLoaders.end() || !loader->second)
			return;
		std::optional<Value> loaded = loader->second(source, preference);
		IPtr<IPreferenceValueAccessor> accessor = PreferenceManagerDetail::accessorOf(preference);
		if(loaded && accessor && accessor->getValue().sameKind(*loaded))
			accessor->setValue(*loaded);
	};
	forEachLeaf(root, apply);
	legacyLoaders.clear();

	std::vector<LoadHook> hooks;
	// Swapping first makes each hook run once, and a hook that registers another adds it to the
	// emptied list, not to the one being looped over. Hooks come last so that they see the loaded
	// values.
	hooks.swap(loadHooks);
	for(LoadHook& hook : hooks)
		if(hook)
			hook(source);
}

void Manager::preDefSave()
{
	FDefaultPool& pool = getDefaultPool();
	auto write = [&](Leaf& leaf) {
		if(leaf.preference)
			leaf.preference->writeDefaults(pool);
	};
	// All values must be in the pool before the next step, because the file is written from the
	// pool.
	forEachLeaf(root, write);
	FXmlArchive::saveToFile(kStoreName, kStoreRoot, &pool);
}

} // namespace Quillmark::Preferences
