/*
 * Shows a title, a progress bar and an info line for each step in a column, with an optional abort
 * button below. addStep builds these views and returns an id; the other step methods look the id
 * up and do nothing for an unknown one. Each new step makes relayout move the button and fit the
 * dialog. The window opens by itself when a step advances, and is modal until it closes or is
 * destroyed. A press on the button reaches update through the button's value, and update asks the
 * owner to abort.
 */
#include "gui/app/MultiStepProgressDialog.h"

#include "base/values/IntValue.h"
#include "components/TranslatedString.h"
#include "core/IStepProgress.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScheme.h"
#include "gui/view/UViewLayouter.h"

namespace Quillmark {

namespace MultiStepProgressDialogDetail {

constexpr int32 kMarginMetric = 0;
constexpr int32 kButtonHeightMetric = 1;
constexpr int32 kTextButtonKind = 0;
// A vertical column of equal-width steps that grows its parents with it.
constexpr uint32 kStepAreaStyle = UViewLayouter::kResizeParents | UViewLayouter::kEqualSize | UViewLayouter::kVertical;
constexpr int32 kStepTextStyle = 0x10;
constexpr uint32 kAttachLeftTopRight = UView::kAttachLeft | UView::kAttachTop | UView::kAttachRight;
constexpr int32 kStepWidth = 400;

const TranslatedString& abortText()
{
	static const TranslatedString text(u"Abort", "ProgressDialog");
	return text;
}

// Without a scheme every metric is 0, so rows and margins start flat and sizes come from
// sizeToFit.
int32 metric(UScheme* scheme, int32 index)
{
	return scheme ? scheme->getMetric(index) : 0;
}

void moveDown(Rect& rect, int32 by)
{
	rect.top += by;
	rect.bottom += by;
}

} // namespace MultiStepProgressDialogDetail

MultiStepProgressDialog::MultiStepProgressDialog(const char16* title, Model::IMultiStepProgress* owner)
: UModalDialog(Rect(0, 0, 400, 100), kDialogStyle, title), owner(owner)
{
	using namespace MultiStepProgressDialogDetail;
	UScheme* scheme = UScheme::getCurrent(getScheme());
	const int32 margin = metric(scheme, kMarginMetric);
	const int32 buttonHeight = metric(scheme, kButtonHeightMetric);

	Rect area = getClientBounds();
	area.inset(margin);
	// Keeps room below for the button and its margins. With client bounds of 400 by 100, a margin
	// of 10 and a button height of 20, the area runs from 10,10 to 390,50.
	area.bottom -= buttonHeight + 2 * margin;
	// Must be added first: stepArea looks for the column at index 0 and getAbortButton for the
	// button at index 1.
	addView(new URowColumn(area, kStepAreaStyle));

	if(owner && owner->isAbortable() && scheme)
	{
		UView* view = scheme->createControl(kTextButtonKind, Rect(0, 0, 100, buttonHeight), 0, nullptr, abortText());
		if(auto* button = castTo<UControl>(view))
		{
			button->sizeToFit(0, 0);
			button->setAttachFlags(kAttachRight | kAttachBottom);
			const int32 width = button->getWidth();
			const Rect frame = button->getFrameRect();
			// Only the right alignment is settled here; relayout puts the button below the column
			// once a step is added.
			button->setRect(Rect(area.right - width, frame.top, area.right, frame.bottom), false);
			if(Binding::Value* value = button->getValue())
				value->setListener(asUnknown(), 0, false);
			addView(button);
		}
		else if(view)
			view->release();
	}
	sizeToFit(margin, 0);
}

MultiStepProgressDialog::~MultiStepProgressDialog()
{
	// Covers a dialog destroyed without doClose; after a normal close the flag is already clear
	// and this does nothing.
	leaveModalMode();
	// The value may outlive the dialog and must not keep pointing at it. A listener someone else
	// has set since is left alone.
	if(UControl* button = getAbortButton())
		if(Binding::Value* value = button->getValue(); value && value->getListener() == asUnknown())
			value->setListener(nullptr, 0, false);
}

UView* MultiStepProgressDialog::stepArea() const
{
	return castTo<URowColumn>(getContentView(0));
}

UControl* MultiStepProgressDialog::getAbortButton() const
{
	return castTo<UControl>(getContentView(1));
}

MultiStepProgressDialog::StepDef* MultiStepProgressDialog::findStep(int32 id) const
{
	auto found = steps.find(id);
	return found == steps.end() ? nullptr : found->second.get();
}

const MultiStepProgressDialog::StepDef* MultiStepProgressDialog::getStep(int32 id) const
{
	return findStep(id);
}

// Stacks the three views in a container of their own, then adds that to the column. With a row
// height of 20 and a title fitted to 14, the bar starts at 14 and the info line at 34.
int32 MultiStepProgressDialog::addStep(const char16* title)
{
	using namespace MultiStepProgressDialogDetail;
	UScheme* scheme = UScheme::getCurrent(getScheme());
	const int32 rowHeight = metric(scheme, kButtonHeightMetric);

	auto step = std::make_shared<StepDef>();
	IPtr<UView> container(new UView(Rect(), nullptr), false);
	Rect rect(0, 0, kStepWidth, rowHeight);

	IPtr<UTextDisplay> titleText(new UTextDisplay(rect, kStepTextStyle, nullptr, nullptr, -1), false);
	if(Binding::Value* value = titleText->getValue())
		value->setTag(-1);
	titleText->setTextFromString(title ? title : u"");
	titleText->setAttachFlags(kAttachLeftTopRight);
	titleText->sizeToFit(0, 0);
	titleText->setAlignment(UTextDisplay::kAlignLeft);

	moveDown(rect, titleText->getHeight());
	IPtr<Binding::IntValue> position(new Binding::IntValue(0, 0), false);
	IPtr<UPlatformProgressBar> bar(new UPlatformProgressBar(rect, position.get(), 0), false);
	bar->sizeToFit(0, 0);
	bar->setAttachFlags(kAttachLeftTopRight);

	moveDown(rect, rowHeight);
	IPtr<UTextDisplay> info(new UTextDisplay(rect, kStepTextStyle, nullptr, nullptr, -1), false);
	if(Binding::Value* value = info->getValue())
		value->setTag(-1);
	info->setAttachFlags(kAttachLeftTopRight);
	info->sizeToFit(0, 0);
	info->setAlignment(UTextDisplay::kAlignRight);

	// The container takes references of its own; the step keeps the bar, the info line and the
	// container.
	titleText->addRef();
	container->addView(titleText.get());
	bar->addRef();
	container->addView(bar.get());
	info->addRef();
	container->addView(info.get());
	container->sizeToFit(0, 0);
	container->setAttachFlags(kAttachLeftTopRight);

	if(UView* area = stepArea())
	{
		container->addRef();
		// A refused container was not taken over, so the extra reference is given back here.
		if(!area->addView(container.get()))
			container->release();
		area->finishCreation();
	}

	step->view = container;
	step->progressBar = bar;
	step->infoText = info;
	const int32 id = nextId;
	steps.emplace(id, std::move(step));
	relayout();
	++nextId;
	return id;
}

// Puts the button one margin below the column, flush with its right edge, then fits the dialog.
// With the column ending at 390,80, a margin of 10 and a button of 60 by 20, the button goes to
// 330,90 to 390,110. Without a button only the fit is needed.
void MultiStepProgressDialog::relayout()
{
	using namespace MultiStepProgressDialogDetail;
	UScheme* scheme = UScheme::getCurrent(getScheme());
	const int32 margin = metric(scheme, kMarginMetric);
	UView* area = stepArea();
	UControl* button = getAbortButton();
	if(!button || !area)
	{
		sizeToFit(margin, 0);
		return;
	}
	const Rect areaFrame = area->getFrameRect();
	const int32 width = button->getWidth();
	const int32 height = button->getHeight();
	const int32 top = areaFrame.bottom + margin;
	button->setRect(Rect(areaFrame.right - width, top, areaFrame.right, top + height), false);
	// The dialog grows around the button where it was put: attached to the right and bottom
	// edges, it would otherwise move on by as much as the dialog grows.
	const uint32 attached = button->getAttachFlags();
	button->setAttachFlags(0);
	sizeToFit(margin, 0);
	button->setAttachFlags(attached);
}

void MultiStepProgressDialog::setStepCount(int32 id, int32 count)
{
	// A negative count is taken as 0.
	if(StepDef* step = findStep(id))
		if(Binding::Value* value = step->progressBar->getValue())
			value->setMax(count < 0 ? 0 : count);
}

void MultiStepProgressDialog::advanceStep(int32 id)
{
	StepDef* step = findStep(id);
	if(!step)
		return;
	// Moves the bar by one unit of the maximum given to setStepCount: with a count of 4, each call
	// adds a quarter.
	if(Binding::Value* value = step->progressBar->getValue())
		value->performEdit(value->getValue() + 1);
	// Opening is left until work is reported, so adding steps alone shows nothing.
	if(!isOpen())
		open();
}

void MultiStepProgressDialog::setStepInfo(int32 id, const char16* text)
{
	if(StepDef* step = findStep(id))
		step->infoText->setTextFromString(text ? text : u"");
}

void MultiStepProgressDialog::endStep(int32 id)
{
	// Hides only the bar. The entry stays in steps, so the title and info line remain and
	// setStepInfo still works for this id.
	if(StepDef* step = findStep(id))
		step->progressBar->setVisible(false);
}

// Passes the press on to the owner and leaves the dialog open; closing it is a separate call.
void MultiStepProgressDialog::update(CmObject* changed, int32 message)
{
	if(castTo<Binding::Value>(changed) && message == 1 && owner)
		owner->abort();
}

bool MultiStepProgressDialog::open()
{
	if(isOpen())
		return true;
	IPtr<MultiStepProgressDialog> keep(this);
	// The plain window open is followed by the desktop's modal state instead of a modal loop, so
	// the caller gets control back and can go on reporting progress.
	UWindow::open();
	if(!inModalMode)
		if(UDesktop* desktop = UDesktop::getInstance())
		{
			// Set before the call, so that a close happening inside setModal still finds the state
			// to undo.
			inModalMode = true;
			desktop->setModal(this, true);
		}
	return true;
}

void MultiStepProgressDialog::leaveModalMode()
{
	if(!inModalMode)
		return;
	// Cleared first, so a nested or later call cannot end the modal state twice; each setModal
	// with true is matched by one with false.
	inModalMode = false;
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->setModal(this, false);
}

void MultiStepProgressDialog::doClose()
{
	// Closing may drop the last outside reference, and the base class still needs the object until
	// it returns.
	IPtr<MultiStepProgressDialog> keep(this);
	leaveModalMode();
	UModalDialog::doClose();
}

} // namespace Quillmark
