#pragma once
// What the tests of the control creators share: skin nodes of registered types parsed from a
// text, a controller that publishes values and sub-controllers by name and may provide custom
// renderers, and one-line descriptions of what a creator built (layout, renderer tree, text
// styles and symbol colours, errors; all of it in one line by dump).

#include "ControlWindowTestSupport.h"
#include "SkinTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/builder/BuilderReportControl.h"
#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/ICustomRendererProvider.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/layouts/ILayout.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/appui/renderers/RendererGroup.h"
#include "gui/appui/strings/TextRenderer.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/appui/widgets/ScaleWidgetBase.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/UColorValue.h"
#include "gui/window/UWindow.h"
#include "platform/headless/PngWriter.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

namespace Quillmark::AppUI::CreatorTesting {

// The class name without its namespaces.
template <class T>
std::string className(const T& object)
{
	int status = 0;
	char* name = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
	std::string text = status == 0 && name ? name : typeid(object).name();
	std::free(name);
	const size_t colon = text.rfind("::");
	return colon == std::string::npos ? text : text.substr(colon + 2);
}

// Draws nothing; made by the provider for the id "dots".
class CustomDots : public Renderers::RendererBase
{
public:
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return Renderers::kGadgetPart; }
	void draw(GTK::ViewDrawPort&) override {}
};

// Values and sub-controllers by name; as a provider it makes a CustomDots for "dots" and counts
// what it was asked.
class TestController : public FController, public Controls::ICustomRendererProvider
{
public:
	explicit TestController(bool provides = false) : provides(provides) {}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(provides && iid == ICustomRendererProvider::iid)
		{
			addRef();
			*obj = static_cast<ICustomRendererProvider*>(this);
			return ResultOk;
		}
		return FController::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}
	Renderers::RendererPtr createCustomRenderer(Controls::IParams& params) override
	{
		asked++;
		if(params.textEquals(0, "dots"))
			return Renderers::RendererPtr::adopt(new CustomDots);
		return {};
	}

	std::map<std::string, IPtr<Binding::Value>> values;
	bool provides;
	int32 asked = 0;
};

// A colour picker's controller that finds the "hue" component's value and nothing else.
class HueController : public TestController, public Colors::IColorComponentProvider
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == Colors::IColorComponentProvider::iid)
		{
			addRef();
			*obj = static_cast<Colors::IColorComponentProvider*>(this);
			return ResultOk;
		}
		return TestController::queryInterface(iid, obj);
	}
	uint32 addRef() override { return TestController::addRef(); }
	uint32 release() override { return TestController::release(); }
	uint8 getPopupStyle() override { return 0; }
	IPtr<UColorValue> getSourceColorValue() override { return {}; }
	GTK::Color getCurrentColor() override { return GTK::Color(0xFFFF0000u); }
	Binding::Value* findComponentValue(const char8* name) override
	{
		return std::string_view(name) == "hue" ? hue.get() : nullptr;
	}
	Binding::Value* getHueValue() override { return hue.get(); }
	Binding::Value* getSatValue() override { return nullptr; }
	Binding::Value* getValValue() override { return nullptr; }
	Core::ReferencePtr<Colors::ColorComponentControlAdaptor> createComponentAdaptor(const char8*) override
	{
		return {};
	}
	IPtr<UBitmap> makeHueStrip(const Point&) override { return {}; }
	IPtr<UBitmap> makeSatStrip(const Point&) override { return {}; }
	IPtr<UBitmap> makeValStrip(const Point&) override { return {}; }
	uint32 getHueColor() override { return 0; }
	uint32 getSatColor() override { return 0; }
	uint32 getValColor() override { return 0; }

	IPtr<Binding::Value> hue = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 360)));
};

struct DescriptionRelease
{
	void operator()(UIDescription* description) const { description->release(); }
};

using Creator = std::function<UControl*(const CreatorParams&)>;

class CreatorTest : public HeadlessTesting::ControlWindowTest
{
protected:
	// Registers the types with their creators, so the skin parser makes their nodes.
	static void registerTypes(std::initializer_list<std::pair<const char8*, Creator>> types)
	{
		for(const auto& [name, creator] : types)
			registerAppControl(name, creator, [] { return static_cast<FTagNode*>(new AppControlNode); });
	}

	// The first control node of the skin body (inside <skin>).
	FTagNode* parse(const std::string& body)
	{
		std::string error;
		skin.reset(SkinTesting::parseSkin("<skin>" + body + "</skin>", &error));
		EXPECT_TRUE(skin) << error;
		FTagNode* node = skin ? skin->getRoot()->getChild(0) : nullptr;
		while(node && !node->isKind(kSkinControl) && node->getChild(0))
			node = node->getChild(0);
		return node;
	}
	// What the type's creator makes of the skin body, with the controller given.
	IPtr<UView> build(const std::string& body, IController* with)
	{
		FTagNode* node = parse(body);
		if(!node)
			return {};
		const ControlCreator creator = getAppControlCreator(node->getData());
		EXPECT_TRUE(creator) << node->getData();
		CreatorParams params(node, with);
		return creator ? owned(static_cast<UView*>(creator(params))) : IPtr<UView>();
	}
	IPtr<UView> build(const std::string& body) { return build(body, skinController.get()); }
	// The view its type's creator makes of the first element of the skin body.
	IPtr<UView> buildView(const std::string& body, IController* with)
	{
		std::string error;
		skin.reset(SkinTesting::parseSkin("<skin>" + body + "</skin>", &error));
		EXPECT_TRUE(skin) << error;
		FTagNode* node = skin ? skin->getRoot()->getChild(0) : nullptr;
		if(!node)
			return {};
		const ViewCreator creator = getAppViewCreator(node->getData());
		EXPECT_TRUE(creator) << node->getData();
		CreatorParams params(node, with);
		return creator ? owned(creator(params)) : IPtr<UView>();
	}
	IPtr<UView> buildView(const std::string& body) { return buildView(body, skinController.get()); }
	// The control window drawn, kept as NAME.png when SHELFWRIGHT_PICTURES names a folder.
	IPtr<UBitmap> picture(const char* name)
	{
		controller->flush();
		IPtr<UBitmap> bitmap = controlWindow ? controlWindow->renderToBitmap(Rect()) : IPtr<UBitmap>();
		if(const char* folder = std::getenv("SHELFWRIGHT_PICTURES"); folder && bitmap)
			UI::Platform::Headless::PngWriter::write(bitmap->getRepresentationForScale(1.0).bitmap,
			                                         std::string(folder) + "/" + name + ".png");
		return bitmap;
	}

	UIWizard wizard;
	// The wizard that builds, as while a skin builds; reset for a creator run without one.
	std::optional<UIWizard::AlternateWizard> current{std::in_place, &wizard};
	IPtr<TestController> skinController = owned(new TestController);
	std::unique_ptr<UIDescription, DescriptionRelease> skin;
};

inline Controls::UniControl* uniControlOf(UView* view) { return dynamic_cast<Controls::UniControl*>(view); }
// The product of a unified control or view, null for any other view.
inline ProductImpl* productOf(UView* view) { return dynamic_cast<ProductImpl*>(view); }

// A renderer's children, each written by the function given, in parentheses; nothing for none.
inline void writeChildren(Renderers::IRenderer& renderer, std::string& out,
                          void (*write)(Renderers::IRenderer&, std::string&))
{
	const Renderers::IRenderer::Children* children = renderer.getChildren();
	if(!children || children->count <= 0)
		return;
	out += "(";
	for(int32 i = 0; i < children->count; i++)
	{
		if(i > 0)
			out += " ";
		write(*children->items[i], out);
	}
	out += ")";
}

inline void describeTree(Renderers::IRenderer& renderer, std::string& out)
{
	out += className(renderer);
	if(auto* scale = dynamic_cast<Widgets::ScaleWidgetBase*>(&renderer))
		out += "[" + std::to_string(scale->getExtent()) + "]";
	writeChildren(renderer, out, describeTree);
}

// "Layout: Root children" with each group's children in parentheses; the report's errors
// joined by "|" for a report control.
inline std::string describe(UView* view)
{
	if(auto* report = dynamic_cast<Controls::BuilderReportControl*>(view))
	{
		std::string errors = "report:";
		for(const std::string& text : report->getErrors())
			errors += " " + text;
		return errors;
	}
	Controls::UniControl* control = uniControlOf(view);
	if(!control)
		return view ? "not a unified control" : "null";
	std::string out = control->getLayout() ? className(*control->getLayout()) : "no layout";
	out += ":";
	if(Renderers::RendererRoot* root = control->getRendererRoot())
		for(Renderers::IRenderer* child : *root->getChildren())
		{
			out += " ";
			describeTree(*child, out);
		}
	return out;
}

inline void collectStyles(Renderers::IRenderer& renderer, std::string& out)
{
	if(auto* text = dynamic_cast<Strings::TextRenderer*>(&renderer))
	{
		const Strings::TextStyle style = text->getTextStyle();
		out += (out.empty() ? "" : " ") + className(renderer) + " " + std::to_string(style.style) + "/" +
		       std::to_string(style.styleOn) + " j" + std::to_string(style.alignment) + " " +
		       std::to_string(style.colorId) + "/" + std::to_string(style.colorId2) +
		       (style.sizePercent ? " " + std::to_string(style.sizePercent) + "%" : "");
	}
	if(auto* symbol = dynamic_cast<Symbols::Symbol*>(&renderer))
	{
		const Symbols::SymbolColorIds& ids = symbol->getColorIds();
		out += (out.empty() ? "" : " ") + std::string("Symbol ") + std::to_string(ids.normal) + "/" +
		       std::to_string(ids.off) + "/" + std::to_string(ids.disabled);
	}
	if(const Renderers::IRenderer::Children* children = renderer.getChildren())
		for(Renderers::IRenderer* child : *children)
			collectStyles(*child, out);
}

// The text styles ("Title 0/0 j1 30/31") and symbol colours of the tree, in tree order.
inline std::string styles(UView* view)
{
	std::string out;
	if(ProductImpl* control = productOf(view))
		if(Renderers::RendererRoot* root = control->getRendererRoot())
			collectStyles(*root, out);
	return out;
}

inline std::string behaviorOf(UView* view)
{
	ProductImpl* control = productOf(view);
	return control && control->getBehavior() ? className(*control->getBehavior()) : "none";
}

inline std::string hexText(uint32 bits)
{
	char text[16];
	std::snprintf(text, sizeof text, "0x%x", bits);
	return text;
}

// One renderer with its part after '#', a text renderer's style in braces (font style off/on,
// alignment in hex, colour ids, then only the fields that are set: colour count, size percent,
// size factor), a symbol's colour ids in braces, a scale widget's extent in brackets, and its
// children in parentheses.
inline void dumpRenderer(Renderers::IRenderer& renderer, std::string& out)
{
	out += className(renderer) + "#" + std::to_string(renderer.getPart());
	if(auto* text = dynamic_cast<Strings::TextRenderer*>(&renderer))
	{
		const Strings::TextStyle style = text->getTextStyle();
		out += "{" + std::to_string(style.style) + "/" + std::to_string(style.styleOn) + " j" +
		       hexText(style.alignment) + " " + std::to_string(style.colorId) + "/" +
		       std::to_string(style.colorId2);
		if(!style.colors.empty())
			out += " c" + std::to_string(style.colors.size());
		if(style.sizePercent)
			out += " " + std::to_string(style.sizePercent) + "%";
		if(style.sizeFactor != 0)
			out += " f" + std::to_string(style.sizeFactor).substr(0, 4);
		out += "}";
	}
	if(auto* symbol = dynamic_cast<Symbols::Symbol*>(&renderer))
	{
		const Symbols::SymbolColorIds& ids = symbol->getColorIds();
		out += "{" + std::to_string(ids.normal) + "/" + std::to_string(ids.off) + "/" +
		       std::to_string(ids.disabled) + "}";
	}
	if(auto* scale = dynamic_cast<Widgets::ScaleWidgetBase*>(&renderer))
		out += "[" + std::to_string(scale->getExtent()) + "]";
	writeChildren(renderer, out, dumpRenderer);
}

// The bits of the mask that the product answers true for.
template <class Test>
uint32 bitsOf(Test test)
{
	uint32 bits = 0;
	for(int bit = 0; bit < 32; bit++)
		if(test(uint32(1) << bit))
			bits |= uint32(1) << bit;
	return bits;
}

// Everything a creator decides, in one line: "Layout Behavior +forced -masked: renderers" with
// the renderers of the root in drawing order (see dumpRenderer); the forced-on and the masked
// (forced-off) state bits appear only when some are set. A unified view's behaviour is "none".
// A report control gives "report:" and its texts; "null" for nothing, "not a unified control"
// for a view without a product.
inline std::string dump(UView* view)
{
	if(auto* report = dynamic_cast<Controls::BuilderReportControl*>(view))
	{
		std::string errors = "report:";
		for(const std::string& text : report->getErrors())
			errors += " " + text;
		return errors;
	}
	ProductImpl* control = productOf(view);
	if(!control)
		return view ? "not a unified control" : "null";
	std::string out = control->getLayout() ? className(*control->getLayout()) : "no-layout";
	out += " " + behaviorOf(view);
	if(const uint32 on = bitsOf([&](uint32 bit) { return control->hasForcedOn(bit); }))
		out += " +" + hexText(on);
	if(const uint32 off = bitsOf([&](uint32 bit) { return control->hasForcedOff(bit); }))
		out += " -" + hexText(off);
	out += ":";
	if(Renderers::RendererRoot* root = control->getRendererRoot())
		for(Renderers::IRenderer* child : *root->getChildren())
		{
			out += " ";
			dumpRenderer(*child, out);
		}
	return out;
}

} // namespace Quillmark::AppUI::CreatorTesting
