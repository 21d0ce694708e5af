/*
 * Looks up cursor numbers by name and collects the bitmaps of a custom cursor. A bitmap joins the
 * entries only after addBitmap has checked its arguments, interface, pixel size and scale, and a
 * refusal leaves the entries unchanged. They stay in the order of adding, not sorted by scale.
 */
#include "ui/platform/CursorCreatorBase.h"

#include "platform/flatcanvas/IPlatformBitmap.h"

#include <cmath>
#include <cstring>

namespace Quillmark::UI::Platform {

namespace CursorCreatorBaseDetail {

struct CursorName
{
	const char8* name;
	int32 number;
};

constexpr CursorName kCursorNames[] = {
    {"arrow", 0},           {"cross", 1},           {"no", 2},          {"help", 3},
    {"beam", 4},            {"size-horizontal", 5}, {"split-horizontal", 5}, {"size-vertical", 6},
    {"split-vertical", 6},  {"size-nw-se", 7},      {"size-sw-ne", 8},  {"size-all", 9},
    {"wait", 10},           {"copy", 11},           {"pointhand", 12},  {"pencil", 12},
    {"movehand", 13},
};

constexpr double kScaleTolerance = 2.220446049250313e-16;

} // namespace CursorCreatorBaseDetail

int32 standardCursorNumber(const char8* name)
{
	if(name)
		for(const auto& entry : CursorCreatorBaseDetail::kCursorNames)
			if(std::strcmp(entry.name, name) == 0)
				return entry.number;
	return 0;
}

tresult CursorCreatorBase::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IMouseCursorCreator::iid || iid == FUnknown::iid)
		return answer(static_cast<IMouseCursorCreator*>(this), object);
	return refuse(object);
}

tresult CursorCreatorBase::addBitmap(FUnknown* bitmap, double scale)
{
	using CursorCreatorBaseDetail::kScaleTolerance;
	// NaN must stop here: the comparisons below are false for it, so it would pass both the size
	// and the duplicate check.
	if(!bitmap || !std::isfinite(scale) || scale <= 0)
		return ResultInvalidArgument;
	void* object = nullptr;
	if(bitmap->queryInterface(Graphics::IPlatformBitmap::iid, &object) != ResultOk || !object)
		return ResultInvalidArgument;
	auto* platformBitmap = static_cast<Graphics::IPlatformBitmap*>(object);
	double width = 0;
	double height = 0;
	platformBitmap->getPixelSize(width, height);
	// Given back before the checks, so that no return below leaks the queried reference.
	platformBitmap->release();
	// Practically an exact match: width 32 at scale 1.5 needs 48 pixels, and 47 is refused.
	if(std::fabs(width - size.width * scale) > kScaleTolerance || std::fabs(height - size.height * scale) > kScaleTolerance)
		return ResultInvalidArgument;
	// A second bitmap for a scale is refused; the first one stays.
	for(const Entry& entry : entries)
		if(std::fabs(entry.scale - scale) <= kScaleTolerance)
			return ResultInvalidArgument;
	entries.push_back({IPtr<FUnknown>(bitmap), scale});
	return ResultOk;
}

} // namespace Quillmark::UI::Platform
