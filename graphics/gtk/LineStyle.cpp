#include "graphics/gtk/LineStyle.h"

namespace Quillmark::GTK {

LineStyle& LineStyle::operator=(const LineStyle& other)
{
	if(this != &other)
	{
		kind = other.kind;
		copyPattern(other);
	}
	return *this;
}

void LineStyle::copyPattern(const LineStyle& other)
{
	if(!other.pattern)
		pattern.reset();
	else if(pattern)
		*pattern = *other.pattern;
	else
		pattern = std::make_unique<DashPattern>(*other.pattern);
}

void LineStyle::setCustom(const DashPattern& record)
{
	kind = kCustom;
	if(pattern)
		*pattern = record;
	else
		pattern = std::make_unique<DashPattern>(record);
}

const DashPattern& LineStyle::getDrawPattern() const
{
	if(kind == kDotted)
		return DashPattern::dotted();
	if(kind == kCustom)
		return getPattern();
	return DashPattern::solid();
}

bool LineStyle::operator==(const LineStyle& other) const
{
	if(kind != other.kind)
		return false;
	if(!pattern || !other.pattern)
		return !pattern && !other.pattern;
	return *pattern == *other.pattern;
}

} // namespace Quillmark::GTK
