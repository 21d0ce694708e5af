#include "gui/values/FloatValue.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/values/IntValue.h"
#include "files/FStream.h"
#include "gui/values/RationalValue.h"

#include <algorithm>
#include <bit>
#include <cmath>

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
	// Steps from the value until one of the stops. Between two steps that moved by the same
	// amount the spacing rounds every further sum alike (a tie of the rounding included, which
	// leaves an even last digit from then on), so the steps up to the next change of spacing, to
	// the end or to the grid are added at once.
	auto advance = [&](double& cost) {
		while(taken < n)
		{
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
				taken += k;
				cost += k;
			}
		}
		return Stop::kTaken;
	};

	double unused = 0;
	Stop stop = advance(unused);
	if(stop == Stop::kOnTheGrid)
		return alongTheGrid();
	if(stop == Stop::kTaken)
		return at;
	// Past its first turn a wrapping value off its grid begins each turn where the last began,
	// or lands on the grid; the period is found with one state kept (Brent's search) and of the
	// steps left only the rest of a whole number of periods is taken. A value whose step has no
	// exact binary form and that stays off its grid (a step too fine for a grid of its own)
	// begins each turn a rounding away from the last and may take millions of turns to come
	// back; past kTurnLimit turns without the period the steps end where they are, in the range.
	constexpr int64 kTurnLimit = int64(1) << 15;
	float kept = at;
	double sinceKept = 0;
	int64 length = 0;
	int64 power = 1;
	for(int64 turns = 0;; turns++)
	{
		double cost = 0;
		if(turns == kTurnLimit)
			return at;
		stop = advance(cost);
		if(stop == Stop::kOnTheGrid)
			return alongTheGrid();
		if(stop == Stop::kTaken)
			return at;
		sinceKept += cost;
		length++;
		if(bitsOf(at) == bitsOf(kept))
			break;
		if(length == power)
		{
			kept = at;
			power *= 2;
			length = 0;
			sinceKept = 0;
		}
	}
	double left = std::fmod(n, sinceKept) - std::fmod(taken, sinceKept);
	if(left < 0)
		left += sinceKept;
	n = left;
	taken = 0;
	while(taken < n)
		if(advance(unused) == Stop::kOnTheGrid)
			return alongTheGrid();
	return at;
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
