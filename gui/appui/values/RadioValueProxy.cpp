/*
 * Keeps one group proxy per grouped value in a registry and hands each control a child value
 * wrapped in its own proxy. A child's change reaches the group as its listener, which writes the
 * child's position to the target and then sets all children to match. When a child proxy dies it
 * tells its group, and a group left without children drops its target, which lets pruning remove
 * it from the registry.
 */
#include "gui/appui/values/RadioValueProxy.h"

#include <algorithm>

namespace Quillmark::AppUI::Values {

namespace {

// Groups are found through their proxy's live target: a value born where a dead group's value
// was must not join that group. Never destroyed, so that child proxies outliving the exit find
// the registry still there.
std::vector<IPtr<RadioValueProxy>>& radioGroups()
{
	static auto* groups = new std::vector<IPtr<RadioValueProxy>>;
	return *groups;
}

int32 gNextRadioTag = 1000;

void pruneRadioGroups()
{
	auto& groups = radioGroups();
	// Moved out first: a released group releases its children, whose proxies may prune again.
	std::vector<IPtr<RadioValueProxy>> dead;
	// The vectors hold the only change made here: dead groups are released when `dead` goes out of
	// scope, after the loop has finished with its iterators.
	for(auto it = groups.begin(); it != groups.end();)
		if(!(*it)->getFinalTarget())
		{
			dead.push_back(std::move(*it));
			it = groups.erase(it);
		}
		else
			++it;
}

} // namespace

RadioValueProxy::~RadioValueProxy()
{
	for(Binding::Value* child : children)
	{
		// A child may outlive the group through its proxy; without this it would keep a listener
		// that is gone.
		child->setListener(nullptr, 0, false);
		child->release();
	}
	children.clear();
}

Binding::Value* RadioValueProxy::addChild()
{
	auto* child = new Binding::Value;
	child->setListener(asUnknown(), gNextRadioTag++, false);
	children.push_back(child);
	// Gives the new child its state before a control sees it: if the group's value is 1, the
	// second child starts on.
	synchronize();
	return child;
}

void RadioValueProxy::synchronize()
{
	const int32 chosen = getValue();
	for(size_t i = 0; i < children.size(); i++)
		children[i]->setValue(int32(i) == chosen ? 1 : 0);
}

int32 RadioValueProxy::indexOf(const FUnknown* value) const
{
	for(size_t i = 0; i < children.size(); i++)
		if(value && children[i]->asUnknown() == value)
			return int32(i);
	return -1;
}

void RadioValueProxy::update(FUnknown* changed, int32 message)
{
	ValueProxy::update(changed, message);
	handleChild(changed, message);
}

void RadioValueProxy::update(CmObject* changed, int32 message)
{
	// Goes through IDependent to reach the FUnknown base, so that the address can be compared with
	// the children's.
	FUnknown* unknown = changed ? static_cast<IDependent*>(static_cast<FObject*>(changed)) : nullptr;
	ValueProxy::update(unknown, message);
	handleChild(unknown, message);
}

void RadioValueProxy::handleChild(FUnknown* changed, int32 message)
{
	FObject* object = changed ? objectCast(changed) : nullptr;
	if(!object || !object->isTypeOf(Binding::Value::kClassName, true))
		return;
	if(message == kChanged)
	{
		// Also serves a change of the target, which is no child and stops at the test below.
		synchronize();
		const int32 button = indexOf(changed);
		if(button < 0)
			return;
		beginEdit();
		performEdit(button);
		endEdit(true);
		// The target may have kept another value than the one asked for, so the children are set
		// from what it now holds.
		synchronize();
	}
	else if(message == kRadioChildRemoved)
	{
		const int32 button = indexOf(changed);
		if(button >= 0)
		{
			Binding::Value* child = children[size_t(button)];
			// Later buttons move down: with three children, removing number 1 makes number 2 the
			// new number 1.
			children.erase(children.begin() + button);
			child->setListener(nullptr, 0, false);
			child->release();
		}
		if(children.empty())
			setTarget(nullptr);
	}
}

RadioChildProxy::~RadioChildProxy()
{
	Binding::Value* child = getFinalTarget();
	if(!child)
		return;
	// The child's listener is its group, or null once the group has been destroyed.
	if(CmObject* group = CmObject::fromUnknown(child->getListener()))
		group->update(child, kRadioChildRemoved);
	pruneRadioGroups();
}

IPtr<RadioChildProxy> createRadioChild(Binding::Value* groupValue)
{
	if(!groupValue)
		return {};
	// Pruned before the search, so that a group without a live target cannot be matched.
	pruneRadioGroups();
	auto& groups = radioGroups();
	auto found = std::find_if(groups.begin(), groups.end(),
	                          [&](const IPtr<RadioValueProxy>& group) { return group->getTarget() == groupValue; });
	RadioValueProxy* group = nullptr;
	if(found != groups.end())
		group = found->get();
	else
	{
		groups.push_back(owned(new RadioValueProxy(groupValue)));
		group = groups.back().get();
	}
	return owned(new RadioChildProxy(group->addChild()));
}

int32 countRadioGroups()
{
	pruneRadioGroups();
	return static_cast<int32>(radioGroups().size());
}

} // namespace Quillmark::AppUI::Values
