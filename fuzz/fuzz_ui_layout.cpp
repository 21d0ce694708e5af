// Builds a layout and its children's mappings from attribute texts and child limits decoded
// from the input, then measures, arranges, finds dividers and drags them. Every call must
// return, read nothing outside its tables, and keep the bounds finite while the decoded
// numbers and the layout's gaps are of a sane size.
//
// The input is text, one item a line:
//   the layout's kind text ("flow-layout", ...), then "name=value" lines: its attributes;
//   "* w,h,min w,min h,max w,max h,visible kind": a child with its mapping's kind text,
//     then "name=value" lines: the mapping's attributes;
//   "panel x,y,w,h,domain", "own w,h,min w,min h,max w,max h", "point x,y",
//   "drag before,after,axis,x,y",
//   "preset gap,direction,auto-hide,distribute-space,anchor,fit": defaults handed to the layout
//     as code-built views do; it reaches what attribute text cannot, such as a word-wrap
//     layout that hides lines or runs vertically.

#include "ui/layout/Border.h"
#include "ui/layout/Grid.h"
#include "ui/layout/LayoutText.h"
#include "ui/layout/TypeRegistry.h"
#include "ui/layout/WordWrap.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;

namespace {

// Decoded numbers stay within this, so that sums of a few of them stay far from overflow.
constexpr double kLargest = 1e6;
constexpr size_t kMostChildren = 64;

class FuzzAttributes final : public IAttributeSource
{
public:
	bool findAttribute(Core::StringView name, Core::String& text) override
	{
		auto found = texts.find(name.toString());
		if(found == texts.end())
			return false;
		text = found->second;
		return true;
	}

	std::map<std::string, std::string> texts;
};

class FuzzInfos final : public InfoList
{
public:
	uint32 count() const override { return uint32(infos.size()); }
	Info* at(uint32 index) const override { return index < infos.size() ? const_cast<Info*>(&infos[index]) : nullptr; }

	std::vector<Info> infos;
};

class FuzzBoxes final : public BoxList
{
public:
	uint32 count() const override { return uint32(boxes.size()); }
	const Geometry::Rect* at(uint32 index) const override { return index < boxes.size() ? &boxes[index] : nullptr; }

	std::vector<Geometry::Rect> boxes;
};

// Up to `count` comma-separated numbers; what is missing or not a sane number is 0.
std::vector<double> numbers(const std::string& text, size_t count)
{
	std::vector<double> values(count, 0.0);
	const char* cursor = text.c_str();
	for(size_t i = 0; i < count && *cursor; i++)
	{
		char* end = nullptr;
		double value = std::strtod(cursor, &end);
		if(end != cursor && std::isfinite(value))
			values[i] = std::fmax(-kLargest, std::fmin(kLargest, value));
		cursor = end != cursor ? end : cursor + 1;
		while(*cursor && *cursor != ',')
			cursor++;
		if(*cursor == ',')
			cursor++;
	}
	return values;
}

uint32 index(double value)
{
	return value < 0 ? uint32(-value) + 1000 : uint32(value);
}

bool sane(double value)
{
	return std::isfinite(value) && std::fabs(value) <= kLargest;
}

// The layout's own numbers come from attribute text and may be anything a number reads as.
bool saneGaps(LayoutBase& layout)
{
	if(auto* border = dynamic_cast<Border*>(&layout))
		return sane(border->gap.x) && sane(border->gap.y);
	if(auto* grid = dynamic_cast<Grid*>(&layout))
		return sane(grid->gap.x) && sane(grid->gap.y);
	if(auto* wrap = dynamic_cast<WordWrap*>(&layout))
		return sane(wrap->wrapGap.x) && sane(wrap->wrapGap.y) && sane(wrap->gap);
	if(auto* flow = dynamic_cast<Flow*>(&layout))
		return sane(flow->gap);
	return true;
}

void checkFinite(const Output& output, bool required)
{
	if(!required)
		return;
	for(const SceneItem& item : output.scene)
		for(double value : {item.bounds.origin.x, item.bounds.origin.y, item.bounds.size.width, item.bounds.size.height})
			if(!std::isfinite(value))
				std::abort();
}

void checkFinite(const SizeLimits& limits, bool required)
{
	if(!required)
		return;
	for(const Geometry::Size& size : {limits.size, limits.minSize, limits.maxSize})
		if(!std::isfinite(size.width) || !std::isfinite(size.height))
			std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	TypeRegistry& registry = TypeRegistry::instance();
	std::string text(reinterpret_cast<const char*>(data), size);
	std::vector<std::string> lines;
	for(size_t start = 0; start <= text.size();)
	{
		size_t end = text.find('\n', start);
		if(end == std::string::npos)
			end = text.size();
		lines.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	if(lines.empty())
		return 0;
	Core::RefPtr<LayoutBase> layout = registry.createLayout(layoutKindFromText(lines[0]));
	if(!layout)
		return 0;

	FuzzAttributes layoutAttributes;
	std::vector<FuzzAttributes> mappingAttributes;
	std::vector<Core::RefPtr<MappingBase>> mappings;
	FuzzInfos children;
	Input input;
	input.panel = {{0, 0}, {100, 100}};
	input.infos = &children;
	SizeLimits own;
	std::vector<Geometry::Point> points;
	std::vector<DividerDrag> drags;
	std::vector<PresetDefaults> presets;
	for(size_t i = 1; i < lines.size(); i++)
	{
		const std::string& line = lines[i];
		size_t equals = line.find('=');
		if(line.rfind("* ", 0) == 0 && children.infos.size() < kMostChildren)
		{
			size_t kindAt = line.find(' ', 2);
			std::string values = line.substr(2, kindAt == std::string::npos ? std::string::npos : kindAt - 2);
			std::vector<double> v = numbers(values, 7);
			Info info;
			info.size = {v[0], v[1]};
			info.minSize = {v[2], v[3]};
			info.maxSize = {v[4] != 0 ? v[4] : kNoMaximum, v[5] != 0 ? v[5] : kNoMaximum};
			info.visible = v[6] == 0;
			std::string kind = kindAt == std::string::npos ? std::string() : line.substr(kindAt + 1);
			mappings.push_back(registry.createMapping(mappingKindFromText(kind)));
			mappingAttributes.emplace_back();
			children.infos.push_back(info);
		}
		else if(line.rfind("panel ", 0) == 0)
		{
			std::vector<double> v = numbers(line.substr(6), 5);
			input.panel = {{v[0], v[1]}, {v[2], v[3]}};
			input.domain = v[4] == 1 ? kDomainReal : kDomainInt;
		}
		else if(line.rfind("own ", 0) == 0)
		{
			std::vector<double> v = numbers(line.substr(4), 6);
			own.size = {v[0], v[1]};
			own.minSize = {v[2], v[3]};
			own.maxSize = {v[4], v[5]};
		}
		else if(line.rfind("point ", 0) == 0)
		{
			std::vector<double> v = numbers(line.substr(6), 2);
			points.push_back({v[0], v[1]});
		}
		else if(line.rfind("drag ", 0) == 0)
		{
			std::vector<double> v = numbers(line.substr(5), 5);
			drags.push_back({index(v[0]), index(v[1]), int32(v[2] != 0), {v[3], v[4]}, nullptr});
		}
		else if(line.rfind("preset ", 0) == 0)
		{
			std::vector<double> v = numbers(line.substr(7), 6);
			PresetDefaults defaults;
			defaults.gap = {v[0], v[0]};
			defaults.direction = index(v[1]) % 2 ? Geometry::kVertical : Geometry::kHorizontal;
			defaults.autoHide = DimensionType(index(v[2]) % 5);
			defaults.distributeSpace = v[3] != 0;
			defaults.anchor = AnchorType(index(v[4]) % 10);
			defaults.fit = FitType(index(v[5]) % 6);
			presets.push_back(defaults);
		}
		else if(equals != std::string::npos)
		{
			FuzzAttributes& target = mappingAttributes.empty() ? layoutAttributes : mappingAttributes.back();
			target.texts[line.substr(0, equals)] = line.substr(equals + 1);
		}
	}

	readAttributes(*layout, layoutAttributes);
	for(const PresetDefaults& defaults : presets)
		layout->applyPreset(defaults);
	for(size_t i = 0; i < mappings.size(); i++)
	{
		readAttributes(*mappings[i], mappingAttributes[i]);
		children.infos[i].mapping = MappingRef::adopt(mappings[i].take());
	}
	bool bounded = saneGaps(*layout);

	checkFinite(layout->measure(input, own), bounded);
	Output output = layout->arrange(input);
	checkFinite(output, bounded);
	FuzzBoxes boxes;
	for(const SceneItem& item : output.scene)
		boxes.boxes.push_back(item.bounds);
	for(Geometry::Point point : points)
		layout->findDivider(children, boxes, point);
	for(DividerDrag drag : drags)
	{
		drag.boxes = &boxes;
		checkFinite(layout->arrangeDragged(input, drag), bounded);
	}
	return 0;
}
