/*
 * Turns a document's tree into the one librsvg draws, and gathers on the way what the cost
 * counting needs. A first walk only reads: it feeds style sheets to StyleSheets::read, sums the
 * decoding of embedded images and records the changes to make, each under its element's position
 * in the walk. If there are changes, the tree is copied, and a second walk applies them by the
 * same positions and files the image facts under the elements of the final tree. Both walks must
 * therefore visit elements in the same order.
 */
#include "platform/picturemill/PreparedPicture.h"

#include "platform/picturemill/EmbeddedImage.h"
#include "platform/picturemill/PictureCost.h"
#include "platform/picturemill/SvgTree.h"

#include "base/ToUtf8String.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace Quillmark::PictureMill {

using namespace Svg;

std::pair<double, double> dashArray(const std::string& value)
{
	// A blank value counts as no dashes: an infinite period holding none of them.
	const size_t start = value.find_first_not_of(" \t\n\r\f");
	if(start == std::string::npos || value.compare(start, 4, "none") == 0 || value.find("inherit") != std::string::npos)
		return {INFINITY, 0};
	// Only plain numbers, their separators, exponents and "px" can be measured here. "2em" fails
	// on its "m" and "5%" on its "%", so both give NaN rather than a number that is too small.
	if(value.find_first_not_of(" \t\n\r\f,.+-0123456789eEpx") != std::string::npos)
		return {NAN, NAN};
	const std::vector<double> lengths = numbersOf(value);
	double period = 0;
	for(double length : lengths)
	{
		if(length < 0)
			return {INFINITY, 0};
		period += length;
	}
	// An empty list ends here too, since its period stays 0.
	if(!(period > 0))
		return {INFINITY, 0};
	const double dashes = double(lengths.size());
	// "4 2" gives a period of 6 with 2 dashes. "5 3 2" is odd, so it runs twice before it repeats:
	// a period of 20 with 6.
	return lengths.size() % 2 ? std::make_pair(2 * period, 2 * dashes) : std::make_pair(period, dashes);
}

// ---- style sheets ----

namespace PreparedPictureDetail {

// The functions of a declaration's value: every "(" before its end, quotes passed over.
double functionsUntilEnd(const std::string& text, size_t at)
{
	// For blur(2px) url("#a(b") the count is 2, because the bracket inside the quotes is passed
	// over.
	double functions = 0;
	for(char quote = 0; at < text.size(); at++)
	{
		const char c = text[at];
		if(quote)
			quote = c == quote ? 0 : quote;
		else if(c == '"' || c == '\'')
			quote = c;
		else if(c == ';' || c == '}' || c == '{')
			break;
		else if(c == '(')
			functions++;
	}
	return functions;
}

} // namespace PreparedPictureDetail

void StyleSheets::read(const std::string& css)
{
	// Set even for an empty sheet. Further sheets add to the same words and extremes, so the
	// result covers all sheets read.
	present = true;
	std::string text;
	for(size_t at = 0; at < css.size(); at++)
	{
		if(css.compare(at, 2, "/*") == 0)
		{
			const size_t end = css.find("*/", at + 2);
			at = end == std::string::npos ? css.size() : end + 1;
			text += ' ';
		}
		else
			text += char(std::tolower(static_cast<unsigned char>(css[at])));
	}
	// Only the flag matters here; the ids are dropped, so it does no harm that the text was put in
	// lower case.
	bool outside = false;
	referencedIds(text, &outside);
	if(outside || text.find("@import") != std::string::npos)
		refusal = "a style sheet imports, escapes or refers to another document";
	auto isWordCharacter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; };
	// Selectors and values are recorded as well as property names, so mention() can say yes to a
	// word that sets nothing, which errs towards the higher cost. Hyphens belong to a word, so
	// "my-filter" is not taken for "filter".
	for(size_t at = 0; at < text.size();)
	{
		if(!isWordCharacter(text[at]))
		{
			at++;
			continue;
		}
		size_t end = at;
		while(end < text.size() && isWordCharacter(text[end]))
			end++;
		const std::string word = text.substr(at, end - at);
		words.insert(word);
		const size_t colon = text.find_first_not_of(" \t\n\r\f", end);
		const bool declared = colon != std::string::npos && text[colon] == ':';
		if(word == "filter" && declared)
			mostFilterFunctions = std::max(mostFilterFunctions, PreparedPictureDetail::functionsUntilEnd(text, colon + 1));
		if(word == "stroke-dasharray" && declared)
		{
			const size_t close = text.find_first_of(";}", colon);
			const auto [period, dashes] = dashArray(text.substr(colon + 1, close == std::string::npos ? std::string::npos : close - colon - 1));
			// NaN has to stick once a period is unknown. std::min returns its first argument when
			// the comparison fails, so the stored value must stay first.
			shortestDashPeriod = std::isnan(period) ? NAN : std::min(shortestDashPeriod, period);
			mostDashes = maxOf(mostDashes, dashes);
		}
		// Going on from the end of the word, not of the declaration, lets the words of the value
		// be recorded too.
		at = end;
	}
}

// ---- the tree drawn ----

namespace PreparedPictureDetail {

bool carriesReferences(const std::string& attributeName)
{
	static const std::set<std::string> names = {"fill",       "stroke",     "filter",     "mask",  "clip-path",
	                                            "marker-start", "marker-mid", "marker-end", "marker", "style"};
	return names.count(attributeName) > 0;
}

// The first characters of a reference, for the log: whole characters, and no more than a
// line's worth of a data: URL.
std::string startOf(const std::string& reference)
{
	size_t end = std::min<size_t>(reference.size(), 40);
	// A byte of the form 10xxxxxx continues a character. If a three-byte character starts at byte
	// 39, the cut moves from 40 back to 39.
	while(end > 0 && end < reference.size() && (uint8(reference[end]) & 0xC0) == 0x80)
		end--;
	return reference.substr(0, end) + (end < reference.size() ? "..." : "");
}

// The counting reads a property from the style attribute's last declaration, else from its
// attribute; librsvg takes an earlier declaration or the attribute where the last one does not
// parse. So the tree drawn keeps only what is counted: the style without comments and with the
// last declaration of each name, and no attribute of a property the style declares.
template <class Edit>
void keepOnlyTheDeclarationsCounted(const Xml::Element* element, size_t index, Edit&& edit)
{
	const std::string style = attribute(element, "style");
	if(style.empty())
		return;
	const std::vector<std::pair<std::string, std::string>> declarations = declarationsOf(style);
	std::string kept;
	std::set<std::string> named;
	// Going backwards, the first time a name turns up is its last declaration. Putting each in
	// front restores the order: "fill:red;stroke:blue;fill:green" becomes "stroke: blue; fill:
	// green".
	for(auto at = declarations.rbegin(); at != declarations.rend(); ++at)
		if(named.insert(at->first).second)
			kept = at->first + ": " + at->second + (kept.empty() ? "" : "; ") + kept;
	// A style that already holds one declaration per name and no comment is left alone, so it
	// alone does not force a copy of the tree.
	if(named.size() < declarations.size() || style.find("/*") != std::string::npos)
		edit(wide("style"), false, kept);
	for(const std::string& name : named)
		if(isStyleProperty(name) && element->findAttribute(wide(name.c_str()).text16()))
			edit(wide(name.c_str()), true, std::string());
}

} // namespace PreparedPictureDetail

PreparedPicture preparePicture(Xml::Element* root)
{
	using namespace PreparedPictureDetail;
	struct Edit
	{
		size_t element;
		String attribute;
		bool remove;
		std::string value;
	};
	PreparedPicture prepared;
	prepared.root = root;
	std::vector<Edit> edits;
	std::map<size_t, ImageFacts> images;
	std::unordered_set<std::string> decoded;
	size_t order = 0;
	// The edit keeps the attribute's name, not its pointer, because it is applied later and to a
	// copy.
	auto leaveOut = [&](size_t element, const Xml::Attribute* attribute, const std::string& why) {
		edits.push_back({element, attribute->name, true, {}});
		prepared.leftOut.push_back(why);
	};
	forEachElement(root, [&](Xml::Element* element) {
		const size_t index = order++;
		const std::string name = localName(element);
		if(name == "style")
			prepared.styles.read(textOf(element));
		keepOnlyTheDeclarationsCounted(element, index, [&](const String& attribute, bool remove, const std::string& value) {
			edits.push_back({index, attribute, remove, value});
		});
		for(int32 at = 0; at < element->countAttributes(); at++)
		{
			const Xml::Attribute* attribute = element->getAttribute(at);
			const std::string attributeName = toUtf8String(attribute->name);
			if(localPart(attributeName) == "href")
			{
				const std::string value = toUtf8String(attribute->value);
				// Links of "a" elements and references to ids inside the document stay. An image
				// or an inclusion goes on to the checks below even when its reference is a
				// fragment.
				if(name == "a" || (!fragmentOf(value).empty() && name != "image" && name != "include"))
					continue;
				if(name == "include")
				{
					leaveOut(index, attribute, "an inclusion of another document");
					continue;
				}
				if(name != "image" && name != "feImage")
				{
					leaveOut(index, attribute, "a reference to another document (" + startOf(value) + ")");
					continue;
				}
				EmbeddedImage image = readEmbeddedImage(value);
				if(!image.problem.empty())
				{
					leaveOut(index, attribute, "an embedded image: " + image.problem);
					continue;
				}
				// librsvg decodes an image once for every different URL.
				std::string url = image.dataUrl();
				// A URL already kept costs no more decoding, so its repeats pass even when the
				// bound is used up.
				const bool fresh = !decoded.count(url);
				if(fresh && (prepared.decodePasses + image.decodePasses > kMostPicturePasses ||
				             prepared.decodePixels + image.decodePixels > kMostSurfacePixels))
				{
					// A refused image adds nothing to the sums, so a smaller one after it can
					// still fit.
					leaveOut(index, attribute,
					         "an embedded image: " + image.describe() + ", whose decoding would exceed the bound");
					continue;
				}
				if(fresh)
				{
					prepared.decodePasses += image.decodePasses;
					prepared.decodePixels += image.decodePixels;
				}
				// Of two references (href and xlink:href) the dearer counts.
				ImageFacts& facts = images[index];
				// With "or equal", an image whose drawing costs 0 still records its size over the
				// empty facts.
				if(image.drawPasses >= facts.drawPasses)
					facts = {image.width, image.height, image.drawPasses};
				if(url != value)
					edits.push_back({index, attribute->name, false, url});
				decoded.insert(std::move(url));
			}
			else if(attributeName == "style" || (carriesReferences(attributeName) && attributeName.find(':') == std::string::npos))
			{
				bool outside = false;
				referencedIds(toUtf8String(attribute->value), &outside);
				// The whole attribute goes, so a style loses its other declarations as well.
				if(outside)
					leaveOut(index, attribute, "a property that refers to another document or escapes characters (" +
					                               attributeName + ")");
			}
		}
		return true;
	});
	// The edits apply to a copy: the document itself may be drawn by other threads at once.
	if(!edits.empty())
	{
		prepared.copy = owned(new Xml::Element(*root));
		prepared.root = prepared.copy;
	}
	// Edits were recorded in walk order and change attributes only, never the number of elements,
	// so one cursor moving forward meets each at its element.
	size_t next = 0;
	order = 0;
	forEachElement(prepared.root, [&](Xml::Element* element) {
		const size_t index = order++;
		for(; next < edits.size() && edits[next].element == index; next++)
		{
			Xml::Attribute* attribute = element->findAttribute(edits[next].attribute.text16());
			// An earlier edit may have removed the attribute already, as when a "fill" that refers
			// outside is also declared in the style.
			if(!attribute)
				continue;
			if(edits[next].remove)
				element->removeAttribute(attribute);
			else
				attribute->value = wide(edits[next].value.c_str());
		}
		// The facts are keyed by the elements of the tree to be drawn, which may be the copy, so
		// this walk is needed even without edits.
		if(auto found = images.find(index); found != images.end())
			prepared.images[element] = found->second;
		return true;
	});
	return prepared;
}

} // namespace Quillmark::PictureMill
