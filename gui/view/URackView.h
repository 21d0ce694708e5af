#pragma once
// A row or column of collapsible sections: it keeps its expand-view children in the order they
// came, expands and collapses them by position, by name or all together, and keeps their
// expanded states in its stored attributes.

#include "gui/view/URowColumn.h"

#include <vector>

namespace Quillmark {

class BitSet;
class FAttributes;
class UExpandView;

namespace Binding {
class Value;
}

class URackView : public URowColumn
{
public:
	SW_OBJECT_CLASS(URackView, URowColumn)
	SW_CLASS_RECORD

	URackView();
	// Holds a reference on the value, which the rack itself never reads.
	URackView(const Rect& rect, uint32 style, Binding::Value* value);
	// A copy starts without sections: they are the original's children, not its own.
	URackView(const URackView& other);
	~URackView() override;

	bool isAllCollapsed() const;
	void expandFirstOnly();
	void setExpandedExclusive(UExpandView* view, bool expand);
	void setAllExpanded(bool expand);
	int32 getExpandedIndex() const;
	UView* getExpandedView() const;
	void expandNext();
	void expandPrevious();
	bool setExpandedByName(const String& name, bool expand, bool exclusive);
	UExpandView* findExpandView(const String& name) const;
	bool isExpandedByName(const String& name) const;
	bool storeState(FAttributes* attributes);
	bool restoreState(FAttributes* attributes);
	void setExpandedFromBits(const BitSet& bits);
	const std::vector<UExpandView*>& getExpandViews() const { return expandViews; }

	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new URackView(*this); }
	using URowColumn::addView;
	bool addView(UView* child) override;
	bool removeView(UView* child) override;

private:
	void expandExclusively(UExpandView* view);

	std::vector<UExpandView*> expandViews; // children, not referenced
	Binding::Value* value = nullptr;
};

} // namespace Quillmark
