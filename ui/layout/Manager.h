#pragma once
// The layout manager and the builder behind it.

#include "ui/layout/IManager.h"
#include "ui/layout/TypeRegistry.h"

namespace Quillmark::UI::Layout {

class Builder : public Core::ReferenceImpl<IBuilder, int>
{
public:
	// Takes the gateways of the environment; without one every build answers false.
	explicit Builder(IEnvironment* environment);

	bool build(const TypedHandle& node, const TypedHandle& view) override;
	void prepareDestroy() override {}

	// The layout of the last build; null before it or when the node named no layout.
	LayoutBase* getLayout() const { return layout.get(); }
	int32 getKind() const { return kind; }

	// Makes the mapping of one item element below the layout element being built.
	class MappingVisitor : public INodeVisitor
	{
	public:
		explicit MappingVisitor(Builder& builder) : builder(builder) {}
		void visit(const TypedHandle& child, uint32 index) override;

	private:
		Builder& builder;
	};

protected:
	void onLastRelease() override { prepareDestroy(); }

private:
	INodeGateway* nodeGateway = nullptr;
	IViewGateway* viewGateway = nullptr;
	TypeRegistry* registry;
	int32 kind = 0;
	TypedHandle target;
	Core::RefPtr<LayoutBase> layout;
	uint32 children = 0; // item elements turned into mappings in this build
};

class Manager : public IManager
{
public:
	Manager();

	BuilderRef createBuilder() override;
	bool build(const TypedHandle& node, const TypedHandle& view) override;
	bool applyItemAttributes(const TypedHandle& node, const TypedHandle& view) override;
	bool createLayout(int32 kind, const TypedHandle& view) override;
	bool createLayoutWithDefaults(int32 kind, const TypedHandle& view, const PresetDefaults& defaults) override;
	bool createLayoutWithPreset(int32 kind, const TypedHandle& view, LayoutPreset preset) override;
	bool createMapping(int32 kind, const TypedHandle& view) override;

private:
	TypeRegistry* registry;
};

} // namespace Quillmark::UI::Layout
