#pragma once
// The small plus/minus box of a collapsible section's title, usually bound to the section's
// value: a plus while collapsed, a minus while expanded, or one fixed sign.

#include "graphics/gtk/Color.h"
#include "gui/controls/USwitchBase.h"

namespace Quillmark {

class FViewNode;
class IController;

class UExpansionBox : public USwitchBase
{
public:
	SW_OBJECT_CLASS(UExpansionBox, USwitchBase)

	enum BoxStyle : int32
	{
		kOpaque = 0x1,
		kTransparent = 0x4,
		kAlwaysMinus = 0x8,
		kAlwaysPlus = 0x10
	};
	static constexpr int32 kBoxSide = 9;

	UExpansionBox(const Rect& rect, Binding::Value* value, int32 boxStyle, int32 switchFlags);

	CmObject* clone() const override { return new UExpansionBox(*this); }
	int32 draw(const Rect& updateRect) override;

	int32 getBoxStyle() const { return boxStyle; }
	// Whether the box shows the minus of an expanded section.
	bool showsExpanded();
	void setBackColor(const GTK::Color& color) { backColor = color; }
	void setPenColor(const GTK::Color& color) { penColor = color; }
	const GTK::Color& getBackColor() const { return backColor; }
	const GTK::Color& getPenColor() const { return penColor; }

	// The skin's "ExpansionBox" control: "boxStyle" words, "backCol" and "penCol".
	static UView* createFromSkin(FViewNode* node, IController* controller);

private:
	int32 boxStyle = kOpaque;
	GTK::Color backColor{GTK::kWhiteColor};
	GTK::Color penColor{GTK::kBlackColor};
};

} // namespace Quillmark
