/*
 * Shows a small slider in a popup for one drag and edits the given value with it. open does the
 * whole job: it closes an earlier popup, builds and places the new one, hides the cursor and moves
 * the pointer onto the slider's handle, then runs the drag and closes the popup. The slider comes
 * from a skin template if there is a fitting one, else a plain one is built. The pointer's old
 * position is saved before the move and restored by the destructor.
 */
#include "gui/controls/UPopupSlider.h"

#include "graphics/gtk/PortDevice.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/PopupTemplate.h"
#include "gui/controls/SliderLogicImpl.h"
#include "gui/controls/UControl.h"
#include "gui/controls/USlider.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quillmark {

namespace UPopupSliderDetail {

constexpr int32 kLength = 150;
constexpr int32 kThickness = 20;
constexpr int32 kSliderInset = 3;
constexpr int32 kMinimumSize = 20;
constexpr int32 kValueTag = 1;
constexpr uint32 kValueReversed = 0x4;
constexpr const char8* kSliderName = "popupSlider";

// The frame drawn around the popup's plain slider; clicks pass through it.
class PopupSliderFrame : public UView
{
public:
	explicit PopupSliderFrame(const Rect& rect) : UView(rect, nullptr) {}
	int32 draw(const Rect& updateRect) override
	{
		if(UScheme* scheme = getScheme())
		{
			GTK::PortDevice device(this);
			scheme->drawEdge(device, getClientBounds(), false);
		}
		return UView::draw(updateRect);
	}
	bool hitTest(const Point&) const override { return false; }
};

// The lower limit wins if the two cross, as when the popup is larger than the area; std::clamp
// does not allow that case.
int64 clampInto(int64 position, int64 low, int64 high)
{
	return std::max(low, std::min(position, high));
}

} // namespace UPopupSliderDetail

UPopupSlider::UPopupSlider(Binding::Value* editedValue, int32 style)
: UPopupWindow((style & kVertical) ? Rect(0, 0, UPopupSliderDetail::kThickness, UPopupSliderDetail::kLength)
                                   : Rect(0, 0, UPopupSliderDetail::kLength, UPopupSliderDetail::kThickness),
               0, nullptr),
  value(editedValue)
{
	using namespace UPopupSliderDetail;
	const bool vertical = (style & kVertical) != 0;
	// Placed where the opening puts it: only the coordinate across the anchor is held on the
	// work area.
	setPopupFlag(kAllowOffScreen, true);
	// The minimum is lowered to the popup's thickness, so the window's own limits do not widen the
	// narrow side.
	Rect limits = getSizeConstraints();
	limits.left = kMinimumSize;
	limits.top = kMinimumSize;
	setSizeConstraints(limits);

	if(UIWizard* wizard = UIWizard::getActiveWizard())
	{
		const char8* name = vertical ? "PopupSliderVertical" : "PopupSliderHorizontal";
		if(wizard->getDescription()->getTemplate(name))
		{
			// While the view is built, verifyView is called back with its parts and sets inner;
			// that is how the test below can tell whether the template has a slider.
			IPtr<UView> content = owned(wizard->createView(name, this, nullptr));
			if(content && inner)
			{
				setFrameRect(Rect(0, 0, content->getWidth(), content->getHeight()));
				UView::addView(content);
				return;
			}
			// A template without its slider is not shown.
			inner = nullptr;
		}
	}

	// The inset leaves room for the frame: the 150 by 20 popup holds a slider of 144 by 14.
	const Rect sliderRect = vertical ? Rect(kSliderInset, kSliderInset, kThickness - kSliderInset, kLength - kSliderInset)
	                                 : Rect(kSliderInset, kSliderInset, kLength - kSliderInset, kThickness - kSliderInset);
	const int32 sliderStyle = vertical ? USlider::kVertical : (USlider::kHorizontal | USlider::kNoReverse);
	IPtr<UView> slider = owned(getScheme()->createControl(5, sliderRect, sliderStyle, editedValue, nullptr));
	// If the scheme's control is no slider, inner is null and open runs no drag.
	inner = castTo<USlider>(slider.get());
	if(slider)
		UView::addView(slider);
	UView::addView(owned<UView>(new PopupSliderFrame(getClientBounds())));
}

UPopupSlider::~UPopupSlider()
{
	// The pointer goes back only if placePointer could read where it was.
	value.reset();
	if(UDesktop* desktop = UDesktop::getInstance(); desktop && mouseSaved)
		desktop->setMousePosition(savedMouse);
}

tresult UPopupSlider::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IController)
	return UPopupWindow::queryInterface(iid, obj);
}

Binding::Value* UPopupSlider::getValue(const char8* name)
{
	return name && std::strcmp(name, UPopupSliderDetail::kSliderName) == 0 ? value.get() : nullptr;
}

UView* UPopupSlider::verifyView(UView* view, FViewNode* node)
{
	// A view of the right name but another type leaves inner null, so the template counts as
	// having no slider.
	if(node && std::strcmp(node->getName(), UPopupSliderDetail::kSliderName) == 0)
		inner = castTo<USlider>(view);
	return view;
}

void UPopupSlider::update(CmObject* changed, int32 message)
{
	if(!changed || !changed->isTypeOf("Binding::Value", true))
		return;
	if(static_cast<Binding::Value*>(changed)->getTag() != UPopupSliderDetail::kValueTag)
		return;
	// Closing can give up the last reference, so the popup holds itself until the method is done.
	IPtr<UPopupSlider> keep(this);
	// The qualifier is needed because the parameter hides the method of the same name.
	this->changed(2);
	closePopup();
}

void UPopupSlider::closePopup()
{
	// Several paths lead here, among them update during the drag and open after it; the flag makes
	// sure the window's reference is given up once.
	if(closed)
		return;
	closed = true;
	closeAndRelease();
}

void UPopupSlider::placePointer(bool vertical)
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return;
	// Saved before the pointer is moved. If it cannot be read, the pointer is not moved at all, as
	// it could not be put back.
	mouseSaved = desktop->getMousePosition(savedMouse);
	if(!inner || !mouseSaved)
		return;
	const Rect& frame = inner->getFrameRect();
	float position = value->getNormalized();
	// A value without a usable range may give no finite number, which must not reach the
	// conversion to an integer below.
	if(!std::isfinite(position))
		position = 0;
	if((value->getFlags() & UPopupSliderDetail::kValueReversed) && !(inner->getStyle() & USlider::kNoReverse))
		position = 1.f - position;
	const int32 handle = inner->getHandleSize();
	// The handle's centre travels the slider's length less the handle. With a frame from 3 to 147,
	// a handle of 10 and a position of 0.5, travel is 134 and along 67; horizontally that gives 3
	// + 67 + 5 - 1 = 74. Vertically it is measured from the bottom, as larger values lie higher:
	// 147 - 72 - 1 = 74.
	const int64 travel = int64(vertical ? frame.getHeight() : frame.getWidth()) - handle;
	const int64 along = int64(std::trunc(double(position) * double(travel)));
	Point target;
	if(vertical)
		target = Point(frame.left + getWidth() / 2, int32(int64(frame.bottom) - (along + handle / 2) - 1));
	else
		target = Point(int32(int64(frame.left) + along + handle / 2 - 1), frame.top + getHeight() / 2);
	localToScreen(target);
	desktop->setMousePosition(target);
}

void UPopupSlider::open(UControl* control, const Point& anchor, Binding::Value* value, int32 style)
{
	using namespace UPopupSliderDetail;
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop || !value)
		return;
	// The drag can run code that drops the control or the value, and both may still be needed
	// until the end.
	IPtr<UControl> keepControl(control);
	IPtr<Binding::Value> keepValue(value);
	if(auto* previous = static_cast<UPopupSlider*>(desktop->findWindowByClassAndModel("UPopupSlider", nullptr)))
		previous->closePopup();

	const bool vertical = (style & kVertical) != 0;
	// The window closes itself while its drag still runs (a second popup, a value of tag 1):
	// this reference keeps it until the drag has ended.
	IPtr<UPopupSlider> popup = owned(new UPopupSlider(value, style));

	Rect area;
	if(!monitorWorkAreaAt(anchor, area))
		area = desktop->getBounds();
	area.inset(kWorkAreaInset);
	Rect placed = popup->getFrameRect();
	// Only the size is taken from this rectangle; the position is worked out anew below.
	placed.moveInside(area);
	const int32 width = placed.getWidth();
	const int32 height = placed.getHeight();
	// Only the coordinate across the anchor is held inside the area.
	Point position;
	// The popup is centred on the anchor and then held inside: with an area from 0 to 800 and a
	// height of 150, an anchor at 40 gives -35 and so 0, one at 780 gives 705 and so 650.
	if(vertical)
		position = Point(anchor.x, int32(clampInto(int64(anchor.y) - height / 2, area.top, int64(area.bottom) - height)));
	else
		position = Point(int32(clampInto(int64(anchor.x) - width / 2, area.left, int64(area.right) - width)), anchor.y);

	// Hidden before the pointer jumps. The popup's position must be set before placePointer, which
	// converts from the popup's coordinates to the screen.
	desktop->showMouseCursor(false);
	popup->setPosition(position);
	popup->placePointer(vertical);
	popup->UPopupWindow::open();

	// A separate reference, since the popup may close and let go of its views during the drag.
	if(IPtr<USlider> slider = popup->inner)
	{
		Point where;
		slider->getMouseLocation(where);
		// Must be set before the mouse press, so that the press runs the whole drag before it
		// returns.
		if(SliderLogicImpl* logic = slider->getLogic())
			logic->setModal(true);
		slider->onMouseDown(where);
	}
	popup->closePopup();
	// Released before the cursor is shown again, so that the destructor can first put the pointer
	// back.
	popup.reset();

	if(control)
		if(UWindow* window = control->getWindow(); window && window->getFocusView() == control)
		{
			// Clearing the focus first makes the desktop look for it afresh instead of finding it
			// already on the control.
			window->setFocusView(nullptr);
			desktop->chaseFocus(window);
		}
	desktop->showMouseCursor(true);
}

} // namespace Quillmark
