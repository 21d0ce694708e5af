#pragma once
// The objects an editor view has selected: a container that refers to them (holding no
// references: whoever selects an object keeps it alive while it is selected, and viewers
// deselect before they release), tells its observer and its dependents of every change and
// lets a caller group many changes into one notification.

#include "base/CmContainer.h"
#include "core/IReference.h"
#include "core/WeakAddressRef.h"

namespace Quillmark {

class ISelectionObserver;

class GSelection : public CmContainer
{
public:
	SW_OBJECT_CLASS(GSelection, CmContainer)
	SW_CLASS_RECORD

	enum Flags : uint32
	{
		kNotifyChanges = 0x1,
		// Set when a viewer's new model dropped the selection's mode; never cleared here.
		kMarked = 0x2
	};

	// The observer may be null; it is not counted.
	explicit GSelection(ISelectionObserver* observer = nullptr);
	// The same flags and observer; the elements are the subclass's to copy.
	GSelection(const GSelection& other);
	GSelection& operator=(const GSelection&) = delete;

	// Passes the change message on to the observer while it lives.
	void updateDone(int32 message) override;
	// A selection cannot remove by position.
	bool removeAt(int32 index) override { return false; }
	// Removes the first object the filter selects, as `remove` does.
	virtual bool removeFiltered(CmObjectFilter& filter) = 0;

	virtual CmIterator* newSelectedIterator() const { return newIterator(); }
	// The selection-mode bits this selection offers; what they mean is the models' business.
	virtual uint32 getSelectionMode() const = 0;
	// Switching on after changes made while off sends one `changed` (1) at once; the switch does
	// not nest. Answers the previous state.
	virtual bool setNotifyChanges(bool on);
	virtual void setMarked() { flags |= kMarked; }
	virtual void selectionHook() {}

	// Grouped changes. With observer, `selectionWillChange` comes first and `selectionDidChange`
	// last; quietly, notifications are off around the change, so that exactly one follows.
	bool selectOnly(CmObject* object, bool withObserver, bool quietly);
	bool deselect(CmObject* object, bool withObserver, bool quietly);
	void deselectAll(bool withObserver, bool quietly);

	// The observer's face, called only while it lives.
	void notifyWillChange();
	void notifyDidChange();
	void notifyCreated();

	uint32 getFlags() const { return flags; }
	bool isNotifying() const { return (flags & kNotifyChanges) != 0; }
	// The observer while it lives, else null.
	ISelectionObserver* getObserver() const;

protected:
	// One deferred "changed" when notifications are on.
	void deferChanged();

private:
	class GroupedChange;

	uint32 flags = kNotifyChanges;
	ISelectionObserver* observer = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> observerAlive;
};

} // namespace Quillmark
