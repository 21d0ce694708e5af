#pragma once
// Where a view model gets its selection from.

namespace Quillmark {

class GSelection;

class ISelectionFactory
{
public:
	virtual ~ISelectionFactory() = default;
	// A new selection with one reference, which the caller owns; null for none.
	virtual GSelection* createSelection() = 0;
};

} // namespace Quillmark
