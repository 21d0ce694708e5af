#pragma once
// The switch that shows one tool in a toolbar or popup: its icon follows the tool's current
// option, its tooltip is the tool's title, and a press on a tool with options opens the option
// menu. Unless compact, a 5-pixel strip below the client area opens that menu too, and an on
// button of a tool with options underlines itself there.

#include "gui/controls/UIconSwitch.h"

namespace Quillmark {

class GTool;

class GToolButton : public UIconSwitch
{
public:
	SW_OBJECT_CLASS(GToolButton, UIconSwitch)

	// In the control style: no option strip.
	static constexpr int32 kCompact = 0x8000000;
	static constexpr int32 kStripHeight = 5;
	// The button's size: the frame bitmap's width and a quarter of its height; 30 × 30 without one.
	static constexpr int32 kDefaultSide = 30;

	// Takes over one reference on the tool from the creator; the listener hears the button's
	// value.
	GToolButton(const Rect& rect, UBitmap* frameBitmap, GTool* tool, int32 style, CmObject* listener);
	// Shares the tool with a reference of its own.
	GToolButton(const GToolButton& other);
	~GToolButton() override;
	CmObject* clone() const override { return new GToolButton(*this); }

	static void getButtonRect(UBitmap* frameBitmap, Rect& out);

	// The tool's changes refresh the icon; the button's value switches the tool's palette.
	using UIconSwitch::update;
	void update(CmObject* sender, int32 message) override;
	void drawBackground(const Rect& updateRect) override;
	int32 mouseDownOutside(UI::MouseEvent& event) override;
	bool onMouseDown(const Point& where) override;
	bool hasTooltip() const override { return true; }
	using UIconSwitch::getTooltip;
	bool getTooltip(String& text) const override;
	void updateClientRect() override;

	GTool* getTool() const { return tool; }
	bool isCompact() const { return (getStyle() & kCompact) != 0; }

private:
	GTool* tool; // one reference
};

} // namespace Quillmark
