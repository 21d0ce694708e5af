#include "gui/views/UISpySettings.h"

#include "base/OneTimeProcedure.h"
#include "base/String.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Quillmark {

namespace UISpySettingsDetail {

const OneTimeProcedure gRegistration(&UISpySettings::registerDefaults, "UISpy", 50);

// One "%d": blanks, then a signed decimal number; the number may not overflow.
bool readNumber(const char8*& at, const char8* end, int64& number)
{
	while(at < end && std::isspace(static_cast<unsigned char>(*at)))
		at++;
	const char8* start = at;
	if(at < end && *at == '+')
		at++;
	auto [next, error] = std::from_chars(at, end, number);
	if(error != std::errc() || (next == at))
	{
		at = start;
		return false;
	}
	at = next;
	return true;
}

} // namespace UISpySettingsDetail

using namespace UISpySettingsDetail;

FDefaults* UISpySettings::getGroup()
{
	return FGlobalDefaultPool::instance().getDefaults(kGroupName, 0, true);
}

bool UISpySettings::registerDefaults()
{
	if(FDefaults* group = getGroup())
	{
		group->setFloatIfAbsent(kOverlayDuration, kDefaultOverlayDuration);
		group->setIntIfAbsent(kMagnifierZoom, kDefaultMagnifierZoom);
	}
	return true;
}

double UISpySettings::getOverlayDuration()
{
	double duration = kDefaultOverlayDuration;
	FDefaults* group = getGroup();
	if(!group || !group->getFloat(kOverlayDuration, duration) || !std::isfinite(duration) || duration < 0 ||
	   duration > kMaxOverlayDuration)
		return kDefaultOverlayDuration;
	return duration;
}

void UISpySettings::setOverlayDuration(double milliseconds)
{
	if(FDefaults* group = getGroup())
		group->setFloat(kOverlayDuration, milliseconds);
}

int32 UISpySettings::getMagnifierZoom()
{
	int32 zoom = kDefaultMagnifierZoom;
	FDefaults* group = getGroup();
	if(!group || !group->getInt(kMagnifierZoom, zoom) || zoom < kMinMagnifierZoom || zoom > kMaxMagnifierZoom)
		return kDefaultMagnifierZoom;
	return zoom;
}

void UISpySettings::setMagnifierZoom(int32 zoom)
{
	if(FDefaults* group = getGroup())
		group->setInt(kMagnifierZoom, zoom);
}

bool UISpySettings::readSetSize(const String& text, Point& size)
{
	const char8* begin = text.text8();
	if(!begin)
		return false;
	const char8* at = begin;
	const char8* end = begin + std::strlen(begin);
	int64 width = 0;
	int64 height = 0;
	if(!readNumber(at, end, width) || at >= end || *at != ',')
		return false;
	at++;
	if(!readNumber(at, end, height))
		return false;
	auto fits = [](int64 n) { return n >= kMinSetSize && n <= kMaxSetSize; };
	if(!fits(width) || !fits(height))
		return false;
	size = Point(int32(width), int32(height));
	return true;
}

} // namespace Quillmark
