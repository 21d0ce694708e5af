#pragma once
// Reading SVG documents into archive/'s XML tree and back, and reading the tree as librsvg reads
// it: names by their local part, properties from attributes or the style attribute, references.

#include "archive/xml/XmlDocument.h"

#include <string>
#include <vector>

namespace Quillmark::PictureMill::Svg {

// A document larger than this is not read.
inline constexpr int64 kMaximumDocumentBytes = 64 * 1024 * 1024;
// The XML tree is copied, written and destroyed recursively: deeper documents are refused.
inline constexpr int32 kMaximumDepth = 256;
// Text is laid out glyph by glyph, which takes seconds for long runs: documents holding more text
// than a picture needs are refused.
inline constexpr int64 kMaximumTextBytes = 2048;

// The document of the bytes, or null when they are no SVG document within the limits.
IPtr<Xml::Document> parseDocument(const std::string& bytes);
// The tree written back as UTF-8; empty when it cannot be written.
std::string serialize(const Xml::Element* root);

String wide(const char8* utf8);
// A name without its prefix ("svg:filter" is "filter").
std::string localPart(const std::string& name);
std::string localName(const Xml::Element* element);
bool isNamed(const Xml::Element* element, const char8* name);
bool isTextElement(const std::string& localName);

// The value of the attribute of exactly that name, or empty.
std::string attribute(const Xml::Element* element, const char8* name);
// The property as librsvg takes it: the last declaration of it in the element's style attribute,
// else its attribute. A name librsvg takes from no style (x1, dx, ...) is its attribute.
std::string property(const Xml::Element* element, const char8* name);
// The last declaration of the name in the element's style attribute, or empty.
std::string declared(const Xml::Element* element, const char8* name);
// Whether librsvg reads the name from a style attribute (as a property, geometry ones included).
bool isStyleProperty(const std::string& name);
// A style attribute's declarations as CSS reads them: comments dropped, apart at each ';' outside
// quotes and brackets, names and values trimmed; a declaration without a name is none.
std::vector<std::pair<std::string, std::string>> declarationsOf(const std::string& style);
// Every value of an "href" attribute of any prefix ("xlink:href", "href", another prefix bound
// to the XLink namespace), which librsvg reads as references.
std::vector<std::string> hrefs(const Xml::Element* element);
// The element's own character data, joined.
std::string textOf(const Xml::Element* element);
// The id a reference "#id" names; empty for any other reference.
std::string fragmentOf(const std::string& reference);
// The ids of every "url(#id)" of a value; whether the value also refers to something else (a
// url() of another document, or characters escaped, which a style sheet would read as anything).
std::vector<std::string> referencedIds(const std::string& value, bool* refersOutside = nullptr);

// A length as SVG writes it, in pixels at 96 per inch; NaN when it is none (or a percentage).
double parseLength(const std::string& text);
// A view box's four numbers; false when it is none (or of no area).
bool parseViewBox(const std::string& text, double box[4]);
// The numbers of a text, as many as it holds.
std::vector<double> numbersOf(const std::string& text);

// Every element below (and with) the root, in document order, without recursion, until the
// function answers false.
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

Xml::Element* findById(Xml::Element* root, const std::string& id);

} // namespace Quillmark::PictureMill::Svg
