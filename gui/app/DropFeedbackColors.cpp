/*
 * Loads the four feedback colours from the current scheme into a function-local static, so the
 * lookup runs once, and tells colours that were found from the all-zero start value by their
 * component range.
 */
#include "gui/app/DropFeedbackColors.h"

#include "gui/view/UScheme.h"

namespace Quillmark {

const DropFeedbackColors& DropFeedbackColors::get()
{
	static const DropFeedbackColors colors = load(UScheme::getCurrent(nullptr));
	return colors;
}

DropFeedbackColors DropFeedbackColors::load(const UScheme* scheme)
{
	DropFeedbackColors colors;
	if(!scheme)
		return colors;
	// findNamedColor leaves the colour alone for a name the scheme lacks.
	scheme->findNamedColor("frame.dropvalid", colors.valid);
	scheme->findNamedColor("frame.dropinvalid", colors.invalid);
	scheme->findNamedColor("frame.dropseeker", colors.seeker);
	scheme->findNamedColor("frame.dropsource", colors.source);
	return colors;
}

// Black still counts as set through its alpha: {0, 0, 0, 65535} passes.
bool DropFeedbackColors::isSet(const GTK::Color& color)
{
	return color.red > 255 || color.green > 255 || color.blue > 255 || color.alpha > 255;
}

} // namespace Quillmark
