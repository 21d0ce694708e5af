#pragma once
// The creator registry of the newer control layer: skin tags that the parser's own table does
// not hold, each entered by its type name with a node factory, a view creator and a control
// creator, found by the 64-bit FNV-1a hash of the name.

#include "base/Types.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/skin/FViewNode.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillmark {

class CmArray;
class FTagNode;
class IController;
class UControl;
class UView;

namespace AppUI {

// A view node of the newer layer; its data text holds the type name.
class AppViewNode : public FViewNode
{
public:
	SW_SKIN_NODE(AppViewNode, FViewNode, kSkinView)
};

// A control node of the newer layer: attributes it does not know are kept as name and value.
class AppControlNode : public FControlNode
{
public:
	SW_SKIN_NODE(AppControlNode, FControlNode, kSkinControl)
	// Its own elements carry no "class".
	bool isValid() const override { return true; }
};

// Hears of every element name that neither the parser's table nor the registry makes a node of.
class IAppNodeListener
{
public:
	virtual ~IAppNodeListener() = default;
	virtual void unknownAppNode(const char8* tagName, const CmArray& attributes) = 0;
};

// A new skin node of the type, owned by the caller.
using NodeFactory = std::function<FTagNode*()>;
// A new view (one reference for the caller) or null.
using ViewCreator = std::function<UView*(const CreatorParams& params)>;
// A new control (one reference for the caller) or null.
using ControlCreator = std::function<UControl*(const CreatorParams& params)>;

struct AppCreatorEntry
{
	NodeFactory createNode;
	ViewCreator createView;
	ControlCreator createControl;
};

struct AppCreatorRegistry
{
	std::unordered_map<uint64, AppCreatorEntry> entries;
	// Alias key to the key of the type it stands for; one level only.
	std::unordered_map<uint64, uint64> aliases;
	// Not owned; never removed, so only listeners that live as long as the process are added.
	std::vector<IAppNodeListener*> listeners;
};

struct AppTypeNames
{
	std::vector<std::string> viewNames;
	std::vector<std::string> controlNames;
};

// Key 0 for a null or empty name.
uint64 hashTypeName(const char8* name);

// Each registration replaces all three slots of an entry of the same key and appends the name to
// its list again. False for an empty name.
bool registerAppView(const char8* typeName, ViewCreator creator, NodeFactory nodeFactory);
bool registerAppControl(const char8* typeName, ControlCreator creator, NodeFactory nodeFactory);
bool registerAppNode(const char8* typeName, NodeFactory nodeFactory);
void registerAppAlias(const char8* targetName, const char8* aliasName);
// Leaves the aliases that point at the name.
void unregisterAppNode(const char8* typeName);
// The name's own key only; aliases are not consulted.
bool isAppNodeRegistered(const char8* typeName);
// A copy of the entry of the name or of its alias's target.
std::optional<AppCreatorEntry> findAppCreators(const char8* typeName);
// Empty callables when the name is unknown or the slot empty.
ViewCreator getAppViewCreator(const char8* typeName);
ControlCreator getAppControlCreator(const char8* typeName);
// Replace one slot of an existing entry (aliases followed); nothing for an unknown name.
void setAppViewCreator(const char8* typeName, ViewCreator creator);
void setAppControlCreator(const char8* typeName, ControlCreator creator);
void addAppNodeListener(IAppNodeListener* listener);

const std::vector<std::string>& getAppViewNames();
const std::vector<std::string>& getAppControlNames();
AppTypeNames& getAppTypeNames();
AppCreatorRegistry& getAppCreatorRegistry();

// The skin parser's node for an element name its own table does not hold: the type's node,
// which has read the attributes and then holds the tag as typed as its data text (a "data"
// attribute is overwritten). Null, after every listener heard of the tag, when nothing makes one.
FTagNode* createAppNode(const char8* tagName, const CmArray& attributes);
// The view of a node that names a type (its data text): the view creator's, else the control
// creator's; null when the type makes neither or the creator made nothing.
UView* createAppView(FTagNode* node, IController* controller);

} // namespace AppUI
} // namespace Quillmark
