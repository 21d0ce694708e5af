/*
 * Keeps zone components in a tree of named entries, one level for each part of an id path, and
 * tells listeners about each change. Registration wraps a provider in a creator and stores it at
 * the end of its path; later calls find the entry by path and pass on to its creator, widget or
 * move observer. Two hooks let custom settings items reach their views and values through the same
 * tree. The single instance is made on demand and let go by a singleton record at shutdown.
 * Notices run while listeners may remove themselves or drop the registry, so both the list and the
 * registry are kept alive until the loop ends.
 */
#include "gui/zones/ProviderRegistry.h"

#include "base/ClassFactory.h"
#include "base/values/Value.h"
#include "core/SingletonList.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/CustomSettingsItem.h"
#include "gui/customsettings/CustomSettingsItemFilter.h"
#include "gui/skin/IController.h"
#include "gui/zones/PlugZoneComponentCreator.h"

#include <charconv>
#include <mutex>

namespace Quillmark::ZoneComponents {

namespace {

std::u16string textOf(const char16* text)
{
	return text ? std::u16string(text) : std::u16string();
}

std::string textOf(const char8* text)
{
	return text ? std::string(text) : std::string();
}

bool parsePath(const char8* text, IdPath& parts)
{
	// Null text fails here and does not reach the parser.
	return text && CustomSettings::parseZonePath(text, parts);
}

// A decimal number that fits an int32 and fills the whole text; anything else is none.
bool parseIndex(const std::string& text, int32& index)
{
	const char* end = text.data() + text.size();
	auto [stop, error] = std::from_chars(text.data(), end, index, 10);
	// The stop check refuses trailing characters: "12" gives 12, while "12a" stops at the letter
	// and fails. "-3" does parse, so callers check the range themselves.
	return !text.empty() && error == std::errc() && stop == end;
}

UView* itemViewHook(const CustomSettings::Item* item, const CustomSettings::TextList&, IController* controller)
{
	// Asking with false means that a mere lookup does not create the registry.
	ProviderRegistry* registry = ProviderRegistry::instance(false);
	IPtr<IZoneComponentContext> context = ProviderRegistry::contextOf(controller);
	return registry && context ? registry->createItemView(item, context) : nullptr;
}

CmObject* itemValueHook(const CustomSettings::Item* item, const CustomSettings::TextList&, IController* controller)
{
	ProviderRegistry* registry = ProviderRegistry::instance(false);
	IPtr<IZoneComponentContext> context = ProviderRegistry::contextOf(controller);
	return registry && context ? registry->findItemValue(item, context) : nullptr;
}

class RegistryEnd : public Core::ISingleton
{
public:
	explicit RegistryEnd(std::atomic<ProviderRegistry*>& pointer) : pointer(pointer) {}
	bool terminate() override
	{
		// The pointer is cleared before the release, so code that runs during the destructor gets
		// null from instance(false) and not a dying registry.
		if(ProviderRegistry* registry = pointer.exchange(nullptr))
			registry->release();
		return true;
	}

private:
	std::atomic<ProviderRegistry*>& pointer;
};

FUnknown* createRegistryFace()
{
	ProviderRegistry* registry = ProviderRegistry::instance(true);
	if(!registry)
		return nullptr;
	// The factory's caller gets a reference of its own; the first one stays with the singleton
	// until terminate().
	registry->addRef();
	return static_cast<IZoneComponentsProviderRegistry*>(registry);
}

const MetaClass registryRecord(nullptr, &createRegistryFace, &IZoneComponentsProviderRegistry::iid, nullptr);

} // namespace

// ---- PathEntry ----

void PathEntry::WidgetChangeListener::widgetChanged(const IdPath& idPath, IZoneComponentContext* context)
{
	// Only the last part is compared: an entry named "b" passes on a change for {a, b} and drops
	// one for {a, c}. Until a registry is set, changes are dropped too.
	if(registry && !idPath.empty() && idPath.back() == entry.name)
		registry->widgetChanged(idPath, context);
}

PathEntry::PathEntry(std::string name) : name(std::move(name)) {}

PathEntry::~PathEntry()
{
	// The listener is a member of this entry, so a widget that outlives the entry must not keep a
	// pointer to it.
	if(widget)
		widget->removeListener(&widgetListener);
}

PathEntry* PathEntry::childAt(int32 index) const
{
	return index >= 0 && index < childCount() ? children[index].get() : nullptr;
}

int32 PathEntry::indexOf(const PathEntry* child) const
{
	for(int32 i = 0; i < childCount(); i++)
		if(children[i].get() == child)
			return i;
	return -1;
}

void PathEntry::addChild(PathEntry* child)
{
	if(!child)
		return;
	// The back pointer is what pathOf() and unregisterComponent() climb by.
	child->parent = this;
	children.emplace_back(child);
}

void PathEntry::removeChild(PathEntry* child)
{
	int32 index = indexOf(child);
	if(index >= 0)
		children.erase(children.begin() + index);
}

void PathEntry::setCreator(ICreator* newCreator)
{
	creator = newCreator;
}

void PathEntry::setWidget(IWidget* newWidget)
{
	// Setting the same widget again changes nothing, so the listener is not added twice.
	if(newWidget == widget.get())
		return;
	if(widget)
		widget->removeListener(&widgetListener);
	widget = newWidget;
	if(widget)
		widget->addListener(&widgetListener);
}

void PathEntry::pathOf(IdPath& list) const
{
	list.clear();
	// The walk goes upward and inserts at the front, which puts the names in root-first order. The
	// root has no parent and adds no name: an entry b under a gives {a, b}, and the root itself
	// gives an empty path.
	for(const PathEntry* entry = this; entry && entry->parent; entry = entry->parent)
		list.insert(list.begin(), entry->name);
}

bool PathEntry::operator==(const PathEntry& other) const
{
	if(parent != other.parent || name != other.name || childCount() != other.childCount())
		return false;
	for(int32 i = 0; i < childCount(); i++)
		if(!(*children[i] == *other.children[i]))
			return false;
	return true;
}

// ---- ProviderRegistry ----

std::atomic<ProviderRegistry*> ProviderRegistry::gInstance{nullptr};

ProviderRegistry* ProviderRegistry::instance(bool create)
{
	ProviderRegistry* current = gInstance.load();
	// After shutdown has begun no new registry is made, so even callers that pass true must expect
	// null.
	if(current || !create || Singleton::isTerminated())
		return current;
	current = new ProviderRegistry;
	gInstance.store(current);
	CustomSettings::ControllerImpl::registerItemViewCreator(&itemViewHook);
	// From here on the singleton list owns the end of the registry: RegistryEnd releases the
	// reference that new created.
	Core::registerSingleton(std::make_unique<RegistryEnd>(gInstance));
	return current;
}

ProviderRegistry::ProviderRegistry()
{
	static std::once_flag valueHook;
	// The value finder is registered once per process, even if the constructor runs again.
	std::call_once(valueHook, [] { CustomSettings::ControllerImpl::registerItemValueFinder(&itemValueHook); });
}

ProviderRegistry::~ProviderRegistry()
{
	// The entries go before the list, so that nothing they release can reach a freed list.
	root.children.clear();
	// A list that is in the middle of a loop cannot be deleted under it; the flag leaves the
	// deletion to the list once it is idle.
	if(listeners && listeners->isIterating())
		listeners->deleteWhenIdle = 1;
	else
		delete listeners;
}

tresult ProviderRegistry::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultInvalidArgument;
	SW_QUERY_INTERFACE(iid, obj, IZoneComponentsProviderRegistry)
	return FObject::queryInterface(iid, obj);
}

tresult ProviderRegistry::registerComponent(const char8* idPathText, const ZoneComponentInfo* info, IZoneComponentProvider* provider)
{
	IdPath parts;
	if(!parsePath(idPathText, parts) || !provider)
		return ResultFalse;
	// The local pointer holds the creator during the call, so a refused registration frees it on
	// return.
	auto creator = Core::ReferencePtr<PlugZoneComponentCreator>::adopt(new PlugZoneComponentCreator(provider));
	return addComponent(parts, creator.get(), nullptr, info) ? ResultOk : ResultFalse;
}

tresult ProviderRegistry::updateComponentInfo(const char8* idPathText, const ZoneComponentInfo* info)
{
	IdPath parts;
	if(!parsePath(idPathText, parts))
		return ResultFalse;
	PathEntry* entry = findEntry(parts);
	// Texts can be filled in only while title, tip and description are all empty. A second update
	// after a non-empty title is refused.
	if(!entry || !entry->title.empty() || !entry->tip.empty() || !entry->description.empty())
		return ResultFalse;
	// With no info the fields are set from a default record, and listeners are still told. The
	// item number and the strategist stay as they were.
	ZoneComponentInfo none;
	const ZoneComponentInfo& from = info ? *info : none;
	entry->id = textOf(from.id);
	entry->title = textOf(from.title);
	entry->tip = textOf(from.tip);
	entry->description = textOf(from.description);
	entry->symbol = textOf(from.symbol);
	entry->priority = from.priority;
	entry->componentType = from.componentType;
	notifyChanged(parts);
	return ResultOk;
}

tresult ProviderRegistry::unregisterComponent(const char8* idPathText)
{
	IdPath parts;
	if(!parsePath(idPathText, parts))
		return ResultFalse;
	PathEntry* entry = findEntry(parts);
	// The root stands for the whole tree and cannot be unregistered.
	if(!entry || entry == &root)
		return ResultFalse;
	// Climbs as long as removal leaves a parent without children. If b holds only c, and a holds b
	// and d, removing {a, b, c} takes out c, then b, and stops at a.
	while(entry && entry != &root)
	{
		// Parent and path are read before removeChild(), since both come from the entry that is
		// about to leave the tree.
		PathEntry* parent = entry->parent;
		IdPath path;
		entry->pathOf(path);
		parent->removeChild(entry);
		// Descendants that leave together with the entry get no notice of their own; listeners
		// hear the path of the topmost one.
		notifyRemoved(path);
		entry = parent->children.empty() ? parent : nullptr;
	}
	return ResultOk;
}

tresult ProviderRegistry::invalidateComponent(const char8* idPathText)
{
	IdPath parts;
	if(!parsePath(idPathText, parts))
		return ResultFalse;
	// The path is not looked up, so listeners are also told about paths that have no entry.
	notifyInvalidated(parts);
	return ResultOk;
}

void ProviderRegistry::broadcastWidgetChanged(const IdPath& idPath, IZoneComponentContext* context)
{
	forEachListener([&](IProviderRegistryListener* listener) { listener->widgetChanged(idPath, context); });
}

void ProviderRegistry::widgetChanged(const IdPath& idPath, IZoneComponentContext* context)
{
	broadcastWidgetChanged(idPath, context);
}

bool ProviderRegistry::addComponent(const IdPath& parts, ICreator* creator, IWidget* widget, const ZoneComponentInfo* info)
{
	PathEntry* entry = &root;
	bool created = false;
	// Follows the path from the root and adds an entry for each part that is not there yet.
	// Entries made on the way hold just a name and their children.
	for(const std::string& part : parts)
	{
		PathEntry* next = nullptr;
		for(const auto& child : entry->children)
			if(child->name == part)
			{
				next = child.get();
				break;
			}
		if(!next)
		{
			next = new PathEntry(part);
			entry->addChild(next);
			created = true;
		}
		entry = next;
	}
	// A path that exists in full is refused and left untouched. After {a, b} has been added, {a,
	// b} fails, and so does {a}, which was made on the way. An empty path also ends here.
	if(!created)
		return false;

	// Only the last entry of the path gets the creator, the widget and the info.
	entry->setCreator(creator);
	entry->setWidget(widget);
	entry->widgetListener.registry = this;
	ZoneComponentInfo none;
	const ZoneComponentInfo& from = info ? *info : none;
	entry->id = textOf(from.id);
	entry->title = textOf(from.title);
	entry->tip = textOf(from.tip);
	entry->description = textOf(from.description);
	entry->symbol = textOf(from.symbol);
	entry->componentType = from.componentType;
	entry->priority = from.priority;
	entry->itemNumber = from.itemNumber;
	entry->strategist = from.strategist;
	// Sent once all fields are set, so a listener that looks up the path finds a complete entry.
	// New entries above it are not announced separately.
	notifyAdded(parts);
	return true;
}

PathEntry* ProviderRegistry::findEntry(const IdPath& parts) const
{
	// An empty path gives the root, and a single unknown part gives null.
	const PathEntry* entry = &root;
	for(const std::string& part : parts)
	{
		const PathEntry* next = nullptr;
		for(const auto& child : entry->children)
			if(child->name == part)
			{
				next = child.get();
				break;
			}
		if(!next)
			return nullptr;
		entry = next;
	}
	return const_cast<PathEntry*>(entry);
}

int32 ProviderRegistry::childCount(const IdPath& parts) const
{
	PathEntry* entry = findEntry(parts);
	// An unknown path counts as having no children, so callers need no check beforehand.
	return entry ? entry->childCount() : 0;
}

PathEntry* ProviderRegistry::childAt(const IdPath& parts, int32 index) const
{
	PathEntry* entry = findEntry(parts);
	return entry ? entry->childAt(index) : nullptr;
}

void ProviderRegistry::collectLeaves(const IdPath& parts, std::vector<PathEntry*>& list) const
{
	list.clear();
	struct Walk
	{
		static void run(PathEntry* entry, std::vector<PathEntry*>& list)
		{
			// An entry without children is a leaf itself, so a path that ends at one yields just
			// that entry. Otherwise leaves come depth first in child order: a with b and c,
			// followed by d, gives b, c, d.
			if(entry->children.empty())
				list.push_back(entry);
			for(const auto& child : entry->children)
				run(child.get(), list);
		}
	};
	if(PathEntry* entry = findEntry(parts))
		Walk::run(entry, list);
}

void ProviderRegistry::setWidget(const IdPath& parts, IWidget* widget)
{
	if(PathEntry* entry = findEntry(parts))
	{
		// The entry leaves its old widget before it listens to the new one; null just detaches it.
		entry->setWidget(widget);
		entry->widgetListener.registry = this;
	}
}

void ProviderRegistry::setMoveObserver(const IdPath& parts, IMoveObserver* observer)
{
	if(PathEntry* entry = findEntry(parts))
		entry->moveObserver = observer;
}

UView* ProviderRegistry::createView(const IdPath& parts, IZoneComponentContext* context) const
{
	PathEntry* entry = findEntry(parts);
	// Entries made only as steps on a longer path have no creator and give null.
	return entry && entry->creator ? entry->creator->createView(parts, context) : nullptr;
}

Core::ReferencePtr<IParameterList> ProviderRegistry::getParameters(const IdPath& parts, IZoneComponentContext* context) const
{
	PathEntry* entry = findEntry(parts);
	return entry && entry->widget ? entry->widget->getParameters(parts, context) : nullptr;
}

void ProviderRegistry::notifyMove(const IdPath& fromParts, const IdPath& toParts, IZoneComponentContext* context)
{
	// Paths with fewer than two parts are ignored on either side, so neither a top-level entry nor
	// the root is told of a move.
	if(fromParts.size() < 2 || toParts.size() < 2)
		return;
	// The copies are shortened to find the observers, while the observers themselves get the full
	// paths. Moving {a, b, c, d} to {a, b, e, f} tells {a, b, c}, then {a, b, e}, then {a, b}
	// once.
	IdPath from = fromParts;
	IdPath to = toParts;
	if(from.size() > 3)
		from.pop_back();
	if(to.size() > 3)
		to.pop_back();
	auto tell = [&](const IdPath& at) {
		// Looked up afresh for each call, because an observer told earlier may have changed the
		// tree.
		PathEntry* entry = findEntry(at);
		// Held for the call: the observer may unregister itself.
		if(Core::ReferencePtr<IMoveObserver> observer = entry ? entry->moveObserver : nullptr)
			observer->itemMoved(fromParts, toParts, context);
	};
	tell(from);
	if(from != to)
		tell(to);
	if(from.size() > 2)
	{
		from.pop_back();
		tell(from);
	}
	if(to.size() > 2)
	{
		to.pop_back();
		// By now from may have been shortened as well, so a parent shared by both sides is not
		// told a second time here.
		if(to != from)
			tell(to);
	}
}

template <class Call>
void ProviderRegistry::forEachListener(Call&& call)
{
	if(!listeners)
		return;
	// A listener may release the last outside reference to the registry; this one keeps it alive
	// until the loop is over.
	IPtr<FObject> keep(this);
	listeners->forEach(call);
}

void ProviderRegistry::notifyAdded(const IdPath& parts)
{
	forEachListener([&](IProviderRegistryListener* listener) { listener->providerAdded(parts); });
}

void ProviderRegistry::notifyRemoved(const IdPath& parts)
{
	forEachListener([&](IProviderRegistryListener* listener) { listener->providerRemoved(parts); });
}

void ProviderRegistry::notifyChanged(const IdPath& parts)
{
	forEachListener([&](IProviderRegistryListener* listener) { listener->providerChanged(parts); });
}

void ProviderRegistry::notifyInvalidated(const IdPath& parts)
{
	forEachListener([&](IProviderRegistryListener* listener) { listener->providerInvalidated(parts); });
}

void ProviderRegistry::addListener(IProviderRegistryListener* listener)
{
	if(!listener)
		return;
	// The list exists only while there are listeners. If the old one is still waiting to be
	// deleted after its loop, a new one is made here and that loop does not reach the added
	// listener.
	if(!listeners)
		listeners = new Model::ListenerList<IProviderRegistryListener*>();
	listeners->setNestingPolicy(1);
	listeners->addListener(listener);
}

void ProviderRegistry::removeListener(IProviderRegistryListener* listener)
{
	if(!listeners)
		return;
	listeners->removeListener(listener);
	if(!listeners->isEmpty())
		return;
	// Reached when a listener removes itself, as the last one, from within a notice. The running
	// loop still needs the list, so its deletion waits.
	if(listeners->isIterating())
		listeners->deleteWhenIdle = 1;
	else
		delete listeners;
	// Cleared in both cases: the registry no longer refers to a list that is gone or about to go.
	listeners = nullptr;
}

UView* ProviderRegistry::createItemView(const CustomSettings::Item* item, IZoneComponentContext* context) const
{
	return item && context ? createView(item->getIDPath(), context) : nullptr;
}

CmObject* ProviderRegistry::findItemValue(const CustomSettings::Item* item, IZoneComponentContext* context) const
{
	if(!item || !context)
		return nullptr;
	Core::ReferencePtr<IParameterList> parameters = getParameters(item->getIDPath(), context);
	int32 index = 0;
	// The item's own id serves as its position in the parameter list, so an id that is not a plain
	// number has no value.
	if(!parameters || !parseIndex(item->getID(), index))
		return nullptr;
	// A negative count is treated as an empty list.
	int32 count = std::max(parameters->count(item->getIDPath()), 0);
	// With a count of 3, the ids "0" to "2" are accepted; "3" and "-1" give null.
	if(index < 0 || index >= count)
		return nullptr;
	FUnknown* value = parameters->getValue(index);
	return value ? objectCast<Binding::Value>(value) : nullptr;
}

IPtr<IZoneComponentContext> ProviderRegistry::contextOf(IController* controller)
{
	void* face = nullptr;
	if(!controller || controller->queryInterface(IZoneComponentContext::iid, &face) != ResultOk || !face)
		return {};
	// The query's reference goes to the returned pointer, so the hooks hold the context for the
	// length of their call.
	return owned(static_cast<IZoneComponentContext*>(face));
}

} // namespace Quillmark::ZoneComponents
