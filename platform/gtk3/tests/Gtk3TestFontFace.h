#pragma once
// A face of the drawing layer as the toolkit's fonts hand it to the native text controls: a
// family, a size and the bold and italic flags.

#include "platform/flatcanvas/IFontFace.h"
#include "ui/platform/IWindowPeer.h"

#include <string>

namespace Quillmark::Gtk3Testing {

class TestFontFace : public UI::Platform::CountedPlatformObject<Graphics::IFontFace, Graphics::IFontDescription>
{
public:
	TestFontFace(const char16* family, float faceSize, int32 faceFlags) : name(family), size(faceSize), flags(faceFlags) {}
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == Graphics::IFontFace::iid || iid == FUnknown::iid)
			return answer(static_cast<Graphics::IFontFace*>(this), object);
		return refuse(object);
	}
	uint32 addRef() override { return CountedPlatformObject::addRef(); }
	uint32 release() override { return CountedPlatformObject::release(); }
	Graphics::IFontDescription* getDescription() override { return this; }
	tresult getMetrics(Graphics::FontMetrics&, Graphics::IDrawDevice*) override { return ResultOk; }
	float getSize() override { return size; }
	int32 getFlags() override { return flags; }
	tresult getTextWidth(const char16*, int32, double&) override { return ResultNotImplemented; }
	const char16* getFamilyName() override { return name.c_str(); }
	Graphics::IFontFace* createFace(int32, float) override { return nullptr; }

	std::u16string name;
	float size;
	int32 flags;
};

} // namespace Quillmark::Gtk3Testing
