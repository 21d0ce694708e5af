#include "gui/values/FloatValue.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/values/IntValue.h"
#include "files/FStream.h"
#include "gui/values/RationalValue.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace Quillmark::Binding {

namespace {

FUnknown* createFloatDefInterface()
{
	return (new FloatDefValue)->asValue2();
}

FUnknown* createFloatTransformInterface()
{
	return (new FloatTransformValue)->asValue2();
}

constexpr FUID kFloatDefClassId(0x5C0B7E3A, 0x14D94F82, 0xA6E2305B, 0xD8F17C49);
constexpr FUID kFloatTransformClassId(0x93A7D2C5, 0x6B184E0F, 0x8C35F1A9, 0x02E4B76D);

MetaClass gFloatDefByClassId(nullptr, &createFloatDefInterface, &kFloatDefClassId);
MetaClass gFloatTransformByClassId(nullptr, &createFloatTransformInterface, &kFloatTransformClassId);

} // namespace

MetaClass FloatValue::classRecord("UFloatValue", newInstanceOf<FloatValue>, nullptr, &Value::classRecord);
MetaClass FloatDefValue::classRecord("UFloatDefValue", newInstanceOf<FloatDefValue>, nullptr, &FloatValue::classRecord);

FloatValue::FloatValue()
{
	flags = kEnabled | 2;
}

FloatValue::FloatValue(float minimum, float maximum) : value(minimum), min(minimum), max(maximum)
{
	flags = kEnabled | 2;
}

FloatValue::FloatValue(const FloatValue& other)
: Value(other), IFloatValue(), IFloatValue2(), value(other.value), min(other.min), max(other.max), step(other.step),
  precision(other.precision), integerStep(other.integerStep)
{
}

tresult FloatValue::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IFloatValue)
	SW_QUERY_INTERFACE(iid, obj, IFloatValue2)
	return Value::queryInterface(iid, obj);
}

bool FloatValue::read(FArchive& archive)
{
	float stored = 0.f;
	if(FStream* stream = archive.getStream())
		if(!stream->readFloat(stored))
			stored = 0.f;
	performEditFloat(stored);
	return true;
}

bool FloatValue::write(FArchive& archive)
{
	if(FStream* stream = archive.getStream())
		stream->writeFloat(value);
	return archive.checkResult() == 0;
}

float FloatValue::getNormalized()
{
	if(min == max)
		return 0.f;
	return (value - min) / (max - min);
}

void FloatValue::setNormalized(float normalized)
{
	setFloat(min + (max - min) * normalized);
}

void FloatValue::decrement()
{
	performEditFloat(stepFrom(value, false));
}

void FloatValue::increment()
{
	performEditFloat(stepFrom(value, true));
}

void FloatValue::stepBy(int32 steps)
{
	performEditFloat(floatAfterSteps(steps < 0 ? -double(steps) : double(steps), steps > 0));
}

void FloatValue::copyValueFrom(Value* source)
{
	if(source && source->isTypeOf(kClassName, true))
	{
		performEditFloat(static_cast<FloatValue*>(source)->getFloat());
		return;
	}
	if(source && source->isTypeOf(RationalValue::kClassName, true))
	{
		auto* rational = static_cast<RationalValue*>(source);
		int32 d = rational->getDenominator();
		int64 quotient = d != 0 ? int64(rational->getNumerator()) / d : 0;
		performEditFloat(static_cast<float>(quotient));
		return;
	}
	Value::copyValueFrom(source);
}

bool FloatValue::getDefault(int32& out)
{
	float stored = 0.f;
	if(!getDefaultFloat(stored))
		return false;
	out = truncateToInt32(stored);
	return true;
}

bool FloatValue::setDefault(int32 newDefault)
{
	return setDefaultFloat(static_cast<float>(newDefault));
}

void FloatValue::toString(String& text)
{
	if(representationText(text))
		return;
	int32 p = getPrecision();
	double shown = value;
	if(p >= 0)
	{
		// No minus sign before a zero.
		if(std::signbit(shown) && std::fabs(shown) * std::pow(10.0, p) < 0.5)
			shown = 0;
		String format;
		format.printf("%%.%dlf", p > 300 ? 300 : p);
		text.printf(format.text8(), shown);
	}
	else
	{
		text.printf("%.2lf", shown);
		int32 length = text.length();
		if(length >= 2 && text.getChar8(uint32(length - 1)) == '0' && text.getChar8(uint32(length - 2)) == '0')
			text.remove(uint32(length - 2), 2);
		else if(length >= 1 && text.getChar8(uint32(length - 1)) == '0')
			text.remove(uint32(length - 1), 1);
	}
	text.toWideString(kCP_UTF8);
}

void FloatValue::fromString(const char16* text)
{
	if(representationParse(text))
		return;
	if(!text)
		return;
	String copy(text);
	int32 comma = copy.findPrev(-1, char16(u','));
	if(comma >= 0)
		copy.setChar16(static_cast<uint32>(comma), u'.');
	// Earlier commas end the number, as they would for "%lf".
	copy.replaceChars(u",", u';');
	double number = 0;
	if(!copy.scanFloat(number, 0, true) || std::isnan(number))
		return;
	float n = static_cast<float>(number);
	int32 length = copy.length();
	char16 last = length > 0 ? copy.getChar16(static_cast<uint32>(length - 1)) : 0;
	float result = n;
	switch(last)
	{
	case u'*':
		result = value * n;
		break;
	case u'+':
		result = value + n;
		break;
	case u'-':
		result = value - n;
		break;
	case u'/':
		result = n != 0.f ? value / n : value;
		break;
	default:
		break;
	}
	performEditFloat(result);
}

void FloatValue::setFloatValue(float newValue, bool commitAfter)
{
	setFloat(newValue);
	if(commitAfter)
		commit();
}

void FloatValue::setFloatMin(float minimum)
{
	if(minimum == min)
		return;
	min = minimum;
	if(minimum > max)
		max = minimum;
	if(minimum > value)
		setFloat(minimum);
	else
		changed(kChanged);
}

void FloatValue::setFloatMax(float maximum)
{
	if(maximum == max)
		return;
	max = maximum;
	if(maximum < value)
		setFloat(maximum);
	else
		changed(kChanged);
}

bool FloatValue::resetToDefaultValue()
{
	float stored = 0.f;
	if(!getDefaultFloat(stored))
		return false;
	if(stored == value)
		return true;
	if(isEditBracketed())
		beginEdit();
	performEditFloat(stored);
	if(isEditBracketed())
		endEdit(true);
	return true;
}

float FloatValue::getFloat()
{
	return value;
}

void FloatValue::setFloat(float newValue)
{
	newValue = constrainFloat(newValue);
	if(newValue != value)
	{
		value = newValue;
		changed(kChanged);
	}
}

void FloatValue::setStep(float newStep)
{
	step = newStep;
}

float FloatValue::getStep()
{
	if(step > 0.f)
		return step;
	if(precision <= 0)
		return 1.f;
	float result = 1.f;
	for(int32 i = 0; i < precision && result > 0.f; i++)
		result /= 10.f;
	return result;
}

namespace {

// A typed value and a sum of steps are each a rounding or two of the float from the point they
// stand for; a quarter of a step leaves the points apart.
constexpr double kPointTolerance = 0x1p-22;
constexpr double kWidestTolerance = 0.25;

} // namespace

bool FloatValue::getGrid(Grid& grid)
{
	if(!isWrapping() || !(min < max) || !std::isfinite(min) || !std::isfinite(max))
		return false;
	const double s = getStep();
	if(!(s > 0) || !std::isfinite(s))
		return false;
	const double largest = std::max(std::abs(double(min)), std::abs(double(max)));
	grid.tolerance = kPointTolerance * largest / s;
	if(!(grid.tolerance <= kWidestTolerance))
		return false;
	grid.minimum = min;
	grid.step = s;
	grid.low = min;
	grid.high = max;
	// The maximum is a point when it is one within the rounding any value is allowed.
	const double quotient = (double(max) - double(min)) / s;
	const double nearest = std::nearbyint(quotient);
	grid.maximumIsPoint = std::abs(quotient - nearest) <= grid.tolerance;
	grid.last = grid.maximumIsPoint ? nearest : std::floor(quotient);
	return true;
}

bool FloatValue::pointOf(const Grid& grid, float at, double& index)
{
	const double q = (double(at) - grid.minimum) / grid.step;
	const double nearest = std::nearbyint(q);
	const double tolerance = std::max(grid.tolerance, kPointTolerance * std::abs(double(at)) / grid.step);
	if(!(std::abs(q - nearest) <= tolerance))
		return false;
	index = nearest;
	return true;
}

float FloatValue::pointAt(const Grid& grid, double index)
{
	if(index <= 0)
		return grid.low;
	if(index >= grid.last && grid.maximumIsPoint)
		return grid.high;
	return std::clamp(float(grid.minimum + index * grid.step), grid.low, grid.high);
}

float FloatValue::stepFrom(float at, bool up)
{
	Grid grid;
	return stepFrom(at, up, getGrid(grid) ? &grid : nullptr);
}

float FloatValue::stepFrom(float at, bool up, const Grid* grid)
{
	double index = 0;
	// On its grid a wrapping value goes from point to point: a sum of the float step would land
	// a rounding off the next point, past an end, or drift off the grid where the float's
	// spacing does not divide the step.
	if(grid && at >= min && at <= max && pointOf(*grid, at, index))
	{
		if(up)
			return pointAt(*grid, index >= grid->last ? 0 : index + 1);
		return pointAt(*grid, index <= 0 ? grid->last : index - 1);
	}
	const float s = getStep();
	return constrainFloat(up ? at + s : at - s);
}

double FloatValue::turnLength()
{
	Grid grid;
	if(getGrid(grid))
		return (grid.last + 1) * grid.step;
	const double span = double(max) - double(min);
	const double s = getStep();
	if(!(s > 0) || !std::isfinite(s))
		return span + 1.0;
	// The values of a turn are the minimum and every whole step above it up to the maximum. A
	// step without an exact binary form (0.001) gives a quotient a hair off the whole number it
	// stands for, which counts as that number.
	const double quotient = span / s;
	const double nearest = std::round(quotient);
	const double steps = std::abs(quotient - nearest) <= quotient * 0x1p-22 ? nearest : std::floor(quotient);
	return (steps + 1.0) * s;
}

float FloatValue::constrainFloat(float newValue)
{
	if(isWrapping() && min < max)
	{
		if(newValue >= min && newValue <= max)
			return newValue;
		// A value within a rounding of a point of the grid, whole turns away or a sum that ended
		// a rounding past an end, is that point.
		Grid grid;
		double index = 0;
		if(getGrid(grid) && pointOf(grid, newValue, index))
		{
			const double turn = grid.last + 1;
			double within = std::fmod(index, turn);
			if(within < 0)
				within += turn;
			return pointAt(grid, within);
		}
		// As the integer rule: a turn is every value of the range, so that one step past the
		// maximum is the minimum. A value within the gap between the maximum and the next turn
		// (a step that does not divide the span, a value off the grid) comes in at the other end.
		const double span = double(max) - double(min);
		const double turn = turnLength();
		double r = std::fmod(double(newValue) - double(min), turn);
		if(r < 0)
			r += turn;
		if(r <= span)
			return std::clamp(float(double(min) + r), min, max);
		return newValue > max ? min : max;
	}
	if(newValue < min)
		newValue = min;
	if(newValue > max)
		newValue = max;
	return newValue;
}

namespace {

uint32 bitsOf(float x)
{
	return std::bit_cast<uint32>(x);
}

// The float spacing is 2^-149 all over (-2^-125, 2^-125).
constexpr double kFlatZone = 0x1p-125;

// How many steps of d from z (seen in the direction of the steps, so that they go up) keep every
// sum z + j d + s where the float spacing is that of z, so that each rounds the same way; one
// short, so that no bound is met through a rounded division.
double stepsAtOneSpacing(double z, double s, double d)
{
	double bound = kFlatZone;
	if(std::abs(z) >= kFlatZone)
	{
		int exponent = 0;
		std::frexp(std::abs(z), &exponent);
		bound = z > 0 ? std::ldexp(1.0, exponent) : -std::ldexp(1.0, exponent - 1);
	}
	const double k = std::floor((bound - s - z) / d) - 1;
	return k > 0 ? k : 0;
}

// How many more steps that change a value off its grid by `moved` each keep it off the grid, a
// rounding of the computation short: each such step lands a fixed fraction of a step further
// from the point behind it, so that only the last of them before a point needs to be taken
// singly.
double stepsOffTheGrid(double minimum, double step, double tolerance, float at, double moved)
{
	const double q = (double(at) - minimum) / step;
	const double fraction = q - std::floor(q);
	const double drift = moved / step - std::nearbyint(moved / step);
	if(drift == 0)
		return INFINITY;
	const double room = (drift > 0 ? 1 - tolerance - fraction : fraction - tolerance) - 0x1p-26;
	return room > 0 ? std::floor(room / std::abs(drift)) : 0;
}

// The sum of two doubles, when the double holds it exactly.
bool exactSum(double a, double b, double& sum)
{
	sum = a + b;
	const double back = sum - a;
	return std::isfinite(sum) && (a - (sum - back)) + (b - back) == 0;
}

// The numbers of the same sign whose floats are as far apart as those of x, [low, high) in
// magnitude, and that spacing; false about zero and the float's limits.
bool spacingZone(double x, double& low, double& high, double& spacing)
{
	// The exponent field of the double (NaN, infinities, zero and subnormals fall outside).
	const uint64 field = (std::bit_cast<uint64>(x) >> 52) & 0x7FF;
	if(field < 1023 - 120 || field > 1023 + 126)
		return false;
	const double bottom = std::bit_cast<double>(field << 52);
	spacing = bottom * 0x1p-23;
	low = x > 0 ? bottom : -2 * bottom;
	high = x > 0 ? 2 * bottom : -bottom;
	return true;
}

// What a run of turns of a wrapping value off its grid met, so that it can be moved. A float
// sum rounds alike wherever it lies within its spacing, once it is moved by a whole multiple of
// twice that spacing (so that a tie still goes to an even last digit). So while every step of
// the run is moved no further than its sum stays within its spacing, its value within the range
// and its cell of the grid (off the points) and its remainder within its turn, the run from a
// start moved by twice the widest spacing it met, any number of times, meets the same values
// moved by as much, step for step.
struct ShiftTrace
{
	struct Bound
	{
		double low;
		double high;
		double zoneLow;
		double zoneHigh;
		bool inCells; // in steps of the grid, not in values
	};
	std::vector<Bound> bounds;
	double widest = 0;
	bool movable = true;

	void clear()
	{
		bounds.clear();
		widest = 0;
		movable = true;
	}
	// Bounds of one zone are kept as one, as far as the last few show it.
	void keep(double a, double b, double zoneLow, double zoneHigh, bool inCells = false)
	{
		const double low = std::min(a, b);
		const double high = std::max(a, b);
		for(size_t back = 0; back < 8 && back < bounds.size(); back++)
		{
			Bound& kept = bounds[bounds.size() - 1 - back];
			if(kept.zoneLow == zoneLow && kept.zoneHigh == zoneHigh && kept.inCells == inCells)
			{
				kept.low = std::min(kept.low, low);
				kept.high = std::max(kept.high, high);
				return;
			}
		}
		bounds.push_back({low, high, zoneLow, zoneHigh, inCells});
	}
	// Floats rounded from numbers between a and b, or a float itself.
	void rounding(double a, double b)
	{
		double low = 0, high = 0, spacing = 0, otherLow = 0, otherHigh = 0, otherSpacing = 0;
		if(!spacingZone(a, low, high, spacing) || !spacingZone(b, otherLow, otherHigh, otherSpacing) || low != otherLow)
		{
			movable = false;
			return;
		}
		widest = std::max(widest, spacing);
		keep(a, b, low, high);
	}
	// How many times the run may be moved by `shift` (`cells` steps of the grid, a rounding off)
	// and stay inside every bound.
	double times(double shift, double cells) const
	{
		// A rounding or two off, one time short, and then counted exactly on the values whose
		// bounds come near the least.
		auto estimate = [&](const Bound& bound) {
			const double by = bound.inCells ? cells : shift;
			const double room = by > 0 ? bound.zoneHigh - bound.high : bound.low - bound.zoneLow;
			return std::floor(room / std::abs(by)) - 1;
		};
		double least = INFINITY;
		for(const Bound& bound : bounds)
			least = std::min(least, estimate(bound));
		double most = INFINITY;
		for(const Bound& bound : bounds)
		{
			const double rough = estimate(bound);
			most = std::min(most, !bound.inCells && rough <= least + 2 ? timesInside(bound, shift) : rough);
		}
		return most;
	}
	// The most times that keep the values strictly inside their zone, counted exactly on the
	// moved values; none where they are not doubles.
	static double timesInside(const Bound& bound, double shift)
	{
		const double edge = shift > 0 ? bound.zoneHigh : bound.zoneLow;
		const double from = shift > 0 ? bound.high : bound.low;
		if(!std::isfinite(edge))
			return INFINITY;
		const double estimate = std::floor((edge - from) / shift);
		if(!(estimate >= 0))
			return -1;
		bool exact = true;
		auto inside = [&](double times) {
			const double by = times * shift;
			double moved = 0;
			exact = exact && std::fma(times, shift, -by) == 0 && exactSum(from, by, moved);
			return shift > 0 ? moved < edge : moved > edge;
		};
		// The estimate is a rounding or two off.
		double most = estimate;
		for(int32 tries = 0; tries < 4 && most >= 0 && !inside(most); tries++)
			most--;
		for(int32 tries = 0; tries < 4 && inside(most + 1); tries++)
			most++;
		const bool found = (most < 0 || inside(most)) && !inside(most + 1);
		return exact && found ? most : -1;
	}
};

} // namespace

float FloatValue::floatAfterSteps(double n, bool up)
{
	float at = value;
	n = std::floor(n);
	if(!(n >= 1))
		return at;
	const float s = getStep();
	const double sign = up ? 1.0 : -1.0;
	// The end the steps head for, seen in their direction.
	const double end = up ? double(max) : -double(min);
	double taken = 0;

	// On its grid a wrapping value goes from point to point, so of the steps still to take only
	// the rest of whole turns counts. The steps taken stay below 2^53, n need not: the rest is
	// taken from the remainders of both.
	Grid grid;
	const bool hasGrid = getGrid(grid);
	double index = 0;
	auto onTheGrid = [&] { return hasGrid && at >= min && at <= max && pointOf(grid, at, index); };
	auto alongTheGrid = [&] {
		// A sum that lands on the grid with the last step is left as it is; the steps along the
		// grid go to its points themselves.
		if(taken >= n)
			return at;
		const double turn = grid.last + 1;
		double moved = std::fmod(n, turn) - std::fmod(taken, turn);
		if(moved < 0)
			moved += turn;
		return pointAt(grid, std::fmod((up ? index + moved : index - moved) + turn, turn));
	};
	if(onTheGrid())
		return alongTheGrid();

	enum class Stop
	{
		kTaken, // n steps taken, or the value stopped moving
		kCameRound, // a step came round to the other end
		kOnTheGrid
	};

	// What the steps off the grid meet, for a trace of a run of turns: the place of a value (in
	// the range, in its cell of the grid) and the sums of the steps, and where a step comes round
	// its remainder within the turn, as constrainFloat takes them.
	const double span = double(max) - double(min);
	const double turnSpan = turnLength();
	const double largest = std::max(std::abs(double(min)), std::abs(double(max))) + std::abs(double(s));
	// The widest tolerance pointOf allows a value a step may reach, and a rounding of the cells.
	const double cellTolerance = hasGrid ? std::max(grid.tolerance, kPointTolerance * largest / grid.step) + 0x1p-30 : 0;
	auto keepCells = [&](ShiftTrace& trace, double a, double b) {
		auto cellOf = [&](double x) {
			const double q = (x - grid.minimum) / grid.step;
			return q - std::floor(q);
		};
		if(hasGrid)
			trace.keep(cellOf(a), cellOf(b), cellTolerance, 1 - cellTolerance, true);
	};
	auto keepPlace = [&](ShiftTrace& trace, double a, double b) {
		if(!(a >= min && a <= max && b >= min && b <= max))
		{
			trace.movable = false;
			return;
		}
		trace.keep(a, b, min, max);
		keepCells(trace, a, b);
	};
	auto keepSums = [&](ShiftTrace& trace, double first, double last) {
		double a = 0, b = 0;
		if(!exactSum(first, sign * double(s), a) || !exactSum(last, sign * double(s), b))
		{
			trace.movable = false;
			return;
		}
		trace.rounding(a, b);
	};
	auto keepStep = [&](ShiftTrace& trace, float from, float next) {
		keepPlace(trace, from, from);
		keepSums(trace, from, from);
		const float sum = up ? from + s : from - s;
		if(sum >= min && sum <= max)
		{
			trace.movable = trace.movable && bitsOf(sum) == bitsOf(next);
			return;
		}
		// Past an end, on neither a point of the grid nor the gap of the turn.
		trace.keep(sum, sum, sum > max ? double(max) : -INFINITY, sum > max ? INFINITY : double(min));
		keepCells(trace, sum, sum);
		double distance = 0, r = 0, landed = 0;
		if(!exactSum(sum, -double(min), distance))
		{
			trace.movable = false;
			return;
		}
		r = std::fmod(distance, turnSpan);
		if(r < 0 && !exactSum(r, turnSpan, r))
			trace.movable = false;
		if(!(r <= span) || !exactSum(double(min), r, landed) || !(float(landed) >= min && float(landed) <= max) ||
		   bitsOf(float(landed)) != bitsOf(next))
		{
			trace.movable = false;
			return;
		}
		trace.keep(r, r, 0, span);
		trace.rounding(landed, landed);
	};

	// Steps from the value until one of the stops. Between two steps that moved by the same
	// amount the spacing rounds every further sum alike (a tie of the rounding included, which
	// leaves an even last digit from then on), so the steps up to the next change of spacing, to
	// the end or to the grid are added at once.
	auto advance = [&](double& cost, ShiftTrace* trace) {
		while(taken < n)
		{
			const float from = at;
			const float next = stepFrom(at, up, hasGrid ? &grid : nullptr);
			taken += 1;
			cost += 1;
			if(bitsOf(next) == bitsOf(at))
			{
				taken = n;
				return Stop::kTaken;
			}
			const bool cameRound = up ? next < at : next > at;
			at = next;
			if(onTheGrid())
				return Stop::kOnTheGrid;
			if(trace)
				keepStep(*trace, from, next);
			if(cameRound)
				return Stop::kCameRound;
			if(!std::isfinite(at) || taken >= n)
				continue;
			const float first = up ? at + s : at - s;
			const float second = up ? first + s : first - s;
			const double d = sign * (double(first) - double(at));
			if(!(d > 0) || d != sign * (double(second) - double(first)))
				continue;
			const double z = sign * double(at);
			double k = std::min({n - taken, stepsAtOneSpacing(z, double(s), d), std::floor((end - z) / d)});
			if(hasGrid)
				k = std::min(k, stepsOffTheGrid(grid.minimum, grid.step, grid.tolerance, at, sign * d));
			if(k >= 1)
			{
				at = float(sign * (z + k * d));
				if(trace)
				{
					keepPlace(*trace, sign * z, at);
					keepSums(*trace, sign * z, sign * (z + (k - 1) * d));
				}
				taken += k;
				cost += k;
			}
		}
		return Stop::kTaken;
	};

	double unused = 0;
	Stop stop = advance(unused, nullptr);
	if(stop == Stop::kOnTheGrid)
		return alongTheGrid();
	if(stop == Stop::kTaken)
		return at;
	// Past its first turn a wrapping value off its grid drifts by the roundings of its sums,
	// turn after turn, until one lands on the grid or a turn begins where an earlier one began;
	// that may take millions of turns. A run of turns that moved its start by a whole multiple of
	// twice the widest spacing it met (a turn, or up to eight where an odd multiple needs more to
	// leave each tie as it was) is taken again as many times at once as its trace allows (see
	// ShiftTrace), so that the drift costs a few runs for each spacing, end, cell or place in the
	// turn a step moves into. The states where the runs begin repeat; the period is found with
	// one state kept (Brent's search) and of the steps left only the rest of a whole number of
	// periods is taken. A value whose step has no exact binary form and that stays off its grid
	// (a step too fine for a grid of its own) may drift too fast for its runs to be taken again;
	// past kTurnLimit turns without the period the steps end where they are, in the range, as
	// they do where the steps taken would reach 2^52.
	constexpr int64 kTurnLimit = int64(1) << 15;
	constexpr int32 kLongestRun = 8;
	const bool traced = typeid(*this) == typeid(FloatValue) || typeid(*this) == typeid(FloatDefValue) ||
	                    typeid(*this) == typeid(FloatTransformValue);
	ShiftTrace trace;
	bool seeking = true;
	float kept = at;
	double sinceKept = 0;
	int64 length = 0;
	int64 power = 1;
	int64 turns = 0;
	for(;;)
	{
		const float start = at;
		double cost = 0;
		double shift = 0;
		bool repeats = false;
		trace.clear();
		for(int32 run = 0; run < kLongestRun && !repeats; run++)
		{
			if(seeking && turns == kTurnLimit)
				return at;
			turns++;
			stop = advance(cost, traced ? &trace : nullptr);
			if(stop == Stop::kOnTheGrid)
				return alongTheGrid();
			if(stop == Stop::kTaken)
				return at;
			if(!traced || !trace.movable || !exactSum(double(at), -double(start), shift) || shift == 0)
				break;
			keepPlace(trace, at, at);
			trace.rounding(at, at);
			repeats = trace.movable && std::fmod(shift, 2 * trace.widest) == 0;
		}
		if(repeats)
		{
			const double block = cost;
			const double allowed = trace.times(shift, hasGrid ? shift / grid.step : 0);
			const double most = std::floor((0x1p52 - taken) / block);
			double times = std::min(allowed, most);
			if(times >= 1)
			{
				// The last runs n allows; the steps end within the next one.
				if(times * block >= n - taken)
				{
					times = std::floor((n - taken) / block);
					seeking = false;
				}
				at = float(double(at) + times * shift);
				taken += times * block;
				cost += times * block;
			}
			if(seeking && allowed > most)
				return at;
		}
		if(!seeking)
			continue;
		sinceKept += cost;
		length++;
		if(bitsOf(at) == bitsOf(kept))
		{
			double left = std::fmod(n, sinceKept) - std::fmod(taken, sinceKept);
			if(left < 0)
				left += sinceKept;
			n = left;
			taken = 0;
			seeking = false;
			continue;
		}
		if(length == power)
		{
			kept = at;
			power *= 2;
			length = 0;
			sinceKept = 0;
		}
	}
}

void FloatValue::performEditFloat(float newValue)
{
	setFloat(newValue);
	commit();
}

bool FloatValue::getDefaultFloat(float&)
{
	return false;
}

bool FloatValue::setDefaultFloat(float)
{
	return false;
}

void FloatValue::setPrecision(int32 newPrecision)
{
	precision = newPrecision;
}

int32 FloatValue::getPrecision()
{
	return precision;
}

FloatTransformValue::~FloatTransformValue()
{
	if(transform)
		transform->release();
}

tresult FloatTransformValue::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IValueTransformTarget)
	return FloatDefValue::queryInterface(iid, obj);
}

CmObject* FloatTransformValue::clone() const
{
	auto* copy = new FloatTransformValue;
	copy->setTransform(transform);
	return copy;
}

float FloatTransformValue::getNormalized()
{
	if(transform)
		return transform->normalizedOf(value);
	return FloatDefValue::getNormalized();
}

void FloatTransformValue::setNormalized(float normalized)
{
	if(!transform)
	{
		FloatDefValue::setNormalized(normalized);
		return;
	}
	float plain = constrainFloat(transform->plainOf(normalized));
	if(plain != value)
	{
		value = plain;
		changed(kChanged);
	}
}

void FloatTransformValue::setTransform(IValueTransform* newTransform)
{
	if(newTransform != transform)
	{
		if(transform)
			transform->release();
		transform = newTransform;
		if(transform)
			transform->addRef();
	}
	if(!transform)
		return;
	float low = transform->plainOf(0.f);
	if(low != min)
	{
		min = low;
		if(low > max)
			max = low;
		if(low > value)
			setFloat(low);
		else
			changed(kChanged);
	}
	float high = transform->plainOf(1.f);
	if(high != max)
	{
		max = high;
		if(high < value)
			setFloat(high);
		else
			changed(kChanged);
	}
}

bool FloatValue::writeAttributes(FAttributes& attributes)
{
	attributes.setFloat("Value", value);
	return true;
}

bool FloatValue::readAttributes(FAttributes& attributes)
{
	float stored = 0.f;
	if(attributes.getFloat32("Value", stored))
		performEditFloat(stored);
	return true;
}

} // namespace Quillmark::Binding
