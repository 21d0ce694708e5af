#include "gui/customsettings/CustomSettingsModel.h"

#include "components/FDefaultPool.h"
#include "components/FGlobalDefaultPool.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/preferences/PreferenceManager.h"

#include <algorithm>
#include <limits>
#include <map>

namespace Quillmark::CustomSettings {

namespace {

// A stored size beyond this is damage, not a choice: no view is wider than the coordinates.
constexpr int64 kMaxStoredUserSize = 32767;

ItemPtr makeRoot()
{
	ItemDesc desc;
	desc.type = kItemRoot;
	desc.name = "Root";
	return ItemImpl::make(desc);
}

// Siblings of one name are told apart by their IDs where they have them.
std::vector<std::string> childKeys(const Item& item)
{
	std::map<std::string, int32> nameCounts;
	for(const ItemPtr& child : item.getChildren())
		if(child)
			nameCounts[child->getName()]++;
	std::vector<std::string> keys;
	keys.reserve(item.getChildren().size());
	for(const ItemPtr& child : item.getChildren())
	{
		if(!child)
		{
			keys.emplace_back();
			continue;
		}
		const std::string& name = child->getName();
		if(nameCounts[name] > 1 && !child->getID().empty())
			keys.push_back(name + "|" + child->getID());
		else
			keys.push_back(name);
	}
	return keys;
}

} // namespace

void assignPriorities(Item& item)
{
	int32 automatic = 0;
	for(const ItemPtr& child : item.getChildren())
	{
		if(!child)
			continue;
		if(child->isControl())
		{
			if(child->hasAlignment(kItemLeft) || child->hasAlignment(kItemTop))
				child->setPriority(-100000);
			if(child->hasAlignment(kItemRight) || child->hasAlignment(kItemBottom))
				child->setPriority(100000);
		}
		else if(child->getPriority() == -1000000)
		{
			child->setPriority(automatic);
			automatic += 10;
		}
		assignPriorities(*child);
	}
	ItemList sorted = item.getChildren();
	std::stable_sort(sorted.begin(), sorted.end(), [](const ItemPtr& a, const ItemPtr& b) {
		return (a ? a->getPriority() : 0) < (b ? b->getPriority() : 0);
	});
	item.setChildren(sorted);
}

ModelImpl::ModelImpl() : root(makeRoot()), presetHandler(new PresetHandler(*this), false)
{
}

ModelImpl::~ModelImpl()
{
	if(listeners)
	{
		// A pass still running over the list (the model released from a listener) ends it.
		if(listeners->isIterating())
			listeners->deleteWhenIdle = 1;
		else
			delete listeners;
		listeners = nullptr;
	}
}

Item* ModelImpl::findItem(const Filters::ItemFilter& filter) const
{
	for(const ItemPtr& child : root->getChildren())
		if(Item* found = findItem(filter, child))
			return found;
	return nullptr;
}

Item* ModelImpl::findItem(const Filters::ItemFilter& filter, Item* start) const
{
	if(!start)
		return nullptr;
	if(filter.accept(start))
		return start;
	for(const ItemPtr& child : start->getChildren())
		if(Item* found = findItem(filter, child))
			return found;
	return nullptr;
}

IPresetStorage* ModelImpl::getPresetStorage() const
{
	return presetHandler.get();
}

bool ModelImpl::isDefault() const
{
	if(!defaultRoot)
		return true;
	return hashVisibleLayout(root) == hashVisibleLayout(defaultRoot);
}

// ---- listeners ----

bool ModelImpl::addListener(IModelListener* listener)
{
	if(!listeners)
		listeners = new Listeners(1);
	return listeners->addListener(listener);
}

void ModelImpl::removeListener(IModelListener* listener)
{
	if(!listeners)
		return;
	listeners->removeListener(listener);
	if(!listeners->isEmpty())
		return;
	if(listeners->isIterating())
		listeners->deleteWhenIdle = 1;
	else
		delete listeners;
	listeners = nullptr;
}

void ModelImpl::modelHasChanged(bool deferred)
{
	notify(Notice::kChanged, deferred);
}

void ModelImpl::modelViewOpened(bool deferred)
{
	notify(Notice::kViewOpened, deferred);
}

void ModelImpl::modelViewClosed(bool deferred)
{
	notify(Notice::kViewClosed, deferred);
}

void ModelImpl::notify(Notice notice, bool deferred)
{
	if(!listeners)
		return;
	if(deferred && !listeners->isIterating())
	{
		if(::Quillmark::Model::IEventQueue* queue = ::Quillmark::Model::getEventQueue())
		{
			auto weak = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(address()));
			::Quillmark::Model::JobPtr job = ::Quillmark::Model::makeJob([weak, notice] {
				if(!weak->isAlive())
					return;
				auto* guard = static_cast<const Core::WeakGuard*>(
				    static_cast<const Core::Addressable<Core::WeakAddressRef>*>(weak->getAddress()));
				const_cast<ModelImpl*>(static_cast<const ModelImpl*>(guard))->runStages(notice);
			});
			queue->post(job);
			// A queue that took the job cleared the pointer. Without a registered queue
			// nothing would ever run it: the listeners hear now rather than never.
			if(!job)
				return;
		}
	}
	runStages(notice);
}

void ModelImpl::runStages(Notice notice)
{
	// A listener may release the model during the pass: it stays alive until the pass ends.
	ModelPtr hold(this);
	for(int32 stage = 0; stage < 2; stage++)
	{
		if(!listeners)
			return;
		Listeners* list = listeners;
		// The list may be given up during the pass (its last listener removed); it then
		// deletes itself when the pass ends, so it is kept here only while the pass runs.
		list->forEach([&](IModelListener* listener) {
			if(listener->getNotificationStage() != stage)
				return;
			switch(notice)
			{
			case Notice::kChanged:
				listener->modelChanged(this);
				break;
			case Notice::kViewOpened:
				listener->modelViewOpened(this);
				break;
			case Notice::kViewClosed:
				listener->modelViewClosed();
				break;
			}
		});
	}
}

// ---- items ----

void ModelImpl::addItem(const ItemPtr& item)
{
	if(!item)
		return;
	switch(item->getKind())
	{
	case kItemTemplate:
	case kItemControl:
	case kItemWidget:
	case kItemDivider:
		item->setInsertIndex(root->countChildren());
		root->addChild(item);
		break;
	case kItemRoot:
		if(item.get() != root.get())
			root = item;
		break;
	default:
		break;
	}
	notifyItemAdded(item);
}

void ModelImpl::notifyItemAdded(Item* item)
{
	if(listeners)
		listeners->forEach([item](IModelListener* listener) { listener->itemAdded(item); });
}

void ModelImpl::notifyItemRemoved(Item* item)
{
	if(listeners)
		listeners->forEach([item](IModelListener* listener) { listener->itemRemoved(item); });
}

void ModelImpl::removeItems(const Filters::ItemFilter& filter)
{
	removeItemsBelow(*root, filter);
}

void ModelImpl::removeItemsBelow(Item& item, const Filters::ItemFilter& filter)
{
	ItemList accepted;
	for(const ItemPtr& child : item.getChildren())
	{
		if(!child)
			continue;
		if(filter.accept(child))
			accepted.push_back(child);
		else
			removeItemsBelow(*child, filter);
	}
	for(const ItemPtr& child : accepted)
	{
		notifyItemRemoved(child);
		item.removeChild(child);
	}
}

void ModelImpl::finishSetup()
{
	assignPriorities(*root);
	defaultRoot = ItemImpl::copyOf(*root);
	modelHasChanged(true);
}

void ModelImpl::setFocusPath(const std::string& text)
{
	splitIdPath(text, focusPath);
}

void ModelImpl::setItemUserSize(Item* item, int32 size)
{
	if(item)
	{
		if(size < item->getMinSize())
			size = item->getMinSize();
		else if(size > item->getMaxSize())
			size = item->getMaxSize();
		item->setUserSize(size);
	}
	modelHasChanged(true);
}

void ModelImpl::showAll()
{
	for(const ItemPtr& child : root->getChildren())
		if(child && child->isHidden())
			child->setHidden(false);
	modelHasChanged(true);
}

bool ModelImpl::getVisibleItemNames(std::vector<std::string>& names) const
{
	for(const ItemPtr& child : root->getChildren())
		if(child && !child->isHidden())
			names.push_back(child->getName());
	return !names.empty();
}

bool ModelImpl::reset()
{
	if(isDefault())
		return true;
	root = ItemImpl::copyOf(*defaultRoot);
	modelHasChanged(true);
	return false;
}

// ---- stored states ----

bool ModelImpl::applySettings(FAttributes* attributes)
{
	if(attributes)
		readItem(*attributes, *root);
	return true;
}

bool ModelImpl::storeSettings(FAttributes* attributes)
{
	if(attributes)
		writeItem(*attributes, *root);
	return true;
}

void ModelImpl::writeItem(FAttributes& target, const Item& item)
{
	std::vector<std::string> keys = childKeys(item);
	int64 order = 0;
	const ItemList& children = item.getChildren();
	for(size_t i = 0; i < children.size(); i++)
	{
		const ItemPtr& child = children[i];
		if(!child || child->getName().empty())
			continue;
		IPtr<FAttributes> state(new FAttributes, false);
		if(child->isHidden())
			state->setInt64("Hidden", 1);
		if(child->isSizable())
			state->setInt64("UserSize", child->getUserSize());
		if(persistenceHandler)
		{
			IPtr<FAttributes> extra(new FAttributes, false);
			persistenceHandler->storeItemState(child->getID(), *extra);
			state->setObject("Extra", extra, FAttributes::kShared);
		}
		state->setInt64("Order", order++);
		if(child->hasChildren())
		{
			IPtr<FAttributes> below(new FAttributes, false);
			writeItem(*below, *child);
			state->setObject("Children", below, FAttributes::kShared);
		}
		target.setObject(keys[i].c_str(), state, FAttributes::kShared);
	}
	if(persistenceHandler)
	{
		IPtr<FAttributes> extra(new FAttributes, false);
		persistenceHandler->storeModelState(name, *extra);
		target.setObject("Extra", extra, FAttributes::kShared);
	}
}

void ModelImpl::readItem(FAttributes& source, Item& item)
{
	std::vector<std::string> keys = childKeys(item);
	// Orders are positions among the entries stored at this level: one beyond them is damage
	// (an order of 2^31 - 1 would otherwise size the slot list to two billion).
	const int64 storedCount = source.count();
	const ItemList children = item.getChildren();
	ItemList slots(children.size());
	ItemList unmatched;
	int64 index = 0;
	bool consistent = true;
	bool unchanged = true;
	for(size_t c = 0; c < children.size(); c++)
	{
		const ItemPtr& child = children[c];
		if(!child)
			continue;
		FAttributes* state = keys[c].empty() ? nullptr : source.getAttributes(keys[c].c_str());
		if(!state)
		{
			unmatched.push_back(child);
			continue;
		}
		child->setHidden(state->getInt64Value("Hidden") >= 1 && !child->isFixed());
		if(child->isSizable())
		{
			int64 size = state->getInt64Value("UserSize");
			child->setUserSize(size < 0 || size > kMaxStoredUserSize ? 0 : static_cast<int32>(size));
		}
		if(FAttributes* extra = state->getAttributes("Extra"))
			child->setExtraData(extra);
		int64 order = -1;
		if(state->getInt64("Order", order) && order >= 0 && order < storedCount)
		{
			if(static_cast<size_t>(order) >= slots.size())
				slots.resize(static_cast<size_t>(order) + 1);
			if(slots[static_cast<size_t>(order)])
				consistent = false;
			else
				slots[static_cast<size_t>(order)] = child;
			if(order != index)
			{
				unchanged = false;
				if(child->isFixed())
					consistent = false;
			}
		}
		else
			consistent = false;
		if(child->hasChildren())
			if(FAttributes* below = state->getAttributes("Children"))
				readItem(*below, *child);
		index++;
	}
	if(consistent && !unchanged)
	{
		ItemList ordered;
		for(ItemPtr& slot : slots)
			if(slot)
				ordered.push_back(slot);
		ordered.insert(ordered.end(), unmatched.begin(), unmatched.end());
		item.setChildren(ordered);
	}
	if(FAttributes* extra = source.getAttributes("Extra"))
		extraData = extra;
}

void ModelImpl::load()
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager || name.empty())
		return;
	FDefaultPool& store = manager->getDefaultPool();
	if(!store.findDefaults(name.c_str()))
		store.moveObjectFrom(FGlobalDefaultPool::instance(), name.c_str(), kSetupEntry, FAttributes::kClassName);
	FDefaults* group = store.findDefaults(name.c_str());
	CmObject* entry = group ? group->getObject(kSetupEntry, FAttributes::kClassName) : nullptr;
	if(entry)
		readItem(*static_cast<FAttributes*>(entry), *root);
}

void ModelImpl::save()
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager || name.empty())
		return;
	IPtr<FAttributes> setup(new FAttributes, false);
	writeItem(*setup, *root);
	manager->getDefaultPool().setObject(name.c_str(), kSetupEntry, setup);
}

} // namespace Quillmark::CustomSettings
