/*
 * Turns one view into a column of text lines, and presses of two optional buttons into actions on
 * the spy's selected view. The constructor stacks the children from top to bottom and then fits
 * the frame around them; setView later rewrites their texts and switches the buttons on or off. A
 * press comes back through update, which leads to selectParent or askForSize. Both ask UISpy for
 * the selected view at that moment, because the panel keeps no pointer to the view it shows.
 */
#include "gui/views/UViewInfo.h"

#include "base/values/Value.h"
#include "gui/app/UBaseView.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextView.h"
#include "gui/dialogs/UCommonDialogController.h"
#include "gui/skin/IController.h"
#include "gui/view/UScheme.h"
#include "gui/view/UViewCore.h"
#include "gui/views/UISpy.h"
#include "gui/views/UISpySettings.h"
#include "gui/views/UImage.h"
#include "gui/views/ULabel.h"
#include "gui/views/UViewTreeInformer.h"
#include "gui/window/UWindow.h"
#include "ui/layout/Mapping.h"

#include <algorithm>
#include <cstdio>

namespace Quillmark {

namespace UViewInfoDetail {

constexpr int32 kLabelWidth = 150;
constexpr int32 kLabelHeight = 12;
constexpr int32 kDescriptionHeight = 36;
constexpr int32 kButtonWidth = 60;
constexpr int32 kThumbnailWidth = 50;
constexpr int32 kFrameStyle = 3;
constexpr int32 kLabelFontRole = 3;

// The values index the panel's array of labels, so their order is the order on screen, and there
// must be exactly kLineCount of them. The first one gets the bold font.
enum Line : int32
{
	kClassLine,
	kFrameLine,
	kAttachLine,
	kDefinedLimitsLine,
	kAdaptiveLimitsLine,
	kResizableLine,
	kSizingPriorityLine
};

// snprintf reports the length the whole text would have had, not what fitted. A text of 200
// characters therefore returns 200, and the minimum cuts it to the 159 that are in the buffer. An
// error or an empty result gives an empty string.
std::string format(const char* pattern, auto... arguments)
{
	char buffer[160];
	const int written = std::snprintf(buffer, sizeof buffer, pattern, arguments...);
	return written > 0 ? std::string(buffer, std::min(size_t(written), sizeof buffer - 1)) : std::string();
}

std::string classLine(UView* view, const Core::String& tag)
{
	std::string line = view->isA();
	if(!tag.empty())
		line += " | " + tag;
	if(auto* root = castTo<UBaseView>(view))
	{
		// The title is a fallback: it appears only when the base view has no controller object to
		// name.
		if(CmObject* controller = CmObject::fromUnknown(root->getController()))
			line += std::string(" - ") + controller->isA();
		else if(!root->getTitle().isEmpty())
			line += std::string(" - '") + root->getTitle().text8() + "'";
	}
	if(!view->getName().isEmpty())
		line += std::string(" (") + view->getName().text8() + ")";
	return line;
}

std::string attachLine(uint32 bits)
{
	// Compared with the whole mask, since a plain non-zero test would already be true for a single
	// edge.
	if((bits & UView::kAttachMask) == UView::kAttachMask)
		return "all";
	std::string line;
	if(bits & UView::kAttachLeft)
		line += "left ";
	if(bits & UView::kAttachTop)
		line += "top ";
	if(bits & UView::kAttachRight)
		line += "right ";
	if(bits & UView::kAttachBottom)
		line += "bottom ";
	return line;
}

std::string limitsLine(const char* title, const UI::SizeLimits& limits)
{
	// Minimum size first, then maximum, rounded to whole numbers: 10 x 20 up to 300 x 400 reads
	// "(10,20,300,400)". Very large limits print all their digits, so format may cut the end of
	// the line.
	return format("%s: (%.0f,%.0f,%.0f,%.0f)", title, limits.minSize.width, limits.minSize.height, limits.maxSize.width,
	              limits.maxSize.height);
}

std::string resizableLine(UI::DimensionType mode)
{
	static const char* const names[] = {"none", "horizontal", "vertical", "both"};
	std::string line = "Resizable: ";
	// Keeps the index inside the table, whose names stand in the order of the enum. A mode outside
	// the range leaves nothing after the colon.
	if(mode >= UI::kDimensionNone && mode <= UI::kDimensionBoth)
		line += names[mode - UI::kDimensionNone];
	return line;
}

std::string sizingPriorityLine(const UI::View& core)
{
	const UI::Layout::Mapping* mapping = core.layoutInfo.mapping.get();
	// The kind names the class: a flow item is always a flow mapping.
	if(!mapping || mapping->kind != UI::Layout::Mapping::kFlow)
		return "Sizing Prio: <undefined>";
	return format("Sizing Prio: %d", int(static_cast<const UI::Layout::FlowMapping*>(mapping)->sizingPriority));
}

void setText(ULabel* label, const std::string& text)
{
	if(label)
		label->setName(String(text.c_str()).text16());
}

} // namespace UViewInfoDetail

using namespace UViewInfoDetail;

UViewInfo::UViewInfo(const Point& topLeft, const char16* title, bool withButtons, bool withImage)
: UFrame(Rect(topLeft.x, topLeft.y, topLeft.x + 1, topLeft.y + 1), kFrameStyle, title)
{
	UScheme* scheme = getScheme();
	// Half the scheme's margin serves as border and as gap; without a scheme it is 0. With a
	// margin of 10, d is 5: the labels start at 5, 22, 39 and so on to 107, the descriptions at
	// 124 and the buttons at 165.
	const int32 d = (scheme ? scheme->getMetric(UScheme::findMetricIndex("margin")) : 0) / 2;
	GTK::Font regular = scheme ? scheme->getFont(kLabelFontRole) : GTK::Font();
	GTK::Font bold = regular;
	bold.addStyle(GTK::Font::kBold);

	int32 top = d;
	for(int32 i = 0; i < kLineCount; i++, top += d + kLabelHeight)
	{
		auto* label = new ULabel(Rect(d, top, d + kLabelWidth, top + kLabelHeight), u"", ULabel::kAlignLeft,
		                         ULabel::kFitWidth);
		label->setFont(i == 0 ? bold : regular);
		addView(label);
		lines[i] = label;
	}

	descriptions = new UTextView(Rect(d, top, d + kLabelWidth, top + kDescriptionHeight), u"", UTextView::kAlignLeft);
	addView(descriptions);
	top += kDescriptionHeight + d;

	if(withButtons)
	{
		// The new button becomes the last child, which is how its fitted right edge is found for
		// the second one. If none was made, the last child is the descriptions view, so the
		// nominal button width is used instead.
		parentValue = addButton(u"Parent", Rect(d, top, d + kButtonWidth, top + kLabelHeight), kParentTag);
		// Beside the first button as it fitted itself.
		const int32 left = parentValue ? getLastChild()->getFrameRect().right + d : d + kButtonWidth + d;
		setSizeValue = addButton(u"SetSize", Rect(left, top, left + kButtonWidth, top + kLabelHeight), kSetSizeTag);
	}

	if(withImage)
	{
		// With d at 5 the bottom is 119, which is where the seventh label ends (107 + 12).
		image = new UImage(Rect(d + kLabelWidth, 0, d + kLabelWidth + kThumbnailWidth, 7 * d + 84), nullptr,
		                   UImage::kKeepAspect);
		image->setAttachFlags(kAttachLeft | kAttachTop | kAttachRight);
		addView(image);
	}

	// Must come last: the frame was created one unit wide and high and takes its real size from
	// the children added above.
	sizeToFit(d, d);
}

// Clears only a listener that is still this panel; one set by somebody else stays in place.
UViewInfo::~UViewInfo()
{
	// The buttons go with the children after this body; a late press must not reach the panel.
	for(Binding::Value* value : {parentValue, setSizeValue})
		if(value && value->getListener() == static_cast<FUnknown*>(this))
			value->setListener(nullptr, value->getTag(), false);
}

// Returns the value of the added button. Null means that nothing was added: there was no scheme,
// or what it made is no control with a value.
Binding::Value* UViewInfo::addButton(const char16* title, const Rect& rect, int32 tag)
{
	UScheme* scheme = getScheme();
	UView* made = scheme ? scheme->createControl(0, rect, 0, nullptr, title) : nullptr;
	auto* button = castTo<UControl>(made);
	if(!button || !button->getValue())
	{
		// No parent has taken the control yet, so its reference is given back here or it would
		// leak.
		if(made)
			made->release();
		return nullptr;
	}
	button->setAttachFlags(kAttachLeft);
	button->sizeToFit(0, 0);
	Binding::Value* value = button->getValue();
	// Disabled until setView has a view for which the button makes sense.
	value->setEnabled(false);
	value->setListener(static_cast<FUnknown*>(this), tag, false);
	addView(button);
	return value;
}

ULabel* UViewInfo::getLine(int32 index) const
{
	return index >= 0 && index < kLineCount ? lines[index] : nullptr;
}

void UViewInfo::setView(UView* view)
{
	if(!view)
	{
		for(int32 line : {kClassLine, kFrameLine, kAttachLine})
			setText(lines[line], std::string());
		descriptions->setName(u"");
		if(parentValue)
			parentValue->setEnabled(false);
		if(image)
			image->clearBitmaps();
		return;
	}

	Core::String tag;
	Core::String description;
	// Both texts stay empty when no describer answers, and classLine then leaves out the tag.
	UViewTreeInformer::describeView(view, tag, description);
	setText(lines[kClassLine], classLine(view, tag));
	const Rect& frame = view->getFrameRect();
	setText(lines[kFrameLine], format("(%d,%d,%d,%d) (%dx%d)", int(frame.left), int(frame.top), int(frame.right),
	                                  int(frame.bottom), int(frame.getWidth()), int(frame.getHeight())));
	setText(lines[kAttachLine], attachLine(view->getAttachFlags()));
	const UI::View* core = view->getCore();
	setText(lines[kDefinedLimitsLine], limitsLine("Defined limits", core->givenLimits));
	setText(lines[kAdaptiveLimitsLine], limitsLine("Adaptive limits", core->effectiveLimits));
	setText(lines[kResizableLine], resizableLine(core->sizingDimensions));
	setText(lines[kSizingPriorityLine], sizingPriorityLine(*core));
	descriptions->setName(String(description.c_str()).text16());

	if(parentValue)
		parentValue->setEnabled(view->getParent() != nullptr);
	// Only a view that is its own window qualifies, because askForSize resizes the window and not
	// a view inside it.
	if(setSizeValue)
		setSizeValue->setEnabled(view->getWindow() == view);

	if(image)
	{
		// Cleared first, so that a view without a thumbnail does not keep the picture of the one
		// before.
		image->clearBitmaps();
		// Either extent is enough to rule a view out: 4001 x 10 gets no thumbnail, 4000 x 4000
		// does. Below the limit, an attached child is rendered whatever its frame, while other
		// views need a frame that is not empty.
		const bool tooLarge = frame.getWidth() > kMaxThumbnailExtent || frame.getHeight() > kMaxThumbnailExtent;
		if(!tooLarge && ((view->getParent() && view->isAttached()) || (frame.getWidth() > 0 && frame.getHeight() > 0)))
			if(IPtr<UBitmap> thumbnail = owned(view->renderToBitmap(true)))
				image->addBitmap(thumbnail);
	}
}

void UViewInfo::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	// The null test matters: in a panel without buttons both members are null and would equal a
	// failed cast. The buttons are told apart by their value pointers, not by their tags.
	if(value && message == kChanged && (value == parentValue || value == setSizeValue))
	{
		if(!value->isEnabled())
			return;
		// The press may end the panel (selecting another view can rebuild the window).
		IPtr<UViewInfo> keep(this);
		if(value == parentValue)
			selectParent();
		else
			askForSize();
		return;
	}
	UFrame::update(changed, message);
}

void UViewInfo::selectParent()
{
	UISpy* spy = UISpy::instance(true);
	UView* selected = spy ? spy->getSelectedView() : nullptr;
	if(selected && selected->getParent())
		spy->selectView(selected->getParent());
}

void UViewInfo::askForSize()
{
	UISpy* spy = UISpy::instance(true);
	UView* selected = spy ? spy->getSelectedView() : nullptr;
	// Holds the window while the dialog runs, since it could be closed in the meantime.
	IPtr<UWindow> window(selected ? selected->getWindow() : nullptr);
	if(!window)
		return;
	const Point size = window->getSize();
	// The present size is offered as the text to edit, such as "800, 600".
	String current;
	current.printf("%d, %d", int(size.x), int(size.y));
	String answer;
	if(!UCommonDialogController::runStringInput(u"UISpy", u"Enter New Size", current.text16(), answer))
		return;
	Point typed;
	if(UISpySettings::readSetSize(answer, typed))
		window->setSize(typed);
}

} // namespace Quillmark
