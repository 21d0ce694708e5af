#include "gui/app/UStepProgressFactory.h"

#include "base/Saturate.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "core/ProgressHook.h"
#include "gui/app/MultiStepProgressDialog.h"
#include "gui/controls/UProgressDialog.h"

#include <limits>
#include <string>
#include <utility>

namespace Quillmark {

namespace StepProgressDetail {

bool onGuiThread()
{
	Model::IEventQueue* queue = Model::getEventQueue();
	return queue && queue->isQueueThread();
}

// Runs the work here on the GUI thread, else posts it there, behind the calls posted before.
// The work holds counted references to what it works on. Without a queue that takes it, the
// work is dropped: nothing runs the GUI then.
template <class Work>
void onGui(Work work)
{
	if(onGuiThread())
	{
		work();
		return;
	}
	if(Model::IEventQueue* queue = Model::getEventQueue())
	{
		Model::JobPtr job = Model::makeJob(std::move(work));
		queue->post(job);
	}
}

// Serves no events from inside a task: the task runs from the event queue already.
class QuietProgressIdle
{
public:
	QuietProgressIdle() : previous(getProgressIdleCallback()) { setProgressIdleCallback(+[] {}); }
	~QuietProgressIdle() { setProgressIdleCallback(previous); }
	QuietProgressIdle(const QuietProgressIdle&) = delete;
	QuietProgressIdle& operator=(const QuietProgressIdle&) = delete;

private:
	ProgressIdleCallback previous;
};

int32 stepCountOf(uint32 count)
{
	return count > uint32(std::numeric_limits<int32>::max()) ? std::numeric_limits<int32>::max() : int32(count);
}

std::u16string copyOf(const char16* text)
{
	return text ? std::u16string(text) : std::u16string();
}

} // namespace StepProgressDetail

using namespace StepProgressDetail;

// ---- the factory ----

Model::IStepProgress* UStepProgressFactory::createStepProgress(const StepProgressDialog::Options& options)
{
	const int32 style = (options.flags & StepProgressDialog::Options::kShowTimeRemaining) ? UProgressDialog::kShowTimeRemaining : 0;
	auto* hook = new UDialogHook(options.title, style);
	auto* wrapper = new HookWrapper(hook, (options.flags & StepProgressDialog::Options::kAbortable) != 0);
	hook->release();
	return wrapper;
}

Model::IMultiStepProgress* UStepProgressFactory::createMultiStepProgress(const StepProgressDialog::Options& options)
{
	return new MultiStepProgressDialogHook(options.title, options.flags);
}

// ---- the single progress ----

HookWrapper::HookWrapper(UDialogHook* hook, bool abortable)
: hook(hook), abortable(abortable), aborted(Core::ReferencePtr<SharedAbortFlag>::adopt(new SharedAbortFlag))
{
	// The dialog is made at once, on the GUI thread, ahead of every call that uses it.
	onGui([hook = this->hook, aborted = this->aborted, abortable] {
		hook->createDialog();
		hook->setSharedAbortFlag(abortable ? aborted.get() : nullptr);
	});
}

HookWrapper::~HookWrapper()
{
	if(!onGuiThread())
		onGui([last = std::move(hook)] {});
}

void HookWrapper::setAbortable(bool on)
{
	abortable.store(on);
	onGui([hook = hook, aborted = aborted, on] { hook->setSharedAbortFlag(on ? aborted.get() : nullptr); });
}

void HookWrapper::setSteps(uint32 count)
{
	onGui([hook = hook, count] { hook->setMaximum(stepCountOf(count)); });
}

void HookWrapper::stepDone()
{
	onGui([hook = hook] {
		QuietProgressIdle quiet;
		hook->advance(1);
	});
}

void HookWrapper::start()
{
	onGui([hook = hook] { hook->begin(); });
}

void HookWrapper::end()
{
	onGui([hook = hook] { hook->end(); });
}

void HookWrapper::updateInfoText(const char16* text)
{
	onGui([hook = hook, text = copyOf(text)] {
		QuietProgressIdle quiet;
		hook->setInfoText(text.c_str());
	});
}

// ---- the multi-step progress ----

MultiStepProgressDialogHook::MultiStepProgressDialogHook(const char16* title, int32 flags)
: title(title ? title : u""), abortable((flags & StepProgressDialog::Options::kAbortable) != 0),
  aborted(Core::ReferencePtr<SharedAbortFlag>::adopt(new SharedAbortFlag))
{
}

MultiStepProgressDialogHook::~MultiStepProgressDialogHook()
{
	// The dialog's owner pointer is cleared first: the dialog may stay on the screen a moment.
	if(IPtr<MultiStepProgressDialog> closing = std::move(dialog))
	{
		closing->setOwner(nullptr);
		closing->close();
	}
	std::vector<Core::ReferencePtr<StepProgress>> remaining;
	{
		std::lock_guard<std::mutex> guard(stepsLock);
		remaining.swap(steps);
	}
}

int32 MultiStepProgressDialogHook::release()
{
	const int32 now = --count;
	if(now != 0)
		return now;
	count = -1000;
	if(onGuiThread())
		delete this;
	else
	{
		Model::JobPtr job = Model::makeJob([this] { delete this; });
		if(Model::IEventQueue* queue = Model::getEventQueue())
			queue->post(job);
		// No queue took it: there is no GUI thread to hand it to.
		if(job)
		{
			job.reset();
			delete this;
		}
	}
	return 0;
}

void MultiStepProgressDialogHook::abort()
{
	if(abortable.load())
		aborted->set();
}

void MultiStepProgressDialogHook::createDialog()
{
	if(!dialog)
		dialog = IPtr<MultiStepProgressDialog>(new MultiStepProgressDialog(title.text16(), this), false);
}

Model::IStepProgress* MultiStepProgressDialogHook::addStep(const char16* stepTitle)
{
	{
		std::lock_guard<std::mutex> guard(stepsLock);
		if(!dialogRequested)
		{
			dialogRequested = true;
			onGui([self = Core::ReferencePtr<MultiStepProgressDialogHook>(this)] { self->createDialog(); });
		}
	}
	auto* step = new StepProgress(this);
	Core::ReferencePtr<StepProgress> held(step);
	onGui([held, text = copyOf(stepTitle)] {
		if(MultiStepProgressDialog* shown = held->getOwner()->getDialog())
			held->setId(shown->addStep(text.c_str()));
	});
	std::lock_guard<std::mutex> guard(stepsLock);
	steps.push_back(std::move(held));
	return step;
}

void MultiStepProgressDialogHook::onStepDone(StepProgress* step)
{
	Core::ReferencePtr<StepProgress> keep(step);
	if(dialog)
		dialog->endStep(step->getId());
	std::lock_guard<std::mutex> guard(stepsLock);
	for(auto it = steps.begin(); it != steps.end(); ++it)
		if(it->get() == step)
		{
			steps.erase(it);
			break;
		}
}

size_t MultiStepProgressDialogHook::getStepCount()
{
	std::lock_guard<std::mutex> guard(stepsLock);
	return steps.size();
}

// ---- a step ----

void MultiStepProgressDialogHook::StepProgress::setSteps(uint32 count)
{
	onGui([self = Core::ReferencePtr<StepProgress>(this), count] {
		if(MultiStepProgressDialog* shown = self->getOwner()->getDialog())
			shown->setStepCount(self->getId(), stepCountOf(count));
	});
}

void MultiStepProgressDialogHook::StepProgress::stepDone()
{
	onGui([self = Core::ReferencePtr<StepProgress>(this)] {
		QuietProgressIdle quiet;
		if(MultiStepProgressDialog* shown = self->getOwner()->getDialog())
			shown->advanceStep(self->getId());
	});
}

void MultiStepProgressDialogHook::StepProgress::end()
{
	onGui([self = Core::ReferencePtr<StepProgress>(this)] { self->getOwner()->onStepDone(self.get()); });
}

void MultiStepProgressDialogHook::StepProgress::updateInfoText(const char16* text)
{
	onGui([self = Core::ReferencePtr<StepProgress>(this), text = copyOf(text)] {
		QuietProgressIdle quiet;
		if(MultiStepProgressDialog* shown = self->getOwner()->getDialog())
			shown->setStepInfo(self->getId(), text.c_str());
	});
}

} // namespace Quillmark
