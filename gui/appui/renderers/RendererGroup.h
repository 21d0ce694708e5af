#pragma once
// A renderer that holds others and passes every operation on to them in the order they were
// added, so that a tree of renderers behaves like one: the product's root and every gadget.

#include "gui/appui/renderers/RendererBase.h"

#include <vector>

namespace Quillmark::AppUI::Renderers {

class RendererGroup : public RendererBase
{
public:
	RendererGroup();

	const Children* getChildren() const override { return &view; }
	uint16 getUpdateMask() const override { return 0; }
	// Null, the group itself and a group holding it are ignored: each would make every
	// forwarded walk endless.
	void addRenderer(const RendererPtr& child) override;
	// Its own part first; then the first child that has the part.
	bool getRect(uint8 part, Rect& rect) const override;
	void attached(IProduct* product) override;
	void removed(IProduct* product) override;
	void draw(GTK::ViewDrawPort& port) override;
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateLayout(IProduct* product) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;
	// Its own part stops here; a foreign part is offered to every child.
	bool setRect(uint8 part, const Rect& rect) override;

protected:
	~RendererGroup() override;

private:
	void syncView() { view = {children.data(), static_cast<int32>(children.size())}; }

	std::vector<IRenderer*> children; // one reference each
	// Each child's part, or kAnyChildPart for a child with children of its own: a rectangle
	// goes only to the leaves of its part, which saves offering it to every leaf (a renderer's
	// part never changes).
	static constexpr int32 kAnyChildPart = -1;
	std::vector<int32> childParts;
	Children view{nullptr, 0};
};

// One per product, at the top of its tree.
class RendererRoot : public RendererGroup
{
public:
	uint8 getPart() const override { return kRootPart; }

protected:
	~RendererRoot() override = default;
};

} // namespace Quillmark::AppUI::Renderers
