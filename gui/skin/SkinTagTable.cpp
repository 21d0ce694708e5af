#include "gui/skin/SkinTagTable.h"

#include "gui/skin/FLayoutItemNode.h"
#include "gui/skin/SkinNodes.h"

#include <atomic>
#include <string_view>
#include <unordered_map>

namespace Quillmark {

namespace {

const char8* const skinTagNames[kSkinKindCount] = {
    "unknown", "comment", "skin", "header", "info", "include",
    "resources", "res", "bitmapatlas", "atlassection", "iconfont", "iconglyph",
    "bitmap", "filmstrip", "dbitmap", "bitmapcollection", "propertycollection", "section",
    "cursor", "animation", "fontres", "bitmapfont", "shape", "area",
    "preset", "scheme", "color", "size", "brush", "pen",
    "surface", "translations", "definitions", "define", "customsettings", "customsettingsclone",
    "customitem", "templates", "frame", "row", "col", "font",
    "variant", "controller", "separated", "property", "for", "set",
    "mutable", "view", "template", "control", "align", "relativeattach",
    "alternative", "button", "helpbutton", "switch", "checkbox", "radiobutton",
    "radiogroup", "scrollbar", "slider", "rangeslider", "knob", "ringknob",
    "text", "edit", "valuebox", "rationalbox", "updownbox", "optmenu",
    "opttoggle", "bitmaptext", "image", "label", "textview", "expandable",
    "rowcol", "rack", "bitmapscale", "bitmapdisplay", "decor", "multipane",
    "listbox", "progressbar", "bitmapradiobutton", "a", "customview", "scrolldisplay",
    "texteditor", "pathselector", "scrollview", "matrix", "columns", "column",
    "extensible", "sizehandle", "hoverpad", "dependentcontentview", "popupoverlaygadget", "keycommandmemo",
    "texture", "painted", "render", "bitmaptextswitch", "windowcomposer", "windowcomposerview",
    "exchangeable", "taglist", "item", "valuedefine", "universal", "viewlist",
    "tabcluster", "container", "layout", "border-layout", "box-layout", "card-layout",
    "grid-layout", "flow-layout", "word-wrap-layout", "flow-item", "layout-item", "grid-item",
    "border-item", "center", "north", "east", "south", "west",
    "legacy-container", "word-wrap-container", "locale",
};

std::atomic<SkinTagTable::AppNodeCreator> appNodeCreator{nullptr};

const std::unordered_map<std::string_view, SkinNodeKind>& skinTagIndex()
{
	static const auto* index = [] {
		auto* map = new std::unordered_map<std::string_view, SkinNodeKind>;
		for(SkinNodeKind kind = 0; kind < kSkinKindCount; kind++)
			(*map)[skinTagNames[kind]] = kind;
		return map;
	}();
	return *index;
}

} // namespace

SkinNodeKind SkinTagTable::findKind(const char8* elementName)
{
	if(!elementName)
		return -1;
	const auto& index = skinTagIndex();
	auto found = index.find(elementName);
	return found == index.end() ? -1 : found->second;
}

const char8* SkinTagTable::getName(SkinNodeKind kind)
{
	return kind >= 0 && kind < kSkinKindCount ? skinTagNames[kind] : nullptr;
}

FTagNode* SkinTagTable::createNode(SkinNodeKind kind)
{
	switch(kind)
	{
	case 1:
		return new FCommentNode;
	case 2:
		return new FSkinNode;
	case 3:
		return new FHeaderNode;
	case 4:
		return new FInfoNode;
	case 5:
		return new FIncludeNode;
	case 6:
		return new FResourcesNode;
	case 7:
		return new FResNode;
	case 8:
		return new FBitmapAtlasNode;
	case 9:
		return new FAtlasSectionNode;
	case 10:
		return new FIconFontNode;
	case 11:
		return new FIconGlyphNode;
	case 12:
		return new FBitmapNode;
	case 13:
		return new FFilmStripNode;
	case 14:
		return new FDynamicBitmapNode;
	case 15:
		return new FBitmapCollectionNode;
	case 16:
		return new FPropertyCollectionNode;
	case 17:
		return new FSectionNode;
	case 18:
		return new FCursorNode;
	case 19:
		return new FAnimationNode;
	case 21:
		return new FBitmapFontNode;
	case 24:
		return new FPresetNode;
	case 25:
		return new FSchemeNode;
	case 26:
		return new FColorNode;
	case 27:
		return new FSizeNode;
	case 30:
		return new FSurfaceNode;
	case 31:
		return new FTranslationsNode;
	case 32:
		return new FDefinitionsNode;
	case 33:
		return new FDefinitionNode;
	case 34:
		return new FCustomSettingsNode;
	case 35:
		return new FCustomSettingsCloneNode;
	case 36:
		return new FCustomItemNode;
	case 37:
		return new FTemplatesNode;
	case 38:
		return new FFrameNode;
	case 39:
		return new FFrameRowNode;
	case 40:
		return new FFrameColNode;
	case 41:
		return new FFontNode;
	case 42:
		return new FVariantNode;
	case 43:
		return new FControllerNode;
	case 44:
		return new FSeparatorViewNode;
	case 45:
		return new FPropertyNode;
	case 46:
		return new FForLoopNode;
	case 47:
		return new FConditionNode;
	case 48:
		return new FMutableNode;
	case 49:
		return new FViewNode;
	case 50:
		return new FTemplateNode;
	case 51:
		return new FControlNode;
	case 52:
		return new FAlignViewNode;
	case 53:
		return new FRelativeAttachViewNode;
	case 54:
		return new FAlternateViewNode;
	case 55:
		return new FButtonNode;
	case 56:
		return new FHelpButtonNode;
	case 57:
		return new FSwitchNode;
	case 58:
		return new FCheckBoxNode;
	case 59:
		return new FRadioButtonNode;
	case 60:
		return new FRadioGroupNode;
	case 61:
		return new FScrollBarNode;
	case 62:
		return new FSliderNode;
	case 63:
		return new FRangeSliderNode;
	case 64:
		return new FKnobNode;
	case 65:
		return new FRingKnobNode;
	case 66:
		return new FTextDisplayNode;
	case 67:
		return new FEditNode;
	case 68:
		return new FValueBoxNode;
	case 69:
		return new FRationalBoxNode;
	case 70:
		return new FUpDownBoxNode;
	case 71:
		return new FOptionMenuNode;
	case 72:
		return new FOptionToggleNode;
	case 73:
		return new FBitmapTextDisplayNode;
	case 74:
		return new FImageNode;
	case 75:
		return new FLabelNode;
	case 76:
		return new FTextViewNode;
	case 77:
		return new FExpandViewNode;
	case 78:
		return new FRowColumnNode;
	case 79:
		return new FRackViewNode;
	case 80:
		return new FBitmapScaleNode;
	case 81:
		return new FBitmapDisplayNode;
	case 82:
		return new FFrameDecorNode;
	case 83:
		return new FMultiPaneNode;
	case 84:
		return new FListBoxNode;
	case 85:
		return new FProgressBarNode;
	case 86:
		return new FBitmapRadioButtonNode;
	case 87:
		return new FLinkViewNode;
	case 88:
		return new FCustomViewNode;
	case 89:
		return new FScrollDisplayNode;
	case 90:
		return new FTextEditorNode;
	case 91:
		return new FPathSelectorNode;
	case 92:
		return new FScrollViewNode;
	case 93:
		return new FMatrixViewNode;
	case 94:
		return new FColumnListNode;
	case 95:
		return new FColumnNode;
	case 96:
		return new FExtensibleViewNode;
	case 97:
		return new FSizeHandleNode;
	case 98:
		return new FHoverPadNode;
	case 99:
		return new FDependentRodaridViewNode;
	case 100:
		return new FPopupOverlayGadgetNode;
	case 101:
		return new FKeyCommandMemoNode;
	case 102:
		return new FTextureNode;
	case 103:
		return new FPaintedNode;
	case 104:
		return new FRenderedViewNode;
	case 105:
		return new FBitmapTextSwitchNode;
	case 106:
		return new FWindowComposerSettingsNode;
	case 107:
		return new FWindowComposerViewNode;
	case 108:
		return new FExchangeableViewNode;
	case 109:
		return new FTagListNode;
	case 110:
		return new FTagItemNode;
	case 111:
		return new FValueDefineNode;
	case 112:
		return new FUniversalNode;
	case 113:
		return new FViewListViewNode;
	case 114:
		return new FTabClusterViewNode;
	case 115:
		return new FContainerNode;
	case 116:
		return new FLayoutNode;
	case 117:
		return new FBorderLayoutNode;
	case 118:
		return new FBoxLayoutNode;
	case 119:
		return new FCardLayoutNode;
	case 120:
		return new FGridLayoutNode;
	case 121:
		return new FFlowLayoutNode;
	case 122:
		return new FWordWrapLayoutNode;
	case 123:
		return new FFlowItemNode;
	case 124:
		return new FLayoutItemNode;
	case 125:
		return new FGridItemNode;
	case 126:
		return new FBorderItemNode;
	case 127:
		return new FCenterBorderItemNode;
	case 128:
		return new FNorthBorderItemNode;
	case 129:
		return new FEastBorderItemNode;
	case 130:
		return new FSouthBorderItemNode;
	case 131:
		return new FWestBorderItemNode;
	case 132:
		return new FLegacyContainerNode;
	case 133:
		return new FWordWrapContainerNode;
	case 134:
		return new FLocaleNode;
	default:
		return new FTagNode;
	}
}

FTagNode* SkinTagTable::createNodeForElement(const char8* elementName)
{
	SkinNodeKind kind = findKind(elementName);
	if(kind >= 0)
		return createNode(kind);
	if(AppNodeCreator creator = appNodeCreator.load())
		if(FTagNode* node = creator(elementName))
			return node;
	return new FTagNode;
}

void SkinTagTable::setAppNodeCreator(AppNodeCreator creator)
{
	appNodeCreator.store(creator);
}

} // namespace Quillmark
