#pragma once
// What a symbol shows: one entry per step of a state value, each a skin bitmap ("bm..."), a
// skin mask filled in the symbol's colour ("as" and an upper-case letter), a vector glyph
// ("widget...") or an icon-font glyph (any other name). The entries are resolved once, when the
// data is made; an update only picks the entry and the colour and places it in the symbol's
// rectangle.

#include "base/Rect.h"
#include "base/Types.h"
#include "core/IReference.h"
#include "graphics/gtk/Color.h"
#include "graphics/UBitmap.h"
#include "gui/appui/symbols/StateColors.h"
#include "gui/skin/SkinMask.h"

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class UView;

namespace GTK {
class IDevice;
class ViewDrawPort;
namespace Renderer {
class IBitmapMask;
}
} // namespace GTK

namespace AppUI {

class CreatorParams;
class IProduct;

namespace Colors {
class IAlgorithm;
}

namespace Symbols {

class FontGlyph;

// Application colour ids of a symbol.
struct SymbolColorIds
{
	uint16 normal = 137;
	uint16 off = 138; // the value at its minimum
	uint16 disabled = 139;
};

enum class SymbolKind : int32
{
	None = 0,
	Bitmap = 1,
	Mask = 2,
	Font = 3,
	Widget = 4,
	Mixed = 5, // also an empty text
};

// A vector glyph drawn by a routine in the symbol's colour.
class WidgetGlyph : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	using DrawFunction = std::function<void(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2)>;
	WidgetGlyph(DrawFunction drawFunction, double scale) : drawFunction(std::move(drawFunction)), scale(scale) {}

	DrawFunction drawFunction;
	double scale;
};

class SymbolDataBase : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	explicit SymbolDataBase(const SymbolColorIds& colorIds) : colorIds(colorIds) {}

	virtual void addEntry(std::string_view name) = 0;
	// One entry in place of all.
	virtual void replaceEntries(IProduct* product, std::string_view name, double scale) = 0;
	virtual void select(IProduct* product) = 0;
	virtual void deselect(IProduct* product) = 0;
	virtual bool isSelected() const = 0;
	// The state colours of "symbol-color".
	virtual void setup(IProduct* product, const CreatorParams& params);
	virtual void attached(IProduct*) {}
	virtual void removed(IProduct*) {}
	// With the value, the set-up or the colours changed: the colour, and with two or more
	// entries the entry and its place.
	virtual void updateColors(IProduct* product, Colors::IAlgorithm* algorithm);
	// Fetches the symbol's rectangle.
	virtual void updateLayout(IProduct* product);
	virtual void pickColor(IProduct* product, Colors::IAlgorithm* algorithm);
	virtual void draw(GTK::ViewDrawPort& port) const = 0;
	virtual int32 getEntryCount() const = 0;

	const Rect& getSymbolRect() const { return symbolRect; }
	const GTK::Color& getColor() const { return color; }
	const StateColors& getStateColors() const { return stateColors; }

protected:
	~SymbolDataBase() override = default;

	// The entry for the state: the only one, or by the step of the state value (the first when
	// off and the last otherwise when the counts differ); -1 for none.
	int32 chooseEntry(IProduct* product) const;
	// Clears the place; false when the rectangle is empty.
	bool fetchRect(IProduct* product);

	SymbolColorIds colorIds;
	StateColors stateColors;
	Rect symbolRect;
	GTK::Color color;
};
using SymbolDataPtr = Core::ReferencePtr<SymbolDataBase>;

// Skin bitmaps drawn as they are, centred at their natural size.
class SymbolBitmapData : public SymbolDataBase
{
public:
	using SymbolDataBase::SymbolDataBase;

	void addEntry(std::string_view name) override;
	void replaceEntries(IProduct* product, std::string_view name, double scale) override;
	void select(IProduct* product) override;
	void deselect(IProduct*) override { current = nullptr; }
	bool isSelected() const override { return current != nullptr; }
	void updateLayout(IProduct* product) override;
	void draw(GTK::ViewDrawPort& port) const override;
	int32 getEntryCount() const override { return int32(images.size()); }

	const Point& getPosition() const { return position; }
	bool isValid() const { return valid; }

private:
	// Held, so that a skin that is replaced or reloaded never leaves them freed under us.
	std::vector<IPtr<UBitmap>> images;
	UBitmap* current = nullptr; // one of the images
	Point position;
	bool valid = false;
};

// Skin masks filled in the symbol's colour through a renderer of the window.
class SymbolMaskData : public SymbolDataBase
{
public:
	using SymbolDataBase::SymbolDataBase;
	~SymbolMaskData() override;

	void addEntry(std::string_view name) override;
	void replaceEntries(IProduct* product, std::string_view name, double scale) override;
	void select(IProduct* product) override;
	void deselect(IProduct* product) override;
	bool isSelected() const override;
	void updateLayout(IProduct* product) override;
	void draw(GTK::ViewDrawPort& port) const override;
	int32 getEntryCount() const override { return int32(masks.size()); }

	const Point& getPosition() const { return position; }
	const Point& getMaskSize() const { return maskSize; }
	bool isValid() const { return valid; }

private:
	// From step 2 of a selection: with the view stored and the renderer dropped.
	void selectMask(IProduct* product);

	std::vector<Core::ReferencePtr<SkinMask>> masks; // null for an entry without a mask
	Core::ReferencePtr<GTK::Renderer::IBitmapMask> renderer;
	Point maskSize;
	Point position;
	UView* view = nullptr;
	bool valid = false;
};

// Icon-font glyphs in the symbol's colour, sized to the rectangle.
class SymbolFontData : public SymbolDataBase
{
public:
	using SymbolDataBase::SymbolDataBase;
	~SymbolFontData() override;

	void addEntry(std::string_view name) override;
	void replaceEntries(IProduct* product, std::string_view name, double scale) override;
	void select(IProduct* product) override;
	void deselect(IProduct* product) override;
	bool isSelected() const override { return current != nullptr; }
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void updateLayout(IProduct* product) override;
	void draw(GTK::ViewDrawPort& port) const override;
	int32 getEntryCount() const override { return int32(glyphs.size()); }

	FontGlyph* getCurrent() const { return current.get(); }
	const Rect& getDrawRect() const { return drawRect; }
	bool isValid() const { return valid; }

private:
	std::vector<Core::ReferencePtr<FontGlyph>> glyphs; // null for "none"
	Core::ReferencePtr<FontGlyph> current;
	Rect drawRect;
	bool valid = false;
};

// Vector glyphs in the symbol's colour, in a square centred in the rectangle.
class SymbolWidgetData : public SymbolDataBase
{
public:
	using SymbolDataBase::SymbolDataBase;

	void addEntry(std::string_view name) override;
	void replaceEntries(IProduct* product, std::string_view name, double scale) override;
	void select(IProduct* product) override;
	void deselect(IProduct*) override { current = nullptr; }
	bool isSelected() const override { return current != nullptr; }
	void updateLayout(IProduct* product) override;
	void draw(GTK::ViewDrawPort& port) const override;
	int32 getEntryCount() const override { return int32(glyphs.size()); }

	const Rect& getDrawRect() const { return drawRect; }
	bool isValid() const { return valid; }

private:
	std::vector<Core::ReferencePtr<WidgetGlyph>> glyphs; // null for "none" and unknown names
	Core::ReferencePtr<WidgetGlyph> current;
	Rect drawRect;
	bool valid = false;
};

SymbolKind getSymbolKind(std::string_view text);
// A text with ":" names a string list of the skin after it: its items joined by "|"; the text
// itself when there is no such list.
std::string expandSymbolText(std::string_view text);
// Null for no kind or mixed kinds.
SymbolDataPtr createSymbolData(std::string_view expandedText, const SymbolColorIds& colorIds);
// Every piece between "|", empty ones included.
void addSymbolEntries(std::string_view text, SymbolDataBase& data);
// The node's "symbol", else its value name (or a "symbol" found further up), expanded.
SymbolDataPtr createSymbolDataFromNode(const CreatorParams& params, const SymbolColorIds& colorIds);
SymbolDataPtr createSymbolDataFromText(std::string_view text, const SymbolColorIds& colorIds);
// The name before a "%" and the scale after it: n from 0 to 1000 gives floor(n / 5) × 5 / 100,
// anything else 1.0.
std::string_view splitSymbolScale(std::string_view piece, double& scale);

} // namespace Symbols
} // namespace AppUI
} // namespace Quillmark
