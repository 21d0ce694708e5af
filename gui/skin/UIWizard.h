#pragma once
// The skin wizard: it locates, loads, merges and reloads the skin description, tells the skin
// dependents, evaluates condition symbols and conditions, substitutes wizard variables and
// keeps the look-ups that view creation uses.

#include "base/CmObject.h"
#include "base/CmVariant.h"
#include "base/String.h"
#include "graphics/UColor.h"

#include <string>
#include <vector>

namespace Quillmark {

class FFileSystem;
class FPath;
class FStream;
class FTagNode;
class FVFileSystem;
class FViewNode;
class IController;
class FTemplateNode;
class UBaseView;
class UIDescription;
class UIWizard;
class UScheme;
class UView;

namespace Binding {
class Value;
}

// Skin-derived data that must be rebuilt after the skin changed. Registers with the shared
// wizard on construction.
class ISkinDependent
{
public:
	ISkinDependent();
	ISkinDependent(const ISkinDependent&) = delete;
	ISkinDependent& operator=(const ISkinDependent&) = delete;
	virtual ~ISkinDependent();

	// The skin was reloaded or replaced.
	virtual void skinChanged() = 0;
	virtual void reservedNotification() {}
	virtual void detachFromWizard() { wizard = nullptr; }

	UIWizard* getWizard() const { return wizard; }

private:
	UIWizard* wizard = nullptr;
};

// A name such as "[i]" and the value put in its place.
class UIWizardVariable : public CmObject
{
public:
	SW_OBJECT_CLASS(UIWizardVariable, CmObject)

	UIWizardVariable() = default;
	UIWizardVariable(const char8* variableName, const CmVariant& variableValue)
	: name(variableName ? variableName : ""), value(variableValue)
	{
	}
	UIWizardVariable(const UIWizardVariable& other) : CmObject(other), name(other.name), value(other.value) {}
	CmObject* clone() const override { return new UIWizardVariable(*this); }

	std::string name;
	CmVariant value;
};

// A saved copy of a wizard's variables, top of the stack first.
class WizardVariableMomento : public FObject
{
public:
	SW_OBJECT_CLASS(WizardVariableMomento, FObject)

	explicit WizardVariableMomento(UIWizard* wizard) : wizard(wizard) {}
	~WizardVariableMomento() override;
	WizardVariableMomento(const WizardVariableMomento&) = delete;
	WizardVariableMomento& operator=(const WizardVariableMomento&) = delete;

	UIWizard* getWizard() const { return wizard; }
	int32 size() const { return static_cast<int32>(variables.size()); }
	UIWizardVariable* get(int32 index) const
	{
		return index >= 0 && index < size() ? variables[static_cast<size_t>(index)] : nullptr;
	}
	void append(UIWizardVariable* variable) { variables.push_back(variable); }

private:
	UIWizard* wizard;
	std::vector<UIWizardVariable*> variables;
};

// Pushes a momento's variables for its lifetime, so that the outer of two equal names wins.
class WizardVariableScope
{
public:
	explicit WizardVariableScope(WizardVariableMomento* momento);
	~WizardVariableScope();
	WizardVariableScope(const WizardVariableScope&) = delete;
	WizardVariableScope& operator=(const WizardVariableScope&) = delete;

private:
	WizardVariableMomento* momento;
	int32 pushed = 0;
};

// A named scheme of the scheme registry.
class USchemeClass : public CmObject
{
public:
	SW_OBJECT_CLASS(USchemeClass, CmObject)

	// Appends the scheme under the name; a second scheme of a name is found only once the
	// first is gone.
	static void registerScheme(const char8* name, UScheme* scheme);
	// Takes every entry of the scheme out; a scheme does so when it is destroyed.
	static void unregisterScheme(UScheme* scheme);
	static UScheme* findRegisteredScheme(const char8* name);
};

class UIWizard : public CmObject
{
public:
	SW_OBJECT_CLASS(UIWizard, CmObject)

	using ViewCreator = UView* (*)(FViewNode* node, IController* controller);

	// Bits of skinLoadOptions.
	enum LoadOptions : uint32
	{
		kResetSchemeOnLoad = 0x01,
		kParserOption = 0x02,
		kFollowIncludes = 0x04
	};
	static uint32 skinLoadOptions;

	// Include chains below the top file are at most this deep.
	static constexpr int32 kMaxIncludeDepth = 2;

	// Makes a wizard current for its lifetime; with owned 1 the wizard is released at the end.
	class AlternateWizard
	{
	public:
		AlternateWizard(UIWizard* wizard, int32 owned = 0);
		~AlternateWizard();
		AlternateWizard(const AlternateWizard&) = delete;
		AlternateWizard& operator=(const AlternateWizard&) = delete;

	private:
		UIWizard* wizard;
		int32 owned;
	};
	using AlternateWizardScope = AlternateWizard;

	// Puts the substituted form of a node's name in place for its lifetime.
	class NodeNameSubstitution
	{
	public:
		NodeNameSubstitution(UIWizard* wizard, FTagNode* node);
		~NodeNameSubstitution();
		NodeNameSubstitution(const NodeNameSubstitution&) = delete;
		NodeNameSubstitution& operator=(const NodeNameSubstitution&) = delete;

	private:
		FTagNode* node;
		std::string saved;
	};

	// Pushes a variable of a name and a text value for its lifetime.
	class ScopedVariable
	{
	public:
		ScopedVariable(UIWizard* wizard, const char8* name, const char16* value);
		~ScopedVariable();
		ScopedVariable(const ScopedVariable&) = delete;
		ScopedVariable& operator=(const ScopedVariable&) = delete;

	private:
		UIWizard* wizard;
	};

	UIWizard() = default;
	// Shares the description; copies texts, variables (the same objects) and symbols; no
	// dependents.
	UIWizard(const UIWizard& other);
	UIWizard& operator=(const UIWizard&) = delete;
	~UIWizard() override;

	CmObject* clone() const override { return new UIWizard(*this); }
	void update(CmObject* changed, int32 message) override {}
	// "ReloadDescription" reloads the skin (answers 1); other messages answer 0.
	int32 notify(FMessage* message) override;

	// ---- instance and description ----
	static UIWizard* getInstance();
	// The application's teardown lets the shared wizard go (its dependents are detached); a
	// later getInstance makes a new, empty one.
	static void deleteInstance();
	// The top of the wizard stack, null when it is empty.
	static UIWizard* getCurrentWizard();
	// The current wizard, else the shared one.
	static UIWizard* getActiveWizard();
	// Created empty on first use.
	UIDescription* getDescription();
	UIDescription* peekDescription() const { return description; }
	// Adopts the description (a reference is taken) and prepares it.
	void setDescription(UIDescription* newDescription);

	// ---- loading ----
	// A file system holding the skin of a path ("xml" file or "vqa" archive); the skin file's
	// name goes into skinPath. Null on failure, with a message when error is given.
	static FVFileSystem* locateSkinFile(const std::string& path, FPath& skinPath, String* error);
	bool loadSkin(const std::string& path);
	// One skin file and its includes; a new description (one reference) or null.
	UIDescription* loadDescription(FFileSystem* fileSystem, const FPath& skinPath, int32 depth);
	bool parseDescription(const char8* text);
	bool loadFromStream(FUnknown* streamObject, bool merge);
	bool loadFromArchiveStream(FUnknown* streamObject);
	bool reloadDescription();
	// Tells every dependent, in registration order; dependents may come and go meanwhile.
	void notifyDependents();
	void reportValidationErrors();
	const String& getErrorText() const { return errorText; }
	const String& getErrorPosition() const { return errorPosition; }

	void registerSkinDependent(ISkinDependent* dependent);
	void unregisterSkinDependent(ISkinDependent* dependent);
	int32 countSkinDependents() const;

	// ---- symbols, conditions, variables ----
	void defineSymbol(const char8* symbol);
	void undefineSymbol(const char8* symbol);
	void clearSymbols();
	bool isSymbolDefined(const char8* symbol) const;
	// Left to right without precedence: NOT binds to the next operand; AND, OR, XOR combine.
	bool evaluateCondition(const char8* condition, IController* controller);
	static bool checkControllerCondition(IController* controller, const char8* name);
	// The text itself when nothing can be substituted, else the wizard's scratch text (valid
	// until the next call).
	const char8* substituteVariables(const char8* text, bool translate);
	void pushVariable(UIWizardVariable* variable);
	void popVariable();
	int32 countVariables() const { return static_cast<int32>(variables.size()); }
	WizardVariableMomento* saveVariables();
	bool collectNodes(FTagNode* node, IController* controller, std::vector<FTagNode*>& out);

	// ---- registries and look-ups ----
	static bool registerViewCreator(const char8* name, ViewCreator creator);
	static bool registerControlCreator(const char8* name, ViewCreator creator);
	static bool hasViewCreator(const char8* name);
	static bool hasControlCreator(const char8* name);
	static ViewCreator findViewCreator(const char8* name);
	static ViewCreator findControlCreator(const char8* name);
	static UScheme* findScheme(const char8* name);
	bool resolveColor(const char8* text, GTK::Color& color);
	static UColor getColor(const char8* name, const GTK::Color& fallback);
	static bool getColor(const char8* name, GTK::Color& color, const GTK::Color& fallback);
	// A value binding with one reference for the caller, or null.
	Binding::Value* findIntValue(const char8* name, IController* controller);
	Binding::Value* resolveValue(IController* controller, const char8* name);
	static Binding::Value* findValueByPath(IController* controller, const char8* name);
	static IController* findControllerByPath(IController* controller, const char8* name);
	static void pushController(IController* controller);
	static void popController();
	static IController* getTopController();

	// ---- view creation ----
	// Templates nest at most this deep (a template already being expanded makes no view).
	static constexpr int32 kMaxTemplateNesting = 32;
	// A "for" loop of more passes makes nothing.
	static constexpr int64 kMaxLoopPasses = 10000;
	// One outermost creation call makes at most this many views and loop passes (loops that
	// make no views would otherwise run on unchecked when nested).
	static constexpr int64 kMaxViewsPerCreation = 100000;
	static constexpr int64 kMaxLoopPassesPerCreation = 1000000;

	// The root view of a named template (one reference for the caller), or the parent itself
	// rebuilt as that root; null when there is no such template or it cannot be expanded.
	virtual UView* createView(const char8* name, IController* controller, UBaseView* parent);
	UView* createTemplateView(FTemplateNode* node, IController* controller, UBaseView* parent);
	// Creates the views of the node's children into the parent.
	void createChildViews(UView* parent, FTagNode* node, IController* controller);
	// One view node's view with the settings all view elements share, added to the parent when
	// one is given (the parent then holds the only reference), without the node's children.
	UView* createViewItem(UView* parent, FViewNode* node, IController* controller);
	UView* createViewTree(UView* parent, FViewNode* node, IController* controller, bool withChildren);
	// The view object of a view node (one reference for the caller), null for kinds that make
	// no view here.
	UView* createViewFromNode(FViewNode* node, IController* controller, Binding::Value* value);
	// The "text", "edit" and "valuebox" elements' display (one reference for the caller).
	UView* createTextDisplay(FViewNode* node, Binding::Value* value);
	// What the walk gives every text display of a text element: background brush, popup
	// template and placeholder.
	void applyTextDisplaySettings(FViewNode* node, UView* view, IController* controller);
	// Replaces a collapsible root view by its only child (the caller's reference moves to it).
	static UView* collapseSingleChildContainer(UView* view);
	static void assignDefaultTipExID(UView* view, FViewNode* node);
	// The structural elements of the walk.
	void createFrameView(UView* parent, FTagNode* node, IController* controller);
	void createScrollView(UView* parent, FTagNode* node, IController* controller);
	void createSeparatedViews(UView* parent, FTagNode* node, IController* controller);
	void expandForLoop(UView* parent, FTagNode* node, IController* controller);
	void expandMutable(UView* parent, FTagNode* node, IController* controller);
	// The node's children, or those of the template its "child" names in a grouped container.
	void createGroupedTemplateRodarid(UView* parent, FTagNode* node, IController* controller);

	// What view creation refused (runaway templates, loops and trees), oldest first; also
	// written to the "skin" log channel.
	const std::vector<std::string>& getCreationLog() const { return creationLog; }
	void clearCreationLog() { creationLog.clear(); }
	// Views that build their content after creation count their nested builds process-wide;
	// a build deeper than kMaxTemplateNesting is refused and logged. The scope answers whether
	// it may build.
	class ContentBuildScope
	{
	public:
		ContentBuildScope(UIWizard* wizard, const char8* templateName);
		~ContentBuildScope();
		ContentBuildScope(const ContentBuildScope&) = delete;
		ContentBuildScope& operator=(const ContentBuildScope&) = delete;
		bool mayBuild() const { return allowed; }
		static int32 getDepth();

	private:
		bool allowed = false;
	};

private:
	friend class CreationScope;
	friend class TemplateExpansion;
	void logCreation(const std::string& message);
	// Counts a view about to be made or a loop pass; false once the creation's budget is spent.
	bool takeViewBudget();
	bool takeLoopPass();
	// Logs once when it first answers true.
	bool isCreationSpent();

	std::vector<const FTagNode*> expandingTemplates;
	int32 creationDepth = 0;
	int64 viewsMade = 0;
	int64 loopPasses = 0;
	bool budgetLogged = false;
	std::vector<std::string> creationLog;

private:
	void adoptDescription(UIDescription* newDescription, bool prepare);
	void detachDependents();
	bool parseInto(class UIParser& parser, UIDescription*& result, bool createMissing);

	UIDescription* description = nullptr;
	String errorText;
	String errorPosition;
	std::vector<UIWizardVariable*> variables;
	std::string scratch;
	std::vector<ISkinDependent*> dependents;
	// Elements read so far along the include chain of the load in progress.
	int32 nodesLoaded = 0;
	// Raised while notifyDependents walks, so that removals only mark their entry.
	int32 notifying = 0;
	std::vector<std::string> symbols;
};

} // namespace Quillmark
