#pragma once
// Modal progress dialogs for long operations on the GUI thread. No modal loop runs: the caller
// keeps working, feeds the dialog's values and the progress idle callback keeps the interface
// alive. The dialog shows an info line, a bar, optionally the estimated time remaining and an
// Abort button that sets the caller's flag; the multi-step form adds a step text and a second
// bar. Skins may supply the layout as the templates "UProgressDialog" and
// "UMultiStepProgressDialog"; without them the dialogs lay themselves out.

#include "base/String.h"
#include "gui/controls/UValueContainer.h"
#include "gui/dialogs/UModalDialog.h"

namespace Quillmark {

class UControl;
class UProgressDialog;

// The values of a progress dialog, which its template binds to by name.
class UProcessDialogController : public UValueContainer
{
public:
	SW_OBJECT_CLASS(UProcessDialogController, UValueContainer)

	enum Tag : int32
	{
		kTitleTag = 200,
		kInfoTag = 201,
		kTimeTag = 202,
		kProgressTag = 203,
		kStepProgressTag = 204,
		kStepTag = 205,
		kAbortTag = 206
	};

	UProcessDialogController();

	void setDialog(UProgressDialog* served) { dialog = served; }
	UProgressDialog* getDialog() const { return dialog; }

	// To the dialog; 0 without one.
	int32 notify(FMessage* message) override;
	// "canCancel", "animated" and "showTimeRemaining"; everything is false without a dialog.
	bool getFlag(const char8* name) override;
	// Controls named "progress", "stepprogress" and "abort" become the dialog's.
	UView* verifyView(UView* view, FViewNode* node) override;

private:
	UProgressDialog* dialog = nullptr;
	bool forwarding = false;
};

class UProgressDialog : public UModalDialog
{
public:
	SW_OBJECT_CLASS(UProgressDialog, UModalDialog)

	enum Style : int32
	{
		kAnimatedBar = 0x4,
		kShowTimeRemaining = 0x10
	};
	// No estimate shown yet.
	static constexpr uint32 kNoEstimate = 0xFFFFFFFF;

	// A null title is "Progress". A given abort flag is cleared and makes the dialog
	// cancellable.
	UProgressDialog(const char16* title, bool* abortFlag, int32 style);
	~UProgressDialog() override;

	// The window style of new dialogs: the skin's "UProgressDialog" template's, else 192.
	static uint32 getDefaultStyle();

	void setInfo(const char16* text);
	void setProgress(int32 value);
	void setProgressMin(int32 value);
	void setProgressMax(int32 value);
	void setProgressStyle(int32 newStyle);
	// The first flag given shows the Abort button; null makes the dialog uncancellable again
	// (the button stays).
	void setAbortFlag(bool* flag);
	bool* getAbortFlag() const { return abortFlag; }
	bool isAborted() const { return aborted; }
	int32 getProgressStyle() const { return style; }
	UProcessDialogController* getProcessController() const { return processController; }
	UControl* getProgressControl() const { return progressControl; }
	UControl* getAbortControl() const { return abortControl; }

	// The fraction of the work done, from 0 to 1.
	virtual float getDoneFraction();
	// Recomputes the estimate from the done fraction and writes it into "time" when it changed.
	virtual void updateTimeRemaining();
	void updateTimeRemaining(float fraction);
	// The estimate for the fraction done since the start time: true with a new text. A fraction
	// of 0 (or one that is no number) restarts the clock; the estimate shown falls freely but
	// rises only past a tolerance.
	static bool makeTimeRemainingText(uint32& startTime, uint32& lastEstimate, String& text, float fraction);
	virtual void setStepProgressControl(UControl* control) {}

	void setProgressControl(UControl* control);
	void setAbortControl(UControl* control);

	// Abort button presses.
	void update(CmObject* changed, int32 message) override;
	// Shows the window and enters the desktop's modal mode; opening an open dialog does nothing.
	bool open() override;
	// Escape (with any modifiers) and Command-period abort; every key is consumed.
	bool onKeyDown(const UKeyCode& key) override;
	// Only the caller closes it.
	bool canClose() override { return false; }
	// Leaves the modal mode that open entered.
	void doClose() override;

protected:
	// The dialog without views or clock; a given abort flag is cleared.
	UProgressDialog(const Rect& rect, const char16* title, bool* abortFlag, int32 style);
	// The template named like the class, else false; the multi-step dialog makes the wizard when
	// there is none.
	bool buildFromTemplate(const char8* templateName, bool createWizard);
	// The built-in rows down to the Abort button; answers the scheme's margin.
	void buildStandardRows(bool multiStep);
	void addAbortButton();
	void startClock();
	void leaveModalMode();

	UProcessDialogController* processController = nullptr;
	UControl* progressControl = nullptr;
	UControl* abortControl = nullptr;
	uint32 startTime = 0;
	uint32 lastEstimate = kNoEstimate;
	bool* abortFlag = nullptr;
	bool aborted = false;
	int32 style = 0;
	bool inModalMode = false;
};

class UMultiStepProgressDialog : public UProgressDialog
{
public:
	SW_OBJECT_CLASS(UMultiStepProgressDialog, UProgressDialog)

	UMultiStepProgressDialog(const char16* title, bool* abortFlag, int32 style);

	void setStepText(const char16* text);
	void setStepProgressMin(int32 value);
	void setStepProgressMax(int32 value);
	void setStepProgress(int32 value);
	int32 getStepProgress();
	UControl* getStepProgressControl() const { return stepProgressControl; }

	// ("progress" − its minimum + the normalised "stepprogress") / the range of "progress",
	// clamped to 0..1; a range of 0 takes the step fraction alone.
	float getDoneFraction() override;
	void setStepProgressControl(UControl* control) override { stepProgressControl = control; }

private:
	UControl* stepProgressControl = nullptr;
};

} // namespace Quillmark
