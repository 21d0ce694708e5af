/*
 * Passes the renderer's calls on to the symbol data, and skips them while there is none.
 */
#include "gui/appui/symbols/Symbol.h"

#include "gui/appui/core/IProduct.h"

namespace Quillmark::AppUI::Symbols {

void Symbol::attached(IProduct* product)
{
	if(!data)
		return;
	// Selection comes before attaching; removed goes the other way round and deselects last.
	if(!data->isSelected())
		data->select(product);
	data->attached(product);
}

void Symbol::removed(IProduct* product)
{
	if(!data)
		return;
	data->removed(product);
	data->deselect(product);
}

void Symbol::draw(GTK::ViewDrawPort& port)
{
	if(data)
		data->draw(port);
}

void Symbol::setup(IProduct* product, const CreatorParams& params)
{
	if(product)
		product->setSymbolAccessor(this);
	// Data given to the constructor or made by an earlier setup is kept.
	if(!data)
		data = createSymbolDataFromNode(params, colorIds);
	if(data)
		data->setup(product, params);
}

void Symbol::updateLayout(IProduct* product)
{
	if(data)
		data->updateLayout(product);
}

void Symbol::updateColors(IProduct* product, Colors::IAlgorithm* algorithm)
{
	if(data)
		data->updateColors(product, algorithm);
}

} // namespace Quillmark::AppUI::Symbols
