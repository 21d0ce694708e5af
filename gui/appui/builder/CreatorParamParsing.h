#pragma once
// The small stateless helpers that creators and behaviours share: attribute words to numbers
// and back, the edit bracket around a change of a bound value, commands named
// "category|name", the modifier-key tests, the double-click tracker, the choice-value test and
// a contrast colour.
//
// Two matching styles: exact (the whole text equals the word) and contained (the word occurs
// anywhere; the words are tried in a fixed order and the first found wins).

#include "base/Rect.h"
#include "base/Types.h"

#include <string>

namespace Quillmark {
class FTagNode;
class GCommand;
namespace Binding {
class Value;
}
} // namespace Quillmark

namespace Quillmark::AppUI {

class CreatorParams;
class IConnect;
namespace TextCapture {
struct Params;
}

// Where a control's value toast goes: 1 "auto", 2 "north" ... 9 "north-west", 10 "none"; 0 for
// any other text (exact, case-sensitive).
int32 parsePlacement(const std::string& text);
// The empty text outside 1..10.
void placementToString(int32 placement, std::string& out);
// "align", contained: "left" 1, "right" 2, "center" 0; the default when absent or none found.
int32 parseAlign(const CreatorParams& params, int32 defaultValue);
// Keyword flags of "auto-size": "horizontal" 0x40000, "vertical" 0x80000.
uint32 parseAutoSize(const std::string& text);
// The default when the node is not a control node or has no "auto-size".
uint32 readAutoSize(const FTagNode* node, uint32 defaultValue);
void formatAutoSize(uint32 flags, std::string& out);
// "horizontal" 1, "vertical" 2, "both" 4, "none" 8.
void formatResizable(uint32 flags, std::string& out);
// Empty for left (1), "center" for 0, else the justification keywords joined by "|".
void justificationToString(int32 justification, std::string& out);
// False (outputs untouched) for an empty text or one without "|"; later bars stay in the name.
bool splitCommandName(const std::string& text, std::string& category, std::string& name);
GCommand* findCommandByName(const std::string& text);
// An on/off or string-list value (through any chain of proxies), a menu value or a string list
// value. Proxies that point at each other end the walk after 64 steps, answering false.
bool isChoiceValue(Binding::Value* value);

// Exactly that modifier held (Shift 1, Option 2, Command 4 of the controller's modifiers).
bool isShiftKeyOnly();
bool isOptionKeyOnly();
bool isCommandKeyOnly();

// A second click within the platform's interval, inside the 4-pixel square around the first
// (right and bottom exclusive). A double click resets the tracker, so a third starts over.
class DoubleClickTracker
{
public:
	bool check();

private:
	uint32 lastTime = 0; // 0: none
	Rect area;
};
// The same on one tracker for the whole process.
bool checkDoubleClick();

// Black or white mixed with the colour (0xAARRGGBB; 0 stands for opaque black), whichever
// contrasts with it: 90 % of it when strong, else half.
uint32 contrastColor(uint32 color, bool strong);

namespace Controls {
// "extent", contained: "left" 2, "right" 4, "center" 3, "defvalue" 8, "top" 5, "bottom" 7,
// "middle" 6, "clip" 9 in that order; 0 when absent or none found.
int32 parseExtent(const CreatorParams& params);
// A record with its defaults and the flags of every "focus" word the node's text contains.
void applyFocusOptions(TextCapture::Params& target, const CreatorParams& params);

namespace Behaviors {
// The value brackets its edits (flag 0x2000), or sends edit messages (0x10000) to a listener.
bool takesPartInEdits(Binding::Value* value);
void beginValueEdit(Binding::Value* value);
void endValueEdit(Binding::Value* value);

// One edit gesture: begun when made, ended when gone; holds the value meanwhile, also the
// value of a control that is bound to another before the scope ends.
class ValueEditScope
{
public:
	explicit ValueEditScope(Binding::Value* value);
	explicit ValueEditScope(const IConnect& control);
	~ValueEditScope();
	ValueEditScope(const ValueEditScope&) = delete;
	ValueEditScope& operator=(const ValueEditScope&) = delete;

private:
	Binding::Value* value;
};
} // namespace Behaviors
} // namespace Controls

} // namespace Quillmark::AppUI
