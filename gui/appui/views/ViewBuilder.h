#pragma once
// The builder through which the composed view creators make a unified view from a skin node:
// it makes the view, lets the creator fill its product through the builders' base, and when it
// ends gives the view the node's title, tooltip, size and flags with its posture and auto-size
// words, then sets the product up. It keeps no reference: the creator hands the view on.

#include "gui/appui/core/BuilderBase.h"

namespace Quillmark::AppUI::Views {

class ViewBuilder : public BuilderBase
{
public:
	// A new unified view (one reference, the creator's) becomes the view under construction.
	explicit ViewBuilder(const CreatorParams& params);
	// Finishes the view, also after a creator gave up half way.
	~ViewBuilder() override;

	// Another view, whose product becomes the one under construction.
	void setView(UView* newView);
	UView* getView() const { return view; }

	// The text of the controller's value named like the node becomes the view's name, when it
	// is not empty; a title of the node's own replaces it when the builder finishes.
	void applyValueTitle();

	// Runs once, from the destructor unless called before.
	void finish() override;

private:
	UView* view = nullptr;
	bool finished = false;
};

} // namespace Quillmark::AppUI::Views
