// Every placing layout with measurements decoded from the input: numbers separated by blanks
// (read as doubles, so "nan", "inf" and values beyond int32 come through, then saturated) give,
// in order, the layout's index and flags, the control's width and height, the title's and the
// value's width, shortest shown width, justification, lines and font size (a width below 0: no
// text), a symbol flag, the widget's size (0: none), the value-text width, the "value-unit-range"
// bounds, the state bits and a parent's width. Two passes and the wish must finish and keep
// every rectangle within a few times the largest measurement, far inside int32.
#include "gui/appui/core/CreatorParams.h"
#include "gui/skin/FViewNode.h"
#include "gui/tests/LayoutTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI;
using namespace Quillmark::AppUI::Layouts;
using namespace Quillmark::AppUI::Layouts::LayoutTesting;

namespace {

void check(bool condition, int line = __builtin_LINE())
{
	if(!condition)
	{
		fprintf(stderr, "check failed at %d\n", line);
		std::abort();
	}
}

class Numbers
{
public:
	Numbers(const uint8_t* data, size_t size) : text(reinterpret_cast<const char*>(data), size) {}

	double next(double fallback)
	{
		while(position < text.size() && (text[position] == ' ' || text[position] == '\n' || text[position] == '\t'))
			position++;
		if(position >= text.size())
			return fallback;
		const char* begin = text.c_str() + position;
		char* end = nullptr;
		const double value = std::strtod(begin, &end);
		if(end == begin)
		{
			// Not a number: skip the word.
			while(position < text.size() && text[position] != ' ' && text[position] != '\n')
				position++;
			return fallback;
		}
		position += size_t(end - begin);
		return value;
	}
	int32 nextInt(int32 fallback)
	{
		const double value = next(fallback);
		if(std::isnan(value))
			return 0;
		return int32(std::fmax(std::fmin(value, double(std::numeric_limits<int32>::max())),
		                       double(std::numeric_limits<int32>::min())));
	}

private:
	std::string text;
	size_t position = 0;
};

struct DecodedText
{
	std::optional<TextFixture> fixture;

	void read(Numbers& numbers)
	{
		const int32 width = numbers.nextInt(-1);
		const int32 shortest = numbers.nextInt(-1);
		const int32 just = numbers.nextInt(1);
		const int32 lines = numbers.nextInt(1);
		const double fontSize = numbers.next(12.5);
		if(width < 0)
			return;
		fixture.emplace(width, uint32(just), float(fontSize));
		fixture->shortest = shortest;
		// The stand-in's height is its line count times 15, as a renderer's is for the lines a
		// text can have: counts beyond that would overflow the stand-in, not the layouts.
		fixture->lines = std::clamp(lines, 0, 1 << 16);
	}
};

// Far inside int32, and above what the held measurements can add up to.
constexpr int64 kBound = int64(LayoutMetrics::kMaxSize) * 16;

void checkParts(LayoutProductView& product)
{
	for(uint8 part : kParts)
	{
		Rect rect;
		product.getPartRect(part, rect);
		for(const int32 edge : {rect.left, rect.top, rect.right, rect.bottom})
			check(edge == kUnset.left || std::llabs(int64(edge)) <= kBound);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	Numbers numbers(data, size);
	const std::vector<LayoutKind>& kinds = allLayouts();
	const int32 index = numbers.nextInt(0);
	const uint8 flags = uint8(numbers.nextInt(0));
	const int32 width = numbers.nextInt(200), height = numbers.nextInt(25);
	DecodedText title, value;
	title.read(numbers);
	value.read(numbers);
	const bool hasSymbol = numbers.nextInt(0) != 0;
	WidgetFixture widget;
	widget.width = numbers.nextInt(0);
	widget.height = numbers.nextInt(widget.width);
	const double valueTextWidth = numbers.next(-1);
	const double rangeMinimum = numbers.next(0), rangeMaximum = numbers.next(0);
	const uint32 state = uint32(numbers.nextInt(0));
	const int32 parentWidth = numbers.nextInt(0);

	IPtr<LayoutProductView> product = owned(new LayoutProductView(Rect(0, 0, width, height)));
	IPtr<UView> parent;
	if(parentWidth != 0)
	{
		parent = owned(new UView(Rect(0, 0, parentWidth, height), nullptr));
		// The parent's reference, released when it goes before the product.
		product->addRef();
		parent->addView(product.get());
	}
	if(title.fixture)
		product->setTitleAccessor(&*title.fixture);
	if(value.fixture)
		product->setValueAccessor(&*value.fixture);
	SymbolFixture symbol;
	if(hasSymbol)
		product->setSymbolAccessor(&symbol);
	if(widget.width != 0)
		product->setWidgetAccessor(&widget);

	FControlNode node;
	char range[80];
	std::snprintf(range, sizeof range, "%g,%g", rangeMinimum, rangeMaximum);
	node.setAttribute("value-unit-range", range);
	CreatorParams params(&node, nullptr);
	LocaleData locale;
	if(valueTextWidth >= 0 || std::isnan(valueTextWidth))
	{
		locale.flags |= LocaleData::kValueTextUnitWidth;
		locale.valueTextUnitWidth = valueTextWidth / 25.0;
	}
	locale.flags |= LocaleData::kValueDisplayUnitRange;
	locale.valueDisplayUnitRange[0] = rangeMinimum;
	locale.valueDisplayUnitRange[1] = rangeMaximum;
	params.setLocaleData(locale);

	auto layout = Core::ReferencePtr<ILayout>::adopt(kinds[size_t(uint32(index) % kinds.size())].make(flags));
	product->setLayout(layout.get());
	layout->setup(params);
	product->setStateDirect(state & ~uint32(kStateBuilding), true);
	product->markParts();
	layout->layout();
	checkParts(*product);
	// A second pass reads what the first left (the previous value rectangle, the saved
	// justification).
	layout->layout();
	checkParts(*product);
	Point wish(0, 0);
	layout->getWishSize(wish);
	checkParts(*product);

	product->setTitleAccessor(nullptr);
	product->setValueAccessor(nullptr);
	return 0;
}
