#include "gui/appui/builder/CreatorParamParsing.h"

#include "base/values/Value.h"
#include "core/ProcessClock.h"
#include "graphics/gtk/Color.h"
#include "gui/app/UController.h"
#include "gui/appui/colors/ColorConversions.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/IProduct.h"
#include "gui/commands/GCommandManager.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/values/ValueProxy.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Quillmark::AppUI {

namespace {

constexpr const char8* kPlacements[] = {"auto", "north", "north-east", "east", "south-east", "south", "south-west", "west",
                                        "north-west", "none"};

constexpr SkinKeyword kAutoSizeKeywords[] = {{"horizontal", 0x40000}, {"vertical", 0x80000}, {nullptr, 0}};
constexpr SkinKeyword kResizableKeywords[] = {{"horizontal", 1}, {"vertical", 2}, {"both", 4}, {"none", 8}, {nullptr, 0}};

struct ContainedWord
{
	const char8* word;
	int32 value;
};

// The value of the first word of the list that the text holds anywhere.
bool findContained(const char8* text, const ContainedWord* words, size_t count, int32& value)
{
	for(size_t i = 0; i < count; i++)
		if(std::strstr(text, words[i].word))
		{
			value = words[i].value;
			return true;
		}
	return false;
}

int32 saturate(int64 value)
{
	return int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

} // namespace

int32 parsePlacement(const std::string& text)
{
	for(size_t i = 0; i < std::size(kPlacements); i++)
		if(text == kPlacements[i])
			return int32(i + 1);
	return 0;
}

void placementToString(int32 placement, std::string& out)
{
	out = placement >= 1 && placement <= 10 ? kPlacements[placement - 1] : "";
}

int32 parseAlign(const CreatorParams& params, int32 defaultValue)
{
	static constexpr ContainedWord kWords[] = {{"left", 1}, {"right", 2}, {"center", 0}};
	const char8* text = params.getAttribute("align");
	int32 value = defaultValue;
	if(text && *text)
		findContained(text, kWords, std::size(kWords), value);
	return value;
}

uint32 parseAutoSize(const std::string& text)
{
	int32 flags = 0;
	parseKeywordFlags(text.c_str(), kAutoSizeKeywords, flags);
	return uint32(flags);
}

uint32 readAutoSize(const FTagNode* node, uint32 defaultValue)
{
	if(!dynamic_cast<const FControlNode*>(node))
		return defaultValue;
	const char8* text = node->getAttributeText("auto-size");
	if(!text || !*text)
		return defaultValue;
	return parseAutoSize(text);
}

void formatAutoSize(uint32 flags, std::string& out)
{
	formatKeywordFlags(int32(flags), kAutoSizeKeywords, out);
}

void formatResizable(uint32 flags, std::string& out)
{
	formatKeywordFlags(int32(flags), kResizableKeywords, out);
}

void justificationToString(int32 justification, std::string& out)
{
	out.clear();
	if(justification == 1)
		return;
	if(justification == 0)
	{
		out = "center";
		return;
	}
	formatJustification(justification, out);
}

bool splitCommandName(const std::string& text, std::string& category, std::string& name)
{
	const size_t bar = text.find('|');
	if(text.empty() || bar == std::string::npos)
		return false;
	category = text.substr(0, bar);
	name = text.substr(bar + 1);
	return true;
}

GCommand* findCommandByName(const std::string& text)
{
	std::string category;
	std::string name;
	if(!splitCommandName(text, category, name))
		return nullptr;
	return GCommandManager::instance().findCommand(category.c_str(), name.c_str());
}

bool isChoiceValue(Binding::Value* value)
{
	// Proxies may point at each other: the walk is bounded.
	for(int32 step = 0; value && step < 64; step++)
	{
		auto* proxy = value->isTypeOf(Binding::ValueProxy::kClassName) ? static_cast<Binding::ValueProxy*>(value) : nullptr;
		if(!proxy)
		{
			const uint32 kind = value->getFlags() & Binding::Value::kTypeMask;
			return kind == 1 || kind == 3 || value->isTypeOf("UMenuValue") || value->isTypeOf("Binding::StringListValue");
		}
		IValue2* target = proxy->getTargetValue();
		value = target ? static_cast<Binding::Value*>(objectCast(target, Binding::Value::kClassName)) : nullptr;
	}
	return false;
}

namespace {

bool onlyModifier(uint32 bit)
{
	return UController::instance().getModifiers() == bit;
}

} // namespace

bool isShiftKeyOnly()
{
	return onlyModifier(1);
}

bool isOptionKeyOnly()
{
	return onlyModifier(2);
}

bool isCommandKeyOnly()
{
	return onlyModifier(4);
}

bool DoubleClickTracker::check()
{
	UController& controller = UController::instance();
	const uint32 now = Time::getProcessMilliseconds();
	const uint32 interval = controller.getDoubleClickTime();
	// Elapsed time in wrapping arithmetic: the process clock passes 2^32 ms after 49.7 days.
	const bool inTime = lastTime != 0 && uint32(now - lastTime) < interval;
	lastTime = now;
	Geometry::Point where;
	controller.getMousePosition(where);
	const Point position(saturate(int64(where.x)), saturate(int64(where.y)));
	if(inTime && position.x >= area.left && position.x < area.right && position.y >= area.top && position.y < area.bottom)
	{
		lastTime = 0;
		return true;
	}
	area = Rect(saturate(int64(position.x) - 2), saturate(int64(position.y) - 2), saturate(int64(position.x) + 2),
	            saturate(int64(position.y) + 2));
	return false;
}

bool checkDoubleClick()
{
	static DoubleClickTracker tracker;
	return tracker.check();
}

uint32 contrastColor(uint32 color, bool strong)
{
	const uint32 argb = color ? color : 0xFF000000u;
	const int32 r = int32((argb >> 16) & 0xFF) * 100 / 255;
	const int32 g = int32((argb >> 8) & 0xFF) * 100 / 255;
	const int32 b = int32(argb & 0xFF) * 100 / 255;
	const int32 high = std::max({r, g, b});
	const int32 low = std::min({r, g, b});
	const int32 saturation = high ? (high - low) * 100 / high : 0;
	const float threshold = std::clamp(0.45f - 0.101449266f * float(saturation) / 100.0f, 0.38f, 0.45f);
	const uint32 base = GTK::Color(argb).isBrighterThan(threshold) ? 0xFF000000u : 0xFFFFFFFFu;
	return Colors::blendColors(base, argb, strong ? 90 : 50);
}

namespace Controls {

int32 parseExtent(const CreatorParams& params)
{
	static constexpr ContainedWord kWords[] = {{"left", 2},     {"right", 4},  {"center", 3}, {"defvalue", 8},
	                                           {"top", 5},      {"bottom", 7}, {"middle", 6}, {"clip", 9}};
	const char8* text = params.getAttribute("extent");
	int32 value = 0;
	if(text && *text)
		findContained(text, kWords, std::size(kWords), value);
	return value;
}

void applyFocusOptions(TextCapture::Params& target, const CreatorParams& params)
{
	static constexpr ContainedWord kWords[] = {{"prime", 2},         {"double-click", 4}, {"immediate-update", 8},
	                                           {"always-update", 16}, {"close-window", 32}, {"password", 64}};
	TextCapture::Params record;
	const char8* text = params.getAttribute("focus");
	if(text && *text)
		for(const ContainedWord& word : kWords)
			if(std::strstr(text, word.word))
				record.options |= uint8(word.value);
	target = record;
}

namespace Behaviors {

bool takesPartInEdits(Binding::Value* value)
{
	if(!value)
		return false;
	const uint32 flags = value->getFlags();
	return (flags & Binding::Value::kEditBracketed) || ((flags & Binding::Value::kSendEditMessages) && value->getListener());
}

void beginValueEdit(Binding::Value* value)
{
	if(takesPartInEdits(value))
		value->beginEdit();
}

void endValueEdit(Binding::Value* value)
{
	if(takesPartInEdits(value))
		value->endEdit(true);
}

ValueEditScope::ValueEditScope(Binding::Value* given) : value(given)
{
	if(value)
		value->addRef();
	beginValueEdit(value);
}

// The connect's queries are not const; reading the bound value changes nothing.
ValueEditScope::ValueEditScope(const IConnect& control) : ValueEditScope(const_cast<IConnect&>(control).getValue()) {}

ValueEditScope::~ValueEditScope()
{
	endValueEdit(value);
	if(value)
		value->release();
	value = nullptr;
}

} // namespace Behaviors
} // namespace Controls

} // namespace Quillmark::AppUI
