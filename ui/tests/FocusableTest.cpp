/*
 * Pins down the answers of the focus and listener adapters when nothing is overridden, and the
 * classification of the numeric focus direction codes. One struct combines two adapters to show
 * that overriding a single handler leaves the other listener working.
 */
#include "ui/context/Focusable.h"
#include "ui/context/ViewListeners.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::UI;

TEST(FocusableTest, AdapterHoldsOnlyTheFlag)
{
	FocusableAdapter focusable;
	EXPECT_FALSE(focusable.acceptsFocus(0));
	EXPECT_EQ(focusable.handleFocusAction(1), ResultNotImplemented);
	EXPECT_EQ(focusable.handleFocusCommand(1), ResultNotImplemented);
	focusable.setFocusEnabled(true);
	EXPECT_TRUE(focusable.isFocusEnabled());
	EXPECT_TRUE(focusable.acceptsFocus(0));
	EXPECT_TRUE(focusable.getFocusActions().empty());
	EXPECT_FALSE(focusable.wantsNavigationKeys());
}

TEST(FocusableTest, DirectionCodes)
{
	// The index is the direction code. Codes 12 to 15 repeat the answers 6, 2, 0, 4 of the arrows
	// 2 to 5, and 9 stands for codes without a compass direction.
	const int32 compass[] = {9, 9, 6, 2, 0, 4, 0, 4, 0, 4, 9, 9, 6, 2, 0, 4, 9};
	for(int32 code = 0; code <= 16; code++)
	{
		EXPECT_EQ(FocusDirection::toCompass(code), compass[code]) << code;
		EXPECT_EQ(FocusDirection::isSequential(code), code <= 1) << code;
		EXPECT_EQ(FocusDirection::isArrow(code), code >= 2 && code <= 5) << code;
		EXPECT_EQ(FocusDirection::isFirstOrLast(code), code == 10 || code == 11) << code;
		EXPECT_EQ(FocusDirection::isEdge(code), code >= 12 && code <= 15) << code;
		// The second of a pair is odd, but 7 and 9 do not count, while 16 does without being odd.
		bool second = code == 1 || code == 3 || code == 5 || code == 11 || code == 13 || code == 15 || code == 16;
		EXPECT_EQ(FocusDirection::isSecondOfPair(code), second) << code;
	}
	// A code outside the table gets the same 9 instead of an error.
	EXPECT_EQ(FocusDirection::toCompass(-1), 9);
	EXPECT_EQ(FocusDirection::requestFlags(0, 1, false), 3u);
	EXPECT_EQ(FocusDirection::requestFlags(2, 1, false), 3u);
	EXPECT_EQ(FocusDirection::requestFlags(1, 1, false), 5u);
	// For code 3 the last argument decides between 16 and 1; codes 0 and 2 agree with each other.
	EXPECT_EQ(FocusDirection::requestFlags(3, 1, false), 16u);
	EXPECT_EQ(FocusDirection::requestFlags(3, 1, true), 1u);
}

TEST(ListenerAdapterTest, AdaptersGiveNeutralAnswers)
{
	IDragAdapter<> drag;
	DragEvent event;
	EXPECT_FALSE(drag.dragEnter(event));
	EXPECT_FALSE(drag.canAcceptDrop(event));
	EXPECT_EQ(drag.drop(event), IDragObserver::kDropRefused);
	// Several adapters in one listener, as the framework's classes use them.
	struct Both : ViewAdapter<>, MouseAdapter<>
	{
		void mouseDown(MouseEvent& mouse) override { mouse.consumed = 1; }
	} both;
	MouseEvent mouse;
	// Each call goes through its own listener base, the way a caller holding just that interface
	// would reach the object.
	static_cast<IMouseListener&>(both).mouseDown(mouse);
	static_cast<IViewListener&>(both).viewOpened(ViewEvent{});
	EXPECT_EQ(mouse.consumed, 1);
}
