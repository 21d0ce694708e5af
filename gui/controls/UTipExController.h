#pragma once
// The controller of a tip view: values for the parts of the tip it shows ("title", "brief",
// "link", "expand") and the conditions that pick the skin's variants for them. Pressing the
// "link" value opens the tip's help page.

#include "gui/controls/UValueContainer.h"

namespace Quillmark {

class UTipExItem;
class UView;

class UTipExController : public UValueContainer
{
public:
	SW_OBJECT_CLASS(UTipExController, UValueContainer)

	enum Conditions : uint8
	{
		kHasTitle = 0x1,
		kHasBrief = 0x2,
		kHasLink = 0x4,
		kHasExpansionBox = 0x8
	};
	static constexpr int32 kLinkTag = 100;
	static constexpr int32 kExpandTag = 101;

	// One reference for the caller; null without an item.
	static UTipExController* create(UView* view, UTipExItem* item);

	UTipExController(const UTipExController&) = delete;
	~UTipExController() override;

	// "hasTitle", "hasBrief", "hasLink" and "hasExansionBox".
	bool getFlag(const char8* name) override;
	using UValueContainer::update;
	void update(CmObject* changed, int32 message) override;

	uint8 getConditions() const { return conditions; }
	UTipExItem* getItem() const { return item; }

private:
	explicit UTipExController(UTipExItem* item);
	void setup(UView* view);

	UTipExItem* item;
	uint8 conditions = 0;
};

} // namespace Quillmark
