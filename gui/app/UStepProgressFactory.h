#pragma once
// The framework's step-progress service ("StepProgressDialog::IFactory"): progress objects that
// workers on any thread report into, shown in dialogs on the GUI thread. Every call that comes
// from another thread is carried over to the GUI thread through the core event queue, in call
// order; without an event queue no dialog shows.

#include "base/String.h"
#include "core/IStepProgress.h"
#include "gui/app/SharedAbortFlag.h"
#include "gui/app/UDialogHook.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Quillmark {

class MultiStepProgressDialog;

class UStepProgressFactory : public StepProgressDialog::IFactory
{
public:
	Model::IStepProgress* createStepProgress(const StepProgressDialog::Options& options) override;
	Model::IMultiStepProgress* createMultiStepProgress(const StepProgressDialog::Options& options) override;
};

// A single progress: the worker's face of a dialog hook.
class HookWrapper : public Core::ReferenceImpl<Model::IStepProgress, std::atomic<int>>
{
public:
	HookWrapper(UDialogHook* hook, bool abortable);
	// Off the GUI thread the hook's last reference goes in a posted task: its dialog closes on
	// the GUI thread.
	~HookWrapper() override;

	bool isAbortable() override { return abortable.load(); }
	bool isAborted() override { return abortable.load() && aborted->isSet(); }
	void setAbortable(bool on) override;
	void abort() override { aborted->set(); }
	void setSteps(uint32 count) override;
	void stepDone() override;
	void start() override;
	void end() override;
	void updateInfoText(const char16* text) override;

	// For the GUI thread.
	UDialogHook* getHook() const { return hook.get(); }

private:
	Core::ReferencePtr<UDialogHook> hook;
	std::atomic<bool> abortable;
	Core::ReferencePtr<SharedAbortFlag> aborted;
};

// A progress of several steps, each shown as a block of the one multi-step dialog.
class MultiStepProgressDialogHook : public Core::ReferenceImpl<Model::IMultiStepProgress, std::atomic<int>>
{
public:
	class StepProgress;

	MultiStepProgressDialogHook(const char16* title, int32 flags);
	// The last release off the GUI thread hands the destruction to it: the dialog, which points
	// back at its hook, is let go there.
	int32 release() override;

	bool isAbortable() override { return abortable.load(); }
	bool isAborted() override { return abortable.load() && aborted->isSet(); }
	void setAbortable(bool on) override { abortable.store(on); }
	void abort() override;
	Model::IStepProgress* addStep(const char16* title) override;

	// On the GUI thread: ends the step in the dialog and lets it go.
	void onStepDone(StepProgress* step);

	// For the GUI thread.
	MultiStepProgressDialog* getDialog() const { return dialog.get(); }
	size_t getStepCount();

private:
	~MultiStepProgressDialogHook() override;

	std::mutex stepsLock;
	std::vector<Core::ReferencePtr<StepProgress>> steps;
	IPtr<MultiStepProgressDialog> dialog;
	bool dialogRequested = false;
	String title;
	std::atomic<bool> abortable;
	Core::ReferencePtr<SharedAbortFlag> aborted;

	void createDialog();
};

class MultiStepProgressDialogHook::StepProgress : public Core::ReferenceImpl<Model::IStepProgress, std::atomic<int>>
{
public:
	explicit StepProgress(MultiStepProgressDialogHook* owner) : owner(owner) {}

	bool isAbortable() override { return owner->isAbortable(); }
	bool isAborted() override { return owner->isAborted(); }
	void setAbortable(bool) override {}
	void abort() override {}
	void start() override {}
	void setSteps(uint32 count) override;
	void stepDone() override;
	void end() override;
	void updateInfoText(const char16* text) override;

	// The dialog's id of the step; -1 until the dialog has the step.
	int32 getId() const { return id.load(); }
	void setId(int32 value) { id.store(value); }
	MultiStepProgressDialogHook* getOwner() const { return owner.get(); }

private:
	Core::ReferencePtr<MultiStepProgressDialogHook> owner;
	std::atomic<int32> id{-1};
};

} // namespace Quillmark
