#pragma once
// A control that pans all its children together by two values: at 0 their common bounds touch
// the left (top) edge, at 1 the right (bottom) edge, proportionally in between. Content larger
// than the view starts at a negative position, so that 0 shows its left part and 1 its right.

#include "gui/controls/UControl.h"

namespace Quillmark {

class UOffsetView : public UControl
{
public:
	SW_OBJECT_CLASS(UOffsetView, UControl)

	enum Style : int32
	{
		kInvertX = 0x1,
		kInvertY = 0x2
	};

	// Either value may be null: that axis never moves.
	UOffsetView(const Rect& rect, Binding::Value* x, Binding::Value* y, int32 style);
	UOffsetView(const UOffsetView& other);
	~UOffsetView() override;

	CmObject* clone() const override { return new UOffsetView(*this); }

	using UControl::update;
	void update(CmObject* changed, int32 message) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;

	// Moves the children to the place the values give.
	void placeChildren();
	// The "uoffsetview" control of the skin.
	static bool registerSkinCreator();

	Binding::Value* getXValue() const { return xValue.get(); }
	Binding::Value* getYValue() const { return yValue.get(); }

private:
	IPtr<Binding::Value> xValue;
	IPtr<Binding::Value> yValue;

	void watch(Binding::Value* value);
	void unwatch(Binding::Value* value);
};

} // namespace Quillmark
