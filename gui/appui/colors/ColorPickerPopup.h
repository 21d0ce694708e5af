#pragma once
// What a colour picker popup is opened with, and the opening itself: the colour value it edits
// (or the start colour of one it makes), where it appears, which model and components it shows
// and its template.

#include "base/FUnknown.h"
#include "base/Point.h"
#include "graphics/gtk/Color.h"

#include <functional>
#include <optional>
#include <string>

namespace Quillmark {

class UColorValue;

namespace AppUI::Colors::Pickers {

struct Params
{
	// The x that stands for no position wish.
	static constexpr int32 kNoPosition = INT32_MIN + 1;
	// The components shown.
	enum Component : uint8
	{
		kHue = 0x1,
		kSaturation = 0x2,
		kValue = 0x4,
		kAllComponents = kHue | kSaturation | kValue
	};
	// The models.
	static constexpr uint8 kHsvModel = 2;
	static constexpr uint8 kLabModel = 3;

	Params();
	~Params();
	Params(const Params& other);
	Params& operator=(const Params& other);

	// A colour that is not 0 becomes the colour of a new private colour value when no value is
	// set yet; otherwise nothing changes.
	void setColor(const GTK::Color& start);
	// The colour goes back to 0.
	void setValue(IPtr<UColorValue> colorValue);

	GTK::Color color;
	// Screen point of the popup's top-left corner.
	Point position;
	// 1 the selector, 2 the adjuster, 0 neither.
	uint8 style = 0;
	uint8 components = kAllComponents;
	// Another kind than the two models makes the null model.
	uint8 modelKind = 0;
	IPtr<UColorValue> source;
	// Empty for the style's own template.
	std::string templateName;
};

using ResultFunction = std::function<void(std::optional<GTK::Color>)>;

// True when a picker window opened. The result function hears the window's closing once: with
// the current colour after an accept, without one after any other close. Without a window it
// is never called.
bool runPopup(const Params& params, ResultFunction onResult);

} // namespace AppUI::Colors::Pickers

} // namespace Quillmark
