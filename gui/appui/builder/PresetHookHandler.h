#pragma once
// Keeps a preset list value hooked to its preset controller while a control shows it: the hook
// (a UPresetControllerHook in the value's hook list) is made when the control is built and
// taken off again when the control's view is removed. One handler serves the process; it
// watches each hooked view and value, and forgets an entry when its view is removed or
// destroyed or its value is destroyed.

#include "base/FObject.h"
#include "ui/context/ViewListeners.h"

#include <vector>

namespace Quillmark {

class UControl;
class UPresetControllerHook;
class UView;

namespace Binding {
class Value;
}

namespace AppUI {

struct PresetHookEntry
{
	uint64 viewKey = 0; // the id of the view's core, which view notifications carry
	UView* view = nullptr;
	Binding::Value* value = nullptr;
	UPresetControllerHook* hook = nullptr; // one reference
};

class PresetHookHandler : public FObject, public UI::ViewAdapter<UI::IViewListener>
{
public:
	SW_OBJECT_CLASS(PresetHookHandler, FObject)

	PresetHookHandler() = default;
	PresetHookHandler(const PresetHookHandler&) = delete;
	PresetHookHandler& operator=(const PresetHookHandler&) = delete;
	// Stops watching the views and values of the entries left; their hooks stay with the values.
	~PresetHookHandler() override;

	// The one of the process.
	static PresetHookHandler& instance();

	// A new hook and entry for a view and a preset list value; nothing for a null view or a
	// value that is no preset list. A second call for the same pair adds another.
	void hook(UView* view, Binding::Value* value);

	// The value's destruction ends its first entry; the hook goes with the value.
	void update(FUnknown* changed, int32 message) override;
	// The first entry of the view: its hook is taken out of the value's list and released.
	void viewRemoved(const UI::ViewEvent& event) override;
	// Every entry of the view, as on its removal: no entry keeps a view that is gone.
	void viewDestroyed(const UI::ViewEvent& event) override;

	const std::vector<PresetHookEntry>& getEntries() const { return entries; }

private:
	std::vector<PresetHookEntry> entries;

	// Takes the hook off its value and releases it, then erases the entry.
	void endWithHook(size_t index);
	// Erases the entry; the handler stops watching its view and value once no other entry has
	// them (a value tells each of its dependents once, and a view its listener once).
	void erase(size_t index);
};

// Hooks the value's preset controller for the life of the view.
void hookPresetController(UView* view, Binding::Value* value);
// The same with the control's bound value.
void hookPresetController(UControl* control);

} // namespace AppUI
} // namespace Quillmark
