/*
 * Loads skins into a description, swaps it in for the current one, and answers the conditions,
 * variables, colours and values that are needed to build views from it. Loading from a path, an
 * archive stream or a reload runs through loadDescription, which parses one file and merges its
 * includes recursively; adoptDescription then replaces the old description. The wizard stack, the
 * controller stack, the creators and the scheme registry are static and shared between wizards,
 * while variables, symbols and dependents belong to one wizard. Pushes and pops have to pair up,
 * which the scope classes do in their destructors.
 */
#include "gui/skin/UIWizard.h"

#include "archive/FResourceArchive.h"
#include "base/FMessage.h"
#include "base/ToUtf8String.h"
#include "files/FFileSystem.h"
#include "graphics/painters/PainterDirectory.h"
#include "graphics/painters/PainterRegistry.h"
#include "components/Translator.h"
#include "core/AlertDialog.h"
#include "files/FNPath.h"
#include "files/FStream.h"
#include "files/FVFileSystem.h"
#include "base/values/Value.h"
#include "gui/skin/GuiValues.h"
#include "gui/skin/IController.h"
#include "gui/skin/SkinScheme.h"
#include "gui/skin/SplitString.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIParser.h"
#include "gui/view/UScheme.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sys/stat.h>
#include <unordered_map>

namespace Quillmark {

uint32 UIWizard::skinLoadOptions = 0x1D;

namespace {

// Substituted texts never grow beyond this.
constexpr size_t kMaxSubstitutedLength = 64 * 1024;

std::vector<UIWizard*>& wizardStack()
{
	static std::vector<UIWizard*> stack;
	return stack;
}

std::vector<IController*>& controllerStack()
{
	static std::vector<IController*> stack;
	return stack;
}

UIWizard*& sharedWizard()
{
	static UIWizard* wizard = nullptr;
	return wizard;
}

std::unordered_map<std::string, UIWizard::ViewCreator>& viewCreators()
{
	static std::unordered_map<std::string, UIWizard::ViewCreator> map;
	return map;
}

std::unordered_map<std::string, UIWizard::ViewCreator>& controlCreators()
{
	static std::unordered_map<std::string, UIWizard::ViewCreator> map;
	return map;
}

// Never destroyed: schemes that live in static storage take themselves out of it when the
// process ends, which may be after a static list would have gone.
std::vector<std::pair<std::string, UScheme*>>& schemeRegistry()
{
	static auto* list = new std::vector<std::pair<std::string, UScheme*>>;
	return *list;
}

bool registerCreator(std::unordered_map<std::string, UIWizard::ViewCreator>& map, const char8* name,
                     UIWizard::ViewCreator creator)
{
	// True means that the name was new. A name already present gets the new creator as well, but
	// the answer is false.
	auto result = map.insert_or_assign(name ? name : "", creator);
	return result.second;
}

UIWizard::ViewCreator findCreator(std::unordered_map<std::string, UIWizard::ViewCreator>& map, const char8* name)
{
	auto found = map.find(name ? name : "");
	return found == map.end() ? nullptr : found->second;
}

bool hasExtension(const std::string& path, const char8* extension)
{
	size_t dot = path.rfind('.');
	size_t slash = path.rfind('/');
	// A dot in front of the last slash belongs to a folder, so "a.b/skin" has no extension.
	if(dot == std::string::npos || (slash != std::string::npos && dot < slash))
		return false;
	std::string found = path.substr(dot + 1);
	if(found.size() != std::strlen(extension))
		return false;
	// Only the path's letters are lowered, so the extension must be passed in lower case:
	// "Skin.XML" matches "xml".
	for(size_t i = 0; i < found.size(); i++)
		if(std::tolower(static_cast<unsigned char>(found[i])) != extension[i])
			return false;
	return true;
}

String text16(const std::string& utf8)
{
	return String(utf8.c_str(), kCP_UTF8, -1, true);
}

void resetMainScheme()
{
	UScheme::getDefault()->resetToDefaults();
}

FStream* streamOf(FUnknown* object)
{
	if(!object)
		return nullptr;
	FObject* found = objectCast(object, FStream::kClassName);
	return found ? static_cast<FStream*>(found) : nullptr;
}

} // namespace

// ---- skin dependents ----------------------------------------------------------------------

ISkinDependent::ISkinDependent()
{
	// A dependent joins the shared wizard, which is created if need be, even while an alternate
	// wizard is on top of the stack.
	wizard = UIWizard::getInstance();
	wizard->registerSkinDependent(this);
}

ISkinDependent::~ISkinDependent()
{
	if(wizard)
		wizard->unregisterSkinDependent(this);
}

// ---- variables ----------------------------------------------------------------------------

WizardVariableMomento::~WizardVariableMomento()
{
	for(UIWizardVariable* variable : variables)
		variable->release();
}

WizardVariableScope::WizardVariableScope(WizardVariableMomento* momento) : momento(momento)
{
	if(!momento || !momento->getWizard() || momento->size() == 0)
		return;
	// The pushes are counted so that the destructor pops just as many, and none for an empty
	// momento. The momento is not held by a reference here and has to outlive the scope.
	for(int32 i = 0; i < momento->size(); i++)
	{
		momento->getWizard()->pushVariable(momento->get(i));
		pushed++;
	}
}

WizardVariableScope::~WizardVariableScope()
{
	for(int32 i = 0; i < pushed; i++)
		momento->getWizard()->popVariable();
}

// ---- scheme registry ----------------------------------------------------------------------

void USchemeClass::registerScheme(const char8* name, UScheme* scheme)
{
	// The pointer is stored uncounted, so a scheme must be unregistered before it goes away. Names
	// may repeat: the earliest entry is found, and a later one shows once the earlier is removed.
	schemeRegistry().emplace_back(name ? name : "", scheme);
}

void USchemeClass::unregisterScheme(UScheme* scheme)
{
	auto& list = schemeRegistry();
	std::erase_if(list, [scheme](const auto& entry) { return entry.second == scheme; });
}

UScheme* USchemeClass::findRegisteredScheme(const char8* name)
{
	if(!name)
		return nullptr;
	for(const auto& entry : schemeRegistry())
		if(entry.first == name)
			return entry.second;
	return nullptr;
}

// ---- scopes ---------------------------------------------------------------------------------

UIWizard::AlternateWizard::AlternateWizard(UIWizard* wizard, int32 owned) : wizard(wizard), owned(owned)
{
	if(wizard)
		wizardStack().push_back(wizard);
}

UIWizard::AlternateWizard::~AlternateWizard()
{
	if(!wizard)
		return;
	// Its own entry: a wizard destroyed meanwhile has left the stack already.
	auto& stack = wizardStack();
	// Searching from the back takes the innermost entry when the same wizard was pushed twice. The
	// base of the next reverse iterator is the forward iterator to the element found, which is
	// what erase needs.
	auto found = std::find(stack.rbegin(), stack.rend(), wizard);
	if(found != stack.rend())
		stack.erase(std::next(found).base());
	// Only the value 1 makes this scope drop a reference, and it does so last, when its entry is
	// off the stack.
	if(owned == 1)
		wizard->release();
}

UIWizard::NodeNameSubstitution::NodeNameSubstitution(UIWizard* wizard, FTagNode* node) : node(node)
{
	if(!node)
		return;
	// The node stays in the tree and is used again, so its name must come back. Otherwise the
	// first substitution would stick, and a later build with other variable values would find
	// nothing to replace.
	saved = node->getName();
	if(wizard)
	{
		std::string copy = saved;
		node->setName(wizard->substituteVariables(copy.c_str(), false));
	}
}

UIWizard::NodeNameSubstitution::~NodeNameSubstitution()
{
	if(node)
		node->setName(saved.c_str());
}

UIWizard::ScopedVariable::ScopedVariable(UIWizard* wizard, const char8* name, const char16* value) : wizard(wizard)
{
	if(!wizard)
		return;
	CmVariant text;
	text.setString16(value ? value : u"", true);
	auto* variable = new UIWizardVariable(name, text);
	wizard->pushVariable(variable);
	// pushVariable has taken a reference, so this drops the creating one and leaves the variable
	// to the stack.
	variable->release();
}

UIWizard::ScopedVariable::~ScopedVariable()
{
	// This pops whatever is on top, so scopes have to end in the reverse order of their start,
	// with nothing pushed inside them left over.
	if(wizard)
		wizard->popVariable();
}

// ---- instance -------------------------------------------------------------------------------

UIWizard::UIWizard(const UIWizard& other)
: CmObject(other), description(other.description), errorText(other.errorText), errorPosition(other.errorPosition),
  variables(other.variables), scratch(other.scratch), symbols(other.symbols)
{
	// The copy shares the description and the variables by reference. Dependents are not copied:
	// they stay with the wizard they registered with, and only that one notifies them.
	if(description)
		description->addRef();
	for(UIWizardVariable* variable : variables)
		variable->addRef();
}

void UIWizard::detachDependents()
{
	// Swapping first means the member list is already empty if a dependent unregisters while it is
	// being detached.
	std::vector<ISkinDependent*> detached;
	detached.swap(dependents);
	for(ISkinDependent* dependent : detached)
		if(dependent)
			dependent->detachFromWizard();
}

UIWizard::~UIWizard()
{
	detachDependents();
	if(description)
		description->release();
	for(UIWizardVariable* variable : variables)
		variable->release();
	// The shared slot and the stack hold plain pointers. One left behind would let getInstance or
	// getCurrentWizard answer a destroyed wizard.
	if(sharedWizard() == this)
		sharedWizard() = nullptr;
	auto& stack = wizardStack();
	stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

UIWizard* UIWizard::getInstance()
{
	UIWizard*& shared = sharedWizard();
	if(!shared)
	{
		shared = new UIWizard;
		// The shared wizard goes to the bottom, so an alternate wizard already on the stack stays
		// the current one.
		wizardStack().insert(wizardStack().begin(), shared);
	}
	return shared;
}

void UIWizard::deleteInstance()
{
	UIWizard*& shared = sharedWizard();
	UIWizard* wizard = shared;
	if(!wizard)
		return;
	// Cleared before the release, so that getInstance makes a new wizard from here on, even if
	// others still hold this one.
	shared = nullptr;
	auto& stack = wizardStack();
	stack.erase(std::remove(stack.begin(), stack.end(), wizard), stack.end());
	// Whoever still holds the wizard keeps an object that no dependent relies on any more.
	wizard->detachDependents();
	wizard->release();
}

UIWizard* UIWizard::getCurrentWizard()
{
	auto& stack = wizardStack();
	return stack.empty() ? nullptr : stack.back();
}

UIWizard* UIWizard::getActiveWizard()
{
	// getCurrentWizard answers null for an empty stack; this falls back to the shared wizard and
	// creates it when needed.
	UIWizard* current = getCurrentWizard();
	return current ? current : getInstance();
}

int32 UIWizard::notify(FMessage* message)
{
	if(message && message->getName() && std::strcmp(message->getName(), "ReloadDescription") == 0)
	{
		reloadDescription();
		// The message counts as handled even when the reload did not succeed.
		return 1;
	}
	return 0;
}

UIDescription* UIWizard::getDescription()
{
	if(!description)
		description = new UIDescription;
	return description;
}

void UIWizard::setDescription(UIDescription* newDescription)
{
	adoptDescription(newDescription, true);
}

void UIWizard::adoptDescription(UIDescription* newDescription, bool prepare)
{
	// The reference is taken before the old description is released, so adopting the one already
	// held keeps it alive.
	if(newDescription)
		newDescription->addRef();
	if(description)
		description->release();
	description = newDescription;
	if(prepare && description)
	{
		description->registerPresets();
		description->loadCursors();
		description->loadIconFonts();
	}
}

// ---- loading --------------------------------------------------------------------------------

FVFileSystem* UIWizard::locateSkinFile(const std::string& path, FPath& skinPath, String* error)
{
	FResourceArchive::registerType();
	struct stat info;
	if(path.empty() || ::stat(path.c_str(), &info) != 0)
	{
		if(error)
		{
			error->assign("Skin file \n\n'");
			error->append(text16(path)).append("'\n\nnot found");
		}
		return nullptr;
	}
	FVFileSystem* fileSystem = nullptr;
	if(S_ISREG(info.st_mode) && hasExtension(path, "xml"))
	{
		size_t slash = path.rfind('/');
		// "skin.xml" gives the folder ".", "/skin.xml" gives "/", and "a/b/skin.xml" gives "a/b".
		// That folder becomes the root of the file system, so the skin path holds just the file
		// name.
		std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
		std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
		skinPath = FPath(text16(file).text16(), u"/", FPath::kFile);
		FNPath root(folder, FPath::kFolder);
		fileSystem = new FVFileSystem(&root, true);
	}
	else if(S_ISREG(info.st_mode) && hasExtension(path, "vqa"))
	{
		// An archive is a file system by itself, and its main file is expected under this fixed
		// name at the top.
		skinPath = FPath(u"skin.xml", u"/", FPath::kFile);
		FNPath archive(path, FPath::kFile);
		fileSystem = new FVFileSystem(&archive, true);
	}
	else
		return nullptr;
	if(fileSystem->isValid())
		return fileSystem;
	fileSystem->release();
	if(error)
	{
		const char16* text = u"Invalid Skin File!";
		if(Translator* translator = Translator::instance())
			if(const char16* translated = translator->translate16(text))
				text = translated;
		error->assign(text);
	}
	return nullptr;
}

bool UIWizard::parseInto(UIParser& parser, UIDescription*& result, bool createMissing)
{
	// Passing this wizard as user data lets its symbols and variables decide the elements'
	// conditions. Success empties the error text and position, which loadDescription relies on
	// when an include gives nothing.
	bool ok = parser.parse(this);
	result = ok ? parser.takeDescription(createMissing) : nullptr;
	errorText = ok ? String("") : parser.getErrorMessage();
	if(ok)
		errorPosition.assign("");
	else
		parser.getErrorLine(errorPosition);
	return ok;
}

UIDescription* UIWizard::loadDescription(FFileSystem* fileSystem, const FPath& skinPath, int32 depth)
{
	// The depth limit also ends a skin that includes itself. No error text is set here; the level
	// above supplies one.
	if(depth > kMaxIncludeDepth || !fileSystem)
		return nullptr;
	FPath path(skinPath);
	FStream* stream = fileSystem->openFile(&path, FFileSystem::kModeRead, nullptr);
	if(!stream)
	{
		errorText.assign("Skin file could not be opened: ");
		errorText.append(text16(path.getText8()));
		errorPosition.assign("");
		return nullptr;
	}
	// This runs once the file is open, so a skin that cannot be opened leaves the main scheme as
	// it was. Includes do not reset it, since their depth is above 0.
	if(depth == 0 && (skinLoadOptions & kResetSchemeOnLoad))
		resetMainScheme();

	if(depth == 0)
		nodesLoaded = 0;
	UIParser parser(stream, fileSystem);
	// The bound on elements holds for a skin with all its includes.
	parser.setNodeBudget(UIParser::kMaxNodes - nodesLoaded);
	UIDescription* result = nullptr;
	bool ok = parseInto(parser, result, false);
	nodesLoaded += parser.getNodeCount();
	fileSystem->closeFile(stream);
	if(!ok)
		return nullptr;
	// The description takes a reference to the file system, which is why loadSkin can release its
	// own right after loading.
	result->setFileSystem(fileSystem, skinPath);

	if(skinLoadOptions & kFollowIncludes)
	{
		std::vector<UIDescription::IncludePath> includes;
		result->getIncludes(includes);
		for(const auto& include : includes)
		{
			// A relative folder is joined to the folder of the including file: "parts/" in a file
			// whose folder is "/skins/" gives "/skins/parts/". A folder starting with "/" is used
			// as it stands.
			std::string folder = include.folder;
			if(!folder.empty() && folder[0] != '/')
				folder = toUtf8String(skinPath.getFolder()) + folder;
			if(folder.empty())
				folder = "/";
			FPath includePath(text16(include.file).text16(), text16(folder).text16(), FPath::kFile);
			UIDescription* included = loadDescription(fileSystem, includePath, depth + 1);
			if(!included)
			{
				// A message from a deeper file is kept, since it tells the actual cause. The text
				// is still empty when the depth limit stopped the include, because the last parse
				// had succeeded.
				if(errorText.isEmpty())
				{
					errorText.assign("Skin include could not be loaded: ");
					errorText.append(text16(folder + include.file));
				}
				result->release();
				return nullptr;
			}
			result->merge(*included);
			included->release();
		}
	}
	if(depth == 0)
		result->createMissingSections();
	return result;
}

bool UIWizard::loadSkin(const std::string& path)
{
	FPath skinPath;
	FVFileSystem* fileSystem = locateSkinFile(path, skinPath, &errorText);
	if(!fileSystem)
		return false;
	UIDescription* loaded = loadDescription(fileSystem, skinPath, 0);
	fileSystem->release();
	if(!loaded)
		return false;
	adoptDescription(loaded, true);
	loaded->release();
	return true;
}

bool UIWizard::parseDescription(const char8* text)
{
	if(!text)
		return false;
	UIParser parser(text, -1);
	UIDescription* result = nullptr;
	if(!parseInto(parser, result, true))
		return false;
	// With a description held, the parsed entries move into it and result is left with emptied
	// sections; otherwise result itself is adopted. Both ways the release below drops only the
	// reference that came from the parser.
	if(description)
		description->merge(*result);
	else
		adoptDescription(result, false);
	result->release();
	return true;
}

bool UIWizard::loadFromStream(FUnknown* streamObject, bool merge)
{
	FStream* stream = streamOf(streamObject);
	if(!stream)
		return false;
	if(!merge && (skinLoadOptions & kResetSchemeOnLoad))
		resetMainScheme();
	UIParser parser(stream, nullptr);
	UIDescription* result = nullptr;
	if(!parseInto(parser, result, merge))
		return false;
	// A merge with no description to merge into falls back to adopting the result, without the
	// preparation steps.
	if(merge && description)
		description->merge(*result);
	else
		adoptDescription(result, !merge);
	result->release();
	return true;
}

bool UIWizard::loadFromArchiveStream(FUnknown* streamObject)
{
	FStream* stream = streamOf(streamObject);
	if(!stream)
		return false;
	auto* archive = new FResourceArchive(stream);
	bool adopted = false;
	if(archive->readDirectory())
	{
		FPath skinPath(u"skin.xml", u"/", FPath::kFile);
		if(UIDescription* loaded = loadDescription(archive, skinPath, 0))
		{
			adoptDescription(loaded, true);
			loaded->release();
			adopted = true;
		}
	}
	// An adopted description holds the archive as its file system, so its pictures can still be
	// read after this release.
	archive->release();
	return adopted;
}

bool UIWizard::reloadDescription()
{
	if(!description || !description->getFileSystem())
		return false;
	// The painters are read again with the description; the ones still held keep their pictures
	// until the dependents hear of the reload.
	Painters::clearImageCache();
	Painters::clearPainters();
	Painters::clearEffects();
	FFileSystem* fileSystem = description->getFileSystem();
	// The file system and the path come from the old description, which is replaced only once the
	// new one has loaded. After a failed load it is still the current one.
	fileSystem->addRef();
	FPath skinPath(description->getSkinPath());
	UIDescription* loaded = loadDescription(fileSystem, skinPath, 0);
	fileSystem->release();
	if(!loaded)
		return false;
	adoptDescription(loaded, true);
	loaded->release();
	// Tested first because getSchemeNode would create the missing section. The scheme is applied
	// before the dependents are told, so that they find the new colours in place.
	if(description->hasSchemeDefinitions())
		applySkinScheme(*UScheme::getDefault(), *description->getSchemeNode());
	notifyDependents();
	return true;
}

void UIWizard::registerSkinDependent(ISkinDependent* dependent)
{
	if(dependent)
		dependents.push_back(dependent);
}

void UIWizard::unregisterSkinDependent(ISkinDependent* dependent)
{
	auto found = std::find(dependents.begin(), dependents.end(), dependent);
	if(found == dependents.end())
		return;
	// While the list is walked the entry only goes blank, so that indices stay valid.
	if(notifying > 0)
		*found = nullptr;
	else
		dependents.erase(found);
}

int32 UIWizard::countSkinDependents() const
{
	// Entries blanked during a notification are null and do not count.
	return static_cast<int32>(std::count_if(dependents.begin(), dependents.end(), [](ISkinDependent* d) { return d; }));
}

void UIWizard::notifyDependents()
{
	// A counter rather than a flag, because skinChanged may start another notification. Only the
	// outermost call removes the blank entries, when no loop depends on the indices any more.
	notifying++;
	// Dependents registered meanwhile are told as well; removed ones are passed over.
	for(size_t i = 0; i < dependents.size(); i++)
		if(ISkinDependent* dependent = dependents[i])
			dependent->skinChanged();
	if(--notifying == 0)
		dependents.erase(std::remove(dependents.begin(), dependents.end(), nullptr), dependents.end());
}

void UIWizard::reportValidationErrors()
{
	String message(u"Skin validation failed: ");
	message.append(errorText).append(u"\n").append(errorPosition);
	Alert::Configuration configuration;
	configuration.kind = Alert::kCritical;
	configuration.message = message.text16();
	if(Alert::IDialog* dialog = Alert::getDialog())
		dialog->run(configuration);
}

// ---- symbols and conditions -----------------------------------------------------------------

void UIWizard::defineSymbol(const char8* symbol)
{
	if(symbol && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end())
		symbols.emplace_back(symbol);
}

void UIWizard::undefineSymbol(const char8* symbol)
{
	if(!symbol)
		return;
	auto found = std::find(symbols.begin(), symbols.end(), symbol);
	if(found != symbols.end())
		symbols.erase(found);
}

void UIWizard::clearSymbols()
{
	symbols.clear();
}

bool UIWizard::isSymbolDefined(const char8* symbol) const
{
	if(!symbol)
		return false;
	// This symbol holds without being defined, so undefineSymbol and clearSymbols do not affect
	// it.
	if(std::strcmp(symbol, "MAC") == 0)
		return true;
	return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

// Words are separated by white space and applied from left to right without precedence. With A
// true and B and C false, "A OR B AND C" means (A OR B) AND C and gives false. A condition without
// operands gives false.
bool UIWizard::evaluateCondition(const char8* condition, IController* controller)
{
	if(!condition)
		return false;
	enum Operator
	{
		kNone,
		kAnd,
		kOr,
		kXor
	};
	bool result = false;
	bool seenOperand = false;
	bool negate = false;
	Operator pending = kNone;
	const char8* cursor = condition;
	while(*cursor)
	{
		while(*cursor && std::isspace(static_cast<unsigned char>(*cursor)))
			cursor++;
		const char8* start = cursor;
		while(*cursor && !std::isspace(static_cast<unsigned char>(*cursor)))
			cursor++;
		if(cursor == start)
			break;
		std::string word(start, cursor);
		if(word == "NOT")
			negate = !negate;
		else if(word == "AND")
			pending = kAnd;
		else if(word == "OR")
			pending = kOr;
		else if(word == "XOR")
			pending = kXor;
		else
		{
			std::string operand = substituteVariables(word.c_str(), false);
			bool truth = (controller && checkControllerCondition(controller, operand.c_str())) ||
			             isSymbolDefined(operand.c_str());
			truth = truth != negate;
			// The first operand sets the result whatever operator stands before it.
			switch(seenOperand ? pending : kNone)
			{
			case kNone:
				result = truth;
				break;
			case kAnd:
				result = result && truth;
				break;
			case kOr:
				result = result || truth;
				break;
			case kXor:
				result = result != truth;
				break;
			}
			// NOT reaches only the next operand, and a doubled NOT cancels out. As the operator is
			// cleared too, a second operand without one, as in "A B", replaces the result.
			negate = false;
			pending = kNone;
			seenOperand = true;
		}
	}
	return result;
}

bool UIWizard::checkControllerCondition(IController* controller, const char8* name)
{
	if(!controller || !name)
		return false;
	if(!std::strchr(name, '/'))
		return controller->getFlag(name);
	// "mixer/channel/mute" finds the controller "mixer", from there "channel", and asks that one
	// for the flag "mute". A step that finds no controller makes the answer false.
	std::vector<std::string> pieces = splitString(name, '/', true);
	if(pieces.empty())
		return false;
	IController* current = controller;
	for(size_t i = 0; i + 1 < pieces.size(); i++)
	{
		current = findControllerByPath(current, pieces[i].c_str());
		if(!current)
			return false;
	}
	return current->getFlag(pieces.back().c_str());
}

// ---- variables ------------------------------------------------------------------------------

void UIWizard::pushVariable(UIWizardVariable* variable)
{
	if(!variable)
		return;
	variable->addRef();
	variables.push_back(variable);
}

void UIWizard::popVariable()
{
	if(variables.empty())
		return;
	variables.back()->release();
	variables.pop_back();
}

// The answer is either the text itself, when there is nothing to substitute, or the scratch
// buffer, which the next substitution overwrites. Callers that need it longer copy it first, as
// evaluateCondition does.
const char8* UIWizard::substituteVariables(const char8* text, bool translate)
{
	if(!text || !*text || variables.empty())
		return text;
	std::string result(text);
	// The newest variable goes first, so it takes the occurrences before an older one of the same
	// name sees them. Older variables also reach into its value: with $B = "3" pushed first and $A
	// = "$B" second, "$A" becomes "$B" and then "3".
	for(auto it = variables.rbegin(); it != variables.rend(); ++it)
	{
		UIWizardVariable* variable = *it;
		if(variable->name.empty())
			continue;
		String valueText;
		std::string value;
		if(variable->value.toString(valueText))
		{
			if(translate)
				if(Translator* translator = Translator::instance())
				{
					String wide(valueText);
					wide.toWideString();
					if(const char16* translated = translator->translate16(wide.text16()))
						valueText.assign(translated);
				}
			value = toUtf8String(valueText);
		}
		// Searching on behind the inserted value keeps a value that holds its own name from
		// being substituted again and again.
		size_t position = result.find(variable->name);
		for(size_t replaced = 0; position != std::string::npos; replaced++)
		{
			// The length is tested before replacing, so a replacement cannot push the text past
			// the limit. The count ends runs that keep forming the name again without growing.
			if(result.size() - variable->name.size() + value.size() > kMaxSubstitutedLength ||
			   replaced >= kMaxSubstitutedLength)
				break;
			result.replace(position, variable->name.size(), value);
			bool holdsOwnName = value.find(variable->name) != std::string::npos;
			// A value without the name restarts the search at 0, because the joined ends can form
			// the name again: with the name "ab" and an empty value, "aabb" becomes "ab" and then
			// an empty text.
			position = result.find(variable->name, holdsOwnName ? position + value.size() : 0);
		}
	}
	// Still needed for a text that was over the limit before any replacement.
	if(result.size() > kMaxSubstitutedLength)
		result.resize(kMaxSubstitutedLength);
	scratch = std::move(result);
	return scratch.c_str();
}

WizardVariableMomento* UIWizard::saveVariables()
{
	// The momento gets copies of the variables, so a WizardVariableScope can push them again after
	// this wizard's stack has been popped.
	auto* momento = new WizardVariableMomento(this);
	for(auto it = variables.rbegin(); it != variables.rend(); ++it)
		momento->append(new UIWizardVariable(**it));
	return momento;
}

bool UIWizard::collectNodes(FTagNode* node, IController* controller, std::vector<FTagNode*>& out)
{
	if(!node)
		return !out.empty();
	for(FTagNode* child : node->getChildren())
	{
		if(child->getKind() == kSkinVariant)
		{
			// A variant's name is its condition. One that holds is not listed itself, but its
			// children are; one that does not hold drops out with everything below it.
			if(!evaluateCondition(child->getName(), controller))
				continue;
		}
		else
			out.push_back(child);
		// Listed nodes are descended into as well, so out becomes a flat list with parents ahead
		// of their children.
		if(child->countChildren() > 0)
			collectNodes(child, controller, out);
	}
	// Entries that were in out before the call also make this true.
	return !out.empty();
}

// ---- registries and look-ups ----------------------------------------------------------------

bool UIWizard::registerViewCreator(const char8* name, ViewCreator creator)
{
	return registerCreator(viewCreators(), name, creator);
}

bool UIWizard::registerControlCreator(const char8* name, ViewCreator creator)
{
	return registerCreator(controlCreators(), name, creator);
}

bool UIWizard::hasViewCreator(const char8* name)
{
	return findCreator(viewCreators(), name) != nullptr;
}

bool UIWizard::hasControlCreator(const char8* name)
{
	return findCreator(controlCreators(), name) != nullptr;
}

UIWizard::ViewCreator UIWizard::findViewCreator(const char8* name)
{
	return findCreator(viewCreators(), name);
}

UIWizard::ViewCreator UIWizard::findControlCreator(const char8* name)
{
	return findCreator(controlCreators(), name);
}

UScheme* UIWizard::findScheme(const char8* name)
{
	if(!name || !*name)
		return nullptr;
	// Registered schemes come first, so one registered as "main" is answered instead of the
	// default scheme.
	if(UScheme* scheme = USchemeClass::findRegisteredScheme(name))
		return scheme;
	if(std::strcmp(name, "main") == 0)
		return UScheme::getDefault();
	return nullptr;
}

bool UIWizard::resolveColor(const char8* text, GTK::Color& color)
{
	if(!text)
		return false;
	std::string substituted = substituteVariables(text, false);
	GTK::Color parsed;
	// A literal colour wins over any name. After it come the indexed colours of the current
	// scheme, and last the scheme's named colours.
	if(GTK::Color::fromString(substituted.c_str(), parsed))
	{
		color = parsed;
		return true;
	}
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	int32 index = UScheme::findColorIndex(substituted.c_str());
	if(index >= 0)
	{
		color = scheme->getColor(index).getColor();
		return true;
	}
	return scheme->findNamedColor(substituted.c_str(), color);
}

bool UIWizard::getColor(const char8* name, GTK::Color& color, const GTK::Color& fallback)
{
	GTK::Color found;
	found.alpha = 0xFF00;
	// The skin's colours come before literals here, the other way round from resolveColor, and
	// they are read from the shared wizard's description. When both fail, color still receives the
	// fallback although the answer is false.
	if(name && getInstance()->getDescription()->findColor(name, found))
	{
		color = found;
		return true;
	}
	if(name && GTK::Color::fromString(name, found))
	{
		color = found;
		return true;
	}
	color = fallback;
	return false;
}

UColor UIWizard::getColor(const char8* name, const GTK::Color& fallback)
{
	GTK::Color color;
	getColor(name, color, fallback);
	return UColor(color);
}

Binding::Value* UIWizard::findIntValue(const char8* name, IController* controller)
{
	if(!name || !*name)
		return nullptr;
	std::string substituted = substituteVariables(name, false);
	if(Binding::Value* value = GuiValues::getInstance()->takeValue(substituted.c_str(), controller))
		return value;
	return resolveValue(controller, substituted.c_str());
}

Binding::Value* UIWizard::resolveValue(IController* controller, const char8* name)
{
	if(!name)
		return nullptr;
	std::string text(name);
	size_t up = text.find("../");
	if(up != std::string::npos)
	{
		// One "../" goes one controller outward. With A below B on the stack, "../../gain" becomes
		// "../gain" for B and then, with B taken off, "gain" for A; both are pushed back on the
		// way out. With an empty stack the given controller is asked.
		text.erase(up, 3);
		auto& stack = controllerStack();
		if(!stack.empty())
		{
			IController* outer = stack.back();
			stack.pop_back();
			Binding::Value* value = resolveValue(outer, text.c_str());
			stack.push_back(outer);
			return value;
		}
		return resolveValue(controller, text.c_str());
	}
	if(!controller)
		return nullptr;
	Binding::Value* value = findValueByPath(controller, text.c_str());
	if(!value)
		value = controller->getValue(text.c_str());
	// The caller receives a counted reference and has to release it. findValueByPath adds none, so
	// both sources are counted here in one place.
	if(value)
		value->addRef();
	return value;
}

Binding::Value* UIWizard::findValueByPath(IController* controller, const char8* name)
{
	if(!controller || !name || !std::strchr(name, '/'))
		return nullptr;
	std::vector<std::string> pieces = splitString(name, '/', true);
	if(pieces.empty() || pieces.back().empty())
		return nullptr;
	IController* current = controller;
	for(size_t i = 0; i + 1 < pieces.size(); i++)
	{
		current = findControllerByPath(current, pieces[i].c_str());
		if(!current)
			return nullptr;
	}
	return current->getValue(pieces.back().c_str());
}

IController* UIWizard::findControllerByPath(IController* controller, const char8* name)
{
	if(!controller || !name)
		return nullptr;
	auto step = [](IController* from, const char8* piece) -> IController* {
		FUnknown* object = from->getObject(piece);
		if(!object)
			return nullptr;
		IController* next = nullptr;
		if(object->queryInterface(IController::iid, reinterpret_cast<void**>(&next)) != ResultOk || !next)
			return nullptr;
		// The object stays held by the controller that published it.
		next->release();
		return next;
	};
	// Both forms end in null as soon as a piece names no object, or an object that is not a
	// controller.
	if(!std::strchr(name, '/'))
		return step(controller, name);
	IController* current = controller;
	for(const std::string& piece : splitString(name, '/', false))
	{
		current = step(current, piece.c_str());
		if(!current)
			return nullptr;
	}
	return current;
}

// The stack stores the pointer uncounted, so the controller has to stay alive until it is popped.
// Paths with "../" start from the top entry.
void UIWizard::pushController(IController* controller)
{
	controllerStack().push_back(controller);
}

void UIWizard::popController()
{
	if(!controllerStack().empty())
		controllerStack().pop_back();
}

IController* UIWizard::getTopController()
{
	return controllerStack().empty() ? nullptr : controllerStack().back();
}

} // namespace Quillmark
