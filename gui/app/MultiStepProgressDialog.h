#pragma once
// A modal dialog, built in code, that stacks several progress steps (title, bar, info line)
// above an Abort button. Its hook hands it the steps as a long operation reports them; the
// dialog knows nothing of threads and lives on the GUI thread.

#include "base/String.h"
#include "gui/dialogs/UModalDialog.h"

#include <map>
#include <memory>

namespace Quillmark {

namespace Model {
class IMultiStepProgress;
}

class UPlatformProgressBar;
class UTextDisplay;

class MultiStepProgressDialog : public UModalDialog
{
public:
	SW_OBJECT_CLASS(MultiStepProgressDialog, UModalDialog)

	// A step's views; the last holder releases the info text, the bar and the container, in
	// that order.
	struct StepDef
	{
		IPtr<UView> view;
		IPtr<UPlatformProgressBar> progressBar;
		IPtr<UTextDisplay> infoText;
	};

	// The owner is not counted: it clears itself (setOwner) before it goes. Only an abortable
	// owner gets an Abort button.
	MultiStepProgressDialog(const char16* title, Model::IMultiStepProgress* owner);
	~MultiStepProgressDialog() override;

	int32 addStep(const char16* title);
	// A count below 0 counts as 0.
	void setStepCount(int32 id, int32 count);
	// Opens the dialog on the first sub-step done of any step.
	void advanceStep(int32 id);
	void setStepInfo(int32 id, const char16* text);
	// Hides the step's bar; its title and info line stay.
	void endStep(int32 id);

	void setOwner(Model::IMultiStepProgress* newOwner) { owner = newOwner; }
	Model::IMultiStepProgress* getOwner() const { return owner; }
	const StepDef* getStep(int32 id) const;
	UControl* getAbortButton() const;

	CmObject* clone() const override { return nullptr; }
	// The Abort button's value: the owner's abort.
	void update(CmObject* changed, int32 message) override;
	// As a window, and into the desktop's modal mode without a modal loop: the operation that
	// drives the dialog keeps running on the GUI thread while the other windows are blocked.
	bool open() override;
	// Only the owner closes it.
	bool canClose() override { return false; }
	void doClose() override;

private:
	Model::IMultiStepProgress* owner = nullptr;
	std::map<int32, std::shared_ptr<StepDef>> steps;
	int32 nextId = 0;
	bool inModalMode = false;

	UView* stepArea() const;
	StepDef* findStep(int32 id) const;
	void relayout();
	void leaveModalMode();
};

} // namespace Quillmark
