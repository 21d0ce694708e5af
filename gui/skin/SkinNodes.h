#pragma once
// The node classes of the skin's elements beyond the view base: one class per element name of
// the tag table, each reporting its kind code and the kinds of its base classes.

#include "graphics/UColor.h"
#include "gui/skin/FViewNode.h"

namespace Quillmark {

namespace GTK {
class Font;
}

// A class that adds nothing to its base but its kind.
#define SW_SKIN_PLAIN_NODE(ClassName, BaseClass, Kind)                                                    \
	class ClassName : public BaseClass                                                                   \
	{                                                                                                    \
	public:                                                                                              \
		SW_SKIN_NODE(ClassName, BaseClass, Kind)                                                         \
	};

// A class whose binary archive form is refused.
#define SW_SKIN_UNARCHIVED_NODE(ClassName, BaseClass, Kind)                                               \
	class ClassName : public BaseClass                                                                   \
	{                                                                                                    \
	public:                                                                                              \
		SW_SKIN_NODE(ClassName, BaseClass, Kind)                                                         \
		bool readArchive(FStream&) override { return false; }                                             \
		bool writeArchive(FStream&) const override { return false; }                                      \
	};

// The root: answers the description it belongs to.
class FSkinNode : public FTagNode
{
public:
	SW_SKIN_NODE(FSkinNode, FTagNode, kSkinRoot)
	// A "skin" element met inside another asks its parent like any node.
	UIDescription* getDescription() const override { return description ? description : FTagNode::getDescription(); }
	void setDescription(UIDescription* owner) { description = owner; }

private:
	UIDescription* description = nullptr;
};

SW_SKIN_PLAIN_NODE(FCommentNode, FTagNode, 1)
SW_SKIN_PLAIN_NODE(FHeaderNode, FTagNode, kSkinHeader)
SW_SKIN_PLAIN_NODE(FInfoNode, FTagNode, kSkinInfo)
// The include path: "path" (a folder and a name, "/" separated), or "folder" and "file".
class FIncludeNode : public FTagNode
{
public:
	SW_SKIN_NODE(FIncludeNode, FTagNode, kSkinInclude)
	// The folder part ("" or ending in "/") and the file name of the include.
	void getIncludePath(std::string& folder, std::string& file) const;
	const char8* getCondition() const { return findAttribute("condition"); }
};
SW_SKIN_PLAIN_NODE(FResourcesNode, FTagNode, kSkinResources)
// A resource with a file: "file" (relative to the skin's folder) and "options".
class FResNode : public FTagNode
{
public:
	SW_SKIN_NODE(FResNode, FTagNode, kSkinRes)
	const char8* getFile() const { return findAttribute("file"); }
};
SW_SKIN_PLAIN_NODE(FBitmapAtlasNode, FResNode, 8)
SW_SKIN_PLAIN_NODE(FAtlasSectionNode, FTagNode, 9)
SW_SKIN_PLAIN_NODE(FIconFontNode, FResNode, kSkinIconFont)
SW_SKIN_PLAIN_NODE(FIconGlyphNode, FTagNode, 11)
SW_SKIN_PLAIN_NODE(FBitmapNode, FResNode, kSkinBitmap)
SW_SKIN_PLAIN_NODE(FFilmStripNode, FBitmapNode, kSkinFilmStrip)
SW_SKIN_PLAIN_NODE(FDynamicBitmapNode, FBitmapNode, kSkinDynamicBitmap)
SW_SKIN_PLAIN_NODE(FBitmapCollectionNode, FTagNode, kSkinBitmapCollection)
SW_SKIN_PLAIN_NODE(FPropertyCollectionNode, FTagNode, kSkinPropertyCollection)
SW_SKIN_PLAIN_NODE(FSectionNode, FBitmapNode, kSkinSection)
SW_SKIN_PLAIN_NODE(FCursorNode, FResNode, kSkinCursor)
SW_SKIN_PLAIN_NODE(FAnimationNode, FTagNode, 19)
SW_SKIN_PLAIN_NODE(FBitmapFontNode, FTagNode, kSkinBitmapFont)
SW_SKIN_PLAIN_NODE(FPresetNode, FResNode, kSkinPreset)
SW_SKIN_PLAIN_NODE(FSchemeNode, FTagNode, kSkinScheme)

// A named colour of the scheme section: "color" (or "value").
class FColorNode : public FTagNode
{
public:
	FColorNode() = default;
	explicit FColorNode(const char8* colorName) { setName(colorName); }
	bool readAttributes(const CmArray& attributes) override;
	bool writeAttributes(CmArray& attributes) const override;
	SW_SKIN_NODE(FColorNode, FTagNode, kSkinColor)
	const UColor& getColor() const { return color; }
	void setColor(const GTK::Color& value)
	{
		color = value;
		colorGiven = true;
	}
	bool hasColor() const { return colorGiven; }

private:
	UColor color;
	bool colorGiven = false;
};

// A named size (metric) of the scheme section: "size" (or "value").
class FSizeNode : public FTagNode
{
public:
	FSizeNode() = default;
	explicit FSizeNode(const char8* sizeName) { setName(sizeName); }
	bool readAttributes(const CmArray& attributes) override;
	bool writeAttributes(CmArray& attributes) const override;
	SW_SKIN_NODE(FSizeNode, FTagNode, kSkinSize)
	int32 getValue() const { return value; }
	void setValue(int32 number) { value = number; }

private:
	int32 value = 0;
};

// A font description: "face", "size" (12), "style" ("bold", "italic", "underline"), "color"
// ("black").
class FFontNode : public FTagNode
{
public:
	FFontNode();
	explicit FFontNode(const char8* fontName) : FFontNode() { setName(fontName); }
	SW_SKIN_NODE(FFontNode, FTagNode, kSkinFont)
	// Copies a font into the node's attributes.
	void setFont(const GTK::Font& font);
	// The font of a node that names a face; false without one.
	bool readFont(GTK::Font& font) const;
	// The font from whatever the node gives, the defaults for the rest; always true.
	bool readFontDefaults(GTK::Font& font) const;
};

SW_SKIN_PLAIN_NODE(FDefinitionsNode, FTagNode, kSkinDefinitions)
SW_SKIN_PLAIN_NODE(FDefinitionNode, FTagNode, kSkinDefine)
// A custom-settings model's declaration; completing it caches the model it declares.
class FCustomSettingsNode : public FTagNode
{
public:
	SW_SKIN_NODE(FCustomSettingsNode, FTagNode, kSkinCustomSettings)
	void completeNode() override;
};
SW_SKIN_PLAIN_NODE(FCustomSettingsCloneNode, FTagNode, 35)
SW_SKIN_PLAIN_NODE(FCustomItemNode, FTagNode, kSkinCustomItem)
SW_SKIN_PLAIN_NODE(FTemplatesNode, FTagNode, kSkinTemplates)
SW_SKIN_PLAIN_NODE(FFrameNode, FTagNode, 38)
SW_SKIN_PLAIN_NODE(FFrameRowNode, FFrameNode, 39)
SW_SKIN_PLAIN_NODE(FFrameColNode, FFrameNode, 40)
// The condition of a "variant" is kept in its name.
class FVariantNode : public FTagNode
{
public:
	bool readAttributes(const CmArray& attributes) override;
	SW_SKIN_NODE(FVariantNode, FTagNode, kSkinVariant)
};
SW_SKIN_PLAIN_NODE(FControllerNode, FTagNode, 43)
// A named property: "name", "value" (kept as the data), "style" ("embedded"), "condition".
class FPropertyNode : public FTagNode
{
public:
	bool readAttributes(const CmArray& attributes) override;
	SW_SKIN_NODE(FPropertyNode, FTagNode, kSkinProperty)
};
SW_SKIN_PLAIN_NODE(FForLoopNode, FTagNode, kSkinFor)
SW_SKIN_PLAIN_NODE(FConditionNode, FTagNode, 47)
SW_SKIN_PLAIN_NODE(FMutableNode, FTagNode, kSkinMutable)

// An item of a tag list: a title (translated texts are the views' business) and the element's
// other attributes.
class FTagItemNode : public FTagNode
{
public:
	bool readAttributes(const CmArray& attributes) override;
	bool writeAttributes(CmArray& attributes) const override;
	SW_SKIN_NODE(FTagItemNode, FTagNode, kSkinItem)
	const SkinString& getTitle() const { return title; }
	// Null when absent.
	const char8* getAttribute(const char8* attributeName) const { return findAttribute(attributeName); }
	// Leaves out untouched when absent or empty; false without kept attributes.
	bool getIntAttribute(const char8* attributeName, int32& out) const;
	bool getFlagsAttribute(const char8* attributeName, const SkinKeyword* table, int32& flags) const;

private:
	SkinString title;
};
SW_SKIN_PLAIN_NODE(FSurfaceNode, FTagItemNode, 30)
SW_SKIN_PLAIN_NODE(FTranslationsNode, FIncludeNode, kSkinTranslations)

SW_SKIN_PLAIN_NODE(FSeparatorViewNode, FViewNode, 44)
SW_SKIN_PLAIN_NODE(FAlignViewNode, FViewNode, 52)
SW_SKIN_PLAIN_NODE(FRelativeAttachViewNode, FViewNode, 53)
SW_SKIN_PLAIN_NODE(FAlternateViewNode, FViewNode, 54)
SW_SKIN_PLAIN_NODE(FButtonNode, FViewNode, 55)
SW_SKIN_PLAIN_NODE(FHelpButtonNode, FViewNode, 56)
SW_SKIN_PLAIN_NODE(FSwitchNode, FViewNode, 57)
SW_SKIN_PLAIN_NODE(FCheckBoxNode, FViewNode, 58)
SW_SKIN_PLAIN_NODE(FRadioButtonNode, FViewNode, 59)
SW_SKIN_PLAIN_NODE(FScrollBarNode, FViewNode, 61)
SW_SKIN_PLAIN_NODE(FSliderNode, FViewNode, 62)
SW_SKIN_PLAIN_NODE(FKnobNode, FViewNode, 64)
SW_SKIN_PLAIN_NODE(FImageNode, FViewNode, 74)
SW_SKIN_PLAIN_NODE(FLabelNode, FViewNode, 75)
SW_SKIN_PLAIN_NODE(FTextViewNode, FViewNode, 76)
SW_SKIN_PLAIN_NODE(FExpandViewNode, FViewNode, 77)
SW_SKIN_PLAIN_NODE(FRowColumnNode, FViewNode, 78)
SW_SKIN_PLAIN_NODE(FBitmapScaleNode, FViewNode, 80)
SW_SKIN_PLAIN_NODE(FBitmapDisplayNode, FViewNode, 81)
SW_SKIN_PLAIN_NODE(FFrameDecorNode, FViewNode, 82)
SW_SKIN_PLAIN_NODE(FMultiPaneNode, FViewNode, 83)
SW_SKIN_PLAIN_NODE(FListBoxNode, FViewNode, 84)
SW_SKIN_PLAIN_NODE(FProgressBarNode, FViewNode, 85)
SW_SKIN_PLAIN_NODE(FBitmapRadioButtonNode, FViewNode, 86)
SW_SKIN_PLAIN_NODE(FLinkViewNode, FViewNode, 87)
SW_SKIN_PLAIN_NODE(FCustomViewNode, FViewNode, 88)
SW_SKIN_PLAIN_NODE(FScrollDisplayNode, FViewNode, 89)
SW_SKIN_PLAIN_NODE(FTextEditorNode, FViewNode, 90)
SW_SKIN_PLAIN_NODE(FPathSelectorNode, FViewNode, 91)
SW_SKIN_PLAIN_NODE(FScrollViewNode, FViewNode, 92)
SW_SKIN_PLAIN_NODE(FExtensibleViewNode, FViewNode, 96)
SW_SKIN_PLAIN_NODE(FSizeHandleNode, FViewNode, 97)
SW_SKIN_PLAIN_NODE(FHoverPadNode, FViewNode, 98)
SW_SKIN_PLAIN_NODE(FDependentRodaridViewNode, FViewNode, 99)
SW_SKIN_UNARCHIVED_NODE(FRenderedViewNode, FViewNode, 104)
SW_SKIN_PLAIN_NODE(FWindowComposerViewNode, FViewNode, 107)
SW_SKIN_PLAIN_NODE(FExchangeableViewNode, FViewNode, 108)
SW_SKIN_PLAIN_NODE(FContainerNode, FViewNode, 115)
SW_SKIN_PLAIN_NODE(FLegacyContainerNode, FViewNode, 132)
SW_SKIN_PLAIN_NODE(FWordWrapContainerNode, FViewNode, 133)

SW_SKIN_PLAIN_NODE(FEditNode, FTextDisplayNode, 67)
SW_SKIN_PLAIN_NODE(FValueBoxNode, FEditNode, 68)
SW_SKIN_PLAIN_NODE(FRationalBoxNode, FTextDisplayNode, 69)
SW_SKIN_PLAIN_NODE(FUpDownBoxNode, FViewNode, 70)
class FOptionMenuNode : public FTextDisplayNode
{
public:
	SW_SKIN_NODE(FOptionMenuNode, FTextDisplayNode, 71)
	int32 getDefaultJustification() const override { return 1; }
};
SW_SKIN_PLAIN_NODE(FOptionToggleNode, FTextDisplayNode, 72)
SW_SKIN_PLAIN_NODE(FBitmapTextDisplayNode, FTextDisplayNode, 73)
SW_SKIN_PLAIN_NODE(FRadioGroupNode, FRowColumnNode, 60)
SW_SKIN_PLAIN_NODE(FRackViewNode, FRowColumnNode, 79)
SW_SKIN_UNARCHIVED_NODE(FRangeSliderNode, FSliderNode, 63)
SW_SKIN_UNARCHIVED_NODE(FRingKnobNode, FKnobNode, 65)
SW_SKIN_UNARCHIVED_NODE(FPopupOverlayGadgetNode, FSwitchNode, 100)
SW_SKIN_UNARCHIVED_NODE(FBitmapTextSwitchNode, FSwitchNode, 105)
SW_SKIN_PLAIN_NODE(FMatrixViewNode, FListBoxNode, 93)
class FKeyCommandMemoNode : public FControlNode
{
public:
	SW_SKIN_NODE(FKeyCommandMemoNode, FControlNode, 101)
	bool isValid() const override { return true; }
};
SW_SKIN_PLAIN_NODE(FViewListViewNode, FUniversalNode, 113)
SW_SKIN_PLAIN_NODE(FTabClusterViewNode, FUniversalNode, 114)

SW_SKIN_PLAIN_NODE(FColumnListNode, FTagNode, 94)
SW_SKIN_PLAIN_NODE(FColumnNode, FTagNode, 95)
SW_SKIN_UNARCHIVED_NODE(FWindowComposerSettingsNode, FTagNode, kSkinWindowComposer)
SW_SKIN_PLAIN_NODE(FTagListNode, FTagNode, kSkinTagList)
SW_SKIN_UNARCHIVED_NODE(FValueDefineNode, FTagNode, kSkinValueDefine)
SW_SKIN_PLAIN_NODE(FLocaleNode, FTagNode, kSkinLocale)

// A bitmap texture: "bitmap", "align" (alignment keywords), "style" ("tiled" 1, "scale" 2),
// "alpha" (255).
class FTextureNode : public FViewNode
{
public:
	SW_SKIN_NODE(FTextureNode, FViewNode, 102)
	bool readArchive(FStream&) override { return false; }
	bool writeArchive(FStream&) const override { return false; }
	const char8* getBitmapName() const { return getAttributeText("bitmap"); }
	// "client" 0, "parent" 1, "ancestor2" to "ancestor8" 2 to 8, "window" 9, "monitor" 10,
	// "global" 11; 0 when absent or unknown.
	int32 getAlignment() const;
	int32 getStyle() const;
	int32 getAlpha() const;
};

// A painted texture: "painter", "style" (expand-only keywords), "weave" (1 to 12), "color",
// "margins" ("%d,%d,%d,%d").
class FPaintedNode : public FViewNode
{
public:
	SW_SKIN_NODE(FPaintedNode, FViewNode, 103)
	bool readArchive(FStream&) override { return false; }
	bool writeArchive(FStream&) const override { return false; }
	const char8* getPainterName() const { return getAttributeText("painter"); }
	int32 getStyle() const;
	// 0 when absent or unknown.
	int32 getWeave() const;
	const char8* getColorText() const { return findAttribute("color"); }
	// Left, top, right, bottom; all 0 when absent.
	bool getMargins(int32 out[4]) const;
};

const SkinKeyword* textureAlignmentKeywords();
const SkinKeyword* textureStyleKeywords();
const SkinKeyword* painterStyleKeywords();
const SkinKeyword* weaveKeywords();
// The row/column style table of "rowcol", "radiogroup", "rack" and the frames.
const SkinKeyword* rowColumnStyleKeywords();
// The frame-style table of "decor".
const SkinKeyword* frameStyleKeywords();
const SkinKeyword* viewListStyleKeywords();
const SkinKeyword* viewListItemStyleKeywords();

#undef SW_SKIN_PLAIN_NODE
#undef SW_SKIN_UNARCHIVED_NODE

} // namespace Quillmark
