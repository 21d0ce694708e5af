/*
 * Keeps a caller informed and able to cancel while it works on the GUI thread. The dialog writes
 * into the named values of its controller; views made from a skin template, or else built here as
 * fixed rows, show them. startClock has to run before the views are made, because it ties the
 * controller to the dialog and verifyView can hand over the bars and the abort control only then.
 * Setting progress also feeds a time estimate, whose text is replaced only on a notable change. An
 * abort raises the caller's flag and does not close the dialog, so the caller has to poll it.
 */
#include "gui/controls/UProgressDialog.h"

#include "base/FMessage.h"
#include "base/values/StringValue.h"
#include "components/TranslatedString.h"
#include "core/ProcessClock.h"
#include "core/ProgressHook.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextView.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Quillmark {

namespace ProgressDialogDetail {

constexpr uint32 kBuiltInWindowStyle = 192;
constexpr int32 kProgressBarKind = 8;
constexpr int32 kTextButtonKind = 0;
constexpr int32 kSingleLineLeft = 0x2001;
constexpr uint8 kEscapeKey = 6;

const TranslatedString& abortText()
{
	static const TranslatedString text(u"Abort", "ProgressDialog");
	return text;
}
const TranslatedString& progressText()
{
	static const TranslatedString text(u"Progress", "ProgressDialog");
	return text;
}
const TranslatedString& remainingText()
{
	static const TranslatedString text(u"Estimated Time Remaining:", "ProgressDialog");
	return text;
}
const TranslatedString& hourText()
{
	static const TranslatedString text(u"hour", "ProgressDialog");
	return text;
}
const TranslatedString& minutesText()
{
	static const TranslatedString text(u"minutes", "ProgressDialog");
	return text;
}
const TranslatedString& secondsText()
{
	static const TranslatedString text(u"sec", "ProgressDialog");
	return text;
}

// Puts each digit in front of the ones before it, so 305 grows as 5, 05, 305. The loop body runs
// at least once, which makes 0 come out as one digit. Short results are padded: 5 at width 2 gives
// 05, while 123 at width 2 stays 123.
std::u16string digits(uint32 number, int32 width)
{
	std::u16string text;
	do
	{
		text.insert(text.begin(), char16(u'0' + number % 10));
		number /= 10;
	} while(number > 0);
	while(int32(text.size()) < width)
		text.insert(text.begin(), u'0');
	return text;
}

// False for a missing node and for a node without a name, so verifyView can pass on whatever node
// it was given.
bool nameIs(FViewNode* node, const char8* name)
{
	return node && node->getName() && std::strcmp(node->getName(), name) == 0;
}

// A range that cannot overflow: max − min of two int32s.
double rangeOf(Binding::Value& value)
{
	return double(value.getMax()) - double(value.getMin());
}

} // namespace ProgressDialogDetail

// ---- the controller ----

UProcessDialogController::UProcessDialogController()
{
	// The names tie the parts together: the dialog's methods look the values up by them. The
	// setters skip a value they cannot find, so a name changed only here would fail without a
	// sound.
	addStringValue(nullptr, kTitleTag, "title");
	addStringValue(nullptr, kInfoTag, "info");
	addStringValue(nullptr, kTimeTag, "time");
	addValue(nullptr, kAbortTag, "abort");
	insertValue(ProgressIntValue::create(), nullptr, kProgressTag, "progress");
	addStringValue(nullptr, kStepTag, "step");
	insertValue(ProgressIntValue::create(), nullptr, kStepProgressTag, "stepprogress");
}

int32 UProcessDialogController::notify(FMessage* message)
{
	// The dialog's content passes what it does not answer back to its controller.
	if(!dialog || forwarding)
		return 0;
	// Answering may drop the last outside reference to the dialog, and with it this controller,
	// whose members are still written below.
	IPtr<UProgressDialog> keep(dialog);
	// The dialog may pass the message back here. The second visit then answers 0 instead of going
	// round for ever.
	forwarding = true;
	const int32 answer = dialog->notify(message);
	forwarding = false;
	return answer;
}

bool UProcessDialogController::getFlag(const char8* name)
{
	if(!dialog || !name)
		return false;
	if(std::strcmp(name, "canCancel") == 0)
		return dialog->getAbortFlag() != nullptr;
	if(std::strcmp(name, "animated") == 0)
		return (dialog->getProgressStyle() & UProgressDialog::kAnimatedBar) != 0;
	if(std::strcmp(name, "showTimeRemaining") == 0)
		return (dialog->getProgressStyle() & UProgressDialog::kShowTimeRemaining) != 0;
	return false;
}

// Sees the views as the wizard makes them from the template and picks out the dialog's controls by
// node name. The view itself is handed back in every case, also when nothing matches.
UView* UProcessDialogController::verifyView(UView* view, FViewNode* node)
{
	using namespace ProgressDialogDetail;
	auto* control = castTo<UControl>(view);
	if(!dialog || !control)
		return view;
	if(nameIs(node, "progress"))
	{
		dialog->setProgressControl(control);
		control->setStyle(dialog->getProgressStyle());
	}
	else if(nameIs(node, "stepprogress"))
	{
		// A plain dialog has no use for a second bar, so one in its template stays an ordinary
		// view.
		if(dialog->isTypeOf("UMultiStepProgressDialog", true))
		{
			dialog->setStepProgressControl(control);
			control->setStyle(dialog->getProgressStyle());
		}
	}
	else if(nameIs(node, "abort"))
	{
		dialog->setAbortControl(control);
		// The button is closed but still remembered: setAbortFlag opens it again when a flag
		// arrives later.
		if(!dialog->getAbortFlag())
			control->close();
	}
	return view;
}

// ---- construction ----

uint32 UProgressDialog::getDefaultStyle()
{
	// Any missing link, be it the wizard, its description or the template, falls through to the
	// built-in style.
	if(UIWizard* wizard = UIWizard::getCurrentWizard())
		if(UIDescription* description = wizard->peekDescription())
			if(FTemplateNode* node = description->getTemplate("UProgressDialog"))
				if(node->getKind() == kSkinTemplate)
				{
					int32 flags = 0;
					parseKeywordFlags(node->findAttribute("style"), windowStyleKeywords(), flags);
					return uint32(flags);
				}
	return ProgressDialogDetail::kBuiltInWindowStyle;
}

// Stops short of the clock and the views on purpose. While this constructor runs, virtual calls do
// not reach UMultiStepProgressDialog yet, so its step bar would be lost; each public constructor
// does that work itself.
UProgressDialog::UProgressDialog(const Rect& rect, const char16* title, bool* abortFlag, int32 style)
: UModalDialog(rect, 0, title ? title : ProgressDialogDetail::progressText().text()),
  processController(new UProcessDialogController), abortFlag(abortFlag), style(style)
{
	setInitialStyle(getDefaultStyle());
	if(abortFlag)
		*abortFlag = false;
}

UProgressDialog::UProgressDialog(const char16* title, bool* abortFlag, int32 style)
: UProgressDialog(Rect(0, 0, 400, 140), title ? title : u"Progress", abortFlag, style)
{
	startClock();
	if(!buildFromTemplate("UProgressDialog", false))
		buildStandardRows(false);
}

UProgressDialog::~UProgressDialog()
{
	// The desktop must not be left with a modal window that is gone.
	leaveModalMode();
	if(processController)
	{
		// The listener is taken off only if it is still this dialog; one set by somebody else
		// stays.
		if(Binding::Value* abort = processController->findValue(UProcessDialogController::kAbortTag))
			if(abort->getListener() == asUnknown())
				abort->setListener(nullptr, 0, false);
		// Others may still hold the controller, so it has to forget the dialog before the
		// reference is given up.
		processController->setDialog(nullptr);
		processController->release();
		processController = nullptr;
	}
}

void UProgressDialog::startClock()
{
	// The process clock in milliseconds; a later fraction of 0 moves the start forward again.
	startTime = Time::getProcessMilliseconds();
	lastEstimate = kNoEstimate;
	processController->setDialog(this);
	if(Binding::Value* title = processController->getValue("title"))
		title->fromString(getTitle().text16());
	// From here on, messages of the abort value arrive in update, which knows them by the tag.
	if(Binding::Value* abort = processController->findValue(UProcessDialogController::kAbortTag))
		abort->setListener(asUnknown(), UProcessDialogController::kAbortTag, false);
	if(abortFlag)
		*abortFlag = false;
}

bool UProgressDialog::buildFromTemplate(const char8* templateName, bool createWizard)
{
	// False leaves the dialog without new views, so the caller can go on to buildStandardRows.
	UIWizard* wizard = createWizard ? UIWizard::getActiveWizard() : UIWizard::getCurrentWizard();
	if(!wizard)
		return false;
	UIDescription* description = wizard->peekDescription();
	if(!description || !description->getTemplate(templateName))
		return false;
	UView* view = wizard->createView(templateName, processController, nullptr);
	if(!view)
		return false;
	// The window takes the template's colour and size, and is centred only once that size is
	// known.
	setBackgroundColor(view->getBackgroundColor());
	addView(view);
	sizeToFit(0, 0);
	center();
	return true;
}

void UProgressDialog::buildStandardRows(bool multiStep)
{
	using namespace ProgressDialogDetail;
	// Without any scheme the margin is 0 and the text rows still appear, but there are no bars and
	// no Abort button.
	UScheme* scheme = UIWizard::findScheme("legacyscheme");
	if(!scheme)
		scheme = getScheme();
	if(scheme)
		setScheme(scheme);
	UScheme::ScopedCurrent current(scheme);
	const int32 margin = scheme ? scheme->getMetric(0) : 0;
	const Point size = getClientSize();
	const int32 right = size.x - margin;

	auto addText = [&](int32 top, int32 bottom, int32 textStyle, const char8* valueName) {
		addView(new UTextView(Rect(margin, top, right, bottom), u"", textStyle, processController->getValue(valueName), -1));
	};
	auto addBar = [&](int32 top, int32 bottom, const char8* valueName) -> UControl* {
		Binding::Value* value = processController->getValue(valueName);
		// The built-in bars run up to 100 until the caller sets another maximum.
		if(value)
			value->setMax(100);
		UView* view = scheme ? scheme->createControl(kProgressBarKind, Rect(margin, top, right, bottom), style, value, nullptr)
		                     : nullptr;
		if(!view)
			return nullptr;
		addView(view);
		return castTo<UControl>(view);
	};

	// The row positions are fixed and fit the heights the constructors pass, 140 and 210. The time
	// row keeps its gap even when it is not shown.
	addText(30, 50, kSingleLineLeft, "info");
	progressControl = addBar(50, 75, "progress");
	if(style & kShowTimeRemaining)
		addText(85, 105, UTextView::kAlignLeft, "time");
	if(multiStep)
	{
		addText(110, 130, UTextView::kAlignLeft, "step");
		setStepProgressControl(addBar(130, 155, "stepprogress"));
	}
	if(abortFlag)
		addAbortButton();
	center();
}

void UProgressDialog::addAbortButton()
{
	using namespace ProgressDialogDetail;
	UScheme* scheme = getScheme();
	if(!scheme)
		return;
	const int32 margin = scheme->getMetric(0);
	const int32 buttonHeight = scheme->getMetric(1);
	const Point size = getClientSize();
	// Anchored to the lower right corner. With a client area of 400 by 140, a margin of 10 and a
	// button height of 20, the frame is 290, 110, 390, 130.
	const Rect frame(size.x - margin - 100, size.y - margin - buttonHeight, size.x - margin, size.y - margin);
	UView* view = scheme->createControl(kTextButtonKind, frame, 0, processController->getValue("abort"), abortText());
	auto* button = castTo<UControl>(view);
	if(!button)
	{
		// The view was never added to the dialog, so nobody else would release it.
		if(view)
			view->release();
		return;
	}
	addView(button);
	abortControl = button;
	setDefaultButton(button);
}

void UProgressDialog::setProgressControl(UControl* control)
{
	progressControl = control;
}

void UProgressDialog::setAbortControl(UControl* control)
{
	abortControl = control;
}

// ---- values ----

void UProgressDialog::setInfo(const char16* text)
{
	if(Binding::Value* info = processController->getValue("info"))
		info->fromString(text ? text : u"");
	// The caller is busy on the GUI thread, so this is the moment for the new text to reach the
	// screen.
	callProgressIdleCallback();
}

void UProgressDialog::setProgress(int32 value)
{
	if(Binding::Value* progress = processController->getValue("progress"))
		progress->setValue(value);
	updateTimeRemaining();
}

void UProgressDialog::setProgressMin(int32 value)
{
	if(Binding::Value* progress = processController->getValue("progress"))
		progress->setMin(value);
}

void UProgressDialog::setProgressMax(int32 value)
{
	if(Binding::Value* progress = processController->getValue("progress"))
		progress->setMax(value);
}

void UProgressDialog::setProgressStyle(int32 newStyle)
{
	if(progressControl)
		progressControl->setStyle(newStyle);
}

void UProgressDialog::setAbortFlag(bool* flag)
{
	// Only the step from no flag to a flag needs the button. Swapping one flag for another leaves
	// it alone.
	if(flag && !abortFlag)
	{
		if(abortControl)
			abortControl->open();
		else
			addAbortButton();
	}
	abortFlag = flag;
	if(abortFlag)
		*abortFlag = false;
}

// ---- the estimate ----

float UProgressDialog::getDoneFraction()
{
	Binding::Value* progress = processController->getValue("progress");
	return progress ? progress->getNormalized() : 0.f;
}

void UProgressDialog::updateTimeRemaining()
{
	if(!processController->getValue("progress"))
		return;
	// getDoneFraction is virtual, so the multi-step dialog brings its finer fraction in here.
	updateTimeRemaining(getDoneFraction());
}

void UProgressDialog::updateTimeRemaining(float fraction)
{
	String text;
	if(!makeTimeRemainingText(startTime, lastEstimate, text, fraction))
		return;
	if(Binding::Value* time = processController->getValue("time"))
		time->fromString(text.text16());
}

// Scales the elapsed time up to the whole work and subtracts what has passed. With 10 s gone at a
// fraction of 0.25 the whole takes 40 s, so raw is 40 + 0.5 − 10 = 30.5 and 30 is shown. The
// caller's start and last are updated in place and carry the state between calls.
bool UProgressDialog::makeTimeRemainingText(uint32& start, uint32& last, String& text, float fraction)
{
	using namespace ProgressDialogDetail;
	if(!std::isfinite(fraction))
		return false;
	const uint32 now = Time::getProcessMilliseconds();
	// Time spent before the first progress does not count, or it would inflate the estimate.
	if(fraction == 0.f)
	{
		start = now;
		return false;
	}
	// The unsigned difference stays right when the millisecond counter wraps: from 4294967000 to
	// 704 is 1000 ms. Under half a second there is too little to scale up.
	const double elapsed = double(now - start) / 1000.0;
	if(elapsed < 0.5)
		return false;
	const double done = std::min(double(fraction), 1.0);
	// Tiny fractions give huge estimates: they stay within what the estimate can hold.
	const double raw = elapsed / done + 0.5 - elapsed;
	uint32 remaining = 0;
	if(raw >= double(UINT32_MAX))
		remaining = UINT32_MAX;
	else if(raw > 0)
		remaining = uint32(raw);
	// Early estimates jump about, so long ones are rounded down: 1237 s becomes 1230 below 1
	// percent done and 1235 below 3 percent.
	if(remaining > 60)
	{
		if(done < 0.01)
			remaining -= remaining % 10;
		else if(done < 0.03)
			remaining -= remaining % 5;
	}
	if(remaining == last)
		return false;
	if(remaining > last)
	{
		// One percent of the estimate, but at least 5 s. After 100, a rise to 105 is held back and
		// 106 is shown; at 900 the tolerance is 9. The first estimate is not caught here, since
		// kNoEstimate is the largest value.
		const uint32 tolerance = remaining / 100 >= 6 ? remaining / 100 : 5;
		if(remaining - last <= tolerance)
			return false;
	}
	// Stored only when a text is made, so small rises add up against the estimate on display and
	// show in the end.
	last = remaining;

	const uint32 hours = remaining / 3600;
	const uint32 minutes = (remaining % 3600) / 60;
	const uint32 seconds = remaining % 60;
	std::u16string shown(remainingText().text());
	shown += u' ';
	// Two units at most: 3725 s reads 1hour 02minutes, 125 s reads 2minutes 05sec and 42 s reads
	// 42sec, with the translated words.
	if(remaining >= 3600)
		shown += digits(hours, 1) + hourText().text() + u' ' + digits(minutes, 2) + minutesText().text();
	else if(remaining >= 60)
		shown += digits(minutes, 1) + minutesText().text() + u' ' + digits(seconds, 2) + secondsText().text();
	else
		shown += digits(seconds, 1) + secondsText().text();
	text.assign(shown.c_str());
	return true;
}

// ---- input, opening and closing ----

void UProgressDialog::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	if(!value || value->getTag() != UProcessDialogController::kAbortTag)
		return;
	// Without a flag the dialog cannot be cancelled, so a press then has no effect and isAborted
	// stays as it was.
	if(abortFlag)
	{
		*abortFlag = true;
		aborted = true;
	}
}

bool UProgressDialog::onKeyDown(const UKeyCode& key)
{
	const bool escape = key.virtualKey == ProgressDialogDetail::kEscapeKey;
	const bool commandPeriod = key.character == u'.' && key.modifiers == UKeyCode::kCommand;
	if((escape || commandPeriod) && abortFlag)
	{
		*abortFlag = true;
		aborted = true;
	}
	// Keys count as handled even when they do nothing, so they go no further while the work runs.
	return true;
}

bool UProgressDialog::open()
{
	if(isOpen() && inModalMode)
		return true;
	// Opening and the idle callback run other code, which might release the dialog.
	IPtr<UProgressDialog> keep(this);
	UModalDialog::open();
	if(!inModalMode)
		if(UDesktop* desktop = UDesktop::getInstance())
		{
			// Set before the desktop is told, so a call that comes back during setModal finds the
			// mode already entered. Without a desktop it stays false and there is nothing to
			// leave.
			inModalMode = true;
			desktop->setModal(this, true);
		}
	callProgressIdleCallback();
	return true;
}

void UProgressDialog::leaveModalMode()
{
	// Both doClose and the destructor come here; the flag makes sure that the desktop hears of it
	// once for each time the mode was entered.
	if(!inModalMode)
		return;
	inModalMode = false;
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->setModal(this, false);
}

void UProgressDialog::doClose()
{
	// Closing may drop the last reference, and the base class still has work to do on the object.
	IPtr<UProgressDialog> keep(this);
	leaveModalMode();
	UModalDialog::doClose();
}

// ---- the multi-step dialog ----

UMultiStepProgressDialog::UMultiStepProgressDialog(const char16* title, bool* abortFlag, int32 style)
: UProgressDialog(Rect(0, 0, 400, 210), title, abortFlag, style)
{
	UScheme* scheme = UIWizard::findScheme("legacyscheme");
	if(!scheme)
		scheme = getScheme();
	// The scheme has to be current while the template's views are made as well, not just for the
	// built-in rows.
	UScheme::ScopedCurrent current(scheme);
	startClock();
	if(!buildFromTemplate("UMultiStepProgressDialog", true))
		buildStandardRows(true);
}

void UMultiStepProgressDialog::setStepText(const char16* text)
{
	if(Binding::Value* step = processController->getValue("step"))
		step->fromString(text ? text : u"");
	callProgressIdleCallback();
}

void UMultiStepProgressDialog::setStepProgressMin(int32 value)
{
	if(Binding::Value* step = processController->getValue("stepprogress"))
		step->setMin(value);
}

void UMultiStepProgressDialog::setStepProgressMax(int32 value)
{
	if(Binding::Value* step = processController->getValue("stepprogress"))
		step->setMax(value);
}

void UMultiStepProgressDialog::setStepProgress(int32 value)
{
	if(Binding::Value* step = processController->getValue("stepprogress"))
		step->setValue(value);
	updateTimeRemaining();
}

int32 UMultiStepProgressDialog::getStepProgress()
{
	Binding::Value* step = processController->getValue("stepprogress");
	return step ? step->getValue() : 0;
}

// A step counts as a part of one unit of the main progress. With progress 2 in a range of 0 to 4
// and the step half done, the result is (2 − 0 + 0.5) / 4 = 0.625.
float UMultiStepProgressDialog::getDoneFraction()
{
	using namespace ProgressDialogDetail;
	Binding::Value* progress = processController->getValue("progress");
	Binding::Value* step = processController->getValue("stepprogress");
	if(!progress)
		return 0.f;
	const double stepFraction = step ? double(step->getNormalized()) : 0.0;
	const double range = rangeOf(*progress);
	// Also keeps the division below from dividing by zero.
	if(range <= 0)
		return float(std::clamp(stepFraction, 0.0, 1.0));
	const double done = (double(progress->getValue()) - double(progress->getMin()) + stepFraction) / range;
	return float(std::clamp(done, 0.0, 1.0));
}

} // namespace Quillmark
