#pragma once
// Deferred scene updates: changes of the colour scene only request an update; the updaters run
// once, later, when a posted message reaches the GUI thread. Scopes hold the message back while
// a group of changes is made.

#include "base/CmObject.h"

#include <functional>

namespace Quillmark::AppUI::Colors::SceneUpdates {

// Kept until the process ends; runs in registration order.
void addUpdater(std::function<void()> callback);
// Marks an update pending and, outside every scope, posts the message (at most one waits).
void requestUpdate();
// When an update is pending: clears it and runs the updaters.
void runPendingUpdates();
bool isUpdatePending();

class DeferScope
{
public:
	DeferScope();
	~DeferScope();
	DeferScope(const DeferScope&) = delete;
	DeferScope& operator=(const DeferScope&) = delete;
};

namespace Updaters {

// The receiver of the posted message.
class Deferrer : public CmObject
{
public:
	SW_OBJECT_CLASS(Deferrer, CmObject)

	CmObject* clone() const override { return nullptr; }
	// Runs the pending updates; answers true in every case.
	int32 notify(FMessage* message) override;
};

} // namespace Updaters

} // namespace Quillmark::AppUI::Colors::SceneUpdates
