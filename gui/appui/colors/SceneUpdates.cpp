/*
 * Gathers update requests into one later run. requestUpdate sets a shared pending flag and posts a
 * message, or leaves the posting to the end of the outermost scope; the Deferrer receives it and
 * runs the updaters. A message that arrives with nothing pending does nothing.
 */
#include "gui/appui/colors/SceneUpdates.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"

#include <vector>

namespace Quillmark::AppUI::Colors::SceneUpdates {

namespace SceneUpdatesDetail {

struct State
{
	std::vector<std::function<void()>> updaters;
	IPtr<Updaters::Deferrer> receiver = owned(new Updaters::Deferrer);
	bool pending = false;
	int32 depth = 0;
};

State& state()
{
	static State made;
	return made;
}

void post()
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->postMessage(state().receiver.get(), new FMessage(""), true, 0);
}

void run()
{
	State& s = state();
	if(!s.pending)
		return;
	// Cleared before the loop, so a request made by an updater counts as new and gets its own run.
	s.pending = false;
	// By index: an updater may register another, which then runs in this same run.
	for(size_t index = 0; index < s.updaters.size(); ++index)
	{
		// The copy keeps the callable alive: registering another updater during the call can
		// reallocate the vector.
		std::function<void()> updater = s.updaters[index];
		updater();
	}
}

} // namespace SceneUpdatesDetail

void addUpdater(std::function<void()> callback)
{
	if(callback)
		SceneUpdatesDetail::state().updaters.push_back(std::move(callback));
}

void requestUpdate()
{
	SceneUpdatesDetail::State& s = SceneUpdatesDetail::state();
	s.pending = true;
	if(s.depth == 0)
		SceneUpdatesDetail::post();
}

void runPendingUpdates()
{
	SceneUpdatesDetail::run();
}

bool isUpdatePending()
{
	return SceneUpdatesDetail::state().pending;
}

DeferScope::DeferScope()
{
	++SceneUpdatesDetail::state().depth;
}

DeferScope::~DeferScope()
{
	SceneUpdatesDetail::State& s = SceneUpdatesDetail::state();
	if(s.depth > 0 && --s.depth == 0)
		SceneUpdatesDetail::post();
}

namespace Updaters {

int32 Deferrer::notify(FMessage*)
{
	SceneUpdatesDetail::run();
	return 1;
}

} // namespace Updaters

} // namespace Quillmark::AppUI::Colors::SceneUpdates
