// A window's attribute set (position, size, display state, menu, opacity, sub-views) and the
// per-type defaults it keeps in the settings pool. Both are outside data: a value of the wrong
// kind or out of range counts as absent.

#include "archive/FAttributes.h"
#include "base/CmPoint.h"
#include "base/CmRect.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "components/FDefaultPool.h"
#include "components/FGlobalDefaultPool.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/IController.h"
#include "gui/window/IViewStorage.h"
#include "gui/window/UWindow.h"
#include "ui/platform/IWindowPeer.h"

#include <cmath>
#include <limits>

namespace Quillmark {

namespace UWindowAttributesDetail {

// Upper bound that clampLines applies to counts from attributes and settings alike: 40 becomes 16
// and -3 becomes 0.
constexpr int32 kMaxMenubarLines = 16;

// Returns the pointer by reference, so setDefaultPool can assign through the call and
// getDefaultPool can read it. The pool is not owned here.
FDefaultPool*& installedPool()
{
	static FDefaultPool* pool = nullptr;
	return pool;
}

bool fitsInt32(int64 value)
{
	return value >= std::numeric_limits<int32>::min() && value <= std::numeric_limits<int32>::max();
}

// A stored point: both coordinates present and integers.
bool readWidePoint(FAttributes& attributes, const char8* name, int64& x, int64& y)
{
	// Reading 64-bit values lets each caller judge the range before narrowing. x may already be
	// written when "V" is missing, so the outputs count only when this returns true.
	FAttributes* tree = attributes.getAttributes(name);
	return tree && tree->getInt64("H", x) && tree->getInt64("V", y);
}

// A position saturates at the int32 range.
bool readPosition(FAttributes& attributes, const char8* name, Point& point)
{
	int64 x = 0, y = 0;
	if(!readWidePoint(attributes, name, x, y))
		return false;
	// An out-of-range coordinate is still a usable hint, so 3000000000 becomes 2147483647 instead
	// of dropping the point.
	point = {saturateInt32(x), saturateInt32(y)};
	return true;
}

// A size with a negative extent or beyond the int32 range counts as absent.
bool readSize(FAttributes& attributes, const char8* name, Point& size)
{
	int64 x = 0, y = 0;
	// Unlike a position, a bad size is refused rather than clamped, and the caller's size stays
	// untouched. A zero extent passes.
	if(!readWidePoint(attributes, name, x, y) || x < 0 || y < 0 || !fitsInt32(x) || !fitsInt32(y))
		return false;
	size = {int32(x), int32(y)};
	return true;
}

// The edges can fit while the extent does not: left -2000000000 and right 2000000000 give a width
// of 4000000000. The subtraction is done in 64 bits, and only after each edge has passed, so it
// cannot overflow itself.
bool validRect(int64 left, int64 top, int64 right, int64 bottom)
{
	return fitsInt32(left) && fitsInt32(top) && fitsInt32(right) && fitsInt32(bottom) && right >= left &&
	       bottom >= top && fitsInt32(right - left) && fitsInt32(bottom - top);
}

// All four edges must be present and form a valid rectangle; otherwise rect keeps its old value.
bool readRect(FAttributes& attributes, const char8* name, Rect& rect)
{
	FAttributes* tree = attributes.getAttributes(name);
	int64 left = 0, top = 0, right = 0, bottom = 0;
	if(!tree || !tree->getInt64("L", left) || !tree->getInt64("T", top) || !tree->getInt64("R", right) ||
	   !tree->getInt64("B", bottom) || !validRect(left, top, right, bottom))
		return false;
	rect = {int32(left), int32(top), int32(right), int32(bottom)};
	return true;
}

bool readSettingSize(FDefaults* group, const char8* name, Point& size)
{
	// The point is copied out by value, so the caller holds no pointer to the stored one.
	Point* stored = getCmPointSetting(group, name);
	if(!stored || stored->x < 0 || stored->y < 0)
		return false;
	size = *stored;
	return true;
}

bool readSettingRect(FDefaults* group, const char8* name, Rect& rect)
{
	Rect* stored = getCmRectSetting(group, name);
	if(!stored || !validRect(stored->left, stored->top, stored->right, stored->bottom))
		return false;
	rect = *stored;
	return true;
}

// Opacity is clamped to 0..1; what is not a number is absent.
bool clampOpacity(double value, float& opacity)
{
	// NaN compares false with both bounds, so std::clamp would hand it through unchanged.
	// Infinities need no such test: they clamp to 0 or 1.
	if(std::isnan(value))
		return false;
	opacity = float(std::clamp(value, 0.0, 1.0));
	return true;
}

int32 clampLines(int64 value)
{
	// Clamping in 64 bits before the cast matters: 4294967297 gives 16, where casting first would
	// wrap it to 1.
	return int32(std::clamp<int64>(value, 0, kMaxMenubarLines));
}

// Asks the window for an optional interface. The reference added by the query passes to the
// returned pointer, which releases it at scope end. The result is empty for a null window or an
// unsupported interface, so callers test it before use.
template <class Face>
IPtr<Face> faceOf(UI::Platform::IWindow* window)
{
	void* face = nullptr;
	if(!window || window->queryInterface(Face::iid, &face) != ResultOk || !face)
		return {};
	return owned(static_cast<Face*>(face));
}

// The result is borrowed: callers use it while the controller lives and must not release it.
IViewStorage* viewStorageOf(IController* controller)
{
	void* face = nullptr;
	if(!controller || controller->queryInterface(IViewStorage::iid, &face) != ResultOk || !face)
		return nullptr;
	auto* storage = static_cast<IViewStorage*>(face);
	// The controller keeps it alive; the reference the query added goes back at once.
	storage->release();
	return storage;
}

bool defersMaximizing()
{
	// With no desktop the answer is false, and restoreAttributes then maximizes at once.
	UDesktop* desktop = UDesktop::getInstance();
	return desktop && desktop->defersMaximizing();
}

// The section of a window type, fetched once per call on first need.
class Section
{
public:
	// Keeps a reference to the window, so it must not outlive it. The type name is not resolved
	// until the first get.
	Section(UWindow& window, int32 version) : window(window), version(version) {}
	FDefaults* get(bool create)
	{
		// A section once found is reused. A miss without create is remembered, but a call with
		// create looks again, and does so each time while the result stays null.
		if(!fetched || (!group && create))
		{
			fetched = true;
			FDefaultPool* pool = UWindow::getDefaultPool();
			const std::string& name = window.getWindowTypeName();
			// Null when there is no pool or no type name, so a caller has to test the result.
			group = pool && !name.empty() ? pool->getDefaults(name.c_str(), version, create) : nullptr;
		}
		return group;
	}

private:
	UWindow& window;
	int32 version;
	FDefaults* group = nullptr;
	bool fetched = false;
};

} // namespace UWindowAttributesDetail

// ---- the settings pool ----

FDefaultPool* UWindow::getDefaultPool()
{
	// An installed pool takes precedence; the global one is the fallback until it is closed. After
	// that the result is null, which callers must expect.
	if(FDefaultPool* pool = UWindowAttributesDetail::installedPool())
		return pool;
	FGlobalDefaultPool& global = FGlobalDefaultPool::instance();
	return global.isClosed() ? nullptr : &global;
}

// Passing null goes back to the global pool. An installed pool has to stay alive until it is
// replaced.
void UWindow::setDefaultPool(FDefaultPool* pool)
{
	UWindowAttributesDetail::installedPool() = pool;
}

// ---- attribute sets ----

bool UWindow::getPlacement(Rect& rect) const
{
	// The flag is set from the last placement read by restoreAttributes or readDefaults. While it
	// is false, rect is left untouched.
	if(!attrState.placementValid)
		return false;
	rect = attrState.placement;
	return true;
}

bool UWindow::storeAttributes(FAttributes& attributes)
{
	using namespace UWindowAttributesDetail;
	if(hasWindowFlag(kNoAttributes))
		return true;
	// Holds a reference for the whole call, since the platform, view and controller calls below
	// could drop the last other one.
	IPtr<UWindow> keep(this);
	UI::Platform::IWindow* platform = getPlatformWindow();
	auto placementFace = faceOf<UI::Platform::IWindowPlacement>(platform);
	auto menuFace = faceOf<UI::Platform::IWindowMenuBar>(platform);
	if(getWindowType() == kDocumentWindow && getDisplayState() == 2 && placementFace)
	{
		double x = 0, y = 0, width = 0, height = 0;
		// The far corner is truncated, not the extent: x 10.6 and width 100.6 give left 10 and
		// right 111, so a stored width of 101.
		if(placementFace->getNormalFrame(x, y, width, height))
			writeRectAttributes(attributes, "Placement",
			                    Rect(Binding::truncateToInt32(x), Binding::truncateToInt32(y), Binding::truncateToInt32(x + width),
			                         Binding::truncateToInt32(y + height)));
	}
	// The stored value is the inverse of the query: a shown menu gives 0.
	if(hasWindowFlag(kHasWindowMenu) && menuFace)
		attributes.setInt64("MenuHidden", menuFace->isMenuShown() ? 0 : 1);
	if(menuFace)
		attributes.setInt64("MenubarLines", menuFace->getMenuBarLines());
	writePointAttributes(attributes, "Position", getPosition());
	if(hasStyle(kStyleSizable))
		writePointAttributes(attributes, "Size", getSize());
	// The two state entries are written only when they apply; restoreAttributes reads a missing
	// one as 0.
	if(getDisplayState() == 1)
		attributes.setInt64("Minimized", 1);
	if(getDisplayState() == 2)
		attributes.setInt64("Maximized", 1);
	if(hasStyle(kStyleTransparent) && hasStyle(kStyleMenu))
		attributes.setFloat("Opacity", getOpacity());
	// restoreAttributesIfCurrent compares this number before it accepts a set.
	attributes.setInt64("AttrDefaultVersion", attrState.defaultVersion);
	if(hasStyle(kStyleRememberViews))
		storeViewTreeState(attributes);
	// The controller comes last, so the window's own values are already in the set it receives.
	if(IViewStorage* storage = viewStorageOf(getController()))
		storage->storeWindowAttributes(this, &attributes);
	return true;
}

bool UWindow::restoreAttributes(FAttributes& attributes)
{
	using namespace UWindowAttributesDetail;
	IPtr<UWindow> keep(this);
	auto menuFace = faceOf<UI::Platform::IWindowMenuBar>(getPlatformWindow());
	if(menuFace)
	{
		// A set without "MenuHidden" leaves this false, which shows the menu.
		bool hidden = false;
		attributes.getBool("MenuHidden", hidden);
		menuFace->setMenuHidden(hidden);
	}
	int64 lines = 0;
	if(attributes.getInt64("MenubarLines", lines))
		attrState.menubarLines = clampLines(lines);
	// Runs even if the attribute was missing, so the platform window gets the count kept from
	// before.
	if(menuFace)
		menuFace->setMenuBarLines(attrState.menubarLines);

	if(hasStyle(kStyleMaximize))
	{
		int64 maximized = 0;
		attributes.getInt64("Maximized", maximized);
		if(maximized != 0)
		{
			Rect placement;
			// A missing or invalid rectangle clears the flag, so getPlacement stops reporting an
			// older placement even though the old value stays in attrState.
			attrState.placementValid = readRect(attributes, "Placement", placement);
			if(attrState.placementValid)
				attrState.placement = placement;
			// When the desktop defers maximizing, the request is recorded as a flag and a window
			// already maximized returns to state 0. Otherwise the state is applied now, unless it
			// is already 2.
			if(defersMaximizing())
			{
				setWindowFlag(kMaximizePending, true);
				if(getDisplayState() == 2)
					applyWindowState(0);
			}
			else if(getDisplayState() != 2)
				applyWindowState(2);
		}
		else if(getDisplayState() == 2)
			applyWindowState(0);
	}
	if(hasStyle(kStyleMinimize))
	{
		int64 minimized = 0;
		attributes.getInt64("Minimized", minimized);
		// Compares two yes/no answers and acts only where they differ. With a stored 0 and a
		// current state of 2 both are false, so a window maximized above is not reset here.
		if((minimized != 0) != (getDisplayState() == 1))
			applyWindowState(minimized != 0 ? 1 : 0);
	}
	// Must follow the state changes, because it checks the display state they leave behind.
	restorePositionAndSize(attributes);
	if(hasStyle(kStyleTransparent) && hasStyle(kStyleMenu))
	{
		double value = 1.0;
		float opacity = 1.0f;
		// A missing or NaN value leaves the current opacity alone; it does not reset it to 1.
		if(attributes.getFloat("Opacity", value) && clampOpacity(value, opacity))
			setOpacity(opacity);
	}
	if(hasStyle(kStyleRememberViews))
		restoreViewTreeState(attributes);
	if(IViewStorage* storage = viewStorageOf(getController()))
		storage->restoreWindowAttributes(this, &attributes);
	return true;
}

bool UWindow::restoreAttributesIfCurrent(FAttributes& attributes)
{
	// A set without a version counts as version 0, so it is accepted only while defaultVersion is
	// also 0.
	int64 version = 0;
	attributes.getInt64("AttrDefaultVersion", version);
	if(version != attrState.defaultVersion)
		return false;
	return restoreAttributes(attributes);
}

bool UWindow::storePositionAndSize(FAttributes& attributes)
{
	writePointAttributes(attributes, "Position", getPosition());
	if(hasStyle(kStyleSizable))
		writePointAttributes(attributes, "Size", getSize());
	return true;
}

bool UWindow::restorePositionAndSize(FAttributes& attributes)
{
	using namespace UWindowAttributesDetail;
	// A minimized or maximized realised window keeps its frame.
	if(!isOpen() && getDisplayState() != 0 && getPlatformWindow())
		return true;
	// Position and size are independent: either can be applied when the other is absent. The
	// method returns true even if neither was.
	Point position;
	if(readPosition(attributes, "Position", position))
		setPosition(position);
	Point size;
	if(hasStyle(kStyleSizable) && readSize(attributes, "Size", size))
		setSize(size);
	return true;
}

// ---- per-type defaults ----

const std::string& UWindow::getWindowTypeName()
{
	// The name is fixed by the first call and kept, so later changes of content do not move the
	// window to another section. reapplyDefaults can replace it.
	if(attrState.typeName.empty())
	{
		// A sole child derived from UBaseView lends its class name. For a plain UBaseView that
		// name would say little, so the controller's class is used. In other cases, such as two
		// children, the window's own class name serves.
		UView* content = getChildCount() == 1 ? getChild(0) : nullptr;
		if(content && content->isTypeOf("UBaseView", true) && !content->isA("UBaseView"))
			attrState.typeName = content->isA();
		else if(content && content->isA("UBaseView"))
		{
			if(auto* object = dynamic_cast<CmObject*>(getController()))
				attrState.typeName = object->isA();
		}
		if(attrState.typeName.empty())
			attrState.typeName = isA();
	}
	return attrState.typeName;
}

// Applies size, monitor, opacity, menu and views directly, but passes location, centring and
// maximizing back in the record for the caller to act on.
void UWindow::readDefaults(OpenRecord& record)
{
	using namespace UWindowAttributesDetail;
	IPtr<UWindow> keep(this);
	Section section(*this, attrState.defaultVersion);
	UI::Platform::IWindow* platform = getPlatformWindow();
	auto menuFace = faceOf<UI::Platform::IWindowMenuBar>(platform);
	// Taken before the flag is set at the end. On a repeated call only the menu settings are
	// applied again.
	const bool applied = hasAppliedDefaults();
	int32 value = 0;
	if(hasWindowFlag(kHasWindowMenu) && menuFace)
	{
		FDefaults* group = section.get(true);
		// A missing section or entry makes the expression false, which shows the menu.
		menuFace->setMenuHidden(group && group->getInt("HiddenMenu", value) && value > 0);
	}
	if(menuFace)
		if(FDefaults* group = section.get(true); group && group->getInt("MenubarLines", value))
		{
			attrState.menubarLines = clampLines(value);
			menuFace->setMenuBarLines(attrState.menubarLines);
		}
	FDefaults* group = section.get(true);
	if(getWindowType() != kFullScreenWindow)
	{
		Point size;
		if(hasStyle(kStyleRememberSize) && !applied && readSettingSize(group, "Size", size))
			setSize(size);
		if(!applied)
		{
			// A stored location wins; "centerOnCreate" is looked at only when there is none or the
			// style does not ask for one.
			Point* location = hasStyle(kStyleRememberPos) ? getCmPointSetting(group, "Location") : nullptr;
			if(location)
			{
				record.location = *location;
				record.hasLocation = true;
			}
			else if(FStringIDAttribute* center = find("centerOnCreate"); center && center->getInt() > 0)
				record.centerOnCreate = true;
			if(group && group->getInt("Maximized", value) && value > 0)
				record.maximized = true;
			Rect placement;
			attrState.placementValid = readSettingRect(group, "Placement", placement);
			if(attrState.placementValid)
				attrState.placement = placement;
		}
	}
	else if((hasStyle(kStyleRememberSize) || hasStyle(kStyleRememberPos)) && !applied)
	{
		// An index the monitor table does not know leaves the window where it is.
		if(group && group->getInt("MonitorIndex", value) && value >= 0)
			moveToMonitor(value);
	}
	if(hasStyle(kStyleTransparent) && hasStyle(kStyleMenu) && !applied && group)
	{
		double stored = 1.0;
		float opacity = 1.0f;
		if(group->getFloat("Opacity", stored) && clampOpacity(stored, opacity))
			setOpacity(opacity);
	}
	// The class name given to getObject is what the static_cast relies on, so the two must change
	// together.
	if(hasStyle(kStyleRememberViews) && !applied && hasChildren() && group)
		if(auto* subviews = static_cast<FAttributes*>(group->getObject("Subviews", "FAttributes")))
			record.subviewsRestored = restoreViewTreeState(*subviews);
	// The request is good for one opening. It is removed even if a stored location won, so a later
	// reapplyDefaults does not centre the window.
	remove("centerOnCreate");
	setAppliedDefaults(true);
}

void UWindow::writeDefaults()
{
	using namespace UWindowAttributesDetail;
	IPtr<UWindow> keep(this);
	FDefaultPool* pool = getDefaultPool();
	if(!pool)
		return;
	Section section(*this, attrState.defaultVersion);
	UI::Platform::IWindow* platform = getPlatformWindow();
	auto menuFace = faceOf<UI::Platform::IWindowMenuBar>(platform);
	if(hasWindowFlag(kHasWindowMenu) && menuFace)
		if(FDefaults* group = section.get(true))
			group->setInt("HiddenMenu", menuFace->isMenuShown() ? 0 : 1);
	if(menuFace)
		if(FDefaults* group = section.get(true))
			group->setInt("MenubarLines", menuFace->getMenuBarLines());
	if(hasStyle(kStyleRememberSize) || hasStyle(kStyleRememberPos))
	{
		if(getWindowType() == kFullScreenWindow)
		{
			int32 monitor = getMonitorIndex();
			// A negative index is not stored, which matches the value >= 0 test in readDefaults;
			// an earlier entry stays.
			if(monitor >= 0)
				if(FDefaults* group = section.get(true))
					group->setInt("MonitorIndex", monitor);
		}
		else
		{
			if(hasStyle(kStyleMaximize))
				if(FDefaults* group = section.get(true))
				{
					// wasMaximized counts too, so 1 can be stored while the current state is not
					// 2. If the result is 0, "Placement" is not rewritten.
					bool maximized = getDisplayState() == 2 || wasMaximized;
					group->setInt("Maximized", maximized ? 1 : 0);
					auto placementFace = faceOf<UI::Platform::IWindowPlacement>(platform);
					double x = 0, y = 0, width = 0, height = 0;
					if(maximized && placementFace && placementFace->getNormalFrame(x, y, width, height))
						setCmRectSetting(group, "Placement",
						                 Rect(Binding::truncateToInt32(x), Binding::truncateToInt32(y), Binding::truncateToInt32(x + width),
						                      Binding::truncateToInt32(y + height)));
				}
			if(hasStyle(kStyleRememberSize))
				if(FDefaults* group = section.get(true))
					setCmPointSetting(group, "Size", getSize());
			if(hasStyle(kStyleRememberPos))
				if(FDefaults* group = section.get(true))
					setCmPointSetting(group, "Location", getPosition());
		}
	}
	if(hasStyle(kStyleRememberViews) && hasChildren())
		if(FDefaults* group = section.get(true))
		{
			// The views are stored into a fresh set, so entries from an earlier save do not mix
			// with the current ones.
			IPtr<FAttributes> subviews = owned(new FAttributes);
			storeViewTreeState(*subviews);
			group->setObject("Subviews", subviews);
		}
	if(hasStyle(kStyleTransparent) && hasStyle(kStyleMenu))
		if(FDefaults* group = section.get(true))
			group->setFloat("Opacity", getOpacity());
}

bool UWindow::reapplyDefaults()
{
	IPtr<UWindow> keep(this);
	// A template name replaces the cached type name, so this read and later writeDefaults calls
	// use the template's section.
	if(UBaseView* base = getContentBaseView(); base && !base->getTemplateName().empty())
		attrState.typeName = base->getTemplateName();
	// Must come before readDefaults, which would otherwise skip everything but the menu settings.
	setAppliedDefaults(false);
	// The record is local: of what it collects, only the sub-view result reaches the caller.
	OpenRecord record;
	readDefaults(record);
	return record.subviewsRestored;
}

bool UWindow::getDefaultLocation(Point& location)
{
	if(!hasStyle(kStyleRememberPos))
		return false;
	FDefaultPool* pool = getDefaultPool();
	const std::string& name = getWindowTypeName();
	// Looks the section up without creating it, so a mere query adds nothing to the pool.
	FDefaults* group = pool ? pool->getDefaults(name.c_str(), attrState.defaultVersion, false) : nullptr;
	Point* stored = getCmPointSetting(group, "Location");
	if(!stored)
		return false;
	location = *stored;
	return true;
}

// ---- named sets ----

FAttributes* UWindow::getNamedDefaultAttributes(const char8* name)
{
	FDefaultPool* pool = getDefaultPool();
	if(!pool || !name)
		return nullptr;
	// Named sets share the pool with the window types but are kept under version 0, whatever the
	// window's defaultVersion is.
	FDefaults* group = pool->getDefaults(name, 0, false);
	return group ? static_cast<FAttributes*>(group->getObject("Attributes", "FAttributes")) : nullptr;
}

void UWindow::setNamedDefaultAttributes(const char8* name, FAttributes* attributes)
{
	FDefaultPool* pool = getDefaultPool();
	// Null attributes are ignored, so passing null does not remove a stored set.
	if(!pool || !name || !attributes)
		return;
	if(FDefaults* group = pool->getDefaults(name, 0, true))
		group->setObject("Attributes", attributes);
}

} // namespace Quillmark
