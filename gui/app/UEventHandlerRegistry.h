#pragma once
// The process-wide registry of event handlers: every registered handler sees every event, in
// registration order. The registry exists while it has handlers and publishes itself in
// gEventHandler meanwhile.

#include "base/CmObject.h"
#include "gui/app/IEventHandler.h"

#include <vector>

namespace Quillmark {

class UEventHandlerRegistry : public CmObject, public IEventHandler
{
public:
	SW_OBJECT_CLASS(UEventHandlerRegistry, CmObject)

	// publish: becomes gEventHandler (the registry that registerHandler makes); a copy is not
	// published.
	explicit UEventHandlerRegistry(bool publish = false);
	~UEventHandlerRegistry() override;

	// A registry with a copy of the handler list; not published.
	CmObject* clone() const override;

	// Appended without looking for an earlier entry.
	void append(IEventHandler* handler);
	// Removes the first entry of the handler; false when absent.
	bool remove(IEventHandler* handler);
	// Handlers still listed (entries removed during a pass do not count).
	int32 countHandlers() const;
	bool isEmpty() const { return countHandlers() == 0; }

	bool onMouseDown(UWindow* window, uint16 buttons) override;
	bool onMouseUp(UWindow* window, uint16 buttons) override;
	bool onMouseMoved(UWindow* window) override;
	void onMouseExit(UWindow* window) override;
	bool onMouseWheel(UWindow* window, int32 x, int32 y, int32 deltaX, int32 deltaY) override;
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	void onWindowMoved(UWindow* window) override;
	void onWindowSized(UWindow* window) override;
	void onWindowOpen(UWindow* window, bool isOpen) override;
	void onApplicationActivate(bool active) override;

private:
	// Calls every handler, also one appended during the pass; true when any answered true.
	// The registry holds itself for the pass: a handler may unregister the last handler.
	template <class Call>
	bool dispatch(Call call);

	// Entries removed during a pass are cleared and compacted once no pass runs.
	std::vector<IEventHandler*> handlers;
	int32 passDepth = 0;
	bool published = false;
};

namespace UEventHandler {

// Creates the registry on first need; appends the handler (twice registered, called twice).
// Always true.
bool registerHandler(IEventHandler* handler);
// Removes the handler's first entry; the registry goes when it has none left.
void unregisterHandler(IEventHandler* handler);
// The current registry, null while none exists.
UEventHandlerRegistry* getRegistry();

} // namespace UEventHandler

} // namespace Quillmark
