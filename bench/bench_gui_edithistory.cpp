// The Edit History open over a 10,000-step history while 1,000 more actions are recorded, the
// list and the branch view rebuilt after each, against a plain loop that copies the same action
// pointers into a std::vector and computes the same row positions. Goal: at most 4 times the
// plain loop.

#include "gui/undo/GActionBranchView.h"
#include "gui/undo/GUndoManager.h"
#include "gui/undo/GUndoRedoController.h"
#include "gui/undo/GUndoRedoDef.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kHistory = 10000;
constexpr int kRecorded = 1000;

class StepTarget : public GActionTarget
{
public:
	bool doAction() override { return true; }
	bool undoAction() override { return true; }
	bool redoAction() override { return true; }
};

void record(GUndoManager& manager)
{
	auto* action = new GAction;
	action->addTarget(new StepTarget, false);
	manager.performAction(action, nullptr);
	action->release();
}

struct History
{
	History()
	{
		setMergeEnabled(false);
		setMaxUndoSteps(-1);
		manager = owned(new GUndoManager);
		for(int index = 0; index < kHistory; ++index)
			record(*manager);
	}
	~History() { setMergeEnabled(true); }
	IPtr<GUndoManager> manager;
};

void editHistoryOpen(benchmark::State& state)
{
	History history;
	IPtr<GUndoRedoController> controller = owned(new GUndoRedoController(history.manager, nullptr, 0));
	controller->createColumns();
	IPtr<GUndoRedoDef> list = owned(new GUndoRedoDef(controller));
	IPtr<GActionBranchView> branches = owned(new GActionBranchView(controller));
	for(auto _ : state)
	{
		for(int index = 0; index < kRecorded; ++index)
		{
			record(*history.manager);
			list->setup();
			branches->rebuild(true);
		}
		state.PauseTiming();
		for(int index = 0; index < kRecorded; ++index)
			history.manager->undo();
		history.manager->removeInactiveBranches();
		state.ResumeTiming();
	}
	benchmark::DoNotOptimize(list->countActions());
	state.SetItemsProcessed(state.iterations() * kRecorded);
}
BENCHMARK(editHistoryOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

// The baseline: the same recordings, each followed by copying the action pointers of the
// history into a vector and computing each one's row position and box.
void plainRows(benchmark::State& state)
{
	History history;
	std::vector<GAction*> actions;
	std::vector<int64> positions;
	for(auto _ : state)
	{
		for(int index = 0; index < kRecorded; ++index)
		{
			record(*history.manager);
			actions.clear();
			positions.clear();
			std::unique_ptr<UndoRedo::IUndoActionIterator> walk(history.manager->createIterator(-1));
			while(!walk->isDone())
				if(GAction* action = walk->nextAction())
					actions.push_back(action);
			for(size_t row = 0; row < actions.size(); ++row)
				positions.push_back(int64(row) * 20 + int64(row) * 38);
		}
		state.PauseTiming();
		for(int index = 0; index < kRecorded; ++index)
			history.manager->undo();
		history.manager->removeInactiveBranches();
		state.ResumeTiming();
	}
	benchmark::DoNotOptimize(positions.data());
	state.SetItemsProcessed(state.iterations() * kRecorded);
}
BENCHMARK(plainRows)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
