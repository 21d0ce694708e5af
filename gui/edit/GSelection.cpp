/*
 * Handles the notifications of a selection and leaves storing the objects to subclasses.
 * Subclasses report edits through deferChanged, which is silent while kNotifyChanges is off, and
 * messages to the observer pass through getObserver, which first checks that it still lives. The
 * grouped calls put a GroupedChange around the subclass's add, remove and removeAll.
 */
#include "gui/edit/GSelection.h"

#include "gui/edit/ISelectionObserver.h"

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(GSelection, CmContainer)

// The brackets of a grouped change; the closing steps run however the change is left.
class GSelection::GroupedChange
{
public:
	GroupedChange(GSelection& selection, bool withObserver, bool quietly)
	: selection(selection), withObserver(withObserver), quietly(quietly)
	{
		if(withObserver)
			selection.notifyWillChange();
		if(quietly)
			selection.setNotifyChanges(false);
	}
	// Undoes the constructor's steps in reverse: the "changed" message goes out first, then
	// selectionDidChange.
	~GroupedChange()
	{
		if(quietly)
			selection.setNotifyChanges(true);
		if(withObserver)
			selection.notifyDidChange();
	}
	GroupedChange(const GroupedChange&) = delete;
	GroupedChange& operator=(const GroupedChange&) = delete;

private:
	GSelection& selection;
	bool withObserver;
	bool quietly;
};

GSelection::GSelection(ISelectionObserver* observer) : observer(observer)
{
	size = 0;
	ownership = kPlain;
	// The plain pointer cannot tell whether the observer still exists; the weak record can, and
	// getObserver asks it on every use.
	if(observer)
		observerAlive = Core::ReferencePtr<Core::WeakAddressRef>::adopt(
		    Core::WeakAddressRef::add(static_cast<Core::WeakGuard*>(observer)->address()));
}

GSelection::GSelection(const GSelection& other)
: CmContainer(other), flags(other.flags), observer(other.observer), observerAlive(other.observerAlive)
{
	// No elements are copied here, so the count starts at 0 and the subclass sets it once it has
	// copied its own.
	size = 0;
	ownership = other.ownership;
}

ISelectionObserver* GSelection::getObserver() const
{
	return observer && observerAlive && observerAlive->isAlive() ? observer : nullptr;
}

void GSelection::updateDone(int32 message)
{
	if(ISelectionObserver* target = getObserver())
		target->update(this, message);
}

bool GSelection::setNotifyChanges(bool on)
{
	const bool previous = isNotifying();
	// Setting the state it already has sends nothing. Switching from off to on sends the message
	// even when nothing was edited in between.
	if(previous == on)
		return previous;
	flags = on ? flags | kNotifyChanges : flags & ~uint32(kNotifyChanges);
	if(on)
		changed(kChanged);
	return previous;
}

void GSelection::deferChanged()
{
	if(isNotifying())
		deferUpdate(kChanged);
}

bool GSelection::selectOnly(CmObject* object, bool withObserver, bool quietly)
{
	GroupedChange change(*this, withObserver, quietly);
	removeAll();
	// The result is fixed before the group closes, so the closing messages cannot alter it. If add
	// refuses the object, the selection stays empty.
	return add(object);
}

bool GSelection::deselect(CmObject* object, bool withObserver, bool quietly)
{
	GroupedChange change(*this, withObserver, quietly);
	return remove(object);
}

void GSelection::deselectAll(bool withObserver, bool quietly)
{
	GroupedChange change(*this, withObserver, quietly);
	removeAll();
}

void GSelection::notifyWillChange()
{
	if(ISelectionObserver* target = getObserver())
		target->selectionWillChange(this);
}

void GSelection::notifyDidChange()
{
	if(ISelectionObserver* target = getObserver())
		target->selectionDidChange(this);
}

void GSelection::notifyCreated()
{
	if(ISelectionObserver* target = getObserver())
		target->selectionCreated(this);
}

} // namespace Quillmark
