#pragma once
// A tag list of the skin's resources as plain records: name, UTF-16 title and data per item.

#include "base/FObject.h"
#include "base/TArray.h"

#include <string>

namespace Quillmark {

class FTagNode;

class UTagList : public FObject
{
public:
	SW_OBJECT_CLASS(UTagList, FObject)

	struct Item
	{
		std::string name;
		std::u16string title;
		std::string data;

		// Items are equal by name.
		bool operator==(const Item& other) const { return name == other.name; }
	};

	// The items of a "taglist" node's "item" children, in order; null when it has none. The
	// caller owns the list.
	static UTagList* fromNode(const FTagNode& node);

	TArray<Item>& getItems() { return items; }
	int32 count() const { return items.total(); }
	// An empty item outside the list.
	const Item& at(int32 index) const { return items.at(index); }
	// The first item of the name, -1 when none.
	int32 indexOf(const char8* name);
	int32 countNamed(const char8* name);

private:
	TArray<Item> items{0, 10};
};

} // namespace Quillmark
