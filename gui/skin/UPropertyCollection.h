#pragma once
// The properties of a "propertycollection" resource, copied into a view node of their own so
// that a view can hold them.

#include "base/FObject.h"
#include "gui/skin/FViewNode.h"

namespace Quillmark {

class UPropertyCollection : public FViewNode, public FObject
{
public:
	SW_OBJECT_CLASS(UPropertyCollection, FObject)

	UPropertyCollection() = default;
	FTagNode* createInstance() const override { return new UPropertyCollection; }
	FTagNode* createCopy() const override { return new UPropertyCollection(*this); }

	// The number of the node's direct "property" children of a name.
	static int32 countProperties(const FTagNode& node, const char8* name);
	// The data text of the index-th such child, null when there is none.
	static const char8* getPropertyValue(const FTagNode& node, const char8* name, int32 index);

	int32 countProperties(const char8* name) const { return countProperties(*this, name); }
	const char8* getPropertyValue(const char8* name, int32 index) const { return getPropertyValue(*this, name, index); }
	// True for "1", "yes" and "true"; the default when the property is absent.
	bool getPropertyBool(const char8* name, int32 index, bool defaultValue) const;
};

} // namespace Quillmark
