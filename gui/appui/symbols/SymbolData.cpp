#include "gui/appui/symbols/SymbolData.h"

#include "base/values/Value.h"
#include "graphics/IconFonts.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Renderer.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/glyphs/FontGlyph.h"
#include "gui/appui/glyphs/Glyphs.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/values/ValueText.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/view/UView.h"
#include "gui/window/UWindow.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Quillmark::AppUI::Symbols {

namespace {

constexpr uint32 kWidgetGlyphState = 512;
constexpr double kFontBaseRatio = 0.6180339887498547;
constexpr double kGlyphFill = 0.68;

UIDescription* description() { return UIWizard::getInstance()->getDescription(); }

template <class Function>
void forEachPiece(std::string_view text, Function&& function)
{
	size_t start = 0;
	while(true)
	{
		const size_t end = text.find('|', start);
		function(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
		if(end == std::string_view::npos)
			return;
		start = end + 1;
	}
}

SymbolKind kindOfPiece(std::string_view piece)
{
	if(piece == "none")
		return SymbolKind::None;
	if(piece.size() >= 3 && piece.substr(0, 2) == "as" && std::isupper(static_cast<unsigned char>(piece[2])))
		return SymbolKind::Mask;
	if(piece.substr(0, 2) == "bm")
		return SymbolKind::Bitmap;
	if(piece.substr(0, 6) == "widget")
		return SymbolKind::Widget;
	return piece.empty() ? SymbolKind::Mixed : SymbolKind::Font;
}

// The base length of a glyph: the width of a tall rectangle, else the height.
double glyphBase(const Rect& rect)
{
	const int32 width = rect.getWidth(), height = rect.getHeight();
	return float(width) / float(height) < kFontBaseRatio ? width : height;
}

// Centred at the natural size, then corrected as the skins were drawn against: one left when
// the picture is wider than the room, one right unless the room equals the remainder of the
// picture's width (so usually one right of the truncated centre).
Point centredPosition(const Rect& rect, int32 width, int32 height)
{
	const int32 roomWidth = rect.getWidth(), roomHeight = rect.getHeight();
	int32 x = rect.left + (roomWidth - width) / 2;
	const int32 y = rect.top + (roomHeight - height) / 2;
	if(roomWidth < width)
		x -= 1;
	if(roomWidth != width % 2)
		x += 1;
	return {x, y};
}

} // namespace

// ---- the common part ----

void SymbolDataBase::setup(IProduct* product, const CreatorParams& params)
{
	const char8* text = params.getAttribute("symbol-color");
	if(!*text)
		if(const char8* found = params.findAttribute("symbol-color"))
			text = found;
	if(product)
		stateColors.setup(*product, text, kSymbolColorPropertyHash, StateColors::kWatchOwnValue);
}

int32 SymbolDataBase::chooseEntry(IProduct* product) const
{
	const int32 n = getEntryCount();
	if(n <= 0)
		return -1;
	if(n == 1)
		return 0;
	Binding::Value* value = stateColors.getStateValue();
	if(!value && product)
		value = product->getValue();
	if(!value)
		return -1;
	const Values::ValueText state(value);
	int32 index = state.count == n ? state.index : state.index == 0 ? 0 : n - 1;
	return index >= 0 && index < n ? index : -1;
}

void SymbolDataBase::pickColor(IProduct* product, Colors::IAlgorithm* algorithm)
{
	uint32 argb = 0;
	uint16 id = colorIds.disabled;
	if(product && product->hasState(kStateEnabled))
	{
		argb = stateColors.getStateColor();
		if(argb == 0 && product->hasForcedOn(kStateEnabled) && product->getView() && product->getView()->isVisible())
			argb = stateColors.getColorAt(0);
		id = product->hasState(kStateAtMinimum) ? colorIds.off : colorIds.normal;
	}
	if(argb == 0 && algorithm)
		argb = algorithm->getColor(id);
	color = GTK::Color(argb);
}

void SymbolDataBase::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	if(!product || !product->isDirty(0x40 | kDirtySetup | kDirtyColors))
		return;
	pickColor(product, algorithm);
	if(getEntryCount() >= 2)
	{
		select(product);
		updateLayout(product);
	}
}

bool SymbolDataBase::fetchRect(IProduct* product)
{
	symbolRect = Rect();
	if(product)
		product->getPartRect(Renderers::kSymbolPart, symbolRect);
	return !symbolRect.isEmpty();
}

void SymbolDataBase::updateLayout(IProduct* product) { fetchRect(product); }

// ---- bitmaps ----

void SymbolBitmapData::addEntry(std::string_view name)
{
	UBitmap* bitmap = name == "none" ? nullptr : description()->getBitmap(std::string(name).c_str());
	images.emplace_back(bitmap);
}

void SymbolBitmapData::replaceEntries(IProduct*, std::string_view name, double)
{
	if(UBitmap* bitmap = description()->getBitmap(std::string(name).c_str()))
	{
		current = nullptr;
		images.assign(1, IPtr<UBitmap>(bitmap));
	}
}

void SymbolBitmapData::select(IProduct* product)
{
	const int32 index = chooseEntry(product);
	current = index >= 0 ? images[size_t(index)].get() : nullptr;
}

void SymbolBitmapData::updateLayout(IProduct* product)
{
	valid = false;
	if(!fetchRect(product) || !current)
		return;
	position = centredPosition(symbolRect, current->getWidth(), current->getHeight());
	valid = true;
}

void SymbolBitmapData::draw(GTK::ViewDrawPort& port) const
{
	if(current && valid)
		port.getDevice()->drawBitmapAt(current, position, 0);
}

// ---- masks ----

SymbolMaskData::~SymbolMaskData() = default;

void SymbolMaskData::addEntry(std::string_view name)
{
	SkinMask* mask = name == "none" ? nullptr : description()->getMask(std::string(name).c_str());
	masks.push_back(Core::ReferencePtr<SkinMask>(mask));
}

void SymbolMaskData::replaceEntries(IProduct* product, std::string_view name, double)
{
	SkinMask* mask = description()->getMask(std::string(name).c_str());
	if(!mask)
		return;
	view = product ? product->getView() : nullptr;
	renderer = nullptr;
	maskSize = {0, 0};
	masks.assign(1, Core::ReferencePtr<SkinMask>(mask));
	selectMask(product);
}

void SymbolMaskData::select(IProduct* product)
{
	view = product ? product->getView() : nullptr;
	renderer = nullptr;
	maskSize = {0, 0};
	selectMask(product);
}

void SymbolMaskData::selectMask(IProduct* product)
{
	UWindow* window = view ? view->getWindow() : nullptr;
	if(!window || masks.empty())
		return;
	GTK::Renderer::IContext* context = window->getRendererContext();
	if(!context)
		return;
	renderer = context->createBitmapMask();
	if(!renderer)
		return;
	const int32 index = chooseEntry(product);
	SkinMask* mask = index >= 0 ? masks[size_t(index)].get() : nullptr;
	renderer->setMask(mask ? mask->getId() : 0);
	Geometry::IntSize size;
	if(mask && context->getSize(mask->getId(), size))
		maskSize = {size.width, size.height};
	updateLayout(product);
}

void SymbolMaskData::deselect(IProduct*)
{
	renderer = nullptr;
	maskSize = {0, 0};
	view = nullptr;
}

bool SymbolMaskData::isSelected() const { return renderer && maskSize.x > 0; }

void SymbolMaskData::updateLayout(IProduct* product)
{
	valid = false;
	if(!fetchRect(product))
		return;
	position = centredPosition(symbolRect, maskSize.x, maskSize.y);
	valid = true;
}

void SymbolMaskData::draw(GTK::ViewDrawPort& port) const
{
	if(!view || !renderer || !valid)
		return;
	GTK::Renderer::IBitmapMask* mask = renderer.get();
	const uint32 argb = color.toARGB();
	const Graphics::Transform transform{1, 0, 0, 1, double(position.x), double(position.y)};
	port.getDevice()->drawWithDevice(false, [&](Graphics::IDrawDevice& device) {
		mask->setColor(argb);
		mask->setTransform(transform);
		mask->draw(&device);
	});
}

// ---- icon-font glyphs ----

SymbolFontData::~SymbolFontData() = default;

void SymbolFontData::addEntry(std::string_view piece)
{
	if(piece == "none")
	{
		glyphs.emplace_back();
		return;
	}
	double scale = 1.0;
	const std::string name(splitSymbolScale(piece, scale));
	glyphs.push_back(Core::ReferencePtr<FontGlyph>::adopt(new FontGlyph(name.c_str(), scale)));
}

void SymbolFontData::replaceEntries(IProduct* product, std::string_view name, double scale)
{
	glyphs.assign(1, Core::ReferencePtr<FontGlyph>::adopt(new FontGlyph(std::string(name).c_str(), scale)));
	select(product);
}

void SymbolFontData::select(IProduct* product)
{
	const int32 index = chooseEntry(product);
	current = index >= 0 ? glyphs[size_t(index)] : Core::ReferencePtr<FontGlyph>();
}

void SymbolFontData::deselect(IProduct*) { current = nullptr; }

void SymbolFontData::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	SymbolDataBase::updateColors(product, algorithm);
	if(current && current->getIcon())
		current->getIcon()->setColor(color);
}

void SymbolFontData::updateLayout(IProduct* product)
{
	valid = false;
	if(!fetchRect(product) || !current || !current->getIcon())
		return;
	const int32 height = symbolRect.getHeight();
	const double size = glyphBase(symbolRect) * kGlyphFill * current->getSizeFactor();
	current->getIcon()->setSize(float(size));
	const int32 extent = int32(std::ceil(size));
	drawRect = symbolRect;
	drawRect.bottom = int32(drawRect.bottom - (height - extent) * 0.5);
	drawRect.top = drawRect.bottom - extent;
	valid = !drawRect.isEmpty();
}

void SymbolFontData::draw(GTK::ViewDrawPort& port) const
{
	if(valid && current && current->getIcon())
		IconFonts::drawIconGlyph(*port.getDevice(), current->getIcon(), drawRect);
}

// ---- vector glyphs ----

void SymbolWidgetData::addEntry(std::string_view piece)
{
	double scale = 1.0;
	const std::string_view name = piece == "none" ? std::string_view() : splitSymbolScale(piece, scale);
	if(name == "widgetSearchGlyph")
		glyphs.push_back(Core::ReferencePtr<WidgetGlyph>::adopt(new WidgetGlyph(Glyphs::drawSearchGlyph, scale)));
	else
		glyphs.emplace_back();
}

void SymbolWidgetData::replaceEntries(IProduct*, std::string_view name, double scale)
{
	if(name == "widgetSearchGlyph")
		glyphs.assign(1, Core::ReferencePtr<WidgetGlyph>::adopt(new WidgetGlyph(Glyphs::drawSearchGlyph, scale)));
}

void SymbolWidgetData::select(IProduct* product)
{
	const int32 index = chooseEntry(product);
	current = index >= 0 ? glyphs[size_t(index)] : Core::ReferencePtr<WidgetGlyph>();
}

void SymbolWidgetData::updateLayout(IProduct* product)
{
	valid = false;
	if(!fetchRect(product) || !current)
		return;
	const int32 size = int32(std::ceil(glyphBase(symbolRect) * kGlyphFill * current->scale));
	const int32 inset = int32((symbolRect.getHeight() - size) * 0.5);
	drawRect = symbolRect;
	drawRect.inset(inset);
	valid = !drawRect.isEmpty();
}

void SymbolWidgetData::draw(GTK::ViewDrawPort& port) const
{
	if(valid && current && current->drawFunction)
		current->drawFunction(*port.getDevice(), drawRect, kWidgetGlyphState, color.toARGB(), color.toARGB());
}

// ---- texts ----

std::string_view splitSymbolScale(std::string_view piece, double& scale)
{
	scale = 1.0;
	const size_t percent = piece.find('%');
	if(percent == std::string_view::npos)
		return piece;
	std::string_view digits = piece.substr(percent + 1);
	while(!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front())))
		digits.remove_prefix(1);
	if(!digits.empty() && digits.front() == '+')
		digits.remove_prefix(1);
	// Read in 64 bits, so that a long number is out of range instead of undefined.
	int64 n = 0;
	const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
	if(error == std::errc() && end != digits.data() && n >= 0 && n <= 1000)
		scale = double(n / 5 * 5) / 100.0;
	return piece.substr(0, percent);
}

SymbolKind getSymbolKind(std::string_view text)
{
	std::vector<std::string_view> pieces;
	forEachPiece(text, [&](std::string_view piece) { pieces.push_back(piece); });
	if(pieces.size() == 1)
		return kindOfPiece(pieces.front());
	SymbolKind result = SymbolKind::None;
	for(std::string_view piece : pieces)
	{
		if(piece.empty())
			continue;
		const SymbolKind kind = kindOfPiece(piece);
		if(kind == SymbolKind::None || kind == result)
			continue;
		result = result == SymbolKind::None ? kind : SymbolKind::Mixed;
		if(result == SymbolKind::Mixed)
			break;
	}
	return result;
}

std::string expandSymbolText(std::string_view text)
{
	const size_t colon = text.find(':');
	if(colon == std::string_view::npos)
		return std::string(text);
	UPropertyCollection* list = description()->getPropertyCollection(std::string(text.substr(colon + 1)).c_str());
	if(!list)
		return std::string(text);
	std::string joined;
	bool first = true;
	for(FTagNode* item : list->getChildren())
	{
		if(!item->isKind(kSkinProperty))
			continue;
		if(!first)
			joined += '|';
		joined += item->getData();
		first = false;
	}
	list->release();
	return joined;
}

void addSymbolEntries(std::string_view text, SymbolDataBase& data)
{
	forEachPiece(text, [&](std::string_view piece) { data.addEntry(piece); });
}

SymbolDataPtr createSymbolData(std::string_view expandedText, const SymbolColorIds& colorIds)
{
	SymbolDataPtr data;
	switch(getSymbolKind(expandedText))
	{
	case SymbolKind::Bitmap: data = SymbolDataPtr::adopt(new SymbolBitmapData(colorIds)); break;
	case SymbolKind::Mask: data = SymbolDataPtr::adopt(new SymbolMaskData(colorIds)); break;
	case SymbolKind::Font: data = SymbolDataPtr::adopt(new SymbolFontData(colorIds)); break;
	case SymbolKind::Widget: data = SymbolDataPtr::adopt(new SymbolWidgetData(colorIds)); break;
	case SymbolKind::None:
	case SymbolKind::Mixed: return {};
	}
	addSymbolEntries(expandedText, *data);
	return data;
}

SymbolDataPtr createSymbolDataFromText(std::string_view text, const SymbolColorIds& colorIds)
{
	return createSymbolData(expandSymbolText(text), colorIds);
}

SymbolDataPtr createSymbolDataFromNode(const CreatorParams& params, const SymbolColorIds& colorIds)
{
	std::string text = params.getAttribute("symbol");
	if(text.empty())
	{
		text = params.getValueName();
		if(const char8* found = params.findAttribute("symbol"))
			text = found;
	}
	return createSymbolDataFromText(text, colorIds);
}

} // namespace Quillmark::AppUI::Symbols
