#include "platform/picturemill/PictureMill.h"
#include "platform/picturemill/PictureCost.h"

#include "archive/xml/XmlDocument.h"
#include "base/IList.h"
#include "base/ToUtf8String.h"
#include "files/FMemoryStream.h"
#include "platform/flatcanvas/IFactory.h"
#include "platform/flatcanvas/IPlatformBitmap.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cairo.h>
#include <charconv>
#include <cmath>
#include <cctype>
#include <cstring>
#include <librsvg/rsvg.h>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Quillmark::PictureMill {

namespace GeneratorDetail {

// A document larger than this is not read.
constexpr int64 kMaximumDocumentBytes = 64 * 1024 * 1024;
// The XML tree is copied, written and destroyed recursively: deeper documents are refused.
constexpr int32 kMaximumDepth = 256;
// Text is laid out glyph by glyph, which takes seconds for long runs: documents holding more
// text than a picture needs are refused.
constexpr int64 kMaximumTextBytes = 2048;

template <class... Interfaces>
class Counted : public Interfaces...
{
public:
	Counted() = default;
	Counted(const Counted&) = delete;
	Counted& operator=(const Counted&) = delete;
	virtual ~Counted() = default;

	uint32 addRef() override { return ++count; }
	uint32 release() override
	{
		uint32 now = --count;
		if(now == 0)
			delete this;
		return now;
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(!obj)
			return ResultInvalidArgument;
		*obj = nullptr;
		using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
		if(iid == FUnknown::iid)
			*obj = static_cast<FUnknown*>(static_cast<First*>(this));
		else
			(void)((iid == Interfaces::iid ? (*obj = static_cast<Interfaces*>(this), true) : false) || ...);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}

private:
	std::atomic<uint32> count{1};
};

template <class I>
IPtr<I> queryAs(FUnknown* object)
{
	void* result = nullptr;
	if(object && object->queryInterface(I::iid, &result) == ResultOk && result)
		return owned(static_cast<I*>(result));
	return {};
}

String wide(const char8* utf8)
{
	String text;
	text.fromUTF8(utf8 ? utf8 : "");
	text.toWideString();
	return text;
}

std::string attributeOf(const Xml::Element* element, const char8* name)
{
	Xml::Attribute* attribute = element->findAttribute(wide(name).text16());
	return attribute ? toUtf8String(attribute->value) : std::string();
}

bool isNamed(const Xml::Element* element, const char8* name)
{
	std::string own = toUtf8String(element->name);
	// A prefixed name ("svg:filter") counts by its local part.
	size_t colon = own.rfind(':');
	return (colon == std::string::npos ? own : own.substr(colon + 1)) == name;
}

// Every element below (and with) the root, in document order, without recursion.
template <class Function>
void forEachElement(Xml::Element* root, Function&& function)
{
	std::vector<Xml::Element*> pending{root};
	while(!pending.empty())
	{
		Xml::Element* element = pending.back();
		pending.pop_back();
		if(!function(element))
			return;
		for(int32 i = element->countChildren() - 1; i >= 0; i--)
			if(auto* child = dynamic_cast<Xml::Element*>(element->getChild(i)))
				pending.push_back(child);
	}
}

Xml::Element* findById(Xml::Element* root, const std::string& id)
{
	Xml::Element* found = nullptr;
	forEachElement(root, [&](Xml::Element* element) {
		if(attributeOf(element, "id") == id)
			found = element;
		return found == nullptr;
	});
	return found;
}

// A length as SVG writes it, in pixels at 96 per inch; NaN when it is none (or a percentage).
double parseLength(const std::string& text)
{
	const char* begin = text.data();
	const char* end = begin + text.size();
	while(begin < end && (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r'))
		begin++;
	double value = 0;
	auto [rest, error] = std::from_chars(begin, end, value);
	if(error != std::errc() || !std::isfinite(value))
		return NAN;
	std::string unit(rest, end);
	while(!unit.empty() && (unit.back() == ' ' || unit.back() == '\t' || unit.back() == '\n' || unit.back() == '\r'))
		unit.pop_back();
	static const std::pair<const char*, double> units[] = {{"", 1.0},         {"px", 1.0},        {"pt", 96.0 / 72.0},
	                                                       {"pc", 16.0},       {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54},
	                                                       {"in", 96.0}};
	for(const auto& [name, factor] : units)
		if(unit == name)
			return value * factor;
	return NAN;
}

bool parseViewBox(const std::string& text, double& width, double& height)
{
	double numbers[4];
	const char* p = text.data();
	const char* end = p + text.size();
	for(double& number : numbers)
	{
		while(p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r'))
			p++;
		auto [rest, error] = std::from_chars(p, end, number);
		if(error != std::errc() || !std::isfinite(number))
			return false;
		p = rest;
	}
	if(numbers[2] <= 0 || numbers[3] <= 0)
		return false;
	width = numbers[2];
	height = numbers[3];
	return true;
}

bool isTextElement(const char8* name)
{
	const char8* colon = std::strrchr(name, ':');
	std::string local = colon ? colon + 1 : name;
	return local == "text" || local == "tspan" || local == "textPath" || local == "tref";
}

// Stops the parse as soon as elements nest deeper, or texts grow longer, than allowed.
class DepthCheck : public FObject, public INewXmlHandler
{
public:
	SW_OBJECT_CLASS_NAMED("PictureMillDepthCheck", FObject)

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, INewXmlHandler)
		return FObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	void startElement(INewXmlParser* parser, const char8* name, const char8**) override
	{
		if(isTextElement(name))
			textDepth++;
		if(++depth > kMaximumDepth)
			refuse(parser);
	}
	void endElement(INewXmlParser*, const char8* name) override
	{
		depth--;
		if(isTextElement(name) && textDepth > 0)
			textDepth--;
	}
	void characterData(INewXmlParser* parser, const char8*, int32 length) override
	{
		if(textDepth > 0 && (textBytes += length) > kMaximumTextBytes)
			refuse(parser);
	}
	void comment(INewXmlParser*, const char8*) override {}

	void refuse(INewXmlParser* parser)
	{
		tooDeep = true;
		parser->stop();
	}

	int32 depth = 0;
	int32 textDepth = 0;
	int64 textBytes = 0;
	bool tooDeep = false;
};

bool readAll(IBStream* stream, std::string& bytes)
{
	char block[65536];
	for(;;)
	{
		int32 got = 0;
		if(stream->read(block, sizeof(block), &got) != ResultOk && got <= 0)
			return !bytes.empty();
		if(got <= 0)
			return true;
		if(static_cast<int64>(bytes.size()) + got > kMaximumDocumentBytes)
			return false;
		bytes.append(block, static_cast<size_t>(got));
	}
}

IPtr<Xml::Document> parseDocument(std::string& bytes)
{
	{
		auto* check = new DepthCheck;
		auto* parser = new FXmlParser2(check, nullptr);
		FMemoryStream stream(bytes.data(), static_cast<int64>(bytes.size()));
		bool ok = parser->parse(&stream);
		bool tooDeep = check->tooDeep;
		parser->release();
		check->release();
		if(!ok || tooDeep)
			return {};
	}
	FMemoryStream stream(bytes.data(), static_cast<int64>(bytes.size()));
	IPtr<Xml::Document> document = owned(new Xml::Document);
	if(!document->load(&stream, false) || !isNamed(document->getRoot(), "svg"))
		return {};
	return document;
}

std::string serialize(const Xml::Element* root)
{
	Buffer out;
	if(!root->writeTo(out))
		return {};
	return std::string(out.str8(), out.getFill());
}

std::string base64(const std::string& bytes)
{
	static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
	std::string out;
	out.reserve((bytes.size() + 2) / 3 * 4);
	size_t i = 0;
	for(; i + 2 < bytes.size(); i += 3)
	{
		uint32 v = uint32(uint8(bytes[i])) << 16 | uint32(uint8(bytes[i + 1])) << 8 | uint8(bytes[i + 2]);
		out += digits[v >> 18];
		out += digits[(v >> 12) & 63];
		out += digits[(v >> 6) & 63];
		out += digits[v & 63];
	}
	if(i < bytes.size())
	{
		uint32 v = uint32(uint8(bytes[i])) << 16 | (i + 1 < bytes.size() ? uint32(uint8(bytes[i + 1])) << 8 : 0);
		out += digits[v >> 18];
		out += digits[(v >> 12) & 63];
		out += i + 1 < bytes.size() ? digits[(v >> 6) & 63] : '=';
		out += '=';
	}
	return out;
}

// The pixels of a locked platform bitmap as a Cairo surface (format 3 is Cairo's ARGB32).
struct LockedSurface
{
	LockedSurface(Graphics::IPlatformBitmap* bitmap, int32 mode)
	{
		double w = 0, h = 0;
		bitmap->getPixelSize(w, h);
		width = static_cast<int32>(w);
		height = static_cast<int32>(h);
		access = owned(bitmap->lock(mode));
		if(!access || width < 1 || height < 1 || access->getFormat() != Graphics::kPixelBGRA)
			return;
		surface = cairo_image_surface_create_for_data(access->getRow(0), CAIRO_FORMAT_ARGB32, width, height,
		                                              access->getBytesPerRow());
		if(cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
		{
			cairo_surface_destroy(surface);
			surface = nullptr;
		}
	}
	~LockedSurface()
	{
		if(surface)
		{
			cairo_surface_flush(surface);
			cairo_surface_destroy(surface);
		}
	}

	int32 width = 0;
	int32 height = 0;
	IPtr<Graphics::IPixelAccess> access;
	cairo_surface_t* surface = nullptr;
};

// ---- the drawing's cost ----

// What drawing a document takes, counted from its elements before librsvg draws a pixel, in
// passes over the pixels of the picture (a shape's fill or stroke, a layer's composition, each
// step of a filter by its own weight) and in pictures' worth of surfaces that drawing keeps at
// once (layers, each filter's steps). Every pass is counted over the whole picture, whatever the
// shape covers, and what a document draws through references (use, filters, masks, clips,
// patterns, markers) is counted as often as it is drawn.
constexpr double kMostPasses = double(int64(1) << 28);      // pixel passes: about half a second
constexpr double kMostSurfacePixels = double(int64(1) << 25); // 128 MiB of surfaces besides the bitmap
// librsvg's own work on an element does not shrink with the picture: more than this many drawn
// elements are refused at any size, as is a picture that would be drawn at less than a
// sixty-fourth of its sides.
constexpr double kMostDrawnElements = 100000;
constexpr double kSmallestScale = 1.0 / 64;
// References nest no deeper (a use of a use of ...); a circle of them is refused.
constexpr int32 kMostReferenceDepth = 64;
// The side of the tiles a picture drawn smaller is drawn up by.
constexpr int32 kUpscaleTile = 4096;

constexpr double kPassesOfAShape = 1;
constexpr double kPassesOfALayer = 2;
// A filter turns its source into linear RGB and back and keeps its source picture.
constexpr double kPassesOfAFilter = 8;
constexpr double kSurfacesOfAFilter = 2;

struct Cost
{
	double elements = 0;
	double passes = 0;
	double surfaces = 0;
	// Morphology steps work over a window of their radii, which grow with the picture's scale:
	// their radii in user units, each counted as often as its filter is drawn.
	std::vector<std::array<double, 3>> windows; // rx, ry, times

	void add(const Cost& other, double times = 1)
	{
		elements += other.elements * times;
		passes += other.passes * times;
		surfaces += other.surfaces * times;
		for(const auto& window : other.windows)
			if(windows.size() < 4096)
				windows.push_back({window[0], window[1], window[2] * times});
	}
	// Pixel passes over a picture of that many pixels at that many pixels per user unit.
	double passesAt(double pixels, double pixelsPerUnit) const
	{
		double each = passes;
		for(const auto& [rx, ry, times] : windows)
			each += times * (2 * std::ceil(rx * pixelsPerUnit) + 1) * (2 * std::ceil(ry * pixelsPerUnit) + 1);
		return pixels * each;
	}
};

std::string localName(const Xml::Element* element)
{
	std::string own = toUtf8String(element->name);
	size_t colon = own.rfind(':');
	return colon == std::string::npos ? own : own.substr(colon + 1);
}

double numberOr(const std::string& text, double fallback)
{
	double value = 0;
	const char* begin = text.data();
	while(begin < text.data() + text.size() && (*begin == ' ' || *begin == '\t'))
		begin++;
	auto [rest, error] = std::from_chars(begin, text.data() + text.size(), value);
	return error == std::errc() && std::isfinite(value) ? value : fallback;
}

// The numbers of a list ("3 5", "3,5"), at most two.
std::array<double, 2> pairOr(const std::string& text, double fallback)
{
	std::array<double, 2> pair{fallback, fallback};
	const char* p = text.data();
	const char* end = p + text.size();
	for(int32 index = 0; index < 2; index++)
	{
		while(p < end && (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n'))
			p++;
		double value = 0;
		auto [rest, error] = std::from_chars(p, end, value);
		if(error != std::errc() || !std::isfinite(value))
			break;
		pair[size_t(index)] = value;
		if(index == 0)
			pair[1] = value;
		p = rest;
	}
	return pair;
}

// The property from its attribute or from the element's style attribute.
std::string propertyOf(const Xml::Element* element, const char8* name)
{
	std::string value = attributeOf(element, name);
	if(!value.empty())
		return value;
	const std::string style = attributeOf(element, "style");
	const std::string key = name;
	for(size_t at = 0; at < style.size();)
	{
		size_t end = style.find(';', at);
		if(end == std::string::npos)
			end = style.size();
		const std::string declaration = style.substr(at, end - at);
		const size_t colon = declaration.find(':');
		if(colon != std::string::npos)
		{
			std::string property = declaration.substr(0, colon);
			property.erase(0, property.find_first_not_of(" \t\n"));
			property.erase(property.find_last_not_of(" \t\n") + 1);
			if(property == key)
				return declaration.substr(colon + 1);
		}
		at = end + 1;
	}
	return {};
}

// The id of "url(#id)", or empty.
std::string referencedId(const std::string& value)
{
	const size_t open = value.find("url(");
	if(open == std::string::npos)
		return {};
	size_t at = value.find('#', open);
	const size_t close = value.find(')', open);
	if(at == std::string::npos || close == std::string::npos || at > close)
		return {};
	std::string id = value.substr(at + 1, close - at - 1);
	while(!id.empty() && (id.back() == ' ' || id.back() == '"' || id.back() == '\''))
		id.pop_back();
	return id;
}

std::string hrefOf(const Xml::Element* element)
{
	std::string href = attributeOf(element, "xlink:href");
	if(href.empty())
		href = attributeOf(element, "href");
	return !href.empty() && href[0] == '#' ? href.substr(1) : std::string();
}

// The points a path or polyline has, for the markers drawn at them: its numbers, two a point.
double pointsOf(const Xml::Element* element)
{
	const std::string data = attributeOf(element, localName(element) == "path" ? "d" : "points");
	double numbers = 0;
	bool inNumber = false;
	for(char c : data)
	{
		const bool digit = (c >= '0' && c <= '9') || c == '.';
		if(digit && !inNumber)
			numbers++;
		inNumber = digit || (inNumber && (c == 'e' || c == 'E'));
	}
	return numbers / 2 + 1;
}

class CostCounter
{
public:
	explicit CostCounter(Xml::Element* root) : root(root)
	{
		forEachElement(root, [&](Xml::Element* element) {
			if(std::string id = attributeOf(element, "id"); !id.empty())
				byId.emplace(id, element);
			// Style sheets may give any element any filter, mask or clip: then every drawn
			// element counts as drawn through the costliest of them.
			styled = styled || localName(element) == "style";
			return true;
		});
		if(styled)
			for(const auto& [id, element] : byId)
			{
				const std::string name = localName(element);
				if(name == "filter" || name == "mask" || name == "clipPath" || name == "pattern")
				{
					Cost referenced = referencedCost(id, 1);
					if(referenced.passesAt(1, 1) > costliest.passesAt(1, 1))
						costliest = referenced;
				}
			}
	}

	// The whole document's cost; false when it cannot be counted (a circle of references, or
	// references nested too deep).
	bool count(Cost& cost)
	{
		cost = elementCost(root, 0);
		return !refused;
	}

private:
	static bool isShape(const std::string& name)
	{
		return name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
		       name == "polygon" || name == "path" || name == "text" || name == "tspan" || name == "textPath" ||
		       name == "image";
	}
	// Drawn only where something refers to them.
	static bool isDrawnByReference(const std::string& name)
	{
		return name == "defs" || name == "clipPath" || name == "mask" || name == "marker" || name == "pattern" ||
		       name == "filter" || name == "symbol" || name == "linearGradient" || name == "radialGradient" ||
		       name == "style" || name == "title" || name == "desc" || name == "metadata" || name == "script";
	}

	static double primitivePasses(const Xml::Element* step, Cost& cost)
	{
		const std::string name = localName(step);
		if(name == "feGaussianBlur")
			return 16;
		if(name == "feDropShadow")
			return 28;
		if(name == "feMorphology")
		{
			const std::array<double, 2> radius = pairOr(attributeOf(step, "radius"), 0);
			cost.windows.push_back({std::max(radius[0], 0.0), std::max(radius[1], 0.0), 1});
			return 0;
		}
		if(name == "feConvolveMatrix")
		{
			const std::array<double, 2> order = pairOr(attributeOf(step, "order"), 3);
			return std::clamp(order[0], 1.0, 1e6) * std::clamp(order[1], 1.0, 1e6);
		}
		if(name == "feTurbulence")
			return 8 * std::clamp(numberOr(attributeOf(step, "numOctaves"), 1), 1.0, 1e6);
		if(name == "feDiffuseLighting" || name == "feSpecularLighting")
			return 16;
		if(name == "feDisplacementMap")
			return 8;
		return 4;
	}

	Cost filterCost(Xml::Element* filter, int32 depth)
	{
		Cost cost;
		cost.passes = kPassesOfAFilter;
		cost.surfaces = kSurfacesOfAFilter;
		for(int32 index = 0; index < filter->countChildren(); index++)
		{
			auto* step = dynamic_cast<Xml::Element*>(filter->getChild(index));
			if(!step)
				continue;
			cost.passes += primitivePasses(step, cost);
			cost.surfaces += 1;
			// An image step may draw an element of the document.
			if(localName(step) == "feImage")
				if(std::string id = hrefOf(step); !id.empty())
					cost.add(referencedCost(id, depth + 1));
		}
		return cost;
	}

	// What drawing the element of that id through a reference takes.
	Cost referencedCost(const std::string& id, int32 depth)
	{
		auto found = byId.find(id);
		if(found == byId.end())
			return {};
		if(auto known = memo.find(found->second); known != memo.end())
			return known->second;
		if(depth > kMostReferenceDepth || !inProgress.insert(found->second).second)
		{
			refused = true;
			return {};
		}
		Xml::Element* element = found->second;
		const std::string name = localName(element);
		Cost cost;
		if(name == "filter")
			cost = filterCost(element, depth);
		else if(name == "linearGradient" || name == "radialGradient")
			cost = {};
		else
		{
			// Masks, clips, patterns, markers and symbols draw their content on a layer of
			// their own; any other element is drawn as it stands.
			const bool content = isDrawnByReference(name);
			if(content)
			{
				cost.passes = kPassesOfALayer;
				cost.surfaces = 1;
				for(int32 index = 0; index < element->countChildren(); index++)
					if(auto* child = dynamic_cast<Xml::Element*>(element->getChild(index)))
						cost.add(elementCost(child, depth + 1));
			}
			else
				cost = elementCost(element, depth + 1);
		}
		inProgress.erase(element);
		memo.emplace(element, cost);
		return cost;
	}

	Cost elementCost(Xml::Element* element, int32 depth)
	{
		Cost cost;
		if(refused || depth > kMostReferenceDepth + 256)
		{
			refused = true;
			return cost;
		}
		const std::string name = localName(element);
		if(isDrawnByReference(name))
			return cost;
		if(isShape(name))
		{
			cost.elements = 1;
			cost.passes = kPassesOfAShape;
			if(styled)
				cost.add(costliest);
		}
		if(name == "use")
			if(std::string id = hrefOf(element); !id.empty())
				cost.add(referencedCost(id, depth + 1));
		// What the element is drawn through.
		bool layer = false;
		for(const char8* property : {"filter", "mask", "clip-path"})
			if(std::string id = referencedId(propertyOf(element, property)); !id.empty())
			{
				cost.add(referencedCost(id, depth + 1));
				layer = true;
			}
		for(const char8* property : {"fill", "stroke"})
			if(std::string id = referencedId(propertyOf(element, property)); !id.empty())
				cost.add(referencedCost(id, depth + 1));
		for(const char8* property : {"marker-start", "marker-mid", "marker-end"})
			if(std::string id = referencedId(propertyOf(element, property)); !id.empty())
				cost.add(referencedCost(id, depth + 1), property[7] == 'm' ? pointsOf(element) : 1);
		const std::string opacity = propertyOf(element, "opacity");
		layer = layer || (!opacity.empty() && numberOr(opacity, 1) < 1);
		if(layer)
		{
			cost.passes += kPassesOfALayer;
			cost.surfaces += 1;
		}
		for(int32 index = 0; index < element->countChildren() && !refused; index++)
			if(auto* child = dynamic_cast<Xml::Element*>(element->getChild(index)))
				cost.add(elementCost(child, depth + 1));
		return cost;
	}

	Xml::Element* root;
	std::map<std::string, Xml::Element*> byId;
	std::map<const Xml::Element*, Cost> memo;
	std::set<const Xml::Element*> inProgress;
	Cost costliest;
	bool styled = false;
	bool refused = false;
};

// The verdict on drawing a picture of that many pixels: the share of its sides at which it is
// drawn within the bounds, 1 when it fits as asked, 0 when it is refused.
PictureVerdict judgeTree(Xml::Element* root, double width, double height, double pixelsPerUnit)
{
	PictureVerdict verdict;
	Cost cost;
	if(!CostCounter(root).count(cost) || cost.elements > kMostDrawnElements)
	{
		verdict.refusal = "its references nest too deep, or it draws too many elements";
		return verdict;
	}
	const double pixels = width * height;
	auto passesAt = [&](double scale) { return cost.passesAt(pixels * scale * scale, pixelsPerUnit * scale); };
	auto surfacesAt = [&](double scale) { return pixels * scale * scale * cost.surfaces; };
	auto fits = [&](double scale) { return passesAt(scale) <= kMostPasses && surfacesAt(scale) <= kMostSurfacePixels; };
	verdict.askedPasses = passesAt(1);
	verdict.askedSurfacePixels = surfacesAt(1);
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
		verdict.passes = passesAt(low);
		verdict.surfacePixels = surfacesAt(low);
	}
	else
		verdict.refusal = "it would not fit within the bound at a sixty-fourth of its sides";
	return verdict;
}

double scaleWithin(Xml::Element* root, double width, double height, double pixelsPerUnit)
{
	return judgeTree(root, width, height, pixelsPerUnit).scale;
}

// The document's units on the bitmap's pixels, as librsvg fits it in.
double pixelsPerUnitOf(Xml::Element* root, double width, double height)
{
	double documentWidth = parseLength(attributeOf(root, "width"));
	double documentHeight = parseLength(attributeOf(root, "height"));
	double boxWidth = 0, boxHeight = 0;
	const bool box = parseViewBox(attributeOf(root, "viewBox"), boxWidth, boxHeight);
	if(!(documentWidth > 0))
		documentWidth = box ? boxWidth : 0;
	if(!(documentHeight > 0))
		documentHeight = box ? boxHeight : 0;
	if(documentWidth > 0 && documentHeight > 0)
		return std::min(width / documentWidth, height / documentHeight);
	return 1;
}

// Renders SVG bytes fitted into the surface; false when librsvg refuses them. The handle has
// no base file, so it loads nothing from outside (data: URLs only).
bool renderDirectly(const std::string& bytes, cairo_surface_t* surface, int32 width, int32 height)
{
	GError* error = nullptr;
	RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
	if(!handle)
	{
		if(error)
			g_error_free(error);
		return false;
	}
	cairo_t* cr = cairo_create(surface);
	RsvgRectangle viewport{0, 0, double(width), double(height)};
	bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
	if(error)
		g_error_free(error);
	cairo_destroy(cr);
	g_object_unref(handle);
	return ok;
}

// The document drawn into the surface within the bounds: as asked, or smaller and drawn up to
// the surface's size (bilinear); false when it is refused or librsvg refuses it.
bool renderInto(Xml::Element* root, double pixelsPerUnit, cairo_surface_t* surface, int32 width, int32 height)
{
	const double scale = scaleWithin(root, width, height, pixelsPerUnit);
	if(scale <= 0)
		return false;
	const std::string bytes = serialize(root);
	if(scale >= 1)
		return renderDirectly(bytes, surface, width, height);
	const int32 smallWidth = std::max(int32(std::floor(width * scale)), 1);
	const int32 smallHeight = std::max(int32(std::floor(height * scale)), 1);
	cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, smallWidth, smallHeight);
	bool ok = cairo_surface_status(small) == CAIRO_STATUS_SUCCESS && renderDirectly(bytes, small, smallWidth, smallHeight);
	// Tile by tile: pixman's fixed-point coordinates do not reach across a picture 32767 wide.
	for(int32 top = 0; ok && top < height; top += kUpscaleTile)
		for(int32 left = 0; ok && left < width; left += kUpscaleTile)
		{
			cairo_surface_t* tile = cairo_surface_create_for_rectangle(surface, left, top, std::min(kUpscaleTile, width - left),
			                                                          std::min(kUpscaleTile, height - top));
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
	return ok;
}

cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length)
{
	static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
	return CAIRO_STATUS_SUCCESS;
}

class ElementAttribute : public Counted<IElementAttribute>
{
public:
	ElementAttribute(const char8* name, const char8* value) : name(name), value(value ? value : "") {}

	const char8* getAttributeName() override { return name.c_str(); }
	const char8* getAttributeValue() override { return value.c_str(); }

private:
	std::string name;
	std::string value;
};

class EffectEntry : public Counted<IEffectEntry>
{
public:
	explicit EffectEntry(std::string name) : name(std::move(name)) {}

	int32 reservedSlot1() override { return 0; }
	int32 reservedSlot2() override { return 0; }
	const char8* getEffectName() override { return name.c_str(); }

private:
	std::string name;
};

// Documents are only read while they render or are cloned, so several threads may do that at
// once; attributes are set on clones only, which no other thread sees yet.
class SvgDocument : public Counted<IDocument>
{
public:
	SvgDocument(Graphics::IFactory* factory, IPtr<Xml::Document> document)
	: factory(factory), document(std::move(document))
	{
	}

	Graphics::IPlatformBitmap* renderDocument(double width, double height) override
	{
		if(!(width >= 1 && height >= 1) || !factory)
			return nullptr;
		Graphics::IHiDPIBitmapDrawing* service = factory->getBitmapService();
		IPtr<Graphics::IPlatformBitmap> bitmap = service ? owned(service->createBitmap(width, height)) : nullptr;
		if(!bitmap)
			return nullptr;
		const double pixelsPerUnit = pixelsPerUnitOf(document->getRoot(), width, height);
		{
			LockedSurface target(bitmap, Graphics::kLockWrite);
			if(!target.surface || !renderInto(document->getRoot(), pixelsPerUnit, target.surface, target.width, target.height))
				return nullptr;
		}
		return bitmap.detach();
	}

	void getDocumentSize(double& width, double& height) override
	{
		Xml::Element* root = document->getRoot();
		width = parseLength(attributeOf(root, "width"));
		height = parseLength(attributeOf(root, "height"));
		double boxWidth = 0, boxHeight = 0;
		bool box = parseViewBox(attributeOf(root, "viewBox"), boxWidth, boxHeight);
		if(!(width > 0))
			width = box ? boxWidth : 0;
		if(!(height > 0))
			height = box ? boxHeight : 0;
	}

	tresult applyEffect(const char8* effectName, Graphics::IPlatformBitmap* bitmap) override
	{
		if(!effectName || !*effectName || !bitmap)
			return ResultInvalidArgument;
		// The name goes into "url(#...)": only plain identifier characters are taken.
		for(const char8* p = effectName; *p; p++)
			if(!(std::isalnum(static_cast<unsigned char>(*p)) || *p == '-' || *p == '_' || *p == '.'))
				return ResultInvalidArgument;
		bool known = false;
		forEachElement(document->getRoot(), [&](Xml::Element* element) {
			known = isNamed(element, "filter") && attributeOf(element, "id") == effectName;
			return !known;
		});
		if(!known)
			return ResultFalse;

		std::string png;
		int32 width = 0, height = 0;
		{
			LockedSurface source(bitmap, Graphics::kLockRead);
			if(!source.surface ||
			   cairo_surface_write_to_png_stream(source.surface, appendPng, &png) != CAIRO_STATUS_SUCCESS)
				return ResultFalse;
			width = source.width;
			height = source.height;
		}
		IPtr<Xml::Element> effect = effectDocument(effectName, png, width, height);

		cairo_surface_t* result = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
		bool ok = cairo_surface_status(result) == CAIRO_STATUS_SUCCESS && renderInto(effect, 1, result, width, height);
		if(ok)
		{
			cairo_surface_flush(result);
			LockedSurface target(bitmap, Graphics::kLockWrite);
			ok = target.surface != nullptr;
			if(ok)
			{
				const uint8* from = cairo_image_surface_get_data(result);
				int32 stride = cairo_image_surface_get_stride(result);
				for(int32 y = 0; y < height; y++)
					std::memcpy(target.access->getRow(y), from + size_t(y) * stride, size_t(width) * 4);
			}
		}
		cairo_surface_destroy(result);
		return ok ? ResultOk : ResultFalse;
	}

	tresult listEffects(IList* list) override
	{
		if(!list)
			return ResultInvalidArgument;
		forEachElement(document->getRoot(), [&](Xml::Element* element) {
			if(isNamed(element, "filter"))
				if(std::string id = attributeOf(element, "id"); !id.empty())
				{
					auto* entry = new EffectEntry(id);
					list->append(static_cast<IEffectEntry*>(entry));
					entry->release();
				}
			return true;
		});
		return ResultOk;
	}

	tresult setElementAttributes(const char8* elementId, IList* attributes) override
	{
		if(!elementId || !attributes)
			return ResultInvalidArgument;
		Xml::Element* element = findById(document->getRoot(), elementId);
		if(!element)
			return ResultFalse;
		for(int32 i = 0; i < attributes->getCount(); i++)
		{
			IPtr<IElementAttribute> attribute = queryAs<IElementAttribute>(attributes->getAt(i));
			if(!attribute || !attribute->getAttributeName() || !*attribute->getAttributeName())
				continue;
			String name = wide(attribute->getAttributeName());
			String value = wide(attribute->getAttributeValue());
			if(Xml::Attribute* existing = element->findAttribute(name.text16()))
				existing->value = value;
			else
			{
				auto* added = new Xml::Attribute(name.text16(), value.text16());
				element->addAttribute(added);
				added->release();
			}
		}
		return ResultOk;
	}

	IDocument* cloneDocument() override
	{
		auto* root = new Xml::Element(*document->getRoot());
		IPtr<Xml::Document> copy = owned(new Xml::Document(root));
		root->release();
		return new SvgDocument(factory, std::move(copy));
	}

private:
	// The picture as a data: image drawn through the filter, with the document's definitions.
	IPtr<Xml::Element> effectDocument(const char8* effectName, const std::string& png, int32 width, int32 height)
	{
		IPtr<Xml::Element> root = owned(new Xml::Element(wide("svg").text16()));
		auto set = [](Xml::Element* element, const char8* name, const std::string& value) {
			auto* attribute = new Xml::Attribute(wide(name).text16(), wide(value.c_str()).text16());
			element->addAttribute(attribute);
			attribute->release();
		};
		set(root, "xmlns", "http://www.w3.org/2000/svg");
		set(root, "xmlns:xlink", "http://www.w3.org/1999/xlink");
		set(root, "width", std::to_string(width));
		set(root, "height", std::to_string(height));
		set(root, "viewBox", "0 0 " + std::to_string(width) + " " + std::to_string(height));
		Xml::Element* own = document->getRoot();
		for(int32 i = 0; i < own->countChildren(); i++)
			if(auto* child = dynamic_cast<Xml::Element*>(own->getChild(i));
			   child && (isNamed(child, "defs") || isNamed(child, "filter")))
			{
				auto* copy = new Xml::Element(*child);
				root->addChild(copy);
				copy->release();
			}
		auto* image = new Xml::Element(wide("image").text16());
		set(image, "x", "0");
		set(image, "y", "0");
		set(image, "width", std::to_string(width));
		set(image, "height", std::to_string(height));
		set(image, "preserveAspectRatio", "none");
		set(image, "xlink:href", "data:image/png;base64," + base64(png));
		set(image, "filter", std::string("url(#") + effectName + ")");
		root->addChild(image);
		image->release();
		return root;
	}

	IPtr<Graphics::IFactory> factory;
	IPtr<Xml::Document> document;
};

class Generator : public Counted<IGenerator>
{
public:
	explicit Generator(Graphics::IFactory* factory) : factory(factory) {}

	IElementAttribute* createAttribute(const char8* name, const char8* value) override
	{
		if(!name || !*name)
			return nullptr;
		return new ElementAttribute(name, value);
	}

	IDocument* loadDocument(IFileAccessor* accessor, const char8* path) override
	{
		if(!accessor || !path)
			return nullptr;
		IBStream* stream = nullptr;
		if(accessor->openFile(path, &stream) != ResultOk || !stream)
			return nullptr;
		std::string bytes;
		bool read = readAll(stream, bytes);
		accessor->closeFile(stream);
		if(!read)
			return nullptr;
		IPtr<Xml::Document> document = parseDocument(bytes);
		if(!document)
			return nullptr;
		return new SvgDocument(factory, std::move(document));
	}

private:
	IPtr<Graphics::IFactory> factory;
};

} // namespace GeneratorDetail

PictureVerdict judgePicture(const std::string& bytes, int32 width, int32 height)
{
	using namespace GeneratorDetail;
	std::string copy = bytes;
	IPtr<Xml::Document> document = copy.size() <= size_t(kMaximumDocumentBytes) ? parseDocument(copy) : nullptr;
	if(!document)
	{
		PictureVerdict verdict;
		verdict.refusal = "it cannot be read";
		return verdict;
	}
	return judgeTree(document->getRoot(), width, height, pixelsPerUnitOf(document->getRoot(), width, height));
}

IGenerator* createGenerator(Graphics::IFactory* factory)
{
	return new GeneratorDetail::Generator(factory);
}

} // namespace Quillmark::PictureMill
