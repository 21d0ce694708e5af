// Symbol texts, colour lists, "lines" texts and text styles of a skin are outside data: the
// input is cut into a symbol text, a colour list, a lines text and a style record, from which
// a symbol, state colours and the text renderers are made over a small skin (two bitmaps, a
// mask, a string list) and attached to a unified control in a headless window, which then
// draws at two values. Every state colour is 0 or fully opaque, and nothing may crash or leak.
#include "base/values/IntValue.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "graphics/gtk/Renderer.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/strings/MultiLineRenderers.h"
#include "gui/appui/symbols/Symbol.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"
#include "platform/headless/Controller.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace Quillmark;
using namespace Quillmark::AppUI;

namespace {

// The default argument is evaluated where the function is called, so the printed number is that of
// the failing call and not of this function.
void check(bool condition, int line = __builtin_LINE())
{
	if(!condition)
	{
		fprintf(stderr, "check failed at %d\n", line);
		std::abort();
	}
}

bool loadSkinOnce()
{
	// A function-local static runs its initialiser once per process, so the skin is loaded for the
	// first input alone. A failure is kept as well: later inputs then return early without a
	// second try.
	static const bool loaded = [] {
		if(!GTK::Renderer::getEnvironmentProvider())
			GTK::Renderer::installDefaultEnvironment();
		// mkdtemp writes the generated name into this array, so it has to be writable and not a
		// string literal; the returned folder points into it.
		char pattern[] = "/tmp/fuzz-symbols-XXXXXX";
		const char* folder = mkdtemp(pattern);
		if(!folder)
			return false;
		const std::string path = std::string(folder) + "/skin.xml";
		FILE* skin = fopen(path.c_str(), "w");
		if(!skin)
			return false;
		fputs("<skin><resources><dbitmap name='bmRed' size='6,6'/><dbitmap name='bmBlue' size='7,5'/>"
		      "<dbitmap name='asDot' size='9,9'/><propertycollection name='pair'>"
		      "<property name='item' value='bmRed'/><property name='item' value='bmBlue'/></propertycollection>"
		      "</resources><scheme><color name='accent' color='#00CCCC'/></scheme></skin>",
		      skin);
		fclose(skin);
		const bool done = UIWizard::getInstance()->loadSkin(path);
		// The file goes first because rmdir removes only an empty folder.
		std::remove(path.c_str());
		rmdir(folder);
		return done;
	}();
	return loaded;
}

// The next piece of the input up to a NUL (or its end).
std::string piece(const uint8_t*& data, size_t& size)
{
	// An empty rest skips the search, which leaves end null and the length 0.
	const void* end = size ? std::memchr(data, 0, size) : nullptr;
	const size_t length = end ? size_t(static_cast<const uint8_t*>(end) - data) : size;
	std::string text(reinterpret_cast<const char*>(data), length);
	// The NUL is consumed but not returned. With "ab", NUL, "c" left, the first call returns "ab"
	// and takes 3 bytes, the next returns "c" and takes 1. Calls after that give empty texts.
	const size_t used = end ? length + 1 : length;
	data += used;
	size -= used;
	return text;
}

// Gives 0 once the input is used up, so a short input still fills every field that is read after
// the texts.
uint8_t byteOf(const uint8_t*& data, size_t& size)
{
	if(!size)
		return 0;
	--size;
	return *data++;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce() || !loadSkinOnce() || size > 2048)
		return 0;
	// The registration outlives a single input, hence the test before it. The name has to match
	// the one given to setData below.
	if(!isAppNodeRegistered("fuzz-symbol-node"))
		registerAppNode("fuzz-symbol-node", [] { return static_cast<FTagNode*>(new AppControlNode); });

	const std::string symbolText = piece(data, size);
	const std::string colorText = piece(data, size);
	const std::string linesText = piece(data, size);
	Strings::TextStyle style;
	style.style = byteOf(data, size);
	style.styleOn = byteOf(data, size);
	style.alignment = byteOf(data, size);
	style.colorId = byteOf(data, size);
	style.colorId2 = byteOf(data, size);
	style.sizePercent = byteOf(data, size);
	style.lineSpacingPercent = byteOf(data, size);
	style.inset = byteOf(data, size);
	// The first byte ends up highest: 3F 80 00 00 becomes 0x3F800000, which is 1.0f. Copying the
	// bits instead of converting a number lets the factor be any float, NaN and infinities
	// included.
	uint32 factorBits = 0;
	for(int i = 0; i < 4; i++)
		factorBits = factorBits << 8 | byteOf(data, size);
	std::memcpy(&style.sizeFactor, &factorBits, sizeof(float));
	Strings::parseColorList(colorText, style.colors);
	// The width runs from 1 to 256 and the height from -16 to 239, so empty and negative heights
	// reach the layout too.
	const int32 width = 1 + byteOf(data, size), height = int32(byteOf(data, size)) - 16;
	// A maximum of 0 to 7 keeps the colour loop below at one to eight steps.
	const int32 maximum = byteOf(data, size) % 8;

	AppControlNode control;
	control.setData("fuzz-symbol-node");
	control.setName("fuzzValue");
	control.setAttribute("symbol", symbolText.c_str());
	control.setAttribute("symbol-color", colorText.c_str());
	control.setAttribute("string-color", colorText.c_str());
	control.setAttribute("lines", linesText.c_str());
	control.setAttribute("units", "dB");
	control.setAttribute("placeholder", "Empty");

	StateColors colors;
	colors.parse(colorText);
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, maximum));
	for(int32 step = 0; step <= maximum; step++)
	{
		value->setValue(step);
		const uint32 color = colors.getColorForValue(value);
		// Alpha is the top byte, so a single comparison is enough: 0xFF336699 passes, while
		// 0x80336699 is neither 0 nor large enough and aborts.
		check(color == 0 || color >= 0xFF000000u);
	}

	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 200, 100), 0, u"fuzz"));
	auto* uni = new Controls::UniControl(value);
	uni->setRect(Rect(0, 0, width, height), false);
	uni->createDefaults();
	auto* symbol = new Symbols::Symbol(Symbols::SymbolColorIds{});
	Renderers::IRenderer* renderers[] = {new Strings::Title(style), new Strings::StateValue(style),
	                                     new Strings::ValueLines(style), new Strings::TitleLines(style),
	                                     new Strings::ValueWords(style), new Strings::ValueMarkdown(style), symbol};
	for(Renderers::IRenderer* renderer : renderers)
	{
		uni->addRenderer(renderer);
		// Gives up the reference that came from new, so from here the control is what keeps the
		// renderer.
		renderer->release();
	}
	uni->setup(CreatorParams(&control, nullptr));
	for(uint8 part : {Renderers::kTitlePart, Renderers::kValuePart, Renderers::kSymbolPart})
		uni->setPartRect(part, Rect(0, 0, width, height));
	uni->setStateDirect(kStateBuilding, false);
	window->addView(uni);
	window->open();
	// The accessor may be null, and the text calls are then skipped. Their results are dropped, as
	// only running them matters here.
	if(ITextAccessor* lines = uni->getValueAccessor())
	{
		lines->updateText(uni);
		lines->fitToWidth(width);
		lines->getTextHeight();
		lines->isTruncated();
	}
	UI::Platform::Headless::getController()->flush();
	value->setValue(maximum);
	uni->update(static_cast<CmObject*>(value.get()), 1);
	uni->redraw();
	UI::Platform::Headless::getController()->flush();
	window->closeAndRelease();
	return 0;
}
