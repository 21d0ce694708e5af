#include "gui/views/UISpyView.h"

#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/trees/GTreeView.h"
#include "gui/values/FloatValue.h"
#include "gui/view/UScheme.h"
#include "gui/views/OverlayHandler.h"
#include "gui/views/UISpySettings.h"
#include "gui/views/UMouseInfo.h"
#include "gui/views/UViewInfo.h"
#include "gui/views/UViewTreeInformer.h"

#include <cmath>
#include <limits>

namespace Quillmark {

namespace UISpyViewDetail {

constexpr int32 kTextFieldStyle = 131;
constexpr int32 kValueBoxStyle = 5;
// The font role of a value box's title and its gap to the field.
constexpr int32 kValueBoxTitleFont = 1;
constexpr int32 kTitleGap = 5;
constexpr int32 kTreeViewerFlags = 2;
constexpr uint64 kTreeStyle = 0x18803;
constexpr int32 kTreeHeaderHeight = 16;
constexpr int32 kNoMaximumSize = std::numeric_limits<int32>::max();

int32 metric(const char8* name)
{
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	return scheme ? scheme->getMetric(UScheme::findMetricIndex(name)) : 0;
}

// ---- the panels ----
// Each panel is made here and filled through showMouseView and showSelectedView.

UView* newViewInfo(const Point& at, const char16* title, bool withButtons, bool withImage)
{
	return new UViewInfo(at, title, withButtons, withImage);
}

UView* newMouseInfo(const Point& at)
{
	return new UMouseInfo(at);
}

} // namespace UISpyViewDetail

using namespace UISpyViewDetail;

UISpyView::UISpyView() : UBaseView(Rect(0, 0, 150, 400), kWindowStyle, u"Spy")
{
	const int32 m = metric("margin");
	const int32 fieldHeight = metric("datafieldheight");

	mouseViewPanel = newViewInfo(Point(m, m), u"Mouse View", false, false);
	addView(mouseViewPanel);
	const Rect& mouseRect = mouseViewPanel->getFrameRect();
	selectedViewPanel = newViewInfo(Point(mouseRect.right + m, mouseRect.top), u"Selected View", true, true);
	selectedViewPanel->setAttachFlags(kAttachLeft | kAttachTop | kAttachRight);
	addView(selectedViewPanel);
	sizeToFit(m, m);

	mouseInfoPanel = newMouseInfo(Point(m, getHeight()));
	addView(mouseInfoPanel);
	sizeToFit(0, 0);

	// A free field to type or paste into; nothing reads it.
	const int32 fieldTop = getHeight() + m;
	textField = new UTextEdit(Rect(m, fieldTop, getWidth() - m, fieldTop + kTextFieldHeight), kTextFieldStyle, u"", nullptr);
	textField->setAttachFlags(kAttachLeft | kAttachRight);
	addView(textField);
	sizeToFit(0, m);

	informer = new UViewTreeInformer;
	const int32 treeTop = getHeight();
	treeView = new GTreeView(Rect(m, treeTop, getWidth() - m, treeTop + kTreeHeight), informer, kTreeViewerFlags,
	                         kTreeStyle, kTreeHeaderHeight);
	treeView->setAttachFlags(kAttachMask);
	addView(treeView);

	durationValue = new Binding::FloatValue(0, float(UISpySettings::kMaxOverlayDuration / 1000));
	durationValue->setFloatValue(float(UISpySettings::getOverlayDuration() / 1000), false);
	durationValue->setListener(static_cast<IDependent*>(static_cast<CmObject*>(this)), kDurationTag, false);
	const int32 boxTop = treeView->getFrameRect().bottom + m;
	const char16* durationTitle = u"Overlay Duration (sec)";
	auto* box = new UValueBox(Rect(m, boxTop, m + kDurationWidth, boxTop + fieldHeight), kValueBoxStyle, durationValue,
	                          durationTitle);
	box->setAttachFlags(kAttachLeft | kAttachBottom);
	addView(box);
	// The box draws its title left of its field, ending kTitleGap before it, and may grow to the
	// left for it: where the title would start left of the margin, the box goes right by the
	// difference, so that the whole title shows inside the window.
	if(UScheme* scheme = UScheme::getCurrent(UScheme::getDefault()))
	{
		const int32 titleWidth = scheme->getFont(kValueBoxTitleFont).getStringWidth(durationTitle);
		Rect frame = box->getFrameRect();
		const int32 shift = m - (frame.left + box->getClientRect().left - kTitleGap - titleWidth);
		if(shift > 0)
		{
			frame.left += shift;
			frame.right += shift;
			box->setRect(frame, false);
		}
	}
	sizeToFit(m, m);

	setSizeLimits(getWidth(), getHeight(), kNoMaximumSize, kNoMaximumSize);
}

UISpyView::~UISpyView()
{
	setOverlayHandler(nullptr);
	if(Binding::FloatValue* value = durationValue)
	{
		durationValue = nullptr;
		value->setListener(nullptr, 0, false);
		value->release();
	}
	if(UViewTreeInformer* going = informer)
	{
		informer = nullptr;
		going->release();
	}
}

void UISpyView::showMouseView(UView* view, const Point& screen, const Point& local)
{
	mouseScreen = screen;
	mouseLocal = local;
	if(auto* panel = castTo<UViewInfo>(mouseViewPanel))
		panel->setView(view);
	if(auto* panel = castTo<UMouseInfo>(mouseInfoPanel))
		panel->setPosition(screen, local);
}

void UISpyView::showSelectedView(UView* view)
{
	if(auto* panel = castTo<UViewInfo>(selectedViewPanel))
		panel->setView(view);
}

void UISpyView::setOverlayHandler(OverlayHandler* handler)
{
	if(handler == overlayHandler)
		return;
	if(handler)
		handler->addRef();
	OverlayHandler* previous = overlayHandler;
	overlayHandler = handler;
	if(previous)
		previous->release();
}

uint32 UISpyView::getOverlayMilliseconds() const
{
	const double seconds = durationValue ? durationValue->getFloatValue() : UISpySettings::kDefaultOverlayDuration / 1000;
	const double milliseconds = seconds * 1000;
	if(!std::isfinite(milliseconds) || milliseconds < 0 || milliseconds > UISpySettings::kMaxOverlayDuration)
		return uint32(UISpySettings::kDefaultOverlayDuration);
	return uint32(std::lround(milliseconds));
}

void UISpyView::update(CmObject* changed, int32 message)
{
	if(durationValue && changed == static_cast<CmObject*>(durationValue) && message == kChanged)
		UISpySettings::setOverlayDuration(double(durationValue->getFloatValue()) * 1000);
}

} // namespace Quillmark
