#pragma once
// A control that the program makes in code rather than from a skin element. The description is
// written out as a temporary control node, as if a skin had named the type with those
// attributes, and built by the type's creator, so code-made controls follow the skin's rules.
// "scroll-bar" is the one type made directly.

#include "base/FUnknown.h"
#include "base/Rect.h"
#include "base/String.h"
#include "base/Types.h"
#include "gui/commands/GCommand.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark {

class FControlNode;
class UView;

namespace Binding {
class Value;
}

namespace AppUI {

// Each '|'-separated piece, empty ones included: a named colour of the current scheme, else a
// colour text, else 0; packed 0xAARRGGBB.
std::vector<uint32> parseColorList(const char8* text);

struct ControlDesc
{
	explicit ControlDesc(const char8* typeName) : typeName(typeName ? typeName : "") {}

	// The packed colour of a sequencer, respectively spectral, palette index.
	void addGadgetColor(int32 colorId);
	void addWidgetColor(int32 colorId);
	void addSymbolColor(int32 colorId);
	void addGadgetSpectralColor(int32 colorId);
	void addWidgetSpectralColor(int32 colorId);
	void addSymbolSpectralColor(int32 colorId);
	void setGadgetColors(const char8* text) { gadgetColors = parseColorList(text); }
	void setWidgetColors(const char8* text) { widgetColors = parseColorList(text); }
	void setSymbolColors(const char8* text) { symbolColors = parseColorList(text); }

	// Every '|'-separated piece, empty ones included.
	void addSymbols(const char8* text);
	// Nothing when either is null.
	void addProperty(const char8* name, const char8* value);
	// '|' between pieces; nothing for a null or empty text.
	void appendCustomData(const char8* text);
	void appendCustomDraw(const char8* text);
	void appendCustomDataNumber(int64 number);
	void appendCustomDrawNumber(int64 number);

	// The command manager's command of that category and name, null when it has none.
	void setCommand(const char8* category, const char8* name);
	// "category|name"; any other number of pieces changes nothing.
	void setCommand(const char8* categoryAndName);
	void setAuxCommand(const char8* category, const char8* name);

	// The control node's attributes, its "property" children, title and tooltip. Numbers and
	// colours are written in the C locale.
	void writeNode(FControlNode& node) const;

	std::string typeName;
	std::string id;
	// Pixels; when empty, the unit rectangle (x, y, width, height) is written instead.
	Rect rect;
	double unitRect[4] = {0, 0, 0, 0};
	double minUnitSize[2] = {0, 0};
	// The largest double: not set.
	double maxUnitSize[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
	// Not written while the first part is at its default.
	double valueUnitRange[2] = {2147483647.0, -2147483648.0};
	String title;
	String tooltip;
	std::string units;
	std::string placeholder;
	std::vector<uint32> gadgetColors;
	std::vector<uint32> widgetColors;
	std::vector<uint32> symbolColors;
	std::vector<std::string> symbolNames;
	uint16 posture = 0;
	// 0x40000 horizontal, 0x80000 vertical.
	uint32 autoSize = 0;
	// 1 horizontal, 2 vertical, 4 both, 8 none.
	uint8 resizable = 0;
	// 1 auto, 2 north, clockwise to 9 north-west, 10 none.
	int32 toastPosition = 0;
	double toastUnitSize[2] = {0, 0};
	// Or-ed into the made control's attach flags (mask 0xf00).
	uint16 attachFlags = 0;
	// 1 left, 2 right, 0x10 top, 0x20 bottom, 0x40 word wrap, 0x80 path wrap; 0 centre.
	int32 titleJustification = 1;
	int32 valueJustification = 2;
	// 2 left, 3 centre, 4 right, 5 top, 6 middle, 7 bottom, 8 default value, 9 clip.
	int32 extent = 0;
	std::vector<std::pair<std::string, std::string>> properties;
	std::string customData;
	std::string customDraw;
	// Not held; the made control is bound to it.
	Binding::Value* value = nullptr;
	// Not held; asked for the controller face, the delegate of the build and the listener of the
	// control's value.
	FUnknown* controller = nullptr;
	int32 tag = 0;
	// Held by the description (and its copies), so that a command the manager drops before
	// the build stays valid.
	IPtr<GCommand> command;
	IPtr<GCommand> auxCommand;
};

// The described control (one reference for the caller, in no parent): the type's control
// creator builds it, else the view creator of a type still registered as a view. Null when the
// type is unknown or its creator made nothing.
UView* createControlFromDesc(const ControlDesc& desc);
// The described view made by the type's view creator, or null.
UView* createViewFromDesc(const ControlDesc& desc);

} // namespace AppUI
} // namespace Quillmark
