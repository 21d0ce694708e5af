#pragma once
// The view that owns a selection hears through this face of every change of it. A selection
// can outlive its view (a drag pack carries it, a clone keeps the observer), so it holds no
// reference and knows the observer through the observer's weak guard: a gone observer is not
// called. An observer whose destruction can reach its selections (a view deselecting as it
// goes) forgets its guard first, with `forgetSelections`.

#include "base/Types.h"
#include "core/WeakAddressRef.h"

namespace Quillmark {

class CmObject;
class GSelection;

class ISelectionObserver : public Core::WeakGuard
{
public:
	virtual ~ISelectionObserver() = default;

	// Before and after a grouped change (select only, deselect, deselect all).
	virtual void selectionWillChange(GSelection* selection) = 0;
	virtual void selectionDidChange(GSelection* selection) = 0;
	// Once, after a view model made the selection for this observer.
	virtual void selectionCreated(GSelection* selection) = 0;
	// Every change notification of the selection (1: changed); the observer's own object update.
	virtual void update(CmObject* changed, int32 message) = 0;

protected:
	// From here on no selection calls this observer.
	void forgetSelections() { Core::WeakAddressRef::remove(Core::WeakGuard::address()); }
};

} // namespace Quillmark
