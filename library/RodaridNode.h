#pragma once
// A node of a tree of content descriptions: up to four texts and the ordered child nodes. The
// node does not own its children; it knows its parent once it was added to one.

#include "base/CmObject.h"
#include "base/FString.h"
#include "base/TArray.h"

namespace Quillmark::WQD {

class RodaridNode : public CmObject
{
public:
	SW_OBJECT_CLASS_NAMED("RodaridNode", CmObject)
	SW_CLASS_RECORD

	// The first text is required; the others may be null and then stay empty.
	explicit RodaridNode(const char16* text, const char16* text2 = nullptr, const char16* text3 = nullptr,
	                     const char16* text4 = nullptr);
	// Shares the children and the parent with the original.
	RodaridNode(const RodaridNode& other);
	RodaridNode& operator=(const RodaridNode&) = delete;

	CmObject* clone() const override { return new RodaridNode(*this); }

	// Appends the node and makes this node its parent.
	void addChild(RodaridNode* node);
	// Takes the first entry of that node out of the list; its parent stays as it was.
	bool removeChild(RodaridNode* node);
	// Whether some child's first text equals the text (case-sensitive).
	bool hasChild(const char16* text) const;

	const FString& getText(int32 index) const { return texts[index < 0 || index > 3 ? 0 : index]; }
	int32 countChildren() const { return children.total(); }
	RodaridNode* getChild(int32 index) const;
	RodaridNode* getParent() const { return parent; }

private:
	FString texts[4];
	TArray<RodaridNode*> children{0, 10};
	RodaridNode* parent = nullptr;
};

} // namespace Quillmark::WQD
