#include "platform/picturemill/PictureCost.h"

#include "platform/picturemill/Affine.h"
#include "platform/picturemill/PreparedPicture.h"
#include "platform/picturemill/SvgTree.h"

#include "base/ToUtf8String.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cctype>
#include <charconv>
#include <cmath>
#include <compare>
#include <cstdio>
#include <cstring>
#include <functional>
#include <librsvg/rsvg.h>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <tuple>

namespace Quillmark::PictureMill {

namespace PictureCostDetail {

using namespace Svg;

// ---- what the counting takes for a drawing ----
//
// A drawing's cost is counted from the document's elements before librsvg draws a pixel: in
// passes over the pixels of the picture (a shape's fill or stroke, a layer's composition, each
// step of a filter by its own weight, as measured with librsvg), in pictures' worth of surfaces
// the drawing keeps at once (layers, each filter's steps), and in what does not shrink with the
// picture (embedded images, decoded at their own size). Every pass is counted over the whole
// picture, whatever the shape covers (librsvg clips every filter region and layer to it), and what
// a document draws through references and inherited properties is counted as often as it is drawn.
//
// What grows with the pixels a user unit covers (a morphology's window, a kernel unit's
// resampling, a pattern's tile) is kept as a term: a vector in user units carried through every
// transform and unit system on the way to the root, and measured in pixels only once the scale of
// the drawing is known. A transform or size that cannot be read is NaN, which no bound admits.

// librsvg's own work on an element does not shrink with the picture: more than this many drawn
// elements are refused at any size, as is a picture that would be drawn at less than a
// sixty-fourth of its sides.
constexpr double kMostDrawnElements = 100000;
constexpr double kSmallestScale = 1.0 / 64;
// References nest no deeper (a use of a use of ..., counted apart from the tree's own levels); a
// circle of them is refused.
constexpr int32 kMostReferenceDepth = 64;
// Counting a document costs at most this many steps; a document that needs more is refused.
constexpr double kMostCountingWork = double(int64(1) << 22);
// A step of counting is an element visited, a term carried, or this many bytes of the document
// read (path data, points, a style attribute, a transform list), each read once for an element.
constexpr double kBytesOfAStep = 64;
// The terms a cost keeps apart; beyond, windows and tiles merge.
constexpr size_t kMostTerms = 32;
// The side of the tiles a picture drawn smaller is drawn up by.
constexpr int32 kUpscaleTile = 4096;

constexpr double kPassesOfAShape = 1;
constexpr double kPassesOfALayer = 2;
// A filter turns its source into linear RGB and back and keeps its source picture.
constexpr double kPassesOfAFilter = 8;
constexpr double kSurfacesOfAFilter = 2;
// The steps, in passes a pixel (some two nanoseconds each on one core).
constexpr double kPassesOfABlur = 96;
constexpr double kPassesOfADropShadow = 160;
constexpr double kPassesOfAWindowPixel = 3;
constexpr double kPassesOfAConvolution = 32;
constexpr double kPassesOfAKernelCell = 2;
constexpr double kPassesOfATurbulence = 16;
constexpr double kPassesOfAnOctave = 32;
constexpr double kPassesOfLighting = 48;
constexpr double kPassesOfADisplacement = 320;
constexpr double kPassesOfAMerge = 32;
constexpr double kPassesOfAMergedInput = 8;
constexpr double kPassesOfAStep = 32;
// A dash of a stroke is tessellated on its own, whatever it covers: its passes and the pixels'
// worth of memory its polygon keeps until the stroke is drawn.
constexpr double kPassesOfADash = 128;
constexpr double kPixelsOfADash = 16;

// ---- terms: what grows with the pixels a unit covers ----

struct Term
{
	enum Kind : uint8
	{
		// A morphology's window: u is the radius vector's reach on each axis, from the
		// transform's magnitudes.
		window,
		// A step resampled to its kernel unit: u is the unit's exact vector in root units.
		resampling,
		// A pattern's tile of the size p: u is the length of each row of the tile's transform.
		tile
	};

	Kind kind;
	double u[2];
	double p[2];
	double weight;
	double times;

	bool sameAs(const Term& other) const
	{
		return kind == other.kind && u[0] == other.u[0] && u[1] == other.u[1] && p[0] == other.p[0] &&
		       p[1] == other.p[1] && weight == other.weight;
	}
};

// How a cost is carried into the units of the element around it.
struct Mapping
{
	enum Kind : uint8
	{
		exact,
		// The transform's magnitudes bound the true ones from above (a size only known up to a
		// bound, a scale of the largest stroke width).
		bound,
		// Then any rotation, as markers that follow the direction of their path.
		turned
	};

	Affine affine;
	Kind kind = exact;
};

class Cost
{
public:
	double elements = 0;
	double passes = 0;
	// Pictures' worth of surfaces kept at once: the most any element keeps while it draws.
	double surfaces = 0;
	// What does not shrink with the picture: passes (drawings of embedded images, dashes) and
	// the most pixels' worth of memory kept at once (a stroke's dashes).
	double fixedPasses = 0;
	double fixedPixels = 0;
	std::vector<Term> terms;

	void add(const Cost& other, double times = 1, const Mapping& mapping = {})
	{
		elements += other.elements * times;
		passes += other.passes * times;
		fixedPasses += other.fixedPasses * times;
		fixedPixels = maxOf(fixedPixels, other.fixedPixels);
		surfaces = maxOf(surfaces, other.surfaces);
		for(Term term : other.terms)
		{
			carry(term, mapping);
			term.times *= times;
			addTerm(term);
		}
	}
	// Each quantity the larger of the two, and the terms of both: a bound of either cost.
	void widen(const Cost& other)
	{
		elements = maxOf(elements, other.elements);
		passes = maxOf(passes, other.passes);
		fixedPasses = maxOf(fixedPasses, other.fixedPasses);
		fixedPixels = maxOf(fixedPixels, other.fixedPixels);
		surfaces = maxOf(surfaces, other.surfaces);
		for(const Term& term : other.terms)
			addTerm(term);
	}
	void addTerm(const Term& term)
	{
		for(Term& known : terms)
			if(known.sameAs(term))
			{
				known.times += term.times;
				return;
			}
		if(terms.size() < kMostTerms)
		{
			terms.push_back(term);
			return;
		}
		// Too many to keep apart: a window or tile joins the first of its kind, which takes the
		// larger of each part and so draws no less; a resampling has no such bound and refuses.
		for(Term& known : terms)
			if(known.kind == term.kind)
			{
				for(int i = 0; i < 2; i++)
				{
					known.u[i] = term.kind == Term::resampling ? NAN : maxOf(known.u[i], term.u[i]);
					known.p[i] = maxOf(known.p[i], term.p[i]);
				}
				known.weight = maxOf(known.weight, term.weight);
				known.times += term.times;
				return;
			}
		terms.push_back(term);
	}

	static void carry(Term& term, const Mapping& mapping)
	{
		const Affine& m = mapping.affine;
		if(term.kind == Term::resampling)
		{
			if(mapping.kind != Mapping::exact)
				term.u[0] = term.u[1] = NAN;
			else
			{
				const double x = term.u[0], y = term.u[1];
				term.u[0] = m.a * x + m.c * y;
				term.u[1] = m.b * x + m.d * y;
			}
			return;
		}
		const double x = term.u[0], y = term.u[1];
		term.u[0] = std::abs(m.a) * x + std::abs(m.c) * y;
		term.u[1] = std::abs(m.b) * x + std::abs(m.d) * y;
		// Turned any way after its scales: as far on either axis as its length.
		if(mapping.kind == Mapping::turned)
			term.u[0] = term.u[1] = std::hypot(term.u[0], term.u[1]);
	}
};

// ---- lengths, boxes and view boxes ----

// A length whose value lies between lo and hi: a percentage is known only up to the largest
// viewport of the document.
struct Interval
{
	double lo = 0, hi = 0;
};

struct Box
{
	double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
	bool unknown = false;

	static Box unknownBox()
	{
		Box box;
		box.unknown = true;
		return box;
	}
	bool isEmpty() const { return !unknown && !(x0 <= x1 && y0 <= y1); }
	void add(double x, double y)
	{
		if(!std::isfinite(x) || !std::isfinite(y))
			unknown = true;
		x0 = std::min(x0, x);
		y0 = std::min(y0, y);
		x1 = std::max(x1, x);
		y1 = std::max(y1, y);
	}
	void add(const Box& other)
	{
		unknown = unknown || other.unknown;
		if(!other.isEmpty() && !other.unknown)
		{
			add(other.x0, other.y0);
			add(other.x1, other.y1);
		}
	}
	Box through(const Affine& affine) const
	{
		if(unknown || !affine.isKnown())
			return unknownBox();
		Box mapped;
		if(isEmpty())
			return mapped;
		for(double x : {x0, x1})
			for(double y : {y0, y1})
				mapped.add(affine.a * x + affine.c * y + affine.e, affine.b * x + affine.d * y + affine.f);
		return mapped;
	}
	double width() const { return unknown ? NAN : isEmpty() ? 0 : x1 - x0; }
	double height() const { return unknown ? NAN : isEmpty() ? 0 : y1 - y0; }
};

// How a view box of that size maps into a viewport of that size: the scale on each axis, as the
// preserveAspectRatio value says (none, meet or slice); the larger of both where it cannot be read.
std::array<double, 2> viewBoxScale(const double box[4], double width, double height, const std::string& aspect)
{
	const double sx = width / box[2], sy = height / box[3];
	std::vector<std::string> words;
	for(size_t at = 0; at < aspect.size();)
	{
		const size_t begin = aspect.find_first_not_of(" \t\n\r", at);
		if(begin == std::string::npos)
			break;
		const size_t end = std::min(aspect.find_first_of(" \t\n\r", begin), aspect.size());
		words.push_back(aspect.substr(begin, end - begin));
		at = end;
	}
	static const std::set<std::string> aligns = {"xMinYMin", "xMidYMin", "xMaxYMin", "xMinYMid", "xMidYMid",
	                                             "xMaxYMid", "xMinYMax", "xMidYMax", "xMaxYMax"};
	if(words.size() == 1 && words[0] == "none")
		return {sx, sy};
	const bool meet = words.empty() || (words.size() == 1 && aligns.count(words[0])) ||
	                  (words.size() == 2 && aligns.count(words[0]) && words[1] == "meet");
	const double uniform = meet ? minOf(sx, sy) : maxOf(sx, sy);
	return {uniform, uniform};
}

// ---- the counter ----

// A value handed down is the counter's one copy of it: handing a long one down to every
// descendant, and comparing the contexts an element is drawn in, costs no more than a pointer.
struct Text
{
	const std::string* value = nullptr;

	const std::string& operator*() const
	{
		static const std::string none;
		return value ? *value : none;
	}
	const std::string* operator->() const { return &**this; }
	bool operator==(const Text& other) const = default;
	std::strong_ordering operator<=>(const Text& other) const { return std::compare_three_way{}(value, other.value); }
};

// The properties an element hands down that decide what its descendants cost: paint servers and
// markers (inherited), and its own filter, mask, clip and opacity for a child's "inherit".
struct Inherited
{
	// Ids of paint servers, markers, the mask and the clip; the filter list.
	Text fill, stroke;
	Text markers[3];
	Text filter, mask, clip;
	// The stroke's dash array, and whether there is a stroke at all.
	Text dashes;
	bool stroked = false;
	// An opacity that draws on a layer of its own.
	bool translucent = false;

	auto key() const
	{
		return std::tie(fill, stroke, markers[0], markers[1], markers[2], filter, mask, clip, dashes, stroked, translucent);
	}
	bool operator<(const Inherited& other) const { return key() < other.key(); }
};

bool isShape(const std::string& name)
{
	return name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
	       name == "polygon" || name == "path" || isTextElement(name) || name == "image";
}

bool takesMarkers(const std::string& name)
{
	return name == "path" || name == "line" || name == "polyline" || name == "polygon";
}

// Drawn only where something refers to them.
bool isDrawnByReference(const std::string& name)
{
	return name == "defs" || name == "clipPath" || name == "mask" || name == "marker" || name == "pattern" ||
	       name == "filter" || name == "symbol" || name == "linearGradient" || name == "radialGradient" ||
	       name == "style" || name == "title" || name == "desc" || name == "metadata" || name == "script" ||
	       name == "foreignObject";
}

class CostCounter
{
public:
	CostCounter(Xml::Element* root, const PreparedPicture& prepared, double rootViewport)
	: root(root), prepared(prepared), styles(prepared.styles)
	{
		double largestViewport = rootViewport, growth = 1;
		forEachElement(root, [&](Xml::Element* element) {
			const std::string name = localName(element);
			if(std::string id = attribute(element, "id"); !id.empty() && byId.emplace(id, element).second &&
			   (name == "filter" || name == "mask" || name == "clipPath" || name == "pattern" || name == "marker"))
				candidates.emplace_back(id, element);
			double box[4];
			if(parseViewBox(attribute(element, "viewBox"), box))
				largestViewport = maxOf(largestViewport, std::max(box[2], box[3]));
			// Viewports: a percentage of one is of the viewport around it, which may be larger.
			if(name == "svg" || name == "use" || name == "symbol" || name == "pattern" || name == "marker")
				for(const char8* side : {"width", "height", "markerWidth", "markerHeight"})
				{
					const std::string text = attribute(element, side);
					if(text.empty())
						continue;
					const double length = parseLength(text);
					if(std::isfinite(length))
						largestViewport = maxOf(largestViewport, std::abs(length));
					else if(text.find('%') != std::string::npos)
						growth *= std::max(1.0, std::abs(numberIn(text)) / 100);
					else
						growth = NAN;
				}
			return true;
		});
		viewport = maxOf(largestViewport, 1.0) * growth;
		forEachElement(root, [&](Xml::Element* element) {
			const std::string strokeWidth = property(element, "stroke-width");
			if(!strokeWidth.empty())
				widestStroke = maxOf(widestStroke, lengthBound(strokeWidth));
			// Relative font sizes nest: each may multiply the largest before it.
			for(const std::string& fontSize : fontSizesOf(element))
			{
				const double absolute = parseLength(fontSize);
				largestFont = std::isfinite(absolute) ? maxOf(largestFont, std::abs(absolute)) : largestFont;
				const double factor = std::abs(numberIn(fontSize)) / (fontSize.find('%') != std::string::npos ? 100 : 1);
				if(!std::isfinite(absolute))
					growthOfFonts *= std::isfinite(factor) ? std::max(factor, 1.0) : 3;
			}
			return true;
		});
		largestFont *= growthOfFonts;
		if(styles.mention("stroke-width"))
			widestStroke = NAN;
		transformsKnown = !styles.mention("transform");
		for(const char* name : {"x", "y", "width", "height", "r", "rx", "ry", "cx", "cy", "d"})
			geometryKnown = geometryKnown && !styles.mention(name);
	}

	// The whole document's cost in the root's units; false when it cannot be counted (a circle
	// of references, references nested too deep, too much to count), with the cause.
	bool count(Cost& cost, std::string& why, double& steps)
	{
		cost = elementCost(root, {}, 0);
		why = refusal;
		steps = workDone;
		return refusal.empty();
	}

private:
	static double numberIn(const std::string& text)
	{
		const std::vector<double> numbers = numbersOf(text);
		return numbers.empty() ? NAN : numbers[0];
	}

	// The largest size a length can give in user units.
	double lengthBound(const std::string& text) const
	{
		const Interval value = lengthOf(text, 0);
		return maxOf(std::abs(value.lo), std::abs(value.hi));
	}

	// The value a length takes, between bounds: a percentage lies between none and that share of
	// the largest viewport; a missing length is the fallback; what cannot be read is unknown.
	Interval length(const Xml::Element* element, const char8* name, double fallback = 0) const
	{
		return lengthOf(property(element, name), fallback);
	}

	Interval lengthOf(const std::string& text, double fallback) const
	{
		if(!geometryKnown)
			return {NAN, NAN};
		if(text.find_first_not_of(" \t\n\r") == std::string::npos)
			return {fallback, fallback};
		const double value = parseLength(text);
		if(std::isfinite(value))
			return {value, value};
		const std::string trimmed = text.substr(0, text.find_last_not_of(" \t\n\r") + 1);
		if(!trimmed.empty() && trimmed.back() == '%')
		{
			const double share = numberIn(trimmed) / 100 * viewport;
			return {std::min(0.0, share), maxOf(0.0, share)};
		}
		return {NAN, NAN};
	}

	// The points of a path or polyline, for the markers drawn at them: no more than one for each
	// of its numbers, each close and the start.
	double verticesOf(const Xml::Element* element)
	{
		if(auto known = vertices.find(element); known != vertices.end())
			return known->second;
		const std::string data = attribute(element, localName(element) == "path" ? "d" : "points");
		spendOnBytes(data.size());
		const double closes = double(std::count(data.begin(), data.end(), 'z') + std::count(data.begin(), data.end(), 'Z'));
		return vertices[element] = double(numbersOf(data).size()) + closes + 1;
	}

	// A property as Svg::property reads it, each element's style attribute read once.
	std::string property(const Xml::Element* element, const char8* name) const
	{
		if(!isStyleProperty(name))
			return attribute(element, name);
		auto known = declarationsAt.find(element);
		if(known == declarationsAt.end())
		{
			const std::string style = attribute(element, "style");
			spendOnBytes(style.size());
			std::map<std::string, std::string> last;
			for(auto& [declared, value] : declarationsOf(style))
				last[declared] = std::move(value);
			known = declarationsAt.emplace(element, std::move(last)).first;
		}
		const auto found = known->second.find(name);
		return found != known->second.end() && !found->second.empty() ? found->second : attribute(element, name);
	}

	// Reading the document's text counts as work as well: so many bytes are a step.
	void spendOnBytes(size_t bytes) const { workDone += double(bytes) / kBytesOfAStep; }

	bool spend(double work)
	{
		if((workDone += work) > kMostCountingWork && refusal.empty())
			refusal = "it takes too long to count";
		return refusal.empty();
	}

	// Adds a cost, its terms counted as work.
	void merge(Cost& into, const Cost& from, double times = 1, const Mapping& mapping = {})
	{
		if(spend(double(from.terms.size())))
			into.add(from, times, mapping);
	}

	// The element's own transform as librsvg takes it: the attribute, else the style's property.
	// Symbols, markers, patterns and filters take none.
	Affine transformOf(const Xml::Element* element, const std::string& name) const
	{
		if(name == "symbol" || name == "marker" || name == "pattern" || name == "filter")
			return {};
		if(!transformsKnown)
			return Affine::unknown();
		if(auto known = transforms.find(element); known != transforms.end())
			return known->second;
		const std::string list = attribute(element, "transform");
		const std::string css = list.empty() ? declared(element, "transform") : std::string();
		spendOnBytes(list.size() + css.size());
		return transforms[element] = !list.empty() ? parseTransformList(list) : css.empty() ? Affine() : parseCssTransform(css);
	}

	// A view box's mapping into a viewport at the given place, of the width and height the sized
	// element gives (else the fallback element, else 100 %).
	Mapping viewBoxMapping(const Xml::Element* element, const Xml::Element* sized, const Xml::Element* fallback, double x,
	                       double y) const
	{
		double box[4];
		if(!parseViewBox(attribute(element, "viewBox"), box))
			return {Affine::translation(x, y)};
		auto side = [&](const char8* name) {
			for(const Xml::Element* at : {sized, fallback})
				if(at && !property(at, name).empty())
					return length(at, name);
			return Interval{0, viewport};
		};
		const Interval width = side("width"), height = side("height");
		const auto scale = viewBoxScale(box, width.hi, height.hi, attribute(element, "preserveAspectRatio"));
		const Affine affine = Affine::translation(x, y) * Affine::scaling(scale[0], scale[1]) * Affine::translation(-box[0], -box[1]);
		return {affine, width.lo == width.hi && height.lo == height.hi ? Mapping::exact : Mapping::bound};
	}

	Xml::Element* target(const std::string& id) const
	{
		auto found = byId.find(id);
		return found == byId.end() ? nullptr : found->second;
	}

	// ---- boxes ----

	// The element's geometry in its own user space, its children through their transforms.
	Box boxOf(Xml::Element* element, int32 depth)
	{
		if(auto known = boxes.find(element); known != boxes.end())
			return known->second;
		if(depth > kMostReferenceDepth + kMaximumDepth || !spend(1))
			return Box::unknownBox();
		const std::string name = localName(element);
		Box box;
		auto corner = [&](const Interval& x, const Interval& y, const Interval& w, const Interval& h) {
			box.add(x.lo, y.lo);
			box.add(x.hi + std::max(w.hi, 0.0), y.hi + std::max(h.hi, 0.0));
			if(std::isnan(x.lo + y.lo + w.hi + h.hi))
				box.unknown = true;
		};
		if(name == "rect" || name == "image")
		{
			Interval w = length(element, "width", NAN), h = length(element, "height", NAN);
			const bool missing = property(element, "width").empty() || property(element, "height").empty();
			if(name == "image" && missing)
			{
				auto facts = prepared.images.find(element);
				if(facts == prepared.images.end())
					return boxes[element] = Box();
				if(property(element, "width").empty())
					w = {facts->second.width, facts->second.width};
				if(property(element, "height").empty())
					h = {facts->second.height, facts->second.height};
			}
			else if(name == "rect" && missing)
				return boxes[element] = Box();
			corner(length(element, "x"), length(element, "y"), w, h);
		}
		else if(name == "circle" || name == "ellipse")
		{
			const Interval cx = length(element, "cx"), cy = length(element, "cy");
			Interval rx = length(element, name == "circle" ? "r" : "rx"), ry = length(element, name == "circle" ? "r" : "ry");
			const double r = maxOf(std::abs(rx.hi), std::abs(ry.hi));
			const double reachX = name == "circle" ? r : (property(element, "rx").empty() ? r : std::abs(rx.hi));
			const double reachY = name == "circle" ? r : (property(element, "ry").empty() ? r : std::abs(ry.hi));
			box.add(cx.lo - reachX, cy.lo - reachY);
			box.add(cx.hi + reachX, cy.hi + reachY);
		}
		else if(name == "line")
		{
			const Interval x1 = length(element, "x1"), y1 = length(element, "y1"), x2 = length(element, "x2"),
			               y2 = length(element, "y2");
			box.add(std::min(x1.lo, x2.lo), std::min(y1.lo, y2.lo));
			box.add(std::max(x1.hi, x2.hi), std::max(y1.hi, y2.hi));
		}
		else if(name == "polyline" || name == "polygon")
		{
			if(!geometryKnown)
				box = Box::unknownBox();
			const std::string points = attribute(element, "points");
			spendOnBytes(points.size());
			for(double value : numbersOf(points))
				box.add(value, value);
		}
		else if(name == "path")
		{
			const std::string data = geometryKnown ? attribute(element, "d") : std::string();
			spendOnBytes(data.size());
			box = geometryKnown ? pathBox(data) : Box::unknownBox();
		}
		else if(isTextElement(name))
			box = textBox(element, depth);
		else if(name == "use")
		{
			const Interval x = length(element, "x"), y = length(element, "y");
			for(const std::string& href : hrefs(element))
				if(Xml::Element* used = target(fragmentOf(href)); used && !inBox.count(used))
				{
					inBox.insert(used);
					const std::string usedName = localName(used);
					Box content;
					if(usedName == "symbol" || usedName == "svg")
					{
						for(int32 index = 0; index < used->countChildren(); index++)
							if(auto* child = dynamic_cast<Xml::Element*>(used->getChild(index)))
								content.add(childBox(child, depth));
						content = content.through(viewBoxMapping(used, element, usedName == "svg" ? used : nullptr, 0, 0).affine);
						if(usedName == "svg")
							content = content.through(transformOf(used, usedName));
					}
					else
						content = childBox(used, depth);
					inBox.erase(used);
					box.add(content.through(Affine::translation(x.lo, y.lo)));
					box.add(content.through(Affine::translation(x.hi, y.hi)));
				}
		}
		else if(!isDrawnByReference(name))
		{
			for(int32 index = 0; index < element->countChildren(); index++)
				if(auto* child = dynamic_cast<Xml::Element*>(element->getChild(index)))
					box.add(childBox(child, depth));
			if(name == "svg" && element != root)
			{
				const Interval x = length(element, "x"), y = length(element, "y");
				Box placed;
				placed.add(box.through(viewBoxMapping(element, element, nullptr, x.lo, y.lo).affine));
				placed.add(box.through(viewBoxMapping(element, element, nullptr, x.hi, y.hi).affine));
				box = placed;
			}
		}
		return boxes[element] = box;
	}

	// A text's box, from what could place and size its glyphs: every position it and its spans
	// give (and the sum of every shift), its characters each as wide as eight of its largest
	// font's em with the spacing given, its stretched length, the box of a path it runs along.
	Box textBox(Xml::Element* text, int32 depth)
	{
		if(!geometryKnown || styles.mention("font-size") || styles.mention("font") || styles.mention("letter-spacing") ||
		   styles.mention("word-spacing") || styles.mention("baseline-shift"))
			return Box::unknownBox();
		const TextFacts& facts = textFactsOf(text, depth);
		Box places = facts.places;
		places.add(0, 0);
		const double fontSize = maxOf(facts.fontSize, fontAbove(text->getParent()));
		const double shifts = facts.shifts, along = facts.along, characters = facts.characters, spacing = facts.spacing;
		const double reach = shifts + along + (characters + 1) * (8 * fontSize + spacing);
		Box box;
		box.add(places.x0 - reach, places.y0 - reach);
		box.add(places.x1 + reach, places.y1 + reach);
		box.unknown = box.unknown || places.unknown;
		return box;
	}

	// What places and sizes the glyphs of an element and everything in it, gathered once for each
	// element from its children's: a text's spans are boxed each, and would otherwise be walked
	// again for every span around them.
	struct TextFacts
	{
		Box places;
		double shifts = 0, along = 0, characters = 0, spacing = 0;
		double fontSize = 12;
	};

	const TextFacts& textFactsOf(Xml::Element* element, int32 depth)
	{
		if(auto known = textFacts.find(element); known != textFacts.end())
			return known->second;
		TextFacts facts;
		if(!spend(1) || depth > kMostReferenceDepth + kMaximumDepth)
		{
			facts.places = Box::unknownBox();
			return textFacts[element] = facts;
		}
		facts.fontSize = maxOf(facts.fontSize, fontSizeBound(element));
		for(const char8* axis : {"x", "y"})
			for(const Interval& place : lengthsOf(attribute(element, axis)))
			{
				facts.places.add(place.lo, place.lo);
				facts.places.add(place.hi, place.hi);
			}
		for(const char8* shift : {"dx", "dy", "baseline-shift"})
			for(const Interval& by : lengthsOf(property(element, shift)))
				facts.shifts += maxOf(std::abs(by.lo), std::abs(by.hi));
		for(const char8* gap : {"letter-spacing", "word-spacing"})
			for(const Interval& by : lengthsOf(property(element, gap)))
				facts.spacing = maxOf(facts.spacing, maxOf(std::abs(by.lo), std::abs(by.hi)));
		for(const Interval& stretched : lengthsOf(attribute(element, "textLength")))
			facts.along += std::abs(stretched.hi);
		facts.characters += double(textOf(element).size());
		if(isNamed(element, "textPath"))
			for(const std::string& href : hrefs(element))
				if(Xml::Element* path = target(fragmentOf(href)))
					facts.places.add(childBox(path, depth));
		for(int32 index = 0; index < element->countChildren(); index++)
			if(auto* child = dynamic_cast<Xml::Element*>(element->getChild(index)))
			{
				const TextFacts& inner = textFactsOf(child, depth + 1);
				facts.places.add(inner.places);
				facts.shifts += inner.shifts;
				facts.along += inner.along;
				facts.characters += inner.characters;
				facts.spacing = maxOf(facts.spacing, inner.spacing);
				facts.fontSize = maxOf(facts.fontSize, inner.fontSize);
			}
		return textFacts[element] = facts;
	}

	// The largest font size the element and its ancestors give.
	double fontAbove(const Xml::Element* element)
	{
		if(!element)
			return 12;
		if(auto known = fontsAbove.find(element); known != fontsAbove.end())
			return known->second;
		const double size = maxOf(fontSizeBound(element), fontAbove(element->getParent()));
		return fontsAbove[element] = size;
	}

	// The largest font size an element can give its text: an absolute size, or a relative one
	// times the largest the document gives otherwise (a keyword as large as the largest).
	double fontSizeBound(const Xml::Element* element) const
	{
		double bound = 0;
		for(const std::string& size : fontSizesOf(element))
			bound = maxOf(bound, fontSizeBound(size));
		return bound;
	}

	double fontSizeBound(const std::string& size) const
	{
		if(size.find_first_not_of(" \t\n\r") == std::string::npos || size.find("inherit") != std::string::npos)
			return 0;
		const double absolute = parseLength(size);
		if(std::isfinite(absolute))
			return std::abs(absolute);
		const double factor = std::abs(numberIn(size));
		if(size.find('%') != std::string::npos)
			return factor / 100 * largestFont;
		if(size.find("em") != std::string::npos || size.find("ex") != std::string::npos)
			return factor * largestFont;
		return std::isnan(factor) ? 3 * largestFont : NAN;
	}

	// The font sizes an element may give: its font-size, and the size of a font shorthand
	// ("bold 40px/2 serif"), which librsvg takes from a style attribute as well; of the two, the
	// larger counts, whichever comes last.
	std::vector<std::string> fontSizesOf(const Xml::Element* element) const
	{
		std::vector<std::string> sizes;
		if(std::string size = property(element, "font-size"); !size.empty())
			sizes.push_back(std::move(size));
		static const std::set<std::string> keywords = {"xx-small", "x-small", "small",    "medium", "large",
		                                               "x-large",  "xx-large", "xxx-large", "larger", "smaller"};
		const std::string font = property(element, "font");
		for(size_t at = 0; at < font.size();)
		{
			const size_t begin = font.find_first_not_of(" \t\n\r\f", at);
			if(begin == std::string::npos)
				break;
			const size_t end = std::min(font.find_first_of(" \t\n\r\f", begin), font.size());
			std::string word = font.substr(begin, end - begin);
			word = word.substr(0, word.find('/'));
			const bool measured = !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.') &&
			                      (word.back() == '%' || std::isalpha(static_cast<unsigned char>(word.back())));
			if(measured || keywords.count(word) || word == "inherit")
				sizes.push_back(std::move(word));
			at = end;
		}
		return sizes;
	}

	// Each length of a list ("10 20%, 3px").
	std::vector<Interval> lengthsOf(const std::string& list) const
	{
		std::vector<Interval> lengths;
		for(size_t at = 0; at < list.size();)
		{
			const size_t begin = list.find_first_not_of(" \t\n\r\f,", at);
			if(begin == std::string::npos)
				break;
			const size_t end = std::min(list.find_first_of(" \t\n\r\f,", begin), list.size());
			lengths.push_back(lengthOf(list.substr(begin, end - begin), 0));
			at = end;
		}
		return lengths;
	}

	Box childBox(Xml::Element* child, int32 depth)
	{
		const std::string name = localName(child);
		if(isDrawnByReference(name))
			return {};
		return boxOf(child, depth + 1).through(transformOf(child, name));
	}

	// A path's box from its points and control points (a curve keeps within them), an arc's
	// from the ellipse it lies on, grown as librsvg grows radii too small for its chord. Data that
	// does not read to its end has no known box: librsvg draws it up to where it reads it.
	static Box pathBox(const std::string& data, double* length = nullptr)
	{
		Box box;
		// Along each segment no farther than its control points lead.
		double along = 0;
		auto leg = [&](double fromX, double fromY, double toX, double toY) { along += std::hypot(toX - fromX, toY - fromY); };
		const char* p = data.data();
		const char* end = p + data.size();
		auto blanks = [&] {
			while(p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == ','))
				p++;
		};
		auto number = [&](double& value) {
			blanks();
			const char* start = p < end && *p == '+' ? p + 1 : p;
			auto [rest, error] = std::from_chars(start, end, value);
			if(error != std::errc() || rest == start || !std::isfinite(value))
				return false;
			p = rest;
			return true;
		};
		auto flag = [&](double& value) {
			blanks();
			if(p < end && (*p == '0' || *p == '1'))
			{
				value = *p++ - '0';
				return true;
			}
			return false;
		};
		// The current point, the subpath's start, and the control points a smooth curve reflects.
		double x = 0, y = 0, startX = 0, startY = 0, cubicX = 0, cubicY = 0, quadX = 0, quadY = 0;
		char command = 0, previous = 0;
		bool broken = false;
		blanks();
		while(p < end && !broken)
		{
			if(std::isalpha(static_cast<unsigned char>(*p)))
				command = *p++;
			else if(command == 0 || command == 'z' || command == 'Z')
			{
				broken = true;
				break;
			}
			else if(command == 'M')
				command = 'L';
			else if(command == 'm')
				command = 'l';
			const bool relative = std::islower(static_cast<unsigned char>(command));
			const char upper = char(std::toupper(static_cast<unsigned char>(command)));
			const char before = previous;
			previous = upper;
			auto point = [&](double& px, double& py) {
				if(!number(px) || !number(py))
					return false;
				if(relative)
				{
					px += x;
					py += y;
				}
				box.add(px, py);
				return true;
			};
			double n[7];
			bool ok = true;
			double nextCubicX = NAN, nextCubicY = NAN, nextQuadX = NAN, nextQuadY = NAN;
			switch(upper)
			{
			case 'Z':
				leg(x, y, startX, startY);
				x = startX;
				y = startY;
				break;
			case 'M':
			case 'L':
				ok = point(n[0], n[1]);
				if(upper == 'L')
					leg(x, y, n[0], n[1]);
				x = n[0];
				y = n[1];
				if(upper == 'M')
				{
					startX = x;
					startY = y;
				}
				break;
			case 'H':
				ok = number(n[0]);
				leg(x, y, relative ? x + n[0] : n[0], y);
				x = relative ? x + n[0] : n[0];
				box.add(x, y);
				break;
			case 'V':
				ok = number(n[0]);
				leg(x, y, x, relative ? y + n[0] : n[0]);
				y = relative ? y + n[0] : n[0];
				box.add(x, y);
				break;
			case 'C':
			case 'S':
			{
				// The first control point of S reflects the last one of a cubic before it.
				const bool smooth = before == 'C' || before == 'S';
				double legX = x, legY = y;
				if(upper == 'S')
				{
					legX = smooth ? 2 * x - cubicX : x;
					legY = smooth ? 2 * y - cubicY : y;
					box.add(legX, legY);
					leg(x, y, legX, legY);
				}
				const int32 points = upper == 'C' ? 3 : 2;
				for(int32 at = 0; ok && at < points; at++)
				{
					ok = point(n[2 * at], n[2 * at + 1]);
					leg(legX, legY, n[2 * at], n[2 * at + 1]);
					legX = n[2 * at];
					legY = n[2 * at + 1];
				}
				nextCubicX = n[2 * points - 4];
				nextCubicY = n[2 * points - 3];
				x = n[2 * points - 2];
				y = n[2 * points - 1];
				break;
			}
			case 'Q':
				ok = point(n[0], n[1]) && point(n[2], n[3]);
				leg(x, y, n[0], n[1]);
				leg(n[0], n[1], n[2], n[3]);
				nextQuadX = n[0];
				nextQuadY = n[1];
				x = n[2];
				y = n[3];
				break;
			case 'T':
			{
				const bool smooth = before == 'Q' || before == 'T';
				nextQuadX = smooth ? 2 * x - quadX : x;
				nextQuadY = smooth ? 2 * y - quadY : y;
				box.add(nextQuadX, nextQuadY);
				ok = point(n[0], n[1]);
				leg(x, y, nextQuadX, nextQuadY);
				leg(nextQuadX, nextQuadY, n[0], n[1]);
				x = n[0];
				y = n[1];
				break;
			}
			case 'A':
			{
				const double fromX = x, fromY = y;
				ok = number(n[0]) && number(n[1]) && number(n[2]) && flag(n[3]) && flag(n[4]) && point(n[5], n[6]);
				x = n[5];
				y = n[6];
				const double chord = std::hypot(x - fromX, y - fromY);
				const double larger = std::max(std::abs(n[0]), std::abs(n[1])), smaller = std::min(std::abs(n[0]), std::abs(n[1]));
				// The ellipse grows until it spans the chord; no point of it lies farther from
				// the arc's start than its larger diameter.
				const double grown = smaller > 0 ? larger * std::max(1.0, chord / (2 * smaller)) : 0;
				const double reach = 2 * grown + chord;
				box.add(fromX - reach, fromY - reach);
				box.add(fromX + reach, fromY + reach);
				// No longer than the whole ellipse, or its chord where it is a line.
				along += smaller > 0 ? 2 * std::numbers::pi * grown : chord;
				break;
			}
			default:
				ok = false;
			}
			cubicX = std::isnan(nextCubicX) ? x : nextCubicX;
			cubicY = std::isnan(nextCubicY) ? y : nextCubicY;
			quadX = std::isnan(nextQuadX) ? x : nextQuadX;
			quadY = std::isnan(nextQuadY) ? y : nextQuadY;
			broken = !ok;
			blanks();
		}
		if(length)
			*length = broken ? NAN : along;
		return broken ? Box::unknownBox() : box;
	}

	// The box's scaling, for what a document gives in the units of an element's box.
	Affine boxUnits(Xml::Element* element, int32 depth)
	{
		const Box box = boxOf(element, depth);
		return Affine::scaling(box.width(), box.height());
	}

	// ---- strokes ----

	// How far a stroke runs along the shape, in its user units; NaN where unknown (a text).
	double strokeLength(Xml::Element* element, const std::string& name)
	{
		if(auto known = strokeLengths.find(element); known != strokeLengths.end())
			return known->second;
		return strokeLengths[element] = measuredStrokeLength(element, name);
	}

	double measuredStrokeLength(Xml::Element* element, const std::string& name)
	{
		if(!geometryKnown)
			return NAN;
		auto span = [](const Interval& from, const Interval& to) { return maxOf(std::abs(to.hi - from.lo), std::abs(from.hi - to.lo)); };
		if(name == "rect")
			return 2 * (std::abs(length(element, "width").hi) + std::abs(length(element, "height").hi));
		if(name == "circle")
			return 2 * std::numbers::pi * std::abs(length(element, "r").hi);
		if(name == "ellipse")
			return 2 * std::numbers::pi * maxOf(std::abs(length(element, "rx").hi), std::abs(length(element, "ry").hi));
		if(name == "line")
			return std::hypot(span(length(element, "x1"), length(element, "x2")), span(length(element, "y1"), length(element, "y2")));
		if(name == "polyline" || name == "polygon")
		{
			const std::string text = attribute(element, "points");
			spendOnBytes(text.size());
			const std::vector<double> points = numbersOf(text);
			double along = 0;
			for(size_t at = 2; at + 1 < points.size(); at += 2)
				along += std::hypot(points[at] - points[at - 2], points[at + 1] - points[at - 1]);
			if(name == "polygon" && points.size() >= 4)
				along += std::hypot(points[0] - points[points.size() / 2 * 2 - 2], points[1] - points[points.size() / 2 * 2 - 1]);
			return along;
		}
		if(name == "path")
		{
			double along = 0;
			const std::string data = attribute(element, "d");
			spendOnBytes(data.size());
			pathBox(data, &along);
			return along;
		}
		return name == "image" ? 0 : NAN;
	}

	// The dashes of the shape's stroke: its length over the dash array's period (librsvg takes
	// no pathLength for them), also as any dash array of a style sheet would make it.
	double dashesOf(Xml::Element* element, const std::string& name, const Inherited& own)
	{
		if(!own.stroked && !styles.mention("stroke"))
			return 0;
		auto count = [&](double period, double dashes) {
			return dashes == 0 ? 0.0 : (strokeLength(element, name) / period + 1) * dashes;
		};
		auto known = dashArrays.find(own.dashes.value);
		if(known == dashArrays.end())
		{
			spendOnBytes(own.dashes->size());
			known = dashArrays.emplace(own.dashes.value, dashArray(*own.dashes)).first;
		}
		const auto [period, dashes] = known->second;
		double total = count(period, dashes);
		if(styles.mention("stroke-dasharray"))
			total = maxOf(total, count(styles.shortestDashPeriod, styles.mostDashes));
		return total;
	}

	// ---- references ----

	// What the element of that id draws through a reference, in its own units, memoised by what
	// it inherits; a circle of references or too deep a nesting refuses the picture.
	// An element is drawn as itself (through a use or an image step), for its content (a
	// pattern's, marker's, mask's, clip's, symbol's), or as a filter: each counts apart.
	enum class Drawn
	{
		itself,
		content,
		filter
	};

	template <class Make>
	Cost referenced(Drawn how, Xml::Element* element, const Inherited& inherited, int32 depth, Make&& make)
	{
		auto key = std::make_tuple(how, element, inherited);
		if(auto known = memo.find(key); known != memo.end())
			return known->second;
		// The references followed to here are those in progress; the depth also counts the
		// tree's levels, which nest as deep as a document may.
		if(inProgress.size() >= size_t(kMostReferenceDepth) || !inProgress.insert({how, element}).second)
		{
			if(refusal.empty())
				refusal = "its references go round in a circle or nest deeper than 64";
			return {};
		}
		Cost cost = make();
		inProgress.erase({how, element});
		memo.emplace(std::move(key), cost);
		return cost;
	}

	// What the definition's ancestors hand down to what it draws.
	Inherited inheritedAt(const Xml::Element* element)
	{
		if(auto known = handedDownAt.find(element); known != handedDownAt.end())
			return known->second;
		std::vector<const Xml::Element*> chain;
		for(const Xml::Element* at = element->getParent(); at; at = at->getParent())
			chain.push_back(at);
		Inherited inherited;
		for(auto at = chain.rbegin(); at != chain.rend(); ++at)
			inherited = handedDown(*at, inherited);
		return handedDownAt[element] = inherited;
	}

	static std::string firstId(const std::string& value)
	{
		const std::vector<std::string> ids = referencedIds(value);
		return ids.empty() ? std::string() : ids[0];
	}

	static std::string trimmedOf(const std::string& text)
	{
		const size_t begin = text.find_first_not_of(" \t\n\r\f");
		return begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(" \t\n\r\f") - begin + 1);
	}

	// A colour as "#rgb" (or of 4, 6 or 8 digits), "rgb(...)", "rgba(...)", "hsl(...)", "hsla(...)"
	// of numbers, "currentColor" or "transparent"; a colour's name is not told from a word
	// librsvg cannot read.
	static bool isPlainColour(const std::string& word)
	{
		std::string lower = word;
		for(char& c : lower)
			c = char(std::tolower(static_cast<unsigned char>(c)));
		if(lower == "currentcolor" || lower == "transparent")
			return true;
		if(lower.size() >= 4 && lower[0] == '#')
			return (lower.size() == 4 || lower.size() == 5 || lower.size() == 7 || lower.size() == 9) &&
			       lower.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
		for(const char* function : {"rgb(", "rgba(", "hsl(", "hsla("})
			if(lower.rfind(function, 0) == 0 && lower.back() == ')')
				return lower.find_first_not_of("0123456789.,%/ +-", std::strlen(function)) == lower.size() - 1;
		return false;
	}

	Text intern(std::string value)
	{
		if(value.empty())
			return {};
		spendOnBytes(value.size());
		return {&*interned.insert(std::move(value)).first};
	}

	// What an element itself gives of the properties it hands down, read once: for each, the
	// value it sets, or none where it keeps its parent's.
	struct Declared
	{
		std::optional<Text> fill, stroke, markers[3], dashes;
		std::optional<bool> stroked;
		// Not inherited, but what a child's "inherit" takes: none where it says "inherit".
		std::optional<Text> filter, mask, clip;
		std::optional<bool> translucent;
	};

	const Declared& declaredAt(const Xml::Element* element)
	{
		if(auto known = declaredBy.find(element); known != declaredBy.end())
			return known->second;
		Declared own;
		auto isInherit = [](const std::string& value) { return value.find("inherit") != std::string::npos; };
		// librsvg keeps the parent's value where it cannot parse the element's, which the counting
		// cannot tell of every value: only a reference, "none" or a plain colour replaces it.
		auto inherited = [&](std::optional<Text>& slot, const char8* name, bool paint) {
			const std::string value = property(element, name);
			if(value.empty() || isInherit(value))
				return;
			if(std::string id = firstId(value); !id.empty())
				slot = intern(std::move(id));
			else if(const std::string word = trimmedOf(value); word == "none" || (paint && isPlainColour(word)))
				slot = Text();
		};
		inherited(own.fill, "fill", true);
		inherited(own.stroke, "stroke", true);
		if(const std::string stroke = property(element, "stroke"); !stroke.empty() && !isInherit(stroke))
			own.stroked = trimmedOf(stroke) != "none";
		inherited(own.markers[0], "marker", false);
		own.markers[1] = own.markers[2] = own.markers[0];
		inherited(own.markers[0], "marker-start", false);
		inherited(own.markers[1], "marker-mid", false);
		inherited(own.markers[2], "marker-end", false);
		if(std::string dashes = property(element, "stroke-dasharray"); !dashes.empty() && !isInherit(dashes))
			own.dashes = intern(std::move(dashes));
		auto own_ = [&](std::optional<Text>& slot, const char8* name, bool reference) {
			std::string value = property(element, name);
			if(!isInherit(value))
				slot = intern(reference ? firstId(value) : std::move(value));
		};
		own_(own.filter, "filter", false);
		own_(own.mask, "mask", true);
		own_(own.clip, "clip-path", true);
		if(const std::string opacity = property(element, "opacity"); !isInherit(opacity))
			own.translucent = !opacity.empty() && !(numberIn(opacity) >= 1 && opacity.find('%') == std::string::npos);
		return declaredBy[element] = own;
	}

	Inherited handedDown(const Xml::Element* element, const Inherited& parent)
	{
		const Declared& declared = declaredAt(element);
		Inherited own = parent;
		for(auto [slot, value] : {std::pair{&own.fill, &declared.fill}, {&own.stroke, &declared.stroke},
		                          {&own.markers[0], &declared.markers[0]}, {&own.markers[1], &declared.markers[1]},
		                          {&own.markers[2], &declared.markers[2]}, {&own.dashes, &declared.dashes},
		                          {&own.filter, &declared.filter}, {&own.mask, &declared.mask},
		                          {&own.clip, &declared.clip}})
			if(*value)
				*slot = **value;
		own.stroked = declared.stroked.value_or(parent.stroked);
		own.translucent = declared.translucent.value_or(parent.translucent);
		return own;
	}

	// The content of a definition (a pattern's, marker's, mask's or clip's children, a symbol's),
	// drawn on a layer of its own.
	Cost contentCost(Xml::Element* element, const Inherited& inherited, int32 depth)
	{
		return referenced(Drawn::content, element, inherited, depth, [&] {
			Cost cost;
			cost.passes = kPassesOfALayer;
			const Inherited own = handedDown(element, inherited);
			for(int32 index = 0; index < element->countChildren() && refusal.empty(); index++)
				if(auto* child = dynamic_cast<Xml::Element*>(element->getChild(index)))
					merge(cost, elementCost(child, own, depth + 1));
			cost.surfaces += 1;
			return cost;
		});
	}

	// A pattern's attribute or content, from the first pattern of its chain of references that
	// has it.
	Xml::Element* patternHaving(Xml::Element* pattern, const std::function<bool(Xml::Element*)>& has)
	{
		for(int32 step = 0; pattern && step <= kMostReferenceDepth; step++)
		{
			if(has(pattern))
				return pattern;
			Xml::Element* next = nullptr;
			for(const std::string& href : hrefs(pattern))
				if(Xml::Element* referenced = target(fragmentOf(href)); referenced && isNamed(referenced, "pattern"))
					next = referenced;
			pattern = next;
		}
		return nullptr;
	}

	std::string patternAttribute(Xml::Element* pattern, const char8* name)
	{
		Xml::Element* having = patternHaving(pattern, [&](Xml::Element* at) { return !attribute(at, name).empty(); });
		return having ? attribute(having, name) : std::string();
	}

	// A fill or stroke of a pattern, for the element it paints: its content drawn into a tile
	// of the pattern's size, for each element it paints.
	Cost paintCost(const std::string& id, Xml::Element* painted, int32 depth)
	{
		Xml::Element* pattern = target(id);
		if(!pattern || !isNamed(pattern, "pattern"))
			return {};
		Xml::Element* content = patternHaving(pattern, [](Xml::Element* at) {
			for(int32 index = 0; index < at->countChildren(); index++)
				if(dynamic_cast<Xml::Element*>(at->getChild(index)))
					return true;
			return false;
		});
		const bool boxTile = patternAttribute(pattern, "patternUnits") != "userSpaceOnUse";
		const bool boxContent = patternAttribute(pattern, "patternContentUnits") == "objectBoundingBox";
		const Affine box = boxTile || boxContent ? boxUnits(painted, depth) : Affine();
		// In the box's units a size is a share of the box ("0.5" or "50%").
		auto side = [&](const char8* name, double boxSide) {
			const std::string text = patternAttribute(pattern, name);
			if(text.empty())
				return 0.0;
			if(!boxTile)
				return lengthOf(text, 0).hi;
			return (text.find('%') != std::string::npos ? numberIn(text) / 100 : numberIn(text)) * boxSide;
		};
		const double tileWidth = side("width", box.a), tileHeight = side("height", box.d);
		const std::string list = patternAttribute(pattern, "patternTransform");
		const Affine transform = transformsKnown ? (list.empty() ? Affine() : parseTransformList(list)) : Affine::unknown();
		Mapping inner{boxContent ? box : Affine()};
		if(Xml::Element* boxed = patternHaving(pattern, [](Xml::Element* at) { return !attribute(at, "viewBox").empty(); }))
		{
			double viewBox[4];
			if(parseViewBox(attribute(boxed, "viewBox"), viewBox))
			{
				const auto scale = viewBoxScale(viewBox, tileWidth, tileHeight, patternAttribute(pattern, "preserveAspectRatio"));
				inner = {Affine::scaling(scale[0], scale[1]), Mapping::bound};
			}
		}
		Cost cost;
		if(content)
		{
			const Cost drawn = contentCost(content, inheritedAt(content), depth + 1);
			merge(cost, drawn, 1, {transform * inner.affine, inner.kind});
		}
		cost.addTerm({Term::tile, {transform.rowLength(0), transform.rowLength(1)}, {std::abs(tileWidth), std::abs(tileHeight)}, 0, 1});
		return cost;
	}

	// A marker, in the units of the path it is drawn along.
	Cost markerCost(const std::string& id, int32 depth)
	{
		Xml::Element* marker = target(id);
		if(!marker || !isNamed(marker, "marker"))
			return {};
		const double units = attribute(marker, "markerUnits") == "userSpaceOnUse" ? 1 : widestStroke;
		Mapping mapping{Affine::scaling(units, units), Mapping::bound};
		double box[4];
		if(parseViewBox(attribute(marker, "viewBox"), box))
		{
			const Interval w = length(marker, "markerWidth", 3), h = length(marker, "markerHeight", 3);
			const auto scale = viewBoxScale(box, w.hi, h.hi, attribute(marker, "preserveAspectRatio"));
			mapping.affine = mapping.affine * Affine::scaling(scale[0], scale[1]);
		}
		// A fixed angle in degrees turns the marker so; any other orientation (along the path) turns
		// it any way.
		std::string orient = attribute(marker, "orient");
		while(!orient.empty() && (orient.back() == ' ' || orient.back() == '\t'))
			orient.pop_back();
		if(orient.size() > 3 && orient.compare(orient.size() - 3, 3, "deg") == 0)
			orient.resize(orient.size() - 3);
		const double angle = orient.empty() ? 0 : parseLength(orient);
		if(std::isfinite(angle) && orient.find_first_not_of(" \t+-.0123456789eE") == std::string::npos)
			mapping.affine = Affine::rotation(angle) * mapping.affine;
		else
			mapping.kind = Mapping::turned;
		Cost cost;
		merge(cost, contentCost(marker, inheritedAt(marker), depth + 1), 1, mapping);
		return cost;
	}

	// A filter step's own cost, in the filter's primitive units.
	Cost stepCost(Xml::Element* step, int32 depth)
	{
		const std::string name = localName(step);
		Cost cost;
		auto kernelUnit = [&](double weight) {
			const std::vector<double> unit = numbersOf(attribute(step, "kernelUnitLength"));
			if(unit.empty() || !(unit[0] > 0) || (unit.size() > 1 && !(unit[1] > 0)))
				cost.passes += weight;
			else
				cost.addTerm({Term::resampling, {unit[0], unit.size() > 1 ? unit[1] : unit[0]}, {0, 0}, weight, 1});
		};
		if(name == "feGaussianBlur")
			cost.passes = kPassesOfABlur;
		else if(name == "feDropShadow")
			cost.passes = kPassesOfADropShadow;
		else if(name == "feMorphology")
		{
			const std::vector<double> radius = numbersOf(attribute(step, "radius"));
			const double rx = radius.empty() ? 0 : radius[0], ry = radius.size() > 1 ? radius[1] : rx;
			cost.passes = kPassesOfAStep;
			if(rx > 0 || ry > 0)
				cost.addTerm({Term::window, {std::max(rx, 0.0), std::max(ry, 0.0)}, {0, 0}, kPassesOfAWindowPixel, 1});
		}
		else if(name == "feConvolveMatrix")
		{
			// No fewer cells than the default order of 3, which librsvg takes for an order it
			// does not read.
			const std::vector<double> order = numbersOf(attribute(step, "order"));
			const double ox = order.empty() ? 3 : maxOf(order[0], 3), oy = order.size() > 1 ? maxOf(order[1], 3) : ox;
			kernelUnit(kPassesOfAConvolution + kPassesOfAKernelCell * ox * oy);
		}
		else if(name == "feTurbulence")
		{
			// No fewer octaves than the default of 1.
			const std::vector<double> octaves = numbersOf(attribute(step, "numOctaves"));
			cost.passes = kPassesOfATurbulence + kPassesOfAnOctave * (octaves.empty() ? 1 : maxOf(octaves[0], 1));
		}
		else if(name == "feDiffuseLighting" || name == "feSpecularLighting")
			kernelUnit(kPassesOfLighting);
		else if(name == "feDisplacementMap")
			cost.passes = kPassesOfADisplacement;
		else if(name == "feMerge")
			cost.passes = kPassesOfAMerge + kPassesOfAMergedInput * step->countChildren();
		else
			cost.passes = kPassesOfAStep;
		if(name == "feImage")
		{
			if(auto facts = prepared.images.find(step); facts != prepared.images.end())
				cost.fixedPasses += facts->second.drawPasses;
			for(const std::string& href : hrefs(step))
				if(Xml::Element* drawn = target(fragmentOf(href)))
				{
					const Inherited inherited = inheritedAt(drawn);
					merge(cost, referenced(Drawn::itself, drawn, inherited, depth + 1,
					                    [&] { return elementCost(drawn, inherited, depth + 1); }));
				}
		}
		return cost;
	}

	// A filter, in its primitive units: every step keeps its result until the filter ends.
	Cost filterCost(Xml::Element* filter, int32 depth)
	{
		return referenced(Drawn::filter, filter, {}, depth, [&] {
			Cost cost;
			cost.passes = kPassesOfAFilter;
			double steps = 0, inner = 0;
			for(int32 index = 0; index < filter->countChildren() && refusal.empty(); index++)
				if(auto* step = dynamic_cast<Xml::Element*>(filter->getChild(index)))
				{
					Cost one = stepCost(step, depth);
					inner = maxOf(inner, one.surfaces);
					one.surfaces = 0;
					merge(cost, one);
					steps++;
				}
			// The source, its linear copy, each step's result, and what an image step draws on the way.
			cost.surfaces = kSurfacesOfAFilter + steps + inner;
			return cost;
		});
	}

	// A filter property: a list of url(#id) references and CSS filter functions, each drawn in
	// turn, for the element it filters.
	Cost filterListCost(const std::string& value, Xml::Element* filtered, int32 depth)
	{
		Cost cost;
		for(const std::string& id : referencedIds(value))
			if(Xml::Element* filter = target(id); filter && isNamed(filter, "filter"))
			{
				const bool boxUnitsUsed = attribute(filter, "primitiveUnits") == "objectBoundingBox";
				merge(cost, filterCost(filter, depth + 1), 1, {boxUnitsUsed ? boxUnits(filtered, depth) : Affine()});
			}
		// The functions: blur(), drop-shadow() and the colour functions.
		for(size_t at = value.find('('); at != std::string::npos; at = value.find('(', at + 1))
		{
			size_t begin = at;
			while(begin > 0 && (std::isalpha(static_cast<unsigned char>(value[begin - 1])) || value[begin - 1] == '-'))
				begin--;
			const std::string function = value.substr(begin, at - begin);
			if(function.empty() || function == "url")
				continue;
			Cost step;
			step.passes = kPassesOfAFilter + (function == "blur" ? kPassesOfABlur : function == "drop-shadow" ? kPassesOfADropShadow : kPassesOfAStep);
			step.surfaces = kSurfacesOfAFilter + 1;
			merge(cost, step);
		}
		return cost;
	}

	// A mask or clip, for the element it applies to: its content drawn on a layer of its own, in
	// the box's units where it asks for them, through its own transform.
	Cost maskCost(const std::string& id, Xml::Element* masked, int32 depth, const char8* unitsName)
	{
		Xml::Element* mask = target(id);
		if(!mask || !(isNamed(mask, "mask") || isNamed(mask, "clipPath")))
			return {};
		Affine units;
		if(attribute(mask, unitsName) == "objectBoundingBox")
			units = boxUnits(masked, depth);
		Cost cost;
		merge(cost, contentCost(mask, inheritedAt(mask), depth + 1), 1, {transformOf(mask, "mask") * units});
		// A clip may be clipped itself.
		if(std::string inner = firstId(property(mask, "clip-path")); !inner.empty())
			merge(cost, maskCost(inner, mask, depth + 1, "clipPathUnits"));
		return cost;
	}

	// What a style sheet may give any element: the costliest filter, mask, clip, pattern and
	// marker of the document, each only where the sheet names that property.
	Cost styledCost(Xml::Element* element, const std::string& name, int32 depth)
	{
		Cost extra;
		for(const auto& [id, candidate] : candidates)
		{
			if(!spend(1))
				break;
			const std::string kind = localName(candidate);
			Cost one;
			if(kind == "filter" && styles.mention("filter"))
			{
				merge(one, filterListCost("url(#" + id + ")", element, depth), styles.mostFilterFunctions);
				one.passes += kPassesOfALayer;
			}
			else if(kind == "mask" && styles.mention("mask"))
				one = maskCost(id, element, depth, "maskContentUnits");
			else if(kind == "clipPath" && styles.mention("clip-path"))
				one = maskCost(id, element, depth, "clipPathUnits");
			else if(kind == "pattern" && isShape(name) && (styles.mention("fill") || styles.mention("stroke")))
				merge(one, paintCost(id, element, depth), 2);
			else if(kind == "marker" && takesMarkers(name) &&
			        (styles.mention("marker") || styles.mention("marker-start") || styles.mention("marker-mid") ||
			         styles.mention("marker-end")))
				merge(one, markerCost(id, depth), verticesOf(element) + 2);
			else
				continue;
			extra.widen(one);
		}
		if(styles.mention("filter"))
		{
			Cost functions = filterListCost("drop-shadow()", element, depth);
			Cost listed;
			merge(listed, functions, styles.mostFilterFunctions);
			extra.widen(listed);
		}
		if(styles.mention("opacity") || styles.mention("filter") || styles.mention("mask") || styles.mention("clip-path"))
		{
			extra.passes += kPassesOfALayer;
			extra.surfaces += 1;
		}
		return extra;
	}

	// ---- elements ----

	// What drawing the element takes, in the units of its parent.
	Cost elementCost(Xml::Element* element, const Inherited& parent, int32 depth)
	{
		Cost cost;
		if(!spend(1 + double(element->countChildren())))
			return cost;
		// The recursion's own guard: the tree's levels and its references each within their bound
		// nest no deeper than this, but references to deep elements add up.
		if(depth > kMostReferenceDepth + kMaximumDepth)
		{
			refusal = "its elements and their references nest too deep to count";
			return cost;
		}
		const std::string name = localName(element);
		if(isDrawnByReference(name))
			return cost;
		const Inherited own = handedDown(element, parent);
		if(isShape(name))
		{
			cost.elements = 1;
			cost.passes = kPassesOfAShape;
			for(const Text& server : {own.fill, own.stroke})
				if(!server->empty())
					merge(cost, paintCost(*server, element, depth));
			if(takesMarkers(name))
			{
				const double times[3] = {1, verticesOf(element), 1};
				for(int32 at = 0; at < 3; at++)
					if(!own.markers[at]->empty())
						merge(cost, markerCost(*own.markers[at], depth), times[at]);
			}
			if(auto facts = prepared.images.find(element); facts != prepared.images.end())
				cost.fixedPasses += facts->second.drawPasses;
			const double dashes = dashesOf(element, name, own);
			cost.fixedPasses += kPassesOfADash * dashes;
			cost.fixedPixels = maxOf(cost.fixedPixels, kPixelsOfADash * dashes);
		}
		if(name == "use")
			for(const std::string& href : hrefs(element))
				if(Xml::Element* used = target(fragmentOf(href)))
					merge(cost, usedCost(element, used, own, depth));
		Cost children;
		for(int32 index = 0; index < element->countChildren() && refusal.empty(); index++)
			if(auto* child = dynamic_cast<Xml::Element*>(element->getChild(index)))
				merge(children, elementCost(child, own, depth + 1));
		if(name == "svg" && element != root)
			merge(cost, children, 1, viewBoxMapping(element, element, nullptr, 0, 0));
		else
			merge(cost, children);

		addLayers(element, own, depth, cost);
		if(styles.present)
			merge(cost, styledCost(element, name, depth));
		return through(cost, transformOf(element, name));
	}

	// What the element is drawn through (its filters, mask, clip and opacity), on a layer of its
	// own over what it draws.
	void addLayers(Xml::Element* element, const Inherited& own, int32 depth, Cost& cost)
	{
		bool layer = false;
		const std::string& filter = *own.filter;
		const size_t filterStart = filter.find_first_not_of(" \t\n\r");
		if(filterStart != std::string::npos && filter.compare(filterStart, 4, "none") != 0)
		{
			// Counted once for each filtered element, however many contexts it is drawn in.
			auto known = filterLists.find({own.filter.value, element});
			if(known == filterLists.end())
			{
				spendOnBytes(filter.size());
				known = filterLists.emplace(std::pair{own.filter.value, element}, filterListCost(filter, element, depth)).first;
			}
			merge(cost, known->second);
			layer = true;
		}
		if(const std::string& mask = *own.mask; !mask.empty())
		{
			merge(cost, maskCost(mask, element, depth, "maskContentUnits"));
			layer = true;
		}
		if(const std::string& clip = *own.clip; !clip.empty())
		{
			merge(cost, maskCost(clip, element, depth, "clipPathUnits"));
			layer = true;
		}
		layer = layer || own.translucent;
		if(layer)
		{
			cost.passes += kPassesOfALayer;
			cost.surfaces += 1;
		}
	}

	Cost through(const Cost& cost, const Affine& transform)
	{
		if(transform.isIdentity())
			return cost;
		Cost carried;
		merge(carried, cost, 1, {transform});
		return carried;
	}

	// What a use draws: the element it refers to, as if it stood in the use's place (a symbol or
	// svg in a viewport of the use's size where it gives one).
	Cost usedCost(Xml::Element* use, Xml::Element* used, const Inherited& inherited, int32 depth)
	{
		const std::string name = localName(used);
		Cost cost;
		if(name == "symbol")
		{
			// A symbol is drawn as an svg element in the use's place, through its own layers.
			Cost symbol = contentCost(used, inherited, depth + 1);
			addLayers(used, handedDown(used, inherited), depth, symbol);
			merge(cost, symbol, 1, viewBoxMapping(used, use, nullptr, 0, 0));
		}
		else
			cost = referenced(Drawn::itself, used, inherited, depth + 1, [&] { return elementCost(used, inherited, depth + 1); });
		if(name == "svg" && (!property(use, "width").empty() || !property(use, "height").empty()))
		{
			Cost resized;
			merge(resized, contentCost(used, inherited, depth + 1), 1, viewBoxMapping(used, use, used, 0, 0));
			cost.widen(through(resized, transformOf(used, name)));
		}
		return cost;
	}

	Xml::Element* root;
	const PreparedPicture& prepared;
	const StyleSheets& styles;
	std::map<std::string, Xml::Element*> byId;
	std::map<std::tuple<Drawn, const Xml::Element*, Inherited>, Cost> memo;
	std::map<const Xml::Element*, Box> boxes;
	std::map<const Xml::Element*, Inherited> handedDownAt;
	// What is read once for an element, however many times it is drawn.
	mutable std::map<const Xml::Element*, std::map<std::string, std::string>> declarationsAt;
	std::map<const Xml::Element*, double> vertices, strokeLengths, fontsAbove;
	mutable std::map<const Xml::Element*, Affine> transforms;
	std::map<const Xml::Element*, TextFacts> textFacts;
	std::map<const Xml::Element*, Declared> declaredBy;
	std::set<std::string> interned;
	std::map<const std::string*, std::pair<double, double>> dashArrays;
	std::map<std::pair<const std::string*, const Xml::Element*>, Cost> filterLists;
	// What a style sheet may apply to any element, by id.
	std::vector<std::pair<std::string, Xml::Element*>> candidates;
	std::set<std::pair<Drawn, const Xml::Element*>> inProgress;
	std::set<const Xml::Element*> inBox;
	double viewport = 1;
	double widestStroke = 1;
	// The largest font size any text can have.
	double largestFont = 12;
	double growthOfFonts = 1;
	bool transformsKnown = true;
	bool geometryKnown = true;
	mutable double workDone = 0;
	std::string refusal;
};

// ---- the verdict ----

// The root's units on the picture's pixels, as librsvg fits the document into it: its view box
// (else its width and height, percentages of the picture's) mapped into the picture's pixels.
struct RootMapping
{
	std::array<double, 2> scale;
	// The view box's larger side, the viewport of the root's percentages.
	double viewport;
};

RootMapping rootMapping(RsvgHandle* handle, const Xml::Element* root, double width, double height)
{
	gboolean hasWidth = false, hasHeight = false, hasViewBox = false;
	RsvgLength w{}, h{};
	RsvgRectangle viewBox{};
	rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
	double box[4] = {viewBox.x, viewBox.y, viewBox.width, viewBox.height};
	if(!hasViewBox || !(box[2] > 0) || !(box[3] > 0))
	{
		// A font's em is the root's font size (12 pixels unless it says otherwise).
		const std::string fontSize = property(root, "font-size");
		const double em = fontSize.empty() ? 12 : parseLength(fontSize);
		auto pixels = [&](bool has, const RsvgLength& length, double whole) {
			if(!has)
				return whole;
			switch(length.unit)
			{
			case RSVG_UNIT_PERCENT:
				return length.length * whole;
			case RSVG_UNIT_PX:
				return length.length;
			case RSVG_UNIT_EM:
				return length.length * em;
			case RSVG_UNIT_EX:
				return length.length * em / 2;
			case RSVG_UNIT_IN:
				return length.length * 96;
			case RSVG_UNIT_CM:
				return length.length * 96 / 2.54;
			case RSVG_UNIT_MM:
				return length.length * 96 / 25.4;
			case RSVG_UNIT_PT:
				return length.length * 96 / 72;
			case RSVG_UNIT_PC:
				return length.length * 16;
			default:
				return double(NAN);
			}
		};
		box[2] = pixels(hasWidth, w, width);
		box[3] = pixels(hasHeight, h, height);
	}
	if(!(box[2] > 0) || !(box[3] > 0))
		return {{NAN, NAN}, NAN};
	return {viewBoxScale(box, width, height, attribute(root, "preserveAspectRatio")), std::max(box[2], box[3])};
}

struct Totals
{
	double passes = 0;
	double surfaces = 0;
	// A size the counting needed but could not read: nothing bounds the drawing.
	bool unknown = false;
};

// What the counted drawing takes at a picture of that many pixels, its root units at scale
// pixels a unit on each axis.
Totals totalsAt(const Cost& cost, const PreparedPicture& prepared, double pixels, const std::array<double, 2>& scale)
{
	double largestTile = 0, perPixel = cost.passes, tiles = 0, resampled = 0;
	for(const Term& term : cost.terms)
	{
		const double x = term.u[0] * scale[0], y = term.u[1] * scale[1];
		switch(term.kind)
		{
		case Term::window:
			perPixel += term.times * term.weight * (2 * std::ceil(x) + 1) * (2 * std::ceil(y) + 1);
			break;
		case Term::resampling:
		{
			const double factor = maxOf(1.0, 1 / std::abs(x)) * maxOf(1.0, 1 / std::abs(y));
			perPixel += term.times * term.weight * factor;
			resampled = maxOf(resampled, 2 * factor);
			break;
		}
		case Term::tile:
		{
			const double tile = std::ceil(term.p[0] * x) * std::ceil(term.p[1] * y);
			largestTile = maxOf(largestTile, tile);
			tiles += tile;
			break;
		}
		}
	}
	// Pattern content draws over a tile, which may be larger than the picture.
	const double drawn = maxOf(pixels, largestTile);
	Totals totals;
	totals.passes = drawn * perPixel + cost.fixedPasses + prepared.decodePasses;
	totals.surfaces = drawn * (cost.surfaces + resampled) + tiles + cost.fixedPixels + prepared.decodePixels;
	if(std::isnan(totals.passes) || std::isnan(totals.surfaces))
		totals = {INFINITY, INFINITY, true};
	return totals;
}

// The verdict on drawing the prepared tree into width × height pixels.
PictureVerdict judge(const PreparedPicture& prepared, RsvgHandle* handle, int32 width, int32 height)
{
	PictureVerdict verdict;
	verdict.leftOut = prepared.leftOut;
	if(!prepared.styles.refusal.empty())
	{
		verdict.refusal = prepared.styles.refusal;
		return verdict;
	}
	const RootMapping mapping = rootMapping(handle, prepared.root, width, height);
	Cost cost;
	std::string why;
	if(!CostCounter(prepared.root, prepared, mapping.viewport).count(cost, why, verdict.countingSteps))
	{
		verdict.refusal = why;
		return verdict;
	}
	if(!(cost.elements <= kMostDrawnElements))
	{
		verdict.refusal = "it draws more than 100000 elements";
		return verdict;
	}
	const std::array<double, 2>& root = mapping.scale;
	const double pixels = double(width) * height;
	auto totals = [&](double scale) {
		Totals at = totalsAt(cost, prepared, pixels * scale * scale, {root[0] * scale, root[1] * scale});
		// A picture drawn smaller is drawn into a surface of its own first.
		if(scale < 1)
			at.surfaces += pixels * scale * scale;
		return at;
	};
	auto fits = [&](double scale) {
		const Totals at = totals(scale);
		return at.passes <= kMostPicturePasses && at.surfaces <= kMostSurfacePixels;
	};
	const Totals asked = totals(1);
	verdict.askedPasses = asked.passes;
	verdict.askedSurfacePixels = asked.surfaces;
	if(asked.unknown)
	{
		verdict.refusal = "what it draws grows with a size that cannot be read (a transform, a length in font units, "
		                  "a text's stroke, a property a style sheet names)";
		return verdict;
	}
	double low = 0;
	if(fits(1))
		low = 1;
	else if(fits(kSmallestScale))
	{
		low = kSmallestScale;
		double high = 1;
		for(int32 step = 0; step < 40; step++)
		{
			const double middle = (low + high) / 2;
			(fits(middle) ? low : high) = middle;
		}
	}
	verdict.scale = low;
	if(low > 0)
	{
		const Totals drawn = totals(low);
		verdict.passes = drawn.passes;
		verdict.surfacePixels = drawn.surfaces;
	}
	else
		verdict.refusal = "it would exceed the bound even at a sixty-fourth of its sides";
	return verdict;
}

RsvgHandle* handleOf(const std::string& bytes)
{
	GError* error = nullptr;
	RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
	if(error)
		g_error_free(error);
	return handle;
}

bool renderDirectly(RsvgHandle* handle, cairo_surface_t* surface, int32 width, int32 height)
{
	cairo_t* cr = cairo_create(surface);
	RsvgRectangle viewport{0, 0, double(width), double(height)};
	GError* error = nullptr;
	const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
	if(error)
		g_error_free(error);
	cairo_destroy(cr);
	return ok;
}

} // namespace PictureCostDetail

PictureVerdict judgePicture(const std::string& bytes, int32 width, int32 height)
{
	using namespace PictureCostDetail;
	PictureVerdict verdict;
	IPtr<Xml::Document> document = parseDocument(bytes);
	if(!document || !(width >= 1 && height >= 1))
	{
		verdict.refusal = "it cannot be read";
		return verdict;
	}
	const PreparedPicture prepared = preparePicture(document->getRoot());
	RsvgHandle* handle = handleOf(serialize(prepared.root));
	if(!handle)
	{
		verdict.refusal = "librsvg cannot read it";
		verdict.leftOut = prepared.leftOut;
		return verdict;
	}
	verdict = judge(prepared, handle, width, height);
	g_object_unref(handle);
	return verdict;
}

bool drawPicture(Xml::Element* root, uint8* pixels, int32 width, int32 height, int32 bytesPerRow, bool everyImage)
{
	using namespace PictureCostDetail;
	const PreparedPicture prepared = preparePicture(root);
	const bool whole = prepared.leftOut.empty();
	for(const std::string& what : prepared.leftOut)
		std::fprintf(stderr, "Shelfwright: a picture %s without %s\n", everyImage ? "is not drawn: it would be drawn" : "is drawn",
		             what.c_str());
	if(everyImage && !whole)
		return false;
	RsvgHandle* handle = handleOf(serialize(prepared.root));
	if(!handle)
		return false;
	const PictureVerdict verdict = judge(prepared, handle, width, height);
	bool ok = verdict.scale > 0;
	if(!ok)
		std::fprintf(stderr, "Shelfwright: a picture of %d x %d pixels is not drawn: %s\n", width, height, verdict.refusal.c_str());
	cairo_surface_t* surface =
	    ok ? cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, bytesPerRow) : nullptr;
	ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
	if(ok && verdict.scale >= 1)
		ok = renderDirectly(handle, surface, width, height);
	else if(ok)
	{
		const int32 smallWidth = std::max(int32(std::floor(width * verdict.scale)), 1);
		const int32 smallHeight = std::max(int32(std::floor(height * verdict.scale)), 1);
		cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, smallWidth, smallHeight);
		ok = cairo_surface_status(small) == CAIRO_STATUS_SUCCESS && renderDirectly(handle, small, smallWidth, smallHeight);
		// Tile by tile: pixman's fixed-point coordinates do not reach across a picture 32767 wide.
		for(int32 top = 0; ok && top < height; top += kUpscaleTile)
			for(int32 left = 0; ok && left < width; left += kUpscaleTile)
			{
				cairo_surface_t* tile = cairo_surface_create_for_rectangle(
				    surface, left, top, std::min(kUpscaleTile, width - left), std::min(kUpscaleTile, height - top));
				cairo_t* cr = cairo_create(tile);
				cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
				cairo_translate(cr, -left, -top);
				cairo_scale(cr, double(width) / smallWidth, double(height) / smallHeight);
				cairo_set_source_surface(cr, small, 0, 0);
				cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
				cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
				cairo_paint(cr);
				ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
				cairo_destroy(cr);
				cairo_surface_destroy(tile);
			}
		cairo_surface_destroy(small);
	}
	if(surface)
	{
		cairo_surface_flush(surface);
		cairo_surface_destroy(surface);
	}
	g_object_unref(handle);
	return ok;
}

} // namespace Quillmark::PictureMill
