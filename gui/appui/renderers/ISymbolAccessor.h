#pragma once
// What a layout asks a symbol renderer: whether there is a symbol to place.

namespace Quillmark::AppUI {

class ISymbolAccessor
{
public:
	virtual bool hasSymbol() = 0;

protected:
	virtual ~ISymbolAccessor() = default;
};

} // namespace Quillmark::AppUI
