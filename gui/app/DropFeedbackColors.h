#pragma once
// The four frame colours of drag-and-drop feedback, read once from the scheme current at the
// first use. A colour the scheme does not name stays empty, and the caller's fallback is used.

#include "graphics/gtk/Color.h"

namespace Quillmark {

class UScheme;

struct DropFeedbackColors
{
	// All components 0: not set.
	GTK::Color valid{0, 0, 0, 0};
	GTK::Color invalid{0, 0, 0, 0};
	GTK::Color seeker{0, 0, 0, 0};
	GTK::Color source{0, 0, 0, 0};

	// Loaded on the first call; later scheme changes are not seen.
	static const DropFeedbackColors& get();
	// The colours a scheme names ("frame.dropvalid", "frame.dropinvalid", "frame.dropseeker",
	// "frame.dropsource"); all empty without a scheme.
	static DropFeedbackColors load(const UScheme* scheme);
	// Set when any component is above 255.
	static bool isSet(const GTK::Color& color);

	static GTK::Color validColor(const GTK::Color& fallback) { return pick(get().valid, fallback); }
	static GTK::Color invalidColor(const GTK::Color& fallback) { return pick(get().invalid, fallback); }
	static GTK::Color seekerColor(const GTK::Color& fallback) { return pick(get().seeker, fallback); }
	static GTK::Color sourceColor(const GTK::Color& fallback) { return pick(get().source, fallback); }
	static GTK::Color pick(const GTK::Color& stored, const GTK::Color& fallback)
	{
		return isSet(stored) ? stored : fallback;
	}
};

} // namespace Quillmark
