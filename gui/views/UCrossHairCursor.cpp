/*
 * Draws a cross hair in a view from a horizontal and a vertical line object, and keeps the global
 * preference for its look. A cursor works with its own copies of width, colour, outline and hide
 * flags, which applyPreferences takes from that preference or from built-in defaults. Moving,
 * showing and hiding all lead to updateLines, which gets the areas from getLineRects and hands
 * them to the line objects. An empty area is how a line is hidden. The static functions reach the
 * one shared preference, which exists only after makePreference has run with a preference manager
 * present.
 */
#include "gui/views/UCrossHairCursor.h"

#include "base/OneTimeProcedure.h"
#include "components/FDefaultPool.h"
#include "core/Geometry.h"
#include "graphics/gtk/Color.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/views/CrossHairPreference.h"
#include "gui/views/ICursorLine.h"

#include <cmath>
#include <limits>

namespace Quillmark {

namespace UCrossHairCursorDetail {

constexpr const char8* kPreferenceName = "UCrossHairCursorVer2";
constexpr const char8* kLegacyGroup = "UCrossHairCursor";
constexpr uint32 kAlpha = 0xE6000000;

uint32 withCrossHairAlpha(uint32 color)
{
	// Keeps red, green and blue and replaces the alpha: 0xFF102030 becomes 0xE6102030, about 90
	// percent opaque.
	return (color & 0x00FFFFFF) | kAlpha;
}

Core::ReferencePtr<CrossHairPreference>& globalPreference()
{
	// A static inside the function is built on first use, so callers do not depend on the
	// initialisation order of other globals.
	static Core::ReferencePtr<CrossHairPreference> preference;
	return preference;
}

void releaseGlobalPreference()
{
	globalPreference().reset();
}

const OneTimeProcedure gReleaseProcedure(&releaseGlobalPreference, "UCrossHairCursor", 50);

// Edges of the line area are cut toward zero; areas beyond the integer range are held to it.
int32 edge(double value)
{
	// Converting a non-finite or out-of-range double to an integer is undefined, so both cases are
	// dealt with before the cast. 3e9 becomes 2147483647, and -2.7 becomes -2.
	if(!std::isfinite(value))
		return 0;
	return int32(std::clamp(std::trunc(value), double(std::numeric_limits<int32>::min()),
	                        double(std::numeric_limits<int32>::max())));
}

Geometry::Rect toLineRect(const Rect& rect)
{
	// Changes from edges to origin and size: left 10, top 20, right 13, bottom 50 becomes origin
	// (10, 20) with size 3 by 30.
	return {{double(rect.left), double(rect.top)}, {double(rect.getWidth()), double(rect.getHeight())}};
}

// What older versions stored: the first form is migrated once and then removed from the pool;
// the second only gave the colour.
std::optional<CrossHairAppearance> readLegacyAppearance(FDefaultPool& pool)
{
	if(FDefaults* group = pool.findDefaults(kLegacyGroup))
	{
		int32 mask = 0;
		int32 color = 0;
		int32 vertical = 0;
		int32 horizontal = 0;
		// All entries are read before the group is removed from the pool, since the pointer must
		// not be used afterwards.
		const bool hasMask = group->getInt("Mask Width", mask);
		group->getInt("Line Color", color);
		const bool hasVertical = group->getInt(CrossHairPreference::kShowVerticalKey, vertical);
		const bool hasHorizontal = group->getInt(CrossHairPreference::kShowHorizontalKey, horizontal);
		pool.removeDefaults(kLegacyGroup);
		CrossHairAppearance appearance;
		appearance.color = uint32(color);
		// One stored number carries both width and outline: 1 is a plain line of width 1, while 2
		// and 3 are those widths with an outline. Anything else gives width 0 and no outline.
		appearance.lineWidth = hasMask && mask >= 1 && mask <= 3 ? mask : 0;
		appearance.outlineEnabled = hasMask && (mask == 2 || mask == 3);
		// A missing entry counts as shown for the vertical line but as hidden for the horizontal
		// one.
		appearance.showVertical = !hasVertical || vertical != 0;
		appearance.showHorizontal = hasHorizontal && horizontal != 0;
		return appearance;
	}
	int32 color = 0;
	// This group is found under the current preference name and is left in the pool, unlike the
	// one above.
	if(FDefaults* group = pool.findDefaults(kPreferenceName); group && group->getInt(CursorLinePreference::kColorKey, color))
		return CrossHairAppearance{uint32(color), 0, false, true, false};
	return std::nullopt;
}

} // namespace UCrossHairCursorDetail

uint32 UCrossHairCursor::defaultColor()
{
	// Worked out once: white with the cross hair's alpha, 0xE6FFFFFF.
	static const uint32 color = UCrossHairCursorDetail::withCrossHairAlpha(GTK::Color(GTK::kWhiteColor).toARGB());
	return color;
}

UCrossHairCursor::UCrossHairCursor(UView& view, int32 hideFlags) : hideFlags(hideFlags)
{
	ICursorLineFactory* factory = getCursorLineFactory();
	// The factory may return no line, which is why each later use tests the pointer.
	horizontalLine.reset(factory->createLine(ICursorLine::kHorizontal));
	verticalLine.reset(factory->createLine(ICursorLine::kVertical));
	for(ICursorLine* line : {horizontalLine.get(), verticalLine.get()})
		if(line)
			line->show(view, true);
}

UCrossHairCursor::~UCrossHairCursor()
{
	verticalLine.reset();
	horizontalLine.reset();
}

void UCrossHairCursor::applyPreferences()
{
	// Flags are only added here, so a line hidden through the constructor's argument stays hidden
	// whatever the preference says. Without a preference only the vertical line can appear.
	if(getPreference())
	{
		if(!isVerticalLineShown())
			hideFlags |= kNoVerticalLine;
		if(!isHorizontalLineShown())
			hideFlags |= kNoHorizontalLine;
	}
	else
		hideFlags |= kNoHorizontalLine;
	// These copies must be refreshed together with the line objects, because getLineRects computes
	// the areas from the copied width and outline.
	width = getLineWidth();
	color = getLineColor();
	outline = getOutline();
	for(ICursorLine* line : {horizontalLine.get(), verticalLine.get()})
		if(line)
		{
			line->setColor(color);
			line->setLineWidth(double(width));
			line->setOutlineEnabled(outline);
		}
}

void UCrossHairCursor::show()
{
	if(isShown())
		return;
	// The flag must change before updateLines, because getLineRects reads it. In hide the same
	// order yields empty areas, which take the lines off the view.
	state |= kShown;
	updateLines(0);
}

void UCrossHairCursor::hide()
{
	if(!isShown())
		return;
	state &= ~kShown;
	updateLines(0);
}

void UCrossHairCursor::setShownFlag(bool shown)
{
	// Changes the flag alone; the line objects keep their areas until the next update.
	if(shown)
		state |= kShown;
	else
		state &= ~kShown;
}

void UCrossHairCursor::moveTo(const Point& point)
{
	if(point == position)
		return;
	// The horizontal line depends only on y and the vertical one only on x. Going from (10, 20) to
	// (30, 20) therefore moves just the vertical line.
	const int32 skip = (point.y == position.y ? kNoHorizontalLine : 0) | (point.x == position.x ? kNoVerticalLine : 0);
	// The position is stored even while the cross hair is hidden, so a later show places it at the
	// latest point.
	position = point;
	if(isShown())
		updateLines(skip | hideFlags);
}

void UCrossHairCursor::getLineRects(Rect& horizontal, Rect& vertical) const
{
	using UCrossHairCursorDetail::edge;
	horizontal = Rect();
	vertical = Rect();
	// The view's bounds come from the vertical line object, so without it both areas stay empty.
	if(!isShown() || !verticalLine)
		return;
	const int32 grown = outline ? 1 : 0;
	// The two parts add up to the width plus one pixel of outline on each side. Width 1 without
	// outline covers y to y + 1; width 3 with outline has lo 2 and hi 3, five pixels in all.
	const int32 lo = width / 2 + grown;
	const int32 hi = (width + 1) / 2 + grown;
	const Geometry::Rect area = verticalLine->getViewBounds();
	if(!(hideFlags & kNoHorizontalLine))
		horizontal = Rect(edge(area.left()), position.y - lo, edge(area.right()), position.y + hi);
	if(!(hideFlags & kNoVerticalLine))
		vertical = Rect(position.x - lo, edge(area.top()), position.x + hi, edge(area.bottom()));
}

void UCrossHairCursor::updateLines(int32 skip)
{
	Rect horizontal;
	Rect vertical;
	getLineRects(horizontal, vertical);
	// A skipped line keeps its last area. Show and hide pass 0, so that a line with a hide flag is
	// also given its empty area.
	if(!(skip & kNoHorizontalLine) && horizontalLine)
		horizontalLine->setPosition(UCrossHairCursorDetail::toLineRect(horizontal));
	if(!(skip & kNoVerticalLine) && verticalLine)
		verticalLine->setPosition(UCrossHairCursorDetail::toLineRect(vertical));
}

void UCrossHairCursor::draw(const Rect& update)
{
	Rect horizontal;
	Rect vertical;
	getLineRects(horizontal, vertical);
	const Geometry::Rect area = UCrossHairCursorDetail::toLineRect(update);
	if(horizontalLine)
		horizontalLine->draw(UCrossHairCursorDetail::toLineRect(horizontal), area);
	if(verticalLine)
		verticalLine->draw(UCrossHairCursorDetail::toLineRect(vertical), area);
}

// ---- the global preference ----

void UCrossHairCursor::makePreference(const Preferences::Path& path, std::optional<uint32> color)
{
	using namespace UCrossHairCursorDetail;
	// Without a manager nothing is created, and an earlier preference stays in place.
	if(!Preferences::getManager())
		return;
	// The alpha of a colour passed in is replaced as well, so the line is equally translucent for
	// every choice.
	const uint32 lineColor = color ? withCrossHairAlpha(*color) : defaultColor();
	CrossHairAppearance shown;
	shown.showVertical = true;
	shown.showHorizontal = false;
	auto made = Core::ReferencePtr<CrossHairPreference>::adopt(
	    new CrossHairPreference(kPreferenceName, path, CursorLineAppearance{lineColor, 1, false}, shown));
	// The reader is attached before the preference becomes reachable through getPreference. The
	// assignment below then drops the reference to any preceding one.
	made->setLegacyReader(&readLegacyAppearance);
	globalPreference() = std::move(made);
}

CrossHairPreference* UCrossHairCursor::getPreference()
{
	return UCrossHairCursorDetail::globalPreference().get();
}

void UCrossHairCursor::releasePreference()
{
	UCrossHairCursorDetail::releaseGlobalPreference();
}

bool UCrossHairCursor::isVerticalLineShown()
{
	CrossHairPreference* preference = getPreference();
	// The fallbacks in these getters match the defaults given in makePreference: vertical shown,
	// horizontal hidden, width 1, no outline.
	return preference ? preference->isVerticalLineShown() : true;
}

bool UCrossHairCursor::isHorizontalLineShown()
{
	CrossHairPreference* preference = getPreference();
	return preference ? preference->isHorizontalLineShown() : false;
}

int32 UCrossHairCursor::getLineWidth()
{
	CrossHairPreference* preference = getPreference();
	return preference ? preference->getLineWidth() : 1;
}

uint32 UCrossHairCursor::getLineColor()
{
	CrossHairPreference* preference = getPreference();
	return preference ? preference->getLineColor() : defaultColor();
}

bool UCrossHairCursor::getOutline()
{
	CrossHairPreference* preference = getPreference();
	return preference ? preference->isOutlineEnabled() : false;
}

bool UCrossHairCursor::setVerticalLineShown(bool state)
{
	CrossHairPreference* preference = getPreference();
	// Without a preference nothing is stored, and the caller gets its own argument back.
	return preference ? preference->setVerticalLineShown(state) : state;
}

bool UCrossHairCursor::setHorizontalLineShown(bool state)
{
	CrossHairPreference* preference = getPreference();
	return preference ? preference->setHorizontalLineShown(state) : state;
}

} // namespace Quillmark
