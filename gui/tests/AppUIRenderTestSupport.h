#pragma once
// What the tests of the text renderers, symbols and state colours share: a skin written to a
// temporary folder and loaded for the test, a property bag with extended properties, and a
// controller that publishes values by name.

#include "ControlWindowTestSupport.h"

#include "base/values/Value.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/PortDevice.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/Scene.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/window/UWindow.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Quillmark::AppUI::RenderTesting {

// The skin is the body of a <skin> element; the description is emptied again at the end.
class TestSkin
{
public:
	explicit TestSkin(const std::string& body)
	{
		char pattern[] = "/tmp/appui-skin-XXXXXX";
		folder = mkdtemp(pattern);
		write(body);
	}
	~TestSkin()
	{
		IPtr<UIDescription> empty = owned(new UIDescription);
		UIWizard::getInstance()->setDescription(empty);
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
	}
	void write(const std::string& body) const { std::ofstream(folder + "/skin.xml", std::ios::trunc) << "<skin>" << body << "</skin>"; }
	bool load() const { return UIWizard::getInstance()->loadSkin(folder + "/skin.xml"); }
	bool reload() const { return UIWizard::getInstance()->reloadDescription(); }
	// A file in the skin's folder.
	void writeFile(const std::string& name, const std::string& bytes) const
	{
		std::ofstream(folder + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
	}

	std::string folder;
};

class TestProperties : public Core::ReferenceImpl<IProperties, std::atomic<int>>
{
public:
	void setExtended(uint64 hash, std::string value) { extended.push_back({hash, std::move(value), {}}); }
	std::string_view findValue(const char8*) const override { return {}; }
	std::string_view findExtendedValue(const char8* name) const override { return findExtendedValueByHash(hashPropertyName(name)); }
	std::string_view findValueByHash(uint64) const override { return {}; }
	std::string_view findExtendedValueByHash(uint64 hash) const override
	{
		for(const PropertyEntry& entry : extended)
			if(entry.nameHash == hash)
				return entry.value;
		return {};
	}
	bool hasValues() const override { return false; }
	bool hasExtendedValues() const override { return !extended.empty(); }
	const std::vector<PropertyEntry>& getValues() const override { return none; }
	const std::vector<PropertyEntry>& getExtendedValues() const override { return extended; }
	bool hasTips() const override { return false; }
	uint32 countTips() const override { return 0; }
	std::u16string_view getTip(uint32) const override { return u"Error"; }
	const std::vector<TipEntry>& getTips() const override { return tips; }

private:
	std::vector<PropertyEntry> extended;
	std::vector<PropertyEntry> none;
	std::vector<TipEntry> tips;
};

// Publishes values by name; holds one reference to each until it is dropped.
class TestController : public FController
{
public:
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}
	std::map<std::string, IPtr<Binding::Value>> values;
};

// A value of a fixed text.
class TextValue : public Binding::Value
{
public:
	explicit TextValue(std::u16string text) : text(std::move(text)) {}
	void toString(String& out) override { out = text.c_str(); }
	std::u16string text;
};

// Holds the rectangle of a part and draws nothing; its mask stands for the other renderers of
// a control (a gadget that follows the value: 0x40).
class PartRenderer : public Renderers::RendererBase
{
public:
	explicit PartRenderer(uint8 part, uint16 mask = 0) : part(part), mask(mask) {}
	uint16 getUpdateMask() const override { return mask; }
	uint8 getPart() const override { return part; }
	void draw(GTK::ViewDrawPort&) override {}

private:
	uint8 part;
	uint16 mask;
};

// The colours the test scene gives the ids the renderers ask for.
enum SceneColors : uint32
{
	kColor30 = 0xFF20A020,  // active text
	kColor31 = 0xFF808080,  // inactive text
	kColor72 = 0xFF8080C0,  // inactive placeholder
	kColor73 = 0xFF4040E0,  // placeholder
	kColor137 = 0xFFE02020, // symbol
	kColor138 = 0xFF602020, // symbol off
	kColor139 = 0xFF404040, // symbol disabled
	kColor5 = 0xFFC0A000,   // a chosen id
	kPaper = 0xFFFFFFFF,
};

// A white view with a scene of its own, whose algorithm answers the colours above.
class TestSceneView : public UView, public Colors::Scene
{
public:
	explicit TestSceneView(const Rect& frame) : UView(frame, nullptr)
	{
		for(auto [id, color] : {std::pair<uint16, uint32>{30, kColor30}, {31, kColor31}, {72, kColor72}, {73, kColor73},
		                        {137, kColor137}, {138, kColor138}, {139, kColor139}, {5, kColor5}})
			algorithm.setCustomColor(id, color);
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == Colors::IScene::iid)
		{
			UView::addRef();
			*obj = static_cast<Colors::IScene*>(this);
			return ResultOk;
		}
		return UView::queryInterface(iid, obj);
	}
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	uint32 getSceneColor() override { return algorithm.getSceneColor(); }
	Colors::IAlgorithm* getAlgorithm() override { return &algorithm; }
	Colors::Scene* asScene() override { return this; }
	int32 draw(const Rect& updateRect) override
	{
		{
			GTK::PortDevice port(this);
			port.setBrush(GTK::Brush(GTK::Color(uint32(kPaper))));
			port.fillRect(getClientBounds());
		}
		return UView::draw(updateRect);
	}

	Colors::CustomAlgorithm algorithm;
};

// The nodes of the test skin are the children of its container "nodes"; their types are
// registered as plain control nodes.
class RenderedControlTest : public HeadlessTesting::ControlWindowTest
{
protected:
	static void registerTypes(std::initializer_list<const char8*> names)
	{
		for(const char8* name : names)
			if(!isAppNodeRegistered(name))
				registerAppNode(name, [] { return static_cast<FTagNode*>(new AppControlNode); });
	}
	FTagNode* node(const char8* name)
	{
		FTagNode* nodes = UIWizard::getInstance()->getDescription()->getRoot()->findChild("nodes");
		return nodes ? nodes->findChild(name) : nullptr;
	}
	// A 100 × 40 control at (10, 10) of a scene view that fills a 200 × 100 window; its renderers
	// are added in order, then set up with the node when one is named.
	Controls::UniControl* makeControl(Binding::Value* value, std::initializer_list<Renderers::IRenderer*> renderers,
	                                  const char8* nodeName = nullptr, const LocaleData* locale = nullptr)
	{
		auto* control = new Controls::UniControl(value);
		control->setRect(Rect(10, 10, 110, 50), true);
		control->createDefaults();
		for(Renderers::IRenderer* renderer : renderers)
		{
			control->addRenderer(renderer);
			renderer->release();
		}
		if(nodeName)
		{
			FTagNode* found = node(nodeName);
			EXPECT_NE(found, nullptr) << nodeName;
			CreatorParams params(found, nullptr);
			if(locale)
				params.setLocaleData(*locale);
			control->setup(params);
		}
		control->setStateDirect(kStateBuilding, false);
		return control;
	}
	Controls::UniControl* open(Controls::UniControl* control)
	{
		controlWindow = owned(new UWindow(Rect(100, 100, 300, 200), 0, u"control"));
		scene = new TestSceneView(Rect(0, 0, 200, 100));
		controlWindow->addView(scene);
		scene->addView(control);
		controlWindow->open();
		platform = platformOf(*controlWindow);
		controller->flush();
		return control;
	}
	// The window's pixels after the control has drawn anew.
	IPtr<Graphics::IPlatformBitmap> picture(Controls::UniControl* control, const char* name = nullptr)
	{
		control->redraw();
		controller->flush();
		if(name)
			savePicture(platform, name);
		return platform->capture();
	}
	// The bounds of the pixels that are not paper within the area (window coordinates); empty
	// when there are none.
	static Rect inkBounds(Graphics::IPlatformBitmap* bitmap, const Rect& area)
	{
		Rect bounds;
		bool any = false;
		for(int32 y = area.top; y < area.bottom; y++)
			for(int32 x = area.left; x < area.right; x++)
				if(GTK::Testing::pixelAt(bitmap, x, y) != kPaper)
				{
					if(!any)
						bounds = Rect(x, y, x + 1, y + 1);
					bounds.include(Rect(x, y, x + 1, y + 1));
					any = true;
				}
		return bounds;
	}

	TestSceneView* scene = nullptr; // held by the window
};

} // namespace Quillmark::AppUI::RenderTesting
