#pragma once
// The renderer of a control's symbol (part 8): it holds the symbol data, made from the skin
// node when it is set up or given by code, and tells the product's layout whether there is one.

#include "gui/appui/renderers/ISymbolAccessor.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/appui/symbols/SymbolData.h"

namespace Quillmark::AppUI::Symbols {

class Symbol : public Renderers::RendererBase, public ISymbolAccessor
{
public:
	// The data is made from the node when it is set up.
	explicit Symbol(const SymbolColorIds& colorIds) : colorIds(colorIds) {}
	// The data carries its own ids; null stays without a symbol.
	explicit Symbol(SymbolDataPtr data) : data(std::move(data)) {}

	uint16 getUpdateMask() const override { return 0x0a05; }
	uint8 getPart() const override { return Renderers::kSymbolPart; }
	void attached(IProduct* product) override;
	void removed(IProduct* product) override;
	void draw(GTK::ViewDrawPort& port) override;
	void setup(IProduct* product, const CreatorParams& params) override;
	ISymbolAccessor* getSymbolAccessor(uint8 part) override { return part == Renderers::kSymbolPart ? this : nullptr; }
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

	bool hasSymbol() override { return data != nullptr; }

	SymbolDataBase* getData() const { return data.get(); }
	const SymbolColorIds& getColorIds() const { return colorIds; }

protected:
	~Symbol() override = default;

private:
	SymbolColorIds colorIds;
	SymbolDataPtr data;
};

} // namespace Quillmark::AppUI::Symbols
