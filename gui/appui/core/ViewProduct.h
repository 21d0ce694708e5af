#pragma once
// The product of a unified view: the common product, without value or behaviour; the view's own
// additions come with the view class.

#include "gui/appui/core/ProductImpl.h"

namespace Quillmark::AppUI::Views {

class ViewProduct : public ProductImpl
{
public:
	Binding::Value* getValue() override { return nullptr; }
};

} // namespace Quillmark::AppUI::Views
