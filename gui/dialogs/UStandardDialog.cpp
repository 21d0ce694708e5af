#include "gui/dialogs/UStandardDialog.h"

#include "base/FMessage.h"
#include "base/values/Value.h"
#include "gui/app/UBaseView.h"
#include "gui/controls/UControl.h"
#include "gui/skin/IController.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace Quillmark {

namespace UStandardDialogDetail {

int32 sendToDialogController(UWindow& dialog, const char8* name)
{
	IPtr<FMessage> message = owned(new FMessage(name));
	return dialog.sendToController(message);
}

} // namespace UStandardDialogDetail

UStandardDialog::UStandardDialog(UView* content, uint32 style, bool hasCancel, const char16* title, const char8* helpId,
                                 IController* controller)
: UModalDialog(content ? content->getFrameRect() : Rect(), style,
               title && *title ? title : (content ? content->getName().text16() : u"")),
  withCancel(hasCancel)
{
	if(controller)
	{
		setController(controller);
		if(auto* base = castTo<UBaseView>(content))
			if(UScheme* scheme = base->getScheme())
				setScheme(scheme);
	}
	if(content)
	{
		const Rect frame = content->getFrameRect();
		content->setFrameRect(Rect(0, 0, frame.right - frame.left, frame.bottom - frame.top));
		content->setAttachFlags(kAttachMask);
		addView(content);
		this->content = content;
	}
	if(!(controller && controller->getFlag("skipAddStandardButtons")))
		addStandardButtons(kOkTag, hasCancel ? kCancelTag : kNoCancel, helpId);
	else
		addHelpButton(helpId);
	if(content)
		setWindowTypeName(content->isA());
	const Point size = getClientSize();
	setSizeConstraints(Rect(size.x, size.y, INT_MAX, INT_MAX));
}

UStandardDialog::~UStandardDialog()
{
	// The values may outlive the dialog; their next edit must not reach it.
	for(const IPtr<Binding::Value>& value : listenedValues)
		if(value->getListener() == asUnknown())
			value->setListener(nullptr, 0, false);
}

void UStandardDialog::listenTo(Binding::Value* value, int32 tag)
{
	if(!value)
		return;
	value->setListener(asUnknown(), tag, false);
	listenedValues.emplace_back(value);
}

bool UStandardDialog::run(UView* content, uint32 style, bool hasCancel, const char16* title, IController* controller)
{
	// On the heap: the modal stack, posted messages, the focus and the controller hold
	// references while the loop runs.
	IPtr<UStandardDialog> dialog = owned(new UStandardDialog(content, style, hasCancel, title, nullptr, controller));
	const bool shown = dialog->beginModal();
	const bool confirmed = shown && (!hasCancel || !dialog->isCancelled());
	if(!dialog->isOpening())
		dialog->closeAndRelease();
	return confirmed;
}

CmObject* UStandardDialog::clone() const
{
	// A dialog is built around its one content view; the copy is an empty dialog of the same
	// frame and result, without default button.
	auto* copy = new UStandardDialog(nullptr, getStyle(), withCancel, getTitle().text16(), nullptr, nullptr);
	copy->cancelled = cancelled;
	return copy;
}

void UStandardDialog::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	if(!value || value->getValue() <= 0)
	{
		if(!value)
			UModalDialog::update(changed, message);
		return;
	}
	IPtr<UStandardDialog> keep(this);
	const int32 tag = value->getTag();
	if(tag == kOkTag)
	{
		if(UStandardDialogDetail::sendToDialogController(*this, "modal apply") != -1)
		{
			cancelled = false;
			closeAndRelease();
		}
	}
	else if(tag == kCancelTag)
	{
		if(UStandardDialogDetail::sendToDialogController(*this, "modal cancel") != -1)
		{
			cancelled = true;
			requestClose();
		}
	}
}

int32 UStandardDialog::notify(FMessage* message)
{
	if(message && message->nameEquals("modal ok"))
	{
		cancelled = false;
		return 1;
	}
	if(message && message->nameEquals("modal cancel"))
	{
		cancelled = true;
		return 1;
	}
	return UModalDialog::notify(message);
}

bool UStandardDialog::attached(UView* parent)
{
	const bool result = UModalDialog::attached(parent);
	if(UControl* button = getDefaultButton())
		if(UView* row = button->getParent(); row && row->isTypeOf("URowColumn", true) && row->getChild(0) != button)
		{
			// The removal hands the row's reference to us and the insertion gives it back; the
			// dialog's own reference on its default button keeps it alive in between.
			if(row->removeView(button) && !row->insertView(0, static_cast<UView*>(button)))
				button->release();
		}
	return result;
}

bool UStandardDialog::fitContentInto(const Point& room)
{
	if(!content || content->getParent() != this)
		return false;
	const Point size = getSize();
	// Lists scroll down, not sideways: only the height is given up.
	if(size.x > room.x)
		return false;
	const int32 excess = size.y - room.y;
	if(excess <= 0)
		return true;
	// The lists among the content's views give up the room, the tallest first, each down to a
	// few lines; what lies below a list moves up by what it gave.
	struct Giving
	{
		UView* list;
		int32 height;
		int32 given = 0;
	};
	std::vector<Giving> lists;
	for(int32 index = 0; index < content->getChildCount(); index++)
		if(UView* child = content->getChild(index); castTo<UScrollView>(child))
			lists.push_back({child, child->getHeight()});
	for(int32 left = excess; left > 0; left--)
	{
		auto tallest = std::max_element(lists.begin(), lists.end(),
		                                [](const Giving& a, const Giving& b) { return a.height - a.given < b.height - b.given; });
		if(tallest == lists.end() || tallest->height - tallest->given <= kMinimumListHeight)
			return false;
		tallest->given++;
	}
	// From the lowest list up, so that each move is of what lies below it by then.
	std::sort(lists.begin(), lists.end(),
	          [](const Giving& a, const Giving& b) { return a.list->getFrameRect().top > b.list->getFrameRect().top; });
	for(const Giving& giving : lists)
	{
		if(giving.given == 0)
			continue;
		Rect frame = giving.list->getFrameRect();
		const int32 below = frame.bottom;
		frame.bottom -= giving.given;
		giving.list->setRect(frame, true);
		for(int32 index = 0; index < content->getChildCount(); index++)
		{
			UView* child = content->getChild(index);
			Rect place = child->getFrameRect();
			// A view kept at the content's bottom follows the dialog's own new height.
			if(child == giving.list || place.top < below || (child->getAttachFlags() & kAttachBottom))
				continue;
			place.top -= giving.given;
			place.bottom -= giving.given;
			child->setRect(place, true);
		}
	}
	const Point fitted{size.x, size.y - excess};
	setSizeConstraints(Rect(fitted.x, fitted.y, INT_MAX, INT_MAX));
	setSize(fitted);
	return getSize().y <= room.y;
}

// ---- the button row ----

DialogButtonContainer::DialogButtonContainer(UView* dialog)
: UView(Rect(), nullptr), layouter(UViewLayouter::kHorizontal | UViewLayouter::kAlignCenter | UViewLayouter::kAlignFar)
{
	UScheme* scheme = getScheme();
	auto metric = [&](const char8* name) {
		const int32 index = UScheme::findMetricIndex(name);
		return scheme && index >= 0 ? scheme->getMetric(index) : 0;
	};
	const int32 insetH = metric("dlg.btn.inset.h");
	const int32 insetV = metric("dlg.btn.inset.v");
	const int32 spacing = metric("dlg.btn.spacing");
	const int32 width = dialog ? dialog->getWidth() : 0;
	const int32 height = dialog ? dialog->getHeight() : 0;
	setFrameRect(Rect(0, height, width, height + metric("buttonheight") + 2 * insetV));
	setAttachFlags(kAttachLeft | kAttachRight | kAttachBottom);
	layouter.setMargins(insetH, insetV, spacing, spacing);
}

bool DialogButtonContainer::insertView(int32 index, UView* child)
{
	const bool result = UView::insertView(index, child);
	// The layouter lines the buttons up from the left and shrinks the row around them. The row
	// then takes its width back, and its buttons follow their attach flags: OK and Cancel
	// (attached right) move to the far side, a button attached left stays where it is.
	const Rect before = getFrameRect();
	layouter.layout(this);
	Rect after = getFrameRect();
	if(after.getWidth() < before.getWidth())
	{
		after.right = after.left + before.getWidth();
		setRect(after, true);
	}
	return result;
}

} // namespace Quillmark
