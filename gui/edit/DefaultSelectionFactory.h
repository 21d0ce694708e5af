#pragma once
// The selection factories of the view models: the default one makes a plain selection list
// without observer, the mock makes none (a model whose views select nothing).

#include "gui/edit/ISelectionFactory.h"

namespace Quillmark {

class DefaultSelectionFactory : public ISelectionFactory
{
public:
	GSelection* createSelection() override;
};

class SelectionFactoryMock : public ISelectionFactory
{
public:
	GSelection* createSelection() override { return nullptr; }
};

} // namespace Quillmark
