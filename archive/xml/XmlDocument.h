#pragma once
// A small XML tree: a document with one root element; elements hold attributes and an ordered
// list of child elements, comments and texts. Read through the expat parser, written back as
// UTF-8 with optional tab indentation.

#include "archive/xml/FXmlParser2.h"
#include "base/Buffer.h"
#include "base/FObject.h"
#include "base/String.h"

#include <vector>

namespace Quillmark::Xml {

class Node : public FObject
{
public:
	SW_OBJECT_CLASS_NAMED("Node", FObject)

	Node() = default;
	explicit Node(const String& name) : name(name) {}

	// False when the stream does not take all bytes.
	bool write(IBStream* stream) const;
	virtual bool writeTo(Buffer& out) const = 0;

	String name;
};

class Attribute : public Node
{
public:
	SW_OBJECT_CLASS_NAMED("Attribute", Node)

	Attribute(const char16* name, const char16* value);
	Attribute(const Attribute& other) : Node(other.name), value(other.value) {}

	bool writeTo(Buffer& out) const override;

	String value;
};

class Comment : public Node
{
public:
	SW_OBJECT_CLASS_NAMED("Comment", Node)

	// The text is kept in the name.
	explicit Comment(const char16* text);
	Comment(const Comment& other) : Node(other.name) {}

	bool writeTo(Buffer& out) const override;
};

class ElementData : public Node
{
public:
	SW_OBJECT_CLASS_NAMED("ElementData", Node)

	ElementData() = default;
	ElementData(const char8* bytes, int32 length) { setData(bytes, length); }
	ElementData(const ElementData& other);

	void setData(const char8* bytes, int32 length);
	const char8* getData() const { return data.getFill() ? data.str8() : ""; }
	int32 getLength() const { return data.getFill() ? static_cast<int32>(data.getFill()) - 1 : 0; }
	// Empty, or only tabs, line breaks and blanks.
	bool isBlank() const;
	bool writeTo(Buffer& out) const override;

private:
	Buffer data; // the bytes and a zero byte
};

class Element : public Node
{
public:
	SW_OBJECT_CLASS_NAMED("Element", Node)

	explicit Element(const char16* name, Element* parent = nullptr);
	// A deep copy without a parent.
	Element(const Element& other);
	~Element() override;

	Element* getParent() const { return parent; }

	// The element keeps a reference of its own to what is added.
	void addAttribute(Attribute* attribute);
	void removeAttribute(Attribute* attribute);
	Attribute* findAttribute(const char16* attributeName) const;
	int32 countAttributes() const { return static_cast<int32>(attributes.size()); }
	Attribute* getAttribute(int32 index) const { return attributes[index]; }

	void addChild(Node* child);
	bool insertChild(int32 index, Node* child);
	void removeChild(Node* child);
	bool removeChildAt(int32 index);
	int32 countChildren() const { return static_cast<int32>(children.size()); }
	Node* getChild(int32 index) const { return children[index]; }

	// The element's non-blank texts joined and trimmed; false when nothing remains.
	bool getText(String& out) const;
	Element* findChildElement(const char16* elementName, const char16* attributeName, const char16* attributeValue,
	                          bool recursive) const;
	bool isEqual(const Element* other, bool deep) const;
	Element* findEqualElement(const Element* other) const;
	// Puts line breaks and tabs between the children, replacing blank texts.
	void reformat(int32 depth);

	bool writeTo(Buffer& out) const override;

private:
	Element* parent;
	std::vector<Node*> children;
	std::vector<Attribute*> attributes;
};

class Document : public FObject
{
public:
	SW_OBJECT_CLASS_NAMED("Document", FObject)

	explicit Document(Element* root = nullptr);
	~Document() override;

	// With merge, the read elements join the existing tree where an equal element stands. True
	// when the document has a root afterwards; a failed load leaves it empty.
	bool load(IBStream* stream, bool merge);
	bool save(IBStream* stream, bool format);

	Element* getRoot() const { return root; }

private:
	Element* root;
};

} // namespace Quillmark::Xml
