#pragma once
// What the view inspector shows of each view: its class name and, after it, the text of the
// first registered description provider that recognises the view.

#include "core/String.h"

#include <string>

namespace Quillmark {

class UView;

class UViewTreeInformer
{
public:
	// True when the provider recognises the view; the text may stay empty.
	using DescriptionProvider = bool (*)(UView* view, Core::String& text);

	// Providers are asked in the order they were added.
	static void addDescriptionProvider(DescriptionProvider provider);
	static void removeDescriptionProvider(DescriptionProvider provider);
	static int32_t countDescriptionProviders();
	// The text of the first provider answering true; false when none does.
	static bool describeView(UView* view, Core::String& text);
	// The class name, then " | " and the description when there is a non-empty one.
	static std::string makeViewLabel(UView* view);
};

} // namespace Quillmark
