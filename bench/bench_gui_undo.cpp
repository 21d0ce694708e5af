// Recording into an undo manager and stepping back and forth through its history, against a
// plain history kept in a std::deque doing the same: 100,000 one-target actions recorded
// (merging off, at most 1,000 steps kept), then 1,000 undos and 1,000 redos.

#include "gui/undo/GUndoManager.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

using namespace Quillmark;

namespace {

constexpr int kRecorded = 100000;
constexpr int kKept = 1000;

class CountTarget : public GActionTarget
{
public:
	explicit CountTarget(int64& counter) : counter(counter) {}
	bool doAction() override
	{
		++counter;
		return true;
	}
	bool undoAction() override
	{
		--counter;
		return true;
	}
	bool redoAction() override
	{
		++counter;
		return true;
	}
	int64& counter;
};

void undoManagerHistory(benchmark::State& state)
{
	setMergeEnabled(false);
	setMaxUndoSteps(kKept);
	int64 counter = 0;
	for(auto _ : state)
	{
		auto* manager = new GUndoManager;
		for(int index = 0; index < kRecorded; ++index)
		{
			auto* action = new GAction;
			action->addTarget(new CountTarget(counter), false);
			manager->performAction(action, nullptr);
			action->release();
		}
		for(int index = 0; index < kKept; ++index)
			manager->undo();
		for(int index = 0; index < kKept; ++index)
			manager->redo();
		manager->release();
	}
	benchmark::DoNotOptimize(counter);
	state.SetItemsProcessed(state.iterations() * (kRecorded + 2 * kKept));
	setMaxUndoSteps(-1);
	setMergeEnabled(true);
}
BENCHMARK(undoManagerHistory)->Unit(benchmark::kMillisecond);

// The baseline: one heap record per step holding one heap target, a deque of done steps
// trimmed at the front, and a stack of undone ones.
struct PlainTarget
{
	virtual ~PlainTarget() = default;
	virtual bool perform(int type) = 0;
};

struct PlainCountTarget : PlainTarget
{
	explicit PlainCountTarget(int64& counter) : counter(counter) {}
	bool perform(int type) override
	{
		counter += type == 1 ? -1 : 1;
		return true;
	}
	int64& counter;
};

struct PlainAction
{
	std::unique_ptr<PlainTarget> target;
	int state = 0;
};

void dequeHistory(benchmark::State& state)
{
	int64 counter = 0;
	for(auto _ : state)
	{
		std::deque<std::unique_ptr<PlainAction>> done;
		std::vector<std::unique_ptr<PlainAction>> undone;
		for(int index = 0; index < kRecorded; ++index)
		{
			auto action = std::make_unique<PlainAction>();
			action->target = std::make_unique<PlainCountTarget>(counter);
			if(!action->target->perform(0))
				continue;
			action->state = 1;
			undone.clear();
			done.push_back(std::move(action));
			if(done.size() > size_t(kKept))
				done.pop_front();
		}
		for(int index = 0; index < kKept && !done.empty(); ++index)
		{
			done.back()->target->perform(1);
			done.back()->state = 2;
			undone.push_back(std::move(done.back()));
			done.pop_back();
		}
		for(int index = 0; index < kKept && !undone.empty(); ++index)
		{
			undone.back()->target->perform(2);
			undone.back()->state = 1;
			done.push_back(std::move(undone.back()));
			undone.pop_back();
		}
	}
	benchmark::DoNotOptimize(counter);
	state.SetItemsProcessed(state.iterations() * (kRecorded + 2 * kKept));
}
BENCHMARK(dequeHistory)->Unit(benchmark::kMillisecond);

} // namespace
