/*
 * Keeps an XML document as a tree of reference-counted nodes, with loading, merging, searching,
 * indenting and saving. Loading runs expat events through DocumentParser, which builds the tree
 * under a current element and hands the root to Document. Parents hold references to their
 * attributes and children, while the parent pointer is a plain back link. Saving goes the other
 * way: each node appends itself to a memory buffer, and the finished bytes go to the stream in one
 * write.
 */
#include "archive/xml/XmlDocument.h"

#include "archive/xml/FXmlWriter.h"
#include "base/StringConvert.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Quillmark::Xml {

namespace {

String fromUtf8(const char8* text, int32 length = -1)
{
	std::u16string units;
	// A failed conversion gives an empty text and no error.
	if(!StringConvert::toUtf16(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length), kCP_UTF8, units))
		units.clear();
	return String(units.c_str(), static_cast<int32>(units.size()));
}

bool putUtf8(Buffer& out, const String& text)
{
	if(!text.isWideString())
	{
		// 8-bit texts are written as they are.
		const char8* bytes = text.text8();
		return !bytes || out.put(bytes, static_cast<uint32>(std::strlen(bytes)));
	}
	std::string utf8;
	if(!StringConvert::toCodePage(text.text16(), text.length(), kCP_UTF8, utf8))
		return false;
	return out.put(utf8.data(), static_cast<uint32>(utf8.size()));
}

bool putEscapedWide(Buffer& out, const String& text)
{
	// Widening changes a string in place, so it is done on a copy.
	String wide(text);
	wide.toWideString();
	return FXmlWriter::appendEncodedWide(out, wide.text16());
}

bool sameText(const String& a, const char16* b)
{
	// A null text matches nothing, not even an empty one; the searches below rely on this for null
	// names and values.
	return b && a.compare(String(b)) == 0;
}

} // namespace

// Node ---------------------------------------------------------------------------------------

bool Node::write(IBStream* stream) const
{
	Buffer out;
	// The text is built in memory first, so a node that fails to write leaves the stream
	// untouched. A short write counts as failure, empty output as success.
	if(!writeTo(out) || !stream)
		return false;
	int32 size = static_cast<int32>(out.getFill());
	int32 written = 0;
	return size == 0 || (stream->write(out.data(), size, &written) == ResultOk && written == size);
}

Attribute::Attribute(const char16* attributeName, const char16* attributeValue)
: Node(String(attributeName ? attributeName : u"")), value(attributeValue ? attributeValue : u"")
{
}

bool Attribute::writeTo(Buffer& out) const
{
	return putEscapedWide(out, name) && out.put("=\"") && putEscapedWide(out, value) && out.put("\"");
}

Comment::Comment(const char16* text) : Node(String(text ? text : u""))
{
}

bool Comment::writeTo(Buffer& out) const
{
	return out.put("<!--") && putUtf8(out, name) && out.put("-->");
}

ElementData::ElementData(const ElementData& other) : Node(other.name)
{
	setData(other.getData(), other.getLength());
}

void ElementData::setData(const char8* bytes, int32 length)
{
	data.setFillSize(0);
	if(length > 0)
		data.put(bytes, static_cast<uint32>(length));
	// The terminator lets writeTo pass the bytes on as a C string; setData(nullptr, 0) leaves just
	// this zero.
	data.put(static_cast<uint8>(0));
}

bool ElementData::isBlank() const
{
	const char8* bytes = getData();
	for(int32 i = 0; i < getLength(); i++)
		if(bytes[i] != '\t' && bytes[i] != '\n' && bytes[i] != '\r' && bytes[i] != ' ')
			return false;
	return true;
}

bool ElementData::writeTo(Buffer& out) const
{
	// The bytes are UTF-8, so only the markup characters may be escaped. Full mode works byte by
	// byte and would turn the two bytes of é, C3 A9, into two separate entities.
	return FXmlWriter::appendEncoded(out, getData(), true);
}

// Element ------------------------------------------------------------------------------------

Element::Element(const char16* elementName, Element* parent) : Node(String(elementName ? elementName : u"")), parent(parent)
{
}

Element::Element(const Element& other) : Node(other.name), parent(nullptr)
{
	for(Attribute* attribute : other.attributes)
	{
		auto* copy = new Attribute(*attribute);
		addAttribute(copy);
		copy->release();
	}
	for(Node* child : other.children)
	{
		Node* copy = nullptr;
		if(auto* element = dynamic_cast<Element*>(child))
		{
			auto* copied = new Element(*element);
			// The copy constructor leaves the parent null, so the link to the new tree is set
			// here, level by level.
			copied->parent = this;
			copy = copied;
		}
		else if(auto* comment = dynamic_cast<Comment*>(child))
			copy = new Comment(*comment);
		else if(auto* text = dynamic_cast<ElementData*>(child))
			copy = new ElementData(*text);
		if(copy)
		{
			addChild(copy);
			copy->release();
		}
	}
}

Element::~Element()
{
	for(Attribute* attribute : attributes)
		attribute->release();
	for(Node* child : children)
	{
		// A child may outlive this element if someone else holds a reference, so its back link is
		// cleared. The test is needed because addChild also takes elements whose parent is another
		// one.
		if(auto* element = dynamic_cast<Element*>(child); element && element->parent == this)
			element->parent = nullptr;
		child->release();
	}
}

void Element::addAttribute(Attribute* attribute)
{
	if(!attribute)
		return;
	attribute->addRef();
	attributes.push_back(attribute);
}

void Element::removeAttribute(Attribute* attribute)
{
	auto found = std::find(attributes.begin(), attributes.end(), attribute);
	if(found == attributes.end())
		return;
	attributes.erase(found);
	attribute->release();
}

Attribute* Element::findAttribute(const char16* attributeName) const
{
	for(Attribute* attribute : attributes)
		if(sameText(attribute->name, attributeName))
			return attribute;
	return nullptr;
}

// Adds a reference but does not set the child's parent; that comes from the Element constructor,
// so both must name the same element.
void Element::addChild(Node* child)
{
	if(!child)
		return;
	child->addRef();
	children.push_back(child);
}

bool Element::insertChild(int32 index, Node* child)
{
	// The index must name an existing child. Inserting at the end, or into an empty element, is
	// refused; addChild does that.
	if(!child || index < 0 || index >= countChildren())
		return false;
	child->addRef();
	children.insert(children.begin() + index, child);
	return true;
}

void Element::removeChild(Node* child)
{
	auto found = std::find(children.begin(), children.end(), child);
	if(found == children.end())
		return;
	children.erase(found);
	child->release();
}

bool Element::removeChildAt(int32 index)
{
	if(index < 0 || index >= countChildren())
		return false;
	Node* child = children[index];
	children.erase(children.begin() + index);
	child->release();
	return true;
}

// Joins the text pieces that are not blank and trims only the ends of the result: a line feed and
// Hel, then lo and a space, give Hello. The text is appended to out and the answer looks at all of
// out, so pass an empty string to learn whether this element has text.
bool Element::getText(String& out) const
{
	std::string bytes;
	for(Node* child : children)
		if(auto* text = dynamic_cast<ElementData*>(child); text && !text->isBlank())
			bytes.append(text->getData(), static_cast<size_t>(text->getLength()));
	size_t first = bytes.find_first_not_of(" \t\r\n");
	size_t last = bytes.find_last_not_of(" \t\r\n");
	bytes = first == std::string::npos ? std::string() : bytes.substr(first, last - first + 1);
	out.append(fromUtf8(bytes.c_str(), static_cast<int32>(bytes.size())));
	return !out.isEmpty();
}

// Searches depth first in document order, testing a child before its own children. A null
// attribute name accepts the first element with the right name.
Element* Element::findChildElement(const char16* elementName, const char16* attributeName, const char16* attributeValue,
                                   bool recursive) const
{
	for(Node* child : children)
	{
		auto* element = dynamic_cast<Element*>(child);
		if(!element)
			continue;
		if(sameText(element->name, elementName))
		{
			if(!attributeName)
				return element;
			if(Attribute* attribute = element->findAttribute(attributeName);
			   attribute && sameText(attribute->value, attributeValue))
				return element;
		}
		if(recursive)
			if(Element* found = element->findChildElement(elementName, attributeName, attributeValue, true))
				return found;
	}
	return nullptr;
}

// Attribute order does not matter, and only this element's attributes are looked up in the other:
// x=1 here matches x=1 y=2 there, but not the reverse. A deep comparison pairs the children by
// position and needs elements on both sides.
bool Element::isEqual(const Element* other, bool deep) const
{
	if(!other || name.compare(other->name) != 0)
		return false;
	for(Attribute* attribute : attributes)
	{
		String wide(attribute->name);
		wide.toWideString();
		Attribute* match = other->findAttribute(wide.text16());
		if(!match || match->value.compare(attribute->value) != 0)
			return false;
	}
	if(!deep)
		return true;
	if(children.size() != other->children.size())
		return false;
	for(size_t i = 0; i < children.size(); i++)
	{
		auto* mine = dynamic_cast<Element*>(children[i]);
		auto* theirs = dynamic_cast<Element*>(other->children[i]);
		if(!mine || !theirs || !mine->isEqual(theirs, true))
			return false;
	}
	return true;
}

Element* Element::findEqualElement(const Element* other) const
{
	for(Node* child : children)
	{
		auto* element = dynamic_cast<Element*>(child);
		if(!element)
			continue;
		if(element->isEqual(other, false))
			return element;
		if(Element* found = element->findEqualElement(other))
			return found;
	}
	return nullptr;
}

// Rebuilds the child list without blank texts, then puts a line feed and tabs before each child
// that is not text. A root with one child at depth 0 gets a line feed and one tab, the child, and
// a line feed before the end tag. As old blanks go first, a second run changes nothing more.
void Element::reformat(int32 depth)
{
	if(children.empty())
		return;
	auto indentation = [](int32 tabs) {
		std::string text = "\n" + std::string(static_cast<size_t>(tabs), '\t');
		return new ElementData(text.c_str(), static_cast<int32>(text.size()));
	};
	std::vector<Node*> formatted;
	bool endsWithMarkup = false;
	for(Node* child : children)
	{
		if(auto* text = dynamic_cast<ElementData*>(child))
		{
			if(text->isBlank())
			{
				child->release();
				endsWithMarkup = true;
				continue;
			}
			formatted.push_back(child);
			endsWithMarkup = false;
			continue;
		}
		formatted.push_back(indentation(depth + 1));
		formatted.push_back(child);
		if(auto* element = dynamic_cast<Element*>(child))
			element->reformat(depth + 1);
		endsWithMarkup = true;
	}
	if(endsWithMarkup)
		formatted.push_back(indentation(depth));
	// The references moved to the new list along with the kept children, and new texts bring their
	// own, so the old list is dropped without releases.
	children.swap(formatted);
}

bool Element::writeTo(Buffer& out) const
{
	bool ok = out.put("<") && putUtf8(out, name);
	for(Attribute* attribute : attributes)
		ok = ok && out.put(" ") && attribute->writeTo(out);
	if(children.empty())
		return ok && out.put("/>");
	ok = ok && out.put(">");
	for(Node* child : children)
		ok = ok && child->writeTo(out);
	return ok && out.put("</") && putUtf8(out, name) && out.put(">");
}

// Document -----------------------------------------------------------------------------------

namespace {

// A null root means a fresh load; a preset root with a null current means that a merge is about to
// begin. Once the root has ended, finished makes the remaining events do nothing.
class DocumentParser : public FObject, public INewXmlHandler
{
public:
	SW_OBJECT_CLASS_NAMED("DocumentParser", FObject)

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, INewXmlHandler)
		return FObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	void startElement(INewXmlParser*, const char8* elementName, const char8** attributes) override
	{
		if(finished)
			return;
		auto* element = new Element(fromUtf8(elementName).text16(), current);
		for(int32 i = 0; attributes && attributes[i]; i += 2)
		{
			auto* attribute =
			    new Attribute(fromUtf8(attributes[i]).text16(), fromUtf8(attributes[i + 1] ? attributes[i + 1] : "").text16());
			element->addAttribute(attribute);
			attribute->release();
		}
		if(!root)
		{
			// The reference from new is kept here and later passes to the Document, unlike that of
			// other elements, which the tree holds.
			root = element;
			current = element;
			return;
		}
		if(!current)
		{
			// The start of a merge: the document's own root receives the content.
			element->release();
			current = root;
			return;
		}
		if(merge)
		{
			// An element with the same name and attributes is entered instead of added again, so
			// its content lands in the existing one.
			if(Element* existing = current->findEqualElement(element))
			{
				element->release();
				current = existing;
				return;
			}
		}
		current->addChild(element);
		element->release();
		current = element;
	}
	void endElement(INewXmlParser*, const char8*) override
	{
		if(finished || !current)
			return;
		if(current == root)
			finished = true;
		else
			current = current->getParent();
	}
	void characterData(INewXmlParser*, const char8* text, int32 length) override
	{
		if(finished || !current)
			return;
		// Expat may report one text in several calls. Each becomes its own node, and getText joins
		// them.
		auto* data = new ElementData(text, length);
		current->addChild(data);
		data->release();
	}
	void comment(INewXmlParser*, const char8* text) override
	{
		if(finished || !current)
			return;
		auto* node = new Comment(fromUtf8(text).text16());
		current->addChild(node);
		node->release();
	}

	Element* root = nullptr;
	Element* current = nullptr;
	bool finished = false;
	bool merge = false;
};

} // namespace

Document::Document(Element* root) : root(root)
{
	if(root)
		root->addRef();
}

Document::~Document()
{
	if(root)
		root->release();
}

bool Document::load(IBStream* stream, bool merge)
{
	auto* handler = new DocumentParser;
	handler->merge = merge;
	if(merge && root)
	{
		// The reference moves to the handler without a count change, and comes back after a
		// successful parse. After a failure it is released with the tree, so the document is then
		// empty, in a merge too.
		handler->root = root;
		root = nullptr;
	}
	else if(root)
	{
		root->release();
		root = nullptr;
	}
	bool ok;
	{
		auto* parser = new FXmlParser2(handler, nullptr);
		ok = parser->parse(stream);
		parser->release();
	}
	if(ok)
		root = handler->root;
	else if(handler->root)
		handler->root->release();
	handler->release();
	return root != nullptr;
}

bool Document::save(IBStream* stream, bool format)
{
	if(!root || !stream)
		return false;
	// Indenting changes the tree itself, not just the output, so later searches and saves see the
	// new blank texts.
	if(format)
		root->reformat(0);
	Buffer out;
	bool ok = out.put("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") && root->writeTo(out);
	if(!ok)
		return false;
	int32 size = static_cast<int32>(out.getFill());
	int32 written = 0;
	return stream->write(out.data(), size, &written) == ResultOk && written == size;
}

} // namespace Quillmark::Xml
