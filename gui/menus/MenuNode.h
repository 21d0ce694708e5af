#pragma once
// The platform-neutral description of a menu: a tree of menus, items and separators that a
// menu model builds, numbers, indexes and copies. A node carries its type, a 64-bit id, its
// position among its siblings, its parent and, for items and menus, a title (items also a
// name); nothing of a visible menu. A menu owns its children.

#include "base/String.h"
#include "core/ITVisitor.h"
#include "core/ITreeNode.h"
#include "core/Reflection.h"

namespace Quillmark::UI {

class IMenu;
class IMenuEntry;
class IMenuItem;
class ISeparator;

class IMenuNode : public virtual Model::ITreeNode<IMenuNode*>
{
public:
	enum Type : int32
	{
		kItem = 0,
		kMenu = 1,
		kSeparator = 2
	};

	~IMenuNode() override = default;
	virtual int32 getType() const = 0;
	// Null without a parent.
	virtual IMenu* getParentMenu() const = 0;
	virtual IMenuEntry* asEntry() = 0;
	virtual IMenuItem* asItem() = 0;
	virtual const IMenuItem* asItem() const = 0;
	virtual ISeparator* asSeparator() = 0;
	virtual const ISeparator* asSeparator() const = 0;
	virtual IMenu* asMenu() = 0;
	virtual const IMenu* asMenu() const = 0;
	// 0 until a model gives one; separators never get one.
	virtual const uint64& getId() const = 0;
	// The stored position among the siblings, -1 until the node is placed.
	virtual int32 getIndex() const = 0;
	virtual void setIndex(int32 index) = 0;
	// A new node of the same class with the same id, index, title and name, without parent
	// and children; one for the caller.
	virtual IMenuNode* clone() const = 0;
};

class IMenuEntry : public virtual IMenuNode
{
public:
	virtual const String& getTitle() const = 0;
	virtual void setTitle(const String& title) = 0;
};

class IMenuItem : public virtual IMenuEntry
{
public:
	// The 8-bit key under which a model finds the item.
	virtual const String& getName() const = 0;
};

class ISeparator : public virtual IMenuNode
{
};

class IMenu : public virtual IMenuEntry, public virtual Model::IMutableTreeNode<IMenuNode*>
{
public:
	// A new separator at the end (index = the child count before).
	virtual IMenuNode* addSeparator() = 0;
	// Null when the index is beyond the child count (or negative); the followers are renumbered.
	virtual IMenuNode* insertSeparator(int32 index) = 0;
	// Takes a child out, renumbers the followers and destroys it; others are left alone.
	virtual void removeNode(IMenuNode* node) = 0;
};

class MenuNode : public RTK::ReflectBase, public virtual IMenuNode, public virtual Model::IMutableTreeNode<IMenuNode*>
{
public:
	IMenu* getParentMenu() const override;
	IMenuEntry* asEntry() override { return nullptr; }
	IMenuItem* asItem() override { return nullptr; }
	const IMenuItem* asItem() const override { return nullptr; }
	ISeparator* asSeparator() override { return nullptr; }
	const ISeparator* asSeparator() const override { return nullptr; }
	IMenu* asMenu() override { return nullptr; }
	const IMenu* asMenu() const override { return nullptr; }
	const uint64& getId() const override { return id; }
	int32 getIndex() const override { return index; }
	void setIndex(int32 value) override { index = value; }
	void setId(uint64 value) { id = value; }

protected:
	MenuNode() = default;
	// Id and index of another node; the reflection owner is never copied.
	explicit MenuNode(const IMenuNode& source) : id(source.getId()), index(source.getIndex()) {}

private:
	uint64 id = 0;
	int32 index = -1;
};

template <bool Leaf>
class TMenuNode : public MenuNode, public Model::TTreeNode<IMenuNode*, Leaf>
{
protected:
	TMenuNode() = default;
	explicit TMenuNode(const IMenuNode& source) : MenuNode(source) {}
	IMenuNode* treeSelf() override { return this; }
};

template <bool Leaf>
class TMenuEntry : public TMenuNode<Leaf>, public virtual IMenuEntry
{
public:
	const String& getTitle() const override { return title; }
	void setTitle(const String& text) override { title = text; }
	IMenuEntry* asEntry() override { return this; }

protected:
	explicit TMenuEntry(const String& title) : title(title) {}
	TMenuEntry(const IMenuEntry& source) : TMenuNode<Leaf>(source), title(source.getTitle()) {}

private:
	String title;
};

class Separator : public TMenuNode<true>, public ISeparator
{
public:
	Separator() = default;
	int32 getType() const override { return kSeparator; }
	ISeparator* asSeparator() override { return this; }
	const ISeparator* asSeparator() const override { return this; }
	IMenuNode* clone() const override;
};

class MenuItem : public TMenuEntry<true>, public IMenuItem
{
public:
	MenuItem(const String& title, const char8* name);
	explicit MenuItem(const IMenuItem& source);
	int32 getType() const override { return kItem; }
	const String& getName() const override { return name; }
	IMenuItem* asItem() override { return this; }
	const IMenuItem* asItem() const override { return this; }
	IMenuNode* clone() const override;

private:
	String name;
};

class Menu : public TMenuEntry<false>, public IMenu
{
public:
	explicit Menu(const String& title);
	explicit Menu(const IMenu& source);
	// Destroys the whole subtree.
	~Menu() override;
	int32 getType() const override { return kMenu; }
	IMenu* asMenu() override { return this; }
	const IMenu* asMenu() const override { return this; }
	IMenuNode* clone() const override;

	IMenuNode* addSeparator() override;
	IMenuNode* insertSeparator(int32 index) override;
	void removeNode(IMenuNode* node) override;

	// ---- ordering operations of the menu model ----
	// Inserts at the index (the node's own index is the caller's) and renumbers the followers.
	static void insertAndRenumber(IMenu& menu, IMenuNode* node, int32 index);
	// Before the first child whose stored index is greater than the node's; else at the end.
	static void insertByIndex(IMenu& menu, IMenuNode* node);
	// By stored index, ascending; not stable.
	static void sortChildrenByIndex(IMenu& menu);
	// Rebuilds the separators of a menu filled with copies of the pattern's children, whose
	// stored indexes are their positions in the pattern: one separator between two kept
	// children that had any between them there, none at either end.
	static void rebuildSeparators(IMenu& menu, const IMenu& pattern);
	// Every child from the position on gets its position as index.
	static void renumberFrom(IMenu& menu, int32 position);
	// The menu, then each submenu in order, depth first; the visitor may rebuild a menu's
	// children before its submenus are visited.
	static void visitMenus(IMenu& menu, Core::ITVisitor<IMenu>& visitor);
};

} // namespace Quillmark::UI
