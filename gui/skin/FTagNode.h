#pragma once
// The skin description in memory: one node per element, each node owning its children. A node
// class stands for one element name of the tag table and reports its position there as its
// kind code.

#include "base/Types.h"
#include "gui/skin/XmlAttributeList.h"

#include <string>
#include <vector>

namespace Quillmark {

class FStream;
class UIDescription;

using SkinNodeKind = int32;

// The kind codes that the description and the wizard look for.
enum SkinKinds : SkinNodeKind
{
	kSkinUnknown = 0,
	kSkinRoot = 2,
	kSkinHeader = 3,
	kSkinInfo = 4,
	kSkinInclude = 5,
	kSkinResources = 6,
	kSkinRes = 7,
	kSkinBitmap = 12,
	kSkinFilmStrip = 13,
	kSkinDynamicBitmap = 14,
	kSkinBitmapCollection = 15,
	kSkinPropertyCollection = 16,
	kSkinSection = 17,
	kSkinCursor = 18,
	kSkinBitmapFont = 21,
	kSkinPreset = 24,
	kSkinScheme = 25,
	kSkinColor = 26,
	kSkinSize = 27,
	kSkinTranslations = 31,
	kSkinDefinitions = 32,
	kSkinDefine = 33,
	kSkinCustomSettings = 34,
	kSkinCustomItem = 36,
	kSkinTemplates = 37,
	kSkinFont = 41,
	kSkinVariant = 42,
	kSkinProperty = 45,
	kSkinFor = 46,
	kSkinMutable = 48,
	kSkinView = 49,
	kSkinTemplate = 50,
	kSkinControl = 51,
	kSkinIconFont = 10,
	kSkinWindowComposer = 106,
	kSkinTagList = 109,
	kSkinItem = 110,
	kSkinValueDefine = 111,
	kSkinLayout = 116,
	kSkinLayoutItem = 124,
	kSkinLocale = 134,
	kSkinKindCount = 135
};

class FTagNode
{
public:
	FTagNode() = default;
	// Copies name, data, the parent link and the kept attributes; the children are copied
	// deeply, so that copy and original each own theirs.
	FTagNode(const FTagNode& other);
	FTagNode& operator=(const FTagNode&) = delete;
	// Deletes every child, in order, then the own texts.
	virtual ~FTagNode();

	// Takes "name" and "data" and keeps the element's attributes.
	virtual bool readAttributes(const CmArray& attributes);
	// Writes "name" and "data", then the kept attributes.
	virtual bool writeAttributes(CmArray& attributes) const;
	// Resolves the stored references of the subtree; false with a message when one cannot be.
	virtual bool resolve(std::string& error);
	virtual bool isValid() const { return true; }
	// Finishes a node after its description was made (resources, custom settings); the base
	// form finishes the children.
	virtual void completeNode();
	virtual void setParent(FTagNode* node) { parent = node; }
	// The owning description: the root answers its own, every other node asks its parent.
	virtual UIDescription* getDescription() const;
	// Name, then data, as length-prefixed texts; false when a read or write fails.
	virtual bool readArchive(FStream& stream);
	virtual bool writeArchive(FStream& stream) const;
	// A node of the same class as its constructor leaves it.
	virtual FTagNode* createInstance() const { return new FTagNode; }
	// A copy of the node's own class with copies of its children.
	virtual FTagNode* createCopy() const;
	virtual SkinNodeKind getKind() const { return kSkinUnknown; }
	virtual bool isKind(SkinNodeKind kind) const { return kind == kSkinUnknown; }

	const char8* getName() const { return name.c_str(); }
	void setName(const char8* text) { name.assign(text ? text : ""); }
	const char8* getData() const { return data.c_str(); }
	void setData(const char8* text) { data.assign(text ? text : ""); }
	FTagNode* getParent() const { return parent; }

	int32 countChildren() const { return static_cast<int32>(children.size()); }
	FTagNode* getChild(int32 index) const
	{
		return index >= 0 && index < countChildren() ? children[static_cast<size_t>(index)] : nullptr;
	}
	const std::vector<FTagNode*>& getChildren() const { return children; }
	// Appends the node and becomes its parent.
	void addChild(FTagNode* node);
	void insertChild(int32 index, FTagNode* node);
	// Takes the node out without deleting it; false when it is no child.
	bool removeChild(FTagNode* node);
	// Deletes every child of the kind; answers how many.
	int32 removeChildrenOfKind(SkinNodeKind kind);
	// Moves all children to the end of the other node.
	void moveChildrenTo(FTagNode& other);

	// The first child of the name (any name for null) that is of the kind (any for -1).
	FTagNode* findChild(const char8* childName, SkinNodeKind kind = -1) const;
	FTagNode* findChildOfKind(SkinNodeKind kind) const { return findChild(nullptr, kind); }
	FTagNode* findAncestorOfKind(SkinNodeKind kind) const;
	// Collects the descendants the filter accepts, in document order; with recursive false only
	// the children. Answers how many were added.
	int32 findNodes(class FNodeFilter& filter, std::vector<FTagNode*>& out, bool recursive) const;

	// The kept attributes of the element as a list (made on first use, kept until the
	// attributes change); null when it had none.
	const XmlAttributeList* getAttributes() const;
	bool hasAttributes() const { return !kept.empty(); }
	int32 countAttributes() const { return static_cast<int32>(kept.size()); }
	// The value of a kept attribute, null when absent.
	const char8* findAttribute(const char8* attributeName) const;
	// The same, the empty text when absent.
	const char8* getAttributeText(const char8* attributeName) const
	{
		const char8* value = findAttribute(attributeName);
		return value ? value : "";
	}
	bool hasAttribute(const char8* attributeName) const { return findAttribute(attributeName) != nullptr; }
	void setAttribute(const char8* attributeName, const char8* value);

protected:
	FTagNode* parent = nullptr;
	std::vector<FTagNode*> children;
	std::string name;
	std::string data;

private:
	void forgetAttributeList() const;

	// Name and value of every attribute in document order; short texts need no allocation of
	// their own.
	std::vector<std::pair<std::string, std::string>> kept;
	mutable XmlAttributeList* attributeList = nullptr;
};

// Decides which nodes a search takes.
class FNodeFilter
{
public:
	virtual ~FNodeFilter() = default;
	virtual bool accept(const FTagNode& node) = 0;
};

// Nodes of a kind (isKind).
class FNodeClassFilter : public FNodeFilter
{
public:
	explicit FNodeClassFilter(SkinNodeKind kind) : kind(kind) {}
	bool accept(const FTagNode& node) override { return node.isKind(kind); }

private:
	SkinNodeKind kind;
};

// "item" nodes, optionally of a name.
class FTagItemNodeFilter : public FNodeFilter
{
public:
	explicit FTagItemNodeFilter(const char8* itemName = nullptr) : itemName(itemName ? itemName : ""), anyName(!itemName) {}
	bool accept(const FTagNode& node) override;

private:
	std::string itemName;
	bool anyName;
};

// "item" nodes whose attribute is not empty.
class FTagItemNodeHasAttributeFilter : public FNodeFilter
{
public:
	explicit FTagItemNodeHasAttributeFilter(const char8* attribute) : attribute(attribute ? attribute : "") {}
	bool accept(const FTagNode& node) override;

protected:
	std::string attribute;
};

// "item" nodes whose attribute has a value.
class FTagItemNodeHasAttributeValueFilter : public FTagItemNodeHasAttributeFilter
{
public:
	FTagItemNodeHasAttributeValueFilter(const char8* attribute, const char8* value)
	: FTagItemNodeHasAttributeFilter(attribute), value(value ? value : "")
	{
	}
	bool accept(const FTagNode& node) override;

private:
	std::string value;
};

// The per-class operations of a node class with one kind code over its base class.
#define SW_SKIN_NODE(ClassName, BaseClass, Kind)                                                          \
	FTagNode* createInstance() const override { return new ClassName; }                                  \
	FTagNode* createCopy() const override { return new ClassName(*this); }                               \
	SkinNodeKind getKind() const override { return Kind; }                                               \
	bool isKind(SkinNodeKind kind) const override { return kind == (Kind) || BaseClass::isKind(kind); }

} // namespace Quillmark
