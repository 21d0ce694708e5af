#pragma once
// The view of the skin type "webview": a plain view hosting a web-content component that a
// module outside the program provides, created by class id through the component registry.
// Without such a module the view stays empty.

#include "gui/view/UView.h"

namespace Quillmark {

// The colour face of the component: after the three FUnknown operations, the background
// colour packed 0xAARRGGBB.
class IWebViewBackground : public FUnknown
{
public:
	SW_INTERFACE_IID(0x1088C317, 0x506E41D9, 0xB18992FB, 0xA2905852)
	virtual void setBackgroundColor(uint32 argb) = 0;

protected:
	~IWebViewBackground() = default;
};

class UWebView : public UView
{
public:
	SW_OBJECT_CLASS(UWebView, UView)

	// The component's class id, also the id of its web-view face.
	static constexpr FUID kComponentClassId{0xAB1CC305, 0x08A947EC, 0x8DE78C33, 0x667BA849};

	explicit UWebView(const Rect& rect);
	~UWebView() override;

	// The component is asked first.
	tresult queryInterface(const FUID& iid, void** obj) override;
	// Not cloned.
	CmObject* clone() const override { return nullptr; }
	bool attached(UView* parent) override;

	// The component's web-view face with a reference for the caller; null without one.
	FUnknown* getWebView();
	FUnknown* getComponent() const { return component; }

	// Enters "webview" into the creator registry.
	static void registerWithUIWizard();

private:
	FUnknown* component = nullptr;
};

} // namespace Quillmark
