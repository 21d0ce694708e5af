#pragma once
// A fraction field: a text display holding three children, an arrow box that steps the
// numerator, a text edit that shows and edits the whole fraction, and an arrow box that steps
// the denominator. It is bound to a rational value, or to a proxy whose target is one.

#include "gui/controls/UTextDisplay.h"

namespace Quillmark {

namespace Binding {
class IntValue;
class RationalValue;
} // namespace Binding

class UTextEdit;
class UUpDownBox;

class URationalValueBox : public UTextDisplay
{
public:
	SW_OBJECT_CLASS(URationalValueBox, UTextDisplay)

	// The listener tags of the two arrow boxes' values.
	static constexpr int32 kNumeratorTag = 6;
	static constexpr int32 kDenominatorTag = 7;
	static constexpr int32 kLargestTerm = 10000;

	// A null value gets a rational value of the box's own.
	URationalValueBox(const Rect& rect, int32 style, const char16* name, Binding::Value* value);
	// The copy builds children of its own: the box relies on them for every change.
	URationalValueBox(const URationalValueBox& other);
	~URationalValueBox() override;

	CmObject* clone() const override { return new URationalValueBox(*this); }

	// The bound rational value, directly or behind a proxy; null for anything else.
	Binding::RationalValue* getRational() const;
	UTextEdit* getTextEdit() const { return textEdit; }
	UUpDownBox* getNumeratorBox() const { return numeratorBox; }
	UUpDownBox* getDenominatorBox() const { return denominatorBox; }
	Binding::IntValue* getNumeratorValue() const;
	Binding::IntValue* getDenominatorValue() const;

	void update(CmObject* changed, int32 message) override;
	using UTextDisplay::update;
	int32 draw(const Rect& updateRect) override;
	void drawBackground(const Rect& updateRect) override {}
	bool redrawRect(const Rect& rect) override { return true; }
	void setStyle(int32 newStyle) override;
	bool isPluggable() const override { return true; }
	void setTextStyle(const GTK::Font& font) override;
	void setAlignment(int32 value) override;
	void setBackgroundBrush(const GTK::Brush& brush) override;

private:
	void buildChildren();
	void syncChildren();
	void stepped(Binding::Value* term, int32 tag);

	UTextEdit* textEdit = nullptr;
	UUpDownBox* numeratorBox = nullptr;
	UUpDownBox* denominatorBox = nullptr;
	bool syncing = false;
};

} // namespace Quillmark
