/*
 * Reads SVG bytes into a tree within fixed limits, and takes from that tree the names, properties,
 * references and numbers that the cost counting works with. Parsing goes over the bytes twice: a
 * streaming pass enforces depth and text limits before the second pass builds any elements. The
 * readers after it work on UTF-8 strings and keep no state between calls. A property is looked up
 * through the style attribute's declarations first and the plain attribute second. What cannot be
 * read comes back as NaN, false, null or an empty string, and callers have to expect that.
 */
#include "platform/picturemill/SvgTree.h"

#include "base/ToUtf8String.h"
#include "files/FMemoryStream.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

namespace Quillmark::PictureMill::Svg {

namespace SvgTreeDetail {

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
		// Text elements nest, as a tspan does in a text, so they are counted by depth rather than
		// by a flag.
		if(isTextElement(localPart(name)))
			textDepth++;
		if(++depth > kMaximumDepth)
			refuse(parser);
	}
	void endElement(INewXmlParser*, const char8* name) override
	{
		depth--;
		if(isTextElement(localPart(name)) && textDepth > 0)
			textDepth--;
	}
	void characterData(INewXmlParser* parser, const char8*, int32 length) override
	{
		// The sum runs over the whole document and is not reset between text elements. Characters
		// outside text elements, such as those of a style sheet, are not counted.
		if(textDepth > 0 && (textBytes += length) > kMaximumTextBytes)
			refuse(parser);
	}
	void comment(INewXmlParser*, const char8*) override {}

	void refuse(INewXmlParser* parser)
	{
		// The flag stands for both limits, depth and text. parseDocument tests it beside the parse
		// result, so a stopped parse is refused whatever parse() returns.
		tooDeep = true;
		parser->stop();
	}

	int32 depth = 0;
	int32 textDepth = 0;
	int64 textBytes = 0;
	bool tooDeep = false;
};

bool isBlank(char c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string trimmed(const std::string& text)
{
	size_t begin = 0, end = text.size();
	while(begin < end && isBlank(text[begin]))
		begin++;
	while(end > begin && isBlank(text[end - 1]))
		end--;
	return text.substr(begin, end - begin);
}

} // namespace SvgTreeDetail

using namespace SvgTreeDetail;

// Returns null when the bytes are too many, exceed a limit, do not parse, or have a root other
// than "svg".
IPtr<Xml::Document> parseDocument(const std::string& bytes)
{
	if(static_cast<int64>(bytes.size()) > kMaximumDocumentBytes)
		return {};
	{
		auto* check = new DepthCheck;
		auto* parser = new FXmlParser2(check, nullptr);
		FMemoryStream stream(const_cast<char*>(bytes.data()), static_cast<int64>(bytes.size()));
		bool ok = parser->parse(&stream);
		// Read before the release below, which may delete the handler. The parser goes first
		// because it was given the handler to call.
		bool tooDeep = check->tooDeep;
		parser->release();
		check->release();
		if(!ok || tooDeep)
			return {};
	}
	// A new stream, since the first pass has moved the other one on.
	FMemoryStream stream(const_cast<char*>(bytes.data()), static_cast<int64>(bytes.size()));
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

// Element and attribute names are looked up as wide strings, so names and values written in UTF-8
// pass through here. Null becomes an empty string.
String wide(const char8* utf8)
{
	String text;
	text.fromUTF8(utf8 ? utf8 : "");
	text.toWideString();
	return text;
}

// "xlink:href" gives "href". The prefix is ignored and not resolved to a namespace.
std::string localPart(const std::string& name)
{
	const size_t colon = name.rfind(':');
	return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string localName(const Xml::Element* element)
{
	return localPart(toUtf8String(element->name));
}

bool isNamed(const Xml::Element* element, const char8* name)
{
	return localName(element) == name;
}

bool isTextElement(const std::string& localName)
{
	return localName == "text" || localName == "tspan" || localName == "textPath" || localName == "tref";
}

// A missing attribute and an empty one both give an empty string.
std::string attribute(const Xml::Element* element, const char8* name)
{
	Xml::Attribute* found = element->findAttribute(wide(name).text16());
	return found ? toUtf8String(found->value) : std::string();
}

// property() looks in the style attribute only for these names, and preparePicture removes
// overridden attributes by the same list. A property the counting starts to read from styles has
// to be added here.
bool isStyleProperty(const std::string& name)
{
	static const std::set<std::string> names = {
	    "fill",         "stroke",         "filter",      "mask",         "clip-path",    "marker",
	    "marker-start", "marker-mid",     "marker-end",  "opacity",      "stroke-width", "stroke-dasharray",
	    "font-size",    "font",           "letter-spacing", "word-spacing", "baseline-shift", "x",
	    "y",            "width",          "height",      "cx",           "cy",           "r",
	    "rx",           "ry",             "d"};
	return names.count(name) > 0;
}

// Splits at semicolons outside quotes and brackets: "fill:url(a;b);stroke:red" gives two
// declarations, not three. Repeated names are all kept, in order, and names keep their case.
std::vector<std::pair<std::string, std::string>> declarationsOf(const std::string& style)
{
	std::vector<std::pair<std::string, std::string>> declarations;
	std::string declaration;
	auto end = [&] {
		// The first colon parts name from value, so later ones, as in a data: URL, stay in the
		// value. A piece without a colon or a name is dropped.
		const size_t colon = declaration.find(':');
		if(colon != std::string::npos)
		{
			std::string name = trimmed(declaration.substr(0, colon));
			if(!name.empty())
				declarations.emplace_back(std::move(name), trimmed(declaration.substr(colon + 1)));
		}
		declaration.clear();
	};
	char quote = 0;
	int32 nesting = 0;
	for(size_t at = 0; at < style.size(); at++)
	{
		const char c = style[at];
		if(quote)
			quote = c == quote ? 0 : quote;
		else if(c == '/' && at + 1 < style.size() && style[at + 1] == '*')
		{
			// A comment is nothing, up to its end or the text's; it still parts what it lies between.
			const size_t close = style.find("*/", at + 2);
			at = close == std::string::npos ? style.size() : close + 1;
			declaration += ' ';
			continue;
		}
		else if(c == '"' || c == '\'')
			quote = c;
		else if(c == '(' || c == '[' || c == '{')
			nesting++;
		else if((c == ')' || c == ']' || c == '}') && nesting > 0)
			nesting--;
		else if(c == ';' && nesting == 0)
		{
			end();
			continue;
		}
		declaration += c;
	}
	// The last declaration needs no semicolon after it.
	end();
	return declarations;
}

std::string declared(const Xml::Element* element, const char8* name)
{
	const std::vector<std::pair<std::string, std::string>> declarations = declarationsOf(attribute(element, "style"));
	for(auto at = declarations.rbegin(); at != declarations.rend(); ++at)
		if(at->first == name)
			return at->second;
	return {};
}

std::string property(const Xml::Element* element, const char8* name)
{
	// The style attribute's last declaration wins over earlier ones and over the attribute; the
	// tree librsvg draws keeps no other (see preparePicture).
	if(isStyleProperty(name))
		if(std::string value = declared(element, name); !value.empty())
			return value;
	return attribute(element, name);
}

// An element may carry both "href" and "xlink:href"; both are returned, in attribute order.
std::vector<std::string> hrefs(const Xml::Element* element)
{
	std::vector<std::string> found;
	for(int32 index = 0; index < element->countAttributes(); index++)
	{
		const Xml::Attribute* attribute = element->getAttribute(index);
		if(localPart(toUtf8String(attribute->name)) == "href")
			found.push_back(toUtf8String(attribute->value));
	}
	return found;
}

// Joins the element's own pieces of text and does not descend into child elements.
std::string textOf(const Xml::Element* element)
{
	std::string text;
	for(int32 index = 0; index < element->countChildren(); index++)
		if(auto* data = dynamic_cast<Xml::ElementData*>(element->getChild(index)))
			text.append(data->getData(), size_t(data->getLength()));
	return text;
}

std::string fragmentOf(const std::string& reference)
{
	const std::string text = trimmed(reference);
	// A lone "#" names nothing and gives an empty string, like a reference to another document.
	return text.size() > 1 && text[0] == '#' ? text.substr(1) : std::string();
}

std::vector<std::string> referencedIds(const std::string& value, bool* refersOutside)
{
	std::vector<std::string> ids;
	// A backslash anywhere counts as referring outside, because an escape could spell a url( that
	// the search below would not recognise.
	bool outside = value.find('\\') != std::string::npos;
	for(size_t at = 0; at + 4 <= value.size(); at++)
	{
		if(std::tolower(static_cast<unsigned char>(value[at])) != 'u' ||
		   std::tolower(static_cast<unsigned char>(value[at + 1])) != 'r' ||
		   std::tolower(static_cast<unsigned char>(value[at + 2])) != 'l' || value[at + 3] != '(')
			continue;
		size_t close = value.find(')', at + 4);
		std::string target = trimmed(value.substr(at + 4, close == std::string::npos ? std::string::npos : close - at - 4));
		// Takes off the quotes, so url("#g1") and url(#g1) both give g1. When the closing quote is
		// missing, only the opening one goes.
		if(!target.empty() && (target[0] == '"' || target[0] == '\''))
			target = trimmed(target.substr(1, target.size() >= 2 && target.back() == target[0] ? target.size() - 2 : std::string::npos));
		if(target.size() > 1 && target[0] == '#')
			ids.push_back(target.substr(1));
		else
			outside = true;
		// An unclosed url( has taken the rest of the value as its target, so nothing is left to
		// search.
		if(close == std::string::npos)
			break;
		at = close;
	}
	if(refersOutside)
		*refersOutside = outside;
	return ids;
}

// Gives the length in pixels: "12pt" is 12 × 96 / 72 = 16. Units that depend on context, such as
// "%" or "em", give NaN, and so does an empty text.
double parseLength(const std::string& text)
{
	const std::string number = trimmed(text);
	const char* begin = number.data();
	const char* end = begin + number.size();
	// std::from_chars does not accept a leading plus sign, so it is passed over first.
	if(begin < end && *begin == '+')
		begin++;
	double value = 0;
	auto [rest, error] = std::from_chars(begin, end, value);
	// std::from_chars also reads "inf" and "nan" as numbers; neither is a length.
	if(error != std::errc() || !std::isfinite(value))
		return NAN;
	// All that follows the number must match a unit exactly, so "5 mm" and "5PX" give NaN.
	const std::string unit(rest, end);
	static const std::pair<const char*, double> units[] = {{"", 1.0},          {"px", 1.0},         {"pt", 96.0 / 72.0},
	                                                       {"pc", 16.0},        {"mm", 96.0 / 25.4}, {"cm", 96.0 / 2.54},
	                                                       {"in", 96.0}};
	for(const auto& [name, factor] : units)
		if(unit == name)
			return value * factor;
	return NAN;
}

// On false the box may already be partly overwritten, so its values count only when this returns
// true.
bool parseViewBox(const std::string& text, double box[4])
{
	// Four numbers apart by blanks or a comma, and nothing else: librsvg takes no other view box,
	// and one read more leniently could shrink a picture librsvg draws large.
	const char* p = text.data();
	const char* end = p + text.size();
	for(int index = 0; index < 4; index++)
	{
		while(p < end && isBlank(*p))
			p++;
		// At most one comma is passed over between two numbers and none before the first, so "0,,0
		// 24 24" fails.
		if(index > 0 && p < end && *p == ',')
			for(p++; p < end && isBlank(*p);)
				p++;
		if(p < end && *p == '+')
			p++;
		auto [rest, error] = std::from_chars(p, end, box[index]);
		if(error != std::errc() || rest == p || !std::isfinite(box[index]))
			return false;
		p = rest;
	}
	while(p < end && isBlank(*p))
		p++;
	// Anything left after the fourth number fails the box, as in "0 0 24 24px", and so does a
	// width or height of zero or less.
	return p == end && box[2] > 0 && box[3] > 0;
}

// Picks the numbers out of any text and skips the rest a character at a time: "M10-5.5e1L3" gives
// 10, -55 and 3.
std::vector<double> numbersOf(const std::string& text)
{
	std::vector<double> numbers;
	const char* p = text.data();
	const char* end = p + text.size();
	while(p < end)
	{
		const char* start = p;
		if(*p == '+' && p + 1 < end)
			start = p + 1;
		double value = 0;
		auto [rest, error] = std::from_chars(start, end, value);
		if(error == std::errc::result_out_of_range)
		{
			// Beyond a double's range: as large as can be, so that no bound is taken for less.
			numbers.push_back(start[0] == '-' ? -INFINITY : INFINITY);
			p = rest;
		}
		else if(error == std::errc() && rest > start)
		{
			numbers.push_back(value);
			p = rest;
		}
		else
			p++;
	}
	return numbers;
}

// The walk stops at the first match, so of elements sharing an id the first one visited is
// returned; null when there is none.
Xml::Element* findById(Xml::Element* root, const std::string& id)
{
	Xml::Element* found = nullptr;
	forEachElement(root, [&](Xml::Element* element) {
		if(attribute(element, "id") == id)
			found = element;
		return found == nullptr;
	});
	return found;
}

} // namespace Quillmark::PictureMill::Svg
