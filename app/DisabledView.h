#pragma once
// A skin container ("disabledview") whose children are active or not as an integer value of a
// controller picks a bit of an enable mask. An inactive container is drawn desaturated and half
// transparent, hides its children, or collapses so that the surrounding layout closes the gap.

#include "gui/view/UView.h"

#include <memory>

namespace Quillmark {

class FViewNode;
class IController;
class UViewRenderIntoBitmapDrawable;

namespace Binding {
class Value;
}

namespace WQD {

template <class Base>
class DisabledViewT : public Base
{
public:
	enum Mode : int32
	{
		kGreyOut = 0,
		kHide = 1,
		kCollapse = 2,
		kCollapseHorizontally = 3,
		kCollapseVertically = 4
	};

	static constexpr uint32 kDefaultEnableMask = 0xFFFFFFFE;

	// Takes its own reference on the value (may be null) and follows it.
	DisabledViewT(const Rect& rect, Binding::Value* value, const char16* name, uint32 enableMask, float scale);
	DisabledViewT(const DisabledViewT& other);
	~DisabledViewT() override;

	void setMode(int32 newMode) { mode = newMode; }
	int32 getMode() const { return mode; }
	void setEnableActive(bool on) { enableActive = on; }
	uint32 getEnableMask() const { return enableMask; }
	float getScale() const { return scale; }
	Binding::Value* getControllingValue() const { return value; }

	// The bit of the mask a value picks: the rounded, scaled value modulo 32 (0 to 31); a value
	// that is no number, or whose scaled form is not finite, picks bit 0.
	static int32 bitIndexOf(int32 value, float scale);

	void update(CmObject* changed, int32 message) override;
	// With a controlling value the request only applies the value's state again.
	void setEnabled(bool enabled) override;
	bool isEnabled() const override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	bool attached(UView* parent) override;
	UI::IDrawable* getDrawable() override;

	// Whether the value makes the view active now.
	bool isActive() const { return ownEnabled; }

protected:
	void apply();

	bool enableActive = false;
	IPtr<Binding::Value> value;
	uint32 enableMask = kDefaultEnableMask;
	float scale = 1.0f;
	int32 mode = kGreyOut;
	bool pendingApply = true;
	bool ownEnabled = true;
	std::unique_ptr<UViewRenderIntoBitmapDrawable> drawable;
};

class DisabledView : public DisabledViewT<UView>
{
public:
	SW_OBJECT_CLASS(DisabledView, UView)

	using DisabledViewT<UView>::DisabledViewT;

	CmObject* clone() const override { return new DisabledView(*this); }

	// The skin element's creator: "param" names the value (required), "enable-mask" (hex),
	// "scale", "mode" and "enable-active". Null when the value cannot be found.
	static UView* createFromSkin(FViewNode* node, IController* controller);
	// Registers the creator under "disabledview"; once per process.
	static void registerCreator();
};

} // namespace WQD
} // namespace Quillmark
