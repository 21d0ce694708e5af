/*
 * Shows a base view and, when a bound value asks for it, an extension built from a skin template
 * beside it, with an optional separator between. Configuring binds the values and places the base
 * view; after that, changes of the extend value lead to extend or collapse. Extending computes
 * both rectangles, applies them, adds the extension and then the separator; collapsing saves the
 * rectangles, removes the additions and restores the base view. The attribute state carries sizes
 * from one showing to the next. A second value mirrors the extension's size, with a flag that
 * stops feedback while the separator moves.
 */
#include "gui/views/UExtensibleView.h"

#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/USeparatorView.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

namespace UExtensibleViewDetail {

constexpr uint32 kAllSides = 0xF00;
constexpr uint32 kLeftSide = 0x100, kTopSide = 0x200, kRightSide = 0x400, kBottomSide = 0x800;
constexpr uint32 kRememberFlag = 0x1000;
constexpr const char8* kBaseRect = "BaseViewRect";
constexpr const char8* kExtendedBaseRect = "ExtBaseViewRect";
constexpr const char8* kExtendedRect = "ExtendedViewRect";
constexpr const char8* kSeparatorExtensionDelta = "SeparatorExtBaseDelta";
constexpr const char8* kSeparatorBaseDelta = "SeparatorExtDelta";
constexpr const char8* kDefaultSize = "defSize";
constexpr const char8* kSubViewAttributes = "ExtendedSubViewAttributes";

// The window-size guard: a window whose minimum and maximum sizes agree keeps its size.
bool isWindowFixed(UWindow* window)
{
	if(!window)
		return false;
	// Here left and top hold the minimum size, right and bottom the maximum: (400, 300, 400, 300)
	// means a fixed window. Limits of zero do not count as fixed.
	const Rect limits = window->getSizeConstraints();
	return limits.left > 0 && limits.left == limits.right && limits.top > 0 && limits.top == limits.bottom;
}

// Suspends the window's size notices while the view resizes it.
class WindowSizeHold
{
public:
	explicit WindowSizeHold(UWindow* window) : window(window)
	{
		if(window)
			window->setNoAutosize(true, false);
	}
	~WindowSizeHold()
	{
		if(window)
			window->setNoAutosize(false, false);
	}
	WindowSizeHold(const WindowSizeHold&) = delete;
	WindowSizeHold& operator=(const WindowSizeHold&) = delete;

private:
	UWindow* window;
};

Rect addRects(const Rect& a, const Rect& b)
{
	return Rect(saturateInt32(int64(a.left) + b.left), saturateInt32(int64(a.top) + b.top),
	            saturateInt32(int64(a.right) + b.right), saturateInt32(int64(a.bottom) + b.bottom));
}

// The counterpart of addRects, edge by edge: (0, 0, 100, 50) less (0, 0, 95, 50) is (0, 0, 5, 0),
// which added to the second gives the first again. The result is a set of offsets, not an area.
Rect subtractRects(const Rect& a, const Rect& b)
{
	return Rect(saturateInt32(int64(a.left) - b.left), saturateInt32(int64(a.top) - b.top),
	            saturateInt32(int64(a.right) - b.right), saturateInt32(int64(a.bottom) - b.bottom));
}

Rect movedTo(const Rect& rect, int32 left, int32 top)
{
	return Rect(left, top, saturateInt32(int64(left) + rect.getWidth()), saturateInt32(int64(top) + rect.getHeight()));
}

// The part of `from` outside `cut`, where `cut` covers one whole side of it.
Rect cutAway(Rect from, const Rect& cut)
{
	// With a 300 by 200 rectangle and a cut of (0, 0, 100, 200) the second branch applies and left
	// becomes 100. A cut that spans neither direction changes nothing; one that covers everything
	// leaves an empty rectangle.
	if(cut.left <= from.left && cut.right >= from.right)
	{
		if(cut.top <= from.top && cut.bottom > from.top)
			from.top = std::min(cut.bottom, from.bottom);
		else if(cut.bottom >= from.bottom && cut.top < from.bottom)
			from.bottom = std::max(cut.top, from.top);
	}
	else if(cut.top <= from.top && cut.bottom >= from.bottom)
	{
		if(cut.left <= from.left && cut.right > from.left)
			from.left = std::min(cut.right, from.right);
		else if(cut.right >= from.right && cut.left < from.right)
			from.right = std::max(cut.left, from.left);
	}
	return from;
}

// Edges and extents along the arrangement axis ("near" is left or top) and across it.
struct PartAxis
{
	bool horizontal;

	int32 nearOf(const Rect& r) const { return horizontal ? r.left : r.top; }
	int32 farOf(const Rect& r) const { return horizontal ? r.right : r.bottom; }
	int64 extentOf(const Rect& r) const { return int64(farOf(r)) - nearOf(r); }
	int64 crossOf(const Rect& r) const { return horizontal ? int64(r.bottom) - r.top : int64(r.right) - r.left; }
	void setNear(Rect& r, int64 edge) const { (horizontal ? r.left : r.top) = saturateInt32(edge); }
	void setFar(Rect& r, int64 edge) const { (horizontal ? r.right : r.bottom) = saturateInt32(edge); }
	// Moves the rectangle along the axis.
	void shift(Rect& r, int64 by) const
	{
		// The extent is read before the near edge moves, because extentOf uses that edge.
		const int64 extent = extentOf(r);
		setNear(r, nearOf(r) + by);
		setFar(r, nearOf(r) + extent);
	}
	// A rectangle at `along` of that extent, spanning `cross` from 0.
	Rect make(int64 along, int64 extent, int64 cross) const
	{
		const int32 a = saturateInt32(along), b = saturateInt32(along + extent), c = saturateInt32(cross);
		return horizontal ? Rect(a, 0, b, c) : Rect(0, a, c, b);
	}
	uint32 nearSide() const { return horizontal ? kLeftSide : kTopSide; }
	uint32 farSide() const { return horizontal ? kRightSide : kBottomSide; }
	uint32 sides() const { return nearSide() | farSide(); }
};

Rect unionOf(const Rect& a, const Rect& b)
{
	return Rect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

// A part never gets a negative extent: an edge that would cross the opposite one stops at it.
bool clampToEmpty(Rect& r)
{
	bool clamped = false;
	if(r.right < r.left)
	{
		r.right = r.left;
		clamped = true;
	}
	if(r.bottom < r.top)
	{
		r.bottom = r.top;
		clamped = true;
	}
	return clamped;
}

// The attachments and the lock of the parts for the time of a size request.
class AttachmentRestorer
{
public:
	// Any of the three may be null, as the separator is in a view without one. The destructor
	// writes through the plain pointers, so the views have to outlive this object.
	AttachmentRestorer(UView* a, UView* b, UView* separator) : views{a, b, separator}
	{
		for(int32 i = 0; i < 3; i++)
			if(views[i])
			{
				attachments[i] = views[i]->getAttachFlags();
				locked[i] = views[i]->hasFlag(UView::kRectLocked);
			}
	}
	~AttachmentRestorer()
	{
		for(int32 i = 0; i < 3; i++)
			if(views[i])
			{
				views[i]->setAttachFlags(attachments[i]);
				views[i]->setFlag(UView::kRectLocked, locked[i]);
			}
	}
	AttachmentRestorer(const AttachmentRestorer&) = delete;
	AttachmentRestorer& operator=(const AttachmentRestorer&) = delete;

private:
	UView* views[3];
	uint32 attachments[3] = {};
	bool locked[3] = {};
};

} // namespace UExtensibleViewDetail

UExtensibleView* UExtensibleView::create(const Description& description)
{
	auto* view = new UExtensibleView(description);
	view->configure(description);
	return view;
}

UExtensibleView::UExtensibleView(const Description& description)
: UView(description.rect, nullptr), minBottomRight(description.minBottomRight), minTopLeft(description.minTopLeft),
  style(description.style), baseView(description.baseView), templateName(description.templateName)
{
}

// Controller, wizard and both bound values are not taken over, so extend does nothing on the copy
// until configure supplies a controller and a base view. The copy owns attribute objects of its
// own.
UExtensibleView::UExtensibleView(const UExtensibleView& other)
: UView(other), minBottomRight(other.minBottomRight), minTopLeft(other.minTopLeft), style(other.style),
  templateName(other.templateName), separatorThickness(other.separatorThickness), movingSeparator(other.movingSeparator)
{
	// Base view, extension and separator stay with the original; the state is copied.
	if(other.state)
		state = new FAttributes(*other.state);
	if(other.extensionAttributes)
		extensionAttributes = new FAttributes(*other.extensionAttributes);
}

UExtensibleView::~UExtensibleView()
{
	// Passing null unregisters the view and gives up the reference. Without that the value would
	// go on notifying a destroyed view; the size value gets the same treatment below.
	bindExtendValue(nullptr);
	if(sizeValue)
	{
		sizeValue->removeDependent(this);
		sizeValue->release();
		sizeValue = nullptr;
	}
	if(controller)
		controller->release();
	if(wizard)
		wizard->release();
	if(extensionAttributes)
		extensionAttributes->release();
	if(state)
		state->release();
}

FAttributes& UExtensibleView::getState()
{
	if(!state)
		state = new FAttributes;
	return *state;
}

void UExtensibleView::bindExtendValue(Binding::Value* value)
{
	// Without this return, rebinding the same value could release its last reference before addRef
	// below. Binding alone neither extends nor collapses; configure and update do that.
	if(value == extendValue)
		return;
	if(extendValue)
	{
		extendValue->removeDependent(this);
		extendValue->release();
	}
	extendValue = value;
	if(extendValue)
	{
		extendValue->addRef();
		extendValue->addDependent(this);
	}
}

bool UExtensibleView::isExtendWanted()
{
	return !extendValue || extendValue->getValue() > 0;
}

int32 UExtensibleView::getSeparatorStyle() const
{
	const bool after = !isExtensionBefore();
	// Plain addition matters here: for an extension before the base view, 0x48 + 0x8 carries to
	// 0x50, which sets 0x10 and clears 0x8.
	int32 word = 0x48;
	if(isExtensionBefore())
		word += 0x8;
	word += (style >> 11) & 0x6;
	if(style & kResetSeparator)
		word += 0x1000;
	if(style & kRememberExtension)
		word += 0x2000;
	if(style & kSeparatorBeneathExtension)
		word += 0x4000;
	if(!isHorizontal())
		word += 0x1;
	// Added when exactly one of the two holds: an extension after the base view without kInvert,
	// or one before it with kInvert. With the parts side by side and only this and the last test
	// adding, the word is 0x48 + 0x20 + 0x100 = 0x168.
	if(((style & kInvert) != 0) != after)
		word += 0x20;
	if(!(style & (kSeparatorBeneathExtension | kFullSeparator)))
		word += 0x100;
	return word;
}

bool UExtensibleView::isRealised() const
{
	UWindow* window = getWindow();
	return window && window->getPlatformWindow() != nullptr;
}

bool UExtensibleView::isWindowResizeMode()
{
	// In this mode the view grows to make room for the extension; otherwise the extension is taken
	// out of the base view's area.
	if(!(style & kResize))
		return false;
	// This shortcut skips the window tests, but just while the extension is wanted. Once the value
	// has dropped to 0, collapse gets its answer from the tests below.
	if((style & kAdjustExtensionBase) && isExtendWanted())
		return true;
	UWindow* window = getWindow();
	return isRealised() && window && !UExtensibleViewDetail::isWindowFixed(window) && window->allowsAnimation();
}

bool UExtensibleView::growsWindow() const
{
	UDesktop* desktop = UDesktop::getInstance();
	return !desktop || !desktop->isWindowResizingSuppressed();
}

UExtensibleView* UExtensibleView::findExtendedInner() const
{
	auto extended = [](UView* view) {
		auto* inner = castTo<UExtensibleView>(view);
		return inner && (inner->style & kAdjustExtensionBase) && inner->findExtension() ? inner : nullptr;
	};
	if(!baseView)
		return nullptr;
	if(UExtensibleView* inner = extended(baseView))
		return inner;
	for(int32 i = 0; i < baseView->getChildCount(); i++)
		if(UExtensibleView* inner = extended(baseView->getChild(i)))
			return inner;
	return nullptr;
}

bool UExtensibleView::configure(const Description& description)
{
	using namespace UExtensibleViewDetail;
	bindExtendValue(description.extendValue);
	// The new controller gets its reference before the old one loses its own, so configuring again
	// with the same object cannot destroy it in between. The wizard is handled the same way.
	if(description.controller)
		description.controller->addRef();
	if(controller)
		controller->release();
	controller = description.controller;
	if(description.wizard)
		description.wizard->addRef();
	if(wizard)
		wizard->release();
	wizard = description.wizard;
	style = description.style;
	templateName = description.templateName;
	minTopLeft = description.minTopLeft;
	minBottomRight = description.minBottomRight;
	const int32 separatorStyle = getSeparatorStyle();
	// The style word depends on the style assigned above. Bit 0x100 forces a thickness of 3;
	// otherwise a size of 0 becomes 5 and a size of 8 stays 8.
	separatorThickness = (separatorStyle & 0x100) ? 3 : (description.separatorSize < 1 ? 5 : description.separatorSize);
	if(description.baseView && description.baseView != baseView)
		baseView = description.baseView;
	if(UExtensibleView* inner = baseView && !isChild(baseView) ? findExtendedInner() : nullptr)
	{
		// An inner view that already shows its extension keeps its size; only its parts are
		// laid out again.
		baseView->setAttachFlags(kAllSides);
		addView(baseView);
		UView* innerExtension = inner->findExtension();
		Rect innerBase, innerExtended;
		inner->computeLayout(innerExtension, innerBase, innerExtended);
		inner->applyLayout(innerExtension, innerBase, innerExtended);
	}
	else if(baseView && !isChild(baseView))
	{
		// An empty rectangle means that the view takes its size from the base view, which is sized
		// to fit if it is empty too. The view keeps its corner and the base view moves to (0, 0).
		if(description.rect.isEmpty())
		{
			if(baseView->getFrameRect().isEmpty())
				baseView->sizeToFit(0, 0);
			const Rect& frame = getFrameRect();
			setRect(movedTo(baseView->getFrameRect(), frame.left, frame.top), false);
			baseView->setRect(Rect(0, 0, baseView->getWidth(), baseView->getHeight()), false);
		}
		else
			baseView->setRect(getClientBounds(), false);
		baseView->setAttachFlags(kAllSides);
		addView(baseView);
	}
	if(style & (kSeparator | kRememberExtension))
		setFlag(kRememberFlag, true);
	if(isExtendWanted())
	{
		extend();
		// The call to extend may just have grown the view; the requested rectangle is put back as
		// the size of both parts together, unless kNoDefaultSize is set.
		if(isWindowResizeMode() && !(style & kNoDefaultSize) && !description.rect.isEmpty())
			setRect(description.rect, true);
	}
	// Comes last because it positions the separator, which exists after extend.
	if(description.sizeValue)
		setSizeValue(description.sizeValue);
	return true;
}

UView* UExtensibleView::findExtension() const
{
	// The extension is not remembered in a field: the first child that is neither the base view
	// nor a separator counts. A further child added to this view could therefore be taken for it.
	for(int32 i = 0; i < getChildCount(); i++)
	{
		UView* child = getChild(i);
		if(child != baseView && !castTo<USeparatorView>(child))
			return child;
	}
	return nullptr;
}

USeparatorView* UExtensibleView::findSeparator() const
{
	for(int32 i = 0; i < getChildCount(); i++)
		if(auto* separator = castTo<USeparatorView>(getChild(i)))
			return separator;
	return nullptr;
}

void UExtensibleView::sendToController(const char8* name, const char8* key, CmObject* object)
{
	if(!controller)
		return;
	IPtr<FMessage> message = owned(new FMessage(name));
	message->setObject(key, object, 0);
	if(std::string(name) == "Extensible Installed")
		message->setString8("Template", templateName.c_str());
	controller->notify(message);
}

void UExtensibleView::moveWindowBy(const Point& before, const Point& after)
{
	UWindow* window = getWindow();
	if(!window)
		return;
	const Rect& frame = window->getFrameRect();
	// Growth gives a negative step: from 800 to 840 wide, dx is -40 and the window moves left by
	// 40, so its right edge stays put.
	const int32 dx = before.x - after.x, dy = before.y - after.y;
	if(dx || dy)
		window->setPosition(Point(saturateInt32(int64(frame.left) + dx), saturateInt32(int64(frame.top) + dy)));
}

void UExtensibleView::extend()
{
	using namespace UExtensibleViewDetail;
	// More than one child means the extension is already there, so a repeated call changes
	// nothing.
	if(!controller || !baseView || getChildCount() > 1 || templateName.empty())
		return;
	UView* extension = nullptr;
	{
		UWindow* window = getWindow();
		UScheme::ScopedCurrent scheme(window ? window->getScheme() : nullptr);
		UIWizard* maker = wizard ? wizard : UIWizard::getInstance();
		UIWizard::AlternateWizard current(maker);
		if(maker)
			extension = maker->collapseSingleChildContainer(maker->createView(templateName.c_str(), controller, nullptr));
	}
	if(!extension)
		return;
	extension->finishCreation();
	Rect baseRect, extensionRect;
	computeLayout(extension, baseRect, extensionRect);
	if(style & kCheckSizeLimits)
	{
		// The call also corrects the two rectangles. When a part refused its first proposal, the
		// area both need is left on the window under kNeededRectKey.
		Rect needed;
		if(!constrainParts(extension, baseRect, extensionRect, needed))
			if(UWindow* window = getWindow())
				window->setCmRect(kNeededRectKey, needed);
	}
	// Has to be stored before applyLayout changes the base view; restoreBase returns to this
	// rectangle.
	writeStoredRect(getState(), kBaseRect, baseView->getFrameRect());
	UWindow* window = getWindow();
	const Point windowSize = window ? window->getFrameSize() : Point();
	const bool resizing = isWindowResizeMode();
	applyLayout(extension, baseRect, extensionRect);
	addView(extension);
	createSeparator();
	// The separator lies beneath the extension, which draws last.
	if(style & kSeparatorBeneathExtension)
		bringChildToTop(extension);
	// Measured after the separator took its room, so that "Reset Position" in notify returns to
	// the extent the extension started with.
	getState().setInt64(kDefaultSize, extentOf(extension->getFrameRect()));
	if(extensionAttributes)
	{
		extension->restoreViewTreeState(*extensionAttributes);
		extensionAttributes->release();
		extensionAttributes = nullptr;
	}
	if(resizing && (style & kAdjustWindowPosition) && window)
		moveWindowBy(windowSize, window->getFrameSize());
	sendToController("Extensible Installed", "View", extension);
}

bool UExtensibleView::readStoredRect(FAttributes* from, const char8* key, Rect& rect)
{
	FAttributes* stored = from ? from->getAttributes(key) : nullptr;
	if(!stored)
		return false;
	// The result is written last: a missing or out-of-range edge, or a right edge left of the left
	// one, leaves the caller's rectangle as it was. The edges stay 64 bits wide until the range
	// test has passed.
	int64 edges[4];
	const char8* names[4] = {"L", "T", "R", "B"};
	for(int32 i = 0; i < 4; i++)
		if(!stored->getInt64(names[i], edges[i]))
			return false;
	for(int64 edge : edges)
		if(edge < -kMaxStoredEdge || edge > kMaxStoredEdge)
			return false;
	if(edges[2] < edges[0] || edges[3] < edges[1])
		return false;
	rect = Rect(int32(edges[0]), int32(edges[1]), int32(edges[2]), int32(edges[3]));
	return true;
}

void UExtensibleView::writeStoredRect(FAttributes& into, const char8* key, const Rect& rect)
{
	auto* stored = new FAttributes;
	stored->setInt64("L", rect.left);
	stored->setInt64("T", rect.top);
	stored->setInt64("R", rect.right);
	stored->setInt64("B", rect.bottom);
	into.setObject(key, stored, 1);
}

// Works out where both parts go without moving them. Take a 300 by 200 view and an extension of
// 100 by 200 on the right, with nothing remembered. When the view may grow, the base view keeps
// (0, 0, 300, 200) and the extension gets (300, 0, 400, 200). Otherwise the extension gets (200,
// 0, 300, 200) and cutAway leaves (0, 0, 200, 200) to the base view.
void UExtensibleView::computeLayout(UView* extension, Rect& baseRect, Rect& extensionRect)
{
	using namespace UExtensibleViewDetail;
	extensionRect = extension->getFrameRect();
	baseRect = baseView->getFrameRect();
	const bool resizing = isWindowResizeMode();
	const int32 w = getWidth(), h = getHeight();
	bool saved = false;
	// A remembered extension gives its size even where its rectangles do not fit any more.
	Rect remembered = extensionRect;
	if(style & kRememberExtension)
	{
		Rect x, b;
		if(readStoredRect(state, kExtendedRect, x) && readStoredRect(state, kExtendedBaseRect, b))
		{
			Rect dx, db;
			if((style & kSeparator) && readStoredRect(state, kSeparatorExtensionDelta, dx) &&
			   readStoredRect(state, kSeparatorBaseDelta, db))
			{
				// Undoes what the separator took from the parts when it was created, so that the
				// two rectangles meet again.
				x = addRects(x, dx);
				b = addRects(b, db);
			}
			if(x.right >= x.left && x.bottom >= x.top)
				remembered = x;
			// Unless the view may grow, the stored pair has to fill it exactly: widths of 100 and
			// 200 fit a view of 300. At 320 they do not, and just the remembered size of the
			// extension goes into the default placement below.
			const bool fills = isHorizontal() ? (int64(x.getWidth()) + b.getWidth() == w && b.getHeight() == baseRect.getHeight())
			                                  : (int64(x.getHeight()) + b.getHeight() == h && b.getWidth() == baseRect.getWidth());
			if(resizing || fills)
			{
				extensionRect = x;
				baseRect = b;
				saved = true;
			}
		}
	}
	if(!saved)
	{
		const int32 t = separatorThickness;
		const int32 ew = remembered.getWidth(), eh = remembered.getHeight();
		if(resizing)
		{
			if(style & kLeft)
			{
				extensionRect = Rect(0, 0, ew, std::max(eh, h));
				baseRect = Rect(ew, 0, saturateInt32(int64(ew) + w), std::max(eh, h));
			}
			else if(style & kRight)
			{
				extensionRect = Rect(w, 0, saturateInt32(int64(w) + ew), std::max(eh, h));
				baseRect = Rect(0, 0, w, std::max(eh, h));
			}
			else if(style & kTop)
			{
				extensionRect = Rect(0, 0, std::max(ew, w), eh);
				baseRect = Rect(0, eh, std::max(ew, w), saturateInt32(int64(eh) + h));
			}
			else
			{
				extensionRect = Rect(0, h, std::max(ew, w), saturateInt32(int64(h) + eh));
				baseRect = Rect(0, 0, std::max(ew, w), h);
			}
		}
		else
		{
			// The extension is limited so that the separator's thickness remains for the base
			// view: at a width of 100 and a thickness of 5, an extension 150 wide gets 95.
			baseRect = Rect(0, 0, w, h);
			if(style & kLeft)
				extensionRect = Rect(0, 0, std::min(ew, w - t), h);
			else if(style & kRight)
				extensionRect = Rect(std::max(w - ew, t), 0, w, h);
			else if(style & kTop)
				extensionRect = Rect(0, 0, w, std::min(eh, h - t));
			else
				extensionRect = Rect(0, std::max(h - eh, t), w, h);
		}
	}
	else
		makeAdjacent(baseRect, extensionRect);
	if(!resizing)
		baseRect = cutAway(baseRect, extensionRect);
}

void UExtensibleView::makeAdjacent(Rect& baseRect, Rect& extensionRect) const
{
	using namespace UExtensibleViewDetail;
	// Sizes stay as they are; for left and top the base view moves, otherwise the extension. On
	// the right, base (0, 0, 200, 100) and extension (210, 0, 300, 100) give the extension (200,
	// 0, 290, 100). A style with no side bit is treated as bottom.
	if(style & kLeft)
		baseRect = movedTo(baseRect, extensionRect.right, extensionRect.top);
	else if(style & kRight)
		extensionRect = movedTo(extensionRect, baseRect.right, baseRect.top);
	else if(style & kTop)
		baseRect = movedTo(baseRect, extensionRect.left, extensionRect.bottom);
	else
		extensionRect = movedTo(extensionRect, baseRect.left, baseRect.bottom);
}

void UExtensibleView::applyLayout(UView* extension, const Rect& baseRect, const Rect& extensionRect)
{
	using namespace UExtensibleViewDetail;
	// The extension is attached to every side except the one facing the base view, so it keeps its
	// extent while the base view stretches.
	uint32 extensionAttach = kAllSides;
	if(style & kLeft)
		extensionAttach = kLeftSide | kTopSide | kBottomSide;
	else if(style & kRight)
		extensionAttach = kTopSide | kRightSide | kBottomSide;
	else if(style & kTop)
		extensionAttach = kLeftSide | kTopSide | kRightSide;
	else
		extensionAttach = kLeftSide | kRightSide | kBottomSide;
	uint32 baseAttach = kAllSides;
	if((style & kInvert) && !(style & kSeparator))
	{
		// The roles swap: the base view keeps the opposite side fixed, the extension stretches.
		auto mirrored = [](uint32 sides) {
			uint32 result = 0;
			if(sides & kLeftSide)
				result |= kRightSide;
			if(sides & kRightSide)
				result |= kLeftSide;
			if(sides & kTopSide)
				result |= kBottomSide;
			if(sides & kBottomSide)
				result |= kTopSide;
			return result;
		};
		// An extension on the right, attached top, right and bottom, leaves the base view attached
		// left, top and bottom. With a separator the inversion goes into the separator's style
		// word instead.
		baseAttach = mirrored(extensionAttach);
		extensionAttach = kAllSides;
	}
	extension->setFlag(kAllSides, false);
	extension->setAttachFlags(extensionAttach);
	baseView->setFlag(kAllSides, false);
	baseView->setAttachFlags(baseAttach);
	if(isWindowResizeMode())
	{
		const Rect united(std::min(baseRect.left, extensionRect.left), std::min(baseRect.top, extensionRect.top),
		                  std::max(baseRect.right, extensionRect.right), std::max(baseRect.bottom, extensionRect.bottom));
		// In 64 bits: the growth of a huge rectangle must not wrap.
		int32 dx = saturateInt32(int64(united.getWidth()) - getWidth());
		int32 dy = saturateInt32(int64(united.getHeight()) - getHeight());
		// Autosizing is off while the view changes size, because both parts get their exact
		// rectangles afterwards.
		setNoAutosize(true, false);
		if((dx || dy) && growsWindow())
		{
			if(getParent())
				resizeWithAncestors(dx, dy);
			else
			{
				const Rect& frame = getFrameRect();
				setRect(Rect(frame.left, frame.top, saturateInt32(int64(frame.left) + united.getWidth()),
				             saturateInt32(int64(frame.top) + united.getHeight())),
				        true);
			}
		}
		setNoAutosize(false, false);
	}
	baseView->setRect(baseRect, true);
	extension->setRect(extensionRect, true);
}

void UExtensibleView::createSeparator()
{
	using namespace UExtensibleViewDetail;
	if(!(style & kSeparator))
		return;
	UView* extension = findExtension();
	if(!extension || !baseView)
		return;
	// Taken before the separator joins, since it can move the parts to make room. The differences
	// stored below let computeLayout undo that the next time.
	const Rect extensionBefore = extension->getFrameRect();
	const Rect baseBefore = baseView->getFrameRect();
	UView* first = isExtensionBefore() ? extension : baseView;
	UView* second = isExtensionBefore() ? baseView : extension;
	auto* separator = new USeparatorView(first, second, getSeparatorStyle(), nullptr, separatorThickness);
	if(minTopLeft >= 0)
		separator->setMinTopLeft(minTopLeft);
	if(minBottomRight >= 0)
		separator->setMinBottomRight(minBottomRight);
	addView(separator);
	if(style & kRememberExtension)
	{
		writeStoredRect(getState(), kSeparatorExtensionDelta, subtractRects(extensionBefore, extension->getFrameRect()));
		writeStoredRect(getState(), kSeparatorBaseDelta, subtractRects(baseBefore, baseView->getFrameRect()));
	}
}

void UExtensibleView::saveExtendedRects()
{
	using namespace UExtensibleViewDetail;
	UView* extension = findExtension();
	if(!(style & kRememberExtension) || !extension || !baseView)
		return;
	if(extensionAttributes)
		extensionAttributes->release();
	extensionAttributes = new FAttributes;
	extension->storeViewTreeState(*extensionAttributes);
	writeStoredRect(getState(), kExtendedBaseRect, baseView->getFrameRect());
	writeStoredRect(getState(), kExtendedRect, extension->getFrameRect());
}

void UExtensibleView::removeExtension()
{
	UView* extension = findExtension();
	if(controller && extension)
		sendToController("Reset State", "Parent", extension);
	// Runs backwards because removing a child shifts the ones after it. The separator goes along
	// with the extension; the base view stays.
	for(int32 i = getChildCount() - 1; i >= 0; i--)
	{
		UView* child = getChild(i);
		if(child == baseView)
			continue;
		removeView(child);
		child->release();
	}
	if(state)
		state->remove(UExtensibleViewDetail::kDefaultSize);
}

void UExtensibleView::restoreBase()
{
	using namespace UExtensibleViewDetail;
	if(!baseView)
		return;
	if(isWindowResizeMode())
	{
		UWindow* window = getWindow();
		const Point windowSize = window ? window->getFrameSize() : Point();
		// The target is the base view's size at this view's corner, preferably the size stored by
		// extend. If a 300 wide base view had become part of a 400 wide view, dx is -100.
		Rect target = movedTo(baseView->getFrameRect(), getFrameRect().left, getFrameRect().top);
		Rect saved;
		if(!(style & kNoDefaultSize) && readStoredRect(state, kBaseRect, saved))
			target = movedTo(saved, getFrameRect().left, getFrameRect().top);
		{
			WindowSizeHold hold(window);
			int32 dx = saturateInt32(int64(target.getWidth()) - getWidth());
			int32 dy = saturateInt32(int64(target.getHeight()) - getHeight());
			setNoAutosize(true, false);
			if(growsWindow())
			{
				if(getParent() && (dx || dy))
					resizeWithAncestors(dx, dy);
				else if(!getParent())
					setRect(target, true);
			}
			setNoAutosize(false, false);
		}
		baseView->setRect(Rect(0, 0, target.getWidth(), target.getHeight()), true);
		baseView->setAttachFlags(kAllSides);
		if((style & kAdjustWindowPosition) && window)
			moveWindowBy(windowSize, window->getFrameSize());
		return;
	}
	Rect saved;
	// The stored rectangle is used here if the view still has that size; after a resize in
	// between, the base view fills the client area instead.
	if(!(style & kNoDefaultSize) && readStoredRect(state, kBaseRect, saved) && saved.getWidth() == getWidth() &&
	   saved.getHeight() == getHeight())
		baseView->setRect(saved, true);
	else
		baseView->setRect(getClientBounds(), true);
	baseView->setAttachFlags(kAllSides);
}

void UExtensibleView::collapse()
{
	// The order matters: the rectangles can be read while the extension is still a child, and the
	// base view takes over the room once it is gone.
	saveExtendedRects();
	removeExtension();
	restoreBase();
}

void UExtensibleView::setExtendedRects(int32 a)
{
	using namespace UExtensibleViewDetail;
	if(!(style & kRememberExtension) || !baseView)
		return;
	// Nothing moves here; computeLayout picks the stored pair up when the view extends. With a
	// width of 300 and 80 for an extension on the right, the extension is (220, 0, 300, H) and the
	// base view (0, 0, 220, H). Together they fill the view, which computeLayout tests for.
	const int32 W = getWidth(), H = getHeight();
	Rect extension(0, 0, W, H), base(0, 0, W, H);
	if(style & kTop)
	{
		extension = Rect(0, 0, W, a);
		base = Rect(0, a, W, H);
	}
	else if(style & kBottom)
	{
		extension = Rect(0, H - a, W, H);
		base = Rect(0, 0, W, H - a);
	}
	else if(style & kLeft)
	{
		extension = Rect(0, 0, a, H);
		base = Rect(a, 0, W, H);
	}
	else if(style & kRight)
	{
		extension = Rect(W - a, 0, W, H);
		base = Rect(0, 0, W - a, H);
	}
	writeStoredRect(getState(), kExtendedRect, extension);
	writeStoredRect(getState(), kExtendedBaseRect, base);
}

void UExtensibleView::getSizeRange(double& smallest, double& largest)
{
	UView* extension = findExtension();
	if(auto* limited = extension ? castTo<UBaseView>(extension) : nullptr; limited && limited->hasSizeLimits())
	{
		int32 limits[4];
		limited->getSizeLimits(limits);
		smallest = isHorizontal() ? limits[0] : limits[1];
		largest = isHorizontal() ? limits[2] : limits[3];
		return;
	}
	const int32 own = isExtensionBefore() ? minTopLeft : minBottomRight;
	const int32 other = isExtensionBefore() ? minBottomRight : minTopLeft;
	// Without limits of its own the extension may take all but the other part's minimum: in 400
	// units, with minimums of 50 for itself and 100 for the other, the range is 50 to 300.
	// Negative minimums count as 0.
	smallest = std::max(own, 0);
	largest = double(extentOf(getClientBounds())) - std::max(other, 0);
}

int32 UExtensibleView::sizeFromValue(double x)
{
	double c = 0, b = 0;
	getSizeRange(c, b);
	// NaN and infinities become 0 first; clamp alone would let NaN through to llround, whose
	// result is then unspecified.
	x = std::clamp(std::isfinite(x) ? x : 0.0, 0.0, 1.0);
	// Right and top run the other way round: in a range of 50 to 300, 0.2 gives 100 on the left or
	// bottom and 250 on the right or top.
	if(style & (kRight | kTop))
		x = 1 - x;
	return saturateInt32(int64(std::llround(c + (b - c) * x)));
}

// The reverse of sizeFromValue: in a range of 50 to 300, a size of 100 gives 0.2, or 0.8 on the
// right or top. Sizes outside the range end at its bounds. Without a range the result is 0, turned
// into 1 for right and top.
double UExtensibleView::valueFromSize(int32 e)
{
	double c = 0, b = 0;
	getSizeRange(c, b);
	// Equal or inverted bounds leave no range to divide.
	double x = b - c > 0 ? (e < c ? 0.0 : std::min(double(e), b) - c) / (b - c) : 0.0;
	if(style & (kRight | kTop))
		x = 1 - x;
	return x;
}

void UExtensibleView::setSizeValue(Binding::Value* value)
{
	if(value != sizeValue)
	{
		if(sizeValue)
		{
			sizeValue->removeDependent(this);
			sizeValue->release();
		}
		sizeValue = value;
		if(sizeValue)
		{
			sizeValue->addRef();
			sizeValue->addDependent(this);
		}
	}
	if(sizeValue && isRealised())
		moveSeparatorTo(sizeFromValue(sizeValue->getNormalized()));
}

void UExtensibleView::moveSeparatorTo(int32 e)
{
	UView* extension = findExtension();
	USeparatorView* separator = findSeparator();
	if(!extension || !separator)
		return;
	// The target is an extent of the extension, not a position. For an extension after the base
	// view the sign turns: to go from 100 to 120, the separator moves by -20.
	const int32 d = saturateInt32(int64(e) - extentOf(extension->getFrameRect()));
	if(d == 0)
		return;
	// While this is set, the size changes caused by the move are not written back to the size
	// value, and update ignores changes of that value.
	movingSeparator = true;
	separator->moveBy(isExtensionBefore() ? d : -d, true);
	movingSeparator = false;
}

void UExtensibleView::update(CmObject* changed, int32 message)
{
	if(changed && changed == extendValue)
	{
		// Message 2 makes the view let go of the value. A shown extension stays, and
		// isExtendWanted answers true from then on.
		if(message == 2)
		{
			extendValue->removeDependent(this);
			extendValue->release();
			extendValue = nullptr;
			return;
		}
		if(message == 1)
		{
			// The view acts just when the wanted and the shown state differ, so a change from 1 to
			// 2 does nothing.
			const bool shown = findExtension() != nullptr;
			if(isExtendWanted() && !shown)
				extend();
			else if(!isExtendWanted() && shown)
				collapse();
		}
		return;
	}
	if(changed && changed == sizeValue)
	{
		if(message == 2)
		{
			sizeValue->removeDependent(this);
			sizeValue->release();
			sizeValue = nullptr;
			return;
		}
		if(message == 1 && isRealised() && !movingSeparator)
			moveSeparatorTo(sizeFromValue(sizeValue->getNormalized()));
		return;
	}
	UView::update(changed, message);
}

bool UExtensibleView::attached(UView* parent)
{
	const bool result = UView::attached(parent);
	if(sizeValue && isRealised())
		moveSeparatorTo(sizeFromValue(sizeValue->getNormalized()));
	return result;
}

bool UExtensibleView::onSized(const Rect& oldClient)
{
	UView* extension = findExtension();
	if(sizeValue && extension && isRealised() && !movingSeparator)
	{
		const double x = valueFromSize(extentOf(extension->getFrameRect()));
		if(std::abs(x - sizeValue->getNormalized()) > 1e-6)
			sizeValue->setNormalizedValue(float(x), true);
	}
	// The separator is beneath the extension: it goes to the top first, the extension after it.
	USeparatorView* separator = (style & kSeparatorBeneathExtension) ? findSeparator() : nullptr;
	if(separator && extension)
		bringChildToTop(separator);
	const bool result = onSizedHook(oldClient);
	if(separator && extension && isChild(extension))
		bringChildToTop(extension);
	return result;
}

bool UExtensibleView::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	UView* extension = findExtension();
	if(!getParent() || castTo<USeparatorView>(child) || !extension || (child != extension && child != baseView))
		return UView::setChildViewRect(child, rect, invalidate);
	// Along the axis just this child changes; across it the other part and the separator take over
	// the same edges, so that all three keep one height or width.
	child->setRect(rect, invalidate);
	UView* partner = child == baseView ? extension : baseView;
	Rect other = partner->getFrameRect();
	if(isHorizontal())
	{
		other.top = rect.top;
		other.bottom = rect.bottom;
	}
	else
	{
		other.left = rect.left;
		other.right = rect.right;
	}
	partner->setRect(other, invalidate);
	if(USeparatorView* separator = findSeparator())
	{
		Rect line = separator->getFrameRect();
		if(isHorizontal())
		{
			line.top = rect.top;
			line.bottom = rect.bottom;
		}
		else
		{
			line.left = rect.left;
			line.right = rect.right;
		}
		separator->setRect(line, invalidate);
	}
	if(child == extension && sizeValue && !movingSeparator)
		sizeValue->setNormalizedValue(float(valueFromSize(extentOf(rect))), true);
	return true;
}

int32 UExtensibleView::notify(FMessage* message)
{
	if(message && message->nameEquals("Reset Position"))
	{
		int64 defaultSize = 0;
		if(castTo<USeparatorView>(message->getObject("Separator")) && findExtension() && state &&
		   state->getInt64(UExtensibleViewDetail::kDefaultSize, defaultSize) && defaultSize != 0)
		{
			const int32 extent = saturateInt32(defaultSize);
			// Writing the value can already move the separator through update; the direct call
			// below then finds no difference. It does the work where there is no size value.
			if(sizeValue)
				sizeValue->setNormalizedValue(float(valueFromSize(extent)), true);
			moveSeparatorTo(extent);
		}
		return 1;
	}
	return UView::notify(message);
}

bool UExtensibleView::writeAttributes(FAttributes& attributes)
{
	using namespace UExtensibleViewDetail;
	if(!(style & kRememberExtension) || !baseView)
		return UView::writeAttributes(attributes);
	if(UView* extension = findExtension())
	{
		writeStoredRect(getState(), kExtendedBaseRect, baseView->getFrameRect());
		writeStoredRect(getState(), kExtendedRect, extension->getFrameRect());
	}
	else
	{
		writeStoredRect(getState(), kBaseRect, baseView->getFrameRect());
		if(extensionAttributes)
			getState().setObject(kSubViewAttributes, new FAttributes(*extensionAttributes), 1);
	}
	attributes.setObject(kStateKey, new FAttributes(getState()), 1);
	return true;
}

bool UExtensibleView::readAttributes(FAttributes& attributes)
{
	using namespace UExtensibleViewDetail;
	if(!(style & kRememberExtension))
		return UView::readAttributes(attributes);
	FAttributes* stored = attributes.getAttributes(kStateKey);
	if(!stored)
		return true;
	if(state)
		state->release();
	state = new FAttributes(*stored);
	UView* extension = findExtension();
	Rect base, extended;
	if(extension && baseView)
	{
		// Both rectangles have to be readable, otherwise neither part moves. The separator follows
		// last, because it is placed in the room the parts leave.
		if(readStoredRect(state, kExtendedBaseRect, base) && readStoredRect(state, kExtendedRect, extended))
		{
			setNoAutosize(true, true);
			baseView->setRect(base, true);
			extension->setRect(extended, true);
			setNoAutosize(false, true);
			placeSeparator();
		}
	}
	else if(baseView)
	{
		if(readStoredRect(state, kBaseRect, base))
			baseView->setRect(base, true);
		// What an earlier collapse kept belongs to the replaced state. The stored inner state, if
		// there is one, then waits for the next extend.
		if(extensionAttributes)
		{
			extensionAttributes->release();
			extensionAttributes = nullptr;
		}
		if(FAttributes* sub = state->getAttributes(kSubViewAttributes))
			extensionAttributes = new FAttributes(*sub);
	}
	return true;
}

// ---- the parts within their limits ----

bool UExtensibleView::constrainRect(Rect& rect)
{
	using namespace UExtensibleViewDetail;
	UView* extension = findExtension();
	if(!extension || !baseView)
		return UView::constrainRect(rect);
	const PartAxis axis{isHorizontal()};
	UView* nearPart = isExtensionBefore() ? extension : baseView;
	UView* farPart = isExtensionBefore() ? baseView : extension;
	USeparatorView* separator = findSeparator();
	const Rect nearFrame = nearPart->getFrameRect(), farFrame = farPart->getFrameRect();
	// The separator's own room between the parts; none when it lies beneath one of them.
	const int64 gap = separator ? std::max<int64>(0, int64(axis.nearOf(farFrame)) - axis.farOf(nearFrame)) : 0;
	const int64 wanted = std::max<int64>(0, axis.extentOf(rect));
	const int64 cross = std::max<int64>(0, axis.crossOf(rect));
	int64 extents[2] = {axis.extentOf(nearFrame), axis.extentOf(farFrame)};
	// The part that stretches with the view takes the change, as the separator attached them.
	const bool nearStretches = ((style & kInvert) != 0) != !isExtensionBefore();
	// Without kInvert this is the base view. It refers into the array, so the next line changes
	// that: with a request of 500 and parts of 100 and 300 around a gap of 5, 95 is added to the
	// stretching part.
	int64& stretching = extents[nearStretches ? 0 : 1];
	stretching += wanted - (extents[0] + gap + extents[1]);
	bool unchanged = true;
	if(stretching < 0)
	{
		// No negative part: the proposal grows instead.
		stretching = 0;
		unchanged = false;
	}
	Rect parts[3] = {axis.make(0, extents[0], cross), axis.make(extents[0], gap, cross),
	                 axis.make(extents[0] + gap, extents[1], cross)};
	UView* views[3] = {nearPart, gap > 0 ? separator : nullptr, farPart};
	int64 along = 0, across = 0;
	for(int32 i = 0; i < 3; i++)
	{
		if(views[i] && !views[i]->constrainRect(parts[i]))
			unchanged = false;
		// The separator keeps its thickness whatever it answers.
		along += i == 1 ? gap : std::max<int64>(0, axis.extentOf(parts[i]));
		if(views[i])
			across = std::max(across, axis.crossOf(parts[i]));
	}
	const Rect proposed = rect;
	const Rect united = axis.make(0, along, across);
	// The corner of the proposal stays; its size becomes what the parts accepted together. The
	// answer is true if no part objected and the size came out the same.
	rect.right = saturateInt32(int64(rect.left) + united.getWidth());
	rect.bottom = saturateInt32(int64(rect.top) + united.getHeight());
	return unchanged && rect == proposed;
}

bool UExtensibleView::constrainParts(UView* extension, Rect& baseRect, Rect& extensionRect, Rect& needed)
{
	using namespace UExtensibleViewDetail;
	const PartAxis axis{isHorizontal()};
	// The separator will take its thickness out of the extension: check what is left of it.
	const int32 taken = (style & kSeparator) && !(style & kSeparatorBeneathExtension) ? separatorThickness : 0;
	Rect base = baseRect, extended = extensionRect;
	// The thickness is taken off for the check and added again below, since createSeparator has
	// not run yet.
	axis.setFar(extended, std::max<int64>(axis.nearOf(extended), int64(axis.farOf(extended)) - taken));
	const int64 baseExtent = axis.extentOf(base), extendedExtent = axis.extentOf(extended);
	const bool baseAccepted = baseView->constrainRect(base);
	const bool extensionAccepted = extension->constrainRect(extended);
	// When one part moved its limit, the other takes up the difference along the axis.
	if(baseAccepted != extensionAccepted)
	{
		// If the extension was offered 100 but insists on 130, the change is 30 and a 200 wide
		// base view is tried again at 170. If both or neither objected, there is no such exchange.
		Rect& other = baseAccepted ? base : extended;
		const int64 change = baseAccepted ? axis.extentOf(extended) - extendedExtent : axis.extentOf(base) - baseExtent;
		axis.setFar(other, std::max<int64>(axis.nearOf(other), int64(axis.farOf(other)) - change));
		(baseAccepted ? baseView : extension)->constrainRect(other);
	}
	axis.setFar(extended, int64(axis.farOf(extended)) + taken);
	makeAdjacent(base, extended);
	baseRect = base;
	extensionRect = extended;
	needed = unionOf(base, extended);
	return baseAccepted && extensionAccepted;
}

bool UExtensibleView::fitParts(const Rect& present, Rect& wanted, Rect& baseRect, Rect& extensionRect)
{
	using namespace UExtensibleViewDetail;
	UView* extension = findExtension();
	if(!extension || !baseView)
		return UView::constrainRect(wanted);
	const Rect asked = wanted;
	const PartAxis axis{isHorizontal()};
	UView* first = (style & kInvert) ? extension : baseView;
	UView* second = first == baseView ? extension : baseView;
	// Along the axis each part gives up what its limits let it and the second part is asked
	// for the rest; across it both parts span the view, so each takes the whole change.
	int64 along = axis.extentOf(present) - axis.extentOf(asked);
	const int64 across = axis.crossOf(present) - axis.crossOf(asked);
	// Each call lowers the amount along the axis by what the part really gave, so the order of the
	// two calls counts. To shrink by 50 with a first part that stops after 30, the second is asked
	// for the remaining 20. A negative amount lets the parts grow.
	auto giveUp = [&](UView* part) {
		const Rect frame = part->getFrameRect();
		Rect rect = frame;
		const int64 dx = axis.horizontal ? along : across, dy = axis.horizontal ? across : along;
		rect.right = saturateInt32(int64(rect.right) - dx);
		rect.bottom = saturateInt32(int64(rect.bottom) - dy);
		clampToEmpty(rect);
		part->constrainRect(rect);
		along -= axis.extentOf(frame) - axis.extentOf(rect);
		return rect;
	};
	const Rect firstRect = giveUp(first);
	const Rect secondRect = giveUp(second);
	baseRect = first == baseView ? firstRect : secondRect;
	extensionRect = first == baseView ? secondRect : firstRect;
	makeAdjacent(baseRect, extensionRect);
	// A part that needs more room across the axis widens both.
	const int64 cross = std::max(axis.crossOf(baseRect), axis.crossOf(extensionRect));
	for(Rect* part : {&baseRect, &extensionRect})
		(axis.horizontal ? part->bottom : part->right) = saturateInt32(int64(axis.horizontal ? part->top : part->left) + cross);
	// No view is moved here; the caller gets both rectangles relative to this view and the
	// corrected outer size at the asked corner.
	wanted = movedTo(unionOf(baseRect, extensionRect), asked.left, asked.top);
	return wanted == asked;
}

// ---- size requests of the parts ----

bool UExtensibleView::setChildRectForResize(UView* child, const Rect& rect, bool invalidate)
{
	using namespace UExtensibleViewDetail;
	UView* extension = findExtension();
	if(!extension || !baseView || (child != baseView && child != extension))
		return UView::setChildRectForResize(child, rect, invalidate);
	const Rect old = child->getFrameRect();
	if(old == rect)
		return true;
	const PartAxis axis{isHorizontal()};
	UView* partner = child == baseView ? extension : baseView;
	const bool childBefore = (child == extension) == isExtensionBefore();
	// The edge the parts share moved by this much; the partner's edge there follows it.
	const int64 moved = childBefore ? int64(axis.farOf(rect)) - axis.farOf(old) : int64(axis.nearOf(rect)) - axis.nearOf(old);
	// With the base view from 0 to 200, the separator to 205 and the extension to 300, a base view
	// grown to 220 has moved the shared edge by 20: the extension then starts at 225 and the
	// separator at 220. The partner shrinks to zero extent at the least.
	Rect other = partner->getFrameRect();
	if(childBefore)
		axis.setNear(other, std::min<int64>(int64(axis.nearOf(other)) + moved, axis.farOf(other)));
	else
		axis.setFar(other, std::max<int64>(int64(axis.farOf(other)) + moved, axis.nearOf(other)));
	USeparatorView* separator = findSeparator();
	Rect line;
	if(separator)
	{
		line = separator->getFrameRect();
		axis.shift(line, moved);
	}
	baseView->setRect(child == baseView ? rect : other, invalidate);
	extension->setRect(child == baseView ? other : rect, invalidate);
	if(separator)
	{
		separator->setRect(line, invalidate);
		if(sizeValue && !movingSeparator)
			sizeValue->setNormalizedValue(float(valueFromSize(extentOf(extension->getFrameRect()))), true);
	}
	return true;
}

bool UExtensibleView::resizeBy(UView* requester, int32& dx, int32& dy)
{
	using namespace UExtensibleViewDetail;
	UView* extension = findExtension();
	const bool alongAxis = isHorizontal() ? dy == 0 : dx == 0;
	if(!extension || !baseView || (requester != baseView && requester != extension) || !alongAxis)
		return UView::resizeBy(requester, dx, dy);
	// Keeps the view alive while the resizing calls run, which might drop other references to it.
	IPtr<UExtensibleView> keep(this);
	const PartAxis axis{isHorizontal()};
	UView* partner = requester == baseView ? extension : baseView;
	const bool partnerBefore = (partner == extension) == isExtensionBefore();

	// The partner gives way first, as far as its limits let it, at the edge the parts share.
	const Rect frame = partner->getFrameRect();
	Rect given = frame;
	given.right = saturateInt32(int64(given.right) - dx);
	given.bottom = saturateInt32(int64(given.bottom) - dy);
	const Rect asked = given;
	const bool clamped = clampToEmpty(given);
	const bool accepted = partner->constrainRect(given) && !clamped && given == asked;
	// Counts what the partner really gave. If 30 is wanted and a 100 wide partner stops at 80, 20
	// is taken and 10 remains in the caller's variable for growing the view.
	const int64 took = axis.extentOf(frame) - axis.extentOf(given);
	(isHorizontal() ? dx : dy) = saturateInt32(int64(isHorizontal() ? dx : dy) - took);
	// The partner was shortened at its far edge. If it lies second, it is shifted so that its
	// outer edge stays: 200 to 300, shortened to 200 to 280, becomes 220 to 300.
	if(!partnerBefore)
		axis.shift(given, int64(axis.farOf(frame)) - axis.farOf(given));
	setChildRectForResize(partner, given, true);
	if(accepted)
		return true;

	// The rest grows the view; the asking part alone stretches. Every path ends with the
	// attachments and the separator's lock as they were.
	USeparatorView* separator = findSeparator();
	AttachmentRestorer restore(requester, partner, separator);
	if(!(style & kInvert))
	{
		// Attached at both ends, the requester takes up the whole growth; partner and separator
		// hold on to the partner's outer side and keep their extent.
		requester->setAttachFlags(requester->getAttachFlags() | axis.sides());
		const uint32 partnerSide = partnerBefore ? axis.nearSide() : axis.farSide();
		partner->setAttachFlags((partner->getAttachFlags() & ~axis.sides()) | partnerSide);
		if(separator)
		{
			separator->setAttachFlags((separator->getAttachFlags() & ~axis.sides()) | partnerSide);
			if((style & kTop) && requester == baseView)
				separator->setFlag(kRectLocked, true);
		}
	}
	UView::resizeBy(requester, dx, dy);
	return true;
}

void UExtensibleView::placeSeparator()
{
	using namespace UExtensibleViewDetail;
	UView* extension = findExtension();
	USeparatorView* separator = findSeparator();
	if(!extension || !separator || !baseView)
		return;
	const PartAxis axis{isHorizontal()};
	const Rect nearFrame = (isExtensionBefore() ? extension : baseView)->getFrameRect();
	const Rect farFrame = (isExtensionBefore() ? baseView : extension)->getFrameRect();
	const int64 cross = axis.crossOf(getClientBounds());
	// What the parts leave between them; lying beneath, the separator takes its thickness out of
	// the base view's edge.
	int64 from = axis.farOf(nearFrame), to = axis.nearOf(farFrame);
	// Touching or overlapping parts leave no room. With an extension from 0 to 100 and a thickness
	// of 5 the separator gets 100 to 105; with an extension that comes second and starts at 300 it
	// gets 295 to 300.
	if(to <= from)
	{
		const int32 thickness = separator->getThickness();
		if(isExtensionBefore())
			to = from + thickness;
		else
			from = to - thickness;
	}
	separator->setRect(axis.make(from, to - from, cross), true);
	if(sizeValue)
	{
		// Both cases give the extension's extent: its far edge if it comes first, else the
		// distance from its near edge to the end of the view, such as 400 - 300 = 100.
		const int64 extent = isExtensionBefore() ? from : extentOf(getClientBounds()) - to;
		sizeValue->setNormalizedValue(float(valueFromSize(saturateInt32(extent))), true);
	}
}

} // namespace Quillmark
