// View creation from the skin: templates, the walk over a template's nodes, the view factory and
// the structural elements that steer the walk.

#include "gui/skin/UIWizard.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/ToUtf8String.h"
#include "core/Logging.h"
#include "graphics/UBitmap.h"
#include "graphics/UBitmapCollection.h"
#include "graphics/UCursor.h"
#include "gui/UAnimation.h"
#include "base/values/Value.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UHelpButton.h"
#include "gui/app/ULinkView.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/LocaleCache.h"
#include "gui/controls/RadioGroup.h"
#include "gui/controls/UHoverPad.h"
#include "gui/controls/UContainer.h"
#include "gui/controls/PopupTemplate.h"
#include "gui/controls/URationalValueBox.h"
#include "gui/controls/USeparatorView.h"
#include "graphics/UFilmStrip.h"
#include "gui/controls/UBitmapSlider.h"
#include "gui/controls/UMultiHandleBitmapSlider.h"
#include "gui/controls/URadioGroup.h"
#include "gui/controls/URibbonSlider.h"
#include "gui/controls/URadioGroupControl.h"
#include "gui/controls/URangeSliderView.h"
#include "gui/controls/UScrollDisplay.h"
#include "gui/controls/USlider.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/controls/UTipEx.h"
#include "base/values/IntValue.h"
#include "gui/values/StringListValue.h"
#include "base/values/StringValue.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/UTextView.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/controls/UValueBox.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/menus/UPopupOverlayGadget.h"
#include "gui/controls/UBlinkSwitch.h"
#include "gui/controls/UIconSwitch.h"
#include "gui/controls/USwitch.h"
#include "gui/controls/UTransparentButton.h"
#include "gui/dialogs/UPathSelectorView.h"
#include "gui/views/UBitmapDisplay.h"
#include "gui/views/UBitmapScrollBar.h"
#include "gui/views/UBitmapTextDisplay.h"
#include "gui/views/UBmpTextButton.h"
#include "gui/views/UDrawnScale.h"
#include "gui/views/UFrame.h"
#include "gui/lists/UColumnList.h"
#include "gui/lists/UMatrixView.h"
#include "gui/menus/UKeyCommandMemo.h"
#include "gui/skin/FLayoutEnvironment.h"
#include "gui/skin/GuiValues.h"
#include "gui/skin/IController.h"
#include "gui/skin/SplitString.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/skin/UTagList.h"
#include "gui/view/URackView.h"
#include "gui/view/UTexture.h"
#include "gui/view/UViewListView.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UScheme.h"
#include "gui/view/UWordWrapContainer.h"
#include "gui/views/UAlternateView.h"
#include "gui/views/UAnimatedImage.h"
#include "gui/views/UCheckBoxBase.h"
#include "gui/views/UCursorView.h"
#include "gui/views/UExpandView.h"
#include "gui/views/UExtensibleView.h"
#include "gui/views/UImage.h"
#include "gui/views/UAnimatedKnob.h"
#include "gui/views/UBitmapKnob.h"
#include "gui/views/UAlignView.h"
#include "gui/views/UDependentRodaridView.h"
#include "gui/views/UKnob.h"
#include "gui/views/UMultiPane.h"
#include "gui/views/URelativeAttachView.h"
#include "gui/views/URingKnob.h"
#include "gui/values/UColorValue.h"
#include "gui/views/ULabel.h"
#include "gui/views/ULegacyContainer.h"
#include "gui/zones/UWindowComposerView.h"
#include "components/Translator.h"
#include "ui/context/Focusable.h"
#include "ui/layout/IManager.h"
#include "gui/plugview/UMatrixValue.h"
#include "gui/plugview/UPlugMatrixDef.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Quillmark {

// Starts the budget of an outermost creation call.
class CreationScope
{
public:
	// The depth counter lets nested creation calls share one budget. A depth of 0 marks the
	// outermost call, so the counters start afresh. A call made from inside it, such as
	// createChildViews under createTemplateView, finds a depth of 1 or more and goes on spending
	// what is left.
	explicit CreationScope(UIWizard* wizard) : wizard(wizard)
	{
		if(wizard->creationDepth++ == 0)
		{
			wizard->viewsMade = 0;
			wizard->loopPasses = 0;
			// Cleared together with the counters, so that a later outermost call which runs out
			// logs that once too.
			wizard->budgetLogged = false;
		}
	}
	// Runs on early returns as well, which brings the depth back to 0 and gives the next outermost
	// call a fresh budget.
	~CreationScope() { wizard->creationDepth--; }
	// A copy would lower the depth a second time when destroyed, and the outermost call could no
	// longer be told from a nested one.
	CreationScope(const CreationScope&) = delete;
	CreationScope& operator=(const CreationScope&) = delete;

private:
	UIWizard* wizard;
};

// Keeps a template on the wizard's list of templates being expanded, so that a template that
// reaches itself, directly or through others, ends instead of recursing without end.
class TemplateExpansion
{
public:
	// Enters the node unless it is already on the list or the list has kMaxTemplateNesting
	// entries; either refusal is logged and leaves the scope not entered. Nodes are compared by
	// address. A template used twice side by side is no cycle, because the first use has left the
	// list before the second starts. The caller has to ask isEntered() before it builds children.
	TemplateExpansion(UIWizard* wizard, const FTagNode* node) : wizard(wizard)
	{
		auto& stack = wizard->expandingTemplates;
		if(std::find(stack.begin(), stack.end(), node) != stack.end())
			wizard->logCreation(std::string("Template '") + node->getName() + "' includes itself");
		else if(static_cast<int32>(stack.size()) >= UIWizard::kMaxTemplateNesting)
			wizard->logCreation(std::string("Templates nest too deep at '") + node->getName() + "'");
		else
		{
			// The destructor pops one entry without looking at it, so the flag is set exactly
			// where the push happens. These scopes must end in the reverse order of their start,
			// as local variables do.
			stack.push_back(node);
			entered = true;
		}
	}
	~TemplateExpansion()
	{
		// A refused scope pushed nothing. If it popped, it would take away the entry of the
		// template that encloses it, and a cycle through that template would go unnoticed.
		if(entered)
			wizard->expandingTemplates.pop_back();
	}
	TemplateExpansion(const TemplateExpansion&) = delete;
	TemplateExpansion& operator=(const TemplateExpansion&) = delete;

	bool isEntered() const { return entered; }

private:
	UIWizard* wizard;
	bool entered = false;
};

namespace {

// createTemplateView turns bits 0x1, 0x2 and 0x4 into base flags of a new root view.
// "allowStripping" is the one that matters later: it makes the root collapsible, which
// collapseSingleChildContainer asks for. The entry with a null keyword ends the table, as it does
// in the other keyword tables here.
const SkinKeyword viewStyleTable[] = {{"focusController", 0x1},
                                      {"allowStripping", 0x2},
                                      {"alwaysResizeToRodarid", 0x4},
                                      {"strong-focus-navigation", 0x8},
                                      {nullptr, 0}};

// Used for an image's "style" and for a template's "background-style". "animate" sets two bits,
// 0x20 and 0x8, and 0x8 is also the bit of "hrepeatmargin", so a test of 0x8 alone does not tell
// the two apart.
const SkinKeyword imageStyleTable[] = {{"scale", 0x1},         {"hrepeat", 0x2},        {"vrepeat", 0x4},
                                       {"hrepeatmargin", 0x8}, {"vrepeatmargin", 0x10}, {"animate", 0x28},
                                       {"tiledmargin", 0x80},  {"tiledborder", 0x100},  {"hcachescale", 0x200},
                                       {"vcachescale", 0x400}, {"pixelprecise", 0x800}, {"keepaspect", 0x10000},
                                       {nullptr, 0}};

// Read from the data text of an image's "animation-mode" property. "once" has the value 0 and adds
// no bit, so named alone it leaves the mode at 0 and the animation's mode bits are not touched.
const SkinKeyword animationModeTable[] = {{"once", 0},           {"repeat", 1},       {"forward", 0x10},
                                          {"backward", 0x20},    {"interrupt", 0x40}, {"done-draw-disable", 0x100},
                                          {"done-draw-nothing", 0x200}, {nullptr, 0}};

const SkinKeyword progressBarStyleTable[] = {{"border", 1}, {"nodigits", 2}, {"animated", 4}, {nullptr, 0}};
// These flags start at 0x1000 because the "textview" case ORs them with the justification value in
// one int; lower values here could collide with the alignment bits.
const SkinKeyword textViewStyleTable[] = {{"edit", 0x1000}, {"fit-string", 0x2000}, {"auto-size", 0x4000}, {nullptr, 0}};
const SkinKeyword textEditorStyleTable[] = {
    {"border", 1}, {"wordwrap", 2}, {"sync-on-detach", 4}, {"sync-on-focus", 8}, {nullptr, 0}};
// The values must agree with ForLoopStyle below, which expandForLoop tests.
const SkinKeyword forLoopStyleTable[] = {{"failskip", 1}, {"failspace", 2}, {nullptr, 0}};
// createViewItem switches focus off for "no" (1) alone. With "noRemote" (2) present, alone or
// beside "no", it leaves the view's focus setting as it is.
const SkinKeyword focusTable[] = {{"no", 1}, {"noRemote", 2}, {nullptr, 0}};

enum ForLoopStyle : int32
{
	// What a loop does with a pass whose condition fails; with neither flag the loop ends there.
	// expandForLoop tests kFailSkip first, so it wins when a skin names both.
	kFailSkip = 1,
	kFailSpace = 2
};

// Metric indexes that fill a width or height of 0.
enum SchemeMetric : int32
{
	// Unlike the other metrics here, this one fills no width or height: createFrameView takes it
	// as the default margin and spacing of a frame.
	kMetricMargin = 0,
	kMetricButtonHeight = 1,
	kMetricButtonWidth = 2,
	kMetricScrollBarWidth = 6,
	kMetricRadioButtonHeight = 8,
	kMetricCheckBoxHeight = 9
};

// Scheme control types.
enum ControlType : int32
{
	kTextButton = 0,
	kCheckBox = 2,
	kRadioButton = 3,
	kScrollBar = 4,
	kKnob = 6,
	kProgressBar = 8,
	kListBox = 9
};

// A null pointer becomes an empty string, so the result of findAttribute can be passed straight in
// even when the attribute is missing.
String text16(const char8* utf8)
{
	return String(utf8 ? utf8 : "", kCP_UTF8, -1, true);
}

// The "style" keywords of "scrollview".
const SkinKeyword scrollViewStyleTable[] = {
    {"hscroll", 0x1},        {"vscroll", 0x2},           {"title", 0x4},
    {"titlegap", 0x8},       {"border", 0x10},           {"overlayscrollbars", 0x20},
    {"movetitle", 0x40},     {"transparent", 0x80},      {"transparentcontent", 0x100},
    {"slavetargetvertical", 0x200}, {"slavetargethorizontal", 0x400}, {"noscreencopy", 0x800},
    {"scrollwheelhorizontal", 0x1000}, {"displaceneighbours", 0x2000}, {"keepeditcontrol", 0x4000},
    {"autohidehorizontal", 0x8000}, {"autohidevertical", 0x10000}, {"adjusttargetwidth", 0x20000},
    {"adjusttargetheight", 0x40000}, {nullptr, 0}};

// The "style" keywords of "slider".
const SkinKeyword sliderStyleTable[] = {
    {"vertical", 0x1}, {"horizontal", 0x2}, {"vertical-small", 0x21}, {"horizontal-small", 0x22},
    {"vertical-small-reversed", 0x25}, {"horizontal-small-reversed", 0x26}, {"no-reverse", 0x8},
    {"invert", 0x10}, {"border", 0x40}, {"volume", 0x80}, {"no-background", 0x100}, {"jump", 0x200},
    {"touch", 0x400}, {"ramp", 0x800}, {"relative", 0x1000}, {"popup", 0x2000},
    {"lightstriplinear", 0x4000}, {"lightstriplinearmax", 0x8000}, {"lightstripbilinear", 0x10000},
    {"lightstripauto", 0x20000}, {"mousetransparent", 0x40000}, {"message-loop", 0x80000},
    {"show-automated-state", 0x100000}, {"stretch-split-top", 0x200000}, {"scale", 0x800000},
    {"tiled", 0x1000000}, {"segments", 0x2000000}, {"showvalue", 0x4000000}, {"split", 0x8000000},
    {"split-centered", 0x10000000}, {"split-reversed", 0x20000000}, {"lightstriphandle", 0x40000000},
    {"multi-handle", int32(0x80000000)}, {nullptr, 0}};

// The "style" keywords of the text elements; "edit" and "valuebox" add theirs.
const SkinKeyword textStyleTable[] = {
    {"border", 0x1}, {"no-title", 0x2}, {"title-right", 0x4}, {"hide-inactive", 0x8}, {"size-display", 0x10},
    {"led", 0x20}, {"autotextcolor", 0x40}, {"fit-string", 0x80}, {"fit-left-string", 0x100},
    {"no-navigation", 0x200}, {"transparent", 0x400}, {"showdefault", 0x800}, {"double-click", 0x1000},
    {"autotooltip", 0x2000}, {"nodraw", 0x4000}, {"fit-path", 0x10000}, {"right-click", 0x20000},
    {"autowidth", 0x40000}, {nullptr, 0}};
// ORed onto textStyleTable's flags for "edit" and "valuebox", so its bits must stay clear of that
// table's. They do overlap those of the option menu tables: 0x80000 is "immediate" here and
// "nodropdown" there. createTextDisplay therefore adds these tables by element kind.
const SkinKeyword editStyleTable[] = {
    {"immediate", 0x80000}, {"always-notify", 0x100000}, {"no-focus-rightclick", 0x800000}, {nullptr, 0}};
// Added on top of both the text and the edit flags, so a new bit here has to be free in all three
// tables.
const SkinKeyword valueBoxStyleTable[] = {
    {"close-on-return-escape", 0x200000}, {"no-updown", 0x1000000}, {"popup-slider", 0x2000000},
    {"popup-verti-slider", 0x4000000}, {"no-slider", 0x8000000}, {"horiz-valuebar", 0x10000000},
    {"bilinear", 0x20000000}, {"close-after-change", 0x40000000}, {"alt-popup-horiz-slider", int32(0x80000000u)},
    {nullptr, 0}};
// "invisible" and "nodraw" are two names for 0x2000000. "nodraw" also stands in textStyleTable as
// 0x4000, and an option menu reads both tables, so the word sets both bits there.
const SkinKeyword optionMenuStyleTable[] = {
    {"transparent", 0x400},       {"nodropdown", 0x80000},      {"commandmenu", 0x100000},
    {"testselectable", 0x200000}, {"menubreak", 0x400000},      {"popupselect", 0x800000},
    {"rollover", 0x1000000},      {"invisible", 0x2000000},     {"nodraw", 0x2000000},
    {"hidefirst", 0x4000000},     {"alwaysnotify", 0x8000000},  {"usemousecoords", 0x10000000},
    {"nowheel", 0x20000000},      {"popuptree", 0x40000000},    {nullptr, 0}};
// Shares 0x80000 with "nodropdown" and "immediate"; the bit's meaning depends on the element kind
// that parsed it.
const SkinKeyword optionToggleStyleTable[] = {{"decrement", 0x80000}, {nullptr, 0}};
const SkinKeyword upDownStyleTable[] = {
    {"updown", 0x1}, {"leftright", 0x2}, {"up", 0x4},           {"down", 0x8},
    {"left", 0x10},  {"right", 0x20},    {"transparent", 0x40}, {"repeat", 0x80}, {nullptr, 0}};

// Scheme metrics of the text elements.
enum TextMetric : int32
{
	kMetricDataFieldHeight = 3,
	kMetricDataFieldWidth = 4
};
// The "style" keywords of "checkbox": the cross kind and the flags.
enum CheckBoxStyle : int32
{
	// Four separate bits. createViewFromNode uses kCheckBoxCross to choose the class, while the
	// other three are applied afterwards to whichever check box was made.
	kCheckBoxCross = 1,
	kCheckBoxRadio = 2,
	kCheckBoxUseFont = 4,
	kCheckBoxPush = 8
};
const SkinKeyword checkBoxStyleTable[] = {
    {"cross", kCheckBoxCross}, {"radio", kCheckBoxRadio}, {"usefont", kCheckBoxUseFont}, {"push", kCheckBoxPush}, {nullptr, 0}};
// "horizontal" is 0 and so is also what a scroll bar gets when it names no style.
const SkinKeyword scrollBarStyleTable[] = {{"horizontal", 0}, {"vertical", 1}, {nullptr, 0}};
// "shaped" and "no-background" are two names for the same bit, 0x80.
const SkinKeyword knobStyleTable[] = {
    {"popup-slider", 0x2}, {"alphaDial", 0x4}, {"invert", 0x8}, {"linear", 0x10}, {"nodraw", 0x20}, {"sizable", 0x40},
    {"shaped", 0x80}, {"no-background", 0x80}, {"rotate-handle", 0x100}, {"showvalue", 0x200}, {nullptr, 0}};
// Repeats the knob's keywords with the same values and adds four of its own, so a style text
// written for a "knob" parses to the same bits here. A change to a shared keyword belongs in both
// tables.
const SkinKeyword ringKnobStyleTable[] = {
    {"popup-slider", 0x2}, {"alphaDial", 0x4}, {"invert", 0x8}, {"linear", 0x10}, {"nodraw", 0x20}, {"sizable", 0x40},
    {"shaped", 0x80}, {"no-background", 0x80}, {"rotate-handle", 0x100}, {"showvalue", 0x200},
    {"background-only", 0x400}, {"rollover", 0x800}, {"centered", 0x1000}, {"scale-center", 0x4000}, {nullptr, 0}};
const SkinKeyword alignStyleTable[] = {
    {"hcenter", 0x1}, {"vcenter", 0x2}, {"right", 0x4}, {"bottom", 0x8}, {"hcenterLimitLeft", 0x10},
    {"hcenterLimitRight", 0x20}, {"vcenterLimitTop", 0x40}, {"vcenterLimitBottom", 0x80}, {"hideclipped", 0x100},
    {"hadjust", 0x200}, {"vadjust", 0x400}, {"resizeToChild", 0x800}, {"fitInParentKeepRatio", 0x1000},
    {"respectChildAttach", 0x2000}, {nullptr, 0}};
const SkinKeyword multiPaneStyleTable[] = {
    {"tabsTop", 0x1}, {"tabsBottom", 0x2}, {"hideTabs", 0x4}, {"hideFrame", 0x8}, {"skipResize", 0x10},
    {"respectValue", 0x20}, {"noPlatformTabs", 0x40}, {nullptr, 0}};
// These values number the modes 1 to 4 and are not separate bits. The parser combines the keywords
// it finds, so an element should name one: "sizewindow" (1) with "sizechild" (2) would come out as
// 3, "sizechildwidth".
const SkinKeyword dependentContentStyleTable[] = {
    {"sizewindow", 1}, {"sizechild", 2}, {"sizechildwidth", 3}, {"sizechildheight", 4}, {nullptr, 0}};
const SkinKeyword hoverPadStyleTable[] = {
    {"hesitate", 0x1}, {"persist", 0x2}, {"modified", 0x4}, {"off-on-remove", 0x8}, {nullptr, 0}};
const SkinKeyword extensibleStyleTable[] = {
    {"separator", 0x1}, {"inv", 0x2}, {"resize", 0x4}, {"top", 0x8}, {"bottom", 0x10}, {"left", 0x20}, {"right", 0x40},
    {"full-sep", 0x80}, {"reset-sep", 0x100}, {"remember-ext", 0x200}, {"adjust-extbase", 0x400}, {"no-defsize", 0x800},
    {"no-topleft-enlarge", 0x1000}, {"no-bottomright-enlarge", 0x2000}, {"sep-beneath-ext", 0x4000},
    {"adjust-windowpos", 0x8000}, {nullptr, 0}};
const SkinKeyword expandableStyleTable[] = {
    {"vertical", 0x1}, {"start-expand", 0x2}, {"static-expand", 0x4}, {"title-expand", 0x8}, {"overlap", 0x10},
    {"animationDeny", 0x20}, {"always-open", 0x40}, {"no-showrect", 0x80}, {"showrect-reset", 0x100}, {nullptr, 0}};
const SkinKeyword alternativeStyleTable[] = {
    {"resizeToChild", 0x1}, {"resizeParents", 0x2}, {"requestParentResize", 0x4}, {"alwaysActive", 0x8},
    {"limitLast", 0x10}, {"animated", 0x40}, {nullptr, 0}};
const SkinKeyword exchangeableStyleTable[] = {
    {"resizeToChild", 0x1}, {"resizeParents", 0x2}, {"notifyParentsOnResize", 0x4}, {"requestParentResize", 0x8},
    {"alwaysActive", 0x10}, {"animated", 0x20}, {"removeBeforeCreate", 0x40}, {nullptr, 0}};
const SkinKeyword labelStyleTable[] = {{"autowidth", 1}, {"autoheight", 2}, {nullptr, 0}};
// The kinds of "switch" (the low byte of its style) and its flags above them.
const SkinKeyword switchKindTable[] = {
    {"push", 0},      {"onoff", 1},        {"on", 2},       {"off", 3},       {"button", 4},
    {"increment", 5}, {"decrement", 6},    {"menu", 7},     {"commandmenu", 8}, {"repeat", 9},
    {"multiple", 10}, {"notify", 11},      {"postmessage", 12}, {nullptr, 0}};
const SkinKeyword switchFlagTable[] = {
    {"immediate", 0x100}, {"hide-inactive", 0x200}, {"rollover", 0x400}, {"dimmable", 0x800},
    {"focusable", 0x1000}, {"nodraw", 0x2000}, {"modifiedclick", 0x4000}, {"doubleclick", 0x8000},
    {"clickthrough", 0x10000}, {"shaped", 0x20000}, {"scheme", 0x40000}, {"firecommand", 0x80000},
    {"respectwidth", 0x100000}, {"respectheight", 0x200000}, {"invert", 0x400000},
    {"off-on-remove", 0x800000}, {"blend", 0x1000000}, {"sizable", 0x2000000},
    {"dragtransparent", 0x4000000}, {"autowidth", 0x8000000}, {"autotextcolor", 0x10000000},
    {"allcaps", 0x20000000}, {"edit", 0x40000000}, {nullptr, 0}};

// A missing attribute yields 0, the same as a style that names no known keyword. Callers that must
// tell the two apart have to look the attribute up themselves.
int32 flagsOf(const FTagNode* node, const char8* attribute, const SkinKeyword* table)
{
	int32 flags = 0;
	parseKeywordFlags(node->findAttribute(attribute), table, flags);
	return flags;
}

// One kind ("push" when none is named) and any flags, from "style", else from "type".
int32 switchStyleOf(const FTagNode* node)
{
	// "style" wins over "type" as a whole: once it is present, even if it names no kind, "type" is
	// not read.
	const char8* text = node->findAttribute("style");
	if(!text)
		text = node->findAttribute("type");
	if(!text)
		return 0;
	int32 style = 0;
	parseKeywordFlags(text, switchFlagTable, style);
	// Kinds are numbers, not bits, so the table cannot be parsed in one go: "increment" (5) and
	// "decrement" (6) would merge into 7, "menu". Each kind is therefore tried through a table of
	// one entry, and the first match in table order wins. A style naming "onoff" and "immediate"
	// gives 1 | 0x100 = 0x101. If none matches, the low byte stays 0, "push".
	for(const SkinKeyword* kind = switchKindTable; kind->keyword; kind++)
	{
		int32 found = 0;
		const SkinKeyword single[] = {{kind->keyword, 1}, {nullptr, 0}};
		if(parseKeywordFlags(text, single, found) && found)
			return style | kind->value;
	}
	return style;
}

// Gives the default for a missing, empty or unreadable attribute. A written 0 is returned as 0,
// which is why callers pass -1 where "not given" has to differ from zero. The default is put back
// after a failed parse in case the parser has already written to the variable.
int32 intOf(const FTagNode* node, const char8* attribute, int32 defaultValue)
{
	int32 value = defaultValue;
	const char8* text = node->findAttribute(attribute);
	if(text && *text && !parseSkinInt(text, value))
		value = defaultValue;
	return value;
}

// Falls back to the default scheme when none is current. createTemplateView makes a template's
// scheme current while it builds, so metrics and controls asked for during the walk come from that
// scheme.
UScheme* currentScheme()
{
	return UScheme::getCurrent(UScheme::getDefault());
}

// Fills a width of exactly 0 and keeps the left edge: with left 10 and a metric of 80 the right
// edge becomes 90. Any other width, a negative one included, is left as the skin wrote it.
void fillWidth(Rect& rect, int32 metric)
{
	if(rect.getWidth() == 0)
		rect.right = rect.left + currentScheme()->getMetric(metric);
}

void fillHeight(Rect& rect, int32 metric)
{
	if(rect.getHeight() == 0)
		rect.bottom = rect.top + currentScheme()->getMetric(metric);
}

// A null text is split like an empty one. A part made of blanks becomes an empty string and keeps
// its place in the list, which matters to expandMutable, where names and settings are paired by
// position. Callers skip the empty parts themselves.
std::vector<std::string> splitTrimmed(const char8* text, char8 separator)
{
	std::vector<std::string> parts = splitString(text ? text : "", separator, false);
	for(std::string& part : parts)
	{
		size_t first = part.find_first_not_of(" \t\r\n");
		size_t last = part.find_last_not_of(" \t\r\n");
		part = first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
	}
	return parts;
}

// Kinds whose name names no value binding.
bool bindsValue(SkinNodeKind kind)
{
	// createViewItem asks this before it looks a value up by the element's name. For the kinds
	// listed, such as "align" (52), "helpbutton" (56) or "rowcol" (78), no lookup is made and the
	// factory gets a null value. A kind not listed counts as binding, so a new element that uses
	// its name for something else has to be added here.
	switch(kind)
	{
	case 49: case 51: case 52: case 53: case 56: case 78: case 82: case 87: case 88:
	case 97: case 100: case 101: case 102: case 103: case 104: case 107: case 113: case 115:
		return false;
	default:
		return true;
	}
}

UI::Layout::IManager* layoutManager()
{
	// The skin's layout environment installs itself from its file's static initialiser; asking
	// it here keeps that file in every program that builds views.
	static const bool environmentInstalled = FLayoutEnvironment::isInstalled();
	(void)environmentInstalled;
	return UI::Layout::getManager();
}

void applyItemInfo(FViewNode* node, UView* view)
{
	// Without a layout manager the step is skipped and the view keeps what the factory gave it.
	if(UI::Layout::IManager* manager = layoutManager())
		manager->applyItemAttributes({UI::Layout::kViewNodeType, node}, {UI::Layout::kViewType, view});
}

void buildLayout(FViewNode* node, UView* view)
{
	// The callers run this once the container's children have been made, so that the manager finds
	// them in place.
	if(UI::Layout::IManager* manager = layoutManager())
		manager->build({UI::Layout::kViewNodeType, node}, {UI::Layout::kViewType, view});
}

// A view the caller holds a reference on goes into the parent, which then holds it; false (the
// reference released) when the parent refuses it.
bool adoptInto(UView* parent, UView* view)
{
	if(parent->addView(view))
		return true;
	// The caller's reference was the one keeping the view, so after a false result the pointer
	// must not be used again. Callers set it to null or return at once.
	view->release();
	return false;
}

// Every control below the group, each child before its descendants, becomes one of its choices;
// one whose style names neither of the two lowest bits is marked as a group member.
void adoptGroupChoices(RadioGroup* group)
{
	// The walk keeps its own stack instead of recursing. Children are pushed last to first, so
	// they come off first to last: a group holding A, with children a1 and a2, and then B is
	// visited as A, a1, a2, B. That is the order in which the controls become members.
	std::vector<UView*> pending;
	for(int32 i = group->getChildCount() - 1; i >= 0; i--)
		pending.push_back(group->getChild(i));
	while(!pending.empty())
	{
		UView* view = pending.back();
		pending.pop_back();
		if(auto* control = castTo<UControl>(view))
		{
			group->addMember(control);
			// Both low bits are clear here, so adding 2 merely sets the second one: a style of 4
			// becomes 6. A control seen again already has that bit and is left alone.
			if((control->getStyle() & 3) == 0)
				control->setStyle(control->getStyle() + 2);
		}
		for(int32 i = view->getChildCount() - 1; i >= 0; i--)
			pending.push_back(view->getChild(i));
	}
}

// The "style" keywords of a matrix's "columns" element: the column list's flags.
const SkinKeyword matrixColumnListStyleTable[] = {
    {"move", 0x1}, {"size", 0x2}, {"translate", 0x4}, {"sort", 0x8}, {"hideable", 0x10}, {"compressible", 0x800},
    {nullptr, 0}};
// A "column" element's "style": the cell type of a plug-in's column and how clicks count.
const SkinKeyword matrixColumnStyleTable[] = {
    {"text", UPlugColDef::kText},           {"counter", UPlugColDef::kRowNumber},
    {"checkbox", UPlugColDef::kCheck},      {"checkmark", UPlugColDef::kCheckWhenOn},
    {"crossbox", UPlugColDef::kState},      {"bitmap", UPlugColDef::kBitmapStrip},
    {"symbol", UPlugColDef::kGlyph},        {"edit", UPlugColDef::kClickable},
    {"doubleclick", UPlugColDef::kRestrictedClick}, {nullptr, 0}};
// A "column" element's "disable": what the column may not do (the column list's column flags).
const SkinKeyword matrixColumnDisableTable[] = {
    {"move", 0x1}, {"size", 0x2}, {"translate", 0x4}, {"sort", 0x8}, {"hide", 0x10}, {"compressible", 0x800},
    {nullptr, 0}};

// The list of a matrix bound to a plug-in's matrix value: one header column and one column of
// the value's list model per "column" element of the first "columns" element. A column the
// header refuses (no width, no title to measure) adds no model column either, so that every
// cell stays under its own title. Built again, the list takes the element's columns anew.
UView* createPlugMatrixView(UIWizard& wizard, FViewNode* node, UMatrixValue& value)
{
	// Without a definition there is no model to show. The null result makes createViewItem drop
	// the element.
	UPlugMatrixDef* definition = value.getDefinition();
	if(!definition)
		return nullptr;
	FTagNode* columnsNode = node->findChildOfKind(94);
	UColumnList* columns = nullptr;
	// The definition belongs to the value and can outlive one view. Were its columns kept,
	// building the list a second time would append the same ones again.
	definition->removeColumns();
	if(columnsNode)
	{
		// Stays null when the element has no "columns" child; the view is then made without a
		// column list, and the later use of getColumnList() is guarded by the same condition.
		columns = new UColumnList(uint32(flagsOf(columnsNode, "style", matrixColumnListStyleTable)));
		for(FTagNode* column : columnsNode->getChildren())
		{
			if(column->getKind() != 95)
				continue;
			const String title = text16(wizard.substituteVariables(column->getAttributeText("title"), false));
			const String tip = text16(wizard.substituteVariables(column->getAttributeText("tooltip"), false));
			const uint32 disabled = uint32(flagsOf(column, "disable", matrixColumnDisableTable));
			// Header first, model column second: the "continue" after a refusal is what keeps the
			// two column counts equal. Empty titles and tooltips are passed as null, and a missing
			// "width" or "minwidth" as -1.
			if(!columns->addColumn(intOf(column, "width", -1), title.isEmpty() ? nullptr : title.text16(),
			                       intOf(column, "minwidth", -1), disabled, tip.isEmpty() ? nullptr : tip.text16(), -1))
				continue;
			const int32 style = flagsOf(column, "style", matrixColumnStyleTable);
			// Skins name justification as the text views do; the model draws with device flags.
			const int32 alignment = int32(UTextDisplay::deviceTextFlags(
			    parseJustification(column->findAttribute("just"), UTextDisplay::kAlignLeft)));
			// The element's data text means different things by cell type. For a bitmap column it
			// names a bitmap of the skin, for a symbol column it is handed over as the text
			// itself, and for the other types it is not passed on.
			const std::string data = wizard.substituteVariables(column->getData(), false);
			UBitmap* bitmap = nullptr;
			if((style & UPlugColDef::kTypeMask) == UPlugColDef::kBitmapStrip && !data.empty())
				bitmap = wizard.getDescription() ? wizard.getDescription()->getBitmap(data.c_str()) : nullptr;
			const bool symbol = (style & UPlugColDef::kTypeMask) == UPlugColDef::kGlyph;
			const std::string name = wizard.substituteVariables(column->getName(), false);
			definition->addColumn(
			    new UPlugColDef(name.c_str(), style, alignment, bitmap, symbol ? data.c_str() : nullptr));
		}
	}
	// The view keeps the model with a reference of its own.
	definition->addRef();
	auto* view = new UMatrixView(node->getRect(), UMatrixView::styleFromNode(node), definition, columns, -1);
	// An "autosave" text is handed to the column list as its setup string. For a "matrix" element
	// that also has a "columnsetup" attribute, the factory sets that one afterwards.
	if(columnsNode)
		if(const char8* autosave = columnsNode->findAttribute("autosave"); autosave && *autosave)
			view->getColumnList()->setSetupString(autosave);
	return view;
}

} // namespace

// ---- diagnostics and budget ------------------------------------------------------------------

void UIWizard::logCreation(const std::string& message)
{
	// The message is kept on the wizard whether or not a logger exists. The logger obtained here
	// is given back with releaseLogger, so it must not be stored.
	creationLog.push_back(message);
	Logging::ILogger* logger = Logging::getLogger("skin");
	if(logger)
	{
		logger->log(3, message.c_str());
		Logging::releaseLogger(logger);
	}
}

bool UIWizard::isCreationSpent()
{
	// Views are tested before loop passes, and the limit below is chosen by the same test, so the
	// number and the word in the message belong together even when both budgets are used up.
	const char8* what = viewsMade >= kMaxViewsPerCreation ? "views" : (loopPasses >= kMaxLoopPassesPerCreation ? "loop passes" : nullptr);
	if(!what)
		return false;
	// This is asked again and again once the budget is gone, by each level of the walk as it
	// unwinds. The flag keeps that to a single log line per outermost call.
	if(!budgetLogged)
	{
		budgetLogged = true;
		int64 limit = viewsMade >= kMaxViewsPerCreation ? kMaxViewsPerCreation : kMaxLoopPassesPerCreation;
		logCreation("View creation stopped after " + std::to_string(limit) + " " + what);
	}
	return true;
}

// Asks and charges in one step, so it has to be called before a view is made and once per view. A
// false result means that nothing was charged and the caller must make nothing.
bool UIWizard::takeViewBudget()
{
	if(isCreationSpent())
		return false;
	viewsMade++;
	return true;
}

// Loop passes have a budget of their own because a pass can make no view at all. Nested loops
// multiply: 100 passes inside 100 passes cost 10000 inner ones on top of the 100 outer ones.
bool UIWizard::takeLoopPass()
{
	if(isCreationSpent())
		return false;
	loopPasses++;
	return true;
}

// ---- templates --------------------------------------------------------------------------------

UView* UIWizard::createView(const char8* name, IController* controller, UBaseView* parent)
{
	// A missing name, a missing description and an unknown template all give null. With no parent
	// the caller owns the returned view; with one, the parent itself is filled and returned.
	if(!name || !description)
		return nullptr;
	FTemplateNode* node = description->getTemplate(name);
	if(!node)
		return nullptr;
	CreationScope scope(this);
	UIDescription* owner = node->getDescription();
	const char8* help = node->getHelp();
	// The template's help text serves as a prefix while its views are made; assignDefaultTipExID
	// reads it to form default ids. The push happens only for a non-empty text, and the same flag
	// decides on the pop.
	bool pushed = owner && help && *help;
	if(pushed)
		owner->pushHelpPrefix(help);
	UView* view = createTemplateView(node, controller, parent);
	// No return may be placed between the push and this pop. A prefix left behind would end up in
	// the ids of templates built later.
	if(pushed)
		owner->popHelpPrefix();
	return view;
}

UView* UIWizard::createTemplateView(FTemplateNode* node, IController* controller, UBaseView* parent)
{
	if(!node)
		return nullptr;
	// Lives until the function returns, so it also covers the wallpaper made near the end: a
	// template that names itself as its wallpaper is refused there.
	TemplateExpansion expansion(this, node);
	if(!expansion.isEntered())
		return nullptr;
	CreationScope scope(this);

	Rect rect = node->getRect();
	// Remembers that the template gives no usable size. The root is then sized to its content
	// after the children are made, unless a plain background bitmap decides the size first.
	bool emptyRect = rect.getWidth() <= 0 || rect.getHeight() <= 0;
	Rect usedRect = rect;
	const char8* id = node->getId();
	// The id falls back to the template's name, so the root can be found under a name when the
	// skin gives no id.
	if(!id || !*id)
		id = node->getName();
	String title = text16(node->getTitle().getText8());

	UBaseView* root = parent;
	if(parent)
	{
		// A given parent is reused as the root: its old children go, and it takes the template's
		// title and size only where the template has them. Focus id, help text and the view-style
		// flags are set on new roots alone.
		parent->removeAllViews();
		if(!node->getTitle().isEmpty())
			parent->setName(title.text16());
		parent->setUIViewName(id);
		if(!emptyRect)
			parent->setRect(rect, false);
	}
	else
	{
		root = new UBaseView(rect, 0, title.text16());
		root->setTemplateName(node->getName());
		root->setFocusId(node->findAttribute("focus-id"));
		root->setHelpText(node->getHelp());
		root->setUIViewName(id);
		int32 viewStyle = flagsOf(node, "view-style", viewStyleTable);
		root->setBaseFlag(UBaseView::kFocusController, (viewStyle & 0x1) != 0);
		root->setBaseFlag(UBaseView::kCollapsible, (viewStyle & 0x2) != 0);
		root->setBaseFlag(UBaseView::kAlwaysResizeToRodarid, (viewStyle & 0x4) != 0);
	}

	// The data text is a path to a sub-controller. When the path leads nowhere the given
	// controller stays in use, so the children still have one.
	const char8* data = node->getData();
	if(controller && data && *data)
		if(IController* sub = findControllerByPath(controller, data))
			controller = sub;

	root->setWindowStyle(flagsOf(node, "style", windowStyleKeywords()));
	int32 limits[4] = {0, 0, 0, 0};
	// Limits are applied when at least one number was read and not all four are zero; "0,0,0,0"
	// counts as no limits. Numbers left out stay 0.
	if(parseCommaSeparatedInts(node->findAttribute("sizelimit"), limits, 4) > 0 &&
	   (limits[0] || limits[1] || limits[2] || limits[3]))
		root->setSizeLimits(limits[0], limits[1], limits[2], limits[3]);

	UScheme* scheme = findScheme(node->findAttribute("scheme"));
	// Makes the scheme current until the function returns, so the children's metrics and scheme
	// controls come from it. It has to stand before createChildViews.
	UScheme::ScopedCurrent currentScheme(scheme);
	if(scheme)
		root->setScheme(scheme);

	UView* container = root;
	UView* image = nullptr;
	int32 backgroundStyle = flagsOf(node, "background-style", imageStyleTable);
	// The text names either a bitmap resource or a colour, and the resource is tried first. A
	// colour only sets the root's brush, while a bitmap also changes the root's size and becomes
	// the parent of the children.
	const char8* background = node->findAttribute("background");
	if(background && *background)
	{
		UBitmap* bitmap = nullptr;
		if(FTagNode* resource = description ? description->findResource(background) : nullptr)
			bitmap = description->getNodeBitmap(resource);
		GTK::Color color;
		if(bitmap)
		{
			int32 width = bitmap->getWidth();
			int32 height = bitmap->getHeight();
			// With no background style the image keeps its natural size and that size is the
			// template's, so the content no longer decides it. With a style such as "scale" the
			// image is attached on all sides and follows the root instead.
			image = UImage::createImageView(Rect(0, 0, width, height), bitmap, backgroundStyle, Rect());
			if(image)
			{
				if(backgroundStyle)
					image->setAttachFlags(UView::kAttachMask);
				else
					emptyRect = false;
				if(!adoptInto(root, image))
					image = nullptr;
			}
			// The root takes the bitmap's size in both cases and keeps its position. Autosizing is
			// held off around the call and switched back on straight after it.
			Rect frame = root->getFrameRect();
			usedRect = Rect(frame.left, frame.top, frame.left + width, frame.top + height);
			root->setNoAutosize(true, false);
			root->setRect(usedRect, false);
			root->setNoAutosize(false, false);
			// From here on the children go into the image and not the root. If the image could not
			// be made or was refused, the root stays the container.
			if(image)
				container = image;
		}
		else if(resolveColor(background, color))
			root->setBackgroundBrush(color);
	}

	createChildViews(container, node, controller);

	// A styled image is stretched or tiled, so its size can follow its content; this must wait
	// until the children are in it and come before the root is fitted.
	if(image && backgroundStyle)
		image->sizeToFit(0, 0);
	if(emptyRect)
	{
		// Fitting changes the root's frame, so the position from the skin is restored with the new
		// size. This is done when left and top are both above 0: a template at 20,30 whose content
		// measures 200 by 100 ends as 20,30,220,130.
		root->sizeToFit(0, 0);
		if(usedRect.left > 0 && usedRect.top > 0)
		{
			Rect frame = root->getFrameRect();
			root->setRect(Rect(usedRect.left, usedRect.top, usedRect.left + frame.getWidth(), usedRect.top + frame.getHeight()), false);
		}
	}

	// Made after the root has its final size, since the wallpaper copies those bounds. It goes in
	// at index 0, ahead of the children already there. Called without a parent it is a view of
	// ours, which is why it is released when the root refuses it.
	const char8* wallpaper = node->findAttribute("wallpaper");
	if(wallpaper && *wallpaper && description)
		if(FTemplateNode* wallpaperNode = description->getTemplate(wallpaper))
			if(UView* wallpaperView = createTemplateView(wallpaperNode, controller, nullptr))
			{
				wallpaperView->setRect(root->getFrameBounds(), false);
				wallpaperView->setAttachFlags(UView::kAttachMask);
				if(!root->insertView(0, wallpaperView))
					wallpaperView->release();
			}

	// An attach value of 0 means that the skin says nothing, and a reused parent keeps the flags
	// it had.
	if(uint32 attach = node->getAttachFlags())
		root->setAttachFlags(attach);
	// A parent that was passed in keeps the controller it has; the other roots get the one the
	// children were built with, which can be the sub-controller found above.
	if(!parent)
		root->setController(controller);
	// The first call ran while the root was still empty; this one runs with the children in place.
	if(scheme)
		root->setScheme(scheme);
	// Comes last, so the controller is told about a view that has its children, size, attachment
	// and scheme.
	if(controller)
		controller->viewCreated(root, node);
	return root;
}

// Puts the content of the template named by "child" into a new group view, so that it can be
// placed and sized as one. Without that attribute the node's own children go straight into the
// parent and no group is made. An unknown template, or one already being expanded, leaves an empty
// group in the parent.
void UIWizard::createGroupedTemplateRodarid(UView* parent, FTagNode* node, IController* controller)
{
	if(!parent || !node)
		return;
	const char8* child = node->findAttribute("child");
	if(!child || !*child)
	{
		createChildViews(parent, node, controller);
		return;
	}
	if(!takeViewBudget())
		return;
	auto* group = new UView(Rect(), nullptr);
	// The group joins the parent before it is filled. If it is refused it has already been
	// released, so nothing may be built into it.
	if(!adoptInto(parent, group))
		return;
	if(FTemplateNode* templateNode = getDescription()->getTemplate(child))
	{
		TemplateExpansion expansion(this, templateNode);
		if(expansion.isEntered())
			createChildViews(group, templateNode, controller);
	}
	// The group started with an empty rectangle. It is fitted to its content first, and the layout
	// then takes that size as the group's own.
	group->sizeToFit(0, 0);
	group->setLayoutSpecToCurrentSize();
}

// ---- the walk ---------------------------------------------------------------------------------

void UIWizard::createChildViews(UView* parent, FTagNode* node, IController* controller)
{
	// Walks the node's children in order and adds their views to the parent. Elements that steer
	// the walk act by calling back in here, usually with the same parent, so their children land
	// beside their siblings and not in a view of their own. Variables, symbols and controllers
	// pushed on the way are taken back before the next sibling is reached.
	if(!parent || !node)
		return;
	CreationScope scope(this);
	for(int32 index = 0; index < node->countChildren(); index++)
	{
		// Checked per child so that all levels stop soon after the budget is gone. Views made up
		// to then stay in place.
		if(isCreationSpent())
			return;
		FTagNode* child = node->getChild(index);
		switch(child->getKind())
		{
		case 38:
		case 39:
		case 40:
			createFrameView(parent, child, controller);
			break;
		// A variant without a name is always taken; a named one is taken when its name, read as a
		// condition, holds. Its children go into the same parent.
		case kSkinVariant:
			if(!*child->getName() || evaluateCondition(child->getName(), controller))
				createChildViews(parent, child, controller);
			break;
		case 92:
			createScrollView(parent, child, controller);
			break;
		case kSkinValueDefine:
			if(GuiValues* values = GuiValues::getInstance())
				values->defineValue(child, controller);
			break;
		// Builds the children with a sub-controller. The outer controller is pushed while that
		// happens and popped again whether or not the sub-controller was found. If it was not
		// found, or there is no controller at all, the children are left out.
		case 43:
			if(controller)
			{
				std::string name = substituteVariables(child->getName(), false);
				pushController(controller);
				if(IController* sub = findControllerByPath(controller, name.c_str()))
					createChildViews(parent, child, sub);
				popController();
			}
			break;
		case 44:
			createSeparatedViews(parent, child, controller);
			break;
		case kSkinFor:
			expandForLoop(parent, child, controller);
			break;
		// The name lists symbols separated by '|', so "wide|dark" defines two. They hold for the
		// children alone and are undefined right after them.
		case 47:
		{
			std::vector<std::string> symbols = splitTrimmed(child->getName(), '|');
			for(const std::string& symbol : symbols)
				defineSymbol(symbol.c_str());
			createChildViews(parent, child, controller);
			for(const std::string& symbol : symbols)
				undefineSymbol(symbol.c_str());
			break;
		}
		case kSkinMutable:
			expandMutable(parent, child, controller);
			break;
		default:
			// A node that is neither handled above nor a view is transparent: its children are
			// made as if they stood in its place.
			if(child->isKind(kSkinView))
			{
				auto* viewNode = static_cast<FViewNode*>(child);
				// The view returned here is already in the parent, which holds it, so nothing is
				// released in this branch. Null means that it was refused, unknown or over budget,
				// and the element's children are skipped with it.
				UView* view = createViewItem(parent, viewNode, controller);
				if(!view)
					break;
				// A radio group has its children by now, from the factory or from createViewItem;
				// going down again would make them twice.
				if(!view->isTypeOf("RadioGroup"))
					createChildViews(view, viewNode, controller);
				// Layout needs the finished children, so it is built here and not where the
				// container was made.
				if(child->getKind() != kSkinView && castTo<UContainer>(view))
					buildLayout(viewNode, view);
				// createViewItem has fitted such a view before its children existed. Now that they
				// do, it is fitted once more.
				if(viewNode->getRect().isEmpty())
					view->sizeToFit(0, 0);
				assignDefaultTipExID(view, viewNode);
			}
			else
				createChildViews(parent, child, controller);
			break;
		}
	}
}

// Builds one element, with or without what lies below it, for callers that do not go through the
// walk. Without a parent the returned view belongs to the caller; with one, the parent holds it.
// Unlike the walk, it neither fits an empty rectangle again after the children nor assigns a
// default tip id.
UView* UIWizard::createViewTree(UView* parent, FViewNode* node, IController* controller, bool withChildren)
{
	if(!node)
		return nullptr;
	CreationScope scope(this);
	UView* view = createViewItem(parent, node, controller);
	// A radio group made from a control element has made its controls already.
	const bool childrenMade = view && (node->isKind(kSkinControl) || node->getKind() == 60) && castTo<RadioGroup>(view);
	if(view && withChildren && !childrenMade)
		createChildViews(view, node, controller);
	if(view && node->getKind() != kSkinView && castTo<UContainer>(view))
		buildLayout(node, view);
	return view;
}

// Makes one view, applies the settings that element kinds share, lets the controller check it and
// hands it to the parent. The order matters: later steps overwrite earlier ones, and the
// controller sees the view after the skin's settings are on it. Children are left to the caller,
// except for a radio group's.
UView* UIWizard::createViewItem(UView* parent, FViewNode* node, IController* controller)
{
	if(!node)
		return nullptr;
	CreationScope scope(this);
	// The controller can veto the element before anything is spent on it, so a vetoed element
	// costs no budget.
	if(controller && !controller->shouldCreateView(node))
		return nullptr;
	if(!takeViewBudget())
		return nullptr;

	SkinNodeKind kind = node->getKind();
	Binding::Value* value = nullptr;
	// Looked up once here and lent to the factory. The reference is ours and is released on both
	// ways out below, so a new early return after this line would have to release it too.
	if(*node->getName() && bindsValue(kind))
		value = findIntValue(node->getName(), controller);

	UView* view = nullptr;
	// For these kinds the controller is asked first, then the newer control layer if the node has
	// a data text, and the factory last. The other kinds go to the factory at once; a few of its
	// cases ask the controller themselves.
	if(kind == kSkinView || kind == kSkinControl || kind == 112)
	{
		{
			// The inner braces end the substitution before the factory runs, which opens its own
			// for the kinds that need one.
			NodeNameSubstitution substitution(this, node);
			// What the controller builds sees the node's locale data as current.
			if(controller)
				view = AppUI::LocaleCache::makeLocalData(node, [&](const AppUI::LocaleData*) {
					return controller->createView(node, getDescription());
				});
			// A node whose data text names a type of the newer control layer is that type's.
			if(!view && *node->getData())
				view = AppUI::createAppView(node, controller);
		}
		if(!view)
			view = createViewFromNode(node, controller, value);
	}
	else
		view = createViewFromNode(node, controller, value);
	// A missing view is an ordinary result, for instance an image with a painter or a texture
	// without its bitmap. The value still has to be given back.
	if(!view)
	{
		if(value)
			value->release();
		return nullptr;
	}

	const char8* id = node->getId();
	if(id && *id)
		view->setUIViewName(id);
	// Layout attributes come first and the text settings after them; both act on the view whoever
	// made it, the controller included.
	applyItemInfo(node, view);
	applyTextDisplaySettings(node, view, controller);

	if(node->isKind(kSkinControl))
		if(auto* control = castTo<UControl>(view))
		{
			static const SkinKeyword defaultTable[] = {{"default", 1}, {nullptr, 0}};
			// Needs both sides to agree: the control must be able to act as the default one, and
			// the element's style must name "default".
			if(control->canBeDefaultControl() && flagsOf(node, "style", defaultTable))
				control->setStdDefControl(true);
			if(auto* group = castTo<RadioGroup>(view))
			{
				// The walk does not descend into a group: its controls are made here so that
				// the group can take every one of them, however deeply nested, as a choice.
				createChildViews(group, node, controller);
				adoptGroupChoices(group);
			}
		}

	if(!node->getTip().isEmpty())
	{
		// A "tipNT" attribute keeps the tip from being translated; variables in it are replaced
		// either way.
		bool translate = !node->hasAttribute("tipNT");
		view->setTooltip(text16(substituteVariables(node->getTip().getText8(), translate)).text16());
	}
	// Three cases: "off" takes the view out of automatic assignment, if that is switched on;
	// another non-empty text is the id itself; with no id the view is registered under the node's
	// name.
	const char8* tipEx = node->getTipExId();
	if(tipEx && std::strcmp(tipEx, "off") == 0)
	{
		if(UTipEx::isAutoAssign())
			UTipEx::disableAutoAssign(view);
	}
	else if(tipEx && *tipEx)
		view->setTipExID(tipEx);
	else
		UTipEx::setViewName(view, node->getName());

	// Properties styled "embedded" travel with the view. They are copied because variables, a loop
	// counter for example, have their values only now, while the node in the skin has to stay
	// reusable for the next pass. The collection is made with the first such property, so a view
	// without them carries none.
	UPropertyCollection* properties = nullptr;
	for(FTagNode* child : node->getChildren())
	{
		if(child->getKind() != kSkinProperty)
			continue;
		int32 embedded = 0;
		static const SkinKeyword embeddedTable[] = {{"embedded", 1}, {nullptr, 0}};
		if(!parseKeywordFlags(child->findAttribute("style"), embeddedTable, embedded) || !embedded)
			continue;
		if(!properties)
			properties = new UPropertyCollection;
		XmlAttributeList written;
		child->writeAttributes(written);
		XmlAttributeList substituted;
		for(int32 i = 0; i < written.count(); i++)
		{
			auto* attribute = static_cast<FXmlAttribute*>(written.at(i));
			// Both the attribute's name and its value go through substitution, so a variable can
			// choose which attribute is set as well as what it holds.
			std::string attributeName = substituteVariables(attribute->name.text8(), false);
			std::string attributeValue = substituteVariables(attribute->value.text8(), false);
			XmlAttributeList::setValue(substituted, attributeName.c_str(), attributeValue.c_str());
		}
		auto* property = new FPropertyNode;
		property->readAttributes(substituted);
		properties->addChild(property);
	}
	if(properties)
		view->setUnknown("PropertyCollection", static_cast<FObject*>(properties), 1);

	const char8* command = node->getCommand();
	if(command && *command)
	{
		// Expects exactly "category|name"; a text with one part or with three is ignored. The
		// split comes before the substitution, so a '|' inside a variable's value does not add a
		// part.
		std::vector<std::string> parts = splitTrimmed(command, '|');
		if(parts.size() == 2)
		{
			view->setString8("commandCategory", substituteVariables(parts[0].c_str(), false));
			view->setString8("commandName", substituteVariables(parts[1].c_str(), false));
		}
	}

	const char8* adaptive = node->getAdaptive();
	// Written in both directions: a missing or false "adaptive" clears the flag, even if the
	// view's maker had set it.
	view->setFlag(UView::kLimitsFromAttachedChildren, adaptive && parseSkinBool(adaptive));
	// No attach flags in the skin leaves those that the view's maker chose.
	if(uint32 attach = node->getAttachFlags())
		view->setAttachFlags(attach);
	if(node->getRect().isEmpty())
		view->sizeToFit(0, 0);

	int32 focus = flagsOf(node, "focus", focusTable);
	if(!(focus & 2) && (focus & 1))
		if(UI::IFocusable* focusable = view->getFocusable())
			focusable->setFocusEnabled(false);

	if(controller)
	{
		// The controller may return the same view, another one or null. With null the view made
		// here is released, nothing is added to the parent and the caller gets null.
		UView* verified;
		{
			NodeNameSubstitution substitution(this, node);
			verified = controller->verifyView(view, node);
		}
		// The controller hands its replacement over with a reference; the view made here goes.
		if(verified != view)
		{
			view->release();
			view = verified;
		}
	}

	if(parent && view)
	{
		// The cursor view copies the frame and attach flags of the view, so it is made after
		// sizing, attachment and the controller's check. A cursor name that the skin does not know
		// adds nothing.
		const char8* cursorName = node->getCursorName();
		if(cursorName && *cursorName)
			if(UCursor* cursor = getDescription()->getCursor(cursorName))
				adoptInto(parent, new UCursorView(view->getFrameRect(), cursor, view->getAttachFlags()));
		// Null after a refusal, since adoptInto has released the view and the caller must not
		// build children into it.
		if(!adoptInto(parent, view))
			view = nullptr;
	}
	if(value)
		value->release();
	return view;
}

// ---- the factory ------------------------------------------------------------------------------

UView* UIWizard::createTextDisplay(FViewNode* node, Binding::Value* value)
{
	const SkinNodeKind kind = node->getKind();
	Rect rect = node->getRect();
	fillWidth(rect, kMetricDataFieldWidth);
	fillHeight(rect, kMetricDataFieldHeight);
	int32 displayWidth = intOf(node, "displaywidth", -1);
	// A missing width and a written -1 are treated alike: -1 for "text", 0 for the others.
	if(displayWidth == -1)
		displayWidth = kind == 66 ? -1 : 0;
	const String text = text16(substituteVariables(node->getTitle().getText8(), node->shouldTranslate()));
	int32 style = flagsOf(node, "style", textStyleTable);
	// The tables are added by kind because their bits overlap. On a value box the attribute is
	// read three times, once for each table, and the results are combined.
	if(kind == 67 || kind == 68)
		style |= flagsOf(node, "style", editStyleTable);
	if(kind == 68)
		style |= flagsOf(node, "style", valueBoxStyleTable);
	if(kind == 71)
		style |= flagsOf(node, "style", optionMenuStyleTable);
	if(kind == 72)
		style |= flagsOf(node, "style", optionToggleStyleTable);
	// A "bitmaptext" whose font is missing from the skin falls through to the plain text display,
	// so its text still shows.
	UTextDisplay* display = nullptr;
	if(kind == 68)
		display = new UValueBox(rect, style, value, text.text16(), displayWidth);
	else if(kind == 67)
		display = new UTextEdit(rect, style, value, text.text16(), displayWidth);
	else if(kind == 71)
	{
		auto* menu = new UOptionMenu(rect, uint32(style), value, text.text16(), displayWidth);
		// "x,y,width,height", kept as left, top, right and bottom.
		int32 size[4] = {0, 0, 0, 0};
		// Needs all four numbers: "10,20,100,50" becomes left 10, top 20, right 110, bottom 70.
		// The sums are formed in 64 bits and then limited, so a huge width cannot wrap to a
		// negative edge.
		if(parseCommaSeparatedInts(node->findAttribute("popup-size"), size, 4) == 4)
			menu->setPopupSize(Rect(size[0], size[1], saturateInt32(int64(size[0]) + size[2]),
			                        saturateInt32(int64(size[1]) + size[3])));
		display = menu;
	}
	else if(kind == 72)
		display = new UOptionToggle(rect, uint32(style), value, text.text16(), displayWidth);
	else if(UBitmapFont* font = kind == 73 ? getDescription()->getBitmapFont(substituteVariables(node->getAttributeText("bitmapfont"), false)) : nullptr)
		display = new UBitmapTextDisplay(rect, style, value, font, text.text16(), displayWidth);
	else
		display = new UTextDisplay(rect, style, value, text.text16(), displayWidth);
	GTK::Color color;
	if(resolveColor(node->findAttribute("titlecolor"), color))
		display->setTitleColor(color);
	display->setPlaceholder(text16(node->findAttribute("placeholder")).text16());
	display->setAlignment(static_cast<FTextDisplayNode*>(node)->getJustification());
	int32 offset[2] = {0, 0};
	// One number is enough: "4" moves the text by 4 horizontally and leaves the vertical offset at
	// 0.
	if(parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2) > 0)
		display->setInset(Point(offset[0], offset[1]));
	const char8* units = node->findAttribute("units");
	if(units && *units)
	{
		// The pointer shown refers into this string until a translation replaces it, so the string
		// has to live until setUnits has been called. With no translator, or no entry for the
		// text, the substituted text is used.
		String unitText = text16(substituteVariables(units, true));
		const char16* shown = unitText.text16();
		if(Translator* translator = Translator::instance())
			if(const char16* translated = translator->translate16(shown))
				shown = translated;
		display->setUnits(shown);
	}
	return display;
}

void UIWizard::applyTextDisplaySettings(FViewNode* node, UView* view, IController* controller)
{
	// Kinds 66 to 73 are let through, and the cast then sorts out those in the range whose view is
	// no text display. Called for all views that createViewItem makes, so it must do nothing for
	// the rest.
	auto* display = castTo<UTextDisplay>(view);
	const SkinNodeKind kind = node->getKind();
	if(!display || kind < 66 || kind > 73)
		return;
	GTK::Color color;
	const char8* background = node->findAttribute("bgcolor");
	if(background && *background && resolveColor(background, color))
		display->setBackgroundBrush(GTK::Brush(color, false));
	const char8* templateName = node->findAttribute("template");
	if(templateName && *templateName)
		setPopupTemplateAttributes(display, templateName, controller, node->getAttributeText("controller-id"));
	display->setPlaceholder(text16(node->findAttribute("placeholder")).text16());
}


// Maps an element kind to a view class and returns a new view, which the caller owns. Null means
// that the element yields nothing. The value is borrowed: cases that look up further values
// release those themselves, but not this one. Settings shared by the kinds are applied afterwards
// in createViewItem and need not be repeated in a case.
UView* UIWizard::createViewFromNode(FViewNode* node, IController* controller, Binding::Value* value)
{
	if(!node)
		return nullptr;
	// A copy, so filling in missing sizes below does not alter the skin's node, which can be built
	// again.
	Rect rect = node->getRect();
	// The title as it stands in the skin, without variables replaced or translation; cases that
	// want either use the helper below.
	const char16* rawTitle = node->getTitle().getUtf16();
	auto substitutedTitle = [&](bool translate) {
		return text16(substituteVariables(node->getTitle().getText8(), translate));
	};
	// Four numbers in the order that setMarginsAndSpacing takes them; those left out are 0.
	auto marginsAndSpacing = [&](URowColumn* view) {
		int32 spacing[4] = {0, 0, 0, 0};
		parseCommaSeparatedInts(node->findAttribute("spacing"), spacing, 4);
		view->setMarginsAndSpacing(spacing[0], spacing[1], spacing[2], spacing[3]);
	};

	switch(node->getKind())
	{
	case kSkinView:
	{
		// Opened before the name and data are read and kept for the whole case, since both the
		// template lookup and the creators depend on them.
		NodeNameSubstitution substitution(this, node);
		const char8* name = node->getName();
		// A name is looked up as a template first, then as a registered creator, and otherwise
		// gives a plain view. A template therefore hides a creator of the same name.
		if(FTemplateNode* templateNode = description ? description->getTemplate(name) : nullptr)
		{
			IController* use = controller;
			if(controller && *node->getData())
				if(IController* sub = findControllerByPath(controller, node->getData()))
					use = sub;
			// Built without a parent, so the result is ours to return. It may be the template's
			// single child and not its root, when the root allows that.
			UView* view = collapseSingleChildContainer(createTemplateView(templateNode, use, nullptr));
			if(view)
			{
				const Rect& frame = view->getFrameRect();
				// The size written at the place of use wins, and a missing side comes from the
				// template: with a rectangle 80 wide and 0 high and a template of 200 by 50, the
				// view becomes 80 by 50. The position is that of the place of use.
				if(rect.getWidth() <= 0)
					rect.right = rect.left + frame.getWidth();
				if(rect.getHeight() <= 0)
					rect.bottom = rect.top + frame.getHeight();
				if(!(frame == rect))
					view->setRect(rect, false);
			}
			return view;
		}
		if(*name)
			if(ViewCreator creator = findViewCreator(name))
			{
				UView* view = creator(node, controller);
				if(view && node->getAttachFlags())
					view->setAttachFlags(node->getAttachFlags());
				return view;
			}
		return new UView(rect, rawTitle);
	}
	case kSkinControl:
	{
		NodeNameSubstitution substitution(this, node);
		if(ViewCreator creator = findControlCreator(node->getAttributeText("class")))
		{
			UView* view = creator(node, controller);
			if(view && node->getAttachFlags())
				view->setAttachFlags(node->getAttachFlags());
			return view;
		}
		// The application makes no controls of its own in this system.
		return nullptr;
	}
	case 88: // "customview", made by the custom-settings layer's creator
		if(ViewCreator creator = findViewCreator("customview"))
			return creator(node, controller);
		return nullptr;
	case 55: // "button"
		fillWidth(rect, kMetricButtonWidth);
		fillHeight(rect, kMetricButtonHeight);
		return currentScheme()->createControl(kTextButton, rect, 0, value, rawTitle);
	case 56: // "helpbutton"
	{
		fillWidth(rect, kMetricButtonWidth);
		fillHeight(rect, kMetricButtonHeight);
		String text = substitutedTitle(node->shouldTranslate());
		const char8* topic = node->findAttribute("topic");
		return new UHelpButton(rect, text.isEmpty() ? nullptr : text.text16(), topic);
	}
	case 87: // "a"
	{
		String url = text16(substituteVariables(node->getAttributeText("url"), false));
		std::string bitmapName = substituteVariables(node->getAttributeText("bitmap"), false);
		// A bitmap name that is missing or unknown to the skin gives a text link with the
		// element's title.
		if(UBitmap* bitmap = bitmapName.empty() ? nullptr : getDescription()->getBitmap(bitmapName.c_str()))
			return ULinkView::createImageLink(rect, bitmap, url.text16());
		String title = substitutedTitle(node->shouldTranslate());
		return ULinkView::createTextLink(rect, title.text16(), url.text16());
	}
	case 59: // "radiobutton"
	case 86: // "bitmapradiobutton"
	{
		fillWidth(rect, kMetricRadioButtonHeight);
		fillHeight(rect, kMetricRadioButtonHeight);
		String text = substitutedTitle(node->shouldTranslate());
		return currentScheme()->createControl(kRadioButton, rect, 0, value, text.text16());
	}
	case 58: // "checkbox"
	{
		fillWidth(rect, kMetricCheckBoxHeight);
		fillHeight(rect, kMetricCheckBoxHeight);
		String text = substitutedTitle(node->shouldTranslate());
		int32 style = 0;
		parseKeywordFlags(node->findAttribute("style"), checkBoxStyleTable, style);
		std::string bitmapName = substituteVariables(node->getAttributeText("bitmap"), false);
		UBitmap* bitmap = bitmapName.empty() ? nullptr : getDescription()->getBitmap(bitmapName.c_str());
		UView* view = nullptr;
		// The bitmap wins over "cross", and the scheme's check box is what remains.
		if(bitmap)
			view = new UBitmapCheckBox(rect, value, text.text16(), bitmap);
		else if(style & kCheckBoxCross)
			view = new UCrossBox(rect, value, text.text16());
		else
			view = currentScheme()->createControl(kCheckBox, rect, 0, value, text.text16());
		// The scheme decides which class it returns, so the flags and the font are applied through
		// a cast and skipped for other classes. The enclosing font is looked up only when
		// "usefont" is set.
		if(auto* box = castTo<UCheckBoxBase>(view))
		{
			if(style & kCheckBoxRadio)
				box->setFlags(UCheckBoxBase::kRadio);
			if(style & kCheckBoxPush)
				box->setFlags(UCheckBoxBase::kMomentary);
			UFont font;
			if((style & kCheckBoxUseFont) && static_cast<FViewNode*>(node)->findEnclosingFont(font))
				box->setFont(font);
		}
		return view;
	}
	case 57: // "switch"
	{
		const int32 style = switchStyleOf(node);
		// A scheme may decline by returning null; the switch is then built from its other
		// attributes as if "scheme" had not been named.
		if(style & USwitchBase::kScheme)
			if(UView* view = currentScheme()->createControl(7, rect, style, value, nullptr))
				return view;
		UIDescription* skin = getDescription();
		auto bitmapOf = [&](const char8* attribute) -> UBitmap* {
			std::string bitmapName = substituteVariables(node->getAttributeText(attribute), false);
			return bitmapName.empty() ? nullptr : skin->getBitmap(bitmapName.c_str());
		};
		UView* view = nullptr;
		// A title decides which family of switches is used: with one, the text forms; without one,
		// those made of bitmaps and icons.
		if(!node->getTitle().isEmpty())
		{
			fillWidth(rect, kMetricButtonWidth);
			fillHeight(rect, kMetricButtonHeight);
			// A plain titled push button is the scheme's text button; the text switches that the
			// other titled forms make are not built here.
			String title = substitutedTitle(false);
			Binding::Value* stringValue =
			    controller ? resolveValue(controller, title.text8()) : nullptr;
			// The scheme's text button is used when the style has nothing beyond the button kind
			// and the height equals the scheme's button height. A height of 0 was filled with that
			// metric above and passes; a taller switch becomes a text switch.
			const bool plainPush = (style & ~int32(USwitchBase::kButton)) == 0 &&
			                       rect.getHeight() == currentScheme()->getMetric(kMetricButtonHeight);
			if(UBitmap* icon = bitmapOf("icon"))
				view = new UTransparentButton(rect, value, icon, style, substitutedTitle(node->shouldTranslate()).text16());
			else if(!bitmapOf("bitmap") && !stringValue && plainPush)
				view = currentScheme()->createControl(kTextButton, rect, 0, value, rawTitle);
			else
			{
				// A text value named like the title is shared as the title.
				UTextSwitch* text = nullptr;
				// The type is checked because the title may happen to match a value of another
				// type; in that case the title is shown as text.
				if(stringValue && stringValue->isTypeOf("Binding::StringValue", true))
					text = new UTextSwitch(rect, bitmapOf("bitmap"), style, value, stringValue);
				else
					text = new UTextSwitch(rect, bitmapOf("bitmap"), substitutedTitle(node->shouldTranslate()).text16(), style, value);
				int32 offset[2] = {0, 0};
				parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2);
				text->setTextOffset(Point(offset[0], offset[1]));
				text->setJustification(parseJustification(node->findAttribute("just"), 0));
				view = text;
			}
			// Our reference from resolveValue goes back here for all three forms, including those
			// that did not use the value.
			if(stringValue)
				stringValue->release();
		}
		else
		{
			UBitmap* bitmap = bitmapOf("bitmap");
			UBitmap* icon = bitmapOf("icon");
			UBitmap* icon2 = bitmapOf("icon2");
			std::string blinkName = substituteVariables(node->getAttributeText("blink"), false);
			// Blinking needs a bitmap, a controller and a value of that name. If one is missing,
			// the element falls back to the ordinary switches below.
			Binding::Value* blink = bitmap && controller && !blinkName.empty() ? resolveValue(controller, blinkName.c_str()) : nullptr;
			if(blink)
			{
				// The rate is a value of the controller, else a number, else 120 per minute.
				std::string rateText = substituteVariables(node->getAttributeText("rate"), false);
				Binding::Value* rateValue = rateText.empty() ? nullptr : resolveValue(controller, rateText.c_str());
				int32 rate = UBlinkSwitch::kDefaultRate;
				// The number is read only when no value of that name exists, and an unreadable one
				// puts the default back.
				if(!rateValue && !rateText.empty() && !parseSkinInt(rateText.c_str(), rate))
					rate = UBlinkSwitch::kDefaultRate;
				view = new UBlinkSwitch(rect, bitmap, value, blink, rateValue, uint32(rate));
				blink->release();
				if(rateValue)
					rateValue->release();
			}
			else if(bitmap || icon2)
			{
				// An icon alone does not lead here: without a bitmap or a second icon the switch
				// becomes a transparent button carrying the icon.
				if(icon || icon2)
					view = new UIconSwitch(rect, bitmap, icon, icon2, style, value);
				else
					view = new USwitch(rect, value, bitmap, style);
			}
			else
				view = new UTransparentButton(rect, value, icon, style, nullptr);
			if(auto* iconSwitch = castTo<UIconSwitch>(view))
			{
				int32 offset[2] = {0, 0};
				parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2);
				iconSwitch->setIconOffset(Point(offset[0], offset[1]));
			}
		}
		if(!view)
			return nullptr;
		// A missing opacity reads as -1 and leaves the switch's own. Otherwise the low byte
		// counts: 128 stays 128, and 300 becomes 44.
		const int32 opacity = intOf(node, "opacity", -1);
		if(opacity >= 0)
			if(auto* switchBase = castTo<USwitchBase>(view))
				switchBase->setOpacity(opacity & 0xFF);
		const char8* popupTemplate = node->findAttribute("template");
		if(popupTemplate && *popupTemplate)
			if(auto* control = castTo<UControl>(view))
				setPopupTemplateAttributes(control, popupTemplate, controller, node->findAttribute("controller-id"));
		return view;
	}
	case 100: // "popupoverlaygadget"
	{
		UIDescription* skin = getDescription();
		auto bitmapOf = [&](const char8* attribute) -> UBitmap* {
			std::string bitmapName = substituteVariables(node->getAttributeText(attribute), false);
			return bitmapName.empty() ? nullptr : skin->getBitmap(bitmapName.c_str());
		};
		GTK::Color mask;
		// A mask colour that is missing or cannot be read becomes black.
		if(!resolveColor(node->findAttribute("maskcolor"), mask))
			mask = GTK::Color(GTK::kBlackColor);
		std::string templateName = substituteVariables(node->getAttributeText("template"), false);
		return new UPopupOverlayGadget(rect, switchStyleOf(node), bitmapOf("bitmap"), bitmapOf("icon"), controller,
		                               templateName.c_str(), UColor(mask));
	}
	case 60: // "radiogroup"
	{
		const int32 style = flagsOf(node, "style", rowColumnStyleKeywords());
		// A string list value can supply the choices by itself, but only when the element has no
		// children; written buttons take precedence over the list.
		if(auto* list = value && node->countChildren() == 0 ? castTo<Binding::StringListValue>(value) : nullptr)
		{
			std::string collectionName = substituteVariables(node->getAttributeText("bitmaps"), false);
			UBitmapCollection* collection =
			    collectionName.empty() ? nullptr : getDescription()->getBitmapCollection(collectionName.c_str());
			return new URadioGroupControl(rect, (style & 0x1) ? URadioGroupControl::kHorizontal : URadioGroupControl::kVertical,
			                              list, collection);
		}
		// A value that is not an integer value becomes null in the cast, and the group is made
		// without one.
		auto* group = new URadioGroup(rect, rawTitle, castTo<Binding::IntValue>(value), style, intOf(node, "itemheight", -1));
		int32 spacing[4] = {0, 0, 0, 0};
		parseCommaSeparatedInts(node->findAttribute("spacing"), spacing, 4);
		group->setSpacing(spacing[0], spacing[1], spacing[2], spacing[3]);
		// The walk does not descend into radio groups: the buttons are made here.
		createChildViews(group, node, controller);
		// Members are adopted before the layout is renewed, since the buttons were added after the
		// group had been constructed.
		adoptGroupChoices(group);
		group->relayout();
		return group;
	}
	case 61: // "scrollbar"
	{
		// Scroll bars drawn from a bitmap collection are the bitmap bars.
		const char8* bitmaps = node->findAttribute("bitmaps");
		fillWidth(rect, kMetricScrollBarWidth);
		fillHeight(rect, kMetricScrollBarWidth);
		// An unknown collection name falls back to the scheme's scroll bar.
		if(UBitmapCollection* collection = bitmaps && *bitmaps ? getDescription()->getBitmapCollection(bitmaps) : nullptr)
		{
			auto* bar = new UBitmapScrollBar(rect, value, flagsOf(node, "style", scrollBarStyleTable), collection);
			bar->setName(rawTitle);
			return bar;
		}
		UView* view = currentScheme()->createControl(kScrollBar, rect, flagsOf(node, "style", scrollBarStyleTable), value, nullptr);
		if(view)
			view->setName(rawTitle);
		return view;
	}
	case 62: // "slider"
	{
		// Sliders with bitmaps are the bitmap variants; the plain one comes from the scheme.
		const char8* handle = node->findAttribute("handle");
		const char8* background = node->findAttribute("background");
		UIDescription* skin = getDescription();
		auto bitmapNamed = [&](const std::string& name) -> UBitmap* {
			std::string resolved = substituteVariables(name.c_str(), false);
			return resolved.empty() ? nullptr : skin->getBitmap(resolved.c_str());
		};
		// The form is chosen in order: a film strip in "bitmap" gives a ribbon slider, a "handle"
		// or "background" gives a bitmap slider, and otherwise the scheme makes it. A "bitmap"
		// that is no film strip does not count.
		const int32 sliderStyle = flagsOf(node, "style", sliderStyleTable);
		if(auto* ribbon = castTo<UFilmStrip>(bitmapNamed(node->getAttributeText("bitmap"))))
		{
			// An empty rectangle takes the size of a single frame of the strip, not that of the
			// whole bitmap.
			if(rect.isEmpty())
				rect = Rect(rect.left, rect.top, rect.left + ribbon->getFrameWidth(), rect.top + ribbon->getFrameHeight());
			return new URibbonSlider(rect, sliderStyle, value, ribbon, intOf(node, "rotary-multiplier", 0),
			                         bitmapNamed(node->getAttributeText("handle")));
		}
		if((handle && *handle) || (background && *background))
		{
			std::vector<std::string> handles = splitTrimmed(handle, ',');
			UBitmap* first = handles.empty() ? nullptr : bitmapNamed(handles.front());
			UBitmap* track = bitmapNamed(node->getAttributeText("background"));
			int32 offset[2] = {0, 0};
			parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2);
			// Without a track bitmap the slider is told to have no background, whether or not the
			// skin says so.
			const int32 style = sliderStyle | (track ? 0 : USlider::kNoBackground);
			// "multi-handle" is the top bit, the sign bit of an int32, so the test is made on the
			// unsigned value.
			if(uint32(sliderStyle) & 0x80000000u)
			{
				auto* multi = new UMultiHandleBitmapSlider(rect, style, value, first, track, Point(offset[0], offset[1]));
				// The first handle went in through the constructor, so the loop starts at 1: "a,
				// b, c" adds b and c here.
				for(size_t i = 1; i < handles.size(); i++)
					multi->addHandle(bitmapNamed(handles[i]));
				// Selectors whose name is empty or unknown are skipped, so the ones after them
				// move up. The reference from the lookup is released once the slider has been
				// given the value.
				for(const std::string& name : splitTrimmed(node->findAttribute("selector"), ','))
					if(Binding::Value* selector = name.empty() || !controller ? nullptr : resolveValue(controller, name.c_str()))
					{
						multi->addSelector(selector);
						selector->release();
					}
				return multi;
			}
			auto* slider = new UBitmapSlider(rect, style, value, first, track, Point(offset[0], offset[1]));
			GTK::Color strip;
			if(resolveColor(node->findAttribute("stripcolor"), strip))
				slider->setStripColor(strip);
			return slider;
		}
		UView* view = currentScheme()->createControl(5, rect, flagsOf(node, "style", sliderStyleTable), value, nullptr);
		auto* slider = castTo<USlider>(view);
		// The scheme may return a view of another class; it is then used as it is, and the colours
		// and sizes below do not apply.
		if(!slider)
			return view;
		GTK::Color color;
		if(resolveColor(node->findAttribute("bgcolor"), color))
			slider->setBackgroundColor(color);
		if(resolveColor(node->findAttribute("fgcolor"), color))
			slider->setForegroundColor(color);
		if(resolveColor(node->findAttribute("handlecolor"), color))
			slider->setHandleColor(color);
		// A handle size of 0 is accepted, since missing reads as -1; a ramp size has to be above 0
		// to count.
		const int32 handleSize = intOf(node, "handlesize", -1);
		if(handleSize >= 0)
			slider->setHandleSize(handleSize);
		const int32 rampSize = intOf(node, "rampsize", 0);
		if(rampSize > 0)
			slider->setRampSize(rampSize);
		return slider;
	}
	case 63: // "rangeslider"
	{
		static const SkinKeyword rangeStyleTable[] = {
		    {"vertical", URangeSliderView::kVertical},         {"horizontal", URangeSliderView::kHorizontal},
		    {"no-reverse", URangeSliderView::kNoReverse},       {"jump", URangeSliderView::kJump},
		    {"relative", URangeSliderView::kRelative},          {"respectheight", URangeSliderView::kRespectHeight},
		    {"respectwidth", URangeSliderView::kRespectWidth},  {nullptr, 0}};
		UIDescription* skin = getDescription();
		auto bitmapOf = [&](const char8* attribute) -> UBitmap* {
			std::string resolved = substituteVariables(node->getAttributeText(attribute), false);
			return resolved.empty() ? nullptr : skin->getBitmap(resolved.c_str());
		};
		const std::string secondName = substituteVariables(node->getAttributeText("name2"), false);
		// Null without a name or a controller. The smart pointer gives the looked-up reference
		// back when the case ends.
		IPtr<Binding::Value> second =
		    secondName.empty() || !controller ? nullptr : owned(resolveValue(controller, secondName.c_str()));
		int32 offset[2] = {0, 0};
		parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2);
		return new URangeSliderView(rect, flagsOf(node, "style", rangeStyleTable), value, bitmapOf("handle"),
		                            bitmapOf("background"), second, bitmapOf("handle2"), Point(offset[0], offset[1]));
	}
	case 64: // "knob"
	{
		// Knobs drawn from a film strip or from background and handle bitmaps are the bitmap
		// knobs.
		auto bitmapOf = [&](const char8* attribute) -> UBitmap* {
			std::string resolved = substituteVariables(node->getAttributeText(attribute), false);
			return resolved.empty() ? nullptr : getDescription()->getBitmap(resolved.c_str());
		};
		const int32 style = flagsOf(node, "style", knobStyleTable);
		UView* view = nullptr;
		// Forms in order: film strip, background with handle, the scheme's knob, and the plain
		// knob when the scheme makes none.
		if(auto* strip = castTo<UFilmStrip>(bitmapOf("bitmap")))
		{
			if(rect.isEmpty())
				rect = Rect(0, 0, strip->getFrameWidth(), strip->getFrameHeight());
			view = new UAnimatedKnob(rect, style, value, strip);
		}
		else if(UBitmap* background = bitmapOf("background"))
		{
			int32 offset[2] = {0, 0};
			parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2);
			view = new UBitmapKnob(rect, style, value, bitmapOf("handle"), background, Point(offset[0], offset[1]));
		}
		else if(!(view = currentScheme()->createControl(kKnob, rect, style, value, nullptr)))
			view = new UKnob(rect, style, value);
		view->setName(substitutedTitle(false).text16());
		return view;
	}
	case 65: // "ringknob"
	{
		auto bitmapOf = [&](const char8* attribute) -> UBitmap* {
			std::string resolved = substituteVariables(node->getAttributeText(attribute), false);
			return resolved.empty() ? nullptr : getDescription()->getBitmap(resolved.c_str());
		};
		auto valueOf = [&](const char8* attribute) -> IPtr<Binding::Value> {
			std::string resolved = substituteVariables(node->getAttributeText(attribute), false);
			return resolved.empty() || !controller ? nullptr : owned(resolveValue(controller, resolved.c_str()));
		};
		UBitmap* strip = bitmapOf("bitmap");
		auto* knob = new URingKnob(rect, value, valueOf("nameleft"), valueOf("nameright"), valueOf("namealt"),
		                           flagsOf(node, "style", ringKnobStyleTable), bitmapOf("overlay"), bitmapOf("handle"),
		                           bitmapOf("background"), castTo<UFilmStrip>(strip));
		GTK::Color color;
		if(resolveColor(node->findAttribute("backcolor"), color))
			knob->setBackColor(color);
		if(resolveColor(node->findAttribute("reversecolor"), color))
			knob->setReverseColor(color);
		// "ringcolor" is either a colour or the name of a value. The colour reading is tried
		// first, so a value whose name reads as a colour cannot be reached this way.
		if(resolveColor(node->findAttribute("ringcolor"), color))
			knob->setRingColor(color);
		else if(IPtr<Binding::Value> ringValue = valueOf("ringcolor"))
			knob->setRingColorValue(castTo<UColorValue>(ringValue.get()));
		knob->setInnerSize(intOf(node, "innersize", 0));
		knob->setName(substitutedTitle(false).text16());
		return knob;
	}
	case 52: // "align"
		return new UAlignView(rect, flagsOf(node, "style", alignStyleTable), node->findAttribute("group"));
	case 53: // "relativeattach"
	{
		// Here the attach flags choose which edges are kept in relation; they are translated bit
		// by bit because the view has its own edge constants.
		const uint32 attach = node->getAttachFlags();
		int32 edges = 0;
		edges |= (attach & UView::kAttachLeft) ? URelativeAttachView::kLeft : 0;
		edges |= (attach & UView::kAttachRight) ? URelativeAttachView::kRight : 0;
		edges |= (attach & UView::kAttachTop) ? URelativeAttachView::kTop : 0;
		edges |= (attach & UView::kAttachBottom) ? URelativeAttachView::kBottom : 0;
		return new URelativeAttachView(rect, edges);
	}
	case 83: // "multipane"
	{
		auto* pane = new UMultiPane(rect, flagsOf(node, "style", multiPaneStyleTable));
		if(rawTitle && *rawTitle)
			pane->setName(substitutedTitle(false).text16());
		pane->setValue(value);
		// A width of 0 or less leaves the tabs at their own width.
		if(int32 width = intOf(node, "tabwidth", 0); width > 0)
			pane->setFixedTabWidth(width);
		return pane;
	}
	case 99: // "dependentcontentview"
	{
		// The view exists to follow a value: without one there is nothing to show.
		if(!value)
			return nullptr;
		const std::string templateName = substituteVariables(node->getAttributeText("template"), false);
		return new UDependentRodaridView(rect, value, templateName.c_str(), controller, nullptr, this,
		                                 flagsOf(node, "style", dependentContentStyleTable));
	}
	case 66: // "text"
	case 67: // "edit"
	case 68: // "valuebox"
	case 71: // "optmenu"
	case 72: // "opttoggle"
	case 73: // "bitmaptext"
		return createTextDisplay(node, value);
	case 69: // "rationalbox"
	{
		fillWidth(rect, kMetricButtonWidth);
		fillHeight(rect, kMetricButtonHeight);
		auto* box = new URationalValueBox(rect, flagsOf(node, "style", textStyleTable), rawTitle, value);
		box->setAlignment(static_cast<FTextDisplayNode*>(node)->getJustification());
		box->setPlaceholder(text16(node->findAttribute("placeholder")).text16());
		return box;
	}
	case 70: // "updownbox"
		fillWidth(rect, kMetricButtonHeight);
		fillHeight(rect, kMetricButtonHeight);
		return new UUpDownBox(rect, flagsOf(node, "style", upDownStyleTable), value, rawTitle);
	case 76: // "textview"
	{
		int32 just = parseJustification(node->findAttribute("just"), 0);
		// The justification is ORed with the style flags, so a missing or unusable one is replaced
		// by left alignment first.
		if(just <= 0)
			just = UTextView::kAlignLeft;
		auto* view = new UTextView(rect, rawTitle, just | flagsOf(node, "style", textViewStyleTable), value,
		                           intOf(node, "maxwidth", 0));
		UFont font;
		if(static_cast<FViewNode*>(node)->findEnclosingFont(font))
			view->setFont(font);
		return view;
	}
	case 89: // "scrolldisplay"
	{
		static const SkinKeyword scrollDisplayStyleTable[] = {
		    {"clickthrough", UScrollDisplay::kClickThrough},     {"nodrag", UScrollDisplay::kNoDrag},
		    {"scroll-via-modeval", UScrollDisplay::kPauseMode},  {"scroll-on-hover", UScrollDisplay::kScrollOnHover},
		    {"only-if-hidden", UScrollDisplay::kOnlyIfHidden},   {nullptr, 0}};
		const char8* modeName = node->findAttribute("modeval");
		// Mode values need a reference held until the display has been constructed, which the
		// smart pointer does.
		IPtr<Binding::Value> mode = modeName && *modeName ? owned(findIntValue(modeName, controller)) : nullptr;
		const int32 style = flagsOf(node, "style", scrollDisplayStyleTable);
		UScrollDisplay* display = nullptr;
		if(UBitmapFont* bitmapFont =
		       getDescription()->getBitmapFont(substituteVariables(node->getAttributeText("bitmapfont"), false)))
		{
			// A font with see-through glyphs scrolls over what lies below; an opaque one over
			// the list ground.
			const bool seeThrough = bitmapFont->hasTransparency();
			IPtr<UBitmapScrollDisplayDef> definition = owned(new UBitmapScrollDisplayDef(bitmapFont));
			display = new UScrollDisplay(rect, value, seeThrough ? 0x880 : 0, definition, mode, rawTitle, style);
			if(!seeThrough)
				display->setBackgroundBrush(currentScheme()->getColor(UScheme::findColorIndex("listback")));
		}
		else
		{
			display = new UScrollDisplay(rect, value, 0, nullptr, mode, rawTitle, style);
			UFont font;
			if(static_cast<FViewNode*>(node)->findEnclosingFont(font))
				display->setTextStyle(font);
		}
		// Zero leaves the display's own step, gap and rate.
		if(const int32 step = intOf(node, "step", 1))
			display->setStep(step);
		if(const int32 distance = intOf(node, "distance", 0))
			display->setGap(distance);
		if(const int32 rate = intOf(node, "rate", 0))
			display->setInterval(rate);
		return display;
	}
	case 90: // "texteditor"
	{
		auto* editor = new UTextEditorView(rect, value, flagsOf(node, "style", textEditorStyleTable));
		GTK::Color background;
		if(parseSkinColor(node->findAttribute("bgcolor"), background))
			editor->setBackgroundColor(UColor(background));
		UFont font;
		if(static_cast<FViewNode*>(node)->findEnclosingFont(font))
			editor->setFont(font);
		return editor;
	}
	case 85: // "progressbar"
		return currentScheme()->createControl(kProgressBar, rect, flagsOf(node, "style", progressBarStyleTable), value, nullptr);
	case 84: // "listbox"
		// The controller can supply the list box itself; the scheme's is used when it does not.
		if(controller)
			if(UView* view = controller->createView(node, getDescription()))
				return view;
		return currentScheme()->createControl(kListBox, rect, 0, value, rawTitle);
	case 74: // "image"
	{
		const char8* painter = node->findAttribute("painter");
		// Painted images come with the painter views.
		if(painter && *painter)
			return nullptr;
		UIDescription* skin = getDescription();
		std::string bitmapName = substituteVariables(node->getAttributeText("bitmap"), false);
		UBitmap* bitmap = bitmapName.empty() ? nullptr : skin->getBitmap(bitmapName.c_str());
		int32 margins[4] = {0, 0, 0, 0};
		parseCommaSeparatedInts(node->findAttribute("margins"), margins, 4);
		// The factory function decides on the class of image, so what follows works through casts
		// and skips steps that do not fit it.
		UView* view = UImage::createImageView(rect, bitmap, flagsOf(node, "style", imageStyleTable),
		                                      Rect(margins[0], margins[1], margins[2], margins[3]));
		if(!view)
			return nullptr;
		view->setName(rawTitle);
		UImage* image = castTo<UImage>(view);
		const char8* collectionText = node->findAttribute("collection");
		if(image && collectionText && *collectionText)
		{
			std::string collectionName = substituteVariables(collectionText, false);
			UBitmapCollection* collection = skin->getBitmapCollection(collectionName.c_str());
			// An unknown or empty collection leaves the image with its "bitmap". Otherwise that
			// bitmap is cleared first, so the selector value counts from the collection's first
			// entry.
			if(collection && collection->getCount() > 0)
			{
				image->clearBitmaps();
				for(int32 i = 0; i < collection->getCount(); i++)
					image->addBitmap(collection->getBitmap(i).get());
				std::string valueName = substituteVariables(node->getName(), false);
				Binding::Value* selector = resolveValue(controller, valueName.c_str());
				image->setSelectorValue(selector);
				if(selector)
					selector->release();
			}
		}
		bool hasBitmapProperties = false;
		// Child properties named "bitmap" add further bitmaps after the ones present. The flag is
		// set even when one of them is not found, because their presence is what binds the image
		// to a value.
		for(FTagNode* child : node->getChildren())
			if(child->getKind() == kSkinProperty && std::strcmp(child->getName(), "bitmap") == 0)
			{
				hasBitmapProperties = true;
				if(image)
				{
					std::string name = substituteVariables(child->getData(), false);
					if(UBitmap* propertyBitmap = name.empty() ? nullptr : skin->getBitmap(name.c_str()))
						image->addBitmap(propertyBitmap);
				}
			}
		if(image && hasBitmapProperties && controller)
		{
			std::string valueName = substituteVariables(node->getName(), false);
			image->setSelectorValue(controller->getValue(valueName.c_str()));
		}
		if(auto* animated = castTo<UAnimatedImage>(view))
			if(UAnimation* animation = animated->getAnimation())
			{
				// With a value the animation waits for it and does not start when the view is
				// attached. The first "animation-mode" property decides; later ones are not read.
				animated->setValue(value);
				if(value)
					animated->setStartOnAttach(false);
				for(FTagNode* child : node->getChildren())
					if(child->getKind() == kSkinProperty && std::strcmp(child->getName(), "animation-mode") == 0)
					{
						int32 mode = 0;
						parseKeywordFlags(child->getData(), animationModeTable, mode);
						if(mode)
							animation->setModeBits(mode);
						break;
					}
			}
		return view;
	}
	case 78: // "rowcol"
	{
		int32 style = flagsOf(node, "style", rowColumnStyleKeywords());
		auto* view = new URowColumn(rect, static_cast<uint32>(style));
		view->setName(substitutedTitle(false).text16());
		marginsAndSpacing(view);
		// The orientation chooses the attribute: a vertical layout reads "rowheight", the other
		// "colwidth". The size is stored only if that attribute is present, so the view otherwise
		// keeps its own default.
		int32 itemSize = intOf(node, (style & UViewLayouter::kVertical) ? "rowheight" : "colwidth", -1);
		if(node->hasAttribute((style & UViewLayouter::kVertical) ? "rowheight" : "colwidth"))
			view->itemSize = itemSize;
		return view;
	}
	case 79: // "rack"
	{
		auto* view = new URackView(rect, static_cast<uint32>(flagsOf(node, "style", rowColumnStyleKeywords())), value);
		view->setName(substitutedTitle(false).text16());
		marginsAndSpacing(view);
		return view;
	}
	case 102: // "texture"
	{
		std::string bitmapName = substituteVariables(node->getAttributeText("bitmap"), false);
		UBitmap* bitmap = bitmapName.empty() ? nullptr : getDescription()->getBitmap(bitmapName.c_str());
		if(!bitmap)
			return nullptr;
		auto* textureNode = static_cast<FTextureNode*>(node);
		return new UTextureView(rect, UTexture::createFromBitmap(bitmap, textureNode->getStyle(), textureNode->getAlignment(),
		                                                          textureNode->getAlpha()));
	}
	case 103: // "painted"
	{
		// An unknown painter still gives the view; it draws nothing.
		auto* paintedNode = static_cast<FPaintedNode*>(node);
		std::string painterName = substituteVariables(paintedNode->getPainterName(), false);
		int32 margins[4] = {0, 0, 0, 0};
		paintedNode->getMargins(margins);
		const Rect marginRect(margins[0], margins[1], margins[2], margins[3]);
		const uint32 style = static_cast<uint32>(paintedNode->getStyle());
		GTK::Color color;
		const char8* colourText = paintedNode->getColorText();
		// A colour that is given and readable selects the coloured form; an unreadable one falls
		// back to the painter's own colours.
		UTexture* texture = colourText && *colourText && parseSkinColor(colourText, color)
		                        ? UTexture::createPaintedWithColor(painterName.c_str(), paintedNode->getWeave(), UColor(color),
		                                                           style, marginRect)
		                        : UTexture::createPainted(painterName.c_str(), paintedNode->getWeave(), style, marginRect);
		return new UTextureView(rect, texture);
	}
	case 104: // "render"
	{
		std::string templateName = substituteVariables(node->getAttributeText("template"), false);
		// Builds a template, draws it into a bitmap and shows that as a still picture. The nested
		// call spends from the budget of the running creation. The built views are released as
		// soon as the bitmap exists, so nothing in the picture reacts to input.
		UView* rendered = templateName.empty() ? nullptr : createView(templateName.c_str(), controller, nullptr);
		if(!rendered)
			return nullptr;
		IPtr<UBitmap> bitmap = owned(rendered->renderToBitmap(false));
		rendered->release();
		if(!bitmap)
			return nullptr;
		int32 clip[4] = {0, 0, 0, 0};
		// Clipping needs four numbers with a width and height above 0: "10,10,50,40" cuts the
		// section 10,10,60,50. It comes before scaling, so the numbers refer to the unscaled
		// picture.
		if(parseCommaSeparatedInts(node->findAttribute("clip"), clip, 4) == 4 && clip[2] > 0 && clip[3] > 0)
		{
			const int64 right = int64(clip[0]) + clip[2], bottom = int64(clip[1]) + clip[3];
			bitmap = owned(bitmap->createSection(Rect(clip[0], clip[1], saturateInt32(right), saturateInt32(bottom))));
			if(!bitmap)
				return nullptr;
		}
		const int32 scale = intOf(node, "scale", 100);
		if(scale != 100 && scale > 0)
		{
			// The scale is a percentage and rounds down: a width of 33 at 50 gives 16. A side is
			// kept at 1 or more, so a thin picture does not vanish.
			const int64 width = int64(bitmap->getWidth()) * scale / 100, height = int64(bitmap->getHeight()) * scale / 100;
			bitmap = owned(bitmap->createResized(Point(saturateInt32(std::max<int64>(width, 1)), saturateInt32(std::max<int64>(height, 1)))));
			if(!bitmap)
				return nullptr;
		}
		// Uses the bitmap after clipping and scaling, so an element without a size fits exactly
		// what is shown.
		if(rect.isEmpty())
			rect = Rect(rect.left, rect.top, rect.left + bitmap->getWidth(), rect.top + bitmap->getHeight());
		return new UTextureImageView(rect, bitmap.get(), intOf(node, "alpha", 255));
	}
	case 113: // "viewlist"
	{
		IPtr<UViewListDescription> description = owned(UViewListDescription::createFromNode(node));
		if(!description)
			return nullptr;
		return new UViewListView(rect, description.get(), controller);
	}
	case 93: // "matrix"
	{
		// A plug-in's matrix value brings its list model, whose columns the element describes;
		// otherwise the controller makes the list with its definition and columns. The
		// element's properties are its looks, applied at every attachment.
		UView* view = nullptr;
		if(auto* matrixValue = castTo<UMatrixValue>(value))
			view = createPlugMatrixView(*this, node, *matrixValue);
		else if(controller)
			view = controller->createView(node, getDescription());
		// Either source can return null or a view of another class; the looks and the column setup
		// are applied to matrix views alone.
		if(auto* matrix = castTo<UMatrixView>(view))
		{
			matrix->setSchemeProperties(UMatrixView::propertiesFromNode(node));
			if(const char8* setup = node->findAttribute("columnsetup"); setup && *setup && matrix->getColumnList())
				matrix->getColumnList()->setSetupString(setup);
		}
		return view;
	}
	case 101: // "keycommandmemo"
	{
		auto* memo = new UKeyCommandMemo(rect, rawTitle);
		// The command may also be named by the element's own attributes.
		for(const char8* key : {"commandCategory", "commandName"})
			if(const char8* text = node->findAttribute(key); text && *text)
				memo->setString8(key, substituteVariables(text, false));
		return memo;
	}
	case 75: // "label"
	{
		fillWidth(rect, kMetricDataFieldWidth);
		fillHeight(rect, kMetricDataFieldHeight);
		String text = substitutedTitle(node->shouldTranslate());
		// A bound value replaces the title text at creation.
		if(value)
			value->toString(text);
		const int32 autosize = flagsOf(node, "style", labelStyleTable);
		return new ULabel(rect, text.text16(), parseJustification(node->findAttribute("just"), 0), autosize);
	}
	case 132: // "legacy-container"
		return new ULegacyContainer(rect);
	case 77: // "expandable"
	{
		const std::string base = substituteVariables(node->getAttributeText("base"), false);
		const std::string expansion = substituteVariables(node->getAttributeText("expandtemplate"), false);
		const std::string id = substituteVariables(node->getAttributeText("id"), false);
		return new UExpandView(rect, flagsOf(node, "style", expandableStyleTable), substitutedTitle(false).text16(),
		                       base.c_str(), expansion.c_str(), controller, value, id.c_str());
	}
	case 96: // "extensible"
	{
		UIDescription* skin = getDescription();
		std::string baseName = substituteVariables(node->getAttributeText("base"), false);
		FTemplateNode* baseTemplate = skin && !baseName.empty() ? skin->getTemplate(baseName.c_str()) : nullptr;
		// The base is required: without a known template there is nothing to extend, and the
		// element is dropped.
		if(!baseTemplate)
			return nullptr;
		IController* use = controller;
		if(controller && *node->getData())
			if(IController* sub = findControllerByPath(controller, node->getData()))
				use = sub;
		// Uses the sub-controller named by the data text, if there is one. The same controller
		// then serves the extension and the separator's value, so both halves see the same values.
		UView* base = collapseSingleChildContainer(createTemplateView(baseTemplate, use, nullptr));
		if(!base)
			return nullptr;
		UExtensibleView::Description description;
		description.rect = rect;
		description.extendValue = value;
		description.style = flagsOf(node, "style", extensibleStyleTable);
		description.baseView = base;
		description.controller = use;
		description.templateName = substituteVariables(node->getAttributeText("extension"), false);
		description.separatorSize = intOf(node, "separator-size", 0);
		description.minTopLeft = intOf(node, "min-topleft", -1);
		description.minBottomRight = intOf(node, "min-bottomright", -1);
		std::string sizeName = substituteVariables(node->getAttributeText("separator-value"), false);
		// The description holds a plain pointer, so this reference has to last until the view has
		// been created from it.
		IPtr<Binding::Value> sizeValue = owned(use && !sizeName.empty() ? resolveValue(use, sizeName.c_str()) : nullptr);
		description.sizeValue = sizeValue.get();
		// Null stands for the wizard that getInstance returns; another wizard is named explicitly
		// so that later content is built by the same one.
		description.wizard = this != UIWizard::getInstance() ? this : nullptr;
		UExtensibleView* view = UExtensibleView::create(description);
		view->setName(substitutedTitle(false).text16());
		return view;
	}
	case 98: // "hoverpad"
		return new UHoverPad(rect, value, flagsOf(node, "style", hoverPadStyleTable), intOf(node, "show-delay", -1),
		                     intOf(node, "hide-delay", -1), intOf(node, "setting", 1));
	case 54: // "alternative"
		return new UAlternateView(rect, value, flagsOf(node, "style", alternativeStyleTable));
	case 107: // "windowcomposerview"
		return UWindowComposerView::createFromNode(node, controller, rect);
	case 108: // "exchangeable"
	{
		IPtr<UTagList> tags;
		std::string listName = substituteVariables(node->getAttributeText("templatelist"), false);
		// A list named in the skin is tried first. If it is missing there, the tags are read from
		// the element itself, and with neither the element is dropped.
		if(!listName.empty() && getDescription())
			if(UTagList* named = getDescription()->getTagList(listName.c_str()))
				tags = named;
		if(!tags)
			tags = owned(UTagList::fromNode(*node));
		if(!tags)
			return nullptr;
		return new UExchangeableView(tags, rect, value, flagsOf(node, "style", exchangeableStyleTable), controller,
		                             this != UIWizard::getInstance() ? this : nullptr);
	}
	case 80: // "bitmapscale"
	{
		static const SkinKeyword scaleStyleTable[] = {
		    {"horizontal", 0}, {"vertical", 0x1}, {"manipulate", 0x2}, {"sizable", 0x4}, {nullptr, 0}};
		UIDescription* skin = getDescription();
		auto bitmapNamed = [&](const char8* attribute) -> UBitmap* {
			const char8* name = node->findAttribute(attribute);
			return name && *name ? skin->getBitmap(name) : nullptr;
		};
		UBitmap* level = bitmapNamed("bitmap");
		UBitmap* rest = bitmapNamed("background");
		const char8* maximumName = node->findAttribute("maximum");
		IPtr<Binding::Value> peak = owned(maximumName && *maximumName && controller ? resolveValue(controller, maximumName) : nullptr);
		const int32 style = flagsOf(node, "style", scaleStyleTable);
		UDrawnScale* scale = nullptr;
		// The bitmap form needs both pictures; with one of them missing the scale is drawn without
		// bitmaps.
		if(level && rest)
		{
			int32 offset[2] = {0, 0};
			parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2);
			scale = new UBitmapScale(rect, value, peak.get(), style, level, rest, Point(offset[0], offset[1]));
		}
		else
			scale = new UDrawnScale(rect, value, peak.get(), style);
		scale->setPixelStep(intOf(node, "segmentsize", 1));
		scale->setName(rawTitle);
		return scale;
	}
	case 81: // "bitmapdisplay"
	{
		static const SkinKeyword displayStyleTable[] = {
		    {"inactive-dimmed", 0x1}, {"inactive-nodraw", 0x2}, {"horizontal", 0x4}, {"blink", 0x8}, {nullptr, 0}};
		UIDescription* skin = getDescription();
		auto bitmapNamed = [&](const char8* attribute) -> UBitmap* {
			std::string name = substituteVariables(node->getAttributeText(attribute), false);
			return name.empty() ? nullptr : skin->getBitmap(name.c_str());
		};
		UBitmap* frames = bitmapNamed("bitmap");
		if(!frames)
			return nullptr;
		UBitmap* icon = bitmapNamed("icon");
		UBitmap* iconOn = bitmapNamed("icon2");
		auto* display = new UBitmapDisplay(rect, value, frames, flagsOf(node, "style", displayStyleTable), icon, iconOn);
		int32 offset[2] = {0, 0};
		parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2);
		display->setOverlayOffset(Point(offset[0], offset[1]));
		display->setName(rawTitle);
		return display;
	}
	case 82: // "decor"
	{
		static const SkinKeyword frameKindTable[] = {
		    {"workarea", 0},         {"dialogframe", 2},        {"groupframe", 3},      {"toptab-inactive", 14},
		    {"separator", 17},       {"menuarrow", 18},         {"solidrect", -1},      {"solidroundrect", -2},
		    {"solidoval", -3},       {"framerect", -4},         {"framedottedrect", -5}, {"frameroundrect", -6},
		    {"frameoval", -7},       {"invisible", -8},         {"mousedowntrue", -9},  {"wheelmovetrue", -10},
		    {nullptr, 0}};
		// The kinds are plain numbers, some negative, and cannot be combined as bits. Each is
		// tried through a table of one entry and the first match in table order wins; without a
		// match the kind is 0, "workarea".
		int32 kind = 0;
		if(const char8* styleText = node->findAttribute("style"))
			for(const SkinKeyword* entry = frameKindTable; entry->keyword; entry++)
			{
				int32 found = 0;
				const SkinKeyword single[] = {{entry->keyword, 1}, {nullptr, 0}};
				if(parseKeywordFlags(styleText, single, found) && found)
				{
					kind = entry->value;
					break;
				}
			}
		auto* frame = new UFrame(rect, kind, nullptr);
		GTK::Color colour;
		if(resolveColor(node->findAttribute("bgcolor"), colour))
			frame->setFrameColor(colour);
		const int32 radius = intOf(node, "radius", 0);
		if(radius > 0)
			frame->setCornerRadius(radius);
		const int32 penWidth = intOf(node, "pen-width", 0);
		if(penWidth != 0)
			frame->setLineWidth(penWidth);
		String title = substitutedTitle(false);
		if(!title.isEmpty())
			frame->setName(title.text16());
		return frame;
	}
	case 105: // "bitmaptextswitch"
	{
		std::string bitmapName = substituteVariables(node->getAttributeText("bitmap"), false);
		UBitmap* bitmap = bitmapName.empty() ? nullptr : getDescription()->getBitmap(bitmapName.c_str());
		auto* view = new UBitmapTextSwitch(rect, bitmap, substitutedTitle(false).text16(), switchStyleOf(node), value);
		int32 offset[2] = {0, 0};
		parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2);
		view->setTextOffset(Point(offset[0], offset[1]));
		view->setTextMargin(intOf(node, "margin", 0));
		view->setJustification(parseJustification(node->findAttribute("just"), 0));
		// The element's own fonts are set first and those of the named collection after them, so
		// the collection has the last word where both set one. The collection is returned with a
		// reference, which is released here.
		view->setFontsFromNode(*node, *getDescription());
		const char8* fontNames = node->findAttribute("fontNames");
		if(UPropertyCollection* fonts = fontNames && *fontNames ? getDescription()->getPropertyCollection(fontNames) : nullptr)
		{
			view->setFontsFromNode(*fonts, *getDescription());
			fonts->release();
		}
		return view;
	}
	case 91: // "pathselector"
	{
		static const SkinKeyword pathSelectorStyleTable[] = {
		    {"lable-top", 0x1},  {"hide-inactive", 0x2}, {"path-must-exists", 0x4}, {"allow-open-packages", 0x8},
		    {"files-only", 0x10}, {"dirs-only", 0x20},   {nullptr, 0}};
		return new UPathSelectorView(rect, flagsOf(node, "style", pathSelectorStyleTable), nullptr, rawTitle,
		                             UPathSelectorView::getBrowseText(), castTo<Binding::StringValue>(value));
	}
	case 115: // "container"
		return new UContainer(rect, rawTitle);
	case 133: // "word-wrap-container"
		return new UWordWrapContainer(rect, rawTitle);
	default:
		// The other kinds make their views with the classes that come later.
		return nullptr;
	}
}

namespace UIWizardContentBuild {

// One counter for the whole program and not per wizard, so nesting is counted even when one
// wizard's content leads to another's. It is returned by reference because the scope changes it in
// place.
int32& depth()
{
	static int32 nested = 0;
	return nested;
}

} // namespace UIWizardContentBuild

// Counts one level of nested content building. Beyond kMaxTemplateNesting levels the scope is
// refused, which is logged if there is a wizard, and `allowed` stays unset. A refused scope has
// not raised the counter.
UIWizard::ContentBuildScope::ContentBuildScope(UIWizard* wizard, const char8* templateName)
{
	int32& depth = UIWizardContentBuild::depth();
	if(depth >= kMaxTemplateNesting)
	{
		if(wizard)
			wizard->logCreation(std::string("content of template \"") + (templateName ? templateName : "") +
			                    "\" refused: nested content builds are deeper than " + std::to_string(kMaxTemplateNesting));
		return;
	}
	depth++;
	allowed = true;
}

UIWizard::ContentBuildScope::~ContentBuildScope()
{
	// Lowers the counter only if this scope raised it, so refused scopes do not make room for
	// deeper ones.
	if(allowed)
		UIWizardContentBuild::depth()--;
}

int32 UIWizard::ContentBuildScope::getDepth()
{
	return UIWizardContentBuild::depth();
}

// Replaces a collapsible root by its child, so that a template which merely wraps one view does
// not add a level. Other views, and null, come back unchanged. It takes over the caller's
// reference and returns one on the result, so the old pointer must not be used afterwards.
UView* UIWizard::collapseSingleChildContainer(UView* view)
{
	UBaseView* container = castTo<UBaseView>(view);
	if(!container || !container->isCollapsible())
		return view;
	UView* child = container->getChild(0);
	// What identifies the container moves to the child before the container is released. A name or
	// view name that the child has is kept, whereas the container's help text replaces the
	// child's.
	if(container->hasName() && !child->hasName())
		child->setName(container->getName().text16());
	if(!container->getHelpText().empty())
	{
		if(UBaseView* base = castTo<UBaseView>(child))
			base->setHelpText(container->getHelpText().c_str());
		else
			child->setString8("help", container->getHelpText().c_str());
	}
	const char8* coreName = child->getUIViewName();
	if(!coreName || !*coreName)
		child->setUIViewName(container->getUIViewName());
	// The container's reference on the child becomes the caller's.
	container->removeView(child);
	// Has to come after the child is taken out, since the container would otherwise let go of the
	// child along with itself.
	container->release();
	return child;
}

void UIWizard::assignDefaultTipExID(UView* view, FViewNode* node)
{
	if(!view || !node)
		return;
	UIDescription* owner = node->getDescription();
	// An id from the skin is not overwritten, and outside a template with a help text there is no
	// prefix and so no default.
	if(!owner || owner->getHelpPrefix().empty() || view->getTipExID())
		return;
	// The node's name is used, or its id when the name is empty. With the prefix "Mixer" and a
	// name "gain" the result is "Mixer:gain".
	std::string key = node->getName();
	if(key.empty())
		key = node->getId() ? node->getId() : "";
	if(!key.empty())
		view->setTipExID((std::string(owner->getHelpPrefix()) + ":" + key).c_str());
}

// ---- structural elements ----------------------------------------------------------------------

void UIWizard::createFrameView(UView* parent, FTagNode* node, IController* controller)
{
	if(!parent || !takeViewBudget())
		return;
	// The element kind fixes the direction: 39 is horizontal, 38 and 40 are vertical. Direction
	// bits written in the style are removed first, because otherwise both could be set at once.
	uint32 style = static_cast<uint32>(flagsOf(node, "style", rowColumnStyleKeywords())) &
	               ~uint32(UViewLayouter::kHorizontal | UViewLayouter::kVertical);
	style |= node->getKind() == 39 ? UViewLayouter::kHorizontal : UViewLayouter::kVertical;
	int32 width = intOf(node, "width", 0);
	int32 height = intOf(node, "height", 0);
	int32 metric = currentScheme()->getMetric(kMetricMargin);
	// Margin and spacing default to the scheme's margin metric, and a written 0 is respected.
	int32 margin = intOf(node, "margin", metric);
	int32 spacing = intOf(node, "spacing", metric);

	auto* view = new URowColumn(Rect(0, 0, width, height), style);
	const char8* title = node->findAttribute("title");
	if(!title)
		title = node->findAttribute("titleNT");
	if(title)
		view->setName(text16(title).text16());
	view->setMarginsAndSpacing(margin, margin, spacing, spacing);
	// The frame is filled while it stands alone and joins the parent at the very end, with its
	// final size.
	createChildViews(view, node, controller);

	// Autosizing is held off while the frame is fitted and enlarged. The written size acts as a
	// minimum: with a width of 100, content of 80 gives 100 and content of 140 stays at 140.
	view->setNoAutosize(true, false);
	view->sizeToFit(0, 0);
	Rect frame = view->getFrameRect();
	if(width && frame.getWidth() < width)
		frame.right = frame.left + width;
	if(height && frame.getHeight() < height)
		frame.bottom = frame.top + height;
	view->setRect(frame, true);
	view->setNoAutosize(false, false);
	// The size the skin gives is a minimum that later layouts (attaching, finishing, children
	// that change) keep, not only this first one.
	view->ownMinimum = {std::max(width, 0), std::max(height, 0)};

	if(int32 attach = flagsOf(node, "attach", attachKeywords()))
		view->setAttachFlags(static_cast<uint32>(attach));
	adoptInto(parent, view);
}

void UIWizard::createScrollView(UView* parent, FTagNode* node, IController* controller)
{
	if(!parent || !node)
		return;
	// A temporary parent that collects the content, so it can be counted and measured before the
	// scroll view exists. It goes away with this function unless it becomes the content itself.
	IPtr<UView> holder = owned(new UView(Rect(), nullptr));
	const char8* child = node->findAttribute("child");
	if(child && *child)
	{
		std::string childName = substituteVariables(child, false);
		if(FTemplateNode* templateNode = getDescription()->getTemplate(childName.c_str()))
			createChildViews(holder.get(), templateNode, controller);
	}
	else if(node->countChildren() == 0)
		return;
	else
		createChildViews(holder.get(), node, controller);

	IPtr<UView> content;
	if(holder->getChildCount() == 1)
	{
		// A single child is scrolled directly, without the holder around it. The smart pointer
		// takes a reference before the removal, and the release then drops the one that the holder
		// had.
		content = holder->getChild(0);
		if(holder->removeView(content.get()))
			content->release();
	}
	else
	{
		// Several children, or none, stay together in the holder, which is fitted to them because
		// it began empty.
		content = holder;
		content->sizeToFit(0, 0);
	}
	Rect rect = node->isKind(kSkinView) ? static_cast<FViewNode*>(node)->getRect() : Rect();
	// Missing sides of the scroll view follow the content, so without a written size nothing needs
	// scrolling at first.
	if(rect.getWidth() <= 0)
		rect.right = rect.left + content->getWidth();
	if(rect.getHeight() <= 0)
		rect.bottom = rect.top + content->getHeight();
	const uint64 style = uint64(uint32(flagsOf(node, "style", scrollViewStyleTable)));
	// This extra reference is for the scroll view; the smart pointer gives up its own at the end
	// of the function.
	content->addRef();
	auto* view = new UScrollView(rect, content.get(), style, 16);
	// The defaults hold where the attributes are missing: opacities of 1.0 and 0.0 and a time of
	// 0.25.
	double opacity[2] = {1.0, 0.0};
	parseCommaSeparatedDoubles(node->findAttribute("scrollbar-opacity"), opacity, 2);
	double fade = 0.25;
	parseCommaSeparatedDoubles(node->findAttribute("scrollbar-animation-time"), &fade, 1);
	view->setOverlayScrollbarParams(intOf(node, "scrollbar-outside-width-reduction", 0), float(opacity[0]),
	                                float(opacity[1]), float(fade));
	int32 attach = 0;
	if(XmlAttributeList::getFlags(node->getAttributes() ? *node->getAttributes() : XmlAttributeList(), "attach",
	                              attachKeywords(), attach) &&
	   attach)
		view->setAttachFlags(static_cast<uint32>(attach));
	// The same steps for both directions. The value is released after it has been handed over, and
	// a name without a value leaves that direction unbound.
	for(auto [attribute, horizontal] : {std::pair{"horizontal-value", true}, std::pair{"vertical-value", false}})
	{
		const char8* name = node->findAttribute(attribute);
		if(!name || !*name)
			continue;
		std::string valueName = substituteVariables(name, false);
		if(Binding::Value* value = findIntValue(valueName.c_str(), controller))
		{
			if(horizontal)
				view->setHScrollValue(value);
			else
				view->setVScrollValue(value);
			value->release();
		}
	}
	GTK::Color background;
	const char8* colourText = node->findAttribute("bgcolor");
	if(colourText && *colourText && parseSkinColor(colourText, background))
		view->setClientBackground(GTK::Brush(background, false));
	if(node->isKind(kSkinView))
		applyItemInfo(static_cast<FViewNode*>(node), view);
	UView* result = view;
	// This element bypasses createViewItem, so the controller's check is repeated here. A
	// different result replaces the view, which is then released below; a null result adds
	// nothing.
	if(controller && node->isKind(kSkinView))
		result = controller->verifyView(view, static_cast<FViewNode*>(node));
	if(result)
		adoptInto(parent, result);
	if(result != view)
		view->release();
}

void UIWizard::createSeparatedViews(UView* parent, FTagNode* node, IController* controller)
{
	if(!parent)
		return;
	// "simple" stands twice: it sets both of its bits.
	static const SkinKeyword separatorStyleTable[] = {
	    {"horizontal", 0x0}, {"vertical", 0x1},      {"tl-max", 0x2},         {"br-max", 0x4},
	    {"keep-tl", 0x8},    {"keep-br", 0x10},      {"attach-tl", 0x20},     {"update", 0x40},
	    {"multiple", 0x80},  {"invisible", 0x100},   {"simple", 0x100},       {"simple", 0x200},
	    {"no-touch", 0x800}, {"reset-dclick", 0x1000}, {"sep-beneath", 0x4000}, {nullptr, 0}};
	// The parent can already hold children from earlier siblings. Counting before and after picks
	// out those made by this element.
	const int32 before = parent->getChildCount();
	createChildViews(parent, node, controller);
	const int32 after = parent->getChildCount();
	// Collected before a separator is added, because separators become children of the same parent
	// and would otherwise be counted as views to divide.
	std::vector<IPtr<UView>> made;
	for(int32 index = before; index < after; index++)
		made.emplace_back(parent->getChild(index));
	const int32 style = flagsOf(node, "style", separatorStyleTable);
	std::string bitmapName = substituteVariables(node->getAttributeText("bitmap"), false);
	UBitmap* bitmap = bitmapName.empty() ? nullptr : getDescription()->getBitmap(bitmapName.c_str());
	const int32 minTopLeft = intOf(node, "min-topleft", USeparatorView::kDefaultMinSize);
	const int32 minBottomRight = intOf(node, "min-bottomright", USeparatorView::kDefaultMinSize);
	// Separators stand between neighbours, so three views get two and a single view gets none. The
	// "index + 1" form also copes with an empty list, where "size() - 1" would wrap round.
	for(size_t index = 0; index + 1 < made.size(); index++)
	{
		auto* separator = new USeparatorView(made[index].get(), made[index + 1].get(), style, bitmap, -1);
		separator->setMinTopLeft(minTopLeft);
		separator->setMinBottomRight(minBottomRight);
		adoptInto(parent, separator);
	}
}

void UIWizard::expandForLoop(UView* parent, FTagNode* node, IController* controller)
{
	if(!parent)
		return;
	std::string variableName = node->getName();
	if(variableName.empty())
		variableName = node->getAttributeText("variable");

	int32 range[2] = {0, 0};
	// A single number stands for both ends, so "4" runs from 4 to 4.
	int32 count = parseCommaSeparatedInts(node->findAttribute("range"), range, 2);
	if(count == 1)
		range[1] = range[0];
	// Kept in 64 bits so that the distance between two extreme 32-bit ends, and the products
	// formed below, do not overflow.
	int64 first = range[0];
	int64 final = range[1];
	int64 step = intOf(node, "step", 1);

	const char8* data = node->findAttribute("data");
	// The controller can replace the range. It has to answer 1 and supply both "first" and
	// "final"; one alone changes nothing. "step" is optional and is considered only along with
	// them. The results are limited to 32 bits, which keeps the arithmetic below in range.
	if(data && *data && controller)
	{
		auto* message = new FMessage("WizardForLoopParams");
		message->setString8("data", data);
		if(controller->notify(message) == 1)
		{
			int64 newFirst = 0;
			int64 newFinal = 0;
			int64 newStep = 0;
			if(message->getInt("first", newFirst) == ResultOk && message->getInt("final", newFinal) == ResultOk)
			{
				first = saturateInt32(newFirst);
				final = saturateInt32(newFinal);
				if(message->getInt("step", newStep) == ResultOk)
					step = saturateInt32(newStep);
			}
		}
		message->release();
	}

	// Checked after the controller has had its say and before the division. Steps are counted
	// upwards in both directions; the sign comes from the range.
	if(step <= 0)
	{
		logCreation(std::string("Loop '") + variableName + "' has a step below 1");
		return;
	}
	int64 distance = final - first;
	// The order of the ends sets the direction: with step 1, "3,5" gives 3, 4, 5 and "5,3" gives
	// 5, 4, 3, three passes either way.
	int64 direction = distance > 0 ? 1 : (distance < 0 ? -1 : 0);
	int64 passes = ((distance < 0 ? -distance : distance) + 1) / step;
	// A loop that is too long is left out completely, not cut short. This limit is per loop and
	// comes on top of the budget for the whole creation.
	if(passes > kMaxLoopPasses)
	{
		logCreation(std::string("Loop '") + variableName + "' of " + std::to_string(passes) + " passes");
		return;
	}

	int32 offset[2] = {0, 0};
	parseCommaSeparatedInts(node->findAttribute("offset"), offset, 2);
	int32 style = flagsOf(node, "style", forLoopStyleTable);
	const char8* condition = node->findAttribute("condition");

	// One variable serves the whole loop; its value is changed in place for each pass, and names
	// or conditions below see the current one. It is popped once after the loop, so the body must
	// leave through break or continue and not return.
	auto* variable = new UIWizardVariable(variableName.c_str(), CmVariant());
	pushVariable(variable);
	int64 offsetX = 0;
	int64 offsetY = 0;
	for(int64 pass = 0; pass < passes; pass++)
	{
		if(isCreationSpent() || !takeLoopPass())
			break;
		variable->value.setInt(first + direction * step * pass);
		// Evaluated after the variable has its new value, so the condition can depend on it. With
		// an offset of "0,20", a failed pass under "failspace" leaves a gap of 20, while under
		// "failskip" the next pass moves up into its place.
		if(condition && *condition && !evaluateCondition(condition, controller))
		{
			if(style & kFailSkip)
				continue;
			if(style & kFailSpace)
			{
				offsetX += offset[0];
				offsetY += offset[1];
				continue;
			}
			break;
		}
		// Views from earlier passes and earlier siblings have been placed already; moving starts
		// at this index to leave them alone.
		int32 before = parent->getChildCount();
		createChildViews(parent, node, controller);
		if(offsetX || offsetY)
			for(int32 i = before; i < parent->getChildCount(); i++)
			{
				UView* child = parent->getChild(i);
				Rect frame = child->getFrameRect();
				Rect moved(saturateInt32(frame.left + offsetX), saturateInt32(frame.top + offsetY),
				           saturateInt32(frame.right + offsetX), saturateInt32(frame.bottom + offsetY));
				child->setRect(moved, true);
			}
		// Offsets add up, and the first pass is not moved: with "0,20" the passes lie at 0, 20 and
		// 40.
		offsetX += offset[0];
		offsetY += offset[1];
	}
	popVariable();
	variable->release();
}

// Builds its content with extra variables and symbols in force. A condition that fails does not
// suppress the content; it is then built without them. What was pushed is counted and removed
// again afterwards, so siblings do not see it.
void UIWizard::expandMutable(UView* parent, FTagNode* node, IController* controller)
{
	if(!parent)
		return;
	const char8* condition = node->findAttribute("condition");
	bool holds = !condition || !*condition || evaluateCondition(condition, controller);
	int32 pushed = 0;
	std::vector<std::string> imposed;
	if(holds)
	{
		// Names and settings are paired by position: "a|b" with "1" sets a to "1" and b to an
		// empty text. An empty name is passed over together with its setting, so the later pairs
		// still match.
		std::vector<std::string> names = splitTrimmed(node->getAttributeText("variable"), '|');
		std::vector<std::string> settings = splitTrimmed(node->getAttributeText("setting"), '|');
		for(size_t i = 0; i < names.size(); i++)
		{
			if(names[i].empty())
				continue;
			CmVariant text;
			String setting = text16(i < settings.size() ? settings[i].c_str() : "");
			text.setString16(setting.text16(), true);
			auto* variable = new UIWizardVariable(names[i].c_str(), text);
			pushVariable(variable);
			// The wizard's stack has been given the variable, so the reference from its creation
			// is dropped at once.
			variable->release();
			pushed++;
		}
		for(const std::string& symbol : splitTrimmed(node->getAttributeText("impose"), '|'))
			if(!symbol.empty())
			{
				defineSymbol(symbol.c_str());
				imposed.push_back(symbol);
			}
	}
	createGroupedTemplateRodarid(parent, node, controller);
	// Pops as many as were pushed, not as many as were listed, since empty names pushed nothing.
	for(int32 i = 0; i < pushed; i++)
		popVariable();
	for(const std::string& symbol : imposed)
		undefineSymbol(symbol.c_str());
}

const SkinKeyword* scrollViewStyleKeywords()
{
	// Makes the file-local table available to other files. It is static data that ends with a null
	// keyword and must not be freed.
	return scrollViewStyleTable;
}

} // namespace Quillmark
