#pragma once
// The select callback of a popup opened through a popup tree control: an item function takes the
// choice (it succeeds at most once, and a refusal keeps it armed), everything else goes to the
// caller's own callback.

#include "core/IReference.h"
#include "gui/menus/ISelectCallback.h"

#include <atomic>
#include <functional>

namespace Quillmark::MenuTrees {

class TreeControlMenuSelectCallback : public Core::ReferenceImpl<SelectCallbackAdapter, std::atomic<int>>
{
public:
	using ItemFunction = std::function<bool(UMenuItem*)>;

	TreeControlMenuSelectCallback(ItemFunction itemFunction, ISelectCallback* inner);

	// With an item function: its answer, and it is dropped after a true one. Without: the inner
	// callback's answer, true without one.
	bool onItemChosen(UMenuItem* item, int32 how) override;
	void onListIndexChanged(int32 index) override;
	bool onExtraItemChosen(UMenuItem* item) override;
	int32 onBeforeDropDown(UMenu* menu) override;
	Binding::Value* findValue(const char8* name) override;

	bool hasItemFunction() const { return bool(itemFunction); }

private:
	ItemFunction itemFunction;
	Core::ReferencePtr<ISelectCallback> inner;
};

} // namespace Quillmark::MenuTrees
