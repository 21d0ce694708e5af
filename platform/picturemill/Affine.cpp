/*
 * Turns transform text into one matrix, in two grammars: a list form with plain numbers and loose
 * separators, and the CSS form with units and strict commas. Both parsers walk the text with a
 * Reader, collect the numbers of one function, let function() build its matrix and multiply that
 * onto the result. Whatever does not parse makes the whole answer unknown, so no caller gets half
 * a transform.
 */
#include "platform/picturemill/Affine.h"

#include <charconv>
#include <cstring>
#include <numbers>
#include <vector>

namespace Quillmark::PictureMill {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

bool isBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// A cursor over text it does not own, so the string must outlive it. p never passes end, and end
// is not read.
struct Reader
{
	const char* p;
	const char* end;

	void skipBlanks()
	{
		while(p < end && isBlank(*p))
			p++;
	}
	bool take(char c)
	{
		if(p < end && *p == c)
		{
			p++;
			return true;
		}
		return false;
	}
	bool number(double& value)
	{
		const char* start = p;
		if(start < end && *start == '+')
			start++;
		auto [rest, error] = std::from_chars(start, end, value);
		// from_chars also accepts words such as inf and nan, which the finite check turns down. p
		// moves only on success.
		if(error != std::errc() || rest == start || !std::isfinite(value))
			return false;
		p = rest;
		return true;
	}
	bool name(std::string& out)
	{
		const char* start = p;
		while(p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
			p++;
		out.assign(start, p);
		return !out.empty();
	}
};

// The rightmost factor acts first: move the centre to the origin, turn, move back. For 90 degrees
// about (10, 0), the point (11, 0) becomes (1, 0), then (0, 1), then (10, 1).
Affine rotation(double degrees, double cx, double cy)
{
	return Affine::translation(cx, cy) * Affine::rotation(degrees) * Affine::translation(-cx, -cy);
}

// One function of either grammar from its name and numbers; unknown for a name or a count of
// numbers neither has.
Affine function(const std::string& name, const std::vector<double>& n)
{
	const size_t count = n.size();
	if(name == "matrix" && count == 6)
		return {n[0], n[1], n[2], n[3], n[4], n[5]};
	if(name == "translate" && (count == 1 || count == 2))
		return Affine::translation(n[0], count == 2 ? n[1] : 0);
	if(name == "translateX" && count == 1)
		return Affine::translation(n[0], 0);
	if(name == "translateY" && count == 1)
		return Affine::translation(0, n[0]);
	if(name == "scale" && (count == 1 || count == 2))
		return Affine::scaling(n[0], count == 2 ? n[1] : n[0]);
	if(name == "scaleX" && count == 1)
		return Affine::scaling(n[0], 1);
	if(name == "scaleY" && count == 1)
		return Affine::scaling(1, n[0]);
	if(name == "rotate" && (count == 1 || count == 3))
		return rotation(n[0], count == 3 ? n[1] : 0, count == 3 ? n[2] : 0);
	if(name == "skewX" && count == 1)
		return {1, 0, std::tan(n[0] * kRadiansPerDegree), 1, 0, 0};
	if(name == "skewY" && count == 1)
		return {1, std::tan(n[0] * kRadiansPerDegree), 0, 1, 0, 0};
	if(name == "skew" && (count == 1 || count == 2))
		return {1, count == 2 ? std::tan(n[1] * kRadiansPerDegree) : 0, std::tan(n[0] * kRadiansPerDegree), 1, 0, 0};
	return Affine::unknown();
}

// Keeps out names that function() knows but the list form does not have, such as translateX,
// scaleY and skew.
bool isListFunction(const std::string& name)
{
	return name == "matrix" || name == "translate" || name == "scale" || name == "rotate" || name == "skewX" ||
	       name == "skewY";
}

} // namespace

Affine Affine::rotation(double degrees)
{
	const double angle = degrees * kRadiansPerDegree;
	return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
}

Affine parseTransformList(const std::string& text)
{
	Reader in{text.data(), text.data() + text.size()};
	Affine result;
	in.skipBlanks();
	while(in.p < in.end)
	{
		std::string name;
		if(!in.name(name) || !isListFunction(name))
			return Affine::unknown();
		in.skipBlanks();
		if(!in.take('('))
			return Affine::unknown();
		std::vector<double> numbers;
		in.skipBlanks();
		while(!in.take(')'))
		{
			if(!numbers.empty())
			{
				// Numbers are separated by blanks, a comma, or nothing before a sign.
				in.skipBlanks();
				if(in.take(','))
					in.skipBlanks();
			}
			double value = 0;
			// No function takes more than six numbers, so a seventh ends the parse. A comma before
			// the closing bracket fails too, as a number must follow it.
			if(numbers.size() == 6 || !in.number(value))
				return Affine::unknown();
			numbers.push_back(value);
			in.skipBlanks();
		}
		const Affine step = function(name, numbers);
		if(!step.isKnown())
			return step;
		// Later functions go on the right and so act on a point first: translate(10) scale(2)
		// takes x = 3 to 6 and then to 16.
		result = result * step;
		in.skipBlanks();
		if(in.take(','))
			in.skipBlanks();
	}
	return result;
}

Affine parseCssTransform(const std::string& text)
{
	Reader in{text.data(), text.data() + text.size()};
	in.skipBlanks();
	const char* start = in.p;
	std::string word;
	if(in.name(word) && word == "none")
	{
		in.skipBlanks();
		return in.p == in.end ? Affine() : Affine::unknown();
	}
	// The look for "none" has moved the cursor past the first name, so it goes back for the loop
	// to read that name again.
	in.p = start;
	Affine result;
	bool any = false;
	while(in.p < in.end)
	{
		std::string name;
		if(!in.name(name) || !in.take('('))
			return Affine::unknown();
		const bool angles = name.rfind("rotate", 0) == 0 || name.rfind("skew", 0) == 0;
		const bool lengths = name.rfind("translate", 0) == 0;
		std::vector<double> numbers;
		in.skipBlanks();
		while(!in.take(')'))
		{
			if(!numbers.empty() && !in.take(','))
				return Affine::unknown();
			in.skipBlanks();
			double value = 0;
			if(numbers.size() == 6 || !in.number(value))
				return Affine::unknown();
			std::string unit;
			in.name(unit);
			// Angles end up in degrees, as function() expects: 0.25turn and 100grad both give 90.
			// Only a zero may go without its unit, for angles as for lengths, where px is the one
			// unit accepted. Other functions take bare numbers.
			if(angles)
			{
				if(unit == "rad")
					value /= kRadiansPerDegree;
				else if(unit == "grad")
					value *= 0.9;
				else if(unit == "turn")
					value *= 360;
				else if(unit != "deg" && !(unit.empty() && value == 0))
					return Affine::unknown();
			}
			else if(lengths ? !(unit == "px" || (unit.empty() && value == 0)) : !unit.empty())
				return Affine::unknown();
			numbers.push_back(value);
			in.skipBlanks();
		}
		const Affine step = function(name, numbers);
		if(!step.isKnown())
			return step;
		result = result * step;
		any = true;
		in.skipBlanks();
	}
	// Empty or blank text is unknown here, while parseTransformList answers it with the untouched
	// starting matrix.
	return any ? result : Affine::unknown();
}

} // namespace Quillmark::PictureMill
